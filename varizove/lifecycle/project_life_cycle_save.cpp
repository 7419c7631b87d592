// ProjectLifeCycle: saving, the save prompt and closing.
#include <QString>

#include "engine/hvcompute.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/life_cycle_host.h"
#include "varizove/lifecycle/life_cycle_support.h"
#include "varizove/lifecycle/project_life_cycle.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

constexpr std::int32_t kSaveTitle = 1780;
constexpr std::int32_t kSaveQuestion = 1781;

}  // namespace

// False covers no project, a failed write and a cancelled file dialog alike. AskSaveChanges hands
// this result on to CloseProject, so false also keeps the project open.
bool ProjectLifeCycle::SaveProject() {
  if (!project_) return false;
  const hv::Text& name = project_->Filename();
  // A project without a file name, null or empty, has nowhere to be written yet, so the user is
  // asked. The empty proposal makes the dialog start in the projects folder.
  if (!name || name->empty()) return SaveProjectAs(QString());
  const hv::Status saved = project_->Save(hv::hvCompoundProjectFileFormat);
  if (saved.failed()) {
    Report(WriteFailureText(saved), mdlGlobal::kError);
    return false;
  }
  return true;
}

bool ProjectLifeCycle::SaveProjectAs(const QString& proposed) {
  if (!project_) return false;
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = mdlGlobal::UIText(kSaveTitle);
  request.filter = QStringLiteral("Diririve files (*.lpf)|*.lpf");
  request.fileName = proposed;
  if (proposed.isEmpty()) request.folder = ProjectsFolder();
  request.overwritePrompt = true;
  const std::optional<QString> chosen = hv::widgets::AskFile(request);
  // Cancelling counts as not saved, but without a message, unlike a failed write.
  if (!chosen || chosen->isEmpty()) return false;

  // The engine replaces the file whole: a failed save leaves the one there.
  const hv::Status saved = project_->Save(hv::hvCompoundProjectFileFormat, hv::Text(chosen->toStdU16String()));
  if (saved.failed()) {
    Report(WriteFailureText(saved), mdlGlobal::kError);
    return false;
  }
  // Reached only after a successful write, so a path that failed enters neither the recent list
  // nor the caption.
  host_.AddRecent(*chosen);
  SetCaption(FileCaption());
  return true;
}

// True means the caller may discard the project: nothing was changed, the save succeeded, or the
// user declined it. A Yes whose save fails or is cancelled gives false, as does any answer other
// than Yes or No.
bool ProjectLifeCycle::AskSaveChanges() {
  if (!project_) return true;
  const bool changed = (batch_ && batch_->Changed()) || project_->Changed();
  if (!changed) return true;
  switch (hv::widgets::ShowMessage(mdlGlobal::UIText(kSaveQuestion), BrandName(),
                                   hv::widgets::MessageButtons::YesNoCancel, hv::widgets::MessageIcon::None)) {
    case hv::widgets::MessageAnswer::Yes:
      return SaveProject();
    case hv::widgets::MessageAnswer::No:
      return true;
    default:
      return false;
  }
}

void ProjectLifeCycle::CloseProject() {
  // Asked before anything is reset, so a refusal leaves project and window as they were. Without a
  // project the answer is true and the views are still reset.
  if (!AskSaveChanges()) return;
  host_.LoadDecimalPlaces();
  host_.ModeUndefined();
  ReleaseProject();
  LifeCycleDrawing& drawing = host_.Drawing();
  drawing.ResetOpenLoops();
  drawing.Reset();
  host_.FillNothingHierarchy();
  SetCaption(BrandName());
}

}  // namespace varizove
