/*
 * The page of the list nodes. It lists the blocks of one type that lead the list node's children
 * as "[IndexNr]  Name" lines, and creates, opens and deletes them. ShowMore fills the list box
 * from the tree and hands the page List and ftTyp; SetButtons then enables the buttons by item
 * count and page limit. New runs through ButIPListerNeuClick, which, for transmissions, first
 * offers a choice of kinds and then calls newNamed or newCaptioned. Both take a free index number,
 * make the block, add the tree node and list item, and open the new entry. SetCaption writes the
 * items back into the name lists, and the hooks object lets the main window run New and Delete on
 * a list node from outside.
 */
#include "blocks/station/ip/FrameIPLister.h"

#include "blocks/station/ip/IPResolve.h"

#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/IPListerHooks.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

TFuncFrame* createFrameIPLister(QWidget* owner)
{
    return new TFrameIPLister(owner);
}

// Width sizes both the group box and the frame; NameMax cuts a typed name to 40 bytes.
constexpr int Width = 560;
constexpr int NameMax = 40;

// The transmission kinds other than the IP transmission, listed by caption.
bool isCaptionedTransmission(int typNr)
{
    // These kinds appear in the transmission list by their node text rather than as "[IndexNr]
    // Name", and EntryNode finds them by the first seven characters of that text.
    switch (typNr) {
    case TypSatelliteTransmission:
    case TypSTTransmission:
    case TypSatelliteTransmission10:
    case TypSatelliteTransmission12:
    case TypPLCTransmission:
    case TypGatewayTransmission:
    case TypStorageTransmission:
        return true;
    default:
        return false;
    }
}

// The type's name for New: the default name's first word and the query's caption.
QByteArray typeName(int typ)
{
    // Any other type gives an empty name, so newNamed's default name then starts with the space
    // before "neu".
    switch (typ) {
    case TypIPDevice:
        return ToAnsi(LangText(6802));
    case TypIPConnection:
        return ToAnsi(LangText(6804));
    case TypIPServer:
        return ToAnsi(LangText(6806));
    case TypIPTransmission:
        return ToAnsi(LangText(6808));
    case TypMaintenanceWindow:
        return ToAnsi(LangText(6810));
    case TypExternalIPDevice:
        return ToAnsi(LangText(7312));
    default:
        return {};
    }
}

bool sameKind(const TIPListerNewKind& kind, int typNr)
{
    // With no SameKindTyps a kind counts only blocks of its own FuncNr; otherwise every block
    // whose type is listed counts against the same limit.
    return kind.SameKindTyps.isEmpty() ? typNr == kind.FuncNr : kind.SameKindTyps.contains(typNr);
}

} // namespace

const TFrameClassInfo FrameIPListerClass = {"TFrameIPLister", &createFrameIPLister};

TFrameIPLister::TFrameIPLister(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameIPLister");
    GrpBoxIPLister = MakeControl<QGroupBox>(this, "GrpBoxIPLister", 0, 0, Width, 260);
    QWidget* g = GrpBoxIPLister;
    ListBoxIPLister = MakeControl<QListWidget>(g, "ListBoxIPLister", 10, 22, 380, 225);
    // The filter routes the Delete key pressed in the list to the Delete button's handler (see
    // eventFilter).
    ListBoxIPLister->installEventFilter(this);
    auto button = [g](const char* name, int y, int textId) {
        auto* b = MakeControl<QPushButton>(g, name, 410, y, 130, 25);
        b->setText(LangText(textId));
        // The text id is also kept in the button's "Tag" property.
        b->setProperty("Tag", textId);
        return b;
    };
    ButIPListerNeu = button("ButIPListerNeu", 22, 389);
    ButIPListerEdit = button("ButIPListerEdit", 55, 62);
    ButIPListerDel = button("ButIPListerDel", 88, 37);
    // Kept hidden and disabled: they do nothing.
    const std::initializer_list<QWidget*> idle = {
        MakeControl<QPushButton>(g, "ButIPListerLoad", 410, 160, 130, 25),
        MakeControl<QPushButton>(g, "ButIPListerSave", 410, 193, 130, 25),
        MakeLangLabel(g, "LblIPListerSettings", 410, 138, 130, 6734, LangText(6734))};
    SetShown(idle, false);
    SetEnabled(idle, false);
    connect(ButIPListerNeu, &QPushButton::clicked, this, [this] { ButIPListerNeuClick(); });
    connect(ButIPListerEdit, &QPushButton::clicked, this, [this] { ButIPListerEditClick(); });
    connect(ButIPListerDel, &QPushButton::clicked, this, [this] { ButIPListerDelClick(); });
    // A double click opens the entry just as Edit does.
    connect(ListBoxIPLister, &QListWidget::itemDoubleClicked, this, [this] { ButIPListerEditClick(); });
    resize(Width, 260);
}

