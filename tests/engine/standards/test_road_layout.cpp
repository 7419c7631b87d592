// Luminaire rows and surround-ratio strips of the CIE and CEN road layouts,
// against positions worked out by hand from the road's cross-section.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/standards/road_layout.h"

namespace {

using hv::LuminaireRow;
using hv::RoadLayout;

// The common cross-section: one carriageway from y = 0 to 7 and, for arrangements with a reserve,
// a second one 4 away, at positive y with right-hand driving and negative y with left-hand. The
// two widths are equal here; a test that needs them apart changes LuminaireWidth.
RoadLayout Road(hv::hvArrangement arrangement, hv::hvDriving driving) {
  RoadLayout road;
  road.Arrangement = arrangement;
  road.Driving = driving;
  road.Width = 7.0f;
  road.LuminaireWidth = 7.0f;
  road.CentralReserve = 4.0f;
  road.Spacing = 30.0f;
  // These pairs are indexed by position, lateral first and central second, as are Overhang, Pole
  // and Doubled.
  road.Height = {10.0f, 12.0f};
  road.Overhang = {1.0f, 1.5f};
  road.Pole = {0.5f, 0.0f};
  return road;
}

// What a row must hold; the height and set-back follow from the position.
struct ExpectedRow {
  hv::hvGroupPosition position;
  hv::hvGroupIndex index;
  // Where the row's first luminaire stands along the road.
  float start;
  float y;
  // Set where the overhang points towards lower y, as for the row at 7 - 1 = 6.
  bool reversed;
};

// Compares the rows in order, so a change in the order of the generated rows fails too.
void ExpectRows(const RoadLayout& road, const std::vector<ExpectedRow>& expected,
                const std::string& label) {
  SCOPED_TRACE(label);
  const std::vector<LuminaireRow> rows = hv::LuminaireRows(road);
  // Stops this helper when the sizes differ, because the loop indexes both vectors with the same
  // j.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t j = 0; j < rows.size(); ++j) {
    SCOPED_TRACE("row " + std::to_string(j));
    const auto p = static_cast<std::size_t>(expected[j].position);
    EXPECT_EQ(rows[j].Position, expected[j].position);
    EXPECT_EQ(rows[j].Index, expected[j].index);
    EXPECT_FLOAT_EQ(rows[j].Start, expected[j].start);
    EXPECT_FLOAT_EQ(rows[j].y, expected[j].y);
    EXPECT_EQ(rows[j].Reversed, expected[j].reversed);
    EXPECT_FLOAT_EQ(rows[j].Height, road.Height[p]);
    // Lateral rows give 0.5 - 1 = -0.5 and central ones 0 - 1.5 = -1.5. A negative set-back means
    // that the overhang is longer than the pole distance.
    EXPECT_FLOAT_EQ(rows[j].SetBack, road.Pole[p] - road.Overhang[p]);
  }
}

constexpr auto L = hv::hvLateral;
constexpr auto C = hv::hvCentral;
constexpr auto F = hv::hvFirst;
constexpr auto S = hv::hvSecond;

TEST(RoadLayout, PeriodDoublesOnlyForStaggeredArrangements) {
  RoadLayout road = Road(hv::hvSingleSidedRight, hv::hvRightDriving);
  road.Spacing = 20.0f;
  for (auto a : {hv::hvSingleSidedLeft, hv::hvSingleSidedRight, hv::hvOppositeWithoutCentral,
                 hv::hvTwin, hv::hvTwinAndOpposite, hv::hvOppositeWithCentral,
                 hv::hvFreeWithoutCentral, hv::hvFreeWithCentral}) {
    // Only the arrangement changes between passes; the spacing of 20 stays.
    road.Arrangement = a;
    EXPECT_FLOAT_EQ(hv::LuminairePeriod(road), 20.0f) << a;
  }
  for (auto a : {hv::hvStaggeredLeftWithoutCentral, hv::hvStaggeredRightWithoutCentral,
                 hv::hvStaggeredLeftWithCentral, hv::hvStaggeredRightWithCentral}) {
    road.Arrangement = a;
    EXPECT_FLOAT_EQ(hv::LuminairePeriod(road), 40.0f) << a;
  }
  EXPECT_FLOAT_EQ(hv::DrivingFactor(hv::hvRightDriving), 1.0f);
  EXPECT_FLOAT_EQ(hv::DrivingFactor(hv::hvLeftDriving), 3.0f);
}

