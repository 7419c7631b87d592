/*
 * Keeps the tree's nodes in one vector, linked to each other by slot number, and hands out handles
 * that pair a slot with a generation count. Operations resolve a handle through Find before they
 * read or write its node, and changes to what is shown go through Touch, which marks the cached
 * row list stale and raises changed. Slot 0 is the root, which is never freed or counted. Freed
 * slots are reused by AddChild. Rows rebuilds its list only when asked, and the scroll position is
 * worked out from it.
 */
#include "platform/widgets/tree_model.h"

#include <algorithm>
#include <atomic>

#include "platform/widgets/image_list.h"
#include "platform/widgets/widgets_status.h"

namespace hv::widgets {
namespace {

// Ids start at 1, so a default NodeRef, whose tree is 0, matches no model. The counter is atomic
// because all models share it, whatever thread creates them.
std::uint32_t NewTreeId() {
  static std::atomic<std::uint32_t> next{1};
  return next++;
}

}  // namespace

TreeModel::TreeModel() : id_(NewTreeId()) {
  Node root;
  root.live = true;
  root.expanded = true;
  nodes_.push_back(root);
}

TreeModel::~TreeModel() = default;

NodeRef TreeModel::Ref(std::uint32_t slot) const {
  if (slot == kNone) return {};
  return {id_, slot, nodes_[slot].generation};
}

TreeModel::Node* TreeModel::Find(NodeRef node) {
  return const_cast<Node*>(std::as_const(*this).Find(node));
}

// The generation tells a slot's occupants apart: if slot 3 was handed out at generation 1 and then
// removed, it moves to generation 2, and the old handle fails even after a new node takes the
// slot. Do not keep the pointer across AddChild, which can reallocate the vector.
const TreeModel::Node* TreeModel::Find(NodeRef node) const {
  if (node.tree != id_ || node.slot >= nodes_.size()) return nullptr;
  const Node& n = nodes_[node.slot];
  return n.live && n.generation == node.generation ? &n : nullptr;
}

NodeRef TreeModel::Root() const { return Ref(0); }
bool TreeModel::Valid(NodeRef node) const { return Find(node) != nullptr; }

NodeRef TreeModel::AddChild(NodeRef parent, const QString& text) {
  if (!Find(parent)) return {};
  const std::uint32_t p = parent.slot;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  // Taken only after the vector may have grown, since emplace_back can move every node. The slot's
  // generation is carried over the reset, or handles of an earlier occupant could become valid
  // again.
  Node& n = nodes_[slot];
  const std::uint32_t generation = n.generation;
  n = Node();
  n.generation = generation;
  n.live = true;
  n.text = text;
  n.parent = p;
  n.prev = nodes_[p].last;
  if (n.prev != kNone)
    nodes_[n.prev].next = slot;
  else
    nodes_[p].first = slot;
  nodes_[p].last = slot;
  ++count_;
  Touch(nodes_[p].expanded);
  return Ref(slot);
}

void TreeModel::Unlink(std::uint32_t slot) {
  Node& n = nodes_[slot];
  Node& p = nodes_[n.parent];
  if (n.prev != kNone) nodes_[n.prev].next = n.next; else p.first = n.next;
  if (n.next != kNone) nodes_[n.next].prev = n.prev; else p.last = n.prev;
  n.parent = n.prev = n.next = kNone;
}

// Empties the slot and its whole subtree. Child slots are pushed before the node is reset, because
// the reset wipes the links that lead to them. Callers unlink the top node first, or its parent
// and siblings would still point at a freed slot.
void TreeModel::Free(std::uint32_t slot) {
  std::vector<std::uint32_t> pending{slot};
  while (!pending.empty()) {
    const std::uint32_t s = pending.back();
    pending.pop_back();
    Node& n = nodes_[s];
    for (std::uint32_t c = n.first; c != kNone; c = nodes_[c].next) pending.push_back(c);
    if (selected_ == s) selected_ = kNone;
    const std::uint32_t generation = n.generation + 1;
    n = Node();
    n.generation = generation;
    free_.push_back(s);
    --count_;
  }
}

void TreeModel::Remove(NodeRef node) {
  if (!Find(node)) return;
  if (node.slot == 0) {
    RemoveChildren(node);
    return;
  }
  Unlink(node.slot);
  Free(node.slot);
  Touch(true);
}

void TreeModel::RemoveChildren(NodeRef node) {
  Node* n = Find(node);
  if (!n || n->first == kNone) return;
  while (nodes_[node.slot].first != kNone) {
    const std::uint32_t child = nodes_[node.slot].first;
    Unlink(child);
    Free(child);
  }
  Touch(true);
}

QString TreeModel::Key(NodeRef node) const {
  const Node* n = Find(node);
  return n ? n->key : QString();
}

void TreeModel::SetKey(NodeRef node, const QString& key) {
  if (Node* n = Find(node); n && node.slot != 0) n->key = key;
}

QString TreeModel::Text(NodeRef node) const {
  const Node* n = Find(node);
  return n ? n->text : QString();
}

void TreeModel::SetText(NodeRef node, const QString& text) {
  Node* n = Find(node);
  if (!n || node.slot == 0) return;
  n->text = text;
  Touch(false);
}

QString TreeModel::Picture(NodeRef node) const {
  const Node* n = Find(node);
  return n ? n->picture : QString();
}

hv::Status TreeModel::SetPicture(NodeRef node, const QString& pictureKey) {
  Node* n = Find(node);
  if (!n || node.slot == 0) return kBadIndex;
  if (!pictureKey.isEmpty() && !(images_ && images_->Contains(pictureKey))) return kUnknownName;
  n->picture = pictureKey;
  Touch(false);
  return hv::Code::S_OK;
}

bool TreeModel::Bold(NodeRef node) const {
  const Node* n = Find(node);
  return n && n->bold;
}

void TreeModel::SetBold(NodeRef node, bool bold) {
  Node* n = Find(node);
  if (!n || node.slot == 0) return;
  n->bold = bold;
  Touch(false);
}

MarkStyle TreeModel::CheckStyle(NodeRef node) const {
  const Node* n = Find(node);
  return n ? n->style : MarkStyle::None;
}

void TreeModel::SetCheckStyle(NodeRef node, MarkStyle style) {
  Node* n = Find(node);
  if (!n || node.slot == 0) return;
  n->style = style;
  Touch(false);
}

int TreeModel::CheckState(NodeRef node) const {
  const Node* n = Find(node);
  return n ? n->state : 0;
}

void TreeModel::SetCheckState(NodeRef node, int state) {
  Node* n = Find(node);
  if (!n || node.slot == 0 || state < 0 || state > 2) return;
  n->state = state;
  Touch(false);
}

int TreeModel::Depth(NodeRef node) const {
  if (!Find(node)) return 0;
  int depth = 0;
  for (std::uint32_t s = node.slot; s != 0; s = nodes_[s].parent) ++depth;
  return depth;
}

NodeRef TreeModel::Parent(NodeRef node) const {
  const Node* n = Find(node);
  return n ? Ref(n->parent) : NodeRef{};
}

NodeRef TreeModel::FirstChild(NodeRef node) const {
  const Node* n = Find(node);
  return n ? Ref(n->first) : NodeRef{};
}

NodeRef TreeModel::NextSibling(NodeRef node) const {
  const Node* n = Find(node);
  return n ? Ref(n->next) : NodeRef{};
}

NodeRef TreeModel::PreviousSibling(NodeRef node) const {
  const Node* n = Find(node);
  return n ? Ref(n->prev) : NodeRef{};
}

NodeRef TreeModel::NextInTree(NodeRef node) const {
  const Node* n = Find(node);
  if (!n) return {};
  if (n->first != kNone) return Ref(n->first);
  for (std::uint32_t s = node.slot; s != 0 && s != kNone; s = nodes_[s].parent)
    if (nodes_[s].next != kNone) return Ref(nodes_[s].next);
  return {};
}

NodeRef TreeModel::FindKey(const QString& key) const {
  for (NodeRef n = FirstChild(Root()); Valid(n); n = NextInTree(n))
    if (nodes_[n.slot].key == key) return n;
  return {};
}

bool TreeModel::HoldsNodes() const { return count_ > 0; }

NodeRef TreeModel::SelectedNode() const { return Ref(selected_); }

bool TreeModel::IsSelected(NodeRef node) const { return Find(node) && selected_ == node.slot; }

// Select and UserSelect both end here and differ only in `notify`: the program's choice is
// announced only while painting is on, the user's always. The slot is stored before the signals go
// out, so handlers already read the new selection.
void TreeModel::SetSelection(std::uint32_t slot, bool notify) {
  if (selected_ == slot) return;
  selected_ = slot;
  Touch(false);
  if (notify) emit selected(Ref(slot));
}

void TreeModel::Select(NodeRef node) {
  if (Find(node) && node.slot != 0) SetSelection(node.slot, painting_);
}

bool TreeModel::Expanded(NodeRef node) const {
  const Node* n = Find(node);
  return n && n->expanded;
}

// From the root the mode is passed on unchanged, so OneLevel sets each top-level node and stops
// there; below the root only AllLevels gets as far as the loop. Leaves get the flag too, so after
// an expansion a child added to a leaf is not hidden by it.
void TreeModel::SetExpanded(std::uint32_t slot, ExpandMode mode, bool expanded) {
  // The root stays open: its one level is the top-level nodes.
  if (slot != 0) {
    nodes_[slot].expanded = expanded;
    if (mode == ExpandMode::OneLevel) return;
  }
  for (std::uint32_t c = nodes_[slot].first; c != kNone; c = nodes_[c].next)
    SetExpanded(c, slot == 0 ? mode : ExpandMode::AllLevels, expanded);
}

void TreeModel::Expand(NodeRef node, ExpandMode mode) {
  if (!Find(node)) return;
  SetExpanded(node.slot, mode, true);
  Touch(true);
}

void TreeModel::Collapse(NodeRef node, ExpandMode mode) {
  if (!Find(node)) return;
  SetExpanded(node.slot, mode, false);
  Touch(true);
}

void TreeModel::SetPainting(bool on) {
  if (painting_ == on) return;
  painting_ = on;
  if (on) emit changed();
}

// Walks the open branches depth first without recursion. With A open and holding B, followed by C,
// it lists A, goes down to B, climbs back to A because B has no next sibling, and moves on to C.
// Reaching slot 0 on the climb ends the walk.
const std::vector<NodeRef>& TreeModel::Rows() const {
  if (!rowsDirty_) return rows_;
  rows_.clear();
  std::uint32_t s = nodes_[0].first;
  while (s != kNone) {
    rows_.push_back(Ref(s));
    if (nodes_[s].expanded && nodes_[s].first != kNone) {
      s = nodes_[s].first;
      continue;
    }
    while (s != 0 && nodes_[s].next == kNone) s = nodes_[s].parent;
    s = s == 0 ? kNone : nodes_[s].next;
  }
  rowsDirty_ = false;
  return rows_;
}

int TreeModel::RowOf(NodeRef node) const {
  const auto& rows = Rows();
  const auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

bool TreeModel::HasChildren(NodeRef node) const {
  const Node* n = Find(node);
  return n && n->first != kNone;
}

// The stored row is limited when read, not when written: with 10 rows and a page of 4 the last top
// is 6, so a stored 8 reads as 6. top_ keeps the 8, which counts again once more rows are open.
int TreeModel::Top() const {
  const int last = std::max(0, static_cast<int>(Rows().size()) - pageRows_);
  return std::clamp(top_, 0, last);
}

void TreeModel::SetTop(int row) {
  row = std::max(0, row);
  if (row == top_) return;
  top_ = row;
  Touch(false);
}

void TreeModel::SetPageRows(int rows) { pageRows_ = std::max(1, rows); }

void TreeModel::BringIntoView(NodeRef node) {
  if (!Find(node) || node.slot == 0) return;
  bool opened = false;
  // Opens the ancestors but not the node itself. The row list must be marked stale before RowOf,
  // or a node just uncovered would not be found.
  for (std::uint32_t s = nodes_[node.slot].parent; s != 0; s = nodes_[s].parent) {
    opened = opened || !nodes_[s].expanded;
    nodes_[s].expanded = true;
  }
  if (opened) rowsDirty_ = true;
  const int row = RowOf(node);
  const int top = Top();
  // Scrolls no further than needed: with a page of 5 at top 0, row 7 gives 7 - 5 + 1 = 3, so rows
  // 3 to 7 show and the node comes last.
  if (row < top)
    top_ = row;
  else if (row >= top + pageRows_)
    top_ = row - pageRows_ + 1;
  Touch(false);
}

void TreeModel::UserSelect(NodeRef node) {
  if (Find(node) && node.slot != 0) SetSelection(node.slot, true);
}

void TreeModel::UserWorkMark(NodeRef node) {
  const Node* n = Find(node);
  if (!n || node.slot == 0 || n->style == MarkStyle::None) return;
  if (selected_ != node.slot) emit preSelect(node);
  Node* worked = Find(node);  // the handler may have removed it
  if (!worked) return;
  int state = 1;
  // Only this node's state is written; other radio nodes keep theirs.
  if (worked->style == MarkStyle::Radio) {
    if (worked->state == 1) return;
  } else {
    state = worked->state == 0 ? 1 : 0;
  }
  worked->state = state;
  Touch(false);
  emit checkChanged(node);
}

void TreeModel::UserToggleExpanded(NodeRef node) {
  Node* n = Find(node);
  if (!n || node.slot == 0 || n->first == kNone) return;
  n->expanded = !n->expanded;
  Touch(true);
}

// The stale flag is set even while painting is suspended, so Rows and Top are right in the middle
// of a bulk change. Callers update their state first, because handlers of changed can run inside
// this call.
void TreeModel::Touch(bool layout) {
  if (layout) rowsDirty_ = true;
  if (painting_) emit changed();
}

}  // namespace hv::widgets
