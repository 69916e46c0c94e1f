/*
 * Turns TTreeNodes into a one-column Qt item model: each index carries its TTreeNode as internal
 * pointer, its row is the node's position among its siblings, and its parent comes from the node's
 * Parent. The model registers as the tree's observer, so every insert, removal, move, change,
 * expand and selection in the tree reaches the view through the begin/end calls and view methods
 * below. The view's current index and its expand and collapse go back into the tree. The syncing_
 * flag keeps each direction from echoing back through the other.
 */
#include "app/FuncTreeModel.h"

#include "common/Win1252.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>

TFuncTreeModel::TFuncTreeModel(TTreeNodes* nodes, QTreeView* view, QObject* parent)
    : QAbstractItemModel(parent), nodes_(nodes), view_(view)
{
    // The destructor unregisters only while this model is still the observer.
    nodes_->SetObserver(this);
    view_->setModel(this);
    // The view creates its selection model in setModel, so this connect must come after it.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // When SelectionChanged moves the view's current index, the resulting signal must
                // not be written back into the tree.
                if (syncing_)
                    return;
                syncing_ = true;
                nodes_->SetSelected(nodeOf(current));
                syncing_ = false;
            });
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        // The user's expand is stored in the node; the NodeExpandedChanged this triggers returns
        // at once because syncing_ is set.
        if (TTreeNode* n = nodeOf(i); n && !syncing_) {
            syncing_ = true;
            n->SetExpanded(true);
            syncing_ = false;
        }
    });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (TTreeNode* n = nodeOf(i); n && !syncing_) {
            syncing_ = true;
            n->SetExpanded(false);
            syncing_ = false;
        }
    });
}

TFuncTreeModel::~TFuncTreeModel()
{
    // Checking first avoids clearing an observer registered after this one.
    if (nodes_->Observer() == this)
        nodes_->SetObserver(nullptr);
}

TTreeNode* TFuncTreeModel::nodeOf(const QModelIndex& index) const
{
    // The invalid index is the invisible root and maps to nullptr; every valid index was made by
    // createIndex with a node pointer.
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TFuncTreeModel::indexOf(const TTreeNode* node) const
{
    if (!node)
        return {};
    // Top-level nodes have an invalid parent index, which makes them children of the root.
    return createIndex(node->Index(), 0, const_cast<TTreeNode*>(node));
}

QModelIndex TFuncTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0)
        return {};
    TTreeNode* p = nodeOf(parent);
    // A row past the end yields no node and thus an invalid index.
    TTreeNode* n = p ? p->Item(row) : nodes_->TopItem(row);
    return n ? createIndex(row, 0, n) : QModelIndex();
}

QModelIndex TFuncTreeModel::parent(const QModelIndex& child) const
{
    TTreeNode* n = nodeOf(child);
    // A top-level node's Parent is nullptr, which indexOf turns into the root.
    return n ? indexOf(n->Parent()) : QModelIndex();
}

int TFuncTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    TTreeNode* p = nodeOf(parent);
    return p ? p->Count() : nodes_->TopCount();
}

int TFuncTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TFuncTreeModel::data(const QModelIndex& index, int role) const
{
    TTreeNode* n = nodeOf(index);
    if (!n)
        return {};
    if (role == Qt::DisplayRole)
        return FromAnsi(n->Text());
    if (role == Qt::DecorationRole) {
        // The image is worked out anew on each paint and also stored in the node's ImageIndex and
        // SelectedIndex; -1, or any index outside Images, shows no icon.
        const int image = NodeImage ? NodeImage(n) : -1;
        n->ImageIndex = image;
        n->SelectedIndex = image;
        if (image >= 0 && image < Images.size())
            return Images[image];
    }
    return {};
}

Qt::ItemFlags TFuncTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Any node may be dragged and dropped onto; canDropMimeData decides whether a drop is taken.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions TFuncTreeModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions TFuncTreeModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList TFuncTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(DragSourceMime)};
}

