// The tree control without its window: the nodes with their keys, texts,
// pictures, fonts and check marks, navigation and the depth-first walk, the
// selection, expansion and scroll position, and every decision about the
// tree's notifications. TreeControl (tree_control.h) draws this state and
// hands the user's input to it.
//
// Nodes are addressed by NodeRef handles, small values that never dangle: a
// handle of a removed node, of another tree, or one that a walk returns past
// the end reports not valid, and every operation on it reads as empty and
// changes nothing.
//
// Notifications (signals, raised inside the call that causes them):
// - selected: the selected node changed, by the user or by the program's
//   Select; a selection made by the program while painting is suspended
//   raises nothing, so a caller that suspends painting around its selection
//   runs its own reaction once. Removing the selected node leaves no node
//   selected and raises nothing.
// - preSelect: the user works the mark of a node that is not the selected
//   one; raised before checkChanged, so that a handler can select the node
//   first.
// - checkChanged: the user's click on a mark or the Space key changed a check
//   state. The program's writes of check states raise nothing.
// - changed: something shown changed (for the window; not while painting is
//   suspended, and once when painting resumes).
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

#include "base/status.h"

namespace hv::widgets {

class ImageList;

// A handle of a node of one tree; the default handle is not valid.
struct NodeRef {
  std::uint32_t tree = 0;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const NodeRef&, const NodeRef&) = default;
};

// Check marks: none, a check box, or a radio mark.
enum class MarkStyle : int { None = 0, CheckBox = 1, Radio = 2 };

// How far Expand and Collapse reach below the node.
enum class ExpandMode : int { OneLevel = 3, AllLevels = 7 };

class TreeModel : public QObject {
  Q_OBJECT

 public:
  TreeModel();
  ~TreeModel() override;

  // The invisible root: the top-level nodes are its children. It is always
  // valid; it has no key, text, picture or mark and cannot be selected.
  NodeRef Root() const;
  bool Valid(NodeRef node) const;

  // Adds a node with `text` as the last child of `parent` and returns it (not
  // valid when the parent is not). A new node is collapsed, plain, without
  // picture or mark.
  NodeRef AddChild(NodeRef parent, const QString& text);
  // Removes the node with all its descendants; on the root, every node.
  void Remove(NodeRef node);
  void RemoveChildren(NodeRef node);
  void RemoveAll() { RemoveChildren(Root()); }

  QString Key(NodeRef node) const;
  void SetKey(NodeRef node, const QString& key);
  QString Text(NodeRef node) const;
  void SetText(NodeRef node, const QString& text);
  // The picture's key in the tree's image list; empty for none.
  QString Picture(NodeRef node) const;
  // A key the image list does not hold (or no image list, or a node not
  // valid) is refused and the node keeps its picture; an empty key removes
  // the picture.
  [[nodiscard]] hv::Status SetPicture(NodeRef node, const QString& pictureKey);
  // The node's own font: the tree's font, bold or not.
  bool Bold(NodeRef node) const;
  void SetBold(NodeRef node, bool bold);
  MarkStyle CheckStyle(NodeRef node) const;
  void SetCheckStyle(NodeRef node, MarkStyle style);
  // 0 clear, 1 checked, 2 (counts as checked where a caller says so); any
  // other value is refused and the state kept.
  int CheckState(NodeRef node) const;
  void SetCheckState(NodeRef node, int state);
  // The level below the root: 1 for a top-level node, 0 for the root and for
  // a handle not valid.
  int Depth(NodeRef node) const;

  // Navigation; each answers a handle that is not valid where there is none.
  NodeRef Parent(NodeRef node) const;
  NodeRef FirstChild(NodeRef node) const;
  NodeRef NextSibling(NodeRef node) const;
  NodeRef PreviousSibling(NodeRef node) const;
  // The next node in depth-first order over the whole tree, collapsed
  // branches included: the first child, else the next sibling, else the next
  // sibling of the nearest ancestor that has one.
  NodeRef NextInTree(NodeRef node) const;
  // The first node, in that order from the first top-level node, whose key
  // equals `key` exactly (letter case counts); not valid when none has it.
  NodeRef FindKey(const QString& key) const;
  // Whether the tree holds a node that can be selected.
  bool HoldsNodes() const;
  int NodeCount() const { return count_; }

