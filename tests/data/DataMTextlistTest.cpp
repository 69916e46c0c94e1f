// The raw-data text list: the listing of value files with their selection,
// the marking of event files, the font size, ZAV-ML text and closing while
// the list is built.
#include "PrintCapture.h"
#include "comm/RohDatReader.h"
#include "comm/RohDatTestTexts.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "data/DataMChildWindows.h"
#include "support/CaptionWalk.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using rohdat_test::BcdFixture;
using rohdat_test::HexFixture;

// The hex fixture with its second value an error 10 (status bit 0 set).
QByteArray HexWithErr10(const QByteArray& deviceType = "028")
{
    QByteArray text = HexFixture();
    text.replace("01FFF90C28", "01800A0C28");
    text.replace("K80028010271", "K80" + deviceType + "010271");
    return text;
}

class DataMTextlistTest : public ::testing::Test
{
protected:
    // A text list of the file written as name, rendered with the selection
    // (value file) or marking (event file) choice.
    std::unique_ptr<TFrmDataMTextlist> Render(const QByteArray& name, const QByteArray& text, bool events,
                                              int choice, bool zml = false)
    {
        // The write is only checked, not asserted, so a failed write is recorded and the form is
        // still built and rendered.
        EXPECT_TRUE(dir.write(QString::fromLatin1(name), text));
        (events ? TextlistMarking : TextlistSelection) = choice;
        auto form = std::make_unique<TFrmDataMTextlist>(nullptr);
        // RawPath has to end in a slash because the form puts RawFileName straight after it.
        form->RawPath = dir.path().toLatin1() + '/';
        form->RawFileName = name;
        form->RTF = events;
        form->IsZML = zml;
        // FormShow comes before RenderTextList, as in every test here; the list is filled only by
        // the second call.
        form->FormShow();
        form->RenderTextList();
        return form;
    }
    // Each paragraph of the rendered text becomes one entry, so a test can search for whole lines.
    static QStringList Lines(const TFrmDataMTextlist& form) { return form.RE->toPlainText().split(u'\n'); }

    // The folder lives as long as the fixture, so the file written by Render can still be read
    // while the list is rendered.
    TestTempDir dir;
};

} // namespace

