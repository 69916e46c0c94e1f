// Opening and closing links: serial lines, AT modems, ISDN and USB, against
// simulated peers.
#include "KomTestFixture.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "platform/CommLibrary.h"
#include "support/FakeUsb.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Adds to the pty fixture a modem peer that starts only once the serial port is open, and a reader
// for the port's line settings.
class KomModemTest : public KomPtyTest
{
protected:
    void OpenModem()
    {
        OpenSerial(KomTypATModem, 19200);
        modem->Start();
    }
    // Vgetpar fills the value of a named line setting, such as "OFF" for DTR after a hang-up.
    QByteArray Line(const char* name)
    {
        QByteArray value;
        kom->ComPort->Vgetpar(name, value);
        return value;
    }
};

} // namespace

// Both failures must leave the link inactive with DTR and RTS dropped; the text tells a refused
// dial, which names the number, from a modem that never answers.
TEST_F(KomModemTest, DialFailures)
{
    PCRufNr = {"0301234"};
    struct Case
    {
        const char* name;
        QByteArray dialResult;
        bool silent;
        QByteArray errorText;
    };
    const Case cases[] = {
        {"no carrier", "NO CARRIER", false, "0301234 Dial-up connection failed!"},
        {"silent", "", true, "AT-Modem/Adapter not found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh modem per case, so the scripted result and request history of one case do not
        // carry into the next.
        MakeModem();
        modem->DialResult = c.dialResult;
        modem->Silent = c.silent;
        OpenModem();
        // Cleared so each case checks only the text its own attempt leaves.
        kom->ErrorText.clear();
        EXPECT_FALSE(kom->OpenVerbindung(false));
        EXPECT_EQ(kom->ErrorText, c.errorText);
        EXPECT_FALSE(kom->ModemVerbindungAktiv);
        EXPECT_EQ(Line("DTR") + "," + Line("RTS"), "OFF,OFF");
        kom->ClosePort();
        modem->Stop();
    }
}

// With ATMdmPBX set, the dial string is ATX3DT, then the default prefix "0W" from ATMdmDialPrefix,
// then the first number of PCRufNr, giving ATX3DT0W0301234.
TEST_F(KomModemTest, DialHoldAndHangUp)
{
    PCRufNr = {"0301234", "0899"};
    ATMdmPBX = true;
    MakeModem();
    OpenModem();
    ASSERT_TRUE(kom->OpenVerbindung(false));
    EXPECT_TRUE(kom->ModemVerbindungAktiv);
    EXPECT_EQ(modem->Dialled(), "ATX3DT0W0301234");
    const QByteArrayList sent = modem->Requests();
    ASSERT_GE(sent.size(), 4);
    // The set-up starts with these three fixed commands before any dial; at least one more
    // request, the dial, must follow.
    EXPECT_EQ(sent.mid(0, 3), (QByteArrayList{"ATZ", "ATE0Q0V1", "ATS0=0"}));

    // A running idle countdown; closing must stop it at -1, send the escape sequence, hang up
    // exactly once and drop DTR.
    kom->ModemVerbindungsTimer = 30;
    kom->CloseVerbindung();
    EXPECT_FALSE(kom->ModemVerbindungAktiv);
    EXPECT_EQ(kom->ModemVerbindungsTimer, -1);
    EXPECT_TRUE(modem->Requests().contains("+++"));
    EXPECT_EQ(modem->HangUps(), 1);
    EXPECT_EQ(Line("DTR"), "OFF");
}

// NO DIAL TONE counts as a failure word, so ModemCommand returns false as soon as it arrives
// instead of waiting out the 30000 ms limit.
TEST_F(KomModemTest, FailureWordsEndTheWaitAtOnce)
{
    MakeModem();
    modem->Results["ATZ"] = "NO DIAL TONE";
    OpenModem();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(kom->ModemCommand("ATZ", "OK", 30000, 1));
    // Ended by the answer, not by the 30 s time-out.
    EXPECT_LT(t.elapsed(), 15000);
}

TEST_F(KomModemTest, AbortStopsCommandsButNotTheHangUp)
{
    MakeModem();
    modem->Silent = true;
    OpenModem();
    // The user aborts while the modem keeps silent on the first command.
    QObject scope;
    // WhenReady polls until the modem has seen the first ATZ and only then raises the abort, so
    // the abort lands while ModemCommand is waiting for an answer.
    WhenReady(scope, [this] {
        if (modem->Requests().count("ATZ") < 1)
            return false;
        KomAbortFlag = true;
        return true;
    });
    EXPECT_FALSE(kom->ModemCommand("ATZ", "OK", 2000, 3));
    // One ATZ only: the abort cuts off the remaining tries.
    EXPECT_EQ(modem->Requests().count("ATZ"), 1);

    modem->Silent = false;
    // The hang-up command MdmEnde still goes out and succeeds under the abort, while the ordinary
    // command after it is refused because the abort still holds.
    EXPECT_TRUE(kom->ModemCommand(kom->KomPar.Port.MdmEnde, "OK", 2000, 1));
    EXPECT_EQ(modem->HangUps(), 1);
    EXPECT_FALSE(kom->ModemCommand("ATZ", "OK", 2000, 1));
}

// A refused open leaves no port object and shows one message: the fixed text, CR LF, then the link
// layer's reason text.
TEST_F(KomPtyTest, RefusedPortsNameTheReason)
{
    TQueuedDialogService dialogs;
    struct Case
    {
        const char* name;
        int komTyp;
        int comNr;
        QString text;
        commlib::ErrorCode reason;
    };
    const Case cases[] = {
        {"serial port without a device", KomTypRS232, 42, "COM:42 cannot be opened!", commlib::VErrNoDevice},
        {"AT modem without a device", KomTypATModem, 42, "COM:42 cannot be opened!", commlib::VErrNoDevice},
        {"ISDN", KomTypISDN, PortNr, "CAPI cannot be opened!", commlib::VErrNotAvailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kom->KomPar.Port.KomTyp = c.komTyp;
        kom->KomPar.Port.ComNr = c.comNr;
        // Called after KomTyp changes so the flags OpenPort relies on match the new type.
        kom->DeriveKomTypFlags();
        // One answer is queued per case for the message the refusal brings up.
        dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_FALSE(kom->OpenPort());
        EXPECT_FALSE(kom->PortIsOpen);
        EXPECT_EQ(kom->ComPort, nullptr);
        ASSERT_FALSE(dialogs.Messages.isEmpty());
        const QString shown = dialogs.Messages.last().Text;
        EXPECT_TRUE(shown.startsWith(c.text + "\r\n")) << shown.toStdString();
        // The link layer's reason follows on its own line.
        EXPECT_TRUE(shown.mid(c.text.size() + 2).startsWith(commlib::ErrorCodeText(c.reason)))
            << shown.toStdString();
    }
}

// A plain serial link opens without flow control and with DTR raised; closing the link drops DTR
// while the port itself stays open until ClosePort.
TEST_F(KomPtyTest, SerialLineSetUp)
{
    OpenSerial(KomTypRS232, 38400);
    ASSERT_TRUE(kom->OpenVerbindung(false));
    QByteArray speed, flow, dtr;
    kom->ComPort->Vgetpar("SPEED", speed);
    kom->ComPort->Vgetpar("FLOW", flow);
    kom->ComPort->Vgetpar("DTR", dtr);
    EXPECT_EQ(speed, "38400");
    EXPECT_EQ(flow, "NONE");
    EXPECT_EQ(dtr, "ON");
    kom->CloseVerbindung();
    kom->ComPort->Vgetpar("DTR", dtr);
    EXPECT_EQ(dtr, "OFF");
    kom->ClosePort();
    EXPECT_FALSE(kom->PortIsOpen);
    EXPECT_EQ(kom->ComPort, nullptr);
}

// Each adapter type expects its own bytes on the line: ten NUL bytes then 's' at open for two
// types, one NUL at open and 1000 at close for another, nothing for the built-in port; all stay at
// 19200.
TEST_F(KomPtyTest, IrDAAdaptersAreSetUpOnTheLine)
{
    struct Case
    {
        const char* name;
        int komTyp;
        QByteArray atOpen;
        int nulsAtClose;
    };
    const Case cases[] = {
        {"ZelLink", KomTypZelLink, QByteArray(10, '\0') + 's', 0},
        {"IrDA-Plon", KomTypIrDAPlon, QByteArray(10, '\0') + 's', 0},
        {"Trevit", KomTypTrevit, QByteArray(1, '\0'), 1000},
        {"built-in", KomTypIrDABuiltIn, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSerial(c.komTyp, 19200);
        ASSERT_TRUE(kom->OpenVerbindung(false));
        // One byte more than expected is requested within 300 ms, so any extra byte on the line
        // would make the comparison fail.
        EXPECT_EQ(pty.readCount(int(c.atOpen.size()) + 1, 300), c.atOpen);
        QByteArray speed;
        kom->ComPort->Vgetpar("SPEED", speed);
        EXPECT_EQ(speed, "19200");
        kom->CloseVerbindung();
        EXPECT_EQ(pty.readCount(c.nulsAtClose + 1, 300), QByteArray(c.nulsAtClose, '\0'));
        kom->ClosePort();
    }
}

// With DeviceType28Flag set the wake-up sends a single space and switches flow control to RTS/CTS;
// with the flag cleared it sends nothing.
TEST_F(KomPtyTest, KorvoOnASerialLineIsWokenWithHandshake)
{
    DeviceType28Flag = true;
    OpenSerial(KomTypRS232, 115200);
    ASSERT_TRUE(kom->OpenVerbindung(false));
    kom->WakeupKorvoatCTS();
    EXPECT_EQ(pty.readCount(2, 300), " ");
    QByteArray flow;
    kom->ComPort->Vgetpar("FLOW", flow);
    EXPECT_EQ(flow, "RTSCTS");

    // Not on the other families.
    DeviceType28Flag = false;
    kom->WakeupKorvoatCTS();
    EXPECT_EQ(pty.readCount(1, 300), "");
}

// The logger answers only at 1200, so the scan must step through the rates until it lands there
// and store 1200 both as port rate and as preferred rate; cts comes back false.
TEST_F(KomPtyTest, FirstFamilyLoggerFoundAt1200)
{
    TSimLogger& sim = MakeLogger();
    sim.Baudrate = 1200;
    sim.Script["COMPILE"] = SimAnswer("V2.10 Brixomat\r\n");
    OpenSerial(KomTypRS232, 19200);
    ASSERT_TRUE(kom->OpenVerbindung(false));
    sim.Start();

    bool cts = true;
    EXPECT_EQ(kom->ScanV24Baud(true, cts), 1);
    EXPECT_FALSE(cts);
    EXPECT_EQ(kom->KomPar.Port.Baudrate, 1200);
    EXPECT_EQ(kom->BaudratePrefered, 1200);
    QByteArrayList tried;
    // Status lines ending in ",8N1" record each rate tried; chopping the suffix leaves the rate,
    // e.g. "1200,8N1" gives "1200".
    for (const QByteArray& s : std::as_const(window.StatusHistory))
        if (s.endsWith(",8N1"))
            tried.append(s.chopped(4));
    const QByteArrayList expected{"19200", "19200", "19200", "57600", "2400", "115200",
                                  "9600",  "38400", "4800",  "1200",  "1200"};
    EXPECT_EQ(tried, expected);

    // The next scan starts at the rate found.
    window.StatusHistory.clear();
    // BaudratePrefered now makes 1200 the first rate tried.
    EXPECT_EQ(kom->ScanV24Baud(true, cts), 1);
    ASSERT_FALSE(window.StatusHistory.isEmpty());
    EXPECT_EQ(window.StatusHistory.first(), "1200,8N1");
}

TEST_F(KomPtyTest, ScanWithoutAnswerKeepsTheRate)
{
    TSimLogger& sim = MakeLogger();
    sim.Baudrate = 300; // deaf at every rate the scan tries
    // With SelectedBaudrate 3 the scan stays at the port's 4800 instead of stepping through rates,
    // so a logger answering only at 300 is never reached.
    kom->SelectedBaudrate = 3;
    OpenSerial(KomTypRS232, 4800);
    ASSERT_TRUE(kom->OpenVerbindung(false));
    sim.Start();
    kom->BaudratePrefered = 9600;
    bool cts = false;
    EXPECT_EQ(kom->ScanV24Baud(true, cts), -1);
    // A failed scan resets the preferred rate to -1 and keeps the port rate as it was.
    EXPECT_EQ(kom->BaudratePrefered, -1);
    EXPECT_EQ(kom->KomPar.Port.Baudrate, 4800);
    // Five tries of "A" and five of "CL/COMPILE" at the fixed rate.
    EXPECT_EQ(sim.Received().count("A\r"), 5);
    EXPECT_EQ(sim.Received().count("CL/COMPILE\r"), 5);
}

namespace {

// Answers the USB pick dialog when it comes up.
class PickDialogDriver
{
public:
    // row < 0 cancels.
    explicit PickDialogDriver(int row)
    {
        // Polls every 20 ms for the active modal TFrmMultiSelector; each visible one is recorded
        // and answered, so Shown counts the dialogs that came up and 0 proves none did.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, row] {
            auto* dlg = qobject_cast<TFrmMultiSelector*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            ++Shown;
            Title = dlg->windowTitle();
            Lines.clear();
            for (int i = 0; i < dlg->ListBoxMultiSelector->count(); ++i)
                Lines.append(dlg->ListBoxMultiSelector->item(i)->text());
            // Read before the pick, so it reports the dialog's own preselection.
            Preselected = dlg->ListBoxMultiSelector->currentRow();
            if (row < 0) {
                dlg->ButCancel->click();
            } else {
                dlg->ListBoxMultiSelector->setCurrentRow(row);
                dlg->ButOK->click();
            }
        });
        timer_.start();
    }

    int Shown = 0;
    QString Title;
    QStringList Lines;
    int Preselected = -1;

private:
    QTimer timer_;
};

class KomUsbTest : public ::testing::Test
{
protected:
    // Each test gets its own data directory for the trace file and the fake bus as the bus in use;
    // KomTyp is set to USB and its flags derived before any open.
    void SetUp() override
    {
        DataDir = temp.path() + "/";
        kom.Window = &window;
        kom.UsbBusInUse = &bus;
        kom.KomPar.Port.KomTyp = KomTypUSB;
        kom.DeriveKomTypFlags();
    }
    // A newer logger that answers "SN/R" with its serial number.
    std::shared_ptr<FakeUsbDevice> AddLogger(const QByteArray& usbSerial, const QByteArray& number)
    {
        auto d = bus.Add(usbSerial);
        d->Product = "ZT ZAV TELLMORA";
        // Each bulk write carries a length byte followed by the payload; only a payload holding
        // the serial-number query gets the number and OK queued as the answer.
        d->OnBulkWrite = [number](FakeUsbDevice& dev, const QByteArray& piece) {
            if (piece.mid(1, uchar(piece[0])).contains("CL/SN/R\r"))
                dev.QueueRead(number + "\r\nOK\r\n");
        };
        return d;
    }

    TestTempDir temp;
    FakeUsbBus bus;
    TFakeKomWindow window;
    TKomObj kom;
};

} // namespace

TEST_F(KomUsbTest, TwoNewerLoggersArePickedBySerialNumber)
{
    TQueuedDialogService dialogs; // no message may come up
    auto first = AddLogger("ZT0001", "4711");
    auto second = AddLogger("ZT0002", "4712");

    {
        PickDialogDriver cancel(-1);
        ASSERT_TRUE(kom.OpenPort());
        EXPECT_FALSE(kom.OpenVerbindung(false));
        EXPECT_EQ(cancel.Shown, 1);
        EXPECT_EQ(cancel.Title, "Select USB device");
        // Each line: reported serial number, then a one-based index and the bus serial between '#'
        // marks.
        EXPECT_EQ(cancel.Lines, (QStringList{"SN 4711  #1#ZT0001", "SN 4712  #2#ZT0002"}));
        // Cancelling the pick fails the link without any error text.
        EXPECT_TRUE(kom.ErrorText.isEmpty());
        kom.ClosePort();
    }
    {
        PickDialogDriver pick(1);
        ASSERT_TRUE(kom.OpenPort());
        EXPECT_TRUE(kom.OpenVerbindung(false));
        // Row 0 is preselected; picking row 1 records device 2 in USBSelectedDeviceAufruf2 and 1
        // in USBSerialSelection, and opens the second device.
        EXPECT_EQ(pick.Preselected, 0);
        EXPECT_EQ(kom.USBSelectedDeviceAufruf2, 2);
        EXPECT_EQ(kom.USBSerialSelection, 1);
        EXPECT_TRUE(second->Open);
        kom.CloseVerbindung();
        kom.ClosePort();
    }
    {
        // A follow-up call reuses the device without asking.
        PickDialogDriver none(0);
        kom.USBAufruf2 = true;
        ASSERT_TRUE(kom.OpenPort());
        EXPECT_TRUE(kom.OpenVerbindung(false));
        // The driver would pick row 0 if asked, so Shown staying 0 and the second device open
        // prove the earlier choice was reused.
        EXPECT_EQ(none.Shown, 0);
        EXPECT_TRUE(second->Open);
        EXPECT_FALSE(first->Open);
        kom.CloseVerbindung();
        kom.ClosePort();
    }
}

TEST_F(KomUsbTest, RefusedReservationNamesTheUsbError)
{
    auto d = bus.Add("ZT0009");
    // Three failed configuration attempts make the reservation fail; ErrorText carries the bus
    // error code and its text in parentheses.
    d->ConfigFailures = 3;
    ASSERT_TRUE(kom.OpenPort());
    EXPECT_FALSE(kom.OpenVerbindung(false));
    EXPECT_EQ(kom.ErrorText, "USB: Error reserving device (-16: fake error)");
    kom.ClosePort();
}

TEST_F(KomUsbTest, NoDeviceIsReportedAtOnce)
{
    TQueuedDialogService dialogs;
    // Nothing is added to the bus, so OpenPort fails at once with one Cancel-only message and
    // leaves USBCom null.
    dialogs.MessageAnswers.enqueue(mrCancel);
    EXPECT_FALSE(kom.OpenPort());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "USB: Bus cannot be initialized");
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbCancel);
    EXPECT_EQ(kom.USBCom, nullptr);
}

