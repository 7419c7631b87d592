/*
 * Keeps a list of whole numbers and at most one selected index, which is reset or set anew
 * whenever the entries change, so the methods that use it need no range check of their own.
 */
#include "varizove/dialogs/observer_directions.h"

#include <algorithm>
#include <utility>

namespace varizove {

std::optional<int> DirectionEntries::SelectedValue() const {
  if (!selected_) return std::nullopt;
  return entries_[static_cast<std::size_t>(*selected_)];
}

void DirectionEntries::Read(std::vector<int> entries) {
  entries_ = std::move(entries);
  Select(entries_.empty() ? std::nullopt : std::optional<int>(0));
}

void DirectionEntries::Replace(std::vector<int> entries) {
  entries_ = std::move(entries);
  selected_.reset();
}

void DirectionEntries::Select(std::optional<int> index) {
  if (index && (*index < 0 || *index >= static_cast<int>(entries_.size()))) index.reset();
  selected_ = index;
}

void DirectionEntries::Add(int value) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i] == value) return Select(static_cast<int>(i));
    if (entries_[i] > value) {
      entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), value);
      return Select(static_cast<int>(i));
    }
  }
  entries_.push_back(value);
  Select(static_cast<int>(entries_.size()) - 1);
}

// With 0, 90, 180 and 90 selected, updating to 45 gives 0, 45, 180 with 45 selected; with nothing
// selected it just adds.
void DirectionEntries::Update(int value) {
  if (selected_) entries_.erase(entries_.begin() + *selected_);
  selected_.reset();
  Add(value);
}

void DirectionEntries::Remove() {
  if (!selected_) return;
  const int at = *selected_;
  entries_.erase(entries_.begin() + at);
  if (entries_.empty()) return selected_.reset();
  // Removing the last of three entries selects position 1, the new last.
  Select(std::min(at, static_cast<int>(entries_.size()) - 1));
}

}  // namespace varizove
