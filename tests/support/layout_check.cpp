#include "support/layout_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/widgets/data_grid_painter.h"
#include "platform/widgets/number_field.h"
#include "support/picture_folder.h"
#include "support/text_places.h"

namespace hvtest::layout {

namespace {

QString Name(const QWidget& widget) {
  return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
}

QString Size(const QRect& r) {
  return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Widgets whose children are their own parts (a spin box's editor, a scroll
// area's bars): their insides are Qt's business, not the window's.
bool Whole(const QWidget& w) {
  return qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QTabBar*>(&w) ||
         qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
         qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractSlider*>(&w) ||
         qobject_cast<const QProgressBar*>(&w) || qobject_cast<const QToolBar*>(&w) ||
         qobject_cast<const QMenuBar*>(&w) || qobject_cast<const QStatusBar*>(&w);
}

QString Plain(QString text) {
  // A single & marks the mnemonic and takes no room; && shows one &.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

int TextWidth(const QWidget& w, const QString& text) {
  int widest = 0;
  for (const QString& line : Plain(text).split(QLatin1Char('\n')))
    widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
  return widest;
}

// The room a push button leaves for its text and icon, as the common style
// sizes a button around them.
int ButtonRoom(const QPushButton& b) {
  const QStyle* style = b.style();
  int room = b.width() - style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) -
             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
  if (!b.icon().isNull()) room -= b.iconSize().width() + 4;
  return room;
}

QString Fmt(double value, int decimals) { return QString::number(value, 'f', decimals); }

// The widest text of a number range: the wider of its bounds where the range
// is narrowed (an angle, a factor), the widest a designer types where it is
// open.
QString WidestOf(double smallest, double largest, int decimals) {
  // A bound of a thousand or more (a length up to 1000 m, a count without a
  // real limit) is no value a designer types: such a field needs the room of
  // three whole figures and two decimals, a minus sign where the quantity
  // takes one ("-12.50", "100.00"), and scrolls for the rare longer one.
  constexpr double kOpen = 1000;
  if (std::fabs(smallest) >= kOpen || std::fabs(largest) >= kOpen) {
    const int shown = std::min(decimals, 2);
    return (smallest < 0 ? QStringLiteral("-999") : QStringLiteral("999")) +
           (shown > 0 ? QStringLiteral(".") + QString(shown, QLatin1Char('9')) : QString());
  }
  const QString low = Fmt(smallest, decimals);
  const QString high = Fmt(largest, decimals);
  return low.size() > high.size() ? low : high;
}

// The widest value a plain line edit with a number validator shows; empty for
// an edit that takes any text.
QString WidestOfValidator(const QLineEdit& edit) {
  if (const auto* d = qobject_cast<const QDoubleValidator*>(edit.validator()))
    return WidestOf(d->bottom(), d->top(), d->decimals());
  if (const auto* i = qobject_cast<const QIntValidator*>(edit.validator())) return WidestOf(i->bottom(), i->top(), 0);
  return {};
}

int RowHeight(const QAbstractItemView& view) {
  if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->verticalHeader()->defaultSectionSize();
  int height = view.model() && view.model()->rowCount() > 0 ? view.sizeHintForRow(0) : -1;
  if (height <= 0) height = view.fontMetrics().height() + 2;
  return height;
}

class Walk {
 public:
  Walk(const Expectations& expected, QStringList& findings) : expected_(expected), findings_(findings) {}

  void Children(const QWidget& parent, const QString& path) {
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isWindow() && child->isVisible()) shown.push_back(child);
    for (const QWidget* child : shown) {
      const QString here = path + QLatin1Char('/') + Name(*child);
      if (!parent.rect().contains(child->geometry()))
        findings_ << here + QStringLiteral(": cut off by its parent (%1 in %2x%3)")
                                .arg(Size(child->geometry()))
                                .arg(parent.width())
                                .arg(parent.height());
      Contents(*child, here);
      if (const auto* area = qobject_cast<const QScrollArea*>(child); area && area->widget())
        Children(*area->widget(), here + QLatin1Char('/') + Name(*area->widget()));
      else if (!Whole(*child))
        Children(*child, here);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const QRect common = shown[i]->geometry().intersected(shown[j]->geometry());
        if (common.width() < 2 || common.height() < 2 || Allowed(*shown[i], *shown[j])) continue;
        findings_ << path + QStringLiteral(": %1 (%2) and %3 (%4) overlap")
                                .arg(Name(*shown[i]), Size(shown[i]->geometry()), Name(*shown[j]),
                                     Size(shown[j]->geometry()));
      }
  }

 private:
  bool Allowed(const QWidget& a, const QWidget& b) const {
    const auto matches = [](const char* pattern, const QWidget& w) {
      return QLatin1String(pattern) == QLatin1String("*") || w.objectName() == QLatin1String(pattern);
    };
    return std::any_of(expected_.overlaps.begin(), expected_.overlaps.end(), [&](const Overlap& o) {
      return (matches(o.first, a) && matches(o.second, b)) || (matches(o.first, b) && matches(o.second, a));
    });
  }

  void Short(const QString& path, const QString& what, int needed, int has) {
    findings_ << path + QStringLiteral(": %1 needs %2 px, has %3").arg(what).arg(needed).arg(has);
  }

  // What the widget itself shows: its text, its rows, its widest value.
  void Contents(const QWidget& w, const QString& path) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
      if (label->text().isEmpty() || label->hasScaledContents()) return;
      if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) Short(path, QStringLiteral("wrapped text \"%1\"").arg(label->text()), needed, label->height());
        return;
      }
      const QSize needed = label->minimumSizeHint();
      if (needed.width() > label->width())
        Short(path, QStringLiteral("text \"%1\"").arg(label->text()), needed.width(), label->width());
      else if (label->fontMetrics().height() > label->height())
        Short(path, QStringLiteral("the height of \"%1\"").arg(label->text()), label->fontMetrics().height(),
              label->height());
    } else if (const auto* push = qobject_cast<const QPushButton*>(&w)) {
      if (push->text().isEmpty()) return;
      const int needed = TextWidth(*push, push->text());
      if (needed > ButtonRoom(*push))
        Short(path, QStringLiteral("button text \"%1\"").arg(push->text()), needed, ButtonRoom(*push));
    } else if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
      const auto& box = static_cast<const QAbstractButton&>(w);
      if (box.text().isEmpty()) return;
      const QSize needed = box.sizeHint();
      if (needed.width() > box.width())
        Short(path, QStringLiteral("text \"%1\"").arg(box.text()), needed.width(), box.width());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
      if (group->title().isEmpty()) return;
      // The frame's rounded corner and the title's padding on either side.
      const int needed = TextWidth(*group, group->title()) + 16;
      if (needed > group->width()) Short(path, QStringLiteral("title \"%1\"").arg(group->title()), needed, group->width());
    } else if (const auto* bar = qobject_cast<const QTabBar*>(&w)) {
      int needed = 0;
      for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabVisible(i)) needed += bar->tabRect(i).width();
      if (needed > bar->width()) Short(path, QStringLiteral("the tabs' texts"), needed, bar->width());
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&w)) {
      if (qobject_cast<const QHeaderView*>(view)) return;
      const int needed = 3 * RowHeight(*view);
      if (view->viewport()->height() < needed) Short(path, QStringLiteral("three rows"), needed, view->viewport()->height());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
      const auto* number = qobject_cast<const hv::widgets::NumberField*>(edit);
      QString widest = number ? WidestValue(*number) : WidestOfValidator(*edit);
      for (const Narrow& narrow : expected_.narrow)
        if (!widest.isEmpty() && edit->objectName() == QLatin1String(narrow.field)) widest = QString::fromUtf8(narrow.widest);
      if (widest.isEmpty()) return;
      const int needed = edit->fontMetrics().horizontalAdvance(widest);
      if (needed > TextRoom(*edit)) Short(path, QStringLiteral("the value %1").arg(widest), needed, TextRoom(*edit));
    }
  }

  const Expectations& expected_;
  QStringList& findings_;
};

}  // namespace

