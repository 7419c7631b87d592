// The class assistant's tables without widgets: class look-ups, column
// groupings, the index encoding, the requirement tables and the decimal
// helpers. Expected classes are read off the selection tables by hand.
#include "assistants/cen_tables.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace hv::cen;
using Kind = Outcome::Kind;

// One row of the look-up table. The loop passes set, t, l and pair to ShowResult and compares only
// the field that belongs to the expected kind, so a Show row ends at the class name and leaves
// hidden at its default, while Hide and Nothing rows carry an empty name that is not compared.
struct LookUp {
  const char* name;
  SetId set;
  // Traffic and ambient index, with -1 for no choice. An index already contains the offset of the
  // second pair button: t = 24 in A1 is traffic element 0 on a wet road, and l = 24 in A3 is
  // ambient element 0 with a conflict area.
  int t, l;
  // Whether a pair button is chosen. A1 and A3 give Nothing without one even when both indices are
  // valid; the A2, C1, D and E rows get their class with false.
  bool pair;
  Kind kind;
  const char* shown;                // class name for Kind::Show
  std::vector<Family> hidden = {};  // for Kind::Hide
};

TEST(CenClassTables, LookUpsGiveTheClassOrHideTheRowFamilyOrDoNothing) {
  // The rows also fix which missing choice wins. A missing or too large traffic index gives
  // Nothing, since no row is known. A valid row with a missing or too large ambient index gives
  // Hide for the families that row can lead to. A1 has 24 ambient indices, so l = 24 is the first
  // one past the end.
  const std::vector<LookUp> cases = {
      {"A1 dry first cells", SetId::A1, 0, 0, true, Kind::Show, "ME5"},
      {"A1 same cells wet", SetId::A1, 24, 0, true, Kind::Show, "MEW5"},
      {"B1 wet row 16 column I, Low normal", SetId::B1, 16, 0, true, Kind::Show, "ME6"},
      {"B1 wet row 16 column I, Medium normal", SetId::B1, 16, 2, true, Kind::Show, "ME6"},
      {"B1 wet row 16 column II is MEW", SetId::B1, 16, 1, true, Kind::Show, "MEW5"},
      {"E1 row 5 High is a CE class", SetId::E1, 5, 2, false, Kind::Show, "CE2"},
      {"E1 row 5 Low", SetId::E1, 5, 0, false, Kind::Show, "S2"},
      {"E2 row 4 High", SetId::E2, 4, 2, false, Kind::Show, "CE2"},
      {"E2 row 5 High", SetId::E2, 5, 2, false, Kind::Show, "CE2"},
      {"D1/D2 row 4 Low", SetId::D12, 4, 0, false, Kind::Show, "CE4"},
      {"D1/D2 row 4 Medium", SetId::D12, 4, 1, false, Kind::Show, "CE4"},
      {"D1/D2 row 4 High", SetId::D12, 4, 2, false, Kind::Show, "CE4"},
      {"A2 first cells", SetId::A2, 0, 0, false, Kind::Show, "ME5"},
      {"A2 wet row of the same cells", SetId::A2, 4, 0, false, Kind::Show, "MEW5"},
      {"A3 conflict area yes falls in column III", SetId::A3, 15, 24, true, Kind::Show, "ME1"},
      {"A3 conflict area yes, last index", SetId::A3, 15, 47, true, Kind::Show, "ME1"},
      {"A3 column I", SetId::A3, 15, 12, true, Kind::Show, "ME3b"},
      {"C1 first cells", SetId::C1, 0, 0, false, Kind::Show, "S6"},
      {"D3/D4 row 7 column III", SetId::D34, 7, 17, false, Kind::Show, "S1"},
      {"A1 without a pair button", SetId::A1, 0, 0, false, Kind::Nothing, ""},
      {"A3 without a pair button", SetId::A3, 0, 0, false, Kind::Nothing, ""},
      {"no traffic choice", SetId::C1, -1, 0, false, Kind::Nothing, ""},
      {"A1 traffic beyond 47", SetId::A1, 48, 0, true, Kind::Nothing, ""},
      {"A2 traffic beyond 7", SetId::A2, 8, 0, false, Kind::Nothing, ""},
      {"A1 ambient 24, dry row", SetId::A1, 0, 24, true, Kind::Hide, "", {Family::ME}},
      {"A1 no ambient choice, dry row", SetId::A1, 0, -1, true, Kind::Hide, "", {Family::ME}},
      {"A1 no ambient choice, wet row", SetId::A1, 30, -1, true, Kind::Hide, "", {Family::MEW}},
      {"B1 wet row 16 hides MEW", SetId::B1, 16, -1, true, Kind::Hide, "", {Family::MEW}},
      {"C1 no ambient choice", SetId::C1, 0, -1, false, Kind::Hide, "", {Family::S}},
      {"D1/D2 ambient 3", SetId::D12, 0, 3, false, Kind::Hide, "", {Family::CE}},
      {"D3/D4 ambient 18", SetId::D34, 0, 18, false, Kind::Hide, "", {Family::S}},
      {"E1 S row", SetId::E1, 4, -1, false, Kind::Hide, "", {Family::S}},
      {"E1 row with a CE class", SetId::E1, 5, -1, false, Kind::Hide, "", {Family::S, Family::CE}},
      {"E2 row 4", SetId::E2, 4, 3, false, Kind::Hide, "", {Family::S, Family::CE}},
  };
  for (const LookUp& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = ShowResult(c.set, c.t, c.l, c.pair);
    // The assertion ends the whole test on a wrong kind, because the name or the families of
    // another kind of outcome would say nothing useful. The trace above names the row that failed.
    ASSERT_EQ(out.kind, c.kind);
    if (c.kind == Kind::Show) {
      EXPECT_EQ(ClassName(out.shown), QString::fromLatin1(c.shown));
    }
    if (c.kind == Kind::Hide) {
      // The order of the families counts as well: rows with both must list S before CE.
      EXPECT_EQ(out.hide, c.hidden);
    }
  }
}

