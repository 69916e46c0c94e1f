/*
 * Stores a chart channel's recorded values and shows the channel as one row of the chart's channel
 * list. Each new value text goes into a fixed buffer of ValueBufferSize records; when the buffer
 * is full it is appended to a .tmp channel file as lines "index;date;time;value", and the file's
 * name is claimed in a process-wide set so no two live channels write to the same file. Readers
 * (GetRecord, ChannelValuesText and the save functions) join the file's lines and the buffer's,
 * file first, which keeps records in index order. TGraphValueFrame wraps a channel in a framed row
 * of panels; eventFilter turns clicks on them into opening a value table, switching the display,
 * choosing a colour or switching a header, and reports each change through the On... callbacks.
 * InitChannel names the channel file, so it has to run before values are added and flushed.
 */
#include "sensortool/ui/GraphValueFrame.h"

#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/ValueTableForm.h"

#include <QApplication>

#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace {
// Text ids passed to GetLanguageText for the switch's on and off words.
constexpr int OnText = 963;
constexpr int OffText = 964;
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);
// The pattern both writes TimeText and parses it back in GetTime, so the two always agree;
// RecordLine relies on the date being its first 10 characters and the time starting at index 11.
const char* const TimePattern = "dd.MM.yyyy hh:mm:ss";

// Data files claimed by the frames alive in this process.
QSet<QString>& ChannelFilesInUse()
{
    // A function-local static, built on first use and shared by every channel in the process; it
    // holds only the names claimed through ClaimDataFile and not yet released.
    static QSet<QString> files;
    return files;
}

// One channel-file line: the record's index, the date, the time and the value text, separated by
// ";" and ended by CR LF, e.g. "3;dd.MM.yyyy;hh:mm:ss;12.5". GetRecord needs these four fields
// back.
QByteArray RecordLine(int index, const TValueRecord& r)
{
    return QByteArray::number(index) + ';' + r.TimeText.left(10) + ';' + r.TimeText.mid(11) + ';' +
           r.ValueText + "\r\n";
}

QString NumberTextOf(const QByteArray& text)
{
    // A copy, so the caller's bytes are left as they are; commas become points so a decimal comma
    // also parses under the C locale.
    QByteArray t = text;
    t.replace(',', '.');
    return QString::fromLatin1(t.trimmed());
}
} // namespace

float ChartValueOf(const QByteArray& text)
{
    bool ok = false;
    // The C locale makes the parse independent of the user's locale; text that is no number, NaN
    // or infinity, or more than 3.0e38 in size gives NoChartValue, so the float conversion below
    // cannot overflow. Example: "12,5" gives 12.5 and "abc" gives NoChartValue.
    const double v = QLocale::c().toDouble(NumberTextOf(text), &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3.0e38)
        return NoChartValue;
    return float(v);
}

QString ChannelFileBaseName(const QString& channelName)
{
    QString name;
    for (const QChar c : channelName) {
        // Control characters and everything above 0x7F are dropped; 0x7F itself passes this test
        // but is not kept below, so it becomes "_". Example: "Temp °C/1" gives "Temp C_1".
        if (c.unicode() < 0x20 || c.unicode() > 0x7F)
            continue;
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u' ' || c == u'_' || c == u'-';
        name += keep ? c : QChar(u'_');
    }
    return name;
}

QString ClaimDataFile(const QString& base, const QString& ext)
{
    QString path = base + ext;
    // Tries base + ext, then base_2 + ext, base_3 + ext and so on, until a name is neither claimed
    // in this process nor present on disk. Example: with "Temp.tmp" on disk the result is
    // "Temp_2.tmp".
    for (int n = 2; ChannelFilesInUse().contains(path) || QFile::exists(path); ++n)
        path = base + u'_' + QString::number(n) + ext;
    // The claim is made before returning, so a second caller in the same process cannot get the
    // same name even before the file is written.
    ChannelFilesInUse().insert(path);
    return path;
}

