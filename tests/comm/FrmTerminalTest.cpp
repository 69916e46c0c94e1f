// The terminal window against a logger on a pseudo-terminal and against the
// simulated IP logger, and opened by the operations dispatcher.
#include "comm/FrmTerminal.h"
#include "KomTestFixture.h"
#include "comm/HttpClient.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "platform/Platform.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

namespace {

// A fixed clock of 2024-03-15 14:25:01, from which the date entries of the command list are
// computed.
const QDateTime At = QDateTime(QDate(2024, 3, 15), QTime(14, 25, 1));

// A window whose pauses are recorded and whose clock stands still.
void Prepare(TFrmTerminal& w, QList<int>& waits)
{
    // The clock always returns At and waits are only recorded, so dates are predictable and pauses
    // cost nothing. FormActivate then loads the list and the history.
    w.Clock = [] { return At; };
    w.Wait = [&waits](int ms) { waits.append(ms); };
    w.FormActivate();
}

void Type(TFrmTerminal& w, const QString& line)
{
    w.EditCmd->setText(line);
    w.EditCmdKeyDown(Qt::Key_Return);
}

void Choose(TFrmTerminal& w, const QString& entry)
{
    // findText needs the exact entry text; a missing entry stops the helper with its text in the
    // message.
    const int index = w.CmbBoxCmd->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    w.CmbBoxCmd->setCurrentIndex(index);
    w.CmbBoxCmdSelect();
}

class TerminalSerialTest : public KomPtyTest
{
protected:
    void SetUp() override
    {
        KomPtyTest::SetUp();
        DataDir = dir.path() + u'/';
        SetFamilyFlagsFromSelDeviceNo("02801");
        OpenSerial();
        ASSERT_TRUE(kom->OpenVerbindung(false));
        // Whatever the connection opening left on the line is drained, so each test reads only its
        // own output.
        pty.readAvailable();
    }
    TestTempDir dir;
    QList<int> waits;
};

} // namespace

// "HELP" goes out unchanged and without a pause. "  cl/device " is trimmed, given one leading
// blank and sent as " cl/device\r" after a 200 ms wait; the edit field then keeps "cl/" ready for
// the next command.
TEST_F(TerminalSerialTest, LinesGoOutWithTheWakeBlankBeforeCommandsOnly)
{
    TFrmTerminal w(nullptr, *kom);
    Prepare(w, waits);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("  -  Terminal mode")));

    Type(w, QStringLiteral("HELP"));
    EXPECT_EQ(pty.readUntil("\r"), "HELP\r");
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_EQ(w.EditCmd->text(), QString());

    Type(w, QStringLiteral("  cl/device "));
    EXPECT_EQ(pty.readUntil("\r"), " cl/device\r");
    EXPECT_EQ(waits, QList<int>{200});
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("cl/"));
    EXPECT_EQ(w.MemoText(), QStringLiteral("HELP\ncl/device\n"));

    // A key typed into the memo goes out alone; Enter as CR.
    EXPECT_TRUE(w.TermMemoKeyPress(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_TRUE(w.TermMemoKeyPress(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    EXPECT_EQ(pty.readUntil("\r"), "x\r");
    EXPECT_EQ(w.MemoText(), QStringLiteral("HELP\ncl/device\nx\n"));
}

TEST_F(TerminalSerialTest, ReceivedCarriageReturnsBreakLinesAndOweTheLast)
{
    TFrmTerminal w(nullptr, *kom);
    Prepare(w, waits);
    // Driven by hand: a tick without input would pay the owed line break at once.
    w.MyTimer->stop();
    ASSERT_TRUE(pty.write("A\rB\rC\r"));
    // Up to 200 ticks, 10 ms apart, until "C" is shown with a line break still owed.
    for (int i = 0; i < 200 && !(w.CRgemerkt && w.MemoText().endsWith(u'C')); ++i) {
        w.MyTimerTimer();
        platform::ProcessMessagesSleep(10);
    }
    // "A\rB\rC\r" gives "A\nB\nC": the first two CRs become line breaks at once, and the last one
    // is only remembered in CRgemerkt.
    EXPECT_EQ(w.MemoText(), QStringLiteral("A\nB\nC"));
    EXPECT_TRUE(w.CRgemerkt);
    // A tick with no new input writes the owed break and clears the flag.
    w.MyTimerTimer();
    EXPECT_EQ(w.MemoText(), QStringLiteral("A\nB\nC\n"));
    EXPECT_FALSE(w.CRgemerkt);
}

TEST_F(TerminalSerialTest, HistorySurvivesReopening)
{
    {
        TFrmTerminal w(nullptr, *kom);
        Prepare(w, waits);
        Type(w, QStringLiteral("cl/time/get"));
        Type(w, QStringLiteral("HELP"));
        w.EditCmdKeyDown(Qt::Key_Up);
        EXPECT_EQ(w.EditCmd->text(), QStringLiteral("HELP"));
        w.show();
        // reject saves the history, so the second window below starts with the newest entry,
        // "HELP".
        w.reject();
    }
    TFrmTerminal w(nullptr, *kom);
    Prepare(w, waits);
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("HELP"));
    w.EditCmd->setText(QStringLiteral("typed"));
    w.EditCmdKeyDown(Qt::Key_Down); // already at the newest entry
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("typed"));
    w.EditCmdKeyDown(Qt::Key_Up);
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("HELP"));
    // PageUp jumps to the oldest entry and PageDown to the newest, whatever entry is current.
    w.EditCmdKeyDown(Qt::Key_PageUp);
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("cl/time/get"));
    w.EditCmdKeyDown(Qt::Key_Up); // nothing older
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("cl/time/get"));
    w.EditCmdKeyDown(Qt::Key_Down);
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("cl/time/get"));
    w.EditCmdKeyDown(Qt::Key_PageDown);
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("HELP"));
}

