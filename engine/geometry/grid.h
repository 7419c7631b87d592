// A calculation grid: the points on which the calculation computes its
// quantities, their results per configuration, the summaries of those results
// and the iso levels chosen for them.
//
// Results live in one flat block so that accumulation and regeneration never
// allocate per point: for configuration c and point i the record starts at
// (c * points + i) * stride and holds the five single values, then one radial
// value per camera, then one semi-cylindrical value per viewing direction.
// Every point has the same number of records (one per configuration the grid
// was sized for), every record the same number of radial and directional values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/orientation.h"
#include "engine/geometry/rotation.h"

namespace hv {

class Directions;
class Grids;
class Observer;
class Point3D;
class RoadSurface;

// Iso levels chosen for one result: (Code, IndexConfiguration, IndexExt).
struct LevelSet {
  std::int32_t Code = 0;
  std::int32_t IndexConfiguration = 0;
  std::int32_t IndexExt = -1;
  std::vector<float> Levels;  // ascending
};

class Grid : public Object, public Persistent, public FacetNormalSource {
 public:
  static std::shared_ptr<Grid> Create();
  ~Grid() override;
  std::string_view ProgID() const override { return "Grid.Grid.1"; }

  // --- Object -------------------------------------------------------------------
  std::shared_ptr<Grids> Parent() const;
  using Object::Changed;
  using Object::Recalculate;
  // Changed TRUE reaches the collection unless the grid is virtual.
  Status Changed(bool value) override;

  // --- Plain properties ---------------------------------------------------------
  bool Enabled() const { return enabled_; }
  Status Enabled(bool value);
  const Text& Description() const { return description_; }
  Status Description(Text value);
  hvGridType Type() const { return type_; }
  // Any value is stored; a change drops the points and zeroes counts and spacings.
  Status Type(hvGridType value);
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);
  bool MasksON() const { return masksOn_; }
  Status MasksON(bool value);
  float ScaleOfLabel() const { return scaleOfLabel_; }
  Status ScaleOfLabel(float value);
  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  bool Virtual_() const { return virtual_; }
  void Virtual_(bool value) { virtual_ = value; }

