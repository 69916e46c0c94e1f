/*
 * Holds the parameter tables and the behaviour of the five analog input classes. Each
 * TSsUIKindFunc<Typ> constructor picks the type text and kind through SetKind, which also sets the
 * default terminal and shunt. Params chooses the table at compile time: the voltage inputs get the
 * three-entry table, 4-20 mA gets all of CurrentParams and 0-20 mA its first four entries.
 * GetImageNr and SetCaption derive the tree image and caption from the kind, the shunt and the
 * relay fields.
 */
#include "blocks/measurement/AnalogInputFuncs.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using namespace ConfigBin;

// Only a stored 1 reads as yes; any other value prints as no.
template <class C> QByteArray rangeCheckText(const C& f)
{
    return YesNoText(f.RangeCheck == 1);
}

template <class C> QByteArray shuntText(const C& f)
{
    return YesNoText(f.IExternalShunt == 1);
}

// clang-format off
template <class C> const TParamSpec<C> VoltageParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &C::Klemme,
     .Label = 5739, .Text = TerminalText<C>,   .PrintAt = 1, .Control = "CmbBoxSsUIKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &C::RangeCheck,
     .Label = 5743, .Text = rangeCheckText<C>, .PrintAt = 3, .Control = "ChkBoxSsUIRangeErrorCode"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &C::StabilLagTime,
     .Label = 5742,                            .PrintAt = 2, .Control = "SpinEditSsUILagTime"},
};

// The lag time moves to 5 behind the shunt; the 0-20 mA input stores all
// but the relay.
template <class C> const TParamSpec<C> CurrentParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &C::Klemme,
     .Label = 5739, .Text = TerminalText<C>,   .PrintAt = 1, .Control = "CmbBoxSsUIKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &C::RangeCheck,
     .Label = 5743, .Text = rangeCheckText<C>, .PrintAt = 3, .Control = "ChkBoxSsUIRangeErrorCode"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &C::IExternalShunt,
     .Label = 5744, .Text = shuntText<C>,      .PrintAt = 4},
    {.Nr = 5, .Tag = TagUInt16, .Field = &C::StabilLagTime,
     .Label = 5742,                            .PrintAt = 2, .Control = "SpinEditSsUILagTime"},
    {.Nr = 6, .Tag = TagUInt16, .Field = &C::I420Relay,
     .Label = 5750, .Lines = I420RelayLines,   .PrintAt = 5, .Control = "CmbBoxSsUII420Relay"},
};
// clang-format on

} // namespace

// Index 0 "---" means no relay, matching the I420Relay values 0, 1 and 2.
QList<QByteArray> I420RelayLines()
{
    return {"---", "V 1-2", "V 3-4"};
}

void TSsUIFunc::SetKind(int32_t typNr, const char* typText, TKind kind)
{
    // kind_ is set first, because IsCurrent below reads it.
    kind_ = kind;
    SetBlockType(*this, {.TypNr = typNr,
                         .TypText = typText,
                         .Frame = &FrameSsUIClass,
                         .ImageNr = kind == TKind::Voltage ? 0 : 1});
    // The terminal returns to 0. The shunt defaults to 1 for both current kinds and to 0 for
    // voltage.
    Klemme = 0;
    IExternalShunt = IsCurrent() ? 1 : 0;
}

// Uses the image from SetKind (0 for voltage, 1 for current) unless a current input has
// IExternalShunt set to 1. Then 0-20 mA gives 2, and 4-20 mA gives 2 with relay 1 and 16 with
// relay 0 or 2.
int32_t TSsUIFunc::GetImageNr()
{
    if (!IsCurrent() || IExternalShunt != 1)
        return ImageNr;
    if (kind_ == TKind::Current020)
        return 2;
    return I420Relay == 1 ? 2 : 16;
}

void TSsUIFunc::SetCaption()
{
    // The base rule leaves the caption alone outside the Brixomat loggers,
    // where the relay tag would otherwise pile up on every refresh.
    if (IsBrixomatFamily())
        TSensorFunc::ReDispParams();
    else
        SetCurrentCaption(TypText);
    // Only the 4-20 mA input gets a relay tag: relay 1 appends " [V 1-2]", relay 2 appends " [V
    // 3-4]", and any other value leaves the caption as it is.
    if (kind_ != TKind::Current420)
        return;
    if (I420Relay == 1 || I420Relay == 2)
        SetCurrentCaption(CurrentCaption() + " [" + LineAt(I420RelayLines(), I420Relay) + "]");
}

template <int32_t Typ> TSsUIKindFunc<Typ>::TSsUIKindFunc()
{
    // Typ is a template argument, so each instantiation keeps one branch. The default branch
    // serves TypI420mA.
    switch (Typ) {
    case TypU10V:
        this->SetKind(Typ, "U  0-10V", TSsUIFunc::TKind::Voltage);
        break;
    case TypU5V:
        this->SetKind(Typ, "U  0-5V", TSsUIFunc::TKind::Voltage);
        break;
    case TypU50mV:
        this->SetKind(Typ, "U  0-50mV", TSsUIFunc::TKind::Voltage);
        break;
    case TypI020mA:
        this->SetKind(Typ, "I  0-20mA", TSsUIFunc::TKind::Current020);
        break;
    default:
        this->SetKind(Typ, "I  4-20mA", TSsUIFunc::TKind::Current420);
        break;
    }
}

template <int32_t Typ> TParamTable<TSsUIKindFunc<Typ>> TSsUIKindFunc<Typ>::Params()
{
    // The 0-20 mA table is the current table without its last entry, the relay (Nr 6).
    if constexpr (Typ == TypI420mA)
        return CurrentParams<TSsUIKindFunc>;
    else if constexpr (Typ == TypI020mA)
        return TParamTable<TSsUIKindFunc>(CurrentParams<TSsUIKindFunc>).first(4);
    else
        return VoltageParams<TSsUIKindFunc>;
}

// Explicit instantiations: the member templates defined in this file exist only for these five
// function numbers.
template class TSsUIKindFunc<TypU10V>;
template class TSsUIKindFunc<TypU5V>;
template class TSsUIKindFunc<TypU50mV>;
template class TSsUIKindFunc<TypI020mA>;
template class TSsUIKindFunc<TypI420mA>;
