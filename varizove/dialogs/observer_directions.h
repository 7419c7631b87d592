// The list of viewing directions as the dialogs edit it: whole degrees, an
// entry added before the first greater one or, when equal to one held, that
// one selected; an update is a removal then an add; a removal selects the
// neighbour. Update and Remove are allowed exactly while an entry is selected.
#pragma once

#include <optional>
#include <vector>

namespace varizove {

class DirectionEntries {
 public:
  const std::vector<int>& Entries() const { return entries_; }
  std::optional<int> Selected() const { return selected_; }
  // The value of the selected entry.
  std::optional<int> SelectedValue() const;
  bool CanChange() const { return selected_.has_value(); }

  // Entries in the given order, the first selected (nothing for none).
  void Read(std::vector<int> entries);
  // Entries in the given order, duplicates kept, nothing selected.
  void Replace(std::vector<int> entries);
  void Select(std::optional<int> index);
  void Add(int value);
  void Update(int value);
  void Remove();

 private:
  std::vector<int> entries_;
  std::optional<int> selected_;
};

}  // namespace varizove
