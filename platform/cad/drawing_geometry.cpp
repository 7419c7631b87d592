/*
 * Turns the stored data of entities into what can be drawn and measured: placed inserts, laid-out
 * texts, resolved faces, dimensions broken into parts, boxes and costs. Results follow from the
 * arguments alone; the one thing kept between calls is the pair of directions in a TextRunLayout.
 * Rotations and arc angles are measured in the frame made from the entity's normal, so points,
 * boxes and text agree on where angle zero lies. The box and cost passes of the document build on
 * these functions: an insert's box needs its block's box first, and a dimension is decomposed
 * before its text is laid out.
 */
#include "platform/cad/drawing_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace hv::cad {

Transform InsertTransform(const InsertData& insert, Vec3 blockBase) {
  // Translation(position) Basis(frame) RotationZ(rotation) Scaling(scale)
  // Translation(-base), composed by hand: a walk makes one for every insert
  // it enters, and most inserts are upright and not turned.
  const Vec3 n = insert.normal;
  const Frame f = n.x == 0 && n.y == 0 && n.z > 0 ? Frame{} : ArbitraryAxis(n);
  const double c = insert.rotation == 0 ? 1 : std::cos(insert.rotation);
  const double s = insert.rotation == 0 ? 0 : std::sin(insert.rotation);
  const Vec3 x = f.x * (c * insert.scale.x) + f.y * (s * insert.scale.x);
  const Vec3 y = f.x * (-s * insert.scale.y) + f.y * (c * insert.scale.y);
  const Vec3 z = f.z * insert.scale.z;
  // Chosen so that the block's base point lands on the insert's position. With x doubled, base (1,
  // 0, 0) and position (10, 0, 0), t.x is 8, and the base maps to 2 + 8 = 10.
  const Vec3 t = insert.position - (x * blockBase.x + y * blockBase.y + z * blockBase.z);
  Transform r;
  // The columns are the images of the block's three axes, then the translation.
  r.m = {{{x.x, y.x, z.x, t.x}, {x.y, y.y, z.y, t.y}, {x.z, y.z, z.z, t.z}}};
  return r;
}

// The step between neighbouring copies turns with the insert but is not multiplied by its scale.
Vec3 InsertStep(const InsertData& insert, bool column) {
  const Frame f = ArbitraryAxis(insert.normal);
  // Along the turned x axis for columns, the turned y axis for rows.
  const double a = insert.rotation + (column ? 0 : std::numbers::pi / 2);
  const double spacing = column ? insert.columnSpacing : insert.rowSpacing;
  return (f.x * std::cos(a) + f.y * std::sin(a)) * spacing;
}

Box3 InsertBox(const InsertData& insert, Vec3 blockBase, const Box3& blockBox) {
  const Box3 first = TransformBox(InsertTransform(insert, blockBase), blockBox);
  // An empty box is returned before its min and max are used as points, since they bound nothing.
  if (first.IsEmpty() || InsertCopies(insert) == 1) return first;
  const Vec3 last = InsertStep(insert, true) * (std::max(insert.columns, 1) - 1);
  const Vec3 top = InsertStep(insert, false) * (std::max(insert.rows, 1) - 1);
  Box3 box;
  // The copies are one box shifted along two directions, so the four outermost ones bound the
  // whole grid. Three columns 10 apart need only the shifts 0 and 20; the middle copy lies
  // between. Negative spacing works the same way.
  for (const Vec3 offset : {Vec3{}, last, top, last + top}) {
    box.Add(first.min + offset);
    box.Add(first.max + offset);
  }
  return box;
}

std::uint64_t OwnPrimitives(const Geometry& geometry) {
  return std::visit(
      [](const auto& g) -> std::uint64_t {
        using T = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<T, PolylineData>) {
          return std::max<std::uint64_t>(1, g.vertices.size());
        } else if constexpr (std::is_same_v<T, PolyfaceData>) {
          return std::max<std::uint64_t>(1, std::max(g.vertices.size(), g.faces.size()));
        } else if constexpr (std::is_same_v<T, TextData>) {
          return TextPrimitives(g.text.size());
        } else if constexpr (std::is_same_v<T, InsertData>) {
          // Covers the copies only, not what they contain; DrawnPrimitives adds that. Three copies
          // of a block costing 5 come to 3 + 15 = 18 there.
          return InsertCopies(g);
        } else {
          return 1;
        }
      },
      geometry);
}

TextLayout LayoutText(const TextData& text, const TextMetrics& metrics) {
  return TextRunLayout(text)(text.text, text.position, metrics);
}

TextRunLayout::TextRunLayout(const TextData& look) : look_(look) {
  const Frame f = ArbitraryAxis(look.normal);
  const double c = std::cos(look.rotation), s = std::sin(look.rotation);
  baseline_ = f.x * c + f.y * s;
  up_ = f.y * c - f.x * s;
}

