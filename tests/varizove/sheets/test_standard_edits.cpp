// Edits of the standard-project sheet on engine standard roads: what each key
// writes into the road, its luminaires and road surface, the rows that follow,
// the rebuilds, and refused values.
#include <QDir>

#include <gtest/gtest.h>

#include "controls/browser/properties_browser.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "tests/varizove/sheets/standard_sheet_fixture.h"
#include "tests/support/picture_check.h"

using namespace hv::browser;

namespace {

// The luminaire of a slot whether or not its position is doubled.
hv::Fixture& Luminaire(hv::StandardProject& road, hv::hvGroupPosition position, hv::hvGroupIndex index) {
  // Gives a reference into the road itself, so a setter called on it changes what the sheet will
  // load, and a read after an edit sees what that edit wrote.
  return *road.Slot_(hv::SlotOf(position, index));
}

// In these tests Edit returns false when the edit is accepted and true when it is refused. An
// unknown key counts as accepted: no row is written and nothing beeps, but one clearing message is
// still sent, so that an earlier error does not linger.
TEST_F(StandardSheetTest, AKeyNoStepNamesChangesNothingAndClearsTheStatusBar) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  Built();
  // Taken by value, so the comparison below is with the road as it stood before the edit.
  const hv::StandardRoad before = road->Road_();
  EXPECT_FALSE(Edit("ROAD", 5));
  EXPECT_EQ(road->Road_().LaneWidth, before.LaneWidth);
  EXPECT_EQ(road->Road_().CountLanes, before.CountLanes);
  EXPECT_TRUE(grid.touched.isEmpty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.Last().kind, mdlSheet::kMessageClear);
  EXPECT_TRUE(links.calls.isEmpty());
}

TEST_F(StandardSheetTest, LanesAndLaneWidthSetTheRoadWidthRow) {
  Make(hv::hvBS2Standard, hv::hvSingleSidedLeft);
  Built();
  // The value is a position in the drop-down, not a number of lanes: 0 means one lane and 1 means
  // two. With lanes of 3.5 the road width goes from 3.5 to 7, and widening the lanes to 4 makes it
  // 8.
  EXPECT_FALSE(Edit("COUNTLANES", 0));
  EXPECT_EQ(*road->CountLanes(), 1);
  EXPECT_FLOAT_EQ(V("ROADWIDTH").toFloat(), 3.5f);
  EXPECT_EQ(grid.touched, QStringList({"ROADWIDTH"}));
  EXPECT_EQ(grid.refreshes, std::set<bool>{true});  // the edit repaints the row at once
  EXPECT_FALSE(Edit("COUNTLANES", 1));
  EXPECT_FLOAT_EQ(V("ROADWIDTH").toFloat(), 7.0f);
  EXPECT_FALSE(Edit("LANEWIDTH", 4.0));
  EXPECT_FLOAT_EQ(V("ROADWIDTH").toFloat(), 8.0f);
  // The road width itself changes the lane width and sets no row.
  grid.Forget();
  EXPECT_FALSE(Edit("ROADWIDTH", 9.0));
  // The road has two lanes by now, so a width of 9 is shared out as 4.5 each. Forget was called
  // first so that touched holds only what this edit writes.
  EXPECT_FLOAT_EQ(*road->LaneWidth(), 4.5f);
  EXPECT_TRUE(grid.touched.isEmpty());
  EXPECT_TRUE(Edit("CENTRAL", 3.0));  // no central reserve on this road
  EXPECT_FALSE(Edit("SPACING", 35.0));
  EXPECT_FLOAT_EQ(road->Spacing(), 35.0f);
}

TEST_F(StandardSheetTest, ARefusedValueReportsBeepsAndKeepsTheOldValue) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  Built();
  // -2 is below the smallest accepted width, 0.01. A refusal has to leave both sides alike: the
  // road and the row each still hold 3.5, with the error shown in the status bar and a single
  // beep.
  EXPECT_TRUE(Edit("LANEWIDTH", -2.0));
  EXPECT_FLOAT_EQ(*road->LaneWidth(), 3.5f);
  EXPECT_FLOAT_EQ(V("LANEWIDTH").toFloat(), 3.5f);
  EXPECT_EQ(host.Last().text,
            "Lane width : The value enterred is not valid. Type a number from 0.01 to 1000 with at most 2 decimals.");
  EXPECT_EQ(host.Last().kind, mdlSheet::kMessageError);
  EXPECT_EQ(links.calls, QStringList({"Beep"}));
  // Values the engine refuses for the standard, and text where a number belongs.
  Make(hv::hvCIE140Standard, hv::hvSingleSidedLeft);
  Built();
  EXPECT_TRUE(Edit("VILLUMINANCE", true));
  EXPECT_TRUE(Edit("FHEIGHT", "high"));
  EXPECT_TRUE(Edit("FMF", 1.5));
  // The refused factor of 1.5 leaves the earlier 0.8 in place.
  EXPECT_FLOAT_EQ(Luminaire(*road, hv::hvLateral, hv::hvFirst).MF(), 0.8f);
}

