// The PLC transmission block: a new block, parameters 2..35 written and read
// back, the page offscreen (connection, identifications, cycle, channel list,
// terminal rows), the caption and printout, and a round trip through a file.
#include "StationTestCreators.h"
#include "blocks/station/ports/FrameSysNIPSpsTrans.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/ConfigFileTestState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

using P = TCapturedParam;

// Builds a full terminal list of SpsTerminalRows entries, padding with zeros after the given
// items, so terminals({3, 7}) gives 3, 7, 0, 0, …; terminals({}) is the all-unused list a new
// block holds.
QVector<int32_t> terminals(std::initializer_list<int32_t> items)
{
    QVector<int32_t> v(SpsTerminalRows, 0);
    int i = 0;
    for (int32_t n : items)
        v[i++] = n;
    return v;
}

// Feeds one parameter to the block through ReadParamOf, one number at a time as a loaded file
// would.
void read(TFuncObj& block, uint16_t nr, const ParamVariant& value)
{
    block.ReadParams(ReadParamOf(nr, value));
}

// A Korvo tree with channels (those marked with a storing block below
// them) and the PLC block at the end; the page is shown as the main window
// shows it.
class SpsPage : public ::testing::Test
{
protected:
    // Every test starts from reset configuration state with device family "02801", three channels
    // and the PLC block as the last top-level node; FuncTreeItems points at this tree so the page
    // can find the channels.
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02801");
        RegisterStationTestCreators();
        // The page lists LAN at index 0 and GSM at index 1; the tests below expect connection
        // instance 1 to mean LAN and instance 2 to mean GSM.
        IPConnectionNames = "LAN\r\nGSM\r\n";
        channel("0001", "Rain", true);
        channel("0002", "Wind", false);
        channel("0003", "Stage", true);
        auto b = std::make_unique<TSysNIPSpsTransFunc>();
        block = b.get();
        node = tree.AddObject(nullptr, block->TypText, std::move(b));
        FuncTreeItems = &tree;
    }
    // Undoes SetUp so the globals and the tree don't leak into the next test.
    void TearDown() override
    {
        // The block's Frame pointer is cleared before the page is destroyed, so the block never
        // points at a deleted page.
        block->Frame = nullptr;
        page.reset();
        CurrentFuncNode = nullptr;
        FuncTreeItems = nullptr;
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }
    void channel(const QByteArray& nr, const QByteArray& name, bool stores)
    {
        // The ASSERT_NE below returns only from this helper, not from SetUp.
        auto k = CreateFuncObj(TypChannel, false, 1);
        auto* kanal = dynamic_cast<TKanalFunc*>(k.get());
        ASSERT_NE(kanal, nullptr);
        kanal->Nr = nr;
        // The trailing spaces are kept in the name; the channel list still shows "0003 / Stage",
        // so the page trims them.
        kanal->Name = name + "  ";
        TTreeNode* n = tree.AddObject(nullptr, nr, std::move(k));
        // Every channel gets a child block, but only channels with stores set get the TypStore
        // child, and only those appear in the page's channel list.
        tree.AddChildObject(n, "Cycle", CreateFuncObj(32, false, 1));
        if (stores)
            tree.AddChildObject(n, "Store", CreateFuncObj(TypStore, false, 1));
    }
    // A fresh page for the block, filled by DispParams.
    void show()
    {
        // Frame is cleared before make_unique replaces the page, because the assignment destroys
        // the old page while the block could still point at it.
        block->Frame = nullptr;
        page = std::make_unique<TFrameSysNIPSpsTrans>();
        // CurrentFuncNode is set before DispParams so the page works on this block's node.
        CurrentFuncNode = node;
        block->Frame = page.get();
        block->DispParams();
    }
    // ReDispParams copies the page's values back into the block; the tests below show it also
    // rewrites the node's caption and normalises edited texts.
    void leave() { block->ReDispParams(); }
    // setCurrentIndex alone does not run the row logic, so the change handler is called by hand.
    // Only then are used terminals moved and empty rows removed; tests that set an index directly
    // skip that logic on purpose.
    void choose(int row, int terminal)
    {
        page->VKlNoRows[row]->setCurrentIndex(terminal);
        page->CmbBoxVKlNoXChange(page->VKlNoRows[row]);
    }
    // A row's combo index is its terminal number: index 0 is "---" (no terminal) and index 7 is
    // terminal 7.
    QVector<int> rowTerminals() const
    {
        QVector<int> r;
        for (QComboBox* c : page->VKlNoRows)
            r.append(c->currentIndex());
        return r;
    }
    QStringList channelTexts() const
    {
        QStringList r;
        for (int i = 0; i < page->ChkLstBoxDataChanToSend->count(); ++i)
            r.append(page->ChkLstBoxDataChanToSend->item(i)->text());
        return r;
    }

    // The tree owns every block; block and node are views into it, while page is owned here and
    // torn down in TearDown.
    TTreeNodes tree;
    TTreeNode* node = nullptr;
    TSysNIPSpsTransFunc* block = nullptr;
    std::unique_ptr<TFrameSysNIPSpsTrans> page;
};

} // namespace

