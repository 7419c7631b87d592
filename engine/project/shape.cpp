#include "engine/project/shape.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/core/angle_limit.h"
#include "engine/core/version.h"
#include "engine/geometry/point3d.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"
#include "engine/project/shapes.h"

namespace hv {
namespace {

constexpr float kFloatMax = 3.4028235e38f;
// The smallest side or radius that still draws something.
constexpr float kSmallestSize = 0.0001f;

bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }

bool Coincide(float a, float b) { return std::fabs(a - b) < kChangeTolerance; }

}  // namespace

std::shared_ptr<Shape> Shape::Create() { return MakeObject<Shape>(); }

Shape::Shape() : start_(Point3D::Create()), end_(Point3D::Create()) {
  start_->Parent_(this);
  end_->Parent_(this);
}

// A client may still hold a point: it must not point at a gone owner.
Shape::~Shape() {
  start_->Parent_(nullptr);
  end_->Parent_(nullptr);
}

std::shared_ptr<Shapes> Shape::Parent() const {
  return std::dynamic_pointer_cast<Shapes>(Object::Parent());
}

Status Shape::Recalculate(bool) { return Status(); }

Status Shape::Need(bool line, bool rectangle, bool circle, bool polyline) const {
  switch (type_) {
    case hvUndefinedShape:
      return Error(Code::ShapeTypeUndefined);
    case hvLinearShape:
      if (line) return Status();
      break;
    case hvRectangularShape:
      if (rectangle) return Status();
      break;
    case hvCircularShape:
      if (circle) return Status();
      break;
    case hvPolylineShape:
      if (polyline) return Status();
      break;
  }
  return Error(Code::NotApplicable);
}

Status Shape::CheckVertex(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(vertices_.size()))
    return Error(Code::IndexOutOfLimit);
  return Status();
}

// --- Copies --------------------------------------------------------------------------------

Status Shape::CopyTo(Shape* target) {
  if (!target) return Code::E_POINTER;
  HV_TRY(CopyThroughStream(*this, *target));
  // The pen is not in the stream; a copy keeps it all the same.
  target->penStyle_ = penStyle_;
  return target->Changed(Changed());
}

Result<std::shared_ptr<Shape>> Shape::Clone() { return CloneByCopyTo(*this); }

// --- Properties of every type ------------------------------------------------------------

Status Shape::Description(Text value) {
  if (description_ == value) return Status();
  description_ = std::move(value);
  return Changed(true);
}

Status Shape::Filled(bool value) {
  if (filled_ == value) return Status();
  filled_ = value;
  return Changed(true);
}

Status Shape::Color(std::int32_t value) {
  if (color_ == value) return Status();
  color_ = value;
  return Changed(true);
}

Status Shape::PenStyle(hvPenStyle value) {
  if (penStyle_ == value) return Status();
  penStyle_ = value;
  return Changed(true);
}

Status Shape::Type(hvShapeType value) {
  if (type_ == value) return Status();
  type_ = value;
  radius_ = sizeX_ = sizeY_ = 0;
  vertices_.clear();
  closed_ = false;
  return Changed(true);
}

// --- Sizes -----------------------------------------------------------------------------------

Status Shape::PutSize(float& held, float value) {
  HV_TRY(RequireFinite(value));
  if (!(value >= 0)) return Code::E_INVALIDARG;
  if (!RealChanged(held, value)) return Status();
  held = value;
  return Changed(true);
}

Result<float> Shape::Radius() const {
  HV_TRY(Need(false, false, true, false));
  return radius_;
}

Status Shape::Radius(float value) {
  HV_TRY(Need(false, false, true, false));
  return PutSize(radius_, value);
}

Result<float> Shape::SizeX() const {
  HV_TRY(Need(false, true, false, false));
  return sizeX_;
}

Status Shape::SizeX(float value) {
  HV_TRY(Need(false, true, false, false));
  return PutSize(sizeX_, value);
}

Result<float> Shape::SizeY() const {
  HV_TRY(Need(false, true, false, false));
  return sizeY_;
}

Status Shape::SizeY(float value) {
  HV_TRY(Need(false, true, false, false));
  return PutSize(sizeY_, value);
}

Result<float> Shape::Orientation() const {
  HV_TRY(Need(false, true, false, false));
  return InDegrees() ? orientation_ * kRadiansToDegrees : orientation_;
}

Status Shape::Orientation(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(Need(false, true, false, false));
  const float radians = InDegrees() ? value * kDegreesToRadians : value;
  HV_TRY(RequireAngle(radians));
  if (!RealChanged(orientation_, radians)) return Status();
  orientation_ = radians;
  return Changed(true);
}

// --- Points ----------------------------------------------------------------------------------

Result<std::shared_ptr<Point3D>> Shape::StartPoint() const {
  HV_TRY(Need(true, true, true, true));
  return start_;
}

