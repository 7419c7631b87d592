// The tree steps of the collection operations.
#include "varizove/sheets/collection_ops.h"

namespace mdlCollection {

using hv::widgets::ExpandMode;
using hv::widgets::MarkStyle;
using hv::widgets::TreeModel;

// Label and key both end in the id: "Group", id 7 and prefix "GRP_3#" give the label "Group (7)"
// and the key "GRP_3#7". An empty picture key leaves the node without a picture; if setting one
// fails, the node stays in the tree.
hv::Result<NodeRef> AppendObjectNode(TreeModel& tree, NodeRef parent, const QString& label, std::int32_t id,
                                     const QString& keyPrefix, const QString& pictureKey) {
  const NodeRef node = tree.AddChild(parent, label + " (" + QString::number(id) + ")");
  tree.SetKey(node, keyPrefix + QString::number(id));
  if (!pictureKey.isEmpty()) HV_TRY(tree.SetPicture(node, pictureKey));
  return node;
}

hv::Status AddNodeAndSelect(mdlSheet::SheetHost& host, const NodeKind& kind, std::int32_t id) {
  TreeModel& tree = host.Tree();
  // The collection's own node must still be selected on entry, since the new node goes under it;
  // it is remembered here because the selection moves below.
  const NodeRef parent = tree.SelectedNode();
  HV_ASSIGN(const NodeRef node, AppendObjectNode(tree, parent, kind.labelText, id, kind.keyPrefix, kind.pictureKey));
  if (!kind.childKeyPrefix.isEmpty()) {
    tree.SetCheckStyle(node, MarkStyle::Radio);
    const NodeRef child = tree.AddChild(node, kind.childLabelText);
    tree.SetKey(child, kind.childKeyPrefix + QString::number(id));
    if (!kind.childPictureKey.isEmpty()) HV_TRY(tree.SetPicture(child, kind.childPictureKey));
  }
  tree.Select(node);
  tree.Expand(parent, ExpandMode::AllLevels);
  // Comes last, so that the reaction finds the new node selected and complete with its child.
  host.SelectNode(true);
  return {};
}

hv::Status AddConfigurationNodes(mdlSheet::SheetHost& host, NodeRef node, hv::Configuration& configuration) {
  TreeModel& tree = host.Tree();
  const QString id = QString::number(configuration.ID());
  tree.SetCheckStyle(node, MarkStyle::Radio);
  const NodeRef groupsNode = tree.AddChild(node, host.Text(2651));
  tree.SetKey(groupsNode, "GRPS_" + id);
  const auto groups = configuration.GroupsLuminaires();
  for (std::int32_t i = 0; i < groups->Count(); ++i) {
    HV_ASSIGN(const auto group, groups->Item(i));
    // A group's key carries the configuration's id as well as its own, as in "GRP_2#5" for group 5
    // of configuration 2, so the same group id under two configurations gives different keys.
    HV_TRY(AppendObjectNode(tree, groupsNode, "Group", group->ID(), "GRP_" + id + "#", "GRP").status());
  }
  tree.Select(groupsNode);
  return {};
}

hv::Status AddGroupToCollection(mdlSheet::SheetHost& host, const std::shared_ptr<hv::GroupLuminaires>& group,
                                hv::GroupsLuminaires& collection, const NodeKind& kind) {
  HV_TRY(collection.Add(group).status());
  // The id for the node is taken from the collection's last item after the add, not from the group
  // passed in.
  HV_ASSIGN(const auto last, collection.Item(collection.Count() - 1));
  return AddNodeAndSelect(host, kind, last->ID());
}

hv::Status ExtractObject(mdlSheet::SheetHost& host, hv::GroupsLuminaires& collection, std::int32_t id,
                         std::int32_t index, const QString& keyPrefix, const QString& labelText,
                         const QString& pictureKey) {
  HV_ASSIGN(const auto source, collection.ItemFromID(id));
  HV_ASSIGN(const auto extracted, source->Extract(index));
  HV_TRY(collection.Add(extracted).status());
  TreeModel& tree = host.Tree();
  // The selected node is the source group's, so its parent makes the extracted group a sibling of
  // it.
  const NodeRef parent = tree.Parent(tree.SelectedNode());
  HV_ASSIGN(const NodeRef node, AppendObjectNode(tree, parent, labelText, extracted->ID(), keyPrefix, pictureKey));
  tree.Select(node);
  tree.Expand(parent, ExpandMode::AllLevels);
  return {};
}

// The neighbour is found before the removal, while the selected node still has its place among its
// siblings. Of A, B and C, removing B selects C, removing C selects B, and removing an only child
// selects the parent.
void RemoveSelectedNode(TreeModel& tree) {
  const NodeRef selected = tree.SelectedNode();
  NodeRef neighbour = tree.NextSibling(selected);
  if (!tree.Valid(neighbour)) neighbour = tree.PreviousSibling(selected);
  if (!tree.Valid(neighbour)) neighbour = tree.Parent(selected);
  tree.Remove(selected);
  tree.Select(neighbour);
}

}  // namespace mdlCollection
