/*
 * Checks the engine-wide settings: their defaults and accepted ranges, the file names and rounded
 * values derived from them, and the coordinate and aiming calculations that follow the angle unit.
 * Setting objects share one state, so a value put through one handle is read through another.
 * Creating a handle also resets precisions and extensions, which matters for the order of steps in
 * a test. Tests whose results depend on the angle unit put it first. The last two check that a
 * SettingsScope puts the state back and that one shared text survives concurrent use.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/hvcompute.h"
#include "settings_fixture.h"

using hv::Code;
using hv::Text;

namespace {

class Settings : public hvtest::SettingsFixture {};

Text U(const char16_t* s) { return Text(s); }

// Golden values of the transforms: tests/data/photometry/transforms.py.
constexpr float kTol = 2e-5f;

}  // namespace

TEST_F(Settings, DefaultsOfAFreshState) {
  // Starting from a default-built state keeps values left by earlier code out of the checks.
  // Create must come second, because the restore would overwrite the tables it fills.
  hv::Setting::RestoreState_(hv::SettingState{});
  auto s = hv::Setting::Create();  // puts precisions and extensions in place
  EXPECT_EQ(s->AngleUnit(), hv::hvDegrees);
  EXPECT_EQ(s->InterpolationMethod(), hv::hvLinearInterpolation);
  EXPECT_TRUE(s->Notify());
  EXPECT_EQ(s->Unit(), hv::hvMeter);
  EXPECT_EQ(s->DistanceLimit(), 500.0f);
  EXPECT_FLOAT_EQ(s->ViewingAngle(), 1.0f);
  // Angles are kept in radians, and the getter without underscore converts them back to degrees.
  // The stored value is compared exactly, the converted one with a float tolerance.
  EXPECT_EQ(s->ViewingAngle_(), 0.017453292f);
  EXPECT_EQ(s->VLLimit(), 2.0f);
  EXPECT_FLOAT_EQ(s->ApertureLimit(), 20.0f);
  EXPECT_EQ(s->ApertureLimit_(), 20.0f * 0.017453292f);
  EXPECT_EQ(s->TIMethod(), hv::hvTervail);
  EXPECT_FALSE(s->MobileObserver());
  EXPECT_EQ(s->MaxLanes(), 8);
  EXPECT_EQ(s->DrivingByDefault(), hv::hvLeftDriving);
  EXPECT_EQ(s->CountLuminairesBefore(), 4);
  EXPECT_EQ(s->MaxPoints(), 10000);
  EXPECT_FALSE(s->ExtendRTable());
  EXPECT_EQ(s->SRMethod(), hv::hvSRAve);
  EXPECT_EQ(s->TempFilename(), std::nullopt);
  EXPECT_EQ(s->LastFileError(), std::nullopt);
  EXPECT_EQ(s->PathManagement().status(), Code::E_NOTIMPL);
  EXPECT_EQ(s->PathManagement(true), Code::E_NOTIMPL);

  // The position in this list is the numeric value of hvMatrixFormat, so reordering that enum
  // breaks the check.
  const char16_t* extensions[] = {u".typ", u".mat", u".",   u".ies", u".cen",
                                  u".cib", u".ldt", u".phl", u".cie"};
  for (int f = 0; f <= 8; ++f) {
    auto format = static_cast<hv::hvMatrixFormat>(f);
    EXPECT_EQ(*s->MatrixExtension(format), U(extensions[f])) << f;
    EXPECT_EQ(*s->MatrixPath(format), std::nullopt) << f;
  }
  for (int c = 0; c <= 10; ++c)
    EXPECT_EQ(*s->Precision(static_cast<hv::hvPrecisionCode>(c)), c == hv::hvPrecisionLU ? 2 : 1);
}

TEST_F(Settings, RefusedValuesLeaveTheOldOne) {
  auto& s = settings();
  // One table serves float and int settings alike: the int ones are cast on the way in and out,
  // which is exact for the small whole numbers used.
  struct Case {
    const char* what;
    std::function<hv::Status(float)> put;
    std::function<float()> get;
    float accepted, refused;
  };
  // Most accepted values sit on a limit: VLLimit takes 0 and 100 themselves, ApertureLimit and
  // CountLuminairesBefore take 0, while MaxPoints starts at 1.
  const Case cases[] = {
      {"DistanceLimit", [&](float v) { return s.DistanceLimit(v); }, [&] { return s.DistanceLimit(); }, 300, -1},
      {"VLLimit low", [&](float v) { return s.VLLimit(v); }, [&] { return s.VLLimit(); }, 0, -0.1f},
      {"VLLimit high", [&](float v) { return s.VLLimit(v); }, [&] { return s.VLLimit(); }, 100, 100.1f},
      {"ApertureLimit", [&](float v) { return s.ApertureLimit(v); }, [&] { return s.ApertureLimit(); }, 0, -5},
      {"CountLuminairesBefore", [&](float v) { return s.CountLuminairesBefore(static_cast<int>(v)); },
       [&] { return static_cast<float>(s.CountLuminairesBefore()); }, 0, -1},
      {"MaxPoints zero", [&](float v) { return s.MaxPoints(static_cast<int>(v)); },
       [&] { return static_cast<float>(s.MaxPoints()); }, 7, 0},
      {"MaxPoints negative", [&](float v) { return s.MaxPoints(static_cast<int>(v)); },
       [&] { return static_cast<float>(s.MaxPoints()); }, 1, -3},
  };
  // The accepted value goes in first, so the last read can tell an untouched setting from one that
  // was clamped or reset.
  for (const Case& c : cases) {
    EXPECT_TRUE(c.put(c.accepted).ok()) << c.what;
    EXPECT_EQ(c.get(), c.accepted) << c.what;
    EXPECT_EQ(c.put(c.refused), Code::E_INVALIDARG) << c.what;
    EXPECT_EQ(c.get(), c.accepted) << c.what;
  }

  ASSERT_TRUE(s.InterpolationMethod(hv::hvQuadraticAndLinearInterpolation).ok());
  EXPECT_EQ(s.InterpolationMethod(hv::hvDefaultInterpolation), Code::E_INVALIDARG);
  EXPECT_EQ(s.InterpolationMethod(), hv::hvQuadraticAndLinearInterpolation);
  // Any value but 0 is stored as given.
  EXPECT_TRUE(s.InterpolationMethod(static_cast<hv::hvInterpolationMethod>(7)).ok());
  EXPECT_EQ(s.InterpolationMethod(), 7);

  // Precisions run from 0 to 5 decimals; 6 and -1 are the nearest values outside.
  ASSERT_TRUE(s.Precision(hv::hvPrecisionTI, 5).ok());
  EXPECT_EQ(s.Precision(hv::hvPrecisionTI, 6), Code::E_INVALIDARG);
  EXPECT_EQ(s.Precision(hv::hvPrecisionTI, -1), Code::E_INVALIDARG);
  EXPECT_EQ(*s.Precision(hv::hvPrecisionTI), 5);
}

TEST_F(Settings, AnglesFollowTheAngleUnit) {
  auto& s = settings();
  ASSERT_TRUE(s.AngleUnit(hv::hvDegrees).ok());
  ASSERT_TRUE(s.ViewingAngle(1).ok());
  EXPECT_FLOAT_EQ(s.ViewingAngle(), 1.0f);
  EXPECT_EQ(s.ViewingAngle_(), 0.017453292f);
  // Changing the unit leaves the stored angle alone and alters only how it is read: the 1 put in
  // degrees now reads as 0.017453292.
  ASSERT_TRUE(s.AngleUnit(hv::hvRadians).ok());
  EXPECT_EQ(s.ViewingAngle(), 0.017453292f);
  // In radians the put stores its argument without conversion.
  ASSERT_TRUE(s.ApertureLimit(0.5f).ok());
  EXPECT_EQ(s.ApertureLimit_(), 0.5f);
  // The angle unit is stored as given; anything but degrees reads radians.
  ASSERT_TRUE(s.AngleUnit(static_cast<hv::hvAngleUnit>(5)).ok());
  EXPECT_EQ(s.ApertureLimit(), 0.5f);
}

TEST_F(Settings, EverySettingObjectSharesOneStateAndCreatingOneResetsPrecisionsAndExtensions) {
  auto first = hv::Setting::Create();
  ASSERT_TRUE(first->Precision(hv::hvPrecisionIL, 3).ok());
  ASSERT_TRUE(first->MatrixExtension(hv::hvIESFormat, U(u".txt")).ok());
  ASSERT_TRUE(first->MatrixPath(hv::hvIESFormat, U(u"/data/ies/")).ok());
  ASSERT_TRUE(first->Unit(hv::hvFeet).ok());
  // The precision put through one handle is visible through the engine's own setting object.
  EXPECT_EQ(*hv::EngineSetting().Precision(hv::hvPrecisionIL), 3);

  // This resets the tables for the first handle too: its precision falls from 3 to 1 and its
  // extension returns to ".ies". The matrix folder and the length unit are not part of that reset.
  auto second = hv::Setting::Create();
  EXPECT_EQ(*first->Precision(hv::hvPrecisionIL), 1);
  EXPECT_EQ(*first->MatrixExtension(hv::hvIESFormat), U(u".ies"));
  EXPECT_EQ(*second->MatrixPath(hv::hvIESFormat), U(u"/data/ies/"));
  EXPECT_EQ(second->Unit(), hv::hvFeet);

  // Releasing a handle changes nothing.
  ASSERT_TRUE(second->Precision(hv::hvPrecisionIL, 4).ok());
  second.reset();
  EXPECT_EQ(*first->Precision(hv::hvPrecisionIL), 4);
}

TEST_F(Settings, TablesRefuseIndexesOutsideThem) {
  auto& s = settings();
  // Valid formats are 0 to 8, so -1 and 9 are the nearest indexes outside. Getters and puts must
  // both refuse them.
  for (int f : {-1, 9, 10}) {
    auto format = static_cast<hv::hvMatrixFormat>(f);
    EXPECT_EQ(s.MatrixPath(format).status(), Code::E_INVALIDARG);
    EXPECT_EQ(s.MatrixPath(format, U(u"x")), Code::E_INVALIDARG);
    EXPECT_EQ(s.MatrixExtension(format).status(), Code::E_INVALIDARG);
    EXPECT_EQ(s.MatrixExtension(format, U(u".x")), Code::E_INVALIDARG);
  }
  for (int c : {-1, 11}) {
    auto code = static_cast<hv::hvPrecisionCode>(c);
    // Round works in place, so a refused code must leave the caller's value as it was.
    float v = 1.25f;
    EXPECT_EQ(s.Precision(code).status(), Code::E_INVALIDARG);
    EXPECT_EQ(s.Precision(code, 2), Code::E_INVALIDARG);
    EXPECT_EQ(s.PrecisionText(code).status(), Code::E_INVALIDARG);
    EXPECT_EQ(s.Round(v, code), Code::E_INVALIDARG);
    EXPECT_EQ(v, 1.25f);
  }
  EXPECT_EQ(s.EvaluateTarget(0, 0, 10, 0, 0, 0, 0, 0, 0, static_cast<hv::hvTargetPlan>(3), 0)
                .status(),
            Code::E_INVALIDARG);
}

TEST_F(Settings, FolderNamesGetOneSeparator) {
  auto& s = settings();
  struct Case {
    Text given, stored;
  };
  // Either kind of slash at the end counts as a separator, but the one added is a forward slash,
  // even after a Windows path. Empty stays empty, since a lone "/" would turn a bare file name
  // into a path from the root.
  const Case cases[] = {
      {U(u"/data/mat"), U(u"/data/mat/")},
      {U(u"/data/mat/"), U(u"/data/mat/")},
      {U(u"C:\\M"), U(u"C:\\M/")},
      {U(u"C:\\M\\"), U(u"C:\\M\\")},
      {U(u""), U(u"")},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(s.MatrixPath(hv::hvMATFormat, c.given).ok());
    EXPECT_EQ(*s.MatrixPath(hv::hvMATFormat), c.stored);
  }
}

TEST_F(Settings, FileNamesFromNumbers) {
  auto& s = settings();
  ASSERT_TRUE(s.MatrixPath(hv::hvMATFormat, U(u"C:\\M\\")).ok());
  ASSERT_TRUE(s.MatrixPath(hv::hvIESFormat, U(u"/photometry")).ok());
  ASSERT_TRUE(s.MatrixPath(hv::hvINRFormat, U(u"/inr/")).ok());

  struct Case {
    hv::hvMatrixFormat format;
    Text number, filename, expected;
  };
  // A number that is not empty wins over the file name, as "ignored.mat" shows. The result is
  // folder, number and extension joined: "C:\M\" + "ABCDEF" + ".mat".
  const Case cases[] = {
      // MAT numbers are cut to six characters.
      {hv::hvMATFormat, U(u"ABCDEFGH"), U(u"ignored.mat"), U(u"C:\\M\\ABCDEF.mat")},
      {hv::hvMATFormat, U(u"ABC"), std::nullopt, U(u"C:\\M\\ABC.mat")},
      {hv::hvIESFormat, U(u"LONGNUMBER"), std::nullopt, U(u"/photometry/LONGNUMBER.ies")},
      // The INR extension "." stands for no extension.
      {hv::hvINRFormat, U(u"R12"), std::nullopt, U(u"/inr/R12")},
      // No folder: the bare name with the extension.
      {hv::hvEULUMDATFormat, U(u"E1"), std::nullopt, U(u"E1.ldt")},
      // An empty or null number gives the file name handed over, for every format.
      {hv::hvMATFormat, U(u""), U(u"/x/y.mat"), U(u"/x/y.mat")},
      {hv::hvMATFormat, std::nullopt, std::nullopt, std::nullopt},
      {hv::hvCDFFormat, U(u""), U(u"/x/lamp.cdf"), U(u"/x/lamp.cdf")},
  };
  for (const Case& c : cases) {
    auto name = s.GetFilename_(c.format, c.number, c.filename);
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(*name, c.expected);
  }
  // With an empty number this same format succeeded above, so the format is refused only once a
  // name has to be built.
  EXPECT_EQ(s.GetFilename_(hv::hvCDFFormat, U(u"C1"), std::nullopt).status(), Code::E_INVALIDARG);
}

TEST_F(Settings, NumbersFromFileNames) {
  auto& s = settings();
  struct Case {
    Text number, filename, expected;
  };
  // Here the file name wins and the number is only the fallback for an empty or null one. The name
  // starts after the last slash, backslash or colon and ends at its first dot, so
  // "C:\dir\name.old.ies" gives "name". Every case passes the IES format, yet ".ldt" and ".mat"
  // are stripped just the same.
  const Case cases[] = {
      {U(u"N"), U(u"C:\\dir\\name.old.ies"), U(u"name")},
      {U(u"N"), U(u"/home/me/photo/lamp.ldt"), U(u"lamp")},
      {U(u"N"), U(u"C:\\a/b\\c/mixed.mat"), U(u"mixed")},
      {U(u"N"), U(u"D:bare.cie"), U(u"bare")},
      {U(u"N"), U(u"noextension"), U(u"noextension")},
      {U(u"N12"), U(u""), U(u"N12")},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(s.GetMatrix_(hv::hvIESFormat, c.number, c.filename), c.expected);
}

TEST_F(Settings, RoundFollowsTheFixedFormatOfTheWidenedValue) {
  auto& s = settings();
  ASSERT_TRUE(s.Precision(hv::hvPrecisionIL, 2).ok());
  struct Case {
    float in, out;
  };
  // 1.005f is 1.00499999523 and 2.345f is 2.34500002861 once widened.
  const Case cases[] = {{1.005f, 1.0f}, {2.345f, 2.35f}, {-0.004f, -0.0f}, {12.999f, 13.0f}};
  // -0.004f becomes "-0.00" and so negative zero. EXPECT_EQ treats -0.0f and 0.0f as equal, so the
  // sign is not really checked here.
  for (const Case& c : cases) {
    float v = c.in;
    ASSERT_TRUE(s.Round(v, hv::hvPrecisionIL).ok());
    EXPECT_EQ(v, c.out) << c.in;
  }
  ASSERT_TRUE(s.Precision(hv::hvPrecisionIL, 0).ok());
  float v = 2.5f;  // exact half: the formatting rounds to even
  ASSERT_TRUE(s.Round(v, hv::hvPrecisionIL).ok());
  EXPECT_EQ(v, 2.0f);

  // The text shows as many zeros after the point as the precision says, and no point at all for
  // precision 0.
  const char16_t* texts[] = {u"0", u"0.0", u"0.00", u"0.000", u"0.0000", u"0.00000"};
  for (int p = 0; p <= 5; ++p) {
    ASSERT_TRUE(s.Precision(hv::hvPrecisionSR, p).ok());
    EXPECT_EQ(*s.PrecisionText(hv::hvPrecisionSR), U(texts[p]));
  }
}

TEST_F(Settings, AtanIsCounterClockwiseFromX) {
  auto& s = settings();
  ASSERT_TRUE(s.AngleUnit(hv::hvDegrees).ok());
  // The arguments are x, then y, the reverse of std::atan2: (0, -1) points down the y axis and
  // gives 270. Results run from 0 upwards instead of turning negative.
  EXPECT_EQ(s.Atan(0, -1), 270.0f);
  EXPECT_EQ(s.Atan(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(s.Atan(1, 1), 45.0f);
  EXPECT_FLOAT_EQ(s.Atan(-1, 0), 180.0f);
  ASSERT_TRUE(s.AngleUnit(hv::hvRadians).ok());
  // The direction (1, -1) lies at 315 degrees, which is 7 pi / 4.
  EXPECT_FLOAT_EQ(s.Atan(1, -1), 7 * 3.14159265f / 4);
}

TEST_F(Settings, LocalAndGlobalCoordinates) {
  auto& s = settings();
  ASSERT_TRUE(s.AngleUnit(hv::hvDegrees).ok());
  // The point is passed by reference and overwritten with its converted coordinates, so every call
  // needs fresh input unless the result is meant to be fed on. The six leading arguments are the
  // origin of the local system and its three angles.
  float x = 4, y = -1, z = 2;
  s.LocalToGlobal(1, 2, 3, 30, 10, 5, x, y, z);
  EXPECT_NEAR(x, 5.283243f, kTol);
  EXPECT_NEAR(y, 3.121348f, kTol);
  EXPECT_NEAR(z, 4.181696f, kTol);

  x = 5, y = 6, z = 7;
  s.GlobalToLocal(1, 2, 3, 30, 10, 5, x, y, z);
  EXPECT_NEAR(x, 4.686497f, kTol);
  EXPECT_NEAR(y, 1.884553f, kTol);
  EXPECT_NEAR(z, 4.741857f, kTol);

  // The inverse gives back the local point.
  s.LocalToGlobal(1, 2, 3, 30, 10, 5, x, y, z);
  EXPECT_NEAR(x, 5.0f, kTol);
  EXPECT_NEAR(y, 6.0f, kTol);
  EXPECT_NEAR(z, 7.0f, kTol);

  ASSERT_TRUE(s.AngleUnit(hv::hvRadians).ok());
  x = 1, y = 0, z = 0;
  // A quarter turn about the vertical takes +x to +y, which fixes the sense of the first angle as
  // counter-clockwise.
  s.LocalToGlobal(0, 0, 0, 3.14159265f / 2, 0, 0, x, y, z);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  EXPECT_NEAR(y, 1.0f, 1e-6f);
}

TEST_F(Settings, EvaluateTarget) {
  auto& s = settings();
  ASSERT_TRUE(s.AngleUnit(hv::hvDegrees).ok());
  // With all angles zero the axis points straight down, so from height 10 it meets the plane z = 0
  // directly below.
  auto down = s.EvaluateTarget(0, 0, 10, 0, 0, 0, 0, 0, 0, hv::zPlan, 0);
  ASSERT_TRUE(down.ok());
  EXPECT_EQ(down->x, 0.0f);
  EXPECT_EQ(down->y, 0.0f);
  EXPECT_EQ(down->z, 0.0f);
  EXPECT_FALSE(down->Infinite);
  EXPECT_FALSE(down->Undefined);

  // Parallel to the plane x = 5: the point 100 units along the axis.
  auto parallel = s.EvaluateTarget(0, 0, 10, 0, 0, 0, 0, 0, 0, hv::xPlan, 5);
  ASSERT_TRUE(parallel.ok());
  EXPECT_TRUE(parallel->Infinite);
  EXPECT_FALSE(parallel->Undefined);
  // The luminaire is at height 10 and the axis points down, so 100 units along it lie at 10 - 100
  // = -90.
  EXPECT_EQ(parallel->z, -90.0f);

  // Aimed at azimuth 30 (from +y towards +x), inclined 20 from the vertical.
  auto aimed = s.EvaluateTarget(2, 3, 10, 0, 0, 0, 30, 0, 20, hv::zPlan, 0);
  ASSERT_TRUE(aimed.ok());
  EXPECT_NEAR(aimed->x, 3.819851f, kTol);
  EXPECT_NEAR(aimed->y, 6.152075f, kTol);
  EXPECT_NEAR(aimed->z, 0.0f, kTol);

  // A plane above a luminaire aimed down lies behind it.
  auto behind = s.EvaluateTarget(0, 0, 10, 0, 0, 0, 0, 0, 0, hv::zPlan, 20);
  ASSERT_TRUE(behind.ok());
  EXPECT_TRUE(behind->Undefined);
  // The crossing point with the plane is still filled in, so a caller has to look at Undefined
  // before using the coordinates.
  EXPECT_EQ(behind->z, 20.0f);

  // The local system turns the axis: orientation 90 takes +y to -x.
  auto turned = s.EvaluateTarget(0, 0, 10, 90, 0, 0, 0, 0, 45, hv::zPlan, 0);
  ASSERT_TRUE(turned.ok());
  EXPECT_NEAR(turned->x, -10.0f, kTol);
  EXPECT_NEAR(turned->y, 0.0f, kTol);
}

TEST_F(Settings, EvaluateOrientationAimsBackAtTheTarget) {
  auto& s = settings();
  ASSERT_TRUE(s.AngleUnit(hv::hvDegrees).ok());
  // The target is the point that the aimed case of EvaluateTarget arrives at, so the angles used
  // there, 30 and 20, must come back.
  auto a = s.EvaluateOrientation(2, 3, 10, 0, 0, 0, 3.8198512f, 6.1520747f, 0);
  EXPECT_NEAR(a.Azimuth, 30.0f, 1e-3f);
  EXPECT_NEAR(a.Inclination, 20.0f, 1e-3f);
  EXPECT_EQ(a.Rotation, 0.0f);

  // Negative angles get 2 pi added: a target at -x lies at azimuth 270.
  auto west = s.EvaluateOrientation(0, 0, 10, 0, 0, 0, -5, 0, 10);
  EXPECT_NEAR(west.Azimuth, 270.0f, 1e-3f);
  EXPECT_NEAR(west.Inclination, 90.0f, 1e-3f);

  // With orientation 90 the target at -x is straight ahead (+y) in the local system.
  auto turned = s.EvaluateOrientation(0, 0, 10, 90, 0, 0, -10, 0, 0);
  EXPECT_NEAR(turned.Azimuth, 0.0f, 1e-3f);
  EXPECT_NEAR(turned.Inclination, 45.0f, 1e-3f);

  ASSERT_TRUE(s.AngleUnit(hv::hvRadians).ok());
  // The target is 10 units out and 10 units down, which makes 45 degrees, reported as pi / 4
  // because results follow the angle unit too.
  auto radians = s.EvaluateOrientation(0, 0, 10, 0, 0, 0, 0, 10, 0);
  EXPECT_NEAR(radians.Inclination, 3.14159265f / 4, 1e-6f);
}

TEST_F(Settings, TextsAndDistance) {
  auto& s = settings();
  ASSERT_TRUE(s.TempFilename(U(u"/tmp/x")).ok());
  EXPECT_EQ(s.TempFilename(), U(u"/tmp/x"));
  // An empty text and a null one are kept apart: the first must read back as empty, not as no
  // value.
  ASSERT_TRUE(s.LastFileError_(U(u"")).ok());
  EXPECT_EQ(s.LastFileError(), U(u""));
  ASSERT_TRUE(s.LastFileError_(std::nullopt).ok());
  EXPECT_EQ(s.LastFileError(), std::nullopt);

  auto a = hv::Point3D::Create();
  auto b = hv::Point3D::Create();
  a->SetPosition_(1, 2, 3);
  b->SetPosition_(4, 6, 15);
  // The differences are 3, 4 and 12, and 9 + 16 + 144 = 169, so the distance is exactly 13.
  EXPECT_EQ(s.GetDistance(*a, *b), 13.0f);
}

// Runs without the fixture, so nothing but the SettingsScope in the inner block can put the values
// back.
TEST(SettingsFixtureSelfTest, StateIsRestored) {
  const hv::SettingState before = hv::Setting::SaveState_();
  {
    hvtest::SettingsScope scope;
    ASSERT_TRUE(hv::EngineSetting().MaxPoints(3).ok());
    ASSERT_TRUE(hv::EngineSetting().LastFileError_(Text(u"x")).ok());
    // The module version is read through its own function, not from the SettingState, so it gets a
    // separate check after the block.
    hv::SetModuleVersion(Text(u"1.0.1"));
  }
  const hv::SettingState after = hv::Setting::SaveState_();
  EXPECT_EQ(after.maxPoints, before.maxPoints);
  EXPECT_EQ(after.lastFileError, before.lastFileError);
  EXPECT_EQ(hv::ModuleVersion(), hv::kCurrentVersion);
}

// A search reads its luminaires' files on several threads at once, and each
// read notes the file's name: the notes must not tear the shared name.
TEST_F(Settings, FileNamesNotedFromManyThreadsAtOnceStayWhole) {
  auto& s = settings();
  // Both names are too long for the usual in-object string buffer and differ in length, so an
  // unguarded write could leave a reader with a mixed or freed buffer.
  const std::u16string names[2] = {u"/photometry/a-long-enough-name-to-live-on-the-heap.mat",
                                   u"/photometry/another-long-enough-name-on-the-heap.ies"};
  std::vector<std::thread> threads;
  // Each thread captures its own copy of t. With (t + n) % 2, threads with neighbouring numbers
  // start on different names and then alternate.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&s, &names, t] {
      for (int n = 0; n < 20000; ++n) {
        (void)s.LastFileError_(Text(names[(t + n) % 2]));
        // Another thread may have written since the put above, so either name is a correct answer.
        // Null is not, because no thread ever stores it.
        const Text seen = s.LastFileError();
        if (!seen || (*seen != names[0] && *seen != names[1])) {
          ADD_FAILURE() << "a torn name";
          return;
        }
      }
    });
  // The threads use names and s by reference, so they must end before this scope does. Destroying
  // a std::thread that is still joinable would also terminate the program.
  for (auto& thread : threads) thread.join();
}
