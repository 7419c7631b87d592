/*
 * Tests reading and writing of CIB photometric text files. A file may store one plane, part of the
 * circle or all of it, and reading completes it to planes from 0 to 360. To make this visible,
 * generated texts store each plane's own angle as its first intensity, so a completed plane tells
 * which stored plane it was copied from. The export tests connect a host that answers for the
 * header values, then check the written lines and read the file back.
 */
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

class CibFormat : public SettingsFixture {
 protected:
  // Goes through a real file, as the engine reads by path. The matrix is passed out on failure
  // too, so the status has to be checked first.
  hv::Status Status(const std::string& text, std::shared_ptr<hv::Matrix>* out = nullptr) {
    hv::Status s;
    auto m = ReadAs(hv::hvCIBFormat, temp.Write("file.cib", text), s);
    if (out) *out = m;
    return s;
  }
  std::shared_ptr<Host> Connect(hv::Matrix& m) {
    auto host = std::make_shared<Host>();
    m.Events().Advise(host);
    return host;
  }
  TempFolder temp;
};

// A CIB text with the given plane angles and gammas 0 and 90; plane C holds
// (C, 1000 + C), so every plane shows the file plane it came from.
std::string Cib(const std::vector<float>& planes) {
  // Eight text lines come first, seven of them empty. Nine numbers follow, then the gamma count 2,
  // the plane count and the two gammas.
  std::string t = "CIBSE/1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 1 0 0 0 1 0 0 0 2 " + std::to_string(planes.size()) + "\r\n0 90\r\n";
  for (float c : planes) t += hv::FormatFixed(c, 1) + " ";
  t += "\r\n";
  // Cib({0, 180}) ends with the lines "0.0,1000.0" and "180.0,1180.0". The comma separates two
  // values here and is not a decimal sign.
  for (float c : planes) t += hv::FormatFixed(c, 1) + "," + hv::FormatFixed(1000 + c, 1) + "\r\n";
  return t;
}

// The file plane each completed plane came from (its value at gamma 0).
std::vector<float> Sources(const hv::Matrix& m) {
  std::vector<float> out;
  for (int p = 0; p < m.Table_().NumberOfAzimuths(); ++p) out.push_back(m.Table_().at(p, 0));
  return out;
}

}  // namespace

TEST_F(CibFormat, QuarterWithItsDesignAttitude) {
  auto m = ReadOk(hv::hvCIBFormat, FormatData("quarter.cib"));
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 30), 1e-3f);
  ExpectNear(SiteDegrees(*m), {0, 45, 90}, 1e-3f);
  EXPECT_NEAR(m->InclinationInLaboratory(), 10.0f, 1e-4f);
  // The unit is changed after loading, so the getter must convert at the time of the call: 10
  // degrees x pi / 180 = 0.17453.
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_NEAR(m->InclinationInLaboratory(), 0.17453f, 1e-5f);
  // C0 (100, 60, 20) ... C90 (70, 30, 0); I(C) = I(180 - C), then I(360 - C).
  const std::map<float, std::vector<float>> expected = {
      {0, {100, 60, 20}},  {30, {90, 50, 10}},  {60, {80, 40, 5}},   {90, {70, 30, 0}},  {120, {80, 40, 5}},
      {180, {100, 60, 20}}, {210, {90, 50, 10}}, {270, {70, 30, 0}}, {330, {90, 50, 10}}, {360, {100, 60, 20}}};
  for (const auto& [c, values] : expected) ExpectNear(PlaneValues(*m, c), values, 0, std::to_string(c));
}

