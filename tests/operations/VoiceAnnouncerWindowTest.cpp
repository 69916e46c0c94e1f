// The voice announcer window: its announcement list, files, the logger's
// voice image against a simulated logger, the sequence editors through
// queued answers and the preview through a recording player.
#include "operations/VoiceAnnouncerWindow.h"
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "operations/FrameVoiceCoded.h"
#include "operations/OnlineOperations.h"
#include "operations/VoiceMediaPlayer.h"
#include "platform/SerialPortMap.h"
#include "support/CaptionWalk.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"
#include "support/VoicePromptFolder.h"
#include "support/WhenReady.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the file name of every prompt played; `onPlay` acts meanwhile.
class TRecordingPlayer final : public TVoiceMediaPlayer
{
public:
    // The list is shared with the fixture, so the recorded names outlive the player the window
    // creates and destroys.
    TRecordingPlayer(std::shared_ptr<QStringList> played, std::function<void()> onPlay)
        : played_(std::move(played)), onPlay_(std::move(onPlay))
    {
    }
    bool PlayToEnd(const QString& path) override
    {
        // Only the file name is kept, so the expectations do not depend on the temporary folder.
        played_->append(QFileInfo(path).fileName());
        if (onPlay_)
            onPlay_();
        // Playback always reports success; tests that need a failure use the real player.
        return true;
    }

private:
    std::shared_ptr<QStringList> played_;
    std::function<void()> onPlay_;
};

// The texts of the announcement list, top to bottom.
QStringList Names(const TVoiceAnnouncerWindow& w)
{
    QStringList names;
    for (int i = 0; i < w.ListBoxAnsagen->count(); ++i)
        names << w.ListBoxAnsagen->item(i)->text();
    return names;
}

// The texts of the selected announcement's sequence list, including the End line.
QStringList Lines(const TVoiceAnnouncerWindow& w)
{
    QStringList lines;
    for (int i = 0; i < w.ListBoxSeq->count(); ++i)
        lines << w.ListBoxSeq->item(i)->text();
    return lines;
}

// The text a sequence row shows for an element of `type` with `value`; the value goes through
// Latin-1 in both directions.
QString Line(int type, const QString& value)
{
    return QString::fromLatin1(VoiceElement(type, value.toLatin1()).Line);
}

class VoiceWindowTest : public ::testing::Test
{
protected:
    // Each test runs in its own program folder that holds a VOICE prompt folder, and uses '.' as
    // the decimal separator.
    void SetUp() override
    {
        DecimalSeparator = '.';
        ProgDir = dir.path() + u'/';
        ASSERT_TRUE(MakeVoicePromptFolder(ProgDir + "VOICE"));
        // Every player the window creates records into `played`. The inner lambda reads `onPlay`
        // when a prompt is played, not when the player is made, so a test can set `onPlay` after
        // Open.
        CreateVoiceMediaPlayer = [played = played, this] {
            return std::make_unique<TRecordingPlayer>(played, [this] {
                if (onPlay)
                    onPlay();
            });
        };
    }
    std::unique_ptr<TVoiceAnnouncerWindow> Open()
    {
        // Shown at once, since several checks depend on visibility or on a laid-out window.
        auto w = std::make_unique<TVoiceAnnouncerWindow>(nullptr);
        w->show();
        return w;
    }
    // The selected announcement's sequence, with the given lines before End.
    static void Show(TVoiceAnnouncerWindow& w, int announcement)
    {
        // Setting the row alone does not load the sequence; ListBoxAnsagenClick does.
        w.ListBoxAnsagen->setCurrentRow(announcement);
        w.ListBoxAnsagenClick();
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts << m.Text;
        return texts;
    }

    TestTempDir dir;
    TQueuedDialogService dialogs;
    std::shared_ptr<QStringList> played = std::make_shared<QStringList>();
    std::function<void()> onPlay;
};

} // namespace

// ---- the announcement list ----------------------------------------------------

TEST_F(VoiceWindowTest, NewWindowHoldsStandardAndAlarmOneWithEndOnly)
{
    // A new window holds Standard and Alarm 1, each with only End (type 0). The prompt list holds
    // every fixture prompt plus one more row. The group title wraps "name: announcement" in single
    // spaces.
    auto w = Open();
    EXPECT_EQ(Names(*w), QStringList({LangText(6303), LangText(5006) + " 1"}));
    for (const TVoiceAnnouncement& a : w->Announcements)
        EXPECT_EQ(a.Elements, QList<TVoiceElement>{VoiceElement(0, {})});
    EXPECT_FALSE(w->CfgChanged);
    EXPECT_EQ(w->ListBoxWaves->count(), VoiceFixturePrompts().size() + 1);
    EXPECT_EQ(w->GrpBoxSeq->title(), u' ' + LangText(6307) + ": " + LangText(6303) + u' ');
}

// Trace: New twice gives Alarm 2 and Alarm 3; deleting row 2 (Alarm 2) leaves 1 and 3. The next
// New takes the free number 2, is placed at row 2 and is selected, and starts with hello, alarm
// and bye before End.
TEST_F(VoiceWindowTest, NewAnnouncementTakesTheFirstFreeNumber)
{
    auto w = Open();
    w->ButSeqenzenNewClick(); // Alarm 2
    w->ButSeqenzenNewClick(); // Alarm 3
    Show(*w, 2);
    w->ButSeqenzenDeleteClick();
    const QString alarm = LangText(5006) + u' ';
    ASSERT_EQ(Names(*w), QStringList({LangText(6303), alarm + "1", alarm + "3"}));

    // Cleared here, so the next expectation shows that New itself marks the change.
    w->CfgChanged = false;
    w->ButSeqenzenNewClick();
    EXPECT_EQ(Names(*w).value(2), alarm + "2");
    EXPECT_EQ(w->ListBoxAnsagen->currentRow(), 2);
    EXPECT_TRUE(w->CfgChanged);
    EXPECT_EQ(Lines(*w), QStringList({Line(2, "(087)hello.wav"), Line(2, "(091)alarm.wav"),
                                      Line(2, "(088)bye.wav"), Line(0, {})}));

    // Standard plus Alarm 1 to 59 makes 60 rows; a 61st New is refused, and the count stays at 60.
    while (w->ListBoxAnsagen->count() < 60)
        w->ButSeqenzenNewClick();
    EXPECT_EQ(Names(*w).last(), alarm + "59");
    w->ButSeqenzenNewClick();
    EXPECT_EQ(w->ListBoxAnsagen->count(), 60);
}

