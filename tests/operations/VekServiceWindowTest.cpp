// The bubbler sensor's service window against the simulated bubbler logger:
// what a refresh shows, the measuring period, the firmware upload through
// the RS-485 pass-through, a link cut in the middle, and the window that
// operation 23 shows once the operations are installed.
#include "BubblerLinkFixture.h"

#include "app/FrmLP.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "operations/VekServiceWindow.h"
#include "support/MainWindowSerialPort.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Each test gets a fresh service window, published through FrmKomRUVVEKSDI12 while it lives.
// TearDown clears that global before destroying the window, so the global never points at a
// destroyed window.
class VekServiceWindowTest : public BubblerLinkTest
{
protected:
    void SetUp() override
    {
        BubblerLinkTest::SetUp();
        serviceWindow = std::make_unique<TVekServiceWindow>(nullptr);
        FrmKomRUVVEKSDI12 = serviceWindow.get();
    }
    void TearDown() override
    {
        FrmKomRUVVEKSDI12 = nullptr;
        serviceWindow.reset();
        BubblerLinkTest::TearDown();
    }
    // The texts of the LblVState labels in order; after a refresh the tests expect nine of them,
    // each "ok" or "Error".
    QStringList StateTexts() const
    {
        QStringList texts;
        for (const QLabel* l : serviceWindow->LblVState)
            texts.append(l->text());
        return texts;
    }
    // Writes a file of `size` bytes named VEK0101.BIN and queues its path as the answer to the
    // next file dialog. Byte i is (i*7 + i/251) & 0xFF: for example i=1 gives 7, and i=251 gives
    // 1758 & 0xFF = 222. The i/251 term shifts the pattern, so a block sent at the wrong offset
    // does not compare equal.
    QByteArray FirmwareFile(qint64 size)
    {
        QByteArray data(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            data[i] = char((i * 7 + i / 251) & 0xFF);
        EXPECT_TRUE(dir.write("VEK0101.BIN", data));
        dialogs.FileAnswers.enqueue(dir.file("VEK0101.BIN"));
        return data;
    }
    // `==` binds tighter than `&&`, so the Set condition reads "Set is enabled exactly when the
    // box shows a number". The window must also not be busy for this to be true.
    bool ButtonsEnabled() const
    {
        // Set stays off while no period is known.
        return serviceWindow->ButRefresh->isEnabled() && serviceWindow->ButEnde->isEnabled() &&
               serviceWindow->ButFirmwareSet->isEnabled() && serviceWindow->SpinEditMeasPeriod->isEnabled() &&
               serviceWindow->ButMeasPeriodSet->isEnabled() ==
                   (serviceWindow->SpinEditMeasPeriod->text() != "-") &&
               !serviceWindow->Busy();
    }

    TestTempDir dir;
    std::unique_ptr<TVekServiceWindow> serviceWindow;
};

} // namespace

// A single refresh fills every label from five sensor commands, all sent inside one
// transparent-mode bracket.
TEST_F(VekServiceWindowTest, RefreshShowsStatusSwitchesPeriodAndVersion)
{
    sensor->SetSwitchBits(0x36);
    sensor->SetMeasPeriod(120);
    StartLogger(257);
    OpenLink();
    // ButRefreshClick returns only once the refresh is over, so the labels can be checked right
    // after it.
    serviceWindow->ButRefreshClick();
    EXPECT_EQ(StateTexts(), (QStringList{"Error", "ok", "ok", "ok", "ok", "Error", "ok", "ok", "ok"}));
    EXPECT_TRUE(serviceWindow->LblVState[0]->font().bold());
    // An "Error" state is shown in bold red (255, 0, 0); an "ok" state is not bold.
    EXPECT_EQ(serviceWindow->LblVState[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(serviceWindow->LblVState[1]->font().bold());
    EXPECT_EQ(serviceWindow->LblS41->text(), "Normal  (off)");
    EXPECT_EQ(serviceWindow->LblS561->text(), "15 m / 50 ft  (on on)");
    EXPECT_EQ(serviceWindow->LblS71->text(), "Imperial (feet/psi) (on)");
    EXPECT_EQ(serviceWindow->LblS81->text(), "Pressure  (on)");
    EXPECT_EQ(serviceWindow->SpinEditMeasPeriod->value(), 120);
    EXPECT_EQ(serviceWindow->LblFirmwareVersion->text(), "V 1.23");
    // One bracket for all five commands; the status bar saw the last one.
    EXPECT_EQ(bus.CommandTexts(), (QList<QByteArray>{"0V!", "0D0!", "0OOC!", "0OXM!", "0OOV!"}));
    EXPECT_EQ(logger->Requests().count("CL/ZAVSDI/TRANSP"), 1);
    EXPECT_EQ(logger->Requests().count("quit"), 1);
    // The status bar shows the last command without its '!' terminator.
    EXPECT_EQ(serviceWindow->StatusBar->currentMessage(), "0OOV");
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();

    // The same labels for other switches; a clear word shows "ok" throughout.
    sensor->SetSwitchBits(0x44);
    bus.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Data = {"+0"}; });
    serviceWindow->ButRefreshClick();
    EXPECT_EQ(StateTexts(), QStringList(9, "ok"));
    EXPECT_EQ(serviceWindow->LblS41->text(), "Inverted  (on)");
    EXPECT_EQ(serviceWindow->LblS561->text(), "8 m / 25 ft  (off on)");
    EXPECT_EQ(serviceWindow->LblS71->text(), "Metric (m/mbar)  (off)");
    EXPECT_EQ(serviceWindow->LblS81->text(), "Level  (off)");
}

