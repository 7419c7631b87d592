// The columns of the solutions list as a pure function of the batch's
// standard, lanes, directions, calculations and hard shoulder, and of whether
// SR is shown. Expected layouts are counted by hand from the column tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "solutions_support.h"
#include "varizove/solutions/frm_solutions_model.h"

namespace {

using namespace varizove::solutions;
using hvtest::English;

// Calculation bits, combined with | into the fourth field of ColumnInputs. The braces used below
// give, in order, the standard, the lanes, whether there are two directions, the calculations and
// the hard shoulder.
constexpr std::int32_t kLum = hv::hvSTDLuminance;
constexpr std::int32_t kHor = hv::hvSTDHorizontalIlluminance;
constexpr std::int32_t kVert = hv::hvSTDVerticalIlluminance;
constexpr std::int32_t kTI = hv::hvSTDTI;
constexpr std::int32_t kSR = hv::hvSTDSR;

// The headers, "|" between them; hidden columns in brackets.
QString Headers(const std::vector<SolutionColumn>& columns) {
  QStringList out;
  for (const SolutionColumn& c : columns) {
    // A column carries its header unresolved, and the lookup passed in turns it into text, so the
    // layout itself depends on no language.
    const QString text = Resolve(c.header, English);
    out << (c.hidden ? QLatin1Char('[') + text + QLatin1Char(']') : text);
  }
  return out.join(QLatin1Char('|'));
}

// The sort choices as "text@column number". A column without a sort text adds nothing, so the
// numbers can have gaps.
QString Sorts(const std::vector<SolutionColumn>& columns) {
  QStringList out;
  for (const SolutionColumn& c : columns)
    if (c.sort) out << Resolve(*c.sort, English) + QLatin1Char('@') + QString::number(c.number);
  return out.join(QLatin1Char('|'));
}

// The base fixture loads the English texts before each test body runs. Resolve(…, English) relies
// on them.
class Columns : public hvtest::SolutionsTest {};

TEST_F(Columns, EachStandardGivesItsLayout) {
  // The separators belong to lead and trail, so a middle is written without outer bars. With an
  // empty middle the two bars would meet as "O/H||Matrix", which is why the comparison then drops
  // the first character of trail.
  const QString lead = "Spacing|Height|Inc|O/H|";
  const QString trail = "|Matrix|Flux (klm)|MF|[Index]|[Description]";
  struct Case {
    const char* name;
    ColumnInputs in;
    QString middle;
  };
  // The first case counts as 4 leading columns + 13 in the middle = 17, and the trailing five make
  // 22. Hard shoulder columns depend on the calculations as well as on the flag: luminance brings
  // LAveH, Uo(L) hs and Ul(L) hs, TI brings TI(hs), and horizontal illuminance brings none.
  const Case cases[] = {
      {"CEN 2004, 2 lanes, hard shoulder: 17 before the trailing five",
       {hv::hvCEN2004Standard, 2, false, kLum | kHor | kTI | kSR, true},
       "LAve|Uo|Ul1|Ul2|EMin|EAve|EUo|TI|SR|LAveH|Uo(L) hs|Ul(L) hs|TI(hs)"},
      {"CEN without any calculation", {hv::hvCENStandard, 2, false, 0, false}, ""},
      {"CIE 30.2, one direction: TI at n + 10",
       {hv::hvCIE30_2Standard, 2, false, 0, false}, "EMin|EAve|EUo|LAve|Uo|Ul1|Ul2|TI|SR"},
      {"CIE 30.2, two directions: TI at n + 12",
       {hv::hvCIE30_2Standard, 2, true, 0, false}, "EMin|EAve|EUo|LAve|Uo|Ul1|Ul2|LAve2|Uo2|TI|SR"},
      {"CIE 30.2 with 0 lanes: no Ul", {hv::hvCIE30_2Standard, 0, false, 0, false}, "EMin|EAve|EUo|LAve|Uo|TI|SR"},
      {"BS2 has one Ul whatever the lanes", {hv::hvBS2Standard, 3, false, 0, false}, "LAve|Uo|Ul|TI|SR"},
      {"BS3", {hv::hvBS3Standard, 0, false, 0, false}, "EMin|EAve"},
      {"BS10, 3 lanes", {hv::hvBS10Standard, 3, false, 0, false}, "LAve|Uo|Ul1|Ul2|Ul3|LAveH|UoH|UlH|TI"},
      {"CEN 2004 hard shoulder with TI, no luminance", {hv::hvCEN2004Standard, 2, false, kHor | kTI, true},
       "EMin|EAve|EUo|TI|TI(hs)"},
      {"CEN 2004 hard shoulder with luminance, no TI", {hv::hvCEN2004Standard, 1, false, kLum, true},
       "LAve|Uo|Ul1|LAveH|Uo(L) hs|Ul(L) hs"},
      {"CEN 2004 without hard shoulder", {hv::hvCEN2004Standard, 1, false, kLum | kTI, false}, "LAve|Uo|Ul1|TI"},
      {"CIE 140 semi-cylindrical pairs C1 and C2", {hv::hvCIE140Standard, 1, false, hv::hvSTDHemiCylindric, false},
       "EMin C1|EAve C1|EMin C2|EAve C2"},
      {"CEN semi-cylindrical pairs at 0 and 180 degrees", {hv::hvCENStandard, 1, false, hv::hvSTDHemiCylindric, false},
       "EMin (Scy) 0°|EAve (Scy) 0°|EMin (Scy) 180°|EAve (Scy) 180°"},
      {"CIE 140 has no vertical or hemispherical group",
       {hv::hvCIE140Standard, 1, false, kVert | hv::hvSTDHemiSpheric | kTI, false}, "TI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto columns = SolutionColumns(c.in, true);
    // The result is optional, so it has to be checked before the dereferences that follow.
    ASSERT_TRUE(columns);
    EXPECT_EQ(Headers(*columns), lead + c.middle + (c.middle.isEmpty() ? trail.mid(1) : trail));
    // The index column is always the second-to-last.
    EXPECT_EQ((*columns)[columns->size() - 2].quantity, Quantity::Index);
    // Numbers count from 1 without gaps, hidden columns included, because they address grid
    // columns, whereas the vector counts from 0.
    for (std::size_t i = 0; i < columns->size(); ++i) EXPECT_EQ((*columns)[i].number, static_cast<int>(i) + 1);
  }
}

TEST_F(Columns, CountsAndPlacesOfTheWorkedCases) {
  // Counts hidden columns too. The result is dereferenced unchecked, so this is only for standards
  // that have a layout.
  auto count = [](ColumnInputs in) { return static_cast<int>(SolutionColumns(in, true)->size()); };
  // CEN 2004 worked case: L = 17, 22 columns, index column 21.
  const auto cen2004 = *SolutionColumns({hv::hvCEN2004Standard, 2, false, kLum | kHor | kTI | kSR, true}, true);
  EXPECT_EQ(cen2004.size(), 22u);
  // Position 20 in the vector is column 21, and position 16 below is column 17, the last one
  // before the trailing five.
  EXPECT_EQ(cen2004[20].quantity, Quantity::Index);
  EXPECT_EQ(cen2004[16].quantity, Quantity::TI2);
  // CIE 30.2: n + d + 16; BS2 14; BS3 11; BS10 n + 15; CEN without calculation 9.
  for (int n : {0, 1, 4}) {
    // Nine columns are common to these layouts, 4 leading and 5 trailing. CIE 30.2 adds EMin,
    // EAve, EUo, LAve, Uo, TI and SR, which makes 16, and one Ul per lane. A second direction adds
    // LAve2 and Uo2, hence n + 18.
    EXPECT_EQ(count({hv::hvCIE30_2Standard, n, false, 0, false}), n + 16);
    EXPECT_EQ(count({hv::hvCIE30_2Standard, n, true, 0, false}), n + 18);
    EXPECT_EQ(count({hv::hvBS10Standard, n, false, 0, false}), n + 15);
  }
  EXPECT_EQ(count({hv::hvBS2Standard, 2, false, 0, false}), 14);
  EXPECT_EQ(count({hv::hvBS3Standard, 0, false, 0, false}), 11);
  EXPECT_EQ(count({hv::hvCENStandard, 2, false, 0, false}), 9);
  // An undefined standard gives no layout at all, not an empty one, even with a calculation bit
  // set.
  EXPECT_FALSE(SolutionColumns({hv::hvUndefinedStandard, 2, false, kLum, false}, true));
}

TEST_F(Columns, SortListInColumnOrderWithoutIndexDescriptionAndHiddenSR) {
  const ColumnInputs in{hv::hvCEN2004Standard, 1, false, kLum | kTI | kSR, false};
  const auto shown = *SolutionColumns(in, true);
  EXPECT_EQ(Sorts(shown), "Spacing@1|Height@2|Inc@3|O/H@4|LAve@5|Uo@6|Ul1@7|TI@8|SR@9|Matrix@10|Flux (klm)@11|MF@12");
  // Without SR shown the column keeps its place, hidden, and leaves the list.
  const auto hidden = *SolutionColumns(in, false);
  EXPECT_EQ(Headers(hidden), "Spacing|Height|Inc|O/H|LAve|Uo|Ul1|TI|[SR]|Matrix|Flux (klm)|MF|[Index]|[Description]");
  // Matrix is now the ninth entry but still sorts column 10. The number must be the grid column
  // and not the place in the list, or every choice after the hidden SR would sort the wrong
  // column.
  EXPECT_EQ(Sorts(hidden), "Spacing@1|Height@2|Inc@3|O/H@4|LAve@5|Uo@6|Ul1@7|TI@8|Matrix@10|Flux (klm)@11|MF@12");
}

TEST_F(Columns, CenSortsTheExtraIlluminancesWithShortSuffixes) {
  // Two vertical, two hemispherical and four semi-cylindrical columns fill 5 to 12, so Matrix
  // lands on 13.
  const std::int32_t extra = kVert | hv::hvSTDHemiSpheric | hv::hvSTDHemiCylindric;
  const auto cen = *SolutionColumns({hv::hvCENStandard, 1, false, extra, false}, true);
  const auto cen2004 = *SolutionColumns({hv::hvCEN2004Standard, 1, false, extra, false}, true);
  // The two standards share their headers and differ only in the sort texts, so a sort text can't
  // be derived from its header.
  EXPECT_EQ(Headers(cen), Headers(cen2004));
  EXPECT_EQ(Sorts(cen), "Spacing@1|Height@2|Inc@3|O/H@4|EMin V@5|EAve V@6|EMin S@7|EAve S@8|EMin C1@9|EAve C1@10|"
                        "EMin C2@11|EAve C2@12|Matrix@13|Flux (klm)@14|MF@15");
  EXPECT_EQ(Sorts(cen2004), "Spacing@1|Height@2|Inc@3|O/H@4|EMin (Vert)@5|EAve (Vert)@6|EMin (HSph)@7|"
                            "EAve (HSph)@8|EMin (Scy) 0°@9|EAve (Scy) 0°@10|EMin (Scy) 180°@11|"
                            "EAve (Scy) 180°@12|Matrix@13|Flux (klm)@14|MF@15");
}

TEST_F(Columns, CellsOfASolution) {
  // The decimals of a cell come from these settings: SR takes the first and EUo the second.
  // Different values show up a mix-up between them.
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionSR, 2).ok());
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionPE, 1).ok());
  const auto columns = *SolutionColumns({hv::hvCEN2004Standard, 0, false, kHor | kSR, false}, true);
  // There is no check for a missing quantity, so ask only for those in this layout: kHor brings
  // the illuminances with EUo, and kSR brings SR.
  auto column = [&](Quantity q) {
    return *std::find_if(columns.begin(), columns.end(), [&](const SolutionColumn& c) { return c.quantity == q; });
  };
  auto fixture = hv::Fixture::Create();
  ASSERT_TRUE(fixture->Matrix(hv::Text(u"K-7")).ok());
  auto s = hv::Solution::Create();
  s->EMin_(3);
  s->EAve_(12);
  s->SR_(-1);  // no surround ratio
  // The solution is read afresh on each call, so the later changes to s show in the next cell. The
  // 41 is the index handed in, which the Index cell must return unchanged.
  auto cell = [&](Quantity q) { return *CellOf(column(q), *s, *fixture, 41); };
  // A negative SR gives a cell without a value, not -1 or 0, but the cell still keeps its
  // decimals.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cell(Quantity::SR).value));
  EXPECT_EQ(cell(Quantity::SR).decimals, 2);
  EXPECT_EQ(std::get<double>(cell(Quantity::EUoRatio).value), 25.0);  // 100 x 3 / 12
  EXPECT_EQ(cell(Quantity::EUoRatio).decimals, 1);
  EXPECT_EQ(std::get<double>(cell(Quantity::Index).value), 41.0);
  EXPECT_EQ(cell(Quantity::Index).kind, hv::widgets::CellKind::Integer);
  EXPECT_EQ(std::get<QString>(cell(Quantity::Matrix).value), "K-7");
  EXPECT_EQ(cell(Quantity::Matrix).kind, hv::widgets::CellKind::Text);
  s->SR_(0.5f);
  EXPECT_EQ(std::get<double>(cell(Quantity::SR).value), 0.5);
  // No average worth the name: 0, not a division by it.
  s->EAve_(0.0001f);
  // Dividing regardless would show 100 x 3 / 0.0001, about three million.
  EXPECT_EQ(std::get<double>(cell(Quantity::EUoRatio).value), 0.0);
}