// A class number is the 1-based row in the family's table, not the digit in the name. ME3 and ME4
// are split into lettered classes, so ME5 is number 8, and CE begins at CE0, so CE2 is number 3.
// The parentheses around each ClassRef are needed because the macro would otherwise split its
// arguments at the comma inside the braces.
TEST(CenClassTables, ClassNumbersAreThoseTheRequirementPanelsExpect) {
  // ME5 is row 8, MEW5 row 5, CE2 row 3, S2 row 2.
  EXPECT_EQ(ShowResult(SetId::A1, 0, 0, true).shown, (ClassRef{Family::ME, 8}));
  EXPECT_EQ(ShowResult(SetId::A1, 24, 0, true).shown, (ClassRef{Family::MEW, 5}));
  EXPECT_EQ(ShowResult(SetId::B1, 16, 0, true).shown, (ClassRef{Family::ME, 9}));
  EXPECT_EQ(ShowResult(SetId::E1, 5, 2, false).shown, (ClassRef{Family::CE, 3}));
  EXPECT_EQ(ShowResult(SetId::E1, 5, 0, false).shown, (ClassRef{Family::S, 2}));
  EXPECT_EQ(ShowResult(SetId::D12, 4, 1, false).shown, (ClassRef{Family::CE, 5}));
}

