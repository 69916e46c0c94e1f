// Prints a stored-data text (a raw-data file as the read-out keeps it) one
// line per item and value; see tests/support/StoredDataDump.h for the columns.
#include "common/LangText.h"
#include "support/StoredDataDump.h"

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
    TRohDatReader reader;
    reader.Initialize();
    reader.LoadFile(path);
    const QByteArray dump = DumpStoredData(reader);
    std::fwrite(dump.constData(), 1, size_t(dump.size()), stdout);
    return 0;
}
