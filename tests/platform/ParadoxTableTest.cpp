/*
 * Exercises the Paradox table reader and appender. Tables are built with WriteParadoxFixture or
 * CreateParadoxTable, opened with OpenParadoxTable or OpenParadoxTableForAppend, and read through
 * FieldIndex, Text, Bytes and DateTime by record and field number. Damage is made in two ways: by
 * patching bytes at fixed offsets, or by overwriting random bytes drawn from a fixed-seed
 * generator, so every run damages the same places. Every damaged input must either be refused with
 * a nonempty error or be read without going past its files. HeaderWord and RecordAt find where a
 * record lies in the file so that its blob pointer can be overwritten.
 */
#include "platform/ParadoxTable.h"
#include "support/ParadoxFixture.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using platform::OpenParadoxTable;

namespace {
// Two alpha fields of 10 and 20 bytes, then a 4-byte long.
const QList<TParadoxFixtureField> Fields = {
    {"NR", pxfAlpha, 10}, {"Name", pxfAlpha, 20}, {"COUNT", pxfLong, 4}};

// Row i gets NR "ST<i>" and COUNT "42", while only row 0 has a Name; by default two rows are
// written.
QString WriteSample(const TestTempDir& dir, int records = 2)
{
    QList<QByteArrayList> rows;
    for (int i = 0; i < records; ++i)
        rows.append({"ST" + QByteArray::number(i), i == 0 ? QByteArray("M\xfcnchen") : QByteArray(), "42"});
    const QString path = dir.file("T.DB");
    EXPECT_TRUE(WriteParadoxFixture(path, Fields, rows));
    return path;
}

// ReadWrite overwrites bytes in place without truncating the rest of the file; the QFile
// destructor closes and flushes it.
void Patch(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(bytes);
}
} // namespace

TEST(ParadoxTable, ReadsTextsAndNumbersByFieldName)
{
    TestTempDir dir;
    QString error;
    auto table = OpenParadoxTable(WriteSample(dir), error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->RecordCount(), 2);
    // Names are matched regardless of case, and an unknown name gives -1.
    EXPECT_EQ(table->FieldIndex("name"), 1);
    EXPECT_EQ(table->FieldIndex("WS_PATH"), -1);
    QByteArray v;
    ASSERT_TRUE(table->Text(0, table->FieldIndex("NAME"), v, error));
    EXPECT_EQ(v, QByteArray("M\xfcnchen")); // the file's bytes, not recoded
    ASSERT_TRUE(table->Text(1, 1, v, error));
    EXPECT_EQ(v, QByteArray());
    ASSERT_TRUE(table->Text(1, 2, v, error));
    EXPECT_EQ(v, QByteArray("42"));
    // Record 2 is past the two records, and field 3 is past the three fields.
    EXPECT_FALSE(table->Text(2, 0, v, error));
    EXPECT_FALSE(table->Text(0, 3, v, error));
}

TEST(ParadoxTable, RefusesFieldsOfOtherKinds)
{
    TestTempDir dir;
    const QString path = dir.file("D.DB");
    // One date field with one empty row: the table opens, but Text refuses the field and says why.
    ASSERT_TRUE(WriteParadoxFixture(path, {{"WHEN", pxfDate, 4}}, {{""}}));
    QString error;
    auto table = OpenParadoxTable(path, error);
    ASSERT_TRUE(table) << error.toStdString();
    QByteArray v;
    EXPECT_FALSE(table->Text(0, 0, v, error));
    EXPECT_FALSE(error.isEmpty());
}

