/*
 * Drives the multi-selector dialog with real mouse and key events and checks the 1-based Selection
 * it leaves when it closes. It then checks the splitter's grip dots both as computed points and as
 * drawn pixels. ShowWithLines fills the list with three rows and waits until the window is
 * exposed, so item rectangles and clicks act on a shown widget.
 */
#include "common/FrmMultiSelector.h"
#include "common/Splitter.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void ShowWithLines(TFrmMultiSelector& dlg)
{
    // Each CRLF-separated line becomes one list row.
    dlg.SetItemsText("first\r\nsecond\r\nthird");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
}
} // namespace

TEST(FrmMultiSelector, DoubleClickOnSecondLine)
{
    TFrmMultiSelector dlg(nullptr);
    ShowWithLines(dlg);
    ASSERT_EQ(dlg.ListBoxMultiSelector->count(), 3);
    dlg.ListBoxMultiSelector->setCurrentRow(0);
    QListWidgetItem* second = dlg.ListBoxMultiSelector->item(1);
    const QPoint at = dlg.ListBoxMultiSelector->visualItemRect(second).center();
    // A double click arrives as press, release, then the double-click press and release.
    QTest::mouseClick(dlg.ListBoxMultiSelector->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg.ListBoxMultiSelector->viewport(), Qt::LeftButton, {}, at);
    // Selection counts from 1, so the second row gives 2. The double click also closes the dialog.
    EXPECT_EQ(dlg.Selection, 2);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(FrmMultiSelector, ButtonsAndEnter)
{
    struct Case
    {
        const char* name;
        int row; // -1: nothing selected
        const char* action;
        int expected;
    };
    // 0 means no choice: OK with nothing selected, Cancel, and closing the window give 0 even with
    // a row selected. Enter on the list acts like OK.
    const std::vector<Case> cases = {
        {"OK without selection", -1, "ok", 0},     {"OK on third", 2, "ok", 3},
        {"Cancel with selection", 1, "cancel", 0}, {"Enter on first", 0, "enter", 1},
        {"closed by the window", 1, "close", 0},
    };
    for (const Case& c : cases) {
        TFrmMultiSelector dlg(nullptr);
        ShowWithLines(dlg);
        if (c.row >= 0)
            dlg.ListBoxMultiSelector->setCurrentRow(c.row);
        else
            dlg.ListBoxMultiSelector->clearSelection();
        const std::string action = c.action;
        if (action == "ok")
            QTest::mouseClick(dlg.ButOK, Qt::LeftButton);
        else if (action == "cancel")
            QTest::mouseClick(dlg.ButCancel, Qt::LeftButton);
        else if (action == "enter")
            QTest::keyClick(dlg.ListBoxMultiSelector, Qt::Key_Return);
        else
            dlg.close();
        EXPECT_EQ(dlg.Selection, c.expected) << c.name;
        EXPECT_FALSE(dlg.isVisible()) << c.name;
    }
}

TEST(TSplitter, GripDots)
{
    // A 280 by 6 handle gets 12 dots 3 pixels apart, from x 125 to 158 on the middle row y = 3.
    // The vertical form runs them down x = 3 from 35 to 68.
    const QList<QPoint> across = SplitterGripDots(QRect(0, 0, 280, 6), false);
    ASSERT_EQ(across.size(), 12);
    EXPECT_EQ(across.first(), QPoint(125, 3));
    EXPECT_EQ(across.last(), QPoint(158, 3));
    const QList<QPoint> down = SplitterGripDots(QRect(0, 0, 6, 100), true);
    EXPECT_EQ(down.first(), QPoint(3, 35));
    EXPECT_EQ(down.last(), QPoint(3, 68));

    // The handle of a top-to-bottom splitter is a horizontal bar; its dots are drawn.
    TSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.setHandleWidth(6);
    splitter.resize(280, 200);
    QSplitterHandle* handle = splitter.handle(1);
    handle->resize(280, 6);
    // The handle's background uses the Button colour. Blue separates it from each dot's white
    // highlight and Dark shade, and shows that the dots end before x 161.
    QPalette pal = handle->palette();
    pal.setColor(QPalette::Button, Qt::blue);
    handle->setPalette(pal);
    const QImage img = handle->grab().toImage();
    EXPECT_EQ(img.pixelColor(124, 3), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(126, 3), QColor(Qt::white)); // top-right of the first dot
    EXPECT_EQ(img.pixel(159, 4), handle->palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(img.pixelColor(161, 3), QColor(Qt::blue));
}
