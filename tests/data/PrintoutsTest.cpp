// The terminal plan and the device view, rendered to PDF through the
// preview hook.
#include "ExportTreeFixture.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/Crc16.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "data/DataWindows.h"
#include "data/PrintConfigWindow.h"
#include "data/PrintSlotInfoWindow.h"
#include "data/Report.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QMap>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// Slot records followed by "CRC" and their correct CRC.
QByteArray WithCrc(const QByteArray& records)
{
    // The CRC is taken over the records with one 0x02 byte put in front, though that byte does not
    // appear in the returned text.
    const QByteArray framed = QByteArray(1, '\x02') + records;
    const uint16_t crc = CalcCRC16Str(framed, int(framed.size()));
    // The CRC's two bytes are swapped and the result is written in decimal, so a CRC of 0x1234
    // becomes 0x3412 and is written as 13330. The uint16_t cast drops the bits that the left shift
    // pushes above 16.
    return records + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8)));
}

// Each test gets a temporary program folder and a preview hook. Instead of showing a report, the
// hook prints it to report.pdf and keeps its page count and the objects it drew.
class PrintoutsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program and data folders both point at the temporary folder, where WritePicture
        // stores the bitmaps the reports are expected to show.
        ProgDir = prog.path() + u'/';
        DataDir = prog.path() + u'/';
        LanguageOffset = 10000;
        InstallDataWindows();
        // The preview renders the report into a PDF file instead.
        ReportPreview = [this](TReport& report, QWidget*) {
            // Every preview overwrites report.pdf, pages and drawn, so after several previews only
            // the last one can be inspected; previews tells how many there were.
            ++previews;
            QPdfWriter pdf(prog.file("report.pdf"));
            pages = report.Print(pdf);
            drawn = report.Drawn;
        };
    }

    // A 24 by 8 bitmap of one colour, so a test can read pixel (0, 0) of a report object's picture
    // to tell which file it came from. A failed save ends only this helper, not the calling test.
    void WritePicture(const QString& name, Qt::GlobalColor colour = Qt::darkGray)
    {
        QImage image(24, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(prog.file(name), "BMP"));
    }

    // The drawn objects of that name, in order.
    QList<TReportDrawnObject> Drawn(const QString& name) const
    {
        // Names are compared exactly, case included, unlike TReport::FindObject.
        QList<TReportDrawnObject> out;
        for (const TReportDrawnObject& o : drawn)
            if (o.Name == name)
                out.append(o);
        return out;
    }
    bool PdfWritten() const
    {
        // True only when the file opens and starts with the PDF header, so a missing or empty file
        // fails.
        QFile f(prog.file("report.pdf"));
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }

    TestTempDir prog;
    // Records each message shown through it and answers it from MessageAnswers; the tests read the
    // first and fill the second.
    TQueuedDialogService dialogs;
    int previews = 0;
    int pages = 0;
    // The objects the last printed report drew, in drawing order, each with its name, band, text,
    // rectangle, font, colour, flags and picture.
    QList<TReportDrawnObject> drawn;
};

// A terminal plan whose rows come from a table instead of the main window,
// counting the look-ups.
class TerminalPlanTest : public PrintoutsTest
{
protected:
    // Builds a plan window whose tree look-up answers from the test. Index 0 gives the station
    // title and stationSlots, and an index in rows gives that row. Any other index leaves the
    // record as the window passed it in. Every call, whatever the index, raises lookUps.
    std::unique_ptr<TPrintConfigWindow> Window()
    {
        auto w = std::make_unique<TPrintConfigWindow>(nullptr);
        w->PrintTreeData = [this](int index, TPrintTreeDataRec& rec, TSlotInfoArray& slotData) {
            ++lookUps;
            if (index == 0) {
                rec.NrName = "0042  /  Pegel Nord";
                slotData = stationSlots;
            } else if (rows.contains(index)) {
                rec = rows.value(index);
            }
        };
        return w;
    }
    // A row of the plan. The imageNr picks the row's bitmap: in RowsTitlesAndPictures, 0 leads to
    // UIn.BMP and 3 to the missing PT100.BMP.
    static TPrintTreeDataRec Row(const QByteArray& channels, const QByteArray& terminal, int imageNr,
                                 const QByteArray& typ = "Voltage")
    {
        TPrintTreeDataRec r;
        r.NrName = channels;
        r.KlemmenChar = terminal;
        r.ImageNr = imageNr;
        r.Typ = typ;
        return r;
    }