TEST_F(CibFormat, PlaneLayoutsAreCompletedToTheWholeCircle) {
  auto steps = [](float from, float to) { return DegreeSteps(from, to, 15); };
  auto concat = [](std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Reflects each angle to sum - c. With 360, C195 comes from C165; with 180, C75 comes from C105;
  // with 540, C285 comes from C255.
  auto mirror = [](const std::vector<float>& planes, float sum) {
    std::vector<float> out;
    for (float c : planes) out.push_back(sum - c);
    return out;
  };
  struct Case {
    const char* what;
    std::vector<float> file;
    std::vector<float> sources;  // for each completed plane 0, 15, ..., 360
  } cases[] = {
      {"one plane", {45}, {45, 45}},
      {"half 0-180", steps(0, 180), concat(steps(0, 180), mirror(steps(195, 360), 360))},
      {"full circle without 360", steps(0, 345), concat(steps(0, 345), {0})},
      {"full circle with 360", steps(0, 360), steps(0, 360)},
      // Mirrored about the 90-270 line: C below 90 from 180 - C, above 270 from 540 - C.
      {"half 90-270", steps(90, 270),
       concat(concat(mirror(steps(0, 75), 180), steps(90, 270)), mirror(steps(285, 360), 540))},
      {"half 90-270 stored through 0", concat(steps(270, 345), steps(0, 90)),
       concat(concat(concat(steps(0, 90), mirror(steps(105, 180), 180)), mirror(steps(195, 255), 540)),
              concat(steps(270, 345), {0}))},
      {"full circle stored from 270", concat(steps(270, 345), steps(0, 255)), concat(steps(0, 345), {0})},
  };
  for (const Case& c : cases) {
    std::shared_ptr<hv::Matrix> m;
    ASSERT_TRUE(Status(Cib(c.file), &m).ok()) << c.what;
    // Two sources mean the single plane case: the stored plane, whatever its angle (45 here),
    // serves as both 0 and 360. The other cases complete to 25 planes, 15 degrees apart.
    const auto n = c.sources.size();
    ExpectNear(AzimuthDegrees(*m), n == 2 ? std::vector<float>{0, 360} : steps(0, 360), 1e-3f, c.what);
    // Compared exactly, since a copied plane must carry the stored number unchanged and a
    // neighbouring plane would differ by 15.
    ExpectNear(Sources(*m), c.sources, 0, c.what);
  }
}

TEST_F(CibFormat, RefusedFiles) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"0 to 120", Cib(DegreeSteps(0, 120, 30))},
      {"beyond 360", Cib({0, 120, 240, 360.5f})},
      {"half 90-270 without 180", Cib({90, 135, 225, 270})},
      {"270 to 90 without 0", Cib({270, 300, 330, 30, 60, 90})},
      {"270 to 255 without 0", Cib({270, 285, 15, 255})},
      {"seven text lines", "CIBSE/1\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"number 2 not 1", "CIBSE/1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 2 0 0 0 1 0 0 0 2 1\r\n0 90\r\n0\r\n1 2\r\n"},
      {"no gamma", "CIBSE/1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 1 0 0 0 1 0 0 0 0 1\r\n0\r\n"},
      {"an intensity missing", Cib({0, 180}).substr(0, Cib({0, 180}).size() - 8)},
  };
  // The layouts fail where a needed source plane is absent: 90 to 270 without 180 has nothing to
  // put at C0. For the missing intensity, the text ends in "180.0,1180.0" and CR LF, and cutting 8
  // characters removes exactly "1180.0" and the line end.
  for (const Case& c : cases) EXPECT_EQ(Status(c.text), Code::InvalidFileFormat) << c.what;
}

// --- Export ---

namespace {

std::shared_ptr<hv::Matrix> CibMatrix(std::vector<float> sites) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 90), std::move(sites), [](int p, int s) {
    // p % 4 makes plane 4, at 360 degrees, equal to plane 0. All values are whole numbers: plane
    // 90 at site index 2 gives 300 + 20 - 4 = 316.
    return 300.0f + 20.0f * static_cast<float>(p % 4) - 2.0f * static_cast<float>(s);
  }));
  // Gives the matrix an inclination other than 0, so the tests can see that the export takes it
  // from the matrix.
  EXPECT_TRUE(m->InclinationInLaboratory(10).ok());
  return m;
}

}  // namespace

TEST_F(CibFormat, ExportWritesThePresetsAndNeedsTheCounts) {
  auto m = CibMatrix(Steps(0, 90, 10));
  const std::string file = temp.File("nohost.cib");
  // Without a host the gamma count is refused, and a refused export leaves no file.
  EXPECT_EQ(hv::ExportToCIB(*m, U16(file)), Code::E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(file));
  // With only the counts answered, the sizes carry the presets.
  Connect(*m)->answers = {{"NGAMMAS", std::int32_t{-1}}, {"NPLANS", std::int32_t{-1}}};
  ASSERT_TRUE(hv::ExportToCIB(*m, U16(file)).ok());
  // Ends just before the line with the two counts. The 10.0 is the matrix's inclination; the other
  // numbers are fixed presets.
  const std::string header = "CIBSE/1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 1 0.0  0.0 0.0\r\n1.0 0  0\r\n10.0\r\n";
  EXPECT_EQ(FileText(file).substr(0, header.size()), header);
}

