// Fonts, text measurement and the breaking of texts into lines.
#include <QFontInfo>

#include <gtest/gtest.h>

#include "platform/report/short_names.h"
#include "platform/report/text_wrap.h"
#include "report_support.h"

namespace hv::report::test {
namespace {

TEST(ReportFonts, TheLayoutsFontsResolveToTheirMetricTwin) {
  const FontMeasurer measurer;
  const QString sample = QStringLiteral("Luminaire 1,234.5 Wg");
  for (const char* family : {"Arial", "MS Sans Serif", "arial"}) {
    SCOPED_TRACE(family);
    EXPECT_EQ(ResolveFontFamily(family), "Liberation Sans");
    EXPECT_EQ(QFontInfo(ReportFont({family, 8})).family(), "Liberation Sans");
    // Qt's own fonts follow the installed table too (the diagram controls use these).
    EXPECT_EQ(QFontInfo(QFont(family, 8)).family(), "Liberation Sans");
    EXPECT_EQ(measurer.Width(sample, {family, 8}), measurer.Width(sample, {"Liberation Sans", 8}));
    EXPECT_EQ(measurer.LineHeight({family, 8, true}), measurer.LineHeight({"Liberation Sans", 8, true}));
  }
  EXPECT_EQ(ResolveFontFamily("No Such Face 123"), DefaultSansFamily());
  EXPECT_EQ(QFontInfo(ReportFont({"No Such Face 123", 8})).family(), DefaultSansFamily());
  EXPECT_EQ(ResolveFontFamily("DejaVu Serif"), "DejaVu Serif");
}

TEST(ReportFonts, RealMeasurementIsInTwipsAtAnyScreen) {
  const FontMeasurer measurer;
  // Liberation Sans, like Arial: 1,151/1,000 em between lines (ascent, descent and gap), and a
  // digit 556/1,000 em wide; 10 points are 200 twips.
  EXPECT_NEAR(measurer.LineHeight({"Arial", 10}), 230, 2);
  EXPECT_NEAR(measurer.Width("0000000000", {"Arial", 10}), 1112, 2);
  EXPECT_GT(measurer.Width("0000000000", {"Arial", 10, true}), 0);
}

TEST(ReportText, LinesBreakAtWordsThenLetters) {
  struct Case {
    const char* what;
    QString text;
    double width;
    bool wrap;
    QStringList lines;
  };
  const Case cases[] = {
      {"fits", "abc def", 700, true, {"abc def"}},
      {"breaks before the word that passes", "aaaa bbbb cccc", 1000, true, {"aaaa bbbb", "cccc"}},
      {"the blanks at a break go", "aaaa    bbbb", 500, true, {"aaaa", "bbbb"}},
      {"a trailing blank stays and does not break", "1,200 ", 500, true, {"1,200 "}},
      {"a word wider than the frame breaks between letters", "abcdefghij", 400, true, {"abcd", "efgh", "ij"}},
      {"carriage return alone", "Road\rTunnel\rFlood", 2000, true, {"Road", "Tunnel", "Flood"}},
      {"line feed and both together", "a\nb\r\nc", 2000, true, {"a", "b", "c"}},
      {"one break at the end makes no empty line", "a\r", 2000, true, {"a"}},
      {"an empty line between", "a\r\rb", 2000, true, {"a", "", "b"}},
      {"no wrap keeps long lines", "aaaa bbbb cccc", 500, false, {"aaaa bbbb cccc"}},
      {"no wrap still breaks at line ends", "aa\rbb", 500, false, {"aa", "bb"}},
      {"an empty text has no line", "", 500, true, {}},
  };
  const FixedMeasurer measurer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WrapText(c.text, {}, c.width, c.wrap, measurer), c.lines);
  }
}

TEST(ReportText, TheRunMeasuresWithTheInjectedMeasurer) {
  auto report = MakeTitle("T", 1000);
  Label& title = *report->Find<Label>("lblTitle");
  title.SetFrame(0, 0, 1000, 1000);
  title.SetCaption("aaaa bbbb cccc");
  std::vector<double> widths;
  report->events.reportStart = [&] { widths.push_back(report->MeasureText("abc", {})); };
  const auto document = RunFixed(*report);
  EXPECT_EQ(widths, std::vector<double>{300});
  const auto lines = ItemsOf<TextItem>(*document, "lblTitle");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].item->text, "aaaa bbbb");
  EXPECT_EQ(lines[1].item->Rect(), QRectF(kLeft, kTop + kLineHeight, 1000, kLineHeight));
  EXPECT_EQ(lines[1].item->Clip(), QRectF(kLeft, kTop, 1000, 1000));
}

TEST(ReportText, ALabelCutsWhatDoesNotFitItsFrame) {
  auto report = MakeTitle("T", 1000);
  Label& title = *report->Find<Label>("lblTitle");
  title.SetFrame(0, 0, 400, 300);
  title.SetCaption("aaaa bbbb cccc");
  const auto document = RunFixed(*report);
  // The second line begins inside the frame and is clipped; the third does not show.
  EXPECT_EQ(TextsOf(*document, "lblTitle"), (QStringList{"aaaa", "bbbb"}));
}

