/*
 * Defines the parameter tables and constructors of the scaling, store, storage-delta and
 * virtual-terminal blocks. Each constructor sets the block's type number, its caption from the
 * language texts, its group box looked up by object name (nullptr while no boxes exist), a help
 * context and task 3. Params() hands the block base the block's static table. In that table, Nr is
 * the file's parameter number, TplNr a different template number, Control the box control filled
 * and taken back by name, and Text the printed value. Anything a table cannot express is in the
 * ShowBox/TakeBox code or in the overrides here.
 */
#include "config/CoreProcessingFuncs.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncTypes.h"

namespace {

// Shared by the print texts and the type line, so both show a number with the same five decimals.
QByteArray dec5Ansi(float v)
{
    return FloatToStrDec(5, v);
}

// Only exactly 1 counts as yes; 0, 2 or any other stored value prints as no.
QByteArray yesNo(int32_t flag)
{
    return ParamValueText(ParamVariant::fromBool(flag == 1), false);
}

// A point of the two-point scaling: X in a column of 12, then Y.
QByteArray point(float x, float y)
{
    return TrimPadRight(dec5Ansi(x), 12, ' ') + dec5Ansi(y);
}

// clang-format off
const TParamSpec<TSkalierAXBFunc> SkalierAXBParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagFloat, .Field = &TSkalierAXBFunc::FaktorA},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSkalierAXBFunc::OffsetB},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &TSkalierAXBFunc::SkalNurPositiv, .TplFlag = true, .Label = 849,
     .Text = [](const TSkalierAXBFunc& f) { return yesNo(f.SkalNurPositiv); }, .Control = "ChkBoxSkalNurPositiv"},
};

// Y1 and Y2 have no label or text of their own: each point prints as one line under its X entry,
// carrying both coordinates through point().
const TParamSpec<TSkalier2PktFunc> Skalier2PktParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertX1,
     .LabelOf = [] { return Skal2PktPointCaption(1); },
     .Text = [](const TSkalier2PktFunc& f) { return point(f.SkalWertX1, f.SkalWertY1); }},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertY1},
    {.Nr = 4, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertX2,
     .LabelOf = [] { return Skal2PktPointCaption(2); },
     .Text = [](const TSkalier2PktFunc& f) { return point(f.SkalWertX2, f.SkalWertY2); }},
    {.Nr = 5, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertY2},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &TSkalier2PktFunc::SkalNurPositiv, .TplFlag = true, .Label = 849,
     .Text = [](const TSkalier2PktFunc& f) { return yesNo(f.SkalNurPositiv); }, .Control = "ChkBoxSkal2PktNurPositiv"},
};

// The storage time offset has no control here because the box code converts it to and from the
// sign list and time picker; NoTemplate leaves it out of the template.
const TParamSpec<TSpeichernFunc> SpeichernParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSpeichernFunc::MitUhrzeit, .TplFlag = true, .Label = 5797,
     .Text = [](const TSpeichernFunc& f) { return yesNo(f.MitUhrzeit); }, .Control = "ChkBoxSpeichernMitUz"},
    {.Nr = 3, .Tag = ConfigBin::TagInt32, .Field = &TSpeichernFunc::TimeOffsetStorage, .NoTemplate = true},
};

// The template numbers its attributes the other way round (see WriteTemplate).
const TParamSpec<TSpeicherDeltaFunc> SpeicherDeltaParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSpeicherDeltaFunc::Mode0NichtSpeichern, .TplNr = 3, .TplFlag = true,
     .Label = 5805, .Text = [](const TSpeicherDeltaFunc& f) { return yesNo(f.Mode0NichtSpeichern); },
     .Control = "ChkBoxSpDelta0NichtSpeichern"},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSpeicherDeltaFunc::DeltaWert, .TplNr = 2, .Label = 5806,
     .Text = [](const TSpeicherDeltaFunc& f) { return dec5Ansi(f.DeltaWert); }},
};

// Only the terminal number has a named control; the preset is shown and taken back by the box
// code, which uses NoPreset for an empty edit.
const TParamSpec<TVirtKlemmeFunc> VirtKlemmeParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TVirtKlemmeFunc::KlemmeNr, .Label = 5793,
     .Text = [](const TVirtKlemmeFunc& f) { return VirtKlemmeItemText(f.KlemmeNr); }, .Control = "CmbBoxVirtKlemmeNr"},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TVirtKlemmeFunc::PresetWert, .Label = 5789,
     .Text = [](const TVirtKlemmeFunc& f) { return dec5Ansi(f.PresetWert); }},
};
// clang-format on

} // namespace

