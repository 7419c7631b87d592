// The design-view picture sections: the calls they make of a recording
// design view (order, arguments, the view given back on every path) and one
// run over the CAD layer's real drawing, view and CAD link.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <cmath>

#include "cadview/cad_link_results_fixture.h"
#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "platform/cad/view_widget.h"
#include "platform/report/page_painter.h"
#include "report/report_support.h"
#include "tests/varizove/report/recording_design_view.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/cad_design_view.h"
#include "varizove/report/rpt_cad_pictures.h"
#include "varizove/report/section_factory.h"
#include "tests/support/picture_check.h"

// Readable lists in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace hv::reports::test {
namespace {

using report::Document;
using report::test::RunFixed;
using report::test::TextsOf;

// The fatal assertion returns from this helper only: a refused status fails the test, but the
// caller goes on with its next statement.
void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

// Saves the first page only; the assertion on the page count keeps at(0) from being reached with
// an empty document.
void SavePage(const Document& document, const char* name) {
  ASSERT_GE(document.PageCount(), 1);
  hvtest::SavePicture(report::PageImage(document.pages.at(0), document.pageSize, 96), QString::fromLatin1(name));
}

// Sections made here get a context that points at the recording view, so a run leaves its calls in
// view_.calls and its last state in the view's fields. The tests compare both with what the view
// held before.
class CadPictures : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    // The patterns the tests expect: lux whole, cd/m² with two decimals.
    for (const auto& [code, decimals] : {std::pair{hvPrecisionIL, 0}, std::pair{hvPrecisionLU, 2}}) {
      // The precision is read before it is overwritten, since the engine's settings outlive a
      // single test; TearDown writes these pairs back.
      kept_.emplace_back(code, *hv::EngineSetting().Precision(code));
      Check(hv::EngineSetting().Precision(code, decimals));
    }
    // Configurations the new project may come with are removed first, so that indexes 0 and 1 are
    // the two added below.
    project_ = hv::Project::Create();
    while (project_->Configurations()->Count() > 0) Check(project_->Configurations()->Remove(0));
    for (int i = 0; i < 2; ++i) (void)*project_->Configurations()->Add();
    // Five grids leave room for a range (2 to 4) that does not hold the setting's own grid 1.
    for (int i = 0; i < 5; ++i) {
      auto grid = AddGrid(*project_, {hvIlluminance, hvRadialIlluminance, hvHemiCylindric});
      Check((*grid->StartPoint())->SetPosition(0, 0, 0));
      Check(grid->SpaceX(2));
      Check(grid->SpaceY(2));
      Check(grid->CountX(3));
      Check(grid->CountY(2));
    }
    // Only grid 0 is banked. Its picture must turn the view by M_PI / 2, while a picture of grid 1
    // expects an orientation of zeros.
    Check((*project_->Grids()->Item(0))->Banking(90));
    // The caption case with ext 1 reads this direction and prints "Direction at 90°".
    Check((*(*project_->Grids()->Item(0))->Directions())->Add(90));
    auto camera = *project_->Cameras()->Add();
    // The three coordinates differ in sign and decimals, so the camera caption shows both the
    // order and the three fixed decimals.
    Check(camera->SetPosition(1.5f, -2, 12.25f));
    context_.project = project_;
    // The context keeps the address of view_. A test may assign a fresh recording view to it, but
    // must not put another object in its place without setting this pointer again.
    context_.designView = &view_;
  }
  void TearDown() override {
    for (const auto& [code, decimals] : kept_) Check(hv::EngineSetting().Precision(code, decimals));
    TextLibraries::TearDown();
  }
  // The view is told configurations, and grids in ShowGrid, by ID, whereas AddResult and
  // ZoomGridOrSpacing take indexes. The expected lists need both.
  std::int32_t ConfigurationID(int i) const { return (*project_->Configurations()->Item(i))->ID(); }
  std::int32_t GridID(int i) const { return (*project_->Grids()->Item(i))->ID(); }

  // A CAD picture of a grid result made from `sv` as the composer fills it.
  report::ReportPtr<> GridPicture(std::int32_t grid, std::int32_t mode, std::int32_t code = hvIlluminance,
                                  std::int32_t cfg = 1, std::int32_t ext = -1, std::int32_t start = -1,
                                  std::int32_t end = -1, const QString& title = "T") {
    // With start and end at -1 the picture shows the one grid; otherwise it shows the grids from
    // start to end, both included.
    sv_.Initialize(0, grid, cfg, ext, title, code, mode, 0, start, end);
    context_.sv = &sv_;
    auto section = Sections().Make("rptGridView2", context_);
    // The setting is there only while the section is made. A section that looked it up through the
    // context at run time would find null.
    context_.sv = nullptr;
    return section;
  }
  // This section takes no setting: its two members are set by name after Make and must be there
  // before the run. Kind 0 is the plan, 1 the 3D view and 2 the current view.
  report::ReportPtr<> PlanPicture(std::int32_t cfg, std::int32_t kind) {
    auto section = Sections().Make("rptCADView", context_);
    auto& s = dynamic_cast<Section&>(*section);
    s.SetMember("iCfg", cfg);
    s.SetMember("View3D", kind);
    return section;
  }
  // The writes that give the recording view back its state of SetUp.
  static QStringList Restored() {
    return {"Orientation=0.1,0.2,0.3", "Target=1,2,3", "Centre=50,60", "Height=70", "Refresh"};
  }
  void ExpectViewAsBefore() const {
    EXPECT_EQ(view_.orientation, (cad::ViewAngles{0.1, 0.2, 0.3}));
    EXPECT_EQ(view_.target, (cad::Vec3{1, 2, 3}));
    EXPECT_EQ(view_.centre, (cad::Vec2{50, 60}));
    EXPECT_EQ(view_.height, 70);
  }

  std::shared_ptr<hv::Project> project_;
  SectionContext context_;
  // One object serves every GridPicture call, so a second call overwrites the values the first
  // section was made from.
  varizove::SettingView sv_;
  RecordingDesignView view_;
  std::vector<std::pair<hvPrecisionCode, std::int32_t>> kept_;
};

