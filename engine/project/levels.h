// The iso-values of a contouring (at most 16, kept ascending) and, per value,
// the segments that the marching over the grid cells found and the curves
// chained from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/geometry/rotation.h"
#include "engine/project/contour_list.h"
#include "engine/project/curves.h"
#include "engine/project/segments.h"

namespace hv {

class Contouring;
class Levels;
class Point3D;

// The automatic iso-values for results from Min to Max: the multiples of a
// round increment (1, 0.5 or 0.25 times a power of ten, giving between about 4
// and 16 values) that lie strictly between Min and Max. None when Max is not
// above zero or the range is narrower than 0.001. Single-precision steps, as
// the values have always been made; a step too small to move the running value
// at the magnitude of the results ends the walk instead of looping for ever.
std::vector<float> AutomaticLevels(float min, float max);

class Level : public Object {
 public:
  static std::shared_ptr<Level> Create();
  std::string_view ProgID() const override { return "HVCompute.Level"; }
  ~Level() override;

  std::shared_ptr<hv::Levels> Parent() const;

  float Value() const { return value_; }
  // Stores a value that differs by at least 1.1920929e-7; the list is not re-sorted.
  Status Value(float value);

  std::shared_ptr<hv::Curves> Curves() const { return curves_; }

  // --- Segments ----------------------------------------------------------------------
  Status AddSegment_(const Segment& segment);
  void RemoveAllSegments_() { segments_.clear(); }
  Status RemoveSegment_(std::int32_t index);
  Result<Segment> GetSegment_(std::int32_t index) const;
  std::int32_t CountSegments_() const { return static_cast<std::int32_t>(segments_.size()); }
  // Count segments from Start; a range beyond the list: E_INVALIDARG.
  Status RemoveSegments_(std::int32_t start, std::int32_t count);
  Result<Vec3f> GetMiddleOfSegment_(std::int32_t index) const;
  Segments& Segments_() { return segments_; }
  const Segments& Segments_() const { return segments_; }

  // Consumes the segments into curves: each curve starts with the last segment
  // left and grows at both ends until a pass over the rest attaches nothing.
  Status GenerateCurves_();
  void ChangeReference_(const Point3D& start, float orientation, float slope, float banking) {
    curves_->ChangeReference_(start, orientation, slope, banking);
  }
  void GenerateSplines_() { curves_->GenerateSplines_(); }
  // The curves back into segments (their repeated points left out); the curves go.
  Status RestoreSegments_();

 protected:
  Level();

 private:
  friend class Levels;

  float value_ = 0;
  std::shared_ptr<hv::Curves> curves_;
  Segments segments_;
};

class Levels : public ContourList<Level> {
 public:
  static std::shared_ptr<Levels> Create();
  std::string_view ProgID() const override { return "HVCompute.Levels"; }

  std::shared_ptr<Contouring> Parent() const;

  // Inserts a level in ascending place. Refused: a 17th level (0x80000370), a
  // value within 0.00001 of a present one (0x80000372) and, while the owning
  // contouring validates, a value not strictly inside its result range
  // (0x80000371).
  Result<std::shared_ptr<Level>> Add(float value);
  Status Remove(std::int32_t index) { return RemoveAt(index); }
  void RemoveAll() { Clear(); }

  // The same member on each level in order.
  Status GenerateCurves_();
  void ChangeReference_(const Point3D& start, float orientation, float slope, float banking);
  void GenerateSplines_();
  Status RestoreSegments_();

  // The values in index order (ascending).
  std::vector<float> Values() const;
  // Each level's segment list, for the masks that cut them.
  std::vector<Segments*> SegmentLists_() const;

  static constexpr std::int32_t kMaxLevels = 16;

 protected:
  Levels() = default;
};

}  // namespace hv
