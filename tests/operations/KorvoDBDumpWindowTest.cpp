// The database dump window: the dump read from the IP logger (on the fake
// USB device and on a pseudo-terminal), the size limit after the end text
// is cut, the work file, saving, the hex view and the time converter.
#include "operations/KorvoDBDumpWindow.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/FakeUsb.h"
#include "support/KorvoDBDumpBuilder.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"
#include "support/TempDir.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A dump with one channel in its first sector.
QByteArray SmallDatabase(int bytes)
{
    // The builder gets a whole number of sectors, so any remainder of `bytes` beyond a multiple of
    // `TKorvoDumpBuilder::SectorSize` is dropped from the dump.
    TKorvoDumpBuilder b(bytes / TKorvoDumpBuilder::SectorSize);
    // Sector 0 lists channel 7, which the analysis later shows as "Ch. 007", and the linked value
    // belongs to that channel.
    b.Sector(0, 1000, {7});
    b.Link({b.Value(0, 7, 1001, 2.0f)});
    return b.Bytes;
}

class KorvoDBDumpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash matters because the work file `$DBDUMP.BIN` is found in this
        // directory, as `dir.read("$DBDUMP.BIN")` shows in the tests below.
        ProgDir = dir.path() + u'/';
        SetFamilyFlagsFromSelDeviceNo("0281");
    }
    void TearDown() override
    {
        // The window goes first, while `KomObj` still points at the open link it was built on. The
        // link is then closed, and the global is cleared so the next test does not see a freed
        // object.
        window.reset();
        if (kom) {
            kom->CloseVerbindung();
            kom->ClosePort();
        }
        KomObj = nullptr;
    }
    // The logger on the fake USB device answers "DBDUMP" with `answer`.
    void UsbLogger(const QByteArray& answer)
    {
        device = bus.Add("ZT0042");
        // `piece[0]` is taken as the length of the payload that follows it. Each bulk write is
        // checked on its own, and only a write whose payload holds the whole command queues the
        // answer.
        device->OnBulkWrite = [answer](FakeUsbDevice& d, const QByteArray& piece) {
            if (piece.mid(1, uchar(piece[0])).contains("CL/DBDUMP\r"))
                d.QueueRead(answer);
        };
        kom = std::make_unique<TKomObj>();
        kom->Window = &komWindow;
        kom->UsbBusInUse = &bus;
        kom->KomPar.Port.KomTyp = KomTypUSB;
        // The flags are derived from `KomTyp`, so this call must come after the type is set and
        // before the port is opened.
        kom->DeriveKomTypFlags();
        ASSERT_TRUE(kom->OpenPort());
        ASSERT_TRUE(kom->OpenVerbindung(false));
        // The window is built only after the global link is set; its title then carries "(USB)",
        // which it lacks on the serial link.
        KomObj = kom.get();
        window = std::make_unique<TKorvoDBDumpWindow>(nullptr);
    }
    void OpenFile(const QByteArray& bytes)
    {
        ASSERT_TRUE(dir.write("saved.DB", bytes));
        // The answer must be queued before the click, because `ButReadFileClick` takes the file
        // name from the dialog service.
        dialogs.FileAnswers.enqueue(dir.file("saved.DB"));
        window->ButReadFileClick();
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        return texts;
    }

    TestTempDir dir;
    TQueuedDialogService dialogs;
    FakeUsbBus bus;
    std::shared_ptr<FakeUsbDevice> device;
    TFakeKomWindow komWindow;
    // `kom` uses `komWindow` and `bus`, which are declared earlier and so are destroyed after it.
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TKorvoDBDumpWindow> window;
};

} // namespace

TEST_F(KorvoDBDumpWindowTest, AnswerOfTheMinimumSizeIsRefusedAndChangesNothing)
{
    // 0x200000 bytes are 2097152 bytes. Once the end text is cut, exactly that many remain, and
    // this minimum is still refused.
    UsbLogger(QByteArray(0x200000, char(0xFF)) + "\r\nDONE\r\n");
    EXPECT_EQ(window->windowTitle(), "Korvo Datenbank  Dump & Analyse  (USB)");
    // A file is loaded first so the test can check that the refused read leaves the shown file and
    // its channels as they were.
    OpenFile(SmallDatabase(0x10000));
    ASSERT_EQ(window->ListBoxChannels->count(), 1);
    const QString shown = window->PathFileName;

    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButReadLoggerClick();
    EXPECT_EQ(MessageTexts(),
              QStringList{"Fehler beim Einlesen DB-Dump!\r\nZu wenig Daten (nur 2097152Bytes)."});
    EXPECT_EQ(window->PathFileName, shown);
    EXPECT_EQ(window->ListBoxChannels->count(), 1);
    EXPECT_TRUE(window->DBFile.isOpen());
    EXPECT_FALSE(QFile::exists(TKorvoDBDumpWindow::WorkFileName()));
    EXPECT_TRUE(window->ButReadLogger->isEnabled());
}

