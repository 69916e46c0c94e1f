// New program code and data-memory erase of the main window: the choice and
// check of the firmware file with queued answers, and the erase against a
// simulated logger.
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/MainWindowSerialPort.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The families SelectFamily can set up; plain Brixomat leaves every family flag false.
enum class Family { Brixomat, Brixomat2, Zelvane, Korvo1000 };

void SelectFamily(TFrmLP& w, Family f)
{
    // The flags are globals, so each call sets all five; Zelvane, Korvo1000 and Brixomat2 each
    // raise one, and SetDeviceGUI(true) then rebuilds the window for the choice.
    DeviceType27Flag = f == Family::Zelvane;
    DeviceType28Flag = f == Family::Korvo1000;
    Subtype0252Flag = f == Family::Brixomat2;
    Subtype0271Flag = Subtype02801Flag = false;
    w.SetDeviceGUI(true);
}

// A firmware header: "ID" and the device type as the 10th and 11th characters.
QByteArray Header(const char* type)
{
    // Nine characters precede the type, so Header("1B") gives "ID00000001B", padded with spaces to
    // 32 bytes and followed by 64 bytes of 0xFF, 96 bytes in all.
    QByteArray h = QByteArray("ID0000000") + type;
    return h.leftJustified(32, ' ') + QByteArray(64, '\xff');
}

class Firmware : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        ProgDir = dir.path() + u'/';
    }
    QString File(const QString& name, const QByteArray& content = Header("1B"))
    {
        // A failed write is only reported, and the path is returned regardless; the default
        // content is a header of device type "1B".
        EXPECT_TRUE(dir.write(name, content));
        return dir.file(name);
    }
    // Chooses the file and cancels the final question; true when it was asked.
    bool ReachesQuestion(const QString& path)
    {
        // The service lives only for this call. The file dialog gets the path and the first
        // message gets the cancel. Only the last message is judged, so a refusal shown in place of
        // the question gives false.
        TQueuedDialogService d;
        d.FileAnswers.enqueue(path);
        d.MessageAnswers.enqueue(mrCancel);
        w->MnuProgramDownloadClick(w->Ctl<QAction>("MnuProgramDownload"));
        return !d.Messages.isEmpty() && d.Messages.last().Text.startsWith(LangText(5845));
    }

    TestTempDir dir;
    std::unique_ptr<TFrmLP> w;
};

} // namespace

// Zelvane accepts M as the third letter. Brixomat 2 refuses it with a warning, reopens the file
// dialog and takes a B name whose header type is "19".
TEST_F(Firmware, ThirdLetterOfTheNameByFamily)
{
    SelectFamily(*w, Family::Zelvane);
    EXPECT_TRUE(ReachesQuestion(File("VIM01M.BIN")));

    SelectFamily(*w, Family::Brixomat2);
    TQueuedDialogService d;
    d.FileAnswers.enqueue(File("VIM01M.BIN"));
    d.MessageAnswers.enqueue(mrOk); // the refusal; the dialog opens again
    d.FileAnswers.enqueue(File("VIB01M.BIN", Header("19")));
    d.MessageAnswers.enqueue(mrCancel);
    w->MnuProgramDownloadClick(w->Ctl<QAction>("MnuProgramDownload"));
    ASSERT_EQ(d.Messages.size(), 2);
    // The refusal gives the bare file name, two spaces, then the text.
    EXPECT_EQ(d.Messages[0].Text, "VIM01M.BIN:  " + LangText(5076));
    EXPECT_EQ(d.Messages[0].Kind, mtWarning);
    EXPECT_TRUE(d.Messages[1].Text.startsWith(LangText(5845)));
    EXPECT_TRUE(d.Messages[1].Text.endsWith(" ( VIB01M.BIN )"));
    // The caption names the family, and the first dialog already starts on a VIB01M.BIN name.
    EXPECT_EQ(d.FileCaptions.value(0), "Brixomat 2  -  " + LangText(5705));
    EXPECT_TRUE(d.FileStarts.value(0).endsWith("VIB01M.BIN"));
}

