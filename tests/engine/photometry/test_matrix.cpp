/*
 * Checks the life of a hv::Matrix: naming it by number or file, reading, changing format, querying
 * the table, imposing a symmetry, cloning and raising events. A number is turned into a path with
 * the folder in the settings, and the path goes to the reader registered for the current format,
 * which fills a table. The fixture therefore sets the MAT folder and writes abc.mat before each
 * test. Tests that need no file adopt a table directly or register a fake reader for a while. The
 * symmetry tests use intensities computed from plane and site, so that each expected mean can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/hvcompute.h"
#include "matrix_tables.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Text;
using hvtest::LoadedMatrix;
using hvtest::MakeTable;
using hvtest::Rad;
using hvtest::Steps;

namespace {

// A MAT file of no symmetry written byte by byte: planes every 90 degrees,
// sites 0, 45, 90; intensity 10 * plane + site.
std::vector<std::uint8_t> SmallMat() {
  // The header: symmetry 0, five planes, three sites, and two zeros.
  std::vector<float> v = {0, 5, 3, 0, 0};
  for (float a : Steps(0, 360, 90)) v.push_back(a);
  for (float s : Steps(0, 90, 45)) v.push_back(s);
  // Planes 1 to 4 get a nadir value of their own, 30 for plane 3, which the reader is expected to
  // replace by plane 0's.
  for (int p = 0; p < 5; ++p)
    for (int s = 0; s < 3; ++s) v.push_back(static_cast<float>(10 * p + s));
  return hvtest::FloatBytes(v);
}

class MatrixTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    // Numbers of MAT matrices now resolve to the temporary folder, so that Number "abc" finds the
    // file written next.
    ASSERT_TRUE(settings().MatrixPath(hv::hvMATFormat, Text(hv::Utf8ToUtf16(temp.File("")))).ok());
    temp.Write("abc.mat", SmallMat());
  }
  hvtest::TempFolder temp;
};

// Fake readers for the dispatch tests.
hv::Status GoodReader(const std::string&, hv::MatrixTable& scratch) {
  // The path is ignored, so dispatch can be tested without a file. The inclination is set to show
  // that it reaches the matrix along with the table.
  scratch = MakeTable(Steps(0, 360, 180), Steps(0, 90, 90), [](int, int) { return 7.0f; });
  scratch.InclinationInLaboratory = 0.25f;
  return {};
}
hv::Status FailingReader(const std::string&, hv::MatrixTable& scratch) {
  // The table is filled before the failure is returned, so a matrix that kept a failed reader's
  // data would be noticed.
  scratch = MakeTable(Steps(0, 360, 180), Steps(0, 90, 90), [](int, int) { return 7.0f; });
  return hv::Status(Code::InvalidFileFormat);
}

// Puts a format's reader back when the test ends.
class ReaderScope {
 public:
  // The present reader is saved in the initialiser list, before the body replaces it. A null
  // reader is allowed and leaves the format without one.
  ReaderScope(hv::hvMatrixFormat f, hv::MatrixReader r) : format_(f), saved_(hv::MatrixReaderFor(f)) {
    hv::RegisterMatrixReader(f, r);
  }
  // Running in the destructor, this also restores the reader when a failed ASSERT leaves the test
  // early.
  ~ReaderScope() { hv::RegisterMatrixReader(format_, saved_); }

 private:
  hv::hvMatrixFormat format_;
  hv::MatrixReader saved_;
};

}  // namespace

TEST_F(MatrixTest, NewMatrix) {
  auto m = hv::Matrix::Create();
  EXPECT_EQ(m->Format(), hv::hvMATFormat);
  EXPECT_TRUE(m->AutoRead());
  EXPECT_FALSE(m->Loaded());
  EXPECT_EQ(m->Number(), std::nullopt);
  EXPECT_EQ(m->ProgID(), "Matrix.Matrix.1");
  // Every query of the table, and each operation that needs one, reports MatrixNotLoaded instead
  // of returning a default.
  EXPECT_EQ(m->Symmetry().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->NumberOfAzimuths().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->NumberOfSites().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Azimuth(0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Site(0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Intensity(0, 0).status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Clone().status(), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Symmetry(hv::hvNoSymmetry), Code::MatrixNotLoaded);
  EXPECT_EQ(m->Write(Text(u"x.mat")), Code::MatrixNotLoaded);
  // Read needs a number or a file name first; with neither it does not get as far as a file.
  EXPECT_EQ(m->Read(), Code::NumberNotDefined);
}

TEST_F(MatrixTest, NumberAndFilenameAreTwins) {
  auto m = hv::Matrix::Create();
  // Neither file named below exists, so AutoRead must be off for the setters to succeed.
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(Text(u"xyz")).ok());
  EXPECT_EQ(*m->Filename(), Text(hv::Utf8ToUtf16(temp.File("xyz.mat"))));
  EXPECT_EQ(m->Number(), Text(u"xyz"));

  ASSERT_TRUE(m->Filename(Text(u"/some/folder/lamp.v2.mat")).ok());
  // The number is the file's base name up to its first dot: "lamp.v2.mat" gives "lamp", not
  // "lamp.v2".
  EXPECT_EQ(m->Number(), Text(u"lamp"));
  EXPECT_EQ(*m->Filename(), Text(u"/some/folder/lamp.v2.mat"));

  // Setting the number clears the file name, and the other way round.
  ASSERT_TRUE(m->Number(Text(u"abcdefgh")).ok());
  // Number cuts a MAT name to six characters in the path, so "abcdefgh" leads to abcdef.mat. The
  // earlier /some/folder no longer counts.
  EXPECT_EQ(*m->Filename(), Text(hv::Utf8ToUtf16(temp.File("abcdef.mat"))));
  EXPECT_FALSE(m->Loaded());
}

TEST_F(MatrixTest, AutoReadAndReReadRules) {
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->Number(Text(u"abc")).ok());
  ASSERT_TRUE(m->Loaded());
  // Despite its name, LastFileError holds the path after a successful read too.
  EXPECT_EQ(settings().LastFileError(), Text(hv::Utf8ToUtf16(temp.File("abc.mat"))));
  EXPECT_EQ(*m->NumberOfAzimuths(), 5);

  // The same number again does not read: the file is gone, the table stays.
  std::filesystem::remove(temp.File("abc.mat"));
  ASSERT_TRUE(m->Number(Text(u"abc")).ok());
  EXPECT_TRUE(m->Loaded());

  // Another number with AutoRead off: unloaded, nothing read until Read.
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Number(Text(u"def")).ok());
  EXPECT_FALSE(m->Loaded());
  // Written only after the number was set, so the matrix cannot have read it before the explicit
  // Read.
  temp.Write("def.mat", SmallMat());
  ASSERT_TRUE(m->Read().ok());
  EXPECT_TRUE(m->Loaded());

  // A failed read leaves it unloaded and empty; the error names the file.
  ASSERT_TRUE(m->AutoRead(true).ok());
  auto failed = m->Number(Text(u"missing"));
  // With AutoRead on, the setter itself returns the read error, so callers must check its status.
  EXPECT_EQ(failed, Code::CantOpenFile);
  EXPECT_EQ(failed.source(), "Matrix.Matrix.1");
  EXPECT_FALSE(m->Loaded());
  EXPECT_TRUE(m->Table_().intensities.empty());
  // (a MAT number gives at most six characters of the name)
  EXPECT_EQ(settings().LastFileError(), Text(hv::Utf8ToUtf16(temp.File("missin.mat"))));

  // Filename works the same way.
  ASSERT_TRUE(m->Filename(Text(hv::Utf8ToUtf16(temp.File("def.mat")))).ok());
  EXPECT_TRUE(m->Loaded());
}

TEST_F(MatrixTest, FormatChanges) {
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->Number(Text(u"abc")).ok());
  // The three angles get values other than zero, so that a reset can be told from a value that was
  // kept.
  ASSERT_TRUE(m->InclinationInUse(5).ok());
  ASSERT_TRUE(m->AzimuthInUse(30).ok());
  ASSERT_TRUE(m->RotationInUse(-10).ok());

  // A refused format leaves the loaded table in place; an accepted change drops it, as the IES
  // case below shows.
  EXPECT_EQ(m->Format(hv::hvROADFormat), Code::InvalidFormat);
  EXPECT_TRUE(m->Loaded());
  ASSERT_TRUE(m->Format(hv::hvMATFormat).ok());  // the same format: nothing
  EXPECT_TRUE(m->Loaded());

  // The change succeeds and leaves the matrix unloaded although AutoRead is on; a table read in
  // one format is not kept under another.
  ASSERT_TRUE(m->Format(hv::hvIESFormat).ok());
  EXPECT_FALSE(m->Loaded());
  EXPECT_EQ(m->InclinationInUse(), 0.0f);  // reset
  EXPECT_FLOAT_EQ(m->AzimuthInUse(), 30.0f);  // kept
  EXPECT_FLOAT_EQ(m->RotationInUse(), -10.0f);
  // The number survives the change and now takes the IES extension. The fixture set a folder for
  // MAT only, so none stands in front.
  EXPECT_EQ(*m->Filename(), Text(u"abc.ies"));

  // A format outside the list: a number has no folder or extension there, a
  // file name reaches the reader dispatch, which has nothing for it.
  ASSERT_TRUE(m->Format(static_cast<hv::hvMatrixFormat>(10)).ok());
  // The number "abc" is still set here, so the failure comes from building the path, before any
  // reader is looked up.
  EXPECT_EQ(m->Read(), Code::E_INVALIDARG);
  // Without this the Filename setter would try to read and return the error itself.
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Filename(Text(u"/x/y.mat")).ok());
  EXPECT_EQ(m->Read(), Code::E_FAIL);
}

TEST_F(MatrixTest, ReadDispatchesByFormat) {
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Format(hv::hvCIBFormat).ok());
  ASSERT_TRUE(m->Filename(Text(u"/any/file.cib")).ok());
  {
    // A known format with no reader gives InvalidFormat. Each scope ends before the next begins,
    // so the saved reader is back in between.
    ReaderScope none(hv::hvCIBFormat, nullptr);
    EXPECT_EQ(m->Read(), Code::InvalidFormat);
  }
  {
    ReaderScope good(hv::hvCIBFormat, &GoodReader);
    ASSERT_TRUE(m->Read().ok());
    EXPECT_TRUE(m->Loaded());
    EXPECT_EQ(*m->Intensity(2, 1), 7.0f);
    // In radians the getter returns the stored 0.25 unconverted, which permits an exact
    // comparison.
    ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
    EXPECT_EQ(m->InclinationInLaboratory(), 0.25f);
  }
  {
    // The matrix is still loaded from the scope before, so the failure has to clear the old table
    // as well as the reader's half-made one.
    ReaderScope failing(hv::hvCIBFormat, &FailingReader);
    auto s = m->Read();
    EXPECT_EQ(s, Code::InvalidFileFormat);
    EXPECT_EQ(s.source(), "Matrix.Matrix.1");
    EXPECT_FALSE(m->Loaded());
    EXPECT_TRUE(m->Table_().azimuths.empty());
    EXPECT_TRUE(m->Table_().intensities.empty());
  }
  // Registration refuses the road format and values outside the list, and reports it by returning
  // false.
  EXPECT_FALSE(hv::RegisterMatrixReader(hv::hvROADFormat, &GoodReader));
  EXPECT_FALSE(hv::RegisterMatrixReader(static_cast<hv::hvMatrixFormat>(10), &GoodReader));
}

TEST_F(MatrixTest, TableAccessInTheAngleUnit) {
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->Number(Text(u"abc")).ok());
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  EXPECT_EQ(*m->NumberOfSites(), 3);
  EXPECT_EQ(*m->Symmetry(), hv::hvNoSymmetry);
  // Angles are stored in radians, so degrees pass through a conversion and are compared with a
  // tolerance; the radian check below is exact.
  EXPECT_FLOAT_EQ(*m->Azimuth(1), 90.0f);
  EXPECT_FLOAT_EQ(*m->Site(2), 90.0f);
  // 10 * 3 + 2, as SmallMat wrote it.
  EXPECT_EQ(*m->Intensity(3, 2), 32.0f);
  EXPECT_EQ(*m->Intensity(3, 0), 0.0f);  // every plane takes plane 0's nadir value
  // Valid planes are 0 to 4 and sites 0 to 2; each pair steps just past one of the four limits.
  for (auto bad : {std::pair{-1, 0}, std::pair{5, 0}, std::pair{0, -1}, std::pair{0, 3}})
    EXPECT_EQ(m->Intensity(bad.first, bad.second).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->Azimuth(5).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->Site(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->Azimuth(5).status().source(), "");
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_EQ(*m->Azimuth(1), Rad(90));
  ASSERT_TRUE(m->InclinationInLaboratory(0.5f).ok());
  EXPECT_EQ(m->InclinationInLaboratory(), 0.5f);
}

TEST_F(MatrixTest, SymmetryOneZeroOneEighty) {
  // Planes every 30 degrees; planes 30 and 330 differ.
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 45),
                                  [](int p, int s) { return static_cast<float>(p * 10 + s); }));
  // Setting a symmetry changes the intensities: each plane t and its mirror 360 - t both receive
  // their mean.
  ASSERT_TRUE(m->Symmetry(hv::hvOneSymmetry0_180).ok());
  EXPECT_EQ(*m->Symmetry(), hv::hvOneSymmetry0_180);
  for (int s = 0; s < 3; ++s) {
    // At site 0 the planes hold 10 and 110, so both become 60.
    EXPECT_EQ(*m->Intensity(1, s), (10 + s + 110 + s) / 2.0f);  // 30 and 330
    EXPECT_EQ(*m->Intensity(11, s), *m->Intensity(1, s));
    EXPECT_EQ(*m->Intensity(5, s), *m->Intensity(7, s));
    EXPECT_EQ(*m->Intensity(0, s), *m->Intensity(12, s));
    // The plane at 180 is its own mirror and keeps its value.
    EXPECT_EQ(*m->Intensity(6, s), static_cast<float>(60 + s));  // 180 alone
  }

  // A plane at 20 with none at 340: not mirrored, nothing changed.
  auto odd = LoadedMatrix(MakeTable({0, Rad(20), Rad(180), Rad(300), Rad(360)}, Steps(0, 90, 90),
                                    [](int p, int) { return static_cast<float>(p); }));
  // The partner of every plane has to be found before anything is averaged, or a refusal would
  // leave the table half changed.
  EXPECT_EQ(odd->Symmetry(hv::hvOneSymmetry0_180), Code::NotApplicable);
  EXPECT_EQ(*odd->Intensity(3, 0), 3.0f);
  EXPECT_EQ(*odd->Symmetry(), hv::hvNoSymmetry);

  // No plane at 180 at all.
  auto no180 = LoadedMatrix(MakeTable(Steps(0, 360, 100), Steps(0, 90, 90), [](int, int) { return 1.0f; }));
  // Planes at multiples of 100 degrees include none at 90, 180 or 270. A lacking axis plane gives
  // AzimuthDataCorrupted, while a lacking mirror plane, as above, gives NotApplicable.
  EXPECT_EQ(no180->Symmetry(hv::hvOneSymmetry0_180), Code::AzimuthDataCorrupted);
  EXPECT_EQ(no180->Symmetry(hv::hvTwoSymmetry), Code::AzimuthDataCorrupted);
  EXPECT_EQ(no180->Symmetry(hv::hvOneSymmetry90_270), Code::AzimuthDataCorrupted);
}

TEST_F(MatrixTest, SymmetryNinetyTwoSeventy) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 90),
                                  [](int p, int s) { return static_cast<float>(p * 10 + s); }));
  ASSERT_TRUE(m->Symmetry(hv::hvOneSymmetry90_270).ok());
  // Below 90: t with 180 - t; above 270: t with 540 - t; 360 follows 0.
  EXPECT_EQ(*m->Intensity(0, 1), (1 + 61) / 2.0f);
  // 0 and 180 degrees mirror each other here: 1 and 61 give 31.
  EXPECT_EQ(*m->Intensity(6, 1), *m->Intensity(0, 1));
  // Plane 12 held 121, which does not enter the mean; it is overwritten with plane 0's result so
  // that 0 and 360 agree.
  EXPECT_EQ(*m->Intensity(12, 1), *m->Intensity(0, 1));
  EXPECT_EQ(*m->Intensity(1, 1), (11 + 51) / 2.0f);
  // 300 pairs with 540 - 300 = 240, planes 10 and 8: (101 + 81) / 2 = 91.
  EXPECT_EQ(*m->Intensity(10, 1), (101 + 81) / 2.0f);
  EXPECT_EQ(*m->Intensity(8, 1), *m->Intensity(10, 1));
  EXPECT_EQ(*m->Intensity(3, 1), 31.0f);  // 90 and 270 stay
  EXPECT_EQ(*m->Intensity(9, 1), 91.0f);
}

TEST_F(MatrixTest, SymmetryTwoAveragesFourPlanes) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 90),
                                  [](int p, int) { return static_cast<float>(p); }));
  // Each plane is averaged with its images in both axes, so up to four planes share one value.
  ASSERT_TRUE(m->Symmetry(hv::hvTwoSymmetry).ok());
  // 30, 150, 210, 330 together.
  EXPECT_EQ(*m->Intensity(1, 0), (1 + 5 + 7 + 11) / 4.0f);
  // The sum is 24, so all four planes become 6.
  for (int p : {5, 7, 11}) EXPECT_EQ(*m->Intensity(p, 0), *m->Intensity(1, 0));
  // 90 with 270 (each twice).
  EXPECT_EQ(*m->Intensity(3, 0), (3 + 3 + 9 + 9) / 4.0f);
  // A plane on an axis has only one distinct partner. Counting each twice keeps the divisor at
  // four.
  EXPECT_EQ(*m->Intensity(9, 0), *m->Intensity(3, 0));
  // 180 with 0 and 360 (180 twice).
  EXPECT_EQ(*m->Intensity(6, 0), (6 + 0 + 12 + 6) / 4.0f);
  // 0 and 360 are the same direction but both enter the sum, and 180 is counted twice to balance
  // them: 24 / 4 = 6.
  EXPECT_EQ(*m->Intensity(0, 0), *m->Intensity(6, 0));
  EXPECT_EQ(*m->Intensity(12, 0), *m->Intensity(6, 0));
}

TEST_F(MatrixTest, CircularSymmetryKeepsTwoPlanesOfMeans) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 45),
                                  [](int p, int s) { return static_cast<float>(p + 100 * s); }));
  ASSERT_TRUE(m->Symmetry(hv::hvCircularSymmetry).ok());
  EXPECT_EQ(*m->NumberOfAzimuths(), 2);
  EXPECT_EQ(*m->NumberOfSites(), 3);
  // Two planes of three sites: the storage itself shrinks, so plane indices from before the call
  // are no longer valid.
  EXPECT_EQ(m->Table_().intensities.size(), 6u);
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_EQ(*m->Azimuth(0), 0.0f);
  EXPECT_EQ(*m->Azimuth(1), Rad(360));
  for (int s = 0; s < 3; ++s) {
    // All 13 planes count, 360 as well as 0: 78 / 13 = 6. Leaving out 360 would give 66 / 12 =
    // 5.5.
    EXPECT_EQ(*m->Intensity(0, s), 6.0f + 100 * static_cast<float>(s));  // mean of 0..12
    EXPECT_EQ(*m->Intensity(1, s), *m->Intensity(0, s));
  }
}

TEST_F(MatrixTest, SymmetryValues) {
  auto m = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 90, 45), [](int p, int) { return static_cast<float>(p); }));
  for (int bad : {-1, 4, 5, 8, 10})
    EXPECT_EQ(m->Symmetry(static_cast<hv::hvSymmetry>(bad)), Code::E_INVALIDARG) << bad;
  // No symmetry is a valid request on a loaded table and leaves the intensities alone.
  ASSERT_TRUE(m->Symmetry(hv::hvNoSymmetry).ok());
  EXPECT_EQ(*m->Intensity(4, 1), 4.0f);
}

TEST_F(MatrixTest, CloneIsIndependent) {
  // An IES matrix named by file name (as its reader would leave it).
  auto m = hv::Matrix::Create();
  // /x/lamp.ies does not exist, so the setter below must not try to read it.
  ASSERT_TRUE(m->AutoRead(false).ok());
  ASSERT_TRUE(m->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(m->Filename(Text(u"/x/lamp.ies")).ok());
  // Adopted last, because setting a new format or file name unloads the matrix. Values are 3 *
  // plane + site, so plane 1 at site 1 holds 4.
  m->Adopt_(MakeTable(Steps(0, 360, 90), Steps(0, 90, 45),
                      [](int p, int s) { return static_cast<float>(p * 3 + s); }, hv::hvTwoSymmetry));
  ASSERT_TRUE(m->InclinationInUse(10).ok());
  ASSERT_TRUE(m->InclinationInLaboratory(2).ok());
  ASSERT_TRUE(m->AzimuthInUse(20).ok());
  ASSERT_TRUE(m->RotationInUse(30).ok());
  // Gives the original one listener; the clone must start with none, so events of the copy do not
  // reach the original's listeners.
  m->Events().Advise(std::make_shared<hv::IMatrixEvent_>());

  auto clone = m->Clone();
  ASSERT_TRUE(clone.ok());
  // A reference into the object that the result holds, so clone must outlive it.
  const auto& c = **clone;
  EXPECT_EQ(c.Format(), hv::hvIESFormat);
  EXPECT_FALSE(c.AutoRead());
  EXPECT_TRUE(c.Loaded());
  EXPECT_EQ(*c.Filename(), Text(u"/x/lamp.ies"));
  EXPECT_EQ(*c.Symmetry(), hv::hvTwoSymmetry);
  EXPECT_EQ(c.Table_().azimuths, m->Table_().azimuths);
  EXPECT_EQ(c.Table_().intensities, m->Table_().intensities);
  EXPECT_FLOAT_EQ(c.InclinationInUse(), 10);
  EXPECT_FLOAT_EQ(c.InclinationInLaboratory(), 2);
  EXPECT_FLOAT_EQ(c.AzimuthInUse(), 20);
  EXPECT_FLOAT_EQ(c.RotationInUse(), 30);
  EXPECT_EQ((*clone)->Events().Count(), 0u);

  // Doubling the original turns its 4 into 8. The clone still shows 4, so the two do not share
  // their intensities.
  ASSERT_TRUE(m->IncreaseIntensities(2).ok());
  EXPECT_EQ(*c.Intensity(1, 1), 4.0f);
  EXPECT_EQ(*m->Intensity(1, 1), 8.0f);
}

namespace {
// An event sink that records the value it is handed and then puts its own answer in its place.
class Host : public hv::IMatrixEvent_ {
 public:
  explicit Host(hv::Variant answer) : answer_(std::move(answer)) {}
  void DefineToExportCEN(const Text& key, std::int32_t index, hv::Variant& value) override {
    // Stored before the assignment below, so seen holds what arrived from the caller or the
    // previous sink, not this sink's answer.
    seen.push_back(value);
    lastKey = key;
    lastIndex = index;
    value = answer_;
  }
  std::vector<hv::Variant> seen;
  Text lastKey;
  std::int32_t lastIndex = 0;

 private:
  hv::Variant answer_;
};
}  // namespace

TEST_F(MatrixTest, ExporterRequestsShareOneValue) {
  auto m = hv::Matrix::Create();
  auto first = std::make_shared<Host>(hv::Variant(std::int32_t{12}));
  auto second = std::make_shared<Host>(hv::Variant(Text(u"3.5")));
  m->Events().Advise(first);
  m->Events().Advise(second);
  hv::Variant value(Text(u"preset"));
  // One variable goes by reference through the sinks in the order they were advised: the first
  // sees "preset" and leaves 12, the second sees 12 and leaves "3.5".
  m->Events().Raise([&](hv::IMatrixEvent_& sink) { sink.DefineToExportCEN(Text(u"LAMP"), -1, value); });
  EXPECT_EQ(first->seen.front(), hv::Variant(Text(u"preset")));
  EXPECT_EQ(second->seen.front(), hv::Variant(std::int32_t{12}));
  EXPECT_EQ(second->lastKey, Text(u"LAMP"));
  // The last answer wins, and a text answer is converted to a number on request.
  EXPECT_EQ(*value.ToFloat(), 3.5f);
  // A sink that answers nothing leaves the value (the default handlers).
  auto quiet = hv::Matrix::Create();
  quiet->Events().Advise(std::make_shared<hv::IMatrixEvent_>());
  // A value set beforehand acts as the default: if it is unchanged after the event, the sink gave
  // no answer.
  hv::Variant kept(std::int32_t{-1});
  quiet->Events().Raise([&](hv::IMatrixEvent_& sink) { sink.DefineToExportIES(Text(u"K"), -1, hv::hvLM631995, kept); });
  EXPECT_EQ(kept, hv::Variant(std::int32_t{-1}));
}
