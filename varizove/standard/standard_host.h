// What the standard-road assistant uses of the program around it: the main
// window's open project (with its mode), its settings, its button pictures and photometry
// chooser, the property sheet, the tools, the project tree, the project life
// cycle and the CAD link. The main window implements it; tests record it.
#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/status.h"
#include "selection/fixture.h"
#include "varizove/services/project_session.h"

namespace hv {
class Project;
}
namespace hv::selection {
class hvFixtureManager;
}

namespace varizove::standard {

class StandardAssistantHost {
 public:
  virtual ~StandardAssistantHost() = default;

  // --- The main window --------------------------------------------------------
  // The open project and its mode.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  virtual bool ViewSR() const = 0;
  // The picture of a key of the main window's button images (ilsButton); a
  // null pixmap for a key it lacks.
  virtual QPixmap ButtonPicture(const QString& key) const = 0;
  // The catalogue, for the reflection tables and their Qo, and the setting
  // RTableByDefault.
  virtual std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager() const = 0;
  virtual QString RTableByDefault() const = 0;
  virtual void ActivateFullControl() = 0;
  // The photometry chooser opened on `current` (nothing preselected when its
  // ID is 0), owned by the main window: the one record chosen, or nothing.
  virtual std::optional<hv::selection::hvFixture> ChooseMatrix(const hv::selection::hvFixture& current) = 0;
  virtual void ShowHelpContext(int context) = 0;
  // Lets the window messages that wait run (after OK closed the form).
  virtual void ProcessPendingEvents() = 0;

  // --- The properties pane and the project tree -------------------------------
  // The standard-project sheet of the properties pane: the main window runs
  // mdlStandard::FillStandardProperties on its grid.
  virtual hv::Status FillStandardProperties(hv::Project& project, int mode) = 0;
  virtual void FillConfigurationHierarchy(hv::Project& project, bool active) = 0;

  // --- The project life cycle: the generation's status, a success for True ----
  virtual hv::Status GenerateProject(hv::Project& project) = 0;

  // --- The CAD link -------------------------------------------------------------
  virtual void ClearProject() = 0;
  virtual void UpdateProject(hv::Project& project, std::int32_t configuration, bool all, std::int32_t grid) = 0;
  virtual void ZoomAllGridsOrSpacing(hv::Project& project) = 0;
  virtual void Refresh() = 0;
};

}  // namespace varizove::standard
