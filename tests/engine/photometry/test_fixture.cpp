#include <gtest/gtest.h>

#include <cstring>

#include "engine/hvcompute.h"
#include "engine/photometry/file_name_limit.h"
#include "recording_parent.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Text;
using hvtest::Calls;
using hvtest::RecordingParent;

namespace {

class FixtureTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    fixture = hv::Fixture::Create();
    parent = RecordingParent::Create();
    fixture->Parent_(parent.get());
  }
  std::shared_ptr<hv::Fixture> fixture;
  std::shared_ptr<RecordingParent> parent;
};

// Stream encodings written out by hand: little-endian int32 and float32, and
// texts as a byte count (with the terminator) followed by UTF-16LE units.
void Int(std::vector<std::uint8_t>& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
void Real(std::vector<std::uint8_t>& out, float v) {
  std::int32_t bits;
  std::memcpy(&bits, &v, 4);
  Int(out, bits);
}
void Str(std::vector<std::uint8_t>& out, const char* ascii) {
  if (!ascii) return Int(out, 0);
  const auto n = static_cast<std::int32_t>(std::strlen(ascii));
  Int(out, 2 * n + 2);
  for (int i = 0; i <= n; ++i) {
    out.push_back(static_cast<std::uint8_t>(ascii[i]));
    out.push_back(0);
  }
}

std::vector<std::uint8_t> Saved(hv::Persistent& p) {
  hv::MemoryStream m;
  EXPECT_TRUE(p.Save(m, false).ok());
  return m.Bytes();
}

}  // namespace

TEST_F(FixtureTest, CreationState) {
  EXPECT_EQ(fixture->ProgID(), "Fixture.Fixture.1");
  EXPECT_EQ(fixture->Format(), hv::hvMATFormat);
  EXPECT_EQ(fixture->MF(), 1.0f);
  EXPECT_EQ(fixture->Flux(), 0.0f);
  EXPECT_EQ(fixture->ID(), 0);
  EXPECT_EQ(fixture->Matrix(), std::nullopt);
  EXPECT_EQ(*fixture->Filename(), std::nullopt);
  EXPECT_EQ(fixture->Description(), std::nullopt);
  EXPECT_FALSE(fixture->Changed());
  EXPECT_FALSE(fixture->Recalculate());
}

TEST_F(FixtureTest, ValidationOrderAndCodes) {
  auto check = [&](Code expected, const char* text) {
    hv::Status s = fixture->Validate_();
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.source(), "Fixture.Fixture.1");
    EXPECT_EQ(s.text(), text);
  };
  // Everything wrong at once: the matrix is checked first.
  check(Code::MatrixNotDefined, "The matrix is not defined");
  ASSERT_TRUE(fixture->Matrix(Text(u"ABC123")).ok());
  check(Code::FluxInvalid, "The flux is invalid");
  ASSERT_TRUE(fixture->Flux(1000.0f).ok());
  EXPECT_TRUE(fixture->Validate_().ok());
  // A file name alone names the matrix too.
  ASSERT_TRUE(fixture->Filename(Text(u"/lum/a.ies")).ok());
  EXPECT_TRUE(fixture->Validate_().ok());

  // An MF outside 0..1 can only come from a stream; the check still holds.
  std::vector<std::uint8_t> bytes;
  Str(bytes, "N");
  for (int t = 0; t < 5; ++t) Str(bytes, nullptr);
  Int(bytes, 0);                                  // ID
  Int(bytes, 1);                                  // Format
  for (int a = 0; a < 4; ++a) Real(bytes, 0.0f);  // angles
  Real(bytes, 1000.0f);                           // Flux
  Real(bytes, 1.5f);                              // MF
  for (int c = 0; c < 3; ++c) Int(bytes, 0);
  Real(bytes, 0.0f);
  Real(bytes, 0.0f);
  Str(bytes, nullptr);
  Int(bytes, 0);
  Int(bytes, 0);
  auto loaded = hv::Fixture::Create();
  hv::MemoryStream m(bytes);
  ASSERT_TRUE(loaded->Load(m).ok());
  EXPECT_EQ(loaded->MF(), 1.5f);
  hv::Status mf = loaded->Validate_();
  EXPECT_EQ(mf, Code::MFInvalid);
  EXPECT_EQ(mf.text(), "The MF is invalid");
}