// A twin arrangement has no lateral group, so the unsuffixed keys and those with 2 fall back on
// the central one. FMAT and FMAT3 reach the same first luminaire, FMAT2 and FMAT4 the same second
// one. Height belongs to the group, so FHEIGHT and FHEIGHT2 set one value, and the later edit
// wins.
TEST_F(StandardSheetTest, TwinPlainKeysActOnTheCentralGroup) {
  Make(hv::hvCENStandard, hv::hvTwin);
  ASSERT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  Built();
  EXPECT_FALSE(Edit("FMAT", "M1"));
  EXPECT_EQ(Luminaire(*road, hv::hvCentral, hv::hvFirst).Matrix(), hv::T("M1"));
  EXPECT_FALSE(Edit("FMAT3", "M3"));
  EXPECT_EQ(Luminaire(*road, hv::hvCentral, hv::hvFirst).Matrix(), hv::T("M3"));
  EXPECT_FALSE(Edit("FMAT2", "M2"));
  EXPECT_EQ(Luminaire(*road, hv::hvCentral, hv::hvSecond).Matrix(), hv::T("M2"));
  EXPECT_FALSE(Edit("FMAT4", "M4"));
  EXPECT_EQ(Luminaire(*road, hv::hvCentral, hv::hvSecond).Matrix(), hv::T("M4"));
  EXPECT_FALSE(Edit("FHEIGHT", 11.0));
  EXPECT_FLOAT_EQ(*road->Height(hv::hvCentral), 11.0f);
  EXPECT_FALSE(Edit("FHEIGHT2", 12.0));
  EXPECT_FLOAT_EQ(*road->Height(hv::hvCentral), 12.0f);
}

// With both groups present, no suffix is the lateral first luminaire, 2 the lateral second, 3 the
// central first and 4 the central second. Keys that belong to a whole group count differently:
// there no suffix is lateral and 2 is central, as FPOLE2 shows below.
TEST_F(StandardSheetTest, LuminaireEditsByKeyAndSuffix) {
  Make(hv::hvCEN2004Standard, hv::hvTwinAndOpposite);
  ASSERT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  ASSERT_TRUE(road->Doubled(hv::hvLateral, true).ok());
  Built();
  struct Case {
    const char* key;
    QVariant value;
    hv::hvGroupPosition position;
    hv::hvGroupIndex index;
  };
  for (const Case& c : {Case{"FFMT", 2, hv::hvLateral, hv::hvFirst}, Case{"FFMT4", 5, hv::hvCentral, hv::hvSecond},
                        Case{"FFLU2", 9000.0, hv::hvLateral, hv::hvSecond},
                        Case{"FMF3", 0.7, hv::hvCentral, hv::hvFirst},
                        Case{"FDES", "Lantern", hv::hvLateral, hv::hvFirst}}) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(Edit(c.key, c.value));
    const hv::Fixture& f = Luminaire(*road, c.position, c.index);
    // Drops a trailing digit to get the key without its suffix: "FFMT4" becomes "FFMT", while
    // "FDES" has no digit and stays whole.
    const QString stem = QString(c.key).left(QString(c.key).size() - (QString(c.key).back().isDigit() ? 1 : 0));
    if (stem == "FFMT") {
      // The format row holds a drop-down position and the enumeration starts at 1, so position 2
      // is stored as 3 and position 5 as 6.
      EXPECT_EQ(f.Format(), c.value.toInt() + 1);
    }
    if (stem == "FFLU") {
      EXPECT_FLOAT_EQ(f.Flux(), c.value.toFloat());
    }
    if (stem == "FMF") {
      EXPECT_FLOAT_EQ(f.MF(), c.value.toFloat());
    }
    if (stem == "FDES") {
      EXPECT_EQ(f.Description(), hv::T("Lantern"));
    }
  }
  // Pole and overhang are read from the group, not from a luminaire, so suffix 2 here means the
  // central group rather than the lateral second luminaire.
  EXPECT_FALSE(Edit("FPOLE2", 0.25));
  EXPECT_FLOAT_EQ(*road->Pole(hv::hvCentral), 0.25f);
  EXPECT_FALSE(Edit("FOVER", 1.5));
  EXPECT_FLOAT_EQ(*road->Overhang(hv::hvLateral), 1.5f);
  EXPECT_TRUE(grid.touched.isEmpty());  // these rows depend on nothing
}

