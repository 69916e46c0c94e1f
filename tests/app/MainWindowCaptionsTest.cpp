// In each of the four languages and each family, the main window made as
// small as it lets itself be shows every caption whole: its tabs, the
// connection lists' labels, the command buttons (Program, ...) and the tree
// panel's buttons. The window's least size follows what its controls need.
#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "support/CaptionWalk.h"
#include "support/QueuedDialogService.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

std::string MainWindowCaptionsLanguage(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

class MainWindowCaptions : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(MainWindowCaptions, WholeAtTheLeastSize)
{
    LanguageOffset = GetParam();
    // Labels that show values; the tool palette, whose tab row scrolls in
    // the tree's column as a palette of nine pages must.
    const QSet<QString> values = {"LblSysVersionWert",
                                  "LblSysMACAdrWert",
                                  "LblSysLastParWert",
                                  "LblSysLastCfgWert",
                                  "LblSystemModemThresholdValue",
                                  "PageControlFunctions"};
    QStringList cut;
    for (const char* family : {"025", "0252", "027", "0271", "02800", "02801"}) {
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers << mrOk; // the bubbler's release warning
        TFrmLP w;
        SetFamilyFlagsFromSelDeviceNo(family);
        w.SetDeviceGUI(false);
        w.show();
        w.resize(1, 1); // as small as the window allows
        QApplication::processEvents();
        for (const QString& c : CutCaptionsOnEveryTab(&w, values))
            cut << QLatin1String(family) + QStringLiteral(": ") + c;
        EXPECT_GE(w.width(), 903);
        EXPECT_GE(w.height(), 665);
    }
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowCaptions, ::testing::Values(0, 10000, 20000, 30000),
                         MainWindowCaptionsLanguage);