// A control that elides keeps to one line of its frame's width: a text that
// fits prints whole; a longer one keeps what fits with the ellipsis (each
// character 100 twips: 400 wide holds three and the ellipsis); line breaks
// become blanks.
TEST(ReportText, AnElidingControlShortensItsTextToItsWidth) {
  struct Case {
    const char* what;
    QString text;
    int width;
    QString printed;
  };
  const Case cases[] = {
      {"fits", "abcd", 400, "abcd"},
      {"one too many", "abcde", 400, QStringLiteral("abc\u2026")},
      {"no room but the mark", "abcdef", 100, QStringLiteral("\u2026")},
      {"lines joined", "ab\r\ncdef", 1000, "ab cdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = MakeTitle("T", 1000);
    Label& title = *report->Find<Label>("lblTitle");
    title.SetFrame(0, 0, c.width, 600);
    title.SetElides(true);
    title.SetCaption(c.text);
    const auto document = RunFixed(*report);
    EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{c.printed});
  }
  // The real fonts shorten a name to what their own measure finds fits.
  const FontMeasurer measurer;
  const TextFont font{"Arial", 8};
  const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  const double width = measurer.Width(QStringLiteral("WWWWWWWWWW"), font);
  const QString elided = measurer.Elided(name, font, width);
  EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
  EXPECT_LE(measurer.Width(elided, font), width);
  EXPECT_GE(elided.size(), 8);
}

// The names of one column, each character one unit wide: a name that fits
// prints whole; a longer one keeps its beginning; names that would then print
// alike keep the word where they part after the ellipsis, and failing room
// for that word, as much of it as fits.
TEST(ReportText, NamesOfOneColumnShortenedReadApart) {
  struct Case {
    const char* what;
    QStringList names;
    int room;  // characters
    QStringList printed;
  };
  const QString e = QStringLiteral("\u2026");
  const Case cases[] = {
      {"room for all", {"GenericRoadWide", "GenericRoadNarrow"}, 17, {"GenericRoadWide", "GenericRoadNarrow"}},
      {"alike at their beginnings", {"GenericRoadWide", "GenericRoadNarrow"}, 10,
       {"Gener" + e + "Wide", "Gen" + e + "Narrow"}},
      {"apart at their beginnings", {"GenericRoadWide", "GenericAreaRound"}, 10,
       {"GenericRo" + e, "GenericAr" + e}},
      {"two alike of three; the word begins before the last common letter",
       {"GenericRoadLED", "GenericRoadLong", "GenericAreaFlood"}, 10,
       {"Generi" + e + "LED", "Gener" + e + "Long", "GenericAr" + e}},
      {"one of two fits", {"GenericRoadWide", "GenericRoadWideXL"}, 15,
       {"GenericRoadWide", "GenericRoadWid" + e}},
      {"words parted by blanks and digits", {"Road 250 W", "Road 250 HPS"}, 8,
       {"Road 2" + e + "W", "Road" + e + "HPS"}},
      {"no room for the parting word", {"RoadBeamLeft", "RoadBeamRight"}, 5,
       {e + "Left", e + "Rig" + e}},
      {"equal names print alike", {"GenericRoadWide", "GenericRoadWide"}, 10,
       {"GenericRo" + e, "GenericRo" + e}},
      {"a blank before the ellipsis goes", {"Road lantern"}, 6, {"Road" + e}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fits = [&c](const QString& s) { return s.size() <= c.room; };
    EXPECT_EQ(DistinctShortNames(c.names, fits), c.printed);
  }
}

// A table's eliding column told the names of its rows prints them apart, as
// the layout measures them.
TEST(ReportText, AColumnToldItsNamesPrintsThemApart) {
  const QStringList names{"GenericRoadWide", "GenericRoadNarrow", "GenericAreaRound"};
  auto table = MakeTable({.name = "T", .rows = 3});
  Field& row = *table->Find<Field>("txtRow");
  row.SetWidth(1000);
  row.SetElides(true);
  row.SetNamesOfColumn(names);
  Band& detail = *table->FindBand("Detail");
  auto format = detail.events.format;
  detail.events.format = [format, &row, names] {
    format();
    const int n = row.Text().toInt();
    if (n > 0) row.SetText(names.at(n - 1));
  };
  const auto document = RunFixed(*table);
  const QString e = QStringLiteral("\u2026");
  EXPECT_EQ(TextsOf(*document, "txtRow"), (QStringList{"Gener" + e + "Wide", "Gen" + e + "Narrow", "GenericAr" + e}));
}

TEST(ReportText, RealFontsGiveTheSamePagesTwice) {
  auto build = [] {
    auto master = MakeMaster({});
    auto table = MakeTable({.name = "T", .rows = 120});
    Field& row = *table->Find<Field>("txtRow");
    row.SetFont({"Arial", 8});
    row.SetWidth(600);
    Band& detail = *table->FindBand("Detail");
    auto format = detail.events.format;
    detail.events.format = [format, &row] {
      format();
      row.SetText(row.Text() + " Long description of a luminaire in several words");
    };
    AddSection(*master, "T", 0, std::move(table));
    return master;
  };
  auto first = build();
  auto second = build();
  const auto a = RunReport(*first);
  const auto b = RunReport(*second);
  ASSERT_GT(a->PageCount(), 1);
  ASSERT_EQ(a->PageCount(), b->PageCount());
  for (int p = 0; p < a->PageCount(); ++p) EXPECT_EQ(a->pages[p].items, b->pages[p].items) << "page " << p;
  // The field grew: its text wrapped into several lines.
  EXPECT_GT(TextsOf(*a, "txtRow").size(), 120);
}

}  // namespace
}  // namespace hv::report::test
