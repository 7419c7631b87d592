// The two printouts over the small catalogue: their layout as defined, then
// what a run puts on the pages (texts, rules, pictures, contents entries).
// Both are written as PDF and as pictures for a person to look at.
#include <gtest/gtest.h>

#include <QPainter>

#include "catalog/keeper/fixture_reports.h"
#include "keeper/keeper_test_util.h"
#include "platform/report/layout.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_output.h"
#include "platform/report/table_fit.h"
#include "support/qt_print.h"
#include "support/picture_folder.h"

namespace hv::keeper {
namespace {

using namespace hv::report;

class Printouts : public ::testing::Test {
 protected:
  void SetUp() override {
    keeper_test::MakeSmallCatalogue(file_);
    ASSERT_TRUE(db_.Open(file_).ok());
    std::filesystem::create_directories(dir_.Path() / "pictures");
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir_.Path() / "pictures" / "alpha.jpg").string()), "JPG"));
  }
  QString Pictures() const { return QString::fromStdString((dir_.Path() / "pictures").string()) + "/"; }

  static ReportPtr<> Take(ReportOrError made) {
    if (auto* error = std::get_if<QString>(&made)) ADD_FAILURE() << error->toStdString();
    auto* report = std::get_if<ReportPtr<>>(&made);
    return report ? std::move(*report) : ReportPtr<>();
  }
  // The texts a control printed, in page order.
  static QStringList Texts(const Document& doc, const QString& control) {
    QStringList texts;
    for (const Page& page : doc.pages)
      for (const PageItem& item : page.items)
        if (auto* t = std::get_if<TextItem>(&item); t && t->style->source.control == control) texts << t->text;
    return texts;
  }
  static std::vector<LineItem> Lines(const Document& doc, const QString& control) {
    std::vector<LineItem> lines;
    for (const Page& page : doc.pages)
      for (const PageItem& item : page.items)
        if (auto* l = std::get_if<LineItem>(&item); l && l->style->source.control == control) lines.push_back(*l);
    return lines;
  }
  static int Images(const Document& doc) {
    int n = 0;
    for (const Page& page : doc.pages)
      for (const PageItem& item : page.items) n += std::holds_alternative<ImageItem>(item);
    return n;
  }
  static void Keep(const Document& doc, const QString& name) {
    EXPECT_TRUE(WritePdf(doc, QString::fromStdString(hvtest::PictureFile((name + ".pdf").toStdString()))).ok);
    const double scale = 96.0 / 1440.0;
    QImage image(QSize(int(kA4Width * scale), int(kA4Height * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, doc.pages.at(0), scale);
    painter.end();
    keeper_test::SavePicture(image, name + ".png");
  }

  hvtest::TempFolder dir_;
  std::filesystem::path file_ = dir_.Path() / "small.db";
  hv::catalog::Connection db_;
};

TEST_F(Printouts, OneTypeLayoutAsDefined) {
  ReportPtr<> report = Take(MakeArFixture(db_, {"Alpha", "alpha.pdf", "alpha.jpg"}, Pictures()));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->FindBand("ReportHeader")->Height(), 2700);
  EXPECT_EQ(report->FindBand("PageHeader")->Height(), 420);
  EXPECT_EQ(report->FindBand("Detail")->Height(), 300);
  struct Place {
    const char* name;
    int l, t, w, h;
  } places[] = {{"lblType", 1559, 0, 2693, 425},        {"lblFType", 4394, 0, 3118, 425},
                {"lblDefaultPicture", 425, 709, 1843, 425}, {"imgDefaultPicture", 2409, 709, 2126, 1134},
                {"lblPictureName", 4680, 1560, 2130, 285},   {"lblCatalog", 425, 1984, 1276, 425},
                {"lblCatName", 2409, 1984, 2126, 425}};
  for (const Place& p : places) {
    const Control* c = report->FindControl(p.name);
    ASSERT_NE(c, nullptr) << p.name;
    EXPECT_EQ(std::tuple(c->Left(), c->Top(), c->Width(), c->Height()), std::tuple(p.l, p.t, p.w, p.h)) << p.name;
  }
  // The columns side by side, each heading over its field, the last within
  // the page's content width; the flashed area as wide as its heading, so
  // that 0.0932 stays on one line.
  int left = -1;
  for (const char* name : {"txtProtector", "Field1", "txtSource", "txtWattage", "txtSettings", "txtMatrix", "txtFlArea",
                           "txtCategory"}) {
    const Control* field = report->FindControl(name);
    const Control* heading = report->FindControl(QStringLiteral("lbl") + QLatin1String(name));
    ASSERT_TRUE(field && heading) << name;
    EXPECT_EQ(std::pair(heading->Left(), heading->Width()), std::pair(field->Left(), field->Width())) << name;
    EXPECT_GT(field->Left(), left) << name;
    left = field->Left() + field->Width();
  }
  EXPECT_LE(left, kContentWidth);
  EXPECT_GE(report->FindControl("txtFlArea")->Width(), report->MeasureText("Flash. Area", TextFont()));
  EXPECT_EQ(report->Find<Label>("lblType")->Caption(), "LUMINAIRE TYPE :");
  EXPECT_EQ(report->Find<Label>("lblFType")->Caption(), "Alpha");
}

