/*
 * Loads a luminaire's intensity table through a reader chosen by file format, imposes symmetries
 * on it and answers queries by index or by interpolated direction. A number or file name leads to
 * Read, which lets the reader fill a scratch table, refuses negative values and hands the rest to
 * Adopt_, which sets loaded_. Table queries, symmetry changes, cloning and writing fail with
 * MatrixNotLoaded until then. Angles are held in radians and converted in the public methods to
 * the unit set in EngineSetting. The readers sit in one shared table, filled on first use.
 */
#include "engine/photometry/matrix.h"

#include <cmath>
#include <new>

#include "engine/core/angle_limit.h"
#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/geometry/rotation.h"
#include "engine/photometry/formats/formats.h"
#include "engine/photometry/interpolation.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

constexpr int kFormatCount = 10;  // hvROADFormat .. hvCDFFormat

// A function-local static exists from its first use, whatever the order of static initialisation.
// Its entries start null, which Read reports as InvalidFormat.
std::array<MatrixReader, kFormatCount>& Table() {
  static std::array<MatrixReader, kFormatCount> readers{};
  return readers;
}

// True on the thread that installs the readers, while it does.
thread_local bool installing = false;

std::array<MatrixReader, kFormatCount>& Readers() {
  // The other formats are installed by an explicit call on first use, never by
  // static initialisers of their own sources, which a link may leave out. The
  // installation runs once, also when the first uses come from several
  // threads at once; its registrations come back to the table directly.
  static const bool installed = [] {
    // While this is set, RegisterMatrixReader writes to Table(). Going through Readers() would
    // re-enter the initialisation of this same static on the same thread, which is undefined.
    installing = true;
    Table()[hvMATFormat] = &Matrix::ReadMAT;
    RegisterFormatReaders();
    installing = false;
    return true;
  }();
  (void)installed;
  return Table();
}

bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }
// The unit is asked for at each call, so switching it changes the numbers passed in and out but
// not the stored angles: 90 in degrees is held as about 1.5708.
float AngleIn(float v) { return InDegrees() ? v * kDegreesToRadians : v; }
float AngleOut(float v) { return InDegrees() ? v * kRadiansToDegrees : v; }

bool SameText(const Text& a, const Text& b) { return a == b; }

}  // namespace

std::string NegativeIntensityText(float value, std::string_view unit, std::string_view plane, float planeDegrees,
                                  std::string_view angle, float angleDegrees) {
  return "The intensity " + FormatGeneral(value) + " " + std::string(unit) + " at " + std::string(plane) + " " +
         FormatGeneral(planeDegrees) + "\u00B0, " + std::string(angle) + " " + FormatGeneral(angleDegrees) +
         "\u00B0 is below 0: no luminaire gives negative light.";
}

// Describes the first value below 0, going plane by plane, with its angles in degrees whatever the
// unit setting. Empty text means that none was found.
std::string NegativeIntensity(const MatrixTable& t) {
  for (std::int32_t p = 0; p < t.NumberOfAzimuths(); ++p)
    for (std::int32_t s = 0; s < t.NumberOfSites(); ++s)
      if (const float v = t.at(p, s); v < 0)
        return NegativeIntensityText(v, "cd/klm", "C", t.azimuths[static_cast<std::size_t>(p)] * kRadiansToDegrees, "gamma",
                                     t.sites[static_cast<std::size_t>(s)] * kRadiansToDegrees);
  return {};
}

// The tolerance, about 0.0006 degrees, absorbs the rounding of angles converted to single reals.
// With no match the result is -1, which callers must test before using it as an index.
std::int32_t MatrixTable::FindPlane(float angle) const {
  for (std::size_t i = 0; i < azimuths.size(); ++i)
    if (std::fabs(azimuths[i] - angle) < 0.00001f) return static_cast<std::int32_t>(i);
  return -1;
}

bool RegisterMatrixReader(hvMatrixFormat format, MatrixReader reader) {
  if (format < hvMATFormat || format > hvCDFFormat) return false;
  (installing ? Table() : Readers())[static_cast<std::size_t>(format)] = reader;
  return true;
}

MatrixReader MatrixReaderFor(hvMatrixFormat format) {
  if (format < hvMATFormat || format > hvCDFFormat) return nullptr;
  return Readers()[static_cast<std::size_t>(format)];
}

