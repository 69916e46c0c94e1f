// The logger clock window reached as a user reaches it: the Logger menu's
// date-and-time command on the main window, against the simulated bubbler
// logger on a pseudo-terminal.
#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "operations/DateTimeWindow.h"
#include "operations/OnlineOperations.h"
#include "support/MainWindowSerialPort.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimBubblerSensor.h"
#include "support/SimSensorLogger.h"
#include "support/WhenReady.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QAction* ClockMenuAction(QMenuBar* bar, QMenu*& menu)
{
    for (QAction* top : bar->actions())
        if (top->objectName() == QLatin1String("MnuLogger") && top->menu()) {
            menu = top->menu();
            for (QAction* item : menu->actions())
                if (item->objectName() == QLatin1String("MnuZeitGetSet"))
                    return item;
        }
    return nullptr;
}

} // namespace

TEST(ClockMenu, LoggerMenuOpensTheClockWindow)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SimSdi12Bus bus;
    bus.AddSensor(SimBubblerSensor(std::make_shared<TSimBubblerState>(), 0));
    TSimSensorLogger logger(pty, bus, 2);
    logger.Start();
    TQueuedDialogService dialogs;
    // Whatever the simulated logger says to the clock command is answered.
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers.enqueue(mrOk);

    InstallOnlineOperations();
    TFrmLP w;
    SetFamilyFlagsFromSelDeviceNo("0271");
    UseSerialPort(w, 7, pty.slavePath());
    ASSERT_NE(KomObj, nullptr);
    w.show();

    QMenu* menu = nullptr;
    QAction* item = ClockMenuAction(w.menuBar(), menu);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Date / time");

    bool clockShown = false;
    QObject user;
    WhenReady(user, [&] {
        auto* clock = dynamic_cast<TDateTimeWindow*>(FrmDateTime);
        if (!clock || !clock->isVisible() || !clock->ButEnde->isEnabled())
            return false;
        clockShown = clock->isModal();
        QTest::mouseClick(clock->ButEnde, Qt::LeftButton);
        return true;
    });
    // The menu bar opens the Logger menu; a click on the item runs it.
    QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                      w.menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_TRUE(item->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_TRUE(clockShown);
    EXPECT_EQ(FrmDateTime, nullptr);
    EXPECT_TRUE(logger.Requests().contains("CL/TIME/GET"));
    EXPECT_FALSE(KomObj->PortIsOpen);
    logger.Stop();
}
