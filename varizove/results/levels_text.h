// The iso levels as text: written by the iso view and the levels dialog, read
// back by the dialog. Numbers follow the user's decimal separator, without
// group separators; the exponent form the view writes is read back.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace varizove {

// Each value's plain text, one blank between them.
QString LevelsText(const std::vector<float>& values);

// The numbers of a list separated by blanks and semicolons in any mix, from
// the right end of the text to its left; none when a piece is not a number
// (a tab, a word, a group separator).
std::optional<std::vector<float>> ParseLevels(const QString& text, const QLocale& locale = QLocale());

// The levels of a valid list: ascending, a value less than 0.0001 above the
// one before it dropped (a chain of close values collapses to its smallest),
// 1 to 16 left. None for a list that is not valid.
std::optional<std::vector<float>> CheckLevels(const QString& text, const QLocale& locale = QLocale());

}  // namespace varizove
