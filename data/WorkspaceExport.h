#pragma once
// Hands raw-data files to the data-management software: a record in the
// file table ED_DATEI of the workspace's RAWDATA folder (a dBase table when
// "ED_DATEI.DBF" is there, else the Paradox table "ED_DATEI.DB", created when
// neither is) and the file copied under the name the record gives it.
#include "platform/ParadoxTable.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The wait between two attempts to open the table (tests shorten it).
extern int WorkspaceOpenRetryMs;

// "ED" + the number with 3 digits below 1000, else 5; "OD" for XML data.
QByteArray WorkspaceRawName(int number, bool isZML);
// The number in characters 3 to 7 of a raw name; -1 when they hold none.
int WorkspaceRawNumber(const QByteArray& name);

// Creates (when missing) and opens ED_DATEI in folder: up to five attempts
// with a wait between them; an error message when all of them failed.
bool OpenWorkspaceFileTable(std::unique_ptr<platform::RecordTable>& table, QString folder);

// Adds the record of one raw-data file and places the file in targetFolder
// under the record's name: the file at source when copy is set, else source
// itself as the file's content. start and end are date numbers, -9999999
// for none. False, after an error message, when nothing was placed.
bool StoreRawFileInWorkspace(const QByteArray& station, const QByteArray& sensor, bool isZML, bool copy,
                             QString targetFolder, const QByteArray& source, double start, double end);
