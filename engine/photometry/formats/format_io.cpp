/*
 * Carries the text readers and exporters from raw bytes to a checked table, and from a loaded
 * matrix to finished text. Reading opens the file, measures it, then pulls fields through
 * fixed-size buffers and converts them to numbers. Exporting runs BeginExport, then
 * OutputFile::Create, any number of writes, and Commit, which uses the name Create kept.
 * WrappedLine writes into the same OutputFile, and the typed getters of HeaderRequests obtain host
 * answers through Ask.
 */
#include "engine/photometry/formats/format_io.h"

#include <cmath>
#include <limits>
#include <new>

#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"

namespace hv::formats {

// --- Reading -------------------------------------------------------------------------

bool InputFile::Open(const std::string& name) {
  if (!file_.Open(name, PhotometricFile::Access::Read, PhotometricFile::Disposition::OpenExisting))
    return false;
  // The offset at the end is the length. The second seek must land back on 0, or the first field
  // would be read from the end of the file. size_ is set only once both have succeeded.
  const std::int32_t end = file_.Seek(0, PhotometricFile::FromEnd);
  if (end < 0 || file_.Seek(0, PhotometricFile::FromStart) != 0) {
    file_.Close();
    return false;
  }
  size_ = end;
  return true;
}

bool InputFile::Field(std::string& out, int size, char separator) {
  // The zero fill and the c_str() below make the text end at its first zero byte, so no padding
  // reaches `out`. A failed read leaves `out` as it was.
  std::string buffer(static_cast<std::size_t>(size), '\0');
  if (!file_.ReadField(buffer.data(), size, separator)) return false;
  out.assign(buffer.c_str());
  return true;
}

bool InputFile::Token(std::string& out, int size, const char* separators) {
  std::string buffer(static_cast<std::size_t>(size), '\0');
  if (!file_.ReadToken(buffer.data(), size, separators)) return false;
  out.assign(buffer.c_str());
  return true;
}

double Atof(std::string_view text) { return ParseDouble(text); }
std::int32_t Atol(std::string_view text) { return ParseInt(text); }

bool ToSingle(double value, float& out) {
  // Tested before the cast, because converting a double beyond float's range is undefined. The
  // negated form also refuses NaN, for which every such comparison is false: 1e39 and NaN both
  // leave `out` untouched.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value);
  return true;
}

bool WholeNumber(std::string_view text, double& value) {
  std::size_t used = 0;
  value = ParseDouble(text, &used);
  // An empty field fails on used > 0, since 0 == 0 would otherwise pass. `value` is overwritten
  // even when the answer is false.
  return used > 0 && used == text.size();
}

float ToRadians(float degrees) { return degrees * kDegreesToRadians; }
float ToDegrees(float radians) { return radians * kRadiansToDegrees; }

bool Ascending(const std::vector<float>& list) {
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!(list[i] > list[i - 1])) return false;
  // NaN between neighbours already failed above, but {0, infinity} ascends and a single NaN has no
  // neighbour. An empty list passes.
  for (float v : list)
    if (!std::isfinite(v)) return false;
  return true;
}

void CopyPlane(MatrixTable& t, std::int32_t target, std::int32_t source) {
  for (std::int32_t s = 0; s < t.NumberOfSites(); ++s) t.at(target, s) = t.at(source, s);
}

void AppendPlane(MatrixTable& t, float azimuth, std::int32_t source) {
  const auto nS = static_cast<std::size_t>(t.NumberOfSites());
  // Planes lie one after the other, nS values each: with 19 sites, plane 2 starts at 38. Indexing
  // stays valid when push_back moves the storage, where a kept pointer or iterator would not. The
  // azimuth is not sorted in, so callers append in ascending order.
  const auto from = static_cast<std::size_t>(source) * nS;
  t.azimuths.push_back(azimuth);
  for (std::size_t s = 0; s < nS; ++s) t.intensities.push_back(t.intensities[from + s]);
}

