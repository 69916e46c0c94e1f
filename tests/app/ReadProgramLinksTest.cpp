// Read and Program of the main window over the IP loggers' pages (HTTP and
// HTTPS) and over an AT modem line; the simulated loggers keep what they
// were programmed with.
#include "app/FrmLP.h"
#include "comm/FrmKomMdmDlg.h"
#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/DeviceFamily.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/CraftedConfigBin.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace {

// Builds a 200 OK answer with the given body; the content type defaults to text/plain.
TSimHttpAnswer Page(const QByteArray& body, const QByteArray& type = "text/plain")
{
    TSimHttpAnswer a = SimHttpStatus(200, "OK", body);
    a.ContentType = type;
    return a;
}

// A Korvo 1000 behind its pages.
void ServeKorvo(TSimIPLogger& logger)
{
    // Each terminal.html page answers one CL command the way a device of type 028 does.
    // getconfig.html serves the crafted type-28 file, and getdatetime.html gives the station clock
    // in XML, which the write later stamps into the header.
    logger.SetPage("terminal.html?command=clcompile", Page("V2.72.0 VIL\r\n"));
    logger.SetPage("terminal.html?command=cldevice", Page("028/Korvo1000 V2.72\r\n"));
    logger.SetPage("terminal.html?command=clslot", Page("S001M105;S002M001;CRC18220\r\n"));
    logger.SetPage("terminal.html?command=clmacget", Page("00:11:22:33:44:55\r\n"));
    logger.SetPage("getconfig.html", Page(StationOnlyConfigBin(28), "application/octet-stream"));
    logger.SetPage("getdatetime.html", Page("<StationInfo time=\"2026-01-02T03:04:05\">"
                                            "<StationData stationId=\"0000000001\"/></StationInfo>",
                                            "text/xml"));
}

class ReadProgramIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test gets a fresh main window.
        w = std::make_unique<TFrmLP>();
        // BRIXCNF.BIN is written under DataDir, so dir.read sees exactly what Read or Program
        // left.
        DataDir = dir.path() + u'/';
        // Certificate trust decisions go to a file in the temp dir, so they do not carry over
        // between tests.
        TrustedCertificatesFile = dir.file("certificates.ini");
        // The family is selected before SetDeviceGUI, which builds the GUI for it; the assert then
        // checks that the communication object exists.
        SetFamilyFlagsFromSelDeviceNo("02800");
        w->SetDeviceGUI(false);
        ASSERT_NE(KomObj, nullptr);
    }
    void Connect(int typeIndex, const QByteArray& address)
    {
        // The link type is picked by its index in the combo box: this fixture uses 3 for HTTP and
        // 5 for HTTPS.
        w->CmbBoxPCKomTyp->setCurrentIndex(typeIndex);
        w->CmbBoxPCIPAdr->setEditText(QString::fromLatin1(address));
    }
    void ReadLogger()
    {
        // A non-empty tree is the sign that Read succeeded.
        w->ButEinlesenClick();
        ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    }
    // Filters the logger's request log down to the setconfig uploads, the only requests that
    // change the logger.
    static QList<TSimHttpRequest> Writes(const TSimIPLogger& logger)
    {
        QList<TSimHttpRequest> writes;
        for (const TSimHttpRequest& r : logger.Requests())
            if (r.Target.startsWith("/setconfig.html"))
                writes.append(r);
        return writes;
    }

    TestTempDir dir;
    std::unique_ptr<TFrmLP> w;
};

} // namespace

