// The two channel blocks of the Korvo loggers that name a communication
// block: the IP forward output (an IP transmission) and the GSM
// signal-strength input (a GSM modem device). Each is chosen by name on its
// page, written as an instance number, resolved from the name before
// writing and checked before writing.
#include "StationTemplateRoundTrip.h"
#include "StationTestCreators.h"
#include "blocks/station/devices/FrameSsGSMSQRSSI.h"
#include "blocks/station/devices/SsGSMSQRSSIFunc.h"
#include "blocks/station/ip/FrameOutIPforward.h"
#include "blocks/station/ip/OutIPforwardFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/ConfigCheck.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/PageChangeFlags.h"
#include "support/ParamCapture.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

QByteArray text(int id)
{
    return ToAnsi(LangText(id));
}

// A Korvo tree with a list of communication blocks before its channel (the
// blocks of a type are searched only there) and the blocks under test in
// the channel.
class ChannelCommBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FuncTreeItems = &t.tree;
        auto list = std::make_unique<TFuncObj>();
        list->TypNr = TypLister;
        list_ = t.tree.InsertObject(t.channel, "list", std::move(list));
    }
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        ClearIPNameLists();
        PCheckErrorLst.Clear();
    }

    void addTransmissions(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            auto f = std::make_unique<TSystemIPTFunc>();
            f->Name = name;
            t.tree.AddChildObject(list_, name, std::move(f));
            IPTransmissionNames += QByteArray(name) + "\r\n";
        }
    }
    TSystemIPDFunc* addDevice(const char* name, int32_t kind)
    {
        auto f = std::make_unique<TSystemIPDFunc>();
        f->Name = name;
        f->DeviceTyp = kind;
        TSystemIPDFunc* raw = f.get();
        t.tree.AddChildObject(list_, name, std::move(f));
        IPDeviceNames += QByteArray(name) + "\r\n";
        return raw;
    }
    TTreeNode* addForward(const QByteArray& name, int32_t number)
    {
        auto f = std::make_unique<TOutIPforwardFunc>();
        f->TransmissionName = name;
        f->TransmissionInstanzNr = number;
        return t.add(std::move(f));
    }
    TTreeNode* addSignal(const QByteArray& name, int32_t number)
    {
        auto f = std::make_unique<TSsGSMSQRSSIFunc>();
        f->DeviceName = name;
        f->DeviceInstanzNr = number;
        return t.add(std::move(f));
    }
    static TOutIPforwardFunc& forward(TTreeNode* n) { return *dynamic_cast<TOutIPforwardFunc*>(n->Data()); }
    static TSsGSMSQRSSIFunc& signal(TTreeNode* n) { return *dynamic_cast<TSsGSMSQRSSIFunc*>(n->Data()); }
    QComboBox* combo(const char* name) const { return t.ctl<QComboBox>(name); }

    // The check's line that marks the node; empty when none does.
    QByteArray checkLineOf(TTreeNode* n)
    {
        PCheckErrorLst.Clear();
        QByteArray result;
        CheckConfiguration(t.tree, result);
        const int idx = n->Data()->CheckErrorListIdx;
        return idx < 0 ? QByteArray() : PCheckErrorLst.Strings(idx);
    }

    blocktest::BlockTree t{"02800", RegisterStationTestCreators};

private:
    TTreeNode* list_ = nullptr;
};

// ---- IP forward output ----

TEST_F(ChannelCommBlocks, IPForwardStoresNumberAndFormatAndCopiesTheName)
{
    TOutIPforwardFunc f;
    EXPECT_EQ(f.TypText, "IP forward");
    EXPECT_EQ(f.TaskID, 3);
    f.TransmissionInstanzNr = 2;
    f.TransmissionName = "Uplink";
    f.Dataformat = 1;
    const std::vector<P> w = CaptureWriteParams(f);
    const std::vector<P> expected = {{2, 3, ParamVariant::fromInt32(2)}, {3, 3, ParamVariant::fromInt32(1)}};
    EXPECT_EQ(w, expected);

    TOutIPforwardFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(back.TransmissionInstanzNr, 2);
    EXPECT_EQ(back.Dataformat, 1);
    EXPECT_TRUE(back.TransmissionName.isEmpty());

    f.Clone();
    auto* c = dynamic_cast<TOutIPforwardFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TransmissionName, "Uplink");
    EXPECT_EQ(CaptureWriteParams(*c), w);

    EXPECT_TRUE(f.XMLPrintParams({}).startsWith("  IP forward")) << f.XMLPrintParams({}).constData();
}