TEST_F(FixtureTest, RefusedPutsKeepTheOldValue) {
  ASSERT_TRUE(fixture->Flux(0.0f).ok());  // 0 is accepted
  hv::Status flux = fixture->Flux(-1.0f);
  EXPECT_EQ(flux, Code::FluxNotValid);
  EXPECT_EQ(flux.text(), "The flux isn't valid");
  EXPECT_EQ(fixture->Flux(), 0.0f);

  for (float ok : {0.0f, 1.0f, 0.8f}) {
    ASSERT_TRUE(fixture->MF(ok).ok()) << ok;
    EXPECT_EQ(fixture->MF(), ok);
  }
  for (float bad : {-0.01f, 1.0000001f}) {
    hv::Status s = fixture->MF(bad);
    EXPECT_EQ(s, Code::MFNotValid) << bad;
    EXPECT_EQ(s.text(), "The MF isn't valid");
    EXPECT_EQ(fixture->MF(), 0.8f);
  }

  parent->calls.clear();
  hv::Status format = fixture->Format(hv::hvROADFormat);
  EXPECT_EQ(format, Code::InvalidFormat);
  EXPECT_EQ(format.text(), "This format is invalid");
  EXPECT_EQ(fixture->Format(), hv::hvMATFormat);
  EXPECT_TRUE(parent->calls.empty());
  ASSERT_TRUE(fixture->Format(hv::hvCDFFormat).ok());
  ASSERT_TRUE(fixture->Format(static_cast<hv::hvMatrixFormat>(42)).ok());  // no range check
  EXPECT_EQ(fixture->Format(), 42);
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate", "Changed", "Recalculate"}));
}

TEST_F(FixtureTest, MatrixAndFilenameExcludeEachOther) {
  ASSERT_TRUE(fixture->Matrix(Text(u"ABC123")).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  ASSERT_TRUE(fixture->Filename(Text(u"C:\\lum\\street.old.ies")).ok());
  EXPECT_EQ(fixture->StoredMatrix_(), std::nullopt);
  EXPECT_EQ(fixture->Matrix(), Text(u"street"));  // the bare name of the file
  EXPECT_EQ(*fixture->Filename(), Text(u"C:\\lum\\street.old.ies"));

  ASSERT_TRUE(fixture->Matrix(Text(u"ABC12345")).ok());
  EXPECT_EQ(fixture->StoredFilename_(), std::nullopt);
  ASSERT_TRUE(settings().MatrixPath(hv::hvMATFormat, Text(u"/m")).ok());
  EXPECT_EQ(*fixture->Filename(), Text(u"/m/ABC123.mat"));  // MAT numbers keep six characters

  // The same text again changes nothing and raises nothing.
  parent->calls.clear();
  fixture->ResetChanged(false);
  ASSERT_TRUE(fixture->Matrix(Text(u"ABC12345")).ok());
  EXPECT_TRUE(parent->calls.empty());
  EXPECT_FALSE(fixture->Changed());

  // An empty text counts as none.
  ASSERT_TRUE(fixture->Matrix(Text(u"")).ok());
  EXPECT_EQ(fixture->StoredMatrix_(), std::nullopt);
  EXPECT_EQ(fixture->Validate_(), Code::MatrixNotDefined);
  parent->calls.clear();
  ASSERT_TRUE(fixture->Filename(Text(u"")).ok());  // none already: no change
  EXPECT_TRUE(parent->calls.empty());
}

TEST_F(FixtureTest, AnglesConvertThroughTheAngleUnit) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  ASSERT_TRUE(fixture->Azimuth(90.0f).ok());
  float a, i, r;
  fixture->GetAngle_(a, i, r);
  EXPECT_EQ(a, 1.5707964f);
  EXPECT_EQ(fixture->Azimuth(), 90.0f);
  ASSERT_TRUE(fixture->InclinationInLab(10.0f).ok());
  EXPECT_EQ(fixture->InclinationInLab_(), 10.0f * 0.017453292f);
  ASSERT_TRUE(fixture->SetAngle(30.0f, 15.0f, 5.0f).ok());
  fixture->GetAngle_(a, i, r);
  EXPECT_EQ(a, 30.0f * 0.017453292f);
  EXPECT_EQ(i, 15.0f * 0.017453292f);
  EXPECT_EQ(r, 5.0f * 0.017453292f);
  EXPECT_EQ(fixture->Inclination_(), i);
  fixture->GetAngle(a, i, r);
  EXPECT_EQ(a, 30.0f * 0.017453292f * 57.295776f);
  EXPECT_EQ(r, 5.0f * 0.017453292f * 57.295776f);

  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(fixture->Rotation(0.25f).ok());
  EXPECT_EQ(fixture->Rotation(), 0.25f);
  fixture->GetAngle_(a, i, r);
  EXPECT_EQ(r, 0.25f);
}

