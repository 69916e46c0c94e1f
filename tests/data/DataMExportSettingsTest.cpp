// The export settings dialog: filling and taking back the settings with
// the pattern conversions, the preview line, the folder pickers and the
// workspace list read from the data-management software's table.
#include "data/DataMExportSettings.h"

#include "app/DataServices.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "data/DataManagementWindow.h"
#include "data/RawDataExport.h"
#include "support/CaptionWalk.h"
#include "support/ParadoxFixture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class DataMExportSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ProgDir becomes root/prog with a trailing slash; SetExportDefaults derives the default
        // export paths from it, such as ProgDir + "Export/".
        ASSERT_TRUE(QDir(root.path()).mkdir("prog"));
        ProgDir = root.file("prog") + u'/';
        SetExportDefaults(ProgDir);
        ExportCSVDecimalSep = 0;
        // Tests change the global DecimalSeparator; it is restored in TearDown.
        savedDecimal = DecimalSeparator;
    }
    void TearDown() override
    {
        DecimalSeparator = savedDecimal;
        // An empty path restores the defaults so later tests start alike.
        SetExportDefaults(QString());
    }
    QByteArray Colons(const QByteArray& s) const
    {
        QByteArray out = s;
        // Expected times are written with ':' and follow the system's time separator here.
        out.replace(':', SystemTimeSeparator());
        return out;
    }
    bool WriteWorkspaces(const QList<TParadoxFixtureField>& fields, const QList<QByteArrayList>& records)
    {
        // The table goes to root/Solvyn3/WS_DATEI.DB, beside the prog folder.
        return QDir(root.path()).mkpath("Solvyn3") &&
               WriteParadoxFixture(root.file("Solvyn3/WS_DATEI.DB"), fields, records);
    }

    TestTempDir root;
    // Answers queued file and message dialogs in order and records each message shown.
    TQueuedDialogService dialogs;
    char savedDecimal = '.';
};

} // namespace

TEST_F(DataMExportSettingsTest, PreviewFollowsSeparatorsAndPatterns)
{
    struct Case
    {
        char system;
        int fieldSep;
        int decimalSep;
        const char* date;
        const char* time;
        QByteArray preview;
    };
    // Decimal index 0 follows the system separator, 1 gives '.', 2 gives ','; field index 1 gives
    // ';', 2 a tab, 3 ','; index 0 with both patterns empty leaves the value alone. In the date
    // pattern "mm" is the month, so "dd.mm.yy" shows 31.12.00.
    const Case cases[] = {
        {',', 1, 0, "YYYY.MM.DD", "hh:mm:ss", "2000.12.31;23:59:48;123,45"},
        {',', 1, 1, "YYYY.MM.DD", "hh:mm:ss", "2000.12.31;23:59:48;123.45"},
        {'.', 1, 1, "YYYY.MM.DD", "hh:mm:ss", "2000.12.31;23:59:48;123.45"},
        {'.', 2, 2, "dd.mm.yy", "", "31.12.00\t123,45"},
        {',', 0, 0, "", "", "123,45"},
        {'.', 3, 0, "", "h:m", "23:59,123.45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preview.toStdString());
        DecimalSeparator = c.system;
        TFrmDataMExportSettings dialog(nullptr);
        dialog.show();
        dialog.CmbBoxCSVFieldSep->setCurrentIndex(c.fieldSep);
        dialog.CmbBoxCSVDecSep->setCurrentIndex(c.decimalSep);
        dialog.EditCSVDateFormat->setText(c.date);
        dialog.EditCSVTimeFormat->setText(c.time);
        // The preview shows a fixed sample, 2000-12-31 23:59:48 and 123.45, in the current
        // settings.
        EXPECT_EQ(dialog.LblCSVPreview->text().toLatin1(), Colons(c.preview));
    }
}

TEST_F(DataMExportSettingsTest, ClosingStoresPatternsInTheirLettersAndReopeningShowsThem)
{
    {
        TFrmDataMExportSettings dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.EditCSVTimeFormat->text(), "hh:mm:ss");
        EXPECT_EQ(dialog.EditCSVPfad->text(), ProgDir + "Export/");
        // The pattern is trimmed; closing stores the time minutes as "nn" and the date month as
        // "MM", which is what the stored values below show.
        dialog.EditCSVTimeFormat->setText(" hh:mm ");
        dialog.EditCSVDateFormat->setText("dd.mm.yyyy");
        dialog.ChkBoxExportXLSMultiColumn->setChecked(true);
        dialog.ChkBoxQYSOutputAsLogger->setChecked(true);
        dialog.CmbBoxCSVFieldSep->setCurrentIndex(2);
        dialog.CmbBoxCSVDecSep->setCurrentIndex(1);
        dialog.close();
    }
    EXPECT_EQ(ExportCSVTimeFormat, "hh:nn");
    EXPECT_EQ(ExportCSVDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(ExportExcelMultiCol, 1);
    // The time column box was not touched and stays 0.
    EXPECT_EQ(ExportExcelTimeCol, 0);
    EXPECT_EQ(ExportQYSasLogger, 1);
    EXPECT_EQ(ExportCSVFieldSep, 2);
    EXPECT_EQ(ExportCSVDecimalSep, 1);

    TFrmDataMExportSettings again(nullptr);
    again.show();
    // Reopening converts the stored "hh:nn" back to "hh:mm".
    EXPECT_EQ(again.EditCSVTimeFormat->text(), "hh:mm");
    EXPECT_EQ(again.EditCSVDateFormat->text(), "dd.MM.yyyy");
    EXPECT_TRUE(again.ChkBoxExportXLSMultiColumn->isChecked());
    EXPECT_EQ(again.CmbBoxCSVFieldSep->currentIndex(), 2);
}

TEST_F(DataMExportSettingsTest, EmptyPatternsLeaveTheValueAloneInTheCSVLines)
{
    DecimalSeparator = ',';
    {
        TFrmDataMExportSettings dialog(nullptr);
        dialog.show();
        dialog.EditCSVDateFormat->clear();
        // A pattern of spaces counts as empty.
        dialog.EditCSVTimeFormat->setText("  ");
        EXPECT_EQ(dialog.LblCSVPreview->text(), "123,45");
        dialog.close();
    }
    const TCSVFormat format{ExportCSVDateFormat, ExportCSVTimeFormat, ExportCSVFieldSep, ExportCSVDecimalSep};
    // With both patterns empty a line holds only the value, with ',' from the system separator
    // since index 0 was stored.
    EXPECT_EQ(CSVLine(format, 2, 45000.5, 12.5f, 0), "12,5");
}

TEST_F(DataMExportSettingsTest, SettingsOutsideTheItemsSelectNothingAndStoreMinusOne)
{
    // Indices beyond the combo boxes select nothing; the preview then falls back to ';' and '.',
    // and closing stores -1.
    ExportCSVFieldSep = 9;
    ExportCSVDecimalSep = 5;
    {
        TFrmDataMExportSettings dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.CmbBoxCSVFieldSep->currentIndex(), -1);
        EXPECT_EQ(dialog.LblCSVPreview->text().toLatin1(), Colons("2000.12.31;23:59:48;123.45"));
        dialog.close();
    }
    EXPECT_EQ(ExportCSVFieldSep, -1);
    EXPECT_EQ(ExportCSVDecimalSep, -1);
}

