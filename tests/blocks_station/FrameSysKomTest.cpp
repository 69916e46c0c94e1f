// The serial-port page offscreen: what the block shows and takes back, the
// tab rules of the connected device, the modem, GSM and LAN rules, presets,
// the activation times and the printout lines of the port.
#include "blocks/station/ports/FrameSysKom.h"
#include "FrameSysKomFixture.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "support/ParamCapture.h"
#include "support/QueuedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST_F(FrameSysKomTest, ModemOffShowsTheOtherDevicesOnBrixomatCom1)
{
    // The fixture's open already ran DispParams on the new block, so the fields set below reach
    // the page only through the second DispParams call.
    TSystemKomFunc* b = open("025", 1);
    b->ModemAktiv = 1;
    b->MdmGSMLANAktiv = 1;
    b->STTDataModeAktiv = 1;
    b->DispParams();
    EXPECT_TRUE(shown(Tab::TabSTTData));
    EXPECT_FALSE(shown(Tab::TabQivonel));
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentText(), "SMS   (GSM)");
    EXPECT_FALSE(page->PanelSysKomMdmGSMAktiv->isHidden());

    // Turning the modem off clears the GSM and LAN boxes, hides the GSM panel and returns the mode
    // list to its placeholder at index 0, which hides the data tab again.
    page->ChkBoxSysKomModemAktiv->click();
    EXPECT_FALSE(page->ChkBoxSysKomMdmGSMAktiv->isChecked());
    EXPECT_FALSE(page->ChkBoxSysKomMdmLANAktiv->isChecked());
    EXPECT_TRUE(page->PanelSysKomMdmGSMAktiv->isHidden());
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentIndex(), 0);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentText(), " ---");
    EXPECT_FALSE(shown(Tab::TabSTTData));
    for (Tab t : {Tab::TabQivonel, Tab::TabInmarsat, Tab::TabOrbcom, Tab::TabSDISlave})
        EXPECT_TRUE(shown(t)) << t;
    EXPECT_FALSE(shown(Tab::TabVRQ)); // French texts only
    // ReDispParams copies the page back into the block, so the zeros show that the click reached
    // the block's own fields and not just the controls.
    b->ReDispParams();
    EXPECT_EQ(b->ModemAktiv, 0);
    EXPECT_EQ(b->MdmGSMLANAktiv, 0);
}

TEST_F(FrameSysKomTest, LanAdapterLocksModeAndBaudRate)
{
    TSystemKomFunc* b = open("025", 1);
    // The click turns the modem on for the fresh block, which the ASSERT then needs before the LAN
    // box can be used.
    page->ChkBoxSysKomModemAktiv->click();
    ASSERT_TRUE(page->ChkBoxSysKomMdmLANAktiv->isEnabled());
    page->ChkBoxSysKomMdmLANAktiv->click();
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentText(), "LAN-Adapter  (eDevice)");
    EXPECT_FALSE(page->CmbBoxSysKomSTTDataMode->isEnabled());
    EXPECT_EQ(page->CmbBoxSysKomBaudrate->currentText(), "57600");
    EXPECT_FALSE(page->CmbBoxSysKomBaudrate->isEnabled());
    EXPECT_FALSE(page->ChkBoxSysKomMdmGSMAktiv->isEnabled());
    b->ReDispParams();
    // LAN is stored as 2 in the shared GSM/LAN field, while GSM is 1 (see the first test). Baud
    // rate 6 is the stored form of 57600.
    EXPECT_EQ(b->MdmGSMLANAktiv, 2);
    EXPECT_EQ(b->SysBaudrate, 6);

    // Unchecking LAN frees the mode, baud rate and GSM controls again and puts the placeholder
    // back as item 5.
    page->ChkBoxSysKomMdmLANAktiv->click();
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentIndex(), 0);
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->itemText(5), " ---");
    EXPECT_TRUE(page->CmbBoxSysKomSTTDataMode->isEnabled());
    EXPECT_TRUE(page->CmbBoxSysKomBaudrate->isEnabled());
    EXPECT_TRUE(page->ChkBoxSysKomMdmGSMAktiv->isEnabled());
}

