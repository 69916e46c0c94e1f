/*
 * Drives the dump window on the TKorvoDBAnalysis state it inherits. A dump either comes from the
 * logger into a work file or is chosen on disk; either way it sets PathFileName, and
 * AnalyseAndShow clears, reruns and lists the analysis. Each list item carries its line's file
 * offset, and a click passes it to ShowHexAt. That reads 480 bytes from the offset, or scrolls to
 * that row once a full hex dump is built in THexLinesModel. busy_ marks a running read or hex
 * build: buttons stay disabled, a wait cursor shows and reject is refused. Two linked fields
 * convert hex seconds since 2000-01-01 to a date and time.
 */
#include "operations/KorvoDBDumpWindow.h"

#include "comm/KomObj.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The last byte of a file of DBMaxFileSize bytes (0x260000 − 1); ShowHexAt treats any offset above
// it as outside the dump.
constexpr quint32 HexLastOffset = 0x25FFFF;
const QDate Date2000(2000, 1, 1);
// The logger ends its dump with this mark. The command waits for it without the leading CR LF, and
// every trailing copy is stripped from the answer.
const QByteArray DumpEnd = "\r\nDONE\r\n";
// A logger answer of this many bytes or fewer is rejected as incomplete and never written to the
// work file.
constexpr int MinDumpBytes = 0x200000;

// Buttons are not auto-default, so Enter in the seconds field reaches only its returnPressed
// handler and presses no button.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setUniformItemSizes(true);
    return l;
}

// "oooooo: bb bb ...": a full dump has 155,648 of these, so they are
// written digit by digit.
QByteArray HexLine(quint32 offset, const QByteArray& bytes)
{
    // Each byte takes three columns and the offset seven (six hex digits and a colon), then a
    // space. For example, offset 0x1A0 with bytes 41 FF gives "0001A0: 41 FF", 13 characters. An
    // offset above 0xFFFFFF keeps only its low six digits.
    static const char digits[] = "0123456789ABCDEF";
    QByteArray line(7 + 3 * bytes.size(), ' ');
    for (int i = 0; i < 6; ++i)
        line[5 - i] = digits[(offset >> (4 * i)) & 0xF];
    line[6] = ':';
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        line[8 + 3 * i] = digits[uchar(bytes.at(i)) >> 4];
        line[9 + 3 * i] = digits[uchar(bytes.at(i)) & 0xF];
    }
    return line;
}

} // namespace

int THexLinesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant THexLinesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines_.size())
        return {};
    // The lines are plain ASCII, so the Latin-1 conversion is exact; the lines stay byte arrays
    // and each one is converted only when the view asks for its row.
    return QString::fromLatin1(lines_.at(index.row()));
}

