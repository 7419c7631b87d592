// What the CAD link reads of the main window and its design window: the
// pending pick, the application mode, the check state of the CAD-result
// tree's nodes, the current project and the smoothing of iso-curves. The main
// window implements it; tests hand the CAD link a stand-in.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace hv {
class Project;
}

namespace varizove {

class CADLinkHost {
 public:
  virtual ~CADLinkHost() = default;
  // The design window waits for the user to pick points in the view.
  virtual bool PickMode() const = 0;
  // 0 no project, 1 design, 2 result, 3 report, 4 CAD result.
  virtual std::int32_t ApplicationMode() const = 0;
  // The node of that key of the CAD-result tree is checked (state 1 or 2).
  virtual bool IsNodeChecked(const QString& key) const = 0;
  // The current project; null when none is open.
  virtual std::shared_ptr<hv::Project> masterProject() const = 0;
  // Iso-curves are smoothed (splines).
  virtual bool Smoothing() const = 0;
};

}  // namespace varizove
