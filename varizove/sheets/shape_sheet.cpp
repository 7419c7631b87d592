// The shape sheet: a segment, a rectangle, a circle or a polyline, the
// geometry rows following the type.
#include "varizove/sheets/shape_sheet.h"

#include "engine/geometry/point3d.h"

namespace mdlShape {

using namespace mdlSheet;
using namespace hv::browser;

// Item i stands for shape type i, because the sheet uses the type's numeric value as the list
// position. The text numbers do not follow that count: item 4 has text 89. A new type needs its
// item at the matching position.
hv::Status AddShapeTypeItems(SheetGrid& grid, SheetHost& host, int row) {
  for (const std::int32_t text : {84, 85, 86, 87, 89}) HV_TRY(grid.AddItemList(row, host.Text(text)));
  return {};
}

// Builds the sheet in any mode and adds the rows of all shape types at once. Changing the type
// later only switches and refills rows that already exist.
hv::Status FillShapeProperties(SheetGrid& grid, SheetHost& host, hv::Shape& shape, int mode) {
  grid.Clear();
  const bool d = Design(mode);
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddObjectRow(grid, "Shape"));
  HV_TRY(AddDescriptionRow(grid, host, shape.Description()));
  HV_TRY(AddColorRow(grid, host, shape.Color(), d));
  HV_TRY(AddRow(grid, 2, "FILLED", host.Text(2052), shape.Filled(), hvChecked, hvCombo, 0, d).status());
  HV_ASSIGN(const int type,
            AddRow(grid, 2, "TYPE", host.Text(65), static_cast<int>(shape.Type()), hvStatic, hvCombo, 0, d));
  HV_TRY(AddShapeTypeItems(grid, host, type));
  // The zeros are placeholders until FillShapeGeometry writes the shape's values. Headings start
  // hidden and their coordinates visible. RADIUS is the exception, as it shares the SIZE heading
  // with SIZEX and SIZEY and must not appear beside them.
  const struct {
    int level;
    const char* key;
    std::int32_t label;
    QVariant value;
    hvStyle style;
    hvExtStyle ext;
    int format;
    bool visible;
  } rows[] = {{3, "GEOMETRY", 79, QString(), hvStatic, hvNone, 0, false},
              {5, "START", 2053, QString(), hvStatic, hvButton, 0, false},
              {6, "STARTX", 55, 0, hvSingle, hvNone, 3, true},
              {6, "STARTY", 56, 0, hvSingle, hvNone, 3, true},
              {5, "SIZE", 133, QString(), hvStatic, hvNone, 0, false},
              {6, "SIZEX", 72, 0, hvSingle, hvNone, 3, true},
              {6, "SIZEY", 73, 0, hvSingle, hvNone, 3, true},
              {6, "RADIUS", 2056, 0, hvSingle, hvNone, 3, false},
              {5, "ORIENTATION", 68, QString(), hvStatic, hvNone, 0, false},
              {6, "ROTATION", 69, 0, hvSingle, hvButton, 3, true},
              {5, "END", 2051, QString(), hvStatic, hvButton, 0, false},
              {6, "ENDX", 55, 0, hvSingle, hvNone, 3, true},
              {6, "ENDY", 56, 0, hvSingle, hvNone, 3, true},
              {4, "CLOSED", 2057, false, hvChecked, hvCombo, 0, false},
              {4, "POINTS", 2058, QString(), hvStatic, hvNone, 0, false}};
  for (const auto& r : rows)
    HV_TRY(AddRow(grid, r.level, r.key, host.Text(r.label), r.value, r.style, r.ext, r.format, d, r.visible)
               .status());
  HV_TRY(FillShapeGeometry(grid, shape, false));
  grid.Update();
  return {};
}

namespace {

// Takes the result of StartPoint or EndPoint as it comes and checks it here, so the callers need
// no test of their own. A failed point returns its status before either row is changed.
hv::Status SetPoint(SheetGrid& grid, bool refresh, const char* keyX, const char* keyY,
                    hv::Result<std::shared_ptr<hv::Point3D>> point) {
  if (!point.ok()) return point.status();
  HV_TRY(grid.SetValue(refresh, keyX, (*point)->x()));
  return grid.SetValue(refresh, keyY, (*point)->y());
}

}  // namespace

