// The contouring object on a project stand-in with calculated results:
// selection and invalidation, automatic levels, curves of known shapes (plane,
// cone, masked line), shading with its bands, clipping regions, and pictures
// of shading and curves for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "project/test_contour_support.h"
#include "settings_fixture.h"

using hv::Code;
using hv::Contouring;
using hv::kDefaultRangeColors;
using hvtest::FakeProject;

namespace {

class ContouringTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    project = FakeProject::Create();
    contouring = Contouring::Create();
    ASSERT_TRUE(contouring->Project(project).ok());
  }

  // A mask whose outside outline is a rectangle from (x0, y0), size sx x sy.
  std::shared_ptr<hv::Mask> RectangleMask(float x0, float y0, float sx, float sy) {
    auto mask = *project->masks->Add();
    auto outline = *mask->Boundary(hv::hvOutsideBoundary);
    EXPECT_TRUE(outline->Type(hv::hvRectangularBoundary).ok());
    (*outline->StartPoint())->SetPosition_(x0, y0, 0);
    EXPECT_TRUE(outline->SizeX(sx).ok());
    EXPECT_TRUE(outline->SizeY(sy).ok());
    project->Calculated();
    return mask;
  }
  std::shared_ptr<hv::Mask> CircleMask(float cx, float cy, float radius) {
    auto mask = *project->masks->Add();
    auto outline = *mask->Boundary(hv::hvOutsideBoundary);
    EXPECT_TRUE(outline->Type(hv::hvCircularBoundary).ok());
    (*outline->StartPoint())->SetPosition_(cx, cy, 0);
    EXPECT_TRUE(outline->Radius(radius).ok());
    project->Calculated();
    return mask;
  }

  void SetLevels(const std::vector<float>& values) {
    contouring->Levels()->RemoveAll();
    for (float v : values) ASSERT_TRUE(contouring->Levels()->Add(v).ok());
  }

  std::vector<std::shared_ptr<hv::Curve>> CurvesOf(std::int32_t level) const {
    return (*contouring->Levels()->Item(level))->Curves()->NewEnum_();
  }

  std::shared_ptr<FakeProject> project;
  std::shared_ptr<Contouring> contouring;
};

// A cone of height 100 falling 5 per metre from local (10, 10): its iso-lines
// are circles of radius (100 - level) / 5 about that point.
float Cone(float x, float y) { return 100 - 5 * std::hypot(x - 10, y - 10); }

TEST_F(ContouringTest, DefaultsAndRefusedPuts) {
  auto fresh = Contouring::Create();
  EXPECT_EQ(fresh->Calculation(), hv::hvIlluminance);
  EXPECT_EQ(fresh->IndexOfGrid(), 0);
  EXPECT_EQ(fresh->IndexOfConfiguration(), 0);
  EXPECT_EQ(fresh->IndexOfExtension(), -1);
  EXPECT_EQ(fresh->Reference(), hv::hvGlobalSystem);
  EXPECT_EQ(fresh->MasksColor(), 0x00FFFFFFu);
  EXPECT_EQ(fresh->MaxBitmapSize(), 200);
  EXPECT_EQ(fresh->Rendering(), hv::hvColor);
  EXPECT_EQ(fresh->TypeOfCurve(), hv::hvLinearCurve);
  EXPECT_FALSE(fresh->AutoValidate());
  EXPECT_EQ(fresh->Shading(), nullptr);
  EXPECT_EQ(fresh->Project(), nullptr);
  EXPECT_EQ(fresh->Levels()->Parent(), fresh);
  EXPECT_EQ(fresh->Ranges()->Parent(), fresh);
  EXPECT_EQ(fresh->ClippingRegions()->Parent(), fresh);

  EXPECT_EQ(fresh->IndexOfConfiguration(-1), Code::E_INVALIDARG);
  EXPECT_EQ(fresh->IndexOfExtension(-2), Code::E_INVALIDARG);
  EXPECT_TRUE(fresh->IndexOfExtension(-1).ok());
  EXPECT_EQ(fresh->IndexOfGrid(-1), Code::E_INVALIDARG);
  EXPECT_EQ(fresh->MaxBitmapSize(99), Code::E_INVALIDARG);
  EXPECT_TRUE(fresh->MaxBitmapSize(100).ok());
  EXPECT_EQ(fresh->MaxBitmapSize(), 100);
  // Only a project can be handed over; null is allowed.
  EXPECT_EQ(fresh->Project(hv::Point3D::Create()), Code::E_INVALIDARG);
  EXPECT_TRUE(fresh->Project(nullptr).ok());
}

