/*
 * Adapts Qt's list, tab, button, frame, scroll and progress widgets to keys, indexes and twips.
 * Keys and values live in the item or tab data of the Qt widget itself, so there is no second
 * table to keep in step. Qt's own signals are turned into the controls' signals in the
 * constructors; where Qt stays silent on a change by the program, or speaks too early, the method
 * emits the signal itself. Calls that name an unknown key or a bad index return a status and
 * change nothing.
 */
#include "platform/widgets/small_controls.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>

#include "platform/widgets/desktop.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/widgets_status.h"

namespace hv::widgets {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2;  // the state last reported
constexpr int kPictureSize = 32;

}  // namespace

// ---- IconList ---------------------------------------------------------------

IconList::IconList(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setIconSize(QSize(kPictureSize, kPictureSize));
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWordWrap(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Follows Qt's itemClicked, which comes from the mouse: a selection moved by the arrow keys or
  // by the program does not raise keyClicked.
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit keyClicked(item->data(kKeyRole).toString()); });
}

hv::Status IconList::Add(const QString& key, const QString& text, const QString& pictureKey) {
  for (int i = 0; i < count(); ++i)
    if (item(i)->data(kKeyRole).toString() == key) return kWrongKind;
  // Without an image list no picture key can be known. The item is made only after the picture was
  // found, so a refused call leaves the list as it was.
  if (!images_) return kUnknownName;
  HV_ASSIGN(const QPixmap picture, images_->Picture(pictureKey));
  // An item constructed with the list as its parent is appended to it and owned by it; no addItem
  // must follow.
  auto* entry = new QListWidgetItem(QIcon(picture), text, this);
  entry->setData(kKeyRole, key);
  entry->setFlags(entry->flags() & ~Qt::ItemIsEditable);
  return hv::Code::S_OK;
}

// The point is in the viewport's coordinates, the same that doubleClickedAt reports, so its
// argument can be passed on as it is.
std::optional<QString> IconList::KeyAt(QPoint point) const {
  const QListWidgetItem* entry = itemAt(point);
  if (!entry) return std::nullopt;
  return entry->data(kKeyRole).toString();
}

std::optional<QString> IconList::SelectedKey() const {
  const auto chosen = selectedItems();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first()->data(kKeyRole).toString();
}

void IconList::ClearChoice() {
  clearSelection();
  // Clearing the selection leaves the current item in place; it is dropped separately.
  setCurrentItem(nullptr);
}

void IconList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClickedAt(event->position().toPoint());
}

// ---- TabControl -------------------------------------------------------------

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    // The index is -1 when no tab is current, and there is no key to report.
    if (index >= 0) emit tabChanged(tabBar()->tabData(index).toString());
  });
}

// Searches the keys stored in the tab bar; AddTab refuses a duplicate, so the first match is the
// only one. -1 when the key is not held.
int TabControl::IndexOf(const QString& key) const {
  for (int i = 0; i < count(); ++i)
    if (tabBar()->tabData(i).toString() == key) return i;
  return -1;
}

hv::Status TabControl::AddTab(const QString& key, const QString& caption, QWidget* page) {
  if (IndexOf(key) >= 0) return kWrongKind;
  // The key goes on before anyone hears of the tab.
  const bool first = count() == 0;
  {
    // Qt makes the first tab current inside addTab and raises currentChanged at once, when the tab
    // has no key yet; the constructor's handler would report an empty one. Only this widget's
    // signals are blocked, so the tab bar still switches the page.
    const QSignalBlocker quiet(this);
    tabBar()->setTabData(addTab(page, caption), key);
  }
  // Makes up for the signal held back above. A later tab goes behind the others and leaves the
  // selection alone, so there is nothing to report.
  if (first) emit tabChanged(key);
  return hv::Code::S_OK;
}

QStringList TabControl::Keys() const {
  QStringList keys;
  for (int i = 0; i < count(); ++i) keys << tabBar()->tabData(i).toString();
  return keys;
}

hv::Result<QString> TabControl::Caption(const QString& key) const {
  const int index = IndexOf(key);
  if (index < 0) return kUnknownName;
  return tabText(index);
}

hv::Status TabControl::SetCaption(const QString& key, const QString& caption) {
  const int index = IndexOf(key);
  if (index < 0) return kUnknownName;
  setTabText(index, caption);
  return hv::Code::S_OK;
}

hv::Result<bool> TabControl::TabShown(const QString& key) const {
  const int index = IndexOf(key);
  if (index < 0) return kUnknownName;
  return isTabVisible(index);
}

hv::Status TabControl::SetTabShown(const QString& key, bool shown) {
  const int index = IndexOf(key);
  if (index < 0) return kUnknownName;
  // When the selected tab is hidden, Qt moves on to another one, and that change reaches
  // tabChanged through currentChanged.
  setTabVisible(index, shown);
  return hv::Code::S_OK;
}

