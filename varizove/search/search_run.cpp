// The run of a solution search from the batch assistant.
#include "varizove/search/search_run.h"

#include <QApplication>
#include <QCursor>

#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/presenter.h"
#include "varizove/search/search_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

using mdlGlobal::ShowMessage;

// The hourglass from its setting to the end of the run, whatever road it takes.
class Hourglass {
 public:
  Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~Hourglass() { Restore(); }
  void Restore() {
    if (shown_) QApplication::restoreOverrideCursor();
    shown_ = false;
  }

 private:
  bool shown_ = true;
};

// The input hold lasts while the search runs.
class InputHold {
 public:
  explicit InputHold(SearchAssistantHost& host) : host_(host) { host_.HoldInput(true); }
  ~InputHold() { host_.HoldInput(false); }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 private:
  SearchAssistantHost& host_;
};

void SetPrintTools(SearchAssistantHost& host, const hv::StandardBatch& batch) {
  const bool current = !batch.Recalculate();
  host.ToolEnabled(QStringLiteral("ID_Print"), current);
  host.ToolEnabled(QStringLiteral("ID_ExportPDF"), current);
}

// The list and the statistics of whatever the batch holds; the first failure.
hv::Status ShowOutcome(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch) {
  HV_TRY(host.FillSolutions(batch));
  return host.ShowStatistics(batch);
}

// The error road: the list, statistics and tools follow the batch, the
// progress window goes and the first failure is shown. A second failure
// while it runs is contained so that the road still ends.
void ErrorRoad(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch, const hv::Status& first,
               Hourglass& hourglass) {
  try {
    ShowOutcome(host, batch).ignore();
  } catch (...) {
  }
  SetPrintTools(host, *batch);
  hourglass.Restore();
  host.UnloadProgressWindow();
  ShowMessage(mdlGlobal::EngineErrorText(first), mdlGlobal::kError);
}

// An error of the search while the assistant is hidden: the error road, then
// the error over the main window and the assistant again with its entries, so
// that the user sees what failed and mends it there. A search the user
// cancelled leaves the assistant hidden.
void SearchFailed(SearchAssistantHost& host, SearchAssistantView& view,
                  const std::shared_ptr<hv::StandardBatch>& batch, const hv::Status& first, Hourglass& hourglass) {
  ErrorRoad(host, batch, first, hourglass);
  if (host.AbortCalculation()) return;
  (void)hv::widgets::ShowMessage(mdlGlobal::EngineErrorText(first), mdlGlobal::UIText(6587, QStringLiteral("Warning")),
                                 hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  view.ShowAssistantAgain();
}

// The user's own Cancel: the search is as it was before the run and is shown
// so; nothing failed, so nothing is said. The assistant stays hidden, as
// after an error.
void SearchCancelled(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch, Hourglass& hourglass) {
  hv::Status shown;
  try {
    shown = ShowOutcome(host, batch);
  } catch (...) {
    shown = hv::Status(hv::Code::E_UNEXPECTED);
  }
  SetPrintTools(host, *batch);
  hourglass.Restore();
  host.UnloadProgressWindow();
  if (shown.failed()) ShowMessage(mdlGlobal::EngineErrorText(shown), mdlGlobal::kError);
}

// After the entries went into the batch: the list, the statistics and the
// tools show the batch as it now stands, which is what a save writes (a
// changed search lists no solution).
void ShowWrittenBatch(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch) {
  if (const hv::Status shown = ShowOutcome(host, batch); shown.failed())
    ShowMessage(mdlGlobal::EngineErrorText(shown), mdlGlobal::kError);
  SetPrintTools(host, *batch);
}

// The entries into the batch before a save, shown as the save writes them.
// A change of the constraint alone sorts the solutions again, as a run
// would and as the file gets them: the list and the statistics then show
// what is saved, not the passing solutions of the constraint before. Null
// when nothing is to be saved.
std::shared_ptr<hv::StandardBatch> WriteForSave(SearchAssistantHost& host, SearchAssistantView& view) {
  const auto batch = host.Session().Batch();
  if (!batch || !view.WriteBatch(*batch)) return nullptr;
  if (batch->Revalidate() && !batch->Recalculate()) {
    if (const hv::Status sorted = batch->Calculate(); sorted.failed()) {
      ShowMessage(mdlGlobal::EngineErrorText(sorted), mdlGlobal::kError);
      return nullptr;
    }
  }
  ShowWrittenBatch(host, batch);
  return batch;
}

}  // namespace

QString NoSolutionText() {
  const QString breaks = QStringLiteral("\r\n\r\n");
  return mdlGlobal::UIText(6896) + breaks + mdlGlobal::UIText(6897) + breaks + mdlGlobal::UIText(6898);
}

void RunSearch(SearchAssistantHost& host, SearchAssistantView& view) {
  ShowMessage(QString(), mdlGlobal::kClear);
  const std::shared_ptr<hv::StandardBatch> batch = host.Session().Batch();
  if (!batch || !view.WriteBatch(*batch)) return;
  Hourglass hourglass;
  view.HideAssistant();
  host.AbortCalculation() = false;
  host.ShowProgressWindow();
  host.StartTime(QDateTime::currentDateTime());
  hv::Status searched;
  {
    InputHold hold(host);
    searched = batch->Calculate();
  }
  if (searched.failed()) return SearchFailed(host, view, batch, searched, hourglass);
  if (host.AbortCalculation()) return SearchCancelled(host, batch, hourglass);
  host.UnloadProgressWindow();
  const auto solutions = batch->Solutions();
  if (!solutions) return SearchFailed(host, view, batch, solutions.status(), hourglass);
  if ((*solutions)->Count() != 0) {
    view.UnloadAssistant();
    QApplication::processEvents();
    if (const hv::Status shown = ShowOutcome(host, batch); shown.failed())
      return ErrorRoad(host, batch, shown, hourglass);
    SetPrintTools(host, *batch);
    return;
  }
  if (const hv::Status shown = ShowOutcome(host, batch); shown.failed())
    return SearchFailed(host, view, batch, shown, hourglass);
  SetPrintTools(host, *batch);
  hourglass.Restore();
  (void)hv::widgets::ShowMessage(NoSolutionText(), mdlGlobal::UIText(6587, QStringLiteral("Warning")),
                                 hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Information);
  view.ShowAssistantAgain();
}

void SaveFromAssistant(SearchAssistantHost& host, SearchAssistantView& view) {
  const auto batch = WriteForSave(host, view);
  if (batch && host.SaveProject().failed()) hv::widgets::Beep();
}

void SaveAsFromAssistant(SearchAssistantHost& host, SearchAssistantView& view) {
  const auto batch = WriteForSave(host, view);
  if (batch && host.SaveProjectAs(host.ProjectFilename()).failed()) hv::widgets::Beep();
}

}  // namespace varizove
