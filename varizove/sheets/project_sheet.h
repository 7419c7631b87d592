// The project sheet and the two project-wide operations beside it: emptying
// the project and turning a standard road project into a free one.
#pragma once

#include "engine/project/project.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlProject {

// What the project sheet needs of the main window beyond SheetHost. The main
// window implements it once; tests record it.
class ProjectLinks {
 public:
  virtual ~ProjectLinks() = default;
  // The toolbar's average choice follows the project.
  virtual void UpdateInternalAverage() = 0;
  // The CAD drawing limits.
  virtual void Limits(float xMin, float yMin, float xMax, float yMax) = 0;
  // Rebuilds the design tree (which also empties the property grid).
  virtual void FillDesignHierarchy(hv::Project& project, bool SelectBatch, bool SelectSTD) = 0;
  // Redraws the project in the CAD view.
  virtual void UpdateProject(hv::Project& project, std::int32_t iCfg, bool all, std::int32_t iGrid) = 0;
  // Whether the result rows show the SR.
  virtual bool ViewSR() = 0;
};

[[nodiscard]] hv::Status FillProjectProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                               ProjectLinks& links, hv::Project* project, int mode);
void ModifyProjectProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, ProjectLinks& links,
                           hv::Project& project, const QString& Key, const QVariant& NewValue,
                           bool& Cancel);
// Failures go to the caller.
[[nodiscard]] hv::Status EmptyProject(ProjectLinks& links, hv::Project& project);
// Each failing step is shown in the status bar and the next step still runs.
void QuickToSuper(mdlSheet::SheetHost& host, ProjectLinks& links, hv::Project& project);

}  // namespace mdlProject
