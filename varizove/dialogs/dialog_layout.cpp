#include "varizove/dialogs/dialog_layout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/widgets/fold_row.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/number_field.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"

namespace varizove {

QString Caption(std::int32_t id, const char* design) { return mdlGlobal::UIText(id, QString::fromUtf8(design)); }

QLabel* Label(QWidget* parent, std::int32_t id, const char* design) {
  return new QLabel(Caption(id, design) + QStringLiteral(" :"), parent);
}

QLabel* Title(QWidget* parent, std::int32_t id, const char* design, bool bold) {
  auto* title = new QLabel(Caption(id, design), parent);
  QFont font = title->font();
  font.setBold(bold);
  title->setFont(font);
  return title;
}

void FieldRow(QGridLayout& grid, int row, QLabel* label, QWidget* field, const QString& unit) {
  grid.addWidget(label, row, 0);
  grid.addWidget(field, row, 1);
  if (!unit.isEmpty()) grid.addWidget(new QLabel(unit, label->parentWidget()), row, 2);
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& tip) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  button->setToolTip(tip);
  return button;
}

QComboBox* TypeList(QWidget* parent, std::initializer_list<std::pair<std::int32_t, const char*>> texts) {
  auto* list = new QComboBox(parent);
  for (const auto& [id, design] : texts) list->addItem(Caption(id, design));
  list->setCurrentIndex(-1);
  return list;
}

