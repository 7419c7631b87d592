// Plain stand-ins for the child windows, the panes, the CAD link and the
// project life cycle, each named after the one it stands for, so that the main
// window's load order and close query run whole until the real ones come.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cad/interaction.h"

namespace hv {
class Project;
}

namespace varizove {

// The CAD link and its host interface stand apart in a namespace of their own
// until the main window holds the real link of varizove/cadview: two classes
// of one name in one program would be two definitions of one class.
namespace stand_in {

// What the CAD link asks of the window that hosts it.
class CADLinkHost {
 public:
  virtual ~CADLinkHost() = default;
  // The design window's PickMode.
  virtual std::int32_t DesignPickMode() const = 0;
  // The application mode.
  virtual std::int32_t CurrentMode() const = 0;
  // Whether the CAD-result tree's node of `key` is checked.
  virtual bool IsNodeChecked(const QString& key) const = 0;
  // masterProject.
  virtual std::shared_ptr<hv::Project> CurrentProject() const = 0;
  // Smoothing: iso curves drawn as splines.
  virtual bool SmoothCurves() const = 0;
};

// The CAD link: the design window's CAD control and the interactive commands
// running in it.
class CADLink {
 public:
  explicit CADLink(CADLinkHost& host) : host_(host) {}
  CADLinkHost& Host() const { return host_; }
  QWidget* View() const { return view_; }
  void View(QWidget* view) { view_ = view; }
  // Empties the drawing.
  void Reset() { ++resets; }
  // Ends the open interactive commands that can be ended.
  void ResetOpenLoops() { openLoops = stubbornLoops; }
  bool OpenLoopsExist() const { return openLoops > 0; }

  int openLoops = 0;
  // Commands that refuse to end (a command waiting for its input).
  int stubbornLoops = 0;
  int resets = 0;

 private:
  CADLinkHost& host_;
  QWidget* view_ = nullptr;
};

}  // namespace stand_in

using stand_in::CADLink;
using stand_in::CADLinkHost;

// A named child or pane window.
class StandInWindow : public QWidget {
 public:
  StandInWindow(const char* name, QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(objectName());
  }
};

class frmHierarchy : public StandInWindow {
 public:
  frmHierarchy() : StandInWindow("frmHierarchy") {}
  // Empties the project tree.
  void FillNothingHierarchy() {
    ++emptied;
    checked.clear();
  }
  // The CAD-result tree's checked nodes.
  bool IsNodeChecked(const QString& key) const { return checked.contains(key); }
  // The node of a key (its key: every node is found), and its selection,
  // recorded as "activate key".
  QString FindNode(const QString& key) const { return key; }
  void SelectNode(bool activateForm, const QString& node) {
    selections << QString::number(activateForm ? 1 : 0) + QLatin1Char(' ') + node;
  }
  // Whether a node below the report tree's node of `key` is checked.
  bool ChildNodeChecked(const QString& key) const { return checkedBelow.contains(key); }
  QSet<QString> checked;
  QSet<QString> checkedBelow;
  QStringList selections;
  int emptied = 0;
};

class frmDesign : public StandInWindow {
 public:
  frmDesign() : StandInWindow("frmDesign") { cadControl = new StandInWindow("CAD", this); }
  QWidget* cadControl = nullptr;
  std::int32_t PickMode = 0;
  // The design view's drawing and its commands, without a widget.
  hv::cad::Control control;
  hv::cad::Interaction view{control};
  std::vector<hv::cad::Vec3> vTempPolyline;
};

}  // namespace varizove
