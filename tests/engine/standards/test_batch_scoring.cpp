#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/hvcompute.h"
#include "engine/standards/batch_scoring.h"
#include "settings_fixture.h"

using hv::Code;
using hv::ScoringInputs;
using hv::Solution;
using hv::Solutions;

namespace {

// A source whose every summary encodes where it was read from:
// grid x 1000 + quantity x 10 + summary, plus 0.5 for extension index 1.
// Threshold increments are given per observer.
class CodedSource : public hv::ScoringSource {
 public:
  hv::Result<float> Summary(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                            std::int32_t ext) override {
    reads.insert({grid, quantity, summary, ext});
    if (failGrid == grid) return Code::IndexOutOfLimit;
    return static_cast<float>(grid * 1000 + quantity * 10 + summary) + (ext == 1 ? 0.5f : 0.0f);
  }
  hv::Result<float> TI(std::int32_t observer) override {
    auto it = ti.find(observer);
    if (it == ti.end()) return Code::IndexOutOfLimit;
    return it->second;
  }
  hv::Result<std::optional<float>> SR() override { return sr; }

  std::set<std::tuple<int, int, int, int>> reads;
  std::map<int, float> ti{{0, 7.0f}, {1, 9.0f}};
  std::optional<float> sr = 0.6f;
  int failGrid = -1;
};

float Coded(int grid, int quantity, int summary) {
  return static_cast<float>(grid * 1000 + quantity * 10 + summary);
}

class BatchScoringTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    list = Solutions::Create();
    solution = Solution::Create();
    ASSERT_TRUE(list->Add(solution).ok());
  }
  hv::Status Score(const ScoringInputs& in) { return hv::ScoreCombination(in, source, *solution); }

  std::shared_ptr<Solutions> list;
  std::shared_ptr<Solution> solution;
  CodedSource source;
};

constexpr int kIll = 1, kLum = 2, kCyl = 32, kSph = 64;
constexpr int kMin = 1, kAAve = 3, kWAve = 4, kMinOnMax = 5, kMinOnAAve = 6;

TEST_F(BatchScoringTest, CenWithOnlyHorizontalIlluminanceReadsGridZero) {
  ASSERT_TRUE(Score({hv::hvCENStandard, 2, hv::hvOneDirection, 0, hv::hvSTDHorizontalIlluminance,
                     false})
                  .ok());
  EXPECT_EQ(solution->EMin(), Coded(0, kIll, kMin));
  EXPECT_EQ(solution->EAve(), Coded(0, kIll, kAAve));
  EXPECT_EQ(solution->LAve(), 0.0f);
  EXPECT_EQ(solution->TI(), 0.0f);
  EXPECT_EQ(source.reads.size(), 2u);
}

TEST_F(BatchScoringTest, CenWithLuminanceIlluminanceAndSemiCylindricalReadsLanesFromGridThree) {
  const int code = hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDHemiCylindric |
                   hv::hvSTDHemiSpheric | hv::hvSTDTI | hv::hvSTDSR;
  ASSERT_TRUE(Score({hv::hvCENStandard, 3, hv::hvOneDirection, 0, code, false}).ok());
  EXPECT_EQ(solution->LAve(), Coded(0, kLum, kAAve));
  EXPECT_EQ(solution->Uo(), Coded(0, kLum, kMinOnAAve));
  EXPECT_EQ(solution->EMin(), Coded(1, kIll, kMin));
  EXPECT_EQ(solution->SEAve(), Coded(1, kSph, kAAve));
  EXPECT_EQ(solution->CEMin(), Coded(2, kCyl, kMin));
  EXPECT_EQ(solution->CEAve2(), Coded(2, kCyl, kAAve) + 0.5f);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(solution->StoredUl_(l), Coded(3 + l, kLum, kMinOnMax));
  EXPECT_EQ(solution->TI(), 7.0f);
  EXPECT_FLOAT_EQ(solution->SR().Get<float>(), 0.6f);
}

TEST_F(BatchScoringTest, Cie140TakesTheSmallestLaneAndSkipsTheGlareGrid) {
  // Luminance and TI only: lanes 0..1 give LAve/Uo, grid 2 is the glare grid,
  // the lane uniformities come from grids 3 and 4.
  ASSERT_TRUE(Score({hv::hvCIE140Standard, 2, hv::hvOneDirection, 0,
                     hv::hvSTDLuminance | hv::hvSTDTI, false})
                  .ok());
  EXPECT_EQ(solution->LAve(), Coded(0, kLum, kAAve));  // lane 0 holds the smaller coded value
  EXPECT_EQ(solution->StoredUl_(0), Coded(3, kLum, kMinOnMax));
  EXPECT_EQ(solution->StoredUl_(1), Coded(4, kLum, kMinOnMax));
  EXPECT_EQ(source.reads.count({2, kLum, kMinOnMax, -1}), 0u);
}

