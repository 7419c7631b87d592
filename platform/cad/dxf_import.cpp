// DXF import through libdime, behind our own pre-scan. The file is converted
// a piece at a time into a new document, which takes the target's place only
// when complete and when what it costs to draw is within bounds.
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/3DFace.h>
#include <dime/entities/Arc.h>
#include <dime/entities/Block.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Ellipse.h>
#include <dime/entities/Insert.h>
#include <dime/entities/LWPolyline.h>
#include <dime/entities/Line.h>
#include <dime/entities/Point.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Solid.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Text.h>
#include <dime/entities/Trace.h>
#include <dime/entities/UnknownEntity.h>
#include <dime/entities/Vertex.h>
#include <dime/records/Record.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>
#include <dime/sections/HeaderSection.h>
#include <dime/sections/TablesSection.h>
#include <dime/tables/LayerTable.h>
#include <dime/tables/Table.h>
#include <dime/tables/TableEntry.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/c_numbers.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_prescan.h"
#include "platform/cad/dxf_text.h"

namespace hv::cad {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr int kArcSegmentsPerTurn = 64;

Vec3 V(const dimeVec3f& v) { return {v.x, v.y, v.z}; }
// A planar entity's own coordinates to those of its list.
Vec3 FromOcs(Vec3 p, const Frame& f) { return f.x * p.x + f.y * p.y + f.z * p.z; }
Vec3 UsableOr(Vec3 n) { return UsableNormal(n) ? n : Vec3{0, 0, 1}; }

bool Record(const dimeRecordHolder& holder, int code, dimeParam& param) {
  return holder.getRecord(code, param, 0);
}
std::string StringRecord(const dimeRecordHolder& holder, int code) {
  dimeParam p{};
  return Record(holder, code, p) && p.string_data ? std::string(p.string_data) : std::string();
}

// Thrown where the reader finds the stop asked for; answered as Stopped.
struct StopAsked {};

// Whether the reader is to stop: asked of the caller's progress, and kept
// once it said so.
class Stop {
 public:
  explicit Stop(std::function<bool()> asked) : asked_(std::move(asked)) {}
  bool Asked() {
    if (!stopped_ && asked_ && asked_()) stopped_ = true;
    return stopped_;
  }
  void Check() {
    if (Asked()) throw StopAsked{};
  }

 private:
  std::function<bool()> asked_;
  bool stopped_ = false;
};

// libdime reads through a stream: this one hands it the text and ends early
// once a stop is asked for, so that a stop is answered while libdime reads
// one long entity too.
struct Source {
  std::string_view text;
  Stop* stop = nullptr;
};
ssize_t ReadSource(void* cookie, char* buffer, std::size_t size) {
  auto& source = *static_cast<Source*>(cookie);
  if (source.stop != nullptr && source.stop->Asked()) return 0;
  const std::size_t n = std::min(size, source.text.size());
  std::memcpy(buffer, source.text.data(), n);
  source.text.remove_prefix(n);
  return static_cast<ssize_t>(n);
}
using File = std::unique_ptr<FILE, int (*)(FILE*)>;
File OpenSource(Source& source) {
  return File(fopencookie(&source, "r", {ReadSource, nullptr, nullptr, nullptr}), &std::fclose);
}

// How many records are walked between two looks at the stop.
constexpr int kRecordsBetweenStops = 4096;

// What the reader takes of an entity's records, from one walk over them:
// asking libdime for the i-th record of a code walks them from the first each
// time, which a text of many pieces or much extended data turns into a read
// without end. A value libdime takes into its object (an insert's normal and
// array, a text's alignment) is not among the records: it is asked of the
// object, whose class answers it from its own fields.
class Fields {
 public:
  Fields(const dimeEntity& e, Stop& stop)
      : entity_(e), known_(dynamic_cast<const dimeUnknownEntity*>(&e) == nullptr) {
    const int n = e.getNumRecordsInRecordHolder();
    Ours* ours = nullptr;  // this program's block of extended data while it runs
    for (int i = 0; i < n; ++i) {
      if (i % kRecordsBetweenStops == kRecordsBetweenStops - 1) stop.Check();
      const dimeRecord* r = e.getRecordInRecordHolder(i);
      if (r == nullptr) continue;
      const int code = r->getGroupCode();
      if (const auto at = std::find(kKept.begin(), kKept.end(), code); at != kKept.end()) {
        const auto k = static_cast<std::size_t>(at - kKept.begin());
        if (first_[k] == nullptr) first_[k] = r;
      }
      dimeParam p{};
      if (code == 3) {
        r->getValue(p);
        if (p.string_data != nullptr) pieces_ += p.string_data;
      } else if (code == 1001) {
        r->getValue(p);
        // Only the first block of ours is read.
        ours = !ours_.found && p.string_data != nullptr && std::strcmp(p.string_data, "VELLUCE") == 0 ? &ours_
                                                                                                  : nullptr;
        if (ours != nullptr) ours->found = true;
      } else if (ours != nullptr && code == 1000 && ours->strings.size() < Ours::kStrings) {
        r->getValue(p);
        ours->strings.emplace_back(p.string_data != nullptr ? p.string_data : "");
      } else if (ours != nullptr && code == 1070 && ours->integers.size() < Ours::kIntegers) {
        r->getValue(p);
        ours->integers.push_back(p.int16_data);
      }
    }
  }

