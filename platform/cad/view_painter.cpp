#include "platform/cad/view_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/cad/drawing_geometry.h"
#include "platform/cad/text_metrics.h"

namespace hv::cad {

namespace {

// Texts are laid out in a font of this pixel size and scaled to their place.
constexpr int kFontPixels = 64;
// A block smaller than a pixel that costs more than this is drawn as its box.
constexpr std::uint64_t kBoxedPrimitives = 32;
// Lines and points wait in batches of about this many for their pen; a
// drawing of millions is drawn in many, never held whole.
constexpr std::size_t kBatch = 1 << 16;
// Outlines of letters kept at most.
constexpr qsizetype kKeptGlyphs = 4096;
// What may fill an area, or a mesh's faces: all else is of no use to those phases.
constexpr std::uint32_t kFillKinds =
    KindBit(EntityKind::Polyline) | KindBit(EntityKind::Circle) | KindBit(EntityKind::Solid);
constexpr std::uint32_t kFaceKinds = KindBit(EntityKind::Polyface);

QPointF Px(Vec2 p) { return {p.x, p.y}; }

// The number of chords that keep a curve of this many pixels of radius
// within a fraction of a pixel.
int Chords(double radiusPixels, double sweep) {
  const double steps = std::ceil(4 * std::sqrt(radiusPixels) * sweep / (2 * std::numbers::pi));
  return static_cast<int>(std::clamp(std::isfinite(steps) ? steps : 8.0, 8.0, 512.0));
}

// Where the segment from `a` along `d` passes within `reach` pixels of a
// view of `width` by `height`: from and to how far along (0 to 1); none
// when it does not.
std::optional<std::pair<double, double>> ClipSegment(Vec2 a, Vec2 d, double reach, double width, double height) {
  double from = 0, to = 1;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {a.x + reach, width + reach - a.x, a.y + reach, height + reach - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (!(q[k] >= 0)) return std::nullopt;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) from = std::max(from, r);
    else to = std::min(to, r);
  }
  if (!(from <= to)) return std::nullopt;
  return std::pair{from, to};
}

}  // namespace

// What an entity takes from the inserts that draw it.
struct ViewPainter::Context {
  Projection toPixel;  // list coordinates to pixels
  Transform toWorld;   // list coordinates to the world (made for the faces only)
  int byBlock = Palette::kForeground;  // the colour of colour 0
  const std::string* layer = nullptr;  // the insert's layer, for content on layer "0"
  bool highlight = false;
  int depth = 0;
  bool once = false;  // inside a block without end (Document::EntryOf)
};

void ViewPainter::Draw(QPainter& painter, const Document& doc, const View& view,
                       const ViewStyle& style) {
  painter_ = &painter;
  doc_ = &doc;
  view_ = &view;
  style_ = &style;
  width_ = view.ViewportWidth();
  height_ = view.ViewportHeight();
  cachedLayerName_ = nullptr;
  colourIndex_ = INT_MIN;
  // No block has an empty name.
  lastBlockName_.clear();
  lastBlock_ = nullptr;
  work_ = 0;
  outlineElements_ = 0;
  simplified_ = false;
  lastOutline_.clear();
  remainingBoxes_.clear();
  around_ = {};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRectF(0, 0, width_, height_), style.background);
  painter.setClipRect(QRectF(0, 0, width_, height_), Qt::IntersectClip);
  StartMarks();
  Walk(Phase::Fills);
  if (view.Mode() != RenderMode::Wire) {
    faces_.clear();
    Walk(Phase::Faces);
    DrawFaces();
  }
  Walk(Phase::Strokes);
  DrawAround();
  Flush();
  painter.restore();
  painter_ = nullptr;
}

void ViewPainter::Walk(Phase phase) {
  Context root;
  root.toPixel = view_->WorldToPixel();
  const EntityList& list = doc_->ModelSpaceEntities();
  for (int flag : {1, 0}) WalkList(list, root, phase, flag);
}

void ViewPainter::WalkList(const EntityList& list, const Context& context, Phase phase, int flag) {
  const std::vector<Box3>& boxes = doc_->ModelSpaceBoxes();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    // The points of a run (a drawing's points as read) are drawn from their
    // positions; outside the view their markers mark nothing.
    if (const EntityList::RunSpan run = list.RunFrom(i); run.look && run.look->As<PointData>()) {
      const std::size_t first = i;
      i += run.positions.size() - 1;
      const Entity& look = *run.look;
      if (phase != Phase::Strokes || look.DrawOrder() != flag || !doc_->IsShown(look)) continue;
      if (Level(phase) >= Detail::Boxes) return Remains(list, first, context, phase, flag);
      Context shown = context;
      shown.highlight = look.Highlight() == 1;
      Points(look, run.positions, shown);
      continue;
    }
    const EntityView view = list.Item(i);
    const Entity& e = *view;
    if (e.DrawOrder() != flag || !InView(boxes[i], context.toPixel) || !doc_->IsShown(e)) continue;
    if (Level(phase) >= Detail::Boxes) return Remains(list, i, context, phase, flag);
    if (e.Highlight() == 1) {
      Context highlighted = context;
      highlighted.highlight = true;
      Visit(e, highlighted, phase);
    } else {
      Visit(e, context, phase);
    }
  }
}

