// The main window's handlers of the station page: the exchange-ID tree, its
// file, the switch, the tab help and the coordinates calculator.
#include "DocumentTestTree.h"
#include "ModalDriver.h"
#include "app/FrmLongitudeLatitudeCalc.h"
#include "common/IniFile.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/SystemPage.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Opens the window in the Korvo 1000 layout with English texts, a temporary program folder, one
// channel "0001 / Level" and a station identifier list, then selects the station so its page
// builds the exchange-ID tree.
class StationPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        LanguageOffset = 10000;
        w->MnuKX1000Click();
        // The exchange-ID INI file is read and written below ProgDir, so pointing it at the
        // temporary folder keeps the export and import tests apart.
        ProgDir = folder.path() + u'/';
        tree = std::make_unique<TDocTree>(*w);
        tree->Channel("0001", "Level");
        // Each entry is a triple ended by \r: channel number, kind (0 stored, 1 instantaneous, 2
        // observer) and identifier. Channel 0099 has no channel node, so it becomes an orphan
        // group.
        tree->station->ZMLxchIDChannels = "0001\r0\rA1\r0001\r2\rA3\r0099\r0\rX\r";
        w->resize(1000, 700);
        w->show();
        w->FuncTreeNodes.SetSelected(tree->stationNode);
    }
    void TearDown() override
    {
        tree.reset();
        w.reset();
    }

    // Looks a control up by object name inside the station group box; it returns null when no
    // child has that name.
    template <class T> T* Ctl(const char* name) { return w->GrpBoxSystem->findChild<T*>(name); }
    QTreeWidget* XchTree() { return Ctl<QTreeWidget>("TreeSysZMLxchID"); }
    // Texts and data of the tree in order, one line each.
    QStringList Shape()
    {
        QStringList lines;
        // The iterator walks depth-first in pre-order, so each group line is followed by its
        // children.
        for (QTreeWidgetItemIterator it(XchTree()); *it; ++it)
            lines << (*it)->text(0) + " #" + QString::number((*it)->data(0, Qt::UserRole).toInt(), 16);
        return lines;
    }
    QTreeWidgetItem* Find(const QString& text)
    {
        const auto items = XchTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // Only the first exact match anywhere in the tree is returned, or null when nothing
        // matches.
        return items.isEmpty() ? nullptr : items.first();
    }

    TestTempDir folder;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    std::unique_ptr<TDocTree> tree;
};

