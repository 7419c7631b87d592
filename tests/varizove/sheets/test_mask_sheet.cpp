// The mask sheet: the rows of its two boundaries, the type changes and the
// edits routed by the key's first character.
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include "controls/browser/properties_browser.h"
#include "engine/geometry/point3d.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/mask_sheet.h"
#include "tests/support/picture_check.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Fixture for one mask. A test prepares the mask directly, lets Fill build the rows or Modify send
// an edit, then reads back either the mask or the row. The grid is built from the model, and
// members are initialised in declaration order, so model has to stay above grid.
struct MaskSheet : ::testing::Test {
  MaskSheet() { mask->ID_(4); }
  std::shared_ptr<hv::Boundary> Outside() { return *mask->Boundary(hv::hvOutsideBoundary); }
  std::shared_ptr<hv::Boundary> Inside() { return *mask->Boundary(hv::hvInsideBoundary); }
  // Mode 1 is the design mode and mode 2 the result mode. A failed ASSERT_TRUE in a helper returns
  // from the helper, not from the test that called it.
  void Fill(int mode = 1) { ASSERT_TRUE(mdlMask::FillMaskProperties(grid, host, *mask, mode).ok()); }
  // The flag is cleared first, so a true value afterwards belongs to this edit and not to an
  // earlier refusal.
  void Modify(const QString& key, const QVariant& value) {
    cancel = false;
    mdlMask::ModifyMaskProperty(grid, host, *mask, key, value, cancel);
  }
  bool Showed(const QString& key) { return *model.Showed(key); }
  // Gives the text the row displays, not its raw value. The model is built with '.' as separator,
  // so a size of 6 is expected as "6.000".
  QString Shown(const QString& key) {
    return DisplayText(model.Row(*model.SearchIndex(key)), model.DecimalSeparator());
  }
  RecordingHost host;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> grid{model};
  std::shared_ptr<hv::Mask> mask = hv::Mask::Create();
  bool cancel = false;
};

// The rows of one boundary by type: what differs between the types.
std::vector<RowSpec> BoundaryRows(const char* p, int type, bool d) {
  // Rectangles and circles are placed by a start point and a size; a polyline has points instead.
  // Type 3 makes placed false, which hides START and SIZE, shows POINTS and labels the size
  // heading "Radial size".
  const bool rect = type == 1, circ = type == 2, poly = type == 3, placed = rect || circ;
  // Puts the boundary's letter in front of the name: "E" and "TYPE" give "ETYPE", "I" gives
  // "ITYPE". One table can then describe both boundaries.
  auto k = [p](const char* name) { return std::string(p) + name; };
  // Indexed directly by the type, so callers must pass a value from 0 to 3.
  static const char* kTypes[] = {"Undefined", "Rectangular", "Circular", "Polyline"};
  // The last two values of a row are whether it is active and whether it is shown. The shown flag
  // belongs to the row alone: for type 0 START is hidden, yet STARTX below it still expects true.
  // Hiding a heading therefore doesn't clear the flags of its children.
  return {{k("TYPE"), 4, "Type", kTypes[type], hvStatic, hvCombo, 0, d, true},
          {k("GEOMETRY"), 5, "Geometry", "", hvStatic, hvNone, 0, d, type != 0},
          {k("START"), 7, "Start", "Pick", hvStatic, hvButton, 0, d, placed},
          {k("STARTX"), 8, "X", nullptr, hvSingle, hvNone, 3, d, true},
          {k("STARTY"), 8, "Y", nullptr, hvSingle, hvNone, 3, d, true},
          {k("SIZE"), 7, placed ? "Size" : "Radial size", "", hvStatic, hvNone, 0, d, placed},
          {k("SIZEX"), 8, circ ? "d X" : "Size X", nullptr, hvSingle, hvNone, 3, d, !circ},
          {k("SIZEY"), 8, circ ? "d Y" : "Size Y", nullptr, hvSingle, hvNone, 3, d, !circ},
          {k("RADIUS"), 8, "Radius", nullptr, hvSingle, hvNone, 3, d, !rect},
          {k("ORIENTATION"), 7, "Orientation", "", hvStatic, hvNone, 0, d, rect},
          {k("ROTATION"), 8, "Rotation", nullptr, hvSingle, hvButton, 3, d, true},
          {k("POINTS"), 6, "Points", nullptr, hvStatic, placed ? hvButton : hvNone, 0, d, poly}};
}

