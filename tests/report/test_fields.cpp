// Fields: texts verbatim, values through their output format, fields added at
// run time, borders, backgrounds and colours.
#include <QLocale>

#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

// A report whose one field gets what `fill` gives it.
std::shared_ptr<const Document> RunField(const QString& format, const std::function<void(Field&)>& fill,
                                         RunOptions options = {}) {
  // The report lives only for this call, and the callers read the returned document after it is
  // gone, so what they check has to be held by the document itself.
  auto report = CreateReport<Report>("Fields");
  Field& field = report->AddBand(BandKind::Detail, "Detail", 300).Add<Field>("txtValue", 0, 0, 3000, 270);
  field.SetOutputFormat(format);
  // `fill` runs after the format is set and before the run, so it has the last word on what the
  // field holds, even on its format.
  fill(field);
  // Options that bring a measurer go straight to RunReport; without one, RunFixed runs the report.
  return options.measurer ? RunReport(*report, options) : RunFixed(*report, options);
}

TEST(ReportFields, TextsPrintVerbatimAndValuesThroughTheOutputFormat) {
  struct Case {
    const char* what;
    QString format;
    std::function<void(Field&)> fill;
    QStringList printed;
  };
  // The blank that ends a format is printed too: 3.5 under "0.000 " gives "3.500 ". 0.1f widened
  // to a double is about 0.1000000015, so the expected "0.1" needs the shortest form of the single
  // itself. An empty value expects an empty list, not a list with one empty string.
  const Case cases[] = {
      {"three decimals and a blank", "0.000 ", [](Field& f) { f.SetValue(3.5); }, {"3.500 "}},
      {"grouped whole number", "#,##0 ", [](Field& f) { f.SetValue(1200); }, {"1,200 "}},
      {"a single keeps its own digits", "0.00 ", [](Field& f) { f.SetValue(0.8f); }, {"0.80 "}},
      {"no format: shortest form", "", [](Field& f) { f.SetValue(0.1); }, {"0.1"}},
      {"no format: a single's shortest form", "", [](Field& f) { f.SetValue(0.1f); }, {"0.1"}},
      {"an empty value prints nothing", "0.000 ", [](Field& f) { f.ClearValue(); }, {}},
      {"a text ignores the format", "0.0 ", [](Field& f) { f.SetText("12.345"); }, {"12.345"}},
      {"the last one set prints", "0.0 ",
       [](Field& f) {
         // The order matters: if the text won, "12.345" would print untouched, since texts skip
         // the format. The value set after it wins and is cut to one decimal, "12.3 ".
         f.SetText("12.345");
         f.SetValue(12.345);
       },
       {"12.3 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextsOf(*RunField(c.format, c.fill), "txtValue"), c.printed);
  }
}

TEST(ReportFields, SeparatorsFollowTheUsersLocale) {
  struct Case {
    QString format;
    double value;
    QString english;
    QString german;
  };
  const Case cases[] = {
      {"0.000 ", 3.5, "3.500 ", "3,500 "},
      {"#,##0 ", 1200, "1,200 ", "1.200 "},
  };
  RunOptions options;
  // With a measurer set, RunField takes its RunReport branch for both languages, so the two runs
  // differ only in the default locale.
  options.measurer = std::make_shared<FixedMeasurer>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.toStdString());
    auto fill = [&](Field& f) { f.SetValue(c.value); };
    // The default locale belongs to the whole process, so it is switched right before each run.
    // English comes second, which leaves the process on US English after each case.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto german = RunField(c.format, fill, options);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto english = RunField(c.format, fill, options);
    // The default is English again by now, so the German text matches only if the separators were
    // fixed while the report ran.
    EXPECT_EQ(TextsOf(*german, "txtValue"), QStringList{c.german});
    EXPECT_EQ(TextsOf(*english, "txtValue"), QStringList{c.english});
  }
}

