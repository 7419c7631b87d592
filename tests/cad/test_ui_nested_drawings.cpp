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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // The print says it was simplified (read back when asked).
  bool printedSimplified = false;
};

// The whole drawing painted at 800 x 600, and again four times as large
// about the pixel of `world`; then picked and snapped (nearest point) 3
// pixels about that pixel, printed to a PDF (with the note of a simplified
// picture, read back when `readPrint`: the text of millions of lines takes
// minutes to read) and written as DXF, each step under the watchdog.
Walks WalkWhole(Control& control, Vec3 world, const std::string& name, bool readPrint = false) {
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
    const hvtest::TempFolder folder;
    const std::string pdf = (folder.Path() / "printed.pdf").string();
    {
      const hvtest::HangGuard guard("printing " + name, kWatch);
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      ViewStyle style;
      style.simplifiedNote = QStringLiteral("Boxes stand in");
      EXPECT_TRUE(PrintView(printer, control.Drawing(), view, QString::fromStdString(name), style));
    }
    if (readPrint)
      walks.printedSimplified =
          hvtest::Shell("pdftotext '" + pdf + "' - 2>/dev/null").out.find("Boxes stand in") != std::string::npos;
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
      // The issue's drawing of 30 KB: 2.1 * 10^12 lines to draw.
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
    // Read back: the million nested texts, simplified on paper too (a
    // printer draws letters at less cost than a picture: the ten thousand
    // texts need not be), and the smallest drawing of lines.
    const bool readPrint = c.cost < 1000 || c.cost == cad_test::NestedCost(6, 10);
    const Walks walks = WalkWhole(control, c.probe, c.file, readPrint);
    // The last drawn is picked first.
    EXPECT_EQ(walks.hit, doc.ModelSpaceEntities().IdAt(doc.ModelSpaceEntities().Count() - 1));
    ASSERT_TRUE(walks.snapped.has_value());
    const Vec2 snappedAt = walks.toPixel.Apply(*walks.snapped);
    EXPECT_LE(std::hypot(snappedAt.x - walks.pixel.x, snappedAt.y - walks.pixel.y), 3 + 1e-9);
    if (readPrint) {
      EXPECT_EQ(walks.printedSimplified, c.simplified);
    }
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

// A paint is charged what it costs, whatever the letters. Ten thousand
// texts of fifteen "@" at one place (a letter whose outline holds ten times
// the elements of a "W", each crossed on every row the filling passes) and
// one text of 10^7 letters (ten thousand lines of a thousand), seen where
// its letters are 50 pixels high and where they are 1.5 pixels high (four
// hundred lines of a thousand letters in view: more than the detail's
// budget, so the text itself is cut), each painted as the view paints it
// and as the report's picture (a window rendered at 1360 x 814), beside
// ten thousand "WWW" painted in the same run. Each paint is charged within
// the budget; the charge covers every element of the outlines it filled,
// on every row of the letters' height; and each takes at most four times
// the longest time of the "WWW", which the budget was measured on
// (before the charge followed the outlines, the "@" took 15 times as long
// and the long text 50 times).
TEST(NestedDrawings, EachPaintIsChargedWhatItsLettersCost) {
  const auto read = [](const std::string& text) {
    auto doc = std::make_unique<Document>();
    EXPECT_TRUE(ImportDxfText(text, *doc).read);
    return doc;
  };
  const std::unique_ptr<Document> www = read(cad_test::FlatDxf(10000, [](int) { return cad_test::LargeText(); }));
  const std::unique_ptr<Document> at =
      read(cad_test::FlatDxf(10000, [](int) { return cad_test::TextOf(std::string(15, '@'), 100); }));
  auto longText = std::make_unique<Document>();
  longText->ModelSpace().AddText(cad_test::LongText(10000, 1000), {0, 0, 0}, 1);

  const auto whole = [](const Document& doc, double zoom) {
    View view;
    view.Viewport(1600, 1000);
    view.Command("VTOP");
    view.ZoomBox(doc.DrawingExtents(true));
    view.ZoomScale(zoom);
    return view;
  };
  // From the text's upper left corner, `across` units wide.
  const auto corner = [](double across) {
    View view;
    view.Viewport(1600, 1000);
    view.Command("VTOP");
    Box3 window;
    window.Add(Vec3{0, 1 - across * 1000 / 1600, 0});
    window.Add(Vec3{across, 1, 0});
    view.ZoomBox(window);
    return view;
  };
  struct Case {
    const char* name;
    const Document& doc;
    View view;
    double height;  // of the texts, in units
    bool simplified;
    bool control;  // the "WWW"
  };
  const Case cases[] = {
      {"www", *www, whole(*www, 1), 100, true, true},
      {"www_4x", *www, whole(*www, 4), 100, true, true},
      {"at", *at, whole(*at, 1), 100, true, false},
      {"at_4x", *at, whole(*at, 4), 100, true, false},
      {"long_text_50px", *longText, corner(32), 1, false, false},
      {"long_text_1.5px", *longText, corner(1600 / 1.5), 1, true, false},
  };
  // The least of three, against a machine busy with something else.
  const auto timed = [](const std::function<void()>& step) {
    double least = 1e300;
    for (int k = 0; k < 3; ++k) {
      const auto start = std::chrono::steady_clock::now();
      step();
      least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
  };
  // The longest the "WWW" took, each paint at the full budget.
  double control = 0.02;
  std::vector<std::pair<double, double>> times;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const hvtest::HangGuard guard(std::string("painting ") + c.name, kWatch);
    QImage picture(c.view.ViewportWidth(), c.view.ViewportHeight(), QImage::Format_ARGB32_Premultiplied);
    ViewPainter painter;
    const double paint = timed([&] {
      QPainter on(&picture);
      painter.Draw(on, c.doc, c.view, {});
    });
    const Vec2 centre = c.view.Centre();
    const double w = c.view.Width() / 2, h = c.view.Height() / 2;
    bool simplified = false;
    QImage report;
    const double reported = timed([&] {
      report = RenderWindow(c.doc, c.view, 1360, 814, {centre.x - w, centre.y - h}, {centre.x + w, centre.y + h}, {},
                            &simplified);
    });
    if (c.control) control = std::max({control, paint, reported});
    times.emplace_back(paint, reported);
    std::printf("%s: paint %.0f ms, report's picture %.0f ms, charged %.0f ms\n", c.name, paint * 1e3, reported * 1e3,
                painter.Work() / 1e6);
    EXPECT_LE(painter.Work(), kPaintWork + kBoxWork + 1e6);
    EXPECT_EQ(painter.Simplified(), c.simplified);
    EXPECT_EQ(simplified, c.simplified);
    // Large letters are filled from their outlines, each element charged
    // on each row of the text's height; letters of 1.5 pixels are not.
    const double rows = c.height * c.view.PixelsPerUnit();
    EXPECT_GE(painter.Work(), static_cast<double>(painter.OutlineElements()) * rows * PaintWork::kOutlineElementRow);
    EXPECT_EQ(painter.OutlineElements() > 0, rows > 10) << rows;
    hvtest::PictureNeeds needs;
    needs.colours = {Qt::black};
    needs.minDrawn = 0.001;
    EXPECT_TRUE(hvtest::SavePicture(picture, QStringLiteral("letters_%1.png").arg(QLatin1String(c.name)), needs));
  }
  for (std::size_t k = 0; k < times.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_LE(times[k].first, 4 * control) << "the \"WWW\" took up to " << control * 1e3 << " ms";
    EXPECT_LE(times[k].second, 4 * control) << "the \"WWW\" took up to " << control * 1e3 << " ms";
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
