/*
 * Implements the configuration tree. TTreeNodes owns the top-level nodes in roots_, and each
 * TTreeNode owns its children and its block through unique_ptr, so destroying a node frees its
 * whole subtree. Every insert, move and delete goes through TTreeNodes, which renumbers the
 * affected sibling list so that each node's index_ stays its position there. Each structural
 * change is bracketed by an "about to" call and a "done" call to the observer, so that an attached
 * view can keep its rows in step. The global selection state lives here too, and node destructors
 * clear it whenever it would point at a destroyed node.
 */
#include "config/FuncTree.h"

#include <algorithm>

TTreeNode* CurrentFuncNode = nullptr;
TFuncObj* CurrentFuncObj = nullptr;
TFuncFrame* CurrentFrame = nullptr;
QGroupBox* CurrentGrpBox = nullptr;
bool TreeOnlyShow = false;
bool TreeQuickReDisp = false;
TTreeNodes* FuncTreeItems = nullptr;
TAnsiStringList PCheckErrorLst;

// Resets only the six selection globals; FuncTreeItems and PCheckErrorLst keep their values.
void ResetFuncTreeState()
{
    CurrentFuncNode = nullptr;
    CurrentFuncObj = nullptr;
    CurrentFrame = nullptr;
    CurrentGrpBox = nullptr;
    TreeOnlyShow = false;
    TreeQuickReDisp = false;
}

// ---- TTreeNode ----

TTreeNode::TTreeNode(TTreeNodes* owner, const QByteArray& text, std::unique_ptr<TFuncObj> data)
    : owner_(owner), text_(text), data_(std::move(data))
{
}

TTreeNode::~TTreeNode()
{
    // Children and the block go with the node; a dangling selection state
    // would be read by the next block that builds its caption.
    if (CurrentFuncNode == this)
        CurrentFuncNode = nullptr;
    // The destructor body runs before the members are destroyed, so data_ still holds the block
    // here; each child clears the globals for itself when children_ is destroyed afterwards.
    if (data_ && CurrentFuncObj == data_.get())
        CurrentFuncObj = nullptr;
}

void TTreeNode::SetText(const QByteArray& text)
{
    // An unchanged caption returns early, so the observer only hears about real changes.
    if (text_ == text)
        return;
    text_ = text;
    if (owner_ && owner_->observer_)
        owner_->observer_->NodeChanged(this);
}

void TTreeNode::SetData(std::unique_ptr<TFuncObj> data)
{
    // Replaces and destroys any previous block; the observer is not told.
    data_ = std::move(data);
}

// Leaves the node without a block and hands ownership to the caller.
std::unique_ptr<TFuncObj> TTreeNode::TakeData()
{
    return std::move(data_);
}

TTreeNode* TTreeNode::Item(int i) const
{
    return i >= 0 && i < Count() ? children_[size_t(i)].get() : nullptr;
}

// Counts ancestors, so a child of a top-level node has level 1.
int TTreeNode::Level() const
{
    int l = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_)
        ++l;
    return l;
}

int TTreeNode::AbsoluteIndex() const
{
    // Walks tree order from the first node, so the cost grows with the tree size; -1 when the node
    // is not reached. For roots A (children A1, A2) and B, B gets 3.
    int i = 0;
    for (TTreeNode* n = owner_->GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this)
            return i;
    return -1;
}