void THexLinesModel::SetLines(QByteArrayList lines)
{
    // The reset tells the view that every row may have changed, so its selection and scroll
    // position start over.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

TKorvoDBDumpWindow::TKorvoDBDumpWindow(QWidget* owner) : TFrmKorvoDBDump(owner)
{
    QString caption = QStringLiteral("Korvo Datenbank  Dump & Analyse");
    if (KomObj && KomObj->KomTypUSBConnect)
        caption += QStringLiteral("  (USB)");
    setWindowTitle(caption);
    setMinimumSize(700, 200);

    ListBoxChannels = MakeList(this, "ListBoxChannels");
    ListBoxErrors = MakeList(this, "ListBoxErrors");
    ListBoxChannelData = MakeList(this, "ListBoxChannelData");
    ListBoxInfoData = MakeList(this, "ListBoxInfoData");
    ListBoxHexDump = new QListView(this);
    ListBoxHexDump->setObjectName("ListBoxHexDump");
    ListBoxHexDump->setUniformItemSizes(true);
    // The model is parented to the view and is deleted with it.
    HexLines = new THexLinesModel(ListBoxHexDump);
    ListBoxHexDump->setModel(HexLines);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    ListBoxHexDump->setFont(courier);

    // Shows the analysis' initial summary until the first analysis replaces it.
    LblDBfromTo = new QLabel(SummaryText, this);
    LblDBfromTo->setObjectName("LblDBfromTo");
    LblHexDumpAdr = new QLabel(QStringLiteral("-"), this);
    LblHexDumpAdr->setObjectName("LblHexDumpAdr");
    EditDateTime2000 = new QLineEdit(QStringLiteral("0"), this);
    EditDateTime2000->setObjectName("EditDateTime2000");
    // Eight hex digits cover every 32-bit seconds value.
    EditDateTime2000->setMaxLength(8);
    DateTimePickerDate2000 = new QDateEdit(Date2000, this);
    DateTimePickerDate2000->setObjectName("DateTimePickerDate2000");
    // The picker cannot go before the start of logger time; DateTimePickerChange clamps as well.
    DateTimePickerDate2000->setMinimumDate(Date2000);
    DateTimePickerTime2000 = new QTimeEdit(QTime(0, 0), this);
    DateTimePickerTime2000->setObjectName("DateTimePickerTime2000");
    DateTimePickerTime2000->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* equals = new QLabel(QStringLiteral("= "), this);

    ButReadFile = MakeButton(this, "ButReadFile", "Dump von Datei einlesen");
    ButReadLogger = MakeButton(this, "ButReadLogger", "Dump von Korvo einlesen");
    ButStoreDump = MakeButton(this, "ButStoreDump", "Dump in BIN-Datei speichern");
    // There is nothing to save until a dump was read or opened.
    ButStoreDump->setEnabled(false);
    ButEnde = MakeButton(this, "ButEnde", "Ende");
    ButMakeHexDump = MakeButton(this, "ButMakeHexDump", "Hex-Dump erstellen");
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(ButReadLogger);
    top->addWidget(ButReadFile);
    top->addWidget(ButStoreDump);
    top->addStretch();
    top->addWidget(ButEnde);
    outer->addLayout(top);
    outer->addWidget(LblDBfromTo);
    auto* lists = new QGridLayout;
    lists->addWidget(ListBoxChannels, 0, 0);
    lists->addWidget(ListBoxErrors, 0, 1);
    lists->addWidget(ListBoxChannelData, 1, 0);
    lists->addWidget(ListBoxInfoData, 1, 1);
    outer->addLayout(lists, 2);
    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(ButMakeHexDump);
    hexRow->addWidget(LblHexDumpAdr);
    hexRow->addStretch();
    hexRow->addWidget(EditDateTime2000);
    hexRow->addWidget(equals);
    hexRow->addWidget(DateTimePickerDate2000);
    hexRow->addWidget(DateTimePickerTime2000);
    outer->addLayout(hexRow);
    outer->addWidget(ListBoxHexDump, 1);
    outer->addWidget(StatusBar);

    connect(ButReadFile, &QPushButton::clicked, this, &TKorvoDBDumpWindow::ButReadFileClick);
    connect(ButReadLogger, &QPushButton::clicked, this, &TKorvoDBDumpWindow::ButReadLoggerClick);
    connect(ButStoreDump, &QPushButton::clicked, this, &TKorvoDBDumpWindow::ButStoreDumpClick);
    connect(ButEnde, &QPushButton::clicked, this, &QDialog::close);
    connect(ButMakeHexDump, &QPushButton::clicked, this, &TKorvoDBDumpWindow::ButMakeHexDumpClick);
    // The row is passed, not the item, because WalkChannel takes an index into ChannelLines, and
    // the list shows those lines in the same order.
    connect(ListBoxChannels, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListBoxChannelsDblClick(ListBoxChannels->row(item)); });
    // Only these lists send their line's offset to the hex view; a single click on the channel
    // list does nothing.
    for (QListWidget* l : {ListBoxErrors, ListBoxChannelData, ListBoxInfoData})
        connect(l, &QListWidget::itemClicked, this, &TKorvoDBDumpWindow::ListClicked);
    connect(EditDateTime2000, &QLineEdit::returnPressed, this, &TKorvoDBDumpWindow::EditDateTime2000Enter);
    connect(DateTimePickerDate2000, &QDateEdit::dateChanged, this, &TKorvoDBDumpWindow::DateTimePickerChange);
    connect(DateTimePickerTime2000, &QTimeEdit::timeChanged, this, &TKorvoDBDumpWindow::DateTimePickerChange);
    // Starts idle: busy_ is false so no cursor is restored, and the save button follows the still
    // empty PathFileName.
    EnableButtons();
}

