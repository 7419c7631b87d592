#include "controls/statebutton/state_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace hv::statebutton {

void DrawEdge(QPainter& painter, const QRect& rect, Edge edge, const QPalette& palette) {
  if (edge == Edge::None || rect.width() < 1 || rect.height() < 1) return;
  // Outer and inner rings: colours of the top-left and of the bottom-right sides.
  const QColor hilight = palette.color(QPalette::Light);
  const QColor light = palette.color(QPalette::Midlight);
  const QColor shadow = palette.color(QPalette::Dark);
  const QColor dark = palette.color(QPalette::Shadow);
  struct Ring {
    QColor topLeft, bottomRight;
  };
  const Ring outer = edge == Edge::Raised ? Ring{light, dark} : Ring{shadow, hilight};
  const Ring inner = edge == Edge::Raised ? Ring{hilight, shadow} : Ring{dark, light};

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  auto ring = [&](const QRect& r, const Ring& c) {
    if (r.width() < 1 || r.height() < 1) return;
    painter.setPen(c.topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(c.bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
  };
  ring(rect, outer);
  ring(rect.adjusted(1, 1, -1, -1), inner);
  painter.restore();
}

QPoint FaceOrigin(QSize button, QSize face) {
  // Arithmetic shift: halves round toward minus infinity on both signs.
  return {(button.width() - face.width()) >> 1, (button.height() - face.height()) >> 1};
}

bool IsBlankGroup(const QString& group) {
  for (QChar c : group)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

StateButton::StateButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

StateButton::~StateButton() = default;

QSize StateButton::sizeHint() const { return {27, 27}; }

void StateButton::Enabled(bool value) {
  setEnabled(value);
  repaint();
  emit PropertyChanged(QStringLiteral("Enabled"));
}

void StateButton::Value(bool value) {
  value_ = value;
  Update();
  emit PropertyChanged(QStringLiteral("Value"));
  emit Changed();
}

void StateButton::Group(const QString& value) {
  group_ = value;
  emit PropertyChanged(QStringLiteral("Group"));
}

void StateButton::Picture(const QPixmap& value) {
  picture_ = value;
  update();
  emit PropertyChanged(QStringLiteral("Picture"));
}

void StateButton::PictureDisabled(const QPixmap& value) {
  pictureDisabled_ = value;
  update();
  emit PropertyChanged(QStringLiteral("PictureDisabled"));
}

void StateButton::Update() {
  update();
  if (IsBlankGroup(group_) || !value_) return;
  // Every button of the same window, whatever panel holds it; buttons of
  // other windows (a dialog owned by this one) are not members.
  QWidget* form = window();
  const auto buttons = form->findChildren<StateButton*>();
  for (StateButton* other : buttons) {
    if (other == this || other->window() != form) continue;
    if (other->group_ == group_) other->Reset();
  }
}

void StateButton::UpRaised(bool value) {
  upRaised_ = value;
  update();
  emit PropertyChanged(QStringLiteral("UpRaised"));
}

void StateButton::Reset() {
  value_ = false;
  update();
  emit PropertyChanged(QStringLiteral("Value"));
}

void StateButton::TwoState(bool value) {
  twoState_ = value;
  emit PropertyChanged(QStringLiteral("TwoState"));
}

void StateButton::AutoRedraw(bool value) {
  autoRedraw_ = value;
  emit PropertyChanged(QStringLiteral("AutoRedraw"));
}

void StateButton::WriteProperties(QVariantMap& bag) const {
  auto put = [&](const char* name, const QVariant& value, bool isDefault) {
    if (isDefault) bag.remove(QLatin1String(name));
    else bag.insert(QLatin1String(name), value);
  };
  put("Enabled", isEnabled(), isEnabled());
  put("Value", value_, !value_);
  put("Group", group_, group_.isEmpty());
  put("Picture", picture_, picture_.isNull());
  put("PictureDisabled", pictureDisabled_, pictureDisabled_.isNull());
  put("UpRaised", upRaised_, !upRaised_);
  put("TwoState", twoState_, twoState_);
  put("AutoRedraw", autoRedraw_, !autoRedraw_);
}

void StateButton::ReadProperties(const QVariantMap& bag) {
  setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
  value_ = bag.value(QStringLiteral("Value"), false).toBool();
  group_ = bag.value(QStringLiteral("Group")).toString();
  picture_ = bag.value(QStringLiteral("Picture")).value<QPixmap>();
  pictureDisabled_ = bag.value(QStringLiteral("PictureDisabled")).value<QPixmap>();
  upRaised_ = bag.value(QStringLiteral("UpRaised"), false).toBool();
  twoState_ = bag.value(QStringLiteral("TwoState"), true).toBool();
  autoRedraw_ = bag.value(QStringLiteral("AutoRedraw"), false).toBool();
  update();
}

void StateButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const QPixmap& face = isEnabled() || pictureDisabled_.isNull() ? picture_ : pictureDisabled_;
  if (!face.isNull()) {
    const QSize faceSize = face.deviceIndependentSize().toSize();
    painter.drawPixmap(FaceOrigin(size(), faceSize), face);
  }
  DrawEdge(painter, rect(), value_ ? Edge::Sunken : (upRaised_ ? Edge::Raised : Edge::None), palette());
  if (focus_) {
    // A dotted line drowned in the small pictures of the assistants' buttons:
    // the focus shows as a solid ring of the highlight colour inside the edge,
    // over the picture.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    for (int inset : {2, 3}) painter.drawRect(QRect(inset, inset, width() - 1 - 2 * inset, height() - 1 - 2 * inset));
  }
}

bool StateButton::Inside(QPointF p) const {
  return p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
}

void StateButton::UserToggle() {
  if (!IsBlankGroup(group_) && value_) return;  // a member of a group is not released by the user
  bool proposed = !value_;
  emit Checked(proposed);
  if (proposed != value_) Value(proposed);
}

void StateButton::Hold(bool down) {
  value_ = down;
  update();
}

void StateButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (twoState_) {
    leftPressed_ = true;
    return;
  }
  Hold(true);
}

void StateButton::mouseMoveEvent(QMouseEvent* event) {
  if (twoState_ || event->buttons() != Qt::LeftButton) return;
  Hold(Inside(event->position()));
}

void StateButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool inside = Inside(event->position());
  if (twoState_) {
    const bool click = leftPressed_ && inside;
    leftPressed_ = false;
    if (click) UserToggle();
    return;
  }
  Hold(false);
  if (inside) emit Click();
}

void StateButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (twoState_) UserToggle();  // once per key press, repeats included
  else Hold(true);
}

void StateButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  // The window system repeats a held key as release and press pairs: only
  // the real release ends the push.
  if (twoState_ || event->isAutoRepeat()) return;
  Hold(false);
  emit Click();
}

void StateButton::focusInEvent(QFocusEvent* event) {
  focus_ = true;
  update();
  QWidget::focusInEvent(event);
}

void StateButton::focusOutEvent(QFocusEvent* event) {
  focus_ = false;
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace hv::statebutton
