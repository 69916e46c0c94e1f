// The template list in a temporary program folder: saving by a drag from
// the tree, rename, delete, import, export and the drop back on the tree.
#include "app/FrmLP.h"
#include "app/ProgramStart.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Points the program and data folders at temporary directories, opens a Korvo 1000 window with an
// empty tree, and adds a station plus two channels whose scaling factors differ, so a saved
// template shows which channel it came from.
class TemplateList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is set before the window is created; the assert below shows the window took its
        // program folder from it.
        StartupFoldersOverride = {prog.path(), data.path()};
        w = std::make_unique<TFrmLP>();
        ASSERT_EQ(ProgDir, prog.path() + u'/');
        w->MnuKX1000Click();
        // The tree is emptied first so it holds only the station and the two channels added here.
        w->ClearConfiguration(false);
        TTreeNodes& t = w->FuncTreeNodes;
        t.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 0));
        c1 = addChannel("0001", 1.5f);
        c2 = addChannel("0002", 2.5f);
    }
    void TearDown() override { w.reset(); }

    // Adds a top-level channel named "Level " plus its number, with one scaling child whose factor
    // A is the given value.
    TTreeNode* addChannel(const QByteArray& nr, float factor)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = "Level " + nr;
        TTreeNode* c = w->FuncTreeNodes.AddObject(nullptr, "Channel " + nr, std::move(k));
        auto s = std::make_unique<TSkalierAXBFunc>();
        s->FaktorA = factor;
        w->FuncTreeNodes.AddChildObject(c, "Scaling", std::move(s));
        return c;
    }
    // Drags the node onto the list and names the template.
    void save(TTreeNode* node, const QString& name)
    {
        // The node is expanded first because a collapsed channel is refused as a template.
        node->Expand(false);
        w->FuncTreeNodes.SetSelected(node);
        dialogs.InputAnswers.enqueue(name);
        // The drop handler is called directly with the tree as source and no modifier keys, as a
        // drag from the tree would call it; the queued name answers its input.
        w->ListBoxTemplateDragDrop(w->FuncTree, {});
    }
    // Writes a minimal template file straight into the template folder; the default family matches
    // the window's family, so import and load accept it.
    void putTemplate(const QString& name, const QByteArray& family = "Korvo 1000")
    {
        QDir().mkpath(w->TemplateFolder());
        QFile f(w->TemplateFolder() + name + ".XML");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Template deviceType=\"" + family +
                "\">\r\n<Module type=\"Scaling\">\r\n"
                " <Scaling factor=\"1.5\" offset=\"0.0\" onlyPositive=\"false\" />\r\n</Module>\r\n"
                "</Template>");
    }
    QStringList entries() const
    {
        QStringList r;
        for (int i = 0; i < w->ListBoxTemplate->count(); ++i)
            r << w->ListBoxTemplate->item(i)->text();
        // The list is sorted so the comparisons do not depend on the order of the list box.
        r.sort();
        return r;
    }
    void select(const QString& name)
    {
        const auto found = w->ListBoxTemplate->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w->ListBoxTemplate->setCurrentItem(found.first());
    }
    QByteArray templateText(const QString& name) const
    {
        QFile f(w->TemplateFolder() + name + ".XML");
        // A missing or unreadable file yields an empty array, so a failed save shows up as a
        // mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // "other" is a folder outside the template folder, used as the source for import and the
    // target for export.
    TestTempDir prog, data, other;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    TTreeNode* c1 = nullptr;
    TTreeNode* c2 = nullptr;
};

} // namespace