TEST_F(DataMExportSettingsTest, FolderPickersStoreAChosenFolderAtOnce)
{
    TFrmDataMExportSettings dialog(nullptr);
    dialog.show();
    dialog.EditQYSPfad->setText("  /old/  ");
    // An empty answer is a cancel: the edit is only trimmed and the stored path keeps its default.
    dialogs.FileAnswers.enqueue(QString()); // cancelled
    dialog.ButQYSPfad->click();
    EXPECT_EQ(dialog.EditQYSPfad->text(), "/old/");
    EXPECT_EQ(ExportPathZAVQYS, ProgDir + "Export/");
    // A chosen folder is trimmed and stored at once, before the dialog closes.
    dialogs.FileAnswers.enqueue(" /new/qys ");
    dialog.ButQYSPfad->click();
    EXPECT_EQ(dialog.EditQYSPfad->text(), "/new/qys");
    EXPECT_EQ(ExportPathZAVQYS, "/new/qys");
    dialogs.FileAnswers.enqueue("/ws");
    dialog.ButJx3Pfad->click();
    EXPECT_EQ(ExportPathSOLVYN3, "/ws");
}

TEST_F(DataMExportSettingsTest, WorkspaceListFromTheSoftwaresTable)
{
    TFrmDataMExportSettings dialog(nullptr);
    dialog.show();
    // Closes the warning that no installation was found while no table exists yet.
    dialogs.MessageAnswers.enqueue(mrOk);
    dialog.ButJx3Search->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "No Solvyn3 installation found!");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtWarning);
    EXPECT_FALSE(dialog.ListBoxJx3WS->isVisible());

    // The path's leading space goes; the item shows the path and then the name in angle brackets.
    ASSERT_TRUE(WriteWorkspaces({{"WS_NAME", pxfAlpha, 20}, {"WS_PATH", pxfAlpha, 80}},
                                {{"North", " /data/ws north  "}, {"South <2>", "/data/south"}}));
    dialog.ButJx3Search->click();
    ASSERT_TRUE(dialog.ListBoxJx3WS->isVisible());
    // While the list is open the search button shows a bold "X" and the folder picker is disabled.
    EXPECT_EQ(dialog.ButJx3Search->text(), "X");
    EXPECT_TRUE(dialog.ButJx3Search->font().bold());
    EXPECT_FALSE(dialog.ButJx3Pfad->isEnabled());
    ASSERT_EQ(dialog.ListBoxJx3WS->count(), 2);
    EXPECT_EQ(dialog.ListBoxJx3WS->item(0)->text(), "/data/ws north  <North>");
    EXPECT_EQ(dialog.ListBoxJx3WS->currentRow(), 0);

    dialog.ListBoxJx3WS->setCurrentRow(1);
    // Takes the path of the selected item even where the name holds angle brackets, stores it at
    // once and closes the list.
    dialog.ListBoxJx3WSDblClick();
    EXPECT_EQ(ExportPathSOLVYN3, "/data/south");
    EXPECT_EQ(dialog.EditJx3Pfad->text(), "/data/south");
    EXPECT_FALSE(dialog.ListBoxJx3WS->isVisible());
    EXPECT_EQ(dialog.ButJx3Search->text(), "?");
    EXPECT_FALSE(dialog.ButJx3Search->font().bold());
    EXPECT_TRUE(dialog.ButJx3Pfad->isEnabled());

    // The search button toggles the list back.
    dialog.ButJx3Search->click();
    dialog.ButJx3Search->click();
    EXPECT_FALSE(dialog.ListBoxJx3WS->isVisible());
}

