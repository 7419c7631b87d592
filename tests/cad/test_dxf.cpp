// DXF import and export, checked against ezdxf: files it writes are read by
// us, files we write are read (strictly) and audited by it.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <sstream>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>
#include <string>

#include "platform/cad/document.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_prescan.h"
#include "support/hang_guard.h"
#include "support/shell.h"
#include "tests/cad/cad_test_util.h"
#include "tests/cad/dxf_fixture.h"
#include "tests/cad/nested_dxf.h"

namespace {

namespace fs = std::filesystem;
using namespace hv::cad;
using cad_test::BuildDxfFixture;
using cad_test::NearVec;

const fs::path kScripts = fs::path(HV_TEST_DATA) / "dxf";

// A folder of its own for each test, removed afterwards.
class DxfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("hv_dxf_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static int Python(const std::string& script, const std::string& argument) {
    const std::string command = "/usr/bin/python3 '" + (kScripts / script).string() + "' '" +
                                argument + "'";
    return std::system(command.c_str());
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static bool ImportText(std::string_view text, Document& doc) {
    return ImportDxfBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, doc);
  }

  fs::path dir_;
};

TEST_F(DxfTest, WrittenFileIsReadStrictlyAndAuditedByEzdxf) {
  Document doc;
  BuildDxfFixture(doc);
  const fs::path file = dir_ / "fixture.dxf";
  ASSERT_TRUE(ExportDxf(doc, file, 100));
  EXPECT_EQ(Python("check_export.py", file.string()), 0);
  const std::string bytes = Read(file);
  EXPECT_TRUE(bytes.starts_with("  0\r\nSECTION\r\n"));
  EXPECT_NE(bytes.find("5.0\xB0"), std::string::npos) << "texts are written in CP1252";
}

TEST_F(DxfTest, RoundTripThroughOurReaderKeepsTheDrawing) {
  Document doc;
  BuildDxfFixture(doc);
  Document back;
  ASSERT_TRUE(ImportText(FormatDxf(doc), back));

  ASSERT_NE(back.LayerNamed("CFG_1"), nullptr);
  EXPECT_TRUE(back.LayerNamed("CFG_1")->Hidden());
  EXPECT_FALSE(back.LayerNamed("PRJ")->Hidden());
  const Block* group = back.BlockNamed("GRP_1");
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->Owned());
  EXPECT_THAT(group->BasePoint(), NearVec(Vec3{1, 2, 0}, 1e-9));
  ASSERT_EQ(group->Entities().Count(), 3u);
  const auto* mesh = group->Entities().Item(0)->As<PolyfaceData>();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->faces.size(), 2u);
  EXPECT_EQ(mesh->faces[1].vertex, (std::array<int, 4>{5, 6, 7, 8}));
  EXPECT_EQ(mesh->faces[1].color, 5);
  EXPECT_THAT(mesh->vertices[6], NearVec(Vec3{1, 1, 1}, 1e-9));

  const EntityList& model = back.ModelSpaceEntities();
  ASSERT_EQ(model.Count(), 6u);  // the insert of the missing block is not written
  const EntityView view = model.Item(0);
  const Entity& shape = *view;
  EXPECT_TRUE(shape.Filled());
  EXPECT_EQ(shape.FillColor(), 3);
  EXPECT_EQ(shape.DrawOrder(), 1);
  EXPECT_FALSE(shape.Owned());
  const auto* degrees = model.Item(1)->As<TextData>();
  ASSERT_NE(degrees, nullptr);
  EXPECT_EQ(degrees->text, "5.0°");
  EXPECT_EQ(degrees->horizontal, HorizontalAlignment::Right);
  EXPECT_THAT(degrees->position, NearVec(Vec3{10, 10, 0}, 1e-9));
  const auto* side = model.Item(2)->As<TextData>();
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->horizontal, HorizontalAlignment::Center);
  EXPECT_THAT(side->position, NearVec(Vec3{1, 2, 3}, 1e-9));
  EXPECT_THAT(side->normal, NearVec(Vec3{-1, 0, 0}, 1e-9));
  // The dimension comes back as an insert of its geometry block.
  const auto* dimension = model.Item(3)->As<InsertData>();
  ASSERT_NE(dimension, nullptr);
  ASSERT_NE(back.BlockOf(*dimension), nullptr);
  const auto* luminaire = model.Item(4)->As<InsertData>();
  ASSERT_NE(luminaire, nullptr);
  EXPECT_EQ(model.Item(4)->Label(), "GRP_1");
  EXPECT_EQ(model.Item(4)->Layer(), "CFG_1");
  EXPECT_NEAR(luminaire->rotation, 0.5, 1e-7);  // libdime keeps angles in single precision
  EXPECT_EQ(model.Item(5)->Label(), "GRID_1");
  EXPECT_EQ(model.Item(5)->As<InsertData>()->description, "grid");
}

