// In each of the four languages the export selector and the data-flow
// diagram show captions of the text table only, and none is cut.
#include "ExportTreeFixture.h"
#include "common/LangText.h"
#include "data/ExportSelectorWindow.h"
#include "data/FlowDiagramWindow.h"
#include "support/CaptionWalk.h"

#include <QRadioButton>
#include <QToolButton>

namespace {

// Adds only the language offset as a parameter to the fixture's station tree and main window.
class ExportCaptions : public ExportTreeFixture, public ::testing::WithParamInterface<int>
{
};

// Names each instance after its language: the offset divided by 10000 picks the name, so 20000
// gives index 2, "French".
std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

} // namespace

TEST_P(ExportCaptions, SelectorAndDiagram)
{
    // Set before the lexicon and the windows are built, replacing the fixture's English offset of
    // 10000.
    LanguageOffset = GetParam();
    const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());

    TExportSelectorWindow selector(w.get());
    selector.RadioButExportAll->setChecked(true);
    selector.show();
    EXPECT_EQ(lexicon.Unexplained(&selector), QStringList());
    EXPECT_EQ(CutCaptions(&selector), QStringList());
    selector.close();

    // The diagram opens through the main window's menu and is reached through FlowDiagramForm; a
    // failed cast gives null and stops the test.
    w->MnuShowFlowDiagramClick();
    auto* diagram = dynamic_cast<TFlowDiagramWindow*>(FlowDiagramForm);
    ASSERT_TRUE(diagram);
    EXPECT_FALSE(diagram->ToolButton1->text().isEmpty());
    EXPECT_EQ(lexicon.Unexplained(diagram), QStringList());
    EXPECT_EQ(CutCaptions(diagram), QStringList());
}

// One instance for each offset, in the order of the names in LanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, ExportCaptions, ::testing::Values(0, 10000, 20000, 30000), LanguageName);
