/*
 * Shows a raw-data file as a text list in a read-only editor. ZAV-ML files appear as their raw
 * text. Other files are parsed record by record with TRohDatReader, and the selection box sets
 * how: in RTF mode it picks the event type to emphasise, and each line goes in as its own
 * formatted block; in plain mode it picks whether only values and date events appear, and the text
 * is gathered in byte buffers. RenderTextList disables the controls while it runs and handles
 * events every 11 records, so progress shows and closing the window stops it; rendering_ blocks a
 * second pass meanwhile. TextlistFontSize keeps the font size between 7 and 13.
 */
#include "comm/KomObj.h"
#include "comm/RohDatReader.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "data/DataMChildWindows.h"
#include "data/RawDataFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace {

constexpr int MinFontSize = 7;
constexpr int MaxFontSize = 13;
constexpr int DefaultFontSize = 10;

// A value record as one line: the value right-aligned in 8 characters and
// its time, in brackets when the record carried none of its own.
QByteArray ValueLine(const TRohDatReader& reader)
{
    // "Err.10" appears as "---"; the right alignment also truncates, so longer values are cut to 8
    // characters, and "12.5" becomes four spaces followed by 12.5. The time follows after two
    // spaces.
    QByteArray value =
        reader.MwValueStr == QByteArrayView("Err.10") ? QByteArray("---") : reader.MwValueStr.ToByteArray();
    value = value.rightJustified(8, ' ', true);
    const QByteArray time = reader.MwUzStr.ToByteArray();
    return value + (reader.MitUhrzeit ? "  " + time : "  (" + time + ')');
}

// The status of a value record: "/" and "!" for the two bits of the
// loggers of type 022, the eight bits otherwise.
QByteArray StatusText(const TRohDatReader& reader)
{
    // Example: status 3 gives "/!", status 2 gives "!".
    if (reader.MsTyp == QByteArrayView("022"))
        return QByteArray((reader.MwStatus & 1) ? "/" : "") + ((reader.MwStatus & 2) ? "!" : "");
    // Otherwise bit 7 comes first: status 5 gives " (00000101)".
    QByteArray bits(8, '0');
    for (int bit = 0; bit < 8; ++bit)
        if (reader.MwStatus & (1 << bit))
            bits[7 - bit] = '1';
    return " (" + bits + ')';
}

} // namespace

// Builds a top panel (selection, progress bar, label, font-size arrows, close button) above the
// text editor.
TFrmDataMTextlist::TFrmDataMTextlist(QWidget* owner) : TFrmDataMChild(owner, "FrmDataMTextlist")
{
    PanelOp = new QWidget(this);
    PanelOp->setObjectName("PanelOp");
    CmbBoxSelection = new QComboBox(PanelOp);
    CmbBoxSelection->setObjectName("CmbBoxSelection");
    CmbBoxSelection->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ProgBar = new QProgressBar(PanelOp);
    ProgBar->setObjectName("ProgBar");
    ProgBar->setRange(0, 100);
    ProgBar->hide();
    LblFontSizeAndDate = new QLabel(LangText(5369), PanelOp);
    LblFontSizeAndDate->setObjectName("LblFontSizeAndDate");
    LblFontSizeAndDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetLangTag(LblFontSizeAndDate, 5369);
    auto* spin = new QWidget(PanelOp);
    spin->setObjectName("SpinButtonFontSize");
    SpinButtonFontSizeUp = new QToolButton(spin);
    SpinButtonFontSizeUp->setObjectName("SpinButtonFontSizeUp");
    SpinButtonFontSizeUp->setArrowType(Qt::UpArrow);
    SpinButtonFontSizeDown = new QToolButton(spin);
    SpinButtonFontSizeDown->setObjectName("SpinButtonFontSizeDown");
    SpinButtonFontSizeDown->setArrowType(Qt::DownArrow);
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (QToolButton* b : {SpinButtonFontSizeUp, SpinButtonFontSizeDown}) {
        b->setFixedSize(18, 12);
        spinLayout->addWidget(b);
    }
    ButClose = new QPushButton(LangText(69), PanelOp);
    ButClose->setObjectName("ButClose");
    SetLangTag(ButClose, 69);
    auto* opLayout = new QHBoxLayout(PanelOp);
    opLayout->addWidget(CmbBoxSelection);
    opLayout->addWidget(ProgBar, 1);
    opLayout->addWidget(LblFontSizeAndDate, 1);
    opLayout->addWidget(spin);
    opLayout->addWidget(ButClose);

    PanelRE = new QWidget(this);
    PanelRE->setObjectName("PanelRE");
    RE = new QTextEdit(PanelRE);
    RE->setObjectName("RE");
    RE->setReadOnly(true);
    RE->setLineWrapMode(QTextEdit::NoWrap);
    RE->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* reLayout = new QVBoxLayout(PanelRE);
    reLayout->setContentsMargins(0, 0, 0, 0);
    reLayout->addWidget(RE);

    DataMenu = AddFileMenu("DataMenu");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(DataMenu);
    layout->addWidget(PanelOp);
    layout->addWidget(PanelRE, 1);

    connect(CmbBoxSelection, &QComboBox::activated, this, &TFrmDataMTextlist::CmbBoxSelectionChange);
    connect(SpinButtonFontSizeUp, &QToolButton::clicked, this, &TFrmDataMTextlist::SpinButtonFontSizeUpClick);
    connect(SpinButtonFontSizeDown, &QToolButton::clicked, this,
            &TFrmDataMTextlist::SpinButtonFontSizeDownClick);
    connect(ButClose, &QPushButton::clicked, this, &QWidget::close);
    LangTranslateForm(this);
    resize(std::max(640, sizeHint().width()), 480);
    // The smallest size the window keeps.
    FormWidth = width();
    // The height of the top part, menu plus panel; the minimum height is five times that.
    PanelRETop = DataMenu->sizeHint().height() + PanelOp->sizeHint().height();
    setMinimumSize(FormWidth, 5 * PanelRETop);
}

