// ProjectLifeCycle: saving, the save prompt and closing.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/ordinary_file.h"
#include "engine/hvcompute.h"
#include "engine/photometry/file_name_limit.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"
#include "platform/jobs/job.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/lifecycle/project/life_cycle_support.h"
#include "varizove/lifecycle/project/project_life_cycle.h"
#include "varizove/services/app_state.h"
#include "varizove/services/damaged_file.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/file_refusal_text.h"
#include "varizove/services/shown_name.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

constexpr std::int32_t kSaveTitle = 1780;
constexpr std::int32_t kSaveQuestion = 1781;
constexpr std::int32_t kSaveFailed = 6118;
// The causes of a failed write, 9500 onwards in this order.
constexpr std::int32_t kFolderMissing = 9500;
constexpr std::int32_t kAccessDenied = 9501;
constexpr std::int32_t kDiskFull = 9502;
constexpr std::int32_t kWriteRefused = 9503;
constexpr std::int32_t kFileInUse = 9504;
constexpr std::int32_t kDamagedKept = 9505;
constexpr std::int32_t kNoMemory = 9506;
constexpr std::int32_t kUnexpected = 9507;
constexpr std::int32_t kOpenFailed = 6104;
// "Error when opening project", followed by the known cause.
constexpr std::int32_t kOpenFailedBecause = 9688;
// The causes of a failed read, and of a disk that takes no writing.
constexpr std::int32_t kNotAProject = 9558;
constexpr std::int32_t kDamaged = 9559;
constexpr std::int32_t kReadDenied = 9560;
constexpr std::int32_t kReadRefused = 9561;
constexpr std::int32_t kReadOnly = 9562;
constexpr std::int32_t kNameTooLong = 9563;
// A drawing file that was read but holds no drawing this program reads, or
// one whose drawing is refused.
constexpr std::int32_t kNoDrawingRead = 9687;
constexpr std::int32_t kTooMuchToDraw = 9840;
// "Not drawn from the CAD file: %1"
constexpr std::int32_t kNotDrawn = 9862;
// A project that would not open again once written.
constexpr std::int32_t kTooLargeToOpen = 9843;
constexpr std::int32_t kInsertsItself = 9841;
constexpr std::int32_t kNestedTooDeep = 9860;
// "The CAD file "%1" was not read: %2": the file was there, and why it was
// not taken is known.
constexpr std::int32_t kCadFileNotRead = 9870;

// The save's progress window: "Save", the megabytes written, Cancel.
constexpr std::int32_t kSavedCount = 9800;
constexpr std::int32_t kCancel = 61;
// A save that ends within this time shows no window.
constexpr int kQuietSaveMs = 100;

// The project written to `name` (none: its own file) on a job of its own,
// so that the window answers while a large search is written: the job makes
// the file's image and writes it beside the file, then puts it in place;
// the window's thread meanwhile touches no engine object and only shows the
// save's window, which appears for a save that lasts. Its Cancel writes
// nothing (E_ABORT, the file on disk as it was). Where no thread can be
// had, the file is written here. `fileBytes` receives the size of the file
// written or refused.
hv::Status WriteProject(hv::Project& project, const hv::Text& name, std::uint64_t& fileBytes) {
  std::optional<hv::Project::FileImage> image;
  std::optional<hv::Status> written;
  const auto megabytes = [](std::uint64_t bytes) {
    return static_cast<std::int64_t>((bytes + (1u << 20) - 1) >> 20);
  };
  const auto write = [&](const hv::Project::WriteProgress& progress, const std::function<bool()>& stopped) {
    hv::Result<hv::Project::FileImage> made = project.SaveImage_(hv::hvCompoundProjectFileFormat, name, stopped);
    if (!made.ok()) return hv::Status(made.status());
    image = std::move(*made);
    return hv::Project::WriteImage_(*image, progress, &fileBytes);
  };
  hv::widgets::JobWindowTexts texts;
  texts.objectName = QStringLiteral("frmSaveProgress");
  texts.title = mdlGlobal::UIText(kSaveTitle, QStringLiteral("Save"));
  texts.count = mdlGlobal::UIText(kSavedCount, QStringLiteral("%1 of %2 MB written"));
  texts.cancel = mdlGlobal::UIText(kCancel, QStringLiteral("Cancel"));
  texts.showAfterMs = kQuietSaveMs;
  const hv::widgets::JobOutcome outcome = hv::widgets::RunJobWithWindow(
      texts, megabytes(project.GetSizeMax()), [&](hv::jobs::JobContext& context) {
        written = hv::Status(hv::Code::E_OUTOFMEMORY);  // until the write says otherwise
        written = write(
            [&](std::uint64_t done, std::uint64_t total) {
              context.Report(megabytes(done), megabytes(total));
              return !context.StopRequested();
            },
            [&] { return context.StopRequested(); });
        return *written != hv::Code::E_ABORT;
      });
  if (!written && outcome.state == hv::jobs::JobState::Failed)
    written = write({}, [] { return false; });
  if (!written) written = hv::Status(hv::Code::E_UNEXPECTED);
  if (written->ok()) project.Saved_(*image);
  return *written;
}

