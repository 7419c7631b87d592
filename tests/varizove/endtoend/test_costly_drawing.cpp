// Drawings that are small files but would cost the window's thread minutes a
// paint, met through the program as a user meets them: a project naming a
// drawing of 22 KB that nests a million texts of large letters at nearly one
// place, opened from the New/Open window through the program's real start.
// The window paints within its budget after its title, at every zoom and
// when it is uncovered; the view's coordinate line says the drawing is
// simplified; and the report's picture of the design view is made as fast.
#include "end_to_end_fixture.h"

#include <chrono>
#include <fstream>
#include <string>

#include "platform/cad/dxf.h"
#include "platform/cad/view_painter.h"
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

class CostlyDrawing : public EndToEnd {
 protected:
  // The design view painted now, under the watchdog.
  QImage DesignPicture(const std::string& what) {
    const hvtest::HangGuard guard("painting the view " + what, kWatch);
    QApplication::processEvents();
    return W().Children().design->vdDesign()->grab().toImage();
  }
  QString Note() { return W().Children().design->vdDesign()->SimplifiedNote(); }
};

TEST_P(CostlyDrawing, NestedTextsAreShownSimplifiedAtEveryZoomAndInTheReport) {
  const QString drawing = ProjectFile("texts_6x10.dxf");
  {
    std::ofstream(drawing.toStdString(), std::ios::binary) << cad_test::NestedTextDxf(6, 10, 7);
  }
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->Configurations()->Add().ok());
  ASSERT_TRUE(project->Extras()->Count(1).ok());
  ASSERT_TRUE(project->Extras()->At(0, hv::ExtraValue::String(drawing.toStdU16String())).ok());
  const QString file = ProjectFile("names texts.lpf");
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());

  AnswerOpen(file);
  {
    const hvtest::HangGuard guard("opening a project naming the nested texts", kWatch);
    Start();
  }
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  ASSERT_TRUE(W().ToolEnabled(QStringLiteral("ID_DettachCADFile"))) << Status().toStdString();
  EXPECT_EQ(W().Children().design->Control().Drawing().DrawnPrimitives(), cad_test::NestedCost(6, 10));
  hvtest::PictureNeeds needs;
  needs.colours = {Qt::black};
  needs.minDrawn = 0.05;
  const char* way = modal_.Real() ? "real" : "scripted";
  EXPECT_TRUE(hvtest::SavePicture(DesignPicture("after opening"),
                                  QStringLiteral("costly_texts_open_%1.png").arg(way), needs));
  EXPECT_EQ(Note(), QStringLiteral("Drawing simplified to keep the view quick"));
  // Zoomed in twice and out again: each a paint of its own.
  for (const char* zoom : {"ID_ZoomIn", "ID_ZoomIn", "ID_ZoomOut", "ID_ZoomExtend"}) {
    SCOPED_TRACE(zoom);
    {
      const hvtest::HangGuard guard(std::string("clicking ") + zoom, kWatch);
      Click(zoom);
    }
    EXPECT_TRUE(hvtest::SavePicture(DesignPicture(std::string("after ") + zoom),
                                    QStringLiteral("costly_texts_%1_%2.png").arg(QLatin1String(zoom), way), needs));
    EXPECT_FALSE(Note().isEmpty());
  }
  // Uncovered: the window's picture of the drawing is kept.
  {
    const hvtest::HangGuard guard("uncovering the view", kWatch);
    W().Children().design->vdDesign()->update();
    (void)DesignPicture("uncovered");
  }

  // The report shows the design view, as one picture per configuration.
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
  EXPECT_TRUE(hvtest::SavePicture(largest->convertToFormat(QImage::Format_RGB32),
                                  QStringLiteral("costly_texts_report_%1.png").arg(way), needs));
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, CostlyDrawing, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
