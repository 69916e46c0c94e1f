// The communication check of maintenance windows, external IP devices, the
// other transmission kinds and the gateway and external IP inputs: a small
// tree whose fields are set directly, each row of a table one finding
// (message, severity, control).
#include "IPCommCheckFinding.h"
#include "StationTestCreators.h"
#include "blocks/station/checks/IPCommCheck.h"
#include "blocks/station/devices/SsIPexternFunc.h"
#include "blocks/station/devices/SsUnigateFunc.h"
#include "blocks/station/devices/SysIPExternDevFunc.h"
#include "blocks/station/ip/IPMaintTimes.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ports/FrameSysNIPSTTrans.h"
#include "blocks/station/ports/SysNIPSTTransFunc.h"
#include "blocks/station/ports/SysNIPSatComFunc.h"
#include "blocks/station/ports/SysNIPSpsTransFunc.h"
#include "blocks/station/ports/SysNIPUnigateTransFunc.h"
#include "blocks/station/ports/SysStorageTransFunc.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/StrUtils.h"
#include "config/ConfigCheck.h"
#include "config/ConfigFileTestState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QComboBox>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Converts a time of day to seconds since midnight, the unit the maintenance times and lengths
// use. For example, hm(8, 14) = 8*3600 + 14*60 = 29640, and a length of 1800 is 30 minutes.
constexpr int32_t hm(int h, int m)
{
    return h * 3600 + m * 60;
}

// Interfaces COM1 and COM2; a LAN router, an external GSM modem on COM1 and
// a Hayes modem on COM2; a LAN and a PPP connection; one maintenance window
// on the GSM modem; a storage transmission. Blocks are added in tree order.
class IPCommCheckMore : public ::testing::Test
{
public:
    // The table tests call SetUp and TearDown again for each row, on a fixture that is already
    // built. So SetUp must rebuild every global the check reads, and it clears the tree before
    // adding blocks. ResetIPCommunicationCheck comes last, after all blocks exist, so that no
    // interface, window or time recorded by an earlier row leaks into the next.
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02801");
        RegisterStationTestCreators();
        tree.Clear();
        FuncTreeItems = &tree;
        // The helpers below append each name to these global CRLF lists. Emptying them first keeps
        // names from a previous row from counting twice, which would trigger the "already exists"
        // messages.
        for (QByteArray* list : {&IPDeviceNames, &IPConnectionNames, &IPMaintenanceNames,
                                 &IPMaintenanceIndexNrs, &IPExternDevNames, &IPExternDevIndexNrs})
            list->clear();
        // Besides the channel lists, this also clears FirstAcceptIPWindow and the maintenance time
        // records, as TheFirstSecureAcceptIPWindowIsRecorded shows.
        CollectStoreMeanChannelLists();
        com1 = add(std::make_unique<TSystemIPIFunc>(), "COM1");
        com1->TypIdx = IPInterfaceCOM1;
        // The GSM device names its interface by this text, so the two strings must match exactly.
        com1->Name = "COM1 (O-P)";
        com2 = add(std::make_unique<TSystemIPIFunc>(), "COM2");
        com2->TypIdx = IPInterfaceCOM2;
        com2->Name = "COM2";
        // "ETH (F)" appears only in IPInterfaceNames; no interface block for it is added to the
        // tree.
        device("Router", "ETH (F)", IPDeviceLAN);
        device("GSM", "COM1 (O-P)", IPDeviceModemExternal);
        device("Hayes", "COM2", IPDeviceHayes);
        connection("LAN", "Router");
        connection("PPP", "GSM");
        // Window index 1 on the GSM modem starts at 08:00 and keeps the default length of 1800 s,
        // so it runs 08:00–08:30. Most tests change this window or compare others against it.
        window = maintenance("Service", 1, "GSM", hm(8, 0));
        storage = add(std::make_unique<TSysStorageTransFunc>(), "Storage");
        // The field is a run of four-character channel numbers: "00010002" is 0001 and 0002. Both
        // are in StoreChannelList, so the starting tree gives the storage block no finding.
        storage->DataChanToSend = "00010002";
        // "Data" is the only transmission name. The RING/SMS rows are accepted or rejected by
        // whether the window names it.
        IPInterfaceNames = "COM1 (O-P)\r\nCOM2\r\nETH (F)\r\n";
        IPTransmissionNames = "Data\r\n";
        StoreChannelList = {"0001", "0002"};
        ResetIPCommunicationCheck();
    }
    // FuncTreeItems is detached before the tree is cleared, so the global never points into a tree
    // that is being emptied.
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }

    // The tree takes ownership, and the returned raw pointer lives until the next tree.Clear().
    // This is why each table row re-creates its blocks after SetUp instead of keeping pointers
    // from an earlier row.
    template <class T> T* add(std::unique_ptr<T> b, const QByteArray& caption)
    {
        T* raw = b.get();
        tree.AddObject(nullptr, caption, std::move(b));
        return raw;
    }
    // Each helper both adds the block to the tree and appends its name with CRLF to the matching
    // global list, keeping the tree and the name lists in step.
    TSystemIPDFunc* device(const char* name, const char* iface, int typ)
    {
        auto* d = add(std::make_unique<TSystemIPDFunc>(), name);
        d->Name = name;
        d->InterfaceName = iface;
        d->DeviceTyp = typ;
        IPDeviceNames += QByteArray(name) + "\r\n";
        return d;
    }
    TSystemIPCFunc* connection(const char* name, const char* device)
    {
        auto* k = add(std::make_unique<TSystemIPCFunc>(), name);
        k->Name = name;
        k->DeviceName = device;
        IPConnectionNames += QByteArray(name) + "\r\n";
        return k;
    }
    // Only slot 0 of Schaltzeit/Schaltdauer is set here. The other slots keep whatever the block
    // was constructed with, and the overlap tests write them directly.
    TSystemIPMFunc* maintenance(const char* name, int indexNr, const char* device, int32_t start,
                                int32_t length = 1800)
    {
        auto* m = add(std::make_unique<TSystemIPMFunc>(), name);
        m->Name = name;
        m->IndexNr = indexNr;
        m->DeviceName = device;
        m->Schaltzeit[0] = start;
        m->Schaltdauer[0] = length;
        IPMaintenanceNames += QByteArray(name) + "\r\n";
        IPMaintenanceIndexNrs += QByteArray::number(indexNr) + "\r\n";
        return m;
    }
    // CheckBlock finds the tree node holding the block and runs the check on it. A block missing
    // from the tree yields "not in the tree" with severity 0.
    Finding check(TFuncObj* block) { return CheckBlock(tree, block); }

    TTreeNodes tree;
    TSystemIPIFunc* com1 = nullptr;
    TSystemIPIFunc* com2 = nullptr;
    // The GSM maintenance window from SetUp. Its start and length are rewritten by several tests.
    TSystemIPMFunc* window = nullptr;
    TSysStorageTransFunc* storage = nullptr;
};

