/*
 * Implements the modal phone-book window: a sortable table of the stations in the phone-book ini
 * file, with type-ahead search, editing, deleting, CSV export and three imports. Each row keeps
 * the raw bytes of every field under RawRole and shows converted text, so sorting, searching, the
 * editor and the export all work on the bytes; a delegate paints the password column as stars.
 * WindowOpener runs the window: SelectedNo goes in as the number to preselect and comes back as
 * the choice, cleared on any close but OK. Closing releases the ini file and stores the window and
 * column sizes in PhoneBookInfo, which the next FormShow reads back.
 */
#include "comm/FrmKomPhoneBook.h"

#include "comm/FrmKomPhoneBookEdit.h"
#include "comm/KomObj.h"
#include "comm/PhoneBookImport.h"
#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The item data role that holds a cell's raw bytes; the shown text is only a conversion of them.
constexpr int RawRole = Qt::UserRole;
constexpr int SearchMaxLength = 16;

struct ColumnDesign
{
    int Width, Min, Max;
};
// Per column, in ColCount order: the design width and the range a user resize is clamped to.
// Example: the name column opens at 200 and stays between 100 and 400.
constexpr ColumnDesign Columns[TFrmKomPhoneBook::ColCount] = {
    {200, 100, 400}, {100, 50, 150}, {120, 50, 200}, {120, 50, 200},
    {120, 50, 200},  {70, 50, 80},   {80, 50, 150},  {120, 50, 200},
};

QByteArray Raw(const QTreeWidgetItem* row, int column)
{
    return row->data(column, RawRole).toByteArray();
}

// Only "a".."z" are folded, as the table always sorted.
QByteArray FoldAZ(QByteArray s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

class PBRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Sorting compares raw bytes with only a-z upper-cased, so "abc" and "ABC" sort together
        // while bytes above 127 compare by value. While no column is sorted yet (-1), column 0 is
        // used.
        const int column = std::max(0, treeWidget()->sortColumn());
        return FoldAZ(Raw(this, column)) < FoldAZ(Raw(&other, column));
    }
};

// The window does its own type-ahead search.
class PBTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    // Overridden empty so Qt's built-in keyboard search does not also move the current row while
    // HandleKey searches.
    void keyboardSearch(const QString&) override {}
};

// The password is never shown: one "*" per character.
class MaskedDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // FillRow leaves the cell text empty, so only the stars are drawn; their count follows the
        // raw length, up to 34.
        const int n = int(std::min<qsizetype>(index.data(RawRole).toByteArray().size(), 34));
        if (n == 0)
            return;
        painter->save();
        // The star colour follows the selection, so the stars stay readable on a highlighted row.
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        const QRect r = option.rect.adjusted(2, 1, 0, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, QString(n, u'*'));
        painter->restore();
    }
};

QPushButton* MakeButton(QWidget* parent, const char* name, int textId, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    SetLangTag(b, textId);
    return b;
}

