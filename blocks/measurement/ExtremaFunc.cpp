#include "blocks/measurement/ExtremaFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TExtremaFunc;

const TParamSpec<F> ExtremaParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Mode},
    {.Nr = 3, .Tag = ConfigBin::TagUInt32, .Field = &F::Intervall},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::StoreIntervalTime},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsParallelSs},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeParallelSs},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeUhrzeit},
};

} // namespace

TExtremaFunc::TExtremaFunc()
{
    TypNr = TypExtrema;
    TypText = LangBytes(5920);
    FrameClass = &FrameExtremaClass;
    HelpCtx = 332;
    TaskID = 3;
}

QList<QByteArray> TExtremaFunc::ModeLines()
{
    return {LangBytes(56), LangBytes(57), LangBytes(5922)};
}

void TExtremaFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, ExtremaParams);
}

void TExtremaFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, ExtremaParams);
}

void TExtremaFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, ExtremaParams);
}

QByteArray TExtremaFunc::XMLPrintParams()
{
    const QList<QByteArray> virt = VirtualListLines(true);
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5009, LineAt(ModeLines(), Mode));
    PrintSettingLine(s, 306, SecToTimeStr24(Intervall));
    PrintSettingLine(s, 5921, YesNoText(StoreIntervalTime == 1));
    PrintSettingLine(s, 5792, LineAt(virt, VirtSsParallelSs));
    PrintSettingLine(s, 5791, LineAt(virt, VirtKlemmeParallelSs));
    // The extreme keeps the time it occurred unless it takes the interval's.
    if ((Mode == 0 || Mode == 1) && StoreIntervalTime == 0)
        XMLStoreInterval = 0;
    if (StoreIntervalTime == 1)
        RaiseStoreInterval(Intervall);
    return s;
}

void TExtremaFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    InputInfo[1] = VirtualInterfaceText(VirtSsParallelSs, true, LangBytes(5792));
    OutputInfo[1] = "---";
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeParallelSs, true, LangBytes(5791));
}

void TExtremaFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    t.WrParam2(2, ParamVariant::fromInt32(Mode), 3, ParamVariant::fromInt32(Intervall));
    t.WrParam1(4, ParamVariant::fromBool(StoreIntervalTime == 1));
    t.WrParam2(5, ParamVariant::fromInt32(VirtSsParallelSs), 6,
               ParamVariant::fromInt32(VirtKlemmeParallelSs));
    t.WrModulStore("", true, "");
}

void TExtremaFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    Mode = t.RdParam(2, ParamVariant::fromInt32(Mode)).toInt32();
    Intervall = t.RdParam(3, ParamVariant::fromInt32(Intervall)).toInt32();
    StoreIntervalTime = ReadTemplateFlag(t, 4, StoreIntervalTime);
    VirtSsParallelSs = t.RdParam(5, ParamVariant::fromInt32(VirtSsParallelSs)).toInt32();
    VirtKlemmeParallelSs = t.RdParam(6, ParamVariant::fromInt32(VirtKlemmeParallelSs)).toInt32();
}
