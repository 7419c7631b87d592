// The members of Document that answer where things are: boxes of entities,
// blocks and the drawing, and the world vertices of a picked polyline.
#include <algorithm>
#include <type_traits>

#include "platform/cad/document.h"
#include "platform/cad/document_data.h"
#include "platform/cad/drawing_geometry.h"

namespace hv::cad {

namespace detail {

namespace {

// The box of what an entity draws by itself: an insert's is its block's.
Box3 OwnBox(const Entity& e, const TextMetrics& metrics) {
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
          for (const Vec3& c : LayoutText(g, metrics).corners) box.Add(c);
        } else if constexpr (std::is_same_v<T, DimensionData>) {
          const DimensionParts parts = DecomposeDimension(g);
          for (const auto& line : parts.lines) {
            box.Add(line[0]);
            box.Add(line[1]);
          }
          for (const auto& arrow : parts.arrows) {
            for (const Vec3& p : arrow) box.Add(p);
          }
          for (const Vec3& c : LayoutText(parts.text, metrics).corners) box.Add(c);
        }
      },
      e.Data());
  return box;
}

// What a run of points or texts costs.
std::uint64_t RunPrimitivesOf(const EntityList::RunSpan& run) {
  if (!run.look->As<TextData>()) return run.positions.size();
  std::uint64_t sum = 0;
  for (std::size_t k = 0; k < run.positions.size(); ++k) sum = AddPrimitives(sum, TextPrimitives(run.Text(k).size()));
  return sum;
}

}  // namespace

Box3 DocumentData::EntityBox(const Entity& e) const {
  const auto* insert = e.As<InsertData>();
  if (!insert) return OwnBox(e, *metrics);
  const auto it = blockByName.find(insert->block);
  if (it == blockByName.end()) return {};
  const Block& block = *it->second;
  Summarise(block);
  return InsertBox(*insert, block.BasePoint(), block.box_);
}

void DocumentData::Summarise(const Block& root) const {
  if (root.summarised_) return;
  // Depth first without recursion, so that a chain of blocks as long as a
  // file can hold needs no stack: each frame a block under way, with what
  // its content has come to so far.
  struct Frame {
    const Block* block;
    std::size_t next = 0;
    Box3 box{};
    std::uint64_t primitives = 0;
    std::uint32_t kinds = 0;
    std::uint32_t nesting = 0;
  };
  std::vector<Frame> path;
  const auto start = [&](const Block& b) {
    b.onPath_ = true;
    b.insertsItself_ = false;
    path.push_back({&b});
  };
  try {
    start(root);
    while (!path.empty()) {
      Frame& f = path.back();
      const EntityList& list = f.block->entities_;
      const Block* descend = nullptr;
      while (f.next < list.Count() && !descend) {
        // A point is its position: a run of points needs no entity made for
        // each. A run of texts lays each out in directions worked out once.
        if (const EntityList::RunSpan run = list.RunFrom(f.next); run.look) {
          f.kinds |= KindBit(run.look->Kind());
          f.primitives = AddPrimitives(f.primitives, RunPrimitivesOf(run));
          if (const auto* text = run.look->As<TextData>()) {
            const TextRunLayout layout(*text);
            for (std::size_t k = 0; k < run.positions.size(); ++k)
              for (const Vec3& c : layout(run.Text(k), run.positions[k], *metrics).corners) f.box.Add(c);
          } else {
            for (const Vec3& p : run.positions) f.box.Add(p);
          }
          f.next += run.positions.size();
          continue;
        }
        const EntityView e = list.Item(f.next);
        const auto* insert = e->As<InsertData>();
        const auto it = insert ? blockByName.find(insert->block) : blockByName.end();
        f.kinds |= KindBit(e->Kind());
        if (!insert) {
          f.box.Add(OwnBox(*e, *metrics));
          f.primitives = AddPrimitives(f.primitives, OwnPrimitives(e->Data()));
        } else if (it == blockByName.end()) {
          f.primitives = AddPrimitives(f.primitives, InsertCopies(*insert));  // draws nothing
        } else if (const Block& child = *it->second; child.onPath_) {
          // Back to a block under way: it inserts itself, and what leads
          // to it would never end. Its box adds nothing more here.
          child.insertsItself_ = true;
          f.primitives = kEndlessPrimitives;
        } else if (!child.summarised_) {
          descend = &child;  // this insert is taken again once the child is done
          continue;
        } else {
          f.box.Add(InsertBox(*insert, child.base_, child.box_));
          f.primitives = AddPrimitives(
              f.primitives,
              MultiplyPrimitives(InsertCopies(*insert), AddPrimitives(1, child.primitives_)));
          f.kinds |= child.kinds_;
          f.nesting = std::max(f.nesting, std::min(child.nesting_ + 1, kDeepestNesting));
        }
        ++f.next;
      }
      if (descend) {
        start(*descend);
        continue;
      }
      f.block->box_ = f.box;
      f.block->primitives_ = f.primitives;
      f.block->kinds_ = f.kinds;
      f.block->nesting_ = f.nesting;
      f.block->summarised_ = true;
      f.block->onPath_ = false;
      path.pop_back();
    }
  } catch (...) {
    for (const Frame& f : path) f.block->onPath_ = false;
    throw;
  }
}

