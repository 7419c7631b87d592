// Drawings of nested blocks as a CAD program writes them (ezdxf, DXF R2000):
// each is read, painted whole, picked and snapped with a watchdog on every
// step. A drawing whose blocks would never end, or would cost more to draw
// than any site plan, is refused as it is read; the others are drawn, and a
// block smaller than a pixel is drawn as its box.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/cad/control.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"
#include "platform/cad/hit_test.h"
#include "platform/cad/interaction.h"
#include "platform/cad/snap.h"
#include "platform/cad/view_painter.h"
#include "support/cad_pictures.h"
#include "support/hang_guard.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "tests/cad/nested_dxf.h"
#include "tests/support/picture_check.h"

using namespace hv::cad;

namespace {

using namespace std::chrono_literals;

// Generous: a step that hangs never ends at all (10^12 lines).
constexpr auto kWatch = 30s;

struct Painted {
  QImage picture;
  double work = 0;
  bool simplified = false;
};

Painted Paint(const Document& doc, const View& view, const std::string& what) {
  const hvtest::HangGuard guard("painting " + what, kWatch);
  Painted painted;
  painted.picture = QImage(view.ViewportWidth(), view.ViewportHeight(), QImage::Format_ARGB32_Premultiplied);
  QPainter on(&painted.picture);
  ViewPainter painter;
  painter.Draw(on, doc, view, {});
  painted.work = painter.Work();
  painted.simplified = painter.Simplified();
  return painted;
}

struct Walks {
  Painted whole, close;
  Projection toPixel;
  Vec2 pixel;
  ObjectId hit = ObjectId::None;
  std::optional<Vec3> snapped;
};

// The whole drawing painted at 800 x 600, and again four times as large
// about the pixel of `world`; then picked and snapped (nearest point) 3
// pixels about that pixel, printed to a PDF and written as DXF, each step
// under the watchdog.
Walks WalkWhole(Control& control, Vec3 world, const std::string& name) {
  Walks walks;
  Interaction interaction(control);
  View& view = interaction.GetView();
  view.Viewport(800, 600);
  interaction.Zoom("E", {}, {});
  walks.whole = Paint(control.Drawing(), view, name);
  walks.toPixel = view.WorldToPixel();
  walks.pixel = walks.toPixel.Apply(world);
  View close = view;
  close.ZoomAbout(walks.pixel, 4);
  walks.close = Paint(control.Drawing(), close, name + " at 4x");
  {
    const hvtest::HangGuard guard("picking in " + name, kWatch);
    walks.hit = HitTest(control.Drawing(), walks.toPixel, walks.pixel, 3);
  }
  {
    const hvtest::HangGuard guard("snapping in " + name, kWatch);
    walks.snapped = SnapPoint(control.Drawing(), walks.toPixel, walks.pixel, 3, kSnapNearest);
  }
  {
    const hvtest::HangGuard guard("printing " + name, kWatch);
    const hvtest::TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder.Path() / "printed.pdf").string()));
    EXPECT_TRUE(PrintView(printer, control.Drawing(), view, QString::fromStdString(name)));
  }
  {
    const hvtest::HangGuard guard("writing " + name, kWatch);
    EXPECT_FALSE(FormatDxf(control.Drawing()).empty());
  }
  return walks;
}

