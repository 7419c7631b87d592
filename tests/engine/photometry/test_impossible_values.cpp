// Values no luminaire and no aiming can have: photometric files holding an
// intensity below 0 or a word where an angle stands, a scaling that overflows
// the table, and angles too large for single precision to keep to 0.01 degree.
// Each is refused and changes nothing; the values at the edge still pass.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/hvcompute.h"
#include "formats/format_support.h"
#include "settings_fixture.h"

using hv::Code;
using hvtest::FormatData;

namespace {

class ImpossibleValues : public hvtest::SettingsFixture {};

std::string PhotometryData(const std::string& name) { return std::string(HV_TEST_DATA) + "/photometry/" + name; }

}  // namespace

// The files are the hand-made fixtures with one value changed (see each file's
// second line or tests/data/photometry/make_mat.py); the texts name the value
// in cd/klm and its direction in the file's own terms.
TEST_F(ImpossibleValues, FilesWithImpossibleValuesAreRefusedAndSayWhere) {
  struct Case {
    hv::hvMatrixFormat format;
    std::string file;
    std::string refusal;  // empty: refused for its form alone
  };
  const Case cases[] = {
      // -70 in the file, times 2 / (1 x 500 lm / 1000 lm) = -280 cd/klm.
      {hv::hvIESFormat, FormatData("negative_cd.ies"),
       "The intensity -280 cd/klm at H 45\u00B0, V 45\u00B0 is below 0: no luminaire gives negative light."},
      {hv::hvEULUMDATFormat, FormatData("negative_cd.ldt"),
       "The intensity -40 cd/klm at C 45\u00B0, gamma 45\u00B0 is below 0: no luminaire gives negative light."},
      {hv::hvMATFormat, PhotometryData("negative_cd.mat"),
       "The intensity -999 cd/klm at C 180\u00B0, gamma 45\u00B0 is below 0: no luminaire gives negative light."},
      // "nan" where the first C angle stands once read as 0, which still ascended.
      {hv::hvEULUMDATFormat, FormatData("nan_c_angle.ldt"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    hv::Status status;
    auto m = hvtest::ReadAs(c.format, c.file, status);
    EXPECT_EQ(status, Code::InvalidFileFormat);
    EXPECT_EQ(status.text(), "The format of file is invalid");
    EXPECT_FALSE(m->Loaded());
    EXPECT_EQ(m->ReadRefusal(), c.refusal);
    EXPECT_EQ(m->Efficiency(hv::hvLinearInterpolation).status(), Code::MatrixNotLoaded);
  }
}

TEST_F(ImpossibleValues, MinusZeroIsZeroAndASoundReadForgetsTheRefusal) {
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(m->Filename(hvtest::U16(FormatData("negative_cd.ies"))).ok());
  ASSERT_EQ(m->Read(), Code::InvalidFileFormat);
  ASSERT_FALSE(m->ReadRefusal().empty());

  // The quadrant file with its last value (H 90, V 90) written "-0".
  ASSERT_TRUE(m->Filename(hvtest::U16(FormatData("minus_zero.ies"))).ok());
  ASSERT_TRUE(m->Read().ok());
  EXPECT_TRUE(m->Loaded());
  EXPECT_EQ(m->ReadRefusal(), "");
  const hv::MatrixTable& t = m->Table_();
  for (float v : t.intensities) EXPECT_GE(v, 0.0f);
}

TEST_F(ImpossibleValues, ScalingThatWouldOverflowLeavesTheTableAsItWas) {
  auto m = hvtest::ReadOk(hv::hvIESFormat, FormatData("quadrant_500lm_x2.ies"));
  ASSERT_TRUE(m->Loaded());
  const std::vector<float> before = m->Table_().intensities;
  // The largest value is 100 x 4 = 400 cd/klm: 400 x FLT_MAX is no real.
  for (float factor : {FLT_MAX, 1e37f, -FLT_MAX}) {
    EXPECT_EQ(m->IncreaseIntensities(factor), Code::E_INVALIDARG) << factor;
    EXPECT_EQ(m->Table_().intensities, before) << factor;
  }
  // 400 x 1e36 = 4e38 still exceeds FLT_MAX (3.4e38); 8e35 gives 3.2e38.
  EXPECT_EQ(m->IncreaseIntensities(1e36f), Code::E_INVALIDARG);
  ASSERT_TRUE(m->IncreaseIntensities(8e35f).ok());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(m->Table_().intensities[i], before[i] * 8e35f);
}

// 2048 rad is the first value whose neighbours in single precision lie 2^-12
// rad = 0.014 degree apart; just below it they lie 2^-13 rad = 0.007 degree
// apart. In degrees the bound is 2048 / 0.017453292 = 117 341.76: 117 341
// degrees make 2047.987 rad, 117 342 degrees 2048.004 rad.
TEST_F(ImpossibleValues, AnglesBeyondTheBoundAreRefusedEverywhere) {
  auto fixture = hv::Fixture::Create();
  auto grid = hv::Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  auto matrix = hv::Matrix::Create();

  using Put = std::function<hv::Status(float)>;
  using Get = std::function<float()>;
  const std::vector<std::tuple<const char*, Put, Get>> setters = {
      {"fixture azimuth", [&](float v) { return fixture->Azimuth(v); }, [&] { return fixture->Azimuth(); }},
      {"fixture inclination", [&](float v) { return fixture->Inclination(v); }, [&] { return fixture->Inclination(); }},
      {"fixture rotation", [&](float v) { return fixture->Rotation(v); }, [&] { return fixture->Rotation(); }},
      {"fixture inclination in lab", [&](float v) { return fixture->InclinationInLab(v); },
       [&] { return fixture->InclinationInLab(); }},
      {"fixture SetAngle", [&](float v) { return fixture->SetAngle(0, v, 0); },
       [&] {
         float a, i, r;
         fixture->GetAngle(a, i, r);
         return i;
       }},
      {"grid orientation", [&](float v) { return grid->Orientation(v); }, [&] { return *grid->Orientation(); }},
      {"grid SetRevolving", [&](float v) { return grid->SetRevolving(0, 0, v); }, [&] { return *grid->Banking(); }},
      {"matrix azimuth in use", [&](float v) { return matrix->AzimuthInUse(v); },
       [&] { return matrix->AzimuthInUse(); }},
      {"matrix inclination in laboratory", [&](float v) { return matrix->InclinationInLaboratory(v); },
       [&] { return matrix->InclinationInLaboratory(); }},
      {"settings viewing angle", [&](float v) { return settings().ViewingAngle(v); },
       [&] { return settings().ViewingAngle(); }},
  };
  struct Unit {
    hv::hvAngleUnit unit;
    float kept, refused, edge;  // the edge is just inside the bound
  };
  const Unit units[] = {{hv::hvRadians, 1.0f, 2048.0f, 2047.999f}, {hv::hvDegrees, 30.0f, 117342.0f, 117341.0f}};
  for (const Unit& u : units) {
    ASSERT_TRUE(settings().AngleUnit(u.unit).ok());
    for (const auto& [what, put, get] : setters) {
      SCOPED_TRACE(std::string(what) + (u.unit == hv::hvDegrees ? " in degrees" : " in radians"));
      ASSERT_TRUE(put(u.kept).ok());
      for (float bad : {u.refused, -u.refused, 1e30f, FLT_MAX, -FLT_MAX}) {
        EXPECT_EQ(put(bad), Code::E_INVALIDARG) << bad;
        EXPECT_NEAR(get(), u.kept, 1e-4f) << bad;
      }
      EXPECT_TRUE(put(u.edge).ok());
      EXPECT_TRUE(put(-u.edge).ok());
    }
  }
}
