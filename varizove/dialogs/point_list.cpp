/*
 * Keeps vertices as text entries with a selection and a Closed flag, and mirrors them into
 * widgets. Edits change the list's state and end in Changed, which runs onChange; the view hooks
 * that and redraws itself from the list. Clicks go the other way, through Add, Update, Remove,
 * Select and SetClosed, and showing_ keeps a redraw from being taken for a click. Points turns the
 * entries back into numbers, preferring the coordinates kept when the object was read.
 */
#include "varizove/dialogs/point_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "platform/widgets/list_keys.h"
#include "varizove/services/procedures.h"

namespace varizove {

PointList::PointList(NumberFieldState& x, NumberFieldState& y, bool closedRule) : x_(x), y_(y), closedRule_(closedRule) {}

// The semicolon keeps the numbers apart where the decimal sign is a comma: 1.2346 and 2 give
// (1,235;2,000).
QString PointList::Entry(double x, double y) {
  const QString pattern = QStringLiteral("0.000");
  return QLatin1Char('(') + mdlGlobal::FixedText(x, pattern) + QLatin1Char(';') + mdlGlobal::FixedText(y, pattern) +
         QLatin1Char(')');
}

// Takes the Closed flag as given, even with fewer than three points, and leaves stored_ to the
// template overload, which fills it after this returns.
void PointList::Show(const std::vector<std::pair<double, double>>& points, bool closed) {
  entries_.clear();
  for (const auto& [x, y] : points) entries_ << Entry(x, y);
  selected_.reset();
  closedEnabled_ = entries_.size() > 2;
  closed_ = closed;
  Changed();
}

// Add and Update take the point fields' numbers: a text a field does not
// take, or an empty field, is refused by its name first, never entered as the
// number it held before or as 0.
void PointList::Add() {
  if (!x_.NumberGiven() || !y_.NumberGiven()) return;
  entries_ << Entry(x_.ValueOrZero(), y_.ValueOrZero());
  if (closedRule_) closedEnabled_ = entries_.size() > 2;
  // Select writes the rounded coordinates back to the fields and runs Changed, so Add does not.
  Select(static_cast<int>(entries_.size()) - 1);
}

void PointList::Update() {
  if (!selected_ || !x_.NumberGiven() || !y_.NumberGiven()) return;
  entries_[*selected_] = Entry(x_.ValueOrZero(), y_.ValueOrZero());
  Changed();
}

void PointList::Remove() {
  if (!selected_) return;
  const int p = *selected_;
  entries_.removeAt(p);
  // Comes before Select or Changed, so that the view redraws with the Closed box already settled.
  ClosedRule();
  if (entries_.isEmpty()) {
    selected_.reset();
    Changed();
    return;
  }
  // The next entry moves into the gap and is selected; when the last one goes, the new last is.
  // Removing index 2 of three entries selects min(2, 1) = 1.
  Select(std::min(p, static_cast<int>(entries_.size()) - 1));
}

void PointList::Select(std::optional<int> index) {
  if (index && (*index < 0 || *index >= entries_.size())) index.reset();
  selected_ = index;
  if (selected_) {
    float x = 0, y = 0;
    if (mdlGlobal::ParsePointText(entries_[*selected_], x, y)) {
      x_.Write(SingleValue(x));
      y_.Write(SingleValue(y));
    }
  }
  Changed();
}

void PointList::SetClosed(bool closed) {
  if (!closedRule_ || (closed && !closedEnabled_) || closed == closed_) return;
  closed_ = closed;
  Changed();
}

void PointList::Replace(const mdlGlobal::PointArray& points) {
  entries_.clear();
  for (const auto& point : points) entries_ << Entry(point.x, point.y);
  selected_.reset();
  ClosedRule();
  Changed();
}

void PointList::SetEntries(const QStringList& entries) {
  entries_ = entries;
  selected_.reset();
  ClosedRule();
  Changed();
}

std::vector<std::pair<float, float>> PointList::Points() const {
  std::vector<std::pair<float, float>> points;
  // Each stored point is used once, so two points with X at 1.0001 and 1.0004 and the same text go
  // back as two different points, in order.
  std::vector<bool> used(stored_.size(), false);
  for (const QString& entry : entries_) {
    float x = 0, y = 0;
    std::size_t s = 0;
    while (s < stored_.size() && (used[s] || stored_[s].entry != entry)) ++s;
    if (s < stored_.size()) {
      used[s] = true;
      points.emplace_back(stored_[s].x, stored_[s].y);
      continue;
    }
    if (!mdlGlobal::ParsePointText(entry, x, y)) {
      // Write calls Points before RemoveAllPositions, so this throw leaves the copy's vertices in
      // place.
      throw mdlGlobal::StatusError(hv::Status(hv::Code::DISP_E_TYPEMISMATCH), QStringLiteral("Type mismatch"));
    }
    points.emplace_back(x, y);
  }
  return points;
}

void PointList::ClosedRule() {
  if (!closedRule_) return;
  // Dropping to two points clears the flag for good: a third point enables the box again but does
  // not check it.
  if (entries_.size() < 3) closed_ = false;
  closedEnabled_ = entries_.size() > 2;
}

void PointList::Changed() {
  if (onChange) onChange();
}

namespace {

// The pictures of Add, Update and Remove: a plus, a tick and a minus.
QIcon ButtonPicture(char kind) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kind == '-' ? QColor(170, 30, 30) : QColor(20, 110, 40), 2.5));
  if (kind == '+') painter.drawLine(8, 3, 8, 13);
  if (kind == 'v') {
    painter.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)}));
  } else {
    painter.drawLine(3, 8, 13, 8);
  }
  return QIcon(picture);
}

