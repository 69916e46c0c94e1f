/*
 * Shows the selected family's stored configurations in a sortable list with a comment box below
 * it. The user can load one into the data folder, delete one, or import a Paradox table from
 * another installation. Every handler that touches the database works inside a TKonfigDBAction:
 * nested actions share the window's one open table, and only the outermost commits, or drops
 * everything when any step failed. Sorting runs through TKonfigDBItem, which asks the window, so
 * CnfDBSortIdx and CnfDBSortDesc decide the order. The comment box belongs to the record shown
 * last; changing the selection saves it there before loading the new record's comment.
 */
#include "data/KonfigDBWindow.h"

#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "data/KonfigDB.h"
#include "data/KonfigDBTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int HelpContextKonfigDB = 155;
constexpr int NarrowWidth = 637;
constexpr int ServiceWidth = 740;
// Holds the raw number bytes, so lookups use the stored key rather than the converted column text.
constexpr int NoRole = Qt::UserRole;
// Holds the saved time as a QDateTime for sorting, since the column shows locale-formatted text.
constexpr int DateRole = Qt::UserRole + 1;

// An entry of the list; sorts through the window's compare handler.
class TKonfigDBItem : public QTreeWidgetItem
{
public:
    explicit TKonfigDBItem(const TKonfigDBWindow& window) : window_(window) {}
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // QTreeWidget sorting calls only operator<, so the window's three-way compare decides both
        // column and direction.
        return window_.ListViewCnfDBCompare(*this, other) < 0;
    }

private:
    const TKonfigDBWindow& window_;
};

void ShowError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

// The device column: the IP family's model from the device code, else the family.
QString DeviceText(const QByteArray& dlField)
{
    if (!DeviceType28Flag)
        return FromAnsi(DeviceFamilyName(false));
    bool ok = false;
    // Characters 3 and 4 of the code give the model: "02800" yields 0 (Korvo 1000), "02801" yields
    // 1 (Korvo 500).
    const int model = dlField.mid(3, 2).toInt(&ok);
    if (ok && model == 0)
        return QStringLiteral("Korvo 1000");
    if (ok && model == 1)
        return QStringLiteral("Korvo 500");
    // Any other or unreadable model leaves the column empty.
    return {};
}

} // namespace

// One action on the table: opens it, or shares the one an enclosing action
// opened; the outermost action keeps its changes when it ends unless one of
// them failed.
class TKonfigDBAction
{
public:
    explicit TKonfigDBAction(TKonfigDBWindow& w) : w_(w)
    {
        // Only the outermost action opens the table and clears the failure mark; a failed open
        // leaves table_ null and drops its error text, so callers test Table().
        if (w_.actionDepth_++ == 0) {
            w_.actionFailed_ = false;
            QString error;
            w_.table_ = OpenKonfigDBTable(DataDir, error);
        }
    }
    ~TKonfigDBAction()
    {
        // Inner actions only step the depth down; the outermost takes the table out of the window,
        // so it is freed here on every path.
        if (--w_.actionDepth_ > 0 || !w_.table_)
            return;
        std::unique_ptr<TKonfigDBTable> table = std::move(w_.table_);
        // After a Fail the table is freed without Close and its destructor rolls back; otherwise a
        // failed commit is reported.
        if (!w_.actionFailed_ && !table->Close())
            ShowError(table->Error);
    }
    TKonfigDBAction(const TKonfigDBAction&) = delete;
    TKonfigDBAction& operator=(const TKonfigDBAction&) = delete;

    TKonfigDBTable* Table() const { return w_.table_.get(); }
    // Reports the table's error; the action's changes are dropped.
    void Fail(const QString& text)
    {
        // The mark lasts until the outermost action ends, so one failed step drops the changes of
        // every step sharing that action.
        w_.actionFailed_ = true;
        ShowError(text);
    }

private:
    TKonfigDBWindow& w_;
};

TKonfigDBWindow::TKonfigDBWindow(QWidget* owner) : TFrmKonfigDB(owner)
{
    FormCreate();
}

TKonfigDBWindow::~TKonfigDBWindow() = default;

