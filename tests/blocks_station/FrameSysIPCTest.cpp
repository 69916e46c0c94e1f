// The IP connection page offscreen: the tab rules of the device types, the
// index spin, the DNS shift, the check on leaving the PPP tab, the operator
// presets and what the page takes back.
#include "blocks/station/ip/FrameSysIPC.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FrameSysIPCTest : public ::testing::Test
{
protected:
    // SetUp points FuncTreeItems at the fixture's tree before adding the devices, so every device
    // added is visible through it while the page is built, and it ends by showing a fresh page.
    void SetUp() override
    {
        FuncTreeItems = &tree;
        const struct
        {
            const char* name;
            int typ;
        } devices[] = {{"Ethernet", 0}, {"GSM", 1}, {"Hayes", 3}, {"Radio", 5}, {"Other", 4}};
        for (const auto& d : devices) {
            auto dev = std::make_unique<TSystemIPDFunc>();
            dev->Name = d.name;
            dev->DeviceTyp = d.typ;
            tree.AddObject(nullptr, d.name, std::move(dev));
            // IPDeviceNames holds each device name followed by "\r\n", the same separated form
            // used by the connection name and index lists below.
            IPDeviceNames += QByteArray(d.name) + "\r\n";
        }
        show();
    }
    // The block's Frame is cleared before the page is destroyed, and FuncTreeItems before the tree
    // is emptied, so no pointer outlives what it points at.
    void TearDown() override
    {
        block.Frame = nullptr;
        page.reset();
        FuncTreeItems = nullptr;
        tree.Clear();
    }
    // Builds a new page for the block and fills it through DispParams; tests call it again after
    // changing a global list or a block field, so the page reads the new values.
    void show()
    {
        // The assignment to page destroys the previous page, so Frame is cleared first and never
        // points at it while it is being destroyed.
        block.Frame = nullptr;
        page = std::make_unique<TFrameSysIPC>();
        block.Frame = page.get();
        block.DispParams();
    }
    // A combo box that is not editable selects the item with this text, and the page reacts to the
    // changed index.
    void chooseDevice(const char* name) { page->CmbBoxDeviceName->setCurrentText(name); }
    bool tabShown(QWidget* tab) const
    {
        return page->Tabs->isTabVisible(page->Tabs->indexOf(tab));
    }

    TTreeNodes tree;
    TSystemIPCFunc block;
    std::unique_ptr<TFrameSysIPC> page;
};

// Each row gives the tabs and PPP rows expected for one device type; the proxy and PPPoE tabs stay
// hidden while no proxy box is checked.
TEST_F(FrameSysIPCTest, TheDeviceTypeDecidesTheTabs)
{
    const struct
    {
        const char* device;
        bool lan, ppp, provider, stay;
    } rows[] = {
        {"Ethernet", true, false, false, false}, {"GSM", false, true, true, true},
        {"Hayes", false, true, false, true},     {"Radio", false, true, false, true},
        {"Other", false, false, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.device);
        chooseDevice(r.device);
        EXPECT_EQ(tabShown(page->TabSheetIPCLAN), r.lan);
        EXPECT_EQ(tabShown(page->TabSheetIPCPPP), r.ppp);
        EXPECT_FALSE(tabShown(page->TabSheetIPCProxy));
        EXPECT_FALSE(tabShown(page->TabSheetIPCPPPoE));
        EXPECT_EQ(!page->CmbBoxPPPProviderName->isHidden(), r.provider);
        EXPECT_EQ(!page->EditPPPAccessPointName->isHidden(), r.provider);
        EXPECT_EQ(!page->ChkBoxStayConnected->isHidden(), r.stay);
    }
    // Without provider and access point the lower rows move up by 50.
    chooseDevice("GSM");
    // The GSM positions are taken while the provider and access point rows are shown. After Hayes
    // hides them, the user label sits 50 higher, on the provider label's old row, and its edit
    // sits 5 above the label.
    const int userWithProvider = page->LblPPPUserName->y();
    const int dialWithProvider = page->EditPPPDialNrGPRS->y();
    chooseDevice("Hayes");
    EXPECT_EQ(page->LblPPPUserName->y(), userWithProvider - 50);
    EXPECT_EQ(page->LblPPPUserName->y(), page->LblPPPProviderName->y());
    EXPECT_EQ(page->EditPPPUserName->y(), page->LblPPPUserName->y() - 5);
    EXPECT_EQ(page->EditPPPDialNrGPRS->y(), dialWithProvider - 50);

    // The proxy tab follows the proxy box of the tab in use.
    page->ChkBoxPPPProxyUsed->setChecked(true);
    EXPECT_TRUE(tabShown(page->TabSheetIPCProxy));
    chooseDevice("Ethernet");
    EXPECT_FALSE(tabShown(page->TabSheetIPCProxy));
    page->ChkBoxLANProxyUsed->setChecked(true);
    EXPECT_TRUE(tabShown(page->TabSheetIPCProxy));
}