bool TFrameIPLister::eventFilter(QObject* watched, QEvent* event)
{
    // The key is consumed, so the list widget never sees it; every other event goes to the base
    // filter.
    if (watched == ListBoxIPLister && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        ButIPListerDelClick();
        return true;
    }
    return TFuncFrame::eventFilter(watched, event);
}

void TFrameIPLister::SetButtons()
{
    // Row 0 is selected whenever there are items, so Edit and Delete always have a target after a
    // refill; ShowMore restores the last row afterwards.
    const int count = ListBoxIPLister->count();
    if (count > 0)
        ListBoxIPLister->setCurrentRow(0);
    ButIPListerEdit->setEnabled(count > 0);
    ButIPListerDel->setEnabled(count > 0);
    // The interface list offers neither New nor Delete, and ButIPListerDelClick refuses it as
    // well.
    const bool interfaces = ftTyp == TypIPInterface;
    ButIPListerNeu->setVisible(!interfaces);
    ButIPListerDel->setVisible(!interfaces);
    // A kind whose block is not there yet cannot be made.
    const bool anyKind = !IPListerNewKinds(ftTyp).isEmpty();
    // With a PageLimit of 8, the eighth item disables New; an empty kind list disables it at any
    // count.
    ButIPListerNeu->setEnabled(anyKind && count < IPListListsOf(ftTyp).PageLimit);
}

int TFrameIPLister::rowOfName(const QByteArray& name) const
{
    // Only the name part of each item is compared, upper-cased on both sides, so "cam" finds "[3]
    // CAM".
    const QByteArray upper = AnsiUpperCase(name);
    for (int row = ListBoxIPLister->count() - 1; row >= 0; --row)
        if (AnsiUpperCase(IPListItemName(ToAnsi(ListBoxIPLister->item(row)->text()))) == upper)
            return row;
    return -1;
}

void TFrameIPLister::showLimitReached() const
{
    // Without a list node, or when its block is no TSystemIPListerFunc, the message goes without a
    // type text.
    const TSystemIPListerFunc* list = List ? dynamic_cast<TSystemIPListerFunc*>(List->Data()) : nullptr;
    MessageDlgLang(LangText(7100) + QStringLiteral(" (%1 ").arg(IPListListsOf(ftTyp).PageLimit) +
                       FromAnsi(list ? list->TypText : QByteArray()) + u')',
                   mtError, mbOK, 0);
}

void TFrameIPLister::appendItem(const QByteArray& text)
{
    ListBoxIPLister->addItem(FromAnsi(text));
    // Selecting the new row lets the ButIPListerEditClick that follows open this entry.
    ListBoxIPLister->setCurrentRow(ListBoxIPLister->count() - 1);
}

TTreeNode* TFrameIPLister::ButIPListerNeuClick()
{
    // The template name is taken and cleared first, so it applies to this one call even when the
    // call returns early.
    const QByteArray templateName = NewByTemplateWithName;
    NewByTemplateWithName.clear();
    if (!List || !FuncTreeItems)
        return nullptr;
    if (ftTyp == TypIPTransmission && templateName.isEmpty()) {
        QVector<TIPListerNewKind> kinds;
        QStringList lines;
        // A kind is offered when it has no Offered test or the test passes; a transmission list
        // with no such kind creates nothing.
        for (const TIPListerNewKind& k : IPListerNewKinds(ftTyp))
            if (!k.Offered || k.Offered()) {
                kinds.append(k);
                lines.append(LangText(6808) + u' ' +
                             FromAnsi(k.MenuCaption ? k.MenuCaption() : QByteArray()));
            }
        if (kinds.isEmpty())
            return nullptr;
        TFrmMultiSelector pick(this);
        pick.setWindowTitle(LangText(6808));
        pick.SetItemsText(lines.join(u'\n'));
        pick.ListBoxMultiSelector->setCurrentRow(0);
        // Selection counts from 1, so 0, a value past the list, or a cancelled dialog all create
        // nothing.
        if (pick.exec() != QDialog::Accepted || pick.Selection < 1 || pick.Selection > kinds.size())
            return nullptr;
        const TIPListerNewKind& kind = kinds[pick.Selection - 1];
        // The plain IP transmission asks for a name; the other kinds are made with a caption of
        // number and kind text.
        return kind.FuncNr == TypIPTransmission ? newNamed(kind, {}) : newCaptioned(kind);
    }
    // Outside that menu, and for every template, the only kind used is the one registered for the
    // list's own type.
    const TIPListerNewKind* kind = FindIPListerNewKind(ftTyp, ftTyp);
    return kind ? newNamed(*kind, templateName) : nullptr;
}

