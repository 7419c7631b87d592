/*
 * Shows a DataGridModel in a QTableView and turns mouse, keys and focus into calls on that model.
 * The model holds the current cell, the pending edit and the selection; it calls back through
 * Reset, RowChanged and StateChanged, and the view's own current index only follows it in
 * SyncCurrent. Adapter gives the view its sizes and texts, Delegate paints cells and makes
 * editors, and GroupHeader draws the caption band. Editor text takes one path: commitData offers
 * it to the model, then closeEditor closes the editor or keeps it. A move of the current cell
 * calls FinishEditing first, so a refused text stops it.
 */
#include "platform/widgets/data_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/widgets/data_grid_painter.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/list_keys.h"

namespace hv::widgets {
namespace {

// Drops the refused characters from whatever reaches the editor, pasted text included.
class RefusingValidator : public QValidator {
 public:
  RefusingValidator(const DataGridModel& model, QObject* parent) : QValidator(parent), model_(model) {}
  // pos goes back by the number of characters dropped before it, so the cursor keeps its place:
  // with x refused, axb and pos 2 become ab and pos 1. The result is Acceptable in every case,
  // because whether the value fits the column is decided only when the cell is committed.
  State validate(QString& input, int& pos) const override {
    const QString kept = model_.WithoutRefused(input);
    pos -= static_cast<int>(input.left(pos).size() - model_.WithoutRefused(input.left(pos)).size());
    input = kept;
    return Acceptable;
  }

 private:
  const DataGridModel& model_;
};

// The text an editor opens with: the value without its display format, in
// the user's format.
QString EditText(DataGridModel& model, int row, int col) {
  // Text that could not be read as its column's number kind is neither Float nor Int here, so the
  // editor offers it as stored and the user can mend it.
  const QVariant value = model.CellValue(row, col);
  if (value.typeId() == QMetaType::Float) return FormatNumber(value.toFloat(), QString(), model.Locale());
  if (value.typeId() == QMetaType::Int) return model.Locale().toString(value.toInt());
  return model.CellText(row, col);
}

}  // namespace

// The model seen by the QTableView. Its counts change only when the view is
// told (ResetAll), so that the view never sees a size it was not given.
class DataGrid::Adapter : public QAbstractTableModel {
 public:
  Adapter(DataGridModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return model_.DisplayText(index.row(), index.column());
    if (role == Qt::ToolTipRole && !toolTip_.isEmpty()) return toolTip_;
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
      return section < model_.ColumnCount() ? model_.Column(section).caption : QString();
    // The new-row line is tested first, so it keeps its star even while it is current. The current
    // row otherwise shows a pencil with pending changes and a triangle without.
    if (section == model_.RowCount() && model_.AllowAddNew()) return QStringLiteral("*");
    if (section == model_.CurrentRow()) return model_.IsRowChanged() ? QString(QChar(0x270E)) : QString(QChar(0x25B6));
    return QString();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
  }
  // The counts change between begin and end, as Qt requires of a model. The view loses its current
  // index in a reset, so SyncCurrent has to follow.
  void ResetAll() {
    beginResetModel();
    rows_ = model_.LineCount();
    cols_ = model_.ColumnCount();
    endResetModel();
  }
  void RowChanged(int row) {
    if (row < 0 || row >= rows_) return;
    emit dataChanged(index(row, 0), index(row, std::max(cols_ - 1, 0)));
    emit headerDataChanged(Qt::Vertical, row, row);
  }
  void SetToolTip(const QString& text) { toolTip_ = text; }

