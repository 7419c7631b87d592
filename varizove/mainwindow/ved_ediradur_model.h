// The decisions of the main window that need no window: the page counter of
// the report bar and the project file named on the command line.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace varizove {

// The text of the page counter: empty when both numbers are 0; "4+" while
// pages are still being made; else "3/12".
QString PagesText(std::int32_t current, std::int32_t count, bool progress);

// The program's arguments taken whole as one file name (joined with single
// blanks); a name that starts with a double quote loses its first and last
// characters. None when no name is left (no argument, or a lone quote): the
// New/Open choice runs then.
std::optional<QString> CommandLineFile(const QStringList& arguments);

}  // namespace varizove