// Finding{} is empty text, severity 1 and no control: that is how the check reports "nothing
// wrong", not severity 0.
TEST_F(IPCommCheckMore, TheStartingTreeHasNoFinding)
{
    EXPECT_EQ(check(window), Finding{});
    EXPECT_EQ(check(storage), Finding{});
}

// The check reports one message at a time. Rows with two faults show which rule wins: an unknown
// device outranks both a duplicate name and an unset activation time.
TEST_F(IPCommCheckMore, MaintenanceWindowRules)
{
    const QByteArray dynDNS = "Dynamic DNS: ";
    // Both the leading double space and the listed character set are part of the expected text.
    const QByteArray allowed = "  is not correct! ( 0-9 A-Z a-z - _ () {} )";
    // The check takes the user name and password from the "user:password" part before '@' in the
    // update URL.
    auto dynUrl = [](const QByteArray& userPass) {
        return "http://" + userPass + "@members.dyndns.org/nic/update?hostname=x";
    };
    const struct
    {
        const char* what;
        std::function<void(TSystemIPMFunc&)> change;
        Finding expected;
    } rows[] = {
        {"a second window of the same name",
         [](TSystemIPMFunc&) { IPMaintenanceNames += "Service\r\n"; },
         {"Name 'Service' already exists!", 1, "EditIPMName"}},
        {"no device",
         [](TSystemIPMFunc& m) { m.DeviceName.clear(); },
         {"Device '' in Maintenance window '1' is missing", 1, "CmbBoxDeviceName"}},
        {"a device unknown, also after a duplicate name",
         [](TSystemIPMFunc& m) {
             m.DeviceName = "Gone";
             IPMaintenanceNames += "Service\r\n";
         },
         {"Device 'Gone' in Maintenance window '1' is missing", 1, "CmbBoxDeviceName"}},
        {"calls on a LAN device",
         [](TSystemIPMFunc& m) { m.DeviceName = "Router"; },
         {"Maintenance '1': Device 'Router' is of type LAN", 1, "CmbBoxDeviceName"}},
        {"connect on RING through an unknown transmission",
         [](TSystemIPMFunc& m) {
             m.ConnectMode = IPMConnectOnRing;
             m.TransmissionName = "Gone";
         },
         {"Transmission 'Gone' in Maintenance window '1' is missing", 1, "CmbBoxTransmissionName"}},
        {"connect on RING/SMS through a known transmission",
         [](TSystemIPMFunc& m) {
             m.ConnectMode = IPMConnectOnRingSMS;
             m.TransmissionName = "Data";
         },
         {}},
        {"accept IP without connection",
         [](TSystemIPMFunc& m) {
             m.ConnectMode = IPMAcceptIPConnections;
             m.ConnectionName.clear();
         },
         {"Connection '' in Maintenance window '1' is missing", 1, "CmbBoxConnectionName"}},
        {"accept IP on a LAN device",
         [](TSystemIPMFunc& m) {
             m.ConnectMode = IPMAcceptIPConnections;
             m.ConnectionName = "LAN";
             m.DeviceName = "Router";
         },
         {}},
        {"a dynamic-DNS user with '@'",
         [&](TSystemIPMFunc& m) {
             m.DynDNS = 1;
             // The user part holds a percent-encoded '@' and is reported as not correct, with the
             // user-name control.
             m.DynDNSServerAdresse = dynUrl("max%40home:secret");
         },
         {dynDNS + "User name" + allowed, 1, "EditDynDNSUserName"}},
        {"a dynamic-DNS user with '.'",
         [&](TSystemIPMFunc& m) {
             m.DynDNS = 1;
             m.DynDNSServerAdresse = dynUrl("max.home:secret");
         },
         {dynDNS + "User name" + allowed, 1, "EditDynDNSUserName"}},
        {"a dynamic-DNS password with '/'",
         [&](TSystemIPMFunc& m) {
             m.DynDNS = 1;
             // The user part is acceptable here, so the fault moves to the password, which holds
             // an encoded '/'.
             m.DynDNSServerAdresse = dynUrl("max_home:se%2Fcret");
         },
         {dynDNS + "Password" + allowed, 1, "EditDynDNSPassword"}},
        {"dynamic DNS switched off",
         [&](TSystemIPMFunc& m) { m.DynDNSServerAdresse = dynUrl("max.home:secret"); },
         {}},
        {"a sound dynamic-DNS user and password",
         [&](TSystemIPMFunc& m) {
             // DynDNS must be set: the row with the same faulty URL and DynDNS left off gives no
             // finding.
             m.DynDNS = 1;
             // Letters, digits, '-', '_', parentheses and braces all pass in both the user name
             // and the password.
             m.DynDNSServerAdresse = dynUrl("Max-1_(x){y}:pw");
         },
         {}},
        {"no activation time",
         [](TSystemIPMFunc& m) { m.Schaltzeit[0] = IPMTimeUnset; },
         {"Activation time  is not correct!", 3, "MaskEditSchaltzeit1"}},
        {"no activation time and an unknown device",
         [](TSystemIPMFunc& m) {
             // An unset time alone gives severity 3. Paired with an unknown device, the severity-1
             // device message is reported instead.
             m.Schaltzeit[0] = IPMTimeUnset;
             m.DeviceName = "Gone";
         },
         {"Device 'Gone' in Maintenance window '1' is missing", 1, "CmbBoxDeviceName"}},
    };
    // Each row starts from a freshly built fixture, so a change made by one row cannot affect the
    // next.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        r.change(*window);
        EXPECT_EQ(check(window), r.expected);
        TearDown();
    }
}