QAction* MakeAction(QMenu* menu, const char* name, int textId)
{
    // Text id 0 gives an empty text; those actions get their text after LangTranslateForm in the
    // constructor.
    QAction* a = menu->addAction(textId ? LangText(textId) : QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void ShowError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

QString DialogTitle(const QAction* item)
{
    // Removes the '&' accelerator marks so the menu text can serve as a dialog title.
    return item->text().remove(u'&');
}

bool IsSearchChar(QChar c)
{
    // Letters, digits, space and + - . _ start or extend a search; any other key passes on.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' ||
           c == u'+' || c == u'-' || c == u'.' || c == u'_';
}

class WindowOpener final : public TPhoneBookOpener
{
public:
    void OpenPhoneBook(QWidget* owner, const QByteArray& SelectedNo, QByteArray& SelectedNo2Out,
                       QByteArray& SelectedNoOut) override
    {
        // Each call builds a new window on the stack, so nothing carries over between openings
        // except the globals such as PhoneBookInfo.
        TFrmKomPhoneBook window(owner);
        window.SelectedNo = SelectedNo;
        window.exec();
        SelectedNo2Out = window.SelectedNo2;
        SelectedNoOut = window.SelectedNo;
    }
    void OpenPhoneBookIP(QWidget* owner, const QByteArray& SelectedNo, QByteArray& SelectedNoOut,
                         bool& HTTPSOut) override
    {
        TFrmKomPhoneBook window(owner);
        window.IPMode = true;
        window.SelectedNo = SelectedNo;
        window.exec();
        SelectedNoOut = window.SelectedNo;
        HTTPSOut = window.HTTPS;
    }
};

} // namespace

TPhoneBookOpener& PhoneBookWindowOpener()
{
    // One opener lives as long as the program; PhoneBookOpener points at it by default.
    static WindowOpener opener;
    return opener;
}

bool ParsePhoneBookInfo(const QByteArray& text, int (&values)[8])
{
    // The text holds eight right-justified 5-character fields, as done() writes them: height,
    // width, then the widths of columns 0 to 5. Example: "  450  900  200..." gives 450, 900, 200.
    if (text.size() < 40)
        return false;
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        // Any field that is not a number rejects the whole text, so a partly damaged state is
        // never half-applied.
        values[i] = text.mid(i * 5, 5).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

TFrmKomPhoneBook::TFrmKomPhoneBook(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmKomPhoneBook");
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(750, 250);
    resize(900, 450);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    layout->setMenuBar(MainMenu1);
    MnuDatei = MainMenu1->addMenu(LangMenuText(65));
    MnuDatei->setObjectName("MnuDatei");
    MnuImportJx3 = MakeAction(MnuDatei, "MnuImportJx3", 0);
    MnuExportCSV = MakeAction(MnuDatei, "MnuExportCSV", 0);
    MnuImportCSV = MakeAction(MnuDatei, "MnuImportCSV", 0);
    MnuImportPhonebook = MakeAction(MnuDatei, "MnuImportPhonebook", 0);
    MnuDatei->addSeparator();
    MnuEnd = MakeAction(MnuDatei, "MnuEnd", 69);

    PanelList = new QWidget(this);
    PanelList->setObjectName("PanelList");
    auto* listLayout = new QVBoxLayout(PanelList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    LVPB = new PBTree(PanelList);
    LVPB->setObjectName("LVPB");
    LVPB->setRootIsDecorated(false);
    LVPB->setUniformRowHeights(true);
    LVPB->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVPB->setSelectionMode(QAbstractItemView::SingleSelection);
    LVPB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVPB->setAllColumnsShowFocus(true);
    LVPB->setColumnCount(ColCount);
    LVPB->setItemDelegateForColumn(ColPassword, new MaskedDelegate(LVPB));
    LVPB->setContextMenuPolicy(Qt::CustomContextMenu);
    SetListGridLines(LVPB, TListGridLines::RightAndBottom);
    QHeaderView* header = LVPB->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    for (int c = 0; c < ColCount; ++c)
        LVPB->setColumnWidth(c, Columns[c].Width);
    listLayout->addWidget(LVPB);
    layout->addWidget(PanelList, 1);

    PanelBut = new QWidget(this);
    PanelBut->setObjectName("PanelBut");
    auto* butLayout = new QHBoxLayout(PanelBut);
    butLayout->setContentsMargins(0, 4, 0, 0);
    ButOK = MakeButton(PanelBut, "ButOK", 46, "OK");
    ButEdit = MakeButton(PanelBut, "ButEdit", 62, "Edit");
    ButNew = MakeButton(PanelBut, "ButNew", 389, "New");
    EditSearch = new QLineEdit(PanelBut);
    EditSearch->setObjectName("EditSearch");
    EditSearch->setReadOnly(true);
    EditSearch->setMaxLength(SearchMaxLength);
    EditSearch->setFocusPolicy(Qt::NoFocus);
    // The search field sits in the button row and takes ButNew's place while a search is open, so
    // it is sized a little wider than that button.
    EditSearch->setFixedWidth(ButNew->sizeHint().width() + 40);
    EditSearch->hide();
    ButDelete = MakeButton(PanelBut, "ButDelete", 37, "Delete");
    ButBeenden = MakeButton(PanelBut, "ButBeenden", 69, "Exit");
    for (QWidget* w :
         {static_cast<QWidget*>(ButOK), static_cast<QWidget*>(ButEdit), static_cast<QWidget*>(ButNew),
          static_cast<QWidget*>(EditSearch), static_cast<QWidget*>(ButDelete)})
        butLayout->addWidget(w);
    butLayout->addStretch(1);
    butLayout->addWidget(ButBeenden);
    layout->addWidget(PanelBut);

    PopupMenuFiles = new QMenu(this);
    PopupMenuFiles->setObjectName("PopupMenuFiles");
    PMnuOK = MakeAction(PopupMenuFiles, "PMnuOK", 46);
    PopupMenuFiles->addSeparator();
    PMnuNew = MakeAction(PopupMenuFiles, "PMnuNew", 389);
    PMnuEdit = MakeAction(PopupMenuFiles, "PMnuEdit", 62);
    PMnuDelete = MakeAction(PopupMenuFiles, "PMnuDelete", 37);

    LangTranslateForm(this);
    setWindowTitle(QStringLiteral("ZAV Data Logger Operating Program  -  ") + LangText(6565));
    MnuImportJx3->setText(LangText(179) + QStringLiteral(" SOLVYN3 ") + LangText(129));
    MnuExportCSV->setText(LangText(180) + QStringLiteral(" CSV"));
    MnuImportCSV->setText(LangText(179) + QStringLiteral(" CSV"));
    MnuImportPhonebook->setText(LangText(179) + u' ' + LangText(6565));
    LVPB->setHeaderLabels({LangText(177), LangText(141) + QStringLiteral(" (ID)"), LangText(435),
                           LangText(435) + QStringLiteral(" 2"), LangText(890), QStringLiteral("HTTPS"),
                           LangText(804), LangText(329)});

    // The ini file is opened here and released in done(); every edit, delete and import in between
    // goes through it.
    PBIniFile = std::make_unique<TPhoneBookIniFile>();

    connect(header, &QHeaderView::sectionClicked, this, [this](int c) { LVPBColumnClick(c); });
    connect(header, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // A user resize beyond the column's design range is undone by setting the clamped width,
        // which fires this signal once more with an allowed size.
        const int clamped = std::clamp(size, Columns[c].Min, Columns[c].Max);
        if (clamped != size)
            LVPB->setColumnWidth(c, clamped);
    });
    connect(LVPB, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
    // A mouse press on a row ends the type-ahead search and keeps an open modem line alive.
    connect(LVPB, &QTreeWidget::itemPressed, this, [this] {
        RestartIdleCountdown();
        HideSearch();
    });
    connect(LVPB, &QTreeWidget::currentItemChanged, this, [this] {
        RestartIdleCountdown();
        EnableRowCommands();
    });
    connect(LVPB, &QTreeWidget::itemSelectionChanged, this, [this] { EnableRowCommands(); });
    connect(LVPB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuFiles->popup(LVPB->viewport()->mapToGlobal(at)); });
    connect(ButOK, &QPushButton::clicked, this, [this] { Choose(); });
    connect(PMnuOK, &QAction::triggered, this, [this] { Choose(); });
    connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
    connect(PMnuEdit, &QAction::triggered, this, [this] { ButEditClick(); });
    connect(ButNew, &QPushButton::clicked, this, [this] { ButNewClick(); });
    connect(PMnuNew, &QAction::triggered, this, [this] { ButNewClick(); });
    connect(ButDelete, &QPushButton::clicked, this, [this] { ButDeleteClick(); });
    connect(PMnuDelete, &QAction::triggered, this, [this] { ButDeleteClick(); });
    connect(ButBeenden, &QPushButton::clicked, this, [this] { Exit(); });
    connect(MnuEnd, &QAction::triggered, this, [this] { Exit(); });
    connect(MnuImportJx3, &QAction::triggered, this, [this] { MnuImportJx3Click(); });
    connect(MnuExportCSV, &QAction::triggered, this, [this] { MnuExportCSVClick(); });
    connect(MnuImportCSV, &QAction::triggered, this, [this] { MnuImportCSVClick(); });
    connect(MnuImportPhonebook, &QAction::triggered, this, [this] { MnuImportPhonebookClick(); });

    // Edit and Delete start disabled until a row is selected.
    EnableRowCommands();

    // Key preview: the window sees the keys before its controls.
    // Menus keep their own keys.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w))
            w->installEventFilter(this);
}

TFrmKomPhoneBook::~TFrmKomPhoneBook() = default;

void TFrmKomPhoneBook::RestartIdleCountdown()
{
    // An open modem line stays up while the user works here.
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

QTreeWidgetItem* TFrmKomPhoneBook::SelectedRow() const
{
    // The current item can remain after the selection has been cleared; such a row counts as no
    // selection for Edit and Delete.
    QTreeWidgetItem* row = LVPB->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

void TFrmKomPhoneBook::EnableRowCommands()
{
    const bool selected = SelectedRow() != nullptr;
    for (QPushButton* b : {ButEdit, ButDelete})
        b->setEnabled(selected);
    for (QAction* a : {PMnuEdit, PMnuDelete})
        a->setEnabled(selected);
}

void TFrmKomPhoneBook::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is filled only on the first show, so a re-show keeps the user's sort order and
    // position.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmKomPhoneBook::FormShow()
{
    RestartIdleCountdown();
    int state[8];
    // A damaged state text is ignored: the design sizes stay.
    if (PhoneBookInfo.size() > 10 && ParsePhoneBookInfo(PhoneBookInfo, state)) {
        // The stored state has the height first and then the width; neither can make the window
        // smaller than its minimum.
        resize(std::max(state[1], minimumWidth()), std::max(state[0], minimumHeight()));
        // Only columns 0 through ColHTTPS are restored, each clamped to its design range; the
        // later columns keep their design widths.
        for (int c = 0; c <= ColHTTPS; ++c)
            LVPB->setColumnWidth(c, std::clamp(state[c + 2], Columns[c].Min, Columns[c].Max));
    }
    FillTable();
    if (SelectedNo.isEmpty())
        return;
    // The preset number is looked up by IP address in IP mode and by number 1 otherwise, as an
    // exact byte match. With no match, the first row stays selected.
    const int column = IPMode ? ColIPAdr : ColNr1;
    for (int i = 0; i < LVPB->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LVPB->topLevelItem(i);
        if (Raw(row, column) == SelectedNo) {
            SelectRow(row);
            break;
        }
    }
}

void TFrmKomPhoneBook::FillRow(QTreeWidgetItem* row, const QByteArray& id, const TPhoneBookRec& rec)
{
    const QByteArray texts[ColCount] = {rec.MsName,   id,        rec.Nr1,
                                        rec.Nr2,      rec.IPAdr, rec.HTTPS ? QByteArray("X") : QByteArray(),
                                        rec.Password, rec.Notiz};
    for (int c = 0; c < ColCount; ++c) {
        row->setData(c, RawRole, texts[c]);
        // The password cell's text stays empty; MaskedDelegate draws stars from the raw bytes
        // instead.
        row->setText(c, c == ColPassword ? QString() : FromAnsi(texts[c]));
    }
    QFont bold = LVPB->font();
    bold.setBold(true);
    // The column the window selects by, IP address or number 1, is shown bold.
    row->setFont(IPMode ? ColIPAdr : ColNr1, bold);
}

TPhoneBookRec TFrmKomPhoneBook::RowEntry(const QTreeWidgetItem* row) const
{
    TPhoneBookRec rec;
    rec.MsName = Raw(row, ColName);
    rec.MsNr = Raw(row, ColID);
    rec.Nr1 = Raw(row, ColNr1);
    rec.Nr2 = Raw(row, ColNr2);
    rec.IPAdr = Raw(row, ColIPAdr);
    // HTTPS is stored as "X" in its cell, and any non-empty cell reads back as true.
    rec.HTTPS = !Raw(row, ColHTTPS).isEmpty();
    rec.Password = Raw(row, ColPassword);
    rec.Notiz = Raw(row, ColNotiz);
    return rec;
}

void TFrmKomPhoneBook::FillTable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LVPB->clear();
    // Rows follow the ini file's ID list, and each record is read by its ID.
    for (const QByteArray& id : PBIniFile->SLMsNr) {
        TPhoneBookRec rec;
        PBIniFile->ReadPB(id, rec);
        auto* row = new PBRow(LVPB);
        FillRow(row, id, rec);
        // A record whose own ID differs from the key it was read under still appears, under the
        // key, after the message.
        if (rec.MsNr != id)
            DialogService().ShowMessage(QStringLiteral("Internal problem - Phone Book File - ID: ") +
                                        FromAnsi(id) + QStringLiteral(" <> ") + FromAnsi(rec.MsNr) +
                                        QStringLiteral(" !"));
    }
    // Sorting before selecting makes the first selected row the first one in the current sort
    // order.
    ApplySort();
    if (LVPB->topLevelItemCount() > 0)
        SelectRow(LVPB->topLevelItem(0));
    EnableRowCommands();
    LVPB->setFocus();
    QApplication::restoreOverrideCursor();
}

void TFrmKomPhoneBook::ApplySort()
{
    // While no column is sorted yet (-1), column 0 is used; SortDir true means descending.
    LVPB->sortItems(std::max(0, SortCol), SortDir ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFrmKomPhoneBook::SelectRow(QTreeWidgetItem* row)
{
    LVPB->setCurrentItem(row);
    LVPB->scrollToItem(row);
}

QTreeWidgetItem* TFrmKomPhoneBook::RowOfID(const QByteArray& id) const
{
    for (int i = 0; i < LVPB->topLevelItemCount(); ++i)
        if (Raw(LVPB->topLevelItem(i), ColID) == id)
            return LVPB->topLevelItem(i);
    return nullptr;
}

void TFrmKomPhoneBook::LVPBColumnClick(int column)
{
    RestartIdleCountdown();
    // On the first click, the arrow cleared is the one of column 0, the column sorted by default.
    if (SortCol == -1)
        SortCol = 0;
    ListViewClearSortArrow(LVPB, SortCol);
    // Example: clicking a new column sorts it ascending, a second click on it sorts descending,
    // and switching columns starts ascending again.
    SortDir = column == SortCol ? !SortDir : false;
    SortCol = column;
    ApplySort();
    // The search follows the sort column, and an open search is run again on it.
    SearchColumn = SortCol;
    if (EditSearch->isVisible())
        Search();
    if (LVPB->currentItem())
        LVPB->scrollToItem(LVPB->currentItem());
    ListViewSetSortArrow(LVPB, SortCol, !SortDir);
}

void TFrmKomPhoneBook::HideSearch()
{
    EditSearch->hide();
    EditSearch->clear();
    ButNew->show();
}

bool TFrmKomPhoneBook::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    RestartIdleCountdown();
    // Escape always ends the search and is consumed, even with modifiers held.
    if (key == Qt::Key_Escape) {
        HideSearch();
        return true;
    }
    // Any Shift, Ctrl or Alt lets the key pass on, so shifted characters never start a search;
    // letters are upper-cased below anyway.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (key == Qt::Key_Backspace) {
        if (!EditSearch->isHidden()) {
            QString t = EditSearch->text();
            if (t.isEmpty())
                HideSearch();
            else
                EditSearch->setText(t.left(t.size() - 1));
            LVPB->setFocus();
        }
        // Backspace is consumed even when no search is open, so it never reaches the table.
        return true;
    }
    if (text.size() != 1 || !IsSearchChar(text[0]))
        return false;
    const QChar c = text[0];
    if (EditSearch->isHidden()) {
        ButNew->hide();
        EditSearch->clear();
        EditSearch->show();
        // A new search looks in the sort column once the user has sorted by a column other than 0.
        // Otherwise a letter or '_' searches the names, and any other character searches the IP
        // address in IP mode or number 1.
        if (SortCol > 0)
            SearchColumn = SortCol;
        else if (c.isLetter() || c == u'_')
            SearchColumn = ColName;
        else
            SearchColumn = IPMode ? ColIPAdr : ColNr1;
    }
    // Beyond 16 characters the key is still consumed and the search run again, but the text no
    // longer grows.
    if (EditSearch->text().size() < SearchMaxLength)
        EditSearch->setText(EditSearch->text() + c.toUpper());
    Search();
    LVPB->setFocus();
    return true;
}

void TFrmKomPhoneBook::Search()
{
    const QByteArray wanted = ToAnsi(EditSearch->text());
    if (wanted.isEmpty())
        return;
    for (int i = 0; i < LVPB->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LVPB->topLevelItem(i);
        const QByteArray text = AnsiUpperCase(Raw(row, SearchColumn));
        // One character matches at the start of a cell, and longer texts match anywhere in it. The
        // first matching row in display order is selected; with no match the selection stays where
        // it was.
        if (wanted.size() == 1 ? text.startsWith(wanted) : text.contains(wanted)) {
            SelectRow(row);
            return;
        }
    }
}

void TFrmKomPhoneBook::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event->key(), event->modifiers(), event->text()))
        return;
    QDialog::keyPressEvent(event);
}