TEST_F(FixtureTest, AngleSettersRegenerateAlwaysAndFlagOnChange) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(fixture->Inclination(0.1f).ok());
  EXPECT_EQ(parent->calls, (Calls{"_GeneratePoints2", "Changed", "Recalculate"}));

  parent->calls.clear();
  ASSERT_TRUE(fixture->Inclination(0.1f).ok());  // same value: regenerates, no flag
  EXPECT_EQ(parent->calls, (Calls{"_GeneratePoints2"}));

  parent->calls.clear();
  fixture->ResetChanged(false);
  fixture->ResetRecalculate(false);
  ASSERT_TRUE(fixture->SetAngle(0.0f, 0.1f, 0.0f).ok());  // the current angles
  EXPECT_EQ(parent->calls, (Calls{"_GeneratePoints2", "Changed", "Recalculate"}));
  EXPECT_TRUE(fixture->Changed());
  EXPECT_TRUE(fixture->Recalculate());

  parent->calls.clear();
  fixture->ResetChanged(false);
  fixture->SetAngle_(1.0f, 2.0f, 3.0f);  // raw: no request, no flag
  EXPECT_TRUE(parent->calls.empty());
  EXPECT_FALSE(fixture->Changed());
  float a, i, r;
  fixture->GetAngle_(a, i, r);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(i, 2.0f);
  EXPECT_EQ(r, 3.0f);

  // A parent without "_GeneratePoints2" (a standard road project) still
  // accepts the change.
  parent->hasGeneratePoints = false;
  parent->calls.clear();
  EXPECT_TRUE(fixture->Azimuth(0.5f).ok());
  EXPECT_EQ(fixture->Azimuth(), 0.5f);
  EXPECT_EQ(parent->calls, (Calls{"_GeneratePoints2", "Changed", "Recalculate"}));
  EXPECT_EQ(fixture->GeneratePoints_(), Code::DISP_E_UNKNOWNNAME);
  auto lone = hv::Fixture::Create();
  EXPECT_TRUE(lone->GeneratePoints_().ok());
}

