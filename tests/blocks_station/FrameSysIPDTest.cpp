// The communication device page offscreen: the kind rules and the internal
// modem's interface, the index spin, the SIM PIN, the operator codes, the
// modem presets, the command and response memos and what leaving the page
// stores.
#include "StationTestCreators.h"
#include "blocks/station/ip/FrameSysIPD.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPListerFunc.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/PlaceholderFunc.h"
#include "config/StationServices.h"
#include "support/BlockRoundTrip.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A Korvo tree with its interfaces and devices under their list nodes.
class DeviceTree : public blocktest::BlockTree
{
public:
    // Builds the station tree of the given family with the test creators registered, then adds
    // three interfaces under the interface list node. Their IndexNr is 1 to 3 and their TypIdx is
    // 1, 2 and 0, and each name is appended to IPInterfaceNames.
    explicit DeviceTree(const char* family = "02800") : BlockTree(family, RegisterStationTestCreators)
    {
        FuncTreeItems = &tree;
        const char* names[] = {"COM1 (O-P)", "COM2 (Q-R)", "ETH (F)"};
        const int typIdx[] = {1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            auto ipi = std::make_unique<TSystemIPIFunc>();
            ipi->IndexNr = i + 1;
            ipi->TypIdx = typIdx[i];
            ipi->Name = names[i];
            tree.AddChildObject(list(TypIPInterface), names[i], std::move(ipi));
            IPInterfaceNames += QByteArray(names[i]) + "\r\n";
        }
    }
    // Walks every node in tree order and returns the first whose data is a list node of the given
    // kind, or null if there is none.
    TTreeNode* list(int kind) const
    {
        for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
            if (auto* l = dynamic_cast<TSystemIPListerFunc*>(n->Data()); l && l->ftTyp == kind)
                return n;
        return nullptr;
    }
    // Besides adding the node under the device list, this appends the name and the index to the
    // global lists, so the page's name and index checks take the device into account.
    TTreeNode* addDevice(const char* name, int kind, int indexNr)
    {
        auto d = std::make_unique<TSystemIPDFunc>();
        d->Name = name;
        d->DeviceTyp = kind;
        d->IndexNr = indexNr;
        IPDeviceNames += QByteArray(name) + "\r\n";
        IPDeviceIndexNrs += QByteArray::number(indexNr) + "\r\n";
        return tree.AddChildObject(list(TypIPDevice), name, std::move(d));
    }
    // select returns the page shown for the node, and for a device node that page is a
    // TFrameSysIPD.
    TFrameSysIPD* show(TTreeNode* n) { return static_cast<TFrameSysIPD*>(select(n)); }
    static TSystemIPDFunc* device(TTreeNode* n) { return static_cast<TSystemIPDFunc*>(n->Data()); }
    // Returns the captions of the interface list's children in tree order, so the tests can see a
    // node being added or removed.
    QStringList interfaceCaptions() const
    {
        QStringList s;
        for (TTreeNode* n = list(TypIPInterface)->getFirstChild(); n; n = n->getNextSibling())
            s << QString::fromLatin1(n->Text());
        return s;
    }
};

bool tabShown(const TFrameSysIPD* p, QWidget* tab)
{
    return p->Tabs->isTabVisible(p->Tabs->indexOf(tab));
}

// The kind constant is used as the combo index, so the order of the combo items matches the
// IPDevice kinds.
void chooseKind(TFrameSysIPD* p, int kind)
{
    p->CmbBoxDeviceTyp->setCurrentIndex(kind);
}

