#pragma once
// Small helpers of the communication code: URL percent coding, minutes <->
// "hh:mm" texts, and a time-out watch. The address and port normalisation
// that the links share with the settings pages is in common/IPAddress.h.
#include "common/IPAddress.h"
#include "common/Object.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>

// "aa:bb" with aa = n div 60 and bb = n mod 60, each brought to exactly two
// characters (padded with "0", or cut to its first two).
QByteArray SecToMinSecStr(int n);
// 60 * hours + minutes of an "hh:mm" text; an unreadable hour counts as 29,
// unreadable minutes as 59, so a bad entry lands beyond the 1440 minutes of a
// day. Negative entries wrap to large values for the same reason.
quint16 HourMinStrToMinutes(const QByteArray& text);

QByteArray URLEncode(const QByteArray& text);
QByteArray URLDecode(const QByteArray& text);

class TWaitPeriod : public TObject
{
public:
    // Local time at the start, in days since 30 December 1899.
    double StartTime = 0;
    // Length of the watched period in ms, at most one day.
    qint32 Period = 0;

    static constexpr qint32 MaxPeriod = 86400000;

    void SetPeriodAndStart(qint64 PeriodSet);
    // True while the period has not run out.
    bool WaitPeriod() const;

private:
    // The elapsed time is measured on a monotonic clock: a watch must not
    // end early or late when the wall clock is set or summer time changes.
    QElapsedTimer clock_;
};
