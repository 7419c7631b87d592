#include "platform/widgets/cell_text.h"

namespace hv::widgets {

QString CellLine(const QString& text) {
  QString line = text.left(kCellCharacters);
  for (QChar& c : line)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  if (text.size() > kCellCharacters) line += QChar(0x2026);
  return line;
}

QString CellText(const QString& text, const QFontMetrics& metrics, int width) {
  // What its advance says fits stays whole: the elision measures a little
  // wider and would cut a figure that has exactly its room.
  const QString line = CellLine(text);
  if (metrics.horizontalAdvance(line) <= width) return line;
  return metrics.elidedText(line, Qt::ElideRight, width);
}

}  // namespace hv::widgets
