/*
 * Describes the I/O card block, one class for several card kinds chosen by ModulTyp: 1 and 3
 * analog, 2 serial, 8 barometric RS485, and 4 output, where ModulSubTyp 1 is a status output and 0
 * a current output. SetModulTyp picks the page, name, help context and task from these numbers.
 * The parameter table stores a few fields by number plus a packed string (5), which WriteParams
 * rebuilds with PackZelCardParams and reading unpacks; output fields are unpacked again once the
 * sub-type (7) is known. Templates, captions and interface texts switch on the same numbers, and
 * the registration at the end maps tool buttons to preset cards.
 */
#include "blocks/measurement/ZelCardFunc.h"

#include "app/DropCreators.h"
#include "blocks/measurement/OutI420mAFunc.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

namespace {

// Name of the analog card kind (type 1), kept as a literal rather than a language text.
constexpr const char* AnalogTypText = "U/I/Pt100/...";

// Type 4 is the output card; its sub-type then decides between the status and the current output.
bool isOutputCard(const TZelCardFunc& f)
{
    return f.ModulTyp == 4;
}

// Caption of an output card: the name, then " Monitoring" when CardTypInOut is 0, then the
// terminal in brackets, e.g. "<name> Monitoring [S]".
QByteArray outputCaption(const TZelCardFunc& f, const QByteArray& terminal)
{
    QByteArray t = f.TypText;
    if (f.CardTypInOut == 0)
        t += " Monitoring";
    return t + " [" + terminal + "]";
}

using F = TZelCardFunc;
using namespace ConfigBin;

// Attributes 6, 7 and 9 only mean something on an output card; every other card writes 0 for them.
ParamVariant outputOnly(const F& f, int32_t v)
{
    return ParamVariant::fromInt32(isOutputCard(f) ? v : 0);
}

// A type of 0 or below keeps the block's present type data. A positive type sets the page, name
// and help context at once, before the packed string (5) is read.
void modulTypIn(F& f, const ParamVariant& v)
{
    f.ModulTyp = v.toInt32();
    if (f.ModulTyp > 0)
        f.SetModulTyp();
}

// Every field the string carries is unpacked straight away, so attributes read later see the
// fields with the string applied.
void paramStrIn(F& f, const ParamVariant& v)
{
    f.ParamStr = v.toString();
    UnpackZelCardParams(f.ParamStr, f);
}

// The sub-type comes after the string, so only now does an output card know which layout of output
// fields the string holds. SetModulTyp runs again so that sub-type 1 gets the status page, not the
// current-output page.
void subTypIn(F& f, const ParamVariant& v)
{
    f.ModulSubTyp = v.toInt32();
    f.SetModulTyp();
    if (isOutputCard(f))
        UnpackZelOutputParams(f.ParamStr, f);
}

// A printout row of the card types Typs; an output card is 40 + its sub-type.
template <int... Typs> bool card(const F& f)
{
    // Maps a card to one number: an output card becomes 40 + its sub-type (40 current, 41 status),
    // and others keep ModulTyp. The fold is true when any of Typs matches, so card<1, 3> holds for
    // both analog kinds.
    const int typ = f.ModulTyp == 4 ? 40 + f.ModulSubTyp : f.ModulTyp;
    return ((typ == Typs) || ...);
}

QByteArray baroMessModeText(const F& f)
{
    // The longer list with raw lines is used in service mode or whenever the mode has only a raw
    // line; e.g. mode 6 is index 8, the first raw line.
    const bool raw = ServiceMode || ZelBaroNeedsRawLines(f.MessMode);
    return LineAt(ZelBaroMessModeLines(raw), ZelBaroIndexOfMessMode(f.MessMode));
}

bool baroModbus(const F& f)
{
    const int m = f.MessMode;
    // The RS485 probe modes, the ones whose Modbus address is printed.
    return card<8>(f) && (m == 3 || m == 4 || m == 5 || m == 9 || m == 11 || m == 14);
}

bool baroLevel(const F& f)
{
    // Modes 5 and 14 additionally print water density and gravity.
    return card<8>(f) && (f.MessMode == 5 || f.MessMode == 14);
}

// The card channel (4) is assigned again by the check before writing; the
// string (5) came before the sub-type (7) that says how to read it.
// clang-format off
const TParamSpec<F> ZelCardParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::ModulTyp, .In = modulTypIn},
    // Derived, never read back; the plausibility check sets it by number.
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::CardKanal, .WriteOnly = true},
    {.Nr = 5, .Tag = TagString, .Field = &F::ParamStr, .In = paramStrIn},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::CardTypInOut,
     .Out = [](const F& f) { return outputOnly(f, f.CardTypInOut != 0 ? 1 : 0); },
     .In = [](F& f, const ParamVariant& v) { if (isOutputCard(f)) f.CardTypInOut = v.toInt32(); }},
    {.Nr = 7, .Tag = TagUInt16, .Field = &F::ModulSubTyp,
     .Out = [](const F& f) { return outputOnly(f, f.ModulSubTyp); },
     .In = subTypIn},
    {.Nr = 8, .Tag = TagUInt16, .Field = &F::DimensionDruck,
     .Out = [](const F& f) { return ParamVariant::fromInt32(f.ModulTyp == 8 ? f.DimensionDruck : 0); }},
    {.Nr = 9, .Tag = TagUInt16, .Field = &F::StabilLagTime,
     .Out = [](const F& f) { return outputOnly(f, f.StabilLagTime); },
     .In = [](F& f, const ParamVariant& v) { if (isOutputCard(f)) f.StabilLagTime = v.toInt32(); }},
    // Not stored by number (the packed string holds them): the printout rows
    // of the card types, in the order they are printed, and the page controls
    // that show a field as it is.
    {.Field = &F::Klemme,         .Label = 5739, .Lines = ZelAnalogKlemmeLines, .PrintIf = card<1, 3>, .Control = "CmbBoxZelAnalogKlemme"},
    {.Field = &F::Klemme,         .Label = 5739, .Text = [](const F& f) { return LineAt(ZelPairKlemmeLines(), f.Klemme / 2); }, .PrintIf = card<2, 8>},
    {.Field = &F::Klemme,         .Label = 5739, .Lines = ZelStatusOutKlemmeLines, .PrintIf = card<41>},
    {.Field = &F::Klemme,         .Label = 5739, .Lines = ZelCurrentOutKlemmeLines, .PrintIf = card<40>},
    {.Field = &F::GeberNr,        .Label = 532,  .Text = [](const F& f) { return f.GeberNr; }, .PrintIf = card<2>},
    {.Field = &F::MessMode,       .Label = 5781, .Lines = [] { return ZelAnalogRangeLines(true); }, .LineBase = 1, .PrintIf = card<1, 3>},
    {.Field = &F::MessMode,       .Label = 5781, .Text = baroMessModeText, .PrintIf = card<8>},
    {.Field = &F::StabilLagTime,  .Label = 5742, .Text = [](const F& f) { return QByteArray::number(f.StabilLagTime / 10); }, .PrintIf = card<1, 2, 3, 8>},
    {.Field = &F::RangeCheck,     .Label = 5743, .Text = [](const F& f) { return YesNoText(f.RangeCheck == 1); }, .PrintIf = card<1, 3, 8>,
     .Control = "ChkBoxZelAnalogRangeErrorCode"},
    {.Field = &F::Momentanwert,   .Label = 5572, .Text = [](const F& f) { return YesNoText(f.Momentanwert == 1); }, .PrintIf = card<2>},
    {.Field = &F::SyncTime,       .Label = 5769, .Text = [](const F& f) { return YesNoText(f.SyncTime == 1); }, .PrintIf = card<2>,
     .Control = "ChkBoxZelSerialSyncTime"},
    {.Field = &F::Baudrate,       .Label = 444,  .Lines = ZelBaudrateLines, .PrintIf = card<2>, .Control = "CmbBoxZelSerialBaudrate"},
    {.Field = &F::Parity,         .Label = 446,  .Lines = SerialParityLines, .PrintIf = card<2>, .Control = "CmbBoxZelSerialParity"},
    {.Field = &F::Datenbits,      .Label = 445,  .Lines = SerialDataBitLines, .LineBase = 7, .PrintIf = card<2>, .Control = "CmbBoxZelSerialDatenbits"},
    {.Field = &F::Stopbits,       .Label = 447,  .Lines = SerialStopBitLines, .PrintIf = card<2>, .Control = "CmbBoxZelSerialStopbits"},
    {.Field = &F::Schaltfunktion, .Label = 5951, .Lines = OutSwitchFunctionLines, .PrintIf = card<41>, .Control = "CmbBoxOutSwitchStatusFunction"},
    {.Field = &F::StabilLagTime,  .Label = 5955, .Text = [](const F& f) { return QByteArray::number(f.StabilLagTime); }, .PrintIf = card<41>},
    {.Field = &F::SkalWert4mA,    .LabelOf = [] { return QByteArray(" 4mA"); }, .Text = [](const F& f) { return FloatToStrDec(5, f.SkalWert4mA); }, .PrintIf = card<40>},
    {.Field = &F::SkalWert20mA,   .LabelOf = [] { return QByteArray("20mA"); }, .Text = [](const F& f) { return FloatToStrDec(5, f.SkalWert20mA); }, .PrintIf = card<40>},
    {.Field = &F::IfError,        .Label = 5901, .Lines = OutIIfErrorLines, .PrintIf = card<40>, .Control = "CmbBoxOutIIfError"},
    {.Field = &F::DimensionDruck, .Label = 5157, .Lines = ZelBaroUnitLines, .PrintIf = [](const F& f) { return card<8>(f) && f.MessMode == 1; },
     .Control = "CmbBoxZelBaroRS485BaroDimension"},
    {.Field = &F::ModbusAdr,      .Label = 6441, .Text = [](const F& f) { return QByteArray::number(f.ModbusAdr); }, .PrintIf = baroModbus,
     .Control = "SpinEditZelBaroRS485ModBusAdr"},
    {.Field = &F::Wasserdichte,   .Label = 6453, .Text = [](const F& f) { return ZelDensityText(f.Wasserdichte); }, .PrintIf = baroLevel},
    {.Field = &F::Gravitation,    .Label = 6508, .Text = [](const F& f) { return ZelGravityText(f.Gravitation); }, .PrintIf = baroLevel},
    {.Field = &F::RangeCheck,     .Control = "ChkBoxZelBaroRS485RangeErrorCode"},
    {.Field = &F::KomTiming,      .Control = "CmbBoxOP1KomTiming"},
};
// clang-format on

} // namespace