// W = WL = 7, CR 4, OH 1 (lateral) and 1.5 (central), Spacing 30.
TEST(RoadLayout, RowsByArrangementAndDrivingSide) {
  const auto R = hv::hvRightDriving;
  const auto Lf = hv::hvLeftDriving;
  // The near kerb is at y = 0, so the row stands at the overhang, 1. The opposite kerb at 7 gives
  // 7 - 1 = 6 below.
  ExpectRows(Road(hv::hvSingleSidedRight, R), {{L, F, 0, 1, false}}, "single right");
  ExpectRows(Road(hv::hvSingleSidedLeft, R), {{L, F, 0, 6, true}}, "single left");
  ExpectRows(Road(hv::hvOppositeWithoutCentral, Lf), {{L, F, 0, 1, false}, {L, F, 0, 6, true}},
             "opposite");
  // Twin: the reserve is at negative y with left-hand driving.
  ExpectRows(Road(hv::hvTwin, Lf), {{C, F, 0, -5.5f, true}, {C, F, 0, 1.5f, false}}, "twin left");
  // With right-hand driving the reserve runs from 7 to 11. Each row hangs over its own
  // carriageway: 7 - 1.5 = 5.5 and 11 + 1.5 = 12.5.
  ExpectRows(Road(hv::hvTwin, R), {{C, F, 0, 5.5f, true}, {C, F, 0, 12.5f, false}}, "twin right");
  // Staggered: P = 60, the shifted side starts half a period in.
  ExpectRows(Road(hv::hvStaggeredLeftWithoutCentral, R), {{L, F, 30, 1, false}, {L, F, 0, 6, true}},
             "staggered left");
  // The side in the arrangement's name starts at 0 and the other one at 60 / 2 = 30.
  ExpectRows(Road(hv::hvStaggeredRightWithoutCentral, R), {{L, F, 0, 1, false}, {L, F, 30, 6, true}},
             "staggered right");
  // Outer kerbs of the two carriageways: left -W - CR + OH = -10, right 2W + CR - OH = 17.
  ExpectRows(Road(hv::hvOppositeWithCentral, Lf), {{L, F, 0, -10, false}, {L, F, 0, 6, true}},
             "opposite central left");
  ExpectRows(Road(hv::hvOppositeWithCentral, R), {{L, F, 0, 1, false}, {L, F, 0, 17, true}},
             "opposite central right");
  // The stagger follows the same rule across a reserve: the left row at y = 6 starts at 0 and the
  // far one at 30.
  ExpectRows(Road(hv::hvStaggeredLeftWithCentral, Lf), {{L, F, 30, -10, false}, {L, F, 0, 6, true}},
             "staggered left central");
  ExpectRows(Road(hv::hvStaggeredRightWithCentral, R), {{L, F, 0, 1, false}, {L, F, 30, 17, true}},
             "staggered right central");
  // Lateral rows come before central ones, and none of the four is shifted along the road.
  ExpectRows(Road(hv::hvTwinAndOpposite, R),
             {{L, F, 0, 1, false}, {L, F, 0, 17, true}, {C, F, 0, 5.5f, true}, {C, F, 0, 12.5f, false}},
             "twin and opposite");
  // Free and undefined arrangements give no rows at all, so callers must cope with an empty
  // result.
  ExpectRows(Road(hv::hvFreeWithoutCentral, R), {}, "free");
  ExpectRows(Road(hv::hvFreeWithCentral, Lf), {}, "free central");
  ExpectRows(Road(hv::hvUndefined, R), {}, "undefined");
}

