// In each of the four languages, the captions of the values, observer and
// clock windows come from the text table and none is cut (service mode, so
// that every control shows; the observer with a few rows).
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "operations/DateTimeWindow.h"
#include "operations/KomMomWindow.h"
#include "operations/ObserveWindow.h"
#include "support/CaptionWalk.h"
#include "support/QueuedDialogService.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Labels that show values from the logger or the clock, not captions.
const QSet<QString> ValueLabels = {"LblMs",           "LblPower",   "LblDateTime", "LblSetDTBrixZelZeit",
                                   "LblSetDTPCZeit",  "LblNrName0", "LblNrName1",  "LblMomValue0",
                                   "LblMomValue1",    "LblDim0",    "LblDim1",     "LblValueChanges0",
                                   "LblValueChanges1"};

class OnlineWindowCaptions : public ::testing::TestWithParam<int>
{
protected:
    void Check(QWidget* w)
    {
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
        w->show();
        QApplication::processEvents();
        const QStringList untranslated = lexicon.Unexplained(w, ValueLabels);
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
        const QStringList cut = CutCaptions(w, ValueLabels);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    TQueuedDialogService dialogs;
};

std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0       ? "German"
           : info.param == 10000 ? "English"
           : info.param == 20000 ? "French"
                                 : "Spanish";
}

} // namespace

TEST_P(OnlineWindowCaptions, ValuesObserverAndClock)
{
    LanguageOffset = GetParam();
    ServiceMode = true;
    {
        TKomMomWindow mom(nullptr);
        Check(&mom);
    }
    {
        TObserveWindow obs(nullptr);
        TObsConfig config;
        TObsChannelConfig row;
        row.Nr = "0001";
        row.Name = "Level  /  0001";
        row.Observable = true;
        row.ValueChanges = true;
        config.Channels = {row, row};
        obs.ShowConfig(config);
        Check(&obs);
    }
    {
        // Without a link the first reading says so.
        dialogs.MessageAnswers.enqueue(mrOk);
        TDateTimeWindow clock(nullptr);
        Check(&clock);
        clock.LblSetDTPCZeitLbl->setText(LangText(7554));
        Check(&clock);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineWindowCaptions, ::testing::Values(0, 10000, 20000, 30000),
                         LanguageName);
