// What the suite asks of the screen, the printers and the user's locale.
#pragma once

#include <QLocale>
#include <QString>

#include "platform/widgets/number_display.h"

namespace hv::widgets {

// Twips per screen pixel from the primary screen's logical DPI, horizontally
// and vertically (15 at 96 DPI; 96 DPI is taken when there is no screen).
double ScreenTwipsPerPixelX();
double ScreenTwipsPerPixelY();

// Whether a printer is installed: the print system lists at least one printer.
// Never fails; a machine without any print system answers false. The report
// layer, the CAD view's printing and every printout ask this one function.
bool IsPrinterInstalled();

// The user's decimal and thousands separators, from `locale`.
hv::display::NumberSeparators LocaleSeparators(const QLocale& locale = QLocale());

// hv::display::FormatNumber and FormatSignificant with the user's separators.
QString FormatNumber(double value, const QString& pattern, const QLocale& locale = QLocale());
QString FormatNumber(float value, const QString& pattern, const QLocale& locale = QLocale());
QString FormatSignificant(double value, int digits, const QLocale& locale = QLocale());
QString FormatSignificant(float value, int digits, const QLocale& locale = QLocale());

}  // namespace hv::widgets
