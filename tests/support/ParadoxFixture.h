#pragma once
// Writes small Paradox tables with pxlib itself, standing in for the tables
// of the data-management software.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstring>
// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

struct TParadoxFixtureField
{
    const char* Name;
    int Type; // pxfAlpha, pxfLong or pxfNumber
    int Length;
};

// One text per field and record; a number field takes the text's number, and
// an empty text leaves it empty.
inline bool WriteParadoxFixture(const QString& path, const QList<TParadoxFixtureField>& fields,
                                const QList<QByteArrayList>& records)
{
    PX_boot();
    pxdoc_t* doc = PX_new();
    const int n = int(fields.size());
    // pxlib frees the field list with the document.
    auto* pxf = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(n), "fixture fields"));
    for (int i = 0; i < n; ++i) {
        pxf[i].px_fname = PX_strdup(doc, fields[i].Name);
        pxf[i].px_ftype = char(fields[i].Type);
        pxf[i].px_flen = fields[i].Length;
        pxf[i].px_fdc = 0;
    }
    QFile::remove(path);
    if (PX_create_file(doc, pxf, n, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        return false;
    }
    bool ok = true;
    for (const QByteArrayList& rec : records) {
        QByteArray data(PX_get_recordsize(doc), '\0');
        int offset = 0;
        for (int i = 0; i < n; ++i) {
            const QByteArray text = i < rec.size() ? rec[i] : QByteArray();
            if (fields[i].Type == pxfLong) {
                if (!text.isEmpty())
                    PX_put_data_long(doc, data.data() + offset, fields[i].Length, text.toInt());
            } else if (fields[i].Type == pxfNumber) {
                if (!text.isEmpty())
                    PX_put_data_double(doc, data.data() + offset, fields[i].Length, text.toDouble());
            } else {
                std::memcpy(data.data() + offset, text.constData(),
                            size_t(std::min<qsizetype>(text.size(), fields[i].Length)));
            }
            offset += fields[i].Length;
        }
        ok = PX_put_record(doc, data.data()) >= 0 && ok;
    }
    PX_close(doc);
    PX_delete(doc);
    return ok;
}