    // Plan rows keyed by the tree index the window asks for; index 0 is answered from stationSlots
    // instead.
    QMap<int, TPrintTreeDataRec> rows;
    TSlotInfoArray stationSlots{};
    // Counts look-ups, so a test can tell values the window kept from values it fetched again.
    int lookUps = 0;
};

} // namespace

TEST_F(TerminalPlanTest, RowsTitlesAndPictures)
{
    // UIn.BMP is row A's picture. unknown.bmp is red, so the test can see that it is used in place
    // of the missing PT100.BMP.
    WritePicture("UIn.BMP");
    WritePicture("unknown.bmp", Qt::red);
    rows[1] = Row("0001  /  Level", "A", 0);
    rows[2] = Row("0002  /  Rain", "-", 0);                    // no terminal: no picture even so
    rows[5] = Row("0003  /  Temp\r\n0004  /  Temp 2", "C", 3); // PT100.BMP is missing
    auto w = Window();
    // One call prints through the preview hook exactly once.
    w->PrintKlemmenplan();
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(PdfWritten());
    EXPECT_EQ(pages, 1);
    // The title joins a fixed device name with two language texts, in the separators shown.
    EXPECT_EQ(Drawn("QRLblTitle1").value(0).Text,
              "Brixomat  -  " + LangText(5703) + "  ( " + LangText(126) + " )");
    EXPECT_EQ(Drawn("QRLblTitleMs").value(0).Text, "0042  /  Pegel Nord");

    const QList<TReportDrawnObject> terminals = Drawn("QRLblKlNr");
    const QList<TReportDrawnObject> channels = Drawn("QRLblKlSs");
    ASSERT_GE(terminals.size(), 4);
    EXPECT_EQ(terminals[0].Text, "A");
    EXPECT_EQ(terminals[1].Text, "-");
    EXPECT_EQ(terminals[2].Text, "C");
    // The row's CRLF line break comes out as a single LF in the drawn text.
    EXPECT_EQ(channels[2].Text, "0003  /  Temp\n0004  /  Temp 2");
    EXPECT_EQ(Drawn("QRLblKlText").value(0).Text, LangText(5739));
    EXPECT_EQ(Drawn("QRLblKlTyp").value(0).Text, "Voltage");
    // The separator row comes next.
    EXPECT_EQ(terminals[3].Text, "");
    EXPECT_EQ(Drawn("QRLblKlTyp").value(3).Text, "===============");

    // Pictures: row A its own, row "-" none, row C "unknown.bmp" in place of the missing one.
    const QList<TReportDrawnObject> pictures = Drawn("QRImageKlBMP");
    // Only two pictures are drawn. The first lies above row "-" and the second below it, so row
    // "-" drew none although its imageNr is 0.
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_LT(pictures[0].Rect.top(), terminals[1].Rect.top());
    EXPECT_GT(pictures[1].Rect.top(), terminals[1].Rect.bottom());
    // The one report object keeps the picture it loaded last, which is row C's, and red shows it
    // is unknown.bmp. FindObject finds it despite the lower-case name.
    EXPECT_EQ(w->frxReportPrtCfg.FindObject("qrimageklbmp")->Picture.pixelColor(0, 0), QColor(Qt::red));
    // Not an IP logger: no graphic.
    EXPECT_TRUE(Drawn("QRImageKXfront").isEmpty());
    EXPECT_TRUE(Drawn("QRLblVariante").isEmpty());
    EXPECT_TRUE(w->ClosecaFree);
}

TEST_F(TerminalPlanTest, WithoutAnyChannelOnlyTheSeparatorRowPrints)
{
    // With no rows, the look-up answers only index 0, so the list band's only non-empty text is
    // the separator.
    auto w = Window();
    w->PrintKlemmenplan();
    QStringList texts;
    for (const TReportDrawnObject& o : drawn)
        if (o.Band == "QRBandKlemmeListe" && !o.Text.isEmpty())
            texts.append(o.Text);
    EXPECT_EQ(texts, QStringList{"==============="});
    EXPECT_TRUE(Drawn("QRImageKlBMP").isEmpty());
}

