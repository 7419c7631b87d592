// The results computation on several threads gives, bit for bit, what it gives
// on one: every stored value, the progress events and their order, the place
// of a cancel and the failure reported, with the values left behind. The
// scene mixes groups of every kind, turned grids, an obstruction, cameras,
// semi-cylindrical directions, ILE and glare observers with virtual luminaires.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "../settings_fixture.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGroup;

// One progress event: which pass, its three indexes and its percentage.
using Event = std::tuple<int, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

// Records the events and cancels at event number `cancelAt` (counted from 1).
class Recorder : public hv::CalculationProgress {
 public:
  explicit Recorder(std::size_t cancelAt = 0) : cancelAt_(cancelAt) {}
  void Progress(std::int32_t g, std::int32_t k, std::int32_t j, std::int32_t percent,
                bool& cancel) override {
    events.emplace_back(1, g, k, j, percent);
    cancel = events.size() == cancelAt_;
  }
  void Progress2(std::int32_t o, std::int32_t k, std::int32_t d, std::int32_t percent,
                 bool& cancel) override {
    events.emplace_back(2, o, k, d, percent);
    cancel = events.size() == cancelAt_;
  }
  std::vector<Event> events;

 private:
  std::size_t cancelAt_;
};

// Every value the computation stores, as raw bits, in a fixed order.
std::vector<std::uint32_t> Snapshot(const hvtest::FakeProject& scene) {
  std::vector<std::uint32_t> bits;
  auto add = [&bits](float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    bits.push_back(b);
  };
  const std::int32_t configurations = scene.configurations->Count();
  for (std::int32_t g = 0; g < scene.grids->Count(); ++g) {
    auto grid = scene.Grid(g);
    const std::int32_t points = *grid->Count();
    for (std::int32_t k = 0; k < configurations; ++k) {
      for (std::int32_t l = 0; l < points; ++l) {
        for (std::int32_t code : {1, 2, 4, 8, 64}) add(grid->Value(code, k, l, -1, -1).value_or(-1));
        for (std::int32_t ext = 0; ext < 2; ++ext) {
          add(grid->Value(hv::hvRadialIlluminance, k, l, -1, ext).value_or(-1));
          add(grid->Value(hv::hvHemiCylindric, k, l, -1, ext).value_or(-1));
        }
      }
      add(grid->ValueBelow(k).value_or(-1));
    }
  }
  for (std::int32_t o = 0; o < scene.observers->Count(); ++o) {
    auto eye = scene.Observer(o);
    for (std::int32_t k = 0; k < configurations; ++k)
      for (std::int32_t d = 0; d < eye->Count(); ++d)
        for (std::int32_t code : {hv::hvVLForTI, hv::hvVLForGR, hv::hvTI, hv::hvGR})
          add(eye->Value(code, k, d, -1).value_or(-1));
  }
  return bits;
}

