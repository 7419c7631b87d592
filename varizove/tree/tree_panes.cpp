// TreePanes: construction, the key numbers of the selected node, finding and
// selecting nodes.
#include "varizove/tree/tree_panes.h"

#include "varizove/services/entry_guard.h"
#include "varizove/tree/painting_pause.h"
#include "varizove/tree/tree_keys.h"

namespace mdlTree {

using mdlGlobal::ValueOrThrow;

TreePanes::TreePanes(PaneHost& host) : host_(host) {
  hv::widgets::TreeModel& tree = host_.Tree();
  // Passing this as the context object ends each connection when the panes are destroyed, so no
  // lambda runs on a dead object.
  connect(&tree, &hv::widgets::TreeModel::selected, this, [this] { OnSelected(); });
  connect(&tree, &hv::widgets::TreeModel::preSelect, this,
          [this](NodeRef node) { OnPreSelect(node); });
  connect(&tree, &hv::widgets::TreeModel::checkChanged, this,
          [this](NodeRef node) { OnCheckChanged(node); });
}

QString TreePanes::SelectedKey() const { return Tree().Key(Tree().SelectedNode()); }

// The member hides the namespace function of the same name, so the call needs the mdlTree::
// qualifier. ValueOrThrow turns a key without the number into a throw.
std::int32_t TreePanes::IDFirst() const { return ValueOrThrow(mdlTree::IDFirst(SelectedKey())); }
std::int32_t TreePanes::IDSecond() const { return ValueOrThrow(mdlTree::IDSecond(SelectedKey())); }
std::int32_t TreePanes::IDThirth() const { return ValueOrThrow(mdlTree::IDThirth(SelectedKey())); }

void TreePanes::SelectNode(bool ActivateForm, NodeRef node) {
  hv::widgets::TreeModel& tree = Tree();
  if (tree.Valid(node)) {
    PaintingPause pause(tree);
    tree.BringIntoView(node);
    if (!tree.IsSelected(node)) tree.Select(node);
  }
  // Runs after the pause's scope has closed, so painting has resumed before the reaction starts.
  // It also runs when the node was already selected, which makes this usable as a forced refresh.
  NodeSelected(host_.Session().Mode(), true, ActivateForm, false);
}

bool TreePanes::MoveToNode(const QString& ID) {
  hv::widgets::TreeModel& tree = Tree();
  const NodeRef node = RetrieveNode(ID);
  {
    PaintingPause pause(tree);
    tree.Select(node);
  }
  tree.BringIntoView(node);
  host_.ProcessMessages();
  return tree.Valid(node);
}

void TreePanes::Activate() {
  host_.EnableTree(false);
  host_.EnableTree(true);
}

}  // namespace mdlTree
