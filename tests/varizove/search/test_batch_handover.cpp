// The hand-over between the assistant's fields and a real engine batch: the
// arrangement tables, the number texts, the luminaire records, what the
// fields show of a batch, and the all-or-nothing write of the entries.
#include <QLocale>

#include <gtest/gtest.h>

#include "engine/core/stream.h"
#include "engine/photometry/road_surface.h"
#include "engine/standards/constraint.h"
#include "search_fixture.h"
#include "varizove/search/batch_handover.h"

namespace {

using namespace varizove;
using searchtest::SmallBatch;

// Checks the two directions separately: from the pressed button to what is written into the batch,
// and from the batch's arrangement to the button shown. Button numbers have no meaning without the
// standard: twin is button 5 in BS2 but button 1 in BS10.
TEST(ArrangementTables, ButtonsAndTheirArrangements) {
  struct Case {
    hv::hvStandardType type;
    int index;
    // Empty when the index gives no arrangement to write, such as -1 for no button pressed or an
    // index past the standard's last button.
    std::optional<hv::hvArrangement> arrangement;
    // Tells whether the central reserve is written along with the arrangement.
    bool central;
  };
  // Rows with an index outside the buttons, such as 6 in BS2 or 8 and 9 in CIE 140, must give an
  // empty arrangement and not a neighbouring one. An undefined standard has no arrangement even
  // for button 0.
  const Case cases[] = {
      {hv::hvBS2Standard, 5, hv::hvTwin, true},
      {hv::hvBS2Standard, 0, hv::hvSingleSidedRight, false},
      {hv::hvBS2Standard, 6, std::nullopt, false},
      {hv::hvBS3Standard, 0, hv::hvStaggeredRightWithoutCentral, false},
      {hv::hvBS10Standard, 1, hv::hvTwin, true},
      {hv::hvBS10Standard, -1, std::nullopt, true},  // BS10 writes its central reserve always
      {hv::hvCENStandard, 6, hv::hvOppositeWithCentral, true},
      {hv::hvCIE30_2Standard, 7, hv::hvTwinAndOpposite, true},
      {hv::hvCEN2004Standard, 4, hv::hvStaggeredRightWithoutCentral, false},
      {hv::hvCIE140Standard, 8, std::nullopt, false},
      {hv::hvCIE140Standard, 9, std::nullopt, false},
      {hv::hvCIE140Standard, -1, std::nullopt, false},
      {hv::hvUndefinedStandard, 0, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " button " << c.index);
    const ArrangementWrite w = ArrangementOfButton(c.type, c.index);
    EXPECT_EQ(w.arrangement, c.arrangement);
    EXPECT_EQ(w.central, c.central);
  }
  // The buttons the batch's arrangement presses.
  struct Back {
    hv::hvStandardType type;
    hv::hvArrangement arrangement;
    int button;
    bool central;
  };
  // central here isn't the mirror of the flag above. BS10 answers false for its button 0 on the
  // way back, although on the way out it gives true even for -1. Deriving one table from the other
  // would break one of them.
  const Back backs[] = {
      {hv::hvBS2Standard, hv::hvSingleSidedLeft, 2, false},
      {hv::hvBS2Standard, hv::hvTwin, 5, true},
      {hv::hvBS3Standard, hv::hvSingleSidedRight, 1, false},
      {hv::hvBS3Standard, hv::hvTwin, -1, false},
      {hv::hvBS10Standard, hv::hvOppositeWithCentral, 0, false},
      {hv::hvCEN2004Standard, hv::hvTwinAndOpposite, 7, true},
      {hv::hvCIE30_2Standard, hv::hvOppositeWithoutCentral, 1, false},
  };
  for (const Back& b : backs) {
    SCOPED_TRACE(testing::Message() << b.type << " arrangement " << b.arrangement);
    EXPECT_EQ(ButtonOfArrangement(b.type, b.arrangement).button, b.button);
    EXPECT_EQ(ButtonOfArrangement(b.type, b.arrangement).central, b.central);
  }
}

TEST(FieldTexts, ShortestTextThatReadsBackAsTheSameSingle) {
  // 0.07f is not exactly 0.07 when widened to a double, so printing it with a double's digits
  // would show a tail; the shortest text that gives the same single is "0.07". 1e7 must come out
  // as plain digits and not with an exponent.
  const std::pair<float, const char*> cases[] = {
      {0.07f, "0.07"}, {3.5f, "3.5"}, {30.0f, "30"}, {-2.25f, "-2.25"}, {1e7f, "10000000"}, {0.1f, "0.1"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(SingleFieldText(value), QString::fromLatin1(text));
    // Compared for exact equality on purpose: a field that is read and written back unchanged must
    // not alter the batch by even one bit.
    EXPECT_EQ(*SingleOfText(SingleFieldText(value)), value);
  }
  // One third has no finite decimal or binary form, so this checks that enough digits are written
  // to get the same single back.
  const float odd = 1.0f / 3.0f;
  EXPECT_EQ(*SingleOfText(SingleFieldText(odd)), odd);
  EXPECT_EQ(SingleOfText(QStringLiteral("abc")).status(), hv::Code::DISP_E_TYPEMISMATCH);
  // An empty text is refused like letters are, and isn't read as 0.
  EXPECT_EQ(SingleOfText(QString()).status(), hv::Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(*WholeOfText(QStringLiteral("3")), 3);

  // A default-constructed QLocale is a copy of the current default, kept here to be put back at
  // the end. The other tests expect a decimal point, as in "2.5", and would fail if the German
  // comma stayed.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Writing and reading follow the default locale together: 3.5 becomes "3,5", and that text reads
  // as 3.5 again.
  EXPECT_EQ(SingleFieldText(3.5f), QStringLiteral("3,5"));
  EXPECT_EQ(*SingleOfText(QStringLiteral("3,5")), 3.5f);
  QLocale::setDefault(before);
}

// Three luminaires cover the ways into a record: one known by ID and number with its values set,
// one known by its file alone, and a copy of the first. The copy must stay a record of its own and
// not be merged with its twin.
TEST(BatchLuminaires, EveryLuminaireBecomesARecordWithItsNineteenValues) {
  auto batch = hv::StandardBatch::Create();
  auto a = hv::Fixture::Create();
  ASSERT_TRUE(a->ID(7).ok());
  ASSERT_TRUE(a->Matrix(hv::Text(u"peak200")).ok());
  ASSERT_TRUE(a->Format(hv::hvCIBFormat).ok());
  ASSERT_TRUE(a->Flux(1200).ok());
  ASSERT_TRUE(a->MF(0.8f).ok());
  ASSERT_TRUE(a->IP(65).ok());
  ASSERT_TRUE(a->PC(2).ok());
  ASSERT_TRUE(a->CC(3).ok());
  ASSERT_TRUE(a->LDF(0.9f).ok());
  ASSERT_TRUE(a->LMF(0.95f).ok());
  ASSERT_TRUE(a->Description(hv::Text(u"Street lantern")).ok());
  ASSERT_TRUE(a->InclinationInLab(5).ok());
  ASSERT_TRUE(a->Source(hv::Text(u"SON")).ok());
  ASSERT_TRUE(a->Wattage(150).ok());
  ASSERT_TRUE(a->Catalog(hv::Text(u"lantern.pdf")).ok());
  ASSERT_TRUE(a->Comment(hv::Text(u"note")).ok());
  ASSERT_TRUE(a->Picture(hv::Text(u"lantern.bmp")).ok());
  ASSERT_TRUE(a->Category(4).ok());
  auto b = hv::Fixture::Create();
  // This luminaire has a file and no number, so what stands in the record's Number can't come from
  // the engine object's own number.
  ASSERT_TRUE(b->ID(-1).ok());
  ASSERT_TRUE(b->Filename(hv::Text(u"/lum/own.ies")).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(a).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(b).ok());
  auto again = hv::Fixture::Create();  // the same luminaire listed twice
  ASSERT_TRUE(a->CopyTo(again.get()).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(again).ok());

  hv::selection::hvFixtures records;
  // A record is already in the list, so the count of 3 below, and not 4, shows that the copy
  // replaces the contents.
  records.Add(hv::selection::hvFixture{});  // emptied first
  CopyBatchLuminaires(records, *batch);
  ASSERT_EQ(records.Count(), 3);
  // The record is compared as a whole, so a value that CopyBatchLuminaires leaves out or puts into
  // the wrong member fails. Whoever adds a member to the copy has to add it here too.
  hv::selection::hvFixture expected;
  expected.Number = "peak200";
  expected.Flux = 1200;
  expected.IP = 65;
  expected.PC = 2;
  expected.CC = 3;
  expected.LMF = 0.95f;
  expected.LDF = 0.9f;
  expected.MF = 0.8f;
  expected.ID = 7;
  expected.Description = "Street lantern";
  expected.Source = "SON";
  expected.Wattage = 150;
  // Taken from the luminaire instead of written as 5, so the check is that the record holds what
  // the engine gives back.
  expected.InclinationInLab = a->InclinationInLab();
  expected.Filename = hv::Utf16ToUtf8(**a->Filename());  // the engine names the file after the number
  expected.Fmt = hv::hvCIBFormat;
  expected.Catalog = "lantern.pdf";
  expected.Comment = "note";
  expected.PictureName = "lantern.bmp";
  expected.Category = 4;
  // The records count from 1, whereas the batch's own Fixtures()->Item counts from 0, as the tests
  // of WriteBatch use it.
  EXPECT_EQ(*records.Item(1), expected);
  EXPECT_EQ(*records.Item(3), expected);
  EXPECT_EQ(records.Item(2)->Filename, "/lum/own.ies");
  EXPECT_EQ(records.Item(2)->Number, "own");  // the list derives it from the file name
  // Copying must leave the batch's list as it was.
  EXPECT_EQ(batch->Fixtures()->Count(), 3);
}

// A field the standard doesn't show comes back unset, which is different from an empty text or a
// zero. The window can then leave such a field alone. Each block reads a batch of another standard
// and checks both the texts that are set and those that must not be.
TEST(ReadBatchFields, WhatEachStandardShows) {
  hvtest::SettingsScope settings;
  {
    auto bs3 = SmallBatch(hv::hvBS3Standard);
    const BatchFields f = *ReadBatchFields(*bs3);
    // BS3 works with one road width. It is shown as one lane of 7, and road stays unset.
    EXPECT_EQ(f.count, QStringLiteral("1"));
    EXPECT_EQ(f.lane, QStringLiteral("7"));
    EXPECT_FALSE(f.road);
    EXPECT_EQ(f.button, 1);
    EXPECT_EQ(f.ranges[0], QStringLiteral("30"));
    // ranges is one flat row with three texts for each quantity, spacing first and then height.
    // Index 4 is therefore 3 + 1, the height's maximum, which SmallBatch sets to 10.
    EXPECT_EQ(f.ranges[4], QStringLiteral("10"));
  }
  {
    auto bs2 = SmallBatch(hv::hvBS2Standard);
    ASSERT_TRUE(bs2->Arrangement(hv::hvTwin).ok());
    ASSERT_TRUE(bs2->CentralReserve(2.5f).ok());
    const BatchFields f = *ReadBatchFields(*bs2);
    EXPECT_EQ(f.button, 5);
    EXPECT_EQ(f.central, QStringLiteral("2.5"));
    // Unlike BS3, this standard does show the road: two lanes of 3.5 make 7.
    EXPECT_EQ(f.road, QStringLiteral("7"));
    EXPECT_EQ(f.qo, QStringLiteral("0.07"));
    EXPECT_EQ(f.rTable, QStringLiteral("rtable"));
  }
  {
    auto cen = SmallBatch(hv::hvCENStandard);
    ASSERT_TRUE(cen->Calculation(hv::hvSTDLuminance, false).ok());
    ASSERT_TRUE(cen->Mode(hv::hvModeA).ok());
    const BatchFields f = *ReadBatchFields(*cen);
    // With luminance off no road surface is read, so Qo and the r-table stay unset.
    EXPECT_FALSE(f.qo);
    EXPECT_FALSE(f.rTable);
    // The mode is read as the batch has it even with luminance off, although WriteBatch writes
    // mode B in that case.
    EXPECT_EQ(f.cenMode, hv::hvModeA);
    EXPECT_EQ(f.calc[0], false);
    EXPECT_EQ(f.calc[static_cast<std::size_t>(CalcSwitch::HorizontalIlluminance)], true);
  }
  {
    auto cen2004 = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(cen2004->HasAEmergency(true).ok());
    ASSERT_TRUE(cen2004->Emergency(2.0f).ok());
    ASSERT_TRUE(cen2004->Calculation(hv::hvSTDLuminance, false).ok());
    const BatchFields f = *ReadBatchFields(*cen2004);
    EXPECT_EQ(f.hardShoulder, true);
    // Luminance off disables the box but hides neither the flag nor the width of 2 that the batch
    // holds.
    EXPECT_EQ(f.hardShoulderEnabled, false);
    EXPECT_EQ(f.emergency, QStringLiteral("2"));
  }
  {
    auto cie140 = SmallBatch(hv::hvCIE140Standard);
    const BatchFields f = *ReadBatchFields(*cie140);
    EXPECT_FALSE(f.calc[static_cast<std::size_t>(CalcSwitch::VerticalIlluminance)]);
    EXPECT_FALSE(f.calc[static_cast<std::size_t>(CalcSwitch::HemiSpheric)]);
    EXPECT_FALSE(f.cenMode);
    EXPECT_EQ(f.qo, QStringLiteral("0.07"));
  }
  {
    auto none = SmallBatch(hv::hvCIE30_2Standard);
    ASSERT_TRUE(none->Arrangement(hv::hvUndefined).ok());
    const BatchFields f = *ReadBatchFields(*none);
    // A batch without arrangement ends the reading early: arranged is false and the lane is unset.
    // An open window keeps its fields for the same reason.
    EXPECT_FALSE(f.arranged);
    EXPECT_FALSE(f.lane);
  }
}

// The entries that show a batch as SmallBatch makes it.
BatchEntries EntriesOf(const hv::StandardBatch& batch) {
  // Tests take these entries as a valid start and then change one or two of them, so a refusal can
  // be put down to the change. Members not set here keep their defaults, among them the
  // calculation switches, the hard shoulder and the constraint.
  BatchEntries e;
  hv::selection::hvFixtures records;
  CopyBatchLuminaires(records, batch);
  for (int i = 1; i <= records.Count(); ++i) e.fixtures.push_back(*records.Item(i));
  // A range is given as minimum, maximum and step: 30, 40, 10 stands for the two spacings 30 and
  // 40.
  e.spacing = {30, 40, 10};
  e.height = {8, 10, 2};
  e.overhang = {0.5, 0.5, 0};
  e.inclination = {0, 0, 0};
  e.count = QStringLiteral("2");
  // In BS3 the lane field carries the width of the whole road, so it holds 7 where the other
  // standards have 3.5 for each of two lanes.
  e.lane = batch.Type() == hv::hvBS3Standard ? QStringLiteral("7") : QStringLiteral("3.5");
  e.qo = QStringLiteral("0.07");
  e.rTable = QStringLiteral("rtable");
  e.central = QStringLiteral("1");
  // Looked up from the batch because the same arrangement has another button in each table:
  // single-sided right is 0 in BS2 and 1 in BS3. A batch without arrangement gives -1.
  e.arrangementIndex = ButtonOfArrangement(batch.Type(), batch.Arrangement()).button;
  e.leftDriving = batch.Driving() == hv::hvLeftDriving;
  return e;
}

// The batch in its saved form, used to show that a refused write changed nothing that is saved. A
// failed save is reported by EXPECT, since GoogleTest's ASSERT can't stand in a function that
// returns a value.
std::vector<std::uint8_t> Bytes(hv::StandardBatch& batch) {
  hv::MemoryStream stream;
  EXPECT_TRUE(batch.Save(stream, false).ok());
  return stream.Take();
}

TEST(WriteBatch, RefusedEntriesLeaveTheBatchAsItWas) {
  hvtest::SettingsScope settings;
  struct Case {
    const char* name;
    // Spoils one entry of an otherwise valid set.
    std::function<void(BatchEntries&)> edit;
    hv::Code code;
    const char* description;
    BatchField field = BatchField::None;  // the field the message names
    // The index of the luminaire at fault, counted from 0, or -1 when the refusal isn't about a
    // single luminaire.
    int luminaire = -1;
  };
  // A text that isn't a number gives a type mismatch with a description, while numbers that can be
  // read but not used, such as a height from 10 to 8 or a spacing of 0.005, give an invalid
  // argument or the engine's own code without one.
  const Case cases[] = {
      {"min above max", [](BatchEntries& e) { e.height = {10, 8, 1}; }, hv::Code::E_INVALIDARG, "",
       BatchField::Height},
      {"spacing below its bound", [](BatchEntries& e) { e.spacing = {0.005, 40, 10}; }, hv::Code::E_INVALIDARG, "",
       BatchField::Spacing},
      {"a lane width that is no number", [](BatchEntries& e) { e.lane = QStringLiteral("abc"); },
       hv::Code::DISP_E_TYPEMISMATCH, "Type mismatch", BatchField::Lane},
      {"an empty Qo", [](BatchEntries& e) { e.qo.clear(); }, hv::Code::DISP_E_TYPEMISMATCH, "Type mismatch",
       BatchField::Qo},
      {"a lane count that is no number", [](BatchEntries& e) { e.count = QStringLiteral("two"); },
       hv::Code::DISP_E_TYPEMISMATCH, "Type mismatch", BatchField::Count},
      {"a negative flux on the first luminaire", [](BatchEntries& e) { e.fixtures.at(0).Flux = -1; },
       hv::Code::FluxNotValid, "", BatchField::Luminaires, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    const auto before = Bytes(*batch);
    BatchEntries e = EntriesOf(*batch);
    e.lane = QStringLiteral("4");  // a change that must not arrive
    // Comes after the lane was set to 4, so the lane case replaces that 4 by its own "abc". In the
    // other cases the valid 4 remains, and an entry-by-entry write would let it through.
    c.edit(e);
    // The empty last argument is the constraint writer; it isn't needed as long as the entries
    // don't make the constraint applicable.
    const auto failure = searchtest::WriteAndKeep(e, *batch, {});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, c.code);
    EXPECT_EQ(failure->description, QString::fromLatin1(c.description));
    EXPECT_EQ(failure->field, c.field);
    EXPECT_EQ(failure->luminaire, c.luminaire);
    EXPECT_EQ(Bytes(*batch), before);
  }
  // No arrangement chosen on a batch that has none: validation refuses it.
  auto none = SmallBatch(hv::hvCIE30_2Standard);
  ASSERT_TRUE(none->Arrangement(hv::hvUndefined).ok());
  BatchEntries e = EntriesOf(*none);
  // Index -1 gives no arrangement to write, so the batch would still have none after the write.
  // That is what ArrangementNotDefined reports.
  e.arrangementIndex = -1;
  const auto failure = searchtest::WriteAndKeep(e, *none, {});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->status, hv::Code::ArrangementNotDefined);
}

// Accepted entries go into a draft of the search, never into the search:
// it keeps every byte and its solutions, the draft holds the entries and no
// solution until it is exchanged in.
TEST(WriteBatch, AcceptedEntriesGoIntoADraftNotIntoTheSearch) {
  hvtest::SettingsScope settings;
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  // Clears the flag first. Otherwise a true on the draft could have been copied from the search
  // and wouldn't show that the write set it.
  batch->ResetRecalculate(false);
  // Gives the search a solution, because a draft with none would prove nothing if the search had
  // none either.
  ASSERT_TRUE((*batch->Solutions())->Add().ok());
  const auto before = Bytes(*batch);
  BatchEntries e = EntriesOf(*batch);
  e.lane = QStringLiteral("4");
  // Calls WriteBatch itself and not the helper WriteAndKeep, since the draft has to be looked at
  // before anything is exchanged.
  const WrittenEntries written = WriteBatch(e, *batch, {});
  ASSERT_FALSE(written.failure);
  ASSERT_TRUE(written.draft);
  EXPECT_EQ(*written.draft->LaneWidth(), 4.0f);
  EXPECT_TRUE(written.draft->Recalculate());
  EXPECT_EQ(written.draft->Solutions_()->Count(), 0);
  EXPECT_FALSE(batch->Recalculate());
  EXPECT_EQ(Bytes(*batch), before);
}

// Entries the search would refuse or could not use: each is refused before
// anything is written, by the field it came from (0 Min, 1 Max, 2 Step) and
// with what that field takes, and the batch keeps every byte.
TEST(WriteBatch, HostileEntriesAreRefusedByTheirFieldBeforeAnyWrite) {
  hvtest::SettingsScope settings;
  struct Case {
    const char* name;
    hv::hvStandardType type;
    std::function<void(BatchEntries&)> edit;
    BatchField field;
    // The part of the range at fault, or -1 for an entry that isn't a range.
    int place;
    const char* says;  // a part of the refusal
  };
  const auto kCEN = hv::hvCEN2004Standard;
  // A range can fail in one place or as a whole, and a fault of the whole is laid on the step when
  // the step is what makes it so. Spacings from 0.01 to 1000 by 0.001 are 999,991 values, over the
  // 100,000 allowed, so place is 2. An overhang from 2 to -1 is laid on the maximum, place 1. A
  // step of -0.0 compares equal to 0 and must be refused like it.
  const Case cases[] = {
      {"height minimum below 0", kCEN, [](BatchEntries& e) { e.height = {-5, 10, 1}; }, BatchField::Height, 0,
       "from 0 to 1000"},
      {"height maximum of 1e308", kCEN, [](BatchEntries& e) { e.height = {8, 1e308, 1}; }, BatchField::Height, 1,
       "too large"},
      {"spacing minimum 0", kCEN, [](BatchEntries& e) { e.spacing = {0, 40, 10}; }, BatchField::Spacing, 0,
       "The spacing isn't valid. Type a number from 0.01 to 1000"},
      {"spacing maximum of 1e308", kCEN, [](BatchEntries& e) { e.spacing = {30, 1e308, 10}; }, BatchField::Spacing,
       1, "too large"},
      {"spacing maximum of 1001", kCEN, [](BatchEntries& e) { e.spacing = {30, 1001, 1}; }, BatchField::Spacing,
       1, "from 0.01 to 1000"},
      {"spacings up to 1000 by 0.001", kCEN, [](BatchEntries& e) { e.spacing = {0.01, 1000, 0.001}; },
       BatchField::Spacing, 2, "more than 100000 values"},
      {"spacing step 0 below the maximum", kCEN, [](BatchEntries& e) { e.spacing = {30, 40, 0}; },
       BatchField::Spacing, 2, "would search the minimum (30) alone"},
      {"spacing step -0 below the maximum", kCEN, [](BatchEntries& e) { e.spacing = {30, 40, -0.0}; },
       BatchField::Spacing, 2, "would search the minimum"},
      {"negative overhang step", kCEN, [](BatchEntries& e) { e.overhang = {0, 2, -1}; }, BatchField::Overhang, 2,
       "The overhang isn't valid. Type a number from 0 to 2000"},
      {"overhang minimum above the maximum", kCEN, [](BatchEntries& e) { e.overhang = {2, -1, 1}; },
       BatchField::Overhang, 1, "below the minimum"},
      {"inclination beyond 360", kCEN, [](BatchEntries& e) { e.inclination = {0, 400, 10}; },
       BatchField::Inclination, 1, "from -360 to 360"},
      // 100,001 heights: refused, not cut to the first 100,000.
      {"heights 0 to 100 by 0.001", kCEN, [](BatchEntries& e) { e.height = {0, 100, 0.001}; }, BatchField::Height,
       2, "more than 100000 values"},
      {"about 200000 spacings", kCEN, [](BatchEntries& e) { e.spacing = {0.01, 200, 0.001}; }, BatchField::Spacing,
       2, "more than 100000 values"},
      // 1,001 heights of which a single tells only 165 apart.
      {"heights 999.99 to 1000 by 0.00001", kCEN, [](BatchEntries& e) { e.height = {999.99, 1000, 0.00001}; },
       BatchField::Height, 2, "From 999.99 to 1000 by 1E-05 gives values that a single-precision number cannot "
       "tell apart"},
      // About 50000 spacings and 50000 heights: 2.5 10^9 combinations, past
      // the 2^31 - 1 the search counts.
      {"too many combinations", kCEN,
       [](BatchEntries& e) {
         // Each range alone stays below 100,000 values: 49,990 steps give 49,991 spacings, and
         // 50,000 steps give 50,001 heights. Their product, 2,499,599,991, is over 2,147,483,647,
         // so the check has to multiply the counts in a type wider than 32 bits.
         e.spacing = {0.01, 50, 0.001};
         e.height = {0, 50, 0.001};
       },
       BatchField::Spacing, 2, "2147483647"},
      {"0 lanes", kCEN, [](BatchEntries& e) { e.count = QStringLiteral("0"); }, BatchField::Count, -1,
       "The count of lanes isn't correct. Type a whole number from 1 to 8."},
      {"9 lanes", kCEN, [](BatchEntries& e) { e.count = QStringLiteral("9"); }, BatchField::Count, -1, "from 1 to 8"},
      {"-2 lanes", hv::hvBS2Standard, [](BatchEntries& e) { e.count = QStringLiteral("-2"); }, BatchField::Count, -1,
       "from 1 to 8"},
      {"a lane width of 0", kCEN, [](BatchEntries& e) { e.lane = QStringLiteral("0"); }, BatchField::Lane, -1,
       "The width of lane isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals."},
      {"a BS3 road width of -0", hv::hvBS3Standard, [](BatchEntries& e) { e.lane = QStringLiteral("-0"); },
       BatchField::Lane, -1, "The value enterred is not valid. Type a number from 0.01 to 1000"},
      {"Qo -0.1", kCEN, [](BatchEntries& e) { e.qo = QStringLiteral("-0.1"); }, BatchField::Qo, -1,
       "from 0.001 to 1 with at most 3 decimals"},
      {"Qo 1.5", hv::hvCIE30_2Standard, [](BatchEntries& e) { e.qo = QStringLiteral("1.5"); }, BatchField::Qo, -1,
       "from 0.001 to 1 with at most 3 decimals"},
      {"no r-table", hv::hvBS2Standard, [](BatchEntries& e) { e.rTable.clear(); }, BatchField::RTable, -1,
       "The road matrix is not defined. Choose an r-table from the list."},
      {"a twin's central reserve of 0", hv::hvBS2Standard,
       [](BatchEntries& e) {
         // Button 5 is twin in BS2, an arrangement with a central reserve. With the single-sided
         // button that EntriesOf sets, no reserve is written and the 0 wouldn't matter.
         e.arrangementIndex = 5;
         e.central = QStringLiteral("0");
       },
       BatchField::Central, -1, "central reserve"},
      {"a hard shoulder of 0", kCEN,
       [](BatchEntries& e) {
         // The width is a number here and not a text like the lane. It counts only while the hard
         // shoulder is switched on, so the case switches it on as well.
         e.hardShoulder = true;
         e.emergency = 0;
       },
       BatchField::Emergency, -1, "hard shoulder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto batch = SmallBatch(c.type);
    const auto before = Bytes(*batch);
    BatchEntries e = EntriesOf(*batch);
    // With luminance off a CEN batch keeps its road surface whatever the entries say, so the cases
    // about Qo need the switch on. It is set before the edit, which may still change it.
    e.calc[CalcSwitch::Luminance] = true;
    c.edit(e);
    // The check works on the entries and the standard alone, with no batch at hand. That is why it
    // can refuse before anything is written.
    const auto refused = CheckEntries(e, c.type);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, c.field);
    EXPECT_EQ(refused->place, c.place);
    EXPECT_TRUE(refused->refusal.contains(QString::fromLatin1(c.says))) << refused->refusal.toStdString();
    const auto failure = searchtest::WriteAndKeep(e, *batch, {});
    ASSERT_TRUE(failure);
    // The write must refuse with the same words as the check, so the user reads one message
    // whichever of the two finds the fault.
    EXPECT_EQ(failure->refusal, refused->refusal);
    EXPECT_EQ(Bytes(*batch), before);
  }
}

// The edges of what the search takes are taken.
TEST(WriteBatch, TheEdgesOfEachRangeAreTaken) {
  hvtest::SettingsScope settings;
  // Each entry sits on a limit or next to one. Height -0.0 passes because it equals 0, and -360 to
  // 360 by 720 is a single step with two values. A negative overhang is taken as minimum and
  // maximum, though not as a step. Step 0 is taken where the minimum equals the maximum.
  const std::function<void(BatchEntries&)> edits[] = {
      [](BatchEntries& e) { e.height = {0, 0, 0}; },
      [](BatchEntries& e) { e.height = {-0.0, 10, 2}; },
      [](BatchEntries& e) { e.spacing = {0.01, 0.01, 0}; },      // one value, step 0
      [](BatchEntries& e) { e.spacing = {1, 1000, 1}; },         // up to the longest spacing
      [](BatchEntries& e) { e.spacing = {1, 1000, 0.01}; },      // 99901 values
      [](BatchEntries& e) { e.inclination = {-360, 360, 720}; },
      [](BatchEntries& e) { e.overhang = {-3, -1, 1}; },         // over the footpath
      [](BatchEntries& e) { e.count = QStringLiteral("8"); },
      [](BatchEntries& e) { e.qo = QStringLiteral("1"); },
  };
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(i);
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    BatchEntries e = EntriesOf(*batch);
    edits[i](e);
    EXPECT_FALSE(CheckEntries(e, hv::hvCEN2004Standard));
    const auto failure = searchtest::WriteAndKeep(e, *batch, {});
    // The text after the assertion is evaluated only when the assertion fails, so failure is
    // looked into only when it holds something.
    EXPECT_FALSE(failure) << failure->refusal.toStdString() << " " << failure->status.value();
  }
}

// The ranges typed in the assistant reach the search as typed: the top is a
// value when the steps reach it exactly, and only then.
TEST(WriteBatch, TypedRangesReachTheSearchAsTyped) {
  hvtest::SettingsScope settings;
  struct Case {
    std::function<void(BatchEntries&)> edit;
    bool spacing;  // else the heights
    std::int32_t count;
    // Worked through: 30 to 32.01 by 0.01 is 201 steps, so 202 values that end on 32.01. From 20
    // to 99.999 by 20 gives 20, 40, 60 and 80, as 100 would be past the top. From 0 to 99.999 by
    // 0.001 gives 100,000 values, exactly the most allowed. Steps like 0.1 have no exact binary
    // form, so a plain sum or a truncated quotient could lose the last value.
    float last;
  } const cases[] = {
      {[](BatchEntries& e) { e.spacing = {30, 32.01, 0.01}; }, true, 202, 32.01f},
      {[](BatchEntries& e) { e.spacing = {250, 256.3, 0.1}; }, true, 64, 256.3f},
      {[](BatchEntries& e) { e.spacing = {20, 99.999, 20}; }, true, 4, 80},
      {[](BatchEntries& e) { e.height = {128.1, 128.4, 0.1}; }, false, 4, 128.4f},
      {[](BatchEntries& e) { e.height = {30, 40, 0.002}; }, false, 5001, 40},
      {[](BatchEntries& e) { e.height = {0, 99.999, 0.001}; }, false, 100000, 99.999f},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    BatchEntries e = EntriesOf(*batch);
    cases[i].edit(e);
    const auto failure = searchtest::WriteAndKeep(e, *batch, {});
    ASSERT_FALSE(failure) << failure->refusal.toStdString();
    const auto list = cases[i].spacing ? batch->Spacings() : batch->Heights();
    // If the count can't be read, value_or turns the error into -1, which fails the comparison
    // instead of using a result that holds no value.
    ASSERT_EQ(list->Count().value_or(-1), cases[i].count);
    // The list counts from 0. The last value is compared for exact equality, so it must be the
    // single nearest to what was typed and not a sum that has drifted.
    EXPECT_EQ(list->At(cases[i].count - 1).value_or(-1), cases[i].last);
  }
}

// A fault only the batch's own check finds still names its field.
TEST(WriteBatch, TheBatchsOwnRefusalNamesItsField) {
  hvtest::SettingsScope settings;
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  BatchEntries e = EntriesOf(*batch);
  // With no luminaire there is no text or number to find fault with. The refusal arrives as the
  // engine's NoFixture, and the write has to translate that status into the field the user can go
  // to.
  e.fixtures.clear();
  const auto failure = searchtest::WriteAndKeep(e, *batch, {});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->status, hv::Code::NoFixture);
  EXPECT_EQ(failure->field, BatchField::Luminaires);
}

