// The maintenance window block's stored parameters: defaults, the basic
// authentication that follows the station password, reading back, the raw
// template without secrets, and the printout.
#include "StationTestCreators.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "common/Base64.h"
#include "common/DeviceFamily.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/RawTemplate.h"

#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

P u32s(uint16_t nr, std::initializer_list<int> values)
{
    QVector<ParamVariant> items;
    for (int v : values)
        items.append(ParamVariant::fromUInt32(uint32_t(v)));
    return {nr, 15, ParamVariant::fromArray(ParamVariant::Type::UInt32, items)};
}

class SystemIPMParams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02801");
        RegisterStationTestCreators();
        auto s = std::make_unique<TSystemFunc>();
        station = s.get();
        tree.AddObject(nullptr, "Station", std::move(s));
        FuncTreeItems = &tree;
    }
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        cfgtest::ResetConfigFileState();
    }

    // Every field away from its default.
    static void fill(TSystemIPMFunc& f)
    {
        f.Name = "Night";
        f.IndexNr = 3;
        f.DeviceInstanz = 2;
        f.ConnectMode = IPMAcceptIPConnections;
        f.Schaltzeit = {3600, 7200, 82800, IPMTimeUnset};
        f.Schaltdauer = {600, 1200, 7200, 3600};
        f.TransmissionInstanz = 2;
        f.RufNrIPAdrAcceptListe = "+49301234           \r\n10.0.0.9            \r\n";
        f.AcceptUnkonwnCaller = 1;
        f.Serverport = 8443;
        f.BasicAuthUserPass[1] = "dXNlcjI6cHcy";
        f.BasicAuthUserPass[7] = "dXNlcjg6cHc4";
        f.ConnectionInstanz = 2;
        f.DynDNS = 1;
        f.DynDNSServerAdresse =
            "http://me%40home:s3cret%3A@members.dyndns.org/nic/update?hostname=logger.example";
        f.SSLTLSMode = 4;
    }

    TTreeNodes tree;
    TSystemFunc* station = nullptr;
};

TEST_F(SystemIPMParams, ANewWindowStoresItsDefaults)
{
    auto made = CreateFuncObj(TypMaintenanceWindow, false, 0);
    auto* f = dynamic_cast<TSystemIPMFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 261);
    EXPECT_EQ(f->TypText, "Maintenance window");
    const QByteArray nul30(30, '\0');
    const std::vector<P> expected = {
        U16Param(2, 1),
        U16Param(3, 1),
        U16Param(4, 0),
        u32s(5, {107940, 107940, 107940, 107940}),
        u32s(6, {3600, 3600, 3600, 3600}),
        U16Param(7, 1),
        TextParam(8, ""),
        U16Param(9, 0),
        U16Param(10, 80),
        U16Param(11, 0),
        TextParam(12, nul30),
        TextParam(13, nul30),
        TextParam(14, nul30),
        TextParam(15, nul30),
        TextParam(16, nul30),
        TextParam(17, nul30),
        TextParam(18, nul30),
        TextParam(19, nul30),
        U16Param(20, 1),
        U16Param(21, 0),
        TextParam(22, "http://:@members.dyndns.org/nic/update?hostname="),
        TextParam(23, QByteArray(40, '\0')),
        U16Param(24, 0),
    };
    EXPECT_EQ(CaptureWriteParams(*f), expected);
}

// Entry 1 always follows the station password at writing time, whatever
// the block held; the other entries keep what was read.
TEST_F(SystemIPMParams, BasicAuthenticationFollowsTheStationPassword)
{
    const struct
    {
        const char* password;
        int enabled;
        QByteArray entry1;
    } rows[] = {
        {"  PW12 ", 1, NulPadded(Base64EncodeStr("tavik:PW12"), 30)},
        {"", 0, QByteArray(30, '\0')},
        {"   ", 0, QByteArray(30, '\0')},
        // A long password is cut with its entry, as the logger's field holds 30.
        {"0123456789abcdef0123", 1, Base64EncodeStr("tavik:0123456789abcdef0123").left(30)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.password);
        station->BedienCodeKX1k = r.password;
        TSystemIPMFunc f;
        fill(f);
        f.BasicAuthentication = 1 - r.enabled;
        f.BasicAuthUserPass[0] = "c3RhbGU6c3RhbGU=";
        const std::vector<P> w = CaptureWriteParams(f);
        EXPECT_EQ(FindCapturedParam(w, 11)->Value.toInt32(), r.enabled);
        EXPECT_EQ(FindCapturedParam(w, 12)->Value.toString(), r.entry1);
        EXPECT_EQ(FindCapturedParam(w, 13)->Value.toString(), NulPadded("dXNlcjI6cHcy", 30));
    }
}

