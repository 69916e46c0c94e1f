// Read and Program of the main window against a simulated Korvo on a serial
// line; the simulated logger keeps the configuration it received.
#include "DocumentTestTree.h"
#include "app/AppState.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/Crc16.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/ConfigCheck.h"
#include "config/KanalFunc.h"
#include "support/CaptionWalk.h"
#include "support/CraftedConfigBin.h"
#include "support/MainWindowSerialPort.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

constexpr int PortNr = 7;

// A bubbler page that notes its reads and, like the real one, changes the
// scaling when it sets the level after a write.
class TNotingBasicOp : public TFrameRUVBasicOp
{
public:
    using TFrameRUVBasicOp::TFrameRUVBasicOp;
    void BasicOpRead() override { ++Reads; }
    void BasicOpWriteWertaenderung() override
    {
        ++LevelSettings;
        if (LevelSettings == 1)
            SDIWertAenderungStr = "RUVPROG2";
    }
    int Reads = 0;
    int LevelSettings = 0;
};

class ReadProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        w = std::make_unique<TFrmLP>();
        // After the window's start-up, which fills the port list itself.
        UseSerialPort(*w, PortNr, pty.slavePath());
        DataDir = dir.path() + u'/';
        ASSERT_NE(KomObj, nullptr);
        KomObj->XModemTimeDivisor = 2;

        logger.Script["COMPILE"] = SimAnswer("V2.72.0 VIL\r\n");
        logger.Script["DEVICE"] = SimAnswer("028/Korvo1000 V2.72\r\n");
        logger.Script["TIME/GET"] = SimAnswer("20261212103000\r\n");
        logger.Script["MAC/GET/"] = SimAnswer("00:11:22:33:44:55\r\n");
        logger.Script["SLOT/INFO/ALL"] = SimAnswer("CRC\r\n");
        logger.Script["PARAMETER/GET"] = SimAnswer("OK\r\n");
        logger.Script["PARAMETER/SET"] = SimAnswer("OK\r\n");
        logger.Script["BUSY/GET"] = SimAnswer("OK\r\n");
        for (const char* start : {"LOGGING/STARTC", "LOGGING/STARTS"})
            logger.Script[start] = SimAnswer("OK\r\n");
        logger.AfterAnswer = [this](const QByteArray& line) {
            TSimXModemOptions xmodem;
            xmodem.Complement = fileType == 27; // the second family's variant
            // A loaded machine is slow to start a transfer: the logger waits as long as a real one.
            xmodem.TimeDivisor = line == "PARAMETER/SET" ? 1 : 4;
            if (line == "PARAMETER/GET") {
                // The logger sends what it was last programmed with.
                const QByteArray last = Kept();
                const QByteArray damaged = Damaged();
                if (!damaged.isEmpty())
                    xmodem.CutAfterBlocks = CutAfterBlocks();
                SimXModemSend(pty.masterFd(),
                              !damaged.isEmpty() ? damaged
                              : last.isEmpty()   ? StationOnlyConfigBin(fileType, fileSubtype)
                                                 : last,
                              xmodem);
            } else if (line == "PARAMETER/SET" && !refuseProgramming) {
                kept.ReceiveFrom(pty.masterFd(), xmodem);
            }
        };
        logger.Start();
    }
    void TearDown() override
    {
        logger.Stop();
        w.reset();
    }
    // What the logger was last programmed with.
    QByteArray Kept() const { return kept.Data(); }
    // What the program sent by the transfer it just finished.
    QByteArray Programmed() { return kept.Next(); }
    QByteArray Damaged()
    {
        std::lock_guard lock(mutex);
        return damaged;
    }
    int CutAfterBlocks()
    {
        std::lock_guard lock(mutex);
        return cutAfterBlocks;
    }
    // The file sent instead of the configuration; the line goes quiet after
    // cutAfter blocks (-1: the whole file).
    void SendDamaged(const QByteArray& file, int cutAfter = -1)
    {
        std::lock_guard lock(mutex);
        damaged = file;
        cutAfterBlocks = cutAfter;
    }
    // A Brixomat 2, whose station and port alone pass the check.
    void UseBrixomat2()
    {
        logger.Stop();
        logger.Script["COMPILE"] = SimAnswer("V1.50.0 VI\r\n");
        logger.Script["DEVICE"] = SimAnswer("025/Brixomat2\r\n");
        fileType = 25;
        logger.Start();
    }
    // A bubbler logger with its main board and sensor card.
    void UseRuv()
    {
        logger.Stop();
        logger.Script["COMPILE"] = SimAnswer("V1.50.0 VIM\r\n");
        logger.Script["DEVICE"] = SimAnswer("027/Ruv V1.50\r\n");
        logger.Script["FACTORY"] = SimAnswer("Ruv SNR:4711-22\r\nBuilt 2026\r\n");
        logger.Script["LOGGING/STARTP"] = SimAnswer("OK\r\n");
        logger.Script["SLOT/INFO/ALL"] = SimAnswer("S001M105;S002M001;CRC18220\r\n");
        fileType = 27;
        fileSubtype = 1;
        logger.Start();
    }
    // Answers the logger gives from now on.
    void Answer(const QByteArray& command, const QByteArray& answer)
    {
        logger.Stop();
        logger.Script[command] = SimAnswer(answer);
        logger.Start();
    }
    // Reads the logger into the tree without any message.
    void ReadLogger()
    {
        TQueuedDialogService quiet;
        w->ButEinlesenClick();
        ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
        for (const TMessageDlgRequest& m : quiet.Messages)
            ADD_FAILURE() << m.Text.toStdString();
    }
    // Replaces the local file by one of the size that the writer takes as up to date.
    void LocalFileOfSize(int size)
    {
        QByteArray data = dir.read("BRIXCNF.BIN");
        data.append(QByteArray(size - data.size(), '\0'));
        ASSERT_TRUE(dir.write("BRIXCNF.BIN", data));
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->BrixCnfBinFileIsOK = true;
    }
    // A Korvo 1000 with the main board and the COM/LAN card of terminal F,
    // on which a new configuration passes the slot check.
    void UseKorvoWithSlots()
    {
        logger.Stop();
        const QByteArray cards = "S001M107;S002M103;";
        const uint16_t crc = CalcCRC16Str("\x02" + cards, int(cards.size()) + 1);
        logger.Script["SLOT/INFO/ALL"] =
            SimAnswer(cards + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8))) + "\r\n");
        fileType = 28;
        logger.Start();
    }
    // Program refused once by the logger, then Program again; the times
    // shown checked throughout.
    void ProgramAfterARefusedAttempt(bool korvo);
    // A header time on the station page.
    QString ShownTime(const char* label) const { return w->Ctl<QLabel>(label)->text(); }
    // The station page shows the header times of the file.
    void ExpectShownTimesOf(const QByteArray& file) const
    {
        ConfigBinHeader header;
        ASSERT_TRUE(ConfigBinReadHeader(file, &header));
        EXPECT_EQ(ShownTime("LblSysLastCfgWert"), ConfigBinTimeText(header.ZeitLastConfig));
        EXPECT_EQ(ShownTime("LblSysLastParWert"), ConfigBinTimeText(header.ZeitLastParam));
    }
    static QStringList MessageTexts(const TQueuedDialogService& dialogs)
    {
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        return texts;
    }
    QByteArrayList Commands() const
    {
        QByteArrayList commands;
        for (const QByteArray& line : logger.Requests())
            if (line.startsWith("CL/"))
                commands.append(line.mid(3));
        return commands;
    }

    PtyPair pty;
    TSimLogger logger{pty};
    TestTempDir dir;
    std::unique_ptr<TFrmLP> w;
    std::mutex mutex;
    TSimXModemInbox kept;
    QByteArray damaged; // sent instead of the configuration when set
    int cutAfterBlocks = -1;
    int fileType = 28;
    int fileSubtype = 0;
    // "PARAMETER/SET" is answered with an error and nothing is received.
    std::atomic<bool> refuseProgramming{false};
};

} // namespace

