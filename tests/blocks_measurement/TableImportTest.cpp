// The table imports: text files, the Quintel2 XML table and the Quintel
// Paradox pair, with their messages; a failed import leaves the table.
#include "MeasurementTestTree.h"
#include "TableTestRows.h"
#include "blocks/measurement/TableImports.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "config/SystemFunc.h"
#include "support/ParadoxFixture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Rows = TableTestRows;

// What an earlier edit left in the grid; a failed import keeps it.
TTableCells before()
{
    // Row 1 is 7/70. Every import test starts from this, and a failed import must leave it as it
    // is.
    TTableCells c;
    c.In[1] = "7";
    c.Out[1] = "70";
    return c;
}
const Rows Before = {{"7", "70"}};

QStringList texts(const TQueuedDialogService& d)
{
    // Collects the texts of every message shown, in order, for comparing with the expected list.
    QStringList t;
    for (const TMessageDlgRequest& m : d.Messages)
        t << m.Text;
    return t;
}

Rows numbered(int n, int scale)
{
    // Row i holds IN i and OUT i times scale, so numbered(20, 10) is the first 20 lines of
    // lines25.
    Rows r;
    for (int i = 0; i < n; ++i)
        r.emplace_back(QByteArray::number(i), QByteArray::number(i * scale));
    return r;
}

