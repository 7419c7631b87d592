#include "engine/standards/variations.h"

#include <cmath>
#include <new>

#include "engine/standards/decimal_range.h"

namespace hv {

std::shared_ptr<Variations> Variations::Create() { return MakeObject<Variations>(); }

Status Variations::RangeOnly() const { return free_ ? Error(Code::NotApplicable) : Status(); }
Status Variations::ListOnly() const { return free_ ? Status() : Error(Code::NotApplicable); }

Status Variations::Changed(bool value) {
  SetChangedFlag(value);
  if (value) PassChangedUp().ignore();  // a batch takes its flags without fail
  return Status();
}

Status Variations::Recalculate(bool value) {
  SetRecalculateFlag(value);
  if (value) PassRecalculateUp().ignore();  // a batch takes its flags without fail
  return Status();
}

void Variations::RaiseFlags() {
  // Both answer S_OK whatever the batch says.
  Changed(true).ignore();
  Recalculate(true).ignore();
}

Status Variations::Derive() const {
  if (free_ || derived_) return Status();
  if (min_ > max_ || step_ < 0) return Error(Code::MinMaxStepInvalid);
  std::vector<float> values;
  try {
    if (step_ > kChangeTolerance) {
      // The values of the decimals the user typed: a step is never exact in
      // single precision (0.1f is a little above 0.1), and nor are the bounds
      // (32.01f is below 32.01), so no tolerance on the singles can tell
      // every top that is reached from one that is not. A step that is no
      // such decimal (a third, from a client or an older file) walks within
      // the tolerance instead. A NaN or endless bound read from a file is
      // refused like a huge range, and so is a range whose values the
      // singles cannot tell apart.
      if (DeriveRange(min_, max_, step_, kMaxDerivedValues, values) != RangeOutcome::Derived)
        return Error(Code::MinMaxStepInvalid);
    } else {
      values.push_back(min_);
    }
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  values_ = std::move(values);
  derived_ = true;
  return Status();
}

Result<float> Variations::At(std::int32_t index) const {
  HV_TRY(Derive());
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return Error(Code::IndexOutOfLimit);
  return values_[static_cast<std::size_t>(index)];
}

Status Variations::At(std::int32_t index, float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(ListOnly());
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return Error(Code::IndexOutOfLimit);
  float& held = values_[static_cast<std::size_t>(index)];
  if (RealChanged(held, value)) {
    held = value;
    RaiseFlags();
  }
  return Status();
}

Result<std::int32_t> Variations::Count() const {
  HV_TRY(Derive());
  return static_cast<std::int32_t>(values_.size());
}

std::optional<std::int32_t> Variations::EarlierCount(EarlierRule rule) const {
  if (free_) return static_cast<std::int32_t>(values_.size());
  if (min_ > max_ || step_ < 0) return std::nullopt;
  if (!(step_ > kChangeTolerance)) return 1;
  const double min = static_cast<double>(min_), max = static_cast<double>(max_), step = static_cast<double>(step_);
  if (rule == EarlierRule::StepShare) {
    const double steps = (max - min) / step + 1e-4;
    if (!(steps < static_cast<double>(kMaxDerivedValues))) return std::nullopt;
    return static_cast<std::int32_t>(std::floor(steps)) + 1;
  }
  const double limit = max + static_cast<double>(kChangeTolerance);
  for (std::size_t k = 0; k <= kMaxDerivedValues; ++k)
    if (static_cast<double>(k) * step + min > limit) return static_cast<std::int32_t>(k);
  return std::nullopt;
}

Status Variations::Add(std::int32_t index, float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(ListOnly());
  if (index != -1 && (index < 0 || static_cast<std::size_t>(index) > values_.size()))
    return Error(Code::IndexOutOfLimit);
  try {
    if (index == -1)
      values_.push_back(value);
    else
      values_.insert(values_.begin() + index, value);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  RaiseFlags();
  return Status();
}

Status Variations::Remove(std::int32_t index) {
  HV_TRY(ListOnly());
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return Error(Code::IndexOutOfLimit);
  values_.erase(values_.begin() + index);
  RaiseFlags();
  return Status();
}

Status Variations::RemoveAll() {
  HV_TRY(ListOnly());
  values_.clear();
  RaiseFlags();
  return Status();
}

Result<float> Variations::Min() const {
  HV_TRY(RangeOnly());
  return min_;
}
Result<float> Variations::Max() const {
  HV_TRY(RangeOnly());
  return max_;
}
Result<float> Variations::Step() const {
  HV_TRY(RangeOnly());
  return step_;
}

Status Variations::SetRangeValue(float& held, float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(RangeOnly());
  if (RealChanged(held, value)) {
    held = value;
    derived_ = false;
    RaiseFlags();
  }
  return Status();
}

Status Variations::Min(float value) { return SetRangeValue(min_, value); }
Status Variations::Max(float value) { return SetRangeValue(max_, value); }
Status Variations::Step(float value) { return SetRangeValue(step_, value); }

Status Variations::Free(bool value) {
  if (value == free_) return Status();
  free_ = value;
  if (!value) values_.clear();
  derived_ = false;
  RaiseFlags();
  return Status();
}

Status Variations::Set(float min, float max, float step) {
  HV_TRY(RequireFinite(min, max, step));
  HV_TRY(RangeOnly());
  if (!RealChanged(min_, min) && !RealChanged(max_, max) && !RealChanged(step_, step)) return Status();
  if (min > max || step < 0) return Error(Code::MinMaxStepInvalid);
  min_ = min;
  max_ = max;
  step_ = step;
  derived_ = false;
  RaiseFlags();
  return Status();
}

Status Variations::Validate_(float min, float max) const {
  if (min_ >= min && max_ <= max && min_ <= max_ && step_ >= 0) return Status();
  return Error(Code::MinMaxStepInvalid);
}

Status Variations::Load(InStream& in) {
  HV_TRY(ReadBool(in, free_));
  derived_ = false;
  if (free_) {
    std::int32_t count = 0;
    HV_TRY(ReadCount(in, count, kFloatSize));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& v : values) HV_TRY(ReadFloat(in, v));
    values_ = std::move(values);
    return Status();
  }
  HV_TRY(ReadFloat(in, min_));
  HV_TRY(ReadFloat(in, max_));
  return ReadFloat(in, step_);
}

Status Variations::Save(OutStream& out, bool /*clearDirty*/) {
  HV_TRY(WriteBool(out, free_));
  if (free_) {
    HV_TRY(WriteInt32(out, static_cast<std::int32_t>(values_.size())));
    for (float v : values_) HV_TRY(WriteFloat(out, v));
    return Status();
  }
  HV_TRY(WriteFloat(out, min_));
  HV_TRY(WriteFloat(out, max_));
  return WriteFloat(out, step_);
}

std::uint64_t Variations::GetSizeMax() const {
  return free_ ? kBoolSize + kInt32Size + kFloatSize * values_.size() : kBoolSize + 3 * kFloatSize;
}

}  // namespace hv
