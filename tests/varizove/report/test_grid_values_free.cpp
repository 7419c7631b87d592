// The values of a grid in the three places that list them one by one: the
// result window's values table, its .xlsx and the report's value blocks.
// A free grid (a list of positions) is listed position by position with its
// coordinates; a uniformity over nothing is "not computed" in all three,
// in the words of the report's own library and whole in its box.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <ostream>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "platform/report/layout.h"
#include "platform/widgets/workbook_export.h"
#include "report/report_support.h"
#include "support/workbook.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/report_composition.h"
#include "varizove/report/rpt_grid_result.h"
#include "varizove/report/section_factory.h"
#include "varizove/results/values_table.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace hv::reports::test {
namespace {

using report::Document;
using report::test::ItemsOf;
using report::test::RunFixed;
using report::test::TextsOf;

void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

// What `control` printed, one entry a print: the lines of one box joined by a blank.
QStringList Printed(const Document& document, const QString& control) {
  QStringList printed;
  QRectF box;
  int page = -1;
  for (const auto& placed : ItemsOf<report::TextItem>(document, control)) {
    const QRectF clip = placed.item->Clip();
    if (!printed.isEmpty() && placed.page == page && clip == box)
      printed.last() += QLatin1Char(' ') + placed.item->text;
    else
      printed << placed.item->text;
    box = clip;
    page = placed.page;
  }
  return printed;
}

// A report tree with one checked node.
class OneNodeHost : public RecordingHost {
 public:
  bool IsNodeChecked(const QString& key) const override { return key == values; }
  QString values;
};

class GridValues : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    project_ = hv::Project::Create();
    if (project_->Configurations()->Count() == 0) {
      ASSERT_TRUE(project_->Configurations()->Add().ok());
    }
    context_.project = project_;
    for (const auto& [code, decimals] : {std::pair{hvPrecisionIL, 2}, std::pair{hvPrecisionPE, 0}}) {
      kept_.emplace_back(code, *hv::EngineSetting().Precision(code));
      Check(hv::EngineSetting().Precision(code, decimals));
    }
  }
  void TearDown() override {
    for (const auto& [code, decimals] : kept_) Check(hv::EngineSetting().Precision(code, decimals));
    TextLibraries::TearDown();
  }
  // The isotropic table of the tests' data (250 cd/klm in every direction)
  // at 12 klm, MF 1: 3000 cd straight down from (5, 5, 10).
  void Luminaire() {
    auto configuration = *project_->Configurations()->Item(0);
    auto group = *configuration->GroupsLuminaires()->Add();
    Check(group->Type(hvFreeGroup));
    auto fixture = *group->Fixture();
    Check(fixture->Format(hvMATFormat));
    Check(fixture->Filename(hv::Utf8ToUtf16(std::string(HV_TEST_DATA) + "/calculation/isotropic.mat")));
    Check(fixture->Flux(12));
    Check(fixture->MF(1));
    Check(group->AddPosition(-1, 5, 5, 10));
    Check((*group->StartPoint())->SetPosition(5, 5, 10));
  }
  // An illuminance grid of n x n points 1 m apart.
  std::shared_ptr<hv::Grid> Square(int n) {
    auto grid = *project_->Grids()->Add();
    EXPECT_TRUE(grid->Type(hvRectangularGrid).ok());
    EXPECT_TRUE(grid->SpaceX(1).ok());
    EXPECT_TRUE(grid->SpaceY(1).ok());
    EXPECT_TRUE(grid->CountX(n).ok());
    EXPECT_TRUE(grid->CountY(n).ok());
    EXPECT_TRUE(grid->Calculation(hvIlluminance, true).ok());
    return grid;
  }
  report::ReportPtr<> Table(std::int32_t grid, std::int32_t cfg = 0) {
    varizove::SettingView view;
    view.Initialize(0, grid, cfg, -1, "T", hvIlluminance, -1, 1, -1, -1);
    context_.sv = &view;
    auto table = Sections().Make("rptGridResult", context_);
    context_.sv = nullptr;
    return table;
  }
  hv::Status FillTable(std::int32_t grid) {
    return varizove::FillValuesTable(table_, *project_, {0, grid, hvIlluminance, -1, true, true},
                                     [](const QString& text) { return 100.0 * text.size(); });
  }
  // The table written as an .xlsx and read back by another reader.
  hvtest::Workbook Xlsx() {
    const QString path = folder_.filePath(QStringLiteral("values.xlsx"));
    EXPECT_TRUE(hv::widgets::WriteWorkbook(path, QStringLiteral("Result"), table_.ExportRows({})).ok);
    return hvtest::ReadWorkbook(path.toStdString());
  }

  std::shared_ptr<hv::Project> project_;
  SectionContext context_;
  hv::widgets::SpreadModel table_;
  QTemporaryDir folder_;
  OneNodeHost host_;
  std::vector<std::pair<hvPrecisionCode, std::int32_t>> kept_;
};

