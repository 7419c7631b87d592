// The two panes over a recording main window: the real tree and property grid
// widgets, the English user-interface texts, the tree pictures of the main
// window, a CAD link and stand-ins that record their calls. The dialogs the
// panes open are the real ones, answered by a scripted modal run.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/hvcompute.h"
#include "selection/fixture_manager.h"
#include "tests/support/recording_pane_services.h"
#include "tests/varizove/dialogs/dialog_fixture.h"
#include "varizove/mainwindow/image_lists.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"
#include "varizove/sheets/sheet_grid.h"
#include "varizove/tree/frm_hierarchy.h"
#include "varizove/tree/frm_properties.h"
#include "varizove/tree/pane_host.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_panes.h"
#include "tests/support/picture_check.h"
#include "support/fake_session.h"

// (The dialogs' fixture also gives readable texts in failure messages.)

namespace treetest {

using hv::widgets::NodeRef;

// One line per CAD-link call, objects named by their tree key.
struct RecordingCad : mdlTree::TreeCad {
  std::int32_t IDCfg() const override { return shown; }
  void SelectObject(const QString& key) override { Log("SelectObject(" + key + ")"); }
  void SelectConfiguration(const QString& key) override { Log("SelectConfiguration(" + key + ")"); }
  void RefreshResult(const std::shared_ptr<hv::Project>&, const QString& mode) override {
    Log("RefreshResult(" + mode + ")");
  }
  void Refresh() override { Log("Refresh()"); }
  void AddGrid(const std::shared_ptr<hv::Grid>& g, const std::shared_ptr<hv::Masks>& m,
               bool s) override {
    Log(Obj("AddGrid", "GRID_", g->ID(), s) + " masks " + QString::number(m->Count()));
  }
  void AddGroup(const std::shared_ptr<hv::GroupLuminaires>& g, std::int32_t cfg, bool s) override {
    Log(Obj("AddGroup", "GRP_" + QString::number(cfg) + "#", g->ID(), s));
  }
  void AddObstruct(const std::shared_ptr<hv::Obstruct>& o, bool s) override {
    Log(Obj("AddObstruct", "OBSTRUCT_", o->ID(), s));
  }
  void AddMask(const std::shared_ptr<hv::Mask>& o, bool s) override {
    Log(Obj("AddMask", "MASK_", o->ID(), s));
  }
  void AddCamera(const std::shared_ptr<hv::Camera>& o, bool s) override {
    Log(Obj("AddCamera", "CAMERA_", o->ID(), s));
  }
  void AddObserver(const std::shared_ptr<hv::FullObserver>& o, bool s) override {
    Log(Obj("AddObserver", "OBSERVER_", o->ID(), s));
  }
  void AddShape(const std::shared_ptr<hv::Shape>& o, bool s) override {
    Log(Obj("AddShape", "SHAPE_", o->ID(), s));
  }
  void UpdateGrids(const std::shared_ptr<hv::Grids>& g,
                   const std::shared_ptr<hv::Masks>& m) override {
    Log("UpdateGrids(" + QString::number(g->Count()) + " grids, " + QString::number(m->Count()) +
        " masks)");
  }
  void RemoveGrid(const std::shared_ptr<hv::Grid>& o) override {
    Log(Obj("RemoveGrid", "GRID_", o->ID()));
  }
  void RemoveConfiguration(const std::shared_ptr<hv::Configuration>& o) override {
    Log(Obj("RemoveConfiguration", "CFG_", o->ID()));
  }
  void RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& g, std::int32_t cfg) override {
    Log(Obj("RemoveGroup", "GRP_" + QString::number(cfg) + "#", g->ID()));
  }
  void RemoveMask(const std::shared_ptr<hv::Mask>& o) override {
    Log(Obj("RemoveMask", "MASK_", o->ID()));
  }
  void RemoveCamera(const std::shared_ptr<hv::Camera>& o) override {
    Log(Obj("RemoveCamera", "CAMERA_", o->ID()));
  }
  void RemoveObstruct(const std::shared_ptr<hv::Obstruct>& o) override {
    Log(Obj("RemoveObstruct", "OBSTRUCT_", o->ID()));
  }
  void RemoveObserver(const std::shared_ptr<hv::FullObserver>& o) override {
    Log(Obj("RemoveObserver", "OBSERVER_", o->ID()));
  }
  void RemoveShape(const std::shared_ptr<hv::Shape>& o) override {
    Log(Obj("RemoveShape", "SHAPE_", o->ID()));
  }
  void ClearProject() override { Log("ClearProject()"); }
  void UpdateProject(const std::shared_ptr<hv::Project>&, std::int32_t iCfg, bool all,
                     std::int32_t iGrid) override {
    Log("UpdateProject(" + QString::number(iCfg) + ", " + (all ? "true" : "false") + ", " +
        QString::number(iGrid) + ")");
  }
  void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>&) override {
    Log("ZoomAllGridsOrSpacing()");
  }

  void Log(const QString& line) {
    calls.append(line);
    if (mirror) mirror->append(line);
    if (failOn == line.left(line.indexOf('('))) throw std::runtime_error("injected CAD failure");
  }
  static QString Obj(const char* name, const QString& prefix, std::int32_t id,
                     std::optional<bool> selected = {}) {
    QString s = QString::fromLatin1(name) + "(" + prefix + QString::number(id);
    if (selected) s += *selected ? ", true" : ", false";
    return s + ")";
  }

  QStringList calls;
  // A second list that also gets every line (to see the order among other calls).
  QStringList* mirror = nullptr;
  std::int32_t shown = -1;
  // A call name that throws, to show how a failure travels.
  QString failOn;
};

