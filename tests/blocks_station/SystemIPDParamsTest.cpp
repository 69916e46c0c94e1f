// The communication device block's stored parameters: defaults, reading
// back, the configuration file with and without advanced modem settings,
// the raw template (no SIM PIN), the template's internal-modem rule and the
// printout.
#include "StationTestCreators.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "common/DeviceFamily.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "support/BlockRoundTrip.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/RawTemplate.h"

#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

// Every field away from its default; advanced modem settings on or off.
void fill(TSystemIPDFunc& f, bool advanced)
{
    f.Name = "Modem Nord";
    f.IndexNr = 3;
    f.NameIntern = "ppp3";
    f.DeviceTyp = IPDeviceModemExternal;
    f.InterfaceInstanz = 2;
    f.CtrlKlemme = 2;
    f.CtrlLagTime = 25;
    f.MdmCmdTimeout = 30;
    f.MdmGsmSimPIN = "0815";
    f.MdmGsmSmsNo = "+49171";
    f.MdmGsmEmailNo = "8000";
    f.MdmGsmFaxNo = "99";
    f.MdmGsmSmsPduStr1 = "0011000B91";
    f.MdmGsmSmsPduStr2 = "0000AA";
    f.MdmMyRufNr = "+4930123";
    f.IPDReserve = "res";
    f.MdmGsmRoaming = 2;
    f.MdmGsmOperatorCode = "26201";
    f.MdmSettingsAktiv = advanced ? 1 : 0;
    if (advanced) {
        f.MdmReset = "ATZ\rOK\r";
        f.MdmInitConnect = "AT+CGDCONT=1\rOK\rATD*99#\rCONNECT\r";
        f.MdmDisconnect = "+++\rOK\rATH\r";
        f.MdmRetries = 4;
        f.MdmDTRCtrl = 1;
        f.MdmRTSCTSFlowCtrl = 1;
    }
}

class SystemIPDParams : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo(GetParam());
        RegisterStationTestCreators();
    }
    void TearDown() override { cfgtest::ResetConfigFileState(); }
};

TEST_P(SystemIPDParams, ANewDeviceStoresItsDefaults)
{
    auto made = CreateFuncObj(TypIPDevice, false, 0);
    auto* f = dynamic_cast<TSystemIPDFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 211);
    EXPECT_EQ(f->TypText, "Device");
    const std::vector<P> expected = {
        TextParam(2, NulPadded("Device A", 40)),
        U16Param(3, 1),
        TextParam(4, ""),
        U16Param(5, IPDeviceUnspecific),
        U16Param(6, 1),
        U16Param(7, 0),
        U16Param(8, 10),
        TextParam(9, ""),
        TextParam(10, ""),
        TextParam(11, ""),
        U16Param(12, 10),
        TextParam(13, ""),
        TextParam(14, ""),
        TextParam(15, ""),
        TextParam(16, ""),
        TextParam(17, "001100"),
        TextParam(18, "00F6AA"),
        TextParam(19, ""),
        TextParam(20, ""),
        U16Param(21, 0),
        U16Param(22, 0),
        U16Param(23, 0),
        U16Param(24, 0),
        U16Param(25, 0),
        TextParam(26, ""),
    };
    EXPECT_EQ(CaptureWriteParams(*f), expected);
}

// Read back: the name loses its padding, the texts their blanks, except
// the SIM PIN and the operator code; the internal name is never read.
TEST_P(SystemIPDParams, ReadingTrimsAllButPINAndOperatorCode)
{
    TSystemIPDFunc f;
    fill(f, true);
    std::vector<P> w = CaptureWriteParams(f);
    for (P& p : w)
        if (p.Datentyp == 20 && p.ParamNr != 2)
            p.Value = ParamVariant::fromString(" " + p.Value.toString() + " ");
    TSystemIPDFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(back.Name, "Modem Nord");
    EXPECT_EQ(back.NameIntern, "");
    EXPECT_EQ(back.MdmGsmSimPIN, " 0815 ");
    EXPECT_EQ(back.MdmGsmOperatorCode, " 26201 ");
    EXPECT_EQ(back.MdmMyRufNr, "+4930123");
    EXPECT_EQ(back.MdmInitConnect, "AT+CGDCONT=1\rOK\rATD*99#\rCONNECT");
    EXPECT_EQ(back.IPDReserve, "res");
    EXPECT_EQ(back.MdmGsmSmsPduStr1, "0011000B91");
}

