/*
 * Answers questions about the screen, the printers and the locale by asking Qt anew on each call,
 * with nothing cached. Number formatting is handed to hv::display together with the separators
 * LocaleSeparators reads from the locale. The double and float overloads meet in one template per
 * format.
 */
#include "platform/widgets/desktop.h"

#include <QGuiApplication>
#include <QPrinterInfo>
#include <QScreen>

#include "platform/widgets/twips.h"

namespace hv::widgets {
namespace {

constexpr double kDefaultDpi = 96.0;

// The getter comes in as a member pointer so that both axes share one fallback: a missing screen
// reads as 0.0, which like any reading not above zero becomes 96.
double Dpi(double (QScreen::*read)() const) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? (screen->*read)() : 0.0;
  return dpi > 0.0 ? dpi : kDefaultDpi;
}

// A template, so that a float goes on as a float and is not widened to double on the way.
template <class T>
QString Format(T value, const QString& pattern, const QLocale& locale) {
  return QString::fromStdString(hv::display::FormatNumber(value, pattern.toStdString(), LocaleSeparators(locale)));
}

template <class T>
QString Significant(T value, int digits, const QLocale& locale) {
  return QString::fromStdString(hv::display::FormatSignificant(value, digits, LocaleSeparators(locale)));
}

}  // namespace

double ScreenTwipsPerPixelX() { return hv::display::TwipsPerPixel(Dpi(&QScreen::logicalDotsPerInchX)); }
double ScreenTwipsPerPixelY() { return hv::display::TwipsPerPixel(Dpi(&QScreen::logicalDotsPerInchY)); }

bool IsPrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

hv::display::NumberSeparators LocaleSeparators(const QLocale& locale) {
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

QString FormatNumber(double value, const QString& pattern, const QLocale& locale) {
  return Format(value, pattern, locale);
}
QString FormatNumber(float value, const QString& pattern, const QLocale& locale) {
  return Format(value, pattern, locale);
}
QString FormatSignificant(double value, int digits, const QLocale& locale) {
  return Significant(value, digits, locale);
}
QString FormatSignificant(float value, int digits, const QLocale& locale) {
  return Significant(value, digits, locale);
}

}  // namespace hv::widgets
