// The printouts and templates of the sensor inputs, byte for byte, on each
// family: a fresh block and one with every stored value set away from its
// default. The expected texts are kept under tests/data/printouts, one file
// per family; TAVIK_WRITE_PRINTOUTS=1 writes them anew.
#include "MeasurementTestTree.h"
#include "common/DeviceFamily.h"
#include "config/FuncTypes.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const int SensorTypes[] = {TypU10V,      TypU5V,       TypU50mV,        TypI020mA,     TypI420mA,
                           TypSPIInput,  TypSPIOutput, TypAnemo2DThies, TypFendralPWS, TypFendralPWSSpectrum,
                           TypFrequency, TypIntConst,  TypConductivity, TypMirevo,     TypModbus,
                           TypSDIMaster, TypSerialRDI, TypStatusInput,  TypZavProt,    TypIOCard};

// Control bytes, backslashes and bytes beyond ASCII written as escapes, so
// that the file is plain text whatever the printout holds.
QByteArray escaped(const QByteArray& s)
{
    QByteArray out;
    for (const char c : s) {
        const auto u = uchar(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n\n";
        else if (u < 0x20 || u >= 0x7f)
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

QByteArray templateOf(TFuncObj& f)
{
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    const QByteArray text = BuildTemplateText(tf, DeviceFamilyName(false), {&f});
    TemplateFuncObj = nullptr;
    return text;
}

QByteArray snapshot(const golden::Family& fam)
{
    golden::selectFamily(fam, RegisterMeasurementTestCreators);
    const std::vector<int> offered = golden::registeredTypes();
    QByteArray s;
    for (const int typNr : SensorTypes) {
        if (std::find(offered.begin(), offered.end(), typNr) == offered.end())
            continue;
        std::unique_ptr<TFuncObj> fresh = CreateFuncObj(typNr, false, 1);
        std::unique_ptr<TFuncObj> poked = golden::pokedBlock(typNr);
        const QByteArray head = "## " + QByteArray::number(typNr);
        s += head + " printout, fresh\n" + escaped(fresh->XMLPrintParams({})) + "\n";
        s += head + " printout, set\n" + escaped(poked->XMLPrintParams({})) + "\n";
        s += head + " template, set\n" + escaped(templateOf(*poked)) + "\n";
    }
    return s;
}

TEST(SensorPrintouts, PrintoutsAndTemplatesKeepTheirBytes)
{
    const bool write = qgetenv("TAVIK_WRITE_PRINTOUTS") == "1";
    const QString dir = QStringLiteral(TAVIK_TEST_DATA_DIR "/printouts");
    for (const golden::Family& fam : golden::Families) {
        SCOPED_TRACE(fam.code);
        const QByteArray now = snapshot(fam);
        QFile file(dir + "/sensors-" + fam.code + ".txt");
        if (write) {
            QDir().mkpath(dir);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(now);
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_EQ(now.toStdString(), file.readAll().toStdString());
    }
}

} // namespace
