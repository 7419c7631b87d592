#include <gtest/gtest.h>

#include <algorithm>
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

class FormatsII : public SettingsFixture {
 protected:
  hv::Status Status(hv::hvMatrixFormat format, const std::string& text, std::shared_ptr<hv::Matrix>* out = nullptr) {
    hv::Status s;
    auto m = ReadAs(format, temp.Write("file", text), s);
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

// The value at gamma 0 of every plane.
std::vector<float> FirstSite(const hv::Matrix& m) {
  std::vector<float> out;
  for (int p = 0; p < m.Table_().NumberOfAzimuths(); ++p) out.push_back(m.Table_().at(p, 0));
  return out;
}

// --- INR ---

// An INR text: 13 lines, the five fields (and more on their line), then one
// intensity a line: plane j of the file holds 1000 + its angle at gamma 0.
std::string Inr(const std::string& code, float planeStep, int planes, float first) {
  std::string t;
  for (int i = 0; i < 13; ++i) t += "header\r\n";
  t += code + " 90 2 " + hv::FormatFixed(planeStep, 1) + " " + std::to_string(planes) + " more\r\n";
  for (int j = 0; j < planes; ++j) {
    const float c = first + planeStep * static_cast<float>(j);
    t += hv::FormatFixed(1000 + c, 1) + "\r\n" + hv::FormatFixed(c, 1) + "\r\n";
  }
  return t;
}

}  // namespace

TEST_F(FormatsII, InrQuarterOfTwoSymmetries) {
  // XY, planes 90 to 180 by 15: 25 planes, C0 carries C180, C270 carries C90.
  auto m = ReadOk(hv::hvINRFormat, FormatData("xy.inr"));
  EXPECT_EQ(*m->Symmetry(), hv::hvTwoSymmetry);
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 15), 1e-3f);
  ExpectNear(SiteDegrees(*m), {0, 45, 90}, 1e-3f);
  ExpectNear(PlaneValues(*m, 0), {1180, 1181, 1182}, 0);
  ExpectNear(PlaneValues(*m, 45), {1135, 1136, 1137}, 0);
  ExpectNear(PlaneValues(*m, 90), {1090, 1091, 1092}, 0);
  ExpectNear(PlaneValues(*m, 195), {1165, 1166, 1167}, 0);
  ExpectNear(PlaneValues(*m, 270), {1090, 1091, 1092}, 0);
  ExpectNear(PlaneValues(*m, 360), {1180, 1181, 1182}, 0);
}

TEST_F(FormatsII, InrCompletionsByCode) {
  const auto all = DegreeSteps(0, 360, 15);
  auto from = [](std::vector<float> planes) {
    for (float& c : planes) c += 1000;
    return planes;
  };
  struct Case {
    const char* what;
    std::string text;
    hv::hvSymmetry symmetry;
    std::vector<float> firstSite;
  } cases[] = {
      // YY, 0 to 180: C195 carries C165.
      {"YY", Inr("YY", 15, 13, 0), hv::hvOneSymmetry0_180,
       from({0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 165, 150, 135, 120, 105, 90, 75, 60, 45, 30, 15, 0})},
      // XX, 90 to 270: C300 carries C240, C30 carries C150.
      {"xx", Inr("xx", 15, 13, 90), hv::hvOneSymmetry90_270,
       from({180, 165, 150, 135, 120, 105, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270, 255, 240, 225,
             210, 195, 180})},
      // NO, 0 to 345: a closing plane copies C0.
      {"NO", Inr("NO", 15, 24, 0), hv::hvNoSymmetry,
       from({0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270, 285, 300, 315, 330,
             345, 0})},
  };
  for (const Case& c : cases) {
    std::shared_ptr<hv::Matrix> m;
    ASSERT_TRUE(Status(hv::hvINRFormat, c.text, &m).ok()) << c.what;
    EXPECT_EQ(*m->Symmetry(), c.symmetry) << c.what;
    ExpectNear(AzimuthDegrees(*m), all, 1e-3f, c.what);
    ExpectNear(SiteDegrees(*m), {0, 90}, 1e-3f, c.what);
    ExpectNear(FirstSite(*m), c.firstSite, 0, c.what);
  }
  // NO with planes 0 to 180: the azimuths are completed, the added planes stay 0.
  std::shared_ptr<hv::Matrix> m;
  ASSERT_TRUE(Status(hv::hvINRFormat, Inr("NO", 15, 13, 0), &m).ok());
  ExpectNear(AzimuthDegrees(*m), all, 1e-3f);
  EXPECT_EQ(PlaneValues(*m, 195)[0], 0.0f);
  EXPECT_EQ(PlaneValues(*m, 360)[0], 0.0f);
}

