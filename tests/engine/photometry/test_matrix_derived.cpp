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

constexpr double kPi = 3.14159265358979;
const auto L = hv::hvLinearInterpolation;

class Derived : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }
};

std::shared_ptr<hv::Matrix> Isotropic(float value, float lastSite = 180) {
  return LoadedMatrix(MakeTable(Steps(0, 360, 15), Steps(0, lastSite, 5), [=](int, int) { return value; }));
}

// Light only in the half C = 0 .. 180 (planes above 180 dark).
std::shared_ptr<hv::Matrix> HalfLit() {
  const auto az = Steps(0, 360, 15);
  return LoadedMatrix(MakeTable(az, Steps(0, 180, 5), [&](int p, int) {
    return az[static_cast<std::size_t>(p)] <= Rad(180) + 1e-4f ? 100.0f : 0.0f;
  }));
}

// I = cos(gamma) in the lower hemisphere, 0 above.
std::shared_ptr<hv::Matrix> CosineLower(float siteStep, float planeStep = 15) {
  const auto si = Steps(0, 180, siteStep);
  return LoadedMatrix(MakeTable(Steps(0, 360, planeStep), si, [&](int, int s) {
    const float g = si[static_cast<std::size_t>(s)];
    return g <= Rad(90) + 1e-4f ? std::max(0.0f, std::cos(g)) : 0.0f;
  }));
}

}  // namespace

TEST_F(Derived, UnloadedMatrixIsRefused) {
  auto m = hv::Matrix::Create();
  EXPECT_EQ(m->Tilt(L), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Tilt2(L, 10), Code::MatrixNotLoaded);
  EXPECT_EQ(m->IntensitiesInPlan(L, 0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->AzimuthForMaxIntensity().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->SiteForMaxIntensity().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->MaxIntensity().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->UtilisationFactor(L, hv::hvInFront).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->SiteOfMaxIntensityForAzimuth(L, 0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Isolux(L, hv::hvFullIsolux).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->CutAtSite(L, 0), Code::MatrixNotLoaded);
  EXPECT_EQ(m->ClearAtSite(0), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Efficiency(L).status(), Code::MatrixNotLoaded);
  // These two need no table.
  EXPECT_TRUE(m->IncreaseIntensities(2).ok());
  std::array<float, 9> mat{};
  EXPECT_TRUE(m->ChangePhotoMetricBase_({0, 0, 0}, mat).ok());
  EXPECT_EQ(mat, (std::array<float, 9>{1, -0.0f, 0, -0.0f, -1, -0.0f, 0, 0, -1}));
  ASSERT_TRUE(m->ChangePhotoMetricBase_({static_cast<float>(kPi / 2), 0, 0}, mat).ok());
  EXPECT_NEAR(mat[1], -1.0f, 1e-7f);  // row 1: (cos a, -sin a, 0)
  EXPECT_NEAR(mat[3], -1.0f, 1e-7f);  // row 2: (-sin a, -cos a, 0)
}

TEST_F(Derived, EfficiencyOfAnIsotropicTable) {
  // 1000 / 4 pi cd/klm over the whole sphere: all the flux.
  auto m = Isotropic(static_cast<float>(1000 / (4 * kPi)));
  EXPECT_NEAR(*m->Efficiency(L), 100.0f, 1e-3f);
  EXPECT_NEAR(*m->Efficiency(L, 0, 90), 50.0f, 1e-3f);
  EXPECT_NEAR(*m->Efficiency(L, 90, 180), 50.0f, 1e-3f);
  EXPECT_NEAR(*m->Efficiency(L, 90), 50.0f, 1e-3f);
  EXPECT_NEAR(*m->Efficiency(L, -1, 90), 50.0f, 1e-3f);
  // 90 as the last site of the table.
  auto lower = Isotropic(static_cast<float>(1000 / (4 * kPi)), 90);
  EXPECT_NEAR(*lower->Efficiency(L, 0, 90), 50.0f, 1e-3f);
  EXPECT_NEAR(*lower->Efficiency(L), 50.0f, 1e-3f);
  // Circular symmetry keeps two planes; the weight of the last stands for all.
  ASSERT_TRUE(m->Symmetry(hv::hvCircularSymmetry).ok());
  EXPECT_NEAR(*m->Efficiency(L), 100.0f, 1e-3f);
  // Radians in.
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_NEAR(*lower->Efficiency(L, 0, static_cast<float>(kPi / 2)), 50.0f, 1e-3f);
}

TEST_F(Derived, EfficiencyZones) {
  // I = cos(gamma) x 100: the zone means telescope to exactly 10 pi
  // (tests/data/photometry/goldens.py).
  auto m = CosineLower(10);
  ASSERT_TRUE(m->IncreaseIntensities(100).ok());
  EXPECT_NEAR(*m->Efficiency(L), 31.415927f, 1e-3f);
  EXPECT_NEAR(*m->Efficiency(L, 0, 90), 31.415927f, 1e-3f);
  // A first bound between two sites: the mean of the inner site's value and
  // the value at the bound, over the whole first zone.
  EXPECT_NEAR(*m->Efficiency(L, 25, 90), 27.655716f, 1e-3f);
  // A bound on a site counts from that site, also within 0.0001 rad of it.
  EXPECT_NEAR(*m->Efficiency(L, 30, 90), *m->Efficiency(L, 30.004f, 90), 1e-5f);
  EXPECT_NEAR(*m->Efficiency(L, 30, 90), *m->Efficiency(L, 29.996f, 90), 1e-5f);

  // A last bound between two sites is treated like a first one: the zone that
  // holds it, with the mean of its inner site and the value at the bound.
  auto iso = Isotropic(static_cast<float>(1000 / (4 * kPi)));
  EXPECT_NEAR(*iso->Efficiency(L, 27.5f, 87.5f), 50 * std::cos(25 * kPi / 180), 1e-3f);
}

TEST_F(Derived, EfficiencyBounds) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 90), Steps(10, 90, 10), [](int, int) { return 1.0f; }));
  EXPECT_EQ(m->Efficiency(L, 5, 90).status(), Code::FirstPlanTooSmall);
  EXPECT_EQ(m->Efficiency(L, 10, 95).status(), Code::LastPlanTooGreat);
  EXPECT_EQ(m->Efficiency(L, 50, 40).status(), Code::FirstPlanNotBelowLast);
  EXPECT_EQ(m->Efficiency(L, 40, 40).status(), Code::FirstPlanNotBelowLast);
  EXPECT_EQ(m->Efficiency(L, 90).status(), Code::FirstPlanNotBelowLast);
  // Within 0.001 rad outside the table the bounds are the end sites.
  EXPECT_NEAR(*m->Efficiency(L, 9.97f, 90.03f), *m->Efficiency(L), 1e-6f);
}

