#pragma once
// Filling the value table from files made elsewhere: a text file of pairs,
// the XML table of the discharge software Quintel2 and the Paradox tables of
// Quintel (an index table STAB????.DB naming its values table STABTnnn.DB).
// Each import asks for its file through the dialog service and reports
// through MessageDlgLang; a failed import leaves the table as it was.
#include "blocks/measurement/TableEditor.h"

#include <QString>

// The two pages with a value table; each keeps its own import folder.
enum class TTablePage { LinTab, DravexQCalc };

// Folder the text and XML imports of the page class open their dialog in.
QString& TableImportDir(TTablePage page);
// Program-wide state of this library, for the tests.
void ResetMeasurementBlocksState();

struct TTableImportResult
{
    bool Changed = false;   // the table was replaced: a change to report
    bool FocusGrid = false; // the grid takes the focus, so leaving it normalises
};

TTableImportResult ImportTextTable(TTablePage page, TTableCells& cells);
TTableImportResult ImportQuintelXmlTable(TTablePage page, TTableCells& cells);
TTableImportResult ImportQuintelParadoxTable(TTableCells& cells);

// "STABT" and the index written with three digits: 7 gives STABT007, 1234 STABT123.
QByteArray QuintelValuesTableName(qint64 index);
