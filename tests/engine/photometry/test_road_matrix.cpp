#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/hvcompute.h"
#include "photometry/matrix_tables.h"
#include "photometry/r3_table.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Text;

namespace {

const std::string kRoadData = std::string(HV_TEST_DATA) + "/photometry/road/";

Text U(const std::string& utf8) { return Text(hv::Utf8ToUtf16(utf8)); }

// A binary table: header NB, NT, two reserved reals, the axes, the rows, Q0.
std::vector<std::uint8_t> Binary(float nb, float nt, const std::vector<float>& betas,
                                 const std::vector<float>& tgs, const std::vector<float>& rows,
                                 std::optional<float> qo) {
  std::vector<float> v = {nb, nt, 0, 0};
  v.insert(v.end(), betas.begin(), betas.end());
  v.insert(v.end(), tgs.begin(), tgs.end());
  v.insert(v.end(), rows.begin(), rows.end());
  if (qo) v.push_back(*qo);
  return hvtest::FloatBytes(v);
}

// Betas 0, 0.1, 0.2, 0.3 rad (i = 0..3), tan gammas 0..3 (j), coefficient
// 100 i^2 + 10 j^2: quadratic along both axes, so each kernel's answer is known.
const std::vector<float> kBetas = {0.0f, 0.1f, 0.2f, 0.3f};
const std::vector<float> kTgs = {0.0f, 1.0f, 2.0f, 3.0f};
std::vector<float> QuadraticRows() {
  std::vector<float> rows;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) rows.push_back(static_cast<float>(100 * i * i + 10 * j * j));
  return rows;
}

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RoadMatrixTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
    ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, U(temp.File(""))).ok());
    temp.Write("quad.typ", Binary(4, 4, kBetas, kTgs, QuadraticRows(), 0.5f));
  }
  // A table read from quad.typ.
  std::shared_ptr<hv::RoadMatrix> Quad() {
    auto m = hv::RoadMatrix::Create();
    EXPECT_TRUE(m->Number(Text(u"quad")).ok());
    return m;
  }
  hvtest::TempFolder temp;
};

}  // namespace

