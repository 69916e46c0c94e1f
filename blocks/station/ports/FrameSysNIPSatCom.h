#pragma once
// Settings page of the satellite transmission block: the self-timed
// transmission, its custom-built code and the random alarm transmission,
// with the rules that tie satellite system, transmitter, baud rate, channel
// range, data format and append options together.
#include "blocks/station/ports/SysNIPSatComFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

#include <array>

class TFrameSysNIPSatCom : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysNIPSatCom(QWidget* owner = nullptr);

    QComboBox* CmbBoxSysNIPSatAktivSatComNr = nullptr;
    QSpinBox* SpinEditSysNIPSatIndexNr = nullptr;
    QTabWidget* PageControlSysKomQivon = nullptr;
    QWidget* TabSheetSysKomQivonCustom = nullptr;
    QWidget* TabSheetSysKomQivonAlarm = nullptr;

    QComboBox* CmbBoxSysKomQivonSatellit = nullptr;
    QComboBox* CmbBoxSysKomQivonDevice = nullptr;
    QLineEdit* MaskEditSysKomQivonPlatformID = nullptr;
    QSpinBox* SpinEditSysKomQivonChannel = nullptr;
    QComboBox* CmbBoxSysKomQivonBaudrate = nullptr;
    QLabel* LblSysKomQivonProtocolTyp = nullptr;
    QComboBox* CmbBoxSysKomQivonProtocolTyp = nullptr;
    QCheckBox* ChkBoxSysKomQivonZavJuvBuild2min = nullptr;
    QLabel* LblSysKomQivonOrvantaAntennaType = nullptr;
    QComboBox* CmbBoxSysKomQivonOrvantaAntennaType = nullptr;
    QTimeEdit* DateTimePickerSysKomQivonSendezeit = nullptr;
    QComboBox* CmbBoxSysKomQivonSendeintervall = nullptr;
    QLabel* LblSysKomQivonSendezeitraum = nullptr;
    QComboBox* CmbBoxSysKomQivonSendezeitraum = nullptr;
    QLabel* LblSysKomQivonChanToSend = nullptr;
    QListWidget* ChkLstBoxSysKomQivonChanToSend = nullptr;
    QPushButton* ButSysKomQivonChanToSendAll = nullptr;
    QGroupBox* GrpBoxSysKomQivonTV3Options = nullptr;
    QRadioButton* RadioButtonSysKomQivonOptTV3 = nullptr;
    QRadioButton* RadioButtonSysKomQivonOptKorvo = nullptr;
    std::array<QCheckBox*, 9> ChkBoxSysKomQivonTV3XMTROpt{}; // Opt0 .. Opt8
    QCheckBox* ChkBoxSysKomQivonKorvoOptSN = nullptr;
    QCheckBox* ChkBoxSysKomQivonKorvoOptUUID = nullptr;
    // Never shown; it carries its value through.
    QLineEdit* MaskEditSysKomQivonWMOGTSHeader = nullptr;

    QPushButton* ButSysKomQivonLoadCustomFile = nullptr;
    QPlainTextEdit* MemoSysKomQivonCustom = nullptr;

    QSpinBox* SpinEditSysKomQivonChannelAlarm = nullptr;
    QComboBox* CmbBoxSysKomQivonBaudrateAlarm = nullptr;
    QSpinBox* SpinEditSysKomQivonAlarmSendeintervall = nullptr;
    QSpinBox* SpinEditSysKomQivonAlarmSendeRepeats = nullptr;
    QPushButton* ButSysKomQivonAlarmLoadCustomFile = nullptr;
    QPlainTextEdit* MemoSysKomQivonAlarmCustom = nullptr;

    int IndexNrOld2 = 0;
    int32_t QivonDeviceIndex = 0;
    // The stored number of the block shown, where the index rule stops.
    int32_t OwnIndexNr = 0;
    // The options the boxes gave when the block was shown.
    QByteArray ShownXMTROptions;
    QByteArray ShownAppendOptions;

    // The rules; the program runs them with no report of a change.
    void PageRule(bool withSender);
    void SatelliteRule();
    void DeviceRule(bool byUser);
    void OptionLayoutRule();
    void OptionRadioRule();
    void DataFormatRule();
    void IntervalRule();
    void BaudRule();
    void AlarmBaudRule();
    void ChannelCheck();
    void AlarmChannelCheck();
    void PlatformIDRule();
    void LoadCustomCode(QPlainTextEdit* memo);
    void CustomTabExit(int leftTab);

    // The channel range for a system and baud choice: lo, hi.
    static std::pair<int, int> ChannelRange(int satellite, int baudIndex, int device);
    // The range text of a failed channel check; empty when the channel is valid.
    static QString ChannelRangeError(int satellite, int baudIndex, int channel, int lo, int hi);

private:
    // Both baud lists take the items, each keeping its line where it still
    // has one, and at least lowest.
    void setBaudItems(const QStringList& bauds, int lowest);
    int lastTab_ = 0;
};

// The platform id with every character but 0-9 and A-F replaced by "0".
QByteArray SatPlatformID(const QByteArray& typed);

// One checkable entry per channel that has a storing block, in tree order
// (the satellite and the SMS / X.31 / line pages list them), ticked when its
// number is one of the 4-character pieces of chanToSend; marked as shown, so
// that TakeCheckedChannelNumbers keeps numbers it cannot show (a channel that
// stores nothing now, a piece too short) until it changes.
void FillStoredChannelList(QListWidget* list, const QByteArray& chanToSend);
// The list reports its changes; "all" ticks every entry.
void ConnectStoredChannelList(QListWidget* list, QPushButton* all);