TEST_F(ReadProgramTest, ReadIdentifiesTheKorvoAndShowsTheTree)
{
    DeviceType27Flag = true; // another family selected before
    DeviceType28Flag = false;
    TQueuedDialogService dialogs;
    w->ButEinlesenClick();
    for (const TMessageDlgRequest& m : dialogs.Messages)
        ADD_FAILURE() << m.Text.toStdString();
    EXPECT_TRUE(DeviceType28Flag);
    EXPECT_FALSE(DeviceType27Flag);
    ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    EXPECT_EQ(w->Ctl<QLabel>("LblSysVersionWert")->text(), QStringLiteral("V2.72.0 VIL"));
    EXPECT_EQ(dir.read("BRIXCNF.BIN"), StationOnlyConfigBin(28));
    EXPECT_TRUE(w->Ctl<QPushButton>("ButParametrieren")->isEnabled());
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);
    EXPECT_FALSE(w->ButEndeModeCancel);
}

TEST_F(ReadProgramTest, ProgramAfterAParameterEditSendsTheLocalFile)
{
    UseBrixomat2();
    ReadLogger();
    TQueuedDialogService dialogs;

    w->BrixParamsChanged = true;
    for (int answer : {mrNo, mrOk, mrOk, mrOk, mrOk})
        dialogs.MessageAnswers.enqueue(answer);
    w->ButParametrierenClick();
    ASSERT_GE(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("additionally")));
    EXPECT_TRUE(Commands().contains("LOGGING/STARTS"));
    EXPECT_FALSE(Commands().contains("LOGGING/STARTC"));
    const QByteArray local = dir.read("BRIXCNF.BIN");
    ASSERT_FALSE(local.isEmpty());
    EXPECT_EQ(Programmed().left(local.size()), local);
    EXPECT_FALSE(w->BrixParamsChanged);
}