Result<std::shared_ptr<Point3D>> Shape::EndPoint() const {
  HV_TRY(Need(true, false, false, false));
  return end_;
}

Result<std::int32_t> Shape::Count() const {
  HV_TRY(Need(true, true, false, true));
  if (type_ == hvLinearShape) return 2;
  if (type_ == hvRectangularShape) return 4;
  return static_cast<std::int32_t>(vertices_.size());
}

Status Shape::Count(std::int32_t value) {
  HV_TRY(Need(false, false, false, true));
  if (value < 0) return Code::E_INVALIDARG;
  if (static_cast<std::size_t>(value) == vertices_.size()) return Status();
  try {
    vertices_.resize(static_cast<std::size_t>(value));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return Code::E_OUTOFMEMORY;
  }
  return Changed(true);
}

Status Shape::SetPosition(std::int32_t index, float x, float y) {
  HV_TRY(RequireFinite(x, y));
  HV_TRY(Need(false, false, false, true));
  HV_TRY(CheckVertex(index));
  ShapeVertex& v = vertices_[static_cast<std::size_t>(index)];
  if (!RealChanged(v.x, x) && !RealChanged(v.y, y)) return Status();
  v.x = x;
  v.y = y;
  return Changed(true);
}

Status Shape::AddPosition(std::int32_t insertBefore, float x, float y) {
  HV_TRY(RequireFinite(x, y));
  HV_TRY(Need(false, false, false, true));
  if (insertBefore < -1 || insertBefore >= static_cast<std::int32_t>(vertices_.size()))
    return Error(Code::IndexOutOfLimit);
  try {
    const auto at = insertBefore == -1 ? vertices_.end() : vertices_.begin() + insertBefore;
    vertices_.insert(at, ShapeVertex{x, y, 0});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return Code::E_OUTOFMEMORY;
  }
  return Changed(true);
}

Status Shape::RemovePosition(std::int32_t index) {
  HV_TRY(Need(false, false, false, true));
  HV_TRY(CheckVertex(index));
  vertices_.erase(vertices_.begin() + index);
  if (vertices_.size() < 3) closed_ = false;
  return Changed(true);
}

Status Shape::RemoveAllPositions() {
  HV_TRY(Need(false, false, false, true));
  vertices_.clear();
  closed_ = false;
  return Changed(true);
}

Result<bool> Shape::Closed() const {
  HV_TRY(Need(false, false, false, true));
  return closed_;
}

Status Shape::Closed(bool value) {
  HV_TRY(Need(false, false, false, true));
  if (value && vertices_.size() < 3) return Error(Code::NotApplicable);
  if (closed_ == value) return Status();
  closed_ = value;
  return Changed(true);
}

Result<bool> Shape::IsClosed() const {
  HV_TRY(Need(false, false, false, true));
  if (vertices_.size() < 3) return false;
  const ShapeVertex& first = vertices_.front();
  const ShapeVertex& last = vertices_.back();
  return Coincide(first.x, last.x) && Coincide(first.y, last.y);
}

Result<PlanPosition> Shape::GetPosition(std::int32_t indexX, std::int32_t indexY) const {
  HV_TRY(Need(true, true, false, true));
  if (type_ == hvLinearShape) {
    if (indexX != 0 && indexX != 1) return Error(Code::IndexOutOfLimit);
    const Point3D& p = indexX == 0 ? *start_ : *end_;
    return PlanPosition{p.x(), p.y()};
  }
  if (type_ == hvPolylineShape) {
    HV_TRY(CheckVertex(indexX));
    const ShapeVertex& v = vertices_[static_cast<std::size_t>(indexX)];
    return PlanPosition{v.x, v.y};
  }
  // Rectangle: corners 0 to 3 counter-clockwise from the start point.
  std::int32_t corner = indexX;
  if (indexY >= 0) {
    if (indexX < 0 || indexX > 1 || indexY > 1) return Error(Code::IndexOutOfLimit);
    corner = indexX + 2 * indexY;
  }
  if (corner < 0 || corner > 3) return Error(Code::IndexOutOfLimit);
  if (corner == 0) return PlanPosition{start_->x(), start_->y()};
  float x = (corner == 1 || corner == 2) ? sizeX_ : 0.0f;
  float y = (corner == 2 || corner == 3) ? sizeY_ : 0.0f;
  float z = 0;
  start_->LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
  return PlanPosition{x, y};
}

Result<std::shared_ptr<Point3D>> Shape::GetPoint(std::int32_t indexX, std::int32_t indexY) const {
  HV_ASSIGN(const PlanPosition p, GetPosition(indexX, indexY));
  HV_ASSIGN(const std::shared_ptr<Point3D> point, TryCreate<Point3D>());
  point->SetPosition_(p.x, p.y, 0);
  return point;
}

Result<float> Shape::x(std::int32_t index) const {
  HV_ASSIGN(const PlanPosition p, GetPosition(index, -1));
  return p.x;
}

