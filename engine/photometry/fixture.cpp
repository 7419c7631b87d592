#include "engine/photometry/fixture.h"

#include <cmath>

#include "engine/core/angle_limit.h"
#include "engine/core/version.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"
#include "engine/photometry/file_name_limit.h"

namespace hv {
namespace {

bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }
float AngleIn(float v) { return InDegrees() ? v * kDegreesToRadians : v; }
float AngleOut(float v) { return InDegrees() ? v * kRadiansToDegrees : v; }

// An empty number or file name stands for none.
void NoneIfEmpty(Text& t) {
  if (t && t->empty()) t.reset();
}
bool Defined(const Text& t) { return t && !t->empty(); }

Status FirstFailure(Status a, Status b) { return a.failed() ? a : b; }

constexpr float kSameInclination = 0.00001f;

}  // namespace

bool NameFitsSystem(const Text& name) {
  // Every UTF-16 unit takes a byte at least: a longer text need not be converted.
  return !name || (name->size() <= kLongestFileName && Utf16ToUtf8(*name).size() <= kLongestFileName);
}

std::shared_ptr<Fixture> Fixture::Create() { return MakeObject<Fixture>(); }

// --- Change tracking -------------------------------------------------------------

Status Fixture::RaiseChanged() { return Changed(true); }

Status Fixture::RaiseChangedAndRecalculate() {
  Status c = Changed(true);
  return FirstFailure(c, Recalculate(true));
}

Status Fixture::SetText(Text& field, Text value) {
  if (field == value) return Status();
  field = std::move(value);
  return RaiseChanged();
}

Status Fixture::SetInt(std::int32_t& field, std::int32_t value) {
  if (field == value) return Status();
  field = value;
  return RaiseChanged();
}

Status Fixture::SetReal(float& field, float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(field, value)) return Status();
  field = value;
  return RaiseChanged();
}

Status Fixture::SetAngleField(float& field, float value) {
  HV_TRY(RequireFinite(value));
  const float radians = AngleIn(value);
  HV_TRY(RequireAngle(radians));
  const bool changed = RealChanged(field, radians);
  field = radians;
  // The owner regenerates even for the same angle; a parent that cannot is no fault.
  GeneratePoints_().ignore();
  return changed ? RaiseChangedAndRecalculate() : Status();
}

Status Fixture::GeneratePoints_() {
  Object* parent = ParentObject();
  return parent ? parent->GeneratePoints2_() : Status();
}

// --- Validation and copies -------------------------------------------------------------

Status Fixture::Validate_() const {
  if (!Defined(matrix_) && !Defined(filename_)) return Error(Code::MatrixNotDefined);
  if (!(flux_ > 0)) return Error(Code::FluxInvalid);
  if (mf_ < 0 || mf_ > 1) return Error(Code::MFInvalid);
  return Status();
}

Status Fixture::CopyTo(Fixture* target) {
  if (!target) return Code::E_POINTER;
  HV_TRY(CopyThroughStream(*this, *target));
  // The copy stands: an owner that cannot regenerate is no fault (as for an
  // angle), and the flags are only handed over.
  target->GeneratePoints_().ignore();
  target->Changed(Changed()).ignore();
  target->Recalculate(Recalculate()).ignore();
  return Status();
}

bool Fixture::IsTheSame_(const Fixture& target, bool incAlso) const {
  if (target.format_ != format_) return false;
  if (target.Matrix() != Matrix()) return false;
  if (incAlso && !(std::fabs(target.inclination_ - inclination_) < kSameInclination)) return false;
  return true;
}

// --- Naming ---------------------------------------------------------------------------------

Status Fixture::Format(hvMatrixFormat value) {
  if (value == hvROADFormat) return Error(Code::InvalidFormat);
  if (value == format_) return Status();
  format_ = value;
  return RaiseChangedAndRecalculate();
}

Text Fixture::Matrix() const { return EngineSetting().GetMatrix_(format_, matrix_, filename_); }

Status Fixture::Matrix(Text value) {
  NoneIfEmpty(value);
  if (value == matrix_) return Status();
  matrix_ = std::move(value);
  filename_.reset();
  return RaiseChangedAndRecalculate();
}

Result<Text> Fixture::Filename() const {
  return EngineSetting().GetFilename_(format_, matrix_, filename_);
}