TEST_F(StandardSheetTest, InclinationReachesTheSecondLuminaireOnlyWhenDoubled) {
  Make(hv::hvCEN2004Standard, hv::hvTwinAndOpposite);
  // Only the central group is doubled. That makes FINC2 set both central luminaires to 10, while
  // FINC sets the lateral first to 5 and leaves the lateral second at 0.
  ASSERT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  Built();
  EXPECT_FALSE(Edit("FINC2", 10.0));
  EXPECT_FLOAT_EQ(Luminaire(*road, hv::hvCentral, hv::hvFirst).Inclination(), 10.0f);
  EXPECT_FLOAT_EQ(Luminaire(*road, hv::hvCentral, hv::hvSecond).Inclination(), 10.0f);
  EXPECT_FALSE(Edit("FINC", 5.0));
  EXPECT_FLOAT_EQ(Luminaire(*road, hv::hvLateral, hv::hvFirst).Inclination(), 5.0f);
  EXPECT_FLOAT_EQ(Luminaire(*road, hv::hvLateral, hv::hvSecond).Inclination(), 0.0f);
  // The central group's doubled flag names the fourth luminaire's rows.
  EXPECT_FALSE(Edit("FDOUBLED2", false));
  EXPECT_FALSE(*road->Doubled(hv::hvCentral));
  // FMAT4 goes because the central group is now single, FMAT2 was hidden already because the
  // lateral group was never doubled, and FMAT3 stays because the central first luminaire remains.
  EXPECT_FALSE(Shown("FMAT4"));
  EXPECT_FALSE(Shown("FMAT2"));
  EXPECT_TRUE(Shown("FMAT3"));
}

TEST_F(StandardSheetTest, DoublingShowsAndLoadsTheSecondLuminaireAndUndoublingKeepsItsRows) {
  Make(hv::hvBS2Standard, hv::hvSingleSidedLeft);
  // The second luminaire is filled in while the group is still single. The rows that appear on
  // doubling must therefore be loaded from the road, not left with blank or default values.
  hv::Fixture& second = Luminaire(*road, hv::hvLateral, hv::hvSecond);
  ASSERT_TRUE(second.Matrix(hv::T("SECOND")).ok());
  ASSERT_TRUE(second.ID(7).ok());
  ASSERT_TRUE(second.Format(hv::hvIESFormat).ok());
  Built();
  const QStringList six = {"FMAT2", "FFILE2", "FDES2", "FFMT2", "FFLU2", "FMF2"};
  EXPECT_FALSE(Edit("FDOUBLED", true));
  EXPECT_TRUE(*road->Doubled(hv::hvLateral));
  for (const QString& key : six) EXPECT_TRUE(Shown(key)) << key.toStdString();
  EXPECT_EQ(V("FMAT2").toString(), "SECOND");
  EXPECT_EQ(V("FID2").toInt(), 7);
  // hvIESFormat sits at position 2 of the drop-down, one below its enumeration value.
  EXPECT_EQ(V("FFMT2").toInt(), 2);
  EXPECT_FLOAT_EQ(V("FFLU2").toFloat(), 10000.0f);
  // The file row is written even for a catalogue luminaire here.
  EXPECT_EQ(V("FFILE2").toString(), mdlSheet::FromText(*second.Filename()));

  EXPECT_FALSE(Edit("FDOUBLED", false));
  EXPECT_FALSE(*road->Doubled(hv::hvLateral));
  // Undoubling only hides the rows. Their values stay, as the matrix and the flux below show, so
  // code that reads a row must not take a value there as a sign that the luminaire is in use.
  for (const QString& key : six) EXPECT_FALSE(Shown(key)) << key.toStdString();
  EXPECT_EQ(V("FMAT2").toString(), "SECOND");
  EXPECT_FLOAT_EQ(V("FFLU2").toFloat(), 10000.0f);
}

