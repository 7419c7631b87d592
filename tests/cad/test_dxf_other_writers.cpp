// Drawings written by another library (ezdxf), read by us and compared with
// that library's own reading of the same file: its box of model space, and
// each primitive it draws with inserts exploded (arrays too) and arcs
// flattened; long LWPOLYLINEs vertex by vertex.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad/document.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"

namespace {

namespace fs = std::filesystem;
using namespace hv::cad;

const fs::path kScripts = fs::path(HV_TEST_DATA) / "dxf";

// What ezdxf read from a file.
struct Expected {
  Box3 box;
  std::vector<std::vector<Vec3>> paths;
  std::vector<Vec3> vertices;  // of a long LWPOLYLINE
};

Expected ReadExpected(const fs::path& file) {
  Expected e;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    std::string kind;
    words >> kind;
    if (kind == "box") {
      words >> e.box.min.x >> e.box.min.y >> e.box.min.z >> e.box.max.x >> e.box.max.y >>
          e.box.max.z;
    } else if (kind == "path") {
      std::size_t n = 0;
      words >> n;
      std::vector<Vec3> path(n);
      for (Vec3& p : path) words >> p.x >> p.y >> p.z;
      e.paths.push_back(std::move(path));
    } else if (kind == "vertex") {
      Vec3 v;
      words >> v.x >> v.y;
      e.vertices.push_back(v);
    }
  }
  return e;
}

// What our drawing draws, in world coordinates: each primitive as the
// points of its path (arcs and circles at every degree), inserts followed
// into their blocks copy by copy.
class Drawn {
 public:
  explicit Drawn(const Document& doc) : doc_(doc) {
    Walk(doc.ModelSpaceEntities(), Transform{}, 0);
  }
  const std::vector<std::vector<Vec3>>& Paths() const { return paths_; }

 private:
  void Walk(const EntityList& list, const Transform& t, int depth) {
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const EntityView view = list.Item(i);
      const Entity& e = *view;
      if (const auto* line = e.As<LineData>()) {
        paths_.push_back({t.Apply(line->start), t.Apply(line->end)});
      } else if (const auto* polyline = e.As<PolylineData>()) {
        std::vector<Vec3> path;
        for (const Vec3& v : polyline->vertices) path.push_back(t.Apply(v));
        if (polyline->closed && !path.empty()) path.push_back(path.front());
        paths_.push_back(std::move(path));
      } else if (const auto* arc = e.As<ArcData>()) {
        Curve(arc->center, arc->radius, arc->normal, arc->startAngle,
              ArcSweep(arc->startAngle, arc->endAngle), t);
      } else if (const auto* circle = e.As<CircleData>()) {
        Curve(circle->center, circle->radius, circle->normal, 0, 2 * std::numbers::pi, t);
      } else if (const auto* insert = e.As<InsertData>()) {
        const Block* block = doc_.BlockOf(*insert);
        ASSERT_NE(block, nullptr) << insert->block;
        ASSERT_LT(depth, 8);
        ForEachCopy(*insert, block->BasePoint(), [&](const Transform& copy) {
          Walk(block->Entities(), t * copy, depth + 1);
          return true;
        });
      } else {
        ADD_FAILURE() << "unexpected " << KindName(e.Kind());
      }
    }
  }
  void Curve(Vec3 center, double radius, Vec3 normal, double start, double sweep,
             const Transform& t) {
    const Frame f = ArbitraryAxis(normal);
    std::vector<Vec3> path;
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * 180 / std::numbers::pi)));
    for (int k = 0; k <= steps; ++k)
      path.push_back(t.Apply(ArcPoint(center, radius, f, start + sweep * k / steps)));
    paths_.push_back(std::move(path));
  }

  const Document& doc_;
  std::vector<std::vector<Vec3>> paths_;
};

double SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const double len2 = Dot(ab, ab);
  const double s = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return Length(p - (a + ab * s));
}

// How far the farthest point of `from` lies from the nearest path of `onto`.
double Farthest(const std::vector<std::vector<Vec3>>& from,
                const std::vector<std::vector<Vec3>>& onto) {
  double farthest = 0;
  for (const auto& path : from)
    for (const Vec3& p : path) {
      double nearest = INFINITY;
      for (const auto& other : onto)
        for (std::size_t k = 0; k < other.size(); ++k)
          nearest =
              std::min(nearest, k + 1 < other.size() ? SegmentDistance(p, other[k], other[k + 1])
                                                     : Length(p - other[k]));
      farthest = std::max(farthest, nearest);
    }
  return farthest;
}