// Set sends the spin box value as an OXM command with a sign ("0OXM+60!") and then reads the
// sensor back.
TEST_F(VekServiceWindowTest, SetPeriodReachesTheSensorAndIsReadBack)
{
    StartLogger();
    OpenLink();
    serviceWindow->SpinEditMeasPeriod->setValue(60);
    serviceWindow->ButMeasPeriodSetClick();
    EXPECT_EQ(sensor->MeasPeriod(), 60);
    EXPECT_TRUE(bus.CommandTexts().contains("0OXM+60!"));
    // The refresh that follows shows the sensor's new state.
    EXPECT_EQ(serviceWindow->SpinEditMeasPeriod->value(), 60);
    EXPECT_EQ(serviceWindow->LblFirmwareVersion->text(), "V 1.23");
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
}

// Sizes one byte short and one byte long are both refused. The size check comes after the file
// dialog, so the dialog caption is recorded, but it comes before any line reaches the logger.
TEST_F(VekServiceWindowTest, FirmwareOfTheWrongSizeIsRefusedBeforeAnythingIsSent)
{
    StartLogger();
    OpenLink();
    for (const qint64 size : {VekFirmwareSize - 1, VekFirmwareSize + 1}) {
        SCOPED_TRACE(size);
        // Cleared in each round, so that every round expects exactly its own single message.
        dialogs.Messages.clear();
        FirmwareFile(size);
        dialogs.MessageAnswers.enqueue(mrOk);
        serviceWindow->ButFirmwareSetClick();
        EXPECT_EQ(MessageTexts(), QStringList{"Size of file is not correct!"});
    }
    EXPECT_TRUE(logger->Received().isEmpty());
    EXPECT_EQ(dialogs.FileCaptions.value(0), "VEK firmware file");
    EXPECT_TRUE(ButtonsEnabled());
}

// When the load command goes unanswered, it is sent three times. The first message reports the
// failure and the second asks whether to try directly; answering No ends the upload with a quit,
// and the RS-485 pass-through is never entered.
TEST_F(VekServiceWindowTest, NoToTheLoadCommandQuestionSendsNothingFurther)
{
    sensor->SetLoadCommandSilent(true);
    StartLogger();
    OpenLink();
    FirmwareFile(VekFirmwareSize);
    // The answers are used in order: Ok for the failure message, then No for the question.
    dialogs.MessageAnswers << mrOk << mrNo;
    serviceWindow->ButFirmwareSetClick();
    EXPECT_EQ(MessageTexts(),
              (QStringList{"Command OXU+8472 not successful!",
                           "VEK firmware load command (OXU+8472) not successful! Try directly?"}));
    EXPECT_EQ(sensor->LoadCommands(), 3);
    EXPECT_EQ(logger->Requests().last(), "quit");
    EXPECT_FALSE(logger->Requests().contains("CL/TRANSP/RS485/2"));
    EXPECT_TRUE(ButtonsEnabled());
}