TEST_F(ContouringTest, ChangingTheSelectionDropsWhatWasGenerated) {
  hvtest::RectangularGrid(*project, 21, 11, 1, 1, [](float x, float) { return 5 + 1.75f * x; });
  CircleMask(5, 5, 2);
  auto generateAll = [&] {
    SetLevels({10, 20});
    ASSERT_TRUE(contouring->Generate().ok());
    ASSERT_NE(contouring->Shading(), nullptr);
    ASSERT_GT(contouring->Ranges()->Count(), 0);
    ASSERT_EQ(contouring->ClippingRegions()->Count(), 1);
  };
  struct Change {
    const char* what;
    std::function<hv::Status()> apply;
    bool clipping;  // the clipping regions go too
  };
  auto other = FakeProject::Create();
  const std::vector<Change> changes = {
      {"calculation", [&] { contouring->Calculation(hv::hvLuminance); return hv::Status(); }, false},
      {"configuration", [&] { return contouring->IndexOfConfiguration(1); }, false},
      {"extension", [&] { return contouring->IndexOfExtension(0); }, false},
      {"grid", [&] { return contouring->IndexOfGrid(1); }, true},
      {"project", [&] { return contouring->Project(other); }, true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Back to the first selection (in a fresh contouring), generate, then change.
    contouring = Contouring::Create();
    ASSERT_TRUE(contouring->Project(project).ok());
    generateAll();
    // Putting the value held changes nothing.
    contouring->Calculation(hv::hvIlluminance);
    ASSERT_TRUE(contouring->IndexOfConfiguration(0).ok());
    ASSERT_TRUE(contouring->IndexOfExtension(-1).ok());
    ASSERT_TRUE(contouring->IndexOfGrid(0).ok());
    ASSERT_TRUE(contouring->Project(project).ok());
    EXPECT_EQ(contouring->Levels()->Count(), 2);
    EXPECT_NE(contouring->Shading(), nullptr);

    ASSERT_TRUE(change.apply().ok());
    EXPECT_EQ(contouring->Levels()->Count(), 0);
    EXPECT_EQ(contouring->Ranges()->Count(), 0);
    EXPECT_EQ(contouring->Shading(), nullptr);
    EXPECT_EQ(contouring->ClippingRegions()->Count(), change.clipping ? 0 : 1);
  }
}

TEST_F(ContouringTest, NoProjectAndOutdatedResults) {
  auto alone = Contouring::Create();
  EXPECT_EQ(alone->GenerateLevels(), Code::E_POINTER);
  EXPECT_EQ(alone->GenerateLevels2(), Code::E_POINTER);
  EXPECT_EQ(alone->GenerateCurves(), Code::E_POINTER);
  EXPECT_EQ(alone->GenerateShading(), Code::E_POINTER);
  EXPECT_EQ(alone->GenerateClippingRegions(), Code::E_POINTER);
  EXPECT_EQ(alone->Generate(), Code::E_POINTER);
  float min = 0, max = 0;
  EXPECT_EQ(alone->GetMinMaxValue_(min, max), Code::E_POINTER);

  hvtest::RectangularGrid(*project, 3, 3, 1, 1, [](float x, float) { return x; });
  SetLevels({1});
  ASSERT_TRUE(project->Recalculate(true).ok());  // results out of date
  for (auto generate : {&Contouring::GenerateLevels, &Contouring::GenerateLevels2,
                        &Contouring::GenerateCurves, &Contouring::GenerateShading}) {
    const hv::Status s = (contouring.get()->*generate)();
    EXPECT_EQ(s, Code::NotCalculated);
    EXPECT_EQ(s.source(), "HVCompute.Contouring");
  }
  EXPECT_EQ(std::string(hv::Status(Code::NotCalculated).text()), "No calculated");
  // The outlines do not depend on results.
  EXPECT_TRUE(contouring->GenerateClippingRegions().ok());
}

TEST_F(ContouringTest, AutomaticLevelsFromOneOrAllConfigurations) {
  // Configuration 0 runs from 3.2 to 47.8 along x.
  auto grid = hvtest::RectangularGrid(*project, 2, 2, 1, 1,
                                      [](float x, float) { return 3.2f + 44.6f * x; });
  ASSERT_TRUE(contouring->GenerateLevels().ok());
  EXPECT_EQ(contouring->Levels()->Values(),
            (std::vector<float>{5, 10, 15, 20, 25, 30, 35, 40, 45}));
  float min = 0, max = 0;
  ASSERT_TRUE(contouring->GetMinMaxValue_(min, max).ok());
  EXPECT_FLOAT_EQ(min, 3.2f);
  EXPECT_FLOAT_EQ(max, 47.8f);

  // Configuration 1 from 20 to 100: together 3.2 to 100 gives 10 .. 90.
  ASSERT_TRUE(project->AddConfiguration());
  hvtest::Fill(*grid, 1, [](float x, float) { return 20 + 80 * x; });
  project->Calculated();
  ASSERT_TRUE(contouring->GenerateLevels2().ok());
  EXPECT_EQ(contouring->Levels()->Values(), (std::vector<float>{10, 20, 30, 40, 50, 60, 70, 80, 90}));

  // A grid that does not exist: its failure, with nothing left behind.
  ASSERT_TRUE(contouring->IndexOfGrid(3).ok());
  SetLevels({1});
  EXPECT_EQ(contouring->GenerateLevels(), Code::IndexOutOfLimit);
  EXPECT_EQ(contouring->Levels()->Count(), 0);
}

TEST_F(ContouringTest, AutomaticLevelsNeedAConfigurationAndLeaveFlatResultsAlone) {
  auto grid = hvtest::RectangularGrid(*project, 3, 3, 1, 1, [](float, float) { return 0.0f; });
  ASSERT_TRUE(contouring->GenerateLevels().ok());
  EXPECT_EQ(contouring->Levels()->Count(), 0);

  auto empty = FakeProject::Create();
  ASSERT_TRUE(empty->grids->Add().ok());
  empty->Calculated();
  ASSERT_TRUE(contouring->Project(empty).ok());
  EXPECT_EQ(contouring->GenerateLevels2(), Code::E_INVALIDARG);
}

TEST_F(ContouringTest, AutoValidateKeepsLevelsStrictlyInsideTheRange) {
  hvtest::RectangularGrid(*project, 2, 2, 1, 1, [](float x, float) { return 2 + 38 * x; });
  contouring->AutoValidate(true);
  EXPECT_EQ(contouring->Levels()->Add(2).status(), Code::OutOfRange);
  EXPECT_EQ(contouring->Levels()->Add(40).status(), Code::OutOfRange);
  EXPECT_TRUE(contouring->Levels()->Add(3).ok());
  // Validation reads the selected result: its failure comes back.
  ASSERT_TRUE(contouring->IndexOfConfiguration(4).ok());
  EXPECT_EQ(contouring->Levels()->Add(5).status(), Code::IndexOutOfLimit);
  contouring->AutoValidate(false);
  EXPECT_TRUE(contouring->Levels()->Add(5).ok());
}

TEST_F(ContouringTest, ConeGivesCirclesAndCornerArcs) {
  // 20 x 20 m at (100, 50): the circles' centre is (110, 60).
  hvtest::RectangularGrid(*project, 21, 21, 1, 1, Cone, 100, 50);
  SetLevels({30, 50, 75});  // radii 14, 10 and 5
  ASSERT_TRUE(contouring->GenerateCurves().ok());

  // Radius 14 leaves the square: four arcs across its corners.
  const auto arcs = CurvesOf(0);
  ASSERT_EQ(arcs.size(), 4u);
  for (const auto& arc : arcs) EXPECT_FALSE(arc->IsClosed());
  // Radius 10 touches the four sides at grid points (their value is the level)
  // and radius 5 lies inside: one closed curve each.
  for (std::int32_t level : {1, 2}) {
    const float radius = level == 1 ? 10 : 5;
    const auto curves = CurvesOf(level);
    ASSERT_EQ(curves.size(), 1u) << radius;
    EXPECT_TRUE(curves[0]->IsClosed());
    for (const hv::Vec3f& p : curves[0]->Points_())
      EXPECT_NEAR(std::hypot(p.x - 110, p.y - 60), radius, 0.03f);
    EXPECT_EQ(curves[0]->Parent()->Parent(), *contouring->Levels()->Item(level));
  }
  // Nothing is left over in the segment lists.
  EXPECT_EQ((*contouring->Levels()->Item(1))->CountSegments_(), 0);

  // The same in the grid's own frame, and smoothed: still circles, now about (10, 10).
  contouring->Reference(hv::hvLocalSystem);
  contouring->TypeOfCurve(hv::hvSplineCurve);
  ASSERT_TRUE(contouring->GenerateCurves().ok());
  const auto smooth = CurvesOf(2);
  ASSERT_EQ(smooth.size(), 1u);
  EXPECT_TRUE(smooth[0]->IsClosed());
  for (const hv::Vec3f& p : smooth[0]->Points_()) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 10), 5, 0.04f);
}

