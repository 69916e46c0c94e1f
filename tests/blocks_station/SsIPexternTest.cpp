// The external IP input of a channel: its three value strings (read only in
// complete pieces), the template with its table, and its page with the
// value rows built after the page opened.
#include "StationTemplateRoundTrip.h"
#include "StationTestCreators.h"
#include "blocks/station/devices/FrameSsIPextern.h"
#include "blocks/station/devices/SsIPexternFunc.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/PageChangeFlags.h"
#include "support/ParamCapture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

// Entries i = 0, 1, ...: station 00000123<i>, channel 000<i>, terminal t, validity 60 * (i + 1).
void fillEntries(TSsIPexternFunc& f, std::initializer_list<int> terminals)
{
    // Each entry i gets a 14-character ID: ten characters "000001234" plus i, then four characters
    // "000" plus i. For example, i = 2 gives "00000123420002".
    int i = 0;
    for (int t : terminals) {
        const auto k = size_t(i);
        f.ExtMsSsNrX[k] = "000001234" + QByteArray::number(i) + "000" + QByteArray::number(i);
        // A terminal of 0 leaves the entry unused, so the write and the caption skip it.
        f.VKlemmeNrX[k] = t;
        f.ValidityX[k] = 60 * (i + 1);
        ++i;
    }
}

class IPextern : public ::testing::Test
{
protected:
    // The page's device combo offers these names, and an input's DeviceInstanzNr picks one by
    // position: 2 shows "Neighbour". TearDown empties the lists so the next test starts without
    // them.
    void SetUp() override { IPExternDevNames = "Cam\r\nNeighbour\r\n"; }
    void TearDown() override { ClearIPNameLists(); }
    // Each test gets its own tree for device number "02800", with the station creators registered.
    blocktest::BlockTree t{"02800", RegisterStationTestCreators};
};

TEST_F(IPextern, TheValueStringsHoldTheUsedEntries)
{
    auto f = std::make_unique<TSsIPexternFunc>();
    // These are the defaults of a new block, before any field is set.
    EXPECT_EQ(f->TaskID, 2);
    EXPECT_EQ(f->ImageNr, -1);
    f->DeviceInstanzNr = 2;
    f->Protocol = 1;
    f->LagTime = 9;
    // The second entry has terminal 0, so only entries 0, 2 and 3 are written.
    fillEntries(*f, {5, 0, 7, 9});
    const std::vector<P> w = CaptureWriteParams(*f);
    // The length is given explicitly because the bytes contain zeros, which would end a plain C
    // string early.
    const QByteArray validities("\x3c\x00\x00\x00\xb4\x00\x00\x00\xf0\x00\x00\x00", 12);
    // The middle number goes with the value kind, 3 for the int32 values and 20 for the strings.
    // The station string joins the three used 14-character IDs (entries 0, 2 and 3), giving 42
    // characters. Each terminal takes 2 bytes and each validity 4 bytes.
    const std::vector<P> expected = {
        {2, 3, ParamVariant::fromInt32(2)},
        {3, 3, ParamVariant::fromInt32(1)},
        {4, 20, ParamVariant::fromString("000001234000000000012342000200000123430003")},
        {5, 20, ParamVariant::fromString(QByteArray("\x05\x00\x07\x00\x09\x00", 6))},
        {6, 20, ParamVariant::fromString(validities)},
        {7, 3, ParamVariant::fromInt32(9)},
    };
    EXPECT_EQ(w, expected);

    // Read back (each string with the file's terminating zero) into a block
    // that held other entries: the three used ones, in order, nothing else.
    TSsIPexternFunc back;
    // The target block starts with six entries, so the test can show that reading drops the old
    // ones rather than merging with them.
    fillEntries(back, {1, 2, 3, 4, 5, 6});
    back.DeviceName = "Old";
    ReadBackParams(w, back);
    // DeviceName is not among the written parameters, so reading leaves it empty.
    EXPECT_TRUE(back.DeviceName.isEmpty());
    // The used entries are packed from index 0. Old entry 2 now sits at index 1, and index 2 holds
    // old entry 3: terminal 9, validity 60 * 4 = 240.
    EXPECT_EQ(back.UsedEntries(), 3);
    EXPECT_EQ(back.VKlemmeNrX[2], 9);
    EXPECT_EQ(back.ValidityX[2], 240);
    EXPECT_EQ(back.ExtMsSsNrX[1], "00000123420002");
    EXPECT_TRUE(back.ExtMsSsNrX[3].isEmpty());
    // Writing the read-back block reproduces the captured parameters exactly.
    EXPECT_EQ(CaptureWriteParams(back), w);

    // Clone builds a copy in CloneObj, and that copy must write the same parameters.
    back.Clone();
    ASSERT_TRUE(back.CloneObj);
    EXPECT_EQ(CaptureWriteParams(*back.CloneObj), w);

    const QByteArray s = back.XMLPrintParams({});
    EXPECT_TRUE(s.startsWith("  IP Sensor external")) << s.constData();
}

