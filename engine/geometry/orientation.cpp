#include "engine/geometry/orientation.h"

#include <cmath>

#include "engine/core/types.h"

namespace hv {

std::shared_ptr<Orientation> Orientation::Create() { return MakeObject<Orientation>(); }

Status Orientation::RaiseFlags() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Result<float> Orientation::Component(int index) const {
  float v[3];
  HV_TRY(GetVector(v[0], v[1], v[2]));
  return v[index];
}

Result<float> Orientation::A1() const { return Component(0); }
Result<float> Orientation::A2() const { return Component(1); }
Result<float> Orientation::A3() const { return Component(2); }

Status Orientation::PutComponent(float& held, float value) {
  HV_TRY(RequireFinite(value));
  if (code_ != hvFreeOrientation) return Error(hv::Code::NotApplicable);
  if (!RealChanged(held, value)) return Status();
  held = value;
  return RaiseFlags();
}

Status Orientation::A1(float value) { return PutComponent(a1_, value); }
Status Orientation::A2(float value) { return PutComponent(a2_, value); }
Status Orientation::A3(float value) { return PutComponent(a3_, value); }

Status Orientation::Code(hvOrientationCode code) {
  if (code < hvFreeOrientation || code > hvXNegative) return hv::Code::E_INVALIDARG;
  if (code == code_) return Status();
  code_ = code;
  switch (code) {
    case hvZPositive: a1_ = 0, a2_ = 0, a3_ = 1; break;
    case hvZNegative: a1_ = 0, a2_ = 0, a3_ = -1; break;
    case hvYPositive: a1_ = 0, a2_ = 1, a3_ = 0; break;
    case hvYNegative: a1_ = 0, a2_ = -1, a3_ = 0; break;
    case hvXPositive: a1_ = 1, a2_ = 0, a3_ = 0; break;
    case hvXNegative: a1_ = -1, a2_ = 0, a3_ = 0; break;
    default: break;  // free and normal keep the vector they had
  }
  return RaiseFlags();
}

Status Orientation::SetVector(float a1, float a2, float a3) {
  HV_TRY(RequireFinite(a1, a2, a3));
  if (code_ != hvFreeOrientation) return Error(hv::Code::NotApplicable);
  if (!RealChanged(a1_, a1) && !RealChanged(a2_, a2) && !RealChanged(a3_, a3)) return Status();
  a1_ = a1;
  a2_ = a2;
  a3_ = a3;
  return RaiseFlags();
}

Status Orientation::GetVector(float& a1, float& a2, float& a3) const {
  if (code_ == hvNormalOrientation) {
    auto* grid = dynamic_cast<FacetNormalSource*>(ParentObject());
    if (!grid) {
      // Without a grid there is no normal to answer with.
      a1 = a2 = a3 = 0;
      return hv::Code::E_FAIL;
    }
    return grid->NormalVector(a1, a2, a3);
  }
  a1 = a1_;
  a2 = a2_;
  a3 = a3_;
  return Status();
}

Status Orientation::GetMagnitude_(float& length) const {
  length = 0;
  float a1 = 0, a2 = 0, a3 = 0;
  HV_TRY(GetVector(a1, a2, a3));
  length = std::sqrt(a1 * a1 + a2 * a2 + a3 * a3);
  return length < kChangeTolerance ? Status(hv::Code::E_FAIL) : Status();
}

Status Orientation::Validate_() const {
  if (code_ != hvFreeOrientation) return Status();
  if (std::fabs(a1_) >= 0.001f || std::fabs(a2_) >= 0.001f || std::fabs(a3_) >= 0.001f)
    return Status();
  return Error(hv::Code::FacetOrientationUndefined);
}

Status Orientation::Load(InStream& in) {
  std::int32_t code = 0;
  HV_TRY(ReadInt32(in, code));
  code_ = static_cast<hvOrientationCode>(code);
  HV_TRY(ReadFloat(in, a1_));
  HV_TRY(ReadFloat(in, a2_));
  return ReadFloat(in, a3_);
}

Status Orientation::Save(OutStream& out, bool) {
  HV_TRY(WriteInt32(out, code_));
  HV_TRY(WriteFloat(out, a1_));
  HV_TRY(WriteFloat(out, a2_));
  return WriteFloat(out, a3_);
}

}  // namespace hv
