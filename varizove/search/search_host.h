// What the batch assistant and the run of its search ask of the main window:
// the open project (its batch), the assistant that belongs to that batch,
// the settings the window shows, its tools,
// its progress window, the solutions window and the properties pane, the
// project's saving, and the hold of user input while a search runs. The main
// window implements it; tests use a recording stand-in.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

#include "base/status.h"
#include "varizove/services/project_session.h"

class QDialog;
class QWidget;

namespace hv {
class StandardBatch;
namespace widgets {
class ImageList;
}
namespace selection {
class hvFixtureManager;
}
}  // namespace hv

namespace varizove {

class SearchAssistantHost {
 public:
  virtual ~SearchAssistantHost() = default;

  // --- The main window's state ---
  virtual QWidget* MainWindow() = 0;
  // The open project and its batch.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The entries the session holds for its search (ProjectSession::SearchEntries).
  virtual void SearchEntries(std::shared_ptr<hv::StandardBatch> entries) = 0;
  // The batch assistant of the open project's search while it is loaded
  // (shown, or hidden after a run that ended in error); null otherwise. The
  // window keeps it beside the session and closes it when the search or the
  // project goes.
  virtual QDialog* SearchAssistant() const = 0;
  virtual void SearchAssistant(QDialog* assistant) = 0;
  // masterProject.Filename: empty for a project never saved.
  virtual QString ProjectFilename() const = 0;
  virtual QString ConstraintsFilename() const = 0;
  virtual bool ViewSR() const = 0;
  virtual bool ViewI708090() const = 0;
  virtual QString PathOfCatalog() const = 0;
  virtual QString PathOfPictures() const = 0;
  virtual QString RTableByDefault() const = 0;
  virtual std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager() const = 0;
  // ilsButton: the pictures of the driving, way and arrangement buttons.
  virtual const hv::widgets::ImageList* ButtonImages() const = 0;

  // --- Tools ---
  virtual void ToolEnabled(const QString& tool, bool enabled) = 0;

  // --- The search ---
  // The progress window, modeless over the main window, painted at once; its
  // Cancel sets AbortCalculation.
  virtual void ShowProgressWindow() = 0;
  virtual void UnloadProgressWindow() = 0;
  virtual bool& AbortCalculation() = 0;
  virtual void StartTime(const QDateTime& time) = 0;
  // While held, mouse and key input reaches no window but the progress
  // window; painting goes on.
  virtual void HoldInput(bool hold) = 0;

  // --- The windows the run fills ---
  // frmSolutions.FillAll with the batch.
  [[nodiscard]] virtual hv::Status FillSolutions(const std::shared_ptr<hv::StandardBatch>& batch) = 0;
  // ShowBatchStatistics into the properties pane's browser.
  [[nodiscard]] virtual hv::Status ShowStatistics(const std::shared_ptr<hv::StandardBatch>& batch) = 0;

  // --- The project ---
  [[nodiscard]] virtual hv::Status SaveProject() = 0;
  [[nodiscard]] virtual hv::Status SaveProjectAs(const QString& proposedName) = 0;
};

}  // namespace varizove
