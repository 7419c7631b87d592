// The picture of the standard arrangement of the project: a title, a rule
// and the standard-arrangement viewer, handed the project's own standard at
// data initialisation so the picture follows the standard as it is when the
// report runs.
#pragma once

#include <memory>

#include "varizove/report/section_frame.h"

namespace hv::standardviewer {
class Viewer;
}

namespace hv::reports {

class rptStandardView : public Section {
 public:
  explicit rptStandardView(SectionContext context);
  ~rptStandardView() override;
  standardviewer::Viewer& Viewer() const { return *viewer_; }

 private:
  std::unique_ptr<standardviewer::Viewer> viewer_;
};

}  // namespace hv::reports