  // The first record of `code`, one of kKept; else, for a class of libdime's
  // own, the value its object keeps. (An entity libdime does not know keeps
  // every record, so that asking it again would only walk them once more.)
  bool Get(int code, dimeParam& p) const {
    const auto at = std::find(kKept.begin(), kKept.end(), code);
    const dimeRecord* r = at != kKept.end() ? first_[static_cast<std::size_t>(at - kKept.begin())] : nullptr;
    if (r != nullptr) r->getValue(p);
    return r != nullptr || (known_ && entity_.getRecord(code, p));
  }
  std::string String(int code) const {
    dimeParam p{};
    return Get(code, p) && p.string_data != nullptr ? std::string(p.string_data) : std::string();
  }
  // The group-3 records, joined in their order: the text of an MTEXT but its last piece.
  const std::string& Pieces() const { return pieces_; }
  // Extended data is never taken into an object.
  bool HasExtendedData() const { return first_[kKept.size() - 1] != nullptr; }

  // This program's extended data: its label and description, then its
  // fill mode, fill colour, fill background colour and drawing order.
  struct Ours {
    static constexpr std::size_t kStrings = 2, kIntegers = 4;
    bool found = false;
    std::vector<std::string> strings;
    std::vector<int> integers;
  };
  const Ours& OurData() const { return ours_; }

 private:
  static constexpr std::array<int, 16> kKept{1,  2,  7,  10, 11,  20,  21,  30,
                                             31, 40, 50, 71, 210, 220, 230, 1001};
  static_assert(kKept.back() == 1001);
  const dimeEntity& entity_;
  bool known_;
  std::array<const dimeRecord*, kKept.size()> first_{};
  std::string pieces_;
  Ours ours_;
};

class Converter {
 public:
  Converter(Document& doc, std::uint64_t maxPrimitives, Stop& stop)
      : doc_(doc), maxPrimitives_(maxPrimitives), stop_(stop) {}

  // Texts of the file in UTF-8: from AC1021 on they are, before that they are
  // in the code page, read as CP1252; "\U+XXXX" escapes and "^J" decoded.
  std::string Text(const char* raw) const {
    if (raw == nullptr) return {};
    return detail::DecodeDxfEscapes(utf8_ ? std::string_view(raw) : detail::Cp1252ToUtf8(raw));
  }

  // What the file holds but its entities: the header, the tables and the
  // blocks, `blocks` of them, each defined without its content.
  bool Start(std::string_view skeleton, int blocks, const std::vector<detail::DxfLayer>& layers) {
    Source source{skeleton, &stop_};
    const File file = OpenSource(source);
    if (!file) return false;
    dimeInput input;
    if (!input.setFileHandle(file.get())) return false;
    dimeModel model;
    if (!model.read(&input)) return false;
    const char* version = nullptr;
    if (auto* header = static_cast<dimeHeaderSection*>(model.findSection("HEADER"))) {
      int codes[1];
      dimeParam params[1];
      if (header->getVariable("$ACADVER", codes, params, 1) == 1 && codes[0] == 1)
        version = params[0].string_data;
    }
    utf8_ = version != nullptr && std::strcmp(version, "AC1021") >= 0;
    Layers(layers);
    Tables(model);
    auto* section = static_cast<dimeBlocksSection*>(model.findSection("BLOCKS"));
    if ((section ? section->getNumBlocks() : 0) != blocks) return false;
    // Every block first, so that inserts find blocks defined after them.
    blockNames_.assign(static_cast<std::size_t>(blocks), {});
    blockTaken_.assign(static_cast<std::size_t>(blocks), -1);
    for (int i = 0; i < blocks; ++i) {
      dimeBlock* b = section->getBlock(i);
      if (b == nullptr || b->getName() == nullptr || IsLayoutBlock(b->getName())) continue;
      std::string name = Text(b->getName());
      BlockRef ref = doc_.AddBlock(name, V(b->getBasePoint()));
      if (ref.IsValid()) ref.Owned(false);
      blockNames_[static_cast<std::size_t>(i)] = std::move(name);
    }
    return true;
  }

  // The entity records of one piece, into model space (block -1) or a block.
  // An LWPOLYLINE too long for libdime is read by it without its vertices,
  // which are taken from the records here.
  bool Piece(std::string_view records, int block, bool longPolyline) {
    const EntityListRef list = ListOf(block);
    if (!list.IsValid()) return true;
    detail::OwnVertices own;
    if (longPolyline) {
      if (!detail::TakeVertices(records, own)) return false;
      records = own.rest;
      ownVertices_ = &own;
    }
    const struct Forget {
      const detail::OwnVertices*& vertices;
      ~Forget() { vertices = nullptr; }
    } forget{ownVertices_};
    std::string text;
    text.reserve(records.size() + 16);
    text.append("0\nEOF\n").append(records).append("0\nENDSEC\n");
    Source source{text, &stop_};
    const File file = OpenSource(source);
    if (!file) return false;
    dimeInput input;
    if (!input.setFileHandle(file.get())) return false;
    // libdime reads entities only for a model: one that reads no more than
    // an end of file takes the input for its own. The section then reads
    // the records without the look for blocks by name that a whole model
    // makes afterwards (and complains of, for each insert of a block that
    // the piece does not define).
    dimeModel model;
    if (!model.read(&input)) return false;
    dimeEntitiesSection section(input.getMemHandler());
    if (!section.read(&input)) return false;
    for (int k = 0; k < section.getNumEntities() && stored_ <= maxPrimitives_; ++k) {
      rest_ = static_cast<std::size_t>(section.getNumEntities() - k);
      Convert(*section.getEntity(k), list);
    }
    StorePoints();
    return true;
  }

