/*
 * Builds the settings page of the display and observer block: a general tab of check boxes and a
 * drop-down, and a texts tab whose grid ends in an empty placeholder row.
 * TSystemDispFunc::ShowMore sets Block, clears the grid, appends each stored text and applies the
 * enabling rules. TakeMore reads Rows back and stores them only when they differ. Insert, Delete
 * and Load edit the grid and report a parameter change. Save exports the block's texts. setRow and
 * renumberFrom block the grid's signals, so their own writes never reach cellChanged.
 */
#include "blocks/station/FrameSysDisp.h"

#include "blocks/station/shared/IPListPage.h"
#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// These are the column indices of the observer grid: running number, code and text.
constexpr int ColNr = 0;
constexpr int ColCode = 1;
constexpr int ColText = 2;

// The same text id gives the caption and is stored as the button's language tag.
QPushButton* button(QWidget* parent, const char* name, int x, int y, int textId)
{
    auto* b = MakeControl<QPushButton>(parent, name, x, y, 90, 25);
    b->setText(LangText(textId));
    SetLangTag(b, textId);
    return b;
}

// A cell without an item reads as an empty string.
QByteArray cellText(const QTableWidget* g, int row, int column)
{
    const QTableWidgetItem* i = g->item(row, column);
    return i ? ToAnsi(i->text()) : QByteArray();
}

QString importExportFolder()
{
    return PageImExportFolder();
}

} // namespace

const TFrameClassInfo FrameSysDispClass = {"TFrameSysDisp", &NewStationPage<TFrameSysDisp>};

TFrameSysDisp::TFrameSysDisp(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysDisp");
    resize(620, 360);
    // With ip set, the manual-input box and the display-password box get tag 0, and the
    // manual-input box's caption gains a pointer to another text.
    const bool ip = DeviceType28Flag;
    auto* group = MakeControl<QGroupBox>(this, "GrpBoxSysDisp", 0, 0, 620, 360);
    group->setTitle(u' ' + LangText(6250) + u' ');
    PageControlSysDisp = MakeControl<QTabWidget>(group, "PageControlSysDisp", 8, 20, 604, 332);

    QWidget* g = MakeTabSheet(PageControlSysDisp, "TabSheetSysDispGeneral", 0, LangText(362));
    // On the Korvo loggers the manual input follows the channels' own
    // instantaneous-value blocks, so its captions say where it is set.
    ChkBoxHandwert = MakeLangCheckBox(g, "ChkBoxHandwert", 10, 12, 560, ip ? 0 : 6251,
                                      ip ? LangText(6251) + QStringLiteral("   ( --> ") + LangText(5572) +
                                               QStringLiteral(" )")
                                         : LangText(6251));
    ChkBoxHandwertCalc = MakeLangCheckBox(g, "ChkBoxHandwertCalc", 30, 37, 540, 6252, LangText(6252));
    ChkBoxHandMomNichtAnzeigen =
        MakeLangCheckBox(g, "ChkBoxHandMomNichtAnzeigen", 30, 62, 540, 6253, LangText(6253));
    ChkBoxErweiterterBeob = MakeLangCheckBox(g, "ChkBoxErweiterterBeob", 10, 97, 560, 6254, LangText(6254));
    ChkBoxErwBeobVolltextTrans =
        MakeLangCheckBox(g, "ChkBoxErwBeobVolltextTrans", 30, 122, 540, 6255, LangText(6255));
    MakeLangCheckBox(g, "ChkBoxPasswForDisplay", 10, 157, 560, ip ? 0 : 6263, DisplayPasswordCaption());
    MakeLangLabel(g, "LblDtUzChange", 10, 194, 200, 6264, LangText(6264));
    MakeDropDown(g, "CmbBoxDtUzChange", 215, 192, 180,
                 {DtUzChangeItemText(0), DtUzChangeItemText(1), DtUzChangeItemText(2)});
    // ApplyEnablingRules skips these boxes under the same flag, so with ip set they stay disabled.
    if (ip)
        SetEnabled({ChkBoxHandwert, ChkBoxHandwertCalc, ChkBoxHandMomNichtAnzeigen}, false);

    QWidget* t = TabSheetSysDispTexte =
        MakeTabSheet(PageControlSysDisp, "TabSheetSysDispTexte", 6256, LangText(6256));
    MakeLangLabel(t, "LblBeobTexte", 10, 8, 480, 6257, LangText(6257));
    GridBeobTexte = MakeControl<QTableWidget>(t, "GridBeobTexte", 10, 32, 480, 264);
    GridBeobTexte->setColumnCount(3);
    // The grid starts with a single row, the placeholder, which setRow fills below.
    GridBeobTexte->setRowCount(1);
    GridBeobTexte->verticalHeader()->hide();
    GridBeobTexte->setColumnWidth(ColNr, 25);
    GridBeobTexte->setColumnWidth(ColCode, 42);
    GridBeobTexte->setColumnWidth(ColText, 495);
    GridBeobTexte->setHorizontalHeaderLabels(
        {QString(), LangText(6258),
         LangText(6259).leftJustified(19, u' ') + QStringLiteral("|                   |")});
    GridBeobTexte->setSelectionMode(QAbstractItemView::SingleSelection);
    ButBeobInsert = button(t, "ButBeobInsert", 500, 32, 226);
    ButBeobDelete = button(t, "ButBeobDelete", 500, 62, 37);
    ButBeobLoad = button(t, "ButBeobLoad", 500, 112, 390);
    ButBeobSave = button(t, "ButBeobSave", 500, 142, 178);
    setRow(0, {}, {});

    connect(ButBeobInsert, &QPushButton::clicked, this, [this] { ButBeobInsertClick(); });
    connect(ButBeobDelete, &QPushButton::clicked, this, [this] { ButBeobDeleteClick(); });
    connect(ButBeobLoad, &QPushButton::clicked, this, [this] { ButBeobLoadClick(); });
    connect(ButBeobSave, &QPushButton::clicked, this, [this] { ButBeobSaveClick(); });
    connect(GridBeobTexte, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
    for (QCheckBox* c : {ChkBoxHandwert, ChkBoxErweiterterBeob})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnablingRules(); });
    // The help context follows the selected tab.
    connect(PageControlSysDisp, &QTabWidget::currentChanged, this, [this] { PageSetHelpCtx(TabHelpCtx()); });
    PageControlSysDisp->setCurrentWidget(g);
    ConnectPageProtocol();
}