TEST_F(ContouringTest, LocalReferenceOfAPlane) {
  // v = local x; level 10.5 runs along global x = 110.5, local x = 10.5.
  hvtest::RectangularGrid(*project, 21, 11, 1, 1, [](float x, float) { return x; }, 100, 50);
  SetLevels({10.5f});
  ASSERT_TRUE(contouring->GenerateCurves().ok());
  ASSERT_EQ(CurvesOf(0).size(), 1u);
  for (const hv::Vec3f& p : CurvesOf(0)[0]->Points_()) EXPECT_FLOAT_EQ(p.x, 110.5f);

  contouring->Reference(hv::hvLocalSystem);
  ASSERT_TRUE(contouring->GenerateCurves().ok());
  const auto line = CurvesOf(0)[0];
  EXPECT_EQ(line->Count(), 11);
  for (const hv::Vec3f& p : line->Points_()) {
    EXPECT_FLOAT_EQ(p.x, 10.5f);
    EXPECT_FLOAT_EQ(p.z, 0);
  }
  std::vector<float> ys;
  for (const hv::Vec3f& p : line->Points_()) ys.push_back(p.y);
  std::sort(ys.begin(), ys.end());
  EXPECT_FLOAT_EQ(ys.front(), 0);
  EXPECT_FLOAT_EQ(ys.back(), 10);
}

