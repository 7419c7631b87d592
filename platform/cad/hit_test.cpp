/*
 * Finds the entity drawn topmost near a pixel, by projecting geometry to pixels and measuring
 * there, so that the tolerance means the same at any zoom. HitTest walks model space from the last
 * entity to the first and uses the boxes as a cheap filter before it asks the Probe. The Probe
 * picks a test by kind of geometry, and these come down to distances from points and segments and
 * to polygon containment. Inserts call Hits again for their content, with a projection that
 * includes the transform of the copy; the nesting depth and the once flag are carried in the Probe
 * meanwhile.
 */
#include "platform/cad/hit_test.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/cad/drawing_geometry.h"

namespace hv::cad {

namespace {

double Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Tests drawn geometry, projected to pixels, against the probed point.
class Probe {
 public:
  // A negative tolerance counts as 0. Its square is kept so that Near needs no square root.
  Probe(const Document& doc, Vec2 p, double tolerance)
      : doc_(doc), p_(p), tol_(std::max(0.0, tolerance)), tol2_(tol_ * tol_) {}

  // Whether the box, projected, comes within the tolerance of the point; an
  // empty box (nothing drawn) never does.
  bool NearBox(const Box3& box, const Projection& pr) const {
    return NearPixel(box, pr, p_, tol_);
  }

  bool Hits(const Entity& e, const Projection& pr) {
    return std::visit([&](const auto& g) { return HitsGeometry(e, g, pr); }, e.Data());
  }

 private:
  bool Near(Vec2 q) const { return Dot2(p_ - q, p_ - q) <= tol2_; }

  bool NearSegment(Vec2 a, Vec2 b) const {
    const Vec2 ab = b - a;
    const double len2 = Dot2(ab, ab);
    // The nearest point of the segment as a fraction of its length, held to the ends. With a
    // (0,0), b (10,0) and the point (12,3), 1.2 becomes 1 and the distance is taken to (10,0),
    // about 3.6. A segment of no length, such as a line seen end on, is tested as its start point.
    const double t = len2 > 0 ? std::clamp(Dot2(p_ - a, ab) / len2, 0.0, 1.0) : 0.0;
    return Near(a + ab * t);
  }

  bool NearOutline(std::span<const Vec2> pts, bool closed) const {
    // One point makes no segment, so the loop below would miss it. An empty outline falls through
    // to false.
    if (pts.size() == 1) return Near(pts[0]);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      if (NearSegment(pts[i], pts[i + 1])) return true;
    }
    return closed && pts.size() > 2 && NearSegment(pts.back(), pts.front());
  }

  // Even-odd rule.
  bool Inside(std::span<const Vec2> pts) const {
    bool in = false;
    // For an empty outline j wraps round, but the loop then never runs, so nothing is read.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 a = pts[i], b = pts[j];
      // An edge counts when it crosses the horizontal line through the point, to the right of the
      // point. The first comparison is false for a horizontal edge, which also keeps the division
      // from a zero divisor.
      if ((a.y > p_.y) != (b.y > p_.y) && p_.x < (b.x - a.x) * (p_.y - a.y) / (b.y - a.y) + a.x)
        in = !in;
    }
    return in;
  }

  bool Area(std::span<const Vec2> pts) const {
    // The outline is tested as well, which applies the tolerance outside the edge and still finds
    // an area seen edge on.
    return pts.size() >= 3 && (Inside(pts) || NearOutline(pts, true));
  }

  // The result is a view of scratch_ and holds only until the next call; use it up before
  // projecting anything else.
  std::span<const Vec2> Project(std::span<const Vec3> pts, const Projection& pr) {
    scratch_.clear();
    for (const Vec3& v : pts) scratch_.push_back(pr.Apply(v));
    return scratch_;
  }

  // An arc of `sweep` radians from `start`, or a filled circle.
  bool Ring(Vec3 center, double r, Vec3 normal, double start, double sweep, bool filled,
            const Projection& pr) const {
    const Frame f = ArbitraryAxis(normal);
    const Vec2 c = pr.Apply(center);
    // In pixels the curve is c + u cos a + v sin a, in general an ellipse, since the plane may be
    // tilted to the view.
    const Vec2 u = pr.ApplyVector(f.x * r), v = pr.ApplyVector(f.y * r);
    const Vec2 d = p_ - c;
    // The two hypotenuses are the farthest the full ellipse reaches in x and in y, so this also
    // bounds any arc of it.
    if (std::abs(d.x) > std::hypot(u.x, v.x) + tol_ || std::abs(d.y) > std::hypot(u.y, v.y) + tol_)
      return false;
    if (filled) {
      const double det = u.x * v.y - u.y * v.x;
      if (std::abs(det) > 1e-12) {
        // Solves d = a u + b v, which takes the point back to the unit circle, where being inside
        // is a plain comparison. A determinant near zero means a circle seen edge on; it has no
        // area, and only its outline counts.
        const double a = (d.x * v.y - d.y * v.x) / det, b = (u.x * d.y - u.y * d.x) / det;
        if (a * a + b * b <= 1) return true;
      }
    }
    // Chords short enough to stay within a fraction of a pixel of the curve.
    const double radius = std::max(std::hypot(u.x, u.y), std::hypot(v.x, v.y));
    // A full circle of radius 100 pixels gets 40 chords, which stray about 0.3 pixel from the
    // curve. The square root holds that error steady as the radius grows, until the cap of 2048. A
    // count that is not finite becomes 8, so the cast to int stays in range.
    const double steps = std::ceil(4 * std::sqrt(radius) * sweep / (2 * std::numbers::pi));
    const int n = static_cast<int>(std::clamp(std::isfinite(steps) ? steps : 8.0, 8.0, 2048.0));
    Vec2 prev = c + u * std::cos(start) + v * std::sin(start);
    for (int i = 1; i <= n; ++i) {
      const double a = start + sweep * i / n;
      const Vec2 next = c + u * std::cos(a) + v * std::sin(a);
      if (NearSegment(prev, next)) return true;
      prev = next;
    }
    return false;
  }