TEST_F(BatchScoringTest, Cen2004EmergencyLaneGrids) {
  const int lanes = 2;
  // With horizontal illuminance: lanes 0..1, horizontal grid 2, Ul grids 3..4,
  // emergency LAve2/Uo2 from grid 5, Ul2 from grid 7.
  ASSERT_TRUE(Score({hv::hvCEN2004Standard, lanes, hv::hvOneDirection, 0,
                     hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI, true})
                  .ok());
  EXPECT_EQ(solution->EAve(), Coded(2, kIll, kAAve));
  EXPECT_EQ(solution->StoredUl_(1), Coded(4, kLum, kMinOnMax));
  EXPECT_EQ(solution->LAve2(), Coded(5, kLum, kAAve));
  EXPECT_EQ(solution->Uo2(), Coded(5, kLum, kMinOnAAve));
  EXPECT_EQ(solution->Ul2(), Coded(7, kLum, kMinOnMax));
  EXPECT_EQ(solution->TI(), 7.0f);
  EXPECT_EQ(solution->TI2(), 9.0f);

  // Without horizontal illuminance Ul2 comes from the second grid after the lanes.
  auto other = Solution::Create();
  ASSERT_TRUE(list->Add(other).ok());
  ASSERT_TRUE(hv::ScoreCombination({hv::hvCEN2004Standard, lanes, hv::hvOneDirection, 0,
                                    hv::hvSTDLuminance, true},
                                   source, *other)
                  .ok());
  EXPECT_EQ(other->LAve2(), Coded(4, kLum, kAAve));
  EXPECT_EQ(other->Ul2(), Coded(5, kLum, kMinOnMax));
  EXPECT_EQ(other->TI2(), 0.0f);
}

TEST_F(BatchScoringTest, Cie30StaggeredTakesTheLargerThresholdIncrement) {
  struct Case {
    int arrangement;
    float expected;
  };
  for (Case c : {Case{4, 9.0f}, Case{6, 9.0f}, Case{0, 7.0f}, Case{3, 7.0f}}) {
    ASSERT_TRUE(Score({hv::hvCIE30_2Standard, 2, hv::hvTwoDirections, c.arrangement, 0, false}).ok());
    EXPECT_EQ(solution->TI(), c.expected) << c.arrangement;
  }
  // Two directions: the second carriageway follows the lanes' grids 1..2.
  EXPECT_EQ(solution->LAve2(), Coded(3, kLum, kAAve));
  EXPECT_EQ(solution->EMin(), Coded(0, kIll, kMin));
  // Equal increments: the second observer's value is taken (not strictly greater).
  source.ti = {{0, 5.0f}, {1, 5.0f}};
  source.sr.reset();
  ASSERT_TRUE(Score({hv::hvCIE30_2Standard, 1, hv::hvOneDirection, 4, 0, false}).ok());
  EXPECT_EQ(solution->TI(), 5.0f);
  EXPECT_TRUE(solution->SR().IsEmpty());  // stored -1: no surround ratio
}

TEST_F(BatchScoringTest, Bs3ScoresOnlyIlluminanceWithTheWeightedAverage) {
  ASSERT_TRUE(Score({hv::hvBS3Standard, 1, hv::hvOneDirection, 1, 0xFFFF, false}).ok());
  EXPECT_EQ(solution->EMin(), Coded(0, kIll, kMin));
  EXPECT_EQ(solution->EAve(), Coded(0, kIll, kWAve));
  EXPECT_EQ(solution->TI(), 0.0f);
  EXPECT_EQ(solution->LAve(), 0.0f);
  EXPECT_EQ(source.reads.size(), 2u);
}

TEST_F(BatchScoringTest, Bs10AndBs2Tables) {
  ASSERT_TRUE(Score({hv::hvBS10Standard, 2, hv::hvOneDirection, 3, 0, false}).ok());
  EXPECT_EQ(solution->StoredUl_(1), Coded(2, kLum, kMinOnMax));
  EXPECT_EQ(solution->LAve2(), Coded(3, kLum, kAAve));
  EXPECT_EQ(solution->Ul2(), Coded(4, kLum, kMinOnMax));
  EXPECT_EQ(solution->TI(), 7.0f);

  auto bs2 = Solution::Create();
  ASSERT_TRUE(list->Add(bs2).ok());
  ASSERT_TRUE(
      hv::ScoreCombination({hv::hvBS2Standard, 3, hv::hvOneDirection, 5, 0, false}, source, *bs2)
          .ok());
  EXPECT_EQ(bs2->StoredUl_(0), Coded(1, kLum, kMinOnMax));
  EXPECT_EQ(bs2->StoredUl_(1), 0.0f);
  EXPECT_EQ(bs2->TI(), 9.0f);
}

TEST_F(BatchScoringTest, AFailingReadStopsWithTheFiguresWrittenSoFar) {
  source.failGrid = 1;
  EXPECT_EQ(Score({hv::hvCENStandard, 2, hv::hvOneDirection, 0,
                   hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance, false}),
            Code::IndexOutOfLimit);
  EXPECT_EQ(solution->LAve(), Coded(0, kLum, kAAve));
  EXPECT_EQ(solution->EMin(), 0.0f);
  // A missing glare observer fails too.
  source.failGrid = -1;
  source.ti.clear();
  EXPECT_EQ(Score({hv::hvBS10Standard, 1, hv::hvOneDirection, 3, 0, false}), Code::IndexOutOfLimit);
  // An undefined standard scores nothing.
  source.reads.clear();
  EXPECT_TRUE(Score({hv::hvUndefinedStandard, 1, hv::hvOneDirection, 0, 0xFFFF, false}).ok());
  EXPECT_TRUE(source.reads.empty());
}

}  // namespace
