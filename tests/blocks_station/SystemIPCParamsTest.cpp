// The IP connection block's stored parameters: defaults, the parameters of
// each connection type, reading back, the raw template and the printout.
#include "StationTestCreators.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/StrUtils.h"
#include "config/ConfigFileTestState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/RawTemplate.h"

#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

// The suite runs once per family code it is instantiated with. SetUp resets the configuration
// state, sets the family flags and registers the creators, in that order.
class SystemIPCParams : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo(GetParam());
        RegisterStationTestCreators();
    }
    void TearDown() override { cfgtest::ResetConfigFileState(); }

    // Every field away from its default.
    static void fill(TSystemIPCFunc& f, int32_t type)
    {
        // Every password holds "secret" so that printouts and templates can be searched for leaked
        // passwords.
        f.ConnectionType = type;
        f.Name = "Uplink";
        f.IndexNr = 2;
        f.DeviceInstanz = 3;
        f.StayConnected = 1;
        f.PxySameProxy = 1;
        f.PxyHTTPUsername = "hu";
        f.PxyHTTPPassword = "secretH";
        f.PxyHTTPAdr = "proxy.example";
        f.PxyHTTPPort = 3128;
        f.PxySSLUsername = "su";
        f.PxySSLPassword = "secretS";
        f.PxySSLAdr = "ssl.example";
        f.PxySSLPort = 3129;
        f.PxyFTPUsername = "fu";
        f.PxyFTPPassword = "secretF";
        f.PxyFTPAdr = "ftp.example";
        f.PxyFTPPort = 3130;
        f.PxySOCKSVersion = 2;
        f.PxySOCKSUsername = "ku";
        f.PxySOCKSPassword = "secretK";
        f.PxySOCKSAdr = "socks.example";
        f.PxySOCKSPort = 1080;
        f.PxyProxyExceptions = "*.local";
        f.IPCReserve = "r";
        f.PPPProviderName = "Op";
        f.PPPAccessPointName = "apn.op";
        f.PPPUserName = "pu";
        f.PPPPassword = "secretP";
        f.PPPPapChap = 2;
        f.PPPPriDNSServer = "8.8.8.8";
        f.PPPSekDNSServer = "8.8.4.4";
        f.PPPIPAdrDyn = 0;
        f.PPPIPAdr = "10.0.0.2";
        f.PPPSubNetMask = "255.0.0.0";
        f.PPPStdGateway = "10.0.0.1";
        f.PPPMdmInit = "ATZ";
        f.PPPDialNrGPRS = "*99#";
        f.PPPProxyUsed = 1;
        f.PPPRetries = 3;
        f.PPPReserve = "pr";
        f.PoEProviderName = "Dsl";
        f.PoEUserName = "eu";
        f.PoEPassword = "secretE";
        f.PoEPriDNSServer = "1.1.1.1";
        f.PoESekDNSServer = "1.0.0.1";
        f.PoEIPAdrDyn = 1;
        f.PoEIPAdr = "192.168.1.2";
        f.PoESubNetMask = "255.255.0.0";
        f.PoEStdGateway = "192.168.1.1";
        f.PoEDialNr = "7";
        f.PoEReserve = "er";
        f.LANProxyUsed = 1;
        f.LANIPAdrDynDHCP = 0;
        f.LANIPAdr = "172.16.0.2";
        f.LANSubNetMask = "255.255.255.128";
        f.LANStdGateway = "172.16.0.1";
        f.LANPriDNSServer = "9.9.9.9";
        f.LANSekDNSServer = "149.112.112.112";
        f.LANRetries = 2;
        f.LANTimeout = 20;
        f.LANSkipPhysLayerTest = 1;
        f.LANReserve = "lr";
    }
};

