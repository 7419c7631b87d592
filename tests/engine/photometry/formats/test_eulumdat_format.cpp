#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "format_support.h"
#include "photometry/matrix_tables.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using namespace hvtest;

namespace {

class LdtFormat : public SettingsFixture {
 protected:
  std::shared_ptr<hv::Matrix> Ok(const std::string& file) { return ReadOk(hv::hvEULUMDATFormat, file); }
  hv::Status Status(const std::string& file) {
    hv::Status s;
    auto m = ReadAs(hv::hvEULUMDATFormat, file, s);
    if (s.failed()) {
      EXPECT_FALSE(m->Loaded());
    }
    return s;
  }
  TempFolder temp;
};

// A EULUMDAT text with LF line ends: the header lines with the given Isym,
// C angles and gamma angles, one lamp set, then `values` one a line.
std::string Ldt(int isym, const std::vector<std::string>& c, const std::vector<std::string>& g,
                const std::vector<std::string>& values, const std::string& sets = "1") {
  std::string t = "maker\n1\n" + std::to_string(isym) + "\n" + std::to_string(c.size()) + "\n0\n" +
                  std::to_string(g.size()) + "\n0\n";
  for (int i = 8; i <= 25; ++i) t += "x\n";
  t += sets + "\n";
  for (int i = 0; i < 6; ++i) t += "lamp\n";
  for (int i = 0; i < 10; ++i) t += "0.5\n";
  for (const auto& v : c) t += v + "\n";
  for (const auto& v : g) t += v + "\n";
  for (const auto& v : values) t += v + "\n";
  return t;
}

}  // namespace

TEST_F(LdtFormat, SymmetryIndicatorsOfThirdPartyFiles) {
  // Read by hand from the files: 37 gammas 0 to 90 by 2.5; the k-th stored
  // plane holds 2200 + 37 k at gamma 0 and 36 + 37 k at gamma 90.
  auto stored = [](int k) { return std::vector<float>{2200.0f + 37 * k, 36.0f + 37 * k}; };
  auto ends = [](const hv::Matrix& m, float c) {
    auto v = PlaneValues(m, c);
    return v.empty() ? v : std::vector<float>{v.front(), v.back()};
  };
  struct Case {
    const char* file;
    float step;                                    // the C planes, 0 to 360
    std::vector<std::pair<float, int>> planes;     // C angle, stored plane k
  } cases[] = {
      // Isym 0: 24 planes 0 to 345, the 360 plane copies plane 0.
      {"ldt/no_symmetry.ldt", 15, {{0, 0}, {15, 1}, {180, 12}, {345, 23}, {360, 0}}},
      // Isym 2: C0 to C180 stored; C190 mirrors C170, C350 mirrors C10.
      {"ldt/symmetry_to_c0c180.ldt", 10, {{0, 0}, {170, 17}, {180, 18}, {190, 17}, {350, 1}, {360, 0}}},
      // Isym 3: stored from C270 round to C90: C270 is k 0, C0 k 9, C90 k 18;
      // C100 mirrors C80, C180 mirrors C0, C190 mirrors C350.
      {"ldt/symmetry_to_c90c270.ldt",
       10,
       {{270, 0}, {350, 8}, {0, 9}, {80, 17}, {90, 18}, {100, 17}, {180, 9}, {190, 8}, {260, 1}, {360, 9}}},
      // Isym 4: C0 to C90 stored; C100 mirrors C80, C180 C0, C270 C90, C350 C10.
      {"ldt/symmetry_to_c0c90c180c270.ldt", 10,
       {{0, 0}, {80, 8}, {90, 9}, {100, 8}, {180, 0}, {270, 9}, {350, 1}, {360, 0}}},
  };
  for (const Case& c : cases) {
    auto m = Ok(ThirdParty(c.file));
    ASSERT_TRUE(m->Loaded()) << c.file;
    EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
    ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, c.step), 1e-3f, c.file);
    ExpectNear(SiteDegrees(*m), DegreeSteps(0, 90, 2.5f), 1e-3f, c.file);
    for (const auto& [angle, k] : c.planes)
      ExpectNear(ends(*m, angle), stored(k), 0, std::string(c.file) + " C" + std::to_string(angle));
  }
  // Isym 1: one plane for the whole circle (2200 at the nadir, 0 at 90).
  auto m = Ok(ThirdParty("ldt/symmetry_about_vertical_axis.ldt"));
  ASSERT_TRUE(m->Loaded());
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 10), 1e-3f);
  for (float c : DegreeSteps(0, 360, 10)) ExpectNear(ends(*m, c), {2200, 0}, 0);
}