// Deleting Standard (row 0) does nothing, so the count stays 3. Deleting the last row (2) selects
// the row above it and retitles the group.
TEST_F(VoiceWindowTest, StandardStaysAndDeletingTheLastSelectsThePrevious)
{
    auto w = Open();
    w->ButSeqenzenNewClick();
    Show(*w, 0);
    w->ButSeqenzenDeleteClick();
    EXPECT_EQ(w->ListBoxAnsagen->count(), 3);
    Show(*w, 2);
    w->ButSeqenzenDeleteClick();
    EXPECT_EQ(Names(*w), QStringList({LangText(6303), LangText(5006) + " 1"}));
    EXPECT_EQ(w->ListBoxAnsagen->currentRow(), 1);
    EXPECT_EQ(w->GrpBoxSeq->title(), u' ' + LangText(6307) + ": " + LangText(5006) + " 1 ");
}

TEST_F(VoiceWindowTest, EditsSurviveSwitchingAnnouncements)
{
    auto w = Open();
    w->ListBoxWaves->setCurrentItem(w->ListBoxWaves->findItems("(087)hello.wav", Qt::MatchExactly).value(0));
    w->ListBoxSeq->setCurrentRow(0);
    // With End selected and -1 passed, the selected prompt is inserted before End.
    w->ListBoxSeqDragDrop(-1);
    Show(*w, 1);
    Show(*w, 0);
    EXPECT_EQ(Lines(*w), QStringList({Line(2, "(087)hello.wav"), Line(0, {})}));
}

// With every sequence End only, nothing is written and no file dialog is offered; the empty
// message is the only message.
TEST_F(VoiceWindowTest, StoringOnlyEndsShowsTheEmptyMessageAndWritesNothing)
{
    auto w = Open();
    dialogs.MessageAnswers << mrOk;
    w->MnuVStoreClick(TVoiceVariant::Rockwell);
    EXPECT_EQ(MessageTexts(), QStringList({"All announcement sequences are empty!"}));
    EXPECT_FALSE(QFileInfo::exists(ProgDir + "BRIXVOICE.BIN"));
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty());
}

// Storing writes BRIXVOICE.BIN, beginning with "OVA1" for A-law, whether or not the copy works.
// Only a copy that arrived clears the change mark; a target in a missing folder gets "File could
// not be saved" and leaves the target empty.
TEST_F(VoiceWindowTest, StoringCopiesTheImageAndClearsTheChangeOnlyWhenTheCopyArrived)
{
    struct Case
    {
        const char* target;
        bool saved;
    } cases[] = {{"copy.OVA", true}, {"no-such-folder/copy.OVA", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto w = Open();
        // MnuVNeuClick(true) gives the announcements content beyond End, which the empty-sequence
        // check would otherwise refuse.
        w->MnuVNeuClick(true);
        w->ConfigChanged();
        dialogs.FileAnswers << dir.file(c.target);
        if (!c.saved)
            dialogs.MessageAnswers << mrOk;
        w->MnuVStoreClick(TVoiceVariant::ALaw);
        EXPECT_TRUE(dialogs.FileStarts.last().endsWith("ZAV Voice Config.OVA"));
        EXPECT_EQ(dir.read(c.target), c.saved ? dir.read("BRIXVOICE.BIN") : QByteArray());
        EXPECT_EQ(dir.read("BRIXVOICE.BIN").left(4), QByteArray("OVA1"));
        EXPECT_EQ(w->CfgChanged, !c.saved);
        EXPECT_EQ(MessageTexts().contains("File could not be saved"), !c.saved);
    }
}

// When a fixed prompt is missing, storing stops before the file dialog. The single message begins
// with LangText(7700), and the previous image is left as it was.
TEST_F(VoiceWindowTest, MissingFixedPromptsStopStoringAndKeepTheImage)
{
    ASSERT_TRUE(QFile::remove(ProgDir + "VOICE/(000)00.WAV"));
    ASSERT_TRUE(dir.write("BRIXVOICE.BIN", "previous"));
    auto w = Open();
    w->MnuVNeuClick(true);
    dialogs.MessageAnswers << mrOk;
    w->MnuVStoreClick(TVoiceVariant::Rockwell);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(LangText(7700)));
    EXPECT_EQ(dir.read("BRIXVOICE.BIN"), QByteArray("previous"));
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty());
}

// WriteVoiceImage returns an empty string when it succeeds. Loading that file shows its names and
// the first sequence, keeps only the file name in LoadedFileName and marks nothing as changed.
TEST_F(VoiceWindowTest, LoadingReadsTheFileOrStartsAnew)
{
    TVoiceAnnouncements stored = {{"Standard", {VoiceElement(2, "(088)bye.wav"), VoiceElement(0, {})}},
                                  {"Alarm 1", {VoiceElement(0, {})}},
                                  {"Alarm 4", {VoiceElement(4, "3"), VoiceElement(0, {})}}};
    ASSERT_EQ(WriteVoiceImage(stored, VoicePromptNames(ProgDir + "VOICE"), ProgDir + "VOICE/",
                              TVoiceVariant::ALaw, false, dir.file("saved.ova")),
              QString());
    ASSERT_TRUE(dir.write("junk.OVR", QByteArray(300, 'j')));
    auto w = Open();

    dialogs.FileAnswers << dir.file("saved.ova");
    w->MnuVLoadClick();
    EXPECT_EQ(Names(*w), QStringList({"Standard", "Alarm 1", "Alarm 4"}));
    EXPECT_EQ(Lines(*w), QStringList({Line(2, "(088)bye.wav"), Line(0, {})}));
    EXPECT_EQ(w->LoadedFileName, QStringLiteral("saved.ova"));
    EXPECT_FALSE(w->CfgChanged);

    // A 300-byte file of junk is not an image: LangText(429) is shown, and the window falls back
    // to a new image.
    dialogs.FileAnswers << dir.file("junk.OVR");
    dialogs.MessageAnswers << mrOk;
    w->MnuVLoadClick();
    EXPECT_EQ(MessageTexts(), QStringList({LangText(429)}));
    EXPECT_EQ(Names(*w), QStringList({LangText(6303), LangText(5006) + " 1"}));
}

