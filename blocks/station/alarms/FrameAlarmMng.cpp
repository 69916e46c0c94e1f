/*
 * Edits the alarm address book held in AlarmAdressArray (addresses, or actions when
 * DeviceType28Flag is set) and the groups in AlarmGroupArray, whose members are CRLF lines of
 * record names. A list on each tab selects a record, and ShownAdr or ShownGrp holds the index of
 * the record the controls show. Before another record is shown, or the page is left, the controls
 * are written back into the shown index, so any change to the arrays must reset these to -1. The
 * path handlers lay out the rows for the chosen path: with a null sender they only relayout, and
 * with a sender they also mark the page changed and store. Removals go through AlarmTargetRefs so
 * the tree's blocks follow the new numbering.
 */
#include "blocks/station/alarms/FrameAlarmMng.h"

#include "blocks/station/alarms/AlarmTargetRefs.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <algorithm>

namespace {

// Factory paired with the class name in FrameAlarmMngClass.
TFuncFrame* createFrameAlarmMng(QWidget* owner)
{
    return new TFrameAlarmMng(owner);
}

// Short form for the language table text with that id.
QString lt(int id)
{
    return LangText(id);
}

// Asks before an action or a group goes (the group as a warning).
bool confirmDelete(const QByteArray& name, bool group)
{
    const QString ask = LanguageOffset == 0 ? QString(group ? "Möchten Sie wirklich die Aktionsgruppe "
                                                            : "Möchten Sie wirklich die Aktion ") +
                                                  FromAnsi(name) + " löschen?"
                                            : QString(group ? "Do you really wish to delete the action group "
                                                            : "Do you really wish to delete the action ") +
                                                  FromAnsi(name) + "?";
    // No and Cancel both give false, so the record is kept.
    return MessageDlgLang(ask, group ? mtWarning : mtConfirmation, mbYes | mbNo | mbCancel, 0) == mrYes;
}

// Korvo: the limit blocks that used the removed record; else that it is gone.
void reportRemoved(const QList<TAlarmTargetUse>& uses, const QByteArray& name, bool group)
{
    // Outside DeviceType28Flag every removal is reported with the upper-cased name. On that family
    // a message comes only when some block used the record.
    if (!DeviceType28Flag)
        MessageDlgLang(LangText(6043) + " " + FromAnsi(AnsiUpperCase(name)), mtWarning, mbOK, 0);
    else if (!uses.isEmpty())
        MessageDlgLang(FromAnsi(AlarmTargetUseLines(uses, name, group)), mtWarning, mbOK, 0);
}

// Neither DeviceType27Flag nor DeviceType28Flag is set. Several path numbers are read differently
// there, see modemPath and the COM2 fallback.
bool brixomat()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

// The data transmission paths of the older families (their level and what
// the alarm starts sit in the two lists instead of type and protocol).
bool transmissionPath(int komWeg)
{
    // DeviceType27Flag has only five paths (0 to 4), so there 3 and 4 are the transmission paths.
    // Other families use 3, 5, 7 and 8.
    if (DeviceType27Flag)
        return komWeg == 3 || komWeg == 4;
    return komWeg == 3 || komWeg == 5 || komWeg == 7 || komWeg == 8;
}

// The action's entry of the path list by its stored path: the device and
// the transmission paths take one entry per kind.
constexpr int FirstPathEntry[] = {0, 1, 5, 7, 8, 9};

// Path 1 on every family. Paths 4 and 6 are added only on the family without the two flags.
bool modemPath(int komWeg)
{
    return komWeg == 1 || (brixomat() && (komWeg == 4 || komWeg == 6));
}

void setItems(QComboBox* c, const QStringList& items, bool keep)
{
    // Signals are blocked so that refilling the list is not seen as a selection change.
    const QSignalBlocker quiet(c);
    const int pos = c->currentIndex();
    c->clear();
    c->addItems(items);
    // With keep, the old position survives only while it is still inside the new list. Example:
    // position 4 with three new items gives 0.
    c->setCurrentIndex(keep && pos < c->count() ? pos : 0);
}

// Shows a row of a panel: its caption and its control.
void showRow(QLabel* label, const QString& caption, QWidget* control)
{
    label->setText(caption);
    SetShown({label, control}, true);
}

// Shows a list's row with its items (keep: at the position it had).
void showList(QLabel* label, const QString& caption, QComboBox* list, const QStringList& items, bool keep)
{
    setItems(list, items, keep);
    showRow(label, caption, list);
}

QStringList linesOf(const QByteArray& text)
{
    QStringList items;
    // One item per CRLF text line, converted from the ANSI bytes.
    for (const QByteArray& l : SplitTextLines(text))
        items << FromAnsi(l);
    return items;
}

QStringList backupItems()
{
    // The same two untranslated items serve the backup row of addresses and path entry 8 of
    // actions.
    return {QStringLiteral("this always"), QStringLiteral("only alternatively")};
}

// The voice announcer's alarm texts.
QStringList announcementItems()
{
    QStringList items;
    // Fifty-nine texts, to match the 1..59 range of the voice alarm number spin. Position i - 1
    // shows number i.
    for (int i = 1; i <= 59; ++i)
        items << lt(5006) + " " + QString::number(i);
    return items;
}

QStringList levelItems()
{
    QStringList items;
    // Position 0 is level 1. takeAddress stores the position + 1, and showAddress selects ProtTyp
    // - 1.
    for (int i = 1; i <= 5; ++i)
        items << lt(965) + " " + QString::number(i);
    return items;
}

// The outputs an action can switch: the two 5 A outputs, then the 100 mA
// outputs of the model (the letter I is not used).
QStringList korvoOutputs()
{
    // Example: without Subtype02801Flag there are 2 + 4 × 2 = 10 items, and with it 2 + 6 × 2 =
    // 14.
    QStringList items = {QStringLiteral("N 1-2   ( 5 A )"), QStringLiteral("N 3-4   ( 5 A )")};
    const QString letters = Subtype02801Flag ? QStringLiteral("GHJKLM") : QStringLiteral("GHJK");
    for (QChar c : letters)
        for (const char* pair : {"1-2", "3-4"})
            items << QString(c) + " " + QLatin1String(pair) + "   ( 100mA )";
    return items;
}

QStringList intervalItems()
{
    // Position 0 is the " --- " entry, which hmsSeconds reads as 0 seconds.
    return QStringList{QStringLiteral(" --- ")} + linesOf(MeasuringIntervalList());
}

int hmsSeconds(const QString& s)
{
    // Only text with exactly three colon-separated parts counts, so " --- " gives 0. Parts that
    // are not numbers count as 0. Example: "00:15:00" gives 900.
    const QStringList p = s.trimmed().split(':');
    if (p.size() != 3)
        return 0;
    return p[0].toInt() * 3600 + p[1].toInt() * 60 + p[2].toInt();
}

QString hms(int seconds)
{
    // Each field is at least two digits wide. Example: 3725 gives "01:02:05". Hours of 100 or more
    // widen the first field.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

// The entry of the interval list that shows value (0 the " --- " entry; -1 when none).
int intervalIndex(const QComboBox* c, int value)
{
    if (value == 0)
        return 0;
    // findText matches the whole text exactly. An interval not in the list gives -1, which leaves
    // the list with no selection.
    return c->findText(hms(value));
}

bool inLines(const QByteArray& lines, const QByteArray& name)
{
    // An empty name is never found, even when the lines hold an empty line.
    return !name.isEmpty() && TextLineIndex(lines, name) >= 0;
}

int lineIndex(const QByteArray& lines, const QByteArray& name)
{
    // -1 for an empty name as well. Passed to setCurrentIndex, it clears the device list's
    // selection.
    return name.isEmpty() ? -1 : TextLineIndex(lines, name);
}

bool listHas(const QListWidget* list, const QByteArray& name)
{
    // Compares the shown texts without regard to case, as the upper-case duplicate checks of the
    // two New buttons do.
    const QString n = FromAnsi(name);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray memberText(const QListWidget* list)
{
    QByteArray text;
    // Each name ends with CRLF, the form linesOf reads back. An empty list gives empty text.
    for (int i = 0; i < list->count(); ++i)
        text += ToAnsi(list->item(i)->text()) + "\r\n";
    return text;
}

// Lists the records' names and selects row idx (the first when negative,
// the last when beyond); false when there are none.
template <class R> bool listNames(QListWidget* list, const QVector<R>& records, int idx)
{
    list->clear();
    for (const R& r : records)
        list->addItem(FromAnsi(r.Name));
    if (records.isEmpty())
        return false;
    // Example: with five records, idx 9 selects row 4 and idx -1 selects row 0.
    list->setCurrentRow(idx < 0 ? 0 : std::min(idx, int(records.size()) - 1));
    return true;
}

// The first free index number from 1 (the search stops at 100).
template <class R> int32_t freeIndex(const QVector<R>& records, int32_t R::*field)
{
    // Example: with records numbered 1, 2 and 4, this gives 3. When 1 to 99 are all taken, it
    // gives 100.
    int32_t nr = 1;
    while (nr < 100 &&
           std::any_of(records.begin(), records.end(), [&](const R& r) { return r.*field == nr; }))
        ++nr;
    return nr;
}

template <class R> QByteArray indexLines(const QVector<R>& records, int32_t R::*field, int skip)
{
    // The skipped record is the shown one, so its own number is left out of the list. Each number
    // ends with CRLF.
    QByteArray lines;
    for (int i = 0; i < records.size(); ++i)
        if (i != skip)
            lines += QByteArray::number(records[i].*field) + "\r\n";
    return lines;
}

// Asks for a new name: the trimmed answer, the preset for an empty one;
// empty when cancelled.
QByteArray askName(int titleId, int promptId)
{
    const QString preset = lt(promptId);
    QString value = preset;
    // A false return from the query counts as cancel.
    if (!DialogService().InputQuery(lt(titleId), preset, value))
        return QByteArray();
    const QByteArray name = TrimBytes(ToAnsi(value));
    // An empty or whitespace-only answer falls back to the preset text itself.
    return name.isEmpty() ? ToAnsi(preset) : name;
}

// Replaces every member line equal to oldName (as the byte-string list
// compares) by newName; an empty newName removes them all (a name may be a
// member twice).
void renameMembers(const QByteArray& oldName, const QByteArray& newName)
{
    // Every group is rebuilt, including groups without the name. The order of the remaining
    // members stays.
    for (AlarmGroupRec& g : AlarmGroupArray) {
        QByteArray text;
        for (const QByteArray& m : SplitTextLines(g.Adressen))
            if (TextLineIndex(oldName, m) != 0)
                text += m + "\r\n";
            else if (!newName.isEmpty())
                text += newName + "\r\n";
        g.Adressen = text;
    }
}

QByteArray channelNumbersOfTree()
{
    QByteArray nrs;
    if (FuncTreeItems)
        for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
            if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()))
                nrs += k->Nr.left(4);
    return nrs;
}

// The panels' rows: a label of up to two lines, its control to the right.
constexpr int RowLabelX = 5;
// Labels span from RowLabelX to 5 pixels before this column.
constexpr int ControlX = 200;
constexpr int ControlW = 225;
// The name and path rows stay; the rows below them depend on the path.
constexpr int PathRowY = 40;

// How far the rows below a path row move when its caption needs a row of its own.
constexpr int RowStep = 30;
// The least room between a caption and the widened list beside it.
constexpr int RowGap = 5;

// Hides a panel's rows below its path row but the path list: each path
// shows its own.
void hideLowerRows(QWidget* panel, const QWidget* pathList)
{
    // Only direct children are hidden. The name and path rows lie at y 40 or above, so they stay.
    // The path list is excluded by identity because fitPathRow may have moved it below that line.
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->y() > PathRowY && w != pathList)
            w->hide();
}

