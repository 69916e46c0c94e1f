// The main window's handlers of the station page: the channel exchange
// identifiers of the ZAV-ML data format in their tree, their exchange file,
// the switch that turns them off, the coordinates calculator and the help
// context of the tabs.
#include "app/ExchangeIDs.h"
#include "app/FrmLP.h"
#include "app/FrmLongitudeLatitudeCalc.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>

// Keeps per-channel exchange identifiers in a tree of groups with three leaves each, for the
// stored, instant and observer kinds, built from and written back to a packed record string.
// ParseXchIDRecords reads that string, so "0001\r1\rABC\r" gives number "0001", kind '1' and
// identifier "ABC". TMainSystemPageHost, made by CreateMainWindowSystemPageHost, answers the
// station page's calls and wires the tree and its buttons. Each leaf's user data holds its kind 1
// to 3, plus bits for an empty identifier and for a channel that is gone; these bits also set its
// colour. Export and import move identifiers to an INI section per station number, and every edit
// reports a parameter change.
QVector<TXchIDRecord> ParseXchIDRecords(QByteArray text)
{
    QVector<TXchIDRecord> records;
    while (text.size() >= 8) {
        TXchIDRecord r;
        r.Nr = text.left(4);
        r.Kind = text[5];
        const int start = int(text.indexOf('\r', 6));
        int end = start < 0 ? -1 : int(text.indexOf('\r', start + 1));
        if (start < 0) {
            text.clear();
        } else {
            r.ID = end < 0 ? text.mid(start + 1) : text.mid(start + 1, end - start - 1);
            text = end < 0 ? QByteArray() : text.mid(end + 1);
        }
        records.append(r);
    }
    return records;
}

namespace {

// This file in the program folder, looked up without regard to case, holds one section per station
// number.
constexpr const char* ExchangeFileName = "ZAV Exchange IDs.INI";
// Flags added above the kind in the low four bits: one marks an empty identifier, the other a
// group whose channel is no longer in the function tree.
constexpr int EmptyBit = 0x10;
constexpr int OrphanBit = 0x20;

// Finds a control by object name inside the system group box; every handler copes with a null
// result by doing nothing.
template <class T> T* ctl(const char* name)
{
    return FindControl<T>(SystemGroupBox, name);
}

QByteArray bytes(const QString& s)
{
    return ToAnsi(s);
}

QString str(const QByteArray& s)
{
    return FromAnsi(s);
}

// Leaf flags are stored under UserRole. A null item, or one without data, reads as 0, which is the
// value of the root and group items.
int nodeData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Every item in tree order.
QList<QTreeWidgetItem*> treeItems(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items.append(*it);
    return items;
}

// Returns the text after the first ": ", or all of it when there is none. beforeColon gives the
// part before, so "label: X" splits into "label" and "X".
QByteArray afterColon(const QByteArray& s)
{
    const int at = int(s.indexOf(": "));
    return at < 0 ? s : s.mid(at + 2);
}

QByteArray beforeColon(const QByteArray& s)
{
    const int at = int(s.indexOf(": "));
    return at < 0 ? s : s.left(at);
}

// Reads a coordinate with the locale's decimal separator. A NaN result becomes 0, and other values
// are held within ±limit, so "200" with limit 180 gives 180.
double coordinate(const QByteArray& s, double limit)
{
    const double v = StrToFloatTolDef(LocaleDecimalSep(TrimBytes(s)), 0);
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -limit, limit);
}

// Bridges the station page to the main window: the page calls the overrides, and the host reads
// window state and reports changes through window_, which must outlive it. As a QObject it also
// filters the tree's key presses and owns the connections made in connectControls.
class TMainSystemPageHost : public TSystemPageHost, public QObject
{
public:
    explicit TMainSystemPageHost(TFrmLP& window) : window_(window) { connectControls(); }

    int CustomerMode() const override { return window_.CustomerMode; }
    QByteArray Jx3netStationID() const override { return window_.Jx3netStationID; }
    double ZeitLastConfig() const override { return window_.ZeitLastConfig; }
    double ZeitLastParam() const override { return window_.ZeitLastParam; }
    void BuildZMLxchIDTree(const QByteArray& channels) override;
    void RebuildZMLxchIDTree(QByteArray& channels) override;
    void ChkBoxSysZAVMLClick(QObject* sender) override;
    void ButSysLatLongCalcClick(QObject* sender) override;
    void PageControlSystemChange(QObject* sender) override;

