// The external IP device: what it stores (the credentials only with basic
// authentication, never the password in a template), and its page: the
// address forms, the enabling rules, the presets of the device kinds, the
// index spin, renaming and the tree caption.
#include "StationTestCreators.h"
#include "blocks/station/devices/FrameSysIPExternDev.h"
#include "blocks/station/devices/SsIPexternFunc.h"
#include "blocks/station/devices/SysIPExternDevFunc.h"
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "common/DeviceFamily.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/RawTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

using P = TCapturedParam;

// The credentials are set with basic authentication on, so they are kept. The device uses HTTP,
// Korvo kind and instance 2.
void fill(TSysIPExternDevFunc& f)
{
    f.Name = "Upstream";
    f.IndexNr = 3;
    f.IPAdr = "http://logger.example";
    f.IPPort = 8080;
    f.ScriptPath = "ipdata.html";
    f.ProtocolTyp = ExternDevHTTP;
    f.HTTPBasicAuthentication = true;
    f.HTTPUsername = "reader";
    f.HTTPPassword = "secretX";
    f.ConnectionInstanz = 2;
    f.ConnectionTimeout = 30;
    f.CtrlKlemme = 2;
    f.CtrlLagTime = 15;
    f.Dataformat = 3;
    f.DeviceType = ExternDevKorvo;
}

class SysIPExternDevParams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The config-file state is reset before and after each test, so settings from one test do
        // not reach the next.
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02800");
        RegisterStationTestCreators();
    }
    void TearDown() override { cfgtest::ResetConfigFileState(); }
};

TEST_F(SysIPExternDevParams, ANewDeviceStoresItsDefaults)
{
    auto made = CreateFuncObj(TypExternalIPDevice, false, 0);
    auto* f = dynamic_cast<TSysIPExternDevFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 0);
    EXPECT_EQ(f->TypText, "External IP Device");
    const std::vector<P> expected = {
        TextParam(2, NulPadded("External IP device A", 40)),
        U16Param(3, 1),
        TextParam(4, ""),
        U16Param(5, 80),
        TextParam(6, "/cgi-bin/viewer/video.jpg?resolution=1024x575"),
        U16Param(7, 0),
        TextParam(8, ""),
        TextParam(9, ""),
        U16Param(10, 1),
        U16Param(11, 10),
        U16Param(12, 0),
        U16Param(13, 0),
        U16Param(14, 0),
        U16Param(15, 1),
    };
    EXPECT_EQ(CaptureWriteParams(*f), expected);
}

// Read back, cloned and dropped as a raw template the device stores the
// same, but the template's password line is present and empty.
TEST_F(SysIPExternDevParams, RoundTripsAndTheTemplateCarriesNoPassword)
{
    TSysIPExternDevFunc f;
    fill(f);
    const std::vector<P> w = CaptureWriteParams(f);
    // With basic authentication on, parameters 8 and 9 carry the username and the password.
    EXPECT_EQ(FindCapturedParam(w, 8)->Value.toString(), "reader");
    EXPECT_EQ(FindCapturedParam(w, 9)->Value.toString(), "secretX");

    TSysIPExternDevFunc back;
    ReadBackParams(w, back);
    // The flag is restored on reading as well, and the next test shows it off when the credentials
    // are absent.
    EXPECT_TRUE(back.HTTPBasicAuthentication);
    EXPECT_EQ(CaptureWriteParams(back), w);

    f.Clone();
    auto* c = dynamic_cast<TSysIPExternDevFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(CaptureWriteParams(*c), w);

    const QByteArray raw = WriteRawTemplateModule(f);
    ASSERT_TRUE(raw.startsWith("<Module type=\"ExternalIPDevice\">")) << raw.constData();
    // The raw template must not contain the password text.
    EXPECT_FALSE(raw.contains("secret")) << raw.constData();
    TSysIPExternDevFunc dropped;
    DropRawTemplateModule(raw, dropped, 2);
    std::vector<P> expected = w;
    for (P& p : expected) {
        if (p.ParamNr == 2)
            p.Value = ParamVariant::fromString(NulPadded("External IP device A", 40)); // named by the list
        if (p.ParamNr == 9)
            p.Value = ParamVariant::fromString("");
    }
    // Every line up to the last is read, the empty password included.
    EXPECT_EQ(CaptureWriteParams(dropped), expected);
    EXPECT_EQ(dropped.DeviceType, ExternDevKorvo);

    const QByteArray s = f.XMLPrintParams({});
    EXPECT_TRUE(s.startsWith("External IP Device")) << s.constData();
    // The printout is a single line and must not contain the password either.
    EXPECT_EQ(s.count('\n'), 1);
    EXPECT_FALSE(s.contains("secret"));
}