TEST_F(RoadMatrixTest, ANewTableIsNotLoaded) {
  auto m = hv::RoadMatrix::Create();
  EXPECT_EQ(m->ProgID(), "RoadMatrix.RoadMatrix.1");
  EXPECT_TRUE(m->AutoRead());
  EXPECT_FALSE(m->Loaded());
  EXPECT_EQ(m->Number(), std::nullopt);
  EXPECT_EQ(m->QoByDefault().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->QoUsed().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->QoUsed(1.0f), Code::MatrixNotLoaded);
  EXPECT_EQ(m->NumberOfBetas().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->NumberOfTgGammas().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Beta(0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->TgGamma(0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->ReflectionFactor(0, 0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->ReflectionFactorByInterpolation(hv::hvDefaultInterpolation, 0, 0).status(),
            Code::MatrixNotLoaded);
  EXPECT_EQ(m->ReflectionFactorByInterpolation_(hv::hvLinearInterpolation, 0, 0, false).status(),
            Code::MatrixNotLoaded);
  EXPECT_EQ(m->Write(U(temp.File("x.typ"))), Code::MatrixNotLoaded);
  EXPECT_EQ(m->ExportToASCII(U(temp.File("x.txt")), Text(u";"), hv::hvDegrees),
            Code::MatrixNotLoaded);
  hv::Status s = m->Read();
  EXPECT_EQ(s, Code::NumberNotDefined);
  EXPECT_EQ(s.source(), "RoadMatrix.RoadMatrix.1");
}

TEST_F(RoadMatrixTest, ReadsTheBinaryTableOfItsNumber) {
  auto m = Quad();
  ASSERT_TRUE(m->Loaded());
  EXPECT_EQ(*m->Filename(), U(temp.File("quad.typ")));
  EXPECT_EQ(settings().LastFileError(), U(temp.File("quad.typ")));
  EXPECT_EQ(*m->NumberOfBetas(), 4);
  EXPECT_EQ(*m->NumberOfTgGammas(), 4);
  EXPECT_EQ(*m->QoByDefault(), 0.5f);
  EXPECT_EQ(*m->QoUsed(), 0.5f);
  EXPECT_EQ(*m->Beta(3), 0.3f);
  EXPECT_EQ(*m->TgGamma(2), 2.0f);
  EXPECT_EQ(*m->ReflectionFactor(2, 3), 490.0f);  // 100 * 4 + 10 * 9
  EXPECT_EQ(m->Beta(4).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->Beta(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->TgGamma(4).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->ReflectionFactor(0, 4).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->ReflectionFactor(4, 0).status(), Code::E_INVALIDARG);

  // Betas follow the angle unit; tan gammas never do.
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  EXPECT_FLOAT_EQ(*m->Beta(3), 0.3f * 57.295776f);
  EXPECT_EQ(*m->TgGamma(2), 2.0f);
}

TEST_F(RoadMatrixTest, EveryPutOfANameReadsAgainOrUnloads) {
  auto m = Quad();
  // The same number again reads the file again: a changed file shows.
  temp.Write("quad.typ", Binary(4, 4, kBetas, kTgs, QuadraticRows(), 0.25f));
  ASSERT_TRUE(m->Number(Text(u"quad")).ok());
  EXPECT_EQ(*m->QoByDefault(), 0.25f);

  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(Text(u"quad")).ok());
  EXPECT_FALSE(m->Loaded());
  EXPECT_EQ(m->QoByDefault().status(), Code::MatrixNotLoaded);
  ASSERT_TRUE(m->Read().ok());
  EXPECT_TRUE(m->Loaded());

  // A file name replaces the number, and the reverse.
  ASSERT_TRUE(m->Filename(U(temp.File("quad.typ"))).ok());
  EXPECT_EQ(m->Number(), Text(u"quad"));  // the bare name of the file
  EXPECT_FALSE(m->Loaded());
  ASSERT_TRUE(m->Read().ok());
  ASSERT_TRUE(m->Number(Text(u"other")).ok());
  EXPECT_EQ(*m->Filename(), U(temp.File("other.typ")));
  EXPECT_EQ(m->Read(), Code::CantOpenFile);
}

TEST_F(RoadMatrixTest, BinaryFileFaults) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Code expected;
  };
  std::vector<std::uint8_t> shortHeader = hvtest::FloatBytes({3, 2, 0});
  std::vector<std::uint8_t> noQo = Binary(2, 2, {0, 1}, {0, 1}, {1, 2, 3, 4}, std::nullopt);
  const Case cases[] = {
      {"header", shortHeader, Code::CantReadFile},
      {"halfbeta", Binary(1.5f, 2, {0}, {0, 1}, {1, 2}, 1.0f), Code::InvalidFileFormat},
      {"onetg", Binary(2, 1, {0, 1}, {0}, {1, 2}, 1.0f), Code::InvalidFileFormat},
      {"nan", Binary(NAN, 2, {0, 1}, {0, 1}, {1, 2, 3, 4}, 1.0f), Code::InvalidFileFormat},
      {"noqo", noQo, Code::InvalidFileFormat},
      // A count far beyond what the file holds is refused before any allocation.
      {"huge", Binary(1e9f, 1e9f, {0, 1}, {0, 1}, {1, 2, 3, 4}, 1.0f), Code::InvalidFileFormat},
  };
  for (const Case& c : cases) {
    auto m = Quad();
    ASSERT_TRUE(m->Loaded());
    temp.Write(std::string(c.name) + ".typ", c.bytes);
    EXPECT_EQ(m->Number(U(c.name)), c.expected) << c.name;
    // Whatever it held, a table whose read failed is not loaded and empty.
    EXPECT_FALSE(m->Loaded()) << c.name;
    EXPECT_TRUE(m->Table_().betas.empty() && m->Table_().values.empty()) << c.name;
  }
  // The same failure also empties a table that was loaded before a plain Read.
  auto m = Quad();
  temp.Write("quad.typ", shortHeader);
  EXPECT_EQ(m->Read(), Code::CantReadFile);
  EXPECT_FALSE(m->Loaded());
  EXPECT_EQ(m->QoUsed().status(), Code::MatrixNotLoaded);
}

TEST_F(RoadMatrixTest, FractionalCountsAreTruncated) {
  // 3.9 betas read three; anything after Q0 is ignored.
  std::vector<std::uint8_t> bytes =
      Binary(3.9f, 2, {0, 0.5f, 1}, {0, 1}, {1, 2, 3, 4, 5, 6}, 0.08f);
  for (std::uint8_t b : hvtest::FloatBytes({99, 99})) bytes.push_back(b);
  temp.Write("frac.typ", bytes);
  auto m = hv::RoadMatrix::Create();
  ASSERT_TRUE(m->Number(Text(u"frac")).ok());
  EXPECT_EQ(*m->NumberOfBetas(), 3);
  EXPECT_EQ(*m->QoByDefault(), 0.08f);
  EXPECT_EQ(*m->ReflectionFactor(2, 1), 6.0f);
}

TEST_F(RoadMatrixTest, QoUsedScalesEveryCoefficient) {
  auto m = Quad();
  const float stored = *m->ReflectionFactor(1, 1);  // 110
  const float between = *m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, 0.15f, 1.5f);
  ASSERT_TRUE(m->QoUsed(1.0f).ok());  // twice QoByDefault
  EXPECT_EQ(*m->QoUsed(), 1.0f);
  EXPECT_EQ(*m->QoByDefault(), 0.5f);
  EXPECT_EQ(*m->ReflectionFactor(1, 1), 2 * stored);
  EXPECT_FLOAT_EQ(*m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, 0.15f, 1.5f),
                  2 * between);
  EXPECT_EQ(m->Table_().values[5], 110.0f);  // the stored values stay

  // A table whose Q0 is 0 has no scale: its lookups fail instead of dividing by zero.
  temp.Write("zero.typ", Binary(2, 2, {0, 1}, {0, 1}, {1, 2, 3, 4}, 0.0f));
  ASSERT_TRUE(m->Number(Text(u"zero")).ok());
  EXPECT_EQ(m->ReflectionFactor(0, 0).status(), Code::InterpolationError);
  EXPECT_EQ(m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, 0.5f, 0.5f).status(),
            Code::InterpolationError);
}

