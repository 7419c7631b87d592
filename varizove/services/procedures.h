// The small shared procedures of the main program: labels, texts, formats,
// paths and the numbers every window shows. Plain functions without widgets,
// so that every caller and every test uses them as they are.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace mdlGlobal {

// `description`, or `defaultText` when it is empty, followed by " (", the
// identifier in decimal and ")".
QString NodeLabel(const QString& defaultText, const QString& description, std::int32_t id);
// `text` unless it is empty, else `defaultText`.
QString DescriptionOrDefault(const QString& defaultText, const QString& text);

// The smaller of two singles; `b` when `a` is not smaller (ties and NaN).
float MinSingle(float a, float b);
// MinSingle(MinSingle(a, b), c).
float MinSingle3(float a, float b, float c);
// The smaller of count and limit when the limit is above 0, else the count.
std::int32_t LimitCount(std::int32_t count, std::int32_t limit);

// Field n (from 1) of `text` split at `delimiter`; with `rest`, the text from
// the start of field n to its end. Empty when the text has fewer than n fields
// (a text that does not end with the delimiter counts as if it did). An empty
// delimiter leaves the whole text as its one field.
QString TextField(const QString& text, const QString& delimiter, int n, bool rest);

// The text with "#" as "°", blanks as "§" and both parentheses as "£": a name
// the report's section controls accept.
QString ReportSafeName(const QString& text);

// Photometric format names and their hvMatrixFormat codes: "MAT" 1, "INR" 2,
// "IES" 3, "CEN" 4, "CIB" 5, "EULUM" 6, "PHL" 7, "CIE" 8; -1 for any other
// name, and an empty name for any other code.
std::int32_t FormatCode(const QString& name);
QString FormatName(std::int32_t code);
// The format names of the property grid's lists, item i standing for format
// i + 1: "MAT", "INR", "IES", "CEN", "CIB", "LDT", "PHL", "CIE".
QStringList FormatListNames();

// A path split into its folder (up to and including the last "/" or "\",
// else the last ":") and its name; both empty for a blank path; a path
// without a separator is all name.
struct PathParts {
  QString name;
  QString folder;
};
PathParts SplitPath(const QString& path);

// File attributes of a directory search, as the callers pass them.
enum FileAttribute : int {
  kNormal = 0,
  kReadOnly = 1,
  kHidden = 2,
  kSystem = 4,
  kDirectory = 16,
  kArchive = 32,
};
// The first name (in name order) in the folder of `path` that matches its last
// component ("*" and "?" as wildcards, letter case aside) and the attribute
// mask: ordinary files always, hidden files (names starting with ".") only
// with kHidden, folders only with kDirectory. Empty when nothing matches or
// the folder cannot be read.
QString SafeDir(const QString& path, int attributes);

// The logged-on user's name; empty when it cannot be had.
QString WindowsUserName();

// A point-list entry "(x;y)": x is the text between the first "(" and the
// first ";", y the text between that ";" and the first ")", each read as a
// single with the user's decimal separator. False, with x and y unchanged,
// when the entry does not have that shape or a number cannot be read.
bool ParsePointText(const QString& text, float& x, float& y);

// The two number texts the trees, panes and views share, with the user's
// decimal separator: `value` written with a fixed pattern such as "0.000",
// and the plain text of a single (at most 7 significant digits, without
// trailing zeros or grouping; fixed notation for 0 and for magnitudes from
// 0.0001 to below 10^7, else "1.234568E+07", "1E-05").
QString FixedText(double value, const QString& pattern);
QString SingleText(float value);

}  // namespace mdlGlobal