TEST_F(FrameSysKomTest, GsmRewritesTheModeItems)
{
    open("025", 1);
    page->ChkBoxSysKomModemAktiv->click();
    // With the modem on but GSM off, items 1 and 4 are placeholders marked GSM; checking GSM turns
    // them into SMS and GPRS.
    EXPECT_EQ(modeItems(), (QStringList{" ---", " ---  (GSM)", "X.31 (ISDN D-Kanal)",
                                        "Line  (Analog/ISDN/GSM)", " ---  (GSM)", " ---"}));
    page->ChkBoxSysKomMdmGSMAktiv->click();
    EXPECT_EQ(modeItems()[1], "SMS   (GSM)");
    EXPECT_EQ(modeItems()[4], "GPRS  (GSM)");
    EXPECT_FALSE(page->ChkBoxSysKomMdmLANAktiv->isEnabled());
    // GPRS is selected here so that unchecking GSM must both rename item 4 and move the selection
    // back to index 0.
    page->CmbBoxSysKomSTTDataMode->setCurrentIndex(4);
    page->ChkBoxSysKomMdmGSMAktiv->click();
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->currentIndex(), 0);
    EXPECT_EQ(modeItems()[4], " ---  (GSM)");
}

TEST_F(FrameSysKomTest, SwitchingOutputGovernsTheActivationControls)
{
    TSystemKomFunc* b = open("025", 1);
    b->ModemAktiv = 1;
    b->MdmKlemmeCtrl = 1;
    // Times are seconds from midnight: 6 * 3600 = 21600 shows as "06:00". An unused slot shows as
    // "29:59".
    b->MdmSchaltzeit = {6 * 3600, SysKomUnusedTime, SysKomUnusedTime, SysKomUnusedTime};
    b->DispParams();
    EXPECT_EQ(page->MaskEditSysKomMdmCtrlActTime[0]->text(), "06:00");
    EXPECT_EQ(page->MaskEditSysKomMdmCtrlActTime[1]->text(), "29:59");
    EXPECT_TRUE(page->MaskEditSysKomMdmCtrlActTime[0]->isEnabled());
    EXPECT_TRUE(control<QSpinBox>("SpinEditSysKomMdmCtrlActDauer")->isEnabled());

    // "---" disables everything, whatever the modem box says.
    page->CmbBoxSysKomMdmCtrlKlemme->setCurrentIndex(0);
    // The change handler is called by hand with the combo as sender, so the test does not rely on
    // a signal from setCurrentIndex.
    page->CmbBoxSysKomMdmCtrlKlemmeChange(page->CmbBoxSysKomMdmCtrlKlemme);
    for (QWidget* w : std::initializer_list<QWidget*>{
             page->MaskEditSysKomMdmCtrlActTime[0], page->MaskEditSysKomMdmCtrlActTime[3],
             control<QLabel>("LblSysKomMdmCtrlActTime12"), control<QLabel>("LblSysKomMdmCtrlActTimeSlash2"),
             control<QSpinBox>("SpinEditSysKomMdmCtrlActDauer"), control<QLabel>("LblSysKomMdmCtrlActDauer"),
             control<QSpinBox>("SpinEditSysKomMdmCtrlActLagTime"),
             control<QLabel>("LblSysKomMdmCtrlActLagTime")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // A time past the day becomes the switched-off time; with none left
    // valid the duration goes too.
    page->CmbBoxSysKomMdmCtrlKlemme->setCurrentIndex(2);
    page->CmbBoxSysKomMdmCtrlKlemmeChange(page->CmbBoxSysKomMdmCtrlKlemme);
    // "25:10" is past 24:00, so leaving the field turns it into the unused time. No slot is valid
    // then, so the duration box is disabled.
    page->MaskEditSysKomMdmCtrlActTime[0]->setText("25:10");
    page->MskEdiSysKomMdmCtrlActTimeXExit(page->MaskEditSysKomMdmCtrlActTime[0]);
    EXPECT_EQ(page->MaskEditSysKomMdmCtrlActTime[0]->text(), "29:59");
    EXPECT_FALSE(control<QSpinBox>("SpinEditSysKomMdmCtrlActDauer")->isEnabled());
    page->MaskEditSysKomMdmCtrlActTime[2]->setText("23:59");
    page->MskEdiSysKomMdmCtrlActTimeXExit(page->MaskEditSysKomMdmCtrlActTime[2]);
    EXPECT_TRUE(control<QSpinBox>("SpinEditSysKomMdmCtrlActDauer")->isEnabled());
    // A cleared field is also taken back as unused. So the block holds slot 0 unused, slot 1 still
    // unused, slot 2 = 23 * 3600 + 59 * 60 = 86340 and slot 3 unused.
    page->MaskEditSysKomMdmCtrlActTime[3]->clear();
    b->ReDispParams();
    // The terminal index is stored as chosen: index 2 on the page gives MdmKlemmeCtrl 2.
    EXPECT_EQ(b->MdmKlemmeCtrl, 2);
    EXPECT_EQ(b->MdmSchaltzeit,
              (QVector<int32_t>{SysKomUnusedTime, SysKomUnusedTime, 23 * 3600 + 59 * 60, SysKomUnusedTime}));
}

TEST_F(FrameSysKomTest, Com2LacksSatelliteSdiAddressAndPassword)
{
    // The second port never shows the satellite and SDI slave tabs. It shows the Inmarsat tab only
    // while its modem is off, as the loop checks for both settings.
    TSystemKomFunc* b = open("025", 2);
    for (bool modem : {false, true}) {
        b->ModemAktiv = modem;
        b->DispParams();
        EXPECT_FALSE(shown(Tab::TabQivonel));
        EXPECT_FALSE(shown(Tab::TabSDISlave));
        EXPECT_EQ(shown(Tab::TabInmarsat), !modem);
    }
    // isVisibleTo is measured against the page because the page is never shown on screen, so plain
    // isVisible would be false for every control.
    EXPECT_FALSE(page->MaskEditSysKomGeraetAdresse->isVisibleTo(page.get()));
    EXPECT_FALSE(page->MaskEditSysKomBedienCode1->isVisibleTo(page.get()));
    EXPECT_FALSE(control<QLabel>("LblSysKomGeraetAdresse")->isVisibleTo(page.get()));
    EXPECT_FALSE(page->ChkBoxSysKomIrDAdisable->isVisibleTo(page.get()));
    // The second port's preset list has ten entries. The check on the tenth also guards against an
    // off-by-one in the list.
    ASSERT_EQ(page->CmbBoxSysKomMdmPreset->count(), 10);
    EXPECT_EQ(page->CmbBoxSysKomMdmPreset->itemText(9), "MicroLink 56k i Voice");
    EXPECT_TRUE(page->ChkBoxSysKomMdmManagerAktiv->isEnabled()); // COM2 with the modem on
}

TEST_F(FrameSysKomTest, ACheckedDeviceLeavesOnlyItsOwnTab)
{
    // A checked Inmarsat device hides every other device tab and the modem tab, and locks the baud
    // rate and address.
    TSystemKomFunc* b = open("025", 1);
    b->InmarsatAktiv = true;
    b->DispParams();
    EXPECT_TRUE(shown(Tab::TabInmarsat));
    for (Tab t : {Tab::TabModem, Tab::TabQivonel, Tab::TabOrbcom, Tab::TabSDISlave, Tab::TabSTTData})
        EXPECT_FALSE(shown(t)) << t;
    EXPECT_FALSE(page->CmbBoxSysKomBaudrate->isEnabled());
    EXPECT_FALSE(page->MaskEditSysKomGeraetAdresse->isEnabled());
    // Unchecking the device by a click brings back all the tabs and the baud rate box without a
    // new DispParams.
    page->ChkBoxSysKomInmarsatAktiv->click();
    for (Tab t : {Tab::TabModem, Tab::TabQivonel, Tab::TabOrbcom, Tab::TabSDISlave, Tab::TabInmarsat})
        EXPECT_TRUE(shown(t)) << t;
    EXPECT_TRUE(page->CmbBoxSysKomBaudrate->isEnabled());
}

TEST_F(FrameSysKomTest, ZelvaneOffersItsOwnLists)
{
    // The "027" family has its own baud list without 115200, its own terminal names and five mode
    // items, and it hides the IrDA, LAN and backup boxes.
    TSystemKomFunc* b = open("027", 1);
    EXPECT_EQ(items(page->CmbBoxSysKomBaudrate),
              (QStringList{"2400", "4800", "9600", "19200", "38400", "57600"}));
    EXPECT_EQ(items(page->CmbBoxSysKomMdmCtrlKlemme), (QStringList{"---", "M 3-4", "M 1-2"}));
    EXPECT_EQ(page->CmbBoxSysKomSTTDataMode->count(), 5);
    EXPECT_FALSE(page->ChkBoxSysKomIrDAdisable->isVisibleTo(page.get()));
    EXPECT_FALSE(page->ChkBoxSysKomMdmLANAktiv->isVisibleTo(page.get()));
    EXPECT_FALSE(page->ChkBoxSysKomSTTBackupMode->isVisibleTo(page.get()));
    EXPECT_TRUE(shown(Tab::TabQivonel));
    for (Tab t : {Tab::TabInmarsat, Tab::TabOrbcom, Tab::TabSDISlave})
        EXPECT_FALSE(shown(t)) << t;

    page->CmbBoxSysKomBaudrate->setCurrentIndex(0);
    b->ReDispParams();
    // The stored baud value is the list index plus one: index 0 ("2400") gives 1, and "57600" at
    // index 5 gives 6.
    EXPECT_EQ(b->SysBaudrate, 1);
    EXPECT_TRUE(b->XMLPrintParams({}).contains("2400 (8N1)"));

    // A stored 115200 is lowered with a warning when the page is shown.
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    // 7 is the stored 115200, which this family lacks. DispParams lowers it to 6 in the block
    // itself, not only on the page.
    b->SysBaudrate = 7;
    b->DispParams();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Baudrate COM1 changed (115200 => 57600)!");
    EXPECT_EQ(b->SysBaudrate, 6);
    EXPECT_EQ(page->CmbBoxSysKomBaudrate->currentText(), "57600");
}

TEST_F(FrameSysKomTest, AddressPasswordAndPinAreCleaned)
{
    TSystemKomFunc* b = open("025", 1);
    const struct
    {
        const char* address;
        const char* expected;
    } addresses[] = {{"12", "0012"}, {"", "0001"}, {"98765", "9876"}};
    for (const auto& c : addresses) {
        page->MaskEditSysKomGeraetAdresse->setText(c.address);
        b->ReDispParams();
        EXPECT_EQ(b->GeraetAdresse, c.expected) << c.address;
        EXPECT_EQ(page->MaskEditSysKomGeraetAdresse->text(), c.expected);
    }
    // A stored address is shown as it stands, letters included, and is not reformatted for
    // display.
    b->GeraetAdresse = "00AB"; // as read from "ab"
    b->DispParams();
    EXPECT_EQ(page->MaskEditSysKomGeraetAdresse->text(), "00AB");

    // The password is trimmed and upper-cased, and an empty edit stores an empty password.
    page->MaskEditSysKomBedienCode1->setText(" ab1 ");
    b->ReDispParams();
    EXPECT_EQ(b->BedienCode1, "AB1");
    page->MaskEditSysKomBedienCode1->clear();
    b->ReDispParams();
    EXPECT_EQ(b->BedienCode1, "");

    // Stored: four digits; other digits empty; anything else keeps the PIN.
    const struct
    {
        const char* typed;
        const char* stored;
    } pins[] = {{"1234", "1234"}, {"12a4", "1234"}, {"ABCD", "1234"},
                {"123", ""},      {"5678", "5678"}, {"", ""}};
    for (const auto& c : pins) {
        page->EditSysKomMdmGsmSimPIN->setText(c.typed);
        b->ReDispParams();
        EXPECT_EQ(b->MdmGsmSimPIN, c.stored) << c.typed;
    }
    // Typing: digits only; a letter is refused with the message and the
    // edit shows what it held before, so the block keeps its PIN (the full
    // edit then takes no more keys).
    const struct
    {
        const char* before;
        bool replace; // the typing replaces the whole text
        const char* keys;
        const char* shown;
        int refused;
        const char* stored;
    } typing[] = {{"", false, "12a3", "123", 1, ""},
                  {"5678", true, "abcd", "5678", 1, "5678"},
                  {"", false, "0123", "0123", 0, "0123"}};
    for (const auto& c : typing) {
        TQueuedDialogService dialogs;
        // One OK answer is queued per refusal the row expects, so the message count below can be
        // checked exactly.
        for (int n = 0; n < c.refused; ++n)
            dialogs.MessageAnswers.enqueue(mrOk);
        b->MdmGsmSimPIN = c.before;
        b->DispParams();
        // The PIN edit can be disabled by the block's settings, and QTest key events are not
        // delivered to a disabled widget.
        page->EditSysKomMdmGsmSimPIN->setEnabled(true);
        if (c.replace)
            page->EditSysKomMdmGsmSimPIN->selectAll();
        QTest::keyClicks(page->EditSysKomMdmGsmSimPIN, c.keys);
        EXPECT_EQ(page->EditSysKomMdmGsmSimPIN->text(), c.shown) << c.keys;
        ASSERT_EQ(dialogs.Messages.size(), c.refused) << c.keys;
        for (const TMessageDlgRequest& m : dialogs.Messages) {
            EXPECT_EQ(m.Text, "The SIM PIN may only contain digits!");
            EXPECT_EQ(m.Kind, mtError);
        }
        b->ReDispParams();
        EXPECT_EQ(b->MdmGsmSimPIN, c.stored) << c.keys;
    }
    EXPECT_EQ(page->EditSysKomMdmGsmSimPIN->echoMode(), QLineEdit::Password);
    // The password edit echoes plainly while empty and switches to password echo once it holds
    // text.
    EXPECT_EQ(page->MaskEditSysKomBedienCode1->echoMode(), QLineEdit::Normal); // empty
    page->MaskEditSysKomBedienCode1->setText("X");
    EXPECT_EQ(page->MaskEditSysKomBedienCode1->echoMode(), QLineEdit::Password);
}

TEST_F(FrameSysKomTest, TextsAreCutAndPadded)
{
    TSystemKomFunc* b = open("025", 1);
    // The init string is trimmed, PDU strings are right-padded with zeros to six characters
    // ("0011" becomes "001100"), and leading zeros are dropped in each IP octet.
    page->EditSysKomMdmInit->setText("  AT&F  ");
    page->EditSysKomMdmGSMPDUStr1->setText("0011");
    page->EditSysKomMdmGSMPDUStr2->setText("AB");
    page->EditSysKomMdmLANIPAdr->setText("192.168.001.002");
    page->EditSysKomMdmLANIPGateway->clear();
    b->ReDispParams();
    EXPECT_EQ(b->ModemInitStr, "AT&F");
    EXPECT_EQ(page->EditSysKomMdmInit->text(), "AT&F");
    EXPECT_EQ(b->MdmGsmSmsPduStr1, "001100");
    EXPECT_EQ(b->MdmGsmSmsPduStr2, "AB0000");
    EXPECT_EQ(b->MdmLANIPAdr, "192.168.1.2");
    EXPECT_EQ(b->MdmLANIPGateway, "");
    EXPECT_EQ(page->EditSysKomMdmLANIPAdr->text(), "192.168.1.2");
}

// Stored texts the page would pad or read as an address stay, also when the
// focus only passes through; an edited one is normalised on leaving it.
TEST_F(FrameSysKomTest, PduAndAddressTextsAreNormalisedOnlyOnceEdited)
{
    TSystemKomFunc* b = open("025", 1);
    b->MdmGsmSmsPduStr1 = "1019";
    b->MdmGsmSmsPduStr2 = "1020";
    b->MdmLANIPAdr = "1027";
    b->MdmLANIPGateway = "x";
    b->DispParams();
    // The exit handlers run without an edit first, so the stored texts, which are not valid
    // addresses or full PDU strings, must come back unchanged.
    page->EditSysKomMdmLANIPExit(page->EditSysKomMdmLANIPAdr);
    page->EditSysKomMdmLANIPExit(page->EditSysKomMdmLANIPGateway);
    EXPECT_EQ(page->EditSysKomMdmLANIPAdr->text(), "1027");
    b->ReDispParams();
    EXPECT_EQ(b->MdmGsmSmsPduStr1, "1019");
    EXPECT_EQ(b->MdmGsmSmsPduStr2, "1020");
    EXPECT_EQ(b->MdmLANIPAdr, "1027");
    EXPECT_EQ(b->MdmLANIPGateway, "x");

    page->EditSysKomMdmLANIPAdr->setText("10.001.2.3");
    page->EditSysKomMdmLANIPExit(page->EditSysKomMdmLANIPAdr);
    EXPECT_EQ(page->EditSysKomMdmLANIPAdr->text(), "10.1.2.3");
}

TEST_F(FrameSysKomTest, PresetsFillTheInitStringAndFindItAgain)
{
    TSystemKomFunc* b = open("025", 1);
    b->ModemAktiv = 1;
    b->MdmGSMLANAktiv = 1;
    b->MdmGsmSimPIN = "1234";
    b->DispParams();
    EXPECT_EQ(page->CmbBoxSysKomMdmPreset->currentIndex(), -1); // the fill leaves the list empty

    const struct
    {
        const char* init;
        int row;
    } lookups[] = {{"ATE0Q0X0&D0S0=5", 1}, {"ate0q0x0&d0s0=5", 1}, {"AT&FE0X3\\T12&D0S0=5", 8}};
    for (const auto& c : lookups) {
        page->EditSysKomMdmInit->setText(c.init); // a differing case keeps the row before
        EXPECT_EQ(page->CmbBoxSysKomMdmPreset->currentIndex(), c.row) << c.init;
    }

    // Choosing a preset writes its init string. Row 7 also clears and disables the SIM PIN with
    // its label, and row 8 enables the PIN again.
    page->CmbBoxSysKomMdmPreset->setCurrentIndex(7);
    page->CmbBoxSysKomMdmPresetChange(page->CmbBoxSysKomMdmPreset);
    EXPECT_EQ(page->EditSysKomMdmInit->text(), "AT&FQ0E0X0&D0S0=5");
    EXPECT_EQ(page->EditSysKomMdmGsmSimPIN->text(), "");
    EXPECT_FALSE(page->EditSysKomMdmGsmSimPIN->isEnabled());
    EXPECT_FALSE(control<QLabel>("LblSysKomMdmGSMSimPIN2")->isEnabled());
    page->CmbBoxSysKomMdmPreset->setCurrentIndex(8);
    page->CmbBoxSysKomMdmPresetChange(page->CmbBoxSysKomMdmPreset);
    EXPECT_EQ(page->EditSysKomMdmInit->text(), "AT&FE0X3\\T12&D0S0=5+IFC=0,0");
    EXPECT_TRUE(page->EditSysKomMdmGsmSimPIN->isEnabled());
}

TEST_F(FrameSysKomTest, ThePageReopensOnTheTabLastShownForItsPort)
{
    open("025", 1);
    // A fresh port opens on the general tab. Reopening the same port returns to the tab shown
    // last, while the second port starts on the general tab again.
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabAllgemein);
    page->PageControlSysKom->setCurrentIndex(Tab::TabModem);
    reopen();
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabModem);
    open("025", 2);
    EXPECT_EQ(page->PageControlSysKom->currentIndex(), Tab::TabAllgemein);
}

