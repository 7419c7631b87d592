// EULUMDAT files: one value a line, numbered as the published format numbers
// them. The file's C and gamma are the engine's azimuth and site without a
// turn; the intensities are candela per 1000 lumen already.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/geometry/rotation.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"

namespace hv {
namespace {

using namespace formats;

// Converts between line-based EULUMDAT text and the engine's table of C planes by gamma angles.
// Reading goes through a small field reader that shares one file position with the header parser,
// so fields must be taken strictly in file order. The header gives the symmetry and the counts,
// then come the angles, then only the planes that the symmetry requires; the rest are filled by
// copying. Exporting runs the other way without using symmetry: it asks for header values and
// angles, then writes an intensity for each pair of angles. Both directions work in degrees at the
// file and in radians inside the table.
constexpr int kFieldBuffer = 80;  // a field holds at most 78 characters

// Numbers from the field are read with either decimal separator. A field
// without a leading number ("nan", a word, nothing) holds no angle and no
// intensity: false, where reading it as 0 would quietly change the table.
bool LdtNumber(std::string field, double& value) {
  for (char& c : field)
    if (c == ',') c = '.';
  std::size_t used = 0;
  value = ParseDouble(field, &used);
  return used > 0;
}

// Keeps a reference to the caller's file, so it must not outlive it, and one text buffer that its
// numeric reads overwrite.
class LdtReader {
 public:
  explicit LdtReader(InputFile& in) : in_(in) {}

  // One value: the line's field up to a blank or the line end.
  bool Real(float& v) {
    double value = 0;
    return in_.Field(field_, kFieldBuffer, ' ') && LdtNumber(field_, value) && ToSingle(value, v);
  }
  // Fails only when no field can be read. The value itself is not judged here, so callers
  // range-check each count before using it.
  bool Integer(std::int32_t& v) {
    if (!in_.Field(field_, kFieldBuffer, ' ')) return false;
    v = Atol(field_);
    return true;
  }
  bool Skip(std::int64_t lines) {
    for (std::int64_t i = 0; i < lines; ++i)
      if (!in_.SkipLine()) return false;
    return true;
  }
  // Needs the sites and the intensities sized beforehand, because the site count decides how many
  // lines are consumed. A failure can leave the plane half filled, which is harmless while the
  // table is still local to the caller.
  bool Plane(MatrixTable& t, std::int32_t plane) {
    for (std::int32_t s = 0; s < t.NumberOfSites(); ++s)
      if (!Real(t.at(plane, s))) return false;
    return true;
  }

