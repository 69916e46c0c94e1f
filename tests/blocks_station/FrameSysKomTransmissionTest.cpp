// The transmission tabs of the serial-port page offscreen: the data
// transmission rules and checks, the X.31 numbers, the satellite rules, the
// VRQ2000 grid, what the block takes back and the printout lines.
#include "FrameSysKomFixture.h"
#include "blocks/station/shared/SysKomTransmission.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

using STT = TFrameSysKom::TSTTTab;

// Helpers that put a COM block into a chosen modem state and then drive the page. choose sets a
// combo's index and calls the named handler on the page, so that handler's rules run on the new
// value. Tests that only want a value in place, and not the handler's rules, call setCurrentIndex
// alone.
class SysKomTransmissionPage : public FrameSysKomTest
{
protected:
    // A modem with GSM (or the LAN adapter) and the given mode, shown.
    TSystemKomFunc* withModem(const char* family, int instance, int mode, int gsmLan = 1)
    {
        // The tree is kept, so channel blocks added beforehand with channel() remain for the
        // page's channel lists.
        TSystemKomFunc* b = openKeepingTree(family, instance);
        b->ModemAktiv = 1;
        b->MdmGSMLANAktiv = gsmLan;
        b->STTDataModeAktiv = mode;
        // The fields are set on the block first, and DispParams then shows them on the page. A
        // later change to the block's fields needs another DispParams, as the satellite test does.
        b->DispParams();
        return b;
    }
    void choose(QComboBox* c, int index, void (TFrameSysKom::*handler)(QObject*))
    {
        // The handler is called through a member pointer on the page, with the combo as its
        // sender.
        c->setCurrentIndex(index);
        (page.get()->*handler)(c);
    }
    // Asks whether the given tab of the STT page control is shown.
    bool stt(STT t) const { return page->STTTabShown(t); }
    // The row must exist in the list. The page reads the checked rows when ReDispParams takes the
    // values back.
    void check(QListWidget* l, int row) { l->item(row)->setCheckState(Qt::Checked); }
};

TEST_F(SysKomTransmissionPage, ModesShowTheirTabsAndFormats)
{
    // Data mode 0 to start, so each choose below runs the mode handler on a real change.
    withModem("025", 1, 0);
    // Mode 1 is the SMS mode of the comment below. It hides the dial attempts and dial pause,
    // shows the follow-up SMS limit, and shows the time-slot tab with its control mode hidden and
    // set to " ---".
    choose(page->CmbBoxSysKomSTTDataMode, 1, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    EXPECT_TRUE(control<QSpinBox>("SpinEditSysKomSTTDataWahlversuche")->isHidden());
    EXPECT_TRUE(control<QSpinBox>("SpinEditSysKomSTTDataWahlpause")->isHidden());
    EXPECT_FALSE(control<QSpinBox>("SpinEditSysKomSTTDataMaxFolgeSMS")->isHidden());
    EXPECT_TRUE(stt(STT::STTTimeSlotCtrl));
    EXPECT_TRUE(page->CmbBoxSysKomSTTTCtrlMode->isHidden());
    EXPECT_EQ(page->CmbBoxSysKomSTTTCtrlMode->currentText(), " ---");
    // SMS keeps CLS Novacom but never the CRC variant.
    choose(page->CmbBoxSysKomSTTDataProtTyp, 1, &TFrameSysKom::CmbBoxSysKomSTTDataProtTypChange);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataProtTyp->currentIndex(), 1);
    // Index 2 is the CRC variant. Under SMS the handler does not keep it and falls back to index
    // 0.
    choose(page->CmbBoxSysKomSTTDataProtTyp, 2, &TFrameSysKom::CmbBoxSysKomSTTDataProtTypChange);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataProtTyp->currentIndex(), 0);

    // Index 1 is set without its handler, so the mode change below is what resets it. Mode 2 drops
    // it to 0 and brings up the X.31 tab.
    page->CmbBoxSysKomSTTDataProtTyp->setCurrentIndex(1);
    choose(page->CmbBoxSysKomSTTDataMode, 2, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataProtTyp->currentIndex(), 0);
    EXPECT_TRUE(stt(STT::STTX31AddTrans));
    EXPECT_FALSE(stt(STT::STTProtCRC));

    // Mode 3 accepts the CRC protocol, but the CRC tab appears only once index 2 is chosen. The
    // X.31 tab of mode 2 is gone again, and the dial attempts show.
    choose(page->CmbBoxSysKomSTTDataMode, 3, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    EXPECT_FALSE(stt(STT::STTProtCRC));
    choose(page->CmbBoxSysKomSTTDataProtTyp, 2, &TFrameSysKom::CmbBoxSysKomSTTDataProtTypChange);
    EXPECT_TRUE(stt(STT::STTProtCRC));
    EXPECT_FALSE(stt(STT::STTX31AddTrans));
    EXPECT_FALSE(control<QSpinBox>("SpinEditSysKomSTTDataWahlversuche")->isHidden());

    // Mode 4 swaps the general tab for the GPRS tabs. SMTP stays hidden at the starting
    // communication type.
    choose(page->CmbBoxSysKomSTTDataMode, 4, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    EXPECT_FALSE(stt(STT::STTGeneral));
    EXPECT_TRUE(stt(STT::STTGPRSGeneral));
    EXPECT_TRUE(stt(STT::STTGPRSProvider));
    EXPECT_TRUE(stt(STT::STTGPRSFTP));
    EXPECT_FALSE(stt(STT::STTGPRSSMTP));

    // The 027 family offers only two protocol entries. Choosing index 1 in SMS mode is still
    // turned back to 0 there, unlike the 1 that 025 kept above.
    withModem("027", 1, 1);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataProtTyp->count(), 2);
    choose(page->CmbBoxSysKomSTTDataProtTyp, 1, &TFrameSysKom::CmbBoxSysKomSTTDataProtTypChange);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataProtTyp->currentIndex(), 0);
}