// The logger core's pass-through hook makes the inbox read XModem from the pty master, so the
// firmware bytes sent after "CL/TRANSP/RS485/2" land in the inbox. XModem sends whole blocks, so
// only the first file.size() bytes are compared.
TEST_F(VekServiceWindowTest, FirmwareReachesTheSensorThroughTheRs485PassThrough)
{
    TSimXModemInbox inbox;
    StartLogger(0, [this, &inbox](TSimSensorLogger& l) {
        l.Core.OnPassThrough = [this, &inbox] { inbox.ReceiveFrom(pty.masterFd()); };
    });
    OpenLink();
    const QByteArray file = FirmwareFile(VekFirmwareSize);
    // The family flag is set before the upload and must still be set after it; the pass-through
    // must not change the selected family.
    ASSERT_TRUE(DeviceType27Flag);
    serviceWindow->ButFirmwareSetClick();
    EXPECT_EQ(sensor->LoadCommands(), 1);
    EXPECT_TRUE(logger->Requests().contains("CL/TRANSP/RS485/2"));
    EXPECT_EQ(inbox.Data().left(file.size()), file);
    // The transfer ends with the pass-through stop line, and the logger is back in command mode.
    EXPECT_TRUE(logger->Received().endsWith("CL/TRANSP/STOP\r"));
    EXPECT_EQ(logger->Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
    EXPECT_TRUE(DeviceType27Flag);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
    logger->Stop(); // the inbox goes before the logger's thread
}

// When the logger refuses the pass-through, its command is the last request, and no byte is passed
// through.
TEST_F(VekServiceWindowTest, RefusedRs485ModeEndsTheUploadBeforeTheTransfer)
{
    StartLogger(0, [](TSimSensorLogger& l) { l.Core.RefusePassThrough = true; });
    OpenLink();
    FirmwareFile(VekFirmwareSize);
    dialogs.MessageAnswers.enqueue(mrOk);
    serviceWindow->ButFirmwareSetClick();
    EXPECT_EQ(MessageTexts(), QStringList{"RS485 (4800Bd) transparent mode not possible!"});
    EXPECT_EQ(logger->Requests().last(), "CL/TRANSP/RS485/2");
    EXPECT_TRUE(logger->Core.PassedThrough().isEmpty());
    EXPECT_TRUE(DeviceType27Flag);
    EXPECT_TRUE(ButtonsEnabled());
}

// With nothing receiving behind the pass-through, the XModem transfer fails, yet the stop line is
// still sent and command mode is reached.
TEST_F(VekServiceWindowTest, FailedTransferStillLeavesTheRs485Mode)
{
    // Nobody receives behind the pass-through.
    StartLogger();
    OpenLink();
    FirmwareFile(VekFirmwareSize);
    dialogs.MessageAnswers.enqueue(mrOk);
    serviceWindow->ButFirmwareSetClick();
    EXPECT_EQ(MessageTexts(), QStringList{"VEK firmware upload was NOT successful!"});
    EXPECT_TRUE(logger->Received().endsWith("CL/TRANSP/STOP\r"));
    EXPECT_EQ(logger->Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
    EXPECT_TRUE(DeviceType27Flag);
    EXPECT_TRUE(ButtonsEnabled());
}

// The line is cut as soon as the first command of the refresh ("0V!") has reached the bus. The
// refresh must then show one message, reset the labels to "-", re-enable the controls and close
// the window.
TEST_F(VekServiceWindowTest, UnpluggedDuringRefreshSaysSoOnceAndEndsTheOperation)
{
    StartLogger(257);
    OpenLink();
    // No first reading of its own: the test clicks.
    serviceWindow->MyTimer->setInterval(0);
    serviceWindow->show();
    // The callback returns false until its condition holds, and true once it has acted.
    QObject cutter;
    WhenReady(cutter, [this] {
        if (!bus.CommandTexts().contains("0V!"))
            return false;
        logger->Stop();
        pty.closeMaster();
        return true;
    });
    dialogs.MessageAnswers.enqueue(mrOk);
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(serviceWindow->ButRefresh, Qt::LeftButton);
    // Unanswered commands and ten quit lines took 43 s; the bound leaves a
    // slow machine room.
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_EQ(MessageTexts(), QStringList{"Connection lost. Please try again!"});
    EXPECT_EQ(serviceWindow->LblFirmwareVersion->text(), "-");
    EXPECT_EQ(serviceWindow->LblS41->text(), "-");
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(serviceWindow->isVisible());
}

// Clicking Ende while the first command is pending stops the refresh at once: nothing after "0V!"
// is sent, the mode is still left, and the cancel flag is reset so the next operation is not
// aborted.
TEST_F(VekServiceWindowTest, CancelEndsTheRefreshAtOnceAndLeavesTheMode)
{
    StartLogger(257);
    OpenLink();
    QObject canceller;
    WhenReady(canceller, [this] {
        if (!bus.CommandTexts().contains("0V!"))
            return false;
        EXPECT_TRUE(serviceWindow->ButEnde->isEnabled());
        QTest::mouseClick(serviceWindow->ButEnde, Qt::LeftButton);
        return true;
    });
    serviceWindow->ButRefreshClick();
    EXPECT_EQ(bus.CommandTexts(), QList<QByteArray>{"0V!"});
    EXPECT_EQ(logger->Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
    EXPECT_FALSE(kom->OP1AbbruchFlag);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
}

// Set 60, Refresh, Cancel: the period the read never reached is unknown and
// cannot be sent until the user types one.
TEST_F(VekServiceWindowTest, CancelledRefreshLeavesThePeriodUnknownUntilOneIsTyped)
{
    StartLogger(257);
    OpenLink();
    TVekServiceWindow& vek = *serviceWindow;
    vek.MyTimer->setInterval(0);
    vek.show();
    // Before any read the box claims no period either.
    EXPECT_EQ(vek.SpinEditMeasPeriod->text(), "-");
    EXPECT_FALSE(vek.ButMeasPeriodSet->isEnabled());

    vek.SpinEditMeasPeriod->setValue(60);
    ASSERT_TRUE(vek.ButMeasPeriodSet->isEnabled());
    QTest::mouseClick(vek.ButMeasPeriodSet, Qt::LeftButton);
    ASSERT_EQ(sensor->MeasPeriod(), 60);
    ASSERT_EQ(vek.SpinEditMeasPeriod->text(), "60");

    // The canceller waits for a command beyond this count, so it fires only once the Refresh below
    // has sent its first command, not on the Set's commands.
    const qsizetype before = bus.CommandTexts().size();
    QObject canceller;
    WhenReady(canceller, [this, before] {
        if (bus.CommandTexts().size() <= before)
            return false;
        QTest::mouseClick(serviceWindow->ButEnde, Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(vek.ButRefresh, Qt::LeftButton);
    ASSERT_FALSE(vek.Busy());
    EXPECT_EQ(vek.LblS41->text(), "-");
    EXPECT_EQ(vek.SpinEditMeasPeriod->text(), "-");
    // A cancelled refresh leaves LangText(8320) in the status bar; this is the text the
    // unanswered-period test expects not to see.
    EXPECT_EQ(vek.StatusBar->currentMessage(), LangText(8320));
    EXPECT_TRUE(vek.isVisible());

    // Set sends nothing now.
    const qsizetype afterCancel = bus.CommandTexts().size();
    EXPECT_FALSE(vek.ButMeasPeriodSet->isEnabled());
    QTest::mouseClick(vek.ButMeasPeriodSet, Qt::LeftButton);
    EXPECT_EQ(bus.CommandTexts().size(), afterCancel);
    EXPECT_EQ(logger->Requests().count("CL/ZAVSDI/TRANSP"), 3); // set, its refresh, the cancelled one
    EXPECT_EQ(sensor->MeasPeriod(), 60);

    // A period the user types can be sent.
    vek.SpinEditMeasPeriod->setFocus();
    // Ctrl+A selects the "-" shown for an unknown period, so that the typed digits replace it.
    QTest::keyClick(vek.SpinEditMeasPeriod, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(vek.SpinEditMeasPeriod, "90");
    ASSERT_TRUE(vek.ButMeasPeriodSet->isEnabled());
    QTest::mouseClick(vek.ButMeasPeriodSet, Qt::LeftButton);
    EXPECT_TRUE(bus.CommandTexts().contains("0OXM+90!"));
    EXPECT_EQ(sensor->MeasPeriod(), 90);
    EXPECT_EQ(vek.SpinEditMeasPeriod->text(), "90");
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
}

// A sensor that does not tell its period leaves the box unknown as well.
TEST_F(VekServiceWindowTest, UnansweredPeriodIsUnknown)
{
    // The sensor stays silent to OXM only; every other body is answered by a fresh
    // TSimBubblerState, so the version still reads while the period stays unknown.
    StartLogger();
    OpenLink();
    bus.ChangeSensor('0', [](SimSdi12Sensor& s) {
        s.Extra = [](const QByteArray& body) -> std::optional<QByteArray> {
            if (body == "OXM")
                return std::nullopt;
            return TSimBubblerState().Answer(body);
        };
    });
    serviceWindow->ButRefreshClick();
    EXPECT_EQ(serviceWindow->LblFirmwareVersion->text(), "V 1.23");
    EXPECT_EQ(serviceWindow->SpinEditMeasPeriod->text(), "-");
    EXPECT_FALSE(serviceWindow->ButMeasPeriodSet->isEnabled());
    // An unanswered period does not leave the status text of a cancelled refresh.
    EXPECT_NE(serviceWindow->StatusBar->currentMessage(), LangText(8320));
}

// The width is measured after show with every label still "-", then again after the refresh has
// filled in the longest switch texts; the two widths must be equal.
TEST_F(VekServiceWindowTest, WindowKeepsItsWidthWhileTheLabelsWait)
{
    sensor->SetSwitchBits(0x16); // the longest switch texts
    StartLogger(257);
    OpenLink();
    serviceWindow->MyTimer->setInterval(0);
    serviceWindow->show();
    serviceWindow->layout()->activate();
    const int waiting = serviceWindow->width();
    serviceWindow->ButRefreshClick();
    serviceWindow->layout()->activate();
    EXPECT_EQ(serviceWindow->LblS71->text(), "Imperial (feet/psi) (on)");
    EXPECT_EQ(serviceWindow->width(), waiting);
}

// This test builds its own pty, bus, logger and dialogs instead of using the fixture, because it
// goes through the main window and the installed operations.
TEST(VekServiceOperation, OperationShowsTheRealWindowAfterTheInstall)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SimSdi12Bus bus;
    auto sensor = std::make_shared<TSimBubblerState>();
    bus.AddSensor(SimBubblerSensor(sensor, 2));
    TSimSensorLogger logger(pty, bus, 2);
    logger.Start();
    TQueuedDialogService dialogs;

    // The operations are installed before the main window is created;
    // SetFamilyFlagsFromSelDeviceNo and UseSerialPort then select the bubbler family and point
    // port 7 at the pty, which creates KomObj.
    InstallOnlineOperations();
    SDITranspTimeDivisor = 5;
    TFrmLP w;
    SetFamilyFlagsFromSelDeviceNo("0271");
    UseSerialPort(w, 7, pty.slavePath());
    ASSERT_NE(KomObj, nullptr);

    // The window reads the sensor by itself once it is up; then the user leaves.
    QString overview;
    bool wasReal = false;
    QObject user;
    QElapsedTimer waited;
    waited.start();
    // Waits until the shown window is idle and has read the firmware version, or until 60 s have
    // passed. It then records whether the window is modal and two of its labels, and leaves
    // through Ende.
    WhenReady(user, [&] {
        TVekServiceWindow* shown = TVekServiceWindow::Shown();
        if (!shown || !shown->isVisible() || shown->Busy())
            return false;
        const bool read = shown->LblFirmwareVersion->text() != QLatin1String("-");
        if (!read && waited.elapsed() < 60000)
            return false;
        wasReal = shown->isModal();
        overview = shown->LblVState[1]->text() + u' ' + shown->LblFirmwareVersion->text();
        shown->ButEnde->click();
        return true;
    });
    // Operation 23 returns only after the window has closed. By then the window's registration and
    // the global are cleared, and the port is closed.
    KomObj->DoBrixKommunikation(23, {}, false);
    EXPECT_TRUE(wasReal);
    EXPECT_EQ(overview, "Error V 1.23");
    EXPECT_TRUE(OnlineWindowsShown.isEmpty());
    EXPECT_EQ(FrmKomRUVVEKSDI12, nullptr);
    EXPECT_FALSE(KomObj->PortIsOpen);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    logger.Stop();
}
