#include "varizove/dialogs/project_dialog_model.h"

#include <bit>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/project/extras.h"
#include "engine/project/project.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace {

constexpr char kVersionWithoutAverage[] = "1.0.0";

float Value(hv::Result<float> value) {
  mdlGlobal::ThrowIfFailed(value.status());
  return *value;
}

// The six default extents of `from` set on `to` at once, so that none of
// them is checked against an opposite extent that is about to change.
void CopyLimits(const hv::Project& from, hv::Project& to) {
  mdlGlobal::ThrowIfFailed(to.SetLimitsByDefault(
      Value(from.LimitByDefault(hv::xMin)), Value(from.LimitByDefault(hv::yMin)), Value(from.LimitByDefault(hv::zMin)),
      Value(from.LimitByDefault(hv::xMax)), Value(from.LimitByDefault(hv::yMax)), Value(from.LimitByDefault(hv::zMax))));
}

// Whether `to` already holds what the copy `from` carries back to it: the
// texts and the six default extents, to the bit. The engine marks a project
// changed at every extent it is given, the same or not.
bool HoldsAlready(const hv::Project& from, const hv::Project& to) {
  if (from.ShortDescription() != to.ShortDescription() || from.Description() != to.Description() ||
      from.Owner() != to.Owner())
    return false;
  for (std::int32_t type = hv::xMin; type <= hv::zMax; ++type)
    if (std::bit_cast<std::uint32_t>(Value(from.LimitByDefault(type))) !=
        std::bit_cast<std::uint32_t>(Value(to.LimitByDefault(type))))
      return false;
  return true;
}

}  // namespace

ProjectDialogModel::ProjectDialogModel(bool activeAll) : activeAll_(activeAll) {
  for (auto& field : txtLimitUser) field = NumberFieldState(mdlGlobal::Quantity::Position);
  for (auto& field : txtLimitDerived) field = NumberFieldState(mdlGlobal::Quantity::Position, true);
  txtAttachment.visible = false;
}

void ProjectDialogModel::Read(const hv::Project& project) {
  full_ = activeAll_ && !project.IsAStandard();
  txtShortDescription.Write(FromText(project.ShortDescription()));
  txtDescription.Write(FromText(project.Description()));
  descriptionEdited = false;
  if (!project.IsAStandard()) {
    txtAttachment.visible = true;
    if (project.Extras() && project.Extras()->Count() > 0) {
      if (auto attachment = project.Extras()->At(0)) txtAttachment.Write(FromText(attachment->AsText()));
    }
  }
  txtOwner.Write(FromText(project.Owner()));
  cboInterpolation.enabled = full_;
  cboInterpolation.Choose(int(project.InterpolationMethod()) - 1);
  cboAverage.visible = FromText(project.Version()) != QLatin1String(kVersionWithoutAverage);
  cboAverage.enabled = full_;
  cboAverage.Choose(int(project.AverageMethod()) - 1);
  if (full_) {
    for (std::int32_t i = 0; i < 6; ++i) {
      if (auto limit = project.LimitByDefault(i)) txtLimitUser[std::size_t(i)].Write(*limit);
      const auto derived = project.Limit(i);
      if (derived && *derived) {
        txtLimitDerived[std::size_t(i)].Write(**derived);
      } else {
        txtLimitDerived[std::size_t(i)].Empty();
      }
    }
  }
  if (changed) changed();
}

std::shared_ptr<hv::Project> ProjectDialogModel::Write(hv::Project& target) const {
  std::shared_ptr<hv::Project> copy = hv::Project::Create();
  mdlGlobal::ThrowIfFailed(target.CopyPartialTo(copy.get()));
  // The partial copy writes the extents one by one against the copy's own
  // defaults and drops refusals: the copy takes the project's six whole.
  CopyLimits(target, *copy);
  mdlGlobal::ThrowIfFailed(copy->ShortDescription(TextAsEdited(copy->ShortDescription(), txtShortDescription.Text())));
  mdlGlobal::ThrowIfFailed(copy->Description(TextAsEdited(copy->Description(), txtDescription.Text())));
  mdlGlobal::ThrowIfFailed(copy->Owner(TextAsEdited(copy->Owner(), txtOwner.Text())));
  if (activeAll_ && !copy->IsAStandard()) {
    // The extents are checked before anything reaches the project.
    std::array<float, 6> typed{};
    for (std::size_t i = 0; i < 6; ++i) typed[i] = FieldNumber(txtLimitUser[i]);
    mdlGlobal::ThrowIfFailed(copy->SetLimitsByDefault(typed[0], typed[1], typed[2], typed[3], typed[4], typed[5]));
    // A list without a selection leaves its method as it is.
    if (cboInterpolation.Index() >= 0) {
      mdlGlobal::ThrowIfFailed(
          target.InterpolationMethod(static_cast<hv::hvInterpolationMethod>(cboInterpolation.Index() + 1)));
    }
    if (cboAverage.Index() >= 0) {
      mdlGlobal::ThrowIfFailed(target.AverageMethod(static_cast<hv::hvAverageMethod>(cboAverage.Index() + 1)));
    }
  }
  // An Ok with nothing changed leaves the project as it was, not marked changed.
  if (!HoldsAlready(*copy, target)) {
    mdlGlobal::ThrowIfFailed(copy->CopyPartialTo(&target));
    CopyLimits(*copy, target);
  }
  mdlGlobal::ThrowIfFailed(copy->Validate());
  return copy;
}

bool ProjectDialogModel::DescriptionAccepted() const {
  return !descriptionEdited || txtDescription.Text().size() <= kDescriptionTyping;
}

void ProjectDialogModel::CurrentUser() { txtOwner.Write(mdlGlobal::WindowsUserName()); }

bool ProjectDialogModel::PickLimit(int button) {
  float x = 0, y = 0, z = 0;
  if (!mdlGlobal::PickPoint(x, y, z, true)) return false;
  const std::size_t first = 3 * std::size_t(button);
  txtLimitUser[first].Write(x);
  txtLimitUser[first + 1].Write(y);
  return true;
}

}  // namespace varizove
