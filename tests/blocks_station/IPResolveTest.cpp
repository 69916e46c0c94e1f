// The name resolution's registry and search rules (steps in ascending order,
// the blocks of a type as the run from the first, not beyond the first
// channel; channel blocks from the first channel on; a name matched exactly
// before it is matched without regard to case), and the steps of the
// station, the devices and the connections.
#include "StationTestCreators.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Records the order in which the registered steps ran. It is global so that the lambdas can push
// into it without captures, and SetUp clears it for each test.
std::vector<int> ran;

class IPResolve : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ran.clear();
        // The search functions walk the global tree, so it points at the fixture's tree while the
        // test runs.
        FuncTreeItems = &tree;
    }
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        tree.Clear();
    }
    // Adds a device block whose Name equals its caption, so the name lookups below match on it.
    TTreeNode* device(const char* name, TTreeNode* parent)
    {
        auto d = std::make_unique<TSystemIPDFunc>();
        d->Name = name;
        return tree.AddChildObject(parent, name, std::move(d));
    }
    // Adds a bare block with only TypNr set, at the root unless a parent is given.
    TTreeNode* plain(int typNr, TTreeNode* parent = nullptr)
    {
        auto f = std::make_unique<TFuncObj>();
        f->TypNr = typNr;
        return parent ? tree.AddChildObject(parent, "x", std::move(f))
                      : tree.AddObject(nullptr, "x", std::move(f));
    }
    TTreeNodes tree;
};

// Steps run in ascending key order, and two steps with the same key run in the order they were
// registered: key 1 gives 1 and then 10.
TEST_F(IPResolve, StepsRunInAscendingOrderOnceEach)
{
    RegisterStationFuncCreators();
    RegisterIPResolveStep(3, [] { ran.push_back(3); });
    RegisterIPResolveStep(1, [] { ran.push_back(1); });
    RegisterIPResolveStep(7, [] { ran.push_back(7); });
    RegisterIPResolveStep(1, [] { ran.push_back(10); });
    ResolveIPInstanzReferences();
    EXPECT_EQ(ran, (std::vector<int>{1, 10, 3, 7}));
}

// Without RegisterStationFuncCreators in this test, ResolveIPInstanzReferences runs no step, not
// even the one just registered.
TEST_F(IPResolve, NothingRunsWithoutTheStationBlocks)
{
    RegisterIPResolveStep(1, [] { ran.push_back(1); });
    ResolveIPInstanzReferences();
    EXPECT_TRUE(ran.empty());
}

// The tree holds a lister with devices A and B, a second lister, and a channel holding device C
// and a connection. The device run from the first device stops before the channel, so C is not
// counted.
TEST_F(IPResolve, BlocksOfATypeAreTheRunFromTheFirstBeforeTheChannels)
{
    TTreeNode* list = plain(TypLister);
    device("A", list);
    device("B", list);
    plain(TypLister);
    TTreeNode* channel = plain(TypChannel);
    device("C", channel);
    plain(TypIPConnection, channel);

    EXPECT_EQ(IPBlocksOfType(TypIPDevice).size(), 2);
    // A type whose first block lies behind the first channel has none.
    EXPECT_EQ(FirstIPBlockNode(TypIPConnection), nullptr);
    // The channel searches start at the first channel, so each of them finds its one block there.
    EXPECT_EQ(IPChannelBlocks(TypIPDevice).size(), 1);
    EXPECT_EQ(IPChannelBlocks(TypIPConnection).size(), 1);
}

