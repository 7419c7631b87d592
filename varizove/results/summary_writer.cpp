// SummaryWriter: the lines of the summary memo and their numbers.
#include "varizove/results/summary_writer.h"

#include <string>

#include "engine/core/setting.h"
#include "platform/widgets/number_display.h"
#include "varizove/services/field_ranges.h"

namespace varizove {

// Heading and Line call this before anything else, so the tabs open the line; a level of 0 adds
// none.
void SummaryWriter::Begin(int level) {
  for (int i = 0; i < level; ++i) text_ += QLatin1Char('\t');
}

void SummaryWriter::Heading(int level, const QString& text) {
  Begin(level);
  text_ += text;
  text_ += QLatin1String("\r\n");
}

void SummaryWriter::Line(int level, const QString& label, const QString& value, QStringView separator) {
  Begin(level);
  text_ += label;
  text_ += separator;
  text_ += value;
  text_ += QLatin1String("\r\n");
}

// The number is formatted before the line is begun, so a failed precision lookup returns its
// status and leaves no half-written line in the memo.
hv::Status SummaryWriter::Figure(int level, const QString& label, float value, hv::hvPrecisionCode code,
                                 QStringView separator) {
  HV_ASSIGN(const QString text, Number(value, code));
  Line(level, label, text, separator);
  return {};
}

hv::Result<QString> SummaryWriter::Number(float value, hv::hvPrecisionCode code) const {
  HV_ASSIGN(const hv::Text pattern, hv::EngineSetting().PrecisionText(code));
  // A null pattern counts as an empty one. Both branches yield a temporary string, whose life the
  // const reference extends to the end of the function, so `p` stays valid for the conversion
  // below.
  const std::u16string& p = pattern ? *pattern : std::u16string();
  return Fixed(value, QString::fromStdU16String(p).toStdString());
}

QString SummaryWriter::Direction(float radians) const { return mdlGlobal::DirectionText(radians, source_.decimal); }

QString SummaryWriter::Fixed(float value, std::string_view pattern) const {
  // No group separator: the patterns have no grouping comma, and a figure is
  // never grouped.
  const hv::display::NumberSeparators separators{source_.decimal.toStdString(), std::string()};
  return QString::fromStdString(hv::display::FormatNumber(value, pattern, separators));
}

}  // namespace varizove