class CalcThreads : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    hvtest::SettingsFixture::SetUp();
    threads_ = hv::WorkerThreads();
    ASSERT_TRUE(hv::EngineSetting().MaxPoints(100000).ok());
    scene = hvtest::FakeProject::Create();
    Build();
  }
  void TearDown() override {
    ASSERT_TRUE(hv::WorkerThreads(threads_).ok());
    hvtest::SettingsFixture::TearDown();
  }

  void Build() {
    auto c0 = scene->AddConfiguration();
    auto c1 = scene->AddConfiguration();
    AddFreeGroup(*c0, "asym.mat", 10, 0.8f,
                 {{5, -1, 8, 10, 10, 0}, {25, -1.5f, 8.5f, 350, 15, 2}, {45, 13, 9, 180, 5, 0}}, 12);
    auto array = *c0->GroupsLuminaires()->Add();
    ASSERT_TRUE(array->Type(hv::hvRectangularGroup).ok());
    auto fixture = *array->Fixture();
    ASSERT_TRUE(fixture->Filename(hv::T(hvtest::CalcData("beam.mat"))).ok());
    ASSERT_TRUE(fixture->Flux(15).ok() && fixture->MF(0.7f).ok());
    ASSERT_TRUE(fixture->SetAngle(90, 12, 0).ok());
    ASSERT_TRUE((*array->StartPoint())->SetPosition(2, 12, 9).ok());
    ASSERT_TRUE(array->CountX(2).ok() && array->CountY(2).ok());
    ASSERT_TRUE(array->SpaceX(18).ok() && array->SpaceY(6).ok());
    ASSERT_TRUE(array->SetRevolving(20, 3, -2).ok());
    // A road row, continued by virtual luminaires in the glare pass.
    auto row = *c0->GroupsLuminaires()->Add();
    ASSERT_TRUE(row->Type(hv::hvLinearGroup).ok());
    ASSERT_TRUE((*row->Fixture())->Filename(hv::T(hvtest::CalcData("isotropic.mat"))).ok());
    ASSERT_TRUE((*row->Fixture())->Flux(8).ok());
    ASSERT_TRUE((*row->StartPoint())->SetPosition(0, -3, 10).ok());
    ASSERT_TRUE(row->Count(3).ok() && row->SpaceX(25).ok());
    auto single = *c1->GroupsLuminaires()->Add();
    ASSERT_TRUE(single->Type(hv::hvSingleGroup).ok());
    ASSERT_TRUE((*single->Fixture())->Filename(hv::T(hvtest::CalcData("asym.mat"))).ok());
    ASSERT_TRUE((*single->Fixture())->Flux(25).ok());
    ASSERT_TRUE((*single->Fixture())->SetAngle(200, 20, 5).ok());
    ASSERT_TRUE((*single->StartPoint())->SetPosition(12, 4, 11).ok());

    // A turned grid large enough to be shared out, with every code but ILE.
    road = *scene->grids->Add();
    ASSERT_TRUE(road->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE((*road->StartPoint())->SetPosition(-2, -4, 0.2f).ok());
    ASSERT_TRUE(road->CountX(120).ok() && road->CountY(40).ok());
    ASSERT_TRUE(road->SpaceX(0.4f).ok() && road->SpaceY(0.3f).ok());
    ASSERT_TRUE(road->SetRevolving(8, 2, 1).ok());
    for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvIntensity,
                              hv::hvRadialIlluminance, hv::hvHemiCylindric, hv::hvHemiSpheric})
      ASSERT_TRUE(road->Calculation(code, true).ok());
    ASSERT_TRUE((*road->Directions())->Add(135).ok());
    hvtest::SetRoad(*road, "rtable.typ", 0.09f);
    ASSERT_TRUE((*road->Observer())->Mobile(true).ok());
    // An ILE grid with its point below the luminaire.
    auto ile = *scene->grids->Add();
    ASSERT_TRUE(ile->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(ile->CountX(60).ok() && ile->CountY(30).ok() && ile->SpaceX(0.5f).ok() &&
                ile->SpaceY(0.4f).ok());
    ASSERT_TRUE(ile->Calculation(hv::hvILE, true).ok() && ile->MF(0.6f).ok());
    ASSERT_TRUE((*ile->PointBelowLuminaire())->SetPosition(5, -1, 0).ok());
    for (hv::Vec3f at : {hv::Vec3f{10, -15, 2}, hv::Vec3f{30, 20, 6}})
      ASSERT_TRUE((*scene->cameras->Add())->SetPosition(at.x, at.y, at.z).ok());
    // A box in the middle of the grid: it shades part of the points.
    auto box = *scene->obstructs->Add();
    ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
    ASSERT_TRUE((*box->StartPoint())->SetPosition(20, 2, 0).ok());
    ASSERT_TRUE(box->SizeX(2).ok() && box->SizeY(3).ok() && box->SizeZ(4).ok());
    // Three glare observers: more than one batch at two threads.
    for (hv::Vec3f at : {hv::Vec3f{-60, -1.5f, 1.5f}, hv::Vec3f{-45, 2, 1.5f}, hv::Vec3f{-50, 6, 1.5f}}) {
      auto eye = *scene->observers->Add();
      ASSERT_TRUE(eye->SetPosition(at.x, at.y, at.z).ok());
      ASSERT_TRUE(eye->Add(5).ok() && eye->Add(12).ok());
      for (std::int32_t code : {hv::hvVLForTI, hv::hvVLForGR, hv::hvTI, hv::hvGR})
        ASSERT_TRUE(eye->Calculation(code, true).ok());
      ASSERT_TRUE(eye->LAve(1.5f).ok() && eye->ILAve(20).ok() && eye->Rau(0.2f).ok());
    }
  }

  struct Run {
    hv::Status status;
    bool cancelled = false;
    std::vector<Event> events;
    std::vector<std::uint32_t> values;
  };

  // A computation at `threads` threads from zeroed results.
  Run Compute(std::int32_t threads, std::size_t cancelAt = 0) {
    EXPECT_TRUE(hv::WorkerThreads(threads).ok());
    for (std::int32_t g = 0; g < scene->grids->Count(); ++g)
      for (std::int32_t k = 0; k < 2; ++k) EXPECT_TRUE(scene->Grid(g)->ResetResult_(k).ok());
    for (std::int32_t o = 0; o < scene->observers->Count(); ++o)
      for (std::int32_t k = 0; k < 2; ++k) EXPECT_TRUE(scene->Observer(o)->ResetResult_(k).ok());
    Recorder recorder(cancelAt);
    auto end = scene->Compute(true, &recorder);
    Run run;
    run.status = end.status();
    run.cancelled = end.ok() && *end == hv::ComputeEnd::Cancelled;
    run.events = recorder.events;
    run.values = Snapshot(*scene);
    return run;
  }

  void ExpectSameAtEveryCount(std::size_t cancelAt = 0) {
    const Run one = Compute(1, cancelAt);
    for (std::int32_t threads : {2, 3, 8}) {
      const Run many = Compute(threads, cancelAt);
      EXPECT_EQ(many.status, one.status) << threads << " threads";
      EXPECT_EQ(many.cancelled, one.cancelled) << threads << " threads";
      EXPECT_EQ(many.events, one.events) << threads << " threads";
      ASSERT_EQ(many.values.size(), one.values.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < one.values.size(); ++i) differing += many.values[i] != one.values[i];
      EXPECT_EQ(differing, 0u) << threads << " threads";
    }
  }

  std::shared_ptr<hvtest::FakeProject> scene;
  std::shared_ptr<hv::Grid> road;

 private:
  std::int32_t threads_ = 1;
};