TEST_F(RoadMatrixTest, IndexSearch) {
  auto m = Quad();
  struct Case {
    float x;
    int index;
    bool notJustOnPlan;
  };
  // Betas 0, 0.1, 0.2, 0.3 rad.
  const Case betas[] = {{-1.0f, 0, false},    {0.0f, 0, false},    {0.00005f, 0, false},
                        {0.05f, 0, true},     {0.09995f, 0, false}, {0.1f, 1, false},
                        {0.15f, 1, true},     {0.2f, 2, false},    {0.25f, 2, true},
                        {0.29995f, 2, false}, {0.3f, 2, false},    {5.0f, 2, false}};
  for (const Case& c : betas) {
    bool off = !c.notJustOnPlan;
    EXPECT_EQ(m->FindBestBetaIndex_(c.x, &off), c.index) << c.x;
    EXPECT_EQ(off, c.notJustOnPlan) << c.x;
    EXPECT_EQ(m->FindBestBetaIndex_(c.x), c.index) << c.x;
  }
  // Tan gammas 0..3: outside the axis (exact comparison) is -1 unless extended.
  const Case tgs[] = {{-0.01f, -1, false}, {0.0f, 0, false}, {1.5f, 1, true},
                      {3.0f, 2, false},    {3.00001f, -1, false}, {9.0f, -1, false}};
  for (const Case& c : tgs) {
    bool off = true;
    EXPECT_EQ(m->FindBestTgGammaIndex_(c.x, &off), c.index) << c.x;
    EXPECT_EQ(off, c.notJustOnPlan) << c.x;
  }
  ASSERT_TRUE(settings().ExtendRTable(true).ok());
  EXPECT_EQ(m->FindBestTgGammaIndex_(-0.01f), 0);
  EXPECT_EQ(m->FindBestTgGammaIndex_(3.00001f), 2);
  EXPECT_EQ(m->FindBestTgGammaIndex_(9.0f), 2);
}

