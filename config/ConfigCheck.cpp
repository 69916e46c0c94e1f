/*
 * Checks a station configuration tree and records each finding as a fixed-width line in
 * PCheckErrorLst, linking it to the block that caused it. CheckConfiguration builds a
 * TConfigCheckRun, whose Run resets all shared state and walks the nodes in tree order. Each node
 * goes to the channel, module or station-level checks, so a rule that depends on another block
 * only sees blocks earlier in the walk. Per-channel facts collect in channels_ and virtual sensor
 * and terminal uses collect in virt_; after the walk the last channel is closed and virtual
 * numbers are cross-checked. Communication checks go through ConfigCheckHooks and are skipped
 * while it is null.
 */
#include "config/ConfigCheck.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigCheckWalk.h"
#include "config/FuncTypes.h"
#include "config/SensorTypes.h"
#include "config/StationServices.h"

TPChkKlData PChkKlData;
// Set to the running channel count each time a channel opens, so after a run it holds the number
// of channel slots used, capped at CheckMaxChannels.
int MaxChannelsCounter = 0;
QByteArray MaintenanceSecureIPHTTPSActivated;
QByteArray AServerIsMQTT;
// Recounted at each store block as the number of used channels that have shown a store so far.
int MaxStoresCounter = 0;
// Highest virtual number used as either sensor or terminal; only crossCheck sets it, after the
// whole walk.
int MaxVirtSsKlemmeUsed = 0;
// Last display block whose parameter 3 or parameter 2 equals 1, or null when there is none.
TTreeNode* CheckDisplayRefNode = nullptr;
// Last IP interface block whose type index (parameter 2) is 3, or null when there is none.
TTreeNode* CheckGsmModuleRefNode = nullptr;
// While null, every check that asks the hooks (communication checks, interface descriptions, the
// IP communication reset) is silently skipped.
TConfigCheckHooks* ConfigCheckHooks = nullptr;

namespace {

// Used both to join the address names for TextLineIndex and to separate messages in the result
// text.
constexpr const char* LineBreak = "\r\n";

// Linear scan over every node in GetNext order, so each call costs one full tree walk; nodes
// without data are ignored.
bool treeHasTyp(TTreeNodes& tree, int typNr)
{
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == typNr)
            return true;
    return false;
}

// A node counts as a channel module when its direct parent carries a channel block; deeper
// descendants do not count.
bool isChannelModule(const TTreeNode* n)
{
    const TTreeNode* parent = n->Parent();
    return parent && parent->Data() && parent->Data()->TypNr == TypChannel;
}

// "Table is empty": no row set, every entry the blank mark.
bool tableEmpty(const TBlockParams& p, int paramNr)
{
    const ParamVariant* v = p.Get(paramNr);
    // A missing parameter, a non-array value or an upper bound of 0 all count as empty.
    if (!v || !v->isArray() || v->highBound() == 0)
        return true;
    try {
        // Only the entry at index 1 decides; a value at or below -999998.5 counts as the blank
        // mark, and a value that cannot be converted also counts as empty.
        return v->at(1).toDouble() <= -999998.5;
    } catch (const ParamConversionError&) {
        return true;
    }
}

// Groups store their members as one byte each, so an address behind the
// 255th cannot be a member: one finding per group that has such a member.
QList<QByteArray> alarmMembersBeyondByte()
{
    // The address names are joined into one CRLF-separated text so that TextLineIndex gives each
    // member's position in the address list.
    QByteArray names;
    for (const AlarmAdressRec& a : AlarmAdressArray)
        names += a.Name + LineBreak;
    QList<QByteArray> found;
    for (const AlarmGroupRec& g : AlarmGroupArray) {
        for (const QByteArray& member : SplitTextLines(g.Adressen)) {
            // A position below 255 fits the one-byte member storage; for example a member at
            // position 300 produces a finding.
            if (TextLineIndex(names, member) < 255)
                continue;
            // The device family decides between "action" and "address" wording; LanguageOffset 0
            // selects German, any other value English.
            const bool korvo = DeviceType28Flag;
            if (LanguageOffset == 0)
                found += QByteArray(korvo ? "Aktionsgruppe '" : "Adressgruppe '") + g.Name + "': '" + member +
                         (korvo ? "' steht hinter der 255. Aktion" : "' steht hinter der 255. Adresse") +
                         " und kann nicht Mitglied sein";
            else
                found += QByteArray(korvo ? "Action group '" : "Address group '") + g.Name + "': '" + member +
                         (korvo ? "' lies behind the 255th action" : "' lies behind the 255th address") +
                         " and cannot be a member";
            // Stops after the first oversized member, so each group yields at most one finding.
            break;
        }
    }
    return found;
}

} // namespace

// Looks up the language text for the id and converts it to ANSI bytes, the encoding every finding
// line uses.
QByteArray CheckText(int id)
{
    return ToAnsi(LangText(id));
}