TEST_F(FixtureTest, CatalogueDataRaisesChangedOnly) {
  ASSERT_TRUE(fixture->Description(Text(u"Street 1")).ok());
  ASSERT_TRUE(fixture->ID(7).ok());
  ASSERT_TRUE(fixture->LDF(0.9f).ok());
  ASSERT_TRUE(fixture->LDF(0.9f).ok());  // unchanged: nothing
  ASSERT_TRUE(fixture->Wattage(150).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Changed", "Changed", "Changed"}));
  EXPECT_TRUE(fixture->Changed());
  EXPECT_FALSE(fixture->Recalculate());
  ASSERT_TRUE(fixture->Flux(5000.0f).ok());
  EXPECT_TRUE(fixture->Recalculate());
}

TEST_F(FixtureTest, IsTheSameComparesFormatNumberAndOptionallyInclination) {
  auto other = hv::Fixture::Create();
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_TRUE(fixture->IsTheSame_(*other, true));  // both without a number
  ASSERT_TRUE(fixture->Matrix(Text(u"A1")).ok());
  EXPECT_FALSE(fixture->IsTheSame_(*other, false));  // one none
  ASSERT_TRUE(other->Filename(Text(u"/x/A1.mat")).ok());
  EXPECT_TRUE(fixture->IsTheSame_(*other, false));  // resolved numbers match
  ASSERT_TRUE(other->Matrix(Text(u"a1")).ok());
  EXPECT_FALSE(fixture->IsTheSame_(*other, false));  // case-sensitive
  ASSERT_TRUE(other->Matrix(Text(u"A1")).ok());
  ASSERT_TRUE(other->Format(hv::hvIESFormat).ok());
  EXPECT_FALSE(fixture->IsTheSame_(*other, false));
  ASSERT_TRUE(other->Format(hv::hvMATFormat).ok());
  // Flux, MF and catalogue data do not count.
  ASSERT_TRUE(other->Flux(99.0f).ok());
  ASSERT_TRUE(other->Description(Text(u"other")).ok());
  EXPECT_TRUE(fixture->IsTheSame_(*other, true));

  ASSERT_TRUE(other->Inclination(0.00002f).ok());
  EXPECT_FALSE(fixture->IsTheSame_(*other, true));
  EXPECT_TRUE(fixture->IsTheSame_(*other, false));
  other->SetAngle_(0.0f, 0.000005f, 0.0f);
  EXPECT_TRUE(fixture->IsTheSame_(*other, true));
}

TEST_F(FixtureTest, StreamLayoutAndSize) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(fixture->Matrix(Text(u"M1")).ok());
  ASSERT_TRUE(fixture->Description(Text(u"D")).ok());
  ASSERT_TRUE(fixture->Catalog(Text(u"")).ok());
  ASSERT_TRUE(fixture->ID(3).ok());
  ASSERT_TRUE(fixture->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(fixture->InclinationInLab(0.5f).ok());
  fixture->SetAngle_(1.0f, 0.25f, 2.0f);
  ASSERT_TRUE(fixture->Flux(1000.0f).ok());
  ASSERT_TRUE(fixture->MF(0.8f).ok());
  ASSERT_TRUE(fixture->IP(65).ok());
  ASSERT_TRUE(fixture->PC(2).ok());
  ASSERT_TRUE(fixture->CC(1).ok());
  ASSERT_TRUE(fixture->LDF(0.7f).ok());
  ASSERT_TRUE(fixture->LMF(0.9f).ok());
  ASSERT_TRUE(fixture->Source(Text(u"HPS")).ok());
  ASSERT_TRUE(fixture->Wattage(150).ok());
  ASSERT_TRUE(fixture->Category(4).ok());

  std::vector<std::uint8_t> expected;
  Str(expected, "M1");     // Matrix
  Str(expected, nullptr);  // Filename
  Str(expected, "D");      // Description
  Str(expected, "");       // Catalog
  Str(expected, nullptr);  // Comment
  Str(expected, nullptr);  // Picture
  Int(expected, 3);        // ID
  Int(expected, 3);        // Format
  Real(expected, 0.5f);    // InclinationInLab
  Real(expected, 1.0f);    // Azimuth
  Real(expected, 0.25f);   // Inclination
  Real(expected, 2.0f);    // Rotation
  Real(expected, 1000.0f);
  Real(expected, 0.8f);
  Int(expected, 65);
  Int(expected, 2);
  Int(expected, 1);
  Real(expected, 0.7f);
  Real(expected, 0.9f);
  Str(expected, "HPS");
  Int(expected, 150);
  Int(expected, 4);
  EXPECT_EQ(Saved(*fixture), expected);
  // Seven texts at 6 + 2 per character (M1, D, empty, HPS: 6 characters), plus 60.
  EXPECT_EQ(fixture->GetSizeMax(), 7u * 6 + 2 * 6 + 60);
  EXPECT_GE(fixture->GetSizeMax(), expected.size());

  // Loading replaces every field and keeps parent and flags.
  auto loaded = hv::Fixture::Create();
  auto loadedParent = RecordingParent::Create();
  loaded->Parent_(loadedParent.get());
  hv::MemoryStream m(expected);
  ASSERT_TRUE(loaded->Load(m).ok());
  EXPECT_EQ(Saved(*loaded), expected);
  EXPECT_TRUE(loadedParent->calls.empty());
  EXPECT_FALSE(loaded->Changed());
  EXPECT_EQ(loaded->Catalog(), Text(u""));
  EXPECT_EQ(loaded->Comment(), std::nullopt);

  // The stream can bring back both a number and a file name.
  std::vector<std::uint8_t> both;
  Str(both, "N1");
  Str(both, "/f/x.mat");
  both.insert(both.end(), expected.begin() + 4 + 6 + 4, expected.end());
  hv::MemoryStream mb(both);
  ASSERT_TRUE(loaded->Load(mb).ok());
  EXPECT_EQ(loaded->StoredMatrix_(), Text(u"N1"));
  EXPECT_EQ(loaded->StoredFilename_(), Text(u"/f/x.mat"));

  hv::MemoryStream cut(std::vector<std::uint8_t>(expected.begin(), expected.end() - 2));
  EXPECT_EQ(loaded->Load(cut), Code::E_FAIL);
}

TEST_F(FixtureTest, CopyToCopiesEveryFieldAndHandsOverTheFlags) {
  ASSERT_TRUE(fixture->Matrix(Text(u"M1")).ok());
  ASSERT_TRUE(fixture->ID(12).ok());
  ASSERT_TRUE(fixture->Flux(3000.0f).ok());
  fixture->ResetRecalculate(false);  // Changed TRUE, Recalculate FALSE

  auto target = hv::Fixture::Create();
  auto targetParent = RecordingParent::Create();
  target->Parent_(targetParent.get());
  ASSERT_TRUE(fixture->CopyTo(target.get()).ok());
  EXPECT_EQ(Saved(*target), Saved(*fixture));
  EXPECT_EQ(target->ID(), 12);
  EXPECT_EQ(target->ParentObject(), targetParent.get());
  EXPECT_EQ(targetParent->calls, (Calls{"_GeneratePoints2", "Changed"}));
  EXPECT_TRUE(target->Changed());
  EXPECT_FALSE(target->Recalculate());
  EXPECT_EQ(fixture->CopyTo(nullptr), Code::E_POINTER);

  // A target whose parent refuses still gets the copy.
  targetParent->refuse = hv::Status(Code::DISP_E_UNKNOWNNAME);
  ASSERT_TRUE(fixture->ID(13).ok());
  EXPECT_TRUE(fixture->CopyTo(target.get()).ok());
  EXPECT_EQ(target->ID(), 13);
}

// --- Luminaire list ----------------------------------------------------------------

class FixturesTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    list = hv::Fixtures::Create();
    parent = RecordingParent::Create();
    list->Parent_(parent.get());
  }
  static std::shared_ptr<hv::Fixture> Named(const char16_t* number, float inclination = 0) {
    auto f = hv::Fixture::Create();
    EXPECT_TRUE(f->Matrix(Text(number)).ok());
    f->SetAngle_(0, inclination, 0);
    return f;
  }
  std::shared_ptr<hv::Fixtures> list;
  std::shared_ptr<RecordingParent> parent;
};

