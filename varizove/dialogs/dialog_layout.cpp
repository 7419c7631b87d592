#include "varizove/dialogs/dialog_layout.h"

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
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "varizove/services/app_state.h"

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

// The window's frame around its inside: known once it is shown under a
// window manager, else what a title bar and borders usually take.
QMargins FrameOf(const QWidget& window) {
  if (window.isVisible()) {
    const QRect frame = window.frameGeometry(), inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
  }
  const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

// Asks for the whole size of its fields: a scroll area's own wish stops at a
// few dozen lines, which would make every window scroll.
class FieldsArea : public QScrollArea {
 public:
  explicit FieldsArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("scrFields"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    return screen->availableGeometry().height() - frame.top() - frame.bottom() - others;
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
  const QSize room = screen->availableGeometry().size().shrunkBy(frame);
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

void FitToSections(QWidget& window, QBoxLayout* columns) {
  const auto measure = [&window] { MeasureAgain(window); };
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QMargins frame = FrameOf(window);
  const int room = screen ? screen->availableGeometry().width() - frame.left() - frame.right() : 0;
  if (columns) {
    columns->setDirection(QBoxLayout::LeftToRight);
    measure();
    if (room > 0 && window.minimumSizeHint().width() > room) columns->setDirection(QBoxLayout::TopToBottom);
  }
  measure();
  window.adjustSize();
  // Narrower than its fields, the window would scroll them sideways: it
  // takes their width where the screen has it.
  const int least = window.minimumSizeHint().width();
  if (window.width() < least) window.resize(room > 0 ? std::min(least, room) : least, window.height());
  FitScreen(window);
}

QString PickPlusCaption() { return Caption(58, "Pick") + QStringLiteral(" +"); }

double Decimals3(float value) { return QString::number(double(value), 'f', 3).toDouble(); }

}  // namespace varizove
