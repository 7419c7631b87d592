// Fonts of the whole suite: the one process-wide substitution table, the font
// the report layer measures and draws with, and text measurement.
//
// The layouts and the diagram controls name "Arial" and "MS Sans Serif"; both
// map to the metric-compatible "Liberation Sans", so a diagram drawn in a
// report, the same diagram on screen and a report's pages all measure alike.
// Every Qt program of the suite, and every test program that draws text,
// calls InstallFontSubstitutions at start.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>

#include "platform/report/report_types.h"

class QFontMetricsF;

namespace hv::report {

// Installs the substitution table into Qt (QFont substitutions), so that any
// QFont naming a substituted family draws with its replacement. Needs a
// QGuiApplication; calling it again changes nothing.
void InstallFontSubstitutions();

// The family a layout's family name prints with: the table's replacement,
// the family itself when the font database holds it, otherwise the default
// sans font. Needs a QGuiApplication.
QString ResolveFontFamily(const QString& family);

// The family the platform gives for a sans-serif font, the fallback of an
// unknown family.
QString DefaultSansFamily();

// `style` as a font for a device of 1,440 dots per inch: its pixel size is
// its size in twips, hinting is off, and the family is resolved. Text laid
// out with it measures the same on the screen, the printer and in a PDF.
QFont ReportFont(const TextFont& style);

// Text measurement as the layout asks for it, in twips. The layout never
// measures otherwise, so tests can inject exact widths.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The advance width of `text` on one line.
  virtual double Width(const QString& text, const TextFont& font) const = 0;
  // The distance from one line's top to the next line's top.
  virtual double LineHeight(const TextFont& font) const = 0;
  // `text` whole when it fits `width`, else shortened at its end to what
  // fits with an ellipsis ("…" alone when nothing else fits).
  virtual QString Elided(const QString& text, const TextFont& font, double width) const;
};

// Measures with the real fonts (ReportFont), device-independently. Keeps the
// metrics of every font it met; single-threaded, as the report runs are.
class FontMeasurer final : public TextMeasurer {
 public:
  FontMeasurer();
  ~FontMeasurer() override;
  double Width(const QString& text, const TextFont& font) const override;
  double LineHeight(const TextFont& font) const override;
  QString Elided(const QString& text, const TextFont& font, double width) const override;

 private:
  const QFontMetricsF& Metrics(const TextFont& font) const;
  mutable QHash<QString, std::shared_ptr<QFontMetricsF>> metrics_;
};

// One real measurer for the process, made on first use.
std::shared_ptr<const TextMeasurer> DefaultMeasurer();

}  // namespace hv::report
