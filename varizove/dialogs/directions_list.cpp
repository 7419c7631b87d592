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

QStringList DirectionsList::Split(const QString& text) {
  QStringList pieces = text.split(QLatin1Char(';'));
  for (QString& piece : pieces) piece = piece.trimmed();
  // A written list ends with its ";" and nothing, or a blank, after it; a
  // typed one may end without: its last entry counts all the same.
  if (pieces.last().isEmpty()) pieces.removeLast();
  return pieces;
}

void DirectionsList::Fill(const QString& text, bool selectFirst) {
  entries_ += Split(text);
  if (selectFirst && !entries_.isEmpty()) selected_ = 0;
  Changed();
}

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
  entries_.removeAt(*selected_);
  selected_.reset();
  Add(degrees);
}

void DirectionsList::Remove() {
  if (!selected_) return;
  entries_.removeAt(*selected_);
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
  const auto said = [](std::int32_t id, const char* english) {
    return mdlGlobal::UIText(id, QString::fromUtf8(english));
  };
  // The directions dialog's field takes the same: the one range, its decimals.
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(mdlGlobal::Quantity::Direction);
  const QLocale locale;
  const QString smallest = locale.toString(range.smallest, 'g', 15), largest = locale.toString(range.largest, 'g', 15);
  const QString takes =
      QLatin1Char(' ') +
      said(9582, "Type angles from %1 to %2 degrees with at most %3 decimals, each once, separated by \u201C;\u201D.")
          .arg(smallest, largest)
          .arg(range.decimals);
  std::vector<float> seen;
  const auto repeated = [&seen](float radians) {
    return std::any_of(seen.begin(), seen.end(), [radians](float held) { return SameDirection(held, radians); });
  };
  QStringList unused = stored;
  for (const QString& raw : entries) {
    const QString entry = raw.trimmed();
    if (unused.removeOne(entry)) {
      // A stored direction still counts for a repeat of it typed.
      if (const auto radians = RadiansOf(entry)) seen.push_back(*radians);
      continue;
    }
    if (entry.isEmpty()) return said(9103, "An entry before a \u201C;\u201D is empty.") + takes;
    const auto read = hv::widgets::ReadNumber(entry, Decimal());
    if (!read || !*read || !std::isfinite(**read))
      return said(9100, "\u201C%1\u201D is not an angle.").arg(entry) + takes;
    const double degrees = **read;
    if (!(degrees >= range.smallest && degrees <= range.largest))
      return said(9581, "\u201C%1\u201D is outside %2 to %3.").arg(entry, smallest, largest) + takes;
    if (!mdlGlobal::DirectionTypable(entry, Decimal()))
      return said(9580, "\u201C%1\u201D has more than %2 decimals.").arg(entry).arg(range.decimals) + takes;
    const float radians = *mdlGlobal::DirectionRadians(degrees);
    if (repeated(radians))
      return said(9102, "\u201C%1\u201D gives the angle %2 a second time.")
                 .arg(entry, mdlGlobal::DirectionText(radians, Decimal())) +
             takes;
    seen.push_back(radians);
  }
  return QString();
}

std::optional<std::vector<float>> DirectionsList::Radians(const QStringList& entries, const QStringList& stored,
                                                          const std::vector<float>& storedRadians) {
  std::vector<float> radians;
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
  for (const QString& entry : stored)
    if (!Refusal({entry}).isEmpty()) outside << entry;
  return outside.join(QStringLiteral("; "));
}

void DirectionsList::Changed() {
  if (onChange) onChange();
}

}  // namespace varizove