TEST_F(DxfTest, ReadsWhatEzdxfWrites) {
  ASSERT_EQ(Python("make_fixture.py", dir_.string()), 0);
  Document doc;
  ASSERT_TRUE(ImportDxf(dir_ / "fixture_r2000.dxf", doc));

  ASSERT_NE(doc.LayerNamed("Walls"), nullptr);
  EXPECT_TRUE(doc.LayerNamed("Walls")->Hidden());
  EXPECT_TRUE(doc.LayerNamed("CFG_1")->Frozen());
  const Block* group = doc.BlockNamed("GRP_1#2");
  ASSERT_NE(group, nullptr);
  EXPECT_THAT(group->BasePoint(), NearVec(Vec3{1.5, 2.5, 10}, 1e-9));
  ASSERT_EQ(group->Entities().Count(), 2u);
  const auto* mesh = group->Entities().Item(0)->As<PolyfaceData>();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->faces.size(), 2u);
  EXPECT_EQ(mesh->faces[0].vertex, (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_EQ(mesh->faces[1].vertex, (std::array<int, 4>{5, 6, 7, 8}));
  EXPECT_EQ(mesh->faces[0].color, 5);
  const auto* path = group->Entities().Item(1)->As<PolylineData>();
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->is3d);
  EXPECT_THAT(path->vertices.at(2), NearVec(Vec3{4, 5, 6}, 1e-9));

  const EntityList& model = doc.ModelSpaceEntities();
  std::vector<EntityKind> kinds;
  for (std::size_t i = 0; i < model.Count(); ++i) kinds.push_back(model.Item(i)->Kind());
  const std::vector<EntityKind> expected{
      EntityKind::Circle, EntityKind::Point,    EntityKind::Text,     EntityKind::Insert,
      EntityKind::Polyline, EntityKind::Arc,    EntityKind::Polyface, EntityKind::Text,
      EntityKind::Insert};
  ASSERT_EQ(kinds, expected);
  EXPECT_EQ(model.Item(0)->Layer(), "Walls");
  EXPECT_DOUBLE_EQ(model.Item(0)->As<CircleData>()->radius, 3);
  EXPECT_THAT(model.Item(1)->As<PointData>()->position, NearVec(Vec3{7, 8, 9}, 1e-9));
  const auto* number = model.Item(2)->As<TextData>();
  EXPECT_EQ(number->text, "12.5");
  // (2, 3, 4) in the frame of the normal (-1, 0, 0), whose axes are
  // x = (0, -1, 0) and y = (0, 0, 1) by the arbitrary-axis rule.
  EXPECT_THAT(number->position, NearVec(Vec3{-4, -2, 3}, 1e-9)) << "read in world coordinates";
  EXPECT_THAT(number->normal, NearVec(Vec3{-1, 0, 0}, 1e-9));
  EXPECT_EQ(model.Item(3)->Label(), "GRP_1#2");
  EXPECT_EQ(model.Item(3)->Layer(), "CFG_1");
  // The bulge of 1 between (0, 0) and (2, 0) is a half circle about (1, 0) below the chord.
  const auto* outline = model.Item(4)->As<PolylineData>();
  EXPECT_TRUE(outline->closed);
  ASSERT_GT(outline->vertices.size(), 4u);
  for (std::size_t i = 1; i + 2 < outline->vertices.size(); ++i) {
    const Vec3 p = outline->vertices[i];
    EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1, 1e-9);
    EXPECT_LT(p.y, 1e-9);
  }
  EXPECT_NEAR(model.Item(5)->As<ArcData>()->endAngle, std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(model.Item(6)->As<PolyfaceData>()->faces.at(0).vertex, (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_EQ(model.Item(7)->As<TextData>()->text, "first\nsecond");
  const auto* dimension = model.Item(8)->As<InsertData>();
  ASSERT_NE(doc.BlockOf(*dimension), nullptr) << "the dimension draws its geometry block";
  EXPECT_GT(doc.BlockOf(*dimension)->Entities().Count(), 0u);
  for (std::size_t i = 0; i < model.Count(); ++i) EXPECT_FALSE(model.Item(i)->Owned());

  for (const char* name : {"text_r12.dxf", "text_r2018.dxf"}) {
    Document text;
    ASSERT_TRUE(ImportDxf(dir_ / name, text)) << name;
    ASSERT_EQ(text.ModelSpaceEntities().Count(), 1u) << name;
    EXPECT_EQ(text.ModelSpaceEntities().Item(0)->As<TextData>()->text, "Grüße 5.0°") << name;
  }
}

TEST_F(DxfTest, EllipsesAndSplinesBecomePolylines) {
  ASSERT_EQ(Python("make_fixture.py", dir_.string()), 0);
  Document doc;
  ASSERT_TRUE(ImportDxf(dir_ / "curves.dxf", doc));
  const EntityList& model = doc.ModelSpaceEntities();
  ASSERT_EQ(model.Count(), 2u);
  const auto* ellipse = model.Item(0)->As<PolylineData>();
  ASSERT_NE(ellipse, nullptr);
  EXPECT_TRUE(ellipse->closed);
  for (const Vec3& v : ellipse->vertices)  // (x - 1)^2 / 9 + (y - 2)^2 / 2.25 = 1
    EXPECT_NEAR((v.x - 1) * (v.x - 1) / 9 + (v.y - 2) * (v.y - 2) / 2.25, 1, 1e-9);
  // A clamped cubic Bezier: its ends are the end control points and its
  // middle is (0 + 3 * 1 + 3 * 3 + 4) / 8 = 2 across, (3 * 2 + 3 * 2) / 8 = 1.5 up.
  const auto* spline = model.Item(1)->As<PolylineData>();
  ASSERT_NE(spline, nullptr);
  EXPECT_THAT(spline->vertices.front(), NearVec(Vec3{0, 0, 0}, 1e-9));
  EXPECT_THAT(spline->vertices.back(), NearVec(Vec3{4, 0, 0}, 1e-9));
  EXPECT_THAT(spline->vertices[spline->vertices.size() / 2], NearVec(Vec3{2, 1.5, 0}, 1e-9));
}

// A target that a failed import must leave exactly as it was.
void Mark(Document& doc) { doc.ModelSpace().AddLine({0, 0, 0}, {1, 1, 1}).Label("kept"); }
bool Marked(const Document& doc) {
  return doc.ModelSpaceEntities().Count() == 1 && doc.ModelSpaceEntities().Item(0)->Label() == "kept";
}

TEST_F(DxfTest, RefusesWhatIsNotAReadableAsciiDxf) {
  const std::string hugeCount =
      "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n200000000\n70\n0\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"DWG", "AC1015\0\0\0\0\0"},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\0\0SECTION"},
      {"group code not a number", "0\nSECTION\n2\nENTITIES\nten\nLINE\n0\nENDSEC\n0\nEOF\n"},
      {"vertex count beyond the file", hugeCount},
      {"coordinate not a number",
       "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nabc\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n"
       "0\nENDSEC\n0\nEOF\n"},
  };
  for (const auto& c : cases) {
    Document doc;
    Mark(doc);
    EXPECT_FALSE(ImportText(c.bytes, doc)) << c.name;
    EXPECT_TRUE(Marked(doc)) << c.name;
  }
  Document doc;
  Mark(doc);
  EXPECT_FALSE(ImportDxf(dir_ / "missing.dxf", doc));
  EXPECT_TRUE(Marked(doc));
}

TEST_F(DxfTest, HostileContentGivesASoundDocument) {
  // A face naming vertex 30000 of 4 and an insert of a missing block.
  const std::string blocks =
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n30\n0\n3\nSELF\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
  const std::string rest =
      "0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n64\n71\n4\n72\n2\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n192\n"
      "0\nVERTEX\n8\n0\n10\n1\n20\n0\n30\n0\n70\n192\n"
      "0\nVERTEX\n8\n0\n10\n1\n20\n1\n30\n0\n70\n192\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n1\n30\n0\n70\n192\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n74\n4\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n30000\n"
      "0\nSEQEND\n8\n0\n"
      "0\nINSERT\n8\n0\n2\nSELF\n10\n0\n20\n0\n30\n0\n"
      "0\nINSERT\n8\n0\n2\nGONE\n10\n0\n20\n0\n30\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  Document doc;
  ASSERT_TRUE(ImportText(blocks + rest, doc));
  const EntityList& model = doc.ModelSpaceEntities();
  ASSERT_EQ(model.Count(), 3u);
  const auto* mesh = model.Item(0)->As<PolyfaceData>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->faces.size(), 1u) << "the face naming a missing vertex is dropped";
  EXPECT_EQ(doc.BlockOf(*model.Item(2)->As<InsertData>()), nullptr) << "kept, draws nothing";
  EXPECT_FALSE(doc.DrawingExtents(false).IsEmpty());

  // The same block inserting itself as well: the drawing would never end,
  // and is refused with the block named.
  Document target;
  Mark(target);
  const DxfImport read =
      ImportDxfText(blocks + "0\nINSERT\n8\n0\n2\nSELF\n10\n1\n20\n0\n30\n0\n" + rest, target);
  EXPECT_FALSE(read.read);
  EXPECT_EQ(read.cause, DxfCause::InsertsItself);
  EXPECT_EQ(read.block, "SELF");
  EXPECT_TRUE(Marked(target));
}

