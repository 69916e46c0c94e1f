// The rows of the printed terminal plan: which block lands on which
// terminal row of which logger family, and the card slot survey of the IP
// loggers for the plan's header.
#include "app/FrmLP.h"

#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/DocumentServices.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

namespace {

// Builds one printed row per GetPrintTreeData call: the record is cleared, the tree is held in
// show-only mode and a TPlanRow walks it, remembering the last channel's number and name. Each
// terminal block goes to its device family's matcher (korvo for DeviceType28Flag, zelvane for
// DeviceType27Flag, brixomat otherwise), which calls AddKlemme when the block lands on this row.
// Row 0 takes the station header and, on the type-28 family, the card slot survey. On that family
// rows 25 to 36 also list alarm outputs, and rows from 45 on are fixed rows.
// KX1kAnalogMessModeMerk carries the analog mode across calls and is reset on each even row.
constexpr const char* OutputTerminals[12] = {"G 1-2", "G 3-4", "H 1-2", "H 3-4", "J 1-2", "J 3-4",
                                             "K 1-2", "K 3-4", "L 1-2", "L 3-4", "M 1-2", "M 3-4"};
// Labels of the six output terminals of an output card whose subtype is not 1, printed on rows 37
// to 42. OutputTerminals holds the twelve subtype 1 terminals, which the alarm outputs also use on
// rows 25 to 36.
constexpr const char* SecondOutputTerminals[6] = {"S", "T", "U", "V", "W", "X"};

QByteArray text(int id)
{
    return ToAnsi(LangText(id));
}

QByteArray letter(int index)
{
    return QByteArray(1, KlemmeNrToLetter(index));
}

// Measuring modes 1..13 of an analog I/O card.
QByteArray cardModeText(int mode)
{
    static const char* const modes[13] = {
        "U 0-50mV",       "U 0-1.25V",      "U 0-5V",         "U 0-10V", "I  4-20mA int.",
        "I  4-20mA ext.", "I  0-20mA int.", "I  0-20mA ext.", "Pt100",   "Pot. 5k",
        "Pt100 RAW",      "Temp. int.",     "U 9-28V int."};
    // Modes outside 1..13 give an empty text; for example mode 9 reads modes[8], "Pt100".
    return mode >= 1 && mode <= 13 ? QByteArray(modes[mode - 1]) : QByteArray();
}

int cardModeImage(int mode)
{
    // Modes share pictures in pairs (1-2, 3-4, 5/7, 6/8). A mode without a picture returns -1,
    // which AddKlemme replaces with the block's own picture.
    switch (mode) {
    case 1:
    case 2:
        return 32;
    case 3:
    case 4:
        return 33;
    case 5:
    case 7:
        return 34;
    case 6:
    case 8:
        return 35;
    case 9:
        return 22;
    case 10:
        return 27;
    default:
        return -1;
    }
}

// An entry takes the first card kind seen; a different kind marks the slot
// as a conflict (negative).
void writeSlot(TSlotInfoArray& slotInfo, int n, int32_t v)
{
    // Indexes outside the array are dropped without effect.
    if (n < 0 || n >= int(slotInfo.size()))
        return;
    int32_t& e = slotInfo[size_t(n)];
    // Zero marks an empty slot, and the same kind arriving again changes nothing. A slot that is
    // already negative stays negative: with 2 stored, a later 8 makes it -2, and a later 1 leaves
    // it at -2.
    if (e == 0)
        e = v;
    else if (e > 0 && e != v)
        e = -e;
}

struct TFixedRow
{
    int Row;
    QByteArray Name;
    const char* Label;
    int Picture;
};

// Each family has its own fixed rows from 45 on; a row with no entry here gets nothing from
// FixedRow.
QVector<TFixedRow> fixedRows()
{
    if (DeviceType27Flag)
        return {{45, text(5741), "L", 37}, {46, text(5950) + " M 3-4 & M 1-2", "M", 38}};
    if (DeviceType28Flag)
        return {{45, text(5741), "N", 44}, {46, text(5950) + " N 1-2 & N 3-4", "N", 43}};
    return {{45, text(5741), "S", 17},
            {46, "U out", "T", 18},
            {47, "SDI-12 sensor  &  4-20mA out", "U", 19},
            {48, text(5950) + " V 1-2 & V 3-4", "V", 20},
            {49, "RS 485", "W", 21}};
}

// One call's state: the row, the channel being walked and the lines added.
class TPlanRow
{
public:
    TPlanRow(int row, TPrintTreeDataRec& rec, TSlotInfoArray& slotInfo, int32_t& analogMode)
        : row_(row), rec_(rec), slotInfo_(slotInfo), analogMode_(analogMode)
    {
    }

