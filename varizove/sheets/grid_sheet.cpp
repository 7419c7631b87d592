// The calculation-grid sheet. The rows are added once; UpdateGridRows then
// writes, shows, relabels and enables them by key, and every edit reaches the
// rows it changes by key, so the layout of a type change is made in place.
#include "varizove/sheets/grid_sheet.h"

#include <vector>

#include "engine/geometry/directions.h"
#include "engine/geometry/point3d.h"
#include "varizove/services/catalogue_procedures.h"

namespace mdlGrid {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Text number handed to Relabel when the description of a grid changes.
constexpr std::int32_t kGridText = 1850;

// The check rows of the calculation kinds and their bits, in row order.
constexpr struct {
  const char* key;
  std::int32_t code;
} kKinds[] = {{"ILLUMINANCE", hv::hvIlluminance},  {"LUMINANCE", hv::hvLuminance},
              {"INTENSITY", hv::hvIntensity},      {"RADIAL", hv::hvRadialIlluminance},
              {"HEMISPHERIC", hv::hvHemiSpheric},  {"HEMICYLINDRIC", hv::hvHemiCylindric},
              {"ILE", hv::hvILE}};

// The three facet components are enabled or disabled together. Callers pass true only for a facet
// of free orientation, the one case in which Apply accepts a typed component.
hv::Status EnableVector(SheetGrid& browser, bool refresh, bool enabled) {
  for (const char* key : {"A1", "A2", "A3"}) HV_TRY(browser.SetActived(refresh, key, enabled));
  return {};
}

// Builds the row keys from the prefix: "START" writes STARTX, STARTY and STARTZ. A new point on
// the sheet therefore needs three rows named in this way.
hv::Status SetPoint(SheetGrid& browser, bool refresh, const QString& prefix, const hv::Point3D& point) {
  HV_TRY(browser.SetValue(refresh, prefix + "X", point.x()));
  HV_TRY(browser.SetValue(refresh, prefix + "Y", point.y()));
  return browser.SetValue(refresh, prefix + "Z", point.z());
}

// An entry that cannot be read becomes 0 instead of being dropped, so the list keeps the count and
// positions of the engine's directions.
std::vector<float> DirectionList(const hv::Directions& directions) {
  std::vector<float> list;
  for (std::int32_t i = 0; i < directions.Count(); ++i) list.push_back(directions.At_(i).value_or(0.0f));
  return list;
}

}  // namespace

// Adds eight items, texts 1801 to 1808, to the NORMAL row. The value of that row is the facet's
// orientation code as an integer.
hv::Status FillFacetCodeItems(SheetGrid& browser, SheetHost& host, int row) {
  for (std::int32_t text = 1801; text <= 1808; ++text) HV_TRY(browser.AddItemList(row, host.Text(text)));
  return {};
}