    void TreeSysZMLxchIDDblClick(QTreeWidgetItem* item);
    void TreeSysZMLxchIDKeyDown(int key);
    void ButSysZMLxchIDExportClick();
    void ButSysZMLxchIDImportClick();
    void ButXchIDReplaceClick();

protected:
    // Only Delete on the identifier tree is taken over and swallowed; every other event goes on to
    // its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == ctl<QTreeWidget>("TreeSysZMLxchID")) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete) {
                TreeSysZMLxchIDKeyDown(key);
                return true;
            }
        }
        return false;
    }

private:
    void connectControls();
    // A null sender reports nothing.
    void changed(QObject* sender)
    {
        if (sender)
            window_.AnyParameterChange(sender);
    }
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QByteArray& text, int data);
    void addGroup(QTreeWidgetItem* root, const QByteArray& text, const QByteArray (&ids)[3], int base);
    QString exchangeFile() const { return PathNoCase(ProgDir, QString::fromLatin1(ExchangeFileName)); }

    TFrmLP& window_;
};

// Red while the identifier is empty, blue for identifiers of a channel
// that is gone (blue wins).
void TreeSysZMLxchIDCustomDrawItem(QTreeWidgetItem* item)
{
    const int data = nodeData(item);
    if (data & OrphanBit)
        item->setForeground(0, QBrush(Qt::blue));
    else if (data & EmptyBit)
        item->setForeground(0, QBrush(Qt::red));
    else
        item->setData(0, Qt::ForegroundRole, QVariant());
}

// Every flag change goes through here, so the colour always follows the flags.
void setNodeData(QTreeWidgetItem* item, int data)
{
    item->setData(0, Qt::UserRole, data);
    TreeSysZMLxchIDCustomDrawItem(item);
}

void TMainSystemPageHost::connectControls()
{
    // Without the tree nothing is wired, not even the buttons.
    auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID");
    if (!tree)
        return;
    tree->installEventFilter(this);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* item) { TreeSysZMLxchIDDblClick(item); });
    if (auto* b = ctl<QPushButton>("ButSysZMLxcdIDExport"))
        QObject::connect(b, &QPushButton::clicked, this, [this] { ButSysZMLxchIDExportClick(); });
    if (auto* b = ctl<QPushButton>("ButSysZMLxcdIDImport"))
        QObject::connect(b, &QPushButton::clicked, this, [this] { ButSysZMLxchIDImportClick(); });
    if (auto* b = ctl<QPushButton>("ButXchIDReplace"))
        QObject::connect(b, &QPushButton::clicked, this, [this] { ButXchIDReplaceClick(); });
}

QTreeWidgetItem* TMainSystemPageHost::addNode(QTreeWidgetItem* parent, const QByteArray& text, int data)
{
    auto* item = new QTreeWidgetItem(parent, {str(text)});
    setNodeData(item, data);
    return item;
}

void TMainSystemPageHost::addGroup(QTreeWidgetItem* root, const QByteArray& text, const QByteArray (&ids)[3],
                                   int base)
{
    // Leaf order fixes the kind: child 0 is stored, 1 instant and 2 observer. This matches kind
    // characters '0' to '2' and the slots that import fills.
    const QByteArray labels[3] = {ExchangeIDKindStored, ExchangeIDKindInstant, ExchangeIDKindObserver};
    QTreeWidgetItem* group = addNode(root, text, 0);
    for (int k = 0; k < 3; ++k) {
        // A leaf's data is base + kind + 1, so an orphan instant leaf gets 0x20 + 2. Only leaves
        // of live channels are marked red for an empty identifier.
        int data = base + k + 1;
        if (base == 0 && ids[k].isEmpty())
            data |= EmptyBit;
        addNode(group, labels[k] + ": " + ids[k], data);
    }
}