void ReleaseDataFile(const QString& path)
{
    // Releasing a name that is not claimed, or an empty one, leaves the set unchanged.
    ChannelFilesInUse().remove(path);
}

TValueChannel::~TValueChannel()
{
    // Only the claim is dropped; the channel file stays on disk.
    ReleaseDataFile(ChannelFile);
}

void TValueChannel::NameChannelFile(const QString& folder, const QDateTime& created)
{
    // The old name is released first, so renaming a channel frees its previous file name for
    // others.
    ReleaseDataFile(ChannelFile);
    // The folder is joined to the name without a separator, so it must end with one; the base is
    // the cleaned channel name followed by the creation time in yyyyMMddhhmmss.
    ChannelFile = ClaimDataFile(folder + ChannelFileBaseName(ChannelName) +
                                    created.toString(QStringLiteral("yyyyMMddhhmmss")),
                                QStringLiteral(".tmp"));
}

void TValueChannel::AddRecord(const QString& text, const QDateTime& time)
{
    // Counting first detects the overflow: the 101st record raises ValueCount to 101, it is set
    // back to 100 so FlushValues writes all 100 buffered records, and the new record then lands in
    // slot 0 as ValueCount 1.
    ++ValueCount;
    if (ValueCount > ValueBufferSize) {
        ValueCount = ValueBufferSize;
        FlushValues();
        ValueCount = 1;
    }
    TValueRecord& r = ValueBuffer[size_t(ValueCount - 1)];
    r.ValueText = ToAnsi(text);
    r.ValueText.replace(',', '.');
    // The text "+9999999" is kept as sent but charted as no value; every other text is parsed by
    // ChartValueOf.
    r.Value = r.ValueText == "+9999999" ? NoChartValue : ChartValueOf(r.ValueText);
    r.Time = time;
    r.TimeText = time.toString(QLatin1String(TimePattern)).toLatin1();
}

bool TValueChannel::FlushValues()
{
    QByteArray lines;
    // All lines are built first and written in one append; each line's index continues from
    // FlushedCount, so indices run on across flushes.
    for (int k = 0; k < ValueCount; ++k)
        lines += RecordLine(FlushedCount + k, ValueBuffer[size_t(k)]);
    QFile f(ChannelFile);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(lines) == lines.size();
    f.close();
    // close() flushes the data, so an error that only shows while closing is caught by checking
    // error() after it.
    ok = ok && f.error() == QFileDevice::NoError;
    // AddValue shows this message in a tooltip when a flush it caused failed.
    FileError = ok ? QString() : f.errorString();
    // The indices go on, so that later records keep their place.
    FlushedCount += ValueCount;
    ValueCount = 0;
    return ok;
}

void TValueChannel::ResetValues()
{
    // Both counts restart at 0 and the file is deleted; the claim on its name stays, so the next
    // flush creates the same file again.
    ValueCount = 0;
    FlushedCount = 0;
    if (!ChannelFile.isEmpty() && QFile::exists(ChannelFile))
        QFile::remove(ChannelFile);
}

const TValueRecord& TValueChannel::LastRecord() const
{
    // An empty record stands in when the buffer is empty, so LastValue gives NoChartValue and
    // LastTime a null QDateTime; only the buffer is looked at, so this also happens right after a
    // flush.
    static const TValueRecord none;
    return ValueCount > 0 ? ValueBuffer[size_t(ValueCount - 1)] : none;
}

