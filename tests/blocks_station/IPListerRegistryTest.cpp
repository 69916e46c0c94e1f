// What the communication list pages learn from the blocks they list: the
// transmission names read from the tree, the index pool, the references
// that keep a named block from deletion and the registered kinds.
#include "StationTestCreators.h"
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/DeviceFamily.h"
#include "config/CheckParams.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh tree, installed as the global FuncTreeItems; the lister lookups called
// without a tree argument read the blocks through that global.
class IPListerRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test starts from a reset configuration-file state, sets the device family from the
        // selection number and registers the creators, so that CreateFuncObj can build the station
        // blocks used below.
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02800");
        RegisterStationTestCreators();
        // This must be set before any test body runs, because every lookup below walks the global
        // tree rather than a parameter.
        FuncTreeItems = &tree;
    }
    void TearDown() override
    {
        // The pointer is cleared before the member tree is destroyed, so no later code sees a
        // dangling tree.
        FuncTreeItems = nullptr;
        cfgtest::ResetConfigFileState();
    }

    // Builds a block of the given type through the factory and hangs it under parent with the
    // caption; callers reach the block itself through the returned node's Data().
    TTreeNode* add(TTreeNode* parent, const QByteArray& caption, int typNr)
    {
        auto f = CreateFuncObj(typNr, false, 0);
        return tree.AddChildObject(parent, caption, std::move(f));
    }

    TTreeNodes tree;
};

// The names are the captions with the leading "[n]" index removed; the "[4]" caption has one space
// and still yields its name. Both satellite types are collected, and each name ends with CRLF,
// including the last one.
TEST_F(IPListerRegistry, TransmissionNamesFromTheCaptions)
{
    TTreeNode* station = tree.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 0));
    TTreeNode* list = add(station, "Transmissions", TypLister);
    add(list, "[1]  Net", TypIPTransmission);
    TTreeNode* sat = add(list, "[2]  Satellite - METEOSAT/GOES  [COM1]", TypSatelliteTransmission);
    add(list, "[3]  SMS (GSM)  []", TypSTTransmission);
    add(list, "[0]  PLC  (S7)  []", TypPLCTransmission);
    add(list, "[4] Satellite - GOES  [COM2]", TypSatelliteTransmission12);
    // A root-level channel after the station; the expected strings show that it adds no name to
    // any list.
    tree.AddObject(nullptr, "0001", CreateFuncObj(TypChannel, false, 0));

    EXPECT_EQ(GetSatTransNames(), "Satellite - METEOSAT/GOES  [COM1]\r\nSatellite - GOES  [COM2]\r\n");
    EXPECT_EQ(GetSatTransNames(sat), GetSatTransNames());
    EXPECT_EQ(GetSTTransNames(list), "SMS (GSM)  []\r\n");
    EXPECT_EQ(GetSpsTransNames(), "PLC  (S7)  []\r\n");
    // When there is no transmission of a kind, the result is an empty string, not a lone CRLF.
    EXPECT_EQ(GetUnigateTransNames(), "");
    EXPECT_EQ(GetStorageTransNames(list->getFirstChild()), "");
}

// The lowest number missing from the CRLF list is returned and appended. With "1" and "3" taken
// and a maximum of 3, the result is 2. Once 1 to 3 are all taken, the result is 0 and the list
// stays unchanged.
TEST_F(IPListerRegistry, NextFreeIndexNrTakesTheLowestAndAppendsIt)
{
    QByteArray nrs = "1\r\n3\r\n";
    EXPECT_EQ(NextFreeIndexNr(nrs, 3), 2);
    EXPECT_EQ(nrs, "1\r\n3\r\n2\r\n");
    EXPECT_EQ(NextFreeIndexNr(nrs, 3), 0);
    EXPECT_EQ(nrs, "1\r\n3\r\n2\r\n");
}