QMimeData* TFuncTreeModel::mimeData(const QModelIndexList& indexes) const
{
    // A drag always carries the selected node, whatever row the view names.
    if (indexes.isEmpty())
        return nullptr;
    // The payload is only the view's object name in Latin-1; Drop and CanDrop get it as the
    // source.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(DragSourceMime), view_->objectName().toLatin1());
    return data;
}

bool TFuncTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                     const QModelIndex& parent) const
{
    // Drops land on a node, never between nodes.
    TTreeNode* target = nodeOf(parent);
    // A row other than -1 is a drop between rows; a drop on the root or with no CanDrop callback
    // is refused too.
    if (!data || row != -1 || !target || !CanDrop)
        return false;
    const QByteArray source = data->data(QString::fromLatin1(DragSourceMime));
    // Data of another format has no bytes under this MIME type and is refused.
    return !source.isEmpty() && CanDrop(source, target);
}

bool TFuncTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent)
{
    // The check is repeated so that Drop runs only for drops canDropMimeData accepts.
    if (!canDropMimeData(data, action, row, column, parent) || !Drop)
        return false;
    Drop(data->data(QString::fromLatin1(DragSourceMime)), nodeOf(parent));
    return true;
}

void TFuncTreeModel::RefreshAll()
{
    // Captions and images of every node.
    for (TTreeNode* n = nodes_->GetFirstNode(); n; n = n->GetNext()) {
        const QModelIndex i = indexOf(n);
        emit dataChanged(i, i);
    }
}

void TFuncTreeModel::NodeAboutToBeInserted(TTreeNode* parent, int row)
{
    // The tree calls this before adding the node and NodeInserted after, with row the node's new
    // position.
    beginInsertRows(indexOf(parent), row, row);
}

void TFuncTreeModel::NodeInserted(TTreeNode* node)
{
    endInsertRows();
    // A new row starts collapsed in the view, so the parent's stored expanded state is applied
    // again.
    if (node->Parent() && node->Parent()->Expanded())
        view_->expand(indexOf(node->Parent()));
}

void TFuncTreeModel::NodeAboutToBeRemoved(TTreeNode* node)
{
    // The row is taken while the node still sits under its parent.
    beginRemoveRows(indexOf(node->Parent()), node->Index(), node->Index());
}

void TFuncTreeModel::NodeRemoved()
{
    endRemoveRows();
}

void TFuncTreeModel::NodeAboutToBeMoved(TTreeNode* node, TTreeNode* newParent, int index)
{
    const QModelIndex from = indexOf(node->Parent());
    // Qt refuses moves it cannot express, for instance into the node's own subtree or to the place
    // it already holds; moving_ records which end call NodeMoved must make.
    moving_ = beginMoveRows(from, node->Index(), node->Index(), indexOf(newParent), index);
    if (!moving_)
        beginResetModel(); // a move the view cannot take as one: start afresh
}

void TFuncTreeModel::NodeMoved()
{
    if (moving_)
        endMoveRows();
    else
        endResetModel();
    // Cleared so the next move starts from the plain case.
    moving_ = false;
}

void TFuncTreeModel::NodeChanged(TTreeNode* node)
{
    const QModelIndex i = indexOf(node);
    emit dataChanged(i, i);
}

void TFuncTreeModel::NodeExpandedChanged(TTreeNode* node)
{
    // When the change comes from the view's own expand or collapse signal, the view already shows
    // it.
    if (syncing_)
        return;
    syncing_ = true;
    view_->setExpanded(indexOf(node), node->Expanded());
    syncing_ = false;
}

void TFuncTreeModel::SelectionChanged(TTreeNode* node)
{
    if (syncing_)
        return;
    syncing_ = true;
    // ClearAndSelect leaves only the tree's selected node selected; a null node gives an invalid
    // index and clears the current one.
    view_->selectionModel()->setCurrentIndex(indexOf(node), QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void TFuncTreeModel::TreeAboutToBeCleared()
{
    // Clearing is reported as a whole reset, closed by TreeCleared.
    beginResetModel();
}

void TFuncTreeModel::TreeCleared()
{
    endResetModel();
}
