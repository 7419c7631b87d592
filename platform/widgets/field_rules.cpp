/*
 * Turns typed text into field values and back, without touching a widget or keeping state. Split
 * takes a text apart and Value converts the parts; ReadNumber stops there, while AcceptedInput
 * also applies the rule's decimals and range, and TakeInput falls back to the held value.
 * ShownDecimals works out a count of decimals of the kind ShowNumber takes, and RefusalText builds
 * on RuleText.
 */
#include "platform/widgets/field_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/widgets/layer_texts.h"
#include "platform/widgets/number_display.h"

namespace hv::widgets {
namespace {

// A number text taken apart: "-", digits, separator, digits.
struct NumberText {
  bool negative = false;
  bool separator = false;
  int decimals = 0;
  std::string ascii;  // the digits with "-" and "." as std::from_chars reads them
  // Split lets "-" or a lone separator through, and Value would make 0 of them, so callers ask
  // this first.
  bool HasDigits() const { return ascii.find_first_of("0123456789") != std::string::npos; }
};

// With "," as separator, "-12,50" becomes ascii "-12.50" with two decimals. An empty text gives
// empty parts, not a failure.
std::optional<NumberText> Split(const QString& text, const QString& decimal) {
  NumberText n;
  qsizetype i = 0;
  if (text.startsWith(QLatin1Char('-'))) {
    n.negative = true;
    n.ascii += '-';
    i = 1;
  }
  while (i < text.size()) {
    const QChar c = text.at(i);
    // QChar::isDigit also accepts the digits of other scripts, which the cast to char below would
    // garble.
    if (c.isDigit() && c.unicode() < 128) {
      n.ascii += static_cast<char>(c.unicode());
      if (n.separator) ++n.decimals;
      // A second separator fails this test and so refuses the whole text. The separator may be
      // longer than one character, hence the step by its size.
      ++i;
    } else if (!decimal.isEmpty() && !n.separator && QStringView(text).mid(i).startsWith(decimal)) {
      n.separator = true;
      n.ascii += '.';
      i += decimal.size();
    } else {
      return std::nullopt;
    }
  }
  return n;
}

double Value(const NumberText& n) {
  double value = 0.0;
  const char* begin = n.ascii.data();
  // On an error std::from_chars leaves the value as it was, and it reports too large and too small
  // with the same code, so the digits have to tell them apart below.
  if (std::from_chars(begin, begin + n.ascii.size(), value).ec != std::errc::result_out_of_range) return value;
  // Past every double: too large when a digit other than 0 comes before the
  // separator, else too small to tell from 0.
  const std::string whole = n.ascii.substr(0, n.ascii.find('.'));
  if (whole.find_first_of("123456789") == std::string::npos) return 0.0;
  return n.negative ? -HUGE_VAL : HUGE_VAL;
}

}  // namespace

QString InsertedText(const QString& before, const QString& after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype head = 0;
  while (head < shorter && before.at(head) == after.at(head)) ++head;
  // The end may only use what the shared beginning left over. From "11" to "111" the beginning
  // takes 2, the end 0, and "1" is the insertion; without the limit the end would count the same
  // characters again and the length would be -1.
  qsizetype tail = 0;
  while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail)) ++tail;
  return after.mid(head, after.size() - head - tail);
}

bool TextEditAllowed(const QString& before, const QString& after, int maxLength, const QString& refused) {
  const QString inserted = InsertedText(before, after);
  if (inserted.isEmpty()) return true;
  // This looks at the whole result: with a limit of 5, replacing one character of an 8-character
  // text is refused, while deleting one has already passed above.
  if (maxLength > 0 && after.size() > maxLength) return false;
  return std::none_of(inserted.begin(), inserted.end(), [&](QChar c) { return refused.contains(c); });
}

std::optional<FieldValue> ReadNumber(const QString& text, const QString& decimal) {
  // The outer optional says the text could be read, the inner one that it holds the empty state;
  // std::nullopt would mean unreadable.
  if (text.isEmpty()) return FieldValue();
  const auto n = Split(text, decimal);
  if (!n || !n->HasDigits()) return std::nullopt;
  return FieldValue(Value(*n));
}

