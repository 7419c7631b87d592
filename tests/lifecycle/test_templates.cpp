// The report templates and their file: the default template, both layouts
// read from bytes written by hand, the bytes written, damaged files, and the
// failures of a save.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "base/storage/fault_injection.h"
#include "support/temp_folder.h"
#include "varizove/lifecycle/templates/templates.h"

namespace hv::lifecycle {
namespace {

namespace fs = std::filesystem;
using hvtest::Bytes;
using hvtest::ReadBytes;
using hvtest::TempFolder;
using hvtest::WriteBytes;

// Little-endian pieces of a hand-made file.
void Int32(Bytes& out, std::int32_t v) {
  // The cast to unsigned comes before the shift, so a negative value yields its plain two's
  // complement bytes: -1 becomes four 0xFF bytes and 5 becomes 5, 0, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
// Each switch takes two bytes, low byte first: -1 becomes FF FF, the form in which a save writes
// true, and 0x100 becomes 00 01.
void Int16s(Bytes& out, std::initializer_list<std::int16_t> values) {
  for (std::int16_t v : values) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
}
// The length counts bytes and no terminator follows, so an empty name is just four zero bytes.
void Name(Bytes& out, const std::string& bytes) {
  Int32(out, static_cast<std::int32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The default template, field by field as the contract lists it.
void ExpectDefault(const Template& t) {
  EXPECT_TRUE(t.Name.empty());
  EXPECT_TRUE(t.GridsOrRoadDetail && t.LuminairesDetail && t.Summary && t.PlanView && t.View3D && t.CurrentView &&
              t.Schema && t.Values && t.ISOCurves && t.Shading && t.PolarDiagram && t.KDiagram);
  EXPECT_FALSE(t.Values2);
  EXPECT_FALSE(t.Document);
  EXPECT_FALSE(t.ILESheet);
}

// A failed lookup is recorded as a test failure and answered with an empty template instead of a
// dereferenced error, so the calling test can go on. That fallback is static because the function
// returns a reference.
const Template& At(Templates& templates, std::int32_t index) {
  auto item = templates.Item(index);
  EXPECT_TRUE(item.ok());
  static const Template none;
  return item ? **item : none;
}

TEST(Templates, NoFileGivesExactlyTheDefaultTemplate) {
  TempFolder folder;
  Templates templates;
  templates.Load(folder.File("missing.ltf"));
  ASSERT_EQ(templates.Count(), 1);
  ExpectDefault(At(templates, 0));
  EXPECT_TRUE(templates.FileName().empty());

  // The free function takes the same path for a missing file: a usable collection holding the
  // default, not a null pointer.
  const auto loaded = LoadTemplates(folder.File("missing.ltf"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Count(), 1);
  ExpectDefault(*loaded->begin());
}

TEST(Templates, TheOlderLayoutReadsWithoutTheSiteSheetAndIsSavedInTheCurrentOne) {
  TempFolder folder;
  const fs::path file = folder.File("old.ltf");
  Bytes old;
  Int32(old, 2);  // no marker: the count comes first
  Name(old, "AB");
  // Fourteen switches, one fewer than the current layout: ILESheet is absent and must read as
  // false. Alternating values make any swap of two neighbouring fields visible below.
  Int16s(old, {-1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0});
  Name(old, "");
  // Only the last switch, Document, is on. It comes out right only if the reader moved on by
  // exactly 28 bytes of switches after the first name; taking fifteen there would shift this whole
  // record.
  Int16s(old, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1});
  WriteBytes(file, old);

  Templates templates;
  templates.Load(file);
  ASSERT_EQ(templates.Count(), 2);
  const Template& first = At(templates, 0);
  EXPECT_EQ(first.Name, u"AB");
  EXPECT_TRUE(first.GridsOrRoadDetail && first.Summary && first.View3D && first.Schema && first.ISOCurves &&
              first.Values2 && first.KDiagram);
  EXPECT_FALSE(first.LuminairesDetail || first.PlanView || first.CurrentView || first.Values || first.Shading ||
               first.PolarDiagram || first.Document || first.ILESheet);
  EXPECT_TRUE(At(templates, 1).Document);
  EXPECT_FALSE(At(templates, 1).ILESheet);
  EXPECT_EQ(templates.FileName(), file);

  // Save without a path writes to the name that Load remembered, so the old file itself is
  // replaced.
  ASSERT_TRUE(templates.Save().ok());
  const Bytes saved = ReadBytes(file);
  // Eight bytes of marker and count, then per record 4 bytes of name length, 30 bytes for fifteen
  // switches, and the name: 8 + 36 + 2 + 34 = 80 bytes.
  ASSERT_EQ(saved.size(), 8u + (34 + 2) + (34 + 0));
  // Four 0xFF bytes, -1 as an integer, stand where the older layout has its count; this is what
  // tells the two layouts apart.
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 8), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
}

TEST(Templates, ACountOfZeroOrBelowGivesTheDefaultOnly) {
  TempFolder folder;
  // In turn: the current layout with count 0, the older one with count 0, and the current one with
  // count -2.
  for (const Bytes& bytes : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, Bytes{0, 0, 0, 0},
                             Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}}) {
    WriteBytes(folder.File("zero.ltf"), bytes);
    Templates templates;
    templates.Load(folder.File("zero.ltf"));
    ASSERT_EQ(templates.Count(), 1);
    ExpectDefault(At(templates, 0));
    // An empty file is a good file.
    EXPECT_EQ(templates.FileName(), folder.File("zero.ltf"));
  }
}

TEST(Templates, RoadsWithEverySwitchOnIsExactlyItsRecord) {
  Template roads;
  roads.Name = u"Roads";
  roads.GridsOrRoadDetail = roads.LuminairesDetail = roads.Summary = roads.PlanView = roads.View3D = true;
  roads.CurrentView = roads.Schema = roads.Values = roads.ISOCurves = roads.Shading = roads.Values2 = true;
  roads.PolarDiagram = roads.KDiagram = roads.Document = roads.ILESheet = true;
  const Template one[] = {roads};
  Bytes expected{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 5, 0, 0, 0, 0x52, 0x6F, 0x61, 0x64, 0x73};
  // Fifteen switches of two bytes each, all -1.
  expected.insert(expected.end(), 30, 0xFF);
  EXPECT_EQ(TemplatesFileBytes(one), expected);
}

TEST(Templates, AnyNonZeroSwitchReadsAsTrue) {
  Bytes bytes{0xFF, 0xFF, 0xFF, 0xFF};
  Int32(bytes, 1);
  Name(bytes, "x");
  // The value 0x100 has a zero low byte, so a reader that tested only that byte would take View3D
  // for false.
  Int16s(bytes, {1, 0, 2, 0, 0x100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  const auto parsed = ParseTemplatesFile(bytes);
  ASSERT_TRUE(parsed && parsed->size() == 1);
  const Template& t = parsed->front();
  EXPECT_TRUE(t.GridsOrRoadDetail && t.Summary && t.View3D && t.ILESheet);
  EXPECT_FALSE(t.LuminairesDetail || t.PlanView || t.Document);
}

TEST(Templates, NamesAreWindows1252WithAQuestionMarkForWhatItCannotHold) {
  Template grosse;
  grosse.Name = u"Gr\u00F6\u00DFe";
  Template omega;
  // Greek omega has no code in Windows-1252, so the round trip loses it and the name comes back as
  // a question mark.
  omega.Name = u"\u03A9";
  const Template two[] = {grosse, omega};
  const Bytes bytes = TemplatesFileBytes(two);
  EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 17), (Bytes{5, 0, 0, 0, 0x47, 0x72, 0xF6, 0xDF, 0x65}));
  // The second record starts after the header and the whole first record: 8 + 34 + 5 = byte 47.
  const std::size_t second = 8 + 34 + 5;
  EXPECT_EQ(Bytes(bytes.begin() + second, bytes.begin() + second + 5), (Bytes{1, 0, 0, 0, '?'}));

  const auto parsed = ParseTemplatesFile(bytes);
  ASSERT_TRUE(parsed && parsed->size() == 2);
  EXPECT_EQ((*parsed)[0].Name, grosse.Name);
  EXPECT_EQ((*parsed)[1].Name, u"?");
}

TEST(Templates, SaveThenLoadGivesTheSameTemplatesInOrder) {
  TempFolder folder;
  Templates templates;
  templates.RemoveAll();
  Template a;
  a.Name = u"Roads";
  a.PlanView = a.ILESheet = true;
  Template b;
  b.Name = u"Sports fields \u00E9t\u00E9";
  b.Values2 = b.Document = true;
  templates.Add() = a;
  templates.Add() = b;
  templates.Add();  // empty name, every switch off

  const fs::path file = folder.File("round.ltf");
  ASSERT_TRUE(templates.Save(file).ok());
  EXPECT_EQ(templates.FileName(), file);
  // The second name has 17 characters and takes 17 bytes, as each accented letter is a single byte
  // in Windows-1252. The total is 8 + 39 + 51 + 34 = 132.
  EXPECT_EQ(fs::file_size(file), 8u + (34 + 5) + (34 + 17) + (34 + 0));

  Templates again;
  again.Load(file);
  ASSERT_EQ(again.Count(), 3);
  auto it = templates.begin();
  for (const Template& t : again) EXPECT_EQ(t, *it++);
}

TEST(Templates, DamagedFilesGiveTheDefaultAndKeepTheRememberedName) {
  TempFolder folder;
  const fs::path good = folder.File("good.ltf");
  WriteBytes(good, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});

