// The road pictures of the standard-road assistants: what each id shows, where
// its dimension lines end, and the pictures themselves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "controls/viewer/arrangement_pictures.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/road_pictures.h"
#include "tests/support/picture_check.h"

namespace {

using namespace hv;
using namespace hv::roadpictures;
using Group = DimensionGroup;
using Kind = DimensionMark::Kind;

// Short names keep each row of the table below on one line. They must match the record's enum
// values, since the rows are compared with RoadPictureRecord directly.
constexpr auto None = ReserveSide::None;
constexpr auto Right = ReserveSide::Right;
constexpr auto Left = ReserveSide::Left;
constexpr auto Lanes = RoadView::Carriageway;
constexpr auto Kerbs = RoadView::BetweenKerbs;
constexpr auto HsLeft = RoadView::ShoulderLeft;
constexpr auto HsRight = RoadView::ShoulderRight;

// One layout row of the assistants: the case, the picture it loads, what that
// picture must show, and the x of every field placed over it.
struct LayoutRow {
  const char* name;
  int id;
  hvArrangement arrangement;
  RoadView view;
  ReserveSide reserve;
  // Decides which groups of setback, overhang, height and inclination fields are looked for. 'B'
  // checks both sides; '-' stands for a free arrangement, which has neither.
  char sets;  // side sets of the luminaire fields: 'L', 'R', 'B'oth or '-'
  int spacing;
  int central;   // 0: no central-reserve field
  int laneRow;   // x of the lane count; lane width at + 58, road width at + 120
  int shoulder;  // 0: no hard-shoulder field
};

// Typed from the assistants' placement tables. The second assistant loads the
// same ids for the same cases, except the free arrangements.
// clang-format off
const LayoutRow kRows[] = {
    {"BS2 single sided right", 109, hvSingleSidedRight, Lanes, None, 'R', 67, 0, 163, 0},
    {"BS2 staggered right", 101, hvStaggeredRightWithoutCentral, Lanes, None, 'R', 67, 0, 163, 0},
    {"BS2 single sided left", 117, hvSingleSidedLeft, Lanes, None, 'L', 370, 0, 163, 0},
    {"BS2 staggered left", 103, hvStaggeredLeftWithoutCentral, Lanes, None, 'L', 370, 0, 163, 0},
    {"BS2 opposite", 108, hvOppositeWithoutCentral, Lanes, None, 'L', 370, 0, 163, 0},
    {"BS2 twin", 110, hvTwin, Lanes, Right, 'R', 67, 407, 163, 0},
    {"BS3 staggered right", 121, hvStaggeredRightWithoutCentral, Kerbs, None, 'R', 67, 0, 163, 0},
    {"BS3 single sided right", 124, hvSingleSidedRight, Kerbs, None, 'R', 67, 0, 163, 0},
    {"BS3 opposite", 123, hvOppositeWithoutCentral, Kerbs, None, 'L', 370, 0, 163, 0},
    {"BS10 opposite with reserve", 118, hvOppositeWithCentral, HsLeft, Right, 'L', 370, 407, 190, 120},
    {"BS10 twin", 112, hvTwin, HsLeft, Right, 'R', 67, 407, 190, 120},
    {"general free", 114, hvFreeWithoutCentral, Lanes, None, '-', 370, 0, 163, 0},
    {"general twin, left-hand", 110, hvTwin, Lanes, Right, 'R', 67, 407, 163, 0},
    {"general twin, right-hand", 111, hvTwin, Lanes, Left, 'L', 370, 34, 163, 0},
    {"general opposite with reserve, left-hand", 119, hvOppositeWithCentral, Lanes, Right, 'L', 370, 407, 163, 0},
    {"general opposite with reserve, right-hand", 116, hvOppositeWithCentral, Lanes, Left, 'R', 67, 34, 163, 0},
    {"general twin and opposite, left-hand", 107, hvTwinAndOpposite, Lanes, Right, 'B', 67, 407, 163, 0},
    {"general twin and opposite, right-hand", 106, hvTwinAndOpposite, Lanes, Left, 'B', 370, 34, 163, 0},
    {"general free with reserve, left-hand", 115, hvFreeWithCentral, Lanes, Right, '-', 67, 407, 163, 0},
    {"general free with reserve, right-hand", 113, hvFreeWithCentral, Lanes, Left, '-', 370, 34, 163, 0},
    {"CEN 2004 lanes, single sided left", 117, hvSingleSidedLeft, Lanes, None, 'L', 370, 0, 155, 0},
    {"CEN 2004 lanes, twin left-hand", 110, hvTwin, Lanes, Right, 'R', 67, 407, 160, 0},
    {"CEN 2004 lanes, opposite with reserve right-hand", 116, hvOppositeWithCentral, Lanes, Left, 'R', 67, 34, 160, 0},
    {"CEN 2004 road width, single sided left", 127, hvSingleSidedLeft, Kerbs, None, 'L', 370, 0, 163, 0},
    {"CEN 2004 road width, opposite", 123, hvOppositeWithoutCentral, Kerbs, None, 'L', 370, 0, 163, 0},
    {"CEN 2004 road width, single sided right", 124, hvSingleSidedRight, Kerbs, None, 'R', 67, 0, 163, 0},
    {"CEN 2004 road width, staggered left", 134, hvStaggeredLeftWithoutCentral, Kerbs, None, 'L', 370, 0, 163, 0},
    {"CEN 2004 road width, staggered right", 121, hvStaggeredRightWithoutCentral, Kerbs, None, 'R', 67, 0, 163, 0},
    {"CEN 2004 road width, free", 137, hvFreeWithoutCentral, Kerbs, None, '-', 370, 0, 163, 0},
    {"CEN 2004 road width, twin left-hand", 140, hvTwin, Kerbs, Right, 'R', 67, 407, 163, 0},
    {"CEN 2004 road width, twin right-hand", 141, hvTwin, Kerbs, Left, 'L', 370, 34, 163, 0},
    {"CEN 2004 road width, opposite with reserve left-hand", 143, hvOppositeWithCentral, Kerbs, Right, 'L', 370, 407, 163, 0},
    {"CEN 2004 road width, opposite with reserve right-hand", 144, hvOppositeWithCentral, Kerbs, Left, 'R', 67, 34, 163, 0},
    {"CEN 2004 road width, twin and opposite left-hand", 150, hvTwinAndOpposite, Kerbs, Right, 'B', 67, 407, 163, 0},
    {"CEN 2004 road width, twin and opposite right-hand", 152, hvTwinAndOpposite, Kerbs, Left, 'B', 370, 34, 163, 0},
    {"CEN 2004 road width, free with reserve left-hand", 154, hvFreeWithCentral, Kerbs, Right, '-', 67, 407, 163, 0},
    {"CEN 2004 road width, free with reserve right-hand", 156, hvFreeWithCentral, Kerbs, Left, '-', 370, 34, 163, 0},
    {"CEN 2004 shoulder left, single sided left", 128, hvSingleSidedLeft, HsLeft, None, 'L', 370, 0, 200, 120},
    {"CEN 2004 shoulder left, opposite", 130, hvOppositeWithoutCentral, HsLeft, None, 'L', 370, 0, 190, 122},
    {"CEN 2004 shoulder left, single sided right", 126, hvSingleSidedRight, HsLeft, None, 'R', 67, 0, 177, 97},
    {"CEN 2004 shoulder left, staggered left", 135, hvStaggeredLeftWithoutCentral, HsLeft, None, 'L', 370, 0, 190, 120},
    {"CEN 2004 shoulder left, staggered right", 132, hvStaggeredRightWithoutCentral, HsLeft, None, 'R', 67, 0, 190, 120},
    {"CEN 2004 shoulder left, free", 138, hvFreeWithoutCentral, HsLeft, None, '-', 370, 0, 175, 98},
    {"CEN 2004 shoulder left, twin", 112, hvTwin, HsLeft, Right, 'R', 67, 407, 190, 122},
    {"CEN 2004 shoulder left, opposite with reserve", 118, hvOppositeWithCentral, HsLeft, Right, 'L', 370, 407, 190, 122},
    {"CEN 2004 shoulder left, twin and opposite", 151, hvTwinAndOpposite, HsLeft, Right, 'B', 67, 407, 190, 122},
    {"CEN 2004 shoulder left, free with reserve", 155, hvFreeWithCentral, HsLeft, Right, '-', 67, 407, 190, 122},
    {"CEN 2004 shoulder right, single sided left", 129, hvSingleSidedLeft, HsRight, None, 'L', 370, 0, 145, 342},
    {"CEN 2004 shoulder right, opposite", 131, hvOppositeWithoutCentral, HsRight, None, 'L', 370, 0, 130, 320},
    {"CEN 2004 shoulder right, single sided right", 125, hvSingleSidedRight, HsRight, None, 'R', 67, 0, 125, 318},
    {"CEN 2004 shoulder right, staggered left", 136, hvStaggeredLeftWithoutCentral, HsRight, None, 'L', 370, 0, 125, 318},
    {"CEN 2004 shoulder right, staggered right", 133, hvStaggeredRightWithoutCentral, HsRight, None, 'R', 67, 0, 125, 318},
    {"CEN 2004 shoulder right, free", 139, hvFreeWithoutCentral, HsRight, None, '-', 370, 0, 142, 342},
    {"CEN 2004 shoulder right, twin", 142, hvTwin, HsRight, Left, 'L', 370, 34, 132, 320},
    {"CEN 2004 shoulder right, opposite with reserve", 145, hvOppositeWithCentral, HsRight, Left, 'R', 67, 34, 132, 320},
    {"CEN 2004 shoulder right, twin and opposite", 153, hvTwinAndOpposite, HsRight, Left, 'B', 370, 34, 132, 320},
    {"CEN 2004 shoulder right, free with reserve", 157, hvFreeWithCentral, HsRight, Left, '-', 370, 34, 132, 320},
};
// clang-format on

std::string Name(const LayoutRow& row) {
  // Name and id together, because several rows load the same picture: 110, for example, serves
  // BS2, the general assistant and CEN 2004.
  return std::string(row.name) + " (" + std::to_string(row.id) + ")";
}

using hvtest::SavePicture;

// ---------------------------------------------------------------- the table

TEST(RoadPictureRecord, TheFortyEightIdsOfTheViewer) {
  const std::vector<int> ids = RoadPictureIds();
  EXPECT_EQ(ids.size(), 48u);
  // Vectors are compared element by element, so both lists must hold the same numbers in the same
  // order, not merely the same set.
  EXPECT_EQ(ids, hv::standardviewer::ArrangementPictureNumbers());
  // Every id some layout row loads is there, and no other.
  std::vector<int> loaded;
  for (const LayoutRow& row : kRows) loaded.push_back(row.id);
  // Several rows share an id, and std::unique drops only neighbouring duplicates, so the list has
  // to be sorted first. The comparison after it then also requires RoadPictureIds to be in
  // ascending order.
  std::sort(loaded.begin(), loaded.end());
  loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
  EXPECT_EQ(loaded, ids);
  // These are the numbers between 101 and 157 that no row loads, together with 100 and 158 just
  // outside both ends. An unknown id has to answer with an error status, not with an empty record.
  for (int missing : {100, 102, 104, 105, 120, 122, 146, 147, 148, 149, 158}) {
    const auto record = RoadPictureRecord(missing);
    ASSERT_FALSE(record.ok()) << missing;
    EXPECT_EQ(record.status(), hv::Code::E_INVALIDARG);
  }
}

TEST(RoadPictureRecord, EveryLayoutRowFindsItsArrangementRoadAndReserve) {
  for (const LayoutRow& row : kRows) {
    const auto record = RoadPictureRecord(row.id);
    // Stops here on a failed lookup, because the lines below read through the record.
    ASSERT_TRUE(record.ok()) << Name(row);
    EXPECT_EQ(record->arrangement, row.arrangement) << Name(row);
    EXPECT_EQ(record->view, row.view) << Name(row);
    EXPECT_EQ(record->reserve, row.reserve) << Name(row);
    EXPECT_EQ(record->setLeft, row.sets == 'L' || row.sets == 'B') << Name(row);
    EXPECT_EQ(record->setRight, row.sets == 'R' || row.sets == 'B') << Name(row);
  }
}

// The anchors the assistants place their fields from give every row's x.
TEST(RoadFieldAnchors, AgreeWithEveryLayoutRow) {
  for (const LayoutRow& row : kRows) {
    // For 'B' and '-' rows this picks the left set, but the value is read only when the row has
    // exactly one side.
    const SideSetAnchors& set =
        row.sets == 'R' ? RoadFieldAnchors::kSetRight : RoadFieldAnchors::kSetLeft;
    // With both sides or none, the spacing field does not follow a side set. Picture 107 has both
    // sets and the field at 67, while 106, also with both, has it at 370.
    if (row.sets == 'L' || row.sets == 'R') {
      EXPECT_EQ(set.spacing, row.spacing) << Name(row);
    }
    if (row.reserve != None) {
      EXPECT_EQ(
          row.reserve == Right ? RoadFieldAnchors::kCentralRight : RoadFieldAnchors::kCentralLeft,
          row.central)
          << Name(row);
    }
    // The BS10 rows load pictures 118 and 112, which CEN 2004 uses too, but they place the
    // shoulder field at 120 instead of 122. The id therefore cannot decide which anchors apply,
    // and the prefix of the row's name does. rfind from position 0 matches only at the start of
    // the name.
    if (std::string(row.name).rfind("BS10", 0) == 0) {
      EXPECT_EQ(RoadFieldAnchors::kBS10Road.laneRow, row.laneRow) << Name(row);
      EXPECT_EQ(RoadFieldAnchors::kBS10Road.hardShoulder, row.shoulder) << Name(row);
    } else if (row.shoulder) {
      // With a shoulder the fields depend on the arrangement and on the side. Single sided left
      // gives lane row 200 and shoulder field 120 with the shoulder on the left, but 145 and 342
      // with it on the right.
      const RoadRowAnchors a =
          RoadFieldAnchors::WithHardShoulder(row.arrangement, row.view == HsLeft);
      EXPECT_EQ(a.laneRow, row.laneRow) << Name(row);
      EXPECT_EQ(a.hardShoulder, row.shoulder) << Name(row);
    } else if (row.laneRow != RoadFieldAnchors::kLaneRowDesigned) {
      // Only rows away from the designed position arrive here. They are the CEN 2004 lane rows:
      // 155 without a reserve, as for 117, and 160 with one, as for 110 and 116.
      EXPECT_EQ(row.reserve == None ? RoadFieldAnchors::kLaneRowWithoutReserve
                                    : RoadFieldAnchors::kLaneRowWithReserve,
                row.laneRow)
          << Name(row);
    }
  }
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the commas inside the braces. The left height field alone is shifted by kRoadPictureRoom, as
  // it stands in the room before the scene.
  EXPECT_EQ((std::array{RoadFieldAnchors::kSetLeft.setback, RoadFieldAnchors::kSetLeft.overhang,
                        RoadFieldAnchors::kSetLeft.height, RoadFieldAnchors::kSetLeft.inclination}),
            (std::array{68, 182, 10 - kRoadPictureRoom, 182}));
  EXPECT_EQ(
      (std::array{RoadFieldAnchors::kSetRight.setback, RoadFieldAnchors::kSetRight.overhang,
                  RoadFieldAnchors::kSetRight.height, RoadFieldAnchors::kSetRight.inclination}),
      (std::array{376, 258, 454, 253}));
}

// ---------------------------------------------------------------- the layout

std::optional<QLineF> MarkOf(const RoadPictureLayout& layout, Group group, Kind kind, int nth = 0) {
  // nth is counted down only when group and kind both match, because && stops at the first false
  // part. With nth 1, the first matching mark is passed over and the second is returned, as needed
  // for pictures with a side set on both sides.
  for (const DimensionMark& m : layout.marks)
    if (m.group == group && m.kind == kind && nth-- == 0) return m.line;
  return std::nullopt;
}

// The ends are compared in order, so a line drawn from the other end fails even though it covers
// the same pixels. The ASSERT leaves only this helper, and the calling test goes on with its other
// marks.
void ExpectLine(const std::optional<QLineF>& line, QLineF expected, const char* what) {
  ASSERT_TRUE(line.has_value()) << what;
  EXPECT_NEAR(line->x1(), expected.x1(), 0.01) << what;
  EXPECT_NEAR(line->y1(), expected.y1(), 0.01) << what;
  EXPECT_NEAR(line->x2(), expected.x2(), 0.01) << what;
  EXPECT_NEAR(line->y2(), expected.y2(), 0.01) << what;
}

// Worked by hand from the 285-pixel picture box: vanishing point (239, 155.5),
// near edge y 243, carriageway 114 to 368, poles 80 outside the kerb (the
// viewer's 56 and 24 more), arms 169 (125 in the reserve) with the lamp's
// centre 8 beyond the arm.
TEST(LayOutRoadPicture, SingleSidedLeftOnTheLeftSet) {
  const RoadPictureLayout l = LayOutRoadPicture(*RoadPictureRecord(117));
  // The height in the room before the scene, at the shown picture's edge.
  ExpectLine(MarkOf(l, Group::Height, Kind::Measure), {7 - kRoadPictureRoom, 66, 7 - kRoadPictureRoom, 243},
             "height beside the field at 10 - room");
  ExpectLine(MarkOf(l, Group::Setback, Kind::Measure), {34, 148, 114, 148}, "pole 34 to kerb 114");
  // The pole stands at 114 - 80 = 34, and 34 + 169 + 8 puts the lamp's centre at 211. The measure
  // starts at the kerb and not at the pole, so its length of 97 is the overhang.
  ExpectLine(MarkOf(l, Group::Overhang, Kind::Measure), {114, 148, 211, 148},
             "kerb to lamp 34 + 169 + 8");
  // A leader stops 2 short of the field it points to: the field is at 182, so the line ends at
  // 180. The same gap returns in the other leaders that run up to a field.
  ExpectLine(MarkOf(l, Group::Inclination, Kind::Leader), {211, 80, 180, 80},
             "level line to the field at 182");
  // The spacing along x 470 from the near edge to the second pole's depth 1/2.
  ExpectLine(MarkOf(l, Group::Spacing, Kind::Measure), {470, 243, 354.5, 199.25}, "spacing");
  ExpectLine(MarkOf(l, Group::Lanes, Kind::Measure), {114, 250, 368, 250}, "road");
  // The setback measure from 34 to 114 already passes the field at 68, so no leader is needed to
  // reach it. The two checks after it hold because picture 117 has neither a reserve nor a
  // shoulder.
  EXPECT_FALSE(MarkOf(l, Group::Setback, Kind::Leader));
  EXPECT_FALSE(MarkOf(l, Group::CentralReserve, Kind::Measure));
  EXPECT_FALSE(MarkOf(l, Group::HardShoulder, Kind::Measure));
}

TEST(LayOutRoadPicture, TwinInTheReserveRightOfTheRoad) {
  const RoadPictureLayout l = LayOutRoadPicture(*RoadPictureRecord(110));
  ExpectLine(MarkOf(l, Group::Height, Kind::Measure), {451, 66, 451, 243},
             "height beside the field at 454");
  // The reserve runs from 368 to 390; the pole stands in its middle, 379.
  ExpectLine(MarkOf(l, Group::Setback, Kind::Measure), {379, 148, 368, 148}, "pole to kerb");
  // The arm is the shorter one of the reserve: 125 and 8 for the lamp make the 133 taken from the
  // pole at 379. The line runs leftwards, from the kerb towards the lamp over the road.
  ExpectLine(MarkOf(l, Group::Overhang, Kind::Measure), {368, 148, 246, 148},
             "kerb to lamp 379 - 133");
  // The field at 253 lies just right of the lamp: the level line reaches 16 past it.
  ExpectLine(MarkOf(l, Group::Inclination, Kind::Leader), {246, 80, 262, 80}, "level line");
  // Depth 1/2 lies halfway to the vanishing point: (12 + 239) / 2 = 125.5 and (243 + 155.5) / 2 =
  // 199.25. The line on the right follows the same rule, (470 + 239) / 2 = 354.5.
  ExpectLine(MarkOf(l, Group::Spacing, Kind::Measure), {12, 243, 125.5, 199.25},
             "spacing on the left");
  ExpectLine(MarkOf(l, Group::CentralReserve, Kind::Measure), {368, 250, 390, 250}, "reserve");
  ExpectLine(MarkOf(l, Group::CentralReserve, Kind::Leader), {390, 250, 405, 250},
             "on to the field at 407");
}

// Poles on both outer edges: the spacing is measured away from the reserve,
// beside the first side's outer pole, from the near end the assistants
// place that side's fields against.
TEST(LayOutRoadPicture, TwinAndOppositeMeasuresBesideTheOuterPole) {
  struct Case {
    int id;
    // True when the outer pole being measured is the left one, at 34; false for the right one, at
    // 448. It selects the constants and also which setback mark is read.
    bool left;
    QLineF spacing, setback;
  } cases[] = {{107, true, {12, 243, 125.5, 199.25}, {34, 148, 114, 148}},
               {106, false, {470, 243, 354.5, 199.25}, {448, 148, 368, 148}}};
  for (const Case& c : cases) {
    const RoadPictureLayout l = LayOutRoadPicture(*RoadPictureRecord(c.id));
    ExpectLine(MarkOf(l, Group::Spacing, Kind::Measure), c.spacing, "spacing");
    // The exported constants have to agree with the lines really laid out, so code that places
    // something by kSpacingLineLeft, kNearEdgeY or kHorizontalRowY meets the drawn mark. Only the
    // near end of the spacing line is fixed by them.
    EXPECT_EQ(QPointF(c.left ? kSpacingLineLeft : kSpacingLineRight, kNearEdgeY), c.spacing.p1()) << c.id;
    EXPECT_EQ(kHorizontalRowY, c.setback.y1()) << c.id;
    // The setback of the first side's pole: of the first set on the left, of the second on the right.
    ExpectLine(MarkOf(l, Group::Setback, Kind::Measure, c.left ? 0 : 1), c.setback, "outer setback");
    // The pole is the starting point of the setback line, 80 outside the kerb: 114 - 80 = 34 on
    // the left and 368 + 80 = 448 on the right.
    EXPECT_EQ(OuterPoleX(c.left), c.setback.x1()) << c.id;
  }
}

TEST(LayOutRoadPicture, ShoulderLeftAndFieldsBeyondTheMeasure) {
  const RoadPictureLayout l = LayOutRoadPicture(*RoadPictureRecord(126));
  // The left shoulder takes 50 from the carriageway, so the lanes begin at 164 and the shoulder
  // measure fills 114 to 164. The two measures meet without a gap or an overlap.
  ExpectLine(MarkOf(l, Group::Lanes, Kind::Measure), {164, 250, 368, 250}, "lanes");
  ExpectLine(MarkOf(l, Group::HardShoulder, Kind::Measure), {114, 250, 164, 250}, "shoulder");
  ExpectLine(MarkOf(l, Group::HardShoulder, Kind::Leader), {114, 250, 95, 250},
             "on to the field at 97");
  ExpectLine(MarkOf(l, Group::Overhang, Kind::Measure), {368, 148, 271, 148},
             "kerb to lamp 448 - 169 - 8");
  // The lamp is at 271 and the field at 258, outside the measure from 368 to 271. The leader
  // therefore carries the line on to 256, just past the field's left edge.
  ExpectLine(MarkOf(l, Group::Overhang, Kind::Leader), {271, 148, 256, 148},
             "on to the field at 258");

  const RoadPictureLayout r =
      LayOutRoadPicture(*RoadPictureRecord(142));  // twin, shoulder right, reserve left
  ExpectLine(MarkOf(r, Group::Lanes, Kind::Measure), {114, 250, 318, 250}, "lanes");
  ExpectLine(MarkOf(r, Group::HardShoulder, Kind::Measure), {318, 250, 368, 250}, "shoulder");
  // On the left the reserve is 22.5 wide, from 91.5 to 114, against 22 on the right. Its middle,
  // 102.75, is the pole's position, from which the setback leader below starts.
  ExpectLine(MarkOf(r, Group::CentralReserve, Kind::Measure), {91.5, 250, 114, 250}, "reserve");
  ExpectLine(MarkOf(r, Group::CentralReserve, Kind::Leader), {91.5, 250, 32, 250},
             "on to the field at 34");
  ExpectLine(MarkOf(r, Group::Setback, Kind::Leader), {102.75, 148, 66, 148},
             "on to the field at 68");
}

TEST(LayOutRoadPicture, FreeArrangementsMeasureOnlyTheRoadAndSpacing) {
  // One example of each road view with free poles: lanes only, lanes with a reserve on the left,
  // between kerbs, and a left shoulder with a reserve. Free poles have no fixed place, so setback,
  // overhang, height and inclination have nothing to measure.
  for (int id : {114, 113, 137, 155}) {
    const RoadPictureLayout l = LayOutRoadPicture(*RoadPictureRecord(id));
    for (const DimensionMark& m : l.marks)
      EXPECT_TRUE(m.group == Group::Spacing || m.group == Group::Lanes ||
                  m.group == Group::HardShoulder || m.group == Group::CentralReserve)
          << id;
    EXPECT_TRUE(MarkOf(l, Group::Spacing, Kind::Measure)) << id;
    // No arcs either, since there is no side set whose inclination could be shown.
    EXPECT_TRUE(l.arcs.empty()) << id;
  }
}

// ---------------------------------------------------------------- the pictures

bool IsYellow(QColor c) { return c.red() >= 220 && c.green() >= 220 && c.blue() <= 90; }

// The window reaches 5 to the left of the field's x but only 3 to the right, because the lines
// stand slightly before the field, such as the height line at 451 for the field at 454. Both end
// rows are included. The caller must keep x at 5 or more, or the scan leaves the image.
bool YellowNear(const QImage& image, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int px = x - 5; px <= x + 3; ++px)
      if (IsYellow(image.pixelColor(px, y))) return true;
  return false;
}

