// The luminaire-group sheet: its rows by group type, the target point of the
// aiming line, and its edits on a real engine group and luminaire.
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include "controls/browser/properties_browser.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/settings_fixture.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/group_sheet.h"
#include "tests/support/picture_check.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Fixture with its own group, row model and recording host for each test. The group is set up
// first, Fill lays the rows out from it, and Modify sends one edit by row key; results are read
// from the rows, from the group and its luminaire, and from the host.
struct GroupSheet : ::testing::Test {
  GroupSheet() { group->ID_(15); }
  // Needs a group whose type has been set: an undefined group has no luminaire to hand out.
  std::shared_ptr<hv::Fixture> Luminaire() { return *group->Fixture(); }
  void Fill(int mode = 1) { ASSERT_TRUE(mdlGroup::FillGroupProperties(browser, host, *group, mode).ok()); }
  // Clearing the flag first makes it the result of this edit alone.
  void Modify(const QString& key, const QVariant& value) {
    cancel = false;
    mdlGroup::ModifyGroupProperty(browser, host, *group, key, value, cancel);
  }
  // A single luminaire at (100, 50, 8), aimed straight down.
  void SingleAt100_50_8() {
    // The position is chosen with three different numbers, so swapped coordinates would be seen in
    // the target rows.
    ASSERT_TRUE(group->Type(hv::hvSingleGroup).ok());
    ASSERT_TRUE((*group->StartPoint())->SetPosition(100, 50, 8).ok());
  }
  bool Showed(const QString& key) { return *model.Showed(key); }
  QString Label(const QString& key) { return *model.Label(key); }
  QString Shown(const QString& key) { return DisplayText(model.Row(*model.SearchIndex(key)), model.DecimalSeparator()); }
  // Joins the three coordinates with single spaces. When there is no target all three are empty
  // and the result is just the two spaces.
  QString Target() { return Shown("TARGETX") + " " + Shown("TARGETY") + " " + Shown("TARGETZ"); }

  // Declared first, so it is set up before the group and the other members and is torn down after
  // them. One test writes a matrix path and extension into the engine settings.
  hvtest::SettingsScope engine;
  RecordingHost host;
  // Has to precede browser, which is built from it in declaration order.
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> browser{model};
  std::shared_ptr<hv::GroupLuminaires> group = hv::GroupLuminaires::Create();
  bool cancel = false;
};

