// A luminaire group: luminaires of one type placed as a row, a rectangular
// array, a polar pattern, a single luminaire or a free list of positions. The
// group owns a start point (the origin of its local system) and one luminaire
// whose photometry and aiming every position shares; it keeps the list of its
// positions, each with global coordinates and three aiming angles in radians,
// which the calculation reads.
//
// Angles: members whose names end with an underscore take and give radians;
// the others use the settings' angle unit. Positions are addressed either by
// list index (IndexY negative) or by column and row (IndexY 0 or more).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/geometry/rotation.h"
#include "engine/geometry/rotation.h"
#include "engine/photometry/photometry_types.h"
#include "engine/core/setting.h"

namespace hv {

class Fixture;
class GroupsLuminaires;
class Point3D;

enum hvGroupType : std::int32_t {
  hvUndefinedGroup = 0,
  hvLinearGroup = 1,
  hvRectangularGroup = 2,
  hvPolarGroup = 3,
  hvSingleGroup = 4,
  hvFreeGroup = 5,
};

// One luminaire of a group: global position and aiming angles (radians).
struct LuminairePosition {
  float x = 0, y = 0, z = 0;
  float Azimuth = 0, Inclination = 0, Rotation = 0;
};

class GroupLuminaires : public Object, public Persistent {
 public:
  static std::shared_ptr<GroupLuminaires> Create();
  ~GroupLuminaires() override;
  std::string_view ProgID() const override { return "GroupLuminaires.GroupLuminaires.1"; }

  // --- Object -------------------------------------------------------------------
  std::shared_ptr<GroupsLuminaires> Parent() const;
  using Object::Changed;
  using Object::Recalculate;
  // Changed TRUE reaches the collection unless the group is virtual.
  Status Changed(bool value) override;
  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  // A group the engine adds for a calculation; it only silences the upward Changed.
  bool Virtual_() const { return virtual_; }
  void Virtual_(bool value) { virtual_ = value; }

  // --- Plain properties -------------------------------------------------------------
  bool Enabled() const { return enabled_; }
  Status Enabled(bool value);
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);
  const Text& Description() const { return description_; }
  Status Description(Text value);
  hvGroupType Type() const { return type_; }
  // A value outside the enumeration counts as undefined.
  Status Type(std::int32_t value);

  // --- Children ---------------------------------------------------------------------
  Result<std::shared_ptr<Point3D>> StartPoint() const;
  Result<std::shared_ptr<hv::Fixture>> Fixture() const;

  // --- Layout -----------------------------------------------------------------------
  Result<std::int32_t> CountX() const;
  Status CountX(std::int32_t value);
  Result<std::int32_t> CountY() const;
  Status CountY(std::int32_t value);
  Result<std::int32_t> Count() const;
  Status Count(std::int32_t value);
  Result<float> SpaceX() const;
  Status SpaceX(float value);
  // An angle in the angle unit for polar groups.
  Result<float> SpaceY() const;
  Status SpaceY(float value);
  Result<float> Offset() const;
  Status Offset(float value);

  // Builds the positions from the geometry with the counts given; with
  // countChanged the list is first made countX x countY long. Without it the list
  // must already have that length (E_INVALIDARG otherwise, nothing written).
  Status GeneratePoints_(bool countChanged, std::int32_t countX, std::int32_t countY);
  Status GeneratePoints2_() override;
  // The start point moved: regenerate.
  Status SynchronizeInMove_(float dx, float dy, float dz) override;
  // Moves the start point (free positions stay where they are).
  Status Move(float dx, float dy, float dz);

