// Every block of this library on each of the six families: the encoded
// tree matches its golden file, a clone stores what its original stores,
// and each block survives its page being shown and left and the file being
// written and read back.
#include "MeasurementTestTree.h"
#include "config/FuncTypes.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

const int MeasurementTypes[] = {TypU10V,       TypU5V,         TypU50mV,         TypI020mA,
                                TypI420mA,     TypStatusInput, TypCurrentOutput, TypSwitchingOutput,
                                TypLinTable,   TypDravexQCalc, TypIOCard,        TypExtTrigger,
                                TypIntConst,   TypConductivity, TypFrequency,    TypSPIInput,
                                TypSPIOutput};

TEST(MeasurementGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles({"measurement", "iocard", "modbus", "brixomatinputs", "calculation"},
                             RegisterMeasurementTestCreators);
}

TEST(MeasurementGolden, ClonesStoreWhatTheirOriginalsStore)
{
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        for (int typNr : MeasurementTypes) {
            SCOPED_TRACE(testing::Message() << fam.code << " " << typNr);
            std::unique_ptr<TFuncObj> f = golden::pokedBlock(typNr);
            f->Clone();
            ASSERT_TRUE(f->CloneObj);
            EXPECT_EQ(typeid(*f->CloneObj), typeid(*f));
            EXPECT_EQ(CaptureWriteParams(*f->CloneObj), CaptureWriteParams(*f));
        }
    }
}

// Blocks with stored values inside their lists: showing and leaving their
// pages changes nothing, and the file read back gives the same records.
TEST(MeasurementGolden, PagesAndFilesRoundTripOnEveryFamily)
{
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        std::vector<int> types;
        std::vector<std::vector<P>> before;
        for (int typNr : MeasurementTypes) {
            std::unique_ptr<TFuncObj> block = CreateFuncObj(typNr, false, 1);
            // 48 is the supply voltage of the configuration model outside the Brixomat loggers.
            if (!block->FrameClass)
                continue;
            TTreeNode* n = t.add(std::move(block));
            types.push_back(n->Data()->TypNr);
            // 1 is a line of every list and a lag time even monitoring keeps; the
            // floats stay within every block's range.
            std::vector<P> params = CaptureWriteParams(*n->Data());
            for (P& p : params)
                if (p.Datentyp == 3)
                    p.Value = ParamVariant::fromInt32(1);
                else if (p.Datentyp == 6)
                    p.Value = ParamVariant::fromSingle(float(p.ParamNr) / 4 + 0.5f);
            ReadBackParams(params, *n->Data());
            t.showAndLeave(n);
            before.push_back(CaptureWriteParams(*n->Data()));
            EXPECT_EQ(before.back(), params) << fam.code << " " << typNr;
        }
        ASSERT_TRUE(t.writeAndReadBack()) << fam.code;
        for (size_t i = 0; i < before.size(); ++i) {
            TTreeNode* n = t.module(int(i));
            ASSERT_TRUE(n) << fam.code << " " << i;
            EXPECT_EQ(n->Data()->TypNr, types[i]) << fam.code;
            EXPECT_EQ(CaptureWriteParams(*n->Data()), before[i]) << fam.code << " " << types[i];
        }
    }
}

} // namespace
