// The lighting requirements a road arrangement must meet under one standard:
// nineteen required values, each with a tolerance in percent, and the check of
// a solution against them. A constraint belongs to a batch (the one that
// screens its search) or to a Constraints collection (a constraint file); it
// reads the standard and the road data it needs from that holder through
// BatchServices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/setting_types.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/standards/standard_types.h"

namespace hv {

class Solution;

class Constraint : public Object, public Persistent {
 public:
  // The requirements, in the order the tolerance and requirement blocks of the
  // stream follow.
  enum Requirement : int {
    kTI, kSR, kEMin, kEAve, kEUo, kLMin, kLAve, kLAve2, kUo, kUl,
    kVEMin, kVEAve, kSEMin, kSEAve, kCEMin, kCEAve,
    kUl2, kUo2, kTI2,
    kRequirements
  };

  static std::shared_ptr<Constraint> Create();
  std::string_view ProgID() const override { return "HVCompute.Constraint.1"; }

  // Changed (from Object): TRUE is told to the holder, whose answer is returned.
  // Revalidate: TRUE is told to the holder's Revalidate, whose answer is returned
  // (a constraints collection has none: DISP_E_UNKNOWNNAME).
  bool Revalidate() const { return revalidate_; }
  Status Revalidate(bool value) override;
  void ResetRevalidate(bool value) { revalidate_ = value; }

  // Every requirement unset (-1) and every tolerance 0; no flag is raised.
  void Reset();
  void ResetTolerance();

  // Requirements travel as values: empty when unset, else a single real. A put
  // takes an empty or null value (unsets the requirement), a 32-bit integer, a
  // single or a double; any other kind is E_INVALIDARG, a double beyond the
  // single range DISP_E_OVERFLOW. Numbers are refused with 0x80000263 while the
  // constraint is not applicable, unsetting is not. A negative number is stored
  // and leaves the requirement unset. Changed and Revalidate are raised on a change.
  Result<Variant> TI() const { return RequirementValue(kTI); }
  Status TI(const Variant& v) { return PutRequirement(kTI, v); }
  Result<Variant> EMin() const { return RequirementValue(kEMin); }
  Status EMin(const Variant& v) { return PutRequirement(kEMin, v); }
  Result<Variant> EAve() const { return RequirementValue(kEAve); }
  Status EAve(const Variant& v) { return PutRequirement(kEAve, v); }
  Result<Variant> EUo() const { return RequirementValue(kEUo); }
  Status EUo(const Variant& v) { return PutRequirement(kEUo, v); }
  Result<Variant> LMin() const { return RequirementValue(kLMin); }
  Status LMin(const Variant& v) { return PutRequirement(kLMin, v); }
  Result<Variant> LAve() const { return RequirementValue(kLAve); }
  Status LAve(const Variant& v) { return PutRequirement(kLAve, v); }
  Result<Variant> LAve2() const { return RequirementValue(kLAve2); }
  Status LAve2(const Variant& v) { return PutRequirement(kLAve2, v); }
  Result<Variant> Uo() const { return RequirementValue(kUo); }
  Status Uo(const Variant& v) { return PutRequirement(kUo, v); }
  Result<Variant> Ul() const { return RequirementValue(kUl); }
  Status Ul(const Variant& v) { return PutRequirement(kUl, v); }

  // Checks a solution (Valid), recording in the solution's WithoutTolerance
  // whether it passed without using a tolerance. E_POINTER without a solution
  // or without a holder; a refused read of the holder is returned unchanged.
  Result<bool> Validate_(Solution* solution) const;

  bool Applicable() const { return applicable_; }
  // A change raises Changed and Revalidate (their answers are not used);
  // switching it off resets every requirement and tolerance.
  Status Applicable(bool value);

  // 0x80000263 while not applicable.
  Result<std::int32_t> ID() const;
  Status ID_(std::int32_t value);

  // Tolerances in percent, 0..100 (E_INVALIDARG outside). While not applicable
  // the getters and any put of a value above 0 fail with 0x80000263.
  Result<std::int32_t> ToleranceTI() const { return ToleranceValue(kTI); }
  Status ToleranceTI(std::int32_t v) { return PutTolerance(kTI, v); }
  Result<std::int32_t> ToleranceEMin() const { return ToleranceValue(kEMin); }
  Status ToleranceEMin(std::int32_t v) { return PutTolerance(kEMin, v); }
  Result<std::int32_t> ToleranceEAve() const { return ToleranceValue(kEAve); }
  Status ToleranceEAve(std::int32_t v) { return PutTolerance(kEAve, v); }
  Result<std::int32_t> ToleranceEUo() const { return ToleranceValue(kEUo); }
  Status ToleranceEUo(std::int32_t v) { return PutTolerance(kEUo, v); }
  Result<std::int32_t> ToleranceLMin() const { return ToleranceValue(kLMin); }
  Status ToleranceLMin(std::int32_t v) { return PutTolerance(kLMin, v); }
  Result<std::int32_t> ToleranceLAve() const { return ToleranceValue(kLAve); }
  Status ToleranceLAve(std::int32_t v) { return PutTolerance(kLAve, v); }
  Result<std::int32_t> ToleranceLAve2() const { return ToleranceValue(kLAve2); }
  Status ToleranceLAve2(std::int32_t v) { return PutTolerance(kLAve2, v); }
  Result<std::int32_t> ToleranceUo() const { return ToleranceValue(kUo); }
  Status ToleranceUo(std::int32_t v) { return PutTolerance(kUo, v); }
  Result<std::int32_t> ToleranceUl() const { return ToleranceValue(kUl); }
  Status ToleranceUl(std::int32_t v) { return PutTolerance(kUl, v); }