 private:
  DataGridModel& model_;
  int rows_ = 0;
  int cols_ = 0;
  QString toolTip_;
};

class DataGrid::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(DataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    DataGridModel& m = grid_.model_;
    const int row = index.row();
    const int col = index.column();
    const DataColumn& column = m.Column(col);
    DataCellLook look;
    look.style = m.CellLook(row, col);
    look.kind = column.style;
    look.alignment = column.alignment;
    look.checked = column.style == DataCellStyle::CheckBox && m.CellValue(row, col).toBool();
    // The new-row line lies at RowCount() and has no bookmark, so it is never drawn as selected.
    look.selected = row < m.RowCount() && m.IsRowSelected(row);
    look.current = row == m.CurrentRow() && col == m.CurrentCol();
    look.focused = look.current && grid_.hasFocus();
    PaintDataCell(*painter, option.rect, m.DisplayText(row, col), look, option.palette, grid_.style());
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    DataGridModel& m = grid_.model_;
    const DataColumn& column = m.Column(index.column());
    QWidget* editor = nullptr;
    if (column.style == DataCellStyle::DropDown) {
      auto* combo = new QComboBox(parent);
      combo->addItems(column.items);
      editor = combo;
    } else {
      auto* line = new QLineEdit(parent);
      line->setValidator(new RefusingValidator(m, line));
      line->setAlignment(column.alignment);
      QObject::connect(line, &QLineEdit::textEdited, line, [&m] { m.UserTyped(); });
      // Enter asks again: a refusal is told once for each Enter, not for each
      // loss of focus that follows it.
      QObject::connect(line, &QLineEdit::returnPressed, line, [this] { grid_.toldEditor_ = nullptr; });
      editor = line;
    }
    grid_.editor_ = editor;
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Once: what the user types is not overwritten when the row is redrawn.
    if (editor->property("hvFilled").toBool()) return;
    editor->setProperty("hvFilled", true);
    const QString text = initialText_ ? *initialText_ : EditText(grid_.model_, index.row(), index.column());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setCurrentIndex(combo->findText(text));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(text);
    }
  }

  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}  // see commitData

  void SetInitialText(std::optional<QString> text) { initialText_ = std::move(text); }

 private:
  DataGrid& grid_;
  std::optional<QString> initialText_;
};

// The column headings with a band of column-group captions above them.
class DataGrid::GroupHeader : public QHeaderView {
 public:
  GroupHeader(DataGridModel& model, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), model_(model) {
    setSectionsClickable(true);
    setHighlightSections(false);
  }

  int BandHeight() const { return model_.GroupCount() > 0 ? fontMetrics().height() + 6 : 0; }
  // The width a column's heading needs to show its words.
  int CaptionWidth(int logicalIndex) const { return sectionSizeFromContents(logicalIndex).width(); }

  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    size.rheight() += BandHeight();
    return size;
  }

  // The group under a point of the band, -1 for none.
  int GroupAt(const QPoint& point) const {
    if (point.y() >= BandHeight()) return -1;
    const int col = logicalIndexAt(point.x());
    for (int g = 0; g < model_.GroupCount(); ++g) {
      const ColumnGroup& group = model_.Group(g);
      if (group.visible && col >= group.first && col < group.first + group.count) return g;
    }
    return -1;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QHeaderView::paintSection(painter, rect.adjusted(0, BandHeight(), 0, 0), logicalIndex);
  }

  void paintEvent(QPaintEvent* event) override {
    QHeaderView::paintEvent(event);
    const int band = BandHeight();
    if (band == 0) return;
    QPainter painter(viewport());
    for (int g = 0; g < model_.GroupCount(); ++g) {
      const ColumnGroup& group = model_.Group(g);
      // The caption covers the group's shown columns: columns at 100 and 160 with widths 60 and 40
      // give a box from 100 to 200. With none shown, left stays INT_MAX and right INT_MIN, and the
      // group is skipped below.
      int left = INT_MAX;
      int right = INT_MIN;
      for (int c = group.first; group.visible && c < group.first + group.count && c < count(); ++c) {
        if (isSectionHidden(c)) continue;
        left = std::min(left, sectionViewportPosition(c));
        right = std::max(right, sectionViewportPosition(c) + sectionSize(c));
      }
      if (left >= right) continue;
      QStyleOptionHeader option;
      initStyleOption(&option);
      option.rect = QRect(left, 0, right - left, band);
      option.text = group.caption;
      option.textAlignment = Qt::AlignCenter;
      option.position = QStyleOptionHeader::Middle;
      style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    // Kept so that a release counts as a click only on the group where the press began. A press
    // below the band stores -1, as GroupAt finds no group there.
    pressedGroup_ = GroupAt(event->position().toPoint());
    if (event->position().y() < BandHeight()) return;  // the band is no heading
    QHeaderView::mousePressEvent(event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->position().y() < BandHeight()) {
      const int group = GroupAt(event->position().toPoint());
      if (event->button() == Qt::LeftButton && group >= 0 && group == pressedGroup_) model_.UserClickGroupHeading(group);
      pressedGroup_ = -1;
      return;
    }
    QHeaderView::mouseReleaseEvent(event);
  }

 private:
  DataGridModel& model_;
  int pressedGroup_ = -1;
};

