// The Korvo action check before writing: one letter and one message, the
// lines it adds on device blocks, and the instance numbers it sets, over
// small trees whose fields are set directly.
#include "StationTestCreators.h"
#include "blocks/station/checks/AlarmMngCheck.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/DeviceFamily.h"
#include "config/ConfigCheck.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigWriter.h"
#include "config/Configuration.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "support/BlockRoundTrip.h"
#include "support/ConfigBinEntries.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a bare action record from name, KomWeg and KomArt. Every record built here has IndexNr 1,
// and all other fields keep their defaults until a caller sets them.
AlarmAdressRec action(const QByteArray& name, int32_t komWeg, int32_t komArt)
{
    AlarmAdressRec a;
    a.Name = name;
    a.KomWeg = komWeg;
    a.KomArt = komArt;
    a.IndexNr = 1;
    return a;
}

// An SMS (komArt 0), fax (1) or e-mail (2) action through device.
AlarmAdressRec viaDevice(int32_t komArt, const QByteArray& device)
{
    // KomWeg 1 is the device path. The non-empty address means only the device checks can fail,
    // unless a row clears it, as the SMS-without-device row does.
    AlarmAdressRec a = action("Alert", 1, komArt);
    a.InstanzName = device;
    a.Adresse = "01701234";
    return a;
}

class AlarmMngCheck : public ::testing::Test
{
public:
    // The family flags come from device number "02800" before the creators are registered.
    // FuncTreeItems then points at this fixture's tree, so code reading that global finds the
    // nodes the tests add.
    void SetUp() override
    {
        SetFamilyFlagsFromSelDeviceNo("02800");
        RegisterStationTestCreators();
        FuncTreeItems = &tree;
    }
    // Empties the tree after each test, while FuncTreeItems still points at it.
    void TearDown() override { tree.Clear(); }

    // Adds a top-level device node and appends its name plus "\r\n" to IPDeviceNames, so the node
    // and the name list agree. A device's place in that list is its expected instance number:
    // after device("First") and device("Second"), "Second" is 2.
    TTreeNode* device(const QByteArray& name, int32_t typ)
    {
        auto d = std::make_unique<TSystemIPDFunc>();
        d->Name = name;
        d->DeviceTyp = typ;
        IPDeviceNames += name + "\r\n";
        return tree.AddObject(nullptr, name, std::move(d));
    }
    // Converts each collected check line from Latin-1 so the whole list can be compared to a
    // QStringList in one EXPECT_EQ.
    QStringList checkLines() const
    {
        QStringList lines;
        for (int i = 0; i < PCheckErrorLst.Count(); ++i)
            lines << QString::fromLatin1(PCheckErrorLst[i]);
        return lines;
    }
    // Builds the expected check line the same way the check does: -1 for the second argument, and
    // the message suffixed with "  (Action management )". In the rows below, severity 1 goes with
    // an 'E' result and 3 with an 'H' result.
    static QString line(int severity, const char* control, const QByteArray& text)
    {
        return QString::fromLatin1(CheckErrorLine(severity, -1, control, text + "  (Action management )"));
    }

    TTreeNodes tree;
};

