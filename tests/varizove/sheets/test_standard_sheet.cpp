// The standard-project sheet of engine standard roads of every type: which
// rows each family gets, in which order and state, the luminaire blocks, and
// the sections a rebuild shows and loads.
#include <gtest/gtest.h>

#include "engine/photometry/fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/varizove/sheets/standard_sheet_fixture.h"

using namespace hv::browser;

namespace {

// The rows of the first luminaire position, in sheet order: five for the position, nineteen for
// its first luminaire, FDOUBLED, then the same nineteen with the suffix 2 for its second
// luminaire.
const QStringList kBlock1 = {
    "FIXTURE",   "FHEIGHT",  "FOVER",     "FPOLE",   "FINC",     "FID",      "FCATALOG",   "FCOMMENT", "FPICTURE",
    "FIP",       "FPC",      "FCC",       "FLDF",    "FLMF",     "FSOURCE",  "FWATTAGE",   "FINCLABO", "FCATEGORY",
    "FMAT",      "FFILE",    "FDES",      "FFMT",    "FFLU",     "FMF",      "FDOUBLED",   "FID2",     "FCATALOG2",
    "FCOMMENT2", "FPICTURE2", "FIP2",     "FPC2",    "FCC2",     "FLDF2",    "FLMF2",      "FSOURCE2", "FWATTAGE2",
    "FINCLABO2", "FCATEGORY2", "FMAT2",   "FFILE2",  "FDES2",    "FFMT2",    "FFLU2",      "FMF2"};
// The second position. The suffix counts positions in the position rows but luminaires in the
// luminaire rows: FHEIGHT2 is the height of the second position, while FFLU2 belongs to the first
// position and this block holds FFLU3 and FFLU4.
const QStringList kBlock2 = {
    "FIXTURE2",  "FHEIGHT2", "FOVER2",    "FPOLE2",  "FINC2",    "FID3",     "FCATALOG3",  "FCOMMENT3", "FPICTURE3",
    "FIP3",      "FPC3",     "FCC3",      "FLDF3",   "FLMF3",    "FSOURCE3", "FWATTAGE3",  "FINCLABO3", "FCATEGORY3",
    "FMAT3",     "FFILE3",   "FDES3",     "FFMT3",   "FFLU3",    "FMF3",     "FDOUBLED2",  "FID4",      "FCATALOG4",
    "FCOMMENT4", "FPICTURE4", "FIP4",     "FPC4",    "FCC4",     "FLDF4",    "FLMF4",      "FSOURCE4", "FWATTAGE4",
    "FINCLABO4", "FCATEGORY4", "FMAT4",   "FFILE4",  "FDES4",    "FFMT4",    "FFLU4",      "FMF4"};

// --- Building ------------------------------------------------------------------

TEST_F(StandardSheetTest, OutsideTheDesignModeOrWithoutAStandardTheSheetStaysEmptyWithoutUpdate) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  // Each of these modes must clear the sheet: the OLD row is there so that an untouched sheet
  // would be noticed.
  for (const int mode : {0, 2, 3, 4}) {
    ASSERT_TRUE(model.Add(-1, 1, "OLD", "Old", QString(), hvStatic, hvNone).ok());
    ASSERT_TRUE(Build(mode).ok());
    EXPECT_EQ(model.RowCount(), 0) << mode;
  }
  // The design mode with no project at all, then with a project that is no standard, is just as
  // empty.
  ASSERT_TRUE(mdlStandard::FillStandardProperties(sheet, nullptr, 1).ok());
  ASSERT_TRUE(project->IsAStandard(false).ok());
  ASSERT_TRUE(Build().ok());
  EXPECT_EQ(model.RowCount(), 0);
  // One count over all the builds above: none of them asked for a repaint.
  EXPECT_EQ(grid.updates, 0);
}

TEST_F(StandardSheetTest, AStandardOfNoTypeGivesAnEmptySheetWithUpdate) {
  // Make is not used, as it would give the road a type.
  project = hv::Project::Create();
  ASSERT_TRUE(project->IsAStandard(true).ok());
  ASSERT_TRUE(Build().ok());
  EXPECT_EQ(model.RowCount(), 0);
  // Unlike a sheet outside the design mode, this one does ask for its one update.
  EXPECT_EQ(grid.updates, 1);
}

