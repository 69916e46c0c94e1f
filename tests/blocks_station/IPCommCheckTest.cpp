// The communication check of the station, connections, servers and IP
// transmissions: small trees whose fields are set directly, each row of a
// table one finding (message, severity, control).
#include "IPCommCheckFinding.h"
#include "StationTestCreators.h"
#include "blocks/station/checks/IPCommCheck.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/DeviceFamily.h"
#include "config/ConfigCheck.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Station, one LAN connection, two servers and one IP transmission that
// pass every rule; a test changes what it needs.
class IPCommCheck : public ::testing::Test
{
public:
    // Rebuilds all state the check reads: the config file state, family flags, block creators, the
    // tree and the global CRLF-separated name and index lists. Each table row below calls SetUp
    // again and TearDown after, so one row's change never reaches the next row.
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02801");
        RegisterStationTestCreators();
        tree.Clear();
        nodes.clear();
        // Blocks go in at root level in this order, and nodes records them per type number in the
        // same order.
        station = add<TSystemFunc>(TypStation);
        // The mirroring name starts at the none entry, which gives no finding; the station rows
        // contrast it with an empty name and with an unknown one.
        station->MirroringTransmissionName = "--- none ---";
        connection = add<TSystemIPCFunc>(TypIPConnection);
        connection->Name = "LAN";
        connection->DeviceName = "Router";
        // DHCP is off, so only the DNS server separates this connection from the
        // fixed-address-without-DNS case that the host-name test makes by clearing
        // LANPriDNSServer.
        connection->LANIPAdrDynDHCP = 0;
        connection->LANPriDNSServer = "9.9.9.9";
        server1 = add<TSystemIPSFunc>(TypIPServer);
        server1->Name = "Web";
        server1->HTTPServerAdr = "http://10.1.1.1";
        server1->HTTPDataScript = "data.php";
        server2 = add<TSystemIPSFunc>(TypIPServer);
        server2->Name = "Files";
        // Index 2 matches the second entry of IPServerIndexNrs; the FTP type is what the
        // mirroring, Deflate and host-name cases rely on when they point a transmission at Files.
        server2->IndexNr = 2;
        server2->ServerType = IPServerFTP;
        server2->FTPServerAdr = "10.0.0.7";
        transmission = add<TSystemIPTFunc>(TypIPTransmission);
        transmission->Name = "Data";
        transmission->ConnectionName1 = "LAN";
        transmission->ServerName1 = "Web";
        transmission->DataFormat = IPTFormatZAVBin;
        // Two four-character channel numbers, 0001 and 0002, one after the other; they match
        // StoreChannelList, so dropping 0002 from that list gives the "0002 ... missing" finding.
        transmission->DataChanToSend = "00010002";
        // The check reads the tree through this global; TearDown sets it back to null before the
        // fixture's tree goes away.
        FuncTreeItems = &tree;
        // The check compares names and indexes against these global lists, not against the tree,
        // so they are kept in step with the blocks by hand. Each entry ends in CRLF.
        IPDeviceNames = "Router\r\n";
        IPConnectionNames = "LAN\r\n";
        IPConnectionIndexNrs = "1\r\n";
        IPServerNames = "Web\r\nFiles\r\n";
        IPServerIndexNrs = "1\r\n2\r\n";
        IPTransmissionNames = "Data\r\n";
        IPTransmissionIndexNrs = "1\r\n";
        StoreChannelList = {"0001", "0002"};
        // Clears what the check keeps from one call to the next: the first MQTT server, the LAN
        // connection without DNS, and the users of each interface, as later tests show.
        ResetIPCommunicationCheck();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the tree it points to is destroyed.
        FuncTreeItems = nullptr;
        cfgtest::ResetConfigFileState();
    }

    // Makes a block of type T and adds it at root level with its type text as caption. The tree
    // owns the block; the raw pointer returned stays valid until tree.Clear.
    template <class T> T* add(int typNr)
    {
        auto b = std::make_unique<T>();
        T* raw = b.get();
        const QByteArray caption = b->TypText;
        nodes[typNr].push_back(tree.AddObject(nullptr, caption, std::move(b)));
        return raw;
    }
    // Findings compare by message, severity number and control name, as the table rows spell them
    // out.
    Finding check(TFuncObj* block) { return CheckBlock(tree, block); }

    TTreeNodes tree;
    // Nodes per type number in insertion order; the last test takes the station node from here.
    std::map<int, std::vector<TTreeNode*>> nodes;
    TSystemFunc* station = nullptr;
    TSystemIPCFunc* connection = nullptr;
    TSystemIPSFunc* server1 = nullptr;
    TSystemIPSFunc* server2 = nullptr;
    TSystemIPTFunc* transmission = nullptr;
};

