// The members of Document and its handles that keep the tables, the lists
// and their lookups; the boxes are in document_extents.cpp.
#include "platform/cad/document.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/cad/document_data.h"
#include "platform/cad/drawing_geometry.h"

namespace hv::cad {

namespace {

// One counter serves all documents of the process, and fetch_add returns the old value, so the
// first id is 1. Later ids are larger, which the binary searches in IndexIn() and FindRun() rely
// on.
std::atomic<std::uint64_t> gLastId{0};
ObjectId NextId() { return static_cast<ObjectId>(gLastId.fetch_add(1) + 1); }
// The first of `count` ids that follow one another.
ObjectId NextIds(std::size_t count) { return static_cast<ObjectId>(gLastId.fetch_add(count) + 1); }

// Changes the vector only when it is usable; a refused normal stays as the caller gave it.
bool PrepareNormal(Vec3& n) {
  if (!UsableNormal(n)) return false;
  n = Normalized(n);
  return true;
}

bool AllFinite(std::span<const Vec3> points) {
  return std::all_of(points.begin(), points.end(), IsFinite);
}

// Checks a caller's geometry and makes its normal a unit vector.
struct Prepare {
  bool operator()(LineData& g) const { return IsFinite(g.start) && IsFinite(g.end); }
  // A polyline without vertices passes, since the test over an empty range is true.
  bool operator()(PolylineData& g) const { return AllFinite(g.vertices); }
  bool operator()(CircleData& g) const {
    // A radius of zero is allowed. The normal is tested last and becomes a unit vector when the
    // other values have passed.
    return IsFinite(g.center) && std::isfinite(g.radius) && g.radius >= 0 &&
           PrepareNormal(g.normal);
  }
  bool operator()(ArcData& g) const {
    return IsFinite(g.center) && std::isfinite(g.radius) && g.radius >= 0 &&
           std::isfinite(g.startAngle) && std::isfinite(g.endAngle) && PrepareNormal(g.normal);
  }
  bool operator()(PointData& g) const { return IsFinite(g.position) && PrepareNormal(g.normal); }
  bool operator()(PolyfaceData& g) const { return AllFinite(g.vertices); }
  bool operator()(SolidData& g) const {
    // The count must be tested first, because it sets the length of the span over the corners.
    return (g.count == 3 || g.count == 4) &&
           AllFinite(std::span(g.corners.data(), static_cast<std::size_t>(g.count)));
  }
  bool operator()(TextData& g) const {
    // A height of zero is allowed but a width factor of zero is not. The alignments are compared
    // with their last values because an enum can hold a number that names no alignment.
    return IsFinite(g.position) && std::isfinite(g.height) && g.height >= 0 &&
           std::isfinite(g.rotation) && std::isfinite(g.widthFactor) && g.widthFactor > 0 &&
           g.horizontal <= HorizontalAlignment::Right && g.vertical <= VerticalAlignment::Top &&
           PrepareNormal(g.normal);
  }
  bool operator()(DimensionData& g) const {
    return IsFinite(g.a) && IsFinite(g.b) && IsFinite(g.textPoint) && PrepareNormal(g.normal);
  }
  bool operator()(InsertData& g) const {
    return IsFinite(g.position) && IsFinite(g.scale) && std::isfinite(g.rotation) &&
           g.columns >= 1 && g.rows >= 1 && std::isfinite(g.columnSpacing) &&
           std::isfinite(g.rowSpacing) && PrepareNormal(g.normal);
  }
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Documents without metrics of their own share this one object. Swap() compares the pointers, so
// two such documents can change places without losing their cached boxes.
std::shared_ptr<const TextMetrics> BuiltInMetrics() {
  static const auto metrics = std::make_shared<const BuiltInTextMetrics>();
  return metrics;
}

}  // namespace

std::string_view KindName(EntityKind kind) {
  static constexpr std::string_view kNames[] = {
      "VDLINE",     "VDPOLYLINE", "VDCIRCLE", "VDARC",       "VDPOINT",
      "VDPOLYFACE", "VDSOLID",    "VDTEXT",   "VDDIMENSION", "VDINSERT"};  // in EntityKind's order
  // The kind's number is the index, so a new kind needs its name at the same place in the table.
  return kNames[static_cast<std::size_t>(kind)];
}

// ---- EntityList, TextBatch and compact runs ----

void TextBatch::Reserve(std::size_t count, std::size_t chars) {
  chars_.reserve(chars_.size() + chars);
  ends_.reserve(ends_.size() + count);
  positions_.reserve(positions_.size() + count);
}

void TextBatch::Add(std::string_view text, Vec3 position) {
  chars_.append(text);
  End(position);
}

// Closes one text: the characters added to chars_ since the previous end belong to it. After "AB"
// and "C" the characters are "ABC" and the ends 2 and 3, so text 1 runs from 2 to 3.
void TextBatch::End(Vec3 position) {
  ends_.push_back(chars_.size());
  positions_.push_back(position);
}

std::string_view TextBatch::Text(std::size_t index) const {
  // A batch made by AddPoints() has positions but no ends, so its texts read as empty.
  if (index >= ends_.size()) return {};
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(chars_).substr(begin, ends_[index] - begin);
}

// Builds item k as a full entity from the run's shared look. Its id is counted from the first one,
// and its position and text come from the batch; the rest is the same for the whole run.
Entity detail::CompactRun::Make(std::size_t k) const {
  Entity e = look;
  e.id_ = static_cast<ObjectId>(static_cast<std::uint64_t>(first) + k);
  if (auto* text = std::get_if<TextData>(&e.geometry_)) {
    text->position = items.Position(k);
    text->text = items.Text(k);
  } else if (auto* point = std::get_if<PointData>(&e.geometry_)) {
    point->position = items.Position(k);
  }
  return e;
}

// Finds where a list index is kept: in a compact run, or among the singly stored entities in
// items_. A run knows its first list index and how many stored entities precede it. With 2 stored,
// a run of 3 and 1 more stored, index 3 is item 1 of the run, and index 5 gives 5 - 2 - 3 + 2 = 2,
// the third stored entity.
EntityList::Place EntityList::Locate(std::size_t index) const {
  // The last run that starts at or before the index.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                      [](std::size_t i, const auto& r) { return i < r->index; });
  // With no run before it, a list index is also the index in items_.
  if (after == runs_.begin()) return {nullptr, index};
  const detail::CompactRun& run = **std::prev(after);
  if (index < run.index + run.Count()) return {&run, index - run.index};
  return {nullptr, index - run.index - run.Count() + run.storedBefore};
}

// The way back from a place in items_ to a list index. run.index - run.storedBefore is the number
// of compact items before the last preceding run, and that run's own count is added. In the
// example of Locate() the stored entity 2 gives 2 + 0 + 3 = 5. When several runs share one
// storedBefore, the search takes the last, so all of them are counted.
std::size_t EntityList::IndexOfStored(std::size_t stored) const {
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), stored,
                       [](std::size_t s, const auto& r) { return s < r->storedBefore; });
  if (after == runs_.begin()) return stored;
  const detail::CompactRun& run = **std::prev(after);
  return stored + (run.index - run.storedBefore) + run.Count();
}

