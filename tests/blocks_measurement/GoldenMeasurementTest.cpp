// Every block of this library on each of the six families: the encoded
// tree matches its golden file, a clone stores what its original stores,
// and each block survives its page being shown and left and the file being
// written and read back.
#include "MeasurementTestTree.h"
#include "config/FuncTypes.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

const int MeasurementTypes[] = {TypU10V,     TypU5V,          TypU50mV,         TypI020mA,
                                TypI420mA,   TypStatusInput,  TypCurrentOutput, TypSwitchingOutput,
                                TypLinTable, TypDravexQCalc,  TypIOCard,        TypExtTrigger,
                                TypIntConst, TypConductivity, TypFrequency,     TypSPIInput,
                                TypSPIOutput};

TEST(MeasurementGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles({"measurement", "iocard", "modbus", "brixomatinputs", "calculation", "limit"},
                             RegisterMeasurementTestCreators);
}

TEST(MeasurementGolden, ClonesStoreWhatTheirOriginalsStore)
{
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        ExpectClonesStoreAlike({std::begin(MeasurementTypes), std::end(MeasurementTypes)});
    }
}

// Blocks with stored values inside their lists: showing and leaving their
// pages changes nothing, and the file read back gives the same records.
TEST(MeasurementGolden, PagesAndFilesRoundTripOnEveryFamily)
{
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        std::vector<std::unique_ptr<TFuncObj>> blocks;
        for (int typNr : MeasurementTypes) {
            std::unique_ptr<TFuncObj> block = CreateFuncObj(typNr, false, 1);
            // 48 is the supply voltage of the configuration model outside the Brixomat loggers.
            if (block->FrameClass)
                blocks.push_back(std::move(block));
        }
        // 1 is a line of every list and a lag time even monitoring keeps; the
        // floats stay within every block's range.
        ExpectPagesAndFileRoundTrip(t, fam.code, std::move(blocks), [](int, const P& p) {
            return p.Datentyp == 3 ? ParamVariant::fromInt32(1)
                                   : ParamVariant::fromSingle(float(p.ParamNr) / 4 + 0.5f);
        });
    }
}

} // namespace
