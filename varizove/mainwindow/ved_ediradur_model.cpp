#include "varizove/mainwindow/ved_ediradur_model.h"

namespace varizove {

QString PagesText(std::int32_t current, std::int32_t count, bool progress) {
  if (current == 0 && count == 0) return QString();
  if (progress) return QString::number(current) + QLatin1Char('+');
  return QString::number(current) + QLatin1Char('/') + QString::number(count);
}

std::optional<QString> CommandLineFile(const QStringList& arguments) {
  QString line = arguments.join(QLatin1Char(' '));
  // The closing quote is taken on trust, as the program always did.
  if (line.startsWith(QLatin1Char('"'))) {
    line.remove(0, 1);
    line.chop(1);
  }
  if (line.isEmpty()) return std::nullopt;
  return line;
}

}  // namespace varizove
