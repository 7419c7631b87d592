// Where the captions over the road picture stand: each one beside the
// field it names, within a pixel or two, nearer to it than to any other field, over no field and no
// caption placed before it, and where it can, over no drawn line, lamp or
// pole. Widget-free; the window measures the texts.
#pragma once

#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <optional>
#include <vector>

namespace hv::roadpictures {

// How far, in pixels, a caption may stand from the field it names.
inline constexpr int kCaptionReach = 2;
// The room, in pixels, between two captions side by side, so that they do
// not read as one.
inline constexpr int kCaptionSpacing = 6;
// The clear pixels a caption's text keeps from the drawing and from the
// picture's edge, so that a letter never reads as part of a line.
inline constexpr int kCaptionClearance = 2;

struct CaptionToPlace {
  // The text's size as printed, then at each smaller print that may be
  // tried, largest first; never empty.
  std::vector<QSize> sizes;
  QPoint designed;             // its place as laid out
  std::optional<QRect> field;  // none: the caption keeps its place (the lane row's "X" and "=")
  // Where the text inks at each print, from the box's top-left corner; left
  // empty, the caption is measured by its box.
  std::vector<std::vector<QPoint>> inks;
  // How many pixels further than its own field every other field must stand
  // from it: a text that prints a little inside its box reads as near to a
  // field only that much further off as to its own.
  int otherFieldMargin = 0;
};

// What the captions must leave clear, in picture coordinates.
struct PictureObstacles {
  QRect area;  // the picture: captions stay inside it
  std::vector<QRect> fields;
  std::vector<QLineF> lines;
  std::vector<QRectF> boxes;
  // The near poles and their arms, which a field moved to clear its caption
  // keeps clear of too (they are among `lines`); for each of `fields`, the
  // fields it is made of (none: itself) and the dimension lines it gives,
  // which they keep clear of (none where not given).
  std::vector<QLineF> poles;
  std::vector<std::vector<QRect>> fieldParts;
  std::vector<std::vector<QLineF>> fieldLines;
  // The picture's drawn pixels (non-zero) as DrawnPixels finds them: where
  // given, a caption with its ink is measured on them besides the lines and
  // boxes.
  QImage drawing;
};

// The pixels a caption's text keeps clear of, so that it reads apart from
// the drawing: every pixel of `shown` not of one of the `grounds` colours
// and every pixel within kCaptionClearance of one, and the picture's outer
// kCaptionClearance rows and columns. Non-zero in the 8-bit image it gives.
QImage DrawnPixels(const QImage& shown, const std::vector<QRgb>& grounds);

// Whether a caption at `box` covers the line: a line that only grazes the
// caption's outer pixel leaves its text clear.
bool Covers(const QRect& box, const QLineF& line);

// The empty pixels between two rectangles (0 when they touch or overlap).
double Gap(const QRect& a, const QRect& b);
// Whether Gap(a, b) <= limit; rectangles further apart than the limit along
// one axis alone are told at once, without the diagonal.
bool GapWithin(const QRect& a, const QRect& b, double limit);

struct PlacedCaption {
  QPoint at;                 // the top-left corner
  std::size_t size = 0;      // which of the caption's sizes it prints at
  bool overDrawing = false;  // it covers a drawn line or lamp: it needs a background of its own
};

// Each caption, in the order given. A caption that names a field stands
// beside it (above, left, right or below, its place as laid out first),
// where it breaks none of the rules; among those places it prefers its
// designed place and side, a clear place to one over a line or lamp, its
// own print to a smaller one: it may print smaller to stand clear, and
// stands over the drawing only where no smaller print clears it. A caption
// that finds no clear place after the others took theirs is placed before
// them, where that leaves the whole picture clearer.
std::vector<PlacedCaption> PlaceCaptions(const std::vector<CaptionToPlace>& captions,
                                         const PictureObstacles& obstacles);

}  // namespace hv::roadpictures
