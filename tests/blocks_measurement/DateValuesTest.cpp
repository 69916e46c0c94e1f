// The date-values block: times entered, sorted and stored, the terminal
// range in caption and label, and stored arrays of any length.
#include "MeasurementTestTree.h"
#include "blocks/measurement/TerminwerteFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Casts the node's block to the date-values type, or gives null for any other block.
TTerminwerteFunc* datesOf(TTreeNode* n)
{
    return dynamic_cast<TTerminwerteFunc*>(n->Data());
}

// The time fields are numbered from 1, so index i names field "MaskEditTerminwerteZeit<i>".
QLineEdit* timeEdit(MeasurementTree& t, int i)
{
    const QByteArray name = "MaskEditTerminwerteZeit" + QByteArray::number(i);
    return t.ctl<QLineEdit>(name.constData());
}

// Types the times into the first fields and leaves the last one typed.
void enterTimes(MeasurementTree& t, const std::vector<const char*>& times)
{
    // Field i+1 gets times[i]. setText alone does not emit editingFinished, so the signal is
    // emitted by hand; that signal is where the block sorts and stores the times.
    for (size_t i = 0; i < times.size(); ++i) {
        QLineEdit* e = timeEdit(t, int(i) + 1);
        e->setText(times[i]);
        emit e->editingFinished();
    }
}

TEST(DateValues, TimesAreSortedAsAFieldIsLeft)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypDateValues);
    t.select(n);
    // After each field is left the times are re-sorted, so the order typed (18, 06, 12) ends up
    // ascending in the fields.
    enterTimes(t, {"18:00", "06:00", "12:00"});
    EXPECT_EQ(timeEdit(t, 1)->text(), "06:00");
    EXPECT_EQ(timeEdit(t, 2)->text(), "12:00");
    EXPECT_EQ(timeEdit(t, 3)->text(), "18:00");
    t.leave();
    // Times are stored as seconds since midnight: 06:00 is 21600, 12:00 is 43200 and 18:00 is
    // 64800. Parameter 3 holds the count, 3.
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 0), U16(3, 3), U32Array(4, {21600, 43200, 64800})}));
}

TEST(DateValues, MidnightAndLateTimes)
{
    // Both 00:00 and 24:00 store 86400 and show as "00:00". 25:00 stores 90000 and shows as typed.
    // An empty field stores TerminwerteBlank and shows "29:59".
    const struct
    {
        const char* in;
        int32_t stored;
        const char* shown;
    } cases[] = {
        {"00:00", 86400, "00:00"},       {"24:00", 86400, "00:00"}, {"25:00", 90000, "25:00"},
        {"", TerminwerteBlank, "29:59"}, {"01:00", 3600, "01:00"},
    };
    for (const auto& c : cases) {
        MeasurementTree t("02800");
        TTreeNode* n = t.addNew(TypDateValues);
        t.select(n);
        enterTimes(t, {c.in});
        EXPECT_EQ(timeEdit(t, 1)->text(), c.shown) << c.in;
        t.leave();
        EXPECT_EQ(datesOf(n)->Zeitpunkte[0], c.stored) << c.in;
    }
}

TEST(DateValues, LateTimeIsBlankAndSortsToTheEnd)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypDateValues);
    t.select(n);
    // On family "025", 25:00 is still stored (90000) and sorts after 06:00, but it is not counted,
    // so TimeCount gives 1.
    enterTimes(t, {"25:00", "06:00"});
    t.leave();
    EXPECT_EQ(datesOf(n)->TimeCount(), 1);
    EXPECT_EQ(datesOf(n)->Zeitpunkte[0], 21600);
    EXPECT_EQ(datesOf(n)->Zeitpunkte[1], 90000);
}