TEST_F(StandardSheetTest, ATypedMatrixTakesTheLuminaireOutOfTheCatalogue) {
  Make(hv::hvBS10Standard, hv::hvOppositeWithCentral);
  // The reference is held across the edit, so the checks below need the luminaire to be changed in
  // place, not replaced by a new one.
  hv::Fixture& f = Luminaire(*road, hv::hvLateral, hv::hvFirst);
  ASSERT_TRUE(f.ID(42).ok());
  ASSERT_TRUE(f.Catalog(hv::T("Roads 2024")).ok());
  ASSERT_TRUE(f.Description(hv::T("Catalogue lantern")).ok());
  ASSERT_TRUE(f.Wattage(100).ok());
  ASSERT_TRUE(f.IP(66).ok());
  ASSERT_TRUE(f.InclinationInLab(3).ok());
  ASSERT_TRUE(f.Format(hv::hvEULUMDATFormat).ok());
  Built();
  // Typing a matrix clears what identified the catalogue record: the ID becomes -1, the catalogue
  // and description become empty, and wattage, IP and laboratory inclination become 0. Format,
  // flux and maintenance factor are kept. The rows for the cleared values must follow, or the
  // sheet would go on showing catalogue data.
  EXPECT_FALSE(Edit("FMAT", "MINE"));
  EXPECT_EQ(f.ID(), -1);
  EXPECT_EQ(f.Matrix(), hv::T("MINE"));
  EXPECT_EQ(mdlSheet::FromText(f.Catalog()), "");
  EXPECT_EQ(mdlSheet::FromText(f.Description()), "");
  EXPECT_EQ(f.Wattage(), 0);
  EXPECT_EQ(f.IP(), 0);
  EXPECT_FLOAT_EQ(f.InclinationInLab(), 0.0f);
  EXPECT_EQ(f.Format(), hv::hvEULUMDATFormat);
  EXPECT_FLOAT_EQ(f.Flux(), 10000.0f);
  EXPECT_FLOAT_EQ(f.MF(), 0.8f);
  EXPECT_EQ(V("FID").toInt(), -1);
  EXPECT_EQ(V("FDES").toString(), "");
  EXPECT_EQ(V("FWATTAGE").toInt(), 0);
  EXPECT_EQ(V("FFILE").toString(), mdlSheet::FromText(*f.Filename()));
}

// The luminaire chooser writes a record into the rows of a suffix, then "F".
TEST_F(StandardSheetTest, ChosenLuminaireIsCopiedFromItsRows) {
  Make(hv::hvCENStandard, hv::hvTwinAndOpposite);
  ASSERT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  Built();
  // These rows are set straight on the grid, so the road does not have them yet. The edit of "F4"
  // then copies them all into one luminaire, which is why every row has to be in place before that
  // key is sent.
  const std::pair<const char*, QVariant> record[] = {
      {"FMAT4", "CAT7"},       {"FFILE4", ""},           {"FID4", 7},           {"FIP4", 65},
      {"FPC4", 2},             {"FCC4", 3},              {"FLDF4", 0.9},        {"FLMF4", 0.85},
      {"FSOURCE4", "LED"},     {"FWATTAGE4", 120},       {"FINCLABO4", 2.5},    {"FDES4", "Chosen"},
      {"FFMT4", 2},            {"FFLU4", 12000.0},       {"FMF4", 0.75},        {"FCATALOG4", "Cat"},
      {"FCOMMENT4", "Doc"},    {"FPICTURE4", "pic.png"}, {"FCATEGORY4", 4}};
  for (const auto& [key, value] : record) ASSERT_TRUE(grid.SetValue(true, key, value).ok()) << key;
  // The key itself carries no value; its suffix 4 picks the second luminaire of the central group,
  // and the data comes from the rows.
  EXPECT_FALSE(Edit("F4", QVariant()));
  const hv::Fixture& f = Luminaire(*road, hv::hvCentral, hv::hvSecond);
  EXPECT_EQ(f.Matrix(), hv::T("CAT7"));
  EXPECT_EQ(f.ID(), 7);
  EXPECT_EQ(f.IP(), 65);
  EXPECT_EQ(f.PC(), 2);
  EXPECT_EQ(f.CC(), 3);
  EXPECT_FLOAT_EQ(f.LDF(), 0.9f);
  EXPECT_FLOAT_EQ(f.LMF(), 0.85f);
  EXPECT_EQ(f.Source(), hv::T("LED"));
  EXPECT_EQ(f.Wattage(), 120);
  EXPECT_FLOAT_EQ(f.InclinationInLab(), 2.5f);  // not rounded to a whole number
  EXPECT_EQ(f.Description(), hv::T("Chosen"));
  // Row value 2 is a drop-down position and becomes the third format, whereas plain numbers such
  // as FPC4 and FCATEGORY4 are copied without any shift.
  EXPECT_EQ(f.Format(), hv::hvIESFormat);
  EXPECT_FLOAT_EQ(f.Flux(), 12000.0f);
  EXPECT_FLOAT_EQ(f.MF(), 0.75f);
  EXPECT_EQ(f.Catalog(), hv::T("Cat"));
  EXPECT_EQ(f.Comment(), hv::T("Doc"));
  EXPECT_EQ(f.Picture(), hv::T("pic.png"));
  EXPECT_EQ(f.Category(), 4);
  // The other three luminaires are untouched.
  EXPECT_EQ(Luminaire(*road, hv::hvCentral, hv::hvFirst).ID(), 0);
}

