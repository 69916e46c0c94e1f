#pragma once
// The data-flow diagram window as the function tree's editing sees it: it
// is told of every block added to the tree and of every block about to be
// deleted. The window itself lives with the data library, which derives it
// from this class; while it is closed the reference is nullptr.
#include <QWidget>
#include <functional>

class QTreeView;
class TFuncObj;
class TTreeNode;

class TFlowDiagramForm : public QWidget
{
    Q_OBJECT
public:
    explicit TFlowDiagramForm(QWidget* parent = nullptr) : QWidget(parent) {}
    QTreeView* Tree = nullptr; // the main window's function tree
    // Draws the block of a node just added to the tree.
    virtual void AddModule(TTreeNode*) {}
    // Removes a block that is about to be deleted.
    virtual void DeleteModule(TFuncObj*) {}
};

// The window while it is open, else nullptr.
extern TFlowDiagramForm* FlowDiagramForm;
// Creates the window beside the owner (replaced by the data library; the
// plain window draws nothing).
extern std::function<TFlowDiagramForm*(QWidget* owner)> CreateFlowDiagramForm;
TFlowDiagramForm* CreatePlainFlowDiagramForm(QWidget* owner);
