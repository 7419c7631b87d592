// The logic of the luminaire-group dialog without widgets: its fields, the
// sections and help numbers each group type shows, the size rule, the target
// point and the aiming angles that derive each other, the picks, and reading
// a group with its luminaire into the fields and the browser's selection and
// writing them back. The window binds to it; tests drive it.
#pragma once

#include <array>
#include <functional>

#include "engine/project/group_luminaires.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/grid_dialog_model.h"

namespace hv {
class Fixture;
}
namespace hv::selection {
class hvFixtures;
class hvFixture;
}

namespace varizove {

// What shows of the window (the visibility table of the sections).
struct GroupSections {
  bool geometry = false;  // start position with outreach
  bool size = false;      // the size title
  bool rowX = false;
  bool rowY = false;
  bool polarRowY = false;  // the second row's captions and units are the radial ones
  bool offset = false;
  bool orientation = false;  // rotation, tilt and banking
  bool pickAngle = false;
  bool luminaire = false;  // luminaire orientation, target and the browser
  // The full window ends under the luminaire sections, the short one under
  // the General section.
  bool full = false;
};

// A field's help context and what's-this numbers; 0 while as designed.
struct FieldHelp {
  int context = 0;
  int whatsThis = 0;
  bool operator==(const FieldHelp&) const = default;
};

struct GroupHelp {
  int form = 19000;
  std::array<std::array<FieldHelp, 3>, 2> rows{};  // count, spacing, size of each row
};

class GroupDialogModel {
 public:
  GroupDialogModel();
  GroupDialogModel(const GroupDialogModel&) = delete;
  GroupDialogModel& operator=(const GroupDialogModel&) = delete;

  // ---- the fields ----
  int type = -1;  // the type list's index; -1 none (a free group)
  bool typeEnabled = true;
  CheckState chkEnabled;
  // Above 0: the engine draws no symbol of size 0.
  NumberFieldState txtScaleOfFixtureBox{mdlGlobal::Quantity::Scale};
  std::array<NumberFieldState, 3> txtStart;
  NumberFieldState txtSetBack{mdlGlobal::Quantity::Outreach};
  std::array<NumberFieldState, 2> txtCount, txtSpace, txtSize;
  NumberFieldState txtOffset{mdlGlobal::Quantity::Offset};
  std::array<NumberFieldState, 3> txtOrientation;   // the group's rotation, tilt, banking
  std::array<NumberFieldState, 3> txtFOrientation;  // the luminaire's azimuth, inclination, rotation
  int targetPlan = -1;                              // the plane list's index
  NumberFieldState txtTargetPosition{mdlGlobal::Quantity::Position};
  std::array<NumberFieldState, 3> txtTarget;

  bool EventsEnabled = true;
  GroupSections sections;
  GroupHelp help;
  // Runs after a choice that changed sections, help numbers or a list.
  std::function<void()> changed;

  // The browser's selection (not owned): read seeds it, write takes the
  // luminaire from it when it holds exactly one record.
  hv::selection::hvFixtures* fixtures = nullptr;

  // ---- the user's choices ----
  // cboType_Click: help numbers, then the sections.
  void ClickType(int index);
  // cboTargetPlan_Click.
  void ClickTargetPlan(int index);

  // ---- reading and writing ----
  // Throws a StatusError when the engine refuses a read.
  void ReadObject(const hv::GroupLuminaires& group);
  // Every field but the description and colour, the frame's; throws a
  // StatusError on a refusal.
  void WriteFields(hv::GroupLuminaires& copy) const;
  // Whether the group's refusal for want of luminaires is the one it was
  // read with (PointsRefusalAsRead), and whether the symbol's scale holds
  // what was read.
  bool PointsAsRead() const {
    return PointsRefusalAsRead(pointsRead_, PointsOf(txtCount, txtSpace), {sections.rowX, sections.rowY});
  }
  bool ScaleAsRead() const { return txtScaleOfFixtureBox.Value() == scaleRead_; }

  // ---- the rules ----
  void SetHelpContexts(int groupType);
  void ArrangeSections(int groupType);
  void ShowGroupSections(bool geometry, bool rowX, bool rowY);
  void UpdateTargetPoint();
  void UpdateAimingAngles();

  // ---- the picks: each writes its fields only when the pick succeeded ----
  bool PickStart();
  bool PickOffset();
  bool PickAngle();
  bool PickFAngle();
  bool PickTarget();

 private:
  PointValues pointsRead_;
  hv::widgets::FieldValue scaleRead_;
  void SizeRule(int row);
  // A guarded rule: nothing while events are off, events off while it runs.
  void Guarded(void (GroupDialogModel::*rule)());
  void Changed() const;
};

}  // namespace varizove
