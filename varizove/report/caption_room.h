// Captions that print whole where their row has room for them.
#pragma once

namespace hv::report {
class Report;
}

namespace hv::reports {

// After every format of each band of `section`: a one-line caption before
// its value (a label that does not wrap and ends in ":"; a table's column
// captions keep to their columns) wider than its box takes the free room of its row
// beside it (to the left when it is right-aligned, to the right when it is
// left-aligned, both ways when centred), up to the next shown control on its
// row or the page's print width, keeping a thin space; only what still does
// not fit is shortened with "…". What the section itself sets in its format
// starts each printing afresh.
void GiveCaptionsTheirRoom(report::Report& section);

}  // namespace hv::reports