TEST_F(RoadMatrixTest, InterpolationPicksTheKernelByEdges) {
  auto m = Quad();
  const float scale = 1.0f;  // QoUsed = QoByDefault
  struct Case {
    hv::hvInterpolationMethod method;
    float beta, tg, expected;
  };
  // Coefficient 100 i^2 + 10 j^2 with i = beta / 0.1, j = tan gamma. A
  // quadratic step is exact; a linear step takes the chord.
  const Case cases[] = {
      // Linear everywhere: chords 100 (1 + 4) / 2 and 10 (1 + 4) / 2.
      {hv::hvLinearInterpolation, 0.15f, 1.5f, 275.0f},
      // Middle intervals of both axes: biquadratic, exact.
      {hv::hvQuadraticAndLinearInterpolation, 0.15f, 1.5f, 247.5f},
      // First beta interval: linear along beta (50), quadratic along tan gamma (22.5).
      {hv::hvQuadraticAndLinearInterpolation, 0.05f, 1.5f, 72.5f},
      // First beta and first tan-gamma interval: bilinear (50 + 5).
      {hv::hvQuadraticAndLinearInterpolation, 0.05f, 0.5f, 55.0f},
      // First tan-gamma interval only: quadratic along beta (225), linear along tan gamma (5).
      {hv::hvQuadraticAndLinearInterpolation, 0.15f, 0.5f, 230.0f},
      // Last beta interval is an edge too: linear along beta (100 (4 + 9) / 2).
      {hv::hvQuadraticAndLinearInterpolation, 0.25f, 0.5f, 655.0f},
  };
  for (const Case& c : cases) {
    auto r = m->ReflectionFactorByInterpolation_(c.method, c.beta, c.tg, true);
    ASSERT_TRUE(r.ok());
    EXPECT_NEAR(*r, c.expected * scale, 1e-3) << c.beta << " " << c.tg << " " << c.method;
  }
  // The default method is the settings' one; the public member takes the angle unit.
  ASSERT_TRUE(settings().InterpolationMethod(hv::hvQuadraticAndLinearInterpolation).ok());
  EXPECT_NEAR(*m->ReflectionFactorByInterpolation(hv::hvDefaultInterpolation, 0.15f, 1.5f), 247.5f,
              1e-3);
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  EXPECT_NEAR(*m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation,
                                                  0.15f * 57.295776f, 1.5f),
              275.0f, 1e-2);
}

TEST_F(RoadMatrixTest, TanGammaBeyondTheTable) {
  auto m = Quad();
  auto quiet = m->ReflectionFactorByInterpolation_(hv::hvLinearInterpolation, 0.15f, 3.5f, false);
  ASSERT_TRUE(quiet.ok());
  EXPECT_EQ(*quiet, 0.0f);
  hv::Status loud = m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, 0.15f, 3.5f).status();
  EXPECT_EQ(loud, Code::TgGammaOutOfLimits);
  EXPECT_EQ(loud.text(), "The tgGamma is out of the limits");

  // Extended: both extrapolate from the end intervals. Beta 0.15 gives 250;
  // along tan gamma the chord of 40 and 90 at 3.5 gives 115, that of 0 and 10
  // at -0.5 gives -5.
  ASSERT_TRUE(settings().ExtendRTable(true).ok());
  EXPECT_NEAR(*m->ReflectionFactorByInterpolation_(hv::hvLinearInterpolation, 0.15f, 3.5f, false),
              365.0f, 1e-3);
  EXPECT_NEAR(*m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, 0.15f, 3.5f), 365.0f,
              1e-3);
  EXPECT_NEAR(*m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, 0.15f, -0.5f), 245.0f,
              1e-3);
  // A beta outside the axis always uses the end interval: 100 (0 + 1 (-1)) + 10 (2.25 chord 2.5).
  EXPECT_NEAR(*m->ReflectionFactorByInterpolation(hv::hvLinearInterpolation, -0.1f, 1.5f), -75.0f,
              1e-3);
}