// The whole BS3 sheet of an undefined arrangement: the rebuild loads nothing,
// so every row shows what it was created with.
TEST_F(StandardSheetTest, BS3SheetRowsAsCreated) {
  Make(hv::hvBS3Standard, hv::hvUndefined);
  ASSERT_TRUE(Build().ok());
  // The last two columns are active and shown. ROAD, SPACING and FIXTURE are active yet hidden,
  // because the arrangement is undefined; CFG and ARR stay visible so that one can be chosen.
  std::vector<RowSpec> rows = {
      {"ROAD", 1, "Road", "", hvStatic, hvNone, 0, true, false},
      {"ROADWIDTH", 2, "Road width", nullptr, hvSingle, hvNone, 2, true, true},
      {"CFG", 1, "Configuration", "", hvStatic, hvNone, 0, true, true},
      {"ARR", 2, "Arrangement", "Undefined", hvStatic, hvCombo, 0, true, true},
      {"SPACING", 2, "Spacing", nullptr, hvSingle, hvNone, 3, true, false},
      {"FIXTURE", 3, "Luminaire", "", hvStatic, hvNone, 0, true, false},
      {"FHEIGHT", 4, "Height", nullptr, hvSingle, hvNone, 2, true, true},
      {"FOVER", 4, "Overhang", nullptr, hvSingle, hvNone, 2, true, true},
      {"FPOLE", 4, "Setback", nullptr, hvSingle, hvNone, 2, true, true},
      {"FINC", 4, "Inclination", nullptr, hvSingle, hvNone, 1, true, true}};
  // The two luminaires: the record rows hidden and locked, the seen rows of
  // the second luminaire hidden until the position is doubled.
  for (const QString suffix : {"", "2"}) {
    const bool second = suffix == "2";
    // The same stems serve both luminaires: FMAT for the first, FMAT2 for the second.
    auto key = [&](const char* stem) { return (stem + suffix).toStdString(); };
    rows.push_back({key("FID"), 4, second ? "Second ID" : "ID", "0", hvLong, hvNone, 0, false, false});
    // The order of this list is the order of the rows. FID is added apart because its label
    // differs between the two luminaires.
    const std::vector<RowSpec> store = {
        {key("FCATALOG"), 4, "Catalogue", "", hvStatic, hvNone, 0, false, false},
        {key("FCOMMENT"), 4, "Document", "", hvStatic, hvNone, 0, false, false},
        {key("FPICTURE"), 4, "Picture", "", hvStatic, hvNone, 0, false, false},
        {key("FIP"), 4, "IP", "0", hvLong, hvNone, 0, false, false},
        {key("FPC"), 4, "PC", "0", hvLong, hvNone, 0, false, false},
        {key("FCC"), 4, "CC", "0", hvLong, hvNone, 0, false, false},
        {key("FLDF"), 4, "LDF", nullptr, hvSingle, hvNone, 2, false, false},
        {key("FLMF"), 4, "LMF", nullptr, hvSingle, hvNone, 2, false, false},
        {key("FSOURCE"), 4, "Source", "", hvText, hvNone, 0, false, false},
        {key("FWATTAGE"), 4, "Wattage", "0", hvLong, hvNone, 0, false, false},
        {key("FINCLABO"), 4, "Inc labo", nullptr, hvSingle, hvNone, 2, false, false},
        {key("FCATEGORY"), 4, "Category", "0", hvLong, hvNone, 0, false, false},
        {key("FMAT"), 4, "Matrix", "", hvText, hvButton, 0, true, !second},
        {key("FFILE"), 4, "Filename", "", hvStatic, hvNone, 0, true, !second},
        {key("FDES"), 4, "Description", "", hvText, hvNone, 0, true, !second},
        {key("FFMT"), 4, "Format", nullptr, hvStatic, hvCombo, 0, true, !second},
        {key("FFLU"), 4, "Flux (klm)", nullptr, hvSingle, hvNone, 2, true, !second},
        {key("FMF"), 4, "MF", nullptr, hvSingle, hvNone, 2, true, !second}};
    rows.insert(rows.end(), store.begin(), store.end());
    // FDOUBLED stands between the two luminaires, so it is added only at the end of the first
    // pass.
    if (!second) rows.push_back({"FDOUBLED", 4, "Doubled", nullptr, hvChecked, hvCombo, 0, true, true});
  }
  ExpectRows(model, rows);
  EXPECT_EQ(Items("ARR"), QStringList({"Undefined", "Staggered Right", "Single sided right", "Opposite"}));
  // The row holds a position in this list, so the order counts: 5 means LDT.
  EXPECT_EQ(Items("FFMT"), QStringList({"MAT", "INR", "IES", "CEN", "CIB", "LDT", "PHL", "CIE"}));
  EXPECT_EQ(Items("FFMT2"), Items("FFMT"));
  // Fresh second-luminaire rows: empty texts, zeros, FMF2 1 and no format.
  EXPECT_EQ(V("FMF2").toDouble(), 1.0);
  // The first luminaire shows 0 because nothing was loaded into its rows; a loaded one shows the
  // luminaire's own factor.
  EXPECT_EQ(V("FMF").toDouble(), 0.0);
  // A position of -1 selects no entry of the list.
  EXPECT_EQ(V("FFMT2").toInt(), -1);
  EXPECT_EQ(V("FDOUBLED").toBool(), false);
  EXPECT_EQ(grid.updates, 2);  // the undefined arrangement's, then the build's
}

