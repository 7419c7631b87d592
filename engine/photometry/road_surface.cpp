#include "engine/photometry/road_surface.h"

#include "engine/core/version.h"
#include "engine/photometry/photometry_types.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

// Texts differ when one is absent and the other not, or by a case-sensitive comparison.
bool TextChanged(const Text& held, const Text& next) { return held != next; }

// Both flags are raised whatever the first answers; the first failure is the answer.
Status FirstFailure(Status a, Status b) { return a.failed() ? a : b; }

}  // namespace

std::shared_ptr<RoadSurface> RoadSurface::Create() { return MakeObject<RoadSurface>(); }

Text RoadSurface::Number() const { return EngineSetting().GetMatrix_(hvROADFormat, number_, filename_); }

Status RoadSurface::Number(Text value) {
  if (!TextChanged(number_, value)) return Status();
  number_ = std::move(value);
  filename_.reset();
  Status r = Recalculate(true);
  return FirstFailure(r, Changed(true));
}

Result<Text> RoadSurface::Filename() const {
  return EngineSetting().GetFilename_(hvROADFormat, number_, filename_);
}

Status RoadSurface::Filename(Text value) {
  if (!TextChanged(filename_, value)) return Status();
  filename_ = std::move(value);
  number_.reset();
  Status c = Changed(true);
  return FirstFailure(c, Recalculate(true));
}

Status RoadSurface::Qo(float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(qo_, value)) return Status();
  qo_ = value;
  Status r = Recalculate(true);
  return FirstFailure(r, Changed(true));
}

Status RoadSurface::QoByDefault(float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(qoByDefault_, value)) return Status();
  qoByDefault_ = value;
  Status r = Recalculate(true);
  return FirstFailure(r, Changed(true));
}

Status RoadSurface::RestoreQo() { return Qo(qoByDefault_); }

Status RoadSurface::Validate_() const {
  if (!number_ || number_->empty()) return Error(Code::RoadMatrixNotDefined);
  if (qo_ < kChangeTolerance || qo_ > 1.0f) return Error(Code::RoadMatrixNotDefined);
  return Status();
}

Status RoadSurface::CopyTo(RoadSurface* target) {
  if (!target) return Code::E_POINTER;
  if (target == this) return Status();
  HV_TRY(CopyThroughStream(*this, *target));
  // Handing the flags over does not fail the copy.
  target->Changed(Changed()).ignore();
  target->Recalculate(Recalculate()).ignore();
  return Status();
}

Status RoadSurface::Load(InStream& in) {
  // The stream is the whole persistent state: a file name set before is not
  // carried into what was loaded.
  filename_.reset();
  HV_TRY(ReadText(in, number_));
  HV_TRY(ReadFloat(in, qoByDefault_));
  return ReadFloat(in, qo_);
}

Status RoadSurface::Save(OutStream& out, bool) {
  HV_TRY(WriteText(out, number_));
  HV_TRY(WriteFloat(out, qoByDefault_));
  return WriteFloat(out, qo_);
}

std::uint64_t RoadSurface::GetSizeMax() const { return TextSizeMax(number_) + 2 * kFloatSize; }

}  // namespace hv
