// ProjectLifeCycle: the window's session of a project and its batch, creating
// a project and opening a project file.
#include "varizove/lifecycle/project/project_life_cycle.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string_view>

#include "engine/hvcompute.h"
#include "platform/cad/dxf.h"
#include "platform/jobs/job.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/project/project_assistants.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/lifecycle/project/life_cycle_support.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"
#include "varizove/services/shown_name.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

// The project types a new project is chosen by, compared in this order.
struct ProjectType {
  std::string_view key;
  hv::hvStandardType type;  // undefined: a free project
  bool batch;
};
constexpr std::array<ProjectType, 15> kProjectTypes = {{
    {"BS2", hv::hvBS2Standard, false},
    {"BS3", hv::hvBS3Standard, false},
    {"BS10", hv::hvBS10Standard, false},
    {"CIE30_2", hv::hvCIE30_2Standard, false},
    {"CIE140", hv::hvCIE140Standard, false},
    {"CEN", hv::hvCENStandard, false},
    {"CEN2004", hv::hvCEN2004Standard, false},
    {"SFBS2", hv::hvBS2Standard, true},
    {"SFBS3", hv::hvBS3Standard, true},
    {"SFBS10", hv::hvBS10Standard, true},
    {"SFCIE30_2", hv::hvCIE30_2Standard, true},
    {"SFCIE140", hv::hvCIE140Standard, true},
    {"SFCEN", hv::hvCENStandard, true},
    {"SFCEN2004", hv::hvCEN2004Standard, true},
    {"SUPER", hv::hvUndefinedStandard, false},
}};

constexpr std::int32_t kLoading = 8006;
constexpr std::int32_t kDraftQuestion = 8008;
constexpr std::int32_t kDraftTitle = 8009;
constexpr std::int32_t kProjectNotFound = 6102;
constexpr std::int32_t kInvalidProject = 6104;

// The file's reading: "Loading project in progress...", the megabytes read, Cancel.
constexpr std::int32_t kReadCount = 9844;
constexpr std::int32_t kCancel = 61;
// A reading that ends within this time shows no window.
constexpr int kQuietReadMs = 100;

// Reads `fileName` into `project`, made for it, on a job of its own, so that
// the window answers while a large search is read: the window's thread
// meanwhile touches no engine object and shows the reading's window, which
// appears for a reading that lasts. E_ABORT when the user cancelled it.
// Where no thread can be had, the file is read here.
hv::Status ReadProject(hv::Project& project, const QString& fileName) {
  const hv::Text name(fileName.toStdU16String());
  const auto megabytes = [](std::uint64_t bytes) {
    return static_cast<std::int64_t>((bytes + (1u << 20) - 1) >> 20);
  };
  hv::widgets::JobWindowTexts texts;
  texts.objectName = QStringLiteral("frmOpenProgress");
  texts.title = mdlGlobal::UIText(kLoading);
  texts.count = mdlGlobal::UIText(kReadCount, QStringLiteral("%1 of %2 MB read"));
  texts.cancel = mdlGlobal::UIText(kCancel, QStringLiteral("Cancel"));
  texts.showAfterMs = kQuietReadMs;
  std::optional<hv::Status> read;
  const hv::widgets::JobOutcome outcome = hv::widgets::RunJobWithWindow(
      texts, megabytes(static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(fileName).size(), 0))),
      [&](hv::jobs::JobContext& context) {
        read = hv::Status(hv::Code::E_OUTOFMEMORY);  // until the reading says otherwise
        read = project.Load(hv::hvCompoundProjectFileFormat, name, [&](std::uint64_t done, std::uint64_t total) {
          context.Report(megabytes(done), megabytes(total));
          return !context.StopRequested();
        });
        return !context.StopRequested();
      });
  if (outcome.state == hv::jobs::JobState::Stopped) return hv::Code::E_ABORT;
  if (!read && outcome.state == hv::jobs::JobState::Failed)
    read = project.Load(hv::hvCompoundProjectFileFormat, name);
  return read.value_or(hv::Status(hv::Code::E_UNEXPECTED));
}