// The last two cases pin the rounding: 45 / 12 x 2 = 7.5 gives 8 and 39 / 12 x 2 = 6.5 gives 6.
// Rounding halves up would give 7 for the second, cutting them off 7 for the first.
TEST_F(CadPictures, PicturePixelsAreTwiceTheScreenPixelsHalvesToEven) {
  EXPECT_EQ(PicturePixels(9000, 15), 1200);
  EXPECT_EQ(PicturePixels(4350, 15), 580);
  EXPECT_EQ(PicturePixels(10200, 15), 1360);
  EXPECT_EQ(PicturePixels(6105, 15), 814);
  EXPECT_EQ(PicturePixels(45, 12), 8);  // 7.5
  EXPECT_EQ(PicturePixels(39, 12), 6);  // 6.5
}

TEST_F(CadPictures, OneGridInTheValuesModeCallsInOrderAndGivesTheViewBack) {
  view_.active = 7;
  auto section = GridPicture(0, 3);
  const auto document = RunFixed(*section);
  EXPECT_TRUE(document->errors.empty());
  const QString cfg = QString::number(ConfigurationID(1));
  // The whole sequence is compared, so an added, dropped or moved call fails. The result is
  // removed once before drawing and once after; then the grids, the configuration and the view
  // come back in that order. The "0" in AddResult is the pattern for no decimals.
  QStringList expected = {"ChangeConfiguration(" + cfg + ")",
                          "ShowGrids(0)",
                          "RemoveResult",
                          QStringLiteral("ShowGrid(%1,1)").arg(GridID(0)),
                          "AddResult(0,VALUES,1,-1,1,0,1)",
                          QStringLiteral("Orientation=%1,0,0").arg(M_PI / 2),
                          "ZoomGridOrSpacing(0)",
                          "Render 1200x580 -20,-10 20,10",
                          "RemoveResult",
                          "ShowGrids(1)",
                          "ChangeConfiguration(7)"};
  expected << Restored();
  EXPECT_EQ(view_.calls, expected);
  ExpectViewAsBefore();
  EXPECT_EQ(view_.active, 7);
  auto* image = section->Find<report::Image>("imgGrid");
  ASSERT_TRUE(image->Picture());
  // The size follows from PicturePixels: 9000 and 4350 at 15 give 1200 and 580.
  EXPECT_EQ(image->Picture()->size(), QSize(1200, 580));
  EXPECT_EQ(TextsOf(*document, "txtCalculation"), QStringList{"T (lux)"});
}