TTreeNode* TFrameIPLister::newCaptioned(const TIPListerNewKind& kind)
{
    // The limit counts every child of the same kind, e.g. a limit of 2 with two such children
    // already present refuses a third with the kind's message.
    if (kind.Limit) {
        int count = 0;
        for (TTreeNode* n = List->getFirstChild(); n; n = n->getNextSibling())
            if (n->Data() && sameKind(kind, n->Data()->TypNr))
                ++count;
        if (count >= kind.Limit()) {
            MessageDlgLang(FromAnsi(kind.LimitMessage), mtError, mbOK, 0);
            return nullptr;
        }
    }
    int indexNr = 0;
    if (kind.IndexFromPool) {
        const TIPListLists lists = IPListListsOf(TypIPTransmission);
        // NextFreeIndexNr works on a copy of the pool's number list, and the copy is written back
        // only once a number was found.
        QByteArray nrs = *lists.IndexNrs;
        indexNr = NextFreeIndexNr(nrs, lists.Pool);
        // IndexNr 0 is none the logger numbers: nothing is made.
        if (indexNr == 0) {
            showLimitReached();
            return nullptr;
        }
        *lists.IndexNrs = nrs;
    }
    QByteArray kindText;
    std::unique_ptr<TFuncObj> block =
        kind.Create ? kind.Create(List, kindText) : CreateFuncObj(kind.FuncNr, false, 0);
    if (!block)
        return nullptr;
    PageAnyParameterChange(this);
    // A kind that takes no number from the pool keeps IndexNr 0.
    block->IndexNr = indexNr;
    const QByteArray caption = IPListCaption(indexNr, kindText);
    TTreeNode* node = FuncTreeItems->AddChildObject(List, caption, std::move(block));
    appendItem(caption);
    ButIPListerEditClick();
    return node;
}

TTreeNode* TFrameIPLister::newNamed(const TIPListerNewKind& kind, const QByteArray& templateName)
{
    QByteArray name;
    if (templateName.isEmpty()) {
        // The default name joins the type name to the fixed four-language suffix and is offered in
        // the query as is.
        const QByteArray def = typeName(kind.FuncNr) + " neu/new/nouveau/nuevo";
        QString value = FromAnsi(def);
        if (!DialogService().InputQuery(FromAnsi(typeName(kind.FuncNr)), LangText(500), value))
            return nullptr;
        name = TrimBytes(ToAnsi(value)).left(NameMax);
        // An empty or blank answer falls back to the default name.
        if (name.isEmpty())
            name = def;
        // A name already listed, in any case, opens that entry instead of creating a second one.
        if (const int row = rowOfName(name); row >= 0) {
            ListBoxIPLister->setCurrentRow(row);
            ButIPListerEditClick();
            return nullptr;
        }
    } else {
        name = templateName;
        // The suffix counts up until the name is free, e.g. with "Cam" and "Cam(2)" present,
        // "Cam(3)" is used.
        for (int k = 2; rowOfName(name) >= 0; ++k)
            name = templateName + "(" + QByteArray::number(k) + ")";
        // A drop is refused as the New button would be.
        if (ListBoxIPLister->count() >= IPListListsOf(ftTyp).PageLimit) {
            showLimitReached();
            return nullptr;
        }
    }
    const TIPListLists lists = IPListListsOf(kind.FuncNr);
    // Without a number list for the kind's type nothing is made.
    if (!lists.IndexNrs)
        return nullptr;
    QByteArray nrs = *lists.IndexNrs;
    const int indexNr = NextFreeIndexNr(nrs, lists.Pool);
    if (indexNr == 0) {
        showLimitReached();
        return nullptr;
    }
    QByteArray kindText;
    std::unique_ptr<TFuncObj> block =
        kind.Create ? kind.Create(List, kindText) : CreateFuncObj(kind.FuncNr, false, 0);
    QByteArray* blockName = IPBlockName(block.get());
    // Only a block with a name field is kept; since the number list is written after this check, a
    // refused block leaves the numbers as they were.
    if (!blockName)
        return nullptr;
    *lists.IndexNrs = nrs;
    PageAnyParameterChange(this);
    *blockName = name;
    block->IndexNr = indexNr;
    // New IP transmissions go before the other transmission kinds.
    int at = List->Count();
    if (ftTyp == TypIPTransmission)
        for (int i = 0; i < List->Count(); ++i)
            if (TTreeNode* c = List->Item(i); !c->Data() || c->Data()->TypNr != TypIPTransmission) {
                at = i;
                break;
            }
    // The tree node carries the bare name, while the list item gets the "[IndexNr]  Name" caption.
    TTreeNode* node = FuncTreeItems->InsertAt(List, at, name, std::move(block));
    appendItem(IPListCaption(indexNr, name));
    ButIPListerEditClick();
    return node;
}