// Checking Accept-IP windows records global results. The window with SSLTLSMode 4 is named in
// MaintenanceSecureIPHTTPSActivated, while the later one with SSLTLSMode 1 does not replace it.
// FirstAcceptIPWindow keeps the first Accept-IP window checked, which is the GSM window.
TEST_F(IPCommCheckMore, TheFirstSecureAcceptIPWindowIsRecorded)
{
    window->ConnectMode = IPMAcceptIPConnections;
    window->ConnectionName = "PPP";
    // The device is left empty. For Accept-IP windows the device is reached through the
    // connection, here LAN on the router.
    TSystemIPMFunc* secure = maintenance("Secure", 2, "", hm(12, 0));
    secure->ConnectMode = IPMAcceptIPConnections;
    secure->ConnectionName = "LAN";
    secure->SSLTLSMode = 4;
    TSystemIPMFunc* later = maintenance("Later", 3, "", hm(16, 0));
    later->ConnectMode = IPMAcceptIPConnections;
    later->ConnectionName = "LAN";
    later->SSLTLSMode = 1;
    // The windows are checked in tree order, so "Service" is met first and is recorded as the
    // first Accept-IP window.
    for (TFuncObj* b :
         {static_cast<TFuncObj*>(window), static_cast<TFuncObj*>(secure), static_cast<TFuncObj*>(later)})
        EXPECT_EQ(check(b), Finding{});
    EXPECT_EQ(MaintenanceSecureIPHTTPSActivated, "Secure");
    EXPECT_EQ(FirstAcceptIPWindow.Name, "Service");
    EXPECT_EQ(FirstAcceptIPWindow.Block, window);
    // Collecting the channel lists again clears the recorded first window and the maintenance time
    // records.
    CollectStoreMeanChannelLists();
    EXPECT_EQ(FirstAcceptIPWindow.Block, nullptr);
    EXPECT_TRUE(MaintTimeRecs[0].MName.isEmpty());
}

