// Configuration, firmware, boot-loader and voice transfers against a
// simulated logger whose XMODEM side runs on the program's own engines.
#include "KomTestFixture.h"
#include "common/Crc16.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "support/FileContents.h"
#include "support/QueuedDialogService.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// A configuration file whose header gives `headerLength` (bytes 22-25).
QByteArray ConfigBytes(int size, quint32 headerLength, quint16 type = 28, quint16 subtype = 0)
{
    // Filler bytes follow (i*7+3) & 0xFF, so byte 1 is 10 and byte 2 is 17; the header fields
    // written below then overwrite bytes 22-29 with known values.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    // The header length is stored little-endian over bytes 22-25: 5000 = 0x1388 gives 0x88, 0x13,
    // 0, 0. Type and subtype follow as little-endian 16-bit values in bytes 26-27 and 28-29.
    for (int i = 0; i < 4; ++i)
        data[22 + i] = char((headerLength >> (8 * i)) & 0xFF);
    data[26] = char(type & 0xFF);
    data[27] = char(type >> 8);
    data[28] = char(subtype & 0xFF);
    data[29] = char(subtype >> 8);
    return data;
}

// Adds the file-transfer parts to the pty fixture: a temp folder, plus the state a logger thread
// reports back through `mutex` and `sent` when its XMODEM send ends.
class KomTransferTest : public KomPtyTest
{
protected:
    // The logger thread starts last, after the port, the connection and the program's XMODEM time
    // divisor are set up.
    void Connect(int rate = 19200)
    {
        OpenSerial(KomTypRS232, rate);
        ASSERT_TRUE(kom->OpenVerbindung(false));
        kom->XModemTimeDivisor = 5;
        logger->Start();
    }
    // After `command` the logger sends `data` by XMODEM.
    void SendAfter(const QByteArray& command, const QByteArray& data, TSimXModemOptions options = {})
    {
        logger->Script[command] = SimAnswer("OK\r\n");
        // The rate is taken while the program receives: it switches back as soon as the file is in.
        options.OnStarted = [this] {
            std::lock_guard lock(mutex);
            speedDuringTransfer = logger->LineSpeed();
        };
        // The end callback runs on the logger's thread. It writes the flags under the mutex and
        // notifies after the lock is released, pairing with the predicate wait in WaitForSendEnd.
        SimSendAfter(*logger, pty.masterFd(), command, data, options, [this](bool ok) {
            {
                std::lock_guard lock(mutex);
                sentOk = ok;
                sendDone = true;
            }
            sent.notify_all();
        });
    }
    // The logger learns that its send went well only after the program's last
    // acknowledgement, which the program may already have returned on.
    void WaitForSendEnd()
    {
        std::unique_lock lock(mutex);
        // Returns after 20 s even if the send never ended; sendDone then stays false and sentOk
        // keeps its false default, so the caller's check fails instead of hanging.
        sent.wait_for(lock, std::chrono::seconds(20), [this] { return sendDone; });
    }

    TestTempDir dir;
    std::mutex mutex;
    std::condition_variable sent;
    bool sendDone = false;
    bool sentOk = false;
    int speedDuringTransfer = 0;
};

} // namespace

TEST_F(KomTransferTest, ConfigurationReadArrivesWhole)
{
    MakeLogger();
    const QByteArray data = ConfigBytes(5000, 5000);
    SendAfter("PARAMETER/GET", data);
    Connect();
    const QString path = dir.file("BRIXCNF.BIN");
    ASSERT_TRUE(dir.write("BRIXCNF.BIN", "old"));

    EXPECT_TRUE(kom->BrixConfigFileIO(path, 'R', ""));
    EXPECT_EQ(ReadAll(path), data);
    // A complete read drives the gauge to 100 and hides it afterwards, and the file's "old"
    // content must be replaced by the full 5000 bytes.
    EXPECT_EQ(window.GaugePosition, 100);
    EXPECT_FALSE(window.GaugeShown);
    EXPECT_EQ(kom->XModemBlocksize, 128); // a serial line on the IP family: no 1 K without the caller
}

