// Which row of the node-selected reaction a tree key falls into.
#include "varizove/tree/node_route.h"

#include <array>
#include <utility>

#include "varizove/tree/tree_keys.h"

namespace mdlTree {

namespace {

// Sorts a tree key into a row, a result code and up to three numbers. RouteNode reads the numbers
// through the tree key functions, with Optional turning a failed read into an empty value, then
// searches the kind texts and after them the result quantities.
std::optional<std::int32_t> Optional(const hv::Result<std::int32_t>& r) {
  return r ? std::optional<std::int32_t>(*r) : std::nullopt;
}

}  // namespace

NodeRoute RouteNode(const QString& key) {
  static const std::array<std::pair<const char*, NodeRow>, 20> kRows{{
      {"NOTHING", NodeRow::Nothing},     {"SOL", NodeRow::Solutions},
      {"PRJ", NodeRow::Project},         {"STD", NodeRow::Standard},
      {"GRIDS", NodeRow::Grids},         {"CFGS", NodeRow::Configurations},
      {"CAMERAS", NodeRow::Cameras},     {"MASKS", NodeRow::Masks},
      {"OBSTRUCTS", NodeRow::Obstructs}, {"OBSERVERS", NodeRow::Observers},
      {"SHAPES", NodeRow::Shapes},       {"GRID_", NodeRow::Grid},
      {"CFG_", NodeRow::Configuration},  {"GRPS_", NodeRow::Groups},
      {"GRP_", NodeRow::Group},          {"CAMERA_", NodeRow::Camera},
      {"OBSTRUCT_", NodeRow::Obstruct},  {"MASK_", NodeRow::Mask},
      {"OBSERVER_", NodeRow::Observer},  {"SHAPE_", NodeRow::Shape},
  }};
  // Result quantities with their hvCalculationCode, tested in this order.
  static const std::array<std::pair<const char*, std::int32_t>, 7> kResults{{
      {"IL_", 1},
      {"IT_", 8},
      {"ILE_", 128},
      {"LU_", 2},
      {"RI_", 16},
      {"HC_", 32},
      {"HS_", 64},
  }};
  NodeRoute route;
  // Read before the searches, so that every return carries the numbers, the unmatched one
  // included.
  route.first = Optional(IDFirst(key));
  route.second = Optional(IDSecond(key));
  route.third = Optional(IDThirth(key));
  for (const auto& [text, row] : kRows) {
    if (key.contains(QLatin1String(text))) {
      route.row = row;
      return route;
    }
  }
  // Reached only when no kind text occurs in the key. "IL_2#3" gives Result with code 1, first 2
  // and second 3.
  for (const auto& [text, code] : kResults) {
    if (key.contains(QLatin1String(text))) {
      route.row = NodeRow::Result;
      route.code = code;
      return route;
    }
  }
  // No text matched: the row stays Other and the code 0.
  return route;
}

}  // namespace mdlTree