QString PathOf(const QWidget& widget, const QWidget& window) {
  QString path = Name(widget);
  for (const QWidget* p = widget.parentWidget(); p && p != &window; p = p->parentWidget()) path = Name(*p) + QLatin1Char('/') + path;
  return Name(window) + QLatin1Char('/') + path;
}

namespace {

// Widgets a person reads or works: what the window must show whole.
bool Shows(const QWidget& w) {
  return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w) ||
         qobject_cast<const QGroupBox*>(&w);
}

// The part of `widget` the window shows: its box cut by every parent's. What
// a scrolling area's edge cuts is the scroll check's (ScrollFindings), which
// knows whether the screen left the window room to show it.
QRect ShownPart(const QWidget& widget, const QWidget& window) {
  QRect shown(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  for (const QWidget* p = widget.parentWidget(); p && p != &window; p = p->parentWidget()) {
    const auto* area = p->parentWidget() ? qobject_cast<const QScrollArea*>(p->parentWidget()) : nullptr;
    if (area && p == area->viewport()) return shown;
    shown &= QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
  }
  return shown & window.rect();
}

// `room`: how much more of the screen the window could take. An area that
// scrolls where the window could grow to show its fields whole keeps them
// from the person for nothing.
void ScrollFindings(const QWidget& window, QSize room, QStringList& findings) {
  for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
    if (!area->isVisible() || !area->widget()) continue;
    const QString path = PathOf(*area, window);
    const QSize fields = area->widget()->size().expandedTo(area->widget()->minimumSizeHint());
    const QRect seen = area->viewport()->rect();
    // The bars' own room is given back where the window grows to its fields.
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool downward = fields.height() <= seen.height() + std::max(0, room.height()) +
                                                 (area->horizontalScrollBar()->isVisible() ? bar : 0);
    const bool sideways = fields.width() <= seen.width() + std::max(0, room.width()) +
                                                (area->verticalScrollBar()->isVisible() ? bar : 0);
    if (downward && area->verticalScrollBar()->isVisible())
      findings << path + QStringLiteral(": scrolls its fields (%1 px high) up and down in %2 px, while the screen "
                                        "leaves %3 px below the window")
                             .arg(fields.height())
                             .arg(seen.height())
                             .arg(room.height());
    if (sideways && area->horizontalScrollBar()->isVisible())
      findings << path + QStringLiteral(": scrolls its fields (%1 px wide) sideways in %2 px, while the screen "
                                        "leaves %3 px beside the window")
                             .arg(fields.width())
                             .arg(seen.width())
                             .arg(room.width());
    for (const QWidget* w : area->widget()->findChildren<QWidget*>()) {
      if (!w->isVisible() || !Shows(*w)) continue;
      const QRect box(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
      const bool cutBelow = box.top() < seen.top() || box.bottom() > seen.bottom();
      const bool cutBeside = box.left() < seen.left() || box.right() > seen.right();
      if ((cutBelow && downward) || (cutBeside && sideways))
        findings << PathOf(*w, window) + QStringLiteral(": hidden behind the edge of its scrolling area (%1 in %2x%3)")
                                           .arg(Size(box))
                                           .arg(seen.width())
                                           .arg(seen.height());
    }
  }
}

QString CaptionOf(const QWidget& w) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(&w)) text = label->text();
  else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) text = button->text();
  else if (const auto* group = qobject_cast<const QGroupBox*>(&w)) text = group->title();
  text = Plain(text).trimmed();
  if (text.endsWith(QLatin1String(" :"))) text.chop(2);
  return text.trimmed();
}

