// Drawings of nested blocks as a CAD program writes them (ezdxf, DXF R2000):
// each is read, painted whole, picked and snapped with a watchdog on every
// step. A drawing whose blocks would never end, or would cost more to draw
// than any site plan, is refused as it is read; the others are drawn, and a
// block smaller than a pixel is drawn as its box.
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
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

struct Walks {
  QImage picture;
  Projection toPixel;
  Vec2 pixel;
  ObjectId hit = ObjectId::None;
  std::optional<Vec3> snapped;
};

// The whole drawing painted at 800 x 600, then picked and snapped (nearest
// point) 3 pixels about the pixel of `world`, each step under the watchdog.
Walks WalkWhole(Control& control, Vec3 world, const std::string& name) {
  Walks walks;
  Interaction interaction(control);
  interaction.GetView().Viewport(800, 600);
  {
    const hvtest::HangGuard guard("painting " + name, kWatch);
    walks.picture = hvtest::RenderExtents(interaction, control.Drawing());
  }
  walks.toPixel = interaction.GetView().WorldToPixel();
  walks.pixel = walks.toPixel.Apply(world);
  {
    const hvtest::HangGuard guard("picking in " + name, kWatch);
    walks.hit = HitTest(control.Drawing(), walks.toPixel, walks.pixel, 3);
  }
  {
    const hvtest::HangGuard guard("snapping in " + name, kWatch);
    walks.snapped = SnapPoint(control.Drawing(), walks.toPixel, walks.pixel, 3, kSnapNearest);
  }
  return walks;
}

TEST(NestedDrawings, EachIsRefusedAsItIsReadOrDrawnPickedAndSnapped) {
  const hvtest::TempFolder folder;
  const hvtest::Outcome made = hvtest::Shell("/usr/bin/python3 '" HV_TEST_DATA "/dxf/make_nested.py' '" +
                                             folder.Path().string() + "' 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  struct Case {
    const char* file;
    DxfCause cause;
    const char* block;
    std::uint64_t cost;  // by the closed form: 1 + f (1 + f (... (1 + 1)))
  };
  const Case cases[] = {
      {"nested_16x2.dxf", DxfCause::None, "", 196607},
      // The drawing of 30 KB: 2.1 * 10^12 lines to draw.
      {"nested_12x10.dxf", DxfCause::TooMuchToDraw, "", 0},
      {"self_10.dxf", DxfCause::InsertsItself, "SELF", 0},
      // Large but fine: 6.6 million primitives.
      {"nested_5x20.dxf", DxfCause::None, "", 6568421},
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
    EXPECT_EQ(control.Drawing().DrawnPrimitives(), c.cost);
    EXPECT_LE(c.cost, kMaxDrawnPrimitives);
    // The first leaf's line, from (0, 0) to (1, 1), is at the lower left.
    const Walks walks = WalkWhole(control, {0.5, 0.5, 0}, c.file);
    EXPECT_EQ(walks.hit, control.Drawing().ModelSpaceEntities().IdAt(0));
    ASSERT_TRUE(walks.snapped.has_value());
    const Vec2 snappedAt = walks.toPixel.Apply(*walks.snapped);
    EXPECT_LE(std::hypot(snappedAt.x - walks.pixel.x, snappedAt.y - walks.pixel.y), 3 + 1e-9);
    // The drawing fills the view across or up, in black on white.
    const hvtest::PictureFacts facts = hvtest::Examine(walks.picture);
    EXPECT_TRUE(facts.drawnBox.width() > 700 || facts.drawnBox.height() > 520)
        << facts.drawnBox.width() << " x " << facts.drawnBox.height();
    hvtest::PictureNeeds needs;
    needs.colours = {Qt::black};
    EXPECT_TRUE(hvtest::SavePicture(walks.picture, QString::fromLatin1(c.file).replace(".dxf", ".png"), needs));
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
  EXPECT_TRUE(hvtest::HasColour(once.picture, Qt::black));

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