bool TFrmKomPhoneBook::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys aimed at child controls are filtered here; the window's own keys arrive through
    // keyPressEvent.
    if (event->type() == QEvent::KeyPress && watched != this) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the table chooses the current row, just as a double click or OK does.
        if (watched == LVPB && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            Choose();
            return true;
        }
        if (HandleKey(key->key(), key->modifiers(), key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmKomPhoneBook::Choose()
{
    RestartIdleCountdown();
    QTreeWidgetItem* row = LVPB->currentItem();
    if (!row)
        return;
    HideSearch();
    // The old results are cleared first, so a row without the needed number leaves the window open
    // with nothing selected.
    SelectedNo.clear();
    SelectedNo2.clear();
    HTTPS = false;
    const TPhoneBookRec rec = RowEntry(row);
    if (IPMode) {
        if (rec.IPAdr.isEmpty())
            return;
        SelectedNo = rec.IPAdr;
        HTTPS = rec.HTTPS;
    } else if (!rec.Nr1.isEmpty()) {
        SelectedNo = rec.Nr1;
        SelectedNo2 = rec.Nr2;
    } else if (!rec.Nr2.isEmpty()) {
        SelectedNo = rec.Nr2;
    } else {
        return;
    }
    accept();
}

void TFrmKomPhoneBook::Exit()
{
    RestartIdleCountdown();
    reject();
}

void TFrmKomPhoneBook::done(int result)
{
    if (result != QDialog::Accepted) {
        // Exit and the window's close box: the opener finds no selection.
        SelectedNo.clear();
        SelectedNo2.clear();
    }
    // This releases the ini file, so methods that use PBIniFile must not run after done().
    PBIniFile.reset();
    QByteArray state;
    // Writes eight 5-character right-justified numbers, the layout ParsePhoneBookInfo reads back.
    // Example: a height of 450 becomes "  450".
    for (int v : {height(), width(), LVPB->columnWidth(0), LVPB->columnWidth(1), LVPB->columnWidth(2),
                  LVPB->columnWidth(3), LVPB->columnWidth(4), LVPB->columnWidth(5)})
        state += QByteArray::number(v).rightJustified(5, ' ');
    PhoneBookInfo = state;
    QDialog::done(result);
}

void TFrmKomPhoneBook::StoreEntry(const TPhoneBookRec& rec, QTreeWidgetItem* editedRow)
{
    const QByteArray id = rec.MsNr;
    // The edited row is reused while its ID is unchanged; otherwise the target is the row that
    // already has the new ID, or none.
    QTreeWidgetItem* target = editedRow && Raw(editedRow, ColID) == id ? editedRow : RowOfID(id);
    bool store = true;
    if (!target) {
        target = new PBRow(LVPB);
    } else if (target != editedRow) {
        // Overwriting another entry's ID needs a Yes; on Cancel nothing is written and an edited
        // row keeps its old content.
        store = MessageDlgLang(LangTextSubst1(5036, FromAnsi(id)) + u' ' + LangText(585) + u'?',
                               mtConfirmation, mbYes | mbCancel, 0) == mrYes;
    }
    if (store) {
        FillRow(target, id, rec);
        PBIniFile->WritePB(id, rec);
    }
    // A new entry shows the row of its ID even when it was not replaced.
    if (store || !editedRow)
        LVPB->setCurrentItem(target);
    // Sorting again after a store keeps the table in order when a changed field was the sort
    // column.
    ApplySort();
    if (LVPB->currentItem())
        LVPB->scrollToItem(LVPB->currentItem());
}

void TFrmKomPhoneBook::ButNewClick()
{
    RestartIdleCountdown();
    HideSearch();
    TPhoneBookRec rec;
    // A new entry starts with this fixed ID and with the number or IP address handed to the
    // window, for the editor to change.
    rec.MsNr = "0000000001";
    (IPMode ? rec.IPAdr : rec.Nr1) = SelectedNo;
    RunEditor(LangText(389), rec, nullptr);
}

void TFrmKomPhoneBook::ButEditClick()
{
    RestartIdleCountdown();
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    // The row is passed along so StoreEntry can update it in place.
    RunEditor(LangText(62), RowEntry(row), row);
}

void TFrmKomPhoneBook::RunEditor(const QString& what, const TPhoneBookRec& rec, QTreeWidgetItem* row)
{
    TFrmKomPhoneBookEdit editor(this, IPMode);
    editor.setWindowTitle(LangText(6565) + QStringLiteral(" - ") + what);
    editor.PBRec = rec;
    // Only an accepted editor stores anything; Cancel leaves both the table and the file
    // untouched.
    if (editor.exec() == QDialog::Accepted)
        StoreEntry(editor.PBRec, row);
    LVPB->setFocus();
}

void TFrmKomPhoneBook::ButDeleteClick()
{
    RestartIdleCountdown();
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    const TPhoneBookRec rec = RowEntry(row);
    const QByteArray what = rec.MsName + " / " + rec.MsNr + " / " + rec.Nr1 + " / " + rec.IPAdr;
    if (MessageDlgLang(LangTextSubst1(5314, FromAnsi(what)), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    // The entry leaves the file before its row is deleted, and the row pointer is invalid after
    // the delete.
    PBIniFile->DeletePB(rec.MsNr);
    const int index = LVPB->indexOfTopLevelItem(row);
    delete row;
    const int count = LVPB->topLevelItemCount();
    if (count > 0)
        SelectRow(LVPB->topLevelItem(std::min(index, count - 1)));
    EnableRowCommands();
}

void TFrmKomPhoneBook::ShowImported(int count, bool refill, const QStringList& refusedPasswords)
{
    // The imports pass count > 0 as refill, so an import that added nothing keeps the table and
    // its selection.
    if (refill)
        FillTable();
    MessageDlgLang(QStringLiteral("Stations imported: ") + QString::number(count), mtInformation, mbOK, 0);
    ShowRefusedPasswords(refusedPasswords);
}

void TFrmKomPhoneBook::ShowRefusedPasswords(const QStringList& entries)
{
    if (!entries.isEmpty())
        MessageDlgLang(LangTextSubst1(7200, entries.join(QStringLiteral("\r\n"))), mtWarning, mbOK, 0);
}

void TFrmKomPhoneBook::MnuImportJx3Click()
{
    HideSearch();
    bool listed = false;
    QString error;
    const QStringList workspaces = SolvynWorkspaces(ProgDir, listed, error);
    QString workspace;
    // When the workspaces could be listed, the user picks one of them; otherwise a directory
    // dialog asks for it.
    if (listed) {
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        if (workspaces.isEmpty())
            return;
        TFrmMultiSelector pick(this);
        pick.setWindowTitle(QStringLiteral("Select SOLVYN3 workspace"));
        pick.SetItemsText(workspaces.join(QStringLiteral("\r\n")));
        pick.ListBoxMultiSelector->setCurrentRow(0);
        // Selection is 1-based, so a value below 1 means nothing was picked.
        if (pick.exec() != QDialog::Accepted || pick.Selection < 1)
            return;
        workspace = workspaces[pick.Selection - 1];
    } else {
        workspace = DialogService().ExistingDirectory(DialogTitle(MnuImportJx3), ProgDir).trimmed();
        if (workspace.isEmpty())
            return;
    }
    QStringList refused;
    const int count = PhoneBookImportWorkspace(*PBIniFile, workspace, error, &refused);
    // A negative count means the import failed; the refused passwords are still reported.
    if (count < 0) {
        ShowError(error.isEmpty() ? QStringLiteral("No workspace existing!") : error);
        ShowRefusedPasswords(refused);
        return;
    }
    ShowImported(count, count > 0, refused);
}

void TFrmKomPhoneBook::MnuExportCSVClick()
{
    // An empty table exports nothing and shows no dialog.
    if (LVPB->topLevelItemCount() == 0)
        return;
    const QString proposed = ProgDir + QStringLiteral("ZAV Phone book ") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HHmmss")) +
                             QStringLiteral(".CSV");
    const QString path =
        DialogService().SaveFileName(DialogTitle(MnuExportCSV), proposed, QStringLiteral("*.CSV"));
    if (path.isEmpty())
        return;
    QList<QByteArrayList> rows;
    bool passwords = false;
    for (int i = 0; i < LVPB->topLevelItemCount(); ++i) {
        QByteArrayList row;
        for (int c = 0; c < ColCount; ++c)
            row.append(Raw(LVPB->topLevelItem(i), c));
        // Records whether any row has a password, so the question below is asked only in that
        // case.
        passwords = passwords || !row[ColPassword].isEmpty();
        rows.append(row);
    }
    // The file format has the passwords in clear text: they go in only
    // when the user says so.
    if (passwords &&
        MessageDlgLang(
            QStringLiteral("Include the logger passwords in the file? They are written in clear text."),
            mtConfirmation, mbYes | mbNo, 0) != mrYes)
        for (QByteArrayList& row : rows)
            row[ColPassword].clear();
    const QByteArray text = PhoneBookCSVText(rows);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    // Owner-only permissions are set on the save file before anything is written and again on the
    // committed path. Any failing step shows the path with the file's error.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly) ||
        file.write(text) != text.size() || !file.commit() || !QFile::setPermissions(path, ownerOnly)) {
        ShowError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
        return;
    }
}

void TFrmKomPhoneBook::MnuImportCSVClick()
{
    RestartIdleCountdown();
    const QString path =
        DialogService().OpenFileName(DialogTitle(MnuImportCSV), ProgDir, QStringLiteral("*.CSV"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
        return;
    }
    QStringList refused;
    // A negative count is reported as the file not being a phone-book CSV file.
    const int count = PhoneBookImportCSV(*PBIniFile, file.readAll(), &refused);
    if (count < 0) {
        ShowError(QStringLiteral("No 'ZAV Phone book CSV' file!"));
        return;
    }
    ShowImported(count, count > 0, refused);
}

void TFrmKomPhoneBook::MnuImportPhonebookClick()
{
    RestartIdleCountdown();
    // The file dialog starts at the file system root and offers the phone-book ini name pattern
    // first.
    const QString path = DialogService().OpenFileName(DialogTitle(MnuImportPhonebook), QDir::rootPath(),
                                                      QStringLiteral("TAVIK0PhoneBook*.INI;;*.INI"));
    if (path.isEmpty())
        return;
    const TPhoneBookMergeResult result = PhoneBookMerge(*PBIniFile, path);
    // The table is refilled after every merge, whatever the result.
    FillTable();
    MessageDlgLang(PhoneBookMergeMessage(result, LanguageOffset), mtInformation, mbOK, 0);
    ShowRefusedPasswords(result.PasswordsRefused);
}
