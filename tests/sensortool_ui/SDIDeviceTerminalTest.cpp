// The sensor page's terminal: how a typed line is sent, the history, keys
// typed while a line is under way, the address change and the watch for a
// typed measurement's service request.
#include "DevicePageBus.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

namespace {
class DeviceTerminal : public DevicePageBus
{
protected:
    // The first text is an empty basic-commands block and the second is the identity the sensor
    // gives. When change is set, it edits the simulated sensor before the page starts. The default
    // leaves the sensor as built.
    void Start(const std::function<void(SimSdi12Sensor&)>& change = {})
    {
        DevicePageBus::Start("<BASICCOMMANDS></BASICCOMMANDS>\r\n", "13ZAV     QT200 100", change);
    }

    // Calls SendTerminalLine directly rather than simulating a Return key, so each call sends
    // exactly the given text; the page then empties the edit.
    void Type(const QString& line)
    {
        page_.QuickTerminalEdit->setText(line);
        page_.SendTerminalLine();
    }

    // Splits on line breaks, so an empty terminal gives one empty string rather than an empty
    // list.
    QStringList Memo() const { return page_.QuickTerminalMemo->toPlainText().split(u'\n'); }

    // Runs the page's events until the watch stopped or the time ran out.
    void WaitForWatchEnd(int ms)
    {
        QElapsedTimer t;
        t.start();
        // Polls the watch timer, and each pass lets queued events and timers run for up to 20 ms.
        // A timeout returns quietly, so the caller's own check of the timer reports it.
        while (page_.ServiceRequestTimer->isActive() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};
} // namespace

TEST_F(DeviceTerminal, LineRules)
{
    Start();
    // Without a connection every sent line comes back as ERROR, which leaves the sent text easy to
    // read off the terminal.
    page_.SetConnection(nullptr);
    // Each row holds the typed text, whether the address box is ticked, and the text expected
    // after "SDI-TX>" (null when nothing goes out). "m!" becomes "0M!": upper case, address 0 in
    // front and one closing "!". "?" goes as it is, "0I" keeps its own address, "I" without the
    // box gets none, and blanks send nothing.
    const struct
    {
        const char* typed;
        bool withAddress;
        const char* sent;
    } rows[] = {
        {"m!", true, "0M!"}, {"?", true, "?"}, {"0I", true, "0I!"}, {"I", false, "I!"}, {"  ", true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Cleared for each row so Memo() compares only this row's two lines.
        page_.QuickTerminalMemo->clear();
        page_.TerminalAdressAutomaticCheckBox->setChecked(row.withAddress);
        Type(QLatin1String(row.typed));
        if (!row.sent) {
            EXPECT_TRUE(page_.QuickTerminalMemo->toPlainText().isEmpty());
            continue;
        }
        EXPECT_EQ(Memo(), (QStringList{QStringLiteral("SDI-TX>") + QLatin1String(row.sent),
                                       QStringLiteral("SDI-RX>ERROR")}));
        // A line that went out is removed from the edit.
        EXPECT_TRUE(page_.QuickTerminalEdit->text().isEmpty());
    }
}

TEST_F(DeviceTerminal, HistoryWrapsIntoSlotZero)
{
    Start();
    page_.SetConnection(nullptr);
    // Each number i goes out as "0" + i + "!", so 1024 becomes "01024!".
    for (int i = 1; i <= 1024; ++i)
        Type(QStringLiteral("%1").arg(i));
    // The 1023rd line sits in slot 1022 and the 1024th wrapped round to slot 0, so the next write
    // goes to slot 1.
    EXPECT_EQ(page_.TerminalHistory[0], QStringLiteral("01024!"));
    EXPECT_EQ(page_.TerminalHistory[1022], QStringLiteral("01023!"));
    EXPECT_EQ(page_.HistoryWriteIndex, 1);

    // A second frame with only two history entries, so stepping back runs into the oldest one.
    TSDIDeviceFrame fresh;
    fresh.InitDevice(TFoundDevicesRecord{QStringLiteral("13ZAV     QT200 100"), 0, QStringLiteral("QT200"),
                                         QStringLiteral("0"), 0});
    for (const char* line : {"a", "b"}) {
        fresh.QuickTerminalEdit->setText(QLatin1String(line));
        fresh.SendTerminalLine();
    }
    fresh.HistoryBack();
    EXPECT_EQ(fresh.QuickTerminalEdit->text(), QStringLiteral("0b!"));
    fresh.HistoryBack();
    EXPECT_EQ(fresh.QuickTerminalEdit->text(), QStringLiteral("0a!"));
    // A third step back stays on the oldest line instead of wrapping round.
    fresh.HistoryBack();
    EXPECT_EQ(fresh.QuickTerminalEdit->text(), QStringLiteral("0a!"));
    fresh.HistoryForward();
    EXPECT_EQ(fresh.QuickTerminalEdit->text(), QStringLiteral("0b!"));
}

TEST_F(DeviceTerminal, KeysTypedWhileALineWaitsAreDropped)
{
    QLineEdit* edit = page_.QuickTerminalEdit;
    // Made here: key events belong to the thread of the window system.
    QList<QKeyEvent*> keys;
    for (int key : {Qt::Key_V, Qt::Key_Return}) {
        const QString text = key == Qt::Key_V ? QStringLiteral("v") : QStringLiteral("\r");
        keys.append(new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        keys.append(new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    // While handling XI, the simulated sensor posts the keystrokes "v" and Return to the edit.
    // That is after the line went out but before its answer is back.
    Start([edit, keys](SimSdi12Sensor& s) {
        // The shared list is emptied by takeFirst, so the keys are posted once even if XI came
        // again; postEvent takes ownership of each event.
        auto pending = std::make_shared<QList<QKeyEvent*>>(keys);
        s.Extra = [edit, pending](const QByteArray& body) -> std::optional<QByteArray> {
            if (body != "XI")
                return std::nullopt;
            // The user types the next line before the answer is in.
            while (!pending->isEmpty())
                QCoreApplication::postEvent(edit, pending->takeFirst());
            return QByteArray("ok");
        };
    });
    Type(QStringLiteral("XI"));
    // Lets the posted key events reach the edit.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // Only the XI exchange appears and only one line went out. The "v" and Return typed meanwhile
    // neither sent a line nor stayed in the edit.
    EXPECT_EQ(Memo(), (QStringList{QStringLiteral("SDI-TX>0XI!"), QStringLiteral("SDI-RX>0ok<cr><lf>")}));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(Sent(), QList<QByteArray>{"0XI!"});
}

TEST_F(DeviceTerminal, AddressChangeNeedsOneAddressCharacter)
{
    // With this fault the sensor answers the address change with "x3", whose first character is
    // not the new address, so the page keeps address 0.
    Start([](SimSdi12Sensor& s) { s.Faults.AddressChangeAnswer = "x3"; });
    Type(QStringLiteral("0A3"));
    EXPECT_EQ(page_.Address, QStringLiteral("0"));
    EXPECT_EQ(Memo().last(), QStringLiteral("SDI-RX>0x3<cr><lf>"));

    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.AddressChangeAnswer.clear(); });
    Type(QStringLiteral("0A3"));
    // Without the fault the answer "3" is accepted: the address becomes 3 and an info line follows
    // the answer.
    EXPECT_EQ(Sent().last(), QByteArray("0A3!"));
    EXPECT_EQ(page_.Address, QStringLiteral("3"));
    EXPECT_EQ(Memo().mid(Memo().size() - 2),
              (QStringList{QStringLiteral("SDI-RX>3<cr><lf>"),
                           QStringLiteral("SDI-INFO>Device Address Changed to 3")}));
    Type(QStringLiteral("I"));
    // The next typed line gets the new address in front.
    EXPECT_EQ(Sent().last(), QByteArray("3I!"));
}

TEST_F(DeviceTerminal, ServiceRequestDuringTheWatchStopsIt)
{
    Start();
    SensorToolClockDivisor = 1;
    Type(QStringLiteral("M"));
    // In the SDI-12 pattern atttn, "00013" is address 0, 001 second and 3 values, so the page
    // starts watching for the service request.
    EXPECT_EQ(Memo(), (QStringList{QStringLiteral("SDI-TX>0M!"), QStringLiteral("SDI-RX>00013<cr><lf>")}));
    EXPECT_TRUE(page_.ServiceRequestTimer->isActive());
    // The sensor's service request "0<cr><lf>" ends the watch well before 5000 ms.
    WaitForWatchEnd(5000);
    EXPECT_FALSE(page_.ServiceRequestTimer->isActive());
    EXPECT_EQ(Memo().last(), QStringLiteral("SDI-RX>0<cr><lf>"));
}

TEST_F(DeviceTerminal, MissingServiceRequestIsReportedAtTheThirdTick)
{
    Start([](SimSdi12Sensor& s) { s.Faults.NoServiceRequest = true; });
    Type(QStringLiteral("M"));
    ASSERT_TRUE(page_.ServiceRequestTimer->isActive());
    // The one second in the answer gives a countdown of 1.
    EXPECT_EQ(page_.SRQCountdown, 1);
    // This line is not the sensor's service request. It is logged as incoming but does not end the
    // watch.
    bus_.Inject("5\r\n", 50);
    WaitForWatchEnd(3000);
    EXPECT_FALSE(page_.ServiceRequestTimer->isActive());
    EXPECT_EQ(Memo().last(), QStringLiteral("-> NO SRQ "));
    EXPECT_TRUE(window_.Lines.contains(QStringLiteral("Incoming: 5\r\n")));

    // A waiting time that is no number watches for 5 seconds.
    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.LettersInTime = true; });
    Type(QStringLiteral("M"));
    EXPECT_EQ(page_.SRQCountdown, 5);
    // Stopped by hand so the five-second watch does not outlive the test.
    page_.ServiceRequestTimer->stop();
}
