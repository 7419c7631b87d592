// The inside of a Document, shared by the files that implement it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cad/document.h"

namespace hv::cad::detail {

// The entities of a document by id, in one open-addressed table: a lookup is
// a probe or two in one array, with no node per entity.
class EntityTable {
 public:
  Entity* Find(ObjectId id) const;
  bool Contains(ObjectId id) const { return Find(id) != nullptr; }
  // `id` must not be in the table yet.
  void Put(ObjectId id, Entity* e);
  void Erase(ObjectId id);

 private:
  struct Slot {
    ObjectId id = ObjectId::None;
    Entity* entity = nullptr;
  };
  std::size_t Home(ObjectId id) const;
  void Grow();

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

struct DocumentData {
  DocumentData();

  EntityList modelSpace;
  std::vector<std::unique_ptr<Block>> blocks;
  NameMap<Block*> blockByName;
  std::vector<std::unique_ptr<Layer>> layers;
  // Every layer name an entity or the table has used.
  NameMap<std::unique_ptr<LayerName>> layerNames;
  std::vector<TextStyle> styles;
  EntityTable entities;
  // The compact runs of every list by their first id, ascending.
  struct RunEntry {
    ObjectId first;
    CompactRun* run;
    EntityList* list;
  };
  std::vector<RunEntry> runs;
  std::unordered_map<ObjectId, Block*> blockById;
  std::unordered_map<ObjectId, Layer*> layerById;

  std::string currentLayer = "0";
  std::string currentStyle = "STANDARD";
  std::array<float, 4> limits{};
  int snapMode = 0;
  SettingsStore settings;
  std::shared_ptr<const TextMetrics> metrics;

  // Raised by every change of what is drawn where, and of what layers show;
  // cached boxes are valid for the generations they were made in.
  std::uint64_t geometryGeneration = 1;
  std::uint64_t visibilityGeneration = 1;
  // The boxes of model space's entities, in list order, and the drawing's
  // (of all, and of those shown) as the sums of the first `...Count` of
  // them. Appending to model space leaves them as they are, to be carried
  // on; any other change takes the boxes back to where it is, and the sums
  // to the start.
  mutable std::vector<Box3> modelBoxes;
  mutable std::size_t modelBoxesValid = 0;
  mutable Box3 allBox, shownBox;
  mutable std::size_t allBoxCount = 0, shownBoxCount = 0;
  mutable std::uint64_t shownBoxVisibility = 0;
  // How many inserts of model space name each block.
  NameMap<std::size_t> modelInserts;
  mutable std::uint64_t modelPrimitives = 0, modelPrimitivesGeneration = 0;
  // The blocks whose content inserts a block of each name, each with the
  // number of its inserts that do: whose summaries go when that block changes.
  NameMap<std::unordered_map<const Block*, std::size_t>> inserters;

  LayerName* Intern(std::string_view name);
  Layer* AddLayer(std::string_view name);
  // Model space for None, else the content of that block; null when it is gone.
  EntityList* List(ObjectId block);
  static std::optional<std::size_t> IndexIn(const EntityList& list, ObjectId id);
  Entity* Add(EntityList& list, Geometry geometry);
  // Appends a run of entities like `look` (sound already) on the current
  // layer, one a position of `items`; answers how many.
  std::size_t AddRun(EntityList& list, Entity look, TextBatch items);
  const RunEntry* FindRun(ObjectId id) const;
  void ForgetRun(const CompactRun* run);
  // Makes the entities of the list's run `r` stored ones, with their ids and places.
  void Promote(EntityList& list, std::size_t r);
  // The stored entity of the id, its run made stored first; null when none.
  Entity* Stored(ObjectId id);
  void RemoveAt(EntityList& list, std::size_t index);
  // Appends copies of the entities of `from` (another document's) to `to`.
  void CopyList(const EntityList& from, EntityList& to);
  void IndexLabel(EntityList& list, const Entity& e);
  void UnindexLabel(EntityList& list, const Entity& e);

  // Notes an insert of a block's content that joins (+1) or leaves (-1) it.
  void NoteInsert(const EntityList& list, const Entity& e, int change);
  // What follows a change of what `list` draws from its entity `from` on
  // (an append: from the first appended): the cached boxes go from there,
  // and the summary of its block and of every block that inserts that one.
  void GeometryChanged(const EntityList& list, std::size_t from = 0);
  // The boxes of model space from entity `from` on no longer hold.
  void ModelBoxesChanged(std::size_t from) const;
  // Forgets the summary of the block of this name (when there is one) and
  // of every block that inserts it, directly or through others.
  void Forget(std::string_view name);
  void ForgetAll();

  // The box of an entity in the coordinates of its list.
  Box3 EntityBox(const Entity& e) const;
  // Makes the summary of `b` and of every block its content inserts, each
  // block's content walked once however often it is inserted.
  void Summarise(const Block& b) const;
};

}  // namespace hv::cad::detail
