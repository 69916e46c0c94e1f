/*
 * Formats a date-time number for display; unset, negative or undecodable values give "-".
 */
#include "operations/OnlineTexts.h"

#include "common/DateUtils.h"

#include <QDate>
#include <QLocale>

QString DateTimeText(double dateTime)
{
    if (dateTime == InvalidDateTime || dateTime < 0)
        return QStringLiteral("-");
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    const QDate date(y, mo, d);
    if (!date.isValid())
        return QStringLiteral("-");
    // The time is passed as whole seconds, so milliseconds are dropped.
    return QLocale().toString(date, QLocale::ShortFormat) + u' ' + LongTimeOfDayText(h * 3600 + mi * 60 + s);
}
