// The mask sheet and the rows of its boundaries.
#include "varizove/sheets/mask_sheet.h"

#include "engine/geometry/point3d.h"

namespace mdlMask {

using namespace mdlSheet;
using namespace hv::browser;

// The row's value is the boundary type as a number, so the items have to stay in the order of
// those numbers. The type row of either boundary uses this list.
hv::Status AddBoundaryTypeItems(SheetGrid& grid, SheetHost& host, int row) {
  for (const std::int32_t text : {84, 86, 87, 89}) HV_TRY(grid.AddItemList(row, host.Text(text)));
  return {};
}

// The outside boundary is fetched before the INSIDE heading is added, because its type decides
// whether that heading shows. With an undefined outside the heading is hidden, yet the inside rows
// are added all the same: ChangeType can only show rows that exist.
hv::Status FillMaskProperties(SheetGrid& grid, SheetHost& host, hv::Mask& mask, int mode) {
  grid.Clear();
  const bool d = Design(mode);
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddObjectRow(grid, "Mask"));
  HV_TRY(AddDescriptionRow(grid, host, mask.Description()));
  HV_TRY(AddRow(grid, 2, "ENABLED", host.Text(63), mask.Enabled(), hvChecked, hvNone, 0, d).status());
  HV_TRY(AddColorRow(grid, host, mask.Color(), d));
  HV_TRY(AddRow(grid, 1, "BOUNDARIES", host.Text(1903), QString(), hvStatic, hvNone, 0, d).status());
  HV_TRY(AddRow(grid, 3, "OUTSIDE", host.Text(1904), QString(), hvStatic, hvNone, 0, d).status());
  HV_ASSIGN(const auto outside, mask.Boundary(hv::hvOutsideBoundary));
  HV_TRY(FillBoundaryRows(grid, host, *outside, "E", mode));
  HV_TRY(AddRow(grid, 3, "INSIDE", host.Text(1905), QString(), hvStatic, hvNone, 0, d,
                outside->Type() != hv::hvUndefinedBoundary)
             .status());
  HV_ASSIGN(const auto inside, mask.Boundary(hv::hvInsideBoundary));
  HV_TRY(FillBoundaryRows(grid, host, *inside, "I", mode));
  grid.Update();
  return {};
}