// A block that inserts itself, directly or through others, is refused with a
// block of the cycle named, whether or not the drawing inserts it; a block
// inserted by many others (no cycle) is not.
TEST_F(DxfTest, BlocksThatInsertThemselvesAreRefused) {
  const auto block = [](const std::string& name, const std::vector<std::string>& inserts) {
    std::string out = "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    out += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    for (const std::string& inserted : inserts)
      out += "0\nINSERT\n8\n0\n2\n" + inserted + "\n10\n2\n20\n0\n30\n0\n";
    return out + "0\nENDBLK\n8\n0\n";
  };
  const auto drawing = [](const std::string& blocks, const std::string& inserted) {
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           (inserted.empty() ? "" : "0\nINSERT\n8\n0\n2\n" + inserted + "\n10\n0\n20\n0\n30\n0\n") +
           "0\nENDSEC\n0\nEOF\n";
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> cycle;  // empty: taken
  };
  const Case cases[] = {
      {"itself", drawing(block("A", {"A"}), "A"), {"A"}},
      {"through another", drawing(block("A", {"B"}) + block("B", {"A"}), "A"), {"A", "B"}},
      {"through four others, entered below",
       drawing(block("TOP", {"C1"}) + block("C1", {"C2"}) + block("C2", {"C3"}) + block("C3", {"C4"}) +
                   block("C4", {"C5"}) + block("C5", {"C1"}),
               "TOP"),
       {"C1", "C2", "C3", "C4", "C5"}},
      {"never inserted", drawing(block("LONE", {"LONE", "LONE"}), ""), {"LONE"}},
      {"shared by many, no cycle",
       drawing(block("LEAF", {}) + block("X", {"LEAF", "LEAF"}) + block("Y", {"LEAF", "X"}) +
                   block("Z", {"X", "Y", "LEAF"}),
               "Z"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    Mark(doc);
    const DxfImport read = ImportDxfText(c.bytes, doc);
    if (c.cycle.empty()) {
      EXPECT_TRUE(read.read);
      // Each block's line 1. LEAF 1; X 1 + 2 (1 + 1) = 5; Y 1 + 2 + 6 = 9;
      // Z 1 + 6 + 10 + 2 = 19; the insert of Z 1 more.
      EXPECT_EQ(doc.DrawnPrimitives(), 20u);
      continue;
    }
    EXPECT_FALSE(read.read);
    EXPECT_EQ(read.cause, DxfCause::InsertsItself);
    EXPECT_NE(std::find(c.cycle.begin(), c.cycle.end(), read.block), c.cycle.end()) << read.block;
    EXPECT_TRUE(Marked(doc));
  }
}

// Drawings of blocks nested depth 1 to 16, each level inserting the one below
// 1 to 12 times: taken when what drawing them costs is within the bound, then
// counted as the closed form and ezdxf (reading the same files apart from
// libdime) count them; refused with the cause otherwise, the target left as
// it was. Every one is done at once, 10^17 or not.
TEST_F(DxfTest, NestedBlocksAreTakenWithinTheBoundAndCountedAsEzdxfCounts) {
  std::string files;
  for (int depth = 1; depth <= 16; ++depth) {
    for (int fanOut = 1; fanOut <= 12; ++fanOut) {
      SCOPED_TRACE(std::to_string(depth) + " x " + std::to_string(fanOut));
      const std::string text = cad_test::NestedDxf(depth, fanOut);
      const std::uint64_t cost = cad_test::NestedCost(depth, fanOut);
      Document doc;
      Mark(doc);
      DxfImport read;
      {
        const hvtest::HangGuard guard("nested " + std::to_string(depth) + " x " + std::to_string(fanOut),
                                      std::chrono::seconds(30));
        read = ImportDxfText(text, doc);
      }
      if (cost <= kMaxDrawnPrimitives) {
        EXPECT_TRUE(read.read);
        EXPECT_EQ(doc.DrawnPrimitives(), cost);
      } else {
        EXPECT_FALSE(read.read);
        EXPECT_EQ(read.cause, DxfCause::TooMuchToDraw);
        EXPECT_TRUE(Marked(doc));
      }
      const fs::path file = dir_ / ("nested_" + std::to_string(depth) + "x" + std::to_string(fanOut) + ".dxf");
      Write(file, text);
      files += " '" + file.string() + "'";
    }
  }
  const hvtest::Outcome counted = hvtest::Shell("/usr/bin/python3 '" + (kScripts / "count_nested.py").string() + "'" + files);
  ASSERT_EQ(counted.status, 0) << counted.out;
  std::istringstream lines(counted.out);
  std::string name, count;
  int seen = 0;
  while (lines >> name >> count) {
    int depth = 0, fanOut = 0;
    ASSERT_EQ(std::sscanf(name.c_str(), "nested_%dx%d.dxf", &depth, &fanOut), 2) << name;
    EXPECT_EQ(count, std::to_string(cad_test::NestedCost(depth, fanOut))) << name;
    ++seen;
  }
  EXPECT_EQ(seen, 16 * 12);
}

// The reader takes a drawing a piece at a time; the pieces and what is left
// (the skeleton) make the file again, and no piece parts an entity from its
// vertices or attributes, however small the pieces are asked to be.
TEST(DxfLayout, PiecesAndSkeletonMakeTheFileAndKeepSequencesWhole) {
  const std::string bytes =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n8\n0\n2\nEMPTY\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
      "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
      "0\nPOINT\n8\n0\n10\n1\n20\n1\n30\n0\n"
      "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n0\nVERTEX\n8\n0\n10\n1\n20\n0\n30\n0\n"
      "0\nSEQEND\n8\n0\n"
      "0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
      "0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n30\n0\n"
      "0\nATTRIB\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nx\n2\nT\n70\n0\n"
      "0\nSEQEND\n8\n0\n"
      "0\nINSERT\n8\n0\n2\nB\n10\n5\n20\n0\n30\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(detail::PrescanDxf(bytes));
  const auto starts = [&](const detail::DxfPiece& p, std::string_view record) {
    return std::string_view(bytes).substr(p.begin).starts_with(record);
  };
  for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{80}, std::size_t{1} << 20}) {
    SCOPED_TRACE(pieceBytes);
    const detail::DxfLayout layout = detail::LayOutDxf(bytes, pieceBytes);
    EXPECT_EQ(layout.blocks, 2);
    EXPECT_EQ(layout.entities, 5u);  // the point, the polyline, the line, two inserts
    std::string again, skeleton = layout.skeleton;
    std::size_t at = 0, kept = 0;
    for (const detail::DxfPiece& p : layout.pieces) {
      again += bytes.substr(at, p.begin - at);
      kept += p.begin - at;
      again += bytes.substr(p.begin, p.end - p.begin);
      at = p.end;
      EXPECT_TRUE(starts(p, "0\nPOINT") || starts(p, "0\nPOLYLINE") || starts(p, "0\nLINE") ||
                  starts(p, "0\nINSERT"))
          << bytes.substr(p.begin, 20);
      EXPECT_EQ(p.block, starts(p, "0\nPOINT") || starts(p, "0\nPOLYLINE") ? 1 : -1);
    }
    again += bytes.substr(at);
    EXPECT_EQ(again, bytes);
    // The skeleton is the file without the pieces: empty blocks, an empty
    // ENTITIES section.
    EXPECT_EQ(skeleton.size(), kept + bytes.size() - at);
    EXPECT_EQ(skeleton.find("POLYLINE"), std::string::npos);
    EXPECT_EQ(skeleton.find("INSERT"), std::string::npos);
    EXPECT_NE(skeleton.find("0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK"), std::string::npos);
    if (pieceBytes == 1) {
      EXPECT_EQ(layout.pieces.size(), 5u);
    }
  }
  Document doc;
  ASSERT_TRUE(ImportDxfText(bytes, doc).read);
  ASSERT_EQ(doc.ModelSpaceEntities().Count(), 3u);
  EXPECT_EQ(doc.BlockNamed("B")->Entities().Count(), 2u);
  EXPECT_EQ(doc.BlockNamed("B")->Entities().Item(1)->As<PolylineData>()->vertices.size(), 2u);
}

