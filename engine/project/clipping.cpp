#include "engine/project/clipping.h"

#include <new>

#include "engine/project/contouring.h"

namespace hv {

std::shared_ptr<ClippingRegion> ClippingRegion::Create() { return MakeObject<ClippingRegion>(); }

std::shared_ptr<ClippingRegions> ClippingRegion::Parent() const {
  return std::dynamic_pointer_cast<ClippingRegions>(Object::Parent());
}

Status ClippingRegion::AddPoint_(float x, float y) {
  try {
    points_.push_back({x, y});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

Result<float> ClippingRegion::x(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  return points_[static_cast<std::size_t>(index)].x;
}

Result<float> ClippingRegion::y(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  return points_[static_cast<std::size_t>(index)].y;
}

Status ClippingRegion::GetPosition(std::int32_t index, float& x, float& y) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  x = points_[static_cast<std::size_t>(index)].x;
  y = points_[static_cast<std::size_t>(index)].y;
  return Status();
}

Result<FloatArray> ClippingRegion::Points() const {
  try {
    FloatArray a = FloatArray::TwoDimensions(2, Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
      a.at(0, i) = points_[static_cast<std::size_t>(i)].x;
      a.at(1, i) = points_[static_cast<std::size_t>(i)].y;
    }
    return a;
  } catch (const std::bad_alloc&) {
    return Code::E_POINTER;  // what the array's clients have always been told
  }
}

std::shared_ptr<ClippingRegions> ClippingRegions::Create() { return MakeObject<ClippingRegions>(); }

std::shared_ptr<Contouring> ClippingRegions::Parent() const {
  return std::dynamic_pointer_cast<Contouring>(Object::Parent());
}

}  // namespace hv