TEST_F(KorvoDBDumpWindowTest, OneByteMoreIsWrittenAnalysedAndCanBeSaved)
{
    // 0x200001 is one byte over the limit and is accepted. It is not a multiple of 64 kB, so the
    // analysis warns about its size.
    const QByteArray dump = QByteArray(0x200001, char(0xFF));
    UsbLogger(dump + "\r\nDONE\r\n");
    EXPECT_FALSE(window->ButStoreDump->isEnabled());
    window->ButReadLoggerClick();
    EXPECT_EQ(dir.read("$DBDUMP.BIN"), dump);
    EXPECT_EQ(window->PathFileName, TKorvoDBDumpWindow::WorkFileName());
    // Analysed: such a size is no database.
    EXPECT_EQ(dialogs.PlainMessages,
              QStringList{TKorvoDBDumpWindow::WorkFileName() + "  hat nicht die korrekte Größe (N * 64kB)!"});
    ASSERT_TRUE(window->ButStoreDump->isEnabled());

    dialogs.FileAnswers.enqueue(dir.file("copy.BIN"));
    window->ButStoreDumpClick();
    EXPECT_EQ(dialogs.FileCaptions.last(), "Dump in BIN-Datei speichern");
    EXPECT_TRUE(dialogs.FileStarts.last().contains("Korvo DB dump "));
    EXPECT_EQ(dir.read("copy.BIN"), dump);
}

TEST_F(KorvoDBDumpWindowTest, BothEndTextsAreCutAndTheDumpAnalysed)
{
    // 0x210000 bytes are 33 × 64 kB, shown as 132 sectors. Two end texts follow the dump, and the
    // work file must hold the dump without either of them.
    const QByteArray dump = SmallDatabase(0x210000);
    UsbLogger(dump + "\r\nDONE\r\n\r\nDONE\r\n");
    window->ButReadLoggerClick();
    EXPECT_EQ(dir.read("$DBDUMP.BIN"), dump);
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
    ASSERT_EQ(window->ListBoxChannels->count(), 1);
    EXPECT_TRUE(window->ListBoxChannels->item(0)->text().startsWith("Ch. 007: "));
    EXPECT_TRUE(window->LblDBfromTo->text().startsWith("Datenbank (132 Sektoren): "));
    EXPECT_EQ(window->ListBoxErrors->count(), 152);
    EXPECT_TRUE(window->ButStoreDump->isEnabled());

    // Double-clicking the channel lists its data. The value row carries 20 as its user data, and
    // the error list is refilled for this channel alone.
    window->ListBoxChannelsDblClick(0);
    ASSERT_EQ(window->ListBoxChannelData->count(), 1);
    EXPECT_EQ(window->ListBoxChannelData->item(0)->data(Qt::UserRole).toUInt(), 20u);
    EXPECT_EQ(window->ListBoxErrors->count(), 1);
}

TEST_F(KorvoDBDumpWindowTest, TooFewBytesOnTheSerialLink)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto& map = platform::SerialPortMap::Instance();
    // Turning off auto-fill lets port 8 map to the pty's slave side, which the simulated logger
    // serves.
    map.SetAutoFill(false);
    map.SetDevicePath(8, pty.slavePath());
    TSimLogger logger(pty);
    logger.WakeAnswer = SimAnswer("*");
    // 1000 bytes are far below the size limit, so the read is refused with the byte count in the
    // message.
    logger.Script["DBDUMP"] = SimAnswer(QByteArray(1000, 'x') + "\r\nDONE\r\n");
    logger.Start();
    kom = std::make_unique<TKomObj>();
    kom->Window = &komWindow;
    kom->KomPar.Port.ComNr = 8;
    kom->KomPar.Port.KomTyp = KomTypRS232;
    kom->KomPar.Port.Baudrate = 115200;
    kom->DeriveKomTypFlags();
    ASSERT_TRUE(kom->OpenPort());
    ASSERT_TRUE(kom->OpenVerbindung(false));
    KomObj = kom.get();
    window = std::make_unique<TKorvoDBDumpWindow>(nullptr);
    EXPECT_EQ(window->windowTitle(), "Korvo Datenbank  Dump & Analyse");
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButReadLoggerClick();
    EXPECT_EQ(MessageTexts(),
              QStringList{"Fehler beim Einlesen DB-Dump!\r\nZu wenig Daten (nur 1000Bytes)."});
    EXPECT_TRUE(logger.Requests().contains("CL/DBDUMP"));
    EXPECT_FALSE(window->ButStoreDump->isEnabled());
    // The local logger and pty are destroyed before `TearDown` runs, so the window and the link
    // are closed here, and the logger is stopped last.
    window.reset();
    kom->CloseVerbindung();
    kom->ClosePort();
    logger.Stop();
}