// model_ is declared before adapter_ and header_, so it already exists when they take their
// references to it.
DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), adapter_(new Adapter(model_, this)), header_(new GroupHeader(model_, this)) {
  model_.SetListener(this);
  setHorizontalHeader(header_);
  setModel(adapter_);
  setItemDelegate(new Delegate(*this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the window's next control: walking the cells it
  // never reached the buttons.
  TabPassesList(*this, true);
  setMouseTracking(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setMinimumWidth(18);
  verticalHeader()->setHighlightSections(false);

  connect(header_, &QHeaderView::sectionClicked, this, [this](int col) { model_.UserClickHeading(col); });
  connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
    if (!FinishEditing() || !model_.MoveTo(row, model_.CurrentCol()) || row >= model_.RowCount()) return;
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    model_.UserSelectRow(row, mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
  });
  connect(qApp, &QApplication::focusChanged, this, &DataGrid::FocusMoved);
}

DataGrid::~DataGrid() {
  // Cut here, while the members still exist. Qt's own disconnection comes only in the QObject
  // destructor, and a focus change before that would reach members already destroyed.
  disconnect(qApp, &QApplication::focusChanged, this, &DataGrid::FocusMoved);
  model_.SetListener(nullptr);
}

// While off, Reset and RowChanged only set dirty_, so many changes cost one rebuild, done here
// before painting is allowed again.
void DataGrid::SetDrawing(bool on) {
  drawing_ = on;
  if (on && dirty_) {
    dirty_ = false;
    adapter_->ResetAll();
    ApplyLayout();
    SyncCurrent();
  }
  setUpdatesEnabled(on);
}

// The editor goes first, because LeaveFocus stores the row and must find the editor's text already
// in it. After a refused text LeaveFocus does not run.
bool DataGrid::Validate() { return FinishEditing() && model_.LeaveFocus(); }

std::optional<std::pair<int, int>> DataGrid::CellAt(const QPoint& viewportPoint) const {
  const QModelIndex index = indexAt(viewportPoint);
  if (!index.isValid()) return std::nullopt;
  return std::pair(index.row(), index.column());
}

void DataGrid::SetCellToolTip(const QString& text) { adapter_->SetToolTip(text); }

// ---- editing ----------------------------------------------------------------------------

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // UserCommitCell writes to the model's current cell, so an editor may open only there; on
  // another cell its text would land in the wrong place. A check box toggles and has no editor.
  if (!index.isValid() || index.row() != model_.CurrentRow() || index.column() != model_.CurrentCol() ||
      !model_.CanEdit(index.column()) || model_.Column(index.column()).style == DataCellStyle::CheckBox)
    return false;
  return QTableView::edit(index, trigger, event);
}

bool DataGrid::OpenEditor(const QString& typed) {
  auto* delegate = static_cast<Delegate*>(itemDelegate());
  delegate->SetInitialText(typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
  // This ends in the edit() override above, whose tests may refuse; editor_ then stays null. The
  // delegate reads the initial text during the call, so it is cleared right after and does not
  // reach the next editor.
  QTableView::edit(adapter_->index(model_.CurrentRow(), model_.CurrentCol()));
  delegate->SetInitialText(std::nullopt);
  if (!editor_) return false;
  editor_->setFocus();
  if (!typed.isEmpty()) {
    // The view selects an editor's whole text; typing goes on after the first key.
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data())) line->end(false);
    // Filling the editor by setText raises no textEdited, so the first key is reported here.
    model_.UserTyped();
  }
  return true;
}

void DataGrid::commitData(QWidget* editor) {
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    text = combo->currentText();
  else if (auto* line = qobject_cast<QLineEdit*>(editor))
    text = line->text();
  if (toldEditor_ == editor && told_ == text) {
    commitRefused_ = true;
    return;
  }
  // Noted before the model is asked, because its message box takes the focus and so brings the
  // same text back here while UserCommitCell still runs. With 12x in a Long column, that inner
  // call stops at the test above and one message appears.
  toldEditor_ = editor;
  told_ = text;
  commitRefused_ = !model_.UserCommitCell(text);
  if (!commitRefused_) toldEditor_ = nullptr;
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Read and cleared at once, so a refusal holds for one close only. Escape arrives as
  // RevertModelCache and closes the editor even after a refusal.
  const bool refused = std::exchange(commitRefused_, false);
  if (refused && hint != QAbstractItemDelegate::RevertModelCache) {
    // The text cannot be held: the editor stays open for the user to mend it.
    if (hint != QAbstractItemDelegate::NoHint) editor->setFocus();
    return;
  }
  // The base class gets NoHint, as it would otherwise pick the next cell itself; Move does that
  // and skips hidden columns. editor_ is cleared before Move, whose FinishEditing would commit it
  // again.
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  editor_ = nullptr;
  toldEditor_ = nullptr;
  if (hint == QAbstractItemDelegate::EditNextItem) Move(model_.CurrentRow(), model_.CurrentCol() + 1);
  if (hint == QAbstractItemDelegate::EditPreviousItem) Move(model_.CurrentRow(), model_.CurrentCol() - 1);
}