TEST(WriteBatch, WhatEachStandardWrites) {
  hvtest::SettingsScope settings;
  {
    // BS2, index 5: twin and the central reserve after it.
    auto bs2 = SmallBatch(hv::hvBS2Standard);
    BatchEntries e = EntriesOf(*bs2);
    // The index is read by the batch's own standard. The same 5 would not have to mean twin in
    // another table.
    e.arrangementIndex = 5;
    e.central = QStringLiteral("2.5");
    e.count = QStringLiteral("3");
    ASSERT_FALSE(searchtest::WriteAndKeep(e, *bs2, {}));
    EXPECT_EQ(bs2->Arrangement(), hv::hvTwin);
    EXPECT_EQ(*bs2->CentralReserve(), 2.5f);
    EXPECT_EQ(*bs2->CountLanes(), 3);
  }
  {
    // BS3: the road width from the lane field, nothing else of the road.
    auto bs3 = SmallBatch(hv::hvBS3Standard);
    BatchEntries e = EntriesOf(*bs3);
    e.lane = QStringLiteral("8");
    // Neither text is a number, and other standards refuse such a count or Qo with a type
    // mismatch. That the write succeeds shows that BS3 doesn't look at them.
    e.count = QStringLiteral("not read");
    e.qo = QStringLiteral("not read");
    ASSERT_FALSE(searchtest::WriteAndKeep(e, *bs3, {}));
    EXPECT_EQ(bs3->RoadWidth(), 8.0f);
  }
  {
    // CEN with luminance off: mode B whatever was chosen, the surface kept.
    auto cen = SmallBatch(hv::hvCENStandard);
    BatchEntries e = EntriesOf(*cen);
    e.calc[CalcSwitch::Luminance] = false;
    e.calc[CalcSwitch::TI] = false;  // no TI without luminance
    e.calc.cenMode = hv::hvModeA;
    // Valid values that differ from the batch's 0.07 and "rtable". Their absence afterwards shows
    // that the surface was skipped and not refused.
    e.qo = QStringLiteral("0.1");
    e.rTable = QStringLiteral("other");
    e.twoDirections = false;
    // Button 6 is opposite with central reserve in the CEN table, so the 3 in the next entry is
    // written too.
    e.arrangementIndex = 6;
    e.central = QStringLiteral("3");
    const auto failed = searchtest::WriteAndKeep(e, *cen, {});
    ASSERT_FALSE(failed) << std::hex << failed->status.value();
    EXPECT_EQ(*cen->Mode(), hv::hvModeB);
    EXPECT_EQ((*cen->RoadSurface())->Qo(), 0.07f);
    EXPECT_EQ((*cen->RoadSurface())->Number(), hv::Text(u"rtable"));
    EXPECT_EQ(*cen->DrivingDirections(), hv::hvOneDirection);
    EXPECT_EQ(cen->Arrangement(), hv::hvOppositeWithCentral);
    EXPECT_EQ(*cen->CentralReserve(), 3.0f);
  }
  {
    // CEN 2004 with luminance on and the hard shoulder cleared: emergency 0.
    auto cen2004 = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(cen2004->HasAEmergency(true).ok());
    ASSERT_TRUE(cen2004->Emergency(2.0f).ok());
    BatchEntries e = EntriesOf(*cen2004);
    // The batch has a hard shoulder of 2 and the entry says 3, but the switch is off. The result
    // must be 0, neither the old width nor the typed one.
    e.emergency = 3;
    e.hardShoulder = false;
    e.calc.cenMode = hv::hvModeA;
    e.qo = QStringLiteral("0.09");
    ASSERT_FALSE(searchtest::WriteAndKeep(e, *cen2004, {}));
    EXPECT_FALSE(*cen2004->HasAEmergency());
    EXPECT_EQ(*cen2004->Emergency(), 0.0f);
    // Mode A is kept here, where the CEN block above, with luminance off, ended in mode B.
    EXPECT_EQ(*cen2004->Mode(), hv::hvModeA);
    EXPECT_EQ((*cen2004->RoadSurface())->Qo(), 0.09f);
  }
}