TEST_F(FrameSysKomTest, FrenchTextsShowTheVrqTabOnCom1)
{
    // open runs again for each offset so the tabs are built under the current language. Only the
    // 20000 offset shows the VRQ tab, and then only on COM1.
    for (int offset : {20000, 10000}) {
        LanguageOffset = offset;
        open("025", 1);
        EXPECT_EQ(shown(Tab::TabVRQ), offset == 20000);
        open("025", 2);
        EXPECT_FALSE(shown(Tab::TabVRQ));
    }
}

TEST_F(FrameSysKomTest, TheCaptionsNameThePort)
{
    // Offset 10000 gives the English texts checked below, and the group title carries the port
    // number.
    LanguageOffset = 10000;
    open("025", 2);
    EXPECT_EQ(page->GrpBoxSysKom->title(), " Communication interface COM2 ");
    EXPECT_EQ(control<QLabel>("LblSysKomBaudrate")->text(), "Baudrate  (8N1)");
    EXPECT_EQ(control<QLabel>("LblSysKomMdmCtrlActDauer")->text(), "Duration  [min]");
    EXPECT_EQ(control<QLabel>("LblSysKomMdmRufNr")->text(), "Dial no. (Station)");
    EXPECT_EQ(page->PageControlSysKom->tabText(Tab::TabSTTData), "Data transmission");
    // Under the "02800" family, a block built directly with instance 1 has an empty type text.
    SetFamilyFlagsFromSelDeviceNo("02800");
    EXPECT_EQ(TSystemKomFunc(1).TypText, "");
}

