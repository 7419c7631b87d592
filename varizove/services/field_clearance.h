// Where the fields over a road picture stand so that the drawing stays in
// sight: no field hides a pole, an arm or a lamp of the luminaires the
// picture measures, nor the dimension line of what it gives. A field laid
// out over one moves, with the fields of its group, the least way that
// clears them. Widget-free; the assistants move their fields.
#pragma once

#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <vector>

namespace hv::roadpictures {

// The fields that move together (a range's three, or a single one) as laid
// out, and the dimension lines of what they give.
struct FieldGroup {
  std::vector<QRect> fields;
  std::vector<QLineF> ownLines;
};

// What the fields must leave in sight, in picture coordinates.
struct FieldObstacles {
  QRect area;                  // the picture: fields stay inside it
  std::vector<QLineF> poles;   // the near poles and their arms
  std::vector<QRectF> lamps;
  std::vector<QLineF> lines;   // every dimension line: a field covers none where it can
  std::vector<QRect> fixed;    // fields that do not move
};

// The room a field keeps from a pole's line: half the pole's width and a pixel.
inline constexpr int kPoleClearance = 3;

// Whether `field` hides a pole or a lamp, or one of `ownLines`.
bool HidesDrawing(const QRect& field, const std::vector<QLineF>& ownLines, const FieldObstacles& obstacles);

// How far each group moves, in the order given (none for a group that hides
// nothing): to the nearest place (a step up or down counting two sideways)
// inside the picture, over no other field, where none of its fields hides
// a pole, a lamp or its own lines, and where it covers as few other
// dimension lines as it can. A group that finds no such place within
// `reach` stays where it was laid out.
std::vector<QPoint> KeepFieldsClear(const std::vector<FieldGroup>& groups, const FieldObstacles& obstacles,
                                    QSize reach = QSize(160, 120));

}  // namespace hv::roadpictures