// Runs through the full grid of each set, so that a hole in a class table or a class of a wrong
// family shows up even where no hand-read row looks.
TEST(CenClassTables, EveryIndexInRangeGivesAClassOfTheSetsFamilies) {
  const std::map<SetId, std::vector<Family>> families = {{SetId::A1, {Family::ME, Family::MEW}},
                                                         {SetId::A2, {Family::ME, Family::MEW}},
                                                         {SetId::A3, {Family::ME, Family::MEW}},
                                                         {SetId::B1, {Family::ME, Family::MEW}},
                                                         {SetId::B2, {Family::ME, Family::MEW}},
                                                         {SetId::C1, {Family::S}},
                                                         {SetId::D12, {Family::CE}},
                                                         {SetId::D34, {Family::S}},
                                                         {SetId::E1, {Family::S, Family::CE}},
                                                         {SetId::E2, {Family::S, Family::CE}}};
  for (const auto& [set, allowed] : families) {
    for (int t = 0; t < TrafficIndexCount(set); ++t)
      for (int l = 0; l < AmbientIndexCount(set); ++l) {
        // The pair argument is true for all sets, since A1 and A3 would otherwise give Nothing at
        // each index.
        const Outcome out = ShowResult(set, t, l, true);
        ASSERT_EQ(out.kind, Kind::Show) << Set(set).suffix << " " << t << " " << l;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), out.shown.family), allowed.end());
        // CE0, CE1 and S7 are shown but never chosen.
        const ClassRef c = out.shown;
        EXPECT_TRUE(InRange(c));
        // Numbers 1 and 2 are CE0 and CE1, so the lowest CE class that may come out is number 3,
        // CE2.
        EXPECT_FALSE(c.family == Family::CE && c.number < 3);
        EXPECT_FALSE(c.family == Family::S && c.number == 7);
      }
  }
  // Fixed counts keep the loops above from passing on an empty or shortened range. Where a pair
  // button doubles a grid the count is twice the offset: 2 x 24 traffic indices in A1, 2 x 16 in
  // B2, 2 x 24 ambient indices in A3.
  EXPECT_EQ(TrafficIndexCount(SetId::A1), 48);
  EXPECT_EQ(TrafficIndexCount(SetId::B2), 32);
  EXPECT_EQ(TrafficIndexCount(SetId::D12), 24);
  EXPECT_EQ(AmbientIndexCount(SetId::A3), 48);
  EXPECT_EQ(AmbientIndexCount(SetId::B1), 48);
  EXPECT_EQ(AmbientIndexCount(SetId::D34), 18);
  EXPECT_EQ(AmbientIndexCount(SetId::E2), 3);
}

TEST(CenClassTables, ColumnGroupingsCoverEachAmbientIndexOnce) {
  // Sizes of the groups I, II and III counted from the selection tables.
  const std::map<SetId, std::array<int, 3>> sizes = {
      {SetId::A1, {3, 6, 15}},  {SetId::A2, {3, 6, 15}},  {SetId::A3, {4, 10, 34}},
      {SetId::B1, {2, 14, 32}}, {SetId::B2, {2, 14, 32}}, {SetId::D34, {2, 8, 8}},
      {SetId::C1, {1, 1, 1}},   {SetId::D12, {1, 1, 1}},  {SetId::E1, {1, 1, 1}}};
  for (const auto& [set, expected] : sizes) {
    std::array<int, 3> counted{};
    // at() throws for a column outside 0 to 2, so an index that belongs to no group fails the test
    // instead of writing past the array. The three sizes add up to the ambient count, for example
    // 4 + 10 + 34 = 48 for A3.
    for (int l = 0; l < AmbientIndexCount(set); ++l) ++counted.at(ClassColumn(set, l));
    EXPECT_EQ(counted, expected) << Set(set).suffix;
  }
  // Members named in the groupings.
  EXPECT_EQ(ClassColumn(SetId::A1, 6), 0);
  // Sizes alone would still match if two indices changed places, so single members are checked
  // too. The groups are not runs of neighbouring indices: in A1 index 5 is in column III and index
  // 6 in column I.
  EXPECT_EQ(ClassColumn(SetId::A2, 9), 1);
  EXPECT_EQ(ClassColumn(SetId::A1, 5), 2);
  EXPECT_EQ(ClassColumn(SetId::A3, 12), 0);
  EXPECT_EQ(ClassColumn(SetId::A3, 8), 2);
  EXPECT_EQ(ClassColumn(SetId::A3, 19), 1);
  EXPECT_EQ(ClassColumn(SetId::B1, 2), 0);
  EXPECT_EQ(ClassColumn(SetId::B2, 8), 1);
  EXPECT_EQ(ClassColumn(SetId::B1, 7), 2);
  EXPECT_EQ(ClassColumn(SetId::D34, 3), 0);
  EXPECT_EQ(ClassColumn(SetId::D34, 12), 1);
  EXPECT_EQ(ClassColumn(SetId::D34, 8), 2);
  EXPECT_EQ(ClassColumn(SetId::C1, 2), 2);
}