// Pads to at least two digits without truncating: 7 gives "07" and 123 stays "123".
QByteArray TwoDigits(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// Maps an I/O card kind to its display label; any kind not listed falls to the default.
QByteArray IOCardTypeName(int kind)
{
    switch (kind) {
    case 0:
        return " -----";
    case 1:
        return "ANALOG";
    case 2:
        return "SERIAL RS232";
    case 3:
        return "ANALOG (galv.)";
    case 4:
        return "OUT I/STATUS";
    case 8:
        return "BARO / RS485";
    case 103:
        return "COM/LAN/IMPULS/STATUS";
    default:
        return "-?\?\?-";
    }
}

// Severity and component index are each right-justified to 10 characters, then the trimmed
// component name and a '$' before the text. For example severity 3, index -1, "EditSysName" and
// "x" give "         3        -1EditSysName$x".
QByteArray CheckErrorLine(int severity, int compIndex, const QByteArray& compName, const QByteArray& text)
{
    return QByteArray::number(severity).rightJustified(10, ' ') +
           QByteArray::number(compIndex).rightJustified(10, ' ') + compName.trimmed() + "$" + text;
}

// Reads back the first 10 characters written by CheckErrorLine; returns -1 when they do not parse
// as an integer.
int CheckErrorLineSeverity(const QByteArray& line)
{
    bool ok = false;
    const int n = line.left(10).trimmed().toInt(&ok);
    return ok ? n : -1;
}

QByteArray CheckErrorLineText(const QByteArray& line)
{
    // Skips the two 10-character number fields, then takes everything after the first '$'; without
    // a '$' the result is empty.
    const QByteArray rest = line.mid(20);
    const qsizetype dollar = rest.indexOf('$');
    return dollar >= 0 ? rest.mid(dollar + 1) : QByteArray();
}

namespace {

// Appends the line and returns its index. The owning block keeps the index of its line with the
// smallest severity number: old severity 3 and new 1 switches, equal severities keep the earlier
// line, and an index outside the list is always replaced.
int addLine(int severity, int compIndex, const QByteArray& comp, const QByteArray& text, TTreeNode* node)
{
    const int idx = PCheckErrorLst.Add(CheckErrorLine(severity, compIndex, comp, text));
    TFuncObj* block = node ? node->Data() : nullptr;
    if (block) {
        const int old = block->CheckErrorListIdx;
        // Also covers an index left over from an earlier list, which setup resets to -1 before
        // each run.
        if (old < 0 || old >= PCheckErrorLst.Count() ||
            severity < CheckErrorLineSeverity(PCheckErrorLst.Strings(old)))
            block->CheckErrorListIdx = idx;
    }
    return idx;
}

} // namespace

// Entry point for callers outside a run; the component index is always stored as -1.
int CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText, TTreeNode* ErrNode)
{
    return addLine(pctTyp, -1, CompName, ErrText, ErrNode);
}

// ---------------------------------------------------------------------------

TConfigCheckRun::TConfigCheckRun(TTreeNodes& tree, QByteArray& resultText, TConfigCheckView* view)
    : tree_(tree), result_(resultText), view_(view)
{
}

// Without an explicit node the finding goes to the node being walked; after the walk node_ is
// null, so later callers must pass a node to link the block.
void TConfigCheckRun::Line(int severity, const QByteArray& comp, const QByteArray& text, TTreeNode* node)
{
    addLine(severity, -1, comp, text, node ? node : node_);
}

// Besides the list entry, appends CRLF and the text to the caller's result text.
void TConfigCheckRun::Conflict(int severity, const QByteArray& comp, const QByteArray& text)
{
    Line(severity, comp, text);
    result_ += LineBreak + text;
}

// The view's caption wins when it is non-empty; otherwise the fixed fallbacks give the same
// labels, so the check also works with no view at all.
QByteArray TConfigCheckRun::caption(const char* control) const
{
    if (view_) {
        const QByteArray c = view_->ControlCaption(control);
        if (!c.isEmpty())
            return c;
    }
    // The station page's captions, as the window would show them.
    const QByteArray name(control);
    if (name == "LblSysName")
        return CheckText(500);
    if (name == "TabSheetSystemZAVML")
        return "Exchange - IDs";
    if (name == "LblSysZMLxchID")
        return "Exchange ID - " + CheckText(6802);
    if (name == "LblSysZMLxchIDTree")
        return "Exchange ID\r\n- " + CheckText(5721);
    return {};
}

// Must run before any finding: it empties the result, the list, the counters, the channel and
// virtual tables and the global reference nodes, and sets every block's CheckErrorListIdx to -1.
void TConfigCheckRun::setup()
{
    result_.clear();
    if (ConfigCheckHooks)
        ConfigCheckHooks->ResetIPCommunicationCheck();
    channelCount_ = 0;
    position_ = -1;
    MaxChannelsCounter = 0;
    MaxStoresCounter = 0;
    ClearTerminalTables();
    virt_.fill(TPChkVSsKlEntry{});
    MaxVirtSsKlemmeUsed = 0;
    channels_.fill(TCheckChannel{});
    CheckDisplayRefNode = nullptr;
    CheckGsmModuleRefNode = nullptr;
    // The list is cleared before the indices are reset, so no block can keep pointing into old
    // findings.
    PCheckErrorLst.Clear();
    for (TTreeNode* n = tree_.GetFirstNode(); n; n = n->GetNext())
        if (n->Data())
            n->Data()->CheckErrorListIdx = -1;
    if (view_ && tree_.GetFirstNode())
        view_->SelectNode(tree_.GetFirstNode());
}