TEST_F(Derived, UtilisationFactorOfAnIsotropicTable) {
  // Expected sums: tests/data/photometry/goldens.py (double precision).
  auto m = Isotropic(100);
  auto front = m->UtilisationFactor(L, hv::hvInFront);
  ASSERT_TRUE(front.ok());
  ASSERT_EQ(front->counts, (std::vector<std::int32_t>{2, 51}));
  EXPECT_EQ(front->at(0, 0), 0.0f);
  EXPECT_EQ(front->at(1, 0), 0.0f);
  EXPECT_FLOAT_EQ(front->at(0, 10), 1.0f);
  EXPECT_FLOAT_EQ(front->at(0, 50), 5.0f);
  EXPECT_NEAR(front->at(1, 1), 1.9561803f, 2e-4f);
  EXPECT_NEAR(front->at(1, 10), 15.327446f, 2e-4f);
  EXPECT_NEAR(front->at(1, 50), 25.851207f, 2e-4f);

  auto behind = m->UtilisationFactor(L, hv::hvBehind);
  ASSERT_TRUE(behind.ok());
  ASSERT_EQ(behind->counts, (std::vector<std::int32_t>{2, 31}));
  EXPECT_NEAR(behind->at(1, 10), 15.327446f, 2e-4f);  // the same light both ways
}

TEST_F(Derived, UtilisationFactorFrontAndBehind) {
  auto m = HalfLit();
  auto front = m->UtilisationFactor(L, hv::hvInFront);
  auto behind = m->UtilisationFactor(L, hv::hvBehind);
  ASSERT_TRUE(front.ok() && behind.ok());
  EXPECT_NEAR(front->at(1, 50), 25.851207f, 2e-4f);  // the lit half faces the rows
  // Behind, only the sliver between the planes 180 and 195 reaches the rows.
  EXPECT_LT(behind->at(1, 30), 0.1f * front->at(1, 30));
  EXPECT_GT(behind->at(1, 30), 0.0f);
}

