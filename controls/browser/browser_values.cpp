/*
 * Turns the loosely typed value of a grid row into the one type its style stores, into the text it
 * shows, and back from typed text. Each conversion sorts the variant with KindOf and reads text
 * through ReadWholeNumber, which leans on ReadDouble. An edit passes AcceptsEditChar character by
 * character; at commit CandidateFromText judges the whole text by RowNumberRule, the same rule
 * that RowRefusalText words and DisplayText uses to choose decimals. No state is kept between
 * calls: the decimal separator is handed in, so reading and showing agree only when callers pass
 * the same one.
 */
#include "controls/browser/browser_values.h"

#include <QLocale>
#include <QMetaType>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/widgets/field_rules.h"
#include "platform/widgets/layer_texts.h"
#include "platform/widgets/number_display.h"

namespace hv::browser {

namespace {

// The most decimals a number row takes.
constexpr int kMostDecimals = 10;
// Texts longer than this do not come out of a conversion to text.
constexpr int kConvertedTextLimit = 257;
// An hvText row with no positive Format accepts this many characters.
constexpr int kDefaultTextLength = 256;

// Signed and unsigned integers are separate kinds because they are read through different 64-bit
// types: an unsigned value above the signed range would turn negative if read with toLongLong.
enum class Kind { Empty, Boolean, Integer, Unsigned, Single, Double, Text, Other };

// Only an invalid variant is Empty. A null QString still has the text type, so it counts as Text:
// ToInt32 gives 0 for the first and refuses the second.
Kind KindOf(const QVariant& v) {
  if (!v.isValid()) return Kind::Empty;
  switch (v.typeId()) {
    case QMetaType::Bool:
      return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
      return Kind::Integer;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
      return Kind::Unsigned;
    case QMetaType::Float:
      return Kind::Single;
    case QMetaType::Double:
      return Kind::Double;
    case QMetaType::QString:
      return Kind::Text;
    default:
      return Kind::Other;
  }
}

// Takes ASCII blanks only, so it is narrower than QString::trimmed, which also strips Unicode
// spaces such as the no-break space.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

// A whole text read as a number, blanks around it allowed: sign, digits with one
// decimal separator, optional exponent. Nothing else may be left.
bool ReadWholeNumber(const QString& text, QChar sep, double* out) {
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // With another separator a point is refused instead of guessed at: for ",", "2,5" reads as 2.5
  // but "2.5" fails. This test must come before the replacement, which puts points into the text
  // itself.
  if (sep != u'.') {
    if (t.contains(u'.')) return false;
    t.replace(sep, u'.');
  }
  int used = 0;
  const double v = ReadDouble(t, &used);
  // Anything left over refuses the text. "1,2,3" becomes "1.2.3", of which ReadDouble takes three
  // of five characters. The trimming above matters here, since a trailing blank would also count
  // as left over.
  if (used == 0 || used != t.size()) return false;
  *out = v;
  return true;
}

// Shortest text of a number with `digits` significant digits, in the variant
// style: "2,5", "1E+20".
QString NumberText(double v, int digits, QChar sep) {
  QString s = QString::number(v, 'g', digits);
  s.replace(u'e', u'E');
  if (sep != u'.') s.replace(u'.', sep);
  return s;
}

// ASCII digits only, unlike QChar::isDigit, which accepts the digits of other scripts. ReadLong
// subtracts '0' from the character and depends on this.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString TrueText() { return QStringLiteral("True"); }
QString FalseText() { return QStringLiteral("False"); }

QChar LocaleDecimalSeparator() {
  const QString p = QLocale().decimalPoint();
  return p.size() == 1 ? p.at(0) : QChar(u'.');
}

bool KeysEqual(const QString& a, const QString& b) {
  // QString's == treats a null and an empty string as equal, so the null case has to be settled
  // before the comparison.
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return a == b;
}

// Integers and Booleans return straight from the switch; floating-point values and texts leave it
// through `d` and share the rounding and range check at the end.
hv::Result<qint32> ToInt32(const QVariant& v, QChar sep) {
  double d = 0;
  switch (KindOf(v)) {
    case Kind::Empty:
      return 0;
    case Kind::Boolean:
      return v.toBool() ? -1 : 0;
    case Kind::Integer: {
      const qint64 i = v.toLongLong();
      // The range is checked in 64 bits, before the cast, which would otherwise wrap 4294967296 to
      // 0.
      if (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
        return hv::Code::E_INVALIDARG;
      return static_cast<qint32>(i);
    }
    case Kind::Unsigned: {
      const quint64 u = v.toULongLong();
      if (u > static_cast<quint64>(std::numeric_limits<qint32>::max())) return hv::Code::E_INVALIDARG;
      return static_cast<qint32>(u);
    }
    case Kind::Single:
      d = v.toFloat();
      break;
    case Kind::Double:
      d = v.toDouble();
      break;
    case Kind::Text:
      if (!ReadWholeNumber(v.toString(), sep, &d)) return hv::Code::E_INVALIDARG;
      break;
    case Kind::Other:
      return hv::Code::E_INVALIDARG;
  }
  const double r = std::nearbyint(d);  // half to even, as variant coercion rounds
  // Rounding comes before the check, so 2147483647.4 still fits while 2147483647.5 rounds to
  // 2147483648 and is refused. The condition is written as a negated "inside" test because NaN
  // fails both comparisons and is refused with it.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return hv::Code::E_INVALIDARG;
  return static_cast<qint32>(r);
}

hv::Result<float> ToSingle(const QVariant& v, QChar sep) {
  double d = 0;
  switch (KindOf(v)) {
    case Kind::Empty:
      return 0.0f;
    case Kind::Boolean:
      return v.toBool() ? -1.0f : 0.0f;
    case Kind::Integer:
      // A single holds whole numbers exactly only up to 16777216; beyond that the nearest single
      // is taken, so 16777217 becomes 16777216 without an error.
      return static_cast<float>(v.toLongLong());
    case Kind::Unsigned:
      return static_cast<float>(v.toULongLong());
    case Kind::Single:
      return v.toFloat();
    case Kind::Double:
      d = v.toDouble();
      break;
    case Kind::Text:
      if (!ReadWholeNumber(v.toString(), sep, &d)) return hv::Code::E_INVALIDARG;
      break;
    case Kind::Other:
      return hv::Code::E_INVALIDARG;
  }
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  // Infinity and finite numbers such as 1e39 are refused here. Casting a finite double beyond a
  // single's range would be undefined, so the check must stay ahead of the cast.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) return hv::Code::E_INVALIDARG;
  return static_cast<float>(d);
}

hv::Result<QString> ToText(const QVariant& v, QChar sep) {
  QString s;
  switch (KindOf(v)) {
    case Kind::Empty:
      return QString(QStringLiteral(""));
    case Kind::Boolean:
      s = v.toBool() ? TrueText() : FalseText();
      break;
    case Kind::Integer:
      s = QString::number(v.toLongLong());
      break;
    case Kind::Unsigned:
      s = QString::number(v.toULongLong());
      break;
    case Kind::Single:
      // Seven digits hide the noise of widening a single to double: 0.1f is 0.100000001490116 as a
      // double, but reads "0.1" here. Doubles get 15 digits below for the same reason.
      s = NumberText(v.toFloat(), 7, sep);
      break;
    case Kind::Double:
      s = NumberText(v.toDouble(), 15, sep);
      break;
    case Kind::Text:
      // Returns before the length check, so a stored text of any length comes back whole; the
      // limit applies only to texts made from other kinds.
      return v.toString();
    case Kind::Other:
      return hv::Code::E_INVALIDARG;
  }
  if (s.size() > kConvertedTextLimit) return hv::Code::E_INVALIDARG;
  return s;
}

hv::Result<bool> ToBoolean(const QVariant& v, QChar sep) {
  switch (KindOf(v)) {
    case Kind::Empty:
      return false;
    case Kind::Boolean:
      return v.toBool();
    case Kind::Integer:
      return v.toLongLong() != 0;
    case Kind::Unsigned:
      return v.toULongLong() != 0;
    case Kind::Single:
    case Kind::Double:
      return v.toDouble() != 0.0;
    case Kind::Text: {
      // The two words are tried first, in any letter case, and then a number: " TRUE " is true,
      // "0" is false, "2" is true and "yes" is refused.
      const QString t = v.toString().trimmed();
      if (t.compare(TrueText(), Qt::CaseInsensitive) == 0) return true;
      if (t.compare(FalseText(), Qt::CaseInsensitive) == 0) return false;
      double d = 0;
      if (!ReadWholeNumber(t, sep, &d)) return hv::Code::E_INVALIDARG;
      return d != 0.0;
    }
    case Kind::Other:
      break;
  }
  return hv::Code::E_INVALIDARG;
}

// A value that already has the stored type is returned as it came. Other integer types, even Long,
// go through ToInt32, so a converted number row ends up with an Int and later type checks need to
// know just that one.
hv::Result<QVariant> ConvertValue(const QVariant& v, hvStyle style, hvExtStyle ext, QChar sep) {
  const int type = v.isValid() ? v.typeId() : QMetaType::UnknownType;
  if (style == hvLong || style == hvColor) {
    if (type == QMetaType::Int) return v;
    HV_ASSIGN(const qint32 i, ToInt32(v, sep));
    return QVariant(i);
  }
  if (style == hvSingle) {
    if (type == QMetaType::Float) return v;
    HV_ASSIGN(const float f, ToSingle(v, sep));
    return QVariant(f);
  }
  // Must be tested before the plain hvStatic case below: a combo row stores the index of the
  // chosen item, not its text. The text "2" is therefore stored as the number 2.
  if (style == hvStatic && ext == hvCombo) {
    if (type == QMetaType::Int) return v;
    HV_ASSIGN(const qint32 i, ToInt32(v, sep));
    return QVariant(i);
  }
  if (style == hvText || style == hvStatic) {
    if (type == QMetaType::QString) return v;
    HV_ASSIGN(const QString s, ToText(v, sep));
    return QVariant(s);
  }
  if (style == hvChecked || style == hvBoolean) {
    if (type == QMetaType::Bool) return v;
    HV_ASSIGN(const bool b, ToBoolean(v, sep));
    return QVariant(b);
  }
  return v;
}

QVariant ConvertItem(const QVariant& item, hvStyle style, QChar sep) {
  switch (style) {
    case hvLong:
      if (auto i = ToInt32(item, sep)) return QVariant(*i);
      return item;
    case hvSingle:
      if (auto f = ToSingle(item, sep)) return QVariant(*f);
      return item;
    // Here hvStatic always means text, unlike in ConvertValue: the items of a combo row are the
    // texts shown, while the row's own value is the index into them.
    case hvStatic:
    case hvText:
      if (auto s = ToText(item, sep)) return QVariant(*s);
      return item;
    default:
      return item;
  }
}

QString FormatSingle(float v, int decimals, QChar sep) {
  if (decimals < 0) decimals = 6;
  // Builds the pattern one zero per decimal: 2 gives "0.00", and 0 gives "0" without a point.
  std::string pattern = "0";
  if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
  return QString::fromStdString(hv::display::FormatNumber(v, pattern, {QString(sep).toStdString(), ""}));
}

QString DisplayText(const PropertyRow& row, QChar sep) {
  switch (row.Style) {
    case hvStatic:
      if (row.ExtStyle == hvCombo) {
        const auto index = ToInt32(row.Value, sep);
        // An index that does not convert or lies outside the list shows as empty text; the check
        // also guards the at() below. An empty value converts to 0 and so shows the first item.
        if (!index || *index < 0 || *index >= row.Items.size()) return QString(QStringLiteral(""));
        return ToText(row.Items.at(*index), sep).value_or(QString(QStringLiteral("")));
      }
      return ToText(row.Value, sep).value_or(QString(QStringLiteral("")));
    case hvText:
      return ToText(row.Value, sep).value_or(QString(QStringLiteral("")));
    case hvLong:
      return QString::number(ToInt32(row.Value, sep).value_or(0));
    case hvSingle: {
      const float value = ToSingle(row.Value, sep).value_or(0.0f);
      // As a dialog's field shows it: a stored value the row would not take
      // today (a spacing of 0.0005) with the decimals it holds.
      char text[32];
      // Writes the shortest digits that read back to the same single, then reads them as a double.
      // For 0.0005f that gives 0.0005, where plain widening would give 0.000500000023..., and
      // ShownDecimals would be asked about decimals nobody entered.
      const auto written = std::to_chars(text, text + sizeof text, value);
      double asWritten = 0.0;
      std::from_chars(text, written.ptr, asWritten);
      return FormatSingle(value, hv::widgets::ShownDecimals(asWritten, RowNumberRule(row)), sep);
    }
    case hvBoolean:
    case hvChecked:
      return ToBoolean(row.Value, sep).value_or(false) ? TrueText() : FalseText();
    case hvColor:
      break;
  }
  return QString(QStringLiteral(""));
}

QString EscapeText(const PropertyRow& row, QChar sep) {
  // A static row without a list counts here too, although its value is not typed; combo, Boolean,
  // check box and colour rows get the empty text.
  if ((row.Style == hvStatic && row.ExtStyle != hvCombo) || IsEditableStyle(row.Style))
    return DisplayText(row, sep);
  return QString(QStringLiteral(""));
}

bool IsEditableStyle(hvStyle style) { return style == hvText || style == hvLong || style == hvSingle; }

qint32 ReadLong(const QString& text, int* used) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  const int firstDigit = i;
  qint64 magnitude = 0;
  while (i < n && IsDigit(text[i])) {
    // Stops adding digits once the magnitude is past 2^32, which keeps it far inside 64 bits.
    // Later digits are still consumed and counted: "99999999999" stops growing at 9999999999,
    // `used` is 11, and the clamp below gives 2147483647.
    if (magnitude <= 4294967296LL) magnitude = magnitude * 10 + (text[i].unicode() - u'0');
    ++i;
  }
  // A sign without a digit is no number: for "-", `used` is 0, not 1.
  if (i == firstDigit) {
    if (used) *used = 0;
    return 0;
  }
  if (used) *used = i;
  const qint64 value = negative ? -magnitude : magnitude;
  // Clamping after the sign is applied, in 64 bits, lets "-2147483648" through although its
  // magnitude does not fit a positive 32-bit integer.
  if (value > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
  if (value < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
  return static_cast<qint32>(value);
}

// Scans by hand for the longest decimal number at the start and only then converts it. That keeps
// out forms the library reader knows, such as "inf" and "nan"; of "0x10" just the "0" is taken.
double ReadDouble(const QString& text, int* used) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && IsBlank(text[i])) ++i;
  const int start = i;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
  int digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == u'.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the point will do: ".5" and "5." are numbers, "." and "-." are not.
  if (digits == 0) {
    if (used) *used = 0;
    return 0.0;
  }
  int end = i;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    // The exponent counts only when a digit follows, so `end` moves late: "2e" and "2e+" read as 2
    // with one character used, while "2e+3" is taken whole.
    int j = i + 1;
    if (j < n && (text[j] == u'-' || text[j] == u'+')) ++j;
    const int expStart = j;
    while (j < n && IsDigit(text[j])) ++j;
    if (j > expStart) end = j;
  }
  if (used) *used = end;
  // The characters taken are plain ASCII: read them with the locale-free reader.
  std::string ascii = text.mid(start, end - start).toStdString();
  const bool negative = !ascii.empty() && ascii[0] == '-';
  // from_chars does not accept a leading plus, so the sign is cut off and a minus is put back on
  // the result at the end.
  if (!ascii.empty() && (ascii[0] == '-' || ascii[0] == '+')) ascii.erase(0, 1);
  double v = 0.0;
  // On an out-of-range result from_chars leaves `v` as it was, so the branch below has to set it.
  const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // strtod answers infinity for a huge number and zero for a tiny one.
    const auto e = ascii.find_first_of("eE");
    const bool tiny = e != std::string::npos && e + 1 < ascii.size() && ascii[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -v : v;
}

// A single row's Format becomes its decimals: -1 gives 6, 2 stays 2 and 15 is capped at 10. The
// display goes by this rule as well, so a change here alters both what is accepted and what is
// shown.
hv::widgets::NumberRule RowNumberRule(const PropertyRow& row) {
  hv::widgets::NumberRule rule;
  if (row.Style == hvLong) {
    rule = {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 0, false};
  } else {
    // A single keeps about 7 digits: past the number fields' own range it
    // would store another number than the one typed.
    rule.decimals = row.Format < 0 ? 6 : std::min(row.Format, kMostDecimals);
    rule.mayBeEmpty = false;
  }
  // The row's range can only narrow the rule. On an hvLong row a Smallest of 0 raises the lower
  // bound to 0, but a Largest of 5000000000 leaves 2147483647 in place.
  if (row.Smallest) rule.smallest = std::max(rule.smallest, *row.Smallest);
  if (row.Largest) rule.largest = std::min(rule.largest, *row.Largest);
  return rule;
}

hv::Result<QVariant> CandidateFromText(const PropertyRow& row, const QString& text, QChar sep) {
  switch (row.Style) {
    case hvText:
      return QVariant(text);
    case hvLong:
    case hvSingle: {
      const auto value = hv::widgets::AcceptedInput(text, RowNumberRule(row), QString(sep));
      // Both layers of the result must hold a value before the double dereference below.
      if (!value || !*value) return hv::Code::E_INVALIDARG;
      // The cast relies on the rule having kept the number whole and within 32 bits; widening the
      // hvLong rule would make it unsafe.
      if (row.Style == hvLong) return QVariant(static_cast<qint32>(**value));
      return QVariant(static_cast<float>(**value));
    }
    default:
      // Rows that are not typed into give an invalid variant as a success, not an error, so
      // callers should ask IsEditableStyle first.
      return QVariant();
  }
}

// Builds the rule afresh from the same row as CandidateFromText, so the message states the limits
// that were applied. It suits number rows only, since the rule says nothing about texts.
QString RowRefusalText(const PropertyRow& row, const QString& text, QChar sep) {
  return hv::widgets::RefusalText(row.Label.trimmed(), text, RowNumberRule(row), row.Style == hvLong, QString(sep));
}

bool AcceptsEditChar(hvStyle style, int format, QChar sep, const QString& text, int selStart,
                     int selLength, QChar ch) {
  (void)sep;
  const bool backspace = ch == u'\b';
  // The start is clamped before the length, which depends on it: for "abc" with start 5 and length
  // 2 they become 3 and 0, an insertion at the end.
  selStart = qBound(0, selStart, static_cast<int>(text.size()));
  selLength = qBound(0, selLength, static_cast<int>(text.size()) - selStart);
  QString candidate = text;
  candidate.replace(selStart, selLength, QString(ch));
  switch (style) {
    case hvText:
      // Backspace must pass before the length test, because `candidate` counts it as an inserted
      // character and a full text could then not be shortened.
      if (backspace) return true;
      // Length is judged with the selection already replaced. With a Format of 5, "hello" takes no
      // further character, but with "ll" selected the result has four and is accepted.
      return candidate.size() <= (format > 0 ? format : kDefaultTextLength);
    case hvLong:
    case hvSingle:
      // Every character stays as typed, so that a refused one can never leave
      // another plausible number behind ("1e308" read as 1308); the commit
      // judges the whole text.
      return backspace || ch.category() != QChar::Other_Control;
    default:
      return false;
  }
}

QString EditRefusalText(hvStyle style, int format, QChar ch) {
  using hv::widgets::LayerText;
  using hv::widgets::LayerTextOf;
  switch (style) {
    case hvText:
      // One arg() call fills both places together, so a typed "%" cannot be mistaken for a place
      // marker.
      return LayerTextOf(LayerText::CharTooLong).arg(QString(ch), QString::number(format > 0 ? format : kDefaultTextLength));
    case hvLong:
      return LayerTextOf(LayerText::CharWhole).arg(ch);
    default:
      return LayerTextOf(LayerText::CharNumber).arg(ch);
  }
}

// Decides only whether a key opens the editor or steps the value; the typed text is judged later.
// Backspace opens number rows but, being a control character, not text rows.
ListCharAction ActionForListChar(const PropertyRow& row, QChar ch, QChar sep) {
  if (!row.Actived) return ListCharAction::Ignore;
  const bool backspace = ch == u'\b';
  switch (row.Style) {
    case hvText:
      // Control characters (Enter, Escape, Tab...) on the list are not an edit.
      return ch.category() == QChar::Other_Control ? ListCharAction::Ignore
                                                   : ListCharAction::StartEditing;
    case hvLong:
      return (IsDigit(ch) || ch == u'-' || backspace) ? ListCharAction::StartEditing
                                                      : ListCharAction::Ignore;
    case hvSingle:
      // The separator counts as a start so that a fraction can be begun as ",5"; hvLong rows leave
      // it out.
      return (IsDigit(ch) || ch == u'-' || ch == sep || backspace) ? ListCharAction::StartEditing
                                                                   : ListCharAction::Ignore;
    case hvBoolean:
    case hvChecked:
      return ch == u' ' ? ListCharAction::Cycle : ListCharAction::Ignore;
    default:
      return ListCharAction::Ignore;
  }
}

}  // namespace hv::browser