// Four positions under the luminaire, E = I cos^3(a) / h^2 with I = 3000 cd:
// straight below at 10 m 30 lx; 10 m off sideways at 10 m below, cos a =
// 1/sqrt(2), 3000 / (2 sqrt 2) / 100 = 10.607 lx; straight below at 5 m
// 120 lx; at the luminaire's own height, beside it, nothing.
struct Position {
  float x, y, z;
  double lux;
};
constexpr Position kPositions[] = {{5, 5, 0, 30.0}, {11, 13, 0, 10.6066}, {5, 5, 5, 120.0}, {20, 5, 10, 0.0}};

std::shared_ptr<hv::Grid> FreeGrid(hv::Project& project) {
  auto grid = *project.Grids()->Add();
  EXPECT_TRUE(grid->Type(hvFreeGrid).ok());
  for (const Position& p : kPositions) EXPECT_TRUE(grid->AddPosition(-1, p.x, p.y, p.z).ok());
  EXPECT_TRUE(grid->Calculation(hvIlluminance, true).ok());
  return grid;
}

TEST_F(GridValues, AFreeGridListsItsPositionsWithTheirValuesInTheTableItsXlsxAndTheReport) {
  Luminaire();
  FreeGrid(*project_);
  const hv::Status calculated = project_->CalculateAll();
  ASSERT_TRUE(calculated.ok()) << calculated.text();

  // The values table: a heading row, then a position a row.
  ASSERT_TRUE(FillTable(0).ok());
  ASSERT_EQ(table_.MaxCols(), 5);
  ASSERT_EQ(table_.MaxRows(), 5);
  EXPECT_EQ(table_.Text(2, 1), "X");
  EXPECT_EQ(table_.Text(5, 1), "Value");
  const hvtest::Workbook book = Xlsx();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Position& p = kPositions[k];
    const int row = k + 2;
    const double expected[] = {k + 1.0, p.x, p.y, p.z, p.lux};
    for (int c = 1; c <= 5; ++c) {
      const hv::widgets::SpreadValue value = table_.Value(c, row);
      const double* shown = std::get_if<double>(&value);
      ASSERT_TRUE(shown) << c;
      EXPECT_NEAR(*shown, expected[c - 1], 1e-3) << c;
      ASSERT_EQ(book.cells.count({row, c}), 1u) << c;
      EXPECT_NEAR(std::stod(book.cells.at({row, c}).value), expected[c - 1], 1e-3) << c;
    }
  }
  EXPECT_EQ(book.cells.at({1, 5}).value, "'Value'");

  // The report's block: the same list under the title band.
  auto document = RunFixed(*Table(0));
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "txtUT"), QStringList{"N° "});
  EXPECT_EQ(TextsOf(*document, "1txtHeading"), QStringList{"X [m] "});
  EXPECT_EQ(TextsOf(*document, "4txtHeading"), QStringList{"[lux] "});
  EXPECT_EQ(TextsOf(*document, "txtY"), (QStringList{"1 ", "2 ", "3 ", "4 "}));
  EXPECT_EQ(TextsOf(*document, "1txtPoint"), (QStringList{"5.000 ", "11.000 ", "5.000 ", "20.000 "}));
  EXPECT_EQ(TextsOf(*document, "2txtPoint"), (QStringList{"5.000 ", "13.000 ", "5.000 ", "5.000 "}));
  EXPECT_EQ(TextsOf(*document, "3txtPoint"), (QStringList{"0.000 ", "0.000 ", "5.000 ", "10.000 "}));
  EXPECT_EQ(TextsOf(*document, "4txtPoint"), (QStringList{"30.00 ", "10.61 ", "120.00 ", "0.00 "}));
  // (30 + 10.607 + 120 + 0) / 4 = 40.15 lx on average; the dark one makes both uniformities 0.
  EXPECT_EQ(TextsOf(*document, "txtMax"), QStringList{"120.00 "});
  EXPECT_EQ(TextsOf(*document, "txtAve"), QStringList{"40.15 "});
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), QStringList{"0 "});
  EXPECT_TRUE(TextsOf(*document, "txtXY").isEmpty());
  document = report::RunReport(*Table(0));
  EXPECT_EQ(hvtest::layout::DocumentFindings(*document).join('\n').toStdString(), "");
  SavePage(*document, 0, "grid_values_free");

  // The grid data of a free grid: its number of positions, no spacing or size.
  auto geometry = Sections().Make("rptGridGeo", context_);
  dynamic_cast<Section&>(*geometry).SetMember("iGrid", 0);
  document = RunFixed(*geometry);
  EXPECT_EQ(TextsOf(*document, "txtCountX"), QStringList{"4 "});
  EXPECT_TRUE(TextsOf(*document, "txtSpacingX").isEmpty());
  EXPECT_TRUE(TextsOf(*document, "lblSpaceX").isEmpty());
}

