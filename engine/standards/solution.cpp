#include "engine/standards/solution.h"

#include <cstring>
#include <utility>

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

// The singles of the stream after the index and the flag, in their order;
// the TI2 of the later layouts last.
template <class Self, class Visit>
void Solution::Singles(Self& s, Visit&& visit) {
  for (auto* f : {&s.height_, &s.overhang_, &s.inclination_, &s.spacing_, &s.eMin_, &s.eAve_, &s.lAve_, &s.lAve2_})
    visit(*f);
  for (auto& f : s.ul_) visit(f);
  for (auto* f : {&s.ul2_, &s.uo_, &s.uo2_, &s.ti_, &s.sr_, &s.veMin_, &s.veAve_, &s.seMin_, &s.seAve_, &s.ceMin_,
                  &s.ceAve_, &s.ceMin2_, &s.ceAve2_})
    visit(*f);
  if (HasTI2()) visit(s.ti2_);
}

// A search files hundreds of thousands of solutions: each is read and written
// as one record, not field by field through the stream.
Status Solution::Load(InStream& in) {
  std::array<std::uint8_t, kSolutionSize + kTI2Size> record;
  const std::size_t size = static_cast<std::size_t>(GetSizeMax());
  std::size_t got = 0;
  HV_TRY(in.Read(record.data(), size, got));
  // A record cut short keeps the fields read whole before the cut, as a
  // reading field by field does.
  const std::uint8_t* at = record.data();
  const std::uint8_t* const end = at + got;
  const auto take = [&at, end](auto& field) {
    if (end - at < static_cast<std::ptrdiff_t>(sizeof field)) return;
    std::memcpy(&field, at, sizeof field);
    at += sizeof field;
  };
  take(indexOfFixture_);
  std::int16_t flag = withoutTolerance_ ? -1 : 0;
  take(flag);
  withoutTolerance_ = flag != 0;
  Singles(*this, take);
  return got == size ? Status() : Status(Code::E_FAIL);
}

Status Solution::Save(OutStream& out, bool /*clearDirty*/) {
  std::array<std::uint8_t, kSolutionSize + kTI2Size> record;
  std::uint8_t* at = record.data();
  const auto put = [&at](const auto& field) {
    std::memcpy(at, &field, sizeof field);
    at += sizeof field;
  };
  put(indexOfFixture_);
  put(static_cast<std::int16_t>(withoutTolerance_ ? -1 : 0));
  Singles(std::as_const(*this), put);
  return WriteBytes(out, record.data(), static_cast<std::size_t>(at - record.data()));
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

void Solutions::Assign_(std::vector<std::shared_ptr<Solution>> items) noexcept {
  for (const auto& item : items_)
    if (item->ParentObject() == this) item->Parent_(nullptr);
  items_ = std::move(items);
  for (const auto& item : items_) item->Parent_(this);
}

}  // namespace hv