void ViewPainter::Visit(const Entity& e, const Context& context, Phase phase) {
  work_ += PaintWork::kVisit;
  if (const auto* insert = e.As<InsertData>()) return Insert(e, *insert, context, phase);
  switch (phase) {
    case Phase::Fills:
      Fill(e, context);
      break;
    case Phase::Faces:
      if (const auto* mesh = e.As<PolyfaceData>()) CollectFaces(e, *mesh, context);
      break;
    case Phase::Strokes:
      Stroke(e, context);
      break;
  }
}

void ViewPainter::Insert(const Entity& e, const InsertData& g, const Context& context, Phase phase) {
  // The inserts of a block mostly name one block one after another.
  if (g.block != lastBlockName_) {
    lastBlockName_ = g.block;
    lastBlock_ = doc_->BlockOf(g);
  }
  const Block* block = lastBlock_;
  if (!block || context.depth >= kMaxNesting) return;
  const Document::Entry entry = doc_->EntryOf(*block, context.once);
  if (entry == Document::Entry::Skip) return;
  if ((phase == Phase::Fills && !doc_->BlockDraws(*block, kFillKinds)) ||
      (phase == Phase::Faces && !doc_->BlockDraws(*block, kFaceKinds)))
    return;
  // Each copy of an array is charged as an insert of its own.
  bool first = true;
  ForEachCopy(g, block->BasePoint(), [&](const Transform& t) {
    if (!std::exchange(first, false)) work_ += PaintWork::kVisit;
    InsertCopy(e, *block, entry, t, context, phase);
    return true;
  });
}

void ViewPainter::InsertCopy(const Entity& e, const Block& block, Document::Entry entry,
                             const Transform& t, const Context& context, Phase phase) {
  Context local;
  local.toPixel = context.toPixel * t;
  local.once = context.once || entry == Document::Entry::Once;
  const Box3 box = doc_->BlockExtents(block);
  if (!InView(box, local.toPixel)) return;
  // Smaller than a pixel, however much it holds: its box, one pixel in the
  // insert's colour. A block of a few primitives is drawn as it is, so that
  // a point keeps its marker and a text of height 0 its size.
  const PixelBox pixels = ProjectBox(box, local.toPixel);
  if (pixels.half.x < 0.5 && pixels.half.y < 0.5 &&
      doc_->BlockPrimitives(block) > kBoxedPrimitives) {
    if (phase != Phase::Strokes) return;
    Pen(Colour(e.Color(), e, context), context.highlight || e.Highlight() == 1);
    if (dots_.size() >= kBatch) Flush();
    work_ += PaintWork::kPoint;
    dots_.push_back(Px(pixels.centre));
    return;
  }
  if (phase == Phase::Faces) local.toWorld = context.toWorld * t;
  local.byBlock = ResolveIndex(e.Color(), e, context);
  local.layer = (e.Owner().OwnerBlock() && e.Layer() == "0" && context.layer) ? context.layer
                                                                               : &e.Layer();
  local.highlight = context.highlight || e.Highlight() == 1;
  local.depth = context.depth + 1;
  // Block content is drawn in its own order; order flags sort model space.
  const EntityList& content = block.Entities();
  for (std::size_t i = 0; i < content.Count();) {
    if (Level(phase) >= Detail::Boxes)
      return Remains(content, i, local, phase, -1, pixels, Colour(e.Color(), e, context));
    // The points of a run are drawn from their positions; runs of points and
    // texts draw nothing but strokes.
    if (const EntityList::RunSpan run = content.RunFrom(i); run.look) {
      if (phase == Phase::Strokes && run.look->As<PointData>()) {
        if (doc_->IsShown(*run.look)) Points(*run.look, run.positions, local);
        i += run.positions.size();
        continue;
      }
      if (phase != Phase::Strokes) {
        i += run.positions.size();
        continue;
      }
    }
    const EntityView item = content.Item(i++);
    if (doc_->IsShown(*item)) Visit(*item, local, phase);
  }
}

void ViewPainter::Remains(const EntityList& list, std::size_t from, const Context& context, Phase phase, int flag,
                          const PixelBox& whole, const QColor& wholeColour) {
  simplified_ = true;
  const bool modelSpace = flag >= 0;
  const std::vector<Box3>& boxes = doc_->ModelSpaceBoxes();
  for (std::size_t i = from; i < list.Count();) {
    // However long a block, once the boxes are spent its own box stands for
    // what is left of it; the list above goes on with its own.
    if (!modelSpace && Level(phase) == Detail::Around)
      return RemainingBox(whole, wholeColour, context.highlight, phase);
    if (const EntityList::RunSpan run = list.RunFrom(i); run.look && run.look->As<PointData>()) {
      i += run.positions.size();
      const Entity& look = *run.look;
      if (phase != Phase::Strokes || (modelSpace && look.DrawOrder() != flag) || !doc_->IsShown(look)) continue;
      Box3 box;
      for (const Vec3& p : run.positions) box.Add(p);
      if (InView(box, context.toPixel))
        RemainingBox(ProjectBox(box, context.toPixel), Colour(look.Color(), look, context),
                     context.highlight || look.Highlight() == 1, phase);
      continue;
    }
    const EntityView item = list.Item(i);
    const Entity& e = *item;
    const std::size_t at = i++;
    if ((modelSpace && e.DrawOrder() != flag) || !doc_->IsShown(e) || !DrawsIn(e, phase, context)) continue;
    const Box3 box = modelSpace ? boxes[at] : doc_->Extents(e);
    if (!InView(box, context.toPixel)) continue;
    const bool area = phase == Phase::Fills && !e.As<SolidData>() && !e.As<InsertData>();
    RemainingBox(ProjectBox(box, context.toPixel), Colour(area ? e.FillColorShown() : e.Color(), e, context),
                 context.highlight || e.Highlight() == 1, phase);
  }
}

