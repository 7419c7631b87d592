// What belongs to the one open project: the project and its solution search,
// the mode the main window shows it in, and the windows that serve this
// project alone (the batch assistant). One is made when a project is created
// or opened and destroyed when it is closed or replaced, so nothing of a
// project outlives it into the next; the windows that live as long as the
// program are reset when the main window replaces it.
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace hv {
class Project;
class StandardBatch;
}  // namespace hv

namespace mdlGlobal {

class ProjectSession {
 public:
  // No project: the undefined mode.
  ProjectSession() = default;
  explicit ProjectSession(std::shared_ptr<hv::Project> project, std::shared_ptr<hv::StandardBatch> batch = {});
  // The project's own windows go with it (at the next turn of the event loop,
  // as one may still be handling an event).
  ~ProjectSession();
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  const std::shared_ptr<hv::Project>& Project() const { return project_; }
  const std::shared_ptr<hv::StandardBatch>& Batch() const { return batch_; }
  // The project's search added or removed; the batch assistant of another
  // batch goes.
  void Batch(std::shared_ptr<hv::StandardBatch> batch);

  // 0 no project, 1 design, 2 result, 3 report, 4 CAD result; written only by
  // the main window's mode switches.
  std::int32_t Mode() const { return mode_; }
  void Mode(std::int32_t mode) { mode_ = mode; }

  // The batch assistant of this project's search while it is loaded (shown,
  // or hidden after a run that ended in error); null otherwise.
  QPointer<QDialog>& SearchAssistant() { return searchAssistant_; }

 private:
  void CloseSearchAssistant();

  std::shared_ptr<hv::Project> project_;
  std::shared_ptr<hv::StandardBatch> batch_;
  std::int32_t mode_ = 0;
  QPointer<QDialog> searchAssistant_;
};

}  // namespace mdlGlobal