// Walk order matters: a channel node closes the previous channel and opens a new one, a node under
// a channel is a module of it, and every other node is checked at station level.
void TConfigCheckRun::Run()
{
    setup();
    bool channelSeen = false;
    for (TTreeNode* n = tree_.GetFirstNode(); n; n = n->GetNext()) {
        // Separators and nodes without a block are neither checked nor counted as modules.
        if (n->IsSeparator() || !n->Data())
            continue;
        node_ = n;
        TFuncObj* f = n->Data();
        if (f->TypNr == TypChannel) {
            channelSeen = true;
            channel(f);
        } else if (isChannelModule(n)) {
            module(f);
        } else {
            // The view follows the walk only until the first channel appears.
            if (!channelSeen && view_)
                view_->SelectNode(n);
            stationLevel(f);
        }
    }
    // Cleared so that findings raised after the walk are not linked to the last walked node.
    node_ = nullptr;

    // Earlier channels were closed when the next channel began; only the last one still needs
    // closing here.
    if (channelCount_ > 0)
        endOfChannel();
    IPDeviceControlTerminals();
    // An empty number in the first channel slot also covers the case where no channel exists.
    if (channels_[1].Nr.isEmpty())
        Line(1, {}, CheckText(6940), ipDeviceWalkStop_);
    // fastIntervals replaces result_ entirely, so on this family any text added earlier by
    // Conflict is dropped; rangeMessages_ is appended afterwards and therefore survives.
    if (DeviceType28Flag)
        fastIntervals();
    crossCheck();
    // Out-of-range virtual numbers stop the writing on every family, also
    // where the result above was renewed.
    result_ += rangeMessages_;
    if (view_ && tree_.GetFirstNode())
        view_->SelectNode(tree_.GetFirstNode());
}

// Does nothing without hooks or when the hook returns no text. A positive fixedSeverity overrides
// the hook's severity, and an empty comp falls back to the hook's component name.
void TConfigCheckRun::commCheck(int kind, int fixedSeverity, const QByteArray& comp)
{
    if (!ConfigCheckHooks)
        return;
    const TCommCheckResult r = ConfigCheckHooks->CheckIPCommunicationConfig(kind, node_);
    if (r.Text.isEmpty())
        return;
    const int severity = fixedSeverity > 0 ? fixedSeverity : r.Severity;
    addLine(severity, r.CompIndex, comp.isEmpty() ? r.CompName : comp, r.Text, node_);
}

// Parameter 3 is the system name, 15 the system exchange ID and 16 the CRLF-separated per-channel
// ID list.
void TConfigCheckRun::station(TFuncObj*, const TBlockParams& p)
{
    if (p.Str(3).trimmed().isEmpty())
        Line(3, "EditSysName", caption("LblSysName") + CheckText(6935));
    const QByteArray sys = p.Str(15).trimmed();
    const QByteArray chans = p.Str(16).trimmed();
    // When both exchange fields are empty the feature counts as unused and nothing further is
    // checked.
    if (sys.isEmpty() && chans.isEmpty())
        return;
    const QByteArray tab = caption("TabSheetSystemZAVML") + ":  ";
    if (sys.isEmpty())
        Line(1, "EditSysZMLxchID", tab + caption("LblSysZMLxchID") + CheckText(6935));
    if (chans.isEmpty()) {
        QByteArray lbl = caption("LblSysZMLxchIDTree");
        // The tree label carries a line break for the window; it is flattened so the finding stays
        // on one line.
        lbl.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
        Line(1, "TreeSysZMLxchID", tab + lbl + CheckText(6935));
        return;
    }
    const QList<QByteArray> lines = SplitTextLines(chans);
    // Each line's ID starts at its eighth character. Every line from the second on is compared
    // with all lines above it, and only the first duplicate is reported. For example "A001   X"
    // then "A002   X" gives the caption, " A002 : \"X\"" and the "twice" suffix.
    for (int j = 1; j < lines.size(); ++j) {
        const QByteArray id = lines[j].mid(7).trimmed();
        if (id.isEmpty())
            continue;
        for (int i = 0; i < j; ++i) {
            if (lines[i].mid(7).trimmed() != id)
                continue;
            QByteArray text =
                caption("LblSysZMLxchIDTree") + " " + lines[j].left(4) + " : \"" + id + "\"" +
                (LanguageOffset == 0 ? "  schon vorhanden (doppelt)" : "  already exists (twice)");
            // The first line's ID needs no prefix; a later earlier match is named by its ID and
            // its first four characters.
            if (i > 0)
                text = id + " - " + CheckText(5721) + " " + lines[i].left(4) + text;
            Line(1, "TreeSysZMLxchID", text);
            return;
        }
    }
}