bool ViewPainter::DrawsIn(const Entity& e, Phase phase, const Context& context) const {
  const bool wire = view_->Mode() == RenderMode::Wire;
  if (const auto* insert = e.As<InsertData>()) {
    const Block* block = doc_->BlockOf(*insert);
    if (!block || context.depth >= kMaxNesting || doc_->EntryOf(*block, context.once) == Document::Entry::Skip)
      return false;
    switch (phase) {
      case Phase::Fills:
        return doc_->BlockDraws(*block, kFillKinds);
      case Phase::Faces:
        return doc_->BlockDraws(*block, kFaceKinds);
      case Phase::Strokes:
        return doc_->BlockDraws(*block, ~(KindBit(EntityKind::Solid) | KindBit(EntityKind::Insert) |
                                          (wire ? 0u : kFaceKinds)));
    }
  }
  switch (phase) {
    case Phase::Fills:
      if (const auto* polyline = e.As<PolylineData>()) return e.Filled() && EnclosesArea(*polyline);
      return e.As<SolidData>() || (e.As<CircleData>() && e.Filled());
    case Phase::Faces:
      return e.As<PolyfaceData>();
    case Phase::Strokes:
      return !e.As<SolidData>() && (wire || !e.As<PolyfaceData>());
  }
  return false;
}

void ViewPainter::RemainingBox(const PixelBox& box, const QColor& colour, bool highlight, Phase phase) {
  simplified_ = true;
  work_ += PaintWork::kVisit;
  // Cut a little beyond the view's edges, so that a box reaching past them
  // draws no line along them.
  const double left = std::max(box.centre.x - box.half.x, -2.0);
  const double right = std::min(box.centre.x + box.half.x, width_ + 2);
  const double top = std::max(box.centre.y - box.half.y, -2.0);
  const double bottom = std::min(box.centre.y + box.half.y, height_ + 2);
  if (!(left <= right && top <= bottom)) return;  // outside, or not a number
  if (Level(phase) == Detail::Around) {
    if (around_.IsEmpty()) aroundColour_ = colour;
    around_.Add(Vec3{left, top, 0});
    around_.Add(Vec3{right, bottom, 0});
    return;
  }
  Pen(colour, highlight);
  if (right - left < 1 && bottom - top < 1) {
    if (dots_.size() >= kBatch) Flush();
    work_ += PaintWork::kPoint;
    dots_.emplace_back((left + right) / 2, (top + bottom) / 2);
    return;
  }
  // Many alike (texts at one place, blocks inserted one over the other) draw the same pixels.
  const BoxKey key{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                   static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom)), colour.rgba(),
                   highlight};
  if (remainingBoxes_.contains(key)) return;
  remainingBoxes_.insert(key);
  const QPointF corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (std::size_t k = 0; k < 4; ++k) Segment(corners[k], corners[(k + 1) % 4]);
}

void ViewPainter::DrawAround() {
  if (around_.IsEmpty()) return;
  Pen(aroundColour_, false);
  const QPointF corners[4] = {{around_.min.x, around_.min.y},
                              {around_.max.x, around_.min.y},
                              {around_.max.x, around_.max.y},
                              {around_.min.x, around_.max.y}};
  for (std::size_t k = 0; k < 4; ++k) Segment(corners[k], corners[(k + 1) % 4]);
}

bool ViewPainter::InView(const Box3& box, const Projection& pr) const {
  if (box.IsEmpty()) return false;
  const PixelBox b = ProjectBox(box, pr);
  // Markers reach beyond the points they draw.
  const double rx = b.half.x + style_->pointPixels + 2, ry = b.half.y + style_->pointPixels + 2;
  return b.centre.x + rx >= 0 && b.centre.x - rx <= width_ && b.centre.y + ry >= 0 &&
         b.centre.y - ry <= height_;
}

int ViewPainter::ResolveIndex(int index, const Entity& e, const Context& context) const {
  if (index == kColorByBlock) return context.byBlock;
  if (index != kColorByLayer) return index;
  const std::string* name = &e.Layer();
  if (e.Owner().OwnerBlock() && *name == "0" && context.layer) name = context.layer;
  if (name != cachedLayerName_) {
    auto* self = const_cast<ViewPainter*>(this);
    self->cachedLayerName_ = name;
    self->cachedLayer_ = doc_->LayerNamed(*name);
  }
  return cachedLayer_ ? cachedLayer_->Color() : Palette::kForeground;
}

QColor ViewPainter::Colour(int index, const Entity& e, const Context& context) const {
  // Most entities one after another share their colour.
  const int resolved = ResolveIndex(index, e, context);
  if (resolved == colourIndex_) return colour_;
  const QColor& f = style_->foreground;
  const RgbColor rgb =
      Palette::Shown(resolved, {static_cast<std::uint8_t>(f.red()), static_cast<std::uint8_t>(f.green()),
                                static_cast<std::uint8_t>(f.blue())});
  colourIndex_ = resolved;
  colour_ = QColor(rgb.r, rgb.g, rgb.b);
  return colour_;
}

