#pragma once
// State of one run of the plausibility check, shared by the walk
// (ConfigCheck.cpp) and the terminal bookkeeping (TerminalCheck.cpp).
#include "config/CheckParams.h"
#include "config/ConfigCheck.h"

#include <array>

inline constexpr int CheckMaxChannels = 120;
inline constexpr int CheckMaxVirtNr = 255;

struct TCheckChannel
{
    bool Used = false;
    QByteArray Nr;
    QByteArray Name;
    int Cycle = -1;       // seconds; 0 externally triggered or manual input
    int MinInterval = -1; // smallest interval of the channel
    int SensorState = -1; // -1 none, 0 sensor last, 1 sensor followed, -2 output channel
    int FirstSensor = -1; // kind of the first sensor
    bool MomSeen = false;
    bool IPForwardSeen = false;
    bool StoreSeen = false;
    bool CycleSeen = false;
    bool ScalingSeen = false;
    bool IPSensorExternal = false;
    TTreeNode* Node = nullptr;
};

struct TPChkVSsKlEntry
{
    bool KlUsed = false;
    int KlIntervall = 0;
    TTreeNode* KlNode = nullptr;
    QByteArray KlCompName;
    bool SsUsed = false;
    int SsIntervall = 0;
    TTreeNode* SsNode = nullptr;
    QByteArray SsCompName;
};

// Usage of an output pair ("G 1-2" .. "N 3-4") or a pulse/status pair ("D 1-2" .. "E 3-4").
struct TCheckPairUse
{
    int Usage = 0;
    int Mode = 0;
};

struct TCheckSerialSettings
{
    bool Set = false;
    int Baudrate = 0, Datenbits = 0, Stopbits = 0, Parity = 0, KomTiming = 0;
};

class TConfigCheckRun
{
public:
    TConfigCheckRun(TTreeNodes& tree, QByteArray& resultText, TConfigCheckView* view = nullptr);
    void Run();

    // Reports a finding on `node` (the current node when nullptr).
    void Line(int severity, const QByteArray& comp, const QByteArray& text, TTreeNode* node = nullptr);
    // A terminal conflict: a list line and the same text appended to the result.
    void Conflict(int severity, const QByteArray& comp, const QByteArray& text);

    TCheckChannel& Channel() { return channels_[channelCount_ < 1 ? 1 : channelCount_]; }

    // Terminal bookkeeping (TerminalCheck.cpp).
    void ClearTerminalTables();
    void AlarmOutputs();
    void IPInterfaceTerminals(const TBlockParams& p);
    void PulseInput(const TBlockParams& p);
    void StatusInput(const TBlockParams& p);
    void SwitchingOutput(const TBlockParams& p);
    void IOCard(TFuncObj* card, const TBlockParams& p);
    void IPDeviceControlTerminals();

private:
    void setup();
    void station(TFuncObj* f, const TBlockParams& p);
    void stationLevel(TFuncObj* f);
    void channel(TFuncObj* f);
    void module(TFuncObj* f);
    void moduleRule(TFuncObj* f, const TBlockParams& p);
    void endOfChannel();
    void intervalRule(int interval, const QByteArray& comp);
    void ratioTest(int interval, int anzGut, const QByteArray& comp);
    // False for no number (0) and, after telling the user, for one out of range.
    bool virtNrInRange(int n, const char* kind);
    void virtTerminal(int n, const QByteArray& comp);
    void virtSensor(int n, const QByteArray& comp);
    void commCheck(int kind, int fixedSeverity, const QByteArray& comp);
    void fastIntervals();
    void crossCheck();
    QByteArray caption(const char* control) const;

    TTreeNodes& tree_;
    QByteArray& result_;
    TConfigCheckView* view_;
    QByteArray rangeMessages_; // virtual numbers out of range: they stop the writing on every family
    TTreeNode* node_ = nullptr;
    int channelCount_ = 0;
    int position_ = -1;
    bool plcTransmissionSeen_ = false;
    std::array<TCheckChannel, CheckMaxChannels + 1> channels_{};
    std::array<TPChkVSsKlEntry, CheckMaxVirtNr + 1> virt_{};

    // terminal tables
    std::array<TCheckPairUse, 14> outputs_{};
    std::array<TCheckPairUse, 4> pulseStatus_{};
    std::array<int, 4> cardCounter_{};
    std::array<TCheckSerialSettings, 4> serial_{};
    TTreeNode* ipDeviceWalkStop_ = nullptr;
};

// Small shared helpers.
QByteArray CheckText(int id);
QByteArray TwoDigits(int n);
