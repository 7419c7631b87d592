// The road cross-section block: the elements of every arrangement and
// driving side, drawn from a stand-in road that fails on any member its
// standard or arrangement lacks, so a read the drawing should not make fails
// the test. Expected points are worked out by hand from the road's values.
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "cadview/section_fixture.h"
#include "varizove/services/entry_guard.h"

namespace cadtest {
namespace {

using V = hv::cad::Vec3;

// Makes a road from the fixture's defaults, which the expected points show as 7 wide with poles 30
// apart. The first entry of each pair belongs to the ordinary row, the second to the central row
// of the twin arrangements.
Road Arranged(hv::hvArrangement a, hv::hvDriving d = hv::hvLeftDriving) {
  Road road;
  road.arrangement = a;
  road.driving = d;
  road.pole = {0, 0.5f};
  return road;
}

// The first element of a section, from edge to edge, with its text 2 to the left at mid-width.
// Lists from Added leave it out.
const Item kRoadWidth = Dim({0, 0, 0}, {0, 7, 0}, {-2, 3.5, 0});

TEST(RoadSection, SingleSidedLeftRowAtTheLeftEdge) {
  Road road = Arranged(hv::hvSingleSidedLeft);
  // The luminaire overhangs the left edge by 1.5, so it stands at 7 - 1.5 = 5.5. The spacing text
  // lies 1 outside the edge at 8, and the angle label 0.5 above the height of 10.
  ExpectItems(Section(road), {kRoadWidth, Dim({0, 5.5, 0}, {30, 5.5, 0}, {15, 8, 0}),
                              Up({0, 5.5, 0}, {0, 5.5, 10}, {0, 8, 5}),
                              Dim({0, 7, 0}, {0, 5.5, 0}, {-1, 6.25, 0}), Label("5.0°", {0, 5.5, 10.5})});
  // The staggered arrangement without a reserve draws the same row.
  road.arrangement = hv::hvStaggeredLeftWithoutCentral;
  ExpectItems(Section(road), Section(Arranged(hv::hvSingleSidedLeft)));
}

TEST(RoadSection, RightRowArrangementsShareOneList) {
  const std::vector<Item> right = {Dim({0, 1.5, 0}, {30, 1.5, 0}, {15, -1, 0}),
                                   Up({0, 1.5, 0}, {0, 1.5, 10}, {0, -1, 5}),
                                   Dim({0, 0, 0}, {0, 1.5, 0}, {-1, 0.75, 0}),
                                   Label("5.0°", {0, 1.5, 10.5})};
  // For these three arrangements the driving side makes no difference, so both sides are held
  // against the same list.
  for (auto a : {hv::hvSingleSidedRight, hv::hvOppositeWithoutCentral,
                 hv::hvStaggeredRightWithoutCentral}) {
    SCOPED_TRACE(a);
    for (auto d : {hv::hvLeftDriving, hv::hvRightDriving}) ExpectItems(Added(Arranged(a, d)), right);
  }
  // A pole further out than the luminaire moves the text line out with it.
  Road road = Arranged(hv::hvSingleSidedRight);
  // Kerb, luminaire and pole lie at 0, -0.5 and -1. The pole is the furthest out, so the text line
  // moves to -1 - 1 = -2.
  road.overhang[0] = -0.5f;
  road.pole[0] = -1;
  ExpectItems(Added(road), {Dim({0, -0.5, 0}, {30, -0.5, 0}, {15, -2, 0}),
                            Up({0, -0.5, 0}, {0, -0.5, 10}, {0, -2, 5}),
                            Dim({0, 0, 0}, {0, -0.5, 0}, {-1, -0.25, 0}),
                            Label("5.0°", {0, -0.5, 10.5})});
}

TEST(RoadSection, TextLineLiesOneOutsideTheOutermostOfKerbLuminaireAndPole) {
  struct Case {
    hv::hvArrangement arrangement;
    float overhang, pole, textY;
  };
  // On the left the distances count from the edge at 7. A pole of -2 stands at 9, giving 10; a
  // luminaire at -0.75 stands at 7.75, beyond the pole at 7.25, giving 8.75.
  const Case cases[] = {
      {hv::hvSingleSidedRight, 1.5f, 0.5f, -1}, {hv::hvSingleSidedRight, 1.5f, -2, -3},
      {hv::hvSingleSidedLeft, 1.5f, 0.5f, 8},   {hv::hvSingleSidedLeft, 1.5f, -2, 10},
      {hv::hvSingleSidedLeft, -0.75f, -0.25f, 8.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arrangement << " O " << c.overhang << " P " << c.pole);
    Road road = Arranged(c.arrangement);
    road.overhang[0] = c.overhang;
    road.pole[0] = c.pole;
    const auto items = Added(road);
    ASSERT_GE(items.size(), 2u);
    // Element 0 is the spacing and element 1 the height; they share the text line.
    EXPECT_NEAR(items[0].t.y, c.textY, 1e-6);
    EXPECT_NEAR(items[1].t.y, c.textY, 1e-6);
  }
}

TEST(RoadSection, StrictThresholds) {
  for (float o : {0.0f, 0.0005f, 0.001f, -0.001f, 0.002f, -0.002f}) {
    Road road = Arranged(hv::hvSingleSidedRight);
    road.overhang[0] = o;
    // The sign does not matter for an overhang. At 0.001 its dimension is left out and at 0.002 it
    // is drawn; 0.0015 sits between the tested values and so avoids comparing with the limit
    // itself.
    EXPECT_EQ(Added(road).size(), std::abs(o) > 0.0015f ? 4u : 3u) << "overhang " << o;
  }
  for (float c : {0.0f, 0.0005f, 0.001f, -3.0f, 0.002f}) {
    Road road = Arranged(hv::hvFreeWithCentral);
    road.reserve = c;
    // A reserve has to be positive as well: -3 draws nothing.
    EXPECT_EQ(Added(road).size(), c > 0.0015f ? 1u : 0u) << "reserve " << c;
  }
  for (float e : {0.001f, 0.0011f}) {
    Road road = Arranged(hv::hvFreeWithoutCentral);
    road.type = hv::hvBS10Standard;
    road.emergency = e;
    // Section includes the road width, so the counts are 1 without the lane and 2 with it. A lane
    // of exactly 0.001 is not drawn.
    EXPECT_EQ(Section(road).size(), e > 0.001f ? 2u : 1u) << "emergency " << e;
  }
}

TEST(RoadSection, TwinPutsTheReserveBesideTheCentralRow) {
  Road road = Arranged(hv::hvTwin);
  road.reserve = 4;
  auto items = Added(road);
  // The order is spacing, height, reserve, overhang, label, and the indexes below depend on it.
  ASSERT_EQ(items.size(), 5u);
  ExpectItems({items[2]}, {Dim({0, 0, 0}, {0, -4, 0}, {-2, -2, 0})});
  // The central row: overhang 1 and pole 0.5 at the right edge.
  ExpectItems({items[0], items[4]}, {Dim({0, 1, 0}, {30, 1, 0}, {15, -1, 0}), Label("5.0°", {0, 1, 12.5})});

  road.driving = hv::hvRightDriving;
  items = Added(road);
  ASSERT_EQ(items.size(), 5u);
  // With right driving the reserve moves to the other side, from the left edge at 7 to 7 + 4 = 11.
  ExpectItems({items[2]}, {Dim({0, 7, 0}, {0, 11, 0}, {-2, 9, 0})});

  road.reserve = 0;
  const auto without = Added(road);
  // Taking the reserve out of the earlier list gives the expected result, so its absence must not
  // move or reorder the other four.
  items.erase(items.begin() + 2);
  ExpectItems(without, items);
}

TEST(RoadSection, TwinAndOppositeInItsOwnOrder) {
  Road road = Arranged(hv::hvTwinAndOpposite, hv::hvRightDriving);
  road.reserve = 2;
  road.overhang = {1.5f, 1};
  // The ordinary row's pole at -0.5 is its outermost part, so its text line is at -1.5. For the
  // central row at the left edge the kerb at 7 is outermost, which gives 8.
  road.pole = {-0.5f, 0.5f};
  road.inclination = {7.04f, 12.36f};
  const std::vector<Item> right = {
      Up({0, 6, 0}, {0, 6, 12}, {0, 8, 6}),
      Dim({0, 1.5, 0}, {30, 1.5, 0}, {15, -1.5, 0}),
      Up({0, 1.5, 0}, {0, 1.5, 10}, {0, -1.5, 5}),
      Dim({0, 7, 0}, {0, 9, 0}, {-2, 8, 0}),
      Dim({0, 0, 0}, {0, 1.5, 0}, {-1, 0.75, 0}),
      Label("7.0°", {0, 1.5, 10.5}),
      Dim({0, 7, 0}, {0, 6, 0}, {-1, 6.5, 0}),
      Label("12.4°", {0, 6, 12.5}),
  };
  ExpectItems(Added(road), right);

  road.driving = hv::hvLeftDriving;
  ExpectItems(Added(road), {
                               Up({0, 1, 0}, {0, 1, 12}, {0, -1, 6}),
                               Dim({0, 5.5, 0}, {30, 5.5, 0}, {15, 8.5, 0}),
                               Up({0, 5.5, 0}, {0, 5.5, 10}, {0, 8.5, 5}),
                               Dim({0, 0, 0}, {0, -2, 0}, {-2, -1, 0}),
                               Dim({0, 7, 0}, {0, 5.5, 0}, {-1, 6.25, 0}),
                               Label("7.0°", {0, 5.5, 10.5}),
                               Dim({0, 0, 0}, {0, 1, 0}, {-1, 0.5, 0}),
                               Label("12.4°", {0, 1, 12.5}),
                           });

  // A central luminaire at its kerb drops its overhang only; its label stays last.
  road.driving = hv::hvRightDriving;
  // 0.001 is not above the limit, so one of the eight elements goes and seven remain.
  road.overhang[1] = 0.001f;
  const auto items = Added(road);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[6].text, "12.4°");
  EXPECT_EQ(items[5].text, "7.0°");
}

TEST(RoadSection, EmergencyLane) {
  Road road = Arranged(hv::hvFreeWithoutCentral);
  road.type = hv::hvBS10Standard;
  road.emergency = 2.5f;
  ExpectItems(Section(road), {kRoadWidth, Dim({0, 7, 0}, {0, 9.5, 0}, {-2, 8.25, 0})});
  road.driving = hv::hvRightDriving;  // the lane of BS10 stays at the left edge
  ExpectItems(Section(road), {kRoadWidth, Dim({0, 7, 0}, {0, 9.5, 0}, {-2, 8.25, 0})});

  road.type = hv::hvCEN2004Standard;
  // In this standard the lane follows the driving side. It takes 0 to 2.5, and the carriageway
  // moves up to 2.5 to 9.5, so the width dimension changes with it.
  ExpectItems(Section(road), {Dim({0, 2.5, 0}, {0, 9.5, 0}, {-2, 6, 0}),
                              Dim({0, 0, 0}, {0, 2.5, 0}, {-2, 1.25, 0})});
  road.driving = hv::hvLeftDriving;
  ExpectItems(Section(road), {kRoadWidth, Dim({0, 7, 0}, {0, 9.5, 0}, {-2, 8.25, 0})});
  road.driving = hv::hvRightDriving;
  // Without a lane the carriageway returns to 0 to 7, although right driving is still set.
  road.emergency = 0;
  ExpectItems(Section(road), {kRoadWidth});

  // The left edge lies beyond the lane; without a lane the standard is never asked for one.
  for (auto type : {hv::hvBS10Standard, hv::hvCEN2004Standard, hv::hvCIE140Standard}) {
    Road row = Arranged(hv::hvStaggeredLeftWithoutCentral);
    row.type = type;
    row.emergency = 2.5f;
    row.overhang[0] = 1;
    const float y = type == hv::hvCIE140Standard ? 6 : 8.5f;
    const float kerb = y + 1;
    const auto items = Added(row);
    ASSERT_EQ(items.size(), 4u) << type;
    ExpectItems({items[2]}, {Dim({0, kerb, 0}, {0, y, 0}, {-1, kerb - 0.5f, 0})});
  }
}

TEST(RoadSection, ReserveArrangementsFollowTheDrivingSide) {
  for (auto a : {hv::hvOppositeWithCentral, hv::hvStaggeredLeftWithCentral,
                 hv::hvStaggeredRightWithCentral, hv::hvFreeWithCentral}) {
    SCOPED_TRACE(a);
    Road road = Arranged(a);
    road.reserve = 3;
    const Item below = Dim({0, 0, 0}, {0, -3, 0}, {-2, -1.5, 0});
    const Item beyond = Dim({0, 7, 0}, {0, 10, 0}, {-2, 8.5, 0});
    const Item beyondLane = Dim({0, 9.5, 0}, {0, 12.5, 0}, {-2, 11, 0});
    // A free arrangement draws the reserve alone, so it comes first; otherwise spacing and height
    // precede it.
    const std::size_t at = a == hv::hvFreeWithCentral ? 0 : 2;
    auto items = Added(road);
    ASSERT_GT(items.size(), at);
    // The opposite arrangement with left driving puts the reserve last, at index 4, and not third.
    ExpectItems({items[a == hv::hvOppositeWithCentral ? 4 : at]}, {below});
    road.driving = hv::hvRightDriving;
    items = Added(road);
    ASSERT_GT(items.size(), at);
    ExpectItems({items[at]}, {beyond});
    // Both standards place the reserve from 9.5 to 12.5, for different reasons: one keeps the lane
    // at the left edge, the other moves the carriageway up by the lane's 2.5.
    for (auto type : {hv::hvBS10Standard, hv::hvCEN2004Standard}) {
      road.type = type;
      road.emergency = 2.5f;
      items = Added(road);
      ASSERT_GT(items.size(), at);
      ExpectItems({items[at]}, {beyondLane});
    }
  }
}

TEST(RoadSection, StaggeredWithAReserveStandsItsColumnAtTheSecondPole) {
  Road road = Arranged(hv::hvStaggeredLeftWithCentral, hv::hvRightDriving);
  road.reserve = 3;
  // The spacing dimension still starts at x = 0, but height, overhang and label stand at x = 30,
  // the second pole.
  const std::vector<Item> atSecondPole = {
      Dim({0, 1.5, 0}, {30, 1.5, 0}, {15, -1, 0}), Up({30, 1.5, 0}, {30, 1.5, 10}, {30, -1, 5}),
      Dim({0, 7, 0}, {0, 10, 0}, {-2, 8.5, 0}),    Dim({30, 0, 0}, {30, 1.5, 0}, {29, 0.75, 0}),
      Label("5.0°", {30, 1.5, 10.5})};
  ExpectItems(Added(road), atSecondPole);
  // Arrangement 9 with right driving is arrangement 7's; with left driving it
  // takes the column at the second pole.
  road.arrangement = hv::hvStaggeredRightWithCentral;
  Road opposite = road;
  opposite.arrangement = hv::hvOppositeWithCentral;
  ExpectItems(Added(road), Added(opposite));
  // Element 1 is the height of the column, so its x tells at which pole the column stands: 0 or
  // 30.
  EXPECT_NEAR(Added(road)[1].a.x, 0, 1e-6);
  road.driving = hv::hvLeftDriving;
  EXPECT_NEAR(Added(road)[1].a.x, 30, 1e-6);
  road.arrangement = hv::hvStaggeredLeftWithCentral;
  EXPECT_NEAR(Added(road)[1].a.x, 0, 1e-6);
}

TEST(RoadSection, FreeArrangementsDrawTheReserveAtMost) {
  Road road = Arranged(hv::hvFreeWithoutCentral);
  EXPECT_TRUE(Added(road).empty());
  road.arrangement = hv::hvFreeWithCentral;
  road.reserve = 0.001f;
  EXPECT_TRUE(Added(road).empty());
  road.driving = hv::hvRightDriving;
  EXPECT_TRUE(Added(road).empty());
  road.reserve = 3;
  ExpectItems(Added(road), {Dim({0, 7, 0}, {0, 10, 0}, {-2, 8.5, 0})});
}

// y -> W + E - y, point for point.
Item Mirrored(Item item, double across) {
  // With a total of 9.5 a point at 7 goes to 2.5, and one outside the road at -2 goes to 11.5.
  for (V* p : {&item.a, &item.b, &item.t}) p->y = across - p->y;
  // A label has a single point. The unused b and t would have been turned from 0 into the total
  // width by the loop, so they are put back to zero before the comparison.
  if (item.label) item.b = item.t = {};
  return item;
}

TEST(RoadSection, DrivingSidesMirrorEachOther) {
  // Eighths keep every sum exact in single precision.
  std::uint32_t seed = 12345;
  auto next = [&](int lo, int hi) {
    // The fixed seed gives the same roads on each run, and unsigned arithmetic wraps without
    // undefined behaviour. The shift below drops the low bits, which repeat quickly in such a
    // generator.
    seed = seed * 1664525u + 1013904223u;
    // Both bounds are included and count eighths, so next(24, 200) gives widths from 3 to 25.
    return static_cast<float>(lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1))) / 8;
  };
  for (int round = 0; round < 40; ++round) {
    Road road;
    road.type = round % 3 == 0 ? hv::hvBS10Standard : round % 3 == 1 ? hv::hvCEN2004Standard : hv::hvCENStandard;
    road.w = next(24, 200);
    road.emergency = next(0, 30);
    road.reserve = next(1, 60);
    road.spacing = next(80, 400);
    road.height = {next(40, 120), next(40, 120)};
    road.overhang = {next(-16, 24), next(-16, 24)};
    // An overhang of 0 would lose its dimension, and the count of five asserted further down would
    // not hold.
    if (std::abs(road.overhang[0]) < 0.01f) road.overhang[0] = 1;
    if (std::abs(road.overhang[1]) < 0.01f) road.overhang[1] = 1;
    road.pole = {next(-16, 8), next(-16, 8)};
    const bool lane = road.type != hv::hvCENStandard;
    // The mirror axis is the middle of carriageway and lane together; the third standard has no
    // lane, so its emergency value must not be added.
    const double across = static_cast<double>(road.w) + (lane ? road.emergency : 0);
    SCOPED_TRACE(testing::Message() << "round " << round);
    // The lambda changes the shared road, so both fields are set anew on each call and one list is
    // complete before the next is made.
    auto sections = [&](hv::hvArrangement a, hv::hvDriving d) {
      road.arrangement = a;
      road.driving = d;
      return Added(road);
    };
    for (auto a : {hv::hvTwin, hv::hvTwinAndOpposite, hv::hvOppositeWithCentral, hv::hvFreeWithCentral}) {
      SCOPED_TRACE(a);
      auto left = sections(a, hv::hvLeftDriving);
      const auto right = sections(a, hv::hvRightDriving);
      if (a == hv::hvOppositeWithCentral) {  // the reserve comes last with left driving
        ASSERT_EQ(left.size(), 5u);
        // Turns spacing, height, overhang, label, reserve into spacing, height, reserve, overhang,
        // label, the order of the right-driving list.
        std::rotate(left.begin() + 2, left.begin() + 4, left.end());
      }
      std::vector<Item> mirrored;
      for (const Item& item : left) mirrored.push_back(Mirrored(item, across));
      ExpectItems(right, mirrored);
    }
    for (auto d : {hv::hvLeftDriving, hv::hvRightDriving}) {
      const auto other = d == hv::hvLeftDriving ? hv::hvRightDriving : hv::hvLeftDriving;
      std::vector<Item> mirrored;
      for (const Item& item : sections(hv::hvStaggeredLeftWithCentral, d))
        mirrored.push_back(Mirrored(item, across));
      // Swapping the staggered side and the driving side together is what mirrors the section, so
      // left staggering is compared with right staggering under the other driving side.
      ExpectItems(sections(hv::hvStaggeredRightWithCentral, other), mirrored);
    }
  }
}