QPushButton* PictureButton(char kind, QWidget* parent) {
  auto* button = new QPushButton(ButtonPicture(kind), QString(), parent);
  // In a QDialog an auto-default button could take the Enter key.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PointListView::PointListView(PointList& list, QWidget* parent, const QString& closedCaption) : list_(list) {
  lstPoints = new QListWidget(parent);
  lstPoints->setMinimumHeight(90);
  lstPoints->setAccessibleName(QStringLiteral("Points"));
  hv::widgets::TabPassesList(*lstPoints);
  cmdAdd = PictureButton('+', parent);
  cmdUpdate = PictureButton('v', parent);
  cmdRemove = PictureButton('-', parent);
  if (!closedCaption.isEmpty()) chkClosed = new QCheckBox(closedCaption, parent);
  QObject::connect(cmdAdd, &QPushButton::clicked, lstPoints, [this] { list_.Add(); });
  QObject::connect(cmdUpdate, &QPushButton::clicked, lstPoints, [this] { list_.Update(); });
  QObject::connect(cmdRemove, &QPushButton::clicked, lstPoints, [this] { list_.Remove(); });
  QObject::connect(lstPoints, &QListWidget::currentRowChanged, lstPoints, [this](int row) {
    if (!showing_ && row >= 0) list_.Select(row);
  });
  if (chkClosed) {
    QObject::connect(chkClosed, &QCheckBox::toggled, chkClosed, [this](bool checked) {
      if (!showing_) list_.SetClosed(checked);
    });
  }
  // The list has one onChange, so a second view would displace this one; the handler captures
  // this, so the view must outlive changes to the list.
  list_.onChange = [this] { Show(); };
  Show();
}

void PointListView::Show() {
  showing_ = true;
  // The items are rebuilt only when the texts differ, so a mere change of selection keeps them.
  if (lstPoints->count() != list_.Entries().size() ||
      [&] {
        for (int i = 0; i < lstPoints->count(); ++i)
          if (lstPoints->item(i)->text() != list_.Entries()[i]) return true;
        return false;
      }()) {
    lstPoints->clear();
    lstPoints->addItems(list_.Entries());
  }
  lstPoints->setCurrentRow(list_.Selected().value_or(-1));
  cmdUpdate->setEnabled(list_.CanEdit());
  cmdRemove->setEnabled(list_.CanEdit());
  if (chkClosed) {
    chkClosed->setChecked(list_.Closed());
    chkClosed->setEnabled(list_.ClosedEnabled());
  }
  showing_ = false;
}

void PointListView::SetVisible(bool visible) {
  for (QWidget* widget : {static_cast<QWidget*>(lstPoints), static_cast<QWidget*>(cmdAdd),
                          static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdRemove)})
    widget->setVisible(visible);
  if (chkClosed) chkClosed->setVisible(visible);
}

}  // namespace varizove
