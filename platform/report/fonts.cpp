/*
 * Picks the font a report text is measured and drawn with, and measures text in twips. A style's
 * family is resolved first, then turned into a font whose pixel size is its size in twips, and
 * that font's metrics give widths and line heights. The metrics are cached by style, and
 * DefaultMeasurer hands out one measurer, so its callers share one cache.
 */
#include "platform/report/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <utility>

namespace hv::report {
namespace {

// The families the layouts and controls name, and the metric-compatible
// family Debian's fonts-liberation2 provides for them.
constexpr std::array<std::pair<const char*, const char*>, 2> kSubstitutions{{
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
}};

// Twips per point at 1,440 dots per inch.
constexpr double kTwipsPerPoint = 20.0;

// The key of the metrics cache: bold Arial of 10 points gives "Arial|10|b-".
QString MetricsKey(const TextFont& style) {
  return style.family + u'|' + QString::number(style.points) + u'|' + QChar(style.bold ? u'b' : u'-') +
         QChar(style.italic ? u'i' : u'-');
}

}  // namespace

void InstallFontSubstitutions() {
  for (const auto& [family, replacement] : kSubstitutions) {
    // Qt adds to a family's list of substitutes, so the list is emptied first and the replacement
    // stands alone in it.
    QFont::removeSubstitutions(QString::fromLatin1(family));
    QFont::insertSubstitution(QString::fromLatin1(family), QString::fromLatin1(replacement));
  }
}

QString DefaultSansFamily() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  return QFontInfo(font).family();
}

QString ResolveFontFamily(const QString& family) {
  // The table comes before the font database, so Arial prints as Liberation Sans even where Arial
  // is installed.
  for (const auto& [name, replacement] : kSubstitutions) {
    if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QString::fromLatin1(replacement);
  }
  if (QFontDatabase::hasFamily(family)) return family;
  return DefaultSansFamily();
}

QFont ReportFont(const TextFont& style) {
  QFont font(ResolveFontFamily(style.family));
  // A size of 10 points gives 200 pixels. Qt refuses a pixel size of zero or less, hence the floor
  // of 1.
  font.setPixelSize(std::max(1, qRound(style.points * kTwipsPerPoint)));
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

FontMeasurer::FontMeasurer() = default;
FontMeasurer::~FontMeasurer() = default;

const QFontMetricsF& FontMeasurer::Metrics(const TextFont& font) const {
  const QString key = MetricsKey(font);
  auto it = metrics_.find(key);
  // The metrics sit behind a shared pointer, so a reference handed out stays valid when the hash
  // grows.
  if (it == metrics_.end()) it = metrics_.insert(key, std::make_shared<QFontMetricsF>(ReportFont(font)));
  return **it;
}

double FontMeasurer::Width(const QString& text, const TextFont& font) const {
  return Metrics(font).horizontalAdvance(text);
}

double FontMeasurer::LineHeight(const TextFont& font) const { return Metrics(font).lineSpacing(); }

QString FontMeasurer::Elided(const QString& text, const TextFont& font, double width) const {
  if (Width(text, font) <= width) return text;
  const QString elided = Metrics(font).elidedText(text, Qt::ElideRight, width);
  return elided.isEmpty() ? QStringLiteral("\u2026") : elided;
}

QString TextMeasurer::Elided(const QString& text, const TextFont& font, double width) const {
  if (Width(text, font) <= width) return text;
  const QString ellipsis = QStringLiteral("\u2026");
  // Shortens from the end until text and ellipsis fit: with every character 100 wide, "abcdef" at
  // a width of 350 becomes "ab…".
  QString kept = text;
  while (!kept.isEmpty() && Width(kept + ellipsis, font) > width) kept.chop(1);
  return kept + ellipsis;
}

std::shared_ptr<const TextMeasurer> DefaultMeasurer() {
  static const auto measurer = std::make_shared<const FontMeasurer>();
  return measurer;
}

}  // namespace hv::report