// Accept-IP windows need at least 10 minutes between them. With 300 s lengths the first window
// ends 08:05. A second window at 08:14 leaves 9 minutes and gets a severity-2 finding; at 08:15 it
// leaves exactly 10 minutes and passes. The rows expect the finding for the PPP and LAN
// connections and none for the Hayes line.
TEST_F(IPCommCheckMore, AcceptIPWindowsNeedTenMinutesBetweenThem)
{
    // LongTimeOfDayText follows the default locale. Fixing it makes the expected time text
    // reproducible, and it is restored at the end of the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto time = [](int32_t s) {
        return LongTimeOfDayText(s).toLatin1();
    };
    const QByteArray lead = "Please make sure that there is a time buffer of at least 10 minutes between the "
                            "Accept IP maintenance "
                            "windows! ";
    const struct
    {
        const char* what;
        const char* secondConnection;
        int32_t secondStart;
        Finding expected;
    } rows[] = {
        {"08:14 after 08:00 on GSM",
         "PPP",
         hm(8, 14),
         {lead + time(hm(8, 0)) + " - " + time(hm(8, 5)) + " <-> " + time(hm(8, 14)) + " - " +
              time(hm(8, 19)),
          2, "CmbBoxConnectMode"}},
        {"08:15 after 08:00 on GSM", "PPP", hm(8, 15), {}},
        {"08:14 on the LAN router",
         "LAN",
         hm(8, 14),
         {lead + time(hm(8, 0)) + " - " + time(hm(8, 5)) + " <-> " + time(hm(8, 14)) + " - " +
              time(hm(8, 19)),
          2, "CmbBoxConnectMode"}},
        {"08:14 on a Hayes modem", "Hayes line", hm(8, 14), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        // This connection is added after SetUp, because SetUp empties IPConnectionNames.
        connection("Hayes line", "Hayes");
        window->ConnectMode = IPMAcceptIPConnections;
        window->ConnectionName = "PPP";
        // The length of 300 s makes the first window run 08:00–08:05, the first range in the
        // expected message.
        window->Schaltdauer[0] = 300;
        TSystemIPMFunc* second = maintenance("Second", 2, "", r.secondStart, 300);
        second->ConnectMode = IPMAcceptIPConnections;
        second->ConnectionName = r.secondConnection;
        // The first window is checked first so its times are recorded. The second is then compared
        // with it, and the finding lands on the second window.
        EXPECT_EQ(check(window), Finding{});
        EXPECT_EQ(check(second), r.expected);
        TearDown();
    }
    // Restores the system locale so later tests read times in it again.
    QLocale::setDefault(QLocale::system());
}