TEST(FrameSysIPD, OneInternalModemAndItsInterface)
{
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceModemInternal, 1);
    TTreeNode* b = t.addDevice("Device B", IPDeviceUnspecific, 2);
    TFrameSysIPD* p = t.show(a);
    // A device that was already stored as an internal modem adds no interface when its page is
    // only shown and left.
    t.leave();
    // The first device's kind 2 made the internal modem's interface.
    EXPECT_EQ(IPInterfaceNames, "COM1 (O-P)\r\nCOM2 (Q-R)\r\nETH (F)\r\n");
    t.device(a)->DeviceTyp = IPDeviceUnspecific;
    p = t.show(a);
    // Choosing the internal modem selects its own interface, locks the interface combo and sets
    // the control terminal to "GSM int.".
    chooseKind(p, IPDeviceModemInternal);
    EXPECT_EQ(p->CmbBoxInterface->currentText(), "COM3 (A-B)");
    EXPECT_FALSE(p->CmbBoxInterface->isEnabled());
    EXPECT_EQ(p->CmbBoxCtrlKlemme->currentText(), "GSM int.");
    t.leave();
    // Leaving appends the new interface to the names list and adds a tree node whose caption
    // carries its number, 5. The device stores that interface's name and CtrlKlemme 3.
    EXPECT_EQ(IPInterfaceNames, "COM1 (O-P)\r\nCOM2 (Q-R)\r\nETH (F)\r\nCOM3 (A-B)\r\n");
    EXPECT_EQ(t.interfaceCaptions(), (QStringList{"COM1 (O-P)", "COM2 (Q-R)", "ETH (F)", "[5]  COM3 (A-B)"}));
    TTreeNode* com3 = t.list(TypIPInterface)->GetLastChild();
    auto* ipi = dynamic_cast<TSystemIPIFunc*>(com3->Data());
    ASSERT_TRUE(ipi);
    EXPECT_EQ(ipi->IndexNr, 5);
    EXPECT_EQ(ipi->TypIdx, 3);
    EXPECT_EQ(t.device(a)->InterfaceName, "COM3 (A-B)");
    EXPECT_EQ(t.device(a)->CtrlKlemme, 3);

    // The second device cannot be an internal modem too.
    p = t.show(b);
    // Device A is already the internal modem, so B falls back to an external modem and is not
    // offered the internal interface.
    chooseKind(p, IPDeviceModemInternal);
    EXPECT_EQ(p->CmbBoxDeviceTyp->currentIndex(), IPDeviceModemExternal);
    EXPECT_EQ(p->CmbBoxInterface->findText("COM3 (A-B)"), -1);
    t.leave();
    EXPECT_EQ(t.device(b)->DeviceTyp, IPDeviceModemExternal);

    // Back to an external modem: the interface goes again.
    p = t.show(a);
    // Going back to external selects the first interface and offers three control terminals.
    // Leaving removes the internal interface from both the names list and the tree.
    chooseKind(p, IPDeviceModemExternal);
    EXPECT_EQ(p->CmbBoxInterface->currentIndex(), 0);
    EXPECT_EQ(p->CmbBoxCtrlKlemme->count(), 3);
    t.leave();
    EXPECT_EQ(IPInterfaceNames, "COM1 (O-P)\r\nCOM2 (Q-R)\r\nETH (F)\r\n");
    EXPECT_EQ(t.interfaceCaptions(), (QStringList{"COM1 (O-P)", "COM2 (Q-R)", "ETH (F)"}));
}