TEST_F(FrameSysKomTest, PduStringsAreForServiceOnly)
{
    for (bool service : {false, true}) {
        // ServiceMode is read when the page is filled, so each setting gets a newly opened page.
        // The PDU controls are hidden outside service mode.
        ServiceMode = service;
        open("025", 1);
        EXPECT_EQ(page->EditSysKomMdmGSMPDUStr1->isHidden(), !service);
        EXPECT_EQ(control<QLabel>("LblSysKomMdmGSMPDUStr2")->isHidden(), !service);
    }
}

// What every control of the page holds, by name.
QMap<QString, QString> controlValues(const QWidget* page)
{
    QMap<QString, QString> v;
    // Unnamed line edits are skipped, and so are line edits owned by a combo box, because each
    // combo is recorded by its index and text below.
    for (const QLineEdit* e : page->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty() && !qobject_cast<const QComboBox*>(e->parent()))
            v[e->objectName()] = e->text();
    for (const QComboBox* c : page->findChildren<QComboBox*>())
        v[c->objectName()] = QString::number(c->currentIndex()) + ' ' + c->currentText();
    for (const QCheckBox* c : page->findChildren<QCheckBox*>())
        v[c->objectName()] = c->isChecked() ? "1" : "0";
    for (const QSpinBox* s : page->findChildren<QSpinBox*>())
        v[s->objectName()] = QString::number(s->value());
    return v;
}

