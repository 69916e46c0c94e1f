/*
 * Checks two control helpers on real Qt widgets: EditPasswordMask, which masks a line edit only
 * while it holds text, and ListViewSetSortArrow with ListViewClearSortArrow, which set and clear a
 * tree view header's sort indicator. The mask is checked through echo mode, displayed text and the
 * style sheet. The arrows are checked both by the header's indicator section and by the arrow
 * RenderedSortArrow reads from the header.
 */
#include "common/ControlUtils.h"
#include "support/SortArrow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(ControlUtils, PasswordMaskOnlyWhileFilled)
{
    QLineEdit edit;
    // The mask follows the text at each call, so the empty edit stays Normal and needs a fresh
    // call after setText to switch to Password.
    EditPasswordMask(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    edit.setText("secret");
    EditPasswordMask(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.displayText(), "******");
    edit.clear();
    EditPasswordMask(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);

    // A style sheet of the caller's stays in force, in either form.
    for (const QString& own : {QStringLiteral("color: red;"), QStringLiteral("QLineEdit { color: red; }")}) {
        QLineEdit styled;
        styled.setStyleSheet(own);
        styled.setText("ab");
        EditPasswordMask(&styled);
        // Called twice on purpose: exactly one password-character entry afterwards shows that a
        // repeated call adds no second rule to the sheet.
        EditPasswordMask(&styled);
        EXPECT_EQ(styled.displayText(), "**") << own.toStdString();
        EXPECT_TRUE(styled.styleSheet().startsWith(own));
        EXPECT_EQ(styled.styleSheet().count(QStringLiteral("password-character")), 1);
        // Polishing applies the combined sheet; red text shows that the caller's own rule still
        // takes effect next to the mask's rule.
        styled.ensurePolished();
        EXPECT_EQ(styled.palette().color(QPalette::Text), QColor(Qt::red)) << own.toStdString();
    }

    QLabel label("x");
    EditPasswordMask(&label); // not an edit: left alone
    // Nothing is asserted for the label or the null pointer; the test passes only if these calls
    // return without crashing.
    EditPasswordMask(nullptr);
}

TEST(ControlUtils, SortArrows)
{
    QTreeWidget view;
    view.setColumnCount(3);
    view.setHeaderLabels({"A", "B", "C"});
    view.resize(400, 200);
    view.show();
    QHeaderView* header = view.header();

    // The arrow the user sees points up for ascending.
    ListViewSetSortArrow(&view, 1, true);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(RenderedSortArrow(header, 1), TSortArrow::Up);

    ListViewSetSortArrow(&view, 2, false);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(RenderedSortArrow(header, 2), TSortArrow::Down);

    ListViewClearSortArrow(&view, 1); // not the arrow's column
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    ListViewClearSortArrow(&view, 2);
    // -1 means no section carries the indicator any more.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}
