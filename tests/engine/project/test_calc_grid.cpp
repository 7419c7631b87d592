// The grid pass against closed forms: one luminaire of constant intensity
// (isotropic.mat: 250 cd/klm everywhere) aimed straight down, and the road
// luminance on the nodes of a small hand-made r-table (rtable.typ:
// q(beta_i, t_j) = (0.04 + 0.005 i) / (1 + t_j^2), betas 0, 10, 20, 90, 180
// degrees, tan gammas 0, 0.5, 1, 2, 3, Q0 0.07) and on the standard R3 table.
// Expected values are worked out here from the geometry, not read from the engine.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "../settings_fixture.h"
#include "photometry/r3_table.h"
#include "support/temp_folder.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGrid;
using hvtest::AddFreeGroup;
using hvtest::GridValue;
using hvtest::Near;

constexpr double kPi = 3.14159265358979323846;
constexpr double kI = 250.0 * 12.0;  // cd: 250 cd/klm, 12 klm
constexpr double kMF = 0.8;
constexpr std::int32_t kLight = hv::hvIlluminance | hv::hvIntensity | hv::hvHemiSpheric |
                                hv::hvHemiCylindric | hv::hvRadialIlluminance;

class CalcGrid : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    scene = hvtest::FakeProject::Create();
    configuration = scene->AddConfiguration();
  }
  // The isotropic luminaire at (x, y, z), aimed straight down.
  std::shared_ptr<hv::GroupLuminaires> Lamp(float x, float y, float z,
                                            hv::Configuration* in = nullptr) {
    return AddFreeGroup(in ? *in : *configuration, "isotropic.mat", 12.0f, 0.8f, {{x, y, z}});
  }

  std::shared_ptr<hvtest::FakeProject> scene;
  std::shared_ptr<hv::Configuration> configuration;
};

// Points: below the luminaire, 10 m aside, within 0.001 of it, above it.
const std::vector<hv::Vec3f> kPoints = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10.0005f}, {0, 0, 12}};

TEST_F(CalcGrid, OneIsotropicLuminaireMatchesTheClosedForms) {
  Lamp(0, 0, 10);
  auto grid = AddFreeGrid(*scene, kPoints, kLight);
  ASSERT_TRUE((*grid->Directions())->Add(180).ok());  // directions 0 (+x) and 180 (-x)
  auto camera = *scene->cameras->Add();
  ASSERT_TRUE(camera->SetPosition(10, 0, 5).ok());
  ASSERT_TRUE(scene->Compute().ok());

  // Below: E = I MF / h^2; aside: E = I MF h / d^3 with d^2 = 200.
  const double d2 = 200, d = std::sqrt(d2);
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), kI * kMF / 100, 1e-6));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 1), kI * kMF * 10 / std::pow(d2, 1.5), 1e-6));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIntensity, 0), kI, 1e-7));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIntensity, 1), kI, 1e-7));
  // Hemispherical: (1 + cos gamma) I MF / (4 d^2).
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvHemiSpheric, 0), 2 * kI * kMF / 400, 1e-6));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvHemiSpheric, 1),
                   (1 + std::cos(kPi / 4)) * kI * kMF / (4 * d2), 1e-6));
  // Semi-cylindrical: (1 + cos a) sin gamma I MF / (pi d^2), a between the
  // direction and the luminaire seen from the point in plan. Straight below,
  // sin gamma is 0; aside, the face toward -x sees the luminaire head-on and
  // the face toward +x turns its back on it.
  EXPECT_EQ(GridValue(*grid, hv::hvHemiCylindric, 0, 0, 0), 0.0f);
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvHemiCylindric, 1, 0, 0), 0.0, 0, 1e-9));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvHemiCylindric, 1, 0, 1),
                   2 * std::sin(kPi / 4) * kI * kMF / (kPi * d2), 1e-6));
  // Radial toward the camera at (10, 0, 5): cos = (L - P).(C - P) / (d |C - P|).
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvRadialIlluminance, 1, 0, 0),
                   (-10.0 * 0 + 10.0 * 5) / (d * 5) * kI * kMF / d2, 1e-6));
  // Straight below, the camera plane faces away from nothing: (0,0,10).(10,0,5) > 0.
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvRadialIlluminance, 0, 0, 0),
                   (10.0 * 5) / (10 * std::sqrt(125.0)) * kI * kMF / 100, 1e-6));

  // Within 0.001 of the luminaire: nothing at all.
  for (std::int32_t code : {hv::hvIlluminance, hv::hvIntensity, hv::hvHemiSpheric})
    EXPECT_EQ(GridValue(*grid, code, 2), 0.0f) << code;
  // Above the luminaire: it shines there (intensity) but lights the upper
  // side of the horizontal facet, not the one the facet faces: no illuminance.
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIntensity, 3), kI, 1e-7));
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 3), 0.0f);
  EXPECT_FALSE(grid->Recalculate());
}