double TableFlux(const MatrixTable& t) {
  const std::int32_t nA = t.NumberOfAzimuths(), nS = t.NumberOfSites();
  if (nA < 2 || nS < 2) return 0;
  const std::vector<float>& phi = t.azimuths;
  // Expects radians from 0 to a full turn. In degrees, for planes 0, 90, 180, 270, 360, plane 1
  // weighs (180 - 0) / 2 = 90 and the last (360 - 270 + 90) / 2 = 90, so planes 1 to 4 add up to
  // 360. Plane 0 is left out because it is the last plane again.
  auto weight = [&](std::int32_t j) -> double {
    if (j == nA - 1)
      return (static_cast<double>(kTwoPi) - phi[static_cast<std::size_t>(nA - 2)] + phi[1]) / 2;
    return (static_cast<double>(phi[static_cast<std::size_t>(j + 1)]) -
            phi[static_cast<std::size_t>(j - 1)]) / 2;
  };
  double flux = 0;
  for (std::int32_t i = 1; i < nS; ++i) {
    const double g0 = t.sites[static_cast<std::size_t>(i - 1)];
    const double g1 = t.sites[static_cast<std::size_t>(i)];
    double planes = 0;
    for (std::int32_t j = 1; j < nA; ++j)
      planes += weight(j) * (static_cast<double>(t.at(j, i - 1)) + t.at(j, i)) / 2;
    // The cosine difference is the zone's solid angle per radian of azimuth. A constant intensity
    // of 1 over sites 0 to pi gives 2 * 2 pi = 4 pi.
    flux += (std::cos(g0) - std::cos(g1)) * planes;
  }
  return flux;
}

// --- Exporting ---------------------------------------------------------------------------

Status BeginExport(const Matrix& matrix, const Text& filename) {
  // Done before the loaded check, so the name is recorded for a refused matrix too.
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (!matrix.Loaded()) return Fail(Code::MatrixNotLoaded);
  return Status();
}

Status OutputFile::Create(const Text& filename) {
  name_ = Utf16ToUtf8(filename.value_or(std::u16string()));
  return CheckSaveTarget(name_, storage::Existing::Replace, kMatrixSource);
}

