// The serial instrument inputs on each family that offers them: the encoded
// tree matches its golden file, a clone stores what its original stores,
// and each block survives its page being shown and left and the file being
// written and read back; their tool buttons and template keys create them.
#include "DropCases.h"
#include "MeasurementTestTree.h"
#include "app/FrmLPBase.h"
#include "blocks/measurement/SsAnemo2DThiesFunc.h"
#include "blocks/measurement/SsFendralPWSFunc.h"
#include "blocks/measurement/SsMirevoFunc.h"
#include "blocks/measurement/SsSerialRDIFunc.h"
#include "common/DeviceFamily.h"
#include "config/FuncTypes.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

struct Offered
{
    int typNr;
    bool brixomatOnly;
    bool korvoOnly;
    // Stored values other than 1 that the page keeps as they are.
    std::vector<std::pair<int, int>> values;
};
const Offered SerialInstruments[] = {
    {TypMirevo, false, false, {{3, 0}, {6, 30}, {7, 60}, {9, 60}}},
    {TypFendralPWS, false, false, {{3, 31}}},
    {TypFendralPWSSpectrum, false, true, {}},
    {TypAnemo2DThies, true, false, {{10, 2}}},
    {TypSerialRDI, true, false, {{4, 2}, {6, 7}, {7, 2}, {8, 11}}},
};

int pageValue(const Offered& o, int paramNr)
{
    for (const auto& [nr, v] : o.values)
        if (nr == paramNr)
            return v;
    return 1;
}

bool offeredOn(const Offered& o, const golden::Family& fam)
{
    return !(o.brixomatOnly && fam.deviceType != 25) && !(o.korvoOnly && fam.deviceType != 28);
}

const golden::Claim SerialInstrumentsGoldenGroups{"serialinstruments"};

TEST(SerialInstrumentsGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(SerialInstrumentsGoldenGroups, RegisterMeasurementTestCreators);
}

TEST(SerialInstrumentsGolden, ClonesStoreWhatTheirOriginalsStore)
{
    std::vector<int> types;
    for (const Offered& o : SerialInstruments)
        types.push_back(o.typNr);
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        ExpectClonesStoreAlike(types);
    }
}

// Values inside every list and range of the pages: showing and leaving the
// page changes nothing, and the file read back gives the same records.
TEST(SerialInstrumentsGolden, PagesAndFilesRoundTripOnTheFamiliesThatOfferThem)
{
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        std::vector<std::unique_ptr<TFuncObj>> blocks;
        for (const Offered& o : SerialInstruments)
            if (offeredOn(o, fam))
                blocks.push_back(CreateFuncObj(o.typNr, false, 1));
        ExpectPagesAndFileRoundTrip(t, fam.code, std::move(blocks), [](int typNr, const P& p) {
            for (const Offered& o : SerialInstruments)
                if (o.typNr == typNr && p.Datentyp == 3)
                    return ParamVariant::fromInt32(pageValue(o, p.ParamNr));
            return ParamVariant::fromSingle(float(p.ParamNr) + 0.5f);
        });
    }
}

TEST(SerialInstrumentsGolden, ButtonsAndTemplateKeysCreateTheBlocks)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    RegisterMeasurementTestCreators();
    auto w = std::make_unique<TFrmLPBase>();
    ExpectDropsCreate(
        *w, {
                {"ToolButtonMirevo", TypMirevo, typeid(TSsMirevoFunc)},
                {"ToolButtonFendralPWS", TypFendralPWS, typeid(TSsFendralPWSFunc)},
                {"ToolButtonFendralPWSSpectrum", TypFendralPWSSpectrum, typeid(TSsFendralPWSSpectrumFunc)},
                {"ToolButtonSsAnemo2DThies", -1, typeid(TSsAnemo2DThiesFunc)},
                {"ToolButtonSsSerialRDI", -1, typeid(TSsSerialRDIFunc)},
            });
}

} // namespace
