// Enter in the read-out and export-settings windows presses the window's
// own Enter button, never a side button that happens to have the focus or to
// come first: no folder choice opens, no check mark changes, no read starts.
#include "data/DataMExportSettings.h"
#include "data/DataReadWindow.h"
#include "data/StorageReadWindow.h"
#include "support/QueuedDialogService.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

TEST(DialogEnterKey, EnterPressesOnlyTheWindowsEnterButton)
{
    struct Case
    {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* enterButton; // nullptr: Enter presses no button
    };
    const Case cases[] = {
        {"data read-out", [] { return std::make_unique<TDataReadWindow>(nullptr); }, nullptr},
        {"storage read-out", [] { return std::make_unique<TStorageReadWindow>(nullptr); }, nullptr},
        {"export settings", [] { return std::make_unique<TFrmDataMExportSettings>(nullptr); }, "ButEnde"},
    };
    TQueuedDialogService dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> w = c.make();
        const QList<QPushButton*> buttons = w->findChildren<QPushButton*>();
        ASSERT_GE(buttons.size(), 2);
        const auto isEnter = [&c](const QPushButton* b) {
            return c.enterButton && b->objectName() == QLatin1String(c.enterButton);
        };
        for (QPushButton* focused : buttons) {
            if (isEnter(focused))
                continue;
            SCOPED_TRACE(focused->objectName().toStdString());
            if (c.enterButton)
                w->show(); // the Enter button acts while it is shown
            std::map<QPushButton*, std::unique_ptr<QSignalSpy>> clicks;
            for (QPushButton* b : buttons)
                clicks[b] = std::make_unique<QSignalSpy>(b, &QPushButton::clicked);
            QTest::keyClick(focused, Qt::Key_Return);
            for (QPushButton* b : buttons)
                EXPECT_EQ(clicks[b]->count(), isEnter(b) ? 1 : 0) << b->objectName().toStdString();
        }
    }
}