TEST_F(CadPictures, IsoModeAndRangesOfGrids) {
  auto iso = GridPicture(1, 4, hvLuminance);
  (void)RunFixed(*iso);
  EXPECT_TRUE(view_.calls.contains("AddResult2(1,ISO,1,-1,2,0.00,1)")) << view_.calls.join('\n').toStdString();
  // The bracket in the filter matters: without it the AddResult2 call expected above would match
  // too.
  EXPECT_TRUE(view_.calls.filter("AddResult(").isEmpty());

  view_.calls.clear();
  auto range = GridPicture(1, 3, hvLuminance, 1, -1, 2, 4);
  (void)RunFixed(*range);
  // Within a range the block names carry the grid's index, VALUES2 to VALUES4, so that the results
  // can stand in the drawing together.
  EXPECT_EQ(view_.calls.filter("AddResult("),
            (QStringList{"AddResult(2,VALUES2,1,-1,2,0.00,1)", "AddResult(3,VALUES3,1,-1,2,0.00,1)",
                         "AddResult(4,VALUES4,1,-1,2,0.00,1)"}));
  EXPECT_EQ(view_.calls.filter("ShowGrid("),
            (QStringList{QStringLiteral("ShowGrid(%1,1)").arg(GridID(2)), QStringLiteral("ShowGrid(%1,1)").arg(GridID(3)),
                         QStringLiteral("ShowGrid(%1,1)").arg(GridID(4))}));
  // Turned and zoomed to the setting's grid, not to those of the range.
  EXPECT_TRUE(view_.calls.contains("ZoomGridOrSpacing(1)"));
  // Grid 1 is not banked, hence the zeros.
  EXPECT_TRUE(view_.calls.contains("Orientation=0,0,0"));

  view_.calls.clear();
  // A start above the end is an empty range: nothing is drawn, yet the view is still given back.
  auto empty = GridPicture(1, 3, hvLuminance, 1, -1, 4, 2);
  (void)RunFixed(*empty);
  EXPECT_TRUE(view_.calls.filter("AddResult").isEmpty());
  // "ShowGrid(" with its bracket does not match the ShowGrids calls, which are still made.
  EXPECT_TRUE(view_.calls.filter("ShowGrid(").isEmpty());
  ExpectViewAsBefore();
}

TEST_F(CadPictures, NoConfigurationTouchesNothingAndNoneBeforeIsGivenBack) {
  // A setting with configuration -1 has nothing to show: the view gets no call at all, not even
  // the restoring ones, and the image stays empty.
  auto section = GridPicture(0, 3, hvIlluminance, -1);
  (void)RunFixed(*section);
  EXPECT_TRUE(view_.calls.isEmpty());
  EXPECT_FALSE(section->Find<report::Image>("imgGrid")->Picture());

  // Here -1 is the view's own state: no configuration was active, and that is what must be handed
  // back.
  view_.active = -1;
  section = GridPicture(0, 3);
  (void)RunFixed(*section);
  EXPECT_TRUE(view_.calls.contains("ChangeConfiguration(-1)"));
  EXPECT_EQ(view_.active, -1);
}

TEST_F(CadPictures, CaptionsOfTheQuantities) {
  struct Case {
    std::int32_t code, ext;
    QString caption;
  };
  const Case cases[] = {
      {hvIlluminance, -1, "T (lux)"},
      {hvLuminance, -1, QString::fromUtf8("T (cd/m²)")},
      {hvIntensity, -1, "T (Cd)"},
      {hvRadialIlluminance, 0, "T (lux) (Camera position : 1.500, -2.000, 12.250)"},
      {hvHemiCylindric, 1, QString::fromUtf8("T (lux) (Direction at 90°)")},
  };
  for (const Case& c : cases) {
    // The section is not run: the caption is in the field as soon as the section is made. The
    // meaning of ext depends on the quantity, a camera's index for the radial illuminance and a
    // direction's for the hemicylindric.
    auto section = GridPicture(0, 3, c.code, 1, c.ext);
    EXPECT_EQ(section->Find<report::Field>("txtCalculation")->Text(), c.caption);
  }
}

TEST_F(CadPictures, AFailingStepStillGivesTheViewBack) {
  // The steps fail at different depths: AddResult before the view is turned, the zoom after it,
  // and Render when everything is set up.
  for (const char* step : {"ZoomGridOrSpacing", "AddResult", "Render"}) {
    // A fresh view clears the calls and state of the step before; it is assigned in place, so the
    // context's pointer stays good.
    view_ = RecordingDesignView{};
    view_.active = 3;
    view_.failAt = step;
    auto section = GridPicture(0, 3);
    const auto document = RunFixed(*section);
    // The failure does not leave the run; it ends up in the document's error list.
    EXPECT_FALSE(document->errors.empty()) << step;
    // Eight calls are the three that undo the drawing plus the five of Restored().
    const QStringList tail = view_.calls.mid(view_.calls.size() - 8);
    QStringList expected = {"RemoveResult", "ShowGrids(1)", "ChangeConfiguration(3)"};
    expected << Restored();
    EXPECT_EQ(tail, expected) << step;
    ExpectViewAsBefore();
    EXPECT_EQ(view_.active, 3);
  }
}

