// The modem terminal window against a Korvo with a GSM modem behind its
// transparent mode, on a pseudo-terminal.
#include "comm/FrmTerminalMdm.h"
#include "KomTestFixture.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "platform/Platform.h"
#include "support/QueuedDialogService.h"
#include "support/SimKorvoModem.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

class TerminalMdmTest : public KomPtyTest
{
protected:
    // DataDir gets a trailing slash because file names are appended to it directly; each test
    // therefore saves its choices and writes its trace in its own fresh temporary directory.
    void SetUp() override
    {
        KomPtyTest::SetUp();
        DataDir = dir.path() + u'/';
        SetFamilyFlagsFromSelDeviceNo("02801");
    }
    void TearDown() override
    {
        // The window holds a reference to *kom, so it is destroyed before the Korvo stops and
        // before the base fixture tears the link down.
        w.reset();
        // korvo stays null when a test builds its window without Open, as IPLinksAreRefused does.
        if (korvo)
            korvo->Stop();
        KomPtyTest::TearDown();
    }
    // Opens the line to the Korvo and the window on it. Whole-second waits
    // are only recorded; the shorter ones let the Korvo answer.
    void Open()
    {
        // The simulated Korvo answers on the far end of the pseudo-terminal and is started before
        // the port opens, so the requests sent by OpenVerbindung already get answers.
        korvo = std::make_unique<TSimKorvoModem>(pty);
        korvo->Start();
        OpenSerial(KomTypRS232, 115200);
        ASSERT_TRUE(kom->OpenVerbindung(false));
        w = std::make_unique<TFrmTerminalMdm>(nullptr, *kom);
        // Every wait is recorded, so a relay time of 5 s shows up as five entries of 1000 in
        // waits.
        w->Wait = [this](int ms) {
            waits.append(ms);
            if (ms < 1000)
                platform::ProcessMessagesSleep(ms);
        };
        w->show();
    }
    void ConnectWithoutRelay()
    {
        // Index 0 of the relay list means no relay; the assertion prints the memo so a failed
        // connect shows what the window reported.
        w->CmbBoxRelais->setCurrentIndex(0);
        w->ButConnectClick();
        ASSERT_TRUE(w->TranspMode) << w->MemoText().toStdString();
    }
    QString Memo() const { return w->MemoText(); }

    TestTempDir dir;
    std::unique_ptr<TSimKorvoModem> korvo;
    std::unique_ptr<TFrmTerminalMdm> w;
    QList<int> waits;
    TQueuedDialogService dialogs;
};

} // namespace