TEST(SysNIPSpsTrans, NewBlockInEnglish)
{
    // LanguageOffset 10000 selects the English texts; with 0 the type text reads "SPS" instead of
    // "PLC". The offset is set back to 10000 at the end.
    LanguageOffset = 10000;
    TSysNIPSpsTransFunc b;
    EXPECT_EQ(b.TypNr, TypPLCTransmission);
    EXPECT_EQ(b.TypText, "PLC  (S7)");
    EXPECT_EQ(b.TaskID, 9);
    EXPECT_EQ(b.HelpCtx, 254);
    EXPECT_EQ(b.IPConnectionInstanz, 1);
    EXPECT_EQ(b.IPAdr, "1.0.0.0");
    EXPECT_EQ(b.IPTimeout, 5000);
    EXPECT_EQ(b.DataCycle, 60);
    EXPECT_EQ(b.SPSSlotNr, 1);
    EXPECT_EQ(b.SPSTimeSync, 1);
    EXPECT_EQ(b.VKlemmeNrX, terminals({}));
    LanguageOffset = 0;
    EXPECT_EQ(TSysNIPSpsTransFunc().TypText, "SPS  (S7)");
    LanguageOffset = 10000;
}

TEST(SysNIPSpsTrans, ParametersAreWrittenAndReadBack)
{
    // Values are picked near the edges: SPSID above the signed 32-bit range, 65534 as an address,
    // and a zero time-sync flag.
    TSysNIPSpsTransFunc b;
    b.IPConnectionInstanz = 2;
    b.SPSID = 4000000000u;
    b.SPSIDAdr = 12;
    b.IPAdr = "10.1.2.3";
    b.IPTimeout = 7000;
    b.DataCycle = 600;
    b.DataCycleOffset = 3725;
    b.DataChanToSend = "00030001";
    b.LoggerID = 77;
    b.SPSTimeSync = 0;
    b.SPSWaitTimeFlagBit = 7;
    b.VKlemmeNrX = terminals({3, 7});
    // The address list is written only as far as the terminal list goes: with terminals 3 and 7,
    // parameter 33 is "100\r65534\r" and the 99 is dropped, so the read-back block holds only two
    // addresses.
    b.SpsAdrX = terminals({100, 65534, 99}); // the third has no terminal
    const std::vector<P> ps = CaptureWriteParams(b);

    std::vector<uint16_t> numbers;
    for (uint16_t n = 2; n <= 35; ++n)
        numbers.push_back(n);
    // Every number from 2 to 35 is written, including those whose fields were left at their
    // defaults.
    EXPECT_EQ(CapturedParamNumbers(ps), numbers);
    // The table pins the type code and value each checked number is written with; lists are texts
    // with "\r" after each item.
    const struct
    {
        uint16_t nr, type;
        ParamVariant value;
    } expected[] = {
        {2, 3, ParamVariant::fromInt32(2)},
        {3, 5, ParamVariant::fromUInt32(4000000000u)},
        {5, 20, ParamVariant::fromString("10.1.2.3")},
        {9, 3, ParamVariant::fromInt32(7000)},
        {11, 5, ParamVariant::fromUInt32(77)},
        {15, 20, ParamVariant::fromString("00030001")},
        {23, 5, ParamVariant::fromInt32(600)},
        {24, 5, ParamVariant::fromInt32(3725)},
        {30, 3, ParamVariant::fromInt32(7)},
        {32, 20, ParamVariant::fromString("3\r7\r")},
        {33, 20, ParamVariant::fromString("100\r65534\r")},
        {35, 3, ParamVariant::fromInt32(0)},
    };
    for (const auto& e : expected) {
        const P* p = FindCapturedParam(ps, e.nr);
        ASSERT_NE(p, nullptr) << e.nr;
        EXPECT_EQ(p->Datentyp, e.type) << e.nr;
        EXPECT_EQ(ParamValueText(p->Value, true), ParamValueText(e.value, true)) << e.nr;
    }

    TSysNIPSpsTransFunc back;
    for (const P& p : ps)
        read(back, p.ParamNr, p.Value);
    // Reading all captured parameters into a fresh block and writing again must reproduce the same
    // list exactly.
    EXPECT_EQ(CaptureWriteParams(back), ps);
    EXPECT_EQ(back.SPSID, 4000000000u);
    EXPECT_EQ(back.VKlemmeNrX, terminals({3, 7}));
    EXPECT_EQ(back.SpsAdrX, terminals({100, 65534}));
}

