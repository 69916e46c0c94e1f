// The display and observer block: its stored parameters per family, the
// manual-input globals, the observer texts and their file, its printout,
// and its page offscreen with queued file dialogs.
#include "StationTestCreators.h"
#include "blocks/station/FrameSysDisp.h"
#include "blocks/station/SystemDispFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigReader.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

ParamVariant num(int v)
{
    return ParamVariant::fromInt32(v);
}

ParamVariant str(const QByteArray& s)
{
    return ParamVariant::fromString(s);
}

// Builds the path to a named file in the observertexts test-data folder; the folder itself is
// fixed at build time through TAVIK_TEST_DATA_DIR.
QString fixture(const char* name)
{
    return QStringLiteral(TAVIK_TEST_DATA_DIR "/observertexts/") + QLatin1String(name);
}

// Passes one parameter number and value to ReadParams as if it were the only record read, so a
// test can see what that single parameter does to the block's fields and to the globals.
void readParam(TFuncObj& block, uint16_t nr, const ParamVariant& v)
{
    block.ReadParams(ReadParamOf(nr, v));
}

// Every test starts on family "025". TearDown resets the configuration state again so that family
// flags and manual-input globals set by one test do not carry into the next.
class SystemDisp : public ::testing::Test
{
protected:
    void SetUp() override { selectFamily("025"); }
    void TearDown() override { cfgtest::ResetConfigFileState(); }
    // Tests also call this in the middle of a test to switch family. The steps run in order: the
    // state is reset, the family flags are set from the device number, and then the creators are
    // registered under those flags.
    static void selectFamily(const char* code)
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo(code);
        RegisterStationTestCreators();
        LanguageOffset = 10000;
    }
};

TEST_F(SystemDisp, NewBlockDefaultsAndItsParameters)
{
    // Going through the factory with TypDisplay checks that the registered creator builds a
    // display block, and not only that the class can be constructed directly.
    auto made = CreateFuncObj(TypDisplay, false, 1);
    auto* d = dynamic_cast<TSystemDispFunc*>(made.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TypText, "Display / Observer");
    EXPECT_EQ(d->TaskID, 6);
    EXPECT_EQ(d->HelpCtx, 160);
    // A new block writes parameters 2 to 10 in order. Each entry holds a number, a middle field
    // and a value; the middle field is 3 for every numeric entry and 10 for the text entry,
    // parameter 8, which is empty when there are no texts.
    const std::vector<P> expected = {
        {2, 3, num(0)}, {3, 3, num(1)},   {4, 3, num(0)}, {5, 3, num(0)},  {6, 3, num(0)},
        {7, 3, num(0)}, {8, 10, str("")}, {9, 3, num(0)}, {10, 3, num(0)},
    };
    EXPECT_EQ(CaptureWriteParams(*d), expected);
}