// A run item is built for this view, while a stored entity is viewed where it lies.
EntityView EntityList::Item(std::size_t index) const {
  const Place p = Locate(index);
  return p.run ? EntityView(p.run->Make(p.at)) : EntityView(items_[p.at]);
}

// Gives the rest of the run from this index on, with its shared look, without building entities.
// The result is empty when the index falls on a stored entity.
EntityList::RunSpan EntityList::RunFrom(std::size_t index) const {
  const Place p = Locate(index);
  if (!p.run) return {};
  return {&p.run->look, p.run->items.Positions().subspan(p.at), &p.run->items, p.at};
}

// Works out a run item's id by counting, so no entity is built just to learn it.
ObjectId EntityList::IdAt(std::size_t index) const {
  const Place p = Locate(index);
  return p.run ? static_cast<ObjectId>(static_cast<std::uint64_t>(p.run->first) + p.at)
               : items_[p.at]->Id();
}

// A negative fill colour means that none was set; the order is fill colour, fill background
// colour, then the entity's own colour.
int Entity::FillColorShown() const {
  if (fillColor_ >= 0) return fillColor_;
  if (fillBkColor_ >= 0) return fillBkColor_;
  return color_;
}

// ---- DocumentData ----

namespace detail {

// Hands out a blank entity: a released one first, then the next of the last chunk, then one from a
// new chunk. Existing chunks are never resized, so the pointers held by lists and the id table
// stay good while the store grows.
Entity* EntityStore::Make() {
  if (!free_.empty()) {
    Entity* e = free_.back();
    free_.pop_back();
    return e;
  }
  if (usedInLast_ == lastSize_) {
    // Doubling up to a size whose unused rest, in the last chunk of a list
    // that grew without knowing its count (a grid under masks), costs
    // little beside the list: a small block stays small, a large one makes
    // a chunk every 256 entities.
    constexpr std::size_t kFirst = 4, kLargest = 256;
    // Without reservations the chunks hold 4, 4, 8, 16 and so on up to 256, since each is as large
    // as everything made before it, within the limits.
    lastSize_ = std::clamp(made_, kFirst, kLargest);
    chunks_.push_back(std::make_unique<Entity[]>(lastSize_));
    usedInLast_ = 0;
  }
  ++made_;
  return &chunks_.back()[usedInLast_++];
}

// Makes sure that the next `count` calls of Make() need at most this one new chunk. With 10
// released entities and 5 unused places, a request for 100 adds a chunk of 90, as the 10 released
// ones are handed out first.
void EntityStore::Reserve(std::size_t count) {
  const std::size_t room = free_.size() + (lastSize_ - usedInLast_);
  if (count <= room) return;
  // What is left of the last chunk stays unused: little beside a chunk made to measure.
  lastSize_ = count - free_.size();
  chunks_.push_back(std::make_unique<Entity[]>(lastSize_));
  usedInLast_ = 0;
}

// Resetting the entity frees the text or vertices it held and makes it blank for the next Make().
// The memory stays with the store.
void EntityStore::Release(Entity* e) {
  *e = Entity();
  free_.push_back(e);
}

std::size_t EntityTable::Home(ObjectId id) const {
  // Fibonacci hashing: consecutive ids land far apart.
  const auto mixed = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
  // The mask works as a remainder because Grow() keeps the slot count a power of two: 16, then
  // doubled.
  return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
}

Entity* EntityTable::Find(ObjectId id) const {
  // ObjectId::None marks an empty slot, so looking for it would match a gap; and an empty table
  // has no slot to start from.
  if (slots_.empty() || id == ObjectId::None) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  // Probes slot after slot, wrapping at the end. It must reach the id or an empty slot, because
  // Put() keeps at least a quarter of the slots empty.
  for (std::size_t i = Home(id);; i = (i + 1) & mask) {
    if (slots_[i].id == id) return slots_[i].entity;
    if (slots_[i].id == ObjectId::None) return nullptr;
  }
}

void EntityTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  // Put() counts the entries again as they move to their new homes, which change with the table's
  // size. It cannot grow the table again here, as the old entries fill less than half of it.
  count_ = 0;
  for (const Slot& s : old)
    if (s.id != ObjectId::None) Put(s.id, s.entity);
}

// The id must not be in the table already: Put() takes the first empty slot and does not look for
// a duplicate. With 16 slots, 12 entries fit (48 is not above 48), and the 13th makes the table
// grow. The same test makes the first slots of an empty table.
void EntityTable::Put(ObjectId id, Entity* e) {
  // At most three quarters full, so that a probe ends soon.
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  // Taken after Grow(), which changes the size.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(id);
  while (slots_[i].id != ObjectId::None) i = (i + 1) & mask;
  slots_[i] = {id, e};
  ++count_;
}