// A drawing of several megabytes, read in many pieces: every entity arrives,
// in order, each polyline with all its vertices; the progress counts them up
// to all; a stop ends the reading with nothing taken.
TEST_F(DxfTest, ALargeDrawingIsReadInPiecesWithItsProgressAndAStop) {
  std::string bytes = "0\nSECTION\n2\nENTITIES\n";
  constexpr int kEntities = 60000;
  for (int i = 0; i < kEntities; ++i) {
    const std::string x = std::to_string(i);
    if (i % 2 == 0) {
      bytes += "0\nLINE\n8\nSITE\n10\n" + x + "\n20\n0\n30\n0\n11\n" + x + "\n21\n1\n31\n0\n";
      continue;
    }
    bytes += "0\nPOLYLINE\n8\nSITE\n66\n1\n10\n0\n20\n0\n30\n0\n";
    for (int k = 0; k < 7; ++k)
      bytes += "0\nVERTEX\n8\nSITE\n10\n" + x + "\n20\n" + std::to_string(k) + "\n30\n0\n";
    bytes += "0\nSEQEND\n8\nSITE\n";
  }
  bytes += "0\nENDSEC\n0\nEOF\n";
  ASSERT_GT(bytes.size(), 4u << 20);
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  Document doc;
  const DxfImport read = ImportDxfText(bytes, doc, [&](std::int64_t done, std::int64_t total) {
    reports.emplace_back(done, total);
    return true;
  });
  ASSERT_TRUE(read.read);
  const EntityList& model = doc.ModelSpaceEntities();
  ASSERT_EQ(model.Count(), std::size_t{kEntities});
  for (int i = 0; i < kEntities; ++i) {
    const EntityView e = model.Item(static_cast<std::size_t>(i));
    if (i % 2 == 0) {
      ASSERT_NE(e->As<LineData>(), nullptr) << i;
      EXPECT_EQ(e->As<LineData>()->start.x, static_cast<double>(i));
    } else {
      ASSERT_NE(e->As<PolylineData>(), nullptr) << i;
      ASSERT_EQ(e->As<PolylineData>()->vertices.size(), 7u) << i;
      EXPECT_EQ(e->As<PolylineData>()->vertices[6], (Vec3{double(i), 6, 0}));
    }
  }
  // The scan, before any entity is counted, asks with no total yet.
  const auto counted =
      std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.second > 0; });
  EXPECT_GT(counted - reports.begin(), 0) << "the scan asks for a stop too";
  EXPECT_TRUE(std::all_of(reports.begin(), counted, [](const auto& r) {
    return r == std::pair<std::int64_t, std::int64_t>{};
  }));
  ASSERT_GT(reports.end() - counted, 3) << "in pieces";
  EXPECT_EQ(*counted, std::make_pair(std::int64_t{0}, std::int64_t{kEntities}));
  EXPECT_EQ(reports.back(), std::make_pair(std::int64_t{kEntities}, std::int64_t{kEntities}));
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

  Document target;
  Mark(target);
  int answered = 0;
  const DxfImport stopped =
      ImportDxfText(bytes, target, [&](std::int64_t, std::int64_t) { return ++answered < 3; });
  EXPECT_FALSE(stopped.read);
  EXPECT_EQ(stopped.cause, DxfCause::Stopped);
  EXPECT_EQ(answered, 3);
  EXPECT_TRUE(Marked(target));
}

TEST_F(DxfTest, CutAndMutatedFilesNeverCrash) {
  Document source;
  BuildDxfFixture(source);
  const std::string bytes = FormatDxf(source);
  for (std::size_t length : {std::size_t{1}, bytes.size() / 7, bytes.size() / 3, bytes.size() / 2,
                             bytes.size() - 9}) {
    Document doc;
    Mark(doc);
    if (!ImportText(std::string_view(bytes).substr(0, length), doc)) {
      EXPECT_TRUE(Marked(doc)) << length;
    }
  }
  std::mt19937 random(38);
  for (int round = 0; round < 300; ++round) {
    std::string mutated = bytes;
    std::uniform_int_distribution<std::size_t> at(0, mutated.size() - 1);
    switch (round % 3) {
      case 0: mutated[at(random)] = static_cast<char>(random() % 256); break;
      case 1: mutated.erase(at(random), 1 + random() % 40); break;
      default: mutated.insert(at(random), "\n90\n99999\n"); break;
    }
    Document doc;
    Mark(doc);
    if (!ImportText(mutated, doc)) {
      EXPECT_TRUE(Marked(doc)) << round;
    }
  }
}

