#pragma once
// The configuration tree: nodes with a caption, one owned function block,
// children in order, an image index and a selection. The configuration
// reader, writer and checks walk it without any widget; the main window
// shows it through an item model that listens to TTreeNodes.
//
// Also the selection state of the tree that blocks read and write
// (CurrentFuncNode, CurrentFuncObj, TreeQuickReDisp, ...).
#include "common/AnsiStrings.h"
#include "config/FuncObj.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class TTreeNodes;

// Caption of a separator node: no page, never the current block.
inline constexpr const char* SeparatorCaption = "-------";

class TTreeNode
{
public:
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    // Caption.
    const QByteArray& Text() const { return text_; }
    void SetText(const QByteArray& text);
    bool IsSeparator() const { return text_ == SeparatorCaption; }

    // The block; the node owns it.
    TFuncObj* Data() const { return data_.get(); }
    void SetData(std::unique_ptr<TFuncObj> data);
    std::unique_ptr<TFuncObj> TakeData();

    TTreeNodes* Owner() const { return owner_; }
    TTreeNode* Parent() const { return parent_; }
    int Count() const { return int(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    TTreeNode* Item(int i) const;        // child i, nullptr when out of range
    int Index() const { return index_; } // position among its siblings
    int Level() const;                   // 0 for top-level nodes
    int AbsoluteIndex() const;           // position in tree order

    TTreeNode* getFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    TTreeNode* GetNext() const; // next in tree order (depth first)
    TTreeNode* GetPrev() const;

    int ImageIndex = -1;
    int SelectedIndex = -1;

    bool Expanded() const { return expanded_; }
    void Expand(bool recurse);
    void Collapse(bool recurse);
    void SetExpanded(bool on);

    bool Selected() const;
    void SetSelected(bool on); // selecting fires the tree's OnChange
    void MakeVisible();        // expands every ancestor

    void Delete(); // removes the node, its children and their blocks

private:
    friend class TTreeNodes;
    TTreeNode(TTreeNodes* owner, const QByteArray& text, std::unique_ptr<TFuncObj> data);

    TTreeNodes* owner_;
    TTreeNode* parent_ = nullptr;
    QByteArray text_;
    std::unique_ptr<TFuncObj> data_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    // Kept current by every edit, so that walking the tree never searches a sibling list.
    int index_ = 0;
    bool expanded_ = false;
};

// What a view of the tree is told (the item model implements it).
class TTreeNodesObserver
{
public:
    virtual ~TTreeNodesObserver() = default;
    virtual void NodeAboutToBeInserted(TTreeNode* parent, int row) = 0;
    virtual void NodeInserted(TTreeNode* node) = 0;
    virtual void NodeAboutToBeRemoved(TTreeNode* node) = 0;
    virtual void NodeRemoved() = 0;
    // `index` counts the new siblings before the node is taken out.
    virtual void NodeAboutToBeMoved(TTreeNode* node, TTreeNode* newParent, int index) = 0;
    virtual void NodeMoved() = 0;
    virtual void NodeChanged(TTreeNode* node) = 0;
    virtual void NodeExpandedChanged(TTreeNode* node) = 0;
    virtual void SelectionChanged(TTreeNode* node) = 0;
    virtual void TreeAboutToBeCleared() = 0;
    virtual void TreeCleared() = 0;
};

class TTreeNodes
{
public:
    TTreeNodes() = default;
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    // Adds a last sibling of `sibling` (a last top-level node for nullptr).
    TTreeNode* Add(TTreeNode* sibling, const QByteArray& text);
    TTreeNode* AddObject(TTreeNode* sibling, const QByteArray& text, std::unique_ptr<TFuncObj> data);
    // Adds a last child of `parent` (a last top-level node for nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const QByteArray& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const QByteArray& text, std::unique_ptr<TFuncObj> data);
    // Inserts before `sibling` (a last top-level node for nullptr).
    TTreeNode* Insert(TTreeNode* sibling, const QByteArray& text);
    TTreeNode* InsertObject(TTreeNode* sibling, const QByteArray& text, std::unique_ptr<TFuncObj> data);
    // Inserts as child `index` of `parent` (nullptr: top level); the index is clamped.
    TTreeNode* InsertAt(TTreeNode* parent, int index, const QByteArray& text, std::unique_ptr<TFuncObj> data);
    // Moves `node` (with its children) below `parent` so that it becomes child
    // `index` there (clamped); refuses to move a node below itself.
    bool MoveTo(TTreeNode* node, TTreeNode* parent, int index);

    void Delete(TTreeNode* node);
    void Clear();

    int Count() const;                        // all nodes
    TTreeNode* Item(int absoluteIndex) const; // nullptr when out of range
    TTreeNode* GetFirstNode() const;
    int TopCount() const { return int(roots_.size()); }
    TTreeNode* TopItem(int i) const;

    TTreeNode* Selected() const { return selected_; }
    void SetSelected(TTreeNode* node); // fires OnChange when the selection changes

    void FullExpand();
    void FullCollapse();

    // Fired after the selection changed (the tree's change handler).
    std::function<void(TTreeNode*)> OnChange;
    // Fired before a node and its children are deleted; with nullptr before the tree is cleared.
    std::function<void(TTreeNode*)> OnDeletion;
    // Fired after a node was expanded or collapsed.
    std::function<void(TTreeNode*)> OnExpanded;
    std::function<void(TTreeNode*)> OnCollapsed;

    void SetObserver(TTreeNodesObserver* observer) { observer_ = observer; }
    TTreeNodesObserver* Observer() const { return observer_; }

private:
    friend class TTreeNode;
    std::vector<std::unique_ptr<TTreeNode>>& siblingsOf(TTreeNode* parent);
    const std::vector<std::unique_ptr<TTreeNode>>& siblingsOf(TTreeNode* parent) const;
    TTreeNode* insertNode(TTreeNode* parent, int index, const QByteArray& text,
                          std::unique_ptr<TFuncObj> data);
    static void renumber(std::vector<std::unique_ptr<TTreeNode>>& siblings, int from);
    void forgetSelection(TTreeNode* node);

    std::vector<std::unique_ptr<TTreeNode>> roots_;
    TTreeNode* selected_ = nullptr;
    TTreeNodesObserver* observer_ = nullptr;
};

// Selection state of the function tree.
extern TTreeNode* CurrentFuncNode; // node selected last (also a separator)
extern TFuncObj* CurrentFuncObj;   // block whose page is shown
extern TFuncFrame* CurrentFrame;   // page created for it; nullptr for group-box blocks
extern QGroupBox* CurrentGrpBox;   // main-window group box shown for it
extern bool TreeOnlyShow;          // selections do nothing
extern bool TreeQuickReDisp;       // selections only rebuild captions

// The configuration tree held by the main window (set while it exists).
extern TTreeNodes* FuncTreeItems;

// Check messages of the plausibility check, one line per finding:
// characters 1-10 severity (1 error, 2 warning, 3 hint), 11-20 component
// index (-1: find by name), then the component name up to "$", then the text.
extern TAnsiStringList PCheckErrorLst;

// Puts the selection state back to nothing selected (used by tests).
void ResetFuncTreeState();
