// The IP set-up wizard's connection and device path offscreen: the pages,
// their rules on both Korvo models, and the finish on the tree.
#include "WizardIPComFixture.h"
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/wizard/WizardIPComTree.h"
#include "common/ProgramState.h"
#include "support/TempDir.h"

namespace {

// Adds helpers for answering the first page and for finding interface blocks among the listed tree
// nodes of a new Korvo configuration.
class WizardConnectionPathTest : public WizardIPComFixture
{
protected:
    // Page 1 answered: choice 1 GPRS, 2 DSL/LAN, 3 telephone network.
    void Access(int choice, const QString& name = "Conn")
    {
        // Next stays disabled while the name is empty, so the name must be set before next() or
        // its assertion fails.
        radio(choice)->setChecked(true);
        edit(1)->setText(name);
        next();
    }
    // Collects every match rather than the first, so a test can count how often an interface
    // caption appears.
    QList<TTreeNode*> interfacesNamed(const QByteArray& name) const
    {
        QList<TTreeNode*> found;
        for (TTreeNode* n : listed(TypIPInterface))
            if (auto* i = dynamic_cast<TSystemIPIFunc*>(n->Data()); i && i->Name == name)
                found.append(n);
        return found;
    }
    // Looks up by TypIdx and not by position in the list, and returns nullptr when no interface of
    // that kind is listed.
    TSystemIPIFunc* interfaceOfKind(int typIdx) const
    {
        for (TTreeNode* n : listed(TypIPInterface))
            if (auto* i = dynamic_cast<TSystemIPIFunc*>(n->Data()); i && i->TypIdx == typIdx)
                return i;
        return nullptr;
    }
};

} // namespace

TEST_F(WizardConnectionPathTest, GprsWithExternalModemOnCom1)
{
    NewKorvo();
    // With "1" already in IPDeviceIndexNrs, the new device is expected to take IndexNr 2 while the
    // connection takes 1.
    IPDeviceIndexNrs = "1\r\n";
    OpenConnectionPath();
    EXPECT_FALSE(nextEnabled()) << "the connection name starts empty";
    Access(1);
    ASSERT_EQ(wiz->Step, 20);
    // The interface radio on page 20 starts on COM1 without being touched.
    EXPECT_TRUE(radio(2)->isChecked()) << "COM1";
    EXPECT_EQ(edit(3)->echoMode(), QLineEdit::Password);
    radio(2)->setChecked(true);
    edit(1)->setText("web.provider");
    next();
    ASSERT_EQ(wiz->Step, 30);
    // Page 30 names in its question the interface chosen on page 20.
    EXPECT_TRUE(wiz->LblFrage->text().endsWith("(COM1)"));
    EXPECT_EQ(edit(1)->text(), "Device A");
    EXPECT_EQ(combo(2)->currentText(), "115200");
    // Moving off the default 115200 to 38400 is expected to store Baudrate 4 on interface kind 1,
    // while kind 2 keeps its 6.
    combo(2)->setCurrentText("38400");
    next();
    ASSERT_EQ(wiz->Step, 31);
    // Page 31 is the last one, so Next reads Finish and the next click closes the wizard.
    EXPECT_EQ(wiz->BitBtnWeiter->text(), "Finish");
    EXPECT_FALSE(combo(2)->isEnabled()) << "not switched";
    next();
    EXPECT_FALSE(open());

    const QList<TTreeNode*> devices = listed(TypIPDevice);
    ASSERT_EQ(devices.size(), 1);
    auto* d = dynamic_cast<TSystemIPDFunc*>(devices[0]->Data());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->IndexNr, 2);
    EXPECT_EQ(d->DeviceTyp, 1);
    EXPECT_EQ(d->InterfaceName, "COM1 (O-P)");
    const QList<TTreeNode*> connections = listed(TypIPConnection);
    ASSERT_EQ(connections.size(), 1);
    auto* c = dynamic_cast<TSystemIPCFunc*>(connections[0]->Data());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IndexNr, 1);
    EXPECT_EQ(c->Name, "Conn");
    EXPECT_EQ(c->ConnectionType, IPConnectionPPP);
    EXPECT_EQ(c->DeviceName, "Device A");
    EXPECT_EQ(c->PPPAccessPointName, "web.provider");
    ASSERT_NE(interfaceOfKind(1), nullptr);
    EXPECT_EQ(interfaceOfKind(1)->Baudrate, 4);
    EXPECT_EQ(interfaceOfKind(2)->Baudrate, 6);
}