TEST_F(LdtFormat, EveryThirdPartyFileIsRead) {
  const std::string folder = ThirdParty("ldt");
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    auto m = Ok(entry.path().string());
    EXPECT_TRUE(m->Loaded()) << entry.path();
  }
  // One C plane (Isym 1, Mc 1) and three lamp sets: planes 0 and 360 alike.
  auto m = Ok(ThirdParty("ldt/multiple_lamp_sets.ldt"));
  ASSERT_TRUE(m->Loaded());
  ExpectNear(AzimuthDegrees(*m), {0, 360}, 1e-3f);
  EXPECT_EQ(m->Table_().at(0, 0), 2200.0f);
  EXPECT_EQ(m->Table_().at(1, 2), 1950.0f);
}

TEST_F(LdtFormat, DecimalCommasAndBothAxesOfSymmetry) {
  // Isym 4 with C 0 to 315 by 45: C0 (100.5, 50, 10), C45 (90, 40, 5) and
  // C90 (80, 30, 0) stored with decimal commas and CR LF line ends.
  auto m = Ok(FormatData("isym4_comma.ldt"));
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 45), 1e-3f);
  ExpectNear(SiteDegrees(*m), {0, 45, 90}, 1e-3f);
  const std::map<float, std::vector<float>> expected = {
      {0, {100.5f, 50, 10}}, {45, {90, 40, 5}},   {90, {80, 30, 0}},       {135, {90, 40, 5}}, {180, {100.5f, 50, 10}},
      {225, {90, 40, 5}},    {270, {80, 30, 0}}, {315, {90, 40, 5}}, {360, {100.5f, 50, 10}}};
  for (const auto& [c, values] : expected) ExpectNear(PlaneValues(*m, c), values, 0, std::to_string(c));
}

TEST_F(LdtFormat, SymmetryToNinetyTwoSeventyWrapsRoundZero) {
  // Stored C270 (271, 27.1), C315 (316, 31.6), C0 (1, 0.1), C45 (46, 4.6),
  // C90 (91, 9.1); C135 mirrors C45, C180 C0, C225 C315.
  auto m = Ok(FormatData("isym3_wrap.ldt"));
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 45), 1e-3f);
  const std::map<float, std::vector<float>> expected = {
      {0, {1, 0.1f}},     {45, {46, 4.6f}},   {90, {91, 9.1f}},     {135, {46, 4.6f}}, {180, {1, 0.1f}},
      {225, {316, 31.6f}}, {270, {271, 27.1f}}, {315, {316, 31.6f}}, {360, {1, 0.1f}}};
  for (const auto& [c, values] : expected) ExpectNear(PlaneValues(*m, c), values, 0, std::to_string(c));
}

TEST_F(LdtFormat, ClosingPlaneOnlyWhenMissing) {
  // A file whose C angles end at 360 gets no further plane.
  auto m = Ok(temp.Write("closed.ldt", Ldt(0, {"0", "180", "360"}, {"0", "90"}, {"1", "2", "3", "4", "5", "6"})));
  ExpectNear(AzimuthDegrees(*m), {0, 180, 360}, 1e-3f);
  ExpectNear(PlaneValues(*m, 360), {5, 6}, 0);
  // A second field on a value line is the next value.
  m = Ok(temp.Write("shift.ldt", Ldt(1, {"0"}, {"0", "90"}, {"7 8"})));
  ExpectNear(PlaneValues(*m, 0), {7, 8}, 0);
  ExpectNear(PlaneValues(*m, 360), {7, 8}, 0);
}

TEST_F(LdtFormat, RefusedFiles) {
  const std::vector<std::string> g = {"0", "90"};
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"Isym 5", Ldt(5, {"0"}, g, {"1", "2"})},
      {"Isym -1", Ldt(-1, {"0"}, g, {"1", "2"})},
      {"no C plane", Ldt(0, {}, g, {"1", "2"})},
      {"no gamma", Ldt(0, {"0"}, {}, {"1", "2"})},
      {"Isym 3 without 270", Ldt(3, {"0", "90", "180"}, g, {"1", "2", "3", "4"})},
      {"negative lamp sets", Ldt(1, {"0"}, g, {"1", "2"}, "-1")},
      {"a value missing", Ldt(0, {"0", "180"}, g, {"1", "2", "3"})},
      {"a field of 79 characters", Ldt(1, {"0"}, g, {"1", "1." + std::string(77, '0')})},
      {"a value beyond single reals", Ldt(1, {"0"}, g, {"1", "1e39"})},
      {"descending C angles", Ldt(0, {"180", "0"}, g, {"1", "2", "3", "4"})},
      // Isym 2 mirrors by index: the C angles must be spaced for it.
      {"Isym 2 with uneven C angles", Ldt(2, {"0", "10", "180", "300"}, g, {"1", "2", "3", "4", "5", "6"})},
      {"header cut short", "maker\n1\n1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Status(temp.Write("refused.ldt", c.text)), Code::InvalidFileFormat) << c.what;
  EXPECT_EQ(Status(temp.Write("ok.ldt", Ldt(1, {"0"}, g, {"1", "1." + std::string(76, '0')}))), Code::S_OK);
  EXPECT_EQ(Status(temp.File("missing.ldt")), Code::CantOpenFile);
}

