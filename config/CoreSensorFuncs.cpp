/*
 * Defines the parameter tables and constructors of the sensor blocks Pt100, NTC, supply voltage,
 * pulse input, virtual sensor and manual sensor. The family flags decide terminal numbering and
 * type numbers. Loggers with neither the 27 nor the 28 flag number pulse terminals from 6; the
 * others number them from 0. The supply-voltage block is built through CreateExt, which fills in
 * its family-specific fields, and its mode drives its caption and help context through
 * SetModeKX1000, both on creation and when the mode is read from a file.
 */
#include "config/CoreSensorFuncs.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncTypes.h"

namespace {

// True for the family with neither flag set, whose pulse terminals are numbered from 6.
bool isType25()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

template <class B> QByteArray letter(const B& b)
{
    // The printed terminal is a single letter converted from the terminal number.
    return QByteArray(1, KlemmeNrToLetter(b.Klemme));
}

// clang-format off
const TParamSpec<TSsPt100Func> Pt100Params[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsPt100Func::Klemme, .Label = 5739, .Text = letter, .Control = "CmbBoxSsPt100Klemme"},
};

// NTCTyp 1 prints "30k", 0 prints "  6k" padded to the same width, and any other value prints
// nothing.
const TParamSpec<TSsNTC6kFunc> NTCParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsNTC6kFunc::Klemme, .Label = 5739, .Text = letter, .Control = "CmbBoxSsNTC6kKlemme"},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &TSsNTC6kFunc::NTCTyp, .Label = 564,
     .Text = [](const TSsNTC6kFunc& f) { return QByteArray(f.NTCTyp == 1 ? "30k" : f.NTCTyp == 0 ? "  6k" : ""); },
     .Control = "CmbBoxSsNTC6kTyp"},
};

// The terminal is fixed by the family: stored, never taken back.
const TParamSpec<TSsUSupplyFunc> USupplyParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsUSupplyFunc::Klemme, .WriteOnly = true},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &TSsUSupplyFunc::ModeKX1000, .When = OnFamily28,
     .In = [](TSsUSupplyFunc& f, const ParamVariant& v) {
         // Setting the mode before calling SetModeKX1000 makes the caption and help context follow
         // the value just read.
         f.ModeKX1000 = v.toInt32();
         f.SetModeKX1000();
     },
     .ReadAnyFamily = true},
};

// The terminal and the factor are filled and taken back by the box.
const TParamSpec<TSsImpulseingangFunc> ImpulseingangParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsImpulseingangFunc::Klemme, .Label = 5739,
     .Text = [](const TSsImpulseingangFunc& f) { return f.KlemmeName(); }},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSsImpulseingangFunc::Impulsfaktor, .Label = 5762,
     .Text = [](const TSsImpulseingangFunc& f) { return FloatToStrDec(5, f.Impulsfaktor); }},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &TSsImpulseingangFunc::ImpulsEntprellung, .When = OnFamily28,
     .Label = 5763, .Control = "SpinEditSsImpulsEntprellung"},
};

const TParamSpec<TSsVirtualFunc> VirtualParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsVirtualFunc::Klemme, .Label = 5791, .LineBase = 1,
     .Text = [](const TSsVirtualFunc& f) { return VirtKlemmeItemText(f.Klemme); },
     .Control = "CmbBoxSsVirtSsVirtKlNr"},
};
// clang-format on

} // namespace

// ---- Pt100 ----

TSsPt100Func::TSsPt100Func()
{
    TypNr = TypPt100;
    TypText = "Pt100";
    ImageNr = 3;
    GrpBox = CoreGroupBox("GrpBoxSsPt100");
    HelpCtx = 0;
    TaskID = 2;
    // Terminal 0 is the first entry of the terminal list until a file or the box changes it.
    Klemme = 0;
}

TParamTable<TSsPt100Func> TSsPt100Func::Params()
{
    return Pt100Params;
}

// ---- NTC ----

TSsNTC6kFunc::TSsNTC6kFunc()
{
    TypNr = TypNTC;
    TypText = "NTC";
    ImageNr = 7;
    GrpBox = CoreGroupBox("GrpBoxSsNTC6k");
    HelpCtx = 0;
    TaskID = 2;
    Klemme = 0;
}

TParamTable<TSsNTC6kFunc> TSsNTC6kFunc::Params()
{
    return NTCParams;
}

// ---- supply voltage ----

TSsUSupplyFunc::TSsUSupplyFunc() = default;