void DocumentData::NoteInsert(const EntityList& list, const Entity& e, int change) {
  const auto* insert = e.As<InsertData>();
  if (!insert) return;
  if (!list.block_) {
    if (change > 0) {
      ++modelInserts[insert->block];
    } else if (const auto it = modelInserts.find(insert->block);
               it != modelInserts.end() && --it->second == 0) {
      modelInserts.erase(it);
    }
    return;
  }
  if (change > 0) {
    ++inserters[insert->block][list.block_];
    return;
  }
  const auto it = inserters.find(insert->block);
  if (it == inserters.end()) return;
  const auto at = it->second.find(list.block_);
  if (at == it->second.end()) return;
  if (--at->second == 0) it->second.erase(at);
  if (it->second.empty()) inserters.erase(it);
}

void DocumentData::GeometryChanged(const EntityList& list, std::size_t from) {
  ++geometryGeneration;
  if (list.block_) {
    Forget(list.block_->name_);
  } else {
    ModelBoxesChanged(from);
  }
}

void DocumentData::ModelBoxesChanged(std::size_t from) const {
  modelBoxesValid = std::min(modelBoxesValid, from);
  // A sum cannot take a box back out: it is made again from the start.
  if (from < allBoxCount) allBoxCount = 0;
  if (from < shownBoxCount) shownBoxCount = 0;
}

void DocumentData::Forget(std::string_view name) {
  std::vector<const Block*> work;
  // Boxes of model space made with a block that changes go too.
  const auto inModelSpace = [&](std::string_view of) {
    if (modelInserts.contains(of)) ModelBoxesChanged(0);
  };
  const auto dependents = [&](std::string_view of) {
    if (const auto it = inserters.find(of); it != inserters.end())
      for (const auto& entry : it->second) work.push_back(entry.first);
  };
  if (const auto it = blockByName.find(name); it != blockByName.end()) {
    // A block without a summary has none made on it either.
    if (!it->second->summarised_) return;
    it->second->summarised_ = false;
  }
  inModelSpace(name);
  dependents(name);
  while (!work.empty()) {
    const Block* b = work.back();
    work.pop_back();
    if (!b->summarised_) continue;
    b->summarised_ = false;
    inModelSpace(b->name_);
    dependents(b->name_);
  }
}

void DocumentData::ForgetAll() {
  for (const auto& b : blocks) b->summarised_ = false;
  ++geometryGeneration;
  ModelBoxesChanged(0);
}

}  // namespace detail

Box3 Document::Extents(ObjectId entity) const {
  const EntityView e = FindEntity(entity);
  return e ? d_->EntityBox(*e) : Box3{};
}

Box3 Document::Extents(const Entity& entity) const { return d_->EntityBox(entity); }

Box3 Document::BlockExtents(std::string_view name) const {
  const Block* b = BlockNamed(name);
  return b ? BlockExtents(*b) : Box3{};
}

Box3 Document::BlockExtents(const Block& block) const {
  d_->Summarise(block);
  return block.box_;
}

std::uint64_t Document::BlockPrimitives(const Block& block) const {
  d_->Summarise(block);
  return block.primitives_;
}

bool Document::BlockDraws(const Block& block, std::uint32_t kinds) const {
  d_->Summarise(block);
  return (block.kinds_ & kinds) != 0;
}

std::uint64_t Document::DrawnPrimitives() const {
  const detail::DocumentData& d = *d_;
  if (d.modelPrimitivesGeneration != d.geometryGeneration) {
    std::uint64_t sum = 0;
    const EntityList& list = d.modelSpace;
    for (std::size_t i = 0; i < list.Count();) {
      if (const EntityList::RunSpan run = list.RunFrom(i); run.look) {
        sum = AddPrimitives(sum, detail::RunPrimitivesOf(run));
        i += run.positions.size();
        continue;
      }
      const EntityView e = list.Item(i++);
      const auto* insert = e->As<InsertData>();
      const Block* block = insert ? BlockOf(*insert) : nullptr;
      sum = AddPrimitives(sum, OwnPrimitives(e->Data()));
      if (block)
        sum =
            AddPrimitives(sum, MultiplyPrimitives(InsertCopies(*insert), BlockPrimitives(*block)));
    }
    d.modelPrimitives = sum;
    d.modelPrimitivesGeneration = d.geometryGeneration;
  }
  return d.modelPrimitives;
}