// A list longer than a page goes on over the next one under its headings.
TEST_F(GridValues, ALongFreeListRepeatsItsHeadingsOnEveryPage) {
  auto grid = *project_->Grids()->Add();
  Check(grid->Type(hvFreeGrid));
  for (int k = 0; k < 90; ++k) Check(grid->AddPosition(-1, static_cast<float>(k), 0, 0));
  Check(grid->Calculation(hvIlluminance, true));
  const auto document = report::RunReport(*Table(0));
  ASSERT_GE(document->PageCount(), 2);
  EXPECT_EQ(TextsOf(*document, "txtY").size(), 90);
  EXPECT_EQ(TextsOf(*document, "1txtHeading").size(), document->PageCount());
  EXPECT_EQ(hvtest::layout::DocumentFindings(*document).join('\n').toStdString(), "");
}

// The uniformities of a 3 x 3 grid with both the transversal row and the
// longitudinal column, in three lights. Rows by y index, values by x.
TEST_F(GridValues, UniformitiesOverNothingAreNotComputedInTheTableItsXlsxAndTheReport) {
  const QString none = mdlGlobal::UIText(6872);
  const QString words = ReportText(319);
  ASSERT_EQ(words, "Not computed");
  // The table, its .xlsx and the report say it in the same words.
  ASSERT_EQ(none, words);
  // A leftover of the calculation where nothing lights: it cannot be told from 0.
  constexpr float kCrumb = 1e-16f;
  const QString n = QStringLiteral("-");  // not computed
  struct Case {
    const char* name;
    float rows[3][3];
    // Expected, in percent: UT of the columns 0..2, UL of the rows 0..2, Uo, Ug; "-" not computed.
    QString ut[3], ul[3], uo, ug;
  };
  const Case cases[] = {
      {"dark grid", {{kCrumb, kCrumb, kCrumb}, {kCrumb, 0, kCrumb}, {0, kCrumb, kCrumb}},
       {n, n, n}, {n, n, n}, n, n},
      // Row 1 dark: its UL is not computed; the columns hold a 0, so their UT is 0.
      {"dark row among lit rows", {{10, 20, 40}, {kCrumb, 0, kCrumb}, {8, 10, 30}},
       {"0", "0", "0"}, {"25", n, "27"}, "0", "0"},
      // UT 8/20, 10/20, 20/40; UL 10/40, 20/20, 8/30; Uo 8 / (178/9) = 40.4 %, Ug 8/40.
      {"lit grid", {{10, 20, 40}, {20, 20, 20}, {8, 10, 30}},
       {"40", "50", "50"}, {"25", "100", "27"}, "40", "20"},
  };
  context_.settings.ShowLongitudinal = true;
  context_.settings.ShowTransversal = true;
  Check(project_->AverageMethod(hvArithmeticAverage));
  for (std::size_t g = 0; g < std::size(cases); ++g) {
    const Case& c = cases[g];
    SCOPED_TRACE(c.name);
    auto grid = Square(3);
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix)
        Check(grid->IncreaseResult_(c.rows[iy][ix], hvIlluminance, 0, ix + 3 * iy, -1, -1));
    const std::int32_t index = static_cast<std::int32_t>(g);

    // The values table: the UT row on top, the UL column last, row 0 at the bottom.
    ASSERT_TRUE(FillTable(index).ok());
    const auto shownIn = [&](int col, int row) {
      if (const hv::widgets::SpreadValue value = table_.Value(col, row); const double* v = std::get_if<double>(&value)) return QString::number(std::lround(*v));
      const QString text = table_.Text(col, row);
      return text == none ? n : QStringLiteral("?") + text;
    };
    const hvtest::Workbook book = Xlsx();
    const auto writtenIn = [&](int col, int row) {
      const std::string value = book.cells.count({row, col}) ? book.cells.at({row, col}).value : "?";
      if (value == "'" + none.toStdString() + "'") return n;
      return value.empty() || value[0] == '\'' ? QString::fromStdString("?" + value)
                                               : QString::number(std::lround(std::stod(value)));
    };
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shownIn(i + 2, 1), c.ut[i]) << "UT " << i;
      EXPECT_EQ(shownIn(5, 4 - i), c.ul[i]) << "UL " << i;
      EXPECT_EQ(writtenIn(i + 2, 1), c.ut[i]) << "xlsx UT " << i;
      EXPECT_EQ(writtenIn(5, 4 - i), c.ul[i]) << "xlsx UL " << i;
    }

    // The report's block, in the report's words; rows print from the top (row 2) down.
    const auto percent = [&](const QString& expected) { return (expected == n ? words : expected) + ' '; };
    const auto document = RunFixed(*Table(index));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Printed(*document, QString::number(i + 1) + "txtUT"), QStringList{percent(c.ut[i])}) << i;
    EXPECT_EQ(Printed(*document, "txtUL1"), (QStringList{percent(c.ul[2]), percent(c.ul[1]), percent(c.ul[0])}));
    EXPECT_EQ(Printed(*document, "txtMinAve"), QStringList{percent(c.uo)});
    EXPECT_EQ(Printed(*document, "txtMinMax"), QStringList{percent(c.ug)});
    // With the report's own fonts, no words over the captions or the columns beside them.
    const auto real = report::RunReport(*Table(index));
    EXPECT_EQ(hvtest::layout::DocumentFindings(*real).join('\n').toStdString(), "");
    if (g == 0) SavePage(*real, 0, "grid_values_not_computed");
  }
}