TEST_F(KomTransferTest, ProgressAgainstTheFamilySizeForOddHeaders)
{
    struct Case
    {
        bool second;
        int gauge;
    };
    // A 900-byte header length is not taken by either family, so the transfer size falls back to
    // 8192 or 4096 (see ConfigTransferSize). The 1000-byte file arrives as 8 blocks of 128, that
    // is 1024 bytes: 102400 / 8192 = 12 and 102400 / 4096 = 25.
    for (const Case c : {Case{false, 1024 * 100 / 8192}, Case{true, 1024 * 100 / 4096}}) {
        SCOPED_TRACE(c.second ? "second family" : "other family");
        // Each case rebuilds the fixture so the pty, the logger and the connection object start
        // fresh, with the family flag set for that case.
        TearDown();
        SetUp();
        DeviceType27Flag = c.second;
        MakeLogger();
        TSimXModemOptions options;
        options.Complement = c.second;
        SendAfter("PARAMETER/GET", ConfigBytes(1000, 900), options);
        Connect();
        const QString path = dir.file(c.second ? "a.bin" : "b.bin");
        EXPECT_TRUE(kom->BrixConfigFileIO(path, 'R', ""));
        EXPECT_EQ(window.GaugePosition, c.gauge);
        // Only the first 1000 bytes are compared, because the received file may hold the padding
        // of the last 128-byte block.
        EXPECT_EQ(ReadAll(path).left(1000), ConfigBytes(1000, 900));
    }
}

TEST_F(KomTransferTest, CutTransferKeepsThePreviousFile)
{
    MakeLogger();
    TSimXModemOptions options;
    // The logger stops after three blocks, so the transfer breaks off partway.
    options.CutAfterBlocks = 3;
    SendAfter("PARAMETER/GET", ConfigBytes(5000, 5000), options);
    Connect();
    ASSERT_TRUE(dir.write("BRIXCNF.BIN", "previous"));
    kom->XModemTimeDivisor = 25; // the cut line is waited for less long

    EXPECT_FALSE(kom->BrixConfigFileIO(dir.file("BRIXCNF.BIN"), 'R', ""));
    EXPECT_EQ(ReadAll(dir.file("BRIXCNF.BIN")), "previous");
    // Listing hidden files too shows that no partial or temporary file is left beside the kept
    // original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BRIXCNF.BIN"});
    EXPECT_FALSE(window.GaugeShown);
}

TEST_F(KomTransferTest, ConfigurationWriteAndBusyLogger)
{
    MakeLogger();
    logger->Script["PARAMETER/SET"] = SimAnswer("OK\r\n");
    ReceiveAfter("PARAMETER/SET");
    Connect();
    const QByteArray data = ConfigBytes(300, 300);
    ASSERT_TRUE(dir.write("cfg.bin", data));

    EXPECT_TRUE(kom->BrixConfigFileIO(dir.file("cfg.bin"), 'W', ""));
    const QByteArray received = Received();
    EXPECT_EQ(received.left(300), data);
    // 300 bytes go out as three 128-byte XMODEM blocks, so the logger receives 384 bytes with the
    // data at the front.
    EXPECT_EQ(received.size(), 384);

    TQueuedDialogService dialogs;
    // The same file is written again, now with the logger answering BUSY to the command. The
    // program must report failure and show one dialog naming BUSY.
    logger->Script["PARAMETER/SET"] = SimAnswer("BUSY\r\n");
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(kom->BrixConfigFileIO(dir.file("cfg.bin"), 'W', ""));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("BUSY"));
}

