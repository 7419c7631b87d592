/*
 * Holds angle entries as texts beside one optional selected index, and turns such texts into
 * radians. Edits go to the entries and the selection first and call Changed() last, so a listener
 * reads both in their new state. Comparisons run on radians rather than on text, so two spellings
 * of one angle count as the same. The static methods share none of the list's state and work on
 * what they are given.
 */
#include "varizove/dialogs/directions_list.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/types.h"

#include "platform/widgets/field_rules.h"
#include "varizove/services/app_state.h"
#include "varizove/services/field_ranges.h"

namespace varizove {

namespace {

QString Decimal() { return QLocale().decimalPoint(); }

// The radians an entry gives, as the engine would hold them.
std::optional<float> RadiansOf(const QString& entry) { return mdlGlobal::DirectionRadians(entry, Decimal()); }

// Whether the engine takes two directions for one.
bool SameDirection(float a, float b) { return !hv::RealChanged(a, b); }

}  // namespace

QStringList DirectionsList::Split(const QString& text) { return mdlGlobal::DirectionEntries(text); }

void DirectionsList::Fill(const QString& text, bool selectFirst) {
  entries_ += Split(text);
  if (selectFirst && !entries_.isEmpty()) selected_ = 0;
  Changed();
}

// The whole list is searched for an equal direction before a place is sought, because entries keep
// the order they came in and need not ascend. With 90 and 10 in the list, adding 45 stops at 90
// and gives 45, 90, 10.
void DirectionsList::Add(double degrees) {
  const auto radians = mdlGlobal::DirectionRadians(degrees);
  if (!radians) return;
  for (int at = 0; at < entries_.size(); ++at) {
    const auto entry = RadiansOf(entries_[at]);
    if (entry && SameDirection(*entry, *radians)) {
      selected_ = at;
      Changed();
      return;
    }
  }
  int at = 0;
  for (; at < entries_.size(); ++at) {
    const auto entry = RadiansOf(entries_[at]);
    if (entry && *entry > *radians) break;
  }
  entries_.insert(at, mdlGlobal::DirectionText(*radians, Decimal()));
  selected_ = at;
  Changed();
}

void DirectionsList::Update(double degrees) {
  if (!selected_) return;
  // The old entry goes before Add runs, or Add could find it as the match for its own new value.
  entries_.removeAt(*selected_);
  selected_.reset();
  Add(degrees);
}

void DirectionsList::Remove() {
  if (!selected_) return;
  entries_.removeAt(*selected_);
  // With three entries and the last (2) selected, two remain and the selection moves to 1; a
  // removal further up leaves the index alone.
  if (entries_.isEmpty()) {
    selected_.reset();
  } else if (*selected_ >= entries_.size()) {
    selected_ = static_cast<int>(entries_.size()) - 1;
  }
  Changed();
}

void DirectionsList::Select(std::optional<int> index) {
  if (index && (*index < 0 || *index >= entries_.size())) index.reset();
  selected_ = index;
  Changed();
}

void DirectionsList::Replace(const std::vector<float>& angles) {
  entries_.clear();
  // Halves round away from zero: 22.5 becomes 23.
  for (const float angle : angles) entries_ << QString::number(static_cast<int>(std::lround(angle)));
  selected_.reset();
  Changed();
}

QString DirectionsList::Text() const {
  QString text;
  for (const QString& entry : entries_) text += entry + QStringLiteral("; ");
  return text;
}

QString DirectionsList::Refusal(const QStringList& entries, const QStringList& stored) {
  return mdlGlobal::DirectionsRefusal(entries, stored, Decimal());
}

std::optional<std::vector<float>> DirectionsList::Radians(const QStringList& entries, const QStringList& stored,
                                                          const std::vector<float>& storedRadians) {
  std::vector<float> radians;
  // Each stored entry serves once, so two equal texts take their own stored radians in turn.
  std::vector<bool> used(static_cast<std::size_t>(stored.size()), false);
  for (const QString& raw : entries) {
    const QString entry = raw.trimmed();
    std::optional<float> kept;
    for (qsizetype s = 0; s < stored.size() && !kept; ++s) {
      const auto i = static_cast<std::size_t>(s);
      if (!used[i] && stored[s] == entry && i < storedRadians.size()) {
        used[i] = true;
        kept = storedRadians[i];
      }
    }
    if (!kept) kept = RadiansOf(entry);
    // One unreadable entry voids the whole answer, not just its own place.
    if (!kept) return std::nullopt;
    radians.push_back(*kept);
  }
  return radians;
}

QString DirectionsList::EngineRefusal(const QString& entry) {
  return mdlGlobal::UIText(9583, QStringLiteral("The direction %1 is not accepted: it lies outside 0 to 360 degrees "
                                                "or is given twice."))
      .arg(entry);
}

QString DirectionsList::OutsideRange(const QStringList& stored) {
  QStringList outside;
  // Asked one at a time and without stored entries, so an entry's neighbours play no part.
  for (const QString& entry : stored)
    if (!Refusal({entry}).isEmpty()) outside << entry;
  return outside.join(QStringLiteral("; "));
}

void DirectionsList::Changed() {
  // Calling an empty std::function would throw.
  if (onChange) onChange();
}

}  // namespace varizove