TEST_F(FormatsII, InrFileQuirksAndRefusals) {
  // Field 5 ending its line: the whole next line is skipped.
  std::string text;
  for (int i = 0; i < 13; ++i) text += "h\r\n";
  std::shared_ptr<hv::Matrix> m;
  ASSERT_TRUE(Status(hv::hvINRFormat, text + "NO 90 2 180 3\r\nskipped\r\n1 2\r\n3\r\n\r\n5 6\r\n", &m).ok());
  ExpectNear(AzimuthDegrees(*m), {0, 180, 360}, 1e-3f);
  // A blank line among the intensities is one value 0.
  ExpectNear(PlaneValues(*m, 0), {1, 2}, 0);
  ExpectNear(PlaneValues(*m, 180), {3, 0}, 0);

  struct Case {
    const char* what;
    std::string text;
    Code code;
  } cases[] = {
      {"an intensity with letters", text + "NO 90 2 180 2 x\r\n1 2\r\n12.5cd 4\r\n", Code::InvalidFileFormat},
      {"an unknown code", text + "YX 90 2 180 2 x\r\n1 2\r\n3 4\r\n", Code::InvalidFileFormat},
      {"a gamma step of 0", text + "NO 0 2 180 2 x\r\n1 2\r\n3 4\r\n", Code::InvalidFileFormat},
      {"no plane", text + "NO 90 2 180 0 x\r\n", Code::InvalidFileFormat},
      {"twelve lines", std::string("h\r\n").append(std::string(11 * 3, 'h')), Code::InvalidFileFormat},
      {"an intensity missing", text + "NO 90 2 180 2 x\r\n1 2\r\n3\r\n", Code::InvalidFileFormat},
      // Without a plane at 180 the codes that mirror cannot be completed.
      {"XX by 40", Inr("XX", 40, 5, 90), Code::AzimuthDataCorrupted},
      {"XY by 40", Inr("XY", 40, 3, 90), Code::AzimuthDataCorrupted},
  };
  for (const Case& c : cases) EXPECT_EQ(Status(hv::hvINRFormat, c.text), c.code) << c.what;
}

TEST_F(FormatsII, InrExportWritesItsOwnList) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 180), Steps(0, 90, 45), [](int p, int s) { return 10.0f * p + s; }));
  const std::string file = temp.File("out.inr");
  // The plane count is refused without a host, and a refused export leaves no file.
  EXPECT_EQ(hv::ExportToINR(*m, U16(file)), Code::E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(file));

  Connect(*m)->answers = {{"TAG", std::int32_t{7}}, {"NPLANS", std::int32_t{-1}}, {"NGAMMAS", std::int32_t{-1}}};
  ASSERT_TRUE(hv::ExportToINR(*m, U16(file)).ok());
  EXPECT_EQ(FileText(file), "CEN\r\n7\r\n0\r\n180\r\n0\r\n45\r\n90\r\n0.00\r\n1.00\r\n2.00\r\n10.00\r\n11.00\r\n12.00\r\n");
  hv::Status s;
  ReadAs(hv::hvINRFormat, file, s);
  EXPECT_FALSE(s.ok());  // the reader does not read this layout

  m = LoadedMatrix(MakeTable(Steps(0, 360, 180), Steps(0, 90, 45), [](int, int) { return 1.0f; }));
  Connect(*m)->answers = {{"TAG", std::int32_t{-1}}};
  EXPECT_EQ(hv::ExportToINR(*m, U16(file)), Code::E_INVALIDARG);
}