// The string and position of the look are ignored here in favour of the arguments, so one layout
// serves a whole run.
TextLayout TextRunLayout::operator()(std::string_view string, Vec3 position,
                                     const TextMetrics& metrics) const {
  const TextData& text = look_;
  TextLayout l;
  l.baseline = baseline_;
  l.up = up_;

  double widest = 0;
  std::string_view rest = string;
  for (;;) {
    const std::size_t brk = rest.find('\n');
    // Without a further newline, brk is npos and substr takes all that remains. A trailing newline
    // therefore still adds an empty line.
    widest = std::max(widest, metrics.Width(rest.substr(0, brk)));
    if (brk == std::string_view::npos) break;
    rest.remove_prefix(brk + 1);
    ++l.lines;
  }
  const double h = text.height;
  l.width = widest * h * text.widthFactor;

  // The box in the text's own axes, first baseline at y = 0, left end at x = 0.
  const double top = h;
  const double bottom = -(l.lines - 1) * kLinePitch * h;
  // Left, centre, right: the insertion point is 0, 1/2, 1 of the width along.
  const double dx = -l.width * 0.5 * static_cast<int>(text.horizontal);
  const double anchors[] = {0, bottom, (top + bottom) / 2, top};  // in VerticalAlignment's order
  // Moves the chosen anchor to y = 0. One line of height 2 set to the middle has its anchor at 1,
  // so the box runs from -1 to 1.
  const double dy = -anchors[static_cast<int>(text.vertical)];
  const auto at = [&](double x, double y) { return position + l.baseline * x + l.up * y; };
  l.corners = {at(dx, bottom + dy), at(dx + l.width, bottom + dy), at(dx + l.width, top + dy),
               at(dx, top + dy)};
  return l;
}

// The code is checked before anything is written, so a refused one leaves the text as it was.
bool ApplyAlignmentCode(TextData& text, int code) {
  if (code != 0 && code != 2 && code != 6) return false;
  text.horizontal = code == 0   ? HorizontalAlignment::Left
                    : code == 2 ? HorizontalAlignment::Right
                                : HorizontalAlignment::Center;
  text.vertical = VerticalAlignment::Baseline;
  return true;
}

bool EnclosesArea(const PolylineData& polyline) {
  const auto& v = polyline.vertices;
  // The size test comes first, so front and back are never asked of an empty list. The ends must
  // coincide exactly; there is no tolerance.
  return v.size() >= 3 && (polyline.closed || v.front() == v.back());
}

// Numbers count from 1, and a negative one names the same vertex with its edge hidden. In a mesh
// of three vertices, {1, -2, 3, 0} gives three corners with edges shown, hidden, shown. Zero is
// allowed only in fourth place, for a triangle; elsewhere it refuses the face.
std::optional<FaceCorners> ResolveFace(const PolyfaceData& mesh, const FaceRecord& face) {
  FaceCorners fc;
  const auto n = static_cast<long long>(mesh.vertices.size());
  for (int k = 0; k < 4; ++k) {
    const long long v = face.vertex[static_cast<std::size_t>(k)];
    if (k == 3 && v == 0) break;
    const long long index = v < 0 ? -v : v;
    if (index < 1 || index > n) return std::nullopt;
    fc.points[static_cast<std::size_t>(fc.count)] =
        mesh.vertices[static_cast<std::size_t>(index - 1)];
    fc.edgeShown[static_cast<std::size_t>(fc.count)] = v > 0;
    ++fc.count;
  }
  return fc;
}