// The rows as added; a group of undefined type keeps them so.
std::vector<RowSpec> AddedRows(bool d) {
  // The last two flags are active and shown, with d standing for mode 1. The target plane and its
  // position are active in every mode. The rows from ID to CATEGORY are added hidden and inactive,
  // yet they matter: they hold details of the chosen luminaire, which the edits below read and
  // write.
  return {{"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
          {"OBJECT", 2, "Object", "Group", hvStatic, hvNone, 0, false, false},
          {"DESCRIPTION", 2, "Description", "", hvText, hvNone, 50, true, true},
          {"ENABLED", 2, "Activated", nullptr, hvChecked, hvNone, 0, d, true},
          {"SCALEOFFIXTUREBOX", 2, "Scale of lantern symbol", nullptr, hvSingle, hvNone, 2, d, true},
          {"COLOR", 2, "Colour", nullptr, hvStatic, hvButton, 0, d, true},
          {"TYPE", 2, "Type", "Undefined", hvStatic, hvCombo, 0, d, true},
          {"GEOMETRIC", 1, "Geometric", "", hvStatic, hvNone, 0, true, false},
          {"START", 3, "Start", "Pick", hvStatic, hvButton, 0, d, true},
          {"STARTX", 4, "X", "0.000", hvSingle, hvNone, 3, d, true},
          {"STARTY", 4, "Y", "0.000", hvSingle, hvNone, 3, d, true},
          {"STARTZ", 4, "Z", "0.000", hvSingle, hvNone, 3, d, true},
          {"SETBACK", 4, "Outreach", "0.000", hvSingle, hvNone, 3, d, true},
          {"ORIENTATION", 3, "Orientation", "", hvStatic, hvNone, 0, d, true},
          {"ROTATION", 4, "Rotation", "0.000", hvSingle, hvButton, 3, d, true},
          {"SLOPE", 4, "Tilt", "0.000", hvSingle, hvNone, 3, d, true},
          {"BANKING", 4, "Banking", "0.000", hvSingle, hvNone, 3, d, true},
          {"SIZE", 3, "Size", "", hvStatic, hvNone, 0, d, true},
          {"OFFSET", 4, "Offset", "0.000", hvSingle, hvNone, 3, d, false},
          {"SPACEX", 4, "Spacing X", "0.000", hvSingle, hvNone, 3, d, true},
          {"SPACEY", 4, "Spacing Y", "0.000", hvSingle, hvNone, 3, d, true},
          {"COUNTX", 4, "Count X", "0", hvLong, hvNone, 0, d, true},
          {"COUNTY", 4, "Count Y", "0", hvLong, hvNone, 0, d, true},
          {"SIZEX", 4, "Size X", "0.000", hvSingle, hvNone, 3, false, true},
          {"SIZEY", 4, "Size Y", "0.000", hvSingle, hvNone, 3, false, true},
          {"FIXTURE", 1, "Fixture", "", hvStatic, hvNone, 0, true, false},
          {"LUMINAIRE", 3, "Luminaire", "", hvStatic, hvNone, 0, true, true},
          {"MATRIX", 4, "Matrix", "", hvText, hvButton, 0, d, true},
          {"FILENAME", 4, "Filename", "", hvStatic, hvNone, 0, d, true},
          {"MATDES", 4, "Description", "", hvText, hvNone, 0, d, true},
          {"FMT", 4, "Format", "", hvStatic, hvCombo, 0, d, true},
          {"FLUX", 4, "Flux (klm)", "0.000", hvSingle, hvNone, 3, d, true},
          {"MF", 4, "MF", "0.00", hvSingle, hvNone, 2, d, true},
          {"ID", 4, "ID", "0", hvLong, hvNone, 0, false, false},
          {"CATALOG", 4, "Catalogue", "", hvStatic, hvNone, 0, false, false},
          {"COMMENT", 4, "Document", "", hvStatic, hvNone, 0, false, false},
          {"PICTURE", 4, "Picture", "", hvStatic, hvNone, 0, false, false},
          {"IP", 4, "IP", "0", hvLong, hvNone, 0, false, false},
          {"PC", 4, "PC", "0", hvLong, hvNone, 0, false, false},
          {"CC", 4, "CC", "0", hvLong, hvNone, 0, false, false},
          {"LDF", 4, "LDF", "0.00", hvSingle, hvNone, 2, false, false},
          {"LMF", 4, "LMF", "0.00", hvSingle, hvNone, 2, false, false},
          {"SOURCE", 4, "Source", "", hvText, hvNone, 0, false, false},
          {"WATTAGE", 4, "Wattage", "0", hvLong, hvNone, 0, false, false},
          {"INCLABO", 4, "Inc labo", "0.00", hvSingle, hvNone, 2, false, false},
          {"CATEGORY", 4, "Category", "0", hvLong, hvNone, 0, false, false},
          {"MORIENTATION", 3, "Orientation", "", hvStatic, hvNone, 0, d, true},
          {"AZIMUTH", 4, "Azimuth", "0.000", hvSingle, hvButton, 3, d, true},
          {"INCLINATION", 4, "Incl", "0.000", hvSingle, hvNone, 3, d, true},
          {"MROTATION", 4, "Rotation", "0.000", hvSingle, hvNone, 3, d, true},
          {"TARGET", 3, "Destination", "", hvStatic, hvNone, 0, d, true},
          {"TARGETPLAN", 4, "Target Plane", "", hvStatic, hvCombo, 0, true, true},
          {"TARGETPOSITION", 4, "Position", "0.000", hvSingle, hvNone, 3, true, true},
          {"TARGETX", 4, "X", "", hvStatic, hvNone, 3, false, true},
          {"TARGETY", 4, "Y", "", hvStatic, hvNone, 3, false, true},
          {"TARGETZ", 4, "Z", "", hvStatic, hvNone, 3, false, true}};
}

TEST_F(GroupSheet, AnUndefinedGroupShowsTheGeneralRowsOnlyAndOutsideDesignFewRowsAreEditable) {
  // In mode 2 the flag d is false, which leaves the description and the two target entries as the
  // entry rows that are still active.
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Fill(mode);
    ExpectRows(model, AddedRows(mode == 1));
  }
}

