// Whether a batch is complete enough to be searched: its road by the rules of
// its standard, the candidate luminaires and the four variation lists. Nothing
// in the batch changes.
#include <limits>

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"

namespace hv {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr float kHighest = std::numeric_limits<float>::max();

bool Positive(float width) { return width >= kEpsilon; }

bool WithCentralReserve(std::int32_t a) { return a >= 3 && a <= 9 && a != 4 && a != 5; }
bool RefusedWithTwoDirections(std::int32_t a) { return WithCentralReserve(a) || a == 11; }

}  // namespace

Status StandardBatch::Validate() const {
  const hvStandardType t = type_;
  if (t == hvUndefinedStandard) return Error(Code::StandardUndefined);
  if (t >= hvCIE30_2Standard && t <= hvCEN2004Standard) {
    const bool newer = t == hvCENStandard || t == hvCIE140Standard || t == hvCEN2004Standard;
    const bool directional = newer || t == hvCIE30_2Standard;
    const std::int32_t a = arrangement_;
    if (a == hvUndefined) return Error(Code::ArrangementNotDefined);
    if (newer && calculation_ == 0) return Error(Code::NoCalculationCode);
    bool allowed = true;
    if (directional) {
      allowed = !(directions_ == hvTwoDirections && RefusedWithTwoDirections(a));
    } else if (t == hvBS2Standard) {
      allowed = a >= 0 && a <= 5;
    } else if (t == hvBS3Standard) {
      allowed = a == 1 || a == 2 || a == 4 || a == 5;
    } else {
      allowed = a == 3 || a == 7;
    }
    if (!allowed) return Error(Code::NotApplicableOnStandard);
    if (countLanes_ < 1) return Error(Code::LaneCountIncorrect);
    if (!Positive(laneWidth_)) return Error(Code::LaneWidthInvalid);
    if (t == hvBS10Standard && !Positive(emergency_)) return Error(Code::EmergencyInvalid);
    bool reserve = false;
    if (directional) reserve = WithCentralReserve(a);
    if (t == hvBS2Standard) reserve = a == hvTwin;
    if (t == hvBS10Standard) reserve = true;
    if (reserve && !Positive(centralReserve_)) return Error(Code::CentralReserveInvalid);
    bool surface = t == hvCIE30_2Standard || t == hvBS2Standard || t == hvBS10Standard;
    if (newer) surface = (calculation_ & hvSTDLuminance) != 0;
    if (surface) {
      if (roadSurface_) {
        HV_TRY(roadSurface_->Validate_());
      } else {
        // ChangeType leaves the surface out; the search would make a new one.
        HV_ASSIGN(const std::shared_ptr<hv::RoadSurface> fresh, TryCreate<hv::RoadSurface>());
        HV_TRY(fresh->Validate_());
      }
    }
    if (t == hvCEN2004Standard && hasAEmergency_ && !Positive(emergency_))
      return Error(Code::EmergencyInvalid);
  }
  HV_TRY(fixtures_->Validate_());
  if (heights_->Validate_(kLowest, kHighest).code() != Code::S_OK)
    return Error(Code::HeightInvalid);
  if (inclinations_->Validate_(-360.0f, 360.0f).code() != Code::S_OK)
    return Error(Code::InclinationInvalid);
  if (overhangs_->Validate_(kLowest, kHighest).code() != Code::S_OK)
    return Error(Code::OverhangInvalid);
  if (spacings_->Validate_(0.01f, kHighest).code() != Code::S_OK)
    return Error(Code::SpacingInvalid);
  return Status();
}

}  // namespace hv