// Builds the sheet in two passes: every row is added first, mostly with a placeholder value, then
// UpdateGridRows writes the grid's figures by key. Rows must exist before that second pass, and a
// key added to the table needs a matching write there and a branch in Apply if it can be edited.
hv::Status FillGridProperties(SheetGrid& browser, SheetHost& host, hv::Grid& grid, int mode) {
  browser.Clear();
  const bool d = Design(mode);
  HV_TRY(AddGeneralRow(browser, host));
  HV_TRY(AddObjectRow(browser, "Grid"));
  HV_TRY(AddDescriptionRow(browser, host, grid.Description()));
  HV_TRY(AddRow(browser, 2, "ENABLED", host.Text(63), grid.Enabled(), hvChecked, hvNone, 0, d).status());
  HV_TRY(AddRow(browser, 2, "SCALEOFLABEL", host.Text(1828), grid.ScaleOfLabel(), hvSingle, hvNone, 2, d)
             .status());
  HV_TRY(AddRow(browser, 2, "MASKSON", host.Text(1829), grid.MasksON(), hvChecked, hvNone, 0, d).status());
  HV_TRY(AddColorRow(browser, host, grid.Color(), d));
  // The row number is kept because list items are added by row, while values are later written by
  // key.
  HV_ASSIGN(const int typeRow, AddRow(browser, 2, "TYPE", host.Text(65), static_cast<int>(grid.Type()),
                                      hvStatic, hvCombo, 0, d));
  // No item for the free type: a free grid's value matches none.
  for (const std::int32_t text : {84, 85, 86, 87}) HV_TRY(browser.AddItemList(typeRow, host.Text(text)));

  const QString pick = host.Text(58);
  // Values here are placeholders, such as 0, false or the pick text, until UpdateGridRows replaces
  // them. The rows whose last field is false are OFFSET and the section heads, and UpdateGridRows
  // switches each of those by the state of the grid. SIZEX and SIZEY are never enabled because
  // they are derived from spacing and count.
  const TableRow rows[] = {
      {1, "RESULT", 1809, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {2, "ILLUMINANCE", 1830, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "LUMINANCE", 1831, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "INTENSITY", 1832, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "RADIAL", 1833, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "HEMISPHERIC", 1835, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "HEMICYLINDRIC", 1834, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "ILE", 1880, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {1, "FACET", 1810, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {2, "NORMAL", 1811, 0, hvStatic, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "A1", 1836, 0, hvSingle, hvNone, 2, Enabling::Always, true},
      {2, "A2", 1837, 0, hvSingle, hvNone, 2, Enabling::Always, true},
      {2, "A3", 1838, 0, hvSingle, hvNone, 2, Enabling::Always, true},
      {1, "DIRECTIONS", 1839, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {2, "DVALUES", 1840, QString(), hvStatic, hvButton, 0, Enabling::DesignOnly, true},
      {1, "GEOMETRY", 79, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {3, "START", 1841, pick, hvStatic, hvButton, 0, Enabling::DesignOnly, true},
      {4, "STARTX", 55, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "STARTY", 56, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "STARTZ", 57, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {3, "ORIENTATION", 68, QString(), hvStatic, hvNone, 0, Enabling::Always, true},
      {4, "ROTATION", 69, 0, hvSingle, hvButton, 3, Enabling::DesignOnly, true},
      {4, "SLOPE", 70, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "BANKING", 71, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {3, "SIZE", 133, QString(), hvStatic, hvNone, 0, Enabling::Always, true},
      {4, "OFFSET", 78, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, false},
      {4, "SPACEX", 76, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "SPACEY", 77, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "COUNTX", 74, 0, hvLong, hvNone, 3, Enabling::DesignOnly, true},
      {4, "COUNTY", 75, 0, hvLong, hvNone, 3, Enabling::DesignOnly, true},
      {4, "SIZEX", 72, 0, hvSingle, hvNone, 3, Enabling::Never, true},
      {4, "SIZEY", 73, 0, hvSingle, hvNone, 3, Enabling::Never, true},
      {1, "ROAD", 1842, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {2, "RTABLE", 1843, QString(), hvText, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "QO", 1844, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {1, "OBSERVER", 1845, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {2, "MOBILE", 1846, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {2, "GLOBAL", 1847, false, hvChecked, hvCombo, 0, Enabling::DesignOnly, true},
      {3, "POSITION", 54, pick, hvStatic, hvButton, 0, Enabling::DesignOnly, true},
      {4, "OBSERVERX", 55, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "OBSERVERY", 56, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "OBSERVERZ", 57, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {1, "ILEDETAIL", 1881, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {2, "MF", 1882, 1, hvSingle, hvNone, 2, Enabling::DesignOnly, true},
      {3, "BELOW", 1883, QString(), hvStatic, hvButton, 0, Enabling::DesignOnly, true},
      {4, "BELOWX", 55, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "BELOWY", 56, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "BELOWZ", 57, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true}};
  for (const TableRow& r : rows) {
    HV_ASSIGN(const int row, AddTableRow(browser, r, host.Text(r.label), mode));
    // The keys are plain character pointers, so they are wrapped to compare their text and not
    // their addresses. These two rows need their list items as soon as their row number is known.
    if (QLatin1String(r.key) == QLatin1String("NORMAL")) HV_TRY(FillFacetCodeItems(browser, host, row));
    if (QLatin1String(r.key) == QLatin1String("RTABLE"))
      mdlGlobal::FillRTableItems(browser, row, host.FixtureManager());
  }
  // Refresh is false while the sheet is being built; the one browser.Update() below follows when
  // all rows and values are in place.
  HV_TRY(UpdateGridRows(browser, host, grid, false, mode));
  browser.Update();
  return {};
}

// Brings all type-dependent rows in line with the grid. FillGridProperties calls it without
// refresh after adding the rows, and Apply calls it with refresh after a type change. It stops at
// the first failing read or write, so rows handled earlier keep their new state. The sections are
// independent: each reads its engine object only when its calculation is switched on.
hv::Status UpdateGridRows(SheetGrid& browser, SheetHost& host, hv::Grid& grid, bool refresh, int mode) {
  const bool d = Design(mode);
  const hv::hvGridType type = grid.Type();
  // An undefined grid has nothing to show beyond the general rows, so the sections are hidden and
  // none of its figures are read.
  if (type == hv::hvUndefinedGrid)
    return ShowRows(browser, refresh,
                    {"RESULT", "GEOMETRY", "FACET", "DIRECTIONS", "ROAD", "OBSERVER", "ILEDETAIL"}, false);

  HV_TRY(browser.SetShowed(refresh, "RESULT", true));
  for (const auto& kind : kKinds) {
    // The check boxes are read back from the grid, so a calculation that a type change switched on
    // or off is shown correctly.
    HV_ASSIGN(const bool on, grid.Calculation(kind.code));
    HV_TRY(browser.SetValue(refresh, kind.key, on));
  }

  HV_ASSIGN(const bool illuminance, grid.Calculation(hv::hvIlluminance));
  HV_TRY(browser.SetShowed(refresh, "FACET", illuminance));
  // The facet matters to the sheet only with illuminance. When it is off the section is hidden and
  // its old row values stay in place, to be rewritten by ApplyCalculation when it is switched on
  // again.
  if (illuminance) {
    HV_ASSIGN(const auto facet, grid.Facet());
    HV_TRY(browser.SetValue(refresh, "NORMAL", static_cast<int>(facet->Code())));
    HV_ASSIGN(const float a1, facet->A1());
    HV_ASSIGN(const float a2, facet->A2());
    HV_ASSIGN(const float a3, facet->A3());
    HV_TRY(browser.SetValue(refresh, "A1", a1));
    HV_TRY(browser.SetValue(refresh, "A2", a2));
    HV_TRY(browser.SetValue(refresh, "A3", a3));
    // Both conditions are needed: the mode must allow edits and the facet must be free. With any
    // other orientation code the vector is display only.
    HV_TRY(EnableVector(browser, refresh, d && facet->Code() == hv::hvFreeOrientation));
  }

  HV_ASSIGN(const bool semiCylindrical, grid.Calculation(hv::hvHemiCylindric));
  HV_TRY(browser.SetShowed(refresh, "DIRECTIONS", semiCylindrical));
  // DVALUES holds the whole list of directions as one text, which Apply parses back into numbers
  // when it is edited.
  if (semiCylindrical) {
    HV_ASSIGN(const auto directions, grid.Directions());
    HV_TRY(browser.SetValue(refresh, "DVALUES", DirectionsText(DirectionList(*directions), false, browser.DecimalSeparator())));
  }

  HV_TRY(browser.SetShowed(refresh, "GEOMETRY", true));
  HV_ASSIGN(const auto start, grid.StartPoint());
  HV_TRY(SetPoint(browser, refresh, "START", *start));
  HV_ASSIGN(const float orientation, grid.Orientation());
  HV_ASSIGN(const float slope, grid.Slope());
  HV_ASSIGN(const float banking, grid.Banking());
  HV_TRY(browser.SetValue(refresh, "ROTATION", orientation));
  HV_TRY(browser.SetValue(refresh, "SLOPE", slope));
  HV_TRY(browser.SetValue(refresh, "BANKING", banking));
  HV_ASSIGN(const Layout layout, ReadLayout(grid, grid.Type() == hv::hvFreeGrid));
  HV_TRY(browser.SetValue(refresh, "SPACEX", layout.spaceX));
  HV_TRY(browser.SetValue(refresh, "SPACEY", layout.spaceY));
  HV_TRY(browser.SetValue(refresh, "COUNTX", layout.countX));
  HV_TRY(browser.SetValue(refresh, "COUNTY", layout.countY));
  // The sizes come from the spacing and count just read, so they are written after the layout and
  // must be renewed whenever either figure changes; ShowSizes does that for single edits.
  HV_TRY(browser.SetValue(refresh, "SIZEX", DerivedSize(layout.spaceX, layout.countX)));
  HV_TRY(browser.SetValue(refresh, "SIZEY", DerivedSize(layout.spaceY, layout.countY)));

  // The second direction has two sets of labels: 77, 75 and 73 for linear and rectangular grids,
  // 1813 to 1815 for the others. Since the SPACEY, COUNTY and SIZEY rows show only for rectangular
  // and polar grids, the second set is seen on polar grids.
  const bool straight = type == hv::hvLinearGrid || type == hv::hvRectangularGrid;
  HV_TRY(browser.SetLabel(refresh, "SPACEY", host.Text(straight ? 77 : 1813)));
  HV_TRY(browser.SetLabel(refresh, "COUNTY", host.Text(straight ? 75 : 1814)));
  HV_TRY(browser.SetLabel(refresh, "SIZEY", host.Text(straight ? 73 : 1815)));
  // The offset is read only for a polar grid. Hiding the row in the other branch is needed because
  // a type change reuses the same rows: going from polar to rectangular must take it away again.
  if (type == hv::hvPolarGrid) {
    HV_TRY(browser.SetShowed(refresh, "OFFSET", true));
    HV_ASSIGN(const float offset, grid.Offset());
    HV_TRY(browser.SetValue(refresh, "OFFSET", offset));
  } else {
    HV_TRY(browser.SetShowed(refresh, "OFFSET", false));
  }
  HV_TRY(ShowRows(browser, refresh, {"SPACEX", "COUNTX", "SIZEX"}, true));
  // A linear grid shows the first direction only. For a free grid the second is hidden too.
  HV_TRY(ShowRows(browser, refresh, {"SPACEY", "COUNTY", "SIZEY"},
                  type == hv::hvRectangularGrid || type == hv::hvPolarGrid));

  HV_ASSIGN(const bool luminance, grid.Calculation(hv::hvLuminance));
  HV_TRY(ShowRows(browser, refresh, {"ROAD", "OBSERVER"}, luminance));
  // Observer and road surface are fetched only while luminance is calculated, the same condition
  // that shows their two sections.
  if (luminance) {
    HV_ASSIGN(const auto observer, grid.Observer());
    HV_ASSIGN(const auto road, grid.RoadSurface());
    const bool absolute = observer->AbsolutePosition();
    // Picking a position writes global coordinates, so the button is offered only while the
    // observer's position is absolute.
    HV_TRY(browser.SetActived(refresh, "POSITION", d && absolute));
    HV_TRY(browser.SetValue(refresh, "RTABLE", FromText(road->Number())));
    HV_TRY(browser.SetValue(refresh, "QO", road->Qo()));
    HV_TRY(browser.SetValue(refresh, "MOBILE", observer->Mobile()));
    HV_TRY(browser.SetValue(refresh, "GLOBAL", absolute));
    // A mobile observer locks two rows, the GLOBAL switch and the Y coordinate. ApplyObserver
    // repeats this rule after an edit of MOBILE, so a change to it belongs in both places.
    HV_TRY(browser.SetActived(refresh, "GLOBAL", d && !observer->Mobile()));
    HV_TRY(browser.SetActived(refresh, "OBSERVERY", d && !observer->Mobile()));
    const std::int32_t labels[] = {absolute ? 55 : 582, absolute ? 56 : 583, absolute ? 57 : 584};
    const char* keys[] = {"OBSERVERX", "OBSERVERY", "OBSERVERZ"};
    for (int i = 0; i < 3; ++i) HV_TRY(browser.SetLabel(false, keys[i], host.Text(labels[i])));
    // Coordinates are read in the system the position is defined in. ApplyObserver chooses the
    // system in the same way when it writes, so a figure shown and typed back unchanged refers to
    // the same axes.
    const hv::hvReferenceSystem system = absolute ? hv::hvGlobalSystem : hv::hvLocalSystem;
    HV_TRY(browser.SetValue(refresh, "OBSERVERX", observer->x(system)));
    HV_TRY(browser.SetValue(refresh, "OBSERVERY", observer->y(system)));
    HV_TRY(browser.SetValue(refresh, "OBSERVERZ", observer->z(system)));
  }

  HV_ASSIGN(const bool ile, grid.Calculation(hv::hvILE));
  HV_TRY(browser.SetShowed(refresh, "ILEDETAIL", ile));
  // ILE is the last section. A grid that does not calculate it is finished here, and its
  // maintenance factor and point below the luminaire are not read.
  if (!ile) return {};
  HV_ASSIGN(const float mf, grid.MF());
  HV_ASSIGN(const auto below, grid.PointBelowLuminaire());
  HV_TRY(browser.SetValue(refresh, "MF", mf));
  return SetPoint(browser, refresh, "BELOW", *below);
}

// Rewrites the labels and the three coordinates together, since switching between global and local
// changes both. It reads the observer afresh, so it must be called after the write that changed
// the observer or its surroundings.
hv::Status ShowObserverPosition(SheetGrid& browser, SheetHost& host, hv::Observer& observer) {
  const bool absolute = observer.AbsolutePosition();
  HV_TRY(browser.SetLabel(false, "OBSERVERX", host.Text(absolute ? 55 : 1848)));
  HV_TRY(browser.SetLabel(false, "OBSERVERY", host.Text(absolute ? 56 : 1849)));
  HV_TRY(browser.SetLabel(false, "OBSERVERZ", host.Text(absolute ? 57 : 1816)));
  const hv::hvReferenceSystem system = absolute ? hv::hvGlobalSystem : hv::hvLocalSystem;
  HV_TRY(browser.SetValue(true, "OBSERVERX", observer.x(system)));
  HV_TRY(browser.SetValue(true, "OBSERVERY", observer.y(system)));
  return browser.SetValue(true, "OBSERVERZ", observer.z(system));
}

// All three components are read before the first row is written, so a failed read leaves the old
// vector on the sheet instead of a mixture.
hv::Status ShowFacetVector(SheetGrid& browser, hv::Orientation& facet) {
  HV_ASSIGN(const float a1, facet.A1());
  HV_ASSIGN(const float a2, facet.A2());
  HV_ASSIGN(const float a3, facet.A3());
  HV_TRY(browser.SetValue(true, "A1", a1));
  HV_TRY(browser.SetValue(true, "A2", a2));
  return browser.SetValue(true, "A3", a3);
}

// Shows number and Qo as a pair; ApplyCalculation uses it when luminance is switched on and the
// road section appears.
hv::Status ShowRoadSurface(SheetGrid& browser, hv::RoadSurface& roadSurface) {
  HV_TRY(browser.SetValue(true, "RTABLE", FromText(roadSurface.Number())));
  return browser.SetValue(true, "QO", roadSurface.Qo());
}

// Called by SwitchIle once ILE is on, because the rows of this section were not kept up to date
// while it was hidden.
hv::Status ShowPointBelow(SheetGrid& browser, hv::Grid& grid) {
  HV_ASSIGN(const float mf, grid.MF());
  HV_TRY(browser.SetValue(true, "MF", mf));
  HV_ASSIGN(const auto below, grid.PointBelowLuminaire());
  return SetPoint(browser, true, "BELOW", *below);
}

namespace {

// A count edit: a grid left other than 5 x 3 no longer computes ILE.
hv::Status ApplyIleRule(SheetGrid& browser, hv::Grid& grid) {
  HV_ASSIGN(const std::int32_t countX, grid.CountX());
  HV_ASSIGN(const std::int32_t countY, grid.CountY());
  // Both counts must match: 5 x 3 returns with ILE untouched, while 6 x 3 or 5 x 4 goes on to
  // switch it off and hide its details. The counts are read from the grid, so the new count must
  // be written before this is called.
  if (countX == 5 && countY == 3) return {};
  HV_TRY(grid.Calculation(hv::hvILE, false));
  HV_TRY(browser.SetValue(true, "ILE", false));
  return browser.SetShowed(true, "ILEDETAIL", false);
}

// Recomputes one or both sizes from what the grid now holds, not from the typed text. The flags
// keep an edit of one direction from touching the other.
hv::Status ShowSizes(SheetGrid& browser, hv::Grid& grid, bool x, bool y) {
  if (x) {
    HV_ASSIGN(const float space, grid.SpaceX());
    HV_ASSIGN(const std::int32_t count, grid.CountX());
    HV_TRY(browser.SetValue(true, "SIZEX", DerivedSize(space, count)));
  }
  if (y) {
    HV_ASSIGN(const float space, grid.SpaceY());
    HV_ASSIGN(const std::int32_t count, grid.CountY());
    HV_TRY(browser.SetValue(true, "SIZEY", DerivedSize(space, count)));
  }
  return {};
}

// The ILE test grid: the code and the 5 x 3 counts together, or none of them.
hv::Status SwitchIle(SheetGrid& browser, hv::Grid& grid, bool on) {
  // Switching off drops only the code and the detail rows. The 5 x 3 counts that switching on has
  // set are left as they are.
  if (!on) {
    HV_TRY(grid.Calculation(hv::hvILE, false));
    return browser.SetShowed(true, "ILEDETAIL", false);
  }
  // The former counts must be taken before the writes, because the undo steps below put them back:
  // a 10 x 8 grid whose CountY(3) fails is to return to 10 x 8.
  HV_ASSIGN(const std::int32_t oldX, grid.CountX());
  HV_ASSIGN(const std::int32_t oldY, grid.CountY());
  // Each write is paired with its undo. The undo of the first step is simply false, since
  // ApplyCalculation gets here only when ILE was off before.
  HV_TRY(WriteAll({{[&] { return grid.Calculation(hv::hvILE, true); },
                    [&] { return grid.Calculation(hv::hvILE, false); }},
                   {[&] { return grid.CountX(5); }, [&] { return grid.CountX(oldX); }},
                   {[&] { return grid.CountY(3); }, [&] { return grid.CountY(oldY); }}}));
  HV_TRY(browser.SetShowed(true, "ILEDETAIL", true));
  HV_TRY(ShowPointBelow(browser, grid));
  // The counts are read back and shown, then the sizes that depend on them, because the user
  // changed neither directly and the rows still hold the earlier figures.
  HV_ASSIGN(const std::int32_t countX, grid.CountX());
  HV_TRY(browser.SetValue(true, "COUNTX", countX));
  HV_TRY(ShowSizes(browser, grid, true, false));
  HV_ASSIGN(const std::int32_t countY, grid.CountY());
  HV_TRY(browser.SetValue(true, "COUNTY", countY));
  return ShowSizes(browser, grid, false, true);
}


// Handles the seven check rows. Three of them have no rows that depend on them and return at once;
// the other four also show or hide a section, and when switched on they fill it with current
// figures.
hv::Status ApplyCalculation(SheetGrid& browser, SheetHost& host, hv::Grid& grid, const QString& Key,
                            const QVariant& NewValue) {
  HV_ASSIGN(const bool on, AsBoolean(browser, NewValue));
  if (Key == "INTENSITY") return grid.Calculation(hv::hvIntensity, on);
  if (Key == "RADIAL") return grid.Calculation(hv::hvRadialIlluminance, on);
  if (Key == "HEMISPHERIC") return grid.Calculation(hv::hvHemiSpheric, on);
  // The last case takes what is left, which is HEMICYLINDRIC. A new calculation key added to the
  // list in Apply would also land here unless it gets its own case.
  const std::int32_t code = Key == "ILLUMINANCE" ? hv::hvIlluminance
                            : Key == "LUMINANCE" ? hv::hvLuminance
                            : Key == "ILE"       ? hv::hvILE
                                                 : hv::hvHemiCylindric;
  HV_ASSIGN(const bool was, grid.Calculation(code));
  // An edit that changes nothing ends here, so no section is rewritten. It also ensures SwitchIle
  // records the counts of a grid that was not yet an ILE grid.
  if (was == on) return {};
  // ILE needs its counts changed along with the code, so it leaves before the plain write below.
  if (code == hv::hvILE) return SwitchIle(browser, grid, on);
  HV_TRY(grid.Calculation(code, on));
  if (code == hv::hvIlluminance) {
    // The section is shown or hidden first. Switched off, there is nothing more to do; switched
    // on, the orientation code, the vector and the enabling of the vector are rewritten.
    HV_TRY(browser.SetShowed(true, "FACET", on));
    if (!on) return {};
    HV_ASSIGN(const auto facet, grid.Facet());
    HV_TRY(browser.SetValue(true, "NORMAL", static_cast<int>(facet->Code())));
    HV_TRY(ShowFacetVector(browser, *facet));
    return EnableVector(browser, true, facet->Code() == hv::hvFreeOrientation);
  }
  if (code == hv::hvLuminance) {
    HV_TRY(ShowRows(browser, true, {"ROAD", "OBSERVER"}, on));
    if (!on) return {};
    HV_ASSIGN(const auto observer, grid.Observer());
    HV_TRY(ShowObserverPosition(browser, host, *observer));
    HV_ASSIGN(const auto road, grid.RoadSurface());
    return ShowRoadSurface(browser, *road);
  }
  // Only HEMICYLINDRIC reaches this point, the other codes having returned above.
  HV_TRY(browser.SetShowed(true, "DIRECTIONS", on));
  if (!on) return {};
  HV_ASSIGN(const auto directions, grid.Directions());
  return browser.SetValue(true, "DVALUES", DirectionsText(DirectionList(*directions), true, browser.DecimalSeparator()));
}

// Applies an edit to the observer in one of three ways: a switch that changes how the position is
// held, a picked plan position, or a single typed coordinate. Only the switches need the other
// observer rows rewritten.
hv::Status ApplyObserver(SheetGrid& browser, SheetHost& host, hv::Grid& grid, const QString& Key,
                         const QVariant& NewValue) {
  HV_ASSIGN(const auto observer, grid.Observer());
  hv::Observer& o = *observer;
  if (Key == "MOBILE" || Key == "GLOBAL") {
    HV_ASSIGN(const bool on, AsBoolean(browser, NewValue));
    if (Key == "MOBILE") {
      HV_TRY(o.Mobile(on));
      // The dependent rows are set from the observer's state after the write, not from the typed
      // value, so they also follow what the observer itself changes when it becomes mobile.
      HV_TRY(browser.SetActived(true, "GLOBAL", !o.Mobile()));
      HV_TRY(browser.SetValue(true, "GLOBAL", o.AbsolutePosition()));
      HV_TRY(browser.SetActived(true, "OBSERVERY", !o.Mobile()));
    } else {
      HV_TRY(o.AbsolutePosition(on));
    }
    // Shared by both switches, since either may alter whether the position is absolute; the labels
    // and coordinates follow.
    HV_TRY(browser.SetActived(true, "POSITION", o.AbsolutePosition()));
    return ShowObserverPosition(browser, host, o);
  }
  if (Key == "POSITION") {
    // The picked point is taken from the two coordinate rows, not from NewValue. Only X and Y are
    // written, always in the global system, and the height stays.
    HV_ASSIGN(const float x, RowSingle(browser, "OBSERVERX"));
    HV_ASSIGN(const float y, RowSingle(browser, "OBSERVERY"));
    return WritePlanPoint(o.x(hv::hvGlobalSystem), o.y(hv::hvGlobalSystem), x, y,
                          [&](float v) { return o.x(hv::hvGlobalSystem, v); },
                          [&](float v) { return o.y(hv::hvGlobalSystem, v); });
  }
  HV_ASSIGN(const float value, AsSingle(browser, NewValue));
  // The typed figure is meant in the system currently shown: global when the position is absolute,
  // otherwise local.
  const hv::hvReferenceSystem system = o.AbsolutePosition() ? hv::hvGlobalSystem : hv::hvLocalSystem;
  if (Key == "OBSERVERX") return o.x(system, value);
  if (Key == "OBSERVERY") return o.y(system, value);
  return o.z(system, value);
}

// Routes one edit by key: it converts the value, writes it to the engine and then rewrites the
// rows that depend on it. A failure returns its status, which ModifyGridProperty hands to
// Conclude. Order matters where a key fits several groups, as START must be taken before the
// STARTX, STARTY and STARTZ branch near the end.
hv::Status Apply(SheetGrid& browser, SheetHost& host, hv::Grid& grid, const QString& Key,
                 const QVariant& NewValue) {
  if (Key == "DESCRIPTION") {
    HV_ASSIGN(const QString text, AsText(browser, NewValue));
    HV_TRY(grid.Description(ToEngineText(text)));
    // The label takes the description as the grid now returns it, so the two agree after the
    // write.
    return Relabel(host, kGridText, grid.Description(), grid.ID());
  }
  if (Key == "ENABLED" || Key == "MASKSON") {
    HV_ASSIGN(const bool on, AsBoolean(browser, NewValue));
    return Key == "ENABLED" ? grid.Enabled(on) : grid.MasksON(on);
  }
  if (Key == "COLOR") {
    HV_ASSIGN(const std::int32_t color, AsLong(browser, NewValue));
    return grid.Color(color);
  }
  if (Key == "SCALEOFLABEL" || Key == "MF") {
    HV_ASSIGN(const float value, AsSingle(browser, NewValue));
    return Key == "MF" ? grid.MF(value) : grid.ScaleOfLabel(value);
  }
  if (Key == "TYPE") {
    HV_ASSIGN(const std::int32_t type, AsLong(browser, NewValue));
    // Choosing the type already set ends here and spares a rewrite of every row.
    if (type == grid.Type()) return {};
    HV_TRY(grid.Type(static_cast<hv::hvGridType>(type)));
    // A type change can affect layout, calculations and labels at once, so the whole sheet is
    // brought up to date with refresh. The mode is fixed to design, which means an edit of the
    // type is taken to come from a design sheet.
    return UpdateGridRows(browser, host, grid, true, kDesignMode);
  }
  static const QStringList calculations = {"ILLUMINANCE", "LUMINANCE", "ILE", "HEMICYLINDRIC",
                                           "INTENSITY", "RADIAL", "HEMISPHERIC"};
  if (calculations.contains(Key)) return ApplyCalculation(browser, host, grid, Key, NewValue);
  if (Key == "NORMAL") {
    HV_ASSIGN(const std::int32_t code, AsLong(browser, NewValue));
    HV_ASSIGN(const auto facet, grid.Facet());
    // The code goes in first, then the vector is read back for the new orientation and the three
    // component rows are enabled only if that orientation is free.
    HV_TRY(facet->Code(static_cast<hv::hvOrientationCode>(code)));
    HV_TRY(ShowFacetVector(browser, *facet));
    return EnableVector(browser, true, facet->Code() == hv::hvFreeOrientation);
  }
  if (Key == "A1" || Key == "A2" || Key == "A3") {
    HV_ASSIGN(const auto facet, grid.Facet());
    // Only a free facet takes a typed vector; on any other the edit is a no-op.
    if (facet->Code() != hv::hvFreeOrientation) return {};
    HV_ASSIGN(const float value, AsSingle(browser, NewValue));
    if (Key == "A1") return facet->A1(value);
    if (Key == "A2") return facet->A2(value);
    return facet->A3(value);
  }
  if (Key == "BELOWX" || Key == "BELOWY" || Key == "BELOWZ") {
    HV_ASSIGN(const float value, AsSingle(browser, NewValue));
    // Each coordinate is written through the grid's own accessor, one at a time, so the other two
    // keep their values.
    HV_ASSIGN(const auto below, grid.PointBelowLuminaire());
    if (Key == "BELOWX") return below->x(value);
    if (Key == "BELOWY") return below->y(value);
    return below->z(value);
  }
  if (Key == "DVALUES") {
    HV_ASSIGN(const QString text, AsText(browser, NewValue));
    HV_ASSIGN(const auto directions, grid.Directions());
    // The former directions are needed twice: the parser receives them with the new text, and
    // WriteDirections receives them beside the new values. They must be read before anything is
    // written.
    const std::vector<float> former = DirectionList(*directions);
    HV_ASSIGN(const std::vector<float> values, ParseDirections(text, browser.DecimalSeparator(), former));
    return WriteDirections(*directions, values, former);
  }
  if (Key == "START") {
    // Moves the start point to the plan position held in the STARTX and STARTY rows. With
    // luminance on, the observer's rows are then read again from the observer.
    HV_TRY(WritePointFromRows(browser, "STARTX", "STARTY", grid.StartPoint()));
    HV_ASSIGN(const bool luminance, grid.Calculation(hv::hvLuminance));
    if (!luminance) return {};
    HV_ASSIGN(const auto observer, grid.Observer());
    return ShowObserverPosition(browser, host, *observer);
  }
  static const QStringList observerKeys = {"MOBILE", "GLOBAL", "POSITION", "OBSERVERX", "OBSERVERY",
                                           "OBSERVERZ"};
  if (observerKeys.contains(Key)) return ApplyObserver(browser, host, grid, Key, NewValue);
  if (Key == "RTABLE") {
    HV_ASSIGN(const QString number, AsText(browser, NewValue));
    // 0 stays when neither the catalogue nor the engine's table knows one.
    float qo = 0;
    (void)mdlGlobal::RTableQo(host.FixtureManager(), number, qo);
    HV_ASSIGN(const auto road, grid.RoadSurface());
    const hv::Text oldNumber = road->Number();
    const float oldQo = road->Qo();
    // Number and Qo belong together, so each write has an undo with the old value: if Qo is
    // refused, the former number is put back. The old values are taken beforehand for that reason.
    HV_TRY(WriteAll({{[&] { return road->Number(ToEngineText(number)); },
                      [&] { return road->Number(oldNumber); }},
                     {[&] { return road->Qo(qo); }, [&] { return road->Qo(oldQo); }}}));
    return browser.SetValue(true, "QO", qo);
  }
  if (Key == "COUNTX" || Key == "COUNTY") {
    HV_ASSIGN(const std::int32_t count, AsLong(browser, NewValue));
    // The order is fixed: write the count, let the ILE rule judge the new pair, then renew the
    // size. Setting COUNTX from 5 to 6 on a 5 x 3 grid writes 6, switches ILE off, hides its
    // details and rewrites SIZEX only.
    HV_TRY(Key == "COUNTX" ? grid.CountX(count) : grid.CountY(count));
    HV_TRY(ApplyIleRule(browser, grid));
    return ShowSizes(browser, grid, Key == "COUNTX", Key == "COUNTY");
  }
  static const QStringList singles = {"STARTX", "STARTY", "STARTZ", "ROTATION", "SLOPE",
                                      "BANKING", "OFFSET", "SPACEX", "SPACEY", "QO"};
  // A key without a branch is ignored and reported as success. The derived SIZEX and SIZEY are
  // among these.
  if (!singles.contains(Key)) return {};
  HV_ASSIGN(const float value, AsSingle(browser, NewValue));
  // A spacing edit changes the size in its own direction only, and leaves the count and the ILE
  // rule alone.
  if (Key == "SPACEX" || Key == "SPACEY") {
    HV_TRY(Key == "SPACEX" ? grid.SpaceX(value) : grid.SpaceY(value));
    return ShowSizes(browser, grid, Key == "SPACEX", Key == "SPACEY");
  }
  if (Key == "OFFSET") return grid.Offset(value);
  // A typed Qo replaces the value without touching the table number; choosing a number in RTABLE
  // later overwrites it again.
  if (Key == "QO") {
    HV_ASSIGN(const auto road, grid.RoadSurface());
    return road->Qo(value);
  }
  // START itself has returned above, so only the three coordinate keys match here, with STARTZ as
  // the remaining case.
  if (Key.startsWith("START")) {
    HV_ASSIGN(const auto start, grid.StartPoint());
    HV_TRY(Key == "STARTX" ? start->x(value) : Key == "STARTY" ? start->y(value) : start->z(value));
  } else {
    // BANKING is the fallback of this chain. A key added to the list of singles without its own
    // branch above would be written as banking.
    HV_TRY(Key == "ROTATION" ? grid.Orientation(value)
           : Key == "SLOPE"  ? grid.Slope(value)
                             : grid.Banking(value));
  }
  // After a new start coordinate or angle the facet vector is read again, so A1 to A3 show what
  // the facet holds for the grid as it now stands.
  HV_ASSIGN(const auto facet, grid.Facet());
  return ShowFacetVector(browser, *facet);
}

}  // namespace

// Entry point for one edited row. Direction lists are checked first, and a refused one returns
// before Apply, so the grid is not touched. Every other edit goes through Apply, and its status is
// passed to Conclude together with Cancel. If the directions cannot be read, the check is skipped
// and Apply meets the failing read itself, so the error still reaches Conclude.
void ModifyGridProperty(SheetGrid& browser, SheetHost& host, hv::Grid& grid, const QString& Key,
                        const QVariant& NewValue, bool& Cancel) {
  if (Key == "DVALUES")
    if (const auto directions = grid.Directions();
        directions && RefusedDirections(browser, host, Key, NewValue, DirectionList(**directions), Cancel))
      return;
  Conclude(browser, host, Key, Apply(browser, host, grid, Key, NewValue), Cancel);
}

}  // namespace mdlGrid
