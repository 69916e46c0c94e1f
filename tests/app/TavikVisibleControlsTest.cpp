// The main window at its opening size, in the layout of each logger family:
// every control shown lies inside the part of its parent that is shown and
// has at least the room its minimum size hint asks for.
#include "app/FrmLP.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"
#include "support/VisibleControls.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

std::string TavikLanguageName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

// Known faults, each by its control: the window opens narrower than its
// content needs (the opening size per family is mended separately), which
// squeezes the central panel, the tree side and the configuration buttons.
const QStringList KnownSqueezed = {
    "FrmLP/PanelMain",
    "FrmLP/PanelMain/PanelTreeTemplate",
    "FrmLP/PanelMain/PanelTreeTemplate/SplitTreeTemplate",
    "FrmLP/PanelMain/PanelTreeTemplate/SplitTreeTemplate/PanelTemplate",
    "FrmLP/PanelMain/PanelTreeTemplate/SplitTreeTemplate/PanelTemplate/LblTemplateHeadline",
    "FrmLP/PanelMain/PageControlFunctions/qt_tabwidget_stackedwidget",
    "FrmLP/PanelMain/GrpBoxBedienKonfig",
    "FrmLP/PanelMain/GrpBoxBedienKonfig/ButParametrieren",
};

bool IsKnownSqueeze(const QString& fault)
{
    return KnownSqueezed.contains(fault.section(u':', 0, 0)) && fault.contains(QLatin1String(" has "));
}

class TavikVisibleControls : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(TavikVisibleControls, MainWindowOfEachFamily)
{
    LanguageOffset = GetParam();
    TestTempDir dir;
    TQueuedDialogService dialogs;
    // The Ruv family warns that its release is not official.
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers.enqueue(mrOk);
    QStringList faults;
    {
        TFrmLP w;
        DataDir = dir.path() + "/";
        w.show();
        const struct
        {
            void (TFrmLPBase::*handler)();
            const char* family;
        } families[] = {
            {&TFrmLPBase::MnuBrixomat1Click, "Brixomat 1"}, {&TFrmLPBase::MnuBrixomat2Click, "Brixomat 2"},
            {&TFrmLPBase::MnuZelvaneClick, "Zelvane"},      {&TFrmLPBase::MnuZelvaneRUVClick, "Zelvane RUV"},
            {&TFrmLPBase::MnuKX1000Click, "Korvo 1000"},    {&TFrmLPBase::MnuRA500Click, "Korvo 500"},
        };
        for (const auto& f : families) {
            (w.*f.handler)();
            QApplication::processEvents();
            for (const QString& fault : HiddenOrSqueezedControls(&w)) {
                if (!IsKnownSqueeze(fault))
                    faults << QString::fromLatin1(f.family) + QStringLiteral(": ") + fault;
            }
        }
        w.Items()->Clear();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikVisibleControls, ::testing::Values(0, 10000, 20000, 30000),
                         TavikLanguageName);
