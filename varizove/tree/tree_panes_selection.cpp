// TreePanes: the node-selected reaction.
#include <exception>

#include "engine/hvcompute.h"
#include "platform/widgets/presenter.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/sheets/camera_sheet.h"
#include "varizove/sheets/collection_ops.h"
#include "varizove/sheets/grid_result_rows.h"
#include "varizove/sheets/grid_sheet.h"
#include "varizove/sheets/group_sheet.h"
#include "varizove/sheets/mask_sheet.h"
#include "varizove/sheets/observer_sheet.h"
#include "varizove/sheets/project_sheet.h"
#include "varizove/sheets/obstruct_sheet.h"
#include "varizove/sheets/shape_sheet.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/solutions/batch_statistics.h"
#include "varizove/tree/pane_services.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_panes.h"

namespace mdlTree {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

// Turns a missing number into a type-mismatch StatusError, so a key lacking a needed number ends
// in RunNodeSelected's catch block instead of an empty optional being read.
std::int32_t Need(const std::optional<std::int32_t>& id) {
  if (!id) throw mdlGlobal::StatusError(hv::Code::DISP_E_TYPEMISMATCH);
  return *id;
}

}  // namespace

// Handles one selection at a time. Reactions pump messages, which can deliver another selection
// while one is still running; the nested call is parked in deferred_ and returns at once, and the
// outer loop runs it afterwards. There is a single slot, so if B and then C arrive during A, A
// runs, then C, and B is dropped.
void TreePanes::NodeSelected(int Mode, bool RedrawAll, bool ActivateForm, bool JusteUpadteDec) {
  const Call call{Mode, RedrawAll, ActivateForm, JusteUpadteDec};
  if (reacting_) {
    deferred_ = call;
    return;
  }
  reacting_ = true;
  std::optional<Call> next = call;
  while (next) {
    const Call current = *next;
    // Emptied before the run, so that whatever it holds afterwards arrived during that run.
    // Without this the loop would repeat the same call forever.
    deferred_.reset();
    RunNodeSelected(current);
    next = deferred_;
  }
  // Reached only if RunNodeSelected lets no exception out; otherwise reacting_ would stay set and
  // later selections would merely be parked.
  reacting_ = false;
}

// Reacts only when the key differs from the last one shown or redrawAll is set. Any exception
// thrown on the way, from a bad key to a failed sheet, lands in the catch block here.
void TreePanes::RunNodeSelected(const Call& call) {
  try {
    hv::widgets::TreeModel& tree = Tree();
    const NodeRef selected = tree.SelectedNode();
    const QString key =
        tree.HoldsNodes() && tree.Valid(selected) ? tree.Key(selected) : kNothingKey;
    // Compares keys, not node references. Validity is tested first because lastNode_ may refer to
    // a node that is no longer in the tree; such a node counts as a change.
    const bool isNew = !tree.Valid(lastNode_) || tree.Key(lastNode_) != key;
    if (isNew || call.redrawAll) {
      // Switched off for each reaction; the Standard case of React switches it on again.
      host_.ToolEnabled(QStringLiteral("ID_AssistantStandard2"), false);
      // Stored before React runs, so a node whose reaction throws still counts as the last one.
      // Selecting it again then reacts only with redrawAll.
      lastNode_ = selected;
      React(RouteNode(key), call);
    }
    host_.FocusTree();
  } catch (...) {
    // Captured first, so that the original failure is still at hand for HandleFailure after the
    // toolbar work.
    const std::exception_ptr failure = std::current_exception();
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] {
      host_.RefreshToolbar();
      if (call.mode == kReport) hv::widgets::Beep();
    });
    mdlGlobal::HandleFailure(failure, mdlGlobal::GuardPolicy::Report);
  }
}