// --- PHILLUM ---

namespace {

std::string Phl(const std::string& symplane, const std::vector<std::string>& planes, const std::string& laflux = "1000") {
  std::string t = "LAFLUX=" + laflux + "\r\nSYMPLANE=" + symplane + "\r\nNCON=2\r\nNPLA=" + std::to_string(planes.size()) +
                  "\r\nCONA=0 90\r\nPLANA=";
  for (const auto& c : planes) t += c + " ";
  t += "\r\nITABLE=";
  for (const auto& c : planes) t += c + " " + c + "\r\n";
  return t;
}

}  // namespace

TEST_F(FormatsII, PhillumQuadrant) {
  auto m = ReadOk(hv::hvPHILLUMFormat, FormatData("quadrant.phl"));
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 30), 1e-3f);
  ExpectNear(SiteDegrees(*m), {0, 90}, 1e-3f);
  // I(C) = I(180 - C) up to 180 and I(360 - C) beyond.
  ExpectNear(FirstSite(*m), {100, 90, 80, 70, 80, 90, 100, 90, 80, 70, 80, 90, 100}, 0);
  ExpectNear(PlaneValues(*m, 90), {70, 7}, 0);
}

TEST_F(FormatsII, PhillumSymplanes) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> azimuths, firstSite;
  } cases[] = {
      {"3: one plane", Phl("3", {"0"}), {0, 360}, {0, 0}},
      // 2: the half 90-270, mirrored about the 90-270 line.
      {"2: half 90-270", Phl("2", {"90", "135", "180", "225", "270"}), DegreeSteps(0, 360, 45),
       {180, 135, 90, 135, 180, 225, 270, 225, 180}},
      // 4: the whole circle; one that stops short gets its 0 plane at 360.
      {"4: whole circle", Phl("4", {"0", "120", "240"}), {0, 120, 240, 360}, {0, 120, 240, 0}},
      {"4: closed circle", Phl("4", {"0", "180", "360"}), {0, 180, 360}, {0, 180, 360}},
      // Only the keyword's own letters are compared.
      {"a longer keyword", "LAFLUXES=5\r\nSYMPLANES=3\r\nNCON=2\r\nNPLA=1\r\nCONA=0 90\r\nPLANA=0\r\nITABLE=4 5\r\n",
       {0, 360}, {4, 4}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<hv::Matrix> m;
    ASSERT_TRUE(Status(hv::hvPHILLUMFormat, c.text, &m).ok()) << c.what;
    ExpectNear(AzimuthDegrees(*m), c.azimuths, 1e-3f, c.what);
    ExpectNear(FirstSite(*m), c.firstSite, 0, c.what);
  }
  // LAFLUX plays no part.
  std::shared_ptr<hv::Matrix> a, b;
  ASSERT_TRUE(Status(hv::hvPHILLUMFormat, Phl("4", {"0", "180"}, "2000"), &a).ok());
  ASSERT_TRUE(Status(hv::hvPHILLUMFormat, Phl("4", {"0", "180"}, "1000"), &b).ok());
  EXPECT_EQ(a->Table_().intensities, b->Table_().intensities);
}