TEST_F(ReadProgramIPTest, ReadAndParametersOnlyWriteOverHttp)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    ServeKorvo(logger);
    Connect(3, logger.Address());
    // The queued service records every message; during this Read any message at all counts as a
    // failure.
    TQueuedDialogService dialogs;
    ReadLogger();
    for (const TMessageDlgRequest& m : dialogs.Messages)
        ADD_FAILURE() << m.Text.toStdString();
    EXPECT_EQ(w->Ctl<QLabel>("LblSysVersionWert")->text(), QStringLiteral("V2.72.0 VIL"));
    // The file Read saves is exactly the body of getconfig.html.
    EXPECT_EQ(dir.read("BRIXCNF.BIN"), StationOnlyConfigBin(28));

    // The file just read is up to date: the writer leaves it as it is. The
    // logger's station number differs: Yes stamps the header with its clock.
    w->BrixCnfBinFileIsOK = true;
    // The answers are consumed in the order the messages appear: No first, for parameters only;
    // the Yes answers the station-number question described above.
    for (int answer : {mrNo, mrOk, mrYes, mrOk, mrOk})
        dialogs.MessageAnswers.enqueue(answer);
    w->ButParametrierenClick();
    const QList<TSimHttpRequest> writes = Writes(logger);
    // One Program sends exactly one upload, as a POST in service mode.
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].Method, "POST");
    EXPECT_EQ(writes[0].Target, "/setconfig.html?mode=service");
    const QByteArray programmed = dir.read("BRIXCNF.BIN");
    // The body sent equals the file on disk, so the writer saves what it uploads.
    EXPECT_EQ(writes[0].Body, programmed);
    // 2026-01-02 03:04:05 in seconds since 2000, at the times of the last
    // configuration and parameter change.
    const QByteArray stamp("\x25\xf2\xe9\x30", 4);
    // The same stamp appears in the four-byte fields at offsets 2 and 6. Everything from offset 10
    // onward is unchanged, so only the two header times differ from the file read.
    EXPECT_EQ(programmed.mid(2, 4), stamp);
    EXPECT_EQ(programmed.mid(6, 4), stamp);
    EXPECT_EQ(programmed.mid(10), StationOnlyConfigBin(28).mid(10));

    // The logger now sends what it was programmed with.
    ReadLogger();
    // The second Read overwrites BRIXCNF.BIN; equality shows that the round trip adds nothing.
    EXPECT_EQ(dir.read("BRIXCNF.BIN"), programmed);
}

// A station name holding line breaks and a section header, as a logger may
// send it: the phone book keeps one entry for the logger, with the name
// cleaned.
TEST_F(ReadProgramIPTest, StationNameWithLineBreaksStaysOnePhoneBookEntry)
{
    ProgDir = dir.path() + u'/';
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    ServeKorvo(logger);
    ConfigBinEncoder enc;
    enc.KonfigElement = {1, 1, -1, 0, -1};
    enc.WriteParam(1, ConfigBin::TagUInt16, ParamVariant(1));
    // Parameter 2 holds the station id, which becomes the phone book section; parameter 3 holds
    // the name with embedded line breaks.
    enc.WriteParam(2, ConfigBin::TagString, ParamVariant("0000000001"));
    enc.WriteParam(3, ConfigBin::TagString, ParamVariant("X\r\n[0815]\r\nIPADR=10.9.9.9"));
    logger.SetPage("getconfig.html",
                   Page(enc.Assemble(ConfigBinFamily::forDeviceType(28, 0), 11, 22, "3.16.5"),
                        "application/octet-stream"));
    Connect(3, logger.Address());
    TQueuedDialogService dialogs;
    ReadLogger();
    TIniFile book(PhoneBookPath());
    // Only the station's own section and STATIONID exist: the bracketed text inside the name did
    // not become a section of its own.
    EXPECT_EQ(book.ReadSections(), (QByteArrayList{"0000000001", "STATIONID"}));
    EXPECT_EQ(book.ReadSection("STATIONID"), QByteArrayList{"0000000001"});
    // CR and LF are removed while the brackets and the equals sign stay, so the name's text cannot
    // add an IPADR key; the real IPADR is the logger's own address.
    EXPECT_EQ(book.ReadString("0000000001", "NAME"), "X[0815]IPADR=10.9.9.9");
    EXPECT_EQ(book.ReadString("0000000001", "IPADR"), logger.Address());
}

TEST_F(ReadProgramIPTest, RefusedUploadKeepsTheChanges)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    ServeKorvo(logger);
    // The refusal comes in the XML of a 200 answer, not as an HTTP error status.
    TSimHttpAnswer refused = Page("<Ack status=\"ERROR\">Config locked</Ack>", "text/xml");
    logger.SetPage("setconfig.html", refused);
    Connect(3, logger.Address());
    TQueuedDialogService dialogs;
    ReadLogger();
    w->BrixCnfBinFileIsOK = true;
    // Yes: a full restart; the refused upload leaves it to the next attempt's question.
    for (int answer : {mrYes, mrOk, mrYes, mrOk, mrOk, mrOk})
        dialogs.MessageAnswers.enqueue(answer);
    w->ButParametrierenClick();
    QStringList texts;
    for (const TMessageDlgRequest& m : dialogs.Messages)
        texts.append(m.Text);
    // The logger's refusal text reaches the user.
    EXPECT_TRUE(texts.contains(QStringLiteral("Config locked")));
    // The messages end with text 5853, the same last message the failed modem Program expects.
    EXPECT_EQ(texts.last(), LangText(5853));
    // The refused upload is not retried within the same Program.
    EXPECT_EQ(Writes(logger).size(), 1);
    EXPECT_FALSE(w->BrixConfigChanged);
}

