// The conductivity calibration page as a user meets it through a logger,
// which lets events through while each command goes to the sensor: a step
// clicked and then Enter pressed while its first commands run, Cancel with
// the logger gone, and the window opened again after a cancelled one.
#include "sensortool/ui/PQVCCalibrationFrame.h"

#include "common/MessageDlg.h"
#include "platform/SerialPortMap.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/RunEventsUntil.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimPqvcSensor.h"
#include "support/SimSdi12Bus.h"
#include "support/SimSensorLogger.h"
#include "support/WhenReady.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int kPqvcLoggerPort = 5;

SimPqvcReading PqvcUserReading(const char* conductivity)
{
    SimPqvcReading r;
    r.Conductivity = conductivity;
    return r;
}

// The calibration window as the device page opens it: modal, the page
// filling it; the page and the window go when it has closed.
struct TPqvcWindow
{
    explicit TPqvcWindow(TGlobalConnectionHandler& connection)
    {
        Window.resize(900, 400);
        Page = new TPQVCCalibrationFrame(&Window);
        auto* fill = new QVBoxLayout(&Window);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(Page);
        Page->InitializeCalibrationFrame(&connection, QStringLiteral("0"));
    }
    QDialog Window;
    TPQVCCalibrationFrame* Page = nullptr;
};

class PqvcCalibrationByUser : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        folder_.Install();
        SDI12Mode = true;
        SensorToolClockDivisor = 10;
        ASSERT_TRUE(pty_.ok());
        ASSERT_TRUE(bus_.ok());
        MapOnlyPort(kPqvcLoggerPort, pty_.slavePath());
        bus_.AddSensor(sensor_.Sensor());
        sensor_.Steady(PqvcUserReading("+0.0"));
        logger_.Core.ClockDivisor = SensorToolClockDivisor;
        logger_.Start();
        connection_ =
            std::make_unique<TGlobalConnectionHandler>(1, QStringLiteral("A"), kPqvcLoggerPort, 9600);
        ASSERT_TRUE(connection_->Open());
    }
    void TearDown() override
    {
        connection_.reset();
        logger_.Stop();
        platform::SerialPortMap::Instance().Reset();
        SensorToolEnglishTest::TearDown();
    }

    // The window opened from the device page: `user` acts while it is up.
    void RunWindow(const std::function<void(TPqvcWindow&)>& user)
    {
        TPqvcWindow w(*connection_);
        QObject scope;
        WhenReady(scope, [&] {
            if (!w.Window.isVisible())
                return false;
            user(w);
            return true;
        });
        w.Window.exec();
    }

    // The sensor's own commands since `from`.
    QList<QByteArray> HeardSince(qsizetype from) const { return sensor_.Heard().mid(from); }

    // Once the sensor has heard `body` (on the bus's thread, while the page
    // waits for the answer with events running), `act` runs; not after
    // `context` has gone.
    void OnceHeard(QObject& context, const QByteArray& body, std::function<void()> act)
    {
        const qsizetype from = sensor_.Heard().size();
        WhenReady(context, [this, body, from, act = std::move(act)] {
            if (!HeardSince(from).contains(body))
                return false;
            act();
            return true;
        });
    }

    static QStringList LogLines(const QString& fileName)
    {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    TSensorProgramFolder folder_;
    TQueuedDialogService dialogs_;
    PtyPair pty_;
    SimSdi12Bus bus_;
    SimPqvcSensor sensor_;
    TSimSensorLogger logger_{pty_, bus_, 1};
    std::unique_ptr<TGlobalConnectionHandler> connection_;
};
} // namespace