void ViewPainter::Fill(const Entity& e, const Context& context) {
  scratch_.clear();
  if (const auto* polyline = e.As<PolylineData>()) {
    if (!e.Filled() || !EnclosesArea(*polyline)) return;
    for (const Vec3& v : polyline->vertices) scratch_.push_back(Px(context.toPixel.Apply(v)));
  } else if (const auto* circle = e.As<CircleData>()) {
    if (!e.Filled()) return;
    const Frame f = ArbitraryAxis(circle->normal);
    const Vec2 c = context.toPixel.Apply(circle->center);
    const Vec2 u = context.toPixel.ApplyVector(f.x * circle->radius);
    const Vec2 v = context.toPixel.ApplyVector(f.y * circle->radius);
    const int n = Chords(std::max(std::hypot(u.x, u.y), std::hypot(v.x, v.y)), 2 * std::numbers::pi);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      scratch_.push_back(Px(c + u * std::cos(a) + v * std::sin(a)));
    }
  } else if (const auto* solid = e.As<SolidData>()) {
    for (int k = 0; k < solid->count; ++k)
      scratch_.push_back(Px(context.toPixel.Apply(solid->corners[static_cast<std::size_t>(k)])));
  } else {
    return;
  }
  const int index = e.As<SolidData>() ? e.Color() : e.FillColorShown();
  switch (Level(Phase::Fills)) {
    case Detail::Full:
      ChargeArea(scratch_, PaintWork::kFillPixel);
      painter_->setPen(Qt::NoPen);
      painter_->setBrush(Colour(index, e, context));
      painter_->drawPolygon(scratch_.data(), static_cast<int>(scratch_.size()));
      break;
    default:
      Outline(scratch_, Colour(index, e, context), context.highlight);
      break;
  }
}

ViewPainter::Detail ViewPainter::Level(Phase phase) const {
  const double share = phase == Phase::Strokes ? 1 : 0.5;
  if (work_ < kDetailWork * share) return Detail::Full;
  if (work_ < kPaintWork * share) return Detail::Outline;
  return work_ < (kPaintWork + kBoxWork) * share ? Detail::Boxes : Detail::Around;
}

void ViewPainter::Segment(QPointF a, QPointF b) {
  const double along = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  // Not a number (a point at infinity) draws nothing and costs a line.
  work_ += PaintWork::kLine + PaintWork::kLinePixel * (along < width_ + height_ ? along : width_ + height_);
  if (lines_.size() >= kBatch) Flush();
  lines_.emplace_back(a, b);
}