const ProjectType* FindProjectType(const QString& key) {
  for (const ProjectType& type : kProjectTypes)
    if (key == QLatin1String(type.key.data(), static_cast<qsizetype>(type.key.size()))) return &type;
  return nullptr;
}

}  // namespace

ProjectLifeCycle::ProjectLifeCycle(LifeCycleHost& host) : host_(host) {}

ProjectLifeCycle::~ProjectLifeCycle() = default;

std::shared_ptr<hv::Project> ProjectLifeCycle::masterProject() const { return host_.Session().Project(); }
std::shared_ptr<hv::StandardBatch> ProjectLifeCycle::masterBatch() const { return host_.Session().Batch(); }

std::unique_ptr<mdlGlobal::ProjectSession> ProjectLifeCycle::SessionOf(std::shared_ptr<hv::Project> project) {
  auto events = project ? host_.ProjectEvents(project) : nullptr;
  return std::make_unique<mdlGlobal::ProjectSession>(std::move(project), nullptr, std::move(events));
}

void ProjectLifeCycle::InstallProject(std::shared_ptr<hv::Project> project) {
  host_.ReplaceSession(SessionOf(std::move(project)));
}

void ProjectLifeCycle::InstallBatch(std::shared_ptr<hv::StandardBatch> batch) {
  auto events = batch ? host_.BatchEvents() : nullptr;
  host_.ReplaceBatch(std::move(batch), std::move(events));
}

hv::Status ProjectLifeCycle::RemoveBatch() {
  InstallBatch(nullptr);
  const auto project = masterProject();
  return project ? project->HasABatch(false) : hv::Status();
}

void ProjectLifeCycle::SetCaption(const QString& text) {
  caption_ = text;
  host_.Caption(text);
}

QString ProjectLifeCycle::FileCaption() const {
  const auto project = masterProject();
  // The title names the file as every message does: a name may hold
  // control characters that would break or hide the title.
  return BrandName() + QStringLiteral(" (") +
         mdlGlobal::ShownFileName(
             QString::fromStdU16String(project ? project->Filename().value_or(u"") : std::u16string())) +
         QLatin1Char(')');
}

void ProjectLifeCycle::Report(const QString& text, int kind) {
  reported_ = true;
  mdlGlobal::ShowMessage(text, kind);
}

QString ProjectLifeCycle::ProjectsFolder() {
  const QString wanted = host_.PathOfProjects();
  const mdlGlobal::SessionFolder usable = mdlGlobal::UsableFolder(wanted);
  if (usable.fellBack)
    Report(mdlGlobal::UIText(9613).arg(mdlGlobal::ShownFileName(wanted),
                                       mdlGlobal::ShownFileName(usable.folder)),
           mdlGlobal::kInformation);
  return usable.folder;
}

void ProjectLifeCycle::NewOrOpenProject(bool newVisible) {
  reported_ = false;
  QString opening;
  try {
    if (AskSaveChanges()) {
      host_.LoadDecimalPlaces();
      hvOpen.NewVisible(newVisible);
      hvOpen.Path(ProjectsFolder());
      hvOpen.OpenDlg(host_.Owner());
      switch (hvOpen.TypeOfProject()) {
        case mdlGlobal::kOpenNew:
          CreateProject(hvOpen.Filename());
          break;
        case mdlGlobal::kOpenExisting:
        case mdlGlobal::kOpenRecent: {
          const mdlGlobal::WaitCursor wait;
          opening = hvOpen.Filename();
          OpenFile(opening);
          break;
        }
        default:
          break;
      }
    }
  } catch (...) {
    OpenFailed(std::current_exception(), opening);
    return;
  }
  // The status bar keeps what this procedure had to tell.
  if (!reported_) mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
}

void ProjectLifeCycle::OpenProjectFile(const QString& fileName) {
  reported_ = false;
  try {
    const mdlGlobal::WaitCursor wait;
    OpenFile(fileName);
  } catch (...) {
    OpenFailed(std::current_exception(), fileName);
    return;
  }
  if (!reported_) mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
}