TEST(RoadLayout, DoubledPositionsRepeatTheirRowsWithTheSecondLuminaire) {
  RoadLayout single = Road(hv::hvSingleSidedLeft, hv::hvRightDriving);
  // Doubles the lateral position only. The extra row repeats start, y and direction and differs
  // only in its index.
  single.Doubled = {true, false};
  ExpectRows(single, {{L, F, 0, 6, true}, {L, S, 0, 6, true}}, "single");

  RoadLayout opposite = Road(hv::hvOppositeWithoutCentral, hv::hvRightDriving);
  opposite.Doubled = {true, false};
  // The second luminaires follow after all the first ones of the position, not each beside its
  // partner.
  ExpectRows(opposite,
             {{L, F, 0, 1, false}, {L, F, 0, 6, true}, {L, S, 0, 1, false}, {L, S, 0, 6, true}},
             "opposite");

  // Only the doubled position gets more rows; the lateral ones stay first.
  RoadLayout both = Road(hv::hvTwinAndOpposite, hv::hvLeftDriving);
  // Doubles the central position only: two lateral rows and two times two central ones make six.
  both.Doubled = {false, true};
  ExpectRows(both,
             {{L, F, 0, -10, false}, {L, F, 0, 6, true}, {C, F, 0, -5.5f, true},
              {C, F, 0, 1.5f, false}, {C, S, 0, -5.5f, true}, {C, S, 0, 1.5f, false}},
             "twin and opposite");

  RoadLayout staggered = Road(hv::hvStaggeredRightWithoutCentral, hv::hvRightDriving);
  // The period is now 40, so the shifted row starts at 20, and its doubled copy keeps that shift.
  staggered.Spacing = 20.0f;
  // The central flag has no effect here, because this arrangement has no central rows to repeat.
  staggered.Doubled = {true, true};
  ExpectRows(staggered,
             {{L, F, 0, 1, false}, {L, F, 20, 6, true}, {L, S, 0, 1, false}, {L, S, 20, 6, true}},
             "staggered");
}

TEST(RoadLayout, RowsUseTheLuminaireWidthInPlaceOfTheCarriageway) {
  // A hard shoulder of 2.5 beside a carriageway of 7.
  RoadLayout road = Road(hv::hvSingleSidedLeft, hv::hvLeftDriving);
  // Width stays 7, so a row computed from it would stand at 6 instead of 9.5 - 1 = 8.5.
  road.LuminaireWidth = 9.5f;
  ExpectRows(road, {{L, F, 0, 8.5f, true}}, "single left");
  road.Arrangement = hv::hvOppositeWithCentral;
  road.Driving = hv::hvRightDriving;
  // The luminaire width counts for both carriageways: 2 x 9.5 + 4 - 1 = 22.
  ExpectRows(road, {{L, F, 0, 1, false}, {L, F, 0, 22, true}}, "opposite central right");
  road.Arrangement = hv::hvTwin;
  // The reserve now starts at 9.5 and ends at 13.5, which gives 9.5 - 1.5 = 8 and 13.5 + 1.5 = 15.
  ExpectRows(road, {{C, F, 0, 8.0f, true}, {C, F, 0, 15.0f, false}}, "twin right");
}

TEST(RoadLayout, RowsCountedFromTheLuminairesBeforeTheField) {
  // The start moves back by one spacing for each luminaire before the field: 0 - 3 x 30 = -90.
  EXPECT_FLOAT_EQ(hv::RowStartFromLuminairesBefore(0.0f, 3, 30.0f), -90.0f);
  EXPECT_FLOAT_EQ(hv::RowStartFromLuminairesBefore(15.0f, 3, 30.0f), -75.0f);
  EXPECT_FLOAT_EQ(hv::RowStartFromLuminairesBefore(0.0f, 0, 30.0f), 0.0f);
  // Twice the number before the field plus two: 2 x 3 + 2 = 8, and still two when none stands
  // before it.
  EXPECT_EQ(hv::RowCountFromLuminairesBefore(3), 8);
  EXPECT_EQ(hv::RowCountFromLuminairesBefore(0), 2);
}