Document::Entry Document::EntryOf(const Block& block, bool withinOnce) const {
  if (withinOnce) return Entry::Skip;
  const std::uint64_t cost = BlockPrimitives(block);
  if (cost <= kMaxDrawnPrimitives) return Entry::Whole;
  return cost == kEndlessPrimitives ? Entry::Once : Entry::Skip;
}

std::string Document::TooDeeplyNestedBlock() const {
  const EntityList& list = d_->modelSpace;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (const EntityList::RunSpan run = list.RunFrom(i); run.look) {
      i += run.positions.size() - 1;  // points and texts
      continue;
    }
    const EntityView e = list.Item(i);
    const auto* insert = e->As<InsertData>();
    const Block* block = insert ? BlockOf(*insert) : nullptr;
    if (!block) continue;
    d_->Summarise(*block);
    if (block->nesting_ + 1 > static_cast<std::uint32_t>(kMaxNesting)) return block->name_;
  }
  return {};
}

std::string Document::SelfInsertingBlock() const {
  for (const auto& b : d_->blocks) {
    d_->Summarise(*b);
    if (b->insertsItself_) return b->name_;
  }
  return {};
}

const std::vector<Box3>& Document::ModelSpaceBoxes() const {
  const detail::DocumentData& d = *d_;
  const std::size_t count = d.modelSpace.Count();
  if (d.modelBoxesValid < count || d.modelBoxes.size() != count) {
    // Carried on from the first box that no longer holds.
    d.modelBoxes.resize(d.modelBoxesValid);
    // Room for all at once when made from the start, and for what is
    // appended next (a project's objects after a drawing) without a move
    // of them all; beyond that the vector grows as vectors do.
    if (d.modelBoxesValid == 0) d.modelBoxes.reserve(count + count / 4 + 1024);
    for (std::size_t i = d.modelBoxesValid; i < count;) {
      // A run's points are their positions, its texts laid out alike: no
      // entity is made for each.
      if (const EntityList::RunSpan run = d.modelSpace.RunFrom(i); run.look) {
        const auto* text = run.look->As<TextData>();
        for (std::size_t k = 0; k < run.positions.size(); ++k) {
          Box3& box = d.modelBoxes.emplace_back();
          if (!text) {
            box.Add(run.positions[k]);
            continue;
          }
          for (const Vec3& c : TextRunLayout(*text)(run.Text(k), run.positions[k], *d.metrics).corners) box.Add(c);
        }
        i += run.positions.size();
        continue;
      }
      d.modelBoxes.push_back(d.EntityBox(*d.modelSpace.Item(i++)));
    }
    d.modelBoxesValid = count;
  }
  return d.modelBoxes;
}

void Document::Settle() const {
  for (const auto& b : d_->blocks) d_->Summarise(*b);
  (void)DrawingExtents(false);
  (void)DrawingExtents(true);
}

Box3 Document::DrawingExtents(bool shownOnly) const {
  const detail::DocumentData& d = *d_;
  Box3& box = shownOnly ? d.shownBox : d.allBox;
  std::size_t& summed = shownOnly ? d.shownBoxCount : d.allBoxCount;
  const std::vector<Box3>& boxes = ModelSpaceBoxes();
  if (shownOnly && d.shownBoxVisibility != d.visibilityGeneration) {
    summed = 0;
    d.shownBoxVisibility = d.visibilityGeneration;
  }
  if (summed == 0) box = {};
  // Carried on from what is summed already: what was appended since.
  for (std::size_t i = summed; i < boxes.size();) {
    const EntityList::RunSpan run = d.modelSpace.RunFrom(i);
    const std::size_t count = run.look ? std::min(run.positions.size(), boxes.size() - i) : 1;
    const bool shown = !shownOnly || (run.look ? IsShown(*run.look) : IsShown(*d.modelSpace.Item(i)));
    for (std::size_t end = i + count; i < end; ++i)
      if (shown) box.Add(boxes[i]);
  }
  summed = boxes.size();
  return box;
}

const Block* Document::BlockOf(const InsertData& insert) const { return BlockNamed(insert.block); }

std::optional<std::vector<Vec3>> Document::PolylineWorldVertices(ObjectId id) const {
  const EntityView e = FindEntity(id);
  if (!e || e->Owner().OwnerBlock()) return std::nullopt;
  if (const auto* polyline = e->As<PolylineData>()) return polyline->vertices;
  const auto* insert = e->As<InsertData>();
  const Block* block = insert ? BlockOf(*insert) : nullptr;
  if (!block || block->Entities().Count() != 1 || InsertCopies(*insert) != 1) return std::nullopt;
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