// Baseline for every table: each of the five blocks gives an empty finding, and a failure prints
// the block's type number.
TEST_F(IPCommCheck, TheStartingTreeHasNoFinding)
{
    for (TFuncObj* b : std::initializer_list<TFuncObj*>{station, connection, server1, server2, transmission})
        EXPECT_EQ(check(b), Finding{}) << b->TypNr;
}

// Each row gives the case, a change to the fixture and the expected finding; the station block is
// checked after each change.
TEST_F(IPCommCheck, StationRules)
{
    const char* mirror = "CmbBoxSystemMirroringTransmissionName";
    const struct
    {
        const char* what;
        std::function<void(IPCommCheck&)> change;
        Finding expected;
    } rows[] = {
        {"an empty mirroring name",
         [](IPCommCheck& t) { t.station->MirroringTransmissionName = ""; },
         {"Transmission '' in System - Mirroring is missing", 1, mirror}},
        {"an unknown mirroring transmission",
         [](IPCommCheck& t) { t.station->MirroringTransmissionName = "Gone"; },
         {"Transmission 'Gone' in System - Mirroring is missing", 1, mirror}},
        {"mirroring to an FTP server",
         [](IPCommCheck& t) {
             // The mirroring transmission's first server becomes the FTP server, so the finding
             // asks for HTTP; the next row keeps Web and gets no finding.
             t.station->MirroringTransmissionName = "Data";
             t.transmission->ServerName1 = "Files";
         },
         {"Communication - 'Data': 'Files'  is not correct!  (HTTP?)", 1, mirror}},
        {"mirroring to an HTTP server",
         [](IPCommCheck& t) { t.station->MirroringTransmissionName = "Data"; },
         {}},
        {"no mirroring while the data goes to a net server",
         [](IPCommCheck& t) {
             // The four extra scripts get the same value and the data script is written in other
             // letter case, which makes the check treat Web as a net server. With mirroring still
             // at none, the station gets a severity 2 finding that suggests transmission Data with
             // server Web.
             for (QByteArray* s : {&t.server1->HTTPACKScript, &t.server1->HTTPConfigScript,
                                   &t.server1->HTTPFirmwareScript, &t.server1->HTTPExtDataScript})
                 *s = "ZAVML.htm?ws=01";
             t.server1->HTTPDataScript = "zavml.HTM";
         },
         {"Backup transmission is empty! Activate it with transmission 'Data' ('Web') or another Solvyn 3 "
          "net "
          "Server.",
          2, mirror}},
    };
    // gtest has already run SetUp once before the body; each row runs it again so it starts from
    // the untouched tree. gtest's own TearDown after the body runs on top of the last row's, and
    // it only clears state.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        r.change(*this);
        EXPECT_EQ(check(station), r.expected);
        TearDown();
    }
}