// A template carries the transmission's name, never its number: a block
// read from a file has only the number, and the list gives the name.
TEST_F(ChannelCommBlocks, IPForwardTemplateCarriesTheName)
{
    IPTransmissionNames = "Data\r\nUplink\r\n";
    const struct
    {
        const char* name;
        int32_t number;
        const char* carried;
    } rows[] = {{"Uplink", 0, "Uplink"}, {"", 2, "Uplink"}, {"Data", 2, "Data"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.carried);
        TOutIPforwardFunc f;
        f.TransmissionName = r.name;
        f.TransmissionInstanzNr = r.number;
        f.Dataformat = 2;
        QByteArray s;
        std::unique_ptr<TFuncObj> back = StationTemplateRoundTrip(f, &s);
        EXPECT_TRUE(s.contains("IpForward")) << s.constData();
        auto* b = dynamic_cast<TOutIPforwardFunc*>(back.get());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->TransmissionName, r.carried);
        EXPECT_EQ(b->TransmissionInstanzNr, 0);
        EXPECT_EQ(b->Dataformat, 2);
    }

    // Attributes that are missing keep what the block holds.
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    tf.ModuleType = TypIPForward;
    TOutIPforwardFunc g;
    g.TransmissionName = "Kept";
    g.Dataformat = 1;
    g.ReadTemplate();
    TemplateFuncObj = nullptr;
    EXPECT_EQ(g.TransmissionName, "Kept");
    EXPECT_EQ(g.Dataformat, 1);
}

// A block read from a file has a number but no name; its page selects by
// number and leaving stores the name.
TEST_F(ChannelCommBlocks, IPForwardReadFromAFileSelectsByNumber)
{
    addTransmissions({"Data", "Uplink"});
    TTreeNode* n = addForward("Uplink", 2);
    t.select(n);
    combo("CmbBoxTransmission")->setCurrentIndex(0);
    t.leave();
    ASSERT_TRUE(t.writeAndReadBack());
    TTreeNode* m = t.module(0);
    ASSERT_TRUE(m);
    ASSERT_TRUE(dynamic_cast<TOutIPforwardFunc*>(m->Data()));
    EXPECT_EQ(forward(m).TransmissionInstanzNr, 1);
    EXPECT_TRUE(forward(m).TransmissionName.isEmpty());

    t.select(m);
    EXPECT_EQ(combo("CmbBoxTransmission")->count(), 2);
    EXPECT_EQ(combo("CmbBoxTransmission")->currentText(), "Data");
    EXPECT_FALSE(combo("CmbBoxDataformat")->isVisibleTo(t.page()));
    t.leave();
    EXPECT_EQ(forward(m).TransmissionName, "Data");
    EXPECT_EQ(forward(m).TransmissionInstanzNr, 1);
    EXPECT_EQ(m->Text(), "IP forward  [Data]");
}

// A block dropped from a template has a name and number 0: the page selects
// by name (without regard to case) and the resolution sets the number.
TEST_F(ChannelCommBlocks, IPForwardFromATemplateIsResolvedByName)
{
    addTransmissions({"Data", "Uplink"});
    TTreeNode* n = addForward("uplink", 0);
    t.select(n);
    EXPECT_EQ(combo("CmbBoxTransmission")->currentText(), "Uplink");
    t.leave();
    EXPECT_EQ(forward(n).TransmissionInstanzNr, 2);

    TTreeNode* dropped = addForward("Uplink", 0);
    ResolveIPInstanzReferences();
    EXPECT_EQ(forward(dropped).TransmissionInstanzNr, 2);
    EXPECT_EQ(forward(dropped).TransmissionName, "Uplink");
}

// With no transmission to choose the page selects none and leaving it keeps
// the stored number and name; a quick redisplay with number 0 gives an
// empty name. Nothing else of the block changes.
TEST_F(ChannelCommBlocks, IPForwardWithoutTransmissionKeepsItsReference)
{
    TTreeNode* n = addForward("Old", 3);
    forward(n).Dataformat = 2;
    t.select(n);
    EXPECT_EQ(combo("CmbBoxTransmission")->currentIndex(), -1);
    t.leave();
    EXPECT_EQ(forward(n).TransmissionInstanzNr, 3);
    EXPECT_EQ(forward(n).TransmissionName, "Old");
    EXPECT_EQ(forward(n).Dataformat, 2);
    EXPECT_EQ(n->Text(), "IP forward  [Old]");

    IPTransmissionNames = "Data\r\nUplink\r\n";
    const struct
    {
        int32_t number;
        const char* name;
    } rows[] = {{0, ""}, {-1, ""}, {2, "Uplink"}, {3, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number);
        forward(n).TransmissionName = "Old";
        forward(n).TransmissionInstanzNr = r.number;
        EXPECT_EQ(t.quickCaption(n), "IP forward  [" + QByteArray(r.name) + "]");
        EXPECT_EQ(forward(n).TransmissionName, r.name);
        EXPECT_EQ(forward(n).TransmissionInstanzNr, r.number);
        EXPECT_EQ(forward(n).Dataformat, 2);
    }
}

