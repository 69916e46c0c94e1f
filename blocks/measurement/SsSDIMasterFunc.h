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
    int32_t ValueNr2 = 2, VirtKlemmeValueNr2 = 0;
    int32_t ValueNr3 = 3, VirtKlemmeValueNr3 = 0;
    int32_t ValueNr4 = 4, VirtKlemmeValueNr4 = 0;
    int32_t ValueNr5 = 5, VirtKlemmeValueNr5 = 0;
    int32_t ValueNr6 = 6, VirtKlemmeValueNr6 = 0;
    int32_t ValueNr7 = 7, VirtKlemmeValueNr7 = 0;
    int32_t ValueNr8 = 8, VirtKlemmeValueNr8 = 0;
    int32_t ValueNr9 = 9, VirtKlemmeValueNr9 = 0;
    int32_t ValueNr10 = 10, VirtKlemmeValueNr10 = 0;
    int32_t ValueNr11 = 11, VirtKlemmeValueNr11 = 0;
    int32_t ValueNr12 = 12, VirtKlemmeValueNr12 = 0;
    int32_t ValueNr13 = 13, VirtKlemmeValueNr13 = 0;
    int32_t ValueNr14 = 14, VirtKlemmeValueNr14 = 0;
    int32_t ValueNr15 = 15, VirtKlemmeValueNr15 = 0;
    int32_t ValueNr16 = 16, VirtKlemmeValueNr16 = 0;
    int32_t ValueNr17 = 17, VirtKlemmeValueNr17 = 0;
    int32_t ValueNr18 = 18, VirtKlemmeValueNr18 = 0;
    int32_t ValueNr19 = 19, VirtKlemmeValueNr19 = 0;
    int32_t ValueNr20 = 20, VirtKlemmeValueNr20 = 0;
    int32_t ValueNr21 = 21, VirtKlemmeValueNr21 = 0;
    int32_t ValueNr22 = 22, VirtKlemmeValueNr22 = 0;
    int32_t ValueNr23 = 23, VirtKlemmeValueNr23 = 0;
    int32_t ValueNr24 = 24, VirtKlemmeValueNr24 = 0;
    int32_t ValueNr25 = 25, VirtKlemmeValueNr25 = 0;
    int32_t ValueNr26 = 26, VirtKlemmeValueNr26 = 0;
    int32_t ValueNr27 = 27, VirtKlemmeValueNr27 = 0;
    int32_t ValueNr28 = 28, VirtKlemmeValueNr28 = 0;
    int32_t ValueNr29 = 29, VirtKlemmeValueNr29 = 0;
    int32_t ValueNr30 = 30, VirtKlemmeValueNr30 = 0;
    float SDIValueMax = 999999.0f;
    float SDIValueMin = -999999.0f;
    int32_t ModeZAVSDI = 0;
    int32_t Momentanwert = 1;   // 0: the instantaneous value is requested
    int32_t ConcurrentMode = 0; // 1: C commands
    QByteArray SDIIdentification;

    // Value number and virtual terminal of pair k (2 .. 30).
    int32_t& ValueNr(int k);
    int32_t& VirtKlemmeValueNr(int k);
    int32_t ValueNr(int k) const;
    int32_t VirtKlemmeValueNr(int k) const;

    // A clone asks the sensor for its identification again.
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
