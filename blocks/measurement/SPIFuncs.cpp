#include "blocks/measurement/SPIFuncs.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

#include <QRegularExpression>

namespace {

const TParamSpec<TSsSPIInFunc> SPIInParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsSPIInFunc::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &TSsSPIInFunc::RelaisNr},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &TSsSPIInFunc::Steckplatz},
};

using O = TOutSPIFunc;

const TParamSpec<O> OutSPIParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &O::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &O::RelaisNr},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &O::Steckplatz},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &O::IfError},
    {.Nr = 6, .Tag = ConfigBin::TagFloat, .Field = &O::SkalWert0},
    {.Nr = 7, .Tag = ConfigBin::TagFloat, .Field = &O::SkalWert100},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &O::DigitalOutCodierung},
};

char relayFamilyLetter()
{
    if (DeviceType27Flag)
        return 'M';
    if (DeviceType28Flag)
        return 'N';
    return 'V';
}

void printTerminalAndRelay(QByteArray& s, int klemme, int relaisNr)
{
    PrintSettingLine(s, 5739, KlemmeLetter(klemme));
    PrintSettingLine(s, 5750, LineAt(SPIRelayLines(), relaisNr));
}

void printValueNo(QByteArray& s, int steckplatz)
{
    PrintSettingLine(s, 5782, LineAt(SPIValueNoLines(), steckplatz - 1));
}

} // namespace

QList<QByteArray> SPIRelayLines()
{
    return {"V 1-2", "V 3-4"};
}

QList<QByteArray> SPIValueNoLines()
{
    return {"1", "2", "3", "4"};
}

QList<QByteArray> OutSPIIfErrorLines()
{
    return {LangBytes(5905), LangBytes(5904)};
}

QList<QByteArray> OutSPICodingLines()
{
    return {"BINARY", "BCD", "GRAY"};
}

QByteArray OutSPIScaleText(float value)
{
    return FloatToStrDec(5, value);
}

QByteArray SPIRelayCaption(const QByteArray& caption, int relaisNr)
{
    // Outside the Brixomat loggers the base rule leaves the caption as it
    // was, suffix included: it must not grow with every refresh.
    static const QRegularExpression suffix(QStringLiteral(" \\[[MNV] [13]-[24]\\]$"));
    QByteArray c = QString::fromLatin1(caption).remove(suffix).toLatin1();
    if (relaisNr == 0 || relaisNr == 1)
        c += " [" + QByteArray(1, relayFamilyLetter()) + (relaisNr == 0 ? " 1-2]" : " 3-4]");
    return c;
}

// ---- the SPI input ----

TSsSPIInFunc::TSsSPIInFunc()
{
    TypNr = TypSPIInput;
    TypText = "OMBREL SPI";
    ImageNr = 15;
    FrameClass = &FrameSsSPIInClass;
    TaskID = 2;
    HelpCtx = 0;
}

void TSsSPIInFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, SPIInParams);
}

void TSsSPIInFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SPIInParams);
}

void TSsSPIInFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SPIInParams);
}

QByteArray TSsSPIInFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    printTerminalAndRelay(s, Klemme, RelaisNr);
    printValueNo(s, Steckplatz);
    return s;
}

void TSsSPIInFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    SetCurrentCaption(SPIRelayCaption(CurrentCaption(), RelaisNr));
}

// ---- the SPI output ----

TOutSPIFunc::TOutSPIFunc()
{
    TypNr = TypSPIOutput;
    TypText = "OMBREL SPI " + LangBytes(5795);
    ImageNr = 15;
    FrameClass = &FrameOutSPIClass;
    TaskID = 3;
    HelpCtx = 0;
}

void TOutSPIFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, OutSPIParams);
}

void TOutSPIFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, OutSPIParams);
}

void TOutSPIFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, OutSPIParams);
}

QByteArray TOutSPIFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    printTerminalAndRelay(s, Klemme, RelaisNr);
    PrintSettingLine(s, 5906, TrimPadRight(OutSPIScaleText(SkalWert100), 10, ' ') + "=> 100%");
    PrintSettingLine(s, QByteArray(), TrimPadRight(OutSPIScaleText(SkalWert0), 10, ' ') + "=>   0%");
    PrintSettingLine(s, 5901, LineAt(OutSPIIfErrorLines(), IfError));
    PrintSettingLine(s, 5907, LineAt(OutSPICodingLines(), DigitalOutCodierung));
    printValueNo(s, Steckplatz);
    return s;
}

void TOutSPIFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    SetCurrentCaption(SPIRelayCaption(CurrentCaption(), RelaisNr));
}