  // What the entities converted so far cost by themselves (inserts 1 each).
  std::uint64_t Stored() const { return stored_; }
  int Skipped() const { return skipped_; }
  const std::map<std::string, std::size_t>& NotDrawn() const { return notDrawn_; }

 private:
  static bool IsLayoutBlock(const char* name) {
    return strncasecmp(name, "*model_space", 12) == 0 || strncasecmp(name, "*paper_space", 12) == 0;
  }

  // The list the content of block record `block` goes to: the first
  // definition of a name fills its block; a later one of the same name
  // only when the block is still empty then. None for layouts.
  EntityListRef ListOf(int block) {
    if (block < 0) return doc_.ModelSpace();
    const auto at = static_cast<std::size_t>(block);
    if (at >= blockNames_.size() || blockNames_[at].empty()) return {};
    const BlockRef ref = doc_.FindBlock(blockNames_[at]);
    if (blockTaken_[at] < 0) blockTaken_[at] = ref.IsValid() && ref.Entities().Count() == 0;
    return blockTaken_[at] ? ref.Entities() : EntityListRef();
  }

  // The layers of the LAYER table, as the scan took them.
  void Layers(const std::vector<detail::DxfLayer>& layers) {
    for (const detail::DxfLayer& l : layers) {
      const std::string name = Text(l.name.c_str());
      if (name.empty()) continue;
      LayerRef layer = doc_.AddLayer(name);
      layer.Hidden(l.color < 0);
      layer.Color(std::abs(l.color));
      layer.Frozen((l.flags & 1) != 0);
      layer.Owned(false);
    }
  }

  void Tables(dimeModel& model) {
    auto* tables = static_cast<dimeTablesSection*>(model.findSection("TABLES"));
    if (tables == nullptr) return;
    for (int t = 0; t < tables->getNumTables(); ++t) {
      dimeTable* table = tables->getTable(t);
      if (table == nullptr) continue;
      for (int i = 0; i < table->getNumTableEntries(); ++i) {
        const dimeTableEntry* entry = table->getTableEntry(i);
        if (entry == nullptr || entry->getTableName() == nullptr) continue;
        const std::string_view kind = entry->getTableName();
        const auto* layerEntry = dynamic_cast<const dimeLayerTable*>(entry);
        const std::string name =
            Text(layerEntry != nullptr ? layerEntry->getLayerName() : StringRecord(*entry, 2).c_str());
        if (name.empty()) continue;
        dimeParam p{};
        if (kind == "LAYER") {
          LayerRef layer = doc_.AddLayer(name);
          const int color = layerEntry != nullptr ? layerEntry->getColorNumber() : 7;
          layer.Hidden(color < 0);
          layer.Color(std::abs(color));
          if (Record(*entry, 70, p)) layer.Frozen((p.int16_data & 1) != 0);
          layer.Owned(false);
        } else if (kind == "STYLE") {
          double width = 1;
          if (Record(*entry, 41, p) && std::isfinite(p.double_data) && p.double_data > 0)
            width = p.double_data;
          doc_.AddTextStyle(name, width, {});
        }
      }
    }
  }

  // Adds to the list and counts what it costs.
  EntityRef Add(const EntityListRef& list, Geometry geometry) {
    const std::uint64_t cost = OwnPrimitives(geometry);
    EntityRef ref = list.Add(std::move(geometry));
    if (ref.IsValid()) stored_ = AddPrimitives(stored_, cost);
    return ref;
  }

  // What every entity carries: layer, colour, our XDATA; never owned.
  void Finish(EntityRef ref, const dimeEntity& e, const Fields& fields) {
    if (!ref.IsValid()) return;
    if (e.getLayerName() != nullptr) ref.Layer(Text(e.getLayerName()));
    const int color = e.getColorNumber();
    if (color >= 0 && color <= 256) ref.Color(color);
    ref.Owned(false);
    Xdata(ref, fields.OurData());
  }

  // The label, description, fill and drawing order this program writes.
  void Xdata(EntityRef ref, const Fields::Ours& ours) const {
    if (!ours.found) return;
    const auto string = [this, &ours](std::size_t k) {
      return k < ours.strings.size() ? Text(ours.strings[k].c_str()) : std::string();
    };
    ref.Label(string(0));
    if (const std::string description = string(1); !description.empty()) ref.Description(description);
    int values[Fields::Ours::kIntegers] = {0, -1, -1, 0};
    std::copy(ours.integers.begin(), ours.integers.end(), values);
    if (values[1] >= 0) ref.FillColor(values[1]);
    if (values[2] >= 0) ref.FillBkColor(values[2]);
    ref.FillMode(values[0]);
    ref.DrawOrder(values[3]);
  }