TEST_F(SysKomTransmissionPage, LeavingGprsChecksTheServerSettings)
{
    // Collects every message shown in Messages and hands out the queued answers in order. It lives
    // for this test only.
    TQueuedDialogService dialogs;
    // One channel block is added so that a channel to send can be checked on the GPRS list.
    channel("0001");
    withModem("025", 1, 4);
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSProvAccessPointName")->setText("internet");
    // Communication type 1 is the one whose SMTP settings are checked when the data tab is left.
    choose(page->CmbBoxSysKomSTTGPRSCommTyp, 1, &TFrameSysKom::CmbBoxSysKomSTTGPRSCommTypChange);
    check(page->ChkLstBoxSysKomSTTGPRSChanToSend, 0);
    // The checks run when the main page control leaves the STT data tab, so the page is put there
    // first.
    page->PageControlSysKom->setCurrentIndex(Tab::TabSTTData);

    // Two OK answers for the two expected messages, empty user name and empty password. The tab
    // change is refused: the page stays on the data tab with the SMTP tab brought forward.
    dialogs.MessageAnswers.append(QList<int>{mrOk, mrOk});
    page->PageControlSysKom->setCurrentIndex(Tab::TabAllgemein);
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[0].Text, "SMTP - User name  is not correct!");
    EXPECT_EQ(dialogs.Messages[1].Text, "SMTP - Password  is not correct!");
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabSTTData);
    EXPECT_EQ(page->PageControlSysKomSTT->currentIndex(), STT::STTGPRSSMTP);

    // With these filled in, only the sender address fails, because it has no '@'. The tab change
    // is refused again.
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSSMTPUserName")->setText("user");
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSSMTPPassword")->setText("secret");
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSSMTPServerName")->setText("mail.example.org");
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSSMTPSenderAddress")->setText("station.example.org");
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSSMTPReceiverAddress")->setText("office@example.org");
    dialogs.Messages.clear();
    dialogs.MessageAnswers.append(QList<int>{mrOk});
    page->PageControlSysKom->setCurrentIndex(Tab::TabAllgemein);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "SMTP - Sender address  is not correct!");
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabSTTData);

    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSSMTPSenderAddress")->setText("station@example.org");
    // No answer is queued and none is needed, because the corrected sender lets the tab change
    // through.
    page->PageControlSysKom->setCurrentIndex(Tab::TabAllgemein);
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabAllgemein);

    // The LAN adapter needs no operator, and nothing is checked.
    dialogs.Messages.clear();
    // gsmLan 2 selects the LAN adapter. Mode 5 is then kept and the provider tab is hidden, and
    // leaving the data tab reports nothing.
    withModem("025", 1, 5, 2);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentIndex(), 5);
    EXPECT_FALSE(stt(STT::STTGPRSProvider));
    page->PageControlSysKom->setCurrentIndex(Tab::TabSTTData);
    page->PageControlSysKom->setCurrentIndex(Tab::TabAllgemein);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabAllgemein);
}