TEST_F(FixturesTest, AddRemoveAndIndexLimits) {
  EXPECT_EQ(list->ProgID(), "Fixtures.Fixtures.1");
  auto made = list->Add();
  ASSERT_TRUE(made.ok());
  EXPECT_EQ((*made)->ParentObject(), list.get());
  EXPECT_EQ((*made)->ID(), 0);  // no identifier is assigned
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  EXPECT_FALSE((*made)->Changed());  // the list marks itself, not the item

  auto held = Named(u"A");
  held->Parent_(parent.get());
  EXPECT_EQ(list->Add(held).status(), Code::E_INVALIDARG);
  EXPECT_EQ(list->Count(), 1);
  held->Parent_(nullptr);
  ASSERT_TRUE(list->Add(held).ok());
  EXPECT_EQ(list->Count(), 2);

  for (std::int32_t bad : {-1, 2}) {
    hv::Status s = list->Item(bad).status();
    EXPECT_EQ(s, Code::IndexOutOfLimit);
    EXPECT_EQ(s.source(), "Fixtures.Fixtures.1");
    EXPECT_EQ(list->Remove(bad), Code::IndexOutOfLimit);
  }

  parent->calls.clear();
  list->ResetChanged(false);
  ASSERT_TRUE(list->Remove(1).ok());
  EXPECT_EQ(held->ParentObject(), nullptr);
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  EXPECT_TRUE(list->Changed());

  parent->calls.clear();
  ASSERT_TRUE(list->RemoveAll().ok());
  EXPECT_EQ((*made)->ParentObject(), nullptr);
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
}