// The width list needs to show its longest item whole in its field, with
// a character's room before the arrow.
int widthForItems(const QComboBox* list)
{
    // The edit field is the part of the list that shows text. list->width() - field.width() is the
    // frame and the arrow. Example: widest 180, character width 7, width 225 and field 200 give
    // 212.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    return widest + list->fontMetrics().averageCharWidth() + list->width() - field.width();
}

// Widens the path list to its longest item, keeping its right edge. The
// list grows to the left where its caption fits on one line beside it;
// otherwise the caption takes the whole row and the list a row of its own
// below it, and the rows below move down. Returns how far they moved.
int fitPathRow(QWidget* panel, QLabel* caption, QComboBox* list)
{
    const int right = list->x() + list->width();
    // Example: list at x 200 with width 225 gives right 425. A need of 300 stays under the cap of
    // 420, so x becomes 125.
    const int width = std::min(widthForItems(list), right - RowLabelX);
    // The list never shrinks. A need within its width leaves the layout alone.
    if (width <= list->width())
        return 0;
    const int x = right - width;
    const QMargins m = caption->contentsMargins();
    const int captionNeed = caption->fontMetrics().horizontalAdvance(caption->text()) + m.left() + m.right() +
                            2 * caption->margin();
    // Example: with x 125, a caption needing 150 fails (5 + 150 + 5 > 125), so the list takes a
    // row of its own.
    if (RowLabelX + captionNeed + RowGap <= x) {
        caption->resize(x - RowGap - RowLabelX, caption->height());
        list->setGeometry(x, list->y(), width, list->height());
        return 0;
    }
    // The caption (y 36) and the list (y 38) are not moved by this loop. The list is placed below
    // by setGeometry instead.
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->y() > PathRowY)
            w->move(w->x(), w->y() + RowStep);
    caption->resize(right - RowLabelX, caption->height());
    list->setGeometry(x, list->y() + RowStep, width, list->height());
    // The constructor keeps this for the action panel only, because its handler places some rows
    // again on every path change.
    return RowStep;
}

QLabel* rowLabel(QWidget* parent, const char* name, int y, int textId, const QString& text)
{
    // The label starts 4 pixels above its control's row and is 28 high, so two wrapped lines fit.
    QLabel* l = MakeLangLabel(parent, name, RowLabelX, y - 4, ControlX - RowLabelX - 5, textId, text);
    l->resize(l->width(), 28);
    l->setWordWrap(true);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, const QString& text)
{
    auto* b = MakeControl<QPushButton>(parent, name, x, y, w, 25);
    b->setText(text);
    return b;
}

} // namespace

const TFrameClassInfo FrameAlarmMngClass = {"TFrameAlarmMng", &createFrameAlarmMng};

