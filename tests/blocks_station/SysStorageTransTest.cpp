// The storage transmission: what it stores (defaults, padding, records read
// back), its page offscreen (name, cycle table, format rules, exchange IDs,
// custom-built code) and its golden bytes.
#include "StationTestCreators.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/ports/FrameSysStoreTrans.h"
#include "common/MessageDlg.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

using P = TCapturedParam;

TEST(SysStorageTransParams, ANewBlockStoresItsDefaultsWithPadding)
{
    // Registering the creators lets CreateFuncObj make the block from its type number, and
    // ResetFuncCreators at the end undoes the registration.
    RegisterStationTestCreators();
    auto made = CreateFuncObj(TypStorageTransmission, false, 0);
    auto* f = dynamic_cast<TSysStorageTransFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 241);
    EXPECT_EQ(f->IndexNr, 1);
    f->DataChanToSend = "000100020003";
    const std::vector<P> w = CaptureWriteParams(*f);
    std::vector<uint16_t> all;
    // Every number from 2 to 16 is written, with none skipped.
    for (uint16_t n = 2; n <= 16; ++n)
        all.push_back(n);
    ASSERT_EQ(CapturedParamNumbers(w), all);
    auto at = [&w](uint16_t nr) { return *FindCapturedParam(w, nr); };
    // The name is NUL-padded to 40 characters. Parameter 4 holds 43200 seconds, the cycle the page
    // shows as 12h by default.
    EXPECT_EQ(at(2), (P{2, 20, ParamVariant::fromString(NulPadded("Storage transmission 1", 40))}));
    EXPECT_EQ(at(3), (P{3, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(at(4).Datentyp, 5);
    EXPECT_EQ(at(4).Value.toInt32(), 43200);
    // Three channels: 12 characters and 108 NUL characters.
    EXPECT_EQ(at(5), (P{5, 20, ParamVariant::fromString(NulPadded("000100020003", 120))}));
    EXPECT_EQ(at(6), (P{6, 3, ParamVariant::fromInt32(5)}));
    // Parameters 8 and 14 of a new block are written as empty strings.
    EXPECT_EQ(at(8), (P{8, 20, ParamVariant::fromString("")}));
    EXPECT_EQ(at(14), (P{14, 20, ParamVariant::fromString("")}));

    // A name longer than 40 is cut; a list of more than 30 channels is written whole.
    f->Name = QByteArray(45, 'n');
    // 124 characters are 31 numbers of four, one more than the 120 characters of padding hold, yet
    // they are written whole. The 45-character name is cut to 40.
    f->DataChanToSend = QByteArray(124, '1');
    const std::vector<P> longer = CaptureWriteParams(*f);
    EXPECT_EQ(FindCapturedParam(longer, 2)->Value.toString(), QByteArray(40, 'n'));
    EXPECT_EQ(FindCapturedParam(longer, 5)->Value.toString(), QByteArray(124, '1'));
    ResetFuncCreators();
}

TEST(SysStorageTransParams, FieldsRoundTripAndTextsAreTakenBackByTheirRules)
{
    // Every field is set away from its default, and writing the block read back must equal the
    // first write.
    TSysStorageTransFunc f;
    f.Name = "Files";
    f.IndexNr = 4;
    f.StorageTyp = 1;
    f.StorageDepth = 30;
    f.DataCycle = 3600;
    f.DataCycleOffset = 120;
    f.DataChanToSend = "00010002";
    // Each exchange ID record is a channel number, three flag digits and a CR.
    f.DataChanToSendZMLxchID = "0001100\r0002010\r";
    f.DataFormat = 2;
    f.DataInfodata = 1;
    f.DataCompression = 1;
    // Blanks and a CRLF around the custom code check that it comes back untrimmed.
    f.DataCustomString = " code\r\n ";
    f.DataXMLStationStatusInfo = 1;
    f.DataXMLStationEvErrors = 1;
    f.DataXMLChanEvErrors = 1;
    const std::vector<P> w = CaptureWriteParams(f);
    TSysStorageTransFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(CaptureWriteParams(back), w);
    EXPECT_EQ(back.Name, "Files");
    EXPECT_EQ(back.DataChanToSend, "00010002");
    // Custom code as it stands; the records keep the CR of the last one.
    EXPECT_EQ(back.DataCustomString, " code\r\n ");
    EXPECT_EQ(back.DataChanToSendZMLxchID, "0001100\r0002010\r");

    // The clone must be the same type and write the same parameters.
    f.Clone();
    auto* c = dynamic_cast<TSysStorageTransFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(CaptureWriteParams(*c), w);
    // The caption is built from index 4, the name, storage type 1 shown as "USB  (external)" and
    // the cycle 3600 shown as 1h.
    EXPECT_EQ(f.Caption(), "[4]  Files  [USB  (external)] [1h]");
    EXPECT_TRUE(f.XMLPrintParams({}).startsWith("Storage transmission")) << f.XMLPrintParams({}).constData();
}

// The gateway blocks share the storage transmission's golden files.
const golden::Claim SysStorageTransParamsGoldenGroups{"unigatestorage"};

TEST(SysStorageTransParams, EveryFamilyEncodesItsGoldenBytes)
{
    // Compares what is written with the golden files of the claimed unigatestorage group, using
    // the given function to register the creators.
    golden::CheckGoldenFiles(SysStorageTransParamsGoldenGroups, RegisterStationTestCreators);
}

// Every test starts from a page already shown for a block that lies outside the tree. The tree
// holds a station with exchange ID records and channels 0001 to 0003 without storing blocks, and
// all three channels are listed.
class FrameSysStoreTransTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FuncTreeItems points at the tree before anything is added, so the page sees the station
        // and channels when SetUp shows it.
        FuncTreeItems = &tree;
        auto station = std::make_unique<TSystemFunc>();
        // 0001 and 0002 have an ID for the stored value, 0001 also for the instantaneous one.
        station->ZMLxchIDChannels = "0001\r0\rA\r0001\r1\rB\r0002\r0\rC\r0003\r2\rD\r";
        // Each record has three CR-ended fields: channel, kind and ID.
        tree.AddObject(nullptr, "Station", std::move(station));
        for (const char* nr : {"0001", "0002", "0003"}) {
            auto k = std::make_unique<TKanalFunc>();
            k->Nr = nr;
            k->Name = QByteArray("Level ") + nr;
            tree.AddObject(nullptr, nr, std::move(k));
        }
        // The index list holds just 1, the new block's own index.
        IPTransmissionIndexNrs = "1\r\n";
        show();
    }
    void TearDown() override
    {
        // The block is a fixture member that outlives the page, so its Frame is cleared first. The
        // globals ZMLExchangeIDsActive and IPTransmissionIndexNrs are put back for the next test.
        block.Frame = nullptr;
        page.reset();
        FuncTreeItems = nullptr;
        tree.Clear();
        ZMLExchangeIDsActive = false;
        IPTransmissionIndexNrs.clear();
    }
    void show()
    {
        // Each call builds a new page and fills it from the block. This can also change stored
        // values, as the cycle and exchange ID tests show.
        block.Frame = nullptr;
        page = std::make_unique<TFrameSysStoreTrans>();
        block.Frame = page.get();
        block.DispParams();
    }
    bool tabShown(QWidget* tab) const
    {
        // Checks whether the tab is visible inside the tab control, not whether the widget itself
        // is.
        return page->PageControlSysStoreTrans->isTabVisible(page->PageControlSysStoreTrans->indexOf(tab));
    }
    void chooseFormat(int format)
    {
        // The change handler is called by hand after the index is set, with the box as its
        // argument.
        page->CmbBoxDataFormat->setCurrentIndex(format);
        page->CmbBoxDataFormatChange(page->CmbBoxDataFormat);
    }

    TTreeNodes tree;
    TSysStorageTransFunc block;
    std::unique_ptr<TFrameSysStoreTrans> page;
};