// Reading a list replaces the old content: the block starts as 1, 2, 3, 4 each time.
TEST(SysNIPSpsTrans, ReadingTakesTerminalListsAndIdentificationsAsTheyCome)
{
    const struct
    {
        const char* text;
        QVector<int32_t> items;
    } lists[] = {
        {" 3\r 7 \r", terminals({3, 7})},
        {"3\rx\r9", terminals({3, 0, 9})},
        {"3\r\r9\r", terminals({3})},
        {"", terminals({})},
    };
    for (const auto& l : lists) {
        TSysNIPSpsTransFunc b;
        b.VKlemmeNrX = terminals({1, 2, 3, 4});
        read(b, 32, ParamVariant::fromString(l.text));
        EXPECT_EQ(b.VKlemmeNrX, l.items) << l.text;
    }
    // 35 items are offered but the list holds SpsTerminalRows entries; the test expects the 30th
    // item as the last one kept.
    QByteArray many;
    for (int i = 1; i <= 35; ++i)
        many += QByteArray::number(i) + '\r';
    TSysNIPSpsTransFunc b;
    read(b, 33, ParamVariant::fromString(many));
    EXPECT_EQ(b.SpsAdrX.size(), SpsTerminalRows);
    EXPECT_EQ(b.SpsAdrX.last(), 30);

    // Numbers outside 32 bits are held at the nearer end, never wrapped.
    read(b, 3, ParamVariant::fromInt32(-1));
    EXPECT_EQ(b.SPSID, 0u);
    read(b, 11, ParamVariant::fromDouble(5e9));
    EXPECT_EQ(b.LoggerID, 4294967295u);
    // Unknown number 99 must be ignored by ReadParams.
    read(b, 99, ParamVariant::fromInt32(5)); // unknown: ignored
    // The IP address is trimmed of surrounding spaces.
    read(b, 5, ParamVariant::fromString(" 10.0.0.9  "));
    EXPECT_EQ(b.IPAdr, "10.0.0.9");
}

TEST(SysNIPSpsTrans, IdentificationTextsAndCycles)
{
    const struct
    {
        const char* text;
        uint32_t id;
    } ids[] = {{"42", 42},  {" 42 ", 42}, {"9999999999", 4294967295u}, {"4294967296", 4294967295u}, {"-5", 0},
               {"12ab", 0}, {"", 0},      {"4294967295", 4294967295u}};
    for (const auto& i : ids)
        EXPECT_EQ(SpsIdOfText(i.text), i.id) << i.text;

    // SpsCycleIndex maps seconds to a row of SpsCycleTable: 0 is row 0, 86400 the last row 19, and
    // 61 lands on the same row as 60.
    EXPECT_EQ(SpsCycleIndex(0), 0);
    EXPECT_EQ(SpsCycleIndex(86400), 19);
    EXPECT_EQ(SpsCycleIndex(61), SpsCycleIndex(60));
    EXPECT_EQ(SpsCycleTable[size_t(SpsCycleIndex(60))].Value, 60);
    // The PLC transmission's cycles, as its list shows them.
    const int32_t values[] = {0,    60,   120,  180,  240,   300,   360,   600,   720,   900,
                              1200, 1800, 3600, 7200, 10800, 14400, 21600, 28800, 43200, 86400};
    const char* captions[] = {"  ---", " 1min", " 2min", " 3min", " 4min", " 5min", " 6min",
                              "10min", "12min", "15min", "20min", "30min", " 1h  ", " 2h  ",
                              " 3h  ", " 4h  ", " 6h  ", " 8h  ", "12h  ", "24h  "};
    for (size_t i = 0; i < SpsCycleTable.size(); ++i) {
        EXPECT_EQ(SpsCycleTable[i].Value, values[i]) << i;
        EXPECT_STREQ(SpsCycleTable[i].Caption, captions[i]) << i;
    }
}

