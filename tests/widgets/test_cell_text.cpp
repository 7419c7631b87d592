// What a row or cell shows of a text: its beginning on one line, with an
// ellipsis where it goes on, whatever the text's length.
#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "platform/widgets/cell_text.h"

namespace hv::widgets {
namespace {

const QChar kEllipsis(0x2026);

TEST(CellText, OnlyTheBeginningOfALongTextIsLaidOut) {
  struct Case {
    const char* what;
    QString text;
    QString line;
  };
  const QString twenty = QString(20'000'000, QLatin1Char('a'));
  const Case cases[] = {
      {"empty", QString(), QString()},
      {"short", QStringLiteral("Car park"), QStringLiteral("Car park")},
      {"line ends read as spaces", QStringLiteral("North\r\nSouth\nEast\rWest"), QStringLiteral("North  South East West")},
      {"as long as the limit", QString(512, QLatin1Char('b')), QString(512, QLatin1Char('b'))},
      {"one past the limit", QString(513, QLatin1Char('b')), QString(512, QLatin1Char('b')) + kEllipsis},
      {"twenty million", twenty, QString(512, QLatin1Char('a')) + kEllipsis},
  };
  for (const Case& c : cases) EXPECT_EQ(CellLine(c.text), c.line) << c.what;
}

TEST(CellText, ACellShortensItsTextToItsWidthWithAnEllipsis) {
  const QFontMetrics metrics{QFont()};
  const QString figure = QStringLiteral("16281");
  const int whole = metrics.horizontalAdvance(figure);
  EXPECT_EQ(CellText(figure, metrics, whole), figure);
  const QString cut = CellText(figure, metrics, whole - 1);
  EXPECT_TRUE(cut.endsWith(kEllipsis)) << cut.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(cut), whole - 1);
  // A text past the limit ends in its ellipsis even in a cell wide enough for its beginning.
  const QString longText(600, QLatin1Char('i'));
  EXPECT_TRUE(CellText(longText, metrics, 100000).endsWith(kEllipsis));
}

}  // namespace
}  // namespace hv::widgets
