#pragma once
// Texts the online windows show alike.
#include <QString>

// A date-time number in the system's short date and long time format ("-"
// for an invalid or unset one).
QString DateTimeText(double dateTime);
