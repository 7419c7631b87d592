// What the main window's commands share: the window's panes, views and
// project (a failure when one is missing), the exclusive and toggled tool
// states, and the table the commands are added to.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/project/project.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

namespace varizove::commands {

using W = vedEdiradur;

// What the helpers of the command files reach of the window beyond its public
// face (the commands themselves are the window's members).
struct WindowParts {
  static ObjectDialogs& Dialogs(W& w) { return *w.objectDialogs_; }
};

[[noreturn]] inline void Missing(const char* what = nullptr) {
  if (what) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER), QString::fromLatin1(what));
  throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
}

inline mdlTree::TreePanes& Tree(W& w) {
  if (!w.Panes()) Missing("No project tree");
  return *w.Panes();
}
inline CADLink& Cad(W& w) {
  if (!w.CadLink()) Missing("No CAD link");
  return *w.CadLink();
}
inline hv::Project& Project(W& w) {
  if (!w.CurrentProject()) Missing("No project");
  return *w.CurrentProject();
}
inline frmDesign& Design(W& w) {
  if (!w.Children().design) Missing("No design window");
  return *w.Children().design;
}
inline frmResult& Result(W& w) {
  if (!w.Children().result) Missing();
  return *w.Children().result;
}
inline frmSolutions& Solutions(W& w) {
  if (!w.Children().solutions) Missing();
  return *w.Children().solutions;
}
inline hv::reports::frmReport& Report(W& w) {
  if (!w.Children().report) Missing();
  return *w.Children().report;
}

// Whether `child` is the active document window.
inline bool ActiveIs(W& w, QWidget* child) {
  const QMdiSubWindow* active = w.MdiArea().activeSubWindow();
  return child && active && active->widget() == child;
}

// Exclusive choice: nothing when `tool` is checked; otherwise the others of
// the group unchecked and `tool` checked. Whether the choice changed.
inline bool ExclusiveChoice(W& w, const QString& tool, std::initializer_list<const char*> others) {
  if (w.ToolChecked(tool)) return false;
  for (const char* other : others) w.ToolChecked(QString::fromLatin1(other), false);
  w.ToolChecked(tool, true);
  return true;
}

// Exclusive switch: the partner unchecked and `tool` checked when the partner
// was checked, else `tool` toggled. The new state of `tool`.
inline bool ExclusiveSwitch(W& w, const QString& tool, const QString& partner) {
  if (w.ToolChecked(partner)) {
    w.ToolChecked(partner, false);
    w.ToolChecked(tool, true);
  } else {
    w.ToolChecked(tool, !w.ToolChecked(tool));
  }
  return w.ToolChecked(tool);
}

inline bool Toggle(W& w, const QString& tool) {
  w.ToolChecked(tool, !w.ToolChecked(tool));
  return w.ToolChecked(tool);
}

// The CAD result drawn again as values or iso-curves, as the band chooses.
inline void RefreshCADResult(W& w) {
  Cad(w).RefreshResult(w.Hosts(), w.CurrentProject(),
                       w.ToolChecked(QStringLiteral("ID_CADValues")) ? "V" : "I");
}

// The window's command table; `Simple` for the commands that do not read the
// name they were started by.
class Table {
 public:
  explicit Table(W& w) : w_(w) {}
  void Add(const char* name, W::ToolCommand command) {
    (void)w_.AddToolCommand(QString::fromLatin1(name), std::move(command));
  }
  void Simple(const char* name, std::function<void(W&)> run) {
    Add(name, [run = std::move(run)](W& w, const QString&) { run(w); });
  }

 private:
  W& w_;
};

}  // namespace varizove::commands
