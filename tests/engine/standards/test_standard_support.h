// Helpers of the standard road tests: builders of valid luminaires and road
// surfaces and of roads attached to a host (tests/support's fake project,
// made by FakeProject::Road).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "settings_fixture.h"
#include "support/fake_project.h"

namespace standards_test {

using hv::Code;
using hvtest::FakeProject;

// A luminaire that passes its own validation.
inline void MakeValid(hv::Fixture& fixture, float flux = 1000.0f) {
  ASSERT_TRUE(fixture.Filename(hv::Text(u"lum.mat")).ok());
  ASSERT_TRUE(fixture.Flux(flux).ok());
}

inline void MakeValid(hv::RoadSurface& surface) {
  ASSERT_TRUE(surface.Number(hv::Text(u"R3")).ok());
  ASSERT_TRUE(surface.Qo(0.07f).ok());
}

// A new road attached to the host (its parent), of the given type.
inline std::shared_ptr<hv::StandardProject> NewRoad(FakeProject* host, hv::hvStandardType type) {
  auto road = hv::StandardProject::Create();
  EXPECT_TRUE(road);
  if (host) road->Parent_(host);
  if (type != hv::hvUndefinedStandard) {
    EXPECT_TRUE(road->Type(type).ok());
  }
  return road;
}

inline hv::Vec3f StartOf(const hv::Grid& grid) { return (*grid.StartPoint())->Position(); }
inline hv::Vec3f StartOf(const hv::GroupLuminaires& group) {
  return (*group.StartPoint())->Position();
}

inline void ExpectPoint(const hv::Vec3f& p, float x, float y, float z) {
  EXPECT_FLOAT_EQ(p.x, x);
  EXPECT_FLOAT_EQ(p.y, y);
  EXPECT_FLOAT_EQ(p.z, z);
}

}  // namespace standards_test
