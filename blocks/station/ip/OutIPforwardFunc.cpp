/*
 * Implements the IP forward output block. Its parameter table stores the transmission's instance
 * number as parameter 2 and the data format as parameter 3. Templates carry the transmission's
 * name in slot 2 instead of the number. Registration adds a factory creator and a resolution step
 * that turns each forward block's TransmissionName back into TransmissionInstanzNr.
 */
#include "blocks/station/ip/OutIPforwardFunc.h"

#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

using namespace ConfigBin;
using F = TOutIPforwardFunc;

// clang-format off
const TParamSpec<F> IPforwardParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::TransmissionInstanzNr},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::Dataformat,            .Control = "CmbBoxDataformat"},
};
// clang-format on

void resolveTransmissions()
{
    // A name that names no transmission keeps the old number; the check reports it.
    for (TFuncObj* f : IPChannelBlocks(TypIPForward))
        if (auto* o = dynamic_cast<TOutIPforwardFunc*>(f))
            ResolveIPName(TypIPTransmission, o->TransmissionName, IPBlockName<TSystemIPTFunc>,
                          o->TransmissionInstanzNr);
}

} // namespace

TOutIPforwardFunc::TOutIPforwardFunc()
{
    TypNr = TypIPForward;
    TypText = ToAnsi(LangText(7299));
    FrameClass = &FrameOutIPforwardClass;
    TaskID = 3;
}

TParamTable<TOutIPforwardFunc> TOutIPforwardFunc::Params()
{
    return IPforwardParams;
}

QByteArray TOutIPforwardFunc::Caption(const QByteArray& transmission) const
{
    return TypText + "  [" + transmission + "]";
}

void TOutIPforwardFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    // The name, not the number: the template may land in another configuration.
    TemplateFuncObj->WrModulStart("", true);
    // Slots 2 and 3 mirror the parameter numbers of the table, but slot 2 holds the shown name
    // rather than the stored instance number.
    TemplateFuncObj->WrParam2(2, ParamVariant::fromString(shownTransmissionName()), 3,
                              ParamVariant::fromInt32(Dataformat));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TOutIPforwardFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    // Only the name is taken from the template. TransmissionInstanzNr keeps its value until the
    // resolution step maps the name to a number.
    TransmissionName = t.RdParam(2, ParamVariant::fromString(TransmissionName)).toString();
    Dataformat = t.RdParam(3, ParamVariant::fromInt32(Dataformat)).toInt32();
}

void RegisterOutIPforwardFunc()
{
    RegisterFuncCreator(TypIPForward, false, [](int) { return std::make_unique<TOutIPforwardFunc>(); });
    // The step walks every IP forward block and rewrites TransmissionInstanzNr from
    // TransmissionName.
    RegisterIPResolveStep(IPResolveChannelStep, &resolveTransmissions);
}
