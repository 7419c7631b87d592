// The values table of one grid-result view: the values of one quantity on
// one grid and configuration, laid out like the grid, one block of at most
// 15 columns (14 beside the longitudinal column) from the view's Offset.
// Only the first block prints the title band with the summaries; only the
// last prints the longitudinal column. Everything but the record counter and
// the cells' texts is fixed when the section is made, from its copy of the
// report window's view.
#pragma once

#include <cstdint>

#include "varizove/report/section_frame.h"

namespace hv::reports {

class rptGridResult : public Section {
 public:
  explicit rptGridResult(SectionContext context);

  bool ShowUL() const { return bShowUL; }
  bool ShowUT() const { return bShowUT; }
  std::int32_t Columns() const { return lColumns; }
  bool LastBlock() const { return bLastBlock; }
  const QString& CoordFormat() const { return sCoordFormat; }

 private:
  bool bShowUL = false;
  bool bShowUT = false;
  std::int32_t lColumns = 0;
  bool bLastBlock = false;
  QString sCoordFormat;
};

// The maintenance factor of the luminaire of configuration `cfg` nearest to
// the grid's point below the luminaire (strictly nearer wins, the first on
// ties, none from 1,000,000 on); 0 when there is none or a read fails.
float NearestLuminaireMF(const hv::Project& project, std::int32_t grid, std::int32_t cfg);

}  // namespace hv::reports