// ---- lists ----

QList<QByteArray> ZelAnalogKlemmeLines()
{
    // Terminal letters depend on the device family: without DeviceType28Flag C to F; with it G to
    // K, plus L and M when the next device test holds.
    if (!DeviceType28Flag)
        return {"C", "D", "E", "F"};
    if (IsKorvo1000())
        return {"G", "H", "J", "K", "L", "M"};
    return {"G", "H", "J", "K"};
}

QList<QByteArray> ZelPairKlemmeLines()
{
    if (!DeviceType28Flag)
        return {"C-D", "E-F"};
    if (IsKorvo1000())
        return {"G-H", "J-K", "L-M"};
    return {"G-H", "J-K"};
}

QList<QByteArray> ZelAnalogRangeLines(bool all13)
{
    // The index is MessMode - 1 (the table's LineBase 1). all13 adds three lines at indices 10 to
    // 12, so the short list covers modes 1 to 10 only.
    QList<QByteArray> lines = {"U 0-50mV",       "U 0-1.25V",      "U 0-5V",         "U 0-10V",
                               "I  4-20mA int.", "I  4-20mA ext.", "I  0-20mA int.", "I  0-20mA ext.",
                               "Pt100",          "Pot. 5k"};
    if (all13)
        lines += {"Pt100 RAW", "Temp. int.", "U 9-28V int."};
    return lines;
}