TEST_F(SysIPExternDevParams, WithoutBasicAuthenticationNoCredentialsAreStored)
{
    TSysIPExternDevFunc f;
    fill(f);
    f.HTTPBasicAuthentication = false;
    const std::vector<P> w = CaptureWriteParams(f);
    EXPECT_EQ(FindCapturedParam(w, 8)->Value.toString(), "");
    EXPECT_EQ(FindCapturedParam(w, 9)->Value.toString(), "");
    // Writing without basic authentication empties the block's own credentials, not only the
    // written parameters.
    EXPECT_TRUE(f.HTTPUsername.isEmpty());
    EXPECT_TRUE(f.HTTPPassword.isEmpty());
    TSysIPExternDevFunc back;
    // The flag starts on, so the test shows that reading turns it off.
    back.HTTPBasicAuthentication = true;
    ReadBackParams(w, back);
    EXPECT_FALSE(back.HTTPBasicAuthentication);
}

// Before writing, a device's connection name and an input's device name
// become instance numbers; a name that names nothing keeps the number.
TEST_F(SysIPExternDevParams, NamesResolveIntoInstanceNumbers)
{
    TTreeNodes tree;
    FuncTreeItems = &tree;
    // Each lister is a TypLister node at the root of the tree, and the blocks hang below it as
    // children.
    auto lister = [&] {
        auto f = std::make_unique<TFuncObj>();
        f->TypNr = TypLister;
        return tree.AddObject(nullptr, "list", std::move(f));
    };
    TTreeNode* connections = lister();
    for (const char* name : {"Connection A", "Uplink"}) {
        auto c = std::make_unique<TSystemIPCFunc>();
        c->Name = name;
        tree.AddChildObject(connections, name, std::move(c));
    }
    TTreeNode* devices = lister();
    const struct
    {
        const char* name;
        const char* connection;
        int instanz;
    } devs[] = {{"Cam", "Uplink", 1}, {"Neighbour", "Gone", 2}};
    std::vector<TSysIPExternDevFunc*> made;
    for (const auto& d : devs) {
        auto f = std::make_unique<TSysIPExternDevFunc>();
        f->Name = d.name;
        f->ConnectionName = d.connection;
        f->ConnectionInstanz = d.instanz;
        made.push_back(f.get());
        tree.AddChildObject(devices, d.name, std::move(f));
    }
    auto channel = std::make_unique<TFuncObj>();
    channel->TypNr = TypChannel;
    TTreeNode* ch = tree.AddObject(nullptr, "channel", std::move(channel));
    std::vector<TSsIPexternFunc*> inputs;
    for (const char* device : {"Neighbour", "Gone"}) {
        auto f = std::make_unique<TSsIPexternFunc>();
        f->DeviceName = device;
        f->DeviceInstanzNr = 5;
        inputs.push_back(f.get());
        tree.AddChildObject(ch, device, std::move(f));
    }
    ResolveIPInstanzReferences();
    // "Uplink" is the second connection, so "Cam" gets 2. "Neighbour" names "Gone", which matches
    // no connection, so it keeps its own 2.
    EXPECT_EQ(made[0]->ConnectionInstanz, 2);
    EXPECT_EQ(made[1]->ConnectionInstanz, 2);
    // "Neighbour" is the second device, so its input gets 2. The input naming "Gone" matches no
    // device and keeps 5.
    EXPECT_EQ(inputs[0]->DeviceInstanzNr, 2);
    EXPECT_EQ(inputs[1]->DeviceInstanzNr, 5);
    // FuncTreeItems is reset before the tree is cleared, so the global never points at a cleared
    // tree.
    FuncTreeItems = nullptr;
    tree.Clear();
}

