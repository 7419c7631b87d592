// Helpers of the CIE and CEN generator tests: a two-lane road of 3.5 m
// attached to the stand-in project of the standard road tests, and compact
// checks of what a generation leaves in it (grids, luminaire rows, glare
// observers) against values worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/cie_cen_generators.h"
#include "settings_fixture.h"
#include "test_standard_support.h"

namespace ciecen_test {

using standards_test::FakeProject;

// A grid as the generator should leave it.
struct GridSpec {
  hv::hvGridType type;
  std::u16string name;
  float x, y, z;
  std::int32_t countX;
  float spaceX;
  std::int32_t countY = 1;  // not read for a linear grid
  float spaceY = 0;
};

inline void ExpectGrid(const hv::Grid& grid, const GridSpec& want) {
  EXPECT_EQ(grid.Type(), want.type);
  EXPECT_EQ(grid.Description(), hv::Text(want.name));
  standards_test::ExpectPoint(standards_test::StartOf(grid), want.x, want.y, want.z);
  EXPECT_EQ(*grid.CountX(), want.countX);
  EXPECT_FLOAT_EQ(*grid.SpaceX(), want.spaceX);
  if (want.type == hv::hvRectangularGrid) {
    EXPECT_EQ(*grid.CountY(), want.countY);
    EXPECT_FLOAT_EQ(*grid.SpaceY(), want.spaceY);
  } else {
    EXPECT_EQ(*grid.CountY(), 1);
  }
  EXPECT_FALSE(grid.Virtual_());
}

// A luminance grid's own observer, in global coordinates.
inline void ExpectLuminanceObserver(const hv::Grid& grid, float x, float y) {
  ASSERT_TRUE(*grid.Calculation(hv::hvLuminance));
  auto observer = grid.Observer();
  ASSERT_TRUE(observer.ok() && *observer);
  float ox = 0, oy = 0, oz = 0;
  (*observer)->GetPosition(hv::hvGlobalSystem, ox, oy, oz);
  EXPECT_FLOAT_EQ(ox, x);
  EXPECT_FLOAT_EQ(oy, y);
  EXPECT_FLOAT_EQ(oz, 1.5f);
  auto surface = grid.RoadSurface();
  ASSERT_TRUE(surface.ok() && *surface);
  EXPECT_EQ((*surface)->Number(), hv::Text(u"R3"));
}

inline hv::hvOrientationCode FacetOf(const hv::Grid& grid) { return (*grid.Facet())->Code(); }

// The calculation bits of a grid, luminance counted without its companion.
inline std::int32_t CodesOf(const hv::Grid& grid) {
  return grid.Calculation_() & ~hv::hvLuminanceWithoutMF;
}

// A surround-ratio strip.
inline void ExpectStrip(const hv::Grid& grid, float x, float y, std::int32_t countX, float spaceX,
                        std::int32_t rows, float spaceY) {
  EXPECT_TRUE(grid.Virtual_());
  EXPECT_EQ(grid.Type(), hv::hvRectangularGrid);
  EXPECT_EQ(grid.Description(), hv::Text(u"Virtual grid for SR"));
  EXPECT_EQ(CodesOf(grid), hv::hvIlluminance);
  EXPECT_EQ(FacetOf(grid), hv::hvZPositive);
  standards_test::ExpectPoint(standards_test::StartOf(grid), x, y, 0);
  EXPECT_EQ(*grid.CountX(), countX);
  EXPECT_FLOAT_EQ(*grid.SpaceX(), spaceX);
  EXPECT_EQ(*grid.CountY(), rows);
  EXPECT_FLOAT_EQ(*grid.SpaceY(), spaceY);
}

// A row of luminaires.
struct RowSpec {
  float x0, y, z;
  std::int32_t count;
  float spacing;
  float azimuth;  // degrees
  float setBack;
};

inline void ExpectRow(const hv::GroupLuminaires& group, const RowSpec& want) {
  EXPECT_EQ(group.Type(), hv::hvLinearGroup);
  standards_test::ExpectPoint(standards_test::StartOf(group), want.x0, want.y, want.z);
  EXPECT_EQ(*group.CountX(), want.count);
  EXPECT_FLOAT_EQ(*group.SpaceX(), want.spacing);
  EXPECT_FLOAT_EQ(*group.SetBack(), want.setBack);
  EXPECT_FLOAT_EQ((*group.Fixture())->Azimuth(), want.azimuth);
}

// A glare observer with its threshold-increment set-up.
inline void ExpectGlare(const hv::FullObserver& observer, float x, float y,
                        std::int32_t reference) {
  EXPECT_FLOAT_EQ(observer.x(), x);
  EXPECT_FLOAT_EQ(observer.y(), y);
  EXPECT_FLOAT_EQ(observer.z(), 1.5f);
  EXPECT_TRUE(observer.Calculation(hv::hvVLForTI));
  EXPECT_TRUE(observer.Calculation(hv::hvTI));
  EXPECT_EQ(*observer.IDOfReferenceGridForTI(), reference);
  EXPECT_FLOAT_EQ(*observer.Direction_(0), 0.0f);
}

// Base fixture: angles in degrees, a host with one configuration and a road of
// the given type with two lanes of 3.5 m, single-sided right, height 10,
// overhang 1, right-hand driving and a named road surface.
class RoadFixture : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }

  std::shared_ptr<hv::StandardProject> MakeRoad(hv::hvStandardType type, float spacing) {
    auto road = standards_test::NewRoad(host.get(), type);
    EXPECT_TRUE(road->Driving(hv::hvRightDriving).ok());
    EXPECT_TRUE(road->Arrangement(hv::hvSingleSidedRight).ok());
    EXPECT_TRUE(road->CountLanes(2).ok());
    EXPECT_TRUE(road->LaneWidth(3.5f).ok());
    EXPECT_TRUE(road->Spacing(spacing).ok());
    EXPECT_TRUE(road->Height(hv::hvLateral, 10.0f).ok());
    EXPECT_TRUE(road->Overhang(hv::hvLateral, 1.0f).ok());
    EXPECT_TRUE(road->Pole(hv::hvLateral, 0.0f).ok());
    auto surface = road->RoadSurface();
    EXPECT_TRUE(surface.ok());
    if (surface.ok()) standards_test::MakeValid(**surface);
    return road;
  }

  // A group and an observer the user placed by hand.
  void AddUserObjects() {
    auto group = host->Groups()->Add();
    ASSERT_TRUE(group.ok());
    ASSERT_TRUE((*group)->Type(hv::hvSingleGroup).ok());
    ASSERT_TRUE((*(*group)->StartPoint())->SetPosition(5, 6, 7).ok());
    auto observer = host->observers->Add();
    ASSERT_TRUE(observer.ok());
    ASSERT_TRUE((*observer)->SetPosition(-11, 2, 1.5f).ok());
  }

  std::int32_t Grids() const { return host->grids->Count(); }
  const hv::Grid& Grid(std::int32_t i) const { return *host->Grid(i); }
  std::int32_t IDOf(std::int32_t i) const { return host->Grid(i)->ID(); }

  using Naming = std::pair<std::int32_t, std::u16string>;

  std::shared_ptr<FakeProject> host = FakeProject::Road();
};

}  // namespace ciecen_test
