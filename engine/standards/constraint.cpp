/*
 * Holds the requirements and tolerances of one constraint and decides whether a solution meets
 * them. Validate_ asks the holder which standard applies, then passes that standard's figures one
 * by one to a Checker, which rounds each with ComparedFigure and stops testing at the first
 * failure. The verdict has two parts: the returned bool, and the solution's WithoutTolerance_
 * flag, which is set at the start and cleared when a figure passes only by its tolerance. Setters
 * that alter what is checked tell the holder through RaiseFlags. Load and Save share one block
 * order, which follows the Requirement enumerators.
 */
#include "engine/standards/constraint.h"

#include <algorithm>

#include "base/fewest_decimals.h"
#include "engine/core/numbers.h"
#include "engine/core/version.h"
#include "engine/core/setting.h"
#include "engine/standards/batch_services.h"
#include "engine/standards/solution.h"

namespace hv {
namespace {

// The emergency-lane fields exist in the streams of "1.0.3" and later.
bool HasEmergencyFields() { return ModuleVersionAtLeast(3); }

// The tests look at the sign, not at this exact value, so any negative number counts as unset
// while 0 is a real requirement.
constexpr float kUnset = -1.0f;
// The tolerance factor as the single-precision constant the checks were
// defined with (0.0099999998), not the exact hundredth.
constexpr float kPercent = 0.01f;

constexpr std::uint64_t kConstraintSize = 152;
// Three tolerances and three requirements of four bytes each: 3 * 4 + 3 * 4 = 24.
constexpr std::uint64_t kEmergencySize = 24;

// Each block ends where the next begins, so moving or inserting an enumerator of Requirement
// changes the stream layout.
constexpr int kFirstBlock = Constraint::kTI;     // TI .. Ul
constexpr int kSecondBlock = Constraint::kVEMin;  // VEMin .. CEAve
constexpr int kThirdBlock = Constraint::kUl2;     // Ul2, Uo2, TI2

// The running check of one solution: stops at the first failure.
class Checker {
 public:
  // Keeps references only, so the two arrays and the solution must outlive the checker; Validate_
  // uses it as a local.
  Checker(const std::array<float, Constraint::kRequirements>& required,
          const std::array<std::int32_t, Constraint::kRequirements>& tolerance, Solution& solution)
      : required_(required), tolerance_(tolerance), solution_(solution) {}

  bool failed() const { return failed_; }
  bool Required(Constraint::Requirement r) const { return required_[r] >= 0; }

  // A minimum: the figure may fall below the requirement by the tolerance.
  void Minimum(Constraint::Requirement r, Constraint::Requirement tol, float figure, hvPrecisionCode code) {
    // Once a check has failed, later figures are neither compared nor able to touch the solution's
    // flag.
    if (failed_ || required_[r] < 0) return;
    // Both sides are widened from single precision, so a figure that rounds to the requirement
    // compares as equal to it.
    const double v = ComparedFigure(figure, required_[r], code);
    const double req = required_[r];
    // With 1.5 required and a tolerance of 10, the limit is about 1.35: 1.3 fails, 1.4 passes but
    // clears the flag, 1.5 passes and leaves it. With a tolerance of 0 the limit is the
    // requirement itself, so any shortfall fails.
    if ((1.0 - Tolerance(tol)) * req > v) {
      failed_ = true;
    } else if (v < req) {
      solution_.WithoutTolerance_(false);
    }
  }
  void Minimum(Constraint::Requirement r, float figure, hvPrecisionCode code) { Minimum(r, r, figure, code); }

  // A maximum: the figure may rise above the requirement by the tolerance.
  void Maximum(Constraint::Requirement r, float figure, hvPrecisionCode code) {
    if (failed_ || required_[r] < 0) return;
    const double v = ComparedFigure(figure, required_[r], code);
    const double req = required_[r];
    // With 10 required and a tolerance of 5, the limit is about 10.5: 10.4 passes and clears the
    // flag, 11 fails.
    if (v > (1.0 + Tolerance(r)) * req) {
      failed_ = true;
    } else if (v > req) {
      solution_.WithoutTolerance_(false);
    }
  }

