/*
 * Shows the raw data files found in the program's RAWDATA folder as a sortable list, and runs
 * charts, text lists, erasing and exports on the selected entries. Each row keeps its file name
 * under FileRole. Actions copy the selected names first and look each one up again with
 * indexOfFile, because progress callbacks and pauses run the event loop and the list can change
 * meanwhile. FillFileInfoRec parses the current entry into the shared FileInfoRec, which titles,
 * status lines and export names then read. The closing_ flag, set by closeEvent, done and the
 * destructor, makes every progress callback return false so that a running load or export stops.
 */
#include "data/DataManagementWindow.h"

#include "app/FrmLP.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "data/DataMChildWindows.h"
#include "data/DataMExportSettings.h"
#include "data/RawDataWorkbook.h"
#include "data/WorkspaceExport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int FileRole = Qt::UserRole;     // the file name (the sixth value)
// Date columns sort by this numeric value, not by their shown text, so the order does not depend
// on the date format.
constexpr int DateRole = Qt::UserRole + 1; // the date of a date column
// Width used outside service mode, when the file-time column is hidden; ServiceWidth leaves room
// for that extra column.
constexpr int NarrowWidth = 842;
constexpr int ServiceWidth = 980;

// An entry of the list; sorts through the window's compare handler.
class TRawFileItem : public QTreeWidgetItem
{
public:
    explicit TRawFileItem(const TDataManagementWindow& window) : window_(window) {}
    // sortItems is always called ascending, so the direction comes entirely from
    // ListViewFilesCompare, which swaps its operands when SortDir is set.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return window_.ListViewFilesCompare(*this, other) < 0;
    }

private:
    const TDataManagementWindow& window_;
};

// Buttons keep the width of their caption; the window grows rather than cut one.
QPushButton* MakeButton(QWidget* parent, QGridLayout* grid, int row, int col, const char* name,
                        const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A minimum width equal to the size hint keeps the layout from shrinking the button below its
    // caption.
    b->setMinimumWidth(b->sizeHint().width());
    grid->addWidget(b, row, col);
    return b;
}