TEST_F(FormatsII, PhillumRefusals) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a first plane at 5", Phl("4", {"5", "180"})},
      {"SYMPLANE 6", Phl("6", {"0", "180"})},
      {"SYMPLANE 1", Phl("1", {"0", "180"})},
      {"SYMPLANE 2 without 180", Phl("2", {"90", "170", "270"})},
      {"SYMPLANE 3 with two planes", Phl("3", {"0", "180"})},
      {"keywords in lower case", "laflux=1\r\nsymplane=4\r\nncon=1\r\nnpla=1\r\ncona=0\r\nplana=0\r\nitable=1\r\n"},
      {"keywords out of order", "SYMPLANE=4\r\nLAFLUX=1\r\nNCON=1\r\nNPLA=1\r\nCONA=0\r\nPLANA=0\r\nITABLE=1\r\n"},
      {"a value missing", Phl("4", {"0", "180"}).substr(0, Phl("4", {"0", "180"}).size() - 7)},
      {"NCON 0", "LAFLUX=1\r\nSYMPLANE=4\r\nNCON=0\r\nNPLA=1\r\nCONA=0\r\nPLANA=0\r\nITABLE=1\r\n"},
      {"a token of 79 characters", std::string(79, 'x') + "\r\n" + Phl("4", {"0", "180"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Status(hv::hvPHILLUMFormat, c.text), Code::InvalidFileFormat) << c.what;
}

TEST_F(FormatsII, PhillumExportReadsBack) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 2.5f), [](int p, int s) {
    return 500.0f + 3.5f * static_cast<float>(p % 12) - 1.25f * static_cast<float>(s);
  }));
  const std::string file = temp.File("out.phl");
  EXPECT_EQ(hv::ExportToPHL(*m, U16(file)), Code::E_INVALIDARG);  // NPLANS preset 0

  Connect(*m)->answers = {{"TAG", std::int32_t{12}}, {"NPLANS", std::int32_t{-1}}, {"NGAMMAS", std::int32_t{-1}}};
  ASSERT_TRUE(hv::ExportToPHL(*m, U16(file)).ok());
  const auto lines = CrLfLines(FileText(file));
  EXPECT_EQ(lines[0], "TAG=12");
  EXPECT_EQ(lines[2], "SYMPLANE=4");
  EXPECT_EQ(lines[3], "NCON=37");
  EXPECT_EQ(lines[4], "NPLA=12");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << line;
  auto back = ReadOk(hv::hvPHILLUMFormat, file);
  ExpectNear(AzimuthDegrees(*back), DegreeSteps(0, 360, 30), 1e-3f);
  ExpectNear(SiteDegrees(*back), DegreeSteps(0, 90, 2.5f), 1e-3f);
  EXPECT_EQ(back->Table_().intensities, m->Table_().intensities);
}

// --- CDF ---

namespace {

// The file's column angles, in its own order, and its gammas.
std::vector<float> CdfColumns() {
  std::vector<float> c = {270, 285, 300};
  for (float v = 310; v <= 355; v += 5) c.push_back(v);
  for (float v = 0; v <= 50; v += 5) c.push_back(v);
  for (float v : {60.0f, 75.0f, 90.0f, 255.0f, 240.0f}) c.push_back(v);
  for (float v = 230; v >= 130; v -= 5) c.push_back(v);
  c.push_back(120);
  c.push_back(105);
  return c;
}
std::vector<float> CdfGammas() {
  std::vector<float> g = {0, 10, 20, 30, 35, 40, 45};
  for (int k = 0; k < 24; ++k) g.push_back(47.5f + 2.5f * static_cast<float>(k));
  for (float v : {120.0f, 135.0f, 150.0f, 165.0f, 180.0f}) g.push_back(v);
  return g;
}

// Row r, column k holds 100 r + k, written in four characters, 17 a line.
std::string Cdf(int fields = 1872) {
  std::string t = "   1   0   020040101hand-written\r\n";
  for (int i = 0; i < fields; ++i) {
    std::string v = std::to_string((i / 52) * 100 + i % 52);
    if (i == 1) v = "1.5";
    if (i == 2) v = "";
    t += std::string(4 - v.size(), ' ') + v;
    if ((i + 1) % 17 == 0) t += "\r\n";
  }
  return t;
}

}  // namespace

