#include "common/ControlUtils.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(ControlUtils, PasswordMaskOnlyWhileFilled)
{
    QLineEdit edit;
    EditPasswordMask(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    edit.setText("secret");
    EditPasswordMask(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    edit.clear();
    EditPasswordMask(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);

    QLabel label("x");
    EditPasswordMask(&label); // not an edit: left alone
    EditPasswordMask(nullptr);
}

TEST(ControlUtils, SortArrows)
{
    QTreeWidget view;
    view.setColumnCount(3);
    QHeaderView* header = view.header();

    ListViewSetSortArrow(&view, 1, true);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    ListViewSetSortArrow(&view, 2, false);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    ListViewClearSortArrow(&view, 1); // not the arrow's column
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    ListViewClearSortArrow(&view, 2);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}
