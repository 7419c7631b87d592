// A glare observer: a position and horizontal viewing directions for which the
// calculation gives, per configuration, the threshold increment (TI) and the
// glare rating (GR) with the veiling luminances they are built from. The
// averages they relate to come from given values or from reference grids of the
// same project.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "engine/core/project_services.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/geometry/grid_types.h"

namespace hv {

class FullObservers;
class Grid;
class Point3D;

class FullObserver : public Object, public Persistent {
 public:
  static std::shared_ptr<FullObserver> Create();
  ~FullObserver() override;
  std::string_view ProgID() const override { return "FullObserver.FullObserver.1"; }

  std::shared_ptr<FullObservers> Parent() const;

  // --- Directions (angles in the settings' unit; the underscore member in radians) ---
  std::int32_t Count() const { return static_cast<std::int32_t>(directions_.size()); }
  Status Add(float value);
  Status Remove(std::int32_t index);
  Status RemoveAll();
  Status SetDefault();
  Result<float> Direction_(std::int32_t index) const;
  Result<float> Direction(std::int32_t index) const;
  Status Direction(std::int32_t index, float value);

  // --- Position ---------------------------------------------------------------------
  float x() const;
  float y() const;
  float z() const;
  Status x(float value);
  Status y(float value);
  Status z(float value);
  Status Move(float dx, float dy, float dz);
  void GetPosition(float& x, float& y, float& z) const;
  Status SetPosition(float x, float y, float z);
  Result<std::shared_ptr<Point3D>> GetPoint() const;
  // The observer's own point, for reading without a copy (GetPoint copies).
  const Point3D& EyePoint() const { return *position_; }
  // The position's coordinate; empty for a type outside xMin..zMax.
  Result<Extent> Limit(std::int32_t type) const;

  // --- Plain properties ----------------------------------------------------------------
  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  const Text& Description() const { return description_; }
  Status Description(Text value);
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);
  float ScaleOfObject() const { return scaleOfObject_; }
  Status ScaleOfObject(float value);
  void AccessToTI2_(bool value) { accessToTI2_ = value; }
  bool AccessToTI2_() const { return accessToTI2_; }

  // --- Quantities ----------------------------------------------------------------------
  bool Calculation(std::int32_t code) const { return (calculation_ & code) == code; }
  Status Calculation(std::int32_t code, bool value);
  std::int32_t Calculation_() const { return calculation_; }

  // TI members need hvTI (0x80000363), GR members hvGR (0x80000366).
  Result<float> LAve() const;
  Status LAve(float value);
  Result<std::shared_ptr<Grid>> ReferenceGridForTI() const;
  Status ReferenceGridForTI(const Grid* grid);
  Result<std::int32_t> IDOfReferenceGridForTI() const;
  Status IDOfReferenceGridForTI(std::int32_t id);
  // The TI average of one configuration: LAve, or the reference grid's average
  // luminance without maintenance factor.
  Result<float> LAve_(std::int32_t indexOfConfiguration) const;
  Result<float> ILAve() const;
  Status ILAve(float value);
  Result<std::shared_ptr<Grid>> ReferenceGridForGR() const;
  Status ReferenceGridForGR(const Grid* grid);
  Result<std::int32_t> IDOfReferenceGridForGR() const;
  Status IDOfReferenceGridForGR(std::int32_t id);
  // The GR average: ILAve, or the reference grid's average illuminance.
  Result<float> ILAve_(std::int32_t indexOfConfiguration) const;
  Result<float> Rau() const;
  Status Rau(float value);