// Builds both tabs, fills the path lists for the family, fits the path rows to the filled lists
// and then connects the handlers. The fitting must follow the filling because the width comes from
// the items.
TFrameAlarmMng::TFrameAlarmMng(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameAlarmMng");
    resize(640, 400);
    const bool korvo = DeviceType28Flag;
    GrpBoxSysAlarmMng = MakeControl<QGroupBox>(this, "GrpBoxSysAlarmMng", 0, 0, 640, 400);
    PageControlAlarmManagement =
        MakeControl<QTabWidget>(GrpBoxSysAlarmMng, "PageControlAlarmManagement", 8, 20, 624, 372);

    TabSheetAlmMngAdressen =
        AddPageTab(PageControlAlarmManagement, "TabSheetAlmMngAdressen", lt(korvo ? 6900 : 6000));
    QWidget* a = TabSheetAlmMngAdressen;
    ListBoxAlmMngAdressen = MakeControl<QListWidget>(a, "ListBoxAlmMngAdressen", 8, 8, 170, 290);
    // The New button for addresses. Groups have their own in buildGroupTab.
    ButAlmMngAdressenNeu = button(a, "ButAlmMngAdressenNeu", 8, 305, 80, lt(389));
    // Load and save of the book have no function.
    for (const char* name : {"ButAlmMngLoad", "ButAlmMngSave", "ButAlmMngSaveAs"}) {
        auto* b = MakeControl<QPushButton>(a, name, 95, 305, 25, 25);
        b->hide();
        b->setEnabled(false);
    }
    buildAddressPanel(a);
    buildActionPanel(a);

    TabSheetAlmMngAdressgruppen =
        AddPageTab(PageControlAlarmManagement, "TabSheetAlmMngAdressgruppen", lt(korvo ? 6903 : 6030));
    buildGroupTab(TabSheetAlmMngAdressgruppen);

    connect(ButAlmMngAdressenNeu, &QPushButton::clicked, this, [this] { ButAlmMngAdressenNeuClick(); });
    connect(ListBoxAlmMngAdressen, &QListWidget::itemClicked, this, [this] { ListBoxAlmMngAdressenClick(); });
    connect(ListBoxAlmMngAdrGruppen, &QListWidget::itemClicked, this,
            [this] { ListBoxAlmMngAdrGruppenClick(); });
    connect(PageControlAlarmManagement, &QTabWidget::currentChanged, this,
            [this] { PageControlAlarmManagementChange(); });
    // Key releases of the three lists reach eventFilter, which handles Delete there.
    for (QListWidget* w : {ListBoxAlmMngAdressen, ListBoxAlmMngAdrGruppen, ListBoxAlmMngAdrGrpMembers})
        w->installEventFilter(this);
    // Drag and drop events arrive at the viewport, not at the list itself.
    ListBoxAlmMngAdrGrpMembers->viewport()->installEventFilter(this);
    ListBoxAlmMngAdrGrpMembers->setAcceptDrops(true);
    // Names are only dragged out of the available list, never dropped into it.
    ListBoxAlmMngAdrGrpAvailable->setDragEnabled(true);
    ListBoxAlmMngAdrGrpAvailable->setDragDropMode(QAbstractItemView::DragOnly);

    // The path list by family (the position is the stored path).
    const QString com1 = QStringLiteral(" COM1");
    const QString com2 = QStringLiteral(" COM2");
    // The position is the stored KomWeg. DeviceType27Flag gets five entries (0 to 4) and the other
    // families nine (0 to 8), matching the nine-entry COM2 fallback.
    QStringList paths = {lt(5950), lt(5065) + com1, QStringLiteral("METEOSAT/GOES"), lt(6050) + com1};
    if (DeviceType27Flag)
        paths << lt(6050) + " GPRS COM1 " + lt(5005);
    else
        paths << lt(5065) + com2 << lt(6050) + com2 << lt(6300) + com2 << lt(6050) + " GPRS COM1 " + lt(5005)
              << lt(6050) + " GPRS COM2 " + lt(5005);
    setItems(CmbBoxAlmMngAdrComPfad, paths, false);

    if (korvo) {
        const QString alarm = lt(5006);
        // Ten entries, matching cases 0 to 9 of CmbBoxAlmMngActKomWegChange and the clamp in
        // showAction.
        setItems(CmbBoxAlmMngActKomWeg,
                 {lt(5950) + " / " + lt(5963), LangTextSubst1(6913, lt(6008)), LangTextSubst1(6913, lt(6009)),
                  LangTextSubst1(6913, lt(6010)), lt(6802) + " - " + alarm + " - " + lt(6012),
                  lt(6808) + " - " + lt(6909), lt(6808) + " - " + lt(6041), lt(5158) + " / " + lt(5159),
                  alarm + " - " + lt(6300), alarm + " - " + lt(7312)},
                 false);
        // The device names offered for path entries 5 and 6, that is for KomWeg 2.
        AllTransmissionNames = IPTransmissionNames + GetSTTransNames() + GetSatTransNames();
    }
    // On other families the action path list has no items, so its fit changes nothing and returns
    // 0.
    fitPathRow(PanelAlmMngAdresse, PanelAlmMngAdresse->findChild<QLabel*>("LblAlmMngAdrComPfad"),
               CmbBoxAlmMngAdrComPfad);
    // The address panel's shift is not needed later. The action panel places its kind and protocol
    // rows again on each path change and adds this offset.
    actionRowsDown_ =
        fitPathRow(PanelAlmMngAction, PanelAlmMngAction->findChild<QLabel*>("LblAlmMngActKomWeg"),
                   CmbBoxAlmMngActKomWeg);

    // activated fires only on a user's choice, so setCurrentIndex in code never reaches these
    // handlers. They pass the list as sender, so they mark and store.
    connect(CmbBoxAlmMngAdrComPfad, &QComboBox::activated, this,
            [this] { CmbBoxAlmMngAdrComPfadChange(CmbBoxAlmMngAdrComPfad); });
    connect(CmbBoxAlmMngAdrComTyp, &QComboBox::activated, this,
            [this] { CmbBoxAlmMngAdrComTypChange(CmbBoxAlmMngAdrComTyp); });
    connect(CmbBoxAlmMngActKomWeg, &QComboBox::activated, this,
            [this] { CmbBoxAlmMngActKomWegChange(CmbBoxAlmMngActKomWeg); });
    connect(CmbBoxAlmMngActKomArt, &QComboBox::activated, this,
            [this] { CmbBoxAlmMngActComProtTypChange(CmbBoxAlmMngActKomArt); });
    connect(CmbBoxAlmMngActComProtTyp, &QComboBox::activated, this,
            [this] { CmbBoxAlmMngActComProtTypChange(CmbBoxAlmMngActComProtTyp); });
    connect(CmbBoxAlmMngActDeviceName, &QComboBox::activated, this,
            [this] { CmbBoxAlmMngActDeviceNameChange(CmbBoxAlmMngActDeviceName); });
    connect(ButAlmMngActChanToIntXchAll, &QPushButton::clicked, this,
            [this] { ButAlmMngActChanToIntXchAllClick(); });
    // valueChanged also fires when code sets the value. This is why showAction and the group click
    // block the spins while filling them.
    connect(SpinEditAlmMngActIndexNr, &QSpinBox::valueChanged, this,
            [this] { SpinEditAlmMngActIndexNrChange(SpinEditAlmMngActIndexNr); });
    connect(SpinEditAlmMngActGrpIndexNr, &QSpinBox::valueChanged, this,
            [this] { SpinEditAlmMngActGrpIndexNrChange(SpinEditAlmMngActGrpIndexNr); });

    GrpBoxSysAlarmMng->setTitle(QStringLiteral(" ") + lt(korvo ? 6912 : 697) + QStringLiteral(" "));
    // Shows the first record, or hides both panels when the book is empty.
    FillListBoxAlmMngAdressen(0);
    PageControlAlarmManagement->setCurrentWidget(TabSheetAlmMngAdressen);
}

void TFrameAlarmMng::buildAddressPanel(QWidget* parent)
{
    // Several controls share one row: the protocol list, the relay delay spin and the voice quit
    // edit at 128; the retry spins and the SMS prefix at 158; the voice alarm number and the
    // backup list at 188. The path handlers show only one of each.
    PanelAlmMngAdresse = MakeControl<QWidget>(parent, "PanelAlmMngAdresse", 185, 0, 430, 340);
    QWidget* p = PanelAlmMngAdresse;
    rowLabel(p, "LblAlmMngAdrName", 10, 0, lt(500));
    EditAlmMngAdrName = MakeLineEdit(p, "EditAlmMngAdrName", ControlX, 8, ControlW, 40);
    rowLabel(p, "LblAlmMngAdrComPfad", PathRowY, 0, lt(7340));
    CmbBoxAlmMngAdrComPfad = MakeItemCombo(p, "CmbBoxAlmMngAdrComPfad", ControlX, 38, ControlW);
    LblAlmMngAdrNr = rowLabel(p, "LblAlmMngAdrNr", 70, 0, lt(6001));
    EditAlmMngAdrNr = MakeLineEdit(p, "EditAlmMngAdrNr", ControlX, 68, ControlW, 100);
    LblAlmMngAdrComTyp = rowLabel(p, "LblAlmMngAdrComTyp", 100, 0, QString());
    CmbBoxAlmMngAdrComTyp = MakeItemCombo(p, "CmbBoxAlmMngAdrComTyp", ControlX, 98, ControlW);
    LblAlmMngAdrComProtTyp = rowLabel(p, "LblAlmMngAdrComProtTyp", 130, 0, QString());
    CmbBoxAlmMngAdrComProtTyp = MakeItemCombo(p, "CmbBoxAlmMngAdrComProtTyp", ControlX, 128, ControlW);
    // The relay delay spin runs from 0 to 99, and the retries spin below from 1 to 9.
    SpinEditAlmMngAdrComRelayDelay = MakeRangeSpin(p, "SpinEditAlmMngAdrComRelayDelay", ControlX, 128, 0, 99);
    EditAlmMngAdrVoiceQuit = MakeLineEdit(p, "EditAlmMngAdrVoiceQuit", ControlX, 128, 100, 40);
    LblAlmMngAdrWahlversSMSPrefix = rowLabel(p, "LblAlmMngAdrWahlversSMSPrefix", 160, 0, QString());
    SpinEditAlmMngAdrWahlversuche = MakeRangeSpin(p, "SpinEditAlmMngAdrWahlversuche", ControlX, 158, 1, 9);
    LblAlmMngAdrSlash = MakeLangLabel(p, "LblAlmMngAdrSlash", ControlX + 63, 160, 10, 0, QStringLiteral("/"));
    SpinEditAlmMngAdrWahlpause = MakeRangeSpin(p, "SpinEditAlmMngAdrWahlpause", ControlX + 75, 158, 1, 99);
    EditAlmMngAdrSMSPrefix = MakeLineEdit(p, "EditAlmMngAdrSMSPrefix", ControlX, 158, ControlW, 100);
    LblAlmMngAdrVoiceAlarmNr = rowLabel(p, "LblAlmMngAdrVoiceAlarmNr", 190, 0, QString());
    SpinEditAlmMngAdrVoiceAlarmNr = MakeRangeSpin(p, "SpinEditAlmMngAdrVoiceAlarmNr", ControlX, 188, 1, 59);
    CmbBoxAlmMngAdrOnlyBackupAlarm =
        MakeItemCombo(p, "CmbBoxAlmMngAdrOnlyBackupAlarm", ControlX, 188, ControlW, backupItems());
    p->hide();
}

