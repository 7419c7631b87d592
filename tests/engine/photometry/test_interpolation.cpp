#include <gtest/gtest.h>

#include <cmath>

#include "engine/hvcompute.h"
#include "matrix_tables.h"
#include "settings_fixture.h"

using hv::Code;
using hvtest::LoadedMatrix;
using hvtest::MakeTable;
using hvtest::Rad;
using hvtest::Steps;

namespace {
class Interpolation : public hvtest::SettingsFixture {};

// Values every 30 degrees of azimuth (the last plane repeats the first).
const float kF[13] = {5, 7, 4, 9, 6, 2, 8, 3, 1, 6, 4, 10, 5};
}  // namespace

// Exact single-precision goldens: tests/data/photometry/goldens.py.
TEST(InterpolationKernels, Goldens) {
  float y = 0;
  ASSERT_TRUE(hv::LinearInterpolation(1, 0, 2, 10, 20, y));
  EXPECT_EQ(y, 15.0f);
  ASSERT_TRUE(hv::LinearInterpolation(0.3f, 0.1f, 0.7f, 2.5f, -1.25f, y));
  EXPECT_EQ(y, 1.2499998807907104f);
  ASSERT_TRUE(hv::QuadraticInterpolation(1, 0, 1, 2, 0, 1, 4, y));
  EXPECT_EQ(y, 1.0f);
  ASSERT_TRUE(hv::QuadraticInterpolation(0.3f, 0.1f, 0.5f, 0.9f, 2, 3, 7, y));
  EXPECT_EQ(y, 2.125f);
  ASSERT_TRUE(hv::BilinearInterpolation(0.4f, 0, 1, 0.25f, 0, 1, 10, 20, 30, 50, y));
  EXPECT_EQ(y, 21.5f);
  ASSERT_TRUE(hv::BiquadraticInterpolation(0.8f, 0, 1, 2, 0.6f, 0, 0.5f, 1.5f, 1, 2, 4, 3, 1, 0,
                                           5, 5, 8, y));
  EXPECT_EQ(y, 0.5455998182296753f);
  ASSERT_TRUE(hv::QuadraticLinearInterpolation(0.8f, 0, 1, 2, 0.6f, 0, 1.5f, 1, 4, 3, 0, 5, 8, y));
  EXPECT_EQ(y, 1.496000051498413f);
  ASSERT_TRUE(hv::LinearQuadraticInterpolation(0.8f, 0, 1, 0.6f, 0, 0.5f, 1.5f, 1, 2, 4, 3, 1, 0, y));
  EXPECT_EQ(y, 1.0159999132156372f);
}

TEST(InterpolationKernels, CoincidentAbscissaeFailWithoutTouchingTheResult) {
  float y = 42;
  EXPECT_FALSE(hv::LinearInterpolation(1, 2, 2, 10, 20, y));
  EXPECT_FALSE(hv::LinearInterpolation(1, 2, 2 + 1e-7f, 10, 20, y));
  EXPECT_FALSE(hv::QuadraticInterpolation(1, 0, 0, 2, 0, 1, 4, y));
  EXPECT_FALSE(hv::QuadraticInterpolation(1, 0, 2, 2, 0, 1, 4, y));
  EXPECT_FALSE(hv::QuadraticInterpolation(1, 2, 1, 2, 0, 1, 4, y));
  EXPECT_FALSE(hv::BilinearInterpolation(0.5f, 0, 1, 0.5f, 1, 1, 1, 2, 3, 4, y));
  EXPECT_FALSE(hv::BiquadraticInterpolation(0.5f, 0, 0, 1, 0.5f, 0, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, y));
  EXPECT_EQ(y, 42.0f);
  EXPECT_TRUE(hv::LinearInterpolation(1, 2, 2 + 2.5e-7f, 10, 20, y));
}

TEST(Bracketing, PositionsAndOnPlanFlag) {
  const float list[] = {0, 1, 2, 3};
  struct Case {
    float a;
    int index;
    bool off;
  };
  const Case cases[] = {
      {0, 0, false},        {0.00005f, 0, false}, {3, 2, false},   {2.99995f, 2, false},
      {1.5f, 1, true},      {1, 1, false},        {1.00005f, 1, false},
      {0.99995f, 0, false},  // the next entry is within the tolerance
      {-0.1f, -1, true},    {3.1f, -1, true},
  };
  for (const Case& c : cases) {
    bool off = !c.off;
    EXPECT_EQ(hv::BracketIndex(list, 4, c.a, &off), c.index) << c.a;
    EXPECT_EQ(off, c.off) << c.a;
  }
  EXPECT_EQ(hv::BracketIndex(list, 0, 0.5f), -1);
}