TEST_F(SysKomTransmissionPage, X31NumbersAreLimitedToTenOnBothPorts)
{
    TQueuedDialogService dialogs;
    // Nine numbers on COM1 leave room for one on COM2. The limit of ten counts both ports
    // together, so the new button greys out after a single COM2 entry.
    for (int i = 0; i < 9; ++i)
        STTX31AddRufNrCom1.append({.ComNr = 1, .RufNr = "030" + QByteArray::number(i)});
    // Family 0252, instance 2 is the COM2 block. In mode 2 it shows the X.31 tab with an empty
    // list, so the address panel is hidden.
    TSystemKomFunc* b = withModem("0252", 2, 2);
    ASSERT_TRUE(stt(STT::STTX31AddTrans));
    EXPECT_TRUE(page->PanelX31AddAdresse->isHidden());
    EXPECT_TRUE(page->ButSysKomSTTX31AddRufNrNeu->isEnabled());

    // The input answer is trimmed at both ends but keeps its inner space. A new entry starts with
    // a cycle of 86400 seconds.
    dialogs.InputAnswers.append(QStringList{"  0711 42 "});
    page->ButSysKomSTTX31AddRufNrNeu->click();
    ASSERT_EQ(STTX31AddRufNrCom2.size(), 1);
    EXPECT_EQ(STTX31AddRufNrCom2[0].RufNr, "0711 42");
    EXPECT_EQ(STTX31AddRufNrCom2[0].CycleStd, 86400);
    EXPECT_FALSE(page->ButSysKomSTTX31AddRufNrNeu->isEnabled());
    EXPECT_FALSE(page->PanelX31AddAdresse->isHidden());

    // Pause and cycle reach the entry only when ReDispParams takes the page back. Cycle index 12
    // becomes 3600 seconds, and ComNr 2 marks the port.
    page->SpinEditSysKomSTTX31AddWahlpause->setValue(20);
    page->CmbBoxSysKomSTTX31AddCycle->setCurrentIndex(12);
    b->ReDispParams();
    EXPECT_EQ(STTX31AddRufNrCom2[0].ComNr, 2);
    EXPECT_EQ(STTX31AddRufNrCom2[0].Wahlpause, 20);
    EXPECT_EQ(STTX31AddRufNrCom2[0].CycleStd, 3600);
    // After reopening, the list and the pause come back from the stored entry.
    reopen();
    ASSERT_EQ(page->ListBoxSysKomSTTX31AddRufNr->count(), 1);
    EXPECT_EQ(page->ListBoxSysKomSTTX31AddRufNr->item(0)->text(), "0711 42");
    EXPECT_EQ(page->SpinEditSysKomSTTX31AddWahlpause->value(), 20);

    // Delete on the selected row removes it from the COM2 list and restores the empty-list state:
    // panel hidden, new button enabled.
    page->ListBoxSysKomSTTX31AddRufNr->setCurrentRow(0);
    page->ListBoxSysKomSTTX31AddRufNrKeyUp(Qt::Key_Delete);
    EXPECT_TRUE(STTX31AddRufNrCom2.isEmpty());
    EXPECT_TRUE(page->PanelX31AddAdresse->isHidden());
    EXPECT_TRUE(page->ButSysKomSTTX31AddRufNrNeu->isEnabled());

    // A blank answer creates nothing.
    dialogs.InputAnswers.append(QStringList{"   "});
    // Spaces alone trim to nothing, so no entry is added.
    page->ButSysKomSTTX31AddRufNrNeu->click();
    EXPECT_TRUE(STTX31AddRufNrCom2.isEmpty());
}

TEST_F(SysKomTransmissionPage, SatelliteDeviceAndSatelliteRules)
{
    TQueuedDialogService dialogs;
    TSystemKomFunc* b = open("025", 1);
    // The satellite fields are set directly and shown with DispParams; the change handlers are
    // then driven with choose.
    b->QivonelAktiv = true;
    b->QivonSatellit = 0;
    b->QivonDevice = 0;
    b->DispParams();
    // Satellite index 1 shows the frequency edit, hides the channel spin box and removes the alarm
    // tab.
    choose(page->CmbBoxSysKomQivonSatellit, 1, &TFrameSysKom::CmbBoxSysKomQivonSatellitChange);
    EXPECT_EQ(page->CmbBoxSysKomQivonSatellit->currentText(), "METEOSAT");
    EXPECT_FALSE(page->MaskEditSysKomQivonFrequenz->isHidden());
    EXPECT_TRUE(page->SpinEditSysKomQivonChannel->isHidden());
    EXPECT_FALSE(page->PageControlSysKomQivon->isTabVisible(TFrameSysKom::QivonAlarm));
    // Qivonel sends at most every 15 minutes, and a period covers the interval.
    choose(page->CmbBoxSysKomQivonSendeintervall, 1, &TFrameSysKom::CmbBoxSysKomQivonSendeintervallChange);
    EXPECT_EQ(page->CmbBoxSysKomQivonSendeintervall->currentText(), "15min");
    // Interval index 9 is set without its handler. The period combo shares the interval handler,
    // which raises period index 6 to an entry covering the interval, shown as 2h.
    page->CmbBoxSysKomQivonSendeintervall->setCurrentIndex(9);
    choose(page->CmbBoxSysKomQivonSendezeitraum, 6, &TFrameSysKom::CmbBoxSysKomQivonSendeintervallChange);
    EXPECT_EQ(page->CmbBoxSysKomQivonSendezeitraum->currentText(), "  2h");

    // Device 1, protocol 2, baud index 1 and parity off. Switching to satellite 2 forces 100 baud
    // on both rates and locks relay reset. It also checks and locks the parity box, renames
    // protocol entry 1 and selects it.
    b->QivonSatellit = 1;
    b->QivonDevice = 1;
    b->QivonProtTyp = 2;
    b->QivonBaudrate = 1;
    b->QivonZavJuvParity = 0;
    b->DispParams();
    EXPECT_TRUE(page->ChkBoxSysKomQivonZavJuvParity->isEnabled());
    choose(page->CmbBoxSysKomQivonSatellit, 2, &TFrameSysKom::CmbBoxSysKomQivonSatellitChange);
    EXPECT_EQ(page->CmbBoxSysKomQivonBaudrate->currentText(), "  100");
    EXPECT_EQ(page->CmbBoxSysKomQivonAlarmBaudrate->currentText(), "  100");
    EXPECT_FALSE(page->CmbBoxSysKomQivonRelayReset->isEnabled());
    EXPECT_TRUE(page->ChkBoxSysKomQivonZavJuvParity->isChecked());
    EXPECT_FALSE(page->ChkBoxSysKomQivonZavJuvParity->isEnabled());
    EXPECT_EQ(page->CmbBoxSysKomQivonProtocolTyp->itemText(1), "ZAV prot. DCP Ascii");
    EXPECT_EQ(page->CmbBoxSysKomQivonProtocolTyp->currentIndex(), 1);

    // GOES with "ZAV Juv 1200" at 1200 baud: the channel limit is 133.
    b->QivonSatellit = 1;
    // Device 3 at baud index 2 caps the channel at 133. Showing channel 200 therefore reports one
    // message and leaves the spin box at 0.
    b->QivonDevice = 3;
    b->QivonBaudrate = 2;
    b->QivonChannel = 200;
    dialogs.MessageAnswers.append(QList<int>{mrOk});
    b->DispParams();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Channel out of range! (1-133)");
    EXPECT_EQ(page->SpinEditSysKomQivonChannel->value(), 0);

    // Every position that is not hexadecimal becomes "0".
    page->MaskEditSysKomQivonMessageID->setText("12G4");
    // The check runs on leaving the edit. In "12G4" the 1, 2 and 4 stay, G turns into 0, and zeros
    // pad the text to eight digits.
    page->MaskEditSysKomQivonMessageIDExit();
    EXPECT_EQ(page->MaskEditSysKomQivonMessageID->text(), "12040000");
}

