// The iso levels as text.
#include "varizove/results/levels_text.h"

#include <QStringList>

#include <algorithm>

#include "varizove/services/procedures.h"

namespace varizove {

namespace {
constexpr float kNearDuplicate = 0.0001f;
constexpr std::size_t kMaxLevels = 16;
}  // namespace

QString LevelsText(const std::vector<float>& values) {
  QStringList texts;
  for (float value : values) texts.append(mdlGlobal::SingleText(value));
  return texts.join(QLatin1Char(' '));
}

std::optional<std::vector<float>> ParseLevels(const QString& text, const QLocale& locale) {
  QLocale reader = locale;
  // With a comma as group separator, 1,000 is then refused instead of being read as 1000.
  reader.setNumberOptions(QLocale::RejectGroupSeparator);
  QString separated = text;
  separated.replace(QLatin1Char(';'), QLatin1Char(' '));
  QStringList pieces = separated.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::reverse(pieces.begin(), pieces.end());
  std::vector<float> values;
  for (const QString& piece : pieces) {
    bool ok = false;
    const float value = reader.toFloat(piece, &ok);
    // One bad piece voids the whole list; the numbers read before it are not returned.
    if (!ok) return std::nullopt;
    values.push_back(value);
  }
  return values;
}

std::optional<std::vector<float>> CheckLevels(const QString& text, const QLocale& locale) {
  std::optional<std::vector<float>> values = ParseLevels(text, locale);
  if (!values) return std::nullopt;
  std::sort(values->begin(), values->end());
  // Going down from the top keeps the indexes still to visit valid after an erase, and compares
  // each value with its original neighbour. So 1, 1.00008 and 1.00016 shrink to 1; going up would
  // keep 1.00016, which is 0.00016 above 1.
  for (std::size_t i = values->size(); i-- > 1;)
    if ((*values)[i] - (*values)[i - 1] < kNearDuplicate) values->erase(values->begin() + static_cast<std::ptrdiff_t>(i));
  // Counted after the merging, so 17 typed values with one duplicate still pass.
  if (values->empty() || values->size() > kMaxLevels) return std::nullopt;
  return values;
}

}  // namespace varizove
