// Masks: areas of the plan where nothing is computed and no iso-curve is drawn.
// A mask's area lies inside its outside outline and not inside its inside
// outline, so that a ring can be masked. The project keeps them in one collection.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/geometry/point3d.h"
#include "engine/project/boundary.h"
#include "engine/project/segments.h"

namespace hv {

enum hvBoundaryOfMask : std::int32_t { hvOutsideBoundary = 0, hvInsideBoundary = 1 };

class Mask : public Object, public Persistent {
 public:
  static std::shared_ptr<Mask> Create();
  std::string_view ProgID() const override { return "HVCompute.Mask"; }
  ~Mask() override;

  // Makes Target equal to this mask (identifier included) through the stream,
  // then gives it this mask's Changed and Recalculate; its parent stays.
  Status CopyTo(Mask& target);
  // A copy without parent.
  Result<std::shared_ptr<Mask>> Clone();

  // FALSE when the mask is enabled and the point lies in its area.
  bool MustBeCalculated1(float x, float y, float z) const;
  bool MustBeCalculated2(const Point3D& point) const;
  // Kept for its clients; it checks nothing and leaves the answer unwritten.
  Status ValidateBoundaries(std::int32_t insertBefore, float x, float y) const;

  // The outside (0) or inside (1) outline; any other index: E_INVALIDARG.
  Result<std::shared_ptr<hv::Boundary>> Boundary(hvBoundaryOfMask index) const;

  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }

  // Never null: an absent description reads as the empty text.
  Text Description() const;
  // Absent and empty count as the same text; a different one raises Changed only.
  Status Description(Text value);

  // The two outlines merged; empty when both are.
  Result<Extent> Limit(std::int32_t type) const;

  bool Enabled() const { return enabled_; }
  Status Enabled(bool value);  // raises Changed and Recalculate
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);  // raises Changed only

  // Cuts the segments at both outlines (when enabled).
  void BreakSegments_(SegmentLevels levels) const;
  void BreakSegments_(Segments& level) const;
  // Drops the segments whose middle lies in the mask's area (when enabled).
  void ExcludeSegments_(SegmentLevels levels) const;
  void ExcludeSegments_(Segments& level) const;

  // The outside outline's completeness, then the inside one's.
  Status Validate() const;

  // Stream: ID, Color, Description, Enabled, outside outline, inside outline.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Mask();
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  bool InArea(float x, float y, float z) const;

  std::int32_t id_ = -1;
  std::int32_t color_ = 0;
  bool enabled_ = true;
  Text description_;
  std::shared_ptr<hv::Boundary> outside_;
  std::shared_ptr<hv::Boundary> inside_;
};

// The project's masks. Changes of the masks travel up to the project.
class Masks : public Collection<Mask> {
 public:
  static std::shared_ptr<Masks> Create();
  std::string_view ProgID() const override { return "HVCompute.Masks"; }

  // TRUE unless a mask, asked in order, keeps the point from being computed.
  bool MustBeCalculated1(float x, float y, float z) const;
  bool MustBeCalculated2(const Point3D& point) const;

  // Every mask cuts the segments at its outlines, then every mask drops the
  // pieces in its area.
  void ExcludeSegments_(SegmentLevels levels) const;
  void ExcludeSegments_(Segments& level) const;

 protected:
  Masks() = default;
  Status MarkRemoved() override;
};

}  // namespace hv