// Where a line of the road at near-edge x crosses row y.
double RoadX(double nearX, double y) { return 239 + (nearX - 239) * (y - 155.5) / (243 - 155.5); }

// Two pixels on either side of the rounded x allow for smoothing and rounding of a slanted line.
// The threshold of 150 also accepts light grey, which suits edge lines that are not pure white.
bool LightNear(const QImage& image, double x, int y) {
  for (int px = static_cast<int>(std::lround(x)) - 2; px <= std::lround(x) + 2; ++px) {
    const QColor c = image.pixelColor(px, y);
    if (c.red() >= 150 && c.green() >= 150 && c.blue() >= 150) return true;
  }
  return false;
}

TEST(RoadPicture, SizeSameObjectAndMissingIds) {
  for (int id : RoadPictureIds()) {
    const auto first = RoadPicture(id);
    ASSERT_TRUE(first.ok()) << id;
    EXPECT_EQ(first->size(), QSize(482 + 2 * kRoadPictureRoom, 285)) << id;
    // Equal cache keys mean that both calls hand out the same image data, so a repeated request
    // does not draw the picture again. Asking for the size alone would not show this.
    EXPECT_EQ(RoadPicture(id)->cacheKey(), first->cacheKey()) << id;
  }
  for (int id : {102, 146}) EXPECT_EQ(RoadPicture(id).status(), hv::Code::E_INVALIDARG) << id;
}

