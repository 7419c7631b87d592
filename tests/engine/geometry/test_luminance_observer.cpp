// The luminance observer: reference systems, absolute and mobile modes, and its stream.
#include <gtest/gtest.h>

#include "settings_fixture.h"

using hv::Code;
using hv::Grid;
using hv::hvGlobalSystem;
using hv::hvLocalSystem;
using hv::Observer;

namespace {

class LuminanceObserver : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
    grid = Grid::Create();
    ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE((*grid->StartPoint())->SetPosition(100, 50, 2).ok());
    ASSERT_TRUE(grid->Orientation(90).ok());
    ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
    observer = *grid->Observer();
    grid->ResetChanged(false);
    grid->ResetRecalculate(false);
  }

  std::shared_ptr<Grid> grid;
  std::shared_ptr<Observer> observer;
};

TEST_F(LuminanceObserver, LocalPositionFollowsTheGridSystem) {
  float x, y, z;
  observer->GetPosition(hvLocalSystem, x, y, z);
  EXPECT_NEAR(x, -60, 1e-4);
  EXPECT_NEAR(y, 0, 1e-4);
  EXPECT_NEAR(z, 1.5, 1e-4);
  // Turned by 90 degrees: local -x points to global -y.
  observer->GetPosition(hvGlobalSystem, x, y, z);
  EXPECT_NEAR(x, 100, 1e-4);
  EXPECT_NEAR(y, -10, 1e-4);
  EXPECT_NEAR(z, 3.5, 1e-4);
  ASSERT_TRUE(observer->x(hvLocalSystem, -30).ok());
  EXPECT_NEAR(observer->y(hvGlobalSystem), 20, 1e-4);
  EXPECT_TRUE(observer->Changed());
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE(grid->Recalculate());
  // GetPoint hands a fresh point each time; moving it leaves the observer.
  auto point = *observer->GetPoint(hvGlobalSystem);
  EXPECT_NE(point.get(), (*observer->GetPoint(hvGlobalSystem)).get());
  ASSERT_TRUE(point->Move(5, 5, 5).ok());
  EXPECT_NEAR(observer->y(hvGlobalSystem), 20, 1e-4);
}

TEST_F(LuminanceObserver, MobileSitsOnTheLocalXAxis) {
  ASSERT_TRUE(observer->SetPosition(hvLocalSystem, -60, 2, 1.5).ok());
  ASSERT_TRUE(observer->AbsolutePosition(true).ok());
  observer->ResetChanged(false);
  grid->ResetChanged(false);
  grid->ResetRecalculate(false);
  ASSERT_TRUE(observer->Mobile(true).ok());
  EXPECT_TRUE(observer->Mobile());
  EXPECT_FALSE(observer->AbsolutePosition());
  EXPECT_NEAR(observer->x(hvLocalSystem), -60, 1e-4);
  EXPECT_NEAR(observer->y(hvLocalSystem), 0, 1e-4);
  EXPECT_NEAR(observer->z(hvLocalSystem), 1.5, 1e-4);
  EXPECT_TRUE(observer->Changed());
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE(grid->Recalculate());
  // The same value again raises nothing.
  observer->ResetChanged(false);
  ASSERT_TRUE(observer->Mobile(true).ok());
  EXPECT_FALSE(observer->Changed());

  EXPECT_TRUE(observer->x(hvLocalSystem, -50).ok());
  EXPECT_EQ(observer->x(hvGlobalSystem, 1), Code::MobileGlobalIncompatible);
  EXPECT_EQ(observer->x(hvGlobalSystem, 1).source(), "Observer.Observer.1");
  EXPECT_EQ(observer->SetPosition(hvGlobalSystem, 0, 0, 0), Code::MobileGlobalIncompatible);
  EXPECT_TRUE(observer->y(hvLocalSystem, 1e-8f).ok());
  EXPECT_EQ(observer->y(hvLocalSystem, 0.01f), Code::E_INVALIDARG);
  EXPECT_EQ(observer->SetPosition(hvLocalSystem, 0, 0.01f, 0), Code::E_INVALIDARG);
  EXPECT_EQ(observer->AbsolutePosition(true), Code::MobileAbsoluteIncompatible);
  // Moves along the grid's local x only; the grid's own _Move is not checked.
  ASSERT_TRUE(grid->Orientation(0).ok());
  ASSERT_TRUE(observer->Move(5, 0, 0).ok());
  EXPECT_NEAR(observer->x(hvLocalSystem), -45, 1e-4);
  EXPECT_EQ(observer->Move(0, 0.5f, 0), Code::E_INVALIDARG);
  observer->Move_(0, 0.5f, 0);
  EXPECT_NEAR(observer->y(hvLocalSystem), 0.5, 1e-4);
}

TEST_F(LuminanceObserver, AbsoluteThenMobileButNotTheOtherWay) {
  ASSERT_TRUE(observer->AbsolutePosition(true).ok());
  ASSERT_TRUE(observer->Mobile(true).ok());
  EXPECT_TRUE(observer->Mobile());
  EXPECT_FALSE(observer->AbsolutePosition());

  auto other = Observer::Create();
  ASSERT_TRUE(other->Mobile(true).ok());
  EXPECT_EQ(other->AbsolutePosition(true), Code::MobileAbsoluteIncompatible);
  EXPECT_FALSE(other->AbsolutePosition());
  // Without a grid the global system stands in for the local one.
  ASSERT_TRUE(other->SetPosition(hvLocalSystem, 3, 0, 4).ok());
  EXPECT_EQ(other->x(hvGlobalSystem), 3.0f);
  EXPECT_EQ(other->z(hvGlobalSystem), 4.0f);
}

TEST_F(LuminanceObserver, StreamRestoresModesAndPositionWithoutFlags) {
  ASSERT_TRUE(observer->SetPosition(hvGlobalSystem, 1.25f, -2.5f, 3.75f).ok());
  ASSERT_TRUE(observer->AbsolutePosition(true).ok());
  hv::MemoryStream stream;
  ASSERT_TRUE(observer->Save(stream, false).ok());
  // Mobile FALSE, Absolute TRUE, then x, y, z.
  const std::vector<std::uint8_t> expected = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xA0, 0x3F,
                                              0x00, 0x00, 0x20, 0xC0, 0x00, 0x00, 0x70, 0x40};
  EXPECT_EQ(stream.Bytes(), expected);
  EXPECT_EQ(observer->GetSizeMax(), expected.size());

  auto copy = Observer::Create();
  stream.Seek(0);
  ASSERT_TRUE(copy->Load(stream).ok());
  EXPECT_TRUE(copy->AbsolutePosition());
  EXPECT_FALSE(copy->Mobile());
  EXPECT_EQ(copy->x(hvGlobalSystem), 1.25f);
  EXPECT_EQ(copy->y(hvGlobalSystem), -2.5f);
  EXPECT_EQ(copy->z(hvGlobalSystem), 3.75f);
  EXPECT_FALSE(copy->Changed());
  // A cut stream fails with E_FAIL, also inside the point.
  for (std::size_t cut : {1u, 3u, 10u}) {
    hv::MemoryStream shorter(std::vector<std::uint8_t>(expected.begin(), expected.begin() + cut));
    EXPECT_EQ(Observer::Create()->Load(shorter), Code::E_FAIL) << cut;
  }
}

}  // namespace