// Whether the picture holds more than one colour within `box`.
bool Painted(const QImage& picture, const QRect& box) {
  const QImage part = picture.copy(box).convertToFormat(QImage::Format_RGB32);
  if (part.isNull() || part.width() == 0 || part.height() == 0) return false;
  const QRgb first = part.pixel(0, 0);
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x)
      if (part.pixel(x, y) != first) return true;
  return false;
}

// A desktop of a laptop's screen keeps a panel and a title bar over each
// window (60 to 70 px together); where the screen reports neither (an
// offscreen or bare screen), the window must leave room for them.
constexpr int kPanel = 40;
constexpr int kTitleBar = 30;

}  // namespace

QRect Desktop(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  QRect area = screen->availableGeometry();
  if (area == screen->geometry()) area.setBottom(area.bottom() - kPanel);
  return area;
}

QRect FrameOnDesktop(const QWidget& window) {
  QRect frame = window.frameGeometry();
  // A frame thinner than a title bar at its top is a border alone.
  if (window.geometry().top() - frame.top() < kTitleBar / 3 &&
      !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    frame.setTop(window.geometry().top() - kTitleBar);
  return frame;
}

QStringList PictureFindings(const QWidget& window, const QImage& picture, const QStringList& captions) {
  QStringList findings;
  if (picture.size() != window.size())
    findings << QStringLiteral("the picture is %1x%2, the window %3x%4")
                    .arg(picture.width())
                    .arg(picture.height())
                    .arg(window.width())
                    .arg(window.height());
  const auto whole = [&](const QWidget& w, const QString& what) {
    const QRect box(w.mapTo(&window, QPoint(0, 0)), w.size());
    if (ShownPart(w, window) != box)
      findings << what + QStringLiteral(" is cut: the window shows %1 of it").arg(Size(ShownPart(w, window).translated(-box.topLeft())));
    else if (!Painted(picture, box))
      findings << what + QStringLiteral(" is blank in the picture");
  };
  const QList<QWidget*> all = window.findChildren<QWidget*>();
  for (const QWidget* w : all) {
    if (!w->isVisible() || w->isWindow() || qobject_cast<const QLabel*>(w) || !Shows(*w)) continue;
    // A field's own parts (a list's editor, an edit's button) go with it.
    bool part = false;
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
      part = part || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
             qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QLineEdit*>(p);
    if (!part) whole(*w, PathOf(*w, window));
  }
  for (const QString& caption : captions) {
    const QString wanted = CaptionOf(QLabel(caption));
    const auto found = std::find_if(all.begin(), all.end(), [&](const QWidget* w) {
      return w->isVisible() && !CaptionOf(*w).isEmpty() && CaptionOf(*w) == wanted;
    });
    if (found == all.end()) findings << QStringLiteral("no caption \"%1\" shows").arg(wanted);
    else whole(**found, QStringLiteral("the caption \"%1\"").arg(wanted));
  }
  return findings;
}

QString WidestValue(const hv::widgets::NumberField& field) {
  const hv::widgets::NumberRule& rule = field.Rule();
  return WidestOf(rule.smallest, rule.largest, rule.decimals);
}

int TextRoom(const QWidget& widget) {
  const auto& edit = static_cast<const QLineEdit&>(widget);
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.rect();
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  // QLineEdit keeps two pixels clear on either side of its text.
  return contents.width() - edit.textMargins().left() - edit.textMargins().right() - 4;
}

QStringList Findings(const QWidget& window, const Expectations& expected) {
  QStringList findings;
  const QString name = Name(window);
  const QRect available = Desktop(window);
  QRect frame = FrameOnDesktop(window);
  // A desktop keeps a title bar on the screen: a window at its top edge
  // comes down by the bar, and must still end above the panel.
  if (frame.top() < available.top() && window.frameGeometry().top() >= available.top()) frame.moveTop(available.top());
  if (!available.contains(frame))
    findings << name + QStringLiteral(": the window (%1) does not fit the screen (%2)").arg(Size(frame), Size(available));
  if (expected.owner) {
    const QRect owner = expected.owner->frameGeometry();
    const auto centred = [&](const QRect& box) {
      QPoint at(owner.center().x() - box.width() / 2, owner.center().y() - box.height() / 2);
      at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - box.width())));
      at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - box.height())));
      return (box.topLeft() - at).manhattanLength() <= 4;
    };
    // Centred with the title bar a desktop will add, or (the toolkit's own
    // placement of a dialog) with the frame it has now: on a desktop the two
    // are one.
    if (!centred(frame) && !centred(window.frameGeometry()))
      findings << name + QStringLiteral(": at (%1,%2), not centred over its owner (its centre at %3,%4)")
                             .arg(frame.x())
                             .arg(frame.y())
                             .arg(owner.center().x())
                             .arg(owner.center().y());
  }
  Walk(expected, findings).Children(window, name);
  ScrollFindings(window, available.size() - frame.size(), findings);
  return findings;
}