TEST_F(FrameSysStoreTransTest, ANewBlockShowsItsDefaultsAndKeepsItsNameWhenCleared)
{
    // The defaults are six formats with ZAV-ML format chosen, 16 cycles with 12h chosen, the XML
    // tab shown and the custom tab hidden. The storage type box is found by object name and is
    // disabled.
    EXPECT_EQ(page->EditSTName->text(), "Storage transmission 1");
    EXPECT_EQ(page->CmbBoxDataFormat->currentText(), "ZAV-ML format");
    EXPECT_EQ(page->CmbBoxDataFormat->count(), 6);
    EXPECT_EQ(page->CmbBoxDataCycle->currentText(), "12h  ");
    EXPECT_EQ(page->CmbBoxDataCycle->count(), 16);
    EXPECT_TRUE(tabShown(page->TabSheetSTDataXML));
    EXPECT_FALSE(tabShown(page->TabSheetSTDataCustom));
    const auto* storageType = FindControl<QComboBox>(page.get(), "CmbBoxSTStorageTyp");
    ASSERT_NE(storageType, nullptr);
    EXPECT_FALSE(storageType->isEnabled());

    // A name of blanks only falls back to the default name, and any other name is stored trimmed.
    page->EditSTName->setText("   ");
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Storage transmission 1");
    page->EditSTName->setText(" Archive ");
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Archive");
}