TEST(SysNIPSpsTrans, CaptionAndPrintout)
{
    LanguageOffset = 10000;
    TSysNIPSpsTransFunc b;
    b.IndexNr = 1;
    // The caption is "[IndexNr]" followed by two spaces and the type text; with no connection name
    // it shows neither bracket here.
    EXPECT_EQ(b.Caption(), "[1]  PLC  (S7)");
    b.IPConnectionName = "LAN";
    b.DataCycle = 7200;
    // With a connection name the caption adds "[name]" and the trimmed cycle caption: 7200 s is "
    // 2h  ", shown as "[2h]".
    EXPECT_EQ(b.Caption(), "[1]  PLC  (S7)  [LAN] [2h]");
    b.DataCycle = 61;
    // A cycle of 61 s is shown through the table row of 60 s, as SpsCycleIndex chose above.
    EXPECT_EQ(b.Caption(), "[1]  PLC  (S7)  [LAN] [1min]");

    // The plain printout is one line starting with the type text; in XML mode this block prints
    // nothing.
    XMLPrintMode = false;
    const QByteArray printed = b.XMLPrintParams({});
    EXPECT_TRUE(printed.startsWith("PLC  (S7)")) << printed.data();
    EXPECT_EQ(printed.count('\n'), 1);
    XMLPrintMode = true;
    EXPECT_EQ(b.XMLPrintParams({}), "");
    XMLPrintMode = false;
}

TEST_F(SpsPage, ShowsTheFieldsAndTakesThemBack)
{
    block->IPConnectionInstanz = 2;
    block->IPAdr = "10.0.0.1";
    block->DataCycle = 900;
    block->DataCycleOffset = 3725;
    block->LoggerID = 4294967295u;
    block->SPSTimeSync = 0;
    block->SPSRackNr = 5;
    show();
    // Instance 2 selects GSM, the second listed connection.
    EXPECT_EQ(page->CmbBoxIPConnection->currentText(), "GSM");
    EXPECT_EQ(page->EditIPAdr->text(), "10.0.0.1");
    EXPECT_EQ(page->CmbBoxDataCycle->currentText(), "15min");
    // The offset is seconds since midnight: 3725 = 1 h + 2 min + 5 s, so the picker shows
    // 01:02:05.
    EXPECT_EQ(page->DTPickerDataCycleOffset->time(), QTime(1, 2, 5));
    EXPECT_EQ(page->EditLoggerID->text(), "4294967295");
    EXPECT_EQ(FindControl<QSpinBox>(page.get(), "SpinEditSPSRackNr")->value(), 5);
    EXPECT_FALSE(page->ChkBoxSPSTimeSync->isChecked());
    // The time-sync address spin box is enabled only while the sync check box is checked, and it
    // follows the box at once, without leave().
    EXPECT_FALSE(page->SpinEditSPSTimeSyncAdr->isEnabled());
    page->ChkBoxSPSTimeSync->setChecked(true);
    EXPECT_TRUE(page->SpinEditSPSTimeSyncAdr->isEnabled());

    page->CmbBoxIPConnection->setCurrentIndex(0);
    page->CmbBoxDataCycle->setCurrentIndex(SpsCycleIndex(3600));
    page->DTPickerDataCycleOffset->setTime(QTime(0, 0, 30));
    FindControl<QSpinBox>(page.get(), "SpinEditSPSSlotNr")->setValue(4);
    FindControl<QSpinBox>(page.get(), "SpinEditSPSWaitTimeFlagBit")->setValue(6);
    leave();
    // Index 0 gives instance 1 and stores the listed name "LAN"; the 30 s picker time becomes
    // offset 30.
    EXPECT_EQ(block->IPConnectionInstanz, 1);
    EXPECT_EQ(block->IPConnectionName, "LAN");
    EXPECT_EQ(block->DataCycle, 3600);
    EXPECT_EQ(block->DataCycleOffset, 30);
    EXPECT_EQ(block->SPSSlotNr, 4);
    EXPECT_EQ(block->SPSWaitTimeFlagBit, 6);
    EXPECT_EQ(block->SPSTimeSync, 1);
    // leave() also refreshes the node text, with IndexNr 0 and the one-hour cycle.
    EXPECT_EQ(node->Text(), "[0]  PLC  (S7)  [LAN] [1h]");
}

