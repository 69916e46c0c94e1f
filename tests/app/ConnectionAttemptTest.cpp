// A connection attempt on a serial port where nothing answers: the window
// keeps showing its content and Cancel ends the attempt at once.
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "support/MainWindowSerialPort.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int SilentPortNr = 9;
constexpr char WakeByte = 0x18; // sent first at every rate tried

struct AttemptCase
{
    const char* name;
    std::function<void(TFrmLP&)> start;
};

class ConnectionAttempt : public ::testing::TestWithParam<AttemptCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        w = std::make_unique<TFrmLP>();
        DataDir = dir.path() + u'/';
        UseSerialPort(*w, SilentPortNr, pty.slavePath()); // automatic rate: every rate is tried
        w->show();
    }
    void TearDown() override { w.reset(); }

    PtyPair pty;
    TestTempDir dir;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
};

TEST_P(ConnectionAttempt, CancelIsOfferedAndEndsTheAttemptAtOnce)
{
    bool clicked = false;
    bool cancelEnabled = false;
    bool contentShown = false;
    QString caption;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (clicked || !pty.readAvailable().contains(WakeByte))
            return;
        // The first rate is being tried: the user looks and cancels.
        cancelEnabled = w->ButBedienEnde->isEnabled();
        caption = w->ButBedienEnde->text();
        contentShown = w->PageControlFunctions->isVisible() && w->GrpBoxBedienKom->isVisible() &&
                       w->GrpBoxBedienKonfig->isVisible();
        clicked = true;
        QTest::mouseClick(w->ButBedienEnde, Qt::LeftButton);
        pty.readAvailable(); // what was sent before the click
    });
    user.start(5);
    GetParam().start(*w);
    user.stop();

    ASSERT_TRUE(clicked);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(caption, LangText(90));
    EXPECT_TRUE(contentShown);
    EXPECT_FALSE(pty.readAvailable().contains(WakeByte)) << "no further rate was tried after Cancel";
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << "a cancelled attempt reports nothing";
    // The window is as before: Exit, enabled.
    EXPECT_TRUE(w->ButBedienEnde->isEnabled());
    EXPECT_EQ(w->ButBedienEnde->text(), LangText(69));
    EXPECT_TRUE(w->PageControlFunctions->isEnabled());
    EXPECT_TRUE(w->GrpBoxBedienKonfig->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ConnectionAttempt,
    ::testing::Values(AttemptCase{"Read", [](TFrmLP& w) { w.ButEinlesenClick(); }},
                      // An operation whose end button stays disabled while it runs.
                      AttemptCase{"DeviceView", [](TFrmLP& w) { w.MnuPrintDeviceViewClick(); }}),
    [](const ::testing::TestParamInfo<AttemptCase>& info) { return std::string(info.param.name); });

} // namespace
