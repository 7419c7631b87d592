// Where the fields stand on the road picture: the placement records of each
// standard family, button, driving side and road case, and the field
// operations that apply them.
#include <gtest/gtest.h>

#include "engine/standards/standard_types.h"
#include "varizove/standard/standard_fields.h"
#include "varizove/standard/standard_placement.h"
#include "varizove/services/road_pictures.h"

namespace {

using namespace varizove::standard;
using hv::hvBS10Standard;
using hv::hvBS2Standard;
using hv::hvBS3Standard;
using hv::hvCEN2004Standard;
using hv::hvCENStandard;
using hv::hvCIE30_2Standard;

PlaceInputs In(int type, int button, bool leftHand = true) {
  PlaceInputs in;
  in.type = type;
  in.button = button;
  in.leftHand = leftHand;
  return in;
}

// The form's fields after a placement.
struct Placed {
  StandardFields fields;
  SketchFlags flags;
  Placement record;
};
Placed Place(const PlaceInputs& in) {
  Placed out;
  out.record = PlaceFields(in);
  ApplyPlacement(out.record, in, out.fields, out.flags);
  return out;
}

// Column p's luminaire, setback, overhang, height and inclination x.
std::array<int, 5> ColumnX(const StandardFields& f, int p) {
  return {f[Fixture(2 * p)].x, f[Pole(p)].x, f[Overhang(p)].x, f[Height(p)].x, f[Inclination(p)].x};
}
// The left height stands in the picture's room before the scene.
const std::array<int, 5> kSetL{10, 68, 182, 10 - hv::roadpictures::kRoadPictureRoom, 182};
const std::array<int, 5> kSetR{176, 376, 258, 454, 253};

TEST(Placement, GeneralFamilyButtonsAndDrivingSides) {
  const Placed zero = Place(In(hvCIE30_2Standard, 0));
  EXPECT_EQ(zero.record.picture, 117);
  EXPECT_EQ(ColumnX(zero.fields, 0), kSetL);
  EXPECT_EQ(zero.fields[kSpacing].x, 370);
  EXPECT_EQ(zero.fields[kLblSpacing].x, 370);
  EXPECT_TRUE(zero.fields[kFixture0].visible);
  EXPECT_FALSE(zero.fields[kCentral].visible);
  EXPECT_FALSE(*zero.record.hardShoulderBoxVisible);

  const Placed twinLH = Place(In(hvCENStandard, 6, true));
  EXPECT_EQ(twinLH.record.picture, 110);
  EXPECT_EQ(ColumnX(twinLH.fields, 0), kSetR);
  EXPECT_TRUE(twinLH.fields[kCentral].visible);
  EXPECT_EQ(twinLH.fields[kCentral].x, 407);
  EXPECT_TRUE(twinLH.flags.secondCarriageway);
  EXPECT_TRUE(twinLH.flags.leftHandTraffic);

  const Placed twinRH = Place(In(hvCENStandard, 6, false));
  EXPECT_EQ(twinRH.record.picture, 111);
  EXPECT_EQ(ColumnX(twinRH.fields, 0), kSetL);
  EXPECT_EQ(twinRH.fields[kCentral].x, 34);
  EXPECT_FALSE(twinRH.flags.leftHandTraffic);
}

TEST(Placement, TwinAndOppositePlacesColumnOneOppositeButShowsOnlyColumnZero) {
  for (bool leftHand : {true, false}) {
    const Placed p = Place(In(hvCIE30_2Standard, 8, leftHand));
    EXPECT_EQ(ColumnX(p.fields, 0), leftHand ? kSetL : kSetR);
    // Column 1's setback field stands beside the twin pole, off its set's place.
    std::array<int, 5> opposite = leftHand ? kSetR : kSetL;
    opposite[1] = p.fields[kPole1].x;
    EXPECT_EQ(ColumnX(p.fields, 1), opposite);
    EXPECT_TRUE(p.fields[kFixture0].visible);
    EXPECT_FALSE(p.fields[kFixture2].visible);
    EXPECT_TRUE(p.fields[kHeight1].visible);  // both mountings
    EXPECT_EQ(p.record.doubledVisible[1], true);
  }
}

// With poles on both outer edges, the first side's setback field stands over
// its line (row 148, 2 pixels clear, fields 21 high: top 125) and the
// spacing field beyond the pole at the spacing line's near end (x 12 or
// 470 on the near edge at 285 * 0.8 + 15 = 243): 2 pixels clear of it, 44
// wide, 21 high. The twin pole in the reserve (scene x 378 to 381 right of
// the road, 101 to 104 left of it) has its setback field 3 pixels clear of
// it on the reserve's side, 51 wide at its longest value, its top at 111,
// 16 pixels over the setback line; its height field keeps its set's x (430 +
// 24 on the right, 10 pixels inside the picture on the left) with its top
// at 243 - 8 - 13 - 21 = 201, so that the caption under it ends 8 pixels above the near edge. The
// next arrangement puts the first side's fields back on their rows and
// hides the twin pole's.
TEST(Placement, TwinAndOppositeFieldsClearOfTheirLinesAndPoles) {
  struct Case {
    bool leftHand;
    int spacingX, twinSetbackX, twinHeightX;
  } cases[] = {{true, 12 - 2 - 44, 381 + 3, 454},
               {false, 470 + 2, 101 - 3 - 51, 10 - hv::roadpictures::kRoadPictureRoom}};
  for (const Case& c : cases) {
    Placed p = Place(In(hvCEN2004Standard, 8, c.leftHand));
    EXPECT_EQ(p.fields[kPole0].y, 125) << c.leftHand;
    EXPECT_EQ(p.fields[kSpacing].x, c.spacingX) << c.leftHand;
    EXPECT_EQ(p.fields[kSpacing].y, 243 - 2 - 21) << c.leftHand;
    EXPECT_EQ(QPoint(p.fields[kPole1].x, p.fields[kPole1].y), QPoint(c.twinSetbackX, 111)) << c.leftHand;
    EXPECT_EQ(QPoint(p.fields[kHeight1].x, p.fields[kHeight1].y), QPoint(c.twinHeightX, 201)) << c.leftHand;
    EXPECT_EQ(p.fields[kHeight0].y, 142) << c.leftHand;  // the first side's keeps its row
    // Each caption keeps its place above its field.
    EXPECT_EQ(p.fields[kLblPole0].y, 125 - 13) << c.leftHand;
    EXPECT_EQ(QPoint(p.fields[kLblPole1].x, p.fields[kLblPole1].y), QPoint(c.twinSetbackX, 111 - 13)) << c.leftHand;
    EXPECT_EQ(QPoint(p.fields[kLblHeight1].x, p.fields[kLblHeight1].y), QPoint(c.twinHeightX, 201 - 14))
        << c.leftHand;
    EXPECT_EQ(p.fields[kLblSpacing].x, c.spacingX) << c.leftHand;
    EXPECT_EQ(p.fields[kLblSpacing].y, 220 - 15) << c.leftHand;

    const PlaceInputs next = In(hvCEN2004Standard, 0, c.leftHand);
    p.record = PlaceFields(next);
    ApplyPlacement(p.record, next, p.fields, p.flags);
    EXPECT_FALSE(p.fields[kHeight1].visible) << c.leftHand;
    EXPECT_EQ(p.fields[kPole0].y, 165) << c.leftHand;
    EXPECT_EQ(p.fields[kLblPole0].y, 152) << c.leftHand;
    EXPECT_EQ(p.fields[kHeight0].y, 142) << c.leftHand;
    EXPECT_EQ(p.fields[kLblHeight0].y, 128) << c.leftHand;
    EXPECT_EQ(p.fields[kSpacing].x, 370) << c.leftHand;
    EXPECT_EQ(p.fields[kSpacing].y, 202) << c.leftHand;
    EXPECT_EQ(p.fields[kLblSpacing].y, 187) << c.leftHand;
  }
}

// Opposite rows with a central reserve (general family button 7, BS10
// button 0): the spacing field over the middle of its line on the reserve's
// side, top 191; 396 right of the road, its mirror 482 - 396 - 46 = 40 left
// of it. Button 3 puts it back under its line.
TEST(Placement, OppositeWithCentralSpacingOverTheMiddleOfItsLine) {
  struct Case {
    int type, button;
    bool leftHand;
    int x;
  } cases[] = {{hvCIE30_2Standard, 7, true, 396},
               {hvCIE30_2Standard, 7, false, 40},
               {hvCEN2004Standard, 7, true, 396},
               {hvCEN2004Standard, 7, false, 40},
               {hvBS10Standard, 0, true, 396}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.button << " " << c.leftHand);
    Placed p = Place(In(c.type, c.button, c.leftHand));
    EXPECT_EQ(QPoint(p.fields[kSpacing].x, p.fields[kSpacing].y), QPoint(c.x, 191));
    EXPECT_EQ(QPoint(p.fields[kLblSpacing].x, p.fields[kLblSpacing].y), QPoint(c.x, 191 - 15));
    const PlaceInputs next = In(c.type, c.type == hvBS10Standard ? 1 : 3, c.leftHand);
    p.record = PlaceFields(next);
    ApplyPlacement(p.record, next, p.fields, p.flags);
    EXPECT_EQ(p.fields[kSpacing].y, 202);
    EXPECT_EQ(p.fields[kLblSpacing].y, 187);
  }
}

