/*
 * Moves one observer between the engine and a set of dialog fields, and works out which
 * reference-grid and value fields show. The reference lists have to be filled before an observer
 * is read, since reading picks entries from them and filling sets them back to None. Reading also
 * keeps the directions as text and as radians, and writing compares against these to leave
 * untouched angles exactly as held. Ticks and list choices pass through one visibility step, which
 * calls the owner's callback when the outcome differs.
 */
#include "varizove/dialogs/observer_dialog_model.h"

#include <QLocale>

#include <cmath>
#include <optional>

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace {

constexpr std::int32_t kNone = -1;

// Null grids give a list with the None entry alone. A grid that can't be fetched, or whose
// Calculation fails or is false, is left out, so list positions don't match engine indices and a
// grid must be told by its id.
std::vector<ReferenceGrid> ReferenceGrids(const hv::Grids* grids, std::int32_t code) {
  std::vector<ReferenceGrid> list{{mdlGlobal::UIText(910, QStringLiteral("None")), kNone}};
  const QString kind = mdlGlobal::UIText(911, QStringLiteral("Grid"));
  for (std::int32_t i = 0; grids && i < grids->Count(); ++i) {
    auto grid = grids->Item(i);
    if (!grid) continue;
    const auto computes = (*grid)->Calculation(code);
    if (!computes || !*computes) continue;
    list.push_back({mdlGlobal::NodeLabel(kind, FromText((*grid)->Description()), (*grid)->ID()), (*grid)->ID()});
  }
  return list;
}

}  // namespace

std::int32_t ReferenceChoice::ID() const {
  // Position 0 is None, and a position outside the vector also gives -1: with two grids listed the
  // size is 3, and positions 1 and 2 yield a grid's id.
  const int index = list.Index();
  return index > 0 && index < static_cast<int>(grids.size()) ? grids[static_cast<std::size_t>(index)].id : kNone;
}

// A reference whose grid is gone or doesn't compute the quantity isn't listed, so the loop finds
// no match and the choice falls to position 0.
void ReferenceChoice::ChooseID(std::int32_t id) {
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (grids[i].id == id) return list.Choose(static_cast<int>(i));
  }
  list.Choose(0);
}

ObserverDialogModel::ObserverDialogModel() {
  for (auto& field : txtStart) field = NumberFieldState(mdlGlobal::Quantity::Position);
  txtLAve.Write(0.0);
  txtEAve.Write(0.0);
  txtRau.Write(0.3);
  // The handlers capture this, which stays valid because the model can be neither copied nor
  // moved.
  for (auto& box : chkCalculation) box.onClick = [this] { ShowReferences(); };
  cboGridTI.list.onChange = [this] { ShowReferences(); };
  cboGridGR.list.onChange = [this] { ShowReferences(); };
  FillReferenceGrids(nullptr);
}

void ObserverDialogModel::FillReferenceGrids(const hv::Grids* grids) {
  cboGridTI.grids = ReferenceGrids(grids, hv::hvLuminance);
  cboGridGR.grids = ReferenceGrids(grids, hv::hvIlluminance);
  // An old position could point at another grid in the new list, so both choices go back to None
  // before the sections are worked out.
  cboGridTI.list.Choose(0);
  cboGridGR.list.Choose(0);
  ShowReferences();
}

void ObserverDialogModel::SetColour(std::uint32_t rgb) {
  if (rgb == colour) return;
  colour = rgb;
  if (colourView) colourView();
}

// An unticked quantity has no reference; a value field shows only while its
// list is on "None".
void ObserverDialogModel::ShowReferences() {
  const bool ti = chkCalculation[1].value;
  if (!ti) cboGridTI.list.Choose(0);
  const bool gr = chkCalculation[2].value;
  if (!gr) cboGridGR.list.Choose(0);
  // With TI ticked on None and GR unticked this gives true, true, false, false, false.
  const ObserverSections now{ti, ti && cboGridTI.list.Index() == 0, gr, gr && cboGridGR.list.Index() == 0, gr};
  if (now == sections) return;
  // Stored before the callback runs, so the callback sees the new state and a nested call with the
  // same outcome ends at the comparison.
  sections = now;
  if (changed) changed();
}

void ObserverDialogModel::Read(const hv::FullObserver& observer) {
  SetColour(static_cast<std::uint32_t>(observer.Color()));
  txtDescription.Write(FromText(observer.Description()));
  txtScaleOfObject.Write(SingleValue(observer.ScaleOfObject()));
  txtStart[0].Write(observer.x());
  txtStart[1].Write(observer.y());
  txtStart[2].Write(observer.z());
  chkCalculation[0].Set(observer.Calculation(hv::hvVLForTI));
  // The tick goes first: ShowReferences resets the choice of an unticked quantity, so a reference
  // chosen before the tick could be lost.
  chkCalculation[1].Set(observer.Calculation(hv::hvTI));
  if (observer.Calculation(hv::hvTI)) {
    const std::int32_t reference = observer.IDOfReferenceGridForTI().value_or(kNone);
    if (reference == kNone) {
      if (auto lave = observer.LAve()) txtLAve.Write(*lave);
    } else {
      cboGridTI.ChooseID(reference);
    }
  }
  chkCalculation[2].Set(observer.Calculation(hv::hvGR));
  if (observer.Calculation(hv::hvGR)) {
    const std::int32_t reference = observer.IDOfReferenceGridForGR().value_or(kNone);
    if (reference == kNone) {
      if (auto eave = observer.ILAve()) txtEAve.Write(*eave);
    } else {
      cboGridGR.ChooseID(reference);
    }
    if (auto rau = observer.Rau()) txtRau.Write(*rau);
  }
  // Each angle as stored: 22.5 reads 22.5, as in the pane and the printouts.
  QString text;
  // Both lists grow in the same branch and so share their indices, which writing relies on; an
  // angle that can't be read enters neither.
  storedDirections.clear();
  storedRadians.clear();
  for (std::int32_t i = 0; i < observer.Count(); ++i) {
    if (auto radians = observer.Direction_(i)) {
      storedDirections << mdlGlobal::DirectionText(*radians, QLocale().decimalPoint());
      storedRadians.push_back(*radians);
      text += storedDirections.last() + QStringLiteral("; ");
    }
  }
  directions.Replace({});
  directions.Fill(text, true);
  ShowReferences();
}