// Starts from the values of the family with neither flag, then overrides them: 27 gets terminal
// 15, 28 gets terminal 7 and the given mode. Mode is ignored on the other families.
std::unique_ptr<TSsUSupplyFunc> TSsUSupplyFunc::CreateExt(int Mode)
{
    auto f = std::make_unique<TSsUSupplyFunc>();
    f->TaskID = 2;
    f->ImageNr = -1;
    f->GrpBox = CoreGroupBox("GrpBoxEmpty");
    f->TypNr = TypSupplyVoltage25;
    f->TypText = ToAnsi(LangText(5741));
    f->HelpCtx = 306;
    f->Klemme = 16;
    if (DeviceType27Flag) {
        f->TypNr = TypSupplyVoltage;
        f->Klemme = 15;
    } else if (DeviceType28Flag) {
        // The mode must be stored before SetModeKX1000 runs, or the caption would be chosen for
        // the previous mode.
        f->ModeKX1000 = Mode;
        f->TypNr = TypSupplyVoltage;
        f->SetModeKX1000();
        f->Klemme = 7;
    }
    return f;
}

TParamTable<TSsUSupplyFunc> TSsUSupplyFunc::Params()
{
    return USupplyParams;
}

void TSsUSupplyFunc::SetModeKX1000()
{
    // Resetting first leaves help context 306 for mode 0 only; an unknown mode also keeps the
    // caption it had before.
    HelpCtx = 0;
    switch (ModeKX1000) {
    case 0:
        TypText = ToAnsi(LangText(5741));
        HelpCtx = 306;
        break;
    case 1:
        TypText = ToAnsi(LangText(5752));
        break;
    case 2:
        TypText = "U SDI-12";
        break;
    default:
        break;
    }
}

void TSsUSupplyFunc::PrintMore(QByteArray& s)
{
    // Only the 28 family prints the mode caption as an extra line.
    if (DeviceType28Flag)
        ParamPrintLine(s, 1, "", 2, "", "", TypText);
}

// ---- pulse input ----

TSsImpulseingangFunc::TSsImpulseingangFunc()
{
    TypNr = TypPulseInput;
    TypText = ToAnsi(LangText(5761));
    ImageNr = 4;
    GrpBox = CoreGroupBox("GrpBoxSsImpulseingang");
    HelpCtx = 309;
    TaskID = 2;
    // G, the first pulse terminal of the Brixomat loggers.
    Klemme = isType25() ? 6 : 0;
}

TParamTable<TSsImpulseingangFunc> TSsImpulseingangFunc::Params()
{
    return ImpulseingangParams;
}

QByteArray TSsImpulseingangFunc::KlemmeName() const
{
    const QList<QByteArray> names = ImpulseingangKlemmeNames();
    // Maps the stored terminal to a list index, e.g. terminal 6 on the family with neither flag is
    // index 0; a negative or too large index yields an empty name.
    const int i = isType25() ? Klemme - 6 : Klemme;
    return i >= 0 && i < names.size() ? names[i] : QByteArray();
}

// ---- virtual sensor ----

TSsVirtualFunc::TSsVirtualFunc()
{
    TypNr = TypVirtualSensor;
    TypText = ToAnsi(LangText(5792));
    ImageNr = -1;
    GrpBox = CoreGroupBox("GrpBoxSsVirtSs");
    HelpCtx = 342;
    TaskID = 2;
    // Terminal 1 is "V01", the first virtual terminal; 0 would print as "---".
    Klemme = 1;
}

TParamTable<TSsVirtualFunc> TSsVirtualFunc::Params()
{
    return VirtualParams;
}

void TSsVirtualFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    // As in the virtual terminal block: the two trailing characters of the terminal text followed
    // by the language text.
    InputInfo[1] = VirtKlemmeItemText(Klemme).right(2) + ToAnsi(LangText(5791));
}

// ---- manual sensor ----

TSsManualInFunc::TSsManualInFunc()
{
    TypNr = TypManualSensor;
    TypText = ToAnsi(LangText(5980));
    ImageNr = -1;
    GrpBox = CoreGroupBox("GrpBoxEmpty");
    HelpCtx = 343;
    TaskID = 2;
}

void TSsManualInFunc::PrintMore(QByteArray& s)
{
    ParamPrintLine(s, 2, "SENSORTYPE", 0, "", "MANUAL", "");
}

// Values entered by hand keep no regular interval.
void TSsManualInFunc::PassPrintContext(TPrintContext& pc) const
{
    // Setting the interval to 0 makes a store block below print INTERVAL 0.
    pc.XMLStoreInterval = 0;
}
