/*
 * Describes the 2D anemometer block through a parameter table: each row ties a stored parameter
 * number and tag to a field, a print label and position, a list source and a page control. The
 * constructor sets the block type. SetInterfaceInfo names the two virtual sensor inputs and four
 * virtual terminal outputs. SetCaption builds the tree node caption, tags the virtual sensors and
 * hands over the list of virtual terminals the block writes. The list helpers below give the lines
 * that the table and the page show.
 */
#include "blocks/measurement/SsAnemo2DThiesFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsAnemo2DThiesFunc;
using namespace ConfigBin;

// Printed as a freshly shown page has them: the temperature labels of the
// page change only on a user's choice.
// clang-format off
const TParamSpec<F> Anemo2DParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Klemme,
     .Label = 5739,             .Text = TerminalText<F>,       .PrintAt = 1,  .Control = "CmbBoxSsAnemo2DKlemme"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::SlaveAdr,
     .Label = 5780,                                            .PrintAt = 2,  .Control = "SpinEditSsAnemo2DSlaveAdr", .Min = 0, .Max = 99},
    {.Nr = 4,  .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSpeed,
     .Label = 5941, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 9,  .Control = "CmbBoxSsAnemo2DVirtKlemmeNrSpeed"},
    {.Nr = 5,  .Tag = TagUInt16, .Field = &F::VirtKlemmeNrDirection,
     .Label = 5942, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 10, .Control = "CmbBoxSsAnemo2DVirtKlemmeNrDirection"},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSpeedMax,
     .Label = 5946, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 11, .Control = "CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax"},
    {.Nr = 7,  .Tag = TagUInt16, .Field = &F::AverModeSpeed,
     .Label = 5941, .Level = 3, .Lines = Anemo2DAverageLines,  .PrintAt = 6,  .Control = "CmbBoxSsAnemo2DAverageModeSpeed"},
    {.Nr = 8,  .Tag = TagUInt16, .Field = &F::AverModeDirection,
     .Label = 5942, .Level = 3, .Lines = Anemo2DAverageLines,  .PrintAt = 7,  .Control = "CmbBoxSsAnemo2DAverageModeDirection"},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::VirtKlemmeNrTemp,
     .Label = 928,  .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 12, .Control = "CmbBoxSsAnemo2DVirtKlemmeNrTemp"},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::SectorDirection,
     .Label = 5949,             .Lines = Anemo2DSectorLines,   .PrintAt = 3,  .Control = "CmbBoxSsAnemo2DSectorDirection"},
    {.Nr = 11, .Tag = TagUInt16, .Field = &F::VirtSsNrRelLuftfeuchte,
     .Label = 5971, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 14},
    {.Nr = 12, .Tag = TagUInt16, .Field = &F::VirtSsNrAbsTemp,
     .Label = 928,  .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 15},
    {.Label = 5943, .PrintAt = 5},
    {.Label = 5794, .PrintAt = 8},
    {.Label = 5792, .PrintAt = 13},
};
// clang-format on

} // namespace

// Index 0 is "---", 1 eight and 2 sixteen sectors, matching the values SectorDirection stores.
QList<QByteArray> Anemo2DSectorLines()
{
    return {"---", " 8", "16"};
}

// The stored averaging mode is the index into these two language texts, 5944 for 0 and 5945 for 1.
QList<QByteArray> Anemo2DAverageLines()
{
    return {LangBytes(5944), LangBytes(5945)};
}

QByteArray Anemo2DTempLabel(int virtSsNrRelLuftfeuchte, int virtSsNrAbsTemp)
{
    // A sensor number counts as given only above 0: (3, 4) gives "(real)", while (3, 0) or (0, 4)
    // gives "(virtual)".
    const bool real = virtSsNrRelLuftfeuchte > 0 && virtSsNrAbsTemp > 0;
    return LangBytes(928) + (real ? " (real)" : " (virtual)");
}

TSsAnemo2DThiesFunc::TSsAnemo2DThiesFunc()
{
    SetBlockType(
        *this,
        {.TypNr = TypAnemo2DThies, .TypText = LangBytes(5947), .Frame = &FrameSsAnemo2DClass, .ImageNr = 11});
}

// Rows are printed by PrintAt, not by parameter number; the three rows holding only a label fill
// print positions 5, 8 and 13 between the stored values.
TParamTable<TSsAnemo2DThiesFunc> TSsAnemo2DThiesFunc::Params()
{
    return Anemo2DParams;
}

void TSsAnemo2DThiesFunc::SetInterfaceInfo()
{
    // The base fills the common entries first; inputs 2 and 3 and outputs 1 to 4 are then
    // overwritten with the virtual numbers and their labels.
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
    // The virtual sensor tags go onto the caption just set; the virtual terminal list is given the
    // finished caption through CurrentCaption.
    TreeNodeAddTerminalTag(VirtSsNrRelLuftfeuchte, "", false);
    TreeNodeAddTerminalTag(VirtSsNrAbsTemp, "", false);
    TreeNodeSetVirtTerminalList(
        CurrentCaption(), {VirtKlemmeNrSpeed, VirtKlemmeNrDirection, VirtKlemmeNrSpeedMax, VirtKlemmeNrTemp});
}