TEST_F(TerminalSerialTest, DateEntriesOfTheListUseTheClock)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    TFrmTerminal w(nullptr, *kom);
    Prepare(w, waits);
    // ".-6h." is replaced by the clock minus 6 h: 14:25:01 becomes 08:25:01, so the command sent
    // is " CL/EVENT/GET/20240315082501".
    Choose(w, QStringLiteral("CL/EVENT/GET/.-6h."));
    EXPECT_EQ(pty.readUntil("\r"), " CL/EVENT/GET/20240315082501\r");

    Choose(w, QStringLiteral("cl/data/get/..."));
    // "..." is filled with the span from midnight of the clock's day to the clock itself and only
    // put into the edit field; the 50 ms check shows nothing was sent.
    EXPECT_EQ(w.EditCmd->text(), QStringLiteral("cl/data/get/20240315000000/20240315142501"));
    platform::ProcessMessagesSleep(50);
    EXPECT_EQ(pty.readAvailable(), "");

    Choose(w, QStringLiteral("GetPicture"));
    // On a serial link the picture entry is sent as text, with its "(HTTP(S) only)" note and no
    // leading blank.
    EXPECT_EQ(pty.readUntil("\r"), "extipdevice.html?extipinst=1  (HTTP(S) only)\r");
}

TEST_F(TerminalSerialTest, ListTakesTheUsersCommandsAndRemembersTheChoice)
{
    SetFamilyFlagsFromSelDeviceNo("027");
    // The file mixes CRLF and LF endings and has an empty line; only the two command lines become
    // entries.
    ASSERT_TRUE(dir.write("TerminalAdditionalCommands.txt", "CL/SDI/0I!\r\n\r\nCL/OWN\n"));
    {
        TFrmTerminal w(nullptr, *kom);
        Prepare(w, waits);
        // Six built-in entries for this family plus the two from the file give 8, so the file's
        // lines sit at indices 6 and 7.
        ASSERT_EQ(w.CmbBoxCmd->count(), 8);
        EXPECT_EQ(w.CmbBoxCmd->itemText(6), QStringLiteral("CL/SDI/0I!"));
        EXPECT_EQ(w.CmbBoxCmd->itemText(7), QStringLiteral("CL/OWN"));
        Choose(w, QStringLiteral("CL/OWN"));
        EXPECT_EQ(pty.readUntil("\r"), " CL/OWN\r");
        w.show();
        w.reject();
    }
    TFrmTerminal w(nullptr, *kom);
    Prepare(w, waits);
    // The chosen entry, index 7, is saved when the window closes and selected again on the next
    // opening.
    EXPECT_EQ(w.CmbBoxCmd->currentIndex(), 7);
}

TEST_F(TerminalSerialTest, LostLinkIsReportedAndNothingSent)
{
    TFrmTerminal w(nullptr, *kom);
    Prepare(w, waits);
    // Marking the connection closed makes the window refuse the line: a status bar message
    // appears, nothing is written and the memo stays empty.
    kom->VerbindungIsOpen = false;
    Type(w, QStringLiteral("cl/device"));
    EXPECT_EQ(w.TermStatusBar->currentMessage(), QStringLiteral("!!! No more connection !!!"));
    platform::ProcessMessagesSleep(50);
    EXPECT_EQ(pty.readAvailable(), "");
    EXPECT_EQ(w.MemoText(), QString());
}