std::shared_ptr<Matrix> Matrix::Create() { return MakeObject<Matrix>(); }

// --- Naming and loading ------------------------------------------------------

void Matrix::Reset() {
  // The azimuth and rotation in use are left as they are; both inclinations return to 0.
  Unload();
  inclinationInLaboratory_ = 0;
  inclinationInUse_ = 0;
}

void Matrix::Unload() {
  loaded_ = false;
  table_ = MatrixTable();
}

Text Matrix::Number() const { return EngineSetting().GetMatrix_(format_, number_, filename_); }

// Number and file name exclude each other: setting one clears the other before Read resolves the
// name. Setting the same number again returns at once, without a new read even when autoRead_ is
// on.
Status Matrix::Number(Text value) {
  if (SameText(value, number_)) return Status();
  number_ = std::move(value);
  filename_.reset();
  Reset();
  return autoRead_ ? Read() : Status();
}

Result<Text> Matrix::Filename() const {
  return EngineSetting().GetFilename_(format_, number_, filename_);
}

Status Matrix::Filename(Text value) {
  if (SameText(value, filename_)) return Status();
  filename_ = std::move(value);
  number_.reset();
  Reset();
  return autoRead_ ? Read() : Status();
}

// A new format drops the table but keeps the number and file name, and starts no read even with
// autoRead_ on; the caller must call Read.
Status Matrix::Format(hvMatrixFormat value) {
  if (value == format_) return Status();
  if (value == hvROADFormat) return Error(Code::InvalidFormat);
  format_ = value;
  Reset();
  return Status();
}

Status Matrix::AutoRead(bool value) {
  autoRead_ = value;
  return Status();
}

// The early returns, for a missing name or a format without a reader, leave a loaded table in
// place. Once the reader has run, any failure unloads it.
Status Matrix::Read() {
  readRefusal_.clear();
  HV_ASSIGN(Text name, Filename());
  EngineSetting().LastFileError_(name).ignore();  // always S_OK
  if (!name || name->empty()) return Error(Code::NumberNotDefined);
  // Guards the index into the reader table below.
  if (format_ < hvMATFormat || format_ > hvCDFFormat) return Code::E_FAIL;
  MatrixReader reader = Readers()[static_cast<std::size_t>(format_)];
  if (!reader) return Error(Code::InvalidFormat);

  // The reader works on a scratch table, so a half-read file never mixes with the table in use.
  MatrixTable scratch;
  Status read;
  try {
    read = reader(Utf16ToUtf8(*name), scratch);
  } catch (const std::bad_alloc&) {
    read = Status(Code::E_OUTOFMEMORY);
  }
  if (read.failed()) {
    Unload();
    // Keeps the reader's own explanation, which would otherwise vanish with the scratch table.
    readRefusal_ = std::move(scratch.Refusal);
    // Readers are free functions: their engine codes come from this class.
    return read.source().empty() ? Raise(read.code(), ProgID()) : read;
  }
  // Checked here, after the reader, so that the rule holds for each format read this way. One
  // negative value refuses the whole file.
  if (std::string negative = NegativeIntensity(scratch); !negative.empty()) {
    Unload();
    readRefusal_ = std::move(negative);
    return Error(Code::InvalidFileFormat);
  }
  Adopt_(std::move(scratch));
  // Adopt_ returns nothing; loaded_ tells whether it accepted the table.
  if (!loaded_) return Error(Code::InvalidFileFormat);
  return Status();
}

void Matrix::Adopt_(MatrixTable table) {
  // Index access relies on one intensity per pair of azimuth and site: 25 azimuths and 19 sites
  // need exactly 475 values.
  const std::size_t expected = table.azimuths.size() * table.sites.size();
  if (table.intensities.size() != expected) {
    Unload();
    return;
  }
  // A file that gives no laboratory inclination leaves the present one. The value then lives in
  // the member alone, so a later change cannot disagree with a copy in the table.
  if (table.InclinationInLaboratory) inclinationInLaboratory_ = *table.InclinationInLaboratory;
  table.InclinationInLaboratory.reset();
  table_ = std::move(table);
  loaded_ = true;
}

Status Matrix::Write(const Text& filename) {
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  // The output is the engine's binary format, whatever format_ the table was read from.
  return WriteMAT(Utf16ToUtf8(filename.value_or(std::u16string())));
}

