/*
 * Shows a SpreadModel in a QTableView and passes the user's mouse, keys and drags on to it. The
 * model holds the cells, the selection and the active cell; Qt's own selection and editing are
 * switched off, and the delegate paints from the model. Input goes in through the model's User
 * calls, and changes come back through the listener methods Reset, CellsChanged, LayoutChanged and
 * SelectionChanged. While painting is suspended those methods only note that something changed,
 * and the last ResumePainting catches up. The model counts columns and rows from 1, with 0 for
 * headings, and the view from 0, so indexes shift by one at the border.
 */
#include "platform/widgets/spread_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFontMetricsF>
#include <QHash>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "platform/widgets/desktop.h"
#include "platform/widgets/drag_source.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/popup_keys.h"
#include "platform/widgets/spread_painter.h"

namespace hv::widgets {
namespace {

// Read from the application's state because the header signals that need it carry no event.
bool AddModifier() { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; }

}  // namespace

// The model seen by the QTableView: view row i is row i + 1, view column j is
// column j + 1; the heading band shows row 0. Its counts change only when the
// view is told (ResetAll), so that the view never sees a size it was not given.
class SpreadGrid::Adapter : public QAbstractTableModel {
 public:
  explicit Adapter(SpreadModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    // Only the text is served here; the look of a cell is the delegate's work.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return model_.Text(index.column() + 1, index.row() + 1);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return model_.Text(section + 1, 0);
    return section + 1;
  }
  // The new counts are taken between begin and end, the only span in which the view expects its
  // size to change; it drops its old indexes then.
  void ResetAll() {
    beginResetModel();
    rows_ = model_.MaxRows();
    cols_ = model_.MaxCols();
    endResetModel();
  }
  void Changed(const SpreadBlock& b) {
    // A block reaching past the size the view was last given is dropped, as the view has no such
    // cells yet.
    if (b.col2 > cols_ || b.row2 > rows_) return;
    if (b.row1 == 0) emit headerDataChanged(Qt::Horizontal, b.col1 - 1, b.col2 - 1);
    // A block may span the heading and the cells. Columns 2 to 3 with rows 0 to 4 announce header
    // sections 1 to 2 above, and here view rows 0 to 3 in view columns 1 to 2. A block of row 0
    // alone has no cells to announce.
    if (b.row2 >= 1) emit dataChanged(index(std::max(b.row1, 1) - 1, b.col1 - 1), index(b.row2 - 1, b.col2 - 1));
  }

 private:
  SpreadModel& model_;
  int rows_ = 0;
  int cols_ = 0;
};

// Paints each cell from the model's cell, text and selection, not from Qt's item state, which
// knows nothing of the model's selection.
class SpreadGrid::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(SpreadGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const SpreadModel& m = grid_.Model();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const bool active = m.ActiveCol() == col && m.ActiveRow() == row;
    const SpreadCellLook look{m.IsSelected(col, row), active, active && grid_.hasFocus()};
    PaintSpreadCell(*painter, option.rect, m.Cell(col, row), m.Text(col, row), look, option.palette);
  }

 private:
  SpreadGrid& grid_;
};

