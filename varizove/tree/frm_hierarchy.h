// frmHierarchy: the hierarchy pane, caption "Hierarchy", holding the project
// tree lstHierarchy. Its notifications go to the panes' handlers; F1 is
// swallowed while the pane has the focus.
#pragma once

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/widgets/tree_control.h"

namespace mdlTree {

class TreePanes;

// The least height of each pane of the main window: three rows of text in
// `metrics` below a header row.
inline int PaneMinimumHeight(const QFontMetrics& metrics) { return 4 * std::max(18, metrics.height() + 4); }

class frmHierarchy : public QWidget {
  Q_OBJECT

 public:
  explicit frmHierarchy(QWidget* parent = nullptr);
  hv::widgets::TreeControl& lstHierarchy() const { return *tree_; }
  // Hands the tree's key, click, drag and focus notifications to `panes`
  // (which takes the model's selection and check notifications itself).
  void Connect(TreePanes& panes);

 protected:
  // Keeps F1 from the main window's help key while the tree has the focus.
  bool event(QEvent* event) override;

 private:
  hv::widgets::TreeControl* tree_;
};

}  // namespace mdlTree