TEST_F(SysKomTransmissionPage, Com1SatelliteDataPeriodForTheProgrammingRoad)
{
    // Each case gives the transmitter state, the interval and period combo indices, and the
    // Com1SatDataPeriodSec expected after ReDispParams. -1 marks no transmitter and 0 an interval
    // of "---".
    const struct
    {
        bool active;
        int interval, period;
        int expected;
    } cases[] = {
        {true, 0, 6, 0},      // interval "---"
        {false, 7, 6, -1},    // no transmitter
        {true, 7, 6, 1800},   // 30 minutes of data every 30 minutes
        {true, 10, 7, 10800}, // the period covers the interval
    };
    for (const auto& c : cases) {
        TSystemKomFunc* b = open("025", 1);
        b->QivonelAktiv = c.active;
        b->QivonDevice = 1; // no 15-minute floor
        b->DispParams();
        // The indices are set without handlers, so ReDispParams alone turns them into seconds.
        // Interval 7 with period 6 gives 1800; interval 10 with period 7 gives 10800.
        page->CmbBoxSysKomQivonSendeintervall->setCurrentIndex(c.interval);
        page->CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(c.period);
        b->ReDispParams();
        EXPECT_EQ(Com1SatDataPeriodSec, c.expected) << c.interval;
        // The stored hours follow the seconds, e.g. 10800 seconds gives 3.
        if (c.active) {
            EXPECT_EQ(b->QivonSendezeitraum, b->QivonSendezeitraumSec / 3600);
        }
    }
    // COM2 leaves the value of COM1 alone.
    TSystemKomFunc* b = open("0252", 2);
    b->ReDispParams();
    EXPECT_EQ(Com1SatDataPeriodSec, 10800);
}

