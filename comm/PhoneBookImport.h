#pragma once
// Filling the phone book from other sources and writing it out: the stations
// of a workspace of the data-management software, the program's own CSV
// export, and another phone-book file. Imports never overwrite an entry;
// the merge only completes empty fields.
#include "comm/PhoneBook.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

extern const char* const PhoneBookCSVHeader;

// Columns of a table row and of a CSV line: name, ID, first number, second
// number, IP address, HTTPS mark ("X" or empty), password, note.
enum { PhoneBookColumnCount = 8 };

// The CSV file: the header line and one line per row, CR LF after each.
// A ";" inside a field is written as "," so the fields stay in place.
QByteArray PhoneBookCSVText(const QList<QByteArrayList>& rows);
// The imports write the phone book once at their end. A password the phone
// book could not keep is not taken; the entry is named in `refusedPasswords`.

// Adds the stations of a CSV file not yet in the store; returns how many,
// -1 when the text does not start with the export's header line.
int PhoneBookImportCSV(TPhoneBookIniFile& store, const QByteArray& text,
                       QStringList* refusedPasswords = nullptr);

// The workspace folders listed by the data-management software beside the
// program folder ("Solvyn3/WS_DATEI.DB" in its parent). `found` tells
// whether that table exists; `error` is set when it cannot be read.
QStringList SolvynWorkspaces(const QString& progDir, bool& found, QString& error);
// Adds the stations of the workspace's "MS_DATEI.DB" not yet in the store;
// returns how many, -1 with `error` set when the table is missing
// (`error` empty) or cannot be read.
int PhoneBookImportWorkspace(TPhoneBookIniFile& store, const QString& workspace, QString& error,
                             QStringList* refusedPasswords = nullptr);

struct TPhoneBookMergeResult
{
    int New = 0;
    int Updated = 0;
    // Entries that kept their own password: the other one could not be kept.
    QStringList PasswordsRefused;
};
// Adds the entries of another phone-book file and completes the empty
// fields of those both have; the other file is left as it is.
TPhoneBookMergeResult PhoneBookMerge(TPhoneBookIniFile& store, const QString& otherFile);
// The merge's result text: German for language offset 0, else English.
QString PhoneBookMergeMessage(const TPhoneBookMergeResult& result, int languageOffset);
