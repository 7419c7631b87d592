// PHILLUM keyword files: the keywords LAFLUX, SYMPLANE, NCON, NPLA, CONA,
// PLANA and ITABLE, in that order, each followed by "=" and its values;
// anything around them is passed over. SYMPLANE names which part of the
// circle the file holds (2: the half 90-270, 3: one plane, 4: the whole
// circle, 5: a quadrant). The exporter writes the same keywords, so that its
// files read back.
#include <cmath>
#include <string>
#include <vector>

#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"

namespace hv {
namespace {

using namespace formats;

constexpr int kTokenBuffer = 80;
constexpr const char* kValueSeparators = " \t,";

class PhlReader {
 public:
  explicit PhlReader(InputFile& in) : in_(in) {}

  // Goes on to the first token that begins with `keyword` (case counts).
  bool Find(std::string_view keyword) {
    for (;;) {
      if (!in_.Token(token_, kTokenBuffer, "=")) return false;
      if (token_.compare(0, keyword.size(), keyword) == 0) return true;
    }
  }
  bool Value() { return in_.Token(token_, kTokenBuffer, kValueSeparators); }
  bool Real(float& v) { return Value() && ToSingle(Atof(token_), v); }
  bool Integer(std::int32_t& v) {
    if (!Value()) return false;
    v = Atol(token_);
    return true;
  }

 private:
  InputFile& in_;
  std::string token_;
};

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

}  // namespace

Status ReadPHILLUM(const std::string& filename, MatrixTable& scratch) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);
  PhlReader r(in);
  float laflux;
  std::int32_t symplane = 0, ncon = 0, npla = 0;
  if (!r.Find("LAFLUX") || !r.Real(laflux)) return Invalid();  // read, not used
  if (!r.Find("SYMPLANE") || !r.Integer(symplane)) return Invalid();
  if (symplane < 2 || symplane > 5) return Invalid();
  if (!r.Find("NCON") || !r.Integer(ncon) || ncon < 1) return Invalid();
  if (!r.Find("NPLA") || !r.Integer(npla) || npla < 1) return Invalid();
  if (symplane == 3 && npla != 1) return Invalid();
  const std::int64_t nS = ncon, nA = npla;
  if (!in.CanHold(nS + nA + nS * nA)) return Invalid();

  std::vector<float> sites(static_cast<std::size_t>(nS)), c(static_cast<std::size_t>(nA));
  std::vector<float> values(static_cast<std::size_t>(nS * nA));
  if (!r.Find("CONA")) return Invalid();
  for (float& s : sites)
    if (!r.Real(s)) return Invalid();
  if (!r.Find("PLANA")) return Invalid();
  for (float& a : c)
    if (!r.Real(a)) return Invalid();
  if (!r.Find("ITABLE")) return Invalid();
  for (float& v : values)
    if (!r.Real(v)) return Invalid();

  // The whole circle: each plane's angle in degrees and the file plane it takes.
  std::vector<float> deg;
  std::vector<std::int32_t> from;
  auto add = [&](float d, std::int32_t f) { deg.push_back(d), from.push_back(f); };
  auto C = [&c](std::int32_t i) { return c[static_cast<std::size_t>(i)]; };
  const std::int32_t n = npla;
  switch (symplane) {
    case 2: {
      // The half 90-270 mirrored about the 90-270 line: below 90 from the
      // planes between 90 and 180, above 270 from those between 180 and 270.
      std::int32_t k = -1;
      for (std::int32_t i = 0; i < n && k < 0; ++i)
        if (Near(C(i), 180, 0.00001f)) k = i;
      if (k < 0) return Invalid();
      for (std::int32_t j = 0; j < k; ++j) add(180 - C(k - j), k - j);
      if (!deg.empty() && !Near(deg.front(), 0, 0.0001f)) return Invalid();
      if (deg.empty() && !Near(C(0), 0, 0.0001f)) return Invalid();
      for (std::int32_t i = 0; i < n; ++i) add(C(i), i);
      for (std::int32_t j = 0; j <= n - k - 2; ++j) add(540 - C(n - j - 2), n - j - 2);
      break;
    }
    case 3:
      if (!Near(C(0), 0, 0.0001f)) return Invalid();
      add(0, 0);
      add(360, 0);
      break;
    case 4:
      if (!Near(C(0), 0, 0.0001f)) return Invalid();
      for (std::int32_t i = 0; i < n; ++i) add(C(i), i);
      break;
    case 5: {
      if (!Near(C(0), 0, 0.0001f)) return Invalid();
      for (std::int32_t i = 0; i < n; ++i) add(C(i), i);
      // About 90, then 180, then 270: each plane with the intensities of the
      // plane it mirrors.
      const float sums[3] = {180, 360, 540};
      for (int m = 0; m < 3; ++m) {
        const auto base = static_cast<std::int32_t>(deg.size());
        for (std::int32_t j = 0; j <= n - 2; ++j) {
          const auto src = static_cast<std::size_t>(base - j - 2);
          add(sums[m] - deg[src], from[src]);
        }
      }
      break;
    }
    default:
      return Invalid();
  }
  // The matrix covers the whole circle: a file that stops short of 360 gets
  // its first plane again there.
  if (!Near(deg.back(), 360, 0.0001f)) add(360, from.front());

  MatrixTable t;
  t.Symmetry = hvNoSymmetry;
  for (float s : sites) t.sites.push_back(s * 0.0174532925f);
  for (float d : deg) t.azimuths.push_back(ToRadians(d));
  if (!Ascending(t.azimuths) || !Ascending(t.sites)) return Invalid();
  t.intensities.reserve(from.size() * sites.size());
  for (std::int32_t p : from)
    for (std::size_t s = 0; s < sites.size(); ++s)
      t.intensities.push_back(values[static_cast<std::size_t>(p) * sites.size() + s]);
  scratch = std::move(t);
  return Status();
}

