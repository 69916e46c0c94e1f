#include "blocks/measurement/SsAnemo2DThiesFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsAnemo2DThiesFunc;

const TParamSpec<F> Anemo2DParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::SlaveAdr},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrSpeed},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrDirection},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrSpeedMax},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::AverModeSpeed},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &F::AverModeDirection},
    {.Nr = 9, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrTemp},
    {.Nr = 10, .Tag = ConfigBin::TagUInt16, .Field = &F::SectorDirection},
    {.Nr = 11, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrRelLuftfeuchte},
    {.Nr = 12, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrAbsTemp},
};

void printLine(QByteArray& s, int level, const ParamVariant& label, const QByteArray& value)
{
    ParamPrintLine(s, 1, "", level, value, "", label);
}

QByteArray virtualLine(int n)
{
    return LineAt(VirtualListLines(true), n);
}

} // namespace

QList<QByteArray> Anemo2DSectorLines()
{
    return {"---", " 8", "16"};
}

QList<QByteArray> Anemo2DAverageLines()
{
    return {LangBytes(5944), LangBytes(5945)};
}

QByteArray Anemo2DTempLabel(int virtSsNrRelLuftfeuchte, int virtSsNrAbsTemp)
{
    const bool real = virtSsNrRelLuftfeuchte > 0 && virtSsNrAbsTemp > 0;
    return LangBytes(928) + (real ? " (real)" : " (virtual)");
}

TSsAnemo2DThiesFunc::TSsAnemo2DThiesFunc()
{
    TypNr = TypAnemo2DThies;
    TypText = LangBytes(5947);
    ImageNr = 11;
    FrameClass = &FrameSsAnemo2DClass;
    HelpCtx = 0;
    TaskID = 2;
}

void TSsAnemo2DThiesFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, Anemo2DParams);
}

void TSsAnemo2DThiesFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, Anemo2DParams);
}

void TSsAnemo2DThiesFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, Anemo2DParams);
}

// The temperature labels are printed as a freshly shown page has them.
QByteArray TSsAnemo2DThiesFunc::XMLPrintParams()
{
    QByteArray s;
    const QList<QByteArray> average = Anemo2DAverageLines();
    printLine(s, 1, TypText, "");
    printLine(s, 2, 5739, KlemmeLetter(Klemme));
    printLine(s, 2, 5780, QByteArray::number(SlaveAdr));
    printLine(s, 2, 5949, LineAt(Anemo2DSectorLines(), SectorDirection));
    printLine(s, 2, 5943, "");
    printLine(s, 3, 5941, LineAt(average, AverModeSpeed));
    printLine(s, 3, 5942, LineAt(average, AverModeDirection));
    printLine(s, 2, 5794, "");
    printLine(s, 3, 5941, virtualLine(VirtKlemmeNrSpeed));
    printLine(s, 3, 5942, virtualLine(VirtKlemmeNrDirection));
    printLine(s, 3, 5946, virtualLine(VirtKlemmeNrSpeedMax));
    printLine(s, 3, 928, virtualLine(VirtKlemmeNrTemp));
    printLine(s, 2, 5792, "");
    printLine(s, 3, 5971, virtualLine(VirtSsNrRelLuftfeuchte));
    printLine(s, 3, 928, virtualLine(VirtSsNrAbsTemp));
    return s;
}

void TSsAnemo2DThiesFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    InputInfo[2] = VirtualInterfaceText(VirtSsNrRelLuftfeuchte, true, LangBytes(5971));
    InputInfo[3] = VirtualInterfaceText(VirtSsNrAbsTemp, true, LangBytes(928));
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrSpeed, true, LangBytes(5941));
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeNrDirection, true, LangBytes(5942));
    OutputInfo[3] = VirtualInterfaceText(VirtKlemmeNrSpeedMax, true, LangBytes(5946));
    OutputInfo[4] = VirtualInterfaceText(VirtKlemmeNrTemp, true, LangBytes(928));
}

void TSsAnemo2DThiesFunc::SetCaption()
{
    // Outside the Brixomat loggers the base rule leaves the caption alone,
    // where the tags would pile up on every refresh.
    if (IsBrixomatFamily())
        TSensorFunc::ReDispParams();
    else
        SetCurrentCaption(TypText);
    TreeNodeAddTerminalTag(VirtSsNrRelLuftfeuchte, "", false);
    TreeNodeAddTerminalTag(VirtSsNrAbsTemp, "", false);
    TreeNodeSetVirtTerminalList(
        CurrentCaption(), {VirtKlemmeNrSpeed, VirtKlemmeNrDirection, VirtKlemmeNrSpeedMax, VirtKlemmeNrTemp});
}