QString Unexpected(const hv::Status& status) {
  return mdlGlobal::UIText(kUnexpected) + QStringLiteral(" (0x") +
         QString::number(status.value(), 16).toUpper().rightJustified(8, QLatin1Char('0')) + QLatin1Char(')');
}

}  // namespace

QString WriteFailureReason(const hv::Status& status) {
  if (hv::IsEngineCode(status.code())) return mdlGlobal::EngineErrorText(status);
  if (status == hv::kDiskWriteProtected) return mdlGlobal::UIText(kReadOnly);
  switch (status.code()) {
    case hv::Code::STG_E_PATHNOTFOUND: return mdlGlobal::UIText(kFolderMissing);
    case hv::Code::STG_E_ACCESSDENIED: return mdlGlobal::UIText(kAccessDenied);
    case hv::Code::STG_E_MEDIUMFULL: return mdlGlobal::UIText(kDiskFull);
    case hv::Code::STG_E_WRITEFAULT: return mdlGlobal::UIText(kWriteRefused);
    case hv::Code::STG_E_SHAREVIOLATION: return mdlGlobal::UIText(kFileInUse);
    // Only a damaged file the user chose to keep ends a save this way.
    case hv::Code::STG_E_INVALIDHEADER:
    case hv::Code::STG_E_DOCFILECORRUPT: return mdlGlobal::UIText(kDamagedKept);
    case hv::Code::E_OUTOFMEMORY: return mdlGlobal::UIText(kNoMemory);
    default: return Unexpected(status);
  }
}

QString WriteFailureText(const QString& file, const hv::Status& status, std::uint64_t fileBytes) {
  // A project larger than one that opens again is refused before anything
  // is written; its size is named, and the bound it passes.
  if (status == hv::Code::E_OUTOFMEMORY && fileBytes > hv::MaxProjectBytes()) {
    const auto megabytes = [](std::uint64_t bytes) { return static_cast<qulonglong>((bytes + hv::kMiB - 1) / hv::kMiB); };
    return mdlGlobal::NamedFileText(mdlGlobal::UIText(kSaveFailed), file,
                                    mdlGlobal::UIText(kTooLargeToOpen)
                                        .arg(megabytes(fileBytes))
                                        .arg(static_cast<qulonglong>(hv::MaxProjectBytes() / hv::kMiB)));
  }
  return mdlGlobal::NamedFileText(mdlGlobal::UIText(kSaveFailed), file, WriteFailureReason(status));
}

