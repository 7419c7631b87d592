// The drawing document: model space, the block, layer and text-style tables,
// the current layer and style, the drawing limits, the snap mode and the
// settings its callers store, with the boxes and lookups kept up to date.
//
// Items are reached through small handles (EntityRef, EntityListRef, BlockRef,
// LayerRef) that hold the document and an id. A handle of a removed item stays
// safe to use: it is no longer valid, its changes do nothing and its reads
// answer defaults. The document is not copyable; Swap exchanges whole contents
// (a file that was read completely takes the drawing's place).
//
// Unsound input is refused at the door, never stored: a geometry with a value
// that is not finite, a normal of zero length, a negative size or a solid of
// other than 3 or 4 corners is not added (the adder answers an invalid
// handle), and such a value given to a setter leaves the entity as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/entity.h"
#include "platform/cad/math3d.h"
#include "platform/cad/settings_store.h"
#include "platform/cad/text_metrics.h"

namespace hv::cad {

class Document;

class EntityRef {
 public:
  EntityRef() = default;
  ObjectId Id() const { return id_; }
  bool IsValid() const { return Get() != nullptr; }
  // The entity, or null once it is removed.
  EntityView Get() const;
  // "VDPOLYLINE", "VDINSERT"...; empty when not valid.
  std::string_view KindName() const;

  std::string Label() const;
  void Label(std::string label) const;
  std::string Layer() const;
  void Layer(std::string name) const;
  int Color() const;
  void Color(int index) const;  // 0 by block, 1-255, 256 by layer; others ignored
  int Highlight() const;
  void Highlight(int state) const;  // 0, 1 or 2
  void DrawOrder(int flag) const;   // 0 or 1
  // Fill of closed polylines and circles: mode 0 or 1, palette indexes.
  void FillMode(int mode) const;
  void FillColor(int index) const;
  void FillBkColor(int index) const;
  bool Owned() const;
  void Owned(bool owned) const;

  // Members of some kinds only; other kinds ignore them.
  void AppendVertex(Vec3 p) const;           // polyline
  void Normal(Vec3 n) const;                 // circle, arc, point, text, dimension, insert
  void Position(Vec3 p) const;               // point, text (insertion point), insert
  void Rotation(double radians) const;       // text, insert
  void TextString(std::string text) const;   // text
  void Height(double height) const;          // text
  void Style(std::string name) const;        // text
  void Alignment(int code) const;            // text: 0, 2 or 6 (see ApplyAlignmentCode)
  void Description(std::string text) const;  // insert

  // The box in the coordinates of the entity's list; empty when not valid.
  Box3 Extents() const;

 private:
  friend class Document;
  friend class EntityListRef;
  EntityRef(Document* doc, ObjectId id) : doc_(doc), id_(id) {}
  Entity* Mutable() const;
  // Applies change to the geometry; it answers whether it changed anything.
  template <class F>
  void Change(F&& change) const;

  Document* doc_ = nullptr;
  ObjectId id_ = ObjectId::None;
};

// Model space or the content of a block.
class EntityListRef {
 public:
  EntityListRef() = default;
  bool IsValid() const { return Get() != nullptr; }
  const EntityList* Get() const;

  std::size_t Count() const;
  // The entity at a 0-based index; invalid past the end.
  EntityRef Item(std::size_t index) const;
  // The first entity in list order whose label is exactly `label`; invalid when none.
  EntityRef FindByLabel(std::string_view label) const;

  // Every new entity goes at the end, on the current layer, colour by layer.
  EntityRef Add(Geometry geometry) const;
  EntityRef AddLine(Vec3 start, Vec3 end) const;
  EntityRef AddPolyline(std::vector<Vec3> vertices) const;
  EntityRef AddCircle(Vec3 center, double radius) const;
  EntityRef AddArc(Vec3 center, double radius, double startAngle, double endAngle) const;
  EntityRef AddPoint(Vec3 position) const;
  // Five numbers a face: four one-based vertex numbers and a palette index; a
  // last incomplete record is left out.
  EntityRef AddPolyface(std::vector<Vec3> vertices, std::span<const int> faceNumbers) const;
  // In the current text style, taking its width factor.
  EntityRef AddText(std::string text, Vec3 position, double height) const;
  EntityRef AddDimension(Vec3 a, Vec3 b, Vec3 textPoint) const;
  EntityRef AddInsert(std::string block, Vec3 position, Vec3 scale = {1, 1, 1},
                      double rotation = 0) const;