// The search rounds a figure to the settings' precision before it compares
// it: 0.46 passes an SR of 0.5 with one decimal. The list shows such a figure
// one decimal finer than its requirement and marks its cell; a figure that
// meets the requirement outright, or fails it even rounded, is not marked.
TEST_F(Columns, AFigureThatMeetsItsRequirementOnlyOnceRoundedIsMarked) {
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionSR, 1).ok());
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionPE, 0).ok());
  std::vector<hvtest::Made> made(3);
  made[0].uo = 39.6f;  // 40 once rounded
  made[1].uo = 40.0f;
  made[2].uo = 39.4f;  // 39 once rounded
  auto batch = hvtest::MadeBatch(hv::hvCEN2004Standard, kLum | kSR, {{u"M", u"Lamp", 1000}}, made);
  const float sr[] = {0.46f, 0.5f, 0.44f};
  // Made has no SR field, so the ratios are set on the finished batch. Items count from 0.
  for (int i = 0; i < 3; ++i) (*(*batch->Solutions())->Item(i))->SR_(sr[i]);
  ASSERT_TRUE(batch->Constraint()->Applicable(true).ok());
  ASSERT_TRUE(batch->Constraint()->SR(hv::Variant(0.5f)).ok());
  ASSERT_TRUE(batch->Constraint()->Uo(hv::Variant(40.0f)).ok());
  // The figures are made up, so the batch must go on treating them as current after the constraint
  // is set. The next line makes sure of that before the rows are written.
  batch->ResetRecalculate(false);
  ASSERT_FALSE(batch->Recalculate());

  // The inputs are read from the batch, so the columns fit the type, lanes and calculations that
  // MadeBatch gave it.
  const auto columns = *SolutionColumns(*ReadColumnInputs(*batch), true);
  hv::widgets::SpreadModel grid;
  WriteColumns(grid, columns, English);
  ASSERT_TRUE(WriteRows(grid, columns, *batch).ok());
  const auto number = [&](Quantity q) {
    return std::find_if(columns.begin(), columns.end(), [&](const SolutionColumn& c) { return c.quantity == q; })
        ->number;
  };
  const int srColumn = number(Quantity::SR), uoColumn = number(Quantity::Uo);
  // In batch order: 0.46 and 39.6 pass only as 0.5 and 40, 0.5 and 40 pass as they stand, and 0.44
  // and 39.4 round to 0.4 and 39 and fail.
  const bool marked[] = {true, false, false};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(grid.Cell(srColumn, r).back == kRoundedColour, marked[r - 1]);
    EXPECT_EQ(grid.Cell(uoColumn, r).back == kRoundedColour, marked[r - 1]);
    // The extra decimal applies to the whole column, marked or not: 1 + 1 for SR and 0 + 1 for Uo.
    EXPECT_EQ(grid.Cell(srColumn, r).decimals, 2);
    EXPECT_EQ(grid.Cell(uoColumn, r).decimals, 1);
  }
  // With the single decimal of the setting this would read 0.5, and nothing would explain the
  // mark.
  EXPECT_EQ(grid.Text(srColumn, 1), "0.46");
  EXPECT_EQ(grid.Text(uoColumn, 1), "39.6");
}

