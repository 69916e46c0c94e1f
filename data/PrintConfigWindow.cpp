/*
 * Builds and feeds the terminal-plan report: a title band, a row band whose fields are bound by
 * name to a dataset, and a summary band with the logger's front and rear. The constructor wires
 * the dataset's First, Next, Eof and GetValue to member functions, and those walk LineCounter over
 * terminal indices, asking PrintTreeData for each record. PrintKlemmenplan clears BeforePrintDone,
 * prepares the report, previews it, then closes the window. PrepareReport fills the titles and,
 * for type 28 devices, borrows pictures from a temporary slot-info window and writes the card
 * variant code. Field values are cached by field name and pictures by file name.
 */
#include "data/PrintConfigWindow.h"

#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/SlotInfoCrc.h"
#include "common/Win1252.h"
#include "data/PrintSlotInfoWindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int HelpContextTerminalPlan = 104;
// Rows of the dataset: terminals 1 to 48, the separator row at 44, and the
// last index a row is looked up at.
constexpr int LastRow = 48;
constexpr int SeparatorRow = 44;
constexpr int LastLookedUp = 49;
constexpr const char* UnknownPicture = "unknown.bmp";
// The separator row's text in the type column.
constexpr const char* SeparatorText = "===============";

// Indexed by ImageNr, so the order must match the numbers PrintTreeData reports; the static_assert
// ties its length to TerminalPictureCount.
constexpr const char* TerminalPictures[] = {
    "UIn",          "IIn",         "IInShunt",    "PT100",        "ImpIn",          "FIn",
    "LF",           "NTC",         "RS232",       "RS485",        "RS485-2",        "RS485-4",
    "RS422",        "SDI",         "Status",      "SPIInOut",     "IInShnt2",       "BrixBlockS",
    "BrixBlockT",   "BrixBlockU",  "BrixBlockV",  "BrixBlockW",   "ZelPt100",       "ZelPuls12",
    "ZelPuls34",    "ZelStatus12", "ZelStatus34", "ZelPoti",      "ZelRS232",       "ZelRS485",
    "ZelRS485-2",   "ZelSDI12",    "ZelUinmV",    "ZelUinV",      "ZelIinInt",      "ZelIinExt",
    "ZelBaroRS485", "ZelBlockL",   "ZelBlockM",   "KX1I420mAOut", "KX1StatusOut12", "KX1StatusOut34",
    "KX1RJ45",      "KX1BlockN14", "KX1BlockN58",
};
static_assert(std::size(TerminalPictures) == TerminalPictureCount);

// The slot labels of the graphic: name, caption and left edge; front and
// rear pictures are drawn with these columns (see the device view).
struct TSlotLabel
{
    const char* Name;
    const char* Caption;
    qreal Left;
};
constexpr qreal GraphicPictureTop = 20;
constexpr qreal GraphicPictureHeight = 176;
constexpr qreal GraphicLabelTop = 200;
constexpr qreal GraphicLabelWidth = 40;
constexpr qreal RearLeft = 300;
constexpr TSlotLabel SlotLabels[] = {
    {"QRLblFrontAB", "A -- B", 0},
    {"QRLblFrontCD", "C -- D", 41},
    {"QRLblFrontGH", "G -- H", 81},
    {"QRLblFrontJK", "J -- K", 122},
    {"QRLblFrontEF", "E -- F", 162},
    {"QRLblFrontLM", "L -- M", 203},
    {"QRLblRearQR", "R -- Q", RearLeft},
    {"QRLblRearWX", "X -- W", RearLeft + 40},
    {"QRLblRearN", "N", RearLeft + 80},
    {"QRLblRearOP", "P -- O", RearLeft + 120},
    {"QRLblRearST", "T -- S", RearLeft + 160},
    {"QRLblRearUV", "V -- U", RearLeft + 201},
};
// The pair of front and rear labels of card positions 1 to 3.
constexpr const char* PositionLabels[3][2] = {
    {"QRLblFrontGH", "QRLblRearST"}, {"QRLblFrontJK", "QRLblRearUV"}, {"QRLblFrontLM", "QRLblRearWX"}};