namespace {

// Runs the terminal against the simulated IP logger, with no pseudo-terminal involved. OpenPicture
// is replaced so that picture files are recorded instead of opened.
class TerminalIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataDir = dir.path() + u'/';
        SetFamilyFlagsFromSelDeviceNo("02800");
        OptIPHTTPChunked = true;
        kom = std::make_unique<TKomObj>();
        kom->Window = &window;
        ASSERT_TRUE(logger.Start());
        kom->KomPar.Port.KomTyp = KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = logger.Address();
        PCIPAdr = {logger.Address()};
        // OpenPort and OpenVerbindung must both succeed before the window is built on the link.
        ASSERT_TRUE(kom->OpenPort() && kom->OpenVerbindung(false));
        w = std::make_unique<TFrmTerminal>(nullptr, *kom);
        w->OpenPicture = [this](const QString& file) { opened.append(file); };
        Prepare(*w, waits);
    }
    void TearDown() override
    {
        w.reset();
        kom.reset();
        logger.Stop();
    }
    QByteArray LastTarget() const
    {
        const QList<TSimHttpRequest> all = logger.Requests();
        // An empty target stands for "no request yet".
        return all.isEmpty() ? QByteArray() : all.back().Target;
    }

    TestTempDir dir;
    TFakeKomWindow window;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TFrmTerminal> w;
    QList<int> waits;
    QStringList opened;
};

} // namespace

TEST_F(TerminalIPTest, CommandLinesBecomePageRequests)
{
    EXPECT_TRUE(
        w->windowTitle().endsWith(QStringLiteral("  (") + QString::fromLatin1(logger.Address()) + u')'));
    logger.SetPage("setdatetime.html", SimHttpStatus(200, "OK", "<Ack status=\"OK\"/>"));
    // Each typed line maps to a page target and a socket time-out. A time-set command becomes
    // setdatetime.html, other cl/ commands become terminal.html in lower case, and event reading,
    // with the chunked option on, asks for method=chunk and gets 600 s instead of 120.
    struct Case
    {
        const char* line;
        const char* target;
        int timeoutSeconds;
    } cases[] = {
        {"CL/TIME/SET/20240315120000", "/setdatetime.html?time=20240315120000", 120},
        {"cl/sdi/0M!", "/terminal.html?command=clsdi/0m!", 120},
        {"cl/mac/get", "/terminal.html?command=clmacget", 120},
        {"cl/lastvalues", "/lastvalues.xml", 120},
        {"cl/event/get", "/getevents.html?method=chunk", 600},
        {"lastvalues.xml", "/lastvalues.xml", 120},
    };
    for (const Case& c : cases) {
        Type(*w, QString::fromLatin1(c.line));
        EXPECT_EQ(LastTarget(), c.target) << c.line;
        // The time-out is checked in milliseconds on the HTTP client: 120 s gives 120000.
        EXPECT_EQ(kom->HTTPPort2->SocketTimeoutMs, c.timeoutSeconds * 1000) << c.line;
    }
    // For each request the memo shows a note naming the page, followed by the answer body.
    EXPECT_TRUE(w->MemoText().startsWith(
        QStringLiteral(" ( => HTTP.Get: setdatetime.html?time=20240315120000 )\n<Ack status=\"OK\"/>\n")));
    EXPECT_TRUE(w->MemoText().contains(QStringLiteral("\nlastvalues.xml\n")));
    // The IP line buffer is empty once every line has been sent.
    EXPECT_TRUE(w->IPLineBuf.isEmpty());
}

