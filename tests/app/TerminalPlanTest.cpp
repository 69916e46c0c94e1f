// The rows of the printed terminal plan and the card slot survey.
#include "DocumentTestTree.h"
#include "app/DataServices.h"
#include "common/ProgramState.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

class TerminalPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        LanguageOffset = 10000;
    }
    void TearDown() override { w.reset(); }

    // The label and image are preset to "?" and -99 so a test can tell which fields
    // GetPrintTreeData wrote; a row with nothing on it leaves them as they are.
    TPrintTreeDataRec Row(int row)
    {
        TPrintTreeDataRec rec;
        rec.KlemmenChar = "?";
        rec.ImageNr = -99;
        w->GetPrintTreeData(row, rec, slotInfo);
        return rec;
    }

    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    // The slot array starts zeroed; asking for the header row fills it.
    TSlotInfoArray slotInfo{};
};

TEST_F(TerminalPlanTest, BrixomatChannelsOnOneTerminalShareTheRow)
{
    w->MnuBrixomat1Click();
    TDocTree t(*w);
    const char* names[5] = {"Rain", "Snow", "Hail", "Wind", "Sun"};
    for (int i = 0; i < 5; ++i) {
        t.Channel("000" + QByteArray::number(i + 1), names[i]);
        // All five sensors sit on terminal 2 with images 10 to 14. Row 3 lists the first three
        // channels together, and takes its type, label "C" and image 10 from the first sensor.
        t.Block(std::make_unique<TDocTestSensor>(48, i == 0 ? "U 0-10V" : "Other", 2, 10 + i));
    }
    const TPrintTreeDataRec rec = Row(3);
    EXPECT_EQ(rec.NrName, "0001  /  Rain\r\n0002  /  Snow\r\n0003  /  Hail   . /.");
    EXPECT_EQ(rec.Typ, "U 0-10V");
    EXPECT_EQ(rec.KlemmenChar, "C");
    EXPECT_EQ(rec.ImageNr, 10);
    // Nothing on the next terminal: the caller's label and picture stay.
    const TPrintTreeDataRec empty = Row(4);
    EXPECT_EQ(empty.NrName, "");
    EXPECT_EQ(empty.KlemmenChar, "?");
    EXPECT_EQ(empty.ImageNr, -99);
}

TEST_F(TerminalPlanTest, BrixomatStatusInputShowsItsTerminalRange)
{
    w->MnuBrixomat1Click();
    TDocTree t(*w);
    t.Channel("0001", "");
    t.Block(
        KeptBlock(83, "Status",
                  {{2, ConfigBin::TagUInt16, ParamVariant(0)}, {3, ConfigBin::TagUInt16, ParamVariant(5)}}));
    // The status block's two parameters, 0 and 5, show up on row 1 as the range "A-C".
    const TPrintTreeDataRec rec = Row(1);
    EXPECT_EQ(rec.NrName, "0001  /  ");
    EXPECT_EQ(rec.KlemmenChar, "A-C");
    EXPECT_EQ(rec.Typ, "Status");
}

// One block in one channel: the row it lands on and what the row shows.
struct SingleBlockCase
{
    const char* Family;
    std::function<std::unique_ptr<TFuncObj>()> Block;
    int Row;
    QByteArray Label;
    int Image;
    QByteArray Typ;
};

class TerminalPlanRules : public TerminalPlanTest, public ::testing::WithParamInterface<SingleBlockCase>
{
};

TEST_P(TerminalPlanRules, BlockLandsOnItsRow)
{
    const SingleBlockCase& c = GetParam();
    const QByteArray family = c.Family;
    // Only "Zelvane" selects the Zelvane menu; any other family opens the Korvo 1000 layout.
    if (family == "Zelvane")
        w->MnuZelvaneClick();
    else
        w->MnuKX1000Click();
    TDocTree t(*w);
    t.Channel("0007", "Gauge");
    t.Block(c.Block());
    // Rows 1 to 44 are all checked, so the block must appear on its own row and leave every other
    // row empty.
    for (int row = 1; row < 45; ++row) {
        const TPrintTreeDataRec rec = Row(row);
        if (row != c.Row) {
            EXPECT_EQ(rec.NrName, "") << "row " << row;
            continue;
        }
        EXPECT_EQ(rec.NrName, "0007  /  Gauge");
        EXPECT_EQ(rec.KlemmenChar, c.Label);
        EXPECT_EQ(rec.ImageNr, c.Image);
        EXPECT_EQ(rec.Typ, c.Typ);
    }
}

