// ShowBatchStatistics: the search statistics in the properties pane.
#include "varizove/solutions/batch_statistics.h"

#include "controls/browser/properties_browser.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "varizove/services/app_state.h"

namespace varizove {

hv::Status ShowBatchStatistics(hv::browser::PropertiesBrowser& browser, const hv::StandardBatch* batch) {
  using hv::browser::hvNone;
  using hv::browser::hvStatic;
  std::int32_t solutions = 0, exact = 0;
  if (batch && !batch->Recalculate() && !batch->Revalidate()) {
    HV_ASSIGN(const std::shared_ptr<hv::Solutions> list, batch->Solutions());
    solutions = list->Count();
    for (const auto& s : list->NewEnum_())
      if (s->WithoutTolerance()) ++exact;
  }
  browser.Clear();
  if (batch) {
    auto add = [&](int level, const char* key, std::int32_t label, const QVariant& value) -> hv::Status {
      return browser.Add(-1, level, QString::fromLatin1(key), mdlGlobal::UIText(label), value, hvStatic, hvNone)
          .status();
    };
    HV_TRY(add(1, "GEN", 82, QString()));
    // A range stored by an earlier version that no longer derives (too many
    // values now) counts no iterations; its solutions are still shown.
    const auto iterations = batch->CountIterations();
    HV_TRY(add(2, "ITER", 2551, iterations.ok() ? QVariant(*iterations) : QVariant(QString())));
    HV_TRY(add(2, "COUNT", 2552, solutions));
    HV_TRY(add(2, "EXACT", 2553, exact));
    HV_TRY(add(2, "NONEXACT", 2554, solutions - exact));
    // Solutions an earlier version searched over its own derivation of the
    // ranges: beside the iterations of the next run, the combinations then.
    if (batch->SolutionsOfEarlierLists() && !batch->Recalculate()) {
      HV_ASSIGN(const std::shared_ptr<hv::Solutions> list, batch->Solutions());
      HV_TRY(add(2, "EARLIER", 9511, list->Count() + batch->Solutions_()->Count()));
    }
  }
  browser.Update();
  return {};
}

}  // namespace varizove
