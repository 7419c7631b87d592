// Helpers of the calculation tests (the project is tests/support's fake one):
// builders of luminaire groups, grids and observers from the tables in
// tests/data/calculation.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/project/calculation.h"
#include "support/fake_project.h"

namespace hvtest {

inline std::string CalcData(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/calculation/" + name;
}

// One luminaire of a free group: position and aiming in degrees.
struct Placed {
  float x, y, z;
  float azimuth = 0, inclination = 0, rotation = 0;
};

// A free group of luminaires of one table in a configuration. Flux in klm
// (the table is in cd/klm).
inline std::shared_ptr<hv::GroupLuminaires> AddFreeGroup(hv::Configuration& configuration,
                                                         const std::string& table, float flux,
                                                         float mf,
                                                         const std::vector<Placed>& luminaires,
                                                         float orientation = 0) {
  auto added = configuration.GroupsLuminaires()->Add();
  EXPECT_TRUE(added.ok());
  auto group = *added;
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = *group->Fixture();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::T(CalcData(table))).ok());
  EXPECT_TRUE(fixture->Flux(flux).ok());
  EXPECT_TRUE(fixture->MF(mf).ok());
  if (orientation != 0) {
    EXPECT_TRUE(group->Orientation(orientation).ok());
  }
  for (std::size_t i = 0; i < luminaires.size(); ++i) {
    const Placed& p = luminaires[i];
    EXPECT_TRUE(group->AddPosition(-1, p.x, p.y, p.z).ok());
    EXPECT_TRUE(group->SetAngle(static_cast<std::int32_t>(i), -1, p.azimuth, p.inclination,
                                p.rotation).ok());
  }
  return group;
}

// A free grid of the given points computing the given codes.
inline std::shared_ptr<hv::Grid> AddFreeGrid(FakeProject& scene, const std::vector<hv::Vec3f>& points,
                                             std::int32_t codes) {
  auto added = scene.grids->Add();
  EXPECT_TRUE(added.ok());
  auto grid = *added;
  EXPECT_TRUE(grid->Type(hv::hvFreeGrid).ok());
  for (const hv::Vec3f& p : points) EXPECT_TRUE(grid->AddPosition(-1, p.x, p.y, p.z).ok());
  for (std::int32_t bit = 1; bit <= hv::hvILE; bit <<= 1) {
    if (codes & bit) {
      EXPECT_TRUE(grid->Calculation(bit, true).ok()) << bit;
    }
  }
  return grid;
}

// The grid's road surface set to a table and Qo.
inline void SetRoad(hv::Grid& grid, const std::string& table, float qo) {
  auto surface = *grid.RoadSurface();
  ASSERT_TRUE(surface);
  ASSERT_TRUE(surface->Filename(hv::T(CalcData(table))).ok());
  ASSERT_TRUE(surface->Qo(qo).ok());
}

inline float GridValue(const hv::Grid& grid, std::int32_t code, std::int32_t point,
                       std::int32_t configuration = 0, std::int32_t ext = -1) {
  auto v = grid.Value(code, configuration, point, -1, ext);
  EXPECT_TRUE(v.ok()) << "code " << code << " point " << point;
  return v.value_or(-1.0f);
}

inline float ObserverValue(const hv::FullObserver& observer, std::int32_t code,
                           std::int32_t direction, std::int32_t configuration = 0) {
  auto v = observer.Value(code, configuration, direction, -1);
  EXPECT_TRUE(v.ok()) << "code " << code << " direction " << direction;
  return v.value_or(-1.0f);
}

// A relative comparison for values worked out in double.
inline ::testing::AssertionResult Near(double actual, double expected, double relative,
                                       double absolute = 1e-9) {
  if (std::fabs(actual - expected) <= relative * std::fabs(expected) + absolute)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

}  // namespace hvtest
