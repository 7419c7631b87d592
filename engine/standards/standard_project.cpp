/*
 * Holds the editable state of a standard road and keeps it consistent: a typical setter checks
 * type, arrangement or position, stores the value, brings dependent fields into line and then
 * reports the change, which marks earlier results as out of date. The edited fields sit in road_,
 * while four fixtures and an optional road surface hang below the road as children that point back
 * to it. Roads are made through Create, which fills the fixture slots the streaming code relies
 * on. The type is best chosen first, because many other members test it and Type can reset lanes
 * and driving side. CopyTo goes through the stream.
 */
#include "engine/standards/standard_project.h"

#include <cmath>
#include <limits>
#include <new>

#include "engine/core/version.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/core/setting.h"

namespace hv {

namespace {

constexpr std::int32_t kMaxLanes = 8;

bool IsCIEorCEN(std::int32_t type) {
  return type == hvCIE30_2Standard || type == hvCENStandard || type == hvCIE140Standard ||
         type == hvCEN2004Standard;
}

bool Contains(std::initializer_list<std::int32_t> values, std::int32_t v) {
  for (std::int32_t x : values)
    if (x == v) return true;
  return false;
}

// Arrangements a type accepts; an empty answer means every arrangement.
bool ArrangementAccepted(const StandardRoad& road, std::int32_t value) {
  // The BS types have closed lists of arrangements. The answer for the CIE and CEN types depends
  // on the driving directions as well, so those must be set before an arrangement is chosen.
  switch (road.Type) {
    case hvBS2Standard:
      return Contains({hvUndefined, hvSingleSidedLeft, hvSingleSidedRight, hvOppositeWithoutCentral,
                       hvTwin, hvStaggeredLeftWithoutCentral, hvStaggeredRightWithoutCentral},
                      value);
    case hvBS3Standard:
      return Contains({hvUndefined, hvSingleSidedRight, hvOppositeWithoutCentral,
                       hvStaggeredLeftWithoutCentral, hvStaggeredRightWithoutCentral},
                      value);
    case hvBS10Standard:
      return Contains({hvUndefined, hvTwin, hvOppositeWithCentral}, value);
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard:
    case hvCEN2004Standard:
      // Two directions and a central reserve exclude each other: with hvTwoDirections, hvTwin is
      // refused while hvStaggeredLeftWithoutCentral is accepted. DrivingDirections keeps the same
      // rule from its side.
      return !(road.DrivingDirections == hvTwoDirections && HasCentralReserve(value));
    default:
      return true;
  }
}

// Positive infinity passes this test, so callers also need RequireFinite, directly or through
// SetReal.
bool NotNegative(float value) { return value >= 0; }  // NaN is refused too

}  // namespace

bool HasCentralReserve(std::int32_t arrangement) {
  return Contains({hvTwin, hvTwinAndOpposite, hvOppositeWithCentral, hvStaggeredLeftWithCentral,
                   hvStaggeredRightWithCentral, hvFreeWithCentral},
                  arrangement);
}

bool IsStaggered(std::int32_t arrangement) {
  return Contains({hvStaggeredLeftWithoutCentral, hvStaggeredRightWithoutCentral,
                   hvStaggeredLeftWithCentral, hvStaggeredRightWithCentral},
                  arrangement);
}

bool IsFreeArrangement(std::int32_t arrangement) {
  return arrangement == hvFreeWithoutCentral || arrangement == hvFreeWithCentral;
}

bool UsesRoadSurface(std::int32_t type) {
  return Contains({hvCIE30_2Standard, hvBS2Standard, hvBS10Standard, hvCENStandard,
                   hvCIE140Standard, hvCEN2004Standard},
                  type);
}

// With limit 50 and step 5, a length of 50 gives 10 points, 60 is a multiple of the step and gives
// 12, and 62 gives 62 / 5 = 12.4, rounded up to 13. The step must be 5 or 3, because the branch
// for multiples knows just these two reciprocals.
std::int32_t AutomaticPointCount(float length, float limit, float step) {
  if (!(length > limit)) return 10;  // a NaN length counts as a short one
  constexpr float kMax = static_cast<float>(std::numeric_limits<std::int32_t>::max());
  float count;
  // The tolerance keeps a tiny remainder left by float rounding from adding a point to a length
  // that is in effect a multiple of the step.
  if (std::fmod(length, step) > kChangeTolerance) {
    count = std::ceil(length / step);
  } else {
    // Both constants, as floats, lie slightly above the exact reciprocals, so the product of a
    // true multiple does not fall just below the whole number, where trunc would lose a point: 60
    // * 0.2f gives 12.
    const float product = length * (step == 5.0f ? 0.2f : 0.33333334f);
    count = std::trunc(product);
  }
  // As a float, kMax rounds up to 2147483648, one more than the largest int32. The strict
  // comparison therefore keeps the cast below in range, and an infinite length ends here too.
  if (!(count < kMax)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(count);
}

// --- Construction ------------------------------------------------------------------------------

std::shared_ptr<StandardProject> StandardProject::Create() {
  // Init has to follow construction at once: the constructor leaves the fixture slots empty, and
  // Load, Save and GetSizeMax use them without a null test.
  auto standard = MakeObject<StandardProject>();
  standard->Init();
  return standard;
}

// The four fixtures made here stay for the life of the road. Later code loads into them but does
// not replace them, so pointers handed out by Fixture keep referring to the road's own luminaires.
void StandardProject::Init() {
  road_.CountLuminairesBefore = EngineSetting().CountLuminairesBefore();
  for (auto& fixture : fixtures_) {
    fixture = hv::Fixture::Create();
    fixture->Parent_(this);
  }
}

// Fixtures and surface are shared and can outlive the road when a caller still holds them. Their
// parent link is a plain pointer to this object, so it is cleared before the road goes.
StandardProject::~StandardProject() {
  for (auto& fixture : fixtures_)
    if (fixture) fixture->Parent_(nullptr);
  if (roadSurface_) roadSurface_->Parent_(nullptr);
}

// The surface is visited when it exists, whatever the type, so flags passed down to the children
// also reach one that ChangeType or Clear left in place.
void StandardProject::ForEachChild(const std::function<void(Object&)>& visit) {
  for (auto& fixture : fixtures_)
    if (fixture) visit(*fixture);
  if (roadSurface_) visit(*roadSurface_);
}

// A parent that implements StandardHost itself wins. A plain Project is wrapped in projectHost_,
// which is mutable so that this const method can point it at the current parent. The result is
// null for a detached road or another kind of parent, so callers must test it. The pointer is not
// owned and, in the wrapped case, lives no longer than this road.
StandardHost* StandardProject::Host_() const {
  Object* parent = ParentObject();
  if (!parent) return nullptr;
  if (auto* host = dynamic_cast<StandardHost*>(parent)) return host;
  auto* project = dynamic_cast<Project*>(parent);
  if (!project) return nullptr;
  projectHost_.project = project;
  return &projectHost_;
}

// --- The maker the projects use ----------------------------------------------------------------

namespace {

std::shared_ptr<AttachedStandard> MakeStandardProject() { return StandardProject::Create(); }

// Installed when the engine is loaded, so that every project can become a standard one.
[[maybe_unused]] const bool kMakerInstalled = (InstallStandardMaker(), true);

}  // namespace

// Also runs during static initialisation, through kMakerInstalled above, so whatever
// SetStandardMaker writes to must already be usable that early.
void InstallStandardMaker() { SetStandardMaker(&MakeStandardProject); }

// --- Shared checks -------------------------------------------------------------------------------

Status StandardProject::ReportChange() {
  // The setters call this after storing, so a failure returned from here does not mean that the
  // old value is back. If marking for recalculation fails, the change flag is not set.
  HV_TRY(Object::Recalculate(true));
  return Object::Changed(true);
}

// Members call this before they look at the value, so the refusal by type wins: SpaceX(-1) on a
// BS2 road answers NotApplicableOnStandard, not E_INVALIDARG.
Status StandardProject::CheckTypes(std::initializer_list<hvStandardType> types) const {
  for (hvStandardType t : types)
    if (t == road_.Type) return Status();
  return Error(Code::NotApplicableOnStandard);
}

Status StandardProject::CheckFixedArrangement() const {
  if (IsFreeArrangement(road_.Arrangement)) return Error(Code::NotApplicableOnStandard);
  return Status();
}

// The range test must come first and must not be dropped: callers use an accepted position
// directly as an index into the two-element arrays of road_.
Status StandardProject::CheckPosition(hvGroupPosition position) const {
  if (position != hvLateral && position != hvCentral) return Code::E_INVALIDARG;
  HV_TRY(CheckFixedArrangement());
  return CheckGroupPosition(position);
}

// hvTwin has the central group alone, hvTwinAndOpposite has both groups, and the other fixed
// arrangements have the lateral group alone. With hvUndefined there is no group at all. The free
// arrangements are excluded here as well, for callers that skip CheckFixedArrangement.
Status StandardProject::CheckGroupPosition(hvGroupPosition position) const {
  const hvArrangement a = road_.Arrangement;
  if (a == hvUndefined) return Error(Code::NotApplicableOnArrangement);
  bool exists;
  if (position == hvCentral)
    exists = a == hvTwin || a == hvTwinAndOpposite;
  else
    exists = a != hvTwin && !IsFreeArrangement(a);
  if (!exists) return Error(Code::NotApplicableOnArrangement);
  return Status();
}

// Range checks belong to the caller; this adds the finite test and the change report. A value that
// RealChanged treats as equal is not stored, so writing the same number again does not throw away
// calculated results.
Status StandardProject::SetReal(float& field, float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(field, value)) return Status();
  field = value;
  return ReportChange();
}

// --- Type ------------------------------------------------------------------------------------------

Status StandardProject::Clear() {
  // The road surface stays attached although an undefined type does not use one, and no change is
  // reported.
  road_.Type = hvUndefinedStandard;
  return Status();
}

Status StandardProject::EnsureRoadSurface() {
  if (!UsesRoadSurface(road_.Type) || roadSurface_) return Status();
  HV_ASSIGN(std::shared_ptr<hv::RoadSurface> surface, TryCreate<hv::RoadSurface>());
  surface->Parent_(this);
  roadSurface_ = std::move(surface);
  return Status();
}

// The parent link goes first because a caller may still share the surface after the road has
// dropped it.
void StandardProject::ReleaseRoadSurface() {
  if (!roadSurface_) return;
  roadSurface_->Parent_(nullptr);
  roadSurface_.reset();
}

// Use this to start a road afresh under a standard; ChangeType keeps the cross-section instead.
// Setting the type the road already has changes nothing, not even the lanes.
Status StandardProject::Type(hvStandardType value) {
  if (value == hvUndefinedStandard) return Code::E_INVALIDARG;
  if (value == road_.Type) return Status();
  // The surface comes first: running out of memory then leaves the road as it was.
  std::shared_ptr<hv::RoadSurface> surface;
  if (UsesRoadSurface(value) && !roadSurface_) {
    HV_ASSIGN(surface, TryCreate<hv::RoadSurface>());
  }
  road_.Type = value;
  road_.CentralReserve = 0;
  StandardHost* host = Host_();
  // Linear interpolation is the starting point for every type, and the CEN group below replaces
  // it. A detached road skips the host settings and they are not made up for later in this class.
  if (host) host->InterpolationMethod_(hvLinearInterpolation);
  switch (value) {
    case hvCIE30_2Standard:
      road_.Driving = EngineSetting().DrivingByDefault();
      // With zero lanes RoadWidth() is zero until CountLanes or RoadWidth gives the road a lane.
      road_.CountLanes = 0;
      break;
    case hvBS2Standard:
    case hvBS10Standard:
      road_.Driving = hvLeftDriving;
      road_.CountLanes = 0;
      break;
    case hvBS3Standard:
      if (host) host->AverageMethod_(hvWeightedAverage);
      road_.Driving = hvLeftDriving;
      // CountLanes and LaneWidth refuse this type, so its one lane is fixed here. The width then
      // comes in through RoadWidth or LaneWidth_.
      road_.CountLanes = 1;
      break;
    case hvCENStandard:
    case hvCIE140Standard:
    case hvCEN2004Standard:
      road_.Driving = EngineSetting().DrivingByDefault();
      if (host) host->InterpolationMethod_(hvQuadraticAndLinearInterpolation);
      road_.CountLanes = 0;
      break;
    default:
      break;
  }
  if (UsesRoadSurface(value)) {
    // A null surface at this point means that the road already had one, which is kept with its
    // settings.
    if (surface) {
      surface->Parent_(this);
      roadSurface_ = std::move(surface);
    }
  } else {
    ReleaseRoadSurface();
  }
  return ReportChange();
}

// Unlike Type, this leaves lanes, driving side, central reserve and host settings alone, does not
// release a surface the new type has no use for, and reports a change even when the type is the
// same.
Status StandardProject::ChangeType(hvStandardType value) {
  if (value == hvUndefinedStandard) return Code::E_INVALIDARG;
  const hvStandardType old = road_.Type;
  // EnsureRoadSurface reads the type from road_, so the new one is stored first and put back if no
  // surface can be made.
  road_.Type = value;
  // A road of a type that is judged on a road surface always has one, so that
  // its validation, generation and stream find it.
  if (Status made = EnsureRoadSurface(); made.failed()) {
    road_.Type = old;
    return made;
  }
  return ReportChange();
}

// --- Cross-section -------------------------------------------------------------------------------

Status StandardProject::Driving(hvDriving value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  if (value == road_.Driving) return Status();
  road_.Driving = value;
  return ReportChange();
}

Result<hvDrivingDirections> StandardProject::DrivingDirections() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  return road_.DrivingDirections;
}