TEST_F(KorvoDBDumpWindowTest, HexViewOfPartsAndOfTheWholeDump)
{
    window = std::make_unique<TKorvoDBDumpWindow>(nullptr);
    QByteArray bytes = SmallDatabase(0x260000);
    // This single marked byte shows where offset 0x1234 lands in the hex lines.
    bytes[0x1234] = char(0xAB);
    OpenFile(bytes);
    auto rows = [this] { return window->HexLines->rowCount(); };
    auto line = [this](int row) { return window->HexLines->Lines().value(row); };

    // Each row shows 16 bytes. The partial view shows 30 rows, starting at the given address.
    window->ShowHexAt(0x1230);
    EXPECT_EQ(window->LblHexDumpAdr->text(), "$001230");
    EXPECT_EQ(rows(), 30);
    EXPECT_EQ(line(0), "001230: FF FF FF FF AB FF FF FF FF FF FF FF FF FF FF FF");
    // 0x25FFF0 is the last 16-byte row of a 0x260000-byte dump, so one row is left. At 0x260000
    // none is left.
    window->ShowHexAt(0x25FFF0);
    EXPECT_EQ(rows(), 1);
    window->ShowHexAt(0x260000);
    EXPECT_EQ(rows(), 0);

    // The whole dump gives 0x260000 / 16 = 155648 rows. The button shows its original caption
    // again once the dump is done.
    window->ButMakeHexDumpClick();
    ASSERT_EQ(rows(), 155648);
    EXPECT_EQ(window->ButMakeHexDump->text(), "HexDump erstellen");
    EXPECT_EQ(line(0x123), "001230: FF FF FF FF AB FF FF FF FF FF FF FF FF FF FF FF");
    // In the full dump, 0x1234 / 16 = 0x123 is selected instead of a new partial view being built.
    // An address past the end selects row 0 and keeps all rows.
    window->ShowHexAt(0x1234);
    EXPECT_EQ(window->ListBoxHexDump->currentIndex().row(), 0x123);
    window->ShowHexAt(0x260000);
    EXPECT_EQ(window->ListBoxHexDump->currentIndex().row(), 0);
    EXPECT_EQ(rows(), 155648);
}

TEST_F(KorvoDBDumpWindowTest, TimeConverter)
{
    window = std::make_unique<TKorvoDBDumpWindow>(nullptr);
    // The blanks are trimmed and the text is read as hex: 0x1C = 28 seconds after 2000-01-01
    // 00:00:00.
    window->EditDateTime2000->setText(" 1C ");
    window->EditDateTime2000Enter();
    EXPECT_EQ(window->DateTimePickerDate2000->date(), QDate(2000, 1, 1));
    EXPECT_EQ(window->DateTimePickerTime2000->time(), QTime(0, 0, 28));
    // One day after the epoch is 86400 = 0x15180 seconds, shown as eight hex digits.
    window->DateTimePickerTime2000->setTime(QTime(0, 0));
    window->DateTimePickerDate2000->setDate(QDate(2000, 1, 2));
    EXPECT_EQ(window->EditDateTime2000->text(), "00015180");
    // Text that is not hex brings up a message, and the pickers keep their last date.
    window->EditDateTime2000->setText("XYZ");
    window->EditDateTime2000Enter();
    EXPECT_EQ(dialogs.PlainMessages, QStringList{"'XYZ' is not a valid integer value"});
    EXPECT_EQ(window->DateTimePickerDate2000->date(), QDate(2000, 1, 2));
}
