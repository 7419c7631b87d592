// The run of a solution search from the batch assistant.
#include "varizove/search/search_run.h"

#include <QApplication>
#include <QCursor>

#include <functional>
#include <optional>

#include "base/ordinary_file.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/presenter.h"
#include "varizove/search/filing_job.h"
#include "varizove/search/search_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/file_refusal_text.h"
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

// The entries of a draft in the batch while what they were written for runs
// (the search, the save); the batch as it was again, its solutions never
// touched, unless it went through.
class EntriesInPlace {
 public:
  EntriesInPlace(hv::StandardBatch& batch, hv::StandardBatch& draft) : batch_(batch), draft_(draft) {
    batch_.ExchangeAllButSolutions_(draft_);
  }
  ~EntriesInPlace() { Settle(false); }
  EntriesInPlace(const EntriesInPlace&) = delete;
  EntriesInPlace& operator=(const EntriesInPlace&) = delete;
  // Keeps the entries, or gives the batch back what it held before.
  void Settle(bool wentThrough) {
    if (settled_) return;
    settled_ = true;
    if (!wentThrough) batch_.ExchangeAllButSolutions_(draft_);
  }

 private:
  hv::StandardBatch& batch_;
  hv::StandardBatch& draft_;
  bool settled_ = false;
};

// The list and the statistics of whatever the batch holds; the first failure.
hv::Status ShowOutcome(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch) {
  HV_TRY(host.FillSolutions(batch));
  return host.ShowStatistics(batch);
}

// The error road: the list, statistics and tools follow the batch, the
// progress window goes and the failure is shown. A second failure while it
// runs is contained so that the road still ends.
void ErrorRoad(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch, const QString& failure,
               Hourglass& hourglass) {
  try {
    ShowOutcome(host, batch).ignore();
  } catch (...) {
  }
  SetPrintTools(host, *batch);
  hourglass.Restore();
  host.UnloadProgressWindow();
  ShowMessage(failure, mdlGlobal::kError);
}