TEST_F(KomTransferTest, DeviceTypeFromTheConfigurationHeader)
{
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second family" : "other family");
        TearDown();
        SetUp();
        DeviceType27Flag = second;
        MakeLogger();
        TSimXModemOptions options;
        options.Complement = second;
        // Type 27 and subtype 3 in header bytes 26-29 are what GetDeviceTypeAusConfig must report.
        // This holds in both families, with the logger's Complement option following the family
        // flag.
        SendAfter("PARAMETER/GET", ConfigBytes(2000, 2000, 27, 3), options);
        Connect();
        kom->GetDeviceTypeAusConfig();
        EXPECT_EQ(kom->DeviceTypInCfg, 27);
        EXPECT_EQ(kom->DeviceSubtypInCfg, 3);
    }
}

TEST(FirmwareVersionGate, Table)
{
    struct Case
    {
        const char* fresh;
        const char* logger;
        bool service;
        int answer; // -1: no dialog
        bool result;
        const char* text;
    };
    // Each row gives the image version, the logger version, service mode, the queued dialog answer
    // (or none), the expected result and a piece of the dialog text. A logger below 0250 draws a
    // warning about its age. An image below the logger's version is a downgrade, which only
    // service mode with Yes lets through. An empty image version is treated as a downgrade, and
    // equal versions pass without a dialog.
    const Case cases[] = {
        {"0300", "0249", false, mrCancel, false, "older than V2.50.0"},
        {"0300", "0250", false, -1, true, ""},
        {"0270", "0271", false, mrCancel, false, "cannot be downgraded"},
        {"0270", "0271", true, mrYes, true, "Service Mode!"},
        {"0270", "0271", true, mrCancel, false, "Service Mode!"},
        {"", "0280", false, mrCancel, false, "cannot be downgraded"},
        {"0271", "0271", false, -1, true, ""},
        {"0270", "0270", false, -1, true, ""},
    };
    // LanguageOffset 1 gives the English texts the table checks; the last check below sets it to 0
    // and finds the German wording.
    LanguageOffset = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fresh) + " on " + c.logger);
        TQueuedDialogService dialogs;
        ServiceMode = c.service;
        if (c.answer >= 0)
            dialogs.MessageAnswers.enqueue(c.answer);
        EXPECT_EQ(CheckFirmwareVersion(c.fresh, c.logger), c.result);
        ASSERT_EQ(dialogs.Messages.size(), c.answer >= 0 ? 1 : 0);
        if (c.answer >= 0) {
            EXPECT_TRUE(dialogs.Messages[0].Text.contains(c.text)) << dialogs.Messages[0].Text.toStdString();
        }
    }
    LanguageOffset = 0;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrCancel);
    EXPECT_FALSE(CheckFirmwareVersion("0300", "0200"));
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("älter als V2.50.0"));
}

TEST_F(KomTransferTest, VoiceReadSwitchesToTheFastRateAndBack)
{
    DeviceType28Flag = true;
    MakeLogger();
    QByteArray image(3000, 'v');
    TSimXModemOptions options;
    options.OneK = true;
    SendAfter("VOICE/GET/2", image, options);
    Connect(19200);

    // Reading a voice image: the logger sends it in 1 K blocks at 115200, as recorded by
    // OnStarted. Afterwards the program must be back at 19200 on both ends, with its block size
    // left at 1024.
    EXPECT_TRUE(kom->VoiceImage(dir.file("voice.img"), false));
    EXPECT_EQ(ReadAll(dir.file("voice.img")).left(3000), image);
    WaitForSendEnd();
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(sentOk);
        EXPECT_EQ(speedDuringTransfer, 115200);
    }
    EXPECT_EQ(logger->LineSpeed(), 19200);
    EXPECT_EQ(kom->KomPar.Port.Baudrate, 19200);
    EXPECT_EQ(kom->XModemBlocksize, 1024);
}