// With no remembered settings, the window starts on the internal modem: COM3, 115200, relay 3 and
// 3 s. PIN and SMS buttons stay off until transparent mode is on, and the poll timer runs every
// 100 ms.
TEST_F(TerminalMdmTest, FirstOpeningPreselectsTheInternalModem)
{
    Open();
    EXPECT_EQ(w->CmbBoxComNr->currentText(), QStringLiteral("COM3 (intern.)"));
    EXPECT_EQ(w->CmbBoxBaudrate->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(w->CmbBoxRelais->currentText(), QStringLiteral("3  internal"));
    EXPECT_EQ(w->SpinEditRelaisTime->value(), 3);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Modem Transparent  (RS232 -> Korvo)")));
    EXPECT_TRUE(w->CmbBoxComNr->isEnabled());
    EXPECT_FALSE(w->ButSetPIN->isEnabled());
    EXPECT_FALSE(w->SendSMSButton->isEnabled());
    EXPECT_EQ(w->MyTimer->interval(), 100);

    // Another port gives the internal relay up; COM3 takes it back with 115200.
    w->CmbBoxComNr->setCurrentIndex(0);
    // The change handler is called explicitly after each index change, as the tests drive every
    // handler by hand.
    w->CmbBoxComNrChange();
    EXPECT_EQ(w->CmbBoxRelais->currentIndex(), 0);
    w->CmbBoxBaudrate->setCurrentIndex(3);
    w->CmbBoxComNr->setCurrentIndex(2);
    w->CmbBoxComNrChange();
    // Choosing COM3 (index 2) moves the baud rate from index 3 back to index 7 and the relay to
    // index 3, the same values the first opening shows.
    EXPECT_EQ(w->CmbBoxBaudrate->currentIndex(), 7);
    EXPECT_EQ(w->CmbBoxRelais->currentIndex(), 3);
}

// Relay 2 with 5 s is chosen so the relay request, the five one-second waits and the relay bit
// mask can all be checked against these numbers.
TEST_F(TerminalMdmTest, ConnectSwitchesTheRelayWaitsAndStartsTransparentMode)
{
    Open();
    w->CmbBoxRelais->setCurrentIndex(2);
    w->SpinEditRelaisTime->setValue(5);
    w->ButConnectClick();

    // The order is fixed: the device query, then relay 2 on, then the switch to transparent mode,
    // and only then the 'AT' probe that is passed to the modem.
    EXPECT_EQ(korvo->Requests(), (QByteArrayList{"cl/device", "cl/relais2/e", "cl/transp/COM 3/7", "AT"}));
    EXPECT_TRUE(Memo().contains(QStringLiteral(">>> Waiting after Relais on (time out 5s)\n\n")));
    EXPECT_EQ(waits.count(1000), 5);
    EXPECT_TRUE(Memo().contains(QStringLiteral(">>> Transparent mode activated!\n")));
    EXPECT_FALSE(Memo().contains(QStringLiteral("No Modem response")));
    EXPECT_TRUE(w->TranspMode);
    // RelaysOn is a bit mask, so relay 2 alone gives 1 << 2 = 4.
    EXPECT_EQ(korvo->RelaysOn(), 1 << 2);
    EXPECT_EQ(w->ButConnect->text(), QStringLiteral("DISCONNECT from ..."));
    EXPECT_FALSE(w->CmbBoxComNr->isEnabled());
    EXPECT_FALSE(w->CmbBoxRelais->isEnabled());
    EXPECT_TRUE(w->ButSetPIN->isEnabled());
    EXPECT_TRUE(w->ButUnlockPIN->isEnabled());
    EXPECT_FALSE(w->SendSMSButton->isEnabled());
    // A number made only of blanks still leaves the SMS button disabled; a real number enables it.
    w->SMSNrEdit->setText(QStringLiteral("  "));
    EXPECT_FALSE(w->SendSMSButton->isEnabled());
    w->SMSNrEdit->setText(QStringLiteral("+491701234567"));
    EXPECT_TRUE(w->SendSMSButton->isEnabled());

    // A list entry sends its command only.
    w->CmbBoxCmd->setCurrentIndex(8);
    ASSERT_EQ(w->CmbBoxCmd->currentText(), QStringLiteral("AT+CSQ                   Signal strength"));
    w->CmbBoxCmdSelect();
    // The modem line arrives asynchronously, so this loop polls for up to 100 × 10 ms = 1 s until
    // the second line is there.
    for (int i = 0; i < 100 && korvo->ModemLines().size() < 2; ++i)
        platform::ProcessMessagesSleep(10);
    EXPECT_EQ(korvo->ModemLines(), (QByteArrayList{"AT", "AT+CSQ"}));

    // Closing is refused while the modem is through.
    dialogs.MessageAnswers.enqueue(mrOk);
    w->reject();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Korvo Transparent Mode is still open!\r\n"
                                                       "Please DISCONNECT before closing this window."));

    // A second click disconnects: the Korvo leaves transparent mode, all relays go off and the
    // port list is enabled again.
    w->ButConnectClick();
    EXPECT_FALSE(w->TranspMode);
    EXPECT_FALSE(korvo->Transparent());
    EXPECT_EQ(korvo->RelaysOn(), 0);
    EXPECT_TRUE(Memo().endsWith(QStringLiteral(">>> Transparent mode closed!\n")));
    EXPECT_EQ(w->ButConnect->text(), QStringLiteral("Connect to Korvo ..."));
    EXPECT_TRUE(w->CmbBoxComNr->isEnabled());
    // Once disconnected, reject actually closes the window.
    w->reject();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TerminalMdmTest, SilentLoggerAndSilentModemAreReported)
{
    Open();
    // With a silent modem the connect still reaches transparent mode, but the memo reports that
    // 'AT' got no response.
    korvo->ModemSilent = true;
    ConnectWithoutRelay();
    EXPECT_TRUE(Memo().contains(QStringLiteral(">>> No Modem response to an 'AT'\n")));
    w->ButConnectClick();

    // After the Korvo is stopped nothing answers on the line, so the next connect fails at its
    // first request and transparent mode stays off.
    korvo->Stop();
    w->ButConnectClick();
    EXPECT_TRUE(Memo().endsWith(QStringLiteral(">>> Korvo doesn't response!\n")));
    EXPECT_FALSE(w->TranspMode);
}

