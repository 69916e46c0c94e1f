#pragma once
// The limit value and status alarm blocks of the tree keep their alarm
// target as a number into the address book (AlarmAdrGrpID). When a record
// is removed these numbers follow: the removed target's become 0, the ones
// behind it one lower, so no block silently alarms a neighbour.
#include <QByteArray>
#include <QList>

// A block that referred to the removed target.
struct TAlarmTargetUse
{
    bool StatusAlarm = false; // the status alarm block, else the limit value block
    QByteArray ChannelNr;     // of the nearest channel above the block
    QByteArray ChannelName;
};

// The address or action at position idx (0-based) was removed.
QList<TAlarmTargetUse> AlarmAddressRemoved(int idx);
// The group at position idx (0-based) was removed.
QList<TAlarmTargetUse> AlarmGroupRemoved(int idx);

// The Korvo warning lines of a removed action (group = false) or action
// group, one per use, in the language of LanguageOffset.
QByteArray AlarmTargetUseLines(const QList<TAlarmTargetUse>& uses, const QByteArray& name, bool group);
