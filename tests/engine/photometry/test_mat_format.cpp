/*
 * Checks how hv::Matrix reads and writes MAT files. Such a file is a run of 4-byte floats: five
 * header values (symmetry, number of planes, number of sites, two zeros), the azimuths and sites
 * in radians, then the intensities plane by plane. The tests read stored files or build float
 * lists in a temporary folder, load them by setting Filename, and compare the status and the
 * table. The writer is checked byte by byte and by reading its files back, since a symmetric file
 * holds only part of the planes and the reader mirrors the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/hvcompute.h"
#include "matrix_tables.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Text;
using hvtest::FloatBytes;
using hvtest::LoadedMatrix;
using hvtest::MakeTable;
using hvtest::Rad;
using hvtest::Steps;

namespace {

std::string Data(const char* name) { return std::string(HV_TEST_DATA) + "/photometry/" + name; }
Text Name(const std::string& utf8) { return Text(hv::Utf8ToUtf16(utf8)); }

class MatFormat : public hvtest::SettingsFixture {
 protected:
  // A new matrix has the MAT format and AutoRead on, so setting Filename reads the file at once.
  // With a status pointer the caller judges the outcome; without one a failure is recorded here,
  // but the matrix is still returned, perhaps unloaded.
  std::shared_ptr<hv::Matrix> ReadFile(const std::string& file, hv::Status* status = nullptr) {
    auto m = hv::Matrix::Create();
    hv::Status s = m->Filename(Name(file));
    if (status) *status = s;
    else EXPECT_TRUE(s.ok()) << std::hex << s.value();
    return m;
  }
  hvtest::TempFolder temp;
};

// A header and lists for a small file (no symmetry, 3 planes, 2 sites).
std::vector<float> Header(float symmetry, float npla, float ncon) {
  // The counts are floats, as in the file, so that a test can store 3.7 planes or NaN.
  return {symmetry, npla, ncon, 0, 0};
}
// The arguments change the header only: the lists hold three azimuths, two sites and six
// intensities whatever the header claims. By index, 5 to 7 are azimuths, 8 and 9 sites, 10 to 15
// intensities.
std::vector<float> Plain3x2(float symmetry = 0, float npla = 3, float ncon = 2) {
  std::vector<float> v = Header(symmetry, npla, ncon);
  for (float x : {0.0f, Rad(180), Rad(360), 0.0f, Rad(90), 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
    v.push_back(x);
  return v;
}

}  // namespace

TEST_F(MatFormat, SymmetryZeroOneEightyFileIsMirrored) {
  auto m = ReadFile(Data("sym3_c30.mat"));
  ASSERT_TRUE(m->Loaded());
  EXPECT_EQ(*m->Symmetry(), hv::hvOneSymmetry0_180);
  EXPECT_EQ(*m->NumberOfAzimuths(), 13);
  EXPECT_EQ(*m->NumberOfSites(), 4);
  // Site 0 is left out because the nadir follows a rule of its own, checked below. Plane 5 at site
  // 2, for example, is 521.
  for (int s = 1; s < 4; ++s) {
    EXPECT_EQ(*m->Intensity(5, s), 100 * 5 + 10 * s + 1.0f);
    EXPECT_EQ(*m->Intensity(7, s), *m->Intensity(5, s));   // 210 from 150
    EXPECT_EQ(*m->Intensity(12, s), *m->Intensity(0, s));  // 360 from 0
    EXPECT_EQ(*m->Intensity(9, s), *m->Intensity(3, s));   // 270 from 90
  }
  // Every plane's nadir is plane 0's, whatever the file held.
  for (int p = 0; p < 13; ++p) EXPECT_EQ(*m->Intensity(p, 0), 5.0f) << p;
}

TEST_F(MatFormat, SymmetryTwoFileIsMirroredTwice) {
  auto m = ReadFile(Data("sym2_c45.mat"));
  ASSERT_TRUE(m->Loaded());
  // For each 45-degree plane, the plane between 0 and 90 that it repeats: plane 3 (135) and plane
  // 5 (225) both come from plane 1 (45), plane 6 (270) from plane 2 (90).
  const int source[9] = {0, 1, 2, 1, 0, 1, 2, 1, 0};
  for (int p = 0; p < 9; ++p)
    for (int s = 1; s < 3; ++s) EXPECT_EQ(*m->Intensity(p, s), 10.0f * source[p] + s) << p;
}

TEST_F(MatFormat, MissingSymmetryPlane) {
  hv::Status s;
  auto m = ReadFile(Data("sym1_no270.mat"), &s);
  EXPECT_EQ(s, Code::AzimuthDataCorrupted);
  EXPECT_FALSE(m->Loaded());

  // The writer checks before it creates the file.
  auto w = LoadedMatrix(MakeTable({0, Rad(90), Rad(180), Rad(360)}, {0, Rad(90)},
                                  [](int, int) { return 1.0f; }, hv::hvOneSymmetry90_270));
  const std::string name = temp.File("no270.mat");
  EXPECT_EQ(w->Write(Name(name)), Code::AzimuthDataCorrupted);
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(MatFormat, HeaderTolerance) {
  struct Case {
    const char* what;
    std::vector<float> values;
    Code expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> cut = Plain3x2();
  // Drops 2 of the 16 floats, which are the intensities of the last plane.
  cut.resize(cut.size() - 2);
  // The header promises three azimuths and two sites, but a single list value follows.
  std::vector<float> shortLists = Header(0, 3, 2);
  shortLists.push_back(0);
  // No number that is not finite is an angle or an intensity, as no text
  // reader takes 1e39: such a file is damaged.
  const float inf = std::numeric_limits<float>::infinity();
  auto with = [](std::size_t at, float value) {
    std::vector<float> v = Plain3x2();
    v[at] = value;
    return v;
  };
  // Fractions are cut off, so 3.5 passes as 3 and NPLA 1.9 fails as one plane. Cutting alone does
  // not decide: -0.5 is refused although it would become 0. A file that ends inside the header
  // gives CantReadFile, one that ends later InvalidFileFormat.
  const Case cases[] = {
      {"an intensity NaN", with(13, nan), Code::InvalidFileFormat},
      {"an intensity +Inf", with(15, inf), Code::InvalidFileFormat},
      {"an intensity -Inf", with(11, -inf), Code::InvalidFileFormat},
      {"a site NaN", with(9, nan), Code::InvalidFileFormat},
      {"an azimuth +Inf", with(7, inf), Code::InvalidFileFormat},
      {"symmetry 3.5 read as 3", Plain3x2(3.5f), Code::S_OK},
      {"symmetry 9.5", Plain3x2(9.5f), Code::InvalidFileFormat},
      {"symmetry -0.5", Plain3x2(-0.5f), Code::InvalidFileFormat},
      {"symmetry 4", Plain3x2(4), Code::InvalidFileFormat},
      {"symmetry 8.9", Plain3x2(8.9f), Code::InvalidFileFormat},
      {"symmetry NaN", Plain3x2(nan), Code::InvalidFileFormat},
      {"NPLA 3.7 read as 3", Plain3x2(0, 3.7f), Code::S_OK},
      {"NPLA 1.9", Plain3x2(0, 1.9f), Code::InvalidFileFormat},
      {"NCON NaN", Plain3x2(0, 3, nan), Code::InvalidFileFormat},
      {"NPLA huge", Plain3x2(0, 1e30f), Code::InvalidFileFormat},
      {"NCON larger than the file", Plain3x2(0, 3, 2000), Code::InvalidFileFormat},
      {"planes cut short", cut, Code::InvalidFileFormat},
      {"lists cut short", shortLists, Code::InvalidFileFormat},
      {"header cut short", {0, 3, 2}, Code::CantReadFile},
  };
  for (const Case& c : cases) {
    const std::string file = temp.Write("h.mat", FloatBytes(c.values));
    hv::Status s;
    auto m = ReadFile(file, &s);
    EXPECT_EQ(s, c.expected) << c.what;
    EXPECT_EQ(m->Loaded(), c.expected == Code::S_OK) << c.what;
    // The accepted cases differ from the plain file only in a header fraction, so the table must
    // be the same: three planes, and 4 at index 13, which is plane 1, site 1.
    if (s.ok()) {
      EXPECT_EQ(*m->NumberOfAzimuths(), 3) << c.what;
      EXPECT_EQ(*m->Intensity(1, 1), 4.0f) << c.what;
    } else {
      // A failed read must not leave a partly filled table behind.
      EXPECT_TRUE(m->Table_().intensities.empty()) << c.what;
    }
  }
  // NPLA 2.5 is read as 2: the two planes, then the two sites.
  std::vector<float> two = Header(0, 2.5f, 2);
  // Azimuths 0 and 360, sites 0 and 1 radian, then planes {7, 8} and {7, 9}. Had NPLA been rounded
  // up to 3, the lists would be split differently.
  for (float x : {0.0f, Rad(360), 0.0f, 1.0f, 7.0f, 8.0f, 7.0f, 9.0f}) two.push_back(x);
  auto m = ReadFile(temp.Write("two.mat", FloatBytes(two)));
  EXPECT_EQ(*m->NumberOfAzimuths(), 2);
  EXPECT_EQ(*m->Intensity(1, 1), 9.0f);
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);

  hv::Status missing;
  ReadFile(temp.File("none.mat"), &missing);
  EXPECT_EQ(missing, Code::CantOpenFile);
}

TEST_F(MatFormat, WriterStoresOnlyTheNeededPlanes) {
  // Symmetry 3 on 13 planes: planes 0 to 180 (7 planes of 4 sites).
  const auto az = Steps(0, 360, 30), si = Steps(0, 90, 30);
  auto m = LoadedMatrix(MakeTable(az, si, [](int p, int s) { return static_cast<float>(p * 10 + s); },
                                  hv::hvOneSymmetry0_180));
  const std::string name = temp.File("w3.mat");
  ASSERT_TRUE(m->Write(Name(name)).ok());
  EXPECT_EQ(settings().LastFileError(), Name(name));
  const auto bytes = hvtest::ReadBytes(name);
  // 20 bytes of header, 17 angles (68 bytes) and 28 intensities (112 bytes): 200 in all. All 13
  // azimuths are stored, though only 7 planes are.
  ASSERT_EQ(bytes.size(), 20u + 4 * (13 + 4) + 4 * 7 * 4);
  std::vector<float> expected = {3, 13, 4, 0, 0};
  expected.insert(expected.end(), az.begin(), az.end());
  expected.insert(expected.end(), si.begin(), si.end());
  for (int p = 0; p <= 6; ++p)
    for (int s = 0; s < 4; ++s) expected.push_back(static_cast<float>(p * 10 + s));
  EXPECT_EQ(bytes, FloatBytes(expected));

  // Read back: plane 7 (210) mirrors plane 5 (150), plane 12 plane 0.
  auto back = ReadFile(name);
  // In the matrix that was written, plane 7 held 72; that value is not stored, so the mirrored 5 *
  // 10 + 2 comes back.
  EXPECT_EQ(*back->Intensity(7, 2), 52.0f);
  EXPECT_EQ(*back->Intensity(12, 3), 3.0f);

  // An existing file is refused and left as it was.
  EXPECT_EQ(m->Write(Name(name)), Code::CantOpenFile);
  EXPECT_EQ(hvtest::ReadBytes(name), bytes);
}

TEST_F(MatFormat, RoundTripsOfEverySymmetry) {
  struct Case {
    hv::hvSymmetry symmetry;
    std::size_t planesStored;
  };
  // 45-degree planes: 9 in all.
  const Case cases[] = {{hv::hvNoSymmetry, 9},
                        {hv::hvOneSymmetry90_270, 5},
                        {hv::hvTwoSymmetry, 3},
                        {hv::hvOneSymmetry0_180, 5},
                        {hv::hvCircularSymmetry, 2}};
  for (const Case& c : cases) {
    auto m = LoadedMatrix(MakeTable(Steps(0, 360, 45), Steps(0, 90, 30),
                                    [](int p, int s) { return static_cast<float>(p + 10 * s + 100); }));
    // Setting a symmetry averages the mirrored planes first. Only then can the stored part restore
    // the whole table.
    ASSERT_TRUE(m->Symmetry(c.symmetry).ok()) << c.symmetry;
    const std::string name = temp.File("rt" + std::to_string(c.symmetry) + ".mat");
    ASSERT_TRUE(m->Write(Name(name)).ok()) << c.symmetry;
    // Taken after the symmetry is set, because circular symmetry cuts the nine azimuths to two.
    const std::size_t nA = m->Table_().azimuths.size();
    // Four sites make 16 bytes a plane. Two-fold symmetry: 20 + 4 * 13 + 16 * 3 = 120 bytes;
    // circular: 20 + 4 * 6 + 16 * 2 = 76.
    EXPECT_EQ(hvtest::ReadBytes(name).size(), 20 + 4 * (nA + 4) + 16 * c.planesStored)
        << c.symmetry;
    auto back = ReadFile(name);
    ASSERT_TRUE(back->Loaded());
    EXPECT_EQ(*back->Symmetry(), c.symmetry);
    EXPECT_EQ(back->Table_().azimuths, m->Table_().azimuths);
    // The symmetrised table comes back, apart from the shared nadir value.
    for (std::int32_t p = 0; p < static_cast<std::int32_t>(nA); ++p)
      for (int s = 1; s < 4; ++s)
        EXPECT_EQ(*back->Intensity(p, s), *m->Intensity(p, s)) << c.symmetry << " " << p << " " << s;
  }
}

TEST_F(MatFormat, WriteIgnoresTheFormatProperty) {
  // Write always writes MAT, whatever Format says.
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Format(hv::hvEULUMDATFormat).ok());
  // The table is adopted after Format is set, since a change of format unloads the matrix.
  m->Adopt_(MakeTable(Steps(0, 360, 180), Steps(0, 90, 90), [](int, int) { return 2.0f; }));
  const std::string name = temp.File("fromldt.mat");
  ASSERT_TRUE(m->Write(Name(name)).ok());
  // ReadFile uses a new matrix, whose format is MAT, so loading shows that the bytes are MAT and
  // not EULUMDAT.
  EXPECT_TRUE(ReadFile(name)->Loaded());
}
