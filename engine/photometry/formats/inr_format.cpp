// INR tables: thirteen text lines, then a symmetry code, the gamma step and
// count, the plane step and count, and the intensities of the planes the code
// keeps. The angles are built from the steps; the missing planes are mirrored
// in, and the matrix keeps the symmetry the code names.
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/rotation.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"

namespace hv {
namespace {

using namespace formats;

constexpr int kFieldBuffer = 80;

bool Near(float a, float b) { return std::fabs(a - b) < 0.0001f; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Appends `sum` - C for the planes from `from` down to `to`.
void AppendMirrors(std::vector<float>& a, std::int32_t from, std::int32_t to, float sum) {
  for (std::int32_t i = from; i >= to; --i) a.push_back(sum - a[static_cast<std::size_t>(i)]);
}

}  // namespace

Status ReadINR(const std::string& filename, MatrixTable& scratch) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);
  for (int i = 0; i < 13; ++i)
    if (!in.SkipLine()) return Invalid();
  std::string field[5];
  for (std::string& f : field)
    if (!in.Field(f, kFieldBuffer, ' ')) return Invalid();

  const std::string code = Upper(field[0]);
  std::int32_t symmetry;
  if (code == "NO") symmetry = hvNoSymmetry;
  else if (code == "YY") symmetry = hvOneSymmetry0_180;
  else if (code == "XX") symmetry = hvOneSymmetry90_270;
  else if (code == "XY") symmetry = hvTwoSymmetry;
  else return Invalid();
  float gammaStep, planeStep;
  if (!ToSingle(Atof(field[1]), gammaStep) || !ToSingle(Atof(field[3]), planeStep)) return Invalid();
  const std::int32_t ncon = Atol(field[2]), nfile = Atol(field[4]);
  if (!(gammaStep >= 0.00001f) || !(planeStep >= 0.00001f) || ncon < 1 || nfile < 1) return Invalid();
  // Up to four times the file's planes after completion, each plane NCON values.
  if (!in.CanHold(static_cast<std::int64_t>(nfile) * ncon)) return Invalid();

  MatrixTable t;
  t.Symmetry = symmetry;
  for (std::int32_t i = 0; i < ncon; ++i) t.sites.push_back(ToRadians(static_cast<float>(i) * gammaStep));
  const float first = symmetry == hvOneSymmetry90_270 || symmetry == hvTwoSymmetry ? 90.0f : 0.0f;
  std::vector<float>& a = t.azimuths;
  for (std::int32_t j = 0; j < nfile; ++j) a.push_back(ToRadians(first + static_cast<float>(j) * planeStep));

  // Complete the azimuths by the range of the file's planes.
  const std::int32_t n = nfile;
  if (Near(a.front(), 0) && Near(a.back(), kHalfPi)) AppendMirrors(a, n - 2, 0, kPi);
  if (Near(a.front(), 0) && Near(a.back(), kPi)) {
    AppendMirrors(a, static_cast<std::int32_t>(a.size()) - 2, 0, kTwoPi);
  } else if (Near(a.front(), kHalfPi) && Near(a.back(), kThreeHalfPi)) {
    const std::int32_t k = t.FindPlane(kPi);
    if (k < 0) return Fail(Code::AzimuthDataCorrupted);
    AppendMirrors(a, n - 2, k, 9.424778f);
    std::vector<float> front;
    for (std::int32_t i = k; i >= 1; --i) front.push_back(kPi - a[static_cast<std::size_t>(i)]);
    a.insert(a.begin(), front.begin(), front.end());
  } else if (Near(a.front(), kHalfPi)) {
    std::vector<float> front;
    for (std::int32_t i = n - 1; i >= 1; --i) front.push_back(kPi - a[static_cast<std::size_t>(i)]);
    a.insert(a.begin(), front.begin(), front.end());
    AppendMirrors(a, static_cast<std::int32_t>(a.size()) - 2, 0, kTwoPi);
  }
  if (!in.SkipLine()) return Invalid();

