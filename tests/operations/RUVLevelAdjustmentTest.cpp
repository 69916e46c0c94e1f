// The bubbler page against the simulated bubbler logger: the instantaneous
// value read into the new-level edit, and the level adjustment through the
// main window's Program with its two programming passes.
#include "RuvPageFixture.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/ConfigReader.h"
#include "config/FuncTypes.h"
#include "operations/DateTimeWindow.h"
#include "operations/OnlineTexts.h"
#include "operations/SDITransp.h"
#include "support/MainWindowSerialPort.h"
#include "support/Op1ValueAnswer.h"
#include "support/PtyPair.h"
#include "support/SimBubblerSensor.h"
#include "support/SimSensorLogger.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <mutex>

namespace {

constexpr int PortNr = 7;

// The logger's answer to "F0017G0001": one channel entry in metres.
class RuvLinkTest : public RuvPageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(bus.ok());
        RuvPageTest::SetUp();
        UseSerialPort(*w, PortNr, pty.slavePath());
        DataDir = dir.path() + u'/';
        KomObj->XModemTimeDivisor = 2;
        SDITranspTimeDivisor = 5;
        sensor->SetMeasPeriod(5);
        bus.AddSensor(SimBubblerSensor(sensor, 0));
        logger = std::make_unique<TSimSensorLogger>(pty, bus, 2);
        TSimSensorLogger& l = *logger;
        // A firmware before the slot check, which would need the slot CRC of this tree.
        l.Script["COMPILE"] = SimAnswer("V1.05.0 VIM\r\n");
        l.Script["DEVICE"] = SimAnswer("027/Ruv V1.50\r\n");
        l.Script["FACTORY"] = SimAnswer("Ruv SNR:4711-22\r\n");
        l.Script["TIME/GET"] = SimAnswer("20261212103000\r\n");
        l.Script["SLOT/INFO/ALL"] = SimAnswer("CRC\r\n");
        for (const char* ok : {"PARAMETER/SET", "BUSY/GET", "LOGGING/STARTP", "LOGGING/STARTC"})
            l.Script[ok] = SimAnswer("OK\r\n");
        l.AfterAnswer = [this](const QByteArray& line) {
            if (line != "PARAMETER/SET")
                return;
            TSimXModemOptions xmodem;
            xmodem.Complement = true; // the second family's variant
            const QByteArray data = SimXModemReceive(pty.masterFd(), xmodem);
            std::lock_guard lock(mutex);
            files.append(data);
        };
    }
    void TearDown() override
    {
        if (logger)
            logger->Stop();
        RuvPageTest::TearDown();
    }
    QByteArrayList Files()
    {
        std::lock_guard lock(mutex);
        return files;
    }
    // Factor and offset of the scaling block a programmed file holds.
    static std::pair<float, float> ScalingOf(const QByteArray& file)
    {
        TTreeNodes tree;
        EXPECT_TRUE(ReadConfigBinData(tree, file, false).ok);
        for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
            if (auto* s = dynamic_cast<TSkalierAXBFunc*>(n->Data()))
                return {s->FaktorA, s->OffsetB};
        ADD_FAILURE() << "no scaling block";
        return {0, 0};
    }
    // Program on the main window; the messages shown.
    QStringList Program()
    {
        TQueuedDialogService dialogs;
        // Programming without erasing the data memory.
        dialogs.MessageAnswers.enqueue(mrNo);
        for (int i = 0; i < 8; ++i)
            dialogs.MessageAnswers.enqueue(mrOk);
        w->ButParametrierenClick();
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        return texts;
    }
    static bool AnyContains(const QStringList& texts, const QString& part)
    {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
    }

    PtyPair pty;
    SimSdi12Bus bus;
    std::shared_ptr<TSimBubblerState> sensor = std::make_shared<TSimBubblerState>();
    std::unique_ptr<TSimSensorLogger> logger;
    TestTempDir dir;
    std::mutex mutex;
    QByteArrayList files;
};

