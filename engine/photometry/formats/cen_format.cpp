// CEN and CIE keyword files: "KEY= value" header lines, then the numeric block
// after CONA (or ACON): the site angles, then each plane's angle followed by
// its intensities. Both formats are read alike; the exporters differ in the
// first line, the decimals of the site angles and the event they ask through.
#include <cmath>
#include <string>
#include <vector>

#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"

namespace hv {
namespace {

using namespace formats;

constexpr int kFieldBuffer = 132;  // a field between "=" signs: 130 characters
constexpr int kTokenBuffer = 80;   // a value: 78 characters
constexpr const char* kValueSeparators = " ,";

// The keyword of a field: its capital letters among the first 78 characters.
std::string KeyOf(const std::string& field) {
  std::string key;
  for (std::size_t i = 0; i < field.size() && i < 78; ++i)
    if (field[i] >= 'A' && field[i] <= 'Z') key += field[i];
  return key;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A header line whose value holds host texts: the reader takes at most 130
// characters between two "=" signs, which span the value, the line end and
// the next keyword, so a longer value is cut to what reads back.
Status HeaderLine(OutputFile& out, const char* key, const std::string& value) {
  constexpr std::size_t kValueRoom = kFieldBuffer - 12;
  return out.Line(std::string(key) + "= " + value.substr(0, kValueRoom));
}

Status ExportKeywordFile(Matrix& matrix, const Text& filename, bool cie) {
  HV_TRY(BeginExport(matrix, filename));
  const MatrixTable& t = matrix.Table_();
  OutputFile out;
  HV_TRY(out.Create(filename));
  HeaderRequests ask(matrix, cie ? ExportEvent::CIE : ExportEvent::CEN);

  HV_TRY(out.Line(cie ? "CIEF = CIE File Format, Version 1.0 (CEN Publication 102-1993)"
                      : "CENF = CEN File Format, Version 1.0 (CEN Publication xxxxx)"));
  HV_ASSIGN(const std::string idnm, ask.Text("IDNM", -1));
  HV_TRY(HeaderLine(out, "IDNM", idnm));
  HV_ASSIGN(const std::string lumn, ask.Text("LUMN", -1));
  HV_TRY(HeaderLine(out, "LUMN", lumn));
  HV_TRY(out.Line("MFTR= Drovane"));
  HV_ASSIGN(const std::string date, ask.Text("DATE", -1));
  HV_TRY(HeaderLine(out, "DATE", date));
  // The four descriptions joined by single blanks, then the setting.
  std::string texts;
  const char* const described[] = {"REFLECTOR", "PROTECTOR", "SOURCE", "WATTAGE"};
  for (const char* key : described) {
    HV_ASSIGN(const std::string v, ask.Text(key, -1));
    texts += (key == described[0] ? "" : " ") + v;
  }
  HV_ASSIGN(const std::string setting, ask.Text("SETTING", -1));
  HV_TRY(HeaderLine(out, "TXTS", texts + " " + setting));
  HV_ASSIGN(const std::string lamp, ask.Text("LAMP", -1));
  HV_ASSIGN(const std::string wattage, ask.Text("WATTAGE", -1));
  HV_TRY(HeaderLine(out, "LAMP", lamp + " " + wattage));
  HV_TRY(out.Line("NLPS= 1"));
  HV_TRY(out.Line("PHOT= INCLUDE"));
  auto notNegative = [](std::int32_t v) { return v >= 0; };
  HV_ASSIGN(const std::int32_t tolu, ask.Integer("TOLU", -1, std::int32_t{0}, notNegative));
  HV_TRY(out.Line("TOLU= " + Int(tolu)));
  HV_TRY(out.Line("PTYP= C"));
  HV_ASSIGN(const std::int32_t tlme, ask.Integer("TLME", -1, 0.0f, notNegative));
  HV_TRY(out.Line("TLME= " + Int(tlme)));
  HV_ASSIGN(const std::int32_t ncon, ask.Count("NCON"));
  HV_TRY(out.Line("NCON= " + Int(ncon == -1 ? t.NumberOfSites() : ncon)));
  HV_ASSIGN(const std::int32_t npla, ask.Count("NPLA"));
  HV_TRY(out.Line("NPLA= " + Int(npla == -1 ? t.NumberOfAzimuths() - 1 : npla)));

  HV_ASSIGN(const std::vector<float> sites, ask.Angles("CON", ncon, DegreesOf(t.sites, t.sites.size())));
  HV_TRY(out.Write("CONA= "));
  WrappedLine siteLine(out);
  for (float s : sites) HV_TRY(siteLine.Item(Fixed(s, cie ? 1 : 0) + " "));
  HV_TRY(siteLine.End());

  HV_ASSIGN(const std::vector<float> planes,
            ask.Angles("PLA", npla, DegreesOf(t.azimuths, t.azimuths.size() - 1)));
  for (float c : planes) {
    const std::string angle = Fixed(c, 0) + " ";
    HV_TRY(out.Write(angle));
    WrappedLine values(out, static_cast<int>(angle.size()));
    for (float s : sites) {
      HV_ASSIGN(const float value, IntensityAtDegrees(matrix, c, s));
      HV_TRY(values.Item(Fixed(value, 2) + " "));
    }
    HV_TRY(values.End());
  }
  return out.Commit();
}

}  // namespace

Status ReadCEN(const std::string& filename, MatrixTable& scratch) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);
  std::int32_t npla = 0, ncon = 0;
  bool typeC = false;
  std::string field, token;
  auto value = [&]() { return in.Token(token, kTokenBuffer, kValueSeparators); };
  for (;;) {
    if (!in.Field(field, kFieldBuffer, '=')) return Invalid();  // also: no CONA at all
    const std::string key = KeyOf(field);
    if (key == "NPLA" || key == "NCON") {
      if (!value()) return Invalid();
      const std::int32_t count = Atol(token);
      if (count < 1) return Invalid();
      (key == "NPLA" ? npla : ncon) = count;
    } else if (key == "PHOT") {
      if (!value() || Upper(token).compare(0, 7, "INCLUDE") != 0) return Invalid();
    } else if (key == "PTYP") {
      if (!value() || Upper(token.substr(0, 1)) != "C") return Invalid();
      typeC = true;
    } else if (key == "NLPS" || key == "MULT" || key == "TOLU") {
      if (!value()) return Invalid();
    } else if (key == "CONA" || key == "ACON") {
      break;
    }
  }
  if (npla < 1 || ncon < 1 || !typeC) return Invalid();
  const std::int64_t nA = npla, nS = ncon;
  if (!in.CanHold(nS + nA * (nS + 1))) return Invalid();