// The menu entry takes the caption of the matching button, so both read the same in every
// language.
QAction* MakeItem(QMenu* menu, const char* name, const QPushButton* button)
{
    QAction* a = menu->addAction(button->text());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TDataManagementWindow::TDataManagementWindow(QWidget* owner) : TFrmDataManagement(owner)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panelListView = new QWidget(this);
    panelListView->setObjectName("PanelListView");
    auto* listLayout = new QVBoxLayout(panelListView);
    ListViewFiles = new QTreeWidget(panelListView);
    ListViewFiles->setObjectName("ListViewFiles");
    ListViewFiles->setRootIsDecorated(false);
    ListViewFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewFiles->setUniformRowHeights(true);
    SetListGridLines(ListViewFiles, TListGridLines::RightAndBottom);
    ListViewFiles->setColumnCount(ColCount);
    ListViewFiles->setHeaderLabels(
        {LangText(131), LangText(132), LangText(5301), LangText(5306), QStringLiteral("Date/time (File)")});
    QHeaderView* header = ListViewFiles->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    const int widths[ColCount] = {200, 100, 160, 160, 150};
    for (int c = 0; c < ColCount; ++c)
        header->resizeSection(c, widths[c]);
    ListViewFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    listLayout->addWidget(ListViewFiles);
    column->addWidget(panelListView, 1);

    auto* panelButtons = new QWidget(this);
    panelButtons->setObjectName("PanelButtons");
    auto* buttons = new QGridLayout(panelButtons);
    const QString exportText = LangText(180);
    ButGrafik = MakeButton(panelButtons, buttons, 0, 0, "ButGrafik", LangText(118));
    ButTextlist = MakeButton(panelButtons, buttons, 0, 1, "ButTextlist", LangText(58));
    ButErase = MakeButton(panelButtons, buttons, 0, 2, "ButErase", LangText(37));
    ButExportCSV =
        MakeButton(panelButtons, buttons, 1, 0, "ButExportCSV", exportText + QStringLiteral("  CSV"));
    ButExportXLS =
        MakeButton(panelButtons, buttons, 1, 1, "ButExportXLS", exportText + QStringLiteral("  Excel"));
    ButExportQYS =
        MakeButton(panelButtons, buttons, 1, 2, "ButExportQYS", exportText + QStringLiteral("  ZAV Qys"));
    ButExportSolvyn3 = MakeButton(panelButtons, buttons, 1, 3, "ButExportSolvyn3",
                                  exportText + QStringLiteral("  Solvyn 3"));
    ButExportOptions = MakeButton(panelButtons, buttons, 0, 3, "ButExportOptions",
                                  exportText + QStringLiteral("  ") + LangText(68));
    ButBeenden = MakeButton(panelButtons, buttons, 0, 4, "ButBeenden", LangText(69));
    column->addWidget(panelButtons);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    column->addWidget(StatusBar);

    PopupMenuFiles = new QMenu(this);
    PopupMenuFiles->setObjectName("PopupMenuFiles");
    PMnuGrafik = MakeItem(PopupMenuFiles, "PMnuGrafik", ButGrafik);
    PMnuNumerik = MakeItem(PopupMenuFiles, "PMnuNumerik", ButTextlist);
    PMnuLoeschen = MakeItem(PopupMenuFiles, "PMnuLoeschen", ButErase);
    PopupMenuFiles->addSeparator();
    PMnuExportText = MakeItem(PopupMenuFiles, "PMnuExportText", ButExportCSV);
    PMnuExportXLS = MakeItem(PopupMenuFiles, "PMnuExportXLS", ButExportXLS);
    PMnuExportQYS = MakeItem(PopupMenuFiles, "PMnuExportQYS", ButExportQYS);
    PMnuExportSolvyn3 = MakeItem(PopupMenuFiles, "PMnuExportSolvyn3", ButExportSolvyn3);

    const std::pair<QPushButton*, QAction*> pairs[] = {{ButGrafik, PMnuGrafik},
                                                       {ButTextlist, PMnuNumerik},
                                                       {ButErase, PMnuLoeschen},
                                                       {ButExportCSV, PMnuExportText},
                                                       {ButExportXLS, PMnuExportXLS},
                                                       {ButExportQYS, PMnuExportQYS},
                                                       {ButExportSolvyn3, PMnuExportSolvyn3}};
    // Function numbers for the pairs above, in the same order, as runFunction dispatches them: the
    // graph pair runs 2, the text list pair 1, erase 3, and the four exports 4 to 7.
    const int functions[] = {2, 1, 3, 4, 5, 6, 7};
    for (int i = 0; i < 7; ++i) {
        const int f = functions[i];
        // The button and its menu entry run the same function, so both also set LastFunction,
        // which Enter repeats.
        connect(pairs[i].first, &QPushButton::clicked, this, [this, f] { runFunction(f); });
        connect(pairs[i].second, &QAction::triggered, this, [this, f] { runFunction(f); });
    }
    // Options is function 0, which Enter never repeats because ListViewFilesKeyDown accepts only 1
    // to 7.
    connect(ButExportOptions, &QPushButton::clicked, this, [this] { runFunction(0); });
    connect(ButBeenden, &QPushButton::clicked, this, &TDataManagementWindow::ButBeendenClick);
    connect(header, &QHeaderView::sectionClicked, this, &TDataManagementWindow::ListViewFilesColumnClick);
    connect(ListViewFiles, &QTreeWidget::currentItemChanged, this,
            &TDataManagementWindow::ListViewFilesSelectItem);
    connect(ListViewFiles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuFiles->popup(ListViewFiles->viewport()->mapToGlobal(at)); });
    // The filter catches Return and Enter before the tree widget handles them; see eventFilter.
    ListViewFiles->installEventFilter(this);
    // Never narrower than the button rows in the language shown.
    setMinimumSize(QSize(600, 520).expandedTo(minimumSizeHint()));
    resize(NarrowWidth, 520);
    FormCreate();
}

TDataManagementWindow::~TDataManagementWindow()
{
    // The child windows go with their owner; their slots are free then.
    closing_ = true;
    // Clearing the slots here leaves no entry pointing at a child window that is being destroyed
    // along with this window.
    ClearDataMSlots();
}

void TDataManagementWindow::FormCreate()
{
    LangTranslateForm(this);
    setWindowTitle(QStringLiteral("ZAV Data Logger Operating Program  -  ") + LangText(5300));
    ListViewFilesSortCol = 0;
    const QString folder = PathNoCase(ProgDir, QStringLiteral("RAWDATA"));
    // RawPath ends with '/' so that a file name can be appended directly; it stays empty when the
    // folder is missing, and loading, erasing and exporting then do nothing for any entry.
    RawPath = QFileInfo(folder).isDir() ? ToAnsi(folder) + '/' : QByteArray();
    ClearDataMSlots();
}