// A renamed transmission: the block keeps the old name and the resolution
// its old number; the check reports the transmission as missing until it
// is chosen again on the block's page.
TEST_F(ChannelCommBlocks, IPForwardOfARenamedTransmissionIsReportedUntilChosenAgain)
{
    addTransmissions({"Data", "Uplink"});
    TTreeNode* n = addForward("Uplink", 0);
    ResolveIPInstanzReferences();
    EXPECT_EQ(checkLineOf(n), QByteArray());

    IPTransmissionNames = "Data\r\nWAN\r\n";
    for (TTreeNode* x = t.tree.GetFirstNode(); x; x = x->GetNext())
        if (auto* tr = dynamic_cast<TSystemIPTFunc*>(x->Data()); tr && tr->Name == "Uplink")
            tr->Name = "WAN";
    ResolveIPInstanzReferences();
    EXPECT_EQ(forward(n).TransmissionInstanzNr, 2);
    const QByteArray missing = CheckErrorLine(1, -1, "CmbBoxTransmission", text(6808) + text(6935));
    EXPECT_EQ(checkLineOf(n), missing);

    t.select(n);
    combo("CmbBoxTransmission")->setCurrentIndex(1);
    t.leave();
    EXPECT_EQ(forward(n).TransmissionName, "WAN");
    EXPECT_EQ(checkLineOf(n), QByteArray());

    // No name at all is missing as well.
    forward(n).TransmissionName.clear();
    EXPECT_EQ(checkLineOf(n), missing);
}

TEST_F(ChannelCommBlocks, ASecondIPForwardInOneChannelIsAnError)
{
    addTransmissions({"Data"});
    TTreeNode* first = addForward("Data", 1);
    TTreeNode* second = addForward("Data", 1);
    EXPECT_EQ(checkLineOf(first), QByteArray());
    EXPECT_EQ(checkLineOf(second), CheckErrorLine(1, -1, "", "IP forward  already exists (twice)"));
}

// ---- GSM signal-strength input ----

TEST_F(ChannelCommBlocks, SignalStrengthStoresTheDeviceNumber)
{
    TSsGSMSQRSSIFunc f;
    EXPECT_EQ(f.TypText, text(6601) + " (RSSI)");
    EXPECT_EQ(f.TaskID, 2);
    EXPECT_EQ(f.Klemme, 9);
    EXPECT_EQ(f.ImageNr, -1);
    f.DeviceInstanzNr = 3;
    f.DeviceName = "Modem";
    const std::vector<P> w = CaptureWriteParams(f);
    EXPECT_EQ(w, (std::vector<P>{{2, 3, ParamVariant::fromInt32(3)}}));
    TSsGSMSQRSSIFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(back.DeviceInstanzNr, 3);

    f.Clone();
    auto* c = dynamic_cast<TSsGSMSQRSSIFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->DeviceName, "Modem");
    EXPECT_EQ(c->Klemme, 9);
    EXPECT_EQ(CaptureWriteParams(*c), w);
    EXPECT_TRUE(f.XMLPrintParams({}).startsWith("  " + f.TypText)) << f.XMLPrintParams({}).constData();

    // The template names the block only: it comes back with its defaults.
    QByteArray s;
    std::unique_ptr<TFuncObj> b = StationTemplateRoundTrip(f, &s);
    EXPECT_TRUE(s.contains("GsmSqRssi")) << s.constData();
    EXPECT_FALSE(s.contains("deviceName")) << s.constData();
    auto* g = dynamic_cast<TSsGSMSQRSSIFunc*>(b.get());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->DeviceInstanzNr, 0);
    EXPECT_TRUE(g->DeviceName.isEmpty());
}