TEST_F(TerminalIPTest, KeysTypedIntoTheMemoMakeOneRequest)
{
    const int opening = logger.RequestCount();
    // Keys typed into the memo build up the line locally. Key code 0 with text is taken as a plain
    // character, and Backspace removes the 'x' before 't' is added.
    for (QChar c : QStringLiteral("cl/mac/gex"))
        w->TermMemoKeyPress(0, Qt::NoModifier, QString(c));
    w->TermMemoKeyPress(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    w->TermMemoKeyPress(Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    // No request goes out until Return.
    EXPECT_EQ(logger.RequestCount(), opening);
    // Return sends the whole edited line "cl/mac/get" as one request.
    w->TermMemoKeyPress(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(LastTarget(), "/terminal.html?command=clmacget");
    EXPECT_TRUE(w->MemoText().startsWith(
        QStringLiteral("cl/mac/get\n ( => HTTP.Get: terminal.html?command=clmacget )")));
}

TEST_F(TerminalIPTest, FailedRequestsAndDumpsWithoutPage)
{
    logger.SetPage("terminal.html", SimHttpStatus(500, "Internal Server Error", "broken"));
    Type(*w, QStringLiteral("cl/device"));
    // A 500 answer is reported in the memo as an error with the response.
    EXPECT_TRUE(w->MemoText().contains(QStringLiteral("Error! Response: "))) << w->MemoText().toStdString();

    const int before = logger.RequestCount();
    // This line makes no request at all; the memo says "Nothing sent".
    Type(*w, QStringLiteral("cl/mdx/100/20"));
    EXPECT_EQ(logger.RequestCount(), before);
    EXPECT_TRUE(w->MemoText().contains(QStringLiteral("Nothing sent")));
}

TEST_F(TerminalIPTest, PictureIsStoredAsAnImageAndNeverRun)
{
    struct Case
    {
        QByteArray contentType;
        QString extension;
    } cases[] = {{"application/x-sh", QStringLiteral("jpg")}, {"image/png", QStringLiteral("png")}};
    for (const Case& c : cases) {
        // The body is shell text so the check can show it is written byte for byte as image data
        // and not made executable.
        TSimHttpAnswer picture = SimHttpStatus(200, "OK", "#!/bin/sh\nrm -rf ~\n");
        picture.ContentType = c.contentType;
        logger.SetPage("extipdevice.html", picture);
        opened.clear();
        const QString before = w->MemoText();
        Choose(*w, QStringLiteral("GetPicture"));
        EXPECT_EQ(LastTarget(), "/extipdevice.html?extipinst=1");
        EXPECT_EQ(w->EditCmd->text(), QStringLiteral("extipdevice.html?extipinst=1"));
        // ':' of host:port is no part of a file name.
        const QString file = DataDir + QStringLiteral("PictureTmp127.0.0.1") +
                             QString::number(logger.Port()) + u'.' + c.extension;
        // The picture file name is "PictureTmp" plus host and port without the colon plus the
        // extension, in DataDir; it is handed exactly once to the open hook.
        ASSERT_EQ(opened, QStringList{file});
        EXPECT_EQ(dir.read(QFileInfo(file).fileName()), "#!/bin/sh\nrm -rf ~\n");
        EXPECT_FALSE(QFileInfo(file).isExecutable());
        // The answer itself stays out of the memo.
        EXPECT_FALSE(w->MemoText().mid(before.size()).contains(QStringLiteral("rm -rf")));
    }
}

namespace {

// The main window's hook left as the communication unit provides it.
class TTerminalKomWindow : public TFakeKomWindow
{
public:
    // Records the operation number, then calls the TKomWindow implementation directly.
    void KomOperationWindow(int aktion, bool usb) override
    {
        OperationWindows.append(aktion);
        TKomWindow::KomOperationWindow(aktion, usb);
    }
};

class TerminalOperationTest : public KomPtyTest
{
protected:
    void SetUp() override
    {
        KomPtyTest::SetUp();
        kom->Window = &terminalWindow;
        KomObj = kom.get();
        DataDir = dir.path() + u'/';
        // The COM index is zero-based while PortNr is one-based. The simulated logger answers
        // COMPILE and DEVICE so the link can be woken before the window opens.
        DeviceType28Flag = true;
        terminalWindow.ComIndex = PortNr - 1;
        terminalWindow.BaudIndex = 4;
        TSimLogger& l = MakeLogger();
        l.Script["COMPILE"] = SimAnswer("V2.72.0 VIL\r\n");
        l.Script["DEVICE"] = SimAnswer("028/Korvo1000 V2.72\r\n");
        l.Start();
    }
    TestTempDir dir;
    TTerminalKomWindow terminalWindow;
};

} // namespace

// DoBrixKommunikation blocks while the terminal runs modally. A 20 ms timer finds the modal
// TFrmTerminal, records its class and the link state, and rejects it so the call can return;
// afterwards the port is closed again.
TEST_F(TerminalOperationTest, OperationTwelveShowsTheTerminalOnTheOpenLink)
{
    QString shownClass;
    bool linkOpen = false;
    // Waits for the window: the link is woken first.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TFrmTerminal*>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll.stop();
        shownClass = QString::fromLatin1(w->metaObject()->className());
        linkOpen = kom->VerbindungIsOpen;
        w->reject();
    });
    poll.start();
    kom->DoBrixKommunikation(12, {}, false);
    EXPECT_EQ(terminalWindow.OperationWindows, QList<int>{12});
    EXPECT_EQ(shownClass, QStringLiteral("TFrmTerminal"));
    EXPECT_TRUE(linkOpen);
    EXPECT_FALSE(kom->PortIsOpen);
}