TEST_F(FixturesTest, AppendAddsACopyUnlessTheSameIsPresent) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  auto owner = RecordingParent::Create();
  auto a = Named(u"A", 0.1f);
  a->Parent_(owner.get());  // an item that belongs elsewhere
  ASSERT_TRUE(list->Append_(true, a.get()).ok());
  ASSERT_EQ(list->Count(), 1);
  auto copy = *list->Item(0);
  EXPECT_NE(copy, a);  // a copy, not the item
  EXPECT_EQ(copy->Matrix(), Text(u"A"));
  EXPECT_EQ(copy->ParentObject(), list.get());
  EXPECT_EQ(a->ParentObject(), owner.get());

  // The same luminaire again adds nothing; a different inclination counts
  // only when asked to.
  ASSERT_TRUE(list->Append_(true, a.get()).ok());
  auto tilted = Named(u"A", 0.1f + 0.00002f);
  ASSERT_TRUE(list->Append_(false, tilted.get()).ok());
  EXPECT_EQ(list->Count(), 1);
  EXPECT_TRUE(*list->IsPresent(tilted.get(), false));
  EXPECT_FALSE(*list->IsPresent(tilted.get(), true));
  ASSERT_TRUE(list->Append_(true, tilted.get()).ok());
  EXPECT_EQ(list->Count(), 2);
  ASSERT_TRUE(list->Append_(true, Named(u"B").get()).ok());
  EXPECT_EQ(list->Count(), 3);

  EXPECT_EQ(list->Append_(true, nullptr), Code::E_POINTER);
  EXPECT_EQ(list->IsPresent(nullptr, true).status(), Code::E_POINTER);
}

TEST_F(FixturesTest, ValidateAndResets) {
  hv::Status empty = list->Validate_();
  EXPECT_EQ(empty, Code::NoFixture);
  EXPECT_EQ(empty.text(), "No fixture");
  auto good = Named(u"A");
  ASSERT_TRUE(good->Flux(1000.0f).ok());
  ASSERT_TRUE(list->Add(good).ok());
  EXPECT_TRUE(list->Validate_().ok());
  ASSERT_TRUE(list->Add(Named(u"B")).ok());  // flux 0
  EXPECT_EQ(list->Validate_(), Code::FluxInvalid);

  list->ResetChanged(true);
  EXPECT_TRUE(good->Changed());
  list->ResetChanged(false);
  EXPECT_FALSE(good->Changed());
  EXPECT_FALSE(list->Changed());
}