QString WidestTaken(const hv::widgets::NumberField& field) {
  const hv::widgets::NumberRule& rule = field.Rule();
  const auto written = [&](double value) {
    return QString::number(value, 'f', rule.decimals).replace(QLatin1Char('.'), field.locale().decimalPoint());
  };
  const QString low = written(rule.smallest), high = written(rule.largest);
  return field.fontMetrics().horizontalAdvance(low) > field.fontMetrics().horizontalAdvance(high) ? low : high;
}

QStringList TypedFindings(QWidget& window) {
  QStringList findings;
  const auto type = [](QLineEdit& edit, const QString& text) {
    edit.selectAll();
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&edit, &press);
      QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&edit, &release);
    }
  };
  for (hv::widgets::NumberField* field : window.findChildren<hv::widgets::NumberField*>()) {
    if (!field->isVisible() || !field->isEnabled() || field->isReadOnly()) continue;
    const QString before = field->text();
    const QString widest = WidestTaken(*field);
    type(*field, widest);
    const QString path = PathOf(*field, window);
    if (field->text() != widest) {
      findings << path + QStringLiteral(": typed \"%1\", shows \"%2\"").arg(widest, field->text());
    } else if (const int needed = field->fontMetrics().horizontalAdvance(widest); needed > TextRoom(*field)) {
      findings << path + QStringLiteral(": \"%1\" needs %2 px, the field shows %3").arg(widest).arg(needed).arg(TextRoom(*field));
    }
    type(*field, before);
  }
  return findings;
}