int TFrameSysDisp::EntryCount() const
{
    // The placeholder row is never counted, so a grid holding only the placeholder gives 0.
    return GridBeobTexte->rowCount() - 1;
}

void TFrameSysDisp::setRow(int row, const QByteArray& code, const QByteArray& text)
{
    // The number cell carries only ItemIsEnabled, so it can be neither selected nor edited.
    const QSignalBlocker block(GridBeobTexte);
    auto* nr = new QTableWidgetItem(QString::number(row + 1));
    nr->setFlags(Qt::ItemIsEnabled);
    GridBeobTexte->setItem(row, ColNr, nr);
    GridBeobTexte->setItem(row, ColCode, new QTableWidgetItem(FromAnsi(code)));
    GridBeobTexte->setItem(row, ColText, new QTableWidgetItem(FromAnsi(text)));
}

void TFrameSysDisp::renumberFrom(int row)
{
    const QSignalBlocker block(GridBeobTexte);
    // Numbers are row + 1. After an insert at row 2, that row shows 3 and the rows below shift up
    // by one.
    for (int r = row; r < GridBeobTexte->rowCount(); ++r)
        if (QTableWidgetItem* i = GridBeobTexte->item(r, ColNr))
            i->setText(QString::number(r + 1));
}

void TFrameSysDisp::AppendEntry(const TObserverText& e)
{
    // Inserting at EntryCount puts the new row just above the placeholder, which moves down one.
    // Code and text are cut to their widths first.
    const int row = EntryCount();
    GridBeobTexte->insertRow(row);
    setRow(row, StrLeft(e.Code, ObserverCodeWidth), StrLeft(e.Text, ObserverTextWidth));
    renumberFrom(row);
}

QList<TObserverText> TFrameSysDisp::Rows() const
{
    QList<TObserverText> rows;
    for (int r = 0; r < EntryCount(); ++r)
        rows.append({cellText(GridBeobTexte, r, ColCode), cellText(GridBeobTexte, r, ColText)});
    return rows;
}

void TFrameSysDisp::ClearEntries()
{
    // Only row 0 remains. It may have been an entry, so setRow replaces its items with empty ones.
    GridBeobTexte->setRowCount(1);
    setRow(0, {}, {});
}

// What is typed is cut to the widths of code and text; the placeholder row
// stays empty (new rows come from Insert).
void TFrameSysDisp::cellChanged(int row, int column)
{
    // Typing in the number column is ignored.
    if (column == ColNr)
        return;
    QTableWidgetItem* item = GridBeobTexte->item(row, column);
    if (!item)
        return;
    const QSignalBlocker block(GridBeobTexte);
    // Text typed into the placeholder is wiped. Longer text in an entry is cut to its first width
    // characters.
    if (row == EntryCount())
        item->setText(QString());
    else if (const int width = column == ColCode ? ObserverCodeWidth : ObserverTextWidth;
             item->text().size() > width)
        item->setText(item->text().left(width));
    // While Load fills the grid, no change is reported from here; Load reports once at its end.
    if (!filling_)
        PageAnyParameterChange(GridBeobTexte);
}

