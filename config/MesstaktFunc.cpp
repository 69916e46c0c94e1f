#include "config/MesstaktFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <cstdlib>

int32_t BubblerPurgeInterval = 86400;

namespace {

constexpr int32_t Day = 86400;

// The offset and the purge mode exist on Ruv only; a file of another
// family that has them still hands them over.
const TParamSpec<TMesstaktFunc> MesstaktParams[] = {
    {.Nr = 2,
     .Tag = ConfigBin::TagUInt32,
     .Field = &TMesstaktFunc::Intervall,
     .Label = 5158,
     .Text = [](const TMesstaktFunc& f) { return SecToTimeStr24(f.Intervall); }},
    {.Nr = 3, .Tag = ConfigBin::TagInt16, .Field = &TMesstaktFunc::PrePostTrigger},
    {.Nr = 4,
     .Tag = ConfigBin::TagUInt32,
     .Field = &TMesstaktFunc::Tagesoffset,
     .When = OnRuv,
     .ReadAnyFamily = true},
    {.Nr = 5,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TMesstaktFunc::ExtraMode,
     .When = OnRuv,
     .In =
         [](TMesstaktFunc& f, const ParamVariant& v) {
             f.ExtraMode = v.toInt32();
             if (f.ExtraMode == 1)
                 BubblerPurgeInterval = f.Intervall;
         },
     .ReadAnyFamily = true},
};

} // namespace

TMesstaktFunc::TMesstaktFunc() = default;

std::unique_ptr<TMesstaktFunc> TMesstaktFunc::CreateExt(int Mode)
{
    auto f = std::make_unique<TMesstaktFunc>();
    f->TypNr = TypMeasCycle;
    f->TaskID = 1;
    f->HelpCtx = 302;
    f->GrpBox = CoreGroupBox("GrpBoxTakt");
    f->TypText = ToAnsi(DeviceType28Flag ? LangText(5731) : LangText(5730));
    f->Intervall = 3600;
    if (Mode == 1) {
        f->TypText = ToAnsi(LangText(5730)) + " Ruv " + ToAnsi(LangText(6454));
        f->Intervall = Day;
        BubblerPurgeInterval = Day;
    }
    f->PrePostTrigger = 0;
    f->Tagesoffset = 0;
    f->ExtraMode = Mode;
    return f;
}

TParamTable<TMesstaktFunc> TMesstaktFunc::Params()
{
    return MesstaktParams;
}

QByteArray TMesstaktFunc::QuickCaption() const
{
    return TypText + "  [" + SecToTimeStr24(Intervall) + "]";
}

int32_t TMesstaktFunc::LimitPrePostTrigger(int32_t trigger, int32_t intervall)
{
    if (intervall > 0 && std::abs(int64_t(trigger)) >= intervall)
        return trigger < 0 ? 1 - intervall : intervall - 1;
    return trigger;
}

// The storing block of the channel writes the interval handed down here; a
// Korvo channel whose data go out as data-management XML gets none.
void TMesstaktFunc::PassPrintContext(TPrintContext& pc) const
{
    pc.XMLStoreInterval = DeviceType28Flag && pc.XMLStoreInterval == -1 ? 0 : Intervall;
}

// Unlike a file, a template's daily cycle always starts at one day.
void TMesstaktFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    Intervall = t.RdParam(2, ParamVariant::fromInt32(Intervall)).toInt32();
    PrePostTrigger = t.RdParam(3, ParamVariant::fromInt32(PrePostTrigger)).toInt32();
    Tagesoffset = t.RdParam(4, ParamVariant::fromInt32(Tagesoffset)).toInt32();
    ExtraMode = t.RdParam(5, ParamVariant::fromInt32(ExtraMode)).toInt32();
    if (ExtraMode == 1) {
        Intervall = Day;
        BubblerPurgeInterval = Day;
    }
}
