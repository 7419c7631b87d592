// frmProperties: the properties pane, caption "Properties", holding the
// property grid lstProperties. Its validation, button, help and focus
// notifications go to the panes' handlers.
#pragma once

#include <QWidget>

#include "controls/browser/properties_browser.h"

namespace mdlTree {

class TreePanes;

class frmProperties : public QWidget {
  Q_OBJECT

 public:
  explicit frmProperties(QWidget* parent = nullptr);
  hv::browser::PropertiesBrowser& lstProperties() const { return *grid_; }
  void Connect(TreePanes& panes);

 signals:
  // The focus left the grid for a control outside it.
  void gridLostFocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  hv::browser::PropertiesBrowser* grid_;
};

}  // namespace mdlTree
