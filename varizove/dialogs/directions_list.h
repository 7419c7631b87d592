// The list of direction angles that the directions dialog and the observer
// dialog edit: entries as texts with at most one selected, kept without
// widgets so that both dialogs share its rules.
//
// Entries made here are whole degrees in plain digits. Entries handed in stay
// as their trimmed text, numbers or not: one that reads as a number is
// compared by its value when a value is added, one that does not (an empty
// entry, a word) is passed over and kept; the caller's own reading judges it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace varizove {

class DirectionsList {
 public:
  // The pieces between the ";", trimmed, empty ones included; what follows
  // the last ";" is an entry too unless it is blank, so that a list typed
  // without its closing ";" loses nothing and a written one ("0; 90; ")
  // reads as before.
  static QStringList Split(const QString& text);

  // Appends the entries of `text` (Split); with `selectFirst` the first entry
  // is then selected.
  void Fill(const QString& text, bool selectFirst);
  const QStringList& Entries() const { return entries_; }
  std::optional<int> Selected() const { return selected_; }
  // Update and Remove may run exactly while an entry is selected.
  bool CanEdit() const { return selected_.has_value(); }

  // The walk from the top: an entry equal to `value` is selected and nothing
  // is added; else the value goes before the first greater entry, or at the
  // end, and is selected.
  void Add(int value);
  // The selected entry removed, then Add; nothing without a selection.
  void Update(int value);
  // The selected entry removed; the one that takes its place, or the new
  // last one, is selected.
  void Remove();
  // The list click: none for an index outside the list.
  void Select(std::optional<int> index);
  // The picked angles in pick order, whole degrees, nothing selected.
  void Replace(const std::vector<float>& angles);

  // Each entry followed by "; "; empty for an empty list.
  QString Text() const;

  // Why `entries` cannot be a grid's or an observer's viewing directions: an
  // empty entry, a word, an angle that is no whole degree of the directions'
  // range (the directions dialog's field takes no other) or one given twice,
  // in the user's language, which the engine would refuse only after part of
  // the list was written; empty when all are taken. An entry of `stored`
  // (as read from the object) stands as stored: only what is typed is judged.
  static QString Refusal(const QStringList& entries, const QStringList& stored = {});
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