// The whole tree written and read back, each device shown and left on its
// page before (so the internal name is derived as the main window does).
TEST_P(SystemIPDParams, EveryParameterSurvivesTheConfigurationFile)
{
    for (bool advanced : {false, true}) {
        SCOPED_TRACE(advanced);
        blocktest::BlockTree t(GetParam(), RegisterStationTestCreators);
        ServiceMode = advanced;
        IPInterfaceNames = "COM1 (O-P)\r\nCOM2 (Q-R)\r\nETH (F)\r\n";
        auto block = std::make_unique<TSystemIPDFunc>();
        fill(*block, advanced);
        block->Instanz = 1;
        const std::vector<P> want = CaptureWriteParams(*block);
        // At the top level, as the golden trees hold the station blocks.
        TTreeNode* n = t.tree.AddObject(t.channel, "Device", std::move(block));
        t.showAndLeave(n);
        EXPECT_EQ(CaptureWriteParams(*n->Data()), want);
        ASSERT_TRUE(t.writeAndReadBack());
        TTreeNode* back = nullptr;
        for (TTreeNode* m = t.tree.GetFirstNode(); m && !back; m = m->GetNext())
            if (dynamic_cast<TSystemIPDFunc*>(m->Data()))
                back = m;
        ASSERT_TRUE(back);
        // Read, the command texts lose their last CR and the internal name
        // is missing; the main window shows and applies the page after
        // reading, which gives both back.
        EXPECT_EQ(dynamic_cast<TSystemIPDFunc*>(back->Data())->MdmInitConnect,
                  advanced ? "AT+CGDCONT=1\rOK\rATD*99#\rCONNECT" : "");
        IPInterfaceNames = "COM1 (O-P)\r\nCOM2 (Q-R)\r\nETH (F)\r\n";
        t.showAndLeave(back);
        EXPECT_EQ(CaptureWriteParams(*back->Data()), want);
    }
}

TEST_P(SystemIPDParams, RawTemplateCarriesNoPIN)
{
    TSystemIPDFunc f;
    fill(f, true);
    const std::vector<P> w = CaptureWriteParams(f);
    const QByteArray raw = WriteRawTemplateModule(f);
    ASSERT_TRUE(raw.startsWith("<Module type=\"Device\">")) << raw.constData();
    EXPECT_FALSE(raw.contains("0815")) << raw.constData();
    TSystemIPDFunc dropped;
    DropRawTemplateModule(raw, dropped, 2);
    std::vector<P> expected = w;
    for (P& p : expected) {
        if (p.ParamNr == 2)
            p.Value = ParamVariant::fromString(NulPadded("Device A", 40)); // named by the list
        if (p.ParamNr == 4 || p.ParamNr == 13)
            p.Value = ParamVariant::fromString("");
        if (p.ParamNr >= 9 && p.ParamNr <= 11)
            p.Value = ParamVariant::fromString(p.Value.toString().chopped(1)); // read trimmed
    }
    // Parameter 13 is present, so the drop went on to 26.
    EXPECT_EQ(CaptureWriteParams(dropped), expected);
}

// One internal modem: a template of one turns into an external modem when
// the interface list already holds its port.
TEST_P(SystemIPDParams, TemplateOfASecondInternalModemBecomesExternal)
{
    for (bool com3 : {false, true}) {
        IPInterfaceNames = com3 ? "COM1 (O-P)\r\nCOM3 (A-B)\r\n" : "COM1 (O-P)\r\n";
        TSystemIPDFunc f;
        f.DeviceTyp = IPDeviceModemInternal;
        TSystemIPDFunc dropped;
        DropRawTemplateModule(WriteRawTemplateModule(f), dropped, 2);
        EXPECT_EQ(dropped.DeviceTyp, com3 ? IPDeviceModemExternal : IPDeviceModemInternal);
    }
}

TEST_P(SystemIPDParams, CloneCaptionAndPrintout)
{
    TSystemIPDFunc f;
    fill(f, true);
    f.InterfaceName = "COM1 (O-P)";
    f.MdmMyRufNr = "";
    f.Clone();
    auto* c = dynamic_cast<TSystemIPDFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->InterfaceName, "COM1 (O-P)");
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(f));
    EXPECT_EQ(f.Caption(), "[3]  Modem Nord  [COM1 (O-P)]");
    f.InterfaceName.clear();
    EXPECT_EQ(f.Caption(), "[3]  Modem Nord");

    // Without a dial number only the heading.
    const QByteArray heading = f.XMLPrintParams({});
    EXPECT_TRUE(heading.startsWith("Device")) << heading.constData();
    EXPECT_EQ(heading.count('\n'), 1) << heading.constData();
    f.MdmMyRufNr = " +49301 ";
    f.IndexNr = 1;
    const QByteArray s = f.XMLPrintParams({});
    EXPECT_EQ(s.count('\n'), 3) << s.constData();
    EXPECT_TRUE(s.contains("Dial no.")) << s.constData();
    EXPECT_TRUE(s.contains("+49301")) << s.constData();
    EXPECT_FALSE(s.contains("0815")) << s.constData();
    XMLPrintMode = true;
    EXPECT_EQ(f.XMLPrintParams({}), " <STATIONPHONENO1>+49301</STATIONPHONENO1>\r\n");
    XMLPrintMode = false;
}

INSTANTIATE_TEST_SUITE_P(Korvo, SystemIPDParams, ::testing::Values("02800", "02801"));

const golden::Claim SystemIPDGoldenGroups{"ipdevice"};

TEST(SystemIPDGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(SystemIPDGoldenGroups, RegisterStationTestCreators);
}

} // namespace