TEST_F(CalcGrid, FeetMultiplyEveryValueBy10_764961) {
  Lamp(0, 0, 10);
  auto metres = AddFreeGrid(*scene, kPoints, kLight);
  auto camera = *scene->cameras->Add();
  ASSERT_TRUE(camera->SetPosition(10, 0, 5).ok());
  ASSERT_TRUE(scene->Compute().ok());
  std::vector<float> before;
  for (std::int32_t code : {hv::hvIlluminance, hv::hvIntensity, hv::hvHemiSpheric})
    for (std::int32_t l = 0; l < 2; ++l) before.push_back(GridValue(*metres, code, l));
  before.push_back(GridValue(*metres, hv::hvHemiCylindric, 1, 0, 0) +
                   GridValue(*metres, hv::hvRadialIlluminance, 1, 0, 0));

  scene->unit = hv::hvFeet;
  ASSERT_TRUE(scene->Compute().ok());
  std::size_t i = 0;
  for (std::int32_t code : {hv::hvIlluminance, hv::hvIntensity, hv::hvHemiSpheric})
    for (std::int32_t l = 0; l < 2; ++l)
      EXPECT_TRUE(Near(GridValue(*metres, code, l), before[i++] * 10.764961, 1e-6));
  EXPECT_TRUE(Near(GridValue(*metres, hv::hvHemiCylindric, 1, 0, 0) +
                       GridValue(*metres, hv::hvRadialIlluminance, 1, 0, 0),
                   before[i] * 10.764961, 1e-6));
}

TEST_F(CalcGrid, PointsBehindTheFacetGetNoIlluminance) {
  Lamp(0, 0, 10);
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}, {10, 0, 0}}, hv::hvIlluminance | hv::hvIntensity);
  ASSERT_TRUE((*grid->Facet())->Code(hv::hvZNegative).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 0), 0.0f);
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 1), 0.0f);
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIntensity, 1), kI, 1e-7));

  // A vertical facet facing the luminaire (-x seen from (10, 0, 0)): E = I MF
  // cos(45 deg) / d^2.
  ASSERT_TRUE((*grid->Facet())->Code(hv::hvXNegative).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 1), kI * kMF * 10 / std::pow(200.0, 1.5), 1e-6));
}

TEST_F(CalcGrid, AFacetWithoutLengthFailsOnlyWhenIlluminanceIsAsked) {
  Lamp(0, 0, 10);
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvIntensity);
  auto facet = *grid->Facet();
  ASSERT_TRUE(facet->Code(hv::hvFreeOrientation).ok());
  ASSERT_TRUE(facet->SetVector(0, 0, 0).ok());
  EXPECT_TRUE(scene->Compute().ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_EQ(scene->Compute().status(), hv::Code::E_FAIL);
  // The intensity of the first pair was added before the illuminance failed.
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIntensity, 0), kI, 1e-7));
}