TEST(Placement, FreeArrangementsShowNoLuminaireMountingOrDoubledField) {
  for (int button : {5, 9}) {
    const Placed p = Place(In(hvCIE30_2Standard, button));
    EXPECT_FALSE(p.fields[kFixture0].visible);
    EXPECT_FALSE(p.fields[kHeight0].visible);
    EXPECT_FALSE(p.fields[kPole0].visible);
    EXPECT_EQ(p.record.doubledVisible[0], false);
    EXPECT_EQ(p.record.doubledVisible[1], false);
    EXPECT_TRUE(p.fields[kSpacing].visible);
    EXPECT_EQ(p.fields[kCentral].visible, button == 9);
  }
}

TEST(Placement, CEN2004RoadCases) {
  struct Case {
    const char* name;
    bool leftHand, luminance, shoulder;
    int picture, laneRow;
    bool shoulderShown;
    int shoulderX;  // when shown
    bool laneCount;
  } cases[] = {
      {"shoulder, right-hand", false, true, true, 129, 145, true, 342, true},
      {"shoulder, left-hand", true, true, true, 128, 200, true, 120, true},
      {"no shoulder", false, true, false, 117, 155, false, 0, true},
      {"no luminance", false, false, true, 127, 163, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceInputs in = In(hvCEN2004Standard, 0, c.leftHand);
    in.luminance = c.luminance;
    in.hardShoulder = c.shoulder;
    const Placed p = Place(in);
    EXPECT_EQ(p.record.picture, c.picture);
    EXPECT_EQ(p.fields[kCount].x, c.laneRow);
    EXPECT_EQ(p.fields[kEmergency].visible, c.shoulderShown);
    EXPECT_EQ(p.flags.hardShoulder, c.shoulderShown);
    if (c.shoulderShown) {
      EXPECT_EQ(p.fields[kEmergency].x, c.shoulderX);
      EXPECT_EQ(p.fields[kLblEmergency].x, c.shoulderX);
      EXPECT_EQ(p.flags.leftHandTraffic, c.leftHand);
    }
    EXPECT_EQ(p.fields[kCount].visible, c.laneCount);
    EXPECT_EQ(p.fields[kRoad].visible, c.laneCount);
    EXPECT_EQ(p.record.laneCaption, c.luminance ? 1514 : 1515);
    EXPECT_TRUE(*p.record.hardShoulderBoxVisible);
  }
}

TEST(Placement, BritishStandardPictures) {
  struct Case {
    int type;
    std::vector<int> pictures;
  } cases[] = {{hvBS2Standard, {109, 101, 117, 103, 108, 110}},
               {hvBS3Standard, {121, 124, 123}},
               {hvBS10Standard, {118, 112}}};
  for (const Case& c : cases)
    for (std::size_t b = 0; b < c.pictures.size(); ++b)
      EXPECT_EQ(PlaceFields(In(c.type, static_cast<int>(b))).picture, c.pictures[b]) << c.type << " " << b;

  const Placed bs10 = Place(In(hvBS10Standard, 1));
  EXPECT_EQ(bs10.fields[kLblEmergency].x, 118);
  EXPECT_EQ(bs10.fields[kEmergency].x, 120);
  EXPECT_TRUE(bs10.flags.hardShoulder);
  EXPECT_TRUE(bs10.fields[kCentral].visible);
  EXPECT_EQ(bs10.fields[kCentral].x, 407);  // shown where it stands
}

TEST(Placement, NoButtonUnderCEN2004OnlyShowsTheShoulderBoxAndRenumbersTheMountings) {
  StandardFields fields;
  fields.tabs.Assign("txtHeight1", 0);
  SketchFlags flags{true, true, true};
  const StandardFields before = fields;
  const PlaceInputs in = In(hvCEN2004Standard, -1);
  const Placement record = PlaceFields(in);
  ApplyPlacement(record, in, fields, flags);
  EXPECT_FALSE(record.picture);
  EXPECT_TRUE(*record.hardShoulderBoxVisible);
  EXPECT_FALSE(flags.hardShoulder);
  EXPECT_TRUE(flags.secondCarriageway);
  // The mounting fields stand in the sequence's order again.
  const QStringList mountings = {"txtInclination0", "txtInclination1", "txtHeight0", "txtHeight1",
                                 "txtPole0",        "txtOverhang0",    "txtOverhang1", "txtPole1"};
  QStringList order;
  for (const QString& name : fields.tabs.Names())
    if (mountings.contains(name)) order << name;
  EXPECT_EQ(order, mountings);
  for (int i = 0; i < kControlCount; ++i) {
    EXPECT_EQ(fields[static_cast<Ctl>(i)].x, before[static_cast<Ctl>(i)].x);
    EXPECT_EQ(fields[static_cast<Ctl>(i)].visible, before[static_cast<Ctl>(i)].visible);
  }
  EXPECT_FALSE(*PlaceFields(In(hvCIE30_2Standard, -1)).hardShoulderBoxVisible);
}

TEST(Placement, TypesOutsideTheStandardsChangeNothing) {
  for (int type : {0, 8}) EXPECT_FALSE(PlaceFields(In(type, 0)).applies);
}

TEST(Placement, TwinAndOppositeUnderRightHandTrafficExchangesTheMountingTabs) {
  const auto order = [](bool leftHand) {
    const Placed p = Place(In(hvCIE30_2Standard, 8, leftHand));
    const TabSequence& t = p.fields.tabs;
    return std::vector<bool>{t.PlaceOf("txtInclination0") < t.PlaceOf("txtInclination1"),
                             t.PlaceOf("txtHeight0") < t.PlaceOf("txtHeight1"),
                             t.PlaceOf("txtPole0") < t.PlaceOf("txtPole1"),
                             t.PlaceOf("txtOverhang0") < t.PlaceOf("txtOverhang1")};
  };
  EXPECT_EQ(order(true), std::vector<bool>(4, true));
  EXPECT_EQ(order(false), std::vector<bool>(4, false));
  // Each column's own fields keep their order: inclination, height, then the others.
  const Placed rh = Place(In(hvCIE30_2Standard, 8, false));
  EXPECT_LT(rh.fields.tabs.PlaceOf("txtInclination1"), rh.fields.tabs.PlaceOf("txtHeight1"));
}

TEST(Placement, TabPlacesCloseTheirGaps) {
  TabSequence tabs({"a", "b", "c", "d"});
  tabs.Assign("a", 2);
  EXPECT_EQ(tabs.Names(), QStringList({"b", "c", "a", "d"}));
  tabs.Assign("d", 0);
  EXPECT_EQ(tabs.Names(), QStringList({"d", "b", "c", "a"}));
  tabs.Assign("b", 99);
  EXPECT_EQ(tabs.Names(), QStringList({"d", "c", "a", "b"}));
}

// --- The field operations ---------------------------------------------------------

TEST(FieldGroups, TheLaneRowKeepsItsOffsets) {
  StandardFields f;
  f.LaneRowLeft(100);
  EXPECT_EQ(f[kCount].x, 100);
  EXPECT_EQ(f[kLblCount].x, 100);
  EXPECT_EQ(f[kLblMult].x, 141);
  EXPECT_EQ(f[kLane].x, 158);
  EXPECT_EQ(f[kLblEqual].x, 206);
  EXPECT_EQ(f[kRoad].x, 220);
  EXPECT_EQ(f[kLblRoad].x, 220);
}

TEST(FieldGroups, LuminaireColumnsStandSideBySideOverlappingByOnePixel) {
  StandardFields f;
  f.FixtureLeft(1, 10);
  for (int s : {2, 3}) {
    EXPECT_EQ(f[Fixture(s)].x, 10);
    EXPECT_EQ(f[Flux(s)].x, 234);
    EXPECT_EQ(f[MF(s)].x, 273);
  }
  EXPECT_EQ(f[kLblFlux1].x, 234);
  EXPECT_EQ(f[kLblMF1].x, 273);
  EXPECT_EQ(f[kFixture0].x, 10);  // the other column stays
  EXPECT_EQ(f[kFlux0].x, 234);
}

TEST(FieldGroups, DoubledRowsMoveTheFirstRowAndItsCaptions) {
  StandardFields f;
  f.ShowFixtureColumn(1, true, true);
  for (int round = 0; round < 2; ++round) {
    f.SetDoubledRows(1, true);
    EXPECT_EQ(f[kFixture2].y, 17);
    EXPECT_EQ(f[kFlux2].y, 17);
    EXPECT_EQ(f[kFixture3].y, 38);
    EXPECT_TRUE(f[kFixture3].visible);
  }
  // The "Flux" caption stands on the upper flux field, level with the others.
  EXPECT_EQ(f[kLblFlux1].y + f[kLblFlux1].height, f[kFlux2].y);
  EXPECT_EQ(f[kLblFlux1].y, f[kLblFixture1].y);
  EXPECT_EQ(f[kLblFlux1].y, f[kLblMF1].y);
  f.SetDoubledRows(1, false);
  EXPECT_EQ(f[kFixture2].y, 38);
  EXPECT_EQ(f[kMF2].y, 38);
  EXPECT_FALSE(f[kFixture3].visible);
  EXPECT_EQ(f[kLblMF1].y + f[kLblMF1].height, 38);
  // A hidden first row hides the second.
  f.ShowFixtureColumn(1, true, false);
  f.SetDoubledRows(1, true);
  EXPECT_FALSE(f[kFixture3].visible);
}

}  // namespace