void TMainSystemPageHost::BuildZMLxchIDTree(const QByteArray& channels)
{
    auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID");
    if (!tree)
        return;
    // Records are used up as their channel is found: collect clears each match's number, so what
    // is left afterwards belongs to channels that are gone.
    QVector<TXchIDRecord> records = ParseXchIDRecords(channels);
    // Takes every record of the number (marking it used) into the three kinds.
    auto collect = [&records](const QByteArray& nr, QByteArray(&ids)[3]) {
        for (TXchIDRecord& r : records) {
            if (r.Nr.isEmpty() || r.Nr != nr)
                continue;
            // A kind outside '0' to '2' is dropped, and a later record of the same kind overrides
            // an earlier one.
            if (r.Kind >= '0' && r.Kind <= '2')
                ids[r.Kind - '0'] = r.ID;
            r.Nr.clear();
        }
    };
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("ZAV-ML Exchange-IDs")});
    setNodeData(root, 0);
    // Each channel block of the function tree gets a group captioned "nr / name", even when it has
    // no stored identifiers.
    for (TTreeNode* n = window_.FuncTreeNodes.GetFirstNode(); n; n = n->GetNext()) {
        auto* k = dynamic_cast<TKanalFunc*>(n->Data());
        if (!k)
            continue;
        QByteArray ids[3];
        collect(k->Nr, ids);
        addGroup(root, k->Nr + " / " + k->Name, ids, 0);
    }
    // Identifiers of channels that are gone stay until the user deletes them.
    for (const TXchIDRecord& r : std::as_const(records)) {
        if (r.Nr.isEmpty())
            continue;
        const QByteArray nr = r.Nr;
        QByteArray ids[3];
        // collect takes every remaining record with this number, so a gone channel with three
        // records forms one group. The loop then skips the others because their numbers are
        // cleared.
        collect(nr, ids);
        addGroup(root, nr, ids, OrphanBit);
    }
    tree->expandAll();
    tree->setCurrentItem(root);
}

// Writes the tree back into the packed record string. With no tree or an empty root, the string
// keeps its old content.
void TMainSystemPageHost::RebuildZMLxchIDTree(QByteArray& channels)
{
    auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID");
    QTreeWidgetItem* root = tree ? tree->topLevelItem(0) : nullptr;
    if (!root || root->childCount() == 0)
        return;
    channels.clear();
    for (int g = 0; g < root->childCount(); ++g) {
        QTreeWidgetItem* group = root->child(g);
        // The channel number is the first four bytes of the group caption, which holds for both
        // "nr / name" captions and bare orphan captions.
        const QByteArray nr = bytes(group->text(0)).left(4);
        for (int v = 0; v < group->childCount(); ++v) {
            QTreeWidgetItem* node = group->child(v);
            const int data = nodeData(node);
            if (data == 0)
                continue;
            // Empty identifiers are not written, so blanking a leaf removes its record.
            const QByteArray id = TrimBytes(afterColon(bytes(node->text(0))));
            if (!id.isEmpty())
                channels += nr + '\r' + char((data & 15) + 47) + '\r' + id + '\r';
        }
    }
}

// Only leaves (kind 1 to 3) can be edited. The new value is cut to a file-name-safe form of at
// most 64 bytes, and the empty flag follows the result.
void TMainSystemPageHost::TreeSysZMLxchIDDblClick(QTreeWidgetItem* item)
{
    const int data = nodeData(item);
    if ((data & 15) < 1 || (data & 15) > 3)
        return;
    const QByteArray text = bytes(item->text(0));
    const QByteArray label = beforeColon(text);
    QString value = str(afterColon(text));
    if (!DialogService().InputQuery(QStringLiteral("Exchange - ID"), str(label), value))
        return;
    const QByteArray safe = FileNameSafeStr(bytes(value), 64);
    item->setText(0, str(label + ": " + safe));
    setNodeData(item, safe.isEmpty() ? (data | EmptyBit) : (data & ~EmptyBit));
    changed(item->treeWidget());
}

