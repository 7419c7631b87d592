// Curve data of the polar and the utilisation-factor (K) diagrams. The host
// pushes plain numbers in; the curves answer the few aggregates that the
// diagrams need for their scales and legends.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/photometric/enums.h"
#include "controls/photometric/variant.h"

namespace hv::photometric {

class PolarCurves;
class KCurves;
class PolarDiagram;
class KDiagram;

// One stored point: the value first, the angle or abscissa second (the
// exchange through Values has them the other way round).
struct CurvePoint {
  float value = 0.0f;
  float at = 0.0f;
};

class PolarCurve : public std::enable_shared_from_this<PolarCurve> {
 public:
  static std::shared_ptr<PolarCurve> Create();

  QString Matrix() const { return matrix_; }
  void Matrix(const QString& v) { matrix_ = v; }
  float Inclination() const { return inclination_; }
  void Inclination(float v) { inclination_ = v; }
  [[nodiscard]] Result<float> Intensity(std::int32_t index) const;
  [[nodiscard]] Status Intensity(std::int32_t index, float value);
  std::int32_t NumberOfValues() const { return static_cast<std::int32_t>(values_.size()); }
  [[nodiscard]] Status NumberOfValues(std::int32_t count);
  // A (2, n) array of 4-byte floats: (0, j) the angle, (1, j) the intensity.
  Variant Values() const;
  [[nodiscard]] Status Values(const Variant& values);
  [[nodiscard]] Result<float> Site(std::int32_t index) const;
  [[nodiscard]] Status Site(std::int32_t index, float value);
  float IntensityMax() const;
  float Plan() const { return plan_; }
  void Plan(float v) { plan_ = v; }
  std::uint32_t Color() const { return color_; }
  void Color(std::uint32_t v) { color_ = v; }
  // The angle of the first entry holding the largest intensity; E_FAIL when empty.
  [[nodiscard]] Result<float> SiteForIntensityMax() const;
  void Parent_(const std::shared_ptr<PolarCurves>& parent) { parent_ = parent; }
  std::shared_ptr<PolarCurves> Parent() const { return parent_.lock(); }
  hvCurveStyle Style() const { return style_; }
  void Style(hvCurveStyle v) { style_ = v; }
  std::int32_t Width() const { return width_; }
  [[nodiscard]] Status Width(std::int32_t v);
  hvPolarCurvePosition Position() const { return position_; }
  void Position_(hvPolarCurvePosition v) { position_ = v; }

 private:
  QString matrix_;
  float inclination_ = 0.0f;
  std::vector<CurvePoint> values_;
  float plan_ = 0.0f;
  std::uint32_t color_ = 0;
  hvCurveStyle style_ = hvSolid;
  std::int32_t width_ = 0;
  hvPolarCurvePosition position_ = hvLeftPosition;
  std::weak_ptr<PolarCurves> parent_;
};

class PolarCurves : public std::enable_shared_from_this<PolarCurves> {
 public:
  static std::shared_ptr<PolarCurves> Create();

  [[nodiscard]] Result<std::shared_ptr<PolarCurve>> Item(std::int32_t index) const;
  // A snapshot of the curves, taken at the call.
  std::vector<std::shared_ptr<PolarCurve>> NewEnum_() const { return items_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The largest intensity of all curves, never below 0.
  [[nodiscard]] Result<float> IntensityMax() const;
  std::shared_ptr<PolarDiagram> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<PolarDiagram>& parent) { parent_ = parent; }
  [[nodiscard]] Result<std::shared_ptr<PolarCurve>> Add(hvPolarCurvePosition position = hvLeftPosition);
  [[nodiscard]] Status Remove(std::int32_t index);
  void RemoveAll() { items_.clear(); }
  // The larger of the numbers of left and of other curves.
  std::int32_t Max_() const;

 private:
  std::vector<std::shared_ptr<PolarCurve>> items_;
  std::weak_ptr<PolarDiagram> parent_;
};

class KCurve : public std::enable_shared_from_this<KCurve> {
 public:
  static std::shared_ptr<KCurve> Create();

  std::uint32_t Color() const { return color_; }
  void Color(std::uint32_t v) { color_ = v; }
  // Type 0 addresses the K1 list, any other value the K2 list.
  [[nodiscard]] Result<float> UtilisationFactor(std::int32_t type, std::int32_t index) const;
  [[nodiscard]] Status UtilisationFactor(std::int32_t type, std::int32_t index, float value);
  float UtilisationFactorMax(std::int32_t type) const;
  QString Matrix() const { return matrix_; }
  void Matrix(const QString& v) { matrix_ = v; }
  std::int32_t NumberOfValues(std::int32_t type) const {
    return static_cast<std::int32_t>(List(type).size());
  }
  [[nodiscard]] Status NumberOfValues(std::int32_t type, std::int32_t count);
  std::shared_ptr<KCurves> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<KCurves>& parent) { parent_ = parent; }
  hvCurveStyle Style() const { return style_; }
  void Style(hvCurveStyle v) { style_ = v; }
  std::int32_t Width() const { return width_; }
  [[nodiscard]] Status Width(std::int32_t v);
  // A (2, n) array: (0, j) the abscissa in mounting heights, (1, j) the factor.
  Variant Values(std::int32_t type) const;
  [[nodiscard]] Status Values(std::int32_t type, const Variant& values);
  float PartialEfficiency() const { return partial_; }
  void PartialEfficiency(float v) { partial_ = v; }
  float FullEfficiency() const { return full_; }
  void FullEfficiency(float v) { full_ = v; }
  float Inclination() const { return inclination_; }
  void Inclination(float v) { inclination_ = v; }

 private:
  std::vector<CurvePoint>& List(std::int32_t type) { return type != 0 ? k2_ : k1_; }
  const std::vector<CurvePoint>& List(std::int32_t type) const { return type != 0 ? k2_ : k1_; }

  std::uint32_t color_ = 0;
  QString matrix_;
  float partial_ = 0.0f;
  float full_ = 0.0f;
  float inclination_ = 0.0f;
  std::int32_t width_ = 0;
  hvCurveStyle style_ = hvSolid;
  std::vector<CurvePoint> k1_, k2_;
  std::weak_ptr<KCurves> parent_;
};

class KCurves : public std::enable_shared_from_this<KCurves> {
 public:
  static std::shared_ptr<KCurves> Create();

  [[nodiscard]] Result<std::shared_ptr<KCurve>> Item(std::int32_t index) const;
  std::vector<std::shared_ptr<KCurve>> NewEnum_() const { return items_; }
  [[nodiscard]] Result<std::shared_ptr<KCurve>> Add();
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The largest K1 or K2 factor of all curves, 0 for none.
  [[nodiscard]] Result<float> UtilisationFactorMax() const;
  std::shared_ptr<KDiagram> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<KDiagram>& parent) { parent_ = parent; }
  [[nodiscard]] Status Remove(std::int32_t index);
  void RemoveAll() { items_.clear(); }

 private:
  std::vector<std::shared_ptr<KCurve>> items_;
  std::weak_ptr<KDiagram> parent_;
};

// Shared by both curve kinds: the exchange of a point list.
Variant PointsToArray(const std::vector<CurvePoint>& points);
[[nodiscard]] Status PointsFromArray(const Variant& values, std::vector<CurvePoint>& points);

}  // namespace hv::photometric
