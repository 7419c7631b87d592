// The site photometry record sheet of one grid and configuration: the ILE
// values of the 5 x 3 test points with blank boxes for the measured values,
// the test grid's height and maintenance factor, the value beneath the
// luminaire and the certification lines. Its texts are fixed English texts
// whatever the report language.
#pragma once

#include "varizove/report/section_frame.h"

namespace hv::reports {

// Members `iGrid` and `iCfg`. Every cell that can be read is filled; when a
// read fails (fewer test points, values not computed) the other cells stay
// blank and the failure goes to the run's error list.
class rptSheet : public Section {
 public:
  explicit rptSheet(SectionContext context);
};

}  // namespace hv::reports