TEST(WriteBatch, LuminairesAreOverwrittenInPlaceWhenTheCountStays) {
  hvtest::SettingsScope settings;
  // The luminaire's rotation is no member of the records: a luminaire that is
  // overwritten keeps it, one removed and added again loses it.
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  // Set on the engine's object directly because the entries can't carry it. It serves as a mark
  // that tells whether the object survived the write.
  ASSERT_TRUE((*batch->Fixtures()->Item(0))->Rotation(15).ok());
  BatchEntries e = EntriesOf(*batch);
  e.fixtures[0].Flux = 20;
  ASSERT_FALSE(searchtest::WriteAndKeep(e, *batch, {}));
  EXPECT_EQ((*batch->Fixtures()->Item(0))->Flux(), 20.0f);
  EXPECT_EQ((*batch->Fixtures()->Item(0))->Rotation(), 15.0f);

  // Two entries against one luminaire in the batch: the counts differ, so the list is built anew
  // and the first object is replaced as well, which loses the rotation.
  e.fixtures.push_back(e.fixtures[0]);
  ASSERT_FALSE(searchtest::WriteAndKeep(e, *batch, {}));
  ASSERT_EQ(batch->Fixtures()->Count(), 2);
  EXPECT_EQ((*batch->Fixtures()->Item(0))->Rotation(), 0.0f);
}

