#include "controls/viewer/viewer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include "controls/viewer/arrangement_pictures.h"

namespace hv::standardviewer {

Viewer::Viewer(QWidget* parent) : QWidget(parent), backColor_(Qt::white) {
  // A host can move the control but not change its size.
  setFixedSize(kSurfaceWidth, kSurfaceHeight);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

Viewer::~Viewer() = default;

void Viewer::Standard(std::shared_ptr<const StandardViewSource> New_Standard) {
  standard_ = std::move(New_Standard);
  emit PropertyChanged(QStringLiteral("Standard"));
}

void Viewer::BackColor(const QColor& New_BackColor) {
  backColor_ = New_BackColor;
  update();
  emit PropertyChanged(QStringLiteral("BackColor"));
}

void Viewer::Font(const QFont& New_Font) {
  setFont(New_Font);
  update();
  emit PropertyChanged(QStringLiteral("Font"));
}

Status Viewer::Refresh() {
  if (!standard_) return Status(Code::E_POINTER);
  HV_ASSIGN(const int number, SelectArrangementPicture(*standard_, layout_));
  // A case without a picture leaves the surface to its background: the
  // previous picture would show another project's figures.
  pictureNumber_ = number;
  picture_ = number ? ArrangementPicture(number) : QImage();
  repaint();
  return {};
}

Status Viewer::Paint(QPainter& painter) const {
  painter.fillRect(QRect(0, 0, kSurfaceWidth, kSurfaceHeight), backColor_);
  if (picture_.isNull()) return {};
  // The lanes of a far carriageway run on past the picture's edge, as its
  // road does: they end where the picture ends.
  painter.save();
  painter.setClipRect(QRect(0, 0, kSurfaceWidth, kSurfaceHeight), Qt::IntersectClip);
  painter.drawImage(QPoint(0, 0), picture_);
  if (!standard_) {
    painter.restore();
    return {};
  }

  const QSize surface(kSurfaceWidth, kSurfaceHeight);
  const QFontMetricsF metrics(font(), painter.device());
  Overlay overlay;
  Status status = DrawArrangementLanes(*standard_, layout_, surface, overlay);
  if (status.ok())
    status = DrawDimensionTexts(*standard_, layout_, surface,
                                [&](const QString& text) { return metrics.horizontalAdvance(text); }, overlay);
  // What was gathered before a refusal is still drawn; the rest of the paint stops.
  PaintOverlay(painter, overlay, font());
  painter.restore();
  return status;
}

void Viewer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter).ignore();
}

QColor Viewer::AmbientBackColor() const { return palette().color(QPalette::Button); }

QFont Viewer::AmbientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(this); }

void Viewer::WriteProperties(QVariantMap& bag) const {
  if (backColor_ != AmbientBackColor()) bag.insert(QStringLiteral("BackColor"), backColor_);
  else bag.remove(QStringLiteral("BackColor"));
  if (font() != AmbientFont()) bag.insert(QStringLiteral("Font"), font());
  else bag.remove(QStringLiteral("Font"));
}

void Viewer::ReadProperties(const QVariantMap& bag) {
  backColor_ = bag.value(QStringLiteral("BackColor"), AmbientBackColor()).value<QColor>();
  setFont(bag.value(QStringLiteral("Font"), AmbientFont()).value<QFont>());
  update();
}

}  // namespace hv::standardviewer