void ProjectLifeCycle::CreateProject(const QString& key) {
  // A key the table lacks is a cancelled choice: nothing is replaced.
  const ProjectType* type = FindProjectType(key);
  if (!type) return;
  SetCaption(BrandName());
  const auto project = hv::Project::Create();
  InstallProject(project);
  LifeCycleDrawing& drawing = host_.Drawing();
  drawing.Reset();
  DefaultLimits(drawing, *project);
  host_.ToolChecked(QStringLiteral("ID_Near"), false);
  host_.ToolChecked(QStringLiteral("ID_InsertBlock"), false);
  drawing.ZoomExtend();
  ThrowIfFailed(project->Owner(hv::Text(mdlGlobal::WindowsUserName().toStdU16String())));

  if (type->type == hv::hvUndefinedStandard) {
    ThrowIfFailed(project->Configurations()->Add().status());
    project->ResetChanged(false);
    host_.UpdateInternalAverage();
    host_.ModeDesign(true, false);
    drawing.UpdateProject(project, 0, true, -1);
    return;
  }
  ThrowIfFailed(project->IsAStandard(true));
  ThrowIfFailed(StandardOf(*project)->Type(type->type));
  host_.UpdateInternalAverage();
  if (!type->batch) {
    host_.ModeDesign(true, false);
    project->ResetChanged(false);
    host_.Assistants().frmStandardAssistant(host_.Owner());
    return;
  }
  ThrowIfFailed(project->HasABatch(true));
  const auto batch = BatchOf(*project);
  ThrowIfFailed(batch->Type(type->type));
  InstallBatch(batch);
  batch->ResetChanged(false);
  project->ResetChanged(false);
  ThrowIfFailed(host_.FillAll(batch));
  host_.ModeDesign(true, true);
  host_.Assistants().frmSolutionsAssistant(host_.Owner());
}

void ProjectLifeCycle::OpenFile(const QString& fileName) {
  // The file is read into a project of its own, whose session answers its
  // events while it loads; the open project stays until the reading is
  // through, so that a cancelled open leaves everything as it was.
  const auto project = hv::Project::Create();
  std::unique_ptr<mdlGlobal::ProjectSession> session = SessionOf(project);
  const hv::Status read = ReadProject(*project, fileName);
  if (read == hv::Code::E_ABORT) return;
  ThrowIfFailed(read);
  // A search's list is made before the project replaces the open one too,
  // so that its Cancel also leaves everything as it was. A draft standard,
  // whose type may change once it is open, has its list made as it is shown.
  std::shared_ptr<SolutionsList> list;
  if (project->HasABatch() && !(project->IsAStandard() && StandardOf(*project)->Type() == hv::hvCENStandard)) {
    hv::Result<std::shared_ptr<SolutionsList>> made = host_.MakeList(BatchOf(*project));
    if (made.status() == hv::Code::E_ABORT) return;
    if (made) list = std::move(*made);
  }
  LifeCycleDrawing& drawing = host_.Drawing();
  drawing.Reset();
  host_.ReplaceSession(std::move(session));

  if (project->IsAStandard()) {
    const auto standard = StandardOf(*project);
    if (standard->Type() == hv::hvCENStandard &&
        hv::widgets::ShowMessage(mdlGlobal::UIText(kDraftQuestion), mdlGlobal::UIText(kDraftTitle),
                                 hv::widgets::MessageButtons::YesNo,
                                 hv::widgets::MessageIcon::Question) == hv::widgets::MessageAnswer::Yes) {
      ThrowIfFailed(standard->ChangeType(hv::hvCEN2004Standard));
      if (project->HasABatch()) ThrowIfFailed(BatchOf(*project)->ChangeType(hv::hvCEN2004Standard));
    }
  }
  host_.UpdateInternalAverage();
  std::shared_ptr<hv::StandardBatch> batch;
  if (project->HasABatch()) {
    batch = BatchOf(*project);
    InstallBatch(batch);
    ThrowIfFailed(host_.FillMade(batch, std::move(list)));
  }
  host_.ModeDesign(true, true);
  mdlGlobal::ShowMessage(mdlGlobal::UIText(kLoading), mdlGlobal::kProgress);

  if (const QString failed = LoadAttachment(); !failed.isEmpty())
    Report(failed, mdlGlobal::kWarning);
  drawing.UpdateProject(project, 0, true, -1);
  DefaultLimits(drawing, *project);
  // A free project opens framed on what it draws, not on its default limits,
  // which would leave a small project a block in a corner of the view.
  if (project->IsAStandard()) drawing.ZoomAllGridsOrSpacing(project);
  else drawing.ZoomExtend();
  host_.AddRecent(fileName);
  SetCaption(FileCaption());
  // Solutions kept for other lists are not listed (the list stays empty
  // until the search runs) but stay in the file: the user is told why, and
  // what to do. A search saved before it ran kept none and says nothing.
  if (const std::int32_t unfit = batch ? batch->UnfitSolutionsLoaded() : 0; unfit > 0) {
    hv::widgets::ShowMessage(
        mdlGlobal::UIText(
            9510,
            QStringLiteral("The search \u201C%1\u201D was saved with %2 solutions that do not fit "
                           "its variation lists, so none is listed. They stay in the file until "
                           "the search runs again or its lists change. Run the search again to "
                           "list its solutions."))
            .arg(mdlGlobal::ShownFileName(QFileInfo(fileName).fileName()))
            .arg(unfit),
        BrandName(), hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Information);
  }
}