TEST_F(WizardConnectionPathTest, BaudFollowsTheInterfaceKindNotItsPlace)
{
    NewKorvo();
    // An adapted configuration lists COM2 first.
    TTreeNode* com2 = nullptr;
    for (TTreeNode* n : listed(TypIPInterface))
        if (auto* i = dynamic_cast<TSystemIPIFunc*>(n->Data()); i && i->TypIdx == 2)
            com2 = n;
    ASSERT_NE(com2, nullptr);
    // Moving COM2 to index 0 makes it the first interface, so a lookup by place would hit it
    // instead of COM1; the Baudrate checks below go by TypIdx.
    w->FuncTreeNodes.MoveTo(com2, com2->Parent(), 0);
    OpenConnectionPath();
    // Choice 3, the telephone network, goes to page 40, and the interface chosen there leads to
    // page 41.
    Access(3);
    ASSERT_EQ(wiz->Step, 40);
    radio(2)->setChecked(true); // COM2
    next();
    ASSERT_EQ(wiz->Step, 41);
    EXPECT_TRUE(wiz->LblFrage->text().endsWith("(COM2)"));
    // Combo index 2 is expected to be stored as Baudrate 2 on kind 2, not on whichever interface
    // comes first.
    combo(2)->setCurrentIndex(2);
    next();
    next();
    EXPECT_FALSE(open());
    EXPECT_EQ(interfaceOfKind(2)->Baudrate, 2);
    EXPECT_EQ(interfaceOfKind(1)->Baudrate, 6);
}

TEST_F(WizardConnectionPathTest, InternalModemAddsItsInterfaceOnce)
{
    NewKorvo();
    // Runs the internal-modem path twice on one configuration, so the second finish meets the
    // interface the first one added.
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        OpenConnectionPath();
        Access(1, name);
        radio(1)->setChecked(true);
        edit(1)->setText("apn");
        next();
        ASSERT_EQ(wiz->Step, 21);
        edit(1)->setText(QString::fromLatin1(name) + " modem");
        next();
        EXPECT_FALSE(open());
        // After both runs exactly one "COM3 (A-B)" interface is listed.
        EXPECT_EQ(interfacesNamed("COM3 (A-B)").size(), 1);
    }
}

TEST_F(WizardConnectionPathTest, Korvo500LeavesOutTheSecondPortAndTheLan)
{
    NewKorvo(true);
    OpenConnectionPath();
    EXPECT_TRUE(radio(1)->isVisible());
    EXPECT_FALSE(radio(2)->isVisible());
    EXPECT_TRUE(radio(3)->isVisible());
    // With radio 2 hidden, radio 3 is expected 30 pixels below radio 1 so no gap is left.
    EXPECT_EQ(radio(3)->y(), radio(1)->y() + 30);
    Access(1);
    ASSERT_EQ(wiz->Step, 20);
    // Page 20 also hides its third radio on the 500 model, and page 40 hides its second.
    EXPECT_FALSE(radio(3)->isVisible());
    back();
    ASSERT_EQ(wiz->Step, 1);
    Access(3);
    ASSERT_EQ(wiz->Step, 40);
    EXPECT_TRUE(radio(1)->isVisible());
    EXPECT_FALSE(radio(2)->isVisible());
}