// The offset is added to the traffic index in A1 and B1 but to the ambient index in A3. A2 has no
// doubled grid, hence 0.
TEST(CenIndexEncoding, SecondPairButtonAddsTheSizeOfTheDoubledGrid) {
  EXPECT_EQ(Set(SetId::A1).PairOffset(), 24);
  EXPECT_EQ(Set(SetId::B1).PairOffset(), 16);
  EXPECT_EQ(Set(SetId::B2).PairOffset(), 16);
  EXPECT_EQ(Set(SetId::A3).PairOffset(), 24);
  EXPECT_EQ(Set(SetId::A2).PairOffset(), 0);
  struct Case {
    int element, pair, offset, index;
  };
  // Only pair 1 adds the offset: 6 + 24 = 30. Pair 0 and -1 leave the element as it is. A missing
  // element must stay -1, because -1 + 24 = 23 would pass for a real choice.
  for (const Case& c : std::vector<Case>{{6, 1, 24, 30},   // A1 wet
                                         {0, 1, 16, 16},   // B1 wet
                                         {0, 1, 24, 24},   // A3 conflict area
                                         {6, 0, 24, 6},    // first pair button
                                         {6, -1, 24, 6},   // no pair button
                                         {-1, 1, 24, -1},  // no element
                                         {7, -1, 0, 7}}) {
    EXPECT_EQ(EncodeIndex(c.element, c.pair, c.offset), c.index)
        << c.element << " " << c.pair << " " << c.offset;
  }
}

TEST(CenSituations, CodesButtonsAndSets) {
  // Codes are matched with their case, and an unknown or empty code gives nullopt rather than some
  // default situation.
  EXPECT_EQ(SituationOfCode(QStringLiteral("D2")), 7);
  EXPECT_EQ(SituationOfCode(QStringLiteral("d2")), std::nullopt);
  EXPECT_EQ(SituationOfCode(QString()), std::nullopt);
  EXPECT_EQ(SituationOfCode(QStringLiteral("F1")), std::nullopt);
  EXPECT_EQ(SetOfSituation(6), SetId::D12);
  EXPECT_EQ(SetOfSituation(9), SetId::D34);
  // Situations 6 and 7 share the set D12, so the way back from a set to a situation needs the code
  // to tell D1 from D2.
  EXPECT_EQ(SituationOfSet(SetId::D12, QStringLiteral("D1")), 6);
  EXPECT_EQ(SituationOfSet(SetId::D12, QStringLiteral("D2")), 7);
  EXPECT_EQ(SituationOfSet(SetId::D34, QStringLiteral("D3")), 8);
  EXPECT_EQ(SituationOfSet(SetId::E2, QStringLiteral("E2")), 11);
}