TEST_F(AlarmMngCheck, ResultAndDeviceLines)
{
    // One row per case: a name for SCOPED_TRACE, a builder that sets up the tree and globals, and
    // the expected result. The result is a leading severity letter (E, W or H) plus the message,
    // or empty. Each row also expects the exact lines added on device blocks.
    const struct Row
    {
        const char* what;
        std::function<void(AlarmMngCheck&)> build;
        QByteArray result;
        QStringList lines;
    } rows[] = {
        {"nothing to check", [](AlarmMngCheck&) {}, "", {}},
        {"SMS without device and address: the first error only",
         [](AlarmMngCheck&) {
             // Both the device and the address are missing, yet the expected result names only the
             // device.
             AlarmAdressRec a = viaDevice(0, "");
             a.Adresse.clear();
             AlarmAdressArray = {a};
         },
         "E'Alert' -> Device  is missing",
         {}},
        {"fax through an external modem without fax prefix",
         [](AlarmMngCheck& t) {
             // Device type 1 without a fax prefix is an error, and its line points at the
             // EditMdmGSMFAXNo control.
             t.device("Modem", 1);
             AlarmAdressArray = {viaDevice(1, "Modem")};
         },
         "E'Alert' -> Device 'Modem': GSM service center - FAX no. prefix  is missing",
         {line(1, "EditMdmGSMFAXNo", "GSM service center - FAX no. prefix  is missing")}},
        {"SMS through a standard Hayes modem: a hint",
         [](AlarmMngCheck& t) {
             // Device type 3 yields only a hint, with one line on CmbBoxDeviceTyp at severity 3.
             t.device("Hayes", 3);
             AlarmAdressArray = {viaDevice(0, "Hayes")};
         },
         "H'Alert' -> Device 'Hayes': Type?",
         {line(3, "CmbBoxDeviceTyp", "Type?")}},
        {"SMS through a modem a maintenance window answers on",
         [](AlarmMngCheck& t) {
             t.device("Modem", 1);
             // The C node refers to the device by DeviceName, and the M node (ConnectMode 3)
             // refers to that connection. Following this chain yields a hint but adds no device
             // line.
             auto c = std::make_unique<TSystemIPCFunc>();
             c->Name = "GPRS";
             c->DeviceName = "Modem";
             t.tree.AddObject(nullptr, "GPRS", std::move(c));
             auto m = std::make_unique<TSystemIPMFunc>();
             m->Name = "Service";
             m->ConnectMode = 3;
             m->ConnectionName = "GPRS";
             t.tree.AddObject(nullptr, "Service", std::move(m));
             AlarmAdressArray = {viaDevice(0, "Modem")};
         },
         "H'Alert' -> 'Modem': The device is also used by maintenance 'Service' -> 'GPRS'",
         {}},
        {"SMS through a Tetra radio",
         [](AlarmMngCheck& t) {
             // Device type 5 is rejected for an SMS with an error and a line on the type control.
             t.device("Radio", 5);
             AlarmAdressArray = {viaDevice(0, "Radio")};
         },
         "E'Alert' -> Device 'Radio': Type  is not correct!",
         {line(1, "CmbBoxDeviceTyp", "Type  is not correct!")}},
        {"a device name in no list is reported as missing",
         [](AlarmMngCheck& t) {
             // A device node exists, but the action names one that is in no list, so the device
             // counts as missing.
             t.device("Modem", 1);
             AlarmAdressArray = {viaDevice(0, "Gone")};
         },
         "E'Alert' -> Device  is missing",
         {}},
        {"interval change of all channels without intervals",
         [](AlarmMngCheck&) {
             // KomWeg 3 with address "0000" only warns.
             AlarmAdressRec a = action("Faster", 3, 0);
             a.Adresse = "0000";
             AlarmAdressArray = {a};
         },
         "W'Faster' -> Sample and Storage interval are  ---",
         {}},
        {"a later error replaces a warning, a later warning no error",
         [](AlarmMngCheck&) {
             // Actions are checked in array order w, e, w2. The result ends as e's error: the
             // warning w2 that follows does not overwrite it.
             AlarmAdressRec w = action("Faster", 3, 0);
             w.Adresse = "0000";
             AlarmAdressRec e = action("Voice", 4, 0);
             AlarmAdressRec w2 = w;
             w2.Name = "Slower";
             AlarmAdressArray = {w, e, w2};
         },
         "E'Voice' -> Address (phone no., e-mail, ...)  is missing",
         {}},
        {"a group without members",
         [](AlarmMngCheck&) {
             // A group whose member string is empty is warned about under "Action groups".
             AlarmGroupArray = {{"Night", "", 1}};
         },
         "WAction groups -> 'Night': Action group members  is missing",
         {}},
        {"an action message through a transmission not in the ZAV-ML format",
         [](AlarmMngCheck& t) {
             // A transmission with DataFormat 1 makes an action message through it (KomWeg 2) an
             // error.
             auto ipt = std::make_unique<TSystemIPTFunc>();
             ipt->Name = "Web";
             ipt->DataFormat = 1;
             t.tree.AddObject(nullptr, "Web", std::move(ipt));
             IPTransmissionNames = "Web\r\n";
             AlarmAdressRec a = action("Report", 2, 0);
             a.InstanzName = "Web";
             a.Adresse = "014";
             AlarmAdressArray = {a};
         },
         "E'Report' -> Transmission 'Web': Data format  is not correct!",
         {}},
        {"an action message towards an FTP server second",
         [](AlarmMngCheck& t) {
             // Portal (HTTP) is server 1 and Files (FTP) is server 2. Only the second one is
             // reported, as a warning naming both the transmission and the server.
             for (auto [name, type] : {std::pair{"Portal", IPServerHTTP}, std::pair{"Files", IPServerFTP}}) {
                 auto s = std::make_unique<TSystemIPSFunc>();
                 s->Name = name;
                 s->ServerType = type;
                 t.tree.AddObject(nullptr, name, std::move(s));
             }
             auto ipt = std::make_unique<TSystemIPTFunc>();
             ipt->Name = "Web";
             ipt->ServerName1 = "Portal";
             ipt->ServerName2 = "Files";
             t.tree.AddObject(nullptr, "Web", std::move(ipt));
             IPTransmissionNames = "Web\r\n";
             AlarmAdressRec a = action("Report", 2, 0);
             a.InstanzName = "Web";
             a.Adresse = "014";
             AlarmAdressArray = {a};
         },
         "W'Report' -> Transmission 'Web' -> Server 'Files': FTP  is not correct!",
         {}},
    };
    // CheckAlarmMngConfig works on globals, so every row resets the tree, the check list, both
    // arrays and the IP name lists. Without this, one row's devices or actions would leak into the
    // next.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tree.Clear();
        PCheckErrorLst.Clear();
        AlarmAdressArray.clear();
        AlarmGroupArray.clear();
        ClearIPNameLists();
        r.build(*this);
        QByteArray result;
        CheckAlarmMngConfig(result);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(checkLines(), r.lines);
    }
}