// The external-device page creates the devices by name, and a connection a
// device names is kept from deletion.
TEST_F(SysIPExternDevParams, TheListPagesKnowTheDevice)
{
    ASSERT_NE(FindIPListerNewKind(TypExternalIPDevice, TypExternalIPDevice), nullptr);
    auto made = CreateFuncObj(TypExternalIPDevice, false, 0);
    ASSERT_NE(IPBlockName(made.get()), nullptr);
    *IPBlockName(made.get()) = "Cam";
    EXPECT_EQ(static_cast<TSysIPExternDevFunc*>(made.get())->Name, "Cam");

    TTreeNodes tree;
    FuncTreeItems = &tree;
    auto list = std::make_unique<TFuncObj>();
    list->TypNr = TypLister;
    TTreeNode* devices = tree.AddObject(nullptr, "list", std::move(list));
    auto dev = std::make_unique<TSysIPExternDevFunc>();
    dev->Name = "Cam";
    dev->ConnectionName = "Uplink";
    tree.AddChildObject(devices, "Cam", std::move(dev));
    // A connection that a device names reports that device as its user. An unused connection
    // reports an empty name.
    EXPECT_EQ(FindIPListerUser(TypIPConnection, "Uplink"), "Cam");
    EXPECT_EQ(FindIPListerUser(TypIPConnection, "Connection A"), "");
    FuncTreeItems = nullptr;
    tree.Clear();
}

// The golden files of the group "externaldevice" are checked against what every family encodes.
const golden::Claim SysIPExternDevGoldenGroups{"externaldevice"};

TEST(SysIPExternDevGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(SysIPExternDevGoldenGroups, RegisterStationTestCreators);
}

class FrameSysIPExternDevTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These names fill the page's connection combo: index 0 is "Connection A" and index 1 is
        // "Connection B".
        IPConnectionNames = "Connection A\r\nConnection B\r\n";
        FuncTreeItems = &tree;
        node = tree.AddObject(nullptr, "dev", std::make_unique<TSysIPExternDevFunc>());
        CurrentFuncNode = node;
        show();
    }
    void TearDown() override
    {
        // Frame is cleared before the page is destroyed, so the block never holds a pointer to a
        // deleted page.
        block().Frame = nullptr;
        page.reset();
        CurrentFuncNode = nullptr;
        FuncTreeItems = nullptr;
        tree.Clear();
        ClearIPNameLists();
        // AlarmAdressArray is cleared because one test fills it and later tests must start without
        // it.
        AlarmAdressArray.clear();
    }
    TSysIPExternDevFunc& block() { return *dynamic_cast<TSysIPExternDevFunc*>(node->Data()); }
    void show()
    {
        // Frame is cleared before the old page is replaced, then points at the new page that
        // DispParams fills from the block.
        block().Frame = nullptr;
        page = std::make_unique<TFrameSysIPExternDev>();
        block().Frame = page.get();
        block().DispParams();
    }
    void leave() { block().ReDispParams(); }
    // Leaves the page, writes and reads back, and shows the page again.
    void writeReadShow()
    {
        leave();
        const std::vector<P> w = CaptureWriteParams(block());
        // A fresh block replaces the old one, so only what was written survives into the page
        // shown next.
        node->SetData(std::make_unique<TSysIPExternDevFunc>());
        ReadBackParams(w, block());
        show();
    }

    TTreeNodes tree;
    TTreeNode* node = nullptr;
    std::unique_ptr<TFrameSysIPExternDev> page;
};