Status StandardProject::DrivingDirections(hvDrivingDirections value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  if (value == road_.DrivingDirections) return Status();
  road_.DrivingDirections = value;
  // ArrangementAccepted refuses this combination, so the arrangement gives way to the new
  // direction: hvTwin becomes hvSingleSidedLeft.
  if (value == hvTwoDirections && HasCentralReserve(road_.Arrangement)) {
    road_.Arrangement = hvSingleSidedLeft;
    // A staggered road that becomes single-sided no longer spans two spacings.
    UpdateAutomaticPoints();
  }
  return ReportChange();
}

Result<std::int32_t> StandardProject::CountLanes() const {
  if (road_.Type == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  return road_.CountLanes;
}

Status StandardProject::CountLanes(std::int32_t value) {
  if (road_.Type == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  if (value < 0 || value > kMaxLanes) return Code::E_INVALIDARG;
  if (value == road_.CountLanes) return Status();
  // The lane width is kept, so the road width follows the count: going from 2 to 3 lanes of 3.5
  // widens the road from 7 to 10.5.
  road_.CountLanes = value;
  return ReportChange();
}

Result<float> StandardProject::LaneWidth() const {
  if (road_.Type == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  return road_.LaneWidth;
}

Status StandardProject::LaneWidth(float value) {
  if (road_.Type == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  return LaneWidth_(value);
}

Status StandardProject::LaneWidth_(float value) {
  if (!NotNegative(value)) return Code::E_INVALIDARG;
  return SetReal(road_.LaneWidth, value);
}

Status StandardProject::RoadWidth(float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(road_.RoadWidth(), value)) return Status();
  // The road width is not stored but spread over the lanes: 7 on 2 lanes gives a lane width of
  // 3.5. A road without lanes gets one, which also avoids dividing by zero.
  if (road_.CountLanes == 0) road_.CountLanes = 1;
  road_.LaneWidth = value / static_cast<float>(road_.CountLanes);
  return ReportChange();
}

Result<float> StandardProject::CentralReserve() const {
  if (!HasCentralReserve(road_.Arrangement)) return Error(Code::NotApplicableOnArrangement);
  return road_.CentralReserve;
}

Status StandardProject::CentralReserve(float value) {
  // The finite test comes first, so the plain comparison with zero further down need not consider
  // NaN. A negative reserve has an error code of its own.
  HV_TRY(RequireFinite(value));
  if (!HasCentralReserve(road_.Arrangement)) return Error(Code::NotApplicableOnArrangement);
  if (value < 0) return Error(Code::CentralReserveNegative);
  return SetReal(road_.CentralReserve, value);
}

Result<float> StandardProject::Emergency() const {
  HV_TRY(CheckTypes({hvBS10Standard, hvCEN2004Standard}));
  return road_.Emergency;
}

Status StandardProject::Emergency(float value) {
  HV_TRY(CheckTypes({hvBS10Standard, hvCEN2004Standard}));
  if (!NotNegative(value)) return Code::E_INVALIDARG;
  return SetReal(road_.Emergency, value);
}

Result<hvPointsPerLane> StandardProject::PointsPerLane() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return road_.PointsPerLane;
}

Status StandardProject::PointsPerLane(hvPointsPerLane value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  if (value == road_.PointsPerLane) return Status();
  road_.PointsPerLane = value;
  return ReportChange();
}

Result<float> StandardProject::DXOfObserver() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return road_.DXOfObserver;
}

Status StandardProject::DXOfObserver(float value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  // There is no sign test because negative offsets are normal here: the default is -60.
  return SetReal(road_.DXOfObserver, value);
}

Result<std::shared_ptr<hv::RoadSurface>> StandardProject::RoadSurface() const {
  // The test is on the surface itself, not on the type, so the returned pointer is not null.
  if (!roadSurface_) return Error(Code::NotApplicableOnStandard);
  return roadSurface_;
}

// --- Arrangement and positions ---------------------------------------------------------------

Status StandardProject::Arrangement(hvArrangement value) {
  if (value == road_.Arrangement) return Status();
  if (!ArrangementAccepted(road_, value)) return Error(Code::NotApplicableOnStandard);
  road_.Arrangement = value;
  // Moving to or from a staggered arrangement can double or halve the length the points must
  // cover, so they are brought up to date before the change is reported.
  UpdateAutomaticPoints();
  return ReportChange();
}

bool StandardProject::IsAFixedStandard_() const { return !IsFreeArrangement(road_.Arrangement); }

Result<bool> StandardProject::Doubled(hvGroupPosition position) const {
  HV_TRY(CheckPosition(position));
  return road_.Doubled[static_cast<std::size_t>(position)];
}

Status StandardProject::Doubled(hvGroupPosition position, bool value) {
  HV_TRY(CheckPosition(position));
  bool& held = road_.Doubled[static_cast<std::size_t>(position)];
  if (held == value) return Status();
  held = value;
  return ReportChange();
}

// Values are held per position and survive a change of arrangement: the central height of a hvTwin
// road cannot be read while the road is hvSingleSidedLeft, but is there again once hvTwin returns.
Result<float> StandardProject::Height(hvGroupPosition position) const {
  HV_TRY(CheckPosition(position));
  return road_.Height[static_cast<std::size_t>(position)];
}

Status StandardProject::Height(hvGroupPosition position, float value) {
  HV_TRY(CheckPosition(position));
  return SetReal(road_.Height[static_cast<std::size_t>(position)], value);
}

Result<float> StandardProject::Overhang(hvGroupPosition position) const {
  HV_TRY(CheckPosition(position));
  return road_.Overhang[static_cast<std::size_t>(position)];
}

Status StandardProject::Overhang(hvGroupPosition position, float value) {
  HV_TRY(CheckPosition(position));
  return SetReal(road_.Overhang[static_cast<std::size_t>(position)], value);
}

Result<float> StandardProject::Pole(hvGroupPosition position) const {
  HV_TRY(CheckPosition(position));
  return road_.Pole[static_cast<std::size_t>(position)];
}

Status StandardProject::Pole(hvGroupPosition position, float value) {
  HV_TRY(CheckPosition(position));
  return SetReal(road_.Pole[static_cast<std::size_t>(position)], value);
}

Result<std::shared_ptr<hv::Fixture>> StandardProject::Fixture(hvGroupPosition position,
                                                               hvGroupIndex index) const {
  // With index limited to 0 or 2 and position to 0 or 1, the slot stays within 0 to 3: lateral
  // uses slots 0 and 2, central uses 1 and 3. The second of each pair can be reached only while
  // its position is doubled.
  if (index != hvFirst && index != hvSecond) return Code::E_INVALIDARG;
  HV_TRY(CheckPosition(position));
  if (index == hvSecond && !road_.Doubled[static_cast<std::size_t>(position)])
    return Error(Code::PositionNotDoubled);
  return fixtures_[static_cast<std::size_t>(SlotOf(position, index))];
}

// --- Spacing and points along the road ---------------------------------------------------------

Status StandardProject::Spacing(float value) {
  HV_TRY(RequireFinite(value));
  if (!NotNegative(value)) return Code::E_INVALIDARG;
  if (!RealChanged(road_.Spacing, value)) return Status();
  // SetReal is not used here because the automatic points must be renewed between storing the
  // spacing and reporting the change.
  road_.Spacing = value;
  UpdateAutomaticPoints();
  return ReportChange();
}

void StandardProject::UpdateAutomaticPoints() {
  // With AutoApply off, or for a type outside the CIE and CEN group, CountX and SpaceX keep their
  // values.
  if (!road_.AutoApply || !IsCIEorCEN(road_.Type)) return;
  float length = road_.Spacing;
  // The points must cover a whole repeat of the pattern, which is two spacings on a staggered
  // road. CIE 30.2 applies this regardless of the options, the other types only while luminance is
  // calculated.
  if (IsStaggered(road_.Arrangement) &&
      (road_.Type == hvCIE30_2Standard || (road_.Calculation & hvSTDLuminance) != 0))
    length = road_.Spacing * 2.0f;
  const bool wide = road_.Type == hvCIE30_2Standard || road_.Type == hvCENStandard;
  // A staggered CIE 30.2 road with spacing 40 has length 80, which gives 16 points 5 apart. A
  // single-sided CIE 140 road with the same spacing has length 40, which gives 14 points about
  // 2.86 apart.
  const std::int32_t count = AutomaticPointCount(length, wide ? 50.0f : 30.0f, wide ? 5.0f : 3.0f);
  road_.CountX = count;
  // The points divide the length into equal parts, so the distance can be smaller than the step. A
  // spacing of zero gives 10 points at distance zero.
  road_.SpaceX = count < 1 ? 0.0f : length / static_cast<float>(count);
}

Status StandardProject::AutoApply(bool value) {
  // Switching this on does not recompute anything by itself. The points follow at the next change
  // that calls UpdateAutomaticPoints, such as a new spacing.
  road_.AutoApply = value;
  return Status();
}

Result<std::int32_t> StandardProject::CountX() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return road_.CountX;
}

