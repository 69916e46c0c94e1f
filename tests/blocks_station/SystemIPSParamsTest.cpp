// The IP server block's stored parameters: defaults, what each kind writes,
// reading back (also in an unusual order), the raw template and the
// helpers of its page.
#include "StationTestCreators.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/StrUtils.h"
#include "config/ConfigFileTestState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/SystemFunc.h"
#include "config/TemplateFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/RawTemplate.h"

#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

class SystemIPSParams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02801");
        RegisterStationTestCreators();
    }
    void TearDown() override { cfgtest::ResetConfigFileState(); }

    static std::vector<uint16_t> numbers(const std::vector<P>& params)
    {
        return CapturedParamNumbers(params);
    }
    static const P* find(const std::vector<P>& params, uint16_t nr) { return FindCapturedParam(params, nr); }
    static QByteArray nul(const QByteArray& s, int n) { return s + QByteArray(n - s.size(), '\0'); }

    // Every field of the block away from its default.
    static void fill(TSystemIPSFunc& f, int32_t type)
    {
        f.ServerType = type;
        f.Name = "Broker";
        f.IndexNr = 4;
        f.ServerRetries = 2;
        f.HTTPServerAdr = "https://data.example";
        f.HTTPServerPort = 8443;
        f.HTTPBasicAuthentication = 1;
        f.HTTPMode = 0;
        f.HTTPUsername = "web";
        f.HTTPPassword = "webpw";
        f.HTTPTimeout = 33;
        f.HTTPIsProxySSL = 1;
        f.HTTPSSLTLSMode = 3;
        f.HTTPPostWithURLParams = 1;
        f.HTTPDataScript = "data.php";
        f.HTTPAlarmScript = "alarm.php";
        f.HTTPCommandScript = "cmd.php";
        f.HTTPACKScript = "ack.php";
        f.HTTPConfigScript = "cfg.php";
        f.HTTPFirmwareScript = "fw.php";
        f.HTTPExtDataScript = "ext.php";
        f.HTTPSSLCertificatePath = "certs";
        f.FTPUserName = "ftpuser";
        f.FTPPassword = "ftppw";
        f.FTPServerAdr = "ftp.example";
        f.FTPServerPort = 2121;
        f.FTPDataPath = "/in";
        f.FTPAlarmPath = "/alarm";
        f.FTPCommandPath = "/cmd";
        f.FTPACKPath = "/ack";
        f.FTPConfigPath = "/cfg";
        f.FTPFirmwarePath = "/fw";
        f.FTPActive = 1;
        f.FTPSecure = 1;
        f.FTPTimeout = 44;
        f.FTPReserve = "r1";
        f.SMTPSenderName = "Station";
        f.SMTPSenderAdrEmail = "st@example";
        f.SMTPUserName = "mailer";
        f.SMTPPassword = "mailpw";
        f.SMTPServerAdr = "smtp.example";
        f.SMTPServerPort = 587;
        f.POP3ServerAdr = "pop.example";
        f.POP3ServerPort = 995;
        f.SMTPDomainName = "example";
        f.SMTPAuthentication = 5;
        f.SMTPafterPOP = 1;
        f.SMTPMaxMessageSize = 1;
        f.SMTPReserve = "r2";
        f.SocketIPAdr = "10.0.0.9";
        f.SocketIPPort = 5000;
        f.SocketProtocol = 0;
        f.SocketTimeout = 55;
        f.MQTTServerAdr = "mqtt.example";
        f.MQTTServerPort = 1884;
        f.MQTTTopicData = "t/data";
        f.MQTTTopicCmd = "t/cmd";
        f.MQTTClientID = "K1";
        f.MQTTSASresource = "res";
        f.MQTTSASexpiration = "se=450";
        f.MQTTBasicAuthentication = 0;
        f.MQTTUsername = "mq";
        f.MQTTPrivateKey = "mqkey";
        f.MQTTTimeout = 45;
        f.MQTTSTLSMode = 2;
    }

    // The kind parameters a configuration of each kind stores, and which of
    // them holds a secret.
    struct Kind
    {
        int32_t type;
        std::vector<uint16_t> extra;
        int secretNr; // 0: none
        const char* address;
        int port;
    };
    static std::vector<Kind> kinds()
    {
        std::vector<uint16_t> to23, to19, to18;
        for (uint16_t n = 8; n <= 23; ++n)
            to23.push_back(n);
        for (uint16_t n = 8; n <= 19; ++n)
            to19.push_back(n);
        for (uint16_t n = 8; n <= 18; ++n)
            to18.push_back(n);
        return {
            {IPServerHTTP, to23, 17, "https://data.example", 8443},
            {IPServerFTP, to19, 15, "ftp.example", 2121},
            {IPServerSMTP, to18, 11, "smtp.example", 587},
            {IPServerHTTPS, to23, 17, "https://data.example", 8443},
            {IPServerSocket, {8, 9}, 0, "10.0.0.9", 5000},
            {5, {}, 0, "", 0},
            {IPServerMQTT, to23, 17, "mqtt.example", 1884},
            {IPServerMQTTS, to23, 17, "mqtt.example", 1884},
            {IPServerFTPS, to19, 15, "ftp.example", 2121},
        };
    }
};