TEST(RoadPicture, KerbsAndShoulderMeetTheLaneLineGeometry) {
  for (int id : RoadPictureIds()) {
    const RoadPictureContents c = *RoadPictureRecord(id);
    // Pictures between kerbs get no lane lines, as WithLaneLines also leaves them out, so the lane
    // geometry does not apply to them.
    if (c.view == RoadView::BetweenKerbs) continue;
    // The scene, without the room the picture shows on each side of it.
    const QImage image = RoadPicture(id)->copy(kRoadPictureRoom, 0, 482, 285);
    // Just above the near edge, the lines that reach it at 114 and 368.
    EXPECT_TRUE(LightNear(image, RoadX(114, 242), 242)) << id;
    // One row above the near edge the kerb has already moved towards the vanishing point: 239 +
    // 129 * 86.5 / 87.5 is about 366.5, not 368.
    EXPECT_TRUE(LightNear(image, RoadX(368, 242), 242)) << id;
    // These limits must be the ones the lane lines are spread over: 114 to 368, less 50 on the
    // shoulder's side. If the two drift apart, the lines drawn later no longer fit the painted
    // road.
    double lanesLeft = 114, lanesRight = 368;
    if (c.view == RoadView::ShoulderLeft) lanesLeft = 164;
    if (c.view == RoadView::ShoulderRight) lanesRight = 318;
    if (c.view != RoadView::Carriageway) {
      const double boundary = c.view == RoadView::ShoulderLeft ? 164 : 318;
      EXPECT_TRUE(LightNear(image, RoadX(boundary, 242), 242)) << id;
    }
    // The lane lines will be the only white on the lanes.
    int white = 0;
    // The scan starts at 165, some 9 rows below the vanishing point, where the road is about 27
    // pixels wide. Nearer to that point the 3 pixels left out on each side, which keep the light
    // edge lines from being counted, would leave almost nothing to test.
    for (int y = 165; y <= 242; ++y)
      for (int x = static_cast<int>(RoadX(lanesLeft, y)) + 3; x <= RoadX(lanesRight, y) - 3; ++x) {
        const QColor p = image.pixelColor(x, y);
        // Much stricter than LightNear: only nearly pure white counts, so grey road surface and
        // its lighter spots do not fail the test.
        if (p.red() >= 245 && p.green() >= 245 && p.blue() >= 245) ++white;
      }
    EXPECT_EQ(white, 0) << id;
  }
}