SpreadGrid::SpreadGrid(QWidget* parent)
    : QTableView(parent), model_(LocaleSeparators(locale())), adapter_(new Adapter(model_, this)) {
  model_.SetListener(this);
  setModel(adapter_);
  setItemDelegate(new Delegate(*this));
  // The model keeps the selection; a second one in Qt would have to be kept in step with it.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  TabPassesList(*this, true);
  // Must follow setDragDropMode, which switches the accepting of drops off. The grid takes no
  // drop, but it has to accept drags to hear them pass over it.
  viewport()->setAcceptDrops(true);
  setAcceptDrops(true);
  // Moves are reported to the model's events with no button held, too.
  setMouseTracking(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  // A header's mouse events go to its own viewport and never pass through the grid's handlers;
  // eventFilter picks up the presses there.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);

  // The press changes the selection, while the click below is raised on release. A heading is
  // named by 0 in the other coordinate: column heading 3 is the click (3, 0), row heading 3 is (0,
  // 3).
  connect(horizontalHeader(), &QHeaderView::sectionPressed, this,
          [this](int section) { model_.UserPressColumnHeading(section + 1, AddModifier()); });
  connect(verticalHeader(), &QHeaderView::sectionPressed, this,
          [this](int section) { model_.UserPressRowHeading(section + 1, AddModifier()); });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { model_.UserClick(section + 1, 0); });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { model_.UserClick(0, section + 1); });
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { model_.UserDoubleClick(section + 1, 0); });
  connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { model_.UserDoubleClick(0, section + 1); });
  // A column the user widens keeps its width in the model.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // Qt raises sectionResized for widths set by the program as well; applying_ marks those, so
    // that only the user's own go back to the model, turned from pixels into twips.
    if (suspended_ == 0 && !applying_) model_.SetColumnWidth(section + 1, size * ScreenTwipsPerPixelX()).ignore();
  });
}

// The model must not call back into a grid that is being destroyed.
SpreadGrid::~SpreadGrid() { model_.SetListener(nullptr); }

void SpreadGrid::SetColumnHeadingsVisible(bool visible) { horizontalHeader()->setVisible(visible); }
// Asks whether the header itself was hidden; isVisible would also be false as long as the grid's
// window is not shown.
bool SpreadGrid::ColumnHeadingsVisible() const { return !horizontalHeader()->isHidden(); }
void SpreadGrid::SetRowHeadingsVisible(bool visible) { verticalHeader()->setVisible(visible); }
bool SpreadGrid::RowHeadingsVisible() const { return !verticalHeader()->isHidden(); }

// Calls nest: after two suspends, only the second resume paints again.
void SpreadGrid::SuspendPainting() {
  if (suspended_++ == 0) setUpdatesEnabled(false);
}

void SpreadGrid::ResumePainting() {
  // A resume without a suspend does nothing. Past this line the count is 0, which Reset needs in
  // order to run and not just mark the grid dirty again.
  if (suspended_ == 0 || --suspended_ > 0) return;
  if (dirty_) {
    dirty_ = false;
    Reset();
  }
  // Needed even when nothing is dirty: SelectionChanged leaves no mark while suspended. Enabling
  // updates then repaints the grid, and with it the selection.
  ShowActiveAsCurrent();
  setUpdatesEnabled(true);
}

namespace {

// Must list the same characters as IsNumberCharacter. One accepted there but left out here would
// have no measured advance, and one beyond code 127 would index past the table.
constexpr char kNumberCharacters[] = "0123456789.,-+% ";

bool IsNumberCharacter(QChar ch) {
  const char16_t u = ch.unicode();
  return (u >= u'0' && u <= u'9') || u == u'.' || u == u',' || u == u'-' || u == u'+' || u == u'%' || u == u' ';
}

// Whether a text holds only the characters numbers are written with, which
// fonts do not kern: its advance is the sum of theirs.
bool IsNumberText(const QString& text) { return std::all_of(text.begin(), text.end(), IsNumberCharacter); }

// The advance of a number's text from the advances of its characters.
double NumberAdvance(const std::array<double, 128>& advances, const QString& text) {
  double sum = 0.0;
  // The text must have passed IsNumberText, since its characters index the table directly. An
  // empty text passes and gives 0.
  for (QChar ch : text) sum += advances[ch.unicode()];
  return sum;
}

}  // namespace

const std::array<double, 128>& SpreadGrid::NumberAdvances() const {
  // Measured again only when the font changes; advancesTaken_ forces the first round even if the
  // stored font happens to equal the grid's.
  if (advancesFont_ != font() || !advancesTaken_) {
    const QFontMetricsF metrics(font());
    for (const char* ch = kNumberCharacters; *ch; ++ch) advances_[static_cast<std::size_t>(*ch)] = metrics.horizontalAdvance(QLatin1Char(*ch));
    advancesFont_ = font();
    advancesTaken_ = true;
  }
  return advances_;
}

