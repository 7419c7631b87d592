// The point list the outline dialogs share: the vertices of a curtain, of a
// polyline mask boundary or of a polyline shape, as entries "(x;y)" in
// "0.000" with the user's decimal sign. A point the user enters is rounded
// to three decimals when its entry is made; a point read from the object
// keeps its stored coordinates while its entry stands as it was shown.
// Kept without widgets; PointListView binds a list and its buttons to it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "varizove/dialogs/field_controller.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/picking.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace varizove {

class PointList {
 public:
  // `x` and `y` are the dialog's point fields; `closedRule` gives the list a
  // Closed box (the curtain and the polyline shape; a mask boundary is
  // always closed).
  PointList(NumberFieldState& x, NumberFieldState& y, bool closedRule);

  static QString Entry(double x, double y);

  const QStringList& Entries() const { return entries_; }
  std::optional<int> Selected() const { return selected_; }
  // Update and Remove run exactly while an entry is selected.
  bool CanEdit() const { return selected_.has_value(); }
  bool Closed() const { return closed_; }
  bool ClosedEnabled() const { return closedEnabled_; }

  // The object's vertices, its Closed flag; nothing selected.
  template <class T>
  void Show(const T& object, std::int32_t count, bool closed = false) {
    std::vector<std::pair<double, double>> points;
    for (std::int32_t i = 0; i < count; ++i)
      points.emplace_back(mdlGlobal::ValueOrThrow(object.x(i)), mdlGlobal::ValueOrThrow(object.y(i)));
    Show(points, closed);
    stored_.clear();
    for (qsizetype i = 0; i < entries_.size(); ++i)
      stored_.push_back({entries_[i], float(points[std::size_t(i)].first), float(points[std::size_t(i)].second)});
  }
  void Show(const std::vector<std::pair<double, double>>& points, bool closed);

  void Add();
  void Update();
  void Remove();
  // The list click; none for an index outside the list. The X and Y fields
  // take the selected entry.
  void Select(std::optional<int> index);
  // The Closed box as the user checks it; refused while it is disabled.
  void SetClosed(bool closed);

  // "Pick +" and "Select" of the polyline type: on success the picked
  // vertices replace the entries, nothing selected. A pick ended too early,
  // cancelled or on something that is no polyline changes nothing.
  void Replace(const mdlGlobal::PointArray& points);

  // The entries as numbers; a text that cannot be read throws a StatusError
  // (DISP_E_TYPEMISMATCH, "Type mismatch").
  std::vector<std::pair<float, float>> Points() const;

  // RemoveAllPositions, AddPosition(-1, x, y) per entry, then Closed when the
  // list has a Closed box.
  template <class T>
  void Write(T& copy) const {
    const auto points = Points();
    mdlGlobal::ThrowIfFailed(copy.RemoveAllPositions());
    for (const auto& [x, y] : points) mdlGlobal::ThrowIfFailed(copy.AddPosition(-1, x, y));
    if constexpr (requires { copy.Closed(true); }) {
      if (closedRule_) mdlGlobal::ThrowIfFailed(copy.Closed(closed_));
    }
  }

  // Runs after every change of the entries, the selection or the Closed box.
  std::function<void()> onChange;

  // Hands the entries over as they are; for a test of a text typed elsewhere.
  void SetEntries(const QStringList& entries);

 private:
  void ClosedRule();
  void Changed();

  NumberFieldState& x_;
  NumberFieldState& y_;
  bool closedRule_;
  QStringList entries_;
  // The object's points as read: each entry's text and its coordinates, so
  // that an entry the user leaves as it was goes back bit for bit.
  struct StoredPoint {
    QString entry;
    float x, y;
  };
  std::vector<StoredPoint> stored_;
  std::optional<int> selected_;
  bool closed_ = false;
  bool closedEnabled_ = false;
};

// The widgets of one point list: the list, Add, Update and Remove with
// painted pictures, and the Closed box when the list has one.
class PointListView {
 public:
  PointListView(PointList& list, QWidget* parent, const QString& closedCaption = {});

  QListWidget* lstPoints = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdRemove = nullptr;
  QCheckBox* chkClosed = nullptr;  // nullptr without a Closed box

  void SetVisible(bool visible);

 private:
  void Show();
  PointList& list_;
  bool showing_ = false;
};

}  // namespace varizove