TEST_F(KomTransferTest, SecondStepBootLoaderErasedFirst)
{
    DeviceType28Flag = true;
    MakeLogger();
    // The boot loader answers the first prompt; prompts the program repeats
    // while that answer is on its way get none, as they would on a slow line.
    logger->Sequence[""] = {{{100, "C"}}};
    // Later empty prompts get an empty answer. DEL2 gets an empty answer from RawScript, after
    // which ReceiveAfter has the logger take the file by XMODEM at time divisor 1.
    logger->Script[""] = SimAnswer("");
    logger->RawScript["DEL2"] = SimAnswer("");
    ReceiveAfter("DEL2", TSimXModemOptions{.TimeDivisor = 1, .OnStarted = {}});
    Connect(115200);
    const QByteArray code(500, 'b');
    ASSERT_TRUE(dir.write("boot.bin", code));
    TQueuedDialogService dialogs;
    // Three dialogs are expected and answered OK: the second reports the erase and the third says
    // "Done!".
    dialogs.MessageAnswers << mrOk << mrOk << mrOk;

    EXPECT_TRUE(kom->NewKX1kBootloader2(dir.file("boot.bin")));
    ASSERT_EQ(dialogs.Messages.size(), 3);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains("Second step bootloader erased!"));
    EXPECT_EQ(dialogs.Messages[2].Text, "Done!");
    EXPECT_EQ(Received().left(500), code);
    // Nothing but prompts before the erase.
    const QByteArrayList requests = logger->Requests();
    const qsizetype erase = requests.indexOf("DEL2");
    ASSERT_GT(erase, 0);
    EXPECT_EQ(requests.mid(0, erase), QByteArrayList(erase, QByteArray()));
}

TEST_F(KomTransferTest, FirmwareFamilyCheck)
{
    struct Case
    {
        const char* code;
        QByteArray answer; // empty: the logger does not answer DEVICE
        QString text;
    };
    // Every case fails the family check. With code "025" and no DEVICE answer, the message is text
    // 5342; a DEVICE answer from another family gives text 5870 with the answer in brackets.
    // fw.bin is never written, and the only dialog expected is that message.
    const Case cases[] = {
        {"025", "", LangTextSubst1(5342, "Brixomat")},
        {"025", "Korvo 0280 V2.71\r\n", LangTextSubst1(5870, "Brixomat (Korvo 0280 V2.71\r\n)")},
        {"02800", "Brixomat 0250\r\n", LangTextSubst1(5870, "Korvo 1000 (Brixomat 0250\r\n)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        SetFamilyFlagsFromSelDeviceNo(c.code);
        MakeLogger();
        if (!c.answer.isEmpty())
            logger->Script["DEVICE"] = SimAnswer(c.answer);
        Connect();
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_FALSE(kom->FirmwareDownload(dir.file("fw.bin")));
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.text);
    }
}

TEST_F(KomTransferTest, FirmwareUpdateCommandAndTransfer)
{
    MakeLogger();
    logger->Script["DEVICE"] = SimAnswer("Brixomat 0250\r\n");
    logger->Script["SOFTWARE/UPDATE"] = SimAnswer("OK\r\n");
    ReceiveAfter("SOFTWARE/UPDATE");
    Connect();
    const QByteArray code(700, 'f');
    ASSERT_TRUE(dir.write("fw.bin", code));

    EXPECT_TRUE(kom->FirmwareDownload(dir.file("fw.bin")));
    EXPECT_EQ(Received().left(700), code);
    // The 700-byte image goes out as six 128-byte blocks, 768 bytes, measured against 131072. In
    // integer arithmetic 76800 / 131072 is 0, so the gauge stays at 0.
    EXPECT_EQ(window.GaugePosition, 768 * 100 / 131072);
}

TEST_F(KomTransferTest, FirstFamilyAddressCommandByVersion)
{
    struct Case
    {
        const char* compile;
        const char* command;
    };
    // 0xFE0000 less a file of 0x20001 bytes; "/2" from V1.06 on RS-232.
    const Case cases[] = {{"Brixomat V1.05\r\n", "CL/SOFTWARE/ADDR/FBFFFF"},
                          {"Brixomat V1.06\r\n", "CL/SOFTWARE/ADDR/FBFFFF/2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compile);
        TearDown();
        SetUp();
        MakeLogger();
        logger->Script["DEVICE"] = SimAnswer("Brixomat\r\n");
        logger->Script["COMPILE"] = SimAnswer(c.compile);
        Connect();
        // With 0x20001 bytes the program sends the address command and then refuses with one
        // dialog; the line must be back at 19200 afterwards.
        ASSERT_TRUE(dir.write("fw.bin", QByteArray(0x20001, 'x')));
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);

        EXPECT_FALSE(kom->FirmwareDownload(dir.file("fw.bin")));
        EXPECT_TRUE(logger->Requests().contains(c.command)) << logger->Requests().join("|").toStdString();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains("can't be loaded in this way"));
        EXPECT_EQ(logger->LineSpeed(), 19200);
    }
}