void TKonfigDBWindow::FormCreate()
{
    QString caption = LangText(5708);
    // The IP family's models share one table: the caption names the family.
    if (DeviceType28Flag)
        caption.replace(FromAnsi(DeviceFamilyName(false)), QStringLiteral("Korvo"));
    setWindowTitle(caption);
    setProperty("HelpContext", HelpContextKonfigDB);
    setMinimumSize(600, 400);
    resize(ServiceMode ? ServiceWidth : NarrowWidth, 420);

    auto* column = new QVBoxLayout(this);
    ListViewCnfDB = new QTreeWidget(this);
    ListViewCnfDB->setObjectName("ListViewCnfDB");
    ListViewCnfDB->setRootIsDecorated(false);
    ListViewCnfDB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewCnfDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewCnfDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewCnfDB->setUniformRowHeights(true);
    SetListGridLines(ListViewCnfDB, TListGridLines::RightAndBottom);
    ListViewCnfDB->setColumnCount(ColCount);
    const QStringList captions = {LangText(501), LangText(500), LangText(438),
                                  LangText(143) + QStringLiteral(" (") + LangText(178) + u')',
                                  LangText(1101)};
    ListViewCnfDB->setHeaderLabels(captions);
    QHeaderView* header = ListViewCnfDB->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    const int widths[ColCount] = {100, 190, 110, 140, 80};
    // Each column gets its default width, or more when the caption with header margins on both
    // sides plus 16 pixels needs it.
    for (int c = 0; c < ColCount; ++c)
        header->resizeSection(
            c, std::max(widths[c], header->fontMetrics().horizontalAdvance(captions[c]) +
                                       2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 16));
    connect(header, &QHeaderView::sectionClicked, this, &TKonfigDBWindow::ListViewCnfDBColumnClick);
    // currentItemChanged fires for every item while the list is cleared and refilled;
    // changeAttached_ lets only real selection changes through.
    connect(ListViewCnfDB, &QTreeWidget::currentItemChanged, this, [this] {
        if (changeAttached_)
            ListViewCnfDBChange();
    });
    connect(ListViewCnfDB, &QTreeWidget::itemDoubleClicked, this, &TKonfigDBWindow::ListViewCnfDBDblClick);
    // Key presses reach the tree itself and mouse presses its viewport, so both are filtered.
    ListViewCnfDB->installEventFilter(this);
    ListViewCnfDB->viewport()->installEventFilter(this);
    column->addWidget(ListViewCnfDB, 1);

    MemoCnfDB = new QPlainTextEdit(this);
    MemoCnfDB->setObjectName("MemoCnfDB");
    MemoCnfDB->setFixedHeight(80);
    column->addWidget(MemoCnfDB);

    PopupMenuKonfigDB = new QMenu(this);
    PopupMenuKonfigDB->setObjectName("PopupMenuKonfigDB");
    MnuOK = PopupMenuKonfigDB->addAction(LangText(46));
    MnuOK->setObjectName("MnuOK");
    SetLangTag(MnuOK, 46);
    MnuDelete = PopupMenuKonfigDB->addAction(LangText(37));
    MnuDelete->setObjectName("MnuDelete");
    SetLangTag(MnuDelete, 37);
    PopupMenuKonfigDB->addSeparator();
    MnuImportConfigDB = PopupMenuKonfigDB->addAction(LangText(7420));
    MnuImportConfigDB->setObjectName("MnuImportConfigDB");
    SetLangTag(MnuImportConfigDB, 7420);
    connect(MnuOK, &QAction::triggered, this, &TKonfigDBWindow::MnuOKClick);
    connect(MnuDelete, &QAction::triggered, this, &TKonfigDBWindow::MnuDeleteClick);
    connect(MnuImportConfigDB, &QAction::triggered, this, &TKonfigDBWindow::MnuImportConfigDBClick);
}

void TKonfigDBWindow::showEvent(QShowEvent* event)
{
    TFrmKonfigDB::showEvent(event);
    // FormShow runs only on the first show, not each time the window is shown again.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TKonfigDBWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    TFrmKonfigDB::closeEvent(event);
}