// Removes an id without leaving a marker in its slot; an unknown id changes nothing.
void EntityTable::Erase(ObjectId id) {
  if (slots_.empty() || id == ObjectId::None) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(id);
  while (slots_[hole].id != id) {
    if (slots_[hole].id == ObjectId::None) return;
    hole = (hole + 1) & mask;
  }
  // Backward shift: each later entry of the run moves into the hole unless
  // its home lies cyclically after the hole, so no probe meets a gap early.
  for (std::size_t j = (hole + 1) & mask; slots_[j].id != ObjectId::None; j = (j + 1) & mask) {
    const std::size_t home = Home(slots_[j].id);
    // The second form is for a probe that has wrapped round the end. With the hole at 14 and j at
    // 1, an entry whose home is 15 or 1 stays, while one whose home is 13 moves into the hole.
    const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (stays) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = Slot{};
  --count_;
}

// A new document starts with layer "0", which RemoveLayer() refuses to remove, and with one text
// style.
DocumentData::DocumentData() : metrics(BuiltInMetrics()) {
  AddLayer("0");
  styles.push_back({"STANDARD", 1, {}});
}

// Keeps one LayerName for each name, which entities point to instead of to a layer. A name can
// therefore be in use while no layer has it. The entry is allocated on its own, so its address
// stays the same when the map changes.
LayerName* DocumentData::Intern(std::string_view name) {
  auto it = layerNames.find(name);
  if (it == layerNames.end()) {
    auto entry = std::make_unique<LayerName>();
    entry->name = std::string(name);
    it = layerNames.emplace(entry->name, std::move(entry)).first;
  }
  return it->second.get();
}

Layer* DocumentData::AddLayer(std::string_view name) {
  LayerName* key = Intern(name);
  // An existing layer is returned as it is.
  if (key->layer) return key->layer;
  auto layer = std::make_unique<Layer>();
  layer->id_ = NextId();
  layer->name_ = key;
  key->layer = layer.get();
  layerById[layer->id_] = layer.get();
  layers.push_back(std::move(layer));
  // Entities may have named this layer before it existed; from now on its state decides whether
  // they show.
  ++visibilityGeneration;
  return layers.back().get();
}

// ObjectId::None stands for the model space; an unknown block id gives null.
EntityList* DocumentData::List(ObjectId block) {
  if (block == ObjectId::None) return &modelSpace;
  const auto it = blockById.find(block);
  return it == blockById.end() ? nullptr : &it->second->entities_;
}

// Finds the list index of an id. Runs are tried first; the stored entities are then searched in
// halves, which needs items_ in ascending id order. Add() keeps that order by appending ever
// larger ids, and Promote() by inserting a run's entities at their old place.
std::optional<std::size_t> DocumentData::IndexIn(const EntityList& list, ObjectId id) {
  for (const auto& run : list.runs_)
    if (run->Holds(id))
      return run->index + (static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(run->first));
  const auto& items = list.items_;
  const auto it = std::lower_bound(items.begin(), items.end(), id,
                                   [](const auto& e, ObjectId v) { return e->id_ < v; });
  if (it == items.end() || (*it)->id_ != id) return std::nullopt;
  return list.IndexOfStored(static_cast<std::size_t>(it - items.begin()));
}

Entity* DocumentData::Add(EntityList& list, Geometry geometry) {
  // Unusable geometry is refused before an entity or an id is taken, so a failed call leaves the
  // list as it was.
  if (!std::visit(Prepare{}, geometry)) return nullptr;
  Entity* e = list.store_.Make();
  e->id_ = NextId();
  e->owner_ = &list;
  // Just the name is attached; the current layer need not exist as a layer.
  e->layer_ = Intern(currentLayer);
  e->geometry_ = std::move(geometry);
  entities.Put(e->id_, e);
  list.items_.push_back(e);
  // The entity is counted in here and out again with -1 in RemoveAt() and RemoveBlock(); the two
  // must stay paired.
  NoteInsert(list, *e, 1);
  GeometryChanged(list, list.Count() - 1);
  return e;
}

// Adds many items that differ only in position and text as one record, without an entity or an id
// table entry for each. They take consecutive ids, so one id and a count identify them all.
// Returns the number added, 0 for an empty batch.
std::size_t DocumentData::AddRun(EntityList& list, Entity look, TextBatch items) {
  const std::size_t count = items.Count();
  if (count == 0) return 0;
  auto run = std::make_unique<CompactRun>();
  run->first = NextIds(count);
  // Both numbers describe the list before the run and must be read before the run is added to it.
  run->index = list.Count();
  run->storedBefore = list.items_.size();
  run->look = std::move(look);
  run->look.owner_ = &list;
  run->look.layer_ = Intern(currentLayer);
  run->items = std::move(items);
  // New ids are larger than those of earlier runs, so appending keeps `runs` sorted for FindRun().
  runs.push_back({run->first, run.get(), &list});
  list.runs_.push_back(std::move(run));
  list.compactCount_ += count;
  GeometryChanged(list, list.Count() - count);
  return count;
}

// Takes the last run that starts at or before the id, then asks whether it reaches that far: ids
// between two runs belong to other things.
const DocumentData::RunEntry* DocumentData::FindRun(ObjectId id) const {
  const auto after = std::upper_bound(runs.begin(), runs.end(), id,
                                      [](ObjectId v, const RunEntry& r) { return v < r.first; });
  if (after == runs.begin()) return nullptr;
  const RunEntry& entry = *std::prev(after);
  return entry.run->Holds(id) ? &entry : nullptr;
}

void DocumentData::ForgetRun(const CompactRun* run) {
  std::erase_if(runs, [run](const RunEntry& r) { return r.run == run; });
}

// Replaces run r by singly stored entities with the same ids, order and values, so that one of
// them can be changed or removed. Pointers to the run are invalid afterwards, while ids and list
// indexes stay right.
void DocumentData::Promote(EntityList& list, std::size_t r) {
  // Taken out of the list but kept alive to the end of the function, since the entities below are
  // built from it.
  const std::unique_ptr<CompactRun> run = std::move(list.runs_[r]);
  list.runs_.erase(list.runs_.begin() + static_cast<std::ptrdiff_t>(r));
  ForgetRun(run.get());
  const std::size_t count = run->Count();
  std::vector<Entity*> made;
  made.reserve(count);
  list.store_.Reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    Entity* e = list.store_.Make();
    *e = run->Make(k);
    entities.Put(e->id_, e);
    made.push_back(e);
  }
  // Inserting at storedBefore keeps both the list order and the ascending ids that IndexIn()
  // needs.
  list.items_.insert(list.items_.begin() + static_cast<std::ptrdiff_t>(run->storedBefore),
                     made.begin(), made.end());
  // Later runs now have `count` more stored entities before them. Their list index is unchanged,
  // because the list is as long as before.
  for (std::size_t i = r; i < list.runs_.size(); ++i) list.runs_[i]->storedBefore += count;
  list.compactCount_ -= count;
}

