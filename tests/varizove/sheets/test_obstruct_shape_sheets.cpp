// The obstruction and shape sheets: their rows per mode, the rows that follow
// a change of type, and their edits.
#include <gtest/gtest.h>

#include "engine/geometry/point3d.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/obstruct_sheet.h"
#include "varizove/sheets/shape_sheet.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Common base of the two fixtures below: the recording host, the model with its grid, and the
// cancel flag. The derived fixtures add the engine object and the matching Modify. The grid is
// built from the model, so the model must be declared first.
struct Sheet : ::testing::Test {
  bool Showed(const char* key) { return *model.Showed(key); }
  // The displayed text of the row, in its format: a zero size reads "0.000" and an unticked box
  // "False".
  QString Shown(const char* key) {
    return DisplayText(model.Row(*model.SearchIndex(key)), model.DecimalSeparator());
  }
  RecordingHost host;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> grid{model};
  bool cancel = false;
};

// Adds a new obstruction, whose type is still undefined until a test sets it or edits TYPE.
struct ObstructSheet : Sheet {
  void Modify(const QString& key, const QVariant& value) {
    // Reset on each call, so the flag tells whether this edit was refused.
    cancel = false;
    mdlObstruct::ModifyObstructProperty(grid, host, *obstruct, key, value, cancel);
  }
  std::shared_ptr<hv::Obstruct> obstruct = hv::Obstruct::Create();
};

TEST_F(ObstructSheet, RowsOfABoxInDesignModeAndAllDisabledInResultMode) {
  ASSERT_TRUE(obstruct->Type(hv::hvBoxObstruct).ok());
  ASSERT_TRUE(obstruct->SizeX(4).ok());
  ASSERT_TRUE(obstruct->Color(255).ok());
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // In result mode d turns off the rows from DESCRIPTION on, so here even the description can't
    // be edited, unlike in the shape sheet further down. The GENERAL heading stays active in both
    // modes.
    const bool d = mode == 1;
    ASSERT_TRUE(mdlObstruct::FillObstructProperties(grid, host, *obstruct, mode).ok());
    // The fill also creates the rows of a curtain, CLOSED, POINTS and HEIGHT, and hides them. A
    // later type change can then show them without building the sheet again.
    ExpectRows(model, {{"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
                       {"OBJECT", 2, "Object", "Obstruct", hvStatic, hvNone, 0, false, false},
                       {"DESCRIPTION", 2, "Description", "", hvText, hvNone, 50, d, true},
                       {"ENABLED", 2, "Activated", nullptr, hvChecked, hvNone, 0, d, true},
                       {"COLOR", 2, "Colour", "255", hvStatic, hvButton, 0, d, true},
                       {"TYPE", 2, "Type", "Box", hvStatic, hvCombo, 0, d, true},
                       {"GEOMETRY", 1, "Geometric", "", hvStatic, hvNone, 0, d, true},
                       {"START", 3, "Start", "Pick", hvStatic, hvButton, 0, d, true},
                       {"STARTX", 4, "X", "0.000", hvSingle, hvNone, 3, d, true},
                       {"STARTY", 4, "Y", "0.000", hvSingle, hvNone, 3, d, true},
                       {"STARTZ", 4, "Z", "0.000", hvSingle, hvNone, 3, d, true},
                       {"SIZE", 3, "Size", "", hvStatic, hvNone, 0, d, true},
                       {"SIZEX", 4, "d X", "4.000", hvSingle, hvNone, 3, d, true},
                       {"SIZEY", 4, "d Y", "0.000", hvSingle, hvNone, 3, d, true},
                       {"SIZEZ", 4, "d Z", "0.000", hvSingle, hvNone, 3, d, true},
                       {"ORIENTATION", 3, "Orientation", "", hvStatic, hvNone, 0, d, true},
                       {"ROTATION", 4, "Rotation", "0.000", hvSingle, hvButton, 3, d, true},
                       {"SLOPE", 4, "Tilt", "0.000", hvSingle, hvNone, 3, d, true},
                       {"BANKING", 4, "Banking", "0.000", hvSingle, hvNone, 3, d, true},
                       {"CLOSED", 2, "Closed", nullptr, hvChecked, hvCombo, 0, d, false},
                       {"POINTS", 2, "Points", "", hvStatic, hvNone, 0, d, false},
                       {"HEIGHT", 2, "Height", nullptr, hvSingle, hvNone, 3, d, false}});
  }
}

