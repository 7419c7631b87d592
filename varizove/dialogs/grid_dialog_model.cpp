/*
 * Holds the state and rules of the grid dialog apart from its widgets. Clicks and field changes
 * update the fields, ArrangeSections decides what shows, and the window hears of it through the
 * changed hook. In each row of points, count, spacing and size are tied by size = spacing * (count
 * - 1), and derived names the one computed from the other two. ReadObject fills the fields with
 * EventsEnabled off; WriteFields puts them on a copy of the grid, throwing at the first refusal.
 * What was read is remembered, so that rows, directions and the road table left alone go back as
 * stored. An optional preview grid supplies observer and ILE values while the user edits.
 */
#include "varizove/dialogs/grid_dialog_model.h"

#include <QLocale>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/stream.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/orientation.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/road_surface.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/directions_list.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/picking.h"

namespace varizove {

namespace {

// A rule writing fields that start the rule again stops after this many
// nested rounds; the rounding ends every real cascade after two.
constexpr int kRuleNesting = 8;

// Returns a reference to the one static pointer, so SetRTableCatalogue can assign through it. It
// starts as null, and each user tests it before the call.
RTableCatalogue*& Catalogue() {
  static RTableCatalogue* catalogue = nullptr;
  return catalogue;
}

// A field the user may not empty: an emptied field would write 0, a number
// nobody typed. A field the program leaves empty (a new grid's) goes to the
// engine's validation as it is.
NumberFieldState Field(mdlGlobal::Quantity quantity) { return NumberFieldState(quantity); }

// Unwraps an engine result or throws its status, so the reading code below can go on without
// checking each call.
template <class T>
T Must(hv::Result<T> result) {
  mdlGlobal::ThrowIfFailed(result.status());
  return *std::move(result);
}

}  // namespace

// Hands back the former catalogue so that a caller can restore it. The pointer is only borrowed:
// nothing here deletes it, and it must stay valid while models use it.
RTableCatalogue* SetRTableCatalogue(RTableCatalogue* catalogue) {
  RTableCatalogue* before = Catalogue();
  Catalogue() = catalogue;
  return before;
}

// Rounds to a whole number with halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4 and
// -2.5 gives -2.
double RoundEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  // A half written in decimals is seldom exact in binary: near enough counts.
  if (std::abs(fraction - 0.5) < 1e-9) return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  // Halves have been dealt with above, so the away-from-zero rule of std::round does not come into
  // play.
  return std::round(value);
}

// Three decimals with the same rule for halves: 1.0005 gives 1.0 and 1.0015 gives 1.002.
double RoundEven3(double value) { return RoundEven(value * 1000) / 1000; }

GridDialogModel::GridDialogModel() {
  using mdlGlobal::Quantity;
  for (auto& field : txtStart) field = Field(Quantity::Position);
  for (auto& field : txtObserver) field = Field(Quantity::Position);
  for (auto& field : txtOrientation) field = Field(Quantity::Angle);
  for (auto& field : txtA) field = Field(Quantity::VectorComponent);
  for (auto& field : txtBelow) field = Field(Quantity::Position);
  for (int row = 0; row < 2; ++row) {
    // Each field is assigned before its hook is set, since assigning the whole state afterwards
    // would replace the hook too.
    txtCount[row] = Field(Quantity::Count);
    txtSpace[row] = Field(Quantity::Spacing);
    txtSize[row] = Field(Quantity::Size);
    // The hooks capture this, so a copied or moved model would still call back into the old one.
    txtCount[row].onChange = [this, row] { CountChanged(row); };
    txtSpace[row].onChange = [this, row] { SpaceChanged(row); };
    txtSize[row].onChange = [this, row] { SizeChanged(row); };
  }
  for (int box = 0; box < 7; ++box) chkCalculation[box].onClick = [this, box] { CalculationClicked(box); };
  chkMobile.onClick = [this] { MobileClicked(); };
  // Set before the chosen table is written below, so that this write can also bring in its Qo.
  cboRTable.onChange = [this] {
    if (RTableCatalogue* catalogue = Catalogue()) txtQo.Write(double(catalogue->Qo(cboRTable.Text())));
  };
  if (RTableCatalogue* catalogue = Catalogue()) {
    rTables = catalogue->Numbers();
    // The catalogue's choice may be missing or lie outside the list, in which case no table is
    // preselected.
    if (const auto chosen = catalogue->Chosen(); chosen && *chosen >= 0 && *chosen < rTables.size()) {
      cboRTable.Write(rTables.at(*chosen));
    }
  }
  // Brings the enabled flags in line with the initial value of derived.
  UpdateDerived();
}

void GridDialogModel::Changed() const {
  if (changed) changed();
}

// ---- the user's choices -----------------------------------------------------------------------

void GridDialogModel::ClickType(int index) {
  type = index;
  static const std::array<std::pair<int, const char*>, 4> tips{
      {{0, ""}, {34, "Pick a line"}, {31, "Pick a rectangle"}, {32, "Pick a circle"}}};
  // An index outside 0 to 3 keeps the former tip; index 0 clears it without asking for a caption.
  if (index >= 0 && index < 4) pickPlusTip = index == 0 ? QString() : Caption(tips[index].first, tips[index].second);
  SetHelpContexts(index);
  ArrangeSections(index);
  Changed();
}