// The rows each field group takes in either assistant, label top to field bottom.
constexpr int kInclinationRows[] = {63, 105};
// Ranges are in rows of the picture and include both ends. Neighbouring groups overlap, height
// with setback from 146 to 162 for example, so a line is told apart by its x as well as by its
// row.
constexpr int kHeightRows[] = {108, 162};
constexpr int kSetbackRows[] = {146, 186};
constexpr int kSpacingRows[] = {181, 226};
constexpr int kRoadRows[] = {244, 278};

TEST(RoadPicture, EveryFieldFindsItsYellowDimensionLine) {
  for (const LayoutRow& row : kRows) {
    const QImage image = *RoadPicture(row.id);
    // At the scene's x, shown with the room before the scene.
    auto expect = [&](const char* group, int x, const int(&rows)[2]) {
      // The rows give x in the scene, while the image still includes the room on its left, so the
      // room is added here. This differs from the kerb test, which cuts the room off first.
      EXPECT_TRUE(YellowNear(image, x + kRoadPictureRoom, rows[0], rows[1]))
          << Name(row) << ": " << group << " at " << x;
    };
    for (char set : {'L', 'R'}) {
      // A 'B' row passes for both letters and is checked twice, once per side. A '-' row passes
      // for neither and goes straight on to the spacing.
      if (row.sets != set && row.sets != 'B') continue;
      const bool left = set == 'L';
      expect("inclination", left ? 182 : 253, kInclinationRows);
      // On the left the room subtracted here is added back in expect, so the search is centred on
      // x 10 of the shown picture.
      expect("height", left ? 10 - kRoadPictureRoom : 454, kHeightRows);  // the left one at the picture's edge
      expect("setback", left ? 68 : 376, kSetbackRows);
      expect("overhang", left ? 182 : 258, kSetbackRows);
    }
    expect("spacing", row.spacing, kSpacingRows);
    if (row.central) expect("central reserve", row.central, kRoadRows);
    if (row.shoulder) expect("hard shoulder", row.shoulder, kRoadRows);
    // One measure must run past all three fields of the row. At lane row 163 they stand at 163,
    // 221 and 283, inside a road from 114 to 368; at 125 with a right shoulder they reach 245,
    // inside lanes that end at 318.
    for (int offset : {0, 58, 120}) expect("lane row", row.laneRow + offset, kRoadRows);
  }
}