// --- The table -------------------------------------------------------------------

Result<hvSymmetry> Matrix::Symmetry() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return static_cast<hvSymmetry>(table_.Symmetry);
}

Status Matrix::Symmetry(hvSymmetry value) {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  switch (value) {
    case hvNoSymmetry:
    case hvOneSymmetry90_270:
    case hvTwoSymmetry:
    case hvOneSymmetry0_180:
    case hvCircularSymmetry:
      break;
    default:
      return Code::E_INVALIDARG;
  }
  // The code is stored only after the planes have been made symmetric, so a refused symmetry
  // leaves both the table and its code unchanged.
  HV_TRY(SymmetryImpl(value));
  table_.Symmetry = value;
  return Status();
}

// Mirrored planes are averaged in place, so the original values are lost. Each mirror case checks
// all its pairs before writing anything, which keeps a refused table intact. Planes are paired by
// index and the angles then confirm the pair, so uneven steps are refused with NotApplicable
// unless they mirror each other.
Status Matrix::SymmetryImpl(std::int32_t value) {
  MatrixTable& t = table_;
  const std::int32_t nA = t.NumberOfAzimuths(), nS = t.NumberOfSites();
  const std::vector<float>& a = t.azimuths;
  auto at = [&](std::int32_t i) { return a[static_cast<std::size_t>(i)]; };
  auto inRange = [nA](std::int32_t p) { return p >= 0 && p < nA; };
  // Looser than FindPlane's tolerance, as it compares sums and differences of rounded angles.
  auto near = [](float x, float y) { return std::fabs(x - y) < 0.0001f; };
  auto mean2 = [&](std::int32_t p, std::int32_t q) {
    for (std::int32_t s = 0; s < nS; ++s) {
      const float m = (t.at(p, s) + t.at(q, s)) / 2;
      t.at(p, s) = m;
      t.at(q, s) = m;
    }
  };

  switch (value) {
    case hvOneSymmetry90_270: {
      const std::int32_t i90 = t.FindPlane(kHalfPi), i180 = t.FindPlane(kPi),
                         i270 = t.FindPlane(kThreeHalfPi);
      if (i90 < 0 || i180 < 0 || i270 < 0) return Error(Code::AzimuthDataCorrupted);
      // With planes every 15 degrees, i180 is 12: plane 2 (30 degrees) pairs with plane 10 (150
      // degrees), which add up to 180.
      for (std::int32_t p = 0; p < i90; ++p) {
        const std::int32_t m = i180 - p;
        if (!inRange(m) || !near(at(p) + at(m), kPi)) return Error(Code::NotApplicable);
      }
      // The other half mirrors about 270 degrees: with i270 at 18, plane 20 (300 degrees) pairs
      // with plane 16 (240 degrees).
      for (std::int32_t p = i270 + 1; p < nA; ++p) {
        const std::int32_t m = 2 * i270 - p;
        if (!inRange(m) || !near(at(p) - kThreeHalfPi, kThreeHalfPi - at(m)))
          return Error(Code::NotApplicable);
      }
      for (std::int32_t p = 0; p < i90; ++p) {
        mean2(p, i180 - p);
        // The last plane closes the circle and must equal plane 0 before the next loop pairs it
        // with 180 degrees. With 100 at 0 and 360 degrees and 200 at 180, all three become 150.
        // Without this copy the next loop would average 100 with 150 and leave 125 at 180 and 360
        // degrees against 150 at 0.
        if (p == 0)
          for (std::int32_t s = 0; s < nS; ++s) t.at(nA - 1, s) = t.at(0, s);
      }
      for (std::int32_t p = i270 + 1; p < nA; ++p) mean2(p, 2 * i270 - p);
      return Status();
    }
    case hvTwoSymmetry: {
      const std::int32_t i90 = t.FindPlane(kHalfPi), i180 = t.FindPlane(kPi),
                         i270 = t.FindPlane(kThreeHalfPi);
      if (i90 < 0 || i180 < 0 || i270 < 0) return Error(Code::AzimuthDataCorrupted);
      for (std::int32_t p = i90 + 1; p <= i180; ++p) {
        const std::int32_t m = 2 * i90 - p;
        if (!inRange(m) || !near(at(p) + at(m), kPi)) return Error(Code::NotApplicable);
      }
      for (std::int32_t p = i180 + 1; p < nA; ++p) {
        const std::int32_t m = 2 * i180 - p;
        if (!inRange(m) || !near(at(p) + at(m), kTwoPi)) return Error(Code::NotApplicable);
      }
      // The two loops above check angles; this one makes sure that all four indices exist before
      // any plane is overwritten.
      for (std::int32_t j = i90; j <= i180; ++j) {
        const std::int32_t q[4] = {j, 2 * i90 - j, j + (i270 - i90), i270 - (j - i90)};
        for (std::int32_t p : q)
          if (!inRange(p)) return Error(Code::NotApplicable);
      }
      for (std::int32_t j = i90; j <= i180; ++j) {
        // The four mirror images of one direction: at 15-degree steps, j = 10 gives planes 10, 2,
        // 22 and 14, that is 150, 30, 330 and 210 degrees. At j = i90 the planes for 90 and 270
        // degrees each appear twice, so their mean stays even.
        const std::int32_t q[4] = {j, 2 * i90 - j, j + (i270 - i90), i270 - (j - i90)};
        for (std::int32_t s = 0; s < nS; ++s) {
          const float m = (t.at(q[0], s) + t.at(q[1], s) + t.at(q[2], s) + t.at(q[3], s)) / 4;
          for (std::int32_t p : q) t.at(p, s) = m;
        }
      }
      return Status();
    }
    case hvOneSymmetry0_180: {
      const std::int32_t i180 = t.FindPlane(kPi);
      if (i180 < 0) return Error(Code::AzimuthDataCorrupted);
      // Plane p mirrors about 180 degrees: at 15-degree steps, plane 20 (300 degrees) pairs with
      // plane 4 (60 degrees). The 180-degree plane is its own mirror and stays as it is.
      for (std::int32_t p = i180 + 1; p < nA; ++p) {
        const std::int32_t m = 2 * i180 - p;
        if (!inRange(m) || !near(at(p), kTwoPi - at(m))) return Error(Code::NotApplicable);
      }
      for (std::int32_t p = i180 + 1; p < nA; ++p) mean2(p, 2 * i180 - p);
      return Status();
    }
    case hvCircularSymmetry: {
      if (nA < 2) return Status();
      // Each site gets the plain mean over all planes, whatever their spacing; a first and a last
      // plane at 0 and 360 degrees both count.
      for (std::int32_t s = 0; s < nS; ++s) {
        float sum = 0;
        for (std::int32_t p = 0; p < nA; ++p) sum += t.at(p, s);
        const float m = sum / static_cast<float>(nA);
        for (std::int32_t p = 0; p < nA; ++p) t.at(p, s) = m;
      }
      // The reference a names this same list, but the braces copy both angles before the
      // assignment replaces it.
      t.azimuths = {a.front(), a.back()};
      // Intensities lie plane by plane and all planes are now equal, so keeping the first two
      // matches the two azimuths left: 25 planes of 19 sites shrink from 475 values to 38.
      t.intensities.resize(2 * static_cast<std::size_t>(nS));
      return Status();
    }
    default:
      return Status();
  }
}