TEST_F(StandardSheetTest, AnUnknownReflectionTableHasQoZero) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  Built();
  // An unknown table name is accepted rather than refused. The name is stored, Qo drops to 0 and
  // the QO row follows, after which a Qo can be typed by hand.
  EXPECT_FALSE(Edit("RTABLE", "NOSUCHTABLE"));
  // One handle serves both edits. The later QO edit must show through it, so the sheet has to
  // change this surface and not put another in its place.
  const auto surface = *road->RoadSurface();
  EXPECT_EQ(surface->Number(), hv::T("NOSUCHTABLE"));
  EXPECT_FLOAT_EQ(surface->Qo(), 0.0f);
  EXPECT_FLOAT_EQ(V("QO").toFloat(), 0.0f);
  EXPECT_FALSE(Edit("QO", 0.09));
  EXPECT_FLOAT_EQ(surface->Qo(), 0.09f);
}

TEST_F(StandardSheetTest, HardShoulderSwitchesEmergencyAndSR) {
  Make(hv::hvCEN2004Standard, hv::hvSingleSidedLeft);
  // SR is switched on beforehand so that its clearing by the hard shoulder can be seen.
  ASSERT_TRUE(road->Calculation(hv::hvSTDSR, true).ok());
  Built();
  EXPECT_FALSE(Edit("HS", true));
  EXPECT_TRUE(*road->HasAEmergency());
  EXPECT_TRUE(Shown("EMERGENCY"));
  EXPECT_TRUE(Active("EMERGENCY"));
  EXPECT_FALSE(V("SR").toBool());  // a shoulder clears the SR
  EXPECT_FLOAT_EQ(V("EMERGENCY").toFloat(), 0.0f);
  EXPECT_FALSE(Edit("EMERGENCY", 2.0));
  EXPECT_FLOAT_EQ(*road->Emergency(), 2.0f);

  // The SR row is made inactive by hand, so finding it active afterwards proves that removing the
  // shoulder activates it again.
  ASSERT_TRUE(grid.SetActived(true, "SR", false).ok());
  EXPECT_FALSE(Edit("HS", false));
  EXPECT_FALSE(Shown("EMERGENCY"));
  EXPECT_FALSE(Active("EMERGENCY"));
  EXPECT_TRUE(Active("SR"));
  // The width of 2 typed above does not survive: switching the shoulder off sets the row back to
  // 0.
  EXPECT_FLOAT_EQ(V("EMERGENCY").toFloat(), 0.0f);
}

// --- The step of each family ----------------------------------------------------

