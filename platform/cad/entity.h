// The entities of a drawing as they are stored: their kinds and geometry, the
// properties every entity has, and the read-only side of entity lists, blocks,
// layers and text styles. Changes go through the Document (document.h), which
// keeps its lookups and cached boxes in step with them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/cad/math3d.h"
#include "platform/cad/palette.h"

namespace hv::cad {

// Identifies an entity, a block or a layer for the life of the process: an id
// is never handed out twice, so the id of a removed item finds nothing.
enum class ObjectId : std::uint64_t { None = 0 };

// Coordinates are those of the list that holds the entity: world coordinates
// in model space, block coordinates in a block; never the entity's own
// coordinate system, as DXF writes planar entities. Angles are in radians,
// counter-clockwise about the entity's normal.
struct LineData {
  Vec3 start, end;
};
struct PolylineData {
  std::vector<Vec3> vertices{};
  bool closed = false;
  bool is3d = true;  // false: all vertices lie in one plane of constant z, as a 2D polyline
};
struct CircleData {
  Vec3 center;
  double radius = 0;
  Vec3 normal{0, 0, 1};
};
// From startAngle to endAngle in the plane of the normal, measured from the x
// axis that the arbitrary-axis rule gives.
struct ArcData {
  Vec3 center;
  double radius = 0;
  double startAngle = 0, endAngle = 0;
  Vec3 normal{0, 0, 1};
};
struct PointData {
  Vec3 position;
  Vec3 normal{0, 0, 1};
};
// One face of a polyface mesh as a caller hands it: four one-based vertex
// numbers and a palette index. A fourth number 0 makes a triangle; a negative
// number hides the edge that starts at that vertex.
struct FaceRecord {
  std::array<int, 4> vertex{};
  int color = 0;
};
struct PolyfaceData {
  std::vector<Vec3> vertices{};
  std::vector<FaceRecord> faces{};
};
// A filled triangle or quadrilateral, corners in order around its outline.
struct SolidData {
  std::array<Vec3, 4> corners{};
  int count = 4;
};
enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Baseline, Bottom, Middle, Top };
// A text in the plane through `position` with normal `normal`; "\n" breaks lines.
struct TextData {
  std::string text{};
  Vec3 position;
  double height = 1;
  std::string style = "STANDARD";
  double rotation = 0;
  double widthFactor = 1;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Baseline;
  Vec3 normal{0, 0, 1};
};
// An aligned dimension between a and b whose dimension line passes through
// textPoint; it shows its measured length, never a text of its own.
struct DimensionData {
  Vec3 a, b, textPoint;
  Vec3 normal{0, 0, 1};
};
// A reference to the block `block`: its base point lands on `position`. An
// array of `columns` by `rows` copies, `columnSpacing` and `rowSpacing`
// apart along the x and y axes of the insert's own plane turned by its
// rotation (unscaled), draws the block once for each copy.
struct InsertData {
  std::string block{};
  Vec3 position;
  Vec3 scale{1, 1, 1};
  double rotation = 0;
  Vec3 normal{0, 0, 1};
  std::string description{};
  int columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
};

// The order of the alternatives is that of EntityKind.
using Geometry = std::variant<LineData, PolylineData, CircleData, ArcData, PointData, PolyfaceData,
                              SolidData, TextData, DimensionData, InsertData>;
enum class EntityKind : std::uint8_t {
  Line,
  Polyline,
  Circle,
  Arc,
  Point,
  Polyface,
  Solid,
  Text,
  Dimension,
  Insert
};
// The kind's class name: "VDPOLYLINE" for a polyline, "VDINSERT" for an insert...
std::string_view KindName(EntityKind kind);
constexpr std::uint32_t KindBit(EntityKind kind) { return 1u << static_cast<unsigned>(kind); }

namespace detail {
struct DocumentData;
struct CompactRun;
struct LayerName;
// Lets maps keyed by std::string be searched with a string_view.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
}  // namespace detail

class EntityList;
class EntityListRef;

