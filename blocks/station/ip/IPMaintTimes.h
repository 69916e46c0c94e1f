#pragma once
// Time tests of the maintenance windows' daily activation windows: two
// windows on one device must not overlap, and windows that accept IP
// connections need ten minutes between them. Times are seconds of the day;
// a window may pass midnight.
#include <QByteArray>
#include <cstdint>

struct TSystemIPMFields;

// True when the windows (start, length) share a second of the day; a start
// outside the day or a length of zero never overlaps.
bool DailyWindowsOverlap(int32_t s1, int32_t d1, int32_t s2, int32_t d2);
// The conflict text of the last pair of set activation windows of the two
// maintenance windows that lie closer than ten minutes; empty when none.
QByteArray AcceptIPWindowsTooClose(const TSystemIPMFields& first, const TSystemIPMFields& second);
// The conflict text when the second window (S2..E2) starts or ends within
// ten minutes of the first (S1..E1), also across midnight; empty when not.
QByteArray AcceptIPBufferConflict(int32_t s1, int32_t e1, int32_t s2, int32_t e2);