QList<QByteArray> ZelStatusOutKlemmeLines()
{
    QList<QByteArray> lines = {"G 1-2", "G 3-4", "H 1-2", "H 3-4", "J 1-2", "J 3-4", "K 1-2", "K 3-4"};
    if (IsKorvo1000())
        lines += {"L 1-2", "L 3-4", "M 1-2", "M 3-4"};
    return lines;
}

QList<QByteArray> ZelCurrentOutKlemmeLines()
{
    if (IsKorvo1000())
        return {"S", "T", "U", "V", "W", "X"};
    return {"S", "T", "U", "V"};
}

QList<QByteArray> ZelBaudrateLines()
{
    // Index 6 (19200) is the last line; ReadTemplate caps Baudrate at 6.
    return {"      300", "      600", "    1200", "    2400", "    4800", "    9600", "  19200"};
}

QList<QByteArray> ZelBaroUnitLines()
{
    return {"bar", "hPa"};
}

QList<QByteArray> ZelBaroMessModeLines(bool raw)
{
    // Eight named lines at indices 0 to 7 stand for modes 1 to 5, 9, 11 and 14. The series
    // variants reuse the same language texts, either with a series label put before "RS485" or
    // with "36 X W" swapped for "46 X".
    QByteArray level36 = LangBytes(6446);
    ReplaceFirst(level36, "RS485", "(Serie 36 X W) RS485");
    QByteArray pressure46 = LangBytes(6444);
    ReplaceFirst(pressure46, "36 X W", "46 X");
    QByteArray temperature46 = LangBytes(6445);
    ReplaceFirst(temperature46, "36 X W", "46 X");
    QByteArray level46 = LangBytes(6446);
    ReplaceFirst(level46, "RS485", "(Serie 46 X) RS485");
    QList<QByteArray> lines = {LangBytes(6442), LangBytes(6443), LangBytes(6444), LangBytes(6445),
                               level36,         pressure46,      temperature46,   level46};
    // The raw lines follow at indices 8 to 21, each starting with its mode number, so the index is
    // mode + 2.
    if (raw)
        lines += {" 6: Barometric pressure (raw value)",
                  " 7: Air temperature internal (raw value)",
                  " 8: RS485 Sonde CH0",
                  " 9: RS485 Sonde P1",
                  "10: RS485 Sonde P2",
                  "11: RS485 Sonde T",
                  "12: RS485 Sonde TOB1",
                  "13: RS485 Sonde TOB2",
                  "14: RS485 calculated Level (P1,T)",
                  "15: RS485 calculated Level (P1,TOB1)",
                  "16: RS485 calculated Level (P1,TOB2)",
                  "17: RS485 calculated Level (P2,T)",
                  "18: RS485 calculated Level (P2,TOB1)",
                  "19: RS485 calculated Level (P2,TOB2)"};
    return lines;
}