TEST_F(RuvLinkTest, ReadButtonFillsTheNewLevel)
{
    struct Row
    {
        const char* raw;
        const char* edit;
        const char* message;
    };
    const Row rows[] = {{"+01200", "1.200", ""},
                        {"-32765", "", "Reading instantaneous values NOT successful! (Err.03)"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.raw);
        logger->BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer(r.raw)};
        logger->Start();
        TRUVBasicOpPage& page = ShowRuv();
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);
        page.ButReadMom->click();
        logger->Stop();
        EXPECT_EQ(page.MaskEditWertNeuDruck->text(), QString::fromLatin1(r.edit));
        if (*r.message) {
            ASSERT_EQ(dialogs.Messages.size(), 1);
            EXPECT_EQ(dialogs.Messages.first().Text, QString::fromLatin1(r.message));
        } else {
            EXPECT_TRUE(dialogs.Messages.isEmpty());
        }
        EXPECT_TRUE(logger->Requests().contains("F0017G0001"));
        EXPECT_TRUE(page.ButCBS->isEnabled()); // the lock was lifted
        EXPECT_FALSE(KomObj->ProtokollIsOpen);
    }
}

// Measured 1.20 m, wanted 1.50 m: the first pass sends y = x, the second
// the adjusted scaling.
TEST_F(RuvLinkTest, ProgramAdjustsTheLevelInTwoPasses)
{
    struct Row
    {
        int measMode;
        float factor, offset;
    };
    for (const Row r : {Row{0, 1.0f, 0.30f}, Row{1, -1.0f, 2.70f}}) {
        SCOPED_TRACE(r.measMode);
        {
            std::lock_guard lock(mutex);
            files.clear();
        }
        logger->BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("+01200")};
        logger->Start();
        TRUVBasicOpPage& page = ShowRuv();
        Pick(page.CmbBoxSsSDIMessMode, r.measMode);
        EnterNewLevel(page, "1.50");
        const QStringList messages = Program();
        logger->Stop();
        EXPECT_FALSE(AnyContains(messages, LangText(7850))) << messages.join('|').toStdString();
        EXPECT_FALSE(AnyContains(messages, QStringLiteral("NOT successful")))
            << messages.join('|').toStdString();
        EXPECT_NEAR(config.Scaling->FaktorA, r.factor, 1e-6);
        EXPECT_NEAR(config.Scaling->OffsetB, r.offset, 1e-5);
        const QByteArrayList sent = Files();
        ASSERT_EQ(sent.size(), 2);
        const auto first = ScalingOf(sent[0]);
        EXPECT_FLOAT_EQ(first.first, 1.0f);
        EXPECT_FLOAT_EQ(first.second, 0.0f);
        const auto second = ScalingOf(sent[1]);
        EXPECT_NEAR(second.first, r.factor, 1e-6);
        EXPECT_NEAR(second.second, r.offset, 1e-5);
        EXPECT_TRUE(page.SDIWertAenderungStr.isEmpty());
        EXPECT_FALSE(page.ChkBoxWertNeuDruck->isChecked());
    }
}

// An error entry: the scaling gets its old factor and offset back, the
// user is told, and the second pass sends them to the logger again.
TEST_F(RuvLinkTest, ErrorEntryPutsTheOldScalingBack)
{
    logger->BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("-32765")};
    logger->Start();
    TRUVBasicOpPage& page = ShowRuv();
    EnterNewLevel(page, "1.50");
    const QStringList messages = Program();
    logger->Stop();
    EXPECT_TRUE(AnyContains(messages, LangText(7850))) << messages.join('|').toStdString();
    EXPECT_TRUE(
        AnyContains(messages, QStringLiteral("Reading instantaneous values NOT successful! (Err.03)")));
    EXPECT_FLOAT_EQ(config.Scaling->FaktorA, 1.5f);
    EXPECT_FLOAT_EQ(config.Scaling->OffsetB, -0.25f);
    const QByteArrayList sent = Files();
    ASSERT_EQ(sent.size(), 2);
    const auto second = ScalingOf(sent[1]);
    EXPECT_FLOAT_EQ(second.first, 1.5f);
    EXPECT_FLOAT_EQ(second.second, -0.25f);
    EXPECT_TRUE(page.SDIWertAenderungStr.isEmpty());
}

// Read with the logger unplugged says that the port cannot be opened, and
// no failed read of the values; with the logger back the next Read opens the
// port and fills the new level.
TEST_F(RuvLinkTest, ReadAfterAPortThatCouldNotBeOpenedOpensIt)
{
    logger->BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("+01200")};
    logger->Start();
    TRUVBasicOpPage& page = ShowRuv();
    UseSerialPort(*w, PortNr, dir.file("unplugged"));
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers << mrOk;
    page.ButReadMom->click();
    ASSERT_EQ(dialogs.Messages.size(), 1) << dialogs.Messages.last().Text.toStdString();
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(LangTextSubst1(5339, "COM:7")))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_TRUE(page.MaskEditWertNeuDruck->text().isEmpty());

    UseSerialPort(*w, PortNr, pty.slavePath());
    dialogs.Messages.clear();
    dialogs.MessageAnswers.clear();
    page.ButReadMom->click();
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.value(0).Text.toStdString();
    EXPECT_EQ(page.MaskEditWertNeuDruck->text(), "1.200");
    EXPECT_TRUE(logger->Requests().contains("F0017G0001"));
}

