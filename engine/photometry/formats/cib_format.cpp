// CIBSE TM14 files ("CIBSE/1"): eight text lines, then numbers separated by
// blanks, commas or line ends. The file carries the design attitude (the tilt
// during measurement) and may hold only part of the circle of C planes; the
// reader completes the layouts it knows to 0..360.
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/rotation.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

using namespace formats;

constexpr int kTokenBuffer = 80;
constexpr float kTolerance = 0.0001f;  // degrees

bool Near(float a, float b) { return std::fabs(a - b) < kTolerance; }

// The planes of the file in degrees with their intensities, and the rebuilt
// circle: each output plane names its angle and the file plane it takes.
struct Circle {
  std::vector<float> degrees;
  std::vector<std::int32_t> source;
  void Add(float d, std::int32_t s) {
    degrees.push_back(d);
    source.push_back(s);
  }
};

// The first file plane within the tolerance of `angle`, or -1.
std::int32_t Find(const std::vector<float>& c, float angle) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (Near(c[i], angle)) return static_cast<std::int32_t>(i);
  return -1;
}

Status Complete(const std::vector<float>& c, Circle& out) {
  const auto n = static_cast<std::int32_t>(c.size());
  const float f = c.front(), l = c.back();
  auto C = [&c](std::int32_t i) { return c[static_cast<std::size_t>(i)]; };
  if (n == 1) {  // one plane for the whole circle, whatever its angle
    out.Add(0, 0);
    out.Add(360, 0);
  } else if (Near(f, 0) && Near(l, 90)) {  // a quarter: mirrored about 90, then 180
    for (std::int32_t i = 0; i < n; ++i) out.Add(C(i), i);
    for (std::int32_t i = n - 2; i >= 0; --i) out.Add(180 - C(i), i);
    const auto half = static_cast<std::int32_t>(out.degrees.size());
    for (std::int32_t i = half - 2; i >= 0; --i)
      out.Add(360 - out.degrees[static_cast<std::size_t>(i)], out.source[static_cast<std::size_t>(i)]);
  } else if (Near(f, 0) && Near(l, 180)) {  // a half on the 0-180 plane
    for (std::int32_t i = 0; i < n; ++i) out.Add(C(i), i);
    for (std::int32_t i = n - 2; i >= 0; --i) out.Add(360 - C(i), i);
  } else if (Near(f, 0) && std::fabs(l) > 180.0001f && std::fabs(l) < 360.0001f) {  // a full circle
    for (std::int32_t i = 0; i < n; ++i) out.Add(C(i), i);
    if (!Near(l, 360)) out.Add(360, 0);
  } else if (Near(f, 90) && Near(l, 270)) {  // a half on the 90-270 plane
    const std::int32_t i180 = Find(c, 180);
    if (i180 < 0) return Invalid();
    for (std::int32_t i = i180; i >= 1; --i) out.Add(180 - C(i), i);
    for (std::int32_t i = 0; i < n; ++i) out.Add(C(i), i);
    for (std::int32_t i = n - 2; i >= i180; --i) out.Add(540 - C(i), i);
  } else if (Near(f, 270) && Near(l, 90)) {  // the same half, stored through 0
    const std::int32_t i0 = Find(c, 0);
    if (i0 < 0) return Invalid();
    for (std::int32_t i = i0; i < n; ++i) out.Add(C(i), i);  // 0 to 90
    for (std::int32_t i = n - 2; i >= i0; --i) out.Add(180 - C(i), i);  // above 90 to 180
    for (std::int32_t i = i0 - 1; i >= 1; --i)
      if (C(i) < 360 - kTolerance) out.Add(540 - C(i), i);  // above 180, below 270
    for (std::int32_t i = 0; i < i0; ++i) out.Add(C(i), i);  // 270 on
    if (!Near(out.degrees.back(), 360)) out.Add(360, i0);
  } else if (Near(f, 270) && Near(l, 255)) {  // a full circle stored from 270
    const std::int32_t i0 = Find(c, 0);
    if (i0 < 0) return Invalid();
    for (std::int32_t i = i0; i < n; ++i) out.Add(C(i), i);
    for (std::int32_t i = 0; i < i0; ++i) out.Add(C(i), i);
    if (!Near(out.degrees.back(), 360)) out.Add(360, i0);
  } else {
    return Invalid();
  }
  return Status();
}

// The design attitude in degrees, whatever the settings' angle unit.
float AttitudeDegrees(const Matrix& m) {
  const float v = m.InclinationInLaboratory();
  return EngineSetting().AngleUnit() == hvDegrees ? v : ToDegrees(v);
}

}  // namespace