Status Fixture::Filename(Text value) {
  NoneIfEmpty(value);
  if (!NameFitsSystem(value)) return hv::kFileNameTooLong;
  if (value == filename_) return Status();
  filename_ = std::move(value);
  matrix_.reset();
  return RaiseChangedAndRecalculate();
}

// --- Photometric values -------------------------------------------------------------------

Status Fixture::Flux(float value) {
  HV_TRY(RequireFinite(value));
  if (value < 0) return Error(Code::FluxNotValid);
  if (!RealChanged(flux_, value)) return Status();
  flux_ = value;
  return RaiseChangedAndRecalculate();
}

Status Fixture::MF(float value) {
  HV_TRY(RequireFinite(value));
  if (value < 0 || value > 1) return Error(Code::MFNotValid);
  if (!RealChanged(mf_, value)) return Status();
  mf_ = value;
  return RaiseChangedAndRecalculate();
}

// --- Angles -----------------------------------------------------------------------------------

float Fixture::InclinationInLab() const { return AngleOut(inclinationInLab_); }
Status Fixture::InclinationInLab(float value) { return SetAngleField(inclinationInLab_, value); }
float Fixture::Inclination() const { return AngleOut(inclination_); }
Status Fixture::Inclination(float value) { return SetAngleField(inclination_, value); }
float Fixture::Azimuth() const { return AngleOut(azimuth_); }
Status Fixture::Azimuth(float value) { return SetAngleField(azimuth_, value); }
float Fixture::Rotation() const { return AngleOut(rotation_); }
Status Fixture::Rotation(float value) { return SetAngleField(rotation_, value); }

void Fixture::GetAngle_(float& azimuth, float& inclination, float& rotation) const {
  azimuth = azimuth_;
  inclination = inclination_;
  rotation = rotation_;
}

void Fixture::SetAngle_(float azimuth, float inclination, float rotation) {
  if (!RealChanged(azimuth_, azimuth) && !RealChanged(inclination_, inclination) &&
      !RealChanged(rotation_, rotation))
    return;
  azimuth_ = azimuth;
  inclination_ = inclination;
  rotation_ = rotation;
}

void Fixture::GetAngle(float& azimuth, float& inclination, float& rotation) const {
  GetAngle_(azimuth, inclination, rotation);
  azimuth = AngleOut(azimuth);
  inclination = AngleOut(inclination);
  rotation = AngleOut(rotation);
}

Status Fixture::SetAngle(float azimuth, float inclination, float rotation) {
  HV_TRY(RequireFinite(azimuth, inclination, rotation));
  HV_TRY(RequireAngle(AngleIn(azimuth), AngleIn(inclination), AngleIn(rotation)));
  SetAngle_(AngleIn(azimuth), AngleIn(inclination), AngleIn(rotation));
  GeneratePoints_().ignore();  // as for one angle
  return RaiseChangedAndRecalculate();
}

// --- Catalogue data ---------------------------------------------------------------------------

Status Fixture::Description(Text value) { return SetText(description_, std::move(value)); }
Status Fixture::ID(std::int32_t value) { return SetInt(id_, value); }
Status Fixture::Catalog(Text value) { return SetText(catalog_, std::move(value)); }
Status Fixture::Picture(Text value) { return SetText(picture_, std::move(value)); }
Status Fixture::IP(std::int32_t value) { return SetInt(ip_, value); }
Status Fixture::PC(std::int32_t value) { return SetInt(pc_, value); }
Status Fixture::CC(std::int32_t value) { return SetInt(cc_, value); }
Status Fixture::LDF(float value) { return SetReal(ldf_, value); }
Status Fixture::LMF(float value) { return SetReal(lmf_, value); }
Status Fixture::Source(Text value) { return SetText(source_, std::move(value)); }
Status Fixture::Wattage(std::int32_t value) { return SetInt(wattage_, value); }
Status Fixture::Comment(Text value) { return SetText(comment_, std::move(value)); }
Status Fixture::Category(std::int32_t value) { return SetInt(category_, value); }

// --- Stream -----------------------------------------------------------------------------------

