// The pages of the config library's blocks: showing one and leaving it
// without an edit keeps every stored value, also those no control offers.
#include "config/FuncFrame.h"
#include "config/FuncTypes.h"
#include "support/PageLeaveCheck.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

TEST(CorePagesKeepStoredValues, ShowingAndLeavingAPageChangesNoStoredValue)
{
    // The channel's three UUID lines are stored back each ending in CR (a
    // rule its page test names).
    const std::vector<pagecheck::TPageRule> rules = {{TypChannel, 9}};
    const QStringList faults =
        pagecheck::PagesThatChangeValues(pagecheck::ConfigLibraryCreators, nullptr, rules);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(SpinValueKeeping, AStoredValueStaysUntilTheUserChangesTheBox)
{
    const struct
    {
        int stored, unit;
        int edit;  // value the user puts in; 0: none
        int shown; // what the box shows after filling
        int taken; // what taking back gives
    } cases[] = {
        {5, 1, 0, 5, 5},      // in range, untouched
        {5, 1, 7, 5, 7},      // in range, edited
        {248, 1, 0, 99, 248}, // above the range, untouched
        {248, 1, 98, 99, 98}, // above the range, edited
        {-3, 1, 0, 1, -3},    // below the range, untouched
        {61, 60, 0, 1, 61},   // seconds shown as minutes, untouched
        {61, 60, 2, 1, 120},  // seconds shown as minutes, edited
        {120, 60, 0, 2, 120}, // a whole number of minutes
        {7, 10, 0, 1, 7},     // tenths: 7 shows as 0, clamped to 1
    };
    for (const auto& c : cases) {
        QSpinBox box;
        box.setRange(1, 99);
        ShowSpinValue(&box, c.stored, c.unit);
        EXPECT_EQ(box.value(), c.shown) << c.stored;
        if (c.edit)
            box.setValue(c.edit);
        EXPECT_EQ(ShownSpinValue(&box, c.stored, c.unit), c.taken) << c.stored << " " << c.edit;
    }
}

TEST(SpinValueKeeping, AnotherRecordInTheSameBoxIsTakenAsShown)
{
    // The box shows record A's value, then code outside the pair puts in
    // record B's without noting it: B takes what the box shows.
    QSpinBox box;
    box.setRange(1, 9);
    ShowSpinValue(&box, 20);
    EXPECT_EQ(ShownSpinValue(&box, 3), 9);
    QDoubleSpinBox d;
    d.setRange(0, 10);
    d.setDecimals(2);
    ShowSpinValue(&d, 0.123);
    EXPECT_DOUBLE_EQ(ShownSpinValue(&d, 0.123), 0.123);
    d.setValue(0.5);
    EXPECT_DOUBLE_EQ(ShownSpinValue(&d, 0.123), 0.5);
}

TEST(ShownControls, AControlIsTakenBackOnlyOnceItChanged)
{
    // An edit the page would normalise, a list, a memo and a check list: marked after
    // filling, unchanged until edited; an unmarked control counts as changed.
    QLineEdit edit;
    edit.setText(QStringLiteral("1027"));
    QComboBox list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    list.setCurrentIndex(-1);
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("line"));
    QListWidget checks;
    auto* item = new QListWidgetItem(QStringLiteral("0003"), &checks);
    item->setCheckState(Qt::Unchecked);
    QLineEdit unmarked;
    MarkShown({&edit, &list, &memo, &checks});
    EXPECT_FALSE(ChangedSinceShown(&edit));
    EXPECT_FALSE(ChangedSinceShown(&list));
    EXPECT_FALSE(ChangedSinceShown(&memo));
    EXPECT_FALSE(ChangedSinceShown(&checks));
    EXPECT_TRUE(ChangedSinceShown(&unmarked));
    EXPECT_FALSE(ChangedSinceShown(nullptr));

    edit.setText(QStringLiteral("10.0.0.1"));
    list.setCurrentIndex(0);
    memo.appendPlainText(QStringLiteral("more"));
    EXPECT_TRUE(ChangedSinceShown(&edit));
    EXPECT_TRUE(ChangedSinceShown(&list));
    EXPECT_TRUE(ChangedSinceShown(&memo));
    item->setCheckState(Qt::Checked);
    EXPECT_TRUE(ChangedSinceShown(&checks));
    // Typing the shown text again is no change.
    edit.setText(QStringLiteral("1027"));
    EXPECT_FALSE(ChangedSinceShown(&edit));
}