TEST_F(RoadMatrixTest, DuplicateNodesFailTheKernel) {
  temp.Write("dup.typ", Binary(2, 2, {0.5f, 0.5f}, {0, 1}, {1, 2, 3, 4}, 1.0f));
  auto m = hv::RoadMatrix::Create();
  ASSERT_TRUE(m->Number(Text(u"dup")).ok());
  EXPECT_EQ(m->ReflectionFactorByInterpolation_(hv::hvLinearInterpolation, 0.5f, 0.5f, true).status(),
            Code::InterpolationError);
}

TEST_F(RoadMatrixTest, ImportsAMatTable) {
  temp.Write("plain.mat", Binary(2, 3, {0, 1}, {0, 1, 2}, {1, 2, 3, 4, 5, 6}, std::nullopt));
  auto m = hv::RoadMatrix::Create();
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(Text(u"R3")).ok());
  ASSERT_TRUE(settings().LastFileError_(Text(u"before")).ok());
  ASSERT_TRUE(m->ImportMat(U(temp.File("plain.mat"))).ok());
  EXPECT_EQ(*m->QoByDefault(), 1.0f);
  EXPECT_EQ(*m->QoUsed(), 1.0f);
  EXPECT_EQ(*m->ReflectionFactor(1, 2), 6.0f);
  EXPECT_EQ(m->Number(), Text(u"R3"));                  // names stay
  EXPECT_EQ(settings().LastFileError(), Text(u"before"));  // and so does the record
  EXPECT_EQ(m->ImportMat(U(temp.File("missing.mat"))), Code::CantOpenFile);
  EXPECT_FALSE(m->Loaded());
}