TEST_F(FormatsII, CdfFieldsByPosition) {
  std::shared_ptr<hv::Matrix> m;
  ASSERT_TRUE(Status(hv::hvCDFFormat, Cdf(), &m).ok());
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
  auto sorted = CdfColumns();
  std::sort(sorted.begin(), sorted.end());
  sorted.push_back(360);
  ExpectNear(AzimuthDegrees(*m), sorted, 1e-3f);
  EXPECT_EQ(m->Table_().azimuths.back(), 6.2831855f);
  ExpectNear(SiteDegrees(*m), CdfGammas(), 1e-3f);
  // Each plane holds its column: 0 is column 13, 270 column 0 (" 1.5" and a
  // blank field in row 0), 105 column 51; 360 repeats 0.
  const auto columns = CdfColumns();
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const auto v = PlaneValues(*m, columns[k]);
    ASSERT_EQ(v.size(), 36u) << columns[k];
    for (int r = 1; r < 36; ++r) EXPECT_EQ(v[static_cast<std::size_t>(r)], 100.0f * r + static_cast<float>(k)) << k;
  }
  EXPECT_EQ(PlaneValues(*m, 0)[0], 13.0f);
  EXPECT_EQ(PlaneValues(*m, 285)[0], 1.5f);
  EXPECT_EQ(PlaneValues(*m, 300)[0], 0.0f);
  ExpectNear(PlaneValues(*m, 360), PlaneValues(*m, 0), 0);

  EXPECT_EQ(Status(hv::hvCDFFormat, Cdf(1871)), Code::InvalidFileFormat);
  EXPECT_EQ(Status(hv::hvCDFFormat, Cdf().substr(0, Cdf().size() - 1)), Code::InvalidFileFormat);
  // A field past the range of a single real ("1E53", found by the fuzz target)
  // is no intensity.
  std::string huge = Cdf();
  huge.replace(huge.find("\r\n") + 2 + 12, 4, "1E53");
  EXPECT_EQ(Status(hv::hvCDFFormat, huge), Code::InvalidFileFormat);
}

TEST_F(FormatsII, CdfExportReadsBackOnItsGrid) {
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(hv::Text(u"CD-9")).ok());
  // Planes 0 to 360 by 15, sites 0 to 90 by 5: the grid's points beyond 90 are
  // outside the table and written as 0.
  m->Adopt_(MakeTable(Steps(0, 360, 15), Steps(0, 90, 5), [](int p, int s) {
    return 400.0f + 4.0f * static_cast<float>(p % 24) - 3.0f * static_cast<float>(s);
  }));
  const std::string file = temp.File("out.cdf");
  ASSERT_TRUE(hv::ExportToCDF(*m, U16(file)).ok());
  const auto lines = CrLfLines(FileText(file));
  EXPECT_EQ(lines[0], "   1   0   020040101CD-9");
  ASSERT_EQ(lines.size(), 112u);
  for (std::size_t i = 1; i < 111; ++i) EXPECT_EQ(lines[i].size(), 68u);
  EXPECT_EQ(lines[111].size(), 8u);

  auto back = ReadOk(hv::hvCDFFormat, file);
  const auto gammas = CdfGammas();
  for (float c : CdfColumns()) {
    const auto v = PlaneValues(*back, c);
    for (std::size_t r = 0; r < gammas.size(); ++r) {
      const float expected = gammas[r] > 90.0001f ? 0.0f : *m->IntensityByInterpolation(hv::hvLinearInterpolation, c, gammas[r]);
      EXPECT_NEAR(v[r], expected, 0.5f) << c << " " << gammas[r];
    }
  }

  // A host's texts, and values the four-character fields cannot hold.
  Connect(*m)->answers = {{"Date", hv::Variant(u"2026-02-03")}, {"Description", hv::Variant(u"road")}};
  ASSERT_TRUE(hv::ExportToCDF(*m, U16(file)).ok());
  EXPECT_EQ(CrLfLines(FileText(file))[0], "   1   0   02026-02-03road");
  ASSERT_TRUE(m->IncreaseIntensities(100).ok());
  EXPECT_EQ(hv::ExportToCDF(*m, U16(temp.File("big.cdf"))), Code::E_INVALIDARG);
}
