// What the project life cycle asks of the main window and of the CAD link
// that draws into the design window: the main window implements
// LifeCycleHost, and hands out the drawing through LifeCycleDrawing
// (CADLinkDrawing, cad_link_drawing.h, over the real CAD link). Tests give
// recording doubles of both.
//
// Members may throw mdlGlobal::StatusError; the life cycle's procedures trap
// or pass on what they meet as their own contracts say.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/ordinary_file.h"
#include "base/status.h"
#include "varizove/services/project_session.h"

class QWidget;

namespace hv::cad {
struct DxfImport;
}  // namespace hv::cad

namespace hv {
class IProjectEvent_;
class IStandardBatchEvents_;
class Project;
class StandardBatch;
}  // namespace hv

namespace varizove {

class ProjectAssistants;
struct SolutionsList;

// The CAD link's members the life cycle calls, and the drawing document's
// file operations.
class LifeCycleDrawing {
 public:
  virtual ~LifeCycleDrawing() = default;
  // Empties the drawing (an attached drawing included).
  virtual void Reset() = 0;
  // The project layer and text style in a drawing that lacks them.
  virtual void start() = 0;
  // Cancels the pending CAD commands.
  virtual void ResetOpenLoops() = 0;
  // Removes the project's blocks, inserts and layers; foreign entities stay.
  virtual void ClearProject() = 0;
  virtual void UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                             std::int32_t iGrid) = 0;
  virtual void Limits(float xo, float yo, float xe, float ye) = 0;
  virtual void ZoomAll() = 0;
  virtual void ZoomExtend() = 0;
  virtual void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) = 0;
  // The result blocks, and those checked in the CAD-result tree shown as
  // values ("V") or iso-curves ("I").
  virtual void GenerateResult(const std::shared_ptr<hv::Project>& project) = 0;
  virtual void RefreshResult(const std::shared_ptr<hv::Project>& project, std::string_view prefix) = 0;
  // Reads a drawing file into the document in place of what it holds: 1 when
  // it was read, any other value when it could not be (the document is then
  // left as it was). `read` tells why: a file that was not opened at all, or
  // one that was read but not taken (a large drawing may be stopped by the
  // user while it is read).
  virtual std::int32_t OpenDrawing(const QString& fileName, hv::cad::DxfImport& read) = 0;
  // Writes the whole drawing into the file; the failure's cause otherwise.
  virtual hv::Status SaveDrawing(const QString& fileName) = 0;
};

// The main window as the life cycle sees it.
class LifeCycleHost {
 public:
  virtual ~LifeCycleHost() = default;

  // The owner of the modal dialogs and assistants (may be null).
  virtual QWidget* Owner() = 0;
  // CADlnk.
  virtual LifeCycleDrawing& Drawing() = 0;
  // The two assistants of a new standard road project.
  virtual ProjectAssistants& Assistants() = 0;
  // The window's title.
  virtual void Caption(const QString& text) = 0;

  // Modes and tools.
  // Design mode (1): a full redraw, and the solutions list in front when the
  // project has a batch.
  virtual void ModeDesign(bool redrawAll, bool solutionsInFront) = 0;
  // No-project mode (0).
  virtual void ModeUndefined() = 0;
  // The window's open project, with the mode it is shown in (0 no project,
  // 1 design, 2 result, 3 report, 4 CAD result): the one place the life
  // cycle reads the project and its search from.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The one path by which the open project changes: `next` becomes the open
  // session at once; the old one leaves its mode and goes, with the windows
  // that served it, and the windows kept for the program's life are reset.
  virtual void ReplaceSession(std::unique_ptr<mdlGlobal::ProjectSession> next) = 0;
  // The open project's search becomes `batch` (null: none), `events`
  // answering its events; the windows of another search go.
  virtual void ReplaceBatch(std::shared_ptr<hv::StandardBatch> batch,
                            std::shared_ptr<hv::IStandardBatchEvents_> events) = 0;
  // The average-method choice shows the project's, not as a user edit.
  virtual void UpdateInternalAverage() = 0;
  virtual bool ToolChecked(const QString& id) const = 0;
  virtual void ToolChecked(const QString& id, bool value) = 0;

  // The project tree and the properties pane.
  virtual void FillNothingHierarchy() = 0;
  virtual void FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool solutionsInFront,
                                   bool selectStandard) = 0;
  // The node of `key` (empty: none), and its selection with the window's reaction.
  virtual QString FindNode(const QString& key) = 0;
  virtual void SelectNode(bool activateForm, const QString& node) = 0;

  // Runs `save` (a save of the project) with the entries the session holds
  // for its search taken into the search, after asking when they would drop
  // solutions it stores; the answer of `save`, or false when the user
  // declined the save.
  virtual bool SaveWithSearchEntries(const std::function<bool()>& save) = 0;

  // The solutions list: filled from a batch (an engine refusal is answered),
  // and the solution index kept in the active row's index column.
  [[nodiscard]] virtual hv::Status FillAll(const std::shared_ptr<hv::StandardBatch>& batch) = 0;
  // The list of a batch made before it is shown, apart from the list shown
  // (E_ABORT when the user cancelled it; an engine refusal is told by
  // FillMade), and its showing: a host that makes a list as it fills it
  // makes none ahead.
  virtual hv::Result<std::shared_ptr<SolutionsList>> MakeList(const std::shared_ptr<hv::StandardBatch>& /*batch*/) {
    return std::shared_ptr<SolutionsList>();
  }
  [[nodiscard]] virtual hv::Status FillMade(const std::shared_ptr<hv::StandardBatch>& batch,
                                            std::shared_ptr<SolutionsList> /*made*/) {
    return FillAll(batch);
  }
  virtual std::int32_t ActiveSolutionIndex() const = 0;

  // Settings services.
  virtual QString PathOfProjects() const = 0;
  // The engine's rounding precisions again from the settings.
  virtual void LoadDecimalPlaces() = 0;
  // The file on top of the recent-projects list.
  virtual void AddRecent(const QString& fileName) = 0;

  // The window's answers to the events of a project and of a batch, made
  // when one is installed (the session connects them). A project's handler
  // must hold no strong reference to the project.
  virtual std::shared_ptr<hv::IProjectEvent_> ProjectEvents(const std::weak_ptr<hv::Project>& project) = 0;
  virtual std::shared_ptr<hv::IStandardBatchEvents_> BatchEvents() = 0;
};

}  // namespace varizove
