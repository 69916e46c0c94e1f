// The logger interface block: its parameters and their round trip through
// the configuration file, and its page with the fixed 8N1 frame, the
// disabled COM3 rate, the Ethernet port without a rate and the modem
// terminal button.
#include "StationTestCreators.h"
#include "blocks/station/devices/SsGSMSQRSSIFunc.h"
#include "blocks/station/devices/SsIPexternFunc.h"
#include "blocks/station/devices/SsUnigateFunc.h"
#include "blocks/station/devices/SysIPExternDevFunc.h"
#include "blocks/station/ip/FrameSysIPI.h"
#include "blocks/station/ip/OutIPforwardFunc.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "comm/FrmTerminalMdm.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "support/BlockRoundTrip.h"
#include "support/ParamCapture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

P U16(uint16_t nr, int32_t v)
{
    return {nr, 3, ParamVariant::fromInt32(v)};
}

class SystemIPI : public ::testing::Test
{
protected:
    void TearDown() override { cfgtest::ResetConfigFileState(); }

    // A tree of the family with one interface block below the interface list.
    TTreeNode* addInterface(blocktest::BlockTree& t, int typIdx, int indexNr)
    {
        TTreeNode* list = t.tree.GetFirstNode()->getNextSibling();
        EXPECT_EQ(list->Data()->TypNr, TypLister);
        return t.tree.AddChildObject(list, "Interface", TSystemIPIFunc::CreateKind(typIdx, indexNr));
    }
    static TSystemIPIFunc* ipi(TTreeNode* n) { return dynamic_cast<TSystemIPIFunc*>(n->Data()); }
};

TEST_F(SystemIPI, DefaultsParametersAndPrintout)
{
    for (const char* family : {"02800", "02801"}) {
        SCOPED_TRACE(family);
        blocktest::BlockTree t(family, RegisterStationTestCreators);
        auto made = CreateFuncObj(TypIPInterface, false, 0);
        auto* f = dynamic_cast<TSystemIPIFunc*>(made.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->TypText, "Interface");
        EXPECT_EQ(f->HelpCtx, 201);
        EXPECT_EQ(f->TaskID, 9);
        const int typIdx = QByteArray(family) == "02801" ? 1 : 0;
        const std::vector<P> want = {U16(2, typIdx),
                                     U16(3, 1),
                                     U16(4, 6),
                                     U16(5, 0),
                                     U16(6, 8),
                                     U16(7, 1),
                                     P{8, 20, ParamVariant::fromString("")}};
        EXPECT_EQ(CaptureWriteParams(*f), want);
        EXPECT_EQ(f->XMLPrintParams({}).trimmed(), "Interface:");
    }
}

// The printouts of the IP blocks and the channel's IP inputs and outputs,
// byte for byte: the type line (at the margin for the blocks under the IP
// lists), and the device's dial number when it has one.
TEST(IPBlockPrintouts, TypeLineAndRows)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    auto line = [](int level, const QByteArray& label, const QByteArray& value = {}) {
        return (QByteArray(2 * level, ' ') + label + ": ").leftJustified(50, ' ') + value + "\r\n";
    };
    TSystemIPDFunc dialling;
    dialling.Name = "Modem";
    dialling.IndexNr = 2;
    dialling.MdmMyRufNr = " +49301 ";
    const std::unique_ptr<TFuncObj> blocks[] = {
        std::make_unique<TSystemIPCFunc>(),    std::make_unique<TSystemIPIFunc>(),
        std::make_unique<TSystemIPMFunc>(),    std::make_unique<TSysIPExternDevFunc>(),
        std::make_unique<TSystemIPDFunc>(),    std::make_unique<TSystemIPSFunc>(),
        std::make_unique<TOutIPforwardFunc>(), std::make_unique<TSsGSMSQRSSIFunc>(),
        std::make_unique<TSsIPexternFunc>(),   std::make_unique<TSsUnigateFunc>(),
    };
    const QByteArray want[] = {
        line(0, "Connection IP"),
        line(0, "Interface"),
        line(0, "Maintenance window"),
        line(0, "External IP Device"),
        line(0, "Device"),
        line(0, "Server") + line(1, "General"),
        line(1, "IP forward"),
        line(1, blocks[7]->TypText),
        line(1, "IP Sensor external"),
        line(1, "UNIGATE"),
    };
    for (size_t i = 0; i < std::size(blocks); ++i) {
        SCOPED_TRACE(blocks[i]->TypText.constData());
        EXPECT_EQ(blocks[i]->XMLPrintParams({}), want[i]);
    }
    EXPECT_EQ(dialling.XMLPrintParams({}),
              line(0, "Device") + line(1, "Modem") + line(2, "Dial no.", "+49301"));
}