// IPConnectionIndexNrs lists the numbers of all connections, this block's own included.
TEST_F(FrameSysIPCTest, TheIndexSkipsTheOtherConnectionsNumber)
{
    // This block is the second connection, another one holds 1.
    IPConnectionIndexNrs = "1\r\n2\r\n";
    block.IndexNr = 2;
    show();
    // The 1 is held by the other connection, so the spin goes back to 2.
    page->SpinEditIPCIndexNr->setValue(1);
    EXPECT_EQ(page->SpinEditIPCIndexNr->value(), 2);
    // Alone, the connection changes its number freely.
    IPConnectionIndexNrs = "2\r\n";
    show();
    page->SpinEditIPCIndexNr->setValue(1);
    EXPECT_EQ(page->SpinEditIPCIndexNr->value(), 1);
    // Leaving stores the new number in the block and replaces the block's entry in the list, so
    // "2\r\n" becomes "1\r\n".
    block.ReDispParams();
    EXPECT_EQ(block.IndexNr, 1);
    EXPECT_EQ(IPConnectionIndexNrs, "1\r\n");
    // The list is global, so it is emptied for the tests that follow.
    IPConnectionIndexNrs.clear();
}

TEST_F(FrameSysIPCTest, LeavingThePageTakesTheFieldsBack)
{
    IPConnectionNames = "Connection A\r\n";
    chooseDevice("GSM");
    page->EditIPCName->setText("  Mobile ");
    page->Addresses[0].PriDNSServer->setText(" ");
    page->Addresses[0].SekDNSServer->setText(" 8.8.4.4 ");
    page->Addresses[2].PriDNSServer->setText("");
    page->Addresses[2].SekDNSServer->setText("9.9.9.9");
    // "web" is not a number, so the HTTP port falls back to 8080 and the edit is rewritten. Index
    // 3 is the SOCKS port and keeps 1080.
    page->EditPxyPort[0]->setText("web");
    page->EditPxyPort[3]->setText("1080");
    // The proxy exceptions are stored untrimmed, while the name and the password lose their
    // spaces.
    page->EditPxyProxyExceptions->setText(" *.local ");
    page->EditPPPPassword->setText(" pw ");
    block.LANRetries = 7; // outside the hidden spin's range: passes through
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Mobile");
    EXPECT_EQ(IPConnectionNames, "Mobile\r\n");
    EXPECT_EQ(block.DeviceName, "GSM");
    EXPECT_EQ(block.DeviceInstanz, 2);
    EXPECT_EQ(block.PPPPriDNSServer, "8.8.4.4");
    EXPECT_EQ(block.PPPSekDNSServer, "");
    EXPECT_EQ(block.LANPriDNSServer, "9.9.9.9");
    EXPECT_EQ(block.PxyHTTPPort, 8080);
    EXPECT_EQ(page->EditPxyPort[0]->text(), "8080");
    EXPECT_EQ(block.PxySOCKSPort, 1080);
    EXPECT_EQ(block.PxyProxyExceptions, " *.local ");
    EXPECT_EQ(block.PPPPassword, "pw");
    EXPECT_EQ(block.LANRetries, 7);
    EXPECT_EQ(block.ConnectionType, IPConnectionLAN); // set by the name resolution, not the page

    // An empty name keeps the previous one; an unlisted device selects none
    // and stays stored until another device is chosen.
    page->EditIPCName->setText(" ");
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Mobile");
    // No device in the list is named "Gone", so no device is selected and both the LAN and PPP
    // tabs stay hidden. Leaving keeps the stored name and instance 2 until Hayes is chosen, which
    // stores instance 3.
    block.DeviceName = "Gone";
    show();
    EXPECT_EQ(page->CmbBoxDeviceName->currentIndex(), -1);
    EXPECT_FALSE(tabShown(page->TabSheetIPCLAN));
    EXPECT_FALSE(tabShown(page->TabSheetIPCPPP));
    block.ReDispParams();
    EXPECT_EQ(block.DeviceInstanz, 2);
    EXPECT_EQ(block.DeviceName, "Gone");
    chooseDevice("Hayes");
    block.ReDispParams();
    EXPECT_EQ(block.DeviceInstanz, 3);
    EXPECT_EQ(block.DeviceName, "Hayes");
    IPConnectionNames.clear();
}