// Adds the same rows for either boundary, told apart by the prefix: "E" gives ESTARTX, "I" gives
// ISTARTX. Every row is added whatever the type, since a later change of type shows and hides rows
// but adds none.
hv::Status FillBoundaryRows(SheetGrid& grid, SheetHost& host, hv::Boundary& boundary, const QString& p,
                            int mode) {
  const bool d = Design(mode);
  const hv::hvBoundaryType type = boundary.Type();
  const bool rectangle = type == hv::hvRectangularBoundary;
  const bool circle = type == hv::hvCircularBoundary;
  const bool polyline = type == hv::hvPolylineBoundary;
  const bool placed = rectangle || circle;  // has a start point and sizes

  HV_ASSIGN(const int typeRow,
            AddRow(grid, 4, p + "TYPE", host.Text(65), static_cast<int>(type), hvStatic, hvCombo, 0, d));
  HV_TRY(AddBoundaryTypeItems(grid, host, typeRow));
  HV_TRY(AddRow(grid, 5, p + "GEOMETRY", host.Text(79), QString(), hvStatic, hvNone, 0, d,
                type != hv::hvUndefinedBoundary)
             .status());

  // Only what the current type uses is read from the boundary; the other figures stay 0. A circle,
  // for instance, reads its start point and radius and leaves both sizes and the orientation at 0.
  float x = 0, y = 0, sizeX = 0, sizeY = 0, radius = 0, orientation = 0;
  std::int32_t count = 0;
  if (placed) {
    HV_ASSIGN(const auto start, boundary.StartPoint());
    x = start->x();
    y = start->y();
  }
  if (rectangle) {
    HV_ASSIGN(sizeX, boundary.SizeX());
    HV_ASSIGN(sizeY, boundary.SizeY());
    HV_ASSIGN(orientation, boundary.Orientation());
  }
  if (circle) {
    HV_ASSIGN(radius, boundary.Radius());
  }
  if (polyline) {
    HV_ASSIGN(count, boundary.Count());
  }

  // The row is found by its prefixed key, but the range is chosen by the bare name, so RADIUS gets
  // the same range in both boundaries.
  auto add = [&](int level, const char* name, std::int32_t label, const QVariant& value, hvStyle style,
                 hvExtStyle ext, int format, bool visible) {
    HV_TRY(AddRow(grid, level, p + name, host.Text(label), value, style, ext, format, d, visible).status());
    return SetQuantityRange(grid, p + name, QString::fromLatin1(name));
  };
  // The heading carries the visibility while its two coordinates are added as visible. ChangeType
  // relies on this: it switches START alone and does not touch STARTX or STARTY. ORIENTATION and
  // ROTATION work the same way.
  HV_TRY(add(7, "START", 1906, host.Text(58), hvStatic, hvButton, 0, placed));
  HV_TRY(add(8, "STARTX", 55, x, hvSingle, hvNone, 3, true));
  HV_TRY(add(8, "STARTY", 56, y, hvSingle, hvNone, 3, true));
  HV_TRY(add(7, "SIZE", placed ? 133 : 67, QString(), hvStatic, hvNone, 0, placed));
  HV_TRY(add(8, "SIZEX", circle ? 1907 : 72, sizeX, hvSingle, hvNone, 3, !circle));
  HV_TRY(add(8, "SIZEY", circle ? 1908 : 73, sizeY, hvSingle, hvNone, 3, !circle));
  HV_TRY(add(8, "RADIUS", 1901, radius, hvSingle, hvNone, 3, !rectangle));
  HV_TRY(add(7, "ORIENTATION", 68, QString(), hvStatic, hvNone, 0, rectangle));
  HV_TRY(add(8, "ROTATION", 69, orientation, hvSingle, hvButton, 3, true));
  // A polyline shows its number of points as a static value. For other types the row is added
  // hidden and empty, ready for ChangeType to show it and write the count.
  if (polyline) return add(6, "POINTS", 1902, count, hvStatic, hvNone, 0, true);
  return add(6, "POINTS", 1902, QString(), hvStatic, placed ? hvButton : hvNone, 0, false);
}

namespace {

// The type is read back after the write, so the rows follow what the boundary holds and not what
// was asked for. The values of the new shape are then fetched and shown, since its rows may still
// hold the zeros of the first fill.
hv::Status ChangeType(SheetGrid& grid, hv::Boundary& b, const QString& p, std::int32_t newType) {
  HV_TRY(b.Type(static_cast<hv::hvBoundaryType>(newType)));
  const hv::hvBoundaryType type = b.Type();
  const bool rectangle = type == hv::hvRectangularBoundary;
  const bool circle = type == hv::hvCircularBoundary;
  const bool polyline = type == hv::hvPolylineBoundary;
  // An inside boundary depends on the outside one, so a change of the outside type alone switches
  // the INSIDE heading.
  if (p == "E") HV_TRY(grid.SetShowed(true, "INSIDE", type != hv::hvUndefinedBoundary));
  HV_TRY(grid.SetShowed(true, p + "GEOMETRY", type != hv::hvUndefinedBoundary));
  HV_TRY(grid.SetShowed(true, p + "START", rectangle || circle));
  HV_TRY(grid.SetShowed(true, p + "SIZE", rectangle || circle));
  HV_TRY(grid.SetShowed(true, p + "ORIENTATION", rectangle));
  HV_TRY(grid.SetShowed(true, p + "SIZEX", rectangle));
  HV_TRY(grid.SetShowed(true, p + "SIZEY", rectangle));
  HV_TRY(grid.SetShowed(true, p + "RADIUS", circle));
  HV_TRY(grid.SetShowed(true, p + "POINTS", polyline));
  if (rectangle) {
    HV_ASSIGN(const float sizeX, b.SizeX());
    HV_ASSIGN(const float sizeY, b.SizeY());
    HV_ASSIGN(const float orientation, b.Orientation());
    HV_TRY(grid.SetValue(true, p + "SIZEX", sizeX));
    HV_TRY(grid.SetValue(true, p + "SIZEY", sizeY));
    return grid.SetValue(true, p + "ROTATION", orientation);
  }
  if (circle) {
    HV_ASSIGN(const float radius, b.Radius());
    return grid.SetValue(true, p + "RADIUS", radius);
  }
  if (polyline) {
    HV_ASSIGN(const std::int32_t count, b.Count());
    return grid.SetValue(true, p + "POINTS", count);
  }
  return {};
}

hv::Status ApplyBoundary(SheetGrid& grid, hv::Boundary& b, const QString& Key, const QString& p,
                         const QVariant& NewValue) {
  if (Key == p + "TYPE") {
    HV_ASSIGN(const std::int32_t type, AsLong(grid, NewValue));
    // Picking the current type again changes nothing and leaves the rows as they are.
    if (type == b.Type()) return {};
    return ChangeType(grid, b, p, type);
  }
  if (Key == p + "START") {
    return WritePointFromRows(grid, p + "STARTX", p + "STARTY", b.StartPoint());
  }
  // A key that lacks the prefix becomes an empty name, which is not in the list, so it is accepted
  // without effect. ERADIUS with prefix "E" becomes RADIUS and goes on to the conversion.
  const QString name = Key.startsWith(p) ? Key.mid(p.size()) : QString();
  const QStringList singles = {"STARTX", "STARTY", "SIZEX", "SIZEY", "RADIUS", "ROTATION"};
  if (!singles.contains(name)) return {};
  HV_ASSIGN(const float value, AsSingle(grid, NewValue));
  if (name == "STARTX" || name == "STARTY") {
    HV_ASSIGN(const auto start, b.StartPoint());
    return name == "STARTX" ? start->x(value) : start->y(value);
  }
  if (name == "SIZEX") return b.SizeX(value);
  if (name == "SIZEY") return b.SizeY(value);
  if (name == "RADIUS") return b.Radius(value);
  // ROTATION is the last name left; it sets the boundary's orientation.
  return b.Orientation(value);
}

}  // namespace

