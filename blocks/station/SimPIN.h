#pragma once
// The SIM PIN edits of the modem pages: four characters typed become four
// digits (the non-digits dropped, the rest padded on the left with "0"; "0001"
// when no digit is left).
#include "common/StrUtils.h"

#include <QByteArray>

// The PIN an edit holding typed shows; typed itself unless it has four characters.
inline QByteArray SimPINOfEntry(const QByteArray& typed)
{
    if (typed.size() != 4)
        return typed;
    QByteArray digits;
    for (char c : typed)
        if (c >= '0' && c <= '9')
            digits += c;
    return SanitizeStationID(digits, 4);
}
