// Searches over real CEN 2004 and CIE 140 roads: the search reuses one
// temporary standard project for every combination, so each solution it lists
// must equal what a search of that one combination alone gives (nothing from
// the combination before may leak into the next one).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"

using hv::Code;
using hv::StandardBatch;

namespace {

std::u16string Data(const std::string& name) {
  return hv::Utf8ToUtf16(std::string(HV_TEST_DATA) + "/calculation/" + name);
}

struct Road {
  hv::hvStandardType type;
  std::int32_t calculations;
};

class RealRoadSearch : public hvtest::SettingsFixture,
                        public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    // The road surface names its r-table by number, looked up in the roads folder.
    ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, hv::Text(Data(""))).ok());
  }

  std::shared_ptr<StandardBatch> MakeBatch(const std::vector<const char*>& tables, float spacingMin,
                                           float spacingMax, float heightMin, float heightMax) {
    auto batch = StandardBatch::Create();
    EXPECT_TRUE(batch->Type(GetParam().type).ok());
    EXPECT_TRUE(batch->CountLanes(2).ok());
    EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
    EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
    EXPECT_TRUE(batch->Calculation_(GetParam().calculations).ok());
    auto surface = *batch->RoadSurface();
    EXPECT_TRUE(surface->Number(hv::Text(u"rtable")).ok());
    EXPECT_TRUE(surface->Qo(0.07f).ok());
    for (const char* table : tables) {
      auto fixture = hv::Fixture::Create();
      EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
      EXPECT_TRUE(fixture->Filename(hv::Text(Data(table))).ok());
      EXPECT_TRUE(fixture->Flux(12.0f).ok());
      EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
    }
    EXPECT_TRUE(batch->Spacings()->Set(spacingMin, spacingMax, spacingMax - spacingMin).ok());
    EXPECT_TRUE(batch->Heights()->Set(heightMin, heightMax, heightMax - heightMin).ok());
    EXPECT_TRUE(batch->Overhangs()->Set(0.5f, 0.5f, 0).ok());
    return batch;
  }

  static std::shared_ptr<hv::Solution> Only(StandardBatch& batch) {
    auto list = *batch.Solutions();
    EXPECT_EQ(list->Count(), 1);
    return *list->Item(0);
  }
};

TEST_P(RealRoadSearch, EverySolutionEqualsASearchOfItsCombinationAlone) {
  // Two luminaires: the search moves from one table to the other half-way.
  const std::vector<const char*> tables = {"asym.mat", "isotropic.mat"};
  auto batch = MakeBatch(tables, 30, 40, 8, 10);
  ASSERT_TRUE(batch->Validate().ok()) << std::hex << batch->Validate().value();
  const hv::Status searched = batch->Calculate();
  ASSERT_TRUE(searched.ok()) << std::hex << searched.value();
  auto list = *batch->Solutions();
  ASSERT_EQ(list->Count(), 8);  // no requirement: every combination passes

  // Reverse search order; luminaires outermost, heights inside spacings.
  const int luminaires[] = {1, 1, 1, 1, 0, 0, 0, 0};
  const float spacings[] = {40, 40, 30, 30, 40, 40, 30, 30};
  const float heights[] = {10, 8, 10, 8, 10, 8, 10, 8};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    auto s = *list->Item(i);
    ASSERT_EQ(*s->IndexOfFixture(), luminaires[i]);
    ASSERT_EQ(s->Spacing(), spacings[i]);
    ASSERT_EQ(s->Height(), heights[i]);
    auto alone = MakeBatch({tables[static_cast<std::size_t>(luminaires[i])]}, spacings[i],
                           spacings[i], heights[i], heights[i]);
    ASSERT_TRUE(alone->Calculate().ok());
    auto a = Only(*alone);
    EXPECT_GT(s->LAve(), 0.0f);
    EXPECT_GT(s->Uo(), 0.0f);
    EXPECT_LE(s->Uo(), 100.0f);  // a percentage
    EXPECT_GT(s->TI(), 0.0f);
    EXPECT_EQ(s->LAve(), a->LAve());
    EXPECT_EQ(s->Uo(), a->Uo());
    EXPECT_EQ(*s->Ul(0), *a->Ul(0));
    EXPECT_EQ(s->TI(), a->TI());
    EXPECT_EQ(s->EAve(), a->EAve());
    EXPECT_EQ(s->EMin(), a->EMin());
  }
  // Same luminaire and height, longer spacing: less light on the road.
  EXPECT_LT((*list->Item(0))->LAve(), (*list->Item(2))->LAve());
  EXPECT_LT((*list->Item(5))->EAve(), (*list->Item(7))->EAve());
  // The two tables differ, so a table kept from the other luminaire would show.
  EXPECT_NE((*list->Item(0))->EAve(), (*list->Item(4))->EAve());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RealRoadSearch,
    ::testing::Values(Road{hv::hvCEN2004Standard,
                           hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance},
                      Road{hv::hvCIE140Standard,
                           hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance}),
    [](const auto& info) {
      return info.param.type == hv::hvCEN2004Standard ? std::string("Cen2004")
                                                      : std::string("Cie140");
    });

}  // namespace
