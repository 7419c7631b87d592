// The calculation's bound table samplers and turns answer exactly what the
// table objects' own members and rotation.h answer, bit for bit, on and around
// the nodes, inside and outside the axes, for both interpolation methods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "../settings_fixture.h"
#include "engine/project/calc_kernels.h"
#include "photometry/matrix_tables.h"
#include "test_calc_support.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values around every node (on it, within and just beyond the node tolerance)
// and random ones over the range.
std::vector<float> Probes(const std::vector<float>& nodes, float low, float high,
                          std::mt19937& random) {
  std::vector<float> probes;
  for (float n : nodes)
    for (float d : {0.0f, 5e-5f, -5e-5f, 1.5e-4f, -1.5e-4f, 1e-3f, -1e-3f}) probes.push_back(n + d);
  std::uniform_real_distribution<float> any(low, high);
  for (int i = 0; i < 200; ++i) probes.push_back(any(random));
  return probes;
}

class CalcKernels : public hvtest::SettingsFixture {};

TEST_F(CalcKernels, TheIntensitySamplerAnswersAsTheMatrix) {
  std::mt19937 random(7);
  const std::string tables[] = {hvtest::CalcData("asym.mat"), hvtest::CalcData("isotropic.mat"),
                                std::string(HV_TEST_DATA) + "/photometry/sym3_c30.mat"};
  for (const std::string& file : tables) {
    auto matrix = hv::Matrix::Create();
    ASSERT_TRUE(matrix->Filename(hv::T(file)).ok()) << file;
    const hv::MatrixTable& t = matrix->Table_();
    const auto azimuths = Probes(t.azimuths, -0.2f, 6.5f, random);
    const auto sites = Probes(t.sites, -0.2f, 3.4f, random);
    for (auto method : {hv::hvLinearInterpolation, hv::hvQuadraticAndLinearInterpolation}) {
      hv::calc::IntensitySampler sampler;
      sampler.Bind(*matrix, method);
      int compared = 0;
      for (float a : azimuths) {
        for (float s : sites) {
          float fast = -1;
          ASSERT_TRUE(sampler.Sample(a, s, fast));
          auto slow = matrix->IntensityByInterpolation_(method, a, s, false);
          ASSERT_TRUE(slow.ok());
          ASSERT_TRUE(SameBits(fast, *slow)) << file << " " << method << " " << a << " " << s
                                             << ": " << fast << " vs " << *slow;
          ++compared;
        }
      }
      EXPECT_GT(compared, 10000);
    }
  }
}

TEST_F(CalcKernels, AnUnloadedMatrixIsLeftToTheMatrix) {
  auto matrix = hv::Matrix::Create();
  hv::calc::IntensitySampler sampler;
  sampler.Bind(*matrix, hv::hvLinearInterpolation);
  float value = 0;
  EXPECT_FALSE(sampler.Sample(0, 0, value));
}

TEST_F(CalcKernels, ACutOffSendsNoNegativeLight) {
  // 500 cd/klm up to gamma 70, 0 from 80 on, in every plane: a sharp cut-off.
  // The parabola through gammas 70, 80, 90 (500, 0, 0) has the Lagrange
  // weight (g - 80)(g - 90) / 200 on the 500, negative between 80 and 90
  // (-40 at 82); the one through 60, 70, 80 overshoots above 500 (562.5 at
  // 65: weights 0.375, 0.75, -0.125), which stays.
  auto matrix =
      hvtest::LoadedMatrix(hvtest::MakeTable(hvtest::Steps(0, 360, 90), hvtest::Steps(0, 180, 10),
                                             [](int, int s) { return s <= 7 ? 500.0f : 0.0f; }));
  const auto Q = hv::hvQuadraticAndLinearInterpolation;
  const struct {
    hv::hvInterpolationMethod method;
    float gamma, expected;
  } cases[] = {{Q, 82, 0},
               {Q, 85, 0},
               {Q, 65, 562.5f},
               {Q, 75, 187.5f},
               {hv::hvLinearInterpolation, 78, 100},
               {hv::hvLinearInterpolation, 82, 0}};
  for (const auto& c : cases) {
    hv::calc::IntensitySampler sampler;
    sampler.Bind(*matrix, c.method);
    for (float azimuth : {0.0f, 45.0f, 300.0f}) {
      const float a = hvtest::Rad(azimuth), g = hvtest::Rad(c.gamma);
      auto looked = matrix->IntensityByInterpolation_(c.method, a, g, true);
      ASSERT_TRUE(looked.ok());
      EXPECT_NEAR(*looked, c.expected, 2e-3f)
          << c.method << " C " << azimuth << " gamma " << c.gamma;
      float sampled = -1;
      ASSERT_TRUE(sampler.Sample(a, g, sampled));
      EXPECT_NEAR(sampled, c.expected, 2e-3f)
          << c.method << " C " << azimuth << " gamma " << c.gamma;
    }
  }
  // Nowhere below zero, on either side of the step.
  for (float gamma = 60; gamma <= 100; gamma += 0.25f)
    EXPECT_GE(*matrix->IntensityByInterpolation_(Q, hvtest::Rad(45), hvtest::Rad(gamma), true), 0)
        << gamma;
}