Result<std::int32_t> Matrix::NumberOfAzimuths() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return table_.NumberOfAzimuths();
}

Result<std::int32_t> Matrix::NumberOfSites() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return table_.NumberOfSites();
}

Result<float> Matrix::Azimuth(std::int32_t index) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (index < 0 || index >= table_.NumberOfAzimuths()) return Code::E_INVALIDARG;
  return AngleOut(table_.azimuths[static_cast<std::size_t>(index)]);
}

Result<float> Matrix::Site(std::int32_t index) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (index < 0 || index >= table_.NumberOfSites()) return Code::E_INVALIDARG;
  return AngleOut(table_.sites[static_cast<std::size_t>(index)]);
}

Result<float> Matrix::Intensity(std::int32_t indexOfAzimuth, std::int32_t indexOfSite) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (indexOfAzimuth < 0 || indexOfAzimuth >= table_.NumberOfAzimuths() || indexOfSite < 0 ||
      indexOfSite >= table_.NumberOfSites())
    return Code::E_INVALIDARG;
  return table_.at(indexOfAzimuth, indexOfSite);
}

Result<std::shared_ptr<Matrix>> Matrix::Clone() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  std::shared_ptr<Matrix> copy;
  try {
    copy = Create();
    // The fields are copied directly because the setters would reset the clone and, with autoRead_
    // on, read the file again.
    copy->number_ = number_;
    copy->filename_ = filename_;
    copy->format_ = format_;
    copy->autoRead_ = autoRead_;
    copy->loaded_ = loaded_;
    copy->table_ = table_;
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  copy->inclinationInLaboratory_ = inclinationInLaboratory_;
  copy->inclinationInUse_ = inclinationInUse_;
  copy->azimuthInUse_ = azimuthInUse_;
  copy->rotationInUse_ = rotationInUse_;
  return copy;
}