void TFrameAlarmMng::buildActionPanel(QWidget* parent)
{
    // Here too, rows share places: the protocol list and the relay duration at 128. The channel
    // check list at 180 covers the address, SMS and dialling rows and is shown only for path entry
    // 7.
    PanelAlmMngAction = MakeControl<QWidget>(parent, "PanelAlmMngAction", 185, 0, 430, 340);
    QWidget* p = PanelAlmMngAction;
    rowLabel(p, "LblAlmMngActNameIndex", 10, 0, lt(500) + "  /  " + lt(2031));
    // Narrower by 60 to leave room for the index spin at x 365.
    EditAlmMngActName = MakeLineEdit(p, "EditAlmMngActName", ControlX, 8, ControlW - 60, 40);
    SpinEditAlmMngActIndexNr = MakeRangeSpin(p, "SpinEditAlmMngActIndexNr", 365, 8, 1, 99);
    rowLabel(p, "LblAlmMngActKomWeg", PathRowY, 0, lt(6911));
    CmbBoxAlmMngActKomWeg = MakeItemCombo(p, "CmbBoxAlmMngActKomWeg", ControlX, 38, ControlW);
    LblAlmMngActDeviceName = rowLabel(p, "LblAlmMngActDeviceName", 70, 0, QString());
    CmbBoxAlmMngActDeviceName = MakeItemCombo(p, "CmbBoxAlmMngActDeviceName", ControlX, 68, ControlW);
    LblAlmMngActKomArt = rowLabel(p, "LblAlmMngActKomArt", 100, 0, QString());
    CmbBoxAlmMngActKomArt = MakeItemCombo(p, "CmbBoxAlmMngActKomArt", ControlX, 98, ControlW);
    LblAlmMngActComProtTypDauer = rowLabel(p, "LblAlmMngActComProtTypDauer", 130, 0, QString());
    CmbBoxAlmMngActComProtTyp = MakeItemCombo(p, "CmbBoxAlmMngActComProtTyp", ControlX, 128, ControlW);
    SpinEditAlmMngActComRelayDauer = MakeRangeSpin(p, "SpinEditAlmMngActComRelayDauer", ControlX, 128, 0, 99);
    LblAlmMngActAdresse = rowLabel(p, "LblAlmMngActAdresse", 160, 0, lt(6001));
    EditAlmMngActAdresse = MakeLineEdit(p, "EditAlmMngActAdresse", ControlX, 158, ControlW, 100);
    LblAlmMngActSMSPrefix = rowLabel(p, "LblAlmMngActSMSPrefix", 190, 0, QString());
    EditAlmMngActSMSPrefix = MakeLineEdit(p, "EditAlmMngActSMSPrefix", ControlX, 188, ControlW, 100);
    LblAlmMngActWahlversuche = rowLabel(p, "LblAlmMngActWahlversuche", 220, 0, lt(5561));
    SpinEditAlmMngActWahlversuche = MakeRangeSpin(p, "SpinEditAlmMngActWahlversuche", ControlX, 218, 1, 9);
    LblAlmMngActSlash = MakeLangLabel(p, "LblAlmMngActSlash", ControlX + 63, 220, 10, 0, QStringLiteral("/"));
    SpinEditAlmMngActWahlpause = MakeRangeSpin(p, "SpinEditAlmMngActWahlpause", ControlX + 75, 218, 1, 99);
    LblAlmMngActChanToIntXch = MakeLangLabel(p, "LblAlmMngActChanToIntXch", RowLabelX, 160, 190, 0, lt(5721));
    ChkLstBoxAlmMngActChanToIntXch =
        MakeControl<QListWidget>(p, "ChkLstBoxAlmMngActChanToIntXch", 5, 180, 250, 150);
    ButAlmMngActChanToIntXchAll = button(p, "ButAlmMngActChanToIntXchAll", 265, 180, 120, lt(6054));
    p->hide();
}

void TFrameAlarmMng::buildGroupTab(QWidget* g)
{
    const bool korvo = DeviceType28Flag;
    MakeLangLabel(g, "LblAlmMngAdrGruppen", 8, 5, 170, 0, lt(korvo ? 6903 : 6030));
    ListBoxAlmMngAdrGruppen = MakeControl<QListWidget>(g, "ListBoxAlmMngAdrGruppen", 8, 25, 170, 270);
    connect(button(g, "ButAlmMngAdrGruppeNeu", 8, 305, 80, lt(389)), &QPushButton::clicked, this,
            [this] { ButAlmMngAdrGruppeNeuClick(); });
    MakeLangLabel(g, "LblAlmMngAdrGrpMembers", 190, 5, 200, 0, lt(korvo ? 6904 : 7338));
    ListBoxAlmMngAdrGrpMembers = MakeControl<QListWidget>(g, "ListBoxAlmMngAdrGrpMembers", 190, 25, 200, 270);
    MakeLangLabel(g, "LblAlmMngAdrGrpAvailable", 400, 5, 200, 0, lt(korvo ? 6905 : 7339));
    ListBoxAlmMngAdrGrpAvailable =
        MakeControl<QListWidget>(g, "ListBoxAlmMngAdrGrpAvailable", 400, 25, 200, 270);
    // The groups have index numbers on the Korvo only.
    QLabel* index = MakeLangLabel(g, "LblAlmMngActGrpIndexNr", 190, 308, 60, 0, lt(2031));
    SpinEditAlmMngActGrpIndexNr = MakeRangeSpin(g, "SpinEditAlmMngActGrpIndexNr", 250, 305, 1, 99);
    // On other families the group index spin stays hidden, and StoreListBoxAlmMngAdrGruppen leaves
    // the stored number as it is.
    SetShown({index, SpinEditAlmMngActGrpIndexNr}, korvo);
}

bool TFrameAlarmMng::eventFilter(QObject* watched, QEvent* event)
{
    // Key releases return false, so the lists still get the key themselves.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == ListBoxAlmMngAdressen)
            ListBoxAlmMngAdressenKeyUp(key);
        else if (watched == ListBoxAlmMngAdrGruppen)
            ListBoxAlmMngAdrGruppenKeyUp(key);
        else if (watched == ListBoxAlmMngAdrGrpMembers)
            ListBoxAlmMngAdrGrpMembersKeyUp(key);
        return false;
    }
    if (watched != ListBoxAlmMngAdrGrpMembers->viewport())
        return false;
    // A drag is accepted only from the available list with a row selected. The event is consumed
    // in both cases.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* e = static_cast<QDropEvent*>(event);
        if (ListBoxAlmMngAdrGrpMembersDragOver(e->source()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* e = static_cast<QDropEvent*>(event);
        // A drop below the last item has no valid index, so the name is appended.
        const QModelIndex at = ListBoxAlmMngAdrGrpMembers->indexAt(e->position().toPoint());
        ListBoxAlmMngAdrGrpMembersDragDrop(e->source(),
                                           at.isValid() ? at.row() : ListBoxAlmMngAdrGrpMembers->count());
        e->acceptProposedAction();
        // Returning true keeps the list's own drop handling from also running.
        return true;
    }
    return false;
}

int TFrameAlarmMng::TabHelpCtx() const
{
    return PageControlAlarmManagement->currentWidget() == TabSheetAlmMngAdressgruppen ? 271 : 270;
}

void TFrameAlarmMng::PageControlAlarmManagementChange()
{
    if (PageControlAlarmManagement->currentWidget() == TabSheetAlmMngAdressgruppen) {
        // The groups are read again each time this tab is shown, because renames and deletions on
        // the other tab change the names.
        FillListBoxAlmMngAdrGruppen(-1);
        fillAvailable();
    }
    PageSetHelpCtx(TabHelpCtx());
}

void TFrameAlarmMng::fillAvailable()
{
    QStringList names;
    for (const AlarmAdressRec& a : AlarmAdressArray)
        names << FromAnsi(a.Name);
    // Sorted without regard to case, so the order differs from AlarmAdressArray. A drop copies the
    // text, not a position.
    names.sort(Qt::CaseInsensitive);
    ListBoxAlmMngAdrGrpAvailable->clear();
    ListBoxAlmMngAdrGrpAvailable->addItems(names);
}

// ---- addresses and actions ----

void TFrameAlarmMng::FillListBoxAlmMngAdressen(int Idx)
{
    // ShownAdr is reset before the list is filled. The click below then stores nothing, so stale
    // controls never overwrite a record that moved after a deletion.
    SetShown({PanelAlmMngAdresse, PanelAlmMngAction}, false);
    ShownAdr = -1;
    if (!listNames(ListBoxAlmMngAdressen, AlarmAdressArray, Idx))
        return;
    ListBoxAlmMngAdressenClick();
    (DeviceType28Flag ? PanelAlmMngAction : PanelAlmMngAdresse)->show();
}

void TFrameAlarmMng::StoreShownRecord()
{
    // The family decides which panel's controls are read.
    storeRecord(DeviceType28Flag);
}

void TFrameAlarmMng::storeRecord(bool action)
{
    // Nothing is stored while ShownAdr is -1 or points past the array.
    if (ShownAdr < 0 || ShownAdr >= AlarmAdressArray.size())
        return;
    AlarmAdressRec& a = AlarmAdressArray[ShownAdr];
    const QByteArray oldName = a.Name;
    // The name is taken first so the old name is known for updating the group members.
    const bool renamed = takeName(action ? EditAlmMngActName : EditAlmMngAdrName, a);
    if (action)
        takeAction(a);
    else
        takeAddress(a);
    if (renamed)
        renamedRecord(oldName, a.Name);
}

void TFrameAlarmMng::ListBoxAlmMngAdressenClick()
{
    const int row = ListBoxAlmMngAdressen->currentRow();
    if (row < 0 || row >= AlarmAdressArray.size())
        return;
    // Stores only when the selection moves away from the shown record.
    if (ShownAdr != row)
        StoreShownRecord();
    // The page's change state is saved before the controls are filled and restored after.
    PageSaveParamsChanged();
    ShownAdr = ListBoxAlmMngAdressen->currentRow();
    if (DeviceType28Flag)
        showAction(AlarmAdressArray[ShownAdr]);
    else
        showAddress(AlarmAdressArray[ShownAdr]);
    PageRestoreParamsChanged(false);
}