TEST_F(Printouts, OneTypeInStoredOrderWithCategoriesOnLinesAndStretchedRules) {
  ReportPtr<> report = Take(MakeArFixture(db_, {"Alpha", "alpha.pdf", "alpha.jpg"}, Pictures()));
  ASSERT_TRUE(report);
  auto doc = RunReport(*report);
  ASSERT_TRUE(doc->Complete());
  EXPECT_EQ(Texts(*doc, "txtProtector"), QStringList({"Glass", "Clear", "Frosted", "Glass"}));
  // Flags 5, 3, 0 and 2: one description per line.
  EXPECT_EQ(Texts(*doc, "txtCategory"), QStringList({"Road", "Area", "Road", "Street", "Street"}));
  EXPECT_EQ(Texts(*doc, "lblCatName"), QStringList({"alpha.pdf"}));
  EXPECT_EQ(Texts(*doc, "txtFlArea"), QStringList({"0.05", "0.05", "0.04", "0.05"}));
  EXPECT_EQ(Images(*doc), 1);
  // The detail rules run through each row: taller for two lines of categories.
  const auto rule = Lines(*doc, "Line6");
  ASSERT_EQ(rule.size(), 4u);
  const double first = rule[0].to.y() - rule[0].from.y();
  EXPECT_GT(first, 300);
  // Each rule ends where the next row starts: the row's whole height.
  for (std::size_t i = 0; i + 1 < rule.size(); ++i) EXPECT_DOUBLE_EQ(rule[i].to.y(), rule[i + 1].from.y()) << i;
  EXPECT_LT(rule[2].to.y() - rule[2].from.y(), first);
  for (const char* name : {"Line7", "Line8", "Line9", "Line10", "Line13", "Line15"})
    EXPECT_DOUBLE_EQ(Lines(*doc, name)[0].to.y() - Lines(*doc, name)[0].from.y(), first) << name;
  // The rule under the row sits 15 twips above the row's bottom.
  EXPECT_DOUBLE_EQ(Lines(*doc, "Line16")[0].from.y(), rule[0].to.y() - 15);
  Keep(*doc, "keeper_arFixture");
}

TEST_F(Printouts, AMissingPictureIsClearedAndNullFieldsCountAsEmpty) {
  // The version-1 row: no catalogue and no default picture.
  ReportPtr<> report = Take(MakeArFixture(db_, {"Alpha", "", ""}, Pictures()));
  ASSERT_TRUE(report);
  auto doc = RunReport(*report);
  EXPECT_TRUE(doc->Complete());
  EXPECT_EQ(Images(*doc), 0);
  report = Take(MakeArFixture(db_, {"Beta", "", "beta.jpg"}, Pictures()));  // named but absent
  doc = RunReport(*report);
  EXPECT_EQ(Images(*doc), 0);
  EXPECT_EQ(Texts(*doc, "lblPictureName"), QStringList({"beta.jpg"}));
}

