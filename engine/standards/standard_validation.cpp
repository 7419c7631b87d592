#include "engine/standards/standard_validation.h"

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/standards/standard_project.h"

namespace hv {

namespace {

// A value of at least the float change threshold; zero, negative and NaN are not.
bool Positive(float value) { return value >= kChangeTolerance; }

class Validator {
 public:
  explicit Validator(const StandardProject& standard)
      : s_(standard), r_(standard.Road_()) {}

  Status Run() {
    switch (r_.Type) {
      case hvUndefinedStandard: return Fail(Code::StandardUndefined);
      case hvCIE30_2Standard: return CIE(Flavour::CIE30_2);
      case hvBS2Standard: return BS2();
      case hvBS3Standard: return BS3();
      case hvBS10Standard: return BS10();
      case hvCENStandard: return CIE(Flavour::CEN);
      case hvCIE140Standard: return CIE(Flavour::CIE140);
      case hvCEN2004Standard: return CIE(Flavour::CEN2004);
      default: return Status();
    }
  }

 private:
  enum class Flavour { CIE30_2, CIE140, CEN, CEN2004 };

  Status Fail(Code code) const { return Raise(code, s_.ProgID()); }

  Status Arrangement(std::initializer_list<hvArrangement> accepted) const {
    if (r_.Arrangement == hvUndefined) return Fail(Code::ArrangementNotDefined);
    for (hvArrangement a : accepted)
      if (a == r_.Arrangement) return Status();
    return Fail(Code::NotApplicableOnStandard);
  }

  // Lanes, lane width and spacing, the checks every standard makes in this order.
  Status CrossSection() const {
    // No setter stores more than eight lanes; a stream that brings more is refused here.
    if (r_.CountLanes < 1 || r_.CountLanes > 8) return Fail(Code::LaneCountIncorrect);
    if (!Positive(r_.LaneWidth)) return Fail(Code::LaneWidthInvalid);
    if (!Positive(r_.Spacing)) return Fail(Code::SpacingInvalid);
    return Status();
  }

  Status Surface() const {
    if (!s_.RoadSurface_()) return Fail(Code::RoadMatrixNotDefined);
    return s_.RoadSurface_()->Validate_();
  }

  Status CentralReserve() const {
    if (!Positive(r_.CentralReserve)) return Fail(Code::CentralReserveInvalid);
    return Status();
  }

  // Height check, then the luminaires of the position (the second one only when doubled).
  Status Position(hvGroupPosition position) const {
    if (!(r_.Height[static_cast<std::size_t>(position)] >= 0)) return Fail(Code::HeightInvalid);
    HV_ASSIGN(auto first, s_.Fixture(position, hvFirst));
    HV_TRY(first->Validate_());
    if (r_.Doubled[static_cast<std::size_t>(position)]) {
      HV_ASSIGN(auto second, s_.Fixture(position, hvSecond));
      HV_TRY(second->Validate_());
    }
    return Status();
  }

  Status BS2() const {
    HV_TRY(Arrangement({hvSingleSidedLeft, hvSingleSidedRight, hvOppositeWithoutCentral, hvTwin,
                        hvStaggeredLeftWithoutCentral, hvStaggeredRightWithoutCentral}));
    HV_TRY(CrossSection());
    HV_TRY(Surface());
    if (r_.Arrangement == hvTwin) {
      HV_TRY(CentralReserve());
      return Position(hvCentral);
    }
    return Position(hvLateral);
  }

  Status BS3() const {
    HV_TRY(Arrangement({hvSingleSidedRight, hvOppositeWithoutCentral,
                        hvStaggeredLeftWithoutCentral, hvStaggeredRightWithoutCentral}));
    HV_TRY(CrossSection());
    return Position(hvLateral);
  }

  Status BS10() const {
    HV_TRY(Arrangement({hvTwin, hvOppositeWithCentral}));
    HV_TRY(CrossSection());
    if (!Positive(r_.Emergency)) return Fail(Code::EmergencyInvalid);
    HV_TRY(Surface());
    HV_TRY(CentralReserve());
    return Position(r_.Arrangement == hvTwin ? hvCentral : hvLateral);
  }

  Status CIE(Flavour flavour) const {
    if (r_.Arrangement == hvUndefined) return Fail(Code::ArrangementNotDefined);
    if ((flavour == Flavour::CEN || flavour == Flavour::CEN2004) && r_.Calculation == 0)
      return Fail(Code::NoCalculationCode);
    if (r_.DrivingDirections == hvTwoDirections && HasCentralReserve(r_.Arrangement))
      return Fail(Code::NotApplicableOnStandard);
    HV_TRY(CrossSection());
    if (!Positive(r_.SpaceX)) return Fail(Code::SpacingXInvalid);
    if (r_.CountX < 1) return Fail(Code::CountXInvalid);
    if (flavour == Flavour::CIE30_2 || (r_.Calculation & hvSTDLuminance) != 0) HV_TRY(Surface());
    if (flavour == Flavour::CEN2004 && r_.HasAEmergency && !Positive(r_.Emergency))
      return Fail(Code::EmergencyInvalid);
    switch (r_.Arrangement) {
      case hvTwin:
        HV_TRY(CentralReserve());
        return Position(hvCentral);
      case hvTwinAndOpposite:
        HV_TRY(CentralReserve());
        HV_TRY(Position(hvLateral));
        return Position(hvCentral);
      case hvOppositeWithCentral:
      case hvStaggeredLeftWithCentral:
      case hvStaggeredRightWithCentral:
        HV_TRY(CentralReserve());
        return Position(hvLateral);
      case hvFreeWithCentral:
        return CentralReserve();
      case hvFreeWithoutCentral:
        return Status();
      default:
        return Position(hvLateral);
    }
  }

  const StandardProject& s_;
  const StandardRoad& r_;
};

}  // namespace

Status ValidateStandardRoad(const StandardProject& standard) { return Validator(standard).Run(); }

Status StandardProject::Validate() { return ValidateStandardRoad(*this); }

}  // namespace hv
