// LevelsDialogModel: the levels dialog's field and levels.
#include "varizove/results/levels_dialog_model.h"

#include "varizove/results/levels_text.h"
#include "varizove/results/result_view_model.h"

namespace varizove {

bool LevelsDialogModel::Open(const hv::Project& project) {
  text = view_.LevelsOfView();
  // ParseLevels reads from the right, so the text 10 20 gives 20, 10 here until Check sorts it.
  // Unreadable text gives no values but stays in the field.
  values_ = ParseLevels(text).value_or(std::vector<float>{});
  const std::optional<QString> defaults = view_.DefaultLevels(project);
  defaultText_ = defaults.value_or(QString());
  return defaults.has_value();
}

bool LevelsDialogModel::Check() {
  std::optional<std::vector<float>> levels = CheckLevels(text);
  if (!levels) return false;
  values_ = std::move(*levels);
  text = LevelsText(values_);
  return true;
}

}  // namespace varizove
