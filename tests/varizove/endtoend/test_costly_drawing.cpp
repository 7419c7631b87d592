// Drawings that are small files but whose elements each cost a paint far more
// than a line, met through the program as a user meets them: a project with
// a grid, an observer and its luminaires, as a report needs, names the
// drawing and is opened from the New/Open window through the program's real
// start. The drawings: a million texts of large letters nested six deep ten
// by ten (22 KB), ten thousand such texts at one place, ten thousand texts
// of fifteen "@" (a letter of many curves) at one place, a hundred thousand
// solids each covering the drawing. Each is shown at its extents and zoomed
// four times about a point of it with the mouse wheel, notch by notch, and
// uncovered; the view's coordinate line says it is simplified; the report's
// picture of the design view is made of the nested texts and of the "@".
// Every paint is charged within the budget, and its charge covers the
// outlines of the letters it filled; every step runs under a watchdog that
// catches a freeze; each picture is checked for the drawing's ink where the
// drawing lies: what a paint had no budget left for is drawn as boxes, so
// the ink reaches over all of it. A text of 10^7 letters is shown where
// its letters are 50 pixels high, and where 1.5 (cut, as its lines pass
// the budget). The report on paper says when its picture was simplified.
#include "end_to_end_fixture.h"

#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/geometry/full_observer.h"
#include "platform/cad/dxf.h"
#include "platform/cad/view_painter.h"
#include "platform/cad/view_widget.h"
#include "platform/report/page_model.h"
#include "support/hang_guard.h"
#include "support/shell.h"
#include "tests/cad/nested_dxf.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/report/frm_report.h"
#include "varizove/services/design_view.h"

