// The check of a project before a mode that needs calculated results: every
// object that cannot be calculated, or would be calculated to no purpose,
// gives one line marked as an error or a warning. Plain C++: the caller shows
// the lines.
#pragma once

#include <string>

#include "base/status.h"

namespace hv {
class Project;
namespace texts {
class TextObject;
}
}  // namespace hv

namespace varizove {

struct ProjectValidation {
  // UTF-8 lines "Kind : message" or "Kind : (Object id) message", each ending
  // in CR LF; empty when nothing was found.
  std::string messages;
  bool warnings = false;
  bool errors = false;
};

// Walks the project's grids, observers, configurations and luminaire groups in
// that order, with the texts of `language`. Changes nothing in the project. An
// engine refusal met on the way ends the walk and is the answer.
[[nodiscard]] hv::Result<ProjectValidation> ValidateProject(const hv::Project& project,
                                                            const hv::texts::TextObject& language);

}  // namespace varizove