Status ReadCIB(const std::string& filename, MatrixTable& scratch) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);
  for (int i = 0; i < 8; ++i)
    if (!in.SkipLine()) return Invalid();
  std::string token;
  auto next = [&]() { return in.Token(token, kTokenBuffer, " ,"); };

  double header[11];
  std::int32_t whole[11];
  for (int i = 0; i < 11; ++i) {
    if (!next()) return Invalid();
    header[i] = Atof(token);
    whole[i] = Atol(token);
  }
  if (whole[1] != 1 || whole[9] < 1 || whole[10] < 1) return Invalid();
  float attitude;
  if (!ToSingle(header[8], attitude)) return Invalid();
  const std::int64_t nS = whole[9], nA = whole[10];
  if (!in.CanHold(nS + nA + nA * nS)) return Invalid();

  std::vector<float> sites(static_cast<std::size_t>(nS)), planes(static_cast<std::size_t>(nA));
  std::vector<float> values(static_cast<std::size_t>(nA * nS));
  for (auto* list : {&sites, &planes, &values})
    for (float& v : *list)
      if (!next() || !ToSingle(Atof(token), v)) return Invalid();

  Circle circle;
  HV_TRY(Complete(planes, circle));
  MatrixTable t;
  t.Symmetry = hvNoSymmetry;
  t.InclinationInLaboratory = attitude * 0.0174532925f;
  for (float s : sites) t.sites.push_back(ToRadians(s));
  for (float d : circle.degrees) t.azimuths.push_back(ToRadians(d));
  if (!Ascending(t.azimuths) || !Ascending(t.sites)) return Invalid();
  t.intensities.reserve(circle.source.size() * sites.size());
  for (std::int32_t p : circle.source)
    for (std::size_t s = 0; s < sites.size(); ++s)
      t.intensities.push_back(values[static_cast<std::size_t>(p) * sites.size() + s]);
  scratch = std::move(t);
  return Status();
}

Status ExportToCIB(Matrix& matrix, const Text& Filename) {
  HV_TRY(BeginExport(matrix, Filename));
  const MatrixTable& t = matrix.Table_();
  OutputFile out;
  HV_TRY(out.Create(Filename));
  HeaderRequests ask(matrix, ExportEvent::CIB);

  HV_TRY(out.Line("CIBSE/1"));
  for (const char* key : {"NUMBER", "CATALOG", "LUMDESC", "LAMPDESC", "LAMPDESC2"}) {
    HV_ASSIGN(const std::string text, ask.Text(key, -1));
    HV_TRY(out.Line(text));
  }
  HV_TRY(out.Line(""));
  HV_TRY(out.Line(""));
  auto notNegative = [](float v) { return v >= 0; };
  auto notNegativeInt = [](std::int32_t v) { return v >= 0; };
  HV_ASSIGN(const std::int32_t lamps,
            ask.Integer("NLAMPS", -1, std::int32_t{1}, [](std::int32_t v) { return v >= 1; }));
  HV_ASSIGN(const float width, ask.Real("WIDTH", -1, 0.0f, notNegative));
  HV_ASSIGN(const float length, ask.Real("LENGTH", -1, 0.0f, notNegative));
  HV_ASSIGN(const float height, ask.Real("HEIGHT", -1, 0.0f, notNegative));
  HV_TRY(out.Line(Int(lamps) + " 1 " + Fixed(width, 1) + "  " + Fixed(length, 1) + " " + Fixed(height, 1)));
  HV_ASSIGN(const float ballast, ask.Real("BALLASTFACTOR", -1, 1.0f, [](float v) { return v > 0; }));
  HV_ASSIGN(const std::int32_t power, ask.Integer("INPUTPOWER", -1, std::int32_t{0}, notNegativeInt));
  HV_ASSIGN(const std::int32_t va, ask.Integer("INPUTVA", -1, std::int32_t{0}, notNegativeInt));
  HV_TRY(out.Line(Fixed(ballast, 1) + " " + Int(power) + "  " + Int(va)));
  HV_ASSIGN(const float attitude, ask.Real("DESIGN ATTITUDE", 0, AttitudeDegrees(matrix)));
  HV_TRY(out.Line(Fixed(attitude, 1)));

  HV_ASSIGN(const std::int32_t ngammas, ask.Count("NGAMMAS"));
  HV_ASSIGN(const std::int32_t nplans, ask.Count("NPLANS"));
  // The matrix's own gammas: all of them when they end at 90 or 180, else up to
  // the first at 90; sites that do neither cannot be written as gammas.
  std::size_t ownGammas = 0;
  if (ngammas == -1) {
    const float last = t.sites.back();
    if (std::fabs(last - kPi) < 0.001f || std::fabs(last - kHalfPi) < 0.001f) {
      ownGammas = t.sites.size();
    } else {
      for (std::size_t s = 0; s < t.sites.size() && ownGammas == 0; ++s)
        if (std::fabs(t.sites[s] - kHalfPi) < 0.001f) ownGammas = s + 1;
      if (ownGammas == 0) return Code::E_INVALIDARG;
    }
  }
  HV_ASSIGN(const std::vector<float> gammas, ask.Angles("GAMMAS", ngammas, DegreesOf(t.sites, ownGammas)));
  HV_ASSIGN(const std::vector<float> planes,
            ask.Angles("PLANS", nplans, DegreesOf(t.azimuths, t.azimuths.size())));

  HV_TRY(out.Line(Int(static_cast<std::int64_t>(gammas.size())) + " " +
                  Int(static_cast<std::int64_t>(planes.size()))));
  for (const auto* list : {&gammas, &planes}) {
    WrappedLine line(out);
    for (float a : *list) HV_TRY(line.Item(Fixed(a, 0) + " "));
    HV_TRY(line.End());
  }
  for (float c : planes) {
    WrappedLine line(out);
    for (float g : gammas) {
      HV_ASSIGN(const float value, IntensityAtDegrees(matrix, c, g));
      HV_TRY(line.Item(Fixed(value, 0) + " "));
    }
    HV_TRY(line.End());
  }
  HV_TRY(out.Line("100 0 0 0"));
  return out.Commit();
}

}  // namespace hv