TEST_F(SystemIPSParams, ANewServerStoresItsDefaults)
{
    auto made = CreateFuncObj(TypIPServer, false, 0);
    auto* f = dynamic_cast<TSystemIPSFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 231);
    EXPECT_EQ(f->TypText, "Server");
    const std::vector<P> w = CaptureWriteParams(*f);
    std::vector<uint16_t> expected;
    for (uint16_t n = 2; n <= 23; ++n)
        expected.push_back(n);
    ASSERT_EQ(numbers(w), expected);
    EXPECT_EQ(w[0], (P{2, 3, ParamVariant::fromInt32(0)}));
    EXPECT_EQ(w[1], (P{3, 20, ParamVariant::fromString(QByteArray(70, '\0'))}));
    EXPECT_EQ(w[2], (P{4, 3, ParamVariant::fromInt32(80)}));
    EXPECT_EQ(w[3], (P{5, 20, ParamVariant::fromString(nul("Server A", 40))}));
    EXPECT_EQ(w[4], (P{6, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(w[5], (P{7, 3, ParamVariant::fromInt32(1)}));
    for (uint16_t n : {8, 9, 10, 11, 12, 13, 22})
        EXPECT_EQ(*find(w, n), (P{n, 20, ParamVariant::fromString(QByteArray(70, '\0'))}));
    EXPECT_EQ(*find(w, 15), (P{15, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(*find(w, 18), (P{18, 3, ParamVariant::fromInt32(20)}));
    EXPECT_EQ(*find(w, 21), (P{21, 20, ParamVariant::fromString("")}));
    EXPECT_EQ(*find(w, 23), (P{23, 3, ParamVariant::fromInt32(1)}));
}

// Each kind stores only its own numbers, reads back equal and survives a
// raw template, whose secret line is present but empty.
TEST_F(SystemIPSParams, EveryKindRoundTrips)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.type);
        TSystemIPSFunc f;
        fill(f, k.type);
        const std::vector<P> w = CaptureWriteParams(f);
        std::vector<uint16_t> expected = {2, 3, 4, 5, 6, 7};
        expected.insert(expected.end(), k.extra.begin(), k.extra.end());
        EXPECT_EQ(numbers(w), expected);
        EXPECT_EQ(TrimBytes(find(w, 3)->Value.toString()), k.address);
        EXPECT_EQ(find(w, 4)->Value.toInt32(), k.port);

        TSystemIPSFunc back;
        ReadBackParams(w, back);
        EXPECT_EQ(CaptureWriteParams(back), w);

        const QByteArray raw = WriteRawTemplateModule(f);
        ASSERT_TRUE(raw.startsWith("<Module type=\"Server\">")) << raw.constData();
        TSystemIPSFunc dropped;
        DropRawTemplateModule(raw, dropped, 5);
        std::vector<P> expectedDrop = w;
        for (P& p : expectedDrop) {
            if (p.ParamNr == 5)
                p.Value = ParamVariant::fromString(nul("Server A", 40)); // named by the list
            if (k.secretNr && p.ParamNr == k.secretNr) {
                EXPECT_TRUE(raw.contains(QByteArray::number(p.ParamNr).rightJustified(4, ' ') + "  20\r\n"));
                p.Value = ParamVariant::fromString(QByteArray(p.Value.toString().size(), '\0'));
            }
        }
        EXPECT_EQ(CaptureWriteParams(dropped), expectedDrop);
        // The block itself keeps its secret for the configuration file.
        if (k.secretNr) {
            EXPECT_NE(TrimBytes(find(CaptureWriteParams(f), uint16_t(k.secretNr))->Value.toString()), "");
        }
    }
}

TEST_F(SystemIPSParams, KindParametersBeforeTheKindAreHeld)
{
    TSystemIPSFunc f;
    fill(f, IPServerMQTTS);
    std::vector<P> w = CaptureWriteParams(f);
    // The kind last: everything before it still lands in the MQTT fields.
    std::rotate(w.begin(), w.begin() + 1, w.end());
    ASSERT_EQ(w.back().ParamNr, 2);
    TSystemIPSFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(back.MQTTServerAdr, "mqtt.example");
    EXPECT_EQ(back.MQTTServerPort, 1884);
    EXPECT_EQ(back.HTTPServerAdr, "");
    EXPECT_EQ(back.HTTPServerPort, 80);
    EXPECT_EQ(back.MQTTPrivateKey, "mqkey");
    EXPECT_EQ(back.MQTTSTLSMode, 2);
    std::rotate(w.rbegin(), w.rbegin() + 1, w.rend());
    EXPECT_EQ(CaptureWriteParams(back), w);

    // A file without the kind: the held values go to the default kind once
    // the block is used.
    TSystemIPSFunc noKind;
    ReadBackParams({{3, 20, ParamVariant::fromString("host")}, {4, 3, ParamVariant::fromInt32(81)}}, noKind);
    EXPECT_EQ(TrimBytes(find(CaptureWriteParams(noKind), 3)->Value.toString()), "host");
    EXPECT_EQ(noKind.HTTPServerPort, 81);
}

TEST_F(SystemIPSParams, UnusedNumbersAreIgnored)
{
    TSystemIPSFunc f;
    ReadBackParams({{2, 3, ParamVariant::fromInt32(IPServerSocket)},
                    {10, 20, ParamVariant::fromString("x")},
                    {9, 3, ParamVariant::fromInt32(30)}},
                   f);
    EXPECT_EQ(f.SocketTimeout, 30);
    EXPECT_EQ(f.HTTPACKScript, "");
    EXPECT_EQ(f.FTPACKPath, "");
    EXPECT_EQ(f.MQTTSASresource, "");

    // The fixed MQTT numbers are not taken back; 5 (unused kind) takes nothing.
    TSystemIPSFunc m;
    ReadBackParams({{2, 3, ParamVariant::fromInt32(IPServerMQTT)},
                    {15, 3, ParamVariant::fromInt32(9)},
                    {13, 20, ParamVariant::fromString("z")}},
                   m);
    EXPECT_EQ(find(CaptureWriteParams(m), 15)->Value.toInt32(), 0);
    EXPECT_EQ(find(CaptureWriteParams(m), 13)->Value.toString(), "");
    TSystemIPSFunc five;
    ReadBackParams({{2, 3, ParamVariant::fromInt32(5)}, {3, 20, ParamVariant::fromString("h")}}, five);
    EXPECT_EQ(numbers(CaptureWriteParams(five)), (std::vector<uint16_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(find(CaptureWriteParams(five), 3)->Value.toString(), QByteArray(70, '\0'));
}

TEST_F(SystemIPSParams, ScriptsArePaddedAndCut)
{
    TSystemIPSFunc f;
    const QByteArray longScript(150, 's');
    f.HTTPDataScript = longScript;
    f.HTTPCommandScript = longScript;
    f.HTTPACKScript = "ZAVML.htm?";
    f.HTTPExtDataScript = QByteArray(200, 'e');
    const std::vector<P> w = CaptureWriteParams(f);
    EXPECT_EQ(find(w, 8)->Value.toString(), longScript);
    EXPECT_EQ(find(w, 9)->Value.toString(), longScript.left(100));
    EXPECT_EQ(find(w, 10)->Value.toString(), nul("ZAVML.htm?", 70));
    EXPECT_EQ(find(w, 22)->Value.toString(), QByteArray(180, 'e'));
}

TEST_F(SystemIPSParams, CloneCopiesEveryField)
{
    TSystemIPSFunc f;
    fill(f, IPServerSMTP);
    f.Instanz = 3;
    f.Clone();
    auto* c = dynamic_cast<TSystemIPSFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Instanz, 3);
    EXPECT_EQ(c->IndexNr, 4);
    EXPECT_EQ(c->SMTPPassword, "mailpw");
    EXPECT_EQ(c->MQTTPrivateKey, "mqkey");
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(f));
}

TEST_F(SystemIPSParams, PrintoutHasTwoLines)
{
    TSystemIPSFunc f;
    const QByteArray s = f.XMLPrintParams({});
    const QList<QByteArray> lines = s.split('\n');
    ASSERT_EQ(s.count('\n'), 2) << s.constData();
    EXPECT_TRUE(lines[0].startsWith("Server")) << s.constData();
    EXPECT_TRUE(lines[1].startsWith("  General")) << s.constData();
    XMLPrintMode = true;
    EXPECT_EQ(f.XMLPrintParams({}), "");
    XMLPrintMode = false;
}

TEST(IPServerHelpers, TextRules)
{
    const struct
    {
        const char* in;
        const char* clean;
    } hosts[] = {{"  host.example/  ", "host.example"},
                 {"https://h/:/.", "https://h"},
                 {"/", ""},
                 {"", ""},
                 {"10.0.0.1", "10.0.0.1"}};
    for (const auto& h : hosts)
        EXPECT_EQ(CleanServerAdr(h.in), h.clean) << h.in;
    EXPECT_EQ(PadMinCutMax("abc", 5, 8, '.'), "abc..");
    EXPECT_EQ(PadMinCutMax("abcdefghij", 5, 8, '.'), "abcdefgh");
    EXPECT_EQ(PadMinCutMax("abcdef", 5, 8, '.'), "abcdef");
    EXPECT_EQ(WorkspaceIdentifier(" ab-12 X_y(z) "), "ab12Xyz");
    EXPECT_EQ(Jx3netSuffix(1, 7, ""), "?ws=07");
    EXPECT_EQ(Jx3netSuffix(2, 7, "A-b c"), "?uid=Abc");
    EXPECT_EQ(Jx3netSuffix(0, 7, "A"), "");
    for (int idx = 0; idx < 8; ++idx)
        EXPECT_EQ(IPServerComboIndexOfType(IPServerTypeOfComboIndex(idx)), idx);
    EXPECT_EQ(IPServerComboIndexOfType(5), 5);
}

const golden::Claim SystemIPSParamsGoldenGroups{"ipserver"};

TEST_F(SystemIPSParams, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(SystemIPSParamsGoldenGroups, RegisterStationTestCreators);
}

} // namespace
