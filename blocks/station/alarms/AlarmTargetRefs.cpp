/*
 * Keeps the alarm target numbers of the tree's limit value and status alarm blocks in step when an
 * address or a group is removed, and words the warning about the blocks that lost their target.
 * Both removal entry points map a 0-based position to a target number and pass an upper bound to
 * one tree walk. That walk edits the blocks in place and collects where the cleared ones sit.
 */
#include "blocks/station/alarms/AlarmTargetRefs.h"

#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"

namespace {

// Position idx of the address book has the target number FirstAddress + idx. Groups use idx + 1,
// so all of them stay below it.
constexpr int32_t FirstAddress = 10001;
constexpr int32_t PlcAlarm = 20001;

// The target numbers of every limit and status alarm block after the target
// numbered removed went: those that referred to it become 0 (and are
// returned), those above it up to below move down by one.
QList<TAlarmTargetUse> removeTarget(int32_t removed, int32_t below)
{
    QList<TAlarmTargetUse> uses;
    if (!FuncTreeItems)
        return uses;
    // Walks every node in tree order. Nodes that are neither kind of block are skipped.
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        int32_t* ref = nullptr;
        bool status = false;
        if (auto* l = dynamic_cast<TLimitWertFunc*>(n->Data()))
            ref = &l->AlarmAdrGrpID;
        else if (auto* s = dynamic_cast<TLimitStatusFunc*>(n->Data())) {
            ref = &s->AlarmAdrGrpID;
            status = true;
        }
        if (!ref)
            continue;
        // Numbers between removed and below close the gap. Numbers at or above below keep their
        // value.
        if (*ref != removed) {
            if (*ref > removed && *ref < below)
                --*ref;
            continue;
        }
        *ref = 0;
        TAlarmTargetUse use;
        use.StatusAlarm = status;
        // Takes the nearest channel above the block. Without one, the number and the name stay
        // empty.
        for (TTreeNode* p = n->Parent(); p; p = p->Parent())
            if (auto* k = dynamic_cast<TKanalFunc*>(p->Data())) {
                use.ChannelNr = k->Nr;
                use.ChannelName = k->Name;
                break;
            }
        uses.append(use);
    }
    return uses;
}

} // namespace

// Example: idx 2 removes 10003, and 10004 up to 20000 move down by one.
QList<TAlarmTargetUse> AlarmAddressRemoved(int idx)
{
    // The PLC alarm is no address: it keeps its number.
    return removeTarget(FirstAddress + idx, PlcAlarm);
}

QList<TAlarmTargetUse> AlarmGroupRemoved(int idx)
{
    // Example: idx 0 removes 1, and 2 up to 10000 move down. Address numbers are untouched.
    return removeTarget(idx + 1, FirstAddress);
}

QByteArray AlarmTargetUseLines(const QList<TAlarmTargetUse>& uses, const QByteArray& name, bool group)
{
    // Only LanguageOffset 0 gives German. The group flag changes the status text in German alone.
    const bool german = LanguageOffset == 0;
    const QByteArray word =
        group ? (german ? "Aktionsgruppe" : "Action group") : (german ? "Aktion" : "Action");
    QByteArray lines;
    for (const TAlarmTargetUse& u : uses) {
        QByteArray text;
        if (!u.StatusAlarm)
            text = german ? " wurde verwendet im Grenzwert Modul dieses Kanals: "
                          : " was used in limit module of this channel: ";
        else if (german)
            text = group ? " wurde verwendet im Statusaktions Modul dieses Kanals: "
                         : " wurde verwendet im Statusaktion Modul dieses Kanals: ";
        else
            text = " was used in status action module of this channel: ";
        // One CRLF-ended line per use, with the channel number and name joined by a slash.
        lines += word + " \"" + name + "\"" + text + u.ChannelNr + "/" + u.ChannelName + "\r\n";
    }
    return lines;
}