TEST_F(SpsPage, IdentificationsAreHeldInRangeAndWrittenBack)
{
    show();
    // Texts outside the unsigned 32-bit range are clamped as SpsIdOfText does, and leave() writes
    // the clamped value back into the edit.
    page->EditLoggerID->setText("9999999999");
    page->EditSPSID->setText("-12");
    leave();
    EXPECT_EQ(block->LoggerID, 4294967295u);
    EXPECT_EQ(page->EditLoggerID->text(), "4294967295");
    EXPECT_EQ(block->SPSID, 0u);
    EXPECT_EQ(page->EditSPSID->text(), "0");
    // A non-numeric text becomes 0 and is shown as "0".
    page->EditSPSID->setText("abc");
    leave();
    EXPECT_EQ(page->EditSPSID->text(), "0");
}

TEST_F(SpsPage, StoredConnectionNameDecidesTheSelection)
{
    // A stored name, when present, picks the entry even against the stored instance, matched
    // without regard to case: "lan" shows LAN and rewrites instance 2 to 1 and the name to "LAN".
    // An empty name falls back to the instance, and the listed name is filled in.
    const struct
    {
        const char* stored;
        int instance;
        int shown;
        int instanceAfter;
        const char* nameAfter;
    } cases[] = {
        {"", 2, 1, 2, "GSM"},
        {"lan", 2, 0, 1, "LAN"},
        {"Radio", 1, -1, 1, "Radio"}, // no longer listed: nothing selected, the check reports it
    };
    // A reference the list shows no entry for stays until another is chosen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        block->IPConnectionName = c.stored;
        block->IPConnectionInstanz = c.instance;
        show();
        EXPECT_EQ(page->CmbBoxIPConnection->currentIndex(), c.shown);
        leave();
        EXPECT_EQ(block->IPConnectionInstanz, c.instanceAfter);
        EXPECT_EQ(block->IPConnectionName, c.nameAfter);
        // Choosing a different entry then always replaces instance and name, including the
        // unlisted "Radio".
        page->CmbBoxIPConnection->setCurrentIndex(c.shown == 0 ? 1 : 0);
        leave();
        EXPECT_EQ(block->IPConnectionInstanz, c.shown == 0 ? 2 : 1);
        EXPECT_EQ(block->IPConnectionName, c.shown == 0 ? "GSM" : "LAN");
    }
}