// Fills the property sheet for the routed node, then arranges windows and panes according to the
// mode. Sheets are mostly filled first, so a failed lookup or fill throws before the design view
// is touched.
void TreePanes::React(const NodeRoute& route, const Call& call) {
  PaneServices& services = host_.Services();
  TreeCad& cad = host_.CADlnk();
  mdlSheet::SheetGrid& grid = host_.Properties();
  // The local shared_ptr keeps the project alive while ProcessMessages lets other code run in the
  // middle of a case.
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  const int mode = call.mode;
  auto toFront = [&](ChildWindow window) {
    if (call.activateForm) host_.ToFront(window);
  };
  auto noPanel = [&] {
    services.SelectView(0);
    services.EnabledResultTools(false);
  };
  // Bring the design window up, let it show, highlight `key` (empty: none).
  auto designAndHighlight = [&](const QString& key) {
    toFront(ChildWindow::Design);
    host_.ProcessMessages();
    cad.SelectObject(key);
  };
  // Checked on demand rather than at the top, because Nothing, Other and Solutions must also work
  // with no project open.
  auto requireProject = [&]() -> hv::Project& {
    if (!project) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
    return *project;
  };
  auto collection = [&](const auto& items) {
    ThrowIfFailed(mdlCollection::FillCollectionProperties(grid, host_, items, mode));
  };
  // Empty when the key has no first number. The cases that append it to a block name have already
  // passed route.first through Need.
  const QString first = route.first ? QString::number(*route.first) : QString();
  // The sheet of the object of the key's first number, and its block highlighted.
  auto objectSheet = [&](const auto& items, const char* prefix, const auto& fill) {
    // The key's number is an ID, not a position. With prefix CAMERA_ and first number 4, camera ID
    // 4 fills the sheet and block CAMERA_4 is highlighted.
    ThrowIfFailed(fill(*ValueOrThrow(items.ItemFromID(Need(route.first)))));
    designAndHighlight(QLatin1String(prefix) + first);
  };

  switch (route.row) {
    case NodeRow::Nothing:
    case NodeRow::Other:
      mdlGlobal::ClearProperties(host_.lstProperties());
      return;
    case NodeRow::Solutions:
      // Paired with UserActivate(true) at the end of the case; a return added in between must
      // restore it too.
      host_.UserActivate(false);
      ThrowIfFailed(varizove::ShowBatchStatistics(host_.lstProperties(), host_.Session().Batch().get()));
      toFront(ChildWindow::Solutions);
      host_.ProcessMessages();
      services.ModeSolutions(true);
      host_.ProcessMessages();
      host_.UserActivate(true);
      return;
    case NodeRow::Project:
      host_.UserActivate(false);
      ThrowIfFailed(
          mdlProject::FillProjectProperties(grid, host_, host_.ProjectLinks(), &requireProject(), mode));
      if (mode == kDesign) {
        toFront(ChildWindow::Design);
        host_.ProcessMessages();
        services.ModeSolutions(false);
        host_.ProcessMessages();
        cad.SelectObject(QString());
      } else if (mode == kResult) {
        // The project can be dereferenced directly because requireProject has already thrown if
        // there was none.
        services.FillSummary(*project);
        services.SelectView(3);
        services.EnabledResultTools(false);
      }
      host_.UserActivate(true);
      return;
    case NodeRow::Standard:
      host_.UserActivate(false);
      host_.ToolEnabled(QStringLiteral("ID_AssistantStandard2"), true);
      ThrowIfFailed(mdlStandard::FillStandardProperties({grid, host_, host_.StandardLinks()},
                                                        &requireProject(), mode));
      toFront(ChildWindow::Design);
      host_.ProcessMessages();
      // Leaves the solutions mode that the Solutions case switches on.
      services.ModeSolutions(false);
      host_.ProcessMessages();
      host_.UserActivate(true);
      return;
    case NodeRow::Grids:
    case NodeRow::Configurations:
      if (route.row == NodeRow::Grids)
        collection(*requireProject().Grids());
      else
        collection(*requireProject().Configurations());
      if (mode == kDesign) {
        toFront(ChildWindow::Design);
        // Here the highlight is cleared before messages are processed, the reverse of
        // designAndHighlight, so swapping in that helper would change the order.
        cad.SelectObject(QString());
        host_.ProcessMessages();
      } else if (mode == kResult) {
        noPanel();
      } else if (mode == kCADResult && route.row == NodeRow::Grids) {
        host_.ProcessMessages();
      }
      return;
    case NodeRow::Observers:
      collection(*requireProject().Observers());
      if (mode == kDesign)
        designAndHighlight(QString());
      else if (mode == kResult)
        noPanel();
      return;
    // From here to Groups, the collection nodes go to the design window whatever the mode; the
    // mode only reaches the sheet filler.
    case NodeRow::Cameras:
      collection(*requireProject().Cameras());
      designAndHighlight(QString());
      return;
    case NodeRow::Masks:
      collection(*requireProject().Masks());
      designAndHighlight(QString());
      return;
    case NodeRow::Obstructs:
      collection(*requireProject().Obstructs());
      designAndHighlight(QString());
      return;
    case NodeRow::Shapes:
      collection(*requireProject().Shapes());
      designAndHighlight(QString());
      return;
    case NodeRow::Groups: {
      const auto cfg =
          ValueOrThrow(requireProject().Configurations()->ItemFromID(Need(route.first)));
      collection(*cfg->GroupsLuminaires());
      designAndHighlight(QString());
      return;
    }
    case NodeRow::Grid: {
      // Other modes leave before any number is demanded, so the sheet stays as it was.
      if (mode != kDesign && mode != kResult && mode != kCADResult) return;
      // The grid's ID sits in a different place per mode. For numbers 3 and 7, design mode opens
      // grid 3, while both result modes open grid 7.
      const std::int32_t id = mode == kDesign ? Need(route.first) : Need(route.second);
      const auto item = ValueOrThrow(requireProject().Grids()->ItemFromID(id));
      ThrowIfFailed(mdlGrid::FillGridProperties(grid, host_, *item, mode));
      if (mode == kDesign)
        designAndHighlight(QStringLiteral("GRID_") + first);
      else if (mode == kResult)
        noPanel();
      else
        host_.ProcessMessages();
      return;
    }
    case NodeRow::Configuration: {
      const auto cfg =
          ValueOrThrow(requireProject().Configurations()->ItemFromID(Need(route.first)));
      ThrowIfFailed(mdlConfiguration::FillConfigurationProperties(grid, host_, *cfg, mode));
      if (mode == kDesign || mode == kCADResult)
        designAndHighlight(QString());
      else if (mode == kResult)
        noPanel();
      return;
    }
    case NodeRow::Group: {
      const auto cfg =
          ValueOrThrow(requireProject().Configurations()->ItemFromID(Need(route.first)));
      // Group IDs are looked up within their configuration, so both numbers are needed. Numbers 3
      // and 7 give the block name GRP_3#7.
      const auto group = ValueOrThrow(cfg->GroupsLuminaires()->ItemFromID(Need(route.second)));
      ThrowIfFailed(mdlGroup::FillGroupProperties(grid, host_, *group, mode));
      designAndHighlight(QStringLiteral("GRP_") + first + QLatin1Char('#') +
                         QString::number(*route.second));
      return;
    }
    case NodeRow::Camera:
      return objectSheet(*requireProject().Cameras(), "CAMERA_", [&](hv::Camera& item) {
        return mdlCamera::FillCameraProperties(grid, host_, item, mode);
      });
    case NodeRow::Obstruct:
      return objectSheet(*requireProject().Obstructs(), "OBSTRUCT_", [&](hv::Obstruct& item) {
        return mdlObstruct::FillObstructProperties(grid, host_, item, mode);
      });
    case NodeRow::Mask:
      return objectSheet(*requireProject().Masks(), "MASK_", [&](hv::Mask& item) {
        return mdlMask::FillMaskProperties(grid, host_, item, mode);
      });
    case NodeRow::Shape:
      return objectSheet(*requireProject().Shapes(), "SHAPE_", [&](hv::Shape& item) {
        return mdlShape::FillShapeProperties(grid, host_, item, mode);
      });
    // In design mode the first number is the observer's ID. In result mode the first is the
    // configuration and the second the observer. Other modes only require a project.
    case NodeRow::Observer: {
      hv::Project& p = requireProject();
      if (mode == kDesign) {
        const auto observer = ValueOrThrow(p.Observers()->ItemFromID(Need(route.first)));
        ThrowIfFailed(mdlObserver::FillObserverProperties(grid, host_, *observer, *p.Grids(), kDesign));
        designAndHighlight(QStringLiteral("OBSERVER_") + first);
      } else if (mode == kResult) {
        noPanel();
        const auto observer = ValueOrThrow(p.Observers()->ItemFromID(Need(route.second)));
        // FillObserverResults takes the observer as an object but the configuration as an index,
        // hence the conversion from its ID.
        const std::int32_t cfgIndex =
            ValueOrThrow(p.Configurations()->IndexFromID(Need(route.first)));
        ThrowIfFailed(mdlObserver::FillObserverResults(grid, host_, *observer, kResult, cfgIndex));
      }
      return;
    }
    case NodeRow::Result:
      if (mode == kResult) {
        ShowResult(route, call);
      } else if (mode == kCADResult) {
        mdlGlobal::ClearProperties(host_.lstProperties());
        host_.ProcessMessages();
      }
      return;
  }
}