bool TValueChannel::GetRecord(int index, QString& valueText, QString& timeText) const
{
    // Indices below FlushedCount come from the channel file, which is read and split whole on each
    // call; the rest come from the buffer at index - FlushedCount. Example: FlushedCount 100,
    // ValueCount 5: index 102 is buffer slot 2, and 105 gives false.
    if (index < 0)
        return false;
    if (index < FlushedCount) {
        // Line n of the file is record n, as the file is only appended to in index order; the CR
        // left by splitting on "\n" is removed by trimmed() below.
        const QList<QByteArray> lines = ChannelFileBytes(nullptr).split('\n');
        if (index >= lines.size())
            return false;
        const QList<QByteArray> fields = lines[index].trimmed().split(';');
        if (fields.size() < 4)
            return false;
        // Date and time are joined with a blank, back into TimePattern's form; the value is the
        // last field.
        timeText = QString::fromLatin1(fields[1] + ' ' + fields[2]);
        valueText = FromAnsi(fields.last());
        return true;
    }
    const int k = index - FlushedCount;
    if (k >= ValueCount)
        return false;
    valueText = FromAnsi(ValueBuffer[size_t(k)].ValueText);
    timeText = QString::fromLatin1(ValueBuffer[size_t(k)].TimeText);
    return true;
}

float TValueChannel::GetValue(int index) const
{
    QString value, time;
    // Goes through the text rather than the stored float, so records read back from the file get a
    // value too.
    return GetRecord(index, value, time) ? ChartValueOf(ToAnsi(value)) : NoChartValue;
}

QDateTime TValueChannel::GetTime(int index) const
{
    QString value, time;
    if (!GetRecord(index, value, time))
        return {};
    // An invalid QDateTime results when the record is missing or its time does not match
    // TimePattern.
    return QDateTime::fromString(time, QLatin1String(TimePattern));
}

QString TValueChannel::GetValueText(int index) const
{
    QString value, time;
    return GetRecord(index, value, time) ? value : QString();
}

QByteArray TValueChannel::BufferLines() const
{
    QByteArray lines;
    for (int k = 0; k < ValueCount; ++k)
        lines += RecordLine(FlushedCount + k, ValueBuffer[size_t(k)]);
    return lines;
}