TEST_F(FrameSysKomTest, WhatThePageTakesIsShownAgainAfterWritingAndReading)
{
    const struct
    {
        const char* family;
        int instance;
        bool lan;
    } cases[] = {{"025", 1, true}, {"0252", 2, false}, {"027", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        TSystemKomFunc* b = open(c.family, c.instance);
        page->ChkBoxSysKomModemAktiv->click();
        (c.lan ? page->ChkBoxSysKomMdmLANAktiv : page->ChkBoxSysKomMdmGSMAktiv)->click();
        page->MaskEditSysKomGeraetAdresse->setText("42");
        page->MaskEditSysKomBedienCode1->setText("ab12");
        page->EditSysKomMdmInit->setText("ATZ");
        page->EditSysKomMdmRufNr->setText("0711 123");
        page->CmbBoxSysKomMdmCtrlKlemme->setCurrentIndex(1);
        page->CmbBoxSysKomMdmCtrlKlemmeChange(page->CmbBoxSysKomMdmCtrlKlemme);
        page->MaskEditSysKomMdmCtrlActTime[1]->setText("06:30");
        control<QSpinBox>("SpinEditSysKomMdmCtrlActDauer")->setValue(30);
        control<QSpinBox>("SpinEditSysKomMdmCtrlActLagTime")->setValue(20);
        page->EditSysKomMdmGSMSmsNo->setText("+49 172");
        page->EditSysKomMdmGsmSimPIN->setText("4321");
        page->ChkBoxSysKomMdmLANIPDHCP->setChecked(false);
        page->EditSysKomMdmLANIPAdr->setText("10.1.2.3");
        b->ReDispParams();
        // Writing to the block and showing it again makes the page hold the block's normalised
        // values, such as "0042" and "AB12", before the snapshot.
        b->DispParams(); // the page as the block now holds it
        const QMap<QString, QString> before = controlValues(page.get());

        auto back = TSystemKomFunc::CreateExt(c.instance);
        // The block's written parameters are read into a fresh block of the same port, which then
        // replaces the old one on the node.
        ReadBackParams(CaptureWriteParams(*b), *back);
        node->SetData(std::move(back));
        // The old page is dropped first so that reopen skips its ReDispParams branch, which would
        // copy the old page over the values just read back.
        page.reset();
        reopen();
        const QMap<QString, QString> after = controlValues(page.get());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Zelvane stores no LAN adapter settings.
            if (!DeviceType27Flag || !it.key().contains("LANIP")) {
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
    }
}

// ---- printout ----

class SysKomPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are globals changed by other tests, so each print test starts in English text mode.
        LanguageOffset = 10000;
        XMLPrintMode = false;
    }
    static QByteArrayList lines(const QByteArray& s)
    {
        // Lines are trimmed and empty ones removed, so the indexes below count only lines that
        // carry text.
        QByteArrayList r = s.split('\n');
        for (QByteArray& l : r)
            l = l.trimmed();
        r.removeAll(QByteArray());
        return r;
    }
};