TEST_F(SpsPage, ChannelsWithoutAStoringBlockAreNeverListed)
{
    // DataChanToSend joins four-character channel numbers, here 0002, 0003 and 0009.
    block->DataChanToSend = "000200030009";
    show();
    // Only the storing channels 0003 and 0001 are listed: stored ones first in stored order and
    // checked, then the rest unchecked.
    EXPECT_EQ(channelTexts(), (QStringList{"0003 / Stage", "0001 / Rain"}));
    EXPECT_EQ(page->ChkLstBoxDataChanToSend->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(page->ChkLstBoxDataChanToSend->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(page->ChkLstBoxDataChanToSend->currentRow(), 0);
    // Unlisted channels stay stored until the list is changed.
    leave();
    // Without changes leave() keeps the stored text, including 0002 and 0009, which the list
    // doesn't show.
    EXPECT_EQ(block->DataChanToSend, "000200030009");

    // Moved up, checked: the order of the list is the order stored.
    page->ChkLstBoxDataChanToSend->setCurrentRow(1);
    page->MoveSelectedChannel(1); // already last
    page->MoveSelectedChannel(-1);
    page->MoveSelectedChannel(-1); // already first
    page->ButDataChanToSendAllClick();
    leave();
    // Once the list is changed, the stored text is rebuilt from the checked rows in list order,
    // and the unlisted channels drop out.
    EXPECT_EQ(block->DataChanToSend, "00010003");
    EXPECT_EQ(channelTexts(), (QStringList{"0001 / Rain", "0003 / Stage"}));
}

TEST_F(SpsPage, TerminalRowsStoreTheirTerminalsInRowOrder)
{
    block->VKlemmeNrX = terminals({3, 9});
    block->SpsAdrX = terminals({10, 20});
    show();
    EXPECT_EQ(rowTerminals(), (QVector<int>{3, 9}));
    EXPECT_EQ(page->SpsAdrRows[1]->value(), 20);

    // Rows V03, "---", V07.
    page->VKlNoRows[1]->setCurrentIndex(0);
    page->AddVKlemmeRow();
    page->VKlNoRows[2]->setCurrentIndex(7);
    page->SpsAdrRows[2]->setValue(30);
    leave();
    // Only rows with a terminal are stored, packed to the front; the emptied row's address 20 goes
    // with it.
    EXPECT_EQ(block->VKlemmeNrX, terminals({3, 7}));
    EXPECT_EQ(block->SpsAdrX, terminals({10, 30}));
    EXPECT_EQ(FindCapturedParam(CaptureWriteParams(*block), 32)->Value.toString(), "3\r7\r");
    EXPECT_EQ(FindCapturedParam(CaptureWriteParams(*block), 33)->Value.toString(), "10\r30\r");

    // "---" chosen removes every empty row; the later rows move up.
    choose(1, 0);
    EXPECT_EQ(rowTerminals(), (QVector<int>{3, 7}));
    EXPECT_EQ(page->SpsAdrRows[1]->value(), 30);
    choose(0, 0);
    EXPECT_EQ(rowTerminals(), (QVector<int>{7}));
    choose(0, 0);
    EXPECT_EQ(rowTerminals(), (QVector<int>{0})) << "one row always stays";
    // After the deletions CmbBoxVKlNoX() returns the one remaining row's combo.
    EXPECT_EQ(page->CmbBoxVKlNoX(), page->VKlNoRows[0]);
}

TEST_F(SpsPage, ATerminalUsedByAnotherRowMovesToAFreeOne)
{
    const struct
    {
        QVector<int> others;
        int chosen, shown;
    } cases[] = {
        {{5}, 5, 6}, {{5, 6}, 5, 7}, {{5}, 7, 7}, {{255}, 255, 254}, {{254, 255}, 255, 253},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        block->VKlemmeNrX = terminals({});
        show();
        // The page opens with one row, so rows are added only after the first of the others.
        for (int i = 0; i < c.others.size(); ++i) {
            if (i > 0)
                page->AddVKlemmeRow();
            page->VKlNoRows[i]->setCurrentIndex(c.others[i]);
        }
        page->AddVKlemmeRow();
        choose(int(c.others.size()), c.chosen);
        EXPECT_EQ(page->VKlNoRows.last()->currentIndex(), c.shown);
    }
}

TEST_F(SpsPage, PlusAddsTheNextTerminalAndAddress)
{
    block->VKlemmeNrX = terminals({3});
    block->SpsAdrX = terminals({10});
    show();
    // Plus adds the next terminal and the address plus 4: terminal 3 with address 10 gives
    // terminal 4 with address 14.
    page->ButPlusClick();
    EXPECT_EQ(rowTerminals(), (QVector<int>{3, 4}));
    EXPECT_EQ(page->SpsAdrRows[1]->value(), 14);

    block->VKlemmeNrX = terminals({255});
    block->SpsAdrX = terminals({65534});
    show();
    page->ButPlusClick();
    // After terminal 255 Plus counts down to 254, and the address stays at 65534 instead of going
    // past it.
    EXPECT_EQ(rowTerminals(), (QVector<int>{255, 254}));
    EXPECT_EQ(page->SpsAdrRows[1]->value(), 65534);

    while (page->VKlNoRows.size() < SpsTerminalRows)
        page->ButPlusClick();
    // At SpsTerminalRows rows the button is disabled and a further click adds no row; every added
    // row still got a terminal.
    EXPECT_FALSE(page->ButPlus->isEnabled());
    page->ButPlusClick();
    EXPECT_EQ(page->VKlNoRows.size(), SpsTerminalRows);
    leave();
    EXPECT_EQ(block->VKlemmeNrX.count(0), 0);
    EXPECT_EQ(block->VKlemmeNrX.size(), SpsTerminalRows);
    // Removing the last row frees a place and enables Plus again.
    choose(SpsTerminalRows - 1, 0);
    EXPECT_TRUE(page->ButPlus->isEnabled());
}

TEST_F(SpsPage, TabsSetTheirHelpContexts)
{
    show();
    const struct
    {
        // A pointer to a member lets one table select each tab widget of the page.
        QWidget* TFrameSysNIPSpsTrans::*tab;
        int ctx;
    } tabs[] = {{&TFrameSysNIPSpsTrans::TabSheetNIPSpsAdvanced, 255},
                {&TFrameSysNIPSpsTrans::TabSheetNIPSpsAdr, 256},
                {&TFrameSysNIPSpsTrans::TabSheetNIPSpsAdr2, 256},
                {&TFrameSysNIPSpsTrans::TabSheetNIPSpsGeneral, 254}};
    for (const auto& t : tabs) {
        page->PageControlSysSpsTrans->setCurrentWidget(page.get()->*t.tab);
        EXPECT_EQ(page->TabHelpCtx(), t.ctx);
    }
    EXPECT_EQ(page->PageControlSysSpsTrans->tabText(3), "Addresses 2");
}

TEST(SysNIPSpsTransRoundTrip, PageThroughAConfigurationFile)
{
    LanguageOffset = 10000;
    // BlockTree builds a tree for family "02801"; addNew adds the block and select shows its page,
    // whose controls ctl finds by object name.
    blocktest::BlockTree t("02801", RegisterStationTestCreators);
    IPConnectionNames = "LAN\r\nGSM\r\n";
    TTreeNode* n = t.addNew(TypPLCTransmission);
    t.select(n);
    t.ctl<QComboBox>("CmbBoxIPConnection")->setCurrentIndex(1);
    t.ctl<QLineEdit>("EditIPAdr")->setText("192.168.1.20");
    t.ctl<QLineEdit>("EditSPSID")->setText("123456");
    // CmbBoxVKlNoX and SpinEditSpsAdrX are the first terminal row's controls.
    t.ctl<QComboBox>("CmbBoxVKlNoX")->setCurrentIndex(12);
    t.ctl<QSpinBox>("SpinEditSpsAdrX")->setValue(400);
    ASSERT_TRUE(t.writeAndReadBack());

    TSysNIPSpsTransFunc* back = nullptr;
    // The reloaded tree holds new objects, so the block is searched for again; the last match
    // found is kept.
    for (TTreeNode* m = t.tree.GetFirstNode(); m; m = m->GetNext())
        if (auto* b = dynamic_cast<TSysNIPSpsTransFunc*>(m->Data()))
            back = b;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->IPConnectionInstanz, 2);
    EXPECT_EQ(back->IPAdr, "192.168.1.20");
    EXPECT_EQ(back->SPSID, 123456u);
    EXPECT_EQ(back->VKlemmeNrX, terminals({12}));
    EXPECT_EQ(back->SpsAdrX, terminals({400}));
    // The time-sync default of 1, never touched on the page, must survive the file.
    EXPECT_EQ(back->SPSTimeSync, 1);
}

const golden::Claim SysNIPSpsTransRoundTripGoldenGroups{"plc"};

TEST(SysNIPSpsTransRoundTrip, EveryFamilyEncodesItsGoldenBytes)
{
    // Runs CheckGoldenFiles for the group "plc" named by the Claim above, with the same creator
    // registration used by the other tests.
    golden::CheckGoldenFiles(SysNIPSpsTransRoundTripGoldenGroups, RegisterStationTestCreators);
}