TEST_F(WizardConnectionPathTest, BackLandsWhereThePathCameFrom)
{
    NewKorvo();
    OpenConnectionPath();
    Access(2); // DSL/LAN
    // Choice 2, DSL/LAN, runs through pages 10 to 13, and each Back retraces them one page at a
    // time.
    ASSERT_EQ(wiz->Step, 10);
    next();
    next();
    next();
    ASSERT_EQ(wiz->Step, 13);
    back();
    EXPECT_EQ(wiz->Step, 12);
    back();
    back();
    ASSERT_EQ(wiz->Step, 10);
    back();
    ASSERT_EQ(wiz->Step, 1);
    // Page 1 is the start of the path, so Back is disabled there.
    EXPECT_FALSE(wiz->BitBtnZurueck->isEnabled());
    // The Ethernet port page 10 set becomes COM1 on the GPRS path.
    Access(1);
    ASSERT_EQ(wiz->Step, 20);
    EXPECT_TRUE(radio(2)->isChecked());
    edit(1)->setText("apn");
    next();
    ASSERT_EQ(wiz->Step, 30);
    // Back from page 30 goes to page 20, and from 20 it goes to page 1, where a different access
    // can then be chosen.
    back();
    EXPECT_EQ(wiz->Step, 20);
    back();
    Access(3);
    ASSERT_EQ(wiz->Step, 40);
    back();
    EXPECT_EQ(wiz->Step, 1);
}