// Gives the entity as an object that can be changed. An id inside a compact run first expands the
// whole run: changing one text in a run of 1000 makes 1000 stored entities. Null when no entity
// has the id.
Entity* DocumentData::Stored(ObjectId id) {
  if (Entity* e = entities.Find(id)) return e;
  const RunEntry* entry = FindRun(id);
  if (!entry) return nullptr;
  EntityList& list = *entry->list;
  const CompactRun* run = entry->run;
  for (std::size_t r = 0; r < list.runs_.size(); ++r) {
    if (list.runs_[r].get() == run) {
      Promote(list, r);
      break;
    }
  }
  // Promote() has put the run's ids into the table, so the second search finds the entity.
  return entities.Find(id);
}

// Copies a list into another document with the same ids. Owner and layer name are pointers into
// the source, so they must be set anew for the target, both in stored entities and in the look of
// each run.
void DocumentData::CopyList(const EntityList& from, EntityList& to) {
  to.store_.Reserve(from.items_.size());
  to.items_.reserve(from.items_.size());
  for (const Entity* e : from.items_) {
    Entity* copy = to.store_.Make();
    *copy = *e;
    copy->owner_ = &to;
    copy->layer_ = Intern(e->Layer());
    entities.Put(copy->id_, copy);
    to.items_.push_back(copy);
    NoteInsert(to, *copy, 1);
  }
  for (const auto& run : from.runs_) {
    auto copy = std::make_unique<CompactRun>(*run);
    copy->look.owner_ = &to;
    copy->look.layer_ = Intern(run->look.Layer());
    // Appended list by list, so ids of different lists may be out of order; Document::Copy() sorts
    // them once all lists are in.
    runs.push_back({copy->first, copy.get(), &to});
    to.runs_.push_back(std::move(copy));
  }
  to.compactCount_ = from.compactCount_;
  // The label index holds ids, not pointers, and the ids are the same in the copy.
  to.byLabel_ = from.byLabel_;
}

void DocumentData::IndexLabel(EntityList& list, const Entity& e) {
  if (e.label_.empty()) return;
  auto& ids = list.byLabel_[e.label_];
  // The ids under a label stay in ascending order, so the first one, which FindByLabel() returns,
  // is the oldest entity with that label.
  ids.insert(std::lower_bound(ids.begin(), ids.end(), e.id_), e.id_);
}

// Must be called while the entity still has its old label, as that is the key searched for.
void DocumentData::UnindexLabel(EntityList& list, const Entity& e) {
  if (e.label_.empty()) return;
  const auto it = list.byLabel_.find(e.label_);
  if (it == list.byLabel_.end()) return;
  std::erase(it->second, e.id_);
  // An empty entry must go, because FindByLabel() takes the first id of an entry without testing
  // for one.
  if (it->second.empty()) list.byLabel_.erase(it);
}

// Removes the item at a valid list index. An item of a compact run cannot be taken out alone, so
// its run is promoted first.
void DocumentData::RemoveAt(EntityList& list, std::size_t index) {
  EntityList::Place place = list.Locate(index);
  if (place.run) {
    const auto r = std::find_if(list.runs_.begin(), list.runs_.end(),
                                [&](const auto& run) { return run.get() == place.run; });
    Promote(list, static_cast<std::size_t>(r - list.runs_.begin()));
    // The promotion has destroyed the run that `place` pointed to, so the place must be found
    // again; the list index is still right.
    place = list.Locate(index);
  }
  Entity* e = list.items_[place.at];
  // Label, insert count and id are read from the entity, so these steps come before Release()
  // blanks it.
  UnindexLabel(list, *e);
  NoteInsert(list, *e, -1);
  entities.Erase(e->id_);
  list.items_.erase(list.items_.begin() + static_cast<std::ptrdiff_t>(place.at));
  // The runs after it move up one place.
  for (auto& run : list.runs_) {
    // A run whose storedBefore equals the removed place lies before that entity and keeps its
    // numbers. With storedBefore 2, removing stored entity 1 lowers them, removing stored entity 2
    // does not.
    if (run->storedBefore > place.at) {
      --run->storedBefore;
      --run->index;
    }
  }
  list.store_.Release(e);
  GeometryChanged(list, index);
}

}  // namespace detail

// ---- EntityRef ----

Entity* EntityRef::Mutable() const { return doc_ ? doc_->d_->Stored(id_) : nullptr; }

// Looks the id up at each call, so a handle to a removed entity reads as empty. Unlike Mutable(),
// it leaves a compact run unexpanded.
EntityView EntityRef::Get() const { return doc_ ? doc_->FindEntity(id_) : EntityView(); }

std::string_view EntityRef::KindName() const {
  const EntityView e = Get();
  return e ? cad::KindName(e->Kind()) : std::string_view();
}

// Applies a change to the geometry, whatever its kind. The callable returns whether it altered
// anything, and cached boxes are dropped only then. Setters for one kind return false for the
// others, which makes them do nothing there.
template <class F>
void EntityRef::Change(F&& change) const {
  Entity* e = Mutable();
  if (e && std::visit(change, e->geometry_)) doc_->d_->GeometryChanged(*e->owner_);
}

// Returns a copy, since the view may hold an entity built just for this call.
std::string EntityRef::Label() const {
  const EntityView e = Get();
  return e ? e->label_ : std::string();
}

void EntityRef::Label(std::string label) const {
  Entity* e = Mutable();
  if (!e || e->label_ == label) return;
  // Out of the index under the old label, then in under the new one; an empty label is not indexed
  // at all.
  doc_->d_->UnindexLabel(*e->owner_, *e);
  e->label_ = std::move(label);
  doc_->d_->IndexLabel(*e->owner_, *e);
}

std::string EntityRef::Layer() const {
  const EntityView e = Get();
  return e ? e->Layer() : std::string();
}

// Names the layer without creating it; an empty name is ignored.
void EntityRef::Layer(std::string name) const {
  Entity* e = Mutable();
  if (!e || name.empty()) return;
  e->layer_ = doc_->d_->Intern(name);
  ++doc_->d_->visibilityGeneration;
}

