// One evaluated combination of a solution search (which luminaire, inclination,
// height, overhang and spacing, and the quality figures its calculation gave),
// and the ordered lists of them that a batch owns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/variant.h"

namespace hv {

class Solutions;

class Solution : public Object, public Persistent {
 public:
  static constexpr std::int32_t kLanes = 8;  // lanes with a stored longitudinal uniformity

  static std::shared_ptr<Solution> Create();
  std::string_view ProgID() const override { return "HVCompute.Solution.1"; }

  // The list holding this solution, or null.
  std::shared_ptr<Solutions> Parent() const;

  float Height() const { return height_; }
  void Height_(float v) { height_ = v; }
  float Inclination() const { return inclination_; }
  void Inclination_(float v) { inclination_ = v; }
  float Overhang() const { return overhang_; }
  void Overhang_(float v) { overhang_ = v; }
  float Spacing() const { return spacing_; }
  void Spacing_(float v) { spacing_ = v; }
  float LAve() const { return lAve_; }
  void LAve_(float v) { lAve_ = v; }
  float Uo() const { return uo_; }
  void Uo_(float v) { uo_ = v; }

  // Lane Index of the road: E_POINTER outside a list, E_INVALIDARG unless Index
  // is below the batch's lane count. When the batch cannot tell its lane count
  // (a BS3 batch) the stored lanes 0..7 answer.
  Result<float> Ul(std::int32_t index) const;
  // E_INVALIDARG outside lanes 0..7.
  Status Ul_(std::int32_t index, float value);
  // The stored figure of a lane, 0 for a lane that is not stored (the figure a
  // constraint checks, whatever list holds the solution).
  float StoredUl_(std::int32_t index) const;

  bool WithoutTolerance() const { return withoutTolerance_; }
  void WithoutTolerance_(bool v) { withoutTolerance_ = v; }
  float TI() const { return ti_; }
  void TI_(float v) { ti_ = v; }
  // Empty when the stored SR is negative (the standard project gave no number).
  Variant SR() const;
  void SR_(float v) { sr_ = v; }
  float EMin() const { return eMin_; }
  void EMin_(float v) { eMin_ = v; }
  float EAve() const { return eAve_; }
  void EAve_(float v) { eAve_ = v; }
  float LAve2() const { return lAve2_; }
  void LAve2_(float v) { lAve2_ = v; }
  float Uo2() const { return uo2_; }
  void Uo2_(float v) { uo2_ = v; }
  float Ul2() const { return ul2_; }
  void Ul2_(float v) { ul2_ = v; }
  void IndexOfFixture_(std::int32_t v) { indexOfFixture_ = v; }
  // 0x80000264 while the index is negative (a new solution).
  Result<std::int32_t> IndexOfFixture() const;

  // Makes target equal to this solution through the stream (the parent is not
  // copied). E_POINTER without a target.
  Status CopyTo_(Solution* target);
  Result<std::shared_ptr<Solution>> Clone_();

  float VEMin() const { return veMin_; }
  void VEMin_(float v) { veMin_ = v; }
  float VEAve() const { return veAve_; }
  void VEAve_(float v) { veAve_ = v; }
  float SEMin() const { return seMin_; }
  void SEMin_(float v) { seMin_ = v; }
  float SEAve() const { return seAve_; }
  void SEAve_(float v) { seAve_ = v; }
  float CEMin() const { return ceMin_; }
  void CEMin_(float v) { ceMin_ = v; }
  float CEAve() const { return ceAve_; }
  void CEAve_(float v) { ceAve_ = v; }
  float CEMin2() const { return ceMin2_; }
  void CEMin2_(float v) { ceMin2_ = v; }
  float CEAve2() const { return ceAve2_; }
  void CEAve2_(float v) { ceAve2_ = v; }
  // 100 x EMin / EAve, 0 when EAve is not above 0.0001.
  float EUo() const;
  float TI2() const { return ti2_; }
  void TI2_(float v) { ti2_ = v; }

  // Stream: 122 bytes, 126 with TI2 (module version "1.0.3" and later).
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Solution() = default;

 private:
  template <class Self, class Visit>
  static void Singles(Self& solution, Visit&& visit);

  std::int32_t indexOfFixture_ = -1;
  bool withoutTolerance_ = true;
  float height_ = 0, inclination_ = 0, overhang_ = 0, spacing_ = 0;
  float eMin_ = 0, eAve_ = 0;
  float veMin_ = 0, veAve_ = 0;
  float seMin_ = 0, seAve_ = 0;
  float ceMin_ = 0, ceAve_ = 0, ceMin2_ = 0, ceAve2_ = 0;
  float lAve_ = 0, lAve2_ = 0;
  float uo_ = 0, uo2_ = 0;
  std::array<float, kLanes> ul_{};
  float ul2_ = 0;
  float ti_ = 0, ti2_ = 0;
  float sr_ = 0;
};

// The solutions of a batch, in order. Adding or removing a solution raises no
// flag: the search fills the lists and the batch decides what is stale.
class Solutions : public Collection<Solution, false> {
 public:
  static std::shared_ptr<Solutions> Create();
  std::string_view ProgID() const override { return "HVCompute.Solutions.1"; }

  // The batch's lane count: E_POINTER without a parent, the batch's refusal
  // (a BS3 batch) unchanged.
  Result<std::int32_t> CountLanes_() const;

  // Takes source's solutions from its last to its first and adds them here:
  // moved (remove true) or as clones. The first failure stops and is returned,
  // leaving what was done so far. E_POINTER without a source.
  Status Append_(Solutions* source, bool remove);

  // Puts `items` in place of this list's own, in their order: each becomes
  // this list's; a solution it held keeps its place in the list it has
  // meanwhile been put in, else it has no list. Allocates nothing, so it
  // cannot fail half-way.
  void Assign_(std::vector<std::shared_ptr<Solution>> items) noexcept;

 protected:
  Solutions() = default;
  Status MarkAdded(Solution&) override { return Status(); }
};

}  // namespace hv
