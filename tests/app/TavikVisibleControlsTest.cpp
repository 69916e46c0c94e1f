// The main window at its opening and at its least size, in the layout of
// each logger family: every control shown lies inside the part of its parent
// that is shown and has at least the room its minimum size hint asks for.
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
            AtOpeningAndLeastSizeOf(&w, [&](const QString& size) {
                for (const QString& fault : HiddenOrSqueezedControls(&w))
                    faults << QString::fromLatin1(f.family) + QStringLiteral(", ") + size +
                                  QStringLiteral(": ") + fault;
            });
        }
        w.Items()->Clear();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikVisibleControls, ::testing::Values(0, 10000, 20000, 30000),
                         TavikLanguageName);