TEST(WriteBatch, ACatalogueRecordGivesItsNumberAFileRecordItsFile) {
  hvtest::SettingsScope settings;
  // The record gives a number and no file. The engine's folder for this format is pointed at the
  // test data so that the number "asym" can lead to a file there.
  ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvMATFormat, hv::Utf8ToUtf16(searchtest::CalculationData(""))).ok());
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  BatchEntries e = EntriesOf(*batch);
  // An ID other than 0 makes this a catalogue record, so its number is what gets written.
  e.fixtures[0].ID = 7;
  e.fixtures[0].Number = "asym";
  const auto failure = searchtest::WriteAndKeep(e, *batch, {});
  ASSERT_FALSE(failure) << std::hex << failure->status.value();
  const auto catalogue = *batch->Fixtures()->Item(0);
  EXPECT_EQ(catalogue->ID(), 7);
  EXPECT_EQ(catalogue->Matrix(), hv::Text(u"asym"));

  // The same luminaire object given a file record keeps no stale number.
  e.fixtures[0].ID = 0;
  e.fixtures[0].Filename = searchtest::CalculationData("isotropic.mat");
  e.fixtures[0].Number = "not written";
  // The count stays at one, so the luminaire that had the number "asym" is overwritten and not
  // replaced. The old number would survive if the write didn't deal with it.
  ASSERT_FALSE(searchtest::WriteAndKeep(e, *batch, {}));
  const auto file = *batch->Fixtures()->Item(0);
  EXPECT_EQ(file->ID(), 0);
  // The engine may leave the number unset or empty, or take it from the file name. What it must
  // not hold is the old number or the one in the record, which a file record doesn't pass on.
  EXPECT_TRUE(!file->Matrix() || file->Matrix()->empty() || *file->Matrix() == u"isotropic");
  EXPECT_NE(file->Matrix(), hv::Text(u"asym"));
  EXPECT_NE(file->Matrix(), hv::Text(u"not written"));
  EXPECT_EQ(*file->Filename(), hv::Utf8ToUtf16(searchtest::CalculationData("isotropic.mat")));
}

