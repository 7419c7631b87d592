// Aiming agrees with the light: where a group says a luminaire aims
// (GetTarget, which the drawing and the aiming dialogs show) is where the
// calculation puts its beam, for aiming in every quadrant.
#include <gtest/gtest.h>

#include <algorithm>

#include "../settings_fixture.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGrid;
using hvtest::AddFreeGroup;
using hvtest::GridValue;

class CalcAiming : public hvtest::SettingsFixture {};

TEST_F(CalcAiming, AnAimedBeamLightsItsTargetAndNotTheTargetTurnedRoundTheNadir) {
  // beam.mat: 1000 (1 - (g / 10 deg)^2) cd/klm within 10 degrees of the axis,
  // nothing beyond. Hung 10 m above the plane with its axis 22 to 36 degrees
  // off the nadir, it lights the plane most a little towards the nadir from
  // where the axis meets it, since E = I cos^3(theta) / h^2 grows towards the
  // nadir: the target gets 97 to 99 % of the maximum (worked out over the
  // plane every 5 cm with the beam above). The point turned half round the
  // nadir lies twice the tilt, over 40 degrees, off the axis: no light.
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  ASSERT_TRUE(settings().MaxPoints(121 * 121).ok());
  const struct {
    float azimuth, inclination, rotation;
  } cases[] = {{30, 25, 0}, {120, 30, 10}, {210, 20, -10}, {300, 35, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "azimuth " << c.azimuth << " inclination "
                                    << c.inclination << " rotation " << c.rotation);
    auto scene = hvtest::FakeProject::Create();
    auto group = AddFreeGroup(*scene->AddConfiguration(), "beam.mat", 1, 1,
                              {{0, 0, 10, c.azimuth, c.inclination, c.rotation}});
    const hv::TargetPoint target = group->GetTarget(hv::hvGlobalSystem, 0).value();
    ASSERT_FALSE(target.Infinite || target.Undefined);

    // The plane 30 m square about the nadir, every 0.25 m, and the two points.
    auto plane = *scene->grids->Add();
    ASSERT_TRUE(plane->Type(hv::hvRectangularGrid).ok());
    (*plane->StartPoint())->SetPosition_(-15, -15, 0);
    for (auto status : {plane->SpaceX(0.25f), plane->SpaceY(0.25f), plane->CountX(121),
                        plane->CountY(121), plane->Calculation(hv::hvIlluminance, true)})
      ASSERT_TRUE(status.ok());
    auto points = AddFreeGrid(*scene, {{target.x, target.y, 0}, {-target.x, -target.y, 0}},
                              hv::hvIlluminance);
    ASSERT_TRUE(scene->Compute().ok());

    float highest = 0;
    for (std::int32_t i = 0; i < *plane->Count(); ++i)
      highest = std::max(highest, GridValue(*plane, hv::hvIlluminance, i));
    ASSERT_GT(highest, 0);
    EXPECT_GE(GridValue(*points, hv::hvIlluminance, 0), 0.85f * highest);
    EXPECT_EQ(GridValue(*points, hv::hvIlluminance, 1), 0);
  }
}

}  // namespace