bool Allows(const NumberRule& rule, const FieldValue& value) {
  if (!value) return rule.mayBeEmpty;
  // NaN fails both comparisons and an infinity fails against finite bounds, so neither passes.
  return *value >= rule.smallest && *value <= rule.largest;
}

QString ShowNumber(const FieldValue& value, int decimals, const QString& decimal) {
  if (!value) return QString();
  std::string pattern = "0";
  // Two decimals give the pattern "0.00"; zero or fewer leave "0".
  if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
  return QString::fromStdString(hv::display::FormatNumber(*value, pattern, {decimal.toStdString(), ""}));
}

int ShownDecimals(const FieldValue& value, const NumberRule& rule) {
  if (!value || !std::isfinite(*value)) return rule.decimals;
  if (*value >= rule.smallest && *value <= rule.largest) {
    return rule.fewestDecimals ? FewestDecimals(*value, rule.decimals) : rule.decimals;
  }
  // The shortest text that reads back as the value: the decimals it holds.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, *value, std::chars_format::fixed);
  const std::string_view digits(text, static_cast<std::size_t>(written.ptr - text));
  const std::size_t point = digits.find('.');
  const int held = point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
  constexpr int kMostShown = 7;
  // For a range from 0.01 and two decimals, 0.0005 holds four and shows four. A value past the
  // range that holds fewer than the rule's decimals, such as 1500.5, still shows two.
  return std::max(rule.decimals, std::min(held, kMostShown));
}

QString RuleText(const NumberRule& rule, bool whole, const QString& decimal) {
  const auto bound = [&decimal](double value) {
    // Fifteen significant digits keep a bound such as 999999999 written out; the default six would
    // turn it into 1e+09.
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), decimal);
  };
  const QString from = bound(rule.smallest);
  const QString to = bound(rule.largest);
  // A number field without decimals takes whole numbers, and says so in the
  // words a whole-number field uses.
  if (whole || rule.decimals <= 0) return LayerTextOf(LayerText::WholeRange).arg(from, to);
  if (rule.decimals == 1) return LayerTextOf(LayerText::NumberOneDecimal).arg(from, to);
  return LayerTextOf(LayerText::NumberDecimals).arg(from, to, QString::number(rule.decimals));
}

QString RefusalText(const QString& caption, const QString& typed, const NumberRule& rule, bool whole,
                    const QString& decimal) {
  QString refusal = typed.isEmpty() ? LayerTextOf(LayerText::EmptyRefused)
                                    : LayerTextOf(LayerText::TypedRefused).arg(typed);
  refusal += QLatin1Char(' ') + RuleText(rule, whole, decimal);
  const QString other = decimal == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
  if (!whole && typed.contains(other))
    refusal += QLatin1Char(' ') + LayerTextOf(LayerText::DecimalSeparator).arg(decimal);
  return CaptionedText(caption, refusal);
}

// Optionals compare by state first, so empty against 0 is a change.
bool ValueChanges(const FieldValue& held, const FieldValue& written) { return held != written; }

std::optional<FieldValue> AcceptedInput(const QString& text, const NumberRule& rule, const QString& decimal) {
  if (text.isEmpty()) return rule.mayBeEmpty ? std::optional<FieldValue>(FieldValue()) : std::nullopt;
  const auto n = Split(text, decimal);
  // Decimals count as typed, so "1.250" is refused at two decimals although its last digit is 0. A
  // separator without digits after it, as in "5.", passes where decimals are allowed and is
  // refused where they are not.
  if (!n || !n->HasDigits() || n->decimals > std::max(rule.decimals, 0) || (n->separator && rule.decimals <= 0))
    return std::nullopt;
  const FieldValue value = Value(*n);
  if (!Allows(rule, value)) return std::nullopt;
  return value;
}

InputOutcome TakeInput(const QString& text, const FieldValue& held, const NumberRule& rule, const QString& decimal) {
  // An accepted input may itself be the empty state: clearing a field that may be empty yields no
  // value with accepted true, unlike a refusal.
  if (const auto accepted = AcceptedInput(text, rule, decimal)) return {*accepted, true};
  return {held, false};
}

}  // namespace hv::widgets