TEST_F(StandardSheetTest, RowOrderOfEveryFamily) {
  // before and after are the keys on either side of the first luminaire block, which each family
  // has.
  struct Case {
    hv::hvStandardType type;
    hv::hvArrangement arrangement;
    QStringList before, after;
  };
  const QStringList surface = {"ROADSURFACE", "RTABLE", "QO"};
  const QStringList calculation = {"GENERAL",      "DRIVING",     "WAY",         "CALCULATION", "POINTSPERLANE",
                                   "LUMINANCE",    "HILLUMINANCE", "VILLUMINANCE", "HEMISPHERIC", "HEMICYLINDRIC",
                                   "TI",           "SR"};
  const QStringList cieRoad = {"ROAD", "COUNTLANES", "LANEWIDTH", "ROADWIDTH", "CENTRAL"};
  const QStringList cfg = {"CFG", "ARR", "SPACING"};
  // The British sheets have one luminaire block and no calculation section, and BS3 has no road
  // surface either. The CIE and CEN sheets get the second block even on a single-sided road: which
  // rows exist depends on the type, and the arrangement only decides which are shown.
  const Case cases[] = {
      {hv::hvBS2Standard, hv::hvTwin,
       {"ROAD", "COUNTLANES", "LANEWIDTH", "ROADWIDTH", "CENTRAL", "CFG", "ARR", "SPACING"}, surface},
      {hv::hvBS10Standard, hv::hvOppositeWithCentral,
       {"ROAD", "COUNTLANES", "LANEWIDTH", "ROADWIDTH", "CENTRAL", "EMERGENCY", "CFG", "ARR", "SPACING"}, surface},
      {hv::hvBS3Standard, hv::hvOppositeWithoutCentral, {"ROAD", "ROADWIDTH", "CFG", "ARR", "SPACING"}, {}},
      {hv::hvCIE30_2Standard, hv::hvSingleSidedLeft, calculation + cieRoad + cfg, kBlock2 + surface},
      {hv::hvCENStandard, hv::hvTwin, calculation + cieRoad + cfg, kBlock2 + surface},
      {hv::hvCIE140Standard, hv::hvFreeWithoutCentral, calculation + cieRoad + cfg, kBlock2 + surface},
      // A new project is of the newest version: the ILE rows come.
      {hv::hvCEN2004Standard, hv::hvTwinAndOpposite,
       calculation + QStringList{"ILE"} + cieRoad +
           QStringList{"HS", "EMERGENCY", "ILEDETAIL", "ILEHEIGHT", "ILEMF"} + cfg,
       kBlock2 + surface}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Make(c.type, c.arrangement);
    ASSERT_TRUE(Build().ok());
    // Compares the whole list, so a missing, extra or misplaced row fails.
    EXPECT_EQ(Keys(), c.before + kBlock1 + c.after);
    // One update for a defined arrangement; an undefined one needs two.
    EXPECT_EQ(grid.updates, 1);
    // Built without repainting; one Update paints.
    EXPECT_EQ(grid.refreshes, std::set<bool>{false});
  }
}

TEST_F(StandardSheetTest, RoadRowsAtCreation) {
  struct Case {
    hv::hvStandardType type;
    hv::hvArrangement arrangement;
    bool centralShown, roadWidthEditable;
  };
  // CENTRAL is shown for the arrangements with a central reserve, and the road width can be edited
  // only on a BS3 road, which has no lanes to work it out from.
  for (const Case& c : {Case{hv::hvBS2Standard, hv::hvTwin, true, false},
                        Case{hv::hvBS2Standard, hv::hvOppositeWithoutCentral, false, false},
                        Case{hv::hvBS10Standard, hv::hvOppositeWithCentral, true, false},
                        Case{hv::hvBS10Standard, hv::hvTwin, true, false},
                        Case{hv::hvBS3Standard, hv::hvSingleSidedRight, false, true},
                        Case{hv::hvCENStandard, hv::hvTwin, true, false},
                        Case{hv::hvCIE30_2Standard, hv::hvOppositeWithoutCentral, false, false}}) {
    SCOPED_TRACE(QString("type %1 arrangement %2").arg(c.type).arg(c.arrangement).toStdString());
    Make(c.type, c.arrangement);
    ASSERT_TRUE(Build().ok());
    // Has comes first because a BS3 sheet has no CENTRAL row to ask about.
    EXPECT_EQ(Has("CENTRAL") && Shown("CENTRAL"), c.centralShown);
    EXPECT_EQ(Active("ROADWIDTH"), c.roadWidthEditable);
    if (c.type != hv::hvBS3Standard) {
      EXPECT_EQ(V("COUNTLANES").toInt(), 1);  // two lanes
      EXPECT_FLOAT_EQ(V("LANEWIDTH").toFloat(), 3.5f);
    }
    // Two lanes of 3.5 m make 7 m. The BS3 road shows the same width without having lane rows.
    EXPECT_FLOAT_EQ(V("ROADWIDTH").toFloat(), 7.0f);
    EXPECT_FLOAT_EQ(V("SPACING").toFloat(), 30.0f);
  }
}