TEST_F(StandardSheetTest, ArrangementIndexMeansAnArrangementOfTheFamily) {
  struct Case {
    hv::hvStandardType type;
    hv::hvArrangement from;
    int index;
    hv::hvArrangement to;
    bool activates;
  };
  for (const Case& c : {Case{hv::hvBS2Standard, hv::hvSingleSidedLeft, 1, hv::hvSingleSidedRight, false},
                        Case{hv::hvBS2Standard, hv::hvSingleSidedLeft, 6, hv::hvTwin, false},
                        Case{hv::hvBS3Standard, hv::hvOppositeWithoutCentral, 1,
                             hv::hvStaggeredRightWithoutCentral, false},
                        Case{hv::hvBS10Standard, hv::hvTwin, 1, hv::hvOppositeWithCentral, false},
                        Case{hv::hvCENStandard, hv::hvOppositeWithoutCentral, 1, hv::hvSingleSidedLeft, true},
                        Case{hv::hvCIE30_2Standard, hv::hvSingleSidedLeft, 9, hv::hvTwinAndOpposite, true},
                        Case{hv::hvCIE140Standard, hv::hvSingleSidedRight, 0, hv::hvUndefined, true},
                        // Outside the list: single sided left.
                        Case{hv::hvCEN2004Standard, hv::hvTwin, 12, hv::hvSingleSidedLeft, true}}) {
    SCOPED_TRACE(QString("type %1 index %2").arg(c.type).arg(c.index).toStdString());
    Make(c.type, c.from);
    Built();
    // Drops the calls made while the sheet was built, so that ActivateFullControl can only come
    // from the edit.
    links.calls.clear();
    EXPECT_FALSE(Edit("ARR", c.index));
    EXPECT_EQ(road->Arrangement(), c.to);
    EXPECT_TRUE(grid.touched.contains("FIXTURE"));
    EXPECT_EQ(grid.refreshes, std::set<bool>{true});
    // Compared with the expected flag rather than just looked for, so a call made for a BS road
    // fails the test as well.
    EXPECT_EQ(links.calls.contains("ActivateFullControl"), c.activates);
  }
  // The same arrangement again rebuilds nothing.
  Make(hv::hvBS2Standard, hv::hvTwin);
  Built();
  // Position 6 of the BS2 list is the twin arrangement the road already has, as the second case
  // above shows.
  EXPECT_FALSE(Edit("ARR", 6));
  EXPECT_TRUE(grid.touched.isEmpty());
}

TEST_F(StandardSheetTest, TwoDirectionsReplaceACentralArrangementAndShortenTheList) {
  Make(hv::hvCENStandard, hv::hvTwin);
  Built();
  // A twin arrangement stands on the central reserve, which a road with two directions cannot
  // keep. The arrangement falls back to single sided left, and the list drops from eleven entries
  // to the seven without a central reserve.
  EXPECT_FALSE(Edit("WAY", 1));
  EXPECT_EQ(*road->DrivingDirections(), hv::hvTwoDirections);
  EXPECT_EQ(road->Arrangement(), hv::hvSingleSidedLeft);
  EXPECT_EQ(Items("ARR"),
            QStringList({"Undefined", "Left", "Opposite", "Right", "Staggered Left", "Staggered Right", "Free"}));
  EXPECT_EQ(V("ARR").toInt(), 1);
  EXPECT_EQ(V("WAY").toInt(), 1);
  EXPECT_FALSE(Shown("CENTRAL"));  // rebuilt for the lateral group

  // Position 3 is "Right" in both the short and the long list, so going back to one direction
  // keeps the arrangement and the selected position while the central entries return.
  EXPECT_FALSE(Edit("ARR", 3));
  EXPECT_FALSE(Edit("WAY", 0));
  EXPECT_EQ(road->Arrangement(), hv::hvSingleSidedRight);
  EXPECT_EQ(Items("ARR").size(), 11);
  EXPECT_EQ(Items("ARR").last(), "Free (central reserve)");
  EXPECT_EQ(V("ARR").toInt(), 3);
}

TEST_F(StandardSheetTest, TwoDirectionsWithoutAnArrangementRowStillRebuild) {
  Make(hv::hvCENStandard, hv::hvStaggeredRightWithCentral);
  Built();
  // This arrangement gives the sheet no ARR row. The change of direction must still replace the
  // arrangement and rebuild the luminaire rows, without counting on that row being there.
  ASSERT_FALSE(Has("ARR"));
  EXPECT_FALSE(Edit("WAY", 1));
  EXPECT_EQ(road->Arrangement(), hv::hvSingleSidedLeft);
  EXPECT_TRUE(grid.touched.contains("FIXTURE"));
  EXPECT_FALSE(Shown("CENTRAL"));
  // Clears the record, so the FIXTURE row found below was written by the second change and not by
  // the first.
  grid.Forget();
  EXPECT_FALSE(Edit("WAY", 0));
  EXPECT_TRUE(grid.touched.contains("FIXTURE"));
  EXPECT_EQ(V("WAY").toInt(), 0);
}

