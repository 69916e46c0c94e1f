#include "platform/ParadoxTable.h"
#include "support/ParadoxFixture.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using platform::OpenParadoxTable;

namespace {
const QList<TParadoxFixtureField> Fields = {
    {"NR", pxfAlpha, 10}, {"Name", pxfAlpha, 20}, {"COUNT", pxfLong, 4}};

QString WriteSample(const TestTempDir& dir, int records = 2)
{
    QList<QByteArrayList> rows;
    for (int i = 0; i < records; ++i)
        rows.append({"ST" + QByteArray::number(i), i == 0 ? QByteArray("M\xfcnchen") : QByteArray(), "42"});
    const QString path = dir.file("T.DB");
    EXPECT_TRUE(WriteParadoxFixture(path, Fields, rows));
    return path;
}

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
    EXPECT_EQ(table->FieldIndex("name"), 1);
    EXPECT_EQ(table->FieldIndex("WS_PATH"), -1);
    QByteArray v;
    ASSERT_TRUE(table->Text(0, table->FieldIndex("NAME"), v, error));
    EXPECT_EQ(v, QByteArray("M\xfcnchen")); // the file's bytes, not recoded
    ASSERT_TRUE(table->Text(1, 1, v, error));
    EXPECT_EQ(v, QByteArray());
    ASSERT_TRUE(table->Text(1, 2, v, error));
    EXPECT_EQ(v, QByteArray("42"));
    EXPECT_FALSE(table->Text(2, 0, v, error));
    EXPECT_FALSE(table->Text(0, 3, v, error));
}

TEST(ParadoxTable, RefusesFieldsOfOtherKinds)
{
    TestTempDir dir;
    const QString path = dir.file("D.DB");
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
        TestTempDir dir;
        const QString path = WriteSample(dir);
        c.damage(path);
        QString error;
        EXPECT_FALSE(OpenParadoxTable(path, error));
        EXPECT_FALSE(error.isEmpty());
    }
}