void GridDialogModel::ClickFacet(int index) {
  facet = index;
  // The vector fields need both the facet section and the free orientation, so this is worked out
  // again on each click.
  sections.vector = sections.facet && facet == hv::hvFreeOrientation;
  Changed();
}

// Chooses which of the three values is computed: 0 the count, 1 the spacing, 2 the size. Nothing
// is recalculated here; the next change of a field does that.
void GridDialogModel::MarkLocked(int option) {
  optLocked = option;
  derived = option;
  UpdateDerived();
  Changed();
}

void GridDialogModel::UpdateDerived() {
  for (int row = 0; row < 2; ++row) {
    // The computed field is closed to the user, and both rows share the one choice.
    txtCount[row].enabled = derived != 0;
    txtSpace[row].enabled = derived != 1;
    txtSize[row].enabled = derived != 2;
  }
}

void GridDialogModel::ClickPosition(int option) {
  position = option;
  // Sends the new option to the preview and reads the observer back, so its coordinates appear in
  // the system now chosen.
  if (EventsEnabled) UpdateObserver2();
  // Evaluated after the update, because ReadObserver may have set position from the preview.
  pickObserverEnabled = position == 0;
  Changed();
}

void GridDialogModel::SetPosition(int option) {
  // An unchanged option is left alone, which spares a needless round through the preview.
  if (option != position) ClickPosition(option);
}

void GridDialogModel::ClickRTable(const QString& number) {
  // A click on the entry the text already holds still looks the table up.
  if (number == cboRTable.Text()) {
    if (RTableCatalogue* catalogue = Catalogue()) txtQo.Write(double(catalogue->Qo(number)));
  } else {
    cboRTable.Write(number);
  }
}

void GridDialogModel::MobileClicked() {
  if (chkMobile.value) {
    // A mobile observer is tied to the grid: the global option is closed, Y can no longer be typed
    // and the position is forced to 1.
    globalEnabled = false;
    txtObserver[1].enabled = false;
    SetPosition(1);
  } else {
    globalEnabled = true;
    txtObserver[1].enabled = true;
  }
  // Needed even after SetPosition, which does nothing when position was already 1 and is not
  // called when the box is cleared.
  if (EventsEnabled) UpdateObserver2();
  Changed();
}

// ---- the calculation boxes ----------------------------------------------------------------------

void GridDialogModel::CalculationClicked(int box) {
  // The boxes decide which sections show, so the layout is worked out again first.
  ArrangeSections(type);
  // Box 1 is luminance: the preview takes it over and supplies an observer to show.
  if (box == 1 && EventsEnabled) UpdateObserver2();
  // Each of the other boxes can rule the ILE test out, so its box is opened or closed again.
  if (box < kIle) chkCalculation[kIle].enabled = IleMayBeTicked(type);
  if (box == kIle) {
    const bool checked = chkCalculation[kIle].value;
    // The rule also holds the other way round: while ILE is ticked, the other calculations are
    // closed.
    for (int other = 0; other < kIle; ++other) chkCalculation[other].enabled = !checked;
    if (checked) {
      // With events on, the first write would set 5 beside the old Y count, and CountChanged would
      // untick the box just ticked.
      const bool events = EventsEnabled;
      EventsEnabled = false;
      txtCount[0].Write(kIleCountX);
      txtCount[1].Write(kIleCountY);
      // The former value is restored instead of true, because during ReadObject events are already
      // off and must stay so.
      EventsEnabled = events;
    }
    if (EventsEnabled) UpdateILE2();
  }
  Changed();
}

// ---- the dimension rule -------------------------------------------------------------------------

void GridDialogModel::WriteDerived(NumberFieldState& field, double value) {
  // A result the field's own rule forbids empties the field, so no outdated number stays beside
  // the two it should follow from.
  if (hv::widgets::Allows(field.Rule(), value)) {
    field.Write(value);
  } else {
    field.Empty();
  }
}

void GridDialogModel::CountChanged(int row) {
  if (EventsEnabled) {
    // The ILE grid is fixed at 5 x 3, so a count that differs or is empty unticks it.
    const auto& x = txtCount[0].Value();
    const auto& y = txtCount[1].Value();
    if (!x || !y || *x != kIleCountX || *y != kIleCountY) SetCalculation(kIle, false);
  }
  // When the count is the computed value, there is nothing to derive from it. The depth limit
  // stops rules that keep starting each other.
  if (derived == 0 || ruleDepth_ >= kRuleNesting) return;
  ++ruleDepth_;
  const double n = txtCount[row].ValueOrZero();
  const double s = txtSpace[row].ValueOrZero();
  const double size = txtSize[row].ValueOrZero();
  if (derived == 2) {
    if (s >= 0.0001 && n > 1) {
      // Five points 2.5 apart span 2.5 * 4 = 10. One point has no extent, so a count of 1 or less
      // empties the size.
      WriteDerived(txtSize[row], RoundEven3(s * (n - 1)));
    } else {
      txtSize[row].Empty();
    }
  } else if (size >= 0.0001 && n > 1) {
    // A size of 10 over 4 points gives 10 / 3, written as 3.333.
    WriteDerived(txtSpace[row], RoundEven3(size / (n - 1)));
  } else {
    txtSpace[row].Empty();
  }
  --ruleDepth_;
}

