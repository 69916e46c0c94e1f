// In each of the four languages, every caption of the sensor tool's main
// window comes from its text table and none is cut: the start screen with
// each connection's options, the menus and, in service mode, the log view.
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/SDI_MainForm.h"
#include "support/CaptionWalk.h"
#include "support/QueuedDialogService.h"
#include "support/SensorProgramFolder.h"

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Labels that show the connection state and the scan's progress.
const QSet<QString> StatusLabels = {"StatusPanel0", "StatusPanel1", "StatusPanel2", "StatusPanel3",
                                    "ScanProgessLabel"};

std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

class SentrelCaptions : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        folder.Install();
        QSettings s(SensorToolRegistryFile(), QSettings::IniFormat);
        s.setValue(QLatin1String(SensorToolLanguageKey) + QStringLiteral("/Offset"), GetParam());
    }
    void TearDown() override { QFile::remove(SensorToolRegistryFile()); }

    void note(QWidget* root)
    {
        for (const TShownCaption& c : ShownCaptions(root, StatusLabels))
            if (!untranslated.contains(c.text) && !lexicon.Explains(c.text))
                untranslated.insert(c.text, c.where);
        for (const QString& c : CutCaptions(root, StatusLabels))
            cut.insert(c, QString());
    }

    TSensorProgramFolder folder;
    TQueuedDialogService dialogs;
    const TCaptionLexicon lexicon{SensorToolTexts(), GetParam(), KeptCaptionNames()};
    QMap<QString, QString> untranslated;
    QMap<QString, QString> cut;
};

TEST_P(SentrelCaptions, MainWindowStartScreenAndServiceItems)
{
    auto w = std::make_unique<TSDI_MainForm>();
    w->StartUSBFormTimer->stop();
    w->show();
    ASSERT_EQ(SensorToolLanguageOffset, GetParam());
    note(w.get());
    // The USB tile has no options: it connects at once.
    for (int tile = TSDI_MainForm::tileBrixomat; tile < TSDI_MainForm::TileCount; ++tile) {
        w->TileClick(TSDI_MainForm::TConnectionTile(tile));
        note(w.get());
    }
    SensorToolServiceMode = true;
    w->UpdateModeDisplay();
    note(w.get());

    QStringList lines;
    for (auto it = untranslated.cbegin(); it != untranslated.cend(); ++it)
        lines << it.key() + QStringLiteral("  <- ") + it.value();
    EXPECT_TRUE(untranslated.isEmpty()) << "captions not from the text table:\n"
                                        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(cut.isEmpty()) << "cut captions:\n" << QStringList(cut.keys()).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SentrelCaptions, ::testing::Values(0, 10000, 20000, 30000), LanguageName);

} // namespace