bool DataGrid::FinishEditing() {
  if (!editor_) return true;
  // Does by hand what the view does when an editor ends. After a refusal no closeEditor follows to
  // take the flag, so it is cleared here.
  commitData(editor_);
  if (commitRefused_) {
    commitRefused_ = false;
    editor_->setFocus();
    return false;
  }
  closeEditor(editor_, QAbstractItemDelegate::NoHint);
  return true;
}

// From column 0 with column 1 hidden, Right asks for 1 and lands on 2. If no shown column lies
// that way, neither row nor column changes. The row needs no test here, since MoveTo clamps it.
void DataGrid::Move(int row, int col, int step) {
  if (!FinishEditing()) return;
  // Hidden columns are stepped over, in the direction of the move.
  if (step == 0) step = col < model_.CurrentCol() ? -1 : 1;
  while (col >= 0 && col < model_.ColumnCount() && !model_.ColumnShown(col)) col += step;
  if (col < 0 || col >= model_.ColumnCount()) return;
  model_.MoveTo(row, col);
}

// ---- the user's mouse and keys ----------------------------------------------------------------

void DataGrid::mousePressEvent(QMouseEvent* event) {
  if (!editor_) setFocus(Qt::MouseFocusReason);  // an open editor is closed below, or kept
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    // The right click's menu acts on the row under the pointer: it is made
    // current first, and no menu comes where the grid keeps its row.
    const QModelIndex index = indexAt(at);
    if (index.isValid() && (index.row() != model_.CurrentRow() || index.column() != model_.CurrentCol()) &&
        (!FinishEditing() || !model_.MoveTo(index.row(), index.column())))
      return;
  }
  if (DataGridEvents* events = model_.Events()) {
    const QPoint grid = viewport()->mapTo(this, at);
    events->MouseDown(MouseButtons(event->button()), ShiftState(event->modifiers()), grid.x(), grid.y());
  }
  if (event->button() != Qt::LeftButton) return;
  // Looked up afresh, since the MouseDown handler may have changed the rows.
  const QModelIndex index = indexAt(at);
  if (!index.isValid() || !FinishEditing()) return;
  // Settled before MoveTo, which may store the row being left and reset the adapter; index would
  // then no longer be valid to ask about.
  const DataCellStyle style = model_.Column(index.column()).style;
  const bool onButton = CellButtonRect(visualRect(index)).contains(at);
  if (style == DataCellStyle::EditButton && onButton) {
    model_.UserClickButton(index.row(), index.column());
    return;
  }
  if (!model_.MoveTo(index.row(), index.column())) return;
  // A check box toggles with the same click that makes it current. A drop-down opens only from its
  // button, so a click on its text just moves.
  if (style == DataCellStyle::CheckBox) model_.UserToggleCheck();
  if (style == DataCellStyle::DropDown && onButton) OpenEditor();
}

void DataGrid::mouseMoveEvent(QMouseEvent* event) {
  if (DataGridEvents* events = model_.Events()) {
    const QPoint grid = viewport()->mapTo(this, event->position().toPoint());
    events->MouseMove(MouseButtons(event->buttons()), ShiftState(event->modifiers()), grid.x(), grid.y());
  }
}