bool ZelBaroNeedsRawLines(int m)
{
    // These are the modes without a named line, which therefore need the raw list to be shown.
    return m == 6 || m == 7 || m == 8 || m == 10 || m == 12 || m == 13 || (m >= 15 && m <= 19);
}

int ZelBaroIndexOfMessMode(int m)
{
    // Modes 1 to 5 sit at indices 0 to 4, and 9, 11 and 14 at 5, 6 and 7. Any other raw mode sits
    // at mode + 2 (mode 10 gives 12). An unknown mode gives -1.
    if (m >= 1 && m <= 5)
        return m - 1;
    if (m == 9)
        return 5;
    if (m == 11)
        return 6;
    if (m == 14)
        return 7;
    if (ZelBaroNeedsRawLines(m))
        return m + 2;
    return -1;
}

int ZelBaroMessModeOfIndex(int index)
{
    // Works as the inverse, but indices 11, 13 and 16 (the raw lines of modes 9, 11 and 14) also
    // give those modes, while those modes map back to 5, 6 and 7.
    if (index >= 0 && index <= 4)
        return index + 1;
    if (index == 5)
        return 9;
    if (index == 6)
        return 11;
    if (index == 7)
        return 14;
    if (index >= 8 && index <= 21)
        return index - 2;
    return -1;
}