// With changes pending, Yes answers the LangText(5840) question, and Ok answers the copy failure.
// The failed copy keeps both the image on disk and the changed announcements.
TEST_F(VoiceWindowTest, AFailedLoadCopyKeepsImageAndChanges)
{
    ASSERT_TRUE(dir.write("BRIXVOICE.BIN", "previous"));
    auto w = Open();
    w->ButSeqenzenNewClick();
    dialogs.MessageAnswers << mrYes << mrOk;
    dialogs.FileAnswers << dir.file("missing.OVR");
    w->MnuVLoadClick();
    EXPECT_EQ(MessageTexts(), QStringList({LangText(5840), "File could not be copied"}));
    EXPECT_EQ(dir.read("BRIXVOICE.BIN"), QByteArray("previous"));
    EXPECT_TRUE(w->CfgChanged);
    EXPECT_EQ(w->ListBoxAnsagen->count(), 3);
}

// A copy that fails keeps the image and re-enables the sequence group afterwards.
TEST_F(VoiceWindowTest, ProgrammingAFileThatCannotBeCopiedKeepsTheImage)
{
    ASSERT_TRUE(dir.write("BRIXVOICE.BIN", "previous"));
    auto w = Open();
    dialogs.FileAnswers << dir.file("missing.OVM");
    dialogs.MessageAnswers << mrOk;
    w->MnuVProgramFileClick();
    EXPECT_EQ(MessageTexts(), QStringList({"File could not be copied"}));
    EXPECT_EQ(dir.read("BRIXVOICE.BIN"), QByteArray("previous"));
    EXPECT_TRUE(w->GrpBoxSeq->isEnabled());
}

// The first No declines New's change question, and the second declines the one asked on close, so
// close() returns false and no save dialog appears.
TEST_F(VoiceWindowTest, AnsweringNoToTheChangeQuestionKeepsEverything)
{
    auto w = Open();
    w->ButSeqenzenNewClick();
    dialogs.MessageAnswers << mrNo << mrNo;
    w->MnuVNeuClick(true);
    EXPECT_EQ(w->ListBoxAnsagen->count(), 3);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty());
}

// The export writes CRLF lines: a blank line before each announcement name, each element indented
// by two spaces with its type in brackets, and the file ends on "[End]".
TEST_F(VoiceWindowTest, TextExportListsEveryAnnouncement)
{
    auto w = Open();
    w->MnuVNeuClick(true);
    dialogs.FileAnswers << dir.file("voice.txt");
    w->MnuVTextfileClick();
    const QByteArray text = dir.read("voice.txt");
    EXPECT_TRUE(text.startsWith("\r\nStandard\r\n  [Text] (087)hello.wav\r\n  [Repetition] 1\r\n"))
        << text.data();
    EXPECT_TRUE(text.contains("\r\n\r\nAlarm 1\r\n  [Text] (087)hello.wav\r\n  [Text] (091)alarm.wav\r\n"));
    EXPECT_TRUE(text.endsWith("  [End]\r\n"));
}

// ---- families, main window and exit ---------------------------------------------

TEST_F(VoiceWindowTest, DeviceMenuFollowsFamilyConnectionAndTheMainWindowsLock)
{
    // Each case switches the family through a member-function pointer of the main window and picks
    // a connection index. The GSM items and 255 virtual terminals come with the KX1000 family (64
    // otherwise), and connection index 3 disables the device items.
    TFrmLP main;
    struct Case
    {
        void (TFrmLPBase::*family)();
        int connection;
        bool gsm;
        bool deviceItems;
    } cases[] = {{&TFrmLPBase::MnuKX1000Click, 3, true, false},
                 {&TFrmLPBase::MnuKX1000Click, 0, true, true},
                 {&TFrmLPBase::MnuBrixomat2Click, 0, false, true}};
    for (const Case& c : cases) {
        (main.*c.family)();
        main.CmbBoxPCKomTyp->setCurrentIndex(c.connection);
        auto w = Open();
        SCOPED_TRACE(w->windowTitle().toStdString());
        EXPECT_EQ(w->MnuVStoreMP3->isVisible(), c.gsm);
        EXPECT_EQ(w->MnuVProgramMP3->isVisible(), c.gsm);
        EXPECT_EQ(w->MnuVRead->isEnabled(), c.deviceItems);
        EXPECT_EQ(w->MnuVProgramFile->isEnabled(), c.deviceItems);
        EXPECT_EQ(w->MyMaxVirtKl, c.gsm ? 255 : 64);
        EXPECT_EQ(w->MnuVDevice->title(), QString::fromLatin1(DeviceFamilyName(false)));
    }
    auto w = Open();
    // Published through FrmVoiceMain so that the main window's DisableForm and EnableForm reach
    // the device menu; reset afterwards, because the window is destroyed at the end of the test.
    FrmVoiceMain = w.get();
    main.DisableForm();
    EXPECT_FALSE(w->MnuVDevice->menuAction()->isEnabled());
    main.EnableForm();
    EXPECT_TRUE(w->MnuVDevice->menuAction()->isEnabled());
    FrmVoiceMain = nullptr;
}

TEST_F(VoiceWindowTest, MainWindowOpensTheInstalledWindowAndMirrorsItsPanels)
{
    // Installing the operations makes the menu item open the real window modally. The callback
    // checks the panel mirroring while the window runs and closes it through Ende.
    InstallOnlineOperations();
    TFrmLP main;
    QObject user;
    bool seen = false;
    WhenReady(user, [&] {
        auto* shown = dynamic_cast<TVoiceAnnouncerWindow*>(FrmVoiceMain);
        if (!shown || !shown->isVisible())
            return false;
        FrmVoiceMain->SetStatusPanelText(2, "COM7");
        seen = shown->StatusPanels[2]->text() == "COM7" && shown->isModal();
        shown->ButVEnde->click();
        return true;
    });
    main.MnuVoiceConfigClick();
    EXPECT_TRUE(seen);
    EXPECT_EQ(FrmVoiceMain, nullptr);
}

// While a modem line is held, the first exit only hangs up (the timer goes to -1 and the flag
// clears) and keeps the window open; the second exit closes it.
TEST_F(VoiceWindowTest, ExitHangsUpAHeldModemLineInsteadOfClosing)
{
    TKomObj kom;
    KomObj = &kom;
    auto w = Open();
    kom.ModemVerbindungAktiv = true;
    kom.ModemVerbindungsTimer = 30;
    w->ButVEndeClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(kom.ModemVerbindungsTimer, -1);
    EXPECT_FALSE(kom.ModemVerbindungAktiv);
    w->ButVEndeClick();
    EXPECT_FALSE(w->isVisible());
    KomObj = nullptr;
}