TEST_F(CalcKernels, TheReflectionSamplerAnswersAsTheRoadTable) {
  std::mt19937 random(11);
  auto road = hv::RoadMatrix::Create();
  ASSERT_TRUE(road->Filename(hv::T(hvtest::CalcData("rtable.typ"))).ok());
  ASSERT_TRUE(road->QoUsed(0.084f).ok());
  const hv::RoadTable& t = road->Table_();
  const auto betas = Probes(t.betas, -0.2f, 3.4f, random);
  const auto tans = Probes(t.tgGammas, -0.5f, 3.5f, random);
  for (bool extend : {false, true}) {
    ASSERT_TRUE(hv::EngineSetting().ExtendRTable(extend).ok());
    for (auto method : {hv::hvLinearInterpolation, hv::hvQuadraticAndLinearInterpolation}) {
      hv::calc::ReflectionSampler sampler;
      sampler.Bind(*road, method);
      for (float b : betas) {
        for (float g : tans) {
          float fast = -1;
          ASSERT_TRUE(sampler.Sample(b, g, fast));
          auto slow = road->ReflectionFactorByInterpolation_(method, b, g, false);
          ASSERT_TRUE(slow.ok());
          ASSERT_TRUE(SameBits(fast, *slow)) << extend << " " << method << " " << b << " " << g
                                             << ": " << fast << " vs " << *slow;
        }
      }
    }
  }
}

TEST_F(CalcKernels, TurnsWithTheirTrigonometryTakenOnceAreTheTurnsOfRotationH) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-7, 7), coordinate(-100, 100);
  for (int i = 0; i < 2000; ++i) {
    const float o = angle(random), s = angle(random), b = angle(random);
    const hv::Vec3f v{coordinate(random), coordinate(random), coordinate(random)};
    const hv::Vec3f g1 = hv::GlobalToLocalVector(v, o, s, b);
    const hv::Vec3f g2 = hv::calc::ApplyGlobalToLocal(v, hv::calc::GlobalToLocalTurn(o, s, b));
    const hv::Vec3f l1 = hv::LocalToGlobalVector(v, o, s, b);
    const hv::Vec3f l2 = hv::calc::ApplyLocalToGlobal(v, hv::calc::LocalToGlobalTurn(o, s, b));
    const hv::Vec3f z1 = hv::LocalToGlobalVector(v, 0, 0, 0);
    const hv::Vec3f z2 = hv::calc::ApplyLocalToGlobal(v, hv::calc::ZeroTurn());
    for (auto [x, y] : {std::pair{g1.x, g2.x}, {g1.y, g2.y}, {g1.z, g2.z}, {l1.x, l2.x},
                        {l1.y, l2.y}, {l1.z, l2.z}, {z1.x, z2.x}, {z1.y, z2.y}, {z1.z, z2.z}})
      ASSERT_TRUE(SameBits(x, y)) << i;
  }
}

}  // namespace

namespace {

// The pair loop's atan2: the angles of the axes and diagonals exactly as
// single values, and over a sweep of every quadrant, with tiny and large
// ratios, the double-precision angle rounded once (within half an ulp).
TEST(CalcAtan2, GivesTheAngleOfEveryQuadrantToHalfAnUlp) {
  const double pi = 3.14159265358979323846;
  struct Case {
    float y, x;
    double angle;
  };
  const Case cases[] = {{0, 1, 0},           {1, 0, pi / 2},          {0, -1, pi},
                        {-1, 0, -pi / 2},    {1, 1, pi / 4},          {-1, -1, -3 * pi / 4},
                        {1, -1, 3 * pi / 4}, {-2, 2, -pi / 4},        {0, 0, 0},
                        {1, std::sqrt(3.0f), pi / 6}, {1e-30f, 1, 1e-30}, {5, 1e-30f, pi / 2}};
  for (const Case& c : cases)
    EXPECT_EQ(hv::calc::Atan2(c.y, c.x), static_cast<float>(c.angle)) << c.y << ", " << c.x;
  // -0 below the negative x axis is the far side of the cut.
  EXPECT_EQ(hv::calc::Atan2(-0.0f, -1), static_cast<float>(-pi));

  std::mt19937 random(11);
  std::uniform_real_distribution<float> any(-100, 100);
  for (int i = 0; i < 200000; ++i) {
    float y = any(random), x = any(random);
    if (i % 7 == 0) y *= 1e-4f;
    if (i % 11 == 0) x *= 1e-4f;
    const double exact = std::atan2(static_cast<double>(y), static_cast<double>(x));
    const float got = hv::calc::Atan2(y, x);
    // Half the spacing of singles above |got|, and a hair for a double that
    // lies within 1e-16 of a tie.
    const float magnitude = std::fabs(got);
    const double ulp = std::nextafter(magnitude, 4.0f) - magnitude;
    ASSERT_LE(std::fabs(got - exact), 0.5 * ulp * (1 + 1e-6))
        << y << ", " << x;
  }
}

}  // namespace