// An error of the search while the assistant is hidden: the error road, then
// the error over the main window and the assistant again with its entries, so
// that the user sees what failed and mends it there. A search the user
// cancelled leaves the assistant hidden.
void SearchFailed(SearchAssistantHost& host, SearchAssistantView& view,
                  const std::shared_ptr<hv::StandardBatch>& batch, const QString& failure, Hourglass& hourglass) {
  ErrorRoad(host, batch, failure, hourglass);
  if (host.AbortCalculation()) return;
  (void)hv::widgets::ShowMessage(failure, mdlGlobal::UIText(6587, QStringLiteral("Warning")),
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

// The questions asked before stored solutions go: "%1" is their count.
constexpr std::int32_t kSaveDropsSolutions = 9880;
constexpr std::int32_t kSearchReplacesSolutions = 9881;

// Whether the user lets the stored solutions of `batch` go: the question
// `text` with `buttons`, whose first answer lets them go; Enter keeps them.
// It names the solutions the list and the pane show (those that meet the
// constraint), not every combination the file keeps for a later filing; a
// search whose list shows none names those it stores.
hv::widgets::MessageAnswer AskDropping(const hv::StandardBatch& batch, std::int32_t text,
                                       hv::widgets::MessageButtons buttons) {
  const auto keep = buttons == hv::widgets::MessageButtons::YesNoCancel ? hv::widgets::MessageAnswer::Cancel
                                                                         : hv::widgets::MessageAnswer::No;
  const auto listed = batch.Solutions();
  const std::int64_t shown = listed ? (*listed)->Count() : 0;
  const std::int64_t count = shown > 0 ? shown : batch.CountSolutionsSaved_();
  return hv::widgets::ShowMessage(mdlGlobal::UIText(text).arg(mdlGlobal::UICount(count)),
                                  mdlGlobal::UIText(6587, QStringLiteral("Warning")), buttons,
                                  hv::widgets::MessageIcon::Warning, keep);
}

// A search whose solutions alone would make the project larger than one that
// opens again can run, but never be kept: the user hears so before it runs
// and chooses to go on (Yes) or to narrow the ranges (No, and Enter).
constexpr std::int32_t kSearchPastTheBound = 9882;

bool GoesOnPastTheBound(const hv::StandardBatch& entries) {
  const hv::Result<std::uint64_t> bytes = entries.SolutionBytesOfASearch_();
  const std::uint64_t bound = hv::MaxProjectBytes();
  if (!bytes || *bytes <= bound) return true;
  const std::int64_t combinations = entries.CountIterations().value_or(0);
  const auto megabytes = [](std::uint64_t b) { return static_cast<std::int64_t>((b + hv::kMiB - 1) / hv::kMiB); };
  const QString text = mdlGlobal::UIText(kSearchPastTheBound)
                           .arg(mdlGlobal::UICount(combinations), mdlGlobal::UICount(megabytes(*bytes)),
                                mdlGlobal::UICount(static_cast<std::int64_t>(bound / hv::kMiB)));
  return hv::widgets::ShowMessage(text, mdlGlobal::UIText(6587, QStringLiteral("Warning")),
                                  hv::widgets::MessageButtons::YesNo, hv::widgets::MessageIcon::Warning,
                                  hv::widgets::MessageAnswer::No) == hv::widgets::MessageAnswer::Yes;
}

// How many of the solutions a save of the search writes now a save with
// `entries` in it would not write (their lists changed).
std::int64_t SolutionsDropped(hv::StandardBatch& batch, hv::StandardBatch& entries) {
  const std::int64_t saved = batch.CountSolutionsSaved_();
  if (saved == 0) return 0;
  const EntriesInPlace in(batch, entries);
  return saved - batch.CountSolutionsSaved_();
}

// After a save that took entries: a change of the constraint alone has the
// file hold the solutions filed again by it, as a run files them: the lists
// then follow, so that the list and the statistics show what the file holds
// and the search stays as saved.
void ShowSaved(SearchAssistantHost& host, const std::shared_ptr<hv::StandardBatch>& batch) {
  if (batch->Revalidate() && !batch->Recalculate()) {
    // A filing the user stopped leaves the lists as they were; nothing failed.
    const hv::Status filed = FileOnJob(*batch);
    if (filed.ok())
      batch->ResetChanged(false);
    else if (filed != hv::Code::E_ABORT)
      ShowMessage(mdlGlobal::EngineErrorText(filed), mdlGlobal::kError);
  }
  if (const hv::Status shown = ShowOutcome(host, batch); shown.failed())
    ShowMessage(mdlGlobal::EngineErrorText(shown), mdlGlobal::kError);
  SetPrintTools(host, *batch);
}

// Save and Save as: the assistant's entries are the newest the search has
// been given, taken by the save as any held are; a save that does not take
// them leaves held what was held before.
void SaveWithEntries(SearchAssistantHost& host, SearchAssistantView& view, const std::function<hv::Status()>& save) {
  const auto batch = host.Session().Batch();
  if (!batch) return;
  const auto draft = view.WriteBatch(*batch);
  if (!draft) return;
  const auto held = host.Session().SearchEntries();
  host.SearchEntries(draft);
  const bool saved = SaveWithHeldEntries(host, [&save] { return save().ok(); });
  if (host.Session().SearchEntries() == draft) host.SearchEntries(held);
  if (!saved) hv::widgets::Beep();
}

}  // namespace

bool SaveWithHeldEntries(SearchAssistantHost& host, const std::function<bool()>& save) {
  const auto batch = host.Session().Batch();
  const auto entries = host.Session().SearchEntries();
  if (!batch || !entries) return save();
  bool take = true;
  if (const std::int64_t dropped = SolutionsDropped(*batch, *entries); dropped > 0) {
    switch (AskDropping(*batch, kSaveDropsSolutions, hv::widgets::MessageButtons::YesNoCancel)) {
      case hv::widgets::MessageAnswer::Yes: break;
      case hv::widgets::MessageAnswer::No: take = false; break;
      default: return false;
    }
  }
  // Nothing is held while the save runs: a save that asks for the entries
  // again (the assistant's goes through the main window's) finds them in
  // the search already.
  host.SearchEntries(nullptr);
  bool saved = false;
  {
    std::optional<EntriesInPlace> in;
    if (take) in.emplace(*batch, *entries);
    saved = save();
    if (in) in->Settle(saved);
  }
  if (!saved || !take) {
    host.SearchEntries(entries);
    return saved;
  }
  ShowSaved(host, batch);
  return true;
}

QString NoSolutionText() {
  const QString breaks = QStringLiteral("\r\n\r\n");
  return mdlGlobal::UIText(6896) + breaks + mdlGlobal::UIText(6897) + breaks + mdlGlobal::UIText(6898);
}

void RunSearch(SearchAssistantHost& host, SearchAssistantView& view) {
  ShowMessage(QString(), mdlGlobal::kClear);
  const std::shared_ptr<hv::StandardBatch> batch = host.Session().Batch();
  if (!batch) return;
  const std::shared_ptr<hv::StandardBatch> draft = view.WriteBatch(*batch);
  if (!draft) return;
  if (draft->Recalculate() && !GoesOnPastTheBound(*draft)) return;
  // A search of changed lists replaces the solutions stored once it
  // completes: the user says so first, or keeps the search as it was.
  if (batch->CountSolutionsSaved_() > 0 && draft->Recalculate() &&
      AskDropping(*batch, kSearchReplacesSolutions, hv::widgets::MessageButtons::YesNo) !=
          hv::widgets::MessageAnswer::Yes)
    return;
  Hourglass hourglass;
  view.HideAssistant();
  host.AbortCalculation() = false;
  host.ShowProgressWindow();
  host.StartTime(QDateTime::currentDateTime());
  hv::Status searched;
  bool completed = false;
  {
    EntriesInPlace entries(*batch, *draft);
    {
      InputHold hold(host);
      searched = batch->Calculate();
    }
    // Only a search that ran to its end clears its flags: one cancelled,
    // failed or vetoed leaves them set and does not go through. (Clear
    // flags after a cancel mean that nothing was changed: the entries are
    // what the search held.)
    completed = searched.ok() && !batch->Recalculate() && !batch->Revalidate();
    if (searched.ok() && !completed && !host.AbortCalculation())
      searched = hv::Status(hv::Code::SolutionsAfterChange);
    entries.Settle(completed);
  }
  // Entries the search did not take stay with the session, so that a save
  // or a close keeps them, unless they are what the search holds.
  if (completed) {
    host.SearchEntries(nullptr);
  } else {
    const hv::Result<bool> same = batch->SameAllButSolutions_(*draft);
    host.SearchEntries(same && *same ? nullptr : draft);
  }
  // The draft holds the entries the search ran with: the failure is told of them.
  if (searched.failed())
    return SearchFailed(host, view, batch, mdlGlobal::SearchFailureText(*draft, searched), hourglass);
  if (!completed || host.AbortCalculation()) return SearchCancelled(host, batch, hourglass);
  host.UnloadProgressWindow();
  const auto solutions = batch->Solutions();
  if (!solutions)
    return SearchFailed(host, view, batch, mdlGlobal::EngineErrorText(solutions.status()), hourglass);
  if ((*solutions)->Count() != 0) {
    view.UnloadAssistant();
    QApplication::processEvents();
    if (const hv::Status shown = ShowOutcome(host, batch); shown.failed())
      return ErrorRoad(host, batch, mdlGlobal::EngineErrorText(shown), hourglass);
    SetPrintTools(host, *batch);
    return;
  }
  if (const hv::Status shown = ShowOutcome(host, batch); shown.failed())
    return SearchFailed(host, view, batch, mdlGlobal::EngineErrorText(shown), hourglass);
  SetPrintTools(host, *batch);
  hourglass.Restore();
  (void)hv::widgets::ShowMessage(NoSolutionText(), mdlGlobal::UIText(6587, QStringLiteral("Warning")),
                                 hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Information);
  view.ShowAssistantAgain();
}

void SaveFromAssistant(SearchAssistantHost& host, SearchAssistantView& view) {
  SaveWithEntries(host, view, [&host] { return host.SaveProject(); });
}

void SaveAsFromAssistant(SearchAssistantHost& host, SearchAssistantView& view) {
  SaveWithEntries(host, view, [&host] { return host.SaveProjectAs(host.ProjectFilename()); });
}

}  // namespace varizove