int EntityRef::Color() const {
  const EntityView e = Get();
  return e ? e->color_ : kColorByLayer;
}

// An index out of range is ignored, not clamped, and the setters for highlight, draw order and
// fill treat their arguments the same way.
void EntityRef::Color(int index) const {
  if (Entity* e = Mutable(); e && InRange(index, kColorByBlock, kColorByLayer))
    e->color_ = static_cast<std::int16_t>(index);
}

int EntityRef::Highlight() const {
  const EntityView e = Get();
  return e ? e->highlight_ : 0;
}

void EntityRef::Highlight(int state) const {
  if (Entity* e = Mutable(); e && InRange(state, 0, 2))
    e->highlight_ = static_cast<std::uint8_t>(state);
}

void EntityRef::DrawOrder(int flag) const {
  if (Entity* e = Mutable(); e && InRange(flag, 0, 1))
    e->drawOrder_ = static_cast<std::uint8_t>(flag);
}

void EntityRef::FillMode(int mode) const {
  if (Entity* e = Mutable(); e && InRange(mode, 0, 1)) e->filled_ = mode == 1;
}

void EntityRef::FillColor(int index) const {
  if (Entity* e = Mutable(); e && InRange(index, kColorByBlock, kColorByLayer))
    e->fillColor_ = static_cast<std::int16_t>(index);
}

void EntityRef::FillBkColor(int index) const {
  if (Entity* e = Mutable(); e && InRange(index, kColorByBlock, kColorByLayer))
    e->fillBkColor_ = static_cast<std::int16_t>(index);
}

bool EntityRef::Owned() const {
  const EntityView e = Get();
  return e && e->owned_;
}

void EntityRef::Owned(bool owned) const {
  if (Entity* e = Mutable()) e->owned_ = owned;
}

void EntityRef::AppendVertex(Vec3 p) const {
  Change([&](auto& g) {
    if constexpr (std::is_same_v<std::decay_t<decltype(g)>, PolylineData>) {
      if (!IsFinite(p)) return false;
      g.vertices.push_back(p);
      return true;
    }
    return false;
  });
}

void EntityRef::Normal(Vec3 n) const {
  // Tested once before Change(), so an unusable normal neither expands a run nor drops a box.
  if (!PrepareNormal(n)) return;
  Change([&](auto& g) {
    // Holds for whichever geometry kinds have a normal; for the rest the setter compiles to
    // nothing.
    if constexpr (requires { g.normal; }) {
      g.normal = n;
      return true;
    }
    return false;
  });
}

void EntityRef::Position(Vec3 p) const {
  if (!IsFinite(p)) return;
  Change([&](auto& g) {
    if constexpr (requires { g.position; }) {
      g.position = p;
      return true;
    }
    return false;
  });
}

void EntityRef::Rotation(double radians) const {
  if (!std::isfinite(radians)) return;
  Change([&](auto& g) {
    if constexpr (requires { g.rotation; }) {
      g.rotation = radians;
      return true;
    }
    return false;
  });
}

void EntityRef::TextString(std::string text) const {
  Change([&](auto& g) {
    if constexpr (std::is_same_v<std::decay_t<decltype(g)>, TextData>) {
      g.text = std::move(text);
      return true;
    }
    return false;
  });
}

void EntityRef::Height(double height) const {
  if (!std::isfinite(height) || height < 0) return;
  Change([&](auto& g) {
    if constexpr (std::is_same_v<std::decay_t<decltype(g)>, TextData>) {
      g.height = height;
      return true;
    }
    return false;
  });
}

// Changes the style name alone. The width factor that AddText() took from the former style stays
// with the text.
void EntityRef::Style(std::string name) const {
  Change([&](auto& g) {
    if constexpr (std::is_same_v<std::decay_t<decltype(g)>, TextData>) {
      g.style = std::move(name);
      return true;
    }
    return false;
  });
}

void EntityRef::Alignment(int code) const {
  Change([&](auto& g) {
    if constexpr (std::is_same_v<std::decay_t<decltype(g)>, TextData>)
      return ApplyAlignmentCode(g, code);
    return false;
  });
}

// Does not go through Change(): the description is set without dropping any cached box.
void EntityRef::Description(std::string text) const {
  if (Entity* e = Mutable()) {
    if (auto* insert = std::get_if<InsertData>(&e->geometry_))
      insert->description = std::move(text);
  }
}

Box3 EntityRef::Extents() const { return doc_ ? doc_->Extents(id_) : Box3{}; }

// ---- EntityListRef ----

EntityList* EntityListRef::Mutable() const { return doc_ ? doc_->d_->List(block_) : nullptr; }
const EntityList* EntityListRef::Get() const { return Mutable(); }

std::size_t EntityListRef::Count() const {
  const EntityList* list = Get();
  return list ? list->Count() : 0;
}

// Turns the index into an id at once, so the handle keeps naming the same entity when later
// removals shift the indexes.
EntityRef EntityListRef::Item(std::size_t index) const {
  const EntityList* list = Get();
  if (!list || index >= list->Count()) return {};
  return {doc_, list->IdAt(index)};
}

// Gives the entity with the lowest id among those with the label. Entities without a label are not
// indexed, so an empty label finds none.
EntityRef EntityListRef::FindByLabel(std::string_view label) const {
  const EntityList* list = Get();
  if (!list || label.empty()) return {};
  const auto it = list->byLabel_.find(label);
  if (it == list->byLabel_.end()) return {};
  return {doc_, it->second.front()};
}

// The Add functions for single entities end here. An empty handle means that the list no longer
// exists or that the geometry was refused.
EntityRef EntityListRef::Add(Geometry geometry) const {
  EntityList* list = Mutable();
  if (!list) return {};
  const Entity* e = doc_->d_->Add(*list, std::move(geometry));
  return e ? EntityRef(doc_, e->Id()) : EntityRef();
}

EntityRef EntityListRef::AddLine(Vec3 start, Vec3 end) const { return Add(LineData{start, end}); }

EntityRef EntityListRef::AddPolyline(std::vector<Vec3> vertices) const {
  return Add(PolylineData{std::move(vertices)});
}

EntityRef EntityListRef::AddCircle(Vec3 center, double radius) const {
  return Add(CircleData{center, radius});
}