// Instance numbers come from positions in the name lists: "Second" is 2 in IPDeviceNames,
// replacing the preset 7. "Gate" is 2 in IPExternDevNames. "Third" is in no list, so its preset 3
// becomes 0. The external action's KomArt is expected to change from 0 to 3.
TEST_F(AlarmMngCheck, SetsInstanceNumbersFromNames)
{
    device("First", 1);
    device("Second", 1);
    IPTransmissionNames = "A\r\nB\r\nC\r\n";
    IPExternDevNames = "Pump\r\nGate\r\n";
    AlarmAdressRec sms = viaDevice(0, "Second");
    sms.InstanzNr = 7;
    AlarmAdressRec ext = action("Open", 5, 0);
    ext.InstanzName = "Gate";
    ext.InstanzName2 = "C";
    AlarmAdressRec gone = viaDevice(0, "Third");
    gone.InstanzNr = 3;
    AlarmAdressArray = {sms, ext, gone};
    CheckAlarmMngActions();
    EXPECT_EQ(AlarmAdressArray[0].InstanzNr, 2);
    EXPECT_EQ(AlarmAdressArray[1].InstanzNr, 2);
    EXPECT_EQ(AlarmAdressArray[1].KomArt, 3);
    EXPECT_EQ(AlarmAdressArray[2].InstanzNr, 0);
}

