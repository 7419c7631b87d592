// A straight road described by a road-lighting standard: the standard, the
// cross-section, the luminaire arrangement and mounting per group position, the
// four luminaires, the road surface and the calculation options of the newer
// standards. It holds no grids, groups or observers of its own: the project it
// is attached to asks it to validate itself, to fill the project with the
// objects of its standard and, after a calculation, to take back what was made
// for that calculation only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/photometry/photometry_types.h"
#include "engine/project/project.h"
#include "engine/project/project_attachments.h"
#include "engine/standards/standard_types.h"

namespace hv {

class Configurations;
class Fixture;
class FullObservers;
class Grids;
class RoadSurface;
class Shapes;

enum hvArrangement : std::int32_t {
  hvUndefined = -1,
  hvSingleSidedLeft = 0,
  hvSingleSidedRight = 1,
  hvOppositeWithoutCentral = 2,
  hvTwin = 3,
  hvStaggeredLeftWithoutCentral = 4,
  hvStaggeredRightWithoutCentral = 5,
  hvTwinAndOpposite = 6,
  hvOppositeWithCentral = 7,
  hvStaggeredLeftWithCentral = 8,
  hvStaggeredRightWithCentral = 9,
  hvFreeWithoutCentral = 10,
  hvFreeWithCentral = 11,
};

enum hvPointsPerLane : std::int32_t { hvTwo = 2, hvThree = 3, hvFive = 5 };

enum hvCENMode : std::int32_t { hvModeA = 0, hvModeB = 1 };

// Where a group of luminaires stands: at the road sides or in the central reserve.
enum hvGroupPosition : std::int32_t { hvLateral = 0, hvCentral = 1 };

// First or second luminaire of a position; position + index numbers the four
// luminaire slots 0 to 3.
enum hvGroupIndex : std::int32_t { hvFirst = 0, hvSecond = 2 };

constexpr std::int32_t SlotOf(hvGroupPosition position, hvGroupIndex index) {
  return static_cast<std::int32_t>(position) + static_cast<std::int32_t>(index);
}

// Arrangements with a central reserve between two carriageways.
bool HasCentralReserve(std::int32_t arrangement);
// The four staggered arrangements: their pattern repeats every two spacings.
bool IsStaggered(std::int32_t arrangement);
// hvFreeWithoutCentral and hvFreeWithCentral: groups placed by the user.
bool IsFreeArrangement(std::int32_t arrangement);
// CIE 30.2, BS2, BS10, CEN, CIE 140 and CEN 2004 judge luminance on a road surface.
bool UsesRoadSurface(std::int32_t type);

// What a standard road project uses of the project it is attached to. The
// members carry the project's own names and signatures, so the project can
// implement this interface directly.
class StandardHost {
 public:
  virtual ~StandardHost() = default;
  virtual std::shared_ptr<hv::Grids> Grids() const = 0;
  virtual std::shared_ptr<hv::Configurations> Configurations() const = 0;
  virtual std::shared_ptr<FullObservers> Observers() const = 0;
  virtual std::shared_ptr<hv::Shapes> Shapes() const = 0;
  // Lets the host rename a generated grid; Description comes in with the default name.
  virtual Status QueryStandardGridDescription_(std::int32_t indexGrid, Text& description) = 0;
  virtual void InterpolationMethod_(hvInterpolationMethod value) = 0;
  virtual void AverageMethod_(hvAverageMethod value) = 0;
};

// The project seen as a host: every member forwards to the project.
class ProjectStandardHost final : public StandardHost {
 public:
  Project* project = nullptr;
  std::shared_ptr<hv::Grids> Grids() const override { return project->Grids(); }
  std::shared_ptr<hv::Configurations> Configurations() const override {
    return project->Configurations();
  }
  std::shared_ptr<FullObservers> Observers() const override { return project->Observers(); }
  std::shared_ptr<hv::Shapes> Shapes() const override { return project->Shapes(); }
  Status QueryStandardGridDescription_(std::int32_t indexGrid, Text& description) override {
    return project->QueryStandardGridDescription_(indexGrid, description);
  }
  void InterpolationMethod_(hvInterpolationMethod value) override {
    project->InterpolationMethod_(value);
  }
  void AverageMethod_(hvAverageMethod value) override { project->AverageMethod_(value); }
};

// The stored fields of a standard road, with their construction defaults.
struct StandardRoad {
  hvStandardType Type = hvUndefinedStandard;
  hvDriving Driving = hvLeftDriving;
  hvDrivingDirections DrivingDirections = hvOneDirection;
  hvArrangement Arrangement = hvUndefined;
  std::int32_t CountLanes = 0;
  float LaneWidth = 0;
  float CentralReserve = 0;
  float Emergency = 0;
  hvPointsPerLane PointsPerLane = hvFive;
  float DXOfObserver = -60.0f;
  float Spacing = 0;
  bool AutoApply = true;
  std::int32_t CountX = 0;
  float SpaceX = 0;
  std::int32_t CountLuminairesBefore = 0;
  std::array<bool, 2> Doubled{false, false};  // by hvGroupPosition
  std::array<float, 2> Height{0, 0};
  std::array<float, 2> Overhang{0, 0};
  std::array<float, 2> Pole{0, 0};
  float ILEHeight = 0;
  float ILEMF = 1.0f;
  std::int32_t Calculation = hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDTI;  // 1154
  hvCENMode Mode = hvModeB;
  bool HasAEmergency = false;

