// frmDesign, the design window: the child window of the main window that
// shows the CAD view. It holds the CAD control the CAD link draws into and
// the picking services read points from, keeps the view filling it, selects
// the clicked object in the project tree, shows the cursor position in the
// view's coordinate line, draws the rubber band of a polyline being picked
// again after a repaint, and takes a solution dragged from the solutions list.
// The user cannot close it; the program closes it with CloseByProgram.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "platform/widgets/queued_once.h"
#include "platform/cad/control.h"
#include "platform/cad/view_widget.h"
#include "varizove/cadview/cad_link_host.h"

namespace varizove {

// What the design window asks of the main window, besides what the CAD link
// reads: the project tree and the hand-over of a dragged solution. A node is
// named by its key; an empty key is no node. Failures throw StatusError.
class DesignWindowHost : public CADLinkHost {
 public:
  // frmHierarchy: the node of `key` among the project's nodes, and the node
  // of a drawn object's label.
  virtual QString FindNode(const QString& key) = 0;
  virtual QString RetrieveNode(const QString& key) = 0;
  // Selects the node (none: the selection stays) and runs the node-selection
  // handling; `activate` also brings up the node's form.
  virtual void SelectNode(bool activate, const QString& node) = 0;
  // vedEdiradur: the chosen solution of the solutions list becomes a project.
  virtual void BatchToQuick() = 0;
};

class frmDesign : public QWidget {
  Q_OBJECT

 public:
  explicit frmDesign(DesignWindowHost& host, QWidget* parent = nullptr);
  ~frmDesign() override;

  // The CAD control the CAD link draws into, and its view.
  hv::cad::Control& Control() { return control_; }
  hv::cad::ViewWidget* vdDesign() const { return vdDesign_; }

  // The view a freshly started program shows: from the top, over the
  // origin, wire frame, no previous views, no cursor position in the
  // coordinate line; the viewport stays. A project that is opened or created
  // starts from it and frames its own drawing.
  void ResetView();

  // True while a picking procedure waits for clicks; setting it empties
  // vTempPolyline.
  bool PickMode() const { return pickMode_; }
  void PickMode(bool value);
  // The world points of the polyline being picked.
  std::vector<hv::cad::Vec3> vTempPolyline;
  // False around the activations the main window causes itself.
  bool UserActivate = true;

  // The help context F1 opens for a mode (1 design, 4 CAD result) while the
  // view has the focus; any other mode keeps the current one.
  void ChangeHelpID(std::int32_t mode);
  int HelpContextID() const { return helpContextID_; }

  // The activation handler: the tree selects the node of the mode. It runs
  // when the user brings the window forward among the main window's child
  // windows (a window of its own: on its own activation), never while a
  // modal window is open or a pick waits.
  void Form_Activate();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool UserMadeActivation() const;
  hv::widgets::QueuedOnce activation_{this, [this] { Form_Activate(); }};
  QString OnCursorMoved(double x, double y, double z);
  void OnViewRepainted();
  void OnMouseButtonDown(int button, int shift, double x, double y);
  void OnDragDropped(const QString& source);
  // The window the user moves and sizes: the MDI sub-window around the form,
  // or the form itself.
  QWidget* Frame();

  DesignWindowHost& host_;
  hv::cad::Control control_;
  hv::cad::ViewWidget* vdDesign_ = nullptr;
  bool pickMode_ = false;
  int helpContextID_ = 0;
};

}  // namespace varizove