QString ReadFailureReason(const hv::Status& status) {
  if (hv::IsEngineCode(status.code())) return mdlGlobal::EngineErrorText(status);
  if (status == hv::kFileNameTooLong)
    return mdlGlobal::UIText(kNameTooLong).arg(static_cast<qulonglong>(hv::kLongestFileName));
  switch (status.code()) {
    // No project inside: another program's compound file, or no compound file at all.
    case hv::Code::STG_E_INVALIDHEADER:
    case hv::Code::STG_E_PATHNOTFOUND: return mdlGlobal::UIText(kNotAProject);
    // A project whose contents end early or hold what no project holds.
    case hv::Code::STG_E_DOCFILECORRUPT:
    case hv::Code::E_FAIL: return mdlGlobal::UIText(kDamaged);
    case hv::Code::STG_E_ACCESSDENIED: return mdlGlobal::UIText(kReadDenied);
    case hv::Code::STG_E_READFAULT: return mdlGlobal::UIText(kReadRefused);
    case hv::Code::STG_E_SHAREVIOLATION: return mdlGlobal::UIText(kFileInUse);
    case hv::Code::E_OUTOFMEMORY: return mdlGlobal::UIText(kNoMemory);
    default: return Unexpected(status);
  }
}

QString ReadFailureText(const QString& file, const hv::Status& status) {
  // A name that leads to no file says what it leads to: a pipe, a device or
  // a folder is neither a file without permission nor one of another kind;
  // a file too large to read whole (or one that grew past that while it was
  // read) is no file short of memory.
  switch (const hv::FileRefusal refusal =
              hv::OrdinaryFile::Open(QFile::encodeName(file).toStdString(), hv::MaxProjectBytes()).refusal()) {
    case hv::FileRefusal::Folder:
    case hv::FileRefusal::Pipe:
    case hv::FileRefusal::Device:
    case hv::FileRefusal::Socket:
    case hv::FileRefusal::TooLarge:
      return mdlGlobal::NamedFileText(mdlGlobal::UIText(kOpenFailedBecause), file,
                                      mdlGlobal::FileRefusalText(refusal, hv::MaxProjectBytes()));
    default: break;
  }
  const QString reason = ReadFailureReason(status);
  // "The file may be not valid" guesses; a known cause is said alone.
  const bool known = reason != Unexpected(status);
  return mdlGlobal::NamedFileText(mdlGlobal::UIText(known ? kOpenFailedBecause : kOpenFailed), file,
                                  reason);
}

QString DrawingFailureText(const QString& file, const hv::cad::DxfImport& read) {
  QString cause;
  if (read.refusal != hv::FileRefusal::None) {
    cause = mdlGlobal::FileRefusalText(read.refusal, hv::kMaxDrawingBytes);
  } else {
    switch (read.cause) {
      case hv::cad::DxfCause::TooMuchToDraw:
        cause = mdlGlobal::UIText(kTooMuchToDraw).arg(hv::cad::kMaxDrawnPrimitives / 1'000'000);
        break;
      case hv::cad::DxfCause::InsertsItself:
        // A name from the file is shown as file names are: nothing in it
        // can break or hide the message.
        cause = mdlGlobal::UIText(kInsertsItself).arg(mdlGlobal::ShownFileName(QString::fromStdString(read.block)));
        break;
      case hv::cad::DxfCause::NestedTooDeep:
        cause = mdlGlobal::UIText(kNestedTooDeep)
                    .arg(mdlGlobal::ShownFileName(QString::fromStdString(read.block)))
                    .arg(hv::cad::kMaxNesting);
        break;
      case hv::cad::DxfCause::NoMemory: cause = mdlGlobal::UIText(kNoMemory); break;
      default: cause = mdlGlobal::UIText(kNoDrawingRead); break;
    }
  }
  return mdlGlobal::UIText(kCadFileNotRead).arg(mdlGlobal::ShownFileName(QDir::toNativeSeparators(file)), cause);
}

