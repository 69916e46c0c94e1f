// The serial-port block's stored parameters on the Brixomat and Zelvane
// families: defaults, the family-dependent numbers, what reading takes back,
// and whole configuration files written and read again.
#include "StationTestCreators.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigReader.h"
#include "config/ConfigTestDriver.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"

#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

// Has no SetUp; each test calls select, so a test can switch families partway through.
class SystemKomParams : public ::testing::Test
{
protected:
    // Resets the state, sets the family flags and registers the creators. A second call switches
    // the family for the rest of the test.
    void select(const char* family)
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo(family);
        RegisterStationTestCreators();
    }
    void TearDown() override { cfgtest::ResetConfigFileState(); }

    // Feeds one parameter through the same read path a file would use.
    static void read(TSystemKomFunc& f, uint16_t nr, uint16_t tag, const ParamVariant& v)
    {
        ReadBackParams({{nr, tag, v}}, f);
    }
    static std::vector<uint16_t> numbers(const std::vector<P>& params)
    {
        return CapturedParamNumbers(params);
    }
    static const P* find(const std::vector<P>& params, uint16_t nr) { return FindCapturedParam(params, nr); }
};

TEST_F(SystemKomParams, ANewPortStoresItsDefaults)
{
    select("025");
    // Instance 1 is COM1, as the type text shows.
    auto f = TSystemKomFunc::CreateExt(1);
    const std::vector<P> w = CaptureWriteParams(*f);
    EXPECT_EQ(*find(w, 2), (P{2, 3, ParamVariant::fromInt32(4)}));
    EXPECT_EQ(*find(w, 3), (P{3, 3, ParamVariant::fromInt32(0)}));
    EXPECT_EQ(*find(w, 4), (P{4, 3, ParamVariant::fromInt32(8)}));
    EXPECT_EQ(*find(w, 5), (P{5, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(find(w, 6)->Value.toString(), "0000");
    // The modem init string is blank-padded to 40 bytes: "AT" plus 38 blanks.
    EXPECT_EQ(find(w, 8)->Value.toString(), "AT" + QByteArray(38, ' '));
    // Number 10 carries type tag 15 and holds four activation times, each unused by default.
    ASSERT_EQ(find(w, 10)->Datentyp, 15);
    const QVector<ParamVariant> times = find(w, 10)->Value.elements();
    ASSERT_EQ(times.size(), 4);
    for (const ParamVariant& t : times)
        EXPECT_EQ(t.toInt64(), SysKomUnusedTime);
    EXPECT_EQ(f->TypNr, TypSerialPort);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_TRUE(f->TypText.endsWith(" COM1"));
}

// The Brixomat families ("025", "0252") write numbers 2 to 27, and Zelvane ("027") writes 2 to 21.
// Lag time and SIM PIN sit at 22 and 23 on Brixomat but at 20 and 21 on Zelvane.
TEST_F(SystemKomParams, EachFamilyWritesItsOwnNumbers)
{
    struct Case
    {
        const char* family;
        uint16_t last;
    };
    for (const Case c : {Case{"025", 27}, Case{"0252", 27}, Case{"027", 21}}) {
        SCOPED_TRACE(c.family);
        select(c.family);
        TSystemKomFunc f;
        f.MdmLagTime = 33;
        f.MdmGsmSimPIN = "1234";
        const std::vector<P> w = CaptureWriteParams(f);
        std::vector<uint16_t> expected;
        for (uint16_t n = 2; n <= c.last; ++n)
            expected.push_back(n);
        EXPECT_EQ(numbers(w), expected);
        if (c.last == 21) {
            EXPECT_EQ(*find(w, 20), (P{20, 3, ParamVariant::fromInt32(33)}));
            EXPECT_EQ(*find(w, 21), (P{21, 20, ParamVariant::fromString("1234")}));
        } else {
            EXPECT_EQ(*find(w, 22), (P{22, 3, ParamVariant::fromInt32(33)}));
            EXPECT_EQ(*find(w, 23), (P{23, 20, ParamVariant::fromString("1234")}));
        }
    }
}

// Zelvane's number 20 holds the lag time 1. Read on Brixomat, the same number sets MdmManagerAktiv
// to 1, and MdmLagTime keeps 10.
TEST_F(SystemKomParams, ZelvaneNumbersReadAsBrixomatMeanOtherFields)
{
    select("027");
    TSystemKomFunc z;
    z.MdmLagTime = 1;
    const std::vector<P> w = CaptureWriteParams(z);
    select("025");
    TSystemKomFunc b;
    ReadBackParams({*find(w, 20)}, b);
    EXPECT_EQ(b.MdmManagerAktiv, 1);
    EXPECT_EQ(b.MdmLagTime, 10);
}

// The address "ab" becomes "00AB": upper-cased and zero-padded on the left to four characters. The
// init string loses its trailing blanks, and the operator code loses blanks on both sides. The PIN
// is kept as stored even with a letter in it.
TEST_F(SystemKomParams, ReadingCleansAddressAndTexts)
{
    select("025");
    TSystemKomFunc f;
    read(f, 6, 10, ParamVariant::fromString("ab"));
    EXPECT_EQ(f.GeraetAdresse, "00AB");
    read(f, 8, 10, ParamVariant::fromString("ATZ" + QByteArray(37, ' ')));
    EXPECT_EQ(f.ModemInitStr, "ATZ");
    read(f, 16, 20, ParamVariant::fromString(" PW "));
    EXPECT_EQ(f.BedienCode1, "PW");
    read(f, 23, 20, ParamVariant::fromString("12a4"));
    EXPECT_EQ(f.MdmGsmSimPIN, "12a4"); // as stored
    // Brixomat-only numbers are ignored on Zelvane.
    select("027");
    TSystemKomFunc z;
    read(z, 25, 20, ParamVariant::fromString("192.168.001.001"));
    read(z, 99, 3, ParamVariant::fromInt32(5));
    EXPECT_EQ(z.MdmLANIPAdr, "000.000.000.000");
}

TEST_F(SystemKomParams, ActivationTimesTakeOnlyTheItemsStored)
{
    select("025");
    TSystemKomFunc f;
    f.ReadParams(ReadArrayParamOf(
        10, ParamVariant::fromArray(ParamVariant::Type::UInt32,
                                    {ParamVariant::fromUInt32(3600), ParamVariant::fromUInt32(7200)})));
    // A two-item array fills the first two times, and the last two stay unused.
    EXPECT_EQ(f.MdmSchaltzeit, (QVector<int32_t>{3600, 7200, SysKomUnusedTime, SysKomUnusedTime}));
}

TEST_F(SystemKomParams, CloneCarriesEveryField)
{
    select("025");
    // Built as instance 2; the clone must carry the instance as well as the fields.
    TSystemKomFunc f(2);
    f.MdmLANIPGateway = "010.000.000.001";
    f.STTDataModeAktiv = 4;
    f.VRQAktiv = true;
    f.Clone();
    auto* c = dynamic_cast<TSystemKomFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Instanz, 2);
    EXPECT_EQ(c->MdmLANIPGateway, "010.000.000.001");
    EXPECT_EQ(c->STTDataModeAktiv, 4);
    EXPECT_TRUE(c->VRQAktiv);
}

// The reader creates the real port blocks, and a file written and read again
// stays byte for byte the same.
TEST_F(SystemKomParams, PortsSurviveAConfigurationFile)
{
    // Builds a tree with a serial port and a display for family 27 or 25, writes it, reads it back
    // and compares COM1 with the golden block. COM2 exists only outside Zelvane. A second write
    // must match the first byte for byte, compared as hex so a failure shows the differing bytes.
    for (const char* family : {"025", "0252", "027"}) {
        SCOPED_TRACE(family);
        select(family);
        TTreeNodes tree;
        // The display block comes back as itself: the tree holds the real one.
        golden::buildTree(tree, DeviceType27Flag ? 27 : 25, {TypSerialPort, TypDisplay});
        cfgtest::Writer w1;
        const QByteArray first = w1.write(tree);

        TTreeNodes back;
        ASSERT_TRUE(ReadConfigBinData(back, first, false).ok);
        TTreeNode* com1 = SuchNodeTyp(back, TypSerialPort, 1);
        ASSERT_TRUE(com1);
        auto* port = dynamic_cast<TSystemKomFunc*>(com1->Data());
        ASSERT_TRUE(port);
        EXPECT_EQ(CaptureWriteParams(*port), CaptureWriteParams(*golden::pokedBlock(TypSerialPort)));
        EXPECT_EQ(SuchNodeTyp(back, TypSerialPort, 2) != nullptr, !DeviceType27Flag);
        cfgtest::Writer w2;
        EXPECT_EQ(w2.write(back).toHex().toStdString(), first.toHex().toStdString());
        // Both trees are cleared before the next family is selected.
        back.Clear();
        tree.Clear();
    }
}

// Claims the "station" golden group; the next test checks its files.
const golden::Claim SystemKomParamsGoldenGroups{"station"};

TEST_F(SystemKomParams, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(SystemKomParamsGoldenGroups, RegisterStationTestCreators);
}

} // namespace