TEST_F(CalcGrid, ObstructionsGateEveryCodeOfAPairAndMasksGateNothing) {
  Lamp(0, 0, 10);
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}, {10, 0, 0}}, kLight);
  // A box around (5, 0, 5), on the segment from the luminaire to (10, 0, 0) only.
  auto box = *scene->obstructs->Add();
  ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
  ASSERT_TRUE((*box->StartPoint())->SetPosition(4, -1, 0).ok());
  ASSERT_TRUE(box->SizeX(2).ok() && box->SizeY(2).ok() && box->SizeZ(6).ok());
  ASSERT_FALSE(box->MustBeCalculated1(10, 0, 0, 0, 0, 10));
  ASSERT_TRUE(box->MustBeCalculated1(0, 0, 0, 0, 0, 10));
  // Every point lies in a mask: masks only count in the summaries.
  scene->inMask = [](float, float, float) { return true; };
  ASSERT_TRUE(grid->MasksON(true).ok());

  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), kI * kMF / 100, 1e-6));
  for (std::int32_t code : {hv::hvIlluminance, hv::hvIntensity, hv::hvHemiSpheric})
    EXPECT_EQ(GridValue(*grid, code, 1), 0.0f) << code;
  EXPECT_EQ(GridValue(*grid, hv::hvHemiCylindric, 1, 0, 0), 0.0f);

  // A disabled obstruction blocks nothing.
  ASSERT_TRUE(box->Enabled(false).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIntensity, 1), kI, 1e-7));
}

TEST_F(CalcGrid, AnObstructionBetweenCameraAndPointRemovesOnlyThatRadialValue) {
  Lamp(0, 0, 10);
  auto grid = AddFreeGrid(*scene, {{10, 0, 0}}, hv::hvRadialIlluminance | hv::hvIlluminance);
  auto near = *scene->cameras->Add();
  ASSERT_TRUE(near->SetPosition(10, 0, 5).ok());
  auto far = *scene->cameras->Add();
  ASSERT_TRUE(far->SetPosition(10, 20, 5).ok());
  auto box = *scene->obstructs->Add();  // across the sight line to the second camera
  ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
  ASSERT_TRUE((*box->StartPoint())->SetPosition(8, 5, 0).ok());
  ASSERT_TRUE(box->SizeX(4).ok() && box->SizeY(1).ok() && box->SizeZ(6).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_GT(GridValue(*grid, hv::hvRadialIlluminance, 0, 0, 0), 0.0f);
  EXPECT_EQ(GridValue(*grid, hv::hvRadialIlluminance, 0, 0, 1), 0.0f);
  EXPECT_GT(GridValue(*grid, hv::hvIlluminance, 0), 0.0f);
}

TEST_F(CalcGrid, IleUsesTheGridMFAndTheLuminaireMFBelowIt) {
  Lamp(0, 0, 10);
  auto grid = *scene->grids->Add();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->CountX(2).ok() && grid->CountY(1).ok() && grid->SpaceX(10).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvILE, true).ok());
  ASSERT_TRUE(grid->MF(0.5f).ok());
  ASSERT_TRUE((*grid->PointBelowLuminaire())->SetPosition(0, 0, 2).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvILE, 0), kI * 0.5 / 100, 1e-6));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvILE, 1), kI * 0.5 * 10 / std::pow(200.0, 1.5), 1e-6));
  EXPECT_TRUE(Near(*grid->ValueBelow(0), kI * kMF / 64, 1e-6));
}

TEST_F(CalcGrid, EnabledConfigurationsAreRecomputedAndDisabledOnesKeepTheirValues) {
  Lamp(0, 0, 10);
  auto second = scene->AddConfiguration();
  auto lamp = Lamp(0, 0, 5, second.get());
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvIlluminance);
  ASSERT_TRUE(scene->Compute().ok());
  ASSERT_TRUE(scene->Compute().ok());  // a second run does not add on top
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0, 0), kI * kMF / 100, 1e-6));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0, 1), kI * kMF / 25, 1e-6));

  ASSERT_TRUE(second->Enabled(false).ok());
  ASSERT_TRUE((*lamp->Fixture())->Flux(24).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0, 1), kI * kMF / 25, 1e-6));

  // A disabled grid keeps its values and its flag.
  ASSERT_TRUE(second->Enabled(true).ok());
  ASSERT_TRUE(grid->Enabled(false).ok());
  grid->ResetRecalculate(true);
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(grid->Recalculate());
  ASSERT_TRUE(grid->Enabled(true).ok());  // a disabled grid answers no values
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0, 1), kI * kMF / 25, 1e-6));
}