// A busy window disables the sequence group and the file menu and relabels Ende with LangText(90).
// Ende then raises the global abort flag instead of closing, so the test clears the flag itself.
TEST_F(VoiceWindowTest, ExitDuringATransferCancelsIt)
{
    auto w = Open();
    w->SetVoiceBusy();
    EXPECT_FALSE(w->GrpBoxSeq->isEnabled());
    EXPECT_FALSE(w->MnuVDatei->menuAction()->isEnabled());
    EXPECT_EQ(w->ButVEnde->text(), LangText(90));
    w->ButVEndeClick();
    EXPECT_TRUE(KomAbortFlag);
    EXPECT_TRUE(w->isVisible());
    w->SetVoiceIdle();
    EXPECT_EQ(w->ButVEnde->text(), LangText(69));
    KomAbortFlag = false;
}

// ---- against the simulated logger -------------------------------------------------

namespace {

// Against a pty-backed logger: port 7 is mapped to the slave side with auto fill turned off, and
// ComIndex is zero-based (7 gives 6). The answers to identification and time queries are scripted
// before each test.
class VoiceLoggerTest : public VoiceWindowTest
{
protected:
    static constexpr int PortNr = 7;

    void SetUp() override
    {
        VoiceWindowTest::SetUp();
        ASSERT_TRUE(pty.ok());
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        DataDir = dir.path() + u'/';
        DeviceType28Flag = true;
        komWindow.ComIndex = PortNr - 1;
        komWindow.BaudIndex = 4; // 19200 fixed: the voice transfer runs at 115200
        kom = std::make_unique<TKomObj>();
        kom->Window = &komWindow;
        kom->KomPar.Port.ComNr = PortNr;
        kom->XModemTimeDivisor = 5;
        KomObj = kom.get();
        logger = std::make_unique<TSimLogger>(pty);
        logger->Script["COMPILE"] = SimAnswer("V2.72.0 VIL\r\n");
        logger->Script["DEVICE"] = SimAnswer("028/Korvo1000 V2.72\r\n");
        logger->Script["TIME/GET"] = SimAnswer("20261212103000\r\n");
        logger->Script["MAC/GET/"] = SimAnswer("00:11:22:33:44:55\r\n");
    }
    // The logger is stopped before KomObj is cleared and the port object is destroyed.
    void TearDown() override
    {
        logger->Stop();
        KomObj = nullptr;
        kom.reset();
    }
    // The next XModem payload the inbox has collected.
    QByteArray Received() { return received.Next(); }
    // The logger holds `stored` as its voice image (A-law) and sends it on request.
    void ServeVoiceImage(const TVoiceAnnouncements& stored)
    {
        ASSERT_EQ(WriteVoiceImage(stored, VoicePromptNames(ProgDir + "VOICE"), ProgDir + "VOICE/",
                                  TVoiceVariant::ALaw, true, dir.file("logger.img")),
                  QString());
        logger->Script["VOICE/GET/2"] = SimAnswer("OK\r\n");
        SimSendAfter(*logger, pty.masterFd(), "VOICE/GET/2", dir.read("logger.img"));
        logger->Start();
    }

    PtyPair pty;
    TFakeKomWindow komWindow;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    TSimXModemInbox received;
};

} // namespace

// The command carries the image size, e.g. a 1000-byte image gives "VOICE/SET/1000/2". A
// successful transfer clears the change mark, leaves the MP3 check off and re-enables the group.
TEST_F(VoiceLoggerTest, ProgramAnalogSendsTheImageByteForByte)
{
    auto w = Open();
    w->MnuVNeuClick(true);
    ASSERT_EQ(w->WriteVoiceImage(TVoiceVariant::Rockwell), QString());
    const QByteArray image = dir.read("BRIXVOICE.BIN");
    const QByteArray command = "VOICE/SET/" + QByteArray::number(image.size()) + "/2";
    logger->Script[command] = SimAnswer("OK\r\n");
    // The payload is XModem, so only the image length is compared.
    SimReceiveAfter(*logger, pty.masterFd(), command, {}, received);
    logger->Start();
    w->ConfigChanged();
    dialogs.MessageAnswers << mrOk;
    w->MnuVProgramClick(TVoiceVariant::Rockwell);
    EXPECT_EQ(Received().left(image.size()), image);
    EXPECT_FALSE(w->CfgChanged);
    EXPECT_FALSE(kom->VoiceCheckForMP3Codec);
    EXPECT_TRUE(w->GrpBoxSeq->isEnabled());
}

// The four Ok answers cover every message the refused transfer may show; the expectation only
// needs LangText(5853) to be among them.
TEST_F(VoiceLoggerTest, ARefusedTransferShowsItsMessageAndKeepsTheChange)
{
    auto w = Open();
    w->MnuVNeuClick(true);
    logger->Start(); // answers "ERROR" to the voice command
    w->ConfigChanged();
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers << mrOk;
    w->MnuVProgramClick(TVoiceVariant::Rockwell);
    EXPECT_TRUE(MessageTexts().contains(LangText(5853)));
    EXPECT_TRUE(w->CfgChanged);
}

// Yes accepts the offer of a copy, and the proposed name ends in ".OVA", following the image's
// variant. A coded element (type 19) comes back unchanged, and the copy equals the image on disk.
TEST_F(VoiceLoggerTest, ReadFillsTheListAndProposesACopyOfItsVariant)
{
    TVoiceAnnouncements stored = {{"Standard", {VoiceElement(2, "(087)hello.wav"), VoiceElement(0, {})}},
                                  {"Alarm 1", {VoiceElement(19, "V07"), VoiceElement(0, {})}}};
    ASSERT_NO_FATAL_FAILURE(ServeVoiceImage(stored));
    auto w = Open();
    dialogs.MessageAnswers << mrYes;
    dialogs.FileAnswers << dir.file("copy.OVA");
    w->MnuVReadClick();
    EXPECT_EQ(Names(*w), QStringList({"Standard", "Alarm 1"}));
    EXPECT_EQ(Lines(*w), QStringList({Line(2, "(087)hello.wav"), Line(0, {})}));
    EXPECT_EQ(w->Announcements[1].Elements[0], VoiceElement(19, "V07"));
    ASSERT_EQ(dialogs.FileStarts.size(), 1);
    EXPECT_TRUE(dialogs.FileStarts[0].endsWith(".OVA"));
    EXPECT_EQ(dir.read("copy.OVA"), dir.read("BRIXVOICE.BIN"));
}