// Alarm blocks are checked on every family. Everything after the PLC flag runs only when
// DeviceType28Flag is set.
void TConfigCheckRun::stationLevel(TFuncObj* f)
{
    const int t = f->TypNr;
    if (t == TypAlarm) {
        AlarmOutputs();
        for (const QByteArray& text : alarmMembersBeyondByte())
            Line(1, "", text);
        return;
    }
    if (t == TypPLCTransmission)
        plcTransmissionSeen_ = true;
    if (!DeviceType28Flag)
        return;
    const TBlockParams p(f);
    if (t == TypStation)
        station(f, p);
    // Types in the first group take the severity the hook reports; types in the second group are
    // always reported with severity 1.
    switch (t) {
    case 1:
    case 227:
    case 14:
    case 228:
    case 8:
    case 230:
    case 231:
    case 232:
    case 233:
        commCheck(t, 0, {});
        break;
    case 224:
    case 225:
    case 6:
    case 10:
    case 12:
        commCheck(t, 1, {});
        break;
    case TypIPInterface: {
        const int typIdx = p.Int(2);
        // Type index 0 or 2 has its terminals checked; type index 3 is remembered as the GSM
        // module reference.
        if (typIdx == 0 || typIdx == 2)
            IPInterfaceTerminals(p);
        else if (typIdx == 3)
            CheckGsmModuleRefNode = node_;
        break;
    }
    case TypDisplay:
        if (p.Int(3) == 1 || p.Int(2) == 1)
            CheckDisplayRefNode = node_;
        break;
    case TypTimeSync: {
        const bool devices = treeHasTyp(tree_, TypIPDevice);
        const bool transmissions =
            treeHasTyp(tree_, TypIPTransmission) || treeHasTyp(tree_, TypMaintenanceWindow);
        const bool others = treeHasTyp(tree_, 8) || treeHasTyp(tree_, 6) || treeHasTyp(tree_, 10) ||
                            treeHasTyp(tree_, 12) || treeHasTyp(tree_, 230) || treeHasTyp(tree_, 232);
        // The lister being checked is two siblings before this time sync node; the finding is only
        // raised when IP devices exist with no IP transmission, no maintenance window and none of
        // the listed communication types.
        TTreeNode* prev = node_->getPrevSibling();
        TTreeNode* list = prev ? prev->getPrevSibling() : nullptr;
        if (devices && !transmissions && !others && list && list->Data() && list->Data()->TypNr == TypLister)
            Line(2, {}, CheckText(6810) + " / " + CheckText(6808) + CheckText(6935), list);
        break;
    }
    default:
        break;
    }
}

// Parameter 2 is the channel number and 3 its name; a missing name is only reported on the
// DeviceType28 family.
void TConfigCheckRun::channel(TFuncObj* f)
{
    const TBlockParams p(f);
    const QByteArray nr = p.Str(2).trimmed();
    const QByteArray name = p.Str(3).trimmed();
    if (DeviceType28Flag && name.isEmpty())
        Line(3, "EditKanalName", CheckText(500) + CheckText(6935));
    // The previous channel is closed before the counter moves, so endOfChannel still sees that
    // channel's slot.
    if (channelCount_ > 0)
        endOfChannel();
    ++channelCount_;
    // Past the limit the finding is raised once per extra channel, and the extra channel
    // overwrites the last slot.
    if (channelCount_ > CheckMaxChannels) {
        QByteArray text = CheckText(6947);
        text.replace("XX", QByteArray::number(CheckMaxChannels));
        Line(1, {}, text);
        channelCount_ = CheckMaxChannels;
    }
    // Reset so that the first module of the channel gets position 0.
    position_ = -1;
    MaxChannelsCounter = channelCount_;

    bool nrTwice = false;
    bool nameTwice = false;
    // Slot 0 is never used. Each kind of duplicate is reported at most once per channel.
    for (int i = 1; i <= CheckMaxChannels; ++i) {
        const TCheckChannel& c = channels_[i];
        if (!c.Used)
            continue;
        if (!nrTwice && c.Nr == nr) {
            nrTwice = true;
            Line(1, "EditKanalNr", CheckText(6948));
        }
        // Names compare case-insensitively, and an empty name never counts as a duplicate.
        if (!nameTwice && !name.isEmpty() && AnsiUpperCase(c.Name) == AnsiUpperCase(name)) {
            nameTwice = true;
            Line(2, "EditKanalName", CheckText(6949));
        }
    }
    TCheckChannel fresh;
    fresh.Used = true;
    fresh.Nr = nr;
    fresh.Name = name;
    fresh.Node = node_;
    channels_[channelCount_] = fresh;
}

// position_ counts this channel's modules from 0. Any module that follows a store raises a
// finding.
void TConfigCheckRun::module(TFuncObj* f)
{
    ++position_;
    TCheckChannel& ch = Channel();
    if (ch.StoreSeen)
        Line(1, {}, CheckText(6950));

    const TBlockParams p(f);
    const int t = f->TypNr;
    int secondSensor = 0; // severity of a second sensor's "after cycle" finding, 0: none
    // Some blocks count as a sensor only when a second input is set. Block 177 always counts as
    // one.
    if (t == 166 && p.Int(6) > 0)
        secondSensor = 2;
    else if (t == 177 || ((t == 167 || t == 171 || t == 173) && p.Int(2) > 0))
        secondSensor = 1;
    if (IsSensorBlockTyp(t, f, -1) || secondSensor) {
        // A second sensor-like block is reported with severity 2, whichever secondSensor value
        // caused it.
        if (ch.SensorState >= 0)
            Line(secondSensor ? 2 : 1, {}, CheckText(6951));
        ch.SensorState = 0;
        // A sensor at position 5 or later, which is the sixth module or beyond, is reported.
        if (position_ > 4)
            Line(secondSensor ? secondSensor : 1, {}, CheckText(6952));
        if (ch.FirstSensor == -1)
            ch.FirstSensor = t;
    } else if (t != TypMeasCycle && t != TypExtTrigger && ch.SensorState == 0) {
        ch.SensorState = 1;
    }
    moduleRule(f, p);
}