QString NotDrawnText(const hv::cad::DxfImport& read) {
  // A file could name kinds without end: the first few say what is missing.
  constexpr std::size_t kShownKinds = 10;
  QStringList kinds;
  for (const auto& [kind, count] : read.notDrawn) {
    if (kinds.size() == kShownKinds) {
      kinds.push_back(QStringLiteral("..."));
      break;
    }
    // Names from the file are shown as file names are.
    kinds.push_back(QString::number(count) + QLatin1Char(' ') + mdlGlobal::ShownFileName(QString::fromStdString(kind)));
  }
  return kinds.isEmpty() ? QString() : mdlGlobal::UIText(kNotDrawn).arg(kinds.join(QStringLiteral(", ")));
}

bool ProjectLifeCycle::SaveProject() {
  return host_.SaveWithSearchEntries([this] { return SaveToItsFile(); });
}

bool ProjectLifeCycle::SaveProjectAs(const QString& proposed) {
  return host_.SaveWithSearchEntries([this, &proposed] { return SaveToChosenFile(proposed); });
}

bool ProjectLifeCycle::SaveToItsFile() {
  const auto project = masterProject();
  if (!project) return false;
  const hv::Text name = project->Filename();
  // Already inside the search entries' hand-over: the chosen file takes them too.
  if (!name || name->empty()) return SaveToChosenFile(QString());
  std::uint64_t fileBytes = 0;
  return SaveReplacingDamaged(
      QString::fromStdU16String(*name), [&] { return WriteProject(*project, {}, fileBytes); }, fileBytes);
}

bool ProjectLifeCycle::SaveReplacingDamaged(const QString& file, const std::function<hv::Status()>& save,
                                            const std::uint64_t& fileBytes) {
  hv::Status saved = save();
  QString keptAs;
  if (mdlGlobal::RefusedAsDamaged(saved)) {
    const mdlGlobal::DamagedReplacement replaced = mdlGlobal::ReplaceDamaged(file, saved, save);
    saved = replaced.status;
    keptAs = replaced.keptAs;
  }
  // The user's own Cancel: nothing written, nothing to say.
  if (saved == hv::Code::E_ABORT) return false;
  if (saved.failed()) {
    Report(WriteFailureText(file, saved, fileBytes), mdlGlobal::kError);
    return false;
  }
  if (!keptAs.isEmpty()) Report(mdlGlobal::KeptAsideText(file, keptAs), mdlGlobal::kInformation);
  return true;
}

bool ProjectLifeCycle::SaveToChosenFile(const QString& proposed) {
  const auto project = masterProject();
  if (!project) return false;
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = mdlGlobal::UIText(kSaveTitle);
  request.filter = mdlGlobal::UIText(9662, QStringLiteral("Diririve files")) + QStringLiteral(" (*.lpf)|*.lpf");
  request.defaultExtension = QStringLiteral("lpf");
  request.fileName = proposed;
  if (proposed.isEmpty()) request.folder = ProjectsFolder();
  request.overwritePrompt = true;
  const std::optional<QString> chosen = hv::widgets::AskFile(request);
  if (!chosen || chosen->isEmpty()) return false;

  // The engine replaces the file whole: a failed save leaves the one there.
  std::uint64_t fileBytes = 0;
  if (!SaveReplacingDamaged(
          *chosen, [&] { return WriteProject(*project, hv::Text(chosen->toStdU16String()), fileBytes); }, fileBytes))
    return false;
  host_.AddRecent(*chosen);
  SetCaption(FileCaption());
  return true;
}

bool ProjectLifeCycle::AskSaveChanges() {
  const auto project = masterProject();
  if (!project) return true;
  const auto batch = masterBatch();
  // Entries given to the search that it does not hold are a change too.
  const bool changed = (batch && batch->Changed()) || project->Changed() || host_.Session().SearchEntries();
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
  // The drawing's pending commands end on the project they began on.
  LifeCycleDrawing& drawing = host_.Drawing();
  drawing.ResetOpenLoops();
  drawing.Reset();
  InstallProject(nullptr);
  host_.FillNothingHierarchy();
  SetCaption(BrandName());
}

}  // namespace varizove