TEST(ReportFields, CellsAddedAtRunTimeTakeTheirTemplate) {
  auto report = CreateReport<Report>("rptGridResult");
  Band& detail = report->AddBand(BandKind::Detail, "Detail", 283);
  // `model` is read in the loop after more controls were added to the band, so adding a control
  // must not move the earlier ones in memory.
  Field& model = detail.Add<Field>("txtY", 340, 10, 610, 283);
  model.SetFont({"Arial", 7});
  model.SetBackColor(QColor(224, 224, 224));
  model.SetBorder({.left = true, .top = true, .right = true});
  // Counting starts at 1 because the template itself fills the first column: cell 1 begins at 340
  // + 610 = 950, and cell 15 at 9,490 ends at 10,100.
  for (int i = 1; i <= 15; ++i) {
    Field& cell = detail.Add<Field>(QString::number(i) + "txtV");
    cell.SetFrame(model.Left() + i * model.Width(), model.Top(), model.Width(), model.Height());
    cell.SetFont(model.Font());
    cell.SetBackColor(model.BackColor());
    cell.SetBorder(model.Border());
    cell.SetText(QString::number(i));
  }
  Field* third = report->Find<Field>("3txtV");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Left(), 340 + 3 * 610);
  EXPECT_EQ(report->Find<Field>("15txtV")->Left() + 610, 10100);
  EXPECT_EQ(report->FindControl("16txtV"), nullptr);
  // A lookup with the wrong type gives null even when the name exists, just as an unknown name
  // does.
  EXPECT_EQ(report->Find<Label>("3txtV"), nullptr);

  const auto document = RunFixed(*report);
  for (int i = 1; i <= 15; ++i) {
    const auto texts = ItemsOf<TextItem>(*document, QString::number(i) + "txtV");
    ASSERT_EQ(texts.size(), 1u);
    // Items carry page positions, so the left margin is added to the control's own: for cell 3,
    // 723 + 340 + 1,830 = 2,893.
    EXPECT_EQ(texts[0].item->Rect().left(), kLeft + 340 + 610 * i);
    EXPECT_EQ(texts[0].item->style->font, (TextFont{"Arial", 7}));
  }
  // A cell of one line is one item: its style carries the background and borders.
  const QRectF cell(kLeft + 340 + 3 * 610, kTop + 10, 610, 283);
  EXPECT_TRUE(ItemsOf<ShapeItem>(*document, "3txtV").empty());
  EXPECT_TRUE(ItemsOf<LineItem>(*document, "3txtV").empty());
  const TextItem& text = *ItemsOf<TextItem>(*document, "3txtV").at(0).item;
  // The cell reaches to 10 + 283 = 293, past the band's layout height of 283, and still prints at
  // its full height.
  EXPECT_EQ(text.Frame(), cell);
  EXPECT_EQ(text.style->fill, QColor(224, 224, 224));
  // The border was given sides but no colour, so this is its default, black.
  EXPECT_EQ(text.style->outline, QColor(Qt::black));
  EXPECT_EQ(text.style->sides, (FrameSides{.top = true, .left = true, .right = true}));

  // Apart, it is the background, the text and the borders top, left, right.
  const auto parts = SeparateFrame(text);
  // One background, one text and three sides make five; the order is checked as well, with the
  // background first so that it lies under the rest.
  ASSERT_EQ(parts.size(), 5u);
  const auto* background = std::get_if<ShapeItem>(&parts[0]);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->rect, cell);
  EXPECT_EQ(background->style->fill, QColor(224, 224, 224));
  // The background has no outline: an outline would draw all four sides, and this cell has no
  // bottom border.
  EXPECT_EQ(background->style->outline, std::nullopt);
  const auto* alone = std::get_if<TextItem>(&parts[1]);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->text, "3");
  EXPECT_FALSE(alone->style->Framed());
  std::vector<std::pair<QPointF, QPointF>> borders;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    const auto* line = std::get_if<LineItem>(&parts[i]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->style->color, QColor(Qt::black));
    EXPECT_EQ(line->style->source.control, "3txtV");
    borders.emplace_back(line->from, line->to);
  }
  // Lines run left to right and top to bottom. For cell 3 the corners are 2,893 and 3,503 across,
  // 730 and 1,013 down.
  EXPECT_EQ(borders, (std::vector<std::pair<QPointF, QPointF>>{{cell.topLeft(), cell.topRight()},
                                                               {cell.topLeft(), cell.bottomLeft()},
                                                               {cell.topRight(), cell.bottomRight()}}));
}

TEST(ReportFields, ColoursFromLayoutValues) {
  // Red sits in the lowest byte and blue in the third, the reverse of QColor's argument order:
  // 0x00E0C0A0 is red A0, green C0, blue E0.
  EXPECT_EQ(ColorFromBgr(0x000000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorFromBgr(0x00E0C0A0), QColor(0xA0, 0xC0, 0xE0));
  EXPECT_EQ(ColorFromBgr(kButtonShadow), QColor(128, 128, 128));
  const auto document = RunField("", [](Field& f) {
    f.SetText("within tolerance");
    f.SetTextColor(ColorFromBgr(kButtonShadow));
    f.SetFont({"Arial", 8, true});
  });
  const TextItem& text = *ItemsOf<TextItem>(*document, "txtValue").at(0).item;
  EXPECT_EQ(text.style->color, QColor(128, 128, 128));
  EXPECT_TRUE(text.style->font.bold);
}

TEST(ReportFields, CheckBoxesAndShapes) {
  auto report = CreateReport<Report>("rptStandard");
  Band& detail = report->AddBand(BandKind::Detail, "Detail", 2385);
  CheckBox& ticked = detail.Add<CheckBox>("chkLuminance", 1375, 1729, 2027, 269);
  ticked.SetCaption("Luminance");
  ticked.SetChecked(true);
  // Never ticked, so this one shows the default state: a box and a caption without the tick's
  // lines.
  detail.Add<CheckBox>("chkTI", 8830, 1729, 1319, 269).SetCaption("TI");
  Shape& bullet = detail.Add<Shape>("Shape1", 150, 495, 75, 75);
  bullet.SetStyle(ShapeKind::Ellipse);
  bullet.SetFillColor(QColor(Qt::black));
  const auto document = RunFixed(*report);

  EXPECT_EQ(TextsOf(*document, "chkLuminance"), QStringList{"Luminance"});
  EXPECT_EQ(ItemsOf<LineItem>(*document, "chkLuminance").size(), 2u);  // the tick
  EXPECT_TRUE(ItemsOf<LineItem>(*document, "chkTI").empty());
  const auto box = ItemsOf<ShapeItem>(*document, "chkTI");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].item->rect.left(), kLeft + 8830);
  // The caption must start at or beyond the right edge of the box, so the two never overlap.
  EXPECT_GE(ItemsOf<TextItem>(*document, "chkTI").at(0).item->Rect().left(), box[0].item->rect.right());
  const ShapeItem& shape = *ItemsOf<ShapeItem>(*document, "Shape1").at(0).item;
  EXPECT_EQ(shape.style->kind, ShapeKind::Ellipse);
  EXPECT_EQ(shape.rect, QRectF(kLeft + 150, kTop + 495, 75, 75));
  EXPECT_EQ(shape.style->fill, QColor(Qt::black));
}

}  // namespace
}  // namespace hv::report::test
