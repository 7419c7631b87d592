// Where entities lie: the transform of an insert, the frame and box of a text,
// the corners of a polyface face, the parts a dimension is drawn with, and the
// box of an arc. The document, the hit test, the view and the DXF writer all
// take their geometry from here, so that they agree.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cad/entity.h"
#include "platform/cad/math3d.h"
#include "platform/cad/text_metrics.h"

namespace hv::cad {

// Inserts inside blocks are followed this deep and never into a block that is
// already being drawn, so a block that inserts itself ends.
inline constexpr int kMaxNesting = 16;

// Block coordinates to the coordinates of the insert's list: the block's base
// point moves to the insert's position, scaled, then turned by the rotation
// about the normal in the frame the arbitrary-axis rule gives.
Transform InsertTransform(const InsertData& insert, Vec3 blockBase);

// Baselines of a text are this many text heights apart.
inline constexpr double kLinePitch = 5.0 / 3.0;

// A text's place in its plane: the baseline and up directions (unit vectors
// from the normal by the arbitrary-axis rule, turned by the rotation) and its
// box, whose top edge is one text height above the first baseline.
struct TextLayout {
  Vec3 baseline, up;
  int lines = 1;
  double width = 0;  // of the widest line, height and width factor applied
  // Lower left, lower right, upper right, upper left.
  std::array<Vec3, 4> corners;
};
TextLayout LayoutText(const TextData& text, const TextMetrics& metrics);
// The same for texts alike but for their string and position (those of a
// run), the directions worked out once from `look`.
class TextRunLayout {
 public:
  explicit TextRunLayout(const TextData& look);
  TextLayout operator()(std::string_view text, Vec3 position, const TextMetrics& metrics) const;

 private:
  const TextData& look_;
  Vec3 baseline_, up_;
};

// The alignment codes of the CAD link: 0 puts the insertion point at the left
// end of the baseline, 2 at the right end, 6 at its middle. False (and the
// text unchanged) for any other code.
bool ApplyAlignmentCode(TextData& text, int code);

// A polyline encloses an area when it is closed or ends where it starts.
bool EnclosesArea(const PolylineData& polyline);

// The corners of a valid face: 3 or 4 positions, and for each the flag that
// the edge starting there is shown. None when a number names no vertex.
struct FaceCorners {
  std::array<Vec3, 4> points;
  std::array<bool, 4> edgeShown{};
  int count = 0;
};
std::optional<FaceCorners> ResolveFace(const PolyfaceData& mesh, const FaceRecord& face);

// What a dimension is drawn with.
inline constexpr double kDimensionTextHeight = 0.3;
inline constexpr double kDimensionArrowLength = 0.3;
inline constexpr double kExtensionBeyond = 0.1;
struct DimensionParts {
  // The extension lines from a and b, then the dimension line.
  std::vector<std::array<Vec3, 2>> lines;
  // Filled arrowheads, their tips first, on the ends of the dimension line.
  std::vector<std::array<Vec3, 3>> arrows;
  // The measured length with two decimals, centred on the text point.
  TextData text;
};
DimensionParts DecomposeDimension(const DimensionData& dim,
                                  std::string_view decimalSeparator = ".");

// The box of an arc from `start` to `end` radians (a whole circle when
// `full`) of the given centre, radius and normal.
Box3 ArcBox(Vec3 center, double radius, Vec3 normal, double start, double end, bool full);
// The point of that arc's circle at angle a.
Vec3 ArcPoint(Vec3 center, double radius, const Frame& frame, double a);
// The sweep from start to end, counter-clockwise, in (0, 2 pi].
double ArcSweep(double start, double end);

}  // namespace hv::cad
