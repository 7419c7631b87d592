/*
 * Keeps the drawing as a cached picture and lays the changing parts, temporary lines, command
 * figures and the coordinate line, over it at each paint, so that moving the cursor does not draw
 * the model again. A repaint asked for the drawing, or a new viewport size, makes the next
 * paintEvent refill the cache. Mouse input and Escape go through Feed, which queues them for a
 * waiting pick or hands them straight to the Interaction. The pick source and the widget share one
 * thread: the nested loop delivers the very events that end it.
 */
#include "platform/cad/view_widget.h"

#include <QDragEnterEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/widgets/drag_source.h"
#include "platform/widgets/keyboard.h"

namespace hv::cad {

namespace {

// Qt reports no button for a move, so moves carry the left code, as do side buttons.
int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return kMiddleButton;
    default:
      return kLeftButton;
  }
}

// A sum of bits: Shift with Alt gives 1 + 4 = 5.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

InputEvent MouseInput(InputEvent::Type type, const QMouseEvent& event) {
  InputEvent input;
  input.type = type;
  input.button = ButtonCode(event.button());
  input.pixel = {event.position().x(), event.position().y()};
  return input;
}

}  // namespace

std::optional<InputEvent> ViewWidget::Source::Next() {
  // Only a Wake that comes during this call ends the wait.
  woken_ = false;
  while (queue_.empty() && !woken_ && !closed_) {
    QEventLoop loop;
    // Set only while the loop runs, so that Push, Wake and Close know whether there is one to
    // quit. The conditions are tested again after each quit.
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  // Input already queued is still returned after a wake or a close; an empty result means that the
  // wait ended without any.
  if (queue_.empty()) return std::nullopt;
  const InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

void ViewWidget::Source::Wake() {
  woken_ = true;
  if (loop_) loop_->quit();
}

void ViewWidget::Source::PickEnded() {
  if (interaction_.PickWaiting()) return;
  // Emptied before the replay: a handled event may start another pick, which uses queue_ itself
  // and must not disturb this loop.
  std::deque<InputEvent> rest;
  rest.swap(queue_);
  for (const InputEvent& event : rest) interaction_.HandleEvent(event);
}

void ViewWidget::Source::Push(const InputEvent& event) {
  queue_.push_back(event);
  if (loop_) loop_->quit();
}

void ViewWidget::Source::Close() {
  closed_ = true;
  if (loop_) loop_->quit();
}

ViewWidget::ViewWidget(Control& control, QWidget* parent)
    : QWidget(parent), interaction_(control) {
  interaction_.Display(this);
  interaction_.Source(&source_);
  style_.decimalSeparator = QLocale().decimalPoint().toStdString();
  setMouseTracking(true);
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background, so paintEvent has to cover the whole widget: the picture
  // above, the filled line below.
  setAttribute(Qt::WA_OpaquePaintEvent);
  hv::widgets::MarkFocusOf(*this);
}

ViewWidget::~ViewWidget() {
  // Ends the source's waiting first, then detaches both pointers, since source_ is destroyed
  // before interaction_.
  source_.Close();
  interaction_.Display(nullptr);
  interaction_.Source(nullptr);
}

void ViewWidget::Repaint(bool drawing) {
  if (drawing) cacheValid_ = false;
  update();
}

void ViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (interaction_.GetView().Viewport(width(), height() - kStatusHeight)) cacheValid_ = false;
}

void ViewWidget::paintEvent(QPaintEvent*) {
  const View& view = interaction_.GetView();
  bool repainted = false;
  if (!cacheValid_ || cache_.width() != view.ViewportWidth() ||
      cache_.height() != view.ViewportHeight()) {
    cache_ = QImage(view.ViewportWidth(), view.ViewportHeight(), QImage::Format_ARGB32_Premultiplied);
    QPainter cachePainter(&cache_);
    painter_.Draw(cachePainter, interaction_.GetControl().Drawing(), view, style_);
    simplified_ = painter_.Simplified();
    // Set before the notifications below, so that a handler asking for a new drawing clears it
    // again and the next paint draws afresh.
    cacheValid_ = true;
    interaction_.DrawingRepainted();
    repainted = true;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, cache_);
  // The handlers draw their rubber bands again, over this very picture.
  if (repainted) emit viewRepainted();
  // Read after the signal, so that figures its handlers have just changed appear in this same
  // paint.
  const Interaction::Figures figures = interaction_.CommandFigures();
  ViewPainter::DrawFigures(painter, view, interaction_.TemporaryLines(), {}, style_);
  ViewPainter::DrawFigures(painter, view, figures.lines, figures.circles, style_);
  const QRect line(0, view.ViewportHeight(), width(), kStatusHeight);
  painter.fillRect(line, palette().window());
  painter.setPen(palette().windowText().color());
  painter.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, status_);
  painter.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, SimplifiedNote());
}