// Only the GSM modems are offered, each with its number among all devices;
// a device none of them stays stored until one is chosen.
TEST_F(ChannelCommBlocks, SignalStrengthOffersTheModemsWithTheirNumberAmongAllDevices)
{
    addDevice("Router", IPDeviceLAN);
    addDevice("Inside", IPDeviceModemInternal);
    addDevice("Outside", IPDeviceModemExternal);
    const struct
    {
        const char* name;
        int32_t number;
        const char* selected;
        int32_t stored;
        const char* storedName;
    } rows[] = {
        {"", 3, "Outside", 3, "Outside"},     // read from a file: by number
        {"Inside", 0, "Inside", 2, "Inside"}, // from a template: by name
        {"Router", 1, "", 1, "Router"},       // no modem: nothing selected, kept
        {"", 1, "", 1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.selected);
        TTreeNode* n = addSignal(r.name, r.number);
        t.select(n);
        QComboBox* c = combo("CmbBoxDevice");
        ASSERT_EQ(c->count(), 2);
        EXPECT_EQ(c->itemText(0), "Inside");
        EXPECT_EQ(c->itemData(0).toInt(), 2);
        EXPECT_EQ(c->itemText(1), "Outside");
        EXPECT_EQ(c->itemData(1).toInt(), 3);
        EXPECT_EQ(c->currentText().toStdString(), r.selected);
        t.leave();
        EXPECT_EQ(signal(n).DeviceInstanzNr, r.stored);
        EXPECT_EQ(signal(n).DeviceName, r.storedName);
        EXPECT_EQ(n->Text(), "[" + QByteArray(r.selected) + "]  " + signal(n).TypText);
    }
}

TEST_F(ChannelCommBlocks, SignalStrengthQuickCaptions)
{
    addDevice("Router", IPDeviceLAN);
    addDevice("Inside", IPDeviceModemInternal);
    TTreeNode* n = addSignal("Kept", 0);
    EXPECT_EQ(t.quickCaption(n), "[]  " + signal(n).TypText);
    EXPECT_EQ(signal(n).DeviceName, "Kept");
    signal(n).DeviceInstanzNr = 2;
    EXPECT_EQ(t.quickCaption(n), "[Inside]  " + signal(n).TypText);
    EXPECT_EQ(signal(n).DeviceName, "Inside");
}

// The resolution sets the number from the name, 0 when the device is gone,
// and the check then reports the device as missing.
TEST_F(ChannelCommBlocks, SignalStrengthOfADeletedDeviceGetsNumberZero)
{
    addDevice("Router", IPDeviceLAN);
    addDevice("Inside", IPDeviceModemInternal);
    addDevice("Outside", IPDeviceModemExternal);
    TTreeNode* gone = addSignal("Gone", 3);
    TTreeNode* found = addSignal("Outside", 0);
    ResolveIPInstanzReferences();
    EXPECT_EQ(signal(found).DeviceInstanzNr, 3);
    EXPECT_EQ(signal(gone).DeviceInstanzNr, 0);
    EXPECT_EQ(checkLineOf(gone), CheckErrorLine(1, -1, "CmbBoxDevice", text(6802) + " " + text(6935)));
}

// Showing either page is no edit; choosing another entry is one.
TEST_F(ChannelCommBlocks, FillingThePagesIsNoEditChoosingIs)
{
    addTransmissions({"Data", "Uplink"});
    addDevice("Inside", IPDeviceModemInternal);
    addDevice("Outside", IPDeviceModemExternal);
    const struct
    {
        TTreeNode* node;
        const char* combo;
    } rows[] = {{addForward("Data", 1), "CmbBoxTransmission"}, {addSignal("Inside", 1), "CmbBoxDevice"}};
    ChangeFlags flags;
    PageHost = &flags;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.combo);
        flags.changed = false;
        t.select(r.node);
        t.page()->ConnectPageProtocol(); // as the main window does for a new page
        r.node->Data()->DispParams();
        EXPECT_FALSE(flags.changed);
        combo(r.combo)->setCurrentIndex(1);
        EXPECT_TRUE(flags.changed);
        t.leave();
    }
    PageHost = nullptr;
    EXPECT_EQ(forward(rows[0].node).TransmissionName, "Uplink");
    EXPECT_EQ(signal(rows[1].node).DeviceInstanzNr, 2);
}

const golden::Claim ChannelCommBlocksGoldenGroups{"channelcomm"};

TEST(ChannelCommBlocksGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(ChannelCommBlocksGoldenGroups, RegisterStationTestCreators);
}

} // namespace