void TDataManagementWindow::showEvent(QShowEvent* event)
{
    TFrmDataManagement::showEvent(event);
    // The list is built only on the first show; showing the window again keeps its rows, sorting
    // and selection.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TDataManagementWindow::FormShow()
{
    // Sort column 0 is reset first so that ListRawFiles and the sort below start from a known
    // state.
    const int sortCol = ListViewFilesSortCol;
    ListViewFilesSortCol = 0;
    ListRawFiles();
    if (ListViewFiles->topLevelItemCount() > 0) {
        // SortFileList toggles the direction on its own column.
        if (sortCol < 0) {
            // With ListViewFilesSortCol already ColTo, SortFileList toggles SortDir from false to
            // true, so the list ends up descending by end date.
            ListViewFilesSortCol = ColTo;
            SortDir = false;
            SortFileList(ColTo);
        } else {
            // Here SortDir toggles from true to false, giving stations in ascending order.
            ListViewFilesSortCol = ColStation;
            SortDir = true;
            SortFileList(ColStation);
        }
        ListViewFiles->clearSelection();
        ListViewFiles->setCurrentItem(ListViewFiles->topLevelItem(0));
        ListViewFiles->topLevelItem(0)->setSelected(true);
        ListViewFiles->scrollToItem(ListViewFiles->topLevelItem(0));
    }
    resize(ServiceMode ? ServiceWidth : NarrowWidth, height());
    // The file-time column is only shown in service mode, together with the wider window.
    ListViewFiles->setColumnHidden(ColFileTime, !ServiceMode);
    ListViewFilesSelectItem();
}

void TDataManagementWindow::ListRawFiles()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The row number of the current entry is kept so that the cursor returns to the same row after
    // the rebuild.
    const int index =
        ListViewFiles->currentItem() ? ListViewFiles->indexOfTopLevelItem(ListViewFiles->currentItem()) : -1;
    ListViewFiles->clear();
    const QList<TRawFileEntry> entries = ListRawFileEntries(FromAnsi(RawPath), [this](int examined) {
        // The callback repaints after every second file examined so the window stays drawn during
        // a long scan.
        if (examined % 2 == 0)
            repaint();
    });
    for (const TRawFileEntry& e : entries) {
        auto* item = new TRawFileItem(*this);
        QString station = FromAnsi(e.Name.MsNr);
        if (e.Name.IsZML && ServiceMode)
            station += QStringLiteral("   (ZAV-ML)");
        item->setText(ColStation, station);
        item->setText(ColSensor, FromAnsi(e.Name.SsNr));
        item->setText(ColFrom, FromAnsi(RawFileDateText(e.Name.VonDat)));
        item->setData(ColFrom, DateRole, e.Name.VonDat);
        item->setText(ColTo, FromAnsi(RawFileDateText(e.Name.BisDat)));
        item->setData(ColTo, DateRole, e.Name.BisDat);
        item->setText(ColFileTime, QLocale().toString(e.LastWrite, QLocale::ShortFormat));
        // The modification time is stored as milliseconds in a double so that ListViewFilesCompare
        // can handle it like the other date columns.
        item->setData(ColFileTime, DateRole, double(e.LastWrite.toMSecsSinceEpoch()));
        item->setData(ColStation, FileRole, e.Filename);
        ListViewFiles->addTopLevelItem(item);
    }
    const int count = ListViewFiles->topLevelItemCount();
    if (count > 0)
        ListViewFiles->setCurrentItem(
            ListViewFiles->topLevelItem(index < 0 ? 0 : std::min(index, count - 1)));
    ListViewFiles->setFocus();
    QApplication::restoreOverrideCursor();
}

QByteArray TDataManagementWindow::EntryFileName(const QTreeWidgetItem* item)
{
    // Returns an empty name for a null item; the stored name is trimmed before it is compared or
    // used in a path.
    return item ? item->data(ColStation, FileRole).toByteArray().trimmed() : QByteArray();
}

void TDataManagementWindow::FillFileInfoRec(int index)
{
    // The record is cleared first, so an index with no row leaves it empty rather than holding the
    // previous entry.
    FileInfoRec.Clear();
    const QTreeWidgetItem* item = ListViewFiles->topLevelItem(index);
    if (!item)
        return;
    FileInfoRec.Filename = EntryFileName(item);
    // Listed names keep the layout; anything shorter gives empty parts.
    FileInfoRec.MsNr = FileInfoRec.Filename.mid(3, 10);
    FileInfoRec.SsNr = FileInfoRec.Filename.mid(13, 4);
    FileInfoRec.VonDat = CompactStrToDateTime(FileInfoRec.Filename.mid(17, 8));
    FileInfoRec.BisDat = CompactStrToDateTime(FileInfoRec.Filename.mid(25, 8));
    // The date strings are taken from the list text, so they use the same format as the columns.
    FileInfoRec.VonDatStr = ToAnsi(item->text(ColFrom));
    FileInfoRec.BisDatStr = ToAnsi(item->text(ColTo));
    // A name starting with ZVM marks a ZAV-ML file, which LoadRawFile and the workspace export
    // treat differently.
    FileInfoRec.IsZML = FileInfoRec.Filename.startsWith("ZVM");
}

void TDataManagementWindow::SortFileList(int column)
{
    // The arrow is removed from the old column before ListViewFilesSortCol changes to the new one.
    ListViewClearSortArrow(ListViewFiles, ListViewFilesSortCol);
    // Clicking the column that is already sorted reverses the order; clicking another column keeps
    // the current direction.
    if (column == ListViewFilesSortCol)
        SortDir = !SortDir;
    ListViewFilesSortCol = column;
    ListViewFiles->sortItems(column, Qt::AscendingOrder);
    if (ListViewFiles->currentItem())
        ListViewFiles->scrollToItem(ListViewFiles->currentItem());
    // The arrow shows ascending exactly when SortDir is false, matching the operand swap in
    // ListViewFilesCompare.
    ListViewSetSortArrow(ListViewFiles, column, !SortDir);
}