  // Classes of libdime keep their extrusion themselves (an insert as a
  // value of its own); other entities have it in their records.
  static Vec3 Extrusion(const dimeEntity& e, const Fields& fields) {
    if (const auto* x = dynamic_cast<const dimeExtrusionEntity*>(&e)) return UsableOr(V(x->getExtrusionDir()));
    if (const auto* face = dynamic_cast<const dimeFaceEntity*>(&e)) {
      dimeVec3f n;
      face->getExtrusionDir(n);
      return UsableOr(V(n));
    }
    dimeParam p{};
    Vec3 n{0, 0, 1};
    if (fields.Get(210, p)) n.x = p.double_data;
    if (fields.Get(220, p)) n.y = p.double_data;
    if (fields.Get(230, p)) n.z = p.double_data;
    return UsableOr(n);
  }

  // Points one after another alike in all but their positions, and without
  // this program's data, are held as a run: what a point costs to hold is
  // its position. Anything else ends the run, so that the order stays.
  bool TakePoint(const dimePoint& point, Vec3 normal, const EntityListRef& list, const Fields& fields) {
    if (fields.HasExtendedData()) return false;
    std::string layer = point.getLayerName() != nullptr ? Text(point.getLayerName()) : std::string();
    if (layer.empty()) layer = doc_.CurrentLayer();
    const int color = point.getColorNumber() >= 0 && point.getColorNumber() <= 256 ? point.getColorNumber()
                                                                                    : kColorByLayer;
    if (!points_.empty() &&
        (layer != pointsLayer_ || color != pointsColor_ || !(normal == pointsNormal_) ||
         list.Get() != pointsList_.Get()))
      StorePoints();
    if (points_.empty()) {
      pointsLayer_ = layer;
      pointsColor_ = color;
      pointsNormal_ = normal;
      pointsList_ = list;
      // Room for the rest of the piece at once: a run keeps what it is given.
      points_.reserve(rest_);
    }
    points_.push_back(V(point.getCoords()));
    ++stored_;  // counted as it is read; the run takes the finite ones
    return true;
  }

  void StorePoints() {
    if (points_.empty()) return;
    const std::string current = doc_.CurrentLayer();
    doc_.CurrentLayer(pointsLayer_);
    const std::size_t given = points_.size();
    const std::size_t added = pointsList_.AddPoints(std::move(points_), pointsNormal_, pointsColor_, false);
    doc_.CurrentLayer(current);
    skipped_ += static_cast<int>(given - added);
    stored_ -= given - added;
    points_ = {};
  }

  void Convert(dimeEntity& e, EntityListRef list) {
    const std::string_view kind = e.getEntityName() ? e.getEntityName() : "";
    const Fields fields(e, stop_);
    const Vec3 normal = Extrusion(e, fields);
    auto* point = dynamic_cast<dimePoint*>(&e);
    if (point && TakePoint(*point, normal, list, fields)) return;
    StorePoints();
    const Frame f = ArbitraryAxis(normal);
    EntityRef ref;
    if (auto* line = dynamic_cast<dimeLine*>(&e)) {
      ref = Add(list, LineData{V(line->getCoords(0)), V(line->getCoords(1))});
    } else if (point) {
      ref = Add(list, PointData{V(point->getCoords()), normal});
    } else if (auto* circle = dynamic_cast<dimeCircle*>(&e)) {
      ref = Add(list, CircleData{FromOcs(V(circle->getCenter()), f), circle->getRadius(), normal});
    } else if (auto* arc = dynamic_cast<dimeArc*>(&e)) {
      dimeVec3f c;
      arc->getCenter(c);
      ref = Add(list, ArcData{FromOcs(V(c), f), arc->getRadius(), arc->getStartAngle() * kRadians,
                             arc->getEndAngle() * kRadians, normal});
    } else if (auto* text = dynamic_cast<dimeText*>(&e)) {
      ref = Add(list, ConvertText(*text, normal, fields));
    } else if (auto* lw = dynamic_cast<dimeLWPolyline*>(&e)) {
      ref = Add(list, ConvertLwPolyline(*lw, f));
    } else if (auto* poly = dynamic_cast<dimePolyline*>(&e)) {
      ref = ConvertPolyline(*poly, f, list);
    } else if (auto* face = dynamic_cast<dime3DFace*>(&e)) {
      PolyfaceData mesh;
      for (int k = 0; k < 4; ++k) mesh.vertices.push_back(V(face->getVertex(k)));
      const int hidden = face->getFlags();
      FaceRecord record{{1, 2, 3, 4}, 0};
      if (mesh.vertices[3] == mesh.vertices[2]) record.vertex[3] = 0;
      for (int k = 0; k < 4; ++k)
        if ((hidden & (1 << k)) != 0 && record.vertex[static_cast<std::size_t>(k)] != 0)
          record.vertex[static_cast<std::size_t>(k)] = -record.vertex[static_cast<std::size_t>(k)];
      record.color = e.getColorNumber() >= 0 && e.getColorNumber() <= 255 ? e.getColorNumber() : 0;
      mesh.faces.push_back(record);
      ref = Add(list, std::move(mesh));
    } else if (dynamic_cast<dimeSolid*>(&e) != nullptr || dynamic_cast<dimeTrace*>(&e) != nullptr) {
      auto& fe = static_cast<dimeFaceEntity&>(e);
      // DXF's zigzag order 1, 2, 4, 3 back to the order around the outline.
      SolidData solid;
      solid.corners = {FromOcs(V(fe.getVertex(0)), f), FromOcs(V(fe.getVertex(1)), f),
                       FromOcs(V(fe.getVertex(3)), f), FromOcs(V(fe.getVertex(2)), f)};
      if (fe.getVertex(2) == fe.getVertex(3)) {
        solid.count = 3;
        solid.corners[2] = solid.corners[3];
      }
      ref = Add(list, solid);
    } else if (auto* insert = dynamic_cast<dimeInsert*>(&e)) {
      InsertData data;
      data.block = Text(StringRecord(e, 2).c_str());
      if (data.block.empty() && insert->getBlock() != nullptr && insert->getBlock()->getName())
        data.block = Text(insert->getBlock()->getName());
      data.position = FromOcs(V(insert->getInsertionPoint()), f);
      data.scale = V(insert->getScale());
      data.rotation = insert->getRotAngle() * kRadians;
      data.normal = normal;
      // An array of copies: its counts (0 stands for 1) and spacings, which
      // libdime keeps on the object.
      dimeParam p{};
      if (fields.Get(70, p)) data.columns = std::max<int>(1, p.int16_data);
      if (fields.Get(71, p)) data.rows = std::max<int>(1, p.int16_data);
      if (fields.Get(44, p)) data.columnSpacing = p.double_data;
      if (fields.Get(45, p)) data.rowSpacing = p.double_data;
      ref = Add(list, std::move(data));
    } else if (auto* ellipse = dynamic_cast<dimeEllipse*>(&e)) {
      ref = Add(list, ConvertEllipse(*ellipse, normal));
    } else if (auto* spline = dynamic_cast<dimeSpline*>(&e)) {
      ref = Add(list, ConvertSpline(*spline));
    } else if (kind == "DIMENSION") {
      // Shown by its geometry block, as other programs draw it.
      InsertData data;
      data.block = Text(fields.String(2).c_str());
      data.normal = {0, 0, 1};
      ref = Add(list, std::move(data));
    } else if (kind == "MTEXT") {
      ref = Add(list, ConvertMText(fields, normal));
    } else {
      ++skipped_;
      // What no view shows of model space is not missed: the viewports of
      // layouts, and the definitions of attributes a block holds.
      if (!kind.empty() && kind != "VIEWPORT" && !(kind == "ATTDEF" && list.Get() != doc_.ModelSpace().Get()))
        ++notDrawn_[std::string(kind)];
      return;
    }
    if (!ref.IsValid()) {
      ++skipped_;
      return;
    }
    Finish(ref, e, fields);
  }