Status ExportToPHL(Matrix& matrix, const Text& Filename) {
  HV_TRY(BeginExport(matrix, Filename));
  const MatrixTable& t = matrix.Table_();
  OutputFile out;
  HV_TRY(out.Create(Filename));
  HeaderRequests ask(matrix, ExportEvent::PHL);
  HV_ASSIGN(const std::int32_t tag, ask.Integer("TAG", -1, std::int32_t{0}, [](std::int32_t v) { return v >= 0; }));
  HV_ASSIGN(const std::int32_t nplans, ask.Count("NPLANS"));
  HV_ASSIGN(const std::int32_t ngammas, ask.Count("NGAMMAS"));
  HV_ASSIGN(const std::vector<float> planes,
            ask.Angles("PLANS", nplans, DegreesOf(t.azimuths, t.azimuths.size() - 1)));
  HV_ASSIGN(const std::vector<float> gammas, ask.Angles("GAMMAS", ngammas, DegreesOf(t.sites, t.sites.size())));
  std::vector<float> values;
  values.reserve(planes.size() * gammas.size());
  for (float c : planes) {
    for (float g : gammas) {
      HV_ASSIGN(const float value, IntensityAtDegrees(matrix, c, g));
      values.push_back(value);
    }
  }

  // The whole circle but its closing plane, which the reader puts back.
  HV_TRY(out.Line("TAG=" + Int(tag)));
  HV_TRY(out.Line("LAFLUX=1000"));
  HV_TRY(out.Line("SYMPLANE=4"));
  HV_TRY(out.Line("NCON=" + Int(static_cast<std::int64_t>(gammas.size()))));
  HV_TRY(out.Line("NPLA=" + Int(static_cast<std::int64_t>(planes.size()))));
  auto list = [&out](const char* keyword, const std::vector<float>& numbers) -> Status {
    const std::string head = std::string(keyword) + "=";
    HV_TRY(out.Write(head));
    WrappedLine line(out, static_cast<int>(head.size()));
    for (float v : numbers) HV_TRY(line.Item(Fixed(v, 2) + " "));
    return line.End();
  };
  HV_TRY(list("CONA", gammas));
  HV_TRY(list("PLANA", planes));
  HV_TRY(list("ITABLE", values));
  return out.Commit();
}

}  // namespace hv
