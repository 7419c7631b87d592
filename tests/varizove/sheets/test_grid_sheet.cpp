// The calculation-grid sheet: its rows, their states by type and calculation
// kinds, and its edits on a real engine grid.
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "controls/browser/properties_browser.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/point3d.h"
#include "support/temp_folder.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/grid_sheet.h"
#include "tests/support/picture_check.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Fixture with a grid, a row model and a recording host of its own for each test. A test sets the
// engine grid up, calls Fill to lay the rows out from it, and then either reads the rows back or
// sends an edit through Modify. Set-up made on the grid after Fill does not show in the rows until
// Fill runs again, so the order matters.
struct GridSheet : ::testing::Test {
  // The number turns up in the node text after the description, as in "Grid (7)".
  GridSheet() { grid->ID_(7); }
  // A rectangular grid of countX x countY points.
  void Rectangular(std::int32_t countX, std::int32_t countY, float spaceX, float spaceY) {
    // A failed ASSERT in a void helper leaves the helper but not the test that called it, so later
    // expectations can fail as a consequence. The first failure reported is the one to look at.
    ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(grid->CountX(countX).ok());
    ASSERT_TRUE(grid->CountY(countY).ok());
    ASSERT_TRUE(grid->SpaceX(spaceX).ok());
    ASSERT_TRUE(grid->SpaceY(spaceY).ok());
  }
  // Mode 1 is the design mode, in which rows can be edited; other modes are passed to check that
  // the rows go inactive.
  void Fill(int mode = 1) { ASSERT_TRUE(mdlGrid::FillGridProperties(browser, host, *grid, mode).ok()); }
  // The flag is cleared first, so after the call it tells of this edit alone and not of an earlier
  // refusal. The edit's outcome is read from cancel, the grid, the rows and the host's last
  // message.
  void Modify(const QString& key, const QVariant& value) {
    cancel = false;
    mdlGrid::ModifyGridProperty(browser, host, *grid, key, value, cancel);
  }
  bool Showed(const QString& key) { return *model.Showed(key); }
  bool Actived(const QString& key) { return *model.Actived(key); }
  QString Label(const QString& key) { return *model.Label(key); }
  // Gives the text as the user would see it, with the row's decimals and the model's separator, so
  // a spacing of 99 is compared as "99.000".
  QString Shown(const QString& key) { return DisplayText(model.Row(*model.SearchIndex(key)), model.DecimalSeparator()); }
  // To a thousandth of a degree: the engine keeps radians.
  std::vector<float> Directions() {
    std::vector<float> list;
    const auto directions = *grid->Directions();
    // The order of the list is kept. An angle of 12.3456 becomes 12345.6, is rounded to 12346 and
    // comes back as 12.346, which hides the small error of the trip through radians.
    for (std::int32_t i = 0; i < directions->Count(); ++i)
      list.push_back(std::round(*directions->At(i) * 1000.0f) / 1000.0f);
    return list;
  }

  RecordingHost host;
  // The model has to stand before browser, which is built from it: members are initialised in the
  // order they are declared. The fixed point as separator keeps the expected texts the same on
  // every machine.
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> browser{model};
  std::shared_ptr<hv::Grid> grid = hv::Grid::Create();
  bool cancel = false;
};