TEST_F(GroupSheet, GeometricRowsAndLabelsByType) {
  // The flag arranged covers rows that need more than one luminaire, twoWay those of the second
  // direction. The free type has no text of its own and shows no arrangement, but it does carry
  // the polar labels. Since the single type before it has the plain ones, these are not left over
  // from the circular case.
  const struct {
    hv::hvGroupType type;
    const char* typeText;
    bool arranged, twoWay, offset, polarLabels;
  } cases[] = {{hv::hvLinearGroup, "Linear", true, false, false, false},
               {hv::hvRectangularGroup, "Rectangular", true, true, false, false},
               {hv::hvPolarGroup, "Circular", true, true, true, true},
               {hv::hvSingleGroup, "Single", false, false, false, false},
               {hv::hvFreeGroup, "", false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeText);
    ASSERT_TRUE(group->Type(c.type).ok());
    Fill();
    EXPECT_EQ(Shown("TYPE"), c.typeText);
    EXPECT_TRUE(Showed("GEOMETRIC"));
    EXPECT_TRUE(Showed("FIXTURE"));
    // The position rows and the outreach are expected for each type in the table, a single
    // luminaire included.
    for (const char* key : {"START", "STARTX", "STARTY", "STARTZ", "SETBACK"}) EXPECT_TRUE(Showed(key)) << key;
    for (const char* key : {"ORIENTATION", "SIZE", "SPACEX", "COUNTX", "SIZEX"})
      EXPECT_EQ(Showed(key), c.arranged) << key;
    for (const char* key : {"SPACEY", "COUNTY", "SIZEY"}) EXPECT_EQ(Showed(key), c.twoWay) << key;
    EXPECT_EQ(Showed("OFFSET"), c.offset);
    EXPECT_EQ(Label("SPACEY") + "/" + Label("COUNTY") + "/" + Label("SIZEY"),
              c.polarLabels ? "Radial Step/Step count/Angle" : "Spacing Y/Count Y/Size Y");
  }
}

