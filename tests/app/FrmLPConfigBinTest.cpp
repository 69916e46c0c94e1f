/*
 * Exercises the local configuration file of the main window in both directions. ConfigBinEncoder
 * builds a file from block elements and parameters, and Assemble adds the family, two times and a
 * version; ReadConfigBin loads such a file into the function tree. WriteConfigBin writes the tree
 * back with a header that ConfigBinReadHeader parses. The window's start-up sets the data folder
 * and the family, so each test sets DataDir and the flags after constructing it. Further tests
 * cover the raw text mode of the template object and how ClearConfiguration frees sub-functions.
 */
#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/FileVersionInfo.h"
#include "common/ProgramState.h"
#include "config/FuncFactory.h"
#include "config/SysKomSubFuncs.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A type-27 file with the station and one station parameter.
QByteArray stationFile()
{
    ConfigBinEncoder enc;
    enc.KonfigElement = {1, 1, -1, 0, -1};
    // Each WriteParam takes an id, a type code and a value: code 3 is used for the number and code
    // 10 for the string.
    enc.WriteParam(1, 3, ParamVariant(1));
    enc.WriteParam(2, 10, ParamVariant("Nord"));
    // When the file is read, the two numbers become ZeitLastConfig 11 and ZeitLastParam 22.
    return enc.Assemble(ConfigBinFamily::forDeviceType(27), 11, 22, "3.16.5");
}

} // namespace

TEST(FrmLPConfigBin, ReadsTheLocalFileIntoTheTree)
{
    DeviceType27Flag = true;
    TestTempDir dir;
    {
        TFrmLP w; // start-up sets the data folder and the family
        DataDir = dir.path() + "/";
        DeviceType27Flag = true;
        EXPECT_FALSE(w.ReadConfigBin()) << "no file yet";
        ASSERT_TRUE(dir.write(QString::fromLatin1(ConfigBinFileName()), stationFile()));
        EXPECT_TRUE(w.ReadConfigBin());
        EXPECT_EQ(w.ZeitLastConfig, 11);
        EXPECT_EQ(w.ZeitLastParam, 22);
        ASSERT_NE(w.SuchNodeTyp(1, 1), nullptr);
        // The station found by SuchNodeTyp(1, 1) heads the tree.
        EXPECT_EQ(w.SuchNodeTyp(1, 1), w.Items()->GetFirstNode());
        EXPECT_NE(w.SuchNodeTyp(2, 1), nullptr);
        EXPECT_EQ(w.SuchNodeTyp(2, 2), nullptr);
    }
}

TEST(FrmLPConfigBin, LoggerValuesOfTheStationPageAreResetWhenReading)
{
    DeviceType27Flag = true;
    TestTempDir dir;
    {
        TFrmLP w;
        DataDir = dir.path() + "/";
        DeviceType27Flag = true;
        auto* mac = w.findChild<QLabel*>(QStringLiteral("LblSysMACAdrWert"));
        ASSERT_NE(mac, nullptr);
        mac->setText(QStringLiteral("00:0B:A1:17:00:42")); // of the logger read before
        ASSERT_TRUE(dir.write(QString::fromLatin1(ConfigBinFileName()), stationFile()));
        EXPECT_TRUE(w.ReadConfigBin());
        // Reading the file replaces the value left by the earlier logger with "---".
        EXPECT_EQ(mac->text(), QStringLiteral("---"));
    }
}