TEST_F(Derived, IsoluxGrid) {
  auto m = Isotropic(100);
  struct Case {
    hv::hvIsoluxResult type;
    float x0, y0;
  };
  const Case cases[] = {{hv::hvFullIsolux, -6, -4.3f},
                        {hv::hvAboveIsolux, -6, 0},
                        {hv::hvRightIsolux, 0, -4.3f},
                        {hv::hvQuarterIsolux, 0, 0},
                        {static_cast<hv::hvIsoluxResult>(7), 0, 0}};
  for (const Case& c : cases) {
    auto grid = m->Isolux(L, c.type);
    ASSERT_TRUE(grid.ok());
    ASSERT_EQ(grid->counts, (std::vector<std::int32_t>{4, 10527}));
    EXPECT_EQ(grid->at(0, 0), c.x0);
    EXPECT_EQ(grid->at(1, 0), c.y0);
    EXPECT_NEAR(grid->at(0, 10526), c.x0 + 12, 1e-5f);
    EXPECT_NEAR(grid->at(1, 10526), c.y0 + 8.6f, 1e-5f);
    EXPECT_EQ(grid->at(2, 500), 0.0f);
    // E = I h / d^3 at unit height.
    for (int k : {0, 777, 5000, 10526}) {
      const float x = grid->at(0, k), y = grid->at(1, k);
      EXPECT_NEAR(grid->at(3, k), 100 / std::pow(x * x + y * y + 1, 1.5f), 1e-4f) << k;
    }
  }
  auto full = *m->Isolux(L, hv::hvFullIsolux);
  const int below = 60 + 121 * 43;  // (0, 0)
  EXPECT_NEAR(full.at(3, below), 100.0f, 1e-4f);
  EXPECT_NEAR(full.at(3, below + 10), 35.355339f, 1e-4f);  // (1, 0)
}

TEST_F(Derived, IsoluxFollowsTheAimingInUse) {
  auto m = HalfLit();
  const int plusY = 60 + 121 * 53, minusY = 60 + 121 * 33;  // (0, 1) and (0, -1)
  auto straight = *m->Isolux(L, hv::hvFullIsolux);
  EXPECT_NEAR(straight.at(3, plusY), 100 / std::pow(2.0f, 1.5f), 1e-3f);
  EXPECT_EQ(straight.at(3, minusY), 0.0f);
  ASSERT_TRUE(m->AzimuthInUse(180).ok());
  auto turned = *m->Isolux(L, hv::hvFullIsolux);
  EXPECT_EQ(turned.at(3, plusY), 0.0f);
  EXPECT_NEAR(turned.at(3, minusY), 100 / std::pow(2.0f, 1.5f), 1e-3f);
}

TEST_F(Derived, TiltMovesTheMaximumEachTime) {
  auto m = CosineLower(5);
  // No difference between the inclinations: nothing happens.
  ASSERT_TRUE(m->InclinationInUse(7).ok());
  ASSERT_TRUE(m->InclinationInLaboratory(7).ok());
  const auto before = m->Table_().intensities;
  ASSERT_TRUE(m->Tilt(L).ok());
  EXPECT_EQ(m->Table_().intensities, before);
  ASSERT_TRUE(m->Tilt2(L, 0.00001f).ok());
  EXPECT_EQ(m->Table_().intensities, before);

  ASSERT_TRUE(m->InclinationInUse(17).ok());
  ASSERT_TRUE(m->Tilt(L).ok());
  EXPECT_NEAR(*m->AzimuthForMaxIntensity(), 90.0f, 1e-3f);
  EXPECT_NEAR(*m->SiteForMaxIntensity(), 10.0f, 1e-3f);
  EXPECT_NEAR(*m->MaxIntensity(), 1.0f, 1e-4f);
  EXPECT_NEAR(*m->Intensity(0, 0), std::cos(Rad(10)), 1e-4f);  // the old 10 degrees
  // The inclinations stay: a second call tilts again.
  ASSERT_TRUE(m->Tilt(L).ok());
  EXPECT_NEAR(*m->SiteForMaxIntensity(), 20.0f, 1e-3f);

  auto other = CosineLower(5);
  ASSERT_TRUE(other->Tilt2(L, 20).ok());
  EXPECT_NEAR(*other->SiteForMaxIntensity(), 20.0f, 1e-3f);
  EXPECT_NEAR(*other->AzimuthForMaxIntensity(), 90.0f, 1e-3f);
}

TEST_F(Derived, TiltBeyondTheLastSiteGivesNoLight) {
  // Sites up to 90 only: directions turned above the horizon get 0.
  auto m = Isotropic(5, 90);
  ASSERT_TRUE(m->Tilt2(L, 30).ok());
  // Plane 270, site 90: turned by 30 about x it takes the old direction 30
  // degrees above the horizon, beyond the table.
  EXPECT_EQ(*m->Intensity(18, 18), 0.0f);
  // Plane 90, site 90: the old direction 30 degrees below the horizon, lit.
  EXPECT_NEAR(*m->Intensity(6, 18), 5.0f, 1e-4f);
}

