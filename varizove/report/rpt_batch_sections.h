// The first sections of the solution printout that read the search (the
// context's batch) themselves: its standard and road, and the constraint it
// was screened by.
#pragma once

#include "varizove/report/section_frame.h"

namespace hv::reports {

// The standard's name, the pictures of the arrangement, the driving side and
// the traffic, the lane, road, central reserve, hard shoulder and surface
// rows and, for CEN, CIE 140 and CEN 2004, the calculation boxes. Only what
// the engine answers for the batch's standard and arrangement is read.
class rptStandardBatch : public Section {
 public:
  explicit rptStandardBatch(SectionContext context);
};

// The constraint of the search: its category and, by standard, the required
// values with their tolerances in two blocks of rows (and the hard-shoulder
// panel of CEN 2004) that close up to the rows of the standard.
class rptStandardBatch3 : public Section {
 public:
  explicit rptStandardBatch3(SectionContext context);
};

}  // namespace hv::reports
