// In each of the four languages, every caption of the main window, its
// menus and every block page comes from the text table, and none is cut:
// each family's new configuration is shown node by node, then every block
// its tool buttons drop and every other registered block.
#include "app/FrmLP.h"
#include "app/ProgramStart.h"
#include "blocks/measurement/MeasurementFuncs.h"
#include "blocks/station/StationFuncs.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/PlaceholderFunc.h"
#include "support/CaptionWalk.h"
#include "support/QueuedDialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class TWalkedBlockLibraries : public TBlockLibraries
{
public:
    void RegisterFuncCreators() override
    {
        RegisterStationFuncCreators();
        RegisterMeasurementFuncCreators();
    }
};

struct Family
{
    const char* name;
    void (TFrmLPBase::*select)();
};
const Family Families[] = {{"Brixomat", &TFrmLPBase::MnuBrixomat1Click},
                           {"Brixomat 2", &TFrmLPBase::MnuBrixomat2Click},
                           {"Zelvane", &TFrmLPBase::MnuZelvaneClick},
                           {"Korvo 1000", &TFrmLPBase::MnuKX1000Click},
                           {"Korvo 500", &TFrmLPBase::MnuRA500Click}};

// Labels that show values, not captions.
const QSet<QString> ValueLabels = {"LblSysVersionWert", "LblSysMACAdrWert", "LblSysLastParWert",
                                   "LblSysLastCfgWert", "LblSystemModemThresholdValue"};

// What one language's walk found, each finding once with its first place.
struct Findings
{
    QMap<QString, QString> untranslated; // text -> where
    QMap<QString, QString> cut;          // where: text -> family
    void note(const TCaptionLexicon& lexicon, QWidget* root, const char* family)
    {
        for (const TShownCaption& c : ShownCaptions(root, ValueLabels))
            if (!untranslated.contains(c.text) && !lexicon.Explains(c.text))
                untranslated.insert(c.text, c.where + QStringLiteral(" (") + QLatin1String(family) + u')');
        for (const QString& c : CutCaptions(root, ValueLabels))
            if (!cut.contains(c))
                cut.insert(c, QLatin1String(family));
    }
};

std::string Listed(const QMap<QString, QString>& m)
{
    QStringList lines;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        lines << it.key() + QStringLiteral("  <- ") + it.value();
    return lines.join(u'\n').toStdString();
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

// The page or group box of the selected block.
QWidget* ShownEditor()
{
    if (CurrentFrame)
        return CurrentFrame;
    return CurrentGrpBox;
}

class BlockPageCaptions : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { BlockLibraries = &libraries; }
    void TearDown() override { BlockLibraries = nullptr; }

    // Notes what root shows on each of its tabs.
    void noteAllTabs(const TCaptionLexicon& lexicon, QWidget* root, const char* family)
    {
        found.note(lexicon, root, family);
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            if (tabs->isHidden())
                continue;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == current || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                found.note(lexicon, tabs->widget(i), family);
            }
            tabs->setCurrentIndex(current);
        }
    }
    // Selects node and notes what its editor shows; the alarm page also with
    // an address (action) on each of its paths, whose labels change with it.
    void show(TFrmLP& w, TTreeNode* node, const TCaptionLexicon& lexicon, const char* family)
    {
        w.FuncTreeNodes.SetSelected(node);
        QWidget* editor = ShownEditor();
        if (!editor)
            return;
        noteAllTabs(lexicon, editor, family);
        if (auto* add = editor->findChild<QPushButton*>("ButAlmMngAdressenNeu")) {
            dialogs.InputAnswers.enqueue(QStringLiteral("A1"));
            add->click();
            for (const char* name :
                 {"CmbBoxAlmMngAdrComPfad", "CmbBoxAlmMngAdrComTyp", "CmbBoxAlmMngActKomWeg"})
                if (auto* paths = editor->findChild<QComboBox*>(QLatin1String(name));
                    paths && paths->isVisibleTo(editor))
                    for (int i = 0; i < paths->count(); ++i) {
                        paths->setCurrentIndex(i);
                        emit paths->activated(i);
                        found.note(lexicon, editor, family);
                    }
        }
    }

    TWalkedBlockLibraries libraries;
    TQueuedDialogService dialogs;
    Findings found;
};