TEST_F(FrameSysIPExternDevTest, AddressFormsFollowTheProtocol)
{
    const struct
    {
        int protocol;
        const char* typed;
        const char* stored;
        const char* shown;
    } rows[] = {
        {ExternDevHTTP, " https://cam.example ", "http://cam.example", "cam.example"},
        {ExternDevHTTP, "cam.example", "http://cam.example", "cam.example"},
        {ExternDevTCP, "192.168.001.010", "192.168.1.10", "192.168.1.10"},
        {ExternDevUDP, "", "1.0.0.0", "1.0.0.0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        page->CmbBoxProtocolTyp->setCurrentIndex(r.protocol);
        page->EditIPAdr->setText(r.typed);
        leave();
        EXPECT_EQ(block().IPAdr, r.stored);
        show();
        EXPECT_EQ(page->EditIPAdr->text(), r.shown);
        // The label that goes with HTTP addresses is shown only for HTTP.
        EXPECT_EQ(page->LblIPAdrHTTP->isHidden(), r.protocol != ExternDevHTTP);
    }
    // A port that is no number becomes 80, one out of range is clamped.
    page->EditIPPort->setText("x");
    leave();
    // "x" is no number, so the port becomes 80. 70000 is clamped to 65535, and the page shows the
    // clamped value too.
    EXPECT_EQ(block().IPPort, 80);
    page->EditIPPort->setText("70000");
    leave();
    EXPECT_EQ(block().IPPort, 65535);
    EXPECT_EQ(page->EditIPPort->text(), "65535");
}

TEST_F(FrameSysIPExternDevTest, TCPSwitchesBasicAuthenticationOff)
{
    page->ChkBoxHTTPBasicAuthentication->setChecked(true);
    EXPECT_TRUE(page->EditHTTPUsername->isEnabled());
    EXPECT_TRUE(page->EditHTTPPassword->isEnabled());
    page->EditHTTPUsername->setText("reader");
    page->EditHTTPPassword->setText("secretX");
    page->CmbBoxProtocolTyp->setCurrentIndex(ExternDevTCP);
    // Choosing TCP unchecks and disables basic authentication, and disables the credential
    // controls.
    EXPECT_FALSE(page->ChkBoxHTTPBasicAuthentication->isChecked());
    EXPECT_FALSE(page->ChkBoxHTTPBasicAuthentication->isEnabled());
    EXPECT_FALSE(page->EditHTTPUsername->isEnabled());
    EXPECT_FALSE(page->LblHTTPPassword->isEnabled());
    writeReadShow();
    EXPECT_FALSE(block().HTTPBasicAuthentication);
    // The write and read-back show that nothing of the typed credentials was stored.
    EXPECT_TRUE(block().HTTPUsername.isEmpty());
    EXPECT_TRUE(block().HTTPPassword.isEmpty());
    EXPECT_FALSE(page->ChkBoxHTTPBasicAuthentication->isChecked());

    // Back on HTTP the credentials survive the file, the password masked.
    page->CmbBoxProtocolTyp->setCurrentIndex(ExternDevHTTP);
    page->ChkBoxHTTPBasicAuthentication->setChecked(true);
    page->EditHTTPUsername->setText("reader");
    page->EditHTTPPassword->setText("secretX");
    writeReadShow();
    EXPECT_TRUE(page->ChkBoxHTTPBasicAuthentication->isChecked());
    EXPECT_EQ(page->EditHTTPPassword->text(), "secretX");
    // Back on HTTP the credentials survive, and the password edit keeps its masked echo mode.
    EXPECT_EQ(page->EditHTTPPassword->echoMode(), QLineEdit::Password);
}

TEST_F(FrameSysIPExternDevTest, DeviceKindsPresetScriptAndFormat)
{
    // A stored format out of the list shows as -auto- and is 0 at once.
    block().Dataformat = 7;
    show();
    EXPECT_EQ(page->CmbBoxDataformat->currentText(), "-auto-");
    // The out-of-list format is corrected in the block as soon as the page is shown, before any
    // leave.
    EXPECT_EQ(block().Dataformat, 0);

    const struct
    {
        int kind;
        const char* script;
        int format;
        bool formatEnabled;
    } rows[] = {
        {ExternDevKorvo, "ipdata.html", 0, false},
        {ExternDevMobotix, "/cgi-bin/image.jpg", -1, true},
        {ExternDevHikvision, "/ISAPI/Streaming/channels/101/picture", 1, false},
        {ExternDevDLink, "/cgi-bin/viewer/video.jpg?resolution=1024x575", -1, true},
        {ExternDevUnspecific, "keep.html", 0, false},
        {ExternDevCamera, "keep.html", -1, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        // The path and the format are reset before each kind, so the test shows whether each kind
        // presets them or keeps them.
        page->EditScriptPath->setText("keep.html");
        page->CmbBoxDataformat->setCurrentIndex(2);
        page->CmbBoxDeviceType->setCurrentIndex(r.kind);
        EXPECT_EQ(page->EditScriptPath->text(), r.script);
        EXPECT_EQ(page->CmbBoxDataformat->currentIndex(), r.format < 0 ? 2 : r.format);
        EXPECT_EQ(page->CmbBoxDataformat->isEnabled(), r.formatEnabled);
    }
    // Reopening a Korvo device keeps the path the user changed.
    page->CmbBoxDeviceType->setCurrentIndex(ExternDevKorvo);
    page->EditScriptPath->setText("values.html");
    leave();
    show();
    // Showing the page again does not reapply the kind's preset path.
    EXPECT_EQ(page->EditScriptPath->text(), "values.html");
    EXPECT_EQ(page->CmbBoxDataformat->currentText(), "-auto-");

    // The lag time counts only with a switching output.
    page->CmbBoxCtrlKlemme->setCurrentIndex(0);
    // CtrlKlemme index 0 leaves the lag-time spin disabled, and any other index enables it.
    EXPECT_FALSE(page->SpinEditCtrlLagTime->isEnabled());
    page->CmbBoxCtrlKlemme->setCurrentIndex(1);
    EXPECT_TRUE(page->SpinEditCtrlLagTime->isEnabled());
}

TEST_F(FrameSysIPExternDevTest, TheIndexSkipsOtherDevicesAndStaysInRange)
{
    IPExternDevIndexNrs = "1\r\n2\r\n3\r\n";
    show();
    page->SpinEditIndexNr->setValue(2);
    // The list holds 1, 2 and 3. Stepping up from 1 skips 2 and 3 and lands on 4.
    EXPECT_EQ(page->SpinEditIndexNr->value(), 4);
    leave();
    EXPECT_EQ(block().IndexNr, 4);
    // Leaving stores 4, and the device's old number 1 in the list becomes 4.
    EXPECT_EQ(IPExternDevIndexNrs, "4\r\n2\r\n3\r\n");
    // Down again skips 3 and 2 and lands on 1.
    page->SpinEditIndexNr->setValue(3);
    EXPECT_EQ(page->SpinEditIndexNr->value(), 1);
    // Every number above taken: the spin stays where it was.
    IPExternDevIndexNrs = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n";
    block().IndexNr = 7;
    show();
    page->SpinEditIndexNr->setValue(8);
    // With 8 taken and no free number above it, the spin stays at 7.
    EXPECT_EQ(page->SpinEditIndexNr->value(), 7);
}

TEST_F(FrameSysIPExternDevTest, RenamingReachesTheListAndTheAlarmAction)
{
    IPExternDevNames = "Other\r\nExternal IP device A\r\n";
    AlarmAdressRec a;
    a.KomWeg = 5;
    a.InstanzName = "External IP device A";
    AlarmAdressArray = {a};
    page->EditName->setText("  Neighbour ");
    leave();
    // The typed name is trimmed, then replaces the old name both in the device name list and in
    // the alarm record that named it.
    EXPECT_EQ(block().Name, "Neighbour");
    EXPECT_EQ(IPExternDevNames, "Other\r\nNeighbour\r\n");
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "Neighbour");
    // An emptied name keeps the previous one.
    page->EditName->setText(" ");
    leave();
    // A name that is blank after trimming is not stored.
    EXPECT_EQ(block().Name, "Neighbour");
}

TEST_F(FrameSysIPExternDevTest, CaptionsShareOneBracket)
{
    const struct
    {
        int connection; // -1: none selected
        int kind;
        const char* caption;
    } rows[] = {
        {-1, ExternDevKorvo, "[1]  Cam  [ZAV Korvo]"},
        {-1, ExternDevUnspecific, "[1]  Cam"},
        {1, ExternDevUnspecific, "[1]  Cam  [Connection B]"},
        {0, ExternDevMobotix, "[1]  Cam  [Connection A, Camera Mobotix M25]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        page->EditName->setText("Cam");
        page->CmbBoxConnection->setCurrentIndex(r.connection);
        page->CmbBoxDeviceType->setCurrentIndex(r.kind);
        leave();
        EXPECT_EQ(node->Text(), r.caption);
    }
    // Without a connection the number 0 and no name are stored.
    page->CmbBoxConnection->setCurrentIndex(-1);
    leave();
    // With no connection selected, leave stores instance 0 and an empty connection name.
    EXPECT_EQ(block().ConnectionInstanz, 0);
    EXPECT_TRUE(block().ConnectionName.isEmpty());
    // A connection name no longer listed shows no selection.
    block().ConnectionName = "Gone";
    show();
    EXPECT_EQ(page->CmbBoxConnection->currentIndex(), -1);
    EXPECT_EQ(page->GrpBoxSysIPExternDev->title(), " External IP Device ");
}

} // namespace