namespace endtoend {
namespace {

using namespace std::chrono_literals;

// A step that hung would take minutes (10^6 texts of 3 letters at 2 ms each).
constexpr auto kWatch = 30s;
// The drawing's own layer and colours, apart from what the project draws.
constexpr char kLayer[] = "SITE";
const QColor kBlue(0, 0, 255), kRed(255, 0, 0);

// A box in drawing units.
struct Area {
  double left, bottom, right, top;
};

struct Costly {
  const char* file;
  std::string text;
  // What the drawing holds, counted from how it was written.
  std::function<void(const hv::cad::Document&)> holds;
  QColor ink;
  // Where its ink must reach, whatever the font: the insertion points with
  // the least a "WWW" of height 100 covers right and up; and where it may
  // reach: the insertion points with the most a "WWW" may cover (left of its
  // point, past three of the widest letters, above its height).
  Area within, without;
  hv::cad::Vec3 zoomAbout;
  // Where only what remained past the budget, drawn as boxes, reaches: ink
  // must lie there at the extents. None when what remains lies where what
  // was drawn lies.
  std::optional<Area> remains;
};

std::size_t OnLayer(const hv::cad::Document& doc, hv::cad::EntityKind kind) {
  const hv::cad::EntityList& model = doc.ModelSpaceEntities();
  std::size_t found = 0;
  for (std::size_t i = 0; i < model.Count(); ++i) {
    const hv::cad::EntityView e = model.Item(i);
    found += e->Layer() == kLayer && e->Kind() == kind;
  }
  return found;
}

// The nested texts: levels 1, 3 and 5 place theirs 0, 7, ... 63 along x, the
// others along y, so the insertion points fill (0, 0) to (189, 189); the
// top block's tenth k fills (0, 7 k) to (189, 7 k + 126). What a paint had
// no budget for is drawn as boxes, so the ink reaches over all of it. Each
// text is charged at least the outline of its box, 407 by 100 (the table of
// letter widths gives a W 1.356 of the height): at the extents (more than
// a pixel a unit) two sides of 407 pixels and two of 100 at 80 ns and 4 ns
// a pixel, 4.4 microseconds; so the budget ends within the first three
// tenths, whose texts reach at most 14 + 126 + 140 up, and only the boxes
// of the last tenths reach above: to 7 k + 126 + 100, 282 and 289.
Costly NestedTexts() {
  return {"texts_6x10.dxf",
          cad_test::NestedTextDxf(6, 10, 7, kLayer, 5),
          [](const hv::cad::Document& doc) {
            EXPECT_EQ(OnLayer(doc, hv::cad::EntityKind::Insert), 1u);
            const hv::cad::Block* top = doc.BlockNamed("T6");
            ASSERT_TRUE(top);
            // Model space's insert and what its block costs.
            EXPECT_EQ(doc.BlockPrimitives(*top) + 1, cad_test::NestedCost(6, 10));
          },
          kBlue,
          {10, 10, 189 + 150, 189 + 60},
          {-20, -40, 189 + 450, 189 + 140},
          {0, 0, 0},
          Area{0, 14 + 126 + 140 + 1, 189 + 450, 189 + 140}};
}

Costly FlatTexts() {
  return {"texts_10000.dxf",
          cad_test::FlatDxf(10000, [](int) { return cad_test::LargeText(kLayer, 5); }),
          [](const hv::cad::Document& doc) { EXPECT_EQ(OnLayer(doc, hv::cad::EntityKind::Text), 10000u); },
          kBlue,
          {10, 10, 150, 60},
          {-20, -40, 450, 140},
          {0, 0, 0},
          std::nullopt};
}

// Squares of 1000 and 990 from the origin, filled: red across the smaller.
// Fifteen "@" of height 100 (as wide as a "0", 0.873 of the height, in the
// table of letter widths) from the origin; the letter reaches below the
// baseline and above its height, less than half the height.
Costly CurvedTexts() {
  return {"at_10000.dxf",
          cad_test::FlatDxf(10000, [](int) { return cad_test::TextOf(std::string(15, '@'), 100, kLayer, 5); }),
          [](const hv::cad::Document& doc) { EXPECT_EQ(OnLayer(doc, hv::cad::EntityKind::Text), 10000u); },
          kBlue,
          {10, 10, 15 * 87.3 - 10, 90},
          {-20, -50, 15 * 87.3 + 20, 150},
          {0, 0, 0},
          std::nullopt};
}

Costly Solids() {
  return {"solids_100000.dxf",
          cad_test::FlatDxf(100000, [](int i) { return cad_test::CoveringSolid(i, kLayer); }),
          [](const hv::cad::Document& doc) { EXPECT_EQ(OnLayer(doc, hv::cad::EntityKind::Solid), 100000u); },
          kRed,
          {0, 0, 990, 990},
          {0, 0, 1000, 1000},
          {500, 500, 0},
          std::nullopt};
}

class CostlyDrawing : public EndToEnd {
 protected:
  hv::cad::ViewWidget& View() { return *W().Children().design->vdDesign(); }

  // The design view painted now, under the watchdog; the paint is charged
  // within the budget, and at least the elements of the letters' outlines
  // it filled on each row of texts `textHeight` high.
  QImage DesignPicture(const std::string& what, double textHeight = 100) {
    const hvtest::HangGuard guard("painting the view " + what, kWatch);
    QApplication::processEvents();
    QImage shown = View().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const hv::cad::ViewPainter& paint = View().LastPaint();
    EXPECT_LE(paint.Work(), hv::cad::kPaintWork + hv::cad::kBoxWork + 1e6) << what;
    EXPECT_GE(paint.Work(), static_cast<double>(paint.OutlineElements()) * textHeight *
                                View().GetView().PixelsPerUnit() * hv::cad::PaintWork::kOutlineElementRow)
        << what;
    return shown;
  }