  TextData ConvertText(dimeText& text, Vec3 normal, const Fields& fields) const {
    const Frame f = ArbitraryAxis(normal);
    TextData t;
    t.text = Text(text.getTextString());
    dimeVec3f origin, second;
    text.getOrigin(origin);
    t.position = FromOcs(V(origin), f);
    t.height = text.getHeight();
    t.rotation = text.getRotation() * kRadians;
    t.normal = normal;
    dimeParam p{};
    const int h = text.getRecord(72, p) ? p.int16_data : 0;
    const int v = text.getRecord(73, p) ? p.int16_data : 0;
    t.horizontal = h == 2 ? HorizontalAlignment::Right
                   : h == 0 ? HorizontalAlignment::Left
                            : HorizontalAlignment::Center;
    t.vertical = v >= 0 && v <= 3 ? static_cast<VerticalAlignment>(v) : VerticalAlignment::Baseline;
    if ((h != 0 || v != 0) && text.getSecond(second)) t.position = FromOcs(V(second), f);
    if (text.getRecord(41, p) && std::isfinite(p.double_data) && p.double_data > 0)
      t.widthFactor = p.double_data;
    if (const std::string style = Text(fields.String(7).c_str()); !style.empty()) t.style = style;
    return t;
  }

  // The plain text of an MTEXT: formatting codes removed, "\P" a line break.
  TextData ConvertMText(const Fields& fields, Vec3 normal) const {
    TextData t;
    const std::string s = Text((fields.Pieces() + fields.String(1)).c_str());
    std::string plain;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '{' || c == '}') continue;
      if (c != '\\' || i + 1 >= s.size()) {
        plain += c;
        continue;
      }
      const char code = s[++i];
      if (code == 'P') {
        plain += '\n';
      } else if (code == '\\' || code == '{' || code == '}') {
        plain += code;
      } else if (code == '~') {
        plain += ' ';
      } else if (std::strchr("LlOoKkNn", code) == nullptr) {
        // A code with a value runs to its ";".
        const std::size_t end = s.find(';', i);
        i = end == std::string::npos ? s.size() : end;
      }
    }
    t.text = plain;
    dimeParam p{};
    Vec3 pos;
    if (fields.Get(10, p)) pos.x = p.double_data;
    if (fields.Get(20, p)) pos.y = p.double_data;
    if (fields.Get(30, p)) pos.z = p.double_data;
    t.position = pos;  // MTEXT places its point in world coordinates
    if (fields.Get(40, p)) t.height = p.double_data;
    if (fields.Get(50, p)) t.rotation = p.double_data * kRadians;
    // A direction of its x axis (in world coordinates) stands before the rotation.
    Vec3 direction;
    bool directed = false;
    for (const int code : {11, 21, 31})
      if (fields.Get(code, p)) {
        (code == 11 ? direction.x : code == 21 ? direction.y : direction.z) = p.double_data;
        directed = true;
      }
    const Frame f = ArbitraryAxis(normal);
    if (directed && (Dot(direction, f.x) != 0 || Dot(direction, f.y) != 0))
      t.rotation = std::atan2(Dot(direction, f.y), Dot(direction, f.x));
    // Its attachment: 1 to 9, top left to bottom right.
    if (fields.Get(71, p) && p.int16_data >= 1 && p.int16_data <= 9) {
      const int at = p.int16_data - 1;
      t.horizontal = static_cast<HorizontalAlignment>(at % 3);
      t.vertical = at < 3   ? VerticalAlignment::Top
                   : at < 6 ? VerticalAlignment::Middle
                            : VerticalAlignment::Bottom;
    }
    t.normal = normal;
    return t;
  }

  // Ellipses and splines become polylines: the drawing has neither.
  static PolylineData ConvertEllipse(const dimeEllipse& ellipse, Vec3 normal) {
    PolylineData data;
    const Vec3 center = V(ellipse.getCenter()), major = V(ellipse.getMajorAxisEndpoint());
    const Vec3 minor = Cross(Normalized(normal), major) * ellipse.getMinorMajorRatio();
    double start = ellipse.getStartParam(), end = ellipse.getEndParam();
    if (!std::isfinite(start) || !std::isfinite(end)) return data;
    constexpr double kTurn = 2 * std::numbers::pi;
    while (end <= start) end += kTurn;
    const double sweep = std::min(end - start, kTurn);
    data.closed = sweep >= kTurn - 1e-12;
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / kTurn * kArcSegmentsPerTurn)));
    for (int k = 0; k <= steps - (data.closed ? 1 : 0); ++k) {
      const double t = start + sweep * k / steps;
      data.vertices.push_back(center + major * std::cos(t) + minor * std::sin(t));
    }
    return data;
  }

  // A B-spline (rational when it has weights) evaluated by de Boor's rule;
  // one whose knots do not fit its control points is drawn through them.
  static PolylineData ConvertSpline(const dimeSpline& spline) {
    PolylineData data;
    const int n = spline.getNumControlPoints(), p = spline.getDegree();
    const int knots = spline.getNumKnots();
    data.closed = (spline.getFlags() & 1) != 0;
    if (n <= 0) {
      for (int i = 0; i < spline.getNumFitPoints(); ++i) data.vertices.push_back(V(spline.getFitPoint(i)));
      return data;
    }
    std::vector<Vec3> control;
    std::vector<double> weight;
    for (int i = 0; i < n; ++i) {
      control.push_back(V(spline.getControlPoint(i)));
      weight.push_back(spline.getNumWeights() == n ? spline.getWeight(i) : 1.0);
    }
    if (p < 1 || p > 10 || knots != n + p + 1 || n <= p) {
      data.vertices = control;
      return data;
    }
    std::vector<double> u(static_cast<std::size_t>(knots));
    for (int i = 0; i < knots; ++i) u[static_cast<std::size_t>(i)] = spline.getKnotValue(i);
    const double u0 = u[static_cast<std::size_t>(p)], u1 = u[static_cast<std::size_t>(n)];
    if (!(u1 > u0)) {
      data.vertices = control;
      return data;
    }
    const int samples = std::min(8 * n, 4096);
    std::vector<Vec3> d(static_cast<std::size_t>(p + 1));
    std::vector<double> w(static_cast<std::size_t>(p + 1));
    for (int s = 0; s <= samples; ++s) {
      const double t = u0 + (u1 - u0) * s / samples;
      int span = p;
      while (span < n - 1 && t >= u[static_cast<std::size_t>(span + 1)]) ++span;
      for (int j = 0; j <= p; ++j) {
        const auto c = static_cast<std::size_t>(span - p + j);
        w[static_cast<std::size_t>(j)] = weight[c];
        d[static_cast<std::size_t>(j)] = control[c] * weight[c];
      }
      for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
          const auto i = static_cast<std::size_t>(span - p + j);
          const double den = u[i + static_cast<std::size_t>(p - r + 1)] - u[i];
          const double a = den == 0 ? 0 : (t - u[i]) / den;
          const auto jj = static_cast<std::size_t>(j);
          d[jj] = d[jj - 1] * (1 - a) + d[jj] * a;
          w[jj] = w[jj - 1] * (1 - a) + w[jj] * a;
        }
      const auto last = static_cast<std::size_t>(p);
      if (w[last] != 0) data.vertices.push_back(d[last] * (1 / w[last]));
    }
    return data;
  }

  PolylineData ConvertLwPolyline(const dimeLWPolyline& lw, const Frame& f) const {
    std::vector<Vec3> ocs;
    std::vector<double> bulges;
    if (ownVertices_ != nullptr) {
      const detail::OwnVertices& own = *ownVertices_;
      ocs.reserve(own.x.size());
      for (std::size_t i = 0; i < own.x.size(); ++i)
        ocs.push_back({own.x[i], own.y[i], lw.getElevation()});
      return PlanarPolyline(ocs, own.bulge, (lw.getFlags() & 1) != 0, f);
    }
    const int n = lw.getNumVertices();
    const dxfdouble* x = lw.getXCoords();
    const dxfdouble* y = lw.getYCoords();
    const dxfdouble* bulge = lw.getBulges();
    if (n > 0 && x != nullptr && y != nullptr) {
      ocs.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        ocs.push_back({x[i], y[i], lw.getElevation()});
        bulges.push_back(bulge != nullptr ? bulge[i] : 0.0);
      }
    }
    return PlanarPolyline(ocs, bulges, (lw.getFlags() & 1) != 0, f);
  }

  // A polyline in the plane of its normal (an LWPOLYLINE, a 2D POLYLINE):
  // its vertices in that plane's own coordinates, each with the bulge of the
  // segment that starts there; a bulge is the arc of that segment, its
  // sweep four times the arc tangent of the bulge, counter-clockwise when
  // positive. A polyline of a plane that is not level is held as a 3D one.
  static PolylineData PlanarPolyline(std::span<const Vec3> ocs, std::span<const double> bulges,
                                     bool closed, const Frame& f) {
    PolylineData data;
    data.closed = closed;
    data.is3d = f.z.x != 0 || f.z.y != 0;
    const std::size_t n = ocs.size();
    data.vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = ocs[i];
      data.vertices.push_back(FromOcs(p, f));
      const bool last = i + 1 == n;
      const double bulge = i < bulges.size() ? bulges[i] : 0.0;
      if (bulge == 0 || !std::isfinite(bulge) || (last && !closed)) continue;
      AppendBulge(p, ocs[last ? 0 : i + 1], bulge, f, data.vertices);
    }
    return data;
  }

  // The points strictly between p and q on the arc a bulge gives.
  static void AppendBulge(Vec3 p, Vec3 q, double bulge, const Frame& f, std::vector<Vec3>& out) {
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    if (chord == 0) return;
    const double sweep = 4 * std::atan(bulge);
    const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
    const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    const double toCenter = radius * std::cos(sweep / 2);
    const double ux = -(q.y - p.y) / chord, uy = (q.x - p.x) / chord;
    const double sign = sweep > 0 ? 1 : -1;
    const double cx = mx + sign * ux * toCenter, cy = my + sign * uy * toCenter;
    const double a0 = std::atan2(p.y - cy, p.x - cx);
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2 * std::numbers::pi) *
                                                             kArcSegmentsPerTurn)));
    for (int k = 1; k < steps; ++k) {
      const double a = a0 + sweep * k / steps;
      out.push_back(FromOcs({cx + radius * std::cos(a), cy + radius * std::sin(a), p.z}, f));
    }
  }

  EntityRef ConvertPolyline(dimePolyline& poly, const Frame& f, EntityListRef list) {
    const int flags = poly.getFlags();
    if (poly.getType() == dimePolyline::POLYFACE_MESH) {
      PolyfaceData mesh;
      for (int i = 0; i < poly.getNumCoordVertices(); ++i)
        mesh.vertices.push_back(V(poly.getCoordVertex(i)->getCoords()));
      const int n = static_cast<int>(mesh.vertices.size());
      for (int i = 0; i < poly.getNumIndexVertices(); ++i) {
        dimeVertex* v = poly.getIndexVertex(i);
        FaceRecord face;
        dimeParam p{};
        bool sound = true;
        for (int k = 0; k < 4; ++k) {
          const int index = v->getRecord(71 + k, p) ? p.int16_data : 0;
          if (std::abs(index) > n || (k < 3 && index == 0)) sound = false;
          face.vertex[static_cast<std::size_t>(k)] = index;
        }
        const int color = v->getColorNumber();
        face.color = color >= 0 && color <= 255 ? color : 0;
        if (sound) mesh.faces.push_back(face);  // a face naming a missing vertex is dropped
      }
      return Add(list, std::move(mesh));
    }
    if (poly.getType() == dimePolyline::POLYGON_MESH) {
      // An M by N grid of vertices: its cells become quadrilateral faces.
      PolyfaceData mesh;
      for (int i = 0; i < poly.getNumCoordVertices(); ++i)
        mesh.vertices.push_back(V(poly.getCoordVertex(i)->getCoords()));
      const int m = poly.getPolymeshCountM(), nn = poly.getPolymeshCountN();
      if (m < 2 || nn < 2 || static_cast<long long>(m) * nn > static_cast<long long>(mesh.vertices.size()))
        return {};
      for (int i = 0; i + 1 < m; ++i)
        for (int j = 0; j + 1 < nn; ++j)
          mesh.faces.push_back({{i * nn + j + 1, i * nn + j + 2, (i + 1) * nn + j + 2, (i + 1) * nn + j + 1}, 0});
      return Add(list, std::move(mesh));
    }
    const bool closed = (flags & 1) != 0;
    const int n = poly.getNumCoordVertices();
    if ((flags & dimePolyline::IS_POLYLINE_3D) != 0) {
      PolylineData data;
      data.closed = closed;
      for (int i = 0; i < n; ++i) data.vertices.push_back(V(poly.getCoordVertex(i)->getCoords()));
      return Add(list, std::move(data));
    }
    // A 2D polyline: its vertices at its elevation, each with its bulge (a
    // record of the vertex: libdime keeps no field for it).
    const double elevation = poly.getElevation().z;
    std::vector<Vec3> ocs;
    std::vector<double> bulges;
    ocs.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
      const dimeVertex* v = poly.getCoordVertex(i);
      const Vec3 p = V(v->getCoords());
      ocs.push_back({p.x, p.y, elevation});
      dimeParam b{};
      bulges.push_back(v->getRecord(42, b) ? b.double_data : 0.0);
    }
    return Add(list, PlanarPolyline(ocs, bulges, closed, f));
  }

  Document& doc_;
  std::uint64_t maxPrimitives_;
  Stop& stop_;
  // The vertices of the long LWPOLYLINE of the piece under way, if any.
  const detail::OwnVertices* ownVertices_ = nullptr;
  // Points under way to a run, with what they share.
  std::vector<Vec3> points_;
  std::string pointsLayer_;
  int pointsColor_ = kColorByLayer;
  Vec3 pointsNormal_;
  EntityListRef pointsList_;
  std::size_t rest_ = 0;  // entities of the piece from the one under way
  bool utf8_ = false;
  int skipped_ = 0;
  std::map<std::string, std::size_t> notDrawn_;  // by the record's name
  std::uint64_t stored_ = 0;
  // By BLOCK record: the block's name (empty for none), and whether its
  // content is taken (-1 until its first piece).
  std::vector<std::string> blockNames_;
  std::vector<signed char> blockTaken_;
};

}  // namespace