TEST_F(TerminalPlanTest, TheSameFieldAskedTwiceIsNotLookedUpAgain)
{
    rows[3] = Row("0001  /  Level", "B", -1, "Current");
    auto w = Window();
    // PrepareReport and First put the data set on its first row; lookUps is cleared afterwards so
    // that only the field reads are counted.
    w->PrepareReport();
    w->frxUserDataSetPrtCfgFirst();
    lookUps = 0;
    // The first read walks indices 1, 2 and 3, three look-ups, to reach the row with a channel.
    EXPECT_EQ(w->frxUserDataSetPrtCfgGetValue("QRLblKlTyp").toString(), "Current");
    const int once = lookUps;
    EXPECT_EQ(once, 3); // rows 1 and 2 hold no channel
    // Asking for the same field again answers from what the first read kept, with no look-up.
    EXPECT_EQ(w->frxUserDataSetPrtCfgGetValue("QRLblKlTyp").toString(), "Current");
    EXPECT_EQ(lookUps, once);
    // Another field of the same row costs one look-up more.
    EXPECT_EQ(w->frxUserDataSetPrtCfgGetValue("QRLblKlNr").toString(), "B");
    EXPECT_EQ(lookUps, once + 1);
    // The data set stays on index 3, the row it found.
    EXPECT_EQ(w->LineCounter, 3);
    // Nothing beyond the separator row and the last terminal.
    for (int i = 3; i < 48; ++i)
        w->frxUserDataSetPrtCfgNext();
    // From index 3, 45 steps stay within the data set and the 46th passes its end.
    EXPECT_FALSE(w->frxUserDataSetPrtCfgCheckEOF());
    w->frxUserDataSetPrtCfgNext();
    EXPECT_TRUE(w->frxUserDataSetPrtCfgCheckEOF());
}

// The IP loggers' graphic: the variant the configuration needs, and the
// labels of a card position two blocks want different cards for.
TEST_F(TerminalPlanTest, IPLoggerGraphicWithVariantAndConflicts)
{
    // Each case holds the device family, the station's slot data, the expected variant text, the
    // card labels expected to be marked, and the labels expected not to be drawn at all.
    struct Case
    {
        const char* Family;
        TSlotInfoArray Slots;
        const char* Variant;
        QStringList Highlighted;
        QStringList Hidden;
    };
    const Case cases[] = {
        {"02800", {0, 101, 0, -3, 4, 0}, "B/D24", {"QRLblFrontGH", "QRLblRearST"}, {}},
        {"02800", {0, 105, 103, 1, 2, -8}, "A135", {"QRLblFrontLM", "QRLblRearWX"}, {}},
        {"02801",
         {0, 107, 0, 1, -4, 0},
         "C/D14",
         {"QRLblFrontJK", "QRLblRearUV"},
         {"QRLblFrontEF", "QRLblFrontLM", "QRLblRearQR", "QRLblRearWX"}},
    };
    // The two front pictures have different colours, so the final check can tell which one the
    // family's report loaded: blue for 02801, dark gray otherwise.
    WritePicture("KX1kfront.bmp");
    WritePicture("KX0k5front.bmp", Qt::blue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Variant);
        // The family flags are global and are set before the window is built, so each case prints
        // with its own family.
        SetFamilyFlagsFromSelDeviceNo(c.Family);
        stationSlots = c.Slots;
        auto w = Window();
        w->PrintKlemmenplan();
        // Each of these families prints exactly one variant line.
        ASSERT_EQ(Drawn("QRLblVariante").size(), 1);
        EXPECT_EQ(Drawn("QRLblVariante")[0].Text, "( " + LangText(6563) + ": " + c.Variant + " )");
        for (const char* name :
             {"QRLblFrontAB", "QRLblFrontCD", "QRLblFrontGH", "QRLblFrontJK", "QRLblFrontEF", "QRLblFrontLM",
              "QRLblRearN", "QRLblRearOP", "QRLblRearQR", "QRLblRearST", "QRLblRearUV", "QRLblRearWX"}) {
            SCOPED_TRACE(name);
            const QList<TReportDrawnObject> label = Drawn(name);
            // A hidden label must draw nothing; every other label must draw exactly once.
            if (c.Hidden.contains(name)) {
                EXPECT_TRUE(label.isEmpty());
                continue;
            }
            ASSERT_EQ(label.size(), 1);
            const bool marked = c.Highlighted.contains(name);
            // A marked label is bold, italic and red. An unmarked one must be neither red nor both
            // bold and italic.
            EXPECT_EQ(label[0].Font.bold() && label[0].Font.italic(), marked);
            EXPECT_EQ(label[0].Color == QColor(Qt::red), marked);
        }
        const TReportObject* front = w->frxReportPrtCfg.FindObject("QRImageKXfront");
        EXPECT_EQ(front->Picture.pixelColor(0, 0),
                  QColor(c.Family == QByteArray("02801") ? Qt::blue : Qt::darkGray));
    }
}

