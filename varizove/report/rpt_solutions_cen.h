// The solution lists of the EN 13201 and CIE 140 searches: the luminance
// list (luminance, lanes, TI, SR and the hard shoulder of a CEN 2004 road)
// and the illuminance list (horizontal, vertical, hemispherical and
// semi-cylindrical), each printing only the columns of what the search
// calculates, closed up from the overhang column on, with a row number.
#pragma once

#include "varizove/report/rpt_solution_lists.h"

namespace hv::reports {

class rptSolutionsCEN1 : public rptSolutionsList {
 public:
  explicit rptSolutionsCEN1(SectionContext context);
};

class rptSolutionsCEN2 : public rptSolutionsList {
 public:
  explicit rptSolutionsCEN2(SectionContext context);
};

}  // namespace hv::reports