TEST_F(RoadMatrixTest, ImportsATextTable) {
  auto m = Quad();
  const std::string file = kRoadData + "three_betas.txt";
  ASSERT_TRUE(m->ImportFromASCII(U(file)).ok());
  EXPECT_EQ(settings().LastFileError(), U(file));
  EXPECT_EQ(m->Number(), Text(u""));
  EXPECT_EQ(*m->NumberOfBetas(), 3);
  EXPECT_EQ(*m->NumberOfTgGammas(), 2);
  EXPECT_EQ(*m->Beta(1), 90 * 0.017453292f);  // degrees in the file
  EXPECT_EQ(*m->TgGamma(1), 1.5f);
  EXPECT_EQ(*m->QoByDefault(), 0.07f);
  EXPECT_EQ(*m->QoUsed(), 0.07f);
  // Coefficients come grouped by tan gamma: 294 294 294, then 362 100 30.
  const float expected[3][2] = {{294, 362}, {294, 100}, {294, 30}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_FLOAT_EQ(*m->ReflectionFactor(i, j), expected[i][j]);
  // The same file with lone line feeds reads alike.
  std::string text = ReadText(file);
  std::erase(text, '\r');
  auto lf = hv::RoadMatrix::Create();
  ASSERT_TRUE(lf->ImportFromASCII(U(temp.Write("lf.txt", text))).ok());
  EXPECT_EQ(lf->Table_().values, m->Table_().values);
}

TEST_F(RoadMatrixTest, TextTableFaults) {
  const std::pair<const char*, Code> cases[] = {
      {"ends_early.txt", Code::InvalidFileFormat},
      {"bad_token.txt", Code::InvalidFileFormat},
      {"one_beta.txt", Code::InvalidFileFormat},
      {"one_tan_gamma.txt", Code::InvalidFileFormat},
      {"no_such_file.txt", Code::CantOpenFile},
  };
  for (const auto& [name, code] : cases) {
    auto m = Quad();
    EXPECT_EQ(m->ImportFromASCII(U(kRoadData + name)), code) << name;
    EXPECT_FALSE(m->Loaded()) << name;
    EXPECT_EQ(m->Number(), Text(u"")) << name;
    EXPECT_TRUE(m->Table_().values.empty()) << name;
  }
  // Counts that the file cannot hold are refused before anything is allocated.
  auto m = Quad();
  EXPECT_EQ(m->ImportFromASCII(U(temp.Write("big.txt", "2000000000\r\n0 1\r\n"))),
            Code::InvalidFileFormat);
  // A beta, tan gamma, Q0 or coefficient beyond the range of a single real.
  ASSERT_TRUE(m->ImportFromASCII(U(temp.Write("finite.txt", "2 0 90 2 0 1 0.07 1 2 3 4"))).ok());
  for (const char* text : {"2 0 1e39 2 0 1 0.07 1 2 3 4", "2 0 90 2 0 1e39 0.07 1 2 3 4",
                           "2 0 90 2 0 1 1e39 1 2 3 4", "2 0 90 2 0 1 0.07 1 2 3 -1e39"}) {
    EXPECT_EQ(m->ImportFromASCII(U(temp.Write("beyond.txt", text))), Code::InvalidFileFormat) << text;
    EXPECT_FALSE(m->Loaded()) << text;
  }
}

TEST_F(RoadMatrixTest, WritesTheBinaryTable) {
  temp.Write("small.typ", Binary(2, 3, {0, 0.5f}, {0, 1, 2}, {1, 2, 3, 4, 5, 6}, 0.07f));
  auto m = hv::RoadMatrix::Create();
  ASSERT_TRUE(m->Number(Text(u"small")).ok());
  ASSERT_TRUE(m->QoUsed(0.5f).ok());  // not written: the file keeps its own Q0
  const std::string out = temp.File("copy.typ");
  ASSERT_TRUE(m->Write(U(out)).ok());
  EXPECT_EQ(settings().LastFileError(), U(out));
  EXPECT_EQ(hvtest::ReadBytes(out), hvtest::ReadBytes(temp.File("small.typ")));

  // An existing file is refused and left as it was.
  const std::string existing = temp.Write("existing.typ", std::string("keep"));
  EXPECT_EQ(m->Write(U(existing)), Code::CantOpenFile);
  EXPECT_EQ(ReadText(existing), "keep");
}

TEST_F(RoadMatrixTest, ExportsATextTable) {
  temp.Write("two.typ", Binary(2, 2, {0, 0.5f}, {0, 1.25f}, {294, 362.5f, 12345678.9f, 0.0001f},
                               0.07f));
  auto m = hv::RoadMatrix::Create();
  ASSERT_TRUE(m->Number(Text(u"two")).ok());
  ASSERT_TRUE(m->QoUsed(0.14f).ok());  // not applied to the export
  const std::string out = temp.Write("export.txt", std::string("old content that is longer"));
  ASSERT_TRUE(m->ExportToASCII(U(out), Text(u";"), hv::hvDegrees).ok());
  EXPECT_EQ(settings().LastFileError(), U(out));
  // 0.5 rad = 28.647888 degrees; numbers left-aligned in seven characters and
  // never cut, whatever their length.
  EXPECT_EQ(ReadText(out),
            "    B   ;0.00   ;28.65  \r\n"
            " TGamma \r\n"
            "0.00   ;294.00000;12345679.00000\r\n"
            "1.25   ;362.50000;0.00010\r\n");

  ASSERT_TRUE(m->ExportToASCII(U(out), Text(u"\t"), hv::hvRadians).ok());
  EXPECT_EQ(ReadText(out).substr(0, 26), "    B   \t0.00   \t0.50   \r\n");
}

TEST_F(RoadMatrixTest, ExportRefusesABadSeparatorBeforeCreatingTheFile) {
  auto m = Quad();
  for (const Text& sep : {Text(), Text(u""), Text(u";;")}) {
    const std::string out = temp.File("never.txt");
    EXPECT_EQ(m->ExportToASCII(U(out), sep, hv::hvDegrees), Code::SeparatorLength);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_EQ(m->ExportToASCII(U(temp.File("no/such/folder.txt")), Text(u";"), hv::hvDegrees),
            Code::CantOpenFile);
  // Only a regular file is ever replaced: a device is not.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(m->ExportToASCII(Text(u"/dev/full"), Text(u";"), hv::hvDegrees), Code::CantOpenFile);
  }
}

TEST_F(RoadMatrixTest, TheStandardR3Table) {
  const std::string file = temp.File("r3.typ");
  ASSERT_TRUE(hvtest::WriteR3Table(file)) << "missing or incomplete " << hvtest::R3File();
  auto m = hv::RoadMatrix::Create();
  ASSERT_TRUE(m->Filename(U(file)).ok());
  EXPECT_EQ(*m->NumberOfBetas(), 20);
  EXPECT_EQ(*m->NumberOfTgGammas(), 29);
  EXPECT_EQ(*m->QoByDefault(), hvtest::kR3Qo);
  EXPECT_FLOAT_EQ(*m->ReflectionFactor(0, 0), 294e-4f);
  // S1 = r(beta 0, tan gamma 2) / r(0, 0) = 326 / 294 = 1.1088: 1.11, the class's published S1.
  ASSERT_FLOAT_EQ(*m->TgGamma(8), 2.0f);
  EXPECT_EQ(std::round(*m->ReflectionFactor(0, 8) / *m->ReflectionFactor(0, 0) * 100), 111);

  // r x 10^4 read off the table by hand at the nodes, and between them:
  // - bilinear at beta 12.5, tan gamma 0.625, half-way in both intervals:
  //   beta 10 gives (339 + 339) / 2 = 339, beta 15 (326 + 321) / 2 = 323.5,
  //   and half-way between them 331.25;
  // - quadratic there: the parabolas through betas 10, 15, 20 and tan gammas
  //   0.5, 0.75, 1 both have the Lagrange weights 0.375, 0.75, -0.125 at the
  //   middle of their first interval; along tan gamma the rows give 340.625
  //   (beta 10: 339, 339, 326), 328.5 (beta 15: 326, 321, 276) and 315
  //   (beta 20: 317, 303, 249), and along beta 334.734375;
  // - quadratic at beta 12.5 in the first tan-gamma interval, tan gamma 0.1:
  //   linear along tan gamma, 0.4 of the way from 0 to 0.25, gives 304.8
  //   (beta 10: 294, 321), 303.2 (beta 15: 294, 317) and 301.2 (beta 20: 294,
  //   312), then the weights above along beta 304.05.
  const auto Q = hv::hvQuadraticAndLinearInterpolation, L = hv::hvLinearInterpolation;
  const struct {
    hv::hvInterpolationMethod method;
    float betaDegrees, tgGamma, expected;
  } cases[] = {
      {L, 0, 0, 294},
      {Q, 0, 0, 294},
      {Q, 90, 1, 100},
      {L, 45, 1.5f, 78},
      {Q, 165, 5, 6.9f},
      {L, 60, 4, 7.4f},
      {L, 180, 12, 0},
      {L, 0, 12, 53},
      // Half-way between the rows 7.5 (87) and 8 (83) at beta 0: 85; and on
      // the row 4, a third of the way from beta 45 (9) to 60 (7.4): 8.466667.
      {L, 0, 7.75f, 85},
      {L, 50, 4, 8.466667f},
      {L, 12.5f, 0.625f, 331.25f},
      {Q, 12.5f, 0.625f, 334.734375f},
      {Q, 12.5f, 0.1f, 304.05f},
  };
  for (const auto& c : cases) {
    auto r = m->ReflectionFactorByInterpolation(c.method, hvtest::Rad(c.betaDegrees), c.tgGamma);
    ASSERT_TRUE(r.ok()) << c.betaDegrees << " " << c.tgGamma;
    EXPECT_NEAR(*r, c.expected * 1e-4f, 2e-7f)
        << c.method << " beta " << c.betaDegrees << " tan gamma " << c.tgGamma;
  }
}