 private:
  InputFile& in_;
  std::string field_;
};

}  // namespace

// Builds the result in a local table and moves it into scratch as the last step, so a rejected
// file leaves scratch as it was.
Status ReadEULUMDAT(const std::string& filename, MatrixTable& scratch) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);
  LdtReader r(in);

  std::int32_t isym = 0, mc = 0, ng = 0, sets = 0;
  if (!r.Skip(2) || !r.Integer(isym)) return Invalid();
  if (isym < 0 || isym > 4) return Invalid();
  if (!r.Integer(mc) || mc < 1 || !r.Skip(1) || !r.Integer(ng) || ng < 1) return Invalid();
  if (!r.Skip(19) || !r.Integer(sets) || sets < 0) return Invalid();
  // Each lamp set takes six lines and ten more lines follow the sets. With 1 set, 24 planes and 37
  // gammas the check asks for 6 + 10 + 24 + 37 = 77 values, before the vectors are sized from
  // these counts.
  if (!in.CanHold(6 * static_cast<std::int64_t>(sets) + 10 + mc + ng) || !r.Skip(6 * sets + 10))
    return Invalid();

  MatrixTable t;
  t.Symmetry = hvNoSymmetry;
  // Kept beside the radian azimuths because the mirror test below adds up angles in degrees.
  std::vector<float> c(static_cast<std::size_t>(mc));  // degrees, as the file has them
  for (float& a : c)
    if (!r.Real(a)) return Invalid();
  t.sites.resize(static_cast<std::size_t>(ng));
  for (float& g : t.sites)
    if (!r.Real(g)) return Invalid();
  // The circle closes at 360: a file that stops short gets plane 0 again there.
  const bool closing = std::fabs(c.back() - 360.0f) > 1.1920929e-7f;
  // Floats next to 360 differ from it by about 0.00003, so the tolerance accepts only 360 itself
  // as closed. From here c and the azimuths hold mc + 1 planes, while mc still counts those of the
  // file.
  if (closing) c.push_back(360.0f);
  for (float a : c) t.azimuths.push_back(ToRadians(a));
  for (float& g : t.sites) g = ToRadians(g);
  if (!Ascending(t.azimuths) || !Ascending(t.sites)) return Invalid();

  // The planes the file holds, by symmetry; the others mirror them.
  std::int32_t i90 = -1, i180 = -1, i270 = -1;
  // With 24 planes at 15 degree steps the file holds 24 planes for symmetry 0, 1 for symmetry 1,
  // 13 for symmetries 2 and 3, and 7 for symmetry 4.
  std::int64_t stored = mc;
  switch (isym) {
    case 1: stored = 1; break;
    case 2: stored = mc / 2 + 1; break;
    case 3:
      i90 = t.FindPlane(kHalfPi), i180 = t.FindPlane(kPi), i270 = t.FindPlane(kThreeHalfPi);
      if (i90 < 0 || i180 < 0 || i270 < 0) return Invalid();
      // Planes from 270 to the end plus those from 0 to 90. In the 15 degree example i270 is 18
      // and i90 is 6, giving 6 + 7 = 13.
      stored = (mc - i270) + (i90 + 1);
      break;
    case 4: stored = mc / 4 + 1; break;
    default: break;
  }
  if (stored > mc || !in.CanHold(stored * ng)) return Invalid();
  // Allocated for the full circle, including an appended 360 plane, since the mirrored planes are
  // written into it too.
  t.intensities.assign(t.azimuths.size() * t.sites.size(), 0.0f);

  const auto nA = t.NumberOfAzimuths();
  // Plane `target` takes plane `source`, which must lie at its mirror angle
  // (the two angles add up to `sum` degrees); other spacings cannot be mirrored.
  auto mirror = [&](std::int32_t target, std::int32_t source, float sum) {
    if (source < 0 || source >= nA || target < 0 || target >= nA) return false;
    if (std::fabs(c[static_cast<std::size_t>(target)] + c[static_cast<std::size_t>(source)] - sum) > 0.01f)
      return false;
    CopyPlane(t, target, source);
    return true;
  };
  switch (isym) {
    case 0:
      for (std::int32_t p = 0; p < mc; ++p)
        if (!r.Plane(t, p)) return Invalid();
      break;
    case 1:
      if (!r.Plane(t, 0)) return Invalid();
      for (std::int32_t p = 1; p < mc; ++p) CopyPlane(t, p, 0);
      break;
    case 2: {
      const std::int32_t h = mc / 2;
      for (std::int32_t p = 0; p <= h; ++p)
        if (!r.Plane(t, p)) return Invalid();
      // Reflects about the plane at index h. With 24 planes h is 12, so plane 13 (195 degrees)
      // takes plane 11 (165 degrees), and the two add up to 360.
      for (std::int32_t p = h + 1; p < mc; ++p)
        if (!mirror(p, 2 * h - p, 360)) return Invalid();
      break;
    }
    case 3: {
      // Stored from the 270 plane round through 0 to the 90 plane.
      for (std::int32_t p = i270; p < mc; ++p)
        if (!r.Plane(t, p)) return Invalid();
      for (std::int32_t p = 0; p <= i90; ++p)
        if (!r.Plane(t, p)) return Invalid();
      // Reflects about 90: with i90 at 6, plane 7 (105 degrees) takes plane 5 (75 degrees), a sum
      // of 180.
      for (std::int32_t p = i90 + 1; p <= i180; ++p)
        if (!mirror(p, 2 * i90 - p, 180)) return Invalid();
      // Reflects about 270: with i270 at 18, plane 13 (195 degrees) takes plane 23 (345 degrees),
      // a sum of 540. The sources are planes read from the file, not copies.
      for (std::int32_t p = i180 + 1; p < i270; ++p)
        if (!mirror(p, 2 * i270 - p, 540)) return Invalid();
      break;
    }
    case 4: {
      const std::int32_t q = mc / 4, h = mc / 2;
      for (std::int32_t p = 0; p <= q; ++p)
        if (!r.Plane(t, p)) return Invalid();
      for (std::int32_t p = q + 1; p <= h; ++p)
        if (!mirror(p, 2 * q - p, 180)) return Invalid();
      // Must follow the loop above, because its sources include planes that loop has just filled:
      // plane 13 takes plane 11, itself a copy of plane 1.
      for (std::int32_t p = h + 1; p < mc; ++p)
        if (!mirror(p, 2 * h - p, 360)) return Invalid();
      break;
    }
    default:
      return Invalid();
  }
  // Left until last so that plane 0 already has its intensities when it is copied to 360.
  if (closing) CopyPlane(t, nA - 1, 0);
  scratch = std::move(t);
  return Status();
}