double SpreadGrid::Advance(const QString& text) const {
  if (!IsNumberText(text)) return QFontMetricsF(font()).horizontalAdvance(text);
  return NumberAdvance(NumberAdvances(), text);
}

double SpreadGrid::TextWidth(const QString& text) const {
  // The advance and the margin on either side are in pixels; the result is in twips, as the
  // model's column widths are.
  return (Advance(text) + 2 * kSpreadTextMargin) * ScreenTwipsPerPixelX();
}

double SpreadGrid::WidestTextWidth(int col) const {
  SpreadTextMeasure measure = NewTextMeasure();
  measure.MeasureColumn(model_, col);
  return measure.Width(*this, col);
}

SpreadTextMeasure SpreadGrid::NewTextMeasure() const {
  SpreadTextMeasure measure;
  // The measure gets its own copy of the advances, so it can go through a table without the grid;
  // only Width needs the grid again. It belongs to the font in use now.
  measure.advances_ = NumberAdvances();
  return measure;
}

// ---- texts measured apart ---------------------------------------------------------

void SpreadTextMeasure::MeasureColumn(const SpreadModel& table, int col) {
  if (col < 1 || col > table.MaxCols()) return;
  if (columns_.size() < static_cast<std::size_t>(table.MaxCols())) columns_.resize(static_cast<std::size_t>(table.MaxCols()));
  Column& column = columns_[static_cast<std::size_t>(col - 1)];
  // Starts at row 0, so the heading counts towards the width too. Of the number texts only the
  // widest advance is kept; other texts are collected and measured later in Width, where the font
  // is at hand.
  for (int row = 0; row <= table.MaxRows(); ++row) {
    const QString text = SpreadModel::TextOf(table.Cell(col, row), table.Separators());
    if (text.isEmpty()) continue;
    // A text that repeats down a column (a luminaire's name) is measured once.
    if (IsNumberText(text))
      column.numbers = std::max(column.numbers, NumberAdvance(advances_, text));
    else
      column.texts.insert(text);
  }
}

bool SpreadTextMeasure::Measure(const SpreadModel& table, const std::function<bool()>& stopped) {
  for (int col = 1; col <= table.MaxCols(); ++col) {
    // Asked before each column. Stopping throws away the columns already done, so that a
    // half-measured table is not taken for a whole one; Width then gives 0 for each.
    if (stopped && stopped()) {
      columns_.clear();
      return false;
    }
    MeasureColumn(table, col);
  }
  return true;
}

double SpreadTextMeasure::Width(const SpreadGrid& grid, int col) const {
  if (col < 1 || static_cast<std::size_t>(col) > columns_.size()) return 0.0;
  const Column& column = columns_[static_cast<std::size_t>(col - 1)];
  double widest = column.numbers;
  for (const QString& text : column.texts) widest = std::max(widest, grid.Advance(text));
  // A column with no text, or one not measured, gives 0 without the margins, so a caller can tell
  // it from a narrow one.
  return widest > 0.0 ? (widest + 2 * kSpreadTextMargin) * ScreenTwipsPerPixelX() : 0.0;
}

bool SpreadGrid::CopyToClipboard() const {
  const QString text = model_.CopyText();
  // With nothing to copy, the clipboard keeps what it holds.
  if (text.isEmpty()) return false;
  QGuiApplication::clipboard()->setText(text);
  return true;
}

void SpreadGrid::SetRowHeadingCursor(const QCursor& cursor) { verticalHeader()->viewport()->setCursor(cursor); }

void SpreadGrid::SetCellsCursor(const QCursor& cursor) {
  setCursor(cursor);
  viewport()->setCursor(cursor);
  // The column headings share the cells' cursor; the row headings have their own, set by
  // SetRowHeadingCursor.
  horizontalHeader()->viewport()->setCursor(cursor);
}

