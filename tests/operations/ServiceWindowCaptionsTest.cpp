// In each of the four languages, the captions of the online and service
// windows not walked elsewhere come from the text table and none is cut, on
// every tab: the database dump, the satellite transmitter, the bubbler
// sensor's service window and settings, the block host, the gravity
// calculator, the manual-input page, the diagnosis window at its opening
// size, and the main window with the bubbler's basic-operation page.
#include "BubblerLinkFixture.h"
#include "RuvPageFixture.h"

#include "app/FrmLP.h"
#include "app/FrmRUVGFormel.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "operations/FrmRUVBasicOpFrame.h"
#include "operations/FrmRUVBasicOpVEK.h"
#include "operations/JuvServiceWindow.h"
#include "operations/KorvoDBDumpWindow.h"
#include "operations/KorvoDiagnosisWindow.h"
#include "operations/ManualInputPage.h"
#include "operations/VekServiceWindow.h"
#include "support/CaptionWalk.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTimer>

namespace {

std::string ServiceCaptionsLanguage(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

class ServiceWindowCaptions : public BubblerLinkTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        BubblerLinkTest::SetUp();
        LanguageOffset = GetParam();
        ServiceMode = true; // every control shows
        DecimalSeparator = '.';
        // Windows opened without a logger say so; any such message is answered.
        for (int i = 0; i < 20; ++i)
            dialogs.MessageAnswers.enqueue(mrOk);
    }
    void TearDown() override
    {
        ServiceMode = false;
        BubblerLinkTest::TearDown();
    }
    // What the walk finds wrong in window, each line naming the window.
    // Windows whose captions their own description fixes word for word (the
    // database dump's German, the service windows' English) are checked for
    // cut captions only.
    void Walk(const char* name, QWidget* window, const QSet<QString>& values = {}, bool fromTable = true)
    {
        window->show();
        QApplication::processEvents();
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames() << "WELMEC");
        if (fromTable)
            for (const QString& l : lexicon.UnexplainedOnEveryTab(window, values))
                // (Window titles are checked with the titles themselves.)
                if (!l.contains(QStringLiteral(" (title): ")))
                    untranslated << QLatin1String(name) + QStringLiteral(": ") + l;
        for (const QString& l : CutCaptionsOnEveryTab(window, values))
            cut << QLatin1String(name) + QStringLiteral(": ") + l;
    }
    void ExpectNothingFound() const
    {
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    QStringList untranslated, cut;
};

} // namespace

TEST_P(ServiceWindowCaptions, ServiceWindows)
{
    {
        TKorvoDBDumpWindow dump(nullptr);
        Walk("database dump", &dump, {"LblFileName", "LblDumpSize"}, false);
    }
    {
        TJuvServiceWindow juv(nullptr);
        Walk("satellite transmitter", &juv, {}, false);
    }
    {
        TVekServiceWindow vek(nullptr);
        FrmKomRUVVEKSDI12 = &vek;
        Walk("bubbler service", &vek, {}, false);
        FrmKomRUVVEKSDI12 = nullptr;
    }
    {
        TFrmRUVBasicOpVEK settings(nullptr);
        Walk("bubbler settings", &settings);
    }
    {
        CurrentFuncNode = nullptr;
        TFrmRUVBasicOpFrame host(nullptr);
        Walk("block host", &host);
    }
    {
        TFrmRUVGFormel gravity(nullptr);
        Walk("gravity calculator", &gravity);
    }
    {
        TestTempDir folder;
        const QString keptDataDir = DataDir;
        DataDir = folder.path() + u'/';
        TManualInputPage manual(nullptr);
        FrameManualInput = &manual;
        Walk("manual input", &manual);
        FrameManualInput = nullptr;
        DataDir = keptDataDir;
    }
    {
        KomObj = nullptr; // no link: the pages read nothing
        SetFamilyFlagsFromSelDeviceNo("02800");
        TKorvoDiagnosisWindow diagnosis(nullptr);
        diagnosis.ToggleMemoryPage(); // Ctrl+D: the memory page too
        diagnosis.show();
        diagnosis.StartupTimer->stop();
        Walk("diagnosis", &diagnosis,
             {"DeviceTypeLabel", "FirmwareVersionLabel", "OptionsLabel", "LoggertimeLabel",
              "BatteryVoltageLabel", "TemperatureLabel", "MacAdrLabel", "SerialLabel"});
        diagnosis.StartupTimer->stop();
        KomObj = kom.get();
    }
    ExpectNothingFound();
}

// The main window of the bubbler logger with its basic-operation page: the
// window's own controls (Program, the link type) as well as the page.
TEST_P(ServiceWindowCaptions, MainWindowWithTheBasicOperationPage)
{
    TFrmLP w;
    SetFamilyFlagsFromSelDeviceNo("0271");
    w.SetDeviceGUI(false);
    BuildRuvConfig(w.FuncTreeNodes);
    if (AdvancedOp)
        w.ButOpModeClick(nullptr);
    ASSERT_NE(FrameRUVBasicOp, nullptr);
    FrameRUVBasicOp->BasicOpRead();
    Walk("main window", &w,
         {"LblSeriennummer", "LblSysDTZeit", "LblVersionNr", "LblLastKonfigDT", "LblLastParamDT",
          "LblKanalNachkommas2", "LblWertNeuUnit", "MaskEditWertNeuDruck", "LblSysVersionWert",
          "LblSysMACAdrWert", "LblSysLastParWert", "LblSysLastCfgWert", "LblSystemModemThresholdValue"});
    ExpectNothingFound();
}

INSTANTIATE_TEST_SUITE_P(Languages, ServiceWindowCaptions, ::testing::Values(0, 10000, 20000, 30000),
                         ServiceCaptionsLanguage);