// Programming from the basic-operation page: no block page shows beside the
// page at any time, the page's lower half stays where it is while the
// window is locked, and the user is told that the logger has the
// configuration and the new level.
TEST_F(RuvLinkTest, ProgrammingKeepsThePageAloneAndConfirmsIt)
{
    logger->BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("+01200")};
    logger->Start();
    TRUVBasicOpPage& page = ShowRuv();
    w->show();
    QApplication::processEvents();
    const auto lowerHalf = [&page] { return page.GroupBoxSettings->mapTo(&page, QPoint(0, 0)); };
    const QPoint unlocked = lowerHalf();
    EnterNewLevel(page, "1.50");
    QStringList beside;
    QList<QPoint> lockedAt;
    QObject watch;
    WhenReady(watch, [&] {
        for (QWidget* p : w->PanelPages->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (p->isVisible() && !beside.contains(p->objectName()))
                beside << p->objectName();
        if (!page.ButCBS->isEnabled())
            lockedAt << lowerHalf();
        return false;
    });
    const QStringList messages = Program();
    logger->Stop();
    EXPECT_TRUE(beside.isEmpty()) << beside.join(", ").toStdString();
    ASSERT_FALSE(lockedAt.isEmpty());
    for (const QPoint& at : lockedAt)
        EXPECT_EQ(at, unlocked);
    EXPECT_EQ(lowerHalf(), unlocked);
    ASSERT_FALSE(messages.isEmpty());
    const QString confirmed = messages.last();
    EXPECT_TRUE(confirmed.startsWith(LangText(8160) + "\r\n" + LangText(5163) + "  1.5"))
        << messages.join('|').toStdString();
    EXPECT_TRUE(confirmed.endsWith(" m" + LangTextSubst1(6679, ""))) << confirmed.toStdString();
}

// The link goes once the first file is in: the scaling block holds its old
// factor and offset again and the user is told.
TEST_F(RuvLinkTest, CutLinkBeforeTheAdjustmentKeepsTheScaling)
{
    logger->BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("+01200")};
    logger->Start();
    TRUVBasicOpPage& page = ShowRuv();
    EnterNewLevel(page, "1.50");
    WhenReady(*w, [this] {
        if (Files().isEmpty())
            return false;
        logger->Stop();
        pty.closeMaster();
        return true;
    });
    const QStringList messages = Program();
    EXPECT_TRUE(AnyContains(messages, LangText(7850))) << messages.join('|').toStdString();
    EXPECT_FLOAT_EQ(config.Scaling->FaktorA, 1.5f);
    EXPECT_FLOAT_EQ(config.Scaling->OffsetB, -0.25f);
    EXPECT_FALSE(logger->Requests().contains("F0017G0001"));
    EXPECT_TRUE(w->BrixParamsChanged);
}

} // namespace

// The clock button runs the main window's clock operation on the open
// link: the clock window shows the logger's time.
TEST_F(RuvLinkTest, ClockButtonShowsTheLoggersClock)
{
    logger->Start();
    TRUVBasicOpPage& page = ShowRuv();
    QString loggerTime;
    bool shown = false;
    QObject user;
    WhenReady(user, [&loggerTime, &shown] {
        auto* clock = dynamic_cast<TDateTimeWindow*>(FrmDateTime);
        if (!clock || !clock->isVisible() || clock->LblSetDTBrixZelZeit->text() == "---")
            return false;
        shown = true;
        loggerTime = clock->LblSetDTBrixZelZeit->text();
        clock->ButEnde->click();
        return true;
    });
    page.ButSetDT->click();
    logger->Stop();
    EXPECT_TRUE(shown);
    EXPECT_EQ(loggerTime, DateTimeText(EncodeDate(2026, 12, 12) + (10 * 3600 + 30 * 60) / 86400.0));
    EXPECT_TRUE(page.ButSetDT->isEnabled());
}
