/*
 * Small helpers for labels, delimited text, luminaire format codes, file paths and numbers as
 * text. They keep no state between calls, so they can be called in any order. Some build on
 * others: NodeLabel on DescriptionOrDefault, SafeDir on SplitPath. Unusable input is mostly
 * answered with an empty text, -1 or false instead of an exception. ParsePointText and SingleText
 * follow the default locale, so their decimal separator changes with it.
 */
#include "varizove/services/procedures.h"

#include <QDir>
#include <QLocale>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "catalog/db/catalog_files.h"
#include "platform/widgets/desktop.h"
#include "varizove/services/field_ranges.h"

namespace mdlGlobal {

QString NodeLabel(const QString& defaultText, const QString& description, std::int32_t id) {
  return DescriptionOrDefault(defaultText, description) + QStringLiteral(" (") + QString::number(id) +
         QLatin1Char(')');
}

// Only an empty text is replaced; one made of blanks counts as a description.
QString DescriptionOrDefault(const QString& defaultText, const QString& text) {
  return text.isEmpty() ? defaultText : text;
}

// When either value is not a number the comparison is false and b is answered.
float MinSingle(float a, float b) { return a < b ? a : b; }

float MinSingle3(float a, float b, float c) { return MinSingle(MinSingle(a, b), c); }

// A limit of 0 or less means no limit.
std::int32_t LimitCount(std::int32_t count, std::int32_t limit) {
  return limit > 0 ? std::min(count, limit) : count;
}

// Fields count from 1: of "a;b;c" field 2 is "b", and with `rest` it is "b;c". A missing field and
// an empty one both give an empty text.
QString TextField(const QString& text, const QString& delimiter, int n, bool rest) {
  if (n < 1) return {};
  if (delimiter.isEmpty()) return n == 1 ? text : QString();
  // Start of field n in the text with its closing delimiter.
  const QString closed = text.endsWith(delimiter) ? text : text + delimiter;
  qsizetype start = 0;
  for (int field = 1; field < n; ++field) {
    const qsizetype end = closed.indexOf(delimiter, start);
    // The delimiter that closes the text opens no further field: "a;b;" has two fields, and asking
    // for the third ends here.
    if (end < 0 || end + delimiter.size() >= closed.size()) return {};
    start = end + delimiter.size();
  }
  // Taken from the text itself, so a delimiter added above never shows up in the answer.
  if (rest) return text.mid(start);
  return closed.mid(start, closed.indexOf(delimiter, start) - start);
}

// One way only: both brackets become the same sign, so the former text cannot be rebuilt from the
// result.
QString ReportSafeName(const QString& text) {
  QString safe = text;
  safe.replace(QLatin1Char('#'), QChar(0x00B0));
  safe.replace(QLatin1Char(' '), QChar(0x00A7));
  safe.replace(QLatin1Char('('), QChar(0x00A3));
  safe.replace(QLatin1Char(')'), QChar(0x00A3));
  return safe;
}

namespace {
// The order is the meaning: a format's code is its position plus 1, so "MAT" is 1 and "CIE" is 8.
// Inserting or moving a name changes the codes after it.
constexpr std::array<const char*, 8> kFormatNames = {"MAT", "INR", "IES", "CEN",
                                                     "CIB", "EULUM", "PHL", "CIE"};
}  // namespace

// The comparison is case-sensitive; an unknown name gives -1, which FormatName turns into an empty
// text.
std::int32_t FormatCode(const QString& name) {
  for (std::size_t i = 0; i < kFormatNames.size(); ++i)
    if (name == QLatin1String(kFormatNames[i])) return static_cast<std::int32_t>(i) + 1;
  return -1;
}

QString FormatName(std::int32_t code) {
  if (code < 1 || code > static_cast<std::int32_t>(kFormatNames.size())) return {};
  return QLatin1String(kFormatNames[static_cast<std::size_t>(code) - 1]);
}

// Same order as the codes, but the sixth name reads "LDT" where the table has "EULUM". FormatCode
// does not know "LDT", so only the position in this list leads to the code.
QStringList FormatListNames() {
  return {QStringLiteral("MAT"), QStringLiteral("INR"), QStringLiteral("IES"), QStringLiteral("CEN"),
          QStringLiteral("CIB"), QStringLiteral("LDT"), QStringLiteral("PHL"), QStringLiteral("CIE")};
}

PathParts SplitPath(const QString& path) {
  if (path.trimmed().isEmpty()) return {};
  // Either slash separates, and a colon counts only when there is none: "C:a.txt" splits into
  // "a.txt" and "C:". The folder keeps its separator, so folder and name joined give the path
  // again.
  qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  if (at < 0) at = path.lastIndexOf(QLatin1Char(':'));
  if (at < 0) return {path, {}};
  return {path.mid(at + 1), path.left(at + 1)};
}

// The last part of the path may be a pattern. The answer is the first match in name order, without
// its folder; the attributes add hidden entries and folders to the files searched.
QString SafeDir(const QString& path, int attributes) {
  const PathParts parts = SplitPath(path);
  if (parts.name.isEmpty()) return {};
  QDir folder(parts.folder.isEmpty() ? QStringLiteral(".") : parts.folder);
  if (!folder.exists()) return {};
  QDir::Filters filters = QDir::Files | QDir::System;
  if (attributes & kHidden) filters |= QDir::Hidden;
  if (attributes & kDirectory) filters |= QDir::Dirs | QDir::NoDotAndDotDot;
  const QStringList names = folder.entryList(filters, QDir::Name);
  const std::string pattern = parts.name.toStdString();
  for (const QString& name : names)
    if (hv::catalog::MatchName(pattern, name.toStdString())) return name;
  return {};
}

QString WindowsUserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The call also answers 0 when the user has no entry, and then `found` stays null. The name lies
  // inside `buffer`, so it is copied out before returning.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);
  return qEnvironmentVariable("USER");
}

