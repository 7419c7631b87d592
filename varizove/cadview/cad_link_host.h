// What the CAD link reads of the main window and its design window: the
// pending pick, the open project (with its mode), the check state of the
// CAD-result tree's nodes and the smoothing of iso-curves. The main
// window implements it; tests hand the CAD link a stand-in.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "varizove/services/project_session.h"

namespace varizove {

class CADLinkHost {
 public:
  virtual ~CADLinkHost() = default;
  // The design window waits for the user to pick points in the view.
  virtual bool PickMode() const = 0;
  // The open project, its search and its mode.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The node of that key of the CAD-result tree is checked (state 1 or 2).
  virtual bool IsNodeChecked(const QString& key) const = 0;
  // Iso-curves are smoothed (splines).
  virtual bool Smoothing() const = 0;
};

}  // namespace varizove
