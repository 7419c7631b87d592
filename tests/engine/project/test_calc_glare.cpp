// The glare pass against closed forms. The observer's eye is at (0, 0, 1.5)
// looking along +x; a luminaire of constant intensity I stands at distance R
// and elevation phi above the horizontal. The line of sight and the glare
// reference both lie 1 degree below the horizontal, so the glare angle is
// theta = phi + 1 degree, the illuminance at the eye E = I cos(theta) / R^2
// and the veiling luminance 0.003 E / theta^2.
#include <gtest/gtest.h>

#include <cmath>

#include "../settings_fixture.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGroup;
using hvtest::Near;
using hvtest::ObserverValue;
using hvtest::Placed;

constexpr double kPi = 3.14159265358979323846;
constexpr double kI = 250.0 * 12.0;  // isotropic.mat with 12 klm
constexpr double kDegree = kPi / 180;

Placed At(double range, double phiDegrees) {
  return {static_cast<float>(range * std::cos(phiDegrees * kDegree)), 0.0f,
          static_cast<float>(1.5 + range * std::sin(phiDegrees * kDegree))};
}

double Veil(double range, double phiDegrees) {
  const double theta = (phiDegrees + 1) * kDegree;
  return 0.003 * (kI * std::cos(theta) / (range * range)) / (theta * theta);
}

class CalcGlare : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    scene = hvtest::FakeProject::Create();
    configuration = scene->AddConfiguration();
    observer = *scene->observers->Add();
    ASSERT_TRUE(observer->SetPosition(0, 0, 1.5f).ok());
    ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
    ASSERT_TRUE(observer->Calculation(hv::hvGR, true).ok());
    ASSERT_TRUE(observer->LAve(1.0f).ok());
    ASSERT_TRUE(observer->ILAve(10.0f).ok());
  }
  std::shared_ptr<hv::GroupLuminaires> Lamps(const std::vector<Placed>& at) {
    return AddFreeGroup(*configuration, "isotropic.mat", 12.0f, 0.8f, at);
  }
  float VLForTI() { return ObserverValue(*observer, hv::hvVLForTI, 0); }
  float VLForGR() { return ObserverValue(*observer, hv::hvVLForGR, 0); }

  std::shared_ptr<hvtest::FakeProject> scene;
  std::shared_ptr<hv::Configuration> configuration;
  std::shared_ptr<hv::FullObserver> observer;
};

TEST_F(CalcGlare, OneLuminaireInViewGivesTheClosedForms) {
  Lamps({At(30, 10)});
  ASSERT_TRUE(scene->Compute().ok());
  const double veil = Veil(30, 10);
  EXPECT_TRUE(Near(VLForTI(), veil, 1e-5));
  EXPECT_TRUE(Near(VLForGR(), veil, 1e-5));
  // TI = 65 Lv / La^0.8 with La = 1; GR = 27 + 24 log10(Lv / Lve^0.9), Lve = rho E 0.035 / pi.
  EXPECT_TRUE(Near(ObserverValue(*observer, hv::hvTI, 0), 65 * veil, 1e-5));
  const double lve = 0.3 * 10 * 0.035 / kPi;
  EXPECT_TRUE(Near(ObserverValue(*observer, hv::hvGR, 0),
                   27 + 24 * std::log10(veil / std::pow(lve, 0.9)), 1e-5));
  EXPECT_FALSE(observer->Recalculate());
}

TEST_F(CalcGlare, TheCutOffsAtOneAndAHalfAndSixtyDegrees) {
  // Glare angles 1.4 and 1.6 degrees (elevations 0.4 and 0.6), 59.9 and 60.1
  // (elevations 58.9 and 59.1: above the screening plane, so only for GR).
  struct Case {
    double phi;
    bool counts;
    bool screened;
  } cases[] = {{0.4, false, false}, {0.6, true, false}, {58.9, true, true}, {59.1, false, true}};
  for (const Case& c : cases) {
    SetUp();
    Lamps({At(40, c.phi)});
    ASSERT_TRUE(scene->Compute().ok());
    const double veil = c.counts ? Veil(40, c.phi) : 0.0;
    EXPECT_TRUE(Near(VLForGR(), veil, 1e-4, 1e-12)) << c.phi;
    EXPECT_TRUE(Near(VLForTI(), c.screened ? 0.0 : veil, 1e-4, 1e-12)) << c.phi;
  }
}

TEST_F(CalcGlare, TheTwoPercentRuleLeavesOutSmallVeilsForTIOnly) {
  // Within one group: the second is 1 % of the first (left out of TI), the
  // third 4 % (kept). In a group of its own the 1 % luminaire counts.
  Lamps({At(20, 5), At(200, 5), At(100, 5)});
  ASSERT_TRUE(scene->Compute().ok());
  const double v1 = Veil(20, 5), v2 = Veil(200, 5), v3 = Veil(100, 5);
  EXPECT_TRUE(Near(VLForTI(), v1 + v3, 1e-5));
  EXPECT_TRUE(Near(VLForGR(), v1 + v2 + v3, 1e-5));

  Lamps({At(200, 5)});
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(VLForTI(), v1 + v3 + v2, 1e-5));

  // With VLLimit 0 every veil counts.
  ASSERT_TRUE(hv::EngineSetting().VLLimit(0).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(VLForTI(), v1 + v2 + v3 + v2, 1e-5));
}