void TKonfigDBWindow::FormShow()
{
    QString caption = MnuImportConfigDB->text();
    // "(DB)" in the menu text becomes, for example, "( BrixCnf2 )", naming the table the import
    // expects.
    caption.replace(QStringLiteral("(DB)"),
                    QStringLiteral("( ") + QString::fromLatin1(KonfigDBTableName()) + QStringLiteral("2 )"));
    MnuImportConfigDB->setText(caption);
    if (!ServiceMode) {
        ListViewCnfDB->setColumnHidden(ColVersion, true);
        resize(NarrowWidth, height());
    }
    {
        // This action encloses FillKonfigList's own, so reading the list and committing happen as
        // one action.
        TKonfigDBAction action(*this);
        if (!action.Table()) {
            ShowError(
                QStringLiteral("Database functionality is not available!\r\nCannot read configurations."));
            return;
        }
        if (CnfDBSortIdx > 3)
            CnfDBSortIdx = 0;
        KonfigDBSortIdxOld = CnfDBSortIdx;
        FillKonfigList();
    }
    // This runs after the action has ended; setCurrentItem fires ListViewCnfDBChange, which opens
    // an action of its own.
    if (ListViewCnfDB->topLevelItemCount() > 0) {
        // A station that is not stored selects the first entry as well.
        selectNo(KonfigDBSelectNo);
        // Cleared so a later show does not select the same station again.
        KonfigDBSelectNo.clear();
        ListViewSetSortArrow(ListViewCnfDB, CnfDBSortIdx, !CnfDBSortDesc);
    }
    ListViewCnfDB->setFocus();
    if (ListViewCnfDB->currentItem())
        ListViewCnfDB->scrollToItem(ListViewCnfDB->currentItem());
}

void TKonfigDBWindow::FormClose()
{
    // Only an action opens the table; none is left open outside of one.
    if (actionDepth_ == 0)
        table_.reset();
}

void TKonfigDBWindow::selectNo(const QByteArray& no)
{
    // Defaults to the first entry: an empty number, or one not in the list, selects row 0.
    QTreeWidgetItem* chosen = ListViewCnfDB->topLevelItem(0);
    for (int i = 0; !no.isEmpty() && i < ListViewCnfDB->topLevelItemCount(); ++i)
        if (EntryNo(ListViewCnfDB->topLevelItem(i)).compare(no, Qt::CaseInsensitive) == 0) {
            chosen = ListViewCnfDB->topLevelItem(i);
            break;
        }
    ListViewCnfDB->setCurrentItem(chosen);
}

QByteArray TKonfigDBWindow::EntryNo(const QTreeWidgetItem* item)
{
    return item ? item->data(ColNo, NoRole).toByteArray() : QByteArray();
}

void TKonfigDBWindow::FillKonfigList()
{
    TKonfigDBAction action(*this);
    // Keeps ListViewCnfDBChange from running while the items are removed and added.
    changeAttached_ = false;
    ListViewCnfDB->clear();
    QList<TKonfigDBRecord> records;
    // Data is not needed for the list, so it is not read; a failed read leaves the list empty and
    // drops the action.
    if (action.Table() && !action.Table()->Records(records, false))
        action.Fail(action.Table()->Error);
    const QLocale locale;
    for (const TKonfigDBRecord& r : records) {
        auto* item = new TKonfigDBItem(*this);
        item->setText(ColNo, FromAnsi(r.No));
        item->setData(ColNo, NoRole, r.No);
        item->setText(ColName, FromAnsi(r.Name));
        item->setText(ColDevice, DeviceText(r.DLField));
        if (r.DateSave.isValid())
            item->setText(ColDateSave, locale.toString(r.DateSave.date(), QLocale::ShortFormat) +
                                           QStringLiteral("  ") +
                                           r.DateSave.time().toString(QStringLiteral("hh:mm")));
        item->setData(ColDateSave, DateRole, r.DateSave);
        if (ServiceMode)
            item->setText(ColVersion, FromAnsi(r.Version));
        ListViewCnfDB->addTopLevelItem(item);
    }
    sortList();
    changeAttached_ = true;
}

void TKonfigDBWindow::sortList()
{
    // The order is always ascending because direction is handled by the operand swap in
    // ListViewCnfDBCompare; sorting descending here would flip it back.
    ListViewCnfDB->sortItems(CnfDBSortIdx, Qt::AscendingOrder);
}