TEST_F(ReadProgramIPTest, NewAddressClosesTheKeptHttpsConnectionFirst)
{
    // One certificate serves both simulated loggers.
    const TSimCertificate certificate = MakeSimCertificate();
    ASSERT_TRUE(certificate.ok());
    TSimIPLogger first, second;
    for (TSimIPLogger* logger : {&first, &second}) {
        ASSERT_TRUE(logger->Start(certificate));
        ServeKorvo(*logger);
    }
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrYes); // trust the logger's certificate
    Connect(5, first.Address());
    ReadLogger();
    // After Read the HTTPS connection stays open: the flag is set and the first logger counts one
    // open connection.
    EXPECT_TRUE(KomObj->HTTPSVerbindungAktiv);
    EXPECT_EQ(first.ConnectionsOpen(), 1);

    // The trust question is answered again, this time for the second logger.
    dialogs.MessageAnswers.enqueue(mrYes);
    Connect(5, second.Address());
    ReadLogger();
    // The first logger notices the close asynchronously, so the test polls for up to 200 × 10 ms =
    // 2 s, processing events in between.
    for (int i = 0; i < 200 && first.ConnectionsOpen() > 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(first.ConnectionsOpen(), 0);
    EXPECT_GT(second.RequestCount(), 0);
    // The active address has moved to the second logger.
    EXPECT_EQ(KomObj->PCIPAdrAktiv, second.Address());
}

// ---- over an AT modem ----

namespace {

// The port number is mapped onto the pty's slave; the port combo is zero-based, hence index
// ModemPortNr - 1.
constexpr int ModemPortNr = 8;

// A Brixomat 2 answering behind the modem's connection; it takes and sends
// its configuration by XMODEM on the line.
class ReadProgramModemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        w = std::make_unique<TFrmLP>();
        auto& map = platform::SerialPortMap::Instance();
        // Auto-fill is turned off before port 8 is pointed at the pty, so the mapping set here is
        // the one used.
        map.SetAutoFill(false);
        map.SetDevicePath(ModemPortNr, pty.slavePath());
        DataDir = dir.path() + u'/';
        SetFamilyFlagsFromSelDeviceNo("02520");
        w->SetDeviceGUI(false);
        ASSERT_NE(KomObj, nullptr);
        // The program's XMODEM waits are shortened, while the simulated logger keeps full timing
        // (TimeDivisor 1 below).
        KomObj->XModemTimeDivisor = 2;
        w->CmbBoxPCKomTyp->setCurrentIndex(5); // AT modem
        w->CmbBoxPCComNr->setCurrentIndex(ModemPortNr - 1);
        PCRufNr = {"0123456"};
        // The modem hands every line received after the connection to FarEnd; an empty TSimAnswer
        // means no reply.
        modem.FarEnd = [this](const QByteArray& line) { return FarEnd(line); };
        modem.Start();
        // The dial dialog is confirmed as the user would.
        QObject::connect(&dialTimer, &QTimer::timeout, [] {
            // Every 20 ms the timer looks for a visible dial dialog and presses OK; without it the
            // modal dialog would wait for a user forever.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<TFrmKomMdmDlg*>(top); dlg && dlg->isVisible())
                    dlg->ButOKClick();
        });
        dialTimer.start(20);
    }
    void TearDown() override
    {
        // The timer stops first so it cannot click into a window being torn down, and the modem
        // thread stops before the window is reset.
        dialTimer.stop();
        modem.Stop();
        w.reset();
    }
    TSimAnswer FarEnd(QByteArray line)
    {
        // Only leading bytes below space or from DEL upward are dropped; the rest of the line is
        // kept.
        while (!line.isEmpty() && (uchar(line[0]) < 0x20 || uchar(line[0]) >= 0x7F))
            line.remove(0, 1); // wake-up bytes
        if (line == "A")
            return SimAnswer("*\r\n");
        // Lines that are not CL commands get no answer.
        if (!line.startsWith("CL/"))
            return {};
        const QByteArray command = line.mid(3);
        if (command == "COMPILE")
            return SimAnswer("V1.50.0 VI\r\n");
        if (command == "DEVICE")
            return SimAnswer("025/Brixomat2\r\n");
        if (command == "LOGGING/STARTS" || command == "LOGGING/STARTC")
            return SimAnswer("OK\r\n");
        // OK is written straight to the master before the XMODEM transfer starts, so it precedes
        // the transfer on the line; the function then returns no answer of its own.
        if (command == "PARAMETER/GET" || command == "PARAMETER/SET") {
            if (command == "PARAMETER/SET" && refuseWrite)
                return SimAnswer("ERROR\r\n");
            const QByteArray ok = "OK\r\n";
            // On a short write the transfer is skipped.
            if (::write(pty.masterFd(), ok.constData(), size_t(ok.size())) != ok.size())
                return {};
            // kept is shared with the test thread, which reads it under the same mutex.
            std::lock_guard lock(mutex);
            // A loaded machine is slow to start a transfer: the logger waits as long as a real one.
            TSimXModemOptions xmodem;
            xmodem.TimeDivisor = 1;
            if (command == "PARAMETER/GET")
                SimXModemSend(pty.masterFd(), kept.isEmpty() ? StationOnlyConfigBin(25) : kept, xmodem);
            else
                kept = SimXModemReceive(pty.masterFd(), xmodem);
            return {};
        }
        return SimAnswer("ERROR\r\n");
    }
    int Dials() const
    {
        int n = 0;
        for (const QByteArray& r : modem.Requests())
            n += r.toUpper().startsWith("ATX") || r.toUpper().startsWith("ATD");
        return n;
    }

    PtyPair pty;
    TSimModem modem{pty};
    TestTempDir dir;
    std::unique_ptr<TFrmLP> w;
    QTimer dialTimer;
    std::mutex mutex;
    QByteArray kept;
    // The flag is atomic because the modem thread reads it in FarEnd while the test thread sets
    // it.
    std::atomic<bool> refuseWrite{false};
};

} // namespace