TEST_F(MaskSheet, RowsForEveryBoundaryTypeInDesignAndResultMode) {
  for (const int outsideType : {0, 1, 2, 3}) {
    for (const int mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "type " << outsideType << " mode " << mode);
      ASSERT_TRUE(Outside()->Type(static_cast<hv::hvBoundaryType>(outsideType)).ok());
      Fill(mode);
      const bool d = mode == 1;
      // DESCRIPTION stays active in result mode while the rows after it follow d. OBJECT is
      // inactive and hidden in both modes.
      std::vector<RowSpec> rows = {
          {"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
          {"OBJECT", 2, "Object", "Mask", hvStatic, hvNone, 0, false, false},
          {"DESCRIPTION", 2, "Description", "", hvText, hvNone, 50, true, true},
          {"ENABLED", 2, "Activated", nullptr, hvChecked, hvNone, 0, d, true},
          {"COLOR", 2, "Colour", nullptr, hvStatic, hvButton, 0, d, true},
          {"BOUNDARIES", 1, "Boundaries", "", hvStatic, hvNone, 0, d, true},
          {"OUTSIDE", 3, "External", "", hvStatic, hvNone, 0, d, true}};
      for (const RowSpec& r : BoundaryRows("E", outsideType, d)) rows.push_back(r);
      // The internal section is hidden while the external boundary is undefined. The rows below it
      // keep their own flags, which is why the next loop expects the same type 0 rows on each
      // pass.
      rows.push_back({"INSIDE", 3, "Internal", "", hvStatic, hvNone, 0, d, outsideType != 0});
      for (const RowSpec& r : BoundaryRows("I", 0, d)) rows.push_back(r);
      ExpectRows(model, rows);
    }
  }
}

TEST_F(MaskSheet, ValuesOfTheBoundaryTypes) {
  ASSERT_TRUE(Outside()->Type(hv::hvRectangularBoundary).ok());
  ASSERT_TRUE(Outside()->SizeX(6).ok());
  ASSERT_TRUE(Outside()->Orientation(30).ok());
  ASSERT_TRUE((*Outside()->StartPoint())->x(2).ok());
  ASSERT_TRUE(Inside()->Type(hv::hvPolylineBoundary).ok());
  ASSERT_TRUE(Inside()->Count(4).ok());
  // The values are set before the fill because the rows take them from the mask at that moment.
  Fill();
  EXPECT_EQ(Shown("ESIZEX"), "6.000");
  EXPECT_EQ(Shown("EROTATION"), "30.000");
  EXPECT_EQ(Shown("ESTARTX"), "2.000");
  EXPECT_EQ(Shown("IPOINTS"), "4");
  for (const char* key : {"ISTART", "ISIZE", "IORIENTATION"}) EXPECT_FALSE(Showed(key)) << key;
}

TEST_F(MaskSheet, OutsideTypeChangesShowAndHideTheInsideSection) {
  Fill();
  EXPECT_FALSE(Showed("INSIDE"));
  // From undefined to rectangular: the edit itself has to show the rows and write their values,
  // since no fill follows it. The untouched size reads "0.000".
  Modify("ETYPE", 1);
  ASSERT_FALSE(cancel);
  for (const char* key : {"INSIDE", "EGEOMETRY", "ESTART", "ESIZE", "ESIZEX", "ESIZEY", "EORIENTATION"})
    EXPECT_TRUE(Showed(key)) << key;
  EXPECT_EQ(Shown("ESIZEX"), "0.000");
  EXPECT_EQ(Shown("EROTATION"), "0.000");
  Modify("ETYPE", 0);
  EXPECT_FALSE(Showed("INSIDE"));
  EXPECT_FALSE(Showed("EGEOMETRY"));

  // The current type again writes nothing.
  ASSERT_TRUE(Outside()->Type(hv::hvCircularBoundary).ok());
  // The radius is the witness. The mask is made a circle directly while the rows were last updated
  // for type 0, so sending type 2 must be recognised as no change from the mask's own type,
  // leaving 3 in place.
  ASSERT_TRUE(Outside()->Radius(3).ok());
  Modify("ETYPE", 2);
  EXPECT_EQ(*Outside()->Radius(), 3.0f);
  EXPECT_EQ(host.Last().kind, kMessageClear);
}