TEST_F(DataMTextlistTest, AValueFileListsItsItemsAndValuesAsChosen)
{
    const QString err10 = QStringLiteral("     ---  12:40:00");
    const QString err15 = QStringLiteral("  Err.15  12:50:00");
    // Each case gives the file, the selection index and what the list must show. The
    // logger-type-022 case expects no status bits: the error-10 line ends in a slash and the
    // Err.15 line is bare.
    struct
    {
        const char* what;
        QByteArray text;
        int selection;
        QStringList lines;   // present as they are
        bool otherKItems;    // K items other than K30 listed
        QString untimedLine; // pattern of a value line without its own time
        QString dateItem;    // the first date item
    } cases[] = {
        {"all, eight status bits",
         HexWithErr10(),
         0,
         {err10 + " (00000001)", err15 + " (10000000)"},
         true,
         {},
         "K30015.01.24"},
        {"values, eight status bits",
         HexWithErr10(),
         1,
         {err10 + " (00000001)", err15 + " (10000000)"},
         false,
         {},
         "K30015.01.24"},
        {"values, logger type 022", HexWithErr10("022"), 1, {err10 + "/", err15}, false, {}, "K30015.01.24"},
        {"values without own times",
         BcdFixture(),
         1,
         {},
         false,
         QStringLiteral(R"(^.{8}  \(\d\d:\d\d:\d\d\)$)"),
         "K30020.03.24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Render("values", c.text, false, c.selection);
        const QStringList lines = Lines(*form);
        for (const QString& line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n"
                                              << form->RE->toPlainText().toStdString();
        // Whatever the selection, exactly two K30 lines appear.
        EXPECT_EQ(lines.filter(QRegularExpression("^K30")).size(), 2);
        // The date item is escaped because its dots would otherwise match any character.
        EXPECT_FALSE(
            lines.filter(QRegularExpression("^" + QRegularExpression::escape(c.dateItem))).isEmpty());
        // Only selection 0 ("all") lists K items other than K30; selection 1 keeps just the values
        // and the K30 items.
        EXPECT_EQ(!lines.filter(QRegularExpression("^K(?!30)")).isEmpty(), c.otherKItems);
        // Only the BCD case has a pattern: eight characters, two spaces, then a time in
        // parentheses for values that carry no time of their own.
        if (!c.untimedLine.isEmpty()) {
            EXPECT_FALSE(lines.filter(QRegularExpression(c.untimedLine)).isEmpty());
        }
        EXPECT_EQ(form->CmbBoxSelection->count(), 2);
        EXPECT_EQ(form->CmbBoxSelection->currentIndex(), c.selection);
        EXPECT_TRUE(form->ButClose->isEnabled());
        // Once RenderTextList returns, the progress bar is hidden again and Close is enabled.
        EXPECT_FALSE(form->ProgBar->isVisibleTo(form.get()));
        EXPECT_EQ(form->LblFontSizeAndDate->text(), LangText(5369));
    }
}

TEST_F(DataMTextlistTest, ASelectionIsKeptForTheNextTextList)
{
    auto form = Render("values", HexWithErr10(), false, 0);
    // Setting the index does not call the handler by itself here, so the test calls
    // CmbBoxSelectionChange to store the choice and render the list again.
    form->CmbBoxSelection->setCurrentIndex(1);
    form->CmbBoxSelectionChange();
    EXPECT_EQ(TextlistSelection, 1);
    EXPECT_TRUE(Lines(*form).filter(QRegularExpression("^K(?!30)")).isEmpty());
    // Seven has no entry in the two-entry box, so the next list falls back to index 0.
    TextlistSelection = 7; // no item of its own: the first
    auto next = Render("values", HexWithErr10(), false, 7);
    EXPECT_EQ(next->CmbBoxSelection->currentIndex(), 0);
}

TEST_F(DataMTextlistTest, AnEventFileShowsTheChosenMarkTypeInBoldItalic)
{
    // The mark type of each line as the reader gives it.
    QList<int> markTypes;
    TRohDatReader reader;
    reader.Initialize();
    reader.LoadString(HexFixture());
    // This walks the same fixture the form renders, one item per line; a line without a K field
    // counts as mark type 0, so it is never marked.
    while (reader.GetNextItem(1))
        markTypes.append(reader.KFeldDa ? reader.MarkTyp : 0);
    // Asserted so that the marking-2 run below has at least one line it must mark.
    ASSERT_TRUE(markTypes.contains(2));

    for (int marking : {0, 2, 3}) {
        SCOPED_TRACE(marking);
        auto form = Render("events", HexFixture(), true, marking);
        // An event file offers five marking entries, where a value file offers two.
        EXPECT_EQ(form->CmbBoxSelection->count(), 5);
        const QTextDocument* doc = form->RE->document();
        // The form must render one block per reader item, so block i lines up with markTypes[i].
        ASSERT_EQ(doc->blockCount(), markTypes.size());
        int marked = 0;
        for (int i = 0; i < markTypes.size(); ++i) {
            const QTextBlock block = doc->findBlockByNumber(i);
            const QTextCharFormat format = block.begin().fragment().charFormat();
            // A line counts as marked only if its first fragment is both bold and italic; bold
            // alone does not count.
            const bool bold = format.fontWeight() == QFont::Bold && format.fontItalic();
            EXPECT_EQ(bold, marking != 0 && markTypes[i] == marking) << block.text().toStdString();
            marked += bold;
        }
        // Only type 2 is known to occur in the fixture, so only that run has to mark something.
        if (marking == 2) {
            EXPECT_GT(marked, 0);
        }
        EXPECT_TRUE(doc->findBlockByNumber(0).text().startsWith("K01000012345"));
        // After rendering, the cursor is back at the start of the text.
        EXPECT_EQ(form->RE->textCursor().position(), 0);
    }
}

TEST_F(DataMTextlistTest, TheFontSizeStopsAtThirteenAndSevenAndCarriesOver)
{
    auto form = Render("events", HexFixture(), true, 0);
    // A new list starts at size 10.
    EXPECT_EQ(form->RE->font().pointSize(), 10);
    struct
    {
        QToolButton* button;
        int presses;
        int size;
    } steps[] = {{form->SpinButtonFontSizeUp, 2, 12},
                 {form->SpinButtonFontSizeUp, 4, 13},
                 {form->SpinButtonFontSizeDown, 10, 7}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.presses; ++i)
            s.button->click();
        // Each press also writes the shared TextlistFontSize, which the next form reads.
        EXPECT_EQ(TextlistFontSize, s.size);
        EXPECT_EQ(form->RE->font().pointSize(), s.size);
    }
    auto next = Render("values", HexFixture(), false, 0);
    EXPECT_EQ(next->RE->font().pointSize(), 7);
    // A stored size outside 7 to 13 is not used; a new list starts at 10 again.
    TextlistFontSize = 42; // out of range: back to 10
    auto third = Render("values", HexFixture(), false, 0);
    EXPECT_EQ(third->RE->font().pointSize(), 10);
}

TEST_F(DataMTextlistTest, AZmlFileShowsItsTextAndSaysWhenItIsReadInPart)
{
    // One station with one channel and a single value; tail adds a second value and closes every
    // element.
    const QByteArray head = "<ZAV-ML><StationData stationId=\"0000012345\"><StationInfo deviceType=\"0271\"/>"
                            "<ChannelData channelId=\"0001\"><Values><VT t=\"2024-01-15T12:30:00\">1</VT>";
    const QByteArray tail =
        "<VT t=\"2024-01-15T12:50:00\">2</VT></Values></ChannelData></StationData></ZAV-ML>";
    struct
    {
        const char* what;
        QByteArray text;
        bool inPart;
    } cases[] = {
        {"whole", head + tail, false},
        {"stopped at an empty value", head + "<VT t=\"2024-01-15T12:40:00\"/>" + tail, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Render("data.ZML", c.text, false, 0, true);
        // In both cases the whole file text is shown unchanged, even when the reading stopped in
        // part.
        EXPECT_EQ(form->RE->toPlainText(), QString::fromLatin1(c.text));
        // A ZML file has no selection box.
        EXPECT_FALSE(form->CmbBoxSelection->isVisibleTo(form.get()));
        EXPECT_EQ(form->LblFontSizeAndDate->text().contains(LangText(7950)), c.inPart);
    }
}

TEST_F(DataMTextlistTest, AMissingFileLeavesTheListEmpty)
{
    // Nothing is written under "gone", so the file does not exist; the list must stay empty rather
    // than fail.
    auto form = std::make_unique<TFrmDataMTextlist>(nullptr);
    form->RawPath = dir.path().toLatin1() + '/';
    form->RawFileName = "gone";
    form->FormShow();
    form->RenderTextList();
    EXPECT_TRUE(form->RE->toPlainText().isEmpty());
}

TEST_F(DataMTextlistTest, ClosingWhileTheListIsBuiltStopsItAndFreesTheSlotOnce)
{
    QByteArray text;
    // 200 copies make rendering long enough for the zero-delay close to run while the list is
    // still being built.
    for (int i = 0; i < 200; ++i)
        text += HexFixture();
    ASSERT_TRUE(dir.write("many", text));
    for (bool events : {false, true}) {
        SCOPED_TRACE(events);
        // QPointer turns null once the form is deleted, so the later checks can see whether and
        // when it went.
        QPointer<TFrmDataMTextlist> form = new TFrmDataMTextlist(nullptr);
        // The form's FormIdx of 1 ties it to slot 0; slots are counted from one in FormIdx.
        TextlistForms[0] = {form, true};
        form->FormIdx = 1;
        form->RawPath = dir.path().toLatin1() + '/';
        form->RawFileName = "many";
        form->RTF = events;
        form->FormShow();
        // The timer fires when RenderTextList lets events run, so the close happens in the middle
        // of building the list.
        QTimer::singleShot(0, form, [form] { form->close(); });
        form->RenderTextList();
        // Deletion is deferred, so the form still exists when RenderTextList returns.
        ASSERT_TRUE(form);
        EXPECT_FALSE(TextlistForms[0].InUse);
        // Taken by another window meanwhile: the closed one must not free it.
        TextlistForms[0].InUse = true;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
        EXPECT_TRUE(TextlistForms[0].InUse);
        // Freed by hand so the next pass and later tests start with a free slot.
        TextlistForms[0].InUse = false;
    }
}

TEST_F(DataMTextlistTest, PrintingGoesThroughTheDialog)
{
    auto form = Render("values", HexWithErr10(), false, 0);
    // The print dialog is swapped for the capture dialog, which writes to PrintCaptureFile or,
    // given an empty name, acts as if cancelled.
    DataMPrintDialog = PrintCaptureDialog;
    // The cancelled run comes first; otherwise the PDF written by the confirmed run would already
    // exist and the size check would pass.
    for (bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        PrintCaptureFile = confirmed ? dir.file("list.pdf") : QString();
        form->MnuPrintClick();
        // A file over 500 bytes is taken as proof that the list was printed.
        EXPECT_EQ(QFileInfo(dir.file("list.pdf")).size() > 500, confirmed);
    }
    // Cleared so that no later test prints into this folder.
    PrintCaptureFile.clear();
}

class DataMTextlistCaptions : public DataMTextlistTest
{
};

TEST_F(DataMTextlistCaptions, TheTextListAndTheChartShowTableCaptionsUncutInEveryLanguage)
{
    // Each offset selects one language's text table.
    for (int offset : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(offset);
        LanguageOffset = offset;
        // The lexicon holds every caption text of the current language plus the names kept by
        // KeptCaptionNames, so any other caption is flagged.
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
        for (bool events : {false, true}) {
            TFrmDataMTextlist list(nullptr);
            list.RTF = events;
            list.show();
            EXPECT_EQ(lexicon.Unexplained(&list), QStringList());
            EXPECT_EQ(CutCaptions(&list).join(u'\n').toStdString(), "");
            // The box entries differ between value and event lists, so both kinds are checked.
            for (int i = 0; i < list.CmbBoxSelection->count(); ++i)
                EXPECT_TRUE(lexicon.Explains(list.CmbBoxSelection->itemText(i)))
                    << list.CmbBoxSelection->itemText(i).toStdString();
        }
        TFrmDataMGrafik chart(nullptr);
        // The chart is given a station and sensor number before it is shown.
        chart.MsNr = "0000012345";
        chart.SsNr = "0001";
        chart.show();
        EXPECT_EQ(lexicon.Unexplained(&chart), QStringList());
        EXPECT_EQ(CutCaptions(&chart), QStringList());
    }
    // Set back so that later tests run in the first language.
    LanguageOffset = 0;
}