TEST_F(IPCommCheck, ConnectionRules)
{
    const struct
    {
        const char* what;
        std::function<void(IPCommCheck&)> change;
        Finding expected;
    } rows[] = {
        {"a second connection of the same name",
         [](IPCommCheck&) {
             // The name list repeats the connection's own name, so the duplicate-name finding goes
             // to the name control.
             IPConnectionNames = "LAN\r\nlan\r\nLAN\r\n";
             IPConnectionIndexNrs = "1\r\n2\r\n";
         },
         {"Name 'LAN' already exists!", 1, "EditIPCName"}},
        {"the index of another connection",
         [](IPCommCheck&) { IPConnectionIndexNrs = "1\r\n1\r\n"; },
         {"Index '1' already exists!", 1, "SpinEditIPCIndexNr"}},
        {"a missing device",
         [](IPCommCheck& t) { t.connection->DeviceName = "Gone"; },
         {"Device 'Gone' in Connection 'LAN' is missing", 1, "CmbBoxDeviceName"}},
        {"a proxy without address",
         [](IPCommCheck& t) {
             // The unknown device from the row before is kept, yet the proxy finding of severity 2
             // is expected, so with both faults present the check reports the proxy one.
             t.connection->DeviceName = "Gone";
             t.connection->LANProxyUsed = 1;
         },
         {"Proxy: HTTP Server address  is missing", 2, "EditPxyHTTPAdr"}},
        {"a PPP connection's proxy",
         [](IPCommCheck& t) {
             // On a PPP connection the proxy rule gives no finding, even though the proxy is
             // switched on.
             t.connection->ConnectionType = IPConnectionPPP;
             t.connection->LANProxyUsed = 1;
         },
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        r.change(*this);
        EXPECT_EQ(check(connection), r.expected);
        TearDown();
    }
}

TEST_F(IPCommCheck, ServerRulesAndTheFirstMQTTServer)
{
    const struct
    {
        const char* what;
        // These rows change only the server and are always applied to server1.
        std::function<void(TSystemIPSFunc&)> change;
        Finding expected;
    } rows[] = {
        {"a socket without port",
         [](TSystemIPSFunc& s) {
             // A socket server with an address but no port gets its finding on the address
             // control.
             s.ServerType = IPServerSocket;
             s.SocketIPAdr = "10.0.0.1";
         },
         {" Socket: Port  is not correct!", 1, "EditSocketIPAdr"}},
        {"HTTP without data and command script",
         [](TSystemIPSFunc& s) { s.HTTPDataScript.clear(); },
         {"Server - HTTP Script:  Data script is missing", 1, "EditHTTPDataScript"}},
        {"basic authentication without user",
         [](TSystemIPSFunc& s) {
             // The two authentication rows show the order of the checks: the user name is reported
             // first, and the password only once a user is set.
             s.ServerType = IPServerHTTPS;
             s.HTTPBasicAuthentication = 1;
         },
         {"Server HTTP(S) - Basic Authentication:  User name is missing", 1, "EditHTTPUsername"}},
        {"basic authentication without password",
         [](TSystemIPSFunc& s) {
             s.HTTPBasicAuthentication = 1;
             s.HTTPUsername = "u";
         },
         {"Server HTTP(S) - Basic Authentication:  Password is missing", 1, "EditHTTPPassword"}},
        {"MQTT without user",
         [](TSystemIPSFunc& s) { s.ServerType = IPServerMQTT; },
         {"Server MQTT(S):  User name is missing", 1, "EditMQTTUsername"}},
        {"MQTTS without private key",
         [](TSystemIPSFunc& s) {
             // MQTTS with a user set moves on to the private key, while plain MQTT without a user
             // stops at the user name.
             s.ServerType = IPServerMQTTS;
             s.MQTTUsername = "u";
         },
         {"Server MQTT(S):  Private key is missing", 1, "EditMQTTPrivateKey"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        r.change(*server1);
        EXPECT_EQ(check(server1), r.expected);
        TearDown();
    }

    // These lines work on the blocks as the last row left them. Only the first MQTT(S) server
    // checked is recorded: checking Files after Web leaves "Web".
    server1->ServerType = IPServerMQTT;
    server1->MQTTBasicAuthentication = 0;
    server2->ServerType = IPServerMQTTS;
    server2->MQTTBasicAuthentication = 0;
    check(server1);
    check(server2);
    EXPECT_EQ(AServerIsMQTT, "Web");
    // A reset empties the record, so a new run starts with no MQTT server.
    ResetIPCommunicationCheck();
    EXPECT_TRUE(AServerIsMQTT.isEmpty());
}

TEST_F(IPCommCheck, TransmissionRules)
{
    const struct
    {
        const char* what;
        std::function<void(IPCommCheck&)> change;
        Finding expected;
    } rows[] = {
        {"no first connection",
         [](IPCommCheck& t) { t.transmission->ConnectionName1.clear(); },
         {"Connection '' in Transmission 'Data' is missing", 1, "CmbBoxConnection1"}},
        {"an unknown second connection",
         [](IPCommCheck& t) { t.transmission->ConnectionName2 = "GSM"; },
         {"Connection 'GSM' in Transmission 'Data' is missing", 1, "CmbBoxConnection2"}},
        {"an unknown first server",
         [](IPCommCheck& t) { t.transmission->ServerName1 = "Gone"; },
         {"Server 'Gone' in Transmission 'Data' is missing", 1, "CmbBoxServer1"}},
        {"an unknown fourth server",
         [](IPCommCheck& t) { t.transmission->ServerName4 = "Gone"; },
         {"Server 'Gone' in Transmission 'Data' is missing", 1, "CmbBoxServer4"}},
        {"SMTP without receiver",
         [](IPCommCheck& t) {
             // The SMTP server has an address but no receiver. The finding shows up on the
             // transmission that uses it, on the server's receiver control.
             t.server1->ServerType = IPServerSMTP;
             t.server1->SMTPServerAdr = "10.0.0.1";
         },
         {"Receiver address (e-mail)  is not correct!", 1, "EditSMTPReceiverAdrEmail"}},
        {"Deflate to the second server on FTP",
         [](IPCommCheck& t) {
             // The message names Server 2 because Deflate is checked against each server slot, and
             // only the second one is on FTP.
             t.transmission->ServerName2 = "Files";
             t.transmission->DataCompression = 1;
         },
         {"Data transmission - Server 2 :  Compression (Deflate -> FTP)  is not correct!", 1,
          "CmbBoxDataCompression"}},
        {"a channel without store",
         [](IPCommCheck&) { StoreChannelList = {"0001"}; },
         {"Data transmission - Channel(s) transmitted 0002:  Channel/Store is missing (deleted?)", 1,
          "ChkLstBoxDataChanToSend"}},
        {"no channel",
         [](IPCommCheck& t) { t.transmission->DataChanToSend.clear(); },
         {"Data transmission:  Channel(s) transmitted is missing", 1, "ChkLstBoxDataChanToSend"}},
        {"no channel in a custom-built format",
         [](IPCommCheck& t) {
             // In the custom format an empty channel list is accepted, unlike in the ZAVBin row
             // before.
             t.transmission->DataChanToSend.clear();
             t.transmission->DataFormat = IPTFormatCustom;
         },
         {}},
        {"an exchange ID the station does not define",
         [](IPCommCheck& t) {
             // The switch for exchange IDs is on and the format is IPTFormatZAVML, so the check
             // compares the transmission's per-channel selections with the station's definitions.
             // The row expects channel 0002's instantaneous value to be reported.
             ZMLExchangeIDsActive = true;
             t.transmission->DataFormat = IPTFormatZAVML;
             t.station->ZMLxchIDChannels = "0001\r0\rL1\r0002\r1\r\r";
             t.transmission->DataChanToSendZMLxchID = "0001100\r0002010\r";
         },
         {"Data transmission - Channel(s) transmitted 0002 - Instantaneous value:  Exchange - ID  is missing",
          1, "ChkLstBoxDataChanToSendZMLxchID"}},
        {"a ZAV-ML transmission to a net server in another format",
         [](IPCommCheck& t) {
             // Same net-server setup as the station row but with different script values; with the
             // ZAVBin format the transmission gets severity 3 advice on the format control.
             for (QByteArray* s : {&t.server1->HTTPACKScript, &t.server1->HTTPConfigScript,
                                   &t.server1->HTTPFirmwareScript, &t.server1->HTTPExtDataScript})
                 *s = "ZAVML.htm";
             t.server1->HTTPDataScript = "zavml.HTM";
         },
         {"Data transmission - Data format:  Use ZAV-ML format for full functionality with a Jx3 net Server",
          3, "CmbBoxDataFormat"}},
        {"the same server twice",
         [](IPCommCheck& t) { t.transmission->ServerName2 = "Web"; },
         {"'Web' already exists! (Server 1)", 2, "CmbBoxServer2"}},
        {"the same server twice and a channel without store",
         [](IPCommCheck& t) {
             // With both the repeated server and a missing store channel, the severity 1 channel
             // finding is expected instead of the severity 2 server finding.
             t.transmission->ServerName2 = "Web";
             StoreChannelList.clear();
         },
         {"Data transmission - Channel(s) transmitted 0001:  Channel/Store is missing (deleted?)", 1,
          "ChkLstBoxDataChanToSend"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        r.change(*this);
        EXPECT_EQ(check(transmission), r.expected);
        TearDown();
    }
}

// A LAN connection with a fixed address and no DNS server is recorded when
// checked; a later transmission on it may not reach a server by host name.
TEST_F(IPCommCheck, AServerByHostNameNeedsADNSServerOnTheLANConnection)
{
    // Each row gives the host written into server2, whether Files is the transmission's first or
    // second server, and the expected finding.
    const struct
    {
        const char* what;
        const char* host;
        bool asSecond;
        Finding expected;
    } rows[] = {
        {"first server by name",
         "ftp.example",
         false,
         {"Connection (LAN) needs a DNS Server setting for the server 'Files' ( ftp.example )", 1,
          "CmbBoxConnection1"}},
        {"first server by address", "192.168.1.20", false, {}},
        {"second server by name",
         "ftp.example",
         true,
         {"Connection (LAN) needs a DNS Server setting for the server 'Files' ( ftp.example )", 1,
          "CmbBoxConnection1"}},
        {"second server by address", "10.0.0.20", true, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        // Clearing the DNS server, with DHCP already off, makes the connection check record "LAN"
        // while giving no finding of its own.
        connection->LANPriDNSServer.clear();
        // A host with letters gives the finding, and a numeric dotted address does not, in either
        // server slot.
        server2->FTPServerAdr = r.host;
        (r.asSecond ? transmission->ServerName2 : transmission->ServerName1) = "Files";
        // The connection must be checked before the transmission, because the transmission check
        // reads the record made here.
        EXPECT_EQ(check(connection), Finding{});
        EXPECT_EQ(LanNoDnsConnection, "LAN");
        EXPECT_EQ(check(transmission), r.expected);
        TearDown();
    }
    // With a DNS server nothing is recorded, and nothing is found.
    SetUp();
    transmission->ServerName1 = "Files";
    server2->FTPServerAdr = "ftp.example";
    check(connection);
    EXPECT_EQ(check(transmission), Finding{});
}

// Interfaces COM1 and ETH, two devices on each; devices are checked in tree order.
TEST_F(IPCommCheck, DeviceRules)
{
    // Adds an interface block with the given TypIdx: 1 for the COM1 interface and 0 for the ETH
    // one.
    auto iface = [this](const char* name, int typIdx) {
        TSystemIPIFunc* i = add<TSystemIPIFunc>(TypIPInterface);
        i->Name = name;
        i->TypIdx = typIdx;
    };
    iface("COM1 (O-P)", 1);
    iface("ETH (F)", 0);
    // A device's interface name is looked up in this list; COM9 is not in it, and that gives the
    // missing-interface finding below.
    IPInterfaceNames = "COM1 (O-P)\r\nETH (F)\r\n";
    auto device = [this](const char* name, const char* interfaceName, int typ) {
        TSystemIPDFunc* d = add<TSystemIPDFunc>(TypIPDevice);
        d->Name = name;
        d->InterfaceName = interfaceName;
        d->DeviceTyp = typ;
        // Each device adds its name to IPDeviceNames. The list is cleared before the first call,
        // so it holds just these four and not SetUp's Router.
        IPDeviceNames += QByteArray(name) + "\r\n";
        return d;
    };
    IPDeviceNames.clear();
    TSystemIPDFunc* lan1 = device("Router", "ETH (F)", IPDeviceLAN);
    TSystemIPDFunc* lan2 = device("Switch", "ETH (F)", IPDeviceLAN);
    TSystemIPDFunc* modem = device("Modem", "COM1 (O-P)", IPDeviceHayes);
    TSystemIPDFunc* radio = device("Radio", "COM1 (O-P)", IPDeviceUnspecific);
    TSystemIPMFunc* window = add<TSystemIPMFunc>(TypMaintenanceWindow);
    window->DeviceName = "Modem";

    // Checks run in tree order. The two LAN devices share ETH without a finding; Modem becomes
    // COM1's user, so Radio, the second on COM1, gets a finding that names both.
    EXPECT_EQ(check(lan1), Finding{});
    EXPECT_EQ(check(lan2), Finding{});
    EXPECT_EQ(check(modem), Finding{});
    EXPECT_EQ(check(radio), (Finding{"Interface 'COM1 (O-P)' is connected to 'Modem' and 'Radio'", 1,
                                     "CmbBoxInterfaceName"}));

    // The reset drops the recorded interface users, so Radio's next check sees only its own
    // interface name.
    ResetIPCommunicationCheck();
    radio->InterfaceName = "COM9";
    EXPECT_EQ(check(radio),
              (Finding{"Interface 'COM9' in Device 'Radio' is missing", 1, "CmbBoxInterfaceName"}));
    // A modem no maintenance window reaches, directly or through a connection.
    window->DeviceName = "Other";
    // With the window moved to another device, Modem is not reached, giving severity 3 on the
    // device type control.
    EXPECT_EQ(check(modem), (Finding{"Maintenance window  is missing", 3, "CmbBoxDeviceTyp"}));
    // The window now reaches Modem through connection LAN, whose device is Modem. A reset runs
    // before the new check.
    connection->DeviceName = "Modem";
    window->ConnectionName = "LAN";
    ResetIPCommunicationCheck();
    EXPECT_EQ(check(modem), Finding{});
}

TEST_F(IPCommCheck, ASerialInterfaceHasOneUserPerRun)
{
    // Each call records its result in the object passed in; the user of an interface kind is kept
    // in shared state until reset.
    TIPCommCheck first, second, other;
    CheckInterfaceUse(first, 1, "COM1 (O-P)", "Modem", "CmbBoxInterfaceName");
    CheckInterfaceUse(other, 0, "ETH (F)", "LAN device", "CmbBoxInterfaceName");
    CheckInterfaceUse(other, 4, "COM4", "Radio", "CmbBoxInterfaceName");
    // Kind 1 already has Modem from the first call, so Radio's call finds both; the ETH and COM4
    // calls leave no finding.
    CheckInterfaceUse(second, 1, "COM1 (O-P)", "Radio", "CmbBoxInterfaceName");
    EXPECT_FALSE(first.HasFinding());
    EXPECT_FALSE(other.HasFinding());
    EXPECT_EQ(second.Result.Text, "Interface 'COM1 (O-P)' is connected to 'Modem' and 'Radio'");
    EXPECT_EQ(second.Result.CompName, "CmbBoxInterfaceName");
    // InterfaceDescription returns the device recorded for a kind; kind 0 stays empty after the
    // ETH call.
    EXPECT_EQ(InterfaceDescription(1), "Modem");
    EXPECT_EQ(InterfaceDescription(0), "");
    ResetIPCommunicationCheck();
    EXPECT_EQ(InterfaceDescription(1), "");
}

TEST_F(IPCommCheck, TypesWithoutRulesGiveNoFinding)
{
    // These types have no rule, so the result text is empty; the station node serves only as a
    // node to pass in.
    for (int typ : {10, 12, TypTimeSync})
        EXPECT_EQ(CheckIPCommunicationConfig(typ, nodes[TypStation].front()).Text, "");
}

// ExtractBetween returns the text after the first start string up to the end string. An empty end
// runs to the end of the text.
TEST(IPCommCheckHelpers, ExtractBetween)
{
    const struct
    {
        const char* text;
        const char* start;
        const char* end;
        const char* expected;
    } rows[] = {
        {"//user:pw@host/nic?hostname=x", "//", ":", "user"},
        {"//user:pw@host/nic?hostname=x", ":", "@", "pw"},
        {"//user:pw@host/nic?hostname=x", "=", "", "x"},
        {"//user:pw@host", "@", "?", "host"},
        {"a=b", "x", "", ""},
        {"", "", "", ""},
        {"@b:c", ":", "@", ""},
    };
    // As the rows show, an end that is not in the text at all gives the rest ("host"), while an
    // end that occurs only before the start gives an empty result ("@b:c"). A missing start also
    // gives an empty result.
    for (const auto& r : rows)
        EXPECT_EQ(ExtractBetween(r.text, r.start, r.end), r.expected) << r.text << " " << r.start << r.end;
    EXPECT_TRUE(ContainsLetter("ftp1.example"));
    EXPECT_FALSE(ContainsLetter("192.168.0.1"));
    EXPECT_EQ(MissingReferenceText('E', "Pump", 'M', "3"),
              "External IP Device 'Pump' in Maintenance window '3' is missing");
    EXPECT_EQ(IPListTypeName('X'), "???");
}

} // namespace