 private:
  double Tolerance(Constraint::Requirement r) const {
    return static_cast<double>(tolerance_[r]) * static_cast<double>(kPercent);
  }

  const std::array<float, Constraint::kRequirements>& required_;
  const std::array<std::int32_t, Constraint::kRequirements>& tolerance_;
  Solution& solution_;
  bool failed_ = false;
};

// Ul of every lane of the road, when Ul is required (only then is the lane
// count read).
Status AllLanes(Checker& check, const Solution& s, const BatchServices& parent) {
  // An earlier failure also skips the lane count, so an error from reading it surfaces only while
  // the solution is still passing.
  if (check.failed() || !check.Required(Constraint::kUl)) return Status();
  HV_ASSIGN(const std::int32_t lanes, parent.CountLanes());
  // Lanes are numbered from 0, and every one is held to the same Ul; the loop ends at the first
  // lane that fails.
  for (std::int32_t lane = 0; lane < lanes && !check.failed(); ++lane)
    check.Minimum(Constraint::kUl, s.StoredUl_(lane), hvPrecisionPE);
  return Status();
}

// SR is checked only when the solution holds a number for it.
void SurroundRatio(Checker& check, const Solution& s) {
  const Variant sr = s.SR();
  if (sr.Holds<float>()) check.Minimum(Constraint::kSR, sr.Get<float>(), hvPrecisionSR);
}

// The checks a calculation code selects, shared by CEN, CIE 140 (without the
// vertical and hemispherical ones) and CEN 2004.
Status CalculationChecks(Checker& check, const Solution& s, const BatchServices& parent,
                         std::int32_t calc, bool vertical) {
  using C = Constraint;
  const bool luminance = (calc & hvSTDLuminance) != 0;
  if (luminance) {
    check.Minimum(C::kLAve, s.LAve(), hvPrecisionLU);
    check.Minimum(C::kUo, s.Uo(), hvPrecisionPE);
  }
  if (calc & hvSTDHorizontalIlluminance) {
    check.Minimum(C::kEMin, s.EMin(), hvPrecisionIL);
    check.Minimum(C::kEAve, s.EAve(), hvPrecisionIL);
    check.Minimum(C::kEUo, s.EUo(), hvPrecisionPE);
  }
  if (vertical && (calc & hvSTDVerticalIlluminance)) {
    check.Minimum(C::kVEMin, s.VEMin(), hvPrecisionIL);
    check.Minimum(C::kVEAve, s.VEAve(), hvPrecisionIL);
  }
  if (vertical && (calc & hvSTDHemiSpheric)) {
    check.Minimum(C::kSEMin, s.SEMin(), hvPrecisionHS);
    check.Minimum(C::kSEAve, s.SEAve(), hvPrecisionHS);
  }
  // Not governed by `vertical`, so CIE 140 runs these too. Both figures of each pair must meet the
  // one requirement, which makes the lower of the two decide.
  if (calc & hvSTDHemiCylindric) {
    check.Minimum(C::kCEMin, s.CEMin(), hvPrecisionHC);
    check.Minimum(C::kCEMin, s.CEMin2(), hvPrecisionHC);
    check.Minimum(C::kCEAve, s.CEAve(), hvPrecisionHC);
    check.Minimum(C::kCEAve, s.CEAve2(), hvPrecisionHC);
  }
  if (luminance) HV_TRY(AllLanes(check, s, parent));
  if (calc & hvSTDTI) check.Maximum(C::kTI, s.TI(), hvPrecisionTI);
  if (calc & hvSTDSR) SurroundRatio(check, s);
  return Status();
}

}  // namespace

float ComparedFigure(float figure, float requirement, hvPrecisionCode code) {
  // A requirement on the settings' grid, every delivered class among them, is
  // compared as the results are shown.
  constexpr int kMostDecimals = 5;  // the most the settings show
  const Result<std::int32_t> setting = EngineSetting().Precision(code);
  // The larger count of decimals wins. With a setting of two decimals and 1.5 required, a figure
  // of 1.496 is compared as 1.50 and passes. If the setting cannot be read it counts as 0, leaving
  // the requirement's own decimals.
  const int decimals = std::max(setting ? *setting : 0, FewestDecimals(requirement, kMostDecimals));
  // The narrowing matters: the requirement is a single, and 0.4 as a single is slightly above 0.4
  // as a double. Returned as a double, a figure rounded to 0.4 would seem to fall short of a
  // requirement of 0.4.
  return static_cast<float>(RoundFixed(static_cast<double>(figure), decimals));
}

// Needed because the arrays start as zeros, and a requirement of 0 would count as set.
Constraint::Constraint() { Reset(); }

std::shared_ptr<Constraint> Constraint::Create() { return MakeObject<Constraint>(); }

Status Constraint::Revalidate(bool value) {
  revalidate_ = value;
  // Clearing the flag stays local, and without a holder there is nobody to tell; both succeed.
  if (!value || !ParentObject()) return Status();
  return ParentObject()->Revalidate(true);
}

void Constraint::Reset() {
  required_.fill(kUnset);
  tolerance_.fill(0);
}

void Constraint::ResetTolerance() { tolerance_.fill(0); }

void Constraint::RaiseFlags() {
  // The holder's answer does not undo the change: a constraints list has no
  // Revalidate (DISP_E_UNKNOWNNAME), a batch takes both flags.
  Changed(true).ignore();
  Revalidate(true).ignore();
}

Result<Variant> Constraint::RequirementValue(Requirement r) const {
  if (!applicable_) return Error(Code::NotApplicable);
  // A stored negative number reads back as empty, just like an unset requirement.
  return required_[r] >= 0 ? Variant(required_[r]) : Variant();
}

Status Constraint::PutRequirement(Requirement r, const Variant& v) {
  // Handled before the applicable test so that unsetting works in either state; flags are raised
  // only if a requirement was really set.
  if (v.IsEmpty() || v.IsNull()) {
    if (required_[r] >= 0) {
      required_[r] = kUnset;
      RaiseFlags();
    }
    return Status();
  }
  // The kind is tested before applicability, so a text, for example, gives E_INVALIDARG even while
  // the constraint is not applicable.
  if (!v.Holds<std::int32_t>() && !v.Holds<float>() && !v.Holds<double>()) return Code::E_INVALIDARG;
  if (!applicable_) return Error(Code::NotApplicable);
  HV_ASSIGN(const float value, v.ToFloat());
  float d = value - required_[r];
  if (d < 0) d = -d;
  // Differences within kChangeTolerance keep the old value and raise nothing, so putting back a
  // value just read does not trigger a new validation.
  if (d > kChangeTolerance) {
    required_[r] = value;
    RaiseFlags();
  }
  return Status();
}

Result<std::int32_t> Constraint::ToleranceValue(Requirement r) const {
  if (!applicable_) return Error(Code::NotApplicable);
  return tolerance_[r];
}

Status Constraint::PutTolerance(Requirement r, std::int32_t v) {
  // Zero passes here, so a caller can clear tolerances in either state. A negative value also
  // passes but is stopped by the range test below.
  if (!applicable_ && v > 0) return Error(Code::NotApplicable);
  if (v == tolerance_[r]) return Status();
  if (v < 0 || v > 100) return Code::E_INVALIDARG;
  tolerance_[r] = v;
  RaiseFlags();
  return Status();
}

Status Constraint::Applicable(bool value) {
  if (value == applicable_) return Status();
  applicable_ = value;
  // Done before the flags go up, so the holder is told only once the values are cleared. The ID,
  // texts and lock are kept.
  if (!value) Reset();
  RaiseFlags();
  return Status();
}

Result<std::int32_t> Constraint::ID() const {
  if (!applicable_) return Error(Code::NotApplicable);
  return id_;
}

Status Constraint::ID_(std::int32_t value) {
  if (!applicable_) return Error(Code::NotApplicable);
  if (value != id_) {
    id_ = value;
    RaiseFlags();
  }
  return Status();
}

Text Constraint::Category() const { return category_ ? category_ : Text(u""); }

Status Constraint::Category(Text value) {
  if (value == category_) return Status();
  category_ = std::move(value);
  // Validate_ does not read the category, so no Revalidate is raised.
  return Changed(true);
}

Text Constraint::Description() const { return description_ ? description_ : Text(u""); }

Status Constraint::Description(Text value) {
  description_ = std::move(value);
  return Status();
}

Status Constraint::Locked(bool value) {
  if (value == locked_) return Status();
  locked_ = value;
  return Changed(true);
}

Result<bool> Constraint::Validate_(Solution* solution) const {
  if (!solution || !ParentObject()) return Code::E_POINTER;
  // Set before the first early exit, so a constraint that is not applicable passes every solution
  // as one that needed no tolerance. A failing check leaves the flag as it stood, so read it
  // together with the returned result.
  solution->WithoutTolerance_(true);
  if (!applicable_) return true;
  // The standard and road data come through this interface; a holder that lacks it is refused, but
  // only when there is something to check.
  const auto* parent = dynamic_cast<const BatchServices*>(ParentObject());
  if (!parent) return Code::DISP_E_UNKNOWNNAME;

  const Solution& s = *solution;
  Checker check(required_, tolerance_, *solution);
  switch (parent->Type()) {
    case hvCIE30_2Standard: {
      HV_ASSIGN(const hvDrivingDirections directions, parent->DrivingDirections());
      const bool two = directions == hvTwoDirections;
      check.Minimum(kEMin, s.EMin(), hvPrecisionIL);
      check.Minimum(kEAve, s.EAve(), hvPrecisionIL);
      check.Minimum(kEUo, s.EUo(), hvPrecisionPE);
      check.Minimum(kLAve, s.LAve(), hvPrecisionLU);
      // The second direction is held to the first one's requirements.
      if (two) check.Minimum(kLAve, kLAve2, s.LAve2(), hvPrecisionLU);
      check.Minimum(kUo, s.Uo(), hvPrecisionPE);
      // Uo2 takes both value and tolerance from kUo, whereas LAve2 above takes the value of kLAve
      // with the tolerance of kLAve2.
      if (two) check.Minimum(kUo, s.Uo2(), hvPrecisionPE);
      HV_TRY(AllLanes(check, s, *parent));
      check.Maximum(kTI, s.TI(), hvPrecisionTI);
      break;
    }
    case hvBS2Standard:
      check.Minimum(kLAve, s.LAve(), hvPrecisionLU);
      check.Minimum(kUo, s.Uo(), hvPrecisionPE);
      // Only the first lane's Ul counts here, so the lane count is not read.
      check.Minimum(kUl, s.StoredUl_(0), hvPrecisionPE);
      check.Maximum(kTI, s.TI(), hvPrecisionTI);
      SurroundRatio(check, s);
      break;
    case hvBS3Standard:
      check.Minimum(kEMin, s.EMin(), hvPrecisionIL);
      check.Minimum(kEAve, s.EAve(), hvPrecisionIL);
      break;
    case hvBS10Standard:
      check.Minimum(kLAve, s.LAve(), hvPrecisionLU);
      // Unlike CIE 30.2, the second luminance has its own requirement here.
      check.Minimum(kLAve2, s.LAve2(), hvPrecisionLU);
      check.Minimum(kUo, s.Uo(), hvPrecisionPE);
      HV_TRY(AllLanes(check, s, *parent));
      check.Maximum(kTI, s.TI(), hvPrecisionTI);
      break;
    case hvCENStandard:
    case hvCIE140Standard: {
      HV_ASSIGN(const std::int32_t calc, parent->Calculation_());
      HV_TRY(CalculationChecks(check, s, *parent, calc, parent->Type() == hvCENStandard));
      break;
    }
    case hvCEN2004Standard: {
      HV_ASSIGN(const std::int32_t calc, parent->Calculation_());
      // Read ahead of the checks, so a refusal is returned even for a solution that would have
      // failed.
      HV_ASSIGN(const bool emergency, parent->HasAEmergency());
      HV_TRY(CalculationChecks(check, s, *parent, calc, true));
      if (emergency) {
        if (calc & hvSTDLuminance) {
          check.Minimum(kLAve2, s.LAve2(), hvPrecisionLU);
          check.Minimum(kUl2, s.Ul2(), hvPrecisionPE);
          check.Minimum(kUo2, s.Uo2(), hvPrecisionPE);
        }
        if (calc & hvSTDTI) check.Maximum(kTI2, s.TI2(), hvPrecisionTI);
      }
      break;
    }
    default:
      break;  // an undefined standard checks nothing
  }
  return !check.failed();
}

// Fills the members directly and raises no flags, so the holder is not told of the new values.
Status Constraint::Load(InStream& in) {
  HV_TRY(ReadBool(in, locked_));
  HV_TRY(ReadBool(in, applicable_));
  std::int32_t type = 0;
  HV_TRY(ReadInt32(in, type));
  type_ = static_cast<hvStandardType>(type);
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadText(in, description_));
  HV_TRY(ReadText(in, category_));
  // In each block all tolerances come before all requirements: ten and ten, then six and six, then
  // three and three. Save must keep the same order.
  for (int r = kFirstBlock; r < kSecondBlock; ++r) HV_TRY(ReadInt32(in, tolerance_[r]));
  for (int r = kFirstBlock; r < kSecondBlock; ++r) HV_TRY(ReadFloat(in, required_[r]));
  for (int r = kSecondBlock; r < kThirdBlock; ++r) HV_TRY(ReadInt32(in, tolerance_[r]));
  for (int r = kSecondBlock; r < kThirdBlock; ++r) HV_TRY(ReadFloat(in, required_[r]));
  // The last three requirements and tolerances then keep what they held before the load.
  if (!HasEmergencyFields()) return Status();
  for (int r = kThirdBlock; r < kRequirements; ++r) HV_TRY(ReadInt32(in, tolerance_[r]));
  for (int r = kThirdBlock; r < kRequirements; ++r) HV_TRY(ReadFloat(in, required_[r]));
  return Status();
}

