#pragma once
// The diagnosis tests' fixed "now" for DiagClock.
#include <QDateTime>

inline const QDateTime DiagTestNow(QDate(2026, 3, 3), QTime(14, 5, 9));
