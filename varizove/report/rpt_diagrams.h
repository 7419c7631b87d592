// The photometric diagrams of one luminaire in the report: its intensity
// curves in four or six C-planes with, when the 70-80-90 check is on, its
// glare-intensity class, and its utilisation curve with its efficiencies.
// Each section reads the photometric file itself into a matrix of its own
// when its detail band is formatted; a failure there leaves the diagram as
// far as it got.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"
#include "varizove/report/section_frame.h"

namespace hv {
class Matrix;
}

namespace hv::reports {

class rptPolarDiagram : public Section {
 public:
  explicit rptPolarDiagram(SectionContext context);
  photometric::PolarDiagram& Diagram() const { return *diagram_; }

 private:
  void FormatDetail();
  std::shared_ptr<photometric::PolarDiagram> diagram_;
};

class rptKDiagram : public Section {
 public:
  explicit rptKDiagram(SectionContext context);
  photometric::KDiagram& Diagram() const { return *diagram_; }

 private:
  void FormatDetail();
  std::shared_ptr<photometric::KDiagram> diagram_;
};

// The C-planes of the curves, in curve order: 0, 180, 90, 270 and, when
// `category` has bit 0 or 1, the plane of the maximum intensity (rounded to
// whole degrees, halves to even) and its opposite 180 - a (+ 360 below 0).
std::vector<float> ReportPolarPlanes(std::int32_t category, float azimuthOfMaximum);

// The class text the report prints for the four maxima at 70, 80, 90 and 95
// degrees: "G6" to "G1", else "Can't be classified".
QString ReportGlareClass(double i70, double i80, double i90, double i95);

}  // namespace hv::reports