TEST_F(SysKomPrintTest, WithoutAModemThePortPrintsItsLineSettings)
{
    SetFamilyFlagsFromSelDeviceNo("025");
    TSystemKomFunc f(1);
    const QByteArrayList l = lines(f.XMLPrintParams({}));
    ASSERT_EQ(l.size(), 11); // then the transmissions: mode, Inmarsat-C, ORBCOMM, SDI-12
    EXPECT_TRUE(l[0].startsWith("Communication interface COM1"));
    EXPECT_TRUE(l[1].startsWith("General"));
    EXPECT_TRUE(l[2].startsWith("Baudrate") && l[2].endsWith("19200 (8N1)")) << l[2].data();
    // A fresh block's address prints as "0000", and with no password set the password line ends in
    // "-".
    EXPECT_TRUE(l[3].endsWith("0000"));
    EXPECT_TRUE(l[4].startsWith("Password") && l[4].endsWith("-")) << l[4].data();
    EXPECT_TRUE(l[5].startsWith("IrDA interface deactivated"));
    EXPECT_TRUE(l[6].startsWith("Modem / Terminal adapter connected to RS232C"));
    SetFamilyFlagsFromSelDeviceNo("027");
    // The "027" family prints one line fewer because it has no IrDA line, and "02801" prints
    // nothing at all.
    EXPECT_EQ(lines(f.XMLPrintParams({})).size(), 10); // no IrDA line
    SetFamilyFlagsFromSelDeviceNo("02801");
    EXPECT_EQ(f.XMLPrintParams({}), "");
}

