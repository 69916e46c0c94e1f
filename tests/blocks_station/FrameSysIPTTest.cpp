// The IP transmission page offscreen: cycles, separators, channels and
// servers the controls lack kept until changed, the random-offset rule, the
// CSV format rows, the exchange-ID selection, the data-format rules and the
// rename that keeps the actions' references.
#include "blocks/station/ip/FrameSysIPT.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "common/MessageDlg.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture whose own function tree holds a station with exchange-ID entries, two IP servers and
// three channels. It also fills the global name lists and shows one IP transmission block on a
// fresh page.
class FrameSysIPTTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FuncTreeItems = &tree;
        auto station = std::make_unique<TSystemFunc>();
        // Channel 0001 has exchange IDs for the stored and the observer value.
        station->ZMLxchIDChannels = "0001\r0\rX-1\r0001\r1\r\r0001\r2\rX-3\r0002\r0\rY\r";
        // Entries are triples of channel, value index and ID, each ended by '\r'. The entry for
        // channel 0001, value 1, has an empty ID.
        tree.AddObject(nullptr, "Station", std::move(station));
        // Mail is SMTP and Web keeps the default kind. Their order in IPServerNames, Web then
        // Mail, makes them instances 1 and 2.
        auto mail = std::make_unique<TSystemIPSFunc>();
        mail->Name = "Mail";
        mail->ServerType = IPServerSMTP;
        tree.AddObject(nullptr, "Mail", std::move(mail));
        auto web = std::make_unique<TSystemIPSFunc>();
        web->Name = "Web";
        tree.AddObject(nullptr, "Web", std::move(web));
        // List rows join the channel number and its name.
        for (const char* nr : {"0001", "0002", "0003"}) {
            auto k = std::make_unique<TKanalFunc>();
            k->Nr = nr;
            k->Name = QByteArray(" Level ") + nr;
            tree.AddObject(nullptr, nr, std::move(k));
        }
        IPServerNames = "Web\r\nMail\r\n";
        IPConnectionNames = "Connection A\r\n";
        show();
    }
    void TearDown() override
    {
        // Frame is cleared before the page goes and the tree pointer before the tree. The
        // exchange-ID switch is a global that tests turn on, so it is reset here.
        block.Frame = nullptr;
        page.reset();
        FuncTreeItems = nullptr;
        tree.Clear();
        ZMLExchangeIDsActive = false;
    }
    void show()
    {
        block.Frame = nullptr;
        page = std::make_unique<TFrameSysIPT>();
        block.Frame = page.get();
        block.DispParams();
    }
    void reshow()
    {
        block.ReDispParams();
        show();
    }
    bool tabShown(QWidget* tab) const { return page->Tabs->isTabVisible(page->Tabs->indexOf(tab)); }
    // Texts of the ticked rows of a checkable list, in list order.
    static QStringList checkedItems(const QListWidget* box)
    {
        QStringList l;
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->checkState() == Qt::Checked)
                l << box->item(i)->text();
        return l;
    }

    TTreeNodes tree;
    TSystemIPTFunc block;
    std::unique_ptr<TFrameSysIPT> page;
};