// The logger is unplugged while its image comes: the lost line is said once
// and at once, not as a failed read of the logger's configuration.
TEST_F(VoiceLoggerTest, ReadOnALineThatHangsUpSaysSoOnce)
{
    // After the OK, one XModem block of 4096 bytes is sent and the master is closed, so the read
    // breaks off partway through the image.
    logger->Script["VOICE/GET/2"] = SimAnswer("OK\r\n");
    logger->AfterAnswer = [this](const QByteArray& line) {
        if (line != "VOICE/GET/2")
            return;
        TSimXModemOptions cut;
        cut.CutAfterBlocks = 1;
        SimXModemSend(pty.masterFd(), QByteArray(4096, 'v'), cut);
        pty.closeMaster();
    };
    logger->Start();
    kom->XModemTimeDivisor = 1; // a transfer that hangs on waits for many seconds
    auto w = Open();
    dialogs.MessageAnswers << mrOk;
    QElapsedTimer took;
    took.start();
    w->MnuVReadClick();
    EXPECT_LT(took.elapsed(), 20000);
    // Exactly one message, LangText(8200), for the lost line; the window then holds a new image.
    EXPECT_EQ(MessageTexts(), QStringList{LangText(8200)});
    EXPECT_EQ(Names(*w), QStringList({LangText(6303), LangText(5006) + " 1"})); // a new image
}

// Read with the logger unplugged says that the port cannot be opened, and
// nothing of a failed read of the configuration; with the logger back the
// next Read opens the port and reads.
TEST_F(VoiceLoggerTest, ReadAfterAPortThatCouldNotBeOpenedOpensItAndReads)
{
    TVoiceAnnouncements stored = {{"Standard", {VoiceElement(2, "(087)hello.wav"), VoiceElement(0, {})}}};
    ASSERT_NO_FATAL_FAILURE(ServeVoiceImage(stored));
    auto& map = platform::SerialPortMap::Instance();
    // Port 7 now points at a path that does not exist, so opening the port fails.
    map.SetDevicePath(PortNr, dir.file("unplugged"));
    auto w = Open();
    dialogs.MessageAnswers << mrOk;
    w->MnuVReadClick();
    // Only one message, naming the port as "COM:7", and not a single byte reached the logger.
    ASSERT_EQ(MessageTexts().size(), 1) << MessageTexts().join(" | ").toStdString();
    EXPECT_TRUE(MessageTexts()[0].startsWith(LangTextSubst1(5339, "COM:7")))
        << MessageTexts()[0].toStdString();
    EXPECT_TRUE(logger->Received().isEmpty());

    map.SetDevicePath(PortNr, pty.slavePath());
    dialogs.Messages.clear();
    // With the port back, the read succeeds; its one message is LangText(6308), answered No here.
    dialogs.MessageAnswers << mrNo; // no copy of the image
    w->MnuVReadClick();
    EXPECT_EQ(MessageTexts(), QStringList{LangText(6308)});
    EXPECT_EQ(Names(*w), QStringList{"Standard"});
}

// Program, from the list or from a file, with the logger unplugged says that
// the port cannot be opened, and nothing of a failed programming.
TEST_F(VoiceLoggerTest, ProgramOnAPortThatCannotBeOpenedNamesOnlyThePort)
{
    // Both ways of programming fail on opening the port. Two Ok answers are queued but only one
    // message may appear, and the change mark stays set.
    logger->Start();
    platform::SerialPortMap::Instance().SetDevicePath(PortNr, dir.file("unplugged"));
    ASSERT_TRUE(dir.write("image.OVR", QByteArray(64, 'v')));
    const std::function<void(TVoiceAnnouncerWindow&)> programs[] = {
        [](TVoiceAnnouncerWindow& w) { w.MnuVProgramClick(TVoiceVariant::Rockwell); },
        [this](TVoiceAnnouncerWindow& w) {
            dialogs.FileAnswers << dir.file("image.OVR");
            w.MnuVProgramFileClick();
        },
    };
    for (const auto& program : programs) {
        dialogs.Messages.clear();
        dialogs.MessageAnswers.clear();
        auto w = Open();
        w->MnuVNeuClick(true);
        w->ConfigChanged();
        dialogs.MessageAnswers << mrOk << mrOk;
        program(*w);
        ASSERT_EQ(MessageTexts().size(), 1) << MessageTexts().join(" | ").toStdString();
        EXPECT_TRUE(MessageTexts()[0].startsWith(LangTextSubst1(5339, "COM:7")))
            << MessageTexts()[0].toStdString();
        EXPECT_TRUE(w->CfgChanged);
    }
    EXPECT_TRUE(logger->Received().isEmpty());
}

// ---- editing ------------------------------------------------------------------------

