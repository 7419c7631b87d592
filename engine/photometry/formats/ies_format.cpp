// IES LM-63 files (the 1995 edition, and files that carry the 2002 or 2019
// edition's first line). The engine's C planes are turned against the IES
// horizontal angles H, and the turn depends on the file's edition:
//   1995 convention: C = H + 90 (less 360 from 360 on), H = C + 270;
//   older files:     C = 90 - H (plus 360 below 0),   H = 90 - C.
// Vertical angles are the engine's sites unchanged.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/rotation.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"
#include "engine/photometry/interpolation.h"

namespace hv {
namespace {

using namespace formats;

constexpr const char* kSeparators = " \t,";
constexpr int kTokenBuffer = 80;
// Keyword lines before TILT= hold at most 198 characters.
constexpr int kLineBuffer = 200;
constexpr float kAngleTolerance = 0.0001f;  // degrees, on the horizontal angles

bool Near(float a, float b, float tolerance = kAngleTolerance) { return std::fabs(a - b) < tolerance; }

// "nan" and "inf" (any case, after a sign) are what the C conversion reads as
// no finite number; the numbers here read them as none, that is 0. A multiplier
// written so would silently darken the whole table: it is a damaged file.
bool SpellsNonFinite(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  std::string word(token.substr(0, 3));
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return word == "nan" || word == "inf";
}

// The first token names the edition; the 1995 convention holds from 1995 on.
bool ModernEdition(std::string token) {
  for (char& c : token)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return token == "IESNA:LM-63-1995" || token == "IESNA:LM-63-2002" || token == "IES:LM-63-2019";
}

// The next number of the numeric part: runs of separators and blank lines
// only separate numbers.
bool NextNumber(InputFile& in, std::string& token) {
  for (;;) {
    if (!in.Token(token, kTokenBuffer, kSeparators)) return false;
    if (!token.empty()) return true;
  }
}

// The candela groups of the file, one per horizontal angle, NV values each.
struct Groups {
  std::int32_t nv = 0;
  std::vector<float> angles;  // horizontal angles, degrees
  std::vector<float> values;  // group h at h * nv

  std::int32_t count() const { return static_cast<std::int32_t>(angles.size()); }
  // Inserts `angle` before position p, its group interpolated linearly
  // between the groups either side; refused when p has no neighbour on a side.
  Status Insert(std::int32_t p, float angle) {
    if (p <= 0 || p >= count()) return Invalid();
    const auto at = static_cast<std::size_t>(p);
    const auto n = static_cast<std::size_t>(nv);
    std::vector<float> group(n);
    for (std::size_t v = 0; v < n; ++v)
      if (!LinearInterpolation(angle, angles[at - 1], angles[at], values[(at - 1) * n + v],
                               values[at * n + v], group[v]))
        return Fail(Code::InterpolationError);
    angles.insert(angles.begin() + p, angle);
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(at * n), group.begin(), group.end());
    return Status();
  }
  // The position of the first angle above `limit`, or count().
  std::int32_t FirstAbove(float limit) const {
    std::int32_t p = 0;
    while (p < count() && !(angles[static_cast<std::size_t>(p)] > limit)) ++p;
    return p;
  }
  // The last position within `tolerance` of `angle`, or -1.
  std::int32_t LastNear(float angle, float tolerance) const {
    for (std::int32_t j = count() - 1; j >= 0; --j)
      if (Near(angles[static_cast<std::size_t>(j)], angle, tolerance)) return j;
    return -1;
  }
};

enum class Layout { Circular, Quadrant, Half0To180, Half90To270, Full };

// The planes the file's groups make: each plane's azimuth (degrees) and the
// group whose intensities it takes.
struct Planes {
  std::vector<float> degrees;
  std::vector<std::int32_t> group;

