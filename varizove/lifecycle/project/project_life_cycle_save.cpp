// ProjectLifeCycle: saving, the save prompt and closing.
#include <QString>

#include "engine/hvcompute.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/lifecycle/project/life_cycle_support.h"
#include "varizove/lifecycle/project/project_life_cycle.h"
#include "varizove/services/app_state.h"
#include "varizove/services/damaged_file.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

constexpr std::int32_t kSaveTitle = 1780;
constexpr std::int32_t kSaveQuestion = 1781;

}  // namespace

bool ProjectLifeCycle::SaveProject() {
  if (!project_) return false;
  const hv::Text& name = project_->Filename();
  if (!name || name->empty()) return SaveProjectAs(QString());
  return SaveReplacingDamaged(QString::fromStdU16String(*name), [this] {
    return project_->Save(hv::hvCompoundProjectFileFormat);
  });
}

bool ProjectLifeCycle::SaveReplacingDamaged(const QString& file, const std::function<hv::Status()>& save) {
  hv::Status saved = save();
  QString keptAs;
  if (mdlGlobal::RefusedAsDamaged(saved)) {
    const mdlGlobal::DamagedReplacement replaced = mdlGlobal::ReplaceDamaged(file, saved, save);
    saved = replaced.status;
    keptAs = replaced.keptAs;
  }
  if (saved.failed()) {
    Report(WriteFailureText(saved), mdlGlobal::kError);
    return false;
  }
  if (!keptAs.isEmpty()) Report(mdlGlobal::KeptAsideText(file, keptAs), mdlGlobal::kInformation);
  return true;
}

bool ProjectLifeCycle::SaveProjectAs(const QString& proposed) {
  if (!project_) return false;
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = mdlGlobal::UIText(kSaveTitle);
  request.filter = QStringLiteral("Diririve files (*.lpf)|*.lpf");
  request.defaultExtension = QStringLiteral("lpf");
  request.fileName = proposed;
  if (proposed.isEmpty()) request.folder = ProjectsFolder();
  request.overwritePrompt = true;
  const std::optional<QString> chosen = hv::widgets::AskFile(request);
  if (!chosen || chosen->isEmpty()) return false;

  // The engine replaces the file whole: a failed save leaves the one there.
  if (!SaveReplacingDamaged(*chosen, [&] {
        return project_->Save(hv::hvCompoundProjectFileFormat, hv::Text(chosen->toStdU16String()));
      }))
    return false;
  host_.AddRecent(*chosen);
  SetCaption(FileCaption());
  return true;
}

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