TEST(NestedDrawings, EachIsRefusedAsItIsReadOrDrawnPickedAndSnapped) {
  const hvtest::TempFolder folder;
  const hvtest::Outcome made = hvtest::Shell("/usr/bin/python3 '" HV_TEST_DATA "/dxf/make_nested.py' '" +
                                             folder.Path().string() + "' 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  const auto write = [&folder](const char* name, const std::string& text) {
    std::ofstream(folder.Path() / name, std::ios::binary) << text;
  };
  write("texts_6x10.dxf", cad_test::NestedTextDxf(6, 10, 7));
  write("texts_10000.dxf", cad_test::FlatDxf(10000, [](int) { return cad_test::LargeText(); }));
  write("solids_100000.dxf", cad_test::FlatDxf(100000, [](int i) { return cad_test::CoveringSolid(i); }));
  struct Case {
    const char* file;
    DxfCause cause;
    const char* block;
    std::uint64_t cost;  // by the closed form: 1 + f (1 + f (... (1 + 1)))
    Vec3 probe;          // a point drawn there: the first leaf's line, a text's insertion point
    QColor ink;
    bool simplified;  // to keep its paint within the budget
  };
  const Case cases[] = {
      {"nested_16x2.dxf", DxfCause::None, "", 196607, {0.5, 0.5, 0}, Qt::black, false},
      // The drawing of 30 KB: 2.1 * 10^12 lines to draw.
      {"nested_12x10.dxf", DxfCause::TooMuchToDraw, "", 0, {}, {}, false},
      {"self_10.dxf", DxfCause::InsertsItself, "SELF", 0, {}, {}, false},
      // Large but fine: 6.6 million primitives.
      {"nested_5x20.dxf", DxfCause::None, "", 6568421, {0.5, 0.5, 0}, Qt::black, false},
      // A million texts of three letters, each larger than the font engine
      // keeps ready, one over the other a few units apart.
      {"texts_6x10.dxf", DxfCause::None, "", cad_test::NestedCost(6, 10), {0, 0, 0}, Qt::black, true},
      {"texts_10000.dxf", DxfCause::None, "", 10000, {0, 0, 0}, Qt::black, true},
      {"solids_100000.dxf", DxfCause::None, "", 100000, {0, 0, 0}, Qt::red, true},
      // The deepest a walk follows: model space's insert and 63 below it,
      // each walked, so that the one line is drawn; one more and far more
      // are refused, naming the block model space inserts.
      {"nested_63x1.dxf", DxfCause::None, "", 65, {0.5, 0.5, 0}, Qt::black, false},
      {"nested_64x1.dxf", DxfCause::NestedTooDeep, "L64", 0, {}, {}, false},
      {"nested_100x1.dxf", DxfCause::NestedTooDeep, "L100", 0, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Control control;
    DxfImport read;
    {
      const hvtest::HangGuard guard(std::string("reading ") + c.file, kWatch);
      read = ReadDxfFile(folder.Path() / c.file, control.Drawing());
    }
    EXPECT_EQ(read.cause, c.cause);
    EXPECT_EQ(read.block, c.block);
    if (c.cause != DxfCause::None) {
      EXPECT_FALSE(read.read);
      EXPECT_EQ(control.Drawing().ModelSpaceEntities().Count(), 0u);
      continue;
    }
    ASSERT_TRUE(read.read);
    const Document& doc = control.Drawing();
    EXPECT_EQ(doc.DrawnPrimitives(), c.cost);
    EXPECT_LE(c.cost, kMaxDrawnPrimitives);
    const Walks walks = WalkWhole(control, c.probe, c.file);
    // The last drawn is picked first.
    EXPECT_EQ(walks.hit, doc.ModelSpaceEntities().IdAt(doc.ModelSpaceEntities().Count() - 1));
    ASSERT_TRUE(walks.snapped.has_value());
    const Vec2 snappedAt = walks.toPixel.Apply(*walks.snapped);
    EXPECT_LE(std::hypot(snappedAt.x - walks.pixel.x, snappedAt.y - walks.pixel.y), 3 + 1e-9);
    for (const Painted* painted : {&walks.whole, &walks.close}) {
      const bool close = painted == &walks.close;
      SCOPED_TRACE(close ? "at 4x" : "whole");
      // The work a paint is charged stays within the budget, whatever the
      // drawing: what is charged is what each element is estimated to take.
      EXPECT_LE(painted->work, kPaintWork + 1e6);
      EXPECT_EQ(painted->simplified, c.simplified);
      // The drawing fills the view across or up, in its colour on white.
      const hvtest::PictureFacts facts = hvtest::Examine(painted->picture);
      EXPECT_TRUE(facts.drawnBox.width() > 700 || facts.drawnBox.height() > 520)
          << facts.drawnBox.width() << " x " << facts.drawnBox.height();
      hvtest::PictureNeeds needs;
      needs.colours = {c.ink};
      needs.minDrawn = 0.001;  // one line across
      EXPECT_TRUE(hvtest::SavePicture(
          painted->picture, QString::fromLatin1(c.file).replace(".dxf", close ? "_4x.png" : ".png"), needs));
    }
  }
}

// A block drawn smaller than a pixel is drawn as its box: one pixel in the
// insert's colour however much it holds, its content in its own colours once
// it is large enough to be seen.
TEST(NestedDrawings, ABlockSmallerThanAPixelIsDrawnAsItsBox) {
  Control control;
  Document& doc = control.Drawing();
  EntityListRef tree = doc.AddBlock("TREE", {0, 0, 0}).Entities();
  for (int i = 0; i < 40; ++i) tree.AddLine({0, i / 40.0, 0}, {1, i / 40.0, 0}).Color(1);
  doc.ModelSpace().AddInsert("TREE", {500, 300, 0}).Color(3);
  doc.ModelSpace().AddLine({0, 0, 0}, {1000, 0, 0});
  doc.ModelSpace().AddLine({0, 600, 0}, {1000, 600, 0});
  const QColor red(255, 0, 0), green(0, 255, 0);
  Interaction interaction(control);
  interaction.GetView().Viewport(800, 600);
  // 1000 units across 800 pixels: the tree is 0.8 pixels.
  const QImage whole = hvtest::RenderExtents(interaction, doc);
  EXPECT_FALSE(hvtest::HasColour(whole, red));
  const Vec2 at = interaction.GetView().WorldToPixel().Apply({500.5, 300.5, 0});
  int greens = 0;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      if (whole.pixelColor(x, y) != green) continue;
      ++greens;
      EXPECT_LE(std::abs(x + 0.5 - at.x), 1) << x;
      EXPECT_LE(std::abs(y + 0.5 - at.y), 1) << y;
    }
  }
  EXPECT_EQ(greens, 1);
  // Close up, the lines themselves, and no box.
  const QImage close = RenderWindow(doc, interaction.GetView(), 400, 400, {499.9, 299.9}, {501.1, 301.1});
  EXPECT_TRUE(hvtest::HasColour(close, red));
  EXPECT_FALSE(hvtest::HasColour(close, green));
}