  // --- Results: four per direction and configuration ---------------------------------------
  Status AddResult_();
  Status RemoveResult_(std::int32_t index);
  Status RemoveResults_();
  Status AddResults_(std::int32_t count);
  Result<std::int32_t> CountConfigurations_() const;
  Status ResetResult_(std::int32_t index);
  Status IncreaseResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                         std::int32_t indexDirection, std::int32_t indexExt = -1);
  Status SetResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                    std::int32_t indexDirection, std::int32_t indexExt = -1);
  // A code that names no result answers 0.
  Result<float> Value(std::int32_t code, std::int32_t indexConfiguration,
                      std::int32_t indexDirection, std::int32_t indexExt = -1) const;

  Status Validate() const;

  // --- Drawing geometry ----------------------------------------------------------------------
  // The point Length along direction Index from the position.
  Status GetTargetPositionFromDirection(std::int32_t index, float length, float& x, float& y,
                                        float& z) const;
  // 2 x 3: element (0, k) the position, (1, k) the tip at ScaleOfObject.
  Result<FloatArray> GetVertexOfDirection(std::int32_t index) const;

  // --- Stream and copies --------------------------------------------------------------------
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;
  Status CopyTo(FullObserver* target);
  Result<std::shared_ptr<FullObserver>> Clone();

 protected:
  FullObserver() = default;
  // The resets set the observer's own flags only.
  void ForEachChild(const std::function<void(Object&)>&) override {}

 private:
  friend class FullObservers;

  struct DirectionRecord {
    float angle = 0;
    std::vector<std::array<float, 4>> results;  // per configuration
  };

  void Init();
  Status RaiseBoth();
  Status PutCoordinate(int axis, float value);
  Status PutAverage(float& held, std::int32_t& referenceID, float value);
  Status PutReferenceID(std::int32_t& held, std::int32_t id);
  Result<std::shared_ptr<Grid>> ReferenceGrid(std::int32_t id) const;
  Result<float> Average(std::int32_t referenceID, float held, std::int32_t code,
                        std::int32_t indexOfConfiguration) const;
  Result<float*> Address(std::int32_t code, std::int32_t indexConfiguration,
                         std::int32_t indexDirection);
  // Drops a reference to a grid that left the project; flags as a setter would.
  void DropReferenceGrid(std::int32_t id);

  std::int32_t id_ = -1;
  std::int32_t color_ = 0;
  std::int32_t calculation_ = 0;
  float lAve_ = 0;
  float iLAve_ = 0;
  float rau_ = 0.3f;
  std::int32_t referenceForTI_ = -1;
  std::int32_t referenceForGR_ = -1;
  float scaleOfObject_ = 1.0f;
  bool accessToTI2_ = false;
  Text description_;
  std::shared_ptr<Point3D> position_;
  std::vector<DirectionRecord> directions_;
};

// The glare observers of a project.
class FullObservers : public Collection<FullObserver> {
 public:
  static std::shared_ptr<FullObservers> Create();
  std::string_view ProgID() const override { return "FullObservers.FullObservers.1"; }

  using Object::Changed;
  // TRUE reaches the project only while it is not a standard project.
  Status Changed(bool value) override;

  // Passed on to every observer in order (the first failure is returned).
  Status RemoveResult_(std::int32_t index);
  Status RemoveResults_();
  Status AddResult_();
  // The project's answers: 0 configurations, and E_FAIL for a grid, without one.
  Result<std::int32_t> CountConfigurations_() const;
  Result<std::shared_ptr<Grid>> GridFromID_(std::int32_t id) const;
  // A grid left the project (-1: all did): references to it are dropped.
  Status RefreshReferenceGrid_(std::int32_t id);

  // The index of the observer with the highest value, -1 when there is none.
  Result<std::int32_t> RetrieveHighValue_(std::int32_t code, std::int32_t indexConfiguration,
                                          std::int32_t indexDirection,
                                          std::int32_t indexExt = -1) const;
  // The same over the observers StartIndex .. EndIndex - 1.
  Result<std::int32_t> RetrieveHighValue2_(std::int32_t code, std::int32_t indexConfiguration,
                                           std::int32_t indexDirection, std::int32_t indexExt,
                                           std::int32_t startIndex, std::int32_t endIndex) const;
  // The observer and direction with the lowest (hvMin) or highest (hvMax) value
  // among the observers that compute the quantity; -1 and -1 when none does.
  Status RetrieveBestIndex(std::int32_t calculationCode, std::int32_t summaryCode,
                           std::int32_t indexConfiguration, std::int32_t indexExt,
                           std::int32_t& indexObserver, std::int32_t& indexDirection) const;

  ProjectServices* Project_() const;

 protected:
  FullObservers() = default;
  Status MarkAdded(FullObserver& observer) override;
  Status MarkRemoved() override;
};

}  // namespace hv
