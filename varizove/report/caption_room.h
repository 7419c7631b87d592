// Captions that print whole where their row has room for them.
#pragma once

namespace hv::report {
class Report;
}

namespace hv::reports {

// After every format of each band of `section`: a one-line caption before
// its value (a label that does not wrap, with a field on its row) wider than
// its box takes, in this
// order, the free room beside it toward its alignment (a right-aligned one
// to the left and then up to its value, a centred one both ways, a
// left-aligned one to the right), keeping a tenth of an inch from the ink of
// the texts beside it; then room made by moving what stands after it on its
// row toward the page's right edge; then by moving what stands before it
// toward the left edge. A table's column caption (no field on its row) takes
// only the room no other frame of its row holds, moves nothing and is
// shortened only where its section asks for it. Only what a row's caption
// still lacks is shortened with "…". Each printing starts from the
// frames the section set.
void GiveCaptionsTheirRoom(report::Report& section);

}  // namespace hv::reports