QString ProjectLifeCycle::LoadAttachment() {
  const auto project = masterProject();
  if (!project) return {};
  const auto extras = project->Extras();
  if (extras->Count() < 1) return {};
  LifeCycleDrawing& drawing = host_.Drawing();
  std::int32_t answer = 0;
  hv::cad::DxfImport read;
  // Only a non-empty text names a drawing; anything else there is one that
  // cannot be read.
  QString file;
  const auto item = extras->At(0);
  if (item.ok() && item->Type() == hv::ValueType::String && item->AsText() &&
      !item->AsText()->empty()) {
    file = QString::fromStdU16String(*item->AsText());
    answer = drawing.OpenDrawing(file, read);
  }
  // The drawing read may lack the project's layer and text style.
  drawing.start();
  // Kept in the status bar when the open ends.
  if (const QString notDrawn = NotDrawnText(read); answer == 1 && !notDrawn.isEmpty())
    Report(notDrawn, mdlGlobal::kInformation);
  // A drawing the user stopped reading is left out without a word.
  if (answer == 1 || read.cause == hv::cad::DxfCause::Stopped) return {};
  if (file.isEmpty()) return mdlGlobal::UIText(kCadFileNotFound);
  return DrawingFailureText(file, read);
}

void ProjectLifeCycle::OpenFailed(std::exception_ptr failure, const QString& file) {
  hv::Status status = hv::Code::E_UNEXPECTED;
  try {
    std::rethrow_exception(failure);
  } catch (const mdlGlobal::StatusError& error) {
    status = error.status();
  } catch (const std::bad_alloc&) {
    status = hv::Code::E_OUTOFMEMORY;
  } catch (...) {
  }
  // A file that could not be read is named with the cause, as a save names
  // the file it could not write.
  if (status == hv::Code::STG_E_FILENOTFOUND) Report(mdlGlobal::UIText(kProjectNotFound), mdlGlobal::kError);
  else if (file.isEmpty()) Report(mdlGlobal::UIText(kInvalidProject), mdlGlobal::kError);
  else Report(ReadFailureText(file, status), mdlGlobal::kError);
  // Every step is tried: the window must end without a project whatever fails.
  Attempt([&] { host_.ModeUndefined(); });
  Attempt([&] { InstallProject(nullptr); });
  Attempt([&] { host_.Drawing().Reset(); });
  Attempt([&] { host_.FillNothingHierarchy(); });
  Attempt([&] { SetCaption(BrandName()); });
}

}  // namespace varizove
