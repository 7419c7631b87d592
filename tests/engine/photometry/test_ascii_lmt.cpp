#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/hvcompute.h"
#include "matrix_tables.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Text;
using hvtest::LoadedMatrix;
using hvtest::MakeTable;
using hvtest::Rad;

namespace {

const std::string kLmtData = std::string(HV_TEST_DATA) + "/photometry/lmt/";

Text U(const std::string& utf8) { return Text(hv::Utf8ToUtf16(utf8)); }

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AsciiExportTest : public hvtest::SettingsFixture {
 protected:
  hvtest::TempFolder temp;
};

class LmtImportTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }
  std::shared_ptr<hv::Matrix> Imported(const std::string& name) {
    auto m = hv::Matrix::Create();
    EXPECT_TRUE(m->ImportFromLMT(U(kLmtData + name)).ok()) << name;
    return m;
  }
};

}  // namespace

TEST_F(AsciiExportTest, WritesPlanesAcrossAndSitesDown) {
  // Planes 0 and 360 degrees, sites 0 and 90 degrees.
  auto m = LoadedMatrix(MakeTable({Rad(0), Rad(360)}, {Rad(0), Rad(90)},
                                  [](int, int s) { return s == 0 ? 120.5f : 80.0f; }));
  const std::string out = temp.Write("table.txt", std::string("previous, longer content of the file"));
  ASSERT_TRUE(m->ExportToASCII(U(out), Text(u";"), hv::hvDegrees).ok());
  EXPECT_EQ(settings().LastFileError(), U(out));
  EXPECT_EQ(ReadText(out),
            "   C   ;0.00   ;360.00 \r\n"
            " Gamma \r\n"
            "0.00   ;120.50 ;120.50 \r\n"
            "90.00  ;80.00  ;80.00  \r\n");

  // Radians as stored; any unit other than hvRadians writes degrees.
  ASSERT_TRUE(m->ExportToASCII(U(out), Text(u","), hv::hvRadians).ok());
  EXPECT_EQ(ReadText(out),
            "   C   ,0.00   ,6.28   \r\n"
            " Gamma \r\n"
            "0.00   ,120.50 ,120.50 \r\n"
            "1.57   ,80.00  ,80.00  \r\n");
  ASSERT_TRUE(m->ExportToASCII(U(out), Text(u","), static_cast<hv::hvAngleUnit>(7)).ok());
  EXPECT_EQ(ReadText(out).substr(0, 25), "   C   ,0.00   ,360.00 \r\n");
}

TEST_F(AsciiExportTest, LargeValuesKeepAllTheirDigits) {
  auto m = LoadedMatrix(MakeTable({Rad(0), Rad(360)}, {Rad(0), Rad(90)}, [](int p, int s) {
    return p == 0 && s == 1 ? 12345678.0f : -1500000.0f;
  }));
  const std::string out = temp.File("big.txt");
  ASSERT_TRUE(m->ExportToASCII(U(out), Text(u"\t"), hv::hvDegrees).ok());
  EXPECT_EQ(ReadText(out),
            "   C   \t0.00   \t360.00 \r\n"
            " Gamma \r\n"
            "0.00   \t-1500000.00\t-1500000.00\r\n"
            "90.00  \t12345678.00\t-1500000.00\r\n");
}

TEST_F(AsciiExportTest, RefusalsComeBeforeTheFileIsCreated) {
  auto unloaded = hv::Matrix::Create();
  const std::string out = temp.File("never.txt");
  EXPECT_EQ(unloaded->ExportToASCII(U(out), Text(u";"), hv::hvDegrees), Code::MatrixNotLoaded);
  EXPECT_EQ(settings().LastFileError(), U(out));

  auto m = LoadedMatrix(MakeTable({Rad(0), Rad(360)}, {Rad(0), Rad(90)}, [](int, int) { return 1.0f; }));
  for (const Text& sep : {Text(), Text(u""), Text(u";;")}) {
    hv::Status s = m->ExportToASCII(U(out), sep, hv::hvDegrees);
    EXPECT_EQ(s, Code::SeparatorLength);
    EXPECT_EQ(s.text(), "The length of separator is different of 1");
    EXPECT_EQ(s.source(), "Matrix.Matrix.1");
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(m->ExportToASCII(U(temp.File("no/folder.txt")), Text(u";"), hv::hvDegrees),
            Code::CantOpenFile);
  // Only a regular file is ever replaced: a device is not.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(m->ExportToASCII(Text(u"/dev/full"), Text(u";"), hv::hvDegrees), Code::CantOpenFile);
  }
}

TEST_F(LmtImportTest, AppendsThe360PlaneAndAveragesTheFirstSite) {
  auto m = Imported("four_planes.lmt");
  ASSERT_TRUE(m->Loaded());
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
  ASSERT_EQ(*m->NumberOfAzimuths(), 5);
  ASSERT_EQ(*m->NumberOfSites(), 3);
  EXPECT_FLOAT_EQ(*m->Azimuth(1), 90.0f);
  EXPECT_FLOAT_EQ(*m->Azimuth(4), 360.0f);
  EXPECT_FLOAT_EQ(*m->Site(1), 45.0f);
  // First site: the mean of 100, 200, 300, 400 and the added plane's 100.
  for (int p = 0; p < 5; ++p) EXPECT_FLOAT_EQ(*m->Intensity(p, 0), 220.0f) << p;
  // Other sites keep the file's values; the added plane copies plane 0.
  const float site45[5] = {10, 20, 30, 40, 10};
  const float site90[5] = {1, 2, 3, 4, 1};
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(*m->Intensity(p, 1), site45[p]) << p;
    EXPECT_EQ(*m->Intensity(p, 2), site90[p]) << p;
  }
}