TEST(FrameSysIPD, TheKindDecidesInterfaceTabsAndModemSettings)
{
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceUnspecific, 1);
    TFrameSysIPD* p = t.show(a);
    // Each row gives, for one kind, the expected interface position (2 is "ETH (F)"), whether the
    // GSM tab and the dial number show, and whether the modem settings box shows outside service
    // mode.
    const struct
    {
        int kind;
        int interfacePos;
        bool gsm, dialNr, modemBox;
    } rows[] = {
        {IPDeviceLAN, 2, false, false, false},  {IPDeviceModemExternal, 0, true, true, false},
        {IPDeviceHayes, 0, false, true, false}, {IPDeviceUnspecific, 0, false, false, false},
        {IPDeviceTetra, 0, false, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        chooseKind(p, r.kind);
        EXPECT_EQ(p->CmbBoxInterface->currentIndex(), r.interfacePos);
        EXPECT_EQ(tabShown(p, p->TabSheetIPDGsm), r.gsm);
        EXPECT_EQ(!p->EditMdmMyRufNr->isHidden(), r.dialNr);
        EXPECT_EQ(!p->ChkBoxMdmSettingsAktiv->isHidden(), r.modemBox);
    }
    // The modem settings tab follows the box.
    EXPECT_FALSE(tabShown(p, p->TabSheetIPDModem));
    p->ChkBoxMdmSettingsAktiv->setChecked(true);
    EXPECT_TRUE(tabShown(p, p->TabSheetIPDModem));
    // In service mode the box is offered for modems; never for a LAN device.
    ServiceMode = true;
    chooseKind(p, IPDeviceHayes);
    EXPECT_FALSE(p->ChkBoxMdmSettingsAktiv->isHidden());
    chooseKind(p, IPDeviceLAN);
    EXPECT_TRUE(p->ChkBoxMdmSettingsAktiv->isHidden());
    EXPECT_FALSE(p->ChkBoxMdmSettingsAktiv->isChecked());

    // A lag time is asked for only with an activation output.
    chooseKind(p, IPDeviceModemExternal);
    // Index 0 is the entry with no activation output, so no lag time is asked for.
    p->CmbBoxCtrlKlemme->setCurrentIndex(0);
    EXPECT_FALSE(p->SpinEditCtrlLagTime->isEnabled());
    p->CmbBoxCtrlKlemme->setCurrentIndex(1);
    EXPECT_TRUE(p->SpinEditCtrlLagTime->isEnabled());
    // A serial device picked onto the Ethernet port goes back to the first.
    p->CmbBoxInterface->setCurrentIndex(2);
    // The change handler is called directly and sends a serial device on the Ethernet port back to
    // position 0.
    p->CmbBoxInterfaceChange(p->CmbBoxInterface);
    EXPECT_EQ(p->CmbBoxInterface->currentIndex(), 0);
}

TEST(FrameSysIPD, TheSmallModelHasNoLANDevice)
{
    // Family "02801" offers no LAN device, so choosing that kind ends on an external modem.
    DeviceTree t("02801");
    TTreeNode* a = t.addDevice("Device A", IPDeviceUnspecific, 1);
    TFrameSysIPD* p = t.show(a);
    chooseKind(p, IPDeviceLAN);
    EXPECT_EQ(p->CmbBoxDeviceTyp->currentIndex(), IPDeviceModemExternal);
}

TEST(FrameSysIPD, AnInterfaceTheListLacksStaysUntilAnotherIsPicked)
{
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceUnspecific, 1);
    // No interface has instance 9, so the combo shows no selection. Leaving keeps 9 and stores an
    // empty interface name.
    t.device(a)->InterfaceInstanz = 9;
    TFrameSysIPD* p = t.show(a);
    EXPECT_EQ(p->CmbBoxInterface->currentIndex(), -1);
    t.leave();
    EXPECT_EQ(t.device(a)->InterfaceInstanz, 9);
    EXPECT_EQ(t.device(a)->InterfaceName, "");
    p = t.show(a);
    // Position 1 is COM2, whose IndexNr is 2, so that is the instance stored.
    p->CmbBoxInterface->setCurrentIndex(1);
    t.leave();
    EXPECT_EQ(t.device(a)->InterfaceInstanz, 2);
    EXPECT_EQ(t.device(a)->InterfaceName, "COM2 (Q-R)");
}

TEST(FrameSysIPD, TheIndexSkipsNumbersInUse)
{
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceUnspecific, 2);
    const struct
    {
        QByteArray others;
        int shown;
    } rows[] = {{"3\r\n", 4}, {"3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", 2}};
    for (const auto& r : rows) {
        // Each round first leaves the previous page, then resets the stored number and the list
        // before showing the page again.
        t.leave();
        t.device(a)->IndexNr = 2;
        IPDeviceIndexNrs = "2\r\n" + r.others;
        TFrameSysIPD* p = t.show(a);
        p->SpinEditIPDIndexNr->stepUp();
        EXPECT_EQ(p->SpinEditIPDIndexNr->value(), r.shown);
    }
    t.leave();
    EXPECT_EQ(t.device(a)->IndexNr, 2);
    // Leaving derives the internal name from the index: number 2 gives "ppp2".
    EXPECT_EQ(t.device(a)->NameIntern, "ppp2");
}

