/*
 * Dialog that reads day folders or FENDRAL spectrum files from the logger's NAND storage over the
 * open connection. On show it fills in default export paths and presets the last seven days. It
 * then lists the storage with NAND/LIST and narrows the period to the listed range. The read-out
 * hands the period, target folder and delete option to TStorageDownload. Callbacks report status
 * text, cancellation, and, for spectra, file rows and progress. While a read-out runs, the end
 * button and closing the window only set Abbruch. The export path is stored per mode in a shared
 * global.
 */
#include "data/StorageReadWindow.h"

#include "comm/KomObj.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "data/DataReadCore.h"
#include "data/DataReadWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString& ExportPathOf(bool fendral)
{
    // Each mode has its own export path; the reference lets callers assign it.
    return fendral ? DataReadFendralExportPath : DataReadStorageExportPath;
}

double PickerDateTime(const QDateEdit* date, const QTimeEdit* time)
{
    const QDate d = date->date();
    const QTime t = time->time();
    // Whole days come from EncodeDate, and the time of day is added as a fraction of a day. For
    // example, 12:00 adds 0.5.
    return EncodeDate(d.year(), d.month(), d.day()) +
           (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
}

} // namespace

TStorageReadWindow::TStorageReadWindow(QWidget* owner) : TFrmDataReadStorage(owner)
{
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto label = [this](const char* name, int textId, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        SetLangTag(l, textId);
        return l;
    };
    LblVonBis = label("LblVonBis", 5573);
    LblDTFrom = label("LblDTFrom", 0);
    LblDTto = label("LblDTto", 0);
    grid->addWidget(LblVonBis, 0, 0);
    grid->addWidget(LblDTFrom, 0, 1);
    grid->addWidget(label("LblMinus1", 0, QStringLiteral("-")), 0, 2);
    grid->addWidget(LblDTto, 0, 3);
    grid->addWidget(label("LblDTDevice", 6802), 1, 0);
    grid->addWidget(label("LblDateTime", 5155), 2, 0);
    DatePickerStart = new QDateEdit(this);
    DatePickerStart->setObjectName("DatePickerStart");
    TimePickerStart = new QTimeEdit(this);
    TimePickerStart->setObjectName("TimePickerStart");
    TimePickerStart->setDisplayFormat("HH:mm");
    DatePickerEnd = new QDateEdit(this);
    DatePickerEnd->setObjectName("DatePickerEnd");
    TimePickerEnd = new QTimeEdit(this);
    TimePickerEnd->setObjectName("TimePickerEnd");
    TimePickerEnd->setDisplayFormat("HH:mm");
    grid->addWidget(DatePickerStart, 2, 1);
    grid->addWidget(TimePickerStart, 2, 2);
    grid->addWidget(label("LabelMinus2", 0, QStringLiteral("---")), 2, 3);
    grid->addWidget(DatePickerEnd, 2, 4);
    grid->addWidget(TimePickerEnd, 2, 5);
    column->addLayout(grid);
    ChkBoxDeleteFiles = new QCheckBox(this);
    ChkBoxDeleteFiles->setObjectName("ChkBoxDeleteFiles");
    SetLangTag(ChkBoxDeleteFiles, 7901);
    column->addWidget(ChkBoxDeleteFiles);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(label("LblExportPath", 139));
    EditExportPath = new QLineEdit(this);
    EditExportPath->setObjectName("EditExportPath");
    EditExportPath->setReadOnly(true);
    EditExportPath->setMaxLength(250);
    pathRow->addWidget(EditExportPath);
    ButExportPath = new QPushButton(QStringLiteral("..."), this);
    ButExportPath->setObjectName("ButExportPath");
    pathRow->addWidget(ButExportPath);
    column->addLayout(pathRow);
    FilesListView = new QTreeWidget(this);
    FilesListView->setObjectName("FilesListView");
    FilesListView->setRootIsDecorated(false);
    FilesListView->setHeaderLabels({LangText(7902), LangText(7903), LangText(7904)});
    column->addWidget(FilesListView);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->hide();
    column->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    ButDataRead = new QPushButton(this);
    ButDataRead->setObjectName("ButDataRead");
    SetLangTag(ButDataRead, 5704);
    ButEnde = new QPushButton(this);
    ButEnde->setObjectName("ButEnde");
    SetLangTag(ButEnde, 69);
    buttons->addWidget(ButDataRead);
    buttons->addWidget(ButEnde);
    column->addLayout(buttons);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    column->addWidget(StatusBar);
    // Enter starts no read-out and opens no folder choice.
    SetEnterButton(this, nullptr);

    LangTranslateForm(this);
    // Only these two language offsets get a fixed button text, replacing the translation; other
    // languages keep the translated text.
    if (LanguageOffset == 0)
        ButDataRead->setText(QStringLiteral("Auslesen"));
    else if (LanguageOffset == 10000)
        ButDataRead->setText(QStringLiteral("Download data"));
    // FormShow reads IsFendral, so spectrum mode has to be set before exec.
    IsFendral = false;

    connect(ButDataRead, &QPushButton::clicked, this, &TStorageReadWindow::ButDataReadClick);
    connect(ButEnde, &QPushButton::clicked, this, &TStorageReadWindow::ButEndeClick);
    connect(ButExportPath, &QPushButton::clicked, this, &TStorageReadWindow::ButExportPathClick);
    KeepPeriodOrdered(DatePickerStart, TimePickerStart, DatePickerEnd, TimePickerEnd);
}