TEST_F(LmtImportTest, AFileEndingAt360GetsNoExtraPlane) {
  // Sections in the order [V], [H], [TABLE1] read alike.
  auto m = Imported("full_circle.lmt");
  ASSERT_EQ(*m->NumberOfAzimuths(), 3);
  EXPECT_FLOAT_EQ(*m->Azimuth(2), 360.0f);
  for (int p = 0; p < 3; ++p) EXPECT_FLOAT_EQ(*m->Intensity(p, 0), 60.0f) << p;  // (50 + 70 + 60) / 3
  EXPECT_EQ(*m->Intensity(1, 1), 7.0f);
}

TEST_F(LmtImportTest, ValuesSeparatedOnlyByABlankAreOneField) {
  // Row "10 20,30" gives the fields 10 and 30: 20 is lost and the later
  // fields shift by one.
  auto m = Imported("blank_in_row.lmt");
  ASSERT_EQ(*m->NumberOfAzimuths(), 3);  // 0, 180 and the added 360
  EXPECT_EQ(*m->Intensity(0, 1), 30.0f);
  EXPECT_EQ(*m->Intensity(1, 1), 50.0f);
  EXPECT_EQ(*m->Intensity(2, 1), 30.0f);
  EXPECT_FLOAT_EQ(*m->Intensity(1, 0), 20.0f);  // (10 + 40 + 10) / 3
}

TEST_F(LmtImportTest, TheMatrixIsEmptiedFirst) {
  auto m = LoadedMatrix(MakeTable({Rad(0), Rad(360)}, {Rad(0), Rad(90)}, [](int, int) { return 5.0f; }));
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(Text(u"ABC")).ok());
  m->Adopt_(MakeTable({Rad(0), Rad(360)}, {Rad(0), Rad(90)}, [](int, int) { return 5.0f; }));
  ASSERT_TRUE(m->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(m->InclinationInLaboratory(10.0f).ok());
  ASSERT_TRUE(m->InclinationInUse(5.0f).ok());
  ASSERT_TRUE(m->AzimuthInUse(30.0f).ok());
  ASSERT_TRUE(m->RotationInUse(15.0f).ok());
  ASSERT_TRUE(settings().LastFileError_(Text(u"before")).ok());

  ASSERT_TRUE(m->ImportFromLMT(U(kLmtData + "full_circle.lmt")).ok());
  EXPECT_EQ(m->Number(), Text(u""));
  EXPECT_EQ(m->Format(), hv::hvIESFormat);
  EXPECT_EQ(m->InclinationInLaboratory(), 0.0f);
  EXPECT_EQ(m->InclinationInUse(), 0.0f);
  EXPECT_FLOAT_EQ(m->AzimuthInUse(), 30.0f);
  EXPECT_FLOAT_EQ(m->RotationInUse(), 15.0f);
  EXPECT_EQ(settings().LastFileError(), Text(u"before"));

  // A failure leaves it empty as well, also when it was loaded before.
  EXPECT_EQ(m->ImportFromLMT(U(kLmtData + "missing.lmt")), Code::CantOpenFile);
  EXPECT_FALSE(m->Loaded());
  EXPECT_EQ(m->Intensity(0, 0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Symmetry().status(), Code::MatrixNotLoaded);
}

TEST_F(LmtImportTest, MalformedFiles) {
  for (const char* name : {"count_mismatch.lmt", "table_first.lmt", "no_table.lmt",
                           "one_plane.lmt", "bad_value.lmt"}) {
    auto m = Imported("four_planes.lmt");
    hv::Status s = m->ImportFromLMT(U(kLmtData + name));
    EXPECT_EQ(s, Code::InvalidFileFormat) << name;
    EXPECT_EQ(s.source(), "Matrix.Matrix.1") << name;
    EXPECT_FALSE(m->Loaded()) << name;
    EXPECT_TRUE(m->Table_().azimuths.empty()) << name;
    EXPECT_EQ(m->Table_().Symmetry, -1) << name;
  }
  // A count the file cannot hold is refused before anything is allocated.
  hvtest::TempFolder temp;
  auto m = hv::Matrix::Create();
  EXPECT_EQ(m->ImportFromLMT(U(temp.Write("huge.lmt", "[H]\r\n2000000000\r\n0,90\r\n"))),
            Code::InvalidFileFormat);
  // A number beyond the range of a single real is no angle or intensity (the
  // first came from the fuzz target: a 58-digit horizontal angle).
  const std::string sections = "[V]\r\n2\r\n0,90\r\n[TABLE1]\r\n3,2\r\n";
  for (const std::string& text :
       {"[H]\r\n3\r\n" + std::string(57, '6') + "0,180,360\r\n" + sections + "50,5\r\n70,7\r\n60,6\r\n",
        "[H]\r\n3\r\n0,180,360\r\n" + sections + "50,5\r\n70,1e39\r\n60,6\r\n"}) {
    EXPECT_EQ(m->ImportFromLMT(U(temp.Write("beyond.lmt", text))), Code::InvalidFileFormat) << text;
    EXPECT_FALSE(m->Loaded()) << text;
  }
}

TEST_F(LmtImportTest, TheFirstSiteMeanOfTheLargestRealsStaysFinite) {
  // Three planes of 3e38 at the first site: their sum overflows a single real,
  // their mean is 3e38.
  hvtest::TempFolder temp;
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->ImportFromLMT(U(temp.Write("large.lmt", "[H]\r\n3\r\n0,180,360\r\n[V]\r\n2\r\n0,90\r\n"
                                                             "[TABLE1]\r\n3,2\r\n3e38,5\r\n3e38,7\r\n3e38,6\r\n")))
                  .ok());
  for (int p = 0; p < 3; ++p) EXPECT_FLOAT_EQ(*m->Intensity(p, 0), 3e38f) << p;
}
