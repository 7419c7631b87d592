/*
 * Files a batch's solutions as a job behind a progress window that can be cancelled, and returns
 * the status of the filing. The job body leaves its status in a local optional, which also shows
 * afterwards whether the body ran at all. If it did not, the filing is done by a direct call.
 */
#include "varizove/search/filing_job.h"

#include <optional>

#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/jobs/job.h"
#include "platform/widgets/job_window.h"
#include "varizove/services/app_state.h"

namespace varizove {
namespace {

constexpr std::int32_t kSaveTitle = 1780;
constexpr std::int32_t kSolutionsCount = 9845;
constexpr std::int32_t kCancel = 61;
// A filing that ends within this time shows no window.
constexpr int kQuietFilingMs = 100;

}  // namespace

hv::Status FileOnJob(hv::StandardBatch& batch) {
  if (batch.Recalculate()) return hv::Code::E_UNEXPECTED;
  // The second collection counts only if it can be read.
  const std::int64_t count = batch.Solutions_()->Count() + (batch.Solutions().ok() ? (*batch.Solutions())->Count() : 0);
  hv::widgets::JobWindowTexts texts;
  texts.objectName = QStringLiteral("frmFilingProgress");
  texts.title = mdlGlobal::UIText(kSaveTitle, QStringLiteral("Save"));
  texts.count = mdlGlobal::UIText(kSolutionsCount, QStringLiteral("%1 of %2 solutions"));
  texts.cancel = mdlGlobal::UIText(kCancel, QStringLiteral("Cancel"));
  texts.showAfterMs = kQuietFilingMs;
  std::optional<hv::Status> filed;
  const hv::widgets::JobOutcome outcome =
      hv::widgets::RunJobWithWindow(texts, count, [&](hv::jobs::JobContext& context) {
        // Should Calculate throw, this status remains, and the filled optional keeps the fallback
        // below from filing a second time.
        filed = hv::Status(hv::Code::E_OUTOFMEMORY);  // until the filing says otherwise
        filed = batch.Calculate([&context] { return context.StopRequested(); });
        context.Report(count, count);
        return *filed != hv::Code::E_ABORT;
      });
  // Reached with no status only if the job failed before its body began; this call has no stop
  // callback.
  if (!filed && outcome.state == hv::jobs::JobState::Failed) filed = batch.Calculate();
  return filed.value_or(hv::Status(hv::Code::E_UNEXPECTED));
}

}  // namespace varizove