TEST(RoadLayout, StripCountAndWidthByArrangement) {
  struct Case {
    hv::hvArrangement arrangement;
    float width, reserve;
    std::int32_t count;
    float base, w;
  };
  // The strip width is half the base, at most 5. The base is one carriageway, or the whole road
  // when a reserve is 10 or less: 2 x 7 + 8 = 22 gives 11, cut to 5, while 2 x 3 + 2 = 8 gives 4.
  // A reserve above 10 doubles the count, as the carriageways are then treated apart. An undefined
  // arrangement gives zeros.
  const Case cases[] = {
      {hv::hvSingleSidedLeft, 7, 0, 4, 7, 3.5f},
      {hv::hvSingleSidedRight, 12, 0, 4, 12, 5},  // 6 is capped at 5
      {hv::hvStaggeredLeftWithoutCentral, 3, 0, 4, 3, 1.5f},
      {hv::hvStaggeredRightWithoutCentral, 7, 0, 4, 7, 3.5f},
      {hv::hvFreeWithoutCentral, 7, 0, 4, 7, 3.5f},
      {hv::hvOppositeWithoutCentral, 7, 0, 2, 7, 3.5f},
      {hv::hvOppositeWithCentral, 7, 12, 4, 7, 3.5f},
      {hv::hvOppositeWithCentral, 7, 8, 2, 22, 5},
      {hv::hvTwin, 7, 4, 2, 18, 5},
      {hv::hvTwinAndOpposite, 7, 10, 2, 24, 5},  // 10 is not above 10
      {hv::hvTwinAndOpposite, 7, 10.5f, 4, 7, 3.5f},
      {hv::hvStaggeredRightWithCentral, 7, 12, 8, 7, 3.5f},
      {hv::hvStaggeredLeftWithCentral, 3, 2, 4, 8, 4},
      {hv::hvFreeWithCentral, 7, 12, 8, 7, 3.5f},
      {hv::hvUndefined, 7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The reserve belongs in the label because some arrangements occur twice, on either side of
    // the limit of 10.
    SCOPED_TRACE(std::to_string(c.arrangement) + " CR " + std::to_string(c.reserve));
    const hv::StripPlan plan = hv::SurroundStrips(c.arrangement, c.width, c.reserve);
    EXPECT_EQ(plan.Count, c.count);
    EXPECT_FLOAT_EQ(plan.Base, c.base);
    EXPECT_FLOAT_EQ(plan.Width, c.w);
  }
}

// Collects the first row of every strip in plan order for a carriageway of 7. The distances h and
// g, from a strip's edge to its nearest and farthest row, must add up to the planned width: 0.35 +
// 3.15 = 3.5.
std::vector<float> FirstRows(hv::hvArrangement a, hv::hvDriving d, float cr, float h, float g) {
  const hv::StripPlan plan = hv::SurroundStrips(a, 7.0f, cr);
  std::vector<float> y;
  for (std::int32_t b = 0; b < plan.Count; ++b) y.push_back(hv::StripFirstRow(a, d, 7.0f, cr, h, g, b));
  return y;
}

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "b " << i;
}

