/*
 * Checks three things. First, how CompareFirmwareVersion rates version strings against per-family
 * thresholds set from a family code. Second, what TFileVersionInfo reports for the running
 * executable and for another file. Third, that TFrmInfo shows translated texts and emits key
 * requests from its popup actions. Program state is reset before each firmware case so that flags
 * from one family code do not carry over.
 */
#include "common/DeviceFamily.h"
#include "common/FileVersionInfo.h"
#include "common/FrmInfo.h"
#include "common/LangText.h"
#include "common/ProgramState.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(CompareFirmwareVersion, ThresholdsPerFamily)
{
    struct Case
    {
        const char* family; // family code
        const char* version;
        int expected;
    };
    // For family 025 the result is -1 below V1.40, 0 from V1.40 to V1.44 and 1 from V1.45.
    // Versions compare as numbers: for 027, "V1.5" is above "V1.49" and "V01.42" equals V1.42. An
    // empty string or a bare "V" gives -1.
    const std::vector<Case> cases = {
        {"025", "V1.40", 0},    {"025", "V1.44", 0},   {"025", "V1.45", 1},   {"025", "V1.39", -1},
        {"0252", "V1.45", 1},   {"027", "V1.49", 0},   {"027", "V1.5", 1},    {"027", "V1.4", -1},
        {"0271", "V1.50", 1},   {"02800", "V3.10", 1}, {"02800", "V3.05", 0}, {"02801", "V3.04", -1},
        {"02801", "V3.09", 0},  {"02800", "V10.0", 1}, {"025", "V10.0", 1},   {"025", "V01.42", 0},
        {"02800", "V2.99", -1}, {"02800", "V12.0", 1}, {"025", "", -1},       {"025", "X1.42", 1},
        {"025", "V", -1},       {"027", "V1.40a", 0},  {"02800", "V3.0", -1}, {"02800", "V3", -1},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        SetFamilyFlagsFromSelDeviceNo(c.family);
        EXPECT_EQ(CompareFirmwareVersion(c.version), c.expected) << c.family << " " << c.version;
    }
}

TEST(FileVersionInfo, RunningProgramAndOtherFiles)
{
    TFileVersionInfo info;
    EXPECT_EQ(info.ExecutableFile(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(info.ProductVersion(), "3.16.5");
    EXPECT_FALSE(info.ProductName().isEmpty());
    EXPECT_EQ(info.CountryCode(), "040704B0");
    // A file without version data leaves every field empty.
    info.SetExecutableFile("/bin/sh");
    EXPECT_EQ(info.ExecutableFile(), "/bin/sh");
    EXPECT_EQ(info.ProductName(), "");
    EXPECT_EQ(info.ProductVersion(), "");
    EXPECT_EQ(info.CountryCode(), "");
}

TEST(FrmInfo, TextsAndHotKeys)
{
    TLangTable table;
    table.SetTexts(1101, "Version", "Version");
    table.SetTexts(46, "OK", "OK");
    table.SetTexts(5700, "Produkt", "Product");
    // The override makes this small table the one looked up while `texts` lives. An offset of
    // 10000 selects the second text of each SetTexts pair.
    TLangTableOverride texts(table);
    LanguageOffset = 10000;
    QWidget owner;
    auto* info = new TFrmInfo(&owner);
    // The label joins text 1101 with "V " and the product version.
    EXPECT_EQ(info->LblVersion->text(), "VersionV 3.16.5");
    EXPECT_EQ(info->LblProductName->text(), TFileVersionInfo().ProductName());
    EXPECT_EQ(info->property("HelpContext").toInt(), 106);
    // Each KeyRequest carries the sender, the key and the modifiers, in that order.
    QSignalSpy spy(info, &TFrmInfo::KeyRequest);
    info->PopupF3->trigger();
    info->PopupServiceMode->trigger();
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][1].toInt(), int(Qt::Key_F3));
    EXPECT_EQ(spy[1][1].toInt(), int(Qt::Key_S));
    EXPECT_EQ(spy[1][2].value<Qt::KeyboardModifiers>(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(spy[0][0].value<QObject*>(), info);
}
