// The logic of the levels dialog without widgets: the text of the levels
// field, the view's levels and default levels it opens on, the check that
// sorts the typed list and keeps its values for storing. The dialog binds its
// field and buttons to it and stores through the result window, which redraws.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace hv {
class Project;
}

namespace varizove {

class ResultViewModel;

class LevelsDialogModel {
 public:
  explicit LevelsDialogModel(ResultViewModel& view) : view_(view) {}
  LevelsDialogModel(const LevelsDialogModel&) = delete;
  LevelsDialogModel& operator=(const LevelsDialogModel&) = delete;

  // The field takes the view's levels and the default levels are made; false
  // when the project refused them (the default is empty then).
  bool Open(const hv::Project& project);

  // The levels field as typed.
  QString text;
  // Ok and Apply want some text.
  bool CanStore() const { return !text.isEmpty(); }
  void TakeDefault() { text = defaultText_; }
  // A valid list: its levels are kept and the field rewritten in order; false
  // for a list that is not valid, nothing changed.
  bool Check();
  // Closing drops the levels kept.
  void Close() { values_.clear(); }

  const QString& DefaultText() const { return defaultText_; }
  const std::vector<float>& Values() const { return values_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }

 private:
  ResultViewModel& view_;
  QString defaultText_;
  std::vector<float> values_;
};

}  // namespace varizove