TEST_F(ReadProgramTest, LockDisablesTheTopMenusAndTurnsExitIntoCancel)
{
    const char* const menus[] = {"MnuDatei", "MnuDevice", "MnuLogger", "MnuVoice", "MnuWizards"};
    QMap<QByteArray, bool> before;
    for (const char* name : menus)
        before[name] = w->Ctl<QAction>(name)->isEnabled();
    EXPECT_TRUE(before.value("MnuDevice"));
    w->DisableForm();
    for (const char* name : menus)
        EXPECT_FALSE(w->Ctl<QAction>(name)->isEnabled()) << name;
    EXPECT_TRUE(w->ButEndeModeCancel);
    EXPECT_EQ(w->ButBedienEnde->text(), LangText(90));
    // The content stays in view, out of the user's reach.
    EXPECT_FALSE(w->GrpBoxBedienKonfig->isHidden());
    EXPECT_FALSE(w->GrpBoxBedienKonfig->isEnabled());
    EXPECT_FALSE(w->PageControlFunctions->isEnabled());
    w->EnableForm();
    for (const char* name : menus)
        EXPECT_EQ(w->Ctl<QAction>(name)->isEnabled(), before.value(name)) << name;
    EXPECT_FALSE(w->ButEndeModeCancel);
    EXPECT_EQ(w->ButBedienEnde->text(), LangText(69));
    EXPECT_FALSE(w->GrpBoxBedienKonfig->isHidden());
    EXPECT_TRUE(w->GrpBoxBedienKonfig->isEnabled());
    EXPECT_TRUE(w->PageControlFunctions->isEnabled());
}

TEST_F(ReadProgramTest, UnknownDeviceLeavesAnEmptyTree)
{
    logger.Stop();
    logger.Script["DEVICE"] = SimAnswer("031/Other\r\n");
    logger.Start();
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    w->ButEinlesenClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(6401));
    EXPECT_EQ(w->Items()->GetFirstNode(), nullptr);
    EXPECT_FALSE(Commands().contains("PARAMETER/GET"));
    EXPECT_FALSE(w->ButEndeModeCancel);
}

