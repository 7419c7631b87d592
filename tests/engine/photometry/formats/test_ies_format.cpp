/*
 * Checks how IES files are read into a matrix and how a matrix is exported to IES. The reading
 * tests take sample files or texts built on the spot and compare the planes with values worked out
 * by hand, above all the turn from the file's horizontal angle H to the matrix's C plane, which
 * depends on the first line. The export tests connect hosts to the matrix's events; the export
 * asks them for its header values and angles, so their answers must be set before it starts. The
 * written text is then checked line by line, and some files are read back to show that the two
 * directions agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>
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

class IesFormat : public SettingsFixture {
 protected:
  std::shared_ptr<hv::Matrix> Ok(const std::string& file) { return ReadOk(hv::hvIESFormat, file); }
  // Used for reads that may fail. Whenever one does, it also checks that the matrix is unloaded,
  // so the refusal cases need no check of their own for that.
  hv::Status Status(const std::string& file) {
    hv::Status s;
    auto m = ReadAs(hv::hvIESFormat, file, s);
    if (s.failed()) {
      EXPECT_FALSE(m->Loaded());
    }
    return s;
  }
  // An IES file with the given first line, horizontal angles and vertical
  // angles, one lamp of 1000 lm; value(h, v) gives the candela of each angle pair.
  std::string Write(const std::string& name, const std::string& firstLine,
                    const std::vector<float>& horizontal, const std::vector<float>& vertical,
                    float (*value)(float h, float v)) {
    // The vertical count comes before the horizontal one, the reverse of the parameter order. One
    // lamp of 1000 lm with multiplier 1 gives a scale of 1, so the table holds the candela as
    // written and tests can compare it exactly.
    std::string text = firstLine + "\r\nTILT=NONE\r\n1 1000 1 " + std::to_string(vertical.size()) + " " +
                       std::to_string(horizontal.size()) + " 1 2 0 0 0\r\n1 1 10\r\n";
    for (float v : vertical) text += hv::FormatFixed(v, 2) + " ";
    text += "\r\n";
    for (float h : horizontal) text += hv::FormatFixed(h, 2) + " ";
    text += "\r\n";
    // The candela come in one group per horizontal angle, with the vertical angles running
    // fastest. Values are rounded to two decimals here, so a value function with finer steps would
    // not read back unchanged.
    for (float h : horizontal) {
      for (float v : vertical) text += hv::FormatFixed(value(h, v), 2) + " ";
      text += "\r\n";
    }
    return temp.Write(name, text);
  }
  TempFolder temp;
};

// Site 0 carries H, site 1 carries 1000 + H: the plane shows the H it came from.
float HMark(float h, float v) { return v == 0 ? h : 1000 + h; }

// The horizontal angle a C plane comes from, worked out from the two turns.
float HOf(float c, bool lm1995) {
  // The 1995 turn C = H + 90 is solved for H, with 270 added instead of 90 subtracted: C 0 gives
  // 270, C 90 gives 360 and wraps to 0. The older turn gives 90 for C 0 and -90, wrapped to 270,
  // for C 180. The result lies in 0 to below 360.
  float h = lm1995 ? c + 270 : 90 - c;
  while (h >= 360) h -= 360;
  while (h < 0) h += 360;
  return h;
}

}  // namespace

TEST_F(IesFormat, QuadrantScaledByLampsLumensAndMultiplier) {
  // One 500 lm lamp and multiplier 2: 100 cd is stored as 100 x 2 / 0.5 = 400.
  auto m = Ok(FormatData("quadrant_500lm_x2.ies"));
  ASSERT_TRUE(m->Loaded());
  // The file holds one quadrant, but the reader unfolds it to the full circle, so the matrix
  // reports no symmetry and has nine planes from three horizontal angles.
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
  ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 45), 1e-3f);
  ExpectNear(SiteDegrees(*m), {0, 45, 90}, 1e-3f);
  // C = 90 - H within the quadrant: C 90 from H 0, C 0 from H 90.
  ExpectNear(PlaneValues(*m, 90), {400, 320, 40}, 1e-3f, "C90");
  ExpectNear(PlaneValues(*m, 45), {360, 280, 20}, 1e-3f, "C45");
  ExpectNear(PlaneValues(*m, 0), {240, 200, 0}, 1e-3f, "C0");
  // I(C) = I(180 - C) up to 180, I(C) = I(360 - C) beyond.
  for (float c : {135.0f, 180.0f})
    ExpectNear(PlaneValues(*m, c), PlaneValues(*m, 180 - c), 0, "mirror 90");
  for (float c : {225.0f, 270.0f, 315.0f, 360.0f})
    ExpectNear(PlaneValues(*m, c), PlaneValues(*m, 360 - c), 0, "mirror 180");
}

TEST_F(IesFormat, FirstLineChoosesTheTurnOfTheCPlanes) {
  // Groups: H0 (10, 1), H90 (20, 2), H180 (30, 3), H270 (40, 4), H360 (99, 9).
  struct Case {
    const char* file;
    std::vector<std::vector<float>> planes;  // C = 0, 90, 180, 270, 360
  } cases[] = {
      // Older convention, C = 90 - H: C0 from H90, C180 from H270.
      {"full_older.ies", {{20, 2}, {10, 1}, {40, 4}, {30, 3}, {20, 2}}},
      // 2002 edition in lower case, C = H + 90: C0 from H270, C180 from H90.
      {"full_2002_lower.ies", {{40, 4}, {10, 1}, {20, 2}, {30, 3}, {40, 4}}},
  };
  // Both turns take C 90 from H 0 and C 270 from H 180; they differ at C 0 and C 180, which swap H
  // 90 and H 270. Those planes reveal a wrong turn, and the odd values of H 360 would show up if
  // that group were used for C 90.
  for (const Case& c : cases) {
    auto m = Ok(FormatData(c.file));
    ExpectNear(AzimuthDegrees(*m), {0, 90, 180, 270, 360}, 1e-3f, c.file);
    for (int p = 0; p < 5; ++p) ExpectNear(PlaneValues(*m, 90.0f * p), c.planes[p], 0, c.file);
  }
}

TEST_F(IesFormat, FullCircleInTenDegreeStepsInBothConventions) {
  const auto horizontal = DegreeSteps(0, 360, 10);
  // A first line that is a keyword line and names no edition takes the older turn, just as IESNA91
  // does, while the 2019 edition is turned like 1995.
  for (bool lm1995 : {true, false}) {
    for (const char* first : lm1995 ? std::vector<const char*>{"IESNA:LM-63-1995", "IES:LM-63-2019"}
                                    : std::vector<const char*>{"IESNA91", "[TEST] no edition line"}) {
      auto m = Ok(Write("full.ies", first, horizontal, {0, 90}, HMark));
      ASSERT_EQ(m->Table_().NumberOfAzimuths(), 37) << first;
      ExpectNear(AzimuthDegrees(*m), horizontal, 1e-3f, first);
      // Plane 0 comes from H 270 (1995) or H 90 (older); H 360 is never used.
      EXPECT_EQ(m->Table_().at(0, 0), lm1995 ? 270.0f : 90.0f) << first;
      // Plane 36 is C 360, which wraps to the same H as plane 0, so the loop also proves that the
      // circle closes. The second site shows that a whole group moves together and not just its
      // first value.
      for (int p = 0; p < 37; ++p) {
        const float h = HOf(10.0f * p, lm1995);
        EXPECT_EQ(m->Table_().at(p, 0), h) << first << " plane " << p;
        EXPECT_EQ(m->Table_().at(p, 1), 1000 + h) << first << " plane " << p;
      }
    }
  }
}

TEST_F(IesFormat, SingleHorizontalAngleGivesTwoEqualPlanes) {
  // Third-party files: one lamp of 500 lm, multiplier 1 or 1.5; 2200 cd at
  // the nadir, 1950 cd at 5 degrees (read from the files).
  struct Case {
    const char* file;
    float nadir, at5;
  } cases[] = {{"ies95/relative_photometry.ies", 4400, 3900},
               {"ies95/relative_photometry_with_multiplier.ies", 6600, 5850}};
  // The scale is multiplier x 1000 / 500: 2200 cd becomes 4400 with multiplier 1 and 6600 with
  // 1.5. Sites run in steps of 2.5 degrees, so 5 degrees is site 2. Azimuths are held in radians,
  // and the second must be exactly the float nearest to two pi.
  for (const Case& c : cases) {
    auto m = Ok(ThirdParty(c.file));
    ASSERT_TRUE(m->Loaded()) << c.file;
    ExpectNear(AzimuthDegrees(*m), {0, 360}, 1e-4f, c.file);
    EXPECT_EQ(m->Table_().azimuths[1], 6.2831855f);
    ExpectNear(SiteDegrees(*m), DegreeSteps(0, 90, 2.5f), 1e-3f, c.file);
    EXPECT_NEAR(m->Table_().at(0, 0), c.nadir, 0.01f) << c.file;
    EXPECT_NEAR(m->Table_().at(0, 2), c.at5, 0.01f) << c.file;
    ExpectNear(PlaneValues(*m, 360), PlaneValues(*m, 0), 0, c.file);
  }
}

TEST_F(IesFormat, EveryThirdPartyFileIsRead) {
  const std::string folder = ThirdParty("ies95");
  // Checked first because directory_iterator throws on a missing folder. Each file put in this
  // folder must give two planes and 37 sites, that is 0 to 90 degrees in steps of 2.5, or the loop
  // fails.
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    auto m = Ok(entry.path().string());
    EXPECT_EQ(m->Table_().NumberOfAzimuths(), 2) << entry.path();
    EXPECT_EQ(m->Table_().NumberOfSites(), 37) << entry.path();
  }
}

TEST_F(IesFormat, AbsolutePhotometryIsNormalisedToItsOwnFlux) {
  // Lumens per lamp -1: candela of the whole luminaire. The table (2200 cd at
  // the nadir) integrates to 906.574 lm by trapezoidal zones, so 2200 cd
  // becomes 2200 x 1000 / 906.574 = 2426.718 cd/klm and 1950 cd 2150.955; the
  // multiplier of the second file cancels out.
  for (const char* file : {"ies95/absolute_photometry.ies", "ies95/absolute_photometry_with_multiplier.ies"}) {
    auto m = Ok(ThirdParty(file));
    ASSERT_TRUE(m->Loaded()) << file;
    EXPECT_NEAR(m->Table_().at(0, 0), 2426.718f, 0.01f) << file;
    EXPECT_NEAR(m->Table_().at(1, 2), 2150.955f, 0.01f) << file;
    // Per 1000 lm of the luminaire, the whole table holds 100 % of the flux.
    EXPECT_NEAR(*m->Efficiency(hv::hvLinearInterpolation), 100.0f, 0.01f) << file;
  }
}

TEST_F(IesFormat, HalfWithoutNinetyGetsAnInterpolatedPlane) {
  // H 0, 60, 120, 180 (LF line ends, commas, a blank line): the 90 group is
  // (70, 35), half-way between H 60 (80, 40) and H 120 (60, 30). C = 90 + H
  // from 90 to 270, mirrored about the 90-270 line below 90 and above 270.
  auto m = Ok(FormatData("half_no90_lf.ies"));
  ExpectNear(AzimuthDegrees(*m), {0, 30, 90, 150, 180, 210, 270, 330, 360}, 1e-3f);
  // The interpolated 90 group lands on C 180, and its mirror images are C 0 and C 360, so without
  // it the circle would have no ends. The other planes mirror by C to 180 - C: H 60 lies on C 150
  // and 30, H 120 on C 210 and 330.
  const std::vector<std::vector<float>> values = {{70, 35}, {80, 40}, {100, 50}, {80, 40}, {70, 35},
                                                  {60, 30}, {20, 10}, {60, 30}, {70, 35}};
  for (int p = 0; p < 9; ++p)
    ExpectNear(PlaneValues(*m, AzimuthDegrees(*m)[static_cast<std::size_t>(p)]), values[static_cast<std::size_t>(p)], 1e-3f);
}

TEST_F(IesFormat, HalfNinetyToTwoSeventyInBothConventions) {
  const std::vector<float> horizontal = {90, 135, 180, 225, 270};
  // C = H + 90 (1995) and C = 90 - H (older); the missing half mirrors about
  // the 0-180 line.
  struct Case {
    // For 1995, H 90 to 270 fills C 180 to 360, and C 45 copies C 315, which is H 225. For the
    // older turn, H 135 gives -45, that is C 315, and its mirror C 45 takes the same group.
    const char* first;
    std::vector<float> hOfPlane;  // C = 0, 45, ..., 360
  } cases[] = {{"IESNA:LM-63-1995", {270, 225, 180, 135, 90, 135, 180, 225, 270}},
               {"IESNA91", {90, 135, 180, 225, 270, 225, 180, 135, 90}}};
  for (const Case& c : cases) {
    auto m = Ok(Write("half90.ies", c.first, horizontal, {0, 90}, HMark));
    ExpectNear(AzimuthDegrees(*m), DegreeSteps(0, 360, 45), 1e-3f, c.first);
    for (int p = 0; p < 9; ++p) EXPECT_EQ(m->Table_().at(p, 0), c.hOfPlane[static_cast<std::size_t>(p)]) << c.first << p;
  }
}

TEST_F(IesFormat, UnevenHalfSpacingIsMirroredAngleByAngle) {
  // H 0, 10, 90, 100, 180: C 90, 100, 180, 190, 270 and their mirrors about
  // the 90-270 line, 80, 0, 350 and 360.
  auto m = Ok(Write("uneven.ies", "IESNA:LM-63-1995", {0, 10, 90, 100, 180}, {0, 90}, HMark));
  ExpectNear(AzimuthDegrees(*m), {0, 80, 90, 100, 180, 190, 270, 350, 360}, 1e-3f);
  // With even steps, mirroring by position would give the same planes as mirroring by angle; these
  // uneven steps tell them apart. H 10 lies on C 100 and returns at 180 - 100 = 80, and H 100 lies
  // on C 190 and returns at -10, that is 350.
  const std::vector<float> h = {90, 10, 0, 10, 90, 100, 180, 100, 90};
  for (int p = 0; p < 9; ++p) EXPECT_EQ(m->Table_().at(p, 0), h[static_cast<std::size_t>(p)]) << p;
}

TEST_F(IesFormat, RefusedFiles) {
  const std::string header = "IESNA:LM-63-1995\r\n[TEST] x\r\n";
  const std::string numbers = "1 1000 1 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n";
  // Most cases change one thing in a small valid file, so the refusal has one cause. The two
  // keyword lines fix the length limit: 7 + 191 = 198 characters are read, 199 are refused. Of the
  // negative lumens -1 alone marks absolute photometry, and there a table without light has no
  // flux to divide by. Cutting four characters removes the last candela value and its line end.
  struct Case {
    const char* what;
    std::string text;
    Code code;
  } cases[] = {
      {"TILT line first", "TILT=NONE\r\n" + numbers, Code::InvalidFileFormat},
      {"tilt data included", header + "TILT=INCLUDE\r\n" + numbers, Code::InvalidFileFormat},
      {"tilt file", header + "TILT=lamp.tlt\r\n" + numbers, Code::InvalidFileFormat},
      {"no TILT line", header + "[LAMP] x\r\n", Code::InvalidFileFormat},
      {"empty file", "", Code::InvalidFileFormat},
      {"photometric type 2", header + "TILT=NONE\r\n1 1000 1 2 1 2 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"photometric type 3", header + "TILT=NONE\r\n1 1000 1 2 1 3 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"no vertical angle", header + "TILT=NONE\r\n1 1000 1 0 1 1 2 0 0 0\r\n1 1 10\r\n0\r\n", Code::InvalidFileFormat},
      {"no horizontal angle", header + "TILT=NONE\r\n1 1000 1 1 0 1 2 0 0 0\r\n1 1 10\r\n0\r\n", Code::InvalidFileFormat},
      {"no lamp", header + "TILT=NONE\r\n0 1000 1 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"no lumens", header + "TILT=NONE\r\n1 0 1 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"lumens -2", header + "TILT=NONE\r\n1 -2 1 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"absolute without light", header + "TILT=NONE\r\n1 -1 1 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n0 0\r\n",
       Code::InvalidFileFormat},
      {"a candela value missing", header + "TILT=NONE\r\n" + numbers.substr(0, numbers.size() - 4), Code::InvalidFileFormat},
      {"keyword line of 199 characters", header + "[MORE] " + std::string(192, 'x') + "\r\nTILT=NONE\r\n" + numbers,
       Code::InvalidFileFormat},
      {"keyword line of 198 characters", header + "[MORE] " + std::string(191, 'x') + "\r\nTILT=NONE\r\n" + numbers,
       Code::S_OK},
      // The 90 plane needs a neighbour on each side to be interpolated.
      {"nothing above 90 to interpolate from",
       header + "TILT=NONE\r\n1 1000 1 2 3 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0 45 80\r\n1 1 2 2 3 3\r\n",
       Code::InvalidFileFormat},
      {"nothing below 90 to interpolate from",
       header + "TILT=NONE\r\n1 1000 1 2 2 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n95 180\r\n1 1 2 2\r\n",
       Code::InvalidFileFormat},
      // A full circle must run from 0 to 360.
      {"full circle ending at 350",
       header + "TILT=NONE\r\n1 1000 1 2 5 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0 90 180 270 350\r\n1 1 2 2 3 3 4 4 5 5\r\n",
       Code::InvalidFileFormat},
      {"descending vertical angles", header + "TILT=NONE\r\n1 1000 1 2 1 1 2 0 0 0\r\n1 1 10\r\n90 0\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      // A multiplier that is no finite number would zero the table, not scale it.
      {"multiplier nan", header + "TILT=NONE\r\n1 1000 nan 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"multiplier -INF", header + "TILT=NONE\r\n1 1000 -INF 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
      {"multiplier 1e400", header + "TILT=NONE\r\n1 1000 1e400 2 1 1 2 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n10 5\r\n",
       Code::InvalidFileFormat},
  };
  // The cases are written over one another under one name. A missing file has its own code, so a
  // caller can tell it from a file with bad content.
  for (const Case& c : cases) EXPECT_EQ(Status(temp.Write("refused.ies", c.text)), c.code) << c.what;
  EXPECT_EQ(Status(temp.File("missing.ies")), Code::CantOpenFile);
}

TEST_F(IesFormat, ReadOnlyFileIsRead) {
  const std::string file = temp.Write("readonly.ies", FileText(FormatData("quadrant_500lm_x2.ies")));
  // The default option replaces the permissions, so no write bit is left. The reader must
  // therefore open the file for reading alone.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_TRUE(Ok(file)->Loaded());
}

// The same matrix object is read twice. After the second, failing read the table of the first must
// be gone, or a caller would go on working with values that belong to another file.
TEST_F(IesFormat, FailedReadLeavesTheMatrixUnloaded) {
  auto m = Ok(FormatData("quadrant_500lm_x2.ies"));
  ASSERT_TRUE(m->Filename(U16(temp.Write("bad.ies", "TILT=NONE\r\n"))).ok());
  EXPECT_EQ(m->Read(), Code::InvalidFileFormat);
  EXPECT_FALSE(m->Loaded());
  EXPECT_TRUE(m->Table_().intensities.empty());
  EXPECT_EQ(*hv::EngineSetting().LastFileError(), U16(temp.File("bad.ies")));
}

// --- Export ---

namespace {

// A full matrix: planes 0 to 360 by 30, sites 0 to 180 by 10.
std::shared_ptr<hv::Matrix> FullMatrix() {
  return LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 180, 10), [](int p, int s) {
    // Plane 12 is C 360 and repeats plane 0, so the circle closes. The steps 7.5 and 3.25 give
    // values that end in .00, .25, .50 or .75, which a float holds exactly and two decimals write
    // without loss.
    return p == 12 ? 100.0f + 3.25f * s : 100.0f + 7.5f * static_cast<float>(p) + 3.25f * static_cast<float>(s);
  }));
}

class IesExport : public IesFormat {
 protected:
  // Hosts are asked in the order they are connected. The pointer is returned so that the test can
  // fill in the answers before the export and look at the recorded questions afterwards.
  std::shared_ptr<Host> Connect(hv::Matrix& m) {
    auto host = std::make_shared<Host>();
    m.Events().Advise(host);
    return host;
  }
};

}  // namespace

TEST_F(IesExport, WithoutAnswersStopsAtTheVerticalCount) {
  auto m = FullMatrix();
  auto host = Connect(*m);
  const std::string file = temp.File("nohost.ies");
  EXPECT_EQ(hv::ExportToIES(*m, U16(file), hv::hvLM631995), Code::E_INVALIDARG);
  ASSERT_FALSE(host->asked.empty());
  // A recorded question is its name, a # and an index, here -1. The last entry shows where the
  // export stopped: the questions before it have usable presets, but the vertical count needs an
  // answer from a host.
  EXPECT_EQ(host->asked.back(), "<# of vertical angles>#-1");
  EXPECT_EQ(*hv::EngineSetting().LastFileError(), U16(file));
  // A refused export leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(IesExport, AutomaticExportReadsBackToTwoDecimals) {
  for (auto version : {hv::hvLM631995, hv::hvBeforeLM631995}) {
    auto m = FullMatrix();
    auto host = Connect(*m);
    // An answer of -1 to a count asks for the matrix's own angles, so the host is not needed for
    // the lists. Other counts must come with a list of that length.
    host->answers = {{"<# of vertical angles>", std::int32_t{-1}}, {"<# of horizontal angles>", std::int32_t{-1}},
                     {"[LUMINAIRE]", hv::Variant(u"Road lantern")}};
    const std::string file = temp.File("auto.ies");
    ASSERT_TRUE(hv::ExportToIES(*m, U16(file), version).ok()) << version;
    for (std::int32_t v : host->versions) EXPECT_EQ(v, version);

    const auto lines = CrLfLines(FileText(file));
    for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << line;
    // Vertical angles of the lower half only; horizontal 0 to 360 ascending.
    const std::size_t tilt = version == hv::hvLM631995 ? 12 : 11;
    ASSERT_EQ(lines[tilt], "TILT=NONE");
    EXPECT_EQ(lines[tilt + 1], "1 1000 1.000 10 13 1 1 1.00 1.00 0.00");
    EXPECT_EQ(lines[tilt + 3], "0.0 10.0 20.0 30.0 40.0 50.0 60.0 70.0 80.0 90.0 ");
    EXPECT_EQ(lines[tilt + 4].substr(0, 22), "0.0 30.0 60.0 90.0 120");

    // Writing turns the planes from C to H and reading turns them back, so plane p must meet plane
    // p again. The site indices match too, since the lower half is the first ten of the matrix's
    // 19 sites. The tolerance is half of the last decimal written.
    auto back = Ok(file);
    ExpectNear(AzimuthDegrees(*back), DegreeSteps(0, 360, 30), 1e-3f);
    ExpectNear(SiteDegrees(*back), DegreeSteps(0, 90, 10), 1e-3f);
    for (int p = 0; p < 13; ++p)
      for (int s = 0; s < 10; ++s)
        EXPECT_NEAR(back->Table_().at(p, s), m->Table_().at(p, s), 0.005f) << version << " " << p << " " << s;
  }
}

// C 0 and C 360 are one and the same plane, so a turn by 90 degrees would change nothing in the
// light but would spoil the range of 0 to 360.
TEST_F(IesExport, TwoPlanesAreWrittenUnturned) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 360), Steps(0, 90, 45), [](int, int s) { return 10.0f * s; }));
  auto host = Connect(*m);
  host->answers = {{"<# of vertical angles>", std::int32_t{-1}}, {"<# of horizontal angles>", std::int32_t{-1}}};
  const std::string file = temp.File("two.ies");
  ASSERT_TRUE(hv::ExportToIES(*m, U16(file), hv::hvLM631995).ok());
  const auto lines = CrLfLines(FileText(file));
  EXPECT_EQ(lines[16], "0.0 360.0 ");
  EXPECT_EQ(lines[17], "0.00 10.00 20.00 ");
}

TEST_F(IesExport, HostAnglesAndTheZeroBeyondTheTable) {
  // Sites of the matrix end at 90: the host's 135 and 180 get 0, and the
  // announced count of 5 stays right. H 0 is C 90 (1995 turn).
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 90), Steps(0, 90, 45),
                                  [](int p, int s) { return 100.0f * p + 10.0f * s + 1; }));
  auto host = Connect(*m);
  host->answers = {{"<# of vertical angles>", std::int32_t{5}},
                   {"<# of horizontal angles>", std::int32_t{1}},
                   {"<vertical angles>", Floats({0, 45, 90, 135, 180})},
                   {"<horizontal angles>", Floats({0})}};
  const std::string file = temp.File("host.ies");
  ASSERT_TRUE(hv::ExportToIES(*m, U16(file), hv::hvLM631995).ok());
  const auto lines = CrLfLines(FileText(file));
  EXPECT_EQ(lines[13], "1 1000 1.000 5 1 1 1 1.00 1.00 0.00");
  EXPECT_EQ(lines[15], "0.0 45.0 90.0 135.0 180.0 ");
  EXPECT_EQ(lines[16], "0.0 ");
  // Plane 1 is C 90 and gives 100 x 1 + 10 x s + 1, that is 101, 111 and 121. The two angles above
  // 90 degrees must be written as zeros: leaving them out would give three values where the counts
  // announce five.
  EXPECT_EQ(lines[17], "101.00 111.00 121.00 0.00 0.00 ");
}

TEST_F(IesExport, EveryHostSeesWhatTheOneBeforeLeft) {
  auto m = FullMatrix();
  auto first = Connect(*m);
  auto second = Connect(*m);
  first->answers = {{"<number of lamps>", std::int32_t{3}}};
  second->answers = {{"<number of lamps>", std::int32_t{4}},
                     {"<# of vertical angles>", std::int32_t{-1}},
                     {"<# of horizontal angles>", std::int32_t{-1}}};
  const std::string file = temp.File("hosts.ies");
  // The number of lamps is the twelfth question, hence index 11. It starts at the preset 1, the
  // first host makes it 3 and the second 4, and the last answer is the one written.
  ASSERT_TRUE(hv::ExportToIES(*m, U16(file), hv::hvLM631995).ok());
  // The preset reaches the first host, the first host's answer the second.
  EXPECT_EQ(first->offered[11], hv::Variant(std::int32_t{1}));
  EXPECT_EQ(second->asked[11], "<number of lamps>#-1");
  EXPECT_EQ(second->offered[11], hv::Variant(std::int32_t{3}));
  EXPECT_EQ(CrLfLines(FileText(file))[13].substr(0, 13), "4 1000 1.000 ");
}

TEST_F(IesExport, HostAnswersAreChecked) {
  // A single value of the wrong type is reported as a type mismatch, while a list of wrong type,
  // length or shape and a number out of range are invalid arguments. The cases for lamps and date
  // leave the counts unanswered: they must fail before the export reaches the vertical count,
  // which would return the other code.
  struct Case {
    const char* what;
    std::map<std::string, hv::Variant> answers;
    Code code;
  } cases[] = {
      {"vertical list too short",
       {{"<# of vertical angles>", std::int32_t{3}}, {"<# of horizontal angles>", std::int32_t{-1}},
        {"<vertical angles>", Floats({0, 45})}},
       Code::E_INVALIDARG},
      {"vertical list as text",
       {{"<# of vertical angles>", std::int32_t{1}}, {"<# of horizontal angles>", std::int32_t{-1}},
        {"<vertical angles>", hv::Variant(u"0")}},
       Code::E_INVALIDARG},
      {"horizontal list of two dimensions",
       {{"<# of vertical angles>", std::int32_t{-1}}, {"<# of horizontal angles>", std::int32_t{2}},
        {"<horizontal angles>", hv::Variant(hv::FloatArray::TwoDimensions(1, 2))}},
       Code::E_INVALIDARG},
      {"count 0", {{"<# of vertical angles>", std::int32_t{0}}}, Code::E_INVALIDARG},
      {"count -2", {{"<# of vertical angles>", std::int32_t{-2}}}, Code::E_INVALIDARG},
      {"photometric type 4",
       {{"<# of vertical angles>", std::int32_t{-1}}, {"<# of horizontal angles>", std::int32_t{-1}},
        {"<photometric type>", std::int32_t{4}}},
       Code::E_INVALIDARG},
      {"units type 3",
       {{"<# of vertical angles>", std::int32_t{-1}}, {"<# of horizontal angles>", std::int32_t{-1}},
        {"<units type>", std::int32_t{3}}},
       Code::E_INVALIDARG},
      {"lamps as words", {{"<number of lamps>", hv::Variant(u"two")}}, Code::DISP_E_TYPEMISMATCH},
      {"a null keyword text", {{"[DATE]", hv::Variant::MakeNull()}}, Code::DISP_E_TYPEMISMATCH},
      {"a horizontal angle outside the table",
       {{"<# of vertical angles>", std::int32_t{-1}}, {"<# of horizontal angles>", std::int32_t{1}},
        {"<horizontal angles>", Floats({-100})}},
       Code::AzimuthOutOfLimits},
  };
  // The test keeps no pointer to the host, so it relies on the connection to keep it alive until
  // the export. In the last case H -100 turns to C -10, below the table's first plane, and the
  // table's own error reaches the caller.
  for (const Case& c : cases) {
    auto m = FullMatrix();
    Connect(*m)->answers = c.answers;
    EXPECT_EQ(hv::ExportToIES(*m, U16(temp.File("checked.ies")), hv::hvLM631995), c.code) << c.what;
  }
  // Automatic vertical angles need a site at 90 degrees.
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 180), Steps(0, 80, 40), [](int, int) { return 1.0f; }));
  Connect(*m)->answers = {{"<# of vertical angles>", std::int32_t{-1}}};
  EXPECT_EQ(hv::ExportToIES(*m, U16(temp.File("no90.ies")), hv::hvLM631995), Code::E_INVALIDARG);
}

TEST_F(IesExport, LongAndMultiLineTextsKeepTheLayout) {
  auto m = FullMatrix();
  auto host = Connect(*m);
  std::u16string longText;
  // Thirty words make 199 characters, far more than a line of 78 can take, so the text must be
  // broken and continued on [MORE] lines.
  for (int i = 0; i < 30; ++i) longText += (i ? u" word" : u"word") + hv::Utf8ToUtf16(std::to_string(i));
  host->answers = {{"<# of vertical angles>", std::int32_t{-1}},
                   {"<# of horizontal angles>", std::int32_t{-1}},
                   {"[LUMINAIRE]", hv::Variant(hv::Text(longText))},
                   {"[LAMP]", hv::Variant(u"first\r\nTILT=INCLUDE")}};
  const std::string file = temp.File("texts.ies");
  ASSERT_TRUE(hv::ExportToIES(*m, U16(file), hv::hvLM631995).ok());
  const auto lines = CrLfLines(FileText(file));
  std::string luminaire;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 78u) << line;
    if (line.rfind("[LUMINAIRE] ", 0) == 0) luminaire = line.substr(12);
    // Breaks must fall on the spaces between words: joining the pieces with one space then gives
    // back the exact text. No other keyword here is long enough to need a [MORE] line, so the
    // pieces belong to the luminaire.
    if (line.rfind("[MORE] ", 0) == 0) luminaire += " " + line.substr(7);
  }
  EXPECT_EQ(luminaire, hv::Utf16ToUtf8(longText));
  // Carriage return and line feed each become a space, hence the two spaces. Written as they are,
  // they would start a new line with TILT=INCLUDE, and the reader would refuse the file.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[LAMP] first  TILT=INCLUDE"), lines.end());
  EXPECT_TRUE(Ok(file)->Loaded());
}

TEST_F(IesExport, RefusalsBeforeWriting) {
  auto unloaded = hv::Matrix::Create();
  const std::string file = temp.File("never.ies");
  EXPECT_EQ(hv::ExportToIES(*unloaded, U16(file), hv::hvLM631995), Code::MatrixNotLoaded);
  EXPECT_FALSE(std::filesystem::exists(file));
  auto m = FullMatrix();
  // No host is connected, so an export that got as far as its questions would fail with
  // E_INVALIDARG at the vertical count. CantOpenFile shows that the file is opened before the
  // hosts are asked.
  EXPECT_EQ(hv::ExportToIES(*m, U16(temp.File("no/such/folder.ies")), hv::hvLM631995), Code::CantOpenFile);
  EXPECT_EQ(hv::ExportToIES(*m, U16(file), static_cast<hv::hvIESVersion>(2)), Code::E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(file));
}