void TFrameSysDisp::ButBeobInsertClick()
{
    // At ObserverTextMax entries, Insert does nothing.
    if (EntryCount() >= ObserverTextMax)
        return;
    // The new row goes above the current row. With no current row (-1), it goes at the top.
    const int row = qMax(0, GridBeobTexte->currentRow());
    GridBeobTexte->insertRow(row);
    setRow(row, {}, {});
    renumberFrom(row);
    GridBeobTexte->setCurrentCell(row, ColCode);
    GridBeobTexte->setFocus();
    PageAnyParameterChange(ButBeobInsert);
}

void TFrameSysDisp::ButBeobDeleteClick()
{
    const int row = GridBeobTexte->currentRow();
    const int entries = EntryCount();
    // Nothing is deleted when no entry is selected or the placeholder is current.
    if (entries < 1 || row < 0 || row >= entries)
        return;
    GridBeobTexte->removeRow(row);
    renumberFrom(row);
    // Deleting the last entry moves the cursor to the entry above rather than onto the
    // placeholder. For example, with 3 entries, removing row 2 makes row 1 current. Removing a
    // sole entry leaves row 0, now the placeholder.
    const int current = row == entries - 1 && row > 0 ? row - 1 : row;
    GridBeobTexte->setCurrentCell(current, ColCode);
    GridBeobTexte->setFocus();
    PageAnyParameterChange(ButBeobDelete);
}

void TFrameSysDisp::ButBeobLoadClick()
{
    const QString path = DialogService().OpenFileName(LangText(6260), importExportFolder(),
                                                      QStringLiteral("*.TXT (*.TXT *.txt);;*.* (*)"));
    if (path.isEmpty())
        return;
    // Confirmation is asked only when the grid already holds entries; Cancel keeps them.
    if (EntryCount() > 0 && MessageDlgLang(LangText(6261), mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    QList<TObserverText> entries;
    QString error;
    // On a read error, the grid is left as it was.
    if (!ReadObserverTextsFile(path, entries, error)) {
        MessageDlgLang(QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + error, mtError, mbOK, 0);
        return;
    }
    filling_ = true;
    ClearEntries();
    for (const TObserverText& e : entries)
        AppendEntry(e);
    filling_ = false;
    GridBeobTexte->setFocus();
    PageAnyParameterChange(ButBeobLoad);
}

void TFrameSysDisp::ButBeobSaveClick()
{
    if (EntryCount() < 1 || !Block)
        return;
    // The export uses the block's ObserverTexts, read after ReDispParams, not the grid's Rows. An
    // empty list ends here, before the dialog.
    Block->ReDispParams();
    const QList<TObserverText> entries = Block->ObserverTexts();
    if (entries.isEmpty())
        return;
    const QString path = DialogService().SaveFileName(
        LangText(6262), QDir(importExportFolder()).filePath(ObserverTextsFileName()),
        QStringLiteral("*.TXT (*.TXT *.txt)"));
    if (path.isEmpty())
        return;
    // The chosen file's folder is passed on before writing, even if the write then fails.
    PageSetImExportFolder(QFileInfo(path).absolutePath());
    QString error;
    if (!WriteObserverTextsFile(path, entries, error))
        MessageDlgLang(QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + error, mtError, mbOK, 0);
}

void TFrameSysDisp::ApplyEnablingRules()
{
    if (!DeviceType28Flag) {
        SetEnabled({ChkBoxHandwertCalc, ChkBoxHandMomNichtAnzeigen}, ChkBoxHandwert->isChecked());
    }
    const bool extended = ChkBoxErweiterterBeob->isChecked();
    ChkBoxErwBeobVolltextTrans->setEnabled(extended);
    // The texts tab is shown only while the extended observer box is checked.
    PageControlSysDisp->setTabVisible(PageControlSysDisp->indexOf(TabSheetSysDispTexte), extended);
}

int TFrameSysDisp::TabHelpCtx() const
{
    // The help context depends only on whether the texts tab is the current one.
    return PageControlSysDisp->currentWidget() == TabSheetSysDispTexte ? 161 : 160;
}

void TSystemDispFunc::ShowMore(TFuncFrame& page)
{
    // The page must be a TFrameSysDisp; the cast is not checked.
    auto& f = static_cast<TFrameSysDisp&>(page);
    f.Block = this;
    f.ClearEntries();
    for (const TObserverText& e : ObserverTexts())
        f.AppendEntry(e);
    f.ApplyEnablingRules();
}

void TSystemDispFunc::TakeMore(TFuncFrame& page)
{
    // Texts the grid shows as stored stay as stored (a count read above
    // the entries the texts hold, too).
    const QList<TObserverText> rows = static_cast<TFrameSysDisp&>(page).Rows();
    if (rows != ObserverTexts())
        SetObserverTexts(rows);
}