// ---------------------------------------------------------------- contact sheets

QString Describe(const RoadPictureContents& c) {
  // Indexed by the arrangement's numeric value, so the order must follow the enum. The two empty
  // texts hold places 8 and 9, which keeps the free arrangements at 10 and 11; removing them would
  // read past the end of the array.
  static const char* const arrangements[] = {"single sided left",
                                             "single sided right",
                                             "opposite",
                                             "twin",
                                             "staggered left",
                                             "staggered right",
                                             "twin and opposite",
                                             "opposite, reserve",
                                             "",
                                             "",
                                             "free",
                                             "free, reserve"};
  // Indexed by the RoadView value in the same way; a new view needs its text at the matching
  // place.
  static const char* const views[] = {"lanes", "between kerbs", "shoulder left", "shoulder right"};
  QString text = QString::fromLatin1(arrangements[c.arrangement]) + QStringLiteral("; ") +
                 QString::fromLatin1(views[static_cast<int>(c.view)]);
  if (c.reserve != ReserveSide::None)
    text += c.reserve == ReserveSide::Right ? QStringLiteral("; reserve right")
                                            : QStringLiteral("; reserve left");
  if (c.setLeft || c.setRight)
    text += QStringLiteral("; set ") + (c.setLeft && c.setRight ? QStringLiteral("L+R")
                                        : c.setLeft             ? QStringLiteral("L")
                                                                : QStringLiteral("R"));
  return text;
}

