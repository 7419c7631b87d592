// The widths a table's columns take on a page, worked out by hand.
#include <gtest/gtest.h>

#include "platform/report/table_fit.h"

namespace hv::report {
namespace {

// Checks FitColumns against column widths worked out by hand, one case for each way a page can be
// too wide, just right or too narrow. In the cases a column's three numbers act as its least
// width, the width that shows it whole and its laid-out width.
struct FitCase {
  const char* name;
  std::vector<FitColumn> columns;
  double width;
  std::vector<double> widths;
};

TEST(TableFit, ColumnsShareThePageInTheirOrderOfNeed) {
  // For the two names, the layout takes 200 + 200 of 1400 and leaves 1000. The shorter name lacks
  // 800 to reach 1000 and gets it first; the remaining 200 bring the other to 400.
  const FitCase cases[] = {
      {"fits as laid out: the layout stays", {{300, 300, 400}, {500, 800, 900}, {400, 400, 600}}, 2500, {400, 900, 600}},
      {"more room than laid out: nothing grows past its design",
       {{300, 300, 400}, {500, 800, 900}},
       5000,
       {400, 900}},
      {"a caption wider than its column takes its width", {{300, 300, 400}, {900, 900, 600}}, 2000, {400, 900}},
      {"a name whole with the room the figures do not need: 900 free, 200 from 100 and 200 to spare",
       {{300, 300, 400}, {500, 2000, 900}, {400, 400, 600}},
       2800,
       {400 - 200.0 / 3, 2000, 600 - 400.0 / 3}},
      {"a name the page cannot make whole takes the free room alone",
       {{300, 300, 400}, {500, 2000, 900}, {400, 400, 600}},
       2500,
       {400, 1500, 600}},
      {"short of the layout: 1000 free shared by what each lacks, 500 and 1000",
       {{500, 500, 1000}, {500, 500, 1500}},
       2000,
       {500 + 1000.0 / 3, 500 + 2000.0 / 3}},
      {"two names: the shorter whole first, the other takes what is left",
       {{200, 1000, 200}, {200, 1400, 200}},
       1400,
       {1000, 400}},
      {"narrower than the least widths: each keeps its least", {{600, 600, 600}, {700, 900, 700}}, 1000, {600, 700}},
  };
  for (const FitCase& c : cases) {
    const std::vector<double> widths = FitColumns(c.columns, c.width);
    // Guards the indexing below: a missing column stops the test before an element past the end is
    // read.
    ASSERT_EQ(widths.size(), c.widths.size()) << c.name;
    // Some expected widths are thirds, which a double cannot hold exactly, hence the tolerance.
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << c.name << ", column " << i;
  }
}

}  // namespace
}  // namespace hv::report
