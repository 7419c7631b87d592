// The plain answers to the engine's events: the remaining time of a search,
// the names of a standard road's grids and the bands that draw its road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "texts/textlib.h"
#include "varizove/lifecycle/checks/engine_answers.h"

namespace {

using varizove::RoadBand;

TEST(RemainingTime, EstimateRoundedHalvesToEvenAndUnpaddedHours) {
  struct Case {
    std::int64_t elapsed;
    std::int32_t percent;
    const char* shown;
  };
  // 10/3*97 = 323.3 s; 3/40*60 = 4.5 -> 4; 5/40*60 = 7.5 -> 8; 0 % gives elapsed*100.
  for (const Case c : {Case{10, 3, "0:05:23"}, Case{3, 40, "0:00:04"}, Case{5, 40, "0:00:08"},
                       Case{7, 0, "0:11:40"}, Case{7200, 50, "2:00:00"}, Case{1234, 100, "0:00:00"},
                       Case{36000, 50, "10:00:00"}, Case{32400, 50, "9:00:00"},
                       // Outside 0-100: read as 100 and 0.
                       Case{60, 150, "0:00:00"}, Case{60, -5, "1:40:00"}}) {
    EXPECT_EQ(varizove::RemainingTimeText("Remaining time :", c.elapsed, c.percent),
              std::string("Remaining time : ") + c.shown)
        << c.elapsed << " s at " << c.percent << " %";
  }
}

// One colon between the caption and the time, whether the language's caption
// ends in one of its own, ends in one without a space, or has none.
TEST(RemainingTime, OneColonBetweenCaptionAndTime) {
  const std::pair<const char*, const char*> cases[] = {
      {"Remaining time :", "Remaining time : 0:05:23"},
      {"Verbleibende Zeit:", "Verbleibende Zeit: 0:05:23"},
      {"Temps restant :  ", "Temps restant : 0:05:23"},
      {"Restzeit", "Restzeit : 0:05:23"},
      {"", "0:05:23"},
  };
  for (const auto& [label, shown] : cases)
    EXPECT_EQ(varizove::RemainingTimeText(label, 10, 3), shown) << '"' << label << '"';
}

class StandardRoad : public ::testing::Test {
 protected:
  StandardRoad() {
    EXPECT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
    auto made = hv::texts::TextObject::Create(HV_BIN_DIR, "ZuririraRevaUK.Language");
    EXPECT_TRUE(made.ok());
    language = std::make_unique<hv::texts::TextObject>(std::move(made).value());
  }
  // Right-hand driving, whose lanes run in grid order, for the standards that
  // have a driving side (the British ones keep left-hand traffic).
  void Make(hv::hvStandardType type, std::int32_t lanes, std::int32_t codes = -1,
            hv::hvDriving driving = hv::hvRightDriving) {
    ASSERT_TRUE(road->Type(type).ok());
    if (type != hv::hvBS2Standard && type != hv::hvBS3Standard && type != hv::hvBS10Standard) {
      ASSERT_TRUE(road->Driving(driving).ok());
    }
    if (type != hv::hvBS3Standard) {
      ASSERT_TRUE(road->CountLanes(lanes).ok());
    }
    if (codes >= 0) {
      ASSERT_TRUE(road->Calculation_(codes).ok());
    }
  }
  // Index -> name, "" where the engine's default stays.
  void ExpectNames(const std::vector<std::pair<std::int32_t, std::string>>& names) {
    for (const auto& [index, name] : names) {
      auto answer = varizove::StandardGridName(*road, index, *language);
      ASSERT_TRUE(answer.ok()) << index;
      EXPECT_EQ(answer->value_or(""), name) << "index " << index;
    }
  }
  void ExpectBands(const std::vector<RoadBand>& expected) {
    auto bands = varizove::RoadBands(*road);
    ASSERT_TRUE(bands.ok());
    ASSERT_EQ(bands->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR((*bands)[i].y, expected[i].y, 1e-5) << "band " << i;
      EXPECT_NEAR((*bands)[i].height, expected[i].height, 1e-5) << "band " << i;
    }
  }