void TFrameAlarmMng::showAddress(const AlarmAdressRec& a)
{
    SetEditBytes(EditAlmMngAdrName, a.Name);
    SetEditBytes(EditAlmMngAdrNr, a.Adresse);
    SelectListItem(CmbBoxAlmMngAdrComPfad, a.KomWeg);
    // Used twice. The path handler below refills both lists, so the stored choices are selected
    // again in the new items. On a transmission path, ProtTyp 3 selects level position 2.
    const auto setLists = [&] {
        const bool transmission = transmissionPath(CmbBoxAlmMngAdrComPfad->currentIndex());
        SelectListItem(CmbBoxAlmMngAdrComTyp, transmission ? a.ProtTyp - 1 : a.KomArt);
        SelectListItem(CmbBoxAlmMngAdrComProtTyp, transmission ? a.Repeats : a.ProtTyp);
    };
    setLists();
    // Always set from ProtTyp, though the spin is shown only on path 0.
    SpinEditAlmMngAdrComRelayDelay->setValue(a.ProtTyp);
    ShowSpinValue(SpinEditAlmMngAdrWahlversuche, a.Repeats);
    ShowSpinValue(SpinEditAlmMngAdrWahlpause, a.RepPause);
    SetEditBytes(EditAlmMngAdrSMSPrefix, a.SMSPrefix);
    // The same SMSPrefix field also feeds the voice quit edit of path 6, see takeAddress.
    SetEditBytes(EditAlmMngAdrVoiceQuit, DigitsOnly(a.SMSPrefix, 3));
    ShowSpinValue(SpinEditAlmMngAdrVoiceAlarmNr, a.VoiceAlarmNr);
    SelectListItem(CmbBoxAlmMngAdrOnlyBackupAlarm, a.OnlyBackupAlarm);
    // A null sender only lays out the rows, so showing a record never stores it.
    CmbBoxAlmMngAdrComPfadChange(nullptr);
    setLists();
    CmbBoxAlmMngAdrComTypChange(nullptr);
}

void TFrameAlarmMng::showAction(const AlarmAdressRec& a)
{
    SetEditBytes(EditAlmMngActName, a.Name);
    // IndexNrOld2 is the value the index rule starts from. The spin is blocked so the rule does
    // not run while it is shown.
    IndexNrOld2 = a.IndexNr;
    {
        const QSignalBlocker quiet(SpinEditAlmMngActIndexNr);
        ShowSpinValue(SpinEditAlmMngActIndexNr, a.IndexNr);
    }
    // A KomWeg outside 0 to 5 shows as entry 0.
    const int path = a.KomWeg >= 0 && a.KomWeg <= 5 ? a.KomWeg : 0;
    // Example: KomWeg 1 with KomArt 2 gives entry 3, KomWeg 2 with KomArt 1 gives 6, and KomWeg 3,
    // 4 and 5 give 7, 8 and 9.
    const int k = FirstPathEntry[path] + (path == 1 || path == 2 ? a.KomArt : 0);
    // A large KomArt can push the sum past the ten entries, so it is clamped.
    CmbBoxAlmMngActKomWeg->setCurrentIndex(std::clamp(k, 0, 9));
    SelectListItem(CmbBoxAlmMngActKomArt, a.KomArt);
    SetEditBytes(EditAlmMngActAdresse, a.Adresse);
    SpinEditAlmMngActComRelayDauer->setValue(a.ProtTyp);
    ShowSpinValue(SpinEditAlmMngActWahlversuche, a.Repeats);
    ShowSpinValue(SpinEditAlmMngActWahlpause, a.RepPause);
    SetEditBytes(EditAlmMngActSMSPrefix, a.KomWeg == 4 ? DigitsOnly(a.SMSPrefix, 3) : a.SMSPrefix);
    // Lays out and refills the lists before the selections below, which need the new items.
    CmbBoxAlmMngActKomWegChange(nullptr);
    // Path 1 stores the position itself, and the others store the position + 1, as takeAction
    // writes them.
    SelectListItem(CmbBoxAlmMngActComProtTyp, a.KomWeg == 1 ? a.ProtTyp : a.ProtTyp - 1);
    if (a.KomWeg == 0 || a.KomWeg == 4)
        SelectListItem(CmbBoxAlmMngActKomArt, a.KomArt);
    // Devices are found by name in the CRLF name lists. A name no longer listed leaves no
    // selection.
    if (a.KomWeg == 1)
        CmbBoxAlmMngActDeviceName->setCurrentIndex(lineIndex(IPDeviceNames, a.InstanzName));
    else if (a.KomWeg == 2)
        CmbBoxAlmMngActDeviceName->setCurrentIndex(lineIndex(AllTransmissionNames, a.InstanzName));
    else if (a.KomWeg == 5) {
        CmbBoxAlmMngActDeviceName->setCurrentIndex(lineIndex(IPExternDevNames, a.InstanzName));
        // Path 5 keeps a second name, shown in the protocol list.
        CmbBoxAlmMngActComProtTyp->setCurrentIndex(lineIndex(IPTransmissionNames, a.InstanzName2));
    } else if (a.KomWeg == 3) {
        // Intervals are stored in seconds and selected by their h:m:s text.
        CmbBoxAlmMngActKomArt->setCurrentIndex(intervalIndex(CmbBoxAlmMngActKomArt, a.MessIntervallXch));
        CmbBoxAlmMngActComProtTyp->setCurrentIndex(
            intervalIndex(CmbBoxAlmMngActComProtTyp, a.StoreIntervallXch));
        ensureChannelsExisting();
        // "0000" stands for all channels, so every existing channel is ticked.
        FillChannelCheckList(ChkLstBoxAlmMngActChanToIntXch,
                             a.Adresse == "0000" ? ChannelsExisting : a.Adresse);
    }
}

bool TFrameAlarmMng::takeName(QLineEdit* edit, AlarmAdressRec& a)
{
    // Leading and trailing space never counts as a change of name.
    const QByteArray name = TrimBytes(EditBytes(edit));
    if (name == a.Name)
        return false;
    // Empty names and names already listed are refused, and the edit shows the old name again. The
    // list check ignores case and includes the record itself, so "Pump" cannot become "PUMP".
    if (name.isEmpty() || listHas(ListBoxAlmMngAdressen, name)) {
        SetEditBytes(edit, a.Name);
        return false;
    }
    a.Name = name;
    return true;
}

void TFrameAlarmMng::renamedRecord(const QByteArray& oldName, const QByteArray& newName)
{
    // Group members follow the new name before the groups are listed again.
    renameMembers(oldName, newName);
    const int row = ListBoxAlmMngAdressen->currentRow();
    ListBoxAlmMngAdressen->item(ShownAdr)->setText(FromAnsi(newName));
    ListBoxAlmMngAdressen->setCurrentRow(row);
    // The member list shown must not write the old name back.
    FillListBoxAlmMngAdrGruppen(-1);
}

void TFrameAlarmMng::takeAddress(AlarmAdressRec& a)
{
    a.Adresse = TrimBytes(EditBytes(EditAlmMngAdrNr));
    // The generic reads come first. On transmission paths, ProtTyp and Repeats are overwritten
    // below, because there the two lists hold level and protocol.
    a.KomWeg = SelectedListItem(CmbBoxAlmMngAdrComPfad, a.KomWeg);
    a.KomArt = SelectedListItem(CmbBoxAlmMngAdrComTyp, a.KomArt);
    // On path 0, ProtTyp holds the relay delay.
    a.ProtTyp = a.KomWeg == 0 ? SpinEditAlmMngAdrComRelayDelay->value()
                              : SelectedListItem(CmbBoxAlmMngAdrComProtTyp, a.ProtTyp);
    a.Repeats = ShownSpinValue(SpinEditAlmMngAdrWahlversuche, a.Repeats);
    if (transmissionPath(a.KomWeg)) {
        // Example: level position 2 is stored as ProtTyp 3.
        a.ProtTyp = CmbBoxAlmMngAdrComTyp->currentIndex() + 1;
        a.Repeats = SelectedListItem(CmbBoxAlmMngAdrComProtTyp, a.Repeats);
    }
    // Path 6 of the family without flags keeps the voice quit edit in SMSPrefix. All other paths
    // keep the SMS prefix edit there.
    a.SMSPrefix = brixomat() && a.KomWeg == 6 ? DigitsOnly(EditBytes(EditAlmMngAdrVoiceQuit), 3)
                                              : TrimBytes(EditBytes(EditAlmMngAdrSMSPrefix));
    a.RepPause = ShownSpinValue(SpinEditAlmMngAdrWahlpause, a.RepPause);
    a.VoiceAlarmNr = ShownSpinValue(SpinEditAlmMngAdrVoiceAlarmNr, a.VoiceAlarmNr);
    a.OnlyBackupAlarm = SelectedListItem(CmbBoxAlmMngAdrOnlyBackupAlarm, a.OnlyBackupAlarm);
}

