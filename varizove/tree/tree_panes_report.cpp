// TreePanes: the report tree, whose keys and check boxes tell the report
// composer which sections to print.
#include <QLocale>
#include <QString>
#include <vector>

#include "engine/hvcompute.h"
#include "varizove/lifecycle/templates/templates.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/procedures.h"
#include "varizove/sheets/sheet_rows.h"
#include "varizove/tree/painting_pause.h"
#include "varizove/tree/tree_nodes.h"
#include "varizove/tree/tree_panes.h"
#include "varizove/services/project_procedures.h"

namespace mdlTree {

using hv::lifecycle::Template;
using hv::widgets::TreeModel;
using mdlGlobal::SingleText;
using mdlGlobal::ValueOrThrow;

namespace {

// Throws when the standard cannot be fetched or is not an hv::StandardProject, so callers may
// dereference the result without a null test.
std::shared_ptr<hv::StandardProject> StandardOf(const hv::Project& project) {
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(project.Standard()));
  if (!standard) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  return standard;
}

}  // namespace

// Adds one quantity of a grid with its printable forms as check nodes: values, and for suitable
// grids iso curves and shading. The keys join prefix, form, configuration, grid and extension.
// Prefix HC, configuration 3, grid 5 and extension 1 give HC3#5#1 for the quantity, HCVALUES_3#5#1
// for the table, or HCCADVALUES_3#5#1 in CAD mode. A change in this pattern must be matched by
// whatever reads the keys.
void TreePanes::FillDetailReportHierarchy(NodeRef nSub1, const QString& IDCfg,
                                          const QString& IDExt, const hv::Grid& g,
                                          std::int32_t Code, QString Label, const QString& Prefix,
                                          const Template& t) {
  // An empty extension adds no separator, so the key ends at the grid ID, as in 3#5. Extension 0
  // is not empty and gives 3#5#0.
  const QString ext = IDExt.isEmpty() ? QString() : QLatin1Char('#') + IDExt;
  // Callers may offer every quantity they know; one the grid does not compute leaves no node
  // behind.
  if (!mdlGlobal::GridComputes(g, Code)) return;
  // Done after the test above, so the observer is asked for only when the grid computes luminance.
  if (Code == hv::hvLuminance) Label += LuminanceSuffix(g);
  TreeModel& tree = Tree();
  const QString tail = IDCfg + QLatin1Char('#') + Number(g.ID()) + ext;
  const NodeRef quantity = AddNode(tree, nSub1, Label, Prefix + tail, Prefix);
  const bool cad = host_.CADMode();
  const QString cadText = cad ? QStringLiteral(" (CAD)") : QString();
  const QString form = cad ? QStringLiteral("CAD") : QString();
  AddCheckNode(tree, quantity, host_.Text(95) + cadText, Prefix + form + "VALUES_" + tail,
               form + "VALUES", t.Values);
  const bool surface = g.Type() == hv::hvRectangularGrid || g.Type() == hv::hvPolarGrid;
  // Curves and shading need an area with at least two points each way: a 10 by 1 grid stops here
  // with its table alone. A grid that computes ILE stops too, whichever quantity is being added.
  // The counts are read last, so a grid of another type is not asked for them.
  if (!surface || mdlGlobal::GridComputes(g, hv::hvILE) || ValueOrThrow(g.CountX()) < 2 ||
      ValueOrThrow(g.CountY()) < 2)
    return;
  AddCheckNode(tree, quantity, host_.Text(96) + cadText, Prefix + form + "ISO_" + tail,
               form + "ISO", t.ISOCurves);
  // Shading has no CAD form, so its key and label are the same in both modes.
  AddCheckNode(tree, quantity, host_.Text(97), Prefix + "SHADING_" + tail, QStringLiteral("RS"),
               t.Shading);
}

// A record sheet for every rectangular grid that computes ILE.
void TreePanes::AddRecordSheets(NodeRef sheets, const QString& cfg, const hv::Grids& grids,
                                const Template& t) {
  const QString gridWord = host_.Text(1651);
  for (std::int32_t j = 0; j < grids.Count(); ++j) {
    const auto g = ValueOrThrow(grids.Item(j));
    // Other grids are passed over without a node, so the parent may stay empty. Grid 5 in
    // configuration 3 gets the key SHEET_3#5.
    if (g->Type() == hv::hvRectangularGrid && mdlGlobal::GridComputes(*g, hv::hvILE))
      AddCheckNode(Tree(), sheets,
                   mdlGlobal::NodeLabel(gridWord, mdlSheet::FromText(g->Description()), g->ID()),
                   QStringLiteral("SHEET_") + cfg + QLatin1Char('#') + Number(g->ID()),
                   "DOCUMENT", t.ILESheet);
  }
}

