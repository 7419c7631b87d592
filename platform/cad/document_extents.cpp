// The members of Document that answer where things are: boxes of entities,
// blocks and the drawing, and the world vertices of a picked polyline.
#include <type_traits>

#include "platform/cad/document.h"
#include "platform/cad/document_data.h"
#include "platform/cad/drawing_geometry.h"

namespace hv::cad {

namespace detail {

Box3 DocumentData::EntityBox(const Entity& e, int depth) const {
  Box3 box;
  std::visit(
      [&](const auto& g) {
        using T = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<T, LineData>) {
          box.Add(g.start);
          box.Add(g.end);
        } else if constexpr (std::is_same_v<T, PolylineData>) {
          for (const Vec3& v : g.vertices) box.Add(v);
        } else if constexpr (std::is_same_v<T, CircleData>) {
          box = ArcBox(g.center, g.radius, g.normal, 0, 0, true);
        } else if constexpr (std::is_same_v<T, ArcData>) {
          box = ArcBox(g.center, g.radius, g.normal, g.startAngle, g.endAngle, false);
        } else if constexpr (std::is_same_v<T, PointData>) {
          box.Add(g.position);
        } else if constexpr (std::is_same_v<T, PolyfaceData>) {
          // Only what is drawn counts: the corners of faces whose numbers are sound.
          for (const FaceRecord& f : g.faces) {
            if (const auto corners = ResolveFace(g, f)) {
              for (int k = 0; k < corners->count; ++k)
                box.Add(corners->points[static_cast<std::size_t>(k)]);
            }
          }
        } else if constexpr (std::is_same_v<T, SolidData>) {
          for (int k = 0; k < g.count; ++k) box.Add(g.corners[static_cast<std::size_t>(k)]);
        } else if constexpr (std::is_same_v<T, TextData>) {
          for (const Vec3& c : LayoutText(g, *metrics).corners) box.Add(c);
        } else if constexpr (std::is_same_v<T, DimensionData>) {
          const DimensionParts parts = DecomposeDimension(g);
          for (const auto& line : parts.lines) {
            box.Add(line[0]);
            box.Add(line[1]);
          }
          for (const auto& arrow : parts.arrows) {
            for (const Vec3& p : arrow) box.Add(p);
          }
          for (const Vec3& c : LayoutText(parts.text, *metrics).corners) box.Add(c);
        } else if constexpr (std::is_same_v<T, InsertData>) {
          const auto it = blockByName.find(g.block);
          if (it != blockByName.end() && depth < kMaxNesting) {
            const Block& block = *it->second;
            box = TransformBox(InsertTransform(g, block.BasePoint()), BlockBox(block, depth + 1));
          }
        }
      },
      e.Data());
  return box;
}

Box3 DocumentData::BlockBox(const Block& b, int depth) const {
  if (b.boxGeneration_ == geometryGeneration) return b.box_;
  // A block met again inside itself adds nothing: its box is being made.
  if (b.boxInProgress_) return {};
  b.boxInProgress_ = true;
  Box3 box;
  const EntityList& list = b.Entities();
  for (std::size_t i = 0; i < list.Count();) {
    // A point is its position: a run of points needs no entity made for each.
    // A run of texts lays each out in directions worked out once.
    if (const EntityList::RunSpan run = list.RunFrom(i); run.look) {
      if (const auto* text = run.look->As<TextData>()) {
        const TextRunLayout layout(*text);
        for (std::size_t k = 0; k < run.positions.size(); ++k)
          for (const Vec3& c : layout(run.Text(k), run.positions[k], *metrics).corners) box.Add(c);
      } else if (run.look->As<PointData>()) {
        for (const Vec3& p : run.positions) box.Add(p);
      } else {
        box.Add(EntityBox(*list.Item(i++), depth));
        continue;
      }
      i += run.positions.size();
      continue;
    }
    box.Add(EntityBox(*list.Item(i++), depth));
  }
  b.boxInProgress_ = false;
  b.box_ = box;
  b.boxGeneration_ = geometryGeneration;
  return box;
}

}  // namespace detail

Box3 Document::Extents(ObjectId entity) const {
  const EntityView e = FindEntity(entity);
  return e ? d_->EntityBox(*e, 0) : Box3{};
}

Box3 Document::BlockExtents(std::string_view name) const {
  const Block* b = BlockNamed(name);
  return b ? d_->BlockBox(*b, 0) : Box3{};
}

const std::vector<Box3>& Document::ModelSpaceBoxes() const {
  const detail::DocumentData& d = *d_;
  if (d.modelBoxesGeneration != d.geometryGeneration) {
    d.modelBoxes.clear();
    d.modelBoxes.reserve(d.modelSpace.Count());
    for (std::size_t i = 0; i < d.modelSpace.Count(); ++i)
      d.modelBoxes.push_back(d.EntityBox(*d.modelSpace.Item(i), 0));
    d.modelBoxesGeneration = d.geometryGeneration;
  }
  return d.modelBoxes;
}

Box3 Document::DrawingExtents(bool shownOnly) const {
  const detail::DocumentData& d = *d_;
  Box3& box = shownOnly ? d.shownBox : d.allBox;
  std::uint64_t& generation = shownOnly ? d.shownBoxGeneration : d.allBoxGeneration;
  if (generation == d.geometryGeneration &&
      (!shownOnly || d.shownBoxVisibility == d.visibilityGeneration))
    return box;
  box = {};
  const std::vector<Box3>& boxes = ModelSpaceBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!shownOnly || IsShown(*d.modelSpace.Item(i))) box.Add(boxes[i]);
  }
  generation = d.geometryGeneration;
  if (shownOnly) d.shownBoxVisibility = d.visibilityGeneration;
  return box;
}

const Block* Document::BlockOf(const InsertData& insert) const { return BlockNamed(insert.block); }

std::optional<std::vector<Vec3>> Document::PolylineWorldVertices(ObjectId id) const {
  const EntityView e = FindEntity(id);
  if (!e || e->Owner().OwnerBlock()) return std::nullopt;
  if (const auto* polyline = e->As<PolylineData>()) return polyline->vertices;
  const auto* insert = e->As<InsertData>();
  const Block* block = insert ? BlockOf(*insert) : nullptr;
  if (!block || block->Entities().Count() != 1) return std::nullopt;
  const EntityView only = block->Entities().Item(0);
  const auto* polyline = only->As<PolylineData>();
  if (!polyline) return std::nullopt;
  const Transform t = InsertTransform(*insert, block->BasePoint());
  std::vector<Vec3> world;
  world.reserve(polyline->vertices.size());
  for (const Vec3& v : polyline->vertices) world.push_back(t.Apply(v));
  return world;
}

}  // namespace hv::cad