TEST_F(ReadProgramTest, AReadThatFailsHalfWayKeepsTreeFileAndFamily)
{
    UseBrixomat2();
    ReadLogger();
    auto shape = [this] {
        QByteArrayList nodes;
        for (TTreeNode* n = w->Items()->GetFirstNode(); n; n = n->GetNext())
            nodes.append(n->Text() + '/' + QByteArray::number(n->Data() ? n->Data()->TypNr : -1));
        return nodes;
    };
    const QByteArrayList tree = shape();
    const QByteArray local = dir.read("BRIXCNF.BIN");
    const QByteArray family = DeviceFamilyName(false);
    ASSERT_FALSE(local.isEmpty());
    // A Korvo file whose station name has a type the reader does not know.
    QByteArray damaged = StationOnlyConfigBin(28);
    const qsizetype tag = damaged.indexOf("Nord") - 4;
    ASSERT_GE(tag, 0);
    damaged[tag] = char(0xEE);
    damaged[tag + 1] = 0;

    struct Case
    {
        const char* what;
        QByteArray device;
        QByteArray sent;
        int cutAfterBlocks;
        QString message;
    };
    const QByteArray whole = StationOnlyConfigBin(28);
    ASSERT_GT(whole.size(), 2 * 128);
    const Case cases[] = {
        {"a logger of no known family", "031/Other\r\n", {}, -1, LangText(6401)},
        {"a Korvo whose file comes damaged", "028/Korvo1000 V2.72\r\n", damaged, -1, LangText(429)},
        {"a Korvo whose transfer breaks off", "028/Korvo1000 V2.72\r\n", whole, 1,
         "Reading Korvo 1000 configuration was NOT successful!"}, // named after the logger read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KomObj->XModemTimeDivisor = c.cutAfterBlocks >= 0 ? 25 : 2; // a cut line is waited for less long
        fileType = 28;
        SendDamaged(c.sent, c.cutAfterBlocks);
        Answer("DEVICE", c.device);
        w->BrixParamsChanged = true; // an edit not saved yet
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.append({mrYes, mrOk});
        w->ButEinlesenClick();
        ASSERT_EQ(dialogs.Messages.size(), 2);
        EXPECT_EQ(dialogs.Messages[1].Text, c.message);
        EXPECT_EQ(shape(), tree);
        EXPECT_EQ(dir.read("BRIXCNF.BIN"), local);
        EXPECT_EQ(DeviceFamilyName(false), family);
        EXPECT_EQ(w->MnuDevicename->text().toLatin1(), family);
        EXPECT_TRUE(w->Ctl<QPushButton>("ButParametrieren")->isEnabled());
        EXPECT_TRUE(w->Ctl<QPushButton>("ButSpeichern")->isEnabled());
        EXPECT_TRUE(w->BrixParamsChanged) << "the edit is still there";
        EXPECT_FALSE(w->ButEndeModeCancel);
    }
}

TEST_F(ReadProgramTest, BasicOperationPageMakesTheWindowFixedSize)
{
    AdvancedOp = 1;
    w->resize(950, 700);
    w->ButOpModeClick(nullptr);
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    EXPECT_GE(w->width(), 950);
    EXPECT_GE(w->height(), 700);
    w->ButOpModeClick(nullptr);
    EXPECT_NE(w->minimumSize(), w->maximumSize());
}

TEST_F(ReadProgramTest, StructureChangeOffersOnlyYesAndRestartsWithClearing)
{
    UseBrixomat2();
    ReadLogger();
    w->BrixConfigChanged = true;
    TQueuedDialogService dialogs;
    for (int answer : {mrYes, mrOk, mrOk, mrOk})
        dialogs.MessageAnswers.enqueue(answer);
    w->ButParametrierenClick();
    ASSERT_GE(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(5842) + QStringLiteral("\r\n") + LangText(5843));
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbYes | mbAbort);
    EXPECT_TRUE(Commands().contains("LOGGING/STARTC"));
    EXPECT_FALSE(Commands().contains("LOGGING/STARTS"));
    EXPECT_FALSE(w->BrixConfigChanged);
    EXPECT_EQ(Programmed().left(dir.read("BRIXCNF.BIN").size()), dir.read("BRIXCNF.BIN"));
}