TEST(RoadSection, LabelsTakeTheUsersDecimalSeparator) {
  Road road = Arranged(hv::hvSingleSidedRight);
  road.inclination[0] = 7.04f;
  EXPECT_EQ(Added(road).back().text, "7.0°");
  road.inclination[0] = 12.36f;
  EXPECT_EQ(Added(road).back().text, "12.4°");
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  road.inclination[0] = 7.04f;
  const std::string comma = Added(road).back().text;
  // The text is already copied out, so the default can be restored before the check.
  QLocale::setDefault(before);
  EXPECT_EQ(comma, "7,0°");
}

TEST(RoadSection, ValuesThatAreNotFiniteStopTheBlockWithoutAnInsert) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, which lets each row carry
    // its own change to the road.
    void (*spoil)(Road&, float);
    float value;
    // Follows the drawing order: a bad height comes after road width and spacing, so two remain,
    // while a bad width leaves none. In the last row 3e38 is still finite, but width plus lane
    // exceeds the range of float, so the width alone is kept.
    std::size_t kept;  // elements made before the fault
  };
  const Case cases[] = {
      {"height", [](Road& r, float v) { r.height[0] = v; }, inf, 2},
      {"overhang", [](Road& r, float v) { r.overhang[0] = v; }, nan, 1},
      {"width", [](Road& r, float v) { r.w = v; }, nan, 0},
      {"spacing", [](Road& r, float v) { r.spacing = v; }, inf, 1},
      {"overflowing width", [](Road& r, float) { r.w = 3e38f; r.type = hv::hvBS10Standard; r.emergency = 3e38f; }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road = Arranged(hv::hvSingleSidedLeft);
    c.spoil(road, c.value);
    hv::cad::Control control;
    control.Drawing().AddLayer("PRJ");
    EXPECT_THROW(varizove::section::DrawSection(control, road), mdlGlobal::StatusError);
    const hv::cad::Block* block = control.Drawing().BlockNamed("STDCOTATION");
    // The block remains with what was made up to the exception. The insert would come last and is
    // missing, so model space shows nothing of it.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Entities().Count(), c.kept);
    EXPECT_EQ(control.Drawing().ModelSpaceEntities().Count(), 0u);
  }
}

}  // namespace
}  // namespace cadtest
