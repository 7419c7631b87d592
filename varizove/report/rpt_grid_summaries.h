// The grid summaries of the project report: one quantity of one grid over
// the enabled configurations, and every quantity of one grid in the only
// configuration. Minimum, maximum and average print with the quantity's
// precision, the two ratios (percent, from the engine) with PE.
#pragma once

#include <cstdint>

#include "varizove/report/section_frame.h"

namespace hv::reports {

// Members `eCode`, `iGrid`, `iExt`: one row per enabled configuration.
class rptSummaryGridClc : public Section {
 public:
  explicit rptSummaryGridClc(SectionContext context);

 private:
  std::int32_t counter_ = 0;
};

// Member `iGrid`: one row per quantity the grid computes, in a fixed order:
// illuminance, luminance, intensity, hemispherical, semi-cylindrical per
// direction, radial per camera of the project, ILE.
class rptSummaryGridMonoClc : public Section {
 public:
  explicit rptSummaryGridMonoClc(SectionContext context);

 private:
  std::int32_t step_ = 0;
  std::int32_t quantity_ = 0;
  std::int32_t counter_ = 0;
};

}  // namespace hv::reports