  explicit Planes(std::size_t n) : degrees(n, 0.0f), group(n, -1) {}
  void Set(std::int32_t p, float d, std::int32_t g) {
    degrees[static_cast<std::size_t>(p)] = d;
    group[static_cast<std::size_t>(p)] = g;
  }
  // Plane `target` mirrors plane `source` about the angle sum / 2.
  void Mirror(std::int32_t target, std::int32_t source, float sum) {
    Set(target, sum - degrees[static_cast<std::size_t>(source)], group[static_cast<std::size_t>(source)]);
  }
};

Status BuildPlanes(Layout layout, bool lm1995, Groups& g, Planes& out) {
  const auto H = [&g](std::int32_t j) { return g.angles[static_cast<std::size_t>(j)]; };
  switch (layout) {
    case Layout::Circular: {
      out = Planes(2);
      out.Set(0, 0, 0);
      out.Set(1, 360, 0);
      return Status();
    }
    case Layout::Quadrant: {
      // 0 to 90 from the file, then mirrored about 90 and about 180.
      const std::int32_t n = g.count();
      if (!Near(H(0), 0)) return Invalid();
      out = Planes(static_cast<std::size_t>(4 * n - 3));
      for (std::int32_t j = 0; j < n; ++j) out.Set(n - 1 - j, 90 - H(j), j);
      for (std::int32_t j = 0; j <= n - 2; ++j) out.Mirror(2 * n - 2 - j, j, 180);
      for (std::int32_t j = 0; j <= 2 * n - 3; ++j) out.Mirror(4 * n - 4 - j, j, 360);
      return Status();
    }
    case Layout::Half0To180: {
      // The file's 0 to 180 become 90 to 270; below 90 and above 270 mirror
      // them about the 90-270 line.
      const std::int32_t n = g.count();
      const std::int32_t m = g.LastNear(90, 0.1f);
      if (!Near(H(0), 0) || m < 1) return Invalid();
      out = Planes(static_cast<std::size_t>(2 * n - 1));
      for (std::int32_t j = 0; j < n; ++j) out.Set(m + j, 90 + H(j), j);
      // Plane j below 90 is 90 - H[m - j]: the mirror of 90 + H[m - j].
      for (std::int32_t j = 0; j < m; ++j) out.Mirror(j, 2 * m - j, 180);
      const std::int32_t i270 = m + n - 1;
      for (std::int32_t d = 1; i270 + d < 2 * n - 1; ++d) out.Mirror(i270 + d, i270 - d, 540);
      return Status();
    }
    case Layout::Half90To270: {
      const std::int32_t n = g.count();
      out = Planes(static_cast<std::size_t>(2 * n - 1));
      for (std::int32_t j = 0; j < n; ++j) {
        if (lm1995) out.Set(j, 270 - H(n - 1 - j), n - 1 - j);
        else out.Set(j, H(j) - 90, j);
      }
      for (std::int32_t d = 1; d <= n - 1; ++d) out.Mirror(n - 1 + d, n - 1 - d, 360);
      return Status();
    }
    case Layout::Full: {
      if (!Near(H(0), 0) || !Near(H(g.count() - 1), 360)) return Invalid();
      std::int32_t k;
      if (lm1995) {
        k = g.LastNear(270, 0.1f);
        if (k < 0) {
          HV_TRY(g.Insert(g.FirstAbove(270), 270));
          k = g.LastNear(270, 0.1f);
        }
      } else {
        k = g.LastNear(90, 0.1f);
        if (k < 0) return Invalid();
      }
      const std::int32_t n = g.count();
      out = Planes(static_cast<std::size_t>(n));
      std::int32_t p = 0;
      if (lm1995) {
        for (std::int32_t j = k; j <= n - 2; ++j) out.Set(p++, H(j) - 270, j);
        for (std::int32_t j = 0; j <= k; ++j) out.Set(p++, H(j) + 90, j);
      } else {
        for (std::int32_t j = k; j >= 0; --j) out.Set(p++, 90 - H(j), j);
        for (std::int32_t j = n - 2; j >= k; --j) out.Set(p++, 450 - H(j), j);
      }
      return Status();
    }
  }
  return Invalid();
}

// Builds the whole circle of planes from the groups, as radians.
Status FillTable(Layout layout, bool lm1995, Groups& g, const std::vector<float>& vertical,
                 MatrixTable& t) {
  Planes planes(0);
  HV_TRY(BuildPlanes(layout, lm1995, g, planes));
  t = MatrixTable();
  t.Symmetry = hvNoSymmetry;
  for (float v : vertical) t.sites.push_back(ToRadians(v));
  for (float d : planes.degrees) t.azimuths.push_back(ToRadians(d));
  // Every plane must have its group, and the circle must run from 0 to 360 in
  // ascending order: other spacings of the horizontal angles have no mirror.
  if (!Ascending(t.azimuths) || !Ascending(t.sites) || std::fabs(t.azimuths.front()) > 0.00001f ||
      std::fabs(t.azimuths.back() - kTwoPi) > 0.0001f)
    return Invalid();
  t.azimuths.front() = 0;
  t.azimuths.back() = kTwoPi;
  const auto nv = static_cast<std::size_t>(g.nv);
  t.intensities.reserve(planes.group.size() * nv);
  for (std::int32_t group : planes.group) {
    if (group < 0 || group >= g.count()) return Invalid();
    const auto from = static_cast<std::size_t>(group) * nv;
    t.intensities.insert(t.intensities.end(), g.values.begin() + static_cast<std::ptrdiff_t>(from),
                         g.values.begin() + static_cast<std::ptrdiff_t>(from + nv));
  }
  return Status();
}

// --- Exporting ---

float CFromH(float h, bool lm1995) {
  if (lm1995) {
    const float c = h + 90;
    return c >= 360 ? c - 360 : c;
  }
  const float c = 90 - h;
  return c < 0 ? c + 360 : c;
}

float HFromC(float c, bool lm1995) {
  if (lm1995) {
    const float h = c + 270;
    return h >= 359.9999f ? h - 360 : h;
  }
  const float h = 90 - c;
  return h < 0 ? h + 360 : h;
}

// Keyword lines are kept within 78 characters: a longer text goes on in
// "[MORE]" lines, broken at a blank where there is one.
Status WriteKeyword(OutputFile& out, std::string_view keyword, std::string_view text) {
  constexpr std::size_t kWidth = 78;
  std::string_view key = keyword;
  std::string_view rest = text;
  do {
    const std::size_t room = kWidth - key.size() - 1;
    std::size_t take = rest.size(), skip = 0;
    if (take > room) {
      take = room;
      const std::size_t blank = rest.rfind(' ', room);
      if (blank != std::string_view::npos && blank > 0) take = blank, skip = 1;
    }
    std::string line(key);
    line += ' ';
    line += rest.substr(0, take);
    HV_TRY(out.Line(line));
    rest.remove_prefix(take + skip);
    key = "[MORE]";
  } while (!rest.empty());
  return Status();
}

}  // namespace