TEST_F(VoiceWindowTest, ValueEditorsNormaliseWhatComesBack)
{
    // An answer that is a null QString stands for Cancel. Examples of the normalising: type 4
    // clamps 300 to 255 and 0 to 1; type 17 pads "12" to "0012"; type 16 upper-cases and cuts
    // "abc12" to "ABC1"; type 20 limits "V123" to "V64"; type 21 turns an empty answer into "V01".
    struct Case
    {
        int type;
        QString answer; // null: Cancel
        QString stored;
        bool ipFamily = false;
    } cases[] = {
        {4, "300", "255"},     {4, "0", "1"},       {1, "30", "25"},
        {1, "0.05", "0.1"},    {1, {}, "1"},        {17, "12", "0012"},
        {16, "abc12", "ABC1"}, {20, "V123", "V64"}, {22, "123", "V123", true},
        {19, "x7", "V07"},     {21, "", "V01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.type).toStdString() + " " + c.answer.toStdString());
        DeviceType28Flag = c.ipFamily;
        auto w = Open();
        dialogs.InputAnswers << c.answer;
        // With no row selected, the new element goes in before End.
        w->ListBoxSeq->setCurrentRow(-1);
        w->PopupMnuClick(c.type);
        EXPECT_EQ(Lines(*w), QStringList({Line(c.type, c.stored), Line(0, {})}));
        EXPECT_TRUE(w->CfgChanged);
    }
}

// In the IP family a type-20 element stores "V123" for the answer "123". Editing it asks again,
// and Cancel leaves the stored value as it was.
TEST_F(VoiceWindowTest, IpTerminalIsOfferedWithoutItsV)
{
    DeviceType28Flag = true;
    auto w = Open();
    dialogs.InputAnswers << "123";
    w->PopupMnuClick(20);
    dialogs.InputAnswers << QString(); // Cancel keeps what was shown
    w->ListBoxSeq->setCurrentRow(0);
    w->ListBoxSeqDblClick();
    EXPECT_EQ(dialogs.InputPrompts.size(), 2);
    EXPECT_EQ(Lines(*w).first(), Line(20, "V123"));
}

// Trace: "2" goes in before End, then "3" goes in before the selected "2". Deleting End (row 2)
// leaves three rows; deleting row 1 selects what is now row 1, End.
TEST_F(VoiceWindowTest, EndCannotBeDeletedAndOthersSelectTheirNeighbour)
{
    auto w = Open();
    dialogs.InputAnswers << "2"
                         << "3";
    w->PopupMnuClick(4);
    w->PopupMnuClick(4);
    ASSERT_EQ(Lines(*w), QStringList({Line(4, "3"), Line(4, "2"), Line(0, {})}));
    w->ListBoxSeq->setCurrentRow(2);
    w->ButSeqDeleteClick();
    EXPECT_EQ(w->ListBoxSeq->count(), 3);
    w->ListBoxSeq->setCurrentRow(1);
    w->ButSeqDeleteClick();
    EXPECT_EQ(Lines(*w), QStringList({Line(4, "3"), Line(0, {})}));
    EXPECT_EQ(w->ListBoxSeq->currentRow(), 1);
}

TEST_F(VoiceWindowTest, DroppedPromptsReplaceTextOrGoBeforeTheLine)
{
    auto w = Open();
    // Selects a prompt row by its exact text; `value(0)` gives null if the prompt is not there.
    auto select = [&](const QString& prompt) {
        w->ListBoxWaves->setCurrentItem(w->ListBoxWaves->findItems(prompt, Qt::MatchExactly).value(0));
    };
    select("(087)hello.wav");
    w->ListBoxSeq->setCurrentRow(-1);
    w->ListBoxSeqDragDrop(-1); // no line selected: nothing
    EXPECT_EQ(w->ListBoxSeq->count(), 1);
    EXPECT_FALSE(w->CfgChanged);
    w->ListBoxSeqDragDrop(0); // on End: before it
    select("(088)bye.wav");
    w->ListBoxSeqDragDrop(0); // on a Text line: replaces its prompt
    w->ListBoxSeq->setCurrentRow(1);
    select("(091)alarm.wav");
    w->ListBoxSeqDragDrop(-1); // on no line with End selected: before End
    EXPECT_EQ(Lines(*w), QStringList({Line(2, "(088)bye.wav"), Line(2, "(091)alarm.wav"), Line(0, {})}));
    EXPECT_TRUE(w->CfgChanged);
}

// Each round's action runs once the editor reports Running. The file menu is off in all three
// rounds and back on afterwards, and the editor pointer is cleared when it closes.
TEST_F(VoiceWindowTest, CodedEditorCancelRemovesAFreshElementAndOkStoresItsSlots)
{
    auto w = Open();
    // Each round: the action on the editor once it is up.
    QList<std::function<void(TFrameVoiceCoded&)>> rounds = {
        [](TFrameVoiceCoded& f) { f.ButCancel->click(); },
        [](TFrameVoiceCoded& f) { f.ButOK->click(); },
        [w = w.get()](TFrameVoiceCoded& f) {
            w->ListBoxWaves->setCurrentItem(
                w->ListBoxWaves->findItems("(100)low.wav", Qt::MatchExactly).value(0));
            f.ListBoxSeqDragDrop(1);
            f.CmbBoxVirtKlemmeNr->setCurrentIndex(2);
            f.ButOK->click();
        },
    };
    QStringList menusDuring;
    QObject user;
    auto act = [&](int round) {
        WhenReady(user, [&, round] {
            if (!w->FrameVoiceCoded || !w->FrameVoiceCoded->Running)
                return false;
            menusDuring << (w->MnuVDatei->menuAction()->isEnabled() ? "on" : "off");
            rounds[round](*w->FrameVoiceCoded);
            return true;
        });
    };
    act(0);
    w->PopupMnuClick(23);
    // Cancel on a freshly added coded element removes it, leaving only End.
    EXPECT_EQ(Lines(*w), QStringList({Line(0, {})}));

    act(1);
    w->PopupMnuClick(23);
    // OK on an empty editor stores 64 slashes, one per slot.
    EXPECT_EQ(Lines(*w).first(), Line(23, QString(64, u'/')));

    act(2);
    w->ListBoxSeq->setCurrentRow(0);
    w->ListBoxSeqDblClick();
    // Terminal index 2 is stored as "V003" (index + 1). Slot 1 holds low.wav, so the value is "/"
    // for slot 0, "/(100)low.wav" for slot 1, then 62 "/" for slots 2 to 63.
    EXPECT_EQ(Lines(*w).first(), Line(23, "V003 //(100)low.wav" + QString(62, u'/')));
    EXPECT_EQ(menusDuring, QStringList({"off", "off", "off"}));
    EXPECT_TRUE(w->MnuVDatei->menuAction()->isEnabled());
    EXPECT_EQ(w->FrameVoiceCoded, nullptr);
}

TEST_F(VoiceWindowTest, CodedEditorRowsAndTheDeleteKey)
{
    auto w = Open();
    TFrameVoiceCoded frame(w.get(), w->ListBoxWaves);
    // Each of the 64 slots begins with "/": slot 0 holds low.wav, slot 1 is empty and slot 2 holds
    // high.wav. "V012" selects index 11.
    frame.SetCfgString("V012 /(100)low.wav//(101)high.wav");
    ASSERT_EQ(frame.ListBoxSeq->count(), 64);
    EXPECT_EQ(frame.CmbBoxVirtKlemmeNr->currentIndex(), 11);
    EXPECT_EQ(frame.ListBoxSeq->item(0)->text(), "[00] (100)low.wav");
    EXPECT_EQ(frame.ListBoxSeq->item(2)->text(), "[02] (101)high.wav");
    frame.ListBoxSeq->setCurrentRow(0);
    frame.ListBoxSeqKeyDown(Qt::Key_Delete);
    frame.ButOKClick();
    // Delete empties slot 0, giving "/", "/", "/(101)high.wav", then 61 slashes for slots 3 to 63.
    EXPECT_EQ(frame.GetCfgString(), "V012 ///(101)high.wav" + QByteArray(61, '/'));
}

// ---- preview and the test group ------------------------------------------------------------

TEST_F(VoiceWindowTest, PreviewRepeatsTheBracketedPart)
{
    auto w = Open();
    // The elements are assigned directly, bypassing the editors. The bracket opened by type 4 with
    // value 2 and closed by type 5 makes hello play three times; the bye after End is never
    // played.
    w->Announcements[0].Elements = {
        VoiceElement(4, "2"),     VoiceElement(2, "(087)hello.wav"),
        VoiceElement(5, {}),      VoiceElement(17, "0001"),
        VoiceElement(16, "0001"), VoiceElement(23, "V001 /(100)low.wav//(101)high.wav"),
        VoiceElement(0, {}),      VoiceElement(2, "(088)bye.wav")};
    // Reset to -1 before Show, so that the click on row 0 shows the elements assigned above.
    w->OldListBoxAnsagenItemIndex = -1;
    Show(*w, 0);
    w->ButSeqPlayClick(true);
    EXPECT_EQ(*played,
              QStringList({"(087)hello.wav", "(087)hello.wav", "(087)hello.wav", "(001)01.WAV", "(002)02.WAV",
                           "(003)03.WAV", "(069)click.wav", "(100)low.wav", "(101)high.wav"}));
}

TEST_F(VoiceWindowTest, EscapeStopsThePreview)
{
    auto w = Open();
    // The repeat count is 200, but Escape sent during the second prompt ends the preview after two
    // plays and does not close the window.
    w->Announcements[0].Elements = {VoiceElement(4, "200"), VoiceElement(2, "(087)hello.wav"),
                                    VoiceElement(5, {}), VoiceElement(0, {})};
    w->OldListBoxAnsagenItemIndex = -1;
    Show(*w, 0);
    onPlay = [&] {
        if (played->size() == 2) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w->ListBoxSeq, &key);
        }
    };
    w->ButSeqPlayClick(true);
    EXPECT_EQ(played->size(), 2);
    EXPECT_TRUE(w->isVisible());
}

