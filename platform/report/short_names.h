// Names shortened to the room they print in, so that a reader still tells
// them apart. Header only, over QtCore, so that the diagrams, which do not
// link the report layer, shorten the names of their legends the same way.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace hv::report {

inline const QString& Ellipsis() {
  static const QString ellipsis = QStringLiteral("\u2026");
  return ellipsis;
}

// Whether a word of `name` begins at `i`: after a blank or a mark that joins
// parts (- _ / . ,), at a capital after a small letter ("Road|Wide"), and
// where letters and digits meet ("Road|250").
inline bool StartsWord(const QString& name, qsizetype i) {
  if (i <= 0 || i >= name.size()) return i == 0;
  const QChar before = name.at(i - 1), c = name.at(i);
  if (c.isSpace()) return false;
  if (before.isSpace() || QStringLiteral("-_/.,(").contains(before)) return true;
  if (c.isUpper() && before.isLower()) return true;
  return c.isDigit() != before.isDigit() && c.isLetterOrNumber() && before.isLetterOrNumber();
}

// `name` whole when it fits, else as much of its beginning as fits followed
// by "…" ("…" alone when nothing else fits).
template <class Fits>
QString ShortenedAtEnd(const QString& name, Fits&& fits) {
  if (fits(name)) return name;
  qsizetype low = 0, high = name.size();  // the longest kept beginning lies in [low, high)
  while (high - low > 1) {
    const qsizetype mid = (low + high) / 2;
    if (fits(name.left(mid) + Ellipsis())) low = mid;
    else high = mid;
  }
  while (low > 0 && name.at(low - 1).isSpace()) --low;
  if (low > 0 && name.at(low - 1).isHighSurrogate()) --low;
  return name.left(low) + Ellipsis();
}

// `name` with its end from `tailFrom` kept whole and as much of its
// beginning as fits before it: "GenericRo…Narrow". Empty when not even
// "…" and the end fit.
template <class Fits>
QString ShortenedInMiddle(const QString& name, qsizetype tailFrom, Fits&& fits) {
  const QString tail = name.mid(tailFrom);
  if (!fits(Ellipsis() + tail)) return {};
  qsizetype low = 0, high = tailFrom;
  while (high - low > 1) {
    const qsizetype mid = (low + high) / 2;
    if (fits(name.left(mid) + Ellipsis() + tail)) low = mid;
    else high = mid;
  }
  while (low > 0 && name.at(low - 1).isSpace()) --low;
  if (low > 0 && name.at(low - 1).isHighSurrogate()) --low;
  return name.left(low) + Ellipsis() + tail;
}

// The texts `names` print as, one for each, in a table whose names must be
// told apart: a name that fits prints whole; one that does not is shortened
// at its end; names that would then print alike keep, after the "…", the
// word where each leaves the others ("GenericRo…Wide", "GenericRo…Narrow"),
// or failing room for that, their ends. Equal names print alike.
template <class Fits>
QStringList DistinctShortNames(const QStringList& names, Fits&& fits) {
  QStringList printed;
  printed.reserve(names.size());
  for (const QString& name : names) printed << ShortenedAtEnd(name, fits);
  for (int round = 0; round < 3; ++round) {
    // The names of each printed text.
    QHash<QString, QStringList> byText;
    for (qsizetype i = 0; i < names.size(); ++i)
      if (!byText.value(printed[i]).contains(names[i])) byText[printed[i]] << names[i];
    bool clash = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QStringList& alike = byText[printed[i]];
      if (alike.size() < 2) continue;
      clash = true;
      const QString& name = names[i];
      // Where this name leaves the one most like it, and where that word
      // begins.
      qsizetype leaves = 0;
      for (const QString& other : alike) {
        if (other == name) continue;
        qsizetype common = 0;
        while (common < name.size() && common < other.size() && name.at(common) == other.at(common)) ++common;
        leaves = std::max(leaves, common);
      }
      qsizetype word = std::min(leaves, name.size());
      while (word > 0 && !StartsWord(name, word)) --word;
      QString text;
      if (word > 0) text = ShortenedInMiddle(name, word, fits);
      if (text.isEmpty() && leaves > 0 && leaves < name.size()) text = ShortenedInMiddle(name, leaves, fits);
      if (text.isEmpty()) text = ShortenedAtEnd(Ellipsis() + name.mid(std::min(leaves, name.size())), fits);
      printed[i] = text;
    }
    if (!clash) break;
  }
  return printed;
}

}  // namespace hv::report