void TFrameAlarmMng::takeAction(AlarmAdressRec& a)
{
    a.IndexNr = ShownSpinValue(SpinEditAlmMngActIndexNr, a.IndexNr);

    // This reverses FirstPathEntry: KomWeg becomes the largest path whose first entry is not above
    // k. Example: k 6 gives KomWeg 2 with KomArt 1, and k 3 gives KomWeg 1 with KomArt 2.
    const int k = CmbBoxAlmMngActKomWeg->currentIndex();
    a.KomWeg = 5;
    while (a.KomWeg > 0 && FirstPathEntry[a.KomWeg] > k)
        --a.KomWeg;
    if (a.KomWeg == 1 || a.KomWeg == 2)
        a.KomArt = k - FirstPathEntry[a.KomWeg];
    else if (a.KomWeg != 5)
        a.KomArt = SelectedListItem(CmbBoxAlmMngActKomArt, a.KomArt);
    // On path 0 ProtTyp is the relay duration. Otherwise it is the protocol position + 1, with
    // path 1 set below.
    a.ProtTyp = a.KomWeg == 0 ? SpinEditAlmMngActComRelayDauer->value()
                              : CmbBoxAlmMngActComProtTyp->currentIndex() + 1;

    const QByteArray device = ToAnsi(CmbBoxAlmMngActDeviceName->currentText());
    switch (a.KomWeg) {
    case 1:
        a.ProtTyp = a.KomArt == 3 ? 2 : 0;
        a.Adresse = TrimBytes(EditBytes(EditAlmMngActAdresse));
        break;
    case 2: {
        bool ok = false;
        const int nr = a.Adresse.toInt(&ok);
        // KomWeg 2 needs three digits from 1 to 254, otherwise "000". The type of the device list
        // that holds the name then replaces it, padded to three digits. The IP list is checked
        // first.
        if (a.Adresse.size() != 3 || !ok || nr < 1 || nr > 254)
            a.Adresse = "000";
        if (!device.isEmpty()) {
            if (inLines(IPTransmissionNames, device))
                a.Adresse = IntToStrZero(TypIPTransmission, 3);
            else if (inLines(GetSatTransNames(), device))
                a.Adresse = IntToStrZero(6, 3);
            else if (inLines(GetSTTransNames(), device))
                a.Adresse = IntToStrZero(8, 3);
        }
        break;
    }
    case 3: {
        a.MessIntervallXch = hmsSeconds(CmbBoxAlmMngActKomArt->currentText());
        a.StoreIntervallXch = hmsSeconds(CmbBoxAlmMngActComProtTyp->currentText());
        const QListWidget* list = ChkLstBoxAlmMngActChanToIntXch;
        // An empty check list never counts as all ticked.
        bool all = list->count() > 0;
        for (int i = 0; i < list->count(); ++i)
            all = all && list->item(i)->checkState() == Qt::Checked;
        // Every channel ticked: "0000", which takes the channels added later too.
        a.Adresse = all ? QByteArray("0000") : CheckedChannelNumbers(list);
        break;
    }
    case 4:
        a.Adresse = TrimBytes(EditBytes(EditAlmMngActAdresse));
        // The edit keeps the digits form that is stored below.
        SetEditBytes(EditAlmMngActSMSPrefix, DigitsOnly(EditBytes(EditAlmMngActSMSPrefix), 3));
        break;
    default:
        break;
    }
    {
        // The stored address is written back with the edit's signals blocked, so the edit shows
        // what was kept.
        const QSignalBlocker quiet(EditAlmMngActAdresse);
        SetEditBytes(EditAlmMngActAdresse, a.Adresse);
    }
    a.Repeats = ShownSpinValue(SpinEditAlmMngActWahlversuche, a.Repeats);
    a.RepPause = ShownSpinValue(SpinEditAlmMngActWahlpause, a.RepPause);
    a.SMSPrefix = TrimBytes(EditBytes(EditAlmMngActSMSPrefix));
    // Both names are stored for every path, including paths that do not show these lists.
    a.InstanzName = device;
    a.InstanzName2 = ToAnsi(CmbBoxAlmMngActComProtTyp->currentText());
}

void TFrameAlarmMng::CmbBoxAlmMngAdrComPfadChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    // All rows below the path row go, and each branch shows its own.
    hideLowerRows(PanelAlmMngAdresse, CmbBoxAlmMngAdrComPfad);
    int path = CmbBoxAlmMngAdrComPfad->currentIndex();
    // Without the Brixomat 2 the COM2 paths do not exist.
    if (brixomat() && !Subtype0252Flag) {
        // Example: path 4 falls back to 1, 5 to 3, 6 to 1 and 8 to 7. Paths 0 to 3 and 7 stay.
        static const int fallback[] = {0, 1, 2, 3, 1, 3, 1, 7, 7};
        if (path >= 0 && path < 9 && fallback[path] != path) {
            path = fallback[path];
            CmbBoxAlmMngAdrComPfad->setCurrentIndex(path);
        }
    }
    // Decided after the fallback, so it fits the path actually shown.
    const bool komTypLayout = modemPath(path) || transmissionPath(path);
    if (path == 0) {
        showList(LblAlmMngAdrComTyp, lt(6003), CmbBoxAlmMngAdrComTyp,
                 DeviceType27Flag ? QStringList{"M 3-4", "M 1-2"} : QStringList{"V 1-2", "V 3-4"}, false);
        // Path 0 shows the relay delay in the protocol row.
        showRow(LblAlmMngAdrComProtTyp, lt(6004), SpinEditAlmMngAdrComRelayDelay);
    } else if (brixomat() && path == 6) {
        // This branch is reached before modemPath, which also holds path 6 on this family.
        SetShown({LblAlmMngAdrNr, EditAlmMngAdrNr}, true);
        showList(LblAlmMngAdrComTyp, lt(6035), CmbBoxAlmMngAdrComTyp, backupItems(), true);
        showRow(LblAlmMngAdrComProtTyp, lt(6038), EditAlmMngAdrVoiceQuit);
        showRow(LblAlmMngAdrVoiceAlarmNr, lt(6307) + ": " + lt(5006), SpinEditAlmMngAdrVoiceAlarmNr);
    } else if (modemPath(path)) {
        SetShown({LblAlmMngAdrNr, EditAlmMngAdrNr}, true);
        showList(LblAlmMngAdrComTyp, lt(5052), CmbBoxAlmMngAdrComTyp,
                 {"Modem passive", "Modem active", lt(6008), lt(6009), lt(6010)}, true);
        showList(LblAlmMngAdrComProtTyp, lt(439), CmbBoxAlmMngAdrComProtTyp, {"Text", lt(6012)}, true);
        showRow(LblAlmMngAdrVoiceAlarmNr, lt(6035), CmbBoxAlmMngAdrOnlyBackupAlarm);
    } else if (transmissionPath(path)) {
        // The level list is not kept on a refill, so it always starts at level 1.
        showList(LblAlmMngAdrComTyp, lt(6053) + " (" + lt(6041) + ")", CmbBoxAlmMngAdrComTyp, levelItems(),
                 false);
        // The GPRS paths have the level only.
        if (path == 3 || (brixomat() && path == 5))
            showList(LblAlmMngAdrComProtTyp, lt(6040), CmbBoxAlmMngAdrComProtTyp, {lt(6041), "Alarm message"},
                     false);
    }
    // On modem and transmission paths the next rows depend on the chosen type.
    if (komTypLayout)
        CmbBoxAlmMngAdrComTypChange(nullptr);
    // Only a user's choice stores. Showing a record passes null.
    if (sender)
        storeRecord(false);
}

void TFrameAlarmMng::CmbBoxAlmMngAdrComTypChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    const int path = CmbBoxAlmMngAdrComPfad->currentIndex();
    // Only modem paths have rows that depend on the type.
    if (!modemPath(path))
        return;
    const int typ = CmbBoxAlmMngAdrComTyp->currentIndex();
    // Types 0 and 1 dial and show retries and pause. The others show the SMS prefix edit in the
    // same row.
    const bool modem = typ <= 1;
    LblAlmMngAdrWahlversSMSPrefix->setText(lt(modem ? 5561 : 6018));
    SetShown({LblAlmMngAdrWahlversSMSPrefix}, true);
    SetShown({SpinEditAlmMngAdrWahlversuche, LblAlmMngAdrSlash, SpinEditAlmMngAdrWahlpause}, modem);
    EditAlmMngAdrSMSPrefix->setVisible(!modem);
    // The voice alarm number shows only for a dialling type on path 6 of the family without flags.
    SpinEditAlmMngAdrVoiceAlarmNr->setVisible(modem && brixomat() && path == 6);
}

