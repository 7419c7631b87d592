// The groups list window: the groups of one type of a configuration as the
// rows of a data grid, edited in a working copy that Ok and Apply write back.
// The rows, the checks and the write-back are in groups_list_rows.h; this is
// the window around them.
#pragma once

#include <QDialog>

#include <memory>

#include "engine/project/configuration.h"
#include "platform/widgets/data_grid.h"
#include "varizove/dialogs/groups_list_actions.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/services/state_machine.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varizove {

// Registers the host (not owned; nullptr unregisters). Returns the one before.
frmGroupsListRows::GroupsListHost* SetGroupsListHost(frmGroupsListRows::GroupsListHost* host);
frmGroupsListRows::GroupsListHost* GroupsListHostOf();

// "ID_AssistantGroups": a fresh list over `owner`, handed the configuration
// by `nId.SetValue(configurationId, -1, -1)` and shown modally through the
// modal run. Rejected at once, the error in the status bar, when the
// identifier names no configuration.
int ShowGroupsList(std::int32_t configurationId, QWidget* owner);

class frmGroupsList : public QDialog, private hv::widgets::DataGridEvents, private hv::widgets::DataRowSource {
  Q_OBJECT

 public:
  // Loaded over `owner` (placed centred over it), reaching the project
  // through `host`; its configuration comes with `nId`.
  explicit frmGroupsList(QWidget* owner = nullptr, frmGroupsListRows::GroupsListHost* host = GroupsListHostOf());

  // First: the configuration's identifier. Its Changed makes the working
  // copy, or, for an identifier that names no configuration, shows the error
  // and leaves the list without one.
  StateMachine* nId = nullptr;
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
  // The selected rows' bookmarks, ascending.
  std::vector<int> SelectedBookmarks() const;

  // The actions on the selected rows: each does nothing without a selected
  // row, commits the pending row first (a refused row stops it), writes into
  // the working copy and re-reads the table, also after a refusal, which is
  // said over the list.
  // A click on the heading of `column`: its value asked once (the value
  // editor, the photometry chooser or the CAD colour chooser) and written
  // into every selected group.
  void SetColumnOfSelection(int column);
  // A start point picked in the design view while the list stands aside.
  void PickStartPoint();
  void Duplicate();
  void Symmetry();

 private:
  void ConfigurationChanged();
  void LoadCaptions();
  void FillGroups();
  void SelectionRule();
  frmGroupsListRows::GroupRow CurrentRow();
  // Program writes of the row's cells that differ from the current row's.
  void SetCells(const frmGroupsListRows::GroupRow& row, int except = -1);
  void RefreshRows();
  // Selected rows with the pending row committed; none when there is no
  // selection or the commit was refused.
  std::vector<int> SelectionToActOn();
  void ShowFailure(const hv::Status& status, const QString& description = QString());
  // Says a refusal over the list, where the user is looking (the status bar
  // lies behind it). A refusal of one column's cell names the column and
  // puts the current cell and the focus on it.
  void Refuse(QString text, int column = -1);
  void EditorFlow(int column, const frmGroupsListRows::ColumnAsk& ask, const std::vector<int>& rows);
  // The luminaire chosen for `row`, or none: a luminaire whose photometric
  // file is not there is refused over the list on the row's "Matrix" cell.
  std::optional<hv::selection::hvFixture> ChooseLuminaire(const frmGroupsListRows::GroupRow& row);
  void MatrixButton();
  void ColourButton();

  // DataGridEvents
  void CellUpdating(int col, const QVariant& oldValue, bool& cancel) override;
  void RowUpdating(bool& cancel) override;
  void CurrentCellMoved(std::optional<int> previousRow, int previousCol) override;
  void SelectionChanging(bool& cancel) override;
  void RowsDeleting(bool& cancel, bool& prompt) override;
  void ColumnHeadingClicked(int col) override;
  void GroupHeadingClicked(int group) override;
  void CellButtonClicked() override;
  void CellContentChanged() override;
  // DataRowSource
  int RowCount() const override { return source_.RowCount(); }
  hv::widgets::SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override;
  hv::widgets::SourceOutcome WriteRow(int bookmark, const hv::widgets::DataRow& cells) override;
  hv::widgets::SourceOutcome AddRow(hv::widgets::DataRow& cells) override;
  hv::widgets::SourceOutcome RemoveRows(const std::vector<int>& bookmarks) override;
  hv::widgets::SourceOutcome Outcome(const hv::Status& status);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  frmGroupsListRows::GroupRowSource source_;
  frmGroupsListRows::GroupsListHost& host_;
};

}  // namespace varizove
