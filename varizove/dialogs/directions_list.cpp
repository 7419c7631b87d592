#include "varizove/dialogs/directions_list.h"

#include <QLocale>
#include <QSet>

#include <cmath>
#include <cstdint>

#include "platform/widgets/field_rules.h"
#include "varizove/services/app_state.h"
#include "varizove/services/field_ranges.h"

namespace varizove {

namespace {

std::optional<double> ValueOf(const QString& entry) {
  bool ok = false;
  const double value = entry.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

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

void DirectionsList::Add(int value) {
  int at = 0;
  for (; at < entries_.size(); ++at) {
    const auto entry = ValueOf(entries_[at]);
    if (!entry) continue;
    if (*entry == value) {
      selected_ = at;
      Changed();
      return;
    }
    if (*entry > value) break;
  }
  entries_.insert(at, QString::number(value));
  selected_ = at;
  Changed();
}

void DirectionsList::Update(int value) {
  if (!selected_) return;
  entries_.removeAt(*selected_);
  selected_.reset();
  Add(value);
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
  // The directions dialog's field takes the same: whole degrees of the one range.
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(mdlGlobal::Quantity::Direction);
  const QString smallest = QString::number(range.smallest), largest = QString::number(range.largest);
  const QString takes = QLatin1Char(' ') + said(9582, "Type whole degrees from %1 to %2, each once, separated by \u201C;\u201D.")
                                                .arg(smallest, largest);
  QSet<int> seen;
  QStringList unused = stored;
  for (const QString& entry : entries) {
    if (unused.removeOne(entry.trimmed())) {
      // A stored angle still counts for a repeat of the same one typed.
      const auto read = hv::widgets::ReadNumber(entry.trimmed(), QLocale().decimalPoint());
      if (read && *read && std::isfinite(**read) && std::trunc(**read) == **read && std::fabs(**read) < 1e6)
        seen.insert(static_cast<int>(**read));
      continue;
    }
    if (entry.trimmed().isEmpty()) return said(9103, "An entry before a \u201C;\u201D is empty.") + takes;
    const auto read = hv::widgets::ReadNumber(entry.trimmed(), QLocale().decimalPoint());
    if (!read || !*read || !std::isfinite(**read))
      return said(9100, "\u201C%1\u201D is not an angle.").arg(entry) + takes;
    const double degrees = **read;
    if (!(degrees >= range.smallest && degrees <= range.largest))
      return said(9581, "\u201C%1\u201D is outside %2 to %3.").arg(entry, smallest, largest) + takes;
    if (std::trunc(degrees) != degrees)
      return said(9580, "\u201C%1\u201D is not a whole number of degrees.").arg(entry) + takes;
    const int whole = static_cast<int>(degrees);
    if (seen.contains(whole))
      return said(9102, "\u201C%1\u201D gives the angle %2 a second time.").arg(entry).arg(whole) + takes;
    seen.insert(whole);
  }
  return QString();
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