EntityRef EntityListRef::AddArc(Vec3 center, double radius, double startAngle,
                                double endAngle) const {
  return Add(ArcData{center, radius, startAngle, endAngle});
}

EntityRef EntityListRef::AddPoint(Vec3 position) const { return Add(PointData{position}); }

// Takes the faces as groups of five numbers, four for the corners and a fifth that goes with the
// face.
EntityRef EntityListRef::AddPolyface(std::vector<Vec3> vertices,
                                     std::span<const int> faceNumbers) const {
  PolyfaceData mesh{std::move(vertices), {}};
  mesh.faces.reserve(faceNumbers.size() / 5);
  // An incomplete last group is left out: 12 numbers give two faces, and the last two are not
  // used.
  for (std::size_t i = 0; i + 5 <= faceNumbers.size(); i += 5) {
    mesh.faces.push_back(
        {{faceNumbers[i], faceNumbers[i + 1], faceNumbers[i + 2], faceNumbers[i + 3]},
         faceNumbers[i + 4]});
  }
  return Add(std::move(mesh));
}

EntityRef EntityListRef::AddText(std::string text, Vec3 position, double height) const {
  // The style is read from the document before Add() could test the handle, so an empty handle
  // must stop here.
  if (!doc_) return {};
  TextData t;
  t.text = std::move(text);
  t.position = position;
  t.height = height;
  t.style = doc_->CurrentTextStyle();
  // A style name without a style leaves the width factor at its default.
  if (const TextStyle* style = doc_->FindTextStyle(t.style)) t.widthFactor = style->widthFactor;
  return Add(std::move(t));
}

EntityRef EntityListRef::AddDimension(Vec3 a, Vec3 b, Vec3 textPoint) const {
  return Add(DimensionData{a, b, textPoint});
}

EntityRef EntityListRef::AddInsert(std::string block, Vec3 position, Vec3 scale,
                                   double rotation) const {
  InsertData insert;
  insert.block = std::move(block);
  insert.position = position;
  insert.scale = scale;
  insert.rotation = rotation;
  return Add(std::move(insert));
}

// Adds the points as one compact run and returns how many. Points that are not finite are dropped
// singly, while an unusable normal refuses them all. A colour out of range leaves the default.
std::size_t EntityListRef::AddPoints(std::vector<Vec3> positions, Vec3 normal, int color, bool owned) const {
  EntityList* list = Mutable();
  if (!list || !PrepareNormal(normal)) return 0;
  std::erase_if(positions, [](const Vec3& p) { return !IsFinite(p); });
  Entity look;
  look.geometry_ = PointData{{}, normal};
  look.owned_ = owned;
  if (InRange(color, kColorByBlock, kColorByLayer)) look.color_ = static_cast<std::int16_t>(color);
  TextBatch items;
  items.positions_ = std::move(positions);
  return doc_->d_->AddRun(*list, std::move(look), std::move(items));
}

// Adds the texts as one compact run in the current style and returns how many were added. Texts at
// positions that are not finite are left out.
std::size_t EntityListRef::AddTexts(TextBatch texts, double height, Vec3 normal, int color) const {
  EntityList* list = Mutable();
  if (!list) return 0;
  TextData t;
  t.height = height;
  t.style = doc_->CurrentTextStyle();
  if (const TextStyle* style = doc_->FindTextStyle(t.style)) t.widthFactor = style->widthFactor;
  // Unlike in AddPoints(), an unusable normal does not refuse the call; the default normal is used
  // instead.
  if (UsableNormal(normal)) t.normal = normal;
  // The shared values are checked once for the whole run, which also makes the normal a unit
  // vector.
  if (!Prepare{}(t)) return 0;
  const auto finite = [&](std::size_t i) { return IsFinite(texts.Position(i)); };
  bool allFinite = true;
  for (std::size_t i = 0; i < texts.Count() && allFinite; ++i) allFinite = finite(i);
  // The texts lie end to end in one string, so leaving some out means building a new batch; that
  // is done only when it is needed.
  if (!allFinite) {
    TextBatch kept;
    for (std::size_t i = 0; i < texts.Count(); ++i)
      if (finite(i)) kept.Add(texts.Text(i), texts.Position(i));
    texts = std::move(kept);
  }
  Entity look;
  look.geometry_ = std::move(t);
  if (InRange(color, kColorByBlock, kColorByLayer)) look.color_ = static_cast<std::int16_t>(color);
  return doc_->d_->AddRun(*list, std::move(look), std::move(texts));
}

// Prepares for `count` more single entities; it adds none, and compact runs do not need it.
void EntityListRef::Reserve(std::size_t count) const {
  if (EntityList* list = Mutable()) {
    list->store_.Reserve(count);
    list->items_.reserve(list->items_.size() + count);
  }
}

void EntityListRef::Remove(ObjectId id) const {
  EntityList* list = Mutable();
  if (!list) return;
  // The id is searched in this list alone, so an entity of another list is not removed.
  if (const auto index = detail::DocumentData::IndexIn(*list, id))
    doc_->d_->RemoveAt(*list, *index);
}

void EntityListRef::RemoveAt(std::size_t index) const {
  EntityList* list = Mutable();
  if (list && index < list->Count()) doc_->d_->RemoveAt(*list, index);
}

// ---- BlockRef ----

Block* BlockRef::Mutable() const {
  if (!doc_) return nullptr;
  const auto& map = doc_->d_->blockById;
  const auto it = map.find(id_);
  return it == map.end() ? nullptr : it->second;
}

const Block* BlockRef::Get() const { return Mutable(); }

std::string BlockRef::Name() const {
  const Block* b = Get();
  return b ? b->name_ : std::string();
}

Vec3 BlockRef::BasePoint() const {
  const Block* b = Get();
  return b ? b->base_ : Vec3{};
}

EntityListRef BlockRef::Entities() const {
  // The list handle keeps the block's id and looks it up again when used, so it reads as empty
  // once the block is removed.
  return IsValid() ? EntityListRef(doc_, id_) : EntityListRef();
}

bool BlockRef::Owned() const {
  const Block* b = Get();
  return b && b->owned_;
}

void BlockRef::Owned(bool owned) const {
  if (Block* b = Mutable()) b->owned_ = owned;
}

