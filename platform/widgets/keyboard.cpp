#include "platform/widgets/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

namespace hv::widgets {

QString WithoutMnemonic(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
      shown += QLatin1Char('&');
      ++i;
    }
  }
  return shown;
}

namespace {

// The access key of a caption, lower case; none without one.
QChar MnemonicOf(const QString& caption) {
  for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
       i = caption.indexOf(QLatin1Char('&'), i + 2))
    if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
  return {};
}

}  // namespace

QString WithMnemonicIn(const QString& caption, const QWidget& window) {
  if (!MnemonicOf(caption).isNull()) return caption;
  QString taken;
  const auto take = [&](const QString& text) {
    if (const QChar c = MnemonicOf(text); !c.isNull() && text != caption) taken += c;
  };
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) take(button->text());
  for (const QLabel* label : window.findChildren<QLabel*>()) take(label->text());
  for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) take(frame->title());
  for (const QTabBar* tabs : window.findChildren<QTabBar*>())
    for (int i = 0; i < tabs->count(); ++i) take(tabs->tabText(i));
  const QString shown = WithoutMnemonic(caption);
  qsizetype at = -1;
  for (qsizetype i = 0; i < shown.size() && at < 0; ++i)
    if (shown[i].isLetter() && !taken.contains(shown[i].toLower())) at = i;
  for (qsizetype i = 0; i < shown.size() && at < 0; ++i)
    if (shown[i].isLetter()) at = i;
  if (at < 0) return caption;
  // A "&" the caption shows is written doubled again.
  QString marked = shown.left(at);
  marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
  QString rest = shown.mid(at);
  rest.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return marked + QLatin1Char('&') + rest;
}

void FocusByKeys(QWidget& widget) {
  widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
  widget.setFocus(Qt::TabFocusReason);
}

void PaintFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette.color(QPalette::Highlight), 2, Qt::DotLine));
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
  painter.restore();
}

namespace {

// The one focus mark: painted on `canvas` in each of its paint events, just
// after the canvas painted itself, where `where` says (a null rectangle for
// none). The mark is no widget of its own: a widget laid over a view would
// make the view repaint whole at each scroll step, where it copies the
// pixels it keeps and paints only the strip that comes into sight. When the
// place changes (the focus came or went, a row became current, the rows
// scrolled), the place the mark left and the one it goes to are repainted,
// and nothing more; with no mark to show and none shown, the paint events
// pass untouched.
class FocusMark : public QObject {
 public:
  using Where = std::function<QRect()>;
  // Where the canvas's content stands (it moves as the canvas scrolls, and a
  // mark painted on it moves along); none where that cannot be told.
  using Origin = std::function<std::optional<QPoint>()>;

  FocusMark(QWidget& owner, QWidget& canvas, Where where, Origin origin)
      : QObject(&owner), owner_(owner), canvas_(&canvas), where_(std::move(where)), origin_(std::move(origin)) {
    owner.installEventFilter(this);
    if (&canvas != &owner) canvas.installEventFilter(this);
  }

  // Repaints what the mark leaves and where it goes when its place changed
  // (the rows scrolled, a row became current): in the one paint that shows
  // the change, not in a second one after it.
  void Refresh() {
    if (canvas_) Follow(where_(), true);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && watched == canvas_ && !painting_) return Paint(*static_cast<QPaintEvent*>(event));
    // Asking where the mark goes is all a focus leaving does: the owner may
    // be losing it as it is being destroyed, when it can be asked little.
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && watched == &owner_) Follow(where_(), false);
    return false;
  }

 private:
  bool Paint(QPaintEvent& event) {
    const QRect wanted = where_();
    if (wanted.isNull() && shown_.isNull()) return false;
    {
      const QScopedValueRollback<bool> inside(painting_, true);
      QCoreApplication::sendEvent(canvas_, &event);
    }
    if (!wanted.isNull() && event.region().intersects(wanted)) {
      QPainter painter(canvas_);
      PaintFocusMark(painter, wanted, owner_.palette());
    }
    Follow(wanted, true);
    return true;
  }

  // Repaints the place the mark painted last stands in now and the place
  // it goes to, when they differ.
  void Follow(const QRect& wanted, bool mayHaveScrolled) {
    std::optional<QPoint> origin;
    if (mayHaveScrolled || !wanted.isNull()) origin = origin_();
    QRect painted = shown_;
    if (mayHaveScrolled && !shown_.isNull()) {
      if (origin && shownOrigin_) {
        painted.translate(*origin - *shownOrigin_);
      } else if (wanted != shown_) {
        canvas_->update();  // where the rows went is not known
      }
    }
    if (wanted != painted) {
      if (!painted.isNull()) canvas_->update(Edges(painted));
      if (!wanted.isNull()) canvas_->update(Edges(wanted));
    }
    shown_ = wanted;
    shownOrigin_ = origin;
  }

  // The band along the edges of `rect` the mark covers: a view as large as
  // a drawing is not repainted whole for it.
  static QRegion Edges(const QRect& rect) {
    constexpr int kBand = 3;  // the mark's pen, and a pixel of smoothing
    return QRegion(rect) - QRegion(rect.adjusted(kBand, kBand, -kBand, -kBand));
  }

  QWidget& owner_;
  QPointer<QWidget> canvas_;
  Where where_;
  Origin origin_;
  QRect shown_;  // where the mark was painted, as the content stood then
  std::optional<QPoint> shownOrigin_;
  bool painting_ = false;
};