Status StandardProject::CountX(std::int32_t value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  if (value < 0) return Code::E_INVALIDARG;
  if (value == road_.CountX) return Status();
  // A count set by hand lasts until the next automatic update, so AutoApply should be off if it is
  // to stay. The same holds for SpaceX.
  road_.CountX = value;
  return ReportChange();
}

Result<float> StandardProject::SpaceX() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return road_.SpaceX;
}

Status StandardProject::SpaceX(float value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  if (!NotNegative(value)) return Code::E_INVALIDARG;
  return SetReal(road_.SpaceX, value);
}

Result<float> StandardProject::SizeX() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  // This is the distance from the first point to the last, so there is one gap fewer than points:
  // 10 points 3 apart span 27.
  return static_cast<float>(road_.CountX - 1) * road_.SpaceX;
}

Result<std::int32_t> StandardProject::CountLuminairesBefore() const {
  HV_TRY(CheckTypes({hvBS3Standard, hvCENStandard, hvCEN2004Standard}));
  return road_.CountLuminairesBefore;
}

Status StandardProject::CountLuminairesBefore(std::int32_t value) {
  HV_TRY(CheckTypes({hvBS3Standard, hvCENStandard, hvCEN2004Standard}));
  if (value < 0) return Code::E_INVALIDARG;
  if (value == road_.CountLuminairesBefore) return Status();
  road_.CountLuminairesBefore = value;
  return ReportChange();
}