void TFrameAlarmMng::CmbBoxAlmMngActKomWegChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    // Updates stay off while rows are hidden and moved, so the panel is not redrawn half done.
    PanelAlmMngAction->setUpdatesEnabled(false);
    hideLowerRows(PanelAlmMngAction, CmbBoxAlmMngActKomWeg);
    // The second row of the kind and the interval lists' column move with the layout.
    const int down = actionRowsDown_;
    // The kind and protocol rows go back to their places every time, because entries 6 and 7 move
    // them.
    LblAlmMngActKomArt->setGeometry(RowLabelX, 96 + down, ControlX - RowLabelX - 5, 28);
    CmbBoxAlmMngActKomArt->setGeometry(ControlX, 98 + down, ControlW, 22);
    LblAlmMngActComProtTypDauer->setGeometry(RowLabelX, 126 + down, ControlX - RowLabelX - 5, 28);
    CmbBoxAlmMngActComProtTyp->setGeometry(ControlX, 128 + down, ControlW, 22);
    const int k = CmbBoxAlmMngActKomWeg->currentIndex();
    const auto dialling = [this] {
        SetShown({LblAlmMngActWahlversuche, SpinEditAlmMngActWahlversuche, LblAlmMngActSlash,
                  SpinEditAlmMngActWahlpause},
                 true);
    };
    const auto address = [this] { SetShown({LblAlmMngActAdresse, EditAlmMngActAdresse}, true); };
    const auto device = [this](int textId, const QByteArray& lines) {
        showList(LblAlmMngActDeviceName, lt(textId), CmbBoxAlmMngActDeviceName, linesOf(lines), true);
    };
    // The entries are the ones built in the constructor. KomWeg 1 covers entries 1 to 3, KomWeg 2
    // covers 5 and 6, and 7 to 9 are KomWeg 3 to 5.
    switch (k) {
    case 0:
        showList(LblAlmMngActKomArt, lt(6003), CmbBoxAlmMngActKomArt, korvoOutputs(), true);
        showRow(LblAlmMngActComProtTypDauer, lt(6004), SpinEditAlmMngActComRelayDauer);
        break;
    case 1:
    case 2:
    case 3:
        address();
        showList(LblAlmMngActComProtTypDauer, lt(6723), CmbBoxAlmMngActComProtTyp, {"Text"}, false);
        showRow(LblAlmMngActSMSPrefix, lt(6018), EditAlmMngActSMSPrefix);
        device(6802, IPDeviceNames);
        break;
    case 4:
        address();
        dialling();
        device(6802, IPDeviceNames);
        break;
    case 5:
    case 6:
        device(6808, AllTransmissionNames);
        // A satellite device chosen under entry 6 switches the path to entry 5.
        if (k == 6 && CmbBoxAlmMngActDeviceName->currentText().startsWith(QStringLiteral("Satellite - ")))
            CmbBoxAlmMngActKomWeg->setCurrentIndex(5);
        if (CmbBoxAlmMngActKomWeg->currentIndex() == 6) {
            showList(LblAlmMngActComProtTypDauer, lt(6053) + " (" + lt(6041) + ")", CmbBoxAlmMngActComProtTyp,
                     levelItems(), true);
            // On entry 6 the level list takes the kind row's place.
            CmbBoxAlmMngActComProtTyp->move(ControlX, 98 + down);
            LblAlmMngActComProtTypDauer->move(RowLabelX, 96 + down);
        }
        break;
    case 7:
        showList(LblAlmMngActKomArt, lt(5158), CmbBoxAlmMngActKomArt, intervalItems(), false);
        showList(LblAlmMngActComProtTypDauer, lt(5159), CmbBoxAlmMngActComProtTyp, intervalItems(), false);
        // Each under its caption, beside the check list and inside the panel.
        LblAlmMngActKomArt->setGeometry(265, 210 + down, 160, 28);
        CmbBoxAlmMngActKomArt->setGeometry(265, 240 + down, 160, 22);
        LblAlmMngActComProtTypDauer->setGeometry(265, 266 + down, 160, 28);
        CmbBoxAlmMngActComProtTyp->setGeometry(265, 296 + down, 160, 22);
        // The check list needs the channel numbers, which are read from the tree once.
        ensureChannelsExisting();
        SetShown({LblAlmMngActChanToIntXch, ChkLstBoxAlmMngActChanToIntXch, ButAlmMngActChanToIntXchAll},
                 true);
        break;
    case 8:
        address();
        dialling();
        showList(LblAlmMngActKomArt, lt(6907) + " (" + lt(6300) + ")", CmbBoxAlmMngActKomArt, backupItems(),
                 true);
        showList(LblAlmMngActComProtTypDauer, lt(6307), CmbBoxAlmMngActComProtTyp, announcementItems(),
                 false);
        showRow(LblAlmMngActSMSPrefix, lt(6038), EditAlmMngActSMSPrefix);
        break;
    case 9:
        device(7312, IPExternDevNames);
        showList(LblAlmMngActComProtTypDauer, lt(6808), CmbBoxAlmMngActComProtTyp,
                 linesOf(IPTransmissionNames), true);
        break;
    default:
        break;
    }
    PanelAlmMngAction->setUpdatesEnabled(true);
    if (sender)
        storeRecord(true);
}

void TFrameAlarmMng::intervalRule()
{
    // Only path entry 7 has the two interval lists.
    if (CmbBoxAlmMngActKomWeg->currentIndex() != 7)
        return;
    QComboBox* sample = CmbBoxAlmMngActKomArt;
    QComboBox* store = CmbBoxAlmMngActComProtTyp;
    // A store interval listed before the sample is raised to the sample's position, unless it is "
    // --- ".
    if (store->currentIndex() < sample->currentIndex() && store->currentIndex() != 0)
        store->setCurrentIndex(sample->currentIndex());
    const int s = hmsSeconds(sample->currentText());
    // Steps down until the store interval is at most the sample or a whole multiple of it.
    // Example: with a 600 s sample, a 1500 s store moves down until one of those holds. A " --- "
    // sample leaves the store as it is.
    while (store->currentIndex() > 0 && s > 0) {
        const int t = hmsSeconds(store->currentText());
        if (t == 0 || t <= s || t % s == 0)
            break;
        store->setCurrentIndex(store->currentIndex() - 1);
    }
}

void TFrameAlarmMng::CmbBoxAlmMngActComProtTypChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    intervalRule();
}

void TFrameAlarmMng::CmbBoxAlmMngActDeviceNameChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    // Only a user's choice changes the path. With a null sender the path handler itself handles
    // the case.
    if (sender && CmbBoxAlmMngActKomWeg->currentIndex() == 6 &&
        CmbBoxAlmMngActDeviceName->currentText().startsWith(QStringLiteral("Satellite - "))) {
        CmbBoxAlmMngActKomWeg->setCurrentIndex(5);
        // The list is passed as sender, so the new path is stored.
        CmbBoxAlmMngActKomWegChange(CmbBoxAlmMngActKomWeg);
    }
}

void TFrameAlarmMng::ButAlmMngActChanToIntXchAllClick()
{
    CheckAllListItems(ChkLstBoxAlmMngActChanToIntXch);
    ChkLstBoxAlmMngActChanToIntXch->setFocus();
    // Ticking all channels is a change of the record.
    PageAnyParameterChange(ChkLstBoxAlmMngActChanToIntXch);
}

void TFrameAlarmMng::ensureChannelsExisting()
{
    // Built once per frame, so channels added to the tree later are not seen here.
    if (ChannelsExistingBuilt)
        return;
    ChannelsExisting = channelNumbersOfTree();
    ChannelsExistingBuilt = true;
}

