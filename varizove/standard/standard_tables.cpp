/*
 * Constant rows tie a standard type and a button number to an arrangement, and a few lookups read
 * them in both directions. Buttons picks the table for a type; ButtonOf searches it by arrangement
 * and RowOf indexes it by button, so the two are inverse for the rows a type has. The tables have
 * static storage, so the spans and pointers handed out stay valid for the whole run.
 */
#include "varizove/standard/standard_tables.h"

#include <array>

namespace varizove::standard {

namespace {

using namespace hv;

constexpr ButtonRow Lateral(hvArrangement a, const char* key, int tip, bool central = false) {
  return {a, hvLateral, central, key, tip};
}
constexpr ButtonRow Central(hvArrangement a, const char* key, int tip) {
  return {a, hvCentral, true, key, tip};
}
// The position is only a filler here, since free arrangements write none.
constexpr ButtonRow Free(hvArrangement a, const char* key, int tip, bool central) {
  return {a, hvLateral, central, key, tip};
}

// A row's index is its button number, and the placement code keeps its own rows in the same order.
// PlaceBS checks the button against those rows only and then dereferences RowOf, so both tables
// must change together.
constexpr std::array kBS2{
    Lateral(hvSingleSidedRight, "ARRight", 2179),
    Lateral(hvStaggeredRightWithoutCentral, "ARStaggeredRightWithout", 2146),
    Lateral(hvSingleSidedLeft, "ARLeft", 2178),
    Lateral(hvStaggeredLeftWithoutCentral, "ARStaggeredLeftWithout", 2109),
    Lateral(hvOppositeWithoutCentral, "AROppositeWithout", 2107),
    Central(hvTwin, "ARTwin", 2108),
};

constexpr std::array kBS3{
    Lateral(hvStaggeredRightWithoutCentral, "ARStaggeredRightWithout", 2146),
    Lateral(hvSingleSidedRight, "ARRight", 2138),
    Lateral(hvOppositeWithoutCentral, "AROppositeWithout", 2107),
};

// BS10 always writes its central reserve.
constexpr std::array kBS10{
    Lateral(hvOppositeWithCentral, "AROppositeWith", 2107, true),
    Central(hvTwin, "ARTwin", 2108),
};

// Order matters beyond the index: placement treats buttons 0 to 5 as roads without a reserve and 6
// to 9 as roads with one, and tests 6, 7 and 8 by number.
constexpr std::array kGeneral{
    Lateral(hvSingleSidedLeft, "ARLeft", 2137),
    Lateral(hvOppositeWithoutCentral, "AROppositeWithout", 2107),
    Lateral(hvSingleSidedRight, "ARRight", 2138),
    Lateral(hvStaggeredLeftWithoutCentral, "ARStaggeredLeftWithout", 2109),
    Lateral(hvStaggeredRightWithoutCentral, "ARStaggeredRightWithout", 2146),
    Free(hvFreeWithoutCentral, "ARFreeWithout", 2190, false),
    Central(hvTwin, "ARTwin", 2108),
    Lateral(hvOppositeWithCentral, "AROppositeWith", 2114, true),
    Lateral(hvTwinAndOpposite, "ARTwinAndOpposite", 2116, true),
    Free(hvFreeWithCentral, "ARFreeWith", 2117, true),
};

// Indexed by type minus 1; the last number must equal the length of that type's button table.
constexpr std::array<TypeSetUp, 7> kSetUps{{
    {1528, 40300, 10},  // CIE 30.2
    {1517, 40000, 6},   // BS2
    {1518, 40100, 3},   // BS3
    {1519, 40200, 2},   // BS10
    {1530, 40500, 10},  // CEN
    {1529, 40400, 10},  // CIE 140
    {1530, 40500, 10},  // CEN 2004
}};

}  // namespace

bool IsGeneralFamily(int type) {
  return type == hvCIE30_2Standard || type == hvCENStandard || type == hvCIE140Standard ||
         type == hvCEN2004Standard;
}

std::span<const ButtonRow> Buttons(int type) {
  switch (type) {
    case hvBS2Standard: return kBS2;
    case hvBS3Standard: return kBS3;
    case hvBS10Standard: return kBS10;
    default: return IsGeneralFamily(type) ? std::span<const ButtonRow>(kGeneral) : std::span<const ButtonRow>();
  }
}

// The same arrangement can have a different number per type: hvOppositeWithoutCentral gives 4 for
// BS2, 2 for BS3 and 1 for the general family.
int ButtonOf(int type, hvArrangement arrangement) {
  const auto rows = Buttons(type);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].arrangement == arrangement) return static_cast<int>(i);
  return -1;
}

const ButtonRow* RowOf(int type, int button) {
  const auto rows = Buttons(type);
  // The negative test comes first because -1, ButtonOf's answer for no match, would turn into a
  // huge index in the cast.
  if (button < 0 || static_cast<std::size_t>(button) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(button)];
}

const TypeSetUp* SetUpOf(int type) {
  if (type < 1 || type > 7) return nullptr;
  return &kSetUps[static_cast<std::size_t>(type - 1)];
}

}  // namespace varizove::standard