TEST_F(ContouringTest, MasksCutTheCurves) {
  // v = x on 10 x 10 m; level 5.5 is the line x = 5.5, y from 0 to 10. The
  // mask covers the band 3 <= y <= 6 across the grid.
  auto grid = hvtest::RectangularGrid(*project, 11, 11, 1, 1, [](float x, float) { return x; });
  auto mask = RectangleMask(-1, 3, 12, 3);
  struct Case {
    bool masksOn, enabled;
    hv::hvCurveType type;
    std::vector<std::pair<float, float>> spans;  // y extent of each curve, by lower end
  };
  const std::vector<Case> cases = {
      {true, true, hv::hvLinearCurve, {{0, 3}, {6, 10}}},
      {true, true, hv::hvSplineCurve, {{0, 3}, {6, 10}}},
      {false, true, hv::hvLinearCurve, {{0, 10}}},
      {true, false, hv::hvLinearCurve, {{0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.masksOn << c.enabled << c.type);
    ASSERT_TRUE(grid->MasksON(c.masksOn).ok());
    ASSERT_TRUE(mask->Enabled(c.enabled).ok());
    project->Calculated();
    contouring->TypeOfCurve(c.type);
    SetLevels({5.5f});
    ASSERT_TRUE(contouring->GenerateCurves().ok());
    std::vector<std::pair<float, float>> spans;
    for (const auto& curve : CurvesOf(0)) {
      float low = 1e9f, high = -1e9f;
      for (const hv::Vec3f& p : curve->Points_()) {
        EXPECT_NEAR(p.x, 5.5f, 1e-5f);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
      }
      spans.emplace_back(low, high);
    }
    std::sort(spans.begin(), spans.end());
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_NEAR(spans[i].first, c.spans[i].first, 1e-4f);
      EXPECT_NEAR(spans[i].second, c.spans[i].second, 1e-4f);
    }
  }
}

TEST_F(ContouringTest, PolarCurvesFollowTheArcs) {
  // A quarter disc about (50, 50): radii 2 .. 6, angles 0 .. 90 degrees, value =
  // the angle in degrees. Level 42 is a ray; its points sit on the grid's arcs.
  hvtest::PolarGrid(*project, 5, 10, 1, 10, 2,
                    [](float x, float y) { return std::atan2(y, x) * 57.295776f; }, 50, 50);
  SetLevels({42});
  ASSERT_TRUE(contouring->GenerateCurves().ok());
  ASSERT_EQ(CurvesOf(0).size(), 1u);
  const auto ray = CurvesOf(0)[0];
  EXPECT_EQ(ray->Count(), 5);
  for (const hv::Vec3f& p : ray->Points_()) {
    const float rho = std::hypot(p.x - 50, p.y - 50);
    EXPECT_NEAR(rho, std::round(rho), 1e-4f);
    EXPECT_NEAR(std::atan2(p.y - 50, p.x - 50) * 57.295776f, 42, 0.3f);
  }
}

TEST_F(ContouringTest, ShadingSizesBandsAndColours) {
  // 20 x 10 m, v = 5 + 1.75 x: from 5 to 40.
  hvtest::RectangularGrid(*project, 21, 11, 1, 1, [](float x, float) { return 5 + 1.75f * x; });
  SetLevels({10, 20, 30});
  ASSERT_TRUE(contouring->GenerateShading().ok());
  const auto image = contouring->Shading();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 200);
  EXPECT_EQ(image->height, 100);
  EXPECT_EQ(image->Pixel(10, 50), kDefaultRangeColors[0]);
  EXPECT_EQ(image->Pixel(60, 50), kDefaultRangeColors[5]);
  EXPECT_EQ(image->Pixel(120, 50), kDefaultRangeColors[10]);
  EXPECT_EQ(image->Pixel(190, 50), kDefaultRangeColors[16]);

  const auto ranges = contouring->Ranges();
  ASSERT_EQ(ranges->Count(), 4);
  const struct {
    float min, max;
    std::size_t color;
  } expected[] = {{5, 10, 0}, {10, 20, 5}, {20, 30, 10}, {30, 40, 16}};
  for (std::int32_t i = 0; i < 4; ++i) {
    auto band = *ranges->Item(i);
    EXPECT_FLOAT_EQ(band->Min(), expected[i].min);
    EXPECT_FLOAT_EQ(band->Max(), expected[i].max);
    EXPECT_EQ(band->Color(), kDefaultRangeColors[expected[i].color]);
  }
  // The colour table keeps its entries: a true-colour picture shows them as they are.
  EXPECT_EQ(contouring->RangeColors(), kDefaultRangeColors);

  // The lowest value on the lowest level: no band below it.
  SetLevels({5, 20});
  ASSERT_TRUE(contouring->GenerateShading().ok());
  ASSERT_EQ(ranges->Count(), 2);
  EXPECT_FLOAT_EQ((*ranges->Item(0))->Min(), 5);
  EXPECT_FLOAT_EQ((*ranges->Item(0))->Max(), 20);
  EXPECT_EQ((*ranges->Item(0))->Color(), kDefaultRangeColors[8]);  // stride 8

  // Own colours paint the picture and the bands.
  std::vector<hv::OleColor> mine(17);
  for (std::size_t i = 0; i < mine.size(); ++i) mine[i] = static_cast<hv::OleColor>(0x10101 * i);
  ASSERT_TRUE(contouring->RangeColors(std::span<const hv::OleColor>(mine)).ok());
  ASSERT_TRUE(contouring->GenerateShading().ok());
  EXPECT_EQ(contouring->Shading()->Pixel(190, 50), 0x101010u);
  EXPECT_EQ((*ranges->Item(1))->Color(), 0x101010u);
}

