// Where the captions over the road picture stand: each next to the field it
// names, where it covers no drawn line, lamp or pole, no field and no
// caption placed before it. Widget-free; the window measures the texts.
#pragma once

#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>
#include <vector>

namespace varizove::standard {

struct CaptionToPlace {
  QSize size;                  // the text's
  QPoint designed;             // its place as laid out
  std::optional<QRect> field;  // none: the caption keeps its place (the lane row's "X" and "=")
};

// What the captions must leave clear, in picture coordinates.
struct PictureObstacles {
  QRect area;  // the picture: captions stay inside it
  std::vector<QRect> fields;
  std::vector<QLineF> lines;
  std::vector<QRectF> boxes;
};

// Whether a caption at `box` covers the line: a line that only grazes the
// caption's outer pixel leaves its text clear.
bool Covers(const QRect& box, const QLineF& line);

struct PlacedCaption {
  QPoint at;   // the top-left corner
  bool clear;  // false: no place was clear, this one meets the fewest
};

// Each caption, in the order given: the place as laid out when it is clear,
// else the nearest clear place above, beside or below its field.
std::vector<PlacedCaption> PlaceCaptions(const std::vector<CaptionToPlace>& captions,
                                         const PictureObstacles& obstacles);

}  // namespace varizove::standard