void TDataManagementWindow::ListViewFilesColumnClick(int column)
{
    SortFileList(column);
}

int TDataManagementWindow::ListViewFilesCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const
{
    const int col = ListViewFilesSortCol;
    // With SortDir set, a and b swap roles, which reverses every result below, including where
    // invalid dates go: first when ascending, last when descending.
    const QTreeWidgetItem& first = SortDir ? b : a;
    const QTreeWidgetItem& second = SortDir ? a : b;
    // Station and sensor are compared as text without regard to case; all later columns compare
    // their DateRole numbers.
    if (col <= ColSensor)
        return first.text(col).compare(second.text(col), Qt::CaseInsensitive);
    // Zero dates (no period) come before every date.
    const double x = first.data(col, DateRole).toDouble();
    const double y = second.data(col, DateRole).toDouble();
    const bool xValid = x != InvalidDateTime, yValid = y != InvalidDateTime;
    if (!xValid || !yValid)
        return !xValid ? (yValid ? -1 : 0) : 1;
    return x > y ? 1 : (x < y ? -1 : 0);
}

void TDataManagementWindow::ListViewFilesSelectItem()
{
    StatusBar->clearMessage();
    const QTreeWidgetItem* item = ListViewFiles->currentItem();
    if (!item)
        return;
    // INFO entries hold no measured values, so every action that needs values is disabled for
    // them; the text list still opens them.
    const bool values = item->text(ColSensor) != QStringLiteral("INFO");
    // Excel export also needs the main form to report that Excel is present.
    const bool excel = FrmLP && FrmLP->ExcelExists;
    // The buttons follow only the current item, not the whole selection, so a mixed selection can
    // still run an action that later skips its INFO entries.
    ButGrafik->setEnabled(values);
    ButExportCSV->setEnabled(values);
    ButExportQYS->setEnabled(values);
    ButExportXLS->setEnabled(values && excel);
    PMnuGrafik->setEnabled(values);
    PMnuExportText->setEnabled(values);
    PMnuExportXLS->setEnabled(values && excel);
    PMnuExportQYS->setEnabled(values);
}

bool TDataManagementWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListViewFiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListViewFilesKeyDown(key);
            // Returning true consumes the key, so the tree widget does not handle Enter itself.
            return true;
        }
    }
    return TFrmDataManagement::eventFilter(watched, event);
}

void TDataManagementWindow::ListViewFilesKeyDown(int key)
{
    // Enter repeats the last list action, for example opening another chart after function 2; the
    // options dialog and any value outside 1 to 7 are ignored.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && LastFunction >= 1 && LastFunction <= 7)
        runFunction(LastFunction);
}

void TDataManagementWindow::runFunction(int function)
{
    // Numbers outside 0 to 7 do nothing.
    switch (function) {
    case 0:
        ButExportOptionsClick();
        break;
    case 1:
        ButTextlistClick();
        break;
    case 2:
        ButGrafikClick();
        break;
    case 3:
        ButEraseClick();
        break;
    case 4:
        ButExportCSVClick();
        break;
    case 5:
        ButExportXLSClick();
        break;
    case 6:
        ButExportQYSClick();
        break;
    case 7:
        ButExportSolvyn3Click();
        break;
    default:
        break;
    }
}

QList<QTreeWidgetItem*> TDataManagementWindow::selectedInOrder() const
{
    QList<QTreeWidgetItem*> items;
    // Items come back in list order, top to bottom, not in the order they were selected.
    for (int i = 0; i < ListViewFiles->topLevelItemCount(); ++i)
        if (ListViewFiles->topLevelItem(i)->isSelected())
            items.append(ListViewFiles->topLevelItem(i));
    return items;
}

QByteArrayList TDataManagementWindow::selectedFiles() const
{
    QByteArrayList files;
    // Names are collected rather than items, because an item pointer may no longer exist after the
    // event loop has run.
    for (const QTreeWidgetItem* item : selectedInOrder())
        files.append(EntryFileName(item));
    return files;
}

int TDataManagementWindow::indexOfFile(const QByteArray& fileName) const
{
    // A linear search by file name; -1 means the entry is no longer in the list.
    for (int i = 0; i < ListViewFiles->topLevelItemCount(); ++i)
        if (EntryFileName(ListViewFiles->topLevelItem(i)) == fileName)
            return i;
    return -1;
}

bool TDataManagementWindow::pauseAfterShow()
{
    // The new window starts loading meanwhile; the list may change or the
    // window close, so the caller looks its entries up again afterwards.
    QPointer<TDataManagementWindow> self(this);
    // A 200 ms nested event loop; a QPointer becomes null if this window is deleted while the loop
    // runs.
    QEventLoop pause;
    QTimer::singleShot(200, &pause, &QEventLoop::quit);
    pause.exec();
    return self && !closing_;
}