// Type-specific rules for one module; most of them read values left on the channel by earlier
// modules, such as the cycle or the seen flags.
void TConfigCheckRun::moduleRule(TFuncObj* f, const TBlockParams& p)
{
    TCheckChannel& ch = Channel();
    const int t = f->TypNr;
    switch (t) {
    case 17:
        if (ch.MomSeen)
            Line(1, {}, CheckText(6953));
        ch.MomSeen = true;
        // Scaling counts only when block 161 or 162 came earlier in the same channel.
        if (DeviceType28Flag && p.Int(8) == 1 && p.Int(6) == 1 && !ch.ScalingSeen)
            Line(2, "ChkBoxMomHandCalc", CheckText(5801) + " / " + CheckText(5802) + CheckText(6935));
        break;
    case 161:
    case 162:
        ch.ScalingSeen = true;
        break;
    case TypMeasCycle:
        if (p.Int(5) != 0) // the bubbler's daily purge mode is no measuring cycle
            break;
        if (ch.CycleSeen)
            Line(1, {}, CheckText(6955));
        ch.CycleSeen = true;
        ch.Cycle = p.Int(2);
        // The smallest interval starts at the cycle itself; intervalRule lowers it later.
        ch.MinInterval = ch.Cycle;
        // A cycle or trigger must be the first or second module of the channel.
        if (position_ >= 2)
            Line(1, {}, CheckText(6956));
        break;
    case TypExtTrigger:
        if (ch.CycleSeen)
            Line(1, {}, CheckText(6955));
        ch.CycleSeen = true;
        ch.Cycle = 0;
        if (position_ >= 2)
            Line(1, {}, CheckText(6956));
        break;
    case 56:
        virtSensor(p.Int(3), "CmbBoxSsLFVirtSsTemperatur");
        break;
    case 57:
        if (p.Int(2) == 0)
            Line(1, "CmbBoxDevice", CheckText(6802) + " " + CheckText(6935));
        break;
    case 81:
        if (DeviceType28Flag)
            PulseInput(p);
        break;
    case 83:
        if (DeviceType28Flag)
            StatusInput(p);
        break;
    case 97:
        virtTerminal(p.Int(8), "CmbBoxSsMirevoVirtKlemmeNrSignalPegel");
        break;
    case 98:
        virtSensor(p.Int(10), "CmbBoxDravexVVirtSsPegel");
        virtTerminal(p.Int(11), "CmbBoxDravexVVirtKlemmeNrFlowV");
        virtTerminal(p.Int(12), "CmbBoxDravexVVirtKlemmeNrTAbs");
        virtTerminal(p.Int(13), "CmbBoxDravexVVirtKlemmeNrTDiff");
        virtTerminal(p.Int(14), "CmbBoxDravexVVirtKlemmeNrSignalLevel");
        break;
    case 99:
        // For k 2..9 the terminal sits at parameter 2k+3 (k=2 gives 7, k=9 gives 21). On the
        // DeviceType28 family it continues at 2k+8 (k=10 gives 28) and at 2k+11 (k=21 gives 53).
        for (int k = 2; k <= 9; ++k)
            virtTerminal(p.Int(2 * k + 3), "CmbBoxSsSDIMasterVirtKlemmeNrValNo" + QByteArray::number(k));
        if (DeviceType28Flag) {
            for (int k = 10; k <= 20; ++k)
                virtTerminal(p.Int(2 * k + 8), "CmbBoxVKlValNo2X");
            for (int k = 21; k <= 30; ++k)
                virtTerminal(p.Int(2 * k + 11), "CmbBoxVKlValNo2X");
        }
        break;
    case 101:
        IOCard(f, p);
        break;
    case 113:
        virtSensor(p.Int(11), "CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte");
        virtSensor(p.Int(12), "CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp");
        virtTerminal(p.Int(4), "CmbBoxSsAnemo2DVirtKlemmeNrSpeed");
        virtTerminal(p.Int(5), "CmbBoxSsAnemo2DVirtKlemmeNrDirection");
        virtTerminal(p.Int(6), "CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax");
        virtTerminal(p.Int(9), "CmbBoxSsAnemo2DVirtKlemmeNrTemp");
        break;
    case 115: {
        TCommCheckResult r;
        if (ConfigCheckHooks)
            r = ConfigCheckHooks->CheckIPCommunicationConfig(t, node_);
        if (!r.Text.isEmpty()) {
            addLine(r.Severity, r.CompIndex, "CmbBoxInterface", r.Text, node_);
        } else if (ConfigCheckHooks) {
            // With no finding from the hook, the interface instance's description is searched for
            // "UNIGATE", ignoring case.
            const int inst = p.Int(2);
            if (AnsiUpperCase(ConfigCheckHooks->InterfaceDescription(inst)).contains("UNIGATE"))
                for (TTreeNode* n = tree_.GetFirstNode(); n; n = n->GetNext())
                    if (n->Data() && n->Data()->TypNr == TypIPInterface &&
                        TBlockParams(n->Data()).Int(2) == inst) {
                        // This writes into the configuration: only the first IP interface block
                        // with the same instance number has its parameters changed.
                        SetBlockParamInt(n->Data(), 4, 3, 2);
                        break;
                    }
        }
        // Value terminals: the first item belongs to the first value, which has none.
        const QList<QByteArray> items = p.Str(4).split('\r');
        for (int i = 1; i < items.size() && i <= 120; ++i)
            virtTerminal(items[i].trimmed().toInt(), "LblVirtKlemme");
        break;
    }
    case TypIPSensorExternal: {
        TCommCheckResult r;
        if (ConfigCheckHooks)
            r = ConfigCheckHooks->CheckIPCommunicationConfig(t, node_);
        if (!r.Text.isEmpty())
            addLine(1, r.CompIndex, "CmbBoxDevice", r.Text, node_);
        const QByteArray terms = p.Str(5);
        // Parameter 5 is read as byte pairs; the first byte of each pair is the terminal number
        // (0..255), and at most 20 pairs are read.
        for (int i = 0; i + 1 < terms.size() && i / 2 < 20; i += 2)
            virtTerminal(uint8_t(terms[i]), "LblVirtKlemme");
        // A store block that comes later in this channel checks this flag.
        ch.IPSensorExternal = true;
        // Cycles of 1..59 are refused here; a cycle of 0 (trigger or manual) is allowed.
        if (ch.Cycle >= 1 && ch.Cycle <= 59)
            Line(1, {}, "For sensor 'IP Sensor external' a Meas. cycle less than 1 minute is not allowed!");
        break;
    }
    case 117:
        if (ch.Cycle >= 1 && ch.Cycle <= 59)
            Line(1, {}, "'Fendral PWS Spectrum': A Meas. cycle less than 1 minute is NOT possible!");
        break;
    case 128: {
        if (ch.StoreSeen)
            Line(1, {}, CheckText(6954));
        ch.StoreSeen = true;
        // All used channels that have shown a store are recounted, including this one.
        int stores = 0;
        for (int i = 1; i <= CheckMaxChannels; ++i)
            if (channels_[i].Used && channels_[i].StoreSeen)
                ++stores;
        MaxStoresCounter = stores;
        if (ch.IPSensorExternal)
            Line(1, {}, "For sensor 'IP Sensor external' no STORE allowed!");
        break;
    }
    case 130:
        if (DeviceType28Flag && p.Int(5) != 1)
            SwitchingOutput(p);
        break;
    case 132: {
        if (ch.IPForwardSeen)
            Line(1, {},
                 LanguageOffset == 0 ? "IP forward  schon vorhanden (doppelt)"
                                     : "IP forward  already exists (twice)");
        ch.IPForwardSeen = true;
        // The station blocks test the transmission's name against the list.
        TCommCheckResult r;
        if (ConfigCheckHooks)
            r = ConfigCheckHooks->CheckIPCommunicationConfig(t, node_);
        if (!r.Text.isEmpty())
            addLine(1, r.CompIndex, "CmbBoxTransmission", r.Text, node_);
        break;
    }
    case 144:
        virtTerminal(p.Int(2), "CmbBoxVirtKlemmeNr");
        break;
    case 145:
        virtSensor(p.Int(2), "CmbBoxSsVirtSsVirtSsNr");
        break;
    case 146:
        ch.Cycle = 0;
        break;
    case 160:
        if (tableEmpty(p, 2))
            Line(2, "StrGridLinTab", "Table is empty");
        break;
    case 163:
        intervalRule(p.Int(2), "CmbBoxMittelIntervall");
        ratioTest(p.Int(2), p.Int(3), "SpinEditMittelAnzGutWerte");
        break;
    case 164:
        intervalRule(p.Int(2), "CmbBoxSummeIntervall");
        ratioTest(p.Int(2), p.Int(3), "SpinEditSummeAnzGutWerte");
        virtTerminal(p.Int(8), "CmbBoxSummeVirtKlemmeNr");
        break;
    case 166:
        virtSensor(p.Int(2), "CmbBoxDravexQCalcVirtSsPegel");
        virtSensor(p.Int(6), "CmbBoxDravexQCalcVirtSsFlowV");
        virtTerminal(p.Int(3), "CmbBoxDravexQCalcVirtKlemmeNrQ");
        if (tableEmpty(p, 4))
            Line(2, "StrGridDravexQCalcWkATab", "Table is empty");
        break;
    case 167:
        for (int i = 1; i <= 4; ++i)
            virtSensor(p.Int(i + 1), "CmbBoxArithmetik4VirtSsNr" + QByteArray::number(i));
        break;
    case 169:
    case 170: {
        // Block 169 keeps its alarm group ID in parameter 3 and block 170 in parameter 2.
        const int id = p.Int(t == 169 ? 3 : 2);
        const QByteArray comp = t == 169 ? "CmbBoxLimitWertAlarmAdrGrpID" : "CmbBoxLimitSttsAlarmAdrGrpID";
        // Group 20001 needs a PLC transmission block earlier in the walk; group 0 means no group
        // was chosen.
        if (id == 20001 && !plcTransmissionSeen_)
            Line(1, comp, CheckText(6808) + (t == 169 ? " " : "") + GetSpsLangWord() + CheckText(6935));
        if (id == 0)
            Line(2, comp, CheckText(5939) + " " + CheckText(6935));
        break;
    }
    case 171:
        intervalRule(p.Int(8), "CmbBoxMeanWindIntervall");
        virtSensor(p.Int(2), "CmbBoxMeanWindVirtSsNrSpeed");
        virtSensor(p.Int(3), "CmbBoxMeanWindVirtSsNrDirection");
        virtTerminal(p.Int(4), "CmbBoxMeanWindVirtKlemmeNrSpeed");
        virtTerminal(p.Int(5), "CmbBoxMeanWindVirtKlemmeNrDirection");
        break;
    case 172:
        if (p.Int(2) == 2)
            break;
        intervalRule(p.Int(3), "CmbBoxExtremaIntervall");
        virtSensor(p.Int(5), "CmbBoxExtremaVirtSsNrParallelSs");
        if (p.Int(5) > 0)
            virtTerminal(p.Int(6), "CmbBoxExtremaVirtKlemmeNrParallelSs");
        break;
    case 173:
        virtSensor(p.Int(2), "CmbBoxTaupunktVirtSsNrFeuchte");
        virtSensor(p.Int(3), "CmbBoxTaupunktVirtSsNrTemp");
        break;
    case 174:
        virtTerminal(p.Int(5), "CmbBoxFilterVirtKlemmeOnly");
        break;
    case 175:
        virtTerminal(p.Int(7), "CmbBoxTendenzVirtKlemmeOnly");
        break;
    case 176: {
        const int n = p.Int(2);
        if (n <= 0)
            break;
        // Counts the leading table entries below 86401, at most 6; a missing entry reads as 86401
        // and ends the count. Without a table, parameter 3 clamped to 0..6 is used instead.
        int k = 0;
        if (p.ArrayCount(4) > 0) {
            while (k < 6 && k < p.ArrayCount(4) && p.ArrayInt(4, k + 1, 86401) < 86401)
                ++k;
        } else {
            k = qBound(0, p.Int(3), 6);
        }
        // k+1 consecutive terminals are reserved: with n=10 and entries 3600, 7200, 86401, k is 2
        // and terminals 10, 11 and 12 are taken.
        for (int i = 0; i < k; ++i)
            virtTerminal(n + i, "CmbBoxTerminwerteVirtKlemme1");
        if (k > 0)
            virtTerminal(n + k, "CmbBoxTerminwerteVirtKlemme1");
        break;
    }
    case 177:
        virtSensor(p.Int(2), "CmbBoxDravexQISOVirtSsPegel");
        for (int i = 1; i <= 4; ++i)
            virtSensor(p.Int(2 + i), "CmbBoxDravexQISOVirtSsV" + QByteArray::number(i));
        for (int i = 1; i <= 5; ++i)
            virtTerminal(p.Int(18 + i), "CmbBoxDravexQISOVirtKlQ" + QByteArray::number(i));
        virtTerminal(p.Int(24), "CmbBoxDravexQISOVirtKlVBed");
        virtTerminal(p.Int(25), "CmbBoxDravexQISOVirtKlVSurface");
        break;
    default:
        break;
    }
}