// Rebuilds the whole report tree: general part, summary and views, then the grids, then
// photometric diagrams and documents. The template supplies the check setting passed with each
// check node. The order of the calls is the order of the nodes under the root.
void TreePanes::FillReportHierarchy(const std::shared_ptr<hv::Project>& project,
                                    const Template& t) {
  // Forgotten before the tree is emptied, since a remembered node would belong to the old
  // contents.
  lastNode_ = {};
  host_.Properties().Clear();
  TreeModel& tree = Tree();
  tree.RemoveAll();
  // Without a project the tree and the property grid are left empty, which makes a null pointer
  // the way to clear both.
  if (!project) return;
  // Held until the function returns, so the adding of nodes and the final ExpandAll() both fall
  // within the pause.
  PaintingPause pause(tree);
  tree.ResetPosition();
  const NodeRef root = AddNode(tree, tree.Root(), host_.Text(1642), QStringLiteral("PRJ"), "PRJ");
  tree.SetBold(root, true);

  const NodeRef general = AddNode(tree, root, host_.Text(51), QStringLiteral("GENERAL"));
  AddCheckNode(tree, general, host_.Text(1763), QStringLiteral("GRIDSORROADDETAIL"), "TXT",
               t.GridsOrRoadDetail);
  AddCheckNode(tree, general, host_.Text(112), QStringLiteral("LUMINAIRESDETAIL"), "TXT",
               t.LuminairesDetail);
  const NodeRef summary = AddNode(tree, root, host_.Text(1764), QStringLiteral("SUMMARY"));
  AddCheckNode(tree, summary, host_.Text(95), QStringLiteral("SUMMARYVALUES"), "TXT", t.Summary);
  const NodeRef views = AddNode(tree, root, host_.Text(91), QStringLiteral("CADVIEW"));
  AddCheckNode(tree, views, host_.Text(92), QStringLiteral("CUTVIEW"), "CUTVIEW", t.View3D);
  AddCheckNode(tree, views, host_.Text(93), QStringLiteral("PLANVIEW"), "PLANVIEW", t.PlanView);
  const bool standard = project->IsAStandard();
  if (standard)
    AddCheckNode(tree, views, host_.Text(1564), QStringLiteral("SCHEMA"), "STD", t.Schema);
  else
    AddCheckNode(tree, views, host_.Text(134), QStringLiteral("CURRENTVIEW"), "CURRENTVIEW",
                 t.CurrentView);

  // A standard lays out its grids by position in a known order, whereas a free project repeats all
  // its grids under each enabled configuration.
  if (standard)
    FillStandardGrids(root, *project, t);
  else
    FillFreeConfigurations(root, *project, t);

  const NodeRef documents = AddNode(tree, root, host_.Text(98), QStringLiteral("PHOTODOC"));
  // A standard project takes its diagrams from another list than the appendix further down. The
  // keys carry positions in these lists, so POLARDIAG_0 and DOCUMENT_0 need not mean the same
  // fixture there.
  const auto diagrams = ValueOrThrow(standard ? project->FixturesUsedAndEnabled2()
                                              : project->FixturesUsedAndEnabled());
  const QString polar = host_.Text(99), utilisation = host_.Text(100);
  for (std::int32_t i = 0; i < diagrams->Count(); ++i) {
    const QString matrix = QStringLiteral(" (") +
                           mdlSheet::FromText(ValueOrThrow(diagrams->Item(i))->Matrix()) +
                           QLatin1Char(')');
    // The number is the zero-based position in the list, not an ID, so a reader of the key must
    // fetch the same list in the same order.
    AddCheckNode(tree, documents, polar + matrix, QStringLiteral("POLARDIAG_") + Number(i),
                 "POLARDIAG", t.PolarDiagram);
    AddCheckNode(tree, documents, utilisation + matrix, QStringLiteral("KDIAG_") + Number(i),
                 "KDIAG", t.KDiagram);
  }
  const NodeRef appendix = AddNode(tree, root, host_.Text(1766), QStringLiteral("APPENDIX"));
  const auto fixtures = ValueOrThrow(project->FixturesUsedAndEnabled());
  const QString document = host_.Text(1767);
  for (std::int32_t i = 0; i < fixtures->Count(); ++i)
    AddCheckNode(tree, appendix,
                 document + QStringLiteral(" (") +
                     mdlSheet::FromText(ValueOrThrow(fixtures->Item(i))->Matrix()) +
                     QLatin1Char(')'),
                 QStringLiteral("DOCUMENT_") + Number(i), "DOCUMENT", t.Document);
  tree.ExpandAll();
}

