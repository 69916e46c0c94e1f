/*
 * Builds and runs the chart page. The left column holds the measurement settings, a hidden import
 * group and a scroll list of channel frames; the right side holds a Qt Charts view and a
 * navigation bar. Each non-header channel frame keeps its recorded values and the index of a
 * TChartSeries in ChartSeriesList; that series keeps the plotted points and one or more
 * QLineSeries pieces on a shared category bottom axis and value left axis. Values arrive either
 * from the cyclic measurement loop, which calls MeasureCallback per sub-command and appends one
 * row per cycle to the values file that InitChart claims, or from the telegram import, which feeds
 * the same frame-then-plot path. Paging and zoom work on the Bottom state together with
 * ValuesPerPage, PointCount and PageCount, and each change of Bottom must end in ApplyBottomAxis
 * so that the series and labels are redrawn for the new range.
 */
#include "sensortool/ui/ChartingFrame.h"

#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/CommandFileChoice.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/GraphValueFrame.h"
#include "sensortool/ui/SensorReport.h"
#include "sensortool/ui/ValueTableForm.h"

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// Ids of language texts, passed to GetLanguageText or SetLangTag; only the ids are fixed here.
constexpr int StartText = 930;
constexpr int StopText = 931;
constexpr int RepeatText = 932;
constexpr int DelayText = 933;
constexpr int ClearText = 934;
constexpr int ValuesPerPageText = 935;
constexpr int InvalidRepeatText = 936;
constexpr int InvalidDelayText = 937;
constexpr int DateText = 939;
constexpr int ValueText = 940;
constexpr int NumberOfValuesText = 941;
constexpr int MaximumText = 942;
constexpr int MinimumText = 943;
constexpr int StartTimeText = 944;
constexpr int EndTimeText = 945;
constexpr int SelectedValueText = 946;
constexpr int TimestampText = 947;
constexpr int ValueIndexText = 948;
constexpr int VisibleValuesText = 949;
constexpr int NextMeasurementText = 950;
constexpr int FirstPopupText = 951;
constexpr int ExportSuccessText = 981;
// Used with arg(), which fills in the file name of the existing export target.
constexpr int AppendToFileText = 7341;
constexpr int ExportFailedText = 982;
constexpr int SummaryText = 1000;
// Background of the even-numbered rows in the report's value tables; odd rows are white.
const QColor Silver(192, 192, 192);
// The telegram fields charted by the import, in channel order.
const char* const TelegramFields[] = {"01", "02", "07", "08", "10", "11", "12", "16", "17", "18", "24",
                                      "25", "26", "27", "28", "30", "31", "32", "33", "34", "35"};
// Lines of a telegram after its closing field that hold no field.
constexpr int TelegramTailLines = 63;
// A few points per pixel column are enough to draw a line faithfully.
constexpr int PointsPerColumn = 4;

// Draws a 9 by 9 transparent image holding an antialiased filled diamond whose corners touch the
// middle of each edge. RefreshSeries uses it as the light marker drawn at every point of a line.
QImage DiamondMarker(const QColor& colour)
{
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    const QPointF diamond[] = {{4.5, 0}, {9, 4.5}, {4.5, 9}, {0, 4.5}};
    p.drawPolygon(diamond, 4);
    return image;
}

// Picks a uniform 24-bit RGB colour. Pure white is swapped for a dark grey, because BuildChart
// gives the chart a white background and a white line would not show.
QColor RandomSeriesColour()
{
    // bounded(0x1000000u) returns 0 to 0xFFFFFF, which covers every 24-bit RGB value.
    QColor colour = QColor::fromRgb(QRandomGenerator::global()->bounded(0x1000000u));
    if (colour == QColor(Qt::white))
        colour = QColor(50, 50, 50);
    return colour;
}