// Every text of the plan lies within its object and the object within the
// page, in each language, with long channel and connection texts: nothing
// runs past the page's right edge.
TEST_F(TerminalPlanTest, EveryLineFitsThePage)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    stationSlots = {0, 101, 0, 1, 0, 0};
    // Long channel names, a line break and a long type text make the rows wide. Row 2's name has
    // no blank, so it cannot be wrapped at a word.
    rows[1] = Row("0001  /  Pegel am Wehr des Oberwassers links\r\n0002  /  Temperatur", "A", -1,
                  "Voltage  0 - 10 V  (galvanically isolated input)");
    rows[2] = Row("0003  /  Niederschlagsintensitaet_ohne_jede_Leerstelle_im_Namen", "B", -1);
    // Row 46 is built from a language text; sawLongRow later proves that this row was printed.
    rows[46] =
        Row("Korvo 1000  /  " + ToAnsi(LangText(5950)) + " N 1-2 & N 3-4", "N", -1, ToAnsi(LangText(5950)));
    // The same check runs for four values of LanguageOffset, with a new window each time.
    for (int language : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(language);
        LanguageOffset = language;
        auto w = Window();
        w->PrintKlemmenplan();
        ASSERT_FALSE(drawn.isEmpty());
        bool sawLongRow = false;
        for (const TReportDrawnObject& o : drawn) {
            // Pictures and empty cells have no text to measure.
            if (o.Picture || o.Text.isEmpty())
                continue;
            sawLongRow = sawLongRow || o.Text.contains("N 3-4");
            // The text is measured at the object's own width with a height of 1e6, so the width
            // alone decides where it wraps. The result must then fit the rectangle both ways, with
            // half a point allowed for rounding.
            const QRectF need =
                QFontMetricsF(o.Font).boundingRect(QRectF(0, 0, o.Rect.width(), 1e6), o.Flags, o.Text);
            EXPECT_LE(need.width(), o.Rect.width() + 0.5)
                << o.Name.toStdString() << ": " << o.Text.toStdString();
            EXPECT_LE(need.height(), o.Rect.height() + 0.5)
                << o.Name.toStdString() << ": " << o.Text.toStdString();
            // The right edge may reach the page width less the margin, again with half a point
            // allowed.
            EXPECT_LE(o.Rect.right(), TReport::PageWidth - TReport::Margin + 0.5) << o.Name.toStdString();
        }
        EXPECT_TRUE(sawLongRow);
    }
}

// The main window's terminal plan, previewed into a PDF.
class TerminalPlanOfTheMainWindow : public ExportTreeFixture
{
protected:
    // Builds on ExportTreeFixture's main window, tree and station node. The preview hook here only
    // prints to plan.pdf and keeps the page count.
    void SetUp() override
    {
        ExportTreeFixture::SetUp();
        ReportPreview = [this](TReport& report, QWidget*) {
            QPdfWriter pdf(prog.file("plan.pdf"));
            printedPages = report.Print(pdf);
        };
    }
    int printedPages = 0;
};

