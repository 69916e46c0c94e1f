/*
 * Runs the configuration check of the main window over function trees built by hand and follows
 * its findings into the global PCheckErrorLst, the tree images, the status bar and the marker
 * arrow. CheckConfiguration walks the tree. ShowCheckErrorMarks(true) then shows the listed
 * findings, and ShowCheckErrorMarks(false) empties the list and removes the marks. The last test
 * runs the same check through WriteConfigBin, which refuses to write when errors are found.
 */
#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/PlaceholderFunc.h"
#include "config/SystemFunc.h"
#include "config/SystemPage.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// A parameter gets type code 10 when its value is a string and 3 otherwise; the id and the type
// code are narrowed to uint16_t.
std::unique_ptr<TPlaceholderFunc> block(int typNr,
                                        std::initializer_list<std::pair<int, ParamVariant>> params = {})
{
    auto b = std::make_unique<TPlaceholderFunc>(typNr, 0);
    for (const auto& p : params)
        b->Params.append(TKeptParam{uint16_t(p.first), uint16_t(p.second.isString() ? 10 : 3), p.second});
    return b;
}

// A channel of type 16 with number and name, and three children: a cycle of type 32 with parameter
// 2 set to 60, a sensor of type 50 and a store of type 128.
TTreeNode* addChannel(TTreeNodes& tree, const QByteArray& nr, const QByteArray& name)
{
    TTreeNode* ch = tree.AddObject(nullptr, name, block(16, {{2, nr}, {3, name}}));
    tree.AddChildObject(ch, "Cycle", block(32, {{2, 60}}));
    tree.AddChildObject(ch, "Sensor", block(50));
    tree.AddChildObject(ch, "Store", block(128));
    return ch;
}

class FrmLPCheckTest : public ::testing::Test
{
};

TEST_F(FrmLPCheckTest, MarksTheTreeAndShowsTheTextOfASelectedBlock)
{
    TFrmLP w;
    w.show();
    TTreeNodes& tree = w.FuncTreeNodes;
    TTreeNode* station = tree.AddObject(nullptr, "Station", block(1, {{2, "0001"}, {3, "S"}}));
    TTreeNode* first = addChannel(tree, "0001", "Level");
    // The name differs from the first channel's only in case; the single finding is marked on this
    // second channel.
    TTreeNode* second = addChannel(tree, "0002", "LEVEL");

    QByteArray result;
    w.CheckConfiguration(result);
    // The result text stays empty even though a finding is listed.
    EXPECT_EQ(result, QByteArray());
    ASSERT_EQ(PCheckErrorLst.Count(), 1);
    // The walk ends on the first node.
    EXPECT_EQ(tree.Selected(), station);

    w.ShowCheckErrorMarks(true);
    // Image 2 marks the node of the finding; -1 means no mark.
    EXPECT_EQ(w.FuncTreeNodeImage(second), 2);
    EXPECT_EQ(w.FuncTreeNodeImage(first), -1);
    tree.SetSelected(second);
    const QByteArray warning = LangText(6949).toLatin1();
    EXPECT_EQ(w.StatusText(0), warning);
    EXPECT_TRUE(w.findChild<QLabel*>("StatusBarPanel0")->font().bold());

    w.ShowCheckErrorMarks(false);
    EXPECT_EQ(PCheckErrorLst.Count(), 0);
    EXPECT_EQ(w.FuncTreeNodeImage(second), -1);
    EXPECT_EQ(w.StatusText(0), QByteArray());
    EXPECT_FALSE(w.findChild<QLabel*>("StatusBarPanel0")->font().bold());
    w.close();
}

TEST_F(FrmLPCheckTest, MarkerStandsBesideTheControlOfTheFinding)
{
    TFrmLP w;
    BuildSystemGroupBox(w.GrpBoxSystem);
    // This global points at the window's group box and is reset to null at the end, so it never
    // refers to a destroyed window.
    SystemGroupBox = w.GrpBoxSystem;
    w.resize(1000, 700);
    w.show();
    // The window starts on its own family; the station rules are those of the IP loggers.
    SetFamilyFlagsFromSelDeviceNo("02800");
    auto st = std::make_unique<TSystemFunc>();
    // The empty station name is the one finding, recorded as 3, -1, the edit's object name, and
    // the label followed by the text.
    st->Name.clear();
    TTreeNode* station = w.FuncTreeNodes.AddObject(nullptr, "Station", std::move(st));
    addChannel(w.FuncTreeNodes, "0001", "A");

    QByteArray result;
    w.CheckConfiguration(result);
    w.ShowCheckErrorMarks(true);
    // The caption comes from the station page's label.
    const QByteArray label = w.findChild<QLabel*>("LblSysName")->text().toLatin1();
    const QByteArray text = label + LangText(6935).toLatin1();
    ASSERT_EQ(PCheckErrorLst.Count(), 1);
    EXPECT_EQ(PCheckErrorLst.Strings(0), CheckErrorLine(3, -1, "EditSysName", text));

    // Deselecting first makes the station a fresh selection, because the check walk leaves the
    // first node selected.
    w.FuncTreeNodes.SetSelected(nullptr);
    w.FuncTreeNodes.SetSelected(station);
    auto* edit = w.findChild<QLineEdit*>("EditSysName");
    EXPECT_TRUE(w.ImagePfeilRblau->isVisible());
    EXPECT_EQ(w.ImagePfeilRblau->parentWidget(), edit->parentWidget());
    EXPECT_EQ(edit->toolTip(), QString::fromLatin1(text));
    EXPECT_EQ(w.StatusText(0), text);
    w.close();
    SystemGroupBox = nullptr;
}

// Errors stop the writing on the IP loggers; the status bar names one even
// where it concerns no block (the tree marks the blocks' own).
TEST_F(FrmLPCheckTest, AWriteStoppedByErrorsNamesOneInTheStatusBar)
{
    struct Case
    {
        const char* what;
        bool channel; // a channel without its measuring cycle
        int text;
    };
    // Each case gets its own data folder, dialog queue and window. BrixParamsChanged makes
    // WriteConfigBin attempt the write, the one OK answers its refusal, and panel 0 shows the
    // case's finding.
    for (const Case& c :
         {Case{"no channel at all", false, 6940}, Case{"a channel without cycle", true, 6941}}) {
        SCOPED_TRACE(c.what);
        TestTempDir data;
        DataDir = data.path() + u'/';
        TQueuedDialogService dialogs;
        TFrmLP w;
        SetFamilyFlagsFromSelDeviceNo("02800");
        w.FuncTreeNodes.AddObject(nullptr, "Station", block(1, {{2, "0001"}, {3, "S"}}));
        if (c.channel) {
            TTreeNode* ch = w.FuncTreeNodes.AddObject(nullptr, "Ch", block(16, {{2, "0001"}, {3, "A"}}));
            w.FuncTreeNodes.AddChildObject(ch, "Sensor", block(50));
            w.FuncTreeNodes.AddChildObject(ch, "Store", block(128));
        }
        w.BrixParamsChanged = true;
        dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_FALSE(w.WriteConfigBin(false));
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, LangText(6922) + " " + LangText(6923));
        EXPECT_EQ(w.StatusText(0), LangText(c.text).toLatin1());
        EXPECT_TRUE(w.findChild<QLabel*>("StatusBarPanel0")->font().bold());
        // Reset because the temporary folder goes away with this iteration.
        DataDir.clear();
    }
}

} // namespace