// The writer's view of the main window: the tree, and the lines it adds.
class LineHost final : public TConfigWriterHost
{
public:
    // Stands in for the main window when the writer runs. Both change flags report true, and the
    // tree-view calls do nothing except selection.
    explicit LineHost(TTreeNodes& tree) : tree_(tree) {}
    TTreeNodes& ConfigTree() override { return tree_; }
    bool ConfigChanged() const override { return true; }
    bool ParamsChanged() const override { return true; }
    bool& CnfBinFileIsOK() override { return ok_; }
    void SetBusyCursor(bool) override {}
    void SetTreeOnlyShow(bool) override {}
    void SelectNode(TTreeNode* node) override { tree_.SetSelected(node); }
    void ShowSelectedNodeExpanded() override {}
    void Beep() override {}
    void ProcessMessages() override {}
    // Always leaves the general check text empty, so the writer sees only what the action check
    // reports.
    void CheckConfiguration(QByteArray& text) override { text.clear(); }
    void ShowCheckErrorMarks(bool) override {}
    // Records severity, text and node for the test, then forwards to the global CheckErrorLst_Add
    // so the usual list gets the line too.
    void CheckErrorLst_Add(int severity, const QByteArray& control, const QByteArray& text,
                           TTreeNode* node) override
    {
        Lines.append({severity, text, node});
        ::CheckErrorLst_Add(severity, control, text, node);
    }
    struct Line
    {
        int Severity;
        QByteArray Text;
        TTreeNode* Node;
    };
    QList<Line> Lines;

private:
    TTreeNodes& tree_;
    bool ok_ = false;
};

// The device sits under t.channel. IPDeviceNames lists "Router" first, so "Hayes" is instance 2. A
// hint alone does not stop writing.
TEST(AlarmMngCheckWriter, ResultLandsOnTheAlarmNodeAndNumbersInTheFile)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    FuncTreeItems = &t.tree;
    auto hayes = std::make_unique<TSystemIPDFunc>();
    hayes->Name = "Hayes";
    hayes->DeviceTyp = 3;
    t.tree.InsertObject(t.channel, "Hayes", std::move(hayes));
    IPDeviceNames = "Router\r\nHayes\r\n";
    AlarmAdressArray = {viaDevice(0, "Hayes")};

    TestTempDir dir;
    LineHost host(t.tree);
    TConfiguration config;
    TConfigWriter writer(config, host);
    writer.FilePath = dir.file("BRIXCNF.BIN");
    ASSERT_TRUE(writer.WriteConfigBin(true));
    // Exactly one line is expected, at severity 3 and without the suffix. It must be attached to a
    // node whose data has type TypAlarm.
    ASSERT_EQ(host.Lines.size(), 1);
    EXPECT_EQ(host.Lines[0].Severity, 3);
    EXPECT_EQ(host.Lines[0].Text, "'Alert' -> Device 'Hayes': Type?");
    ASSERT_TRUE(host.Lines[0].Node && host.Lines[0].Node->Data());
    EXPECT_EQ(host.Lines[0].Node->Data()->TypNr, TypAlarm);

    // The entry for function 3, instance 1, parameter 4 must exist and hold 2, the Hayes position
    // set by the check during writing.
    bool found = false;
    for (const Entry& e : entries(dir.read("BRIXCNF.BIN")))
        if (e.funcNr == 3 && e.instNr == 1 && e.paramNr == 4) {
            found = true;
            EXPECT_EQ(e.value.toInt32(), 2);
        }
    EXPECT_TRUE(found);
}

// The action names a device in no list, so the check reports an error.
TEST(AlarmMngCheckWriter, AnActionOnAVanishedDeviceStopsTheWriting)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    FuncTreeItems = &t.tree;
    AlarmAdressArray = {viaDevice(0, "Gone")};
    TestTempDir dir;
    LineHost host(t.tree);
    TConfiguration config;
    TConfigWriter writer(config, host);
    writer.FilePath = dir.file("BRIXCNF.BIN");
    TQueuedDialogService dialogs;
    // Queues an Ok answer for the message the failing write shows.
    dialogs.MessageAnswers << mrOk;
    // Writing returns false. Exactly one line is added, at severity 1, and no file is created at
    // FilePath.
    EXPECT_FALSE(writer.WriteConfigBin(true));
    ASSERT_EQ(host.Lines.size(), 1);
    EXPECT_EQ(host.Lines[0].Severity, 1);
    EXPECT_FALSE(QFile::exists(writer.FilePath));
}

} // namespace