// The rows as added; an undefined grid keeps them so (only the general rows show).
std::vector<RowSpec> AddedRows(bool d) {
  // The last two flags are whether the row is active and whether it is shown; d is the active flag
  // of the rows that can be edited only in mode 1. Section heads such as RESULT are added hidden
  // while the rows below them carry a shown flag of their own. A1 to A3 are active here in every
  // mode, because the step that turns them off in mode 2 does not touch an undefined grid.
  return {{"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
          {"OBJECT", 2, "Object", "Grid", hvStatic, hvNone, 0, false, false},
          {"DESCRIPTION", 2, "Description", "", hvText, hvNone, 50, true, true},
          {"ENABLED", 2, "Activated", nullptr, hvChecked, hvNone, 0, d, true},
          {"SCALEOFLABEL", 2, "Scale of text", nullptr, hvSingle, hvNone, 2, d, true},
          {"MASKSON", 2, "Masks ON", nullptr, hvChecked, hvNone, 0, d, true},
          {"COLOR", 2, "Colour", nullptr, hvStatic, hvButton, 0, d, true},
          {"TYPE", 2, "Type", "Undefined", hvStatic, hvCombo, 0, d, true},
          {"RESULT", 1, "Result", "", hvStatic, hvNone, 0, true, false},
          {"ILLUMINANCE", 2, "Illuminance", nullptr, hvChecked, hvCombo, 0, d, true},
          {"LUMINANCE", 2, "Luminance", nullptr, hvChecked, hvCombo, 0, d, true},
          {"INTENSITY", 2, "Intensity", nullptr, hvChecked, hvCombo, 0, d, true},
          {"RADIAL", 2, "Radial illuminance", nullptr, hvChecked, hvCombo, 0, d, true},
          {"HEMISPHERIC", 2, "Hemi-spherical", nullptr, hvChecked, hvCombo, 0, d, true},
          {"HEMICYLINDRIC", 2, "Semi-cylindrical", nullptr, hvChecked, hvCombo, 0, d, true},
          {"ILE", 2, "ILE TR28", nullptr, hvChecked, hvCombo, 0, d, true},
          {"FACET", 1, "Facet", "", hvStatic, hvNone, 0, true, false},
          {"NORMAL", 2, "Normal", "Free", hvStatic, hvCombo, 0, d, true},
          {"A1", 2, "A1", "0.00", hvSingle, hvNone, 2, true, true},
          {"A2", 2, "A2", "0.00", hvSingle, hvNone, 2, true, true},
          {"A3", 2, "A3", "0.00", hvSingle, hvNone, 2, true, true},
          {"DIRECTIONS", 1, "Directions", "", hvStatic, hvNone, 0, true, false},
          {"DVALUES", 2, "Value", "", hvStatic, hvButton, 0, d, true},
          {"GEOMETRY", 1, "Geometry", "", hvStatic, hvNone, 0, true, false},
          {"START", 3, "Start", "Pick", hvStatic, hvButton, 0, d, true},
          {"STARTX", 4, "X", "0.000", hvSingle, hvNone, 3, d, true},
          {"STARTY", 4, "Y", "0.000", hvSingle, hvNone, 3, d, true},
          {"STARTZ", 4, "Z", "0.000", hvSingle, hvNone, 3, d, true},
          {"ORIENTATION", 3, "Orientation", "", hvStatic, hvNone, 0, true, true},
          {"ROTATION", 4, "Rotation", "0.000", hvSingle, hvButton, 3, d, true},
          {"SLOPE", 4, "Tilt", "0.000", hvSingle, hvNone, 3, d, true},
          {"BANKING", 4, "Banking", "0.000", hvSingle, hvNone, 3, d, true},
          {"SIZE", 3, "Size", "", hvStatic, hvNone, 0, true, true},
          {"OFFSET", 4, "Offset", "0.000", hvSingle, hvNone, 3, d, false},
          {"SPACEX", 4, "Spacing X", "0.000", hvSingle, hvNone, 3, d, true},
          {"SPACEY", 4, "Spacing Y", "0.000", hvSingle, hvNone, 3, d, true},
          {"COUNTX", 4, "Count X", "0", hvLong, hvNone, 3, d, true},
          {"COUNTY", 4, "Count Y", "0", hvLong, hvNone, 3, d, true},
          {"SIZEX", 4, "Size X", "0.000", hvSingle, hvNone, 3, false, true},
          {"SIZEY", 4, "Size Y", "0.000", hvSingle, hvNone, 3, false, true},
          {"ROAD", 1, "Road surface", "", hvStatic, hvNone, 0, true, false},
          {"RTABLE", 2, "Matrix", "", hvText, hvCombo, 0, d, true},
          {"QO", 2, "Qo", "0.000", hvSingle, hvNone, 3, d, true},
          {"OBSERVER", 1, "Observer", "", hvStatic, hvNone, 0, true, false},
          {"MOBILE", 2, "Mobile", nullptr, hvChecked, hvCombo, 0, d, true},
          {"GLOBAL", 2, "Global", nullptr, hvChecked, hvCombo, 0, d, true},
          {"POSITION", 3, "Position", "Pick", hvStatic, hvButton, 0, d, true},
          {"OBSERVERX", 4, "X", "0.000", hvSingle, hvNone, 3, d, true},
          {"OBSERVERY", 4, "Y", "0.000", hvSingle, hvNone, 3, d, true},
          {"OBSERVERZ", 4, "Z", "0.000", hvSingle, hvNone, 3, d, true},
          {"ILEDETAIL", 1, "ILE Detail TR28", "", hvStatic, hvNone, 0, true, false},
          {"MF", 2, "MF", "1.00", hvSingle, hvNone, 2, d, true},
          {"BELOW", 3, "Point below luminaire", "", hvStatic, hvButton, 0, d, true},
          {"BELOWX", 4, "X", "0.000", hvSingle, hvNone, 3, d, true},
          {"BELOWY", 4, "Y", "0.000", hvSingle, hvNone, 3, d, true},
          {"BELOWZ", 4, "Z", "0.000", hvSingle, hvNone, 3, d, true}};
}

TEST_F(GridSheet, AnUndefinedGridShowsTheGeneralRowsOnlyInEveryMode) {
  // Mode 1 alone gives the editable set; 2 and 4 must both give the same inactive one. The model
  // is reused, so each Fill also has to replace the rows of the mode before.
  for (const int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    Fill(mode);
    ExpectRows(model, AddedRows(mode == 1));
  }
}

TEST_F(GridSheet, TheTypeListHasNoItemForTheFreeType) {
  // The same grid goes through the types in turn, so the empty text for the free type also shows
  // that "Circular" from the step before has not been left standing.
  for (const auto& [type, text] : std::vector<std::pair<hv::hvGridType, QString>>{
           {hv::hvRectangularGrid, "Rectangular"}, {hv::hvPolarGrid, "Circular"}, {hv::hvFreeGrid, ""}}) {
    ASSERT_TRUE(grid->Type(type).ok());
    Fill();
    EXPECT_EQ(Shown("TYPE"), text);
  }
}

TEST_F(GridSheet, SecondDirectionRowsAndOffsetByType) {
  // Each flag is the row's own and not the combined effect of its section: for the undefined type
  // the second-direction rows count as shown although GEOMETRY above them is hidden. Labels are
  // checked for hidden rows too, which is why the linear and free types have them. The free type
  // carries the same three labels as the polar one.
  const struct {
    hv::hvGridType type;
    bool geometry, yRows, offset;
    const char *spaceY, *countY, *sizeY;
  } cases[] = {{hv::hvUndefinedGrid, false, true, false, "Spacing Y", "Count Y", "Size Y"},
               {hv::hvLinearGrid, true, false, false, "Spacing Y", "Count Y", "Size Y"},
               {hv::hvRectangularGrid, true, true, false, "Spacing Y", "Count Y", "Size Y"},
               {hv::hvPolarGrid, true, true, true, "Radial Step", "Step count", "Angle"},
               {hv::hvFreeGrid, true, false, false, "Radial Step", "Step count", "Angle"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ASSERT_TRUE(grid->Type(c.type).ok());
    Fill();
    EXPECT_EQ(Showed("GEOMETRY"), c.geometry);
    for (const char* key : {"SPACEY", "COUNTY", "SIZEY"}) EXPECT_EQ(Showed(key), c.yRows) << key;
    EXPECT_EQ(Showed("OFFSET"), c.offset);
    // The rows of the first direction are expected to be shown for each type in the table, the
    // undefined one included, since hiding them there is left to the section head.
    for (const char* key : {"SPACEX", "COUNTX", "SIZEX"}) EXPECT_TRUE(Showed(key)) << key;
    EXPECT_EQ(Label("SPACEY"), c.spaceY);
    EXPECT_EQ(Label("COUNTY"), c.countY);
    EXPECT_EQ(Label("SIZEY"), c.sizeY);
  }
}

TEST_F(GridSheet, UpdatingTwiceChangesNothing) {
  Rectangular(4, 3, 2, 1.5f);
  // The two quantities bring the road, observer and directions sections into view, so the
  // comparison takes in rows that depend on the calculation and not just the plain geometry.
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());
  Fill();
  auto snapshot = [&] {
    QStringList rows;
    // A row is reduced to its key, label, displayed text and both flags, in row order. A row that
    // moved, was added twice or lost its text therefore changes the list. The items of a drop-down
    // list are not part of it.
    for (int i = 0; i < model.RowCount(); ++i) {
      const PropertyRow& r = model.Row(i);
      rows << QString("%1|%2|%3|%4|%5").arg(r.Key, r.Label, DisplayText(r, '.')).arg(r.Showed).arg(r.Actived);
    }
    return rows;
  };
  const QStringList once = snapshot();
  // Fill has already brought the rows to their final state, so a second pass must find nothing to
  // do. An update that toggled a flag or appended to a text instead of setting it would show up
  // here.
  ASSERT_TRUE(mdlGrid::UpdateGridRows(browser, host, *grid, true, 1).ok());
  EXPECT_EQ(snapshot(), once);
}

TEST_F(GridSheet, TheFacetVectorIsEditableOnlyForAFreeFacetInTheDesignMode) {
  Rectangular(2, 2, 1, 1);
  // The facet section is shown once a quantity that uses it is switched on; without this the first
  // expectation in the loop would not hold.
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  const struct {
    hv::hvOrientationCode code;
    int mode;
    bool enabled;
  } cases[] = {{hv::hvFreeOrientation, 1, true},
               {hv::hvNormalOrientation, 1, false},
               {hv::hvZNegative, 1, false},
               {hv::hvFreeOrientation, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " mode " << c.mode);
    ASSERT_TRUE((*grid->Facet())->Code(c.code).ok());
    Fill(c.mode);
    EXPECT_TRUE(Showed("FACET"));
    for (const char* key : {"A1", "A2", "A3"}) EXPECT_EQ(Actived(key), c.enabled) << key;
  }
}

TEST_F(GridSheet, ObserverRowsFollowMobileAndRelativePositions) {
  Rectangular(2, 2, 1, 1);
  // The start point is moved off the origin so that local and global coordinates differ. The new
  // observer must read -60, 0, 1.5 relative to the grid; in global terms the same point would be
  // -50, 20, 1.5.
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(10, 20, 0).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  // The engine puts a new observer 60 back along the grid's x, 1.5 up.
  Fill();
  EXPECT_TRUE(Showed("ROAD"));
  EXPECT_TRUE(Showed("OBSERVER"));
  // The three labels are joined without a separator: "d X", "d Y" and "d Z" give this text. The d
  // marks a distance from the grid's start and is absent once the observer is global.
  EXPECT_EQ(Label("OBSERVERX") + Label("OBSERVERY") + Label("OBSERVERZ"), "d Xd Yd Z");
  EXPECT_EQ(Shown("OBSERVERX"), "-60.000");
  EXPECT_EQ(Shown("OBSERVERY"), "0.000");
  EXPECT_EQ(Shown("OBSERVERZ"), "1.500");
  // A picked position is a global point, so picking stays off while the observer is relative. Its
  // coordinates can still be typed.
  EXPECT_FALSE(Actived("POSITION"));
  EXPECT_TRUE(Actived("GLOBAL"));
  EXPECT_TRUE(Actived("OBSERVERY"));

  // A mobile observer takes away both the choice of system and the typing of coordinates, though
  // the rows stay in place.
  ASSERT_TRUE((*grid->Observer())->Mobile(true).ok());
  Fill();
  EXPECT_FALSE(Actived("GLOBAL"));
  EXPECT_FALSE(Actived("OBSERVERY"));
}

TEST_F(GridSheet, DirectionsAreWholeDegreesEachFollowedByASemicolon) {
  Rectangular(2, 2, 1, 1);
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());  // the list holds 0
  ASSERT_TRUE((*grid->Directions())->Add(90).ok());
  ASSERT_TRUE((*grid->Directions())->Add(180).ok());
  Fill();
  EXPECT_TRUE(Showed("DIRECTIONS"));
  // The separator also follows the last angle, so the text ends in "; ". The two angles added
  // above come after the 0 that the calculation put there.
  EXPECT_EQ(Shown("DVALUES"), "0; 90; 180; ");
}

