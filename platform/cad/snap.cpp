/*
 * Finds the drawn point nearest to a picked pixel, measuring distances on the screen and answering
 * in world coordinates. SnapPoint walks the model space, drops entities whose box is out of reach
 * and hands the rest to one Nearest object, whose Visit picks the overload for each kind of
 * geometry. The overloads break it down into points, segments and chords that end in Candidate,
 * which keeps the best so far. An insert visits its block's content in turn, with both mappings
 * extended by the copy's transform. The best distance carries over between entities, so insertion
 * mode can tell whether an insert came nearer.
 */
#include "platform/cad/snap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>

#include "platform/cad/drawing_geometry.h"

namespace hv::cad {

namespace {

double Dist2(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The drawn point nearest to a pixel. Geometry is visited in the coordinates
// of its list: `toWorld` maps them to the world and `toPixel` to the view.
class Nearest {
 public:
  // The squared tolerance serves as the first best distance, so nothing farther away is ever
  // taken.
  Nearest(const Document& doc, Vec2 pixel, double tolerance)
      : doc_(doc), pixel_(pixel), best2_(tolerance * tolerance), tol_(tolerance) {}

  // Candidates taken so far: each is nearer than (or as near as) the last.
  int Taken() const { return taken_; }
  // Meaningful only once Taken() is above zero.
  Vec3 Point() const { return point_; }

  // Tests against the full tolerance, not the best distance so far: it only sorts out what is
  // beyond reach, and Candidate decides the rest.
  bool NearBox(const Box3& box, const Projection& pr) const {
    return NearPixel(box, pr, pixel_, tol_);
  }

  void Visit(const Entity& e, const Transform& toWorld, const Projection& toPixel, int depth) {
    std::visit([&](const auto& g) { Geometry(g, toWorld, toPixel, depth); }, e.Data());
  }

 private:
  void Candidate(Vec2 at, Vec3 local, const Transform& toWorld) {
    const double d2 = Dist2(at, pixel_);
    // Equality counts: a point exactly at the tolerance is taken, and of two equally near the
    // later one wins. A distance that is not a number fails the test and is ignored.
    if (d2 <= best2_) {
      best2_ = d2;
      point_ = toWorld.Apply(local);
      ++taken_;
    }
  }

  void Segment(Vec3 a, Vec3 b, const Transform& toWorld, const Projection& pr) {
    const Vec2 pa = pr.Apply(a), pb = pr.Apply(b);
    const Vec2 ab = pb - pa;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    double t = 0;
    // A segment seen end on has no length on the screen, so t stays 0 and its start is used.
    // Otherwise, for pixels (0, 0) to (10, 0) and a pick at (3, 4), t is 30 / 100 = 0.3 and the
    // squared distance 16.
    if (len2 > 0) {
      t = std::clamp(((pixel_.x - pa.x) * ab.x + (pixel_.y - pa.y) * ab.y) / len2, 0.0, 1.0);
    }
    // A parallel projection keeps the fraction along the segment.
    Candidate(pa + ab * t, a + (b - a) * t, toWorld);
  }

  void Outline(const Vec3* pts, std::size_t n, bool closed, const Transform& w,
               const Projection& pr) {
    // A single vertex becomes a segment of no length, and an empty list gives no candidate.
    // Closing needs three vertices, as with two it would only retrace the one segment.
    if (n == 1) Segment(pts[0], pts[0], w, pr);
    for (std::size_t i = 0; i + 1 < n; ++i) Segment(pts[i], pts[i + 1], w, pr);
    if (closed && n > 2) Segment(pts[n - 1], pts[0], w, pr);
  }

  // Chords short enough to stay within a fraction of a pixel of the curve;
  // the point found on a chord is moved onto the curve.
  void Curve(Vec3 c, double r, Vec3 normal, double start, double sweep, const Transform& w,
             const Projection& pr) {
    const Frame f = ArbitraryAxis(normal);
    const Vec2 u = pr.ApplyVector(f.x * r), v = pr.ApplyVector(f.y * r);
    const double radius = std::max(std::hypot(u.x, u.y), std::hypot(v.x, v.y));
    // A full circle of 100 pixels radius gets 4 * 10 = 40 chords, which stray from it by about 0.3
    // pixels. A count that is not finite is replaced before the cast, which would be undefined for
    // it.
    const double steps = std::ceil(4 * std::sqrt(radius) * sweep / (2 * std::numbers::pi));
    const int n = static_cast<int>(std::clamp(std::isfinite(steps) ? steps : 8.0, 8.0, 2048.0));
    for (int i = 0; i < n; ++i) {
      const double a0 = start + sweep * i / n, a1 = start + sweep * (i + 1) / n;
      const Vec3 p0 = ArcPoint(c, r, f, a0), p1 = ArcPoint(c, r, f, a1);
      const Vec2 q0 = pr.Apply(p0), q1 = pr.Apply(p1);
      const Vec2 d = q1 - q0;
      const double len2 = d.x * d.x + d.y * d.y;
      const double t = len2 > 0 ? std::clamp(((pixel_.x - q0.x) * d.x + (pixel_.y - q0.y) * d.y) / len2,
                                             0.0, 1.0)
                                : 0.0;
      // The distance is taken to the chord, but the point kept lies on the curve, at the same
      // fraction of the chord's angle.
      Candidate(q0 + d * t, ArcPoint(c, r, f, a0 + (a1 - a0) * t), w);
    }
  }

  void Geometry(const LineData& g, const Transform& w, const Projection& pr, int) {
    Segment(g.start, g.end, w, pr);
  }
  void Geometry(const PolylineData& g, const Transform& w, const Projection& pr, int) {
    Outline(g.vertices.data(), g.vertices.size(), g.closed, w, pr);
  }
  void Geometry(const CircleData& g, const Transform& w, const Projection& pr, int) {
    Curve(g.center, g.radius, g.normal, 0, 2 * std::numbers::pi, w, pr);
  }
  void Geometry(const ArcData& g, const Transform& w, const Projection& pr, int) {
    Curve(g.center, g.radius, g.normal, g.startAngle, ArcSweep(g.startAngle, g.endAngle), w, pr);
  }
  void Geometry(const PointData& g, const Transform& w, const Projection& pr, int) {
    Candidate(pr.Apply(g.position), g.position, w);
  }
  void Geometry(const PolyfaceData& g, const Transform& w, const Projection& pr, int) {
    for (const FaceRecord& face : g.faces) {
      const auto corners = ResolveFace(g, face);
      if (!corners) continue;
      const auto n = static_cast<std::size_t>(corners->count);
      for (std::size_t k = 0; k < n; ++k) {
        // Hidden edges cannot be snapped to; the modulo joins the last corner to the first.
        if (corners->edgeShown[k]) Segment(corners->points[k], corners->points[(k + 1) % n], w, pr);
      }
    }
  }
  void Geometry(const SolidData& g, const Transform& w, const Projection& pr, int) {
    Outline(g.corners.data(), static_cast<std::size_t>(g.count), true, w, pr);
  }
  void Geometry(const TextData& g, const Transform& w, const Projection& pr, int) {
    // A text offers its position only, not its letters.
    Candidate(pr.Apply(g.position), g.position, w);
  }
  void Geometry(const DimensionData& g, const Transform& w, const Projection& pr, int) {
    // Only the lines of a dimension take part, not its arrows or text.
    for (const auto& line : DecomposeDimension(g).lines) Segment(line[0], line[1], w, pr);
  }
  void Geometry(const InsertData& g, const Transform& w, const Projection& pr, int depth) {
    const Block* block = doc_.BlockOf(g);
    if (!block || depth >= kMaxNesting) return;
    const Document::Entry entry = doc_.EntryOf(*block, once_);
    if (entry == Document::Entry::Skip) return;
    if (!NearBox(InsertBox(g, block->BasePoint(), doc_.BlockExtents(*block)), pr)) return;
    // The flag holds while this insert's content is visited and is put back below, so that
    // entities visited afterwards do not inherit it.
    const bool outerOnce = std::exchange(once_, once_ || entry == Document::Entry::Once);
    ForEachCopy(g, block->BasePoint(), [&](const Transform& t) {
      // Both mappings take the copy's transform on the right, as it applies first: block
      // coordinates go to those of the list holding the insert, then on to pixels or the world.
      const Projection local = pr * t;
      if (!NearBox(doc_.BlockExtents(*block), local)) return true;
      const Transform toWorld = w * t;
      const EntityList& content = block->Entities();
      for (std::size_t i = 0; i < content.Count(); ++i) {
        const EntityView e = content.Item(i);
        if (doc_.IsShown(*e)) Visit(*e, toWorld, local, depth + 1);
      }
      return true;
    });
    once_ = outerOnce;
  }

  const Document& doc_;
  Vec2 pixel_;
  double best2_, tol_;
  Vec3 point_;
  int taken_ = 0;
  bool once_ = false;  // inside a block without end (Document::EntryOf)
};

}  // namespace

std::optional<Vec3> SnapPoint(const Document& doc, const Projection& projection, Vec2 pixel,
                              double tolerance, int mode) {
  if (mode != kSnapNearest && mode != kSnapInsertion) return std::nullopt;
  const EntityList& list = doc.ModelSpaceEntities();
  const std::vector<Box3>& boxes = doc.ModelSpaceBoxes();
  // A negative tolerance, or one that is not a number, becomes 0, which leaves only exact hits.
  Nearest nearest(doc, pixel, std::max(0.0, tolerance));
  std::optional<Vec3> insertion;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    // The box first: a point of a run is made only when it is near.
    if (!nearest.NearBox(boxes[i], projection)) continue;
    const EntityView view = list.Item(i);
    const Entity& e = *view;
    if (!doc.IsShown(e)) continue;
    if (mode == kSnapNearest) {
      nearest.Visit(e, Transform{}, projection, 0);
      continue;
    }
    const auto* insert = e.As<InsertData>();
    if (!insert) continue;
    // Each insert competes with its nearest drawn point.
    const int before = nearest.Taken();
    // An unchanged count means that no drawn point of this insert was as near as the best so far.
    // The tolerance applies to the drawn content, so the insertion point answered may itself lie
    // farther from the pixel.
    nearest.Visit(e, Transform{}, projection, 0);
    if (nearest.Taken() != before) insertion = insert->position;
  }
  if (mode == kSnapInsertion) return insertion;
  if (nearest.Taken() > 0) return nearest.Point();
  return std::nullopt;
}

}  // namespace hv::cad
