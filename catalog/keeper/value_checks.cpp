/*
 * Reads, checks and words the values that the catalogue manager writes. ReadInRange takes numbers
 * from files or the program, ReadTyped takes what a person entered and leaves the decision to the
 * shared field rules; both return the number or put a sentence into `refusal`. ValueRefusal turns
 * a number into text and sends it through ReadInRange, so both refuse in the same words. The
 * sentences come from KeeperText by number, and RangeText supplies the part that says what a field
 * takes.
 */
#include "catalog/keeper/value_checks.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/widgets/layer_texts.h"

namespace hv::keeper {

namespace {

// Twelve significant digits keep the limits readable: 1000000 stays "1000000", where the default
// of six would give "1e+06".
QString Number(double value) { return QString::number(value, 'g', 12); }

// The text as a number, the separators read as hvSingle reads them; none for
// a text that is no number. Beyond the range of a double is still a number.
std::optional<double> Decimal(const QString& value, QChar decimal) {
  const QString text = InCForm(value, decimal);
  bool ok = false;
  const double number = QLocale::c().toDouble(text, &ok);
  // The parser also accepts words such as "inf" and "nan"; the finite test sends them on, and as
  // they don't match the pattern below they end as no number.
  if (ok && std::isfinite(number)) return number;
  // A number too large for a double is refused as out of range, not as no number.
  static const QRegularExpression large(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]+[eE][+]?[0-9]+$"));
  // For example "-1e999" becomes minus infinity, which then fails the range test of ReadInRange
  // and is reported as out of range.
  if (large.match(text).hasMatch()) return text.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
  return std::nullopt;
}

}  // namespace

QString KeeperText(const KeeperTexts* texts, int id) { return texts ? texts->Text(id) : BuiltInText(id); }

CopyTexts CopyTextsOf(const KeeperTexts* texts) {
  const auto t = [texts](int id) { return KeeperText(texts, id); };
  // The texts are matched to the members of CopyTexts by position, so the order here must follow
  // its declaration.
  return {t(9402), t(9403), t(9404), t(9405), t(9460), t(9461), t(9462), t(9463),
          t(9464), t(9465), t(9466), t(9467), t(9468)};
}

QString RangeText(const ValueRange& range, const KeeperTexts* texts) {
  // `whole` is tested first, so a range that is both whole and open below would get the
  // whole-number sentence.
  const int id = range.whole ? 9361 : range.lowOpen ? 9360 : 9359;
  QString high = Number(range.high);
  // The degree sign follows the number directly, other units after a blank: "90°" but "100000 W".
  // The unit may be empty but not null, since its first character is read.
  if (*range.unit) high += (QString::fromUtf8(range.unit) == QStringLiteral("\u00b0") ? QString() : QStringLiteral(" ")) +
                           QString::fromUtf8(range.unit);
  return KeeperText(texts, id).arg(Number(range.low), high);
}

std::optional<double> ReadInRange(const QString& text, QChar decimal, const ValueRange& range, const QString& field,
                                  const KeeperTexts* texts, QString& refusal, Fractions fractions) {
  const QString takes = RangeText(range, texts);
  if (text.trimmed().isEmpty()) {
    refusal = KeeperText(texts, 9358).arg(field, takes);
    return std::nullopt;
  }
  std::optional<double> value = Decimal(text, decimal);
  if (!value) {
    refusal = KeeperText(texts, 9356).arg(field, text.trimmed(), takes);
    return std::nullopt;
  }
  // Rounding comes before the range test, so with Rounded an IP code of 4.5 becomes 4 and fits 0
  // to 4, while 4.6 becomes 5 and is refused. Infinite values skip this step and are left to the
  // range test.
  if (range.whole && std::isfinite(*value) && *value != std::nearbyint(*value)) {
    if (fractions == Fractions::Refused) {
      refusal = KeeperText(texts, 9377).arg(field, text.trimmed(), takes);
      return std::nullopt;
    }
    value = std::nearbyint(*value);
  }
  const bool aboveLow = range.lowOpen ? *value > range.low : *value >= range.low;
  if (!aboveLow || !(*value <= range.high)) {
    refusal = KeeperText(texts, 9357).arg(field, text.trimmed(), takes);
    return std::nullopt;
  }
  return value;
}

hv::widgets::NumberRule FieldRule(const ValueRange& range) {
  const int decimals = range.whole ? 0 : range.decimals;
  // The rule has no open end, so the bound moves up by one step of the last decimal: kLdfRange,
  // above 0 with two decimals, starts at 0.01. With no decimals the step is 1, so
  // kVersion1FluxRange would start at 1.
  const double low = range.lowOpen ? range.low + std::pow(10.0, -decimals) : range.low;
  return {low, range.high, decimals, false};
}

std::optional<double> ReadTyped(const QString& text, QChar decimal, const ValueRange& range, const QString& field,
                                const KeeperTexts* texts, QString& refusal) {
  const QString typed = text.trimmed();
  const QString separator(decimal);
  const hv::widgets::NumberRule rule = FieldRule(range);
  // The result is an optional within an optional, and there is a number to return only when both
  // hold a value.
  if (const auto taken = hv::widgets::AcceptedInput(typed, rule, separator); taken && *taken) return **taken;
  // Refused: say why, in the words of the manager's other refusals.
  const QString takes = RangeText(range, texts);
  const auto number = hv::widgets::ReadNumber(typed, separator);
  // The order of these branches decides the reason given, as each one relies on those before it
  // having failed. The last is left for a number inside the range that the rule still refused:
  // 0.125 in kLdfRange has more than two decimals.
  if (typed.isEmpty()) {
    refusal = KeeperText(texts, 9358).arg(field, takes);
  } else if (!number || !*number) {
    refusal = KeeperText(texts, 9356).arg(field, typed, takes);
    const QChar other = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // The hint about the separator is left out for whole ranges, where the right separator would
    // be refused too.
    if (!range.whole && typed.contains(other)) refusal += QLatin1Char(' ') + KeeperText(texts, 9387).arg(decimal);
  } else if (range.whole && typed.contains(decimal)) {
    // Looks at the text, not the value, so "15.0" is refused although it equals 15.
    refusal = KeeperText(texts, 9444).arg(field, typed, takes);
  } else if (const double value = **number; !(range.lowOpen ? value > range.low : value >= range.low) ||
                                            !(value <= range.high)) {
    refusal = KeeperText(texts, 9357).arg(field, typed, takes);
  } else {
    refusal = KeeperText(texts, 9443).arg(field, typed, takes, QString::number(rule.decimals));
  }
  return std::nullopt;
}

QString ShowStored(std::optional<double> value, const ValueRange& range, QChar decimal) {
  if (!value) return {};
  if (range.whole) return QString::number(static_cast<qlonglong>(std::nearbyint(*value)));
  // The catalogue keeps a single: as many decimals as give that single back.
  const float single = static_cast<float>(*value);
  constexpr int kMostDecimals = 12;
  return hv::widgets::ShowNumber(static_cast<double>(single), hv::FewestDecimals(single, kMostDecimals),
                                 QString(decimal));
}

// Whole numbers below 1e15 are written with all their digits, so 2147483648 is not shortened to
// 2.147484e+09 in the refusal. Others are cut to seven digits before the check: 1.00000001 is read
// as 1 and passes a range ending at 1. An infinite value or NaN is refused as no number.
std::optional<QString> ValueRefusal(double value, const ValueRange& range, const QString& field,
                                    const KeeperTexts* texts) {
  // As a single keeps it: no more digits than it holds.
  const QString shown = std::isfinite(value) && value == std::nearbyint(value) && std::fabs(value) < 1e15
                            ? QString::number(static_cast<qlonglong>(value))
                            : QString::number(value, 'g', 7);
  QString refusal;
  if (ReadInRange(shown, QLatin1Char('.'), range, field, texts, refusal)) return std::nullopt;
  return refusal;
}

void GiveLayerTexts(const KeeperTexts& texts) {
  using hv::widgets::LayerText;
  static constexpr std::pair<LayerText, int> kLayerTexts[] = {
      {LayerText::EmptyRefused, 9381},   {LayerText::TypedRefused, 9382},     {LayerText::WholeRange, 9383},
      {LayerText::NumberNoDecimals, 9384}, {LayerText::NumberOneDecimal, 9385}, {LayerText::NumberDecimals, 9386},
      {LayerText::DecimalSeparator, 9387}, {LayerText::Captioned, 9388},       {LayerText::RowGone, 9389},
      {LayerText::RowNotStored, 9390},   {LayerText::DeleteOneRow, 9391},     {LayerText::DeleteRows, 9392},
      {LayerText::RowsNotDeleted, 9393}, {LayerText::FolderMissing, 9394},    {LayerText::AccessDenied, 9395},
      {LayerText::DiskFull, 9396},       {LayerText::WriteRefused, 9397},     {LayerText::ReadOnly, 9398},
      {LayerText::NoMemoryOrResources, 9399}, {LayerText::NoThread, 9400},     {LayerText::NoMemory, 9401},
      {LayerText::ReportNotRun, 9480},   {LayerText::ReportGaveNoPages, 9481}, {LayerText::ReportTitle, 9482},
      {LayerText::ReportStoppedAfter, 9483}, {LayerText::ReportAlreadyRunning, 9484},
      {LayerText::ReportControlNotDrawn, 9485}, {LayerText::UnknownError, 9486},
  };
  // Must come before the loop, or it would wipe the texts just set. It also clears what an earlier
  // call left behind when the language changes.
  hv::widgets::ResetLayerTexts();
  for (const auto& [which, id] : kLayerTexts) hv::widgets::SetLayerText(which, texts.Text(id));
}

std::optional<QString> FileNameRefusal(const QString& field, const QString& name, const KeeperTexts* texts) {
  if (hv::catalog::IsBareFileName(name.toStdString())) return std::nullopt;
  // The test above uses the name as given; ShownFileName's form goes only into the sentence.
  return KeeperText(texts, 9350).arg(field, QString::fromStdString(hv::catalog::ShownFileName(name.toStdString())));
}

QString FieldCaption(const std::string& column, const KeeperTexts* texts) {
  static const std::map<std::string, int> captions = {
      {"cMatrix", 403}, {"cPicture", 425}, {"cPictureDefault", 426}, {"cCatalog", 420}, {"cComment", 419}};
  const auto found = captions.find(column);
  // The lookup is exact, including case. A column missing from the map is shown under its own
  // name, so a new text column works without an entry but reads less well.
  if (found == captions.end()) return QString::fromStdString(column);
  return KeeperText(texts, found->second).trimmed();
}

}  // namespace hv::keeper