TEST_F(IPextern, ShortOrLongStringsAreReadOnlyInCompletePieces)
{
    const struct
    {
        uint16_t nr;
        QByteArray value;
        int entries;
    } rows[] = {
        {5, QByteArray("\x05\x00\x07", 3), 1}, {5, QByteArray(50, '\x02'), 20},
        {6, QByteArray("\x01\x00\x00", 3), 0}, {4, QByteArray(14 * 25 + 3, '1'), 20},
        {4, QByteArray(20, '1'), 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nr);
        TSsIPexternFunc f;
        f.ReadParams(ReadParamOf(uint16_t(r.nr), ParamVariant::fromString(r.value)));
        int n = 0;
        // A read entry counts when it is non-zero or non-empty. The filler bytes 0x02 and '1' are
        // both non-zero, so every piece that was read is counted.
        for (int i = 0; i < IPexternEntries; ++i)
            if (r.nr == 5   ? f.VKlemmeNrX[size_t(i)] != 0
                : r.nr == 6 ? f.ValidityX[size_t(i)] != 0
                            : !f.ExtMsSsNrX[size_t(i)].isEmpty())
                ++n;
        EXPECT_EQ(n, r.entries);
    }
}

TEST_F(IPextern, TheTemplateCarriesTheTableAndReplacesTheList)
{
    TSsIPexternFunc f;
    f.DeviceName = "Neighbour";
    f.Protocol = 1;
    f.LagTime = 12;
    fillEntries(f, {5, 7, 9});
    // The helper writes the block's template, reads it back and returns the block only if exactly
    // one came back.
    std::unique_ptr<TFuncObj> back = StationTemplateRoundTrip(f);
    ASSERT_TRUE(back);
    auto* b = dynamic_cast<TSsIPexternFunc*>(back.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->DeviceName, "Neighbour");
    EXPECT_EQ(b->Protocol, 1);
    EXPECT_EQ(b->LagTime, 12);
    // The entry table must survive the template as well as the plain fields.
    EXPECT_EQ(CaptureWriteParams(*b), CaptureWriteParams(f));

    // The second entry lacks its validity: one entry, the old ones gone.
    TTemplateFunc tf;
    // ReadTemplate takes its text from the global TemplateFuncObj. It is reset at once afterwards
    // because tf is a local that dies with the test.
    TemplateFuncObj = &tf;
    tf.ModuleType = TypIPSensorExternal;
    // The first entry's ID has surrounding spaces and its terminal is not a number. The second
    // entry lacks validityPeriod, and the third is never reached.
    tf.ModuleValue = " <TableEntries>\r\n"
                     "  <TableEntry stationChannelID=\" 00000123450003 \" virtualTerminalValue=\"x\" "
                     "validityPeriod=\"600\" />\r\n"
                     "  <TableEntry stationChannelID=\"00000123450004\" virtualTerminalValue=\"4\" />\r\n"
                     "  <TableEntry stationChannelID=\"00000123450005\" virtualTerminalValue=\"5\" "
                     "validityPeriod=\"600\" />\r\n"
                     " </TableEntries>\r\n";
    TSsIPexternFunc g;
    fillEntries(g, {1, 2, 3, 4});
    // The four entries filled before are replaced, not merged with.
    g.ReadTemplate();
    TemplateFuncObj = nullptr;
    EXPECT_EQ(g.UsedEntries(), 1);
    // The spaces around the ID are trimmed.
    EXPECT_EQ(g.ExtMsSsNrX[0], "00000123450003");
    // A terminal that is not a number is stored as 1.
    EXPECT_EQ(g.VKlemmeNrX[0], 1); // no number
    EXPECT_EQ(g.ValidityX[0], 600);
    EXPECT_TRUE(g.ExtMsSsNrX[1].isEmpty());
}