TEST_F(StandardSheetTest, DrivingAndPointsPerLane) {
  Make(hv::hvCIE30_2Standard, hv::hvSingleSidedLeft);
  Built();
  EXPECT_FALSE(Edit("DRIVING", 1));
  EXPECT_EQ(road->Driving(), hv::hvRightDriving);
  EXPECT_FALSE(Edit("DRIVING", 0));
  EXPECT_EQ(road->Driving(), hv::hvLeftDriving);
  EXPECT_FALSE(Edit("POINTSPERLANE", 0));
  EXPECT_EQ(*road->PointsPerLane(), hv::hvThree);
  EXPECT_FALSE(Edit("POINTSPERLANE", 1));
  EXPECT_EQ(*road->PointsPerLane(), hv::hvFive);
  // A position beyond the two choices is not refused; 4 gives five points, just as 1 does.
  EXPECT_FALSE(Edit("POINTSPERLANE", 4));
  EXPECT_EQ(*road->PointsPerLane(), hv::hvFive);
}

TEST_F(StandardSheetTest, TickingTIBringsLuminanceAndTheRoadSurface) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  // The road starts without luminance, so the flag found afterwards was brought by the TI edit.
  ASSERT_TRUE(road->Calculation_(hv::hvSTDHorizontalIlluminance).ok());
  Built();
  // A wrong value is planted in the row, so reading R3 afterwards proves that the road surface is
  // loaded again and not merely shown.
  ASSERT_TRUE(grid.SetValue(true, "RTABLE", "stale").ok());
  EXPECT_FALSE(Edit("TI", true));
  EXPECT_TRUE(*road->Calculation(hv::hvSTDLuminance));
  EXPECT_TRUE(V("LUMINANCE").toBool());
  EXPECT_TRUE(Shown("ROADSURFACE"));
  EXPECT_EQ(V("RTABLE").toString(), "R3");
  EXPECT_FLOAT_EQ(V("QO").toFloat(), 0.07f);
}

TEST_F(StandardSheetTest, LuminanceOnCEN2004TakesTheHardShoulderWithIt) {
  Make(hv::hvCEN2004Standard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  Built();
  // One edit has several effects here. Without luminance, TI and the hard shoulder are cleared,
  // the HS row becomes inactive, and the emergency lane and road surface rows are hidden.
  EXPECT_FALSE(Edit("LUMINANCE", false));
  EXPECT_FALSE(*road->Calculation(hv::hvSTDLuminance));
  EXPECT_FALSE(*road->HasAEmergency());
  EXPECT_FALSE(V("TI").toBool());
  EXPECT_FALSE(V("HS").toBool());
  EXPECT_FALSE(Active("HS"));
  EXPECT_FALSE(Shown("EMERGENCY"));
  EXPECT_FALSE(Shown("ROADSURFACE"));
  EXPECT_FALSE(Edit("LUMINANCE", true));
  EXPECT_TRUE(Active("HS"));
  // Switching luminance back on only makes the HS row available again. The shoulder cleared before
  // is not restored and has to be ticked anew.
  EXPECT_FALSE(V("HS").toBool());
  EXPECT_TRUE(Shown("ROADSURFACE"));
}

TEST_F(StandardSheetTest, LuminanceOnCENAndCIE140IsAccepted) {
  for (const auto type : {hv::hvCENStandard, hv::hvCIE140Standard}) {
    Make(type, hv::hvSingleSidedLeft);
    Built();
    EXPECT_FALSE(Edit("LUMINANCE", false)) << type;
    EXPECT_FALSE(*road->Calculation(hv::hvSTDLuminance));
    EXPECT_FALSE(Edit("LUMINANCE", true)) << type;
    EXPECT_TRUE(*road->Calculation(hv::hvSTDLuminance));
    // Being accepted also means a clear status bar and no beep, in both directions of the switch
    // and for both standards.
    EXPECT_EQ(host.Last().kind, mdlSheet::kMessageClear);
    EXPECT_TRUE(links.calls.isEmpty());
  }
}

TEST_F(StandardSheetTest, SRAndHorizontalIlluminanceRowsShowTheStandardsFlags) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(road->Calculation(hv::hvSTDSR, true).ok());
  Built();
  // Compares the rows with the flags the road reports instead of fixed values, because one edit
  // can change both flags and both rows have to follow.
  auto rowsMatch = [&] {
    EXPECT_EQ(V("SR").toBool(), *road->Calculation(hv::hvSTDSR));
    EXPECT_EQ(V("HILLUMINANCE").toBool(), *road->Calculation(hv::hvSTDHorizontalIlluminance));
  };
  // The dependence runs one way. Dropping horizontal illuminance drops SR, and ticking SR brings
  // horizontal illuminance back, but unticking SR leaves horizontal illuminance on.
  EXPECT_FALSE(Edit("HILLUMINANCE", false));
  EXPECT_FALSE(*road->Calculation(hv::hvSTDSR));
  rowsMatch();
  EXPECT_FALSE(Edit("SR", true));
  EXPECT_TRUE(*road->Calculation(hv::hvSTDHorizontalIlluminance));
  rowsMatch();
  EXPECT_FALSE(Edit("SR", false));
  EXPECT_TRUE(*road->Calculation(hv::hvSTDHorizontalIlluminance));
  rowsMatch();
  for (const char* key : {"VILLUMINANCE", "HEMISPHERIC", "HEMICYLINDRIC"}) {
    EXPECT_FALSE(Edit(key, true)) << key;
  }
  // The complete set of flags. Luminance and TI were not edited here and must have survived, the
  // three keys of the loop are added, and SR is missing because it was unticked last.
  EXPECT_EQ(*road->Calculation_(), hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI |
                                       hv::hvSTDVerticalIlluminance | hv::hvSTDHemiSpheric |
                                       hv::hvSTDHemiCylindric);
}