// Halves go to the even neighbour, as the page arithmetic always did.
double RoundEven(double v)
{
    // Under the default rounding mode nearbyint rounds to nearest with ties to even, so 2.5 gives
    // 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// One record of a channel as its lines give it.
struct TChannelRow
{
    QString Date; // dd.mm.yyyy
    QString Time; // hh:nn:ss
    QString Value;
};

// All records of a channel in index order, read in one pass.
QList<TChannelRow> ChannelRows(const TValueChannel& channel)
{
    QList<TChannelRow> rows;
    // Records are split at CR LF, and SkipEmptyParts drops the empty piece after a final line
    // break. Every line still yields one row, so a row's position stays equal to its record
    // number.
    const QStringList lines = channel.ChannelValuesText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    rows.reserve(lines.size());
    for (const QString& line : lines) {
        const QStringList fields = line.split(u';');
        TChannelRow row;
        // A line with fewer than four fields leaves an empty row. Otherwise fields 1 and 2 are the
        // date and time and the last field is the value, e.g. "0;d;t;1.5" gives the value "1.5".
        if (fields.size() >= 4) {
            row.Date = fields[1];
            row.Time = fields[2];
            row.Value = fields.last();
        }
        rows.append(row);
    }
    return rows;
}

// A number in the general format with the system's decimal separator.
QString GeneralNumber(double value, int digits)
{
    // The C locale always writes '.', and 'g' keeps the given number of significant digits:
    // 12.3456789 with 7 digits gives "12.34568" before the separator is swapped.
    return NormalizeDecimalSeparator(QLocale::c().toString(value, 'g', digits));
}

// Lines as a text list gives them: CR LF, LF or CR end a line, and a last
// line ending adds no empty line.
QStringList TextLines(const QString& text)
{
    // Compiled once. CR LF comes first in the alternation so it counts as one break: "a\r\nb\n"
    // splits into "a", "b", "" and the empty tail is then dropped.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A telegram's "day.month.year hour:minute:second", read with "." and ":"
// whatever the system's separators; the time may be missing (midnight) or
// lack its seconds. Invalid when the text is no such date.
QDateTime ReadTelegramTime(const QString& text)
{
    // Day and month take one or two digits and the year four or two; the time part is optional,
    // and so are its seconds.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // A two-digit year becomes 2000 plus those digits.
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
    // QDate rejects a day or month outside the calendar, e.g. day 31 of month 2, and the check
    // below then returns an invalid result.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    // Missing seconds capture as an empty string, which toInt reads as 0: hour "7" and minute "8"
    // give 07:08:00.
    const QTime time = m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// The field key lies at the first or second character of the line.
bool FieldAtStart(const QString& line, const QString& key)
{
    // Searching only the first key.size()+1 characters finds the key at position 0 or 1, so a line
    // may carry one leading character of any kind before its key.
    return QStringView(line).left(key.size() + 1).indexOf(key) >= 0;
}

bool ReadNumber(const QString& text, double& value)
{
    bool ok = false;
    // After trimming and normalising, commas become dots, so "1,5" and "1.5" both read as 1.5 in
    // the C locale. A non-finite result counts as a failure.
    value = QLocale::c().toDouble(NormalizeDecimalSeparator(text.trimmed()).replace(u',', u'.'), &ok);
    return ok && std::isfinite(value);
}
} // namespace

TChartingFrame::TChartingFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartingFrame"));
    // The left column holds the settings, the import group and the channel list; the right side
    // holds the chart above the navigation bar. BuildSettingsPanel and BuildFendralGroup must run
    // before their panels are added here, because those calls create the widgets.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    SensorListPanel = new QFrame(this);
    SensorListPanel->setObjectName(QStringLiteral("SensorListPanel"));
    auto* left = new QVBoxLayout(SensorListPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    BuildSettingsPanel();
    left->addWidget(MeasurementSettingsPanel);
    FendralDataGrp = new QGroupBox(QStringLiteral("Fendral Data"), SensorListPanel);
    FendralDataGrp->setObjectName(QStringLiteral("FendralDataGrp"));
    FendralDataGrp->hide();
    BuildFendralGroup();
    left->addWidget(FendralDataGrp);
    ValueChooseScrollbox = new QScrollArea(SensorListPanel);
    ValueChooseScrollbox->setObjectName(QStringLiteral("ValueChooseScrollbox"));
    ValueChooseScrollbox->setWidgetResizable(true);
    ValueChooseScrollbox->setFocusPolicy(Qt::StrongFocus);
    auto* content = new QWidget;
    channelLayout_ = new QVBoxLayout(content);
    channelLayout_->setContentsMargins(0, 0, 0, 0);
    channelLayout_->setSpacing(0);
    // The trailing stretch keeps the channel frames packed at the top. AddChannelFrame inserts new
    // frames just before it.
    channelLayout_->addStretch();
    ValueChooseScrollbox->setWidget(content);
    // A child of the list content, outside its layout, and hidden.
    EmblemImage = new QLabel(content);
    EmblemImage->setObjectName(QStringLiteral("EmblemImage"));
    EmblemImage->setPixmap(QPixmap::fromImage(MakerEmblemPicture()));
    EmblemImage->hide();
    left->addWidget(ValueChooseScrollbox, 1);
    outer->addWidget(SensorListPanel);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    BuildChart();
    rightLayout->addWidget(ChartView, 1);
    BuildNavigation();
    rightLayout->addWidget(ChartCommandPanel);
    outer->addWidget(right, 1);
    BuildPopup();

    // The scroll box takes focus when the pointer enters it or presses on it, and a press on the
    // settings panel gives focus to the chart view; eventFilter handles both.
    ValueChooseScrollbox->installEventFilter(this);
    MeasurementSettingsPanel->installEventFilter(this);
}

TChartingFrame::~TChartingFrame()
{
    // A run still waiting must not touch the frame any more.
    MeasurementRunning = false;
    // Gives back the temporary file that InitChart claimed.
    ReleaseDataFile(ChartValuesFile);
}

void TChartingFrame::BuildSettingsPanel()
{
    MeasurementSettingsPanel = new QFrame(SensorListPanel);
    MeasurementSettingsPanel->setObjectName(QStringLiteral("MeasurementSettingsPanel"));
    RepeatLabel = new QLabel(MeasurementSettingsPanel);
    RepeatLabel->setObjectName(QStringLiteral("RepeatLabel"));
    SetLangTag(RepeatLabel, RepeatText);
    RepeatEdit = new QLineEdit(QStringLiteral("1"), MeasurementSettingsPanel);
    RepeatEdit->setObjectName(QStringLiteral("RepeatEdit"));
    InfinitecheckBox = new QCheckBox(QStringLiteral("Infinite"), MeasurementSettingsPanel);
    InfinitecheckBox->setObjectName(QStringLiteral("InfinitecheckBox"));
    DelayLabel = new QLabel(MeasurementSettingsPanel);
    DelayLabel->setObjectName(QStringLiteral("DelayLabel"));
    SetLangTag(DelayLabel, DelayText);
    DelayCombobox = new QComboBox(MeasurementSettingsPanel);
    DelayCombobox->setObjectName(QStringLiteral("DelayCombobox"));
    DelayCombobox->setEditable(true);
    // Seconds between measurements, because the run waits DelayMs(1000) once per counted step. The
    // box is editable, so any whole number can be typed; StartMeasurementButtonClick parses it.
    DelayCombobox->addItems(
        {"0", "1", "2", "3", "4", "5", "6", "10", "30", "60", "120", "180", "240", "300"});
    StartMeasurementButton = new QPushButton(MeasurementSettingsPanel);
    StartMeasurementButton->setObjectName(QStringLiteral("StartMeasurementButton"));
    SetLangTag(StartMeasurementButton, StartText);
    ClearAllButton = new QPushButton(MeasurementSettingsPanel);
    ClearAllButton->setObjectName(QStringLiteral("ClearAllButton"));
    SetLangTag(ClearAllButton, ClearText);
    // Sized by the captions in every language: nothing overlaps or is cut.
    auto* grid = new QGridLayout(MeasurementSettingsPanel);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->addWidget(RepeatLabel, 0, 0, 1, 2);
    grid->addWidget(DelayLabel, 0, 2);
    grid->addWidget(RepeatEdit, 1, 0);
    grid->addWidget(InfinitecheckBox, 1, 1);
    grid->addWidget(DelayCombobox, 1, 2);
    grid->addWidget(StartMeasurementButton, 2, 0, 1, 2);
    grid->addWidget(ClearAllButton, 2, 2);
    // Only the checkbox and delay columns grow, so the repeat edit keeps the width limits set
    // below.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    RepeatEdit->setMinimumWidth(40);
    RepeatEdit->setMaximumWidth(60);
    DelayCombobox->setMinimumWidth(60);
    connect(StartMeasurementButton, &QPushButton::clicked, this,
            &TChartingFrame::StartMeasurementButtonClick);
    connect(ClearAllButton, &QPushButton::clicked, this, &TChartingFrame::ClearAllButtonClick);
}

void TChartingFrame::BuildChart()
{
    // Points are plotted at their index as x. The bottom axis is a category axis whose labels
    // UpdateBottomLabels places at chosen indices, while the left axis is a plain value axis.
    ValuesChart = new QChart;
    ValuesChart->setBackgroundBrush(Qt::white);
    ValuesChart->setMargins(QMargins(1, 1, 1, 1));
    ValuesChart->legend()->setAlignment(Qt::AlignTop);
    ValuesChart->legend()->setShowToolTips(true);
    BottomAxis = new QCategoryAxis(ValuesChart);
    BottomAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    BottomAxis->setGridLineVisible(false);
    BottomAxis->setMinorTickCount(0);
    // The timestamp labels are drawn vertically so that many fit side by side.
    BottomAxis->setLabelsAngle(-90);
    LeftAxis = new QValueAxis(ValuesChart);
    ValuesChart->addAxis(BottomAxis, Qt::AlignBottom);
    ValuesChart->addAxis(LeftAxis, Qt::AlignLeft);
    ChartView = new QChartView(ValuesChart, this);
    ChartView->setObjectName(QStringLiteral("ValuesChart"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->viewport()->setCursor(Qt::CrossCursor);
    // Presses on the plot go through eventFilter, which looks for a point under the cursor, then
    // shows a hint or the popup menu.
    ChartView->viewport()->installEventFilter(this);
    // The right button is handled in eventFilter, which opens ValueChartPopUp itself.
    ChartView->setContextMenuPolicy(Qt::NoContextMenu);

    // Countdown overlay shown between measurements. It is a child of the view, and eventFilter
    // lets the user drag it.
    InfoPanel = new QFrame(ChartView);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    InfoPanel->setAutoFillBackground(true);
    auto* info = new QVBoxLayout(InfoPanel);
    InfoHeaderPanel = new QLabel(InfoPanel);
    InfoHeaderPanel->setObjectName(QStringLiteral("InfoHeaderPanel"));
    SetLangTag(InfoHeaderPanel, NextMeasurementText);
    CounterLabel = new QLabel(InfoPanel);
    CounterLabel->setObjectName(QStringLiteral("CounterLabel"));
    CounterLabel->setAlignment(Qt::AlignCenter);
    QFont big = CounterLabel->font();
    big.setPointSize(24);
    big.setBold(true);
    CounterLabel->setFont(big);
    info->addWidget(InfoHeaderPanel);
    info->addWidget(CounterLabel);
    InfoPanel->resize(160, 80);
    InfoPanel->hide();
    InfoPanel->installEventFilter(this);
    // With tracking on, mouse moves reach eventFilter without a pressed button, which colours the
    // panel on hover.
    InfoPanel->setMouseTracking(true);

    // Holds the title and text of a clicked point; ShowHintAt places and sizes it.
    HintPanel = new QFrame(ChartView);
    HintPanel->setObjectName(QStringLiteral("HintPanel"));
    HintPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    HintPanel->setAutoFillBackground(true);
    auto* hint = new QVBoxLayout(HintPanel);
    HintTitelLabel = new QLabel(HintPanel);
    HintTitelLabel->setObjectName(QStringLiteral("HintTitelLabel"));
    HintTextLabel = new QLabel(HintPanel);
    HintTextLabel->setObjectName(QStringLiteral("HintTextLabel"));
    hint->addWidget(HintTitelLabel);
    hint->addWidget(HintTextLabel);
    HintPanel->resize(170, 90);
    HintPanel->hide();
}

void TChartingFrame::BuildNavigation()
{
    ChartCommandPanel = new QFrame(this);
    ChartCommandPanel->setObjectName(QStringLiteral("ChartCommandPanel"));
    // Side by side when the page is wide enough, else one above the other.
    auto* bar = new QBoxLayout(QBoxLayout::TopToBottom, ChartCommandPanel);
    bar->setContentsMargins(0, 0, 0, 0);
    NavButtonPanel = new QFrame(ChartCommandPanel);
    NavButtonPanel->setObjectName(QStringLiteral("NavButtonPanel"));
    auto* navigation = new QHBoxLayout(NavButtonPanel);
    navigation->setContentsMargins(5, 3, 5, 3);
    // Creates a navigation tool button in the row, names it, and connects its click to the given
    // member slot.
    const auto button = [this, navigation](const char* name, const char* caption,
                                           void (TChartingFrame::*slot)()) {
        auto* b = new QToolButton(NavButtonPanel);
        b->setText(QString::fromLatin1(caption));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        navigation->addWidget(b);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    FullBackButton = button("FullBackButton", "|<", &TChartingFrame::FullBackClick);
    PageBackButton = button("PageBackButton", "<<", &TChartingFrame::PageBackClick);
    SimpleBackButton = button("SimpleBackButton", "<", &TChartingFrame::SimpleBackClick);
    CurrentPageLabel = new QLabel(QStringLiteral("1/1"), NavButtonPanel);
    CurrentPageLabel->setObjectName(QStringLiteral("CurrentPageLabel"));
    CurrentPageLabel->setAlignment(Qt::AlignCenter);
    CurrentPageLabel->setMinimumWidth(50);
    navigation->addWidget(CurrentPageLabel);
    SimpleForwardButton = button("SimpleForwardButton", ">", &TChartingFrame::SimpleForwardClick);
    PageForwardButton = button("PageForwardButton", ">>", &TChartingFrame::PageForwardClick);
    FullForwardButton = button("FullForwardButton", ">|", &TChartingFrame::FullForwardClick);
    bar->addWidget(NavButtonPanel, 1);

    NavPagePanel = new QFrame(ChartCommandPanel);
    NavPagePanel->setObjectName(QStringLiteral("NavPagePanel"));
    // Two rows: the page size, then the value range.
    auto* page = new QGridLayout(NavPagePanel);
    page->setContentsMargins(5, 0, 5, 0);
    ValueperPageLabel = new QLabel(NavPagePanel);
    ValueperPageLabel->setObjectName(QStringLiteral("ValueperPageLabel"));
    SetLangTag(ValueperPageLabel, ValuesPerPageText);
    ValuesperpageCombobox = new QComboBox(NavPagePanel);
    ValuesperpageCombobox->setObjectName(QStringLiteral("ValuesperpageCombobox"));
    ValuesperpageCombobox->setEditable(true);
    // Index 0, "ALL", and the items with empty text both lead to ValuesPerPage 0, which shows
    // every value; see ValuesperpageComboboxChange.
    ValuesperpageCombobox->addItems(
        {"ALL", "5", "10", "20", "30", "40", "50", "100", "200", "500", "1000", "2000", "", ""});
    YMinLabel = new QLabel(QStringLiteral("Y-Min:"), NavPagePanel);
    YMinLabel->setObjectName(QStringLiteral("YMinLabel"));
    YMinEdit = new QLineEdit(NavPagePanel);
    YMinEdit->setObjectName(QStringLiteral("YMinEdit"));
    YMaxLabel = new QLabel(QStringLiteral("Y-Max:"), NavPagePanel);
    YMaxLabel->setObjectName(QStringLiteral("YMaxLabel"));
    YMaxEdit = new QLineEdit(NavPagePanel);
    YMaxEdit->setObjectName(QStringLiteral("YMaxEdit"));
    TotalPagesEdit = new QLineEdit(QStringLiteral("1"), NavPagePanel);
    TotalPagesEdit->setObjectName(QStringLiteral("TotalPagesEdit"));
    TotalPagesEdit->setReadOnly(true);
    TotalPagesEdit->setFixedWidth(30);
    page->addWidget(ValueperPageLabel, 0, 0, 1, 2);
    page->addWidget(ValuesperpageCombobox, 0, 2);
    page->addWidget(TotalPagesEdit, 0, 3);
    page->addWidget(YMinLabel, 1, 0);
    page->addWidget(YMinEdit, 1, 1);
    page->addWidget(YMaxLabel, 1, 2);
    page->addWidget(YMaxEdit, 1, 3);
    ValuesperpageCombobox->setMinimumWidth(60);
    YMinEdit->setMinimumWidth(50);
    YMaxEdit->setMinimumWidth(50);
    bar->addWidget(NavPagePanel, 1);
    // activated covers picking from the list, and textEdited covers typing. Typed text that
    // differs from the current item's text counts as no paging.
    connect(ValuesperpageCombobox, &QComboBox::activated, this, &TChartingFrame::ValuesperpageComboboxChange);
    connect(ValuesperpageCombobox->lineEdit(), &QLineEdit::textEdited, this,
            &TChartingFrame::ValuesperpageComboboxChange);
    // A key release in either edit goes to YRangeEditKeyUp.
    YMinEdit->installEventFilter(this);
    YMaxEdit->installEventFilter(this);
}

void TChartingFrame::BuildPopup()
{
    ValueChartPopUp = new QMenu(this);
    ValueChartPopUp->setObjectName(QStringLiteral("ValueChartPopUp"));
    // The order of these keys follows the pi... indices of PopupItems. HandleChartKey maps Ctrl+F1
    // to Ctrl+F8 onto items 0 to 7, so the first eight entries must stay in that order.
    const QKeySequence keys[PopupItemCount] = {
        QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F2),
        QKeySequence(Qt::CTRL | Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_F4),
        QKeySequence(Qt::CTRL | Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_F6),
        QKeySequence(Qt::CTRL | Qt::Key_F7), QKeySequence(Qt::CTRL | Qt::Key_F8),
        QKeySequence(Qt::Key_Plus),          QKeySequence(Qt::KeypadModifier | Qt::Key_Slash),
        QKeySequence(Qt::Key_F12),           QKeySequence(Qt::CTRL | Qt::Key_A)};
    // Item i takes the language text FirstPopupText + i as its caption tag, so the captions follow
    // consecutive text ids.
    for (int i = 0; i < PopupItemCount; ++i) {
        QAction* a = ValueChartPopUp->addAction(QString());
        SetLangTag(a, FirstPopupText + i);
        a->setShortcut(keys[i]);
        // The shortcut fires only while the focus is on a widget that holds the action or on one
        // of its children.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupItems[i] = a;
    }
    // The shortcuts work while the chart page has the focus too.
    addActions(ValueChartPopUp->actions());
    // Both need a clicked point. eventFilter shows them when a press hits a point, and
    // ShowSeriesTable and ShowSeriesInfo hide them again after use.
    PopupItems[piSeriesTable]->setVisible(false);
    PopupItems[piSeriesInfo]->setVisible(false);
    connect(PopupItems[piCopyBitmap], &QAction::triggered, this, &TChartingFrame::CopyAsBitmap);
    connect(PopupItems[piSaveVisible], &QAction::triggered, this, &TChartingFrame::SaveVisibleValues);
    connect(PopupItems[piSaveAll], &QAction::triggered, this, &TChartingFrame::SaveAllValues);
    connect(PopupItems[piGeneratePdf], &QAction::triggered, this, &TChartingFrame::GenerateReport);
    connect(PopupItems[piSeriesTable], &QAction::triggered, this, &TChartingFrame::ShowSeriesTable);
    connect(PopupItems[piVisibleSeriesTable], &QAction::triggered, this,
            &TChartingFrame::ShowVisibleSeriesTable);
    connect(PopupItems[piSeriesInfo], &QAction::triggered, this, &TChartingFrame::ShowSeriesInfo);
    connect(PopupItems[piAutoScaling], &QAction::triggered, this, &TChartingFrame::AutoScaling);
    // Zoom divides the half-widths of both ranges by the factor, so 1.1 narrows the view and 0.9
    // widens it.
    connect(PopupItems[piZoomIn], &QAction::triggered, this, [this] { Zoom(1.1); });
    connect(PopupItems[piZoomOut], &QAction::triggered, this, [this] { Zoom(0.9); });
    connect(PopupItems[piZoom100], &QAction::triggered, this, &TChartingFrame::Zoom100);
    connect(PopupItems[piZoomOutFull], &QAction::triggered, this, &TChartingFrame::ZoomOutFull);
}

void TChartingFrame::InitChart(const QString& address)
{
    Q_UNUSED(address);
    // The telegram import group appears only in SpecialMode.
    FendralDataGrp->setVisible(SpecialMode);
    HintPanel->resize(170, 90);
    ChartCommands.clear();
    ClearChart();
    // ChartCommands has just been cleared, but CurrentChartCommand keeps its value, so the frames
    // of the last added command are built again.
    RebuildChannels();
    UpdateChartLanguage();
    ReleaseDataFile(ChartValuesFile);
    // Any earlier values file is released first. The new name is the app data folder,
    // "_chartvalues_" and the current time as yyyyMMddhhmmss, with the extension ".tmp".
    ChartValuesFile =
        ClaimDataFile(GetAppDataFolder() + QStringLiteral("_chartvalues_") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")),
                      QStringLiteral(".tmp"));
}

void TChartingFrame::AddCommand(TCommand* command)
{
    // A null command changes nothing.
    if (!command)
        return;
    CurrentChartCommand = command;
    command->Charted = true;
    ChartCommands.append(command);
    // RebuildChannels adds frames for this command after the existing ones, so the channels of
    // earlier commands stay in the list.
    RebuildChannels();
}

void TChartingFrame::UpdateChartLanguage()
{
    TranslateComponentTexts(this);
    TranslateComponentTexts(ValueChartPopUp);
    // The button carries the start text's tag; while a run is going, its caption has to be the
    // stop text.
    if (MeasurementRunning)
        StartMeasurementButton->setText(GetLanguageText(StopText));
}

void TChartingFrame::HandleChartKey(int key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    // Qt's key codes for F1 to F8 are consecutive, so Ctrl+F3 triggers PopupItems[2].
    if (ctrl && key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        PopupItems[key - Qt::Key_F1]->trigger();
    } else if (key == Qt::Key_F12) {
        PopupItems[piZoom100]->trigger();
    } else if (key == Qt::Key_Plus && (shift & Qt::KeypadModifier)) {
        PopupItems[piZoomIn]->trigger();
    } else if (key == Qt::Key_Minus && (shift & Qt::KeypadModifier)) {
        PopupItems[piZoomOut]->trigger();
    } else if (ctrl && key == Qt::Key_A) {
        PopupItems[piZoomOutFull]->trigger();
    }
}

// ---------------------------------------------------------------------------
// Channels

TGraphValueFrame* TChartingFrame::AddChannelFrame(int valueIndex, const QString& name, const QString& prefix,
                                                  bool header)
{
    // The frame takes the height its two lines of text need.
    auto* frame = new TGraphValueFrame(ValueChooseScrollbox->widget());
    // The object name ends in a random number below 999999.
    frame->setObjectName(QStringLiteral("ValueFrame") +
                         QString::number(QRandomGenerator::global()->bounded(999999)));
    frame->FocusTarget = ValueChooseScrollbox;
    // Each callback reaches its series through SeriesAt, which returns nullptr for an index
    // outside the list, so a stale or unset index does nothing.
    frame->OnDisplaySwitch = [this](bool on, int index) {
        if (TChartSeries* series = SeriesAt(index)) {
            series->Active = on;
            RefreshSeries(*series);
            ApplyLeftAxis();
            UpdateYRangeEdits();
        }
    };
    frame->OnClearValues = [this](int index) {
        if (TChartSeries* series = SeriesAt(index)) {
            series->Points.clear();
            RefreshSeries(*series);
            ApplyLeftAxis();
        }
    };
    frame->OnColourChange = [this](int index, const QColor& colour) {
        if (TChartSeries* series = SeriesAt(index)) {
            series->Colour = colour;
            RefreshSeries(*series);
        }
    };
    // A header frame's switch shows or hides all frames of its prefix; see SetSubCommandCharting.
    frame->OnHeaderSwitch = [this](const QString& p, bool on) { SetSubCommandCharting(p, on); };
    frame->hide();
    frame->InitChannel(valueIndex, name, prefix, header);
    // Inserted before the trailing stretch, so frames appear in the order they are added.
    channelLayout_->insertWidget(channelLayout_->count() - 1, frame);
    // Header frames get no series. Each value frame gets one series, whose index is its position
    // in ChartSeriesList.
    if (header) {
        headerFrames_.append(frame);
    } else {
        ChartChannels.append(frame);
        CreateSeries(frame);
    }
    return frame;
}

TChartSeries* TChartingFrame::SeriesAt(int index)
{
    // The returned pointer points into the list and stays valid only until the list grows or is
    // cleared.
    return index >= 0 && index < int(ChartSeriesList.size()) ? &ChartSeriesList[size_t(index)] : nullptr;
}

void TChartingFrame::CreateSeries(TGraphValueFrame* channel)
{
    TChartSeries series;
    series.Title = channel->ChannelName;
    series.Colour = RandomSeriesColour();
    // Hidden until the frame's display switch turns it on, or PlotLastValue copies the frame's
    // Displayed flag onto it.
    series.Active = false;
    channel->SeriesIndex = int(ChartSeriesList.size());
    channel->SetColour(series.Colour);
    ChartSeriesList.push_back(std::move(series));
    // Runs even with no points, so the series gets its first QLineSeries, colour and legend entry
    // at once.
    RefreshSeries(ChartSeriesList.back());
}

void TChartingFrame::RebuildChannels()
{
    if (!CurrentChartCommand)
        return;
    // Each GET sub-command with answers gets one header frame named by its prefix, then one frame
    // per answer, whose value index is the answer's position. Sub-commands without answers get no
    // frames.
    for (const auto& sub : CurrentChartCommand->GetCommands) {
        if (sub->Answers.empty())
            continue;
        const QString prefix = QString::fromLatin1(sub->Prefix);
        AddChannelFrame(0, prefix, prefix, true);
        for (size_t j = 0; j < sub->Answers.size(); ++j)
            AddChannelFrame(int(j), sub->Answers[j]->DisplayName(), prefix, false);
    }
    StackChannels();
}

void TChartingFrame::StackChannels()
{
    for (TGraphValueFrame* h : headerFrames_)
        h->show();
    // Channels of a switched-off sub-command stay hidden.
    for (TGraphValueFrame* f : ChartChannels) {
        // A frame stays visible unless a header frame with the same prefix is switched off.
        bool on = true;
        for (const TGraphValueFrame* h : headerFrames_)
            on = on && (h->ChannelPrefix != f->ChannelPrefix || h->HeaderActive());
        f->setVisible(on);
    }
}

void TChartingFrame::SetSubCommandCharting(const QString& prefix, bool on)
{
    for (TGraphValueFrame* f : ChartChannels) {
        if (f->ChannelPrefix == prefix)
            f->setVisible(on);
    }
    // Every chart command holding a sub-command with this prefix is switched as a whole, so the
    // command's other sub-commands also stop or resume being measured.
    for (TCommand* command : ChartCommands) {
        for (const auto& sub : command->GetCommands) {
            if (QString::fromLatin1(sub->Prefix) == prefix)
                command->Charted = on;
        }
    }
}

// ---------------------------------------------------------------------------
// Cyclic measurement

void TChartingFrame::EndRun()
{
    MeasurementRunning = false;
    StartMeasurementButton->setText(GetLanguageText(StartText));
    for (QWidget* w : {static_cast<QWidget*>(DelayCombobox), static_cast<QWidget*>(RepeatEdit),
                       static_cast<QWidget*>(NavPagePanel), static_cast<QWidget*>(InfinitecheckBox)})
        w->setEnabled(true);
    // Each run ends with the repeat count reset to 1, whatever was typed before.
    RepeatEdit->setText(QStringLiteral("1"));
    InfoPanel->hide();
    CancelRequested = false;
}

bool TChartingFrame::AppendChartRow(const QString& row)
{
    // The file is opened in append mode for each row and closed right after, so it is not held
    // open between cycles.
    QFile file(ChartValuesFile);
    const QByteArray line = ToAnsi(row) + "\r\n";
    // The row is converted by ToAnsi and ends in CR LF.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size();
    file.close();
    // The error is checked again after close, because a buffered write may only fail when it is
    // flushed. The message names the file with native separators.
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        ShowTranslatedMessageDialog(QDir::toNativeSeparators(ChartValuesFile) + QStringLiteral(": ") +
                                        file.errorString(),
                                    mtError, mbOK);
    return ok;
}

void TChartingFrame::StartMeasurementButtonClick()
{
    CancelRequested = false;
    // The same button stops a run. The click arrives through processEvents inside the running loop
    // below, which sees MeasurementRunning cleared and ends through EndRun.
    if (MeasurementRunning) {
        MeasurementRunning = false;
        QCoreApplication::processEvents();
        return;
    }
    StartMeasurementButton->setText(GetLanguageText(StopText));
    for (QWidget* w : {static_cast<QWidget*>(NavPagePanel), static_cast<QWidget*>(DelayCombobox),
                       static_cast<QWidget*>(RepeatEdit), static_cast<QWidget*>(InfinitecheckBox)})
        w->setEnabled(false);

    const bool endless = InfinitecheckBox->isChecked();
    qint64 remaining = 1;
    // Without "Infinite", the repeat count must be a whole number of 0 or more; 0 lets the loop
    // end at once. With "Infinite", remaining stays 1, because it is only counted down for a
    // finite run.
    if (!endless) {
        bool ok = false;
        const QString text = RepeatEdit->text();
        remaining = text.trimmed().toLongLong(&ok);
        if (!ok || remaining < 0) {
            ShowTranslatedMessageDialog(GetLanguageText(InvalidRepeatText) + text, mtError, mbOK);
            EndRun();
            return;
        }
    }
    // Empty delay text falls back to the first item, "0".
    if (DelayCombobox->currentText().isEmpty())
        DelayCombobox->setCurrentIndex(0);
    bool delayOk = false;
    const QString delayText = DelayCombobox->currentText();
    // A negative delay is accepted and acts as no wait, since only a delay above 0 starts the
    // countdown.
    const int delay = delayText.trimmed().toInt(&delayOk);
    if (!delayOk) {
        ShowTranslatedMessageDialog(GetLanguageText(InvalidDelayText) + delayText, mtError, mbOK);
        DelayCombobox->setCurrentIndex(0);
        EndRun();
        return;
    }

    // processEvents, DelayMs and MeasureCallback can lead to this frame being destroyed. The
    // QPointer turns null then, and each check returns without touching a member.
    QPointer<TChartingFrame> self(this);
    MeasurementRunning = true;
    while (remaining > 0 && !CancelRequested) {
        QCoreApplication::processEvents();
        if (!self)
            return;
        // Shows the cycles still to run, or "INF" for an endless run.
        RepeatEdit->setText(endless ? QStringLiteral("INF") : QString::number(remaining));
        if (delay > 0) {
            // The countdown panel sits at the bottom-left corner of the plot area, clamped to the
            // top of the view.
            const int axisLeft = int(ValuesChart->plotArea().left());
            const int axisBottom = int(ValuesChart->plotArea().bottom());
            InfoPanel->move(axisLeft + 2, qMax(0, axisBottom - InfoPanel->height()));
            CounterLabel->setText(QString::number(delay));
            InfoHeaderPanel->setText(GetLanguageText(NextMeasurementText));
            InfoPanel->show();
            InfoPanel->raise();
            int counter = delay;
            // Waits about one second per step, delay + 1 times, and leaves early on cancel or
            // stop.
            for (int step = 0; step <= delay; ++step) {
                DelayMs(1000);
                if (!self)
                    return;
                --counter;
                CounterLabel->setText(QString::number(counter));
                if (CancelRequested || !MeasurementRunning)
                    break;
            }
            InfoPanel->hide();
            if (CancelRequested)
                break;
        }
        // A stop during the countdown ends the run before anything is measured.
        if (!MeasurementRunning)
            break;
        // Without MeasureCallback, nothing is measured and no row is written, but a finite run
        // still counts down.
        if (MeasureCallback) {
            const QDateTime t = QDateTime::currentDateTime();
            // One row per cycle starts with "dd.MM.yyyy;hh:mm:ss;"; each measured value then
            // follows with its own ';'.
            QString row = t.toString(QStringLiteral("dd.MM.yyyy;hh:mm:ss;"));
            // Iterates a copy, so a change to ChartCommands made during a callback does not
            // disturb this loop.
            for (TCommand* command : QList<TCommand*>(ChartCommands)) {
                // A failed measurement ends the run after the command in progress.
                if (!MeasurementRunning || CancelRequested)
                    break;
                // Set before the Charted check, so it also points at commands that are skipped.
                CurrentChartCommand = command;
                if (!command->Charted)
                    continue;
                for (const auto& sub : command->GetCommands) {
                    if (!MeasurementRunning)
                        break;
                    // All sub-commands of a cycle share the timestamp t, in the chart and in the
                    // row.
                    const bool measured = MeasureCallback(sub.get(), command->CommandType, false, false);
                    if (!self)
                        return;
                    // A failed sub-command adds nothing, so its values are missing from this row.
                    if (measured) {
                        const QStringList values = sub->GetValueList();
                        for (const QString& v : values)
                            row += v + u';';
                        AddValuesToChart(values, QString::fromLatin1(sub->Prefix), t);
                    }
                }
            }
            // The row is written even when some measurements failed. Only a file error ends the
            // run here.
            if (!AppendChartRow(row))
                break;
        }
        // An endless run never counts down, so it ends only through stop, cancel or destruction.
        if (!endless)
            --remaining;
    }
    EndRun();
}

void TChartingFrame::ClearAllButtonClick()
{
    ClearChart();
    RebuildChannels();
    update();
}

void TChartingFrame::AddValuesToChart(const QStringList& values, const QString& prefix, const QDateTime& time)
{
    // Value i goes to the first frame with the same prefix and value index i. Values without such
    // a frame are dropped.
    for (qsizetype i = 0; i < values.size(); ++i) {
        for (TGraphValueFrame* channel : ChartChannels) {
            if (channel->ChannelPrefix == prefix && channel->ValueIndex == i) {
                channel->AddValue(values[i], time);
                PlotLastValue(channel);
                break;
            }
        }
    }
}

void TChartingFrame::PlotLastValue(TGraphValueFrame* channel)
{
    if (!channel || channel->SeriesIndex < 0 || channel->SeriesIndex >= int(ChartSeriesList.size()))
        return;
    TChartSeries& series = ChartSeriesList[size_t(channel->SeriesIndex)];
    TChartPoint point;
    const QDateTime time = channel->LastTime();
    // NoChartValue marks a value that did not read as a number: it becomes a gap, labelled with
    // the time only, while a value's label carries date and time.
    if (channel->LastValue() != NoChartValue) {
        point.Y = channel->LastValue();
        point.Label = time.toString(QStringLiteral("dd.MM.yy hh:mm:ss"));
    } else {
        point.Gap = true;
        point.Label = time.toString(QStringLiteral("hh:mm:ss"));
    }
    series.Points.push_back(point);
    // The series follows the frame's Displayed flag on every new point.
    series.Active = channel->Displayed;
    channel->SetColour(series.Colour);
    const int count = int(series.Points.size());
    // Once the series holds more than a page, the window's lower end follows the newest point.
    // With AutoMax on, a page of 10 and 15 points give MaxX 14 and a minimum of 4; the value only
    // takes effect while AutoMin is off.
    if (ValuesPerPage > 0 && ValuesPerPage < count)
        Bottom.Min = BottomMaximum() - ValuesPerPage;
    // PointCount is the length of the longest series and grows by at most one per call.
    if (PointCount < count) {
        ++PointCount;
        // A full page adds a page only after the first, e.g. with 10 per page: 10 points keep 1,
        // 20 points give page 2 and the label "2/2".
        if (ValuesPerPage > 0 && PointCount % ValuesPerPage == 0) {
            if (ValuesPerPage < PointCount)
                ++PageCount;
            CurrentPageLabel->setText(QString::number(PageCount) + u'/' + QString::number(PageCount));
        }
    }
    ApplyLeftAxis();
    ApplyBottomAxis();
    UpdateYRangeEdits();
}

void TChartingFrame::ClearChart()
{
    // Frames are deleted here, so any pointer held to them is stale after ClearChart.
    for (TGraphValueFrame* channel : ChartChannels) {
        channel->ResetValues();
        delete channel;
    }
    ChartChannels.clear();
    qDeleteAll(headerFrames_);
    headerFrames_.clear();
    for (TChartSeries& series : ChartSeriesList) {
        for (QLineSeries* line : series.Lines) {
            // removeSeries hands ownership back to the caller, so each line is deleted afterwards.
            ValuesChart->removeSeries(line);
            delete line;
        }
    }
    ChartSeriesList.clear();
    // The left axis goes back to auto scaling and, with no series left, to -1..1.
    LeftAuto = true;
    ApplyLeftAxis();
    UpdateYRangeEdits();
    DelayCombobox->setCurrentIndex(0);
    RepeatEdit->setText(QStringLiteral("1"));
    // The defaults come back: 10 values per page, delay item 0, repeat 1, one page, and no saved
    // pre-zoom view.
    ValuesPerPage = 10;
    ValuesperpageCombobox->setCurrentIndex(ValuesperpageCombobox->findText(QStringLiteral("10")));
    PointCount = 0;
    Bottom = TBottomAxisState();
    // Clears the snapshot, so the next Zoom saves a fresh one.
    beforeZoom_.reset();
    PageCount = 1;
    CurrentPageLabel->setText(QStringLiteral("1/1"));
    TotalPagesEdit->setText(QStringLiteral("1"));
    ApplyBottomAxis();
}

// ---------------------------------------------------------------------------
// Axes and drawing

int TChartingFrame::MaxX() const
{
    // The highest point index of any series; 0 when every series is empty.
    int max = 0;
    for (const TChartSeries& s : ChartSeriesList)
        max = qMax(max, int(s.Points.size()) - 1);
    return max;
}

int TChartingFrame::MinX() const
{
    // The first index is always 0.
    return 0;
}

double TChartingFrame::BottomMaximum() const
{
    // Each end reads the data range while its Auto flag is on, and the stored value otherwise.
    return Bottom.AutoMax ? MaxX() : Bottom.Max;
}

double TChartingFrame::BottomMinimum() const
{
    return Bottom.AutoMin ? MinX() : Bottom.Min;
}

void TChartingFrame::ApplyBottomAxis()
{
    const double min = BottomMinimum();
    double max = BottomMaximum();
    // An empty or reversed range is widened to one index past the minimum, e.g. 5..5 becomes 5..6.
    if (max <= min)
        max = min + 1;
    // Marks the range change as made by the frame while setRange runs.
    applyingAxes_ = true;
    BottomAxis->setRange(min, max);
    applyingAxes_ = false;
    // The series are rebuilt for the new range, because RefreshSeries thins out points by what is
    // visible, and the labels are chosen for the new range too.
    RefreshAllSeries();
    UpdateBottomLabels();
}

void TChartingFrame::ApplyLeftAxis()
{
    // A range fixed by the user or by zooming is kept.
    if (!LeftAuto)
        return;
    double min = 0, max = 0;
    bool any = false;
    for (const TChartSeries& s : ChartSeriesList) {
        if (!s.Active)
            continue;
        for (const TChartPoint& p : s.Points) {
            if (p.Gap)
                continue;
            min = any ? qMin(min, p.Y) : p.Y;
            max = any ? qMax(max, p.Y) : p.Y;
            any = true;
        }
    }
    // No active points leave 0..0, which becomes -1..1; a single value v becomes v-1..v+1.
    if (min == max) {
        min -= 1;
        max += 1;
    }
    LeftAxis->setRange(min, max);
}

void TChartingFrame::RefreshAllSeries()
{
    for (TChartSeries& s : ChartSeriesList)
        RefreshSeries(s);
}

void TChartingFrame::RefreshSeries(TChartSeries& series)
{
    // The visible stretch plus one point either side, so lines leave the
    // plot area instead of ending at its edge.
    const int n = int(series.Points.size());
    // With the axis at 4..14 and 100 points, from is 3 and to is 16, so 13 points are drawn.
    const int from = qBound(0, int(std::floor(BottomAxis->min())) - 1, n);
    const int to = qBound(from, int(std::ceil(BottomAxis->max())) + 2, n);
    // Counts at least 100 pixel columns, even before the plot has a width.
    const int columns = qMax(100, int(ValuesChart->plotArea().width()));
    // Points per bucket. 13 points fit in one bucket each; 10000 visible points on 500 columns
    // give 10000/2000+1 = 6 points per bucket, and each bucket then adds at most four points.
    const int perColumn = qMax(1, (to - from) / (columns * PointsPerColumn) + 1);

    QList<QList<QPointF>> pieces;
    QList<QPointF> piece;
    const auto endPiece = [&] {
        if (!piece.isEmpty())
            pieces.append(piece);
        piece.clear();
    };
    // Every bucket contributes its first, lowest, highest and last points in x order, so peaks
    // survive the thinning.
    for (int start = from; start < to; start += perColumn) {
        const int end = qMin(to, start + perColumn);
        // First, lowest, highest and last point of the column, in x order.
        int first = -1, low = -1, high = -1, last = -1;
        for (int i = start; i < end; ++i) {
            const TChartPoint& p = series.Points[size_t(i)];
            // A gap first flushes the points collected so far in the bucket, then closes the
            // current piece, so the line breaks at the gap and goes on in the next QLineSeries.
            if (p.Gap) {
                if (first >= 0) {
                    // Only points to the right of the piece's last x are added, which skips a
                    // point picked twice, e.g. when first is also low.
                    for (int k : {first, low, high, last})
                        if (piece.isEmpty() || piece.last().x() < k)
                            piece.append(QPointF(k, series.Points[size_t(k)].Y));
                    first = low = high = last = -1;
                }
                endPiece();
                continue;
            }
            // The bucket's first valid point starts all four picks.
            if (first < 0)
                first = low = high = i;
            if (p.Y < series.Points[size_t(low)].Y)
                low = i;
            if (p.Y > series.Points[size_t(high)].Y)
                high = i;
            last = i;
        }
        if (first >= 0) {
            // Sorted, because low and high can fall before or after each other.
            QList<int> picks = {first, low, high, last};
            std::sort(picks.begin(), picks.end());
            for (int k : picks)
                if (piece.isEmpty() || piece.last().x() < k)
                    piece.append(QPointF(k, series.Points[size_t(k)].Y));
        }
    }
    endPiece();

    // Lines grow to one per piece, at least one, and are never removed here. Spare lines get an
    // empty list below.
    while (series.Lines.size() < qMax<qsizetype>(1, pieces.size())) {
        auto* line = new QLineSeries;
        ValuesChart->addSeries(line);
        line->attachAxis(BottomAxis);
        line->attachAxis(LeftAxis);
        series.Lines.append(line);
    }
    for (qsizetype k = 0; k < series.Lines.size(); ++k) {
        QLineSeries* line = series.Lines[k];
        line->setName(series.Title);
        line->setColor(series.Colour);
        line->setLightMarker(DiamondMarker(series.Colour));
        // Lines past the piece count are emptied but kept, ready for the next refresh.
        line->replace(k < pieces.size() ? pieces[k] : QList<QPointF>());
        line->setVisible(series.Active);
        // One legend entry per channel.
        const QList<QLegendMarker*> markers = ValuesChart->legend()->markers(line);
        // Only the first line of an active series shows its marker in the legend.
        for (QLegendMarker* m : markers)
            m->setVisible(k == 0 && series.Active);
    }
}

void TChartingFrame::UpdateBottomLabels()
{
    const QStringList old = BottomAxis->categoriesLabels();
    for (const QString& label : old)
        BottomAxis->remove(label);
    const TChartSeries* longest = nullptr;
    for (const TChartSeries& s : ChartSeriesList)
        if (!longest || s.Points.size() > longest->Points.size())
            longest = &s;
    if (!longest || longest->Points.empty())
        return;
    // Labels come from the longest series for the whole indices inside the axis range.
    const int from = qMax(0, int(std::ceil(BottomAxis->min())));
    const int to = qMin(int(longest->Points.size()) - 1, int(std::floor(BottomAxis->max())));
    // Room for a label every 16 pixels: width 800 leaves 50, and 200 visible indices then give a
    // step of 200/50+1 = 5.
    const int room = qMax(1, int(ValuesChart->plotArea().width()) / 16);
    const int step = qMax(1, (to - from) / room + 1);
    QStringList used;
    for (int i = from; i <= to; i += step) {
        const QString label = longest->Points[size_t(i)].Label;
        // The axis takes every label once.
        if (label.isEmpty() || used.contains(label))
            continue;
        used.append(label);
        BottomAxis->append(label, i);
    }
}

// ---------------------------------------------------------------------------
// Pages

void TChartingFrame::SetBottomRange(double max, double min)
{
    Bottom.AutoMin = false;
    Bottom.AutoMax = false;
    Bottom.Max = max;
    Bottom.Min = min;
    ApplyBottomAxis();
}

void TChartingFrame::GoToPage(int page)
{
    // Page p shows indices (p-1)*n to p*n, e.g. page 3 of 10 shows 20..30. Without paging, only
    // the label is updated.
    if (ValuesPerPage > 0 && page > 0)
        SetBottomRange(double(page) * ValuesPerPage, double(page - 1) * ValuesPerPage);
    UpdatePageLabel();
}

void TChartingFrame::ScrollForward(int n)
{
    // The window keeps the width ValuesPerPage and moves by n from the rounded minimum: a minimum
    // of 4.5 rounds to 4, and a step forward of 1 shows 5..15.
    const double min = RoundEven(BottomMinimum());
    SetBottomRange(min + n + ValuesPerPage, min + n);
}

void TChartingFrame::ScrollBack(int n)
{
    // Same as ScrollForward, moving toward index 0.
    const double min = RoundEven(BottomMinimum());
    SetBottomRange(min - n + ValuesPerPage, min - n);
}

void TChartingFrame::FullBackClick()
{
    GoToPage(1);
}

void TChartingFrame::FullForwardClick()
{
    GoToPage(PageCount);
}

void TChartingFrame::PageBackClick()
{
    // The maximum is frozen at its current value, so new points stop moving the view.
    Bottom.Max = BottomMaximum();
    Bottom.AutoMax = false;
    // With 10 per page, a minimum of 25 scrolls back to 15..25, while a minimum of 8 goes to page
    // 1.
    if (ValuesPerPage < RoundEven(BottomMinimum()))
        ScrollBack(ValuesPerPage);
    else
        GoToPage(1);
    UpdatePageLabel();
}

void TChartingFrame::PageForwardClick()
{
    Bottom.Max = BottomMaximum();
    Bottom.AutoMax = false;
    // Jumps to the last page when a full page forward would pass the data: with MaxX 50, 10 per
    // page and a maximum of 30, 40 is not below 30, so the view scrolls to 30..40.
    if (MaxX() - ValuesPerPage < RoundEven(BottomMaximum()))
        GoToPage(PageCount);
    else
        ScrollForward(ValuesPerPage);
    UpdatePageLabel();
}

void TChartingFrame::SimpleBackClick()
{
    // At the first index it goes to page 1; otherwise it moves back one index.
    if (RoundEven(BottomMinimum()) <= 0) {
        GoToPage(1);
    } else {
        Bottom.Max = BottomMaximum();
        Bottom.AutoMax = false;
        ScrollBack(1);
    }
    UpdatePageLabel();
}

void TChartingFrame::SimpleForwardClick()
{
    Bottom.Max = BottomMaximum();
    Bottom.AutoMax = false;
    // Moves one index while the rounded maximum stays below MaxX minus a page, and otherwise jumps
    // to the last page.
    if (RoundEven(BottomMaximum()) < MaxX() - ValuesPerPage)
        ScrollForward(1);
    else
        GoToPage(PageCount);
    UpdatePageLabel();
}

void TChartingFrame::UpdatePageLabel()
{
    // The current page is the rounded maximum over the page size, and the count is the point count
    // over the page size. With 10 per page, a maximum of 30 and 45 points, the label reads "3/4",
    // since 4.5 rounds to 4.
    const double max = RoundEven(BottomMaximum());
    const int current = ValuesPerPage > 0 && ValuesPerPage < max ? int(RoundEven(max / ValuesPerPage)) : 1;
    const int count = ValuesPerPage > 0 && ValuesPerPage < PointCount
                          ? int(RoundEven(double(PointCount) / ValuesPerPage))
                          : 1;
    CurrentPageLabel->setText(QString::number(current) + u'/' + QString::number(count));
    // PageCount takes the count just shown, which the full-forward button then uses.
    PageCount = count;
}

void TChartingFrame::ValuesperpageComboboxChange()
{
    const int index = ValuesperpageCombobox->currentIndex();
    const QString text = ValuesperpageCombobox->currentText();
    // The text counts as typed when no item is current or the current item's text differs.
    const bool typed = index < 0 || ValuesperpageCombobox->itemText(index) != text;
    if (index <= 0 || typed || text.isEmpty())
        ValuesPerPage = 0;
    else
        ValuesPerPage = text.toInt();
    ApplyValuesPerPage();
}

void TChartingFrame::ApplyValuesPerPage()
{
    const int n = ValuesPerPage;
    // No paging: both ends are set to the data range.
    if (n == 0) {
        Bottom.Min = MinX();
        Bottom.Max = MaxX();
    } else {
        // Auto is switched off before the minimum is read, so the stored minimum is used, not
        // MinX.
        Bottom.AutoMin = false;
        const double min = BottomMinimum();
        Bottom.AutoMax = false;
        // Fewer points than a page show 0..n.
        if (MaxX() < n) {
            Bottom.Min = MinX();
            Bottom.Max = n;
        } else if (MaxX() < n + min) {
            // When a page from the current minimum would pass the data, the window ends at MaxX:
            // with MaxX 25, n 10 and minimum 20, it shows 15..25.
            Bottom.Max = MaxX();
            Bottom.Min = Bottom.Max - n;
        } else {
            // Otherwise the window starts at the current minimum and spans one page.
            Bottom.Max = n + min;
        }
    }
    ApplyBottomAxis();
    ChartView->update();
    UpdatePageLabel();
}

// ---------------------------------------------------------------------------
// Y range, zoom, pointing

void TChartingFrame::UpdateYRangeEdits()
{
    // Rounded to three decimals and written with up to 12 significant digits, e.g. 1.23456 gives
    // "1.235", before the separator is swapped.
    const auto text = [](double v) { return QLocale::c().toString(std::round(v * 1000) / 1000, 'g', 12); };
    YMinEdit->setText(NormalizeDecimalSeparator(text(LeftAxis->min())));
    YMaxEdit->setText(NormalizeDecimalSeparator(text(LeftAxis->max())));
}

bool TChartingFrame::ApplyYRange(double min, double max)
{
    // A reversed range is refused, which turns the edited field red.
    if (min > max)
        return false;
    // A bound of 0 at either end returns the axis to auto scaling, so 0..10 is not kept as a fixed
    // range.
    if (min != 0 && max != 0) {
        LeftAuto = false;
        LeftAxis->setMax(max);
        LeftAxis->setMin(min);
    } else {
        // ApplyLeftAxis picks the data range again.
        LeftAuto = true;
        ApplyLeftAxis();
    }
    return true;
}

void TChartingFrame::SetFieldColour(QLineEdit* edit, bool valid)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, valid ? QColor(Qt::white) : QColor(Qt::red));
    edit->setPalette(palette);
}

void TChartingFrame::YRangeEditKeyUp(QLineEdit* edited)
{
    double min = 0, max = 0;
    // Both edits are read on each key release, but only the edited field is coloured: white when
    // the range was applied, red when not.
    const bool ok =
        ReadNumber(YMinEdit->text(), min) && ReadNumber(YMaxEdit->text(), max) && ApplyYRange(min, max);
    SetFieldColour(edited, ok);
}

void TChartingFrame::AutoScaling()
{
    LeftAuto = true;
    ApplyLeftAxis();
    UpdateYRangeEdits();
}

void TChartingFrame::Zoom(double factor)
{
    // Only the first zoom saves the bottom state, the left range and the auto flag, so Zoom100
    // returns to the view before any zooming.
    if (!beforeZoom_) {
        beforeZoom_ = std::make_pair(Bottom, std::make_pair(LeftAxis->min(), LeftAxis->max()));
        leftAutoBeforeZoom_ = LeftAuto;
    }
    const double bottomMin = BottomMinimum(), bottomMax = BottomMaximum();
    // Zooming keeps the centre of each range: bottom 0..20 with factor 1.1 has centre 10 and
    // half-width 10/1.1, giving about 0.91..19.09.
    const double bc = (bottomMin + bottomMax) / 2, bh = (bottomMax - bottomMin) / 2 / factor;
    const double lc = (LeftAxis->min() + LeftAxis->max()) / 2,
                 lh = (LeftAxis->max() - LeftAxis->min()) / 2 / factor;
    LeftAuto = false;
    LeftAxis->setRange(lc - lh, lc + lh);
    SetBottomRange(bc + bh, bc - bh);
    UpdateYRangeEdits();
}

void TChartingFrame::Zoom100()
{
    if (!beforeZoom_)
        return;
    // Restores the saved view and clears the snapshot. ApplyLeftAxis then recomputes the left
    // range only if auto scaling was on before the zoom.
    Bottom = beforeZoom_->first;
    LeftAuto = leftAutoBeforeZoom_;
    LeftAxis->setRange(beforeZoom_->second.first, beforeZoom_->second.second);
    beforeZoom_.reset();
    ApplyLeftAxis();
    ApplyBottomAxis();
    UpdateYRangeEdits();
}

void TChartingFrame::ZoomOutFull()
{
    // Only the lower end moves to 0, so the view spans from the first point to the current
    // maximum.
    Bottom.AutoMin = false;
    Bottom.Min = 0;
    ApplyBottomAxis();
}

void TChartingFrame::CopyAsBitmap()
{
    QApplication::clipboard()->setPixmap(ChartView->grab());
}

// There is no range check here; the indices come from FindPointAt or a click it accepted. The
// value is rounded to four decimals.
QString TChartingFrame::PointHintText(int s, int index) const
{
    const TChartPoint& p = ChartSeriesList[size_t(s)].Points[size_t(index)];
    return QStringLiteral("\r\n") + GetLanguageText(ValueText) + QStringLiteral(":") +
           QLocale::c().toString(std::round(p.Y * 10000) / 10000, 'g', 12) + QStringLiteral("\r\n") +
           GetLanguageText(TimestampText) + QStringLiteral(":") + p.Label + QStringLiteral("\r\n") +
           GetLanguageText(ValueIndexText) + QStringLiteral(":") + QString::number(index) +
           QStringLiteral("\r\n");
}

bool TChartingFrame::FindPointAt(const QPoint& viewPos, int& series, int& index) const
{
    // The view position is mapped to scene coordinates, then to chart coordinates; only a press
    // inside the plot area can hit a point.
    const QPointF scenePos = ChartView->mapToScene(viewPos);
    const QPointF chartPos = ValuesChart->mapFromScene(scenePos);
    if (!ValuesChart->plotArea().contains(chartPos))
        return false;
    const QPointF value = ValuesChart->mapToValue(chartPos);
    // Searches from the last series down, so where points overlap, the series added last wins.
    for (int s = int(ChartSeriesList.size()) - 1; s >= 0; --s) {
        const TChartSeries& cs = ChartSeriesList[size_t(s)];
        if (!cs.Active || cs.Lines.isEmpty())
            continue;
        // The x value rounds to the nearest index, and a gap or a missing point there is not a
        // hit.
        const int i = int(std::lround(value.x()));
        if (i < 0 || i >= int(cs.Points.size()) || cs.Points[size_t(i)].Gap)
            continue;
        const QPointF at = ValuesChart->mapToPosition(QPointF(i, cs.Points[size_t(i)].Y), cs.Lines.first());
        // A hit needs the point within 5 pixels of the press on both axes. The first line stands
        // in for the series because every line shares the two axes.
        if (std::abs(at.x() - chartPos.x()) <= 5 && std::abs(at.y() - chartPos.y()) <= 5) {
            series = s;
            index = i;
            return true;
        }
    }
    return false;
}

void TChartingFrame::ShowHintAt(const QPoint& viewPos)
{
    int s = -1, i = -1;
    if (!FindPointAt(viewPos, s, i)) {
        HintPanel->hide();
        HintTitelLabel->clear();
        HintTextLabel->clear();
        return;
    }
    HintTitelLabel->setText(ChartSeriesList[size_t(s)].Title);
    HintTextLabel->setText(PointHintText(s, i));
    // Never smaller than its resting size, but as large as its font needs.
    HintPanel->resize(HintPanel->sizeHint().expandedTo(QSize(170, 90)));
    QPoint at = viewPos;
    // The hint flips to the left of or above the cursor when it would pass the view's right or
    // bottom edge.
    if (at.x() + HintPanel->width() > ChartView->width())
        at.rx() -= HintPanel->width();
    if (at.y() + HintPanel->height() > ChartView->height())
        at.ry() -= HintPanel->height();
    // A hint wider than the room on either side keeps its left edge in view.
    HintPanel->move(qMax(0, at.x()), qMax(0, at.y()));
    HintPanel->show();
    HintPanel->raise();
}

bool TChartingFrame::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The import group lays its children out again after each resize of its own; this check does
    // not consume the event.
    if (watched == FendralDataGrp && type == QEvent::Resize)
        LayoutFendralGroup();
    // Y edits recheck their range on each key release.
    if ((watched == YMinEdit || watched == YMaxEdit) && type == QEvent::KeyRelease) {
        YRangeEditKeyUp(static_cast<QLineEdit*>(watched));
    } else if (watched == ChartView->viewport() && type == QEvent::MouseButtonPress) {
        // A press that hits a point records it for the info and table items and shows both. The
        // left button then shows the hint and the right button opens the popup at the press.
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint pos = e->position().toPoint();
        int s = -1, i = -1;
        if (FindPointAt(pos, s, i)) {
            ClickedSeries = s;
            ClickedIndex = i;
            PopupItems[piSeriesInfo]->setVisible(true);
            PopupItems[piSeriesTable]->setVisible(true);
        }
        if (e->button() == Qt::LeftButton)
            ShowHintAt(pos);
        else if (e->button() == Qt::RightButton)
            ValueChartPopUp->popup(ChartView->viewport()->mapToGlobal(pos));
        // Viewport presses stop here, so the chart view does not handle them as well.
        return true;
    } else if (watched == InfoPanel) {
        // The info panel turns green on a left press. Once the pointer has moved more than 2
        // pixels, in Manhattan distance, the panel's centre follows it and the header shows the
        // view coordinates. Hovering without a press colours it dark red, and a release restores
        // the header text.
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            infoPressed_ = true;
            dragging_ = false;
            dragStart_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            InfoPanel->setPalette(QPalette(Qt::green));
        } else if (type == QEvent::MouseMove) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (infoPressed_ && (dragging_ || (global - dragStart_).manhattanLength() > 2)) {
                dragging_ = true;
                const QPoint local = ChartView->mapFromGlobal(global);
                InfoPanel->move(local - QPoint(InfoPanel->width() / 2, InfoPanel->height() / 2));
                InfoHeaderPanel->setText(QStringLiteral("X:") + QString::number(local.x()) +
                                         QStringLiteral(" Y:") + QString::number(local.y()));
            } else if (!infoPressed_) {
                InfoPanel->setPalette(QPalette(QColor(128, 0, 0)));
            }
        } else if (type == QEvent::MouseButtonRelease) {
            infoPressed_ = false;
            dragging_ = false;
            InfoHeaderPanel->setText(GetLanguageText(NextMeasurementText));
        }
    } else if (watched == ValueChooseScrollbox &&
               (type == QEvent::MouseButtonPress || type == QEvent::Enter)) {
        // Focus moves to the channel list on a press or when the pointer enters it.
        ValueChooseScrollbox->setFocus();
    } else if (watched == MeasurementSettingsPanel && type == QEvent::MouseButtonPress) {
        ChartView->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Layout

void TChartingFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

void TChartingFrame::FrameResize()
{
    // The left column takes a third of the frame, at most 300 pixels, but never less than the
    // settings need: width 1200 gives 300, and width 600 gives 200 or the settings' minimum.
    const int w = width();
    // A third of the frame, at most 300 pixels, but never less than the
    // settings need.
    SensorListPanel->setFixedWidth(
        qMax(qMin(qRound(w / 3.0), 300), MeasurementSettingsPanel->minimumSizeHint().width()));
    // The navigation row and the page settings stand side by side when the remaining width fits
    // both, and one above the other otherwise.
    auto* bar = static_cast<QBoxLayout*>(ChartCommandPanel->layout());
    const int sideBySide =
        NavButtonPanel->minimumSizeHint().width() + NavPagePanel->minimumSizeHint().width();
    const int room = w - SensorListPanel->width();
    bar->setDirection(room >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);

    // The countdown panel goes back to the view's bottom-left corner on each resize, even after
    // being dragged.
    InfoPanel->move(10, qMax(0, ChartView->height() - InfoPanel->height()));
    if (!FendralDataGrp->isHidden())
        LayoutFendralGroup();
}

// ---------------------------------------------------------------------------
// Exports, tables and the report

QList<TGraphValueFrame*> TChartingFrame::ShownChannels() const
{
    QList<TGraphValueFrame*> shown;
    for (TGraphValueFrame* channel : ChartChannels)
        if (channel->Displayed)
            shown.append(channel);
    return shown;
}

void TChartingFrame::SaveAllValues()
{
    // Copies the whole values file, which holds every row appended by runs since the last
    // InitChart.
    const QString fileName = AskTextExportFile(QStringLiteral("AllValues_"));
    if (fileName.isEmpty())
        return;
    QFile source(ChartValuesFile);
    // There is nothing to copy before InitChart or before the first row is written.
    if (ChartValuesFile.isEmpty() || !source.exists()) {
        ShowTranslatedMessageDialog(GetLanguageText(ExportFailedText), mtError, mbOK);
        return;
    }
    // Through a temporary file, so that a failed copy leaves the old file.
    QSaveFile target(fileName);
    QByteArray bytes;
    // A read failure or a failed write or commit goes to ShowExportFailed with its error text. A
    // successful copy shows no message.
    bool ok = source.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = source.readAll();
        ok = source.error() == QFileDevice::NoError;
    }
    QString error = ok ? QString() : source.errorString();
    if (ok) {
        ok = target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
        if (!ok)
            error = target.errorString();
    }
    if (!ok)
        ShowExportFailed(fileName, error);
}

