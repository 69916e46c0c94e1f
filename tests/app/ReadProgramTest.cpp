// Read and Program of the main window against a simulated Korvo on a serial
// line; the simulated logger keeps the configuration it received.
#include "app/AppState.h"
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/Crc16.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/KanalFunc.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <mutex>

namespace {

constexpr int PortNr = 7;

QByteArray LoggerFile(int deviceType)
{
    ConfigBinEncoder enc;
    enc.KonfigElement = {1, 1, -1, 0, -1};
    enc.WriteParam(1, 3, ParamVariant(1));
    enc.WriteParam(2, 10, ParamVariant("Nord"));
    return enc.Assemble(ConfigBinFamily::forDeviceType(deviceType), 11, 22, "3.16.5");
}

class ReadProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        w = std::make_unique<TFrmLP>();
        // After the window's start-up, which fills the port list itself.
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        DataDir = dir.path() + u'/';
        ASSERT_NE(KomObj, nullptr);
        KomObj->XModemTimeDivisor = 5;
        w->CmbBoxPCKomTyp->setCurrentIndex(0);
        w->CmbBoxPCComNr->setCurrentIndex(PortNr - 1);
        w->CmbBoxPCBaudrate->setCurrentIndex(0); // automatic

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
            if (line == "PARAMETER/GET") {
                SimXModemSend(pty.masterFd(), LoggerFile(fileType), {});
            } else if (line == "PARAMETER/SET") {
                const QByteArray data = SimXModemReceive(pty.masterFd(), {});
                std::lock_guard lock(mutex);
                kept = data;
            }
        };
        logger.Start();
    }
    void TearDown() override
    {
        logger.Stop();
        w.reset();
    }
    QByteArray Kept()
    {
        std::lock_guard lock(mutex);
        return kept;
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
    QByteArray kept;
    int fileType = 28;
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
    EXPECT_EQ(dir.read("BRIXCNF.BIN"), LoggerFile(28));
    EXPECT_TRUE(w->Ctl<QPushButton>("ButParametrieren")->isEnabled());
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);
    EXPECT_FALSE(w->ButEndeModeCancel);
}

TEST_F(ReadProgramTest, ProgramAfterAParameterEditSendsTheLocalFile)
{
    // A Brixomat 2, whose station and port alone pass the check.
    logger.Stop();
    logger.Script["COMPILE"] = SimAnswer("V1.50.0 VI\r\n");
    logger.Script["DEVICE"] = SimAnswer("025/Brixomat2\r\n");
    fileType = 25;
    logger.Start();
    TQueuedDialogService dialogs;
    w->ButEinlesenClick();
    ASSERT_NE(w->Items()->GetFirstNode(), nullptr);
    ASSERT_TRUE(dialogs.Messages.isEmpty());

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
    EXPECT_EQ(Kept().left(local.size()), local);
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
    EXPECT_TRUE(w->GrpBoxBedienKonfig->isHidden());
    w->EnableForm();
    for (const char* name : menus)
        EXPECT_EQ(w->Ctl<QAction>(name)->isEnabled(), before.value(name)) << name;
    EXPECT_FALSE(w->ButEndeModeCancel);
    EXPECT_EQ(w->ButBedienEnde->text(), LangText(69));
    EXPECT_FALSE(w->GrpBoxBedienKonfig->isHidden());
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

TEST_F(ReadProgramTest, BasicOperationPageMakesTheWindowFixedSize)
{
    AdvancedOp = 1;
    w->ButOpModeClick(nullptr);
    EXPECT_EQ(w->minimumSize(), QSize(903, 665));
    EXPECT_EQ(w->maximumSize(), QSize(903, 665));
    w->ButOpModeClick(nullptr);
    EXPECT_NE(w->minimumSize(), w->maximumSize());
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
            const QByteArray data = SimXModemReceive(pty.masterFd(), {});
            std::lock_guard lock(mutex);
            kept = data;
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
    ASSERT_FALSE(Kept().isEmpty());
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