QWidget* Section(QWidget* parent, QLayout* layout) {
  auto* section = new QWidget(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  section->setLayout(layout);
  return section;
}

namespace {

// The window's frame around its inside, where the window manager puts one.
QMargins FrameOf(const QWidget& window) { return mdlGlobal::WindowFrame(window); }

// Asks for the whole size of its fields: a scroll area's own wish stops at a
// few dozen lines, which would make every window scroll.
class FieldsArea : public QScrollArea {
 public:
  explicit FieldsArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("scrFields"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes to the fields, never to the area that holds them: it still
    // scrolls each field into view as it takes the focus.
    setFocusPolicy(Qt::NoFocus);
    // Not expanding: the toolkit would cap a window that expands at two
    // thirds of the screen, and scroll fields that fit.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    QSize whole = widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
    // No taller than the screen leaves beside the window's other rows (its
    // buttons), with the vertical bar's room when the fields are cut.
    const int room = Room();
    if (room > 0 && whole.height() > room) {
      whole.setHeight(room);
      whole.rwidth() += verticalScrollBar()->sizeHint().width();
    }
    return whole;
  }
  // The height the screen leaves the fields: its available height less the
  // window's frame, margins and other rows; 0 when unknown.
  int Room() const {
    const QWidget* window = this->window();
    const auto* outer = qobject_cast<const QBoxLayout*>(window->layout());
    const QScreen* screen = window->screen();
    if (!outer || !screen) return 0;
    const QMargins frame = FrameOf(*window);
    int others = outer->contentsMargins().top() + outer->contentsMargins().bottom();
    for (int i = 0; i < outer->count(); ++i) {
      QLayoutItem* item = outer->itemAt(i);
      if (item->widget() == this || item->isEmpty()) continue;
      others += item->sizeHint().height() + std::max(0, outer->spacing());
    }
    return mdlGlobal::DesktopArea(*screen).height() - frame.top() - frame.bottom() - others;
  }
  QSize minimumSizeHint() const override {
    if (!widget()) return QScrollArea::minimumSizeHint();
    const QSize least = widget()->minimumSizeHint();
    return {least.width() + verticalScrollBar()->sizeHint().width(), std::min(least.height(), 120)};
  }
};

}  // namespace

void FitScreen(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QMargins frame = FrameOf(window);
  const QSize room = mdlGlobal::DesktopArea(*screen).size().shrunkBy(frame);
  const QSize now = window.size();
  if (now.width() <= room.width() && now.height() <= room.height()) return;
  // A window fixed at its layout's size could not be made smaller: it keeps
  // its layout's bounds instead, within which it fits the screen.
  if (QLayout* layout = window.layout(); layout && layout->sizeConstraint() == QLayout::SetFixedSize)
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  QSize fitted = now.boundedTo(room);
  // A window cut in height shows a vertical bar beside its fields.
  if (now.height() > room.height())
    fitted.setWidth(std::min(room.width(), now.width() + window.style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
  window.resize(fitted);
}

QVBoxLayout* ScrolledBody(QWidget& window, QBoxLayout& outer) {
  auto* area = new FieldsArea(&window);
  auto* fields = new QWidget(area);
  fields->setObjectName(QStringLiteral("pnlFields"));
  auto* body = new QVBoxLayout(fields);
  body->setContentsMargins(0, 0, 0, 0);
  area->setWidget(fields);
  outer.addWidget(area, 1);
  return body;
}

void MeasureAgain(QWidget& window) {
  for (QLayout* inner : window.findChildren<QLayout*>()) inner->invalidate();
  for (QWidget* child : window.findChildren<QWidget*>()) child->updateGeometry();
  if (window.layout()) window.layout()->activate();
}

namespace {

// The window's columns, kept for a later fit; and the width, frame included,
// that a fit leaves it at most (the room a help beside it asked for).
constexpr char kColumns[] = "hvSectionColumns";
constexpr char kWidthAtMost[] = "hvWidthAtMost";

// The rows of `window` that may fold to fit its width: its columns, then the
// rows its parts mark (a luminaire browser's catalogue beside its luminaire).
std::vector<QBoxLayout*> FoldingRows(const QWidget& window) {
  std::vector<QBoxLayout*> rows;
  if (auto* columns = qobject_cast<QBoxLayout*>(window.property(kColumns).value<QObject*>())) rows.push_back(columns);
  for (QBoxLayout* row : window.findChildren<QBoxLayout*>())
    if (hv::widgets::Folds(*row) && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  return rows;
}

}  // namespace

void FitToSections(QWidget& window, QBoxLayout* columns) {
  const auto measure = [&window] { MeasureAgain(window); };
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QMargins frame = FrameOf(window);
  int room = screen ? mdlGlobal::DesktopArea(*screen).width() - frame.left() - frame.right() : 0;
  if (const QVariant most = window.property(kWidthAtMost); most.isValid() && room > 0)
    room = std::min(room, most.toInt() - frame.left() - frame.right());
  if (columns) window.setProperty(kColumns, QVariant::fromValue<QObject*>(columns));
  const std::vector<QBoxLayout*> rows = FoldingRows(window);
  for (QBoxLayout* row : rows) row->setDirection(QBoxLayout::LeftToRight);
  measure();
  const auto tooWide = [&window, room] { return room > 0 && window.minimumSizeHint().width() > room; };
  if (tooWide()) {
    // The window's own columns fold first, then those of its parts, until
    // the window fits; a row folded before another's fold proved enough
    // stands side by side again, so that no more height is spent than needed.
    for (QBoxLayout* row : rows) {
      row->setDirection(QBoxLayout::TopToBottom);
      measure();
      if (!tooWide()) break;
    }
    for (QBoxLayout* row : rows) {
      if (row->direction() == QBoxLayout::LeftToRight) continue;
      row->setDirection(QBoxLayout::LeftToRight);
      measure();
      if (!tooWide()) continue;
      row->setDirection(QBoxLayout::TopToBottom);
      measure();
    }
  }
  // The layout's own wish, not adjustSize(): the toolkit caps a window it
  // sizes at two thirds of the screen, which scrolls fields that fit.
  QSize wish = window.sizeHint().expandedTo(window.minimumSizeHint());
  if (QLayout* layout = window.layout(); layout && layout->hasHeightForWidth())
    wish.setHeight(std::max(wish.height(), layout->totalHeightForWidth(wish.width())));
  wish = wish.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
  // Narrower than its fields, the window would scroll them sideways: it
  // takes their width where the screen has it. Its lists and diagrams,
  // which would take any width, stay within the room it is given. One
  // resize to the width it ends at: a window that passed through a wider
  // size would be placed, and kept inside the screen, for that size, and
  // the window manager may carry out such a move after it has framed the
  // window.
  const int least = window.minimumSizeHint().width();
  if (wish.width() < least) wish.setWidth(room > 0 ? std::min(least, room) : least);
  else if (room > 0 && wish.width() > std::max(room, least)) wish.setWidth(std::max(room, least));
  window.resize(wish);
  FitScreen(window);
  if (window.isVisible()) ReadingTabOrder(window);
}

namespace {

// The row chosen in each list of `window` in sight again after its fields
// moved (folded, one under the other): inside its list, and inside the
// scroll area that holds the list.
void KeepChosenInSight(QWidget& window) {
  for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
    if (!list->isVisible() || !list->currentIndex().isValid()) continue;
    list->scrollTo(list->currentIndex());
    const QRect row = list->visualRect(list->currentIndex());
    for (QWidget* w = list->parentWidget(); w && w != &window; w = w->parentWidget()) {
      auto* area = qobject_cast<QScrollArea*>(w);
      if (!area || !area->widget()) continue;
      const QPoint at = list->viewport()->mapTo(area->widget(), row.center());
      area->ensureVisible(at.x(), at.y(), 0, row.height() / 2 + 1);
    }
  }
}

}  // namespace

bool NarrowTo(QWidget& window, int width) {
  if (FoldingRows(window).empty()) return false;
  const int height = window.height();
  window.setProperty(kWidthAtMost, width);
  FitToSections(window, qobject_cast<QBoxLayout*>(window.property(kColumns).value<QObject*>()));
  // As tall as it was: a list that took the screen's height keeps it.
  if (window.height() < height) window.resize(window.width(), height);
  KeepChosenInSight(window);
  // Again once the layouts the fold asked for have placed the fields.
  QTimer::singleShot(0, &window, [w = &window] { KeepChosenInSight(*w); });
  return mdlGlobal::FramedGeometry(window).width() <= width;
}

void WidenAgain(QWidget& window) {
  auto* columns = qobject_cast<QBoxLayout*>(window.property(kColumns).value<QObject*>());
  if (!window.property(kWidthAtMost).isValid()) return;
  window.setProperty(kWidthAtMost, QVariant());
  FitToSections(window, columns);
}

void FieldsShowWidest(QWidget& window) {
  for (hv::widgets::NumberField* field : window.findChildren<hv::widgets::NumberField*>()) field->ShowWidest();
}

void TakeScreenHeight(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QMargins frame = FrameOf(window);
  const int room = mdlGlobal::DesktopArea(*screen).height() - frame.top() - frame.bottom();
  if (room > window.height()) window.resize(window.width(), room);
}

namespace {

bool TakesTab(const QWidget& widget) { return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// `widgets` cut into bands along one axis where nothing crosses the gap
// between them: rows (down) or columns (across), in their order.
std::vector<std::vector<QWidget*>> Bands(std::vector<QWidget*> widgets, bool down) {
  const auto from = [down](const QWidget* w) { return down ? w->geometry().top() : w->geometry().left(); };
  const auto to = [down](const QWidget* w) { return down ? w->geometry().bottom() : w->geometry().right(); };
  std::stable_sort(widgets.begin(), widgets.end(), [&](const QWidget* a, const QWidget* b) { return from(a) < from(b); });
  std::vector<std::vector<QWidget*>> bands;
  int start = 0, end = 0;
  for (QWidget* w : widgets) {
    // A widget reaching a little into the band before it (a long caption's
    // box over the next column's edge) does not join it: it shares less than
    // a third of the smaller one's extent.
    const int shared = end - from(w) + 1;
    if (bands.empty() || 3 * shared < std::min(to(w) - from(w) + 1, end - start + 1)) {
      bands.push_back({w});
      start = from(w);
      end = to(w);
    } else {
      bands.back().push_back(w);
      end = std::max(end, to(w));
    }
  }
  return bands;
}

// Widgets in the order a person reads them: the rows from the top, each row's
// columns from the left, each of those read the same way; so a column beside
// a taller one is read whole before the next.
std::vector<QWidget*> InReadingOrder(const std::vector<QWidget*>& widgets, bool down = true) {
  if (widgets.size() < 2) return widgets;
  for (const bool axis : {down, !down}) {
    const auto bands = Bands(widgets, axis);
    if (bands.size() < 2) continue;
    std::vector<QWidget*> ordered;
    for (const auto& band : bands) {
      const auto inner = InReadingOrder(band, !axis);
      ordered.insert(ordered.end(), inner.begin(), inner.end());
    }
    return ordered;
  }
  // Widgets that overlap every way: by their tops, then from the left.
  std::vector<QWidget*> ordered = widgets;
  std::stable_sort(ordered.begin(), ordered.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return ordered;
}

void TabStops(QWidget& container, const std::set<QWidget*>& last, std::vector<QWidget*>& stops);

// One widget's stops: the widget itself when Tab stops on it (its inner
// parts are its own business), else the stops of its children.
void TabStopsOf(QWidget& widget, const std::set<QWidget*>& last, std::vector<QWidget*>& stops) {
  if (auto* area = qobject_cast<QScrollArea*>(&widget)) {
    if (area->widget()) TabStops(*area->widget(), last, stops);
  } else if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
    stops.push_back(tabs->tabBar());
    for (int page = 0; page < tabs->count(); ++page) TabStops(*tabs->widget(page), last, stops);
  } else if (TakesTab(widget) && !widget.focusProxy()) {
    stops.push_back(&widget);
  } else {
    TabStops(widget, last, stops);
  }
}

void TabStops(QWidget& container, const std::set<QWidget*>& last, std::vector<QWidget*>& stops) {
  std::vector<QWidget*> children;
  // Hidden parts too, where they last stood: shown later, they come among
  // the fields, never after the buttons.
  for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow() && !last.count(child)) children.push_back(child);
  for (QWidget* child : InReadingOrder(children)) TabStopsOf(*child, last, stops);
}

}  // namespace

void ReadingTabOrder(QWidget& window, std::initializer_list<QWidget*> last) {
  // Where the widgets stand now: a layout asked again after a section came
  // or went places them only at its next pass of the event loop.
  if (QLayout* layout = window.layout()) layout->activate();
  for (QWidget* child : window.findChildren<QWidget*>())
    if (child->layout() && !child->isHidden()) child->layout()->activate();
  const std::set<QWidget*> after(last.begin(), last.end());
  std::vector<QWidget*> stops;
  TabStops(window, after, stops);
  for (QWidget* button : last)
    if (button) stops.push_back(button);
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
  // The window opens on its first field: where the chain starts is the
  // toolkit's choice, not the person's. Shown again (after a pick), it keeps
  // the field the person was on.
  constexpr char kOpened[] = "hvOpenedOnFirstField";
  QWidget* focus = window.focusWidget();
  const bool opening = window.isVisible() && !window.property(kOpened).toBool();
  if (window.isVisible()) window.setProperty(kOpened, true);
  if (opening || (window.isVisible() && (!focus || !focus->isVisible()))) {
    const auto first = std::find_if(stops.begin(), stops.end(), [](const QWidget* w) {
      return !w->isHidden() && w->isEnabled() && w->isVisibleTo(w->window());
    });
    if (first != stops.end()) hv::widgets::FocusByKeys(**first);
  }
}

QString PickPlusCaption() { return Caption(58, "Pick") + QStringLiteral(" +"); }

double Decimals3(float value) { return QString::number(double(value), 'f', 3).toDouble(); }

}  // namespace varizove
