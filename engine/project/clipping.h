// The outlines of the masks that apply to a grid, as polygons in the grid's
// frame, so that the viewers can clip or mark their drawings with them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/variant.h"
#include "engine/project/contour_list.h"

namespace hv {

class ClippingRegions;
class Contouring;

class ClippingRegion : public Object {
 public:
  static std::shared_ptr<ClippingRegion> Create();
  std::string_view ProgID() const override { return "HVCompute.ClippingRegion"; }

  std::shared_ptr<ClippingRegions> Parent() const;

  Status AddPoint_(float x, float y);
  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  Result<float> x(std::int32_t index) const;
  Result<float> y(std::int32_t index) const;
  Status GetPosition(std::int32_t index, float& x, float& y) const;
  // 2 x Count: element (0, i) and (1, i) the coordinates of point i.
  Result<FloatArray> Points() const;

 protected:
  ClippingRegion() = default;

 private:
  struct XY {
    float x, y;
  };
  std::vector<XY> points_;
};

class ClippingRegions : public ContourList<ClippingRegion> {
 public:
  static std::shared_ptr<ClippingRegions> Create();
  std::string_view ProgID() const override { return "HVCompute.ClippingRegions"; }

  std::shared_ptr<Contouring> Parent() const;

  // Appends a new empty region.
  Result<std::shared_ptr<ClippingRegion>> Add_() { return AppendNew(); }
  Status Remove_(std::int32_t index) { return RemoveAt(index); }
  void RemoveAll_() { Clear(); }

 protected:
  ClippingRegions() = default;
};

}  // namespace hv