// Reads "(x;y)" and ignores text around the brackets. The semicolon leaves the comma free as a
// decimal separator; x and y change only when both numbers are valid.
bool ParsePointText(const QString& text, float& x, float& y) {
  const qsizetype open = text.indexOf(QLatin1Char('('));
  const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
  const qsizetype close = text.indexOf(QLatin1Char(')'));
  if (open < 0 || semicolon <= open || close <= semicolon) return false;
  const QLocale locale;
  bool xOk = false, yOk = false;
  const float px = locale.toFloat(text.mid(open + 1, semicolon - open - 1).trimmed(), &xOk);
  const float py = locale.toFloat(text.mid(semicolon + 1, close - semicolon - 1).trimmed(), &yOk);
  if (!xOk || !yOk) return false;
  x = px;
  y = py;
  return true;
}

QString FixedText(double value, const QString& pattern) { return hv::widgets::FormatNumber(value, pattern); }

// Up to 7 significant digits, in scientific form when the decimal exponent is below -4 or above 6:
// a fixed text of 12345680 becomes 1.234568E+07.
QString SingleText(float value) {
  const QString decimal = QLocale().decimalPoint();
  const QString fixed = hv::widgets::FormatSignificant(value, 7);
  // The significant digits and where the decimal separator stands among them.
  QString digits;
  qsizetype whole = -1;
  for (qsizetype i = 0; i < fixed.size(); ++i) {
    // The separator may be longer than one character, so it is compared as a whole and skipped as
    // a whole.
    if (fixed.mid(i, decimal.size()) == decimal) {
      whole = digits.size();
      i += decimal.size() - 1;
    } else if (fixed[i].isDigit()) {
      digits += fixed[i];
    }
  }
  if (whole < 0) whole = digits.size();
  qsizetype lead = 0;
  while (lead < digits.size() && digits[lead] == QLatin1Char('0')) ++lead;
  if (lead == digits.size()) return fixed;  // zero, or not a number
  // The power of ten of the first significant digit. For 0.00001234 one digit stands before the
  // separator and five zeros lead, so 1 - 5 - 1 = -5 and the result is 1.234E-05; 0.0001234 gives
  // -4 and stays fixed.
  const qsizetype exponent = whole - lead - 1;
  if (exponent >= -4 && exponent < 7) return fixed;
  QString mantissa = digits.mid(lead);
  while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
  QString out = fixed.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
  out += mantissa.left(1);
  if (mantissa.size() > 1) out += decimal + mantissa.mid(1);
  out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
  // The sign is already written, so the absolute value follows, padded to at least two digits.
  out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
  return out;
}

}  // namespace mdlGlobal
