// The list's actions on the selection (setting a column, the cell buttons,
// the column-group headings, Duplicate and Symmetry) are not built yet: the
// window hands their clicks to this interface, which a recording stand-in
// implements until they are.
#pragma once

namespace frmGroupsListRows {

class GroupsListActions {
 public:
  virtual ~GroupsListActions() = default;
  virtual void ColumnHeadingClicked(int col) = 0;
  virtual void GroupHeadingClicked(int group) = 0;
  virtual void CellButtonClicked(int col) = 0;
  virtual void Duplicate() = 0;
  virtual void Symmetry() = 0;
};

}  // namespace frmGroupsListRows