void TDataManagementWindow::ButGrafikClick()
{
    LastFunction = 2;
    for (const QByteArray& fileName : selectedFiles()) {
        // Slot numbers start at 1 and 0 means every chart slot is taken, in which case the beep
        // ends the whole walk, leaving the remaining files unopened.
        const int slot = FreeDataMSlot(GrafikForms);
        if (slot == 0) {
            QApplication::beep();
            return;
        }
        const int index = indexOfFile(fileName);
        if (index < 0)
            continue;
        FillFileInfoRec(index);
        // INFO entries are skipped after the slot check, so they reserve no slot.
        if (FileInfoRec.SsNr == "INFO")
            continue;
        auto* form = new TFrmDataMGrafik(this);
        // The slot is taken at slot-1 because slot numbers start at 1; the form keeps its own
        // number in FormIdx.
        GrafikForms[slot - 1] = {form, true};
        form->FormIdx = slot;
        form->MsNr = FileInfoRec.MsNr;
        form->SsNr = FileInfoRec.SsNr;
        form->DateRange = FileInfoRec.VonDatStr + " - " + FileInfoRec.BisDatStr;
        form->IsZML = FileInfoRec.IsZML;
        // Without RawPath the form gets no file to load.
        if (!RawPath.isEmpty()) {
            form->RawPath = RawPath;
            form->RawFileName = FileInfoRec.Filename;
        }
        ListViewFiles->setFocus();
        form->show();
        // A false result means the window is closing or gone, so nothing more is opened and no
        // member is touched.
        if (!pauseAfterShow())
            return;
    }
}

void TDataManagementWindow::ButTextlistClick()
{
    LastFunction = 1;
    for (const QByteArray& fileName : selectedFiles()) {
        // As for charts, 0 means no text list slot is free, and the remaining files are not
        // opened.
        const int slot = FreeDataMSlot(TextlistForms);
        if (slot == 0) {
            QApplication::beep();
            return;
        }
        const int index = indexOfFile(fileName);
        if (index < 0)
            continue;
        auto* form = new TFrmDataMTextlist(this);
        TextlistForms[slot - 1] = {form, true};
        form->FormIdx = slot;
        FillFileInfoRec(index);
        form->setWindowTitle(FromAnsi(DeviceFamilyName(false) + ":  " + FileInfoRec.MsNr + "  /  " +
                                      FileInfoRec.SsNr + "     " + FileInfoRec.VonDatStr + " - " +
                                      FileInfoRec.BisDatStr));
        if (!RawPath.isEmpty()) {
            form->RawPath = RawPath;
            form->RawFileName = FileInfoRec.Filename;
        }
        ListViewFiles->setFocus();
        // INFO entries are opened as rich text instead of a value table.
        form->RTF = FileInfoRec.SsNr == "INFO";
        form->IsZML = FileInfoRec.IsZML;
        form->show();
        if (!pauseAfterShow())
            return;
    }
}

