/*
 * Helpers shared by the transmission pages: placing the page's group box, naming the shown tree
 * node, looking up table captions, loading custom-built code, and the checkable channel list. The
 * list round-trips in three steps. FillOrderedChannelList builds entries from the stored ids and
 * the function tree through SpsChannelItems and marks the list as shown. The user then ticks and
 * reorders rows with MoveSelectedListRow and CheckAllListItems. TakeCheckedChannelNumbers writes
 * the ticked ids back only when the list changed since it was shown.
 */
#include "blocks/station/shared/TransmissionLists.h"

#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// Linear search that returns the first matching row, so a value listed twice always maps to its
// first caption.
int tableIndex(TSysKomTable table, int32_t value)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].Value == value)
            return int(i);
    return -1;
}

// One line of the channel list: "0001 / Name" (only the id while no
// channel of the tree matches it) and whether it is transferred.
struct TSpsChannelItem
{
    QByteArray Text;
    bool Checked = false;
};

// Stored ids whose channel is gone or stores nothing are dropped.
QList<TSpsChannelItem> SpsChannelItems(const TTreeNodes& tree, const QByteArray& stored)
{
    QList<TSpsChannelItem> items;
    // Stored ids come first, ticked, in stored order; a trailing piece shorter than 4 bytes is
    // ignored, so "00010002" gives "0001" and "0002".
    for (qsizetype i = 0; i + 4 <= stored.size(); i += 4)
        items.append({stored.mid(i, 4), true});

    // A channel whose id is still a bare stored entry renames that entry in place, keeping its
    // position and tick; any other channel is appended unticked. Only the first of duplicate
    // stored ids is renamed; the second stays bare and is dropped below.
    auto addChannel = [&items](const QByteArray& id, const QByteArray& name) {
        const QByteArray text = id + " / " + name;
        for (TSpsChannelItem& item : items)
            if (item.Text == id) {
                item.Text = text;
                return;
            }
        items.append({text, false});
    };
    const TKanalFunc* channel = nullptr;
    bool stores = false;
    // In tree order a channel is grouped with the blocks after it up to the next channel, and a
    // store block in that run marks it as storing. The channel is added when the next channel
    // starts or, for the last one, after the loop.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* b = n->Data();
        if (!b)
            continue;
        if (b->TypNr == TypChannel) {
            if (channel && stores)
                addChannel(channel->Nr, TrimBytes(channel->Name));
            // A channel-typed node whose object is no TKanalFunc leaves channel null and is never
            // added.
            channel = dynamic_cast<const TKanalFunc*>(b);
            stores = false;
        } else if (b->TypNr == TypStore) {
            stores = true;
        }
    }
    if (channel && stores)
        addChannel(channel->Nr, TrimBytes(channel->Name));

    // Entries still only 4 bytes long matched no storing channel.
    items.removeIf([](const TSpsChannelItem& item) { return item.Text.size() <= 4; });
    return items;
}

} // namespace

QGroupBox* MakeTransmissionGroupBox(QWidget* page, const char* name, int w, int h)
{
    page->resize(w, h);
    auto* group = MakeControl<QGroupBox>(page, name, 0, 0, w, h);
    // The page first takes w by h; when the station's group box exists, the page moves to that
    // box's position and width, and the group box is then stretched to the page's final width.
    if (SystemGroupBox)
        page->setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), h);
    group->resize(page->width(), h);
    if (CurrentFuncObj)
        group->setTitle(FromAnsi(" " + CurrentFuncObj->TypText + " "));
    return group;
}

void SetShownNodeCaption(const TFuncObj& block, const QByteArray& caption)
{
    if (CurrentFuncNode && CurrentFuncNode->Data() == &block)
        CurrentFuncNode->SetText(caption);
}

QByteArray TrimmedXchIDRecords(const QByteArray& stored)
{
    QByteArray s = TrimBytes(stored);
    // For example "A\rB\r " trims to "A\rB" and becomes "A\rB\r"; an empty or blank value stays
    // empty.
    if (!s.isEmpty() && !s.endsWith('\r'))
        s += '\r';
    return s;
}

QByteArray TableCaptionOf(TSysKomTable table, int32_t value)
{
    const int i = tableIndex(table, value);
    // A value missing from the table, such as 45, is shown as "45".
    return i >= 0 ? QByteArray(table[size_t(i)].Caption) : QByteArray::number(value);
}

void FillOrderedChannelList(QListWidget* list, const QByteArray& stored)
{
    // Signals are blocked so clearing and refilling fire none of the page's change handlers.
    const QSignalBlocker quiet(list);
    list->clear();
    // The shown node's own tree is preferred over the global one; with neither, the list stays
    // empty and is not marked as shown.
    const TTreeNodes* tree =
        CurrentFuncNode && CurrentFuncNode->Owner() ? CurrentFuncNode->Owner() : FuncTreeItems;
    if (!tree)
        return;
    for (const TSpsChannelItem& c : SpsChannelItems(*tree, stored)) {
        auto* item = new QListWidgetItem(FromAnsi(c.Text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.Checked ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
    // Records the filled state that TakeCheckedChannelNumbers compares against.
    MarkShown({list});
}

QByteArray CheckedChannelNumbers(const QListWidget* list)
{
    QByteArray s;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            s += ToAnsi(list->item(i)->text()).left(4);
    return s;
}

void TakeCheckedChannelNumbers(const QListWidget* list, QByteArray& stored)
{
    if (ChangedSinceShown(list))
        stored = CheckedChannelNumbers(list);
}

bool MoveSelectedListRow(QListWidget* list, int step)
{
    const int from = list->currentRow();
    const int to = from + step;
    // For example row 0 with step -1 gives to = -1, and nothing moves.
    if (from < 0 || to < 0 || to >= list->count())
        return false;
    const QSignalBlocker quiet(list);
    // The row is taken out first, so inserting at to puts it at index to of the shortened list.
    list->insertItem(to, list->takeItem(from));
    list->setCurrentRow(to);
    return true;
}

void CheckAllListItems(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Checked);
}

bool LoadCustomCodeFile(QPlainTextEdit* memo)
{
    const QString path = DialogService().OpenFileName("Load custom-built code file", QString(), QString());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlgLang(file.errorString() + ": " + path, mtError, mbOK, 0);
        return false;
    }
    // One byte is one character of the code page.
    const QByteArray code = file.read(CustomCodeMaxChars);
    // A read error after opening is also reported and leaves the memo unchanged.
    if (file.error() != QFileDevice::NoError) {
        MessageDlgLang(file.errorString() + ": " + path, mtError, mbOK, 0);
        return false;
    }
    memo->setPlainText(FromAnsi(code));
    return true;
}
