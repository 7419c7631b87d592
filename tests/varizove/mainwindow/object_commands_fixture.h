// A loaded main window in the design mode over a free engine project, its
// tree filled, the real CAD link drawing into the design window, and the
// object dialogs replaced by recorders ("frmGridProperties 3").
#pragma once

#include <gtest/gtest.h>

#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/hvcompute.h"
#include "engine/project/project.h"
#include "mainwindow/main_window_fixture.h"
#include "platform/cad/control.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/mainwindow/object_dialogs.h"
#include "varizove/services/app_state.h"

namespace hvtest {

// Modal windows answered without an event loop: each is written down by its
// class and answered by `answer` (Cancel when none).
struct RecordingModalRun final : varizove::ModalRun {
  int Run(QDialog& window) override {
    shown << window.metaObject()->className();
    return answer ? answer(window) : QDialog::Rejected;
  }
  std::function<int(QDialog&)> answer;
  QStringList shown;
};

class ObjectCommandsTest : public MainWindowTest {
 protected:
  ObjectCommandsTest() : w(LoadWithRecorders()) {
    previousRun_ = varizove::SetModalRun(&modal);
    w.InstallProject(hv::Project::Create());
    w.Session().Mode(1);
  }
  ~ObjectCommandsTest() override {
    varizove::SetModalRun(previousRun_);
  }

  // The window with the object dialogs replaced by recorders, kept here so
  // that a test may put a real one back or script one.
  varizove::vedEdiradur& LoadWithRecorders() {
    options_.objectDialogs = std::make_shared<varizove::ObjectDialogs>();
    auto& d = *options_.objectDialogs;
    const auto record = [&d](const char* form) {
      return [&d, form](varizove::vedEdiradur&, std::int32_t id) { d.calls << QString("%1 %2").arg(form).arg(id); };
    };
    d.ShowGridProperties = record("frmGridProperties");
    d.ShowMaskProperties = record("frmMaskProperties");
    d.ShowObstructProperties = record("frmObstructProperties");
    d.ShowCameraProperties = record("frmCameraProperties");
    d.ShowObserverProperties = record("frmObserverProperties");
    d.ShowShapeProperties = record("frmShapeProperties");
    d.ShowObserversArray = record("frmObserversArray");
    d.ShowConfigurationProperties = record("frmConfigurationProperties");
    d.ShowGroupProperties = [&d](varizove::vedEdiradur&, std::int32_t cfg, std::int32_t group) {
      d.calls << QString("frmGroupProperties %1 %2 -1").arg(cfg).arg(group);
    };
    d.ShowStandardAssistant = [&d](varizove::vedEdiradur&) { d.calls << "frmStandardAssistant"; };
    d.ShowProjectProperties = [&d](varizove::vedEdiradur&, bool all) {
      d.calls << QString("frmProjectProperties ActiveAll %1").arg(all);
    };
    return LoadWindow();
  }
  varizove::ObjectDialogs& Dialogs() { return *options_.objectDialogs; }

  // The project drawn as it stands (its first configuration the active one)
  // and the design mode entered: the tools of a free project, the tree with
  // the project node selected.
  void Fill() {
    w.CadLink()->start();
    w.CadLink()->UpdateProject(w.CurrentProject(), 0, true, -1);
    w.ModeDesign(true, false);
  }

  hv::widgets::TreeModel& Tree() { return w.Hosts().Tree(); }
  QString SelectedKey() { return Tree().Key(Tree().SelectedNode()); }
  QString Label(const QString& key) { return Tree().Text(Tree().FindKey(key)); }
  // The keys of the children of the node `key`, in order.
  QStringList ChildKeys(const QString& key) {
    QStringList keys;
    for (auto n = Tree().FirstChild(Tree().FindKey(key)); Tree().Valid(n); n = Tree().NextSibling(n))
      keys << Tree().Key(n);
    return keys;
  }
  // Selects the node of `key` as a click does (the reaction runs).
  void Select(const QString& key) {
    const auto node = Tree().FindKey(key);
    ASSERT_TRUE(Tree().Valid(node)) << key.toStdString();
    w.Panes()->SelectNode(false, node);
  }
  // A grid of 2 by 2 points, which the CAD view draws (a new one has none).
  std::shared_ptr<hv::Grid> DrawableGrid() {
    auto grid = w.CurrentProject()->Grids()->Add().value();
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(grid->CountX(2).ok());
    EXPECT_TRUE(grid->CountY(2).ok());
    return grid;
  }
  void Run(const char* tool) { w.DispatchTool(QString::fromLatin1(tool)); }
  QStringList& Calls() { return Dialogs().calls; }
  QString Status() const { return w.ToolEditText("ID_StatusBar", "ID_Message"); }

  // The CAD view's insert labelled `key`; invalid when none.
  hv::cad::EntityRef Insert(const QString& key) {
    return w.CadLink()->RetrieveObject(key.toStdString());
  }
  bool Drawn(const QString& key) { return Insert(key).IsValid(); }
  bool DrawnSelected(const QString& key) {
    return Drawn(key) && w.CadLink()->SelectedObject() == Insert(key).Id();
  }

  varizove::vedEdiradur& w;
  RecordingModalRun modal;

 private:
  varizove::ModalRun* previousRun_ = nullptr;
};

}  // namespace hvtest
