#include "varizove/standard/standard_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace varizove::standard {

namespace {

constexpr int kWidth = 48, kHeight = 32;

// A road from above, 16 pixels wide, as the arrangement buttons draw it.
void Road(QPainter& p, bool divided) {
  p.fillRect(QRect(0, 8, kWidth, 16), QColor(90, 90, 90));
  p.setPen(QPen(Qt::white, 1, Qt::DashLine));
  if (divided) p.drawLine(0, 16, kWidth, 16);
}

// A white arrow along the road at height y, pointing right or left.
void Arrow(QPainter& p, double y, bool right) {
  p.setPen(QPen(Qt::white, 1.5));
  const double from = right ? 14 : 34, to = right ? 34 : 14, head = right ? -4 : 4;
  p.drawLine(QPointF(from, y), QPointF(to, y));
  p.drawLine(QPointF(to, y), QPointF(to + head, y - 3));
  p.drawLine(QPointF(to, y), QPointF(to + head, y + 3));
}

// A pole seen from the side with two luminaires on its arms.
void DoubledPole(QPainter& p, const QColor& body) {
  p.setPen(QPen(QColor(70, 70, 70), 2));
  p.drawLine(QPointF(24, 30), QPointF(24, 8));
  p.drawLine(QPointF(24, 8), QPointF(12, 5));
  p.drawLine(QPointF(24, 8), QPointF(36, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawEllipse(QPointF(11, 6), 4, 2.5);
  p.drawEllipse(QPointF(37, 6), 4, 2.5);
}

}  // namespace

QPixmap DesignPicture(const QString& button) {
  QPixmap picture(kWidth, kHeight);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  if (button == QLatin1String("optDriving0") || button == QLatin1String("optDriving1")) {
    // Traffic keeps to the left (or right) of the road: the near lane runs one way.
    const bool left = button.endsWith(QLatin1Char('0'));
    Road(p, true);
    Arrow(p, 20, left);
    Arrow(p, 12, !left);
  } else if (button == QLatin1String("optWay1")) {
    Road(p, false);
    Arrow(p, 12, true);
    Arrow(p, 20, true);
  } else if (button == QLatin1String("chkDoubled0")) {
    DoubledPole(p, QColor(240, 200, 0));
  } else if (button == QLatin1String("chkDoubled1")) {
    p.fillRect(QRect(0, 26, kWidth, 6), QColor(60, 160, 60));  // the central reserve
    DoubledPole(p, QColor(240, 120, 0));
  } else {
    return QPixmap();
  }
  return picture;
}

}  // namespace varizove::standard
