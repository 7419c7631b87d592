/*
 * Implements a viewpoint that keeps its place in an owned child point, and the collection that
 * reports such viewpoints to the project. Coordinates are read from and written to that point, so
 * the camera holds no copy of them. Additions, removals and loads reach the project through the
 * collection, which skips those calls while it has no project. Copies run through the stream, so
 * Save, Load and GetSizeMax have to change together.
 */
#include "engine/geometry/camera.h"

#include <new>

#include "engine/core/version.h"
#include "engine/geometry/point3d.h"

namespace hv {

// The point exists only once Init has run, and the methods below use position_ without a test, so
// cameras have to be made here.
std::shared_ptr<Camera> Camera::Create() {
  auto camera = MakeObject<Camera>();
  camera->Init();
  return camera;
}

void Camera::Init() {
  position_ = Point3D::Create();
  position_->Parent_(this);
}

// The point was handed a bare pointer to the camera, which would dangle if something still shared
// the point. The test covers a camera destroyed before Init made one.
Camera::~Camera() {
  if (position_) position_->Parent_(nullptr);
}

std::shared_ptr<Cameras> Camera::Parent() const {
  return std::dynamic_pointer_cast<Cameras>(Object::Parent());
}

void Camera::ForEachChild(const std::function<void(Object&)>& visit) { visit(*position_); }

float Camera::x() const { return position_->x(); }
float Camera::y() const { return position_->y(); }
float Camera::z() const { return position_->z(); }

// Replaces one of the three coordinates: y(5) at (1, 2, 3) writes (1, 5, 3). The axis is not
// checked, so callers must pass 0 to 2.
Status Camera::PutCoordinate(int axis, float value) {
  float c[3];
  position_->GetPosition(c[0], c[1], c[2]);
  c[axis] = value;
  return position_->SetPosition(c[0], c[1], c[2]);
}

Status Camera::x(float value) { return PutCoordinate(0, value); }
Status Camera::y(float value) { return PutCoordinate(1, value); }
Status Camera::z(float value) { return PutCoordinate(2, value); }

Status Camera::Move(float dx, float dy, float dz) {
  // Tested here because no answer of Move_ is looked at.
  HV_TRY(RequireFinite(dx, dy, dz));
  position_->Move_(dx, dy, dz);
  return Status();
}

void Camera::GetPosition(float& x, float& y, float& z) const { position_->GetPosition(x, y, z); }

Status Camera::SetPosition(float x, float y, float z) {
  HV_TRY(RequireFinite(x, y, z));
  position_->SetPosition_(x, y, z);
  return Status();
}

Result<std::shared_ptr<Point3D>> Camera::GetPoint() const { return position_->Clone(); }

Result<Extent> Camera::Limit(std::int32_t type) const {
  return PointExtent(position_->x(), position_->y(), position_->z(), type);
}

Status Camera::Description(Text value) {
  if (value == description_) return Status();
  description_ = std::move(value);
  return Changed(true);
}

Status Camera::Color(std::int32_t value) {
  if (value == color_) return Status();
  color_ = value;
  return Changed(true);
}

Status Camera::ScaleOfObject(float value) {
  HV_TRY(RequireFinite(value));
  if (!(value > 0)) return Code::E_INVALIDARG;
  if (!RealChanged(scaleOfObject_, value)) return Status();
  scaleOfObject_ = value;
  return Changed(true);
}

Result<FloatArray> Camera::GetObjectPolyline() const {
  // One closed line that passes (0.5, 0) twice, to draw box and lens without a break. At scale 2
  // and position (10, 5, 1), point 3 becomes (10 + 1 * 2, 5 + 0.5 * 2, 1) = (12, 6, 1).
  static constexpr float kOutline[9][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f},
                                           {1.0f, 0.5f},  {1.0f, -0.5f}, {0.5f, 0.0f},
                                           {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}};
  const float s = scaleOfObject_;
  FloatArray polyline = FloatArray::TwoDimensions(9, 3);
  for (std::int32_t i = 0; i < 9; ++i) {
    polyline.at(i, 0) = position_->x() + kOutline[i][0] * s;
    polyline.at(i, 1) = position_->y() + kOutline[i][1] * s;
    polyline.at(i, 2) = position_->z();
  }
  return polyline;
}

Status Camera::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteFloat(out, scaleOfObject_));
  HV_TRY(WriteText(out, description_));
  return position_->Save(out, clearDirty);
}

// The three 4-byte fields make 12 of the 18 bytes. A description of 10 characters gives 18 + 20 =
// 38 plus the point, an absent one 18 plus the point.
std::uint64_t Camera::GetSizeMax() const {
  return 18 + 2 * (description_ ? description_->size() : 0) + position_->GetSizeMax();
}

Status Camera::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadFloat(in, scaleOfObject_));
  HV_TRY(ReadText(in, description_));
  return position_->Load(in);
}

Status Camera::CopyTo(Camera* target) {
  if (!target) return Code::E_POINTER;
  HV_TRY(CopyThroughStream(*this, *target));
  // The stream does not carry the flags, so they are handed over after it. Both are set before
  // either status is tested, so a failure of the first does not skip the second.
  Status changed = target->Changed(Changed());
  Status recalculate = target->Recalculate(Recalculate());
  return changed.failed() ? changed : recalculate;
}

Result<std::shared_ptr<Camera>> Camera::Clone() { return CloneByCopyTo(*this); }

// --- The collection --------------------------------------------------------------------

std::shared_ptr<Cameras> Cameras::Create() { return MakeObject<Cameras>(); }

ProjectServices* Cameras::Project_() const { return ParentObject() ? ParentObject()->ProjectServices_() : nullptr; }

Status Cameras::MarkAdded(Camera&) {
  // The project's failure does not fail the addition.
  if (ProjectServices* project = Project_()) project->CameraAdded_().ignore();
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Cameras::ItemAddedHook() {
  // Add has told the project already; a load tells it here, camera by camera
  // (a reading project sizes its grids once the whole file is read).
  if (loading_) {
    if (ProjectServices* project = Project_()) project->CameraAdded_().ignore();
  }
  return Status();
}

// The flag makes ItemAddedHook announce the items being read. It is lowered before the status is
// returned, so that even after a failed load a later Add is not announced twice.
Status Cameras::Load(InStream& in) {
  loading_ = true;
  Status loaded = Collection::Load(in);
  loading_ = false;
  return loaded;
}

Status Cameras::MarkRemoved() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

// The camera is gone whatever the grids answer; they refuse only out of
// memory or for a slot they never had.
Status Cameras::ItemRemovedHook(std::int32_t index) {
  if (ProjectServices* project = Project_()) project->CameraRemoved_(index).ignore();
  return Status();
}

Status Cameras::AllRemovedHook() {
  if (ProjectServices* project = Project_()) project->CamerasRemoved_().ignore();  // as above
  return Status();
}

}  // namespace hv
