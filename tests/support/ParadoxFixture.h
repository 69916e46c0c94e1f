#pragma once
// Writes small Paradox tables with pxlib itself, standing in for the tables
// of the data-management software and of earlier program versions.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    int Type;   // pxfAlpha, pxfLong, pxfNumber, pxfMemoBLOb, pxfBLOb or pxfTimestamp
    int Length; // memo and blob fields: the bytes kept in the record + 10
};

// The memo file that belongs to a table written below.
inline QString ParadoxFixtureMemoPath(const QString& tablePath)
{
    const QFileInfo info(tablePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".MB"));
}

// One text per field and record; a number field takes the text's number, a
// time stamp field a time "yyyy-MM-dd hh:mm:ss", memo and blob fields the
// bytes (kept in the memo file when they do not fit the record); an empty
// text leaves the field empty. A table with memo or blob fields gets its
// memo file beside it.
inline bool WriteParadoxFixture(const QString& path, const QList<TParadoxFixtureField>& fields,
                                const QList<QByteArrayList>& records)
{
    PX_boot();
    pxdoc_t* doc = PX_new();
    const int n = int(fields.size());
    bool blobs = false;
    // pxlib frees the field list with the document.
    auto* pxf = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(n), "fixture fields"));
    for (int i = 0; i < n; ++i) {
        pxf[i].px_fname = PX_strdup(doc, fields[i].Name);
        pxf[i].px_ftype = char(fields[i].Type);
        pxf[i].px_flen = fields[i].Length;
        pxf[i].px_fdc = 0;
        blobs = blobs || fields[i].Type == pxfMemoBLOb || fields[i].Type == pxfBLOb;
    }
    QFile::remove(path);
    if (PX_create_file(doc, pxf, n, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        return false;
    }
    pxblob_t* blob = nullptr;
    if (blobs) {
        blob = PX_new_blob(doc);
        if (!blob ||
            PX_create_blob_file(blob, QFile::encodeName(ParadoxFixtureMemoPath(path)).constData()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            return false;
        }
    }
    bool ok = true;
    for (const QByteArrayList& rec : records) {
        QByteArray data(PX_get_recordsize(doc), '\0');
        int offset = 0;
        for (int i = 0; i < n; ++i) {
            QByteArray text = i < rec.size() ? rec[i] : QByteArray();
            char* at = data.data() + offset;
            if (fields[i].Type == pxfLong) {
                if (!text.isEmpty())
                    PX_put_data_long(doc, at, fields[i].Length, text.toInt());
            } else if (fields[i].Type == pxfNumber) {
                if (!text.isEmpty())
                    PX_put_data_double(doc, at, fields[i].Length, text.toDouble());
            } else if (fields[i].Type == pxfTimestamp) {
                const QDateTime t =
                    QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                if (t.isValid()) {
                    pxval_t* v = PX_make_timestamp(doc, t.date().year(), t.date().month(), t.date().day(),
                                                   t.time().hour(), t.time().minute(), t.time().second());
                    PX_put_data_double(doc, at, 8, v->value.dval);
                    doc->free(doc, v);
                }
            } else if (fields[i].Type == pxfMemoBLOb || fields[i].Type == pxfBLOb) {
                if (!text.isEmpty())
                    ok =
                        PX_put_data_blob(doc, at, fields[i].Length, text.data(), int(text.size())) >= 0 && ok;
            } else {
                std::memcpy(at, text.constData(), size_t(std::min<qsizetype>(text.size(), fields[i].Length)));
            }
            offset += fields[i].Length;
        }
        ok = PX_put_record(doc, data.data()) >= 0 && ok;
    }
    if (blob) {
        PX_delete_blob(blob);
        doc->px_blob = nullptr;
    }
    PX_close(doc);
    PX_delete(doc);
    return ok;
}