TEST_F(ContouringTest, GreyShadingHasNoBands) {
  // 40 at x = 0 falling to 0 at x = 10 and beyond.
  hvtest::RectangularGrid(*project, 21, 11, 1, 1,
                          [](float x, float) { return std::max(0.0f, 40 - 4 * x); });
  SetLevels({10});
  contouring->Rendering(hv::hvGrey);
  ASSERT_TRUE(contouring->GenerateShading().ok());
  const auto image = contouring->Shading();
  EXPECT_EQ(image->Pixel(0, 99), 0x00C8C8C8u);    // the maximum: 200, 200, 200
  EXPECT_EQ(image->Pixel(50, 99), 0x00646464u);   // x = 5: 20 -> 100
  EXPECT_EQ(image->Pixel(150, 40), 0x00000000u);  // 0: black
  EXPECT_EQ(contouring->Ranges()->Count(), 0);
}

TEST_F(ContouringTest, MaskedPixelsTakeTheMasksColour) {
  auto grid = hvtest::RectangularGrid(*project, 21, 11, 1, 1, [](float x, float) { return x; }, 100, 50);
  CircleMask(105, 55, 2);  // global: local (5, 5)
  SetLevels({10});
  contouring->MasksColor(0x00123456);
  ASSERT_TRUE(contouring->GenerateShading().ok());
  EXPECT_EQ(contouring->Shading()->Pixel(50, 49), 0x00123456u);  // local (5, 5)
  EXPECT_EQ(contouring->Shading()->Pixel(50, 9), kDefaultRangeColors[0]);  // local (5, 9)
  ASSERT_TRUE(grid->MasksON(false).ok());
  project->Calculated();
  ASSERT_TRUE(contouring->GenerateShading().ok());
  EXPECT_EQ(contouring->Shading()->Pixel(50, 49), kDefaultRangeColors[0]);
}