TEST_P(SystemIPCParams, ANewConnectionStoresItsDefaults)
{
    // The factory is used so that the registered creator, and not only the class, is checked.
    auto made = CreateFuncObj(TypIPConnection, false, 0);
    auto* f = dynamic_cast<TSystemIPCFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 221);
    EXPECT_EQ(f->TypText, "Connection IP");
    const std::vector<P> w = CaptureWriteParams(*f);
    // Text fields are written at fixed widths padded with NULs: the name at 40 and each proxy's
    // user, password and address at 20, 20 and 40, each followed by port 8080. The exception list
    // is padded to 60.
    const std::vector<P> expected = {
        TextParam(2, NulPadded("Connection A", 40)),
        U16Param(3, 1),
        U16Param(4, 1),
        U16Param(5, 0),
        U16Param(6, 0),
        TextParam(7, QByteArray(20, '\0')),
        TextParam(8, QByteArray(20, '\0')),
        TextParam(9, QByteArray(40, '\0')),
        U16Param(10, 8080),
        TextParam(11, QByteArray(20, '\0')),
        TextParam(12, QByteArray(20, '\0')),
        TextParam(13, QByteArray(40, '\0')),
        U16Param(14, 8080),
        TextParam(15, QByteArray(20, '\0')),
        TextParam(16, QByteArray(20, '\0')),
        TextParam(17, QByteArray(40, '\0')),
        U16Param(18, 8080),
        U16Param(19, 0),
        TextParam(20, QByteArray(20, '\0')),
        TextParam(21, QByteArray(20, '\0')),
        TextParam(22, QByteArray(40, '\0')),
        U16Param(23, 8080),
        TextParam(24, QByteArray(60, '\0')),
        U16Param(25, 0),
        TextParam(26, ""),
        U16Param(27, 0),
        U16Param(28, 1),
        U16Param(29, 0),
        U16Param(30, 0),
        TextParam(31, "1.0.0.0"),
        TextParam(32, "255.255.255.0"),
        TextParam(33, "1.0.0.0"),
        TextParam(34, QByteArray(50, '\0')),
        TextParam(35, QByteArray(50, '\0')),
        TextParam(36, ""),
        U16Param(37, 0),
    };
    EXPECT_EQ(w, expected);
}

// Each connection type stores its own fields at 27 and up, reads back
// equal and survives a raw template, whose password lines are present but
// empty.
TEST_P(SystemIPCParams, EveryConnectionTypeRoundTrips)
{
    // Each row holds a connection type, the last parameter number it writes, and the numbers that
    // hold passwords. Type 3 writes only the shared parameters up to 26; PPP goes on to 42.
    const struct
    {
        int32_t type;
        uint16_t last;
        std::vector<uint16_t> secrets;
    } types[] = {
        {IPConnectionLAN, 37, {8, 12, 16, 21}},
        {IPConnectionPPP, 42, {8, 12, 16, 21, 34}},
        {IPConnectionPPPoE, 37, {8, 12, 16, 21, 28}},
        {3, 26, {8, 12, 16, 21}},
    };
    for (const auto& k : types) {
        SCOPED_TRACE(k.type);
        TSystemIPCFunc f;
        fill(f, k.type);
        const std::vector<P> w = CaptureWriteParams(f);
        std::vector<uint16_t> expected;
        // The parameter numbers must run without gaps from 2 to the type's last.
        for (uint16_t n = 2; n <= k.last; ++n)
            expected.push_back(n);
        EXPECT_EQ(CapturedParamNumbers(w), expected);

        TSystemIPCFunc back;
        ReadBackParams(w, back);
        // Reading the parameters back and writing them again must give identical records.
        EXPECT_EQ(CaptureWriteParams(back), w);

        const QByteArray raw = WriteRawTemplateModule(f);
        ASSERT_TRUE(raw.startsWith("<Module type=\"IPConnection\">")) << raw.constData();
        EXPECT_FALSE(raw.contains("secret")) << raw.constData();
        TSystemIPCFunc dropped;
        // In the expected result, the template's name is replaced by the default name, and every
        // password parameter becomes NULs of the same length, since fixed-width fields keep their
        // size.
        DropRawTemplateModule(raw, dropped, 2);
        std::vector<P> expectedDrop = w;
        for (P& p : expectedDrop) {
            if (p.ParamNr == 2)
                p.Value = ParamVariant::fromString(NulPadded("Connection A", 40)); // named by the list
            if (std::find(k.secrets.begin(), k.secrets.end(), p.ParamNr) != k.secrets.end())
                p.Value = ParamVariant::fromString(QByteArray(p.Value.toString().size(), '\0'));
        }
        EXPECT_EQ(CaptureWriteParams(dropped), expectedDrop);
    }
}