  // Selection. Select makes the node the selected one (a handle not valid, or
  // the root, changes nothing).
  NodeRef SelectedNode() const;
  bool IsSelected(NodeRef node) const;
  void Select(NodeRef node);

  // Expansion: AllLevels opens or closes the node and every level below it,
  // OneLevel the node alone; on the root, which stays open, they reach the
  // top-level nodes and below, or the top-level nodes alone.
  bool Expanded(NodeRef node) const;
  void Expand(NodeRef node, ExpandMode mode);
  void Collapse(NodeRef node, ExpandMode mode);
  void ExpandAll() { Expand(Root(), ExpandMode::AllLevels); }
  void CollapseAll() { Collapse(Root(), ExpandMode::AllLevels); }

  // The redraw switch: bulk changes happen while painting is suspended.
  bool Painting() const { return painting_; }
  void SetPainting(bool on);

  // The image list whose keys the pictures name (not owned; none refuses
  // every picture).
  void SetImageList(const ImageList* images) { images_ = images; }
  const ImageList* Images() const { return images_; }

  // ---- what the window shows ---------------------------------------------
  // The nodes shown, in display order: top-level nodes and the children of
  // expanded nodes.
  const std::vector<NodeRef>& Rows() const;
  int RowOf(NodeRef node) const;  // -1 when the node is not shown
  bool HasChildren(NodeRef node) const;
  // The position value: the first row shown. ResetPosition scrolls to the top.
  int Top() const;
  void SetTop(int row);
  void ResetPosition() { SetTop(0); }
  // How many rows the window shows at once (set by the window).
  void SetPageRows(int rows);
  int PageRows() const { return pageRows_; }
  // Expands the node's ancestors and scrolls so that the node is shown.
  void BringIntoView(NodeRef node);

  // ---- the user's input (called by the window) ----------------------------
  // A click on the node's row: selects it.
  void UserSelect(NodeRef node);
  // A click on the node's mark, or Space on the selected node: preSelect when
  // the node is not the selected one, then the mark: a radio mark becomes 1
  // (one already at 1 stays and raises nothing), a check box toggles 1 and 0
  // (2 becomes 0); checkChanged when the state changed.
  void UserWorkMark(NodeRef node);
  // A click on the expander: expands or collapses one level.
  void UserToggleExpanded(NodeRef node);

 signals:
  void selected(hv::widgets::NodeRef node);
  void preSelect(hv::widgets::NodeRef node);
  void checkChanged(hv::widgets::NodeRef node);
  void changed();

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Node {
    std::uint32_t generation = 1;
    bool live = false;
    std::uint32_t parent = kNone, first = kNone, last = kNone, next = kNone, prev = kNone;
    QString key, text, picture;
    bool bold = false;
    bool expanded = false;
    MarkStyle style = MarkStyle::None;
    int state = 0;
  };

  Node* Find(NodeRef node);
  const Node* Find(NodeRef node) const;
  NodeRef Ref(std::uint32_t slot) const;
  void Unlink(std::uint32_t slot);
  void Free(std::uint32_t slot);
  void SetSelection(std::uint32_t slot, bool notify);
  void SetExpanded(std::uint32_t slot, ExpandMode mode, bool expanded);
  // Something shown changed; `layout` when the rows shown may differ.
  void Touch(bool layout);

  std::uint32_t id_;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> free_;
  int count_ = 0;
  std::uint32_t selected_ = kNone;
  bool painting_ = true;
  const ImageList* images_ = nullptr;
  int top_ = 0;
  int pageRows_ = 1;
  mutable std::vector<NodeRef> rows_;
  mutable bool rowsDirty_ = false;
};

}  // namespace hv::widgets
