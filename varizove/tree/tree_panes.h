// The project tree and the properties pane: the procedures that fill, query
// and select in the tree (frmHierarchy's and the main window's), the
// node-selected reaction, the routing of the property grid's edits to the
// sheets, the row buttons, and the handlers of both panes' notifications.
//
// Failures: the procedures throw mdlGlobal::StatusError to their caller (the
// tree painting is resumed on every path). The handlers (the On... members)
// are entry points: each runs inside the entry-point guard, which shows the
// failure's text as an error; the right-click handler keeps failures silent.
// NodeSelected traps its own failures: it lays the toolbar out again, beeps
// in the report mode and shows the text.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/widgets/tree_model.h"
#include "varizove/tree/node_route.h"
#include "varizove/tree/pane_host.h"

namespace hv {
class Configuration;
class Grid;
class Grids;
class Project;
}  // namespace hv

namespace hv::lifecycle {
struct Template;
}

namespace mdlTree {

using hv::widgets::NodeRef;

// The application modes.
enum Mode : int { kNoProject = 0, kDesign = 1, kResult = 2, kReport = 3, kCADResult = 4 };

// The name of the solutions list, the one drag source the tree takes.
inline const QString kSolutionsSource = QStringLiteral("spdSolutions");

class TreePanes : public QObject {
  Q_OBJECT

 public:
  // Connects to the host's tree model: selection, pre-selection, check change.
  explicit TreePanes(PaneHost& host);

  hv::widgets::TreeModel& Tree() const { return host_.Tree(); }

  // ---- frmHierarchy ----------------------------------------------------------
  // The numbers of the selected node's key; a failure without a selected node
  // or without that number.
  std::int32_t IDFirst() const;
  std::int32_t IDSecond() const;
  std::int32_t IDThirth() const;
  NodeRef FindNode(const QString& Key) const { return Tree().FindKey(Key); }
  NodeRef RetrieveNode(const QString& lbl) const { return FindNode(lbl); }
  // Selects the node (painting suspended, so the tree raises nothing) and
  // runs the reaction with RedrawAll; no node: the reaction alone.
  void SelectNode(bool ActivateForm, NodeRef node);
  // Selects the node of the key without the reaction; whether it was found.
  bool MoveToNode(const QString& ID);
  void Activate();

  // ---- the main window's tree procedures ------------------------------------
  void FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool SelectBatch,
                           bool SelectSTD);
  void FillConfigurationHierarchy(const hv::Project& project, bool Active);
  void FillNothingHierarchy();
  void ExpandAll();
  void CollapseAll();
  bool IsNodeSelected(const QString& key) const;
  static bool HasGridCalculation(const hv::Project& project, std::int32_t code);
  // Refills the group nodes under the current node.
  void FillGroupsHierarchy(const hv::Configuration& Cfg);
  // The result tree, the CAD-result tree with its first checks, and the
  // report tree checked from `t`; no project leaves the tree empty.
  void FillResultHierarchy(const std::shared_ptr<hv::Project>& project);
  void FillCADResultHierarchy(const std::shared_ptr<hv::Project>& project);
  void FillReportHierarchy(const std::shared_ptr<hv::Project>& project,
                           const hv::lifecycle::Template& t);
  // Under `nSub1`, the node of the quantity `Code` of grid `g` with its values
  // node and, for a rectangular or polar grid of at least 2 by 2 points that
  // does not compute ILE, its iso-curve and gradient nodes; nothing when the
  // grid does not compute the quantity.
  void FillDetailReportHierarchy(NodeRef nSub1, const QString& IDCfg, const QString& IDExt,
                                 const hv::Grid& g, std::int32_t Code, QString Label,
                                 const QString& Prefix, const hv::lifecycle::Template& t);
  // Whether the first node keyed `key` is checked (state 1 or 2).
  bool IsNodeChecked(const QString& key) const;
  // Whether a check box below the first node keyed `key` is in state 1.
  bool ChildNodeChecked(const QString& key) const;

  // The node NodeSelected took up last (lastNode); not valid after a rebuild.
  NodeRef CurrentNode() const { return lastNode_; }

  // The reaction to the selected node. Entered again while it lets messages
  // run, the call is deferred until the running one ends; of several deferred
  // calls only the last runs.
  void NodeSelected(int Mode, bool RedrawAll, bool ActivateForm, bool JusteUpadteDec);

  // Applies a committed row value to the object of the selected node and
  // redraws it; nothing without a selected node.
  void ModifyObject(const QString& Key, const QVariant& NewValue, bool& Cancel);
  // A row button: asks the user by the row key, writes the rows, routes.
  void RowButton(const QString& Key);

  // ---- handlers of the tree ------------------------------------------------
  void OnSelected();
  void OnPreSelect(NodeRef node);
  void OnCheckChanged(NodeRef node);
  // Delete in the design mode; `keyCode` set to 0 swallows the key.
  void OnKeyDown(int& keyCode);
  void OnDoubleClick(NodeRef node);
  void OnRightClick(NodeRef node);
  // Whether a drag from `source` may be dropped on `node`.
  bool OnDragOver(const QString& source, NodeRef node) const;
  void OnDrop(const QString& source, NodeRef node);
  void OnTreeLostFocus();

  // ---- handlers of the property grid -----------------------------------------
  void OnValidateBeforeChange(const QString& Key, QVariant& NewValue, bool& Cancel);
  void OnButtonClick(const QString& Key);
  void OnGridHelp();
  void OnGridLostFocus();

 private:
  struct Call {
    int mode;
    bool redrawAll, activateForm, justeUpadteDec;
  };
  void RunNodeSelected(const Call& call);
  void React(const NodeRoute& route, const Call& call);
  void ShowResult(const NodeRoute& route, const Call& call);
  void DeleteSelected();
  void Route(const QString& key, const QVariant& value);
  QString SelectedKey() const;
  void AddResultNodes(NodeRef parent, const hv::Project& project, const hv::Grid& grid,
                      const QString& cfg, bool cad, bool checkLeading);
  void FillResults(const std::shared_ptr<hv::Project>& project, bool cad);
  void FillStandardGrids(NodeRef root, const hv::Project& project,
                         const hv::lifecycle::Template& t);
  void AddRecordSheets(NodeRef sheets, const QString& cfg, const hv::Grids& grids,
                       const hv::lifecycle::Template& t);
  void FillFreeConfigurations(NodeRef root, const hv::Project& project,
                              const hv::lifecycle::Template& t);

  PaneHost& host_;
  NodeRef lastNode_;
  bool reacting_ = false;
  std::optional<Call> deferred_;
};

}  // namespace mdlTree