TEST_F(SystemIPI, EveryParameterSurvivesTheFileAndTheReserveIsTrimmed)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    TTreeNode* n = addInterface(t, IPInterfaceCOM2, 2);
    ipi(n)->Baudrate = 3;
    ipi(n)->Parity = 2;
    ipi(n)->Datenbits = 7;
    ipi(n)->Stopbits = 2;
    ipi(n)->IPIReserve = "spare";
    const std::vector<P> before = CaptureWriteParams(*n->Data());
    ASSERT_TRUE(t.writeAndReadBack());
    TTreeNode* back = nullptr;
    for (TTreeNode* m = t.tree.GetFirstNode(); m; m = m->GetNext())
        if (m->Data() && m->Data()->TypNr == TypIPInterface)
            back = m;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Parent()->Data()->TypNr, TypLister);
    EXPECT_EQ(CaptureWriteParams(*back->Data()), before);
    EXPECT_EQ(ipi(back)->Name, "COM2 (Q-R)");

    TSystemIPIFunc r;
    r.ReadParams(ReadParamOf(8, ParamVariant::fromString(QByteArray("  spare 2 ") + '\0')));
    EXPECT_EQ(r.IPIReserve, "spare 2");
}

// A copy (tree copy and paste) is an interface block with every field; the
// type set by number names the interface, as a new configuration needs.
TEST_F(SystemIPI, ACopyCarriesEveryFieldAndTheTypeSetByNumberNamesIt)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    auto f = TSystemIPIFunc::CreateKind(IPInterfaceCOM2, 2);
    f->Baudrate = 3;
    f->IPIReserve = "spare";
    f->Clone();
    auto* c = dynamic_cast<TSystemIPIFunc*>(f->CloneObj.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(*f));
    EXPECT_EQ(c->Name, f->Name);

    TSystemIPIFunc made;
    ASSERT_TRUE(SetBlockParamInt(&made, 2, 3, IPInterfaceCOM2));
    EXPECT_EQ(made.TypIdx, IPInterfaceCOM2);
    EXPECT_EQ(made.Name, "COM2 (Q-R)");
}

TEST_F(SystemIPI, EthernetOnTheKorvo1000HasNoRateAndKeepsItsStoredOne)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    TTreeNode* com1 = addInterface(t, IPInterfaceCOM1, 1);
    TTreeNode* eth = addInterface(t, IPInterfaceETH, 3);
    t.select(com1);
    const int fullHeight = t.page()->height();
    auto* baud = t.ctl<QComboBox>("CmbBoxBaudrate");
    EXPECT_FALSE(baud->isHidden());
    for (const char* hidden : {"CmbBoxParity", "CmbBoxDatenbits", "CmbBoxStopbits"})
        EXPECT_TRUE(t.ctl<QComboBox>(hidden)->isHidden()) << hidden;
    EXPECT_TRUE(t.ctl<QLabel>("LblBaudrate")->text().endsWith("  (8N1)"));
    baud->setCurrentIndex(2);
    t.leave();
    EXPECT_EQ(ipi(com1)->Baudrate, 2);
    EXPECT_EQ(com1->Text(), "[1]  COM1 (O-P)");

    ipi(eth)->Baudrate = 4;
    t.select(eth);
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxBaudrate")->isHidden());
    EXPECT_TRUE(t.ctl<QLabel>("LblBaudrate")->isHidden());
    EXPECT_LT(t.page()->height(), fullHeight);
    EXPECT_EQ(t.ctl<QLabel>("LblInterfaceTypText")->text(), "ETH (F)");
    EXPECT_EQ(t.ctl<QLabel>("LblIPIIndexNrText")->text(), "3");
    t.leave();
    EXPECT_EQ(ipi(eth)->Baudrate, 4);
    EXPECT_EQ(eth->Text(), "[3]  ETH (F)");
}

TEST_F(SystemIPI, Com3KeepsItsRateWhateverTheDisabledComboShows)
{
    blocktest::BlockTree t("02801", RegisterStationTestCreators);
    TTreeNode* com3 = addInterface(t, IPInterfaceCOM3, IPInterfaceCOM3IndexNr);
    ipi(com3)->Baudrate = 5;
    t.select(com3);
    auto* baud = t.ctl<QComboBox>("CmbBoxBaudrate");
    EXPECT_FALSE(baud->isEnabled());
    baud->setCurrentIndex(0);
    t.leave();
    EXPECT_EQ(ipi(com3)->Baudrate, 5);
}

TEST_F(SystemIPI, TerminalButtonInServiceModePresetsThePortAndRate)
{
    blocktest::BlockTree t("02800", RegisterStationTestCreators);
    TTreeNode* com2 = addInterface(t, IPInterfaceCOM2, 2);
    TTreeNode* eth = addInterface(t, IPInterfaceETH, 3);
    ipi(com2)->Baudrate = 3;
    t.select(com2);
    EXPECT_TRUE(t.ctl<QPushButton>("ButTerminalMdm")->isHidden());
    t.leave();
    ServiceMode = true;
    t.select(eth);
    EXPECT_TRUE(t.ctl<QPushButton>("ButTerminalMdm")->isHidden());
    t.select(com2);
    EXPECT_FALSE(t.ctl<QPushButton>("ButTerminalMdm")->isHidden());
    t.ctl<QPushButton>("ButTerminalMdm")->click();
    EXPECT_EQ(TerminalMdmComNr(), 2);
    EXPECT_EQ(TerminalMdmBaudIndex(), 4); // 19200 in the terminal's list, which begins with 1200
}

} // namespace
