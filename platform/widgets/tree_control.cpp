/*
 * Passes mouse, keyboard and scroll input to the model and draws from it; the control keeps no
 * node state of its own. Painting and hit testing both lay the rows out afresh through Geometry(),
 * so a click is matched against the model as it stands. A model change arrives at Refresh, which
 * repaints and queues one SyncScrollBar; the bar in turn writes its value back as the model's
 * first row. Drags are decided by the program through dragOver, asked at each move and again at
 * the drop.
 */
#include "platform/widgets/tree_control.h"

#include <QDragMoveEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "platform/widgets/cell_text.h"
#include "platform/widgets/drag_source.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/popup_keys.h"
#include "platform/widgets/tree_painter.h"

namespace hv::widgets {

TreeControl::TreeControl(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAcceptDrops(true);
  connect(&model_, &TreeModel::selected, this, &TreeControl::selected);
  connect(&model_, &TreeModel::preSelect, this, &TreeControl::preSelect);
  connect(&model_, &TreeModel::checkChanged, this, &TreeControl::checkChanged);
  connect(&model_, &TreeModel::changed, this, &TreeControl::Refresh);
}

TreeControl::~TreeControl() = default;

void TreeControl::SetImageList(const ImageList* images) {
  model_.SetImageList(images);
  Refresh();
}

TreeMetrics TreeControl::Metrics() const {
  TreeMetrics m;
  // The default height is a minimum: a font 20 pixels high gives rows of 22, one of 14 keeps the
  // default 18.
  m.rowHeight = std::max(m.rowHeight, QFontMetrics(font()).height() + 2);
  return m;
}

TreeGeometry TreeControl::Geometry() const {
  const QFontMetrics plain(font());
  QFont boldFont = font();
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont);
  // Bold nodes are measured in the bold font, since their text is wider and the text box would
  // otherwise come out too narrow.
  return LayoutTree(model_, Metrics(), viewport()->size(), [&](NodeRef node) {
    return (model_.Bold(node) ? bold : plain).horizontalAdvance(CellLine(model_.Text(node)));
  });
}

NodeRef TreeControl::NodeAt(QPoint point) const { return HitTest(Geometry(), point).node; }

void TreeControl::Refresh() {
  viewport()->update();
  // The scroll bar follows once the current burst of changes is over.
  if (!syncPending_) {
    // Set until the queued call runs, so that a hundred changes in one burst post a single
    // SyncScrollBar.
    syncPending_ = true;
    QMetaObject::invokeMethod(this, &TreeControl::SyncScrollBar, Qt::QueuedConnection);
  }
}

void TreeControl::SyncScrollBar() {
  syncPending_ = false;
  // The page size goes first because the range is computed from it. The bar counts rows, not
  // pixels: 100 rows with 20 to a page give a range of 0 to 80, and with fewer rows than a page
  // the range is 0 to 0.
  model_.SetPageRows(viewport()->height() / Metrics().rowHeight);
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, static_cast<int>(model_.Rows().size()) - model_.PageRows()));
  bar->setPageStep(model_.PageRows());
  bar->setValue(model_.Top());
}

void TreeControl::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  PaintTree(painter, Geometry(), model_, {font(), palette(), isEnabled(), hasFocus()});
}

void TreeControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Set at once instead of waiting for the queued sync, so that a page key pressed next already
  // steps by the new height.
  model_.SetPageRows(viewport()->height() / Metrics().rowHeight);
  Refresh();
}

void TreeControl::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) Refresh();  // the rows' height follows the font
}

// The pixel deltas are of no use here: the bar's value is itself the index of the first row shown.
void TreeControl::scrollContentsBy(int, int) { model_.SetTop(verticalScrollBar()->value()); }

