/*
 * Builds the sentence shown for a refused entry and checks the text at each user edit. The longer
 * EntryRefusal makes the range sentence and hands it to the shorter one without a caption, so that
 * the separator's note can follow before the caption goes in front. TellAtOnce runs
 * CouldBecomeNumber on the field's text and then reports to its caller. Nothing is held between
 * calls.
 */
#include "varizove/services/entry_refusal.h"

#include <QLocale>

#include "platform/widgets/number_field.h"
#include "varizove/services/app_state.h"

namespace mdlGlobal {

namespace {

QString Bound(double value, const QString& decimal) {
  // Fifteen significant digits keep 999999999 out of exponent form, and 'g' drops trailing zeros,
  // so 0.010 reads 0.01.
  QString text = QString::number(value, 'g', 15);
  return text.replace(QLatin1Char('.'), decimal);
}

QString OtherSeparator(const QString& decimal) {
  return decimal == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
}

// The library's words, for a program without its text library.
QString DesignText(std::int32_t id) {
  switch (id) {
    case 6698: return QStringLiteral("The matrix is not defined");
    case 6701: return QStringLiteral("The road matrix is not defined");
    case 6838: return QStringLiteral("The count of lanes isn't correct");
    case 6839: return QStringLiteral("The width of lane isn't valid");
    case 6840: return QStringLiteral("The spacing isn't valid");
    case 6841: return QStringLiteral("The height isn't valid");
    case 6842: return QStringLiteral("The inclination isn't valid");
    case 6843: return QStringLiteral("The overhang isn't valid");
    case 6844: return QStringLiteral("The flux isn't valid");
    case 6845: return QStringLiteral("The MF isn't valid");
    case 6846: return QStringLiteral("The central reserve isn't valid");
    case 6847: return QStringLiteral("The hard shoulder width isn't valid");
    default: return QStringLiteral("The value enterred is not valid");
  }
}

QString Joined(const QString& caption, const QString& rest) {
  return caption.isEmpty() ? rest : caption + QStringLiteral(": ") + rest;
}

}  // namespace

QString RangeSentence(const hv::widgets::NumberRule& rule, bool whole, const QString& decimal) {
  const QString low = Bound(rule.smallest, decimal), high = Bound(rule.largest, decimal);
  if (whole || rule.decimals <= 0)
    return UIText(9150, QStringLiteral("Type a whole number from %1 to %2.")).arg(low, high);
  if (rule.decimals == 1)
    return UIText(9151, QStringLiteral("Type a number from %1 to %2 with at most one decimal.")).arg(low, high);
  return UIText(9152, QStringLiteral("Type a number from %1 to %2 with at most %3 decimals."))
      .arg(low, high, QString::number(rule.decimals));
}

QString EntryRefusal(const QString& caption, std::int32_t why, const hv::widgets::NumberRule& rule, bool whole,
                     const QString& typed, const QString& decimal) {
  QString rest = EntryRefusal(QString(), why, RangeSentence(rule, whole, decimal));
  // A whole number takes no separator, so the note would mislead there. With "." as separator,
  // "3,5" gets it.
  if (!whole && typed.contains(OtherSeparator(decimal)))
    rest += QLatin1Char(' ') + UIText(9153, QStringLiteral("The decimal separator is \u201C%1\u201D.")).arg(decimal);
  return Joined(caption, rest);
}

QString EntryRefusal(const QString& caption, std::int32_t why, const QString& sentence) {
  QString what = UIText(why, DesignText(why)).trimmed();
  // Adds the full stop only where the text lacks one, so the next sentence never follows a doubled
  // stop.
  if (!what.endsWith(QLatin1Char('.'))) what += QLatin1Char('.');
  return Joined(caption, what + QLatin1Char(' ') + sentence);
}

bool CouldBecomeNumber(const QString& typed, int decimals, bool whole, const QString& decimal) {
  bool separator = false;
  int after = 0;
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar c = typed[i];
    // isDigit also accepts the digits of other scripts; the bound of 128 leaves 0 to 9.
    if (c.isDigit() && c.unicode() < 128) {
      // With 2 decimals, "1.234" fails at the 4, when the count reaches 3.
      if (separator && ++after > decimals) return false;
    } else if (c == QLatin1Char('-') && i == 0) {
    } else if (!whole && !separator && QString(c) == decimal) {
      separator = true;
    } else {
      return false;
    }
  }
  // An empty text, a lone "-" or "1." passes as unfinished; the range is not checked here.
  return true;
}

void TellAtOnce(hv::widgets::NumberField& field, std::function<void(bool)> edited) {
  // The field is also the context object, so the connection ends with it and the captured
  // reference stays valid. The callback is copied because it outlives this call.
  QObject::connect(&field, &QLineEdit::textEdited, &field, [&field, edited](const QString& text) {
    const int decimals = field.Rule().decimals;
    if (!CouldBecomeNumber(text, decimals, decimals <= 0, field.locale().decimalPoint()))
      hv::widgets::ShowNoteUnder(field, field.RefusalText());
    if (edited) edited(field.Accepted());
  });
}

}  // namespace mdlGlobal
