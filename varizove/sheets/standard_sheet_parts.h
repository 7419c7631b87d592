// What the standard sheet's builders, rebuilds and edits share: the
// arrangement list of each family and the luminaire record as rows.
#pragma once

#include <span>

#include "varizove/sheets/standard_sheet.h"

namespace mdlStandard {

// One entry of an "ARR" list: the arrangement it stands for and its text.
struct ArrangementItem {
  hv::hvArrangement arrangement;
  std::int32_t text;
};
// The arrangement list of the family of `type`, position 0 first; the CIE and
// CEN list in full (a road with two directions shows the first
// kTwoDirectionItems).
std::span<const ArrangementItem> ArrangementItems(hv::hvStandardType type);
constexpr int kTwoDirectionItems = 7;
// CIE 30.2, CEN, CIE 140 and CEN 2004.
bool IsCIECENFamily(hv::hvStandardType type);
// The position of `arrangement` in the family's list, -1 when it has none.
int ArrangementPosition(hv::hvStandardType type, hv::hvArrangement arrangement);

// The first group position: the central one for Twin, else the lateral one.
hv::hvGroupPosition FirstPosition(hv::hvArrangement arrangement);

// Writes the 19 record rows of the luminaire with row suffix `suffix` ("",
// "2", "3" or "4") from `fixture`. "FFILE" is written for a luminaire not from
// the catalogue (negative ID), or always with `fileAlways`.
[[nodiscard]] hv::Status ShowLuminaire(mdlSheet::SheetGrid& grid, const hv::Fixture& fixture,
                                       const QString& suffix, bool refresh, bool fileAlways);
// The six rows of the second luminaire a user sees ("FMAT"... "FMF" with `suffix`).
[[nodiscard]] hv::Status ShowSecondLuminaireRows(mdlSheet::SheetGrid& grid, const QString& suffix,
                                                 bool refresh, bool shown);

// The open project's version is the newest one.
bool NewestVersion(const mdlSheet::SheetHost& host);

}  // namespace mdlStandard