TEST_F(CibFormat, ExportReadsBackAsAFullCircle) {
  // Sites 0 to 120 by 5: the automatic gammas stop at 90 (19 of them).
  auto m = CibMatrix(Steps(0, 120, 5));
  auto host = Connect(*m);
  host->answers = {{"NGAMMAS", std::int32_t{-1}}, {"NPLANS", std::int32_t{-1}}, {"NUMBER", hv::Variant(u"N-7")},
                   {"NLAMPS", std::int32_t{2}},   {"WIDTH", 0.25f},            {"INPUTPOWER", std::int32_t{150}}};
  const std::string file = temp.File("auto.cib");
  ASSERT_TRUE(hv::ExportToCIB(*m, U16(file)).ok());
  // asked and offered run in parallel: entry 12 is the thirteenth question and the preset that
  // went with it. The host has no answer for this key, so the offered 10 degrees is what gets
  // written.
  EXPECT_EQ(host->asked[12], "DESIGN ATTITUDE#0");
  EXPECT_NEAR(*host->offered[12].ToFloat(), 10.0f, 1e-4f);  // the matrix's own, in degrees
  const auto lines = CrLfLines(FileText(file));
  EXPECT_EQ(lines[1], "N-7");
  // The width 0.25 lies halfway between two values of one decimal and goes to the even one, 0.2.
  EXPECT_EQ(lines[8], "2 1 0.2  0.0 0.0");
  EXPECT_EQ(lines[9], "1.0 150  0");
  // Nineteen gammas and five planes: here the plane at 360 is written too, unlike in the CEN and
  // CIE exports.
  EXPECT_EQ(lines[11], "19 5");
  // Four more numbers follow the intensities, and the read below shows that the reader accepts
  // them at the end.
  EXPECT_EQ(lines.back(), "100 0 0 0");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 78u);

  auto back = ReadOk(hv::hvCIBFormat, file);
  ExpectNear(AzimuthDegrees(*back), {0, 90, 180, 270, 360}, 1e-3f);
  ExpectNear(SiteDegrees(*back), DegreeSteps(0, 90, 5), 1e-3f);
  EXPECT_NEAR(back->InclinationInLaboratory(), 10.0f, 1e-4f);
  // The same index means the same angle in both matrices, because the 19 gammas are the first 19
  // of the 25 sites.
  for (int p = 0; p < 5; ++p)
    for (int s = 0; s < 19; ++s) EXPECT_NEAR(back->Table_().at(p, s), m->Table_().at(p, s), 0.5f) << p << " " << s;
}

TEST_F(CibFormat, ExportChecksTheHostsAnswers) {
  struct Case {
    const char* what;
    // The sites vary by case because the automatic gammas depend on them: 0 to 80 by 20 stops
    // short of 90, so a gamma count of -1 cannot be met.
    std::vector<float> sites;
    std::map<std::string, hv::Variant> answers;
    Code code;
  } cases[] = {
      {"no lamp", Steps(0, 90, 10), {{"NLAMPS", std::int32_t{0}}}, Code::E_INVALIDARG},
      {"negative height", Steps(0, 90, 10), {{"HEIGHT", -0.5f}}, Code::E_INVALIDARG},
      {"ballast factor 0", Steps(0, 90, 10), {{"BALLASTFACTOR", 0.0f}}, Code::E_INVALIDARG},
      {"negative VA", Steps(0, 90, 10), {{"INPUTVA", std::int32_t{-1}}}, Code::E_INVALIDARG},
      {"GAMMAS of the wrong length", Steps(0, 90, 10),
       {{"NGAMMAS", std::int32_t{3}}, {"NPLANS", std::int32_t{-1}}, {"GAMMAS", Floats({0, 90})}}, Code::E_INVALIDARG},
      // Sites that neither end at 90 or 180 nor pass 90 have no automatic gammas.
      {"no automatic gammas", Steps(0, 80, 20), {{"NGAMMAS", std::int32_t{-1}}, {"NPLANS", std::int32_t{-1}}},
       Code::E_INVALIDARG},
  };
  for (const Case& c : cases) {
    // Each case gets a new matrix and host, so no answer carries over to the next.
    auto m = CibMatrix(c.sites);
    Connect(*m)->answers = c.answers;
    EXPECT_EQ(hv::ExportToCIB(*m, U16(temp.File("checked.cib"))), c.code) << c.what;
  }
}