TEST_F(TemplateList, ACollapsedChannelIsRefusedAndAnExpandedOneIsSavedWithItsBlocks)
{
    c1->Collapse(false);
    w->FuncTreeNodes.SetSelected(c1);
    // A collapsed channel cannot be saved, and the template list cannot act as its own source.
    EXPECT_FALSE(w->CanSaveAsTemplate(w->FuncTree));
    w->ListBoxTemplateDragDrop(w->FuncTree, {});
    // The refused drop never asks for a name.
    EXPECT_TRUE(dialogs.InputPrompts.isEmpty());
    EXPECT_FALSE(w->CanSaveAsTemplate(w->ListBoxTemplate));

    // The name "Level/Rain: first." loses its slash, colon and final dot, giving "LevelRain
    // first".
    save(c1, "Level/Rain: first.");
    EXPECT_EQ(entries(), QStringList{"LevelRain first"});
    const QByteArray text = templateText("LevelRain first");
    // The file opens with the current family as deviceType and uses CRLF line ends.
    EXPECT_TRUE(text.startsWith("<Template deviceType=\"Korvo 1000\">\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("</Modules>\r\n</Channel>\r\n</Template>")) << text.toStdString();
    // The channel and its scaling, not the next channel.
    EXPECT_EQ(text.count("<Channel"), 1);
    EXPECT_TRUE(text.contains("factor=\"1.5\""));
    EXPECT_FALSE(text.contains("factor=\"2.5\""));
}

TEST_F(TemplateList, ServiceModeWithCtrlSavesEveryChannelFromTheDraggedOne)
{
    // With the global ServiceMode set and Ctrl held, a question (answered Yes) leads to saving the
    // dragged channel and every channel after it, so the factor 2.5 of 0002 is included.
    ServiceMode = true;
    w->FuncTreeNodes.SetSelected(c1);
    c1->Expand(false);
    dialogs.MessageAnswers.enqueue(mrYes);
    dialogs.InputAnswers.enqueue("all");
    w->ListBoxTemplateDragDrop(w->FuncTree, Qt::ControlModifier);
    const QByteArray text = templateText("all");
    EXPECT_EQ(text.count("<Channel"), 2);
    EXPECT_TRUE(text.contains("factor=\"2.5\""));
}

TEST_F(TemplateList, AnExistingNameIsReportedAndAskedAgain)
{
    putTemplate("taken");
    w->RefreshTemplateList();
    // The first name answer "taken" collides with the existing file and brings message 5036; after
    // OK the name is asked again and the fixture's "free" is used.
    dialogs.InputAnswers.enqueue("taken");
    dialogs.MessageAnswers.enqueue(mrOk);
    save(c1, "free");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst1(5036, "taken"));
    EXPECT_EQ(entries(), (QStringList{"free", "taken"}));
}

TEST_F(TemplateList, RenameKeepsTheSameNameAndAsksAgainOnAnExistingOne)
{
    putTemplate("a");
    putTemplate("b");
    w->RefreshTemplateList();
    select("a");
    // Renaming to the same name is accepted with no message.
    dialogs.InputAnswers.enqueue("a");
    w->ListBoxTemplateDblClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(entries(), (QStringList{"a", "b"}));

    select("a");
    // "b" is taken, so message 5036 is shown and the name is asked again; "c" then renames "a",
    // leaving b and c.
    dialogs.InputAnswers.enqueue("b");
    dialogs.MessageAnswers.enqueue(mrOk);
    dialogs.InputAnswers.enqueue("c");
    w->ListBoxTemplateDblClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst1(5036, "b"));
    EXPECT_EQ(entries(), (QStringList{"b", "c"}));
}

TEST_F(TemplateList, DeletingTheLastEntrySelectsTheNewLastOne)
{
    for (const char* n : {"a", "b", "c"})
        putTemplate(n);
    w->RefreshTemplateList();
    // Row 2 is the last of three; after the delete the selection moves to row 1, the new last.
    w->ListBoxTemplate->setCurrentRow(2);
    const QString gone = w->ListBoxTemplate->currentItem()->text();
    dialogs.MessageAnswers.enqueue(mrYes);
    w->ListBoxTemplateKeyDown(Qt::Key_Delete);
    EXPECT_EQ(w->ListBoxTemplate->count(), 2);
    EXPECT_FALSE(entries().contains(gone));
    EXPECT_EQ(w->ListBoxTemplate->currentRow(), 1);
}