// After the preview closes, the main window shows the page of the selected
// block again, as before printing.
TEST_F(TerminalPlanOfTheMainWindow, ThePageOfTheSelectedBlockComesBack)
{
    // The window is shown so that isVisible reflects whether the page is really on screen.
    w->show();
    tree().SetSelected(stationNode);
    ASSERT_EQ(CurrentFuncObj, stationNode->Data());
    // The block's page is a frame or, when there is none, a group box; the test checks whichever
    // is set.
    QWidget* page = CurrentFrame ? static_cast<QWidget*>(CurrentFrame) : static_cast<QWidget*>(CurrentGrpBox);
    ASSERT_TRUE(page && page->isVisible());

    // The menu action prints through the hook. Afterwards the selection, the current function
    // object and a visible page must all be as they were before.
    w->MnuPrintKlemmenplanClick(nullptr);
    EXPECT_GE(printedPages, 1);
    EXPECT_EQ(tree().Selected(), stationNode);
    EXPECT_EQ(CurrentFuncObj, stationNode->Data());
    page = CurrentFrame ? static_cast<QWidget*>(CurrentFrame) : static_cast<QWidget*>(CurrentGrpBox);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(PrintoutsTest, DeviceViewOfTheLargerModel)
{
    WritePicture("KX1kfront.bmp");
    WritePicture("KX0k5front.bmp");
    // KomObj points at this local object only while the view is created and shown, and it is
    // cleared before kom goes out of scope.
    TKomObj kom;
    kom.DeviceString = "ZAV 028/Korvo1000 V1.23";
    KomObj = &kom;
    // The family set here differs from the device's; the final checks show that the view puts it
    // back after using the device string.
    SetFamilyFlagsFromSelDeviceNo("025");
    std::unique_ptr<TFrmPrintSlotInfo> view(CreateFrmPrintSlotInfo(nullptr));
    view->ShowReport(WithCrc("S001M108;S002M103;S003M001;S004M004;S005M008;"));
    KomObj = nullptr;
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(PdfWritten());
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(Drawn("QRLblTitleMs").value(0).Text, "Korvo 1000  -  " + LangText(6561));
    EXPECT_EQ(Drawn("QRLblTitleVariante").value(0).Text, "( " + LangText(6562) + ": D145 )");
    EXPECT_EQ(Drawn("QRLblABtxt").value(0).Text, "UMTS module (108)");
    EXPECT_EQ(Drawn("QRLblGHtxt").value(0).Text, "ANALOG");
    EXPECT_EQ(Drawn("QRLblJKtxt").value(0).Text, "OUT STATUS");
    EXPECT_EQ(Drawn("QRLblLMtxt").value(0).Text, "BARO / RS485");
    EXPECT_EQ(Drawn("QRLblSTtxt").value(0).Text, "");
    EXPECT_EQ(Drawn("QRLblUVtxt").value(0).Text, "OUT 4-20mA");
    // QRImageKX1kfront is drawn and QRImageKX0k5front is not.
    EXPECT_EQ(Drawn("QRImageKX1kfront").size(), 1);
    EXPECT_TRUE(Drawn("QRImageKX0k5front").isEmpty());
    EXPECT_EQ(Drawn("QRLblEFtxt").value(0).Text, "IMPULS/STATUS / LAN");
    // The family chosen in the main window is back.
    EXPECT_FALSE(DeviceType28Flag);
    EXPECT_FALSE(Subtype02801Flag);
}

TEST_F(PrintoutsTest, DeviceViewOfTheSmallerModel)
{
    WritePicture("KX1kfront.bmp");
    WritePicture("KX0k5front.bmp");
    TKomObj kom;
    kom.DeviceString = "ZAV 028/Korvo500 V1.23";
    KomObj = &kom;
    SetFamilyFlagsFromSelDeviceNo("02800");
    TPrintSlotInfoWindow view(nullptr);
    // The position of QRLblCD before the report is kept, to measure how far it moves.
    const qreal cdLeft = view.frxReportPrtSlotInfo.FindObject("QRLblCD")->Rect.left();
    view.ShowReport(WithCrc("S001M100;S003M003;"));
    KomObj = nullptr;
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(Drawn("QRLblTitleMs").value(0).Text, "Korvo 500  -  " + LangText(6561));
    // Objects this model does not draw.
    for (const char* hidden : {"QRImageKX1kfront", "QRImageKX1krear", "QRLblEF", "QRLblEFtxt", "QRLblLM",
                               "QRLblLMtxt", "QRLblQR", "QRLblQRtxt", "QRLblWX", "QRLblWXtxt", "QRLblABtxt"})
        EXPECT_TRUE(Drawn(hidden).isEmpty()) << hidden;
    EXPECT_EQ(Drawn("QRImageKX0k5front").size(), 1);
    // For this model, QRLblCD moves 12 units to the left.
    EXPECT_EQ(view.frxReportPrtSlotInfo.FindObject("qrlblcd")->Rect.left(), cdLeft - 12);
    EXPECT_EQ(Drawn("QRLblTitleVariante").value(0).Text, "( " + LangText(6562) + ": A20 )");
    // With 02800 chosen before, the flags after the report are those of 02800 again.
    EXPECT_TRUE(DeviceType28Flag);
    EXPECT_FALSE(Subtype02801Flag);
}

TEST_F(PrintoutsTest, DeviceViewRefusesBadSlotInformation)
{
    // Three kinds of bad input: a record the view rejects, a CRC that does not match, and text
    // with no slot information. Each is expected to give its own single error message.
    const struct
    {
        const char* Name;
        QByteArray SlotInfo;
        QString Message;
    } cases[] = {
        {"bad record", WithCrc("S001M105;S009M001;"), LangText(6405) + "!"},
        {"wrong CRC", "S001M105;CRC1", "CRC error in SLOT info!"},
        {"no slot information", "X", LangText(6404)},
    };
    SetFamilyFlagsFromSelDeviceNo("02801");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        dialogs.Messages.clear();
        // One answer for the single error box that each case is expected to show.
        dialogs.MessageAnswers << mrOk;
        TPrintSlotInfoWindow view(nullptr);
        view.ShowReport(c.SlotInfo);
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.Message);
        EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        // No report is previewed in any case, and the family flags set before the loop stay as
        // they were.
        EXPECT_EQ(previews, 0);
        EXPECT_TRUE(view.ClosecaFree);
        EXPECT_TRUE(DeviceType28Flag && Subtype02801Flag);
    }
}

