// What belongs to the one open project: the project and its solution search,
// the window's answers to their events, and the mode the main window shows
// the project in. One is made when a project is created or opened and
// destroyed when it is closed or replaced, so nothing of a project outlives
// it into the next; the main window holds the one open session and replaces
// it through one path, which also closes the windows that served the old
// project and resets those that live as long as the program.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace hv {
class IProjectEvent_;
class IStandardBatchEvents_;
class Project;
class StandardBatch;
}  // namespace hv

namespace mdlGlobal {

class ProjectSession {
 public:
  // No project: the undefined mode.
  ProjectSession() = default;
  // `events`, when given, answer the project's events for as long as this
  // session holds it: connected before anything is read into the project (a
  // standard road takes its grid names and road shapes from them while it
  // loads).
  explicit ProjectSession(std::shared_ptr<hv::Project> project, std::shared_ptr<hv::StandardBatch> batch = {},
                          std::shared_ptr<hv::IProjectEvent_> events = {});
  // Disconnects the answers; the engine objects go with their last owner.
  ~ProjectSession();
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  const std::shared_ptr<hv::Project>& Project() const { return project_; }
  const std::shared_ptr<hv::StandardBatch>& Batch() const { return batch_; }
  // The project's search added or removed: the answers to the old one's
  // events disconnected, `events` (when given) connected to the new one.
  void Batch(std::shared_ptr<hv::StandardBatch> batch, std::shared_ptr<hv::IStandardBatchEvents_> events = {});
  // Entries the user gave the search that it does not hold (a search that
  // was cancelled or failed keeps its own): a copy of the search but its
  // solutions, kept until a save or a completed search takes them, the
  // user declines them, or the search goes. Null when there are none.
  const std::shared_ptr<hv::StandardBatch>& SearchEntries() const { return entries_; }
  void SearchEntries(std::shared_ptr<hv::StandardBatch> entries) { entries_ = std::move(entries); }

  // 0 no project, 1 design, 2 result, 3 report, 4 CAD result; written only by
  // the main window's mode switches.
  std::int32_t Mode() const { return mode_; }
  void Mode(std::int32_t mode) { mode_ = mode; }

 private:
  void DisconnectBatch();

  std::shared_ptr<hv::Project> project_;
  std::shared_ptr<hv::StandardBatch> batch_;
  std::shared_ptr<hv::StandardBatch> entries_;
  std::uint32_t projectCookie_ = 0;
  std::uint32_t batchCookie_ = 0;
  std::int32_t mode_ = 0;
};

}  // namespace mdlGlobal