TTreeNode* TFrameIPLister::EntryNode(int row) const
{
    QListWidgetItem* item = ListBoxIPLister->item(row);
    if (!item || !List)
        return nullptr;
    const QByteArray text = ToAnsi(item->text());
    const QByteArray name = IPListItemName(text);
    // The search runs only over the leading children of the list's type, in the order ShowMore
    // listed them, and compares block names with the item's name part.
    for (TTreeNode* n = List->getFirstChild(); n && n->Data() && n->Data()->TypNr == ftTyp;
         n = n->getNextSibling())
        if (IPBlockNameOf(n->Data()) == name)
            return n;
    if (ftTyp != TypIPTransmission)
        return nullptr;
    // In the transmission list an item not found by name can be one of the captioned kinds,
    // matched on the first seven characters of node text and item text.
    for (TTreeNode* n = List->getFirstChild(); n; n = n->getNextSibling())
        if (n->Data() && isCaptionedTransmission(n->Data()->TypNr) && n->Text().left(7) == text.left(7))
            return n;
    return nullptr;
}

void TFrameIPLister::ButIPListerEditClick()
{
    // With no current row the row is -1, EntryNode finds no item and nothing opens.
    TTreeNode* node = EntryNode(ListBoxIPLister->currentRow());
    if (node)
        PageJumpToNode(node);
}

void TFrameIPLister::ButIPListerDelClick()
{
    const int row = ListBoxIPLister->currentRow();
    if (ftTyp == TypIPInterface || row < 0 || !FuncTreeItems)
        return;
    const QByteArray name = IPListItemName(ToAnsi(ListBoxIPLister->item(row)->text()));
    // An entry still used elsewhere is never deleted; the message names both the entry and the
    // user.
    const QByteArray user = FindIPListerUser(ftTyp, name);
    if (!user.isEmpty()) {
        MessageDlgLang(LangTextSubst1(6820, FromAnsi(name)) + QStringLiteral("\r\n") +
                           LangTextSubst1(6821, FromAnsi(user)),
                       mtError, mbOK, 0);
    } else if (TTreeNode* node = EntryNode(row)) {
        if (MessageDlgLang(LangTextSubst1(5314, FromAnsi(name)), mtConfirmation, mbOK | mbCancel, 0) ==
            mrOk) {
            // The kind registered for the node's own type may clean up before the node goes.
            if (const TIPListerNewKind* kind = FindIPListerNewKind(ftTyp, node->Data()->TypNr);
                kind && kind->BeforeDelete)
                kind->BeforeDelete(*node->Data());
            // The list item is removed before the tree node, and the list block then redisplays
            // its parameters.
            delete ListBoxIPLister->takeItem(row);
            FuncTreeItems->Delete(node);
            if (List && List->Data())
                List->Data()->ReDispParams();
            PageAnyParameterChange(this);
        }
    }
    // Called after every attempt, so the buttons match the count and row 0 is selected again.
    SetButtons();
}