TEST_P(SystemIPCParams, APPPFileLeavesTheLANFieldsAlone)
{
    TSystemIPCFunc f;
    fill(f, IPConnectionPPP);
    TSystemIPCFunc back;
    // Parameters 27 and up are read into the PPP fields only, so the LAN and PPPoE fields keep the
    // values a fresh block has.
    ReadBackParams(CaptureWriteParams(f), back);
    EXPECT_EQ(back.ConnectionType, IPConnectionPPP);
    EXPECT_EQ(back.PPPAccessPointName, "apn.op");
    EXPECT_EQ(back.PPPPassword, "secretP");
    EXPECT_EQ(back.PPPPapChap, 2);
    EXPECT_EQ(back.PPPDialNrGPRS, "*99#");
    const TSystemIPCFunc fresh;
    EXPECT_EQ(back.LANIPAdrDynDHCP, fresh.LANIPAdrDynDHCP);
    EXPECT_EQ(back.LANIPAdr, fresh.LANIPAdr);
    EXPECT_EQ(back.LANPriDNSServer, fresh.LANPriDNSServer);
    EXPECT_EQ(back.LANSkipPhysLayerTest, fresh.LANSkipPhysLayerTest);
    EXPECT_EQ(back.PoEUserName, fresh.PoEUserName);
}

TEST_P(SystemIPCParams, ProxyExceptionsArePaddedTo60OrWrittenWhole)
{
    // A short list is trimmed and padded to 60. Exactly 60 characters are kept as they are, and 75
    // are written whole rather than cut.
    const struct
    {
        QByteArray in;
        QByteArray stored;
    } rows[] = {
        {"  *.local  ", NulPadded("*.local", 60)},
        {QByteArray(60, 'x'), QByteArray(60, 'x')},
        {QByteArray(75, 'y'), QByteArray(75, 'y')},
    };
    for (const auto& r : rows) {
        TSystemIPCFunc f;
        f.PxyProxyExceptions = r.in;
        EXPECT_EQ(FindCapturedParam(CaptureWriteParams(f), 24)->Value.toString(), r.stored);
    }
    // Fixed widths cut a longer text.
    TSystemIPCFunc f;
    // The name, 50 characters, is cut to 40. The dial number, 30 characters, is cut to 20 in
    // parameter 35.
    f.Name = QByteArray(50, 'n');
    f.PPPDialNrGPRS = QByteArray(30, '1');
    f.ConnectionType = IPConnectionPPP;
    const std::vector<P> w = CaptureWriteParams(f);
    EXPECT_EQ(FindCapturedParam(w, 2)->Value.toString(), QByteArray(40, 'n'));
    EXPECT_EQ(FindCapturedParam(w, 35)->Value.toString(), QByteArray(20, '1'));
}

TEST_P(SystemIPCParams, CloneAndPrintout)
{
    TSystemIPCFunc f;
    fill(f, IPConnectionPPPoE);
    f.DeviceName = "Modem";
    // Clone() builds CloneObj; it must carry DeviceName and write the same parameters as the
    // original.
    f.Clone();
    auto* c = dynamic_cast<TSystemIPCFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->DeviceName, "Modem");
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(f));
    // The caption is built as "[IndexNr]  Name  [DeviceName]", separated by two spaces each.
    EXPECT_EQ(f.Caption(), "[2]  Uplink  [Modem]");

    const QByteArray s = f.XMLPrintParams({});
    // The plain printout is a single line starting with the type text and containing no password.
    // In XML mode the block prints nothing.
    EXPECT_EQ(s.count('\n'), 1) << s.constData();
    EXPECT_TRUE(s.startsWith("Connection IP")) << s.constData();
    EXPECT_FALSE(s.contains("secret"));
    XMLPrintMode = true;
    EXPECT_EQ(f.XMLPrintParams({}), "");
    XMLPrintMode = false;
}

// The suite is instantiated only for these two family codes.
INSTANTIATE_TEST_SUITE_P(Korvo, SystemIPCParams, ::testing::Values("02800", "02801"));

const golden::Claim SystemIPCGoldenGroups{"ipcommunication"};

TEST(SystemIPCGolden, EveryFamilyEncodesItsGoldenBytes)
{
    // Checks this block's golden files for every family against the group claimed just above.
    golden::CheckGoldenFiles(SystemIPCGoldenGroups, RegisterStationTestCreators);
}

} // namespace