TEST_F(SystemIPMParams, ReadsBackAndKeepsEveryParameterThroughAFile)
{
    station->BedienCodeKX1k = "PW12";
    TSystemIPMFunc f;
    fill(f);
    const std::vector<P> w = CaptureWriteParams(f);
    std::vector<uint16_t> numbers;
    for (uint16_t n = 2; n <= 24; ++n)
        numbers.push_back(n);
    EXPECT_EQ(CapturedParamNumbers(w), numbers);

    TSystemIPMFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(back.Name, "Night");
    EXPECT_EQ(back.Schaltzeit, f.Schaltzeit);
    EXPECT_EQ(back.Schaltdauer, f.Schaltdauer);
    EXPECT_EQ(back.BasicAuthUserPass[7], "dXNlcjg6cHc4");
    EXPECT_EQ(back.DynDNSServerAdresse, f.DynDNSServerAdresse);
    // The accept list comes back trimmed, its lines in place.
    EXPECT_EQ(back.RufNrIPAdrAcceptListe, "+49301234           \r\n10.0.0.9");
    std::vector<P> expected = w;
    for (P& p : expected)
        if (p.ParamNr == 8)
            p.Value = ParamVariant::fromString(back.RufNrIPAdrAcceptListe);
    EXPECT_EQ(CaptureWriteParams(back), expected);

    back.Clone();
    auto* c = dynamic_cast<TSystemIPMFunc*>(back.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(CaptureWriteParams(*c), expected);
}

// A template is passed on: it carries neither the station's password nor
// the dynamic-DNS password; dropped, the window keeps everything else.
TEST_F(SystemIPMParams, ARawTemplateHoldsNoSecret)
{
    station->BedienCodeKX1k = "PW12";
    TSystemIPMFunc f;
    fill(f);
    const std::vector<P> w = CaptureWriteParams(f);
    const QByteArray raw = WriteRawTemplateModule(f);
    ASSERT_TRUE(raw.startsWith("<Module type=\"MaintenanceWindow\">")) << raw.constData();
    for (const QByteArray& secret : {QByteArray("s3cret"), QByteArray("dXNlcjI6cHcy"),
                                     QByteArray("dXNlcjg6cHc4"), Base64EncodeStr("tavik:PW12")})
        EXPECT_FALSE(raw.contains(secret)) << secret.constData() << "\n" << raw.constData();
    for (int nr = 12; nr <= 19; ++nr)
        EXPECT_TRUE(raw.contains("\n" + QByteArray::number(nr).rightJustified(4, ' ') + "  20\r\n"))
            << nr << "\n"
            << raw.constData();

    TSystemIPMFunc dropped;
    DropRawTemplateModule(raw, dropped, 23);
    std::vector<P> expected = w;
    for (P& p : expected) {
        if (p.ParamNr >= 13 && p.ParamNr <= 19)
            p.Value = ParamVariant::fromString(QByteArray(30, '\0'));
        if (p.ParamNr == 23)
            p.Value = ParamVariant::fromString(QByteArray(40, '\0')); // the list names it
        if (p.ParamNr == 22)
            p.Value = ParamVariant::fromString(
                "http://me%40home:@members.dyndns.org/nic/update?hostname=logger.example");
    }
    EXPECT_EQ(CaptureWriteParams(dropped), expected);
    EXPECT_EQ(dropped.RufNrIPAdrAcceptListe, f.RufNrIPAdrAcceptListe);
}

TEST_F(SystemIPMParams, CaptionAndPrintout)
{
    TSystemIPMFunc f;
    fill(f);
    f.DeviceName = "Modem";
    f.ConnectionName = "LAN";
    f.TransmissionName = "Data";
    const struct
    {
        int mode;
        const char* device;
        const char* caption;
    } rows[] = {
        {IPMAcceptPhoneCalls, "Modem", "[3]  Night  [Modem]"},
        {IPMConnectOnRing, "Modem", "[3]  Night  [Modem , Data]"},
        {IPMConnectOnRingSMS, "", "[3]  Night  [Data]"},
        {IPMAcceptIPConnections, "", "[3]  Night  [LAN]"},
    };
    for (const auto& r : rows) {
        f.ConnectMode = r.mode;
        f.DeviceName = r.device;
        EXPECT_EQ(f.Caption(), r.caption);
    }
    const QByteArray s = f.XMLPrintParams({});
    EXPECT_EQ(s.count('\n'), 1) << s.constData();
    EXPECT_TRUE(s.startsWith("Maintenance window")) << s.constData();
    EXPECT_FALSE(s.contains("s3cret"));
}

const golden::Claim SystemIPMGoldenGroups{"maintenance"};

TEST(SystemIPMGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(SystemIPMGoldenGroups, RegisterStationTestCreators);
}

} // namespace