// A cycle the table lacks shows as the default's entry and stays stored.
TEST_F(FrameSysStoreTransTest, CyclesShowAsTheirTableEntry)
{
    const struct
    {
        int32_t stored, shown;
        const char* caption;
    } rows[] = {{0, 0, "  ---"}, {300, 300, " 5min"}, {60, 60, "12h  "}, {86400, 86400, "24h  "}};
    // Each stored value is shown on a fresh page. 60 is not in the table, so the box shows the 12h
    // entry while DataCycle stays 60.
    for (const auto& r : rows) {
        block.DataCycle = r.stored;
        show();
        EXPECT_EQ(block.DataCycle, r.shown) << r.stored;
        EXPECT_EQ(page->CmbBoxDataCycle->currentText(), r.caption);
    }
    // Entry 8 stores 3600, and the offset 1:02:03 is 3600 + 120 + 3 = 3723 seconds.
    page->CmbBoxDataCycle->setCurrentIndex(8);
    page->DTPickerDataCycleOffset->setTime(QTime(1, 2, 3));
    block.ReDispParams();
    EXPECT_EQ(block.DataCycle, 3600);
    EXPECT_EQ(block.DataCycleOffset, 3723);
}

TEST_F(FrameSysStoreTransTest, FormatRuleAndCompression)
{
    // For each format the table gives which controls are visible. Infodata shows for 0 and 1, the
    // channel list for every format but 2, compression from 2 on, the custom tab only for 2 and
    // the XML tab only for 5.
    const struct
    {
        int format;
        bool info, channels, compression, custom, xml;
    } rows[] = {
        {0, true, true, false, false, false}, {1, true, true, false, false, false},
        {2, false, false, true, true, false}, {3, false, true, true, false, false},
        {4, false, true, true, false, false}, {5, false, true, true, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        chooseFormat(r.format);
        EXPECT_EQ(!page->ChkBoxDataInfodata->isHidden(), r.info);
        EXPECT_EQ(!page->ChkLstBoxDataChanToSend->isHidden(), r.channels);
        EXPECT_EQ(!page->ButDataChanToSendAll->isHidden(), r.channels);
        EXPECT_EQ(!page->CmbBoxDataCompression->isHidden(), r.compression);
        EXPECT_EQ(tabShown(page->TabSheetSTDataCustom), r.custom);
        EXPECT_EQ(tabShown(page->TabSheetSTDataXML), r.xml);
        // The exchange ID list stays hidden for every format while ZMLExchangeIDsActive is false.
        EXPECT_TRUE(page->ChkLstBoxDataChanToSendZMLxchID->isHidden());
    }

    // ZAV-ML with GZIP, then ZRXP: uncompressed; GZIP again is kept.
    chooseFormat(5);
    // Index 1 of the compression box is GZIP, and switching to format 3 sets it back to " -----".
    page->CmbBoxDataCompression->setCurrentIndex(1);
    chooseFormat(3);
    EXPECT_EQ(page->CmbBoxDataCompression->currentText(), " -----");
    // GZIP picked on format 3 itself is kept, and it is written together with the format.
    page->CmbBoxDataCompression->setCurrentIndex(1);
    block.ReDispParams();
    EXPECT_EQ(block.DataFormat, 3);
    EXPECT_EQ(block.DataCompression, 1);
    // Showing the stored choice again changes nothing.
    show();
    block.ReDispParams();
    EXPECT_EQ(block.DataCompression, 1);
}

TEST_F(FrameSysStoreTransTest, ExchangeIDsAreChosenPerChannelAndKind)
{
    // With exchange IDs on, show turns each chosen channel into a record with the first flag set:
    // 00010002 becomes 0001100 and 0002100.
    ZMLExchangeIDsActive = true;
    block.DataChanToSend = "00010002";
    show();
    EXPECT_EQ(block.DataChanToSendZMLxchID, "0001100\r0002100\r");
    // The ID list takes the place of the channel list and its all button.
    const QListWidget* box = page->ChkLstBoxDataChanToSendZMLxchID;
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(page->ChkLstBoxDataChanToSend->isHidden());
    EXPECT_TRUE(page->ButDataChanToSendAll->isHidden());
    // 0001 stored and instantaneous, 0002 stored, 0003 observer.
    ASSERT_EQ(box->count(), 4);
    // There is one entry per station ID record, and the entries ticked are those matching a
    // channel's record with the first flag set.
    const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box->item(i)->checkState(), expected[i]) << i;
    // An entry's text starts with number and name, then a dash separator.
    EXPECT_TRUE(box->item(0)->text().startsWith("0001 / Level 0001  -  "));

    // 0001 only for its instantaneous value: flags 010, not among the channels.
    box->item(0)->setCheckState(Qt::Unchecked);
    box->item(1)->setCheckState(Qt::Checked);
    // Every station record is written, with the unticked 0003 as 000. Only channels with the first
    // flag go to DataChanToSend, so 0001, now 010, is left out.
    block.ReDispParams();
    EXPECT_EQ(block.DataChanToSendZMLxchID, "0001010\r0002100\r0003000\r");
    EXPECT_EQ(block.DataChanToSend, "0002");

    // Switched off: the selection goes and ZAV-ML uses the channel list.
    ZMLExchangeIDsActive = false;
    // With IDs off, show clears the records, and the plain channel list shows all three channels.
    show();
    EXPECT_EQ(block.DataChanToSendZMLxchID, "");
    EXPECT_FALSE(page->ChkLstBoxDataChanToSend->isHidden());
    ASSERT_EQ(page->ChkLstBoxDataChanToSend->count(), 3);
    page->ButDataChanToSendAllClick();
    block.ReDispParams();
    EXPECT_EQ(block.DataChanToSend, "000100020003");
}

