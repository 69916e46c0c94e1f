#pragma once
// A ZAV-ML text as one line per value of its first channel, for the golden
// tests and the dump program (tests/tools). Header only: the test programs
// that use it link data.
//
// Columns, separated by a tab: date-time (yyyy-MM-dd hh:mm:ss, or the
// no-date mark), value text, error code.
#include "data/ZMLDataReader.h"
#include "support/StoredDataDump.h"

#include <QByteArray>

// Reads the loaded reader to its end.
inline QByteArray DumpZmlData(TZMLDataReader& reader)
{
    QByteArray out;
    reader.AnalyzeAndGetFirstValue();
    while (!reader.MwValueStr.isEmpty()) {
        out +=
            StoredDataDateTimeText(reader.MwZeit) + '\t' + reader.MwValueStr + '\t' + reader.ErrorCode + '\n';
        reader.GetNextValue();
    }
    return out;
}