class IPexternPage : public IPextern
{
protected:
    // The block uses instance 2, so the page shows "Neighbour".
    TTreeNode* addBlock(std::initializer_list<int> terminals)
    {
        auto f = std::make_unique<TSsIPexternFunc>();
        f->DeviceInstanzNr = 2;
        fillEntries(*f, terminals);
        return t.add(std::move(f));
    }
    TSsIPexternFunc& block(TTreeNode* n) { return *dynamic_cast<TSsIPexternFunc*>(n->Data()); }
    TFrameSsIPextern* page() { return dynamic_cast<TFrameSsIPextern*>(t.page()); }
    // Selects the node and fires the one-shot timer, as half a second later.
    TFrameSsIPextern* selectComplete(TTreeNode* n)
    {
        t.select(n);
        page()->TimerShowall->stop();
        page()->TimerShowallTimer();
        return page();
    }
    const TMsSsNrVKlValid& row(int i) { return page()->MsSsNrVKlValidArray[i]; }
};

TEST_F(IPexternPage, LeavingBeforeTheRowsAreBuiltKeepsEveryEntry)
{
    TTreeNode* n = addBlock({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    const std::vector<P> before = CaptureWriteParams(block(n));
    t.select(n);
    // Right after selecting, only the first row exists, and the rest wait for the one-shot timer.
    EXPECT_TRUE(page()->TimerShowall->isActive());
    EXPECT_EQ(page()->MsSsNrVKlValidArray.size(), 1);
    // The first row shows entry 0's station part, the first ten of its 14 characters.
    EXPECT_EQ(page()->EditExtMsNr1->text(), "0000012340");
    EXPECT_EQ(page()->CmbBoxDevice->currentText(), "Neighbour");
    // Leaving before the rows are built must not drop the 19 entries that have no row yet.
    t.leave();
    EXPECT_EQ(CaptureWriteParams(block(n)), before);

    selectComplete(n);
    EXPECT_EQ(page()->MsSsNrVKlValidArray.size(), 20);
    // With 20 rows the plus button is disabled, since no further entry fits.
    EXPECT_FALSE(page()->ButPlus->isEnabled());
    t.leave();
    EXPECT_EQ(CaptureWriteParams(block(n)), before);
    // The caption is the device name, then the type text, then the used terminals as two-digit V
    // numbers.
    EXPECT_EQ(n->Text(),
              "[Neighbour]  IP Sensor external  [V01,V02,V03,V04,V05,V06,V07,V08,V09,V10,V11,V12,V13,"
              "V14,V15,V16,V17,V18,V19,V20]");
}

TEST_F(IPexternPage, EditsNormaliseAndIncompleteRowsAreDropped)
{
    TTreeNode* n = addBlock({5, 7});
    // Rows exist only after selectComplete, so the edits below have controls to work on.
    selectComplete(n);
    ASSERT_EQ(page()->MsSsNrVKlValidArray.size(), 2);
    const struct
    {
        int row;
        bool station;
        const char* typed;
        const char* shown;
    } rows[] = {
        {0, false, "12", "0012"},    {0, true, " ab-c ", "000000AB-C"},
        {0, true, "0000000000", ""}, {0, true, "#", "0000000001"},
        {1, false, "0000", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        QLineEdit* e = r.station ? row(r.row).EditExtMsNr : row(r.row).EditExtSsNr;
        e->setText(r.typed);
        // The exit handler is called directly, as the edit losing focus would call it.
        page()->EditExtMsSsNr1Exit(e);
        EXPECT_EQ(e->text(), r.shown);
    }
    t.leave();
    // Row 2 lost its channel and is dropped.
    EXPECT_EQ(block(n).UsedEntries(), 1);
    // Row 0 joins station "0000000001" and channel "0012". Row 1 lost its channel and is dropped.
    EXPECT_EQ(block(n).ExtMsSsNrX[0], "00000000010012");
    EXPECT_EQ(t.quickCaption(n), "[Neighbour]  IP Sensor external  [V05]");
}

TEST_F(IPexternPage, TerminalsServeOneRowAndPlusCopiesTheNumbers)
{
    TTreeNode* n = addBlock({3, 4});
    // Combo index n shows terminal Vn here, so index 3 is V03 and index 255 is V255.
    selectComplete(n);
    // V03 in row 2 while row 1 holds it: the next free one above.
    row(1).CmbBoxVKlValNr->setCurrentIndex(3);
    page()->CmbBoxVKlValNr1Change(row(1).CmbBoxVKlValNr);
    // V03 is held by row 0. Row 1's own V04 is free to it, so row 1 gets V04.
    EXPECT_EQ(row(1).CmbBoxVKlValNr->currentText(), "V04");
    // Nothing free above: the first free one below.
    row(0).CmbBoxVKlValNr->setCurrentIndex(255);
    page()->CmbBoxVKlValNr1Change(row(0).CmbBoxVKlValNr);
    row(1).CmbBoxVKlValNr->setCurrentIndex(255);
    page()->CmbBoxVKlValNr1Change(row(1).CmbBoxVKlValNr);
    // V255 is held by row 0 and nothing lies above it, so row 1 gets the first free terminal
    // below, V254.
    EXPECT_EQ(row(1).CmbBoxVKlValNr->currentText(), "V254");

    row(1).EditExtMsNr->setText("0000012345");
    row(1).EditExtSsNr->setText("0003");
    row(0).CmbBoxVKlValNr->setCurrentIndex(1);
    // The new row copies the last row's station and channel. V01 (row 0) is taken, so it gets V02.
    page()->ButPlus->click();
    ASSERT_EQ(page()->MsSsNrVKlValidArray.size(), 3);
    EXPECT_EQ(row(2).EditExtMsNr->text(), "0000012345");
    EXPECT_EQ(row(2).EditExtSsNr->text(), "0003");
    EXPECT_EQ(row(2).CmbBoxVKlValNr->currentText(), "V02");
    // The validity spin of a new row steps by 10 up to 172800.
    EXPECT_EQ(row(2).SpinEditValidity->singleStep(), 10);
    EXPECT_EQ(row(2).SpinEditValidity->maximum(), 172800);
    t.leave();
    EXPECT_EQ(block(n).UsedEntries(), 3);
    EXPECT_EQ(block(n).VKlemmeNrX[2], 2);
}

TEST_F(IPexternPage, AChangedValidityIsAnEdit)
{
    ChangeFlags flags;
    // While PageHost points at flags, page edits set flags.changed. It is reset at the end so
    // later tests see no host.
    PageHost = &flags;
    TTreeNode* n = addBlock({5, 7, 9});
    t.select(n);
    // The page is connected before the deferred fill, so rows built by the timer must be wired
    // too, and building them must not count as an edit.
    page()->ConnectPageProtocol(); // as the main window does for a new page
    page()->TimerShowall->stop();
    page()->TimerShowallTimer();
    EXPECT_FALSE(flags.changed);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        flags.changed = false;
        row(i).SpinEditValidity->setValue(row(i).SpinEditValidity->value() + 10);
        EXPECT_TRUE(flags.changed);
    }
    t.leave();
    // Entry 2's validity was 60 * 3 = 180, and the edit adds 10, giving 190.
    EXPECT_EQ(block(n).ValidityX[2], 190);
    PageHost = nullptr;
}

TEST_F(IPexternPage, EntriesSurviveTheFile)
{
    TTreeNode* n = addBlock({5, 7, 9});
    selectComplete(n);
    t.leave();
    const std::vector<P> before = CaptureWriteParams(block(n));
    // The whole tree is written to a file and read back, and module 0 is the block again.
    ASSERT_TRUE(t.writeAndReadBack());
    TTreeNode* m = t.module(0);
    ASSERT_TRUE(m);
    auto* back = dynamic_cast<TSsIPexternFunc*>(m->Data());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UsedEntries(), 3);
    EXPECT_EQ(CaptureWriteParams(*back), before);
}

} // namespace