void TreeControl::mousePressEvent(QMouseEvent* event) {
  const TreeHit hit = HitTest(Geometry(), event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    if (model_.Valid(hit.node)) emit rightClicked(hit.node);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  switch (hit.part) {
    case TreePart::Expander: model_.UserToggleExpanded(hit.node); break;
    case TreePart::Mark: model_.UserWorkMark(hit.node); break;
    case TreePart::Row: model_.UserSelect(hit.node); break;
    case TreePart::Nowhere: break;
  }
}

void TreeControl::mouseDoubleClickEvent(QMouseEvent* event) {
  const TreeHit hit = HitTest(Geometry(), event->position().toPoint());
  // Off a row's text and picture area, the second click of a pair counts as a plain press, so two
  // quick clicks on an expander toggle it twice.
  if (event->button() != Qt::LeftButton || hit.part != TreePart::Row) {
    mousePressEvent(event);
    return;
  }
  model_.UserSelect(hit.node);
  emit doubleClicked(hit.node);
}

void TreeControl::MoveSelection(int step) {
  const auto& rows = model_.Rows();
  if (rows.empty()) return;
  const int current = model_.RowOf(model_.SelectedNode());
  // With nothing selected, any step goes to the first row. Otherwise the target stops at the ends:
  // row 3 with a step of -10 gives row 0.
  const long target = current < 0 ? 0 : std::clamp<long>(static_cast<long>(current) + step, 0, rows.size() - 1);
  // Copied out before the model is told to select, because `rows` refers to the model's own list.
  const NodeRef node = rows[static_cast<size_t>(target)];
  model_.UserSelect(node);
  model_.BringIntoView(node);
}

void TreeControl::keyPressEvent(QKeyEvent* event) {
  int code = KeyCode(*event);
  if (code != 0) {
    // A handler may also put another code in place of the key's; the switch below then acts on the
    // new code, while the popup and Enter tests still look at the event itself.
    emit keyDown(code, ShiftState(event->modifiers()));
    if (code == 0) {
      event->accept();
      return;
    }
  }
  // Read after keyDown, whose handler may have changed the selection.
  const NodeRef node = model_.SelectedNode();
  // The keyboard's right click and double click act on the selected node.
  if (IsPopupKey(*event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!model_.Valid(node)) return event->ignore();
    event->accept();
    if (!IsPopupKey(*event)) return emit doubleClicked(node);
    // The centre serves when the selected node is scrolled out of sight and so has no box in the
    // geometry.
    QPoint at = viewport()->rect().center();
    for (const TreeRowBox& box : Geometry().rows)
      if (box.node == node) at = box.text.bottomLeft();
    // Must outlive the emit: handlers connected directly open their menu while this object exists.
    const KeyboardPopupAt place(viewport()->mapToGlobal(at));
    return emit rightClicked(node);
  }
  switch (code) {
    case key::Up: MoveSelection(-1); break;
    case key::Down: MoveSelection(1); break;
    case key::PageUp: MoveSelection(-model_.PageRows()); break;
    case key::PageDown: MoveSelection(model_.PageRows()); break;
    // Half the integer range is far past either end yet leaves room to add the current row without
    // overflow where long has 32 bits; MoveSelection clamps the result.
    case key::Home: MoveSelection(INT_MIN / 2); break;
    case key::End: MoveSelection(INT_MAX / 2); break;
    case key::Left:
      // An open branch closes first; a closed node or a leaf goes to its parent instead, as a step
      // between rows: from row 7 to a parent in row 4 is -3. Top-level nodes have depth 1 and
      // stay.
      if (model_.Expanded(node) && model_.HasChildren(node))
        model_.Collapse(node, ExpandMode::OneLevel);
      else if (model_.Depth(node) > 1)
        MoveSelection(model_.RowOf(model_.Parent(node)) - model_.RowOf(node));
      break;
    case key::Right: model_.Expand(node, ExpandMode::OneLevel); break;
    case key::Space: model_.UserWorkMark(node); break;
    // Ignored keys travel on to the parent widget.
    default: event->ignore(); return;
  }
  event->accept();
}

void TreeControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();  // the focus mark
}

void TreeControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
  // A popup menu or another window taking over leaves the focus to come back.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) emit lostFocus();
}

bool TreeControl::AcceptsDrag(QDropEvent& event) {
  // Starts as a refusal, so a drag is turned away when no handler is connected or none sets it.
  bool accept = false;
  emit dragOver(DragSourceName(event.mimeData()), event.position().toPoint(), accept);
  if (accept)
    event.acceptProposedAction();
  else
    event.ignore();
  return accept;
}

void TreeControl::dragEnterEvent(QDragEnterEvent* event) {
  // Taken in whatever the point, so that the moves keep coming (one follows
  // at once); each move decides the cursor.
  event->acceptProposedAction();
}

void TreeControl::dragMoveEvent(QDragMoveEvent* event) { AcceptsDrag(*event); }

void TreeControl::dropEvent(QDropEvent* event) {
  // Asks once more at the drop's own point, so handlers see a dragOver just before dropped and can
  // still refuse.
  if (!AcceptsDrag(*event)) return;
  emit dropped(DragSourceName(event->mimeData()), event->position().toPoint());
}

}  // namespace hv::widgets