TEST(RoadLayout, StripFirstRowsWorkedExamples) {
  const auto R = hv::hvRightDriving;
  const auto Lf = hv::hvLeftDriving;
  // W 7, w 3.5: five rows (h = 0.35, g = 3.15) and four rows (h = 0.4375, g = 3.0625).
  ExpectFloats(FirstRows(hv::hvSingleSidedRight, R, 0, 0.35f, 3.15f), {7.35f, 3.85f, -3.15f, 0.35f});
  // Half a row step from each strip's lower edge: 7 + 0.4375, 3.5 + 0.4375, -3.5 + 0.4375 and 0 +
  // 0.4375. The driving side plays no part without a reserve.
  ExpectFloats(FirstRows(hv::hvSingleSidedLeft, Lf, 0, 0.4375f, 3.0625f),
               {7.4375f, 3.9375f, -3.0625f, 0.4375f});
  // The opposite arrangement looks at one edge only, the one at 7.
  ExpectFloats(FirstRows(hv::hvOppositeWithoutCentral, R, 0, 0.35f, 3.15f), {7.35f, 3.85f});
  // Reserve 12: both edges of the first carriageway, the far one first on the left.
  ExpectFloats(FirstRows(hv::hvOppositeWithCentral, Lf, 12, 0.35f, 3.15f),
               {7.35f, 3.85f, -3.15f, 0.35f});
  // The same four strips as with left-hand driving, but the pair at y = 0 comes first.
  ExpectFloats(FirstRows(hv::hvOppositeWithCentral, R, 12, 0.35f, 3.15f),
               {-3.15f, 0.35f, 7.35f, 3.85f});
  // Reserve 8: w = 5 (h 0.5, g 4.5) at the outer kerb only.
  ExpectFloats(FirstRows(hv::hvTwin, Lf, 8, 0.5f, 4.5f), {7.5f, 2.5f});
  // With right-hand driving the outer kerb is y = 0, so the strips start at -5 and 0.
  ExpectFloats(FirstRows(hv::hvTwin, R, 8, 0.5f, 4.5f), {-4.5f, 0.5f});
  // Two carriageways, reserve 12: pairs at 7, -19, 0 and -12 (left) or 26, 0, 19 and 7 (right).
  ExpectFloats(FirstRows(hv::hvStaggeredRightWithCentral, Lf, 12, 0.35f, 3.15f),
               {7.35f, 3.85f, -22.15f, -18.65f, -3.15f, 0.35f, -11.65f, -15.15f});
  // The second carriageway runs from 19 to 26. The pair at its inner edge has its outer strip in
  // the reserve, from 15.5 to 19, hence 15.5 + 0.35 = 15.85.
  ExpectFloats(FirstRows(hv::hvStaggeredLeftWithCentral, R, 12, 0.35f, 3.15f),
               {26.35f, 22.85f, -3.15f, 0.35f, 15.85f, 19.35f, 7.35f, 3.85f});
  // Reserve 4: w = 5 at the two outer kerbs.
  ExpectFloats(FirstRows(hv::hvFreeWithCentral, Lf, 4, 0.5f, 4.5f), {7.5f, 2.5f, -15.5f, -10.5f});
  // The outer kerbs are at 2 x 7 + 4 = 18 and at 0; the edges along the narrow reserve get no
  // strips.
  ExpectFloats(FirstRows(hv::hvFreeWithCentral, R, 4, 0.5f, 4.5f), {18.5f, 13.5f, -4.5f, 0.5f});
}

