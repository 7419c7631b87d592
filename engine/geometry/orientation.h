// Which way a grid's calculation facet faces: an axis direction, a free vector,
// or the grid's own normal.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"

namespace hv {

enum hvOrientationCode : std::int32_t {
  hvFreeOrientation = 0,
  hvNormalOrientation = 1,
  hvZPositive = 2,
  hvZNegative = 3,
  hvYPositive = 4,
  hvYNegative = 5,
  hvXPositive = 6,
  hvXNegative = 7,
};

// What an orientation asks of the grid that owns it. The grid implements it
// beside hv::Object; the orientation finds it through its parent link.
class FacetNormalSource {
 public:
  virtual ~FacetNormalSource() = default;
  virtual Status NormalVector(float& a1, float& a2, float& a3) = 0;
};

class Orientation : public Object, public Persistent {
 public:
  static std::shared_ptr<Orientation> Create();
  std::string_view ProgID() const override { return "HVCompute.Orientation"; }

  // Components of the current direction (for hvNormalOrientation the grid's
  // normal). Puts are allowed on a free orientation only.
  Result<float> A1() const;
  Result<float> A2() const;
  Result<float> A3() const;
  Status A1(float value);
  Status A2(float value);
  Status A3(float value);

  hvOrientationCode Code() const { return code_; }
  // Codes outside 0..7 are refused with E_INVALIDARG.
  Status Code(hvOrientationCode code);

  Status SetVector(float a1, float a2, float a3);
  // The stored vector, or for hvNormalOrientation the parent grid's normal (E_FAIL
  // when there is no grid to ask).
  Status GetVector(float& a1, float& a2, float& a3) const;
  // The length of GetVector's vector, written also when the answer is E_FAIL
  // (a null vector).
  Status GetMagnitude_(float& length) const;
  // A free orientation needs a component of at least 0.001 in magnitude.
  Status Validate_() const;

  // Stream: Code (int32), A1, A2, A3 (32-bit reals).
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override { return 16; }

 protected:
  Orientation() = default;

 private:
  Result<float> Component(int index) const;
  Status PutComponent(float& held, float value);
  Status RaiseFlags();

  hvOrientationCode code_ = hvNormalOrientation;
  float a1_ = 0, a2_ = 0, a3_ = 0;
};

}  // namespace hv