TEST_F(KomUsbTest, LongWritesAreSplitAndTheTraceMasksThePassword)
{
    ServiceMode = true;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk); // the bus list of service mode
    auto d = bus.Add("ZT0005");
    ASSERT_TRUE(kom.OpenPort());
    ASSERT_TRUE(kom.OpenVerbindung(false));

    QByteArray data(9000, 'x');
    // A repeating alphabet, so any lost, doubled or reordered piece of the split would change the
    // joined result.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char('a' + i % 26);
    kom.PortWrite(data.constData(), int(data.size()));
    QByteArray arrived;
    for (const FakeUsbDevice::Transfer& t : d->Transfers('W'))
        arrived += t.Data.mid(1, uchar(t.Data[0]));
    EXPECT_EQ(arrived, data);

    kom.ComStrWrite("CL/CODE1/SECRET\r");
    kom.CloseVerbindung();
    kom.ClosePort();
    QFile trace(DataDir + "TAVIK0KTraceUSB.LOG");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.contains(" -- Open USB RAW (1/1)  " + QByteArray(60, '-')));
    EXPECT_EQ(text.count(" >> "), 4); // 4096 + 4096 + 808 bytes, then the command
    // The part after CODE1/ is replaced by stars in the trace, and the plain text must appear
    // nowhere in the file.
    EXPECT_TRUE(text.contains(" >> CL/CODE1/******"));
    EXPECT_FALSE(text.contains("SECRET"));
    EXPECT_TRUE(text.contains(" -- Close " + QByteArray(74, '-')));
}