TKorvoDBDumpWindow::~TKorvoDBDumpWindow()
{
    // A window destroyed in the middle of a read must not leave the wait cursor set by
    // DisableButtons.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

QString TKorvoDBDumpWindow::WorkFileName()
{
    // A fixed name in the program folder: each logger read overwrites the same file.
    return QDir(ProgDir).filePath(QStringLiteral("$DBDUMP.BIN"));
}

void TKorvoDBDumpWindow::done(int result)
{
    // Closing the dump file here covers every way out of the dialog, accept and reject alike.
    DBFile.close();
    TFrmKorvoDBDump::done(result);
}

void TKorvoDBDumpWindow::reject()
{
    // Not while the dump comes in or the hex list is built: both go on
    // behind the window and read its file.
    if (!busy_)
        TFrmKorvoDBDump::reject();
}

void TKorvoDBDumpWindow::DisableButtons()
{
    // ButMakeHexDump stays enabled because it is the cancel button while the hex list is built.
    for (QPushButton* b : {ButReadFile, ButReadLogger, ButStoreDump, ButEnde})
        b->setEnabled(false);
    // The busy_ check keeps the override cursor at one level, so EnableButtons needs a single
    // restore.
    if (!busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TKorvoDBDumpWindow::EnableButtons()
{
    // The hex button is enabled even with no file open; ButMakeHexDumpClick returns in that case.
    for (QPushButton* b : {ButReadFile, ButReadLogger, ButMakeHexDump, ButEnde})
        b->setEnabled(true);
    // Saving needs a dump that was read or opened.
    ButStoreDump->setEnabled(!PathFileName.isEmpty() && QFile::exists(PathFileName));
    // Removes the last block offset shown during a hex build.
    StatusBar->clearMessage();
    if (busy_)
        QApplication::restoreOverrideCursor();
    busy_ = false;
}

void TKorvoDBDumpWindow::ShowLines(QListWidget* list, const QList<TDumpLine>& lines)
{
    list->clear();
    for (const TDumpLine& l : lines) {
        // ListClicked reads the offset back from UserRole; headings carry 0.
        auto* item = new QListWidgetItem(l.Text, list);
        item->setData(Qt::UserRole, l.Offset);
    }
}

void TKorvoDBDumpWindow::ShowAnalysis()
{
    ShowLines(ListBoxChannels, ChannelLines);
    ShowLines(ListBoxErrors, MessageLines);
    ShowLines(ListBoxChannelData, ChannelDataLines);
    ShowLines(ListBoxInfoData, InfoDataLines);
    LblDBfromTo->setText(SummaryText);
}

void TKorvoDBDumpWindow::AnalyseAndShow()
{
    // Clears first so lines of a previous dump never mix with the new ones.
    ClearAnalysis();
    AnalyseDump();
    ShowAnalysis();
    // Checked again here because ButReadFileClick does not pass through EnableButtons, and the
    // chosen file may since have been removed.
    ButStoreDump->setEnabled(!PathFileName.isEmpty() && QFile::exists(PathFileName));
}

void TKorvoDBDumpWindow::ButReadLoggerClick()
{
    // A second click during the blocking read could arrive here through processed events.
    if (busy_)
        return;
    DisableButtons();
    // Deleting the old work file first means a failed read leaves none behind, so EnableButtons
    // then keeps saving off.
    DeleteFileForced(WorkFileName());
    if (KomObj && KomObj->KomTypUSBConnect)
        KomObj->ComStrRead();
    platform::ProcessMessagesSleep(500);
    if (KomObj) {
        // Long enough for the whole database at the link's rate.
        const int seconds =
            KomObj->KomTypUSBConnect ? 500 : 6000000 / qMax(1, KomObj->KomPar.Port.Baudrate / 10);
        // The wait ends on "DONE\r\n", the end mark without its leading line break; the answer is
        // then taken from BrixCommandErg.
        KomObj->BrixCommand("DBDUMP", 1, 1000 * seconds, true, true, DumpEnd.mid(2), 3);
        QByteArray answer = KomObj->BrixCommandErg;
        // Removes every trailing end mark, so a repeated one does not end up in the file.
        while (answer.endsWith(DumpEnd))
            answer.chop(DumpEnd.size());
        if (answer.size() <= MinDumpBytes) {
            MessageDlgLang(QStringLiteral("Fehler beim Einlesen DB-Dump!\r\nZu wenig Daten (nur ") +
                               QString::number(answer.size()) + QStringLiteral("Bytes)."),
                           mtError, mbOK, 0);
        } else {
            // The old analysis and the open handle are dropped before the work file is rewritten
            // at the same path.
            ClearAnalysis();
            DBFile.close();
            PathFileName = WorkFileName();
            QSaveFile file(PathFileName);
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves no half dump under the work name.
            if (file.open(QIODevice::WriteOnly) && TextToStream(answer, file, answer.size()) &&
                file.commit()) {
                AnalyseAndShow();
            } else {
                // Shows the now empty analysis, so the lists do not keep the previous dump's
                // lines.
                ShowAnalysis();
                DialogService().ShowMessage(QStringLiteral("Exception beim Einlesen DB-Dump!"));
            }
        }
    } else {
        DialogService().ShowMessage(QStringLiteral("Exception beim Einlesen DB-Dump!"));
    }
    EnableButtons();
}

void TKorvoDBDumpWindow::ButReadFileClick()
{
    const QString name = DialogService().OpenFileName(QStringLiteral("Korvo Datenbank Dump Dateien"), ProgDir,
                                                      QStringLiteral("Korvo (*.DB);;Korvo (*.BIN)"));
    // A cancelled dialog keeps the current dump and analysis.
    if (name.isEmpty())
        return;
    PathFileName = name;
    AnalyseAndShow();
}

void TKorvoDBDumpWindow::ButStoreDumpClick()
{
    // Proposes a name with the current date and time in the program folder, so successive saves do
    // not collide.
    const QString proposed = QDir(ProgDir).filePath(QStringLiteral("Korvo DB dump ") +
                                                    QDateTime::currentDateTime().toString("yyyyMMdd HHmmss") +
                                                    QStringLiteral(".BIN"));
    const QString target =
        DialogService().SaveFileName(ButStoreDump->text(), proposed, QStringLiteral("Korvo (*.BIN)"));
    if (target.isEmpty())
        return;
    // Copying the file onto itself is skipped without a message.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(PathFileName).absoluteFilePath())
        return;
    if (!CopyFileWhole(PathFileName, target))
        MessageDlgLang(QStringLiteral("Fehler beim Speichern: ") + target, mtError, mbOK, 0);
}

void TKorvoDBDumpWindow::ButMakeHexDumpClick()
{
    // While a build runs, the button text contains "abbrechen"; a click then only sets the flag
    // the loop polls.
    if (ButMakeHexDump->text().contains(QStringLiteral("abbrechen"))) {
        BreakHexDump = true;
        return;
    }
    // Not while the logger's dump comes in: the file may change under it.
    if (busy_ || !DBFile.isOpen())
        return;
    DisableButtons();
    BreakHexDump = false;
    ButMakeHexDump->setText(QStringLiteral("HexDump abbrechen"));
    QByteArrayList lines;
    // Reserves one line per 16 bytes plus one for a short last line; a full 0x260000-byte file
    // gives 155,648 lines.
    const qint64 size = DBFile.size();
    lines.reserve(size / 16 + 1);
    DBFile.seek(0);
    // Works in 64 KiB blocks. Between blocks the status bar shows the block offset, and
    // processEvents lets a cancel click or the window closing through.
    for (qint64 at = 0; at < size; at += 0x10000) {
        StatusBar->showMessage(QStringLiteral(" $") +
                               QStringLiteral("%1").arg(at, 8, 16, QLatin1Char('0')).toUpper());
        QCoreApplication::processEvents();
        // done() closes DBFile, so a closed file also ends the loop; the lines built so far are
        // still shown.
        if (BreakHexDump || !DBFile.isOpen())
            break;
        // Seeks again for each block because events processed in between may have moved the file
        // position.
        DBFile.seek(at);
        const QByteArray block = DBFile.read(0x10000);
        for (qsizetype i = 0; i < block.size(); i += 16)
            lines.append(HexLine(quint32(at + i), block.mid(i, 16)));
    }
    // Sets all lines in one reset. Afterwards rowCount exceeds 100, and ShowHexAt scrolls instead
    // of reading.
    HexLines->SetLines(std::move(lines));
    EnableButtons();
    // The caption is restored after busy_ is cleared, so the next click starts a new build.
    ButMakeHexDump->setText(QStringLiteral("HexDump erstellen"));
}

void TKorvoDBDumpWindow::ListBoxChannelsDblClick(int row)
{
    // WalkChannel rewrites the line lists, which a running read or build would also use.
    if (busy_)
        return;
    WalkChannel(row);
    ShowLines(ListBoxChannels, ChannelLines);
    ShowLines(ListBoxErrors, MessageLines);
    ShowLines(ListBoxChannelData, ChannelDataLines);
    ShowLines(ListBoxInfoData, InfoDataLines);
    // The lists were cleared and refilled, so the double-clicked row is selected again.
    if (row >= 0 && row < ListBoxChannels->count())
        ListBoxChannels->setCurrentRow(row);
}

void TKorvoDBDumpWindow::ListClicked(QListWidgetItem* item)
{
    if (item)
        ShowHexAt(item->data(Qt::UserRole).toUInt());
}

void TKorvoDBDumpWindow::ShowHexAt(quint32 offset)
{
    if (!DBFile.isOpen())
        return;
    LblHexDumpAdr->setText(u'$' + QStringLiteral("%1").arg(offset, 6, 16, QLatin1Char('0')).toUpper());
    // An offset above the last file byte shows nothing in the short view and row 0 in the full
    // one.
    const bool inside = offset <= HexLastOffset;
    // At most 100 rows means no full hex dump was built, or the file is short. Then 30 lines (480
    // bytes) are read from the offset and replace the list.
    if (HexLines->rowCount() <= 100) {
        QByteArrayList lines;
        if (inside && DBFile.seek(offset)) {
            const QByteArray bytes = DBFile.read(480);
            for (qsizetype i = 0; i < bytes.size(); i += 16)
                lines.append(HexLine(quint32(offset + i), bytes.mid(i, 16)));
        }
        HexLines->SetLines(std::move(lines));
        return;
    }
    // One row per 16 bytes: offset 0x1234 gives row 0x123, that is 291. A row past a short file's
    // end falls back to 0.
    int row = inside ? int(offset / 16) : 0;
    if (row >= HexLines->rowCount())
        row = 0;
    const QModelIndex index = HexLines->index(row);
    ListBoxHexDump->setCurrentIndex(index);
    ListBoxHexDump->scrollTo(index);
}

void TKorvoDBDumpWindow::EditDateTime2000Enter()
{
    // An empty field counts as 0, which is 2000-01-01 00:00:00.
    QString text = EditDateTime2000->text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool ok = false;
    // The text is hexadecimal: "15180" is 86400 seconds, which shows as the next day at 00:00:00.
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok) {
        DialogService().ShowMessage(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    const QDateTime t = QDateTime(Date2000, QTime(0, 0)).addSecs(value);
    // The blockers stop DateTimePickerChange from rewriting the field just entered, which it would
    // pad to eight digits.
    const QSignalBlocker a(DateTimePickerDate2000), b(DateTimePickerTime2000);
    DateTimePickerDate2000->setDate(t.date());
    DateTimePickerTime2000->setTime(t.time());
}

void TKorvoDBDumpWindow::DateTimePickerChange()
{
    // A date before 2000 would give negative seconds; the clamp runs under a blocker so it does
    // not call this handler again.
    if (DateTimePickerDate2000->date() < Date2000) {
        const QSignalBlocker a(DateTimePickerDate2000);
        DateTimePickerDate2000->setDate(Date2000);
    }
    // For example, one day after the start at 01:00:00 gives 86400 + 3600 = 90000, shown as
    // "00015F90".
    const qint64 seconds = Date2000.daysTo(DateTimePickerDate2000->date()) * 86400 +
                           DateTimePickerTime2000->time().msecsSinceStartOfDay() / 1000;
    EditDateTime2000->setText(QStringLiteral("%1").arg(quint32(seconds), 8, 16, QLatin1Char('0')).toUpper());
}