// Band heights are 92, 46 and 280; row fields start at a height of 16 and grow with their wrapped
// text.
void BuildTerminalPlanLayout(TReport& report)
{
    TReportBand& title = report.AddBand(TReportBandKind::Title, QStringLiteral("QRBandTitle"), 92);
    title.AddText(QStringLiteral("QRLblTitle1"), QRectF(0, 0, TReport::ContentWidth, 28), {},
                  ReportFont(14, true));
    title.AddText(QStringLiteral("QRLblTitleDateTime"), QRectF(0, 34, TReport::ContentWidth, 16), {},
                  ReportFont(8));
    title.AddText(QStringLiteral("QRLblTitleMs"), QRectF(0, 56, TReport::ContentWidth, 24), {},
                  ReportFont(11, true));

    TReportBand& rows = report.AddBand(TReportBandKind::MasterData, QStringLiteral("QRBandKlemmeListe"), 46);
    // DataField equals the object's name, so the dataset's GetValue is asked with names such as
    // "QRLblKlNr" and must compare against exactly those.
    const auto field = [&rows](const char* name, const QRectF& rect, const QFont& font, int flags) {
        TReportObject& o = rows.AddText(QString::fromLatin1(name), rect, {}, font, flags);
        o.DataField = o.Name;
        return &o;
    };
    // Every text wraps within its column and the row grows to hold it: a
    // long channel or terminal text never runs past the page's edge.
    const int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    field("QRLblKlText", QRectF(0, 4, 96, 16), ReportFont(9), wrapped)->StretchHeight = true;
    field("QRLblKlNr", QRectF(100, 4, 70, 16), ReportFont(9, true), wrapped)->StretchHeight = true;
    // The terminal picture has no data field; GetValue sets its picture and visibility while
    // answering the number field.
    rows.AddPicture(QStringLiteral("QRImageKlBMP"), QRectF(176, 3, 120, 40));
    // The type column holds the separator row on one line in the report's
    // font, with a little room for a printer's finer metrics.
    const QFont typeFont = ReportFont(9);
    // At least 150 wide. If the separator text measures 120.3, ceil gives 121 + 2 = 123 and 150 is
    // kept; at 160.2 the column becomes 163 and the channel column starts at 304 + 163 + 6 = 473.
    const qreal typeWidth = std::max<qreal>(
        150, std::ceil(QFontMetricsF(typeFont).horizontalAdvance(QLatin1String(SeparatorText))) + 2);
    const qreal channelsLeft = 304 + typeWidth + 6;
    field("QRLblKlTyp", QRectF(304, 4, typeWidth, 40), typeFont, wrapped)->StretchHeight = true;
    // The channel column takes the remaining content width, so a wider type column narrows it.
    field("QRLblKlSs", QRectF(channelsLeft, 4, TReport::ContentWidth - channelsLeft, 16), ReportFont(9),
          wrapped)
        ->StretchHeight = true;

    TReportBand& graphic = report.AddBand(TReportBandKind::Summary, QStringLiteral("QRBandKXGrafik"), 280);
    graphic.AddText({}, QRectF(0, 0, 243, 16), QStringLiteral("FRONT"), ReportFont(9, true));
    graphic.AddText({}, QRectF(RearLeft, 0, 243, 16), QStringLiteral("REAR"), ReportFont(9, true));
    graphic
        .AddPicture(QStringLiteral("QRImageKXfront"), QRectF(0, GraphicPictureTop, 243, GraphicPictureHeight))
        .KeepAspect = false;
    graphic
        .AddPicture(QStringLiteral("QRImageKXrear"),
                    QRectF(RearLeft, GraphicPictureTop, 243, GraphicPictureHeight))
        .KeepAspect = false;
    for (const TSlotLabel& l : SlotLabels)
        graphic.AddText(QString::fromLatin1(l.Name), QRectF(l.Left, GraphicLabelTop, GraphicLabelWidth, 14),
                        QString::fromLatin1(l.Caption), ReportFont(7), Qt::AlignHCenter | Qt::AlignTop);
    // Hidden until PrepareReport writes the card code, so a device without the graphic never shows
    // it.
    TReportObject& variant =
        graphic.AddText(QStringLiteral("QRLblVariante"), QRectF(60, 236, 600, 20), {}, ReportFont(10, true));
    variant.Visible = false;
}

} // namespace

// Index 3 gives "PT100.BMP"; a negative or too large index gives an empty name.
QString TerminalPictureFile(int imageNr)
{
    if (imageNr < 0 || imageNr >= TerminalPictureCount)
        return {};
    return QString::fromLatin1(TerminalPictures[imageNr]) + QStringLiteral(".BMP");
}