std::unique_ptr<TFuncObj> Sensor(int typ, int klemme)
{
    return std::make_unique<TDocTestSensor>(typ, "Sensor", klemme, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Families, TerminalPlanRules,
    ::testing::Values(SingleBlockCase{"Zelvane", [] { return Sensor(81, 1); }, 4, "B 3-4", 24, "Sensor"},
                      SingleBlockCase{"Zelvane", [] { return Sensor(97, 0); }, 1, "A 1-2", 5, "Sensor"},
                      SingleBlockCase{"Zelvane", [] { return IOCard(2, 1, 9); }, 7, "E", 22, "Pt100"},
                      SingleBlockCase{"Zelvane", [] { return IOCard(3, 8); }, 11, "E-F", 36, "I/O card"},
                      SingleBlockCase{"Korvo", [] { return Sensor(83, 2); }, 5, "E 1-2", 25, "Sensor"},
                      SingleBlockCase{"Korvo", [] { return Sensor(116, 0); }, 43, "F", 42, "Sensor"},
                      SingleBlockCase{"Korvo", [] { return IOCard(4, 2); }, 24, "L-M", 28, "I/O card"},
                      SingleBlockCase{"Korvo", [] { return IOCard(3, 4, 0, 1); }, 28, "H 3-4", 41,
                                      "I/O card"},
                      SingleBlockCase{"Korvo", [] { return IOCard(2, 4, 0, 0); }, 39, "U", 39, "I/O card"}));

TEST_F(TerminalPlanTest, KorvoAnalogPositionSplitsItsModesOverTwoRows)
{
    w->MnuKX1000Click();
    TDocTree t(*w);
    t.Channel("0001", "Volt");
    t.Block(IOCard(0, 1, 4)); // 0-10 V
    t.Channel("0002", "Amp");
    t.Block(IOCard(0, 1, 6)); // 4-20 mA external
    // Two cards in the same analog position split by mode: 0-10 V goes to row 10 and 4-20 mA
    // external to row 11, and row 12 stays empty.
    const TPrintTreeDataRec first = Row(10);
    EXPECT_EQ(first.NrName, "0001  /  Volt");
    EXPECT_EQ(first.KlemmenChar, "G");
    EXPECT_EQ(first.ImageNr, 33);
    EXPECT_EQ(first.Typ, "U 0-10V");
    const TPrintTreeDataRec second = Row(11);
    EXPECT_EQ(second.NrName, "0002  /  Amp");
    EXPECT_EQ(second.ImageNr, 35);
    EXPECT_EQ(second.Typ, "I  4-20mA ext.");
    EXPECT_EQ(Row(12).NrName, "");
}

TEST_F(TerminalPlanTest, SlotSurveyOfTheHeaderRow)
{
    w->MnuKX1000Click();
    TDocTree t(*w);
    t.station->Nr = "0000000012";
    t.station->Name = "Nord";
    // The global interface list is set before the header row is built, alongside the three cards
    // placed below.
    IPInterfaceNames = "ETH (F)\r\nCOM3 (A-B)\r\n";
    t.Channel("0001", "Out");
    t.Block(IOCard(0, 4, 0, 1));
    t.Channel("0002", "Serial");
    t.Block(IOCard(1, 2));
    t.Channel("0003", "Analog");
    t.Block(IOCard(4, 1, 3));
    // Row 0 gives the station header "number / name" and fills slotInfo as a side effect.
    const TPrintTreeDataRec rec = Row(0);
    EXPECT_EQ(rec.NrName, "0000000012  /  Nord");
    const TSlotInfoArray expected{0, 101, 103, -4, 0, 1};
    EXPECT_EQ(slotInfo, expected);
}

TEST_F(TerminalPlanTest, AlarmOutputsAndFixedRowsOfKorvo)
{
    w->MnuKX1000Click();
    TDocTree t(*w);
    // The first two addresses land on rows 25 and 26, as "G 1-2" and "G 3-4". The third gives no
    // row 27.
    AlarmAdressArray = {{.Name = "Pump", .Adresse = "", .KomWeg = 0, .KomArt = 2},
                        {.Name = "Siren", .Adresse = "", .KomWeg = 0, .KomArt = 3},
                        {.Name = "Mail", .Adresse = "0001", .KomWeg = 3, .KomArt = 0}};
    const TPrintTreeDataRec pump = Row(25);
    EXPECT_EQ(pump.NrName, "Pump");
    EXPECT_EQ(pump.Typ, "Alarm");
    EXPECT_EQ(pump.KlemmenChar, "G 1-2");
    EXPECT_EQ(pump.ImageNr, 40);
    EXPECT_EQ(Row(26).KlemmenChar, "G 3-4");
    EXPECT_EQ(Row(27).NrName, "");

    // Row 46 is a fixed row of the Korvo layout whose text names the device and output, with no
    // type.
    const TPrintTreeDataRec fixed = Row(46);
    EXPECT_EQ(fixed.NrName, "Korvo 1000  /  Switching output N 1-2 & N 3-4");
    EXPECT_EQ(fixed.Typ, "");
    EXPECT_EQ(fixed.KlemmenChar, "N");
    EXPECT_EQ(fixed.ImageNr, 43);
}

// The print item hands the rows to the print window.
class TRecordingPrintConfig : public TFrmPrintConfig
{
public:
    // Keeps a reference to the test's vector, which therefore has to outlive this window.
    TRecordingPrintConfig(QWidget* owner, QVector<TPrintTreeDataRec>& out) : TFrmPrintConfig(owner), out_(out)
    {
    }
    void PrintKlemmenplan() override
    {
        // The base call fills Rows first; only then are they copied out to the test.
        TFrmPrintConfig::PrintKlemmenplan();
        out_ = Rows;
    }

private:
    QVector<TPrintTreeDataRec>& out_;
};

TEST_F(TerminalPlanTest, PrintItemHandsEveryRowToThePrintWindow)
{
    w->MnuBrixomat1Click();
    TDocTree t(*w);
    t.Channel("0001", "Rain");
    t.Block(std::make_unique<TDocTestSensor>(82, "Frequency", 0, 3));
    QVector<TPrintTreeDataRec> rows;
    // The factory hook is replaced so the print item builds the recorder instead of the plain
    // print window.
    CreateFrmPrintConfig = [&rows](QWidget* owner) { return new TRecordingPrintConfig(owner, rows); };
    w->MnuPrintKlemmenplanClick(w->Ctl<QAction>("MnuPrintKlemmenplan"));
    // Fifty rows are handed over: the header at index 0, the Rain channel at 1, and a fixed RS 485
    // row at 49.
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows[1].NrName, "0001  /  Rain");
    EXPECT_EQ(rows[1].KlemmenChar, "A");
    EXPECT_EQ(rows[49].NrName, "Brixomat  /  RS 485");
}

} // namespace
