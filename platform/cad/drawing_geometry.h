// Where entities lie: the transform of an insert, the frame and box of a text,
// the corners of a polyface face, the parts a dimension is drawn with, and the
// box of an arc. The document, the hit test, the view and the DXF writer all
// take their geometry from here, so that they agree.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cad/entity.h"
#include "platform/cad/math3d.h"
#include "platform/cad/text_metrics.h"

namespace hv::cad {

// Inserts inside blocks are followed this deep: a walk recurses once a level.
// What a drawing costs to walk bounds the walk; this bounds only its depth,
// and a drawing read from a file whose model space inserts blocks nested
// deeper is refused (Document::TooDeeplyNestedBlock), so that nothing of it
// goes undrawn while its box counts.
inline constexpr int kMaxNesting = 64;
// Nesting is counted up to this, so that a chain of blocks as long as a
// file can hold is counted without overflow.
inline constexpr std::uint32_t kDeepestNesting = 1u << 20;

// A drawing's work is bounded, not only its bytes: a walk over it (painting,
// hit test, snap) visits each block once for every time it is inserted, so a
// small file of blocks that insert one another ten times over, a dozen
// levels deep, would ask for 10^12 lines. What drawing costs is counted in
// primitives: a line, a circle, an arc, a point, a solid, a dimension, an
// insert itself, a vertex of a polyline, a face (or vertex) of a mesh, up to
// sixteen characters of a text; an insert adds what its block's content
// costs. A drawing read from a file may cost this much at most, and a block
// that costs more is never walked whole. A paint costs about 110 ns a
// primitive on the window's thread (lines and inserts alike, measured in
// bench/cad): a drawing at the bound, all of it in view and no block drawn
// as its box, is painted in about a second; a hit test or a snap, which
// enter only the blocks near the point, take milliseconds. A site plan as
// CAD programs write one (lines of 60 to 200 bytes, vertices of 25 to 40)
// holds a few million primitives in the largest file read (256 MB), and
// its symbol blocks (trees, kerbs, luminaires) repeat a few hundred
// thousand more.
inline constexpr std::uint64_t kMaxDrawnPrimitives = 8'000'000;
// What a block that inserts itself, directly or through others, costs.
inline constexpr std::uint64_t kEndlessPrimitives = UINT64_MAX;
// Sums of costs stop at kEndlessPrimitives.
constexpr std::uint64_t AddPrimitives(std::uint64_t a, std::uint64_t b) {
  return a > kEndlessPrimitives - b ? kEndlessPrimitives : a + b;
}
// What an entity costs by itself: an insert counts 1 a copy, its block aside.
std::uint64_t OwnPrimitives(const Geometry& geometry);
// The same for a text of a run.
constexpr std::uint64_t TextPrimitives(std::size_t characters) { return 1 + characters / 16; }

// Block coordinates to the coordinates of the insert's list: the block's base
// point moves to the insert's position, scaled, then turned by the rotation
// about the normal in the frame the arbitrary-axis rule gives.
Transform InsertTransform(const InsertData& insert, Vec3 blockBase);
// How many copies of its block an insert draws: its columns times its rows.
constexpr std::uint64_t InsertCopies(const InsertData& insert) {
  return static_cast<std::uint64_t>(std::max(insert.columns, 1)) *
         static_cast<std::uint64_t>(std::max(insert.rows, 1));
}
// The step from one column (or row) of an insert's array to the next, in
// the coordinates of the insert's list.
Vec3 InsertStep(const InsertData& insert, bool column);
// Calls `visit` with the transform of each copy of an insert's array, column
// by column, until it answers false; answers whether every copy was visited.
template <class Visit>
bool ForEachCopy(const InsertData& insert, Vec3 blockBase, Visit&& visit) {
  const Transform first = InsertTransform(insert, blockBase);
  if (InsertCopies(insert) == 1) return visit(first);
  const Vec3 column = InsertStep(insert, true), row = InsertStep(insert, false);
  for (int c = 0; c < std::max(insert.columns, 1); ++c)
    for (int r = 0; r < std::max(insert.rows, 1); ++r) {
      Transform t = first;
      const Vec3 offset = column * c + row * r;
      t.m[0][3] += offset.x;
      t.m[1][3] += offset.y;
      t.m[2][3] += offset.z;
      if (!visit(t)) return false;
    }
  return true;
}
// The box of all copies of an insert's array whose block box (in block
// coordinates) is `blockBox`: the copies differ only by their offsets.
Box3 InsertBox(const InsertData& insert, Vec3 blockBase, const Box3& blockBox);
// Costs multiplied, stopping at kEndlessPrimitives.
constexpr std::uint64_t MultiplyPrimitives(std::uint64_t count, std::uint64_t each) {
  return each != 0 && count > kEndlessPrimitives / each ? kEndlessPrimitives : count * each;
}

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
