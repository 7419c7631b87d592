// The tree control of the hierarchy pane and the report tree: a TreeModel
// (tree_model.h) that holds every node and decision, shown in a scrolled
// window. Forms work the nodes through Model() and connect to the
// notifications here.
//
// Notifications, besides the model's selected, preSelect and checkChanged
// (forwarded under the same names):
// - keyDown: a key went down, with the codes of key_codes.h; a handler that
//   sets the code to 0 swallows the key. The tree itself then moves the
//   selection with the arrow, Home and End keys, opens and closes branches
//   with Right and Left, and works the selected node's mark with Space.
// - doubleClicked, rightClicked: on a node (a right click does not select).
// - dragOver: a drag moves over the tree, with the name of the control that
//   started it (drag_source.h; empty for a drag from elsewhere) and the point
//   in pixels of the tree's inside. The handler sets `accept`; the drag then
//   shows the accept cursor, and the refuse cursor while it stays false.
// - dropped: an accepted drag was dropped, with the source name and point.
// - lostFocus: the input focus went to another control of the program (not
//   to a popup menu or another window, from which it comes back).
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>

#include "platform/widgets/tree_geometry.h"
#include "platform/widgets/tree_model.h"

namespace hv::widgets {

class ImageList;

class TreeControl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TreeControl(QWidget* parent = nullptr);
  ~TreeControl() override;

  TreeModel& Model() { return model_; }
  const TreeModel& Model() const { return model_; }
  // The node pictures' list (not owned).
  void SetImageList(const ImageList* images);

  // The node at a point of the tree's inside, in pixels; not valid where no
  // row lies.
  NodeRef NodeAt(QPoint point) const;
  // Where the rows shown are drawn.
  TreeGeometry Geometry() const;

 signals:
  void selected(hv::widgets::NodeRef node);
  void preSelect(hv::widgets::NodeRef node);
  void checkChanged(hv::widgets::NodeRef node);
  void keyDown(int& keyCode, int shift);
  void doubleClicked(hv::widgets::NodeRef node);
  void rightClicked(hv::widgets::NodeRef node);
  void dragOver(const QString& source, const QPoint& point, bool& accept);
  void dropped(const QString& source, const QPoint& point);
  void lostFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TreeMetrics Metrics() const;
  void Refresh();
  void SyncScrollBar();
  // Moves the selection `step` rows from the selected one (to the ends for
  // the Home and End keys).
  void MoveSelection(int step);
  bool AcceptsDrag(QDropEvent& event);

  TreeModel model_;
  bool syncPending_ = false;
};

}  // namespace hv::widgets