TEST_F(DxfTest, FailedSavesLeaveNoFileAndKeepTheOldOne) {
  Document doc;
  BuildDxfFixture(doc);
  EXPECT_FALSE(ExportDxf(doc, dir_ / "no" / "such" / "folder.dxf", 100));
  Write(dir_ / "plain", "x");
  EXPECT_FALSE(ExportDxf(doc, dir_ / "plain" / "inside.dxf", 100));
  EXPECT_FALSE(ExportDxf(doc, dir_ / "drawing.DWG", 100));
  EXPECT_FALSE(fs::exists(dir_ / "drawing.DWG"));
  // A target that is a folder cannot be replaced: the folder stays.
  fs::create_directory(dir_ / "taken.dxf");
  Write(dir_ / "taken.dxf" / "inner", "old");
  EXPECT_FALSE(ExportDxf(doc, dir_ / "taken.dxf", 100));
  EXPECT_EQ(Read(dir_ / "taken.dxf" / "inner"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// The export reads a copy of the drawing on another thread: the copy must
// write the very same bytes, keep the ids, and not follow later changes of
// the drawing it was made from (nor they the copy's cached boxes).
TEST_F(DxfTest, ACopyWritesTheSameBytesAndStandsApart) {
  Document doc;
  BuildDxfFixture(doc);
  doc.ModelSpace().Item(0).Label("SHAPE_1");
  doc.AddLayer("GONE");
  doc.RemoveLayer("GONE");
  const std::string before = FormatDxf(doc);
  const std::unique_ptr<Document> copy = doc.Copy();
  EXPECT_EQ(FormatDxf(*copy), before);
  // The same ids find the same entities, blocks and layers.
  const EntityRef first = doc.ModelSpace().Item(0);
  EXPECT_EQ(copy->FindEntity(first.Id())->Label(), "SHAPE_1");
  EXPECT_EQ(copy->ModelSpace().FindByLabel("SHAPE_1").Id(), first.Id());
  EXPECT_EQ(copy->FindBlock("GRID_1").Id(), doc.FindBlock("GRID_1").Id());
  EXPECT_EQ(&copy->FindEntity(copy->BlockNamed("GRID_1")->Entities().Item(0)->Id())->Owner(),
            &copy->BlockNamed("GRID_1")->Entities());
  EXPECT_TRUE(copy->LayerNamed("CFG_1")->Hidden());
  EXPECT_EQ(copy->DrawingExtents(false).max.x, doc.DrawingExtents(false).max.x);
  // Changing the drawing leaves the copy as it was, and the other way round.
  doc.ModelSpace().AddLine({0, 0, 0}, {100, 100, 0});
  doc.FindLayer("CFG_1").Hidden(false);
  first.Label("SHAPE_2");
  doc.RemoveBlock("GRID_1");
  EXPECT_EQ(FormatDxf(*copy), before);
  const double left = doc.DrawingExtents(false).min.x;
  copy->ModelSpace().AddPoint({-50, 0, 0});
  EXPECT_EQ(copy->DrawingExtents(false).min.x, -50);
  EXPECT_EQ(doc.DrawingExtents(false).min.x, left);
  EXPECT_EQ(doc.ModelSpace().FindByLabel("SHAPE_2").Id(), first.Id());
}

// The progress counts every entity of model space and the blocks, ends at
// the total, and a stop leaves no file and an existing one as it was; the
// file written with progress is the file written without it.
TEST_F(DxfTest, ProgressCountsTheEntitiesAndAStopWritesNothing) {
  Document doc;
  BuildDxfFixture(doc);
  const BlockRef many = doc.AddBlock("GRID_2", {0, 0, 0});
  for (int i = 0; i < 1000; ++i) many.Entities().AddPoint({i * 0.5, 2, 0});
  std::int64_t entities = static_cast<std::int64_t>(doc.ModelSpaceEntities().Count());
  for (std::size_t b = 0; b < doc.BlockCount(); ++b)
    entities += static_cast<std::int64_t>(doc.BlockItem(b).Entities().Count());

  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  const hv::Status written = WriteDxf(doc, dir_ / "whole.dxf", [&](std::int64_t done, std::int64_t total) {
    reports.emplace_back(done, total);
    return true;
  });
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(Read(dir_ / "whole.dxf"), FormatDxf(doc));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(entities, entities));
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i - 1].first, reports[i].first);
  // 1000 points and the fixture's entities: reports every 256 and at the end.
  EXPECT_EQ(reports.size(), static_cast<std::size_t>(entities / 256 + (entities % 256 ? 1 : 0)));

  Write(dir_ / "old.dxf", "old");
  for (int stopAt : {1, 3}) {
    int calls = 0;
    const hv::Status stopped = WriteDxf(doc, dir_ / "old.dxf", [&](std::int64_t, std::int64_t) {
      return ++calls < stopAt;
    });
    EXPECT_EQ(stopped, hv::Code::E_ABORT);
    EXPECT_EQ(calls, stopAt);
    EXPECT_EQ(Read(dir_ / "old.dxf"), "old");
    EXPECT_EQ(WriteDxf(doc, dir_ / "new.dxf", [](std::int64_t, std::int64_t) { return false; }),
              hv::Code::E_ABORT);
    EXPECT_FALSE(fs::exists(dir_ / "new.dxf"));
  }
  // Nothing else in the folder: no temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(DxfTest, NumbersUseAPointUnderADecimalCommaLocale) {
  Document doc;
  doc.ModelSpace().AddLine({0.5, 1.25, 0}, {2.75, 3.5, 0});
  const std::string before = FormatDxf(doc);
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  const std::string during = FormatDxf(doc);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(during, before);
  EXPECT_NE(during.find("\r\n1.25\r\n"), std::string::npos);
}

TEST(DxfPrescan, CountsTheFileCanHold) {
  EXPECT_TRUE(detail::PrescanDxf("0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n10\n1\n20\n1\n0\nEOF\n"));
  EXPECT_FALSE(detail::PrescanDxf("0\nLWPOLYLINE\n90\n20\n10\n0\n20\n0\n0\nEOF\n"));
  EXPECT_FALSE(detail::PrescanDxf("0\nLWPOLYLINE\n90\n-1\n0\nEOF\n"));
  EXPECT_TRUE(detail::PrescanDxf("999\nfree comment\r\n0\r\nEOF\r\n"));
  EXPECT_FALSE(detail::PrescanDxf("0\nTABLE\n2\nLAYER\n70\n-5\n0\nENDTAB\n0\nEOF\n"));
}

// libdime sizes the point arrays from the count it has read before the first
// point, so every disagreement between counts and points is refused.
TEST(DxfPrescan, CountsMatchThePointsExactly) {
  const std::string spline = "0\nSPLINE\n71\n1\n72\n4\n73\n2\n40\n0\n40\n0\n40\n1\n40\n1\n"
                             "10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n";
  EXPECT_TRUE(detail::PrescanDxf(spline + "0\nEOF\n"));
  EXPECT_TRUE(detail::PrescanDxf(spline + "41\n1\n41\n2\n0\nEOF\n"));
  for (const std::string& bad : {
           spline + "73\n9\n0\nEOF\n",                    // a count again, after its points
           spline + "10\n2\n20\n2\n30\n0\n0\nEOF\n",  // more points than counted
           spline + "41\n1\n0\nEOF\n",                    // fewer weights than points
           std::string("0\nSPLINE\n73\n2\n0\nEOF\n"),    // a count without its points
           std::string("0\nLWPOLYLINE\n90\n1\n10\n0\n20\n0\n90\n2\n0\nEOF\n"),
           std::string("0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n0\nEOF\n"),
       })
    EXPECT_FALSE(detail::PrescanDxf(bad)) << bad;
}

