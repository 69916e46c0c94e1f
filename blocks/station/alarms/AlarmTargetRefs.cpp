#include "blocks/station/alarms/AlarmTargetRefs.h"

#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"

#include <functional>

namespace {

constexpr int32_t FirstAddress = 10001;
constexpr int32_t PlcAlarm = 20001;

// Runs change over the target number of every limit and status alarm block;
// change returns true when the block referred to the removed target.
QList<TAlarmTargetUse> walkTargets(const std::function<bool(int32_t&)>& change)
{
    QList<TAlarmTargetUse> uses;
    if (!FuncTreeItems)
        return uses;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        int32_t* ref = nullptr;
        bool status = false;
        if (auto* l = dynamic_cast<TLimitWertFunc*>(n->Data()))
            ref = &l->AlarmAdrGrpID;
        else if (auto* s = dynamic_cast<TLimitStatusFunc*>(n->Data())) {
            ref = &s->AlarmAdrGrpID;
            status = true;
        }
        if (!ref || !change(*ref))
            continue;
        TAlarmTargetUse use;
        use.StatusAlarm = status;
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

QList<TAlarmTargetUse> AlarmAddressRemoved(int idx)
{
    const int32_t removed = FirstAddress + idx;
    return walkTargets([removed](int32_t& ref) {
        if (ref == removed) {
            ref = 0;
            return true;
        }
        // The PLC alarm is no address: it keeps its number.
        if (ref > removed && ref < PlcAlarm)
            --ref;
        return false;
    });
}

QList<TAlarmTargetUse> AlarmGroupRemoved(int idx)
{
    const int32_t removed = idx + 1;
    return walkTargets([removed](int32_t& ref) {
        if (ref == removed) {
            ref = 0;
            return true;
        }
        if (ref > removed && ref < FirstAddress)
            --ref;
        return false;
    });
}

QByteArray AlarmTargetUseLines(const QList<TAlarmTargetUse>& uses, const QByteArray& name, bool group)
{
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
        lines += word + " \"" + name + "\"" + text + u.ChannelNr + "/" + u.ChannelName + "\r\n";
    }
    return lines;
}