TEST_F(ContouringTest, PolarShadingSizes) {
  struct Case {
    std::int32_t angles;
    std::int32_t width, height;
  };
  // Ten-degree steps in the settings' degrees: 36 steps a disc, 18 a half, 9 a quarter.
  for (const Case& c : {Case{37, 200, 200}, Case{19, 200, 100}, Case{10, 200, 200}}) {
    auto p = FakeProject::Create();
    hvtest::PolarGrid(*p, 5, c.angles, 2, 10, 2, [](float x, float y) { return std::hypot(x, y); });
    auto view = Contouring::Create();
    ASSERT_TRUE(view->Project(p).ok());
    ASSERT_TRUE(view->Levels()->Add(6).ok());
    ASSERT_TRUE(view->GenerateShading().ok());
    EXPECT_EQ(view->Shading()->width, c.width);
    EXPECT_EQ(view->Shading()->height, c.height);
  }
}

TEST_F(ContouringTest, ShadingRefusals) {
  // No level.
  hvtest::RectangularGrid(*project, 21, 11, 1, 1, [](float, float) { return 0.0f; });
  EXPECT_EQ(contouring->GenerateShading(), Code::E_INVALIDARG);
  // Grey with a maximum of 0.
  SetLevels({1});
  contouring->Rendering(hv::hvGrey);
  EXPECT_EQ(contouring->GenerateShading(), Code::E_INVALIDARG);
  EXPECT_EQ(contouring->Shading(), nullptr);
  // A grid of one row.
  contouring->Rendering(hv::hvColor);
  hvtest::RectangularGrid(*project, 21, 1, 1, 1, [](float x, float) { return x; });
  ASSERT_TRUE(contouring->IndexOfGrid(1).ok());
  SetLevels({1});
  EXPECT_EQ(contouring->GenerateShading(), Code::E_INVALIDARG);
  EXPECT_EQ(contouring->Ranges()->Count(), 0);
  EXPECT_EQ(contouring->Shading(), nullptr);
  // A failing step stops Generate before the clipping regions.
  CircleMask(5, 5, 1);
  EXPECT_EQ(contouring->Generate(), Code::E_INVALIDARG);
  EXPECT_EQ(contouring->ClippingRegions()->Count(), 0);
}