struct Message {
  QString text;
  int kind;
  friend bool operator==(const Message&, const Message&) = default;
  friend void PrintTo(const Message& m, std::ostream* os) {
    *os << m.kind << ':' << m.text.toStdString();
  }
};

// The main window as the panes see it.
class Host : public mdlTree::PaneHost,
             public mdlProject::ProjectLinks,
             public mdlStandard::StandardLinks,
             public mdlGlobal::StatusSink {
 public:
  Host() : grid(propertiesPane.lstProperties()) {
    (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR);
    images = varizove::MakeHierarchyList();
    hierarchyPane.lstHierarchy().SetImageList(&images);
    propertiesPane.lstProperties().SetDecimalSeparator(QChar('.'));
    previousSink = mdlGlobal::SetStatusSink(this);
  }
  ~Host() override {
    mdlGlobal::SetStatusSink(previousSink);
    mdlGlobal::ReleaseTextObjects();
  }

  // SheetHost.
  void ShowMessage(const QString& text, int kind) override { messages.push_back({text, kind}); }
  QString Text(std::int32_t id) override { return mdlGlobal::UIText(id); }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project, batch, mode); }
  QString SelectedNodeText() override { return Tree().Text(Tree().SelectedNode()); }
  hv::Status SetSelectedNodeText(const QString& text) override {
    Tree().SetText(Tree().SelectedNode(), text);
    return {};
  }
  hv::widgets::TreeModel& Tree() override { return hierarchyPane.lstHierarchy().Model(); }
  void SelectNode(bool activateForm) override { panes->SelectNode(activateForm, {}); }
  // StatusSink: the entry guard's reports.
  void ShowStatus(const QString& text, int kind) override { ShowMessage(text, kind); }

  // PaneHost.
  mdlSheet::SheetGrid& Properties() override { return grid; }
  hv::browser::PropertiesBrowser& lstProperties() override { return properties(); }
  const hv::selection::hvFixtureManager& FixtureManager() override { return catalogue; }
  mdlTree::TreeCad& CADlnk() override { return cad; }
  mdlProject::ProjectLinks& ProjectLinks() override { return *this; }
  mdlStandard::StandardLinks& StandardLinks() override { return *this; }
  mdlTree::PaneServices& Services() override { return *services; }
  bool ToolChecked(const QString& id) override { return checkedTools.contains(id); }
  void ToolEnabled(const QString& id, bool value) override {
    window.append("ToolEnabled(" + id + ", " + (value ? "true" : "false") + ")");
  }
  void RefreshToolbar() override { window.append("RefreshToolbar()"); }
  void ToFront(mdlTree::ChildWindow w) override {
    window.append(w == mdlTree::ChildWindow::Design ? "ToFront(frmDesign)"
                                                    : "ToFront(frmSolutions)");
  }
  void ProcessMessages() override {
    if (duringMessages) {
      auto run = std::move(duringMessages);
      run();
    }
  }
  void UserActivate(bool value) override {
    window.append(QString("UserActivate(") + (value ? "true" : "false") + ")");
  }
  void FocusTree() override { ++focus; }
  void EnableTree(bool value) override {
    window.append(QString("EnableTree(") + (value ? "true" : "false") + ")");
  }
  void PopupHelp(int number) override { popups.append(number); }
  bool CADMode() override { return cadMode; }
  QWidget* DialogOwner() override { return nullptr; }
  mdlGlobal::MatrixSelectionContext MatrixContext() override { return {}; }

  // ProjectLinks: recorded in `window`.
  void UpdateInternalAverage() override { window.append("UpdateInternalAverage()"); }
  void Limits(float xMin, float yMin, float xMax, float yMax) override {
    window.append(QStringLiteral("Limits(%1, %2, %3, %4)").arg(xMin).arg(yMin).arg(xMax).arg(yMax));
  }
  void FillDesignHierarchy(hv::Project&, bool SelectBatch, bool SelectSTD) override {
    window.append(QStringLiteral("FillDesignHierarchy(%1, %2)").arg(SelectBatch).arg(SelectSTD));
  }
  void UpdateProject(hv::Project&, std::int32_t iCfg, bool all, std::int32_t iGrid) override {
    window.append(QStringLiteral("UpdateProject(%1, %2, %3)").arg(iCfg).arg(all).arg(iGrid));
  }
  bool ViewSR() override { return true; }
  // StandardLinks (with ViewSR): recorded in `window`.
  void ActivateFullControl() override { window.append("ActivateFullControl()"); }
  void Beep() override { window.append("Beep()"); }

  hv::browser::PropertiesBrowser& properties() { return propertiesPane.lstProperties(); }

  mdlTree::frmHierarchy hierarchyPane;
  mdlTree::frmProperties propertiesPane;
  mdlSheet::GridOf<hv::browser::PropertiesBrowser> grid;
  hv::widgets::ImageList images;
  RecordingCad cad;
  hv::selection::hvFixtureManager catalogue;
  hvtest::RecordingPaneServices paneCalls;
  // The pane services in use: `paneCalls` unless a test swaps in its own.
  mdlTree::PaneServices* services = &paneCalls;
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::StandardBatch> batch;
  int mode = 1;
  hvtest::FakeSession session;
  QStringList checkedTools;
  std::vector<Message> messages;
  QStringList window;
  QList<int> popups;
  int focus = 0;
  bool cadMode = false;
  // Runs once inside the next ProcessMessages.
  std::function<void()> duringMessages;
  std::unique_ptr<mdlTree::TreePanes> panes;

 private:
  mdlGlobal::StatusSink* previousSink = nullptr;
};