TEST_F(GridSheet, SizeIsZeroBelowTwoPoints) {
  // The size is the count less one, times the spacing: 3 points at 2.5 give 2 x 2.5 = 5. With no
  // points the same sum would be -2.5, and the row must show zero instead.
  for (const std::int32_t count : {0, 1, 3}) {
    Rectangular(count, 2, 2.5f, 1);
    Fill();
    EXPECT_EQ(Shown("SIZEX"), count == 3 ? "5.000" : "0.000") << count;
  }
}

// --- Edits ---

TEST_F(GridSheet, TheSameTypeWritesNothingAnotherRelaysTheRows) {
  Rectangular(3, 3, 1, 1);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  ASSERT_TRUE((*grid->Facet())->Code(hv::hvFreeOrientation).ok());
  Fill();
  // This value goes into the row alone and not into the grid. It works as a marker: if the next
  // edit rebuilt the rows, the 99 would be overwritten.
  ASSERT_TRUE(model.SetValue(false, "SPACEX", 99.0f).ok());
  // Setting the grid up has marked it as changed, so the mark is cleared to make the check below
  // speak of the edit alone.
  grid->ResetChanged(false);
  // The value is a number for the type: 1 is linear, 2 rectangular, 3 circular. The grid is
  // already rectangular, so this edit must leave both grid and rows alone.
  Modify("TYPE", 2);
  EXPECT_FALSE(cancel);
  EXPECT_FALSE(grid->Changed());
  EXPECT_EQ(Shown("SPACEX"), "99.000");

  Modify("TYPE", 3);
  EXPECT_EQ(grid->Type(), hv::hvPolarGrid);
  // Neither the marker 99 nor the spacing of 1 set at the start survives the change of type.
  EXPECT_EQ(Shown("SPACEX"), "0.000");
  EXPECT_EQ(Label("SPACEY") + "/" + Label("COUNTY") + "/" + Label("SIZEY"), "Radial Step/Step count/Angle");
  EXPECT_TRUE(Showed("SPACEY"));
  EXPECT_TRUE(Showed("OFFSET"));
  // The facet was made free before the change, and its vector has to stay editable when the rows
  // are laid out again.
  EXPECT_TRUE(Actived("A1"));

  Modify("TYPE", 1);
  for (const char* key : {"SPACEY", "COUNTY", "SIZEY", "OFFSET"}) EXPECT_FALSE(Showed(key)) << key;
}