// The instanz is the 1-based position in the device run. "Device B" matches exactly at 3, even
// though "device b" at 2 matches it without regard to case. "DEVICE B" has no exact match, so it
// takes the first match ignoring case, which is 2. An unknown or empty name gives 0.
TEST_F(IPResolve, ExactNameFirstThenWithoutRegardToCase)
{
    TTreeNode* list = plain(TypLister);
    for (const char* name : {"Device A", "device b", "Device B"})
        device(name, list);
    const struct
    {
        const char* name;
        int instanz;
    } cases[] = {{"Device B", 3}, {"device b", 2}, {"DEVICE B", 2},
                 {"device a", 1}, {"Device C", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IPInstanzOfName(TypIPDevice, c.name, IPBlockName<TSystemIPDFunc>), c.instanz) << c.name;

    // On a miss the field keeps its old value and the call returns false. On a hit, the field
    // receives the instanz.
    int32_t field = 7;
    EXPECT_FALSE(ResolveIPName(TypIPDevice, "none", IPBlockName<TSystemIPDFunc>, field));
    EXPECT_EQ(field, 7);
    EXPECT_TRUE(ResolveIPName(TypIPDevice, "Device A", IPBlockName<TSystemIPDFunc>, field));
    EXPECT_EQ(field, 1);
}

// The steps of the station, the devices and the connections over a small tree.
class IPResolveSteps : public ::testing::Test
{
protected:
    // The station is the first root, followed by four lister roots. The three interfaces are added
    // in order, so their instanz values are 1, 2 and 3.
    void SetUp() override
    {
        RegisterStationTestCreators();
        FuncTreeItems = &tree;
        auto s = std::make_unique<TSystemFunc>();
        station = s.get();
        tree.AddObject(nullptr, "Station", std::move(s));
        interfaces = lister(TypIPInterface);
        devices = lister(TypIPDevice);
        connections = lister(TypIPConnection);
        transmissions = lister(TypIPTransmission);
        for (const char* name : {"COM1 (O-P)", "COM2 (Q-R)", "ETH (F)"}) {
            auto i = std::make_unique<TSystemIPIFunc>();
            i->Name = name;
            tree.AddChildObject(interfaces, name, std::move(i));
        }
    }
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        tree.Clear();
    }
    TTreeNode* lister(int kind)
    {
        // The listed kind is passed as CreateFuncObj's third argument.
        return tree.AddObject(nullptr, "list", CreateFuncObj(TypLister, false, kind));
    }
    TSystemIPDFunc* device(const char* name, int kind, const char* interfaceName)
    {
        auto d = std::make_unique<TSystemIPDFunc>();
        d->Name = name;
        d->DeviceTyp = kind;
        d->InterfaceName = interfaceName;
        // 9 is preset so the tests can see whether resolution overwrote the field or left it
        // alone.
        d->InterfaceInstanz = 9;
        return static_cast<TSystemIPDFunc*>(tree.AddChildObject(devices, name, std::move(d))->Data());
    }
    TSystemIPCFunc* connection(const char* deviceName)
    {
        auto c = std::make_unique<TSystemIPCFunc>();
        c->DeviceName = deviceName;
        // DeviceInstanz 9 and ConnectionType 2 are preset, so an unresolved connection shows both
        // values untouched.
        c->DeviceInstanz = 9;
        c->ConnectionType = 2;
        return static_cast<TSystemIPCFunc*>(tree.AddChildObject(connections, "c", std::move(c))->Data());
    }
    TTreeNodes tree;
    TSystemFunc* station = nullptr;
    TTreeNode* interfaces = nullptr;
    TTreeNode* devices = nullptr;
    TTreeNode* connections = nullptr;
    TTreeNode* transmissions = nullptr;
};

// The mirroring instanz becomes the position of the named IP transmission, "Backup" giving 2, or 0
// when the name is missing or empty. It is reset to 5 each time to show that every run overwrites
// it.
TEST_F(IPResolveSteps, MirroringNamesAnIPTransmissionOrNone)
{
    for (const char* name : {"Primary", "Backup"}) {
        auto t = std::make_unique<TSystemIPTFunc>();
        t->Name = name;
        tree.AddChildObject(transmissions, name, std::move(t));
    }
    const struct
    {
        const char* name;
        int instanz;
    } rows[] = {{"Backup", 2}, {"Gone", 0}, {"", 0}};
    for (const auto& r : rows) {
        station->MirroringTransmissionName = r.name;
        station->MirroringTransmissionInstanzNr = 5;
        ResolveIPInstanzReferences();
        EXPECT_EQ(station->MirroringTransmissionInstanzNr, r.instanz) << r.name;
    }
}

// Interfaces are found by name: "ETH (F)" is third and "COM2 (Q-R)" is second, while "COM9"
// matches none and keeps its 9. Connections find their device by name, without regard to case for
// "device b". The connection type follows the device kind: the external modem and Tetra give PPP,
// and LAN and unspecific give LAN. An unknown device leaves both fields as they were.
TEST_F(IPResolveSteps, DevicesFindTheirInterfaceAndConnectionsTheirDevice)
{
    TSystemIPDFunc* eth = device("Device A", IPDeviceLAN, "ETH (F)");
    TSystemIPDFunc* gsm = device("Device B", IPDeviceModemExternal, "COM2 (Q-R)");
    TSystemIPDFunc* other = device("Device C", IPDeviceUnspecific, "COM9");
    device("Device D", IPDeviceTetra, "COM1 (O-P)");
    TSystemIPCFunc* onB = connection("device b");
    TSystemIPCFunc* onC = connection("Device C");
    TSystemIPCFunc* onD = connection("Device D");
    TSystemIPCFunc* onA = connection("Device A");
    TSystemIPCFunc* onNone = connection("Device X");
    ResolveIPInstanzReferences();
    EXPECT_EQ(eth->InterfaceInstanz, 3);
    EXPECT_EQ(gsm->InterfaceInstanz, 2);
    EXPECT_EQ(other->InterfaceInstanz, 9); // no such interface: kept
    EXPECT_EQ(std::pair(onB->DeviceInstanz, onB->ConnectionType), std::pair(2, int(IPConnectionPPP)));
    EXPECT_EQ(std::pair(onC->DeviceInstanz, onC->ConnectionType), std::pair(3, int(IPConnectionLAN)));
    EXPECT_EQ(std::pair(onD->DeviceInstanz, onD->ConnectionType), std::pair(4, int(IPConnectionPPP)));
    EXPECT_EQ(std::pair(onA->DeviceInstanz, onA->ConnectionType), std::pair(1, int(IPConnectionLAN)));
    EXPECT_EQ(std::pair(onNone->DeviceInstanz, onNone->ConnectionType), std::pair(9, 2));
}

} // namespace