void TFrameAlarmMng::SpinEditAlmMngActIndexNrChange(QObject* sender)
{
    // Nothing happens without a shown record.
    if (ShownAdr < 0 || ShownAdr >= AlarmAdressArray.size())
        return;
    // Passes the old number, the record's field, the numbers of all other records and 99 as the
    // highest number.
    IPListIndexRule(SpinEditAlmMngActIndexNr, IndexNrOld2, AlarmAdressArray[ShownAdr].IndexNr,
                    indexLines(AlarmAdressArray, &AlarmAdressRec::IndexNr, ShownAdr), 99);
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameAlarmMng::SpinEditAlmMngActGrpIndexNrChange(QObject* sender)
{
    if (ShownGrp < 0 || ShownGrp >= AlarmGroupArray.size())
        return;
    IPListIndexRule(SpinEditAlmMngActGrpIndexNr, IndexNrGrpOld2, AlarmGroupArray[ShownGrp].IndexNrGrp,
                    indexLines(AlarmGroupArray, &AlarmGroupRec::IndexNrGrp, ShownGrp), 99);
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameAlarmMng::ButAlmMngAdressenNeuClick()
{
    const bool korvo = DeviceType28Flag;
    // The title and prompt texts differ by family. An empty result means cancel.
    const QByteArray name = askName(korvo ? 6902 : 6021, korvo ? 6901 : 6020);
    if (name.isEmpty())
        return;
    // The shown record is stored before the array grows.
    StoreShownRecord();
    for (int i = 0; i < AlarmAdressArray.size(); ++i)
        if (AnsiUpperCase(AlarmAdressArray[i].Name) == AnsiUpperCase(name)) {
            ListBoxAlmMngAdressen->setCurrentRow(i);
            ListBoxAlmMngAdressenClick();
            return;
        }
    AlarmAdressRec a =
        NewAlarmAddress(korvo, korvo ? freeIndex(AlarmAdressArray, &AlarmAdressRec::IndexNr) : 0);
    a.Name = name;
    AlarmAdressArray.append(a);
    ShownAdr = -1;
    FillListBoxAlmMngAdressen(int(AlarmAdressArray.size()) - 1);
    // A null sender lays out the new record's rows without storing. The next line marks the
    // change.
    if (korvo)
        CmbBoxAlmMngActKomWegChange(nullptr);
    else
        CmbBoxAlmMngAdrComPfadChange(nullptr);
    PageAnyParameterChange(ButAlmMngAdressenNeu);
    PageMarkParamsChanged(false);
}

void TFrameAlarmMng::ListBoxAlmMngAdressenKeyUp(int key)
{
    const int row = ListBoxAlmMngAdressen->currentRow();
    // Only Delete with a valid row removes a record.
    if (key != Qt::Key_Delete || row < 0 || row >= AlarmAdressArray.size())
        return;
    deleteAddress(row);
}

void TFrameAlarmMng::deleteAddress(int idx)
{
    const QByteArray name = AlarmAdressArray[idx].Name;
    if (!confirmDelete(name, false))
        return;
    // Removed first. From here on, every later step works on the shifted array.
    AlarmAdressArray.remove(idx);
    ShownAdr = -1;
    PageMarkParamsChanged(false);
    // An empty new name drops the removed record from every group.
    renameMembers(name, QByteArray());
    // The removed position renumbers the tree's references, so it must be the index the record
    // had.
    reportRemoved(AlarmAddressRemoved(idx), name, false);
    // The same position now shows the following record, or the last one.
    FillListBoxAlmMngAdressen(idx);
    FillListBoxAlmMngAdrGruppen(-1);
}

// ---- groups ----

void TFrameAlarmMng::FillListBoxAlmMngAdrGruppen(int Idx)
{
    // Without an Idx, the group that was current stays selected.
    const int keep = ListBoxAlmMngAdrGruppen->currentRow();
    ShownGrp = -1;
    ListBoxAlmMngAdrGrpMembers->clear();
    const bool any = listNames(ListBoxAlmMngAdrGruppen, AlarmGroupArray, Idx < 0 ? keep : Idx);
    // Drops need a shown group, so the available list is off while there are none.
    ListBoxAlmMngAdrGrpAvailable->setEnabled(any);
    if (any)
        ListBoxAlmMngAdrGruppenClick();
}

void TFrameAlarmMng::ListBoxAlmMngAdrGruppenClick()
{
    const int row = ListBoxAlmMngAdrGruppen->currentRow();
    if (row < 0 || row >= AlarmGroupArray.size())
        return;
    // Stores only when the selection moves away from the shown group.
    if (ShownGrp != row)
        StoreListBoxAlmMngAdrGruppen();
    PageSaveParamsChanged();
    ShownGrp = row;
    const AlarmGroupRec& g = AlarmGroupArray[row];
    ListBoxAlmMngAdrGrpMembers->clear();
    ListBoxAlmMngAdrGrpMembers->addItems(linesOf(g.Adressen));
    // Set before the spin shows the value, and with the spin blocked, as for actions.
    IndexNrGrpOld2 = g.IndexNrGrp;
    {
        const QSignalBlocker quiet(SpinEditAlmMngActGrpIndexNr);
        ShowSpinValue(SpinEditAlmMngActGrpIndexNr, g.IndexNrGrp);
    }
    PageRestoreParamsChanged(false);
}

void TFrameAlarmMng::StoreListBoxAlmMngAdrGruppen()
{
    if (ShownGrp < 0 || ShownGrp >= AlarmGroupArray.size())
        return;
    AlarmGroupRec& g = AlarmGroupArray[ShownGrp];
    // The members are written back as they appear in the list, duplicates included.
    g.Adressen = memberText(ListBoxAlmMngAdrGrpMembers);
    // Outside Korvo the spin is hidden and the number stays.
    if (DeviceType28Flag)
        g.IndexNrGrp = ShownSpinValue(SpinEditAlmMngActGrpIndexNr, g.IndexNrGrp);
}

bool TFrameAlarmMng::ListBoxAlmMngAdrGrpMembersDragOver(QObject* source) const
{
    // Both the drag test and the drop use this check.
    return source == ListBoxAlmMngAdrGrpAvailable && ListBoxAlmMngAdrGrpAvailable->currentRow() >= 0;
}

void TFrameAlarmMng::ListBoxAlmMngAdrGrpMembersDragDrop(QObject* source, int row)
{
    if (!ListBoxAlmMngAdrGrpMembersDragOver(source) || ShownGrp < 0)
        return;
    const QString name = ListBoxAlmMngAdrGrpAvailable->currentItem()->text();
    // The position is clamped, so the name always lands inside the list.
    ListBoxAlmMngAdrGrpMembers->insertItem(std::clamp(row, 0, ListBoxAlmMngAdrGrpMembers->count()), name);
    PageMarkParamsChanged(false);
    PageAnyParameterChange(ListBoxAlmMngAdrGrpMembers);
    // A drop is stored at once.
    StoreListBoxAlmMngAdrGruppen();
}

void TFrameAlarmMng::ListBoxAlmMngAdrGrpMembersKeyUp(int key)
{
    const int row = ListBoxAlmMngAdrGrpMembers->currentRow();
    if (key == Qt::Key_Delete && row >= 0) {
        // takeItem hands the item over, so it is deleted here.
        delete ListBoxAlmMngAdrGrpMembers->takeItem(row);
        ListBoxAlmMngAdrGrpMembers->setCurrentRow(std::min(row, ListBoxAlmMngAdrGrpMembers->count() - 1));
        PageMarkParamsChanged(false);
        PageAnyParameterChange(ListBoxAlmMngAdrGrpMembers);
    }
    // Stored on every key release, Delete or not.
    StoreListBoxAlmMngAdrGruppen();
}

void TFrameAlarmMng::ButAlmMngAdrGruppeNeuClick()
{
    const bool korvo = DeviceType28Flag;
    // The prompt text is the same on all families, and only the title differs.
    const QByteArray name = askName(korvo ? 6906 : 6034, 6033);
    if (name.isEmpty())
        return;
    StoreListBoxAlmMngAdrGruppen();
    for (int i = 0; i < AlarmGroupArray.size(); ++i)
        if (AnsiUpperCase(AlarmGroupArray[i].Name) == AnsiUpperCase(name)) {
            FillListBoxAlmMngAdrGruppen(i);
            return;
        }
    AlarmGroupArray.append(
        {.Name = name, .IndexNrGrp = korvo ? freeIndex(AlarmGroupArray, &AlarmGroupRec::IndexNrGrp) : 1});
    PageMarkParamsChanged(false);
    FillListBoxAlmMngAdrGruppen(int(AlarmGroupArray.size()) - 1);
}

void TFrameAlarmMng::ListBoxAlmMngAdrGruppenKeyUp(int key)
{
    const int row = ListBoxAlmMngAdrGruppen->currentRow();
    // Only Delete with a valid row removes a group.
    if (key == Qt::Key_Delete && row >= 0 && row < AlarmGroupArray.size())
        deleteGroup(row);
    // The groups are listed again after any key release on the list.
    FillListBoxAlmMngAdrGruppen(ListBoxAlmMngAdrGruppen->currentRow());
}

void TFrameAlarmMng::deleteGroup(int idx)
{
    const QByteArray name = AlarmGroupArray[idx].Name;
    if (!confirmDelete(name, true))
        return;
    // Member names inside other groups are untouched. Only the tree's group references are
    // renumbered.
    AlarmGroupArray.remove(idx);
    ShownGrp = -1;
    PageMarkParamsChanged(false);
    reportRemoved(AlarmGroupRemoved(idx), name, true);
    // The same position selects the next group, or the last. With no groups left, -1 clears the
    // selection.
    ListBoxAlmMngAdrGruppen->setCurrentRow(std::min(idx, int(AlarmGroupArray.size()) - 1));
}

// ---- the alarm management block on this page ----

void TSystemAlarmFunc::DispParams()
{
    // Nothing happens when the page does not hold this frame.
    auto* f = PageOf<TFrameAlarmMng>(*this);
    if (!f)
        return;
    // Actions read from a file show their references by name.
    if (OnFamily28())
        RestoreAlarmInstanzNames();
    PageSaveParamsChanged();
    f->GrpBoxSysAlarmMng->setTitle(FromAnsi(" " + TypText + " "));
    // Both lists start at their first record.
    f->FillListBoxAlmMngAdressen(0);
    f->FillListBoxAlmMngAdrGruppen(0);
    PageRestoreParamsChanged(false);
}

void TSystemAlarmFunc::ReDispParams()
{
    // Nothing is stored while TreeOnlyShow is set.
    if (TreeOnlyShow)
        return;
    if (auto* f = PageOf<TFrameAlarmMng>(*this)) {
        // Both the shown record and the shown group are written back before the names are
        // restored.
        f->StoreShownRecord();
        f->StoreListBoxAlmMngAdrGruppen();
    }
    if (!OnFamily28())
        return;
    RestoreAlarmInstanzNames();
    SetSelectedNodeCaption(this, Caption());
}