TEST_F(Interpolation, LinearIsExactOnABilinearTable) {
  // I = 3 + 2C + 5g + Cg (radians): the bilinear kernel reproduces it.
  auto f = [](float c, float g) { return 3 + 2 * c + 5 * g + c * g; };
  const auto az = Steps(0, 360, 15), si = Steps(0, 90, 10);
  auto m = LoadedMatrix(MakeTable(az, si, [&](int p, int s) { return f(az[p], si[s]); }));
  for (float c : {0.0f, 7.0f, 100.0f, 359.0f, 360.0f})
    for (float g : {0.0f, 3.0f, 45.5f, 90.0f}) {
      auto v = m->IntensityByInterpolation_(hv::hvLinearInterpolation, Rad(c), Rad(g), true);
      ASSERT_TRUE(v.ok()) << c << " " << g;
      EXPECT_NEAR(*v, f(Rad(c), Rad(g)), 2e-5f) << c << " " << g;
    }
}

TEST_F(Interpolation, OnTheStoredAnglesTheStoredValuesCome) {
  const auto az = Steps(0, 360, 30), si = Steps(0, 40, 10);
  auto m = LoadedMatrix(MakeTable(az, si, [](int p, int s) { return kF[p] * 10 + static_cast<float>(s); }));
  bool off = true;
  EXPECT_EQ(m->FindBestAzimuthIndex_(0, &off), 0);
  EXPECT_FALSE(off);
  EXPECT_EQ(m->FindBestAzimuthIndex_(6.2831855f, &off), 11);  // 2 pi: the last interval
  for (auto method : {hv::hvLinearInterpolation, hv::hvQuadraticAndLinearInterpolation}) {
    EXPECT_EQ(*m->IntensityByInterpolation_(method, 6.2831855f, si[2], true), kF[12] * 10 + 2);
    EXPECT_EQ(*m->IntensityByInterpolation_(method, 0, si[0], true), kF[0] * 10);
    EXPECT_EQ(*m->IntensityByInterpolation_(method, az[4], si[2], true), kF[4] * 10 + 2);
  }
}

TEST_F(Interpolation, OutsideTheLists) {
  const auto az = Steps(0, 360, 30), si = Steps(0, 40, 10);
  auto m = LoadedMatrix(MakeTable(az, si, [](int, int) { return 1.0f; }));
  struct Case {
    float azimuth, site;
    Code error;
  };
  const Case cases[] = {{-0.1f, Rad(10), Code::AzimuthOutOfLimits},
                        {6.3f, Rad(10), Code::AzimuthOutOfLimits},
                        {Rad(30), Rad(41), Code::SiteOutOfLimits},
                        {Rad(30), -0.01f, Code::SiteOutOfLimits}};
  for (const Case& c : cases)
    for (auto method : {hv::hvLinearInterpolation, hv::hvQuadraticAndLinearInterpolation}) {
      auto quiet = m->IntensityByInterpolation_(method, c.azimuth, c.site, false);
      ASSERT_TRUE(quiet.ok());
      EXPECT_EQ(*quiet, 0.0f);
      auto loud = m->IntensityByInterpolation_(method, c.azimuth, c.site, true);
      EXPECT_EQ(loud.status(), c.error);
      EXPECT_EQ(loud.status().source(), "Matrix.Matrix.1");
    }
}

TEST_F(Interpolation, QuadraticPatchesAndWrapAround) {
  // I = F(plane) + G(site) with G quadratic in the site: the site direction is
  // reproduced exactly by the quadratic kernel, so the expected values are the
  // parabolas through three planes (tests/data/photometry/goldens.py).
  const auto az = Steps(0, 360, 30), si = Steps(0, 40, 10);
  auto G = [](float g) { return 4 * g * g + g; };
  auto m = LoadedMatrix(MakeTable(az, si, [&](int p, int s) { return kF[p] + G(si[s]); }));
  const auto Q = hv::hvQuadraticAndLinearInterpolation;
  const float g = Rad(25);  // bracket 2 of 5 sites: three sites fit around it
  struct Case {
    float azimuth, expectedF;
  };
  const Case cases[] = {
      {10, 4.888888888888889f},   // planes 330 - 360, 0, 30
      {350, 5.888888888888886f},  // planes 330, 360, 30 + 360
      {100, 8.888888888888888f},  // planes 60, 90, 120
      {110, 7.111111111111111f},  // planes 90, 120, 150
  };
  for (const Case& c : cases) {
    auto v = m->IntensityByInterpolation_(Q, Rad(c.azimuth), g, true);
    ASSERT_TRUE(v.ok());
    EXPECT_NEAR(*v, c.expectedF + G(g), 2e-4f) << c.azimuth;
  }

  // First site interval, inner azimuth: quadratic along C, linear along the site.
  const float g1 = Rad(4);
  const float linearG = G(si[0]) + (G(si[1]) - G(si[0])) * 0.4f;
  EXPECT_NEAR(*m->IntensityByInterpolation_(Q, Rad(100), g1, true), 8.888888888888888f + linearG, 2e-4f);
  // Last site interval likewise.
  const float g4 = Rad(36);
  const float linearG4 = G(si[3]) + (G(si[4]) - G(si[3])) * 0.6f;
  EXPECT_NEAR(*m->IntensityByInterpolation_(Q, Rad(110), g4, true), 7.111111111111111f + linearG4, 2e-4f);
  // First site interval and first azimuth interval: bilinear.
  const float linearF = kF[0] + (kF[1] - kF[0]) * (10.0f / 30.0f);
  EXPECT_NEAR(*m->IntensityByInterpolation_(Q, Rad(10), g1, true), linearF + linearG, 2e-4f);
  // The linear method ignores all of it.
  EXPECT_NEAR(*m->IntensityByInterpolation_(hv::hvLinearInterpolation, Rad(10), g1, true),
              linearF + linearG, 2e-4f);
}

