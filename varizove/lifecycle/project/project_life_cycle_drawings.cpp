// ProjectLifeCycle: the regeneration of a standard road, the hand-over of a
// chosen solution, and the attached and exported CAD drawings.
#include <QCoreApplication>
#include <QString>

#include "engine/hvcompute.h"
#include "platform/cad/dxf.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/lifecycle/project/life_cycle_support.h"
#include "varizove/lifecycle/project/project_life_cycle.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

constexpr std::int32_t kExportTitle = 1612;
constexpr std::int32_t kAttachTitle = 1742;
constexpr std::int32_t kExportFailed = 6101;
constexpr std::int32_t kDxfOnly = 9508;
constexpr std::int32_t kCadResultMode = 4;
// Drawings are DXF only: there is no DWG library on this platform.
constexpr char kDrawingFilter[] = " (*.dxf)|*.dxf";

hv::widgets::FileRequest DrawingRequest(hv::widgets::FileDialogKind kind, std::int32_t title,
                                        const QString& folder) {
  hv::widgets::FileRequest request;
  request.kind = kind;
  request.title = mdlGlobal::UIText(title);
  request.filter = mdlGlobal::UIText(9663, QStringLiteral("DXF files")) + QString::fromLatin1(kDrawingFilter);
  request.defaultExtension = QStringLiteral("dxf");
  request.folder = folder;
  request.overwritePrompt = kind == hv::widgets::FileDialogKind::Save;
  request.mustExist = kind == hv::widgets::FileDialogKind::Open;
  return request;
}

}  // namespace

bool ProjectLifeCycle::GenerateProject(const std::shared_ptr<hv::Project>& project) {
  if (!project) {
    generation_ = hv::Code::E_POINTER;
    return false;
  }
  generation_ = project->Generate();
  if (generation_.ok()) return true;
  // The groups of a fixed arrangement no longer match its road; the free
  // arrangements' groups are the user's own.
  Attempt([&] {
    if (!project->IsAStandard() || project->Configurations()->Count() == 0) return;
    const hv::hvArrangement arrangement = StandardOf(*project)->Arrangement();
    if (arrangement == hv::hvFreeWithoutCentral || arrangement == hv::hvFreeWithCentral) return;
    mdlGlobal::ValueOrThrow(project->Configurations()->Item(0))->GroupsLuminaires()->RemoveAll().ignore();
  });
  return false;
}

void ProjectLifeCycle::BatchToQuick() {
  const auto project = masterProject();
  const auto batch = masterBatch();
  if (!batch || !project) return;
  try {
    const std::int32_t index = host_.ActiveSolutionIndex();
    const bool wasStandard = project->IsAStandard();
    mdlGlobal::ThrowIfFailed(project->IsAStandard(true));
    mdlGlobal::ThrowIfFailed(batch->CopyTo2(index, StandardOf(*project).get()));
    LifeCycleDrawing& drawing = host_.Drawing();
    drawing.ClearProject();
    const bool generated = GenerateProject(project);
    // Drawn even when the generation failed: the view never loses the project.
    drawing.UpdateProject(project, 0, true, -1);
    if (generated) drawing.ZoomAllGridsOrSpacing(project);
    if (!wasStandard) host_.FillDesignHierarchy(project, false, true);
    host_.SelectNode(true, host_.FindNode(QStringLiteral("STD")));
    if (!generated) mdlGlobal::ShowMessage(mdlGlobal::EngineErrorText(generation_), mdlGlobal::kError);
  } catch (...) {
    mdlGlobal::ShowMessage(mdlGlobal::FailureText(std::current_exception()), mdlGlobal::kError);
  }
}

QString ProjectLifeCycle::AttachCADFile() {
  const std::optional<QString> chosen = hv::widgets::AskFile(
      DrawingRequest(hv::widgets::FileDialogKind::Open, kAttachTitle, ProjectsFolder()));
  QCoreApplication::processEvents();
  if (!chosen || chosen->isEmpty()) return {};
  bool unreadable = false;
  hv::cad::DxfImport read;
  try {
    const mdlGlobal::WaitCursor wait;
    LifeCycleDrawing& drawing = host_.Drawing();
    drawing.ResetOpenLoops();
    drawing.Reset();
    const std::int32_t answer = drawing.OpenDrawing(*chosen, read);
    drawing.start();
    unreadable = answer != 1;
    // The view shows the project again, over the drawing it already records.
    const auto project = masterProject();
    if (unreadable && project) (void)LoadAttachment();
    drawing.UpdateProject(project, 0, true, -1);
    drawing.ZoomAll();
  } catch (...) {
    return {};
  }
  if (unreadable) {
    // Stopped by the user: nothing to say.
    if (read.cause != hv::cad::DxfCause::Stopped)
      mdlGlobal::ShowMessage(DrawingFailureText(*chosen, read), mdlGlobal::kWarning);
    return {};
  }
  if (const QString notDrawn = NotDrawnText(read); !notDrawn.isEmpty())
    mdlGlobal::ShowMessage(notDrawn, mdlGlobal::kInformation);
  return *chosen;
}

void ProjectLifeCycle::DettachCADFile() {
  LifeCycleDrawing& drawing = host_.Drawing();
  drawing.ResetOpenLoops();
  drawing.Reset();
  const auto project = masterProject();
  drawing.UpdateProject(project, 0, true, -1);
  if (host_.Session().Mode() == kCadResultMode) {
    drawing.GenerateResult(project);
    drawing.RefreshResult(project, host_.ToolChecked(QStringLiteral("ID_CADValues")) ? "V" : "I");
  }
  drawing.ZoomAll();
}

void ProjectLifeCycle::ExportCADFile() {
  const std::optional<QString> chosen = hv::widgets::AskFile(
      DrawingRequest(hv::widgets::FileDialogKind::Save, kExportTitle, ProjectsFolder()));
  if (!chosen || chosen->isEmpty()) return;
  hv::Status written = hv::Code::E_FAIL;
  try {
    written = host_.Drawing().SaveDrawing(*chosen);
  } catch (...) {
  }
  // Cancelled by the user in the progress window: nothing written, nothing to say.
  if (written == hv::Code::E_ABORT) return;
  if (written.failed()) mdlGlobal::ShowMessage(DrawingExportFailureText(*chosen, written), mdlGlobal::kWarning);
}

QString DrawingExportFailureText(const QString& file, const hv::Status& cause) {
  // The message names the file and why it was not written, so that the user
  // knows what to mend.
  const QString why = cause == hv::Code::E_INVALIDARG ? mdlGlobal::UIText(kDxfOnly) : WriteFailureReason(cause);
  return mdlGlobal::UIText(kExportFailed) + QStringLiteral(" : \"%1\" : %2").arg(file, why);
}

}  // namespace varizove