TEST_F(CalcThreads, EveryValueAndEventIsTheSameOnOneAndOnManyThreads) {
  const Run one = Compute(1);
  ASSERT_TRUE(one.status.ok());
  // The scene computes something everywhere it should: grid and glare events
  // both came, and the values are not all zero.
  EXPECT_GT(std::count_if(one.events.begin(), one.events.end(),
                          [](const Event& e) { return std::get<0>(e) == 2; }), 0);
  EXPECT_GT(std::count_if(one.values.begin(), one.values.end(),
                          [](std::uint32_t v) { return v != 0; }), 10000);
  for (auto method : {hv::hvQuadraticAndLinearInterpolation, hv::hvLinearInterpolation}) {
    scene->interpolation = method;
    ExpectSameAtEveryCount();
  }
}

TEST_F(CalcThreads, ACancelStopsAtTheSameEventWithTheSameValuesLeft) {
  const Run all = Compute(1);
  const std::size_t gridEvents = static_cast<std::size_t>(std::count_if(
      all.events.begin(), all.events.end(), [](const Event& e) { return std::get<0>(e) == 1; }));
  // In the grid pass, at its first event and in the glare pass.
  for (std::size_t at : {std::size_t{1}, gridEvents - 1, gridEvents + 3, all.events.size()}) {
    SCOPED_TRACE(at);
    ExpectSameAtEveryCount(at);
    EXPECT_EQ(Compute(8, at).events.size(), at);
  }
}

TEST_F(CalcThreads, TheFirstFailureIsReportedWithTheValuesAddedBeforeIt) {
  // A fixed luminance observer straight above a point in the middle of the
  // grid (not turned, so that the observer stays above it): the pass fails
  // there, after the points before it got their values.
  ASSERT_TRUE(road->SetRevolving(0, 0, 0).ok());
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(road->GetPosition(hv::hvGlobalSystem, 2500, -1, x, y, z).ok());
  auto eye = *road->Observer();
  ASSERT_TRUE(eye->Mobile(false).ok());
  ASSERT_TRUE(eye->SetPosition(hv::hvGlobalSystem, x, y, 1.5f).ok());
  const Run one = Compute(1);
  EXPECT_EQ(one.status.code(), hv::Code::E_FAIL);
  ExpectSameAtEveryCount();
}

TEST_F(CalcThreads, AGlareTableThatCannotBeReadFailsWhereItIsFirstNeeded) {
  // Only the glare pass runs; the second configuration's table is missing.
  ASSERT_TRUE(scene->grids->RemoveAll().ok());
  auto single = *(*scene->configurations->Item(1))->GroupsLuminaires()->Item(0);
  ASSERT_TRUE((*single->Fixture())->Filename(hv::T(hvtest::CalcData("missing.mat"))).ok());
  const Run one = Compute(1);
  EXPECT_TRUE(one.status.failed());
  ExpectSameAtEveryCount();
}