  std::shared_ptr<hv::Project> project = hv::Project::Create();
  std::shared_ptr<hv::StandardProject> road;
  std::unique_ptr<hv::texts::TextObject> language;
};

TEST_F(StandardRoad, GridNamesOfTheMasterRunStandards) {
  Make(hv::hvCENStandard, 2, hv::hvSTDLuminance);  // m = 1
  ExpectNames({{-1, ""}, {0, "Master grid"}, {1, "Lane Centre 1"}, {2, "Lane Centre 2"}, {3, ""}});
  Make(hv::hvCIE140Standard, 2, hv::hvSTDLuminance | hv::hvSTDTI);  // m = 2
  ExpectNames({{0, "Master grid"}, {1, "Master grid"}, {2, "Master grid (TI) "}, {3, "Lane Centre 1"},
               {4, "Lane Centre 2"}, {5, ""}});
  Make(hv::hvCEN2004Standard, 2, hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance);  // m = 3
  ExpectNames({{0, "Master grid"}, {2, "Master grid"}, {3, "Lane Centre 1"}, {4, "Lane Centre 2"}, {5, ""},
               {6, "Hard shoulder"}, {7, "Centre of hard shoulder"}, {8, ""},
               {99, "ILE TR28 Site Calculation Test Grid"}});
  // Without luminance the shoulder's field follows the master run at once (m = 1).
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Calculation_(hv::hvSTDHorizontalIlluminance).ok());
  ExpectNames({{0, "Master grid"}, {1, "Hard shoulder"}, {2, ""}});
}

// Under left-hand driving the four lane-generating standards make their
// lane-centre grids from the far lane inward: the first made runs along the
// lane farthest from y = 0 and is named after it. BS10 numbers its grids in
// order whatever the driving side, and so do all right-hand roads.
TEST_F(StandardRoad, LaneCentreGridsAreNamedAfterTheLaneTheyRunAlong) {
  struct Case {
    hv::hvStandardType type;
    hv::hvDriving driving;
    std::int32_t lanes, codes;
    std::int32_t first;                  // index of the first lane-centre grid
    std::vector<std::string> names;  // of the lane-centre grids in the order made
  };
  const std::int32_t L = hv::hvSTDLuminance;
  const Case cases[] = {
      {hv::hvCIE30_2Standard, hv::hvLeftDriving, 3, -1, 1, {"Lane Centre 3", "Lane Centre 2", "Lane Centre 1"}},
      {hv::hvCIE30_2Standard, hv::hvRightDriving, 3, -1, 1, {"Lane Centre 1", "Lane Centre 2", "Lane Centre 3"}},
      {hv::hvCENStandard, hv::hvLeftDriving, 2, L, 1, {"Lane Centre 2", "Lane Centre 1"}},
      {hv::hvCIE140Standard, hv::hvLeftDriving, 2, L | hv::hvSTDTI, 3, {"Lane Centre 2", "Lane Centre 1"}},
      {hv::hvCIE140Standard, hv::hvLeftDriving, 3, L, 3, {"Lane Centre 3", "Lane Centre 2", "Lane Centre 1"}},
      {hv::hvCEN2004Standard, hv::hvLeftDriving, 2, L, 2, {"Lane Centre 2", "Lane Centre 1"}},
      {hv::hvCEN2004Standard, hv::hvRightDriving, 2, L, 2, {"Lane Centre 1", "Lane Centre 2"}},
      {hv::hvBS10Standard, hv::hvLeftDriving, 2, -1, 1, {"Lane Centre 1", "Lane Centre 2"}},  // its own side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " driving " << c.driving << " lanes " << c.lanes);
    Make(c.type, c.lanes, c.codes, c.driving);
    std::vector<std::pair<std::int32_t, std::string>> expected;
    for (std::size_t j = 0; j < c.names.size(); ++j)
      expected.emplace_back(c.first + static_cast<std::int32_t>(j), c.names[j]);
    ExpectNames(expected);
  }
  // CIE 140 without TI names one index past its lanes "Lane Centre N + 1";
  // no lane runs there, so the name is left as it was given.
  Make(hv::hvCIE140Standard, 2, hv::hvSTDLuminance, hv::hvLeftDriving);
  ExpectNames({{4, "Lane Centre 3"}});
}