// Files on which libdime would read a null string or other lines than the
// scan does: each is refused before libdime sees it.
TEST(DxfPrescan, RefusesWhatLibdimeWouldMisread) {
  using namespace std::literals;
  const std::string_view good = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  EXPECT_TRUE(detail::PrescanDxf(good));
  EXPECT_TRUE(detail::PrescanDxf("0\r\r\nEOF\r\n"));
  EXPECT_TRUE(detail::PrescanDxf("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n"));
  for (const std::string_view bad : {
           "0\nSECTION\n2\nHEADER\n0"sv,      // a code without its value
           "0\nSECTION\n2\n  \n0\nEOF\n"sv,  // an empty section name
           "0\nSECTION\n0\n\n0\nEOF\n"sv,    // an empty record name
           "0\rSECTION\n0\nEOF\n"sv,          // a lone CR ends a line for libdime
           "0\nSEC\0TION\n0\nEOF\n"sv,        // so does a NUL
           "010\n0\n0\nEOF\n"sv,              // octal to libdime
       })
    EXPECT_FALSE(detail::PrescanDxf(bad)) << bad;
}

// What libdime cannot read is kept from it: a number longer than its reading
// of numbers takes (libdime overran its buffer) is refused, a text as long
// is not; an LWPOLYLINE of more vertices than libdime counts stands alone
// in a piece, read without libdime's arrays; a table count past 16 bits and
// the layers of the LAYER table are the scan's, the skeleton keeping the
// rest of the table.
TEST(DxfPrescan, KeepsFromLibdimeWhatItCannotRead) {
  const auto line = [](const std::string& x) {
    return "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n" + x +
           "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";
  };
  EXPECT_TRUE(detail::PrescanDxf(line(std::string(detail::kLongestNumber, '1'))));
  EXPECT_FALSE(detail::PrescanDxf(line(std::string(detail::kLongestNumber + 1, '1'))));
  EXPECT_FALSE(detail::PrescanDxf(line("1." + std::string(600, '5'))));
  EXPECT_TRUE(detail::PrescanDxf("0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + std::string(2000, '7') +
                                 "\n0\nENDSEC\n0\nEOF\n"));

  const auto polyline = [](int vertices) {
    std::string out = "0\nLWPOLYLINE\n8\nCONTOUR\n90\n" + std::to_string(vertices) + "\n";
    for (int i = 0; i < vertices; ++i)
      out += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 3) + "\n";
    return out;
  };
  const std::string point = "0\nPOINT\n8\n0\n10\n1\n20\n1\n30\n0\n";
  for (const int vertices : {32768, 32769}) {
    SCOPED_TRACE(vertices);
    const std::string bytes =
        "0\nSECTION\n2\nENTITIES\n" + point + polyline(vertices) + point + "0\nENDSEC\n0\nEOF\n";
    ASSERT_TRUE(detail::PrescanDxf(bytes));
    const detail::DxfLayout layout = detail::LayOutDxf(bytes, std::size_t{1} << 20);
    std::vector<std::size_t> entities;
    for (const detail::DxfPiece& p : layout.pieces) entities.push_back(p.entities);
    const bool alone = vertices > detail::kMostLibdimeVertices;
    const std::vector<std::size_t> expected =
        alone ? std::vector<std::size_t>{1, 1, 1} : std::vector<std::size_t>{3};
    EXPECT_EQ(entities, expected);
    if (alone) {
      EXPECT_TRUE(layout.pieces[1].longPolyline);
    }
    Document doc;
    ASSERT_TRUE(ImportDxfText(bytes, doc).read);
    ASSERT_EQ(doc.ModelSpaceEntities().Count(), 3u);
    const auto* read = doc.ModelSpaceEntities().Item(1)->As<PolylineData>();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->vertices.size(), static_cast<std::size_t>(vertices));
    EXPECT_EQ(read->vertices.back(), (Vec3{vertices - 1.0, double((vertices - 1) % 3), 0}));
    EXPECT_EQ(doc.ModelSpaceEntities().Item(1)->Layer(), "CONTOUR");
  }

  std::string table = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n40000\n";
  for (int i = 0; i < 40000; ++i)
    table += "0\nLAYER\n2\n  L" + std::to_string(i) + "\n70\n" + (i == 7 ? "1" : "0") + "\n62\n" +
             (i == 5 ? "-3" : "0x10") + "\n";
  table +=
      "0\nENDTAB\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nNARROW\n70\n0\n41\n0."
      "75\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(detail::PrescanDxf(table));
  const detail::DxfLayout layout = detail::LayOutDxf(table, std::size_t{1} << 20);
  EXPECT_EQ(layout.layers.size(), 40000u);
  EXPECT_EQ(layout.skeleton.find("0\nLAYER\n2"), std::string::npos);
  EXPECT_NE(layout.skeleton.find("0\nTABLE\n2\nLAYER\n70\n0\n0\nENDTAB\n"), std::string::npos);
  Document doc;
  ASSERT_TRUE(ImportDxfText(table, doc).read);
  EXPECT_EQ(doc.LayerCount(), 40001u);
  ASSERT_NE(doc.LayerNamed("L39999"), nullptr)
      << "a name read as libdime reads it, from its first letter";
  EXPECT_EQ(doc.LayerNamed("L39999")->Color(), 16) << "numbers read as libdime reads them";
  EXPECT_TRUE(doc.LayerNamed("L5")->Hidden());
  EXPECT_EQ(doc.LayerNamed("L5")->Color(), 3);
  EXPECT_TRUE(doc.LayerNamed("L7")->Frozen());
  EXPECT_FALSE(doc.LayerNamed("L8")->Frozen());
  ASSERT_NE(doc.FindTextStyle("NARROW"), nullptr);
  EXPECT_EQ(doc.FindTextStyle("NARROW")->widthFactor, 0.75);
}

// An array of inserts counts each copy against the bound: one that would
// draw more than may be drawn is refused as too much to draw, by name.
TEST(DxfInsertArrays, EachCopyIsCountedAgainstTheBound) {
  const auto drawing = [](int columns, int rows) {
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nBAY\n70\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nBAY\n10\n0\n20\n0\n30\n0\n70\n" +
           std::to_string(columns) + "\n71\n" + std::to_string(rows) +
           "\n44\n2\n45\n3\n0\nENDSEC\n0\nEOF\n";
  };
  // 2 primitives a copy (the insert and its line): 2,000 by 2,000 is the bound.
  Document doc;
  ASSERT_TRUE(ImportDxfText(drawing(2000, 2000), doc).read);
  EXPECT_EQ(doc.DrawnPrimitives(), kMaxDrawnPrimitives);
  const Box3 box = doc.DrawingExtents(false);
  EXPECT_THAT(box.max, NearVec(Vec3{2 * 1999 + 1, 3 * 1999, 0}, 1e-9));
  const DxfImport refused = ImportDxfText(drawing(2000, 2001), doc);
  EXPECT_FALSE(refused.read);
  EXPECT_EQ(refused.cause, DxfCause::TooMuchToDraw);
}

}  // namespace