  MatrixTable t;
  t.Symmetry = hvNoSymmetry;
  t.sites.resize(static_cast<std::size_t>(nS));
  t.azimuths.resize(static_cast<std::size_t>(nA));
  t.intensities.resize(static_cast<std::size_t>(nA * nS));
  auto number = [&](float& v) { return value() && ToSingle(Atof(token), v); };
  for (float& s : t.sites)
    if (!number(s)) return Invalid();
  for (std::int32_t p = 0; p < npla; ++p) {
    if (!number(t.azimuths[static_cast<std::size_t>(p)])) return Invalid();
    for (std::int32_t s = 0; s < ncon; ++s)
      if (!number(t.at(p, s))) return Invalid();
  }
  if (std::fabs(t.azimuths.front()) >= 0.0001f) return Invalid();
  if (std::fabs(t.azimuths.back() - 360.0f) > 0.0001f) AppendPlane(t, 360.0f, 0);
  for (float& a : t.azimuths) a = ToRadians(a);
  for (float& s : t.sites) s = ToRadians(s);
  if (!Ascending(t.azimuths) || !Ascending(t.sites)) return Invalid();
  scratch = std::move(t);
  return Status();
}

Status ReadCIE(const std::string& filename, MatrixTable& scratch) {
  const std::string copy = filename;
  return ReadCEN(copy, scratch);
}

Status ExportToCEN(Matrix& matrix, const Text& Filename) { return ExportKeywordFile(matrix, Filename, false); }
Status ExportToCIE(Matrix& matrix, const Text& Filename) { return ExportKeywordFile(matrix, Filename, true); }

}  // namespace hv