// Numbers start at 1. Zero and the first number past a family's last row, such as ME 10 or CE 7,
// give an empty name instead of reading outside the table.
TEST(CenRequirementTables, ClassNamesPerNumber) {
  const std::vector<std::pair<ClassRef, const char*>> names = {
      {{Family::ME, 1}, "ME1"},  {{Family::ME, 3}, "ME3a"}, {{Family::ME, 5}, "ME3c"},
      {{Family::ME, 7}, "ME4b"}, {{Family::ME, 9}, "ME6"},  {{Family::MEW, 2}, "MEW2"},
      {{Family::CE, 1}, "CE0"},  {{Family::CE, 6}, "CE5"},  {{Family::S, 7}, "S7"},
      {{Family::ME, 10}, ""},    {{Family::MEW, 0}, ""},    {{Family::CE, 7}, ""}};
  for (const auto& [c, name] : names) EXPECT_EQ(ClassName(c), QString::fromLatin1(name));
}

// Offsets grow in steps of 225 and then stop at a family's last position: ME rows 4 to 7 give 225
// to 900, and rows 8 and 9 stay at 900. The row where scrolling starts differs, being the third
// for MEW and the fourth for the others.
TEST(CenRequirementTables, ScrollOffsetsKeepTheRowInView) {
  const std::vector<std::pair<Family, std::vector<int>>> offsets = {
      {Family::ME, {0, 0, 0, 225, 450, 675, 900, 900, 900}},
      {Family::MEW, {0, 0, 225, 450, 450}},
      {Family::CE, {0, 0, 0, 225, 225, 225}},
      {Family::S, {0, 0, 0, 225, 450, 675, 675}}};
  for (const auto& [family, expected] : offsets)
    for (int n = 1; n <= static_cast<int>(expected.size()); ++n)
      EXPECT_EQ(ScrollOffset({family, n}), expected[n - 1]) << Index(family) << " " << n;
}

TEST(CenDecimals, FormatDecimalReplacesTheFirstCommaOnly) {
  EXPECT_EQ(FormatDecimal(QStringLiteral("10"), QLatin1Char('.')), QStringLiteral("10"));
  EXPECT_EQ(FormatDecimal(QStringLiteral("0,75"), QLatin1Char('.')), QStringLiteral("0.75"));
  EXPECT_EQ(FormatDecimal(QStringLiteral("0,75"), QLatin1Char(',')), QStringLiteral("0,75"));
  // The second comma stays, which tells this apart from replacing all of them.
  EXPECT_EQ(FormatDecimal(QStringLiteral("1,2,3"), QLatin1Char('.')), QStringLiteral("1.2,3"));
  EXPECT_EQ(FormatDecimal(QStringLiteral("---"), QLatin1Char('.')), QStringLiteral("---"));
}

TEST(CenDecimals, LabelValueWritesTheNumberWithTheUsersSeparator) {
  struct Case {
    const char* caption;
    char separator;
    const char* value;
  };
  // A caption with a comma is read as a number and written anew, so "2,0" loses its zero and
  // becomes "2". A caption without one is passed through unchanged, which keeps "2.0", the dashes
  // and the wording intact.
  for (const Case& c :
       std::vector<Case>{{"---", ',', "---"},
                         {"0,35", ',', "0,35"},
                         {"2,0", ',', "2"},
                         {"7,5", ',', "7,5"},
                         {"2.0", '.', "2.0"},  // localised, no comma
                         {"0,35", '.', "0.35"},
                         {"10", ',', "10"},
                         {"performance not determined", ',', "performance not determined"}}) {
    EXPECT_EQ(LabelValue(QString::fromLatin1(c.caption), QLatin1Char(c.separator)),
              QString::fromLatin1(c.value))
        << c.caption << " with " << c.separator;
  }
}

TEST(CenDecimals, TheUsersSeparatorIsTheDefaultLocalesDecimalPoint) {
  // Holds the default locale as it was. The default is shared by the whole process, so it has to
  // be put back for the tests that run later; the checks in between are EXPECT, which do not
  // return early and skip that.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(UserDecimalSeparator(), QLatin1Char(','));
  // The second change shows that the separator is looked up at each call and not remembered from
  // the first.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_EQ(UserDecimalSeparator(), QLatin1Char('.'));
  QLocale::setDefault(before);
}

}  // namespace
