// The logic of the observer dialog without widgets: its fields, the
// reference-grid lists with the visibility rules of the glare quantities,
// the viewing directions, the picks, and reading an observer into the fields
// and writing them back. The window binds to it; tests drive it.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "varizove/dialogs/directions_list.h"
#include "varizove/dialogs/field_controller.h"

namespace hv {
class FullObserver;
class Grids;
}  // namespace hv

namespace varizove {

// One entry of a reference-grid list; "None" (id -1) is always the first.
struct ReferenceGrid {
  QString label;
  std::int32_t id = -1;
};

// A reference-grid list and its chosen entry.
struct ReferenceChoice {
  std::vector<ReferenceGrid> grids;
  ListState list;
  // The chosen grid's identifier; -1 for "None".
  std::int32_t ID() const;
  // Chooses the grid with `id`, "None" when the list has none.
  void ChooseID(std::int32_t id);
};

// What shows of the glare quantities.
struct ObserverSections {
  bool gridTI = false;
  bool lave = false;
  bool gridGR = false;
  bool eave = false;
  bool rau = false;
  bool operator==(const ObserverSections&) const = default;
};

class ObserverDialogModel {
 public:
  ObserverDialogModel();
  ObserverDialogModel(const ObserverDialogModel&) = delete;
  ObserverDialogModel& operator=(const ObserverDialogModel&) = delete;

  // ---- the fields ----
  std::uint32_t colour = 0;
  std::function<void()> colourView;
  TextFieldState txtDescription;
  // The engine takes a scale above 0 only: the field refuses 0 and an empty text by its caption.
  NumberFieldState txtScaleOfObject{mdlGlobal::Quantity::Scale};
  std::array<NumberFieldState, 3> txtStart;
  std::array<CheckState, 3> chkCalculation;  // VL, TI, GR
  ReferenceChoice cboGridTI, cboGridGR;
  NumberFieldState txtLAve{mdlGlobal::Quantity::Luminance};
  NumberFieldState txtEAve{mdlGlobal::Quantity::Illuminance};
  NumberFieldState txtRau{mdlGlobal::Quantity::Rho};
  DirectionsList directions;
  // The entries as read, which stand as stored when left (an earlier
  // version's 22.5 or 360), and their angles as the observer holds them, in
  // radians.
  QStringList storedDirections;
  std::vector<float> storedRadians;

  ObserverSections sections;
  // Runs after the sections changed.
  std::function<void()> changed;

  // The lists offer "None", then each grid of `grids` that computes the
  // quantity (luminance for TI, illuminance for GR); "None" is chosen.
  void FillReferenceGrids(const hv::Grids* grids);
  void SetColour(std::uint32_t rgb);

  // ---- reading and writing ----
  void Read(const hv::FullObserver& observer);
  // Throws a StatusError on a refused engine write or an empty number field.
  void WriteFields(hv::FullObserver& copy) const;

  // ---- the picks (the window steps aside for them) ----
  // The position in plan; the height stays.
  bool PickStart();
  // One direction from the position as typed, added to the list.
  bool PickDirection();
  // Directions in pick order replacing the list; nothing when none was picked.
  bool PickDirections();

 private:
  void ShowReferences();
  float Base(std::size_t axis) const;
};

}  // namespace varizove