QStringList GridTextFindings(QTableView& view) {
  hvtest::TextPlaces places;
  view.render(&places);
  QStringList findings;
  const QString name = Name(view);
  const QAbstractItemModel* model = view.model();
  QHeaderView* header = view.horizontalHeader();
  // The texts drawn inside `box` (in the view's coordinates).
  const auto within = [&](const QRect& box) {
    std::vector<const hvtest::TextPlaces::Drawn*> found;
    for (const hvtest::TextPlaces::Drawn& d : places.drawn)
      if (box.contains(d.box.center().toPoint())) found.push_back(&d);
    return found;
  };
  for (int c = 0; c < model->columnCount(); ++c) {
    if (view.isColumnHidden(c)) continue;
    const QString caption = model->headerData(c, Qt::Horizontal).toString();
    const int left = header->sectionViewportPosition(c);
    if (caption.isEmpty() || left < 0 || left + header->sectionSize(c) > header->viewport()->width()) continue;
    const QRect section(header->viewport()->mapTo(&view, QPoint(left, 0)), QSize(header->sectionSize(c), header->height()));
    // The heading is the lowest text of its section; a band of group
    // captions may stand above it.
    const auto texts = within(section);
    double lowest = -1;
    for (const auto* d : texts) lowest = std::max(lowest, d->box.center().y());
    QString drawn;
    bool inside = true;
    for (const auto* d : texts)
      if (d->box.center().y() > lowest - 2) {
        drawn += d->text;
        // Drawn whole but cut by its section's edges shows neither end.
        inside = inside && d->box.left() >= section.left() - 1 && d->box.right() <= section.right() + 1;
      }
    if (drawn != caption)
      findings << name + QStringLiteral(": the heading \"%1\" is drawn as \"%2\" in its %3 px").arg(caption, drawn).arg(section.width());
    else if (!inside)
      findings << name + QStringLiteral(": the heading \"%1\" is drawn past its %2 px").arg(caption).arg(section.width());
  }
  const QRect seen = view.viewport()->rect();
  for (int r = 0; r < model->rowCount(); ++r)
    for (int c = 0; c < model->columnCount(); ++c) {
      const QModelIndex index = model->index(r, c);
      const QRect cell = view.visualRect(index);
      if (view.isColumnHidden(c) || !seen.contains(cell)) continue;
      const QString text = model->data(index).toString();
      const QRect box(view.viewport()->mapTo(&view, cell.topLeft()), cell.size());
      // A cell's own button ("..." or its drop-down arrow) is no text of it.
      const QRect button = hv::widgets::CellButtonRect(box);
      for (const auto* d : within(box)) {
        const QString& shown = d->text;
        if (button.contains(d->box.center().toPoint()) &&
            (shown == QLatin1String("...") || shown == QString(QChar(0x25BE))))
          continue;
        const bool whole = shown == text;
        const bool started = shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1));
        if (!whole && !started)
          findings << name + QStringLiteral(": row %1 shows \"%2\" of \"%3\"").arg(r).arg(shown, text);
        else if (d->box.left() < box.left() - 1 || d->box.right() > box.right() + 1)
          findings << name + QStringLiteral(": row %1's \"%2\" is drawn past its %3 px cell").arg(r).arg(shown).arg(box.width());
      }
    }
  return findings;
}

bool SaveWindowPicture(QWidget& window, const QString& folder, const QString& name) {
  const QString path = QString::fromStdString(hvtest::PictureFile(folder.toStdString()));
  QDir().mkpath(path);
  return window.grab().save(path + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace hvtest::layout