TEST_F(Printouts, WholeCatalogueGroupsByTypeAndPart) {
  ReportPtr<> report = Take(MakeArFixtureAll(db_, Pictures()));
  ASSERT_TRUE(report);
  // The type's header, then its column headings in a header of their own
  // that repeats on every page of the type's rows: 2693 + 397 as before.
  EXPECT_EQ(report->FindBand("GroupHeader1")->Height(), 2693);
  EXPECT_EQ(report->FindBand("GroupHeader2")->Height(), 397);
  EXPECT_TRUE(report->FindBand("GroupHeader2")->Repeats());
  const Control* heading = report->FindControl("lbltxtMatrix");
  const Control* matrix = report->FindControl("txtMatrix");
  ASSERT_TRUE(heading && matrix);
  EXPECT_EQ(std::tuple(heading->Left(), heading->Top(), heading->Width()), std::tuple(matrix->Left(), 0, matrix->Width()));
  auto doc = RunReport(*report);
  ASSERT_TRUE(doc->Complete());
  // The maker's Alpha and Beta, then the user's Alpha as a group of its own.
  EXPECT_EQ(Texts(*doc, "txtType"), QStringList({"Alpha", "Beta", "Alpha"}));
  QStringList contents;
  for (const ContentsEntry& e : doc->contents) contents << e.text;
  EXPECT_EQ(contents, QStringList({"Alpha", "Beta", "Alpha"}));
  EXPECT_EQ(Texts(*doc, "lblCatName"), QStringList({"alpha.pdf"}));
  EXPECT_EQ(Texts(*doc, "lblPictureName"), QStringList({"alpha.jpg", "beta.jpg"}));
  EXPECT_EQ(Images(*doc), 1);  // only alpha.jpg is in the folder
  EXPECT_EQ(Texts(*doc, "txtProtector"), QStringList({"Clear", "Frosted", "Glass", "Glass", "Glass"}));
  // The rule under each row sits 15 twips above the row's bottom.
  const auto under = Lines(*doc, "Line16");
  const auto rule = Lines(*doc, "Line6");
  ASSERT_EQ(under.size(), 5u);
  EXPECT_DOUBLE_EQ(under[1].from.y(), rule[1].to.y() - 15);
  Keep(*doc, "keeper_arFixtureAll");
}

// Words longer than the laid-out columns: every column as wide as its
// longest word, so that each prints whole on its lines, the names whole on
// one line where the page has room; the rule under a row below the last
// line of its texts; nothing past the page's content width.
TEST_F(Printouts, LongWordsPrintWholeWithinThePage) {
  const std::filesystem::path file = dir_.Path() / "long.db";
  keeper_test::MakeCatalogue(file, "keeper/long_words.sql");
  hv::catalog::Connection db;
  ASSERT_TRUE(db.Open(file).ok());
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "arFixtureAll" : "arFixture");
    ReportPtr<> report = Take(all ? MakeArFixtureAll(db, Pictures()) : MakeArFixture(db, {"Gamma", "", ""}, Pictures()));
    ASSERT_TRUE(report);
    auto doc = RunReport(*report);
    ASSERT_TRUE(doc->Complete());
    const struct {
      const char* control;
      QStringList values;
    } columns[] = {{"txtProtector", {"Vidro plano", "Policarbonato"}},
                   {"Field1", {"Assimetrico", "Rotacionalmente"}},
                   {"txtSettings", {"Feixe largo extensivo", "Generic"}},
                   {"txtMatrix", {"GenericAreaFlood150", "GenericRoadLong70"}}};
    for (const auto& column : columns) {
      // Each value's lines, in page order: whole words that read as the value.
      const QStringList printed = Texts(*doc, column.control);
      QStringList words;
      for (const QString& value : column.values) words << value.split(' ');
      for (const QString& line : printed)
        for (const QString& word : line.trimmed().split(' ')) EXPECT_TRUE(words.contains(word)) << word.toStdString();
      QStringList read = printed.join(' ').split(' ', Qt::SkipEmptyParts);
      read.sort();
      words.sort();
      EXPECT_EQ(read, words) << column.control;
    }
    // The names on one line each.
    QStringList names = Texts(*doc, "txtMatrix");
    names.sort();
    EXPECT_EQ(names, (QStringList{"GenericAreaFlood150", "GenericRoadLong70"}));
    const auto under = Lines(*doc, "Line16");
    ASSERT_EQ(under.size(), 2u);
    for (const Page& page : doc->pages)
      for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text && text->style->source.band == QLatin1String("Detail") && !text->text.isEmpty()) {
          const double bottom = text->top + text->style->lineHeight;
          const auto& rule = text->top < under[0].from.y() ? under[0] : under[1];
          EXPECT_LE(bottom, rule.from.y() + 1) << text->text.toStdString();
        }
        const double right = std::visit(
            [](const auto& i) {
              if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>) return std::max(i.from.x(), i.to.x());
              else if constexpr (std::is_same_v<std::decay_t<decltype(i)>, TextItem>) return i.Rect().right();
              else return 0.0;
            },
            item);
        EXPECT_LE(right, PageSettings().leftMargin + kContentWidth + 1) << SourceOf(item).control.toStdString();
      }
    Keep(*doc, all ? "keeper_long_words_all" : "keeper_long_words");
  }
}

}  // namespace
}  // namespace hv::keeper
