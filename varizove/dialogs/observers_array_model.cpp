/*
 * Lays out copies of one observer on a rotated rectangular grid and makes them through an
 * ObserverArrayHost. Read takes the start point from the observer, the count, spacing and angle
 * fields then shape the grid, and Positions turns them into points. MakeCopies clones the source
 * once per point and moves each clone there.
 */
#include "varizove/dialogs/observers_array_model.h"

#include <cmath>

#include "engine/geometry/full_observer.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace {

ObserverArrayHost*& RegisteredHost() {
  static ObserverArrayHost* host = nullptr;
  return host;
}

}  // namespace

// Returns the host it replaces, so a caller can put that one back afterwards.
ObserverArrayHost* SetObserverArrayHost(ObserverArrayHost* host) {
  ObserverArrayHost* before = RegisteredHost();
  RegisteredHost() = host;
  return before;
}

ObserverArrayHost* ArrayHost() { return RegisteredHost(); }

bool ArrayDefined(std::int32_t nx, double sx, std::int32_t ny, double sy) {
  // One axis with a positive extent is enough: a count of 3 at spacing 2 gives 4, while counts of
  // 1 give 0 on both axes.
  return sx * (nx - 1) > 0 || sy * (ny - 1) > 0;
}

std::array<float, 2> ArrayPosition(double x0, double y0, double rotation, std::int32_t i, double sx, std::int32_t j,
                                   double sy) {
  // Degrees become radians for a rotation about the start point: from 0, 0 at 90 degrees, i = 1
  // with spacing 2 lands at about 0, 2.
  const double a = rotation * 3.14159 / 180;
  const double x = x0 + i * sx * std::cos(a) - j * sy * std::sin(a);
  const double y = y0 + i * sx * std::sin(a) + j * sy * std::cos(a);
  return {static_cast<float>(x), static_cast<float>(y)};
}

ObserversArrayModel::ObserversArrayModel() {
  for (auto& field : txtCount) field.Write(1.0);
  for (auto& field : txtSpace) field.Write(0.0);
  txtOrientation.Write(0.0);
}

std::int32_t ObserversArrayModel::Count(int axis) const {
  // An empty field counts as 0, and Positions then yields nothing.
  return static_cast<std::int32_t>(std::lround(txtCount[axis].ValueOrZero()));
}

void ObserversArrayModel::Read(const hv::FullObserver& observer) {
  txtStart[0].Write(SingleValue(observer.x()));
  txtStart[1].Write(SingleValue(observer.y()));
  txtStart[2].Write(SingleValue(observer.z()));
  for (auto& field : txtCount) field.Write(1.0);
}

bool ObserversArrayModel::Defined() const {
  return ArrayDefined(Count(0), txtSpace[0].ValueOrZero(), Count(1), txtSpace[1].ValueOrZero());
}

std::vector<std::array<float, 2>> ObserversArrayModel::Positions() const {
  std::vector<std::array<float, 2>> positions;
  for (std::int32_t j = 0; j < Count(1); ++j) {
    for (std::int32_t i = 0; i < Count(0); ++i) {
      // This cell is the start point, which stands for the source itself, so counts of 3 and 2
      // give 5 positions.
      if (i == 0 && j == 0) continue;
      positions.push_back(ArrayPosition(txtStart[0].ValueOrZero(), txtStart[1].ValueOrZero(),
                                        txtOrientation.ValueOrZero(), i, txtSpace[0].ValueOrZero(), j,
                                        txtSpace[1].ValueOrZero()));
    }
  }
  return positions;
}

void ObserversArrayModel::MakeCopies(ObserverArrayHost& tree, const hv::FullObservers& observers, std::int32_t base,
                                     const std::function<void(std::int32_t id)>& drawn) const {
  using mdlGlobal::ValueOrThrow;
  const auto source = ValueOrThrow(observers.ItemFromID(base));
  const QString label = mdlGlobal::DescriptionOrDefault(Caption(2502, "Observer"), FromText(source->Description()));
  const float z = Single(txtStart[2]);
  for (const auto& [x, y] : Positions()) {
    mdlGlobal::ThrowIfFailed(tree.CloneObserver(base, QStringLiteral("OBSERVER_"), label, QStringLiteral("OBSERVER")));
    // Read right after the clone, since the loop takes the new observer's identifier from it. A
    // throw in a later round doesn't remove the copies already made.
    const std::int32_t id = tree.IDFirst();
    mdlGlobal::ThrowIfFailed(ValueOrThrow(observers.ItemFromID(id))->SetPosition(x, y, z));
    if (drawn) drawn(id);
  }
}

bool ObserversArrayModel::PickAngle() {
  const auto extent = [this](int axis) {
    // Four observers at spacing 1.5 span 4.5, and a count of 1 spans 0.
    return static_cast<float>(txtSpace[axis].ValueOrZero() * (Count(axis) - 1));
  };
  float angle = 0;
  if (!mdlGlobal::PickOrientation(Single(txtStart[0]), Single(txtStart[1]), Single(txtStart[2]), extent(0), extent(1),
                                  angle, true))
    return false;
  txtOrientation.Write(Decimals3(angle));
  return true;
}

}  // namespace varizove