namespace {

// Pieces of this size keep what libdime holds of a drawing at once to a few
// megabytes, and come often enough for the progress and a stop.
constexpr std::size_t kPieceBytes = 1 << 20;

DxfImport NotTaken(DxfCause cause, std::string block = {}) {
  DxfImport outcome;
  outcome.cause = cause;
  outcome.block = std::move(block);
  return outcome;
}

}  // namespace

DxfImport ImportDxfText(std::string_view text, Document& doc, const DxfProgress& progress,
                        std::uint64_t maxPrimitives) {
  // libdime reads its reals with strtod: a point, on the thread that reads,
  // whatever the desktop's locale.
  const CNumbersOnThisThread numbers;
  std::int64_t done = 0, total = 0;
  // Asked while the file is scanned, between pieces, and within a piece as
  // it is read and converted.
  Stop stop([&progress, &done, &total] { return progress && !progress(done, total); });
  if (!detail::PrescanDxf(text, [&stop] { return stop.Asked(); }))
    return NotTaken(stop.Asked() ? DxfCause::Stopped : DxfCause::NotADrawing);
  // libdime sizes arrays from what it reads; a failed allocation is a file
  // that cannot be read, not the end of the program.
  try {
    detail::DxfLayout layout =
        detail::LayOutDxf(text, kPieceBytes, [&stop] { return stop.Asked(); });
    if (stop.Asked()) return NotTaken(DxfCause::Stopped);
    if (layout.drawnInModelSpace > maxPrimitives) return NotTaken(DxfCause::TooMuchToDraw);
    total = static_cast<std::int64_t>(layout.entities);
    if (stop.Asked()) return NotTaken(DxfCause::Stopped);
    Document fresh;
    Converter converter(fresh, maxPrimitives, stop);
    if (!converter.Start(layout.skeleton, layout.blocks, layout.layers))
      return NotTaken(stop.Asked() ? DxfCause::Stopped : DxfCause::NotADrawing);
    for (const detail::DxfPiece& piece : layout.pieces) {
      if (!converter.Piece(text.substr(piece.begin, piece.end - piece.begin), piece.block,
                           piece.longPolyline))
        return NotTaken(stop.Asked() ? DxfCause::Stopped : DxfCause::NotADrawing);
      // What is held grows no further than what may be drawn.
      if (converter.Stored() > maxPrimitives) return NotTaken(DxfCause::TooMuchToDraw);
      done += static_cast<std::int64_t>(piece.entities);
      if (stop.Asked()) return NotTaken(DxfCause::Stopped);
    }
    // Each block's cost and box, once, here: a walk never works them out again.
    if (std::string block = fresh.SelfInsertingBlock(); !block.empty())
      return NotTaken(DxfCause::InsertsItself, std::move(block));
    if (std::string block = fresh.TooDeeplyNestedBlock(); !block.empty())
      return NotTaken(DxfCause::NestedTooDeep, std::move(block));
    if (fresh.DrawnPrimitives() > maxPrimitives) return NotTaken(DxfCause::TooMuchToDraw);
    doc.Swap(fresh);
    DxfImport taken;
    taken.read = true;
    taken.notDrawn.assign(converter.NotDrawn().begin(), converter.NotDrawn().end());
    return taken;
  } catch (const StopAsked&) {
    return NotTaken(DxfCause::Stopped);
  } catch (const std::bad_alloc&) {
    return NotTaken(DxfCause::NoMemory);
  } catch (const std::exception&) {
    return NotTaken(DxfCause::NotADrawing);
  }
}

std::size_t DxfReadWork(std::string_view bytes) {
  return detail::LayOutDxf(bytes, kPieceBytes).Work();
}

bool ImportDxfBytes(std::span<const std::uint8_t> bytes, Document& doc) {
  return ImportDxfText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, doc).read;
}

DxfImport ReadDxfFile(const std::filesystem::path& path, Document& doc, const DxfProgress& progress,
                      std::uint64_t maxPrimitives) {
  std::string text;
  // Read once, into the buffer the reader works on.
  if (const FileRefusal refused = ReadOrdinaryFile(path, kMaxDrawingBytes, text);
      refused != FileRefusal::None)
    return {refused, false, DxfCause::None, {}, {}};
  return ImportDxfText(text, doc, progress, maxPrimitives);
}

bool ImportDxf(const std::filesystem::path& path, Document& doc) {
  return ReadDxfFile(path, doc).read;
}

}  // namespace hv::cad