  // An empty text when none is set. A different text (null and non-null always
  // differ) replaces it; Category then raises Changed, Description does not.
  Text Category() const;
  Status Category(Text value);
  Text Description() const;
  Status Description(Text value);

  // The standard the constraint was written for; stored without any check.
  hvStandardType Type_() const { return type_; }
  void Type_(hvStandardType value) { type_ = value; }

  Result<Variant> VEMin() const { return RequirementValue(kVEMin); }
  Status VEMin(const Variant& v) { return PutRequirement(kVEMin, v); }
  Result<Variant> VEAve() const { return RequirementValue(kVEAve); }
  Status VEAve(const Variant& v) { return PutRequirement(kVEAve, v); }
  Result<Variant> SEMin() const { return RequirementValue(kSEMin); }
  Status SEMin(const Variant& v) { return PutRequirement(kSEMin, v); }
  Result<Variant> SEAve() const { return RequirementValue(kSEAve); }
  Status SEAve(const Variant& v) { return PutRequirement(kSEAve, v); }
  Result<Variant> CEMin() const { return RequirementValue(kCEMin); }
  Status CEMin(const Variant& v) { return PutRequirement(kCEMin, v); }
  Result<Variant> CEAve() const { return RequirementValue(kCEAve); }
  Status CEAve(const Variant& v) { return PutRequirement(kCEAve, v); }

  Result<std::int32_t> ToleranceVEMin() const { return ToleranceValue(kVEMin); }
  Status ToleranceVEMin(std::int32_t v) { return PutTolerance(kVEMin, v); }
  Result<std::int32_t> ToleranceVEAve() const { return ToleranceValue(kVEAve); }
  Status ToleranceVEAve(std::int32_t v) { return PutTolerance(kVEAve, v); }
  Result<std::int32_t> ToleranceSEMin() const { return ToleranceValue(kSEMin); }
  Status ToleranceSEMin(std::int32_t v) { return PutTolerance(kSEMin, v); }
  Result<std::int32_t> ToleranceSEAve() const { return ToleranceValue(kSEAve); }
  Status ToleranceSEAve(std::int32_t v) { return PutTolerance(kSEAve, v); }
  Result<std::int32_t> ToleranceCEMin() const { return ToleranceValue(kCEMin); }
  Status ToleranceCEMin(std::int32_t v) { return PutTolerance(kCEMin, v); }
  Result<std::int32_t> ToleranceCEAve() const { return ToleranceValue(kCEAve); }
  Status ToleranceCEAve(std::int32_t v) { return PutTolerance(kCEAve, v); }

  // A locked constraint is one the user may not overwrite; only the flag is kept.
  bool Locked() const { return locked_; }
  Status Locked(bool value);

  Result<Variant> SR() const { return RequirementValue(kSR); }
  Status SR(const Variant& v) { return PutRequirement(kSR, v); }
  Result<std::int32_t> ToleranceSR() const { return ToleranceValue(kSR); }
  Status ToleranceSR(std::int32_t v) { return PutTolerance(kSR, v); }

  Result<Variant> Ul2() const { return RequirementValue(kUl2); }
  Status Ul2(const Variant& v) { return PutRequirement(kUl2, v); }
  Result<Variant> Uo2() const { return RequirementValue(kUo2); }
  Status Uo2(const Variant& v) { return PutRequirement(kUo2, v); }
  Result<Variant> TI2() const { return RequirementValue(kTI2); }
  Status TI2(const Variant& v) { return PutRequirement(kTI2, v); }
  Result<std::int32_t> ToleranceUl2() const { return ToleranceValue(kUl2); }
  Status ToleranceUl2(std::int32_t v) { return PutTolerance(kUl2, v); }
  Result<std::int32_t> ToleranceUo2() const { return ToleranceValue(kUo2); }
  Status ToleranceUo2(std::int32_t v) { return PutTolerance(kUo2, v); }
  Result<std::int32_t> ToleranceTI2() const { return ToleranceValue(kTI2); }
  Status ToleranceTI2(std::int32_t v) { return PutTolerance(kTI2, v); }

  // Stream: the emergency-lane requirements and tolerances only under module
  // version "1.0.3" and later. A failed read keeps the fields read so far.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  // 152 bytes plus 2 per character of Description and Category, plus 24 for
  // the emergency-lane fields.
  std::uint64_t GetSizeMax() const override;

 protected:
  Constraint();

 private:
  Result<Variant> RequirementValue(Requirement r) const;
  Status PutRequirement(Requirement r, const Variant& v);
  Result<std::int32_t> ToleranceValue(Requirement r) const;
  Status PutTolerance(Requirement r, std::int32_t v);
  void RaiseFlags();

  bool revalidate_ = false;
  bool applicable_ = false;
  bool locked_ = false;
  hvStandardType type_ = hvUndefinedStandard;
  std::int32_t id_ = -1;
  Text description_;
  Text category_;
  std::array<float, kRequirements> required_{};
  std::array<std::int32_t, kRequirements> tolerance_{};
};

// A solution's `figure` as a search compares it with `requirement`: rounded
// to the decimals the requirement is shown with, the settings' for `code` or
// the requirement's own where it was typed with more (a Uo of 40.03 % with the
// settings' one decimal is met by 40.03, which shows as 40.0).
float ComparedFigure(float figure, float requirement, hvPrecisionCode code);

}  // namespace hv