// The words come from the report's library in every report language, also
// those the interface has no library of, and fit their boxes in each.
TEST_F(GridValues, NotComputedInEveryReportLanguage) {
  Square(2);
  context_.settings.ShowLongitudinal = true;
  context_.settings.ShowTransversal = true;
  const std::pair<const char*, const char*> languages[] = {
      {"UK", "Not computed"},  {"DE", "Nicht berechnet"}, {"FR", "Non calculé"},
      {"HU", "Nincs számítva"}, {"IT", "Non calcolato"},  {"SP", "No calculado"},
      {"PT", "Não calculado"}, {"NL", "Niet berekend"},   {"NO", "Ikke beregnet"}};
  for (const auto& [code, expected] : languages) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(mdlGlobal::CreateReportLanguage(code, HV_BIN_DIR).ok());
    const auto document = report::RunReport(*Table(0));
    const QString words = QString::fromUtf8(expected) + ' ';
    EXPECT_EQ(Printed(*document, "txtMinMax"), QStringList{words});
    EXPECT_EQ(Printed(*document, "txtUL1"), (QStringList{words, words}));
    EXPECT_EQ(Printed(*document, "2txtUT"), QStringList{words});
    EXPECT_EQ(hvtest::layout::DocumentFindings(*document).join('\n').toStdString(), "");
  }
}

// A grid whose block cannot be made (a free grid without its results) is
// left out and named; the other grid's block and the rest of the report stay.
TEST_F(GridValues, OneGridsFailureLeavesTheRestOfTheReport) {
  auto broken = FreeGrid(*project_);
  auto grid = *project_->Grids()->Add();
  Check(grid->Type(hvLinearGrid));
  Check(grid->SpaceX(1));
  Check(grid->CountX(2));
  Check(grid->Calculation(hvIlluminance, true));
  Check(grid->IncreaseResult_(7, hvIlluminance, 0, 1));
  Check(broken->RemoveResults_());
  SectionBuilders builders;
  builders.context = context_;
  ReportComposition composition(builders);
  auto master = builders.Factory().Make("rptProject", builders.context);
  std::int32_t top = 0;
  bool page = false;
  const QString cfg = QString::number((*project_->Configurations()->Item(0))->ID());
  for (std::int32_t g : {0, 1}) {
    host_.values = "ILVALUES_" + cfg + '#' + QString::number((*project_->Grids()->Item(g))->ID());
    composition.SettingReportOfGridView(*master, host_, *project_, 0, g, -1, {}, hvIlluminance, "Illuminance", "IL",
                                        top, page);
  }
  ASSERT_EQ(builders.leftOut.size(), 1);
  const QString named = "Grid (" + QString::number(broken->ID()) + ") : Illuminance : ";
  EXPECT_TRUE(builders.leftOut[0].startsWith(named)) << builders.leftOut[0].toStdString();
  const auto document = RunFixed(*master);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "2txtV"), QStringList{"7.00 "});
}

}  // namespace
}  // namespace hv::reports::test