  bool Text(const TextData& t, const Projection& pr) {
    return Area(Project(LayoutText(t, doc_.Metrics()).corners, pr));
  }

  bool HitsGeometry(const Entity&, const LineData& g, const Projection& pr) const {
    return NearSegment(pr.Apply(g.start), pr.Apply(g.end));
  }
  bool HitsGeometry(const Entity& e, const PolylineData& g, const Projection& pr) {
    const auto pts = Project(g.vertices, pr);
    if (NearOutline(pts, g.closed)) return true;
    // The outline was tested above, so only the interior is left, and pts is still valid because
    // nothing was projected in between.
    return e.Filled() && EnclosesArea(g) && Inside(pts);
  }
  bool HitsGeometry(const Entity& e, const CircleData& g, const Projection& pr) const {
    return Ring(g.center, g.radius, g.normal, 0, 2 * std::numbers::pi, e.Filled(), pr);
  }
  bool HitsGeometry(const Entity&, const ArcData& g, const Projection& pr) const {
    return Ring(g.center, g.radius, g.normal, g.startAngle, ArcSweep(g.startAngle, g.endAngle),
                false, pr);
  }
  bool HitsGeometry(const Entity&, const PointData& g, const Projection& pr) const {
    return Near(pr.Apply(g.position));
  }
  bool HitsGeometry(const Entity&, const PolyfaceData& g, const Projection& pr) {
    for (const FaceRecord& f : g.faces) {
      const auto corners = ResolveFace(g, f);
      if (corners &&
          Area(Project(std::span(corners->points.data(), static_cast<std::size_t>(corners->count)),
                       pr)))
        return true;
    }
    return false;
  }
  bool HitsGeometry(const Entity&, const SolidData& g, const Projection& pr) {
    // Only the first count corners are used, so a triangle ignores the fourth.
    return Area(Project(std::span(g.corners.data(), static_cast<std::size_t>(g.count)), pr));
  }
  bool HitsGeometry(const Entity&, const TextData& g, const Projection& pr) { return Text(g, pr); }
  bool HitsGeometry(const Entity&, const DimensionData& g, const Projection& pr) {
    const DimensionParts parts = DecomposeDimension(g);
    for (const auto& line : parts.lines) {
      if (NearSegment(pr.Apply(line[0]), pr.Apply(line[1]))) return true;
    }
    for (const auto& arrow : parts.arrows) {
      if (Area(Project(arrow, pr))) return true;
    }
    return Text(parts.text, pr);
  }
  bool HitsGeometry(const Entity&, const InsertData& g, const Projection& pr) {
    const Block* block = doc_.BlockOf(g);
    // The depth limit ends the recursion for blocks that insert themselves.
    if (!block || depth_ >= kMaxNesting) return false;
    const Document::Entry entry = doc_.EntryOf(*block, once_);
    if (entry == Document::Entry::Skip) return false;
    // The box of the whole array first: most inserts are far from the point.
    if (!NearBox(InsertBox(g, block->BasePoint(), doc_.BlockExtents(*block)), pr)) return false;
    ++depth_;
    // Once set, the flag holds for everything nested below, and it is put back afterwards so that
    // the next insert is judged by the outer state.
    const bool outerOnce = std::exchange(once_, once_ || entry == Document::Entry::Once);
    bool hit = false;
    // The callback answers whether to go on: true after a copy that is too far away, false as soon
    // as one is hit.
    ForEachCopy(g, block->BasePoint(), [&](const Transform& t) {
      const Projection local = pr * t;
      if (!NearBox(doc_.BlockExtents(*block), local)) return true;
      const EntityList& content = block->Entities();
      // The order inside a block does not matter, since the caller reports the insert whichever
      // part was hit.
      for (std::size_t i = 0; i < content.Count() && !hit; ++i) {
        const EntityView e = content.Item(i);
        hit = doc_.IsShown(*e) && Hits(*e, local);
      }
      return !hit;
    });
    --depth_;
    once_ = outerOnce;
    return hit;
  }

  const Document& doc_;
  Vec2 p_;
  double tol_, tol2_;
  std::vector<Vec2> scratch_;
  int depth_ = 0;
  bool once_ = false;  // inside a block without end (Document::EntryOf)
};

}  // namespace

ObjectId HitTest(const Document& doc, const Projection& projection, Vec2 pixel, double tolerance) {
  Probe probe(doc, pixel, tolerance);
  const EntityList& list = doc.ModelSpaceEntities();
  const std::vector<Box3>& boxes = doc.ModelSpaceBoxes();
  // The boxes lie together in memory: they go first.
  bool near1 = false;
  // Entities of flag 0 are drawn last, so they are searched first, and walking backwards makes the
  // first hit the topmost one. The second pass runs only if the first met a nearby box of an
  // entity with another flag.
  for (int flag : {0, 1}) {
    if (flag == 1 && !near1) break;
    for (std::size_t i = list.Count(); i-- > 0;) {
      // The boxes share the indexes of the list, so a far entity is passed over without fetching
      // it.
      if (!probe.NearBox(boxes[i], projection)) continue;
      const EntityView view = list.Item(i);
      const Entity& e = *view;
      if (e.DrawOrder() != flag) {
        near1 = true;
        continue;
      }
      if (doc.IsShown(e) && probe.Hits(e, projection)) return e.Id();
    }
  }
  return ObjectId::None;
}

}  // namespace hv::cad
