#pragma once
// The output types and measuring units of the telemetry system that the
// channel page offers: read at start from "subclasses.properties" (output
// type = comma-separated unit identifiers) and "eunits.xml" (one eunit
// element per unit with its ID and measureUnit) in the program folder.
#include "common/AnsiStrings.h"

#include <QList>
#include <QString>
#include <memory>

// Both set, or both nullptr when the files are missing or give no entry.
extern std::unique_ptr<TAnsiStringList> SubclassList; // output type=unit ids
extern std::unique_ptr<TAnsiStringList> EUnitList;    // unit id=unit name

// Loads both lists from the program folder (ProgDir) or from dir; never reports.
void LoadEngineeringUnits();
void LoadEngineeringUnits(const QString& dir);
void FreeEngineeringUnits();

// One item of the unit combo: the unit text and its identifier (0 for the
// " ---" items).
struct TTreskonUnitItem
{
    QByteArray Text;
    int ID = 0;
};
// The items of the unit combo for an output type: " ---", the output
// type's preferred units, " ---" as a separator when there were any, then
// every unit. Units whose ID is no number are left out.
QList<TTreskonUnitItem> TreskonUnitItems(const QByteArray& outputType);
