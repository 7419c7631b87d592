// Drawings that are small files but whose elements each cost a paint far more
// than a line, met through the program as a user meets them: a project with
// a grid, an observer and its luminaires, as a report needs, names the
// drawing and is opened from the New/Open window through the program's real
// start. The drawings: a million texts of large letters nested six deep ten
// by ten (22 KB), ten thousand such texts at one place, a hundred thousand
// solids each covering the drawing. Each is shown at its extents and zoomed
// four times about a point of it with the mouse wheel, notch by notch, and
// uncovered; the view's coordinate line says it is simplified; the report's
// picture of the design view is made of the nested texts. Every step runs
// under a watchdog that catches a freeze; each picture is checked for the
// drawing's ink where the drawing lies.
#include "end_to_end_fixture.h"

#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "engine/geometry/full_observer.h"
#include "platform/cad/dxf.h"
#include "platform/cad/view_painter.h"
#include "platform/cad/view_widget.h"
#include "platform/report/page_model.h"
#include "support/hang_guard.h"
#include "tests/cad/nested_dxf.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/report/frm_report.h"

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
// others along y, so the insertion points fill (0, 0) to (189, 189). Past
// its budget a paint draws nothing more, so the ink must reach only over
// the first tenth drawn, the first insert of the top block: its points
// fill (0, 0) to (189, 63).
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
          {10, 10, 189 + 150, 63 + 60},
          {-20, -40, 189 + 450, 189 + 140},
          {0, 0, 0}};
}

Costly FlatTexts() {
  return {"texts_10000.dxf",
          cad_test::FlatDxf(10000, [](int) { return cad_test::LargeText(kLayer, 5); }),
          [](const hv::cad::Document& doc) { EXPECT_EQ(OnLayer(doc, hv::cad::EntityKind::Text), 10000u); },
          kBlue,
          {10, 10, 150, 60},
          {-20, -40, 450, 140},
          {0, 0, 0}};
}

// Squares of 1000 and 990 from the origin, filled: red across the smaller.
Costly Solids() {
  return {"solids_100000.dxf",
          cad_test::FlatDxf(100000, [](int i) { return cad_test::CoveringSolid(i, kLayer); }),
          [](const hv::cad::Document& doc) { EXPECT_EQ(OnLayer(doc, hv::cad::EntityKind::Solid), 100000u); },
          kRed,
          {0, 0, 990, 990},
          {0, 0, 1000, 1000},
          {500, 500, 0}};
}

class CostlyDrawing : public EndToEnd {
 protected:
  hv::cad::ViewWidget& View() { return *W().Children().design->vdDesign(); }

  // The design view painted now, under the watchdog.
  QImage DesignPicture(const std::string& what) {
    const hvtest::HangGuard guard("painting the view " + what, kWatch);
    QApplication::processEvents();
    return View().grab().toImage().convertToFormat(QImage::Format_RGB32);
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
  void CheckInk(const QImage& shown, const Costly& c, const QString& name) {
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
    hvtest::PictureNeeds needs;
    needs.colours = {c.ink};
    EXPECT_TRUE(hvtest::SavePicture(shown, name, needs));
  }

  void ShowsEachPaintWithinItsBudget(const Costly& c, bool report) {
    OpenProjectNaming(c);
    if (HasFatalFailure()) return;
    c.holds(W().Children().design->Control().Drawing());
    const QString stem = QString::fromLatin1(c.file).replace(QStringLiteral(".dxf"), QString()) +
                         (modal_.Real() ? QStringLiteral("_real") : QStringLiteral("_scripted"));
    const QString simplified = QStringLiteral("Drawing simplified to keep the view quick");
    {
      const hvtest::HangGuard guard("zooming to the extents", kWatch);
      Click("ID_ZoomExtend");
    }
    CheckInk(DesignPicture("at its extents"), c, stem + QStringLiteral("_extents.png"));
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
    CheckInk(DesignPicture("zoomed in"), c, stem + QStringLiteral("_4x.png"));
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
    hvtest::PictureNeeds needs;
    needs.colours = {c.ink};
    needs.minDrawn = 0.01;
    EXPECT_TRUE(hvtest::SavePicture(largest->convertToFormat(QImage::Format_RGB32), stem + QStringLiteral("_report.png"),
                                    needs));
    CheckClean();
  }
};

TEST_P(CostlyDrawing, NestedTextsAreShownSimplifiedAtEveryZoomAndInTheReport) {
  ShowsEachPaintWithinItsBudget(NestedTexts(), true);
}

TEST_P(CostlyDrawing, TextsAtOnePlaceAreShownSimplifiedAtEveryZoom) {
  ShowsEachPaintWithinItsBudget(FlatTexts(), false);
}

TEST_P(CostlyDrawing, CoveringSolidsAreShownSimplifiedAtEveryZoom) { ShowsEachPaintWithinItsBudget(Solids(), false); }

INSTANTIATE_TEST_SUITE_P(BothWays, CostlyDrawing, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
