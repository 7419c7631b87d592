// The data grid: a QTableView over a DataGridModel, with a band of column-group
// captions over the column headings, record selectors on the left (a click
// selects the row, Ctrl adds or removes one, Shift selects a run), cell
// editors (a text field, or the list of a drop-down column), check boxes and
// cell buttons. The program sets the grid up and reads and writes rows through
// Model(); the members here are what needs the window.
//
// Keys: the arrows and Enter move the current cell (Enter first keeps an
// open editor's text); Tab and Shift+Tab in an open editor keep its text and
// go to the next or previous cell of the row, and on the grid leave it for
// the window's next or previous control; F2 or typing opens the editor, Space ticks a check box,
// Escape drops the editor's text and then the row's pending changes, Delete
// deletes the selected rows; Page Up and Down move by the rows in sight,
// Home and End along the row, Ctrl+Home and Ctrl+End to the first and the
// last row. The current cell shows the focus mark while the grid has the
// keys. A right click makes the cell under the pointer current before the
// grid tells of it.
//
// When the focus leaves for another control of the same window, the open
// editor is kept and the model's LeaveFocus runs; a refusal brings the focus
// back. A window's Ok and Apply call Validate() first, since a click there
// cannot be undone by the grid.
#pragma once

#include <QPointer>
#include <QTableView>

#include "platform/widgets/data_grid_model.h"

namespace hv::widgets {

class DataGrid : public QTableView, private DataGridListener {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  DataGridModel& Model() { return model_; }

  // Drawing stops while off; what changed meanwhile shows when it is on again.
  void SetDrawing(bool on);
  // Keeps an open editor's text and runs the model's LeaveFocus: false when
  // the focus must stay in the grid. A text the grid has refused already is
  // refused again without a second message.
  bool Validate();
  // Whether a cell editor is open (its text not yet kept, or refused).
  bool Editing() const { return editor_ != nullptr; }
  // The row position and column at a point of the viewport; none outside the cells.
  std::optional<std::pair<int, int>> CellAt(const QPoint& viewportPoint) const;
  // The tooltip shown over the cells (a host sets it as the pointer moves).
  void SetCellToolTip(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  class Adapter;
  class Delegate;
  class GroupHeader;

  // DataGridListener
  void Reset() override;
  void RowChanged(int row) override;
  void StateChanged() override;
  QString MessageTitle() const override;

  void ApplyLayout();
  void SyncCurrent();
  // Keeps the open editor's text: false when it must stay open.
  bool FinishEditing();
  bool OpenEditor(const QString& typed = QString());
  // Moves the current cell; `step` (-1, 1, or 0 for the move's own direction)
  // is the way hidden columns are stepped over.
  void Move(int row, int col, int step = 0);
  void FocusMoved(QWidget* from, QWidget* to);

  DataGridModel model_;
  Adapter* adapter_;
  GroupHeader* header_;
  QPointer<QWidget> editor_;
  bool commitRefused_ = false;
  // The text of the open editor that is being refused or was: asked again
  // without an Enter between (the message box takes the focus from the
  // editor, and the view commits on that loss; a later Validate), it is
  // refused without a second message.
  QString told_;
  QPointer<QWidget> toldEditor_;
  bool drawing_ = true;
  bool dirty_ = false;
  bool syncing_ = false;
  bool validating_ = false;
};

}  // namespace hv::widgets