TEST_F(KomTransferTest, BiosLoaderOfTheFirstFamily)
{
    MakeLogger();
    // The empty prompt is answered with "?\r" and the raw "sup" with "A?"; the test then expects
    // FD0000 as the very next request, after which the logger receives the image.
    logger->Script[""] = {{100, "?\r"}};
    logger->RawScript["sup"] = {{100, "A?"}};
    logger->RawScript["FD0000"] = SimAnswer("");
    ReceiveAfter("FD0000", TSimXModemOptions{.TimeDivisor = 1, .OnStarted = {}});
    Connect();
    const QByteArray code(500, 'q');
    ASSERT_TRUE(dir.write("bios.bin", code));
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers << mrOk << mrOk;

    EXPECT_TRUE(kom->NewProgramBIOS(dir.file("bios.bin")));
    EXPECT_EQ(Received().left(500), code);
    const QByteArrayList requests = logger->Requests();
    const qsizetype sup = requests.indexOf("sup");
    ASSERT_GT(sup, 0);
    EXPECT_EQ(requests.value(sup + 1), "FD0000"); // 0xFE0000 - 500, at most 0xFD0000
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Kind, mtInformation);

    // Cancelled at the first dialog: nothing is sent.
    const int sent = int(logger->Requests().size());
    // Only a cancel is queued, so the first dialog ends the call before anything reaches the
    // logger.
    dialogs.MessageAnswers << mrCancel;
    EXPECT_FALSE(kom->NewProgramBIOS(dir.file("bios.bin")));
    EXPECT_EQ(logger->Requests().size(), sent);
}

TEST_F(KomTransferTest, VoiceWriteNeedsTheGsmModule)
{
    // The slot-list answer carries a CRC taken over STX plus the records. It is appended as "CRC"
    // followed by the byte-swapped value in decimal.
    auto withCrc = [](const QByteArray& records) {
        const QByteArray framed = "\x02" + records;
        const uint16_t crc = CalcCRC16Str(framed, int(framed.size()));
        return records + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8)));
    };
    for (const auto& [records, proceeds] :
         {std::pair{QByteArray("S001M105;"), false}, std::pair{QByteArray("S001M107;S002M001;"), true}}) {
        SCOPED_TRACE(records.toStdString());
        TearDown();
        SetUp();
        DeviceType28Flag = true;
        MakeLogger();
        logger->Script["SLOT/INFO/ALL"] = SimAnswer(withCrc(records) + "\r\n");
        logger->Script["VOICE/SET/300"] = SimAnswer("OK\r\n");
        ReceiveAfter("VOICE/SET/300");
        Connect(115200);
        // Turns on the slot check that the two slot lists are meant to exercise.
        kom->VoiceCheckForMP3Codec = true;
        ASSERT_TRUE(dir.write("v.img", QByteArray(300, 'm')));

        EXPECT_EQ(kom->VoiceImage(dir.file("v.img"), true), proceeds);
        EXPECT_EQ(logger->Requests().contains("CL/VOICE/SET/300"), proceeds);
        EXPECT_EQ(kom->ErrorText.contains("GSM"), !proceeds);
        if (proceeds) {
            EXPECT_EQ(Received().left(300), QByteArray(300, 'm'));
        }
    }
}