TEST_F(ReadProgramTest, ReadAfterProgramReturnsWhatWasProgrammed)
{
    UseBrixomat2();
    ReadLogger();
    w->BrixParamsChanged = true;
    {
        TQueuedDialogService dialogs;
        for (int answer : {mrNo, mrOk, mrOk, mrOk})
            dialogs.MessageAnswers.enqueue(answer);
        w->ButParametrierenClick();
        ASSERT_FALSE(w->BrixParamsChanged);
    }
    // The writer stamped new times: the logger now holds another file than at first.
    const QByteArray programmed = dir.read("BRIXCNF.BIN");
    ASSERT_NE(programmed, StationOnlyConfigBin(25));
    ReadLogger();
    EXPECT_EQ(dir.read("BRIXCNF.BIN").left(programmed.size()), programmed);
}

TEST_F(ReadProgramTest, OversizedFileIsRefusedBeforeAnyConnection)
{
    struct Case
    {
        const char* family;
        int size;
        bool refused;
    };
    const Case cases[] = {{"Brixomat 2", 32769, true}, {"Korvo", 131072, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        if (QByteArray(c.family) == "Brixomat 2")
            UseBrixomat2();
        else {
            fileType = 28;
            Answer("DEVICE", "028/Korvo1000 V2.72\r\n");
        }
        ReadLogger();
        LocalFileOfSize(c.size);
        const qsizetype before = logger.Requests().size();
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(c.refused ? mrOk : mrCancel); // Cancel at the restart question
        w->ButParametrierenClick();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text == QStringLiteral("Configuration is too big ( > 32kB )!"),
                  c.refused);
        EXPECT_EQ(logger.Requests().size(), before);
    }
}

TEST_F(ReadProgramTest, OlderKorvoIsRefusedMoreThanThirtyChannels)
{
    struct Case
    {
        QByteArray version;
        bool refused;
    };
    const QString message = QStringLiteral("Max. allowed channels for Korvo V2.70 is 30! (configured: 31)");
    for (const Case& c : {Case{"V2.70.0 VIL\r\n", true}, Case{"V2.72.0 VIL\r\n", false}}) {
        SCOPED_TRACE(c.version.constData());
        Answer("COMPILE", c.version);
        ReadLogger();
        LocalFileOfSize(dir.read("BRIXCNF.BIN").size());
        MaxChannelsCounter = 31;
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrNo); // parameters only
        dialogs.MessageAnswers.enqueue(mrOk); // the password reminder
        for (int i = 0; i < 4; ++i)
            dialogs.MessageAnswers.enqueue(mrCancel);
        w->ButParametrierenClick();
        bool shown = false;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            shown = shown || m.Text == message;
        EXPECT_EQ(shown, c.refused);
        if (c.refused) {
            EXPECT_EQ(dialogs.Messages.last().Buttons, mbCancel);
            EXPECT_FALSE(Commands().contains("LOGGING/STARTS"));
        }
        EXPECT_FALSE(w->ButEndeModeCancel);
    }
}

TEST_F(ReadProgramTest, EmptyPasswordReminderAtTheFirstProgrammingThenEveryHundredth)
{
    ReadLogger();
    LocalFileOfSize(dir.read("BRIXCNF.BIN").size());
    // An IP link without an address ends every Program right after the reminder.
    w->CmbBoxPCKomTyp->setCurrentIndex(3);
    w->CmbBoxPCIPAdr->clear();
    w->CmbBoxPCIPAdr->setEditText({});
    EmptyPWReminder = 0;
    QList<int> shownAt;
    for (int run = 1; run <= 101; ++run) {
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrNo);
        dialogs.MessageAnswers.enqueue(mrOk);
        dialogs.MessageAnswers.enqueue(mrOk);
        w->ButParametrierenClick();
        for (const TMessageDlgRequest& m : dialogs.Messages)
            if (m.Text == LangText(5713))
                shownAt.append(run);
    }
    EXPECT_EQ(shownAt, (QList<int>{1, 101}));
}