// --- Export ---

namespace {

std::shared_ptr<hv::Matrix> HalfDegreeMatrix() {
  // Planes 0 to 360 by 30, sites 0 to 180 by 15.
  return LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 180, 15), [](int p, int s) {
    return 50.0f + 2.25f * static_cast<float>(p % 12) + 1.5f * static_cast<float>(s);
  }));
}

class LdtExport : public LdtFormat {
 protected:
  std::shared_ptr<Host> Connect(hv::Matrix& m) {
    auto host = std::make_shared<Host>();
    m.Events().Advise(host);
    return host;
  }
};

}  // namespace

TEST_F(LdtExport, WithoutHostStopsAtThePlaneCount) {
  auto m = HalfDegreeMatrix();
  auto host = Connect(*m);
  const std::string file = temp.File("nohost.ldt");
  EXPECT_EQ(hv::ExportToLDT(*m, U16(file), hv::hvV1), Code::E_INVALIDARG);
  EXPECT_EQ(host->asked, (std::vector<std::string>{"INDICATOR#-1", "SYMMETRY#-1", "NPLANS#-1"}));
  // A refused export leaves no file.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LdtExport, SecondVersionTouchesNoFile) {
  auto m = HalfDegreeMatrix();
  const std::string file = temp.Write("existing.ldt", std::string("keep me"));
  EXPECT_EQ(hv::ExportToLDT(*m, U16(file), hv::hvV2), Code::E_NOTIMPL);
  EXPECT_EQ(FileText(file), "keep me");
  EXPECT_EQ(hv::ExportToLDT(*hv::Matrix::Create(), U16(file), hv::hvV1), Code::MatrixNotLoaded);
  EXPECT_EQ(FileText(file), "keep me");
}

TEST_F(LdtExport, AutomaticExportReadsBack) {
  // A matrix with a number, for lines 8, 10 and 11.
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(hv::Text(u"LUM42")).ok());
  m->Adopt_(HalfDegreeMatrix()->Table_());
  auto host = Connect(*m);
  host->answers = {{"NPLANS", std::int32_t{-1}},          {"NGAMMAS", std::int32_t{-1}},
                   {"FLUX OF LAMPS", std::int32_t{12000}}, {"NAME", hv::Variant(u"Road lantern")},
                   {"DATE", hv::Variant(u"2026-01-01")},   {"USER", hv::Variant(u"me")},
                   {"DR#3", 0.25f}};
  const std::string file = temp.File("auto.ldt");
  ASSERT_TRUE(hv::ExportToLDT(*m, U16(file), hv::hvV1).ok());
  const auto lines = CrLfLines(FileText(file));
  ASSERT_EQ(lines.size(), 42u + 12 + 13 + 12 * 13);
  EXPECT_EQ(lines[3], "12");  // the closing 360 plane is left out
  EXPECT_EQ(lines[5], "13");
  EXPECT_EQ(lines[7], "Road lantern/LUM42");
  EXPECT_EQ(lines[8], "Road lantern");
  EXPECT_EQ(lines[9], "LUM42");
  EXPECT_EQ(lines[10], "LUM42");
  EXPECT_EQ(lines[11], "2026-01-01/me");
  EXPECT_EQ(lines[15], "200");
  EXPECT_EQ(lines[28], "12000");
  EXPECT_EQ(lines[35], "0.25");
  EXPECT_EQ(lines[42], "0");
  EXPECT_EQ(lines[53], "330");
  EXPECT_EQ(lines[54], "0");
  EXPECT_EQ(lines[66], "180");
  EXPECT_EQ(lines[67], "50.00");

  // Keys in the order the lines need them, with the index of repeated ones.
  const std::vector<std::string> keys = {
      "INDICATOR#-1", "SYMMETRY#-1", "NPLANS#-1", "NGAMMAS#-1", "NAME#-1", "DATE#-1", "USER#-1",
      "LENGTH#-1", "WIDTH#-1", "HEIGHT#-1", "LENGTH LUM AREA#-1", "WIDTH LUM AREA#-1",
      "HEIGHT LUM AREA#0", "HEIGHT LUM AREA#1", "HEIGHT LUM AREA#2", "HEIGHT LUM AREA#3", "DFF#-1",
      "LORL#-1", "CONVERSION FACTOR#-1", "TILT MEASUREMENT#-1", "SETS OF LAMPS#-1", "NUMBER OF LAMPS#0",
      "TYPE OF LAMPS#0", "FLUX OF LAMPS#0", "COLOUR APPEARANCE OF LAMPS#0", "COLOUR RENDERING OF LAMPS#0",
      "WATTAGE INCLUDING BALLAST#0", "DR#0", "DR#1", "DR#2", "DR#3", "DR#4", "DR#5", "DR#6", "DR#7",
      "DR#8", "DR#9"};
  EXPECT_EQ(host->asked, keys);

  auto back = Ok(file);
  ExpectNear(AzimuthDegrees(*back), DegreeSteps(0, 360, 30), 1e-3f);
  ExpectNear(SiteDegrees(*back), DegreeSteps(0, 180, 15), 1e-3f);
  for (int p = 0; p < 13; ++p)
    for (int s = 0; s < 13; ++s) EXPECT_NEAR(back->Table_().at(p, s), m->Table_().at(p, s), 0.005f) << p << " " << s;
}