TEST_F(StandardSheetTest, IleTickShowsAndLoadsItsDetail) {
  Make(hv::hvCEN2004Standard, hv::hvSingleSidedLeft);
  Built();
  EXPECT_FALSE(Edit("ILE", true));
  EXPECT_TRUE(Shown("ILEDETAIL"));
  // Compared with the road's own factor, since ticking ILE has to load the detail rows as well as
  // show them.
  EXPECT_FLOAT_EQ(V("ILEMF").toFloat(), *road->ILEMF());
  EXPECT_FALSE(Edit("ILEHEIGHT", 1.2));
  EXPECT_FLOAT_EQ(*road->ILEHeight(), 1.2f);
  EXPECT_FALSE(Edit("ILEMF", 0.7));
  EXPECT_FLOAT_EQ(*road->ILEMF(), 0.7f);
  EXPECT_FALSE(Edit("ILE", false));
  EXPECT_FALSE(Shown("ILEDETAIL"));
}

// --- Picture -----------------------------------------------------------------------

TEST_F(StandardSheetTest, PictureOfACEN2004TwinAndOppositeSheet) {
  Make(hv::hvCEN2004Standard, hv::hvTwinAndOpposite);
  ASSERT_TRUE(road->CentralReserve(3).ok());
  // Doubling the central group brings in the rows of the fourth luminaire, so the picture has
  // three luminaires with a matrix of their own.
  ASSERT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  ASSERT_TRUE(Luminaire(*road, hv::hvLateral, hv::hvFirst).Matrix(hv::T("LAT150")).ok());
  ASSERT_TRUE(Luminaire(*road, hv::hvCentral, hv::hvFirst).Matrix(hv::T("CEN100")).ok());
  ASSERT_TRUE(Luminaire(*road, hv::hvCentral, hv::hvSecond).Matrix(hv::T("CEN100")).ok());
  // A real browser widget takes the place of the recording grid. It is declared before the wrapper
  // and the sheet built on it, so it is destroyed after them.
  PropertiesBrowser widget;
  widget.resize(380, 760);
  mdlSheet::GridOf<PropertiesBrowser> browser{widget};
  const mdlStandard::StandardSheet shown{browser, host, links};
  // The sheet must be filled before the widget is shown and saved. The assertions cover the setup
  // and the filling; the layout is left to whoever looks at the picture.
  ASSERT_TRUE(mdlStandard::FillStandardProperties(shown, project.get(), 1).ok());
  widget.show();
  hvtest::SavePicture(widget, "standard_sheet_cen2004.png");
}

}  // namespace