TEST_F(CalcGrid, DisabledAndUndefinedGroupsAddNothing) {
  auto off = Lamp(0, 0, 10);
  ASSERT_TRUE(off->Enabled(false).ok());
  auto undefined = *configuration->GroupsLuminaires()->Add();  // no type
  (void)undefined;
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvIlluminance);
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 0), 0.0f);
}

TEST_F(CalcGrid, AMissingTableEndsTheComputationWithTheTablesStatus) {
  AddFreeGroup(*configuration, "no_such_table.mat", 12, 0.8f, {{0, 0, 10}});
  AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvIlluminance);
  const auto end = scene->Compute();
  ASSERT_FALSE(end.ok());
  EXPECT_EQ(end.status(), hv::Code::CantOpenFile);
  EXPECT_EQ(end.status().source(), "Matrix.Matrix.1");
}

// The lamp flux is refused only below 0, so a flux near the largest real
// passes the luminaire; the calculation then meets sums no real holds and
// fails, leaving the grid as it was. A flux of 1e30 klm still gives real sums.
TEST_F(CalcGrid, SumsPastTheLargestRealFailTheComputationAndAreNotStored) {
  struct Case {
    float flux;  // klm
    bool computed;
    double below;  // E straight below at 10 m: 250 cd/klm x flux x MF 0.8 / 100 m2
  };
  const Case cases[] = {{FLT_MAX, false, 0}, {1e30f, true, 250.0 * 1e30 * 0.8 / 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flux);
    SetUp();
    AddFreeGroup(*configuration, "isotropic.mat", c.flux, 0.8f, {{0, 0, 10}});
    auto grid = AddFreeGrid(*scene, {{0, 0, 0}, {10, 0, 0}}, hv::hvIlluminance | hv::hvIntensity);
    const auto end = scene->Compute();
    EXPECT_EQ(end.ok(), c.computed);
    if (!c.computed) {
      EXPECT_EQ(end.status(), hv::Code::OutOfRange);
      EXPECT_EQ(end.status().text(), "Out of range");
    }
    for (std::int32_t point : {0, 1})
      for (std::int32_t code : {hv::hvIlluminance, hv::hvIntensity}) EXPECT_TRUE(std::isfinite(GridValue(*grid, code, point)));
    EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), c.below, 1e-6));
  }
}

// --- Road luminance ------------------------------------------------------------------------------

// q(beta index, tan gamma) of rtable.typ.
double Q(int betaIndex, double tg) { return (0.04 + 0.005 * betaIndex) / (1 + tg * tg); }

class CalcLuminance : public CalcGrid {
 protected:
  std::shared_ptr<hv::Grid> Road(const std::vector<hv::Vec3f>& points, float qo = 0.07f) {
    auto grid = AddFreeGrid(*scene, points, hv::hvLuminance);
    hvtest::SetRoad(*grid, "rtable.typ", qo);
    EXPECT_TRUE((*grid->Observer())->SetPosition(hv::hvGlobalSystem, -60, 0, 1.5f).ok());
    return grid;
  }
};