TEST_F(GridSheet, IleMakesTheFiveByThreeTestGridUntilACountLeavesIt) {
  Rectangular(10, 10, 2, 1.5f);
  Fill();
  Modify("ILE", true);
  ASSERT_FALSE(cancel);
  // Both counts are replaced while the spacings stay, so the sizes follow from the new counts: (5
  // - 1) x 2 = 8 and (3 - 1) x 1.5 = 3.
  EXPECT_EQ(*grid->CountX(), 5);
  EXPECT_EQ(*grid->CountY(), 3);
  EXPECT_EQ(Shown("COUNTX"), "5");
  EXPECT_EQ(Shown("SIZEX"), "8.000");
  EXPECT_EQ(Shown("COUNTY"), "3");
  EXPECT_EQ(Shown("SIZEY"), "3.000");
  EXPECT_TRUE(Showed("ILEDETAIL"));

  // A count other than the prescribed one ends the ILE calculation in the grid, in its check box
  // and in its detail section together. The new size is (4 - 1) x 1.5 = 4.5.
  Modify("COUNTY", 4);
  ASSERT_FALSE(cancel);
  EXPECT_FALSE(*grid->Calculation(hv::hvILE));
  EXPECT_FALSE(model.Value("ILE")->toBool());
  EXPECT_FALSE(Showed("ILEDETAIL"));
  EXPECT_EQ(Shown("SIZEY"), "4.500");

  // Going back to the matching count does not switch the calculation on again; that takes an edit
  // of the ILE row itself.
  Modify("COUNTY", 3);
  EXPECT_FALSE(*grid->Calculation(hv::hvILE));
}

