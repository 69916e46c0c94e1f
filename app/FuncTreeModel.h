#pragma once
// Shows the configuration tree in a Qt view: captions, node images and
// the expanded state, kept in step with TTreeNodes both ways.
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

    TTreeNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const TTreeNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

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