TEST_F(FixturesTest, StreamAndFailedLoad) {
  auto a = Named(u"A");
  ASSERT_TRUE(list->Add(a).ok());
  ASSERT_TRUE(list->Add(Named(u"BB")).ok());
  std::vector<std::uint8_t> bytes = Saved(*list);
  EXPECT_EQ(list->GetSizeMax(), 4 + a->GetSizeMax() + (*list->Item(1))->GetSizeMax());
  EXPECT_EQ(a->GetSizeMax(), 7u * 6 + 2 + 60);

  auto other = hv::Fixtures::Create();
  hv::MemoryStream m(bytes);
  ASSERT_TRUE(other->Load(m).ok());
  ASSERT_EQ(other->Count(), 2);
  EXPECT_EQ((*other->Item(1))->Matrix(), Text(u"BB"));
  EXPECT_EQ((*other->Item(1))->ParentObject(), other.get());

  // A count of 0 loads an empty list, which does not validate.
  hv::MemoryStream zero(std::vector<std::uint8_t>{0, 0, 0, 0});
  ASSERT_TRUE(other->Load(zero).ok());
  EXPECT_EQ(other->Count(), 0);
  EXPECT_EQ(other->Validate_(), Code::NoFixture);

  // A stream cut inside the second luminaire leaves the list empty.
  ASSERT_TRUE(other->Add().ok());
  auto kept = *other->Item(0);
  hv::MemoryStream cut(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 10));
  EXPECT_EQ(other->Load(cut), Code::E_FAIL);
  EXPECT_EQ(other->Count(), 0);
  EXPECT_EQ(kept->ParentObject(), nullptr);
}

// A photometric file name longer than the system's longest path (PATH_MAX less
// its terminator, in UTF-8 bytes) is refused by the setter and when a stored
// luminaire is read; one byte shorter is kept. The sweep runs over names of
// one-, two-, three- and four-byte characters around the limit, the byte
// count worked out from the characters themselves.
TEST_F(FixtureTest, AFileNameLongerThanTheSystemAllowsIsRefusedAsDamaged) {
  ASSERT_EQ(hv::kLongestFileName, static_cast<std::size_t>(PATH_MAX) - 1);
  struct Unit {
    std::u16string text;  // one character
    std::size_t bytes;    // its UTF-8 length
  };
  const Unit units[] = {{u"a", 1}, {u"\u00E9", 2}, {u"\u20AC", 3}, {u"\U0001F600", 4}};
  // The stored luminaire of ExpectLoad: none as number, `name` as file, the rest of a default one.
  const std::vector<std::uint8_t> rest = [&] {
    const std::vector<std::uint8_t> plain = Saved(*hv::Fixture::Create());
    return std::vector<std::uint8_t>(plain.begin() + 8, plain.end());
  }();
  for (const Unit& unit : units) {
    const std::size_t around = hv::kLongestFileName / unit.bytes;
    for (std::size_t count = around - 2; count <= around + 2; ++count) {
      std::u16string name = u"/";
      for (std::size_t i = 0; i < count; ++i) name += unit.text;
      const std::size_t bytes = 1 + count * unit.bytes;
      const bool fits = bytes <= static_cast<std::size_t>(PATH_MAX) - 1;
      SCOPED_TRACE(::testing::Message() << unit.bytes << "-byte characters, " << bytes << " bytes");
      EXPECT_EQ(hv::NameFitsSystem(Text(name)), fits);

      auto set = hv::Fixture::Create();
      EXPECT_EQ(set->Filename(Text(name)), fits ? Code::S_OK : hv::kFileNameTooLong);
      EXPECT_EQ(set->StoredFilename_(), fits ? Text(name) : Text());

      std::vector<std::uint8_t> stored;
      Int(stored, 0);
      Int(stored, static_cast<std::int32_t>(2 * name.size() + 2));
      for (char16_t u : name) {
        stored.push_back(static_cast<std::uint8_t>(u & 0xFF));
        stored.push_back(static_cast<std::uint8_t>(u >> 8));
      }
      stored.insert(stored.end(), {0, 0});
      stored.insert(stored.end(), rest.begin(), rest.end());
      hv::MemoryStream in(stored);
      EXPECT_EQ(hv::Fixture::Create()->Load(in), fits ? Code::S_OK : hv::kFileNameTooLong);
    }
  }
  // Ten million characters: refused without being converted.
  EXPECT_FALSE(hv::NameFitsSystem(Text(std::u16string(10'000'000, u'a'))));
  EXPECT_TRUE(hv::NameFitsSystem(std::nullopt));
}