QByteArray ZelDensityText(double v)
{
    return FloatToStrDec(0, v);
}

QByteArray ZelGravityText(double v)
{
    // Three decimals. A text without DecimalSeparator, e.g. "10", gets the separator and a "0"
    // appended.
    QByteArray s = FloatToStrDec(3, v);
    if (!s.contains(DecimalSeparator))
        s += DecimalSeparator + QByteArray("0");
    return s;
}

QByteArray ZelSensorNumber(const QByteArray& typed)
{
    // Four characters as SanitizeStationID makes them; "0000" becomes "0001", so zero is never
    // stored as a sensor number.
    const QByteArray nr = SanitizeStationID(typed, 4);
    return nr == "0000" ? QByteArray("0001") : nr;
}

// ---- the block ----

TZelCardFunc::TZelCardFunc()
{
    SetBlockType(*this, {.TypNr = TypIOCard, .TypText = LangBytes(7315)});
}

std::unique_ptr<TZelCardFunc> TZelCardFunc::CreateExt(int modulTyp, int subTyp)
{
    // The constructor gives the plain card name; type and sub-type then choose the page.
    auto f = std::make_unique<TZelCardFunc>();
    f->ModulTyp = modulTyp;
    f->ModulSubTyp = subTyp;
    // Type 0 keeps the plain name without a page, the generic creator's case.
    if (modulTyp > 0)
        f->SetModulTyp();
    // ImageNr is set to -1 after SetModulTyp, so a new serial or barometric card starts without
    // image 28 or 36; a quick redisplay in SetCaption sets them again.
    f->Klemme = 0;
    f->ImageNr = -1;
    // A new barometric card starts in mode 1, the first named line.
    if (modulTyp == 8)
        f->MessMode = 1;
    return f;
}

void TZelCardFunc::SetModulTyp()
{
    // Every branch ends in this one call, so TypNr stays TypIOCard. TaskID depends only on the
    // type: 3 for the output card, 2 for all others.
    auto set = [this](const TFrameClassInfo* frame, const QByteArray& text, int helpCtx, int imageNr = -1) {
        SetBlockType(*this, {.TypNr = TypIOCard,
                             .TypText = text,
                             .Frame = frame,
                             .HelpCtx = helpCtx,
                             .ImageNr = imageNr,
                             .TaskID = ModulTyp == 4 ? 3 : 2});
    };
    switch (ModulTyp) {
    case 1:
        return set(&FrameZelAnalogClass, AnalogTypText, 304);
    case 3:
        return set(&FrameZelAnalogClass, LangBytes(7295), 305);
    case 2:
        return set(&FrameZelSerialRS232Class, LangBytes(7297), 316, 28);
    case 4:
        // Any sub-type other than 1 or 0 falls through to the plain name without a page.
        if (ModulSubTyp == 1)
            return set(&FrameOutSwitchStatusClass, LangBytes(5963), 340);
        if (ModulSubTyp == 0)
            return set(&FrameOutI420mAClass, LangBytes(5900), 338);
        break;
    case 8:
        return set(&FrameZelBaroRS485Class, LangBytes(6440), 317, 36);
    default:
        break;
    }
    // A card (or output sub-type) this program does not know keeps the
    // plain name and has no page.
    set(nullptr, LangBytes(7315), 0);
}