TEST_F(GroupSheet, SizeIsZeroBelowTwoLuminaires) {
  ASSERT_TRUE(group->Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE(group->SpaceX(5).ok());
  Fill();
  // The spacing alone gives no length. With three luminaires there are two gaps, so the size
  // becomes 2 x 5 = 10.
  EXPECT_EQ(Shown("SIZEX"), "0.000");
  ASSERT_TRUE(group->CountX(3).ok());
  Fill();
  EXPECT_EQ(Shown("SIZEX"), "10.000");
}

TEST_F(GroupSheet, OnlyALuminaireFromOutsideTheCatalogueShowsItsFile) {
  ASSERT_TRUE(group->Type(hv::hvSingleGroup).ok());
  ASSERT_TRUE(Luminaire()->Filename(hv::T("lum.ies")).ok());
  // An ID of 5 marks the luminaire as coming from the catalogue, and its file name is kept out of
  // the row although the engine has one. With -1 the same name appears.
  ASSERT_TRUE(Luminaire()->ID(5).ok());
  Fill();
  EXPECT_EQ(Shown("FILENAME"), "");
  ASSERT_TRUE(Luminaire()->ID(-1).ok());
  Fill();
  EXPECT_EQ(Shown("FILENAME"), "lum.ies");
}

TEST_F(GroupSheet, TheTargetIsEmptyOnlyWhenTheAimingLineIsParallelToThePlane) {
  SingleAt100_50_8();
  // The aiming line is vertical through x = 100, y = 50. It meets the level z = 0 at (100, 50, 0).
  // A plane of constant x runs parallel to it, so there is no point and the texts are empty. The
  // level z = 10 lies above the luminaire at 8; the line is extended backwards and still gives a
  // point.
  const struct {
    hv::hvTargetPlan plan;
    float position;
    const char* target;
  } cases[] = {{hv::zPlan, 0, "100.000 50.000 0.000"},
               {hv::xPlan, 0, "  "},
               // Behind the luminaire: the point all the same.
               {hv::zPlan, 10, "100.000 50.000 10.000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_TRUE(group->TargetPlan(c.plan).ok());
    ASSERT_TRUE(group->TargetPosition(c.position).ok());
    Fill();
    EXPECT_EQ(Target(), c.target);
  }
  // The target rows hold finished text and not numbers, so they are filled again for the new
  // separator to reach them.
  model.SetDecimalSeparator(',');
  Fill();
  EXPECT_EQ(Target(), "100,000 50,000 10,000");
}

// --- Edits ---

TEST_F(GroupSheet, TheSameTypeRebuildsNothingUndefinedHidesTheSections) {
  ASSERT_TRUE(group->Type(hv::hvLinearGroup).ok());
  Fill();
  // A marker in the row alone. It survives an edit that rebuilds nothing and is lost as soon as
  // the rows are written from the group again.
  ASSERT_TRUE(model.SetValue(false, "SPACEX", 99.0f).ok());
  group->ResetChanged(false);
  // Here 1 is the linear type the group already has, so neither the rows nor the changed mark may
  // move.
  Modify("TYPE", 1);
  EXPECT_FALSE(cancel);
  EXPECT_FALSE(group->Changed());
  EXPECT_EQ(Shown("SPACEX"), "99.000");

  Modify("TYPE", 3);
  EXPECT_EQ(Shown("SPACEX"), "0.000");
  EXPECT_TRUE(Showed("OFFSET"));
  // Back to undefined, both sections must disappear again, and not just stay hidden when a fresh
  // group is filled.
  Modify("TYPE", 0);
  EXPECT_EQ(group->Type(), hv::hvUndefinedGroup);
  EXPECT_FALSE(Showed("GEOMETRIC"));
  EXPECT_FALSE(Showed("FIXTURE"));
  Modify("NOSUCHROW", 1);  // no luminaire to reach on an undefined group, and none needed
  EXPECT_FALSE(cancel);
}

TEST_F(GroupSheet, SpacingsRefreshTheSizeCountsAlsoTheTarget) {
  ASSERT_TRUE(group->Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE(group->CountX(2).ok());
  Fill();
  // The planted text shows which edits recompute the target. A new spacing leaves it alone and
  // changes the size to (2 - 1) x 4 = 4; a new count rewrites it and makes the size (3 - 1) x 4 =
  // 8.
  ASSERT_TRUE(model.SetValue(false, "TARGETX", QString("stale")).ok());
  Modify("SPACEX", 4.0f);
  EXPECT_EQ(Shown("SIZEX"), "4.000");
  EXPECT_EQ(Shown("TARGETX"), "stale");
  Modify("COUNTX", 3);
  EXPECT_EQ(Shown("SIZEX"), "8.000");
  EXPECT_EQ(Shown("TARGETX"), "0.000");
}

TEST_F(GroupSheet, ATypedMatrixCutsTheLuminaireLooseFromTheCatalogue) {
  // The file name shown later is put together from these settings and the typed name: "/lum/" +
  // "SPOT1" + ".mat".
  ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvMATFormat, hv::T("/lum/")).ok());
  ASSERT_TRUE(hv::EngineSetting().MatrixExtension(hv::hvMATFormat, hv::T(".mat")).ok());
  SingleAt100_50_8();
  auto f = Luminaire();
  // Each field gets a value that differs from the one it is reset to; otherwise a reset that did
  // not happen would go unnoticed.
  ASSERT_TRUE(f->ID(12).ok());
  ASSERT_TRUE(f->Catalog(hv::T("Street")).ok());
  ASSERT_TRUE(f->Description(hv::T("Lantern")).ok());
  ASSERT_TRUE(f->IP(65).ok());
  ASSERT_TRUE(f->PC(2).ok());
  ASSERT_TRUE(f->CC(3).ok());
  ASSERT_TRUE(f->InclinationInLab(5).ok());
  Fill();
  EXPECT_EQ(Shown("FILENAME"), "");
  Modify("MATRIX", QString("SPOT1"));
  ASSERT_FALSE(cancel);
  // The typed matrix no longer belongs to the catalogue record, so the details taken from that
  // record must go with it. Left in place, they would describe another luminaire. The reset values
  // differ: IP goes to 0, PC and CC to -1.
  EXPECT_EQ(f->ID(), -1);
  EXPECT_EQ(FromText(f->Catalog()), "");
  EXPECT_EQ(FromText(f->Description()), "");
  EXPECT_EQ(f->IP(), 0);
  EXPECT_EQ(f->PC(), -1);
  EXPECT_EQ(f->CC(), -1);
  EXPECT_EQ(f->InclinationInLab(), 0.0f);
  const struct {
    const char* key;
    const char* shown;
  } rows[] = {{"FILENAME", "/lum/SPOT1.mat"}, {"ID", "-1"}, {"CATALOG", ""}, {"MATDES", ""}, {"IP", "0"},
              {"PC", "-1"}, {"CC", "-1"}, {"INCLABO", "0.00"}};
  // The hidden rows are compared as well, straight after the edit and before the next Fill. A
  // later edit that reads the rows would otherwise bring the old record back.
  for (const auto& r : rows) EXPECT_EQ(Shown(r.key), r.shown) << r.key;
  // Filling again builds the name from the luminaire itself, which shows that the edit left the
  // right state in the engine and not just in the row.
  Fill();
  EXPECT_EQ(Shown("FILENAME"), "/lum/SPOT1.mat");
}

TEST_F(GroupSheet, StartTakesThePickedPlanPositionAndKeepsTheHeight) {
  SingleAt100_50_8();
  Fill();
  // The picked point arrives through the STARTX and STARTY rows; the value sent with START is only
  // the row's caption. The pick is made in plan, so the height of 8 must come through unchanged.
  ASSERT_TRUE(model.SetValue(false, "STARTX", 3.0f).ok());
  ASSERT_TRUE(model.SetValue(false, "STARTY", 4.0f).ok());
  Modify("START", QString("Pick"));
  ASSERT_FALSE(cancel);
  const auto start = *group->StartPoint();
  EXPECT_EQ(start->x(), 3.0f);
  EXPECT_EQ(start->y(), 4.0f);
  EXPECT_EQ(start->z(), 8.0f);
}

TEST_F(GroupSheet, ANegativeFluxIsRefusedAndTheErrorStays) {
  SingleAt100_50_8();
  ASSERT_TRUE(Luminaire()->Flux(1000).ok());
  Fill();
  Modify("FLUX", -5.0f);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(Luminaire()->Flux(), 1000.0f);
  // The message joins the row's label, the refusal and the accepted range. It has to be the last
  // one the host received: a clearing message sent after it would wipe the explanation away.
  EXPECT_EQ(host.Last().text,
            "Flux (klm) : The value enterred is not valid. Type a number from 0.001 to 999999999 with at most 3 "
            "decimals.");
  EXPECT_EQ(host.Last().kind, kMessageError);
}

TEST_F(GroupSheet, TheChoosersRowsGoIntoTheLuminaireWhollyOrNotAtAll) {
  SingleAt100_50_8();
  auto f = Luminaire();
  ASSERT_TRUE(f->Matrix(hv::T("OLD")).ok());
  ASSERT_TRUE(f->ID(3).ok());
  ASSERT_TRUE(f->Flux(1000).ok());
  ASSERT_TRUE(f->Description(hv::T("Before")).ok());
  Fill();
  // These values go into the rows only, many of them hidden. The luminaire still holds its old
  // data until the edit under the key "F" reads the rows.
  const struct {
    const char* key;
    QVariant value;
  } chosen[] = {{"MATRIX", QString("NEW")}, {"ID", 44},          {"INCLABO", 2.5f}, {"MATDES", QString("Chosen")},
                {"FLUX", 5000.0f},          {"MF", 0.9f},        {"IP", 66},        {"PC", 1},
                {"CC", 2},                  {"WATTAGE", 150}};
  for (const auto& r : chosen) ASSERT_TRUE(model.SetValue(false, r.key, r.value).ok()) << r.key;

  // The road-table format (list position -1) is refused: nothing of the record stays.
  ASSERT_TRUE(model.SetValue(false, "FMT", -1).ok());
  // The edit carries no value of its own. The format is what fails, but matrix, ID, description
  // and flux in the same set are valid, so the checks below show that none of them was written or
  // that they were put back.
  Modify("F", QVariant());
  EXPECT_TRUE(cancel);
  EXPECT_EQ(FromText(f->Matrix()), "OLD");
  EXPECT_EQ(f->ID(), 3);
  EXPECT_EQ(FromText(f->Description()), "Before");
  EXPECT_EQ(f->InclinationInLab(), 0.0f);
  EXPECT_EQ(f->Format(), hv::hvMATFormat);
  EXPECT_EQ(f->Flux(), 1000.0f);

  // Only the format row is replaced. The other rows must have survived the refusal with the chosen
  // values, since the second attempt reads them again.
  ASSERT_TRUE(model.SetValue(false, "FMT", 2).ok());  // IES
  Modify("F", QVariant());
  ASSERT_FALSE(cancel);
  EXPECT_EQ(FromText(f->Matrix()), "NEW");
  EXPECT_EQ(f->ID(), 44);
  EXPECT_NEAR(f->InclinationInLab(), 2.5f, 1e-5f);  // kept in radians
  EXPECT_EQ(FromText(f->Description()), "Chosen");
  EXPECT_EQ(f->Format(), hv::hvIESFormat);
  EXPECT_EQ(f->Flux(), 5000.0f);
  EXPECT_EQ(f->MF(), 0.9f);
  EXPECT_EQ(f->IP(), 66);
  EXPECT_EQ(f->Wattage(), 150);
}

TEST_F(GroupSheet, AnEmptiedDescriptionNamesTheNodeGroup) {
  SingleAt100_50_8();
  Fill();
  Modify("DESCRIPTION", QString());
  // With no description the kind of object stands in for it, followed by the ID given in the
  // constructor.
  EXPECT_EQ(host.nodeText, "Group (15)");
}

TEST(GroupSheetPicture, LinearGroup) {
  RecordingHost host;
  PropertiesBrowser widget;
  widget.resize(360, 900);
  // Runs the sheet on the real widget through the same adapter as the plain model in the tests
  // above.
  GridOf<PropertiesBrowser> browser{widget};
  auto group = hv::GroupLuminaires::Create();
  (void)group->Description(hv::T("West side"));
  // The type comes first, because the luminaire fetched below exists only on a group with a type.
  ASSERT_TRUE(group->Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE(group->CountX(8).ok());
  ASSERT_TRUE(group->SpaceX(30).ok());
  ASSERT_TRUE((*group->StartPoint())->SetPosition(0, -1.5f, 10).ok());
  auto f = *group->Fixture();
  ASSERT_TRUE(f->Matrix(hv::T("ROAD01")).ok());
  ASSERT_TRUE(f->Flux(16500).ok());
  ASSERT_TRUE(f->MF(0.8f).ok());
  ASSERT_TRUE(f->Inclination(10).ok());
  // The rows are a copy of the group's state at this moment, so the call follows all the settings.
  // The size along the line should read (8 - 1) x 30 = 210.
  ASSERT_TRUE(mdlGroup::FillGroupProperties(browser, host, *group, 1).ok());
  widget.show();
  hvtest::SavePicture(widget, "group_sheet.png");
}

}  // namespace