QByteArray TValueChannel::ChannelFileBytes(bool* exists) const
{
    // exists reports whether a named file is present even if it then cannot be opened; no name, no
    // file or a failed open all give empty bytes.
    QFile f(ChannelFile);
    const bool there = !ChannelFile.isEmpty() && f.exists();
    if (exists)
        *exists = there;
    if (!there || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TValueChannel::ChannelValuesText() const
{
    // The file's bytes come before the buffer's lines, and the whole text is converted from ANSI
    // once.
    return FromAnsi(ChannelFileBytes(nullptr) + BufferLines());
}

namespace {
bool WriteWhole(const QString& fileName, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile out(fileName);
    const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}
} // namespace

bool TValueChannel::SaveToTextFile(const QString& fileName, const QString& heading) const
{
    QByteArray bytes;
    QFile present(fileName);
    // The file's present content is read so the channel can be appended to it; a file that exists
    // but cannot be read gives false and nothing is written.
    if (present.exists()) {
        if (!present.open(QIODevice::ReadOnly))
            return false;
        bytes = present.readAll();
        present.close();
    }
    bool exists = false;
    const QByteArray channelLines = ChannelFileBytes(&exists);
    // The heading goes only before the channel file's lines; the buffer's lines follow without a
    // heading of their own.
    if (exists)
        bytes += ToAnsi(heading) + "\r\n" + channelLines;
    bytes += BufferLines();
    return WriteWhole(fileName, bytes, nullptr);
}

bool TValueChannel::SaveAllToFile(const QString& fileName, QString* error) const
{
    // Unlike SaveToTextFile this replaces fileName's content; error receives QSaveFile's message.
    return WriteWhole(fileName, ChannelFileBytes(nullptr) + BufferLines(), error);
}

// ---------------------------------------------------------------------------

TGraphValueFrame::TGraphValueFrame(QWidget* parent) : QFrame(parent)
{
    // The row is MainPanel's box holding the 8-pixel colour strip, the middle panel with the name
    // above the value, a 1-pixel black splitter and the right panel with the on/off word.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    MainPanel->setLineWidth(2);
    MainPanel->setAutoFillBackground(true);
    MainPanel->setPalette(QPalette(Qt::white));
    outer->addWidget(MainPanel);
    auto* row = new QHBoxLayout(MainPanel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);

    ColorPanel = new QFrame(MainPanel);
    ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    ColorPanel->setFixedWidth(8);
    ColorPanel->setAutoFillBackground(true);
    row->addWidget(ColorPanel);

    MidPanel = new QFrame(MainPanel);
    MidPanel->setObjectName(QStringLiteral("MidPanel"));
    MidPanel->setAutoFillBackground(true);
    auto* mid = new QVBoxLayout(MidPanel);
    mid->setContentsMargins(0, 0, 0, 0);
    mid->setSpacing(0);
    ValueNameLabel = new QLabel(MidPanel);
    ValueNameLabel->setObjectName(QStringLiteral("ValueNameLabel"));
    ValueNameLabel->setAlignment(Qt::AlignCenter);
    ValueLabel = new QLabel(MidPanel);
    ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
    ValueLabel->setAlignment(Qt::AlignCenter);
    mid->addWidget(ValueNameLabel);
    mid->addWidget(ValueLabel);
    row->addWidget(MidPanel, 1);

    RightSplit = new QFrame(MainPanel);
    RightSplit->setObjectName(QStringLiteral("RightSplit"));
    RightSplit->setFixedWidth(1);
    RightSplit->setAutoFillBackground(true);
    RightSplit->setPalette(QPalette(Qt::black));
    row->addWidget(RightSplit);

    RightPanel = new QFrame(MainPanel);
    RightPanel->setObjectName(QStringLiteral("RightPanel"));
    RightPanel->setAutoFillBackground(true);
    auto* right = new QVBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    ClickLabel = new QLabel(RightPanel);
    ClickLabel->setObjectName(QStringLiteral("ClickLabel"));
    ClickLabel->setAlignment(Qt::AlignCenter);
    ClickLabel->setWordWrap(true);
    right->addWidget(ClickLabel);
    row->addWidget(RightPanel);

    ValueFrameContextMenu = new QMenu(this);
    ValueFrameContextMenu->setObjectName(QStringLiteral("ValueFrameContextMenu"));
    ValueFrameContextMenu->addAction(QStringLiteral("Save to file (CSV)"), this,
                                     &TGraphValueFrame::SaveToCsvFile);
    ValueFrameContextMenu->addAction(QStringLiteral("Copy to ClipBoard"), this,
                                     &TGraphValueFrame::CopyToClipboard);
    ValueFrameContextMenu->addAction(QStringLiteral("Clear Values"), this, &TGraphValueFrame::ClearValues);
    // A custom policy makes the widget emit the click position, which is mapped to screen
    // coordinates for the menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ValueFrameContextMenu->popup(mapToGlobal(at)); });

    // Each child reports its events to this frame, so eventFilter can tell by the watched widget
    // which part was clicked.
    for (QWidget* w : {static_cast<QWidget*>(MainPanel), static_cast<QWidget*>(ValueNameLabel),
                       static_cast<QWidget*>(ValueLabel), static_cast<QWidget*>(ClickLabel),
                       static_cast<QWidget*>(RightPanel), static_cast<QWidget*>(ColorPanel),
                       static_cast<QWidget*>(MidPanel)})
        w->installEventFilter(this);
    // Two lines of text in the font shown, at least 34 pixels.
    setFixedHeight(std::max(34, 2 * fontMetrics().height() + 8));
}

TGraphValueFrame::~TGraphValueFrame()
{
    // The QPointer is null once the table window is gone, so only an open table is closed.
    if (TableWindow)
        TableWindow->close();
}

void TGraphValueFrame::InitChannel(int valueIndex, const QString& name, const QString& prefix, bool header)
{
    ValueIndex = valueIndex;
    ChannelName = name;
    ChannelPrefix = prefix;
    IsHeader = header;
    // A header frame is one line high and shows only its prefix and a right panel holding an
    // "activated" label; HeaderActive and HeaderSwitch find that label by its object name.
    if (header) {
        ValueLabel->hide();
        setFixedHeight(std::max(25, fontMetrics().height() + 8));
        RightSplit->hide();
        ClickLabel->hide();
        ColorPanel->hide();
        ValueNameLabel->setText(prefix);
        MidPanel->setPalette(QPalette(Silver));
        RightPanel->setFixedWidth(70);
        SetRightPanelColour(Lime);
        auto* activated = new QLabel(QStringLiteral("activated"), RightPanel);
        activated->setObjectName(QStringLiteral("HeaderStateLabel"));
        activated->setAlignment(Qt::AlignCenter);
        // Filtered too, because a header frame reacts to clicks on RightPanel's children as well
        // as on RightPanel.
        activated->installEventFilter(this);
        RightPanel->layout()->addWidget(activated);
    } else {
        // The switch shows its word whole ("ARRÊT", "ENCENDIDO"), at least the
        // classic narrow strip.
        const int word = std::max(ClickLabel->fontMetrics().horizontalAdvance(GetLanguageText(OnText)),
                                  ClickLabel->fontMetrics().horizontalAdvance(GetLanguageText(OffText)));
        // Example: a widest word of 40 pixels gives a 46-pixel panel; a 15-pixel word gives the
        // minimum of 28.
        RightPanel->setFixedWidth(std::max(28, word + 6));
        SetRightPanelColour(Red);
        ValueNameLabel->setText(name);
        ValueLabel->setText(QStringLiteral("- - - - -"));
        ClickLabel->setText(GetLanguageText(OffText));
    }
    // Every call names a fresh channel file in the data folder after the name and the current
    // time; FlushedCount restarts so indices begin at 0 again.
    NameChannelFile(GetAppDataFolder(), QDateTime::currentDateTime());
    FlushedCount = 0;
    ValueNameLabel->setToolTip(QStringLiteral("Path: ") + QDir::toNativeSeparators(ChannelFile));
}

void TGraphValueFrame::AddValue(const QString& text, const QDateTime& time)
{
    ValueLabel->setText(text);
    const int flushedBefore = FlushedCount;
    AddRecord(text, time);
    // A changed FlushedCount shows that AddRecord flushed during this call; only then does
    // FileError belong to it.
    if (FlushedCount != flushedBefore && !FileError.isEmpty())
        ValueLabel->setToolTip(QDir::toNativeSeparators(ChannelFile) + QStringLiteral(": ") + FileError);
}

void TGraphValueFrame::SetColour(const QColor& colour)
{
    // Kept so ChooseColour starts the colour dialog from the current colour.
    ChannelColour = colour;
    ColorPanel->setPalette(QPalette(colour));
    update();
}

void TGraphValueFrame::SetRightPanelColour(const QColor& colour)
{
    RightPanel->setPalette(QPalette(colour));
}

void TGraphValueFrame::ReturnFocus()
{
    // The QPointer makes this do nothing once the target widget is destroyed.
    if (FocusTarget)
        FocusTarget->setFocus();
}

void TGraphValueFrame::CopyToClipboard()
{
    QApplication::clipboard()->setText(ChannelValuesText());
}

void TGraphValueFrame::ClearValues()
{
    ResetValues();
    // The series index lets the callback clear the matching chart series.
    if (OnClearValues)
        OnClearValues(SeriesIndex);
}

QString AskTextExportFile(const QString& namePrefix, bool extends)
{
    // Example proposal: the current folder + "/" + prefix + the time as yyMMddhhmmss + ".txt".
    const QString proposed = QDir::currentPath() + u'/' + namePrefix +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")) +
                             QStringLiteral(".txt");
    const QString filter = QStringLiteral("Text files (*.txt *.TXT)");
    // extends chooses the append dialog instead of the save dialog; both get the same proposed
    // name and filter.
    const QString fileName = extends ? DialogService().AppendFileName(QString(), proposed, filter)
                                     : DialogService().SaveFileName(QString(), proposed, filter);
    if (!fileName.isEmpty())
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
    return fileName;
}

void TGraphValueFrame::SaveToCsvFile()
{
    const QString fileName = AskTextExportFile(QStringLiteral("Export") + ChannelFileBaseName(ChannelName));
    if (fileName.isEmpty())
        return;
    QString error;
    // The dialog shows QSaveFile's reason; a cancelled file dialog returned before this.
    if (!SaveAllToFile(fileName, &error))
        ShowExportFailed(fileName, error);
}

void TGraphValueFrame::OpenTable()
{
    // An open table is brought to the front; a new one is only made when the channel has records.
    if (TableWindow) {
        TableWindow->raise();
        TableWindow->activateWindow();
    } else if (RecordCount() > 0) {
        // The close callback clears TableWindow through a QPointer, so it does nothing if this
        // frame is destroyed before the table.
        QPointer<TGraphValueFrame> self(this);
        TableWindow = OpenValueTableWindow(this, ChannelName, [self] {
            if (self)
                self->TableWindow.clear();
        });
        TableWindow->FillTable(ChannelValuesText(), ChannelName);
    }
    ReturnFocus();
}

void TGraphValueFrame::SwitchDisplay()
{
    Displayed = !Displayed;
    // On shows the on word on lime, off the off word on red.
    ClickLabel->setText(GetLanguageText(Displayed ? OnText : OffText));
    SetRightPanelColour(Displayed ? Lime : Red);
    if (OnDisplaySwitch)
        OnDisplaySwitch(Displayed, SeriesIndex);
}

void TGraphValueFrame::ChooseColour()
{
    const QColor chosen = QColorDialog::getColor(ChannelColour, this);
    if (chosen.isValid())
        SetColour(chosen);
    // Runs also when the dialog was cancelled, then with the unchanged colour.
    if (OnColourChange)
        OnColourChange(SeriesIndex, ChannelColour);
}

bool TGraphValueFrame::HeaderActive() const
{
    const auto* label = RightPanel->findChild<QLabel*>(QStringLiteral("HeaderStateLabel"));
    // The state is read from the label's text; a frame without the header label gives false.
    return label && label->text() == QLatin1String("activated");
}

void TGraphValueFrame::HeaderSwitch()
{
    auto* label = RightPanel->findChild<QLabel*>(QStringLiteral("HeaderStateLabel"));
    if (!label)
        return;
    // Deactivated shows silver rather than red, unlike a channel's off state.
    const bool on = !HeaderActive();
    label->setText(on ? QStringLiteral("activated") : QStringLiteral("deactivated"));
    SetRightPanelColour(on ? Lime : Silver);
    if (OnHeaderSwitch)
        OnHeaderSwitch(ChannelPrefix, on);
    ReturnFocus();
}

bool TGraphValueFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases are handled; press and other buttons go on to the base filter.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Handled clicks stop here: a label's parent panel would take them again.
        if (IsHeader) {
            // In a header frame only RightPanel and its children react; clicks elsewhere go on
            // unhandled.
            if (watched != RightPanel && watched->parent() != RightPanel)
                return false;
            HeaderSwitch();
        } else if (watched == ValueNameLabel || watched == ValueLabel) {
            OpenTable();
        } else if (watched == ClickLabel || watched == RightPanel) {
            SwitchDisplay();
        } else if (watched == ColorPanel) {
            ChooseColour();
        } else if (watched == MainPanel) {
            ReturnFocus();
        } else {
            return false;
        }
        return true;
    }
    // The name takes the upper half, or all of a header's panel.
    if (event->type() == QEvent::Resize && watched == MidPanel)
        ValueNameLabel->setFixedHeight(IsHeader ? MidPanel->height() : qRound(MidPanel->height() / 2.0));
    return QFrame::eventFilter(watched, event);
}
