#include "varizove/services/project_session.h"

#include <utility>

namespace mdlGlobal {

ProjectSession::ProjectSession(std::shared_ptr<hv::Project> project, std::shared_ptr<hv::StandardBatch> batch)
    : project_(std::move(project)), batch_(std::move(batch)) {}

ProjectSession::~ProjectSession() { CloseSearchAssistant(); }

void ProjectSession::Batch(std::shared_ptr<hv::StandardBatch> batch) {
  if (batch == batch_) return;
  CloseSearchAssistant();
  batch_ = std::move(batch);
}

void ProjectSession::CloseSearchAssistant() {
  QDialog* assistant = std::exchange(searchAssistant_, nullptr).data();
  if (!assistant) return;
  assistant->hide();
  assistant->deleteLater();
}

}  // namespace mdlGlobal