TEST_F(LdtExport, AnglesAreWrittenWholeButValuesTakenAtTheExactAngle) {
  auto m = HalfDegreeMatrix();
  auto host = Connect(*m);
  host->answers = {{"NPLANS", std::int32_t{1}}, {"NGAMMAS", std::int32_t{2}}, {"FLUX OF LAMPS", std::int32_t{1}},
                   {"PLANS", Floats({7.5f})},    {"GAMMAS", Floats({0, 22.5f})}};
  const std::string file = temp.File("rounded.ldt");
  ASSERT_TRUE(hv::ExportToLDT(*m, U16(file), hv::hvV1).ok());
  const auto lines = CrLfLines(FileText(file));
  ASSERT_EQ(lines.size(), 42u + 1 + 2 + 2);
  EXPECT_EQ(lines[42], "8");
  EXPECT_EQ(lines[44], "22");  // 22.5 to even, as printf rounds
  // At C 7.5 the value lies a quarter of the way from C0 to C30: 50 + 2.25 / 4;
  // at gamma 22.5 it is 1.5 x 1.5 higher.
  EXPECT_EQ(lines[45], "50.56");
  EXPECT_EQ(lines[46], "52.81");
}

TEST_F(LdtExport, HostAnswersAreChecked) {
  const std::map<std::string, hv::Variant> counts = {{"NPLANS", std::int32_t{-1}}, {"NGAMMAS", std::int32_t{-1}}};
  auto with = [&](std::map<std::string, hv::Variant> more) {
    more.insert(counts.begin(), counts.end());
    return more;
  };
  struct Case {
    const char* what;
    std::map<std::string, hv::Variant> answers;
    Code code;
  } cases[] = {
      {"indicator 2", {{"INDICATOR", std::int32_t{2}}}, Code::E_INVALIDARG},
      {"symmetry 1", {{"SYMMETRY", std::int32_t{1}}}, Code::E_INVALIDARG},
      {"no flux", with({}), Code::E_INVALIDARG},
      {"negative length", with({{"LENGTH", -1.0f}}), Code::E_INVALIDARG},
      {"DFF 100.5", with({{"DFF", 100.5f}}), Code::E_INVALIDARG},
      {"two lamp sets", with({{"SETS OF LAMPS", std::int32_t{2}}}), Code::E_INVALIDARG},
      {"no wattage", with({{"FLUX OF LAMPS", std::int32_t{1}}, {"WATTAGE INCLUDING BALLAST", std::int32_t{0}}}),
       Code::E_INVALIDARG},
      {"a length as words", with({{"LENGTH", hv::Variant(u"long")}}), Code::DISP_E_TYPEMISMATCH},
      {"PLANS of the wrong length",
       {{"NPLANS", std::int32_t{2}}, {"NGAMMAS", std::int32_t{-1}}, {"FLUX OF LAMPS", std::int32_t{1}},
        {"PLANS", Floats({0})}},
       Code::E_INVALIDARG},
      {"GAMMAS beyond the table",
       {{"NPLANS", std::int32_t{-1}}, {"NGAMMAS", std::int32_t{1}}, {"FLUX OF LAMPS", std::int32_t{1}},
        {"GAMMAS", Floats({200})}},
       Code::SiteOutOfLimits},
  };
  for (const Case& c : cases) {
    auto m = HalfDegreeMatrix();
    Connect(*m)->answers = c.answers;
    EXPECT_EQ(hv::ExportToLDT(*m, U16(temp.File("checked.ldt")), hv::hvV1), c.code) << c.what;
  }
}