namespace {

// What the heap holds now, in bytes (not counted under a sanitizer, which
// keeps its own).
std::int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// A survey's points as another program writes them, one record each.
std::string SurveyDxf(int points) {
  std::string out = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < points; ++i)
    out += "0\nPOINT\n8\nSURVEY\n10\n" + std::to_string(i % 1000) + ".5\n20\n" + std::to_string(i / 1000) + "\n";
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}

}  // namespace

// Drawings of points in the proportions of the largest a user met, 7.9 and
// 11.4 million points to the bound of 8 million, at an eighth of the bound:
// the first is taken and its points held as their positions, less than
// their records in the file, and a few times the file while it is read and
// once its boxes are made; the second is refused as what it holds is
// counted, before any point is held.
TEST_F(DxfTest, PointsAreHeldAsTheirPositionsAndTooManyAreRefusedBeforeAnyIsHeld) {
  constexpr std::uint64_t kBound = 1'000'000;
  struct Case {
    int points;
    bool taken;
  };
  for (const Case& c : {Case{987'500, true}, Case{1'425'000, false}}) {
    SCOPED_TRACE(c.points);
    const fs::path file = dir_ / ("survey_" + std::to_string(c.points) + ".dxf");
    Write(file, SurveyDxf(c.points));
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    Document doc;
    Mark(doc);
    const std::int64_t before = HeapInUse();
    std::int64_t peak = before;
    std::int64_t stored = 0;
    DxfImport read;
    {
      const hvtest::HangGuard guard("reading " + file.filename().string(), std::chrono::seconds(60));
      read = ReadDxfFile(
          file, doc,
          [&](std::int64_t done, std::int64_t) {
            peak = std::max(peak, HeapInUse());
            stored = std::max(stored, done);
            return true;
          },
          kBound);
    }
    EXPECT_LE(peak - before, 3 * bytes) << peak - before << " bytes held for a file of " << bytes;
    if (!c.taken) {
      EXPECT_FALSE(read.read);
      EXPECT_EQ(read.cause, DxfCause::TooMuchToDraw);
      EXPECT_EQ(stored, 0);
      EXPECT_TRUE(Marked(doc));
      continue;
    }
    ASSERT_TRUE(read.read) << static_cast<int>(read.cause);
    EXPECT_LE(HeapInUse() - before, bytes);
    const EntityList& model = doc.ModelSpaceEntities();
    ASSERT_EQ(model.Count(), static_cast<std::size_t>(c.points));
    EXPECT_EQ(doc.DrawnPrimitives(), static_cast<std::uint64_t>(c.points));
    const EntityView last = model.Item(model.Count() - 1);
    EXPECT_EQ(last->Layer(), "SURVEY");
    EXPECT_FALSE(last->Owned());
    EXPECT_EQ(last->As<PointData>()->position, (Vec3{(c.points - 1) % 1000 + 0.5, double((c.points - 1) / 1000), 0}));
    const Box3 box = doc.DrawingExtents(true);
    EXPECT_EQ(box.max.x, 999.5);
    EXPECT_LE(HeapInUse() - before, 3 * bytes);
  }
}

namespace {

// Entities as long as other programs write them: an MTEXT whose text comes
// in `records` pieces of one letter, a LINE carrying `records` records of
// extended data (another application's, each name followed by a string,
// then a label of ours), and, of the same size in bytes, ordinary LINEs.
std::string Entities(std::string_view body) {
  return "0\nSECTION\n2\nENTITIES\n" + std::string(body) + "0\nENDSEC\n0\nEOF\n";
}
std::string LongMText(int records) {
  std::string body = "0\nMTEXT\n8\nNOTES\n10\n3\n20\n4\n30\n0\n40\n2.5\n";
  for (int i = 0; i < records; ++i) body += "3\nW\n";
  return Entities(body + "1\nEND\n");
}
std::string LongExtendedData(int records) {
  std::string body = "0\nLINE\n8\nSITE\n10\n0\n20\n0\n30\n0\n11\n7\n21\n5\n31\n0\n";
  for (int i = 0; i < records / 2; ++i) body += "1001\nAPP\n1000\nW\n";
  return Entities(body + "1001\nVELLUCE\n1000\nkerb line\n1000\n\n1070\n0\n1070\n-1\n1070\n-1\n1070\n1\n");
}
std::string OrdinaryLines(std::size_t bytes) { return cad_test::OrdinaryLinesDxf(bytes); }

// The shortest of three reads, in seconds, each under a watchdog.
double ReadTime(const std::string& text, const std::string& what, Document& doc) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const hvtest::HangGuard guard("reading " + what, std::chrono::seconds(120));
    Document read;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ImportDxfText(text, read).read) << what;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    doc.Swap(read);
  }
  return best;
}

}  // namespace