// With cycle 60, an interval of 30 raises 6943, 90 raises 6944 and 120 passes. A cycle of 0 always
// gives 6944, and a negative cycle is reported at the channel node.
void TConfigCheckRun::intervalRule(int interval, const QByteArray& comp)
{
    TCheckChannel& ch = Channel();
    const int c = ch.Cycle;
    if (c < 0)
        Line(1, comp, CheckText(6941), ch.Node);
    else if (interval < c)
        Line(3, comp, CheckText(6943));
    else if (c == 0 || interval % c != 0)
        Line(3, comp, CheckText(6944));
    // The smallest interval is tracked even when a finding was raised; fastIntervals reads it.
    if (ch.MinInterval == -1 || ch.MinInterval > interval)
        ch.MinInterval = interval;
}

// Checks that the interval can hold the required number of good values.
void TConfigCheckRun::ratioTest(int interval, int anzGut, const QByteArray& comp)
{
    const int c = Channel().Cycle;
    // A channel without a running cycle (trigger, manual input, or none at
    // all) takes no count of values per interval; the interval rule has
    // reported it already.
    if (c <= 0)
        return;
    // For example interval 600 and cycle 60 allow 10 values, so a requirement of 12 is reported.
    if (interval / c < anzGut)
        Line(3, comp, "Value exceeds max. interval number!");
}

