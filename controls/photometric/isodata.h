// Data of the iso diagram: levels with their iso-lines, the colour bands of
// the shading legend, and region outlines. Iso-lines answer the geometric
// questions that place their value labels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/photometric/variant.h"

namespace hv::photometric {

class IsoDiagram;
class IsoLevel;
class IsoLevels;
class IsoCurves;
class IsoRanges;
class IsoRegions;

using Point3 = std::array<float, 3>;
using Point2 = std::array<float, 2>;

// The shared part of the four collections: 0-based items, snapshot
// enumeration, a non-owning parent.
template <class T, class P>
class IsoList {
 public:
  [[nodiscard]] Result<std::shared_ptr<T>> Item(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return Code::E_INVALIDARG;
    return items_[static_cast<std::size_t>(index)];
  }
  std::vector<std::shared_ptr<T>> NewEnum_() const { return items_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void RemoveAll() { items_.clear(); }
  std::shared_ptr<P> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<P>& parent) { parent_ = parent; }

 protected:
  Status RemoveAt(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return Code::E_INVALIDARG;
    items_.erase(items_.begin() + index);
    return Code::S_OK;
  }
  std::vector<std::shared_ptr<T>> items_;
  std::weak_ptr<P> parent_;
};

class IsoCurve {
 public:
  static std::shared_ptr<IsoCurve> Create() { return std::make_shared<IsoCurve>(); }

  std::shared_ptr<IsoCurves> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<IsoCurves>& p) { parent_ = p; }
  [[nodiscard]] Result<float> x(std::int32_t index) const;
  [[nodiscard]] Result<float> y(std::int32_t index) const;
  [[nodiscard]] Result<float> z(std::int32_t index) const;
  // A (3, n) array of 4-byte floats: (0, j) x, (1, j) y, (2, j) z.
  Variant Points() const;
  [[nodiscard]] Status Points(const Variant& points);
  [[nodiscard]] Result<Point3> GetPosition(std::int32_t index) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  // Closed when it has 3 points or more and its ends meet within 0.0001.
  bool IsClosed() const;
  [[nodiscard]] Result<Point3> GetMiddle() const;
  // The point at Value (0 to 1) of the point count, truncated.
  [[nodiscard]] Result<Point3> GetLabelPosition(float value) const;

 private:
  std::vector<Point3> points_;
  std::weak_ptr<IsoCurves> parent_;
};

class IsoCurves : public IsoList<IsoCurve, IsoLevel>,
                  public std::enable_shared_from_this<IsoCurves> {
 public:
  static std::shared_ptr<IsoCurves> Create() { return std::make_shared<IsoCurves>(); }
  [[nodiscard]] Result<std::shared_ptr<IsoCurve>> Add();
  [[nodiscard]] Status Remove(std::int32_t index) { return RemoveAt(index); }
};

class IsoLevel : public std::enable_shared_from_this<IsoLevel> {
 public:
  // A level always comes with its own curve collection.
  static std::shared_ptr<IsoLevel> Create();

  void Parent_(const std::shared_ptr<IsoLevels>& p) { parent_ = p; }
  std::shared_ptr<IsoLevels> Parent() const { return parent_.lock(); }
  float Value() const { return value_; }
  // Changes smaller than 2^-23 leave the value as it is.
  void Value(float v);
  std::shared_ptr<IsoCurves> Curves() const { return curves_; }

 private:
  float value_ = 0.0f;
  std::shared_ptr<IsoCurves> curves_;
  std::weak_ptr<IsoLevels> parent_;
};

class IsoLevels : public IsoList<IsoLevel, IsoDiagram>,
                  public std::enable_shared_from_this<IsoLevels> {
 public:
  static std::shared_ptr<IsoLevels> Create() { return std::make_shared<IsoLevels>(); }
  [[nodiscard]] Result<std::shared_ptr<IsoLevel>> Add(float value);
  [[nodiscard]] Status Remove(std::int32_t index) { return RemoveAt(index); }
};

class IsoRange {
 public:
  static std::shared_ptr<IsoRange> Create() { return std::make_shared<IsoRange>(); }

  std::shared_ptr<IsoRanges> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<IsoRanges>& p) { parent_ = p; }
  float Min() const { return min_; }
  void Min(float v) { min_ = v; }
  float Max() const { return max_; }
  void Max(float v) { max_ = v; }
  std::uint32_t Color() const { return color_; }
  void Color(std::uint32_t v) { color_ = v; }

 private:
  float min_ = 0.0f, max_ = 0.0f;
  std::uint32_t color_ = 0;
  std::weak_ptr<IsoRanges> parent_;
};

class IsoRanges : public IsoList<IsoRange, IsoDiagram>,
                  public std::enable_shared_from_this<IsoRanges> {
 public:
  static std::shared_ptr<IsoRanges> Create() { return std::make_shared<IsoRanges>(); }
  [[nodiscard]] Result<std::shared_ptr<IsoRange>> Add(float min, float max, std::uint32_t color);
  [[nodiscard]] Status Remove(std::int32_t index) { return RemoveAt(index); }
};

class IsoRegion {
 public:
  static std::shared_ptr<IsoRegion> Create() { return std::make_shared<IsoRegion>(); }

  std::shared_ptr<IsoRegions> Parent() const { return parent_.lock(); }
  void Parent_(const std::shared_ptr<IsoRegions>& p) { parent_ = p; }
  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  // A (2, n) array of 4-byte floats: (0, j) x, (1, j) y.
  Variant Points() const;
  [[nodiscard]] Status Points(const Variant& points);
  [[nodiscard]] Result<float> x(std::int32_t index) const;
  [[nodiscard]] Result<float> y(std::int32_t index) const;
  [[nodiscard]] Result<Point2> GetPosition(std::int32_t index) const;

 private:
  std::vector<Point2> points_;
  std::weak_ptr<IsoRegions> parent_;
};

// Regions are only ever cleared as a whole: there is no Remove.
class IsoRegions : public IsoList<IsoRegion, IsoDiagram>,
                   public std::enable_shared_from_this<IsoRegions> {
 public:
  static std::shared_ptr<IsoRegions> Create() { return std::make_shared<IsoRegions>(); }
  [[nodiscard]] Result<std::shared_ptr<IsoRegion>> Add();
};

}  // namespace hv::photometric