hv::Status TabControl::SetTabEnabled(const QString& key, bool enabled) {
  const int index = IndexOf(key);
  if (index < 0) return kUnknownName;
  setTabEnabled(index, enabled);
  return hv::Code::S_OK;
}

hv::Status TabControl::Select(const QString& key) {
  const int index = IndexOf(key);
  if (index < 0) return kUnknownName;
  if (!isTabVisible(index) || !isTabEnabled(index)) return kBadIndex;
  setCurrentIndex(index);
  return hv::Code::S_OK;
}

QString TabControl::SelectedKey() const {
  const int index = currentIndex();
  return index < 0 ? QString() : tabBar()->tabData(index).toString();
}

// ---- OptionArray ------------------------------------------------------------

OptionArray::OptionArray(const QStringList& captions, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  // The button's id is its caption's position, so the group's ids serve as the array's indexes.
  for (int i = 0; i < captions.size(); ++i) group_->addButton(new QRadioButton(captions[i], this), i);
  connect(group_, &QButtonGroup::idClicked, this, &OptionArray::clicked);
}

int OptionArray::Count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* OptionArray::Button(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

// The group answers -1 when no button is checked, which is also the array's value for none.
int OptionArray::Selected() const { return group_->checkedId(); }

hv::Status OptionArray::Select(int index) {
  if (index == -1) {
    Clear();
    return hv::Code::S_OK;
  }
  if (index < 0 || index >= Count()) return kBadIndex;
  if (index == Selected()) return hv::Code::S_OK;
  group_->button(index)->setChecked(true);
  // setChecked does not raise idClicked, so the program's selection is reported here; the test
  // above has already turned away a selection that changes nothing.
  emit clicked(index);
  return hv::Code::S_OK;
}

void OptionArray::Clear() {
  QAbstractButton* checked = group_->checkedButton();
  if (!checked) return;
  // An exclusive group keeps one button checked: it lets go only while not
  // exclusive.
  group_->setExclusive(false);
  checked->setChecked(false);
  group_->setExclusive(true);
}

// ---- Panel3D ----------------------------------------------------------------

Panel3D::Panel3D(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
}

void Panel3D::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void Panel3D::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
}

// ---- CheckList --------------------------------------------------------------

CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
  // Qt raises itemChanged for a change of any of an entry's data, not only its check box, so the
  // state is compared with the one last reported. Checking an unchecked entry finds true against
  // false, stores true and emits once; the store raises itemChanged again, but that nested call
  // finds the two equal and returns. The store must therefore come before the emit.
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
    const bool checked = entry->checkState() == Qt::Checked;
    if (entry->data(kCheckedRole).toBool() == checked) return;
    entry->setData(kCheckedRole, checked);
    emit checkChanged(row(entry));
  });
}

void CheckList::Add(const QString& text, qint32 value) {
  auto* entry = new QListWidgetItem(text);
  entry->setFlags((entry->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  entry->setCheckState(Qt::Unchecked);
  entry->setData(kCheckedRole, false);
  entry->setData(kValueRole, value);
  // Added only when complete: an item outside a list raises no itemChanged, so filling it in does
  // not reach the handler.
  addItem(entry);
}

hv::Result<bool> CheckList::Checked(int index) const {
  if (index < 0 || index >= count()) return kBadIndex;
  return item(index)->checkState() == Qt::Checked;
}

hv::Status CheckList::SetChecked(int index, bool checked) {
  if (index < 0 || index >= count()) return kBadIndex;
  item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return hv::Code::S_OK;
}

hv::Result<qint32> CheckList::ItemValue(int index) const {
  if (index < 0 || index >= count()) return kBadIndex;
  return item(index)->data(kValueRole).toInt();
}

// ---- RowArea ----------------------------------------------------------------

RowArea::RowArea(QWidget* parent) : QScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
}

int RowArea::OffsetTwips() const {
  return static_cast<int>(std::lround(verticalScrollBar()->value() * ScreenTwipsPerPixelY()));
}

void RowArea::SetOffsetTwips(int twips) {
  // Rounded to whole pixels, so the offset read back may differ: at 15 twips to a pixel, 100
  // becomes 7 pixels and reads as 105. The scroll bar also holds the value within its range.
  verticalScrollBar()->setValue(static_cast<int>(std::lround(twips / ScreenTwipsPerPixelY())));
}

// ---- ProgressBar ------------------------------------------------------------

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) { setTextVisible(false); }

void ProgressBar::SetRange(int smallest, int largest) {
  if (largest > smallest)
    setRange(smallest, largest);
  else
    setRange(0, 1);
  setValue(minimum());
}

// Qt ignores a value outside the range instead of limiting it: with a range of 0 to 10, 12 must be
// passed as 10 to fill the bar.
void ProgressBar::SetValue(int value) { setValue(std::clamp(value, minimum(), maximum())); }

}  // namespace hv::widgets