class DxfOtherWriters : public ::testing::Test {
 protected:
  static std::string Python(const std::string& arguments) {
    const std::string command =
        "/usr/bin/python3 '" + (kScripts / "other_drawings.py").string() + "' " + arguments;
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
  }
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("hv_dxf_other_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string command = "/usr/bin/python3 '" + (kScripts / "other_drawings.py").string() +
                                "' '" + dir_.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static fs::path dir_;
};
fs::path DxfOtherWriters::dir_;

// Inserts mirrored, on a facade and tilted, arrays of copies, and polylines
// whose bulges are arcs, in R12 and in R2000: every point ezdxf draws lies
// on what we draw and every point we draw on what ezdxf draws, within what
// flattening an arc to 64 segments a turn leaves (a thousandth of its radius).
TEST_F(DxfOtherWriters, EachDrawingIsReadAsEzdxfReadsIt) {
  constexpr double kTolerance = 0.02;  // the largest radius is 10
  const char* const names[] = {
      "mirrored_insert_r12",     "mirrored_insert_r2000", "facade_insert_r12",
      "facade_insert_r2000",     "tilted_insert_r12",     "tilted_insert_r2000",
      "insert_array_r12",        "insert_array_r2000",    "mirrored_array_r12",
      "mirrored_array_r2000",    "bulged_polylines_r12",  "bulged_polylines_r2000",
      "bulged_lwpolylines_r2000"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Expected expected = ReadExpected(dir_ / (std::string(name) + ".expect"));
    ASSERT_FALSE(expected.paths.empty());
    Document doc;
    ASSERT_TRUE(ImportDxf(dir_ / (std::string(name) + ".dxf"), doc));
    // What we draw spans ezdxf's box; the drawing's box, which turns a
    // block's box with its insert, holds it.
    const Drawn drawn(doc);
    Box3 spanned;
    for (const auto& path : drawn.Paths())
      for (const Vec3& p : path) spanned.Add(p);
    const Box3 box = doc.DrawingExtents(false);
    for (int axis = 0; axis < 3; ++axis) {
      const auto at = [axis](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
      EXPECT_NEAR(at(spanned.min), at(expected.box.min), kTolerance) << "axis " << axis;
      EXPECT_NEAR(at(spanned.max), at(expected.box.max), kTolerance) << "axis " << axis;
      EXPECT_LE(at(box.min), at(expected.box.min) + kTolerance) << "axis " << axis;
      EXPECT_GE(at(box.max), at(expected.box.max) - kTolerance) << "axis " << axis;
    }
    EXPECT_LE(Farthest(expected.paths, drawn.Paths()), kTolerance)
        << "a point ezdxf draws that we do not";
    EXPECT_LE(Farthest(drawn.Paths(), expected.paths), kTolerance)
        << "a point we draw that ezdxf does not";
  }
}

// LWPOLYLINEs on both sides of the longest libdime counts: each is read
// whole, vertex for vertex as ezdxf reads them, or not at all; never other
// points than the file's.
TEST_F(DxfOtherWriters, LongPolylinesAreReadVertexForVertex) {
  for (const char* name :
       {"lwpolyline_32768_r2000", "lwpolyline_32769_r2000", "lwpolyline_100000_r2000"}) {
    SCOPED_TRACE(name);
    const Expected expected = ReadExpected(dir_ / (std::string(name) + ".expect"));
    ASSERT_GE(expected.vertices.size(), 32768u);
    Document doc;
    ASSERT_TRUE(ImportDxf(dir_ / (std::string(name) + ".dxf"), doc));
    ASSERT_EQ(doc.ModelSpaceEntities().Count(), 1u);
    const auto* polyline = doc.ModelSpaceEntities().Item(0)->As<PolylineData>();
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->vertices.size(), expected.vertices.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < expected.vertices.size(); ++i)
      if (!(polyline->vertices[i] == expected.vertices[i]) && differ++ < 5)
        ADD_FAILURE() << "vertex " << i << ": " << polyline->vertices[i].x << ", "
                      << polyline->vertices[i].y << " against " << expected.vertices[i].x << ", "
                      << expected.vertices[i].y;
    EXPECT_EQ(differ, 0u);
    const Box3 box = doc.DrawingExtents(false);
    EXPECT_EQ(box.min, expected.box.min);
    EXPECT_EQ(box.max, expected.box.max);
  }
}

// What we write of each drawing (File > Export CAD, R12) is what the file
// we read held: ezdxf reads our file as it read the original, inserts with
// their normals and arrays, and bulges as the arcs we drew of them.
TEST_F(DxfOtherWriters, ExportedDrawingsAreReadByEzdxfAsTheOriginals) {
  constexpr double kTolerance = 0.02;
  for (const char* name :
       {"mirrored_insert_r2000", "facade_insert_r12", "tilted_insert_r2000", "insert_array_r12",
        "mirrored_array_r2000", "bulged_polylines_r12", "bulged_lwpolylines_r2000"}) {
    SCOPED_TRACE(name);
    const Expected original = ReadExpected(dir_ / (std::string(name) + ".expect"));
    Document doc;
    ASSERT_TRUE(ImportDxf(dir_ / (std::string(name) + ".dxf"), doc));
    const fs::path exported = dir_ / (std::string(name) + "_exported.dxf");
    ASSERT_TRUE(ExportDxf(doc, exported));
    const fs::path reading = dir_ / (std::string(name) + "_exported.expect");
    Python("--expect '" + exported.string() + "' '" + reading.string() + "'");
    const Expected back = ReadExpected(reading);
    EXPECT_LE(Farthest(original.paths, back.paths), kTolerance);
    EXPECT_LE(Farthest(back.paths, original.paths), kTolerance);
    EXPECT_NEAR(back.box.min.x, original.box.min.x, kTolerance);
    EXPECT_NEAR(back.box.max.y, original.box.max.y, kTolerance);
    EXPECT_NEAR(back.box.max.z, original.box.max.z, kTolerance);
    // And read back by us, the inserts are those we wrote.
    Document again;
    ASSERT_TRUE(ImportDxf(exported, again));
    for (std::size_t i = 0; i < doc.ModelSpaceEntities().Count(); ++i) {
      const auto* first = doc.ModelSpaceEntities().Item(i)->As<InsertData>();
      const auto* second = again.ModelSpaceEntities().Item(i)->As<InsertData>();
      ASSERT_EQ(first == nullptr, second == nullptr);
      if (first == nullptr) continue;
      EXPECT_LE(Length(first->normal - second->normal), 1e-6);
      EXPECT_LE(Length(first->position - second->position), 1e-4);
      EXPECT_EQ(first->columns, second->columns);
      EXPECT_EQ(first->rows, second->rows);
      EXPECT_EQ(first->columnSpacing, second->columnSpacing);
      EXPECT_EQ(first->rowSpacing, second->rowSpacing);
    }
  }
}

// R12 has no text of many lines: an MTEXT of two lines is written as a
// TEXT a line, each where the view draws it: lines 5/3 of the height apart,
// placed by the attachment (the first baseline one height below a top, the
// last on a bottom, the middle halfway between the first line's top and the
// last baseline), each aligned at the attachment's x. Worked out by hand for
// an MTEXT at (10, 20) of height 3: lines 5 apart.
TEST_F(DxfOtherWriters, ATextOfTwoLinesIsWrittenAsATextALine) {
  struct Case {
    int attachment;
    const char* expected;
  };
  const Case cases[] = {
      {1, "first|0|10.0|17.0|0.0|3.0\nsecond|0|10.0|12.0|0.0|3.0\n"},
      {8, "first|1|10.0|25.0|0.0|3.0\nsecond|1|10.0|20.0|0.0|3.0\n"},
      {6, "first|2|10.0|21.0|0.0|3.0\nsecond|2|10.0|16.0|0.0|3.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attachment);
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\nNOTES\n10\n10\n20\n20\n30\n0\n40\n3\n71\n" +
        std::to_string(c.attachment) + "\n1\nfirst\\Psecond\n0\nENDSEC\n0\nEOF\n";
    Document doc;
    ASSERT_TRUE(ImportDxfText(text, doc).read);
    const fs::path exported = dir_ / ("mtext_" + std::to_string(c.attachment) + ".dxf");
    ASSERT_TRUE(ExportDxf(doc, exported));
    EXPECT_EQ(Python("--texts '" + exported.string() + "'"), c.expected);
  }
}

}  // namespace