// Zero and negative numbers mean "not used" and are rejected without any message.
bool TConfigCheckRun::virtNrInRange(int n, const char* kind)
{
    if (n <= 0)
        return false;
    if (n <= CheckMaxVirtNr)
        return true;
    // An out-of-range number shows a dialog right away and is also collected, so Run can append it
    // to the result at the end.
    const QByteArray text = "Virtual " + QByteArray(kind) + " No. range is 1-" +
                            QByteArray::number(CheckMaxVirtNr) + "! (used " + QByteArray::number(n) + ")";
    MessageDlgLang(FromAnsi(text), 1, 4, 0);
    rangeMessages_ += LineBreak + text;
    return false;
}

// The first use of a terminal number wins and stores the channel's cycle; any later use is a
// duplicate, for example 7 reported as "V07".
void TConfigCheckRun::virtTerminal(int n, const QByteArray& comp)
{
    if (!virtNrInRange(n, "Terminal"))
        return;
    TPChkVSsKlEntry& e = virt_[n];
    if (e.KlUsed) {
        Line(3, comp, CheckText(6945) + ": V" + TwoDigits(n));
        return;
    }
    e.KlUsed = true;
    e.KlIntervall = Channel().Cycle;
    e.KlNode = node_;
    e.KlCompName = comp;
}

// Of all uses of a sensor number, the one with the smallest cycle is kept (on a tie, the first),
// so crossCheck tests the strictest reader.
void TConfigCheckRun::virtSensor(int n, const QByteArray& comp)
{
    if (!virtNrInRange(n, "Sensor"))
        return;
    TPChkVSsKlEntry& e = virt_[n];
    const int c = Channel().Cycle;
    if (!e.SsUsed || c < e.SsIntervall) {
        e.SsUsed = true;
        e.SsIntervall = c;
        e.SsNode = node_;
        e.SsCompName = comp;
    }
}