  // Many points or texts at once, held as their positions (and texts) with
  // what they share, and seen one by one as the adders above would have made
  // them: on the current layer, with consecutive ids. Positions that are not
  // finite are left out; a colour other than 0 to 256 leaves them by layer.
  // Both answer how many they added. Points with an unusable normal are not
  // added; texts keep the normal of AddText then, and take the current style.
  // Points of a drawing file are not the program's own (`owned` false).
  std::size_t AddPoints(std::vector<Vec3> positions, Vec3 normal, int color, bool owned = true) const;
  std::size_t AddTexts(TextBatch texts, double height, Vec3 normal, int color) const;

  // Room for `count` more entities, so that a list filled at once (a grid's
  // points, a block of values) is held in one piece.
  void Reserve(std::size_t count) const;

  // A missing entity or index changes nothing.
  void Remove(ObjectId id) const;
  void RemoveAt(std::size_t index) const;

 private:
  friend class Document;
  friend class BlockRef;
  EntityListRef(Document* doc, ObjectId block) : doc_(doc), block_(block) {}
  EntityList* Mutable() const;

  Document* doc_ = nullptr;
  ObjectId block_ = ObjectId::None;  // None: model space
};

class BlockRef {
 public:
  BlockRef() = default;
  ObjectId Id() const { return id_; }
  bool IsValid() const { return Get() != nullptr; }
  const Block* Get() const;

  std::string Name() const;
  Vec3 BasePoint() const;
  EntityListRef Entities() const;
  bool Owned() const;
  void Owned(bool owned) const;

 private:
  friend class Document;
  BlockRef(Document* doc, ObjectId id) : doc_(doc), id_(id) {}
  Block* Mutable() const;
  Document* doc_ = nullptr;
  ObjectId id_ = ObjectId::None;
};

class LayerRef {
 public:
  LayerRef() = default;
  ObjectId Id() const { return id_; }
  bool IsValid() const { return Get() != nullptr; }
  const cad::Layer* Get() const;

  std::string Name() const;
  bool Hidden() const;
  void Hidden(bool hidden) const;
  bool Frozen() const;
  void Frozen(bool frozen) const;
  int Color() const;
  void Color(int index) const;  // 1 to 255; others ignored
  bool Owned() const;
  void Owned(bool owned) const;

 private:
  friend class Document;
  LayerRef(Document* doc, ObjectId id) : doc_(doc), id_(id) {}
  cad::Layer* Mutable() const;
  Document* doc_ = nullptr;
  ObjectId id_ = ObjectId::None;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // A copy of the whole drawing, ids included, sharing only the text
  // metrics (which never change). Made on the thread that uses this drawing,
  // it may then be read on another: the cached boxes it fills are its own.
  [[nodiscard]] std::unique_ptr<Document> Copy() const;

  // Exchanges everything but the text metrics. Handles keep their document,
  // so those of the old content find nothing here any more.
  void Swap(Document& other);
  // Empties the whole drawing: afterwards it holds layer "0" and text style
  // "STANDARD" only, both current, and its state is that of a new document.
  void Empty();

  // The object check: true while the id names an entity, block or layer here.
  bool IsValid(ObjectId id) const;
  EntityRef EntityById(ObjectId id);
  EntityView FindEntity(ObjectId id) const;

  EntityListRef ModelSpace();
  const EntityList& ModelSpaceEntities() const;

  // A new block, or an invalid handle when the name is empty or taken.
  [[nodiscard]] BlockRef AddBlock(std::string name, Vec3 basePoint);
  // Exact, case-sensitive lookups; an invalid handle or null when none.
  BlockRef FindBlock(std::string_view name);
  const Block* BlockNamed(std::string_view name) const;
  std::size_t BlockCount() const;
  BlockRef BlockAt(std::size_t index);
  const Block& BlockItem(std::size_t index) const;
  // Removes the block and its content, not the inserts that name it (they
  // stay and draw nothing). A missing name changes nothing.
  void RemoveBlock(std::string_view name);

  // A new, shown layer; the layer already of that name when there is one;
  // an invalid handle for an empty name.
  LayerRef AddLayer(std::string name);
  LayerRef FindLayer(std::string_view name);
  const cad::Layer* LayerNamed(std::string_view name) const;
  std::size_t LayerCount() const;
  LayerRef LayerAt(std::size_t index);
  const cad::Layer& LayerItem(std::size_t index) const;
  // Entities on a removed layer stay and are drawn as on a shown layer.
  // Layer "0" and missing names are left alone.
  void RemoveLayer(std::string_view name);
  // Whether an entity is drawn as far as layers decide: its layer is shown or
  // not in the table; inside a block, an entity on layer "0" follows its insert.
  bool IsShown(const Entity& entity) const;