TEST_F(GridSheet, IleIsRefusedBesideAnotherQuantityAndOnALinearGrid) {
  Rectangular(10, 10, 2, 1.5f);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  Fill();
  Modify("ILE", true);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(host.Last().text, "ILE TR28 : The value enterred is not valid");
  // The refusal must come before the counts are touched. A grid left at 5 by 3 with the
  // calculation off would be half an edit.
  EXPECT_EQ(*grid->CountX(), 10);
  EXPECT_EQ(*grid->CountY(), 10);
  EXPECT_FALSE(*grid->Calculation(hv::hvILE));
  EXPECT_FALSE(Showed("ILEDETAIL"));

  ASSERT_TRUE(grid->Type(hv::hvLinearGrid).ok());
  // Seven differs from the 5 that ILE would set and from the earlier 10, so a count written in
  // spite of the refusal would be noticed.
  ASSERT_TRUE(grid->CountX(7).ok());
  Fill();
  Modify("ILE", true);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(*grid->CountX(), 7);
  EXPECT_FALSE(*grid->Calculation(hv::hvILE));
}

TEST_F(GridSheet, AVectorComponentOfAFixedFacetIsIgnoredQuietly) {
  Rectangular(2, 2, 1, 1);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  ASSERT_TRUE((*grid->Facet())->Code(hv::hvZPositive).ok());
  Fill();
  // Read from the engine before the edit, since the code fixes the vector and the test does not
  // presume its value.
  const float before = *(*grid->Facet())->A2();
  Modify("A2", 0.5f);
  EXPECT_FALSE(cancel);
  // This is neither a refusal nor an error: cancel stays false, the last message is a clearing
  // one, and both the component and the facet's code remain as they were.
  EXPECT_EQ(host.Last().kind, kMessageClear);
  EXPECT_EQ(*(*grid->Facet())->A2(), before);
  EXPECT_EQ((*grid->Facet())->Code(), hv::hvZPositive);
}