// Every family writes the table as it stands; the Korvo loggers write the
// configuration-wide manual-input flags as parameters 3 to 5, whatever the
// block's own fields hold.
TEST_F(SystemDisp, ManualInputFlagsPerFamily)
{
    // Each row gives the expected values of parameters 3 to 5 for one family. 0,1,0 is what the
    // block's own fields below hold, and 1,0,1 is what the globals hold, so each row shows which
    // of the two sources that family writes.
    const struct
    {
        const char* family;
        int p3, p4, p5;
    } cases[] = {{"025", 0, 1, 0},  {"0252", 0, 1, 0},  {"027", 0, 1, 0},
                 {"0271", 0, 1, 0}, {"02800", 1, 0, 1}, {"02801", 1, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        selectFamily(c.family);
        // The fields and the globals are set to opposite values so that the two sources can be
        // told apart in the output.
        TSystemDispFunc d;
        d.Handwert = 0;
        d.HandwertCalc = 1;
        d.HandMomNichtAnzeigen = 0;
        d.ErweiterterBeob = 1;
        d.PasswForDisplay = 1;
        d.DtUzChange = 2;
        SysDispHandwert = 1;
        SysDispHandwertCalc = 0;
        SysDispHandMomNichtAnzeigen = 1;
        const auto params = CaptureWriteParams(d);
        // Whichever source a family uses, the set of parameter numbers stays 2 to 10; only the
        // values of 3 to 5 change.
        EXPECT_EQ(CapturedParamNumbers(params), (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(FindCapturedParam(params, 2)->Value.toInt32(), 1);
        EXPECT_EQ(FindCapturedParam(params, 3)->Value.toInt32(), c.p3);
        EXPECT_EQ(FindCapturedParam(params, 4)->Value.toInt32(), c.p4);
        EXPECT_EQ(FindCapturedParam(params, 5)->Value.toInt32(), c.p5);
        EXPECT_EQ(FindCapturedParam(params, 9)->Value.toInt32(), 1);
        EXPECT_EQ(FindCapturedParam(params, 10)->Value.toInt32(), 2);

        // Reading sets the globals on every family.
        ResetSysDispHandwertGlobals();
        // The globals were just reset, so after reading, any global with a value got it from these
        // parameters. Parameter 3 also lands in the block's own Handwert field.
        TSystemDispFunc r;
        readParam(r, 3, num(0));
        readParam(r, 4, num(1));
        readParam(r, 5, num(1));
        EXPECT_EQ(r.Handwert, 0);
        EXPECT_EQ(SysDispHandwert, 0);
        EXPECT_EQ(SysDispHandwertCalc, 1);
        EXPECT_EQ(SysDispHandMomNichtAnzeigen, 1);
    }
}

TEST_F(SystemDisp, ObserverTextsAreStoredAndTakenBack)
{
    TSystemDispFunc d;
    // The entry with an empty code is dropped. "1" is padded on the left to four characters as "
    // 1", "12345" is cut to "1234", and the text is trimmed. Each entry is packed as code, text
    // and a NUL: 10 + 9 + 5 = 24 bytes.
    d.SetObserverTexts({{"1", "  Gauge  "}, {"", "no code: dropped"}, {"12345", "five"}, {"0000", ""}});
    EXPECT_EQ(d.BeobTexteAnz, 3);
    EXPECT_EQ(d.BeobTexte, QByteArray("   1Gauge\0"
                                      "1234five\0"
                                      "0000\0",
                                      24));
    const QList<TObserverText> expected = {{"   1", "Gauge"}, {"1234", "five"}, {"0000", ""}};
    EXPECT_EQ(d.ObserverTexts(), expected);

    // Read back: the count from parameter 7, then the texts.
    TSystemDispFunc r;
    // A fresh block fed the captured parameters must produce both the same count and the same
    // unpacked list.
    ReadBackParams(CaptureWriteParams(d), r);
    EXPECT_EQ(r.BeobTexteAnz, 3);
    EXPECT_EQ(r.ObserverTexts(), expected);

    // A count larger than the texts shows empty rows for the missing ones.
    r.BeobTexteAnz = 5;
    EXPECT_EQ(r.ObserverTexts().size(), 5);
    EXPECT_EQ(r.ObserverTexts().last(), TObserverText{});
}

// Texts read without their count keep as many entries as they hold whole;
// the count of -1 would lose them all when the page is applied.
TEST_F(SystemDisp, TextsWithoutACountKeepTheirEntries)
{
    TSystemDispFunc r;
    // The 20 bytes hold two NUL-terminated entries and a trailing "  3x" with no NUL. The trailing
    // part is not counted. BeobTexteAnz2 keeps -1 because parameter 7 was never read, and
    // BeobTexteAnz is taken from the whole entries instead.
    readParam(r, 8, str(QByteArray("   1One\0   2Two\0  3x", 20)));
    EXPECT_EQ(r.BeobTexteAnz2, -1);
    EXPECT_EQ(r.BeobTexteAnz, 2);
    const QList<TObserverText> expected = {{"   1", "One"}, {"   2", "Two"}};
    EXPECT_EQ(r.ObserverTexts(), expected);
}

TEST_F(SystemDisp, PrintoutFromTheFieldsAlone)
{
    // The two families are chosen because their password caption differs.
    for (const char* family : {"025", "02801"}) {
        SCOPED_TRACE(family);
        selectFamily(family);
        TSystemDispFunc d;
        d.ErweiterterBeob = 1;
        d.DtUzChange = 1;
        d.SetObserverTexts({{"7", "Staff gauge"}});
        // With no page attached, the printout comes from the block's fields alone; DtUzChange 1
        // prints "Only time".
        const QByteArray without = d.XMLPrintParams({});
        EXPECT_TRUE(without.contains("Only time"));
        EXPECT_TRUE(without.contains("Staff gauge"));
        // The printed password line is indented four spaces and followed by ": ". It must use the
        // same family-specific caption that the page's checkbox shows.
        const QByteArray password = QByteArray(family) == "025"
                                        ? "Password for display ('Address No. / PIN' for COM1 / COM2)"
                                        : "Password for display ('Address No. / PIN')";
        EXPECT_TRUE(without.contains("    " + password + ": ")) << without.constData();

        // Attaching a page and calling DispParams fills the controls. Printing again with the page
        // attached must give exactly the same bytes.
        TFrameSysDisp page;
        d.Frame = &page;
        d.DispParams();
        const auto* passwordBox = FindControl<QCheckBox>(&page, "ChkBoxPasswForDisplay");
        ASSERT_NE(passwordBox, nullptr);
        EXPECT_EQ(passwordBox->text().toLatin1(), password);
        EXPECT_EQ(d.XMLPrintParams({}), without) << "the same lines with the page shown";
        // The page is destroyed before d at the end of the loop body, so the block is detached
        // first.
        d.Frame = nullptr;

        // Off, the texts are kept and stored but not printed.
        d.ErweiterterBeob = 0;
        EXPECT_FALSE(d.XMLPrintParams({}).contains("Staff gauge"));
        // Parameter 7 still writes a count of 1 while the texts are not printed.
        EXPECT_EQ(FindCapturedParam(CaptureWriteParams(d), 7)->Value.toInt32(), 1);
    }
}

TEST_F(SystemDisp, StationDescriptionCarriesTheObserverTexts)
{
    TSystemDispFunc d;
    d.ErweiterterBeob = 1;
    d.SetObserverTexts({{"7", "Staff gauge"}, {"0000", "Free"}});
    // XMLPrintMode switches the printout to station-description XML and is set back straight away.
    // The code comes out as entered, "7", not in its stored padded form "   7".
    XMLPrintMode = true;
    const QByteArray xml = d.XMLPrintParams({});
    XMLPrintMode = false;
    EXPECT_EQ(xml, " <STATIONOBSERVER>\r\n  <OBSERVERTEXT>7=Staff gauge</OBSERVERTEXT>\r\n"
                   "  <OBSERVERTEXT>0000=Free</OBSERVERTEXT>\r\n </STATIONOBSERVER>\r\n");
}

TEST_F(SystemDisp, ObserverTextsFile)
{
    QList<TObserverText> entries;
    QString error;
    // The mixed fixture yields exactly one entry. Reading a second file replaces the list rather
    // than adding to it.
    ASSERT_TRUE(ReadObserverTextsFile(fixture("mixed.txt"), entries, error));
    const QList<TObserverText> one = {{"12", "River gauge read"}};
    EXPECT_EQ(entries, one);
    ASSERT_TRUE(ReadObserverTextsFile(fixture("long.txt"), entries, error));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Code, "ABCD");
    EXPECT_EQ(entries[0].Text, "Code cut to four, text trimmed and cut to sixty characters, ");

    // At most 200 entries; a line longer than the reader takes is skipped
    // to its end.
    TestTempDir dir;
    // The first line has code "1", a TAB and 5000 x's; it is followed by 250 short lines. The
    // reader keeps 200 entries, cuts the long text to 60 x's, and the next entry is code "0", so
    // no part of the long line becomes an entry of its own.
    QByteArray many = "1\t" + QByteArray(5000, 'x') + "\r\n";
    for (int i = 0; i < 250; ++i)
        many += QByteArray::number(i) + "\tText\r\n";
    ASSERT_TRUE(dir.write("many.txt", many));
    ASSERT_TRUE(ReadObserverTextsFile(dir.file("many.txt"), entries, error));
    ASSERT_EQ(entries.size(), 200);
    EXPECT_EQ(entries[0].Text, QByteArray(60, 'x'));
    EXPECT_EQ(entries[1].Code, "0");

    // A missing file returns false and fills the error text; the test does not check the entries
    // after a failure.
    EXPECT_FALSE(ReadObserverTextsFile(dir.file("missing.txt"), entries, error));
    EXPECT_FALSE(error.isEmpty());

    // Written: the stored code, TAB, the text, CR LF.
    TSystemDispFunc d;
    d.SetObserverTexts({{"7", "Staff gauge"}, {"0000", "Free text"}});
    // The written bytes are compared with the exported.txt fixture byte for byte, including the
    // padded code and the CR LF endings.
    ASSERT_TRUE(WriteObserverTextsFile(dir.file("out.txt"), d.ObserverTexts(), error));
    QFile golden(fixture("exported.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(dir.read("out.txt"), golden.readAll());
}

TEST_F(SystemDisp, ExportReplacesReadOnlyFilesAndReportsFailures)
{
    TestTempDir dir;
    const QString path = dir.file("Brixomat.txt");
    ASSERT_TRUE(dir.write("Brixomat.txt", "old\r\n"));
    // The existing file is made readable by its owner only; writing must still replace its
    // content.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QString error;
    ASSERT_TRUE(WriteObserverTextsFile(path, {{"   1", "New"}}, error)) << error.toStdString();
    EXPECT_EQ(dir.read("Brixomat.txt"), "   1\tNew\r\n");

    // A folder where the file should be: reported, the folder stays.
    QDir(dir.path()).mkdir("Korvo.txt");
    EXPECT_FALSE(WriteObserverTextsFile(dir.file("Korvo.txt"), {{"   1", "New"}}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.file("Korvo.txt")).isDir());
}

TEST_F(SystemDisp, RoundTripThroughTheConfigurationFile)
{
    for (const char* family : {"025", "027", "02801"}) {
        SCOPED_TRACE(family);
        selectFamily(family);
        TTreeNodes tree;
        // The device type passed to the tree builder follows the flags: 28 if DeviceType28Flag is
        // set, else 27 if DeviceType27Flag is set, else 25. The tree holds one display block.
        golden::buildTree(tree, DeviceType28Flag ? 28 : (DeviceType27Flag ? 27 : 25), {TypDisplay});
        TSystemDispFunc* d = nullptr;
        // The first node whose data is a display block is the one under test.
        for (TTreeNode* n = tree.GetFirstNode(); n && !d; n = n->GetNext())
            d = dynamic_cast<TSystemDispFunc*>(n->Data());
        ASSERT_NE(d, nullptr);
        d->Handwert = 1;
        d->HandwertCalc = 1;
        d->HandMomNichtAnzeigen = 0;
        d->ErweiterterBeob = 1;
        d->ErwBeobVolltextTrans = 1;
        d->PasswForDisplay = 1;
        d->DtUzChange = 2;
        d->SetObserverTexts({{"7", "Staff gauge"}, {"0000", "Free"}});
        // The globals are set equal to the block's fields, so the written parameters are the same
        // whichever source the family writes parameters 3 to 5 from.
        SysDispHandwert = 1;
        SysDispHandwertCalc = 1;
        SysDispHandMomNichtAnzeigen = 0;
        const std::vector<P> written = CaptureWriteParams(*d);
        const QByteArray file = golden::encode(tree);
        // The tree is cleared and the globals reset before reading, so anything found afterwards
        // came from the encoded bytes.
        tree.Clear();
        ResetSysDispHandwertGlobals();
        ASSERT_TRUE(ReadConfigBinData(tree, file, false).ok);
        TSystemDispFunc* r = nullptr;
        for (TTreeNode* n = tree.GetFirstNode(); n && !r; n = n->GetNext())
            r = dynamic_cast<TSystemDispFunc*>(n->Data());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(CaptureWriteParams(*r), written);
        EXPECT_EQ(r->ObserverTexts().size(), 2);
        // SysDispHandwertCalc is back at 1 after the reset, which shows that reading the file sets
        // the global again.
        EXPECT_EQ(SysDispHandwertCalc, 1);
        tree.Clear();
    }
}

// The display and the time-synchronisation blocks share one group.
const golden::Claim SystemDispGoldenGroups{"displaysync"};

TEST_F(SystemDisp, EveryFamilyEncodesItsGoldenBytes)
{
    // Compares the encoding of each family against the stored golden files of the group claimed
    // above, using the same creator registration as the other tests.
    golden::CheckGoldenFiles(SystemDispGoldenGroups, RegisterStationTestCreators);
}

// ---- the page ----

class FrameSysDispTest : public SystemDisp
{
protected:
    // The base SetUp selects family "025" first, so the first page is built under that family's
    // flags.
    void SetUp() override
    {
        SystemDisp::SetUp();
        show();
    }
    // The block outlives the page when the fixture is destroyed, because members are destroyed in
    // reverse order, so the frame pointer is cleared first.
    void TearDown() override
    {
        block.Frame = nullptr;
        SystemDisp::TearDown();
    }
    // The block is detached before the old page is freed by the reset of the unique_ptr.
    // DispParams then fills the new page from the block. Tests call this again after changing the
    // block or the family.
    void show()
    {
        block.Frame = nullptr;
        page = std::make_unique<TFrameSysDisp>();
        block.Frame = page.get();
        block.DispParams();
    }
    // The texts sheet counts as shown when its tab in the page control is visible.
    bool textsTabShown() const
    {
        return page->PageControlSysDisp->isTabVisible(
            page->PageControlSysDisp->indexOf(page->TabSheetSysDispTexte));
    }
    // A missing item reads as an empty string, so cells that were never filled compare equal to
    // "".
    QString cell(int row, int col) const
    {
        const QTableWidgetItem* i = page->GridBeobTexte->item(row, col);
        return i ? i->text() : QString();
    }
    // Sets an item's text directly, as typing into it would. The item must already exist.
    void type(int row, int col, const QString& s) { page->GridBeobTexte->item(row, col)->setText(s); }
    // Code and running number of every entry row.
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < page->EntryCount(); ++i)
            r << cell(i, 0) + ':' + cell(i, 1);
        return r;
    }

    TSystemDispFunc block;
    std::unique_ptr<TFrameSysDisp> page;
    // Tests queue file and message answers before the click that opens a dialog, then check the
    // captions, start paths and messages recorded.
    TQueuedDialogService dialogs;
};

TEST_F(FrameSysDispTest, NewBlockShowsManualInputOnAndNoTexts)
{
    // Zero entries still show one grid row, the placeholder.
    EXPECT_TRUE(page->ChkBoxHandwert->isChecked());
    EXPECT_TRUE(page->ChkBoxHandwertCalc->isEnabled());
    EXPECT_FALSE(page->ChkBoxErwBeobVolltextTrans->isEnabled());
    EXPECT_FALSE(textsTabShown());
    const auto* dateTime = FindControl<QComboBox>(page.get(), "CmbBoxDtUzChange");
    ASSERT_NE(dateTime, nullptr);
    EXPECT_EQ(dateTime->currentText(), "Date and time");
    EXPECT_EQ(page->EntryCount(), 0);
    EXPECT_EQ(page->GridBeobTexte->rowCount(), 1);

    // Unchecking manual input disables both boxes that depend on it. Checking the extended
    // observer shows the texts tab and enables full-text transmission.
    page->ChkBoxHandwert->setChecked(false);
    EXPECT_FALSE(page->ChkBoxHandwertCalc->isEnabled());
    EXPECT_FALSE(page->ChkBoxHandMomNichtAnzeigen->isEnabled());
    page->ChkBoxErweiterterBeob->setChecked(true);
    EXPECT_TRUE(textsTabShown());
    EXPECT_TRUE(page->ChkBoxErwBeobVolltextTrans->isEnabled());
}

TEST_F(FrameSysDispTest, KorvoCaptionsAndDisabledManualInput)
{
    // The page from SetUp was built under "025", so it is rebuilt after switching family.
    selectFamily("02800");
    block.Handwert = 0;
    show();
    EXPECT_EQ(page->ChkBoxHandwert->text(), "Observer Manual input   ( --> Instantaneous value )");
    for (QCheckBox* c : {page->ChkBoxHandwert, page->ChkBoxHandwertCalc, page->ChkBoxHandMomNichtAnzeigen})
        EXPECT_FALSE(c->isEnabled());
    // On this family, checking manual input by hand still leaves its dependent box disabled.
    page->ChkBoxHandwert->setChecked(true);
    EXPECT_FALSE(page->ChkBoxHandwertCalc->isEnabled());
}

TEST_F(FrameSysDispTest, HiddenTextsAreKeptAndStored)
{
    block.SetObserverTexts({{"1", "One"}});
    show();
    EXPECT_FALSE(textsTabShown());
    // Applying the page with the texts tab hidden keeps the one entry, both in the count and in
    // parameter 8.
    block.ReDispParams();
    EXPECT_EQ(block.BeobTexteAnz, 1);
    EXPECT_EQ(FindCapturedParam(CaptureWriteParams(block), 8)->Value.toString(), QByteArray("   1One\0", 8));
}

TEST_F(FrameSysDispTest, GridCodesAreCutAndPadded)
{
    // Three inserts make rows 0 to 2 entries, and row 3 becomes the placeholder.
    page->ButBeobInsertClick();
    page->ButBeobInsertClick();
    page->ButBeobInsertClick();
    // Codes longer than four characters and texts longer than 60 are cut as they are typed.
    // Padding, trimming and dropping rows without a code happen only when the page is applied.
    type(0, 1, "12345");
    type(0, 2, QString(70, 'y'));
    type(1, 1, "");
    type(1, 2, "a text without a code");
    type(2, 1, "7");
    type(2, 2, "  seven ");
    EXPECT_EQ(cell(0, 1), "1234");
    EXPECT_EQ(cell(0, 2).size(), 60);
    // The placeholder row stays empty.
    type(3, 1, "9");
    EXPECT_EQ(cell(3, 1), "");
    block.ReDispParams();
    const QList<TObserverText> expected = {{"1234", QByteArray(60, 'y')}, {"   7", "seven"}};
    EXPECT_EQ(block.ObserverTexts(), expected);
}

TEST_F(FrameSysDispTest, InsertAndDeleteRenumber)
{
    block.SetObserverTexts({{"1", "a"}, {"2", "b"}, {"3", "c"}});
    show();
    // Inserting adds an empty entry before the current row and renumbers column 0; existing codes
    // keep their rows. The code cell of the new row becomes current.
    page->GridBeobTexte->setCurrentCell(1, 2);
    page->ButBeobInsertClick();
    EXPECT_EQ(rows(), (QStringList{"1:   1", "2:", "3:   2", "4:   3"}));
    EXPECT_EQ(page->GridBeobTexte->currentRow(), 1);
    EXPECT_EQ(page->GridBeobTexte->currentColumn(), 1);

    // Deleting the last entry makes the row above current.
    page->GridBeobTexte->setCurrentCell(3, 2);
    page->ButBeobDeleteClick();
    EXPECT_EQ(rows(), (QStringList{"1:   1", "2:", "3:   2"}));
    EXPECT_EQ(page->GridBeobTexte->currentRow(), 2);
    // Deleting a middle entry keeps the row current.
    page->GridBeobTexte->setCurrentCell(1, 1);
    page->ButBeobDeleteClick();
    EXPECT_EQ(rows(), (QStringList{"1:   1", "2:   2"}));
    EXPECT_EQ(page->GridBeobTexte->currentRow(), 1);
    // Not on the placeholder row.
    page->GridBeobTexte->setCurrentCell(2, 1);
    page->ButBeobDeleteClick();
    EXPECT_EQ(page->EntryCount(), 2);
}

TEST_F(FrameSysDispTest, InsertStopsAtTwoHundredEntries)
{
    QList<TObserverText> many;
    // The list is filled to ObserverTextMax, so one more insert must leave the count unchanged.
    for (int i = 0; i < ObserverTextMax; ++i)
        many.append({QByteArray::number(i), "t"});
    block.SetObserverTexts(many);
    show();
    page->ButBeobInsertClick();
    EXPECT_EQ(page->EntryCount(), ObserverTextMax);
}

TEST_F(FrameSysDispTest, LoadAsksBeforeOverwritingAndCancelChangesNothing)
{
    block.SetObserverTexts({{"1", "kept"}});
    show();
    // One file path and a Cancel answer are queued; the overwrite question comes up once and
    // Cancel leaves the grid as it was.
    dialogs.FileAnswers.enqueue(fixture("mixed.txt"));
    dialogs.MessageAnswers.enqueue(mrCancel);
    page->ButBeobLoadClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Overwrite existing texts?");
    EXPECT_EQ(dialogs.FileCaptions.value(0), "Import from text file (TAB separated)");
    EXPECT_EQ(rows(), QStringList{"1:   1"});

    dialogs.FileAnswers.enqueue(fixture("mixed.txt"));
    dialogs.MessageAnswers.enqueue(mrYes);
    page->ButBeobLoadClick();
    // After Yes, the grid is replaced with the file's single entry, and the code shows as read,
    // "12", not padded.
    EXPECT_EQ(rows(), QStringList{"1:12"});
    EXPECT_EQ(cell(0, 2), "River gauge read");

    // A file that cannot be read is reported and changes nothing.
    dialogs.FileAnswers.enqueue(fixture("no-such-file.txt"));
    // One Yes for the overwrite question and one Ok for the error report. With one message from
    // each earlier load, that makes four messages in all.
    dialogs.MessageAnswers.enqueue(mrYes);
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ButBeobLoadClick();
    EXPECT_EQ(dialogs.Messages.size(), 4);
    EXPECT_EQ(rows(), QStringList{"1:12"});
}

TEST_F(FrameSysDispTest, SaveProposesTheFamilyFileAndWritesTheTexts)
{
    // Nothing to save: no dialog.
    page->ButBeobSaveClick();
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty());

    TestTempDir dir;
    for (int i = 0; i < 3; ++i)
        page->ButBeobInsertClick();
    type(0, 1, "7");
    type(0, 2, "Staff gauge");
    type(1, 2, "a row without a code is not written");
    type(2, 1, "0000");
    type(2, 2, "Free text");
    // The file dialog is answered with a path in the temp folder. The proposed start path must end
    // in this family's export name, and the written file must match the same fixture as the direct
    // write test.
    dialogs.FileAnswers.enqueue(dir.file("texts.txt"));
    page->ButBeobSaveClick();
    ASSERT_EQ(dialogs.FileStarts.size(), 1);
    EXPECT_TRUE(dialogs.FileStarts[0].endsWith("Brixomat.txt"));
    EXPECT_EQ(dialogs.FileCaptions[0], "Export to text file");
    EXPECT_EQ(block.BeobTexteAnz, 2) << "the page is applied first";
    QFile golden(fixture("exported.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(dir.read("texts.txt"), golden.readAll());

    // Rows without a code only: nothing to write, no dialog.
    block.SetObserverTexts({});
    show();
    page->ButBeobInsertClick();
    page->ButBeobSaveClick();
    EXPECT_EQ(dialogs.FileCaptions.size(), 1);
}

TEST_F(SystemDisp, ExportFileNamePerFamily)
{
    const struct
    {
        const char* family;
        const char* name;
    } cases[] = {{"025", "Brixomat.txt"}, {"0252", "Brixomat.txt"}, {"027", "Zelvane.txt"},
                 {"0271", "Zelvane.txt"}, {"02800", "Korvo.txt"},   {"02801", "Korvo.txt"}};
    for (const auto& c : cases) {
        selectFamily(c.family);
        // The file name depends only on the family flags that selectFamily sets; each pair of
        // codes shares one name.
        EXPECT_EQ(ObserverTextsFileName(), QLatin1String(c.name)) << c.family;
    }
}

} // namespace
