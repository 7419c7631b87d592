// How the columns of a printed table share the width of the page: every
// column gets what it must show (its caption, its widest figure, its longest
// word) and, as far as the page has room, its laid-out width; a name then
// gets the room to print whole where the page can give it, taken from what
// the columns of figures do not need. A table that fits as laid out keeps
// its layout.
#pragma once

#include <vector>

namespace hv::report {

// The width a page's content keeps from the left margin, in twips: the
// widest row the reports lay out (the solution lists' rule), short of the
// print width so that no table runs flush with the page footer's frame.
inline constexpr int kContentWidth = 10368;
// Where the project report's page header rule ends, in twips from the left
// margin: a table printed under it that is fitted to the page ends there, as
// the page's column does.
inline constexpr int kRuledWidth = 10233;

struct FitColumn {
  double least = 0;   // what must show whole: a caption, a figure, the longest word
  double wanted = 0;  // its longest text on one line (a name whole); at most least for a column of figures
  double design = 0;  // its laid-out width
};

// The columns' widths within `width`:
// 1. every column its least width;
// 2. each towards its design width, a shortfall of room shared in
//    proportion to what each column lacks;
// 3. each name its wanted width, the one that lacks least first, where the
//    room left and what the other columns hold above their least widths
//    make it whole (taken from them in proportion to that);
// 4. what room is left to the names still cut, in proportion to what they
//    lack: a name that cannot print whole takes nothing from the figures.
// Where even the least widths pass `width`, the columns keep them: the
// caller's table then shortens what it can.
std::vector<double> FitColumns(const std::vector<FitColumn>& columns, double width);

}  // namespace hv::report
