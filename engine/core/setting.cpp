/*
 * Keeps the engine's settings in one state for the whole process; each Setting object is only a
 * door to it, so a change made through one is seen through the others. Setters check a value
 * before storing it, and a refused value leaves the state as it was. Angles are held in radians
 * and converted on the way in and out by the current angle unit. The file name helpers combine the
 * stored paths and extensions, and the last file error has a lock of its own.
 */
#include "engine/core/setting.h"

#include <cmath>
#include <mutex>

#include "engine/core/angle_limit.h"
#include "engine/core/angles.h"
#include "engine/core/numbers.h"
#include "base/text.h"

namespace hv {
namespace {

// Touches only the precisions and extensions; the other settings keep their values. The extensions
// stand in the order of the format codes that index them.
void ResetPrecisionsAndExtensions(SettingState& s) {
  s.precision.fill(1);
  s.precision[hvPrecisionLU] = 2;
  s.matrixExtension = {Text(u".typ"), Text(u".mat"), Text(u"."),   Text(u".ies"), Text(u".cen"),
                       Text(u".cib"), Text(u".ldt"), Text(u".phl"), Text(u".cie")};
}

SettingState MakeInitialState() {
  SettingState s;
  ResetPrecisionsAndExtensions(s);
  return s;
}

// The module state: made when the library is first used, shared by every Setting.
SettingState& State() {
  // A function-local static is built on first use, even when that comes from another file's static
  // initialisation, and C++ lets only one thread build it.
  static SettingState state = MakeInitialState();
  return state;
}

// An enum argument can carry a number outside its names, so it is checked before it serves as an
// array index.
bool FormatInTable(hvMatrixFormat f) { return f >= 0 && f < SettingState::kFormats; }
bool PrecisionInTable(hvPrecisionCode c) { return c >= 0 && c < SettingState::kPrecisions; }

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

}  // namespace

// Making a Setting this way resets the precisions and extensions for every Setting already in use,
// because the state is shared.
Setting::Setting() { ResetPrecisionsAndExtensions(State()); }

std::shared_ptr<Setting> Setting::Create() { return MakeObject<Setting>(); }

// One instance serves the engine for the life of the process. It is made with the NoReset tag
// because the default constructor would overwrite precisions and extensions a caller has set.
Setting& EngineSetting() {
  static const std::shared_ptr<Setting> engine = MakeObject<Setting>(Setting::NoReset{});
  return *engine;
}

// Any unit other than hvDegrees leaves the value as it is, taken as radians.
float Setting::AngleIn_(float value) const {
  return State().angleUnit == hvDegrees ? value * kDegreesToRadians : value;
}
float Setting::AngleOut_(float value) const {
  return State().angleUnit == hvDegrees ? value * kRadiansToDegrees : value;
}

// Hands out a copy of the whole state; RestoreState_ puts one back whole, undoing every setting
// changed in between.
SettingState Setting::SaveState_() { return State(); }
void Setting::RestoreState_(SettingState state) { State() = std::move(state); }

hvAngleUnit Setting::AngleUnit() const { return State().angleUnit; }
Status Setting::AngleUnit(hvAngleUnit value) {
  State().angleUnit = value;
  return Status();
}

hvInterpolationMethod Setting::InterpolationMethod() const { return State().interpolationMethod; }
Status Setting::InterpolationMethod(hvInterpolationMethod value) {
  if (value == hvDefaultInterpolation) return Code::E_INVALIDARG;
  State().interpolationMethod = value;
  return Status();
}

bool Setting::Notify() const { return State().notify; }
Status Setting::Notify(bool value) {
  State().notify = value;
  return Status();
}

Result<Text> Setting::MatrixPath(hvMatrixFormat format) const {
  if (!FormatInTable(format)) return Code::E_INVALIDARG;
  return State().matrixPath[static_cast<std::size_t>(format)];
}

Status Setting::MatrixPath(hvMatrixFormat format, Text value) {
  if (!FormatInTable(format)) return Code::E_INVALIDARG;
  // GetFilename_ joins path and name directly, so a missing separator is added here: "tables" is
  // stored as "tables/". Null and empty paths stay as they are.
  if (value && !value->empty() && !IsSeparator(value->back())) value->push_back(u'/');
  State().matrixPath[static_cast<std::size_t>(format)] = std::move(value);
  return Status();
}

hvUnit Setting::Unit() const { return State().unit; }
Status Setting::Unit(hvUnit value) {
  State().unit = value;
  return Status();
}

float Setting::DistanceLimit() const { return State().distanceLimit; }
Status Setting::DistanceLimit(float value) {
  // Comes before the range test because a comparison with NaN is false, and NaN would pass as not
  // negative.
  HV_TRY(RequireFinite(value));
  if (value < 0) return Code::E_INVALIDARG;
  State().distanceLimit = value;
  return Status();
}

float Setting::ViewingAngle() const { return AngleOut_(State().viewingAngle); }
Status Setting::ViewingAngle(float value) {
  HV_TRY(RequireFinite(value));
  // The limit is in radians, so the converted value is tested. Negative angles are accepted here,
  // unlike in ApertureLimit.
  HV_TRY(RequireAngle(AngleIn_(value)));
  State().viewingAngle = AngleIn_(value);
  return Status();
}
// Radians whatever the angle unit, for code that calculates with the angle.
float Setting::ViewingAngle_() const { return State().viewingAngle; }

float Setting::VLLimit() const { return State().vlLimit; }
Status Setting::VLLimit(float value) {
  HV_TRY(RequireFinite(value));
  if (value < 0 || value > 100) return Code::E_INVALIDARG;
  State().vlLimit = value;
  return Status();
}

float Setting::ApertureLimit() const { return AngleOut_(State().apertureLimit); }
Status Setting::ApertureLimit(float value) {
  HV_TRY(RequireFinite(value));
  const float radians = AngleIn_(value);
  HV_TRY(RequireAngle(radians));
  if (radians < 0) return Code::E_INVALIDARG;
  State().apertureLimit = radians;
  return Status();
}
float Setting::ApertureLimit_() const { return State().apertureLimit; }

Result<Text> Setting::MatrixExtension(hvMatrixFormat format) const {
  if (!FormatInTable(format)) return Code::E_INVALIDARG;
  return State().matrixExtension[static_cast<std::size_t>(format)];
}

Status Setting::MatrixExtension(hvMatrixFormat format, Text value) {
  if (!FormatInTable(format)) return Code::E_INVALIDARG;
  // Stored as given: no dot is added, so the text must bring its own.
  State().matrixExtension[static_cast<std::size_t>(format)] = std::move(value);
  return Status();
}

hvTIMethod Setting::TIMethod() const { return State().tiMethod; }
Status Setting::TIMethod(hvTIMethod value) {
  State().tiMethod = value;
  return Status();
}

bool Setting::MobileObserver() const { return State().mobileObserver; }
Status Setting::MobileObserver(bool value) {
  State().mobileObserver = value;
  return Status();
}

hvDriving Setting::DrivingByDefault() const { return State().drivingByDefault; }
Status Setting::DrivingByDefault(hvDriving value) {
  State().drivingByDefault = value;
  return Status();
}

std::int32_t Setting::CountLuminairesBefore() const { return State().countLuminairesBefore; }
Status Setting::CountLuminairesBefore(std::int32_t value) {
  if (value < 0) return Code::E_INVALIDARG;
  State().countLuminairesBefore = value;
  return Status();
}

std::int32_t Setting::MaxPoints() const { return State().maxPoints; }
Status Setting::MaxPoints(std::int32_t value) {
  if (value <= 0) return Code::E_INVALIDARG;
  State().maxPoints = value;
  return Status();
}

bool Setting::ExtendRTable() const { return State().extendRTable; }
Status Setting::ExtendRTable(bool value) {
  State().extendRTable = value;
  return Status();
}

// Takes x first, while atan2 takes y first. Negative results are moved up a full turn: x = 0, y =
// -1 gives 270 degrees, or 3/2 pi in radians.
float Setting::Atan(float x, float y) const {
  float a = std::atan2(y, x);
  if (a < 0) a += kTwoPi;
  return AngleOut_(a);
}

Text Setting::TempFilename() const { return State().tempFilename; }
Status Setting::TempFilename(Text value) {
  State().tempFilename = std::move(value);
  return Status();
}

// Derives a table name from a file name, and keeps `matrix` when there is none. The folders go
// before the cut at the first dot, or a dot in a folder name would end the name early:
// "d:/v1.2/R3.typ" gives "R3".
Text Setting::GetMatrix_(hvMatrixFormat, const Text& matrix, const Text& filename) const {
  if (!filename || filename->empty()) return matrix;
  std::u16string name = *filename;
  if (auto colon = name.find_last_of(u':'); colon != std::u16string::npos)
    name.erase(0, colon + 1);
  if (auto slash = name.find_last_of(u"/\\"); slash != std::u16string::npos)
    name.erase(0, slash + 1);
  if (auto dot = name.find(u'.'); dot != std::u16string::npos) name.erase(dot);
  return name;
}

Result<Text> Setting::GetFilename_(hvMatrixFormat format, const Text& matrix,
                                   const Text& filename) const {
  // Without a table name the file name is returned untouched, before the format is even checked.
  if (!matrix || matrix->empty()) return filename;
  if (!FormatInTable(format)) return Code::E_INVALIDARG;
  const auto index = static_cast<std::size_t>(format);
  std::u16string name = State().matrixPath[index].value_or(std::u16string());
  // For hvMATFormat only the first six characters enter the file name; a shorter name is used
  // whole. With path "tables/" and extension ".typ", "R3" gives "tables/R3.typ".
  name += format == hvMATFormat ? matrix->substr(0, 6) : *matrix;
  const Text& extension = State().matrixExtension[index];
  // A lone dot means "no extension": the file is the bare name.
  if (extension && *extension != u".") name += *extension;
  return Text(std::move(name));
}

namespace {
// Every file a calculation reads notes its name here, and a search calculates
// on several threads at once: the name is shared, so it is guarded.
std::mutex& LastFileErrorMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

Status Setting::LastFileError_(Text value) {
  const std::lock_guard<std::mutex> lock(LastFileErrorMutex());
  State().lastFileError = std::move(value);
  return Status();
}
Text Setting::LastFileError() const {
  const std::lock_guard<std::mutex> lock(LastFileErrorMutex());
  // The copy is made while the lock is held, so the caller's text cannot change under it.
  return State().lastFileError;
}

// Rounds in place to the decimals set for that code: 12.345 at one decimal becomes 12.3. An
// infinity or NaN becomes 0, and an unknown code leaves the value alone.
Status Setting::Round(float& value, hvPrecisionCode code) const {
  if (!PrecisionInTable(code)) return Code::E_INVALIDARG;
  // Every figure a constraint checks is rounded so: no text is made for it.
  value = static_cast<float>(RoundFixed(static_cast<double>(value), State().precision[static_cast<std::size_t>(code)]));
  return Status();
}

Result<std::int32_t> Setting::Precision(hvPrecisionCode code) const {
  if (!PrecisionInTable(code)) return Code::E_INVALIDARG;
  return State().precision[static_cast<std::size_t>(code)];
}

Status Setting::Precision(hvPrecisionCode code, std::int32_t value) {
  if (!PrecisionInTable(code) || value < 0 || value > 5) return Code::E_INVALIDARG;
  State().precision[static_cast<std::size_t>(code)] = value;
  return Status();
}

// Shows the precision as a sample zero: two decimals give "0.00", none gives "0".
Result<Text> Setting::PrecisionText(hvPrecisionCode code) const {
  if (!PrecisionInTable(code)) return Code::E_INVALIDARG;
  return Text(Utf8ToUtf16(FormatFixed(0.0, State().precision[static_cast<std::size_t>(code)])));
}

hvSRMethod Setting::SRMethod() const { return State().srMethod; }
Status Setting::SRMethod(hvSRMethod value) {
  State().srMethod = value;
  return Status();
}

}  // namespace hv
