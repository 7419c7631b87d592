// TreePanes: the result tree, the CAD-result tree and the check queries.
#include <QLocale>
#include <QString>

#include "engine/hvcompute.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/procedures.h"
#include "varizove/sheets/sheet_rows.h"
#include "varizove/tree/painting_pause.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_nodes.h"
#include "varizove/tree/tree_panes.h"
#include "varizove/services/project_procedures.h"

namespace mdlTree {

using hv::widgets::MarkStyle;
using hv::widgets::TreeModel;
using mdlGlobal::FixedText;
using mdlGlobal::SingleText;
using mdlGlobal::ValueOrThrow;

namespace {

// The result quantities in the order their nodes appear, with the key prefix
// and the text of each.
struct Quantity {
  std::int32_t code;
  const char* prefix;
  // Number of the label passed to host_.Text().
  std::int32_t text;
};
constexpr Quantity kIlluminance{hv::hvIlluminance, "IL_", 1747};
constexpr Quantity kLuminance{hv::hvLuminance, "LU_", 1756};
constexpr Quantity kIntensity{hv::hvIntensity, "IT_", 1757};
constexpr Quantity kHemiSpheric{hv::hvHemiSpheric, "HS_", 1759};
constexpr Quantity kHemiCylindric{hv::hvHemiCylindric, "HC_", 1760};
constexpr Quantity kRadial{hv::hvRadialIlluminance, "RI_", 1758};
constexpr Quantity kILE{hv::hvILE, "ILE_", 1790};

// The first CAD result of a grid: the highest of these its flags ask for.
std::int32_t LeadingCode(const hv::Grid& grid) {
  // The order of this list is the priority. A grid with illuminance and luminance starts on
  // luminance, although its illuminance node comes first in the tree. ILE is not listed, so a grid
  // with nothing else yields 0.
  for (const std::int32_t code : {hv::hvLuminance, hv::hvIlluminance, hv::hvIntensity,
                                  hv::hvHemiSpheric, hv::hvHemiCylindric,
                                  hv::hvRadialIlluminance})
    if (mdlGlobal::GridComputes(grid, code)) return code;
  return 0;
}

QString Fixed3(float value) { return FixedText(value, QStringLiteral("0.000")); }

}  // namespace

// Gives the observer's position in global coordinates, with three decimals. The text starts with a
// space so that it can be appended directly to a label; the report tree uses it too.
QString LuminanceSuffix(const hv::Grid& grid) {
  const auto observer = ValueOrThrow(grid.Observer());
  return QStringLiteral(" ( <- ") + Fixed3(observer->x(hv::hvGlobalSystem)) +
         QStringLiteral("; ") + Fixed3(observer->y(hv::hvGlobalSystem)) + QStringLiteral("; ") +
         Fixed3(observer->z(hv::hvGlobalSystem)) + QLatin1Char(')');
}

// Adds the computed quantities of one grid. Keys follow the pattern prefix, configuration, grid
// and optional part, as in IL_3#5, HC_3#5#0 or RI_3#5#4. In the CAD tree each node becomes a radio
// mark, and with checkLeading set the leading quantity starts checked. A disabled grid gets no
// quantities, though FillResults() has already added its own node.
void TreePanes::AddResultNodes(NodeRef parent, const hv::Project& project, const hv::Grid& grid,
                               const QString& cfg, bool cad, bool checkLeading) {
  if (!grid.Enabled()) return;
  TreeModel& tree = Tree();
  const QString tail = cfg + QLatin1Char('#') + Number(grid.ID());
  // Zero stands for no leading quantity, so without checkLeading no node is checked.
  const std::int32_t leading = checkLeading ? LeadingCode(grid) : 0;
  const auto add = [&](const Quantity& q, const QString& text, const QString& ext, bool first) {
    const NodeRef node =
        AddNode(tree, parent, text, QLatin1String(q.prefix) + tail + ext, QStringLiteral("RS"));
    if (!cad) return;
    tree.SetCheckStyle(node, MarkStyle::Radio);
    // Directions and cameras give several nodes with the same code. The extra flag is true for the
    // first of them only, so that a single radio mark in the group starts checked.
    if (first && q.code == leading) tree.SetCheckState(node, 1);
  };
  const auto computes = [&](std::int32_t code) { return mdlGlobal::GridComputes(grid, code); };

  if (computes(kIlluminance.code)) {
    const auto code = ValueOrThrow(grid.Facet())->Code();
    // Facet codes 0 to 7 map to the texts 1748 to 1755, so code 2 reads text 1750. A code outside
    // that range leaves the brackets empty.
    const QString facet = code >= 0 && code <= 7 ? host_.Text(1748 + code) : QString();
    add(kIlluminance, host_.Text(kIlluminance.text) + QStringLiteral(" (") + facet + ')', {},
        true);
  }
  if (computes(kLuminance.code))
    add(kLuminance, host_.Text(kLuminance.text) + LuminanceSuffix(grid), {}, true);
  if (computes(kIntensity.code)) add(kIntensity, host_.Text(kIntensity.text), {}, true);
  if (computes(kHemiSpheric.code)) add(kHemiSpheric, host_.Text(kHemiSpheric.text), {}, true);
  if (computes(kHemiCylindric.code)) {
    const auto directions = ValueOrThrow(grid.Directions());
    const QString word = host_.Text(kHemiCylindric.text);
    const QString degree = cad ? QString() : QStringLiteral("°");
    for (std::int32_t k = 0; k < directions->Count(); ++k)
      add(kHemiCylindric,
          word + QStringLiteral(" (") + mdlGlobal::DirectionText(ValueOrThrow(directions->At_(k)), QLocale().decimalPoint()) + degree +
              QLatin1Char(')'),
          QLatin1Char('#') + Number(k), k == 0);
  }
  if (computes(kRadial.code)) {
    const auto& cameras = *project.Cameras();
    const QString word = host_.Text(kRadial.text);
    for (std::int32_t c = 0; c < cameras.Count(); ++c) {
      const auto camera = ValueOrThrow(cameras.Item(c));
      const QString position =
          cad ? SingleText(camera->x()) + ',' + SingleText(camera->y()) + ',' +
                    SingleText(camera->z())
              : Fixed3(camera->x()) + QStringLiteral("; ") + Fixed3(camera->y()) +
                    QStringLiteral("; ") + Fixed3(camera->z());
      // The key ends with the camera's ID, while the initial check goes by position in the
      // collection; the two numbers need not agree.
      add(kRadial, word + QStringLiteral(" (") + position + QLatin1Char(')'),
          QLatin1Char('#') + Number(camera->ID()), c == 0);
    }
  }
  // Passed as not first, so ILE is not checked at the start even when it is the grid's sole
  // quantity.
  if (computes(kILE.code)) add(kILE, host_.Text(kILE.text), {}, false);
}

void TreePanes::FillResultHierarchy(const std::shared_ptr<hv::Project>& project) {
  FillResults(project, false);
}

void TreePanes::FillCADResultHierarchy(const std::shared_ptr<hv::Project>& project) {
  FillResults(project, true);
}

// The CAD-result tree is the result tree without observers, with marks and
// the first checks of the configuration the CAD view shows (of every enabled
// one in a standard project).
void TreePanes::FillResults(const std::shared_ptr<hv::Project>& project, bool cad) {
  lastNode_ = {};
  // Comes before the project test, so the tree is enabled for the CAD view even when there is
  // nothing to fill it with.
  if (cad) host_.EnableTree(true);
  TreeModel& tree = Tree();
  tree.RemoveAll();
  host_.Properties().Clear();
  tree.ResetPosition();
  if (!project) return;
  // Declared outside the block because the root is selected after the block ends and the painting
  // pause with it.
  NodeRef root;
  {
    PaintingPause pause(tree);
    root = AddNode(tree, tree.Root(), host_.Text(1642), QStringLiteral("PRJ"), "PRJ");
    tree.SetBold(root, true);
    const bool standard = project->IsAStandard();
    const NodeRef cfgs =
        standard ? NodeRef{} : AddNode(tree, root, host_.Text(1654), QStringLiteral("CFGS"));
    const auto& configurations = *project->Configurations();
    const auto& grids = *project->Grids();
    const auto& observers = *project->Observers();
    // The CAD link is asked only for the CAD tree of a free project. In the other cases -1 is a
    // filler: it is compared with configuration IDs in that one case alone.
    const std::int32_t showing = cad && !standard ? host_.CADlnk().IDCfg() : -1;
    const QString cfgWord = host_.Text(1746), gridWord = host_.Text(1651),
                  observerWord = host_.Text(1668);
    for (std::int32_t i = 0; i < configurations.Count(); ++i) {
      const auto cfg = ValueOrThrow(configurations.Item(i));
      if (!cfg->Enabled()) continue;
      const QString id = Number(cfg->ID());
      // Decides whether this configuration gets initial checks. It starts true in the CAD tree of
      // a standard project; in a free one it is set below for the configuration on view.
      bool shown = cad && standard;
      NodeRef gridsNode, observersNode;
      if (standard) {
        gridsNode = AddNode(tree, root, host_.Text(1648), QStringLiteral("GRIDS_") + id);
      } else {
        const NodeRef node = AddNode(
            tree, cfgs,
            mdlGlobal::NodeLabel(cfgWord, mdlSheet::FromText(cfg->Description()), cfg->ID()),
            QStringLiteral("CFG_") + id, QStringLiteral("CFG"));
        if (cad) {
          tree.SetCheckStyle(node, MarkStyle::Radio);
          shown = cfg->ID() == showing;
          if (shown) tree.SetCheckState(node, 1);
        }
        // Without grids or observers the parent node is left out of the plain result tree. The
        // matching loop then makes no pass, so the unset reference is not used as a parent.
        if (cad || grids.Count() > 0)
          gridsNode = AddNode(tree, node, host_.Text(1648), QStringLiteral("GRIDS_") + id);
        if (!cad && observers.Count() > 0)
          observersNode =
              AddNode(tree, node, host_.Text(1667), QStringLiteral("OBSERVERS_") + id);
      }
      for (std::int32_t j = 0; j < grids.Count(); ++j) {
        const auto grid = ValueOrThrow(grids.Item(j));
        const NodeRef node = AddNode(
            tree, gridsNode,
            mdlGlobal::NodeLabel(gridWord, mdlSheet::FromText(grid->Description()), grid->ID()),
            QStringLiteral("GRID_") + id + QLatin1Char('#') + Number(grid->ID()),
            QStringLiteral("GRID"));
        if (cad) {
          tree.SetCheckStyle(node, MarkStyle::CheckBox);
          // Only the first grid of a shown configuration starts checked, and the same condition is
          // passed on so that its leading quantity is checked with it.
          if (shown && j == 0) tree.SetCheckState(node, 1);
        }
        AddResultNodes(node, *project, *grid, id, cad, shown && j == 0);
      }
      if (standard || cad) continue;
      for (std::int32_t j = 0; j < observers.Count(); ++j) {
        const auto observer = ValueOrThrow(observers.Item(j));
        AddNode(tree, observersNode,
                mdlGlobal::NodeLabel(observerWord, mdlSheet::FromText(observer->Description()),
                                     observer->ID()),
                QStringLiteral("OBSERVER_") + id + QLatin1Char('#') + Number(observer->ID()),
                QStringLiteral("OBSERVER"));
      }
    }
    tree.ExpandAll();
  }
  SelectNode(true, root);
}

// Both states 1 and 2 count as checked, whereas ChildNodeChecked() accepts state 1 alone.
bool TreePanes::IsNodeChecked(const QString& key) const {
  const int state = Tree().CheckState(FindNode(key));
  return state == 1 || state == 2;
}

// Searches the whole subtree below the node, not just its direct children, and ignores the node's
// own state. Only check boxes count, so a checked radio mark does not make the answer true. An
// unknown key gives false.
bool TreePanes::ChildNodeChecked(const QString& key) const {
  const TreeModel& tree = Tree();
  const NodeRef found = FindNode(key);
  if (!tree.Valid(found)) return false;
  const int depth = tree.Depth(found);
  // The subtree ends at the first node that is no deeper than the starting one. From depth 2,
  // following nodes of depth 3, 4 and 3 are examined, and the next node of depth 2 ends the walk.
  for (NodeRef node = tree.NextInTree(found); tree.Valid(node) && tree.Depth(node) > depth;
       node = tree.NextInTree(node))
    if (tree.CheckStyle(node) == MarkStyle::CheckBox && tree.CheckState(node) == 1) return true;
  return false;
}

}  // namespace mdlTree
