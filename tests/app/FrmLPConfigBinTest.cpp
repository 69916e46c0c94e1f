#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/SysKomSubFuncs.h"
#include "config/TemplateFunc.h"
#include "support/TempDir.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A type-27 file with the station and one station parameter.
QByteArray stationFile()
{
    ConfigBinEncoder enc;
    enc.KonfigElement = {1, 1, -1, 0, -1};
    enc.WriteParam(1, 3, ParamVariant(1));
    enc.WriteParam(2, 10, ParamVariant("Nord"));
    return enc.Assemble(ConfigBinFamily::forDeviceType(27), 11, 22, "3.16.5");
}

} // namespace

TEST(FrmLPConfigBin, ReadsTheLocalFileIntoTheTree)
{
    ResetProgramState();
    DeviceType27Flag = true;
    TestTempDir dir;
    const QString oldDataDir = DataDir;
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
        EXPECT_EQ(w.SuchNodeTyp(1, 1), w.Items()->GetFirstNode());
        EXPECT_NE(w.SuchNodeTyp(2, 1), nullptr);
        EXPECT_EQ(w.SuchNodeTyp(2, 2), nullptr);
    }
    FreeSysKomSubFuncs();
    DataDir = oldDataDir;
    ResetProgramState();
}

TEST(FrmLPConfigBin, LoggerValuesOfTheStationPageAreResetWhenReading)
{
    ResetProgramState();
    DeviceType27Flag = true;
    TestTempDir dir;
    const QString oldDataDir = DataDir;
    {
        TFrmLP w;
        DataDir = dir.path() + "/";
        DeviceType27Flag = true;
        auto* mac = w.findChild<QLabel*>(QStringLiteral("LblSysMACAdrWert"));
        ASSERT_NE(mac, nullptr);
        mac->setText(QStringLiteral("00:0B:A1:17:00:42")); // of the logger read before
        ASSERT_TRUE(dir.write(QString::fromLatin1(ConfigBinFileName()), stationFile()));
        EXPECT_TRUE(w.ReadConfigBin());
        EXPECT_EQ(mac->text(), QStringLiteral("---"));
    }
    FreeSysKomSubFuncs();
    DataDir = oldDataDir;
    ResetProgramState();
}

TEST(FrmLPConfigBin, RawTemplateModeTakesTheParametersInsteadOfTheFile)
{
    ResetProgramState();
    {
        TFrmLP w;
        ASSERT_NE(TemplateFuncObj, nullptr);
        w.Config.Encoder.Reset();
        w.Config.Encoder.KonfigElement = {14, 1, -1, 0, -1};
        TemplateFuncObj->WrStr.clear();
        TemplateFuncObj->RawMode = true;
        w.WriteParam(2, 4, ParamVariant(5));
        TemplateFuncObj->RawMode = false;
        EXPECT_EQ(w.Config.Encoder.entryCount(), 0);
        EXPECT_TRUE(w.Config.Encoder.ParamListe.isEmpty());
        EXPECT_EQ(TemplateFuncObj->WrStr, QByteArray("   2   45\r\n"));
        w.WriteParam(2, 4, ParamVariant(5));
        EXPECT_EQ(w.Config.Encoder.entryCount(), 1) << "outside raw mode the record goes to the file";
    }
    ResetProgramState();
}