// The try covers the whole body, so running out of memory becomes a status. A failed append leaves
// the gathered bytes unchanged.
Status OutputFile::Write(std::string_view bytes) try {
  bytes_.append(bytes);
  return Status();
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Status OutputFile::Commit() { return SaveWholeFile(name_, bytes_, storage::Existing::Replace, kMatrixSource); }

Status OutputFile::Line(std::string_view bytes) {
  HV_TRY(Write(bytes));
  return Write("\r\n");
}

// Trailing blanks count towards the width. With width 78 and items of 5 characters, 15 fill 75 and
// the sixteenth would reach 80, so it starts a new line; a line of exactly 78 is kept.
Status WrappedLine::Item(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // A number longer than a whole line goes on a line of its own, never after
  // an empty one.
  if (count_ > 0 && count_ + length > width_) {
    HV_TRY(out_.Write("\r\n"));
    count_ = 0;
  }
  HV_TRY(out_.Write(text));
  count_ += length;
  return Status();
}

std::string Fixed(double value, int decimals) { return FormatFixed(value, decimals); }
std::string Int(std::int64_t value) { return FormatInt(value); }

// The lambdas hold `value` by reference and it is returned straight after, so this relies on Raise
// finishing its calls before it returns. An ExportEvent without a case here would hand back the
// preset without asking anyone.
Variant HeaderRequests::Ask(std::string_view key, std::int32_t index, Variant preset) {
  Variant value = std::move(preset);
  // Qualified because the member function Text hides the type inside this class.
  const hv::Text name = T(key);
  const auto version = version_;
  switch (event_) {
    case ExportEvent::IES:
      matrix_.Events().Raise([&](IMatrixEvent_& s) {
        s.DefineToExportIES(name, index, static_cast<hvIESVersion>(version), value);
      });
      break;
    case ExportEvent::LDT:
      matrix_.Events().Raise([&](IMatrixEvent_& s) {
        s.DefineToExportLDT(name, index, static_cast<hvLDTVersion>(version), value);
      });
      break;
    case ExportEvent::CEN:
      matrix_.Events().Raise([&](IMatrixEvent_& s) { s.DefineToExportCEN(name, index, value); });
      break;
    case ExportEvent::CIB:
      matrix_.Events().Raise([&](IMatrixEvent_& s) { s.DefineToExportCIB(name, index, value); });
      break;
    case ExportEvent::INR:
      matrix_.Events().Raise([&](IMatrixEvent_& s) { s.DefineToExportINR(name, index, value); });
      break;
    case ExportEvent::PHL:
      matrix_.Events().Raise([&](IMatrixEvent_& s) { s.DefineToExportPHL(name, index, value); });
      break;
    case ExportEvent::CIE:
      matrix_.Events().Raise([&](IMatrixEvent_& s) { s.DefineToExportCIE(name, index, value); });
      break;
    case ExportEvent::CDF:
      matrix_.Events().Raise([&](IMatrixEvent_& s) { s.DefineToExportCDF(name, index, value); });
      break;
  }
  return value;
}

Result<std::int32_t> HeaderRequests::Integer(std::string_view key, std::int32_t index,
                                             Variant preset,
                                             const std::function<bool(std::int32_t)>& accept) {
  HV_ASSIGN(const std::int32_t v, Ask(key, index, std::move(preset)).ToInt32());
  // An empty `accept` admits every value that converted.
  if (accept && !accept(v)) return Code::E_INVALIDARG;
  return v;
}

Result<float> HeaderRequests::Real(std::string_view key, std::int32_t index, Variant preset,
                                   const std::function<bool(float)>& accept) {
  HV_ASSIGN(const float v, Ask(key, index, std::move(preset)).ToFloat());
  if (accept && !accept(v)) return Code::E_INVALIDARG;
  return v;
}

Result<std::string> HeaderRequests::Text(std::string_view key, std::int32_t index,
                                         Variant preset) {
  HV_ASSIGN(const hv::Text v, Ask(key, index, std::move(preset)).ToText());
  std::string bytes = Utf16ToCp1252(v.value_or(std::u16string()));
  // Replaced one for one, so CR LF becomes two blanks and the length stays the same. A null text
  // gives an empty string.
  for (char& c : bytes)
    if (c == '\r' || c == '\n') c = ' ';
  return bytes;
}

Result<std::int32_t> HeaderRequests::Count(std::string_view key, std::int32_t index) {
  // The preset 0 fails its own check, so a host has to answer: left alone, the request ends the
  // export with E_INVALIDARG.
  return Integer(key, index, std::int32_t{0}, [](std::int32_t v) { return v == -1 || v >= 1; });
}

Result<std::vector<float>> HeaderRequests::Angles(std::string_view key, std::int32_t count,
                                                  std::vector<float> automatic) {
  if (count == -1) return automatic;
  // The preset is an empty Variant, so an unanswered request holds no FloatArray and is refused
  // below.
  const Variant v = Ask(key, -1, Variant());
  if (!v.Holds<FloatArray>()) return Code::E_INVALIDARG;
  const FloatArray& a = v.Get<FloatArray>();
  if (a.counts.size() != 1 || a.values.size() != static_cast<std::size_t>(count) ||
      a.counts[0] != count)
    return Code::E_INVALIDARG;
  return a.values;
}

Result<float> IntensityAtDegrees(const Matrix& matrix, float azimuth, float site) {
  return matrix.IntensityByInterpolation_(hvLinearInterpolation, ToRadians(azimuth),
                                          ToRadians(site), true);
}

std::vector<float> DegreesOf(const std::vector<float>& radians, std::size_t count) {
  std::vector<float> out;
  out.reserve(count);
  // A list shorter than `count` gives a shorter result, without padding.
  for (std::size_t i = 0; i < count && i < radians.size(); ++i) out.push_back(ToDegrees(radians[i]));
  return out;
}

}  // namespace hv::formats