TEST_F(GridSheet, DirectionsTextIsReadWholeBeforeTheListChanges) {
  Rectangular(2, 2, 1, 1);
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());
  Fill();
  // A list either directions dialog refuses is refused in their words,
  // named by the row; what they take is written.
  const struct {
    // An empty said means that the wording is not compared for that case, only the refusal and the
    // list. In a refused case the list is the 0 and 90 put back before each run, so "10; 400;"
    // shows that a good first angle is not written when a later one fails. For 359.99999, which
    // breaks both the range and the decimals rule, the range is what gets reported. Angles are
    // kept in the order typed.
    const char* text;
    bool refused;
    std::vector<float> list;
    const char* said = "";
  } cases[] = {{"10; 20; 30;", false, {10, 20, 30}}, {"10; 20; 30", false, {10, 20, 30}},
               {"", false, {}},                      {"10; x; 30;", true, {0, 90}, "\u201Cx\u201D is not an angle."},
               {"10; 10;", true, {0, 90}, "\u201C10\u201D gives the angle 10 a second time."},
               {"10; 400;", true, {0, 90}, "\u201C400\u201D is outside 0 to 359.9999."},
               {"10; 400", true, {0, 90}},
               {"0; 10; 360", true, {0, 90}, "\u201C360\u201D is outside 0 to 359.9999."},
               {"10; 20.12345", true, {0, 90}, "\u201C20.12345\u201D has more than 4 decimals."},
               {"359.99999", true, {0, 90}, "\u201C359.99999\u201D is outside 0 to 359.9999."},
               {"10;; 20", true, {0, 90}, "An entry before a \u201C;\u201D is empty."},
               {"90; 0; 12.3456", false, {90, 0, 12.346f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto directions = *grid->Directions();
    ASSERT_TRUE(directions->RemoveAll().ok());
    ASSERT_TRUE(directions->Add(0).ok());
    ASSERT_TRUE(directions->Add(90).ok());
    // The row is given the typed text first, as it would stand in the sheet when the edit is sent.
    ASSERT_TRUE(model.SetValue(false, "DVALUES", QString(c.text)).ok());
    Modify("DVALUES", QString(c.text));
    EXPECT_EQ(cancel, c.refused);
    EXPECT_EQ(Directions(), c.list);
    if (*c.said) {
      EXPECT_EQ(host.Last().text, "Value : " + QString::fromUtf8(c.said) +
                                      " Type angles from 0 to 359.9999 degrees with at most 4 decimals, each once, "
                                      "separated by \u201C;\u201D.");
    }
  }
}

TEST_F(GridSheet, SemiCylindricalOnWritesTheListTheEngineHolds) {
  Rectangular(2, 2, 1, 1);
  Fill();
  Modify("HEMICYLINDRIC", true);
  EXPECT_TRUE(Showed("DIRECTIONS"));
  // The text written when the box is switched on begins with a space, unlike the one Fill writes,
  // which starts straight with the angle.
  EXPECT_EQ(Shown("DVALUES"), " 0; ");
  Modify("HEMICYLINDRIC", false);
  EXPECT_FALSE(Showed("DIRECTIONS"));
}

TEST_F(GridSheet, SpacingsRefreshTheSizesAndTextIsRefused) {
  Rectangular(5, 2, 2, 1);
  Fill();
  Modify("SPACEX", QString("abc"));
  EXPECT_TRUE(cancel);
  // The refused text leaves the spacing at 2, so the size stays (5 - 1) x 2 = 8; the next edit
  // makes it 4 x 2.5 = 10.
  EXPECT_EQ(*grid->SpaceX(), 2.0f);
  EXPECT_EQ(Shown("SIZEX"), "8.000");
  Modify("SPACEX", 2.5f);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(Shown("SIZEX"), "10.000");
  Modify("COUNTX", 0);
  EXPECT_EQ(Shown("SIZEX"), "0.000");
}

TEST_F(GridSheet, ARelativeObserverTakesLocalCoordinatesUntilMadeGlobal) {
  Rectangular(2, 2, 1, 1);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(10, 20, 0).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  Fill();
  Modify("OBSERVERX", -40.0f);
  ASSERT_FALSE(cancel);
  const auto observer = *grid->Observer();
  // The typed value is taken in the grid's own system. The start lies at x = 10, so -40 there is
  // -30 globally.
  EXPECT_EQ(observer->x(hv::hvLocalSystem), -40.0f);
  EXPECT_EQ(observer->x(hv::hvGlobalSystem), -30.0f);

  // Switching the system does not move the observer. The rows are rewritten for the same point: x
  // is 10 - 40 = -30, y is 20 + 0 and z is 0 + 1.5.
  Modify("GLOBAL", true);
  ASSERT_FALSE(cancel);
  EXPECT_EQ(Label("OBSERVERX") + Label("OBSERVERY") + Label("OBSERVERZ"), "XYZ");
  EXPECT_EQ(Shown("OBSERVERX"), "-30.000");
  EXPECT_EQ(Shown("OBSERVERY"), "20.000");
  EXPECT_EQ(Shown("OBSERVERZ"), "1.500");
  EXPECT_TRUE(Actived("POSITION"));
}

TEST_F(GridSheet, AReflectionTableTakesItsQoFromTheCatalogue) {
  hvtest::TempFolder folder;
  const std::string catalogue = folder.File("Fixture.db");
  ASSERT_TRUE(hv::catalog::CreateCatalogue(catalogue).ok());
  ASSERT_EQ(catalog_test::Exec(catalogue, "INSERT INTO hvRTable (cNumber, dQo) VALUES ('R2', 0.07);"), "");
  // The catalogue has to be open before Fill, which takes the items of the RTABLE row from it.
  ASSERT_TRUE(host.catalogue.OpenDatabase(catalogue));
  Rectangular(2, 2, 1, 1);
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  Fill();
  EXPECT_EQ(model.Row(*model.SearchIndex("RTABLE")).Items, QVariantList{QString("R2")});
  const auto road = *grid->RoadSurface();
  Modify("RTABLE", QString("R2"));
  ASSERT_FALSE(cancel);
  EXPECT_EQ(mdlSheet::FromText(road->Number()), "R2");
  EXPECT_EQ(road->Qo(), 0.07f);
  EXPECT_EQ(Shown("QO"), "0.070");

  Modify("RTABLE", QString("Q9"));  // neither the catalogue nor the engine has it
  ASSERT_FALSE(cancel);
  EXPECT_EQ(mdlSheet::FromText(road->Number()), "Q9");
  // An unknown table is accepted by name, but the 0.07 of the table before it must not stay, or it
  // would pass for a value of Q9.
  EXPECT_EQ(road->Qo(), 0.0f);
  EXPECT_EQ(Shown("QO"), "0.000");
}

TEST_F(GridSheet, LabelScaleAndMaintenanceFactorReachTheGrid) {
  Rectangular(2, 2, 1, 1);
  Fill();
  Modify("SCALEOFLABEL", 1.5f);
  Modify("MF", 0.8f);
  // The flag belongs to the MF edit, as Modify clears it on each call; the scale edit is judged by
  // the value that reached the grid.
  EXPECT_FALSE(cancel);
  EXPECT_EQ(grid->ScaleOfLabel(), 1.5f);
  EXPECT_EQ(*grid->MF(), 0.8f);
  Modify("SCALEOFLABEL", 0.0f);
  EXPECT_TRUE(cancel);
  Modify("MF", 1.5f);
  EXPECT_TRUE(cancel);
  // Both refused edits leave the last accepted values in place. A scale of zero and a factor above
  // one are out of range.
  EXPECT_EQ(grid->ScaleOfLabel(), 1.5f);
  EXPECT_EQ(*grid->MF(), 0.8f);
}

TEST_F(GridSheet, AnEmptiedDescriptionNamesTheNodeByKindAndUnknownKeysOnlyClear) {
  Rectangular(2, 2, 1, 1);
  Fill();
  Modify("DESCRIPTION", QString("Square"));
  EXPECT_EQ(host.nodeText, "Square (7)");
  Modify("DESCRIPTION", QString());
  EXPECT_EQ(host.nodeText, "Grid (7)");
  // A key without a handler is no error: the edit passes and just clears the message.
  Modify("NOSUCHROW", 1);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(host.Last().kind, kMessageClear);
}

TEST(GridSheetPicture, RectangularLuminanceGridWithARelativeObserver) {
  RecordingHost host;
  PropertiesBrowser widget;
  widget.resize(360, 900);
  // The real widget stands behind the same adapter template as the plain model in the other tests,
  // so the same fill routine runs on both.
  GridOf<PropertiesBrowser> browser{widget};
  auto grid = hv::Grid::Create();
  (void)grid->Description(hv::T("Carriageway"));
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->CountX(10).ok());
  ASSERT_TRUE(grid->CountY(3).ok());
  ASSERT_TRUE(grid->SpaceX(3.5f).ok());
  ASSERT_TRUE(grid->SpaceY(1.2f).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  ASSERT_TRUE((*grid->RoadSurface())->Number(hv::T("R3")).ok());
  ASSERT_TRUE((*grid->RoadSurface())->Qo(0.07f).ok());
  // Fill reads the state of the grid as it is now, so it comes after all the settings above. The
  // picture should show sizes of (10 - 1) x 3.5 = 31.5 and (3 - 1) x 1.2 = 2.4.
  ASSERT_TRUE(mdlGrid::FillGridProperties(browser, host, *grid, 1).ok());
  widget.show();
  hvtest::SavePicture(widget, "grid_sheet.png");
}

}  // namespace