TEST_F(FrameSysIPCTest, AnEmptyDialNumberKeepsThePPPTab)
{
    // The queued service records each message and answers it from MessageAnswers, so the mrOk
    // answer is queued before the tab switch that raises the message.
    TQueuedDialogService dialogs;
    chooseDevice("GSM");
    page->Tabs->setCurrentWidget(page->TabSheetIPCPPP);
    page->EditPPPDialNrGPRS->setText("  ");
    dialogs.MessageAnswers.enqueue(mrOk);
    page->Tabs->setCurrentWidget(page->TabSheetIPCGeneral);
    EXPECT_EQ(page->Tabs->currentWidget(), page->TabSheetIPCPPP);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The text is built from the dial number label's caption and has two spaces before "is".
    EXPECT_EQ(dialogs.Messages[0].Text, "PPP - " + page->LblPPPDialNrGPRS->text() + "  is not correct!");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    // The PPP tab gives help context 222 and the general tab gives 221.
    EXPECT_EQ(page->TabHelpCtx(), 222);

    // With a non-blank number the switch goes through and no second message appears.
    page->EditPPPDialNrGPRS->setText("*99#");
    page->Tabs->setCurrentWidget(page->TabSheetIPCGeneral);
    EXPECT_EQ(page->Tabs->currentWidget(), page->TabSheetIPCGeneral);
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(page->TabHelpCtx(), 221);
}

TEST_F(FrameSysIPCTest, AnOperatorPresetFillsTheLogIn)
{
    TestTempDir dir;
    const QString oldProgDir = ProgDir;
    // ProgDir is pointed at a temporary directory, so the page reads this GPRS_settings.INI. It is
    // restored at the end of the test.
    ProgDir = dir.path() + "/";
    ASSERT_TRUE(dir.write("GPRS_settings.INI", "[GPRS_SETTINGS]\r\nAPN=x\r\n[Carrier]\r\nAPN=web.carrier\r\n"
                                               "username=cu\r\npassword=cpw\r\nPriDNS=10.1.1.1\r\n"
                                               "SecDNS=10.1.1.2\r\n"));
    chooseDevice("GSM");
    page->Tabs->setCurrentWidget(page->TabSheetIPCPPP);
    // The file has two sections, but only "Carrier" is offered as an operator.
    ASSERT_EQ(page->CmbBoxPPPProviderName->count(), 1);
    EXPECT_EQ(page->CmbBoxPPPProviderName->itemText(0), "Carrier");
    page->CmbBoxPPPProviderName->setCurrentIndex(0);
    // The change handler is called directly. It copies the section's APN, user name, password and
    // both DNS servers into the fields.
    page->CmbBoxPPPProviderNameChange();
    EXPECT_EQ(page->EditPPPAccessPointName->text(), "web.carrier");
    EXPECT_EQ(page->EditPPPUserName->text(), "cu");
    EXPECT_EQ(page->EditPPPPassword->text(), "cpw");
    EXPECT_EQ(page->EditPPPPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->Addresses[0].PriDNSServer->text(), "10.1.1.1");
    EXPECT_EQ(page->Addresses[0].SekDNSServer->text(), "10.1.1.2");
    block.ReDispParams();
    // Leaving stores the chosen operator name together with the access point it filled in.
    EXPECT_EQ(block.PPPProviderName, "Carrier");
    EXPECT_EQ(block.PPPAccessPointName, "web.carrier");
    ProgDir = oldProgDir;
}

} // namespace