Status Constraint::Save(OutStream& out, bool /*clearDirty*/) {
  HV_TRY(WriteBool(out, locked_));
  HV_TRY(WriteBool(out, applicable_));
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteText(out, category_));
  for (int r = kFirstBlock; r < kSecondBlock; ++r) HV_TRY(WriteInt32(out, tolerance_[r]));
  for (int r = kFirstBlock; r < kSecondBlock; ++r) HV_TRY(WriteFloat(out, required_[r]));
  for (int r = kSecondBlock; r < kThirdBlock; ++r) HV_TRY(WriteInt32(out, tolerance_[r]));
  for (int r = kSecondBlock; r < kThirdBlock; ++r) HV_TRY(WriteFloat(out, required_[r]));
  if (!HasEmergencyFields()) return Status();
  for (int r = kThirdBlock; r < kRequirements; ++r) HV_TRY(WriteInt32(out, tolerance_[r]));
  for (int r = kThirdBlock; r < kRequirements; ++r) HV_TRY(WriteFloat(out, required_[r]));
  return Status();
}

std::uint64_t Constraint::GetSizeMax() const {
  const std::uint64_t chars = (description_ ? description_->size() : 0) + (category_ ? category_->size() : 0);
  // A description of 10 characters and a category of 5 give 152 + 30 = 182 bytes, or 206 with the
  // emergency-lane fields.
  return kConstraintSize + 2 * chars + (HasEmergencyFields() ? kEmergencySize : 0);
}

}  // namespace hv