// A missing prompt and a path leading out of the prompt folder each give one LangText(5329)
// message naming the full path, and both are skipped.
TEST_F(VoiceWindowTest, MissingOrOutsidePromptsAreReportedAndSkipped)
{
    auto w = Open();
    w->Announcements[0].Elements = {VoiceElement(2, "(099)gone.wav"),
                                    VoiceElement(2, "../VOICE/(087)hello.wav"),
                                    VoiceElement(2, "(088)bye.wav"), VoiceElement(0, {})};
    w->OldListBoxAnsagenItemIndex = -1;
    Show(*w, 0);
    dialogs.MessageAnswers << mrOk << mrOk;
    w->ButSeqPlayClick(true);
    EXPECT_EQ(*played, QStringList({"(088)bye.wav"}));
    EXPECT_EQ(MessageTexts(), QStringList({LangTextSubst1(5329, w->VoicePath + "(099)gone.wav"),
                                           LangTextSubst1(5329, w->VoicePath + "../VOICE/(087)hello.wav")}));
}

// Ctrl+Alt+D toggles the test group whether it goes to the list or to the window. A WAV is played
// from an "X"-prefixed copy in voice_wrk, and the conversion and dial calls report that they are
// not available.
TEST_F(VoiceWindowTest, TestGroupTogglesAndItsConversionSaysWhyItCannot)
{
    auto w = Open();
    EXPECT_FALSE(w->GrpBoxVoiceDebug->isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(w->ListBoxAnsagen, &key);
    EXPECT_TRUE(w->GrpBoxVoiceDebug->isVisible());
    EXPECT_TRUE(w->ButCreateRoc->isEnabled());

    dialogs.FileAnswers << ProgDir + "VOICE/(087)hello.wav";
    w->ButPlayWAVFileClick();
    EXPECT_EQ(w->MyFile, ProgDir + "voice_wrk/X(087)hello.wav");
    EXPECT_EQ(*played, QStringList({"(087)hello.wav"}));
    dialogs.MessageAnswers << mrOk;
    w->ButCnvWavRocClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("not available", Qt::CaseInsensitive))
        << dialogs.Messages[0].Text.toStdString();

    // The test calls dial only a number the user gives, and say why they cannot.
    dialogs.FilesAnswers << QStringList{ProgDir + "VOICE/(087)hello.ROC"};
    dialogs.InputAnswers << "3"
                         << "0123 456";
    dialogs.MessageAnswers << mrOk;
    w->ButRocToPhoneClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains("not available", Qt::CaseInsensitive));
    dialogs.FilesAnswers << QStringList{ProgDir + "VOICE/(087)hello.ALW"};
    // An empty number cancels the call, so no message is added.
    dialogs.InputAnswers << "";
    w->ButAlawToPhoneClick();
    EXPECT_EQ(dialogs.Messages.size(), 2);

    QApplication::sendEvent(w.get(), &key);
    EXPECT_FALSE(w->GrpBoxVoiceDebug->isVisible());
}

// With `false`, the converted audio of each Text prompt is joined into Debug.ROC. The type-1
// element adds no audio, and nothing is played.
TEST_F(VoiceWindowTest, CreateModeJoinsTheConvertedPrompts)
{
    auto w = Open();
    w->Announcements[0].Elements = {VoiceElement(2, "(087)hello.wav"), VoiceElement(1, "20"),
                                    VoiceElement(2, "(088)bye.wav"), VoiceElement(0, {})};
    w->OldListBoxAnsagenItemIndex = -1;
    Show(*w, 0);
    w->ButSeqPlayClick(false);
    EXPECT_EQ(dir.read("Debug.ROC"),
              VoiceFixtureAudio('R', "(087)hello.wav") + VoiceFixtureAudio('R', "(088)bye.wav"));
    EXPECT_TRUE(played->isEmpty());
}

// ---- the window on a PC that cannot play ---------------------------------------------