TEST_F(SysKomTransmissionPage, BackupPortShowsOnlyItsBackupTab)
{
    // The COM2 block is built and put in the tree before COM1 is opened, so storing backup mode on
    // COM1 can reach it.
    SetFamilyFlagsFromSelDeviceNo("0252");
    auto com2 = TSystemKomFunc::CreateExt(2);
    TSystemKomFunc* c2 = com2.get();
    tree.AddObject(nullptr, "COM2", std::move(com2));
    c2->ModemAktiv = 1;
    TSystemKomFunc* c1 = openKeepingTree("0252", 1);
    // Clicking the modem box switches the modem on through the page; mode 3 then offers the backup
    // box.
    page->ChkBoxSysKomModemAktiv->click();
    choose(page->CmbBoxSysKomSTTDataMode, 3, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    // Backup on COM1 stores 1 on COM1 and 2 on COM2. COM2 also takes COM1's data cycle: index 7 is
    // 10 minutes, i.e. 600 seconds.
    page->ChkBoxSysKomSTTBackupMode->setChecked(true);
    page->CmbBoxSysKomSTTDataCycle->setCurrentIndex(7); // 10min
    c1->ReDispParams();
    EXPECT_EQ(c1->STTBackupMode, 1);
    EXPECT_EQ(c2->STTBackupMode, 2);
    EXPECT_EQ(c2->STTDataCycle, 600);

    // COM1's frame pointer is cleared before its page is destroyed. The first tree node is then
    // picked, and reopen shows the COM2 block, as the ReDispParams on c2 below confirms.
    c1->Frame = nullptr;
    page.reset();
    node = tree.GetFirstNode();
    reopen();
    // A port in backup mode 2 shows the backup tab alone, with its own backup box hidden.
    for (STT t : {STT::STTGeneral, STT::STTTimeSlotCtrl, STT::STTX31AddTrans, STT::STTProtCRC})
        EXPECT_FALSE(stt(t)) << t;
    EXPECT_TRUE(stt(STT::STTBackup));
    EXPECT_TRUE(page->ChkBoxSysKomSTTBackupMode->isHidden());
    // The backup number edit is stored as COM2's data number, and its backup mode stays 2.
    page->EditSysKomSTTDataRufNrBU->setText("0711 99");
    c2->ReDispParams();
    EXPECT_EQ(c2->STTDataRufNr, "0711 99");
    EXPECT_EQ(c2->STTBackupMode, 2);
}

TEST_F(SysKomTransmissionPage, VrqGridNumbersItsRowsByType)
{
    // Three channel blocks give three grid rows, and row 1 starts with type EANA.
    for (const char* nr : {"0001", "0002", "0003"})
        channel(nr);
    TSystemKomFunc* b = openKeepingTree("025", 1);
    QTableWidget* grid = page->StrGridSysKomVRQ;
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 1)->text(), "EANA");
    const char* const types[] = {"EANA", "ETOR", "EANA"};
    // Each row's type is set through the popup handler on the selected cell of column 1.
    for (int r = 0; r < 3; ++r) {
        grid->setCurrentCell(r, 1);
        page->PopupSysKomVRQMenuClick(types[r]);
    }
    // Column 2 has a menu of 33 actions and column 0 none. The last action numbers rows within
    // their type: the first EANA and the ETOR get 0, the second EANA gets 1.
    QMenu* menu = page->StrGridSysKomVRQMenu(0, 2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 33);
    EXPECT_EQ(page->StrGridSysKomVRQMenu(0, 0), nullptr);
    page->StrGridSysKomVRQMenu(0, 2)->actions().last()->trigger();
    EXPECT_EQ(grid->item(0, 2)->text(), "0");
    EXPECT_EQ(grid->item(1, 2)->text(), "0");
    EXPECT_EQ(grid->item(2, 2)->text(), "1");

    // Taking back writes each row into one string. The checks pin the bytes at offsets 0 and 10
    // and the channel text after the first byte.
    b->ReDispParams();
    EXPECT_EQ(uint8_t(b->VRQKanalTypNo[0]), 32);
    EXPECT_EQ(b->VRQKanalTypNo.mid(1, 4), "0001");
    EXPECT_EQ(uint8_t(b->VRQKanalTypNo[10]), 33);
    // Reopening shows the same type and number on each row, read back from the stored string.
    reopen();
    QStringList shown;
    for (int r = 0; r < 3; ++r)
        shown << page->StrGridSysKomVRQ->item(r, 1)->text() + page->StrGridSysKomVRQ->item(r, 2)->text();
    EXPECT_EQ(shown, (QStringList{"EANA0", "ETOR0", "EANA1"}));
}

TEST_F(SysKomTransmissionPage, VrqAddressesInBothNotations)
{
    TQueuedDialogService dialogs;
    TSystemKomFunc* b = open("025", 1);
    // The decimal form is two digits and then two groups of four. The first part reaches 63 and
    // each group 4095, so 64 is refused with a message, and so is an empty edit.
    QLineEdit* adr = page->MaskEditSysKomVRQAdr[0];
    EXPECT_EQ(adr->text(), "16-0000-0000");
    adr->setText("64-0000-0000");
    dialogs.MessageAnswers.append(QList<int>{mrOk});
    EXPECT_FALSE(page->MaskEditSysKomVRQAdr1Exit(adr));
    adr->setText("63-4095-4095");
    EXPECT_TRUE(page->MaskEditSysKomVRQAdr1Exit(adr));
    adr->clear();
    dialogs.MessageAnswers.append(QList<int>{mrOk});
    EXPECT_FALSE(page->MaskEditSysKomVRQAdr1Exit(adr));
    adr->setText("63-4095-4095");

    // Switching to hex rewrites every edit while the stored value stays decimal digits.
    // 63-4095-4095 shows as 3F-FFF-FFF, and the default 16-0000-0000 as 10-000-000.
    page->ChkBoxSysKomVRQAdrHex->click();
    EXPECT_TRUE(VRQAdrInHex);
    EXPECT_EQ(b->VRQAdr1, "6340954095");
    EXPECT_EQ(page->MaskEditSysKomVRQAdr[0]->text(), "3F-FFF-FFF");
    EXPECT_EQ(page->MaskEditSysKomVRQAdr[1]->text(), "10-000-000");
    // The hex text passes the exit check, and ReDispParams leaves the stored form unchanged. Only
    // the two earlier refusals produced messages.
    EXPECT_TRUE(page->MaskEditSysKomVRQAdr1Exit(page->MaskEditSysKomVRQAdr[0]));
    b->ReDispParams();
    EXPECT_EQ(b->VRQAdr1, "6340954095");
    EXPECT_EQ(b->VRQAdr5[0], "1600000000");
    EXPECT_EQ(dialogs.Messages.size(), 2);
}