TEST_F(DataMExportSettingsTest, AWorkspaceTableWithoutItsTextFieldsIsReported)
{
    // A WS_PATH field of number type makes the table unusable: an error message, no list, picker
    // still enabled.
    ASSERT_TRUE(WriteWorkspaces({{"WS_NAME", pxfAlpha, 20}, {"WS_PATH", pxfLong, 4}}, {{"North", "7"}}));
    TFrmDataMExportSettings dialog(nullptr);
    dialog.show();
    dialogs.MessageAnswers.enqueue(mrOk);
    dialog.ButJx3Search->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_FALSE(dialog.ListBoxJx3WS->isVisible());
    EXPECT_TRUE(dialog.ButJx3Pfad->isEnabled());
}

TEST_F(DataMExportSettingsTest, TheOptionsButtonOpensTheDialogModally)
{
    // The data management window is given a RAWDATA folder under ProgDir before it opens.
    ASSERT_TRUE(QDir(ProgDir).mkdir("RAWDATA"));
    TDataManagementWindow w(nullptr);
    w.show();
    bool seen = false;
    // The timer fires inside the modal loop the click starts; if no modal dialog is active the
    // lambda returns and seen stays false.
    QTimer::singleShot(0, &w, [&seen] {
        auto* dialog = qobject_cast<TFrmDataMExportSettings*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        dialog->ChkBoxExportXLSTimeColumn->setChecked(true);
        // Closing with ButEnde stores the checked time column before click() returns.
        dialog->ButEnde->click();
    });
    w.ButExportOptions->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ExportExcelTimeCol, 1);
    // Opening the options leaves the window's LastFunction at 0.
    EXPECT_EQ(w.LastFunction, 0);
}

class DataMExportSettingsCaptions : public DataMExportSettingsTest
{
};

TEST_F(DataMExportSettingsCaptions, NoCaptionIsCutInAnyLanguage)
{
    ASSERT_TRUE(WriteWorkspaces({{"WS_NAME", pxfAlpha, 20}, {"WS_PATH", pxfAlpha, 80}}, {{"N", "/w"}}));
    for (int offset : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(offset);
        LanguageOffset = offset;
        // Built per language offset from the current language table.
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
        TFrmDataMExportSettings dialog(nullptr);
        dialog.show();
        // The title begins with the program's name, the same in every language.
        const QString program = QStringLiteral("ZAV Data Logger Operating Program  -  ");
        ASSERT_TRUE(dialog.windowTitle().startsWith(program));
        EXPECT_TRUE(lexicon.Explains(dialog.windowTitle().mid(program.size())))
            << dialog.windowTitle().toStdString();
        QStringList unexplained = lexicon.Unexplained(&dialog, {"LblCSVPreview"});
        // Captions holding the title are dropped, as the title was checked on its own above.
        unexplained.removeIf([&](const QString& s) { return s.contains(dialog.windowTitle()); });
        EXPECT_EQ(unexplained, QStringList());
        EXPECT_EQ(CutCaptions(&dialog, {"LblCSVPreview"}), QStringList());
        // With the table written the click opens the workspace list, whose captions are checked
        // too.
        dialog.ButJx3Search->click();
        EXPECT_EQ(CutCaptions(&dialog, {"LblCSVPreview"}), QStringList());
    }
    // Restores the first language for later tests.
    LanguageOffset = 0;
}