// Builds the grid branch from positions in the project's grid collection, not from grid IDs or
// descriptions. Each case below therefore depends on the order in which the standard's grids are
// stored; adding or moving one means adjusting the positions here.
void TreePanes::FillStandardGrids(NodeRef root, const hv::Project& project, const Template& t) {
  TreeModel& tree = Tree();
  const NodeRef grids = AddNode(tree, root, host_.Text(1648), QStringLiteral("GRDS"));
  const auto standard = StandardOf(project);
  // All keys of a standard project carry the ID of its first configuration. The project must have
  // one, as a failed lookup throws.
  const QString cfg = Number(ValueOrThrow(project.Configurations()->Item(0))->ID());
  const auto& all = *project.Grids();
  const auto C = [&](std::int32_t code) { return ValueOrThrow(standard->Calculation(code)); };
  const bool cad = host_.CADMode();

  // A quantity of a grid node: code, prefix, label and extension.
  struct Q {
    std::int32_t code;
    const char* prefix;
    QString label;
    QString ext;
  };
  const QString il = host_.Text(1747), lu = host_.Text(1756), hc = host_.Text(1760);
  const Q IL{hv::hvIlluminance, "IL", il, {}};
  const Q LU{hv::hvLuminance, "LU", lu, {}};
  // This and the vertical entry share code and prefix and differ in label only. Their keys stay
  // distinct because the two are placed on different grids.
  const Q horizontal{hv::hvIlluminance, "IL", il + QStringLiteral(" (") + host_.Text(1750) + ')',
                     {}};
  const Q vertical{hv::hvIlluminance, "IL", il + QStringLiteral(" (") + host_.Text(1755) + ')',
                   {}};
  const Q HS{hv::hvHemiSpheric, "HS", host_.Text(1759), {}};
  // The two directions are told apart by the extensions 0 and 1, which end the keys, as in HC1#4#0
  // and HC1#4#1.
  const Q HC0{hv::hvHemiCylindric, "HC", hc + QStringLiteral(" (0°)"), QStringLiteral("0")};
  const Q HC180{hv::hvHemiCylindric, "HC", hc + QStringLiteral(" (180°)"), QStringLiteral("1")};
  const Q ILE{hv::hvILE, "ILE", host_.Text(1792), {}};

  // Adds the node of the grid at a position and offers it the listed quantities.
  // FillDetailReportHierarchy() drops those the grid does not compute, but the grid node itself
  // stays.
  const auto grid = [&](std::int32_t position, const std::vector<const Q*>& quantities) {
    const auto g = ValueOrThrow(all.Item(position));
    const NodeRef node =
        AddNode(tree, grids, mdlSheet::FromText(g->Description()),
                QStringLiteral("GRD_") + cfg + QLatin1Char('#') + Number(g->ID()), "GRID");
    for (const Q* q : quantities)
      FillDetailReportHierarchy(node, cfg, q->ext, *g, q->code, q->label,
                                QLatin1String(q->prefix), t);
  };
  // The uniformity branch: the first, or the second (`two`); the CIE 140
  // layout keeps the table form whatever the setting.
  const auto branch = [&](bool two, std::int32_t lineText, std::int32_t uniformityText,
                          bool tableForm = false) {
    // The suffix keeps both branches apart under one configuration: with ID 1 the first has
    // GRDUL_1, UL_1 and ULVALUES_1, the second GRDUL2_1, UL2_1 and ULVALUES2_1.
    const QString n = two ? QStringLiteral("2") : QString();
    const NodeRef line = AddNode(tree, grids, host_.Text(lineText),
                                 QStringLiteral("GRDUL") + n + '_' + cfg, "GRID");
    const NodeRef uniformity = AddNode(tree, line, host_.Text(uniformityText),
                                       QStringLiteral("UL") + n + '_' + cfg, "LU");
    if (cad && !tableForm)
      AddCheckNode(tree, uniformity, host_.Text(95) + QStringLiteral(" (CAD)"),
                   QStringLiteral("ULCADVALUES") + n + '_' + cfg, "CADVALUES", t.Values);
    else
      AddCheckNode(tree, uniformity, host_.Text(95), QStringLiteral("ULVALUES") + n + '_' + cfg,
                   "VALUES", t.Values);
  };
  // The horizontal and hemispherical grid, then the vertical and
  // semi-cylindrical grid, each when one of its calculations is chosen.
  std::int32_t next = 0;
  // Each non-empty list uses up exactly one position and an empty one uses none, which keeps the
  // counter in step with the stored grids. Starting at 0 with horizontal illuminance and the
  // semi-cylindrical calculation chosen, grid 0 gets the first, grid 1 both directions, and the
  // counter ends at 2.
  const auto planeGrids = [&] {
    std::vector<const Q*> plane, upright;
    if (C(hv::hvSTDHorizontalIlluminance)) plane.push_back(&horizontal);
    if (C(hv::hvSTDHemiSpheric)) plane.push_back(&HS);
    if (!plane.empty()) grid(next++, plane);
    if (C(hv::hvSTDVerticalIlluminance)) upright.push_back(&vertical);
    if (C(hv::hvSTDHemiCylindric)) upright.insert(upright.end(), {&HC0, &HC180});
    if (!upright.empty()) grid(next++, upright);
  };
  // Lanes have a luminance grid each, stored one after the other: three lanes starting at 0 take
  // positions 0, 1 and 2.
  const auto laneGrids = [&] {
    const std::int32_t lanes = ValueOrThrow(standard->CountLanes());
    for (std::int32_t lane = 0; lane < lanes; ++lane) grid(next++, {&LU});
  };

  switch (standard->Type()) {
    case hv::hvCIE30_2Standard:
      grid(0, {&IL, &LU});
      branch(false, 101, 94);
      // The second direction's luminance is on the last grid, which is shown only when both
      // directions are driven.
      if (ValueOrThrow(standard->DrivingDirections()) == hv::hvTwoDirections)
        grid(all.Count() - 1, {&LU});
      break;
    case hv::hvBS2Standard:
      grid(0, {&IL, &LU});
      branch(false, 1739, 1765);
      break;
    case hv::hvBS3Standard:
      grid(0, {&IL});
      break;
    case hv::hvBS10Standard:
      grid(0, {&IL, &LU});
      branch(false, 101, 94);
      // The second part starts at the last grid but one, for example position 2 of 4; the last
      // grid gets no node of its own.
      grid(all.Count() - 2, {&IL, &LU});
      branch(true, 102, 1765);
      break;
    case hv::hvCENStandard: {
      const bool luminance = C(hv::hvSTDLuminance);
      if (luminance) grid(next++, {&LU});
      planeGrids();
      if (luminance) branch(false, 101, 94);
      break;
    }
    // With two lanes and all three calculations chosen, the lanes take 0 and 1, horizontal
    // illuminance 2, the semi-cylindrical pair 3, and the closing luminance grid 4. That last call
    // leaves the counter alone because nothing after it reads it.
    case hv::hvCIE140Standard: {
      const bool luminance = C(hv::hvSTDLuminance);
      if (luminance) laneGrids();
      if (C(hv::hvSTDHorizontalIlluminance)) grid(next++, {&horizontal});
      if (C(hv::hvSTDHemiCylindric)) grid(next++, {&HC0, &HC180});
      if (luminance) {
        grid(next, {&LU});
        branch(false, 101, 94, true);
      }
      break;
    }
    case hv::hvCEN2004Standard: {
      const bool luminance = C(hv::hvSTDLuminance);
      if (luminance) laneGrids();
      planeGrids();
      if (luminance) {
        branch(false, 101, 94);
        // The uniformity branch adds no grid node, yet as many positions as there are lanes are
        // stepped over before the next grid. With two lanes and horizontal illuminance the counter
        // stands at 3 here and moves to 5.
        next += ValueOrThrow(standard->CountLanes());
      }
      if (ValueOrThrow(standard->HasAEmergency())) {
        if (luminance) grid(next++, {&LU});
        if (C(hv::hvSTDHorizontalIlluminance)) grid(next++, {&horizontal});
        if (luminance) {
          branch(true, 102, 94);
          // One more position is passed over after the emergency part. Continuing from 5,
          // luminance takes 5, horizontal illuminance 6, and this step moves the counter from 7 to
          // 8, where the ILE grid is looked up.
          ++next;
        }
      }
      if (C(hv::hvSTDILE)) grid(next, {&ILE});
      AddRecordSheets(AddNode(tree, root, host_.Text(1791), QStringLiteral("SHEET")), cfg, all,
                      t);
      break;
    }
    default:
      break;
  }
}

