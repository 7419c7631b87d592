// The eye position from which a grid's road luminance is computed. An ordinary
// observer keeps its place in the grid's local system (the grid carries it along
// when it moves or turns); an absolute one stays put in global coordinates; a
// mobile one travels with each calculation point along the grid's local x and
// always has local y 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"

namespace hv {

class Grid;
class Point3D;

class Observer : public Object, public Persistent {
 public:
  static std::shared_ptr<Observer> Create();
  ~Observer() override;
  std::string_view ProgID() const override { return "Observer.Observer.1"; }

  std::shared_ptr<Grid> Parent() const;

  // One coordinate in the system asked for (any value but local is global).
  float x(hvReferenceSystem reference) const;
  float y(hvReferenceSystem reference) const;
  float z(hvReferenceSystem reference) const;
  Status x(hvReferenceSystem reference, float value);
  Status y(hvReferenceSystem reference, float value);
  Status z(hvReferenceSystem reference, float value);

  bool AbsolutePosition() const { return absolute_; }
  // TRUE is refused on a mobile observer (0x80000369).
  Status AbsolutePosition(bool value);
  bool Mobile() const { return mobile_; }
  // TRUE clears AbsolutePosition and puts the local y to 0.
  Status Mobile(bool value);

  // A mobile observer refuses a move across the grid's local x axis.
  Status Move(float dx, float dy, float dz);
  // The grid's turns and moves, forwarded to the position without checks or flags.
  void Orientation_(const Point3D& origin, float value);
  void Slope_(const Point3D& origin, float orientation, float value);
  void Banking_(const Point3D& origin, float orientation, float slope, float value);
  void Move_(float dx, float dy, float dz);

  void GetPosition(hvReferenceSystem reference, float& x, float& y, float& z) const;
  Status SetPosition(hvReferenceSystem reference, float x, float y, float z);
  // Converts as SetPosition does and stores without checks or flags.
  void SetPosition_(hvReferenceSystem reference, float x, float y, float z);
  // A new parentless point holding the position in the system asked for.
  Result<std::shared_ptr<Point3D>> GetPoint(hvReferenceSystem reference) const;

  // Stream: Mobile, AbsolutePosition (2-byte Booleans), then the position point.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Observer() = default;
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  void Init();
  // The grid's local system; without a grid the global system stands in.
  void ToGlobal(float& x, float& y, float& z) const;
  void ToLocal(float& x, float& y, float& z) const;
  Status PutCoordinate(int axis, hvReferenceSystem reference, float value);

  bool absolute_ = false;
  bool mobile_ = false;
  std::shared_ptr<Point3D> position_;
};

}  // namespace hv
