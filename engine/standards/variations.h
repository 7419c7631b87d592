// One varied quantity of the solution search (spacing, height, overhang or
// inclination): a range (Min, Max, Step) from which the values derive, or an
// explicit list when Free is set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"

namespace hv {

class Variations : public Object, public Persistent {
 public:
  // A range deriving more values than this is refused like an invalid range,
  // instead of filling memory with millions of values nobody could search.
  static constexpr std::size_t kMaxDerivedValues = 100000;

  // How earlier versions derived a range's values from the singles: a walk
  // that stopped past Max plus the change tolerance, then a count that let
  // the top be missed by a share of one step. A search they ran stored one
  // solution per combination of those values.
  enum class EarlierRule { Epsilon, StepShare };

  static std::shared_ptr<Variations> Create();
  std::string_view ProgID() const override { return "HVCompute.Variations.1"; }

  // The value at Index of the current list (in range mode, derived from the
  // range: 0x80000364 for an invalid or too large range); 0x80000264 outside it.
  Result<float> At(std::int32_t index) const;
  // List mode only.
  Status At(std::int32_t index, float value);

  // TRUE is told to the batch, whose answer is not used.
  using Object::Changed;
  using Object::Recalculate;
  Status Changed(bool value) override;
  Status Recalculate(bool value) override;

  // The number of values (range mode: derived, see At).
  Result<std::int32_t> Count() const;
  // The number of values an earlier rule derived (list mode: the list's,
  // which no rule changes); nothing where that rule refused the range.
  std::optional<std::int32_t> EarlierCount(EarlierRule rule) const;
  // List mode only. Index -1 appends; 0..Count inserts before that position.
  Status Add(std::int32_t index = -1, float value = 0.0f);
  Status Remove(std::int32_t index);
  Status RemoveAll();

  // Range mode only; no check against each other (deriving checks them).
  Result<float> Min() const;
  Status Min(float value);
  Result<float> Max() const;
  Status Max(float value);
  Result<float> Step() const;
  Status Step(float value);

  bool Free() const { return free_; }
  // Switching to range mode empties the list; switching to list mode keeps the
  // values last derived.
  Status Free(bool value);

  // Range mode only: stores all three, or fails with 0x80000364 when Min > Max
  // or Step < 0. Values all within the change tolerance of the held ones do nothing.
  Status Set(float min, float max, float step);

  // S_OK when the stored range lies within [min, max] and is itself valid,
  // otherwise 0x80000364; looks at the stored range in both modes.
  Status Validate_(float min, float max) const;

  // Stream: Free, then the list (list mode) or Min, Max, Step (range mode).
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Variations() = default;

 private:
  Status RangeOnly() const;
  Status ListOnly() const;
  void RaiseFlags();
  Status SetRangeValue(float& held, float value);
  // In range mode brings the list up to date with the range.
  Status Derive() const;

  bool free_ = false;
  float min_ = 0, max_ = 0, step_ = 0;
  // List mode: the explicit values. Range mode: the values last derived, still
  // valid while derived_ is set.
  mutable std::vector<float> values_;
  mutable bool derived_ = false;
};

}  // namespace hv
