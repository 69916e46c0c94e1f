#pragma once
// A stored-data text as one line per item and value, for the golden tests
// and the dump program (tests/tools). Header only: the test programs that
// use it link comm.
//
// Columns, separated by a tab: kind ("K" item, "V" value record, "X" item
// whose step ended in a conversion failure), KNr, KText, MarkTyp, date-time
// (yyyy-MM-dd hh:mm:ss, or the no-date mark), value text, status. Columns
// that do not belong to the kind stay empty.
#include "comm/RohDatReader.h"
#include "common/DateUtils.h"

#include <QByteArray>
#include <QString>

inline QByteArray StoredDataDateTimeText(double dateTime)
{
    if (dateTime == InvalidDateTime)
        return "-9999999";
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s).toLatin1();
}

// Steps the loaded reader to the end of its text.
inline QByteArray DumpStoredData(TRohDatReader& reader)
{
    QByteArray out;
    while (reader.GetNextItem(1)) {
        if (reader.MwDa) {
            out += "V\t\t\t\t" + StoredDataDateTimeText(reader.MwZeit) + '\t' +
                   reader.MwValueStr.ToByteArray() + '\t' + QByteArray::number(reader.MwStatus) + '\n';
        } else {
            out += QByteArray(reader.ConversionFailed ? "X" : "K") + '\t' + QByteArray::number(reader.KNr) +
                   '\t' + reader.KText + '\t' + QByteArray::number(reader.MarkTyp) + "\t\t\t\n";
        }
    }
    return out;
}