void ViewPainter::ChargeArea(std::span<const QPointF> corners, double perArea) {
  double left = width_, right = 0, top = height_, bottom = 0;
  for (const QPointF& c : corners) {
    left = std::min(left, c.x());
    right = std::max(right, c.x());
    top = std::min(top, c.y());
    bottom = std::max(bottom, c.y());
  }
  // Within the view (a corner not a number leaves the view's side).
  left = std::max(left, 0.0);
  top = std::max(top, 0.0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  const double area = right > left && bottom > top ? (right - left + 1) * (bottom - top + 1) : 1;
  work_ += PaintWork::kFill + perArea * area;
}

void ViewPainter::Outline(std::span<const QPointF> corners, const QColor& colour, bool highlight) {
  simplified_ = true;
  // Many alike at one place (texts, covering areas) draw the same pixels.
  std::vector<QPoint> rounded;
  rounded.reserve(corners.size());
  for (const QPointF& c : corners) rounded.push_back(c.toPoint());
  if (rounded == lastOutline_ && colour.rgba() == lastOutlineColour_) {
    work_ += PaintWork::kVisit;
    return;
  }
  lastOutline_ = std::move(rounded);
  lastOutlineColour_ = colour.rgba();
  Pen(colour, highlight);
  for (std::size_t k = 0; k < corners.size(); ++k) Segment(corners[k], corners[(k + 1) % corners.size()]);
}

void ViewPainter::CollectFaces(const Entity& e, const PolyfaceData& g, const Context& context) {
  const Frame& axes = view_->Axes();
  // A light from above left, in front of the viewer.
  const Vec3 light = Normalized(axes.x * -0.3 + axes.y * 0.5 + axes.z * 0.8);
  const bool hide = view_->Mode() == RenderMode::Hide;
  for (const FaceRecord& record : g.faces) {
    const auto corners = ResolveFace(g, record);
    if (!corners) continue;
    Face face{};
    face.count = corners->count;
    std::array<Vec3, 4> world{};
    double depth = 0;
    for (int k = 0; k < face.count; ++k) {
      const auto i = static_cast<std::size_t>(k);
      world[i] = context.toWorld.Apply(corners->points[i]);
      face.corners[k] = Px(context.toPixel.Apply(corners->points[i]));
      face.edgeShown[k] = corners->edgeShown[i];
      depth += Dot(world[i], axes.z);
    }
    face.depth = depth / face.count;
    const int index = record.color >= Palette::kFirst && record.color <= Palette::kLast
                          ? record.color
                          : ResolveIndex(e.Color(), e, context);
    face.edge = Colour(index, e, context);
    face.highlight = context.highlight;
    if (hide) {
      face.fill = style_->background;
    } else {
      const Vec3 n = face.count == 4 ? Cross(world[2] - world[0], world[3] - world[1])
                                     : Cross(world[1] - world[0], world[2] - world[0]);
      const double lit = 0.35 + 0.65 * std::abs(Dot(Normalized(n), light));
      face.fill = QColor::fromRgbF(static_cast<float>(face.edge.redF() * lit),
                                   static_cast<float>(face.edge.greenF() * lit),
                                   static_cast<float>(face.edge.blueF() * lit));
    }
    faces_.push_back(face);
  }
}

void ViewPainter::DrawFaces() {
  // Painter's order: the farthest first (depth grows towards the viewer).
  std::stable_sort(faces_.begin(), faces_.end(),
                   [](const Face& a, const Face& b) { return a.depth < b.depth; });
  const bool outlines = view_->Mode() != RenderMode::Shade;
  for (const Face& f : faces_) {
    const std::span<const QPointF> corners(f.corners, static_cast<std::size_t>(f.count));
    const Detail detail = Level(Phase::Faces);
    if (detail >= Detail::Boxes) {
      const auto [left, right] = std::minmax_element(corners.begin(), corners.end(),
                                                     [](QPointF a, QPointF b) { return a.x() < b.x(); });
      const auto [top, bottom] = std::minmax_element(corners.begin(), corners.end(),
                                                     [](QPointF a, QPointF b) { return a.y() < b.y(); });
      const Vec2 half{(right->x() - left->x()) / 2, (bottom->y() - top->y()) / 2};
      RemainingBox({{left->x() + half.x, top->y() + half.y}, half}, f.edge, f.highlight, Phase::Faces);
      continue;
    }
    if (detail == Detail::Outline) {
      Outline(corners, f.edge, f.highlight);
      continue;
    }
    ChargeArea(corners, PaintWork::kFillPixel);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(f.fill);
    painter_->drawPolygon(f.corners, f.count);
    if (!outlines) continue;
    Pen(f.edge, f.highlight);
    for (int k = 0; k < f.count; ++k) {
      if (f.edgeShown[k]) Segment(f.corners[k], f.corners[(k + 1) % f.count]);
    }
    Flush();
  }
}

void ViewPainter::Curve(Vec3 c, double r, Vec3 normal, double start, double sweep,
                        const Context& context) {
  const Frame f = ArbitraryAxis(normal);
  const Vec2 pc = context.toPixel.Apply(c);
  const Vec2 u = context.toPixel.ApplyVector(f.x * r), v = context.toPixel.ApplyVector(f.y * r);
  const int n = Chords(std::max(std::hypot(u.x, u.y), std::hypot(v.x, v.y)), sweep);
  QPointF prev = Px(pc + u * std::cos(start) + v * std::sin(start));
  for (int i = 1; i <= n; ++i) {
    const double a = start + sweep * i / n;
    const QPointF next = Px(pc + u * std::cos(a) + v * std::sin(a));
    Segment(prev, next);
    prev = next;
  }
}

void ViewPainter::Stroke(const Entity& e, const Context& context) {
  const QColor colour = Colour(e.Color(), e, context);
  Pen(colour, context.highlight);
  if (lines_.size() + points_.size() >= kBatch) Flush();
  const Projection& pr = context.toPixel;
  const auto segment = [&](Vec3 a, Vec3 b) { Segment(Px(pr.Apply(a)), Px(pr.Apply(b))); };
  if (const auto* line = e.As<LineData>()) {
    segment(line->start, line->end);
  } else if (const auto* polyline = e.As<PolylineData>()) {
    const auto& v = polyline->vertices;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) segment(v[i], v[i + 1]);
    if (polyline->closed && v.size() > 2) segment(v.back(), v.front());
  } else if (const auto* circle = e.As<CircleData>()) {
    Curve(circle->center, circle->radius, circle->normal, 0, 2 * std::numbers::pi, context);
  } else if (const auto* arc = e.As<ArcData>()) {
    Curve(arc->center, arc->radius, arc->normal, arc->startAngle,
          ArcSweep(arc->startAngle, arc->endAngle), context);
  } else if (const auto* point = e.As<PointData>()) {
    AddPoint(pr.Apply(point->position));
  } else if (const auto* mesh = e.As<PolyfaceData>()) {
    // Outside "WIRE" the faces drew their own outlines.
    if (view_->Mode() != RenderMode::Wire) return;
    for (const FaceRecord& record : mesh->faces) {
      const auto corners = ResolveFace(*mesh, record);
      if (!corners) continue;
      if (record.color >= Palette::kFirst && record.color <= Palette::kLast)
        Pen(Colour(record.color, e, context), context.highlight);
      const auto n = static_cast<std::size_t>(corners->count);
      for (std::size_t k = 0; k < n; ++k) {
        if (corners->edgeShown[k]) segment(corners->points[k], corners->points[(k + 1) % n]);
      }
    }
  } else if (const auto* text = e.As<TextData>()) {
    Text(*text, context, context.highlight ? style_->highlight : colour);
  } else if (const auto* dim = e.As<DimensionData>()) {
    DimensionParts parts = DecomposeDimension(*dim, style_->decimalSeparator);
    for (const auto& l : parts.lines) segment(l[0], l[1]);
    Flush();
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(colour);
    for (const auto& arrow : parts.arrows) {
      const QPointF tri[3] = {Px(pr.Apply(arrow[0])), Px(pr.Apply(arrow[1])), Px(pr.Apply(arrow[2]))};
      ChargeArea(tri, PaintWork::kFillPixel);
      painter_->drawPolygon(tri, 3);
    }
    Text(std::move(parts.text), context, context.highlight ? style_->highlight : colour);
  }
}

void ViewPainter::Points(const Entity& look, std::span<const Vec3> positions,
                         const Context& context) {
  Pen(Colour(look.Color(), look, context), context.highlight);
  const Projection& pr = context.toPixel;
  work_ += PaintWork::kPoint * static_cast<double>(positions.size());
  if (marks_.on) {
    marks_.AddAll(positions, pr);
  } else {
    for (const Vec3& p : positions) points_.push_back(Px(pr.Apply(p)));
  }
}

