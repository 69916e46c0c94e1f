// Every registered block class, on each of the six families: the encoded
// tree matches its golden file byte for byte, a clone stores what its
// original stores, and a file read back encodes to the same bytes.
#include "ConfigFileTestState.h"
#include "common/DeviceFamily.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

class GoldenRoundTrip : public ::testing::Test
{
protected:
    void TearDown() override { tree.Clear(); }

    // Every creator the config library has.
    static void registerCreators()
    {
        RegisterCoreFuncCreators();
        RegisterStationChannelFuncCreators();
    }
    static void select(const golden::Family& f) { golden::selectFamily(f, registerCreators); }

    TTreeNodes tree;
};

} // namespace

const golden::Claim RoundTripGoldenGroups{"blocks"};

TEST_F(GoldenRoundTrip, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(RoundTripGoldenGroups, registerCreators);
}

TEST_F(GoldenRoundTrip, ClonesStoreWhatTheirOriginalsStore)
{
    for (const golden::Family& fam : golden::Families) {
        SCOPED_TRACE(fam.code);
        select(fam);
        for (int typNr : golden::registeredTypes()) {
            // The station is one per configuration and never copied.
            if (typNr == TypStation)
                continue;
            SCOPED_TRACE(typNr);
            std::unique_ptr<TFuncObj> f = golden::pokedBlock(typNr);
            f->Clone();
            ASSERT_TRUE(f->CloneObj);
            const TFuncObj& copy = *f->CloneObj;
            EXPECT_EQ(typeid(copy), typeid(*f));
            EXPECT_EQ(CaptureWriteParams(*f->CloneObj), CaptureWriteParams(*f));
        }
    }
}

TEST_F(GoldenRoundTrip, AFileReadBackEncodesTheSameBytes)
{
    for (const golden::Family& fam : golden::Families) {
        SCOPED_TRACE(fam.code);
        select(fam);
        const std::vector<int> types = golden::registeredTypes();
        tree.Clear();
        golden::buildTree(tree, fam.deviceType, types);
        const QByteArray file = golden::encode(tree);
        ASSERT_FALSE(file.isEmpty());
        tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        const TConfigReadResult r = ReadConfigBinData(tree, file, false);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(golden::encode(tree).toHex().toStdString(), file.toHex().toStdString());
    }
}