void DataGrid::mouseReleaseEvent(QMouseEvent*) {}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index.isValid() && index.row() == model_.CurrentRow() &&
      index.column() == model_.CurrentCol())
    OpenEditor();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  const int code = KeyCode(*event);
  const int shift = ShiftState(event->modifiers());
  const int row = model_.CurrentRow();
  const int col = model_.CurrentCol();
  // One row less than fits, so a line of the old page stays in sight: 400 pixels and rows of 20
  // give 19. The inner max prevents a division by zero, and the outer one makes the key move at
  // least one row.
  const int page = std::max(viewport()->height() / std::max(verticalHeader()->defaultSectionSize(), 1) - 1, 1);
  switch (code) {
    case key::Up: Move(row - 1, col); return;
    case key::Down: Move(row + 1, col); return;
    case key::PageUp: Move(row - page, col); return;
    case key::PageDown: Move(row + page, col); return;
    case key::Left: Move(row, col - 1); return;
    case key::Right: Move(row, col + 1); return;
    // Home starts at column 0 and looks right, End starts at the last column and looks left, so
    // each reaches the outermost shown column.
    case key::Home: Move(shift & shift::Ctrl ? 0 : row, 0, 1); return;
    case key::End:
      if (shift & shift::Ctrl) {
        if (FinishEditing()) model_.MoveLast();
      } else {
        Move(row, model_.ColumnCount() - 1, -1);
      }
      return;
    case key::F1 + 1: OpenEditor(); return;  // F2
    case key::Enter:
      if (!editor_) OpenEditor();  // an editor's own Enter keeps its text
      return;
    case key::Escape:
      if (model_.IsRowChanged()) {
        model_.CancelUpdate();
        return;
      }
      break;
    case key::Delete:
      if (!model_.SelectedRows().empty()) {
        model_.DeleteSelected();
        return;
      }
      break;
    case key::Space:
      if (model_.Column(col).style == DataCellStyle::CheckBox) {
        model_.UserToggleCheck();
        return;
      }
      break;
    default: break;
  }
  const int ch = CharacterCode(*event, model_.Locale());
  // Codes below 32 are control characters. They and the Ctrl and Alt combinations go on to
  // ignore(), which offers the key to the parent widget.
  if (ch >= 32 && !(shift & (shift::Ctrl | shift::Alt))) {
    const QString typed = model_.WithoutRefused(event->text());
    if (!typed.isEmpty()) OpenEditor(typed);
    return;  // a refused character is dropped
  }
  event->ignore();
}

// ---- focus ----------------------------------------------------------------------------------------

void DataGrid::FocusMoved(QWidget* from, QWidget* to) {
  auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
  if (inside(to) && !inside(from)) {
    if (!validating_) model_.GainFocus();
    return;
  }
  // Only a move to another control of the same window counts as leaving. A null target, another
  // window such as a message box, or a change made during validation passes without a question.
  if (!inside(from) || inside(to) || !to || to->window() != window() || validating_) return;
  // The editor refused its text as the focus left: it has said so already.
  bool ok = !editor_;
  if (ok) {
    // LeaveFocus can run handlers and show a message, and the focus changes they cause come back
    // into this method; the flag stops a second question.
    validating_ = true;
    ok = model_.LeaveFocus();
    validating_ = false;
  }
  if (!ok) {
    validating_ = true;  // the focus coming back is no new arrival
    QWidget* target = editor_ ? editor_.data() : this;
    target->setFocus(Qt::OtherFocusReason);
    validating_ = false;
  }
}

// ---- showing the model's changes --------------------------------------------------------------------

void DataGrid::Reset() {
  if (!drawing_) {
    dirty_ = true;
    return;
  }
  // The order matters: sizes first, then column widths and visibility, then the current cell,
  // which must exist within the new size.
  adapter_->ResetAll();
  ApplyLayout();
  SyncCurrent();
}

void DataGrid::RowChanged(int row) {
  if (!drawing_)
    dirty_ = true;
  else
    adapter_->RowChanged(row);
}

void DataGrid::StateChanged() {
  if (!drawing_) return;
  viewport()->update();
  verticalHeader()->viewport()->update();
  SyncCurrent();
}

QString DataGrid::MessageTitle() const { return window()->windowTitle(); }

void DataGrid::ApplyLayout() {
  // Widths are held in twips: at 15 twips per pixel, 1500 gives 100 pixels, but a heading that
  // needs 120 makes the column 120 wide.
  const double perPixel = ScreenTwipsPerPixelX();
  for (int c = 0; c < model_.ColumnCount(); ++c) {
    // As wide as laid out, and as its heading's words need.
    setColumnWidth(c, std::max(static_cast<int>(std::lround(model_.Column(c).width / perPixel)), header_->CaptionWidth(c)));
    setColumnHidden(c, !model_.ColumnShown(c));
  }
  // The header's height hint includes the band, which comes and goes with the groups, so the view
  // has to ask for it again.
  updateGeometries();
  header_->viewport()->update();
}

void DataGrid::SyncCurrent() {
  // Setting the index can lead back here, and the flag ends such a loop. A cell outside the
  // adapter's counts gives an invalid index and leaves the view as it was.
  if (syncing_) return;
  syncing_ = true;
  const QModelIndex index = adapter_->index(model_.CurrentRow(), model_.CurrentCol());
  if (index.isValid() && currentIndex() != index) {
    setCurrentIndex(index);
    scrollTo(index);
  }
  syncing_ = false;
}

}  // namespace hv::widgets