    void Walk(TTreeNodes& tree);
    void AlarmOutputRows();
    void FixedRow();

private:
    void AddKlemme(TFuncObj* block, const QByteArray& label, int picture, bool keepType = false);
    void brixomat(TFuncObj& block);
    void zelvane(TFuncObj& block);
    void korvo(TFuncObj& block);
    void korvoSlots(TFuncObj& block);

    int row_;
    TPrintTreeDataRec& rec_;
    TSlotInfoArray& slotInfo_;
    int32_t& analogMode_;
    // Number and name of the last channel node passed in the walk, so each block is charged to the
    // channel above it.
    QByteArray nr_;
    QByteArray name_;
    // Number of channel lines written into NrName; 3 or more means the row is full.
    int counter_ = 0;
    // Set only by brixomat, to end the walk once the row is full.
    bool stop_ = false;
};

void TPlanRow::AddKlemme(TFuncObj* block, const QByteArray& label, int picture, bool keepType)
{
    // The first block on the row sets the label, the picture and, unless keepType is set, the
    // type. A picture of -1 falls back to the block's own picture, or stays -1 when there is no
    // block.
    if (rec_.NrName.isEmpty()) {
        counter_ = 1;
        rec_.NrName = name_.isEmpty() ? nr_ : nr_ + "  /  " + name_;
        rec_.KlemmenChar = label;
        if (!keepType && rec_.Typ.isEmpty() && block)
            rec_.Typ = block->TypText;
        rec_.ImageNr = picture == -1 && block ? BlockImageNr(*block) : picture;
        return;
    }
    // Matches 2 and 3 each add a line, the fourth adds the ellipsis, and any further match only
    // counts. With five matches NrName holds three lines plus "   . /.".
    if (counter_ < 3)
        rec_.NrName += "\r\n" + nr_ + "  /  " + name_;
    else if (counter_ == 3)
        rec_.NrName += "   . /.";
    ++counter_;
}

void TPlanRow::Walk(TTreeNodes& tree)
{
    for (TTreeNode* n = tree.GetFirstNode(); n && !stop_; n = n->GetNext()) {
        TFuncObj* block = n->Data();
        if (!block)
            continue;
        // Channel nodes are never printed themselves; they only set the number and name used for
        // the blocks after them.
        if (block->TypNr == TypChannel) {
            if (auto* k = dynamic_cast<TKanalFunc*>(block)) {
                nr_ = k->Nr;
                name_ = k->Name;
            }
            continue;
        }
        const int t = block->TypNr;
        // Only terminal block types 48 to 127 and 131 can land on a row.
        if (!((t >= 48 && t <= 127) || t == 131))
            continue;
        // Row 0 is the header, which only the type-28 family walks, to survey its card slots.
        if (row_ == 0) {
            if (DeviceType28Flag)
                korvoSlots(*block);
        } else if (DeviceType28Flag) {
            korvo(*block);
        } else if (DeviceType27Flag) {
            zelvane(*block);
        } else {
            brixomat(*block);
        }
    }
}

void TPlanRow::brixomat(TFuncObj& block)
{
    const TTerminalBlockFields f = TerminalBlockFields(block);
    // Terminal number n lands on row n + 1.
    if (row_ != f.Klemme + 1)
        return;
    if (!rec_.NrName.isEmpty()) {
        // Three channel lines and the ellipsis fill the row.
        if (counter_ >= 4) {
            stop_ = true;
            return;
        }
        AddKlemme(&block, {}, -1);
        return;
    }
    // Row 17 gets the fixed label S and picture 17; every other row takes its label from the
    // terminal.
    if (row_ == 17) {
        AddKlemme(&block, "S", 17);
        return;
    }
    // Here the first line always carries the "  /  " separator, even when the channel name is
    // empty, and it overwrites any type already set.
    counter_ = 1;
    rec_.NrName = nr_ + "  /  " + name_;
    // Type 83 spans a range of terminals given by its status channel count, so its label is a
    // range.
    rec_.KlemmenChar =
        block.TypNr == 83 ? SsStatusKlemmenBereichStr(f.Klemme, f.SttsKanalzahl) : letter(f.Klemme);
    rec_.Typ = block.TypText;
    rec_.ImageNr = BlockImageNr(block);
}

void TPlanRow::zelvane(TFuncObj& block)
{
    const TTerminalBlockFields f = TerminalBlockFields(block);
    // Rows 1 to 4 take the A and B pairs, row Klemme + 5 the analog card terminals, rows 10 and 11
    // the paired C-D and E-F cards, and row 15 the supply voltage.
    switch (block.TypNr) {
    case TypSupplyVoltage:
        if (row_ == 15)
            AddKlemme(&block, "L", 37);
        break;
    case TypPulseInput:
    case 83: {
        // A pulse input gets picture 23 or 24, type 83 gets 25 or 26.
        const bool pulse = block.TypNr == TypPulseInput;
        if (row_ == 3 && f.Klemme == 0)
            AddKlemme(&block, "B 1-2", pulse ? 23 : 25);
        else if (row_ == 4 && f.Klemme == 1)
            AddKlemme(&block, "B 3-4", pulse ? 24 : 26);
        break;
    }
    case 97:
    case 112:
        if (row_ == 1)
            AddKlemme(&block, "A 1-2", -1);
        break;
    case 99:
        // Mode 1 puts the block on the first pair and mode 0 on the second; any other mode lands
        // nowhere.
        if (row_ == 1 && f.ModeZAVSDI == 1)
            AddKlemme(&block, "A 1-2", -1);
        else if (row_ == 2 && f.ModeZAVSDI == 0)
            AddKlemme(&block, "A 3-4", -1);
        break;
    case TypIOCard:
        if (f.ModulTyp == 1 || f.ModulTyp == 3) {
            if (row_ == f.Klemme + 5) {
                // Terminal 0 of an analog card prints on row 5 with letter index 2. The type shown
                // is the measuring mode's text, which is empty for modes outside 1..13.
                AddKlemme(&block, letter(f.Klemme + 2), cardModeImage(f.MessMode));
                rec_.Typ = cardModeText(f.MessMode);
            }
        } else if (f.ModulTyp == 2 || f.ModulTyp == 8) {
            // Picture 28 for card kind 2, 36 for kind 8.
            const int picture = f.ModulTyp == 2 ? 28 : 36;
            if (row_ == 10 && (f.Klemme == 0 || f.Klemme == 1))
                AddKlemme(&block, "C-D", picture);
            else if (row_ == 11 && (f.Klemme == 2 || f.Klemme == 3))
                AddKlemme(&block, "E-F", picture);
        }
        break;
    default:
        break;
    }
}

void TPlanRow::korvo(TFuncObj& block)
{
    const TTerminalBlockFields f = TerminalBlockFields(block);
    static const char* const pulseStatus[4] = {"D 1-2", "D 3-4", "E 1-2", "E 3-4"};
    switch (block.TypNr) {
    case TypSupplyVoltage:
        // ModeKX1000 0 prints on row 7 as N; modes 1 and 2 print on rows 8 and 9 with "-" as the
        // label.
        if (f.ModeKX1000 == 0 && row_ == 7)
            AddKlemme(&block, "N", 44);
        else if ((f.ModeKX1000 == 1 && row_ == 8) || (f.ModeKX1000 == 2 && row_ == 9))
            AddKlemme(&block, "-", -1);
        break;
    case 57:
        if (row_ == 9)
            AddKlemme(&block, "-", -1);
        break;
    case TypPulseInput:
    case 83:
        // Terminals 0 to 3 go to rows 3 to 6, and the picture adds the terminal's parity: type 83
        // on terminal 3 is row 6, "E 3-4", picture 26.
        if (f.Klemme >= 0 && f.Klemme <= 3 && row_ == f.Klemme + 3)
            AddKlemme(&block, pulseStatus[f.Klemme], (block.TypNr == TypPulseInput ? 23 : 25) + f.Klemme % 2);
        break;
    case 97:
    case 98:
    case 102:
    case 112:
    case 117:
        if (row_ == 1)
            AddKlemme(&block, "C 1-2", -1);
        break;
    case 99:
        if (row_ == 1 && f.ModeZAVSDI == 1)
            AddKlemme(&block, "C 1-2", -1);
        else if (row_ == 2 && f.ModeZAVSDI == 0)
            AddKlemme(&block, "C 3-4", -1);
        break;
    case TypIPSensorExternal:
        if (row_ == 43)
            AddKlemme(&block, "F", 42);
        break;
    case TypIOCard:
        if (f.ModulTyp == 1 || f.ModulTyp == 3) {
            // Card position k owns rows 10 + 2k and 11 + 2k, so terminal 2 prints on rows 14 and
            // 15.
            if (row_ < 10 || row_ > 21 || (row_ - 10) / 2 != f.Klemme)
                break;
            // One card position: its first measuring mode on the even row,
            // any other on the odd row.
            if (analogMode_ < 0)
                analogMode_ = f.MessMode;
            // The first block of the position walked after the even-row reset sets the remembered
            // mode. The odd row sees that mode only when it is requested right after its even row.
            const bool even = row_ % 2 == 0;
            if (even == (f.MessMode == analogMode_)) {
                // keepType leaves the type to the mode text, which is set once, so the first
                // matching block's mode names the row.
                AddKlemme(&block, letter(f.Klemme + 6), cardModeImage(f.MessMode), true);
                if (rec_.Typ.isEmpty())
                    rec_.Typ = cardModeText(f.MessMode);
            }
        } else if (f.ModulTyp == 2 || f.ModulTyp == 8) {
            const int picture = f.ModulTyp == 2 ? 28 : 36;
            static const char* const pairs[3] = {"G-H", "J-K", "L-M"};
            // Two terminals make a pair: terminal 3 gives pair 1, row 23, "J-K". The Klemme >= 0
            // test is needed because -1 / 2 is 0.
            const int pair = f.Klemme / 2;
            if (f.Klemme >= 0 && pair < 3 && row_ == 22 + pair)
                AddKlemme(&block, pairs[pair], picture);
        } else if (f.ModulTyp == 4) {
            if (f.ModulSubTyp == 1) {
                // Subtype 1 terminals 0 to 11 go to rows 25 to 36, with picture 40 for even
                // terminals and 41 for odd ones; other subtypes use rows 37 to 42.
                if (f.Klemme >= 0 && f.Klemme < 12 && row_ == f.Klemme + 25)
                    AddKlemme(&block, OutputTerminals[f.Klemme], f.Klemme % 2 == 0 ? 40 : 41);
            } else if (f.Klemme >= 0 && f.Klemme < 6 && row_ == f.Klemme + 37) {
                AddKlemme(&block, SecondOutputTerminals[f.Klemme], 39);
            }
        }
        break;
    default:
        break;
    }
}

void TPlanRow::korvoSlots(TFuncObj& block)
{
    if (block.TypNr != TypIOCard)
        return;
    const TTerminalBlockFields f = TerminalBlockFields(block);
    // Card slots start at index 3, one per terminal pair, so terminal 4 gives slot 5.
    const int pairSlot = f.Klemme / 2 + 3;
    switch (f.ModulTyp) {
    case 1:
    case 3:
        // Analog kinds 1 and 3 are both stored as 1, so mixing them on one slot is no conflict.
        writeSlot(slotInfo_, pairSlot, 1);
        break;
    case 2:
    case 8:
        writeSlot(slotInfo_, pairSlot, f.ModulTyp);
        break;
    case 4:
        // Subtype 1 output cards take four terminals per slot (terminal 7 gives slot 4); other
        // subtypes take one pair.
        writeSlot(slotInfo_, f.ModulSubTyp == 1 ? f.Klemme / 4 + 3 : pairSlot, 4);
        break;
    default:
        break;
    }
}

void TPlanRow::AlarmOutputRows()
{
    // Rows 25 to 36 map to output terminals 0 to 11 and to alarm KomArt 2 to 13; only entries with
    // KomWeg 0 count.
    const int line = row_ - 25;
    for (const AlarmAdressRec& a : AlarmAdressArray) {
        if (a.KomWeg != 0 || a.KomArt != row_ - 23)
            continue;
        // When the row has no type yet, the first alarm supplies text 5006 as the type and its
        // name as the line. Once a type is set, each alarm adds a further line reading text 5006,
        // then its name.
        if (rec_.Typ.isEmpty()) {
            rec_.Typ = text(5006);
            nr_ = a.Name;
            name_.clear();
        } else {
            nr_ = text(5006);
            name_ = a.Name;
        }
        AddKlemme(nullptr, OutputTerminals[line], line % 2 == 0 ? 40 : 41);
    }
}

void TPlanRow::FixedRow()
{
    // The family name stands as the number part of every fixed row's line.
    nr_ = DeviceFamilyName(false);
    for (const TFixedRow& f : fixedRows())
        if (f.Row == row_) {
            name_ = f.Name;
            AddKlemme(nullptr, f.Label, f.Picture, true);
        }
    // Fixed rows print no type.
    rec_.Typ.clear();
}

} // namespace