void GridDialogModel::SpaceChanged(int row) {
  // A spacing that is itself computed starts nothing, which is what stops the write in
  // CountChanged from coming back here.
  if (derived == 1 || ruleDepth_ >= kRuleNesting) return;
  ++ruleDepth_;
  const double n = txtCount[row].ValueOrZero();
  const double s = txtSpace[row].ValueOrZero();
  const double size = txtSize[row].ValueOrZero();
  if (derived == 2) {
    if (s >= 0.0001 && n > 1) {
      WriteDerived(txtSize[row], RoundEven3(s * (n - 1)));
    } else {
      txtSize[row].Empty();
    }
  } else if (s > 0 && size >= s) {
    // Spacing 3 in a size of 10 fits 3.33 times, rounded to 3 steps, which makes 4 points.
    WriteDerived(txtCount[row], RoundEven(size / s) + 1);
    // The size then gives way to the spacing just entered: 3 * 3 = 9 in place of 10. If the count
    // was out of range and got emptied, the size stays as it is.
    if (const auto count = txtCount[row].Value()) WriteDerived(txtSize[row], RoundEven3(s * (*count - 1)));
  } else {
    // A size smaller than one step leaves no count to offer.
    txtCount[row].Empty();
  }
  --ruleDepth_;
}

void GridDialogModel::SizeChanged(int row) {
  if (derived == 2 || ruleDepth_ >= kRuleNesting) return;
  ++ruleDepth_;
  const double n = txtCount[row].ValueOrZero();
  const double s = txtSpace[row].ValueOrZero();
  const double size = txtSize[row].ValueOrZero();
  if (derived == 0) {
    if (s > 0 && size >= s) {
      // The count is found as in SpaceChanged, but here the spacing is fitted to the size
      // afterwards, not the other way round.
      WriteDerived(txtCount[row], RoundEven(size / s) + 1);
      if (const auto count = txtCount[row].Value(); count && *count > 1) {
        // Size 10 with spacing 3 gives 4 points and a spacing of 3.333. Writing it can start
        // SpaceChanged, which may then settle the size on 9.999, three steps of 3.333.
        WriteDerived(txtSpace[row], RoundEven3(size / (*count - 1)));
      }
    } else {
      txtCount[row].Empty();
    }
  } else if (size >= 0.0001 && n > 1) {
    // The count is kept and the spacing follows the new size, by the same formula as in
    // CountChanged.
    WriteDerived(txtSpace[row], RoundEven3(size / (n - 1)));
  } else {
    txtSpace[row].Empty();
  }
  --ruleDepth_;
}

// ---- the layout --------------------------------------------------------------------------------------

void GridDialogModel::SetHelpContexts(int gridType) {
  // Only the numbers for parts that a type uses are set: a linear grid leaves those of the second
  // row as they were. A type without a case changes nothing.
  switch (gridType) {
    case hv::hvUndefinedGrid:
      help.form = 18000;
      break;
    case hv::hvLinearGrid:
      help.form = 18100;
      help.extentPick = 203;
      help.rows[0] = {18008, 18009, 18010};
      break;
    case hv::hvRectangularGrid:
      help.form = 18200;
      help.extentPick = 207;
      help.rows[0] = {18008, 18009, 18010};
      help.rows[1] = {18201, 18202, 18203};
      break;
    case hv::hvPolarGrid:
      help.form = 18300;
      help.extentPick = 209;
      help.rows[0] = {18301, 18302, 18303};
      help.rows[1] = {18305, 18306, 18307};
      break;
    default:
      break;
  }
}

void GridDialogModel::ArrangeSections(int gridType) {
  // Cleared first, as only the polar branch turns it on again.
  sections.offset = false;
  if (gridType == hv::hvUndefinedGrid || gridType < 0) {
    // A free grid (no entry in the type list) shows the General section only.
    ShowGeometrySection(false, 0);
    ShowFacetSection(false);
    ShowDirectionsSection(false);
    sections.observer = false;
    sections.ile = false;
    sections.end = GridEnd::General;
  } else if (gridType <= hv::hvPolarGrid) {
    // A polar grid shares the two-row layout, but with its own arrangement and an offset field.
    sections.extentOnRowY = gridType == hv::hvPolarGrid;
    sections.polarRowY = gridType == hv::hvPolarGrid;
    sections.offset = gridType == hv::hvPolarGrid;
    ShowGeometrySection(true, gridType);
    ShowFacetSection(chkCalculation[0].value);
    ShowDirectionsSection(chkCalculation[4].value);
    // Luminance is looked at before ILE; IleMayBeTicked does not allow ILE beside it.
    if (chkCalculation[1].value) {
      sections.observer = true;
      sections.end = GridEnd::Road;
    } else {
      sections.observer = false;
      sections.ile = chkCalculation[kIle].value;
      sections.end = sections.ile ? GridEnd::ILE : GridEnd::Calculation;
    }
  }
  Changed();
}