TEST_F(Derived, Maxima) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 30), [](int p, int s) {
    return (p == 4 || p == 7) && s == 2 ? 50.0f : 1.0f;  // two equal maxima
  }));
  EXPECT_FLOAT_EQ(*m->AzimuthForMaxIntensity(), 120.0f);  // the first one wins
  EXPECT_FLOAT_EQ(*m->SiteForMaxIntensity(), 60.0f);
  EXPECT_EQ(*m->MaxIntensity(), 50.0f);
  EXPECT_FLOAT_EQ(*m->SiteOfMaxIntensityForAzimuth(L, 210), 60.0f);
  EXPECT_FLOAT_EQ(*m->SiteOfMaxIntensityForAzimuth(L, 0), 0.0f);  // flat: the first site

  auto dark = LoadedMatrix(MakeTable(Steps(0, 360, 90), Steps(0, 90, 45), [](int p, int) {
    return p == 2 ? 0.0f : -3.0f;
  }));
  EXPECT_EQ(*dark->MaxIntensity(), 0.0f);
  EXPECT_EQ(*dark->AzimuthForMaxIntensity(), 0.0f);
  EXPECT_EQ(*dark->SiteForMaxIntensity(), 0.0f);
  EXPECT_EQ(*dark->SiteOfMaxIntensityForAzimuth(L, 90), 0.0f);
}

TEST_F(Derived, IntensitiesInPlan) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 15),
                                  [](int p, int s) { return static_cast<float>(10 * p + s); }));
  auto plan = m->IntensitiesInPlan(L, 45);
  ASSERT_TRUE(plan.ok());
  ASSERT_EQ(plan->counts, (std::vector<std::int32_t>{2, 7}));
  for (int k = 0; k < 7; ++k) {
    EXPECT_FLOAT_EQ(plan->at(0, k), 15.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(plan->at(1, k), 15.0f + static_cast<float>(k));
  }
  EXPECT_EQ(m->IntensitiesInPlan(L, -10).status(), Code::AzimuthOutOfLimits);
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  auto radians = m->IntensitiesInPlan(L, Rad(360));
  ASSERT_TRUE(radians.ok());
  EXPECT_EQ(radians->at(0, 6), Rad(90));  // sites in the angle unit
  EXPECT_EQ(radians->at(1, 6), 126.0f);
}

TEST_F(Derived, CutAtSite) {
  auto make = [] {
    return LoadedMatrix(MakeTable(Steps(0, 360, 90), Steps(0, 90, 10),
                                  [](int p, int s) { return static_cast<float>(100 * p + s); }));
  };
  auto m = make();
  EXPECT_EQ(m->CutAtSite(L, 30.2f), Code::E_INVALIDARG);
  EXPECT_EQ(m->CutAtSite(L, -10), Code::E_INVALIDARG);
  EXPECT_EQ(m->CutAtSite(L, 95), Code::E_INVALIDARG);
  ASSERT_TRUE(m->CutAtSite(L, 30).ok());
  EXPECT_EQ(*m->NumberOfSites(), 5);  // the bracket of 30 and one site more
  EXPECT_EQ(*m->Intensity(2, 4), 204.0f);
  EXPECT_EQ(m->Table_().intensities.size(), 25u);

  auto last = make();
  ASSERT_TRUE(last->CutAtSite(L, 90).ok());
  EXPECT_EQ(*last->NumberOfSites(), 10);
  auto first = make();
  ASSERT_TRUE(first->CutAtSite(L, 0).ok());
  EXPECT_EQ(*first->NumberOfSites(), 2);
  EXPECT_EQ(*first->Intensity(4, 1), 401.0f);
}

TEST_F(Derived, ClearAtSite) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 90), Steps(0, 180, 10), [](int, int) { return 7.0f; }));
  EXPECT_EQ(m->ClearAtSite(-1), Code::E_INVALIDARG);
  ASSERT_TRUE(m->ClearAtSite(200).ok());
  EXPECT_EQ(*m->Intensity(1, 18), 7.0f);
  ASSERT_TRUE(m->ClearAtSite(90).ok());
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(*m->Intensity(p, 8), 7.0f);
    EXPECT_EQ(*m->Intensity(p, 9), 0.0f);
    EXPECT_EQ(*m->Intensity(p, 18), 0.0f);
  }
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(m->ClearAtSite(Rad(75)).ok());
  EXPECT_EQ(*m->Intensity(0, 7), 7.0f);
  EXPECT_EQ(*m->Intensity(0, 8), 0.0f);
}