TEST_F(KomPtyTest, IrDAScanAndModemWakeUp)
{
    TSimLogger& sim = MakeLogger();
    // Answers come a little later, as over the infrared adapter.
    sim.WakeAnswer = {{30, "*\r\n"}};
    sim.Script["COMPILE"] = {{30, "V1.20\r\n"}};
    OpenSerial(KomTypIrDABuiltIn, 9600);
    ASSERT_TRUE(kom->OpenVerbindung(false));
    sim.Start();

    // ScanIrDA finds the logger with one wake-up "A" and one version query despite the delay; the
    // status panel shows 20 '!' then the CL OK mark.
    EXPECT_EQ(kom->ScanIrDA(true), 1);
    EXPECT_EQ(window.Panels[0], QByteArray(20, '!') + "  -  CL OK");
    EXPECT_EQ(sim.Requests(), (QByteArrayList{"A", "CL/COMPILE"}));

    EXPECT_TRUE(kom->WakeupOnlyModem());
    // The wake-up ends with the two bytes 0x18 0xE7 followed by "A" and CR.
    EXPECT_TRUE(sim.Received().endsWith("\x18\xE7"
                                        "A\r"));
}

// A call whose line hung up cannot be opened again by a window's next
// attempt (that needs a new call): the attempt says the line is lost rather
// than doing nothing.
TEST_F(KomModemTest, NextAttemptOnALostCallSaysItIsLost)
{
    PCRufNr = {"0301234"};
    MakeModem();
    OpenModem();
    ASSERT_TRUE(kom->OpenVerbindung(false));
    modem->Stop();
    pty.closeMaster();
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    dialogs.MessageAnswers.enqueue(mrOk);
    // ReportLinkLost shows the lost-line message and returns true; ReopenLostLink then fails with
    // the same message, so two answers are queued and both texts must equal LangText(8200).
    ASSERT_TRUE(kom->ReportLinkLost());
    EXPECT_FALSE(kom->ReopenLostLink());
    ASSERT_EQ(dialogs.Messages.size(), 2);
    for (const TMessageDlgRequest& m : dialogs.Messages)
        EXPECT_EQ(m.Text, LangText(8200));
}