TEST(FrmLPConfigBin, WritesTheTreeIntoTheLocalFile)
{
    TestTempDir dir;
    {
        TQueuedDialogService dialogs;
        TFrmLP w;
        DataDir = dir.path() + "/";
        DeviceType27Flag = true;
        w.FuncTreeNodes.AddObject(nullptr, "Station", CreateFuncObj(1, false, 1));
        w.FuncTreeNodes.AddObject(nullptr, "COM1", CreateFuncObj(2, false, 1));
        w.BrixConfigChanged = true;
        EXPECT_TRUE(w.WriteConfigBin(false));
        EXPECT_TRUE(w.BrixCnfBinFileIsOK);
        EXPECT_FALSE(TreeOnlyShow);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is restored";
        EXPECT_EQ(w.FuncTreeNodes.Selected(), w.FuncTreeNodes.GetFirstNode());
        EXPECT_EQ(CurrentFuncObj, w.FuncTreeNodes.GetFirstNode()->Data())
            << "the station page is shown again";

        // The volume query leaves the page shown as well; on the Korvo it
        // selects no other node on its way.
        DeviceType27Flag = false;
        DeviceType28Flag = true;
        int minInterval = 0;
        EXPECT_FALSE(w.CheckMeteosatGoesTransmissionVolume(1, minInterval)) << "no channel";
        EXPECT_EQ(minInterval, -1);
        EXPECT_EQ(CurrentFuncObj, w.FuncTreeNodes.GetFirstNode()->Data());
        EXPECT_FALSE(TreeOnlyShow);

        const QByteArray f = dir.read(QString::fromLatin1(ConfigBinFileName()));
        ConfigBinHeader h;
        ASSERT_TRUE(ConfigBinReadHeader(f, &h));
        // The header keeps type 27 because the file was written before the flags were switched to
        // the Korvo.
        EXPECT_EQ(h.deviceType, 27);
        EXPECT_EQ(h.version, ConfigBinVersionField(ProgramVersionText));
        // Compared as a 32-bit value, the width the header field has.
        EXPECT_EQ(h.ZeitLastConfig, int32_t(w.ZeitLastConfig));
        EXPECT_TRUE(w.ZeitLastConfigAufLoggerZeit);
    }
}

TEST(FrmLPConfigBin, RawTemplateTakesTheParametersInsteadOfTheFile)
{
    struct OneParam : TFuncObj
    {
        // Writes parameter 2 with type code 4 and value 5.
        void WriteParams(TParamSink& out) override { out.WriteParam(2, 4, ParamVariant(5)); }
    };
    {
        TFrmLP w;
        ASSERT_NE(TemplateFuncObj, nullptr);
        w.Config.Encoder.Reset();
        // The encoder starts empty with a block element whose first value is 14, so any record
        // that reached it would be counted.
        w.Config.Encoder.KonfigElement = {14, 1, -1, 0, -1};
        TemplateFuncObj->WrStr.clear();
        OneParam block;
        TemplateFuncObj->WrParamsRaw(block);
        EXPECT_EQ(w.Config.Encoder.entryCount(), 0);
        EXPECT_TRUE(w.Config.Encoder.ParamListe.isEmpty());
        // In raw mode the record becomes a text line instead: "   2" and "   4" in four columns
        // each, then the value 5 and CR LF.
        EXPECT_EQ(TemplateFuncObj->WrStr, QByteArray("   2   45\r\n"));
        w.WriteParam(2, 4, ParamVariant(5));
        EXPECT_EQ(w.Config.Encoder.entryCount(), 1) << "outside raw mode the record goes to the file";
    }
}

// Sub-functions read on the IP family must not outlive their configuration:
// a telemetry sub-function left over from one file switched the language
// again when the next file, without one, was read.
TEST(FrmLPConfigBin, ClearingTheConfigurationFreesSubFunctionsOnEveryFamily)
{
    TestTempDir dir;
    // Builds a type-28 file with the station and, when asked, a block with first element 9 and two
    // number parameters.
    auto korvoFile = [](bool withTelemetry) {
        ConfigBinEncoder enc;
        enc.KonfigElement = {1, 1, -1, 0, -1};
        enc.WriteParam(1, 3, ParamVariant(1));
        enc.WriteParam(2, 10, ParamVariant("Nord"));
        if (withTelemetry) {
            enc.KonfigElement = {9, 1, -1, 0, -1};
            enc.WriteParam(1, 3, ParamVariant(1));
            enc.WriteParam(2, 3, ParamVariant(0));
        }
        return enc.Assemble(ConfigBinFamily::forDeviceType(28), 11, 22, "3.16.5");
    };
    {
        TFrmLP w;
        DataDir = dir.path() + "/";
        DeviceType28Flag = true;
        SelDeviceNo = "02800";
        ASSERT_TRUE(dir.write(QString::fromLatin1(ConfigBinFileName()), korvoFile(true)));
        w.ReadConfigBin();
        // Reading the extra block moves the language offset to 20000.
        EXPECT_EQ(LanguageOffset, 20000);

        // Set by hand so the check after the second read shows whether anything switched it again.
        LanguageOffset = 10000;
        w.ClearConfiguration(false);
        // After clearing, slot 1 of SysKomVRQ holds no sub-function.
        EXPECT_EQ(SysKomSubFuncs[SysKomVRQ][1], nullptr);
        ASSERT_TRUE(dir.write(QString::fromLatin1(ConfigBinFileName()), korvoFile(false)));
        EXPECT_TRUE(w.ReadConfigBin());
        EXPECT_EQ(LanguageOffset, 10000);
    }
}