TEST_F(CalcLuminance, BetaZeroAndPiOnTheTableNodes) {
  // Configuration 0: the luminaire beyond the point seen from the observer
  // (beta 0); configuration 1: between observer and point (beta pi). Both at
  // tan gamma 1 (10 m aside, 10 m up).
  Lamp(10, 0, 10);
  auto second = scene->AddConfiguration();
  Lamp(-10, 0, 10, second.get());
  auto grid = Road({{0, 0, 0}});
  ASSERT_TRUE(scene->Compute().ok());
  const double beyond = Q(0, 1) * kI / 100, between = Q(4, 1) * kI / 100;
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminanceWithoutMF, 0, 0), beyond, 1e-5));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminance, 0, 0), beyond * kMF, 1e-5));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminanceWithoutMF, 0, 1), between, 1e-5));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminance, 0, 1),
                   GridValue(*grid, hv::hvLuminanceWithoutMF, 0, 1) * kMF, 1e-6));
}

TEST_F(CalcLuminance, QoScalesTheTable) {
  // Three grids on one table, read once: each grid's own Q0 counts.
  Lamp(10, 0, 10);
  auto doubled = Road({{0, 0, 0}}, 0.14f);
  auto plain = Road({{0, 0, 0}}, 0.07f);
  auto tripled = Road({{0, 0, 0}}, 0.21f);
  ASSERT_TRUE(scene->Compute().ok());
  const double base = Q(0, 1) * kI / 100;
  EXPECT_TRUE(Near(GridValue(*doubled, hv::hvLuminanceWithoutMF, 0), 2 * base, 1e-5));
  EXPECT_TRUE(Near(GridValue(*plain, hv::hvLuminanceWithoutMF, 0), base, 1e-5));
  EXPECT_TRUE(Near(GridValue(*tripled, hv::hvLuminanceWithoutMF, 0), 3 * base, 1e-5));
}

TEST_F(CalcLuminance, AMobileObserverKeepsItsOffsetFromEveryPoint) {
  // Both points have their luminaire 10 m further along x and 10 m up.
  Lamp(10, 0, 10);
  Lamp(10, 10, 10);
  auto grid = Road({{0, 0, 0}, {0, 10, 0}});
  // Each point also sees the other luminaire at tan gamma sqrt(2), beta from
  // the geometry: worked out below for both observers.
  auto expected = [](double ox, double oy, double px, double py, double lx, double ly) {
    const double ax = lx - px, ay = ly - py, bx = ox - px, by = oy - py;
    const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
    const double beta = std::acos(-(ax * bx + ay * by) / (a * b)) * 180 / kPi;
    const double t = a / 10;
    // Linear in beta between the nodes 0, 10, 20, 90, 180 and in t between 0, 0.5, 1, 2, 3.
    const double betas[] = {0, 10, 20, 90, 180}, tans[] = {0, 0.5, 1, 2, 3};
    int i = 0, j = 0;
    while (i < 3 && beta > betas[i + 1]) ++i;
    while (j < 3 && t > tans[j + 1]) ++j;
    const double u = (beta - betas[i]) / (betas[i + 1] - betas[i]);
    const double v = (t - tans[j]) / (tans[j + 1] - tans[j]);
    const double q = (1 - u) * ((1 - v) * Q(i, tans[j]) + v * Q(i, tans[j + 1])) +
                     u * ((1 - v) * Q(i + 1, tans[j]) + v * Q(i + 1, tans[j + 1]));
    return q * kI / 100;
  };
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminanceWithoutMF, 1),
                   expected(-60, 0, 0, 10, 10, 10) + expected(-60, 0, 0, 10, 10, 0), 1e-3));

  auto observer = *grid->Observer();
  ASSERT_TRUE(observer->Mobile(true).ok());
  ASSERT_TRUE(observer->SetPosition(hv::hvLocalSystem, -60, 0, 1.5f).ok());
  ASSERT_TRUE(scene->Compute().ok());
  // The mobile observer stands at (-60, 10) for the second point.
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminanceWithoutMF, 1),
                   Q(0, 1) * kI / 100 + expected(-60, 10, 0, 10, 10, 0), 1e-3));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminanceWithoutMF, 0),
                   Q(0, 1) * kI / 100 + expected(-60, 0, 0, 0, 10, 10), 1e-3));
}