void GridDialogModel::ShowGeometrySection(bool visible, int gridType) {
  sections.geometry = visible;
  sections.rowY = visible && (gridType == hv::hvRectangularGrid || gridType == hv::hvPolarGrid);
  for (auto& box : chkCalculation) box.visible = visible;
  // Judged for the type passed in, so going from a rectangular grid to a linear, undefined or free
  // one closes the ILE box and clears its tick.
  chkCalculation[kIle].enabled = IleMayBeTicked(gridType);
  if (!chkCalculation[kIle].enabled) SetCalculation(kIle, false);
}

// The engine takes the ILE test grid alone, on a rectangular grid only:
// ticked beside another calculation it would be refused at Ok.
bool GridDialogModel::IleMayBeTicked(int gridType) const {
  if (gridType != hv::hvRectangularGrid) return false;
  for (int box = 0; box < kIle; ++box)
    if (chkCalculation[box].value) return false;
  return true;
}

void GridDialogModel::ShowFacetSection(bool visible) {
  sections.facet = visible;
  // A negative facet means none has been chosen yet; normal is the start value, and a choice made
  // earlier survives hiding the section.
  if (visible && facet < 0) facet = hv::hvNormalOrientation;
  sections.vector = visible && facet == hv::hvFreeOrientation;
}

void GridDialogModel::ShowDirectionsSection(bool visible) {
  sections.directions = visible;
  // An empty list starts with the single direction 0. Text already present is kept, so unticking
  // and ticking the box loses nothing.
  if (visible && txtDirections.Text().isEmpty()) txtDirections.Write(QStringLiteral("0; "));
}

// ---- reading --------------------------------------------------------------------------------------------

void GridDialogModel::ReadObject(const hv::Grid& grid, bool justAdded) {
  // While the fields are filled, their handlers must neither run the preview nor untick ILE
  // because of half-read counts.
  EventsEnabled = false;
  const int gridType = grid.Type();
  if (gridType == hv::hvFreeGrid) {
    // -1 stands for a free grid throughout this class; such a grid has no entry in the list, which
    // is therefore closed.
    type = -1;
    typeEnabled = false;
    ArrangeSections(-1);
  } else {
    typeEnabled = true;
    ClickType(gridType);
  }
  chkEnabled.Set(grid.Enabled());
  chkMasksON.Set(grid.MasksON());
  txtScaleOfLabel.Write(SingleValue(grid.ScaleOfLabel()));
  // Neither of these two types has points, calculations or angles to show here.
  if (gridType != hv::hvUndefinedGrid && gridType != hv::hvFreeGrid) {
    // The boxes before the counts: a ticked ILE box proposes its 5 x 3, and
    // the counts read then show what the grid holds.
    for (int box = 0; box < 7; ++box) SetCalculation(box, Must(grid.Calculation(kCodes[box])));
    const auto start = Must(grid.StartPoint());
    txtStart[0].Write(SingleValue(start->x()));
    txtStart[1].Write(SingleValue(start->y()));
    txtStart[2].Write(SingleValue(start->z()));
    const auto readRow = [&](int row, std::int32_t count, float space) {
      // On a grid just added, a zero count or spacing means not set yet and is shown blank. On any
      // other grid a zero is shown as it is stored.
      const bool noCount = justAdded && count == 0, noSpacing = justAdded && space == 0.0f;
      if (noCount) txtCount[row].Empty();
      else txtCount[row].Write(double(count));
      if (noSpacing) txtSpace[row].Empty();
      else txtSpace[row].Write(SingleValue(space));
      // The size is not read but computed: spacing 2.5 and count 5 give 10. Passing it through 15
      // significant digits drops the binary noise of the product.
      if (noCount || noSpacing) txtSize[row].Empty();
      else txtSize[row].Write(QString::number(double(space) * (count - 1), 'g', 15).toDouble());
    };
    readRow(0, Must(grid.CountX()), Must(grid.SpaceX()));
    // A linear grid has the first row only, so the second is not asked for.
    if (gridType == hv::hvRectangularGrid || gridType == hv::hvPolarGrid) {
      readRow(1, Must(grid.CountY()), Must(grid.SpaceY()));
    }
    if (gridType == hv::hvPolarGrid) txtOffset.Write(SingleValue(Must(grid.Offset())));
    txtOrientation[0].Write(SingleValue(Must(grid.Orientation())));
    txtOrientation[1].Write(SingleValue(Must(grid.Slope())));
    txtOrientation[2].Write(SingleValue(Must(grid.Banking())));
    if (chkCalculation[0].value) {
      const auto orientation = Must(grid.Facet());
      // Goes through ClickFacet and not a plain assignment, so that the vector fields appear for a
      // free orientation.
      ClickFacet(orientation->Code());
      if (facet == hv::hvFreeOrientation) {
        txtA[0].Write(SingleValue(Must(orientation->A1())));
        txtA[1].Write(SingleValue(Must(orientation->A2())));
        txtA[2].Write(SingleValue(Must(orientation->A3())));
      }
    }
    if (chkCalculation[1].value) {
      const auto observer = Must(grid.Observer());
      chkMobile.Set(observer->Mobile());
      SetPosition(observer->AbsolutePosition() ? 0 : 1);
      ReadObserver(grid);
      const auto road = Must(grid.RoadSurface());
      // The table comes before its Qo: a change of table looks up the catalogue's Qo, which the
      // stored one must then replace.
      cboRTable.Write(FromText(road->Number()));
      txtQo.Write(SingleValue(road->Qo()));
      // Remembers the table's number as the engine holds it, for RoadTableAsRead and WriteFields.
      roadRead_ = {road->Number(), txtQo.Value()};
    }
    if (chkCalculation[4].value) {
      const auto directions = Must(grid.Directions());
      QString text;
      // The two lists run in parallel: the text at an index is what the user sees, the angle at
      // the same index is the stored value behind it.
      storedDirections.clear();
      storedRadians.clear();
      const QString decimal = QLocale().decimalPoint();
      for (std::int32_t i = 0; i < directions->Count(); ++i) {
        const float radians = Must(directions->At_(i));
        storedDirections << mdlGlobal::DirectionText(radians, decimal);
        storedRadians.push_back(radians);
        // Each entry ends in "; ", so angles 0 and 90 read "0; 90; ".
        text += storedDirections.last() + QStringLiteral("; ");
      }
      txtDirections.Write(text);
    }
    if (chkCalculation[kIle].value) {
      txtMF.Write(SingleValue(Must(grid.MF())));
      const auto below = Must(grid.PointBelowLuminaire());
      txtBelow[0].Write(SingleValue(below->x()));
      txtBelow[1].Write(SingleValue(below->y()));
      txtBelow[2].Write(SingleValue(below->z()));
    }
  }
  // Taken from the fields once all are filled, not from the grid, so that later comparisons set
  // like against like.
  pointsRead_ = PointsOf(txtCount, txtSpace);
  EventsEnabled = true;
  Changed();
}