TEST_P(BlockPageCaptions, MainWindowAndEveryBlockPage)
{
    LanguageOffset = GetParam();
    const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
    for (const Family& f : Families) {
        SCOPED_TRACE(f.name);
        auto w = std::make_unique<TFrmLP>();
        w->show();
        (w.get()->*f.select)();
        w->MnuNeueKonfigClick();
        noteAllTabs(lexicon, w.get(), f.name);

        // The new configuration's nodes: station, system blocks, channel.
        QList<TTreeNode*> nodes;
        for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
            nodes << n;
        TTreeNode* channel = nullptr;
        for (TTreeNode* n : nodes) {
            if (n->Data() && n->Data()->TypNr == TypChannel && !channel)
                channel = n;
            show(*w, n, lexicon, f.name);
        }
        ASSERT_TRUE(channel);

        // Every block the family's tool buttons drop, below the channel.
        QSet<int> shownTypes;
        for (TTreeNode* n : nodes)
            if (n->Data())
                shownTypes.insert(n->Data()->TypNr);
        for (QToolButton* b : w->PageControlFunctions->findChildren<QToolButton*>()) {
            if (b->objectName().isEmpty() || !b->isVisibleTo(w.get()) || !b->isEnabled())
                continue;
            std::unique_ptr<TFuncObj> block = w->CreateBlockForDrop(b->objectName().toLatin1(), 0, 0);
            if (!block)
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            shownTypes.insert(block->TypNr);
            const QByteArray caption = block->TypText;
            TTreeNode* node = w->FuncTreeNodes.AddChildObject(channel, caption, std::move(block));
            show(*w, node, lexicon, f.name);
            w->DeleteFuncNode(node);
        }
        // Blocks no tool button drops (the IP lists' entries, ...).
        for (int typNr = 1; typNr <= 255; ++typNr) {
            if (shownTypes.contains(typNr))
                continue;
            std::unique_ptr<TFuncObj> block = CreateFuncObj(typNr, false, 1);
            if (!block || dynamic_cast<TKeptParamsBlock*>(block.get()) ||
                dynamic_cast<TPlaceholderFunc*>(block.get()) || (!block->FrameClass && !block->GrpBox))
                continue;
            SCOPED_TRACE(typNr);
            const QByteArray caption = block->TypText;
            TTreeNode* node = w->FuncTreeNodes.AddChildObject(channel, caption, std::move(block));
            show(*w, node, lexicon, f.name);
            w->DeleteFuncNode(node);
        }
        w->FuncTreeNodes.SetSelected(w->FuncTreeNodes.GetFirstNode());
        w->BrixConfigChanged = w->BrixParamsChanged = false;
    }
    EXPECT_TRUE(found.untranslated.isEmpty()) << "captions not from the text table:\n"
                                              << Listed(found.untranslated);
    EXPECT_TRUE(found.cut.isEmpty()) << "cut captions:\n" << Listed(found.cut);
}

INSTANTIATE_TEST_SUITE_P(Languages, BlockPageCaptions, ::testing::Values(0, 10000, 20000, 30000),
                         LanguageName);

class LanguageSwitchCaptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BlockLibraries = &libraries;
        LanguageOffset = 10000;
    }
    void TearDown() override
    {
        BlockLibraries = nullptr;
        LanguageOffset = 10000;
    }
    TWalkedBlockLibraries libraries;
};

// F3 switches the language while the station page is shown: the page's
// captions get the room the new texts need, as if it had been opened in it.
TEST_F(LanguageSwitchCaptions, StationPageAfterF3)
{
    auto w = std::make_unique<TFrmLP>();
    w->show();
    w->MnuKX1000Click();
    w->MnuNeueKonfigClick();
    w->FuncTreeNodes.SetSelected(w->FuncTreeNodes.GetFirstNode());
    for (const int language : {20000, 30000, 0}) {
        SCOPED_TRACE(language);
        QTest::keyClick(w->FuncTree, Qt::Key_F3);
        ASSERT_EQ(LanguageOffset, language);
        QWidget* page = ShownEditor();
        ASSERT_TRUE(page);
        const QStringList cut = CutCaptions(page, ValueLabels);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    w->BrixConfigChanged = w->BrixParamsChanged = false;
}

} // namespace

namespace {

class LanguageSwitchByKey : public LanguageSwitchCaptions
{
};

// F3 pressed in a control of a block page: the switch builds the pages anew,
// and the press that started it must not reach the control it took away.
TEST_F(LanguageSwitchByKey, F3InAControlOfABlockPage)
{
    auto w = std::make_unique<TFrmLP>();
    w->show();
    w->MnuKX1000Click();
    w->MnuNeueKonfigClick();
    TTreeNode* node = w->FuncTreeNodes.GetFirstNode();
    ASSERT_TRUE(node);
    node = node->GetNext();
    ASSERT_TRUE(node);
    w->FuncTreeNodes.SetSelected(node);
    QWidget* page = ShownEditor();
    ASSERT_TRUE(page);
    QWidget* control = nullptr;
    for (QWidget* c : page->findChildren<QWidget*>())
        if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(page) && c->isEnabled()) {
            control = c;
            break;
        }
    ASSERT_TRUE(control);
    control->setFocus();
    const QPointer<QWidget> pressed = control;
    QTest::keyPress(control, Qt::Key_F3);
    if (pressed)
        QTest::keyRelease(pressed, Qt::Key_F3);
    EXPECT_EQ(LanguageOffset, 20000);
    EXPECT_TRUE(w->isVisible());
    w->BrixConfigChanged = w->BrixParamsChanged = false;
}

} // namespace