TEST_F(CalcLuminance, OneLuminaireOverTheStandardR3Road) {
  // The luminaire 5 m along and 5 m across from the point, 8 m up; the
  // observer 60 m before the point along the road. Beta, between the vertical
  // planes point-luminaire and point-observer, is 45 degrees (a node of the
  // table); tan gamma = sqrt(50) / 8 = 0.883883, between the nodes 0.75 and 1.
  // Quadratic interpolation, the default of the standard roads: the parabola
  // through tan gammas 0.75, 1, 1.25, where R3 holds 204, 140, 104 (x 10^-4) at
  // beta 45, has the Lagrange weights 0.340097, 0.784271, -0.124369 there, so
  // r = 166.2435 x 10^-4, and L = r I / h^2 = 0.01662435 x 3000 / 64 =
  // 0.779266 cd/m2 (I = 250 cd/klm x 12 klm; Q0 as the table's, so r unscaled).
  hvtest::TempFolder temp;
  const std::string table = temp.File("r3.typ");
  ASSERT_TRUE(hvtest::WriteR3Table(table)) << "missing or incomplete " << hvtest::R3File();
  scene->interpolation = hv::hvQuadraticAndLinearInterpolation;
  Lamp(5, 5, 8);
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvLuminance);
  auto surface = *grid->RoadSurface();
  ASSERT_TRUE(surface->Filename(hv::T(table)).ok());
  ASSERT_TRUE(surface->Qo(hvtest::kR3Qo).ok());
  ASSERT_TRUE((*grid->Observer())->SetPosition(hv::hvGlobalSystem, -60, 0, 1.5f).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminanceWithoutMF, 0), 0.779266, 1e-5));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminance, 0), 0.779266 * kMF, 1e-5));
}

TEST_F(CalcLuminance, AnObserverOnTheVerticalOfAPointFails) {
  Lamp(10, 0, 10);
  auto grid = Road({{5, 0, 0}, {0, 0, 0}});
  ASSERT_TRUE((*grid->Observer())->SetPosition(hv::hvGlobalSystem, 0, 0, 1.5f).ok());
  EXPECT_EQ(scene->Compute().status(), hv::Code::E_FAIL);
  // The point before it got its luminance.
  EXPECT_GT(GridValue(*grid, hv::hvLuminance, 0), 0.0f);
}

TEST_F(CalcLuminance, AnObstructedObserverSeesNoLuminanceAndLightsNoCamera) {
  Lamp(10, 0, 10);
  auto grid = Road({{0, 0, 0}});
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvRadialIlluminance, true).ok());
  auto camera = *scene->cameras->Add();
  ASSERT_TRUE(camera->SetPosition(5, 0, 5).ok());
  auto box = *scene->obstructs->Add();  // between the observer and the point only
  ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
  ASSERT_TRUE((*box->StartPoint())->SetPosition(-30, -1, 0).ok());
  ASSERT_TRUE(box->SizeX(1).ok() && box->SizeY(2).ok() && box->SizeZ(3).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_EQ(GridValue(*grid, hv::hvLuminance, 0), 0.0f);
  EXPECT_EQ(GridValue(*grid, hv::hvRadialIlluminance, 0, 0, 0), 0.0f);
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), kI * kMF * 10 / std::pow(200.0, 1.5), 1e-6));
  ASSERT_TRUE(box->Enabled(false).ok());
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvLuminance, 0), Q(0, 1) * kI * kMF / 100, 1e-5));
  EXPECT_GT(GridValue(*grid, hv::hvRadialIlluminance, 0, 0, 0), 0.0f);
}

TEST_F(CalcLuminance, ALuminaireAtThePointsHeightAddsNoLuminance) {
  Lamp(10, 0, 0);
  auto grid = Road({{0, 0, 0}});
  ASSERT_TRUE(scene->Compute().ok());
  EXPECT_EQ(GridValue(*grid, hv::hvLuminance, 0), 0.0f);
}

}  // namespace