void GridDialogModel::ReadObserver(const hv::Grid& grid) {
  // Without luminance there is no observer to show.
  if (!Must(grid.Calculation(hv::hvLuminance))) return;
  // Saved and put back at the end, since this also runs inside ReadObject, where events must stay
  // off.
  const bool events = EventsEnabled;
  EventsEnabled = false;
  const auto observer = Must(grid.Observer());
  const bool absolute = observer->AbsolutePosition();
  observerRelativeLabels = !absolute;
  // The option says in which system the fields read, as their captions do:
  // a preview's observer (luminance just ticked) comes with its own.
  position = absolute ? 0 : 1;
  pickObserverEnabled = absolute;
  // The coordinates are asked for in the system the labels name, so no conversion is done here.
  const hv::hvReferenceSystem system = absolute ? hv::hvGlobalSystem : hv::hvLocalSystem;
  txtObserver[0].Write(SingleValue(observer->x(system)));
  txtObserver[1].Write(SingleValue(observer->y(system)));
  txtObserver[2].Write(SingleValue(observer->z(system)));
  EventsEnabled = events;
  Changed();
}

void GridDialogModel::ReadILE(const hv::Grid& grid) {
  // The box and not the grid is asked, as the preview may not carry the ILE calculation yet.
  if (!chkCalculation[kIle].value) return;
  const bool events = EventsEnabled;
  EventsEnabled = false;
  txtMF.Write(SingleValue(Must(grid.MF())));
  const auto below = Must(grid.PointBelowLuminaire());
  txtBelow[0].Write(SingleValue(below->x()));
  txtBelow[1].Write(SingleValue(below->y()));
  txtBelow[2].Write(SingleValue(below->z()));
  EventsEnabled = events;
}

// ---- writing ----------------------------------------------------------------------------------------------

// The field is read as the directions dialog reads it, so that "0; 90"
// typed without its closing ";" gives both directions.
int GridDialogModel::CountDirections() const {
  return static_cast<int>(DirectionsList::Split(txtDirections.Text()).size());
}

// Both sides have passed through the same text conversion, so a number changed and then typed back
// counts as read.
bool GridDialogModel::RoadTableAsRead() const { return cboRTable.Text() == FromText(roadRead_.number); }

QString GridDialogModel::DirectionsRefusal() const {
  // A free or undefined grid, or one without the directions calculation, has no list to check; an
  // empty result means no objection.
  if (type < 0 || type == hv::hvUndefinedGrid || !chkCalculation[4].value) return QString();
  return DirectionsList::Refusal(DirectionsList::Split(txtDirections.Text()), storedDirections);
}

QString GridDialogModel::StoredDirectionsOutOfRange() const {
  if (type < 0 || type == hv::hvUndefinedGrid || !chkCalculation[4].value) return QString();
  return DirectionsList::OutsideRange(storedDirections);
}