// A cycle the table lacks shows as the default's entry and stays until its
// list is changed; a level of the table never runs slower than the one before.
TEST_F(FrameSysIPTTest, CyclesTheTableLacksStayAndNoLevelSlowsDown)
{
    // A standard of 3600 pulls every 7200 level down to 3600. In row 3, the standard 5000 and
    // level 1's 5000 are absent from the table, so both are kept, while level 4's 86400 follows
    // level 3's 60 down to 60. A standard of 0 leaves the levels as they are.
    const struct
    {
        int32_t standard;
        std::array<int32_t, 5> levels;
        int32_t shownStandard;
        std::array<int32_t, 5> shownLevels;
    } rows[] = {
        {0, {7200, 7200, 7200, 7200, 7200}, 0, {7200, 7200, 7200, 7200, 7200}},
        {3600, {7200, 7200, 7200, 7200, 7200}, 3600, {3600, 3600, 3600, 3600, 3600}},
        {5000, {600, 5000, 900, 60, 86400}, 5000, {600, 5000, 900, 60, 60}},
        {0, {0, 86400, 300, 300, 120}, 0, {0, 86400, 300, 300, 120}},
    };
    for (const auto& r : rows) {
        block.DataCycle = r.standard;
        block.DataCycleLimitLvl = r.levels;
        // show() alone applies the rule, since DispParams writes the adjusted cycles back into the
        // block.
        show();
        EXPECT_EQ(block.DataCycle, r.shownStandard);
        EXPECT_EQ(block.DataCycleLimitLvl, r.shownLevels);
    }
    block.DataCycle = 5000;
    block.DataCycleLimitLvl = {600, 5000, 900, 60, 60};
    show();
    // 5000 shows as the default's " 8h  " entry of the 20-entry list, and level 1's 5000 shows as
    // "10min".
    EXPECT_EQ(page->CmbBoxDataCycle->currentText(), " 8h  ");
    EXPECT_EQ(page->CmbBoxDataCycle->count(), 20);
    EXPECT_EQ(page->CmbBoxDataCycleLimitLvl[1]->currentText(), "10min");
    // Untouched combos keep the missing values on take-back.
    block.ReDispParams();
    EXPECT_EQ(block.DataCycle, 5000);
    EXPECT_EQ(block.DataCycleLimitLvl[1], 5000);
    // CycleIndex maps seconds to a combo index; picking real entries replaces the missing values.
    page->CmbBoxDataCycle->setCurrentIndex(CycleIndex(3600));
    page->CmbBoxDataCycleLimitLvl[1]->setCurrentIndex(CycleIndex(300));
    block.ReDispParams();
    EXPECT_EQ(block.DataCycle, 3600);
    EXPECT_EQ(block.DataCycleLimitLvl[1], 300);
}

TEST_F(FrameSysIPTTest, RandomOffsetStaysBelowTheCycle)
{
    // The offset is set to 15:00, which is 900 seconds. With a random offset and a cycle of 600 it
    // becomes 599, one below the cycle. A cycle of 1800 or 0, or no random offset, keeps 900.
    const struct
    {
        int32_t cycle;
        bool random;
        int32_t stored;
    } rows[] = {{600, true, 599}, {600, false, 900}, {1800, true, 900}, {0, true, 900}};
    for (const auto& r : rows) {
        block.DataCycle = r.cycle;
        show();
        page->DTPickerDataCycleOffset->setTime(QTime(0, 15, 0));
        FindControl<QCheckBox>(page.get(), "ChkBoxDataCycleRandomOffset")->setChecked(r.random);
        block.ReDispParams();
        EXPECT_EQ(block.DataCycleOffset, r.stored) << r.cycle;
    }
}

TEST_F(FrameSysIPTTest, CSVFormatRowsAndTheirEdits)
{
    // The date format matches a preset and the time format matches none.
    block.DataCSVDateFormat = "<date(7,2)>-<date(5,2)>-<date(1,4)>";
    block.DataCSVTimeFormat = "<time(1,2)>h<time(3,2)>";
    block.DataCSVFieldSep = "\t";
    block.DataFormat = IPTFormatCSV;
    show();
    // A preset match disables its edit, while a custom format enables it and shows its tokens. Tab
    // is field-separator entry 2. The option-column boxes stay disabled while no column is chosen.
    EXPECT_EQ(page->CmbBoxDataCSVDateFormat->currentText(), "dd-MM-yyyy");
    EXPECT_FALSE(page->EditDataCSVDateFormat->isEnabled());
    EXPECT_EQ(page->CmbBoxDataCSVTimeFormat->currentText(), "- custom-built -");
    EXPECT_TRUE(page->EditDataCSVTimeFormat->isEnabled());
    EXPECT_EQ(page->EditDataCSVTimeFormat->text(), "<time(1,2)>h<time(3,2)>");
    EXPECT_EQ(page->CmbBoxDataCSVFieldSep->currentIndex(), 2);
    EXPECT_FALSE(page->ChkBoxDataCSVOptColumnAsLast->isEnabled());
    EXPECT_FALSE(page->ChkBoxDataCSVColHeaderChName->isEnabled());
    EXPECT_TRUE(tabShown(page->TabSheetIPTDataCSV));
    EXPECT_FALSE(tabShown(page->TabSheetIPTDataXML));

    // The change handlers are called by hand after each index change.
    page->CmbBoxDataCSVTimeFormat->setCurrentIndex(4);
    page->CmbBoxDataCSVTimeFormatChange(page->CmbBoxDataCSVTimeFormat);
    page->CmbBoxDataCSVOptColumn->setCurrentIndex(1);
    page->CmbBoxDataCSVOptColumnChange(page->CmbBoxDataCSVOptColumn);
    EXPECT_TRUE(page->ChkBoxDataCSVOptColumnAsLast->isEnabled());
    block.ReDispParams();
    // Time preset 4 adds seconds, and option column 1 is the station. The untouched date format
    // and separator keep their stored values.
    EXPECT_EQ(block.DataCSVTimeFormat, "<time(1,2)>:<time(3,2)>:<time(5,2)>");
    EXPECT_EQ(block.DataCSVOptColumn, "<station>");
    EXPECT_EQ(block.DataCSVDateFormat, "<date(7,2)>-<date(5,2)>-<date(1,4)>");
    EXPECT_EQ(block.DataCSVFieldSep, "\t");
}