// Hands the page the list node and its type, then fills the list box in the same child order that
// EntryNode searches.
void TSystemIPListerFunc::ShowMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameIPLister*>(&page);
    f->GrpBoxIPLister->setTitle(u' ' + FromAnsi(TypText) + u' ');
    f->List = OwnNode();
    f->ftTyp = ftTyp;
    f->ListBoxIPLister->clear();
    TTreeNode* n = f->List ? f->List->getFirstChild() : nullptr;
    // The fill stops at the first child of another type, so the entries must lead the list node's
    // children.
    for (; n && n->Data() && n->Data()->TypNr == ftTyp; n = n->getNextSibling())
        f->ListBoxIPLister->addItem(FromAnsi(IPListCaption(n->Data()->IndexNr, IPBlockNameOf(n->Data()))));
    // For transmissions the scan goes on up to the first channel, adding the captioned kinds by
    // node text.
    if (ftTyp == TypIPTransmission)
        for (; n && n->Data() && n->Data()->TypNr != TypChannel; n = n->getNextSibling())
            if (isCaptionedTransmission(n->Data()->TypNr))
                f->ListBoxIPLister->addItem(FromAnsi(n->Text()));
    f->SetButtons();
    // The row remembered by SetCaption is restored only while it still exists.
    if (IPListerLastIndex >= 0 && IPListerLastIndex < f->ListBoxIPLister->count())
        f->ListBoxIPLister->setCurrentRow(IPListerLastIndex);
}

void TSystemIPListerFunc::SetCaption()
{
    auto* f = PageOf<TFrameIPLister>(*this);
    // Nothing is written while the page is not open or the tree is only being shown.
    if (!f || TreeOnlyShow)
        return;
    QList<QByteArray> items;
    for (int i = 0; i < f->ListBoxIPLister->count(); ++i)
        items.append(ToAnsi(f->ListBoxIPLister->item(i)->text()));
    const TIPListLists lists = IPListListsOf(ftTyp);
    // The name list and the index number list are rebuilt from the item texts, in list order.
    if (lists.Names)
        RebuildIPNameList(*lists.Names, *lists.IndexNrs, ftTyp, items);
    IPListerLastIndex = f->ListBoxIPLister->currentRow();
    if (TTreeNode* node = OwnNode())
        node->SetText(Caption(int(items.size())));
}

namespace {

TFrameIPLister* pageOf(TTreeNode* list)
{
    // The page of the list node's block; none when the node has no block or its page is not open.
    return list && list->Data() ? PageOf<TFrameIPLister>(*list->Data()) : nullptr;
}

// What the main window asks of the list nodes.
class TStationIPListerHooks final : public TIPListerHooks
{
public:
    int ListedTyp(const TFuncObj* block) override
    {
        auto* l = dynamic_cast<const TSystemIPListerFunc*>(block);
        // Blocks that are not list nodes give 0.
        return l ? l->ftTyp : 0;
    }
    TTreeNode* NewByTemplate(TTreeNode* list, const QByteArray& name) override
    {
        TFrameIPLister* page = pageOf(list);
        if (!page)
            return nullptr;
        // ButIPListerNeuClick clears the name again at its start, so it serves this one creation
        // only.
        page->NewByTemplateWithName = name;
        return page->ButIPListerNeuClick();
    }
    void DeleteEntry(TTreeNode* list, int row) override
    {
        TFrameIPLister* page = pageOf(list);
        if (!page)
            return;
        page->ListBoxIPLister->setCurrentRow(row);
        // Delete runs only while its button is enabled, i.e. the list has items; the user is still
        // asked to confirm.
        if (page->ButIPListerDel->isEnabled())
            page->ButIPListerDelClick();
    }
};

TStationIPListerHooks StationIPListerHooks;

} // namespace

void RegisterSystemIPListerFunc()
{
    // Registers the list node's creator for TypLister and installs the hooks used by the main
    // window.
    RegisterFuncCreator(TypLister, false,
                        [](int kind) { return std::make_unique<TSystemIPListerFunc>(kind); });
    IPListerHooks = &StationIPListerHooks;
}
