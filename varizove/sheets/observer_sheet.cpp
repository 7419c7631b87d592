// The glare observer sheet and its result rows.
#include "varizove/sheets/observer_sheet.h"

#include "engine/geometry/grid_types.h"
#include "varizove/services/procedures.h"

namespace mdlObserver {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Collects the observer's directions in index order, so that position i in the list stays
// direction i. A direction that cannot be read is entered as 0.0 and not skipped, since skipping
// it would shift the ones after it.
std::vector<float> DirectionList(const hv::FullObserver& observer) {
  std::vector<float> list;
  for (std::int32_t i = 0; i < observer.Count(); ++i)
    list.push_back(observer.Direction_(i).value_or(0.0f));
  return list;
}

// The grids a reference list offers, in the collection's order: those that
// compute `code`.
hv::Result<std::vector<std::shared_ptr<hv::Grid>>> ReferenceGrids(const hv::Grids& grids,
                                                                  std::int32_t code) {
  std::vector<std::shared_ptr<hv::Grid>> listed;
  for (std::int32_t i = 0; i < grids.Count(); ++i) {
    HV_ASSIGN(auto item, grids.Item(i));
    // One grid that cannot answer fails the whole list. Leaving it out would shift the positions
    // that FillReference and ChooseReference both count by.
    HV_ASSIGN(const bool computes, item->Calculation(code));
    if (computes) listed.push_back(std::move(item));
  }
  return listed;
}

// One reference: which grids it lists and how it reads and writes the
// observer.
struct Reference {
  // The three strings are row keys: the heading, the list of grids and the fixed value below it.
  // FillReference, ChooseReference and ShowFixedValue work on either reference through this record
  // and its member pointers.
  const char* header;
  const char* list;
  const char* fixed;
  std::int32_t code;
  std::int32_t labelText;
  // The getter and the setter share one name in hv::FullObserver, so the tables below give the
  // same address twice and the declared types of these two fields pick the right overload.
  // Changing a signature here breaks that choice.
  hv::Result<std::int32_t> (hv::FullObserver::*id)() const;
  hv::Status (hv::FullObserver::*setId)(std::int32_t);
  hv::Result<float> (hv::FullObserver::*value)() const;
};
// TI refers to grids that compute luminance and keeps its fixed value in LAve.
const Reference kTI{"LAVEFORTI", "GRIDFORTI", "VALUEFORTI", hv::hvLuminance, 1651,
                    &hv::FullObserver::IDOfReferenceGridForTI,
                    &hv::FullObserver::IDOfReferenceGridForTI, &hv::FullObserver::LAve};
// GR refers to grids that compute illuminance and keeps its fixed value in ILAve.
const Reference kGR{"ILAVEFORGR", "GRIDFORGR", "VALUEFORGR", hv::hvIlluminance, 1965,
                    &hv::FullObserver::IDOfReferenceGridForGR,
                    &hv::FullObserver::IDOfReferenceGridForGR, &hv::FullObserver::ILAve};

// The fixed value row is shown exactly when no reference grid is chosen.
hv::Status ShowFixedValue(SheetGrid& grid, hv::FullObserver& observer, const Reference& ref,
                          bool refresh) {
  HV_ASSIGN(const std::int32_t id, (observer.*ref.id)());
  HV_TRY(grid.SetShowed(refresh, ref.fixed, id == -1));
  // An id of -1 means that no grid is chosen. With any other id the row is hidden and the fixed
  // value is not even read, so the row keeps its old content.
  if (id != -1) return {};
  HV_ASSIGN(const float value, (observer.*ref.value)());
  return grid.SetValue(refresh, ref.fixed, value);
}

// Shows the heading, rebuilds the list of grids, selects the entry for the observer's current id
// and leaves the fixed value row to ShowFixedValue. It can run again on a filled sheet, which
// happens whenever TI or GR is switched.
hv::Status FillReference(SheetGrid& grid, SheetHost& host, hv::FullObserver& observer,
                         hv::Grids& grids, const Reference& ref, bool refresh) {
  HV_TRY(grid.SetShowed(refresh, ref.header, true));
  // The list is emptied first, as a second run would otherwise append the same entries again. The
  // entry added next takes position 0 and stands for "no grid".
  HV_TRY(grid.RemoveAllItemList(ref.list));
  HV_TRY(grid.AddItemList(ref.list, host.Text(1954)));
  HV_ASSIGN(const auto listed, ReferenceGrids(grids, ref.code));
  HV_ASSIGN(const std::int32_t id, (observer.*ref.id)());
  int position = 0;
  for (size_t k = 0; k < listed.size(); ++k) {
    const hv::Grid& item = *listed[k];
    HV_TRY(grid.AddItemList(ref.list, mdlGlobal::NodeLabel(host.Text(ref.labelText),
                                                          FromText(item.Description()), item.ID())));
    // Entry 0 is taken, so grid k sits at position k + 1. With listed ids 4, 7 and 9 and a current
    // id of 7, the match comes at k = 1 and position becomes 2. The test for 0 keeps the first
    // match.
    if (position == 0 && item.ID() == id) position = static_cast<int>(k) + 1;
  }
  HV_TRY(grid.SetValue(refresh, ref.list, position));
  return ShowFixedValue(grid, observer, ref, refresh);
}

// Turns a list position back into a grid id, the reverse of FillReference. It builds the list
// again with the same filter, so a position means the same grid only as long as the collection has
// not changed since the list was filled.
hv::Status ChooseReference(SheetGrid& grid, hv::FullObserver& observer, hv::Grids& grids,
                           const Reference& ref, const QVariant& NewValue) {
  HV_ASSIGN(const std::int32_t position, AsLong(grid, NewValue));
  std::int32_t id = -1;
  if (position != 0) {
    HV_ASSIGN(const auto listed, ReferenceGrids(grids, ref.code));
    // The range is checked before the setter runs, so a bad position leaves the observer
    // unchanged. With three grids listed, positions 1 to 3 are accepted and 0 has already been
    // handled as -1.
    if (position < 0 || position > static_cast<std::int32_t>(listed.size()))
      return hv::Code::E_INVALIDARG;
    id = listed[static_cast<size_t>(position - 1)]->ID();
  }
  HV_TRY((observer.*ref.setId)(id));
  // Runs after the setter because it reads the id back from the observer to decide whether the
  // fixed value row appears.
  return ShowFixedValue(grid, observer, ref, true);
}

// Writes one edited row to the observer and returns the first failure. A key that matches no
// branch changes nothing and counts as success.
hv::Status Apply(SheetGrid& grid, SheetHost& host, hv::FullObserver& observer, hv::Grids& grids,
                 const QString& Key, const QVariant& NewValue) {
  if (Key == "DESCRIPTION") {
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    HV_TRY(observer.Description(ToEngineText(text)));
    // The description is read back from the observer, so the new label shows what was stored and
    // not what was typed.
    return Relabel(host, 1967, observer.Description(), observer.ID());
  }
  if (Key == "SCALEOFOBJECT") {
    HV_ASSIGN(const float scale, AsSingle(grid, NewValue));
    return observer.ScaleOfObject(scale);
  }
  if (Key == "COLOR") {
    HV_ASSIGN(const std::int32_t color, AsLong(grid, NewValue));
    return observer.Color(color);
  }
  const std::pair<const char*, std::int32_t> switches[] = {
      {"VL", hv::hvVLForTI}, {"TI", hv::hvTI}, {"GR", hv::hvGR}};
  for (const auto& [key, code] : switches) {
    if (Key != key) continue;
    HV_ASSIGN(const bool on, AsBoolean(grid, NewValue));
    HV_TRY(observer.Calculation(code, on));
    // VL has no dependent rows and is done once the switch is stored. TI and GR go on to refill
    // the glare rows, which appear or vanish with them.
    if (code == hv::hvVLForTI) return {};
    return FillObserverGlareRows(grid, host, observer, grids, true);
  }
  if (Key == "GRIDFORTI") return ChooseReference(grid, observer, grids, kTI, NewValue);
  if (Key == "GRIDFORGR") return ChooseReference(grid, observer, grids, kGR, NewValue);
  if (Key == "VALUEFORTI" || Key == "VALUEFORGR" || Key == "RAUVALUE") {
    HV_ASSIGN(const float value, AsSingle(grid, NewValue));
    if (Key == "VALUEFORTI") return observer.LAve(value);
    if (Key == "VALUEFORGR") return observer.ILAve(value);
    return observer.Rau(value);
  }
  // The heading row carries no value of its own, so the point is taken from the STARTX and STARTY
  // rows. Both are read before anything is written, and z is not touched.
  if (Key == "START") {
    HV_ASSIGN(const float x, RowSingle(grid, "STARTX"));
    HV_ASSIGN(const float y, RowSingle(grid, "STARTY"));
    return WritePlanPoint(observer.x(), observer.y(), x, y, [&](float v) { return observer.x(v); },
                          [&](float v) { return observer.y(v); });
  }
  if (Key == "STARTX" || Key == "STARTY" || Key == "STARTZ") {
    HV_ASSIGN(const float value, AsSingle(grid, NewValue));
    if (Key == "STARTX") return observer.x(value);
    if (Key == "STARTY") return observer.y(value);
    return observer.z(value);
  }
  if (Key == "DVALUES") {
    // Read in full first: a piece that is not a number leaves the list as it was.
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    // Taken before any write, because both the parser and the writer are given the list as it
    // stood.
    const std::vector<float> former = DirectionList(observer);
    HV_ASSIGN(const std::vector<float> values, ParseDirections(text, grid.DecimalSeparator(), former));
    return WriteDirections(observer, values, former);
  }
  return {};
}

}  // namespace