// Every pair is an outer strip touching an edge and an inner strip on the
// other side of the same edge; an outer strip never covers a carriageway.
TEST(RoadLayout, StripPairsFlankOneCarriagewayEdge) {
  const float W = 7.0f;
  // One reserve on each side of the limit of 10, so that both kinds of plan are checked.
  for (float cr : {4.0f, 12.0f}) {
    for (auto d : {hv::hvLeftDriving, hv::hvRightDriving}) {
      // Relies on the arrangement values running without gaps between these two ends; one added
      // outside them would not be tested.
      for (std::int32_t a = hv::hvSingleSidedLeft; a <= hv::hvFreeWithCentral; ++a) {
        const auto arrangement = static_cast<hv::hvArrangement>(a);
        SCOPED_TRACE(std::to_string(a) + " CR " + std::to_string(cr) + " driving " + std::to_string(d));
        const bool dual = hv::HasCentralReserve(a);
        // Lower edge of the second carriageway: with a reserve of 4 it is -11 for left-hand and 11
        // for right-hand driving.
        const float lo2 = d == hv::hvLeftDriving ? -W - cr : W + cr;
        auto onRoad = [&](float from, float to) {
          // The margin lets a strip that merely touches a kerb count as off the road despite
          // rounding.
          auto overlaps = [&](float lo, float hi) { return to > lo + 1e-4f && from < hi - 1e-4f; };
          return overlaps(0, W) || (dual && overlaps(lo2, lo2 + W));
        };
        auto inside = [&](float from, float to) {
          // A strip must lie wholly in one carriageway; one that spans the reserve fails.
          auto within = [&](float lo, float hi) { return from >= lo - 1e-4f && to <= hi + 1e-4f; };
          return within(0, W) || (dual && within(lo2, lo2 + W));
        };
        const hv::StripPlan plan = hv::SurroundStrips(arrangement, W, cr);
        const std::int32_t n = 5;
        // Rows lie in the middle of n equal bands, so the first is half a band in: 3.5 / 10 =
        // 0.35.
        const float h = plan.Width / (2.0f * n);
        const float g = plan.Width - h;
        // The loop reads strips b and b + 1 together, so an odd count would run past the plan.
        ASSERT_EQ(plan.Count % 2, 0);
        for (std::int32_t b = 0; b < plan.Count; b += 2) {
          // Taking h off the first row gives the strip's lower edge, for example 7.35 - 0.35 = 7.
          const float outer = hv::StripFirstRow(arrangement, d, W, cr, h, g, b) - h;
          const float inner = hv::StripFirstRow(arrangement, d, W, cr, h, g, b + 1) - h;
          EXPECT_FALSE(onRoad(outer, outer + plan.Width)) << "b " << b;
          EXPECT_TRUE(inside(inner, inner + plan.Width)) << "b " << b;
          // The outer strip lies above the inner one at an upper edge such as 7 and below it at a
          // lower edge such as 0, so either contact counts.
          const bool touch = std::abs(outer + plan.Width - inner) < 1e-4f ||
                             std::abs(inner + plan.Width - outer) < 1e-4f;
          EXPECT_TRUE(touch) << "b " << b;
        }
      }
    }
  }
}

}  // namespace

namespace {

// Lane k is the lane k-th from y = 0. The four generators that lay lane-centre
// grids from the driver's side reverse them under left-hand driving; BS10
// (stored as left-hand) and every right-hand road keep them in order.
TEST(LaneNumbering, LaneKTakesTheLaneCentreGridAlongIt) {
  struct Case {
    hv::hvStandardType type;
    hv::hvDriving driving;
    std::int32_t lanes;
    std::vector<std::int32_t> rows;  // 0-based grid of lanes 1, 2, ...
  };
  // Reversal gives lanes - k, so lane 1 of 4 takes grid 3. The cases with one lane give 0 in
  // either direction and only check that the index stays in range.
  const Case cases[] = {
      {hv::hvCIE30_2Standard, hv::hvLeftDriving, 2, {1, 0}},
      {hv::hvCENStandard, hv::hvLeftDriving, 3, {2, 1, 0}},
      {hv::hvCIE140Standard, hv::hvLeftDriving, 1, {0}},
      {hv::hvCEN2004Standard, hv::hvLeftDriving, 4, {3, 2, 1, 0}},
      {hv::hvCIE30_2Standard, hv::hvRightDriving, 3, {0, 1, 2}},
      {hv::hvCEN2004Standard, hv::hvRightDriving, 2, {0, 1}},
      {hv::hvBS10Standard, hv::hvLeftDriving, 3, {0, 1, 2}},
      {hv::hvBS2Standard, hv::hvLeftDriving, 1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " driving " << c.driving << " lanes " << c.lanes);
    for (std::int32_t k = 1; k <= c.lanes; ++k) {
      const std::int32_t row = hv::LaneRowOfLane(c.type, c.driving, c.lanes, k);
      EXPECT_EQ(row, c.rows[static_cast<std::size_t>(k - 1)]) << "lane " << k;
      // The same pairing read backwards: grid `row` runs along lane k.
      EXPECT_EQ(hv::LaneRowOfLane(c.type, c.driving, c.lanes, row + 1), k - 1);
    }
  }
}

}  // namespace