// Closes the current channel by reporting a missing cycle, a missing sensor, or a sensor that no
// module after it uses.
void TConfigCheckRun::endOfChannel()
{
    TCheckChannel& ch = Channel();
    TTreeNode* at = ch.Node;
    // A channel whose cycle is still -1 and sensor state still -2 gets no findings at all.
    if (ch.Cycle == -1 && ch.SensorState == -2)
        return;
    if (ch.Cycle < 0)
        Line(1, {}, CheckText(6941), at);
    // An IP external sensor needs no processing module after it.
    if (ch.SensorState < 0)
        Line(1, {}, CheckText(6942), at);
    else if (ch.SensorState == 0 && ch.FirstSensor != TypIPSensorExternal)
        Line(3, {}, CheckText(6946), at);
}

// Rebuilds the result text from scratch with the fast-interval findings only.
void TConfigCheckRun::fastIntervals()
{
    result_.clear();
    int passed = 0;
    int withCycle = 0;
    // Every used channel with a cycle of 0 or more counts toward the total checked at the end.
    for (int i = 1; i <= CheckMaxChannels; ++i) {
        const TCheckChannel& c = channels_[i];
        if (!c.Used)
            continue;
        if (c.Cycle >= 0)
            ++withCycle;
        // A channel is fast when its cycle or its smallest storage interval is between 1 and 4.
        const bool fast = (c.Cycle >= 1 && c.Cycle <= 4) || (c.MinInterval >= 1 && c.MinInterval <= 4);
        if (!fast)
            continue;
        const QByteArray head = "Channel: " + c.Nr + " / " + c.Name + LineBreak;
        const int k = c.FirstSensor;
        // Fast timing is allowed only when the channel's first sensor is one of these types; type
        // 48 is added in service mode.
        const bool fastKind =
            k == 83 || k == 81 || k == 357 || k == 869 || k == 145 || k == 167 || (ServiceMode && k == 48);
        if (!fastKind) {
            result_ +=
                head +
                "Meas. cycle or Storage interval less than 5 seconds is not possible for this sensor type "
                "(only U/I / Status / Pulse)!" +
                LineBreak;
        } else if (c.MinInterval < c.Cycle) {
            result_ += head + "Error! Storage interval is less than Meas. cycle!" + LineBreak;
        } else if (passed < 2) {
            ++passed;
        } else {
            result_ += head +
                       "Meas. cycle or Storage interval less than 5 seconds is only possible for max. two "
                       "channels!" +
                       LineBreak;
        }
    }
    // The count of other channels also includes fast channels that failed; for example 2 passing
    // channels out of 13 with a cycle leave 11, which is reported.
    if (passed > 0 && withCycle - passed > 10)
        result_ +=
            QByteArray("Error!") + LineBreak +
            "In case of Meas. cycle or Storage interval less than 5 seconds only ten additional channels are "
            "allowed!" +
            LineBreak;
}

// Pairs each virtual sensor reader with the terminal that fills it and records the highest virtual
// number in use.
void TConfigCheckRun::crossCheck()
{
    for (int n = 1; n <= CheckMaxVirtNr; ++n) {
        const TPChkVSsKlEntry& e = virt_[n];
        // Terminals nobody reads only raise MaxVirtSsKlemmeUsed and produce no finding.
        if (e.KlUsed || e.SsUsed)
            MaxVirtSsKlemmeUsed = n;
        if (!e.SsUsed)
            continue;
        if (e.KlUsed) {
            // The reader's cycle must be a whole multiple of the writer's and not shorter: writer
            // 60 with reader 120 passes, 90 gives 6944 and 30 gives 6943, and a writer cycle of 0
            // always gives 6944.
            if (e.SsIntervall < e.KlIntervall)
                addLine(3, -1, e.SsCompName, CheckText(6943), e.SsNode);
            else if (e.KlIntervall == 0 || e.SsIntervall % e.KlIntervall != 0)
                addLine(3, -1, e.SsCompName, CheckText(6944), e.SsNode);
        } else {
            // A sensor number that is read but written by no terminal is reported with severity 1.
            addLine(1, -1, e.SsCompName, CheckText(6958), e.SsNode);
        }
    }
}

// The run object lives only for this call; its findings remain in PCheckErrorLst, in the global
// counters and reference nodes, and in ResultText.
void CheckConfiguration(TTreeNodes& tree, QByteArray& ResultText, TConfigCheckView* view)
{
    TConfigCheckRun run(tree, ResultText, view);
    run.Run();
}

// Clears the module-level globals, but not PCheckErrorLst.
void ResetConfigCheckState()
{
    PChkKlData.fill(TPChkKlEntry{});
    MaxChannelsCounter = 0;
    MaxStoresCounter = 0;
    MaxVirtSsKlemmeUsed = 0;
    MaintenanceSecureIPHTTPSActivated.clear();
    AServerIsMQTT.clear();
    CheckDisplayRefNode = nullptr;
    CheckGsmModuleRefNode = nullptr;
    // After a reset the hooks must be installed again, otherwise later runs skip every hook-based
    // check.
    ConfigCheckHooks = nullptr;
}