namespace {

// The file's table as it stands: with `absolute` the intensities are candela
// of the whole luminaire, else candela per 1000 lumen.
Status ReadTable(const std::string& filename, MatrixTable& scratch, bool& absolute) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);

  std::string token;
  if (!in.Token(token, kTokenBuffer, kSeparators)) return Invalid();
  const bool lm1995 = ModernEdition(token);

  std::string line;
  for (;;) {
    if (!in.Field(line, kLineBuffer, 0)) return Invalid();
    if (line.compare(0, 5, "TILT=") == 0) break;
  }
  if (line.compare(5, 4, "NONE") != 0) return Invalid();  // tilt data is not supported

  // Counts and the type are whole numbers (atol), the others reals (atof).
  std::string header[6];
  for (std::string& v : header)
    if (!NextNumber(in, v)) return Invalid();
  const std::int32_t lamps = Atol(header[0]);
  const double lumens = Atof(header[1]), multiplier = Atof(header[2]);
  const std::int64_t nv = Atol(header[3]), nh = Atol(header[4]), type = Atol(header[5]);
  if (nv < 1 || nh < 1 || type != 1) return Invalid();
  // Lumens per lamp of -1: absolute photometry, the values are candela of the
  // whole luminaire. Other counts of lamps or lumens must be positive.
  absolute = lumens == -1.0;
  if (lamps <= 0 || (!absolute && !(lumens > 0)) || !std::isfinite(multiplier) ||
      SpellsNonFinite(header[2]))
    return Invalid();
  for (int i = 0; i < 7; ++i)
    if (!NextNumber(in, token)) return Invalid();
  if (!in.CanHold(nv + nh + nv * nh)) return Invalid();

  std::vector<float> vertical(static_cast<std::size_t>(nv));
  Groups g;
  g.nv = static_cast<std::int32_t>(nv);
  g.angles.resize(static_cast<std::size_t>(nh));
  g.values.resize(static_cast<std::size_t>(nv * nh));
  for (float& v : vertical)
    if (!NextNumber(in, token) || !ToSingle(Atof(token), v)) return Invalid();
  for (float& h : g.angles)
    if (!NextNumber(in, token) || !ToSingle(Atof(token), h)) return Invalid();
  const double scale = absolute ? multiplier : multiplier / (lamps * lumens * 0.001);
  for (float& c : g.values)
    if (!NextNumber(in, token) || !ToSingle(Atof(token) * scale, c)) return Invalid();
  // Named by the file's own angles, before the turn and the mirrors move them.
  for (std::size_t i = 0; i < g.values.size(); ++i)
    if (g.values[i] < 0) {
      scratch.Refusal = NegativeIntensityText(g.values[i], absolute ? "cd" : "cd/klm", "H",
                                              g.angles[i / static_cast<std::size_t>(nv)], "V",
                                              vertical[i % static_cast<std::size_t>(nv)]);
      return Invalid();
    }

  // The layout of the horizontal angles decides how the circle is completed.
  const float first = g.angles.front(), last = g.angles.back();
  Layout layout;
  if (nh == 1) layout = Layout::Circular;
  else if (Near(last, 90)) layout = Layout::Quadrant;
  else if (Near(last, 180)) layout = Layout::Half0To180;
  else if (Near(first, 90) && Near(last, 270)) layout = Layout::Half90To270;
  else layout = Layout::Full;

  if (nh > 1 && g.LastNear(90, kAngleTolerance) < 0) HV_TRY(g.Insert(g.FirstAbove(89.9999f), 90));

  return FillTable(layout, lm1995, g, vertical, scratch);
}

}  // namespace

