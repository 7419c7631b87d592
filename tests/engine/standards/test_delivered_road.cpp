// The delivered standard surface and generic road luminaire through the
// engine's own path: a CEN 2004 road in a project, generated and calculated,
// shows the luminance real roads have.
#include <gtest/gtest.h>

#include <string>

#include "engine/hvcompute.h"
#include "engine/standards/standard_project.h"
#include "settings_fixture.h"

namespace {

using namespace hv;

class DeliveredRoad : public hvtest::SettingsFixture {};

TEST_F(DeliveredRoad, R3AndTheGenericWideRoadLuminaireLightATwoLaneRoad) {
  const std::string folder = std::string(HV_BIN_DIR) + "/Matrices/";
  for (hvMatrixFormat f : {hvROADFormat, hvEULUMDATFormat})
    ASSERT_TRUE(settings().MatrixPath(f, Text(Utf8ToUtf16(folder))).ok());
  auto project = Project::Create();
  ASSERT_TRUE(project->IsAStandard(true).ok());
  auto road = std::dynamic_pointer_cast<StandardProject>(*project->Standard());
  ASSERT_TRUE(road);
  ASSERT_TRUE(road->Type(hvCEN2004Standard).ok());
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(road->CountLanes(2).ok());
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 0.0f).ok());
  auto surface = *road->RoadSurface();
  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  ASSERT_TRUE(surface->Qo(0.07f).ok());
  // The catalogue's row: the generic wide road luminaire, HPS 100 W, 10.7 klm.
  Fixture& f = *road->Slot_(0);
  ASSERT_TRUE(f.Format(hvEULUMDATFormat).ok());
  ASSERT_TRUE(f.Matrix(u"GenericRoadWide").ok());
  ASSERT_TRUE(f.Flux(10.7f).ok());
  ASSERT_TRUE(f.MF(0.8f).ok());
  ASSERT_TRUE(project->CalculateAll().ok());
  float lave = -1;
  for (std::int32_t i = 0; i < project->Grids()->Count() && lave < 0; ++i) {
    auto grid = *project->Grids()->Item(i);
    if (grid->Calculation(hvLuminance).value_or(false)) lave = grid->Summary(hvLuminance, hvAAve, 0).value();
  }
  // A luminaire of 10.7 klm every 30 m over 7 m of R3 (Qo 0.07): about
  // 0.07 x 10700 x 0.8 x 0.5 / (30 x 7) = 1.4 cd/m2 with a utilisation of a
  // half; what any real road has, far from the hundreds a flux in lm gives.
  RecordProperty("LAve", std::to_string(lave));
  EXPECT_GT(lave, 0.3f);
  EXPECT_LT(lave, 3.0f);
}

}  // namespace
