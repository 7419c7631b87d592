// The list of direction angles that the directions dialog and the observer
// dialog edit: entries as texts with at most one selected, kept without
// widgets so that both dialogs share its rules.
//
// Entries are degrees in the user's decimal separator, as DirectionText
// writes them. Entries handed in stay as their trimmed text, numbers or not:
// one that reads as a number is compared by the radians it gives when a
// value is added, one that does not (an empty entry, a word) is passed over
// and kept; the caller's own reading judges it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace varizove {

class DirectionsList {
 public:
  // The entries of a typed list (mdlGlobal::DirectionEntries).
  static QStringList Split(const QString& text);

  // Appends the entries of `text` (Split); with `selectFirst` the first entry
  // is then selected.
  void Fill(const QString& text, bool selectFirst);
  const QStringList& Entries() const { return entries_; }
  std::optional<int> Selected() const { return selected_; }
  // Update and Remove may run exactly while an entry is selected.
  bool CanEdit() const { return selected_.has_value(); }

  // An entry anywhere in the list that gives the same direction as
  // `degrees` (as the engine tells two apart) is selected and nothing is
  // added; else the value goes before the first greater entry, or at the
  // end, and is selected.
  void Add(double degrees);
  // The selected entry removed, then Add; nothing without a selection.
  void Update(double degrees);
  // The selected entry removed; the one that takes its place, or the new
  // last one, is selected.
  void Remove();
  // The list click: none for an index outside the list.
  void Select(std::optional<int> index);
  // The picked angles in pick order, whole degrees, nothing selected.
  void Replace(const std::vector<float>& angles);

  // Each entry followed by "; "; empty for an empty list.
  QString Text() const;

  // Why `entries` cannot be a grid's or an observer's viewing directions
  // (mdlGlobal::DirectionsRefusal), in the user's decimal separator.
  static QString Refusal(const QStringList& entries, const QStringList& stored = {});
  // The radians of `entries`: an entry of `stored` left as read keeps the
  // radians read with it (`storedRadians`, to the bit), each other those
  // its text gives. None when an entry is no number.
  static std::optional<std::vector<float>> Radians(const QStringList& entries, const QStringList& stored,
                                                   const std::vector<float>& storedRadians);
  // What a dialog says when the engine refuses the direction of `entry`
  // that the list's check let pass.
  static QString EngineRefusal(const QString& entry);
  // The entries of `stored` that could not be typed today (Refusal refuses
  // each on its own), joined by "; ": what a dialog names as kept as stored.
  static QString OutsideRange(const QStringList& stored);

  // Runs after every change of the entries or the selection, so that a
  // dialog shows the list, copies a selected entry into its value field and
  // enables its buttons.
  std::function<void()> onChange;

 private:
  void Changed();

  QStringList entries_;
  std::optional<int> selected_;
};

}  // namespace varizove