  // Adds a style, or replaces the settings of the style of that name.
  void AddTextStyle(std::string name, double widthFactor, std::vector<double> settings);
  const TextStyle* FindTextStyle(std::string_view name) const;
  std::size_t TextStyleCount() const;
  const TextStyle& TextStyleItem(std::size_t index) const;

  // Names only: no layer or style is created for them.
  const std::string& CurrentLayer() const;
  void CurrentLayer(std::string name);
  const std::string& CurrentTextStyle() const;
  void CurrentTextStyle(std::string name);

  // xo, yo, xe, ye.
  std::array<float, 4> Limits() const;
  void Limits(std::array<float, 4> limits);
  // 0 none, 1 nearest point, 8 insertion point; other values are ignored.
  int SnapMode() const;
  void SnapMode(int mode);
  SettingsStore& Settings();
  const SettingsStore& Settings() const;

  const TextMetrics& Metrics() const;
  // Null restores the built-in table.
  void Metrics(std::shared_ptr<const TextMetrics> metrics);
  // The box of a free-standing text at the origin, left end of its baseline
  // there, in the style's width factor (1 for a style the table lacks).
  Box3 MeasureText(std::string_view text, std::string_view style, double height) const;

  // Boxes. An entity's is in the coordinates of its list; a block's in block
  // coordinates; the drawing's covers model space, or only the entities on
  // shown layers (an insert with the whole of its block). Those of blocks,
  // of model-space entities and of the drawing are kept until the drawing changes.
  Box3 Extents(ObjectId entity) const;
  Box3 Extents(const Entity& entity) const;
  Box3 BlockExtents(std::string_view name) const;
  Box3 BlockExtents(const Block& block) const;
  Box3 DrawingExtents(bool shownOnly) const;
  // What drawing costs in primitives (drawing_geometry.h): the content of a
  // block, each insert with its block's content as often as it is inserted,
  // kEndlessPrimitives for a block that inserts itself (directly or through
  // others) or inserts such a block; and the whole of model space. A
  // block's cost and box are worked out once and kept until it, or a block
  // it inserts, changes.
  std::uint64_t BlockPrimitives(const Block& block) const;
  std::uint64_t DrawnPrimitives() const;
  // Whether the content of a block, or of a block it inserts however deep,
  // holds an entity of any of the kinds (bits KindBit(kind)).
  bool BlockDraws(const Block& block, std::uint32_t kinds) const;
  // How a walk over the drawing (painting, hit test, snap) takes an insert
  // of `block`: it enters a block that costs at most kMaxDrawnPrimitives
  // whole; a block without end (one that inserts itself, or inserts such a
  // block) once, walking its content but none of the inserts in it
  // (`withinOnce`: the walk is inside such a block); any other block not at
  // all. So no walk visits more than what model space costs, or than what
  // the drawing holds where it holds a block without end. A drawing read
  // from a file holds neither kind.
  enum class Entry { Skip, Whole, Once };
  Entry EntryOf(const Block& block, bool withinOnce) const;
  // The name of a block that inserts itself, directly or through others;
  // empty when no block does.
  std::string SelfInsertingBlock() const;
  // The name of the first block model space inserts whose content nests
  // inserts so deep that a walk would pass more than kMaxNesting of them,
  // one inside the other; empty when none does.
  std::string TooDeeplyNestedBlock() const;
  // The box of every model-space entity, in list order (empty for what draws nothing).
  const std::vector<Box3>& ModelSpaceBoxes() const;
  // Makes every box and cost that a walk over the drawing (painting, hit
  // test, snap, writing it) keeps: each block's, model space's boxes and the
  // drawing's, so that until the drawing changes such walks only read it
  // and threads may make them together. (DrawnPrimitives keeps its own.)
  void Settle() const;
  // The block an insert draws; null when it does not exist.
  const Block* BlockOf(const InsertData& insert) const;
  // The world positions of a polyline's vertices, in its order: of a
  // polyline in model space, or of the one entity of an insert's block when
  // that is a polyline. None for anything else.
  std::optional<std::vector<Vec3>> PolylineWorldVertices(ObjectId id) const;

 private:
  friend class EntityRef;
  friend class EntityListRef;
  friend class BlockRef;
  friend class LayerRef;
  std::unique_ptr<detail::DocumentData> d_;
};

}  // namespace hv::cad