TEST_F(FrameSysStoreTransTest, CustomCodeLoadsUpToTheMemosLimitAndWarnsWhenEmpty)
{
    // The queued service answers message boxes and file dialogs from its queues and records every
    // message shown.
    TQueuedDialogService dialogs;
    chooseFormat(IPTFormatCustom);
    // Leaving the custom tab with an empty memo raises one warning, which is answered with mrOk
    // from the queue.
    page->PageControlSysStoreTrans->setCurrentWidget(page->TabSheetSTDataCustom);
    dialogs.MessageAnswers.enqueue(mrOk);
    page->PageControlSysStoreTrans->setCurrentWidget(page->TabSheetSTGeneral);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Custom-built code is empty!");

    TestTempDir dir;
    // A file of 12000 characters loads only its first 10000 into the memo.
    ASSERT_TRUE(dir.write("code.txt", QByteArray(12000, 'c')));
    dialogs.FileAnswers.enqueue(dir.path() + "/code.txt");
    page->ButDataCustomLoadClick();
    EXPECT_EQ(page->MemoSTDataCustom->toPlainText(), QString(10000, 'c'));

    // A file that cannot be read is reported; the memo keeps its code.
    dialogs.FileAnswers.enqueue(dir.path() + "/missing.txt");
    // The failed load shows a second message naming the file, and the memo keeps its 10000
    // characters, which ReDispParams then stores.
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ButDataCustomLoadClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains("missing.txt"));
    EXPECT_EQ(page->MemoSTDataCustom->toPlainText().size(), 10000);
    block.ReDispParams();
    EXPECT_EQ(block.DataCustomString, QByteArray(10000, 'c'));

    // Leaving with code there is no warning.
    page->PageControlSysStoreTrans->setCurrentWidget(page->TabSheetSTDataCustom);
    // Leaving with code in the memo adds no message, so the count stays 2.
    page->PageControlSysStoreTrans->setCurrentWidget(page->TabSheetSTGeneral);
    EXPECT_EQ(dialogs.Messages.size(), 2);
}

TEST_F(FrameSysStoreTransTest, IndexSkipsOtherTransmissions)
{
    // Index 2 is taken by another transmission, so setting the spin box to 2 moves it on to 3.
    IPTransmissionIndexNrs = "1\r\n2\r\n";
    show();
    page->SpinEditSTIndexNr->setValue(2);
    EXPECT_EQ(page->SpinEditSTIndexNr->value(), 3);
    block.ReDispParams();
    EXPECT_EQ(block.IndexNr, 3);
    // The entry that held this block's old index 1 now holds 3, and the other transmission's 2
    // stays.
    EXPECT_EQ(IPTransmissionIndexNrs, "3\r\n2\r\n");
}

} // namespace