TEST_F(CalcThreads, OneObserverSharesItsGroupsAndDirectionsOutWithTheSameValues) {
  // Only the glare pass, for one observer: six arrays of 1,600 luminaires
  // ahead of it give enough pairs for its groups to be shared out.
  ASSERT_TRUE(scene->grids->RemoveAll().ok());
  ASSERT_TRUE(scene->observers->Remove(2).ok() && scene->observers->Remove(1).ok());
  auto c0 = *scene->configurations->Item(0);
  for (int a = 0; a < 6; ++a) {
    auto array = *c0->GroupsLuminaires()->Add();
    ASSERT_TRUE(array->Type(hv::hvRectangularGroup).ok());
    ASSERT_TRUE((*array->Fixture())->Filename(hv::T(hvtest::CalcData(a % 2 ? "beam.mat" : "asym.mat"))).ok());
    ASSERT_TRUE((*array->Fixture())->Flux(10 + static_cast<float>(a)).ok());
    ASSERT_TRUE((*array->StartPoint())->SetPosition(5.0f * static_cast<float>(a), -6, 8 + 0.5f * static_cast<float>(a)).ok());
    ASSERT_TRUE(array->CountX(40).ok() && array->CountY(40).ok());
    ASSERT_TRUE(array->SpaceX(2).ok() && array->SpaceY(0.3f).ok());
  }
  const Run one = Compute(1);
  ASSERT_TRUE(one.status.ok());
  // The arrays veil every direction of the first configuration (the first
  // one given and the two added): the four values of each are not zero.
  ASSERT_EQ(one.values.size(), 24u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NE(one.values[i], 0u) << i;
  ExpectSameAtEveryCount();
  // A table missing in the second configuration: the same failure, after
  // the same values, on every count.
  auto single = *(*scene->configurations->Item(1))->GroupsLuminaires()->Item(0);
  ASSERT_TRUE((*single->Fixture())->Filename(hv::T(hvtest::CalcData("missing.mat"))).ok());
  EXPECT_TRUE(Compute(1).status.failed());
  ExpectSameAtEveryCount();
}

TEST_F(CalcThreads, OneLargeGroupSeenInOneDirectionIsSharedOutWithTheSameValues) {
  // Only the glare pass, for one observer looking one way at one array of
  // 14,400 luminaires: the luminaires themselves are shared out. Far ones
  // add less than the limit's share of what the nearer ones gave, so the
  // threshold increment holds only when the shares are summed in the
  // walk's order.
  ASSERT_TRUE(scene->grids->RemoveAll().ok());
  ASSERT_TRUE(scene->observers->Remove(2).ok() && scene->observers->Remove(1).ok());
  ASSERT_TRUE((*scene->configurations->Item(1))->GroupsLuminaires()->RemoveAll().ok());
  auto eye = scene->Observer(0);
  ASSERT_TRUE(eye->RemoveAll().ok() && eye->Add(5).ok());
  auto groups = (*scene->configurations->Item(0))->GroupsLuminaires();
  ASSERT_TRUE(groups->RemoveAll().ok());
  auto array = *groups->Add();
  ASSERT_TRUE(array->Type(hv::hvRectangularGroup).ok());
  ASSERT_TRUE((*array->Fixture())->Filename(hv::T(hvtest::CalcData("asym.mat"))).ok());
  ASSERT_TRUE((*array->Fixture())->Flux(12).ok());
  ASSERT_TRUE((*array->StartPoint())->SetPosition(-40, -30, 9).ok());
  ASSERT_TRUE(array->CountX(120).ok() && array->CountY(120).ok());
  ASSERT_TRUE(array->SpaceX(3).ok() && array->SpaceY(0.5f).ok());
  const Run one = Compute(1);
  ASSERT_TRUE(one.status.ok());
  // Veil for TI, for GR, TI and GR of the one direction: all computed in the
  // configuration that holds the array (the other one is empty).
  ASSERT_EQ(one.values.size(), 8u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(one.values[i], 0u) << i;
  ExpectSameAtEveryCount();
}

// One group of many luminaires over a grid: the pass reports and takes a
// cancel between chunks of the group's pairs, not only between groups.
class CalcChunks : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    hvtest::SettingsFixture::SetUp();
    threads_ = hv::WorkerThreads();
    scene = hvtest::FakeProject::Create();
    auto configuration = scene->AddConfiguration();
    // 1000 luminaires, 25 x 40 at 2 m over the grid, 10 m up.
    std::vector<hvtest::Placed> many;
    for (int i = 0; i < 25; ++i)
      for (int j = 0; j < 40; ++j)
        many.push_back({2.0f * static_cast<float>(i), 0.2f * static_cast<float>(j), 10});
    AddFreeGroup(*configuration, "isotropic.mat", 10, 0.8f, many);
    last = AddFreeGroup(*configuration, "isotropic.mat", 10, 0.8f, {{5, 2, 8}});
    grid = *scene->grids->Add();
    ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(grid->CountX(100).ok() && grid->CountY(10).ok());
    ASSERT_TRUE(grid->SpaceX(0.5f).ok() && grid->SpaceY(0.5f).ok());
    ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  }
  void TearDown() override {
    ASSERT_TRUE(hv::WorkerThreads(threads_).ok());
    hvtest::SettingsFixture::TearDown();
  }

  struct Run {
    std::vector<Event> events;
    std::vector<float> values;
    bool cancelled = false;
  };
  Run Compute(std::int32_t threads, std::size_t cancelAt = 0) {
    EXPECT_TRUE(hv::WorkerThreads(threads).ok());
    EXPECT_TRUE(grid->ResetResult_(0).ok());
    Recorder recorder(cancelAt);
    auto end = scene->Compute(true, &recorder);
    EXPECT_TRUE(end.ok());
    Run run;
    run.cancelled = end.ok() && *end == hv::ComputeEnd::Cancelled;
    run.events = recorder.events;
    for (std::int32_t l = 0; l < 1000; ++l) run.values.push_back(hvtest::GridValue(*grid, hv::hvIlluminance, l));
    return run;
  }

  std::shared_ptr<hvtest::FakeProject> scene;
  std::shared_ptr<hv::GroupLuminaires> last;
  std::shared_ptr<hv::Grid> grid;

 private:
  std::int32_t threads_ = 1;
};