// ---- y = a x + b ----

TSkalierAXBFunc::TSkalierAXBFunc()
{
    TypNr = TypScaleAXB;
    TypText = ToAnsi(LangText(5801));
    // With no boxes in use this is nullptr, and the block keeps working on its fields alone.
    GrpBox = CoreGroupBox("GrpBoxSkalierAXB");
    HelpCtx = 321;
    TaskID = 3;
}

TParamTable<TSkalierAXBFunc> TSkalierAXBFunc::Params()
{
    return SkalierAXBParams;
}

QByteArray TSkalierAXBFunc::TypLine() const
{
    // FaktorA 2 and OffsetB 0.5 give "Y = 2.00000 * X + 0.50000"; a negative offset keeps its
    // minus after the plus sign.
    return "Y = " + dec5Ansi(FaktorA) + " * X + " + dec5Ansi(OffsetB);
}

// ---- two-point scaling ----

TSkalier2PktFunc::TSkalier2PktFunc()
{
    TypNr = TypScale2Point;
    TypText = ToAnsi(LangText(5802));
    GrpBox = CoreGroupBox("GrpBoxSkalier2Pkt");
    HelpCtx = 322;
    TaskID = 3;
}

TParamTable<TSkalier2PktFunc> TSkalier2PktFunc::Params()
{
    return Skalier2PktParams;
}

// ---- store ----

TSpeichernFunc::TSpeichernFunc()
{
    TypNr = TypStore;
    TypText = ToAnsi(LangText(5796));
    GrpBox = CoreGroupBox("GrpBoxSpeichern");
    HelpCtx = 336;
    TaskID = 3;
}

TParamTable<TSpeichernFunc> TSpeichernFunc::Params()
{
    return SpeichernParams;
}

// With a 60-second interval this prints 600; below a storage-delta block the context arrives with
// 0.
void TSpeichernFunc::PrintMore(QByteArray& s, const TPrintContext& pc)
{
    // The interval handed down from the measuring cycle, in tenths of a second.
    ParamPrintLine(s, 2, "INTERVAL", 1, "", ParamVariant::fromInt32(pc.XMLStoreInterval * 10), "");
}

// ---- storage delta ----

TSpeicherDeltaFunc::TSpeicherDeltaFunc()
{
    TypNr = TypStoreDelta;
    TypText = ToAnsi(LangText(5160));
    GrpBox = CoreGroupBox("GrpBoxSpDelta");
    HelpCtx = 327;
    TaskID = 3;
}

TParamTable<TSpeicherDeltaFunc> TSpeicherDeltaFunc::Params()
{
    return SpeicherDeltaParams;
}

// A storing block below stores on change, not by interval.
void TSpeicherDeltaFunc::PassPrintContext(TPrintContext& pc) const
{
    // A storing block below therefore prints INTERVAL 0.
    pc.XMLStoreInterval = 0;
}

// The value comes first, the reverse of the file's parameter numbers.
void TSpeicherDeltaFunc::WriteTemplate()
{
    // Opening, then the parameters, then storing the template is the order the block base expects;
    // the numbers here match the TplNr values in the table.
    tableblock::OpenTemplate();
    WriteTemplateParam(2, ParamVariant::fromSingle(DeltaWert));
    WriteTemplateParam(3, ParamVariant::fromBool(Mode0NichtSpeichern == 1));
    tableblock::StoreTemplate();
}

// ---- virtual terminal ----

TVirtKlemmeFunc::TVirtKlemmeFunc()
{
    TypNr = TypVirtualTerminal;
    TypText = ToAnsi(LangText(5791));
    GrpBox = CoreGroupBox("GrpBoxVirtKlemme");
    HelpCtx = 341;
    TaskID = 3;
}

TParamTable<TVirtKlemmeFunc> TVirtKlemmeFunc::Params()
{
    return VirtKlemmeParams;
}

void TVirtKlemmeFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    // right(2) keeps the digits: "V05" gives "05", terminal 0 ("---") gives "--", and a number
    // past the list gives an empty prefix.
    OutputInfo[1] = VirtKlemmeItemText(KlemmeNr).right(2) + ToAnsi(LangText(5793));
}
