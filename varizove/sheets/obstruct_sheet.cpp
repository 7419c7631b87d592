// The obstruction sheet: a box (start, sizes, orientation) or a curtain
// (closed flag, points, height), the geometry rows following the type.
#include "varizove/sheets/obstruct_sheet.h"

#include "engine/geometry/point3d.h"

namespace mdlObstruct {

using namespace mdlSheet;
using namespace hv::browser;

// Builds the sheet in any mode; the mode only decides the flag d that is passed on with the rows.
// All geometry rows are added whatever the type, so that a later change of type only has to show,
// hide and refill them.
hv::Status FillObstructProperties(SheetGrid& grid, SheetHost& host, hv::Obstruct& obstruct, int mode) {
  grid.Clear();
  const bool d = Design(mode);
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddObjectRow(grid, "Obstruct"));
  HV_TRY(AddDescriptionRow(grid, host, obstruct.Description(), d));
  HV_TRY(AddRow(grid, 2, "ENABLED", host.Text(63), obstruct.Enabled(), hvChecked, hvNone, 0, d).status());
  HV_TRY(AddColorRow(grid, host, obstruct.Color(), d));
  // The type's numeric value is used directly as the list position, and Apply casts the position
  // back. The three texts added next must therefore stay in the order of hv::hvObstructType.
  HV_ASSIGN(const int type, AddRow(grid, 2, "TYPE", host.Text(65), static_cast<int>(obstruct.Type()),
                                   hvStatic, hvCombo, 0, d));
  for (const std::int32_t text : {84, 2801, 2802}) HV_TRY(grid.AddItemList(type, host.Text(text)));
  // The values here are placeholders. FillObstructGeometry later switches GEOMETRY and the rows of
  // levels 2 and 3, while the level 4 rows keep the visible flag given here. A new level 4 row
  // therefore needs true, and its heading false.
  const struct {
    int level;
    const char* key;
    std::int32_t label;
    QVariant value;
    hvStyle style;
    hvExtStyle ext;
    int format;
    bool visible;
  } rows[] = {{1, "GEOMETRY", 2803, QString(), hvStatic, hvNone, 0, false},
              {3, "START", 2804, host.Text(58), hvStatic, hvButton, 0, false},
              {4, "STARTX", 55, 0, hvSingle, hvNone, 3, true},
              {4, "STARTY", 56, 0, hvSingle, hvNone, 3, true},
              {4, "STARTZ", 57, 0, hvSingle, hvNone, 3, true},
              // Without a button: no row-button action exists for the sizes.
              {3, "SIZE", 133, QString(), hvStatic, hvNone, 0, false},
              {4, "SIZEX", 952, 0, hvSingle, hvNone, 3, true},
              {4, "SIZEY", 953, 0, hvSingle, hvNone, 3, true},
              {4, "SIZEZ", 954, 0, hvSingle, hvNone, 3, true},
              {3, "ORIENTATION", 68, QString(), hvStatic, hvNone, 0, false},
              {4, "ROTATION", 69, 0, hvSingle, hvButton, 3, true},
              {4, "SLOPE", 70, 0, hvSingle, hvNone, 3, true},
              {4, "BANKING", 71, 0, hvSingle, hvNone, 3, true},
              {2, "CLOSED", 2809, false, hvChecked, hvCombo, 0, false},
              {2, "POINTS", 2810, QString(), hvStatic, hvNone, 0, false},
              {2, "HEIGHT", 2811, 0, hvSingle, hvNone, 3, false}};
  for (const auto& r : rows)
    HV_TRY(AddRow(grid, r.level, r.key, host.Text(r.label), r.value, r.style, r.ext, r.format, d, r.visible)
               .status());
  // Comes after the loop because it finds the rows by key, and before Update so that the values
  // are in place by then.
  HV_TRY(FillObstructGeometry(grid, obstruct, false));
  grid.Update();
  return {};
}

