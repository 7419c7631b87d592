// Small pictures drawn in code, so that nothing depends on picture files.
#include "varizove/mainwindow/image_lists.h"

#include <QPainter>
#include <QPainterPath>

#include "varizove/services/entry_guard.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

QColor KeyColour(const QString& key) {
  // A stable colour per key, so that neighbouring nodes differ.
  const uint hash = qHash(key);
  return QColor::fromHsv(static_cast<int>(hash % 360), 150, 200);
}

// A tile with the key's first letters.
QPixmap NodePicture(const QString& key) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(KeyColour(key).darker(160));
  painter.setBrush(KeyColour(key));
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(key.size() > 2 ? 7 : 9);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, key.left(3));
  return picture;
}

QPixmap MessagePicture(const QColor& colour, const QString& sign) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(150));
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sign);
  return picture;
}

// A road from above with its luminaires: the sides that carry them by the
// arrangement's name ("AR...").
QPixmap RoadPicture(const QString& key) {
  QPixmap picture(48, 32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool disabled = key.endsWith(QLatin1String("Disabled"));
  const QColor asphalt = disabled ? QColor(190, 190, 190) : QColor(90, 90, 90);
  painter.fillRect(QRect(0, 8, 48, 16), asphalt);
  painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
  painter.drawLine(0, 16, 48, 16);
  if (key.contains(QLatin1String("With")) && !key.contains(QLatin1String("Without")))
    painter.fillRect(QRect(0, 15, 48, 2), QColor(60, 160, 60));  // central reserve
  painter.setPen(Qt::NoPen);
  painter.setBrush(disabled ? QColor(200, 200, 120) : QColor(240, 200, 0));
  auto pole = [&](double x, bool top) { painter.drawEllipse(QPointF(x, top ? 5 : 27), 2.5, 2.5); };
  const bool left = key.contains(QLatin1String("Left")) || key.contains(QLatin1String("Opposite")) ||
                    key.contains(QLatin1String("Staggered")) || key.contains(QLatin1String("Free"));
  const bool right = key.contains(QLatin1String("Right")) || key.contains(QLatin1String("Opposite")) ||
                     key.contains(QLatin1String("Staggered")) || key.contains(QLatin1String("Free"));
  const bool staggered = key.contains(QLatin1String("Staggered"));
  for (double x : {8.0, 24.0, 40.0}) {
    if (left) pole(x, true);
    if (right) pole(staggered ? x + 8 : x, false);
  }
  if (key.contains(QLatin1String("Twin"))) {
    painter.setBrush(QColor(240, 120, 0));
    for (double x : {8.0, 24.0, 40.0}) painter.drawEllipse(QPointF(x, 16), 2.5, 2.5);
  }
  return picture;
}

// The traffic pictures: a two-lane road seen from above, running up the
// picture, with an arrow in each lane that carries traffic. `left` and
// `right` say which way each lane runs: +1 up, -1 down, 0 no arrow.
QPixmap TrafficPicture(int left, int right, bool twoDirections) {
  QPixmap picture(48, 32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.fillRect(QRect(10, 0, 28, 32), QColor(90, 90, 90));
  // A solid line between opposite streams, a broken one between lanes of one way.
  painter.setPen(QPen(QColor(250, 250, 250), 1));
  if (twoDirections) painter.drawLine(QPoint(24, 0), QPoint(24, 31));
  else
    for (int y = 1; y < 32; y += 6) painter.drawLine(QPoint(24, y), QPoint(24, y + 2));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 210, 0));
  const auto arrow = [&](double x, int way) {
    if (way == 0) return;
    // Drawn pointing up about the lane's middle, then turned for a downward lane.
    QPainterPath path;
    path.moveTo(0, -13);
    path.lineTo(6, -4);
    path.lineTo(2, -4);
    path.lineTo(2, 13);
    path.lineTo(-2, 13);
    path.lineTo(-2, -4);
    path.lineTo(-6, -4);
    path.closeSubpath();
    painter.save();
    painter.translate(x, 16);
    if (way < 0) painter.rotate(180);
    painter.drawPath(path);
    painter.restore();
  };
  arrow(17, left);
  arrow(31, right);
  return picture;
}