int TKonfigDBWindow::ListViewCnfDBCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const
{
    const QTreeWidgetItem* first = &a;
    const QTreeWidgetItem* second = &b;
    // Swapping the operands reverses the result, so a descending list still sorts through an
    // ascending sortItems.
    if (CnfDBSortDesc)
        std::swap(first, second);
    // Clamping keeps an out-of-range stored index from reading a column that does not exist.
    const int col = std::clamp(CnfDBSortIdx, 0, ColCount - 1);
    if (col == ColDateSave) {
        const QDateTime x = first->data(ColDateSave, DateRole).toDateTime();
        const QDateTime y = second->data(ColDateSave, DateRole).toDateTime();
        return x > y ? 1 : (x < y ? -1 : 0);
    }
    // Text compare, ignoring case, for every other column, so numbers sort as text: "10" comes
    // before "9".
    return first->text(col).compare(second->text(col), Qt::CaseInsensitive);
}

void TKonfigDBWindow::ListViewCnfDBColumnClick(int column)
{
    // The version column is hidden outside the service mode, so a click on it changes nothing.
    if (!ServiceMode && column == ColVersion)
        return;
    ListViewClearSortArrow(ListViewCnfDB, CnfDBSortIdx);
    CnfDBSortIdx = column;
    // A second click on the same column flips the direction; a click on a new column keeps the
    // current direction.
    if (CnfDBSortIdx == KonfigDBSortIdxOld)
        CnfDBSortDesc = !CnfDBSortDesc;
    KonfigDBSortIdxOld = CnfDBSortIdx;
    sortList();
    if (ListViewCnfDB->currentItem())
        ListViewCnfDB->scrollToItem(ListViewCnfDB->currentItem());
    ListViewSetSortArrow(ListViewCnfDB, CnfDBSortIdx, !CnfDBSortDesc);
}

void TKonfigDBWindow::ListViewCnfDBChange()
{
    TKonfigDBAction action(*this);
    TKonfigDBTable* table = action.Table();
    const QByteArray no = EntryNo(ListViewCnfDB->currentItem());
    // An empty list, no open table or an entry without a number ends the action without changes.
    if (ListViewCnfDB->topLevelItemCount() == 0 || !table || no.isEmpty())
        return;
    TKonfigDBRecord record;
    // The comment of the record shown before goes with it.
    if (!DBNoSave.isEmpty() && table->Find(DBNoSave, record) &&
        !table->SetMemo(record.RowId, MemoCnfDB->toPlainText())) {
        action.Fail(table->Error);
        return;
    }
    // When the new number is not found, the box keeps the old text and DBNoSave keeps the old
    // number.
    if (table->Find(no, record)) {
        DBNoSave = record.No;
        MemoCnfDB->setPlainText(record.Memo);
    }
}

void TKonfigDBWindow::ListViewCnfDBDblClick()
{
    loadSelected();
}

void TKonfigDBWindow::MnuOKClick()
{
    loadSelected();
}

void TKonfigDBWindow::loadSelected()
{
    {
        TKonfigDBAction action(*this);
        TKonfigDBTable* table = action.Table();
        const QByteArray no = EntryNo(ListViewCnfDB->currentItem());
        if (ListViewCnfDB->topLevelItemCount() == 0 || !table || no.isEmpty())
            return;
        TKonfigDBRecord record;
        if (!table->Find(no, record)) {
            if (!table->Error.isEmpty())
                action.Fail(table->Error);
            return;
        }
        // Whole or not at all: the main window reads whatever file it finds.
        const QString local = DataDir + QString::fromLatin1(ConfigBinFileName());
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the previous file untouched.
        QSaveFile out(local);
        if (!out.open(QIODevice::WriteOnly) || out.write(record.Data) != record.Data.size() ||
            !out.commit()) {
            action.Fail(LangTextSubst1(5331, QDir::toNativeSeparators(local)) + QStringLiteral("\r\n") +
                        out.errorString());
            return;
        }
        // Only the first 10 bytes are kept; the next show selects this station.
        KonfigDBSelectNo = record.No.left(10);
        // The comment in the box is saved to the loaded record as part of the same action.
        if (!table->SetMemo(record.RowId, MemoCnfDB->toPlainText()))
            action.Fail(table->Error);
    }
    // Outside the block, so the action has committed or been dropped before the dialog closes;
    // every early return keeps the dialog open.
    accept();
}