  float RoadWidth() const { return static_cast<float>(CountLanes) * LaneWidth; }
};

class StandardProject : public AttachedStandard {
 public:
  static std::shared_ptr<StandardProject> Create();
  ~StandardProject() override;
  std::string_view ProgID() const override { return "HVCompute.StandardProject.1"; }

  // Parent, Parent_, HasParent_, Changed and Recalculate come from Object: TRUE
  // is passed on to the project, FALSE stays here. The resets reach the four
  // luminaires and the road surface.

  // Type undefined; nothing else changes.
  Status Clear();

  hvStandardType Type() const override { return road_.Type; }
  // Brings the road into the shape of the standard (driving side, lanes, road
  // surface, the project's interpolation and averaging). 0: E_INVALIDARG.
  Status Type(hvStandardType value);
  // The type alone, as when a CEN road becomes a CEN 2004 road; a road surface
  // is still made when the new type needs one. 0: E_INVALIDARG.
  Status ChangeType(hvStandardType value);

  hvDriving Driving() const { return road_.Driving; }
  Status Driving(hvDriving value);
  Result<hvDrivingDirections> DrivingDirections() const;
  Status DrivingDirections(hvDrivingDirections value);
  Result<std::int32_t> CountLanes() const;
  Status CountLanes(std::int32_t value);  // 0 to 8
  Result<float> LaneWidth() const;
  Status LaneWidth(float value);
  // LaneWidth without the test of the type.
  Status LaneWidth_(float value);
  float RoadWidth() const { return road_.RoadWidth(); }
  Status RoadWidth(float value);
  Result<float> CentralReserve() const;
  Status CentralReserve(float value);
  Result<float> Emergency() const;
  Status Emergency(float value);
  Result<hvPointsPerLane> PointsPerLane() const;
  Status PointsPerLane(hvPointsPerLane value);
  Result<float> DXOfObserver() const;
  Status DXOfObserver(float value);
  Result<std::shared_ptr<hv::RoadSurface>> RoadSurface() const;

  hvArrangement Arrangement() const { return road_.Arrangement; }
  Status Arrangement(hvArrangement value);
  // FALSE for the free arrangements, whose groups the user edits.
  bool IsAFixedStandard_() const override;