TEST_F(SysKomTransmissionPage, HttpGetDropsTheCredentialsOfPost)
{
    TSystemKomFunc* b = open("025", 1);
    b->ModemAktiv = 1;
    b->MdmGSMLANAktiv = 1;
    // Mode 4 with transfer type 3 and a user and password. The page checks basic authentication
    // and joins server name and script path into one URL.
    b->STTDataModeAktiv = 4;
    b->STTGPRSTransferTyp = 3;
    b->STTGPRSHTTPServerName = "example.org";
    b->STTGPRSHTTPScriptPath = "/in.php";
    b->STTGPRSHTTPUsername = "user";
    b->STTGPRSHTTPPassword = "secret";
    b->DispParams();
    EXPECT_TRUE(page->ChkBoxSysKomSTTGPRSHTTPBasicAuthentication->isChecked());
    EXPECT_EQ(page->EditSysKomSTTGPRSHTTPScriptURL->text(), "example.org/in.php");
    // Under type 3 the login is kept, and the post string built from the block is not empty.
    b->ReDispParams();
    EXPECT_EQ(b->STTGPRSHTTPUsername, "user");
    EXPECT_FALSE(EncodeSTTGPRSHTTPPostString(*b).isEmpty());

    // Communication type 2 hides the login edits. Taking back then stores type 2 and clears user
    // and password, so the post string is empty while server and path stay.
    choose(page->CmbBoxSysKomSTTGPRSCommTyp, 2, &TFrameSysKom::CmbBoxSysKomSTTGPRSCommTypChange);
    EXPECT_TRUE(page->EditSysKomSTTGPRSHTTPUsername->isHidden());
    b->ReDispParams();
    EXPECT_EQ(b->STTGPRSTransferTyp, 2);
    EXPECT_TRUE(b->STTGPRSHTTPUsername.isEmpty());
    EXPECT_TRUE(b->STTGPRSHTTPPassword.isEmpty());
    EXPECT_TRUE(EncodeSTTGPRSHTTPPostString(*b).isEmpty()); // parameter 39 goes out empty
    EXPECT_EQ(b->STTGPRSHTTPServerName, "example.org");
    EXPECT_EQ(b->STTGPRSHTTPScriptPath, "/in.php");
}

TEST_F(SysKomTransmissionPage, CustomCodeFilesAreCutAndUnreadableOnesRefused)
{
    TQueuedDialogService dialogs;
    TestTempDir dir;
    // 12000 bytes on disk; loading cuts the memo to 10000 characters.
    ASSERT_TRUE(dir.write("code.txt", QByteArray(12000, 'x')));
    const QString path = dir.file("code.txt");
    open("025", 1);
    dialogs.FileAnswers.append(QStringList{path});
    page->ButSysKomSTTGPRSCustomClick();
    EXPECT_EQ(dialogs.FileCaptions.value(0), "Load custom-built code file");
    EXPECT_EQ(page->MemoSysKomSTTGPRSCustom->toPlainText().size(), 10000);

    // A file that cannot be read gives one message and leaves the memo's earlier text in place.
    page->MemoSysKomQivonCustom->setPlainText("kept");
    dialogs.FileAnswers.append(QStringList{dir.file("missing.txt")});
    dialogs.MessageAnswers.append(QList<int>{mrOk});
    page->LoadCustomCode(page->MemoSysKomQivonCustom);
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(page->MemoSysKomQivonCustom->toPlainText(), "kept");
}

// Every control's value, by name.
QMap<QString, QString> transmissionControlValues(const QWidget* page)
{
    // Keyed by object name so that two showings can be compared. Line edits without a name are
    // skipped; the other kinds are not, so unnamed ones share the empty key and the last one read
    // wins.
    QMap<QString, QString> v;
    for (const QLineEdit* e : page->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            v[e->objectName()] = e->text();
    for (const QComboBox* c : page->findChildren<QComboBox*>())
        v[c->objectName()] = c->currentText();
    for (const QCheckBox* c : page->findChildren<QCheckBox*>())
        v[c->objectName()] = c->isChecked() ? "1" : "0";
    for (const QSpinBox* s : page->findChildren<QSpinBox*>())
        v[s->objectName()] = QString::number(s->value());
    for (const QTimeEdit* t : page->findChildren<QTimeEdit*>())
        v[t->objectName()] = t->time().toString();
    for (const QPlainTextEdit* m : page->findChildren<QPlainTextEdit*>())
        v[m->objectName()] = m->toPlainText();
    // A list is recorded as its checked channels, joined without separators.
    for (const QListWidget* l : page->findChildren<QListWidget*>())
        v[l->objectName()] = QString::fromLatin1(TFrameSysKom::SysKomCheckedChannels(l));
    return v;
}

// The Inmarsat tab's channel list is filled from the block's channel text:
// one item per channel block, those of the text checked.
TEST_F(SysKomTransmissionPage, InmarsatTabListsTheChannelsOfItsText)
{
    // Three channel blocks give three items.
    channel("0001");
    channel("0002");
    channel("0003");
    TSystemKomFunc* b = openKeepingTree("025", 1);
    ASSERT_TRUE(b);
    // The text names 0003 before 0001, but the result keeps list order, so it reads 00010003 and
    // 0002 stays unchecked.
    page->TabSheetSysKomInmarsatEnter("00030001000");
    QListWidget* list = page->ChkLstBoxSysKomInmarsatChanToSend;
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "0002");
    EXPECT_EQ(TFrameSysKom::SysKomCheckedChannels(list), "00010003");
}