TEST_F(CadPictures, EachSectionKeepsTheViewItWasMadeFrom) {
  auto first = GridPicture(0, 3, hvIlluminance, 0);
  // Both sections are made before either runs, and this call overwrites sv_. Had the first kept a
  // reference to it, its run would draw grid 1 as ISO with configuration 1.
  auto second = GridPicture(1, 4, hvLuminance, 1);
  (void)RunFixed(*first);
  EXPECT_TRUE(view_.calls.contains(QStringLiteral("ChangeConfiguration(%1)").arg(ConfigurationID(0))));
  EXPECT_TRUE(view_.calls.contains("AddResult(0,VALUES,0,-1,1,0,1)"));
  view_.calls.clear();
  (void)RunFixed(*second);
  EXPECT_TRUE(view_.calls.contains("AddResult2(1,ISO,1,-1,2,0.00,1)"));
  EXPECT_EQ(first->Find<report::Field>("txtCalculation")->Text(), "T (lux)");
}

// ------------------------------------------------------------------ rptCADView

TEST_F(CadPictures, FreeProjectViewsAndTheCurrentView) {
  view_.active = 5;
  auto plan = PlanPicture(1, 0);
  auto document = RunFixed(*plan);
  EXPECT_TRUE(document->errors.empty());
  // Unlike the grid picture, this one neither hides grids nor removes results, so only the
  // configuration and the view need giving back.
  QStringList expected = {QStringLiteral("ChangeConfiguration(%1)").arg(ConfigurationID(1)), "VTOP",
                          "Zoom A 0 0", "Render 1360x814 -20,25 120,95", "ChangeConfiguration(5)"};
  expected << Restored();
  EXPECT_EQ(view_.calls, expected);
  EXPECT_EQ(TextsOf(*document, "lblCADView"), QStringList{"Plan view"});
  EXPECT_EQ(TextsOf(*document, "lblCfg"), QStringList{QStringLiteral("Configuration (%1)").arg(ConfigurationID(1))});
  EXPECT_EQ(plan->Find<report::Image>("imgCAD")->Picture()->size(), QSize(1360, 814));
  ExpectViewAsBefore();

  // The log is emptied between runs, or the checks below would also find the calls of the plan.
  view_.calls.clear();
  // A description takes the place of the word "Configuration" in the label; the ID in brackets
  // stays.
  Check((*project_->Configurations()->Item(0))->Description(hv::Text(u"Evening")));
  // The current view is rendered as it stands, with no turn and no zoom.
  auto current = PlanPicture(0, 2);
  document = RunFixed(*current);
  EXPECT_TRUE(view_.calls.filter(QRegularExpression("^(V|Zoom|Orientation)")).size() == 1);  // the restore only
  EXPECT_EQ(TextsOf(*document, "lblCADView"), QStringList{"Current view"});
  EXPECT_EQ(TextsOf(*document, "lblCfg"), QStringList{QStringLiteral("Evening (%1)").arg(ConfigurationID(0))});

  view_.calls.clear();
  auto iso = PlanPicture(0, 1);
  document = RunFixed(*iso);
  EXPECT_TRUE(view_.calls.contains("VISW"));
  EXPECT_EQ(TextsOf(*document, "lblCADView"), QStringList{"3D View"});
}

TEST_F(CadPictures, StandardProjectFramesItsGridsWithoutLabel) {
  auto road = hv::Project::Create();
  Check(road->IsAStandard(true));
  auto grid = AddGrid(*road, {hvIlluminance});
  Check((*grid->StartPoint())->SetPosition(0, 0, 0));
  // Five points 5 apart span 4 x 5 = 20 and three points 2 apart span 2 x 2 = 4, the extent the
  // zoom window is worked out from.
  Check(grid->SpaceX(5));
  Check(grid->SpaceY(2));
  Check(grid->CountX(5));
  Check(grid->CountY(3));
  context_.project = road;
  auto plan = PlanPicture(0, 0);
  const auto document = RunFixed(*plan);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(document->errors.empty()) << document->errors.front().description.toStdString();
  // Grids from (0, 0) to (20, 4): 4 out on the left, 2 on the other sides,
  // each corner through the view's conversion (x + 1000 here).
  EXPECT_EQ(view_.calls.mid(1, 4), (QStringList{"VTOP", "WorldToUser", "WorldToUser", "Zoom W 996,-2 1022,6"}));
  EXPECT_TRUE(TextsOf(*document, "lblCfg").isEmpty());
}