TEST_F(Interpolation, DefaultMethodComesFromTheSettings) {
  const auto az = Steps(0, 360, 30), si = Steps(0, 40, 10);
  auto m = LoadedMatrix(MakeTable(az, si, [&](int p, int s) { return kF[p] + si[s]; }));
  ASSERT_TRUE(settings().InterpolationMethod(hv::hvQuadraticAndLinearInterpolation).ok());
  const float quadratic = *m->IntensityByInterpolation_(hv::hvDefaultInterpolation, Rad(100), Rad(25), true);
  EXPECT_NEAR(quadratic, 8.888888888888888f + Rad(25), 2e-4f);
  ASSERT_TRUE(settings().InterpolationMethod(hv::hvLinearInterpolation).ok());
  const float linear = *m->IntensityByInterpolation_(hv::hvDefaultInterpolation, Rad(100), Rad(25), true);
  EXPECT_NEAR(linear, kF[3] + (kF[4] - kF[3]) / 3.0f + Rad(25), 2e-4f);
}

TEST_F(Interpolation, DegreesInEqualRadiansIn) {
  const auto az = Steps(0, 360, 30), si = Steps(0, 40, 10);
  auto m = LoadedMatrix(MakeTable(az, si, [&](int p, int s) { return kF[p] * (1 + si[s]); }));
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  for (auto method : {hv::hvLinearInterpolation, hv::hvQuadraticAndLinearInterpolation}) {
    for (float c : {10.0f, 100.0f, 355.0f})
      for (float g : {4.0f, 25.0f, 33.0f}) {
        auto degrees = m->IntensityByInterpolation(method, c, g);
        auto radians = m->IntensityByInterpolation_(method, c * 0.017453292f, g * 0.017453292f, true);
        ASSERT_TRUE(degrees.ok());
        EXPECT_EQ(*degrees, *radians);
      }
    EXPECT_EQ(m->IntensityByInterpolation(method, 370, 10).status(), Code::AzimuthOutOfLimits);
  }
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_EQ(*m->IntensityByInterpolation(hv::hvLinearInterpolation, 0.3f, 0.2f),
            *m->IntensityByInterpolation_(hv::hvLinearInterpolation, 0.3f, 0.2f, true));
}

TEST_F(Interpolation, DegenerateTables) {
  auto unloaded = hv::Matrix::Create();
  EXPECT_EQ(unloaded->IntensityByInterpolation_(hv::hvLinearInterpolation, 0, 0, true).status(),
            Code::MatrixNotLoaded);
  EXPECT_EQ(unloaded->IntensityByInterpolation(hv::hvLinearInterpolation, 0, 0).status(),
            Code::MatrixNotLoaded);

  // One site only: nothing to interpolate between.
  auto one = LoadedMatrix(MakeTable(Steps(0, 360, 90), {0.0f}, [](int, int) { return 1.0f; }));
  EXPECT_EQ(one->IntensityByInterpolation_(hv::hvLinearInterpolation, 0, 0, true).status(),
            Code::InterpolationError);

  // Duplicate angles: a quadratic patch that takes both refuses them.
  auto duplicate = LoadedMatrix(MakeTable(Steps(0, 360, 30), {0, 0.2f, 0.5f, 0.5f, 0.8f, 1},
                                          [](int p, int) { return static_cast<float>(p); }));
  EXPECT_TRUE(duplicate->IntensityByInterpolation_(hv::hvLinearInterpolation, Rad(100), 0.55f, true).ok());
  EXPECT_EQ(duplicate->IntensityByInterpolation_(hv::hvQuadraticAndLinearInterpolation, Rad(100), 0.55f, true).status(),
            Code::InterpolationError);
}