TFrmDataMTextlist::~TFrmDataMTextlist() = default;

void TFrmDataMTextlist::showEvent(QShowEvent* event)
{
    // Only shows made by the program fill the box; spontaneous ones from the window system, such
    // as a restore, do not.
    if (!event->spontaneous())
        FormShow();
    TFrmDataMChild::showEvent(event);
}

void TFrmDataMTextlist::FormShow()
{
    // Filled once; later shows keep the choices and the current entry.
    if (rendering_ || CmbBoxSelection->count() > 0)
        return;
    QStringList items;
    int chosen;
    if (RTF) {
        const QString amp = QStringLiteral(" & ");
        items << LangText(5367) << LangText(6520) + amp + LangText(5020)
              << LangText(5006) + amp + LangText(5005) << LangText(72) + amp + LangText(5076)
              << LangText(5076) + amp + LangText(5368);
        // RTF: entry 0 emphasises nothing, while entries 1 to 4 are compared with each record's
        // MarkTyp when rendering.
        chosen = TextlistMarking;
    } else {
        items << LangText(5011) << LangText(64);
        // Plain: entry 1 lists only values and date events.
        chosen = TextlistSelection;
    }
    CmbBoxSelection->addItems(items);
    // A stored index outside the list falls back to the first entry.
    CmbBoxSelection->setCurrentIndex(chosen >= 0 && chosen < items.size() ? chosen : 0);
    // The list shows its longest choice whole (the toolkit keeps the least
    // width of the list from before it was filled).
    KeepRoomOfItems(CmbBoxSelection);
    // An out-of-range size is reset to 10.
    if (TextlistFontSize < MinFontSize || TextlistFontSize > MaxFontSize)
        TextlistFontSize = DefaultFontSize;
    setFontSize();
}

void TFrmDataMTextlist::setFontSize()
{
    // A fixed-width font keeps the right-aligned values lined up in columns.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(TextlistFontSize);
    RE->setFont(font);
}

