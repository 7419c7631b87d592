/*
 * Answers events the engine raises while it searches, calculates or draws, and asks for
 * confirmation of a project's validation. The two progress sinks share one path: update the
 * progress window if there is one, let pending window events run, then report the abort flag to
 * the engine. They hold that flag, and the batch sink also the start time, by reference, so the
 * owner of these values must outlive them. The project sink holds its project weakly and locks it
 * for the events that need it.
 */
#include "varizove/mainwindow/engine_sinks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

#include "engine/hvcompute.h"
#include "texts/textlib.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/lifecycle/checks/engine_answers.h"
#include "varizove/lifecycle/checks/validate_project.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/appdialogs/app_commands.h"
#include "varizove/services/app_state.h"

namespace varizove {
namespace {

constexpr std::int32_t kRemainingTime = 1721;

}  // namespace

BatchEventSink::BatchEventSink(std::function<frmStatus*()> window, const bool& abortCalculation,
                               const qint64& startTime, std::function<qint64()> now)
    : window_(std::move(window)),
      abortCalculation_(abortCalculation),
      startTime_(startTime),
      now_(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

// Whole seconds are subtracted: a start at 1999 ms and a time of 3000 ms give 3 - 1 = 2 seconds,
// although 1001 ms have passed.
hv::Status BatchEventSink::Progress(std::int32_t /*Current*/, std::int32_t Percent, bool& Cancel) {
  // Both times are taken to the second before the difference.
  const qint64 elapsed = now_() / 1000 - startTime_ / 1000;
  // The window is asked for at each event, so it may appear or go during the search. Without one,
  // events still run and Cancel is still answered.
  if (frmStatus* window = window_ ? window_() : nullptr) {
    std::string label;
    if (const auto* language = mdlGlobal::UILanguage())
      label = language->GetResString(kRemainingTime).value_or({});
    window->lblTime->setText(QString::fromStdString(RemainingTimeText(label, elapsed, Percent)));
    window->prbStatus->setValue(std::clamp(Percent, 0, 100));
  }
  QCoreApplication::processEvents();
  // Read after the events have run, since a click handled there changes the flag behind this
  // reference.
  Cancel = abortCalculation_;
  return {};
}

ProjectEventSink::ProjectEventSink(std::weak_ptr<hv::Project> project) : project_(std::move(project)) {}

hv::Status ProjectEventSink::StandardGridDescription(std::int32_t IndexGrid, hv::Text& Description) {
  const auto project = project_.lock();
  const auto* language = mdlGlobal::UILanguage();
  // Success with Description untouched leaves the engine's own name in place.
  if (!project || !language || !project->IsAStandard()) return {};
  HV_ASSIGN(const auto attached, project->Standard());
  const auto standard = std::dynamic_pointer_cast<hv::StandardProject>(attached);
  // A standard of another type has no names here and also keeps the default.
  if (!standard) return {};
  HV_ASSIGN(const auto name, StandardGridName(*standard, IndexGrid, *language));
  if (name) Description = hv::Utf8ToUtf16(*name);
  return {};
}

// Qt stacks override cursors and one restore removes only the top one, so the loop runs until none
// is left.
hv::Status ProjectEventSink::Terminate() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  return {};
}

hv::Status ProjectEventSink::ValidateAfterGenerate(bool& /*Valide*/) {
  // A failure ends the drawing: the rectangles already added stay until the
  // next generation replaces them, and the engine goes on.
  if (const auto project = project_.lock()) (void)AddRoadShapes(*project);
  return {};
}

// The grid pass and the observer pass use nothing but the percent, so both end in Show.
hv::Status CalculationProgressSink::Progress(std::int32_t, std::int32_t, std::int32_t, std::int32_t Percent,
                                            bool& Cancel) {
  return Show(Percent, Cancel);
}

hv::Status CalculationProgressSink::Progress2(std::int32_t, std::int32_t, std::int32_t, std::int32_t Percent,
                                             bool& Cancel) {
  return Show(Percent, Cancel);
}

hv::Status CalculationProgressSink::Show(std::int32_t Percent, bool& Cancel) {
  // The bar takes 0 to 100, so a percent of 104 is shown as 100.
  if (window_) window_->prbStatus->setValue(std::clamp(Percent, 0, 100));
  QCoreApplication::processEvents();
  Cancel = abortCalculation_;
  return {};
}

hv::Result<bool> ConfirmProjectValidation(const hv::Project& project, QWidget* owner) {
  const auto* language = mdlGlobal::UILanguage();
  // Without a language the messages cannot be written, so this fails before validating.
  if (!language) return hv::Code::E_POINTER;
  HV_ASSIGN(const ProjectValidation found, ValidateProject(project, *language));
  return mdlGlobal::ConfirmValidation({QString::fromStdString(found.messages), found.warnings, found.errors}, owner);
}

}  // namespace varizove