void TDataManagementWindow::ButEraseClick()
{
    LastFunction = 3;
    QList<QTreeWidgetItem*> selected = selectedInOrder();
    if (selected.isEmpty())
        return;
    // The current row is remembered before deleting, so that a nearby row can become current
    // afterwards.
    const int index =
        ListViewFiles->currentItem() ? ListViewFiles->indexOfTopLevelItem(ListViewFiles->currentItem()) : 0;
    const QString what = selected.size() == 1
                             ? selected[0]->text(ColStation).trimmed() + QStringLiteral(" / ") +
                                   selected[0]->text(ColSensor).trimmed()
                             : LangText(365);
    // A single entry is named as station / sensor; several entries use a general text instead.
    if (MessageDlgLang(LangTextSubst1(5314, what), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    // A file that cannot be deleted keeps its entry and is reported; it is
    // deselected so that the walk through the selection ends.
    for (QTreeWidgetItem* item : selected) {
        QFile file(FromAnsi(RawPath + EntryFileName(item)));
        // A failed remove is only an error when the file still exists; a file that was already
        // gone counts as deleted. Without RawPath every entry is reported and kept.
        if (RawPath.isEmpty() || (!file.remove() && file.exists())) {
            item->setSelected(false);
            MessageDlgLang(file.fileName() + QStringLiteral(": ") + file.errorString(), mtError, mbOK, 0);
            continue;
        }
        // Deleting the item also removes it from the tree widget.
        delete item;
    }
    const int count = ListViewFiles->topLevelItemCount();
    if (count > 0) {
        // The old row is clamped to the new length: with row 9 current and three rows deleted from
        // a list of ten, row 6 becomes current.
        QTreeWidgetItem* current = ListViewFiles->topLevelItem(std::min(index, count - 1));
        ListViewFiles->setCurrentItem(current);
        current->setSelected(true);
    }
    ListViewFiles->setFocus();
}

void TDataManagementWindow::ButBeendenClick()
{
    close();
}

void TDataManagementWindow::closeEvent(QCloseEvent* event)
{
    // Set before the base class handles the close, so that a load or export running in a nested
    // event loop stops at its next progress callback.
    closing_ = true;
    TFrmDataManagement::closeEvent(event);
}

void TDataManagementWindow::done(int result)
{
    // However the window goes (Exit, Esc, its frame), its charts and text
    // lists close with it, and a load of theirs stops.
    closing_ = true;
    // Only slots marked in use that still hold a form are closed.
    for (auto& slot : TextlistForms)
        if (slot.InUse && slot.Form)
            slot.Form->close();
    for (auto& slot : GrafikForms)
        if (slot.InUse && slot.Form)
            slot.Form->close();
    ClearDataMSlots();
    TFrmDataManagement::done(result);
}

bool TDataManagementWindow::LoadRawFile(std::unique_ptr<TStringListTimeSeries>& series,
                                        const QString& fileName, bool isZML)
{
    const QString caption = windowTitle();
    QPointer<TDataManagementWindow> self(this);
    TRawFileLoad result;
    // The callback runs for each day loaded; it shows that day in the title and processes events,
    // and returning false stops the load.
    const bool loaded = LoadRawFileSeries(series, fileName, isZML, result, [this, self](double day) {
        if (!self || closing_)
            return false;
        setWindowTitle(FromAnsi(RawFileDateText(day)));
        repaint();
        QCoreApplication::processEvents();
        return self && !closing_;
    });
    // If the window was deleted during the load, none of its members may be touched, so the result
    // is returned straight away.
    if (!self)
        return loaded;
    // The decimal position and the sum flag of the file just loaded are kept in members that the
    // export writers read afterwards.
    KommaPos = result.KommaPos;
    IsSumme = result.IsSumme;
    setWindowTitle(caption);
    return loaded;
}

bool TDataManagementWindow::showExportDay(int counter, double day)
{
    QPointer<TDataManagementWindow> self(this);
    if (closing_)
        return false;
    // The counter starts at zero, so the first file shows as [1].
    StatusBar->showMessage(FromAnsi('[' + QByteArray::number(counter + 1) + "]  " + FileInfoRec.MsNr + " / " +
                                    FileInfoRec.SsNr + "   " + FileInfoRec.VonDatStr + " - " +
                                    FileInfoRec.BisDatStr + "  (" + RawFileDateText(day) + ')'));
    repaint();
    // Events are processed here, so the window can close; the QPointer and closing_ are checked
    // afterwards for that reason.
    QCoreApplication::processEvents();
    return self && !closing_;
}

QString TDataManagementWindow::exportFolder(QString folder)
{
    // A missing folder is created, including any missing parents.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkpath(folder); // a failure shows when the file is written
    AddBackslash(folder);
    return folder;
}

// Fills FileInfoRec for the entry as a side effect, which the callers then use for titles and file
// names.
bool TDataManagementWindow::loadEntry(const QByteArray& fileName,
                                      std::unique_ptr<TStringListTimeSeries>& series)
{
    const int index = indexOfFile(fileName);
    if (index < 0)
        return false;
    FillFileInfoRec(index);
    const QString path = FromAnsi(RawPath + FileInfoRec.Filename);
    // Entries that vanished, files missing on disk, a missing RawPath and INFO entries all yield
    // false without loading.
    if (RawPath.isEmpty() || !QFileInfo::exists(path) || FileInfoRec.SsNr == "INFO")
        return false;
    QPointer<TDataManagementWindow> self(this);
    const bool loaded = LoadRawFile(series, path, FileInfoRec.IsZML);
    // A load that ran to the end still counts as failed if the window closed meanwhile.
    return self && !closing_ && loaded;
}

// Keeps only entries that have values and an existing file, so that the Excel export can tell
// whether there is anything to write; it leaves FileInfoRec holding the last entry it checked.
QByteArrayList TDataManagementWindow::selectedValueFiles()
{
    QByteArrayList files;
    for (const QByteArray& fileName : selectedFiles()) {
        const int index = indexOfFile(fileName);
        if (index < 0)
            continue;
        FillFileInfoRec(index);
        if (!RawPath.isEmpty() && FileInfoRec.SsNr != "INFO" &&
            QFileInfo::exists(FromAnsi(RawPath + FileInfoRec.Filename)))
            files.append(fileName);
    }
    return files;
}

void TDataManagementWindow::exportTextFiles(QString folder, const TTextExport& write)
{
    folder = exportFolder(folder);
    const QByteArrayList files = selectedFiles();
    if (files.isEmpty()) {
        ListViewFiles->setFocus();
        return;
    }
    QPointer<TDataManagementWindow> self(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatusBar->clearMessage();
    int counter = 0;
    QString error;
    // Each file is written with the export function passed in; counter counts the files written
    // and numbers the status line.
    for (const QByteArray& fileName : files) {
        std::unique_ptr<TStringListTimeSeries> series;
        // A file that cannot be loaded is skipped, unless the window is closing or gone, which
        // ends the loop.
        if (!loadEntry(fileName, series)) {
            if (!self || closing_)
                break;
            continue;
        }
        const int shown = counter;
        if (!write(
                folder, *series, [this, shown](double day) { return showExportDay(shown, day); }, error))
            break;
        ++counter;
    }
    QApplication::restoreOverrideCursor();
    if (!self)
        return;
    // The files finished before a failure stay; the failed one left nothing.
    if (!error.isEmpty())
        MessageDlgLang(error, mtError, mbOK, 0);
    else if (!closing_)
        MessageDlgLang(LangTextSubst2(7004, QString::number(counter), folder), mtInformation, mbOK, 0);
    ListViewFiles->setFocus();
}

void TDataManagementWindow::finishWorkbook(TExportWorkbook& book, const QString& path, int counter,
                                           bool failed)
{
    // The workbook is only committed when no sheet failed, the window is not closing and at least
    // one file counted.
    const bool written = !failed && !closing_ && counter > 0 && book.Commit();
    QApplication::restoreOverrideCursor();
    if (closing_)
        return;
    // An error is shown only when the workbook reports error text; a stop without text shows
    // nothing.
    if (!written && !book.Error().isEmpty()) {
        MessageDlgLang(QStringLiteral("Export Excel: ") + book.Error(), mtError, mbOK, 0);
    } else if (written) {
        // The main form may open the finished workbook before the count is reported.
        if (FrmLP && FrmLP->OpenUrl)
            FrmLP->OpenUrl(QUrl::fromLocalFile(path));
        MessageDlgLang(LangTextSubst2(7004, QString::number(counter), path), mtInformation, mbOK, 0);
    }
    ListViewFiles->setFocus();
}

void TDataManagementWindow::ButExportXLSClick()
{
    LastFunction = 5;
    const QByteArrayList files = selectedValueFiles();
    // With more than one file and the side-by-side option set, all files go into one sheet instead
    // of one sheet each.
    if (files.size() > 1 && ExportExcelMultiCol == 1) {
        ExportExcelMultiColumn();
        return;
    }
    if (files.isEmpty()) {
        ListViewFiles->setFocus();
        return;
    }
    QPointer<TDataManagementWindow> self(this);
    const QString folder = exportFolder(ExportPathCSV);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatusBar->clearMessage();
    std::unique_ptr<TExportWorkbook> book;
    QString path;
    int counter = 0;
    bool failed = false;
    for (const QByteArray& fileName : files) {
        std::unique_ptr<TStringListTimeSeries> series;
        if (!loadEntry(fileName, series)) {
            if (!self || closing_)
                break;
            continue;
        }
        // The workbook is created at the first file that loads, so its name comes from that file's
        // FileInfoRec; if no file loads, no workbook is made.
        if (!book) {
            path = FreeExportFileName(folder, FromAnsi(exportBaseName()), QStringLiteral(".xlsx"));
            book = std::make_unique<TExportWorkbook>(path);
        }
        const int shown = counter;
        // Each sheet is titled with station, sensor and period of the file written to it.
        const QByteArray title = FileInfoRec.MsNr + " / " + FileInfoRec.SsNr + "     " +
                                 FileInfoRec.VonDatStr + " - " + FileInfoRec.BisDatStr;
        if (!book->AddSheet() ||
            !ExcelPutSeries(*book, *series, KommaPos, title, ExportExcelTimeCol == 1,
                            [this, shown](double day) { return showExportDay(shown, day); })) {
            failed = true;
            break;
        }
        ++counter;
    }
    if (!self)
        return;
    if (!book) {
        QApplication::restoreOverrideCursor();
        ListViewFiles->setFocus();
        return;
    }
    finishWorkbook(*book, path, counter, failed);
}

void TDataManagementWindow::ExportExcelMultiColumn()
{
    QPointer<TDataManagementWindow> self(this);
    const QString folder = exportFolder(ExportPathCSV);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatusBar->clearMessage();
    // The loaded series are owned here, because each column only points into its series, and they
    // must last until the sheet is written.
    std::vector<std::unique_ptr<TStringListTimeSeries>> kept;
    QList<TSideBySideSeries> columns;
    QByteArray base;
    int counter = 0;
    for (const QByteArray& fileName : selectedValueFiles()) {
        std::unique_ptr<TStringListTimeSeries> series;
        const bool loaded = loadEntry(fileName, series);
        if (!self || closing_)
            break;
        ++counter; // a file without values counts too
        if (!loaded)
            continue;
        // The base name comes from the first file that loaded.
        if (base.isEmpty())
            base = exportBaseName();
        columns.append({series.get(), KommaPos, FileInfoRec.MsNr + '/' + FileInfoRec.SsNr});
        kept.push_back(std::move(series));
        // At most 100 columns are written; further selected files are left out.
        if (columns.size() == 100)
            break;
    }
    if (!self)
        return;
    // Nothing is written when no file gave values or the window is closing; focus is only restored
    // while the window stays open.
    if (columns.isEmpty() || closing_) {
        QApplication::restoreOverrideCursor();
        if (!closing_)
            ListViewFiles->setFocus();
        return;
    }
    const QString path = FreeExportFileName(folder, FromAnsi(base), QStringLiteral(".xlsx"));
    TExportWorkbook book(path);
    const bool ok =
        book.AddSheet() && ExcelPutSideBySide(book, columns, ExportExcelTimeCol == 1, [this](double day) {
            QPointer<TDataManagementWindow> self(this);
            StatusBar->showMessage(FromAnsi(' ' + RawFileDateText(day)));
            repaint();
            QCoreApplication::processEvents();
            return self && !closing_;
        });
    if (!self)
        return;
    // The number reported here counts every file tried, including those without values.
    finishWorkbook(book, path, counter, !ok);
}

void TDataManagementWindow::ButExportCSVClick()
{
    LastFunction = 4;
    // The format is read once from the settings and applies to every file of this export.
    const TCSVFormat format{ExportCSVDateFormat, ExportCSVTimeFormat, ExportCSVFieldSep, ExportCSVDecimalSep};
    // The lambda keeps format by reference, which works because exportTextFiles calls it before
    // returning.
    exportTextFiles(ExportPathCSV, [this, &format](const QString& folder, TStringListTimeSeries& series,
                                                   const TExportDayProgress& progress, QString& error) {
        // The base name reads FileInfoRec, which loadEntry has just filled for the file being
        // written.
        const QString path = FreeExportFileName(folder, FromAnsi(exportBaseName()), QStringLiteral(".CSV"));
        return WriteCSVExportFile(path, series, KommaPos, format, error, progress);
    });
}

void TDataManagementWindow::ButExportQYSClick()
{
    LastFunction = 6;
    // In logger mode the file is named station_sensor_start date and time; otherwise it uses the
    // common base name.
    const bool asLogger = ExportQYSasLogger == 1;
    exportTextFiles(ExportPathZAVQYS, [this, asLogger](const QString& folder, TStringListTimeSeries& series,
                                                       const TExportDayProgress& progress, QString& error) {
        const QByteArray base = asLogger ? FileInfoRec.MsNr + '_' + FileInfoRec.SsNr + '_' +
                                               FormatExportDateTime("YYYYMMDDhhnnss", FileInfoRec.VonDat)
                                         : exportBaseName();
        const QString path = FreeExportFileName(folder, FromAnsi(base), QStringLiteral(".QYS"));
        return WriteQYSExportFile(path, series, KommaPos, FileInfoRec.MsNr, FileInfoRec.SsNr, asLogger, error,
                                  progress);
    });
}

QByteArray TDataManagementWindow::exportBaseName() const
{
    // Station, sensor and start day separated by spaces, for example station, sensor and the start
    // date as YYYYMMDD.
    return FileInfoRec.MsNr + ' ' + FileInfoRec.SsNr + ' ' +
           FormatExportDateTime("YYYYMMDD", FileInfoRec.VonDat);
}

void TDataManagementWindow::ButExportOptionsClick()
{
    LastFunction = 0;
    // The dialog is modal, centred on the main form when there is one.
    TFrmDataMExportSettings dialog(FrmLP ? static_cast<QWidget*>(FrmLP) : this);
    dialog.exec();
    ListViewFiles->setFocus();
}

void TDataManagementWindow::ButExportSolvyn3Click()
{
    LastFunction = 7;
    QString target = ExportPathSOLVYN3;
    AddBackslash(target);
    // A target path without /RAWDATA gets RAWDATA/ appended after the separator, so files always
    // go into a RAWDATA folder below the configured path.
    if (!target.contains(QStringLiteral("/RAWDATA")))
        target += QStringLiteral("RAWDATA/");
    const QByteArrayList files = selectedFiles();
    if (files.isEmpty()) {
        ListViewFiles->setFocus();
        return;
    }
    QPointer<TDataManagementWindow> self(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatusBar->clearMessage();
    int counter = 0;
    for (const QByteArray& fileName : files) {
        const int index = indexOfFile(fileName);
        // Entries that vanished, and every entry when RawPath is empty, are skipped and not
        // counted.
        if (index < 0 || RawPath.isEmpty())
            continue;
        FillFileInfoRec(index);
        StatusBar->showMessage(FromAnsi(FileInfoRec.MsNr + " / " + FileInfoRec.SsNr + "   " +
                                        FileInfoRec.VonDatStr + " - " + FileInfoRec.BisDatStr));
        // Unlike the other exports, INFO entries are stored too; counter counts only those stored
        // successfully.
        if (StoreRawFileInWorkspace(FileInfoRec.MsNr, FileInfoRec.SsNr, FileInfoRec.IsZML, true, target,
                                    RawPath + FileInfoRec.Filename, FileInfoRec.VonDat, FileInfoRec.BisDat))
            ++counter;
        if (!self || closing_)
            break;
    }
    QApplication::restoreOverrideCursor();
    if (!self || closing_)
        return;
    // The count of files stored and the target folder are reported once all are done.
    MessageDlgLang(LangTextSubst2(7004, QString::number(counter), target), mtInformation, mbOK, 0);
    ListViewFiles->setFocus();
}
