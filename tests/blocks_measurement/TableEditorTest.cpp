// The value table without its grid: normalising, the order of equal IN
// values the quicksort leaves, the "+" and "-" rules and the stored lists.
#include "blocks/measurement/TableEditor.h"
#include "TableTestRows.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "support/QueuedDialogService.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Rows = TableTestRows;

// Element 0 of the rows goes to table row 1, because the cell arrays are indexed from 1.
TTableCells cellsOf(const Rows& rows)
{
    TTableCells c;
    for (size_t i = 0; i < rows.size(); ++i) {
        c.In[int(i) + 1] = rows[i].first;
        c.Out[int(i) + 1] = rows[i].second;
    }
    return c;
}

TEST(TableEditor, Normalising)
{
    const struct
    {
        const char* name;
        Rows in;
        Rows out;
        // The number of rows dropped for duplicate IN values. When it is above 0, exactly one
        // warning is expected, answered with mrOk.
        int equal;
    } cases[] = {
        {"sorted by IN", {{"3", "30"}, {"1", "10"}, {"2", "20"}}, {{"1", "10"}, {"2", "20"}, {"3", "30"}}, 0},
        {"equal at 5 decimals", {{"5", "1"}, {"5.000001", "2"}}, {{"5", "2"}}, 1},
        {"letters in IN", {{"1", "10"}, {"abc", "20"}, {"3", "30"}}, {{"1", "10"}, {"3", "30"}}, 0},
        {"empty IN between rows", {{"1", "10"}, {"", "20"}, {"3", "30"}}, {{"1", "10"}, {"3", "30"}}, 0},
        {"one row", {{"7", "x"}}, {{"7", "0"}}, 0},
        {"rounded to single", {{"12.3456789", "1.234567"}}, {{"12.34568", "1.23457"}}, 0},
        {"end marker in IN", {{"-999999", "-999999"}}, {{"-999998", "-999999"}}, 0},
        // Equal IN values: the quicksort's order decides which row stays.
        {"OUT 4 and 7", {{"2", "4"}, {"2", "7"}}, {{"2", "7"}}, 1},
        {"OUT 0 first", {{"2", "0"}, {"2", "7"}}, {{"2", "7"}}, 1},
        {"OUT 0 second", {{"2", "7"}, {"2", "0"}}, {{"2", "7"}}, 1},
        {"three equal", {{"2", "1"}, {"2", "2"}, {"2", "3"}}, {{"2", "3"}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecimalSeparator = '.';
        TQueuedDialogService dialogs;
        if (c.equal > 0)
            dialogs.MessageAnswers.enqueue(mrOk);
        TTableCells t = cellsOf(c.in);
        EXPECT_EQ(t.NormaliseTable(), c.equal);
        EXPECT_EQ(RowsOf(t), c.out);
        ASSERT_EQ(dialogs.Messages.size(), c.equal > 0 ? 1 : 0);
        if (c.equal > 0) {
            EXPECT_EQ(dialogs.Messages[0].Text, "IN values are identical!\r\n" + QString::number(c.equal) +
                                                    " value(s)/row(s) removed!");
            EXPECT_EQ(dialogs.Messages[0].Kind, mtWarning);
        }
        // After normalising, both "+" and "-" are enabled for every case here, since no table has
        // 20 rows and none is left empty.
        EXPECT_TRUE(t.PlusEnabled);
        EXPECT_TRUE(t.MinusEnabled);
    }
}

TEST(TableEditor, DecimalCommaLocale)
{
    DecimalSeparator = ',';
    // With ',' as separator, "2.5" is still accepted but shown as "2,5". TableFromCells then
    // parses both forms back to numbers.
    TTableCells t = cellsOf({{"2.5", "1,25"}, {"1", "0"}});
    t.NormaliseTable();
    EXPECT_EQ(RowsOf(t), (Rows{{"1", "0"}, {"2,5", "1,25"}}));
    QVector<double> in, out;
    TableFromCells(t, in, out);
    EXPECT_EQ(in, (QVector<double>{1, 2.5}));
    EXPECT_EQ(out, (QVector<double>{0, 1.25}));
}

TEST(TableEditor, PlusAndMinus)
{
    TTableCells full;
    // Rows 1 to TableRows all hold an IN value, so the table is full and "+" must be off.
    for (int r = 1; r <= TableRows; ++r)
        full.In[r] = QByteArray::number(r);
    full.UpdatePlusButton();
    EXPECT_FALSE(full.PlusEnabled);

    TTableCells t = cellsOf({{"1", "10"}, {"2", "20"}});
    t.InsertTableRow(2);
    EXPECT_EQ(t.In[2], "");
    EXPECT_EQ(t.In[3], "2");
    EXPECT_FALSE(t.MinusEnabled); // until the next normalising
    // Neither the empty row nor, while row 2 is empty, any other row.
    EXPECT_FALSE(t.MinusAllowed(2));
    EXPECT_FALSE(t.MinusAllowed(3));
    EXPECT_TRUE(cellsOf({{"1", "10"}, {"2", "20"}}).MinusAllowed(1));
    t.DeleteTableRow(2);
    EXPECT_EQ(RowsOf(t), (Rows{{"1", "10"}, {"2", "20"}}));
    // Row numbers 0 and 21 lie outside the table, and inserting there changes nothing.
    t.InsertTableRow(0);
    t.InsertTableRow(21);
    EXPECT_EQ(RowsOf(t), (Rows{{"1", "10"}, {"2", "20"}}));

    // The last row is never deleted.
    EXPECT_FALSE(cellsOf({{"1", "10"}}).MinusAllowed(1));
    // Inserting into a full table drops row 20.
    full.InsertTableRow(1);
    EXPECT_EQ(full.In[1], "");
    // Inserting at row 1 shifts every row down by one, so the old row 19 lands in row 20 and the
    // old row 20 is lost.
    EXPECT_EQ(full.In[TableRows], "19");
    EXPECT_FALSE(full.PlusEnabled);
}

TEST(TableEditor, StoredListsArePaddedAndEndAtTheMarker)
{
    // Two values are padded with TableEndMarker to TableRows elements. Reading stops at the first
    // marker, so the padding does not come back.
    const ParamVariant p = TableListParam({1.5, 2});
    ASSERT_TRUE(p.isArray());
    ASSERT_EQ(p.elements().size(), TableRows);
    EXPECT_EQ(p.elements()[1].toDouble(), 2.0);
    EXPECT_EQ(p.elements()[2].toDouble(), TableEndMarker);
    EXPECT_EQ(TableListFromParam(p), (QVector<double>{1.5, 2}));

    // A shorter OUT list shows its missing cells empty; taken back they are 0.
    DecimalSeparator = '.';
    TTableCells c;
    // Reading stops at the marker in IN, so the 4 after it is not shown. OUT holds one value, so
    // row 2 shows an empty OUT.
    TableToCells({1, 2, TableEndMarker, 4}, {10}, c);
    EXPECT_EQ(RowsOf(c), (Rows{{"1", "10"}, {"2", ""}}));
    QVector<double> in, out;
    TableFromCells(c, in, out);
    EXPECT_EQ(out, (QVector<double>{10, 0}));
}

} // namespace
