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
#include <functional>
#include <numbers>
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
      EXPECT_LE(painted->work, kPaintWork + kBoxWork + 1e6);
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

// A view of 2000 x 1500 pixels over the world's (0, 0) to (`across`, 3/4 of it).
View Window(double across) {
  View view;
  view.Viewport(2000, 1500);
  view.Command("VTOP");
  Box3 window;
  window.Add(Vec3{0, 0, 0});
  window.Add(Vec3{across, across * 0.75, 0});
  view.ZoomBox(window);
  return view;
}

// Whether the picture holds `colour` within `reach` pixels of the world point.
bool InkNear(const QImage& picture, const View& view, Vec3 world, const QColor& colour,
             int reach = 2) {
  const Vec2 at = view.WorldToPixel().Apply(world);
  for (int y = static_cast<int>(at.y) - reach; y <= static_cast<int>(at.y) + reach; ++y)
    for (int x = static_cast<int>(at.x) - reach; x <= static_cast<int>(at.x) + reach; ++x)
      if (picture.rect().contains(x, y) && picture.pixelColor(x, y) == colour) return true;
  return false;
}

// Whether the picture holds `colour` anywhere over the world's box from `low` to `high`.
bool InkOver(const QImage& picture, const View& view, Vec3 low, Vec3 high, const QColor& colour) {
  const Vec2 a = view.WorldToPixel().Apply(low), b = view.WorldToPixel().Apply(high);
  const QRect over =
      QRect(QPoint(static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y))),
            QPoint(static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y))))
          .intersected(picture.rect());
  for (int y = over.top(); y <= over.bottom(); ++y)
    for (int x = over.left(); x <= over.right(); ++x)
      if (picture.pixelColor(x, y) == colour) return true;
  return false;
}

const QColor kBlue(0, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0);

// What `add` draws, after the million nested texts (blue, on a layer of
// their own) when `costly`: simplified then only, and charged within the
// budgets, the boxes' included.
Painted PaintAfterTexts(bool costly, const View& view, const std::function<void(Document&)>& add,
                        const std::string& what) {
  Document doc;
  if (costly) {
    EXPECT_TRUE(ImportDxfText(cad_test::NestedTextDxf(6, 10, 7, "TEXTS", 5), doc).read);
  }
  add(doc);
  Painted painted = Paint(doc, view, costly ? what + " after the texts" : what);
  EXPECT_EQ(painted.simplified, costly);
  EXPECT_LE(painted.work, kPaintWork + kBoxWork + 1e6);
  return painted;
}

// Past the whole budget what remains is drawn as boxes, without entering
// them: after the million nested texts (blue, drawn far past the budget) a
// block of one circle of radius 80 at (600, 450) is drawn as its box, the
// square from (520, 370) to (680, 530), and a line as its box, the line
// itself; what is left of the texts' blocks as their boxes, in the texts'
// colour, the last reaching up to the texts inserted highest. Without the
// texts the circle is drawn, and no box.
TEST(NestedDrawings, PastTheBudgetWhatRemainsIsDrawnAsBoxes) {
  for (const bool costly : {false, true}) {
    SCOPED_TRACE(costly ? "after the texts" : "alone");
    const View view = Window(800);
    const QImage shown =
        PaintAfterTexts(
            costly, view,
            [](Document& doc) {
              doc.AddBlock("RING", {0, 0, 0}).Entities().AddCircle({0, 0, 0}, 80).Color(0);
              doc.ModelSpace().AddInsert("RING", {600, 450, 0}).Color(3);
              doc.ModelSpace().AddLine({500, 30, 0}, {780, 30, 0}).Color(1);
            },
            "a ring and a line")
            .picture;
    EXPECT_TRUE(InkNear(shown, view, {700, 30, 0}, kRed));
    const double diagonal = 80 / std::numbers::sqrt2;
    EXPECT_EQ(InkNear(shown, view, {600 + diagonal, 450 + diagonal, 0}, kGreen), !costly);
    for (const Vec3 corner :
         {Vec3{520, 370, 0}, Vec3{680, 370, 0}, Vec3{520, 530, 0}, Vec3{680, 530, 0}})
      EXPECT_EQ(InkNear(shown, view, corner, kGreen), costly) << corner.x << ", " << corner.y;
    // Each text is charged at least the outline of its box, 407 by 100 (the
    // table of letter widths gives a W 1.356 of the height): at 2.5 pixels a
    // unit two sides of 1017 pixels and two of 250 at 80 ns and 4 ns a
    // pixel, 10 microseconds; so the budget ends within the first two
    // tenths (insertion points up to 7 + 126), and a text drawn reaches at
    // most 140 above its point. The boxes of the last tenths reach
    // 7 k + 126 + 100 up (282 and 289).
    EXPECT_EQ(InkOver(shown, view, {0, 7 + 126 + 140 + 1, 0}, {189 + 450, 189 + 140, 0}, kBlue),
              costly);
    hvtest::PictureNeeds needs;
    needs.colours = {kRed, kGreen};
    needs.minDrawn = 0.0003;  // a ring and a line
    EXPECT_TRUE(hvtest::SavePicture(
        shown, costly ? "remainder_as_boxes.png" : "remainder_alone.png", needs));
  }
}

// Once the boxes' own budget is spent too, what remains of model space is
// drawn as the one box around it: after the texts, ten thousand red lines
// each with a box of most of the view, then a green line at (1950, 100) to
// (1960, 110), inside that box, whose right side passes (1960, 700) where
// nothing else is drawn. Without the texts each line is drawn.
TEST(NestedDrawings, OnceTheBoxesAreSpentWhatRemainsIsDrawnAsOneBox) {
  for (const bool costly : {false, true}) {
    SCOPED_TRACE(costly ? "after the texts" : "alone");
    const View view = Window(2000);
    const QImage shown =
        PaintAfterTexts(
            costly, view,
            [](Document& doc) {
              for (int k = 0; k < 10000; ++k)
                doc.ModelSpace()
                    .AddLine({600.0 + k % 100, 400.0 + k / 100, 0}, {1900, 1400, 0})
                    .Color(1);
              doc.ModelSpace().AddLine({1950, 100, 0}, {1960, 110, 0}).Color(3);
            },
            "lines")
            .picture;
    EXPECT_EQ(hvtest::HasColour(shown, kGreen, 0), !costly);
    EXPECT_EQ(InkNear(shown, view, {1960, 700, 0}, kRed), costly);
    EXPECT_TRUE(InkNear(shown, view, {1900, 1400, 0}, kRed));
    hvtest::PictureNeeds needs;
    needs.colours = {kRed};
    EXPECT_TRUE(hvtest::SavePicture(
        shown, costly ? "remainder_as_one_box.png" : "remainder_lines.png", needs));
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