TEST(WriteBatch, TheConstraintFollowsApplicable) {
  hvtest::SettingsScope settings;
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  BatchEntries e = EntriesOf(*batch);
  e.applicable = true;
  // Counts the calls of the constraint writer over both writes.
  int written = 0;
  // The writer gets the constraint after it was made applicable, together with the batch's
  // standard, and fills in the limits. Its status goes back to WriteBatch as the result of this
  // step.
  ASSERT_FALSE(searchtest::WriteAndKeep(e, *batch, [&](hv::Constraint& c, hv::hvStandardType type) {
    ++written;
    EXPECT_TRUE(c.Applicable());
    EXPECT_EQ(type, hv::hvCEN2004Standard);
    return c.LAve(hv::Variant(1.0));
  }));
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(batch->Constraint()->Applicable());
  EXPECT_EQ(*batch->Constraint()->LAve()->ToFloat(), 1.0f);

  // When the constraint doesn't apply, the writer isn't called, so the counter stays at the 1 of
  // the first write. The flag itself is still written and goes from true to false.
  e.applicable = false;
  ASSERT_FALSE(searchtest::WriteAndKeep(e, *batch, [&](hv::Constraint&, hv::hvStandardType) {
    ++written;
    return hv::Status();
  }));
  EXPECT_EQ(written, 1);
  EXPECT_FALSE(batch->Constraint()->Applicable());
}

}  // namespace