// Lane column k shows lane k, the lane k-th from y = 0: under left-hand
// driving the solution keeps that lane's Ul last (its lane-centre grid is
// made last); under right-hand driving, and for BS10, in lane order.
TEST_F(Columns, LaneColumnKShowsLaneK) {
  struct Case {
    hv::hvStandardType type;
    hv::hvDriving driving;
    std::vector<std::int32_t> rows;
  };
  // With three lanes under left-hand driving, column k reads entry 3 - k: column 1 takes entry 2,
  // the last one kept, and column 3 takes entry 0.
  const Case cases[] = {{hv::hvCEN2004Standard, hv::hvLeftDriving, {2, 1, 0}},
                        {hv::hvCIE30_2Standard, hv::hvLeftDriving, {2, 1, 0}},
                        {hv::hvCEN2004Standard, hv::hvRightDriving, {0, 1, 2}},
                        {hv::hvBS10Standard, hv::hvLeftDriving, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " driving " << c.driving);
    // CEN 2004 has Ul columns only with the luminance bit. CIE 30.2 and BS10 have them without any
    // calculation.
    ColumnInputs in{c.type, 3, false, kLum, false};
    in.driving = c.driving;
    const auto columns = *SolutionColumns(in, false);
    std::vector<std::int32_t> rows;
    for (const SolutionColumn& column : columns)
      if (column.quantity == Quantity::Ul) rows.push_back(column.lane);
    // Compares number and order together. BS10 also has a UlH column, which must carry another
    // quantity than Ul, or a fourth entry would appear here.
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
