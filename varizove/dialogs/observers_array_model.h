// The logic of the observer array without widgets: copies of one glare
// observer laid out on a turned rectangular array from a start point, with
// no copy at the start itself. Its fields, the check that they span an
// array, the copies' positions, the copies made through the project tree,
// and the rotation pick. The window binds to it; tests drive it.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/status.h"
#include "varizove/dialogs/field_controller.h"

namespace hv {
class FullObserver;
class FullObservers;
}  // namespace hv

namespace varizove {

// What the array needs of the project tree beyond the frame's host. An
// array adds up to 9999 copies: each step may cost one walk of the
// observers, the tree or the drawing, no more, and the nodes selected on the
// way need not refill the property pane (the final MoveToNode does).
class ObserverArrayHost {
 public:
  virtual ~ObserverArrayHost() = default;
  // CloneObject on the project's observers: a copy of observer `id` added to
  // the collection and its node (`keyPrefix` and the new identifier,
  // labelled `label` and the identifier) added as the selected node.
  [[nodiscard]] virtual hv::Status CloneObserver(std::int32_t id, const QString& keyPrefix, const QString& label,
                                                 const QString& pictureKey) = 0;
  // frmHierarchy.IDFirst: the identifier of the selected node.
  virtual std::int32_t IDFirst() = 0;
  // Selects the node of `key`; false when there is none.
  virtual bool MoveToNode(const QString& key) = 0;
};

// Registers the host (not owned; nullptr unregisters). Returns the one before.
ObserverArrayHost* SetObserverArrayHost(ObserverArrayHost* host);
ObserverArrayHost* ArrayHost();

// Whether the counts and spacings span an array: sx × (nx − 1) or
// sy × (ny − 1) greater than 0.
bool ArrayDefined(std::int32_t nx, double sx, std::int32_t ny, double sy);

// The position of column i, row j: the array turned by `rotation` degrees
// (converted with the factor 3.14159 / 180) about the start, worked in double
// and then rounded to single.
std::array<float, 2> ArrayPosition(double x0, double y0, double rotation, std::int32_t i, double sx, std::int32_t j,
                                   double sy);

class ObserversArrayModel {
 public:
  // Counts of one, no spacing, no rotation.
  ObserversArrayModel();
  ObserversArrayModel(const ObserversArrayModel&) = delete;
  ObserversArrayModel& operator=(const ObserversArrayModel&) = delete;

  std::array<NumberFieldState, 3> txtStart{NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position}};
  std::array<NumberFieldState, 2> txtCount{NumberFieldState{mdlGlobal::Quantity::ObserverCount},
                                           NumberFieldState{mdlGlobal::Quantity::ObserverCount}};
  std::array<NumberFieldState, 2> txtSpace{NumberFieldState{mdlGlobal::Quantity::ArraySpacing},
                                           NumberFieldState{mdlGlobal::Quantity::ArraySpacing}};
  NumberFieldState txtOrientation{mdlGlobal::Quantity::Angle};

  // The start at the observer's position; the counts back to one.
  void Read(const hv::FullObserver& observer);
  // Whether the fields span an array (ArrayDefined).
  bool Defined() const;
  // The copies' positions, row by row, without the start.
  std::vector<std::array<float, 2>> Positions() const;

  // Each copy cloned from observer `base` through the tree, labelled after
  // the base, placed and handed to `drawn` with its identifier. Throws a
  // StatusError on the first failure; the copies made so far stay, as the
  // project, the tree and the drawing hold them alike.
  void MakeCopies(ObserverArrayHost& tree, const hv::FullObservers& observers, std::int32_t base,
                  const std::function<void(std::int32_t id)>& drawn) const;

  // The rotation turned about the start with the array's extent.
  bool PickAngle();

 private:
  std::int32_t Count(int axis) const;
};

}  // namespace varizove
