// The keys of a list or table inside a window: Tab and Shift+Tab enter and
// leave it in one press, as they pass a field, and the keyboard bringing the
// focus makes no row current by itself. A row becomes current only by a
// click, the arrow keys or the program, so that passing a list with Tab
// never changes what it chose. While the focus is in a list with no current
// row, the focus mark over its first row in sight says where the keys go.
// A key moves the choice as the platform's lists move it: from the row
// chosen, and with no row chosen, End to the last row; in a table that
// chooses whole rows, Home and End go to the first and the last row.
#pragma once

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QObject>
#include <QSignalBlocker>
#include <QTableView>

#include "platform/widgets/keyboard.h"

namespace hv::widgets {

namespace list_keys_detail {

class TabPasses : public QObject {
 public:
  TabPasses(QAbstractItemView& view, bool platformKeys) : QObject(&view), view_(view), platformKeys_(platformKeys) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &view_) return false;
    if (event->type() == QEvent::KeyPress)
      return platformKeys_ && (KeyWithNoCurrentRow(*static_cast<QKeyEvent*>(event)) ||
                               EndOfRowList(*static_cast<QKeyEvent*>(event)));
    if (event->type() != QEvent::FocusIn) return false;
    QItemSelectionModel* selection = view_.selectionModel();
    // A view with no current row makes its first one current when the focus
    // comes by the keyboard or with its window; a click sets the row itself.
    if (!selection || view_.currentIndex().isValid() ||
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      return false;
    {
      const QSignalBlocker quiet(selection);
      static_cast<QObject&>(view_).event(event);
      selection->clearCurrentIndex();
    }
    view_.viewport()->update();
    return true;
  }

 private:
  // A key that moves the choice, pressed with no current row: it moves from
  // the row chosen where one is (an icon list's chosen picture); else End
  // goes to the last row and Page Down to the last row wholly in sight, as the
  // platform's lists do (the view itself would take the first row for
  // each). Whether the key was taken here.
  bool KeyWithNoCurrentRow(const QKeyEvent& key) {
    switch (key.key()) {
      case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
      case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: break;
      default: return false;  // Tab, Enter and letters leave the choice alone
    }
    QItemSelectionModel* selection = view_.selectionModel();
    const QAbstractItemModel* model = view_.model();
    if (!selection || !model || view_.currentIndex().isValid()) return false;
    const int rows = model->rowCount(view_.rootIndex());
    if (rows == 0) return false;
    if (const QModelIndexList chosen = selection->selectedIndexes(); !chosen.isEmpty()) {
      selection->setCurrentIndex(chosen.first(), QItemSelectionModel::NoUpdate);
      return false;  // the view moves from there
    }
    const auto* list = qobject_cast<const QListView*>(&view_);
    const int column = list ? list->modelColumn() : 0;
    QModelIndex target;
    if (key.key() == Qt::Key_End) {
      target = model->index(rows - 1, column, view_.rootIndex());
    } else if (key.key() == Qt::Key_PageDown) {
      target = model->index(LastRowInSight(rows, column), column, view_.rootIndex());
    }
    if (!target.isValid()) return false;
    view_.setCurrentIndex(target);
    view_.scrollTo(target);
    return true;
  }

  // Home and End in a table that chooses whole rows (a list shown in
  // columns), with Ctrl or without, go to its first and last shown row in
  // the column the keys stand in, as in the platform's lists: along the row
  // they would change nothing that shows, and the table's own Ctrl+Home and
  // Ctrl+End would also scroll it sideways to its first or last column.
  // Whether the key was taken.
  bool EndOfRowList(const QKeyEvent& key) {
    const auto* table = qobject_cast<const QTableView*>(&view_);
    if (!table || table->selectionBehavior() != QAbstractItemView::SelectRows ||
        (key.key() != Qt::Key_Home && key.key() != Qt::Key_End) ||
        (key.modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)))
      return false;
    const QAbstractItemModel* model = view_.model();
    if (!model) return false;
    const int rows = model->rowCount(view_.rootIndex());
    const bool down = key.key() == Qt::Key_End;
    int row = down ? rows - 1 : 0;
    while (row >= 0 && row < rows && table->isRowHidden(row)) row += down ? -1 : 1;
    if (row < 0 || row >= rows) return true;
    int column = view_.currentIndex().isValid() ? view_.currentIndex().column() : table->columnAt(0);
    if (column < 0) column = 0;
    const QModelIndex target = model->index(row, column, view_.rootIndex());
    view_.setCurrentIndex(target);
    view_.scrollTo(target);
    return true;
  }

  // The last row wholly inside the viewport (the rows stand in their order
  // down the view), found by halving; the first row when none is.
  int LastRowInSight(int rows, int column) const {
    const int bottom = view_.viewport()->height() - 1;
    int low = 0;
    int high = rows - 1;
    while (low < high) {
      const int middle = low + (high - low + 1) / 2;
      if (view_.visualRect(view_.model()->index(middle, column, view_.rootIndex())).bottom() <= bottom)
        low = middle;
      else
        high = middle - 1;
    }
    return low;
  }

  QAbstractItemView& view_;
  bool platformKeys_;
};

}  // namespace list_keys_detail

// Gives `view` the keys above and the focus mark of its rows
// (MarkFocusOfRows); call once, after its model is set. A view that moves
// its current cell by keys of its own (the grids) says so with
// `ownMoveKeys`: the keys that move the choice are left to it.
inline void TabPassesList(QAbstractItemView& view, bool ownMoveKeys = false) {
  view.setTabKeyNavigation(false);
  view.installEventFilter(new list_keys_detail::TabPasses(view, !ownMoveKeys));
  MarkFocusOfRows(view);
}

}  // namespace hv::widgets