// Repeats the project's grids below every enabled configuration. The same grid thus appears
// several times, and the configuration ID at the front of the key tail keeps the nodes distinct:
// GRD_3#5 and GRD_4#5.
void TreePanes::FillFreeConfigurations(NodeRef root, const hv::Project& project,
                                       const Template& t) {
  TreeModel& tree = Tree();
  const NodeRef cfgs = AddNode(tree, root, host_.Text(1654), QStringLiteral("CFGS"));
  const auto& configurations = *project.Configurations();
  const auto& grids = *project.Grids();
  const auto& cameras = *project.Cameras();
  const QString cfgWord = host_.Text(1655), gridWord = host_.Text(1651);
  const QString il = host_.Text(1747), lu = host_.Text(1756), it = host_.Text(1757),
                hs = host_.Text(1759), hc = host_.Text(1760), ri = host_.Text(1758),
                ile = host_.Text(1792);
  for (std::int32_t i = 0; i < configurations.Count(); ++i) {
    const auto configuration = ValueOrThrow(configurations.Item(i));
    if (!configuration->Enabled()) continue;
    const QString cfg = Number(configuration->ID());
    const NodeRef cfgNode = AddNode(
        tree, cfgs,
        mdlGlobal::NodeLabel(cfgWord, mdlSheet::FromText(configuration->Description()),
                             configuration->ID()),
        QStringLiteral("CFG_") + cfg);
    const NodeRef gridsNode = AddNode(tree, cfgNode, host_.Text(1648), QStringLiteral("GRDS_") + cfg);
    for (std::int32_t j = 0; j < grids.Count(); ++j) {
      const auto g = ValueOrThrow(grids.Item(j));
      const NodeRef node = AddNode(
          tree, gridsNode,
          mdlGlobal::NodeLabel(gridWord, mdlSheet::FromText(g->Description()), g->ID()),
          QStringLiteral("GRD_") + cfg + QLatin1Char('#') + Number(g->ID()), "GRID");
      FillDetailReportHierarchy(node, cfg, {}, *g, hv::hvIlluminance, il, "IL", t);
      FillDetailReportHierarchy(node, cfg, {}, *g, hv::hvLuminance, lu, "LU", t);
      FillDetailReportHierarchy(node, cfg, {}, *g, hv::hvIntensity, it, "IT", t);
      FillDetailReportHierarchy(node, cfg, {}, *g, hv::hvHemiSpheric, hs, "HS", t);
      // FillDetailReportHierarchy() makes this test as well; here it avoids fetching the
      // directions of a grid that has no use for them. The direction's position becomes the
      // extension.
      if (mdlGlobal::GridComputes(*g, hv::hvHemiCylindric)) {
        const auto directions = ValueOrThrow(g->Directions());
        for (std::int32_t k = 0; k < directions->Count(); ++k)
          FillDetailReportHierarchy(
              node, cfg, Number(k), *g, hv::hvHemiCylindric,
              hc + QStringLiteral(" (") + mdlGlobal::DirectionText(ValueOrThrow(directions->At_(k)), QLocale().decimalPoint()) + "°)",
              "HC", t);
      }
      // Each camera gives one node, with the camera's ID as the extension: camera 4 yields
      // RI3#5#4. When the grid does not compute radial illuminance, each of these calls returns
      // without adding anything.
      for (std::int32_t c = 0; c < cameras.Count(); ++c) {
        const auto camera = ValueOrThrow(cameras.Item(c));
        FillDetailReportHierarchy(node, cfg, Number(camera->ID()), *g, hv::hvRadialIlluminance,
                                  ri + QStringLiteral(" (") + SingleText(camera->x()) + ',' +
                                      SingleText(camera->y()) + ',' + SingleText(camera->z()) +
                                      ')',
                                  "RI", t);
      }
      FillDetailReportHierarchy(node, cfg, {}, *g, hv::hvILE, ile, "ILE", t);
    }
    AddRecordSheets(AddNode(tree, cfgNode, host_.Text(1791), QStringLiteral("SHEET_") + cfg), cfg,
                    grids, t);
  }
  // Added once, after the loop, so the observer values have a single check box for all
  // configurations.
  const NodeRef observers = AddNode(tree, root, host_.Text(1667), QStringLiteral("OBSERVERS"));
  AddCheckNode(tree, observers, host_.Text(95), QStringLiteral("VALUES2"), "VALUES", t.Values2);
}

}  // namespace mdlTree