TEST_F(ObstructSheet, TypeChangesShowTheRowsOfTheNewTypeWithTheResetValues) {
  ASSERT_TRUE(mdlObstruct::FillObstructProperties(grid, host, *obstruct, 1).ok());
  // An undefined obstruction has no geometry to show, so the whole section starts hidden.
  EXPECT_FALSE(Showed("GEOMETRY"));
  Modify("TYPE", 1);
  ASSERT_FALSE(cancel);
  for (const char* key : {"GEOMETRY", "START", "SIZE", "ORIENTATION"}) EXPECT_TRUE(Showed(key)) << key;
  // Set on the obstruction itself, without a fill. The two values are followed through the type
  // changes below: the size of 3 must be reset to zero, while the start x of 7 must survive.
  ASSERT_TRUE(obstruct->SizeX(3).ok());
  ASSERT_TRUE((*obstruct->StartPoint())->x(7).ok());
  Modify("TYPE", 2);  // to a curtain
  for (const char* key : {"START", "SIZE", "ORIENTATION"}) EXPECT_FALSE(Showed(key)) << key;
  EXPECT_TRUE(Showed("CLOSED"));
  // The rows that appear have to receive their values from the type change as well; otherwise they
  // would be shown with whatever the fill left in them.
  EXPECT_EQ(Shown("CLOSED"), "False");
  EXPECT_EQ(Shown("POINTS"), "0");
  EXPECT_EQ(Shown("HEIGHT"), "0.000");
  Modify("TYPE", 1);  // back: zero sizes, the old start point
  EXPECT_EQ(Shown("SIZEX"), "0.000");
  EXPECT_EQ(Shown("STARTX"), "7.000");
  // Emptied so that the message checked next can only come from the following edit.
  host.messages.clear();
  Modify("TYPE", 1);  // the current type again: only the status bar is cleared
  EXPECT_EQ(host.Last().kind, kMessageClear);
}

// HEIGHT and SIZEZ are two rows for one value: both write the obstruction's SizeZ, under the
// curtain's key or the box's.
TEST_F(ObstructSheet, RefusalsAndTheSharedHeight) {
  ASSERT_TRUE(obstruct->Type(hv::hvCurtainObstruct).ok());
  ASSERT_TRUE(mdlObstruct::FillObstructProperties(grid, host, *obstruct, 1).ok());
  Modify("CLOSED", true);  // fewer than three positions
  EXPECT_TRUE(cancel);
  EXPECT_EQ(host.Last().text, "Closed : The value enterred is not valid");
  // A negative height is refused, just as a negative box size is at the end of the test.
  Modify("HEIGHT", -1.0f);
  EXPECT_TRUE(cancel);
  Modify("HEIGHT", 2.5f);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(*obstruct->SizeZ(), 2.5f);
  // The type is changed on the obstruction and not through the sheet, so no rows are refreshed.
  // SIZEZ still finds its value by key and replaces the height with 1.5.
  ASSERT_TRUE(obstruct->Type(hv::hvBoxObstruct).ok());
  Modify("SIZEZ", 1.5f);
  EXPECT_EQ(*obstruct->SizeZ(), 1.5f);
  Modify("SIZEX", -0.5f);
  EXPECT_TRUE(cancel);
}

TEST_F(ObstructSheet, StartWritesThePickedPlanPositionAndKeepsHeight) {
  ASSERT_TRUE(obstruct->Type(hv::hvBoxObstruct).ok());
  // Height 5 is set before the fill and must be unchanged after the START edit, which takes x and
  // y from their rows.
  ASSERT_TRUE((*obstruct->StartPoint())->z(5).ok());
  ASSERT_TRUE(mdlObstruct::FillObstructProperties(grid, host, *obstruct, 1).ok());
  ASSERT_TRUE(model.SetValue(false, "STARTX", 1.5f).ok());
  ASSERT_TRUE(model.SetValue(false, "STARTY", -2.0f).ok());
  // "Pick" is the text of the button row, not a position. The coordinates come from STARTX and
  // STARTY, which is why both are filled in first.
  Modify("START", QString("Pick"));
  ASSERT_FALSE(cancel);
  const auto start = *obstruct->StartPoint();
  EXPECT_EQ(start->x(), 1.5f);
  EXPECT_EQ(start->y(), -2.0f);
  EXPECT_EQ(start->z(), 5.0f);
}

// The same arrangement for a shape. It has more types than the obstruction: linear, rectangular,
// circular and polyline besides undefined.
struct ShapeSheet : Sheet {
  void Modify(const QString& key, const QVariant& value) {
    cancel = false;
    mdlShape::ModifyShapeProperty(grid, host, *shape, key, value, cancel);
  }
  std::shared_ptr<hv::Shape> shape = hv::Shape::Create();
};

