// The bus-scan dialog scanning an address range through a logger: a logger
// that goes away mid-scan ends the scan with a message, and closing the
// dialog while it scans stops the scan before the connection is closed.
#include "common/MessageDlg.h"
#include "platform/SerialPortMap.h"
#include "sensortool/model/BusScan.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/ui/ConnectedDevicesForm.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/RunEventsUntil.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"
#include "support/SimSensorLogger.h"
#include "support/WhenReady.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {
constexpr int kLoggerPort = 4;

class ScanThroughLogger : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        folder_.Install();
        SensorToolClockDivisor = 10;
        ASSERT_TRUE(pty_.ok());
        ASSERT_TRUE(bus_.ok());
        MapOnlyPort(kLoggerPort, pty_.slavePath());
        SimSdi12Sensor s;
        s.Address = '1';
        bus_.AddSensor(s);
        logger_.Core.ClockDivisor = SensorToolClockDivisor;
        logger_.Start();
    }
    void TearDown() override
    {
        GlobalConnection.reset();
        logger_.Stop();
        platform::SerialPortMap::Instance().Reset();
        SensorToolEnglishTest::TearDown();
    }

    // The dialog for a Brixomat logger, its logger row listed, range 0 .. 9.
    void OpenDialog()
    {
        ASSERT_EQ(form_.DetectDevices(1, 9600, QStringLiteral("A"), kLoggerPort), 1);
        ASSERT_FALSE(form_.DevicesFound());
        form_.show();
        ASSERT_TRUE(RunEventsUntil([&] { return form_.USBDeviceListview->topLevelItemCount() > 0; }));
        form_.SetAddressRange(QStringLiteral("0"), QStringLiteral("9"));
    }

    // Runs `act` once sensor 1 has been asked for its identification; the
    // answer to that is on its way already.
    void OnceSensorOneIdentified(std::function<void()> act)
    {
        WhenReady(scope_, [this, act = std::move(act)] {
            if (!bus_.CommandTexts().contains("1I!"))
                return false;
            act();
            return true;
        });
    }

    // The logger's lines from `from` on (CR-ended, without the CR).
    QByteArrayList LoggerLines(qsizetype from) const
    {
        QByteArrayList lines = logger_.Received().mid(from).split('\r');
        for (QByteArray& l : lines)
            l = l.trimmed();
        lines.removeAll(QByteArray());
        return lines;
    }

    TSensorProgramFolder folder_;
    TQueuedDialogService dialogs_;
    PtyPair pty_;
    SimSdi12Bus bus_;
    TSimSensorLogger logger_{pty_, bus_, 1};
    TConnectedDevicesForm form_;
    QObject scope_;
};
} // namespace

TEST_F(ScanThroughLogger, LoggerGoneMidScanEndsItWithAMessage)
{
    OpenDialog();
    qsizetype heardBeforeLoss = -1;
    OnceSensorOneIdentified([this, &heardBeforeLoss] {
        heardBeforeLoss = logger_.Received().size();
        logger_.Core.Deaf = true;
    });
    dialogs_.MessageAnswers.enqueue(mrOk);
    form_.SDI12ScanButton->click();

    ASSERT_GE(heardBeforeLoss, 0);
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text,
              QStringLiteral("Connection to the logger lost: the bus scan has been ended."));
    EXPECT_EQ(dialogs_.Messages[0].Kind, int(mtError));
    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(form_.ClosedByProgram);
    EXPECT_FALSE(form_.DevicesFound());
    EXPECT_TRUE(FoundDevices.isEmpty());
    // The first address after the loss noticed it; the connection was
    // closed without talking to the silent logger.
    const QByteArrayList after = LoggerLines(heardBeforeLoss);
    EXPECT_TRUE(after.contains("2")) << after.join(' ').constData();
    EXPECT_FALSE(after.contains("3")) << after.join(' ').constData();
    EXPECT_FALSE(after.contains("quit")) << after.join(' ').constData();
    ASSERT_TRUE(GlobalConnection);
    EXPECT_TRUE(GlobalConnection->Closed);
    EXPECT_FALSE(GlobalConnection->LineOpen());
}

TEST_F(ScanThroughLogger, ClosingTheDialogStopsTheScanBeforeTheConnectionCloses)
{
    OpenDialog();
    OnceSensorOneIdentified([this] { form_.close(); });
    form_.SDI12ScanButton->click();

    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(form_.ClosedByUser);
    EXPECT_FALSE(form_.ClosedByProgram);
    EXPECT_FALSE(form_.DevicesFound());
    EXPECT_TRUE(FoundDevices.isEmpty());
    // Nothing asked (no standard sensor offered), no later address tried.
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
    const QList<QByteArray> sent = bus_.CommandTexts();
    EXPECT_FALSE(sent.contains("3!")) << QByteArrayList(sent).join(' ').constData();
    // The connection was closed once the scan had ended: the logger left
    // its transparent mode after the last sensor command reached it.
    const QByteArrayList lines = LoggerLines(0);
    const qsizetype quit = lines.lastIndexOf("quit");
    ASSERT_GE(quit, 0) << lines.join(' ').constData();
    EXPECT_GT(quit, lines.lastIndexOf("1I"));
    EXPECT_EQ(logger_.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
    ASSERT_TRUE(GlobalConnection);
    EXPECT_TRUE(GlobalConnection->Closed);
    EXPECT_FALSE(GlobalConnection->LineOpen());
}