TEST_F(SysKomPrintTest, ThePasswordNeverShows)
{
    SetFamilyFlagsFromSelDeviceNo("025");
    TSystemKomFunc f(1);
    f.BedienCode1 = "SECRET1";
    const QByteArray s = f.XMLPrintParams({});
    EXPECT_FALSE(s.contains("SECRET1"));
    // The password line keeps its place as the fifth text line but prints asterisks instead of the
    // text.
    EXPECT_TRUE(lines(s)[4].endsWith("****"));
}

TEST_F(SysKomPrintTest, AModemPrintsItsActivationAndGsmLines)
{
    SetFamilyFlagsFromSelDeviceNo("025");
    TSystemKomFunc f(1);
    f.ModemAktiv = 1;
    // Terminal 2 prints as "V 3-4". The times 3600 and 7200 + 1800 print as "01:00" and "02:30",
    // and unused slots as "29:59".
    f.MdmKlemmeCtrl = 2;
    f.MdmSchaltzeit = {3600, 7200 + 60 * 30, SysKomUnusedTime, SysKomUnusedTime};
    f.MdmGSMLANAktiv = 1;
    f.MdmEigeneRufNr = "+49 171";
    f.MdmGsmFaxNo = "999";
    const QByteArray s = f.XMLPrintParams({});
    EXPECT_TRUE(s.contains("V 3-4"));
    EXPECT_TRUE(s.contains("01:00 / 02:30 / 29:59 / 29:59"));
    // "60min" and "10 s" are printed although this test sets neither, so they come from the
    // block's starting values.
    EXPECT_TRUE(s.contains("60min"));
    EXPECT_TRUE(s.contains("10 s"));
    EXPECT_TRUE(s.contains("+49 171"));
    EXPECT_TRUE(s.contains("999"));
    EXPECT_TRUE(s.contains("PDU send string 2 ( PDU-PID / -DCS / -VP )  [3 octets]"));
    // In XML mode this block prints only the station phone number element, ending in CR LF, and
    // the flag is reset for the rest of the test.
    XMLPrintMode = true;
    EXPECT_EQ(f.XMLPrintParams({}), " <STATIONPHONENO1>+49 171</STATIONPHONENO1>\r\n");
    XMLPrintMode = false;
}

} // namespace