TEST_F(ReadProgramTest, BubblerPageIsFilledByReadAndSetsTheLevelAfterProgram)
{
    UseRuv();
    CreateFrameRUVBasicOp = [](QWidget* owner) { return new TNotingBasicOp(owner); };
    const QString ruvWarning = QStringLiteral("This program version is not an official release for Ruv!");
    {
        // Every set-up for the bubbler variant warns once: here and twice while reading.
        TQueuedDialogService setUp;
        setUp.MessageAnswers << mrOk << mrOk << mrOk;
        SetFamilyFlagsFromSelDeviceNo("0271");
        w->SetDeviceGUI(false);
        w->ButEinlesenClick();
        for (const TMessageDlgRequest& m : setUp.Messages)
            EXPECT_TRUE(m.Text.startsWith(ruvWarning)) << m.Text.toStdString();
    }
    ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    auto* page = dynamic_cast<TNotingBasicOp*>(FrameRUVBasicOp);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(AdvancedOp, 0);
    EXPECT_GE(page->Reads, 1);
    EXPECT_EQ(page->LblSeriennummer->text(), QStringLiteral("4711-22"));
    EXPECT_TRUE(page->ButReadMom->isEnabled());

    LocalFileOfSize(dir.read("BRIXCNF.BIN").size());
    page->ChkBoxWertNeuDruck->setChecked(true);
    TQueuedDialogService dialogs;
    for (int i = 0; i < 6; ++i)
        dialogs.MessageAnswers.enqueue(i == 0 ? mrNo : mrOk);
    w->ButParametrierenClick();
    // After the restart question only the confirmation that the logger has it all.
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Kind, mtInformation);
    EXPECT_TRUE(dialogs.Messages[1].Text.startsWith(LangText(8160)))
        << dialogs.Messages[1].Text.toStdString();
    // The level setting changed the scaling: the parameters went a second time.
    EXPECT_EQ(Commands().count("LOGGING/STARTP"), 2);
    EXPECT_EQ(page->LevelSettings, 2);
    EXPECT_TRUE(page->SDIWertAenderungStr.isEmpty());
    EXPECT_FALSE(page->ChkBoxWertNeuDruck->isChecked());
    // The page shows the times of the file the logger received last.
    ConfigBinHeader header;
    ASSERT_TRUE(ConfigBinReadHeader(dir.read("BRIXCNF.BIN"), &header));
    EXPECT_EQ(page->LblLastKonfigDT->text(), ConfigBinTimeText(header.ZeitLastConfig));
    EXPECT_EQ(page->LblLastParamDT->text(), ConfigBinTimeText(header.ZeitLastParam));
}

namespace {

// Type numbers in tree order, with each channel's number.
QByteArrayList TreeShape(TTreeNodes& t)
{
    QByteArrayList shape;
    for (TTreeNode* n = t.GetFirstNode(); n; n = n->GetNext()) {
        if (!n->Data())
            continue;
        QByteArray entry = QByteArray::number(n->Level()) + ":" + QByteArray::number(n->Data()->TypNr);
        if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()))
            entry += " " + k->Nr;
        shape.append(entry);
    }
    return shape;
}

TKanalFunc* FirstChannel(TTreeNodes& t)
{
    for (TTreeNode* n = t.GetFirstNode(); n; n = n->GetNext())
        if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()))
            return k;
    return nullptr;
}

} // namespace

TEST_F(ReadProgramTest, NewKorvo1000ConfigurationComesBackWithTheSameBlocks)
{
    logger.Stop();
    // Main board and the COM/LAN card of terminal F, closed by the checksum.
    const QByteArray cards = "S001M107;S002M103;";
    const uint16_t crc = CalcCRC16Str("\x02" + cards, int(cards.size()) + 1);
    logger.Script["SLOT/INFO/ALL"] =
        SimAnswer(cards + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8))) + "\r\n");
    // The logger hands Read what Program sent.
    logger.AfterAnswer = [this](const QByteArray& line) {
        if (line == "PARAMETER/GET") {
            SimXModemSend(pty.masterFd(), Kept(), {});
        } else if (line == "PARAMETER/SET") {
            kept.ReceiveFrom(pty.masterFd(), {});
        }
    };
    logger.Start();

    TQueuedDialogService dialogs;
    w->MnuKX1000Click();
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    w->MnuNeueKonfigClick();
    const QByteArrayList built = TreeShape(*w->Items());
    ASSERT_FALSE(built.isEmpty());

    // Program asks to restart the logger and notes the missing password.
    dialogs.MessageAnswers << mrYes << mrYes;
    w->ButParametrierenClick();
    ASSERT_FALSE(Programmed().isEmpty());
    // A local change that only a fresh read undoes.
    TKanalFunc* channel = FirstChannel(*w->Items());
    ASSERT_NE(channel, nullptr);
    const QByteArray programmedName = channel->Name;
    channel->Name = "not programmed";
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    dialogs.MessageAnswers << mrYes << mrYes;
    w->ButEinlesenClick();
    EXPECT_TRUE(Commands().contains("PARAMETER/GET"));
    EXPECT_EQ(TreeShape(*w->Items()), built);
    channel = FirstChannel(*w->Items());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name, programmedName);
}