TEST(FrameSysIPD, LeavingThePageStoresCleanValues)
{
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceModemExternal, 1);
    // The alarm entry refers to the device by name, so renaming the device updates InstanzName as
    // well.
    AlarmAdressArray = {{.Name = "call", .KomWeg = 1, .InstanzName = "Device A"}};
    TFrameSysIPD* p = t.show(a);
    EXPECT_EQ(p->EditMdmGsmSimPIN->echoMode(), QLineEdit::Normal); // empty: shown plain
    {
        // A letter is refused; the digits typed after it go on.
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);
        // The "a" is refused with one message, and the digits typed after it are kept, giving
        // "0123".
        QTest::keyClicks(p->EditMdmGsmSimPIN, "0a123");
        EXPECT_EQ(p->EditMdmGsmSimPIN->text(), "0123");
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, "The SIM PIN may only contain digits!");
    }
    p->EditIPDName->setText(" Modem ");
    // When leaving, the dial number and the e-mail number are trimmed and upper-cased, and each
    // PDU string is upper-cased and padded with zeros to six characters, so "0a" becomes "0A0000".
    p->EditMdmMyRufNr->setText(" +49 30 abc ");
    p->EditMdmGsmSmsPduStr1->setText("0a");
    p->EditMdmGsmSmsPduStr2->setText("f6");
    p->EditMdmGsmEmailNo->setText(" mail ");
    t.leave();
    const TSystemIPDFunc& d = *t.device(a);
    EXPECT_EQ(d.Name, "Modem");
    EXPECT_EQ(IPDeviceNames, "Modem\r\n");
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "Modem");
    EXPECT_EQ(d.MdmGsmSimPIN, "0123");
    EXPECT_EQ(d.MdmMyRufNr, "+49 30 ABC");
    EXPECT_EQ(d.MdmGsmSmsPduStr1, "0A0000");
    EXPECT_EQ(d.MdmGsmSmsPduStr2, "F60000");
    EXPECT_EQ(d.MdmGsmEmailNo, "MAIL");
    // The device was left on the first interface, so it stores COM1 with instance 1, and the tree
    // caption shows the index, the name and the interface.
    EXPECT_EQ(d.InterfaceName, "COM1 (O-P)");
    EXPECT_EQ(d.InterfaceInstanz, 1);
    EXPECT_EQ(t.quickCaption(a), "[1]  Modem  [COM1 (O-P)]");

    // Letters typed over the PIN leave it as it was; a PIN of three digits
    // is stored empty. The PIN edit masks it.
    p = t.show(a);
    EXPECT_EQ(p->EditMdmGsmSimPIN->echoMode(), QLineEdit::Password);
    {
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);
        // The whole PIN is selected, yet the letters are refused with a single message and "0123"
        // survives.
        p->EditMdmGsmSimPIN->selectAll();
        QTest::keyClicks(p->EditMdmGsmSimPIN, "abcd"); // the full edit takes no more keys
        EXPECT_EQ(dialogs.Messages.size(), 1);
    }
    t.leave();
    EXPECT_EQ(t.device(a)->MdmGsmSimPIN, "0123");
    p = t.show(a);
    // A PIN of three digits is stored as an empty PIN.
    p->EditMdmGsmSimPIN->setText("123");
    t.leave();
    EXPECT_EQ(t.device(a)->MdmGsmSimPIN, "");
}