float Matrix::InclinationInUse() const { return AngleOut(inclinationInUse_); }
Status Matrix::InclinationInUse(float value) {
  HV_TRY(RequireFinite(value));
  // The limit is checked on the angle in radians, after conversion. A refused value leaves the
  // previous one in force, here and in the three setters below.
  HV_TRY(RequireAngle(AngleIn(value)));
  inclinationInUse_ = AngleIn(value);
  return Status();
}
float Matrix::InclinationInLaboratory() const { return AngleOut(inclinationInLaboratory_); }
Status Matrix::InclinationInLaboratory(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(RequireAngle(AngleIn(value)));
  inclinationInLaboratory_ = AngleIn(value);
  return Status();
}
float Matrix::AzimuthInUse() const { return AngleOut(azimuthInUse_); }
Status Matrix::AzimuthInUse(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(RequireAngle(AngleIn(value)));
  azimuthInUse_ = AngleIn(value);
  return Status();
}
float Matrix::RotationInUse() const { return AngleOut(rotationInUse_); }
Status Matrix::RotationInUse(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(RequireAngle(AngleIn(value)));
  rotationInUse_ = AngleIn(value);
  return Status();
}

// --- Interpolation ---------------------------------------------------------------

std::int32_t Matrix::FindBestAzimuthIndex_(float azimuth, bool* notJustOnPlan) const {
  // A negative index means that the angle lies outside the list.
  return BracketIndex(table_.azimuths.data(), table_.NumberOfAzimuths(), azimuth, notJustOnPlan);
}

std::int32_t Matrix::FindBestSiteIndex_(float site, bool* notJustOnPlan) const {
  return BracketIndex(table_.sites.data(), table_.NumberOfSites(), site, notJustOnPlan);
}

Result<float> Matrix::IntensityByInterpolation(hvInterpolationMethod typeOfInterpolation,
                                               float azimuth, float site) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (typeOfInterpolation == hvDefaultInterpolation)
    typeOfInterpolation = EngineSetting().InterpolationMethod();
  // Callers from outside get an error for a direction beyond the table, never a silent 0.
  return IntensityByInterpolation_(typeOfInterpolation, AngleIn(azimuth), AngleIn(site), true);
}

// Takes radians, unlike the public method. With errorWhenOut false, a direction outside the table
// counts as 0 intensity; a missing table or a failed interpolation is still an error.
Result<float> Matrix::IntensityByInterpolation_(hvInterpolationMethod method, float azimuth,
                                                float site, bool errorWhenOut) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  // Resolved here too, for callers that come directly with the default method.
  if (method == hvDefaultInterpolation) method = EngineSetting().InterpolationMethod();
  const std::int32_t nA = table_.NumberOfAzimuths(), nS = table_.NumberOfSites();
  // A list of one angle has no interval to interpolate in.
  if (nA < 2 || nS < 2) return Error(Code::InterpolationError);
  const float* A = table_.azimuths.data();
  const float* S = table_.sites.data();
  const float* I = table_.intensities.data();
  const std::int32_t ia = BracketIndex(A, nA, azimuth);
  if (ia < 0) return errorWhenOut ? Error(Code::AzimuthOutOfLimits) : Result<float>(0.0f);
  const std::int32_t is = BracketIndex(S, nS, site);
  if (is < 0) return errorWhenOut ? Error(Code::SiteOutOfLimits) : Result<float>(0.0f);

  float value = 0;
  const bool ok = IntensityInCell(method, A, nA, S, nS, I, ia, is, azimuth, site, value);
  if (!ok) return Error(Code::InterpolationError);
  return value;
}

}  // namespace hv