TEST_F(WizardConnectionPathTest, ProxyAndAddressRules)
{
    NewKorvo();
    OpenConnectionPath();
    Access(2);
    next();
    ASSERT_EQ(wiz->Step, 11);
    // Page 11 lets Next through at once while the proxy box is unchecked.
    EXPECT_TRUE(nextEnabled()) << "no proxy, nothing to fill";
    check(1)->setChecked(true);
    EXPECT_EQ(edit(4)->echoMode(), QLineEdit::Password);
    // Once the proxy box is checked, Next stays disabled until all four proxy fields are filled;
    // Edit2 takes the port "3128".
    for (int filled = 1; filled <= 4; ++filled) {
        EXPECT_FALSE(nextEnabled()) << filled;
        edit(filled)->setText(filled == 2 ? "3128" : "x");
    }
    EXPECT_TRUE(nextEnabled());
    // Unchecking keeps the typed values, so the port is still stored below while LANProxyUsed is
    // 0.
    check(1)->setChecked(false);
    next();
    ASSERT_EQ(wiz->Step, 12);
    EXPECT_EQ(edit(4)->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(radio(1)->isChecked());
    // With radio 1 checked on page 12, empty address fields still let Next through; radio 2
    // requires them.
    for (int e = 1; e <= 5; ++e)
        edit(e)->clear();
    EXPECT_TRUE(nextEnabled());
    radio(2)->setChecked(true);
    EXPECT_FALSE(nextEnabled());
    radio(1)->setChecked(true);
    next();
    EXPECT_EQ(wiz->IPCon->LANIPAdr, "1.0.0.0");
    EXPECT_EQ(wiz->IPCon->LANSubNetMask, "1.0.0.0");
    EXPECT_EQ(wiz->IPCon->LANStdGateway, "");
    EXPECT_EQ(wiz->IPCon->PxyHTTPPort, 3128);
    EXPECT_EQ(wiz->IPCon->LANProxyUsed, 0);
}

TEST_F(WizardConnectionPathTest, ProviderFillsTheAccessPoint)
{
    TestTempDir dir;
    // The file holds three sections, [GPRS_SETTINGS], [Carrier] and [Empty], the last with an
    // empty APN.
    ASSERT_TRUE(dir.write("GPRS_settings.INI", "[GPRS_SETTINGS]\r\nAPN=x\r\n[Carrier]\r\nAPN=web.carrier\r\n"
                                               "username=cu\r\npassword=cp\r\n[Empty]\r\nAPN=\r\n"));
    // ProgDir points at the temporary directory, with a trailing slash, before the configuration
    // and the wizard are opened.
    ProgDir = dir.path() + u'/';
    NewKorvo();
    OpenConnectionPath();
    Access(1);
    // Only two providers are offered out of the three sections.
    ASSERT_EQ(combo(1)->count(), 2);
    EXPECT_TRUE(combo(1)->isEditable());
    edit(1)->setText("typed");
    // A provider with an empty APN leaves the typed access point alone, while "Carrier" fills the
    // APN, user name and password.
    combo(1)->setEditText("Empty");
    EXPECT_EQ(edit(1)->text(), "typed");
    combo(1)->setEditText("Carrier");
    EXPECT_EQ(edit(1)->text(), "web.carrier");
    EXPECT_EQ(edit(2)->text(), "cu");
    EXPECT_EQ(edit(3)->text(), "cp");
}

// A device named on page 30 that appears elsewhere before the finish.
TEST_F(WizardConnectionPathTest, DeviceNamedMeanwhile)
{
    // One finish attempt, with a device called Modem that turns up after page 31 is reached.
    struct Case
    {
        const char* name;
        int existingKind; // -1: listed without a block
        QList<int> answers;
        QString message;
        bool inserted;
    };
    // Kinds 0, 3 and 4 exist as blocks; only 3 and 4 are offered for reuse, and only the Yes
    // answer inserts the connection.
    const Case cases[] = {
        {"listed without its block", -1, {mrOk}, "Device Modem already exists! Please correct!", false},
        {"other kind", 0, {mrOk}, "Device Modem already exists! Please correct!", false},
        {"interchangeable kind, No", 3, {mrNo}, "Device Modem already exists! Use existing device?", false},
        {"interchangeable kind, Yes", 4, {mrYes}, "Device Modem already exists! Use existing device?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared tree and a fresh configuration, so nothing added by an
        // earlier case stays listed.
        w->FuncTreeNodes.Clear();
        w->BrixParamsChanged = w->BrixConfigChanged = false; // the previous case's finish
        NewKorvo();
        OpenConnectionPath();
        Access(1);
        radio(2)->setChecked(true);
        edit(1)->setText("apn");
        next();
        ASSERT_EQ(wiz->Step, 30);
        edit(1)->setText("Modem");
        next();
        ASSERT_EQ(wiz->Step, 31);
        // The clashing device is added only after page 31 is reached, so the clash is found at the
        // finish and not on page 30.
        if (c.existingKind >= 0) {
            auto d = std::make_unique<TSystemIPDFunc>();
            d->Name = "Modem";
            d->DeviceTyp = c.existingKind;
            TTreeNode* list = WizardListNode(nullptr, TypIPDevice);
            ASSERT_NE(list, nullptr);
            w->FuncTreeNodes.AddChildObject(list, "Modem", std::move(d));
        }
        // The name is also put in IPDeviceNames; with existingKind -1 this is its only trace.
        IPDeviceNames = "Modem\r\n";
        dialogs.Messages.clear();
        // Each case queues one answer for the single message the finish is expected to show.
        for (int a : c.answers)
            dialogs.MessageAnswers.enqueue(a);
        next();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.message);
        EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        EXPECT_EQ(listed(TypIPConnection).size(), c.inserted ? 1 : 0);
        // The wizard adds no device in any case, so only a block made by the case itself is
        // listed.
        EXPECT_EQ(listed(TypIPDevice).size(), c.existingKind >= 0 ? 1 : 0);
        if (c.inserted) {
            EXPECT_FALSE(open());
            auto* con = dynamic_cast<TSystemIPCFunc*>(listed(TypIPConnection)[0]->Data());
            EXPECT_EQ(con->DeviceName, "Modem");
        } else {
            // When nothing is inserted, the wizard stays open on page 30 so the device can be
            // renamed, and closing it ends it.
            ASSERT_TRUE(open());
            EXPECT_EQ(wiz->Step, 30);
            wiz->close();
            EXPECT_FALSE(open());
        }
        // These globals carry over into the next case unless they are cleared here.
        IPDeviceNames.clear();
        IPConnectionNames.clear();
    }
}
