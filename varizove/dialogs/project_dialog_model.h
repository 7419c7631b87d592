// The project dialog's logic without widgets: the title, description and
// designer, the attachment, and in full mode (a free project opened from the
// design tree) the calculation methods and the default extents; reading a
// project into the fields and writing them through the engine's partial
// copy. The window binds to it; tests drive it.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "varizove/dialogs/field_controller.h"

namespace hv {
class Project;
}

namespace varizove {


class ProjectDialogModel {
 public:
  static constexpr int kDescriptionTyping = 255;

  explicit ProjectDialogModel(bool activeAll);
  ProjectDialogModel(const ProjectDialogModel&) = delete;
  ProjectDialogModel& operator=(const ProjectDialogModel&) = delete;

  bool ActiveAll() const { return activeAll_; }
  // The methods and the extents are edited: a free project and ActiveAll.
  bool FullMode() const { return full_; }

  TextFieldState txtShortDescription;
  TextFieldState txtDescription;
  TextFieldState txtOwner;
  TextFieldState txtAttachment;  // shown for a free project only
  ListState cboInterpolation;  // hvInterpolationMethod - 1
  ListState cboAverage;        // hvAverageMethod - 1; hidden for a version-1.0.0 project
  std::array<NumberFieldState, 6> txtLimitUser;
  std::array<NumberFieldState, 6> txtLimitDerived;
  // Set by the user's own typing in the description, not by a read.
  bool descriptionEdited = false;
  // Runs after a read changed what shows (attachment, lists, extents).
  std::function<void()> changed;

  void Read(const hv::Project& project);
  // The fields through a partial copy into `target`; the extents are checked
  // before anything reaches it. Throws a StatusError on a refusal; answers
  // the validated copy.
  std::shared_ptr<hv::Project> Write(hv::Project& target) const;

  // False for a description the user typed to more than 255 characters.
  bool DescriptionAccepted() const;
  void CurrentUser();
  // Pick button 0 (X Min, Y Min) or 1 (X Max, Y Max); the heights stay.
  bool PickLimit(int button);

 private:
  bool activeAll_;
  bool full_ = false;
};

}  // namespace varizove
