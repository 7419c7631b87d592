// Our own DXF R12 writer. R12 because every reader takes it; our own because
// the library we read with turns quadrilateral faces into triangles and has no
// writer for dimensions, text styles or application ids.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_text.h"
#include "base/storage/atomic_file.h"

namespace hv::cad {
namespace {

// Turns a whole document into DXF R12 text in memory, then hands the bytes to the atomic file
// writer. Exporter walks the document and Writer, which it owns, appends each value as a group
// code line and a value line. Run fixes the order: entities are counted and dimensions named
// first, then header, tables, blocks and model space follow, so that layers, styles and blocks
// stand in the text before the entities that name them. Progress is reported from inside the walk,
// and a refusal leaves it as a Stopped exception, which WriteDxf turns into E_ABORT before any
// file is touched.
constexpr std::string_view kApp = "VELLUCE";
constexpr double kDegrees = 180.0 / std::numbers::pi;

class Writer {
 public:
  // Codes are right-aligned to three characters, as DXF writers usually do: 0 goes out as two
  // blanks and "0", 62 as one blank and "62", 1001 as it is.
  void Code(int code) {
    char buf[8];
    const auto res = std::to_chars(buf, buf + sizeof buf, code);
    const auto len = static_cast<std::size_t>(res.ptr - buf);
    if (len < 3) out_.append(3 - len, ' ');
    out_.append(buf, len);
    out_ += "\r\n";
  }
  // For strings already in plain ASCII, such as record names; Text converts names and texts that
  // come from the drawing. The value must hold no line break, since a reader pairs lines strictly
  // as code, value, code, value.
  void Str(int code, std::string_view value) {
    Code(code);
    out_ += value;
    out_ += "\r\n";
  }
  void Text(int code, std::string_view utf8) { Str(code, detail::Utf8ToDxfText(utf8)); }
  void Int(int code, long long value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    Str(code, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
  }
  // Shortest form that reads back exactly, "." whatever the locale.
  void Num(int code, double value) {
    // Negative zero compares equal to zero, so this assignment drops its sign.
    if (value == 0) value = 0;  // no "-0"
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    Code(code);
    out_ += s;
    // Keeps a whole number recognisable as a real: 5 becomes "5.0", while "2.5" and "1e+20"
    // already have a point or an exponent and stay as they are.
    if (s.find_first_of(".e") == std::string_view::npos) out_ += ".0";
    out_ += "\r\n";
  }
  // DXF spaces the coordinates of a point ten codes apart: code 10 gives 10, 20, 30 and code 210
  // gives 210, 220, 230.
  void Point(int code, Vec3 p) {
    Num(code, p.x);
    Num(code + 10, p.y);
    Num(code + 20, p.z);
  }
  // Moves the text out, so the writer is spent afterwards.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// World (or block) coordinates into the entity's own, as DXF stores planar entities.
Vec3 ToOcs(Vec3 p, const Frame& f) { return {Dot(p, f.x), Dot(p, f.y), Dot(p, f.z)}; }

// Thrown out of the writing when its progress asks it to stop.
struct Stopped {};

// Entities written between two reports of the progress.
constexpr std::int64_t kReportEvery = 256;

// Built by aggregate initialisation in FormatDxf and WriteDxf, so the order of these fields is
// part of how it is constructed. One Exporter serves one Run. The document must outlive it and
// stay unchanged meanwhile, since dimensionBlocks keeps pointers to its entities.
struct Exporter {
  const Document& doc;
  Writer w;
  int dimensionCount = 0;
  // The geometry block names of the dimensions, in the order they are met.
  std::vector<std::pair<const Entity*, std::string>> dimensionBlocks;
  const DxfProgress* progress = nullptr;
  std::int64_t written = 0, total = 0;

  // Reports at each multiple of kReportEvery and at the last entity: with 600 entities, at 256,
  // 512 and 600. A drawing without entities reports nothing. Run must have set total before the
  // first call.
  void Count() {
    ++written;
    if (progress && (written % kReportEvery == 0 || written == total) && !(*progress)(written, total))
      throw Stopped{};
  }

  // Finds a dimension by its address and names it on first sight, "*D1", "*D2" and so on.
  // CollectDimensions makes the first call for each, so the later call from Write finds the same
  // name that Blocks gave the geometry block.
  std::string DimensionBlockName(const Entity& e) {
    for (const auto& [entity, name] : dimensionBlocks)
      if (entity == &e) return name;
    dimensionBlocks.emplace_back(&e, "*D" + std::to_string(++dimensionCount));
    return dimensionBlocks.back().second;
  }

  void Common(std::string_view kind, const Entity& e, int color) {
    w.Str(0, kind);
    w.Text(8, e.Layer());
    // A colour outside 0 to 255 is left out, and DXF then gives the entity its layer's colour.
    if (color >= 0 && color <= 255) w.Int(62, color);
  }
  void Common(std::string_view kind, const Entity& e) { Common(kind, e, e.Color()); }

  // Label, description, fill and drawing order, which R12 has no place for.
  void Xdata(const Entity& e) {
    const auto* insert = e.As<InsertData>();
    const std::string description = insert ? insert->description : std::string();
    // An entity with nothing but defaults gets no extended data, which keeps ordinary lines short.
    if (e.Label().empty() && description.empty() && !e.Filled() && e.FillColor() < 0 &&
        e.FillBkColor() < 0 && e.DrawOrder() == 0)
      return;
    w.Str(1001, kApp);
    w.Text(1000, e.Label());
    w.Text(1000, description);
    // The four integers share code 1070, so a reader can tell them apart only by position. All are
    // written, defaults too, and their order must not change.
    w.Int(1070, e.Filled() ? 1 : 0);
    w.Int(1070, e.FillColor());
    w.Int(1070, e.FillBkColor());
    w.Int(1070, e.DrawOrder());
  }

  void Normal(Vec3 n) {
    // (0, 0, 1) is DXF's default extrusion direction, so only another normal is written.
    if (n != Vec3{0, 0, 1}) w.Point(210, n);
  }

  void Vertex(const Entity& e, Vec3 p, int flags) {
    w.Str(0, "VERTEX");
    w.Text(8, e.Layer());
    w.Point(10, p);
    w.Int(70, flags);
  }

  void WriteText(const Entity& e, const TextData& t, int color) {
    const Frame f = ArbitraryAxis(t.normal);
    Common("TEXT", e, color);
    // DXF places a text by point 10 only when it is left-aligned on the baseline; otherwise point
    // 11 holds the alignment point. Point 10 then gets the lower left corner of the laid out text,
    // for which the document's metrics are needed.
    const bool aligned = t.horizontal != HorizontalAlignment::Left ||
                         t.vertical != VerticalAlignment::Baseline;
    const Vec3 first = aligned ? LayoutText(t, doc.Metrics()).corners[0] : t.position;
    w.Point(10, ToOcs(first, f));
    w.Num(40, t.height);
    w.Text(1, t.text);
    if (t.rotation != 0) w.Num(50, t.rotation * kDegrees);
    if (t.widthFactor != 1) w.Num(41, t.widthFactor);
    w.Text(7, t.style);
    // The enum's number goes out as the DXF code, here and for the vertical alignment under 73, so
    // the enumerators must keep DXF's values.
    if (t.horizontal != HorizontalAlignment::Left) w.Int(72, static_cast<int>(t.horizontal));
    if (aligned) w.Point(11, ToOcs(t.position, f));
    Normal(t.normal);
    if (t.vertical != VerticalAlignment::Baseline) w.Int(73, static_cast<int>(t.vertical));
  }

  void WriteEntity(const Entity& e) {
    // Overload resolution picks the Write for the geometry held, so a new kind of geometry does
    // not compile until it has a Write of its own.
    std::visit([&](const auto& g) { Write(e, g); }, e.Data());
  }

  void Write(const Entity& e, const LineData& g) {
    Common("LINE", e);
    w.Point(10, g.start);
    w.Point(11, g.end);
    Xdata(e);
  }
  void Write(const Entity& e, const PolylineData& g) {
    Common("POLYLINE", e);
    Xdata(e);
    // Announces that VERTEX records follow, up to the SEQEND below.
    w.Int(66, 1);
    // A planar polyline has one height for all its vertices, taken from the first; a 3D or an
    // empty one writes 0 here.
    const double elevation = g.is3d || g.vertices.empty() ? 0 : g.vertices.front().z;
    w.Point(10, {0, 0, elevation});
    // The flags add up: 1 is closed and 8 is 3D, so a closed 3D polyline writes 9. Each vertex of
    // a 3D polyline carries the matching flag 32.
    w.Int(70, (g.closed ? 1 : 0) | (g.is3d ? 8 : 0));
    for (const Vec3& v : g.vertices) Vertex(e, v, g.is3d ? 32 : 0);
    w.Str(0, "SEQEND");
    w.Text(8, e.Layer());
  }
  void Write(const Entity& e, const CircleData& g) {
    const Frame f = ArbitraryAxis(g.normal);
    Common("CIRCLE", e);
    // Circles and arcs store their centre in the entity's own coordinates, whereas the ends of a
    // LINE are world coordinates and go out unconverted.
    w.Point(10, ToOcs(g.center, f));
    w.Num(40, g.radius);
    Normal(g.normal);
    Xdata(e);
  }
  void Write(const Entity& e, const ArcData& g) {
    const Frame f = ArbitraryAxis(g.normal);
    Common("ARC", e);
    w.Point(10, ToOcs(g.center, f));
    w.Num(40, g.radius);
    // Angles are held in radians and DXF wants degrees.
    w.Num(50, g.startAngle * kDegrees);
    w.Num(51, g.endAngle * kDegrees);
    Normal(g.normal);
    Xdata(e);
  }
  void Write(const Entity& e, const PointData& g) {
    Common("POINT", e);
    w.Point(10, g.position);
    Normal(g.normal);
    Xdata(e);
  }
  void Write(const Entity& e, const PolyfaceData& g) {
    Common("POLYLINE", e);
    Xdata(e);
    w.Int(66, 1);
    w.Point(10, {});
    // Flag 64 makes this POLYLINE a polyface mesh. Its positions come first with flag 192 (64 +
    // 128), then its faces with 128 alone; faces name positions by number, so the order of the
    // vertices must be kept.
    w.Int(70, 64);
    w.Int(71, static_cast<long long>(g.vertices.size()));
    w.Int(72, static_cast<long long>(g.faces.size()));
    for (const Vec3& v : g.vertices) Vertex(e, v, 192);
    for (const FaceRecord& face : g.faces) {
      w.Str(0, "VERTEX");
      w.Text(8, e.Layer());
      if (face.color >= 0 && face.color <= 255) w.Int(62, face.color);
      w.Point(10, {});
      w.Int(70, 128);
      // Corners go to codes 71 to 74. A zero fourth corner is left out, which makes the face a
      // triangle. Signs are kept, as a negative number marks a hidden edge in DXF.
      for (int k = 0; k < 4; ++k)
        if (face.vertex[static_cast<std::size_t>(k)] != 0 || k < 3)
          w.Int(71 + k, face.vertex[static_cast<std::size_t>(k)]);
    }
    w.Str(0, "SEQEND");
    w.Text(8, e.Layer());
  }
  // DXF's SOLID takes its corners in zigzag order: 1, 2, 4, 3 around the outline.
  void WriteSolid(const Entity& e, const SolidData& g, int color) {
    Common("SOLID", e, color);
    const auto& c = g.corners;
    // A triangle repeats its third corner, giving c0, c1, c2, c2; a quadrilateral gives c0, c1,
    // c3, c2.
    const Vec3 fourth = g.count == 4 ? c[3] : c[2];
    w.Point(10, c[0]);
    w.Point(11, c[1]);
    w.Point(12, fourth);
    w.Point(13, c[2]);
  }
  void Write(const Entity& e, const SolidData& g) {
    WriteSolid(e, g, e.Color());
    Xdata(e);
  }
  // R12 has no text of many lines: each line is a TEXT of its own, where
  // the view draws it (lines kLinePitch heights apart, each aligned as the
  // text is), its alignment point on its own baseline.
  void Write(const Entity& e, const TextData& g) {
    if (g.text.find('\n') == std::string::npos) {
      WriteText(e, g, e.Color());
      Xdata(e);
      return;
    }
    // The text's point is each line's along the baseline, whatever the
    // alignment; across, the first baseline lies as far from it as the
    // vertical alignment's anchor, the others kLinePitch heights each below.
    const TextLayout l = LayoutText(g, doc.Metrics());
    // Heights are measured from the first baseline. With height 3 and three lines, top is 3 and
    // bottom is -10, so the middle anchor is -3.5 and first is 3.5: the baselines lie at 3.5, -1.5
    // and -6.5 from the text's point.
    const double h = g.height, top = h, bottom = -(l.lines - 1) * kLinePitch * h;
    const double anchors[] = {0, bottom, (top + bottom) / 2, top};  // in VerticalAlignment's order
    const double first = -anchors[static_cast<int>(g.vertical)];
    std::string_view rest = g.text;
    for (int k = 0;; ++k) {
      const std::size_t brk = rest.find('\n');
      TextData line = g;
      line.text = std::string(rest.substr(0, brk));
      // The vertical alignment is already worked into the position below; keeping it here would
      // shift the line a second time.
      line.vertical = VerticalAlignment::Baseline;
      line.position = g.position + l.up * (first - k * kLinePitch * h);
      WriteText(e, line, e.Color());
      // The first line carries what the drawing keeps of the text.
      if (k == 0) Xdata(e);
      // Tested after writing, so the last piece goes out too, even when it is empty because the
      // text ends in a line break.
      if (brk == std::string_view::npos) break;
      rest.remove_prefix(brk + 1);
    }
  }
  void Write(const Entity& e, const DimensionData& g) {
    const Frame f = ArbitraryAxis(g.normal);
    const DimensionParts parts = DecomposeDimension(g);
    Common("DIMENSION", e);
    // The dimension's lines, arrows and text are in the block of this name, which Blocks writes.
    w.Text(2, DimensionBlockName(e));
    // The third line is the dimension line itself, after the two extension lines; with fewer lines
    // the text point stands in.
    w.Point(10, parts.lines.size() >= 3 ? parts.lines[2][1] : g.textPoint);
    w.Point(11, ToOcs(g.textPoint, f));
    w.Int(70, 1);
    w.Point(13, g.a);
    w.Point(14, g.b);
    Normal(g.normal);
    Xdata(e);
  }
  void Write(const Entity& e, const InsertData& g) {
    if (doc.BlockOf(g) == nullptr) return;  // a reader would refuse the file
    const Frame f = ArbitraryAxis(g.normal);
    Common("INSERT", e);
    w.Text(2, g.block);
    w.Point(10, ToOcs(g.position, f));
    // From here on values equal to DXF's defaults are left out: scale 1, rotation 0, one column
    // and row, spacing 0.
    if (g.scale.x != 1) w.Num(41, g.scale.x);
    if (g.scale.y != 1) w.Num(42, g.scale.y);
    if (g.scale.z != 1) w.Num(43, g.scale.z);
    if (g.rotation != 0) w.Num(50, g.rotation * kDegrees);
    if (g.columns != 1) w.Int(70, g.columns);
    if (g.rows != 1) w.Int(71, g.rows);
    if (g.columnSpacing != 0) w.Num(44, g.columnSpacing);
    if (g.rowSpacing != 0) w.Num(45, g.rowSpacing);
    Normal(g.normal);
    Xdata(e);
  }

  void WriteList(const EntityList& list) {
    for (std::size_t i = 0; i < list.Count(); ++i) {
      WriteEntity(*list.Item(i));
      // Counted even when WriteEntity wrote nothing, as for an insert without its block, because
      // total counts it too and the last report depends on reaching total.
      Count();
    }
  }

  void CollectDimensions(const EntityList& list) {
    for (std::size_t i = 0; i < list.Count(); ++i)
      if (const EntityView e = list.Item(i); e->Kind() == EntityKind::Dimension)
        DimensionBlockName(*e);
  }

  void Header() {
    w.Str(0, "SECTION");
    w.Str(2, "HEADER");
    w.Str(9, "$ACADVER");
    w.Str(1, "AC1009");
    w.Str(9, "$DWGCODEPAGE");
    w.Str(3, "ANSI_1252");
    w.Str(9, "$INSBASE");
    w.Point(10, {});
    Box3 box = doc.DrawingExtents(false);
    // A drawing with no extents writes zeros rather than the bounds of an empty box.
    if (box.IsEmpty()) box = Box3{{0, 0, 0}, {0, 0, 0}};
    w.Str(9, "$EXTMIN");
    w.Point(10, box.min);
    w.Str(9, "$EXTMAX");
    w.Point(10, box.max);
    const auto limits = doc.Limits();
    w.Str(9, "$LIMMIN");
    w.Num(10, limits[0]);
    w.Num(20, limits[1]);
    w.Str(9, "$LIMMAX");
    w.Num(10, limits[2]);
    w.Num(20, limits[3]);
    w.Str(0, "ENDSEC");
  }

  void Table(std::string_view name, std::size_t count) {
    w.Str(0, "TABLE");
    w.Str(2, name);
    w.Int(70, static_cast<long long>(count));
  }

  // The seen sets are shared by the calls for model space and every block, so a name is added once
  // for the whole drawing, in the order first met.
  void CollectNames(const EntityList& list, std::vector<std::string>& layers,
                    std::set<std::string>& seenLayers, std::vector<std::string>& styles,
                    std::set<std::string>& seenStyles) {
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const EntityView view = list.Item(i);
      const Entity& e = *view;
      // Looked up before a name is copied: most entities name a layer met before.
      if (!seenLayers.contains(e.Layer()) && seenLayers.insert(e.Layer()).second)
        layers.push_back(e.Layer());
      if (const auto* t = e.As<TextData>();
          t && !seenStyles.contains(t->style) && seenStyles.insert(t->style).second)
        styles.push_back(t->style);
    }
  }

  void Tables() {
    std::vector<std::string> extraLayers, extraStyles;
    // Seeded with the names that are written even if the document lacks them, so that they enter
    // the table counts.
    std::set<std::string> seenLayers{"0"}, seenStyles{"STANDARD"};
    for (std::size_t i = 0; i < doc.LayerCount(); ++i) seenLayers.insert(doc.LayerItem(i).Name());
    for (std::size_t i = 0; i < doc.TextStyleCount(); ++i)
      seenStyles.insert(doc.TextStyleItem(i).name);
    // Taken before CollectNames grows the sets. With layers "0" and "A" in the document and an
    // entity on "B", this is 2, extraLayers holds 1, and the table announces 3.
    const std::size_t tableLayers = seenLayers.size(), tableStyles = seenStyles.size();
    CollectNames(doc.ModelSpaceEntities(), extraLayers, seenLayers, extraStyles, seenStyles);
    for (std::size_t b = 0; b < doc.BlockCount(); ++b)
      CollectNames(doc.BlockItem(b).Entities(), extraLayers, seenLayers, extraStyles, seenStyles);

    w.Str(0, "SECTION");
    w.Str(2, "TABLES");
    Table("LTYPE", 1);
    w.Str(0, "LTYPE");
    w.Str(2, "CONTINUOUS");
    w.Int(70, 0);
    w.Str(3, "Solid line");
    w.Int(72, 65);
    w.Int(73, 0);
    w.Num(40, 0);
    w.Str(0, "ENDTAB");

    Table("LAYER", tableLayers + extraLayers.size());
    const auto layer = [&](std::string_view name, int color, bool hidden, bool frozen) {
      w.Str(0, "LAYER");
      w.Text(2, name);
      w.Int(70, frozen ? 1 : 0);
      // A negative colour is how DXF marks a layer as switched off: a hidden layer of colour 7
      // writes -7.
      w.Int(62, hidden ? -color : color);
      w.Str(6, "CONTINUOUS");
    };
    // Layer "0" has to exist, since the BLOCK and ENDBLK records are put on it.
    if (doc.LayerNamed("0") == nullptr) layer("0", Palette::kForeground, false, false);
    for (std::size_t i = 0; i < doc.LayerCount(); ++i) {
      const Layer& l = doc.LayerItem(i);
      layer(l.Name(), l.Color(), l.Hidden(), l.Frozen());
    }
    // Layers that entities name but the document does not list are declared with defaults, so that
    // no entity refers to an undeclared layer.
    for (const std::string& name : extraLayers) layer(name, Palette::kForeground, false, false);
    w.Str(0, "ENDTAB");

    Table("STYLE", tableStyles + extraStyles.size());
    const auto style = [&](std::string_view name, double widthFactor) {
      w.Str(0, "STYLE");
      w.Text(2, name);
      w.Int(70, 0);
      // Height 0 means the style fixes none, so each TEXT keeps its own.
      w.Num(40, 0);
      w.Num(41, widthFactor);
      w.Num(50, 0);
      w.Int(71, 0);
      w.Num(42, 1);
      w.Str(3, "txt");
      w.Str(4, "");
    };
    if (doc.FindTextStyle("STANDARD") == nullptr) style("STANDARD", 1);
    for (std::size_t i = 0; i < doc.TextStyleCount(); ++i)
      style(doc.TextStyleItem(i).name, doc.TextStyleItem(i).widthFactor);
    for (const std::string& name : extraStyles) style(name, 1);
    w.Str(0, "ENDTAB");

    // Extended data may be used only under a registered application name, so kApp is listed here
    // for the records Xdata writes. The count must match the loop.
    Table("APPID", 2);
    for (std::string_view app : {std::string_view("ACAD"), kApp}) {
      w.Str(0, "APPID");
      w.Str(2, app);
      w.Int(70, 0);
    }
    w.Str(0, "ENDTAB");
    w.Str(0, "ENDSEC");
  }

  void BlockStart(std::string_view name, Vec3 base) {
    w.Str(0, "BLOCK");
    w.Str(8, "0");
    w.Text(2, name);
    // Flag 1 marks an anonymous block, one whose name starts with "*", as those of the dimensions
    // do. The test for an empty name guards the index.
    w.Int(70, !name.empty() && name[0] == '*' ? 1 : 0);
    w.Point(10, base);
    w.Text(3, name);
  }
  void BlockEnd() {
    w.Str(0, "ENDBLK");
    w.Str(8, "0");
  }

  void Blocks() {
    w.Str(0, "SECTION");
    w.Str(2, "BLOCKS");
    for (std::size_t b = 0; b < doc.BlockCount(); ++b) {
      const Block& block = doc.BlockItem(b);
      BlockStart(block.Name(), block.BasePoint());
      WriteList(block.Entities());
      BlockEnd();
    }
    // These blocks are additions of the export, so their records are not passed to Count. Their
    // base point is the origin because the parts already lie in the dimension's coordinates.
    for (const auto& [entity, name] : dimensionBlocks) {
      const DimensionParts parts = DecomposeDimension(*entity->As<DimensionData>());
      BlockStart(name, {});
      for (const auto& line : parts.lines) {
        // Parts coloured by block take the colour of the DIMENSION that refers to the block.
        Common("LINE", *entity, kColorByBlock);
        w.Point(10, line[0]);
        w.Point(11, line[1]);
      }
      for (const auto& arrow : parts.arrows) {
        SolidData solid{{arrow[0], arrow[1], arrow[2], arrow[2]}, 3};
        WriteSolid(*entity, solid, kColorByBlock);
      }
      WriteText(*entity, parts.text, kColorByBlock);
      BlockEnd();
    }
    w.Str(0, "ENDSEC");
  }

  std::string Run() {
    total = static_cast<std::int64_t>(doc.ModelSpaceEntities().Count());
    for (std::size_t b = 0; b < doc.BlockCount(); ++b)
      total += static_cast<std::int64_t>(doc.BlockItem(b).Entities().Count());
    // Names must be complete before Blocks runs: it writes the geometry blocks from this list,
    // while the dimensions of model space are written only afterwards.
    CollectDimensions(doc.ModelSpaceEntities());
    for (std::size_t b = 0; b < doc.BlockCount(); ++b) CollectDimensions(doc.BlockItem(b).Entities());
    Header();
    Tables();
    Blocks();
    w.Str(0, "SECTION");
    w.Str(2, "ENTITIES");
    WriteList(doc.ModelSpaceEntities());
    w.Str(0, "ENDSEC");
    w.Str(0, "EOF");
    return w.Take();
  }
};

bool IsDwgName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values.
  // "plan.DWG" is matched like "plan.dwg".
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return ext == ".dwg";
}

}  // namespace

// With no progress set, Count cannot throw Stopped, so nothing is caught here.
std::string FormatDxf(const Document& doc) { return Exporter{doc, {}, 0, {}, nullptr, 0, 0}.Run(); }

Status WriteDxf(const Document& doc, const std::filesystem::path& path, const DxfProgress& progress) {
  if (IsDwgName(path)) return Code::E_INVALIDARG;
  std::string bytes;
  try {
    // An empty function is passed as a null pointer, because Count tests only the pointer and
    // calling an empty std::function throws. The whole text is built before the file writer is
    // called, so a stop leaves the disk as it was.
    bytes = Exporter{doc, {}, 0, {}, progress ? &progress : nullptr, 0, 0}.Run();
  } catch (const Stopped&) {
    return Code::E_ABORT;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return storage::WriteFileAtomically(path, {data, bytes.size()});
}

Status WriteDxf(const Document& doc, const std::filesystem::path& path) { return WriteDxf(doc, path, {}); }

bool ExportDxf(const Document& doc, const std::filesystem::path& path, int /*version*/) {
  return WriteDxf(doc, path).ok();
}

}  // namespace hv::cad
