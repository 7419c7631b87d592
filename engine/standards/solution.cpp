#include "engine/standards/solution.h"

#include "engine/core/version.h"
#include "engine/standards/batch_services.h"

namespace hv {
namespace {

// TI2 exists in the streams of "1.0.3" and later.
bool HasTI2() { return ModuleVersionAtLeast(3); }

constexpr std::uint64_t kSolutionSize = 122;
constexpr std::uint64_t kTI2Size = 4;

}  // namespace

std::shared_ptr<Solution> Solution::Create() { return MakeObject<Solution>(); }

std::shared_ptr<Solutions> Solution::Parent() const {
  return std::dynamic_pointer_cast<Solutions>(Object::Parent());
}

Result<float> Solution::Ul(std::int32_t index) const {
  const auto* list = dynamic_cast<const Solutions*>(ParentObject());
  if (!list) return Code::E_POINTER;
  if (index < 0 || index >= kLanes) return Code::E_INVALIDARG;
  // A batch that cannot tell its lane count leaves only the stored lanes as bound.
  auto lanes = list->CountLanes_();
  if (lanes.ok() && index >= *lanes) return Code::E_INVALIDARG;
  return ul_[static_cast<std::size_t>(index)];
}

Status Solution::Ul_(std::int32_t index, float value) {
  if (index < 0 || index >= kLanes) return Code::E_INVALIDARG;
  ul_[static_cast<std::size_t>(index)] = value;
  return Status();
}

float Solution::StoredUl_(std::int32_t index) const {
  return index >= 0 && index < kLanes ? ul_[static_cast<std::size_t>(index)] : 0.0f;
}

Variant Solution::SR() const { return sr_ >= 0 ? Variant(sr_) : Variant(); }

Result<std::int32_t> Solution::IndexOfFixture() const {
  if (indexOfFixture_ < 0) return Error(Code::IndexOutOfLimit);
  return indexOfFixture_;
}

float Solution::EUo() const {
  if (!(eAve_ > 0.0001f)) return 0.0f;
  return 100.0f * eMin_ / eAve_;
}

Status Solution::CopyTo_(Solution* target) {
  if (!target) return Code::E_POINTER;
  return CopyThroughStream(*this, *target);
}

Result<std::shared_ptr<Solution>> Solution::Clone_() { return CloneThroughStream(*this); }

Status Solution::Load(InStream& in) {
  HV_TRY(ReadInt32(in, indexOfFixture_));
  HV_TRY(ReadBool(in, withoutTolerance_));
  for (float* f : {&height_, &overhang_, &inclination_, &spacing_, &eMin_, &eAve_, &lAve_, &lAve2_})
    HV_TRY(ReadFloat(in, *f));
  for (float& f : ul_) HV_TRY(ReadFloat(in, f));
  for (float* f : {&ul2_, &uo_, &uo2_, &ti_, &sr_, &veMin_, &veAve_, &seMin_, &seAve_, &ceMin_,
                   &ceAve_, &ceMin2_, &ceAve2_})
    HV_TRY(ReadFloat(in, *f));
  if (HasTI2()) HV_TRY(ReadFloat(in, ti2_));
  return Status();
}

Status Solution::Save(OutStream& out, bool /*clearDirty*/) {
  HV_TRY(WriteInt32(out, indexOfFixture_));
  HV_TRY(WriteBool(out, withoutTolerance_));
  for (float f : {height_, overhang_, inclination_, spacing_, eMin_, eAve_, lAve_, lAve2_})
    HV_TRY(WriteFloat(out, f));
  for (float f : ul_) HV_TRY(WriteFloat(out, f));
  for (float f : {ul2_, uo_, uo2_, ti_, sr_, veMin_, veAve_, seMin_, seAve_, ceMin_, ceAve_, ceMin2_,
                  ceAve2_})
    HV_TRY(WriteFloat(out, f));
  if (HasTI2()) HV_TRY(WriteFloat(out, ti2_));
  return Status();
}

std::uint64_t Solution::GetSizeMax() const { return kSolutionSize + (HasTI2() ? kTI2Size : 0); }

std::shared_ptr<Solutions> Solutions::Create() { return MakeObject<Solutions>(); }

Result<std::int32_t> Solutions::CountLanes_() const {
  if (!ParentObject()) return Code::E_POINTER;
  const auto* batch = dynamic_cast<const BatchServices*>(ParentObject());
  if (!batch) return Code::DISP_E_UNKNOWNNAME;
  return batch->CountLanes();
}

Status Solutions::Append_(Solutions* source, bool remove) {
  if (!source) return Code::E_POINTER;
  for (std::int32_t n = source->Count() - 1; n >= 0; --n) {
    HV_ASSIGN(std::shared_ptr<Solution> item, source->Item(n));
    if (remove) {
      HV_TRY(source->Remove(n));
    } else {
      HV_ASSIGN(item, item->Clone_());
    }
    auto added = Add(item);
    if (!added.ok()) return added.status();
  }
  return Status();
}

void Solutions::TakeAll_(Solutions& source) noexcept {
  if (&source == this) return;
  for (const auto& item : items_) item->Parent_(nullptr);
  items_.clear();
  items_.swap(source.items_);
  for (const auto& item : items_) item->Parent_(this);
}

}  // namespace hv
