#include "varizove/lifecycle/project/cad_link_drawing.h"

#include <QCursor>
#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/ordinary_file.h"
#include "platform/cad/dxf.h"
#include "platform/jobs/job.h"
#include "platform/widgets/job_window.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

namespace varizove {
namespace {

// User-interface texts: the title of the export's file dialog, and "Cancel".
constexpr std::int32_t kExportTitle = 1612;
constexpr std::int32_t kCancel = 61;
// "%1 of %2 entities"
constexpr std::int32_t kEntityCount = 9433;
constexpr std::int32_t kReadingTitle = 9842;

bool IsDwgName(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive);
}

std::filesystem::path LocalPath(const QString& fileName) {
  return std::filesystem::path(fileName.toStdString());
}

}  // namespace

void CADLinkDrawing::Reset() { link_.Reset(); }
void CADLinkDrawing::start() { link_.start(); }
void CADLinkDrawing::ResetOpenLoops() { link_.ResetOpenLoops(); }
void CADLinkDrawing::ClearProject() { link_.ClearProject(); }

void CADLinkDrawing::UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                                   bool all, std::int32_t iGrid) {
  link_.UpdateProject(project, iCfg, all, iGrid);
}

void CADLinkDrawing::Limits(float xo, float yo, float xe, float ye) { link_.Limits(xo, yo, xe, ye); }
void CADLinkDrawing::ZoomAll() { link_.ZoomAll(); }
void CADLinkDrawing::ZoomExtend() { link_.ZoomExtend(); }

void CADLinkDrawing::ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) {
  link_.ZoomAllGridsOrSpacing(project);
}

void CADLinkDrawing::GenerateResult(const std::shared_ptr<hv::Project>& project) {
  link_.GenerateResult(project);
}

void CADLinkDrawing::RefreshResult(const std::shared_ptr<hv::Project>& project, std::string_view prefix) {
  if (!link_.Host()) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  link_.RefreshResult(*link_.Host(), project, prefix);
}

std::int32_t CADLinkDrawing::OpenDrawing(const QString& fileName, hv::cad::DxfImport& read) {
  read = {};
  read.cause = hv::cad::DxfCause::NotADrawing;
  hv::cad::Control* control = link_.View();
  if (!control || IsDwgName(fileName)) return 0;
  const std::filesystem::path path = LocalPath(fileName);
  std::error_code unknown;
  // A small file is read here and measured by the scan: what costs little
  // is read on the window's thread; the rest, and every large file, on a job.
  auto bytes = std::make_shared<std::string>();
  if (const std::uintmax_t size = std::filesystem::file_size(path, unknown);
      unknown || size < hv::cad::kLargeDrawingBytes) {
    // What is no ordinary file is refused here, as the reader would.
    if (const hv::FileRefusal refused = hv::ReadOrdinaryFile(path, hv::kMaxDrawingBytes, *bytes);
        refused != hv::FileRefusal::None) {
      read.refusal = refused;
      read.cause = hv::cad::DxfCause::None;
      return 0;
    }
    if (hv::cad::DxfReadWork(*bytes) < hv::cad::kLargeDrawingWork) {
      read = hv::cad::ImportDxfText(*bytes, control->Drawing());
      return read.read ? 1 : 0;
    }
  } else {
    bytes.reset();  // read by the job
  }
  // Read into a drawing of the job's own, which takes the view's place here,
  // on the window's thread, once it is whole.
  const auto fresh = std::make_shared<hv::cad::Document>();
  hv::widgets::JobWindowTexts texts;
  texts.objectName = QStringLiteral("frmDxfImport");
  texts.title = mdlGlobal::UIText(kReadingTitle, QStringLiteral("Reading the CAD file"));
  texts.count = mdlGlobal::UIText(kEntityCount, QStringLiteral("%1 of %2 entities"));
  texts.cancel = mdlGlobal::UIText(kCancel, QStringLiteral("Cancel"));
  hv::cad::DxfImport outcome;
  // An arrow over the window, whatever the caller's hourglass: Cancel is to be pointed at.
  const struct Arrow {
    Arrow() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~Arrow() { QGuiApplication::restoreOverrideCursor(); }
  } arrow;
  const hv::widgets::JobOutcome ran = hv::widgets::RunJobWithWindow(
      texts, 0, [fresh, path, bytes, &outcome](hv::jobs::JobContext& context) {
        const hv::cad::DxfProgress progress = [&context](std::int64_t done, std::int64_t total) {
          context.Report(done, total);
          return !context.StopRequested();
        };
        outcome = bytes ? hv::cad::ImportDxfText(*bytes, *fresh, progress)
                        : hv::cad::ReadDxfFile(path, *fresh, progress);
        // The boxes the first view of it needs, taken here too, off the window's thread.
        if (outcome.read) fresh->Settle();
        return outcome.cause != hv::cad::DxfCause::Stopped;
      });
  if (ran.state == hv::jobs::JobState::Failed) {
    // A job that could not start is told as the shortage it most often is.
    outcome = {};
    outcome.cause = hv::cad::DxfCause::NoMemory;
  }
  read = std::move(outcome);
  if (!read.read) return 0;
  control->Drawing().Swap(*fresh);
  return 1;
}

// Written on a job of its own, which makes the whole file while the progress
// window counts its entities and offers Cancel;
// Cancel leaves no file (the write is atomic) and answers E_ABORT. The job
// reads the view's drawing itself: the window is application-modal, so that
// nothing changes the drawing meanwhile, and the drawing is settled first,
// so that the view's paints only read it too.
hv::Status CADLinkDrawing::SaveDrawing(const QString& fileName) {
  const hv::cad::Control* control = link_.View();
  if (!control) return hv::Code::E_POINTER;
  // Refused before any window: only DXF is written.
  if (IsDwgName(fileName)) return hv::Code::E_INVALIDARG;
  const hv::cad::Document& drawing = control->Drawing();
  drawing.Settle();
  // The count the window starts from: a sum over the lists, not their entities.
  std::size_t entities = drawing.ModelSpaceEntities().Count();
  for (std::size_t b = 0; b < drawing.BlockCount(); ++b)
    entities += drawing.BlockItem(b).Entities().Count();
  const std::filesystem::path path = LocalPath(fileName);
  hv::Status written = hv::Code::E_FAIL;
  hv::widgets::JobWindowTexts texts;
  texts.objectName = QStringLiteral("frmDxfProgress");
  texts.title = mdlGlobal::UIText(kExportTitle, QStringLiteral("Export to CAD File ..."));
  texts.count = mdlGlobal::UIText(kEntityCount, QStringLiteral("%1 of %2 entities"));
  texts.cancel = mdlGlobal::UIText(kCancel, QStringLiteral("Cancel"));
  const hv::widgets::JobOutcome ran = hv::widgets::RunJobWithWindow(
      texts, static_cast<std::int64_t>(entities),
      [&drawing, path, &written](hv::jobs::JobContext& context) {
        written =
            hv::cad::WriteDxf(drawing, path, [&context](std::int64_t done, std::int64_t total) {
              context.Report(done, total);
              return !context.StopRequested();
            });
        return written != hv::Code::E_ABORT;
      });
  // A job that could not start or ran out of memory wrote nothing; a status
  // carries no text, so the shortage is told as the memory it most often is.
  if (ran.state == hv::jobs::JobState::Failed) return hv::Code::E_OUTOFMEMORY;
  return written;
}

}  // namespace varizove