TEST_F(StandardSheetTest, ArrangementListsAndPositions) {
  struct Case {
    hv::hvStandardType type;
    hv::hvArrangement arrangement;
    hv::hvDrivingDirections directions;
    int items, position;  // items -1: no row
    const char* last;
  };
  // position counts from 0 in the list, where a BS3 list reads Undefined, Staggered Right, Single
  // sided right, Opposite: staggered right is 1. The CIE and CEN lists have eleven entries for one
  // direction and seven for two. An arrangement the list lacks leaves the sheet without an ARR
  // row.
  for (const Case& c : {Case{hv::hvBS2Standard, hv::hvTwin, hv::hvOneDirection, 7, 6, "Twin"},
                        Case{hv::hvBS2Standard, hv::hvSingleSidedLeft, hv::hvOneDirection, 7, 3, "Twin"},
                        Case{hv::hvBS10Standard, hv::hvOppositeWithCentral, hv::hvOneDirection, 3, 1, "Twin"},
                        Case{hv::hvBS3Standard, hv::hvStaggeredRightWithoutCentral, hv::hvOneDirection, 4, 1,
                             "Opposite"},
                        // Allowed by the engine, absent from the list.
                        Case{hv::hvBS3Standard, hv::hvStaggeredLeftWithoutCentral, hv::hvOneDirection, -1, 0, ""},
                        Case{hv::hvCENStandard, hv::hvSingleSidedRight, hv::hvTwoDirections, 7, 3, "Free"},
                        Case{hv::hvCIE140Standard, hv::hvFreeWithoutCentral, hv::hvTwoDirections, 7, 6, "Free"},
                        Case{hv::hvCEN2004Standard, hv::hvFreeWithCentral, hv::hvOneDirection, 11, 10,
                             "Free (central reserve)"},
                        Case{hv::hvCIE30_2Standard, hv::hvTwinAndOpposite, hv::hvOneDirection, 11, 9,
                             "Free (central reserve)"},
                        Case{hv::hvCENStandard, hv::hvStaggeredLeftWithCentral, hv::hvOneDirection, -1, 0, ""},
                        Case{hv::hvCIE30_2Standard, hv::hvStaggeredRightWithCentral, hv::hvOneDirection, -1, 0, ""}}) {
    SCOPED_TRACE(QString("type %1 arrangement %2").arg(c.type).arg(c.arrangement).toStdString());
    Make(c.type, c.arrangement, c.directions);
    ASSERT_TRUE(Build().ok());
    // ASSERT, because the lines below read a row that would not be there.
    ASSERT_EQ(Has("ARR"), c.items >= 0);
    if (c.items < 0) continue;
    EXPECT_EQ(Items("ARR").size(), c.items);
    // Tells lists of equal length apart: seven entries end in Twin for BS2 but in Free for a CEN
    // road of two directions.
    EXPECT_EQ(Items("ARR").last(), c.last);
    EXPECT_EQ(V("ARR").toInt(), c.position);
  }
}