hv::Status FillObserverProperties(SheetGrid& grid, SheetHost& host, hv::FullObserver& observer,
                                  hv::Grids& grids, int mode) {
  grid.Clear();
  // The grid is already cleared here, so any mode other than design leaves an empty sheet and
  // still reports success.
  if (mode != kDesignMode) return {};
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddObjectRow(grid, "Observer"));
  HV_TRY(AddDescriptionRow(grid, host, observer.Description()));
  HV_TRY(AddRow(grid, 2, "SCALEOFOBJECT", host.Text(1957), observer.ScaleOfObject(), hvSingle, hvNone, 2)
             .status());
  HV_TRY(AddColorRow(grid, host, observer.Color(), true));
  HV_TRY(AddStartRows(grid, host, observer.x(), observer.y(), observer.z()));
  // The -1 and 0 entries for the grid lists and fixed values are placeholders.
  // FillObserverGlareRows replaces those it needs from the observer once the rows exist.
  const TableRow rows[] = {
      {1, "RESULT", 1958, QString(), hvStatic, hvNone, 0, Enabling::Always, true},
      {2, "VL", 1959, observer.Calculation(hv::hvVLForTI), hvChecked, hvCombo, 0, Enabling::Always, true},
      {2, "TI", 1960, observer.Calculation(hv::hvTI), hvChecked, hvCombo, 0, Enabling::Always, true},
      {3, "LAVEFORTI", 1961, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {4, "GRIDFORTI", 1951, -1, hvStatic, hvCombo, 0, Enabling::Always, true},
      {4, "VALUEFORTI", 1961, 0, hvSingle, hvNone, 3, Enabling::Always, false},
      {2, "GR", 1962, observer.Calculation(hv::hvGR), hvChecked, hvCombo, 0, Enabling::Always, true},
      {3, "ILAVEFORGR", 1963, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {4, "GRIDFORGR", 1951, -1, hvStatic, hvCombo, 0, Enabling::Always, true},
      {4, "VALUEFORGR", 1963, 0, hvSingle, hvNone, 3, Enabling::Always, false},
      {4, "RAUVALUE", 913, 0, hvSingle, hvNone, 2, Enabling::Always, false},
      {1, "DIRECTION", 1964, QString(), hvStatic, hvNone, 0, Enabling::Always, true},
      {2, "DVALUES", 1953, DirectionsText(DirectionList(observer), false, grid.DecimalSeparator()), hvStatic, hvButton, 0,
       Enabling::Always, true},
  };
  for (const TableRow& r : rows) HV_TRY(AddTableRow(grid, r, host.Text(r.label), mode).status());
  // Must follow the loop, since it addresses the rows by key. It passes false for Refresh because
  // the sheet is still being built and Update comes after it.
  HV_TRY(FillObserverGlareRows(grid, host, observer, grids, false));
  grid.Update();
  return {};
}

hv::Status FillObserverGlareRows(SheetGrid& grid, SheetHost& host, hv::FullObserver& observer,
                                 hv::Grids& grids, bool Refresh) {
  // Switching TI off hides its heading only. The list and the fixed value below it keep their
  // state until FillReference runs again.
  if (observer.Calculation(hv::hvTI))
    HV_TRY(FillReference(grid, host, observer, grids, kTI, Refresh));
  else
    HV_TRY(grid.SetShowed(Refresh, kTI.header, false));
  // RAUVALUE is switched separately from the heading because FillReference does not know that row.
  // With GR off, neither Rau nor the list of grids is read.
  if (!observer.Calculation(hv::hvGR)) return ShowRows(grid, Refresh, {"RAUVALUE", kGR.header}, false);
  HV_TRY(grid.SetShowed(Refresh, "RAUVALUE", true));
  HV_ASSIGN(const float rau, observer.Rau());
  HV_TRY(grid.SetValue(Refresh, "RAUVALUE", rau));
  return FillReference(grid, host, observer, grids, kGR, Refresh);
}

void ModifyObserverProperty(SheetGrid& grid, SheetHost& host, hv::FullObserver& observer,
                            hv::Grids& grids, const QString& Key, const QVariant& NewValue,
                            bool& Cancel) {
  // Direction text is examined before Apply. When it is refused, Apply and Conclude are both
  // skipped and the observer keeps its directions.
  if (Key == "DVALUES" && RefusedDirections(grid, host, Key, NewValue, DirectionList(observer), Cancel)) return;
  Conclude(grid, host, Key, Apply(grid, host, observer, grids, Key, NewValue), Cancel);
}

// Builds one heading per direction, followed by a row for each quantity that is switched on. Modes
// other than 2 leave the grid cleared.
hv::Status FillObserverResults(SheetGrid& grid, SheetHost& host, hv::FullObserver& observer, int mode,
                               std::int32_t indexConfiguration) {
  grid.Clear();
  if (mode != 2) return {};
  HV_TRY(AddRow(grid, 1, "RESULT", host.Text(1966), QString(), hvStatic, hvNone).status());
  struct Quantity {
    const char* key;
    std::int32_t code;
    hv::hvPrecisionCode precision;
  };
  const Quantity quantities[] = {{"VL", hv::hvVLForTI, hv::hvPrecisionVL},
                                 {"TI", hv::hvTI, hv::hvPrecisionTI},
                                 {"GR", hv::hvGR, hv::hvPrecisionGR}};
  for (std::int32_t i = 0; i < observer.Count(); ++i) {
    // A direction that cannot be read stops the fill here, unlike in DirectionList, where it
    // becomes 0.0.
    HV_ASSIGN(const float direction, observer.Direction_(i));
    // The index is appended to the keys to keep them distinct between directions. Two directions
    // with VL and GR switched on give DIRECTIONS0, VL0, GR0, DIRECTIONS1, VL1, GR1.
    const QString n = QString::number(i);
    HV_TRY(AddRow(grid, 3, "DIRECTIONS" + n,
                  host.Text(1955) + mdlGlobal::DirectionText(direction, QString(grid.DecimalSeparator())) +
                      host.Text(1956),
                  QString(), hvStatic, hvNone)
               .status());
    for (const Quantity& q : quantities) {
      // Quantities that are switched off are skipped before Value is called, so no result is
      // requested for them.
      if (!observer.Calculation(q.code)) continue;
      HV_ASSIGN(const float value, observer.Value(q.code, indexConfiguration, i, -1));
      HV_ASSIGN(const QString figure, PrecisionFigure(grid, value, q.precision));
      HV_TRY(AddRow(grid, 4, q.key + n, q.key, figure, hvStatic, hvNone).status());
    }
  }
  grid.Update();
  return {};
}

}  // namespace mdlObserver
