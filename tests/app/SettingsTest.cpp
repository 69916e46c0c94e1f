/*
 * Checks which settings survive from one simulated program start to the next. Start clears the
 * kept state through ResetForNextRun, runs MainUnitInit and shows a new window, and Stop from
 * ProgramRunsTest ends the run and saves. Between runs the helpers read and change the ini file
 * directly with QSettings. As the tests show, TAVIK0 holds the chosen family, while families 02800
 * and 02801 keep their values under TAVIL0 and family 027 under TAVIM0. The last test drives the
 * position text parser and formatter alone, without a window.
 */
#include "app/Settings.h"
#include "app/AppState.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "comm/KomObj.h"
#include "common/ProgramState.h"
#include "config/StationServices.h"
#include "support/ProgramRuns.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts migrations so that a test can check the tables were brought up to date once in a single
// start.
class CountingMigrator final : public TKonfigDBMigrator
{
public:
    int Calls = 0;
    void MigrateKonfigDBTables() override { ++Calls; }
};

class SettingsTest : public ProgramRunsTest
{
protected:
    SettingsTest() : ProgramRunsTest(QSize(1920, 1080)) {}

    // One start of the program: nothing kept in memory from the last one.
    std::unique_ptr<TFrmLP> Start()
    {
        ResetForNextRun(migrator);
        // These two globals are reset here so that a later 4 or a written 0 shows what this start
        // loaded or saved, not what the last run left behind.
        VRQAdrInHex = false;
        EmptyPWReminder = 0;
        MainUnitInit();
        auto w = std::make_unique<TFrmLP>();
        w->show();
        return w;
    }
    void Set(const QString& key, const QVariant& value)
    {
        // Each helper opens the ini file anew; QSettings writes on destruction, so a value is on
        // disk before the next Start reads it.
        QSettings s(iniFile(), QSettings::IniFormat);
        s.setValue(key, value);
    }
    void Remove(const QString& key)
    {
        QSettings s(iniFile(), QSettings::IniFormat);
        s.remove(key);
    }
    QVariant Get(const QString& key)
    {
        QSettings s(iniFile(), QSettings::IniFormat);
        return s.value(key);
    }

    CountingMigrator migrator;
};

} // namespace

TEST_F(SettingsTest, FirstStartStoresKorvoCodeAndNextStartUsesItsRoot)
{
    auto w = Start();
    // The database tables are brought up to date once SQLite is there.
    EXPECT_TRUE(DatabaseDriverInstalled);
    EXPECT_EQ(migrator.Calls, 1);
    // Nothing stored yet: the dialog folders are the program folder.
    EXPECT_EQ(w->ImExportDialogPath, ProgDir);
    EXPECT_EQ(w->TemplateImExportDialogPath, ProgDir);
    EXPECT_EQ(SelDeviceNo, "02800");
    EXPECT_EQ(ExportPathCSV, ProgDir + "Export/");
    EXPECT_EQ(PCOnlineTimeout, 60);
    EXPECT_TRUE(OptIPHTTPChunked);
    OptIPPassword = "AB12";
    OptIPProxyPassword = "proxy secret";
    Stop(w);

    // The family choice is written under TAVIK0 and under TAVIL0, the root of family 02800, from
    // which the second start reads the firmware path.
    EXPECT_EQ(Get("Software/Zav-Tellmora/TAVIK0/General/SelDeviceNo").toString(), "02800");
    EXPECT_EQ(Get("Software/Zav-Tellmora/TAVIL0/General/SelDeviceNo").toString(), "02800");
    // The passwords are in the keyring only, and the file is the owner's alone.
    EXPECT_EQ(keyring.Entries.value("Zav-Tellmora/TAVIL0/Communication|OptIPPassword"), "AB12");
    EXPECT_EQ(keyring.Entries.value("Zav-Tellmora/TAVIL0/Communication|OptIPProxyPassword"), "proxy secret");
    const QByteArray text = home.read("Zav-Tellmora/TAVIK0.ini");
    // The timeout being present shows the file was really written, so the missing passwords mean
    // something.
    EXPECT_TRUE(text.contains("PCOnlineTimeout"));
    EXPECT_FALSE(text.contains("AB12"));
    EXPECT_FALSE(text.contains("proxy secret"));
    EXPECT_FALSE(text.contains("OptIPPassword"));
    const QFileDevice::Permissions perms = QFileInfo(iniFile()).permissions();
    EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther));

    // This value is written between runs and can reach the window only if the second start picks
    // TAVIL0 from the stored family.
    Set("Software/Zav-Tellmora/TAVIL0/General/FirmwarePath", "/srv/firmware/");
    w = Start();
    EXPECT_TRUE(DeviceType28Flag);
    EXPECT_EQ(w->FirmwarePath, "/srv/firmware/");
    EXPECT_EQ(OptIPPassword, "AB12");
    EXPECT_EQ(OptIPProxyPassword, "proxy secret");
    Stop(w);
}