// The channel list of a configuration reads the same from the local file
// and after a Read from the logger.
TEST_F(ReadProgramTest, ChannelListFromTheFileAndAfterAReadAgree)
{
    LanguageOffset = 10000;
    TQueuedDialogService dialogs;
    w->MnuKX1000Click();
    BuildKorvoDocumentTree(*w);
    w->BrixConfigChanged = w->BrixParamsChanged = true;
    const bool ok = w->WriteConfigBin(true);
    for (const TMessageDlgRequest& m : dialogs.Messages)
        ADD_FAILURE() << m.Text.toStdString();
    for (int i = 0; i < PCheckErrorLst.Count(); ++i)
        ADD_FAILURE() << PCheckErrorLst[i].toStdString();
    ASSERT_TRUE(ok);
    kept.Put(dir.read("BRIXCNF.BIN"));
    w->ClearConfiguration(false);
    ASSERT_TRUE(w->ReadConfigBin());
    // The blocks not built yet show their function numbers as type.
    QFile expected(QStringLiteral(TAVIK_TEST_DATA_DIR "/channel_list_korvo_read.csv"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const std::string list = expected.readAll().toStdString();
    EXPECT_EQ(TFrmLP::ChannelListCSV(w->FuncTreeNodes).toStdString(), list);
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    ReadLogger();
    EXPECT_EQ(TFrmLP::ChannelListCSV(w->FuncTreeNodes).toStdString(), list);
}

// Read from a bubbler logger as a user starts it: the basic-operation page
// shows alone, without the tree's tool pages, under a title naming it; the
// tool pages come with the tree.
TEST_F(ReadProgramTest, ReadFromARuvShowsTheBasicPageWithoutTheToolPages)
{
    UseRuv();
    w->show();
    TQueuedDialogService dialogs;
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers.enqueue(mrOk); // the bubbler's release warnings
    w->MnuZelvaneRUV->setVisible(true);
    w->MnuZelvaneRUV->trigger();
    ASSERT_EQ(AdvancedOp, 0);
    w->Ctl<QPushButton>("ButEinlesen")->click();
    ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    ASSERT_NE(FrameRUVBasicOp, nullptr);
    ASSERT_EQ(AdvancedOp, 0);
    EXPECT_TRUE(w->PageControlFunctions->isHidden());
    EXPECT_TRUE(w->windowTitle().endsWith("  (" + LangText(6536).remove('.') + ")"))
        << w->windowTitle().toStdString();

    w->ButOpModeClick(w->ButOpMode);
    EXPECT_FALSE(w->PageControlFunctions->isHidden());
    EXPECT_TRUE(w->windowTitle().endsWith("  (" + LangText(6535).remove('.') + ")"))
        << w->windowTitle().toStdString();
}

namespace {
class ReadProgramCaptions : public ReadProgramTest
{
};
} // namespace

// The restart question before programming a changed structure, in German:
// every button of the box shows a German caption, none the toolkit's English.
TEST_F(ReadProgramCaptions, RestartQuestionSpeaksTheLanguage)
{
    LanguageOffset = 0;
    UseBrixomat2();
    ReadLogger();
    w->BrixConfigChanged = true;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrAbort);
    w->ButParametrierenClick();
    ASSERT_GE(dialogs.Messages.size(), 1);
    ASSERT_TRUE(dialogs.Messages[0].Text.endsWith(LangText(5843)));
    QMessageBox box;
    SetUpMessageBox(box, dialogs.Messages[0]);
    EXPECT_EQ(EnglishStandardButtons(&box, LanguageOffset), QStringList());
    const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
    for (QAbstractButton* b : box.buttons())
        EXPECT_TRUE(lexicon.Explains(b->text())) << b->text().toStdString();
    EXPECT_FALSE(Commands().contains("LOGGING/STARTC"));
}

// After Program the station page shows the times of the file the logger
// received; a failed attempt before leaves nothing of its own.
void ReadProgramTest::ProgramAfterARefusedAttempt(bool korvo)
{
    TQueuedDialogService dialogs;
    if (korvo) {
        UseKorvoWithSlots();
        w->MnuKX1000Click();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->MnuNeueKonfigClick();
    } else {
        UseBrixomat2();
        ReadLogger();
        // A parameter edited and programmed: the page shows its new time.
        w->BrixParamsChanged = true;
        dialogs.MessageAnswers << mrNo;
        w->ButParametrierenClick();
        ASSERT_TRUE(dialogs.Messages.size() == 1 && !w->BrixParamsChanged)
            << MessageTexts(dialogs).join(u'\n').toStdString();
        ExpectShownTimesOf(Programmed());
        EXPECT_NE(ShownTime("LblSysLastParWert"), "01.01.2000 00:00:22");
        EXPECT_EQ(ShownTime("LblSysLastCfgWert"), "01.01.2000 00:00:11");
        dialogs.Messages.clear();
        w->BrixParamsChanged = true; // another edit
    }
    const QString configShown = ShownTime("LblSysLastCfgWert");
    const QString paramShown = ShownTime("LblSysLastParWert");

    // The logger refuses the configuration once.
    refuseProgramming = true;
    Answer("PARAMETER/SET", "ERROR\r\n");
    // Korvo: the restart and the password reminder; Brixomat: a restart
    // with clearing chosen for an unchanged structure.
    dialogs.MessageAnswers << mrYes << mrOk << mrOk;
    w->ButParametrierenClick();
    ASSERT_TRUE(MessageTexts(dialogs).contains(LangText(5853)))
        << MessageTexts(dialogs).join(u'\n').toStdString();
    EXPECT_EQ(ShownTime("LblSysLastCfgWert"), configShown);
    EXPECT_EQ(ShownTime("LblSysLastParWert"), paramShown);

    refuseProgramming = false;
    Answer("PARAMETER/SET", "OK\r\n");
    dialogs.Messages.clear();
    dialogs.MessageAnswers.clear();
    // The failed attempt's choice is asked again: the Brixomat's structure is unchanged.
    dialogs.MessageAnswers << (korvo ? mrYes : mrNo) << mrOk;
    w->ButParametrierenClick();
    ASSERT_FALSE(dialogs.Messages.isEmpty());
    EXPECT_EQ(dialogs.Messages[0].Text,
              korvo ? LangText(5842) + QStringLiteral("\r\n") + LangText(5843) : LangText(5844));
    EXPECT_FALSE(MessageTexts(dialogs).contains(LangText(5853)));
    const QByteArray programmed = Programmed();
    ExpectShownTimesOf(programmed);
    if (korvo) {
        // Stamped with the logger's clock.
        EXPECT_EQ(ShownTime("LblSysLastCfgWert"), "12.12.2026 10:30:00");
        EXPECT_EQ(ShownTime("LblSysLastParWert"), "12.12.2026 10:30:00");
    } else {
        // Parameters only: the configuration keeps its time, the parameters get a new one.
        EXPECT_EQ(ShownTime("LblSysLastCfgWert"), configShown);
        EXPECT_NE(ShownTime("LblSysLastParWert"), paramShown);
        EXPECT_TRUE(Commands().contains("LOGGING/STARTS"));
    }
    // What the page shows is what a Read brings back.
    ReadLogger();
    ExpectShownTimesOf(programmed);
}

TEST_F(ReadProgramTest, KorvoStationPageShowsTheProgrammedTimesAfterARefusedAttempt)
{
    ProgramAfterARefusedAttempt(true);
}

TEST_F(ReadProgramTest, BrixomatStationPageShowsTheProgrammedTimesAfterARefusedAttempt)
{
    ProgramAfterARefusedAttempt(false);
}