TTreeNode* TTreeNode::getFirstChild() const
{
    return children_.empty() ? nullptr : children_.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const
{
    return children_.empty() ? nullptr : children_.back().get();
}

TTreeNode* TTreeNode::getNextSibling() const
{
    // Relies on index_ being current; for a top-level node the sibling list is roots_.
    const auto& sib = owner_->siblingsOf(parent_);
    return size_t(index_) + 1 < sib.size() ? sib[size_t(index_) + 1].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const
{
    return index_ > 0 ? owner_->siblingsOf(parent_)[size_t(index_) - 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    if (!children_.empty())
        return children_.front().get();
    // Preorder: the first child if there is one, otherwise the next sibling of this node or of its
    // nearest ancestor that has one. In A(A1, A2), B the node after A2 is B.
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->getNextSibling())
            return s;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const
{
    // Goes to the deepest last descendant of the previous sibling, whatever its expanded state, or
    // else to the parent; for B in A(A1, A2), B that is A2.
    TTreeNode* p = getPrevSibling();
    if (!p)
        return parent_;
    while (p->HasChildren())
        p = p->GetLastChild();
    return p;
}

void TTreeNode::SetExpanded(bool on)
{
    if (expanded_ == on)
        return;
    expanded_ = on;
    // The observer is told first, then OnExpanded or OnCollapsed, and only when the state actually
    // changes.
    if (owner_->observer_)
        owner_->observer_->NodeExpandedChanged(this);
    if (on && owner_->OnExpanded)
        owner_->OnExpanded(this);
    if (!on && owner_->OnCollapsed)
        owner_->OnCollapsed(this);
}

void TTreeNode::Expand(bool recurse)
{
    // Only nodes with children get marked expanded, but recursion still visits every child;
    // Collapse clears the flag on every node.
    if (HasChildren())
        SetExpanded(true);
    if (recurse)
        for (auto& c : children_)
            c->Expand(true);
}

void TTreeNode::Collapse(bool recurse)
{
    SetExpanded(false);
    if (recurse)
        for (auto& c : children_)
            c->Collapse(true);
}

bool TTreeNode::Selected() const
{
    return owner_->selected_ == this;
}

void TTreeNode::SetSelected(bool on)
{
    // Deselecting clears the tree selection only when this node is the selected one.
    if (on)
        owner_->SetSelected(this);
    else if (Selected())
        owner_->SetSelected(nullptr);
}

void TTreeNode::MakeVisible()
{
    // Expands from the nearest parent up to the root; the node itself keeps its state.
    for (TTreeNode* p = parent_; p; p = p->parent_)
        p->SetExpanded(true);
}

void TTreeNode::Delete()
{
    owner_->Delete(this);
}

// ---- TTreeNodes ----

TTreeNodes::~TTreeNodes()
{
    // Unlike Delete and Clear, teardown fires neither OnDeletion nor any observer call; the node
    // destructors still clear the selection globals.
    observer_ = nullptr;
    OnChange = nullptr;
    OnExpanded = nullptr;
    OnCollapsed = nullptr;
    selected_ = nullptr;
    roots_.clear();
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::siblingsOf(TTreeNode* parent)
{
    // A null parent stands for the top level.
    return parent ? parent->children_ : roots_;
}

const std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::siblingsOf(TTreeNode* parent) const
{
    return parent ? parent->children_ : roots_;
}

void TTreeNodes::renumber(std::vector<std::unique_ptr<TTreeNode>>& siblings, int from)
{
    for (size_t i = size_t(from); i < siblings.size(); ++i)
        siblings[i]->index_ = int(i);
}

TTreeNode* TTreeNodes::insertNode(TTreeNode* parent, int index, const QByteArray& text,
                                  std::unique_ptr<TFuncObj> data)
{
    auto& sib = siblingsOf(parent);
    // Out-of-range positions are clamped: with 3 siblings, 7 becomes 3 (append) and -1 becomes 0.
    index = std::clamp(index, 0, int(sib.size()));
    // The view is told the row before the insert, so it can open the row range first.
    if (observer_)
        observer_->NodeAboutToBeInserted(parent, index);
    std::unique_ptr<TTreeNode> node(new TTreeNode(this, text, std::move(data)));
    node->parent_ = parent;
    TTreeNode* raw = node.get();
    sib.insert(sib.begin() + index, std::move(node));
    renumber(sib, index);
    if (observer_)
        observer_->NodeInserted(raw);
    return raw;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const QByteArray& text)
{
    return AddObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const QByteArray& text, std::unique_ptr<TFuncObj> data)
{
    // A null sibling appends a top-level node.
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return insertNode(parent, int(siblingsOf(parent).size()), text, std::move(data));
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const QByteArray& text)
{
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const QByteArray& text,
                                      std::unique_ptr<TFuncObj> data)
{
    return insertNode(parent, int(siblingsOf(parent).size()), text, std::move(data));
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const QByteArray& text)
{
    return InsertObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const QByteArray& text,
                                    std::unique_ptr<TFuncObj> data)
{
    if (!sibling)
        return insertNode(nullptr, int(roots_.size()), text, std::move(data));
    // Takes the sibling's position, which shifts the sibling one place to the right.
    return insertNode(sibling->parent_, sibling->Index(), text, std::move(data));
}

TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int index, const QByteArray& text,
                                std::unique_ptr<TFuncObj> data)
{
    return insertNode(parent, index, text, std::move(data));
}

bool TTreeNodes::MoveTo(TTreeNode* node, TTreeNode* parent, int index)
{
    if (!node)
        return false;
    // Refuses when the target parent is the node itself or one of its descendants.
    for (TTreeNode* p = parent; p; p = p->parent_)
        if (p == node)
            return false;
    auto& from = siblingsOf(node->parent_);
    const int oldIndex = node->Index();
    auto& to = siblingsOf(parent);
    const bool sameParent = parent == node->parent_;
    // Within the same parent the node is removed before it is reinserted, so the last valid slot
    // is size-1; under another parent the node may append at size.
    index = std::clamp(index, 0, int(to.size()) - (sameParent ? 1 : 0));
    if (sameParent && index == oldIndex)
        return true;
    // Views count the destination among the siblings as they stand before the move.
    const int before = sameParent && index > oldIndex ? index + 1 : index;
    if (observer_)
        observer_->NodeAboutToBeMoved(node, parent, before);
    std::unique_ptr<TTreeNode> owned = std::move(from[size_t(oldIndex)]);
    from.erase(from.begin() + oldIndex);
    renumber(from, oldIndex);
    owned->parent_ = parent;
    to.insert(to.begin() + index, std::move(owned));
    renumber(to, index);
    if (observer_)
        observer_->NodeMoved();
    return true;
}

void TTreeNodes::forgetSelection(TTreeNode* node)
{
    // Clears the selection when the selected node is this node or lies below it, without firing
    // OnChange or the observer.
    for (TTreeNode* s = selected_; s; s = s->parent_)
        if (s == node) {
            selected_ = nullptr;
            return;
        }
}

void TTreeNodes::Delete(TTreeNode* node)
{
    // Ignores nodes of another tree and nodes whose stored index no longer matches their list.
    if (!node || node->owner_ != this)
        return;
    auto& sib = siblingsOf(node->parent_);
    const int i = node->Index();
    if (size_t(i) >= sib.size() || sib[size_t(i)].get() != node)
        return;
    forgetSelection(node);
    // OnDeletion still sees the intact subtree, and the selection has already been dropped.
    if (OnDeletion)
        OnDeletion(node);
    if (observer_)
        observer_->NodeAboutToBeRemoved(node);
    std::unique_ptr<TTreeNode> owned = std::move(sib[size_t(i)]);
    sib.erase(sib.begin() + i);
    renumber(sib, i);
    // The subtree is destroyed before NodeRemoved, so the view is told only after the nodes are
    // gone.
    owned.reset();
    if (observer_)
        observer_->NodeRemoved();
}

void TTreeNodes::Clear()
{
    // One OnDeletion(nullptr) stands for the whole tree rather than one call per node.
    if (OnDeletion)
        OnDeletion(nullptr);
    if (observer_)
        observer_->TreeAboutToBeCleared();
    // The selection is reset without SelectionChanged or OnChange.
    selected_ = nullptr;
    roots_.clear();
    if (observer_)
        observer_->TreeCleared();
}

int TTreeNodes::Count() const
{
    int n = 0;
    // Counts collapsed nodes too, by walking the whole tree.
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext())
        ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    TTreeNode* p = GetFirstNode();
    // An index past the end runs off the walk and yields nullptr.
    for (int i = 0; p && i < absoluteIndex; ++i)
        p = p->GetNext();
    return p;
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    return roots_.empty() ? nullptr : roots_.front().get();
}

TTreeNode* TTreeNodes::TopItem(int i) const
{
    return i >= 0 && i < TopCount() ? roots_[size_t(i)].get() : nullptr;
}

void TTreeNodes::SetSelected(TTreeNode* node)
{
    // Reselecting the same node fires nothing; otherwise the observer is told first, then
    // OnChange. A null node clears the selection.
    if (node == selected_)
        return;
    selected_ = node;
    if (observer_)
        observer_->SelectionChanged(node);
    if (OnChange)
        OnChange(node);
}

void TTreeNodes::FullExpand()
{
    // Childless nodes stay unexpanded because Expand skips them.
    for (auto& r : roots_)
        r->Expand(true);
}

void TTreeNodes::FullCollapse()
{
    for (auto& r : roots_)
        r->Collapse(true);
}