namespace {

// Sets an environment variable for the life of the object.
class TScopedVoiceEnv
{
public:
    // Remembers whether the variable was set and its old value. `name` is kept as a pointer, so it
    // must outlive the object, as the string literals used here do.
    TScopedVoiceEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TScopedVoiceEnv()
    {
        // Restores the old value, or removes the variable if it was not set before.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

TEST_F(VoiceWindowTest, OpensWithoutGStreamerPluginsAndPlaySaysWhy)
{
    // No plugin reachable for Qt's GStreamer back end, and a registry of its own.
    TestTempDir empty;
    const QByteArray none = QFile::encodeName(empty.path());
    TScopedVoiceEnv backend("QT_MEDIA_BACKEND", "gstreamer");
    TScopedVoiceEnv systemPath("GST_PLUGIN_SYSTEM_PATH", none);
    TScopedVoiceEnv systemPath1("GST_PLUGIN_SYSTEM_PATH_1_0", none);
    TScopedVoiceEnv path("GST_PLUGIN_PATH", none);
    TScopedVoiceEnv path1("GST_PLUGIN_PATH_1_0", none);
    TScopedVoiceEnv registry("GST_REGISTRY", QFile::encodeName(dir.file("gst-registry.bin")));
    // The real Qt player factory, so the missing plugins take effect.
    CreateVoiceMediaPlayer = CreateQtVoiceMediaPlayer;

    auto w = Open();
    EXPECT_TRUE(w->isVisible());
    // MissingVoicePlaybackParts names what is absent, and that text is nested into the error
    // message checked below.
    EXPECT_FALSE(MissingVoicePlaybackParts().isEmpty());

    // Play on a prompt of the list: a message says why nothing is heard.
    w->ListBoxWaves->setCurrentRow(1);
    dialogs.MessageAnswers << mrOk;
    QTest::mouseClick(w->ButWavPlay, Qt::LeftButton);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_EQ(dialogs.Messages[0].Text,
              LangTextSubst1(8120, LangTextSubst1(8121, MissingVoicePlaybackParts())));

    // An announcement stops at its first prompt that cannot be played.
    w->Announcements[0].Elements = {VoiceElement(2, "(087)hello.wav"), VoiceElement(2, "(088)bye.wav"),
                                    VoiceElement(0, {})};
    w->OldListBoxAnsagenItemIndex = -1;
    Show(*w, 0);
    dialogs.MessageAnswers << mrOk;
    QTest::mouseClick(w->ButSeqPlay, Qt::LeftButton);
    // The announcement stops at hello, the first prompt that fails, so only one more message
    // appears.
    EXPECT_EQ(dialogs.Messages.size(), 2);
    // The rest of the window works without audio.
    w->ButSeqenzenNewClick();
    EXPECT_EQ(w->ListBoxAnsagen->count(), 3);
}

TEST_F(VoiceWindowTest, CodedEditorFitsOverTheSequenceGroupAtTheOpeningSize)
{
    // The same geometry is checked in each of the four languages. The editor must cover exactly
    // the sequence group; its buttons must lie whole inside it and be at least as wide as
    // LangText(47); it must not overlap the prompt or announcement groups.
    for (const int language : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(language);
        LanguageOffset = language;
        auto w = Open();
        QRect editor, ok, cancel;
        QObject user;
        WhenReady(user, [&] {
            TFrameVoiceCoded* f = w->FrameVoiceCoded;
            if (!f || !f->Running || !f->isVisible())
                return false;
            // Rectangles are mapped into window coordinates, so that the editor, its buttons and
            // the groups can be compared.
            editor = QRect(f->mapTo(w.get(), QPoint(0, 0)), f->size());
            ok = QRect(f->ButOK->mapTo(w.get(), QPoint(0, 0)), f->ButOK->size());
            cancel = QRect(f->ButCancel->mapTo(w.get(), QPoint(0, 0)), f->ButCancel->size());
            f->ButCancel->click();
            return true;
        });
        w->PopupMnuClick(23);
        ASSERT_FALSE(editor.isEmpty());
        const QRect seq(w->GrpBoxSeq->mapTo(w.get(), QPoint(0, 0)), w->GrpBoxSeq->size());
        EXPECT_EQ(editor, seq);
        // Both buttons whole inside the window and the editor.
        for (const QRect& button : {ok, cancel}) {
            EXPECT_TRUE(w->rect().contains(button));
            EXPECT_TRUE(editor.contains(button));
            EXPECT_GE(button.width(), QFontMetrics(w->font()).horizontalAdvance(LangText(47)));
        }
        // The prompt list and the announcements stay free to use.
        for (QWidget* beside : {static_cast<QWidget*>(w->GrpBoxWaves), static_cast<QWidget*>(w->GrpBoxAnsagen)})
            EXPECT_FALSE(editor.intersects(QRect(beside->mapTo(w.get(), QPoint(0, 0)), beside->size())))
                << beside->objectName().toStdString();
    }
}

// ---- captions ----------------------------------------------------------------------

class VoiceWindowCaptions : public VoiceWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(VoiceWindowCaptions, ComeFromTheTableAndAreNotCut)
{
    LanguageOffset = GetParam();
    const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
    // Both families are checked, with the test group shown so that its captions count. LblFilename
    // is exempt as a value, and the popup menu's actions, except separators and PMnuTendenz, must
    // all come from the table.
    for (const bool ipFamily : {false, true}) {
        DeviceType28Flag = ipFamily;
        auto w = Open();
        w->ToggleDebugGroup();
        const QSet<QString> values = {"LblFilename"};
        EXPECT_EQ(lexicon.Unexplained(w.get(), values).join(u'\n').toStdString(), "");
        EXPECT_EQ(CutCaptions(w.get(), values).join(u'\n').toStdString(), "");
        TFrameVoiceCoded frame(w.get(), w->ListBoxWaves);
        frame.show();
        EXPECT_EQ(lexicon.Unexplained(&frame).join(u'\n').toStdString(), "");
        EXPECT_EQ(CutCaptions(&frame).join(u'\n').toStdString(), "");
        QStringList popup;
        for (QAction* a : w->PopupMenuVoice->actions())
            if (!a->isSeparator() && a->objectName() != "PMnuTendenz" && !lexicon.Explains(a->text()))
                popup << a->text();
        EXPECT_EQ(popup, QStringList());
    }
}

// The same language offsets as in the other caption tests: 0, 10000, 20000 and 30000.
INSTANTIATE_TEST_SUITE_P(Languages, VoiceWindowCaptions, ::testing::Values(0, 10000, 20000, 30000));