  // Per group position. Positions other than hvLateral and hvCentral, and
  // indexes other than hvFirst and hvSecond, are refused with E_INVALIDARG.
  Result<bool> Doubled(hvGroupPosition position) const;
  Status Doubled(hvGroupPosition position, bool value);
  Result<float> Height(hvGroupPosition position) const;
  Status Height(hvGroupPosition position, float value);
  Result<float> Overhang(hvGroupPosition position) const;
  Status Overhang(hvGroupPosition position, float value);
  Result<float> Pole(hvGroupPosition position) const;
  Status Pole(hvGroupPosition position, float value);
  Result<std::shared_ptr<hv::Fixture>> Fixture(hvGroupPosition position, hvGroupIndex index) const;

  float Spacing() const { return road_.Spacing; }
  Status Spacing(float value);
  bool AutoApply() const { return road_.AutoApply; }
  Status AutoApply(bool value);
  Result<std::int32_t> CountX() const;
  Status CountX(std::int32_t value);
  Result<float> SpaceX() const;
  Status SpaceX(float value);
  Result<float> SizeX() const;
  Result<std::int32_t> CountLuminairesBefore() const;
  Status CountLuminairesBefore(std::int32_t value);

  // The surround ratio of the last calculation: "No calculated" while
  // Recalculate is set, empty when negative.
  Result<std::optional<float>> SR() const;

  // The calculation options of CEN, CIE 140 and CEN 2004.
  Result<bool> Calculation(std::int32_t code) const;
  Status Calculation(std::int32_t code, bool value);
  Result<std::int32_t> Calculation_() const;
  Status Calculation_(std::int32_t value);
  Result<hvCENMode> Mode() const;
  Status Mode(hvCENMode value);
  Result<bool> HasAEmergency() const;
  Status HasAEmergency(bool value);
  Result<float> ILEHeight() const;
  Status ILEHeight(float value);
  Result<float> ILEMF() const;
  Status ILEMF(float value);

  Status Validate() override;
  Status Generate_(bool virtualGeneration) override;
  Status Restore_() override;

  // Target becomes a copy through the stream and takes this road's Changed and
  // Recalculate; parent and SR are not copied. E_POINTER without a target.
  Status CopyTo(StandardProject* target);
  Result<std::shared_ptr<StandardProject>> Clone();

  // Stream: the fixed fields (HasAEmergency from "1.0.3", ILEHeight and ILEMF
  // at "1.0.4"), the four luminaires, then the road surface for the types that
  // use one. Load and Save report no change.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

  // --- For the engine's validation, generators and restore -----------------------------
  const StandardRoad& Road_() const { return road_; }
  // The luminaire of a slot 0 to 3 (position + index), without checks.
  const std::shared_ptr<hv::Fixture>& Slot_(std::int32_t slot) const {
    return fixtures_[static_cast<std::size_t>(slot)];
  }
  const std::shared_ptr<hv::RoadSurface>& RoadSurface_() const { return roadSurface_; }
  float SR_() const { return sr_; }
  void SR_(float value) { sr_ = value; }
  // The project the road is attached to, or none: a parent that is a host
  // itself, or a project.
  StandardHost* Host_() const;

 protected:
  StandardProject() = default;
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  void Init();
  Status ReportChange();
  // Refusals by type, arrangement and position, in the order the members test them.
  Status CheckTypes(std::initializer_list<hvStandardType> types) const;
  Status CheckFixedArrangement() const;
  Status CheckGroupPosition(hvGroupPosition position) const;
  Status CheckPosition(hvGroupPosition position) const;
  Status SetReal(float& field, float value);
  void UpdateAutomaticPoints();
  // Makes the road surface when the type uses one and none exists.
  Status EnsureRoadSurface();
  void ReleaseRoadSurface();

  StandardRoad road_;
  std::array<std::shared_ptr<hv::Fixture>, 4> fixtures_;
  std::shared_ptr<hv::RoadSurface> roadSurface_;
  float sr_ = 0;
  mutable ProjectStandardHost projectHost_;
};

// Counts of points along the road: 10 up to the limit, else length / step,
// rounded up unless the length is a multiple of the step (computed in single
// precision as the standards do). Saturates instead of overflowing.
std::int32_t AutomaticPointCount(float length, float limit, float step);

// Installs the maker through which a project makes its standard road projects.
void InstallStandardMaker();

}  // namespace hv