Status ReadIES(const std::string& filename, MatrixTable& scratch) {
  bool absolute = false;
  HV_TRY(ReadTable(filename, scratch, absolute));
  if (absolute) {
    // Candela of the luminaire become candela per 1000 lumen of its own flux.
    const double flux = TableFlux(scratch);
    if (!(flux > 0) || !std::isfinite(flux)) return Invalid();
    const double factor = 1000 / flux;
    for (float& c : scratch.intensities)
      if (!ToSingle(c * factor, c)) return Invalid();
  }
  return Status();
}

std::optional<double> IesLuminaireFlux(const std::string& filename) {
  MatrixTable table;
  bool absolute = false;
  if (!ReadTable(filename, table, absolute).ok() || !absolute) return std::nullopt;
  const double flux = TableFlux(table);
  if (!(flux > 0) || !std::isfinite(flux)) return std::nullopt;
  return flux;
}

Status ExportToIES(Matrix& matrix, const Text& Filename, hvIESVersion Version) {
  HV_TRY(BeginExport(matrix, Filename));
  if (Version != hvLM631995 && Version != hvBeforeLM631995) return Code::E_INVALIDARG;
  const bool lm1995 = Version == hvLM631995;
  const MatrixTable& t = matrix.Table_();
  OutputFile out;
  HV_TRY(out.Create(Filename));
  HeaderRequests ask(matrix, ExportEvent::IES, Version);

  if (lm1995) HV_TRY(out.Line("IESNA:LM-63-1995"));
  for (const char* keyword : {"[TEST]", "[DATE]", "[MANUFAC]", "[LUMCAT]", "[LUMINAIRE]", "[LAMPCAT]",
                              "[LAMP]", "[BALLASTCAT]", "[BALLAST]", "[OTHER]", "[SEARCH]"}) {
    HV_ASSIGN(const std::string text, ask.Text(keyword, -1));
    HV_TRY(WriteKeyword(out, keyword, text));
  }
  HV_TRY(out.Line("TILT=NONE"));

  HV_ASSIGN(const std::int32_t lamps, ask.Integer("<number of lamps>", -1, std::int32_t{1}));
  HV_TRY(out.Write(Int(lamps) + " "));
  HV_ASSIGN(const std::int32_t lumens, ask.Integer("<lumens per lamp>", -1, std::int32_t{1000}));
  HV_TRY(out.Write(Int(lumens) + " "));
  HV_ASSIGN(const float multiplier, ask.Real("<multiplier>", -1, 1.0f));
  HV_TRY(out.Write(Fixed(multiplier, 3) + " "));

  // Automatic vertical angles: the sites up to the last one at 90 degrees.
  HV_ASSIGN(const std::int32_t nvAsked, ask.Count("<# of vertical angles>"));
  std::int32_t nv = nvAsked;
  if (nv == -1) {
    nv = 0;
    for (std::int32_t s = t.NumberOfSites() - 1; s >= 0 && nv == 0; --s)
      if (std::fabs(t.sites[static_cast<std::size_t>(s)] - kHalfPi) < 0.001f) nv = s + 1;
    if (nv == 0) return Code::E_INVALIDARG;
  }
  HV_TRY(out.Write(Int(nv) + " "));
  HV_ASSIGN(const std::int32_t nhAsked, ask.Count("<# of horizontal angles>"));
  const std::int32_t nh = nhAsked == -1 ? t.NumberOfAzimuths() : nhAsked;
  HV_TRY(out.Write(Int(nh) + " "));
  HV_ASSIGN(const std::int32_t type,
            ask.Integer("<photometric type>", -1, std::int32_t{1},
                        [](std::int32_t v) { return v >= 1 && v <= 3; }));
  HV_TRY(out.Write(Int(type) + " "));
  HV_ASSIGN(const std::int32_t units, ask.Integer("<units type>", -1, std::int32_t{1},
                                                  [](std::int32_t v) { return v == 1 || v == 2; }));
  HV_TRY(out.Write(Int(units) + " "));
  HV_ASSIGN(const float width, ask.Real("<width>", -1, 1.0f));
  HV_TRY(out.Write(Fixed(width, 2) + " "));
  HV_ASSIGN(const float length, ask.Real("<lenghth>", -1, 1.0f));
  HV_TRY(out.Write(Fixed(length, 2) + " "));
  HV_ASSIGN(const float height, ask.Real("<height>", -1, 0.0f));
  HV_TRY(out.Line(Fixed(height, 2)));
  HV_ASSIGN(const float ballast, ask.Real("<ballast factor>", -1, 1.0f));
  HV_TRY(out.Write(Fixed(ballast, 2) + " "));
  HV_ASSIGN(const std::int32_t future, ask.Integer("<future use>", -1, std::int32_t{1}));
  HV_TRY(out.Write(Int(future) + " "));
  HV_ASSIGN(const std::int32_t watts, ask.Integer("<input watts>", -1, std::int32_t{1}));
  HV_TRY(out.Line(Int(watts)));

  HV_ASSIGN(const std::vector<float> vertical,
            ask.Angles("<vertical angles>", nvAsked,
                       DegreesOf(t.sites, static_cast<std::size_t>(nv))));
  WrappedLine verticalLine(out);
  for (float v : vertical) HV_TRY(verticalLine.Item(Fixed(v, 1) + " "));
  HV_TRY(verticalLine.End());

  std::vector<float> automatic = DegreesOf(t.azimuths, t.azimuths.size());
  if (automatic.size() >= 3)
    for (std::size_t i = 0; i + 1 < automatic.size(); ++i) automatic[i] = HFromC(automatic[i], lm1995);
  std::sort(automatic.begin(), automatic.end());
  HV_ASSIGN(const std::vector<float> horizontal,
            ask.Angles("<horizontal angles>", nhAsked, std::move(automatic)));
  WrappedLine horizontalLine(out);
  for (float h : horizontal) HV_TRY(horizontalLine.Item(Fixed(h, 1) + " "));
  HV_TRY(horizontalLine.End());

  // Beyond the table's last site there is no light to write.
  const float lastSite = t.sites.back();
  for (float h : horizontal) {
    const float c = CFromH(h, lm1995);
    WrappedLine values(out);
    for (float v : vertical) {
      float value = 0;
      if (!(ToRadians(v) > lastSite + 0.0001f)) {
        HV_ASSIGN(value, IntensityAtDegrees(matrix, c, v));
      }
      HV_TRY(values.Item(Fixed(value, 2) + " "));
    }
    HV_TRY(values.End());
  }
  return out.Commit();
}

}  // namespace hv