TEST_F(CalcChunks, ALargeGroupReportsBetweenItsChunksWithAGrowingPercentage) {
  // 1000 pairs a point: chunks of 2^18 / 1000 = 262 points start at 0, 262,
  // 524 and 786; the three later ones are announced with the group's own
  // indexes, at trunc(100 * (1 + share done) / 2) of the two groups.
  const std::vector<Event> expected{{1, 0, 0, 0, 50}, {1, 0, 0, 0, 63}, {1, 0, 0, 0, 76},
                                    {1, 0, 0, 0, 89}, {1, 0, 0, 1, 100}};
  for (std::int32_t threads : {1, 3, 8}) {
    const Run run = Compute(threads);
    EXPECT_EQ(run.events, expected) << threads << " threads";
  }
}

TEST_F(CalcChunks, ACancelBetweenChunksLeavesTheChunksDoneWithTheGroupAndNoMore) {
  // The group's own sums, from a run without the last group.
  ASSERT_TRUE(last->Enabled(false).ok());
  const Run group = Compute(1);
  ASSERT_TRUE(last->Enabled(true).ok());
  for (std::int32_t threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    // The second event comes after the first chunk: its 262 points hold the
    // group, the others nothing yet.
    const Run run = Compute(threads, 2);
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.events.size(), 2u);
    for (std::size_t l = 0; l < 1000; ++l) {
      if (l < 262) {
        EXPECT_GT(run.values[l], 0.0f) << l;
        EXPECT_EQ(run.values[l], group.values[l]) << l;
      } else {
        EXPECT_EQ(run.values[l], 0.0f) << l;
      }
    }
  }
}

TEST_F(CalcChunks, IlluminanceAloneHasTheBitsItHasBesideOtherCodes) {
  // Illuminance alone runs a pair loop of its own; beside the intensity it
  // runs the loop of every code. Both give the same values, bit for bit.
  const Run alone = Compute(1);
  ASSERT_TRUE(grid->Calculation(hv::hvIntensity, true).ok());
  for (std::int32_t threads : {1, 8}) {
    const Run beside = Compute(threads);
    EXPECT_EQ(beside.values, alone.values) << threads << " threads";
  }
  EXPECT_GT(alone.values[500], 0.0f);
}

TEST(WorkerThreads, ACountOfZeroOrBelowIsRefused) {
  const std::int32_t before = hv::WorkerThreads();
  EXPECT_GE(before, 1);
  for (std::int32_t count : {0, -1, -64})
    EXPECT_EQ(hv::WorkerThreads(count).code(), hv::Code::E_INVALIDARG) << count;
  EXPECT_EQ(hv::WorkerThreads(), before);
}

}  // namespace