namespace {

// The grid's directions become `entries`: one the user left as read takes
// its stored angle, any other the angle typed, all through one stream so
// that the stored ones keep their bits.
void WriteDirectionEntries(hv::Directions& directions, const QStringList& entries, const QStringList& stored,
                           const std::vector<float>& storedRadians) {
  using mdlGlobal::ThrowIfFailed;
  // All entries are converted before the old list is touched, so an unreadable one throws while
  // the directions are still intact.
  const auto radians = DirectionsList::Radians(entries, stored, storedRadians);
  if (!radians) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_INVALIDARG), DirectionsList::Refusal(entries));
  hv::MemoryStream bytes;
  // Load is fed a count followed by that many floats, so the count must match the loop below.
  ThrowIfFailed(hv::WriteInt32(bytes, static_cast<std::int32_t>(radians->size())));
  for (const float angle : *radians) ThrowIfFailed(hv::WriteFloat(bytes, angle));
  ThrowIfFailed(directions.RemoveAll());
  // A second stream over the same bytes starts reading at their beginning.
  hv::MemoryStream in(bytes.Bytes());
  ThrowIfFailed(directions.Load(in));
}

}  // namespace

// Writes the fields to copy and throws a StatusError at the first refusal, leaving copy partly
// written; callers must work on a copy they can discard. With validate false the observer's
// coordinates are left out.
void GridDialogModel::WriteFields(hv::Grid& copy, bool validate) const {
  using mdlGlobal::ThrowIfFailed;
  // Checked before the first write, so a bad direction changes nothing in copy.
  if (const QString why = DirectionsRefusal(); !why.isEmpty())
    throw mdlGlobal::StatusError(hv::Status(hv::Code::E_INVALIDARG), why);
  const bool free = type < 0;
  // Has to be taken before the type is written below, after which the two would agree on any
  // listed type.
  const bool sameType = copy.Type() == type;
  // The engine keeps no codes on an undefined grid and refuses to reset them
  // there: a grid made undefined drops them before its type changes.
  if (type == hv::hvUndefinedGrid && copy.Type() != hv::hvUndefinedGrid) ThrowIfFailed(copy.ResetCalculation());
  if (!free) ThrowIfFailed(copy.Type(static_cast<hv::hvGridType>(type)));
  ThrowIfFailed(copy.Enabled(chkEnabled.value));
  ThrowIfFailed(copy.MasksON(chkMasksON.value));
  if (!HoldsStored(txtScaleOfLabel, copy.ScaleOfLabel())) ThrowIfFailed(copy.ScaleOfLabel(Single(txtScaleOfLabel)));
  // A free grid keeps its points and its calculation codes.
  if (free || type == hv::hvUndefinedGrid) return;
  // Only the codes whose box changed change: a code left ticked keeps what
  // goes with it (the road surface's own Qo, the observer, the directions)
  // as stored. The codes go off first, as ILE comes only alone.
  for (int box = 0; box < 7; ++box)
    if (!chkCalculation[box].value) ThrowIfFailed(copy.Calculation(kCodes[box], false));
  // The companion of luminance goes with it.
  if (!chkCalculation[1].value) ThrowIfFailed(copy.Calculation(hv::hvLuminanceWithoutMF, false));
  for (int box = 0; box < 7; ++box)
    if (chkCalculation[box].value) ThrowIfFailed(copy.Calculation(kCodes[box], true));
  // The details of a calculation are written only once its code is on, and only for ticked boxes.
  if (chkCalculation[0].value) {
    const auto orientation = Must(copy.Facet());
    ThrowIfFailed(orientation->Code(static_cast<hv::hvOrientationCode>(facet)));
    // The three components are written only under the free orientation, the one case in which
    // ReadObject reads them.
    if (orientation->Code() == hv::hvFreeOrientation) {
      ThrowIfFailed(orientation->A1(Single(txtA[0])));
      ThrowIfFailed(orientation->A2(Single(txtA[1])));
      ThrowIfFailed(orientation->A3(Single(txtA[2])));
    }
  }
  if (chkCalculation[1].value) {
    const auto observer = Must(copy.Observer());
    ThrowIfFailed(observer->Mobile(chkMobile.value));
    ThrowIfFailed(observer->AbsolutePosition(position == 0));
    // The preview skips the coordinates: the fields still show the former system, and
    // UpdateObserver2 wants the copy's own values back in the new one.
    if (validate) {
      // The observer itself is asked for its system, so the coordinates go where it stands after
      // the two settings above.
      const hv::hvReferenceSystem system = observer->AbsolutePosition() ? hv::hvGlobalSystem : hv::hvLocalSystem;
      ThrowIfFailed(observer->x(system, Single(txtObserver[0])));
      ThrowIfFailed(observer->y(system, Single(txtObserver[1])));
      ThrowIfFailed(observer->z(system, Single(txtObserver[2])));
    }
    const auto road = Must(copy.RoadSurface());
    // The table left as read goes back as the file held it (an empty one
    // stays empty).
    ThrowIfFailed(road->Number(RoadTableAsRead() ? roadRead_.number : ToText(cboRTable.Text())));
    ThrowIfFailed(road->Qo(Single(txtQo)));
  }
  if (chkCalculation[4].value) {
    const auto directions = Must(copy.Directions());
    WriteDirectionEntries(*directions, DirectionsList::Split(txtDirections.Text()), storedDirections, storedRadians);
  }
  if (chkCalculation[kIle].value) {
    ThrowIfFailed(copy.MF(Single(txtMF)));
    const auto below = Must(copy.PointBelowLuminaire());
    ThrowIfFailed(below->x(Single(txtBelow[0])));
    ThrowIfFailed(below->y(Single(txtBelow[1])));
    ThrowIfFailed(below->z(Single(txtBelow[2])));
  }
  const auto start = Must(copy.StartPoint());
  ThrowIfFailed(start->x(Single(txtStart[0])));
  ThrowIfFailed(start->y(Single(txtStart[1])));
  ThrowIfFailed(start->z(Single(txtStart[2])));
  // Counts are whole numbers in the engine; an empty field becomes 0.
  const auto count = [](const NumberFieldState& field) {
    return static_cast<std::int32_t>(std::lround(field.ValueOrZero()));
  };
  // A row left as read keeps its count and spacing as stored: a polar step,
  // read in degrees, would come back from them a step off.
  const auto rowAsRead = RowsAsRead(sameType);
  if (!rowAsRead[0]) {
    // The spacing is set to 0 first, so the new count is at no moment paired with the old spacing;
    // the new spacing comes last.
    ThrowIfFailed(copy.SpaceX(0));
    ThrowIfFailed(copy.CountX(count(txtCount[0])));
    ThrowIfFailed(copy.SpaceX(Single(txtSpace[0])));
  }
  // The second row exists for these two types alone and follows the same order of writes.
  if ((type == hv::hvRectangularGrid || type == hv::hvPolarGrid) && !rowAsRead[1]) {
    ThrowIfFailed(copy.SpaceY(0));
    ThrowIfFailed(copy.CountY(count(txtCount[1])));
    ThrowIfFailed(copy.SpaceY(Single(txtSpace[1])));
  }
  if (type == hv::hvPolarGrid) ThrowIfFailed(copy.Offset(Single(txtOffset)));
  ThrowIfFailed(copy.Orientation(Single(txtOrientation[0])));
  ThrowIfFailed(copy.Slope(Single(txtOrientation[1])));
  ThrowIfFailed(copy.Banking(Single(txtOrientation[2])));
}

