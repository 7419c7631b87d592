// The numbers of a tree node's key.
#include "varizove/tree/tree_keys.h"

namespace mdlTree {

namespace {

// Reads the decimal numbers out of keys shaped like "GRP_2#5#9": each function cuts out its piece
// of text and Number converts it, answering a type mismatch when the piece is empty, not a number
// or too large.
hv::Result<std::int32_t> Number(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  if (!ok) return hv::Code::DISP_E_TYPEMISMATCH;
  return static_cast<std::int32_t>(value);
}

}  // namespace

hv::Result<std::int32_t> IDFirst(const QString& key) {
  const qsizetype u = key.indexOf(QLatin1Char('_'));  // -1: the number starts the key
  const qsizetype h = key.indexOf(QLatin1Char('#'));
  // "GRID_3#7" has '_' at 4 and '#' at 6, so one character from position 5 is taken: 3. "PRJ" has
  // neither mark and fails as text.
  return Number(h >= 0 ? key.mid(u + 1, h - u - 1) : key.mid(u + 1));
}

hv::Result<std::int32_t> IDSecond(const QString& key) {
  const qsizetype h = key.indexOf(QLatin1Char('#'));
  if (h < 0) return hv::Code::DISP_E_TYPEMISMATCH;
  const QString rest = key.mid(h + 1);
  const qsizetype next = rest.indexOf(QLatin1Char('#'));
  // For "GRP_2#5#9" the rest is "5#9" and the part before its '#' gives 5.
  return Number(next >= 0 ? rest.left(next) : rest);
}

hv::Result<std::int32_t> IDThirth(const QString& key) {
  const qsizetype h = key.indexOf(QLatin1Char('#'));
  if (h < 0) return hv::Code::DISP_E_TYPEMISMATCH;
  const QString rest = key.mid(h + 1);
  const qsizetype next = rest.indexOf(QLatin1Char('#'));
  // "GRP_2#5#9" gives 9. With a single '#' the whole rest is read, so the result equals
  // IDSecond's.
  return Number(next >= 0 ? rest.mid(next + 1) : rest);
}

}  // namespace mdlTree
