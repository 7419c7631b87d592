/*
 * Tests reading and writing of CEN and CIE photometric text files. The reading tests open a stored
 * sample or write a small text to a temporary folder, then compare angles and intensities, or the
 * status code of a refusal. The export tests build a matrix in memory, connect a host whose
 * answers fill the header, write the file, check its lines and read it back. The host also records
 * the keys it was asked for, so the order of the questions is part of what is tested.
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

class CenFormat : public SettingsFixture {
 protected:
  // Writes the text to disk and reads it through the normal file path, returning only the status.
  // The matrix is handed out whether or not the read succeeded, so look at the status before using
  // it.
  hv::Status Status(hv::hvMatrixFormat format, const std::string& text, std::shared_ptr<hv::Matrix>* out = nullptr) {
    hv::Status s;
    // Each call reuses the same file name, so a case sees only its own text.
    auto m = ReadAs(format, temp.Write("file.cen", text), s);
    if (out) *out = m;
    return s;
  }
  std::shared_ptr<Host> Connect(hv::Matrix& m) {
    auto host = std::make_shared<Host>();
    // Tests that write Connect(*m)->answers = ... drop their pointer at the end of the statement
    // and rely on Advise to keep the host alive until the export.
    m.Events().Advise(host);
    return host;
  }
  // gtest builds a new fixture for each test, so files are not shared between tests.
  TempFolder temp;
};

// Holds the two values that the refusal cases show to be required, PHOT INCLUDE and PTYP C. The
// cases append the counts, the site angles and the intensities themselves.
const std::string kHeader = "CENF = x\r\nPHOT= INCLUDE\r\nPTYP= C\r\n";

}  // namespace

TEST_F(CenFormat, HalfCircleGetsAClosingPlaneAndStaysUnscaled) {
  // CEN and CIE files are read alike.
  for (auto format : {hv::hvCENFormat, hv::hvCIEFormat}) {
    auto m = ReadOk(format, FormatData("half.cen"));
    EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
    // Planes 90 degrees apart stop at 180 in the file. The 360 plane is added without filling in
    // 270, so the last gap is 180 degrees wide.
    ExpectNear(AzimuthDegrees(*m), {0, 90, 180, 360}, 1e-3f);
    ExpectNear(SiteDegrees(*m), {0, 45, 90}, 1e-3f);
    // MULT 1000 does not scale; "90,40" is two values.
    ExpectNear(PlaneValues(*m, 0), {100, 50, 10}, 0);
    ExpectNear(PlaneValues(*m, 90), {90, 40, 5}, 0);
    ExpectNear(PlaneValues(*m, 180), {80, 30, 0}, 0);
    // The closing plane repeats the intensities of plane 0.
    ExpectNear(PlaneValues(*m, 360), {100, 50, 10}, 0);
  }
}

TEST_F(CenFormat, KeywordsAreTheCapitalsOfAField) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> sites, plane0;
  } cases[] = {
      {"blanks and digits inside keywords", kHeader + "N P L A1= 1\r\nNCON2= 2\r\nCONA= 0 90\r\n0 5 6\r\n", {0, 90}, {5, 6}},
      {"a header value spelling a keyword", kHeader + "IDNM= NCON\r\n2\r\nNPLA= 1\r\nCONA= 0 90\r\n0 5 6\r\n", {0, 90}, {5, 6}},
      {"ACON for CONA", kHeader + "NCON= 2\r\nNPLA= 1\r\nACON= 0 90\r\n0 5 6\r\n", {0, 90}, {5, 6}},
      // A blank line reads as one value 0 and shifts the rest; a tab does not separate.
      {"a blank line in the block", kHeader + "NCON= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n\r\n0 5 6\r\n", {0, 90}, {0, 5}},
      {"a tab in the block", kHeader + "NCON= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n0 5\t7 6\r\n", {0, 90}, {5, 6}},
      // "CONA= " and the line end: an empty first site angle, 0.
      {"CONA and the line end", kHeader + "NCON= 2\r\nNPLA= 1\r\nCONA= \r\n90\r\n0 5 6\r\n", {0, 90}, {5, 6}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<hv::Matrix> m;
    // ASSERT stops at the first case that fails to read, because the comparisons below need a
    // loaded matrix.
    ASSERT_TRUE(Status(hv::hvCENFormat, c.text, &m).ok()) << c.what;
    ExpectNear(SiteDegrees(*m), c.sites, 1e-3f, c.what);
    // Tolerance 0 asks for the exact numbers. In the blank line case the extra 0 becomes the plane
    // angle, so 0 and 5 are the two intensities and the 6 is left over. In the tab case "5", tab,
    // "7" is one token that reads as 5, and 6 is the next value.
    ExpectNear(PlaneValues(*m, 0), c.plane0, 0, c.what);
  }
}

TEST_F(CenFormat, RefusedFiles) {
  // A complete body: two site angles, then one plane at 0 with intensities 5 and 6. Behind a
  // faulty header, only the header can cause the refusal.
  const std::string block = "NCON= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n0 5 6\r\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"no CONA", kHeader + "NCON= 2\r\nNPLA= 1\r\n"},
      {"PHOT not INCLUDE", "PHOT= NONE\r\nPTYP= C\r\n" + block},
      {"PTYP not C", "PHOT= INCLUDE\r\nPTYP= B\r\n" + block},
      {"no PTYP", "PHOT= INCLUDE\r\n" + block},
      {"NPLA 0", kHeader + "NCON= 2\r\nNPLA= 0\r\nCONA= 0 90\r\n"},
      {"a keyword in lower case", kHeader + "ncon= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n0 5 6\r\n"},
      {"first plane not at 0", kHeader + "NCON= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n5 5 6\r\n"},
      {"an intensity missing", kHeader + "NCON= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n0 5\r\n"},
      {"a header value of 131 characters", "IDNM= " + std::string(130, 'x') + "\r\n" + kHeader + block},
      {"a value token of 79 characters", kHeader + "NCON= 2\r\nNPLA= 1\r\nCONA= 0 90\r\n0 5 " + std::string(79, '6') + "\r\n"},
      {"a plane beyond 360", kHeader + "NCON= 2\r\nNPLA= 2\r\nCONA= 0 90\r\n0 5 6\r\n370 1 2\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Status(hv::hvCENFormat, c.text), Code::InvalidFileFormat) << c.what;
  // The refused text above has 130 letters, 131 characters with the blank after the "=". One
  // letter fewer is still read, so the two cases hold the limit from both sides.
  EXPECT_TRUE(Status(hv::hvCENFormat, "IDNM= " + std::string(129, 'x') + "\r\n" + kHeader + block).ok());
}

// --- Export ---

namespace {

std::shared_ptr<hv::Matrix> SmallMatrix() {
  // Planes 0 to 360 by 45, sites 0 to 90 by 7.5.
  return LoadedMatrix(MakeTable(Steps(0, 360, 45), Steps(0, 90, 7.5f), [](int p, int s) {
    // p % 8 makes plane 8, at 360 degrees, equal to plane 0, as a closed circle needs. Plane 45 at
    // site 15 has p = 1 and s = 2, giving 200 + 10 - 2.5 = 207.5.
    return 200.0f + 10.0f * static_cast<float>(p % 8) - 1.25f * static_cast<float>(s);
  }));
}

}  // namespace

TEST_F(CenFormat, ExportWritesThePresetsAndNeedsTheCounts) {
  auto m = SmallMatrix();
  const std::string file = temp.File("nohost.cen");
  // Without a host the site count is refused, and a refused export leaves no file.
  EXPECT_EQ(hv::ExportToCEN(*m, U16(file)), Code::E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(file));
  // With only the counts answered, the header carries the presets.
  Connect(*m)->answers = {{"NCON", std::int32_t{-1}}, {"NPLA", std::int32_t{-1}}};
  // A count of -1 asks for the automatic choice, taken from the matrix's own angles. Keys without
  // an answer keep their presets.
  ASSERT_TRUE(hv::ExportToCEN(*m, U16(file)).ok());
  // Covers the twelve lines before NCON. TXTS joins five texts with blanks, so five empty ones
  // leave four blanks after the one that follows "=". LAMP joins two and leaves one extra.
  const std::string header =
      "CENF = CEN File Format, Version 1.0 (CEN Publication xxxxx)\r\nIDNM= \r\nLUMN= \r\n"
      "MFTR= Drovane\r\nDATE= \r\nTXTS=     \r\nLAMP=  \r\nNLPS= 1\r\nPHOT= INCLUDE\r\nTOLU= 0\r\n"
      "PTYP= C\r\nTLME= 0\r\n";
  EXPECT_EQ(FileText(file).substr(0, header.size()), header);
  ASSERT_TRUE(hv::ExportToCIE(*m, U16(file)).ok());
  EXPECT_EQ(CrLfLines(FileText(file))[0], "CIEF = CIE File Format, Version 1.0 (CEN Publication 102-1993)");
}

TEST_F(CenFormat, ExportsReadBackWithTheirClosingPlane) {
  for (bool cie : {false, true}) {
    auto m = SmallMatrix();
    auto host = Connect(*m);
    // PROTECTOR is left unanswered on purpose, to show what an empty text does to the joined TXTS
    // line.
    host->answers = {{"NCON", std::int32_t{-1}}, {"NPLA", std::int32_t{-1}}, {"REFLECTOR", hv::Variant(u"R")},
                     {"SOURCE", hv::Variant(u"S")}, {"SETTING", hv::Variant(u"T")}, {"WATTAGE", hv::Variant(u"70 W")},
                     {"LAMP", hv::Variant(u"HPS")}, {"TOLU", std::int32_t{3}}, {"TLME", 12.6f}};
    const std::string file = temp.File(cie ? "auto.cie" : "auto.cen");
    ASSERT_TRUE((cie ? hv::ExportToCIE(*m, U16(file)) : hv::ExportToCEN(*m, U16(file))).ok());
    // WATTAGE is asked twice, once for TXTS and once for LAMP. CON and PLA are not asked at all,
    // since a count of -1 needs no list of angles.
    EXPECT_EQ(host->asked, (std::vector<std::string>{"IDNM#-1", "LUMN#-1", "DATE#-1", "REFLECTOR#-1", "PROTECTOR#-1",
                                                      "SOURCE#-1", "WATTAGE#-1", "SETTING#-1", "LAMP#-1", "WATTAGE#-1",
                                                      "TOLU#-1", "TLME#-1", "NCON#-1", "NPLA#-1"}));
    const auto lines = CrLfLines(FileText(file));
    // The empty PROTECTOR between R and S keeps its separator, hence the two blanks.
    EXPECT_EQ(lines[5], "TXTS= R  S 70 W T");
    EXPECT_EQ(lines[6], "LAMP= HPS 70 W");
    EXPECT_EQ(lines[9], "TOLU= 3");
    // 12.6 is written as a whole number, rounded and not cut.
    EXPECT_EQ(lines[11], "TLME= 13");
    EXPECT_EQ(lines[12], "NCON= 13");
    // The matrix has nine planes. The one at 360 is left out because the reader adds it again.
    EXPECT_EQ(lines[13], "NPLA= 8");
    // Sites 7.5 degrees apart: whole degrees in CEN (to even), one decimal in CIE.
    EXPECT_EQ(lines[14].substr(0, 16), cie ? "CONA= 0.0 7.5 15" : "CONA= 0 8 15 22 ");
    for (std::size_t i = 15; i < lines.size(); ++i) EXPECT_LE(lines[i].size(), 78u) << lines[i];
    // The CONA line may be six characters longer than the others, which is the length of "CONA= ".
    EXPECT_LE(lines[14].size(), 84u);

    auto back = ReadOk(cie ? hv::hvCIEFormat : hv::hvCENFormat, file);
    ExpectNear(AzimuthDegrees(*back), DegreeSteps(0, 360, 45), 1e-3f);
    // Only CIE keeps the half degrees. In CEN a site at 7.5 comes back as 8, so the site angles
    // cannot match and the values below are compared by index.
    if (cie) ExpectNear(SiteDegrees(*back), DegreeSteps(0, 90, 7.5f), 1e-3f);
    // The values belong to the exact angles, whatever the decimals written.
    for (int p = 0; p < 9; ++p)
      for (int s = 0; s < 13; ++s)
        EXPECT_NEAR(back->Table_().at(p, s), m->Table_().at(p, s), 0.005f) << cie << " " << p << " " << s;
  }
}

TEST_F(CenFormat, LongHostTextsAreCutToWhatReadsBack) {
  // The reader takes at most 130 characters between two "=" signs: value,
  // line end and next keyword.
  const std::u16string forty(40, u'x');
  for (bool cie : {false, true}) {
    auto m = SmallMatrix();
    auto host = Connect(*m);
    host->answers = {{"NCON", std::int32_t{-1}}, {"NPLA", std::int32_t{-1}},
                     {"IDNM", hv::Variant(std::u16string(300, u'i'))},
                     {"REFLECTOR", hv::Variant(forty)}, {"PROTECTOR", hv::Variant(forty)},
                     {"SOURCE", hv::Variant(forty)}, {"SETTING", hv::Variant(forty)},
                     {"LAMP", hv::Variant(std::u16string(130, u'l'))}};
    const std::string file = temp.File(cie ? "long.cie" : "long.cen");
    ASSERT_TRUE((cie ? hv::ExportToCIE(*m, U16(file)) : hv::ExportToCEN(*m, U16(file))).ok());
    const auto lines = CrLfLines(FileText(file));
    EXPECT_EQ(lines[1], "IDNM= " + std::string(120, 'i'));
    // The joined text is cut as a whole, not each part: 40 + 1 + 40 + 1 + 38 = 120. The third text
    // loses two characters and SETTING does not appear.
    EXPECT_EQ(lines[5], "TXTS= " + (std::string(40, 'x') + ' ' + std::string(40, 'x') + ' ' +
                                    std::string(38, 'x')));
    EXPECT_EQ(lines[6], "LAMP= " + std::string(120, 'l'));
    auto back = ReadOk(cie ? hv::hvCIEFormat : hv::hvCENFormat, file);
    // The count is compared and not the angles, because CEN rounds the sites to whole degrees.
    EXPECT_EQ(back->Table_().NumberOfSites(), m->Table_().NumberOfSites());
  }
}

TEST_F(CenFormat, ExportChecksTheHostsAnswers) {
  struct Case {
    const char* what;
    // A case answers only as far as its question needs. DATE is asked before the counts, so its
    // type mismatch is reported although NCON and NPLA have no answer.
    std::map<std::string, hv::Variant> answers;
    Code code;
  } cases[] = {
      {"TOLU negative", {{"TOLU", std::int32_t{-1}}}, Code::E_INVALIDARG},
      {"TLME negative", {{"TLME", -2.0f}}, Code::E_INVALIDARG},
      {"NCON -2", {{"NCON", std::int32_t{-2}}}, Code::E_INVALIDARG},
      {"CON of the wrong length", {{"NCON", std::int32_t{2}}, {"NPLA", std::int32_t{-1}}, {"CON", Floats({0})}},
       Code::E_INVALIDARG},
      {"PLA as a text", {{"NCON", std::int32_t{-1}}, {"NPLA", std::int32_t{1}}, {"PLA", hv::Variant(u"0")}},
       Code::E_INVALIDARG},
      {"a plane outside the table", {{"NCON", std::int32_t{-1}}, {"NPLA", std::int32_t{1}}, {"PLA", Floats({400})}},
       Code::AzimuthOutOfLimits},
      {"a date that is no text", {{"DATE", hv::Variant::MakeNull()}}, Code::DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    // A new matrix for each case keeps an earlier host, with its answers, out of the next export.
    auto m = SmallMatrix();
    Connect(*m)->answers = c.answers;
    EXPECT_EQ(hv::ExportToCEN(*m, U16(temp.File("checked.cen"))), c.code) << c.what;
  }
  // A matrix without a table is refused with its own code, and no host is needed to get that far.
  EXPECT_EQ(hv::ExportToCIE(*hv::Matrix::Create(), U16(temp.File("x.cie"))), Code::MatrixNotLoaded);
}
