// A new configuration programmed into a simulated Korvo and read back.
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/Crc16.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/KanalFunc.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The pty is mapped to this port number. Its combo index is PortNr - 1, so 7 selects the seventh
// entry.
constexpr int PortNr = 7;

// Type numbers in tree order, with each channel's number.
QByteArrayList treeShape(TTreeNodes& t)
{
    // Each entry holds the level, the type number and, for channels, the channel number, for
    // example "1:16 0810". Nodes without a block are skipped.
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

} // namespace

TEST(NewConfigRoundTrip, Korvo1000DefaultComesBackWithTheSameBlocks)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TestTempDir dir;
    TSimLogger logger{pty};
    auto w = std::make_unique<TFrmLP>();
    auto& map = platform::SerialPortMap::Instance();
    // With auto-fill off, only the port mapped here, to the pty, exists at PortNr.
    map.SetAutoFill(false);
    map.SetDevicePath(PortNr, pty.slavePath());
    DataDir = dir.path() + u'/';
    ASSERT_NE(KomObj, nullptr);
    KomObj->XModemTimeDivisor = 5;
    w->CmbBoxPCKomTyp->setCurrentIndex(0);
    w->CmbBoxPCComNr->setCurrentIndex(PortNr - 1);
    w->CmbBoxPCBaudrate->setCurrentIndex(0);

    // The logger keeps what Program sends and hands it back to Read.
    std::mutex mutex;
    // Written and read in the logger's callback and read by the test thread, so every access holds
    // the mutex.
    QByteArray kept;
    logger.Script["COMPILE"] = SimAnswer("V2.72.0 VIL\r\n");
    logger.Script["DEVICE"] = SimAnswer("028/Korvo1000 V2.72\r\n");
    logger.Script["TIME/GET"] = SimAnswer("20261212103000\r\n");
    logger.Script["MAC/GET/"] = SimAnswer("00:11:22:33:44:55\r\n");
    // Main board and the COM/LAN card of terminal F, closed by the checksum.
    const QByteArray cards = "S001M107;S002M103;";
    // The checksum covers a leading 0x02 byte plus the card list. It is appended in decimal with
    // its two bytes swapped: (crc >> 8) | (crc << 8), cut to 16 bits, turns 0x1234 into 0x3412.
    const uint16_t crc = CalcCRC16Str("\x02" + cards, int(cards.size()) + 1);
    logger.Script["SLOT/INFO/ALL"] =
        SimAnswer(cards + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8))) + "\r\n");
    for (const char* ok : {"PARAMETER/GET", "PARAMETER/SET", "BUSY/GET", "LOGGING/STARTC", "LOGGING/STARTS"})
        logger.Script[ok] = SimAnswer("OK\r\n");
    // Runs after each scripted answer. After the answer to PARAMETER/SET it receives the
    // programmed image by XModem and keeps it; after the answer to PARAMETER/GET it sends that
    // image back.
    logger.AfterAnswer = [&](const QByteArray& line) {
        std::lock_guard lock(mutex);
        if (line == "PARAMETER/GET")
            SimXModemSend(pty.masterFd(), kept, {});
        else if (line == "PARAMETER/SET")
            kept = SimXModemReceive(pty.masterFd(), {});
    };
    logger.Start();

    TQueuedDialogService dialogs;
    w->MnuKX1000Click();
    // Cleared so that the new-configuration command does not first ask about unsaved changes.
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    w->MnuNeueKonfigClick();
    const QByteArrayList built = treeShape(*w->Items());
    ASSERT_FALSE(built.isEmpty());

    // Program asks to restart the logger and notes the missing password.
    for (int i = 0; i < 2; ++i)
        dialogs.MessageAnswers.enqueue(mrYes);
    w->ButParametrierenClick();
    {
        std::lock_guard lock(mutex);
        // A non-empty image shows that Program sent a configuration.
        ASSERT_FALSE(kept.isEmpty());
    }
    // A local change that only a fresh read undoes.
    TKanalFunc* channel = nullptr;
    for (TTreeNode* n = w->Items()->GetFirstNode(); n && !channel; n = n->GetNext())
        channel = dynamic_cast<TKanalFunc*>(n->Data());
    ASSERT_NE(channel, nullptr);
    const QByteArray programmedName = channel->Name;
    // Changed only in the local tree. Clearing the flags next keeps Read from asking about unsaved
    // changes.
    channel->Name = "not programmed";
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    for (int i = 0; i < 2; ++i)
        dialogs.MessageAnswers.enqueue(mrYes);
    w->ButEinlesenClick();
    EXPECT_TRUE(logger.Requests().contains("CL/PARAMETER/GET"));
    // The same shape and the restored name together show that the tree came back from the logger,
    // not from memory.
    EXPECT_EQ(treeShape(*w->Items()), built);
    channel = nullptr;
    for (TTreeNode* n = w->Items()->GetFirstNode(); n && !channel; n = n->GetNext())
        channel = dynamic_cast<TKanalFunc*>(n->Data());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name, programmedName);
    logger.Stop();
}