void GridDialogModel::UpdateObserver2() {
  // Without a preview grid the option changes only in the fields.
  if (!preview_) return;
  const bool written =
      WriteBack(*preview_, false, true, [this](hv::Grid& copy) { WriteFields(copy, false); },
                [this](const mdlGlobal::StatusError& failure) {
                  if (refused)
                    refused(failure);
                  else
                    mdlGlobal::ShowMessage(mdlGlobal::EngineErrorText(failure.status(), failure.description()), mdlGlobal::kError);
                });
  // Reads back only after a successful write; after a refusal the fields keep what they showed.
  if (written) ReadObserver(*preview_);
}

void GridDialogModel::UpdateILE2() {
  if (preview_) ReadILE(*preview_);
}

// ---- the picks ------------------------------------------------------------------------------------------------

bool GridDialogModel::PickStart() {
  float x = 0, y = 0, z = 0;
  if (!mdlGlobal::PickPoint(x, y, z, true)) return false;
  txtStart[0].Write(Decimals3(x));
  // Only X and Y are taken from the pick, so a height already typed stays. A failed pick changes
  // no field.
  txtStart[1].Write(Decimals3(y));
  return true;
}

bool GridDialogModel::PickPlus() {
  // A pick delivers a size, so the spacing becomes the computed value and the count is kept: 5
  // points over a picked 10 end up 2.5 apart. The choice stays even when the pick fails.
  MarkLocked(1);
  switch (type) {
    case hv::hvLinearGrid: {
      float x = 0, y = 0, length = 0, angle = 0;
      if (!mdlGlobal::PickLengthAndAngle(x, y, length, angle, true)) return false;
      txtStart[0].Write(Decimals3(x));
      txtStart[1].Write(Decimals3(y));
      txtSize[0].Write(Decimals3(length));
      // The angle of a line is rounded to a whole number, while PickOrientationOf keeps three
      // decimals.
      txtOrientation[0].Write(RoundEven(angle));
      return true;
    }
    case hv::hvRectangularGrid: {
      float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
      if (!mdlGlobal::PickWindow(xmin, ymin, xmax, ymax, true)) return false;
      txtStart[0].Write(Decimals3(xmin));
      txtStart[1].Write(Decimals3(ymin));
      // The size is the difference of the rounded corners, so that start plus size meets the
      // corner as rounded: 1.2344 and 3.2346 become 1.234 and 3.235, hence 2.001 where the raw
      // difference would give 2.
      txtSize[0].Write(RoundEven3(double(Decimals3(xmax)) - Decimals3(xmin)));
      txtSize[1].Write(RoundEven3(double(Decimals3(ymax)) - Decimals3(ymin)));
      return true;
    }
    case hv::hvPolarGrid: {
      float distance = 0;
      if (!mdlGlobal::PickDistance(Single(txtStart[0]), Single(txtStart[1]), Single(txtStart[2]), distance, true)) {
        return false;
      }
      // The distance is measured from the start point and so contains the offset: 12 picked with
      // an offset of 2 leaves 10.
      const double size = RoundEven3(Decimals3(distance) - txtOffset.ValueOrZero());
      // A point picked within the offset keeps the former size, though the pick still counts as
      // done.
      if (size > 0) txtSize[0].Write(size);
      return true;
    }
    default:
      return false;
  }
}