TPrintConfigWindow::TPrintConfigWindow(QWidget* owner) : TFrmPrintConfig(owner)
{
    // Without the main window nothing is filled, and every record keeps an empty NrName, so each
    // terminal prints as an empty row.
    PrintTreeData = [](int index, TPrintTreeDataRec& rec, TSlotInfoArray& slotData) {
        if (FrmLP)
            FrmLP->GetPrintTreeData(index, rec, slotData);
    };
    frxReportPrtCfg.DocumentName = LangText(5703);
    BuildTerminalPlanLayout(frxReportPrtCfg);
    TReportDataSet& dataSet = frxReportPrtCfg.DataSet;
    dataSet.First = [this] { frxUserDataSetPrtCfgFirst(); };
    dataSet.Next = [this] { frxUserDataSetPrtCfgNext(); };
    dataSet.Eof = [this] { return frxUserDataSetPrtCfgCheckEOF(); };
    dataSet.GetValue = [this](const QString& field) { return frxUserDataSetPrtCfgGetValue(field); };
}

void TPrintConfigWindow::PrintKlemmenplan()
{
    // Cleared so each print builds the graphic afresh.
    BeforePrintDone = false;
    setProperty("HelpContext", HelpContextTerminalPlan);
    frxReportPrtCfg.HelpContext = HelpContextTerminalPlan;
    PrepareReport();
    ReportPreview(frxReportPrtCfg, parentWidget());
    // Closing only hides the window (see FormClose), so the report and cached pictures stay with
    // it.
    ClosecaFree = true;
    close();
}

void TPrintConfigWindow::PrepareReport()
{
    TReport& r = frxReportPrtCfg;
    const auto object = [&r](const char* name) { return r.FindObject(QString::fromLatin1(name)); };
    object("QRLblTitle1")->Text = FromAnsi(DeviceFamilyName(false)) + QStringLiteral("  -  ") +
                                  LangText(5703) + QStringLiteral("  ( ") + LangText(126) +
                                  QStringLiteral(" )");
    object("QRLblTitleDateTime")->Text =
        QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    TSlotInfoArray slotData{};
    TPrintTreeDataRec station;
    // Index 0 is the station record, and it also fills slotData for the card graphic.
    PrintTreeData(0, station, slotData);
    object("QRLblTitleMs")->Text = FromAnsi(station.NrName);

    // Clears texts left from an earlier run before the dataset feeds new rows.
    LineCounter = 1;
    for (const char* name : {"QRLblKlText", "QRLblKlNr", "QRLblKlTyp", "QRLblKlSs"})
        object(name)->Text.clear();
    object("QRImageKlBMP")->Visible = false;

    // Only type 28 devices get the front and rear graphic; the others return before
    // BeforePrintDone is checked.
    if (!DeviceType28Flag) {
        r.FindBand(QStringLiteral("QRBandKXGrafik"))->Visible = false;
        return;
    }
    // A second call in the same print stops here, so the MoveLeftBy shifts below are not applied
    // twice.
    if (BeforePrintDone)
        return;
    // The device view's layout lends its logger pictures.
    const auto source = std::make_unique<TPrintSlotInfoWindow>(this);
    const TReport& view = source->frxReportPrtSlotInfo;
    const auto picture = [&view](const char* name) {
        return view.FindObject(QString::fromLatin1(name))->Picture;
    };
    TSlotInfoArray slotInfo{};
    // A negative slot value marks a conflict; the card code uses its magnitude.
    for (int i = 0; i < int(slotData.size()); ++i)
        slotInfo[i] = std::abs(slotData[i]);
    // A card position two blocks want different cards for.
    for (int position = 0; position < 3; ++position)
        if (slotData[3 + position] < 0)
            HighlightSlotLabels(object(PositionLabels[position][0]), object(PositionLabels[position][1]));
    TReportObject* front = object("QRImageKXfront");
    TReportObject* rear = object("QRImageKXrear");
    TReportObject* variant = object("QRLblVariante");
    // The narrower subtype gets pictures 146 wide instead of 243, four labels shifted left by 97,
    // four labels hidden and the variant moved left by 50.
    if (Subtype02801Flag) {
        front->Rect.setWidth(146);
        rear->Rect.setWidth(146);
        for (const char* name : {"QRLblRearOP", "QRLblRearN", "QRLblRearUV", "QRLblRearST"})
            object(name)->MoveLeftBy(97);
        for (const char* name : {"QRLblFrontEF", "QRLblFrontLM", "QRLblRearQR", "QRLblRearWX"})
            object(name)->Visible = false;
        front->Picture = picture("QRImageKX0k5front");
        rear->Picture = picture("QRImageKX0k5rear");
        variant->MoveLeftBy(50);
    } else {
        front->Picture = picture("QRImageKX1kfront");
        rear->Picture = picture("QRImageKX1krear");
    }
    QString code = FromAnsi(SlotInfoToCardString(slotInfo));
    // A code starting with B or C gets "/D" after its first letter: "B…" becomes "B/D…".
    if (code.startsWith(u'B') || code.startsWith(u'C'))
        code.insert(1, QStringLiteral("/D"));
    variant->Text =
        QStringLiteral("( ") + LangText(6563) + QStringLiteral(": ") + code + QStringLiteral(" )");
    variant->Visible = true;
    BeforePrintDone = true;
}

