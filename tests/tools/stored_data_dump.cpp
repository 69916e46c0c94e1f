// Prints a raw-data file as the read-out keeps it: a stored-data text one
// line per item and value (columns: tests/support/StoredDataDump.h), a
// ZAV-ML file ("ZVM....ZML") one line per value of its first channel
// (columns: tests/support/ZmlDataDump.h).
#include "common/LangText.h"
#include "support/StoredDataDump.h"
#include "support/ZmlDataDump.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: stored_data_dump FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "stored_data_dump: %s: no such file\n", argv[1]);
        return 1;
    }
    LangInitOffset();
    // Raw-data management tells the two formats apart by the file name.
    const QString name = QFileInfo(path).fileName();
    QByteArray dump;
    if (name.startsWith(QLatin1String("ZVM"), Qt::CaseInsensitive) &&
        name.endsWith(QLatin1String(".ZML"), Qt::CaseInsensitive)) {
        TZMLDataReader reader;
        reader.LoadFile(path);
        dump = DumpZmlData(reader);
    } else {
        TRohDatReader reader;
        reader.Initialize();
        reader.LoadFile(path);
        dump = DumpStoredData(reader);
    }
    std::fwrite(dump.constData(), 1, size_t(dump.size()), stdout);
    return 0;
}
