// The road details of standard roads of every standard: which pictures,
// rows and calculation boxes print, where the moved items go, and that no
// member the engine refuses for a standard or arrangement is read (a refused
// read would be an error of the run).
#include <QStringList>

#include "platform/widgets/number_display.h"
#include "tests/varizove/report/standard_report_fixture.h"
#include "varizove/report/grid_section_parts.h"

namespace hv::reports::test {
namespace {

using report::test::TextsOf;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class RoadDetails : public StandardReport {};

// Each list names the items that appear and disappear together, so a case can add up whole rows
// instead of naming every item.
const QStringList kDrivingAndWay = {"lblDriving", "imgDriving", "lblWay", "imgWay"};
const QStringList kLaneRow = {"lblCountLanes", "txtCountLanes", "lblLaneWidth", "txtLaneWidth", "lblUnit0"};
const QStringList kSurfaceRow = {"lblRTable", "txtRTable", "lblQo", "txtQo"};
const QStringList kCentral = {"lblCentral", "txtCentral", "lblUnit2"};
const QStringList kHardShoulder = {"lblHardShoulder", "txtHardShoulder", "lblUnit3"};
const QStringList kCalculation = {"lblCalculation", "chkLuminance", "chkHIlluminance", "chkVIlluminance",
                                  "chkSIlluminance", "chkCIlluminance", "chkTI", "chkSR"};

TEST_F(RoadDetails, PicturesRowsAndBoxesByStandardAndArrangement) {
  constexpr int kAll = hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDVerticalIlluminance | hvSTDHemiSpheric |
                       hvSTDHemiCylindric | hvSTDTI | hvSTDSR;
  // Leaves out the vertical and hemispherical illuminance, so the CIE 140 case expects those two
  // boxes to be hidden.
  constexpr int kCIE140 = hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDHemiCylindric | hvSTDTI | hvSTDSR;
  const struct {
    const char* what;
    Road road;
    const char* driving;  // picture keys
    // The way picture depends on the directions and, for two of them, on the driving side: two
    // directions with left driving give "OneWayLeft", with right driving "OneWayRight", and one
    // direction gives "TwoWay" on either side.
    const char* way;
    const char* arrangement;
    // An empty list makes no claim about what is shown. Items in neither list go unchecked, except
    // for txtHardShoulder and txtModel, which are tested in every case.
    QStringList shown;
    QStringList hidden;
  } cases[] = {
      {"CIE 30.2, left driving, two directions",
       {hvCIE30_2Standard, hvSingleSidedLeft, hvLeftDriving, hvTwoDirections},
       "Left", "OneWayLeft", "ARLeft", kDrivingAndWay + kLaneRow + kSurfaceRow, kCentral + kHardShoulder + kCalculation},
      {"CIE 30.2, right driving, one direction",
       {hvCIE30_2Standard, hvStaggeredRightWithCentral, hvRightDriving, hvOneDirection},
       "Right", "TwoWay", "ARStaggeredRightWith", kDrivingAndWay + kCentral, kHardShoulder + kCalculation},
      {"CIE 30.2, right driving, two directions",
       {hvCIE30_2Standard, hvOppositeWithoutCentral, hvRightDriving, hvTwoDirections},
       "Right", "OneWayRight", "AROppositeWithout", {}, kCentral + kHardShoulder},
      {"CIE 30.2, free arrangement with a central reserve",
       {hvCIE30_2Standard, hvFreeWithCentral, hvLeftDriving, hvOneDirection},
       "Left", "TwoWay", "ARFreeWith", kCentral, kHardShoulder + kCalculation},
      {"CIE 30.2, free arrangement without",
       {hvCIE30_2Standard, hvFreeWithoutCentral, hvLeftDriving, hvOneDirection},
       "Left", "TwoWay", "ARFreeWithout", {}, kCentral},
      {"BS2 without a central reserve",
       {hvBS2Standard, hvOppositeWithoutCentral},
       "design", "design", "AROppositeWithout", kLaneRow + kSurfaceRow,
       kDrivingAndWay + kCentral + kHardShoulder + kCalculation},
      {"BS2 twin", {hvBS2Standard, hvTwin}, "design", "design", "ARTwin", kCentral, kHardShoulder},
      {"BS3", {hvBS3Standard, hvOppositeWithoutCentral}, "design", "design", "AROppositeWithout", {},
       kDrivingAndWay + kLaneRow + kSurfaceRow + kCentral + kHardShoulder + kCalculation},
      {"BS10", {hvBS10Standard, hvTwin}, "design", "design", "ARTwin", kLaneRow + kSurfaceRow + kHardShoulder + kCentral,
       kDrivingAndWay + kCalculation},
      {"CEN, every calculation",
       {hvCENStandard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2, kAll},
       "Right", "TwoWay", "ARRight", kDrivingAndWay + kLaneRow + kSurfaceRow + kCalculation, kHardShoulder},
      {"CEN without luminance",
       {hvCENStandard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2, hvSTDHorizontalIlluminance},
       "Right", "TwoWay", "ARRight", kCalculation, kLaneRow + kSurfaceRow + kHardShoulder},
      {"CEN 2004 with a hard shoulder",
       {hvCEN2004Standard, hvSingleSidedLeft, hvLeftDriving, hvOneDirection, 2, kAll, true},
       "Left", "TwoWay", "ARLeft", kLaneRow + kSurfaceRow + kHardShoulder + kCalculation, kCentral},
      {"CEN 2004 without a hard shoulder",
       {hvCEN2004Standard, hvSingleSidedLeft, hvLeftDriving, hvOneDirection, 2, kAll, false},
       "Left", "TwoWay", "ARLeft", {}, kHardShoulder},
      {"CEN 2004 without luminance",
       {hvCEN2004Standard, hvSingleSidedLeft, hvLeftDriving, hvOneDirection, 2, hvSTDHorizontalIlluminance, true},
       "Left", "TwoWay", "ARLeft", kHardShoulder + kCalculation, kLaneRow + kSurfaceRow},
      {"CIE 140",
       {hvCIE140Standard, hvTwinAndOpposite, hvRightDriving, hvOneDirection, 3, kCIE140},
       "Right", "TwoWay", "ARTwinAndOpposite",
       kDrivingAndWay + kLaneRow + kSurfaceRow + kCentral +
           QStringList{"lblCalculation", "chkLuminance", "chkHIlluminance", "chkCIlluminance", "chkTI", "chkSR"},
       kHardShoulder + QStringList{"chkVIlluminance", "chkSIlluminance"}},
      {"CIE 140 without luminance",
       {hvCIE140Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2, hvSTDHorizontalIlluminance},
       "Right", "TwoWay", "ARRight", kLaneRow, kSurfaceRow + kHardShoulder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRoad(c.road);
    // With the SR display on, whether chkSR shows depends on the road alone, so the cases can list
    // it with the other boxes.
    context.settings.ViewSR = true;
    const auto document = Run("rptStandard");
    // Comes first because a refused read would be recorded as an error of the run.
    EXPECT_EQ(Errors(*document), "");
    EXPECT_EQ(KeyOf("imgDriving"), c.driving);
    EXPECT_EQ(KeyOf("imgWay"), c.way);
    EXPECT_EQ(KeyOf("imgArrangement"), c.arrangement);
    for (const QString& name : c.shown) EXPECT_TRUE(Shown(name)) << name.toStdString();
    for (const QString& name : c.hidden) EXPECT_FALSE(Shown(name)) << name.toStdString();
    // The mode is written for the CEN types with luminance, never shown.
    EXPECT_FALSE(Shown("txtModel"));
    // The same height for all the cases: hidden rows leave their space in the band and do not
    // shrink it.
    EXPECT_EQ(section->FindBand("Detail")->Height(), 2880);
    // Printed exactly as shown: a hidden row leaves no text.
    EXPECT_EQ(TextsOf(*document, "txtHardShoulder").size(), c.shown.contains("txtHardShoulder") ? 1 : 0);
  }
}

TEST_F(RoadDetails, CalculationBoxesTickWhatTheRoadCalculates) {
  // Three calculations are set, so exactly the boxes for horizontal and semi-cylindrical
  // illuminance and for TI may be ticked. The others checked below stay empty.
  MakeRoad({hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
            hvSTDHorizontalIlluminance | hvSTDHemiCylindric | hvSTDTI});
  context.settings.ViewSR = false;
  auto document = Run("rptStandard");
  EXPECT_EQ(Errors(*document), "");
  // Looks the box up at each call, so it reads the state left by the latest run.
  const auto ticked = [this](const char* box) { return Get<report::CheckBox>(box).Checked(); };
  EXPECT_FALSE(ticked("chkLuminance"));
  EXPECT_TRUE(ticked("chkHIlluminance"));
  EXPECT_FALSE(ticked("chkVIlluminance"));
  EXPECT_FALSE(ticked("chkSIlluminance"));
  EXPECT_TRUE(ticked("chkCIlluminance"));
  EXPECT_TRUE(ticked("chkTI"));
  EXPECT_FALSE(Shown("chkSR"));  // the ratio's box only with the SR display
  // The box's place for CEN 2004. For CIE 140 the same box stands at 1729, which is 326 twips
  // higher.
  EXPECT_EQ(Get<report::CheckBox>("chkCIlluminance").Top(), 2055);
  EXPECT_EQ(Get<report::CheckBox>("chkHIlluminance").Caption(), "Illuminance (Z Positive)");
  EXPECT_EQ(Get<report::CheckBox>("chkVIlluminance").Caption(), "Illuminance (Y Positive)");

  // CIE 140 moves the semi-cylindrical box into the first row.
  MakeRoad({hvCIE140Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
            hvSTDLuminance | hvSTDHemiCylindric});
  document = Run("rptStandard");
  EXPECT_EQ(Errors(*document), "");
  const auto& cylindric = Get<report::CheckBox>("chkCIlluminance");
  EXPECT_EQ(cylindric.Top(), 1729);
  EXPECT_EQ(cylindric.Left(), 6392);
  EXPECT_TRUE(cylindric.Checked());
  // The SR display is still off from the first half of the test, so the box stays hidden for CIE
  // 140 as well.
  EXPECT_FALSE(Shown("chkSR"));
}

TEST_F(RoadDetails, TheModeIsWrittenButNeverShown) {
  MakeRoad({hvCENStandard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2, hvSTDLuminance});
  // The mode is set after MakeRoad, on the road it made, and before the run that reads it.
  ASSERT_TRUE(road->Mode(hvModeB).ok());
  const auto document = Run("rptStandard");
  EXPECT_EQ(Errors(*document), "");
  // The field's text is filled in although it does not print, so the text and the visibility have
  // to be checked apart.
  EXPECT_EQ(Text("txtModel"), "Model B");
  EXPECT_FALSE(Shown("txtModel"));
  EXPECT_TRUE(TextsOf(*document, "txtModel").isEmpty());
}

TEST_F(RoadDetails, BS3PutsTheRoadWidthInTheLaneRow) {
  MakeRoad({hvBS3Standard, hvStaggeredLeftWithoutCentral});
  const auto document = Run("rptStandard");
  EXPECT_EQ(Errors(*document), "");
  const auto& caption = Get<report::Label>("lblRoadWidth");
  // The caption ends where the lane row's captions end, the value stands
  // under the lane count's and the unit 20 twips after the value's 638.
  EXPECT_EQ(caption.Left() + caption.Width(), 1790);
  EXPECT_EQ(Get<report::Field>("txtRoadWidth").Left(), 1875);
  // The sum behind it is 1875 + 638 + 20 = 2533: the value's left edge, its width and the gap.
  EXPECT_EQ(Get<report::Field>("lblUnit1").Left(), 2533);
  // The trailing space comes from the number format and is part of the printed text, so the
  // comparison must include it.
  EXPECT_EQ(TextsOf(*document, "txtRoadWidth"), QStringList{"6.000 "});
  EXPECT_EQ(TextsOf(*document, "lblUnit1"), QStringList{"m"});
  EXPECT_EQ(KeyOf("imgArrangement"), "ARStaggeredLeftWithout");
}

TEST_F(RoadDetails, NumbersPrintThroughTheirFormatsWithTheUnitsOfTheReport) {
  // Set before MakeRoad so that the new project takes it over, which the assertion below confirms.
  // Without that, the check for metres would prove nothing.
  ASSERT_TRUE(settings().Unit(hvFeet).ok());
  MakeRoad({hvCIE30_2Standard, hvTwin, hvRightDriving, hvOneDirection, 3});
  ASSERT_EQ(project->Unit(), hvFeet);
  const auto document = Run("rptStandard");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtCountLanes"), QStringList{"3 "});
  EXPECT_EQ(TextsOf(*document, "txtLaneWidth"), QStringList{"3.500 "});
  // Three lanes of 3.500 give 10.500. Although the project is in feet, the lengths are not
  // converted and their unit labels read "m".
  EXPECT_EQ(TextsOf(*document, "txtRoadWidth"), QStringList{"10.500 "});
  EXPECT_EQ(TextsOf(*document, "txtQo"), QStringList{"0.070 "});
  EXPECT_EQ(TextsOf(*document, "txtRTable"), QStringList{"rtable"});
  for (const char* unit : {"lblUnit0", "lblUnit1", "lblUnit2"}) EXPECT_EQ(TextsOf(*document, unit), QStringList{"m"});
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Road details"});
  EXPECT_EQ(TextsOf(*document, "lblCountLanes"), QStringList{"No. of lanes :"});
  // Thousands are grouped.
  const QString format = Get<report::Field>("txtCountLanes").OutputFormat();
  // The format is taken from the lane count field and tried on a larger number, since a real lane
  // count has no thousands to group. 1200 becomes "1,200 " with the format's trailing space.
  EXPECT_EQ(hv::display::FormatNumber(1200.0, format.toStdString(), {".", ","}), "1,200 ");
}

TEST_F(RoadDetails, ARoadOfNoStandardPrintsItsRowsWithTheDesignPictures) {
  MakeRoad({hvUndefinedStandard, hvSingleSidedRight});
  const auto document = Run("rptStandard");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(KeyOf("imgDriving"), "design");
  EXPECT_EQ(KeyOf("imgWay"), "design");
  // The arrangement is still read from the road, unlike the driving and way pictures, which keep
  // the "design" key.
  EXPECT_EQ(KeyOf("imgArrangement"), "ARRight");
  for (const QString& name : kDrivingAndWay + kLaneRow) EXPECT_TRUE(Shown(name)) << name.toStdString();
  // Such a road has no surface in the engine: its row is left out, not an error.
  for (const QString& name : kSurfaceRow + kCalculation + kHardShoulder) EXPECT_FALSE(Shown(name)) << name.toStdString();
}

TEST_F(RoadDetails, AMissingRoadPictureIsAnErrorOfTheEventNotABlank) {
  MakeRoad({hvBS2Standard, hvTwin});
  // Holds every road picture except the one this twin road needs, so the run can miss just that
  // key.
  hv::widgets::ImageList partial;
  for (const QString& key : RoadPictureKeys())
    if (key != "ARTwin") { ASSERT_TRUE(partial.Add(key, QPixmap(25, 25)).ok()); }
  // The context keeps a plain pointer, so the local list has to live until Run has returned.
  context.ilsButton = &partial;
  const auto document = Run("rptStandard");
  ASSERT_EQ(document->errors.size(), 1u) << Errors(*document);
  EXPECT_EQ(document->errors[0].report, "rptStandard");
  EXPECT_EQ(document->errors[0].band, "Detail");
  EXPECT_EQ(document->errors[0].event, "Format");
  // The failed lookup leaves the picture's key as it was, with no other arrangement in its place.
  EXPECT_EQ(KeyOf("imgArrangement"), "design");
}

TEST_F(RoadDetails, PageOfACEN2004RoadWithAHardShoulder) {
  MakeRoad({hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvTwoDirections, 3,
            hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDTI | hvSTDSR, true});
  context.settings.ViewSR = true;
  SavePicture("rptStandard", "road_details_cen2004.png");
}

}  // namespace
}  // namespace hv::reports::test

namespace hv::reports::test {
namespace {

// A grid the road's generator named in one interface language prints in the
// report's: a master grid made by a German or an English interface reads
// "Grille principale" in a French report; a name the designer typed, and a
// generator's name on a grid that is not the one it names, stay as stored.
TEST_F(RoadDetails, GeneratedGridNamesPrintInTheReportLanguage) {
  // An empty Road takes the default of each member. Calculate then has to come before the grids
  // are used, and the count is asserted because index 1 is read below.
  MakeRoad({});
  Calculate();
  ASSERT_GE(project->Grids()->Count(), 2);
  ASSERT_TRUE(mdlGlobal::CreateReportLanguage("FR", HV_BIN_DIR).ok());
  // The first three cases store the master grid's name in different interface languages at index
  // 0, and all print in French. "Main road" is no generated name, and "Hauptraster" at index 1
  // does not name that grid, so both stay.
  const struct {
    std::int32_t index;
    const char16_t* stored;
    const char* printed;
  } cases[] = {{0, u"Hauptraster", "Grille principale"},
               {0, u"Master grid", "Grille principale"},
               {0, u"Fő rács", "Grille principale"},
               {0, u"Main road", "Main road"},
               {1, u"Hauptraster", "Hauptraster"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    // Each case overwrites the stored name of its grid, so the cases do not depend on one another.
    ASSERT_TRUE(project->Grids()->Item(c.index).value()->Description(hv::Text(c.stored)).ok());
    EXPECT_EQ(grid::GridName(*project, c.index), QString::fromUtf8(c.printed));
  }
  // Not a standard road: every name as stored.
  auto free = hv::Project::Create();
  // The same stored name at the same index as in the first case. The difference is the project,
  // which has no standard road, so the name is not translated.
  ASSERT_TRUE(free->Grids()->Add().value()->Description(hv::Text(u"Hauptraster")).ok());
  EXPECT_EQ(grid::GridName(*free, 0), QStringLiteral("Hauptraster"));
}

}  // namespace
}  // namespace hv::reports::test