TEST_F(StandardSheetTest, CEN2004HardShoulderRowsFollowLuminanceAndShoulderAtCreation) {
  Make(hv::hvCEN2004Standard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(Build().ok());
  EXPECT_TRUE(Active("HS"));  // luminance is on by default
  // The row exists without a shoulder, but is locked and hidden until HS is ticked.
  EXPECT_FALSE(Active("EMERGENCY"));
  EXPECT_FALSE(Shown("EMERGENCY"));

  // The shoulder is offered only together with luminance: switching that off locks HS.
  ASSERT_TRUE(road->Calculation(hv::hvSTDLuminance, false).ok());
  // A new build each time, as the test is about the state the rows are created in.
  ASSERT_TRUE(Build().ok());
  EXPECT_FALSE(Active("HS"));

  // With a shoulder: HS ticked, EMERGENCY enabled, shown and loaded, SR inactive.
  ASSERT_TRUE(road->Calculation(hv::hvSTDLuminance, true).ok());
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(Build().ok());
  EXPECT_TRUE(V("HS").toBool());
  EXPECT_TRUE(Active("EMERGENCY"));
  EXPECT_TRUE(Shown("EMERGENCY"));
  EXPECT_FLOAT_EQ(V("EMERGENCY").toFloat(), 2.5f);
  EXPECT_FALSE(Active("SR"));
}

TEST_F(StandardSheetTest, CEN2004IleRowsFollowTheIleFlag) {
  Make(hv::hvCEN2004Standard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(Build().ok());
  // The tick box itself is always offered at this version; only the detail rows wait for the flag.
  EXPECT_TRUE(Shown("ILE"));
  EXPECT_FALSE(V("ILE").toBool());
  EXPECT_FALSE(Shown("ILEDETAIL"));
  // No ILE value has been loaded yet, so this is the creation value and not the road's.
  EXPECT_FLOAT_EQ(V("ILEMF").toFloat(), 1.0f);  // as created

  ASSERT_TRUE(road->Calculation(hv::hvSTDILE, true).ok());
  ASSERT_TRUE(road->ILEHeight(1.5f).ok());
  ASSERT_TRUE(road->ILEMF(0.9f).ok());
  ASSERT_TRUE(Build().ok());
  EXPECT_TRUE(V("ILE").toBool());
  EXPECT_TRUE(Shown("ILEDETAIL"));
  // With the flag on, the rows take the road's own height and factor instead of the creation
  // values.
  EXPECT_FLOAT_EQ(V("ILEHEIGHT").toFloat(), 1.5f);
  EXPECT_FLOAT_EQ(V("ILEMF").toFloat(), 0.9f);
}

TEST_F(StandardSheetTest, CEN2004OfAnOlderVersionHasTheHardShoulderButNoIleRows) {
  // A project file written at an older version keeps that version until saved.
  project = hv::Project::Create();
  hv::MemoryStream stream(hvtest::ReadBytes(HV_TEST_DATA "/project/files/contents_1_0_3.bin"));
  ASSERT_TRUE(project->Load(stream).ok());
  // The test means something only if loading kept the old version.
  ASSERT_EQ(mdlSheet::FromText(project->Version()), "1.0.3");
  ASSERT_TRUE(project->IsAStandard(true).ok());
  road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  ASSERT_TRUE(road->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(road->Arrangement(hv::hvSingleSidedLeft).ok());
  // The flag is set on purpose: the rows are then missing because of the version and not because
  // ILE was not asked for.
  ASSERT_TRUE(road->Calculation(hv::hvSTDILE, true).ok());
  // This project was not made by Make, so the host has to be given it by hand.
  host.project = project;
  ASSERT_TRUE(Build().ok());
  // The rows are not created at all, which is more than being hidden.
  for (const char* key : {"ILE", "ILEDETAIL", "ILEHEIGHT", "ILEMF"}) EXPECT_FALSE(Has(key)) << key;
  EXPECT_TRUE(Has("HS"));
  EXPECT_TRUE(Has("EMERGENCY"));
}

TEST_F(StandardSheetTest, OtherCIEAndCENStandardsHaveNoHardShoulderOrIleRows) {
  // For these types the rows do not exist, so no later refresh can show them.
  for (const auto type : {hv::hvCIE30_2Standard, hv::hvCENStandard, hv::hvCIE140Standard}) {
    Make(type, hv::hvSingleSidedLeft);
    ASSERT_TRUE(Build().ok());
    for (const char* key : {"HS", "EMERGENCY", "ILE", "ILEDETAIL", "ILEHEIGHT", "ILEMF"})
      EXPECT_FALSE(Has(key)) << type << " " << key;
  }
}

// --- Rebuilds ------------------------------------------------------------------

TEST_F(StandardSheetTest, CalculationSectionPerStandard) {
  struct Case {
    hv::hvStandardType type;
    bool points, vertical;  // POINTSPERLANE shown; VILLUMINANCE and HEMISPHERIC shown
  };
  // CIE30_2 offers the points per lane in place of the single calculations. The other three offer
  // the calculations, and CIE140 among them has neither vertical nor hemispheric illuminance.
  for (const Case& c : {Case{hv::hvCIE30_2Standard, true, false}, Case{hv::hvCENStandard, false, true},
                        Case{hv::hvCIE140Standard, false, false}, Case{hv::hvCEN2004Standard, false, true}}) {
    SCOPED_TRACE(c.type);
    Make(c.type, hv::hvSingleSidedLeft);
    ASSERT_TRUE(Build().ok());
    EXPECT_TRUE(Shown("CALCULATION"));
    EXPECT_EQ(Shown("POINTSPERLANE"), c.points);
    // The points and the tick boxes exclude each other: a sheet shows one or the other.
    EXPECT_EQ(Shown("LUMINANCE"), !c.points);
    EXPECT_EQ(Shown("TI"), !c.points);
    EXPECT_EQ(Shown("VILLUMINANCE"), c.vertical);
    EXPECT_EQ(Shown("HEMISPHERIC"), c.vertical);
    EXPECT_FALSE(Shown("SR"));  // not asked for
    // A sheet with points per lane does not show these tick boxes, so their values are not
    // checked.
    if (!c.points) {
      // The defaults: luminance, horizontal illuminance and TI.
      EXPECT_TRUE(V("LUMINANCE").toBool());
      EXPECT_TRUE(V("HILLUMINANCE").toBool());
      EXPECT_TRUE(V("TI").toBool());
      EXPECT_FALSE(V("HEMICYLINDRIC").toBool());
    }
  }
}

TEST_F(StandardSheetTest, SRShowsOnlyWhenTheMainWindowViewsIt) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(road->Calculation(hv::hvSTDSR, true).ok());
  // Two conditions must hold: the road asks for SR, and the main window views it. Without this
  // line the row would stay hidden although the flag is set.
  links.viewSR = true;
  ASSERT_TRUE(Build().ok());
  EXPECT_TRUE(Shown("SR"));
  EXPECT_TRUE(V("SR").toBool());
}

TEST_F(StandardSheetTest, WithoutLuminanceTheRoadSurfaceIsHidden) {
  for (const auto type : {hv::hvCENStandard, hv::hvCIE140Standard}) {
    Make(type, hv::hvSingleSidedLeft);
    // The mask replaces the whole set, which leaves luminance out.
    ASSERT_TRUE(road->Calculation_(hv::hvSTDHorizontalIlluminance).ok());
    ASSERT_TRUE(Build().ok());
    EXPECT_FALSE(Shown("ROADSURFACE")) << type;
    // The tick box stays in view, so luminance can be switched on again.
    EXPECT_TRUE(Shown("LUMINANCE"));
    EXPECT_FALSE(V("LUMINANCE").toBool());
  }
}

TEST_F(StandardSheetTest, CIE140NeitherShowsNorLoadsVerticalAndHemisphericRows) {
  Make(hv::hvCIE140Standard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(Build().ok());
  // The rows are created for this type as well, so their absence from touched shows that the
  // rebuild passes them by.
  EXPECT_FALSE(grid.touched.contains("VILLUMINANCE"));
  EXPECT_FALSE(grid.touched.contains("HEMISPHERIC"));
}

TEST_F(StandardSheetTest, PointsPerLaneTwoLeavesTheRow) {
  Make(hv::hvCIE30_2Standard, hv::hvSingleSidedLeft);
  ASSERT_TRUE(road->PointsPerLane(hv::hvThree).ok());
  ASSERT_TRUE(Build().ok());
  // Three points stand at the first position of the list.
  EXPECT_EQ(V("POINTSPERLANE").toInt(), 0);
  ASSERT_TRUE(road->PointsPerLane(hv::hvTwo).ok());
  // Refreshed and not built again: a build would create the row anew and hide whether the old
  // value had been left in place.
  ASSERT_TRUE(mdlStandard::RefreshCIECENProperties(sheet, *road, true).ok());
  EXPECT_EQ(V("POINTSPERLANE").toInt(), 0);
}

TEST_F(StandardSheetTest, UndefinedArrangementHidesTheSectionsAndLoadsNothing) {
  Make(hv::hvCENStandard, hv::hvSingleSidedLeft);
  // A height of its own, so that a row left alone can be told from one reset or loaded again.
  ASSERT_TRUE(road->Height(hv::hvLateral, 12).ok());
  Built();
  ASSERT_TRUE(road->Arrangement(hv::hvUndefined).ok());
  ASSERT_TRUE(mdlStandard::RefreshCIECENProperties(sheet, *road, true).ok());
  // Only headings and SPACING are handled, in this order. The rows inside the sections are not
  // touched, which is why the height below survives.
  EXPECT_EQ(grid.touched, QStringList({"CALCULATION", "ROAD", "ROADSURFACE", "SPACING", "FIXTURE", "FIXTURE2"}));
  for (const QString& key : grid.touched) EXPECT_FALSE(Shown(key)) << key.toStdString();
  EXPECT_EQ(grid.updates, 1);
  EXPECT_FLOAT_EQ(V("FHEIGHT").toFloat(), 12.0f);  // kept

  struct Case {
    hv::hvStandardType type;
    QStringList hidden;
  };
  // The BS3 list has no ROADSURFACE because its sheet has no such row.
  for (const Case& c : {Case{hv::hvBS2Standard, {"ROAD", "ROADSURFACE", "SPACING", "FIXTURE"}},
                        Case{hv::hvBS10Standard, {"ROAD", "ROADSURFACE", "SPACING", "FIXTURE"}},
                        Case{hv::hvBS3Standard, {"ROAD", "SPACING", "FIXTURE"}}}) {
    Make(c.type, hv::hvUndefined);
    ASSERT_TRUE(Build().ok());
    // Only the top headings, SPACING and FIXTURE are looked at. Those not listed as hidden must be
    // visible, CFG above all, since the arrangement is chosen beneath it.
    for (const QString& key : Keys())
      if (model.Row(*model.SearchIndex(key)).Level == 1 || key == "SPACING" || key == "FIXTURE") {
        EXPECT_EQ(Shown(key), !c.hidden.contains(key)) << c.type << " " << key.toStdString();
      }
  }
}

TEST_F(StandardSheetTest, FreeArrangementsHaveNoLuminaireRowsToShow) {
  // A free arrangement has no fixed luminaire positions, so both blocks are hidden; the central
  // reserve still follows the arrangement.
  for (const auto arrangement : {hv::hvFreeWithoutCentral, hv::hvFreeWithCentral}) {
    Make(hv::hvCENStandard, arrangement);
    ASSERT_TRUE(Build().ok());
    EXPECT_FALSE(Shown("FIXTURE"));
    EXPECT_FALSE(Shown("FIXTURE2"));
    EXPECT_EQ(Shown("CENTRAL"), arrangement == hv::hvFreeWithCentral);
    // Beyond hiding the heading, the build must not load a single row of the first block.
    for (const QString& key : grid.touched) EXPECT_FALSE(kBlock1.contains(key) && key != "FIXTURE") << key.toStdString();
  }
}

// Each block shows the position it stands for: distinct heights tell them apart.
TEST_F(StandardSheetTest, BlocksShowTheirGroupPositions) {
  // Lateral luminaires are set to 9 and central ones to 14, so the value shown names the position
  // the block reads.
  struct Case {
    hv::hvStandardType type;
    hv::hvArrangement arrangement;
    float first;  // FHEIGHT
    bool second;  // FIXTURE2 shown
  };
  // A twin road has only central luminaires, so its first block shows 14. Opposite roads show the
  // lateral 9. Twin and opposite together fill both blocks: 9 first, then 14.
  for (const Case& c : {Case{hv::hvBS2Standard, hv::hvTwin, 14, false},
                        Case{hv::hvBS10Standard, hv::hvTwin, 14, false},
                        Case{hv::hvBS10Standard, hv::hvOppositeWithCentral, 9, false},
                        Case{hv::hvCENStandard, hv::hvTwin, 14, false},
                        Case{hv::hvCIE30_2Standard, hv::hvOppositeWithoutCentral, 9, false},
                        Case{hv::hvCEN2004Standard, hv::hvTwinAndOpposite, 9, true}}) {
    SCOPED_TRACE(QString("type %1 arrangement %2").arg(c.type).arg(c.arrangement).toStdString());
    Make(c.type, c.arrangement);
    // Reading the height fails where the arrangement has no such position, so a height is set only
    // where one exists.
    if (road->Height(hv::hvLateral).ok()) {
      ASSERT_TRUE(road->Height(hv::hvLateral, 9).ok());
    }
    if (road->Height(hv::hvCentral).ok()) {
      ASSERT_TRUE(road->Height(hv::hvCentral, 14).ok());
    }
    ASSERT_TRUE(Build().ok());
    EXPECT_TRUE(Shown("FIXTURE"));
    EXPECT_FLOAT_EQ(V("FHEIGHT").toFloat(), c.first);
    // The British sheets have no second block at all; the CIE and CEN sheets have one that may be
    // hidden.
    if (Has("FIXTURE2")) {
      EXPECT_EQ(Shown("FIXTURE2"), c.second);
      if (c.second) {
        EXPECT_FLOAT_EQ(V("FHEIGHT2").toFloat(), 14);
      }
    }
  }
}

// --- Luminaire rows ----------------------------------------------------------------

TEST_F(StandardSheetTest, LuminaireRowsShowTheFirstGroupsLuminaires) {
  // This arrangement has both a lateral and a central position, so the two blocks can be checked
  // on one road.
  Make(hv::hvCEN2004Standard, hv::hvTwinAndOpposite);
  // A reference into the road's own luminaire: what is set here is what the build reads.
  hv::Fixture& lateral = **road->Fixture(hv::hvLateral, hv::hvFirst);
  ASSERT_TRUE(lateral.Format(hv::hvEULUMDATFormat).ok());
  ASSERT_TRUE(lateral.Matrix(hv::T("LUM12")).ok());
  ASSERT_TRUE(lateral.Description(hv::T("Road lantern")).ok());
  ASSERT_TRUE(lateral.InclinationInLab(2.5f).ok());
  ASSERT_TRUE(lateral.Inclination(5).ok());
  // Not a catalogue luminaire, so the build fills the file row, which it would leave alone for a
  // catalogue one.
  ASSERT_TRUE(lateral.ID(-1).ok());
  ASSERT_TRUE(lateral.Wattage(150).ok());
  // The central position's second luminaire, which appears in the rows with the suffix 4.
  hv::Fixture& centralSecond = *road->Slot_(hv::SlotOf(hv::hvCentral, hv::hvSecond));
  ASSERT_TRUE(centralSecond.Flux(8000).ok());
  // Doubling is set for the central position alone, so the two blocks must differ in which
  // luminaires they show.
  ASSERT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  ASSERT_TRUE(Build().ok());
  // The EULUMDAT format stands at position 5 of the list, under the name LDT.
  EXPECT_EQ(V("FFMT").toInt(), 5);
  EXPECT_EQ(Items("FFMT").at(5), "LDT");
  EXPECT_EQ(V("FMAT").toString(), "LUM12");
  EXPECT_EQ(V("FFILE").toString(), mdlSheet::FromText(*lateral.Filename()));
  EXPECT_EQ(V("FDES").toString(), "Road lantern");
  EXPECT_FLOAT_EQ(V("FINCLABO").toFloat(), 2.5f);
  EXPECT_FLOAT_EQ(V("FINC").toFloat(), 5.0f);
  EXPECT_EQ(V("FWATTAGE").toInt(), 150);
  // Not set by this test: 0.8 is the factor the luminaire starts with, as against the 0 of a row
  // never loaded.
  EXPECT_FLOAT_EQ(V("FMF").toFloat(), 0.8f);
  // The lateral position is single: its second luminaire stays hidden.
  for (const char* key : {"FMAT2", "FFILE2", "FDES2", "FFMT2", "FFLU2", "FMF2"}) {
    EXPECT_FALSE(Shown(key)) << key;
    // The same row of the other position: FMAT2 becomes FMAT4, the second luminaire of the doubled
    // central position.
    EXPECT_TRUE(Shown(QString(key).replace('2', '4'))) << key;
  }
  // The hidden luminaire's row keeps the 1 it was created with.
  EXPECT_FLOAT_EQ(V("FMF2").toFloat(), 1.0f);
  // The flux of the central second luminaire arrives in FFLU4, not in FFLU2, which belongs to the
  // lateral position.
  EXPECT_FLOAT_EQ(V("FFLU4").toFloat(), 8000.0f);
  EXPECT_TRUE(V("FDOUBLED2").toBool());
  EXPECT_FALSE(V("FDOUBLED").toBool());
}

TEST_F(StandardSheetTest, ACatalogueLuminaireLeavesTheFileRowAsItWas) {
  Make(hv::hvBS2Standard, hv::hvSingleSidedLeft);
  Built();
  // A value planted in the row, so that leaving it alone and emptying it look different.
  ASSERT_TRUE(grid.SetValue(true, "FFILE", "earlier.ldt").ok());
  hv::Fixture& f = **road->Fixture(hv::hvLateral, hv::hvFirst);
  // A positive ID makes this a catalogue luminaire, the case in which the file row is not written.
  ASSERT_TRUE(f.ID(12).ok());
  ASSERT_TRUE(f.Matrix(hv::T("CAT12")).ok());
  // Called directly on the built sheet: a new build would remove the planted value along with its
  // row.
  ASSERT_TRUE(mdlStandard::FillLuminaireRows(grid, *road, hv::hvLateral, true).ok());
  EXPECT_EQ(V("FFILE").toString(), "earlier.ldt");
  // The matrix row is still loaded, so the fill did run and passed over the file row only.
  EXPECT_EQ(V("FMAT").toString(), "CAT12");
  // The refresh flag given to the call reaches each write, whereas a full build writes with false
  // and paints once at the end.
  EXPECT_EQ(grid.refreshes, std::set<bool>{true});
}

}  // namespace
