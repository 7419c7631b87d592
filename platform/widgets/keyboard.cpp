#include "platform/widgets/keyboard.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QWidget>

namespace hv::widgets {

QString WithoutMnemonic(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
      shown += QLatin1Char('&');
      ++i;
    }
  }
  return shown;
}

void FocusByKeys(QWidget& widget) {
  widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
  widget.setFocus(Qt::TabFocusReason);
}

void PaintFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette.color(QPalette::Highlight), 2, Qt::DotLine));
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
  painter.restore();
}

namespace {

class FocusSheet : public QWidget {
 public:
  explicit FocusSheet(QWidget& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("focusSheet"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(view.rect());
    view.installEventFilter(this);
    show();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &view_) return false;
    switch (event->type()) {
      case QEvent::Resize: setGeometry(view_.rect()); break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        raise();  // over children the view made since
        update();
        break;
      default: break;
    }
    return false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!view_.hasFocus()) return;
    QPainter painter(this);
    PaintFocusMark(painter, rect(), view_.palette());
  }

 private:
  QWidget& view_;
};

}  // namespace

void MarkFocusOf(QWidget& view) { new FocusSheet(view); }

QString KeyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

}  // namespace hv::widgets