void TFrmLP::GetPrintTreeData(int KlemmenPtr, TPrintTreeDataRec& TreeDataRec, TSlotInfoArray& SlotInfoData)
{
    // Only these two fields are cleared; KlemmenChar and ImageNr keep what the caller passed
    // unless a match overwrites them.
    TreeDataRec.NrName.clear();
    TreeDataRec.Typ.clear();
    // Even rows reset the analog mode that korvo shares with the odd row that follows.
    if (KlemmenPtr % 2 == 0)
        KX1kAnalogMessModeMerk = -1;
    TTreeNode* first = FuncTreeNodes.GetFirstNode();
    if (!first)
        return;
    // Show-only mode commits and frees the open page, and it keeps the selection calls below from
    // building pages.
    SetTreeOnlyShow(true);
    TPlanRow row(KlemmenPtr, TreeDataRec, SlotInfoData, KX1kAnalogMessModeMerk);
    if (KlemmenPtr == 0) {
        // Under show-only mode these calls move only the tree's selection, ending on the first
        // node.
        FuncTreeNodes.SetSelected(first);
        if (TTreeNode* second = first->GetNext())
            FuncTreeNodes.SetSelected(second);
        FuncTreeNodes.SetSelected(first);
        // The header line is the station's number and name when the first node holds a system
        // block.
        if (auto* station = dynamic_cast<TSystemFunc*>(first->Data()))
            TreeDataRec.NrName = station->Nr + "  /  " + station->Name;
        if (DeviceType28Flag) {
            // Slot 1 records the COM3 (A-B) interface as 101, and slot 2 gets 103 unless
            // Subtype02801Flag is set.
            if (SplitTextLines(IPInterfaceNames).contains("COM3 (A-B)"))
                writeSlot(SlotInfoData, 1, 101);
            if (!Subtype02801Flag)
                writeSlot(SlotInfoData, 2, 103);
        }
    }
    // Row 0 is walked only on the type-28 family.
    if (KlemmenPtr > 0 || DeviceType28Flag)
        row.Walk(FuncTreeNodes);
    // Alarm outputs run after the walk, so a card block on the same row sets the type first.
    if (DeviceType28Flag && KlemmenPtr >= 25 && KlemmenPtr <= 36)
        row.AlarmOutputRows();
    if (KlemmenPtr >= 45)
        row.FixedRow();
    // Leaving show-only mode restores drawing but reopens no page.
    SetTreeOnlyShow(false);
}