TEST_F(PqvcCalibrationByUser, EnterWhileTheZeroPointCheckStartsDoesNotStartItAgain)
{
    QList<bool> enabledMeanwhile;
    RunWindow([&](TPqvcWindow& w) {
        TPQVCCalibrationFrame* page = w.Page;
        QPushButton* step = page->NullPointCalibrationButton;
        // Enter on whatever has the focus, while the switch to the
        // calibration's unit goes through the logger.
        QObject scope;
        OnceHeard(scope, "OSL+2", [&w, page, &enabledMeanwhile] {
            for (QPushButton* b : {page->NullPointCalibrationButton, page->SetCalibrationSolutionButton,
                                   page->StabilityMeasurementSolutionButton, page->WriteCalibrationButton,
                                   page->CheckCalibrationButton})
                enabledMeanwhile.append(b->isEnabled());
            QWidget* focused = w.Window.focusWidget();
            QTest::keyClick(focused ? focused : &w.Window, Qt::Key_Return);
        });
        dialogs_.MessageAnswers.enqueue(mrOk);
        step->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(step, Qt::LeftButton, {}, step->rect().center());
        EXPECT_TRUE(page->ZeroPointPassed);
        dialogs_.MessageAnswers.enqueue(mrYes);
        QTest::mouseClick(page->ExitButton, Qt::LeftButton, {}, page->ExitButton->rect().center());
    });

    EXPECT_EQ(enabledMeanwhile, QList<bool>(5, false));
    const QList<QByteArray> heard = sensor_.Heard();
    EXPECT_EQ(heard.count("OSL"), 1) << QByteArrayList(heard).join(' ').constData();
    EXPECT_EQ(heard.count("OSL+2"), 1) << QByteArrayList(heard).join(' ').constData();
    EXPECT_EQ(heard.count("OSC+4"), 1) << QByteArrayList(heard).join(' ').constData();
    EXPECT_EQ(heard.constLast(), "OSL+1");
    EXPECT_EQ(sensor_.UnitSetting(), 1);
    EXPECT_EQ(dialogs_.Messages.size(), 2);
}

TEST_F(PqvcCalibrationByUser, CancelWithTheLoggerGoneSaysTheUnitSettingStayed)
{
    QString logFile;
    RunWindow([&](TPqvcWindow& w) {
        logFile = w.Page->LogFileName;
        dialogs_.MessageAnswers.enqueue(mrOk);
        QTest::mouseClick(w.Page->NullPointCalibrationButton, Qt::LeftButton);
        ASSERT_TRUE(w.Page->ZeroPointPassed);
        logger_.Core.Deaf = true;
        dialogs_.MessageAnswers.enqueue(mrYes);
        dialogs_.MessageAnswers.enqueue(mrOk);
        QTest::mouseClick(w.Page->ExitButton, Qt::LeftButton);
    });

    EXPECT_EQ(sensor_.UnitSetting(), 2);
    ASSERT_EQ(dialogs_.Messages.size(), 3);
    const TMessageDlgRequest& said = dialogs_.Messages[2];
    EXPECT_EQ(said.Text,
              QStringLiteral("The sensor's unit setting could not be given back; it may still be set "
                             "for the calibration.\r\nCommand to give it back: OSL+1"));
    EXPECT_EQ(said.Kind, int(mtError));
    const QStringList lines = LogLines(logFile);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("The sensor's unit setting could not be given back; it may still be set for the "
                             "calibration. Command to give it back: OSL+1"));
    EXPECT_TRUE(lines.constLast().startsWith(QStringLiteral("------------------------- Log closed: ")));
}