// ---- LayerRef ----

cad::Layer* LayerRef::Mutable() const {
  if (!doc_) return nullptr;
  const auto& map = doc_->d_->layerById;
  const auto it = map.find(id_);
  return it == map.end() ? nullptr : it->second;
}

const cad::Layer* LayerRef::Get() const { return Mutable(); }

std::string LayerRef::Name() const {
  const cad::Layer* l = Get();
  return l ? l->Name() : std::string();
}

bool LayerRef::Hidden() const {
  const cad::Layer* l = Get();
  return l && l->hidden_;
}

void LayerRef::Hidden(bool hidden) const {
  // Setting the state it already has does not raise the generation, so nothing is told to work out
  // visibility again.
  if (cad::Layer* l = Mutable(); l && l->hidden_ != hidden) {
    l->hidden_ = hidden;
    ++doc_->d_->visibilityGeneration;
  }
}

bool LayerRef::Frozen() const {
  const cad::Layer* l = Get();
  return l && l->frozen_;
}

void LayerRef::Frozen(bool frozen) const {
  if (cad::Layer* l = Mutable(); l && l->frozen_ != frozen) {
    l->frozen_ = frozen;
    ++doc_->d_->visibilityGeneration;
  }
}

int LayerRef::Color() const {
  const cad::Layer* l = Get();
  // A layer that no longer exists reads as the foreground colour.
  return l ? l->color_ : Palette::kForeground;
}

void LayerRef::Color(int index) const {
  if (cad::Layer* l = Mutable(); l && InRange(index, Palette::kFirst, Palette::kLast))
    l->color_ = index;
}

bool LayerRef::Owned() const {
  const cad::Layer* l = Get();
  return l && l->owned_;
}

void LayerRef::Owned(bool owned) const {
  if (cad::Layer* l = Mutable()) l->owned_ = owned;
}

// ---- Document ----

Document::Document() : d_(std::make_unique<detail::DocumentData>()) {}
Document::~Document() = default;

// Exchanges the contents, while each document keeps its own metrics. Handles hold a document and
// an id, so after the swap they look up their ids in the new contents.
void Document::Swap(Document& other) {
  std::swap(d_, other.d_);
  if (d_->metrics == other.d_->metrics) return;
  std::swap(d_->metrics, other.d_->metrics);
  // Cached boxes were measured with the other metrics.
  d_->ForgetAll();
  other.d_->ForgetAll();
}

