// A window that hosts one diagram control: it paints the control, passes
// button presses on as Click, and tells the control its size. The control
// keeps all state; the widget adds nothing to it.
#pragma once

#include <QWidget>

#include <memory>

#include "controls/photometric/diagramcontrol.h"

namespace hv::photometric {

class DiagramWidget : public QWidget {
  Q_OBJECT

 public:
  // A widget placed in a running program is in user mode unless the host
  // says otherwise (a form designer does).
  explicit DiagramWidget(std::shared_ptr<DiagramControl> control, QWidget* parent = nullptr,
                         bool userMode = true);
  ~DiagramWidget() override;

  const std::shared_ptr<DiagramControl>& Control() const { return control_; }
  // The status of the last paint: a failing drawing leaves what it drew.
  Status LastDrawStatus() const { return lastStatus_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void Click(int button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<DiagramControl> control_;
  int clickCookie_ = 0;
  Status lastStatus_;
};

}  // namespace hv::photometric