// pxlib would follow a damaged block chain for ever or read past the file.
TEST(ParadoxTable, RefusesDamagedFilesBeforePxlibReadsThem)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> damage;
    };
    // Each case damages a fresh sample in the single way its name gives, and every one must be
    // refused with a reason.
    const std::vector<Case> cases = {
        {"missing file", [](const QString& p) { QFile::remove(p); }},
        {"cut in the header", [](const QString& p) { QFile::resize(p, 40); }},
        {"cut in the data block", [](const QString& p) { QFile::resize(p, QFileInfo(p).size() - 100); }},
        {"block pointing to itself", [](const QString& p) { Patch(p, 0x800, QByteArray("\x01\x00", 2)); }},
        {"first block beyond the file", [](const QString& p) { Patch(p, 0x0E, QByteArray("\x09\x00", 2)); }},
        {"header larger than the file", [](const QString& p) { Patch(p, 0x02, QByteArray("\x00\xf0", 2)); }},
        {"index file", [](const QString& p) { Patch(p, 0x04, QByteArray("\x01", 1)); }},
        {"encrypted", [](const QString& p) { Patch(p, 0x25, QByteArray("\x01\x02\x03\x04", 4)); }},
        {"encrypted, key in the data header",
         [](const QString& p) { Patch(p, 0x5C, QByteArray("\x01\x02", 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory per case keeps one case's damage from reaching the next.
        TestTempDir dir;
        const QString path = WriteSample(dir);
        c.damage(path);
        QString error;
        EXPECT_FALSE(OpenParadoxTable(path, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

namespace {
// Station number, comment, configuration and time of an earlier program's table.
const QList<TParadoxFixtureField> BlobFields = {
    {"No", pxfAlpha, 10}, {"Memo", pxfMemoBLOb, 30}, {"Data", pxfBLOb, 10}, {"DateSave", pxfTimestamp, 8}};
constexpr int PointerOfData = 10 + 30; // the Data field's pointer (no leader)

// Byte i is i * 7 + i / 256, cut to a char: i = 1 gives 7, and i = 256 gives 1793, which is 1 once
// cut. Adding i / 256 shifts each 256-byte run by one, so a 5000-byte pattern does not repeat
// every 256 bytes.
QByteArray Pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7 + i / 256);
    return b;
}

// Reads the little-endian 16-bit word at offset at: bytes 0x34 0x12 give 0x1234.
quint16 HeaderWord(const QString& path, int at)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray head = f.read(at + 2);
    return quint16(quint8(head[at]) | quint8(head[at + 1]) << 8);
}

// Where the record's bytes start in the file (records of the first block).
qint64 RecordAt(const QString& path, int record)
{
    // The word at 0x02 is taken as where the first block starts and the word at 0x00 as the record
    // length, with 6 bytes skipped before the first record. For example, 2048 and 58 would place
    // record 1 at 2048 + 6 + 58 = 2112.
    return HeaderWord(path, 0x02) + 6 + qint64(record) * HeaderWord(path, 0x00);
}
} // namespace

TEST(ParadoxTable, ReadsMemosBlobsAndTimeStamps)
{
    TestTempDir dir;
    const QString path = dir.file("CNF2.DB");
    const QByteArray longMemo = "A comment longer than the twenty bytes the record keeps of it";
    // The rows cover a short memo with a 200-byte blob, a long memo with a 5000-byte blob and no
    // time, and an empty memo and blob.
    ASSERT_TRUE(WriteParadoxFixture(path, BlobFields,
                                    {{"1", "short", Pattern(200), "2019-03-04 05:06:07"},
                                     {"2", longMemo, Pattern(5000), ""},
                                     {"3", "", "", "1999-12-31 23:59:59"}}));
    QString error;
    auto table = OpenParadoxTable(path, error);
    ASSERT_TRUE(table) << error.toStdString();
    const int memo = table->FieldIndex("MEMO"), data = table->FieldIndex("data"),
              when = table->FieldIndex("DateSave");
    EXPECT_EQ(table->FieldKind(memo), platform::ParadoxFieldKind::Memo);
    EXPECT_EQ(table->FieldKind(data), platform::ParadoxFieldKind::Blob);
    EXPECT_EQ(table->FieldKind(when), platform::ParadoxFieldKind::DateTime);
    QByteArray v;
    QDateTime t;
    ASSERT_TRUE(table->Bytes(0, memo, v, error)) << error.toStdString();
    EXPECT_EQ(v, "short");
    ASSERT_TRUE(table->Bytes(0, data, v, error)) << error.toStdString(); // a block shared by small blobs
    EXPECT_EQ(v, Pattern(200));
    ASSERT_TRUE(table->DateTime(0, when, t, error));
    EXPECT_EQ(t, QDateTime(QDate(2019, 3, 4), QTime(5, 6, 7)));
    ASSERT_TRUE(table->Bytes(1, memo, v, error)) << error.toStdString();
    EXPECT_EQ(v, longMemo);
    ASSERT_TRUE(table->Bytes(1, data, v, error)) << error.toStdString(); // a blob of its own blocks
    EXPECT_EQ(v, Pattern(5000));
    ASSERT_TRUE(table->DateTime(1, when, t, error));
    // An empty timestamp is read successfully as an invalid QDateTime.
    EXPECT_FALSE(t.isValid());
    ASSERT_TRUE(table->Bytes(2, data, v, error));
    EXPECT_TRUE(v.isEmpty());
    ASSERT_TRUE(table->DateTime(2, when, t, error));
    EXPECT_EQ(t, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    // Fields of another kind are refused by each reader.
    EXPECT_FALSE(table->Text(0, memo, v, error));
    EXPECT_FALSE(table->Bytes(0, table->FieldIndex("No"), v, error));
    EXPECT_FALSE(table->DateTime(0, data, t, error));
}

// The pointers of a memo file are outside input: whatever they say, the
// read stays within the file and fails with a reason.
TEST(ParadoxTable, RefusesBlobPointersThatDoNotFitTheMemoFile)
{
    struct Case
    {
        const char* name;
        int record;
        QByteArray pointer; // offset/index, length, modification number
        bool removeMemoFile;
    };
    // Lays out v little-endian: 0x10ff becomes ff 10 00 00.
    const auto le32 = [](quint32 v) {
        const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                               char((v >> 24) & 0xff)};
        return QByteArray(bytes, 4);
    };
    // Each pointer is written over the Data field of the given record as 4 + 4 + 2 bytes, and each
    // case must make Bytes fail.
    const std::vector<Case> cases = {
        {"memo file missing", 0, {}, true},
        {"length past the file", 1, le32(0x10ff) + le32(0x7fffffff) + QByteArray(2, '\0'), false},
        {"huge length", 1, le32(0x10ff) + le32(0xffffffff) + QByteArray(2, '\0'), false},
        {"block beyond the file", 1, le32(0x7fff00ff) + le32(5000) + QByteArray(2, '\0'), false},
        {"the header block", 1, le32(0x00ff) + le32(5000) + QByteArray(2, '\0'), false},
        {"length unlike the block's", 1, le32(0x10ff) + le32(4999) + QByteArray(2, '\0'), false},
        {"small-blob index past the table", 0, le32(0x1040) + le32(200) + QByteArray(2, '\0'), false},
        {"single blob read as small blob", 1, le32(0x1000) + le32(5000) + QByteArray(2, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTempDir dir;
        const QString path = dir.file("CNF2.DB");
        ASSERT_TRUE(WriteParadoxFixture(path, BlobFields,
                                        {{"1", "", Pattern(200), ""}, {"2", "", Pattern(5000), ""}}));
        if (c.removeMemoFile) {
            ASSERT_TRUE(QFile::remove(ParadoxFixtureMemoPath(path)));
        }
        // The missing-memo case leaves the record as written.
        if (!c.pointer.isEmpty())
            Patch(path, RecordAt(path, c.record) + PointerOfData, c.pointer);
        QString error;
        auto table = OpenParadoxTable(path, error);
        ASSERT_TRUE(table) << error.toStdString();
        // The output is preset so the test can check that a failed read clears it.
        QByteArray v = "left";
        EXPECT_FALSE(table->Bytes(c.record, table->FieldIndex("Data"), v, error));
        EXPECT_TRUE(v.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

// Tables changed at random places: whatever a damaged file says, opening
// and reading every field either works or fails with a reason.
TEST(ParadoxTable, DamagedTablesAreReadWithinTheirFiles)
{
    TestTempDir dir;
    const QString good = dir.file("GOOD.DB");
    ASSERT_TRUE(WriteParadoxFixture(good, BlobFields,
                                    {{"1", "memo", Pattern(200), "2019-03-04 05:06:07"},
                                     {"2", QByteArray(100, 'm'), Pattern(5000), ""},
                                     {"3", "", Pattern(3), "2001-01-01 00:00:00"}}));
    QFile db(good), mb(ParadoxFixtureMemoPath(good));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly) && mb.open(QIODevice::ReadOnly));
    const QByteArray dbBytes = db.readAll(), mbBytes = mb.readAll();
    // Fixed-seed linear congruential generator; dropping the low 8 bits gives better-mixed values,
    // and the same seed damages the same bytes on every run.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int opened = 0;
    for (int round = 0; round < 120; ++round) {
        QByteArray d = dbBytes, m = mbBytes;
        // Every third round damages the memo file and the others the table, with 1 to 4 bytes per
        // round as round % 4 grows.
        QByteArray& target = round % 3 == 2 ? m : d;
        for (int k = 0; k < 1 + round % 4; ++k)
            target[int(next() % quint32(target.size()))] = char(next());
        const QString path = dir.file(QStringLiteral("M%1.DB").arg(round));
        QFile out(path), outMemo(ParadoxFixtureMemoPath(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && outMemo.open(QIODevice::WriteOnly));
        out.write(d);
        outMemo.write(m);
        out.close();
        outMemo.close();
        QString error;
        auto table = OpenParadoxTable(path, error);
        if (!table)
            continue;
        ++opened;
        // A table that opens may claim at most 3 * 4096 records, which also keeps the read loop
        // below bounded.
        ASSERT_LE(table->RecordCount(), 3 * 4096);
        for (int r = 0; r < table->RecordCount(); ++r)
            for (int f = 0; f < 4; ++f) {
                QByteArray v;
                QDateTime t;
                // Results are ignored: every reader runs on every field whatever its kind, and
                // only has to return, with the output no larger than the memo file.
                table->Text(r, f, v, error);
                table->Bytes(r, f, v, error);
                table->DateTime(r, f, t, error);
                EXPECT_LE(v.size(), mbBytes.size());
            }
    }
    // Most damage leaves a table that opens and is read.
    EXPECT_GT(opened, 60);
}

namespace {

// A date field, whose width is given as 0, and an 8-byte text field.
const QList<platform::TableField> NewFields = {{"D_FROM", platform::ParadoxFieldKind::Date, 0},
                                               {"NAME", platform::ParadoxFieldKind::Text, 8}};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Appends a record and reads every text of the table.
void AppendAndRead(platform::RecordTable& table)
{
    // The 11-byte name is longer than the field, and it is taken back if the append works. Reading
    // stops after 5000 records, since a damaged count may be far larger; every result is ignored.
    QString error;
    const int name = table.FieldIndex("NAME");
    if (table.Append({{name, "ABCDEFGHIJK", {}}, {table.FieldIndex("D_FROM"), {}, QDate(2024, 1, 15)}},
                     error))
        table.RemoveAppended(error);
    QByteArray v;
    for (int r = 0; r < table.RecordCount() && r < 5000; ++r)
        table.Text(r, name, v, error);
}

} // namespace

TEST(ParadoxTable, CreatedTablesTakeRecordsAndGiveThemBack)
{
    TestTempDir dir;
    const QString path = dir.file("NEW.DB");
    QString error;
    // Creates an empty table that the append handle below opens.
    ASSERT_TRUE(platform::CreateParadoxTable(path, NewFields, error)) << error.toStdString();
    {
        auto table = platform::OpenParadoxTableForAppend(path, error);
        ASSERT_TRUE(table) << error.toStdString();
        EXPECT_EQ(table->FieldKind(0), platform::ParadoxFieldKind::Date);
        EXPECT_EQ(table->FieldKind(1), platform::ParadoxFieldKind::Text);
        // Texts are cut to the field; an invalid date leaves the field empty.
        for (const char* name : {"ED000", "ED001x", "ABCDEFGHIJ"})
            ASSERT_TRUE(table->Append({{1, name, {}}, {0, {}, QDate()}}, error)) << error.toStdString();
        ASSERT_TRUE(table->Append({{1, "LAST", {}}}, error));
        // Takes back "LAST", which leaves three records. A second call fails, since there is
        // nothing appended left to take back.
        ASSERT_TRUE(table->RemoveAppended(error)) << error.toStdString();
        EXPECT_FALSE(table->RemoveAppended(error));
        // There is no field 7.
        EXPECT_FALSE(table->Append({{7, "x", {}}}, error));
    }
    // The append handle has gone out of scope, so the file is read as written.
    auto read = OpenParadoxTable(path, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->RecordCount(), 3);
    QByteArrayList names;
    for (int r = 0; r < 3; ++r) {
        QByteArray v;
        ASSERT_TRUE(read->Text(r, 1, v, error));
        names.append(v);
    }
    EXPECT_EQ(names, (QByteArrayList{"ED000", "ED001x", "ABCDEFGH"}));
    EXPECT_EQ(read->FieldKind(0), platform::ParadoxFieldKind::Date);
    // Level 7 in the header's version byte.
    EXPECT_EQ(quint8(ReadAll(path).at(0x39)), 0x0C);
    // Opening a missing table for append fails without creating the file.
    EXPECT_FALSE(platform::OpenParadoxTableForAppend(dir.file("MISSING.DB"), error));
    EXPECT_FALSE(QFileInfo::exists(dir.file("MISSING.DB")));
}

TEST(ParadoxTable, DamagedTablesAreAppendedWithinTheirFiles)
{
    TestTempDir dir;
    const QString path = dir.file("GOOD.DB");
    QString error;
    ASSERT_TRUE(platform::CreateParadoxTable(path, NewFields, error));
    {
        auto table = platform::OpenParadoxTableForAppend(path, error);
        ASSERT_TRUE(table);
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(table->Append({{1, "ED" + QByteArray::number(i), {}}}, error));
    }
    const QByteArray good = ReadAll(path);
    quint32 seed = 4711;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int opened = 0;
    for (int round = 0; round < 120; ++round) {
        QByteArray bytes = good;
        // Mostly the header, where counts and lengths live.
        for (int k = 0; k < 1 + round % 3; ++k) {
            const quint32 span = round % 2 ? quint32(bytes.size()) : 0x100u;
            bytes[int(next() % span)] = char(next());
        }
        const QString mutated = dir.file(QStringLiteral("M%1.DB").arg(round));
        WriteAll(mutated, bytes);
        auto table = platform::OpenParadoxTableForAppend(mutated, error);
        if (!table)
            continue;
        ++opened;
        AppendAndRead(*table);
    }
    // More than 30 of the 120 damaged tables must open and go through an append and a full read.
    EXPECT_GT(opened, 30);
}