void ViewPainter::Text(TextData text, const Context& context, const QColor& colour) {
  const Projection& pr = context.toPixel;
  const TextMetrics& metrics = doc_->Metrics();
  work_ += PaintWork::kLaidOutLetter * static_cast<double>(text.text.size());
  if (text.height == 0) {
    // Kept readable at any zoom: a fixed height on the screen.
    const TextLayout unit = LayoutText(text, metrics);
    const Vec2 b = pr.ApplyVector(unit.baseline), u = pr.ApplyVector(unit.up);
    const double perUnit = std::max(std::hypot(b.x, b.y), std::hypot(u.x, u.y));
    if (!(perUnit > 0)) return;
    text.height = style_->zeroTextPixels / perUnit;
  }
  const TextLayout l = LayoutText(text, metrics);
  const double h = text.height;
  const Vec2 up = pr.ApplyVector(l.up * h);
  const double upPixels = std::hypot(up.x, up.y);
  if (upPixels < 1) return;  // too small to read
  // The lines from `from` on as their one box, from the box's bottom up to
  // the top of that line; the box of the letters of a line from `start` to
  // `end` along it (text units), from its baseline up.
  const auto linesAsBox = [&](int from) {
    const Vec3 down = l.up * (-from * kLinePitch * h);
    const QPointF box[4] = {Px(pr.Apply(l.corners[0])), Px(pr.Apply(l.corners[1])),
                            Px(pr.Apply(l.corners[2] + down)), Px(pr.Apply(l.corners[3] + down))};
    Outline(box, colour, false);
  };
  const auto lettersBox = [&](Vec3 origin, double start, double end) {
    const Vec3 a = origin + l.baseline * start, b = origin + l.baseline * end;
    return std::array<QPointF, 4>{Px(pr.Apply(a)), Px(pr.Apply(b)), Px(pr.Apply(b + l.up * h)),
                                  Px(pr.Apply(a + l.up * h))};
  };
  // Past the detail, its box.
  if (Level(Phase::Strokes) != Detail::Full) return linesAsBox(0);
  Flush();
  QFont font(style_->fontFamily);
  font.setPixelSize(kFontPixels);
  const QFontMetricsF fm(font);
  const double cap = fm.capHeight() > 0 ? fm.capHeight() : fm.ascent();
  // The first baseline starts one text height below the box's upper left corner.
  const Vec3 first = l.corners[3] - l.up * h;
  const double align = 0.5 * static_cast<int>(text.horizontal);
  const double perWidth = h * text.widthFactor;  // text units a unit of the metrics' widths
  const Vec2 along = pr.ApplyVector(l.baseline);
  const Vec2 uy = pr.ApplyVector(l.up * (h / cap));
  // How large a letter comes out on the device, as the font engine measures
  // it, and how many rows of pixels it spans.
  const double onDevice = std::sqrt(std::abs(painter_->combinedTransform().determinant()));
  const double em = kFontPixels * std::sqrt(std::abs(along.x * uy.y - along.y * uy.x) * perWidth / cap) * onDevice;
  const bool outline = outlineLetters_ && em >= PaintWork::kCachedLetterPixels;
  const double rows = upPixels * onDevice;
  // Letters are looked for within this many pixels of the view around their baseline.
  const double reach = 1.5 * upPixels;
  std::string_view rest = text.text;
  for (int k = 0;; ++k) {
    const std::size_t brk = rest.find('\n');
    const std::string_view line = rest.substr(0, brk);
    const Vec3 left = first - l.up * (k * kLinePitch * h);
    // A text that alone passes the detail is cut: what is left of it is drawn as boxes.
    if (Level(Phase::Strokes) != Detail::Full) return linesAsBox(k);
    // Lines out of view are passed over before they are measured: their
    // letters lie along the widest line.
    const std::optional<std::pair<double, double>> seen =
        ClipSegment(pr.Apply(left), along * l.width, reach, width_, height_);
    if (seen) {
      const double measured = metrics.Width(line) * perWidth;
      // Where the line starts along the widest line, where the view was looked for.
      const double indent = (l.width - measured) * align;
      const double lo = seen->first * l.width - indent, hi = seen->second * l.width - indent;
      const Vec3 origin = left + l.baseline * indent;
      // The letters within view, each at its advance along the line by the
      // metrics, until the detail is spent.
      double at = 0, from = -1;
      bool cut = false;
      QString shown;
      if (outline) {
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(colour);
      }
      for (std::size_t i = 0; i < line.size();) {
        const std::size_t start = i;
        const char32_t letter = NextCodePoint(line, i);
        const double advance = metrics.Width(line.substr(start, i - start)) * perWidth;
        if (at + advance < lo) {
          at += advance;
          continue;
        }
        if (at > hi) break;
        if (Level(Phase::Strokes) != Detail::Full) {
          cut = true;
          break;
        }
        if (from < 0) from = at;
        if (outline) {
          const Glyph& glyph = GlyphOf(letter, font);
          work_ += PaintWork::kOutlineLetter + PaintWork::kOutlineElementRow * glyph.elements * rows;
          if (glyph.elements > 0 && glyph.advance > 0) {
            const Vec2 o = pr.Apply(origin + l.baseline * at);
            const Vec2 bx = along * (advance / glyph.advance);
            const QTransform t(bx.x, bx.y, -uy.x, -uy.y, o.x, o.y);
            painter_->drawPolygon(glyph.outline.toFillPolygon(t), Qt::WindingFill);
            outlineElements_ += static_cast<std::uint64_t>(glyph.elements);
          }
        } else {
          work_ += PaintWork::kLetter;
          shown += QString::fromUtf8(line.data() + start, static_cast<qsizetype>(i - start));
        }
        at += advance;
      }
      if (from >= 0) {
        ChargeArea(lettersBox(origin, from, at), PaintWork::kFillPixel);
        // Letters the font engine keeps ready, stretched to their width by the metrics.
        if (const double advance = shown.isEmpty() ? 0 : fm.horizontalAdvance(shown); advance > 0) {
          const Vec2 o = pr.Apply(origin + l.baseline * from);
          const Vec2 bx = along * ((at - from) / advance);
          const QTransform t(bx.x, bx.y, -uy.x, -uy.y, o.x, o.y);
          if (std::abs(t.determinant()) > 1e-9) {
            painter_->save();
            painter_->setTransform(t, true);
            painter_->setFont(font);
            painter_->setPen(colour);
            painter_->drawText(QPointF(0, 0), shown);
            painter_->restore();
          }
        }
      }
      if (cut) {
        Outline(lettersBox(origin, at, std::min(measured, hi)), colour, false);
        if (k + 1 < l.lines) linesAsBox(k + 1);
        return;
      }
    } else {
      work_ += PaintWork::kVisit;
    }
    if (brk == std::string_view::npos) break;
    rest.remove_prefix(brk + 1);
  }
}