TEST_F(CadPictures, FailureAfterTheConfigurationChangeGivesTheViewBack) {
  view_.active = 9;
  // VTOP is the first call after the change of configuration, the earliest point at which there is
  // something to give back.
  view_.failAt = "VTOP";
  auto plan = PlanPicture(0, 0);
  const auto document = RunFixed(*plan);
  EXPECT_FALSE(document->errors.empty());
  ExpectViewAsBefore();
  EXPECT_EQ(view_.active, 9);
  // Six calls: the configuration and the five of Restored().
  EXPECT_EQ(view_.calls.mid(view_.calls.size() - 6), QStringList{"ChangeConfiguration(9)"} + Restored());
}

// ------------------------------------------------------------- the real view

// One configuration and a 9 x 7 grid, 2 apart, lit by a hill of light.
std::shared_ptr<hv::Project> HillProject() {
  auto project = hv::Project::Create();
  cadtest::Added(project->Configurations());
  auto grid = cadtest::Added(project->Grids());
  cadtest::RectGrid(*grid, 0, 0, 0, 9, 7, 2);
  Check(grid->Color(cadtest::kBlue));
  Check(grid->Calculation(hvIlluminance, true));
  Check(grid->ResetResult_(0));
  // The points run row by row, nine to a row, and the hill stands over the middle of the grid, at
  // (8, 6). Point 31 is column 4, row 3: both distances are 0 and it gets 5 + 45 = 50. Corner
  // point 0 is 8 and 6 away: 5 + 45 x exp(-2.5), about 8.7.
  for (std::int32_t i = 0; i < 63; ++i) {
    const float dx = 2.0f * static_cast<float>(i % 9) - 8, dy = 2.0f * static_cast<float>(i / 9) - 6;
    Check(grid->IncreaseResult_(5 + 45 * std::exp(-(dx * dx + dy * dy) / 40), hvIlluminance, 0, i));
  }
  project->ResetRecalculate(false);
  return project;
}

// Runs the same sections through the CAD link and a widget instead of the recording view, so here
// the state of the real view is compared, not a list of calls.
class RealDesignView : public CadPictures {
 protected:
  void SetUp() override {
    // The base comes first, because it puts its own project and the recording view into the
    // context; both are replaced below.
    CadPictures::SetUp();
    project_ = HillProject();
    context_.project = project_;
    widget_.resize(640, 400);
    // The link gets its view and host before the project is handed over and before the design view
    // is built on it.
    link_.View(&control_);
    host_.project = project_;
    link_.Host(&host_);
    link_.Reset();
    link_.UpdateProject(project_, 0, true, -1);
    design_ = std::make_unique<CadDesignView>(link_, widget_);
    context_.designView = design_.get();
  }
  // The order of these members matters: widget_ is built from control_, and design_, which works
  // on link_ and widget_, is destroyed before them.
  cad::Control control_;
  cad::ViewWidget widget_{control_};
  varizove::CADLink link_;
  cadtest::ResultHost host_;
  std::unique_ptr<CadDesignView> design_;
};

TEST_F(RealDesignView, TheDesignViewIsTheSameAfterThePictures) {
  cad::View& view = widget_.GetView();
  // Values unlike a plain top view make a restore to some default show up as a difference.
  ASSERT_TRUE(view.Orientation({0.3, -0.2, 0.5}));
  ASSERT_TRUE(view.Centre({12, 21}));
  ASSERT_TRUE(view.Height(33));
  // A copy, not a reference, so the pictures cannot change what they are compared with. The
  // comparison is exact, without tolerance.
  const cad::View::State before = view.Current();
  const std::int32_t active = link_.IDCfg();

  auto plan = PlanPicture(0, 0);
  auto document = report::RunReport(*plan);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(view.Current(), before);
  EXPECT_EQ(link_.IDCfg(), active);
  ASSERT_TRUE(plan->Find<report::Image>("imgCAD")->Picture());
  SavePage(*document, "cad_plan_view_section");

  // Configuration 0 is passed because this project has just one; the helper's default of 1 would
  // be past its end.
  auto values = GridPicture(0, 3, hvIlluminance, 0);
  document = report::RunReport(*values);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(view.Current(), before);
  EXPECT_EQ(link_.IDCfg(), active);
  EXPECT_EQ(control_.Drawing().BlockNamed("VALUES"), nullptr);  // the result block is gone again
  SavePage(*document, "cad_values_section");
}

}  // namespace
}  // namespace hv::reports::test