DimensionParts DecomposeDimension(const DimensionData& dim, std::string_view decimalSeparator) {
  DimensionParts parts;
  const Vec3 ab = dim.b - dim.a;
  const double length = Length(ab);

  TextData& t = parts.text;
  char digits[64];
  const auto res =
      std::to_chars(digits, digits + sizeof digits, length, std::chars_format::fixed, 2);
  // A length too long for the buffer leaves the text empty.
  t.text.assign(digits, res.ec == std::errc() ? res.ptr : digits);
  if (const std::size_t dot = t.text.find('.'); dot != std::string::npos)
    t.text.replace(dot, 1, decimalSeparator);
  t.position = dim.textPoint;
  t.height = kDimensionTextHeight;
  t.horizontal = HorizontalAlignment::Center;
  t.vertical = VerticalAlignment::Middle;
  t.normal = dim.normal;
  // Written so that NaN is caught too. The text is already placed, so a dimension without usable
  // length keeps it but has no lines or arrows, and the division below never sees zero.
  if (!(length > 0) || !std::isfinite(length)) return parts;

  const Vec3 n = Normalized(dim.normal);
  const Vec3 d = ab * (1.0 / length);
  // From the measured points to the dimension line: the part of (T - A) across
  // AB, kept in the plane of the normal.
  Vec3 offset = dim.textPoint - dim.a;
  // For A (0, 0, 0), B (10, 0, 0), text at (4, 3, 0) and normal z, this leaves (0, 3, 0): the
  // dimension line runs from (0, 3, 0) to (10, 3, 0).
  offset = offset - d * Dot(offset, d);
  offset = offset - n * Dot(offset, n);
  const Vec3 a2 = dim.a + offset;
  const Vec3 b2 = dim.b + offset;
  const double across = Length(offset);
  // A text point in line with AB gives no offset: extension lines would have no direction, and the
  // dimension line lies on AB itself.
  if (across > 0) {
    const Vec3 beyond = offset * (kExtensionBeyond / across);
    parts.lines.push_back({dim.a, a2 + beyond});
    parts.lines.push_back({dim.b, b2 + beyond});
  }
  parts.lines.push_back({a2, b2});

  Vec3 side = Normalized(Cross(n, d));
  const Vec3 halfWidth = side * (kDimensionArrowLength / 6);
  const Vec3 back = d * kDimensionArrowLength;
  // Tips touch the ends of the dimension line and the bodies lie inward, each a third as wide as
  // it is long.
  parts.arrows.push_back({a2, a2 + back + halfWidth, a2 + back - halfWidth});
  parts.arrows.push_back({b2, b2 - back + halfWidth, b2 - back - halfWidth});

  // The text runs along AB, turned half a turn where it would read backwards.
  const Frame f = ArbitraryAxis(n);
  double angle = std::atan2(Dot(d, f.y), Dot(d, f.x));
  constexpr double kHalfPi = std::numbers::pi / 2;
  constexpr double kEps = 1e-9;
  // Leaves angles from just above -90 to 90 degrees: 120 becomes -60, and -90 becomes 90. The
  // tolerance keeps rounding from flipping vertical text.
  if (angle > kHalfPi + kEps) angle -= std::numbers::pi;
  if (angle <= -kHalfPi + kEps) angle += std::numbers::pi;
  t.rotation = angle;
  return parts;
}

// The sweep is above zero and at most a full turn: 350 to 10 degrees gives 20, while equal or
// non-finite angles give the full turn.
double ArcSweep(double start, double end) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  double sweep = std::fmod(end - start, kTwoPi);
  if (!(sweep > 0)) sweep += kTwoPi;
  return std::isfinite(sweep) ? sweep : kTwoPi;
}

Vec3 ArcPoint(Vec3 center, double radius, const Frame& frame, double a) {
  return center + frame.x * (radius * std::cos(a)) + frame.y * (radius * std::sin(a));
}

Box3 ArcBox(Vec3 center, double radius, Vec3 normal, double start, double end, bool full) {
  Box3 box;
  const Frame f = ArbitraryAxis(normal);
  if (full) {
    // A circle reaches r * sqrt(1 - n_i^2) either side of its centre along axis i.
    const Vec3 n = f.z;
    // Rounding can take a unit normal's square just past 1; the max keeps the root from becoming
    // NaN.
    const Vec3 half{radius * std::sqrt(std::max(0.0, 1 - n.x * n.x)),
                    radius * std::sqrt(std::max(0.0, 1 - n.y * n.y)),
                    radius * std::sqrt(std::max(0.0, 1 - n.z * n.z))};
    box.Add(center - half);
    box.Add(center + half);
    return box;
  }
  const double sweep = ArcSweep(start, end);
  box.Add(ArcPoint(center, radius, f, start));
  box.Add(ArcPoint(center, radius, f, start + sweep));
  // Inside the sweep, each coordinate is extreme where its derivative is zero.
  const double ex[3][2] = {{f.x.x, f.y.x}, {f.x.y, f.y.y}, {f.x.z, f.y.z}};
  constexpr double kTwoPi = 2 * std::numbers::pi;
  for (const auto& e : ex) {
    // Along one axis the arc varies as e[0] cos a + e[1] sin a, which peaks at this angle and is
    // lowest half a turn on. Upright from 0 to 120 degrees, y peaks at 90, inside the sweep, so
    // the box reaches the full radius there; 270 is left out.
    const double a0 = std::atan2(e[1], e[0]);
    for (double a : {a0, a0 + std::numbers::pi}) {
      double rel = std::fmod(a - start, kTwoPi);
      if (rel < 0) rel += kTwoPi;
      if (rel <= sweep) box.Add(ArcPoint(center, radius, f, a));
    }
  }
  return box;
}

}  // namespace hv::cad
