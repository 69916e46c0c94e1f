#include "blocks/measurement/MittelWindFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TMittelWindFunc;

const TParamSpec<F> MittelWindParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrSpeed},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrDirection},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrSpeed},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrDirection},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::AverModeSpeed},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::AverModeDirection},
    {.Nr = 8, .Tag = ConfigBin::TagUInt32, .Field = &F::Intervall},
    {.Nr = 9, .Tag = ConfigBin::TagUInt32, .Field = &F::AnzGutWerte},
};

// A printout line of the third level.
void printRow(QByteArray& s, int textId, const QByteArray& value)
{
    ParamPrintLine(s, 1, "", 3, value, "", textId);
}

} // namespace

TMittelWindFunc::TMittelWindFunc()
{
    TypNr = TypWindMean;
    TypText = LangBytes(5940);
    FrameClass = &FrameMittelWindClass;
    HelpCtx = 333;
    TaskID = 2;
}

QList<QByteArray> TMittelWindFunc::SpeedModeLines()
{
    return {LangBytes(5944), LangBytes(5945)};
}

QList<QByteArray> TMittelWindFunc::DirectionModeLines()
{
    QList<QByteArray> lines = SpeedModeLines();
    if (!DeviceType28Flag)
        lines.append(LangBytes(5948));
    return lines;
}

QByteArray TMittelWindFunc::Caption() const
{
    QByteArray c = "[]  " + TypText;
    c = AddTerminalTagToCaption(c, VirtSsNrSpeed, QByteArray(), true);
    c = AddTerminalTagToCaption(c, VirtSsNrDirection, QByteArray(), false);
    return VirtTerminalListCaption(c, {VirtKlemmeNrSpeed, VirtKlemmeNrDirection});
}

void TMittelWindFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, MittelWindParams);
}

void TMittelWindFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, MittelWindParams);
}

void TMittelWindFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, MittelWindParams);
}

QByteArray TMittelWindFunc::XMLPrintParams()
{
    const QList<QByteArray> withNone = VirtualListLines(true);
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5792, QByteArray());
    printRow(s, 5941, LineAt(withNone, VirtSsNrSpeed));
    printRow(s, 5942, LineAt(VirtualListLines(false), VirtualListIndex(VirtSsNrDirection, false)));
    PrintSettingLine(s, 5794, QByteArray());
    printRow(s, 5941, LineAt(withNone, VirtKlemmeNrSpeed));
    printRow(s, 5942, LineAt(withNone, VirtKlemmeNrDirection));
    PrintSettingLine(s, 5943, QByteArray());
    printRow(s, 5941, LineAt(SpeedModeLines(), AverModeSpeed));
    printRow(s, 5942, LineAt(DirectionModeLines(), AverModeDirection));
    PrintSettingLine(s, 5803, SecToTimeStr24(Intervall));
    PrintSettingLine(s, 5804, QByteArray::number(AnzGutWerte));
    RaiseStoreInterval(Intervall);
    return s;
}

void TMittelWindFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    InputInfo[1] = VirtualInterfaceText(VirtSsNrSpeed, true, LangBytes(5941));
    InputInfo[2] = VirtualInterfaceText(VirtSsNrDirection, false, LangBytes(5942));
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrSpeed, true, LangBytes(5941));
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeNrDirection, true, LangBytes(5942));
}

void TMittelWindFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, MittelWindParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TMittelWindFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ReadTemplateParamTable(*this, MittelWindParams);
}
