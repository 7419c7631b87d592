#include "engine/geometry/observer.h"

#include <cmath>
#include <new>

#include "engine/geometry/grid.h"
#include "engine/geometry/point3d.h"

namespace hv {

std::shared_ptr<Observer> Observer::Create() {
  auto observer = MakeObject<Observer>();
  observer->Init();
  return observer;
}

void Observer::Init() {
  position_ = Point3D::Create();
  position_->Parent_(this);
}

Observer::~Observer() {
  if (position_) position_->Parent_(nullptr);
}

std::shared_ptr<Grid> Observer::Parent() const {
  return std::dynamic_pointer_cast<Grid>(Object::Parent());
}

void Observer::ForEachChild(const std::function<void(Object&)>& visit) { visit(*position_); }

void Observer::ToGlobal(float& x, float& y, float& z) const {
  const Grid* grid = dynamic_cast<const Grid*>(ParentObject());
  if (!grid) return;
  grid->startPoint_->LocalToGlobal_(grid->orientation_, grid->slope_, grid->banking_, x, y, z);
}

void Observer::ToLocal(float& x, float& y, float& z) const {
  const Grid* grid = dynamic_cast<const Grid*>(ParentObject());
  if (!grid) return;
  grid->startPoint_->GlobalToLocal_(grid->orientation_, grid->slope_, grid->banking_, x, y, z);
}

void Observer::GetPosition(hvReferenceSystem reference, float& x, float& y, float& z) const {
  position_->GetPosition(x, y, z);
  if (reference == hvLocalSystem) ToLocal(x, y, z);
}

float Observer::x(hvReferenceSystem reference) const {
  float x = 0, y = 0, z = 0;
  GetPosition(reference, x, y, z);
  return x;
}

float Observer::y(hvReferenceSystem reference) const {
  float x = 0, y = 0, z = 0;
  GetPosition(reference, x, y, z);
  return y;
}

float Observer::z(hvReferenceSystem reference) const {
  float x = 0, y = 0, z = 0;
  GetPosition(reference, x, y, z);
  return z;
}

Status Observer::SetPosition(hvReferenceSystem reference, float x, float y, float z) {
  if (mobile_ && reference != hvLocalSystem) return Error(Code::MobileGlobalIncompatible);
  if (mobile_ && std::fabs(y) > kChangeTolerance) return Code::E_INVALIDARG;
  if (reference == hvLocalSystem) ToGlobal(x, y, z);
  return position_->SetPosition(x, y, z);
}

void Observer::SetPosition_(hvReferenceSystem reference, float x, float y, float z) {
  if (reference == hvLocalSystem) ToGlobal(x, y, z);
  position_->SetPosition_(x, y, z);
}

Status Observer::PutCoordinate(int axis, hvReferenceSystem reference, float value) {
  if (mobile_ && reference != hvLocalSystem) return Error(Code::MobileGlobalIncompatible);
  if (axis == 1 && mobile_ && std::fabs(value) > kChangeTolerance) return Code::E_INVALIDARG;
  float c[3];
  GetPosition(reference, c[0], c[1], c[2]);
  // A mobile observer's local y is 0; read back through a turned system it
  // carries rounding that must not count as a move off the axis.
  if (mobile_) c[1] = 0;
  c[axis] = value;
  return SetPosition(reference, c[0], c[1], c[2]);
}

Status Observer::x(hvReferenceSystem reference, float value) { return PutCoordinate(0, reference, value); }
Status Observer::y(hvReferenceSystem reference, float value) { return PutCoordinate(1, reference, value); }
Status Observer::z(hvReferenceSystem reference, float value) { return PutCoordinate(2, reference, value); }

Status Observer::AbsolutePosition(bool value) {
  if (value && mobile_) return Error(Code::MobileAbsoluteIncompatible);
  if (value == absolute_) return Status();
  absolute_ = value;
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Observer::Mobile(bool value) {
  if (value == mobile_) return Status();
  mobile_ = value;
  if (value) {
    absolute_ = false;
    // A mobile observer sits on the grid's local x axis.
    HV_TRY(y(hvLocalSystem, 0.0f));
  }
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Observer::Move(float dx, float dy, float dz) {
  if (mobile_ && std::fabs(dy) > kChangeTolerance) return Code::E_INVALIDARG;
  return position_->Move(dx, dy, dz);
}

void Observer::Orientation_(const Point3D& origin, float value) { position_->Orientation_(origin, value); }
void Observer::Slope_(const Point3D& origin, float orientation, float value) {
  position_->Slope_(origin, orientation, value);
}
void Observer::Banking_(const Point3D& origin, float orientation, float slope, float value) {
  position_->Banking_(origin, orientation, slope, value);
}
void Observer::Move_(float dx, float dy, float dz) { position_->Move_(dx, dy, dz); }

Result<std::shared_ptr<Point3D>> Observer::GetPoint(hvReferenceSystem reference) const {
  float x = 0, y = 0, z = 0;
  GetPosition(reference, x, y, z);
  std::shared_ptr<Point3D> point;
  try {
    point = Point3D::Create();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  point->SetPosition(x, y, z).ignore();  // no parent to tell
  return point;
}

Status Observer::Load(InStream& in) {
  HV_TRY(ReadBool(in, mobile_));
  HV_TRY(ReadBool(in, absolute_));
  return position_->Load(in).ok() ? Status() : Status(Code::E_FAIL);
}

Status Observer::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteBool(out, mobile_));
  HV_TRY(WriteBool(out, absolute_));
  return position_->Save(out, clearDirty);
}

std::uint64_t Observer::GetSizeMax() const { return 4 + position_->GetSizeMax(); }

}  // namespace hv
