#include "controls/photometric/curves.h"

#include <new>

namespace hv::photometric {

Variant PointsToArray(const std::vector<CurvePoint>& points) {
  auto a = FloatArray::Make({2, static_cast<std::int32_t>(points.size())});
  for (std::size_t j = 0; j < points.size(); ++j) {
    a.at(0, static_cast<int>(j)) = points[j].at;
    a.at(1, static_cast<int>(j)) = points[j].value;
  }
  return a;
}

Status PointsFromArray(const Variant& values, std::vector<CurvePoint>& points) {
  HV_ASSIGN(const FloatArray* a, FloatArrayOf(values));
  HV_ASSIGN(std::int32_t n, CheckPointArray(*a, 2));
  std::vector<CurvePoint> copy(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) copy[static_cast<std::size_t>(j)] = {a->at(1, j), a->at(0, j)};
  points = std::move(copy);
  return Code::S_OK;
}

namespace {
bool InRange(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}
}  // namespace

// ---- PolarCurve -------------------------------------------------------------

std::shared_ptr<PolarCurve> PolarCurve::Create() { return std::make_shared<PolarCurve>(); }

Result<float> PolarCurve::Intensity(std::int32_t index) const {
  if (!InRange(index, values_.size())) return Code::E_INVALIDARG;
  return values_[static_cast<std::size_t>(index)].value;
}

Status PolarCurve::Intensity(std::int32_t index, float value) {
  if (!InRange(index, values_.size())) return Code::E_INVALIDARG;
  values_[static_cast<std::size_t>(index)].value = value;
  return Code::S_OK;
}

Status PolarCurve::NumberOfValues(std::int32_t count) {
  if (count < 0) return Code::E_INVALIDARG;
  values_.resize(static_cast<std::size_t>(count));
  return Code::S_OK;
}

Variant PolarCurve::Values() const { return PointsToArray(values_); }

Status PolarCurve::Values(const Variant& values) { return PointsFromArray(values, values_); }

Result<float> PolarCurve::Site(std::int32_t index) const {
  if (!InRange(index, values_.size())) return Code::E_INVALIDARG;
  return values_[static_cast<std::size_t>(index)].at;
}

Status PolarCurve::Site(std::int32_t index, float value) {
  if (!InRange(index, values_.size())) return Code::E_INVALIDARG;
  values_[static_cast<std::size_t>(index)].at = value;
  return Code::S_OK;
}

float PolarCurve::IntensityMax() const {
  if (values_.empty()) return 0.0f;
  float m = values_.front().value;
  for (const auto& p : values_)
    if (p.value > m) m = p.value;
  return m;
}

Result<float> PolarCurve::SiteForIntensityMax() const {
  if (values_.empty()) return Code::E_FAIL;
  const CurvePoint* best = &values_.front();
  for (const auto& p : values_)
    if (p.value > best->value) best = &p;
  return best->at;
}

Status PolarCurve::Width(std::int32_t v) {
  if (v < 0) return Code::E_INVALIDARG;
  width_ = v;
  return Code::S_OK;
}

// ---- PolarCurves ------------------------------------------------------------

std::shared_ptr<PolarCurves> PolarCurves::Create() { return std::make_shared<PolarCurves>(); }

Result<std::shared_ptr<PolarCurve>> PolarCurves::Item(std::int32_t index) const {
  if (!InRange(index, items_.size())) return Code::E_INVALIDARG;
  return items_[static_cast<std::size_t>(index)];
}

Result<float> PolarCurves::IntensityMax() const {
  float m = 0.0f;
  for (const auto& c : items_) {
    float v = c->IntensityMax();
    if (v > m) m = v;
  }
  return m;
}

Result<std::shared_ptr<PolarCurve>> PolarCurves::Add(hvPolarCurvePosition position) {
  try {
    auto c = PolarCurve::Create();
    c->Parent_(shared_from_this());
    c->Position_(position);
    items_.push_back(c);
    return c;
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
}

Status PolarCurves::Remove(std::int32_t index) {
  if (!InRange(index, items_.size())) return Code::E_INVALIDARG;
  items_.erase(items_.begin() + index);
  return Code::S_OK;
}

std::int32_t PolarCurves::Max_() const {
  std::int32_t left = 0, other = 0;
  for (const auto& c : items_) (c->Position() == hvLeftPosition ? left : other)++;
  return left > other ? left : other;
}

// ---- KCurve -----------------------------------------------------------------

std::shared_ptr<KCurve> KCurve::Create() { return std::make_shared<KCurve>(); }

Result<float> KCurve::UtilisationFactor(std::int32_t type, std::int32_t index) const {
  const auto& l = List(type);
  if (!InRange(index, l.size())) return Code::E_INVALIDARG;
  return l[static_cast<std::size_t>(index)].value;
}

Status KCurve::UtilisationFactor(std::int32_t type, std::int32_t index, float value) {
  auto& l = List(type);
  if (!InRange(index, l.size())) return Code::E_INVALIDARG;
  l[static_cast<std::size_t>(index)].value = value;
  return Code::S_OK;
}

float KCurve::UtilisationFactorMax(std::int32_t type) const {
  const auto& l = List(type);
  if (l.empty()) return 0.0f;
  float m = l.front().value;
  for (const auto& p : l)
    if (p.value > m) m = p.value;
  return m;
}

Status KCurve::NumberOfValues(std::int32_t type, std::int32_t count) {
  if (count < 0) return Code::E_INVALIDARG;
  List(type).resize(static_cast<std::size_t>(count));
  return Code::S_OK;
}

Status KCurve::Width(std::int32_t v) {
  if (v < 0) return Code::E_INVALIDARG;
  width_ = v;
  return Code::S_OK;
}

Variant KCurve::Values(std::int32_t type) const { return PointsToArray(List(type)); }

Status KCurve::Values(std::int32_t type, const Variant& values) {
  return PointsFromArray(values, List(type));
}

// ---- KCurves ----------------------------------------------------------------

std::shared_ptr<KCurves> KCurves::Create() { return std::make_shared<KCurves>(); }

Result<std::shared_ptr<KCurve>> KCurves::Item(std::int32_t index) const {
  if (!InRange(index, items_.size())) return Code::E_INVALIDARG;
  return items_[static_cast<std::size_t>(index)];
}

Result<std::shared_ptr<KCurve>> KCurves::Add() {
  try {
    auto c = KCurve::Create();
    c->Parent_(shared_from_this());
    items_.push_back(c);
    return c;
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
}

Result<float> KCurves::UtilisationFactorMax() const {
  float m = 0.0f;
  for (const auto& c : items_) {
    float v1 = c->UtilisationFactorMax(hvK1);
    if (v1 > m) m = v1;
    float v2 = c->UtilisationFactorMax(hvK2);
    if (v2 > m) m = v2;
  }
  return m;
}

Status KCurves::Remove(std::int32_t index) {
  if (!InRange(index, items_.size())) return Code::E_INVALIDARG;
  items_.erase(items_.begin() + index);
  return Code::S_OK;
}

}  // namespace hv::photometric
