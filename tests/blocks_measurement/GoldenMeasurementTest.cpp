// Every block of this library on each of the six families: the encoded
// tree matches its golden file, a clone stores what its original stores,
// and each block survives its page being shown and left and the file being
// written and read back.
#include "MeasurementTestTree.h"
#include "common/DeviceFamily.h"
#include "config/FuncTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sstream>
#include <typeinfo>

namespace {

const int MeasurementTypes[] = {TypU10V,     TypU5V,          TypU50mV,         TypI020mA,
                                TypI420mA,   TypStatusInput,  TypCurrentOutput, TypSwitchingOutput,
                                TypLinTable, TypDravexQCalc,  TypIOCard,        TypExtTrigger,
                                TypIntConst, TypConductivity, TypFrequency,     TypSPIInput,
                                TypSPIOutput};

const golden::Claim MeasurementGoldenGroups{"measurement", "iocard", "modbus", "brixomatinputs",
                                            "calculation", "limit",  "flow"};

TEST(MeasurementGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(MeasurementGoldenGroups, RegisterMeasurementTestCreators);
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

namespace {

// The computing and output blocks: their printout rows (plain and XML),
// what they hand to the storing block, their template and what it gives
// back, for a new block and one with every field away from its default.
const int ProcessingTypes[] = {
    TypArithmetic4, TypDravexQCalc, TypDravexQISO,    TypDravexVSensor, TypExtrema,         TypFilter,
    TypFilterLimit, TypChannel,     TypStatusAlarm,   TypLimitValue,    TypLinTable,        TypExtTrigger,
    TypWindMean,    TypMean,        TypCurrentOutput, TypInstantValue,  TypSwitchingOutput, TypTotal,
    TypDewPoint,    TypTendency,    TypDateValues,    TypSPIOutput};

QByteArray paramsText(const std::vector<P>& params)
{
    std::ostringstream os;
    for (const P& p : params)
        os << p << ' ';
    return QByteArray::fromStdString(os.str());
}

QByteArray printoutsOf(TFuncObj& f)
{
    QByteArray s;
    for (bool xml : {false, true}) {
        XMLPrintMode = xml;
        TPrintContext pc;
        pc.XMLStoreInterval = 600;
        s += f.XMLPrintParams(pc);
        f.PassPrintContext(pc);
        s += "store interval " + QByteArray::number(pc.XMLStoreInterval) + "\n";
    }
    XMLPrintMode = false;
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    const QByteArray text = BuildTemplateText(tf, DeviceFamilyName(false), {&f});
    std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    s += text + "\n";
    s += back ? paramsText(CaptureWriteParams(*back)) : QByteArray("no block");
    return s + "\n";
}

// A new block with every integer it stores set to 1: the flags on, so
// that the rows printed only then are printed too.
std::unique_ptr<TFuncObj> blockWithOnes(int typNr)
{
    std::unique_ptr<TFuncObj> f = CreateFuncObj(typNr, false, 1);
    std::vector<P> params = CaptureWriteParams(*f);
    for (P& p : params)
        if (p.Datentyp >= 2 && p.Datentyp <= 5)
            p.Value = StoredParamValue(p.Datentyp, ParamVariant::fromInt32(1));
    ReadBackParams(params, *f);
    return f;
}

TEST(MeasurementGolden, ProcessingBlocksPrintAndTemplateAsBefore)
{
    const bool write = qgetenv("TAVIK_WRITE_PRINTOUTS") == "processing";
    for (const golden::Family& fam : golden::Families) {
        SCOPED_TRACE(fam.code);
        MeasurementTree t(fam.code);
        QByteArray got;
        for (int typNr : ProcessingTypes) {
            got += "# " + QByteArray::number(typNr) + " new\n";
            std::unique_ptr<TFuncObj> fresh = CreateFuncObj(typNr, false, 1);
            got += printoutsOf(*fresh);
            got += "# " + QByteArray::number(typNr) + " poked\n";
            got += printoutsOf(*golden::pokedBlock(typNr));
            got += "# " + QByteArray::number(typNr) + " ones\n";
            got += printoutsOf(*blockWithOnes(typNr));
        }
        QFile file(QStringLiteral(TAVIK_TEST_DATA_DIR "/printouts/processing-%1.txt").arg(fam.code));
        if (write) {
            QDir().mkpath(QFileInfo(file).path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(got);
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QList<QByteArray> want = file.readAll().split('\n');
        const QList<QByteArray> have = got.split('\n');
        for (qsizetype i = 0; i < std::min(want.size(), have.size()); ++i)
            ASSERT_EQ(have[i], want[i]) << "line " << i + 1;
        EXPECT_EQ(have.size(), want.size());
    }
}

} // namespace