void SpreadGrid::SetDragCursors(const QPixmap& accept, const QPixmap& refuse) {
  acceptCursor_ = accept;
  refuseCursor_ = refuse;
}

bool SpreadGrid::StartRowDrag() {
  if (!model_.SelectedWholeRow()) return false;
  auto* drag = new QDrag(this);
  drag->setMimeData(NewDragData(*this));
  if (!acceptCursor_.isNull()) drag->setDragCursor(acceptCursor_, Qt::CopyAction);
  if (!refuseCursor_.isNull()) drag->setDragCursor(refuseCursor_, Qt::IgnoreAction);
  // Returns only when the drag has ended. The true below says that a drag took place, not that
  // anything was dropped.
  drag->exec(Qt::CopyAction);
  return true;
}

std::pair<int, int> SpreadGrid::CellAt(const QPoint& viewportPoint) const {
  const QModelIndex index = indexAt(viewportPoint);
  // Cells count from 1, so column 0 is the callers' test for a point over no cell.
  if (!index.isValid()) return {0, 0};
  return {index.column() + 1, index.row() + 1};
}

// ---- the user's mouse and keys ---------------------------------------------------

void SpreadGrid::RaiseMouse(bool down, const QMouseEvent& event, const QPoint& gridPoint) {
  SpreadEvents* events = model_.Events();
  if (!events) return;
  const int shift = ShiftState(event.modifiers());
  // A press names the one button that caused it; during a move button() is empty, so the set of
  // those held is used.
  if (down)
    events->MouseDown(MouseButtons(event.button()), shift, gridPoint.x(), gridPoint.y());
  else
    events->MouseMove(MouseButtons(event.buttons()), shift, gridPoint.x(), gridPoint.y());
}

void SpreadGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    // What the right click's menu acts on is what it was pressed over.
    const auto [col, row] = CellAt(at);
    // A right press within the selection keeps it, so the menu can act on all of it; elsewhere the
    // cell beneath becomes the selection. It is released at once because mouseReleaseEvent passes
    // over the right button.
    if (col != 0 && !model_.IsSelected(col, row)) {
      model_.UserPressCell(col, row, false, false);
      model_.UserRelease();
    }
  }
  // Told after the right press has settled the selection, but before a left press changes it.
  RaiseMouse(true, *event, viewport()->mapTo(this, at));
  pressed_ = {0, 0};
  if (event->button() != Qt::LeftButton) return;
  const auto [col, row] = CellAt(at);
  if (col == 0) return;
  pressed_ = {col, row};
  model_.UserPressCell(col, row, event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier);
}

void SpreadGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  RaiseMouse(false, *event, viewport()->mapTo(this, at));
  if (!(event->buttons() & Qt::LeftButton)) return;
  const auto [col, row] = CellAt(at);
  if (col != 0) model_.UserDragTo(col, row);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  model_.UserRelease();
  const auto cell = CellAt(event->position().toPoint());
  // A click needs press and release over the same cell. The test for 0 matters: a press and a
  // release both over empty space compare equal as {0, 0}. In a double click Qt sends a second
  // release without another press event; pressed_ was cleared by the first, so only one click is
  // raised.
  if (cell.first != 0 && cell == pressed_) model_.UserClick(cell.first, cell.second);
  pressed_ = {0, 0};
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto [col, row] = CellAt(event->position().toPoint());
  if (col != 0) model_.UserDoubleClick(col, row);
}

