// The operations that change one of the project's object collections and keep
// the project tree in step, and the sheet of a collection node. The engine
// changes first and the tree afterwards, so an engine failure leaves the tree
// as it was.
#pragma once

#include <QString>

#include <type_traits>

#include "engine/geometry/grids.h"
#include "engine/project/configuration.h"
#include "engine/project/groups_luminaires.h"
#include "platform/widgets/tree_model.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlCollection {

using hv::widgets::NodeRef;

// How the nodes of one kind are made: key prefix, label text, picture key,
// and for configurations the groups node under each (empty prefix: none).
struct NodeKind {
  QString keyPrefix;
  QString labelText;
  QString pictureKey;
  QString childKeyPrefix;
  QString childLabelText;
  QString childPictureKey;
};

// Tree steps shared by every kind (collection_ops.cpp).
hv::Result<NodeRef> AppendObjectNode(hv::widgets::TreeModel& tree, NodeRef parent, const QString& label,
                                     std::int32_t id, const QString& keyPrefix, const QString& pictureKey);
// Appends the new object's node under the selected node, with its child node
// when the kind has one, selects it, expands the parent and runs the
// node-selected reaction.
[[nodiscard]] hv::Status AddNodeAndSelect(mdlSheet::SheetHost& host, const NodeKind& kind, std::int32_t id);
// The groups node and the group nodes of a duplicated configuration.
[[nodiscard]] hv::Status AddConfigurationNodes(mdlSheet::SheetHost& host, NodeRef node,
                                               hv::Configuration& configuration);
void RemoveSelectedNode(hv::widgets::TreeModel& tree);

template <class C>
[[nodiscard]] hv::Status AddObject(mdlSheet::SheetHost& host, C& collection, const NodeKind& kind) {
  HV_ASSIGN(const auto item, collection.Add());
  if constexpr (std::is_same_v<C, hv::Grids>) HV_TRY(item->Type(hv::hvRectangularGrid));
  HV_ASSIGN(const auto last, collection.Item(collection.Count() - 1));
  return AddNodeAndSelect(host, kind, last->ID());
}

[[nodiscard]] hv::Status AddGroupToCollection(mdlSheet::SheetHost& host,
                                              const std::shared_ptr<hv::GroupLuminaires>& group,
                                              hv::GroupsLuminaires& collection, const NodeKind& kind);

// `labelText` is the source's description or the kind's text (DescriptionOrDefault).
template <class C>
[[nodiscard]] hv::Status CloneObject(mdlSheet::SheetHost& host, C& collection, std::int32_t id,
                                     const QString& keyPrefix, const QString& labelText,
                                     const QString& pictureKey) {
  HV_ASSIGN(const auto source, collection.ItemFromID(id));
  HV_ASSIGN(const auto copy, source->Clone());
  HV_TRY(collection.Add(copy).status());
  HV_ASSIGN(const auto last, collection.Item(collection.Count() - 1));
  hv::widgets::TreeModel& tree = host.Tree();
  const NodeRef parent = tree.Parent(tree.SelectedNode());
  HV_ASSIGN(const NodeRef node, AppendObjectNode(tree, parent, labelText, last->ID(), keyPrefix, pictureKey));
  if constexpr (std::is_same_v<C, hv::Configurations>)
    HV_TRY(AddConfigurationNodes(host, node, *last));
  else
    tree.Select(node);
  tree.Expand(parent, hv::widgets::ExpandMode::AllLevels);
  return {};
}

[[nodiscard]] hv::Status ExtractObject(mdlSheet::SheetHost& host, hv::GroupsLuminaires& collection,
                                       std::int32_t id, std::int32_t index, const QString& keyPrefix,
                                       const QString& labelText, const QString& pictureKey);

template <class C>
[[nodiscard]] hv::Status RemoveObject(mdlSheet::SheetHost& host, C& collection, std::int32_t id) {
  HV_TRY(collection.RemoveFromID(id));
  RemoveSelectedNode(host.Tree());
  return {};
}

template <class C>
[[nodiscard]] hv::Status RemoveAllObjects(mdlSheet::SheetHost& host, C& collection) {
  while (collection.Count() > 0) HV_TRY(collection.Remove(0));
  host.Tree().RemoveChildren(host.Tree().SelectedNode());
  return {};
}

// The same two rows for every collection and mode.
template <class C>
[[nodiscard]] hv::Status FillCollectionProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                                  const C& collection, int /*mode*/) {
  using namespace hv::browser;
  grid.Clear();
  HV_TRY(mdlSheet::AddGeneralRow(grid, host));
  HV_TRY(mdlSheet::AddRow(grid, 2, "COUNT", host.Text(37), QString::number(collection.Count()), hvStatic,
                          hvNone)
             .status());
  grid.Update();
  return {};
}

}  // namespace mdlCollection