// Makes an independent document in which entities, blocks and layers keep their ids, so an id
// names the same thing in both.
std::unique_ptr<Document> Document::Copy() const {
  auto copy = std::make_unique<Document>();
  detail::DocumentData& to = *copy->d_;
  const detail::DocumentData& from = *d_;
  // The new document's own layer "0" has a fresh id and must go, so that the source's layers can
  // come in with theirs.
  to.layers.clear();
  to.layerById.clear();
  to.layerNames.clear();
  for (const auto& [name, entry] : from.layerNames) to.Intern(name);
  for (const auto& layer : from.layers) {
    auto l = std::make_unique<cad::Layer>(*layer);
    l->name_ = to.Intern(layer->Name());
    // The name must point to the copied layer, as visibility is decided through the name.
    l->name_->layer = l.get();
    to.layerById[l->id_] = l.get();
    to.layers.push_back(std::move(l));
  }
  to.styles = from.styles;
  to.currentLayer = from.currentLayer;
  to.currentStyle = from.currentStyle;
  to.limits = from.limits;
  to.snapMode = from.snapMode;
  to.settings = from.settings;
  to.metrics = from.metrics;
  to.CopyList(from.modelSpace, to.modelSpace);
  for (const auto& block : from.blocks) {
    auto b = std::make_unique<Block>();
    b->id_ = block->id_;
    b->name_ = block->name_;
    b->base_ = block->base_;
    b->owned_ = block->owned_;
    // IsShown() asks the list for its block, so the link must lead to the copy.
    b->entities_.block_ = b.get();
    to.CopyList(block->entities_, b->entities_);
    to.blockById[b->id_] = b.get();
    to.blockByName[b->name_] = b.get();
    to.blocks.push_back(std::move(b));
  }
  // FindRun() searches in halves over all runs of the document, which needs them ordered by first
  // id.
  std::sort(to.runs.begin(), to.runs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return copy;
}

// Starts again as a new document but keeps the text metrics. Ids are not counted from 1 again, so
// handles to former contents find nothing.
void Document::Empty() {
  auto metrics = std::move(d_->metrics);
  d_ = std::make_unique<detail::DocumentData>();
  d_->metrics = std::move(metrics);
}

// Entities, stored or in a run, blocks and layers count as items.
bool Document::IsValid(ObjectId id) const {
  return d_->entities.Contains(id) || d_->FindRun(id) || d_->blockById.contains(id) ||
         d_->layerById.contains(id);
}

EntityRef Document::EntityById(ObjectId id) {
  return d_->entities.Contains(id) || d_->FindRun(id) ? EntityRef(this, id) : EntityRef();
}

// Reading an item of a run builds a copy for the view and leaves the run compact.
EntityView Document::FindEntity(ObjectId id) const {
  if (const Entity* e = d_->entities.Find(id)) return EntityView(e);
  if (const detail::DocumentData::RunEntry* entry = d_->FindRun(id))
    return EntityView(entry->run->Make(static_cast<std::uint64_t>(id) -
                                       static_cast<std::uint64_t>(entry->first)));
  return {};
}

EntityListRef Document::ModelSpace() { return {this, ObjectId::None}; }
const EntityList& Document::ModelSpaceEntities() const { return d_->modelSpace; }

BlockRef Document::AddBlock(std::string name, Vec3 basePoint) {
  // A name already in use is refused, unlike in AddLayer(), which returns the layer that has it.
  if (name.empty() || !IsFinite(basePoint) || d_->blockByName.contains(name)) return {};
  // Blocks that insert this name drew nothing there until now.
  d_->Forget(name);
  auto block = std::make_unique<Block>();
  block->id_ = NextId();
  block->name_ = std::move(name);
  block->base_ = basePoint;
  block->entities_.block_ = block.get();
  d_->blockById[block->id_] = block.get();
  d_->blockByName[block->name_] = block.get();
  d_->blocks.push_back(std::move(block));
  ++d_->geometryGeneration;
  return {this, d_->blocks.back()->id_};
}

BlockRef Document::FindBlock(std::string_view name) {
  const Block* b = BlockNamed(name);
  return b ? BlockRef(this, b->id_) : BlockRef();
}

const Block* Document::BlockNamed(std::string_view name) const {
  const auto it = d_->blockByName.find(name);
  return it == d_->blockByName.end() ? nullptr : it->second;
}

std::size_t Document::BlockCount() const { return d_->blocks.size(); }

BlockRef Document::BlockAt(std::size_t index) {
  return index < d_->blocks.size() ? BlockRef(this, d_->blocks[index]->id_) : BlockRef();
}

// The index must be below BlockCount(); BlockAt() is the variant that tests it.
const Block& Document::BlockItem(std::size_t index) const { return *d_->blocks[index]; }

void Document::RemoveBlock(std::string_view name) {
  const auto it = d_->blockByName.find(name);
  if (it == d_->blockByName.end()) return;
  Block* block = it->second;
  d_->Forget(name);
  // The block owns these entities, so they must leave the id table before it is destroyed, or the
  // table would point to freed memory. The same goes for the runs below.
  for (const Entity* e : block->entities_.items_) {
    d_->NoteInsert(block->entities_, *e, -1);
    d_->entities.Erase(e->id_);
  }
  for (const auto& run : block->entities_.runs_) d_->ForgetRun(run.get());
  d_->blockById.erase(block->id_);
  d_->blockByName.erase(it);
  // Destroys the block, so it comes after the last use of its id and entities.
  std::erase_if(d_->blocks, [block](const auto& b) { return b.get() == block; });
  ++d_->geometryGeneration;
}

LayerRef Document::AddLayer(std::string name) {
  if (name.empty()) return {};
  return {this, d_->AddLayer(name)->id_};
}

LayerRef Document::FindLayer(std::string_view name) {
  const cad::Layer* l = LayerNamed(name);
  return l ? LayerRef(this, l->id_) : LayerRef();
}

const cad::Layer* Document::LayerNamed(std::string_view name) const {
  const auto it = d_->layerNames.find(name);
  // A name known only from entities has no layer, which gives null here too.
  return it == d_->layerNames.end() ? nullptr : it->second->layer;
}

std::size_t Document::LayerCount() const { return d_->layers.size(); }

LayerRef Document::LayerAt(std::size_t index) {
  return index < d_->layers.size() ? LayerRef(this, d_->layers[index]->id_) : LayerRef();
}

const cad::Layer& Document::LayerItem(std::size_t index) const { return *d_->layers[index]; }

void Document::RemoveLayer(std::string_view name) {
  const cad::Layer* layer = LayerNamed(name);
  if (!layer || name == "0") return;
  // The name entry itself stays, because entities still point to it. With no layer behind it they
  // count as shown, and a later AddLayer() of the same name takes them over.
  layer->name_->layer = nullptr;
  d_->layerById.erase(layer->id_);
  std::erase_if(d_->layers, [layer](const auto& l) { return l.get() == layer; });
  ++d_->visibilityGeneration;
}

bool Document::IsShown(const Entity& entity) const {
  const detail::LayerName& name = *entity.layer_;
  // Inside a block, an entity on layer "0" counts as shown here even when that layer is hidden or
  // frozen.
  if (entity.owner_->block_ && name.name == "0") return true;
  return !name.layer || name.layer->Shown();
}

void Document::AddTextStyle(std::string name, double widthFactor, std::vector<double> settings) {
  if (name.empty() || !std::isfinite(widthFactor) || !(widthFactor > 0)) return;
  for (TextStyle& s : d_->styles) {
    // An existing style is changed in place. Texts already made keep the width factor they took
    // when they were added.
    if (s.name == name) {
      s.widthFactor = widthFactor;
      s.settings = std::move(settings);
      return;
    }
  }
  d_->styles.push_back({std::move(name), widthFactor, std::move(settings)});
}

const TextStyle* Document::FindTextStyle(std::string_view name) const {
  for (const TextStyle& s : d_->styles) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::size_t Document::TextStyleCount() const { return d_->styles.size(); }
const TextStyle& Document::TextStyleItem(std::size_t index) const { return d_->styles[index]; }

const std::string& Document::CurrentLayer() const { return d_->currentLayer; }
// The layer need not exist. The name applies to entities added from now on; an empty one is
// ignored.
void Document::CurrentLayer(std::string name) {
  if (!name.empty()) d_->currentLayer = std::move(name);
}
const std::string& Document::CurrentTextStyle() const { return d_->currentStyle; }
void Document::CurrentTextStyle(std::string name) {
  if (!name.empty()) d_->currentStyle = std::move(name);
}

std::array<float, 4> Document::Limits() const { return d_->limits; }
void Document::Limits(std::array<float, 4> limits) {
  // One value that is not finite refuses all four.
  if (std::all_of(limits.begin(), limits.end(), [](float v) { return std::isfinite(v); }))
    d_->limits = limits;
}

int Document::SnapMode() const { return d_->snapMode; }
void Document::SnapMode(int mode) {
  if (mode == 0 || mode == 1 || mode == 8) d_->snapMode = mode;
}

SettingsStore& Document::Settings() { return d_->settings; }
const SettingsStore& Document::Settings() const { return d_->settings; }

const TextMetrics& Document::Metrics() const { return *d_->metrics; }

// Null brings back the built-in metrics. Boxes measured with the former ones are dropped.
void Document::Metrics(std::shared_ptr<const TextMetrics> metrics) {
  d_->metrics = metrics ? std::move(metrics) : BuiltInMetrics();
  d_->ForgetAll();
}

// Lays the text out as a temporary TextData and returns the box round its corners. An unknown
// style leaves the default width factor.
Box3 Document::MeasureText(std::string_view text, std::string_view style, double height) const {
  TextData t;
  t.text = std::string(text);
  t.height = height;
  t.style = std::string(style);
  if (const TextStyle* s = FindTextStyle(style)) t.widthFactor = s->widthFactor;
  Box3 box;
  for (const Vec3& c : LayoutText(t, Metrics()).corners) box.Add(c);
  return box;
}

}  // namespace hv::cad