void TPrintConfigWindow::frxUserDataSetPrtCfgFirst()
{
    LineCounter = 1;
}

void TPrintConfigWindow::frxUserDataSetPrtCfgNext()
{
    ++LineCounter;
}

bool TPrintConfigWindow::frxUserDataSetPrtCfgCheckEOF() const
{
    // The dataset ends once LineCounter passes terminal 48.
    return LineCounter > LastRow;
}

// The report asks each field of a row in turn: the first call moves LineCounter to the next
// terminal with a channel, and later calls stop at once because LineCounter already points there.
QVariant TPrintConfigWindow::frxUserDataSetPrtCfgGetValue(const QString& field)
{
    if (field == VarNameSave)
        return VarValueSave;
    VarNameSave = field;
    TReportObject* picture = frxReportPrtCfg.FindObject(QStringLiteral("QRImageKlBMP"));
    TPrintTreeDataRec rec;
    bool row = false;
    TSlotInfoArray slotData{};
    // Terminals without a channel print no row: the next one with one does.
    while (LineCounter != SeparatorRow && LineCounter <= LastLookedUp) {
        rec = TPrintTreeDataRec();
        PrintTreeData(LineCounter, rec, slotData);
        if (!rec.NrName.isEmpty()) {
            row = true;
            break;
        }
        ++LineCounter;
    }
    QString value;
    if (!row) {
        // The separator row, or past the last terminal an empty row.
        if (LineCounter == SeparatorRow && field == QLatin1String("QRLblKlTyp"))
            value = QLatin1String(SeparatorText);
        picture->Visible = false;
    } else if (field == QLatin1String("QRLblKlText")) {
        value = LangText(5739);
    } else if (field == QLatin1String("QRLblKlNr")) {
        value = FromAnsi(rec.KlemmenChar);
        // A picture only for a known image number and a terminal text other than "-".
        if (rec.ImageNr >= 0 && rec.KlemmenChar != "-")
            showTerminalPicture(rec.ImageNr);
        else
            picture->Visible = false;
    } else if (field == QLatin1String("QRLblKlTyp")) {
        value = FromAnsi(rec.Typ);
    } else if (field == QLatin1String("QRLblKlSs")) {
        // CR LF becomes LF so each line break in the wrapped text counts once.
        value = FromAnsi(rec.NrName).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // Cached with VarNameSave so a repeated request for the same field returns at once.
    VarValueSave = value;
    return VarValueSave;
}

void TPrintConfigWindow::showTerminalPicture(int imageNr)
{
    TReportObject* picture = frxReportPrtCfg.FindObject(QStringLiteral("QRImageKlBMP"));
    QString file = TerminalPictureFile(imageNr);
    // A name outside the table, or a file not found in the program folder by a case-insensitive
    // lookup, shows "unknown.bmp" instead.
    if (file.isEmpty() || FindFileNoCase(ProgDir, file).isEmpty())
        file = QString::fromLatin1(UnknownPicture);
    // Each file is loaded once per window; a picture that fails to load stays hidden.
    if (!pictures_.contains(file))
        pictures_.insert(file, ProgramFolderPicture(file));
    picture->Picture = pictures_.value(file);
    picture->Visible = !picture->Picture.isNull();
}

void TPrintConfigWindow::FormClose()
{
    // The owner frees the window; closing only hides it.
    hide();
}

void TPrintConfigWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}
