// The groups list window: the groups of one type of a configuration as the
// rows of a data grid, edited in a working copy that Ok and Apply write back.
// The rows, the checks and the write-back are in groups_list_rows.h; this is
// the window around them.
#pragma once

#include <QDialog>

#include <memory>

#include "engine/project/configuration.h"
#include "platform/widgets/data_grid.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/dialogs/groups_list_stand_ins.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varizove {

class frmGroupsList : public QDialog, private hv::widgets::DataGridEvents, private hv::widgets::DataRowSource {
  Q_OBJECT

 public:
  // The window on configuration `id` of `configurations`; none, with the
  // engine's error in the status bar, when no configuration has that identifier.
  static std::unique_ptr<frmGroupsList> Open(hv::Configurations& configurations, std::int32_t id,
                                             frmGroupsListRows::GroupsListHost& host, QWidget* owner = nullptr);

  hv::widgets::DataGrid* grdGroups = nullptr;
  QComboBox* cboType = nullptr;
  QLabel* lblType = nullptr;
  QLineEdit* txtDescription = nullptr;
  QPushButton *cmdSelectAll = nullptr, *cmdDuplicate = nullptr, *cmdSymmetry = nullptr, *cmdOk = nullptr,
              *cmdApply = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

  const std::shared_ptr<hv::Configuration>& EditedConfiguration() const { return source_.Configuration(); }
  // Ok (close) and Apply: commit the pending row, write the working copy
  // back and refresh. False when a row or the write-back refused.
  bool Final(bool close);
  void ChooseType(int typeIndex);
  // Where the clicks of the list's actions go (not owned; none: nowhere).
  void SetActions(frmGroupsListRows::GroupsListActions* actions) { actions_ = actions; }

 private:
  frmGroupsList(std::shared_ptr<hv::Configuration> target, std::shared_ptr<hv::Configuration> copy,
                frmGroupsListRows::GroupsListHost& host, QWidget* owner);
  void LoadCaptions();
  void FillGroups();
  void SelectionRule();
  frmGroupsListRows::GroupRow CurrentRow();

  // DataGridEvents
  void CellUpdating(int col, const QVariant& oldValue, bool& cancel) override;
  void RowUpdating(bool& cancel) override;
  void CurrentCellMoved(std::optional<int> previousRow, int previousCol) override;
  void RowsDeleting(bool& cancel, bool& prompt) override;
  void ColumnHeadingClicked(int col) override;
  void GroupHeadingClicked(int group) override;
  void CellButtonClicked() override;
  // DataRowSource
  int RowCount() const override { return source_.RowCount(); }
  hv::widgets::SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override;
  hv::widgets::SourceOutcome WriteRow(int bookmark, const hv::widgets::DataRow& cells) override;
  hv::widgets::SourceOutcome AddRow(hv::widgets::DataRow& cells) override;
  hv::widgets::SourceOutcome RemoveRows(const std::vector<int>& bookmarks) override;
  hv::widgets::SourceOutcome Outcome(const hv::Status& status);

  std::shared_ptr<hv::Configuration> target_;
  frmGroupsListRows::GroupRowSource source_;
  frmGroupsListRows::GroupsListHost& host_;
  frmGroupsListRows::GroupsListActions* actions_ = nullptr;
};

}  // namespace varizove