  // --- Positions --------------------------------------------------------------------
  Status GetPosition(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                     float& x, float& y, float& z) const;
  // Free groups only; IndexY must be negative.
  Status SetPosition(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                     float x, float y, float z);
  Result<float> x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<float> y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<float> z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY = -1) const;
  Status x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value);
  Status y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value);
  Status z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value);
  // A new parentless point at the addressed luminaire.
  Result<std::shared_ptr<Point3D>> GetPoint(hvReferenceSystem reference, std::int32_t indexX,
                                            std::int32_t indexY = -1) const;
  // Where luminaire IndexX of a linear row would stand, also beyond either end;
  // always global.
  Result<std::shared_ptr<Point3D>> GetVirtualPoint_(hvReferenceSystem reference,
                                                    std::int32_t indexX,
                                                    std::int32_t indexY = -1) const;
  // Where GetVirtualPoint_ puts its point, without making one.
  Result<Vec3f> VirtualPosition_(std::int32_t indexX) const;
  // Free groups: a new position (global) before InsertBefore, or appended for -1.
  Status AddPosition(std::int32_t insertBefore, float x, float y, float z);
  Status RemovePosition(std::int32_t index);
  Status RemoveAllPosition();

  // --- Turn of the local system -------------------------------------------------------
  Result<float> Orientation() const;
  Status Orientation(float value);
  Result<float> Slope() const;
  Status Slope(float value);
  Result<float> Banking() const;
  Status Banking(float value);
  Status SetRevolving(float orientation, float slope, float banking);
  Status GetRevolving(float& orientation, float& slope, float& banking) const;
  Status GetRevolving_(float& orientation, float& slope, float& banking) const;
  // The unit normal of the turned local x-y plane; no type test.
  Status NormalVector(float& a1, float& a2, float& a3) const;

  // --- Aiming -------------------------------------------------------------------------
  // Free groups only: the angles of one position.
  Status SetAngle(std::int32_t indexX, std::int32_t indexY, float azimuth, float inclination,
                  float rotation);
  Result<AimingAngles> GetAngle(std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<AimingAngles> GetAngle_(std::int32_t indexX, std::int32_t indexY = -1) const;
  // The stored angles with the laboratory inclination of the photometry taken off.
  Result<AimingAngles> GetAngleToCalculate_(std::int32_t indexX, std::int32_t indexY = -1) const;
  // The luminaire's own angles, for a place beyond the end of a linear row.
  Result<AimingAngles> GetVirtualAngle_(std::int32_t indexX, std::int32_t indexY = -1) const;

  Result<std::int32_t> TargetPlan() const;
  Status TargetPlan(std::int32_t value);  // any value is stored
  Result<float> TargetPosition() const;
  Status TargetPosition(float value);
  // Where the aiming axis of the luminaire (IndexX -1: the start point with the
  // luminaire's own angles) meets the target plane.
  Result<TargetPoint> GetTarget(hvReferenceSystem reference, std::int32_t indexX = -1,
                                std::int32_t indexY = -1) const;
  Result<std::shared_ptr<Point3D>> GetTargetPoint(hvReferenceSystem reference,
                                                  std::int32_t indexX, std::int32_t indexY,
                                                  bool& infinite, bool& undefined) const;

  // Mirrors a linear or single group in the plane x = X and/or y = Y; an empty
  // variant stands for an absent argument.
  Status Symmetry(const Variant& x = Variant(), const Variant& y = Variant());
  // Turns the group about the line y = Position; no type test.
  Status Invert_(float position);

  // --- Outlines -----------------------------------------------------------------------
  Result<float> SetBack() const;
  Status SetBack(float value);
  float ScaleOfFixtureBox() const { return scaleOfFixtureBox_; }
  Status ScaleOfFixtureBox(float value);
  // 8 x 3 values: the box corners (first index fastest).
  Result<FloatArray> GetFixtureBox(std::int32_t indexX = -1, std::int32_t indexY = -1) const;
  // 3 x 3 values: back of the box, top of the pole, foot of the pole (or
  // Length below the box when given).
  Result<FloatArray> GetBraketPolyline(std::int32_t indexX = -1, std::int32_t indexY = -1,
                                       const std::optional<Variant>& length = std::nullopt) const;
  // ValuesIn: 2 x n (angle in the angle unit, intensity); the answer 3 x n points.
  Result<FloatArray> TransformIntensitiesInPlan(std::int32_t indexX, std::int32_t indexY,
                                                float factor, float plan,
                                                const Variant& valuesIn) const;

  // --- Extent, copies, checks ---------------------------------------------------------
  // The start point and every position; empty for an undefined group.
  Result<Extent> Limit(std::int32_t type) const;
  // A free-standing single group for one luminaire, its angles folded into its luminaire.
  Result<std::shared_ptr<GroupLuminaires>> Extract(std::int32_t indexX,
                                                   std::int32_t indexY = -1) const;
  // Through the stream, then the target takes this group's flags; its parent stays.
  Status CopyTo(GroupLuminaires& target);
  Result<std::shared_ptr<GroupLuminaires>> Clone();
  Status Validate() const;

  // Stream: fields, free positions, start point, luminaire.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  GroupLuminaires() = default;
  void Init();
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  // Members whose type rules the layout table fixes.
  enum class Rule {
    CountXGet, CountXPut, CountYGet, CountYPut, CountGet, CountPut,
    SpaceXGet, SpaceXPut, SpaceYGet, SpaceYPut, Offset, FreePositions, ReadPosition,
  };
  Status CheckRule(Rule rule) const;
  Status CheckDefined() const;
  // The list index of a luminaire, or 0x80000264.
  Result<std::size_t> Address(std::int32_t indexX, std::int32_t indexY) const;
  Status MarkChangedAndRecalculate();
  Status Regenerate() { return GeneratePoints_(false, countX_, countY_); }
  Status StoreCount(std::int32_t countX, std::int32_t countY);
  Status SetTurn(float& field, float value);
  // The point and angles a direction member works from.
  struct Frame {
    std::shared_ptr<Point3D> point;
    AimingAngles angles;
  };
  Result<Frame> LuminaireFrame(std::int32_t indexX, std::int32_t indexY) const;
  // Luminaire frame to project coordinates, the luminaire's own aiming first.
  Vec3f TurnFromLuminaire(const Point3D& at, float azimuth, float rotation, float inclination,
                          Vec3f v) const;

  std::int32_t id_ = -1;
  std::int32_t color_ = 0;
  Text description_;
  bool enabled_ = true;
  bool virtual_ = false;
  hvGroupType type_ = hvUndefinedGroup;
  std::vector<LuminairePosition> positions_;
  float spaceX_ = 0, spaceY_ = 0;
  std::int32_t countX_ = 0, countY_ = 0;
  float orientation_ = 0, slope_ = 0, banking_ = 0;
  std::int32_t targetPlan_ = zPlan;
  float targetPosition_ = 0;
  float offset_ = 0;
  float setBack_ = 0;
  float scaleOfFixtureBox_ = 1.0f;
  std::shared_ptr<Point3D> startPoint_;
  std::shared_ptr<hv::Fixture> fixture_;
};

}  // namespace hv