TEST_F(SettingsTest, ConnectionTypeBeyondTheFamilysListFallsBack)
{
    // A stored 6 is beyond family 02800's list and falls back to 0, while 027 keeps 6 and 02801,
    // also under TAVIL0, keeps 5; a stored -1 gives 0.
    struct Case
    {
        const char* family;
        const char* root;
        int stored;
        int expected;
    } cases[] = {
        {"02800", "TAVIL0", 6, 0},
        {"027", "TAVIM0", 6, 6},
        {"025", "TAVIK0", -1, 0},
        {"02801", "TAVIL0", 5, 5},
    };
    for (const Case& c : cases) {
        // The family goes to TAVIK0 and to its own root, so each case reads the connection type
        // from the root of the family it set.
        Set("Software/Zav-Tellmora/TAVIK0/General/SelDeviceNo", c.family);
        Set(QString("Software/Zav-Tellmora/%1/General/SelDeviceNo").arg(c.root), c.family);
        Set(QString("Software/Zav-Tellmora/%1/Communication/PCKomTyp").arg(c.root), c.stored);
        auto w = Start();
        EXPECT_EQ(w->CmbBoxPCKomTyp->currentIndex(), c.expected) << c.family;
        Stop(w);
    }
}

TEST_F(SettingsTest, LanguageFromOwnKeyElseFromTheDataManagementSoftware)
{
    Set("Software/Zav-Tellmora/TAVIK0/General/SelDeviceNo", "027");
    // With only the other software's offset stored, 30000 comes from there; after Stop the
    // program's own key under TAVIM0 holds 20000 and wins at the next start.
    Set("Software/Zav-Tellmora/Solvyn3/Language/Offset", 30000);
    auto w = Start();
    EXPECT_EQ(LanguageOffset, 30000);
    LanguageOffset = 20000;
    Stop(w);
    EXPECT_EQ(Get("Software/Zav-Tellmora/TAVIM0/Language/Offset").toInt(), 20000);
    w = Start();
    EXPECT_EQ(LanguageOffset, 20000);
    Stop(w);
}

TEST_F(SettingsTest, DatabaseSortColumnThreeInvertsTheDirectionOnce)
{
    // Column 3 comes back with a descending order and column 2 with an ascending one.
    for (int column : {3, 2}) {
        Set("Software/Zav-Tellmora/TAVIK0/General/SelDeviceNo", "025");
        Set("Software/Zav-Tellmora/TAVIK0/General/CnfDBSortIdx", column);
        auto w = Start();
        EXPECT_EQ(CnfDBSortIdx, column);
        EXPECT_EQ(CnfDBSortDesc, column == 3);
        Stop(w);
    }
}

TEST_F(SettingsTest, ModemInitKeepsItsDefaultWhenDeletedOrEmpty)
{
    const QString key = "Software/Zav-Tellmora/TAVIK0/Communication/ATMdmInit";
    Set("Software/Zav-Tellmora/TAVIK0/General/SelDeviceNo", "025");
    Set("Software/Zav-Tellmora/TAVIK0/Communication/PCOnlineTimeout", 90);
    // A removed key and an empty one both give the default command, and the timeout stored beside
    // it is still read.
    for (bool deleted : {true, false}) {
        if (deleted)
            Remove(key);
        else
            Set(key, "");
        auto w = Start();
        EXPECT_EQ(ATMdmInit, QByteArrayList{"ATE0Q0V1S0=0"});
        EXPECT_EQ(PCOnlineTimeout, 90);
        Stop(w);
    }
    // The stored text is split at CRLF into two commands; the comma stays inside the second one.
    Set(key, "ATZ\r\nAT&F, X3");
    auto w = Start();
    EXPECT_EQ(ATMdmInit, (QByteArrayList{"ATZ", "AT&F, X3"}));
    Stop(w);
}