// Matches the geometry rows to the current type: each known type shows and fills its own rows and
// hides those that another type may have left visible. It serves both the first fill and a change
// of type.
hv::Status FillShapeGeometry(SheetGrid& grid, hv::Shape& shape, bool refresh) {
  // Hiding the GEOMETRY heading is enough here; the rows below it keep their flags and values
  // until a type is chosen.
  if (shape.Type() == hv::hvUndefinedShape) return grid.SetShowed(refresh, "GEOMETRY", false);
  HV_TRY(grid.SetShowed(refresh, "GEOMETRY", true));
  switch (shape.Type()) {
    case hv::hvLinearShape:
      HV_TRY(grid.SetShowed(refresh, "START", true));
      HV_TRY(SetPoint(grid, refresh, "STARTX", "STARTY", shape.StartPoint()));
      HV_TRY(grid.SetShowed(refresh, "END", true));
      HV_TRY(SetPoint(grid, refresh, "ENDX", "ENDY", shape.EndPoint()));
      // Hides the SIZE heading without touching SIZEX, SIZEY or RADIUS. That is why the rectangle
      // and the circle set those three rows themselves.
      return ShowRows(grid, refresh, {"SIZE", "ORIENTATION", "CLOSED", "POINTS"}, false);
    case hv::hvRectangularShape: {
      HV_TRY(grid.SetShowed(refresh, "START", true));
      HV_TRY(SetPoint(grid, refresh, "STARTX", "STARTY", shape.StartPoint()));
      // SIZEX and SIZEY are shown by name because the circle hides them. After a change from
      // circle to rectangle, showing the SIZE heading alone would leave both out.
      HV_TRY(ShowRows(grid, refresh, {"SIZE", "SIZEX", "SIZEY"}, true));
      HV_ASSIGN(const float sizeX, shape.SizeX());
      HV_ASSIGN(const float sizeY, shape.SizeY());
      HV_TRY(grid.SetValue(refresh, "SIZEX", sizeX));
      HV_TRY(grid.SetValue(refresh, "SIZEY", sizeY));
      HV_TRY(grid.SetShowed(refresh, "ORIENTATION", true));
      HV_ASSIGN(const float orientation, shape.Orientation());
      HV_TRY(grid.SetValue(refresh, "ROTATION", orientation));
      return ShowRows(grid, refresh, {"RADIUS", "END", "CLOSED", "POINTS"}, false);
    }
    case hv::hvCircularShape: {
      HV_TRY(grid.SetShowed(refresh, "START", true));
      HV_TRY(SetPoint(grid, refresh, "STARTX", "STARTY", shape.StartPoint()));
      // The mirror of the rectangle: RADIUS appears under SIZE, and SIZEX and SIZEY are hidden
      // below. Orientation is hidden as well.
      HV_TRY(ShowRows(grid, refresh, {"SIZE", "RADIUS"}, true));
      HV_ASSIGN(const float radius, shape.Radius());
      HV_TRY(grid.SetValue(refresh, "RADIUS", radius));
      return ShowRows(grid, refresh, {"SIZEX", "SIZEY", "END", "ORIENTATION", "CLOSED", "POINTS"}, false);
    }
    case hv::hvPolylineShape: {
      HV_TRY(ShowRows(grid, refresh, {"START", "SIZE", "END", "ORIENTATION"}, false));
      // Both values are read before their rows are shown, so a failed read does not bring up rows
      // with old content.
      HV_ASSIGN(const bool closed, shape.Closed());
      HV_ASSIGN(const std::int32_t count, shape.Count());
      HV_TRY(grid.SetShowed(refresh, "CLOSED", true));
      HV_TRY(grid.SetValue(refresh, "CLOSED", closed));
      HV_TRY(grid.SetShowed(refresh, "POINTS", true));
      return grid.SetValue(refresh, "POINTS", count);
    }
    default:
      return {};
  }
}

namespace {

// Writes one edited row to the shape and returns the first failure. Keys without a branch change
// nothing and count as success.
hv::Status Apply(SheetGrid& grid, SheetHost& host, hv::Shape& s, const QString& Key,
                 const QVariant& NewValue) {
  if (Key == "DESCRIPTION") {
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    HV_TRY(s.Description(ToEngineText(text)));
    return Relabel(host, 2059, s.Description(), s.ID());
  }
  if (Key == "COLOR") {
    HV_ASSIGN(const std::int32_t color, AsLong(grid, NewValue));
    return s.Color(color);
  }
  if (Key == "TYPE") {
    HV_ASSIGN(const std::int32_t type, AsLong(grid, NewValue));
    // Selecting the current type again returns before the setter and the refill of the rows.
    if (type == s.Type()) return {};
    HV_TRY(s.Type(static_cast<hv::hvShapeType>(type)));
    // Runs after the type is stored, since FillShapeGeometry reads it from the shape.
    return FillShapeGeometry(grid, s, true);
  }
  if (Key == "FILLED" || Key == "CLOSED") {
    HV_ASSIGN(const bool value, AsBoolean(grid, NewValue));
    return Key == "FILLED" ? s.Filled(value) : s.Closed(value);
  }
  // The two point headings hold no coordinates themselves, so the x and y rows below them are read
  // and written to the point together.
  if (Key == "START") return WritePointFromRows(grid, "STARTX", "STARTY", s.StartPoint());
  if (Key == "END") return WritePointFromRows(grid, "ENDX", "ENDY", s.EndPoint());
  const QStringList singles = {"STARTX", "STARTY", "ENDX", "ENDY", "SIZEX", "SIZEY", "RADIUS", "ROTATION"};
  // Filters the key before the conversion, so an unknown row is ignored and not reported as a bad
  // number.
  if (!singles.contains(Key)) return {};
  HV_ASSIGN(const float value, AsSingle(grid, NewValue));
  if (Key.startsWith("START") || Key.startsWith("END")) {
    // The prefix picks the point and the last letter the coordinate: ENDY does not start with
    // START, so it takes the end point, and as it does not end in X the value goes to y. The bare
    // START and END keys have returned above.
    HV_ASSIGN(const auto point, Key.startsWith("START") ? s.StartPoint() : s.EndPoint());
    return Key.endsWith('X') ? point->x(value) : point->y(value);
  }
  if (Key == "SIZEX") return s.SizeX(value);
  if (Key == "SIZEY") return s.SizeY(value);
  if (Key == "RADIUS") return s.Radius(value);
  // Only ROTATION is left of the listed keys. A key added to the list without a test above would
  // end up here and turn the shape.
  return s.Orientation(value);
}

}  // namespace

void ModifyShapeProperty(SheetGrid& grid, SheetHost& host, hv::Shape& shape, const QString& Key,
                         const QVariant& NewValue, bool& Cancel) {
  // The status of Apply goes straight to Conclude with the key and Cancel, whether the edit
  // succeeded or failed.
  Conclude(grid, host, Key, Apply(grid, host, shape, Key, NewValue), Cancel);
}

}  // namespace mdlShape