TEST_F(SysKomTransmissionPage, WhatThePageTakesIsShownAgain)
{
    channel("0001");
    channel("0002");
    TSystemKomFunc* b = openKeepingTree("025", 1);
    // Modem and GSM are switched on by click so the page's handlers run; mode 4 then shows the
    // GPRS tabs.
    page->ChkBoxSysKomModemAktiv->click();
    page->ChkBoxSysKomMdmGSMAktiv->click();
    choose(page->CmbBoxSysKomSTTDataMode, 4, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    page->CmbBoxSysKomSTTGPRSCycle->setCurrentIndex(12);
    page->CmbBoxSysKomSTTGPRSCycleLimitLvl[0]->setCurrentIndex(11);
    page->DTPickerSysKomSTTGPRSCycleOffset->setTime(QTime(1, 2, 3));
    check(page->ChkLstBoxSysKomSTTGPRSChanToSend, 1);
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSProvAccessPointName")->setText("apn");
    FindControl<QLineEdit>(page.get(), "EditSysKomSTTGPRSFTPServerName")->setText("ftp.example.org");
    // Some inputs are changed on the way in. Port 99999 is capped at 65535, redundant server index
    // 1 stores 2, and the offset 01:02:03 is 3723 seconds. The time-sync URL is split into server
    // name and a path starting with '/'.
    page->EditSysKomSTTGPRSFTPPort->setText("99999");
    page->ChkBoxSysKomSTTGPRSFTP2RedundantSrv->setChecked(true);
    page->CmbBoxSysKomSTTGPRSFTP2RedundantSrv->setCurrentIndex(1);
    page->EditSysKomSTTGPRSHTTPTsyScriptURL->setText("time.example.org/t.php");
    page->MemoSysKomSTTGPRSCustom->setPlainText("a\nb");
    FindControl<QSpinBox>(page.get(), "SpinEditSysKomOrbcomGatewayID")->setValue(7);
    // Blanks around the ID are trimmed, and the slave address stores the one character typed.
    // Unchecking permanent power stores 1, and the frequency text is stored in the block's own
    // form.
    page->EditSysKomOrbcomTransmitterID->setText(" id@example.org ");
    page->CmbBoxSysKomSDISlaveAdr->setCurrentText("z");
    page->CmbBoxSysKomInmarsatIntervall->setCurrentIndex(13);
    page->ChkBoxSysKomInmarsatPermaPower->setChecked(false);
    check(page->ChkLstBoxSysKomInmarsatChanToSend, 0);
    page->MaskEditSysKomQivonFrequenz->setText("401.7010");
    page->MaskEditSysKomQivonMessageID->setText("ABCD1234");
    b->ReDispParams();
    EXPECT_EQ(b->STTGPRSFTPPort, 65535);
    EXPECT_EQ(b->STTGPRSFTP2RedundantSrv, 2);
    EXPECT_EQ(b->STTGPRSChanToSend, "0002");
    EXPECT_EQ(b->STTGPRSCycleOffset, 3723);
    EXPECT_EQ(b->STTGPRSHTTPTsyServerName, "time.example.org");
    EXPECT_EQ(b->STTGPRSHTTPTsyScriptPath, "/t.php");
    EXPECT_EQ(b->QivonFrequenz, "17010 ");
    EXPECT_EQ(b->InmarsatPermaPower, 1);
    EXPECT_EQ(b->SDISlaveAdr, 'z');
    EXPECT_EQ(b->OrbcomTransmitterID, "id@example.org");
    // After taking back in mode 4, the GPRS sub-function flag is set and the plain data flag
    // cleared.
    EXPECT_GT(b->STTGPRSDataPeriod20KB, 0);
    ASSERT_TRUE(SysKomSubFuncs[SysKomSTTGPRS][1]);
    EXPECT_FALSE(SysKomSubFuncs[SysKomSTTData][1]);
    // The snapshot is taken after DispParams, so it holds the shown form of what was stored. A
    // reopen must show the same value on each named control.
    b->DispParams();
    const QMap<QString, QString> before = transmissionControlValues(page.get());

    reopen();
    const QMap<QString, QString> after = transmissionControlValues(page.get());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

// The logger takes only table values: what is missing is replaced when the
// page is shown and stored so when it is left.
TEST_F(SysKomTransmissionPage, StoredValuesOutsideTheTablesAreReplaced)
{
    TSystemKomFunc* b = open("025", 1);
    b->QivonDevice = 1;
    // 5000 s, one day and 1000 s are not table entries. Showing picks the entries 2h and 1h and
    // raises the alarm interval 5 to 15. Taking back stores 7200, 3600 and 3600.
    b->QivonSendezeitraumSec = 5000;
    b->STTDataCycle = 3600;
    b->STTDataCycleLimitLvl1 = 86400;
    b->OrbcomSendeIntervall = 1000;
    b->QivonAlarmSendeIntervall = 5;
    b->DispParams();
    EXPECT_EQ(page->CmbBoxSysKomQivonSendezeitraum->currentText(), "  2h");
    EXPECT_EQ(page->CmbBoxSysKomSTTDataCycleLimitLvl[0]->currentText(), " 1h  ");
    EXPECT_EQ(FindControl<QSpinBox>(page.get(), "SpinEditSysKomQivonAlarmSendeintervall")->value(), 15);
    b->ReDispParams();
    EXPECT_EQ(b->QivonSendezeitraumSec, 7200);
    EXPECT_EQ(b->STTDataCycleLimitLvl1, 3600);
    EXPECT_EQ(b->OrbcomSendeIntervall, 3600);

    // An interval of 14400 s with a 3600 s period: the period is raised to cover the interval,
    // 14400 s, which is 4 in hours.
    b->QivonSendeIntervall = 14400;
    b->QivonSendezeitraumSec = 3600;
    b->DispParams();
    b->ReDispParams();
    EXPECT_EQ(b->QivonSendezeitraumSec, 14400);
    EXPECT_EQ(b->QivonSendezeitraum, 4);
}

// ---- printout ----

class SysKomTransmissionPrint : public ::testing::Test
{
protected:
    // LanguageOffset 10000 selects the texts the expected strings are written in. XMLPrintMode is
    // global, so it starts off here and TearDown turns it off again.
    void SetUp() override
    {
        LanguageOffset = 10000;
        XMLPrintMode = false;
        SetFamilyFlagsFromSelDeviceNo("025");
    }
    void TearDown() override { XMLPrintMode = false; }
};

TEST_F(SysKomTransmissionPrint, DataTransmissionLines)
{
    // Mode 3 with a 3600 s cycle prints 1h, and the send time of 5400 s prints as 01:30. The CRC
    // protocol is named, the channels are joined with " / ", and five cycle-limit lines appear.
    // There are no platform tags outside XML mode.
    TSystemKomFunc f(1);
    f.ModemAktiv = 1;
    f.STTDataModeAktiv = 3;
    f.STTDataCycle = 3600;
    f.STTTimeCtrlSendezeit = 5400;
    f.STTDataRufNr = "0711 1";
    f.STTDataProtTyp = 2;
    f.STTDataChanToSend = "00010002";
    const QByteArray s = f.XMLPrintParams({});
    EXPECT_TRUE(s.contains("Line  (Analog/ISDN/GSM)"));
    EXPECT_TRUE(s.contains(" 1h\r\n")) << s.data();
    EXPECT_TRUE(s.contains(" 01:30\r\n"));
    EXPECT_TRUE(s.contains("ZAV protocol binary CRC"));
    EXPECT_TRUE(s.contains(" 3 / 5\r\n"));
    EXPECT_TRUE(s.contains("0001 / 0002"));
    EXPECT_EQ(s.count("Cycle Limit"), 5);
    EXPECT_FALSE(s.contains("STATIONPLATFORM"));
}

TEST_F(SysKomTransmissionPrint, SatellitePlatformLinesAreExportOnly)
{
    TQueuedDialogService dialogs;
    TSystemKomFunc f(1);
    f.QivonelAktiv = true;
    f.QivonMessageID = "0000ABCD";
    f.QivonSendezeit = 3661;
    f.QivonSendezeitraum = 0;
    // Outside XML mode the platform ID is not printed, and PassPrintContext leaves the export flag
    // off.
    TPrintContext pc;
    EXPECT_FALSE(f.XMLPrintParams(pc).contains("0000ABCD"));
    f.PassPrintContext(pc);
    EXPECT_FALSE(pc.ExportSatelliteTransmission);

    // In XML mode the platform tags appear, and the send time of 3661 s prints as 01:01:01. The
    // zero period is reported once, and the context then marks the satellite export.
    XMLPrintMode = true;
    dialogs.MessageAnswers.append(QList<int>{mrOk});
    const QByteArray x = f.XMLPrintParams({});
    EXPECT_TRUE(x.contains("<STATIONPLATFORMID>0000ABCD</STATIONPLATFORMID>"));
    EXPECT_TRUE(x.contains("<STATIONPLATFORMBAUDRATE>100</STATIONPLATFORMBAUDRATE>"));
    EXPECT_TRUE(x.contains("<STATIONPLATFORMTRANSMISSIONTIME>01:01:01</STATIONPLATFORMTRANSMISSIONTIME>"));
    EXPECT_TRUE(
        x.contains("<STATIONPLATFORMTRANSMISSIONINTERVAL>3600</STATIONPLATFORMTRANSMISSIONINTERVAL>"));
    EXPECT_FALSE(x.contains("TRANSMISSIONCHANNELS")); // Brixomat proper has no satellite channel list
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Please check parameter  STATIONPLATFORMDATAPERIOD ! (is zero)");
    f.PassPrintContext(pc);
    EXPECT_TRUE(pc.ExportSatelliteTransmission);
}

} // namespace