int TStorageReadWindow::exec()
{
    // FormShow runs before the modal loop, so the title, path, period and list match the current
    // mode. KeepExportPath afterwards stores the path however the dialog ended.
    FormShow();
    const int result = TFrmDataReadStorage::exec();
    KeepExportPath();
    return result;
}

void TStorageReadWindow::FormShow()
{
    setWindowTitle(QString::fromLatin1(DeviceFamilyName(false)) + QStringLiteral("  -  ") + LangText(5015) +
                   (IsFendral ? QStringLiteral(" FENDRAL (NAND)") : QStringLiteral(" Storage (NAND)")));
    // Both modes get the default folder when their path is blank, not only the current mode.
    for (bool fendral : {false, true})
        if (ExportPathOf(fendral).trimmed().isEmpty())
            ExportPathOf(fendral) = ProgDir + QStringLiteral("Export/");
    EditExportPath->setText(ExportPathOf(IsFendral));
    // Always the last seven days.
    const QDate today = QDate::currentDate();
    DatePickerEnd->setDate(today);
    TimePickerEnd->setTime(QTime(23, 59, 59));
    DatePickerStart->setDate(today.addDays(-7));
    TimePickerStart->setTime(QTime(0, 0));
    // The spectrum read-out goes by dates only, so its time pickers stay disabled.
    TimePickerStart->setEnabled(!IsFendral);
    TimePickerEnd->setEnabled(!IsFendral);
    ButDataRead->setFocus();
    // When files are found, the listing replaces the seven-day dates with the first and last
    // listed day.
    ListStorage();
}

void TStorageReadWindow::ListStorage()
{
    FilesListView->clear();
    LblDTFrom->setText(QStringLiteral("???"));
    LblDTto->setText(QStringLiteral("???"));
    if (!KomObj)
        return;
    TKomObj& kom = *KomObj;
    const bool onIP = kom.KomTypIPConnect;
    // The IP and serial links take different command strings and timeout values; both wait for
    // DONE followed by CR LF.
    if (!kom.BrixCommand(onIP ? "terminal.html?command=clnandlist" : "NAND/LIST", 1, onIP ? 30 : 30000, true,
                         true, "DONE\r\n", 3) ||
        kom.BrixCommandErg.isEmpty()) {
        MessageDlgLang(QStringLiteral("Command 'NAND/LIST' not accepted!"), mtError, mbOK, 0);
        return;
    }
    double first = 0, last = 0;
    for (const QByteArray& raw : kom.BrixCommandErg.split('\n')) {
        const QByteArray line = raw.trimmed();
        double day = 0;
        // A spectrum line must contain .PSF and start with a YYYY.MM.DD date. The dots are removed
        // to give YYYYMMDD for StorageDayFolder. Only lines that also parse as list lines become
        // rows.
        if (IsFendral) {
            QByteArray name;
            qint64 size = 0;
            const QByteArray date = line.left(10);
            if (!line.contains(".PSF") || date.size() != 10 || date[4] != '.' || date[7] != '.' ||
                !StorageDayFolder(QByteArray(date).remove(7, 1).remove(4, 1), &day) ||
                !StorageListLine(line, name, size))
                continue;
            auto* row = new QTreeWidgetItem(FilesListView);
            row->setText(0, QString::fromLatin1(name));
            row->setText(1, QString::number(size));
        } else if (!line.contains("<DIR> 0 ") || !StorageDayFolder(line.mid(8), &day)) {
            continue;
        }
        // A value of 0 means no day has been seen yet, so the first match seeds the minimum.
        first = first == 0 ? day : std::min(first, day);
        last = std::max(last, day);
    }
    // No line matched, so the pickers keep their seven-day preset.
    if (first == 0) {
        MessageDlgLang(IsFendral ? QStringLiteral("No Fendral Spectrum files available!")
                                 : QStringLiteral("No data files available!"),
                       mtError, mbOK, 0);
        return;
    }
    int y = 0, m = 0, d = 0;
    DecodeDate(first, y, m, d);
    DatePickerStart->setDate(QDate(y, m, d));
    LblDTFrom->setText(QLocale().toString(QDate(y, m, d), QLocale::ShortFormat));
    DecodeDate(last, y, m, d);
    DatePickerEnd->setDate(QDate(y, m, d));
    LblDTto->setText(QLocale().toString(QDate(y, m, d), QLocale::ShortFormat));
}

void TStorageReadWindow::ButExportPathClick()
{
    const QString start = EditExportPath->text().trimmed();
    const QString chosen = DialogService().ExistingDirectory(LangText(139), start).trimmed();
    if (!chosen.isEmpty())
        EditExportPath->setText(chosen);
}

