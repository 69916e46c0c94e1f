// Appending to dBase tables through shapelib: records with texts and dates,
// taking one back, and damaged headers refused before shapelib reads them.
#include "platform/ParadoxTable.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// shapelib writes the name with ".dbf".
QString WriteTable(const TestTempDir& dir, int records)
{
    // Creates three fields, a date, an 8-byte string and a 4-digit integer, and writes only the
    // string and integer, so every date stays blank. With records = 2, the names are ED0 and ED1
    // and the counts 0 and 1.
    const QString path = dir.file("T.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    EXPECT_TRUE(h);
    DBFAddField(h, "D_FROM", FTDate, 8, 0);
    DBFAddField(h, "NAME", FTString, 8, 0);
    DBFAddField(h, "COUNT", FTInteger, 4, 0);
    for (int i = 0; i < records; ++i) {
        DBFWriteStringAttribute(h, i, 1, ("ED" + QByteArray::number(i)).constData());
        DBFWriteIntegerAttribute(h, i, 2, i);
    }
    DBFClose(h);
    return path;
}

} // namespace

TEST(DBaseTable, AppendsTextsAndDatesAndTakesARecordBack)
{
    TestTempDir dir;
    const QString path = WriteTable(dir, 2);
    QString error;
    {
        // The block ends the table's life before shapelib opens the file again below.
        auto table = platform::OpenDBaseTableForAppend(path, error);
        ASSERT_TRUE(table) << error.toStdString();
        // The name is found regardless of case.
        EXPECT_EQ(table->FieldIndex("name"), 1);
        EXPECT_EQ(table->FieldKind(0), platform::ParadoxFieldKind::Date);
        EXPECT_EQ(table->FieldKind(1), platform::ParadoxFieldKind::Text);
        EXPECT_EQ(table->FieldKind(2), platform::ParadoxFieldKind::Other);
        // Field 2, an integer of kind Other, takes no values.
        EXPECT_FALSE(table->Append({{2, "1", {}}}, error));
        // This becomes record 2, after the two written above, and its date is stored as 20240115.
        ASSERT_TRUE(table->Append({{0, {}, QDate(2024, 1, 15)}, {1, "ED002", {}}}, error))
            << error.toStdString();
        ASSERT_TRUE(table->Append({{1, "ED003", {}}}, error));
        // Only the last append, record 3, is taken back. It stays in the file, marked deleted and
        // read as empty text, so the count remains 4.
        ASSERT_TRUE(table->RemoveAppended(error));
        QByteArray v;
        ASSERT_TRUE(table->Text(3, 1, v, error));
        EXPECT_TRUE(v.isEmpty());
        ASSERT_TRUE(table->Text(2, 1, v, error));
        EXPECT_EQ(v, "ED002");
    }
    DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
    ASSERT_TRUE(h);
    EXPECT_EQ(DBFGetRecordCount(h), 4);
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 0), "20240115");
    EXPECT_TRUE(DBFIsRecordDeleted(h, 3));
    DBFClose(h);
}

TEST(DBaseTable, DamagedHeadersAreRefusedAndTheRestAppendedWithinTheFile)
{
    TestTempDir dir;
    const QString path = WriteTable(dir, 30);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    struct Case
    {
        const char* what;
        int at;
        char byte;
        bool opens;
    };
    // Each case overwrites one header byte at the offset its name describes; only the last,
    // writing 0x03 at byte 0, must still open.
    const Case cases[] = {
        {"record count beyond the file", 6, char(0x7F), false},      {"header length too small", 8, 5, false},
        {"header length beyond the file", 9, char(0x7F), false},     {"record length 0", 10, 0, false},
        {"field wider than the record", 32 + 16, char(0xFF), false}, {"sound", 0, 0x03, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        bytes[c.at] = c.byte;
        // The record length is a 16-bit little-endian word at bytes 10 and 11, so byte 11 is
        // cleared too to make it 0.
        if (c.at == 10)
            bytes[11] = 0;
        const QString mutated = dir.file(QStringLiteral("M.dbf"));
        QFile out(mutated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QString error;
        auto table = platform::OpenDBaseTableForAppend(mutated, error);
        EXPECT_EQ(bool(table), c.opens) << error.toStdString();
        // A table that opens must take an append and read every record's name.
        if (table) {
            ASSERT_TRUE(table->Append({{1, "X", {}}}, error));
            QByteArray v;
            for (int r = 0; r < table->RecordCount(); ++r)
                EXPECT_TRUE(table->Text(r, 1, v, error));
        }
    }
    QString error;
    // Opening a missing file fails without creating it.
    EXPECT_FALSE(platform::OpenDBaseTableForAppend(dir.file("missing.dbf"), error));
    EXPECT_FALSE(QFile::exists(dir.file("missing.dbf")));
}