// The host with its panes connected, and helpers to build projects.
struct Panes : ::testing::Test {
  Panes() {
    host.panes = std::make_unique<mdlTree::TreePanes>(host);
    host.hierarchyPane.Connect(*host.panes);
    host.propertiesPane.Connect(*host.panes);
  }
  mdlTree::TreePanes& panes() { return *host.panes; }
  hv::widgets::TreeModel& tree() { return host.Tree(); }
  QString SelectedKey() { return tree().Key(tree().SelectedNode()); }
  // Forgets what the stand-ins, the CAD link and the window heard so far.
  void Forget() {
    host.paneCalls.calls.clear();
    host.cad.calls.clear();
    host.window.clear();
    host.messages.clear();
    host.focus = 0;
  }
  // A row of the property grid by key: its value (invalid without the row),
  // and whether it is enabled.
  QVariant RowValue(const QString& key) { return host.properties().Value(key).value_or(QVariant()); }
  bool RowActive(const QString& key) { return host.properties().Model().Actived(key).value_or(false); }
  // Selects the node of `key` as a user's click does.
  void Click(const QString& key) {
    const NodeRef node = tree().FindKey(key);
    ASSERT_TRUE(tree().Valid(node)) << key.toStdString();
    tree().UserSelect(node);
  }

  Host host;
};

// A free project; objects are added by the tests.
inline std::shared_ptr<hv::Project> FreeProject() { return hv::Project::Create(); }

// The tree depth first: depth, key, text, picture, check style, check state,
// bold ("*" after the text).
inline QStringList Dump(const hv::widgets::TreeModel& tree) {
  QStringList lines;
  for (NodeRef n = tree.FirstChild(tree.Root()); tree.Valid(n); n = tree.NextInTree(n)) {
    lines.append(QStringLiteral("%1 %2 %3%4 [%5] %6/%7")
                     .arg(tree.Depth(n))
                     .arg(tree.Key(n), tree.Text(n), tree.Bold(n) ? "*" : "", tree.Picture(n))
                     .arg(static_cast<int>(tree.CheckStyle(n)))
                     .arg(tree.CheckState(n)));
  }
  return lines;
}

inline std::shared_ptr<hv::StandardProject> MakeStandard(const std::shared_ptr<hv::Project>& project,
                                                  hv::hvStandardType type) {
  EXPECT_TRUE(project->IsAStandard(true).ok());
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
  if (type != hv::hvUndefinedStandard) {
    EXPECT_TRUE(standard->Type(type).ok());
  }
  return standard;
}

inline void SavePicture(QWidget& pane, const QString& name) {
  pane.resize(260, 360);
  pane.show();
  hvtest::SavePicture(pane, name + ".png");
}

}  // namespace treetest
