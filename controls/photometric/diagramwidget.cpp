#include "controls/photometric/diagramwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace hv::photometric {

DiagramWidget::DiagramWidget(std::shared_ptr<DiagramControl> control, QWidget* parent,
                             bool userMode)
    : QWidget(parent), control_(std::move(control)) {
  control_->AttachWindow(this);
  control_->SetAmbientUserMode(userMode);
  clickCookie_ = control_->AdviseClick([this](int button) { emit Click(button); });
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

DiagramWidget::~DiagramWidget() {
  control_->UnadviseClick(clickCookie_);
  if (control_->Window() == this) control_->AttachWindow(nullptr);
}

QSize DiagramWidget::sizeHint() const { return QSize(400, 400); }

QSize DiagramWidget::minimumSizeHint() const {
  // 20 mm by 10 mm, the smallest extent a control accepts.
  return QSize(HimetricToPixels(2000, logicalDpiX()), HimetricToPixels(1000, logicalDpiY()));
}

void DiagramWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  lastStatus_ = control_->DrawDiagram(painter, rect(), true, true);
}

void DiagramWidget::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: control_->FireClick(hvLeftButton); break;
    case Qt::MiddleButton: control_->FireClick(hvMiddleButton); break;
    case Qt::RightButton: control_->FireClick(hvRightButton); break;
    default: break;
  }
  QWidget::mousePressEvent(event);
}

void DiagramWidget::resizeEvent(QResizeEvent* event) {
  control_->SetExtent(QSize(PixelsToHimetric(event->size().width(), logicalDpiX()),
                            PixelsToHimetric(event->size().height(), logicalDpiY())));
  QWidget::resizeEvent(event);
}

}  // namespace hv::photometric