// Cancel is written only on a refusal. After a success it keeps its earlier value and the status
// bar is not cleared, which is left to the caller.
void ModifyBoundaryProperty(SheetGrid& grid, SheetHost& host, hv::Boundary& boundary, const QString& Key,
                            const QString& prefix, const QVariant& NewValue, bool& Cancel) {
  if (ApplyBoundary(grid, boundary, Key, prefix, NewValue).failed()) Refuse(host, Cancel);
}

void ModifyMaskProperty(SheetGrid& grid, SheetHost& host, hv::Mask& mask, const QString& Key,
                        const QVariant& NewValue, bool& Cancel) {
  // These keys must be sorted out before the prefix is taken. ENABLED begins with "E" and would
  // otherwise pass for a row of the outside boundary, where NABLED matches nothing and the edit
  // would be accepted but lost.
  if (Key == "DESCRIPTION" || Key == "ENABLED" || Key == "COLOR") {
    auto apply = [&]() -> hv::Status {
      if (Key == "DESCRIPTION") {
        HV_ASSIGN(const QString text, AsText(grid, NewValue));
        HV_TRY(mask.Description(ToEngineText(text)));
        return Relabel(host, 1909, mask.Description(), mask.ID());
      }
      if (Key == "ENABLED") {
        HV_ASSIGN(const bool enabled, AsBoolean(grid, NewValue));
        return mask.Enabled(enabled);
      }
      HV_ASSIGN(const std::int32_t color, AsLong(grid, NewValue));
      return mask.Color(color);
    };
    Conclude(grid, host, Key, apply(), Cancel);
    return;
  }
  // Any other key is a boundary's: "E" the outside one, anything else the inside one.
  const QString prefix = Key.left(1);
  const auto boundary = mask.Boundary(prefix == "E" ? hv::hvOutsideBoundary : hv::hvInsideBoundary);
  if (!boundary.ok()) return Refuse(host, Cancel);
  // A flag of its own, starting at false, tells how this edit ended whatever Cancel held on entry.
  // The message is cleared only when it stays false.
  bool refused = false;
  ModifyBoundaryProperty(grid, host, **boundary, Key, prefix, NewValue, refused);
  if (refused)
    Cancel = true;  // the refusal's text stays in the status bar
  else
    host.ShowMessage(QString(), kMessageClear);
}

}  // namespace mdlMask