TEST_F(TemplateList, ImportRefusesOtherFamiliesAndGoesOnWithTheNextFile)
{
    QFile bad(other.file("brix.XML"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The Brixomat family does not match the Korvo 1000 window, so this file is refused with an
    // "is not correct!" message.
    bad.write("<Template deviceType=\"Brixomat\">\r\n</Template>");
    bad.close();
    QFile good(other.file("good.XML"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    // deviceType follows a line break here and the family is Korvo 500; the import still accepts
    // it.
    good.write("<Template\r\n deviceType=\"Korvo 500\">\r\n</Template>");
    good.close();

    dialogs.FilesAnswers.enqueue({other.file("brix.XML"), other.file("good.XML")});
    // Cancel on the refusal message still goes on to the next file, so "good" is imported.
    dialogs.MessageAnswers.enqueue(mrCancel);
    w->MnuTemplatesImportClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("is not correct!"))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_EQ(entries(), QStringList{"good"});
    // The import remembers the folder of the chosen files for the next dialog.
    EXPECT_EQ(w->TemplateImExportDialogPath, other.path());

    // An existing one is replaced only on Yes; Cancel stops the rest.
    dialogs.FilesAnswers.enqueue({other.file("good.XML"), other.file("brix.XML")});
    dialogs.MessageAnswers.enqueue(mrCancel);
    w->MnuTemplatesImportClick();
    EXPECT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[1].Text.endsWith(LangText(430)));
}

TEST_F(TemplateList, ExportCountsTheFilesCopiedBeforeCancel)
{
    for (const char* n : {"a", "b", "c"})
        putTemplate(n);
    // b.XML already exists in the target with other content.
    ASSERT_TRUE(other.write("b.XML", "keep"));
    const QString dir = w->TemplateFolder();
    dialogs.FilesAnswers.enqueue({dir + "a.XML", dir + "b.XML", dir + "c.XML"});
    dialogs.FileAnswers.enqueue(other.path());
    // The first answer cancels at the question about the existing b.XML, and the second closes the
    // summary. The summary counts one file: a was copied, b was kept and c never reached.
    dialogs.MessageAnswers.enqueue(mrCancel);
    dialogs.MessageAnswers.enqueue(mrOk);
    w->MnuTemplatesExportClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text, LangTextSubst2(7004, "1", other.path()) + '.');
    EXPECT_EQ(other.read("a.XML"), templateText("a"));
    EXPECT_EQ(other.read("b.XML"), "keep");
    EXPECT_FALSE(QFile::exists(other.file("c.XML")));
}

TEST_F(TemplateList, ASavedTemplateDroppedBackGivesEqualBlocks)
{
    save(c1, "round");
    select("round");
    // Starting the drag loads the selected template and returns true when it could be read.
    ASSERT_TRUE(w->ListBoxTemplateStartDrag());
    TTreeNode* last = c2;
    // The drop target is c2, so the loaded channel is inserted as c2's next sibling.
    w->FuncTreeDropTarget = last;
    w->FuncTreeDragDrop(w->FuncTree, w->ListBoxTemplate);
    TTreeNode* added = c2->getNextSibling();
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->Count(), 1);
    auto* scaling = dynamic_cast<TSkalierAXBFunc*>(added->getFirstChild()->Data());
    ASSERT_NE(scaling, nullptr);
    EXPECT_EQ(scaling->FaktorA, 1.5f);
    EXPECT_EQ(dynamic_cast<TKanalFunc*>(added->Data())->Name, "Level 0001");
}

TEST_F(TemplateList, AMissingFileIsReportedWhenLoaded)
{
    putTemplate("gone");
    w->RefreshTemplateList();
    QFile::remove(w->TemplateFolder() + "gone.XML");
    select("gone");
    dialogs.MessageAnswers.enqueue(mrCancel);
    // The entry is still listed but its file is gone: the drag is refused, and message 5871 names
    // the file.
    EXPECT_FALSE(w->ListBoxTemplateStartDrag());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst1(5871, "gone.XML"));
}

// A template shipped in the program folder is copied into the data folder's Templates on the first
// start, and the list is read from there.
TEST(TemplateFolder, TemplatesAreKeptInTheDataFolderAndTheShippedOnesOnlyStartIt)
{
    TestTempDir prog;
    TestTempDir data;
    const QByteArray shipped = "<Template deviceType=\"Korvo 1000\">\r\n</Template>";
    ASSERT_TRUE(QDir(prog.path()).mkpath("Templates"));
    ASSERT_TRUE(prog.write("Templates/Shipped.XML", shipped));
    StartupFoldersOverride = {prog.path(), data.path()};
    TQueuedDialogService dialogs;
    auto w = std::make_unique<TFrmLP>();
    EXPECT_EQ(QDir(w->TemplateFolder()), QDir(data.file("Templates")));
    ASSERT_EQ(w->ListBoxTemplate->count(), 1);
    EXPECT_EQ(w->ListBoxTemplate->item(0)->text(), "Shipped");

    // Deleting the shipped template deletes the user's copy only.
    w->ListBoxTemplate->setCurrentRow(0);
    dialogs.MessageAnswers.enqueue(mrYes);
    QTest::keyClick(w->ListBoxTemplate, Qt::Key_Delete);
    EXPECT_EQ(w->ListBoxTemplate->count(), 0);
    // Deleting removes only the data-folder copy; the shipped file is untouched.
    EXPECT_EQ(prog.read("Templates/Shipped.XML"), shipped);
    EXPECT_FALSE(QFile::exists(data.file("Templates/Shipped.XML")));
    // The next start does not bring it back.
    w.reset();
    // A second window with the same folders does not copy the shipped template again.
    w = std::make_unique<TFrmLP>();
    EXPECT_EQ(w->ListBoxTemplate->count(), 0);
}
