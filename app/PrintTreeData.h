#pragma once
// One row of the printed terminal plan, as the main window fills it for the
// print window.
#include <QByteArray>
#include <cstdint>

struct TPrintTreeDataRec
{
    // Channel number, "  /  " and name; further channels of the row after
    // CR LF, at most three, then "   . /.".
    QByteArray NrName;
    QByteArray Typ;         // block type text or the card's measuring mode
    QByteArray KlemmenChar; // terminal label ("A", "B 1-2", "G-H")
    int32_t ImageNr = -1;   // terminal picture
};