void TMainSystemPageHost::TreeSysZMLxchIDKeyDown(int key)
{
    auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID");
    if (key != Qt::Key_Delete || !tree || !tree->currentItem())
        return;
    const QList<QTreeWidgetItem*> items = treeItems(tree);
    int at = int(items.indexOf(tree->currentItem()));
    // On a root or group item the search moves to the next item, so Delete on a group acts on its
    // first leaf.
    if (nodeData(items[at]) == 0)
        ++at;
    // Only groups of channels that are gone can be deleted.
    if (at >= items.size() || !(nodeData(items[at]) & OrphanBit))
        return;
    // Walks back to the nearest item with data 0, which is the group holding that leaf.
    while (at > 0 && nodeData(items[at]) != 0)
        --at;
    QTreeWidgetItem* group = items[at];
    if (MessageDlgLang(LangTextSubst1(5314, group->text(0)), mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    QTreeWidgetItem* before = at > 0 ? items[at - 1] : nullptr;
    // Deleting the group item removes its leaves too, and the item before it in tree order becomes
    // current.
    delete group;
    if (before)
        tree->setCurrentItem(before);
    // The station block's record string is rewritten at once, so the deletion is kept.
    if (auto* station = dynamic_cast<TSystemFunc*>(CurrentFuncObj))
        RebuildZMLxchIDTree(station->ZMLxchIDChannels);
    changed(tree);
}

void TMainSystemPageHost::ChkBoxSysZAVMLClick(QObject* sender)
{
    changed(sender);
    auto* box = ctl<QCheckBox>("ChkBoxSysZAVML");
    if (!box)
        return;
    // Unticking asks only while identifiers are active. On Cancel the box is ticked again with its
    // signals blocked, so this handler does not run a second time.
    if (box->isChecked()) {
        ZMLExchangeIDsActive = true;
    } else if (ZMLExchangeIDsActive) {
        // Unticking drops every identifier when the page is committed.
        if (MessageDlgLang(LangTextSubst1(5314, QStringLiteral("Exchange - IDs")), mtWarning,
                           mbYes | mbCancel, 0) == mrYes) {
            ZMLExchangeIDsActive = false;
        } else {
            const QSignalBlocker block(box);
            box->setChecked(true);
        }
    }
    // The identifier tab is shown only while the box ends up ticked.
    if (auto* pages = ctl<QTabWidget>("PageControlSystem"))
        if (auto* tab = ctl<QWidget>("TabSheetSystemZAVML"))
            pages->setTabVisible(pages->indexOf(tab), box->isChecked());
}

void TMainSystemPageHost::ButSysZMLxchIDExportClick()
{
    auto* edit = ctl<QLineEdit>("EditSysZMLxchID");
    auto* nrEdit = ctl<QLineEdit>("EditSysNr");
    if (!edit || !nrEdit)
        return;
    // The device name is cleaned to file-name-safe text of at most 64 bytes and shown back in the
    // edit.
    const QByteArray device = FileNameSafeStr(bytes(edit->text()), 64);
    edit->setText(str(device));
    QByteArray channels;
    RebuildZMLxchIDTree(channels);
    // Nothing is written when there is neither a device name nor any identifier.
    if (device.isEmpty() && channels.isEmpty())
        return;
    // The station number, cut to 10 characters, names the INI section; an existing section is
    // replaced only after confirmation.
    const QByteArray nr = SanitizeStationID(bytes(nrEdit->text()), 10);
    nrEdit->setText(str(nr));
    TIniFile ini(exchangeFile());
    if (ini.SectionExists(nr) &&
        MessageDlgLang(LangTextSubst1(5036, str(nr)) + QStringLiteral("\r\n") + LangText(6261),
                       mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    QList<QPair<QByteArray, QByteArray>> values{{"ID", device}};
    for (const TXchIDRecord& r : ParseXchIDRecords(channels)) {
        const char letter = r.Kind == '1' ? 'I' : r.Kind == '2' ? 'O' : 'S';
        values.append({r.Nr + letter, r.ID});
    }
    // One write through a temporary file: a failure leaves the file as it was.
    if (!ini.ReplaceSection(nr, values)) {
        MessageDlgLang(LangTextSubst1(5331, ini.FileName()), mtError, mbOK, 0);
        return;
    }
    QString tabCaption = QStringLiteral("Exchange - IDs");
    if (auto* pages = ctl<QTabWidget>("PageControlSystem"))
        if (auto* tab = ctl<QWidget>("TabSheetSystemZAVML"))
            tabCaption = pages->tabText(pages->indexOf(tab));
    MessageDlgLang(LangTextSubst1(6679, tabCaption), mtInformation, mbOK, 0);
}

void TMainSystemPageHost::ButSysZMLxchIDImportClick()
{
    auto* nrEdit = ctl<QLineEdit>("EditSysNr");
    auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID");
    if (!nrEdit || !tree)
        return;
    QByteArray nr = SanitizeStationID(bytes(nrEdit->text()), 10);
    nrEdit->setText(str(nr));
    TIniFile ini(exchangeFile());
    // Keeps asking for another station number until a section exists; refusing or cancelling ends
    // the import without changes.
    while (!ini.SectionExists(nr)) {
        if (MessageDlgLang(str(nr) + u' ' + LangText(6935) + QStringLiteral("!  ") + LangText(2371) + u'?',
                           mtError, mbYes | mbCancel, 0) != mrYes)
            return;
        QString input = str(nr);
        if (!DialogService().InputQuery(QStringLiteral("Exchange - ID"),
                                        LangText(131) + QStringLiteral(" (10)"), input))
            return;
        nr = SanitizeStationID(bytes(input), 10);
    }
    // An empty device name in the file leaves the edit as it is.
    const QByteArray device = FileNameSafeStr(ini.ReadString(nr, "ID"), 64);
    if (!device.isEmpty())
        if (auto* edit = ctl<QLineEdit>("EditSysZMLxchID"))
            edit->setText(str(device));
    const QList<QTreeWidgetItem*> items = treeItems(tree);
    for (const QByteArray& key : ini.ReadSection(nr)) {
        if (AnsiUpperCase(key) == "ID")
            continue;
        const QByteArray number = SanitizeStationID(key.left(4), 4);
        const char letter = key.size() > 4 ? key[4] : 0;
        const int slot = letter == 'I' ? 1 : letter == 'O' ? 2 : 0;
        const QByteArray value = FileNameSafeStr(ini.ReadString(nr, key), 64);
        // The first group whose caption starts with the number takes the value; keys of channels
        // not in the tree are skipped.
        for (QTreeWidgetItem* group : items) {
            if (bytes(group->text(0)).left(4) != number)
                continue;
            if (QTreeWidgetItem* node = group->child(slot)) {
                const QByteArray text = bytes(node->text(0));
                const int at = int(text.indexOf(": "));
                // The label before ": " is kept and only the identifier is replaced.
                node->setText(0, str((at < 0 ? text + ": " : text.left(at + 2)) + value));
            }
            break;
        }
    }
    changed(tree);
}

void TMainSystemPageHost::ButXchIDReplaceClick()
{
    auto* fromEdit = ctl<QLineEdit>("EditXchIDReplaceFrom");
    auto* toEdit = ctl<QLineEdit>("EditXchIDReplaceTo");
    auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID");
    if (!fromEdit || !toEdit || !tree)
        return;
    // Both texts are cleaned like identifiers, and an empty one stops the replace.
    const QByteArray from = FileNameSafeStr(bytes(fromEdit->text()), 64);
    const QByteArray to = FileNameSafeStr(bytes(toEdit->text()), 64);
    fromEdit->setText(str(from));
    toEdit->setText(str(to));
    if (from.isEmpty() || to.isEmpty())
        return;
    if (auto* edit = ctl<QLineEdit>("EditSysZMLxchID")) {
        // The device name is cleaned and trimmed before ReplaceFirst; an empty result leaves the
        // edit unchanged.
        QByteArray device = FileNameSafeStr(TrimBytes(bytes(edit->text())), 64);
        ReplaceFirst(device, from, to);
        if (!device.isEmpty())
            edit->setText(str(device));
    }
    // Every item whose text contains ": " has the part after it passed through ReplaceFirst;
    // captions without one are left alone.
    for (QTreeWidgetItem* node : treeItems(tree)) {
        const QByteArray text = bytes(node->text(0));
        const int at = int(text.indexOf(": "));
        if (at < 0)
            continue;
        QByteArray id = text.mid(at + 2);
        ReplaceFirst(id, from, to);
        node->setText(0, str(text.left(at + 2) + id));
    }
    changed(tree);
}

// The help context follows the current tab by object name; any other tab, or no tab control, keeps
// the default.
void TMainSystemPageHost::PageControlSystemChange(QObject*)
{
    int context = 300;
    if (auto* pages = ctl<QTabWidget>("PageControlSystem")) {
        const QWidget* page = pages->currentWidget();
        if (page && page->objectName() == QLatin1String("TabSheetSystemCommunication"))
            context = 348;
        else if (page && page->objectName() == QLatin1String("TabSheetSystemZAVML"))
            context = 349;
    }
    window_.SetMainFormHelpCtx(context);
}

void TMainSystemPageHost::ButSysLatLongCalcClick(QObject*)
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
    auto* lonEdit = ctl<QLineEdit>("EditSysLongitude");
    auto* latEdit = ctl<QLineEdit>("EditSysLatitude");
    if (!lonEdit || !latEdit)
        return;
    TFrmLongitudeLatitudeCalc calc(&window_);
    // The current edits seed the dialog, cleaned and held within range by coordinate.
    calc.Longitude = coordinate(bytes(lonEdit->text()), 180);
    calc.Latitude = coordinate(bytes(latEdit->text()), 90);
    calc.exec();
    // A longitude of -9999999 after the dialog leaves both edits unchanged.
    if (calc.Longitude == -9999999)
        return;
    lonEdit->setText(FormatCoordinate(calc.Longitude));
    latEdit->setText(FormatCoordinate(calc.Latitude));
}

} // namespace

// The returned host keeps a reference to window, so the window must outlive it.
std::unique_ptr<TSystemPageHost> CreateMainWindowSystemPageHost(TFrmLP& window)
{
    return std::make_unique<TMainSystemPageHost>(window);
}
