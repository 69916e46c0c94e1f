// Configuration and firmware pages of the IP loggers against the simulated
// IP logger.
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/FileContents.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Wraps an Ack document in a 200 answer typed text/xml. The tests vary the status attribute ("OK"
// or "ERROR"), and the text is what the program is expected to show, either in the status line or
// in an error dialog.
TSimHttpAnswer AckAnswer(const QByteArray& status, const QByteArray& text)
{
    TSimHttpAnswer a =
        SimHttpStatus(200, "OK", "<?xml version=\"1.0\"?><Ack status=\"" + status + "\">" + text + "</Ack>");
    a.ContentType = "text/xml";
    return a;
}

// Each test gets a connection object already opened over IP against a freshly started simulated IP
// logger, with the device family set from "02800". Pages are registered on the logger per test,
// and its request log is inspected afterwards.
class KomTransferIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFamilyFlagsFromSelDeviceNo("02800");
        kom = std::make_unique<TKomObj>();
        kom->Window = &window;
        ASSERT_TRUE(logger.Start());
        kom->KomPar.Port.KomTyp = KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = logger.Address();
        // Both the port and the connection must open, or the test stops here instead of failing
        // later inside a transfer.
        ASSERT_TRUE(kom->OpenPort() && kom->OpenVerbindung(false));
    }
    void TearDown() override
    {
        kom.reset();
        logger.Stop();
    }
    // Returns the last request the simulated logger saw, or a default-constructed one when none
    // arrived, so the field checks fail instead of crashing.
    TSimHttpRequest LastRequest() const
    {
        const QList<TSimHttpRequest> all = logger.Requests();
        return all.isEmpty() ? TSimHttpRequest() : all.back();
    }

    TestTempDir dir;
    TFakeKomWindow window;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    TQueuedDialogService dialogs;
};

} // namespace

TEST_F(KomTransferIPTest, UploadPostsTheFileUnchanged)
{
    // Eleven bytes with NUL, 0xFF and CR LF are repeated to 440 bytes, so any text conversion or
    // line-end handling in the upload would change the posted body.
    const QByteArray data = QByteArray("\0\x01\xff\r\nconfig", 11).repeated(40);
    ASSERT_TRUE(dir.write("cfg.bin", data));
    logger.SetPage("setconfig.html", AckAnswer("OK", "Configuration stored"));

    EXPECT_TRUE(kom->BrixConfigFileIO(dir.file("cfg.bin"), 'W', ""));
    const TSimHttpRequest r = LastRequest();
    EXPECT_EQ(r.Method, "POST");
    EXPECT_EQ(r.Target, "/setconfig.html");
    EXPECT_EQ(r.Headers.value("content-type"), "application/octet-stream");
    EXPECT_EQ(r.Body, data);
    EXPECT_TRUE(window.StatusHistory.contains("Configuration stored"));
    EXPECT_FALSE(window.GaugeShown);
    EXPECT_FALSE(kom->HTTPProgressEnabled);
}

TEST_F(KomTransferIPTest, RefusedUploadIsNoSuccess)
{
    ASSERT_TRUE(dir.write("cfg.bin", "cfg"));
    // The extra argument is appended to the page name, so the refusal is only served if the
    // program posts to "setconfig.html?x=1".
    logger.SetPage("setconfig.html?x=1", AckAnswer("ERROR", "Config locked"));
    dialogs.MessageAnswers.enqueue(mrOk);

    EXPECT_FALSE(kom->BrixConfigFileIO(dir.file("cfg.bin"), 'W', "?x=1"));
    EXPECT_EQ(LastRequest().Target, "/setconfig.html?x=1");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Config locked");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
}

TEST_F(KomTransferIPTest, DownloadReplacesTheFileOnlyWhenItCame)
{
    ASSERT_TRUE(dir.write("BRIXCNF.BIN", "previous"));
    const QByteArray data(3000, '\x5a');
    logger.SetPage("getconfig.html", SimHttpStatus(200, "OK", data));

    EXPECT_TRUE(kom->BrixConfigFileIO(dir.file("BRIXCNF.BIN"), 'R', ""));
    EXPECT_EQ(ReadAll(dir.file("BRIXCNF.BIN")), data);
    // The download's text and byte count showed while it ran and went with it.
    EXPECT_TRUE(window.StatusHistory.contains("Download configuration..."));
    EXPECT_TRUE(window.Panels[0].isEmpty()) << window.Panels[0].constData();
    EXPECT_FALSE(window.GaugeShown);

    // The second run answers 404 over the same existing file. The download must fail, leave
    // "previous" in place and leave no other file in the folder, hidden ones included.
    ASSERT_TRUE(dir.write("BRIXCNF.BIN", "previous"));
    logger.SetPage("getconfig.html", SimHttpStatus(404, "Not Found", "none"));
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(kom->BrixConfigFileIO(dir.file("BRIXCNF.BIN"), 'R', ""));
    EXPECT_EQ(ReadAll(dir.file("BRIXCNF.BIN")), "previous");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BRIXCNF.BIN"});
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("GET command exception (getconfig.html):\r\n("));
}

TEST_F(KomTransferIPTest, FirmwareUploadAfterTheVersionGate)
{
    // The device and compile answers are fetched through terminal.html. "V2.71.2" counts as
    // version 0271 and the file name carries 0280, so this first run is an upgrade and passes the
    // gate with only the result dialog.
    logger.SetPage("terminal.html?command=cldevice", SimHttpStatus(200, "OK", "0280 Korvo 1000\r\n"));
    logger.SetPage("terminal.html?command=clcompile", SimHttpStatus(200, "OK", "Korvo V2.71.2\r\n"));
    logger.SetPage("setfirmware.html", AckAnswer("OK", "Firmware stored"));
    const QByteArray code(2000, 'k');
    ASSERT_TRUE(dir.write("7310448826_0280_korvo.bin", code));
    dialogs.MessageAnswers.enqueue(mrOk);

    EXPECT_TRUE(kom->FirmwareDownload(dir.file("7310448826_0280_korvo.bin")));
    EXPECT_EQ(LastRequest().Target, "/setfirmware.html");
    EXPECT_EQ(LastRequest().Body, code);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.endsWith("!\r\nFirmware stored"));

    // A downgrade below the new database is stopped before the upload.
    const int posts = logger.RequestCount();
    // Same image, but the name now gives 0270, below the logger's 0271; the queued cancel answers
    // the downgrade warning.
    ASSERT_TRUE(dir.write("7310448826_0270_korvo.bin", code));
    dialogs.MessageAnswers.enqueue(mrCancel);
    EXPECT_FALSE(kom->FirmwareDownload(dir.file("7310448826_0270_korvo.bin")));
    EXPECT_EQ(logger.RequestCount(), posts + 2); // device and version only
}