  // --- One point ------------------------------------------------------------------
  // IndexY < 0 makes IndexX a flat index; otherwise column IndexX of row IndexY.
  Result<float> x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<float> y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<float> z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY = -1) const;
  Status x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value);
  Status y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value);
  Status z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value);
  Status GetPosition(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                     float& x, float& y, float& z) const;
  // 3 x points: element (0..2, i) the position of point i (the index
  // GetPosition takes alone), every point in one answer.
  Result<FloatArray> Positions(hvReferenceSystem reference) const;
  // Free grids only; IndexY must be negative.
  Status SetPosition(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                     float x, float y, float z);
  // A new parentless point at the addressed position.
  Result<std::shared_ptr<Point3D>> GetPoint(hvReferenceSystem reference, std::int32_t indexX,
                                            std::int32_t indexY = -1) const;

  // --- Geometry (angles in the settings' angle unit) ---------------------------------
  Result<std::shared_ptr<Point3D>> StartPoint() const;
  Result<float> Orientation() const;
  Status Orientation(float value);
  Result<float> Slope() const;
  Status Slope(float value);
  Result<float> Banking() const;
  Status Banking(float value);
  Status SetRevolving(float orientation, float slope, float banking);
  Status GetRevolving(float& orientation, float& slope, float& banking) const;
  Status GetRevolving_(float& orientation, float& slope, float& banking) const;  // radians

  Result<std::int32_t> CountX() const;
  Status CountX(std::int32_t value);
  Result<std::int32_t> CountY() const;
  Status CountY(std::int32_t value);
  Result<std::int32_t> Count() const;
  Status Count(std::int32_t value);
  Result<float> SpaceX() const;
  Status SpaceX(float value);
  Result<float> SpaceY() const;  // an angle for polar grids
  Status SpaceY(float value);
  Result<float> Offset() const;
  Status Offset(float value);

  Status Move(float dx, float dy, float dz);
  // Called by the start point after a client moved it.
  Status SynchronizeInMove_(float dx, float dy, float dz) override;
  // Counts come from the arguments; with countChanged the point list and the
  // result slots are resized to them.
  Status GeneratePoints_(bool countChanged, std::int32_t countX, std::int32_t countY);

  // Free positions (global coordinates).
  Status AddPosition(std::int32_t insertBefore, float x, float y, float z);
  Status RemovePosition(std::int32_t index);
  Status RemoveAllPosition();

  // The unit normal of the grid plane.
  Status NormalVector(float& a1, float& a2, float& a3) override;
  // z becomes the height of the grid plane above (x, y); a vertical plane leaves it.
  Status Projection_(float& x, float& y, float& z) const;
  // Start point, observer and points; empty for an undefined grid.
  Result<Extent> Limit(std::int32_t type) const;
  // The points only, in the reference system asked for.
  Result<Extent> Limit2(hvReferenceSystem reference, std::int32_t type) const;
  Status Validate() const;
  // TRUE without a collection, else the project's masks' answer.
  Result<bool> PointNotInMasks_(float x, float y, float z) const;

  // --- Children ------------------------------------------------------------------
  Result<std::shared_ptr<hv::Orientation>> Facet() const;
  Result<std::shared_ptr<Point3D>> PointBelowLuminaire() const;
  Result<std::shared_ptr<hv::Observer>> Observer() const;
  Result<std::shared_ptr<hv::RoadSurface>> RoadSurface() const;
  Result<std::shared_ptr<hv::Directions>> Directions() const;

  // --- Calculation codes -----------------------------------------------------------
  Result<bool> Calculation(std::int32_t code) const;
  Status Calculation(std::int32_t code, bool value);
  Status ResetCalculation();
  std::int32_t Calculation_() const { return calculation_; }  // the whole bit set
  bool ObserverAndRoadSurfaceMustExist_() const { return (calculation_ & hvLuminance) != 0; }
  bool DirectionsMustExist_() const { return (calculation_ & hvHemiCylindric) != 0; }

  // --- Result slots ---------------------------------------------------------------
  Result<std::int32_t> CountConfigurations_() const;
  Result<std::int32_t> CountCameras_() const;
  std::int32_t CountDirections_() const;
  Status AddResult_();
  Status AddResults_(std::int32_t count);
  Status RemoveResult_(std::int32_t index);
  Status RemoveResults_();
  Status ResetResult_(std::int32_t index);
  Status AddRadial_();
  Status AddRadials_(std::int32_t count);
  Status RemoveRadial_(std::int32_t index);
  Status RemoveRadials_();
  Status AddDirection_();
  Status AddDirections_(std::int32_t count);
  Status RemoveDirection_(std::int32_t index);
  Status RemoveDirections_();

  // --- The calculation's writes ------------------------------------------------------
  Status IncreaseResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                         std::int32_t indexX, std::int32_t indexY = -1,
                         std::int32_t indexExt = -1);
  Status IncreaseBelow_(float value, std::int32_t indexConfiguration);
  // Set one stored value, refused exactly where IncreaseResult_ and
  // IncreaseBelow_ refuse: for a calculation that sums in its own buffers.
  Status StoreResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                      std::int32_t indexX, std::int32_t indexY = -1, std::int32_t indexExt = -1);
  Status StoreBelow_(float value, std::int32_t indexConfiguration);

  // --- Read-back ---------------------------------------------------------------------
  // A code that names no single field answers 0.
  Result<float> Value(std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexX = -1,
                      std::int32_t indexY = -1, std::int32_t indexExt = -1) const;
  // 4 x points: element (0..2, i) the position of point i, (3, i) its value.
  Result<FloatArray> Values(hvReferenceSystem reference, std::int32_t code,
                            std::int32_t indexConfiguration, std::int32_t indexExt = -1) const;
  // The same for one row (longitudinal) or one column (any other mode).
  Result<FloatArray> Values2(hvReferenceSystem reference, std::int32_t code, std::int32_t mode,
                             std::int32_t indexLT, std::int32_t indexConfiguration,
                             std::int32_t indexExt = -1) const;
  Result<float> ValueBelow(std::int32_t index) const;
  Result<float> Summary(std::int32_t calculationCode, std::int32_t summaryCode,
                        std::int32_t indexConfiguration, std::int32_t indexExt = -1) const;
  Result<float> Summary2(std::int32_t calculationCode, std::int32_t summaryCode, std::int32_t mode,
                         std::int32_t indexLT, std::int32_t indexConfiguration,
                         std::int32_t indexExt = -1) const;

  Result<float> MF() const;
  Status MF(float value);

  // --- Iso levels ------------------------------------------------------------------------
  // An empty variant when none were chosen, else a one-dimensional array.
  Result<Variant> Levels(std::int32_t code, std::int32_t indexConfiguration,
                         std::int32_t indexExt = -1) const;
  // An empty variant removes the levels; an array replaces them, sorted.
  Status Levels(std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexExt,
                const Variant& value);
  Status ClearLevels();
  Status RefreshLevels_(std::int32_t code, std::int32_t indexConfiguration,
                        std::int32_t indexExt = -1);
  const std::vector<LevelSet>& LevelSets_() const { return levels_; }

  // --- Stream and copies --------------------------------------------------------------
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;
  Status CopyTo(Grid* target);
  Result<std::shared_ptr<Grid>> Clone();

  // Points a stream may bring to a grid of generated points.
  static constexpr std::int64_t kMaxStreamPoints = 10'000'000;
  // The most values one grid's result storage is given; a larger block fails
  // as an exhausted memory would. Tests lower it to see that failure handled.
  static inline std::size_t resultValuesLimit = static_cast<std::size_t>(-1);

 protected:
  Grid() = default;
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  friend class Observer;

  // Fields of one result record, in order.
  enum Field : std::size_t { kIntensity, kIlluminance, kLuminanceWithoutMF, kLuminance,
                             kHemiSpheric, kScalars };

  // How one dimension of the result block changes: new index -> old index.
  struct Remap {
    enum Kind { Resize, Insert, Erase } kind = Resize;
    std::size_t at = 0;
    static constexpr std::size_t kNew = static_cast<std::size_t>(-1);
    std::size_t Old(std::size_t i, std::size_t oldCount) const;
  };

  void Init();
  bool Defined() const { return type_ != hvUndefinedGrid; }
  bool Generated() const {
    return type_ == hvLinearGrid || type_ == hvRectangularGrid || type_ == hvPolarGrid;
  }
  Status RaiseBoth();
  float AngleIn(float value) const;
  float AngleOut(float value) const;
  Result<std::size_t> PointIndex(std::int32_t indexX, std::int32_t indexY) const;
  Status Coordinate(int axis, hvReferenceSystem reference, std::int32_t indexX,
                    std::int32_t indexY, float value);
  Status Regenerate() { return GeneratePoints_(false, countX_, countY_); }
  Status Resize(std::int32_t countX, std::int32_t countY);
  Status PutAngle(float& held, int which, float value);
  void TurnObserver(int which, float change);
  void ObserverFollowsMove(float dx, float dy, float dz);
  void ReleaseObserverAndRoadSurface();
  void ReleaseDirections();
  Status AddChildrenFor(std::int32_t code);

  std::size_t Points() const { return points_.size(); }
  std::size_t Configurations() const { return below_.size(); }
  std::size_t Stride() const { return kScalars + radials_ + directionValues_; }
  float* Record(std::size_t configuration, std::size_t point) {
    return data_.data() + (configuration * Points() + point) * Stride();
  }
  const float* Record(std::size_t configuration, std::size_t point) const {
    return data_.data() + (configuration * Points() + point) * Stride();
  }
  Status Reshape(std::size_t configurations, Remap configurationMap, std::size_t points,
                 Remap pointMap, std::size_t radials, Remap radialMap, std::size_t directions,
                 Remap directionMap);
  Status ResizeConfigurations(std::size_t count);
  Status ResizeRadials(std::size_t count);
  Status ResizeDirections(std::size_t count);
  // The stored value a write of the calculation reaches (nullptr for a code
  // that names none), or why the grid refuses it.
  Result<float*> WritableField(std::int32_t code, std::int32_t indexConfiguration,
                               std::int32_t indexX, std::int32_t indexY, std::int32_t indexExt);
  Result<float*> WritableBelow(std::int32_t indexConfiguration);
  // The value of a field for a code (nullptr when the code names none).
  const float* FieldOf(const float* record, std::int32_t code, std::int32_t indexExt) const;
  Status ReadChecks(std::int32_t code) const;
  Status ExtChecks(std::int32_t code, std::int32_t indexConfiguration,
                   std::int32_t indexExt) const;
  void ShiftLevels(std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexExt);
  Result<float> Summarise(const FloatArray& values, std::int32_t summaryCode, bool* anyMasked) const;
  Result<float> WeightedAverage(std::int32_t calculationCode, std::int32_t indexConfiguration,
                                std::int32_t indexExt) const;

  // Fields, in the order of the grid's stream where they have one.
  hvGridType type_ = hvUndefinedGrid;
  std::int32_t color_ = 0;
  std::int32_t id_ = -1;
  bool enabled_ = true;
  bool masksOn_ = true;
  bool virtual_ = false;
  std::int32_t calculation_ = 0;
  std::int32_t countX_ = 0;
  std::int32_t countY_ = 0;
  float spaceX_ = 0;
  float spaceY_ = 0;
  float orientation_ = 0;
  float slope_ = 0;
  float banking_ = 0;
  float scaleOfLabel_ = 1.0f;
  float mf_ = 1.0f;
  float offset_ = 0;
  Text description_;

  std::vector<Vec3f> points_;
  std::size_t radials_ = 0;
  std::size_t directionValues_ = 0;
  std::vector<float> data_;
  std::vector<float> below_;  // one per configuration: the number of records per point
  std::vector<LevelSet> levels_;

  std::shared_ptr<Point3D> startPoint_;
  std::shared_ptr<hv::Orientation> facet_;
  std::shared_ptr<Point3D> pointBelow_;
  std::shared_ptr<hv::Observer> observer_;
  std::shared_ptr<hv::RoadSurface> roadSurface_;
  std::shared_ptr<hv::Directions> directions_;
};

}  // namespace hv