void TKonfigDBWindow::MnuDeleteClick()
{
    TKonfigDBAction action(*this);
    TKonfigDBTable* table = action.Table();
    // The last configuration stays.
    if (ListViewCnfDB->topLevelItemCount() <= 1 || !table)
        return;
    TKonfigDBRecord record;
    if (!table->Find(EntryNo(ListViewCnfDB->currentItem()), record)) {
        if (!table->Error.isEmpty())
            action.Fail(table->Error);
        return;
    }
    if (MessageDlgLang(FromAnsi(record.No) + QStringLiteral(": ") + LangTextSubst1(5314, LangText(126)),
                       mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    if (!table->Delete(record.RowId)) {
        action.Fail(table->Error);
        return;
    }
    // The refill runs in a nested action that shares this table, so the list already shows the
    // deletion before it is committed.
    FillKonfigList();
    // setCurrentItem fires ListViewCnfDBChange, which also runs inside this still-open action.
    ListViewCnfDB->setCurrentItem(ListViewCnfDB->topLevelItem(0));
}

void TKonfigDBWindow::MnuImportConfigDBClick()
{
    // For the family "BrixCnf" the dialog opens in the home folder with the pattern
    // "BrixCnf2*.DB".
    const QString base = QString::fromLatin1(KonfigDBTableName()) + u'2';
    const QString path = DialogService().OpenFileName(
        LangText(5093) + QStringLiteral(" - ") + FromAnsi(DeviceFamilyName(false)),
        QDir::homePath() + u'/' + base + QStringLiteral("*.DB"), QStringLiteral("*.DB (*.DB *.db)"));
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    QString memoName = chosen.fileName();
    // Only the first ".DB" is replaced, in any case: "BrixCnf2.db" becomes "BrixCnf2.MB".
    if (const qsizetype at = memoName.indexOf(QStringLiteral(".DB"), 0, Qt::CaseInsensitive); at >= 0)
        memoName.replace(at, 3, QStringLiteral(".MB"));
    const QString memoPath = FindFileNoCase(chosen.absolutePath(), memoName);
    // A name without ".DB" stays unchanged, so it equals the chosen name and is rejected like a
    // missing memo file.
    if (!chosen.isFile() || memoPath.isEmpty() || memoName == chosen.fileName()) {
        ShowError(QStringLiteral("File  ") + chosen.fileName() + QStringLiteral("  or  ") + memoName +
                  QStringLiteral("  missing!"));
        return;
    }
    // Taken before the refill empties the list, so the same station can be selected again
    // afterwards.
    const QByteArray shown = EntryNo(ListViewCnfDB->currentItem());
    TKonfigDBAction action(*this);
    TKonfigDBTable* table = action.Table();
    if (!table) {
        ShowError(QStringLiteral("Database functionality is not available!\r\nCannot read configurations."));
        return;
    }
    int added = 0;
    QString why;
    // On failure, Fail marks the action so the records already appended are rolled back with it.
    if (!ImportParadoxKonfigTable(chosen.filePath(), *table, added, why)) {
        action.Fail(UnreadableTableMessage(chosen.filePath(), why));
        return;
    }
    MessageDlgLang(QStringLiteral("Import from another Configuration database finished.\r\nNew entries :  ") +
                       QString::number(added),
                   mtInformation, mbOK, 0);
    FillKonfigList();
    selectNo(shown);
}

void TKonfigDBWindow::ListViewCnfDBMouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button == Qt::RightButton)
        PopupMenuKonfigDB->popup(globalPos);
}

void TKonfigDBWindow::ListViewCnfDBKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        loadSelected();
        break;
    case Qt::Key_Delete:
        MnuDeleteClick();
        break;
    case Qt::Key_Escape:
        reject();
        break;
    default:
        break;
    }
}

bool TKonfigDBWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListViewCnfDB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete || key == Qt::Key_Escape) {
            ListViewCnfDBKeyDown(key);
            return true;
        }
    }
    // The press is not consumed; the tree still handles it after the right-button menu opens.
    if (watched == ListViewCnfDB->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        ListViewCnfDBMouseDown(mouse->button(), mouse->globalPosition().toPoint());
    }
    return TFrmKonfigDB::eventFilter(watched, event);
}