// A type change updates which rows are shown, but the labels are written by the fill. After the
// switch SIZEX is visible with the circle's "d X", and the second Fill turns it into "Size X".
TEST_F(MaskSheet, ACircleSwitchedToARectangleKeepsItsLabelsUntilTheNextFill) {
  ASSERT_TRUE(Outside()->Type(hv::hvCircularBoundary).ok());
  Fill();
  Modify("ETYPE", 1);
  EXPECT_TRUE(Showed("ESIZEX"));
  EXPECT_EQ(*model.Label("ESIZEX"), "d X");
  EXPECT_EQ(*model.Label("ESIZEY"), "d Y");
  Fill();
  EXPECT_EQ(*model.Label("ESIZEX"), "Size X");
}

TEST_F(MaskSheet, TheKeysFirstCharacterPicksTheBoundary) {
  ASSERT_TRUE(Outside()->Type(hv::hvCircularBoundary).ok());
  ASSERT_TRUE(Inside()->Type(hv::hvCircularBoundary).ok());
  Fill();
  Modify("IRADIUS", 1.0f);
  Modify("ERADIUS", 2.0f);
  EXPECT_EQ(*Inside()->Radius(), 1.0f);
  EXPECT_EQ(*Outside()->Radius(), 2.0f);
  // A first character other than E falls through to the inside boundary: its radius goes from 1 to
  // 3 and the edit is not refused.
  Modify("XRADIUS", 3.0f);
  EXPECT_EQ(*Inside()->Radius(), 3.0f);
  EXPECT_FALSE(cancel);
}

TEST_F(MaskSheet, ARefusedBoundaryEditLeavesItsTextInTheStatusBar) {
  ASSERT_TRUE(Outside()->Type(hv::hvRectangularBoundary).ok());
  ASSERT_TRUE(Outside()->SizeX(5).ok());
  Fill();
  // Text that is no number is refused, and the size stays 5. The message carries no row label in
  // front, unlike the one for a refused Closed edit in the obstruction sheet.
  Modify("ESIZEX", QString("abc"));
  EXPECT_TRUE(cancel);
  EXPECT_EQ(host.Last().text, "The value enterred is not valid");
  EXPECT_EQ(host.Last().kind, kMessageError);
  EXPECT_EQ(*Outside()->SizeX(), 5.0f);
}

TEST_F(MaskSheet, StartWritesBothCoordinatesOrNeither) {
  ASSERT_TRUE(Outside()->Type(hv::hvRectangularBoundary).ok());
  Fill();
  // The START edit takes its coordinates from these two rows, so they have to be filled in before
  // it. The empty string passed as its value plays no part in the position.
  ASSERT_TRUE(model.SetValue(false, "ESTARTX", 1.5f).ok());
  ASSERT_TRUE(model.SetValue(false, "ESTARTY", -2.0f).ok());
  Modify("ESTART", QString());
  ASSERT_FALSE(cancel);
  EXPECT_EQ((*Outside()->StartPoint())->x(), 1.5f);
  EXPECT_EQ((*Outside()->StartPoint())->y(), -2.0f);
}

TEST(MaskSheetPicture, RectangularOutsideAndCircularInside) {
  RecordingHost host;
  PropertiesBrowser browser;
  // A real widget is used here in place of the bare model. The fixed size keeps the picture's
  // dimensions the same from run to run.
  browser.resize(360, 640);
  GridOf<PropertiesBrowser> grid{browser};
  auto mask = hv::Mask::Create();
  (void)mask->Description(hv::T("Car park"));
  auto outside = *mask->Boundary(hv::hvOutsideBoundary);
  auto inside = *mask->Boundary(hv::hvInsideBoundary);
  ASSERT_TRUE(outside->Type(hv::hvRectangularBoundary).ok());
  ASSERT_TRUE(outside->SizeX(40).ok());
  ASSERT_TRUE(outside->SizeY(25).ok());
  ASSERT_TRUE(inside->Type(hv::hvCircularBoundary).ok());
  ASSERT_TRUE(inside->Radius(6).ok());
  ASSERT_TRUE(mdlMask::FillMaskProperties(grid, host, *mask, 1).ok());
  browser.show();
  hvtest::SavePicture(browser, "mask_sheet.png");
}

}  // namespace