// Makes the geometry rows match the obstruction's current type. It is used with refresh false
// while the sheet is built and with refresh true after an edit of the type. The first failure ends
// it, and rows switched before that stay switched.
hv::Status FillObstructGeometry(SheetGrid& grid, hv::Obstruct& obstruct, bool refresh) {
  // For an undefined type only the GEOMETRY heading is hidden. The rows below it are neither
  // switched nor refilled.
  if (obstruct.Type() == hv::hvUndefinedObstruct) return grid.SetShowed(refresh, "GEOMETRY", false);
  HV_TRY(grid.SetShowed(refresh, "GEOMETRY", true));
  if (obstruct.Type() == hv::hvBoxObstruct) {
    // The curtain's rows are hidden explicitly, since the sheet may have shown a curtain before
    // the type was changed.
    for (const char* key : {"POINTS", "CLOSED", "HEIGHT"}) HV_TRY(grid.SetShowed(refresh, key, false));
    HV_TRY(grid.SetShowed(refresh, "START", true));
    HV_ASSIGN(const auto start, obstruct.StartPoint());
    HV_TRY(grid.SetValue(refresh, "STARTX", start->x()));
    HV_TRY(grid.SetValue(refresh, "STARTY", start->y()));
    HV_TRY(grid.SetValue(refresh, "STARTZ", start->z()));
    HV_TRY(grid.SetShowed(refresh, "SIZE", true));
    // All three sizes are read before the first is written, so a failed read does not leave new
    // and old sizes mixed in the rows.
    HV_ASSIGN(const float sizeX, obstruct.SizeX());
    HV_ASSIGN(const float sizeY, obstruct.SizeY());
    HV_ASSIGN(const float sizeZ, obstruct.SizeZ());
    HV_TRY(grid.SetValue(refresh, "SIZEX", sizeX));
    HV_TRY(grid.SetValue(refresh, "SIZEY", sizeY));
    HV_TRY(grid.SetValue(refresh, "SIZEZ", sizeZ));
    HV_TRY(grid.SetShowed(refresh, "ORIENTATION", true));
    HV_ASSIGN(const float orientation, obstruct.Orientation());
    HV_ASSIGN(const float slope, obstruct.Slope());
    HV_ASSIGN(const float banking, obstruct.Banking());
    HV_TRY(grid.SetValue(refresh, "ROTATION", orientation));
    HV_TRY(grid.SetValue(refresh, "SLOPE", slope));
    return grid.SetValue(refresh, "BANKING", banking);
  }
  // Reached by any type that is neither undefined nor a box, so a further type would be shown as a
  // curtain until it gets a branch of its own.
  for (const char* key : {"START", "SIZE", "ORIENTATION"}) HV_TRY(grid.SetShowed(refresh, key, false));
  HV_ASSIGN(const bool closed, obstruct.Closed());
  HV_ASSIGN(const std::int32_t points, obstruct.CountInPolyline());
  // A curtain keeps its height in SizeZ. The HEIGHT row and the box's SIZEZ row are two views of
  // that one field, and Apply writes both to it.
  HV_ASSIGN(const float height, obstruct.SizeZ());
  HV_TRY(grid.SetShowed(refresh, "CLOSED", true));
  HV_TRY(grid.SetValue(refresh, "CLOSED", closed));
  HV_TRY(grid.SetShowed(refresh, "POINTS", true));
  HV_TRY(grid.SetValue(refresh, "POINTS", points));
  HV_TRY(grid.SetShowed(refresh, "HEIGHT", true));
  return grid.SetValue(refresh, "HEIGHT", height);
}

namespace {

// Writes one edited row to the obstruction. Unknown keys change nothing and count as success, and
// a failed conversion returns before any setter is called.
hv::Status Apply(SheetGrid& grid, SheetHost& host, hv::Obstruct& o, const QString& Key,
                 const QVariant& NewValue) {
  if (Key == "DESCRIPTION") {
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    HV_TRY(o.Description(ToEngineText(text)));
    return Relabel(host, 2812, o.Description(), o.ID());
  }
  if (Key == "ENABLED" || Key == "CLOSED") {
    HV_ASSIGN(const bool value, AsBoolean(grid, NewValue));
    return Key == "ENABLED" ? o.Enabled(value) : o.Closed(value);
  }
  if (Key == "COLOR") {
    HV_ASSIGN(const std::int32_t color, AsLong(grid, NewValue));
    return o.Color(color);
  }
  if (Key == "TYPE") {
    HV_ASSIGN(const std::int32_t type, AsLong(grid, NewValue));
    // Choosing the same type again ends here, without calling the setter or refilling the geometry
    // rows.
    if (type == o.Type()) return {};
    HV_TRY(o.Type(static_cast<hv::hvObstructType>(type)));
    // The type has to be stored first, because the rows are chosen from o.Type() and not from the
    // edited value.
    return FillObstructGeometry(grid, o, true);
  }
  if (Key == "START") {
    // Takes x and y from their rows. STARTZ is not passed, so z changes only through its own row.
    return WritePointFromRows(grid, "STARTX", "STARTY", o.StartPoint());
  }
  const QStringList singles = {"STARTX", "STARTY", "STARTZ", "ROTATION", "SLOPE",
                               "BANKING", "SIZEX", "SIZEY", "SIZEZ", "HEIGHT"};
  // Keys outside the list leave before the conversion, so their value is never parsed as a number.
  if (!singles.contains(Key)) return {};
  HV_ASSIGN(const float value, AsSingle(grid, NewValue));
  // The bare START key has returned above, so only the three coordinate keys arrive here, and
  // STARTZ is what remains after the two tests.
  if (Key.startsWith("START")) {
    HV_ASSIGN(const auto start, o.StartPoint());
    if (Key == "STARTX") return start->x(value);
    if (Key == "STARTY") return start->y(value);
    return start->z(value);
  }
  if (Key == "ROTATION") return o.Orientation(value);
  if (Key == "SLOPE") return o.Slope(value);
  if (Key == "BANKING") return o.Banking(value);
  if (Key == "SIZEX") return o.SizeX(value);
  if (Key == "SIZEY") return o.SizeY(value);
  return o.SizeZ(value);  // "SIZEZ" and "HEIGHT" alike
}

}  // namespace

void ModifyObstructProperty(SheetGrid& grid, SheetHost& host, hv::Obstruct& obstruct, const QString& Key,
                            const QVariant& NewValue, bool& Cancel) {
  // Apply runs first and its status goes to Conclude together with the key and Cancel, so the
  // outcome of an edit is handled in one place.
  Conclude(grid, host, Key, Apply(grid, host, obstruct, Key, NewValue), Cancel);
}

}  // namespace mdlObstruct