// FindIPListerUser returns the name of the block that refers to the given name. Servers are found
// through ServerName1 and ServerName2, but "Backup" in ServerName3 counts as no user. Connections
// are found through ConnectionName1 and devices through a connection's DeviceName.
TEST_F(IPListerRegistry, ReferencesKeepNamedBlocks)
{
    TTreeNode* station = tree.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 0));
    TTreeNode* conns = add(station, "Connections", TypLister);
    auto* conn = static_cast<TSystemIPCFunc*>(add(conns, "Conn", TypIPConnection)->Data());
    conn->Name = "LAN";
    conn->DeviceName = "Router";
    TTreeNode* trans = add(station, "Transmissions", TypLister);
    auto* t1 = static_cast<TSystemIPTFunc*>(add(trans, "T1", TypIPTransmission)->Data());
    t1->Name = "Net";
    t1->ConnectionName1 = "LAN";
    t1->ServerName1 = "Web";
    t1->ServerName3 = "Backup";
    auto* t2 = static_cast<TSystemIPTFunc*>(add(trans, "T2", TypIPTransmission)->Data());
    t2->Name = "Net 2";
    t2->ServerName2 = "Web 2";

    EXPECT_EQ(FindIPListerUser(TypIPServer, "Web"), "Net");
    EXPECT_EQ(FindIPListerUser(TypIPServer, "Web 2"), "Net 2");
    EXPECT_EQ(FindIPListerUser(TypIPServer, "web"), ""); // exact comparison
    EXPECT_EQ(FindIPListerUser(TypIPServer, "Backup"), "");
    EXPECT_EQ(FindIPListerUser(TypIPConnection, "LAN"), "Net");
    EXPECT_EQ(FindIPListerUser(TypIPDevice, "Router"), "LAN");
    EXPECT_EQ(FindIPListerUser(TypIPTransmission, "Net 2"), "");

    // The station's mirroring setting makes the station a user of the transmission. It is reported
    // as the station's type text followed by " - Communication".
    static_cast<TSystemFunc*>(station->Data())->MirroringTransmissionName = "Net 2";
    EXPECT_EQ(FindIPListerUser(TypIPTransmission, "Net 2"), station->Data()->TypText + " - Communication");

    // A kind of higher rank is shown over one of lower rank.
    RegisterIPListerReference({.DeletedTyp = TypIPTransmission,
                               .ReferringTyp = TypIPConnection,
                               .Names = [](const TFuncObj&) { return QByteArrayList{"Net 2"}; },
                               .User = IPListerUserByIndex,
                               .Rank = 2});
    // With rank 2, the registered connection reference wins over the station's.
    // IPListerUserByIndex reports it as the type text plus " 1", which matches the connection
    // being the first block in its list.
    EXPECT_EQ(FindIPListerUser(TypIPTransmission, "Net 2"), conn->TypText + " 1");
}

// The storage kind is registered last but comes out last by its MenuPos, after the five kinds that
// the creators already registered.
TEST_F(IPListerRegistry, KindsAndNames)
{
    // Transmission kinds come in menu order, whatever the order they joined in.
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypStorageTransmission,
                             .MenuPos = IPTransMenuStorage,
                             .MenuCaption = [] { return QByteArray("Storage"); }});
    QList<int> funcs;
    for (const TIPListerNewKind& k : IPListerNewKinds(TypIPTransmission))
        funcs << k.FuncNr;
    EXPECT_EQ(funcs, (QList<int>{TypIPTransmission, TypSatelliteTransmission, TypSTTransmission,
                                 TypPLCTransmission, TypGatewayTransmission, TypStorageTransmission}));
    // The device and server kinds exist through the creators alone, without any registration in
    // the test.
    EXPECT_NE(FindIPListerNewKind(TypIPDevice, TypIPDevice), nullptr);
    ASSERT_NE(FindIPListerNewKind(TypIPServer, TypIPServer), nullptr);

    // IPBlockName returns a writable pointer to the block's name field, so the write below changes
    // the server's Name. Block types without such a name give nullptr.
    auto server = CreateFuncObj(TypIPServer, false, 0);
    ASSERT_NE(IPBlockName(server.get()), nullptr);
    *IPBlockName(server.get()) = "Web";
    EXPECT_EQ(static_cast<TSystemIPSFunc*>(server.get())->Name, "Web");
    // The temporary block lives until the end of the full expression, so the pointer is compared
    // before the block is destroyed.
    EXPECT_EQ(IPBlockName(CreateFuncObj(TypDisplay, false, 0).get()), nullptr);
}

TEST_F(IPListerRegistry, InterfaceMadeThroughTheFactory)
{
    // CreateIPInterface takes the interface type index and the index number. The block's name
    // comes from the type index.
    std::unique_ptr<TFuncObj> f = CreateIPInterface(IPInterfaceCOM2, 2);
    auto* ipi = dynamic_cast<TSystemIPIFunc*>(f.get());
    ASSERT_NE(ipi, nullptr);
    EXPECT_EQ(ipi->TypIdx, IPInterfaceCOM2);
    EXPECT_EQ(ipi->Name, "COM2 (Q-R)");
    EXPECT_EQ(ipi->IndexNr, 2);
    EXPECT_EQ(IPInterfaceTypIdx(f.get()), IPInterfaceCOM2);
    EXPECT_EQ(IPBlockNameOf(f.get()), "COM2 (Q-R)");
    // Index 3 has a name, and index 4 lies outside the named types, so it gives an empty string.
    EXPECT_EQ(IPInterfaceTypeName(3), "COM3 (A-B)");
    EXPECT_EQ(IPInterfaceTypeName(4), "");
}

const golden::Claim IPListerRegistryGoldenGroups{"ipinterface", "iplister"};

TEST_F(IPListerRegistry, InterfaceAndListNodeEncodeTheirGoldenBytes)
{
    // The encoded bytes of the two claimed groups are checked against their golden files, with
    // RegisterStationTestCreators passed in as the registration to use.
    golden::CheckGoldenFiles(IPListerRegistryGoldenGroups, RegisterStationTestCreators);
}

} // namespace