  const auto rows = static_cast<std::int32_t>(a.size());
  t.intensities.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(ncon), 0.0f);
  // Every plane the completion needs is looked up by angle, and must be there.
  auto row = [&t](float angle, std::int32_t& r) {
    r = t.FindPlane(angle);
    return r >= 0;
  };
  std::int32_t start = 0;
  if (symmetry == hvOneSymmetry90_270 || symmetry == hvTwoSymmetry)
    if (!row(kHalfPi, start)) return Fail(Code::AzimuthDataCorrupted);
  if (start + n > rows) return Invalid();
  std::string value;
  for (std::int32_t p = start; p < start + n; ++p) {
    for (std::int32_t s = 0; s < ncon; ++s) {
      if (!in.Field(value, kFieldBuffer, ' ')) return Invalid();
      double v = 0;
      if (!value.empty() && !WholeNumber(value, v)) return Invalid();  // a blank line is 0
      if (!ToSingle(v, t.at(p, s))) return Invalid();
    }
  }

  auto copy = [&](std::int32_t target, std::int32_t source) {
    if (target < 0 || target >= rows || source < 0 || source >= rows) return false;
    CopyPlane(t, target, source);
    return true;
  };
  std::int32_t i90 = -1, i180 = -1, i270 = -1;
  switch (symmetry) {
    case hvOneSymmetry0_180:
      if (!row(kPi, i180)) return Fail(Code::AzimuthDataCorrupted);
      for (std::int32_t j = i180 + 1; j < rows; ++j)
        if (!copy(j, rows - 1 - j)) return Invalid();
      break;
    case hvOneSymmetry90_270:
      if (!row(kThreeHalfPi, i270) || !row(kHalfPi, i90) || !row(kPi, i180))
        return Fail(Code::AzimuthDataCorrupted);
      for (std::int32_t j = i270 + 1; j < rows; ++j)
        if (!copy(j, 2 * i270 - j)) return Invalid();
      for (std::int32_t j = 0; j < i90; ++j)
        if (!copy(j, i180 - j)) return Invalid();
      break;
    case hvTwoSymmetry:
      if (!row(kHalfPi, i90) || !row(kPi, i180)) return Fail(Code::AzimuthDataCorrupted);
      for (std::int32_t j = 0; j < i90; ++j)
        if (!copy(j, 2 * i90 - j)) return Invalid();
      for (std::int32_t j = i180 + 1; j < rows; ++j)
        if (!copy(j, rows - 1 - j)) return Invalid();
      break;
    default:
      break;
  }
  if (std::fabs(a.back() - kTwoPi) > 0.0001f) AppendPlane(t, kTwoPi, 0);
  if (!Ascending(t.azimuths) || !Ascending(t.sites)) return Invalid();
  scratch = std::move(t);
  return Status();
}

Status ExportToINR(Matrix& matrix, const Text& Filename) {
  HV_TRY(BeginExport(matrix, Filename));
  const MatrixTable& t = matrix.Table_();
  OutputFile out;
  HV_TRY(out.Create(Filename));
  HeaderRequests ask(matrix, ExportEvent::INR);
  HV_TRY(out.Line("CEN"));
  HV_ASSIGN(const std::int32_t tag, ask.Integer("TAG", -1, std::int32_t{0}, [](std::int32_t v) { return v >= 0; }));
  HV_TRY(out.Line(Int(tag)));
  HV_ASSIGN(const std::int32_t nplans, ask.Count("NPLANS"));
  HV_ASSIGN(const std::int32_t ngammas, ask.Count("NGAMMAS"));
  HV_ASSIGN(const std::vector<float> planes,
            ask.Angles("PLANS", nplans, DegreesOf(t.azimuths, t.azimuths.size() - 1)));
  HV_ASSIGN(const std::vector<float> gammas, ask.Angles("GAMMAS", ngammas, DegreesOf(t.sites, t.sites.size())));
  for (float c : planes) HV_TRY(out.Line(Fixed(c, 0)));
  for (float g : gammas) HV_TRY(out.Line(Fixed(g, 0)));
  for (float c : planes) {
    for (float g : gammas) {
      HV_ASSIGN(const float value, IntensityAtDegrees(matrix, c, g));
      HV_TRY(out.Line(Fixed(value, 2)));
    }
  }
  return out.Commit();
}

}  // namespace hv