  // The car park of the generated free project (a configuration of four
  // luminaires over a grid) with an observer, naming the drawing, opened
  // from the New/Open window.
  void OpenProjectNaming(const Costly& c) {
    const QString drawing = ProjectFile(c.file);
    std::ofstream(drawing.toStdString(), std::ios::binary) << c.text;
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat,
                              hv::Text(QStringLiteral(HV_TEST_DATA "/projects/free.lpf").toStdU16String()))
                    .ok());
    ASSERT_EQ(project->Grids()->Count(), 1);
    const std::shared_ptr<hv::FullObserver> observer = *project->Observers()->Add();
    ASSERT_TRUE(observer->SetPosition(4, -6, 1.5f).ok());
    ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
    ASSERT_TRUE(project->Extras()->Count(1).ok());
    ASSERT_TRUE(project->Extras()->At(0, hv::ExtraValue::String(drawing.toStdU16String())).ok());
    const QString file = ProjectFile("names the drawing.lpf");
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    AnswerOpen(file);
    {
      const hvtest::HangGuard guard(std::string("opening a project naming ") + c.file, kWatch);
      Start();
    }
    ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
    ASSERT_TRUE(W().ToolEnabled(QStringLiteral("ID_DettachCADFile"))) << Status().toStdString();
    // Both ways the same size, so that a paint is simplified alike.
    W().resize(1000, 720);
  }

  // The drawing's ink in `shown` reaches across all of `within` that is in
  // view, and nowhere beyond `without`; the picture is saved.
  void CheckInk(const QImage& shown, const Costly& c, const QString& name, bool remaining) {
    const hv::cad::Projection toPixel = View().GetView().WorldToPixel();
    const auto pixels = [&toPixel](const Area& a) {
      const hv::cad::Vec2 p = toPixel.Apply({a.left, a.bottom, 0}), q = toPixel.Apply({a.right, a.top, 0});
      return QRectF(QPointF(std::min(p.x, q.x), std::min(p.y, q.y)), QPointF(std::max(p.x, q.x), std::max(p.y, q.y)));
    };
    const QRect drawing(0, 0, shown.width(), shown.height() - hv::cad::ViewWidget::kStatusHeight);
    QRect ink;
    for (int y = drawing.top(); y <= drawing.bottom(); ++y)
      for (int x = drawing.left(); x <= drawing.right(); ++x)
        if (shown.pixelColor(x, y) == c.ink) ink |= QRect(x, y, 1, 1);
    const QRect must = pixels(c.within).toAlignedRect().intersected(drawing).adjusted(3, 3, -3, -3);
    const QRect may = pixels(c.without).toAlignedRect().adjusted(-3, -3, 3, 3);
    const auto text = [](const QRect& r) {
      return std::to_string(r.left()) + "," + std::to_string(r.top()) + " to " + std::to_string(r.right()) + "," +
             std::to_string(r.bottom());
    };
    EXPECT_FALSE(ink.isEmpty());
    if (!must.isEmpty()) {
      EXPECT_TRUE(ink.contains(must)) << "ink " << text(ink) << ", must " << text(must);
    }
    EXPECT_TRUE(may.contains(ink)) << "ink " << text(ink) << ", may " << text(may);
    if (c.remains && remaining) {
      const QRect where = pixels(*c.remains).toAlignedRect().intersected(drawing);
      bool found = false;
      for (int y = where.top(); y <= where.bottom() && !found; ++y)
        for (int x = where.left(); x <= where.right() && !found; ++x) found = shown.pixelColor(x, y) == c.ink;
      EXPECT_TRUE(found) << "no ink over " << text(where) << ", where only what remained lies";
    }
    hvtest::PictureNeeds needs;
    needs.colours = {c.ink};
    EXPECT_TRUE(hvtest::SavePicture(shown, name, needs));
  }

