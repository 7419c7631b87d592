// The pictures of the design view in the report: the results of one quantity
// on one grid (or a range of grids) drawn by the CAD link (rptGridView2), and
// the plan, 3D or current view of one configuration (rptCADView). Each
// borrows the design view for its detail band and gives it back as it found
// it on every path, a failing step included; without a design view the
// picture stays empty.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

#include "varizove/report/section_frame.h"

namespace hv::reports {

// Twice the screen pixels of a frame of `twips`, rounded to the nearest
// whole pixel, halves to even.
int PicturePixels(int twips, double twipsPerPixel);

class rptGridView2 : public Section {
 public:
  explicit rptGridView2(SectionContext context);
  // The number pattern of the quantity the CAD link writes values with.
  const QString& Pattern() const { return pattern_; }

 private:
  void FormatDetail();
  QString pattern_;
};

class rptCADView : public Section {
 public:
  explicit rptCADView(SectionContext context);

 private:
  void FormatDetail();
};

}  // namespace hv::reports