TEST_F(Firmware, RefusedNamesForEveryFamily)
{
    const struct
    {
        Family family;
        const char* name;
        bool accepted;
    } cases[] = {{Family::Zelvane, "VIW01.BIN", false},         {Family::Korvo1000, "VIW01.BIN", false},
                 {Family::Korvo1000, "7310448826_1.BIN", true}, {Family::Zelvane, "VIB01.BIN", false},
                 {Family::Brixomat, "VIQ01.BIN", true},         {Family::Brixomat, "VI901.BIN", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectFamily(*w, c.family);
        TQueuedDialogService d;
        // Five bytes are shorter than a header, yet accepted names still reach the question, so
        // these cases turn on the name alone.
        d.FileAnswers.enqueue(File(c.name, "short"));
        if (c.accepted) {
            d.MessageAnswers.enqueue(mrCancel);
        } else {
            d.MessageAnswers.enqueue(mrOk);
            d.FileAnswers.enqueue(QString()); // cancel the second dialog
        }
        w->MnuProgramDownloadClick(w->Ctl<QAction>("MnuProgramDownload"));
        // Either branch shows one message: the question when the name is accepted, otherwise the
        // refusal.
        ASSERT_EQ(d.Messages.size(), 1);
        EXPECT_EQ(d.Messages[0].Text.startsWith(LangText(5845)), c.accepted);
    }
}

TEST_F(Firmware, HeaderDeviceTypeMustFitTheFamily)
{
    // Korvo1000 refuses type "1B" with an error that appends the family name in parentheses; no
    // further file answer is queued, so the single OK ends the download.
    SelectFamily(*w, Family::Korvo1000);
    {
        TQueuedDialogService d;
        d.FileAnswers.enqueue(File("VIL01.BIN", Header("1B")));
        d.MessageAnswers.enqueue(mrOk);
        w->MnuProgramDownloadClick(w->Ctl<QAction>("MnuProgramDownload"));
        ASSERT_EQ(d.Messages.size(), 1);
        EXPECT_EQ(d.Messages[0].Kind, mtError);
        EXPECT_EQ(d.Messages[0].Text, LangTextSubst1(5871, "VIL01.BIN") + "  (Korvo 1000?)");
    }
    SelectFamily(*w, Family::Zelvane);
    EXPECT_TRUE(ReachesQuestion(File("VIM01M.BIN", Header("1B"))));
    // A plain Brixomat takes any device type.
    SelectFamily(*w, Family::Brixomat);
    EXPECT_TRUE(ReachesQuestion(File("VIB01M.BIN", Header("1C"))));
}

TEST_F(Firmware, BootLoaderHeaderIsJudgedFromItsEighteenthCharacter)
{
    // "BCL1", then the real header from the 18th character on.
    const QByteArray bcl = QByteArray("BCL1").leftJustified(17, '.') + "ID0000000" + "19" + "xxx";
    // Padding "BCL1" to 17 puts the inner "ID" at the 18th character and its type "19" at the 27th
    // and 28th; Brixomat 2 accepts that type, Zelvane does not.
    SelectFamily(*w, Family::Brixomat2);
    EXPECT_TRUE(ReachesQuestion(File("VIB01M.BIN", bcl.leftJustified(40, ' '))));
    SelectFamily(*w, Family::Zelvane);
    EXPECT_FALSE(ReachesQuestion(File("VIM01M.BIN", bcl.leftJustified(40, ' '))));
}

TEST_F(Firmware, CancelAtTheQuestionKeepsTheFolderAndMissingFileEnds)
{
    SelectFamily(*w, Family::Zelvane);
    QDir(dir.path()).mkdir("fw");
    const QString path = File("fw/VIN02.BIN");
    // Cleared so the check below passes only if the chosen file's folder, with a trailing slash,
    // is stored again.
    w->FirmwarePath.clear();
    EXPECT_TRUE(ReachesQuestion(path));
    EXPECT_EQ(w->FirmwarePath, dir.file("fw") + u'/');
    EXPECT_EQ(w->HelpContext, 111);

    TQueuedDialogService d;
    // A name in that folder that was never written gets the message with the full path, and OK
    // ends the call.
    d.FileAnswers.enqueue(dir.file("fw/VIN03.BIN"));
    d.MessageAnswers.enqueue(mrOk);
    w->MnuProgramDownloadClick(w->Ctl<QAction>("MnuProgramDownload"));
    ASSERT_EQ(d.Messages.size(), 1);
    EXPECT_EQ(d.Messages[0].Text, LangTextSubst1(5846, dir.file("fw/VIN03.BIN")));
}

TEST_F(Firmware, BiosItemSwitchesToRs232BeforeTheQuestion)
{
    SelectFamily(*w, Family::Zelvane);
    w->CmbBoxPCKomTyp->setCurrentIndex(1);
    TQueuedDialogService d;
    d.FileAnswers.enqueue(File("VIM01M.BIN"));
    // Stays -1 unless the index changes during the click; the earlier change to 1 happens before
    // the connection.
    int komTypAtQuestion = -1;
    d.MessageAnswers.enqueue(mrCancel);
    QObject scope; // the combo box outlives this body
    QObject::connect(w->CmbBoxPCKomTyp, &QComboBox::currentIndexChanged, &scope,
                     [&](int i) { komTypAtQuestion = i; });
    w->MnuProgramDownloadClick(w->Ctl<QAction>("MnuProgramDownloadBIOS"));
    EXPECT_EQ(komTypAtQuestion, 0);
    EXPECT_EQ(w->CmbBoxPCKomTyp->currentIndex(), 0);
}

TEST_F(Firmware, TestBiosItemAsksForAnExistingFile)
{
    SelectFamily(*w, Family::Korvo1000);
    TQueuedDialogService d;
    // Yes leads to the input prompt; the path entered there does not exist, and OK answers the
    // message that names it.
    d.MessageAnswers.enqueue(mrYes);
    d.InputAnswers.enqueue(dir.file("none.bin"));
    d.MessageAnswers.enqueue(mrOk);
    w->MnuBiosTestDownloadBIOSClick();
    ASSERT_EQ(d.Messages.size(), 2);
    EXPECT_EQ(d.Messages[0].Text, "Korvo - Second step Bootloader updaten?");
    EXPECT_EQ(d.InputPrompts.value(0), "Path\\Filename Korvo Second step Bootloader:");
    EXPECT_EQ(d.Messages[1].Text, LangTextSubst1(145, dir.file("none.bin")));
}

TEST(FirmwareErase, YesErasesTheLoggerMemory)
{
    // The window addresses the logger by this number; UseSerialPort ties it to the pty's slave
    // end, and TSimLogger answers on the pair.
    constexpr int PortNr = 7;
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TFrmLP w;
    DeviceType28Flag = true;
    DeviceType27Flag = Subtype0252Flag = Subtype0271Flag = Subtype02801Flag = false;
    w.SetDeviceGUI(true);
    UseSerialPort(w, PortNr, pty.slavePath());
    TSimLogger logger(pty);
    logger.Script["COMPILE"] = SimAnswer("V2.72.0 VIL\r\n");
    logger.Script["DEVICE"] = SimAnswer("028/Korvo1000 V2.72\r\n");
    logger.Script["ERASE/ALL"] = SimAnswer("OK\r\n");
    logger.Script["BUSY/GET"] = SimAnswer("OK\r\n");
    logger.DefaultAnswer = SimAnswer("OK\r\n");
    logger.Start();

    {
        TQueuedDialogService d;
        // No ends after the single question, with help context 101, and no erase command reaches
        // the logger.
        d.MessageAnswers.enqueue(mrNo);
        w.MnuSpeicherLoeschenClick();
        ASSERT_EQ(d.Messages.size(), 1);
        EXPECT_EQ(d.Messages[0].Text, LangText(5181));
        EXPECT_EQ(d.Messages[0].HelpContext, 101);
    }
    EXPECT_FALSE(logger.Received().contains("ERASE/ALL"));
    {
        TQueuedDialogService d;
        d.MessageAnswers.enqueue(mrYes);
        // Yes is followed by OK answers for up to four further messages.
        for (int i = 0; i < 4; ++i)
            d.MessageAnswers.enqueue(mrOk);
        w.MnuSpeicherLoeschenClick();
    }
    logger.Stop();
    EXPECT_TRUE(logger.Received().contains("ERASE/ALL"));
    EXPECT_TRUE(w.ButBedienEnde->isEnabled());
}