void SpreadGrid::keyPressEvent(QKeyEvent* event) {
  const int code = KeyCode(*event);
  const int shift = ShiftState(event->modifiers());
  // The code of C, reached from A by the distance between the letters.
  if (code == key::A + ('C' - 'A') && shift == shift::Ctrl) {
    CopyToClipboard();
    return;
  }
  if (IsPopupKey(*event)) {
    // The right click's popup, at the active cell.
    if (SpreadEvents* events = model_.Events()) {
      const QRect cell = visualRect(adapter_->index(model_.ActiveRow() - 1, model_.ActiveCol() - 1));
      // An active cell with no rectangle, for example in a hidden row, puts the popup at the
      // middle of the view.
      const QPoint at = cell.isValid() ? cell.center() : viewport()->rect().center();
      const KeyboardPopupAt place(viewport()->mapToGlobal(at));
      const QPoint grid = viewport()->mapTo(this, at);
      // Takes the same path as a right press of the mouse, in the grid's coordinates; the place
      // above is in global ones and stays in scope during the call.
      events->MouseDown(mouse::Right, 0, grid.x(), grid.y());
    }
    return;
  }
  // Shift+Space selects the active cell's row, as a click on its number.
  if (code == key::Space && shift == shift::Shift) {
    model_.UserPressRowHeading(model_.ActiveRow(), false);
    return;
  }
  const int dCol = code == key::Left ? -1 : code == key::Right ? 1 : 0;
  const int dRow = code == key::Up ? -1 : code == key::Down ? 1 : 0;
  const bool pageOrEnd = code == key::PageUp || code == key::PageDown || code == key::Home || code == key::End;
  // Lets through the plain arrows, PageUp, PageDown, Home and End, and Ctrl with Home or End;
  // other keys are ignored here so that the parent may handle them.
  if (!(shift == 0 && (dCol != 0 || dRow != 0 || pageOrEnd)) && !(shift == shift::Ctrl && (code == key::Home || code == key::End))) {
    event->ignore();
    return;
  }
  // A whole row chosen stays a whole row as the keys move up and down.
  const bool wholeRow = model_.SelectedWholeRow() == model_.ActiveRow();
  const int row = model_.ActiveRow();
  if (pageOrEnd) {
    // As the platform's tables: a page of the rows in sight, Home and End
    // along the row, with Ctrl to the table's first and last cell.
    const int page = std::max(RowsInSight() - 1, 1);
    const bool ctrl = shift == shift::Ctrl;
    const int last = model_.MaxCols();
    switch (code) {
      // A page is one row less than is in sight, so one row stays as a landmark: with 20 in sight
      // and row 50 active, PageUp aims at row 31 and PageDown at 69.
      case key::PageUp: model_.UserMoveActiveTo(model_.ActiveCol(), row - page); break;
      case key::PageDown: model_.UserMoveActiveTo(model_.ActiveCol(), row + page); break;
      case key::Home: model_.UserMoveActiveTo(1, ctrl ? 1 : row); break;
      default: model_.UserMoveActiveTo(last, ctrl ? model_.MaxRows() : row); break;
    }
  } else {
    model_.UserMoveActive(dCol, dRow);
  }
  // The move is made first and the new row's heading pressed after it; a key that stays in the row
  // does not come here.
  if (wholeRow && model_.ActiveRow() != row) model_.UserPressRowHeading(model_.ActiveRow(), false);
  // Scrolled explicitly, because ShowActiveAsCurrent turns Qt's automatic scrolling off.
  scrollTo(adapter_->index(model_.ActiveRow() - 1, model_.ActiveCol() - 1));
}

int SpreadGrid::RowsInSight() const {
  return viewport()->height() / std::max(verticalHeader()->defaultSectionSize(), 1);
}

void SpreadGrid::dragEnterEvent(QDragEnterEvent* event) {
  // Kept for dragLeaveEvent, whose event carries no data to read the name from.
  dragSource_ = DragSourceName(event->mimeData());
  if (SpreadEvents* events = model_.Events()) events->DragOver(dragSource_, DragState::Enter);
  event->acceptProposedAction();  // so that the moves over the grid are told too
}

void SpreadGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (SpreadEvents* events = model_.Events()) events->DragOver(DragSourceName(event->mimeData()), DragState::Over);
  event->ignore();  // nothing is dropped on the grid: the refusing pointer shows
}

void SpreadGrid::dragLeaveEvent(QDragLeaveEvent*) {
  if (SpreadEvents* events = model_.Events()) events->DragOver(dragSource_, DragState::Leave);
  dragSource_.clear();
}

