// Which row of the node-selected reaction a tree key falls into. The kind
// texts are looked for anywhere in the key, in the order of NodeRow, and the
// first that occurs wins: so "GRIDS" is taken before "GRID_", "CFGS" before
// "CFG_", "GRPS_" before "GRP_", and keys of the result and report trees fall
// into these rows as well ("GRIDS_1" is a grids node).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace mdlTree {

enum class NodeRow {
  Nothing,  // "NOTHING": no node selected
  Solutions,
  Project,
  Standard,
  Grids,
  Configurations,
  Cameras,
  Masks,
  Obstructs,
  Observers,
  Shapes,
  Grid,
  Configuration,
  Groups,
  Group,
  Camera,
  Obstruct,
  Mask,
  Observer,
  Shape,
  Result,  // a result quantity: code gives which
  Other,
};

struct NodeRoute {
  NodeRow row = NodeRow::Other;
  // The quantity of a result row (hvCalculationCode), else 0.
  std::int32_t code = 0;
  // The key's numbers, where it has them.
  std::optional<std::int32_t> first, second, third;
};

// The key the reaction reads when no node is selected.
inline const QString kNothingKey = QStringLiteral("NOTHING");

NodeRoute RouteNode(const QString& key);

}  // namespace mdlTree
