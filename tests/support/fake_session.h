// The open project a stand-in for the main window hands out: the project,
// search and mode the test set last, in one session that is made again
// whenever the test gives it another project (as the main window replaces
// its session with the project).
#pragma once

#include <cstdint>
#include <memory>

#include "varizove/services/project_session.h"

namespace hvtest {

class FakeSession {
 public:
  mdlGlobal::ProjectSession& Of(const std::shared_ptr<hv::Project>& project,
                                const std::shared_ptr<hv::StandardBatch>& batch = {}, std::int32_t mode = 1) const {
    if (!session_ || session_->Project() != project)
      session_ = std::make_unique<mdlGlobal::ProjectSession>(project, batch);
    session_->Batch(batch);
    session_->Mode(mode);
    return *session_;
  }

 private:
  mutable std::unique_ptr<mdlGlobal::ProjectSession> session_;
};

}  // namespace hvtest