TEST(TableImport, TextFiles)
{
    QByteArray lines25;
    for (int i = 0; i < 25; ++i)
        lines25 += QByteArray::number(i) + ";" + QByteArray::number(i * 10) + "\r\n";
    const struct
    {
        const char* name;
        QByteArray text;
        Rows rows;
        QStringList messages;
    } cases[] = {
        {"separators",
         "0;0\r\n10;100\r\n\r\n  20 250  \r\n30\t300\n",
         {{"0", "0"}, {"10", "100"}, {"20", "250"}, {"30", "300"}},
         {}},
        {"a lone number is OUT", "12\r\n", {{"0", "12"}}, {}},
        {"a header of two words", "IN;OUT\r\n1;2\r\n", {{"0", "0"}, {"1", "2"}}, {}},
        {"end marker", "-999999;-999999\r\n", {{"-999998", "-999998"}}, {}},
        {"25 lines", lines25, numbered(20, 10), {"Max. 20 values possible (imported values ignored)!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecimalSeparator = '.';
        TestTempDir dir;
        ASSERT_TRUE(dir.write("table.txt", c.text));
        TQueuedDialogService dialogs;
        dialogs.FileAnswers.enqueue(dir.file("table.txt"));
        for (int i = 0; i < c.messages.size(); ++i)
            dialogs.MessageAnswers.enqueue(mrOk);
        // Each table page keeps its own import directory. Setting it to "/nowhere" shows that it
        // is the file dialog's start folder, and that only the LinTab page's directory is
        // replaced.
        TableImportDir(TTablePage::LinTab) = "/nowhere";
        TTableCells cells = before();
        const TTableImportResult r = ImportTextTable(TTablePage::LinTab, cells);
        EXPECT_TRUE(r.Changed);
        EXPECT_TRUE(r.FocusGrid);
        EXPECT_EQ(RowsOf(cells), c.rows);
        EXPECT_EQ(texts(dialogs), c.messages);
        EXPECT_EQ(dialogs.FileStarts, QStringList{"/nowhere"});
        EXPECT_EQ(dialogs.FileCaptions, QStringList{"Import from text file "});
        // After the import the page remembers the chosen file's folder as an absolute path.
        EXPECT_EQ(TableImportDir(TTablePage::LinTab), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_EQ(TableImportDir(TTablePage::DravexQCalc), "");
    }
}

TEST(TableImport, UnreadableTextFileOrCancelLeavesTheTable)
{
    TestTempDir dir;
    TQueuedDialogService dialogs;
    // A missing file gives one "Error occured !" error message, and the table keeps its rows.
    dialogs.FileAnswers.enqueue(dir.file("missing.txt"));
    dialogs.MessageAnswers.enqueue(mrOk);
    TTableCells cells = before();
    EXPECT_FALSE(ImportTextTable(TTablePage::LinTab, cells).Changed);
    EXPECT_EQ(RowsOf(cells), Before);
    EXPECT_EQ(texts(dialogs), QStringList{"Error occured !"});
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);

    // An empty path means the dialog was cancelled: nothing changes and no further message is
    // added.
    dialogs.FileAnswers.enqueue(QString()); // cancelled
    EXPECT_FALSE(ImportQuintelXmlTable(TTablePage::LinTab, cells).Changed);
    dialogs.FileAnswers.enqueue(QString());
    EXPECT_FALSE(ImportQuintelParadoxTable(cells).Changed);
    EXPECT_EQ(RowsOf(cells), Before);
}

// Builds an XML table whose row i has IN "i.5" and OUT 2i. The descriptions and station id can be
// varied to trigger each check.
QByteArray quintelXml(int values, const QByteArray& description = "Quintel2 W-Q table",
                      const QByteArray& in = "Water level", const QByteArray& out = "k*A",
                      const QByteArray& station = "0000000001")
{
    QByteArray s =
        "<?xml version=\"1.0\"?>\r\n<TABLE>\r\n <DESCRIPTION>" + description + "</DESCRIPTION>\r\n";
    s += " <INVALUE><DESCRIPTION>" + in + "</DESCRIPTION><UNIT>m</UNIT></INVALUE>\r\n";
    s += " <OUTVALUE><DESCRIPTION>" + out + "</DESCRIPTION><UNIT>m3</UNIT></OUTVALUE>\r\n";
    s += " <STATIONID>" + station + "</STATIONID>\r\n <VALUES>\r\n";
    for (int i = 0; i < values; ++i)
        s += "  <VALUE><IN>" + QByteArray::number(i) + ".5</IN><OUT>" + QByteArray::number(i * 2) +
             "</OUT></VALUE>\r\n";
    return s + " </VALUES>\r\n</TABLE>\r\n";
}

Rows xmlRows(int n)
{
    Rows r;
    for (int i = 0; i < n; ++i)
        r.emplace_back(QByteArray::number(i) + ".5", QByteArray::number(i * 2));
    return r;
}

TEST(TableImport, QuintelXmlFiles)
{
    const QString number = "Number  ";
    const struct
    {
        const char* name;
        QByteArray xml;
        Rows rows;
        QStringList messages;
    } cases[] = {
        {"20 values", quintelXml(20), xmlRows(20), {}},
        {"21 values", quintelXml(21), xmlRows(20), {"Max. 20 values possible (imported values ignored)!"}},
        {"too short",
         "<TABLE><DESCRIPTION>Quintel</DESCRIPTION></TABLE>",
         Before,
         {"File length not correct!"}},
        {"not Quintel", quintelXml(2, "quintel2"), Before, {"File not generated by Quintel2!"}},
        {"not a water level",
         quintelXml(2, "Quintel2", "Discharge"),
         xmlRows(2),
         {"IN value is not WATER LEVEL!"}},
        {"not k*A", quintelXml(2, "Quintel2", "WATER LEVEL", "K*A"), xmlRows(2), {"OUT value is not k*A!"}},
        {"other station",
         quintelXml(1, "Quintel2", "water level", "k*A", "4711"),
         xmlRows(1),
         {number + "4711 <=> 0000000001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementTree t("025");
        FuncTreeItems = &t.tree;
        DecimalSeparator = '.';
        TestTempDir dir;
        ASSERT_TRUE(dir.write("Q.XML", c.xml));
        TQueuedDialogService dialogs;
        dialogs.FileAnswers.enqueue(dir.file("Q.XML"));
        for (int i = 0; i < c.messages.size(); ++i)
            dialogs.MessageAnswers.enqueue(mrOk);
        TTableCells cells = before();
        const TTableImportResult r = ImportQuintelXmlTable(TTablePage::DravexQCalc, cells);
        // Changed is true exactly when rows were taken over. FocusGrid stays false for this
        // import.
        EXPECT_EQ(r.Changed, c.rows != Before);
        EXPECT_FALSE(r.FocusGrid);
        EXPECT_EQ(RowsOf(cells), c.rows);
        EXPECT_EQ(texts(dialogs), c.messages);
        EXPECT_EQ(dialogs.FileCaptions, QStringList{"Import Quintel2 XML table"});
        FuncTreeItems = nullptr;
    }
}

// The index table holds a name and a long index per record. The values table holds IN and OUT
// numbers.
const QList<TParadoxFixtureField> IndexFields = {{"NAME", pxfAlpha, 20}, {"INDEX", pxfLong, 4}};
const QList<TParadoxFixtureField> ValueFields = {{"INVAL", pxfNumber, 8}, {"OUTVAL", pxfNumber, 8}};

QList<QByteArrayList> valueRecords(int n)
{
    QList<QByteArrayList> r;
    for (int i = 0; i < n; ++i)
        r.append({QByteArray::number(i) + ".25", QByteArray::number(i * 3)});
    return r;
}

Rows paradoxRows(int n)
{
    Rows r;
    for (int i = 0; i < n; ++i)
        r.emplace_back(QByteArray::number(i) + ".25", QByteArray::number(i * 3));
    return r;
}

void patch(const QString& path, qint64 at, const QByteArray& bytes)
{
    // Overwrites bytes in place at the given offset, leaving the file's length unchanged.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(bytes);
}

TEST(TableImport, QuintelParadoxTables)
{
    using Damage = std::function<void(const QString& index, const QString& values)>;
    const struct
    {
        const char* name;
        int lastIndex;
        const char* valuesName;
        int values;
        Damage damage;
        Rows rows;
    } cases[] = {
        {"index 12", 12, "STABT012.DB", 3, {}, paradoxRows(3)},
        {"index 1234, lower-case name", 1234, "stabt123.db", 2, {}, paradoxRows(2)},
        {"more than 20 records", 7, "STABT007.DB", 22, {}, paradoxRows(20)},
        {"no values table", 5, "STABT006.DB", 2, {}, Before},
        {"index without records", -1, "STABT000.DB", 2, {}, Before},
        {"values table cut short", 1, "STABT001.DB", 2,
         [](const QString&, const QString& v) { QFile::resize(v, QFileInfo(v).size() - 100); }, Before},
        {"block pointing to itself", 1, "STABT001.DB", 2,
         [](const QString&, const QString& v) { patch(v, 0x800, QByteArray("\x01\x00", 2)); }, Before},
        {"encrypted index", 1, "STABT001.DB", 2,
         [](const QString& i, const QString&) { patch(i, 0x25, QByteArray("\x11\x22\x33\x44", 4)); }, Before},
        {"empty value", 1, "STABT001.DB", 0,
         [](const QString&, const QString& v) {
             WriteParadoxFixture(v, ValueFields, {{"1", ""}});
         },
         Before},
        {"text field", 1, "STABT001.DB", 0,
         [](const QString&, const QString& v) {
             WriteParadoxFixture(v, {{"INVAL", pxfAlpha, 8}, {"OUTVAL", pxfNumber, 8}}, {{"1", "2"}});
         },
         Before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecimalSeparator = '.';
        TestTempDir dir;
        const QString index = dir.file("STAB0001.DB");
        QList<QByteArrayList> indexRecords;
        if (c.lastIndex >= 0)
            indexRecords = {{"first", "1"}, {"last", QByteArray::number(c.lastIndex)}};
        ASSERT_TRUE(WriteParadoxFixture(index, IndexFields, indexRecords));
        const QString values = dir.file(c.valuesName);
        ASSERT_TRUE(WriteParadoxFixture(values, ValueFields, valueRecords(c.values)));
        if (c.damage)
            c.damage(index, values);
        TQueuedDialogService dialogs;
        dialogs.FileAnswers.enqueue(index);
        // Every case expected to keep Before is a failure, which must show one "Table error
        // occured !" and set no Changed flag.
        const bool fails = c.rows == Before;
        if (fails)
            dialogs.MessageAnswers.enqueue(mrOk);
        TTableCells cells = before();
        const TTableImportResult r = ImportQuintelParadoxTable(cells);
        EXPECT_EQ(r.Changed, !fails);
        EXPECT_EQ(RowsOf(cells), c.rows);
        EXPECT_EQ(texts(dialogs), fails ? QStringList{"Table error occured !"} : QStringList{});
        EXPECT_EQ(dialogs.FileCaptions, QStringList{"Import QUINTEL table"});
    }
}

TEST(TableImport, ValuesTableNames)
{
    EXPECT_EQ(QuintelValuesTableName(7), "STABT007");
    EXPECT_EQ(QuintelValuesTableName(12), "STABT012");
    // An index with four digits keeps only its first three: 1234 gives STABT123.
    EXPECT_EQ(QuintelValuesTableName(1234), "STABT123");
}

} // namespace