// Windows may wrap past midnight. 23:00 plus 10800 s ends at 02:00 the next day and covers
// 00:30–01:00, so the overlap is found in either order. The end is exclusive: 10:00+1800 ends
// 10:30, so a window at 10:29 overlaps but one at 10:30 does not. The control names the 1-based
// slot, so slot index 2 gives MaskEditSchaltzeit3.
TEST_F(IPCommCheckMore, OverlappingActivationTimesOnOneDevice)
{
    const QByteArray overlap =
        "Activation time of maintenance 'Later' and 'Service' are overlapping in device 'GSM'";
    const struct
    {
        const char* what;
        int32_t firstStart, firstLength;
        const char* device;
        int mode;
        int32_t secondStart, secondLength;
        int secondSlot;
        Finding expected;
    } rows[] = {
        {"00:30+30 then 23:00+3h",
         hm(0, 30),
         1800,
         "GSM",
         IPMAcceptPhoneCalls,
         hm(23, 0),
         10800,
         0,
         {overlap, 1, "MaskEditSchaltzeit1"}},
        {"23:00+3h then 00:30+30",
         hm(23, 0),
         10800,
         "GSM",
         IPMAcceptPhoneCalls,
         hm(0, 30),
         1800,
         0,
         {overlap, 1, "MaskEditSchaltzeit1"}},
        {"10:00+30 then 10:29+10 in slot 3",
         hm(10, 0),
         1800,
         "GSM",
         IPMAcceptPhoneCalls,
         hm(10, 29),
         600,
         2,
         {overlap, 1, "MaskEditSchaltzeit3"}},
        {"10:00+30 then 10:30+10", hm(10, 0), 1800, "GSM", IPMAcceptPhoneCalls, hm(10, 30), 600, 0, {}},
        {"another device", hm(10, 0), 1800, "Hayes", IPMAcceptPhoneCalls, hm(10, 0), 1800, 0, {}},
        {"the device through the connection",
         hm(10, 0),
         1800,
         "",
         IPMAcceptIPConnections,
         hm(10, 0),
         1800,
         1,
         {overlap, 1, "MaskEditSchaltzeit2"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        window->Schaltzeit[0] = r.firstStart;
        window->Schaltdauer[0] = r.firstLength;
        // The later window starts with slot 0 unset, so only the slot chosen by the row carries a
        // time. Rows with slot 0 overwrite it below.
        TSystemIPMFunc* later = maintenance("Later", 2, r.device, IPMTimeUnset);
        later->ConnectMode = r.mode;
        // PPP is set on every row. With an empty device in Accept-IP mode, it leads the check to
        // GSM, the device of the row "the device through the connection".
        later->ConnectionName = "PPP";
        later->Schaltzeit[size_t(r.secondSlot)] = r.secondStart;
        later->Schaltdauer[size_t(r.secondSlot)] = r.secondLength;
        // The GSM window is checked first so that its times are recorded before the later window
        // is compared with them.
        EXPECT_EQ(check(window), Finding{});
        EXPECT_EQ(check(later), r.expected);
        TearDown();
    }
}

// Nine windows share the GSM modem: Service at 08:00, then W2..W9 at 12:00..19:00 in slot 0, none
// overlapping each other. Slot 1 of W8 and of W9 is set to 08:10, inside Service's 08:00–08:30.
TEST_F(IPCommCheckMore, OnlyEightWindowsAreRecordedForTheOverlapTest)
{
    std::vector<TSystemIPMFunc*> windows{window};
    for (int i = 2; i <= 9; ++i)
        windows.push_back(maintenance(("W" + std::to_string(i)).c_str(), i, "GSM", hm(i + 10, 0)));
    // The eighth window lies on the first one's time: still compared.
    windows[7]->Schaltzeit[1] = hm(8, 10);
    // The ninth window has the same time as the eighth, yet the test expects no finding for it,
    // since only eight windows take part in the comparison.
    windows[8]->Schaltzeit[1] = hm(8, 10);
    // The windows are checked in tree order, so each is recorded before the next is checked.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(check(windows[i]), Finding{}) << i;
    EXPECT_EQ(check(windows[7]),
              (Finding{"Activation time of maintenance 'W8' and 'Service' are overlapping in device 'GSM'", 1,
                       "MaskEditSchaltzeit2"}));
    EXPECT_EQ(check(windows[8]), Finding{});
}

// A duplicate index is seen through IPExternDevIndexNrs listing "1" twice. An address made only of
// spaces counts as missing.
TEST_F(IPCommCheckMore, ExternalIPDeviceRules)
{
    const struct
    {
        const char* what;
        std::function<void(TSysIPExternDevFunc&)> change;
        Finding expected;
    } rows[] = {
        {"a sound device", [](TSysIPExternDevFunc&) {}, {}},
        {"a second device of the same index",
         [](TSysIPExternDevFunc&) { IPExternDevIndexNrs = "1\r\n1\r\n"; },
         {"Index '1' already exists!", 1, "SpinEditIndexNr"}},
        {"an unknown connection",
         [](TSysIPExternDevFunc& e) { e.ConnectionName = "Gone"; },
         {"Connection 'Gone' in External IP Device 'Camera' is missing", 1, "CmbBoxConnection"}},
        {"no address",
         [](TSysIPExternDevFunc& e) { e.IPAdr = "  "; },
         {"Server address / Port is missing", 1, "LblIPAdrHTTP"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        // The camera is created fresh after each row's SetUp and is attached to the LAN
        // connection.
        auto* e = add(std::make_unique<TSysIPExternDevFunc>(), "Camera");
        e->Name = "Camera";
        e->IndexNr = 1;
        e->ConnectionName = "LAN";
        e->IPAdr = "10.0.0.9";
        // The lists are assigned rather than appended, because SetUp emptied them.
        IPExternDevNames = "Camera\r\n";
        IPExternDevIndexNrs = "1\r\n";
        r.change(*e);
        EXPECT_EQ(check(e), r.expected);
        TearDown();
    }
}

// The rows pair mode 0 with SMS on a GSM device, mode 1 with X.31 on a Hayes modem, and mode 2
// with a line on a COM device. A wrong device type is reported before a missing dial number, which
// alone gives severity 2.
TEST_F(IPCommCheckMore, SMSX31AndLineTransmissionRules)
{
    const QByteArray head = "Transmission 'SMS': Device '";
    const struct
    {
        const char* what;
        int mode;
        const char* device;
        const char* dialNo;
        const char* channels;
        Finding expected;
    } rows[] = {
        {"SMS on the GSM modem", 0, "GSM", "0171", "0001", {}},
        {"X.31 on the Hayes modem", 1, "Hayes", "0171", "0001", {}},
        {"X.31 on the GSM modem",
         1,
         "GSM",
         "0171",
         "0001",
         {head + "GSM' is not of type Standard-Hayes-Modem", 1, "CmbBoxSysNIPSTTransDevice"}},
        {"SMS on the Hayes modem",
         0,
         "Hayes",
         "0171",
         "0001",
         {head + "Hayes' is not of type GSM", 1, "CmbBoxSysNIPSTTransDevice"}},
        {"a line on the LAN router",
         2,
         "Router",
         "0171",
         "0001",
         {head + "Router' is not of type COM", 1, "CmbBoxSysNIPSTTransDevice"}},
        {"an unknown device",
         0,
         "Gone",
         "0171",
         "0001",
         {"Device 'Gone' in Transmission 'SMS' is missing", 1, "CmbBoxSysNIPSTTransDevice"}},
        {"a channel without store",
         0,
         "GSM",
         "0171",
         "0003",
         {"Transmission SMS / X.31 / Line:  Channel(s) transmitted 0003:  Channel/Store is missing "
          "(deleted?)",
          1, "ChkLstBoxSysKomSTTDataChanToSend"}},
        {"no dial number", 0, "GSM", "", "0001", {"Dial no. is missing", 2, "EditSysKomSTTDataRufNr"}},
        {"no dial number on the wrong device",
         0,
         "Hayes",
         "",
         "0001",
         {head + "Hayes' is not of type GSM", 1, "CmbBoxSysNIPSTTransDevice"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        auto* t = add(std::make_unique<TSysNIPSTTransFunc>(1), "SMS");
        t->STTransMode = r.mode;
        t->STTDeviceName = r.device;
        t->STTDataRufNr = r.dialNo;
        t->STTDataChanToSend = r.channels;
        EXPECT_EQ(check(t), r.expected);
        TearDown();
    }
}

// While its page is shown the device is the one the page shows.
TEST_F(IPCommCheckMore, SMSTransmissionReadsTheDeviceItsPageShows)
{
    // Without a page, the device comes from STTDeviceName, so GSM passes.
    auto* t = add(std::make_unique<TSysNIPSTTransFunc>(1), "SMS");
    t->STTDeviceName = "GSM";
    t->STTDataRufNr = "0171";
    t->STTDataChanToSend = "0001";
    EXPECT_EQ(check(t), Finding{});
    auto page = std::make_unique<TFrameSysNIPSTTrans>();
    t->Frame = page.get();
    // DispParams fills the page controls from the block. Changing the combo afterwards makes the
    // check read "Hayes" from the page instead of the field.
    t->DispParams();
    page->CmbBoxSysNIPSTTransDevice->setCurrentText("Hayes");
    const Finding f = check(t);
    // Frame is cleared before the page is destroyed at the end of the test, so the block, still
    // owned by the tree, keeps no pointer to a deleted page.
    t->Frame = nullptr;
    EXPECT_EQ(f, (Finding{"Transmission 'SMS': Device 'Hayes' is not of type GSM", 1,
                          "CmbBoxSysNIPSTTransDevice"}));
}

TEST_F(IPCommCheckMore, PLCTransmissionRules)
{
    // The PLC messages begin with a space followed by the trimmed language word, so the expected
    // texts are built from the same call.
    const QByteArray plc = " " + TrimBytes(GetSpsLangWord());
    const struct
    {
        const char* what;
        const char* connectionName;
        const char* channels;
        Finding expected;
    } rows[] = {
        {"on the LAN connection", "LAN", "0001", {}},
        {"no connection", "", "0001", {plc + ":  Connection IP is missing", 1, "CmbBoxIPConnection"}},
        {"on a GSM modem",
         "PPP",
         "0003",
         {"Connection IP - 'PPP': 'GSM'  is not correct!  (LAN?)", 1, "CmbBoxIPConnection"}},
        {"a channel without store",
         "LAN",
         "00010003",
         {plc + " - Channel(s) transmitted 0003:  Channel/Store is missing (deleted?)", 1,
          "ChkLstBoxDataChanToSend"}},
    };
    // Only a LAN connection is accepted. PPP on the GSM modem is rejected and the device name is
    // given. For "00010003" only the channel without a store, 0003, is named.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        auto* t = add(std::make_unique<TSysNIPSpsTransFunc>(), "PLC");
        t->IPConnectionName = r.connectionName;
        t->DataChanToSend = r.channels;
        EXPECT_EQ(check(t), r.expected);
        TearDown();
    }
}

TEST_F(IPCommCheckMore, StorageTransmissionWhoseChannelLostItsStore)
{
    // Removing 0002 from the store list makes that channel, and only that one, appear in the
    // message.
    StoreChannelList = {"0001"};
    EXPECT_EQ(
        check(storage),
        (Finding{" Storage Transmission - Channel(s) transmitted 0002:  Channel/Store is missing (deleted?)",
                 1, "ChkLstBoxDataChanToSend"}));
    // With no channels to send, a different message is given, under the same control.
    storage->DataChanToSend.clear();
    EXPECT_EQ(check(storage), (Finding{" Storage Transmission:  Channel(s) transmitted is missing", 1,
                                       "ChkLstBoxDataChanToSend"}));
}

// Gateway and satellite transmissions occupy a serial interface; a gateway
// input may share one with a gateway transmission only.
TEST_F(IPCommCheckMore, SerialInterfacesOfTransmissionsAndGatewayInputs)
{
    // Gateway transmissions take the interface by IPInterfaceInstanz, and the first one checked
    // sets COM1 to IPInterfaceBaud9600. A second gateway on the same interface is reported. In
    // these tests SatComNr 1 lands on COM2 and SatComNr 0 on COM1, while instance numbers 1 and 2
    // land on COM1 and COM2.
    auto* gateway = add(std::make_unique<TSysNIPUnigateTransFunc>(), "[1]  UNIGATE  [COM1]");
    gateway->IPInterfaceInstanz = 1;
    gateway->DataChanToSend = "0001";
    auto* gateway2 = add(std::make_unique<TSysNIPUnigateTransFunc>(), "[2]  UNIGATE  [COM1]");
    gateway2->IPInterfaceInstanz = 1;
    gateway2->DataChanToSend = "0001";
    auto* sat = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission), "Satellite");
    sat->SatComNr = 1;
    sat->SatChanToSend = "0002";
    auto* input1 = add(std::make_unique<TSsUnigateFunc>(), "Gateway input 1");
    input1->InterfaceInstanzNr = 1;
    auto* input2 = add(std::make_unique<TSsUnigateFunc>(), "Gateway input 2");
    input2->InterfaceInstanzNr = 2;
    auto* input3 = add(std::make_unique<TSsUnigateFunc>(), "Gateway input 3");
    input3->InterfaceInstanzNr = 7;
    // Both interfaces start at the same baud value, so the expectations below show which checks
    // change it: the gateway changes COM1, and the satellite leaves COM2 as it was.
    com1->Baudrate = 6;
    com2->Baudrate = 6;

    EXPECT_EQ(check(gateway), Finding{});
    EXPECT_EQ(com1->Baudrate, IPInterfaceBaud9600);
    EXPECT_EQ(check(gateway2), (Finding{"Interface 'COM1' is connected to '[1]  UNIGATE  [COM1]' and "
                                        "'[2]  UNIGATE  [COM1]'",
                                        1, "CmbBoxInterface"}));
    EXPECT_EQ(check(sat), Finding{});
    EXPECT_EQ(com2->Baudrate, 6);
    // A gateway input may share COM1 with the gateway transmission. On COM2, held by the
    // satellite, it is reported.
    EXPECT_EQ(check(input1), Finding{});
    EXPECT_EQ(check(input2), (Finding{"Interface 'COM2' is connected to 'Satellite' and 'Gateway input 2'", 1,
                                      "CmbBoxInterface"}));
    // Instance 7 gives no finding and leaves interface description 3 empty.
    EXPECT_EQ(check(input3), Finding{});
    EXPECT_EQ(InterfaceDescription(3), "");

    // A gateway input first on a free interface takes it.
    ResetIPCommunicationCheck();
    EXPECT_EQ(check(input2), Finding{});
    EXPECT_EQ(InterfaceDescription(2), "Gateway input 2");
    EXPECT_EQ(check(sat), (Finding{"Interface 'COM2' is connected to 'Gateway input 2' and 'Satellite'", 1,
                                   "CmbBoxSysNIPSatAktivSatComNr"}));
    // A satellite transmission without interface takes none; its channels are still tested.
    ResetIPCommunicationCheck();
    // SatComNr -1 takes no interface, as the empty descriptions for 1 and 2 show.
    sat->SatComNr = -1;
    StoreChannelList = {"0001"};
    EXPECT_EQ(
        check(sat),
        (Finding{"Transmission Satellite - Channel(s) transmitted 0002:  Channel/Store is missing (deleted?)",
                 1, "ChkLstBoxSysKomQivonChanToSend"}));
    EXPECT_EQ(InterfaceDescription(1) + InterfaceDescription(2), "");
}

// Through the plausibility check: a gateway input shares its interface with
// a gateway transmission only, and the interface then speaks 9600 baud.
TEST_F(IPCommCheckMore, GatewayInputInThePlausibilityCheck)
{
    const struct
    {
        const char* what;
        bool satellite;
        int32_t baudrate;
        bool interfaceLine;
    } rows[] = {
        {"after a gateway transmission", false, IPInterfaceBaud9600, false},
        {"after a satellite transmission", true, 6, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        // The tree built by SetUp is dropped, so only the blocks added below are checked. The
        // channel lists are then collected again for the emptied tree.
        tree.Clear();
        CollectStoreMeanChannelLists();
        tree.AddObject(nullptr, "Station", std::make_unique<TSystemFunc>());
        com1 = add(std::make_unique<TSystemIPIFunc>(), "COM1");
        com1->TypIdx = IPInterfaceCOM1;
        com1->Baudrate = 6;
        if (r.satellite) {
            auto* sat = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission), "Satellite");
            // SatComNr 0 puts the satellite on COM1, the interface the gateway input asks for.
            sat->SatComNr = 0;
            sat->SatChanToSend = "0001";
        } else {
            // IPInterfaceInstanz is left as constructed. The row expects this transmission on COM1
            // all the same.
            auto* gateway = add(std::make_unique<TSysNIPUnigateTransFunc>(), "[1]  UNIGATE  [COM1]");
            gateway->DataChanToSend = "0001";
        }
        // Channel 0001 carries a cycle, the gateway input and a store as children, matching the
        // one entry of StoreChannelList.
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = "0001";
        TTreeNode* ch = tree.AddObject(nullptr, "Channel", std::move(k));
        tree.AddChildObject(ch, "Cycle", TMesstaktFunc::CreateExt(0));
        auto input = std::make_unique<TSsUnigateFunc>();
        input->InterfaceInstanzNr = 1;
        tree.AddChildObject(ch, "Gateway input", std::move(input));
        tree.AddChildObject(ch, "Store", std::make_unique<TSpeichernFunc>());
        StoreChannelList = {"0001"};

        QByteArray result;
        CheckConfiguration(tree, result);
        QByteArray interfaceLines;
        // PCheckErrorLst holds the messages of the plausibility run. The control name is expected
        // in the same collected text, so both are searched there.
        for (int i = 0; i < PCheckErrorLst.Count(); ++i)
            if (PCheckErrorLst.Strings(i).contains("Interface"))
                interfaceLines += PCheckErrorLst.Strings(i);
        EXPECT_EQ(interfaceLines.contains("Interface 'COM1' is connected to 'Satellite' and 'Gateway input'"),
                  r.interfaceLine)
            << interfaceLines.constData();
        EXPECT_EQ(interfaceLines.contains("CmbBoxInterface"), r.interfaceLine);
        EXPECT_EQ(com1->Baudrate, r.baudrate);
        TearDown();
    }
}

// The device must appear in IPExternDevNames. An unknown name and an empty name give the same
// message, which has two spaces before "is missing".
TEST_F(IPCommCheckMore, ExternalIPInputNeedsAListedDevice)
{
    IPExternDevNames = "Camera\r\n";
    auto* input = add(std::make_unique<TSsIPexternFunc>(), "External input");
    input->DeviceName = "Camera";
    EXPECT_EQ(check(input), Finding{});
    input->DeviceName = "Gone";
    EXPECT_EQ(check(input), (Finding{"External IP Device 'Gone'  is missing", 1, "CmbBoxDevice"}));
    input->DeviceName.clear();
    EXPECT_EQ(check(input), (Finding{"External IP Device ''  is missing", 1, "CmbBoxDevice"}));
}

} // namespace
