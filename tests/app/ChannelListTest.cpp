// The CSV channel list, the lists prepared for the station XML export and
// the virtual-terminal usage list.
#include "DocumentTestTree.h"
#include "app/DataServices.h"
#include "app/MainHelpers.h"
#include "common/ProgramState.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Compared as text, so that a failure shows the lines.
std::string Expected(const char* name)
{
    // An unreadable file returns "missing <name>", so the comparison fails and names the file.
    QFile f(QStringLiteral(TAVIK_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "missing " + std::string(name);
}

std::string Csv(TFrmLP& w)
{
    return TFrmLP::ChannelListCSV(w.FuncTreeNodes).toStdString();
}

class ChannelListTest : public ::testing::Test
{
protected:
    // ProgDir and DataDir point into fresh temporary folders, each with a trailing slash. The
    // fixed ExportClock gives the stamp 20261212103005 in every exported file name. OpenUrl
    // records each URL instead of opening it.
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        LanguageOffset = 10000;
        w->MnuKX1000Click();
        ProgDir = prog.path() + u'/';
        DataDir = data.path() + u'/';
        w->ExportClock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5)); };
        w->OpenUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
    }
    void TearDown() override { w.reset(); }

    void KorvoFixture() { BuildKorvoDocumentTree(*w); }

    TestTempDir prog, data;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    QList<QUrl> opened;
};

TEST_F(ChannelListTest, KorvoListMatchesTheExpectedFile)
{
    KorvoFixture();
    EXPECT_EQ(Csv(*w), Expected("channel_list_korvo.csv"));
}

// With a viewer present, no dialog is shown. The list goes to DataDir under a TAVIK0$TmpExcelCfg
// name with the stamp and is opened exactly once.
TEST_F(ChannelListTest, WithSpreadsheetViewerTheFileGoesToTheDataFolderAndOpens)
{
    KorvoFixture();
    w->ExcelExists = true;
    w->MnuExportKonfigExcelCSVClick();
    const QString file = DataDir + "TAVIK0$TmpExcelCfg20261212103005.CSV";
    ASSERT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), Expected("channel_list_korvo.csv"));
}

// Without a viewer, the save dialog proposes station ID, station name and stamp in ProgDir. The
// first, empty answer acts as cancel and leaves ProgDir empty. The second answer gets the same
// text the viewer case writes, and nothing is opened.
TEST_F(ChannelListTest, WithoutViewerTheSaveDialogChoosesAndCancelWritesNothing)
{
    KorvoFixture();
    w->ExcelExists = false;
    dialogs.FileAnswers.enqueue(QString());
    w->MnuExportKonfigExcelCSVClick();
    ASSERT_EQ(dialogs.FileStarts.size(), 1);
    EXPECT_EQ(dialogs.FileStarts[0], ProgDir + "0000000012 Nord 20261212103005.CSV");
    EXPECT_TRUE(QDir(prog.path()).entryList(QDir::Files).isEmpty());

    const QString target = prog.path() + "/list.CSV";
    dialogs.FileAnswers.enqueue(target);
    w->MnuExportKonfigExcelCSVClick();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), Expected("channel_list_korvo.csv"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ChannelListTest, WithoutChannelsNoListIsMade)
{
    // A tree without channels gives an empty CSV, and the export opens no file.
    TDocTree t(*w);
    EXPECT_EQ(Csv(*w), "");
    w->ExcelExists = true;
    w->MnuExportKonfigExcelCSVClick();
    EXPECT_TRUE(opened.isEmpty());
}

// A block whose terminal texts the XML lists read.
class TTerminalTextsBlock : public TFuncObj
{
public:
    // Hands the given texts to terminal 1 of the input side and terminals 1 and 2 of the output
    // side when SetInterfaceInfo runs.
    TTerminalTextsBlock(int typ, QByteArray in1, QByteArray out1, QByteArray out2)
    {
        TypNr = typ;
        in1_ = std::move(in1);
        out1_ = std::move(out1);
        out2_ = std::move(out2);
    }
    void SetInterfaceInfo() override
    {
        InputInfo[1] = in1_;
        OutputInfo[1] = out1_;
        OutputInfo[2] = out2_;
    }

private:
    QByteArray in1_, out1_, out2_;
};

// Channel 0005 with name and unit, one block with real terminal texts and one with only empty or
// "-" texts. Only the first block shows up: in the input list, and in the virtual sensor list with
// the name padded to 40 characters, the unit to 10, and a P08 line.
TEST_F(ChannelListTest, XmlListsOfInputsVirtualSensorsAndActionChannels)
{
    TDocTree t(*w);
    TTreeNode* ch = t.Channel("0005", "Temperature");
    dynamic_cast<TKanalFunc*>(ch->Data())->Dimension = "degC";
    t.Block(std::make_unique<TTerminalTextsBlock>(172, "02par", "07max", "08time"));
    t.Block(std::make_unique<TTerminalTextsBlock>(172, "", "-", ""));
    AlarmAdressArray = {{.Name = "Mail", .Adresse = "00010002", .KomWeg = 3, .KomArt = 0},
                        {.Name = "Out", .Adresse = "0009", .KomWeg = 0, .KomArt = 2},
                        {.Name = "Late", .Adresse = "0003", .KomWeg = 3, .KomArt = 0}};
    w->CollectVirtualSensorsAndActionChannelsForJx3XML();
    EXPECT_EQ(Jx3XMLInputList.Text(), "02=0005Temperature\r\n");
    EXPECT_EQ(Jx3XMLVirtualSensorList.Text(), "07=0005" + QByteArray("Temperature").leftJustified(40, ' ') +
                                                  QByteArray("degC").leftJustified(10, ' ') +
                                                  "2\r\nP08=07\r\n");
    // The eight-digit address of Mail gives two four-digit channels, Late gives 0003, and Out,
    // with KomWeg 0, gives none.
    EXPECT_EQ(Jx3XMLActionChannelList.Text(), "0001\r\n0002\r\n0003\r\n");

    // An action for all channels replaces the list.
    AlarmAdressArray.insert(1, {.Name = "All", .Adresse = "0000", .KomWeg = 3, .KomArt = 0});
    w->CollectVirtualSensorsAndActionChannelsForJx3XML();
    EXPECT_EQ(Jx3XMLActionChannelList.Text(), "0000\r\n");
}

TEST_F(ChannelListTest, UsageListNamesWritersAndReaders)
{
    KorvoFixture();
    TAnsiStringList usage;
    BuildVirtualTerminalUsage(w->FuncTreeNodes, usage);
    // The usage list for the Korvo tree has 510 entries. The checked entries show empty text at
    // index 0 and "NNNN / " text at indices 8 and 9.
    ASSERT_EQ(usage.Count(), 510);
    EXPECT_EQ(usage[8], "0003 / ");
    EXPECT_EQ(usage[9], "0004 / ");
    EXPECT_EQ(usage[0], "");
}

} // namespace