// Shows one result: first number configuration, second grid, third an extra whose meaning depends
// on route.code. IDs are turned into indexes once, and the same values then feed the grid values,
// the property sheet and the view, which must stay in agreement.
void TreePanes::ShowResult(const NodeRoute& route, const Call& call) {
  PaneServices& services = host_.Services();
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  if (!project) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  // Done before the lookups, so the view and result tools have already changed if an ID turns out
  // not to exist.
  services.SelectView(host_.ToolChecked(QStringLiteral("ID_ViewGrid")) ? 2 : 1);
  services.EnabledResultTools(true);
  const std::int32_t gridIndex = ValueOrThrow(project->Grids()->IndexFromID(Need(route.second)));
  const std::int32_t cfgIndex =
      ValueOrThrow(project->Configurations()->IndexFromID(Need(route.first)));
  // Stays -1 unless the code is 16 or 32, and only those two demand a third number. With third
  // number 5, code 16 passes the index of camera ID 5, code 32 passes 5 itself, and other codes
  // pass -1.
  std::int32_t extra = -1;
  if (route.code == 16) extra = ValueOrThrow(project->Cameras()->IndexFromID(Need(route.third)));
  if (route.code == 32) extra = Need(route.third);
  services.FillGridValues(*project, cfgIndex, gridIndex, route.code, extra);
  ThrowIfFailed(mdlGrid::FillGridResults(host_.Properties(), host_, *project, kResult, route.code,
                                         cfgIndex, gridIndex, extra));
  // The only step that receives justeUpadteDec; the values and the sheet are refilled regardless
  // of it.
  services.FillView(call.justeUpadteDec, *project, route.code, cfgIndex, gridIndex, extra);
}

}  // namespace mdlTree
