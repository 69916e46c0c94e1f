// The file dialogs' common rules: the chosen filter's extension on a name
// without one, and each kind of file starting in the folder last used for it.
#include "common/DialogService.h"
#include "support/QueuedDialogService.h"
#include "support/RunEventsUntil.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct ExtensionCase
{
    const char* name;
    const char* filter;
    const char* expected;
};

TEST(FileDialogRules, TheChosenFiltersExtensionGoesOnANameWithoutOne)
{
    const ExtensionCase cases[] = {
        {"/d/merge-page", "*.TXT", "/d/merge-page.TXT"},
        {"/d/merge-page", "Text files (*.txt *.TXT)", "/d/merge-page.txt"},
        {"/d/dump", "Korvo (*.BIN)", "/d/dump.BIN"},
        {"/d/page.txt", "*.TXT", "/d/page.txt"},    // has one already
        {"/d/page.rtf", "*.TXT", "/d/page.rtf"},    // another one is the user's choice
        {"/d/page.", "*.CSV", "/d/page.CSV"},       // no doubled dot
        {"/d.x/page", "*.CSV", "/d.x/page.CSV"},    // a dot in the folder is no extension
        {"/d/page", "*.*", "/d/page"},              // any file: nothing to add
        {"/d/page", "", "/d/page"},
        {"/d/page", "Dumps (DB*.*)", "/d/page"},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(WithFilterExtension(c.name, c.filter), c.expected) << c.name << " " << c.filter;
}

TEST(FileDialogRules, KindsOfFileAreTheFiltersExtensions)
{
    EXPECT_EQ(FileDialogKind("*.TXT"), "TXT");
    EXPECT_EQ(FileDialogKind("Text files (*.txt *.TXT)"), "TXT");
    EXPECT_EQ(FileDialogKind("*.csv (*.csv *.CSV)"), "CSV");
    EXPECT_EQ(FileDialogKind("TAVIK0PhoneBook*.INI;;*.INI"), "INI");
    EXPECT_EQ(FileDialogKind("*.RTF;;*.TXT"), "RTF_TXT");
    EXPECT_EQ(FileDialogKind(""), "ALL");
}

class FileDialogStart : public ::testing::Test
{
protected:
    TestTempDir prog;
    TestTempDir elsewhere;
    TQueuedDialogService dialogs;
};

TEST_F(FileDialogStart, ASaveElsewhereIsWhereTheNextDialogOfItsKindOpens)
{
    const QString saved = elsewhere.file("merge-page");
    dialogs.FileAnswers << saved;
    EXPECT_EQ(DialogService().SaveFileName("Save", prog.file("proposed.TXT"), "*.TXT"), saved + ".TXT");
    EXPECT_EQ(dialogs.FileStarts.last(), prog.file("proposed.TXT")) << "nothing used yet: the caller's start";

    // Load with the same filter opens where the file went.
    dialogs.FileAnswers << saved + ".TXT";
    DialogService().OpenFileName("Load", prog.path(), "*.TXT");
    EXPECT_EQ(QDir(dialogs.FileStarts.last()), QDir(elsewhere.path()));
    // A proposed name is kept, in that folder.
    dialogs.FileAnswers << QString();
    DialogService().SaveFileName("Save", prog.file("next.TXT"), "*.TXT");
    EXPECT_EQ(dialogs.FileStarts.last(), QDir(elsewhere.path()).filePath("next.TXT"));
    // Another kind of file still starts where its caller says.
    dialogs.FileAnswers << QString();
    DialogService().OpenFileName("Load", prog.path(), "*.CSV");
    EXPECT_EQ(dialogs.FileStarts.last(), prog.path());
    // A cancelled dialog changes nothing.
    EXPECT_EQ(QDir(FileDialogFolders().value("TXT")), QDir(elsewhere.path()));
}

TEST_F(FileDialogStart, TheFilterTheUserChoseGivesTheExtension)
{
    dialogs.FileAnswers << elsewhere.file("report");
    dialogs.FilterAnswers << "*.RTF";
    QString chosen;
    EXPECT_EQ(DialogService().SaveFileName("Save", prog.path(), "*.TXT;;*.RTF", &chosen),
              elsewhere.file("report.RTF"));
    EXPECT_EQ(chosen, "*.RTF");
}

TEST_F(FileDialogStart, AFolderThatIsGoneLeavesTheCallersStart)
{
    TestTempDir gone;
    const QString folder = gone.file("sub");
    ASSERT_TRUE(QDir().mkpath(folder));
    dialogs.FilesAnswers << QStringList{QDir(folder).filePath("a.XML"), QDir(folder).filePath("b.XML")};
    DialogService().OpenFileNames("Import", prog.path(), "*.XML");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    dialogs.FilesAnswers << QStringList{};
    DialogService().OpenFileNames("Import", prog.path(), "*.XML");
    EXPECT_EQ(dialogs.FileStarts.last(), prog.path());
}

TEST_F(FileDialogStart, FolderDialogsRememberTheFolderChosen)
{
    dialogs.FileAnswers << elsewhere.path();
    EXPECT_EQ(DialogService().ExistingDirectory("Export", prog.path()), elsewhere.path());
    dialogs.FileAnswers << QString();
    DialogService().ExistingDirectory("Export", prog.path());
    EXPECT_EQ(QDir(dialogs.FileStarts.last()), QDir(elsewhere.path()));
}

// The real save dialog: a name typed without extension is saved with the
// filter's, and the dialog opens where the last file of the kind went.
TEST(FileDialogReal, ATypedNameGetsTheExtensionInTheRealDialog)
{
    TestTempDir dir;
    QStringList starts;
    bool typed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || typed)
            return;
        typed = true;
        starts << dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("merge-page");
        QTest::keyClick(name, Qt::Key_Return);
    });
    driver.start(10);
    const QString saved = DialogService().SaveFileName("Save", dir.file("proposed.TXT"), "*.TXT");
    EXPECT_EQ(saved, dir.file("merge-page.TXT"));

    typed = false;
    TestTempDir other;
    const QString again = DialogService().SaveFileName("Save", other.file("x.TXT"), "*.TXT");
    EXPECT_EQ(again, dir.file("merge-page.TXT"));
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(QDir(starts[1]), QDir(dir.path()));
}

// A file the program extends: the real dialog takes an existing name
// without offering to replace it; a plain save still asks.
TEST(FileDialogReal, AnExtendedFileIsNotOfferedForReplacing)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("kept.TXT", "old\r\n"));
    for (const bool extends : {true, false}) {
        SCOPED_TRACE(extends);
        bool typed = false;
        bool asked = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = true;
                box->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            if (typed) {
                dialog->reject();
                return;
            }
            typed = true;
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("kept.TXT");
            // Pressed from outside the driver, which watches for the question
            // the key may bring up.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        });
        driver.start(10);
        const QString proposed = dir.file("new.TXT");
        const QString chosen = extends ? DialogService().AppendFileName("Save", proposed, "*.TXT")
                                       : DialogService().SaveFileName("Save", proposed, "*.TXT");
        EXPECT_EQ(asked, !extends);
        EXPECT_EQ(chosen, extends ? dir.file("kept.TXT") : QString());
    }
}

} // namespace