// A failing step returns at once, so Commit is reached only after the whole table has been
// written. The order of the writes is the format itself, since values are identified by line
// position alone.
Status ExportToLDT(Matrix& matrix, const Text& Filename, hvLDTVersion Version) {
  HV_TRY(BeginExport(matrix, Filename));
  // Only the first version of the format is written; the second is refused
  // before any file is touched.
  if (Version == hvV2) return Code::E_NOTIMPL;
  if (Version != hvV1) return Code::E_INVALIDARG;
  const MatrixTable& t = matrix.Table_();
  OutputFile out;
  HV_TRY(out.Create(Filename));
  HeaderRequests ask(matrix, ExportEvent::LDT, Version);
  // A matrix without a number yields an empty text. Its lines are still written, which keeps the
  // later ones in position.
  const std::string number = Utf16ToCp1252(matrix.Number().value_or(std::u16string()));

  // Restricts a header value to the one that matches the layout written below, for instance
  // symmetry 0 because no planes are left out for mirroring.
  auto only = [](std::int32_t allowed) { return [allowed](std::int32_t v) { return v == allowed; }; };
  auto notNegative = [](float v) { return v >= 0; };
  auto percent = [](float v) { return v >= 0 && v <= 100; };
  auto positive = [](std::int32_t v) { return v > 0; };
  auto integerLine = [&](const char* key, std::int32_t index, std::int32_t preset,
                         const std::function<bool(std::int32_t)>& accept) -> Status {
    HV_ASSIGN(const std::int32_t v, ask.Integer(key, index, preset, accept));
    return out.Line(Int(v));
  };
  auto realLine = [&](const char* key, std::int32_t index, float preset, int decimals,
                      const std::function<bool(float)>& accept) -> Status {
    HV_ASSIGN(const float v, ask.Real(key, index, preset, accept));
    return out.Line(Fixed(v, decimals));
  };
  auto textLine = [&](const char* key, std::int32_t index) -> Status {
    HV_ASSIGN(const std::string v, ask.Text(key, index));
    return out.Line(v);
  };

  HV_TRY(out.Line("DROVANE"));
  HV_TRY(integerLine("INDICATOR", -1, 3, only(3)));
  HV_TRY(integerLine("SYMMETRY", -1, 0, only(0)));
  HV_ASSIGN(const std::int32_t planesAsked, ask.Count("NPLANS"));
  // A count of -1 selects the matrix's own planes without the last one: a table from 0 to 360 in
  // 15 degree steps has 25 planes and writes 24. The angle list further down drops the same plane,
  // so count and list agree.
  const std::int32_t planes = planesAsked == -1 ? t.NumberOfAzimuths() - 1 : planesAsked;
  HV_TRY(out.Line(Int(planes)));
  HV_TRY(out.Line(Int(0)));
  HV_ASSIGN(const std::int32_t gammasAsked, ask.Count("NGAMMAS"));
  const std::int32_t gammas = gammasAsked == -1 ? t.NumberOfSites() : gammasAsked;
  HV_TRY(out.Line(Int(gammas)));
  HV_TRY(out.Line(Int(0)));
  HV_ASSIGN(const std::string name, ask.Text("NAME", -1));
  HV_TRY(out.Line(name + "/" + number));
  HV_TRY(out.Line(name));
  HV_TRY(out.Line(number));
  HV_TRY(out.Line(number));
  HV_ASSIGN(const std::string date, ask.Text("DATE", -1));
  HV_ASSIGN(const std::string user, ask.Text("USER", -1));
  HV_TRY(out.Line(date + "/" + user));
  HV_TRY(realLine("LENGTH", -1, 0.0f, 0, notNegative));
  HV_TRY(realLine("WIDTH", -1, 0.0f, 0, notNegative));
  HV_TRY(realLine("HEIGHT", -1, 0.0f, 0, notNegative));
  HV_TRY(realLine("LENGTH LUM AREA", -1, 200.0f, 0, notNegative));
  HV_TRY(realLine("WIDTH LUM AREA", -1, 200.0f, 0, notNegative));
  for (std::int32_t i = 0; i < 4; ++i) HV_TRY(realLine("HEIGHT LUM AREA", i, 0.0f, 0, notNegative));
  HV_TRY(realLine("DFF", -1, 0.0f, 1, percent));
  HV_TRY(realLine("LORL", -1, 0.0f, 1, percent));
  HV_TRY(realLine("CONVERSION FACTOR", -1, 1.0f, 2, {}));
  HV_TRY(integerLine("TILT MEASUREMENT", -1, 0, [](std::int32_t v) { return v >= 0; }));
  // Exactly one set is allowed because one block of six lamp lines follows, the block length the
  // reader skips per set.
  HV_TRY(integerLine("SETS OF LAMPS", -1, 1, only(1)));
  HV_TRY(integerLine("NUMBER OF LAMPS", 0, 1, only(1)));
  HV_TRY(textLine("TYPE OF LAMPS", 0));
  HV_TRY(integerLine("FLUX OF LAMPS", 0, 0, positive));
  HV_TRY(textLine("COLOUR APPEARANCE OF LAMPS", 0));
  HV_TRY(textLine("COLOUR RENDERING OF LAMPS", 0));
  HV_TRY(integerLine("WATTAGE INCLUDING BALLAST", 0, 100, positive));
  for (std::int32_t i = 0; i < 10; ++i) HV_TRY(realLine("DR", i, 0.0f, 2, {}));

  HV_ASSIGN(const std::vector<float> cAngles,
            ask.Angles("PLANS", planesAsked,
                       DegreesOf(t.azimuths, static_cast<std::size_t>(t.NumberOfAzimuths() - 1))));
  for (float a : cAngles) HV_TRY(out.Line(Fixed(a, 0)));
  HV_ASSIGN(const std::vector<float> gAngles,
            ask.Angles("GAMMAS", gammasAsked, DegreesOf(t.sites, t.sites.size())));
  for (float g : gAngles) HV_TRY(out.Line(Fixed(g, 0)));
  // Gamma runs fastest, the order in which the reader fills a plane. Values are looked up by angle
  // and not by table index, as the requested angles need not be those of the table.
  for (float a : cAngles) {
    for (float g : gAngles) {
      HV_ASSIGN(const float value, IntensityAtDegrees(matrix, a, g));
      HV_TRY(out.Line(Fixed(value, 2)));
    }
  }
  return out.Commit();
}

}  // namespace hv