TEST_F(ContouringTest, ClippingRegionsOfTheEnabledMasks) {
  auto grid = hvtest::RectangularGrid(*project, 11, 11, 1, 1, [](float x, float) { return x; }, 100, 50);
  CircleMask(105, 55, 2);
  RectangleMask(101, 52, 3, 2);
  auto disabled = CircleMask(0, 0, 1);
  ASSERT_TRUE(disabled->Enabled(false).ok());
  auto triangle = *project->masks->Add();
  auto outline = *triangle->Boundary(hv::hvOutsideBoundary);
  ASSERT_TRUE(outline->Type(hv::hvPolylineBoundary).ok());
  ASSERT_TRUE(outline->AddPosition(-1, 100, 50).ok());
  ASSERT_TRUE(outline->AddPosition(-1, 102, 50).ok());
  ASSERT_TRUE(outline->AddPosition(-1, 100, 52).ok());
  // A ring: the inside outline gives a region of its own.
  auto ring = CircleMask(108, 58, 2);
  auto hole = *ring->Boundary(hv::hvInsideBoundary);
  ASSERT_TRUE(hole->Type(hv::hvCircularBoundary).ok());
  (*hole->StartPoint())->SetPosition_(108, 58, 0);
  ASSERT_TRUE(hole->Radius(1).ok());

  ASSERT_TRUE(contouring->GenerateClippingRegions().ok());
  const auto regions = contouring->ClippingRegions();
  ASSERT_EQ(regions->Count(), 5);
  const std::vector<std::int32_t> counts = {37, 5, 4, 37, 37};
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ((*regions->Item(i))->Count(), counts[static_cast<std::size_t>(i)]) << i;

  auto circle = *regions->Item(0);
  EXPECT_FLOAT_EQ(*circle->x(0), 107);
  EXPECT_FLOAT_EQ(*circle->y(0), 55);
  EXPECT_NEAR(*circle->x(9), 105, 1e-5f);  // 90 degrees
  EXPECT_NEAR(*circle->y(9), 57, 1e-5f);
  EXPECT_NEAR(*circle->x(36), *circle->x(0), 1e-5f);
  EXPECT_NEAR(*circle->y(36), *circle->y(0), 1e-5f);
  auto rectangle = *regions->Item(1);
  EXPECT_FLOAT_EQ(*rectangle->x(0), 101);
  EXPECT_FLOAT_EQ(*rectangle->y(0), 52);
  EXPECT_FLOAT_EQ(*rectangle->x(2), 104);
  EXPECT_FLOAT_EQ(*rectangle->y(2), 54);
  EXPECT_FLOAT_EQ(*rectangle->x(4), 101);
  EXPECT_FLOAT_EQ(*(*regions->Item(4))->x(0), 109);  // the hole, radius 1

  // In the grid's frame.
  contouring->Reference(hv::hvLocalSystem);
  ASSERT_TRUE(contouring->GenerateClippingRegions().ok());
  EXPECT_NEAR(*(*regions->Item(0))->x(0), 7, 1e-5f);
  EXPECT_NEAR(*(*regions->Item(0))->y(0), 5, 1e-5f);

  // Nothing while the grid ignores masks.
  ASSERT_TRUE(grid->MasksON(false).ok());
  ASSERT_TRUE(contouring->GenerateClippingRegions().ok());
  EXPECT_EQ(regions->Count(), 0);
}

// --- Pictures ----------------------------------------------------------------------------------

TEST_F(ContouringTest, PictureOfAConeWithAMaskAndSmoothCurves) {
  // A cone on 20 x 14 m at (100, 50) with a rectangular mask cutting the curves.
  hvtest::RectangularGrid(*project, 41, 29, 0.5f, 0.5f, Cone, 100, 50);
  RectangleMask(112, 52, 4, 3);
  ASSERT_TRUE(contouring->GenerateLevels().ok());
  EXPECT_GE(contouring->Levels()->Count(), 4);
  contouring->TypeOfCurve(hv::hvSplineCurve);
  contouring->Reference(hv::hvLocalSystem);
  ASSERT_TRUE(contouring->MaxBitmapSize(400).ok());
  ASSERT_TRUE(contouring->Generate().ok());
  EXPECT_EQ(contouring->ClippingRegions()->Count(), 1);

  hv::ShadingGrid geometry;
  geometry.countX = 41;
  geometry.countY = 29;
  geometry.spaceX = geometry.spaceY = 0.5f;
  geometry.values.assign(41 * 29, 0);
  const hv::ShadingLayout layout = *hv::LayoutShading(geometry, 400);
  ASSERT_EQ(contouring->Shading()->width, layout.width);
  ASSERT_EQ(contouring->Shading()->height, layout.height);
  const hv::RgbImage picture = hvtest::WithCurves(*contouring, layout);
  EXPECT_TRUE(hvtest::WritePng(hvtest::PicturePath("contouring_cone_masked.png"), picture));
}

TEST_F(ContouringTest, PictureOfAHalfDiscAndItsIsoLines) {
  // Half a disc about the origin, radii 1 .. 9, value falling away from (3, 4).
  hvtest::PolarGrid(*project, 9, 19, 1, 10, 1,
                    [](float x, float y) { return 50 - 4 * std::hypot(x - 3, y - 4); });
  ASSERT_TRUE(contouring->GenerateLevels().ok());
  contouring->Reference(hv::hvLocalSystem);
  ASSERT_TRUE(contouring->MaxBitmapSize(400).ok());
  ASSERT_TRUE(contouring->Generate().ok());
  EXPECT_EQ(contouring->Shading()->height, 200);
  const hv::ShadingLayout layout{400, 200, 18.0f / 400, -9, 0};
  const hv::RgbImage picture = hvtest::WithCurves(*contouring, layout);
  EXPECT_TRUE(hvtest::WritePng(hvtest::PicturePath("contouring_half_disc.png"), picture));
}

}  // namespace