Result<float> Shape::y(std::int32_t index) const {
  HV_ASSIGN(const PlanPosition p, GetPosition(index, -1));
  return p.y;
}

Status Shape::x(std::int32_t index, float value) {
  HV_ASSIGN(const PlanPosition p, GetPosition(index, -1));
  return SetPosition(index, value, p.y);
}

Status Shape::y(std::int32_t index, float value) {
  HV_ASSIGN(const PlanPosition p, GetPosition(index, -1));
  return SetPosition(index, p.x, value);
}

// --- Extent and validation -----------------------------------------------------------------

Result<Extent> Shape::Limit(std::int32_t type) const {
  if (type < xMin || type > zMax) return Extent();
  const bool minimum = type <= zMin;
  const auto axis = [&](float x, float y) { return type % 3 == 0 ? x : y; };
  switch (type_) {
    case hvCircularShape: {
      const float r = minimum ? -radius_ : radius_;
      if (type % 3 == 2) return Extent(start_->z());
      return Extent(axis(start_->x(), start_->y()) + r);
    }
    case hvLinearShape:
    case hvRectangularShape:
    case hvPolylineShape: {
      const std::int32_t n = type_ == hvLinearShape ? 2
                             : type_ == hvRectangularShape ? 4
                                                            : static_cast<std::int32_t>(vertices_.size());
      if (n == 0) return Extent();
      if (type % 3 == 2) return Extent(0.0f);
      float result = minimum ? kFloatMax : -kFloatMax;
      for (std::int32_t i = 0; i < n; ++i) {
        HV_ASSIGN(const PlanPosition p, GetPosition(i, -1));
        const float v = axis(p.x, p.y);
        result = minimum ? std::min(result, v) : std::max(result, v);
      }
      return Extent(result);
    }
    default:
      return Extent();
  }
}

Status Shape::Validate() const {
  switch (type_) {
    case hvRectangularShape:
      if (sizeX_ < kSmallestSize || sizeY_ < kSmallestSize) return Error(Code::SizeNotDefined);
      break;
    case hvCircularShape:
      if (radius_ < kSmallestSize) return Error(Code::RadiusNotDefined);
      break;
    case hvPolylineShape:
      if (vertices_.size() < 2) return Error(Code::NoPointsDefined);
      break;
    default:
      break;
  }
  return Status();
}

// --- Stream ----------------------------------------------------------------------------------

Status Shape::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteBool(out, closed_));
  HV_TRY(WriteBool(out, filled_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteFloat(out, orientation_));
  HV_TRY(WriteFloat(out, slope_));
  HV_TRY(WriteFloat(out, banking_));
  HV_TRY(WriteFloat(out, sizeX_));
  HV_TRY(WriteFloat(out, sizeY_));
  HV_TRY(WriteFloat(out, radius_));
  if (type_ == hvPolylineShape) {
    HV_TRY(WriteInt32(out, static_cast<std::int32_t>(vertices_.size())));
    for (const ShapeVertex& v : vertices_) {
      HV_TRY(WriteFloat(out, v.x));
      HV_TRY(WriteFloat(out, v.y));
      HV_TRY(WriteFloat(out, v.third));
    }
  }
  HV_TRY(start_->Save(out, clearDirty));
  return end_->Save(out, clearDirty);
}

Status Shape::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadText(in, description_));
  std::int32_t type = 0;
  HV_TRY(ReadInt32(in, type));
  type_ = static_cast<hvShapeType>(type);
  HV_TRY(ReadBool(in, closed_));
  HV_TRY(ReadBool(in, filled_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadFloat(in, orientation_));
  HV_TRY(ReadFloat(in, slope_));
  HV_TRY(ReadFloat(in, banking_));
  HV_TRY(ReadFloat(in, sizeX_));
  HV_TRY(ReadFloat(in, sizeY_));
  HV_TRY(ReadFloat(in, radius_));
  if (type_ == hvPolylineShape) {
    std::int32_t n = 0;
    HV_TRY(ReadCount(in, n, 12));
    try {
      vertices_.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    for (ShapeVertex& v : vertices_) {
      HV_TRY(ReadFloat(in, v.x));
      HV_TRY(ReadFloat(in, v.y));
      HV_TRY(ReadFloat(in, v.third));
    }
  } else {
    // Only a polyline has vertices.
    vertices_.clear();
  }
  HV_TRY(start_->Load(in));
  return end_->Load(in);
}

std::uint64_t Shape::GetSizeMax() const {
  std::uint64_t size = 46 + 2 * static_cast<std::uint64_t>(description_ ? description_->size() : 0);
  if (type_ == hvPolylineShape) size += 4 + 12 * static_cast<std::uint64_t>(vertices_.size());
  return size + start_->GetSizeMax() + end_->GetSizeMax();
}

}  // namespace hv