// Cancel while the zero point check's first commands still run, then the
// window again: the second one works on its own, with nothing of the first.
TEST_F(PqvcCalibrationByUser, WindowOpenedAgainAfterACancelledOneIsItsOwn)
{
    RunWindow([&](TPqvcWindow& w) {
        TPQVCCalibrationFrame* page = w.Page;
        QObject scope;
        OnceHeard(scope, "OSL+2", [page, this] {
            dialogs_.MessageAnswers.enqueue(mrYes);
            QTest::mouseClick(page->ExitButton, Qt::LeftButton);
        });
        QTest::mouseClick(page->NullPointCalibrationButton, Qt::LeftButton);
    });
    // The check stopped where it was cancelled; the sensor's own setting
    // went back after its last command.
    EXPECT_EQ(sensor_.Heard(), (QList<QByteArray>{"OOS", "OSL", "OSL+2", "OSL+1"}))
        << QByteArrayList(sensor_.Heard()).join(' ').constData();
    EXPECT_EQ(sensor_.Measurements(), 0);
    EXPECT_EQ(dialogs_.Messages.size(), 1);
    const qsizetype first = sensor_.Heard().size();

    bool stayed = false;
    RunWindow([&](TPqvcWindow& w) {
        dialogs_.MessageAnswers.enqueue(mrOk);
        QTest::mouseClick(w.Page->NullPointCalibrationButton, Qt::LeftButton);
        stayed = w.Window.isVisible() && w.Page->ZeroPointPassed;
        dialogs_.MessageAnswers.enqueue(mrYes);
        QTest::mouseClick(w.Page->ExitButton, Qt::LeftButton);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(HeardSince(first), (QList<QByteArray>{"OOS", "OSL", "OSL+2", "OSC+4", "OST", "OSL+1"}))
        << QByteArrayList(HeardSince(first)).join(' ').constData();
    EXPECT_EQ(sensor_.Measurements(), 1);
    EXPECT_EQ(sensor_.UnitSetting(), 1);
}

// Cancel, Escape and the window's close box while the zero point check
// measures: each asks, the check stops, and only then does the sensor's
// own unit setting go back and the window close.
TEST_F(PqvcCalibrationByUser, LeavingWhileAStepMeasuresStopsItFirst)
{
    const struct
    {
        const char* name;
        std::function<void(TPqvcWindow&)> leave;
    } rows[] = {
        {"Cancel", [](TPqvcWindow& w) { QTest::mouseClick(w.Page->ExitButton, Qt::LeftButton); }},
        {"Escape",
         [](TPqvcWindow& w) {
             QWidget* focused = w.Window.focusWidget();
             QTest::keyClick(focused ? focused : &w.Window, Qt::Key_Escape);
         }},
        {"close box", [](TPqvcWindow& w) { w.Window.close(); }},
    };
    // Readings outside the zero point's limits: the check goes on measuring.
    SimPqvcReading slow = PqvcUserReading("+500.0");
    slow.Seconds = 2;
    sensor_.Steady(slow);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs_.Messages.clear();
        const qsizetype from = sensor_.Heard().size();
        int measuredWhenLeft = -1;
        qsizetype heardWhenClosed = -1;
        RunWindow([&](TPqvcWindow& w) {
            QObject::connect(&w.Window, &QDialog::finished, &w.Window,
                             [&] { heardWhenClosed = sensor_.Heard().size(); });
            const int before = sensor_.Measurements();
            QObject scope;
            WhenReady(scope, [&, before] {
                if (sensor_.Measurements() <= before)
                    return false;
                measuredWhenLeft = sensor_.Measurements();
                dialogs_.MessageAnswers.enqueue(mrYes);
                row.leave(w);
                return true;
            });
            dialogs_.MessageAnswers.enqueue(mrOk);
            QTest::mouseClick(w.Page->NullPointCalibrationButton, Qt::LeftButton);
        });
        // Nothing went to the sensor once the window had closed.
        EXPECT_EQ(sensor_.Heard().size(), heardWhenClosed);
        EXPECT_EQ(sensor_.Measurements(), measuredWhenLeft);
        ASSERT_EQ(dialogs_.Messages.size(), 2);
        EXPECT_EQ(dialogs_.Messages[1].Text, QStringLiteral("Cancel PQV-C calibration?"));
        const QList<QByteArray> heard = HeardSince(from);
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_EQ(heard.constLast(), "OSL+1") << QByteArrayList(heard).join(' ').constData();
        EXPECT_EQ(sensor_.UnitSetting(), 1);
        EXPECT_TRUE(dialogs_.MessageAnswers.isEmpty());
    }
}