TEST_F(StandardRoad, GridNamesOfTheOtherStandards) {
  Make(hv::hvCIE30_2Standard, 2);
  ExpectNames({{0, "Master grid"}, {1, "Lane Centre 1"}, {2, "Lane Centre 2"}, {3, "Second grid"}, {4, ""}});
  Make(hv::hvBS2Standard, 2);
  ExpectNames({{0, "Master grid"}, {1, "Observer line"}, {2, ""}});
  Make(hv::hvBS10Standard, 2);
  ExpectNames({{0, "Master grid"}, {2, "Lane Centre 2"}, {3, "Hard shoulder"}, {4, "Centre of hard shoulder"},
               {5, ""}, {-3, ""}});
  Make(hv::hvBS3Standard, 0);
  ExpectNames({{0, "Area to illuminate"}, {1, ""}, {99, ""}});
}

TEST_F(StandardRoad, BandsOfCieAndBsRoads) {
  Make(hv::hvCIE30_2Standard, 2);
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Arrangement(hv::hvTwin).ok());
  ASSERT_TRUE(road->CentralReserve(2).ok());
  ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
  ExpectBands({{0, 3.5}, {3.5, 3.5}, {7, 2}, {9, 3.5}, {12.5, 3.5}});
  ASSERT_TRUE(road->Driving(hv::hvLeftDriving).ok());
  ExpectBands({{0, 3.5}, {3.5, 3.5}, {-2, 2}, {-5.5, 3.5}, {-9, 3.5}});

  // BS10 is drawn as left driving whatever the side it keeps.
  ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
  Make(hv::hvBS10Standard, 3);
  ASSERT_TRUE(road->LaneWidth(3.65f).ok());
  ASSERT_TRUE(road->CentralReserve(3).ok());
  ASSERT_TRUE(road->Emergency(3.3f).ok());
  ExpectBands({{0, 3.65}, {3.65, 3.65}, {7.3, 3.65}, {-3, 3}, {-6.65, 3.65}, {-10.3, 3.65}, {-13.95, 3.65},
               {10.95, 3.3}, {-17.25, 3.3}});

  // Without a central reserve only the lanes.
  for (const auto type : {hv::hvCIE30_2Standard, hv::hvBS2Standard, hv::hvCENStandard, hv::hvCIE140Standard}) {
    Make(type, 2);
    ASSERT_TRUE(road->Arrangement(hv::hvSingleSidedLeft).ok()) << type;
    ASSERT_TRUE(road->LaneWidth(3.5f).ok());
    ExpectBands({{0, 3.5}, {3.5, 3.5}});
  }
  Make(hv::hvBS3Standard, 0);
  ASSERT_TRUE(road->RoadWidth(7.5f).ok());
  ExpectBands({{0, 7.5}});
}

TEST_F(StandardRoad, BandsOfCen2004CountTheShoulderOnlyWhenThereIsOne) {
  Make(hv::hvCEN2004Standard, 2);
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Arrangement(hv::hvOppositeWithCentral).ok());
  ASSERT_TRUE(road->CentralReserve(2).ok());
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
  ExpectBands({{2.5, 3.5}, {6, 3.5}, {0, 2.5}, {9.5, 2}, {11.5, 3.5}, {15, 3.5}, {18.5, 2.5}});
  ASSERT_TRUE(road->Driving(hv::hvLeftDriving).ok());
  ExpectBands({{0, 3.5}, {3.5, 3.5}, {7, 2.5}, {-2, 2}, {-5.5, 3.5}, {-9, 3.5}, {-11.5, 2.5}});

  ASSERT_TRUE(road->HasAEmergency(false).ok());
  for (const float width : {0.0f, 2.5f}) {  // a width left in the data of a road without shoulder
    ASSERT_TRUE(road->Emergency(width).ok());
    ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
    ExpectBands({{0, 3.5}, {3.5, 3.5}, {7, 2}, {9, 3.5}, {12.5, 3.5}});
    ASSERT_TRUE(road->Driving(hv::hvLeftDriving).ok());
    ExpectBands({{0, 3.5}, {3.5, 3.5}, {-2, 2}, {-5.5, 3.5}, {-9, 3.5}});
  }
  // Without a central reserve the road ends after the first shoulder.
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(road->Arrangement(hv::hvSingleSidedLeft).ok());
  ExpectBands({{0, 3.5}, {3.5, 3.5}, {7, 2.5}});
}

}  // namespace