// The button list's picture of `key`. The traffic keys are named the other
// way round from what they show, and reports and assistants rely on those
// names: "Left" and "Right" mark the driving side of a two-lane road,
// "TwoWay" is a road of one direction, "OneWayLeft" and "OneWayRight" a
// road of two directions under left- and right-hand traffic.
QPixmap ButtonPicture(const QString& key) {
  if (key == QLatin1String("Left")) return TrafficPicture(1, 0, false);
  if (key == QLatin1String("Right")) return TrafficPicture(0, 1, false);
  if (key == QLatin1String("TwoWay")) return TrafficPicture(1, 1, false);
  if (key == QLatin1String("OneWayLeft")) return TrafficPicture(1, -1, true);
  if (key == QLatin1String("OneWayRight")) return TrafficPicture(-1, 1, true);
  return RoadPicture(key);
}

template <class Draw>
hv::widgets::ImageList MakeList(const QStringList& keys, Draw draw) {
  hv::widgets::ImageList list;
  for (int i = 0; i < keys.size(); ++i) mdlGlobal::ThrowIfFailed(list.Add(keys[i], draw(i, keys[i])));
  return list;
}

}  // namespace

const QStringList& HierarchyKeys() {
  static const QStringList keys = {
      "PRJ", "HC",  "HS",       "RI",    "SHAPE",    "LUMINAIRE", "DOCUMENT", "POLARDIAG", "CAD",       "TXT",
      "KDIAG", "PLANVIEW", "CUTVIEW", "FIXTURE", "GLOBAL", "RS", "ISO", "3D", "IL", "IT", "ILE", "GR", "VL",
      "VALUE", "LU", "VALUES", "OBSERVER", "MASK", "OBSTRUCT", "CAMERA", "STD", "GRID", "CFG", "GRP", "SOL",
      "CADISO", "CADVALUES", "CURRENTVIEW"};
  return keys;
}

const QStringList& MessageKeys() {
  static const QStringList keys = {"INFORMATION", "ERROR", "WARNING", "PROGRESS"};
  return keys;
}

const QStringList& ButtonKeys() {
  static const QStringList keys = {"OneWayLeft",
                                   "Left",
                                   "OneWayRight",
                                   "Right",
                                   "TwoWay",
                                   "ARLeft",
                                   "ARRight",
                                   "AROppositeWithout",
                                   "ARStaggeredLeftWithout",
                                   "ARStaggeredRightWithout",
                                   "AROppositeWith",
                                   "ARTwin",
                                   "ARTwinAndOpposite",
                                   "ARStaggeredLeftWith",
                                   "ARStaggeredRightWith",
                                   "ARFreeWithout",
                                   "ARFreeWith",
                                   "ARFreeWithDisabled"};
  return keys;
}

hv::widgets::ImageList MakeHierarchyList() {
  return MakeList(HierarchyKeys(), [](int, const QString& key) { return NodePicture(key); });
}

hv::widgets::ImageList MakeMessageList() {
  static const QColor colours[] = {QColor(40, 100, 200), QColor(200, 40, 40), QColor(220, 150, 0),
                                   QColor(60, 150, 60)};
  static const char* signs[] = {"i", "x", "!", ">"};
  return MakeList(MessageKeys(), [](int i, const QString&) {
    return MessagePicture(colours[i], QString::fromLatin1(signs[i]));
  });
}

hv::widgets::ImageList MakeButtonList() {
  return MakeList(ButtonKeys(), [](int, const QString& key) { return ButtonPicture(key); });
}

QString MessageKey(int kind) {
  switch (kind) {
    case mdlGlobal::kInformation: return MessageKeys()[0];
    case mdlGlobal::kError: return MessageKeys()[1];
    case mdlGlobal::kWarning: return MessageKeys()[2];
    case mdlGlobal::kProgress: return MessageKeys()[3];
    default: return QString();
  }
}

}  // namespace varizove