Status Fixture::Load(InStream& in) {
  HV_TRY(ReadText(in, matrix_));
  HV_TRY(ReadText(in, filename_));
  // A name no file can have: the stored luminaire is damaged, and laying the
  // name out in a message would hold the program for minutes.
  if (!NameFitsSystem(filename_)) return hv::kFileNameTooLong;
  HV_TRY(ReadText(in, description_));
  HV_TRY(ReadText(in, catalog_));
  HV_TRY(ReadText(in, comment_));
  HV_TRY(ReadText(in, picture_));
  HV_TRY(ReadInt32(in, id_));
  std::int32_t format = 0;
  HV_TRY(ReadInt32(in, format));
  format_ = static_cast<hvMatrixFormat>(format);
  HV_TRY(ReadFloat(in, inclinationInLab_));
  HV_TRY(ReadFloat(in, azimuth_));
  HV_TRY(ReadFloat(in, inclination_));
  HV_TRY(ReadFloat(in, rotation_));
  HV_TRY(ReadFloat(in, flux_));
  HV_TRY(ReadFloat(in, mf_));
  HV_TRY(ReadInt32(in, ip_));
  HV_TRY(ReadInt32(in, pc_));
  HV_TRY(ReadInt32(in, cc_));
  HV_TRY(ReadFloat(in, ldf_));
  HV_TRY(ReadFloat(in, lmf_));
  HV_TRY(ReadText(in, source_));
  HV_TRY(ReadInt32(in, wattage_));
  return ReadInt32(in, category_);
}

Status Fixture::Save(OutStream& out, bool) {
  HV_TRY(WriteText(out, matrix_));
  HV_TRY(WriteText(out, filename_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteText(out, catalog_));
  HV_TRY(WriteText(out, comment_));
  HV_TRY(WriteText(out, picture_));
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, format_));
  HV_TRY(WriteFloat(out, inclinationInLab_));
  HV_TRY(WriteFloat(out, azimuth_));
  HV_TRY(WriteFloat(out, inclination_));
  HV_TRY(WriteFloat(out, rotation_));
  HV_TRY(WriteFloat(out, flux_));
  HV_TRY(WriteFloat(out, mf_));
  HV_TRY(WriteInt32(out, ip_));
  HV_TRY(WriteInt32(out, pc_));
  HV_TRY(WriteInt32(out, cc_));
  HV_TRY(WriteFloat(out, ldf_));
  HV_TRY(WriteFloat(out, lmf_));
  HV_TRY(WriteText(out, source_));
  HV_TRY(WriteInt32(out, wattage_));
  return WriteInt32(out, category_);
}

std::uint64_t Fixture::GetSizeMax() const {
  return TextSizeMax(matrix_) + TextSizeMax(filename_) + TextSizeMax(description_) +
         TextSizeMax(catalog_) + TextSizeMax(comment_) + TextSizeMax(picture_) +
         TextSizeMax(source_) + 60;
}

// --- Luminaire list -----------------------------------------------------------------------------

std::shared_ptr<Fixtures> Fixtures::Create() { return MakeObject<Fixtures>(); }

Status Fixtures::MarkAdded(Fixture&) {
  Status c = Changed(true);
  return FirstFailure(c, Recalculate(true));
}

Status Fixtures::MarkRemoved() {
  Status c = Changed(true);
  return FirstFailure(c, Recalculate(true));
}

Result<bool> Fixtures::IsPresent(const Fixture* item, bool incAlso) const {
  if (!item) return Code::E_POINTER;
  for (const auto& own : items_)
    if (own->IsTheSame_(*item, incAlso)) return true;
  return false;
}

Status Fixtures::Append_(bool incAlso, Fixture* item) {
  HV_ASSIGN(const bool present, IsPresent(item, incAlso));
  if (present) return Status();
  auto made = MakeItem();
  if (!made.ok()) return made.status();
  std::shared_ptr<Fixture> copy = std::move(made).value();
  HV_TRY(item->CopyTo(copy.get()));
  return Add(copy).status();
}

Status Fixtures::Validate_() const {
  if (items_.empty()) return Error(Code::NoFixture);
  for (const auto& item : items_) HV_TRY(item->Validate_());
  return Status();
}

Status Fixtures::Load(InStream& in) {
  Status loaded = Collection::Load(in);
  if (loaded.failed()) {
    // The entries from the failing one on would not be valid luminaires.
    for (const auto& item : items_) item->Parent_(nullptr);
    items_.clear();
  }
  return loaded;
}

}  // namespace hv