class Entity {
 public:
  ObjectId Id() const { return id_; }
  EntityKind Kind() const { return static_cast<EntityKind>(geometry_.index()); }
  const Geometry& Data() const { return geometry_; }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&geometry_);
  }

  // The object key the drawing finds it by; empty when none was given.
  const std::string& Label() const { return label_; }
  // The layer named; it need not be in the layer table.
  const std::string& Layer() const;
  // kColorByBlock, a palette index 1 to 255, or kColorByLayer.
  int Color() const { return color_; }
  // 0 normal, 1 highlighted, 2 about to be removed (drawn as 0).
  int Highlight() const { return highlight_; }
  // 1 is drawn before (under) every entity of flag 0.
  int DrawOrder() const { return drawOrder_; }
  bool Filled() const { return filled_; }
  int FillColor() const { return fillColor_; }      // -1 when never set
  int FillBkColor() const { return fillBkColor_; }  // -1 when never set
  // The colour a filled entity shows inside: the fill colour, else the fill
  // background colour, else its own colour. Both fill colours look alike.
  int FillColorShown() const;
  // Made by the program (not brought by a drawing file).
  bool Owned() const { return owned_; }
  // The list that holds it.
  const EntityList& Owner() const { return *owner_; }

 private:
  friend struct detail::DocumentData;
  friend struct detail::CompactRun;
  friend class Document;
  friend class EntityRef;
  friend class EntityListRef;

  ObjectId id_ = ObjectId::None;
  EntityList* owner_ = nullptr;
  const detail::LayerName* layer_ = nullptr;
  std::string label_;
  std::int16_t color_ = kColorByLayer;
  std::int16_t fillColor_ = -1;
  std::int16_t fillBkColor_ = -1;
  std::uint8_t highlight_ = 0;
  std::uint8_t drawOrder_ = 0;
  bool filled_ = false;
  bool owned_ = true;
  Geometry geometry_;
};

// One entity as a reader sees it: one the list stores, or one of a compact
// run (the points of a grid, the values of a result) made for the moment from
// its run. Used as a pointer: null when there is no such entity. What it
// points to lives as long as the view does, or as the stored entity does.
class EntityView {
 public:
  EntityView() = default;
  explicit EntityView(const Entity* stored) : e_(stored) {}
  explicit EntityView(Entity made) : made_(std::move(made)), e_(&*made_) {}
  EntityView(const EntityView& other) : made_(other.made_), e_(made_ ? &*made_ : other.e_) {}
  EntityView& operator=(const EntityView& other) {
    if (this != &other) {
      made_ = other.made_;
      e_ = made_ ? &*made_ : other.e_;
    }
    return *this;
  }

  explicit operator bool() const { return e_ != nullptr; }
  const Entity& operator*() const { return *e_; }
  const Entity* operator->() const { return e_; }
  friend bool operator==(const EntityView& v, std::nullptr_t) { return v.e_ == nullptr; }

 private:
  std::optional<Entity> made_;
  const Entity* e_ = nullptr;
};

// Texts given in bulk, each its string and its position; the strings are
// kept one after another, so that a block of short numbers costs their
// characters, not a string object each.
class TextBatch {
 public:
  void Reserve(std::size_t count, std::size_t chars);
  void Add(std::string_view text, Vec3 position);
  // The characters of the texts so far, the one under way at their end: a
  // writer appends to them, then closes the text with End.
  std::string& Chars() { return chars_; }
  void End(Vec3 position);
  std::size_t Count() const { return positions_.size(); }
  std::string_view Text(std::size_t index) const;
  Vec3 Position(std::size_t index) const { return positions_[index]; }
  std::span<const Vec3> Positions() const { return positions_; }

 private:
  friend struct detail::DocumentData;
  friend struct detail::CompactRun;
  friend class EntityListRef;
  std::string chars_;
  std::vector<std::size_t> ends_;
  std::vector<Vec3> positions_;
};

class Block;

namespace detail {
// Entities of one look stored as their positions (and texts) only: the points
// of a grid, the value labels of a result. Their ids follow one another from
// `first`; they have no label. Readers see each as a whole entity (Make); a
// change to one of them turns the run into stored entities first.
struct CompactRun {
  ObjectId first = ObjectId::None;
  std::size_t index = 0;         // in its list
  std::size_t storedBefore = 0;  // stored entities before it in its list
  Entity look;                   // everything but the id, position and text
  TextBatch items;               // positions, with texts for a run of texts

  std::size_t Count() const { return items.Count(); }
  bool Holds(ObjectId id) const {
    const auto v = static_cast<std::uint64_t>(id), f = static_cast<std::uint64_t>(first);
    return v >= f && v - f < Count();
  }
  Entity Make(std::size_t k) const;
};

// The entities of one list, made in chunks that grow with the list, so that a
// grid's ten thousand points cost their own size and a few allocations, not a
// heap block each. An entity keeps its address while it lives; the slot of a
// removed one is used again.
class EntityStore {
 public:
  Entity* Make();
  void Release(Entity* e);
  // Room for `count` more entities in one chunk.
  void Reserve(std::size_t count);