// The picture as a picture box shows it with the lane lines of three lanes.
QImage WithLaneLines(const QImage& picture, const RoadPictureContents& c) {
  mdlGlobal::PictureBox box;
  box.resize(kRoadPictureWidth, kRoadPictureHeight);
  box.SetRoom(kRoadPictureRoom, 0);
  box.SetPicture(QPixmap::fromImage(picture));
  const bool shoulder = c.view == RoadView::ShoulderLeft || c.view == RoadView::ShoulderRight;
  // The driving side is not stored in the record, so it is worked out: a reserve on the right or a
  // shoulder on the left means left-hand driving. A road with neither sign is treated as
  // right-hand.
  const bool leftHand = c.reserve == ReserveSide::Right || c.view == RoadView::ShoulderLeft;
  // A picture between kerbs is rendered without lines, since it shows the road as one width
  // without lanes.
  if (c.view != RoadView::BetweenKerbs)
    mdlGlobal::DrawLaneLines(box, 3, shoulder, c.reserve != ReserveSide::None, leftHand);
  return box.Rendered();
}

QImage ContactSheet(bool laneLines) {
  const std::vector<int> ids = RoadPictureIds();
  constexpr int kColumns = 6, kCaption = 22, kGap = 8;
  // Rounds up, so a last row that is only partly filled still gets its space: 48 pictures give (48
  // + 5) / 6 = 8 rows.
  const int rows = static_cast<int>((ids.size() + kColumns - 1) / kColumns);
  // Every column and row brings its own gap, and one more closes the sheet at the right and at the
  // bottom. The caption is part of the row height, so the same sum has to be used for y below.
  QImage sheet(kColumns * (kRoadPictureShownWidth + kGap) + kGap,
               rows * (kRoadPictureHeight + kCaption + kGap) + kGap, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the gaps and captions need this fill before anything
  // is painted.
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(13);
  p.setFont(font);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const RoadPictureContents c = *RoadPictureRecord(ids[i]);
    // Pictures run along a row first: index 7 lands in column 1 of row 1, counted from 0.
    const int x = kGap + static_cast<int>(i % kColumns) * (kRoadPictureShownWidth + kGap);
    const int y = kGap + static_cast<int>(i / kColumns) * (kRoadPictureHeight + kCaption + kGap);
    p.setPen(Qt::black);
    p.drawText(QRect(x, y, kRoadPictureShownWidth, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(ids[i]) + QStringLiteral(": ") + Describe(c));
    const QImage picture = *RoadPicture(ids[i]);
    p.drawImage(x, y + kCaption, laneLines ? WithLaneLines(picture, c) : picture);
  }
  return sheet;
}

// Compares nothing itself: the sheets with and without lane lines, and then each picture alone,
// are handed over for saving so that a person can judge what the pixel tests cannot.
TEST(RoadPicture, ContactSheetsForAPersonToLookAt) {
  SavePicture(ContactSheet(false), QStringLiteral("road_pictures.png"));
  SavePicture(ContactSheet(true), QStringLiteral("road_pictures_lane_lines.png"));
  for (int id : RoadPictureIds())
    SavePicture(*RoadPicture(id), QStringLiteral("road_picture_%1.png").arg(id));
}

}  // namespace