const ViewPainter::Glyph& ViewPainter::GlyphOf(char32_t letter, const QFont& font) {
  if (font.family() != glyphFamily_) {
    glyphs_.clear();
    glyphFamily_ = font.family();
  }
  auto it = glyphs_.constFind(letter);
  if (it != glyphs_.constEnd()) return *it;
  // A drawing of more different letters makes them again.
  if (glyphs_.size() >= kKeptGlyphs) glyphs_.clear();
  work_ += PaintWork::kShapeLetter;
  const QString shown = QString::fromUcs4(&letter, 1);
  Glyph glyph;
  glyph.outline.addText(0, 0, font, shown);
  glyph.elements = glyph.outline.elementCount();
  glyph.advance = QFontMetricsF(font).horizontalAdvance(shown);
  return *glyphs_.insert(letter, std::move(glyph));
}

void ViewPainter::Pen(const QColor& colour, bool highlight) {
  if (colour == penColour_ && highlight == penHighlight_) return;
  Flush();
  penColour_ = colour;
  penHighlight_ = highlight;
}

void ViewPainter::Flush() {
  const QColor colour = penHighlight_ ? style_->highlight : penColour_;
  if (!lines_.empty()) {
    QPen pen(colour, penHighlight_ ? 2 : 1, penHighlight_ ? Qt::DashLine : Qt::SolidLine);
    painter_->setPen(pen);
    painter_->drawLines(lines_.data(), static_cast<int>(lines_.size()));
    lines_.clear();
  }
  if (!dots_.empty()) {
    painter_->setPen(QPen(colour, 1));
    painter_->drawPoints(dots_.data(), static_cast<int>(dots_.size()));
    dots_.clear();
  }
  const double size = style_->pointPixels + (penHighlight_ ? 2 : 0);
  FlushMarks(colour, size);
  if (!points_.empty()) {
    painter_->setPen(QPen(colour, size, Qt::SolidLine, Qt::SquareCap));
    painter_->drawPoints(points_.data(), static_cast<int>(points_.size()));
    points_.clear();
  }
}

void ViewPainter::StartMarks() {
  // Stroking a square pen costs a path per point; a view of a large site
  // shows a million of them. On a picture in pixels (no scaling, no
  // antialiasing) the same squares are set directly: each point marks the
  // pixel it falls in, and a flush grows every marked pixel to its square.
  // A printer keeps its vectors.
  const QPaintEngine* engine = painter_->paintEngine();
  marks_.on = engine && engine->type() == QPaintEngine::Raster &&
              painter_->deviceTransform().type() == QTransform::TxNone &&
              !painter_->testRenderHint(QPainter::Antialiasing);
  outlineLetters_ = engine && engine->type() == QPaintEngine::Raster;
  if (!marks_.on) return;
  // Room around the viewport for the points whose squares reach into it.
  marks_.margin = static_cast<int>(std::lround(style_->pointPixels)) + 3;
  marks_.width = static_cast<int>(std::ceil(width_)) + 2 * marks_.margin;
  marks_.height = static_cast<int>(std::ceil(height_)) + 2 * marks_.margin;
  marks_.centres.assign(
      static_cast<std::size_t>(marks_.width) * static_cast<std::size_t>(marks_.height), 0);
  marks_.Reset();
}

void ViewPainter::AddPoint(Vec2 pixel) {
  work_ += PaintWork::kPoint;
  if (marks_.on)
    marks_.Add(pixel);
  else
    points_.push_back(Px(pixel));
}

