#pragma once
// Storing configurations in the configuration database, taking over the
// tables of earlier program versions at start, and importing the Paradox
// tables of another installation.
#include <QByteArray>
#include <QString>

class TKonfigDBTable;

// Stores the local configuration file of the data folder under the station
// number, asking before a stored number is replaced; the main window's Save
// calls it once the file is written.
void DataStoreKonfigInDB(const QByteArray& nr, const QByteArray& name);

// Takes over, for the family the flags select, when the database has no
// table for it yet: the current table of an earlier version in the program
// folder (base name + "2.DB" with its ".MB"), or else its old table (base
// name + ".DB"); then, once, the files the plain store kept per station.
void MigrateKonfigDBTable();
// The migration for the three families; the family flags are as before.
void MigrateKonfigDBTables();

// Appends the records of a Paradox table of the current layout (No, Name,
// DateSave, Version, DLField, Memo, Data) whose number `table` does not hold
// yet; `added` counts them. False with `error` when the table cannot be read
// or lacks a field of the right type; what was appended then is to be
// dropped with the table's action.
bool ImportParadoxKonfigTable(const QString& path, TKonfigDBTable& table, int& added, QString& error);
// The same for the table of earlier versions (Nr, Name, Memo, Data): saved
// today, without version, and with a device code only for the IP family,
// read from the configuration itself.
bool ImportOldParadoxKonfigTable(const QString& path, TKonfigDBTable& table, int& added, QString& error);

// The message of a table that cannot be read.
QString UnreadableTableMessage(const QString& path, const QString& why);