TEST_F(TerminalMdmTest, PinIsReducedToDigitsAndWrongLengthsAreRefused)
{
    Open();
    ConnectWithoutRelay();
    // Non-digits are stripped from the PIN: "12a34" becomes "1234", which is also written back
    // into the edit field before it is sent.
    w->EditPIN->setText(QStringLiteral("12a34"));
    w->ButSetPINClick();
    EXPECT_EQ(w->EditPIN->text(), QStringLiteral("1234"));
    EXPECT_EQ(korvo->ModemLines().last(), "AT+CPIN=\"1234\"");
    EXPECT_FALSE(Memo().contains(QStringLiteral("PIN not set correctly")));

    // Each refused case pairs the PIN and PUK texts with the handler to call and the one message
    // expected. In the last case a valid 8-digit PUK still fails on the PIN.
    struct Case
    {
        const char* pin;
        const char* puk;
        void (TFrmTerminalMdm::*click)();
        const char* message;
    } refused[] = {
        {"123", "", &TFrmTerminalMdm::ButSetPINClick, "PIN is not correct!"},
        {"12", "", &TFrmTerminalMdm::ButUnlockPINClick, "PIN is not correct!"},
        {"1234", "1234567", &TFrmTerminalMdm::ButSetPUKClick, "PUK is not correct!"},
        {"1x3", "12345678", &TFrmTerminalMdm::ButSetPUKClick, "PIN is not correct!"},
    };
    // The line count is taken before the refused clicks, so the check after the loop proves that
    // none of them sent anything to the modem.
    const int sent = int(korvo->ModemLines().size());
    for (const Case& c : refused) {
        dialogs.Messages.clear();
        dialogs.MessageAnswers.enqueue(mrOk);
        w->EditPIN->setText(QString::fromLatin1(c.pin));
        w->EditPUK->setText(QString::fromLatin1(c.puk));
        (w.get()->*c.click)();
        ASSERT_EQ(dialogs.Messages.size(), 1) << c.pin;
        EXPECT_EQ(dialogs.Messages[0].Text, QString::fromLatin1(c.message)) << c.pin;
    }
    EXPECT_EQ(korvo->ModemLines().size(), sent);

    w->EditPIN->setText(QStringLiteral("4321"));
    // "1234-5678" reduces to the eight digits "12345678"; AT+CPIN then carries the PUK first and
    // the new PIN second.
    w->EditPUK->setText(QStringLiteral("1234-5678"));
    w->ButSetPUKClick();
    EXPECT_EQ(korvo->ModemLines().last(), "AT+CPIN=\"12345678\",\"4321\"");
    w->ButUnlockPINClick();
    EXPECT_EQ(korvo->ModemLines().last(), "AT+CLCK=\"SC\",0,\"4321\"");
    EXPECT_FALSE(Memo().contains(QStringLiteral("not correct")));

    // "9999" passes the length check but the modem refuses it, so the failure comes back through
    // the memo and not through a dialog.
    w->EditPIN->setText(QStringLiteral("9999"));
    w->ButUnlockPINClick();
    EXPECT_TRUE(Memo().contains(QStringLiteral(">>> PIN unlock not correct!")));
}

