// The spreadsheet grid: a QTableView that shows a SpreadModel and hands the
// user's mouse and keys to it. The program fills and formats the table through
// Model(); the members here are what needs the window: the header bands,
// suspended painting, widths measured with the grid's font, the clipboard,
// pointers and dragging a row out.
//
// The column heading band shows row 0 of the model, the row band the row
// numbers; both are on at first. The grid takes no typing. Ctrl+C copies the
// selected block. The arrows, Page Up and Down, Home and End (along the row;
// with Ctrl, to the first and the last cell) move the active cell, which is
// marked anew while the grid has the focus; a whole row chosen stays whole
// as they move up and down. A right click outside the selection chooses the
// cell (or the row, on its number) under the pointer, as a left one would,
// before the grid tells of it. The notifications go to the model's SpreadEvents sink; the
// widget adds the mouse and drag ones.
#pragma once

#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QSet>
#include <QTableView>

#include <array>
#include <functional>
#include <vector>

#include "platform/widgets/spread_model.h"

namespace hv::widgets {

class SpreadGrid;

// The widest texts of a table's columns measured apart from the window, for
// a table made on a job: the advances of the characters numbers are written
// with are taken from the grid's font on the window's thread
// (SpreadGrid::NewTextMeasure), the table is read on any thread (Measure),
// and the other texts, each once, are measured with the grid's font back on
// the window's thread (Width).
class SpreadTextMeasure {
 public:
  // Reads rows 0 to MaxRows of every column; false, with nothing kept, once
  // `stopped` answers true (asked now and then).
  bool Measure(const SpreadModel& table, const std::function<bool()>& stopped = {});
  void MeasureColumn(const SpreadModel& table, int col);
  // The width in twips the widest text of column `col` needs with the grid's
  // font, as SpreadGrid::WidestTextWidth gives it; 0 for an empty column or
  // one not measured.
  double Width(const SpreadGrid& grid, int col) const;

 private:
  friend class SpreadGrid;
  struct Column {
    double numbers = 0.0;  // the widest advance of a number's text
    QSet<QString> texts;   // the others
  };
  std::array<double, 128> advances_{};
  std::vector<Column> columns_;  // index col - 1
};

class SpreadGrid : public QTableView, private SpreadListener {
  Q_OBJECT

 public:
  explicit SpreadGrid(QWidget* parent = nullptr);
  ~SpreadGrid() override;

  SpreadModel& Model() { return model_; }
  const SpreadModel& Model() const { return model_; }

  void SetColumnHeadingsVisible(bool visible);
  bool ColumnHeadingsVisible() const;
  void SetRowHeadingsVisible(bool visible);
  bool RowHeadingsVisible() const;

  // Painting stops until as many resumes as suspends have come; the changes
  // made meanwhile are shown at once when it resumes.
  void SuspendPainting();
  void ResumePainting();

  // The width in twips the widest text of column `col` needs with the grid's
  // font (SpreadModel::WidestTextWidth).
  double WidestTextWidth(int col) const;
  // What measures a table's texts apart from the window, as this grid would.
  SpreadTextMeasure NewTextMeasure() const;
  // The width in twips that `text` needs in a cell.
  double TextWidth(const QString& text) const;

  // The model's CopyText on the clipboard; false (clipboard untouched) when
  // no block is selected.
  bool CopyToClipboard() const;

  // The pointer over the row numbers and the one over the rest of the grid.
  void SetRowHeadingCursor(const QCursor& cursor);
  void SetCellsCursor(const QCursor& cursor);
  // Pictures of the pointer while a dragged row is over a place that takes it
  // and over one that does not (the grid itself never does).
  void SetDragCursors(const QPixmap& accept, const QPixmap& refuse);
  // Drags the selected row out when exactly one whole row is selected (the
  // drag names the grid's objectName as its source); false otherwise. Returns
  // when the drag ends.
  bool StartRowDrag();

  // The cell (column, row) at a point of the viewport; (0, 0) for none.
  std::pair<int, int> CellAt(const QPoint& viewportPoint) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Adapter;
  class Delegate;

  // SpreadListener
  void Reset() override;
  void CellsChanged(const SpreadBlock& block) override;
  void LayoutChanged() override;
  void SelectionChanged() override;

  void ApplyLayout();
  // The active cell is the view's current one: the keys land where the user
  // sees the cell marked, and a grid with an active cell never shows the
  // frame of a list with no current row.
  void ShowActiveAsCurrent();
  void RaiseMouse(bool down, const QMouseEvent& event, const QPoint& gridPoint);
  // How many whole rows the viewport holds.
  int RowsInSight() const;
  // The advance of `text` in pixels with the grid's font.
  double Advance(const QString& text) const;
  // The advances of the characters numbers are written with, by character.
  const std::array<double, 128>& NumberAdvances() const;
  friend class SpreadTextMeasure;

  SpreadModel model_;
  Adapter* adapter_;
  int suspended_ = 0;
  bool applying_ = false;
  bool dirty_ = false;
  std::pair<int, int> pressed_{0, 0};
  QPixmap acceptCursor_;
  QPixmap refuseCursor_;
  QString dragSource_;
  // Advances of the characters numbers are written with, for the font they
  // were taken from: a column of numbers is measured without shaping each text.
  mutable QFont advancesFont_;
  mutable bool advancesTaken_ = false;
  mutable std::array<double, 128> advances_{};
};

}  // namespace hv::widgets