// Refused directions are caught before the first write. A later throw leaves the earlier writes in
// place, so pass a copy that can be dropped.
void ObserverDialogModel::WriteFields(hv::FullObserver& copy) const {
  using mdlGlobal::ThrowIfFailed;
  // The engine takes the list one angle at a time and refuses a repeated one
  // only halfway through it.
  if (const QString why = DirectionsList::Refusal(directions.Entries(), storedDirections); !why.isEmpty())
    throw mdlGlobal::StatusError(hv::Status(hv::Code::E_INVALIDARG), why);
  ThrowIfFailed(copy.Color(static_cast<std::int32_t>(colour)));
  ThrowIfFailed(copy.Description(TextAsEdited(copy.Description(), txtDescription.Text())));
  if (!HoldsStored(txtScaleOfObject, copy.ScaleOfObject())) ThrowIfFailed(copy.ScaleOfObject(FieldNumber(txtScaleOfObject)));
  ThrowIfFailed(copy.x(FieldNumber(txtStart[0])));
  ThrowIfFailed(copy.y(FieldNumber(txtStart[1])));
  ThrowIfFailed(copy.z(FieldNumber(txtStart[2])));
  ThrowIfFailed(copy.Calculation(hv::hvVLForTI, chkCalculation[0].value));
  ThrowIfFailed(copy.Calculation(hv::hvTI, chkCalculation[1].value));
  // Asks the copy rather than the tick. With the quantity off, its reference and value are not
  // written.
  if (copy.Calculation(hv::hvTI)) {
    if (cboGridTI.list.Index() > 0) {
      ThrowIfFailed(copy.IDOfReferenceGridForTI(cboGridTI.ID()));
    } else {
      ThrowIfFailed(copy.LAve(FieldNumber(txtLAve)));
      ThrowIfFailed(copy.IDOfReferenceGridForTI(kNone));
    }
  }
  ThrowIfFailed(copy.Calculation(hv::hvGR, chkCalculation[2].value));
  if (copy.Calculation(hv::hvGR)) {
    if (cboGridGR.list.Index() > 0) {
      ThrowIfFailed(copy.IDOfReferenceGridForGR(cboGridGR.ID()));
    } else {
      ThrowIfFailed(copy.ILAve(FieldNumber(txtEAve)));
      ThrowIfFailed(copy.IDOfReferenceGridForGR(kNone));
    }
    ThrowIfFailed(copy.Rau(FieldNumber(txtRau)));
  }
  // The list left as read is not written again into the observer it was
  // read from. Else each entry left as read goes in with the angle the
  // observer held, to the bit (read back through degrees it would come back
  // a step off), each other as typed.
  const auto holdsRead = [&] {
    if (copy.Count() != static_cast<std::int32_t>(storedRadians.size())) return false;
    for (std::int32_t i = 0; i < copy.Count(); ++i) {
      const auto held = copy.Direction_(i);
      if (!held.ok() || *held != storedRadians[static_cast<std::size_t>(i)]) return false;
    }
    return true;
  };
  if (directions.Entries() == storedDirections && holdsRead()) return;
  const auto radians = DirectionsList::Radians(directions.Entries(), storedDirections, storedRadians);
  if (!radians) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_INVALIDARG), DirectionsList::Refusal(directions.Entries()));
  // Named so that it lives to the end of the function and spans the removal and all the adds.
  const mdlGlobal::RadiansWhileWriting radiansWhileWriting;
  ThrowIfFailed(copy.RemoveAll());
  for (std::size_t i = 0; i < radians->size(); ++i) {
    // What the list's check let pass and the engine still refuses is said in words.
    if (const hv::Status added = copy.Add((*radians)[i]); added.failed())
      throw mdlGlobal::StatusError(added, DirectionsList::EngineRefusal(directions.Entries().at(static_cast<qsizetype>(i))));
  }
}

// The picks start from the position as typed, not as stored.
float ObserverDialogModel::Base(std::size_t axis) const {
  return static_cast<float>(txtStart[axis].ValueOrZero());
}

bool ObserverDialogModel::PickStart() {
  float x = 0, y = 0, z = 0;
  if (!mdlGlobal::PickPoint(x, y, z, true)) return false;
  txtStart[0].Write(x);
  txtStart[1].Write(y);
  return true;
}

bool ObserverDialogModel::PickDirection() {
  float angle = 0;
  if (!mdlGlobal::PickDirection(Base(0), Base(1), Base(2), angle, true)) return false;
  // Rounded to whole degrees, halves away from zero: 22.5 is added as 23.
  directions.Add(static_cast<double>(std::lround(angle)));
  return true;
}

bool ObserverDialogModel::PickDirections() {
  std::vector<float> angles;
  if (!mdlGlobal::PickDirections(Base(0), Base(1), Base(2), angles, true)) return false;
  // An empty pick leaves the list alone yet still returns true, so true doesn't mean that the list
  // changed.
  if (!angles.empty()) directions.Replace(angles);
  return true;
}

}  // namespace varizove