Vec3 ViewWidget::UserAt(QPointF position) const {
  return interaction_.GetView().PixelToUser({position.x(), position.y()});
}

void ViewWidget::Feed(const InputEvent& event) {
  if (interaction_.PickWaiting()) {
    source_.Push(event);
  } else {
    interaction_.HandleEvent(event);
  }
}

void ViewWidget::ClearStatusText() {
  if (status_.isEmpty()) return;
  status_.clear();
  update(0, interaction_.GetView().ViewportHeight(), width(), kStatusHeight);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (cursorMoved_) {
    const Vec3 user = UserAt(event->position());
    const QString text = cursorMoved_(user.x, user.y, user.z);
    // Only a changed text repaints the line, and only its strip; the cached picture stays valid.
    if (text != status_) {
      status_ = text;
      update(0, interaction_.GetView().ViewportHeight(), width(), kStatusHeight);
    }
  }
  Feed(MouseInput(InputEvent::Type::Move, *event));
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
  // Taken before the signal, whose handlers may change the view. Feed then looks for a waiting
  // pick as they left it.
  const Vec3 user = UserAt(event->position());
  emit mouseButtonDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), user.x, user.y);
  Feed(MouseInput(InputEvent::Type::Press, *event));
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  Feed(MouseInput(InputEvent::Type::Release, *event));
}

void ViewWidget::wheelEvent(QWheelEvent* event) {
  // Qt gives 120 for a usual wheel notch: 120 becomes 1, -240 becomes -2, and a fine wheel's 30
  // becomes 0.25. The wheel bypasses Feed, so it acts at once even while a pick waits.
  interaction_.Wheel({event->position().x(), event->position().y()},
                     event->angleDelta().y() / 120.0);
  event->accept();
}

void ViewWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
  InputEvent input;
  input.type = InputEvent::Type::Escape;
  Feed(input);
}

bool ViewWidget::AskDragOver(const QMimeData* data, QPointF position, int state) {
  // Kept even without a handler, because a leave event brings no data to read the name from.
  dragSource_ = widgets::DragSourceName(data);
  if (!dragOver_) return false;
  const Vec3 user = UserAt(position);
  return dragOver_(dragSource_, user.x, user.y, state);
}

void ViewWidget::dragEnterEvent(QDragEnterEvent* event) {
  event->setAccepted(AskDragOver(event->mimeData(), event->position(), kDragEnter));
}

void ViewWidget::dragMoveEvent(QDragMoveEvent* event) {
  event->setAccepted(AskDragOver(event->mimeData(), event->position(), kDragOver));
}

void ViewWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  // A leave has no position either, hence 0, 0; the handler's answer is not used.
  if (dragOver_) dragOver_(dragSource_, 0, 0, kDragLeave);
  event->accept();
}

void ViewWidget::dropEvent(QDropEvent* event) {
  const Vec3 user = UserAt(event->position());
  emit dragDropped(widgets::DragSourceName(event->mimeData()), user.x, user.y);
  event->acceptProposedAction();
}

QImage ViewWidget::RenderWindow(int width, int height, Vec2 lowerLeft, Vec2 upperRight, bool* simplified) const {
  // The cad:: is needed: the member of the same name hides the free function.
  return cad::RenderWindow(interaction_.GetControl().Drawing(), interaction_.GetView(), width,
                           height, lowerLeft, upperRight, style_, simplified);
}

bool ViewWidget::PrintView(QPrinter& printer, const QString& title, const QString& simplifiedNote) const {
  // A copy, so that the note for the page does not replace the one shown on the screen.
  ViewStyle style = style_;
  style.simplifiedNote = simplifiedNote;
  return cad::PrintView(printer, interaction_.GetControl().Drawing(), interaction_.GetView(), title, style);
}

}  // namespace hv::cad