void ViewPainter::FlushMarks(const QColor& colour, double size) {
  if (marks_.left > marks_.right) return;
  const int side = std::max(1, std::min(static_cast<int>(std::lround(size)), marks_.margin));
  const int before = side / 2, after = side - 1 - before;
  // The pixels the squares cover, in mask coordinates, within the viewport.
  const int x0 = std::max(marks_.left - before, marks_.margin);
  const int x1 = std::min(marks_.right + after, marks_.width - marks_.margin - 1);
  const int y0 = std::max(marks_.top - before, marks_.margin);
  const int y1 = std::min(marks_.bottom + after, marks_.height - marks_.margin - 1);
  const auto centre = [&](int x, int y) {
    return marks_.centres.data() +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(marks_.width) + x;
  };
  const std::size_t area = static_cast<std::size_t>(std::max(0, x1 - x0 + 1)) *
                           static_cast<std::size_t>(std::max(0, y1 - y0 + 1));
  if (marks_.marked.size() * static_cast<std::size_t>(side * side) < area) {
    // Few points far apart: each its own square.
    for (const std::size_t at : marks_.marked) {
      const int cx = static_cast<int>(at % static_cast<std::size_t>(marks_.width));
      const int cy = static_cast<int>(at / static_cast<std::size_t>(marks_.width));
      painter_->fillRect(
          QRect(cx - before - marks_.margin, cy - before - marks_.margin, side, side), colour);
    }
  } else if (area > 0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Pixel x is covered by a centre from x - after to x + before: first
    // along each row of centres, then across the rows.
    std::vector<std::uint8_t> across(
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h + side - 1), 0);
    for (int r = 0; r < h + side - 1; ++r) {
      const int cy = y0 - after + r;
      if (cy < marks_.top || cy > marks_.bottom) continue;
      const std::uint8_t* row = centre(0, cy);
      std::uint8_t* out = across.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
      for (int x = 0; x < w; ++x) {
        std::uint8_t any = 0;
        for (int k = x0 + x - after; k <= x0 + x + before; ++k) any |= row[k];
        out[x] = any;
      }
    }
    QImage ink(w, h, QImage::Format_ARGB32_Premultiplied);
    if (!ink.isNull()) {
      ink.fill(Qt::transparent);
      const QRgb value = qPremultiply(colour.rgba());
      for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
        const std::uint8_t* rows =
            across.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
          std::uint8_t any = 0;
          for (int k = 0; k < side; ++k)
            any |= rows[static_cast<std::size_t>(k) * static_cast<std::size_t>(w) + x];
          if (any) line[x] = value;
        }
      }
      painter_->drawImage(QPoint(x0 - marks_.margin, y0 - marks_.margin), ink);
    }
  }
  for (const std::size_t at : marks_.marked) marks_.centres[at] = 0;
  marks_.Reset();
}

void ViewPainter::DrawFigures(QPainter& painter, const View& view,
                              const std::vector<Segment3>& lines,
                              const std::vector<Interaction::Circle>& circles,
                              const ViewStyle& style) {
  const Projection pr = view.WorldToPixel();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(style.figures, 1));
  painter.setBrush(Qt::NoBrush);
  for (const Segment3& s : lines) painter.drawLine(Px(pr.Apply(s[0])), Px(pr.Apply(s[1])));
  for (const Interaction::Circle& c : circles) {
    const double r = c.radius * view.PixelsPerUnit();
    painter.drawEllipse(Px(pr.Apply(c.centre)), r, r);
  }
  painter.restore();
}

QImage RenderWindow(const Document& doc, const View& view, int width, int height, Vec2 lowerLeft,
                    Vec2 upperRight, const ViewStyle& style, bool* simplified) {
  if (simplified) *simplified = false;
  if (width < 1 || height < 1) return {};
  View window = view;
  window.Viewport(width, height);
  // The window fitted as a zoom window would be, without touching any history.
  View::State state = view.Current();
  state.centre = {(lowerLeft.x + upperRight.x) / 2, (lowerLeft.y + upperRight.y) / 2};
  const double fitted = std::max(std::abs(upperRight.y - lowerLeft.y),
                                 std::abs(upperRight.x - lowerLeft.x) * height / width);
  if (fitted > 0) state.height = fitted;
  window.Restore(state);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  ViewPainter drawn;
  drawn.Draw(painter, doc, window, style);
  if (simplified) *simplified = drawn.Simplified();
  return image;
}

bool PrintView(QPrinter& printer, const Document& doc, const View& view, const QString& title,
               const ViewStyle& style) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Drawn at screen resolution so that markers and texts keep their sizes.
  const double scale = printer.resolution() / 96.0;
  painter.scale(scale, scale);
  const QRectF page(QPointF(0, 0), QSizeF(painter.viewport().size()) / scale);
  QFont font(style.fontFamily);
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  const double titleHeight = QFontMetricsF(font).height() * 2;
  painter.setPen(style.foreground);
  painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter, title);
  // The note's line is kept free under the picture.
  font.setPixelSize(12);
  font.setBold(false);
  const double noteHeight = style.simplifiedNote.isEmpty() ? 0 : QFontMetricsF(font).height() * 1.5;
  const int w = std::max(1, static_cast<int>(page.width()));
  const int h = std::max(1, static_cast<int>(page.height() - titleHeight - noteHeight));
  View fitted = view;
  fitted.Viewport(w, h);
  fitted.Height(std::max(view.Height(), view.Width() * h / w));
  painter.save();
  painter.translate(page.left(), page.top() + titleHeight);
  ViewPainter drawn;
  drawn.Draw(painter, doc, fitted, style);
  painter.restore();
  if (drawn.Simplified() && noteHeight > 0) {
    painter.setFont(font);
    painter.setPen(style.foreground);
    painter.drawText(QRectF(page.left(), page.top() + titleHeight + h, page.width(), noteHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, style.simplifiedNote);
  }
  return painter.end();
}

}  // namespace hv::cad