  // Builds the marker, the count and the first name length; each case appends the rest.
  auto record = [](std::int32_t count, std::int32_t length) {
    Bytes bytes{0xFF, 0xFF, 0xFF, 0xFF};
    Int32(bytes, count);
    Int32(bytes, length);
    return bytes;
  };
  Bytes negative = record(1, -1);
  // Padded to the full size of a record with an empty name, so the length of -1 is the only thing
  // wrong.
  negative.resize(8 + 34, 0);
  Bytes huge = record(1, 1000000);
  huge.resize(40, 0);
  // One whole record follows, so only the count is false; it must not be trusted for an allocation
  // or a loop.
  Bytes manyRecords = record(INT_MAX, 1);
  manyRecords.push_back('a');
  Int16s(manyRecords, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
  // The first record is complete, yet it must not survive: a damaged file gives the default alone,
  // not the part that could be read.
  Bytes cut = record(2, 1);
  cut.push_back('a');
  Int16s(cut, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
  Name(cut, "b");
  Int16s(cut, {-1, -1, -1});  // twelve switches short
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"a name length of -1", negative},
      {"a name length of 1,000,000 in 40 bytes", huge},
      {"a count of 2,147,483,647 with one record", manyRecords},
      {"a file cut inside its last record", cut},
      {"three bytes", {0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path damaged = folder.File("damaged.ltf");
    WriteBytes(damaged, c.bytes);
    Templates templates;
    templates.Load(good);
    // An unsaved template put in between shows that a failed load still replaces the contents,
    // while the remembered name stays with the last good file.
    templates.Add().Name = u"dropped";
    templates.Load(damaged);
    ASSERT_EQ(templates.Count(), 1);
    ExpectDefault(At(templates, 0));
    EXPECT_EQ(templates.FileName(), good);
  }
}

TEST(Templates, ASaveThatFailsSaysSoAndChangesNothing) {
  TempFolder folder;
  Templates never;
  // Nothing has been loaded or saved yet, so there is no remembered name to write to.
  EXPECT_EQ(never.Save().code(), Code::E_INVALIDARG);
  EXPECT_TRUE(fs::is_empty(folder.Path()));

  // A "folder" that is a plain file cannot hold a file, not even for the superuser.
  const fs::path plain = folder.File("plain");
  WriteBytes(plain, {1});
  Templates templates;
  templates.Add().Name = u"kept";
  EXPECT_TRUE(templates.Save(plain / "t.ltf").failed());
  // The path of a failed save is not remembered.
  EXPECT_TRUE(templates.FileName().empty());
  ASSERT_EQ(templates.Count(), 1);
  EXPECT_EQ(At(templates, 0).Name, u"kept");

  // A write failing half-way leaves the earlier file as it was.
  const fs::path file = folder.File("t.ltf");
  ASSERT_TRUE(templates.Save(file).ok());
  const Bytes before = ReadBytes(file);
  templates.Add().Name = u"never written";
  {
    // The hook returns the error a step should fail with, and 0 lets the step proceed. The braces
    // keep the fault to this one save.
    storage::testing::ScopedFault fault([](storage::testing::Step step) {
      return step == storage::testing::Step::Write ? EIO : 0;
    });
    EXPECT_TRUE(templates.Save().failed());
  }
  EXPECT_EQ(ReadBytes(file), before);
  // The template that could not be written stays in memory.
  EXPECT_EQ(templates.Count(), 2);
}

TEST(Templates, CloneItemAndRemove) {
  Template a;
  a.Name = u"a";
  a.GridsOrRoadDetail = a.Shading = a.ILESheet = true;
  Template b;
  b.Name = u"b";
  b.LuminairesDetail = b.Values2 = true;
  Templates templates;
  templates.Add() = a;
  templates.Add() = b;
  templates.Add().Name = u"c";
  TempFolder folder;
  // Saving first gives the source a file name, so the clone's empty name below shows that it is
  // not copied.
  ASSERT_TRUE(templates.Save(folder.File("c.ltf")).ok());

  const auto copy = templates.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->FileName().empty());
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_EQ(At(*copy, 0), a);
  EXPECT_EQ(At(*copy, 1), b);

  EXPECT_EQ(templates.Item(3).status().code(), Code::DISP_E_BADINDEX);
  EXPECT_EQ(templates.Item(-1).status().code(), Code::DISP_E_BADINDEX);
  ASSERT_TRUE(templates.Remove(0).ok());
  ASSERT_EQ(templates.Count(), 2);
  EXPECT_EQ(At(templates, 0).Name, u"b");
  EXPECT_EQ(At(templates, 1).Name, u"c");
  // After the removal the valid indexes are 0 and 1, so 2, valid before, is now refused.
  EXPECT_EQ(templates.Remove(2).code(), Code::DISP_E_BADINDEX);
  // The copy is a copy.
  EXPECT_EQ(copy->Count(), 3);
}

}  // namespace
}  // namespace hv::lifecycle