TEST_F(FrameSysIPTTest, SeparatorsTheListsLackStayUntilTheirListChanges)
{
    // Values missing from a list, here "|" and "#", survive take-back while nothing is picked; a
    // pick replaces them. Field entries 1 and 3 are space and comma, and decimal entries 0 and 1
    // are point and comma.
    const struct
    {
        const char *field, *dec;
        int pickField, pickDec; // -1: none picked
        const char *takenField, *takenDec;
    } rows[] = {
        {"|", "#", -1, -1, "|", "#"},
        {"|", "#", 3, 1, ",", ","},
        {"\t", ",", -1, -1, "\t", ","},
        {"\t", ",", 1, 0, " ", "."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        block.DataCSVFieldSep = r.field;
        block.DataCSVDecSep = r.dec;
        show();
        if (r.pickField >= 0)
            page->CmbBoxDataCSVFieldSep->setCurrentIndex(r.pickField);
        if (r.pickDec >= 0)
            page->CmbBoxDataCSVDecSep->setCurrentIndex(r.pickDec);
        block.ReDispParams();
        EXPECT_EQ(block.DataCSVFieldSep, r.takenField);
        EXPECT_EQ(block.DataCSVDecSep, r.takenDec);
    }
}

TEST_F(FrameSysIPTTest, ChannelsAndOffsetTheControlsLackStayUntilChanged)
{
    // Channel numbers are four characters each: 0001 is in the tree and 0009 is not. 90000 seconds
    // is 25 hours, which the time picker shows as 01:00.
    block.DataChanToSend = "00010009";
    block.DataCycleOffset = 90000;
    show();
    EXPECT_EQ(checkedItems(page->ChkLstBoxDataChanToSend), QStringList{"0001 / Level 0001"});
    EXPECT_EQ(page->DTPickerDataCycleOffset->time(), QTime(1, 0));
    // Both values survive a take-back when nothing has changed.
    block.ReDispParams();
    EXPECT_EQ(block.DataChanToSend, "00010009");
    EXPECT_EQ(block.DataCycleOffset, 90000);
    // Once the list changes, the missing 0009 is dropped, and the ticked 0001 and 0003 (row 2) are
    // written. The changed picker gives 7200.
    page->ChkLstBoxDataChanToSend->item(2)->setCheckState(Qt::Checked);
    page->DTPickerDataCycleOffset->setTime(QTime(2, 0));
    block.ReDispParams();
    EXPECT_EQ(block.DataChanToSend, "00010003");
    EXPECT_EQ(block.DataCycleOffset, 7200);
}

TEST_F(FrameSysIPTTest, ExchangeIDSelectionGroupsByChannel)
{
    // With exchange IDs on, the list has one row per entry with a non-empty ID, and the plain
    // channel list is hidden.
    ZMLExchangeIDsActive = true;
    block.DataChanToSend = "0001";
    show();
    // Built from the channel list: the stored value of 0001.
    const QListWidget* box = page->ChkLstBoxDataChanToSendZMLxchID;
    ASSERT_EQ(box->count(), 3);
    EXPECT_TRUE(box->item(0)->text().startsWith("0001 / Level 0001  -  "));
    EXPECT_EQ(checkedItems(box).size(), 1);
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(page->ChkLstBoxDataChanToSend->isHidden());
    box->item(0)->setCheckState(Qt::Unchecked);
    box->item(1)->setCheckState(Qt::Checked); // 0001, observer value
    // Each channel is stored as its number plus three flags for value indexes 0 to 2, so 0001 with
    // only value 2 ticked gives "0001001". The value-0 flag also lists the channel in
    // DataChanToSend, so unticking 0001's first row empties it.
    block.ReDispParams();
    EXPECT_EQ(block.DataChanToSend, "");
    EXPECT_EQ(block.DataChanToSendZMLxchID, "0001001\r0002000\r");

    box->item(2)->setCheckState(Qt::Checked); // 0002, stored value
    block.ReDispParams();
    // Ticking 0002's stored value gives "0002100" and lists 0002 in DataChanToSend.
    EXPECT_EQ(block.DataChanToSend, "0002");
    EXPECT_EQ(block.DataChanToSendZMLxchID, "0001001\r0002100\r");

    // Short entries are skipped; flags of pairs without an ID select nothing.
    block.DataChanToSendZMLxchID = "01\r0001111xx\r";
    // "01" is too short and is skipped. 0001 with flags 111 ticks only its two rows, because value
    // 1 has no ID.
    show();
    EXPECT_EQ(checkedItems(page->ChkLstBoxDataChanToSendZMLxchID).size(), 2);

    // Without exchange IDs the selection is dropped and the channel box is used.
    ZMLExchangeIDsActive = false;
    // show() drops the ID selection from the block. ButDataChanToSendAllClick then ticks all three
    // channels.
    show();
    EXPECT_EQ(block.DataChanToSendZMLxchID, "");
    EXPECT_FALSE(page->ChkLstBoxDataChanToSend->isHidden());
    page->ButDataChanToSendAllClick();
    block.ReDispParams();
    EXPECT_EQ(block.DataChanToSend, "000100020003");
}

TEST_F(FrameSysIPTTest, DataFormatDecidesWhatIsShown)
{
    // Info data shows only for format 0, and the custom tab only for 2. The UUID combo shows for 4
    // and 5, the XML tab for 5 and the CSV tab for 8. The channel list shows for every format here
    // but 2, and compression for every format but 0.
    const struct
    {
        int format;
        bool info, channels, uuid, custom, xml, csv, compression;
    } rows[] = {
        {0, true, true, false, false, false, false, false},
        {2, false, false, false, true, false, false, true},
        {4, false, true, true, false, false, false, true},
        {5, false, true, true, false, true, false, true},
        {8, false, true, false, false, false, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        page->CmbBoxDataFormat->setCurrentIndex(r.format);
        // The handler is called by hand with no sender.
        page->CmbBoxDataFormatChange(nullptr);
        EXPECT_EQ(!page->ChkBoxDataInfodata->isHidden(), r.info);
        EXPECT_EQ(!page->ChkLstBoxDataChanToSend->isHidden(), r.channels);
        EXPECT_EQ(!page->CmbBoxUUIDIndexSN->isHidden(), r.uuid);
        EXPECT_EQ(tabShown(page->TabSheetIPTDataCustom), r.custom);
        EXPECT_EQ(tabShown(page->TabSheetIPTDataXML), r.xml);
        EXPECT_EQ(tabShown(page->TabSheetIPTDataCSV), r.csv);
        EXPECT_EQ(!page->CmbBoxDataCompression->isHidden(), r.compression);
    }
    // Switching to format 1 resets compression 2 to 0.
    page->CmbBoxDataCompression->setCurrentIndex(2);
    page->CmbBoxDataFormat->setCurrentIndex(1);
    page->CmbBoxDataFormatChange(nullptr);
    EXPECT_EQ(page->CmbBoxDataCompression->currentIndex(), 0);
}

TEST_F(FrameSysIPTTest, EmptyCustomCodeIsReportedOnLeavingItsTab)
{
    TQueuedDialogService dialogs;
    // The custom format, with its code still empty.
    page->CmbBoxDataFormat->setCurrentIndex(IPTFormatCustom);
    page->CmbBoxDataFormatChange(nullptr);
    page->Tabs->setCurrentWidget(page->TabSheetIPTDataCustom);
    EXPECT_EQ(page->TabHelpCtx(), 244);
    // The message box is answered OK, and the tab change goes through anyway.
    dialogs.MessageAnswers.enqueue(mrOk);
    page->Tabs->setCurrentWidget(page->TabSheetIPTGeneral);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Custom-built code is empty!");
    EXPECT_EQ(page->Tabs->currentWidget(), page->TabSheetIPTGeneral);

    TestTempDir dir;
    // A 12000-character file is loaded through the queued file dialog, and 10000 characters reach
    // the editor.
    ASSERT_TRUE(dir.write("code.txt", QByteArray(12000, 'c')));
    dialogs.FileAnswers.enqueue(dir.path() + "/code.txt");
    page->ButDataCustomLoadClick();
    EXPECT_EQ(page->MemoIPTDataCustom->toPlainText().size(), 10000);
}

TEST_F(FrameSysIPTTest, ServersConnectionAndRename)
{
    // An alarm address whose InstanzName is this transmission, so a rename must reach it.
    AlarmAdressArray = {AlarmAdressRec{.Name = "Send", .KomWeg = 2, .InstanzName = "Transmission A"}};
    IPTransmissionNames = "Transmission A\r\n";
    block.ServerName1 = "Mail";
    show();
    // The SMTP server Mail as server 1 shows the e-mail receiver edit, while server 2's combo is
    // hidden.
    EXPECT_EQ(page->CmbBoxServer1->currentText(), "Mail");
    EXPECT_FALSE(page->EditSMTPReceiverAdrEmail->isHidden());
    EXPECT_TRUE(page->CmbBoxServer2->isHidden());
    // Server 1's combo lists 0 Web and 1 Mail. Server 2's starts with " ---", so its entry 2 is
    // Mail. Either server being SMTP shows the receiver edit.
    page->CmbBoxServer1->setCurrentIndex(0);
    EXPECT_TRUE(page->EditSMTPReceiverAdrEmail->isHidden());
    page->CmbBoxServer2->setCurrentIndex(2);
    EXPECT_FALSE(page->EditSMTPReceiverAdrEmail->isHidden());

    page->EditIPTName->setText(" Daily ");
    // The trimmed name replaces its entry in IPTransmissionNames and the alarm address's
    // reference. Servers and the connection are written as an instance number plus a name.
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Daily");
    EXPECT_EQ(IPTransmissionNames, "Daily\r\n");
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "Daily");
    EXPECT_EQ(block.ServerInstanz1, 1);
    EXPECT_EQ(block.ServerName1, "Web");
    EXPECT_EQ(block.ServerInstanz2, 2);
    EXPECT_EQ(block.ServerName2, "Mail");
    EXPECT_EQ(block.ConnectionInstanz1, 1);
    EXPECT_EQ(block.ConnectionName1, "Connection A");

    // An unlisted first server leaves its combo empty and stays until one
    // is picked; the second shows " ---" and is none.
    block.ServerName1 = "Gone";
    block.ServerName2 = "Gone";
    show();
    // "Gone" matches no entry. Server 1 shows no selection and keeps its name and instance 1 on
    // take-back, while server 2 falls back to " ---", instance 0.
    EXPECT_EQ(page->CmbBoxServer1->currentIndex(), -1);
    EXPECT_EQ(page->CmbBoxServer2->currentIndex(), 0);
    block.ReDispParams();
    EXPECT_EQ(block.ServerInstanz1, 1);
    EXPECT_EQ(block.ServerName1, "Gone");
    EXPECT_EQ(block.ServerInstanz2, 0);
    page->CmbBoxServer1->setCurrentIndex(1);
    block.ReDispParams();
    EXPECT_EQ(block.ServerInstanz1, 2);
    EXPECT_EQ(block.ServerName1, "Mail");

    // A file's second server is shown and kept by its instance.
    for (int32_t instanz : {0, 1, 2}) {
        // Instance 0 selects " ---", 1 selects Web and 2 selects Mail, and each is written back as
        // it was.
        block.ServerName2.clear();
        block.ServerInstanz2 = instanz;
        show();
        EXPECT_EQ(page->CmbBoxServer2->currentIndex(), instanz);
        block.ReDispParams();
        EXPECT_EQ(block.ServerInstanz2, instanz);
    }
}

} // namespace