TEST_F(CalcGlare, ALuminaireAboveTheScreeningPlaneCountsForGROnly) {
  Lamps({At(30, 25)});
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_EQ(VLForTI(), 0.0f);
  EXPECT_TRUE(Near(VLForGR(), Veil(30, 25), 1e-5));
  // The same luminaire below the plane counts for both.
  SetUp();
  Lamps({At(30, 15)});
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(VLForTI(), Veil(30, 15), 1e-5));
}

TEST_F(CalcGlare, TIChangesItsFormulaAtFive) {
  Lamps({At(30, 10)});
  const double veil = Veil(30, 10);
  struct Case {
    float la;
    double ti;
  } cases[] = {{4.99f, 65 * veil / std::pow(4.99f, 0.8)},
               {5.0f, 95 * veil / std::pow(5.0, 1.05)},
               {0.0f, 0.0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(observer->LAve(c.la).ok());
    ASSERT_TRUE(scene->Compute().ok());
    EXPECT_TRUE(Near(ObserverValue(*observer, hv::hvTI, 0), c.ti, 1e-5)) << c.la;
  }
}

TEST_F(CalcGlare, GRBelowZeroIsStoredAsZero) {
  Lamps({At(300, 10)});
  ASSERT_TRUE(observer->ILAve(1000.0f).ok());
  const double lve = 0.3 * 1000 * 0.035 / kPi;
  ASSERT_LT(27 + 24 * std::log10(Veil(300, 10) / std::pow(lve, 0.9)), 0);
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_EQ(ObserverValue(*observer, hv::hvGR, 0), 0.0f);
}

TEST_F(CalcGlare, MaintenanceFactorsPlayNoPartAndFeetScaleTheVeils) {
  auto group = Lamps({At(30, 10)});
  ASSERT_TRUE((*group->Fixture())->MF(0.4f).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(VLForGR(), Veil(30, 10), 1e-5));
  scene->unit = hv::hvFeet;
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(VLForGR(), Veil(30, 10) * 10.764961, 1e-5));
}

TEST_F(CalcGlare, VirtualLuminairesContinueALinearRowUpToX500ForTIOnly) {
  // A row along +x from x = 30, spacing 30, height 10: two real luminaires,
  // then virtual ones at 90, 120, ..., 480.
  auto added = configuration->GroupsLuminaires()->Add();
  auto row = *added;
  ASSERT_TRUE(row->Type(hv::hvLinearGroup).ok());
  auto fixture = *row->Fixture();
  ASSERT_TRUE(fixture->Filename(hv::T(hvtest::CalcData("isotropic.mat"))).ok());
  ASSERT_TRUE(fixture->Flux(12).ok());
  ASSERT_TRUE((*row->StartPoint())->SetPosition(30, 0, 10).ok());
  ASSERT_TRUE(row->Count(2).ok());
  ASSERT_TRUE(row->SpaceX(30).ok());

  ASSERT_TRUE(hv::EngineSetting().VLLimit(0).ok());  // every veil counts
  auto veilAt = [](double x) {
    const double range = std::hypot(x, 8.5);
    return Veil(range, std::atan2(8.5, x) / kDegree);
  };
  ASSERT_TRUE(scene->Compute(false).ok());
  const double real = veilAt(30) + veilAt(60);
  EXPECT_TRUE(Near(VLForTI(), real, 1e-4));

  ASSERT_TRUE(scene->Compute(true).ok());
  double all = 0;
  for (int x = 30; x <= 500; x += 30) all += veilAt(x);
  EXPECT_TRUE(Near(VLForTI(), all, 1e-4));
  EXPECT_GT(all, real);
  EXPECT_TRUE(Near(VLForGR(), real, 1e-4));  // GR takes the real luminaires only

  // A row heading along -x never reaches x = 500: it stops at its own end.
  ASSERT_TRUE(row->Orientation(180).ok());
  ASSERT_TRUE((*row->StartPoint())->SetPosition(60, 0, 10).ok());
  ASSERT_TRUE(scene->Compute(true).ok());
  EXPECT_TRUE(Near(VLForTI(), real, 1e-4));
  // So does a row without spacing.
  ASSERT_TRUE(row->SpaceX(0).ok());
  ASSERT_TRUE(scene->Compute(true).ok());
  EXPECT_TRUE(Near(VLForTI(), 2 * veilAt(60), 1e-4));
}

TEST_F(CalcGlare, EachDirectionLooksItsOwnWay) {
  ASSERT_TRUE(observer->Add(180).ok());  // directions 0 and 180 degrees
  Lamps({At(30, 10)});
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(ObserverValue(*observer, hv::hvVLForGR, 0), Veil(30, 10), 1e-5));
  EXPECT_EQ(ObserverValue(*observer, hv::hvVLForGR, 1), 0.0f);
  EXPECT_EQ(ObserverValue(*observer, hv::hvTI, 1), 0.0f);
}

}  // namespace