// Reading is linear in the file: one entity of very many records costs what
// ordinary entities of the same size cost (it cost minutes when each record
// was looked for from the first), and what it holds is read whole.
TEST_F(DxfTest, AnEntityOfManyRecordsIsReadInTheTimeOfItsSize) {
  constexpr int kRecords = 100'000;
  struct Case {
    const char* name;
    std::string text;
    std::function<void(const Document&)> holds;
  };
  const Case cases[] = {
      {"one MTEXT of 100,000 one-letter pieces", LongMText(kRecords),
       [](const Document& doc) {
         const TextData* t = doc.ModelSpaceEntities().Item(0)->As<TextData>();
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->text, std::string(kRecords, 'W') + "END");
         EXPECT_EQ(t->position, (Vec3{3, 4, 0}));
         EXPECT_EQ(t->height, 2.5);
       }},
      {"one LINE with 100,000 records of extended data", LongExtendedData(kRecords),
       [](const Document& doc) {
         const EntityView e = doc.ModelSpaceEntities().Item(0);
         ASSERT_NE(e->As<LineData>(), nullptr);
         EXPECT_EQ(e->As<LineData>()->end, (Vec3{7, 5, 0}));
         // Ours is read where it stands, after the other application's.
         EXPECT_EQ(e->Label(), "kerb line");
         EXPECT_EQ(e->DrawOrder(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string control = OrdinaryLines(c.text.size());
    Document doc;
    const double controlTime = ReadTime(control, "the control", doc);
    std::size_t lines = 0;
    for (std::size_t at = control.find("\nLINE\n"); at != std::string::npos; at = control.find("\nLINE\n", at + 1))
      ++lines;
    ASSERT_EQ(doc.ModelSpaceEntities().Count(), lines);
    const double time = ReadTime(c.text, c.name, doc);
    ASSERT_EQ(doc.ModelSpaceEntities().Count(), 1u);
    c.holds(doc);
    EXPECT_LE(time, 5 * controlTime) << time << " s against " << controlTime << " s for ordinary lines";
  }
}

// A stop asked for while one long entity is read is answered at once, not
// at the entity's end: the read asks for its progress as it goes.
TEST_F(DxfTest, AStopDuringOneLongEntityIsAnsweredAtOnce) {
  for (const std::string& text : {LongMText(1'000'000), LongExtendedData(1'000'000)}) {
    Document whole;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ImportDxfText(text, whole).read);
    const double full = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Document target;
    Mark(target);
    int asked = 0;
    std::chrono::steady_clock::time_point stoppedAt;
    DxfImport read;
    {
      const hvtest::HangGuard guard("a stopped read", std::chrono::seconds(60));
      read = ImportDxfText(text, target, [&](std::int64_t done, std::int64_t total) {
        // Asked first before the entity; the second time within it (the
        // scan before, which knows no total yet, aside).
        if (total == 0) return true;
        if (++asked == 2) {
          EXPECT_EQ(done, 0);
          stoppedAt = std::chrono::steady_clock::now();
        }
        return asked < 2;
      });
    }
    const double answered = std::chrono::duration<double>(std::chrono::steady_clock::now() - stoppedAt).count();
    ASSERT_EQ(asked, 2) << "the stop is asked for within the entity and answered once";
    EXPECT_FALSE(read.read);
    EXPECT_EQ(read.cause, DxfCause::Stopped);
    EXPECT_TRUE(Marked(target));
    EXPECT_LE(answered, std::min(1.0, full / 4)) << answered << " s to stop a read of " << full << " s";
  }
}

// A stop asked for while the file is scanned, before any entity is read,
// is answered at once: the scan of a large file asks for it as it goes.
TEST_F(DxfTest, AStopDuringTheScanIsAnsweredAtOnce) {
  const std::string text = OrdinaryLines(std::size_t{48} << 20);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(detail::PrescanDxf(text));
  const detail::DxfLayout layout = detail::LayOutDxf(text, 1 << 20);
  const double scan =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_GT(layout.entities, 100'000u);

  Document target;
  Mark(target);
  std::vector<std::int64_t> totals;
  const auto stopping = std::chrono::steady_clock::now();
  const DxfImport read = ImportDxfText(text, target, [&](std::int64_t, std::int64_t total) {
    totals.push_back(total);
    return false;
  });
  const double answered =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - stopping).count();
  EXPECT_EQ(read.cause, DxfCause::Stopped);
  EXPECT_TRUE(Marked(target));
  EXPECT_EQ(totals, std::vector<std::int64_t>{0})
      << "asked once, in the scan, which knows no total yet";
  std::printf("stopped in the scan after %.3f s; the whole scan takes %.3f s\n", answered, scan);
  EXPECT_LE(answered, scan / 4) << answered << " s to stop a scan of " << scan << " s";
}

// Drawings under kLargeDrawingBytes whose cost is not in their bytes: 28,000
// blocks, 43,000 layers. The scan measures their work fairly: their read
// takes no more a unit of work than ordinary lines of the same size take
// (within a factor of three), so that one measured under kLargeDrawingWork
// is read on the window's thread in no more than about what such lines
// take, and the blocks, which cost the most, are sent off it where the
// lines stay. Four times the layers or blocks take about four times the
// time, not sixteen (within ten: a layer table took the square of its length).
TEST_F(DxfTest, DrawingsWhoseCostIsNotInTheirBytesAreMeasuredByTheirWork) {
#ifdef __SANITIZE_ADDRESS__
  // Each piece is a drawing of libdime's own, whose large tables the
  // sanitizer's allocator makes cost a hundred times more: the times would
  // tell of the sanitizer, not of the reader.
  GTEST_SKIP() << "times measured under the address sanitizer";
#endif
  struct Case {
    const char* name;
    std::function<std::string(int)> make;
    int count;
    std::function<std::size_t(const Document&)> counted;
    bool large;  // read off the window's thread
    // How the time grows is seen from this many and four times as many
    // (each read long enough for the machine's noise).
    int fewer;
  };
  const Case cases[] = {
      {"28,000 blocks", cad_test::ManyBlocksDxf, 28'000,
       [](const Document& doc) { return doc.BlockCount(); }, true, 7'000},
      {"43,000 layers", cad_test::ManyLayersDxf, 43'000,
       [](const Document& doc) { return doc.LayerCount() - 1; }, false, 86'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.make(c.count);
    ASSERT_LT(text.size(), kLargeDrawingBytes);
    const std::string control = OrdinaryLines(text.size());
    Document doc;
    const double controlTime = ReadTime(control, "the control", doc);
    const double fewer = ReadTime(c.make(c.fewer), std::to_string(c.fewer) + " of them", doc);
    const double more =
        4 * c.fewer == c.count
            ? 0
            : ReadTime(c.make(4 * c.fewer), std::to_string(4 * c.fewer) + " of them", doc);
    const double time = ReadTime(text, c.name, doc);
    EXPECT_EQ(c.counted(doc), static_cast<std::size_t>(c.count));
    const std::size_t work = DxfReadWork(text), controlWork = DxfReadWork(control);
    EXPECT_EQ(work >= kLargeDrawingWork, c.large);
    EXPECT_LT(controlWork, kLargeDrawingWork);
    std::printf(
        "%s (%zu bytes): read in %.3f s, work %zu; ordinary lines of that size %.3f s, work %zu; "
        "%d of them %.3f s, %d %.3f s\n",
        c.name, text.size(), time, work, controlTime, controlWork, c.fewer, fewer, 4 * c.fewer,
        4 * c.fewer == c.count ? time : more);
    EXPECT_LE(time / static_cast<double>(work), 3 * controlTime / static_cast<double>(controlWork));
    const double four = 4 * c.fewer == c.count ? time : more;
    EXPECT_LE(four, 10 * fewer) << "four times as many take " << four / fewer << " times as long";
  }
}

// What a drawing holds that is not drawn is counted by kind, in model space
// and in blocks alike (a block's content once, however often it is
// inserted); attribute definitions within a block, which no insert shows,
// are not. The site plan: three hatches and a wipeout in model space, a
// solid hatch in the block of a tree inserted twice.
TEST_F(DxfTest, WhatIsNotDrawnIsCountedByKind) {
  struct Case {
    fs::path file;
    std::vector<std::pair<std::string, std::size_t>> notDrawn;
  };
  const fs::path plain = dir_ / "plain.dxf";
  Write(plain, OrdinaryLines(2000));
  for (const Case& c : {Case{kScripts / "hatched_site.dxf", {{"HATCH", 4}, {"WIPEOUT", 1}}}, Case{plain, {}}}) {
    SCOPED_TRACE(c.file.filename().string());
    Document doc;
    const DxfImport read = ReadDxfFile(c.file, doc);
    ASSERT_TRUE(read.read) << static_cast<int>(read.cause);
    EXPECT_EQ(read.notDrawn, c.notDrawn);
  }
  // What is drawn of the site plan is all there.
  Document doc;
  ASSERT_TRUE(ReadDxfFile(kScripts / "hatched_site.dxf", doc).read);
  EXPECT_EQ(doc.ModelSpaceEntities().Count(), 4u);
  const Block* tree = doc.BlockNamed("TREE");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Entities().Count(), 1u);
}