 private:
  std::vector<std::unique_ptr<Entity[]>> chunks_;
  std::size_t lastSize_ = 0, usedInLast_ = 0, made_ = 0;
  std::vector<Entity*> free_;
};
}  // namespace detail

// Model space or the content of one block, in order.
class EntityList {
 public:
  std::size_t Count() const { return items_.size() + compactCount_; }
  EntityView Item(std::size_t index) const;
  ObjectId IdAt(std::size_t index) const;
  // When the entity at `index` is one of a run, what the run's entities share
  // (all but id, position and text) and the positions from it to the run's
  // end, so that a reader may take many at once; no look for a stored entity.
  struct RunSpan {
    const Entity* look = nullptr;
    std::span<const Vec3> positions;
    const TextBatch* texts = nullptr;  // of a run of texts
    std::size_t first = 0;             // the place of positions[0] in the run
    // The string of the entity at positions[k], of a run of texts.
    std::string_view Text(std::size_t k) const { return texts->Text(first + k); }
  };
  RunSpan RunFrom(std::size_t index) const;
  // The block that holds this list; null for model space.
  const Block* OwnerBlock() const { return block_; }

 private:
  friend struct detail::DocumentData;
  friend class Document;
  friend class EntityRef;
  friend class EntityListRef;

  // Where the entity at `index` is: in a run (with its place there) or stored.
  struct Place {
    const detail::CompactRun* run = nullptr;
    std::size_t at = 0;  // in the run, or in items_
  };
  Place Locate(std::size_t index) const;
  // The list index of the stored entity items_[stored].
  std::size_t IndexOfStored(std::size_t stored) const;

  Block* block_ = nullptr;
  detail::EntityStore store_;
  // The stored entities in order; the runs, in order, sit among them.
  std::vector<Entity*> items_;
  std::vector<std::unique_ptr<detail::CompactRun>> runs_;
  std::size_t compactCount_ = 0;
  // Ids by label, ascending: ids grow with every entity made and entities are
  // only appended, so the smallest id of a label is its first in list order.
  detail::NameMap<std::vector<ObjectId>> byLabel_;
};

class Block {
 public:
  ObjectId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  Vec3 BasePoint() const { return base_; }
  const EntityList& Entities() const { return entities_; }
  bool Owned() const { return owned_; }

 private:
  friend struct detail::DocumentData;
  friend class Document;
  friend class BlockRef;

  ObjectId id_ = ObjectId::None;
  std::string name_;
  Vec3 base_;
  bool owned_ = true;
  EntityList entities_;
  // What the content draws, worked out once and kept until it, or a block
  // it inserts, changes: its box and its cost in primitives (drawing_geometry.h).
  mutable Box3 box_;
  mutable std::uint64_t primitives_ = 0;
  mutable std::uint32_t kinds_ = 0;  // a bit 1 << EntityKind for each kind drawn
  // How many inserts, one inside the other, a walk through the content
  // passes at most (0 for content without inserts), up to kDeepestNesting.
  mutable std::uint32_t nesting_ = 0;
  mutable bool summarised_ = false;
  mutable bool onPath_ = false;  // while the summary is being made
  // An insert of its content, or of a block it inserts, leads back to it.
  mutable bool insertsItself_ = false;
};

class Layer {
 public:
  ObjectId Id() const { return id_; }
  const std::string& Name() const;
  bool Hidden() const { return hidden_; }
  bool Frozen() const { return frozen_; }
  bool Shown() const { return !hidden_ && !frozen_; }
  int Color() const { return color_; }  // palette index 1 to 255
  bool Owned() const { return owned_; }

 private:
  friend struct detail::DocumentData;
  friend class Document;
  friend class LayerRef;

  ObjectId id_ = ObjectId::None;
  detail::LayerName* name_ = nullptr;
  bool hidden_ = false;
  bool frozen_ = false;
  bool owned_ = true;
  int color_ = Palette::kForeground;
};

// A text style: its name, its width factor and the settings a caller gave it,
// which are stored (and written to files) but mean nothing to the drawing.
struct TextStyle {
  std::string name;
  double widthFactor = 1;
  std::vector<double> settings;
};

namespace detail {
// A layer name as entities hold it, shared by every entity of that name, with
// the layer of the table that carries it (null while none does).
struct LayerName {
  std::string name;
  cad::Layer* layer = nullptr;
};
}  // namespace detail

inline const std::string& Entity::Layer() const { return layer_->name; }
inline const std::string& Layer::Name() const { return name_->name; }

}  // namespace hv::cad