void SpreadGrid::dropEvent(QDropEvent* event) { event->ignore(); }

bool SpreadGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())) {
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);
    setFocus(Qt::MouseFocusReason);
    // The header raises sectionPressed for the left button only, so a right press selects its row
    // here. Beneath the last row logicalIndexAt gives -1, hence row 0 and no selection; a row
    // already chosen whole is left alone.
    if (mouseEvent->button() == Qt::RightButton && watched == verticalHeader()->viewport()) {
      const int row = verticalHeader()->logicalIndexAt(mouseEvent->position().toPoint()) + 1;
      if (row >= 1 && model_.SelectedWholeRow() != row) model_.UserPressRowHeading(row, false);
    }
    RaiseMouse(true, *mouseEvent, static_cast<QWidget*>(watched)->mapTo(this, mouseEvent->position().toPoint()));
  }
  // The press goes on to the header, which still raises its own signals for it.
  return QTableView::eventFilter(watched, event);
}

// ---- showing the model's changes ---------------------------------------------------

void SpreadGrid::Reset() {
  if (suspended_ > 0) {
    dirty_ = true;
    return;
  }
  applying_ = true;  // the sections the view makes afresh are no user's widths
  // The order matters: the view must have the new columns before ApplyLayout can size them, and
  // the reset loses the current index, which is set again last. ApplyLayout clears applying_ at
  // its end.
  adapter_->ResetAll();
  ApplyLayout();
  ShowActiveAsCurrent();
}

void SpreadGrid::CellsChanged(const SpreadBlock& block) {
  if (suspended_ > 0)
    dirty_ = true;
  else
    adapter_->Changed(block);
}

void SpreadGrid::LayoutChanged() {
  if (suspended_ > 0)
    dirty_ = true;
  else
    ApplyLayout();
}

void SpreadGrid::SelectionChanged() {
  // Leaves no dirty mark, since the final ResumePainting shows the active cell and repaints in any
  // case.
  if (suspended_ > 0) return;
  ShowActiveAsCurrent();
  viewport()->update();
}

void SpreadGrid::ShowActiveAsCurrent() {
  const QModelIndex active = adapter_->index(model_.ActiveRow() - 1, model_.ActiveCol() - 1);
  // An active column or row of 0 gives an invalid index, and the current one then stays.
  if (!active.isValid() || active == currentIndex()) return;
  // The program moving the active cell leaves the rows where the user put
  // them; the keys scroll to it themselves.
  const bool scrolls = hasAutoScroll();
  setAutoScroll(false);
  // NoUpdate moves Qt's current index without touching a selection.
  selectionModel()->setCurrentIndex(active, QItemSelectionModel::NoUpdate);
  setAutoScroll(scrolls);
}

void SpreadGrid::ApplyLayout() {
  // Resizing and hiding sections raise sectionResized. Unmarked, a hidden column would be written
  // back to the model with width 0, and a rounded width would replace the exact one: at 15 twips
  // to a pixel, 1000 becomes 67 pixels, which reads back as 1005.
  applying_ = true;
  const double perPixel = ScreenTwipsPerPixelX();
  for (int c = 1; c <= model_.MaxCols(); ++c) {
    const int pixels = static_cast<int>(std::lround(model_.ColumnWidth(c) / perPixel));
    // Only differences are set, which spares the view needless layout work.
    if (columnWidth(c - 1) != pixels) setColumnWidth(c - 1, pixels);
    if (isColumnHidden(c - 1) != model_.ColumnHidden(c)) setColumnHidden(c - 1, model_.ColumnHidden(c));
  }
  // Rows take over only whether they are hidden; their height is the header's default.
  for (int r = 1; r <= model_.MaxRows(); ++r)
    if (isRowHidden(r - 1) != model_.RowHidden(r)) setRowHidden(r - 1, model_.RowHidden(r));
  applying_ = false;
}

}  // namespace hv::widgets