// Writes the picked distance from the start point as the offset; a failed pick leaves the offset
// alone.
bool PickOffsetFrom(const std::array<NumberFieldState, 3>& start, NumberFieldState& offset) {
  float distance = 0;
  if (!mdlGlobal::PickDistance(Single(start[0]), Single(start[1]), Single(start[2]), distance, true)) return false;
  offset.Write(Decimals3(distance));
  return true;
}

// Lets the user pick an angle for a linear (1), rectangular (2) or polar (3) outline. Any other
// kind returns false and leaves the orientation as it was.
bool PickOrientationOf(int kind, const std::array<NumberFieldState, 3>& start,
                       const std::array<NumberFieldState, 2>& size, NumberFieldState& orientation) {
  float angle = 0;
  const float x = Single(start[0]), y = Single(start[1]), z = Single(start[2]);
  bool picked = false;
  switch (kind) {
    case 1:
      // A line has no second size, so 0 is passed for it.
      picked = mdlGlobal::PickOrientation(x, y, z, Single(size[0]), 0, angle, true);
      break;
    case 2:
      picked = mdlGlobal::PickOrientation(x, y, z, Single(size[0]), Single(size[1]), angle, true);
      break;
    case 3:
      picked = mdlGlobal::PickArcOrientation(x, y, z, Single(size[0]), Single(size[1]), angle, true);
      break;
    default:
      break;
  }
  if (picked) orientation.Write(Decimals3(angle));
  return picked;
}

PointValues PointsOf(const std::array<NumberFieldState, 2>& count, const std::array<NumberFieldState, 2>& space) {
  // The order is fixed: row r has its count at 2 * r and its spacing at 2 * r + 1. The functions
  // below index by it.
  return {count[0].Value(), space[0].Value(), count[1].Value(), space[1].Value()};
}

std::array<bool, 2> RowsAsRead(const PointValues& read, const PointValues& now, bool sameType) {
  // Optional values are compared, so a field empty then and now counts as unchanged, while empty
  // against 0 does not. A new type makes both rows count as changed.
  return {sameType && now[0] == read[0] && now[1] == read[1], sameType && now[2] == read[2] && now[3] == read[3]};
}

// Finds the first value the engine would refuse, as a pair of row and field, where field 0 is the
// count and 1 the spacing. Rows that are not shown are passed over.
std::optional<std::pair<int, int>> PointsRefusedAt(const PointValues& points, std::array<bool, 2> shown) {
  for (int row = 0; row < 2; ++row) {
    if (!shown[std::size_t(row)]) continue;
    // An empty count is taken as 0 and so refused. A count of 1 needs no spacing, whereas 3 points
    // with an empty spacing give field 1 of that row.
    const long n = std::lround(points[std::size_t(2 * row)].value_or(0.0));
    if (n < 1) return std::pair(row, 0);
    // The engine takes no spacing below a tenth of a millimetre between points.
    if (n > 1 && points[std::size_t(2 * row + 1)].value_or(0.0) < 0.0001) return std::pair(row, 1);
  }
  return std::nullopt;
}

std::optional<std::pair<int, int>> PointsRefusedAt(const std::array<NumberFieldState, 2>& count,
                                                   const std::array<NumberFieldState, 2>& space,
                                                   std::array<bool, 2> shown) {
  return PointsRefusedAt(PointsOf(count, space), shown);
}

// True when the value now refused was refused in the same place when read and has not been altered
// since, so the fault came with the grid and not from the user.
bool PointsRefusalAsRead(const PointValues& read, const PointValues& now, std::array<bool, 2> shown) {
  const auto at = PointsRefusedAt(now, shown);
  if (!at || at != PointsRefusedAt(read, shown)) return false;
  // Turns the pair back into an index: row 1, field 0 gives 2, the count of the second row.
  const std::size_t field = std::size_t(2 * at->first + at->second);
  return now[field] == read[field];
}

// PickAngle passes the grid type as the kind, and PickOrientationOf switches on plain numbers;
// this keeps the two in step.
static_assert(hv::hvLinearGrid == 1 && hv::hvRectangularGrid == 2 && hv::hvPolarGrid == 3);

bool GridDialogModel::PickOffset() { return PickOffsetFrom(txtStart, txtOffset); }

bool GridDialogModel::PickAngle() { return PickOrientationOf(type, txtStart, txtSize, txtOrientation[0]); }

bool GridDialogModel::PickObserver() {
  float x = 0, y = 0, z = 0;
  if (!mdlGlobal::PickPoint(x, y, z, true)) return false;
  // The picked point is written without conversion, in keeping with pickObserverEnabled, which
  // holds only for the global position. The height stays as typed.
  txtObserver[0].Write(Decimals3(x));
  txtObserver[1].Write(Decimals3(y));
  return true;
}

}  // namespace varizove
