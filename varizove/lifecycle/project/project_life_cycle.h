// The life cycle of the main window's project: new, open, save, close and the
// save prompt, the regeneration of a standard road project and the hand-over
// of a chosen solution, and the CAD drawing attached to a project or exported
// from the view. It holds no project of its own: the open project
// (masterProject) and its solution search (masterBatch) are the window's
// session, which the life cycle makes and replaces through the window, so
// there is never a moment where two holders disagree. It keeps the New/Open
// control (hvOpen) and the window's caption, and reaches the window only
// through LifeCycleHost; questions and file dialogs go through the widget
// layer's presenter, messages to the status bar.
//
// A session made for a project connects the window's answers to its events
// at once (before a file is read into it: a standard road takes its grid
// names and road shapes from those events while it loads); the session's end
// disconnects them.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "base/status.h"
#include "varizove/lifecycle/project/open_project.h"

namespace hv {
class Project;
class StandardBatch;
}  // namespace hv

namespace mdlGlobal {
class ProjectSession;
}

namespace varizove {

class LifeCycleHost;

class ProjectLifeCycle {
 public:
  explicit ProjectLifeCycle(LifeCycleHost& host);
  ~ProjectLifeCycle();
  ProjectLifeCycle(const ProjectLifeCycle&) = delete;
  ProjectLifeCycle& operator=(const ProjectLifeCycle&) = delete;

  // The open project and its solution search, as the window's session holds
  // them; null when there is none.
  std::shared_ptr<hv::Project> masterProject() const;
  std::shared_ptr<hv::StandardBatch> masterBatch() const;
  // The caption last given to the window.
  const QString& Caption() const { return caption_; }

  OpenProject hvOpen;

  // --- Opening and creating --------------------------------------------------------------
  // Offers to save a changed project, then runs the New/Open dialog (its
  // "New" tab only with `newVisible`) and creates or opens the chosen project.
  // Reports its own failures: "Project not found" for a missing file, "Error
  // when opening project. The file may be not valid" for any other, each
  // ending with no project.
  void NewOrOpenProject(bool newVisible);
  // The same opening for a file named on the command line, without prompt or dialog.
  void OpenProjectFile(const QString& fileName);

  // --- Saving and closing ----------------------------------------------------------------
  // Saves into the project's file; a project never saved goes to SaveProjectAs
  // with no proposal. A failure is shown in the status bar as an error: false.
  // Both saves take the entries held for the search with them, as the host
  // has it (LifeCycleHost::SaveWithSearchEntries).
  bool SaveProject();
  // The save dialog, on `proposed` or, without a proposal, in the projects
  // folder; true when the project was written. Cancel is silent.
  bool SaveProjectAs(const QString& proposed);
  // Whether the caller may drop the project: nothing changed, the user
  // answered No, or the project was saved. Cancel, and a save that was
  // cancelled or failed, answer false and the project stays.
  bool AskSaveChanges();
  // After the prompt: no project, mode 0, an empty drawing and tree. A
  // failure of the CAD link or the window is thrown to the caller.
  void CloseProject();

  // --- Generation and the hand-over of a solution ----------------------------------------
  // Regenerates `project`; true when the engine's generation succeeded.
  // After a failure of a standard road whose arrangement is fixed, the first
  // configuration loses its luminaire groups. Shows nothing: GenerationStatus
  // keeps the outcome for the callers that report it.
  bool GenerateProject(const std::shared_ptr<hv::Project>& project);
  const hv::Status& GenerationStatus() const { return generation_; }
  // The solution of the solutions list's active row becomes the project's
  // standard road, regenerated, drawn and selected in the tree. Nothing
  // without a batch. Failures are shown in the status bar as errors; after a
  // failed generation the project is drawn as it stands.
  void BatchToQuick();

  // --- Attached and exported drawings ----------------------------------------------------
  // Lets the user choose a drawing and shows it with the project drawn over
  // it; the chosen file, or empty when nothing was attached (a drawing that
  // cannot be read is a warning, and the project is drawn again with the
  // drawing it already records).
  QString AttachCADFile();
  // The project drawn alone again (the result blocks too in the CAD-result
  // mode). A failure is thrown to the caller.
  void DettachCADFile();
  // Writes the whole drawing to a file the user chooses; a failure to write
  // is a warning.
  void ExportCADFile();

  // --- Release without a question ---------------------------------------------------------
  // Drops the solution search: its events disconnected, its windows closed,
  // the project left without a batch.
  [[nodiscard]] hv::Status RemoveBatch();

 private:
  // A session of `project` (with the window's answers to its events, or of
  // no project) replaces the open one.
  void InstallProject(std::shared_ptr<hv::Project> project);
  // A session of `project` with the window's answers to its events, not yet installed.
  std::unique_ptr<mdlGlobal::ProjectSession> SessionOf(std::shared_ptr<hv::Project> project);
  void InstallBatch(std::shared_ptr<hv::StandardBatch> batch);
  void SetCaption(const QString& text);
  QString FileCaption() const;
  // Creates a project of the type `key`; nothing for a key outside the table.
  void CreateProject(const QString& key);
  // Opens `fileName`; a failure is thrown.
  void OpenFile(const QString& fileName);
  // Loads the drawing the project records; false when there is one that
  // cannot be read.
  // Opens the project's attached drawing: empty when there is none or it was
  // read, else the warning that names it and the cause.
  QString LoadAttachment();
  // The clean-up after a failed open or creation; `file`: the project file
  // being opened, none for a creation.
  void OpenFailed(std::exception_ptr failure, const QString& file);
  // A message the procedure leaves in the status bar (an error or a warning).
  void Report(const QString& text, int kind);
  // The projects folder of the settings while the user can read it, else a
  // folder that exists, for this session, with a word in the status bar.
  QString ProjectsFolder();
  // The two saves of the project as the session holds it.
  bool SaveToItsFile();
  bool SaveToChosenFile(const QString& proposed);
  // Runs `save` for `file`; a damaged file there may be replaced (the user is
  // asked). Reports the failure (a refusal by size with `fileBytes`, which
  // `save` sets), or where the damaged file went; true on success.
  bool SaveReplacingDamaged(const QString& file, const std::function<hv::Status()>& save,
                            const std::uint64_t& fileBytes);

  LifeCycleHost& host_;
  QString caption_;
  hv::Status generation_;
  // Whether the running procedure has reported something.
  bool reported_ = false;
};

// The message of a drawing export that failed: "Export fail", the file and
// the cause the system gave.
QString DrawingExportFailureText(const QString& file, const hv::Status& cause);

}  // namespace varizove
