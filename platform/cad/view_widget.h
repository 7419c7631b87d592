// The CAD view on the screen: a plain widget over a control's drawing that
// paints it through the ViewPainter, feeds mouse and key input to the
// control's Interaction, and raises the control's events. Below the drawing a
// coordinate line shows the text the cursor handler returns.
//
// While a pick waits, the widget's pick source runs a nested event loop until
// the input that completes the pick: the rest of the program keeps running.
// The widget must not be destroyed while a pick waits on it.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>

#include "platform/cad/control.h"
#include "platform/cad/interaction.h"
#include "platform/cad/view_painter.h"

class QEventLoop;
class QMimeData;
class QPrinter;

namespace hv::cad {

class ViewWidget : public QWidget, private ViewDisplay {
  Q_OBJECT

 public:
  // Drag states of the drag-over handler.
  static constexpr int kDragEnter = 0;
  static constexpr int kDragLeave = 1;
  static constexpr int kDragOver = 2;
  // Pixels of the coordinate line below the drawing.
  static constexpr int kStatusHeight = 20;

  // Takes over the control's view commands while it lives.
  explicit ViewWidget(Control& control, QWidget* parent = nullptr);
  ~ViewWidget() override;

  Interaction& GetInteraction() { return interaction_; }
  View& GetView() { return interaction_.GetView(); }
  ViewStyle& Style() { return style_; }

  // Cursor moved: user x, y, z; the text answered is shown in the coordinate line.
  void OnCursorMoved(std::function<QString(double x, double y, double z)> handler) {
    cursorMoved_ = std::move(handler);
  }
  // Drag over: the source control's name, the user point and the state; the
  // drag is accepted only when the handler answers true.
  void OnDragOver(std::function<bool(const QString& source, double x, double y, int state)> handler) {
    dragOver_ = std::move(handler);
  }
  QString StatusText() const { return status_; }
  // The style's note, while the drawing shown is simplified to keep its
  // paint within bounds (ViewPainter::Simplified); empty otherwise.
  QString SimplifiedNote() const { return simplified_ ? style_.simplifiedNote : QString(); }
  // What the last paint of the drawing did (its charged work, the letters' outlines it filled).
  const ViewPainter& LastPaint() const { return painter_; }
  // Empties the coordinate line until the cursor moves again: a position read
  // in a drawing that has gone names nothing in the next.
  void ClearStatusText();

  // A picture of a window of the drawing (user coordinates), as the view
  // shows it; `simplified` as cad::RenderWindow.
  QImage RenderWindow(int width, int height, Vec2 lowerLeft, Vec2 upperRight, bool* simplified = nullptr) const;
  // Printed with `simplifiedNote` under a picture drawn simplified.
  bool PrintView(QPrinter& printer, const QString& title, const QString& simplifiedNote) const;

 signals:
  // After every repaint of the drawing (not of the figures over it alone).
  void viewRepainted();
  // Before a pending command takes the click. Buttons 1 left, 2 right,
  // 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; user coordinates.
  void mouseButtonDown(int button, int shift, double x, double y);
  void dragDropped(const QString& source, double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Waits in a nested event loop for the widget's input.
  class Source final : public PickSource {
   public:
    explicit Source(Interaction& interaction) : interaction_(interaction) {}
    std::optional<InputEvent> Next() override;
    void Wake() override;
    // Input that came after the pick's answer goes where it would have gone
    // without a pick.
    void PickEnded() override;
    void Push(const InputEvent& event);
    void Close();

   private:
    Interaction& interaction_;
    std::deque<InputEvent> queue_;
    QEventLoop* loop_ = nullptr;
    bool woken_ = false;
    bool closed_ = false;
  };

  void Repaint(bool drawing) override;
  void Feed(const InputEvent& event);
  Vec3 UserAt(QPointF position) const;
  bool AskDragOver(const QMimeData* data, QPointF position, int state);

  Interaction interaction_;
  Source source_{interaction_};
  ViewPainter painter_;
  ViewStyle style_;
  QImage cache_;
  bool cacheValid_ = false;
  bool simplified_ = false;
  QString status_;
  QString dragSource_;  // of the drag over the view, for its leave
  std::function<QString(double, double, double)> cursorMoved_;
  std::function<bool(const QString&, double, double, int)> dragOver_;
};

}  // namespace hv::cad