TEST_F(StationPageTest, TreeShowsChannelsAndOrphanIdentifiers)
{
    // A filled entry carries its kind plus one (A1 stored is 1, A3 observer is 3). The empty
    // instantaneous entry of 0001 and the children of orphan group 0099 carry other marks.
    EXPECT_EQ(Shape(),
              QStringList({"ZAV-ML Exchange-IDs #0", "0001 / Level #0", "Stored value: A1 #1",
                           "Instantaneous value:  #12", "Observer value: A3 #3", "0099 #0",
                           "Stored value: X #21", "Instantaneous value:  #22", "Observer value:  #23"}));
    EXPECT_EQ(Find("Instantaneous value: ")->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(Find("0099")->child(1)->foreground(0).color(), QColor(Qt::blue));

    QByteArray text;
    // Rebuilding from the tree drops the empty entries, so the text equals the station's original
    // list.
    SystemPage().RebuildZMLxchIDTree(text);
    EXPECT_EQ(text, "0001\r0\rA1\r0001\r2\rA3\r0099\r0\rX\r");
}

TEST_F(StationPageTest, EditedIdentifierIsMadeSafeAndNoLongerRed)
{
    QTreeWidgetItem* node = Find("Instantaneous value: ");
    // The queued answer feeds the input dialog that the double click opens; "Level/Main" loses its
    // slash and becomes "LevelMain".
    dialogs.InputAnswers.enqueue("Level/Main");
    emit XchTree()->itemDoubleClicked(node, 0);
    EXPECT_EQ(node->text(0), "Instantaneous value: LevelMain");
    // The mark becomes a filled entry's value: kind 1 plus one is 2.
    EXPECT_EQ(node->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_NE(node->foreground(0).color(), QColor(Qt::red));
    EXPECT_TRUE(w->BrixParamsChanged);

    // Leaving the page stores the tree into the station.
    w->FuncTreeNodes.SetSelected(tree->stationNode->getFirstChild());
    // The new triple "0001 1 LevelMain" sits between the stored and observer entries of 0001, in
    // kind order.
    EXPECT_EQ(tree->station->ZMLxchIDChannels, "0001\r0\rA1\r0001\r1\rLevelMain\r0001\r2\rA3\r0099\r0\rX\r");
}

TEST_F(StationPageTest, DelRemovesOnlyOrphanGroups)
{
    // Delete on a group that belongs to a channel does nothing and asks no question.
    XchTree()->setCurrentItem(Find("0001 / Level"));
    QTest::keyClick(XchTree(), Qt::Key_Delete);
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    XchTree()->setCurrentItem(Find("0099"));
    dialogs.MessageAnswers.enqueue(mrYes);
    QTest::keyClick(XchTree(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Do you really want to delete 0099?");
    EXPECT_EQ(Find("0099"), nullptr);
    // Removing the orphan group updates the station's list at once, without leaving the page.
    EXPECT_EQ(tree->station->ZMLxchIDChannels, "0001\r0\rA1\r0001\r2\rA3\r");
}

TEST_F(StationPageTest, ExportWritesTheStationSectionAndImportFillsTheGroups)
{
    // The station number "12" is padded to "0000000012" on export and names the INI section.
    Ctl<QLineEdit>("EditSysNr")->setText("12");
    Ctl<QLineEdit>("EditSysZMLxchID")->setText("Dev/1");
    dialogs.MessageAnswers.enqueue(mrOk);
    // The first export finds no section to overwrite; the queued OK answers whatever message it
    // shows.
    Ctl<QPushButton>("ButSysZMLxcdIDExport")->click();
    EXPECT_EQ(Ctl<QLineEdit>("EditSysNr")->text(), "0000000012");
    TIniFile ini(ProgDir + "ZAV Exchange IDs.INI");
    // Only filled entries are written, as channel number plus a letter (S stored, O observer). The
    // empty instantaneous entry of 0001 gives no "0001I" key, and orphan 0099 still gives "0099S".
    EXPECT_EQ(ini.ReadSection("0000000012"), QByteArrayList({"ID", "0001S", "0001O", "0099S"}));
    // The slash is stripped from "Dev/1" before the ID is written.
    EXPECT_EQ(ini.ReadString("0000000012", "ID"), "Dev1");
    EXPECT_EQ(ini.ReadString("0000000012", "0001O"), "A3");

    // A second export asks first; Cancel writes nothing.
    Ctl<QLineEdit>("EditSysZMLxchID")->setText("Other");
    dialogs.MessageAnswers.enqueue(mrCancel);
    Ctl<QPushButton>("ButSysZMLxcdIDExport")->click();
    EXPECT_EQ(ini.ReadString("0000000012", "ID"), "Dev1");

    ini.WriteString("0000000012", "0001I", "B2");
    ini.WriteString("0000000012", "0005S", "Z");
    // Import fills the empty instantaneous entry of 0001 from "0001I". Key "0005S" has no group,
    // so the tree keeps its nine lines.
    Ctl<QPushButton>("ButSysZMLxcdIDImport")->click();
    EXPECT_EQ(Ctl<QLineEdit>("EditSysZMLxchID")->text(), "Dev1");
    QTreeWidgetItem* group = Find("0001 / Level");
    EXPECT_EQ(group->child(1)->text(0), "Instantaneous value: B2");
    // The mark of an empty identifier stays until the node is edited.
    EXPECT_EQ(group->child(1)->data(0, Qt::UserRole).toInt(), 0x12);
    EXPECT_EQ(Shape().size(), 9);
}

TEST_F(StationPageTest, ImportOfAMissingStationAsksForAnother)
{
    // A section exists only for station 0000000007, so the import for 12 finds nothing.
    TIniFile(ProgDir + "ZAV Exchange IDs.INI").WriteString("0000000007", "0001S", "S7");
    Ctl<QLineEdit>("EditSysNr")->setText("12");
    dialogs.MessageAnswers.enqueue(mrYes);
    // Yes on the missing-station question opens an input; "7" is padded to "0000000007", and that
    // section is read.
    dialogs.InputAnswers.enqueue("7");
    Ctl<QPushButton>("ButSysZMLxcdIDImport")->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "0000000012  is missing!  Select station?");
    EXPECT_EQ(Find("0001 / Level")->child(0)->text(0), "Stored value: S7");

    // Cancel on the question imports nothing, so the earlier S7 stays.
    dialogs.MessageAnswers.enqueue(mrCancel);
    Ctl<QLineEdit>("EditSysNr")->setText("13");
    Ctl<QPushButton>("ButSysZMLxcdIDImport")->click();
    EXPECT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(Find("0001 / Level")->child(0)->text(0), "Stored value: S7");
}

TEST_F(StationPageTest, FailedExportIsReported)
{
    QFile blocker(ProgDir + "blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The exchange file would have to lie below a plain file.
    ProgDir = blocker.fileName() + u'/';
    dialogs.MessageAnswers.enqueue(mrOk);
    Ctl<QPushButton>("ButSysZMLxcdIDExport")->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
}

TEST_F(StationPageTest, UntickingAsksAndCancelKeepsTheIdentifiers)
{
    auto* box = Ctl<QCheckBox>("ChkBoxSysZAVML");
    ASSERT_TRUE(box->isChecked());
    // Cancel on the delete question re-ticks the box and leaves the global flag set.
    dialogs.MessageAnswers.enqueue(mrCancel);
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(ZMLExchangeIDsActive);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Do you really want to delete Exchange - IDs?");

    dialogs.MessageAnswers.enqueue(mrYes);
    // Yes unticks the box, clears the global flag and hides the ZAV-ML tab; the station's list is
    // emptied when the page is left.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(ZMLExchangeIDsActive);
    auto* pages = Ctl<QTabWidget>("PageControlSystem");
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Ctl<QWidget>("TabSheetSystemZAVML"))));
    w->FuncTreeNodes.SetSelected(tree->stationNode->getFirstChild());
    EXPECT_EQ(tree->station->ZMLxchIDChannels, "");
}

TEST_F(StationPageTest, TabsSetTheirHelpContexts)
{
    auto* pages = Ctl<QTabWidget>("PageControlSystem");
    pages->setCurrentWidget(Ctl<QWidget>("TabSheetSystemCommunication"));
    // Each tab sets its own help context, and going back to General sets the page's context again.
    EXPECT_EQ(w->HelpContext, 348);
    pages->setCurrentWidget(Ctl<QWidget>("TabSheetSystemZAVML"));
    EXPECT_EQ(w->HelpContext, 349);
    pages->setCurrentWidget(Ctl<QWidget>("TabSheetSystemGeneral"));
    EXPECT_EQ(w->HelpContext, 300);
}

TEST_F(StationPageTest, CalculatorFillsTheEditsUnlessCancelled)
{
    auto* lat = Ctl<QLineEdit>("EditSysLatitude");
    auto* lon = Ctl<QLineEdit>("EditSysLongitude");
    lat->setText("47.5");
    lon->setText("200");
    // The driver runs one queued action on each modal dialog that opens and counts the dialogs
    // shown.
    TModalDriver driver;
    driver.Actions.enqueue(
        [](QWidget* d) { static_cast<TFrmLongitudeLatitudeCalc*>(d)->ButCancel->click(); });
    // Cancel in the calculator leaves both edits exactly as typed.
    Ctl<QPushButton>("ButSysLatLongCalc")->click();
    EXPECT_EQ(driver.Shown, 1);
    EXPECT_EQ(lat->text(), "47.5");
    EXPECT_EQ(lon->text(), "200");

    driver.Actions.enqueue([](QWidget* d) { static_cast<TFrmLongitudeLatitudeCalc*>(d)->ButOK->click(); });
    Ctl<QPushButton>("ButSysLatLongCalc")->click();
    EXPECT_EQ(lat->text(), FormatCoordinate(47.5));
    // OK writes both values back through FormatCoordinate; the longitude 200 comes back as 180.
    EXPECT_EQ(lon->text(), FormatCoordinate(180));
}

} // namespace