TEST(DateValues, TerminalRangeInCaptionAndLabel)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypDateValues);
    t.select(n);
    enterTimes(t, {"06:00", "12:00", "18:00"});
    auto* first = t.ctl<QComboBox>("CmbBoxTerminwerteVirtKlemme1");
    // Index 5 is set and activated is emitted by hand, because setCurrentIndex does not emit
    // activated. With three times, the label reads " - V08" and the caption lists V05, V06 and
    // V07.
    first->setCurrentIndex(5);
    emit first->activated(5);
    EXPECT_EQ(t.ctl<QLabel>("LblTerminwerteVirtKlemmeBis")->text(), " - V08");
    t.leave();
    EXPECT_EQ(n->Text(), "Date values  [V05,V06,V07]");
    // The quick caption leaves out the bracketed terminal list that the full caption carries.
    EXPECT_EQ(t.quickCaption(n), "Date values");

    // No time set: an empty list and no range.
    TTreeNode* m = t.addNew(TypDateValues);
    // A first terminal set with no times gives an empty label and an empty bracket list.
    datesOf(m)->VirtKlemme_1 = 5;
    t.select(m);
    EXPECT_EQ(t.ctl<QLabel>("LblTerminwerteVirtKlemmeBis")->text(), "");
    t.leave();
    EXPECT_EQ(m->Text(), "Date values  []");
}

TEST(DateValues, NewBlockStoresAnEmptyArray)
{
    MeasurementTree t("025");
    // A block built directly, outside the tree, writes terminal 0, count 0 and an empty array at
    // parameter 4.
    TTerminwerteFunc f;
    EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{U16(2, 0), U16(3, 0), U32Array(4, {})}));
}

TEST(DateValues, StoredArraysOfAnyLength)
{
    // Three stored times give a count of 3. Eight give 6, because only six slots are filled. An
    // empty array gives 0. The 99 read for parameter 3 is ignored in every case.
    const struct
    {
        std::vector<uint32_t> stored;
        int count;
    } cases[] = {
        {{3600, 7200, 10800}, 3},
        {{3600, 7200, 10800, 14400, 18000, 21600, 25200, 28800}, 6},
        {{}, 0},
    };
    for (const auto& c : cases) {
        MeasurementTree t("02801");
        TTerminwerteFunc f;
        ReadBackParams({U16(2, 4), U16(3, 99), U32Array(4, c.stored)}, f);
        EXPECT_EQ(f.VirtKlemme_1, 4);
        EXPECT_EQ(f.TimeCount(), c.count);
        // Every slot past the count reads as TerminwerteBlank, including slots that the stored
        // array did not reach.
        for (int i = c.count; i < 6; ++i)
            EXPECT_EQ(f.Zeitpunkte[size_t(i)], TerminwerteBlank);
        const std::vector<P> back = CaptureWriteParams(f);
        // Three parameters are written whatever the length, and parameter 3 carries the computed
        // count rather than the 99 that was read.
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[1], U16(3, c.count));
    }
}

TEST(DateValues, TemplateHoldsTheTimesUpToTheFirstBlank)
{
    MeasurementTree t("025");
    TTemplateFunc tf;
    // Template building and reading go through the global TemplateFuncObj, which is set here and
    // cleared once reading is done.
    TemplateFuncObj = &tf;
    TTerminwerteFunc f;
    f.VirtKlemme_1 = 3;
    // With no time set, the element carries only the terminal attribute.
    QByteArray text = BuildTemplateText(tf, "Brixomat", {&f});
    EXPECT_TRUE(text.contains("<DateValues virtualTerminalId=\"3\" />")) << text.constData();
    // The first blank is at slot 2, so 10800 after it is left out of the template. Reading the
    // template back gives two times followed by four blanks.
    f.Zeitpunkte = {3600, 7200, TerminwerteBlank, 10800, TerminwerteBlank, TerminwerteBlank};
    text = BuildTemplateText(tf, "Brixomat", {&f});
    EXPECT_TRUE(text.contains("<DateValues virtualTerminalId=\"3\" time1=\"3600\" time2=\"7200\" />"))
        << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    auto* back = dynamic_cast<TTerminwerteFunc*>(block.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Zeitpunkte, (TZeitpunkte{3600, 7200, TerminwerteBlank, TerminwerteBlank, TerminwerteBlank,
                                             TerminwerteBlank}));
}

} // namespace
