#pragma once
// Shows the configuration tree in a Qt view: captions, node images and
// the expanded state, kept in step with TTreeNodes both ways. Drags and
// drops carry the object name of their source (the tree view itself, a
// tool button, the template list); the main window decides what a drop
// onto a node does.
#include "config/FuncTree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>

class QTreeView;

class TFuncTreeModel : public QAbstractItemModel, public TTreeNodesObserver
{
    Q_OBJECT
public:
    TFuncTreeModel(TTreeNodes* nodes, QTreeView* view, QObject* parent = nullptr);
    ~TFuncTreeModel() override;

    // Node image index (-1 none); icons by index.
    std::function<int(const TTreeNode*)> NodeImage;
    QList<QIcon> Images;

    static constexpr const char* DragSourceMime = "application/x-tavik0-drag-source";
    // Whether the source may drop onto the node, and the drop itself.
    std::function<bool(const QByteArray& source, TTreeNode* target)> CanDrop;
    std::function<void(const QByteArray& source, TTreeNode* target)> Drop;

    TTreeNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const TTreeNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A drag of the tree copies; the window's rules make a Shift drag a move.
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Repaints every node (images changed).
    void RefreshAll();

    void NodeAboutToBeInserted(TTreeNode* parent, int row) override;
    void NodeInserted(TTreeNode* node) override;
    void NodeAboutToBeRemoved(TTreeNode* node) override;
    void NodeRemoved() override;
    void NodeAboutToBeMoved(TTreeNode* node, TTreeNode* newParent, int index) override;
    void NodeMoved() override;
    void NodeChanged(TTreeNode* node) override;
    void NodeExpandedChanged(TTreeNode* node) override;
    void SelectionChanged(TTreeNode* node) override;
    void TreeAboutToBeCleared() override;
    void TreeCleared() override;

private:
    TTreeNodes* nodes_;
    QTreeView* view_;
    bool syncing_ = false;
    bool moving_ = false;
};