TEST_F(ShapeSheet, RowsInResultModeKeepTheDescriptionEditable) {
  ASSERT_TRUE(shape->Type(hv::hvRectangularShape).ok());
  ASSERT_TRUE(shape->SizeY(2).ok());
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // Only the rows after DESCRIPTION follow d; the description keeps its active flag in result
    // mode.
    const bool d = mode == 1;
    ASSERT_TRUE(mdlShape::FillShapeProperties(grid, host, *shape, mode).ok());
    // For a rectangle RADIUS, END, CLOSED and POINTS are present but hidden. ENDX and ENDY still
    // expect their own shown flag to be true, because hiding the END heading above them doesn't
    // touch it.
    ExpectRows(model, {{"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
                       {"OBJECT", 2, "Object", "Shape", hvStatic, hvNone, 0, false, false},
                       {"DESCRIPTION", 2, "Description", "", hvText, hvNone, 50, true, true},
                       {"COLOR", 2, "Colour", nullptr, hvStatic, hvButton, 0, d, true},
                       {"FILLED", 2, "Filled", nullptr, hvChecked, hvCombo, 0, d, true},
                       {"TYPE", 2, "Type", "Rectangular", hvStatic, hvCombo, 0, d, true},
                       {"GEOMETRY", 3, "Geometry", "", hvStatic, hvNone, 0, d, true},
                       {"START", 5, "Start", "", hvStatic, hvButton, 0, d, true},
                       {"STARTX", 6, "X", "0.000", hvSingle, hvNone, 3, d, true},
                       {"STARTY", 6, "Y", "0.000", hvSingle, hvNone, 3, d, true},
                       {"SIZE", 5, "Size", "", hvStatic, hvNone, 0, d, true},
                       {"SIZEX", 6, "Size X", "0.000", hvSingle, hvNone, 3, d, true},
                       {"SIZEY", 6, "Size Y", "2.000", hvSingle, hvNone, 3, d, true},
                       {"RADIUS", 6, "Radius", nullptr, hvSingle, hvNone, 3, d, false},
                       {"ORIENTATION", 5, "Orientation", "", hvStatic, hvNone, 0, d, true},
                       {"ROTATION", 6, "Rotation", "0.000", hvSingle, hvButton, 3, d, true},
                       {"END", 5, "End", "", hvStatic, hvButton, 0, d, false},
                       {"ENDX", 6, "X", nullptr, hvSingle, hvNone, 3, d, true},
                       {"ENDY", 6, "Y", nullptr, hvSingle, hvNone, 3, d, true},
                       {"CLOSED", 4, "Closed", nullptr, hvChecked, hvCombo, 0, d, false},
                       {"POINTS", 4, "Points", "", hvStatic, hvNone, 0, d, false}});
  }
  // The order of these texts matters: the position in the list is the type number that a TYPE edit
  // sends. Position 2 is "Rectangular" and position 3 "Circular".
  EXPECT_EQ(model.Row(*model.SearchIndex("TYPE")).Items,
            (QVariantList{"Undefined", "Linear", "Rectangular", "Circular", "Polyline"}));
}

TEST_F(ShapeSheet, TypeChangesShowTheRowsOfTheNewType) {
  ASSERT_TRUE(shape->Type(hv::hvRectangularShape).ok());
  ASSERT_TRUE(mdlShape::FillShapeProperties(grid, host, *shape, 1).ok());
  // A circle replaces both sizes and the orientation by a radius, which must get its value along
  // with its visibility.
  Modify("TYPE", 3);  // circular
  for (const char* key : {"SIZEX", "SIZEY", "ORIENTATION"}) EXPECT_FALSE(Showed(key)) << key;
  EXPECT_TRUE(Showed("RADIUS"));
  EXPECT_EQ(Shown("RADIUS"), "0.000");
  Modify("TYPE", 1);  // linear
  // A line is given by its two ends, so the size and orientation sections disappear and END comes
  // into view.
  for (const char* key : {"START", "END"}) EXPECT_TRUE(Showed(key)) << key;
  for (const char* key : {"SIZE", "ORIENTATION"}) EXPECT_FALSE(Showed(key)) << key;
  Modify("TYPE", 4);  // polyline
  // A polyline has neither a start nor an end row; it is described by its number of points and
  // whether it is closed.
  for (const char* key : {"START", "SIZE", "END", "ORIENTATION"}) EXPECT_FALSE(Showed(key)) << key;
  EXPECT_EQ(Shown("CLOSED"), "False");
  EXPECT_EQ(Shown("POINTS"), "0");
}

TEST_F(ShapeSheet, EndTakesItsRowsAndRefusalsLeaveTheShape) {
  ASSERT_TRUE(shape->Type(hv::hvLinearShape).ok());
  ASSERT_TRUE(mdlShape::FillShapeProperties(grid, host, *shape, 1).ok());
  // The END edit collects the end point from these two rows. Its own value is an empty string, so
  // 3 and 4 can't have come from there.
  ASSERT_TRUE(model.SetValue(false, "ENDX", 3.0f).ok());
  ASSERT_TRUE(model.SetValue(false, "ENDY", 4.0f).ok());
  Modify("END", QString());
  ASSERT_FALSE(cancel);
  EXPECT_EQ((*shape->EndPoint())->x(), 3.0f);
  EXPECT_EQ((*shape->EndPoint())->y(), 4.0f);

  // The type is set on the shape without a new fill. The refusals that follow therefore depend on
  // the shape and the edited value, not on which rows are visible.
  ASSERT_TRUE(shape->Type(hv::hvCircularShape).ok());
  Modify("RADIUS", -1.0f);
  EXPECT_TRUE(cancel);
  ASSERT_TRUE(shape->Type(hv::hvPolylineShape).ok());
  // Two points are too few to close a polyline. The edit must set the cancel flag, leave Closed
  // false and report an error.
  ASSERT_TRUE(shape->Count(2).ok());
  Modify("CLOSED", true);
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(*shape->Closed());
  EXPECT_EQ(host.Last().kind, kMessageError);
}

}  // namespace