  // With the report's picture made when `report`, checked for the
  // drawing's proportions when they are given.
  void ShowsEachPaintWithinItsBudget(const Costly& c, bool report, std::optional<double> proportion = std::nullopt) {
    OpenProjectNaming(c);
    if (HasFatalFailure()) return;
    c.holds(W().Children().design->Control().Drawing());
    const QString stem = QString::fromLatin1(c.file).replace(QStringLiteral(".dxf"), QString()) +
                         (modal_.Real() ? QStringLiteral("_real") : QStringLiteral("_scripted"));
    const QString simplified = mdlGlobal::UIText(9861);
    ASSERT_FALSE(simplified.isEmpty());
    {
      const hvtest::HangGuard guard("zooming to the extents", kWatch);
      Click("ID_ZoomExtend");
    }
    CheckInk(DesignPicture("at its extents"), c, stem + QStringLiteral("_extents.png"), true);
    EXPECT_EQ(View().SimplifiedNote(), simplified);
    // Zoomed in four times about the point, a wheel's notch at a time.
    const double height = View().GetView().Height();
    for (int notch = 1; View().GetView().Height() > height / 4 + 1e-9; ++notch) {
      ASSERT_LE(notch, 8);
      const hv::cad::Vec2 at = View().GetView().WorldToPixel().Apply(c.zoomAbout);
      QWheelEvent wheel(QPointF(at.x, at.y), View().mapToGlobal(QPointF(at.x, at.y)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&View(), &wheel);
      (void)DesignPicture("after notch " + std::to_string(notch));
    }
    CheckInk(DesignPicture("zoomed in"), c, stem + QStringLiteral("_4x.png"), false);
    EXPECT_EQ(View().SimplifiedNote(), simplified);
    // Uncovered: painted again.
    View().update();
    (void)DesignPicture("uncovered");

    if (!report) return CheckClean();
    // The report shows the design view, one picture per configuration: the
    // largest of its pictures.
    {
      const hvtest::HangGuard guard("making the report", kWatch);
      Click("ID_ReportView");
    }

    ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
    const std::shared_ptr<const hv::report::Document> document = W().Children().report->vwReport().ShownDocument();
    ASSERT_TRUE(document);
    std::shared_ptr<const QImage> largest;
    for (const hv::report::Page& page : document->pages)
      for (const hv::report::PageItem& item : page.items)
        if (const auto* image = std::get_if<hv::report::ImageItem>(&item); image && image->style->image) {
          const QImage& shown = *image->style->image;
          if (!largest || shown.width() * shown.height() > largest->width() * largest->height())
            largest = image->style->image;
        }
    ASSERT_TRUE(largest) << "no picture in the report";
    // The picture is fitted to what it draws: the whole drawing, what was
    // left past the budget as boxes, has the drawing's proportions.
    QRect ink;
    for (int y = 0; y < largest->height(); ++y)
      for (int x = 0; x < largest->width(); ++x)
        if (largest->pixelColor(x, y) == c.ink) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    if (proportion) {
      EXPECT_NEAR(static_cast<double>(ink.width()) / ink.height(), *proportion, *proportion * 0.03)
          << ink.width() << " x " << ink.height();
    }
    hvtest::PictureNeeds needs;
    needs.colours = {c.ink};
    needs.minDrawn = 0.01;
    EXPECT_TRUE(hvtest::SavePicture(largest->convertToFormat(QImage::Format_RGB32), stem + QStringLiteral("_report.png"),
                                    needs));
    CheckClean();
  }

  void ReportSaysSimplified(const Costly& c, bool says);
};

TEST_P(CostlyDrawing, NestedTextsAreShownSimplifiedAtEveryZoomAndInTheReport) {
  // Across the insertion points and the last text's box, 3 W of 1.356 of
  // its height of 100 (the table of letter widths); up the points and the
  // height.
  ShowsEachPaintWithinItsBudget(NestedTexts(), true, (189 + 3 * 1.356 * 100) / (189 + 100));
}

TEST_P(CostlyDrawing, TextsAtOnePlaceAreShownSimplifiedAtEveryZoom) { ShowsEachPaintWithinItsBudget(FlatTexts(), false); }

TEST_P(CostlyDrawing, CurvedLettersAtOnePlaceAreShownSimplifiedAtEveryZoomAndInTheReport) {
  ShowsEachPaintWithinItsBudget(CurvedTexts(), true);
}

TEST_P(CostlyDrawing, CoveringSolidsAreShownSimplifiedAtEveryZoom) { ShowsEachPaintWithinItsBudget(Solids(), false); }

// One text of ten thousand lines of a thousand letters (10^7), of height 1,
// added to a drawing of one line: where its letters are 50 pixels high
// what is in view of it is drawn, each letter from its outline, without a
// note. The report's picture of it is made too. (Where it is cut past the
// budget is shown in the drawing library: the view is too small here to
// hold that many letters of a pixel.)
TEST_P(CostlyDrawing, ALongTextIsDrawnWhereItIsSeen) {
  const Costly line{"one_line.dxf", cad_test::FlatDxf(1, [](int) {
                      return std::string("0\nLINE\n8\n") + kLayer + "\n62\n5\n10\n0\n20\n0\n30\n0\n11\n-1\n21\n-1\n31\n0\n";
                    }),
                    {}, kBlue, {}, {}, {}, std::nullopt};
  OpenProjectNaming(line);
  if (HasFatalFailure()) return;
  hv::cad::Document& drawing = W().Children().design->Control().Drawing();
  drawing.ModelSpace().AddText(cad_test::LongText(10000, 1000), {0, 0, 0}, 1).Color(5);
  // From the text's upper left corner, `across` units wide.
  const auto show = [this](double across) {
    const hv::cad::View& now = View().GetView();
    const double down = across * now.ViewportHeight() / now.ViewportWidth();
    View().GetInteraction().Zoom("W", hv::cad::ZoomArg::Of(hv::cad::Vec3{0, 1 - down, 0}),
                                 hv::cad::ZoomArg::Of(hv::cad::Vec3{across, 1, 0}));
    EXPECT_NEAR(View().GetView().PixelsPerUnit(), now.ViewportWidth() / across, 0.01 * now.ViewportWidth() / across);
    View().update();
  };
  const hv::cad::View& view = View().GetView();
  show(view.ViewportWidth() / 50.0);
  const QImage close = DesignPicture("with letters of 50 pixels", 1);
  EXPECT_GT(View().LastPaint().OutlineElements(), 0u);
  EXPECT_FALSE(View().LastPaint().Simplified());
  EXPECT_TRUE(View().SimplifiedNote().isEmpty());
  hvtest::PictureNeeds needs;
  needs.colours = {kBlue};
  needs.minDrawn = 0.05;
  EXPECT_TRUE(hvtest::SavePicture(close, QStringLiteral("long_text_50px.png"), needs));
  {
    const hvtest::HangGuard guard("making the report", kWatch);
    Click("ID_ReportView");
  }
  ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
  CheckClean();
}

// The report of a project whose drawing is drawn simplified says so under
// its picture, in the report's language; that of an ordinary drawing (ten
// of the texts, no more than a paint's budget) does not.
void CostlyDrawing::ReportSaysSimplified(const Costly& c, bool says) {
  OpenProjectNaming(c);
  if (HasFatalFailure()) return;
  const QString note = mdlGlobal::ReportText(mdlGlobal::kPictureSimplified);
  ASSERT_FALSE(note.isEmpty());
  QString pdf;
  {
    const hvtest::HangGuard guard(std::string("writing the report of ") + c.file, kWatch);
    pdf = ExportReportPdf("report.pdf");
  }
  const QString text = QString::fromUtf8(hvtest::Shell("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null").out);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(text.simplified().contains(note.simplified()), says) << text.toStdString();
  CheckClean();
}

TEST_P(CostlyDrawing, TheReportSaysOnPaperWhenItsPictureIsSimplified) { ReportSaysSimplified(NestedTexts(), true); }

TEST_P(CostlyDrawing, TheReportOfAnOrdinaryDrawingSaysNothingOfIt) {
  ReportSaysSimplified({"texts_10.dxf", cad_test::FlatDxf(10, [](int) { return cad_test::LargeText(kLayer, 5); }),
                        {}, kBlue, {}, {}, {}, std::nullopt},
                       false);
}

INSTANTIATE_TEST_SUITE_P(BothWays, CostlyDrawing, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