void TFrmDataMTextlist::RenderTextList()
{
    const QString path = FromAnsi(RawPath + RawFileName);
    // rendering_ blocks a nested call while events are handled during a pass.
    if (rendering_ || RawFileName.isEmpty() || !QFileInfo(path).isFile())
        return;
    QPointer<TFrmDataMTextlist> self(this);
    {
        // The hourglass lasts only until the text is ready; the controls are enabled again after
        // it.
        THourglass wait;
        rendering_ = true;
        ButClose->setEnabled(false);
        SpinButtonFontSizeUp->setEnabled(false);
        SpinButtonFontSizeDown->setEnabled(false);
        RE->clear();
        // The editor is hidden while it fills and shown again at the end.
        PanelRE->hide();
        ProgBar->setValue(0);
        ProgBar->show();
        if (IsZML) {
            CmbBoxSelection->hide();
            QFile file(path);
            // An unreadable file leaves the editor empty.
            if (file.open(QIODevice::ReadOnly))
                RE->setPlainText(FromAnsi(file.readAll()));
            // A file whose reading stopped at an empty value says so.
            if (ZmlFileReadInPart(path))
                LblFontSizeAndDate->setText(LangText(5369) + QStringLiteral("  -  ") + LangText(7950));
        } else {
            CmbBoxSelection->setEnabled(false);
            // valuesOnly is used only in plain mode, marking only in RTF mode.
            const bool valuesOnly = CmbBoxSelection->currentIndex() == 1;
            const int marking = CmbBoxSelection->currentIndex();
            // During the pass the label shows the dates of the date events, so its text is saved
            // here and restored at the end.
            LabelSave = LblFontSizeAndDate->text();
            LblFontSizeAndDate->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            QByteArray stream;
            QByteArray buffer;
            QTextCursor cursor(RE->document());
            QTextCharFormat plain;
            QTextCharFormat marked;
            marked.setFontWeight(QFont::Bold);
            marked.setFontItalic(true);
            bool firstLine = true;
            // Event lines go in one by one to carry their emphasis.
            auto addLine = [&](const QByteArray& line, const QTextCharFormat& format) {
                // Each line after the first opens a new block, so the text has neither an empty
                // first nor an empty last line.
                if (!firstLine)
                    cursor.insertBlock(QTextBlockFormat(), format);
                firstLine = false;
                cursor.insertText(FromAnsi(line), format);
            };
            TRohDatReader reader;
            reader.Initialize();
            reader.LoadFile(path);
            int items = 0;
            while (reader.GetNextItem(1)) {
                ++items;
                if (reader.KFeldDa) {
                    if (RTF) {
                        // Entry 0 never emphasises.
                        const bool emphasis = marking >= 1 && marking == reader.MarkTyp;
                        addLine(reader.Item.ToByteArray() + "   " + reader.KText, emphasis ? marked : plain);
                    } else if (!valuesOnly || reader.KNr == 30) {
                        buffer += reader.Item.ToByteArray();
                        if (!reader.KText.isEmpty())
                            buffer += "   " + reader.KText;
                        buffer += '\n';
                    }
                    if (reader.KNr == 30) {
                        LblFontSizeAndDate->setText(FromAnsi(RawFileDateText(reader.AktDatum)));
                        LblFontSizeAndDate->repaint();
                    }
                }
                // Every 11 records the progress is the read position over the input length, so
                // 2500 of 10000 gives 25; an empty input gives 0.
                if (items % 11 == 0) {
                    ProgBar->setValue(reader.InStrLength > 0 ? int(std::lround(double(reader.InStrPtr) /
                                                                               reader.InStrLength * 100.0))
                                                             : 0);
                    // Closing the window stops the rendering; nothing of it
                    // is touched once it is gone.
                    QCoreApplication::processEvents();
                    if (!self || closing_) {
                        // rendering_ is reset only while the window still exists.
                        if (self)
                            rendering_ = false;
                        return;
                    }
                }
                if (reader.MwDa) {
                    if (RTF) {
                        addLine(ValueLine(reader), plain);
                    } else {
                        buffer += ValueLine(reader);
                        if (reader.MitMwStatus)
                            buffer += StatusText(reader);
                        buffer += '\n';
                    }
                }
                // Every 101 records the buffer is appended to stream and emptied, so stream grows
                // in chunks.
                if (!RTF && items % 101 == 0) {
                    stream += buffer;
                    buffer.clear();
                }
            }
            if (RTF) {
                // The view opens at the top rather than at the last inserted line.
                RE->moveCursor(QTextCursor::Start);
            } else {
                stream += buffer;
                // The last line end would show as an empty line.
                if (stream.endsWith('\n'))
                    stream.chop(1);
                RE->setPlainText(FromAnsi(stream));
            }
            LblFontSizeAndDate->setText(LabelSave.trimmed());
            LblFontSizeAndDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            CmbBoxSelection->setEnabled(true);
        }
    }
    rendering_ = false;
    ButClose->setEnabled(true);
    SpinButtonFontSizeUp->setEnabled(true);
    SpinButtonFontSizeDown->setEnabled(true);
    PanelRE->show();
    ProgBar->hide();
    RE->setFocus();
}

void TFrmDataMTextlist::CmbBoxSelectionChange()
{
    (RTF ? TextlistMarking : TextlistSelection) = CmbBoxSelection->currentIndex();
    RenderTextList();
}

void TFrmDataMTextlist::SpinButtonFontSizeUpClick()
{
    // At 13 nothing changes; RTF text is rendered again with the new size, while plain text just
    // takes the editor's new font.
    if (TextlistFontSize > MaxFontSize - 1)
        return;
    ++TextlistFontSize;
    THourglass wait;
    setFontSize();
    if (RTF)
        RenderTextList();
}

void TFrmDataMTextlist::SpinButtonFontSizeDownClick()
{
    // At 7 nothing changes; otherwise the same as the upward step.
    if (TextlistFontSize < MinFontSize + 1)
        return;
    --TextlistFontSize;
    THourglass wait;
    setFontSize();
    if (RTF)
        RenderTextList();
}

void TFrmDataMTextlist::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TFrmDataMChild::keyPressEvent(event);
}

void TFrmDataMTextlist::MnuPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // The whole document is printed, not only the visible part.
    if (DataMPrintDialog(printer, this))
        RE->document()->print(&printer);
}
