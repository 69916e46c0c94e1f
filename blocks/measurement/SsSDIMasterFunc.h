#pragma once
// The SDI-12 master input: one sensor on the logger's SDI-12 bus (mode 0)
// or a sensor speaking SDI-12 commands over RS-485 (mode 1). Value 1 of the
// sensor's answer is the channel's own; further values k = 2 .. 30 go to
// virtual terminals. On the bubbler logger the block also carries the
// bubbler settings (app/BubblerParams.h). Its page is TFrameSDIMaster
// (blocks/measurement/FrameSDIMaster.h).
#include "config/TableBlock.h"

#include <QList>
#include <memory>

extern const TFrameClassInfo FrameSDIMasterClass;

class TSsSDIMasterFunc : public TTableBlock<TSsSDIMasterFunc, TSensorFunc>
{
public:
    TSsSDIMasterFunc(); // mode 0
    static TParamTable<TSsSDIMasterFunc> Params();
    static std::unique_ptr<TSsSDIMasterFunc> CreateExt(int mode);

    static constexpr int PairCount = 30; // pairs 2 .. 30
    static constexpr int BubblerCommand = 10;

    int32_t SlaveAdr = '0'; // the address character's code
    int32_t MeasurementMode = 0;
    int32_t ValueNr1 = 1;
    // Pairs k = 2 .. 30: the value number of the answer and its virtual terminal.
    int32_t ValueNrs[PairCount + 1] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    int32_t VirtKlemmeValueNrs[PairCount + 1] = {};
    float SDIValueMax = 999999.0f;
    float SDIValueMin = -999999.0f;
    int32_t ModeZAVSDI = 0;
    int32_t Momentanwert = 1;   // 0: the instantaneous value is requested
    int32_t ConcurrentMode = 0; // 1: C commands
    QByteArray SDIIdentification;

    // Value number and virtual terminal of pair k (2 .. 30).
    int32_t& ValueNr(int k) { return ValueNrs[k]; }
    int32_t& VirtKlemmeValueNr(int k) { return VirtKlemmeValueNrs[k]; }
    int32_t ValueNr(int k) const { return ValueNrs[k]; }
    int32_t VirtKlemmeValueNr(int k) const { return VirtKlemmeValueNrs[k]; }

    // A clone has the pairs and asks the sensor for its identification again.
    void Clone() override;
    // The page is taken back only once its value list is built, and the
    // caption names the command; the template has attributes of its own.
    void ReDispParams() override;
    bool SetParam(const TReadParam& p) override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;
    void ShowMore(TFuncFrame& page);
    void PrintMore(QByteArray& s);
    int32_t TemplateModuleType2() override { return ModeZAVSDI + 1; }

    // Type text, picture and help context of the mode on the selected family.
    void SetModeTexts();
    // The last pair the logger takes: 30 on the Korvo loggers in concurrent mode, else 9.
    int LastPair() const;
    // The sensor's vendor and model from the identification, trimmed; empty
    // when the identification is blank.
    QByteArray VendorModel() const;
    // The tree caption from the fields; the full form (leaving the page) also
    // names the command and the identification.
    void SetCaption(bool full, const QByteArray& command);
};

// The fixed terminal text of the Zelvane and Korvo loggers ("-" on the bubbler logger).
QByteArray SDIMasterKlemmeText(int mode);
// The 62 address characters 0-9, A-Z, a-z.
QList<QByteArray> SDIAddressLines();
// "M!", "M1!" .. "M9!" (C in concurrent mode) and "VEK-Cmd" on the bubbler logger.
QList<QByteArray> SDICommandLines(bool concurrent);