void TChartingFrame::SaveVisibleValues()
{
    // Each shown channel writes its own block, one after another, into the same file through
    // SaveToTextFile.
    const QString fileName = AskTextExportFile(QStringLiteral("VisibleValues_"), true);
    if (fileName.isEmpty())
        return;
    // The values go to the end of an existing file: the user is told so.
    if (QFileInfo::exists(fileName) &&
        ShowTranslatedMessageDialog(GetLanguageText(AppendToFileText).arg(QDir::toNativeSeparators(fileName)),
                                    mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // The first failure stops the export, and blocks already written stay in the file.
    for (const TGraphValueFrame* channel : ShownChannels()) {
        if (!channel->SaveToTextFile(fileName, channel->ChannelName)) {
            ShowTranslatedMessageDialog(GetLanguageText(ExportFailedText), mtError, mbOK);
            return;
        }
    }
    ShowTranslatedMessageDialog(GetLanguageText(ExportSuccessText), mtInformation, mbOK);
}

void TChartingFrame::ShowSeriesTable()
{
    // Opens the table of the frame whose series was last clicked. A channel without text opens
    // nothing.
    for (TGraphValueFrame* channel : ChartChannels) {
        if (channel->SeriesIndex != ClickedSeries)
            continue;
        const QString text = channel->ChannelValuesText();
        if (!text.isEmpty())
            OpenValueTableWindow(this, channel->ChannelName)->FillTable(text, channel->ChannelName);
        break;
    }
    // The item stays hidden until the next click on a point.
    PopupItems[piSeriesTable]->setVisible(false);
}

QString TChartingFrame::VisibleSeriesRows() const
{
    // One output line per record index, up to the longest shown channel.
    QList<QList<TChannelRow>> columns;
    qsizetype rows = 0;
    for (const TGraphValueFrame* channel : ShownChannels()) {
        columns.append(ChannelRows(*channel));
        rows = qMax(rows, columns.last().size());
    }
    QString text;
    for (qsizetype p = 0; p < rows; ++p) {
        // The time of the first shown channel that holds record p.
        const TChannelRow* timed = nullptr;
        for (const QList<TChannelRow>& column : columns)
            if (!timed && p < column.size())
                timed = &column[p];
        text += QString::number(p) + u';' + timed->Date + u';' + timed->Time;
        for (const QList<TChannelRow>& column : columns)
            text += u';' + (p < column.size() ? NormalizeDecimalSeparator(column[p].Value) : QString());
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TChartingFrame::ShowVisibleSeriesTable()
{
    // The column header is the shown channels' names joined with ';'.
    QStringList names;
    for (const TGraphValueFrame* channel : ShownChannels())
        names.append(channel->ChannelName);
    const QString rows = VisibleSeriesRows();
    // Nothing opens when no shown channel has records.
    if (rows.isEmpty())
        return;
    OpenValueTableWindow(this, GetLanguageText(VisibleValuesText))->FillTable(rows, names.join(u';'));
}

QString TChartingFrame::SeriesInfoText() const
{
    // A click must have hit a point that still exists, or no text is shown.
    if (ClickedSeries < 0 || ClickedSeries >= int(ChartSeriesList.size()))
        return {};
    const TChartSeries& series = ChartSeriesList[size_t(ClickedSeries)];
    const int n = int(series.Points.size());
    if (ClickedIndex < 0 || ClickedIndex >= n)
        return {};
    // The values come from 32-bit floats: seven digits say all they hold.
    const auto number = [](double v) { return GeneralNumber(v, 7); };
    // Maximum and minimum skip gaps; a series of only gaps reports 0 for both.
    double max = 0, min = 0;
    bool any = false;
    for (const TChartPoint& p : series.Points) {
        if (p.Gap)
            continue;
        max = any ? qMax(max, p.Y) : p.Y;
        min = any ? qMin(min, p.Y) : p.Y;
        any = true;
    }
    // The end time is the label of the last point inside the visible range.
    const int lastVisible = qBound(0, int(std::floor(BottomAxis->max())), n - 1);
    const TChartPoint& clicked = series.Points[size_t(ClickedIndex)];
    const QString crlf = QStringLiteral("\r\n");
    return series.Title + crlf + GetLanguageText(NumberOfValuesText) + u':' + QString::number(n) + crlf +
           GetLanguageText(MaximumText) + u':' + number(max) + crlf + GetLanguageText(MinimumText) + u':' +
           number(min) + crlf + GetLanguageText(StartTimeText) + u':' + series.Points.front().Label + crlf +
           GetLanguageText(EndTimeText) + u':' + series.Points[size_t(lastVisible)].Label + crlf +
           GetLanguageText(SelectedValueText) + u':' + clicked.Label + QStringLiteral(": ") +
           number(clicked.Y) + crlf;
}

void TChartingFrame::ShowSeriesInfo()
{
    const QString text = SeriesInfoText();
    if (!text.isEmpty())
        ShowTranslatedMessageDialog(text, mtInformation, mbOK);
    PopupItems[piSeriesInfo]->setVisible(false);
}

std::shared_ptr<TSensorReport> TChartingFrame::BuildReport() const
{
    // The first page holds the emblem, the sensor picture, the title, a rule and an image of the
    // chart; each shown channel then gets a page with a date and value table.
    auto report = std::make_shared<TSensorReport>();
    report->Caption = GetLanguageText(SummaryText);
    const QImage emblem = MakerEmblemPicture();
    report->DrawPicture(emblem, QRectF(QPointF(8, 3), QPointF(38, 20)));
    // The emblem stands in when there is no picture callback or its image is null.
    QImage picture = PictureCallback ? PictureCallback() : emblem;
    if (picture.isNull())
        picture = emblem;
    // Converted to RGB32, which has no alpha channel.
    report->DrawPicture(picture.convertToFormat(QImage::Format_RGB32),
                        QRectF(QPointF(180, 3), QPointF(199, 30)));
    report->SetFont(QStringLiteral("Helvetica"), 14);
    report->SetAlignment(Qt::AlignHCenter);
    report->DrawTitle(SensorTypeName + QStringLiteral(" - ") + GetLanguageText(SummaryText));
    report->NewLine(2);
    report->DrawRule();
    report->NewLine(2);
    // Drawn from the view itself: the clipboard stays the user's.
    report->DrawPictureAtPosition(ChartView->grab().toImage(), 10, 20);

    // The table rows follow the channel's records in order, on alternating silver and white
    // backgrounds.
    for (const TGraphValueFrame* channel : ShownChannels()) {
        report->NewPage();
        report->SetFont(QStringLiteral("Helvetica"), 15);
        report->DrawTitle(channel->ChannelName);
        report->AddColumns({30, 40}, Qt::AlignLeft);
        report->SetFont(QStringLiteral("Helvetica"), 10);
        report->AddColumnHeaders({GetLanguageText(DateText), GetLanguageText(ValueText)});
        const QList<TChannelRow> rows = ChannelRows(*channel);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TChannelRow& row = rows[i];
            // The recorded dd.MM.yyyy date is printed as yyyy-MM-dd, followed by the time.
            const QDate date = QDate::fromString(row.Date, QStringLiteral("dd.MM.yyyy"));
            const QString time = date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + row.Time;
            // A text that is no number, or the sensor's mark for no value (a
            // gap in the chart), is printed as it was recorded.
            const float value = ChartValueOf(row.Value.toLatin1());
            const QString valueText = value == NoChartValue || row.Value == QLatin1String("+9999999")
                                          ? row.Value
                                          : GeneralNumber(std::round(double(value) * 10000) / 10000, 12);
            // A number is rounded to four decimals and written with up to 12 significant digits.
            report->DrawTextAcrossColumns({time, valueText}, i % 2 == 0 ? Silver : QColor(Qt::white));
        }
    }
    report->SetFooter({SensorReportWebAddress()}, QFont(QStringLiteral("Helvetica"), 10), 100);
    return report;
}

void TChartingFrame::GenerateReport()
{
    ShowReportPreview(BuildReport());
}

// ---------------------------------------------------------------------------
// Disdrometer telegram import

void TChartingFrame::BuildFendralGroup()
{
    // The group's widgets are placed by hand rather than by a layout; LayoutFendralGroup sets
    // their geometry.
    FendralDataStartButton = new QPushButton(QStringLiteral("Import Fendral Data"), FendralDataGrp);
    FendralDataStartButton->setObjectName(QStringLiteral("FendralDataStartButton"));
    FendralProgressBar = new QProgressBar(FendralDataGrp);
    FendralProgressBar->setObjectName(QStringLiteral("FendralProgressBar"));
    FendralProgressBar->setRange(0, 100);
    FendralProgressBar->setValue(0);
    FendralProgessLabel = new QLabel(FendralDataGrp);
    FendralProgessLabel->setObjectName(QStringLiteral("FendralProgessLabel"));
    FendralProgessLabel->setAlignment(Qt::AlignCenter);
    connect(FendralDataStartButton, &QPushButton::clicked, this,
            &TChartingFrame::FendralDataStartButtonClick);
    // Resizes of the group reach eventFilter, which lays it out again.
    FendralDataGrp->installEventFilter(this);
    LayoutFendralGroup();
}

void TChartingFrame::LayoutFendralGroup()
{
    // The group takes its width from the page's layout, after the page's
    // own resize: it lays itself out again whenever it gets a new one.
    const int width = qMax(10, FendralDataGrp->contentsRect().width() - 10);
    // The widgets stack with 6-pixel gaps: the button covers 15..39, the bar 45..64 and the label
    // 70..85, so the group is 91 pixels high.
    FendralDataStartButton->setGeometry(5, 15, width, 25);
    FendralProgressBar->setGeometry(5, FendralDataStartButton->geometry().bottom() + 6, width, 20);
    FendralProgessLabel->setGeometry(5, FendralProgressBar->geometry().bottom() + 6, width, 16);
    FendralDataGrp->setFixedHeight(FendralProgessLabel->geometry().bottom() + 6);
}

void TChartingFrame::SetFendralProgress(int index, int read, int total)
{
    FendralProgressBar->setValue(index);
    FendralProgessLabel->setText(QString::number(read) + QStringLiteral(" / ") + QString::number(total));
}

void TChartingFrame::FendralDataStartButtonClick()
{
    // Every chart and channel is cleared before the files are chosen, even if the choice is
    // cancelled.
    FendralProgressBar->setValue(0);
    ClearChart();
    // Any number of files can be picked, and their lines are joined in the order given.
    const QStringList files = DialogService().OpenFileNames(QString(), QDir::currentPath(), QString());
    int skipped = 0;
    QStringList unreadable;
    if (!files.isEmpty()) {
        // The next dialog opens in the folder of the first file.
        QDir::setCurrent(QFileInfo(files.first()).absolutePath());
        QStringList lines;
        for (const QString& file : files) {
            QString text;
            if (LoadWideTextFile(file, text))
                lines += TextLines(text);
            else
                unreadable.append(QDir::toNativeSeparators(file));
        }
        // The import runs processEvents, so the frame may be gone when it returns.
        QPointer<TChartingFrame> self(this);
        skipped = ImportTelegramLines(lines);
        if (!self)
            return;
    }
    // With no files picked, the message says only "Analysing done".
    QString message = QStringLiteral("Analysing done");
    if (skipped > 0)
        message +=
            QStringLiteral("\r\nTelegrams skipped (date or time unreadable): ") + QString::number(skipped);
    if (!unreadable.isEmpty())
        message += QStringLiteral("\r\nFiles not readable: ") + unreadable.join(QStringLiteral(", "));
    DialogService().ShowMessage(message);
}

int TChartingFrame::ImportTelegramLines(const QStringList& lines)
{
    QPointer<TChartingFrame> self(this);
    // Each charted field gets a frame with prefix "M", whose value index is the field's position,
    // and a key of the field followed by ':'.
    constexpr int fieldCount = int(std::size(TelegramFields));
    QList<TGraphValueFrame*> channels;
    QStringList keys;
    for (int k = 0; k < fieldCount; ++k) {
        const QString field = QString::fromLatin1(TelegramFields[k]);
        channels.append(AddChannelFrame(k, field, QStringLiteral("M"), false));
        keys.append(field + u':');
    }
    const int total = int(lines.size());
    // The bar runs from 0 to total-1, counted in lines.
    FendralProgressBar->setMaximum(qMax(0, total - 1));
    SetFendralProgress(0, 0, total);

    // One text slot per field, filled while a telegram is read and cleared at its closing field.
    QStringList fieldTexts(fieldCount);
    QString timeText, dateText;
    int skipped = 0;
    int block = -1;
    for (int i = 0; i < total; ++i) {
        if (i / 100 != block) {
            block = i / 100;
            SetFendralProgress(i, i, total);
            QCoreApplication::processEvents();
            if (!self)
                return skipped;
        }
        const QString& line = lines[i];
        // A line holds at most one charted field; the first matching key wins.
        for (int k = 0; k < fieldCount; ++k) {
            if (FieldAtStart(line, keys[k])) {
                // The value drops the three key characters and one trailing character, e.g.
                // "01:12.5;" gives "12.5".
                fieldTexts[k] = line.mid(3, qMax(0, line.size() - 4));
                break;
            }
        }
        // The time is kept until the next "20:" line. A "21:" line pairs its date with the last
        // time seen, so the time must come before the date within a telegram.
        if (FieldAtStart(line, QStringLiteral("20:")))
            timeText = line.mid(3);
        if (FieldAtStart(line, QStringLiteral("21:")))
            dateText = line.mid(3) + u' ' + timeText;
        // Only the closing field "36:" plots the telegram.
        if (!FieldAtStart(line, QStringLiteral("36:")))
            continue;

        // An unreadable date or time skips the whole telegram and is counted for the summary.
        const QDateTime t = ReadTelegramTime(dateText);
        if (!t.isValid())
            ++skipped;
        for (int k = 0; t.isValid() && k < fieldCount; ++k) {
            TGraphValueFrame* channel = channels[k];
            // A field that no telegram has held so far stays uncharted.
            if (channel->RecordCount() == 0 && fieldTexts[k].isEmpty())
                continue;
            // A channel already charted gets a gap for an empty slot.
            channel->AddValue(fieldTexts[k], t);
            channel->show();
            PlotLastValue(channel);
        }
        // Only the field texts are cleared; the date and time carry over to a telegram that has
        // none of its own.
        for (QString& text : fieldTexts)
            text.clear();
        QCoreApplication::processEvents();
        if (!self)
            return skipped;
        i += TelegramTailLines;
    }
    // Only channels that got values stay visible.
    for (TGraphValueFrame* channel : channels)
        channel->setVisible(channel->RecordCount() > 0);
    // Ends with the bar full and the label at total / total.
    if (total > 0) {
        FendralProgressBar->setValue(FendralProgressBar->maximum());
        SetFendralProgress(FendralProgressBar->maximum(), total, total);
    }
    return skipped;
}