// --- Results and calculation options -------------------------------------------------------------

Result<std::optional<float>> StandardProject::SR() const {
  // The named types have a surround ratio whatever their options say. Any other type needs the
  // hvSTDSR bit.
  const bool applies = road_.Type == hvCENStandard || (road_.Calculation & hvSTDSR) != 0 ||
                       road_.Type == hvCIE30_2Standard || road_.Type == hvBS2Standard ||
                       road_.Type == hvCIE140Standard || road_.Type == hvCEN2004Standard;
  if (!applies) return Error(Code::NotApplicableOnStandard);
  if (Object::Recalculate()) return Error(Code::NotCalculated);
  if (sr_ < 0) return std::optional<float>();
  return std::optional<float>(sr_);
}

Result<bool> StandardProject::Calculation(std::int32_t code) const {
  HV_TRY(CheckTypes({hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  // A code may combine several options, and the answer is true when all of them are set.
  return (road_.Calculation & code) == code;
}

Status StandardProject::Calculation(std::int32_t code, bool value) {
  HV_TRY(CheckTypes({hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  // These refusals depend on type and code alone, so switching such an option off is refused just
  // like switching it on.
  if ((road_.Type == hvCENStandard || road_.Type == hvCIE140Standard) && (code & hvSTDILE) != 0)
    return Error(Code::NotApplicableOnStandard);
  if (road_.Type == hvCIE140Standard &&
      (code & (hvSTDVerticalIlluminance | hvSTDHemiSpheric)) != 0)
    return Error(Code::NotApplicableOnStandard);
  std::int32_t& held = road_.Calculation;
  if (value) {
    if ((held & code) == code) return Status();
    held |= code;
    // TI depends on luminance, so switching TI on brings luminance with it. The branch below keeps
    // the same rule by dropping TI when luminance goes.
    if ((code & hvSTDTI) != 0) held |= hvSTDLuminance;
  } else {
    if ((held & code) != code) return Status();
    held &= ~code;
    if ((code & hvSTDLuminance) != 0) held &= ~hvSTDTI;
  }
  // The luminance bit decides whether a staggered road is measured over two spacings, so changing
  // it can change the points.
  UpdateAutomaticPoints();
  return ReportChange();
}

Result<std::int32_t> StandardProject::Calculation_() const {
  HV_TRY(CheckTypes({hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  return road_.Calculation;
}

Status StandardProject::Calculation_(std::int32_t value) {
  HV_TRY(CheckTypes({hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  if (road_.Type == hvCIE140Standard &&
      (value & (hvSTDHemiSpheric | hvSTDVerticalIlluminance)) != 0)
    return Error(Code::NotApplicableOnStandard);
  if (value == road_.Calculation) return Status();
  // The whole mask is stored as passed, without the coupling of TI and luminance that the
  // two-argument Calculation applies, so the caller must supply a consistent one.
  road_.Calculation = value;
  return ReportChange();
}

Result<hvCENMode> StandardProject::Mode() const {
  HV_TRY(CheckTypes({hvCENStandard, hvCEN2004Standard}));
  return road_.Mode;
}

Status StandardProject::Mode(hvCENMode value) {
  HV_TRY(CheckTypes({hvCENStandard, hvCEN2004Standard}));
  if (value == road_.Mode) return Status();
  road_.Mode = value;
  return ReportChange();
}

Result<bool> StandardProject::HasAEmergency() const {
  HV_TRY(CheckTypes({hvCEN2004Standard}));
  return road_.HasAEmergency;
}

Status StandardProject::HasAEmergency(bool value) {
  HV_TRY(CheckTypes({hvCEN2004Standard}));
  if (value == road_.HasAEmergency) return Status();
  road_.HasAEmergency = value;
  // The width is reset whichever way the flag changes, so Emergency has to be set after this flag,
  // not before it.
  road_.Emergency = 0;
  // Switching the flag off again does not bring the surround ratio option back.
  if (value) road_.Calculation &= ~hvSTDSR;
  return ReportChange();
}

Result<float> StandardProject::ILEHeight() const {
  // The option bit is tested instead of the type, so hvSTDILE must be switched on before ILEHeight
  // or ILEMF can be read or set. Their values stay stored while the option is off.
  if ((road_.Calculation & hvSTDILE) == 0) return Error(Code::NotApplicableOnStandard);
  return road_.ILEHeight;
}

Status StandardProject::ILEHeight(float value) {
  if ((road_.Calculation & hvSTDILE) == 0) return Error(Code::NotApplicableOnStandard);
  return SetReal(road_.ILEHeight, value);
}

Result<float> StandardProject::ILEMF() const {
  if ((road_.Calculation & hvSTDILE) == 0) return Error(Code::NotApplicableOnStandard);
  return road_.ILEMF;
}

Status StandardProject::ILEMF(float value) {
  if ((road_.Calculation & hvSTDILE) == 0) return Error(Code::NotApplicableOnStandard);
  // Written as a negated range so that NaN is refused along with values outside 0 to 1.
  if (!(value >= 0 && value <= 1)) return Code::E_INVALIDARG;
  return SetReal(road_.ILEMF, value);
}

// --- Copies ----------------------------------------------------------------------------------------

Status StandardProject::CopyTo(StandardProject* target) {
  if (!target) return Code::E_POINTER;
  if (target == this) return Status();
  HV_TRY(CopyThroughStream(*this, *target));
  // The stream carries neither flag and Load reports nothing, so both are handed over once the
  // content has arrived. A failed copy returns earlier and leaves the target's flags as this
  // method found them.
  HV_TRY(target->Object::Changed(Object::Changed()));
  return target->Object::Recalculate(Object::Recalculate());
}

Result<std::shared_ptr<StandardProject>> StandardProject::Clone() { return CloneByCopyTo(*this); }

// --- Stream ----------------------------------------------------------------------------------------

namespace {

// Enums travel as 32-bit integers, matching WriteInt32 in Save. The number is read aside, so a
// failed read leaves value untouched.
template <class E>
Status ReadEnum(InStream& in, E& value) {
  std::int32_t raw = 0;
  HV_TRY(ReadInt32(in, raw));
  value = static_cast<E>(raw);
  return Status();
}

}  // namespace

// The stream has no field names, so order and kind of every read must match Save exactly. A new
// field needs a version test in Load, Save and GetSizeMax together.
Status StandardProject::Load(InStream& in) {
  // The fixed fields are read aside and take effect once the whole road was read.
  StandardRoad road = road_;
  HV_TRY(ReadEnum(in, road.Type));
  HV_TRY(ReadEnum(in, road.Driving));
  HV_TRY(ReadEnum(in, road.DrivingDirections));
  HV_TRY(ReadEnum(in, road.Arrangement));
  HV_TRY(ReadBool(in, road.AutoApply));
  HV_TRY(ReadEnum(in, road.PointsPerLane));
  HV_TRY(ReadInt32(in, road.CountLanes));
  HV_TRY(ReadFloat(in, road.DXOfObserver));
  HV_TRY(ReadFloat(in, road.Emergency));
  HV_TRY(ReadFloat(in, road.CentralReserve));
  HV_TRY(ReadFloat(in, road.LaneWidth));
  HV_TRY(ReadFloat(in, road.Spacing));
  HV_TRY(ReadFloat(in, road.SpaceX));
  HV_TRY(ReadInt32(in, road.CountX));
  for (bool& doubled : road.Doubled) HV_TRY(ReadBool(in, doubled));
  for (float& height : road.Height) HV_TRY(ReadFloat(in, height));
  for (float& overhang : road.Overhang) HV_TRY(ReadFloat(in, overhang));
  for (float& pole : road.Pole) HV_TRY(ReadFloat(in, pole));
  HV_TRY(ReadInt32(in, road.CountLuminairesBefore));
  HV_TRY(ReadInt32(in, road.Calculation));
  HV_TRY(ReadEnum(in, road.Mode));
  // A stream of a lower version does not contain this field, and the road then keeps its present
  // value, not the construction default, because the working copy started from road_. The two ILE
  // fields below behave alike.
  if (ModuleVersionAtLeast(3)) HV_TRY(ReadBool(in, road.HasAEmergency));
  if (ModuleVersionAtLeast(4)) {
    HV_TRY(ReadFloat(in, road.ILEHeight));
    HV_TRY(ReadFloat(in, road.ILEMF));
  }
  // Fixtures are loaded in place, unlike the fixed fields, and so is a surface the road already
  // has. Their new content can therefore remain when a later read fails.
  for (auto& fixture : fixtures_) HV_TRY(fixture->Load(in));
  std::shared_ptr<hv::RoadSurface> surface;
  // The type just read decides, not the one in road_, because it tells whether surface data
  // follows in the stream. An existing surface is reused, so pointers held by callers stay
  // attached.
  if (UsesRoadSurface(road.Type)) {
    surface = roadSurface_;
    if (!surface) {
      HV_ASSIGN(surface, TryCreate<hv::RoadSurface>());
    }
    HV_TRY(surface->Load(in));
  }
  road_ = road;
  // They differ when a surface was newly made or when the loaded type needs none. Both cases
  // detach the old one before the member changes.
  if (surface != roadSurface_) {
    ReleaseRoadSurface();
    if (surface) surface->Parent_(this);
    roadSurface_ = std::move(surface);
  }
  // CountX and SpaceX are taken as stored, without an automatic update. The surround ratio is not
  // part of the stream, so sr_ keeps its value.
  return Status();
}

// clearDirty is handed to the fixtures and the surface; the road's own change flag is not touched
// here.
Status StandardProject::Save(OutStream& out, bool clearDirty) {
  const StandardRoad& r = road_;
  HV_TRY(WriteInt32(out, r.Type));
  HV_TRY(WriteInt32(out, r.Driving));
  HV_TRY(WriteInt32(out, r.DrivingDirections));
  HV_TRY(WriteInt32(out, r.Arrangement));
  HV_TRY(WriteBool(out, r.AutoApply));
  HV_TRY(WriteInt32(out, r.PointsPerLane));
  HV_TRY(WriteInt32(out, r.CountLanes));
  HV_TRY(WriteFloat(out, r.DXOfObserver));
  HV_TRY(WriteFloat(out, r.Emergency));
  HV_TRY(WriteFloat(out, r.CentralReserve));
  HV_TRY(WriteFloat(out, r.LaneWidth));
  HV_TRY(WriteFloat(out, r.Spacing));
  HV_TRY(WriteFloat(out, r.SpaceX));
  HV_TRY(WriteInt32(out, r.CountX));
  for (bool doubled : r.Doubled) HV_TRY(WriteBool(out, doubled));
  for (float height : r.Height) HV_TRY(WriteFloat(out, height));
  for (float overhang : r.Overhang) HV_TRY(WriteFloat(out, overhang));
  for (float pole : r.Pole) HV_TRY(WriteFloat(out, pole));
  HV_TRY(WriteInt32(out, r.CountLuminairesBefore));
  HV_TRY(WriteInt32(out, r.Calculation));
  HV_TRY(WriteInt32(out, r.Mode));
  if (ModuleVersionAtLeast(3)) HV_TRY(WriteBool(out, r.HasAEmergency));
  if (ModuleVersionAtLeast(4)) {
    HV_TRY(WriteFloat(out, r.ILEHeight));
    HV_TRY(WriteFloat(out, r.ILEMF));
  }
  for (auto& fixture : fixtures_) HV_TRY(fixture->Save(out, clearDirty));
  if (UsesRoadSurface(r.Type)) {
    // Setting the type and loading always make the surface these types need.
    if (!roadSurface_) return Code::E_POINTER;
    HV_TRY(roadSurface_->Save(out, clearDirty));
  }
  return Status();
}

std::uint64_t StandardProject::GetSizeMax() const {
  // The fixed fields come to 22 numbers of 4 bytes and 3 booleans counted as 2 bytes: 88 + 6 = 94.
  // HasAEmergency adds 2 and the two ILE floats add 8, so the newest layout counts 104 bytes
  // before the children. Any change to the fields in Save must be matched here.
  std::uint64_t size = 94;
  if (ModuleVersionAtLeast(3)) size += 2;
  if (ModuleVersionAtLeast(4)) size += 8;
  for (const auto& fixture : fixtures_) size += fixture->GetSizeMax();
  if (UsesRoadSurface(road_.Type) && roadSurface_) size += roadSurface_->GetSizeMax();
  return size;
}

}  // namespace hv
