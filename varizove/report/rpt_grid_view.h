// The iso-curve or shading picture of one grid result (the report window's
// view: grid, configuration, extension, quantity; Mode 2 iso-curves, else
// shading). Everything is done when the section is made: the contouring of
// the result with the grid's stored levels (the engine's default levels
// without them) copied into the section's iso diagram; the section before,
// when it showed the same grid result, lends its contouring. A failure before the
// curves are generated fails the section's creation; from the generation on,
// a failing step is passed over.
#pragma once

#include <memory>

#include "controls/photometric/isodiagram.h"
#include "varizove/report/section_frame.h"

namespace hv {
class Contouring;
class Grid;
class Project;
}

namespace hv::reports {

class rptGridView : public Section {
 public:
  explicit rptGridView(SectionContext context);
  photometric::IsoDiagram& Diagram() const { return *diagram_; }
  // The section's contouring; none once the section has printed.
  const std::shared_ptr<hv::Contouring>& Contouring() const { return contouring_; }

 private:
  void Initialize();
  std::shared_ptr<hv::Contouring> MakeContouring(const varizove::SettingView& view,
                                                 const std::shared_ptr<hv::Project>& project,
                                                 const hv::Grid& grid) const;
  std::shared_ptr<photometric::IsoDiagram> diagram_;
  std::shared_ptr<hv::Contouring> contouring_;
};

}  // namespace hv::reports