// A drawing the program builds itself may hold a block that inserts itself
// ten times over, or blocks nested twelve deep ten by ten: painting,
// picking and snapping take the first's own content once and leave the
// second's out, and end, where following either would not.
TEST(NestedDrawings, BlocksBuiltBeyondTheBoundAreWalkedOnceOrNotAtAll) {
  Control selfInserting;
  Document& doc = selfInserting.Drawing();
  EntityListRef self = doc.AddBlock("SELF", {0, 0, 0}).Entities();
  self.AddLine({0, 0, 0}, {1, 1, 0});
  for (int i = 0; i < 10; ++i) self.AddInsert("SELF", {2.0 + i, 0, 0});
  doc.ModelSpace().AddInsert("SELF", {0, 0, 0});
  EXPECT_EQ(doc.DrawnPrimitives(), kEndlessPrimitives);
  EXPECT_EQ(doc.SelfInsertingBlock(), "SELF");
  const Walks once = WalkWhole(selfInserting, {0.5, 0.5, 0}, "a block inserting itself");
  EXPECT_EQ(once.hit, doc.ModelSpaceEntities().IdAt(0));
  EXPECT_TRUE(once.snapped.has_value());
  EXPECT_TRUE(hvtest::HasColour(once.whole.picture, Qt::black));

  Control nested;
  Document& deep = nested.Drawing();
  deep.AddBlock("L0", {0, 0, 0}).Entities().AddLine({0, 0, 0}, {1, 1, 0});
  for (int level = 1; level <= 12; ++level) {
    EntityListRef block = deep.AddBlock("L" + std::to_string(level), {0, 0, 0}).Entities();
    for (int i = 0; i < 10; ++i) block.AddInsert("L" + std::to_string(level - 1), {0, 0, 0});
  }
  deep.ModelSpace().AddInsert("L12", {0, 0, 0});
  deep.ModelSpace().AddLine({0, 0, 0}, {0, 1, 0});  // what is drawn
  EXPECT_EQ(deep.DrawnPrimitives(), cad_test::NestedCost(12, 10) + 1);
  const Walks none = WalkWhole(nested, {0.5, 0.5, 0}, "blocks nested 12 x 10");
  EXPECT_EQ(none.hit, ObjectId::None);
  EXPECT_FALSE(none.snapped.has_value());
}

}  // namespace