TEST_F(SettingsTest, NegativePositionAndMissingFlagKeepEveryOtherValue)
{
    const QString general = "Software/Zav-Tellmora/TAVIK0/General/";
    Set("Software/Zav-Tellmora/TAVIK0/General/SelDeviceNo", "0252");
    // Left -8 as the writer pads it, VRQAdrInHex missing, a port number that
    // is no number: the values after them are still read.
    Set(general + "Position", "00120000-80100000700");
    Set(general + "TemplateImExPath", "/home/t/templates/");
    Set(general + "CnfDBSortIdx", 2);
    Set(general + "EmptyPWReminder", 4);
    // A timeout that is not a number gives 60, the default seen in the first test.
    Set("Software/Zav-Tellmora/TAVIK0/Communication/PCOnlineTimeout", "sixty");
    // The address history is stored as one CRLF-joined text and read back as a list.
    Set("Software/Zav-Tellmora/TAVIK0/Communication/PCIPAdr", "10.0.0.5\r\n10.0.0.6");
    Set("Software/Zav-Tellmora/TAVIK0/Communication/PCPortGroup", 0x03030303);

    auto w = Start();
    EXPECT_EQ(SelDeviceNo, "0252");
    // Position holds four five-character fields, top, left, width and height: "00120", "000-8",
    // "01000", "00700"; the left of -8 is raised to 0.
    EXPECT_EQ(w->geometry(), QRect(0, 120, 1000, 700));
    EXPECT_EQ(w->TemplateImExportDialogPath, "/home/t/templates/");
    EXPECT_EQ(CnfDBSortIdx, 2);
    EXPECT_EQ(EmptyPWReminder, 4);
    EXPECT_EQ(PCOnlineTimeout, 60);
    EXPECT_EQ(PCIPAdr, (QByteArrayList{"10.0.0.5", "10.0.0.6"}));
    // The address box offers the history, the latest first.
    ASSERT_EQ(w->CmbBoxPCIPAdr->count(), 2);
    EXPECT_EQ(w->CmbBoxPCIPAdr->currentText(), "10.0.0.5");
    EXPECT_EQ(PCPortGroup, 0x03030303);
    EXPECT_FALSE(VRQAdrInHex);
    w->setGeometry(QRect(-8, 40, 1100, 720));
    Stop(w);

    // Saving writes the left of -8 padded as "000-8", which the next start again shows at 0; the
    // VRQAdrInHex that was missing is now written as 0.
    EXPECT_EQ(Get(general + "Position").toString(), "00040000-80110000720");
    EXPECT_EQ(Get(general + "VRQAdrInHex").toInt(), 0);
    w = Start();
    EXPECT_EQ(w->geometry(), QRect(0, 40, 1100, 720));
    EXPECT_EQ(w->TemplateImExportDialogPath, "/home/t/templates/");
    EXPECT_EQ(CnfDBSortIdx, 2);
    EXPECT_EQ(EmptyPWReminder, 4);
    EXPECT_EQ(PCIPAdr, (QByteArrayList{"10.0.0.5", "10.0.0.6"}));
    Stop(w);
}

TEST(PositionText, AppliedWithinTheScreen)
{
    // Each case starts from this designed rectangle and applies one text for the given screen
    // size.
    const QRect designed(100, 100, 903, 665);
    struct Case
    {
        const char* text;
        QSize screen;
        QRect expected;
    } cases[] = {
        {"001200008001000", QSize(1920, 1080), QRect(80, 120, 903, 665)},        // top and left only
        {"000700008001000", QSize(1024, 768), QRect(80, 70, 903, 665)},          // within limits
        {"007000008001000", QSize(1366, 768), QRect(80, 568, 903, 665)},         // top limited
        {"001200008001000006000", QSize(1920, 1080), QRect(80, 120, 1000, 600)}, // all four
        {"00120000800200002000", QSize(1280, 1024), QRect(80, 120, 1280, 1024)}, // size limited
        {"0012", QSize(1920, 1080), designed},                                   // too short
        {"-0008000-800903xx665", QSize(1920, 1080), QRect(0, 0, 903, 665)},      // signs, a bad height
        {"abcdefghij", QSize(1920, 1080), QRect(100, 100, 903, 665)},            // no numbers
    };
    // Worked cases: a top of 700 on a 768-high screen ends at 568; "001200008001000" has a width
    // but no height field, so the size stays; in the signed case, -8 for top and left gives 0,
    // while the bad height keeps the designed size.
    for (const Case& c : cases) {
        QRect g = designed;
        ApplyPositionText(c.text, c.screen, g);
        EXPECT_EQ(g, c.expected) << c.text;
    }
    // A negative value keeps its sign inside the padding, so -30 becomes "00-30".
    EXPECT_EQ(FormatPositionText(QRect(-8, -30, 1000, 700)), "00-30000-80100000700");
    EXPECT_EQ(FormatPositionText(QRect(5, 123456, 903, 665)), "12345000050090300665");
}
