/*
 * Ties the event connections of a project and its search to the session's lifetime: Advise returns
 * a cookie, and a nonzero cookie later triggers the matching Unadvise.
 */
#include "varizove/services/project_session.h"

#include <utility>

#include "engine/project/project.h"
#include "engine/standards/standard_batch.h"

namespace mdlGlobal {

ProjectSession::ProjectSession(std::shared_ptr<hv::Project> project, std::shared_ptr<hv::StandardBatch> batch,
                               std::shared_ptr<hv::IProjectEvent_> events)
    : project_(std::move(project)), batch_(std::move(batch)) {
  if (project_ && events) projectCookie_ = project_->Events().Advise(std::move(events));
}

ProjectSession::~ProjectSession() {
  DisconnectBatch();
  if (project_ && projectCookie_) project_->Events().Unadvise(projectCookie_).ignore();
}

void ProjectSession::Batch(std::shared_ptr<hv::StandardBatch> batch,
                           std::shared_ptr<hv::IStandardBatchEvents_> events) {
  if (batch == batch_ && !events) return;
  // Must run while `batch_` still holds the old search, whose events issued the cookie.
  DisconnectBatch();
  if (batch != batch_) entries_.reset();
  batch_ = std::move(batch);
  if (batch_ && events) batchCookie_ = batch_->Events().Advise(std::move(events));
}

void ProjectSession::DisconnectBatch() {
  if (batch_ && batchCookie_) batch_->Events().Unadvise(batchCookie_).ignore();
  // Cleared so that a repeated call, such as the destructor's, does not disconnect twice.
  batchCookie_ = 0;
}

}  // namespace mdlGlobal