// Report objects are found whatever the case of their names.
TEST(Report, ObjectsAndBandsByNameWithoutRegardToCase)
{
    TReport report;
    TReportBand& band = report.AddBand(TReportBandKind::Title, "QRBandTitle", 40);
    band.AddText("QRLblTitle1", QRectF(0, 0, 100, 20), "x", ReportFont(9));
    // FindObject and FindBand ignore case, and an unknown name gives nullptr.
    EXPECT_EQ(report.FindObject("qrlbltitle1"), band.Objects[0].get());
    EXPECT_EQ(report.FindBand("QRBANDTITLE"), &band);
    EXPECT_EQ(report.FindObject("QRLblTitle2"), nullptr);
}

// The separator row is one line of "=" across the type column, as the
// rendered plan shows it, not a run broken onto a second line.
TEST_F(TerminalPlanTest, SeparatorRowStaysOnOneLine)
{
    rows[1] = Row("0001  /  Level", "A", 0);
    auto w = Window();
    w->PrintKlemmenplan();
    const QList<TReportDrawnObject> types = Drawn("QRLblKlTyp");
    ASSERT_GE(types.size(), 2);
    // With one row, the second type cell is the separator's.
    const TReportDrawnObject& separator = types[1];
    ASSERT_TRUE(separator.Text.startsWith("==="));
    const QFontMetricsF metrics(separator.Font);
    const QRectF drawn =
        metrics.boundingRect(QRectF(0, 0, separator.Rect.width(), 1e6), separator.Flags, separator.Text);
    // Laid out in the cell's width, the text must take less than two lines, and its width alone
    // must fit with no wrapping.
    EXPECT_LT(drawn.height(), 2 * metrics.lineSpacing()) << separator.Text.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(separator.Text), separator.Rect.width());
}