TParamTable<TZelCardFunc> TZelCardFunc::Params()
{
    return ZelCardParams;
}

void TZelCardFunc::Clone()
{
    // The base copies the table fields. The card's own fields and the type data chosen by
    // SetModulTyp are copied here, and only when the clone is a TZelCardFunc.
    TTableBlock::Clone();
    if (auto* c = dynamic_cast<TZelCardFunc*>(CloneObj.get())) {
        static_cast<TZelCardFields&>(*c) = *this;
        c->TypText = TypText;
        c->FrameClass = FrameClass;
        c->HelpCtx = HelpCtx;
        c->TaskID = TaskID;
    }
}

void TZelCardFunc::WriteParams(TParamSink& out)
{
    // The packed string is rebuilt from the fields just before writing, so attribute 5 holds the
    // current values rather than the text last read.
    ParamStr = PackZelCardParams(*this);
    TTableBlock::WriteParams(out);
}

void TZelCardFunc::SetCaption()
{
    // Leaving a card page has set the caption from what the page shows.
    if (!TreeQuickReDisp) {
        // Without a page, only the type name is shown.
        if (!Frame)
            SetCurrentCaption(TypText);
        return;
    }
    // On a quick redisplay the images match SetModulTyp, and the caption is built from the fields
    // alone.
    if (ModulTyp == 2)
        ImageNr = 28;
    else if (ModulTyp == 8)
        ImageNr = 36;
    SetCurrentCaption(QuickCaption());
}

QByteArray TZelCardFunc::QuickCaption() const
{
    switch (ModulTyp) {
    case 1:
    case 3:
        // Analog caption: the terminal letter, the name and the range line, e.g. MessMode 3 ends
        // in ":  U 0-5V".
        return "[" + QByteArray(1, KlemmeNrToLetterByFamily(Klemme)) + "]  " + TypText + " :  " +
               LineAt(ZelAnalogRangeLines(true), MessMode - 1);
    case 2:
        // Serial caption: the pair at Klemme / 2 (Klemme 2 gives the second pair), then the sensor
        // number after a semicolon.
        return "[" + LineAt(ZelPairKlemmeLines(), Klemme / 2) + ";" + GeberNr + "]  " + TypText;
    case 4:
        // Output cards index their terminal list with Klemme directly, without halving it.
        if (ModulSubTyp == 1)
            return outputCaption(*this, LineAt(ZelStatusOutKlemmeLines(), Klemme));
        if (ModulSubTyp == 0)
            return outputCaption(*this, LineAt(ZelCurrentOutKlemmeLines(), Klemme));
        return TypText;
    case 8:
        return "[" + LineAt(ZelPairKlemmeLines(), Klemme / 2) + "]  " + TypText;
    default:
        return TypText;
    }
}

void TZelCardFunc::SetInterfaceInfo()
{
    const QByteArray block = " " + LangBytes(5739);
    switch (ModulTyp) {
    case 1:
    case 3:
    case 8:
        InputInfo[1] = QByteArray(1, KlemmeNrToLetterByFamily(Klemme)) + block;
        break;
    case 2: {
        // This pair list is not ZelPairKlemmeLines. With the flag it has three pairs G-H to L-M;
        // without it, four pairs from C-D. It is indexed by Klemme / 2.
        const QList<QByteArray> pairs = DeviceType28Flag ? QList<QByteArray>{"G-H", "J-K", "L-M"}
                                                         : QList<QByteArray>{"C-D", "E-F", "G-H", "J-K"};
        InputInfo[1] = LineAt(pairs, Klemme / 2) + block;
        break;
    }
    default:
        break;
    }
}

void TZelCardFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    auto i32 = [](int32_t v) { return ParamVariant::fromInt32(v); };
    // Each kind writes its own numbered attributes. Boolean attributes are true exactly when the
    // field is 1.
    switch (ModulTyp) {
    case 1:
    case 3:
    case 8:
        t.WrModulStart("", true);
        t.WrParam3(2, i32(Klemme), 3, i32(ModulTyp), 4, i32(MessMode));
        t.WrParam2(5, i32(StabilLagTime), 6, ParamVariant::fromBool(RangeCheck == 1));
        if (ModulTyp == 8) {
            t.WrParam2(7, i32(ModbusAdr), 8, ParamVariant::fromSingle(Gravitation));
            t.WrParam2(9, ParamVariant::fromSingle(Wasserdichte), 10, i32(DimensionDruck));
        }
        break;
    case 2:
        t.WrModulStart("", true);
        t.WrParam3(2, i32(Klemme), 3, i32(ModulTyp), 4, i32(Baudrate));
        t.WrParam3(5, i32(Datenbits), 6, i32(Parity), 7, i32(Stopbits));
        t.WrParam3(8, ParamVariant::fromString(GeberNr), 9, ParamVariant::fromBool(Momentanwert == 1), 10,
                   ParamVariant::fromBool(SyncTime == 1));
        t.WrParam1(11, i32(StabilLagTime));
        break;
    case 4:
        if (ModulSubTyp == 1) {
            // The status output writes its switching function, delay and in/out kind as named
            // attributes.
            t.WrModulStart("DigitalStatusOutput", true);
            t.WrParam2(2, i32(Klemme), 3, i32(ModulTyp));
            t.WrParamTxtValDirect("on", i32(Schaltfunktion));
            t.WrParamTxtValDirect("delay", i32(StabilLagTime));
            t.WrParamTxtValDirect("ioType", i32(CardTypInOut));
        } else if (ModulSubTyp == 0) {
            t.WrModulStart("AnalogCurrentOutput", true);
            t.WrParam3(2, i32(Klemme), 3, i32(ModulTyp), 4, i32(IfError));
            t.WrParam2(5, ParamVariant::fromSingle(SkalWert4mA), 6, ParamVariant::fromSingle(SkalWert20mA));
            t.WrParam2(7, i32(CardTypInOut), 8, i32(StabilLagTime));
        } else {
            // An unknown output sub-type returns before WrModulStart, so nothing is written, as in
            // the default case.
            return;
        }
        break;
    default:
        // No element for a card this program does not know: no template.
        return;
    }
    t.WrModulStore("", true, "");
}

void TZelCardFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    auto readInt = [&](int nr, int32_t& field, const char* name = nullptr) {
        field =
            t.RdParam(nr, ParamVariant::fromInt32(field), name ? QByteArray(name) : QByteArray()).toInt32();
    };
    auto readFloat = [&](int nr, float& field) {
        field = float(t.RdParam(nr, ParamVariant::fromSingle(field)).toDouble());
    };
    auto readTrue = [&](int nr) { return t.RdParam(nr, ParamVariant::fromBool(false)).toBool(); };
    // The attribute names of the card's own element.
    const int32_t keyType = t.ModuleType;
    const int32_t keyType2 = t.ModuleType2;
    t.ModuleType = TypIOCard;
    t.ModuleType2 = ModulTyp;
    readInt(2, Klemme);
    readInt(3, ModulTyp);
    // The branch follows the type the block had before attribute 3 was read (kept in ModuleType2),
    // not the ModulTyp just read.
    switch (t.ModuleType2) {
    case 1:
    case 3:
    case 8:
        readInt(4, MessMode);
        readInt(5, StabilLagTime);
        // Only a true attribute sets RangeCheck; a false or absent one leaves the field as it was.
        // SyncTime below works the same way.
        if (readTrue(6))
            RangeCheck = 1;
        if (t.ModuleType2 == 8) {
            readInt(7, ModbusAdr);
            readFloat(8, Gravitation);
            readFloat(9, Wasserdichte);
            readInt(10, DimensionDruck);
        }
        break;
    case 2:
        readInt(4, Baudrate);
        // A baud rate beyond index 6 of ZelBaudrateLines is capped at 6.
        if (Baudrate > 6)
            Baudrate = 6;
        readInt(5, Datenbits);
        readInt(6, Parity);
        readInt(7, Stopbits);
        // The packed string has room for four characters exactly.
        GeberNr = ZelSensorNumber(t.RdParam(8, ParamVariant::fromString(GeberNr)).toString());
        // Momentanwert is coded 1 for yes and 2 for no.
        Momentanwert = t.RdParam(9, ParamVariant::fromBool(Momentanwert == 1)).toBool() ? 1 : 2;
        if (readTrue(10))
            SyncTime = 1;
        readInt(11, StabilLagTime);
        break;
    case 4:
        // Sub-type 1 reads named attributes with number 0. Every other sub-type reads the numbered
        // attributes of the current output.
        if (ModulSubTyp == 1) {
            readInt(0, Schaltfunktion, "on");
            readInt(0, StabilLagTime, "delay");
            readInt(0, CardTypInOut, "ioType");
        } else {
            readInt(4, IfError);
            readFloat(5, SkalWert4mA);
            readFloat(6, SkalWert20mA);
            readInt(7, CardTypInOut);
            readInt(8, StabilLagTime);
        }
        break;
    default:
        break;
    }
    t.ModuleType = keyType;
    t.ModuleType2 = keyType2;
}

bool ZelCardTerminalFields(TFuncObj& block, TTerminalBlockFields& f)
{
    // Any block that is not a card gives false and leaves f untouched.
    auto* card = dynamic_cast<TZelCardFunc*>(&block);
    if (!card)
        return false;
    f.ModulTyp = card->ModulTyp;
    // Fields that mean nothing for the card kind become 0: the sub-type except on output cards,
    // and MessMode except on types 1, 3 and 8.
    f.ModulSubTyp = card->ModulTyp == 4 ? card->ModulSubTyp : 0;
    f.MessMode = card->ModulTyp == 1 || card->ModulTyp == 3 || card->ModulTyp == 8 ? card->MessMode : 0;
    return true;
}

// ---- registration ----

void RegisterZelCardFuncCreators()
{
    // Generic creator: type 0 without a page, for a card whose type comes from what is read.
    RegisterFuncCreator(TypIOCard, false, [](int) { return TZelCardFunc::CreateExt(0, 0); });
    const struct
    {
        const char* button;
        int modulTyp;
        int subTyp;
        int inOut;
    } buttons[] = {
        {"ToolButtonZelAnalog", 1, 0, 1},           {"ToolButtonZelAnalogGalv", 3, 0, 1},
        {"ToolButtonZelSerialRS232", 2, 0, 1},      {"ToolButtonZelBaroRS485", 8, 0, 1},
        {"ToolButtonOutStatus", 4, 1, 1},           {"ToolButtonMonitoringOutStatus", 4, 1, 0},
        {"ToolButtonMonitoringOutI420mA", 4, 0, 0},
    };
    // Each button creates a preset card. inOut 0 makes a monitoring output, which the caption then
    // marks as such.
    for (const auto& b : buttons)
        RegisterDropButtonCreator(b.button, [b]() -> std::unique_ptr<TFuncObj> {
            auto f = TZelCardFunc::CreateExt(b.modulTyp, b.subTyp);
            f->CardTypInOut = b.inOut;
            return f;
        });
    // On the Korvo loggers the current output is the output card's.
    RegisterDropButtonCreator("ToolButtonOutI420mA", []() -> std::unique_ptr<TFuncObj> {
        // Without DeviceType28Flag this button creates nothing.
        if (!DeviceType28Flag)
            return nullptr;
        return TZelCardFunc::CreateExt(4, 0);
    });
}