void TStorageReadWindow::SetBusy(bool busy)
{
    busy_ = busy;
    // The time pickers are set separately because spectrum mode keeps them disabled even when the
    // dialog is idle.
    for (QWidget* w : std::initializer_list<QWidget*>{DatePickerStart, DatePickerEnd, ChkBoxDeleteFiles,
                                                      ButExportPath, FilesListView, ButDataRead})
        w->setEnabled(!busy);
    TimePickerStart->setEnabled(!busy && !IsFendral);
    TimePickerEnd->setEnabled(!busy && !IsFendral);
    // While busy, the end button gets text 90, and clicking it requests cancellation instead of
    // closing.
    ButEnde->setText(LangText(busy ? 90 : 69));
}

void TStorageReadWindow::ButDataReadClick()
{
    // After a lost line the logger may be back: this attempt opens the line anew.
    if (KomObj && !KomObj->ReopenLostLink())
        return;
    // Without an open link, only the status text and a beep result; nothing starts.
    if (!KomObj || !KomObj->VerbindungIsOpen) {
        StatusBar->showMessage(QStringLiteral("!!! No more connection !!!"));
        QApplication::beep();
        return;
    }
    TKomObj& kom = *KomObj;
    // Anything but Yes to the delete confirmation stops before the logger is woken.
    if (ChkBoxDeleteFiles->isChecked() &&
        MessageDlgLang(LangText(825), mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    QByteArray onlyName;
    qint64 onlySize = 0;
    // In spectrum mode a selected row limits the read-out to that file. Its size is at least 1
    // even when the size column is blank or zero.
    if (QTreeWidgetItem* row = FilesListView->currentItem(); row && IsFendral) {
        onlyName = row->text(0).toLatin1();
        onlySize = std::max<qint64>(1, row->text(1).toLongLong());
    }
    kom.WakeupKorvoatCTS();
    kom.RefreshModemVerbindungsTimer(-1);
    SetBusy(true);
    // Cleared before each run, so an earlier cancel does not stop this one; the Cancelled callback
    // polls it.
    Abbruch = false;
    TStorageDownload download(kom);
    download.WaitDivisor = WaitDivisor;
    download.DeleteFiles = ChkBoxDeleteFiles->isChecked();
    download.ServiceMode = ServiceMode;
    download.Spectrum = IsFendral;
    download.WindowStatus = [this](const QByteArray& text) {
        StatusBar->showMessage(QString::fromLatin1(text));
    };
    download.Cancelled = [this] { return Abbruch; };
    const double from = PickerDateTime(DatePickerStart, TimePickerStart);
    const double to = PickerDateTime(DatePickerEnd, TimePickerEnd);
    const QString target = EditExportPath->text().trimmed();
    if (IsFendral) {
        // The list is rebuilt from the rows the download reports.
        FilesListView->clear();
        int due = 0;
        // A new name adds a row and counts towards due, and the progress bar appears only once
        // more than one file is due. A known name becomes the current row. With a state set,
        // progress is the row position times 100 over due: the third of four rows gives 75.
        download.Row = [this, &due](const QByteArray& name, qint64 size, const QString& state) {
            const QList<QTreeWidgetItem*> found =
                FilesListView->findItems(QString::fromLatin1(name), Qt::MatchExactly);
            QTreeWidgetItem* row = found.isEmpty() ? new QTreeWidgetItem(FilesListView) : found.front();
            if (found.isEmpty()) {
                row->setText(0, QString::fromLatin1(name));
                row->setText(1, QString::number(size));
                ProgressBar->setVisible(++due > 1);
            } else {
                FilesListView->setCurrentItem(row);
            }
            row->setText(2, state);
            if (!state.isEmpty() && due > 0)
                ProgressBar->setValue(int(FilesListView->indexOfTopLevelItem(row) + 1) * 100 / due);
        };
        download.DownloadSpectrum(target, from, to, onlyName, onlySize);
    } else {
        download.DownloadStorage(target, from, to);
    }
    // The summary takes the cancel flag into account; an empty summary shows no message.
    const QString summary = download.Summary(Abbruch);
    if (!summary.isEmpty())
        MessageDlgLang(summary, mtInformation, mbOK, 0);
    // After either mode the link timer is refreshed, the controls are unlocked, and the progress
    // and status texts are cleared both here and on the link.
    kom.RefreshModemVerbindungsTimer(-1);
    SetBusy(false);
    ProgressBar->hide();
    StatusBar->clearMessage();
    kom.WriteStatusBarText({}, 0);
}

void TStorageReadWindow::ButEndeClick()
{
    // While busy, ButDataReadClick is still running; setting Abbruch lets the download stop, and
    // that method then ends normally.
    if (!busy_)
        close();
    else
        Abbruch = true;
}

void TStorageReadWindow::KeepExportPath()
{
    ExportPathOf(IsFendral) = EditExportPath->text().trimmed();
}

void TStorageReadWindow::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar is refused during a read-out and only requests cancellation, so
    // the dialog outlives the running download.
    if (busy_) {
        Abbruch = true;
        event->ignore();
        return;
    }
    // The path is stored under the current mode before the dialog closes.
    KeepExportPath();
    TFrmDataReadStorage::closeEvent(event);
}