TEST(FrameSysIPD, OperatorCodesArePickedFromTheList)
{
    TestTempDir dir;
    ProgDir = dir.path() + "/";
    // Each line holds a code and an operator name. The stored code 26202 matches the third line,
    // so row 2 is selected when the page opens.
    ASSERT_TRUE(dir.write("operatorcodes.TXT", "26201 Telekom\r\n262011 Test\r\n26202 Vodafone\r\n"));
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceModemExternal, 1);
    t.device(a)->MdmGsmOperatorCode = "26202";
    TFrameSysIPD* p = t.show(a);
    EXPECT_FALSE(p->EditMdmGsmOperatorCode->isEnabled());
    // The code edit is enabled only with roaming index 2.
    p->CmbBoxMdmGsmRoaming->setCurrentIndex(2);
    EXPECT_TRUE(p->EditMdmGsmOperatorCode->isEnabled());
    p->Tabs->setCurrentWidget(p->TabSheetIPDGsm);
    EXPECT_EQ(p->TabHelpCtx(), 212);
    ASSERT_EQ(p->ListBoxOperatorCodes->count(), 3);
    EXPECT_EQ(p->ListBoxOperatorCodes->currentRow(), 2);
    p->ListBoxOperatorCodes->setCurrentRow(1);
    // Clicking a row copies its code into the edit.
    p->ListBoxOperatorCodesClick();
    EXPECT_EQ(p->EditMdmGsmOperatorCode->text(), "262011");
    p->EditMdmGsmOperatorCode->setText("2a62b");
    // On exit the edit drops everything that is not a digit, so "2a62b" becomes "262".
    p->EditMdmGsmOperatorCodeExit();
    EXPECT_EQ(p->EditMdmGsmOperatorCode->text(), "262");
    t.leave();
    EXPECT_EQ(t.device(a)->MdmGsmOperatorCode, "262");
    EXPECT_EQ(t.device(a)->MdmGsmRoaming, 2);
}

