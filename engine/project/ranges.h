// The colour bands of a shaded result: each band a lower and an upper value and
// the colour it is painted in. The contouring object fills them, lowest band
// first, for the legend of a shaded plan. Values only: no stream, no events.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/project/contour_list.h"

namespace hv {

class Contouring;
class Ranges;

// A colour as the engine hands colours out: 0x00BBGGRR.
using OleColor = std::uint32_t;

class Range : public Object {
 public:
  static std::shared_ptr<Range> Create();
  std::string_view ProgID() const override { return "HVCompute.Range"; }

  std::shared_ptr<hv::Ranges> Parent() const;

  // Stores the three values as they come; their order is not checked.
  void Init_(float min, float max, OleColor color);
  float Min() const { return min_; }
  float Max() const { return max_; }
  OleColor Color() const { return color_; }

 protected:
  Range() = default;

 private:
  float min_ = 0, max_ = 0;
  OleColor color_ = 0;
};

class Ranges : public ContourList<Range> {
 public:
  static std::shared_ptr<Ranges> Create();
  std::string_view ProgID() const override { return "HVCompute.Ranges"; }

  std::shared_ptr<Contouring> Parent() const;

  // Appends a band with these values.
  Result<std::shared_ptr<Range>> Add_(float min, float max, OleColor color);
  Status Remove_(std::int32_t index) { return RemoveAt(index); }
  void RemoveAll_() { Clear(); }

 protected:
  Ranges() = default;
};

}  // namespace hv