TEST_F(TerminalMdmTest, TestSmsCarriesTheDeviceAnswer)
{
    Open();
    ConnectWithoutRelay();
    // The blanks around the number are trimmed before it goes into AT+CMGS, after AT+CMGF=1 has
    // set text mode.
    w->SMSNrEdit->setText(QStringLiteral(" +491701234567 "));
    dialogs.MessageAnswers.enqueue(mrOk);
    w->SendSMSButtonClick();
    EXPECT_TRUE(korvo->ModemLines().contains("AT+CMGF=1"));
    EXPECT_TRUE(korvo->ModemLines().contains("AT+CMGS=\"+491701234567\""));
    // The SMS body is the fixed prefix followed by the device answer the Korvo gave during
    // connect.
    EXPECT_EQ(korvo->Sms(), QByteArrayList{"ZAV Test-SMS Korvo " + korvo->DeviceAnswer});
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("+CMGS: 17")));
}

TEST_F(TerminalMdmTest, ServiceTraceMasksThePin)
{
    // ServiceMode is switched on before Open so that the trace file covers the whole session.
    ServiceMode = true;
    Open();
    ConnectWithoutRelay();
    w->EditPIN->setText(QStringLiteral("2468"));
    w->ButSetPINClick();
    // The real PIN still reaches the Korvo, ended by a CR; only the trace hides it.
    EXPECT_TRUE(korvo->Received().contains("AT+CPIN=\"2468\"\r"));
    w->ButConnectClick();
    // The window, the connection and the port are closed before the trace file is read.
    w.reset();
    kom->CloseVerbindung();
    kom->ClosePort();
    const QByteArray trace = dir.read(QStringLiteral("TAVIK0KTrace7.LOG"));
    EXPECT_TRUE(trace.contains("AT+CPIN=")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("2468")) << trace.toStdString();
}

// Port, baud rate, command list choice and last typed command are saved when the window closes and
// restored by FormActivate of a new window. The plain terminal does not see that history.
TEST_F(TerminalMdmTest, RemembersItsChoicesAndHistoryApartFromTheTerminal)
{
    Open();
    w->CmbBoxComNr->setCurrentIndex(0);
    w->CmbBoxComNrChange();
    w->CmbBoxBaudrate->setCurrentIndex(4);
    w->CmbBoxCmd->setCurrentIndex(5);
    w->EditCmd->setText(QStringLiteral("ATI"));
    w->EditCmdKeyDown(Qt::Key_Return);
    w->reject();

    TFrmTerminalMdm again(nullptr, *kom);
    again.FormActivate();
    EXPECT_EQ(again.CmbBoxComNr->currentIndex(), 0);
    EXPECT_EQ(again.CmbBoxBaudrate->currentIndex(), 4);
    // The relay stays at index 0 because a port other than COM3 was chosen.
    EXPECT_EQ(again.CmbBoxRelais->currentIndex(), 0);
    EXPECT_EQ(again.CmbBoxCmd->currentIndex(), 5);
    EXPECT_EQ(again.EditCmd->text(), QStringLiteral("ATI"));

    TFrmTerminal terminal(nullptr, *kom);
    terminal.FormActivate();
    EXPECT_EQ(terminal.EditCmd->text(), QString());
}

TEST_F(TerminalMdmTest, IPLinksAreRefused)
{
    // The link type is set to IP and its flags are derived before the window is built, so the
    // constructor already sees an IP link.
    kom->KomPar.Port.KomTyp = KomTypIP;
    kom->DeriveKomTypFlags();
    kom->PCIPAdrAktiv = "10.0.0.5";
    dialogs.MessageAnswers.enqueue(mrOk);
    TFrmTerminalMdm window(nullptr, *kom);
    window.show();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Korvo Transparent Mode over IP is not possible!\r\n"
                             "Please close this window and select another communication type (RS232, USB)."));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("  (10.0.0.5)")));
    // On an IP link the operating panel is disabled and the poll timer never starts; the title
    // shows the address instead.
    EXPECT_FALSE(window.PanelOp->isEnabled());
    EXPECT_FALSE(window.MyTimer->isActive());
}
