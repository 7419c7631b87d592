#include "controls/photometric/isodata.h"

#include <cmath>
#include <new>

namespace hv::photometric {

namespace {

template <std::size_t K>
Variant ToArray(const std::vector<std::array<float, K>>& points) {
  return MakePointArray<K>(std::span<const std::array<float, K>>(points.data(), points.size()));
}

template <std::size_t K>
Status FromArray(const Variant& v, std::vector<std::array<float, K>>& points) {
  HV_ASSIGN(const FloatArray* a, FloatArrayOf(v));
  HV_ASSIGN(std::int32_t n, CheckPointArray(*a, static_cast<std::int32_t>(K)));
  std::vector<std::array<float, K>> copy(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < K; ++i) copy[static_cast<std::size_t>(j)][i] = a->at(static_cast<int>(i), j);
  points = std::move(copy);
  return Code::S_OK;
}

template <class V>
Result<typename V::value_type> At(const V& points, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return Code::E_INVALIDARG;
  return points[static_cast<std::size_t>(index)];
}

template <class T, class F>
Result<std::shared_ptr<T>> Make(F&& init) {
  try {
    auto item = T::Create();
    init(*item);
    return item;
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
}

}  // namespace

// ---- IsoCurve -----------------------------------------------------------------------

Result<float> IsoCurve::x(std::int32_t index) const {
  HV_ASSIGN(Point3 p, At(points_, index));
  return p[0];
}
Result<float> IsoCurve::y(std::int32_t index) const {
  HV_ASSIGN(Point3 p, At(points_, index));
  return p[1];
}
Result<float> IsoCurve::z(std::int32_t index) const {
  HV_ASSIGN(Point3 p, At(points_, index));
  return p[2];
}

Variant IsoCurve::Points() const { return ToArray(points_); }
Status IsoCurve::Points(const Variant& points) { return FromArray(points, points_); }
Result<Point3> IsoCurve::GetPosition(std::int32_t index) const { return At(points_, index); }

bool IsoCurve::IsClosed() const {
  if (points_.size() < 3) return false;
  const Point3& a = points_.front();
  const Point3& b = points_.back();
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(a[i] - b[i]) < 0.0001f)) return false;
  return true;
}

Result<Point3> IsoCurve::GetMiddle() const {
  const std::size_t n = points_.size();
  if (n < 2) return Code::E_FAIL;
  if (n % 2 == 1) return points_[(n - 1) / 2];
  const Point3& a = points_[n / 2 - 1];
  const Point3& b = points_[n / 2];
  return Point3{(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
}

Result<Point3> IsoCurve::GetLabelPosition(float value) const {
  if (!(value >= 0.0f && value <= 1.0f)) return Code::E_INVALIDARG;
  if (points_.size() < 2) return Code::E_FAIL;
  const auto index = static_cast<std::size_t>(value * static_cast<float>(points_.size() - 1));
  return points_[index];
}

Result<std::shared_ptr<IsoCurve>> IsoCurves::Add() {
  auto self = shared_from_this();
  HV_ASSIGN(auto c, Make<IsoCurve>([&](IsoCurve& c) { c.Parent_(self); }));
  items_.push_back(c);
  return c;
}

// ---- IsoLevel -----------------------------------------------------------------------

std::shared_ptr<IsoLevel> IsoLevel::Create() {
  auto level = std::make_shared<IsoLevel>();
  level->curves_ = IsoCurves::Create();
  level->curves_->Parent_(level);
  return level;
}

void IsoLevel::Value(float v) {
  if (std::fabs(double(v) - double(value_)) >= 1.1920928955078125e-07) value_ = v;
}

Result<std::shared_ptr<IsoLevel>> IsoLevels::Add(float value) {
  auto self = shared_from_this();
  HV_ASSIGN(auto level, Make<IsoLevel>([&](IsoLevel& l) { l.Parent_(self); }));
  items_.push_back(level);
  level->Value(value);
  return level;
}

// ---- ranges and regions ---------------------------------------------------------------

Result<std::shared_ptr<IsoRange>> IsoRanges::Add(float min, float max, std::uint32_t color) {
  auto self = shared_from_this();
  HV_ASSIGN(auto r, Make<IsoRange>([&](IsoRange& r) { r.Parent_(self); }));
  items_.push_back(r);
  r->Min(min);
  r->Max(max);
  r->Color(color);
  return r;
}

Variant IsoRegion::Points() const { return ToArray(points_); }
Status IsoRegion::Points(const Variant& points) { return FromArray(points, points_); }
Result<float> IsoRegion::x(std::int32_t index) const {
  HV_ASSIGN(Point2 p, At(points_, index));
  return p[0];
}
Result<float> IsoRegion::y(std::int32_t index) const {
  HV_ASSIGN(Point2 p, At(points_, index));
  return p[1];
}
Result<Point2> IsoRegion::GetPosition(std::int32_t index) const { return At(points_, index); }

Result<std::shared_ptr<IsoRegion>> IsoRegions::Add() {
  auto self = shared_from_this();
  HV_ASSIGN(auto r, Make<IsoRegion>([&](IsoRegion& r) { r.Parent_(self); }));
  items_.push_back(r);
  return r;
}

}  // namespace hv::photometric
