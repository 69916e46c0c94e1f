/*
 * Tests daily activation windows given in seconds of the day. DailyWindowsOverlap takes (start,
 * length) windows and folds any part that passes midnight back onto the start of the day.
 * AcceptIPBufferConflict and AcceptIPWindowsTooClose take (start, end) pairs, check them against a
 * buffer of 599 seconds and build a time text of the conflicting pair.
 */
#include "blocks/station/ip/IPMaintTimes.h"

#include "blocks/station/ip/SystemIPMFunc.h"
#include "common/DateUtils.h"
#include "common/Win1252.h"

namespace {

constexpr int32_t DaySeconds = 86400;
// Less than ten minutes between two Accept-IP windows is too close.
constexpr int32_t Buffer = 599;

// Ends are inclusive: s1=100, d1=50 gives e1=149, and s2=120 overlaps through the first clause
// (100 <= 120 < 149).
bool overlapsOnce(int32_t s1, int32_t d1, int32_t s2, int32_t d2)
{
    const int32_t e1 = s1 + d1 - 1;
    const int32_t e2 = s2 + d2 - 1;
    // The third clause covers the second window enclosing the first.
    return (s1 <= s2 && s2 < e1) || (s1 < e2 && e2 <= e1) || (s1 >= s2 && e2 >= e1);
}

bool withinBuffer(int32_t s1, int32_t e1, int32_t s2, int32_t e2)
{
    // Whether t lies within Buffer seconds of the first window: with e1=3600, s2=4199 is near and
    // 4200 is not.
    const auto near = [&](int32_t t) { return s1 - Buffer <= t && t <= e1 + Buffer; };
    // The second window may also enclose the first with its buffer.
    return near(s2) || near(e2) || (s2 < s1 - Buffer && e2 > e1 + Buffer);
}

} // namespace

bool DailyWindowsOverlap(int32_t s1, int32_t d1, int32_t s2, int32_t d2)
{
    // Rejects starts outside 0..86399 and lengths of zero or less before any arithmetic.
    if (s1 < 0 || s1 >= DaySeconds || d1 <= 0 || s2 < 0 || s2 >= DaySeconds || d2 <= 0)
        return false;
    if (overlapsOnce(s1, d1, s2, d2))
        return true;
    // A window that passes midnight also lies at the start of the day.
    const bool wraps1 = s1 + d1 > DaySeconds;
    const bool wraps2 = s2 + d2 > DaySeconds;
    if (!wraps1 && !wraps2)
        return false;
    if (wraps1) {
        // Keeps only the part after midnight: s1=86000, d1=1000 becomes s1=0, d1=600.
        d1 -= DaySeconds - s1;
        s1 = 0;
    }
    if (wraps2) {
        d2 -= DaySeconds - s2;
        s2 = 0;
    }
    // A window that does not wrap keeps its place, so this compares the part after midnight with
    // it.
    return overlapsOnce(s1, d1, s2, d2);
}

QByteArray AcceptIPBufferConflict(int32_t s1, int32_t e1, int32_t s2, int32_t e2)
{
    bool conflict = withinBuffer(s1, e1, s2, e2);
    // A window ending after midnight is moved back one day: s1=86000, e1=86700 becomes -400..300,
    // which then meets windows early in the day.
    if (!conflict && (e1 > DaySeconds || e2 > DaySeconds)) {
        int32_t ms1 = s1, me1 = e1, ms2 = s2, me2 = e2;
        if (me1 > DaySeconds) {
            ms1 -= DaySeconds;
            me1 -= DaySeconds;
        }
        if (me2 > DaySeconds) {
            ms2 -= DaySeconds;
            me2 -= DaySeconds;
        }
        conflict = withinBuffer(ms1, me1, ms2, me2);
    }
    if (!conflict)
        return {};
    const auto time = [](int32_t t) { return ToAnsi(LongTimeOfDayText(t)); };
    return time(s1) + " - " + time(e1) + " <-> " + time(s2) + " - " + time(e2);
}

QByteArray AcceptIPWindowsTooClose(const TSystemIPMFields& first, const TSystemIPMFields& second)
{
    QByteArray last;
    // A start at or above IPMTimeUnset marks an unused slot of the four. break leaves only the
    // inner loop, so a later i that conflicts overwrites the text found for an earlier i.
    for (size_t i = 0; i < 4; ++i) {
        const int32_t s1 = first.Schaltzeit[i];
        if (s1 >= IPMTimeUnset)
            continue;
        for (size_t j = 0; j < 4; ++j) {
            const int32_t s2 = second.Schaltzeit[j];
            if (s2 >= IPMTimeUnset)
                continue;
            const QByteArray conflict =
                AcceptIPBufferConflict(s1, s1 + first.Schaltdauer[i], s2, s2 + second.Schaltdauer[j]);
            if (!conflict.isEmpty()) {
                last = conflict;
                break;
            }
        }
    }
    return last;
}