int RowCount(const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  return model ? model->rowCount(view.rootIndex()) : 0;
}

// The row at the top of the view, across it (the first picture in sight of
// an icon list); null when no row is in sight.
QRect FirstRowInSight(const QAbstractItemView& view) {
  const int rows = RowCount(view);
  if (rows == 0) return {};
  const QRect all = view.viewport()->rect();
  if (const auto* table = qobject_cast<const QTableView*>(&view)) {
    const QHeaderView& header = *table->verticalHeader();
    const int row = header.logicalIndexAt(0);
    if (row < 0) return {};
    return QRect(0, header.sectionViewportPosition(row), all.width(), header.sectionSize(row)) & all;
  }
  const auto* list = qobject_cast<const QListView*>(&view);
  const int column = list ? list->modelColumn() : 0;
  const auto rectOf = [&](int row) { return view.visualRect(view.model()->index(row, column, view.rootIndex())); };
  // The rows stand in their order down the view (pictures in bands): the
  // first one reaching into sight is found by halving.
  int low = 0;
  int high = rows;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (rectOf(middle).bottom() < 0)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == rows) return {};
  const QRect first = rectOf(low);
  if (!first.isValid() || !first.intersects(all)) return {};
  if (list && list->viewMode() == QListView::IconMode) return first & all;
  return QRect(first.left(), first.top(), std::max(first.width(), all.right() - first.left() + 1), first.height()) & all;
}

// Where the rows stand: the point the first row's top left corner is drawn at.
std::optional<QPoint> RowsOrigin(const QAbstractItemView& view) {
  if (const auto* table = qobject_cast<const QTableView*>(&view))
    return QPoint(-table->horizontalHeader()->offset(), -table->verticalHeader()->offset());
  if (RowCount(view) == 0) return QPoint();
  const auto* list = qobject_cast<const QListView*>(&view);
  const QRect first = view.visualRect(view.model()->index(0, list ? list->modelColumn() : 0, view.rootIndex()));
  if (!first.isValid()) return std::nullopt;
  return first.topLeft();
}

}  // namespace

void MarkFocusOf(QWidget& view) {
  new FocusMark(
      view, view, [&view] { return view.hasFocus() ? view.rect() : QRect(); },
      [] { return std::optional<QPoint>(QPoint()); });
}

void MarkFocusOfRows(QAbstractItemView& view) {
  auto* mark = new FocusMark(
      view, *view.viewport(),
      [&view] {
        if (!view.hasFocus() || view.currentIndex().isValid()) return QRect();
        const QRect row = FirstRowInSight(view);
        return row.isNull() ? view.viewport()->rect() : row;
      },
      [&view] { return RowsOrigin(view); });
  // After the view has moved its rows or its current row itself.
  for (const QScrollBar* bar : {view.horizontalScrollBar(), view.verticalScrollBar()})
    QObject::connect(bar, &QScrollBar::valueChanged, mark, &FocusMark::Refresh);
  if (const QItemSelectionModel* selection = view.selectionModel())
    QObject::connect(selection, &QItemSelectionModel::currentChanged, mark, &FocusMark::Refresh);
}

void ClosesOnEscape(QWidget& window) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

QString KeyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

}  // namespace hv::widgets