TEST(FrameSysIPD, ModemPresetsAndCommandPairs)
{
    TestTempDir dir;
    // DataDir points at an empty temporary directory, so MODEM_settings.ini is missing until it is
    // written below.
    DataDir = dir.path() + "/";
    DeviceTree t;
    ServiceMode = true;
    TTreeNode* a = t.addDevice("Device A", IPDeviceModemExternal, 1);
    TFrameSysIPD* p = t.show(a);
    p->ChkBoxMdmSettingsAktiv->setChecked(true);
    // Without the file there is nothing to choose.
    p->Tabs->setCurrentWidget(p->TabSheetIPDModem);
    EXPECT_FALSE(p->CmbBoxMdmPreset->isEnabled());
    p->Tabs->setCurrentWidget(p->TabSheetIPDGeneral);
    // All memos empty: leaving unchecks the modem settings.
    EXPECT_FALSE(p->ChkBoxMdmSettingsAktiv->isChecked());

    // The "\n" in the values becomes a line break in the memos. Section "GSM" is item 1, after
    // "Plain".
    ASSERT_TRUE(dir.write("MODEM_settings.ini", "[Plain]\r\nRetries=2\r\n"
                                                "[GSM]\r\nRetries=3\r\nCommandTimeout=20\r\nDTRControl=1\r\n"
                                                "InitConnectCommand=AT+CPIN?\\nATD*99#\r\n"
                                                "InitConnectResponse=OK\\nCONNECT\r\n"
                                                "DisconnectCommand=ATH\r\nDisconnectResponse=OK\r\n"
                                                "ResetCommand=ATZ\r\nResetResponse=OK\r\n"));
    p->ChkBoxMdmSettingsAktiv->setChecked(true);
    p->Tabs->setCurrentWidget(p->TabSheetIPDModem);
    ASSERT_TRUE(p->CmbBoxMdmPreset->isEnabled());
    ASSERT_EQ(p->CmbBoxMdmPreset->count(), 2);
    EXPECT_EQ(p->CmbBoxMdmPreset->itemText(1), "GSM");
    p->CmbBoxMdmPreset->setCurrentIndex(1);
    p->CmbBoxMdmPresetChange();
    // The preset fills the first memo and the retry, timeout and DTR settings. The RTS/CTS box
    // stays unchecked because the section has no key for it.
    EXPECT_EQ(p->ModemMemos[0]->toPlainText(), "AT+CPIN?\nATD*99#");
    EXPECT_EQ(p->SpinEditMdmRetries->value(), 3);
    EXPECT_EQ(p->SpinEditMdmCmdTimeout->value(), 20);
    EXPECT_TRUE(p->ChkBoxMdmDTRCtrl->isChecked());
    EXPECT_FALSE(p->ChkBoxMdmRTSCTSFlowCtrl->isChecked());
    // Editing a setting by hand drops the preset selection.
    p->ModemSettingEnter(p->SpinEditMdmRetries);
    EXPECT_EQ(p->CmbBoxMdmPreset->currentIndex(), -1);

    // A field of one character keeps the tab.
    TQueuedDialogService dialogs;
    p->ModemMemos[5]->setPlainText("K");
    dialogs.MessageAnswers.enqueue(mrOk);
    p->Tabs->setCurrentWidget(p->TabSheetIPDGeneral);
    EXPECT_EQ(p->Tabs->currentWidget(), p->TabSheetIPDModem);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "At least one Modem settings field is empty!");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    p->ModemMemos[5]->setPlainText("OK");

    // Commands without responses show again as typed.
    p->ModemMemos[2]->setPlainText("c1\nc2\nc3\nc4");
    p->ModemMemos[3]->setPlainText("r1\nr2\n");
    t.leave();
    const TSystemIPDFunc& d = *t.device(a);
    EXPECT_EQ(d.MdmSettingsAktiv, 1);
    EXPECT_EQ(d.MdmInitConnect, "AT+CPIN?\rOK\rATD*99#\rCONNECT\r");
    // The commands and responses are paired in order: c3 is followed by an empty response and c4
    // by none, as the expected string shows.
    EXPECT_EQ(d.MdmDisconnect, "c1\rr1\rc2\rr2\rc3\r\rc4\r");
    EXPECT_EQ(d.MdmRetries, 3);
    EXPECT_EQ(d.MdmDTRCtrl, 1);
    p = t.show(a);
    // The page shows the pairs split back into the two memos exactly as they were typed.
    EXPECT_EQ(p->ModemMemos[2]->toPlainText(), "c1\nc2\nc3\nc4");
    EXPECT_EQ(p->ModemMemos[3]->toPlainText(), "r1\nr2\n");
    // A single trailing command keeps the stored form.
    p->ModemMemos[2]->setPlainText("c1\nc2\nc3");
    t.leave();
    EXPECT_EQ(t.device(a)->MdmDisconnect, "c1\rr1\rc2\rr2\rc3\r");
}

// Outside service mode the modem settings box is hidden for modems, yet a
// device read with advanced settings keeps them until its kind changes.
TEST(FrameSysIPD, HiddenModemSettingsStayStored)
{
    DeviceTree t;
    TTreeNode* a = t.addDevice("Device A", IPDeviceModemExternal, 1);
    t.device(a)->MdmSettingsAktiv = 1;
    t.device(a)->MdmReset = "ATZ\rOK\r";
    TFrameSysIPD* p = t.show(a);
    EXPECT_TRUE(p->ChkBoxMdmSettingsAktiv->isHidden());
    t.leave();
    EXPECT_EQ(t.device(a)->MdmSettingsAktiv, 1);
    EXPECT_EQ(t.device(a)->MdmReset, "ATZ\rOK\r");
    p = t.show(a);
    // Changing the kind clears the modem settings flag, while the stored reset command string is
    // kept.
    chooseKind(p, IPDeviceHayes);
    t.leave();
    EXPECT_EQ(t.device(a)->MdmSettingsAktiv, 0);
    EXPECT_EQ(t.device(a)->MdmReset, "ATZ\rOK\r");
}

} // namespace