TEST_F(ReadProgramModemTest, ReadDialsOnceAndProgramHangsUpAfterSuccess)
{
    TQueuedDialogService dialogs;
    w->ButEinlesenClick();
    for (const TMessageDlgRequest& m : dialogs.Messages)
        ADD_FAILURE() << m.Text.toStdString();
    ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    // Read dials once and leaves the line connected.
    EXPECT_EQ(Dials(), 1);
    EXPECT_TRUE(KomObj->ModemVerbindungAktiv);

    w->BrixParamsChanged = true;
    for (int answer : {mrNo, mrOk, mrOk, mrOk})
        dialogs.MessageAnswers.enqueue(answer);
    w->ButParametrierenClick();
    // Program reuses the open line, so there is no second dial; after a successful Program the
    // line is hung up exactly once.
    EXPECT_EQ(Dials(), 1);
    EXPECT_FALSE(KomObj->ModemVerbindungAktiv);
    EXPECT_EQ(modem.HangUps(), 1);
    const QByteArray local = dir.read("BRIXCNF.BIN");
    std::lock_guard lock(mutex);
    // The file received can be longer than the local one, since XMODEM pads the last block; only
    // the prefix is compared.
    EXPECT_EQ(kept.left(local.size()), local);
}

TEST_F(ReadProgramModemTest, FailedProgramKeepsTheLineOpen)
{
    TQueuedDialogService dialogs;
    w->ButEinlesenClick();
    ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    // From now on FarEnd answers PARAMETER/SET with ERROR and receives nothing.
    refuseWrite = true;
    w->BrixParamsChanged = true;
    for (int answer : {mrNo, mrOk, mrOk, mrOk, mrOk})
        dialogs.MessageAnswers.enqueue(answer);
    w->ButParametrierenClick();
    ASSERT_FALSE(dialogs.Messages.isEmpty());
    EXPECT_EQ(dialogs.Messages.last().Text, LangText(5853));
    // After the failure the line stays up with no hang-up, and the parameter change stays pending
    // for the next attempt.
    EXPECT_TRUE(KomObj->ModemVerbindungAktiv);
    EXPECT_EQ(modem.HangUps(), 0);
    EXPECT_TRUE(w->BrixParamsChanged);
}
