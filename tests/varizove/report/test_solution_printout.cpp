// Whole solution printouts of a CEN 2004 search run by the engine: the
// program's sections under the master report, the rows in the order of a
// solutions list sorted by a column, written to PDF through the printout's
// file question and read back with poppler's pdfinfo; pages saved as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/image_list.h"
#include "report/report_support.h"
#include "support/recording_sink.h"
#include "support/report_layout_check.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "tests/support/scripted_presenter.h"
#include "tests/varizove/report/report_fixture.h"
#include "tests/varizove/report/standard_report_fixture.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/solutions/frm_solutions_model.h"
#include "support/picture_folder.h"

namespace hv::reports::test {
namespace {

using report::test::ItemsOf;
using report::test::TextsOf;

void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

int PdfPages(const std::string& file) {
  const auto info = hvtest::Shell("pdfinfo '" + file + "' 2>/dev/null");
  const auto at = info.out.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 6));
}

class SolutionPrintout : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    const std::string folder = std::string(HV_TEST_DATA) + "/calculation/";
    Check(hv::EngineSetting().MatrixPath(hvROADFormat, hv::Text(hv::Utf8ToUtf16(folder))));
    for (int i = 0; i < RoadPictureKeys().size(); ++i) {
      QPixmap picture(25, 25);
      picture.fill(KeyColour(i));
      Check(images_.Add(RoadPictureKeys()[i], picture));
    }
    values_.ilsButton = &images_;
    values_.RetrieveIndex = [this](std::int32_t row) {
      return varizove::solutions::RetrieveIndex(grid_, row);
    };
  }

  // A two-lane CEN 2004 road searched over 10 spacings, 3 heights and 2
  // overhangs with two luminaires: 120 solutions, none refused by a
  // constraint that does not apply.
  void Search() { Search(hvCEN2004Standard, 43); }

  // A two-lane road of `type` on the test's reflection table, searched over
  // the spacings from 25 m to `lastSpacing` every 2 m, 3 heights and 2
  // overhangs with two luminaires; each standard's own arrangement, central
  // reserve and hard shoulder where it asks for them.
  void Search(hvStandardType type, float lastSpacing) {
    batch_ = hv::StandardBatch::Create();
    Check(batch_->Type(type));
    if (type == hvBS3Standard) {
      Check(batch_->RoadWidth(7.0f));
    } else {
      Check(batch_->CountLanes(2));
      Check(batch_->LaneWidth(3.5f));
    }
    switch (type) {
      case hvBS10Standard:
        Check(batch_->Arrangement(hvTwin));
        Check(batch_->CentralReserve(2.0f));
        Check(batch_->Emergency(1.0f));
        break;
      default:
        Check(batch_->Arrangement(hvSingleSidedRight));
        break;
    }
    if (type == hvCENStandard || type == hvCIE140Standard || type == hvCEN2004Standard)
      Check(batch_->Calculation_(hvSTDLuminance | hvSTDTI | hvSTDHorizontalIlluminance));
    if (type != hvBS3Standard) {
      auto surface = *batch_->RoadSurface();
      Check(surface->Number(hv::Text(u"rtable")));
      Check(surface->Qo(0.07f));
    }
    for (const char* table : {"isotropic.mat", "beam.mat"}) {
      auto fixture = hv::Fixture::Create();
      Check(fixture->Format(hvMATFormat));
      Check(
          fixture->Filename(hv::Utf8ToUtf16(std::string(HV_TEST_DATA) + "/calculation/" + table)));
      Check(fixture->Flux(8));
      Check(batch_->Fixtures()->Append_(false, fixture.get()));
    }
    Check(batch_->Spacings()->Set(25, lastSpacing, 2));
    Check(batch_->Heights()->Set(8, 10, 1));
    Check(batch_->Overhangs()->Set(-1, 0, 1));
    Check(batch_->Inclinations()->Set(0, 0, 0));
    if (requirements_) requirements_(*batch_->Constraint());
    Check(batch_->Calculate());
  }

  // The solutions list of the batch, sorted by average luminance, highest
  // first, as the user would sort the window (by average illuminance when
  // the search gives no luminance).
  void SortByLuminance() {
    namespace s = varizove::solutions;
    const auto inputs = s::ReadColumnInputs(*batch_);
    ASSERT_TRUE(inputs.ok());
    const auto columns = *s::SolutionColumns(*inputs, false);
    s::WriteColumns(grid_, columns, [](std::int32_t id) { return mdlGlobal::UIText(id); });
    Check(s::WriteRows(grid_, columns, *batch_));
    // A search without luminance (BS 5489 part 3) by its average illuminance.
    auto lAve = std::find_if(columns.begin(), columns.end(), [](const auto& column) {
      return column.quantity == s::Quantity::LAve;
    });
    if (lAve == columns.end())
      lAve = std::find_if(columns.begin(), columns.end(),
                          [](const auto& column) { return column.quantity == s::Quantity::EAve; });
    ASSERT_NE(lAve, columns.end());
    s::SortAndLimit(grid_, lAve->number, false, -1);
  }

  lifecycle::PrintoutContext Printout() const {
    lifecycle::PrintoutContext context;
    context.values = values_;
    return context;
  }

  hvtest::SettingsScope scope_;
  // What the search's constraint requires, set before it runs; none: nothing.
  std::function<void(hv::Constraint&)> requirements_;
  std::shared_ptr<hv::StandardBatch> batch_;
  hv::widgets::ImageList images_;
  hv::widgets::SpreadModel grid_;
  SectionContext values_;
  hvtest::TempFolder folder_;
  hvtest::RecordingSink sink_;
};

// The pages a section's control printed on.
std::set<int> PagesOf(const report::Document& document, const char* control,
                      const QString& section) {
  std::set<int> pages;
  for (const auto& p : ItemsOf<report::TextItem>(document, control, section)) pages.insert(p.page);
  return pages;
}

TEST_F(SolutionPrintout, ASortedSearchPrintsToPdfWithItsListsFromANewPage) {
  Search();
  ASSERT_EQ((*batch_->Solutions())->Count(), 120);
  SortByLuminance();

  const auto master = lifecycle::BuildSolutionPrintout(*batch_, Sections(), values_);
  const auto document = report::RunReport(*master);
  for (const auto& error : document->errors)
    ADD_FAILURE() << error.report.toStdString() << ": " << error.description.toStdString();

  // The luminance list starts on a new page after the luminaires and runs
  // over several pages; the illuminance list follows it directly.
  const std::set<int> fixtures = PagesOf(*document, "txtMatrix", kFixtures);
  const std::set<int> list = PagesOf(*document, "txtN", kSolutionsCEN1);
  ASSERT_FALSE(fixtures.empty());
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(*list.begin(), *fixtures.rbegin() + 1);
  const auto lastRow = ItemsOf<report::TextItem>(*document, "txtN", kSolutionsCEN1).back();
  // Its title and captions start it, and repeat on every page it goes on to.
  const auto second = ItemsOf<report::TextItem>(*document, "lblSolutions", kSolutionsCEN2);
  ASSERT_EQ(second.size(), PagesOf(*document, "txtN", kSolutionsCEN2).size());
  EXPECT_TRUE(
      second[0].page > lastRow.page ||
      (second[0].page == lastRow.page && second[0].item->Rect().top() > lastRow.item->Rect().top()));
  EXPECT_GE(PagesOf(*document, "txtN", kSolutionsCEN2).size(), 2u);

  // Rows 1 to 120 in the list's order: the spacing of each row is that of
  // the solution the sorted list shows there.
  QStringList numbers, spacings;
  for (std::int32_t row = 1; row <= 120; ++row) {
    numbers << QString::number(row);
    const auto solution =
        *(*batch_->Solutions())->Item(varizove::solutions::RetrieveIndex(grid_, row));
    spacings << QStringLiteral("%1.000 ").arg(static_cast<int>(solution->Spacing()));
  }
  EXPECT_EQ(TextsOf(*document, "txtN", kSolutionsCEN1), numbers);
  EXPECT_EQ(TextsOf(*document, "txtSpace", kSolutionsCEN1), spacings);
  EXPECT_EQ(TextsOf(*document, "txtSpace", kSolutionsCEN2), spacings);
  QList<double> luminances;
  for (const QString& text : TextsOf(*document, "txtLAve", kSolutionsCEN1))
    luminances << text.toDouble();
  ASSERT_EQ(luminances.size(), 120);
  EXPECT_TRUE(std::is_sorted(luminances.rbegin(), luminances.rend()));
  EXPECT_GT(luminances.front(), luminances.back());

  for (int page : {0, *list.begin(), document->PageCount() - 1})
    SavePage(*document, page, ("solution_printout_page" + std::to_string(page + 1)).c_str());

  // The same printout through the program's PDF output: every page written,
  // nothing to warn of.
  hv::testing::ScriptedPresenter presenter;
  const std::string file = folder_.File("solutions.pdf");
  presenter.AnswerFile(QString::fromStdString(file));
  lifecycle::PrintSolutions(lifecycle::kToPdf, *batch_, Printout());
  EXPECT_EQ(PdfPages(file), document->PageCount());
  EXPECT_TRUE(sink_.shown.empty());
}

// Every page of the printouts of a search of each list's standard, in
// English and in the two languages with the longest texts: each text whole
// in its box, no two texts over each other or run together, every picture
// filling its frame. The pages are saved as
// pictures/report-pages/solutions-<list>-<language>-p<N>.png.
TEST_F(SolutionPrintout, EveryPageIsLaidOutForAReaderInEachLanguage) {
  const struct {
    const char* name;
    hvStandardType type;
    float lastSpacing;
    const QString& list;
  } searches[] = {
      {"CEN", hvCEN2004Standard, 43, kSolutionsCEN1},
      {"CIE", hvCIE30_2Standard, 31, kSolutionsCIE},
      {"BS2", hvBS2Standard, 31, kSolutionsBS2},
      {"BS3", hvBS3Standard, 31, kSolutionsBS3},
      {"BS10", hvBS10Standard, 31, kSolutionsBS10},
  };
  const QString folder = QString::fromStdString(hvtest::PictureFile("report-pages"));
  QDir().mkpath(folder);
  for (const auto& search : searches) {
    SCOPED_TRACE(search.name);
    Search(search.type, search.lastSpacing);
    SortByLuminance();
    for (const char* language : {"UK", "IT", "DE"}) {
      SCOPED_TRACE(language);
      ASSERT_TRUE(mdlGlobal::CreateReportLanguage(language, HV_BIN_DIR).ok());
      const auto master = lifecycle::BuildSolutionPrintout(*batch_, Sections(), values_);
      const auto document = report::RunReport(*master);
      EXPECT_TRUE(document->errors.empty());
      // The list prints rows; pictures of the pages up to the list's first
      // and of the last.
      const std::set<int> list = PagesOf(*document, "txtSpace", search.list);
      ASSERT_FALSE(list.empty());
      for (std::size_t n = 0; n < document->pages.size(); ++n) {
        const QString page =
            QStringLiteral("solutions-%1-%2-p%3").arg(QLatin1String(search.name), QLatin1String(language)).arg(n + 1);
        const QStringList findings = hvtest::layout::PageFindings(document->pages[n]);
        EXPECT_TRUE(findings.isEmpty()) << page.toStdString() << ":\n"
                                        << findings.join(QLatin1Char('\n')).toStdString();
        if (n <= static_cast<std::size_t>(*list.begin()) || n + 1 == document->pages.size()) {
          EXPECT_TRUE(report::PageImage(document->pages[n], document->pageSize, 96)
                          .save(folder + QLatin1Char('/') + page + QStringLiteral(".png")));
        }
      }
    }
  }
}

// Requirements typed with three decimals print as typed in the constraint's
// section, not at the settings' precision; the figures compared with them
// print a decimal finer still, and every column of every list keeps apart
// from its neighbours on every page, in a long language too.
TEST_F(SolutionPrintout, RequirementsOfThreeDecimalsPrintAsTypedAndNoFigureRunsIntoAnother) {
  requirements_ = [](hv::Constraint& c) {
    Check(c.Applicable(true));
    Check(c.Uo(hv::Variant(20.125f)));
    Check(c.Ul(hv::Variant(20.125f)));
    Check(c.EUo(hv::Variant(10.125f)));
    Check(c.SR(hv::Variant(0.125f)));
  };
  values_.settings.ViewSR = true;
  const struct {
    const char* name;
    hvStandardType type;
    float lastSpacing;
    const QString& list;
    const char* uniformity;  // a list's column compared with a requirement
  } searches[] = {
      {"CEN", hvCEN2004Standard, 43, kSolutionsCEN1, "txtUl1"},
      {"CIE", hvCIE30_2Standard, 31, kSolutionsCIE, "txtUo"},
      {"BS2", hvBS2Standard, 31, kSolutionsBS2, "txtUl"},
      {"BS10", hvBS10Standard, 31, kSolutionsBS10, "txtUo"},
  };
  for (const auto& search : searches) {
    SCOPED_TRACE(search.name);
    Search(search.type, search.lastSpacing);
    SortByLuminance();
    for (const char* language : {"UK", "HU"}) {
      SCOPED_TRACE(language);
      ASSERT_TRUE(mdlGlobal::CreateReportLanguage(language, HV_BIN_DIR).ok());
      const auto master = lifecycle::BuildSolutionPrintout(*batch_, Sections(), values_);
      const auto document = report::RunReport(*master);
      EXPECT_TRUE(document->errors.empty());
      // The requirement as typed, whatever the settings' precision.
      EXPECT_TRUE(TextsOf(*document, "txtUo", kStandardBatch3).contains(QStringLiteral("20.125 ")))
          << TextsOf(*document, "txtUo", kStandardBatch3).join(QLatin1Char('|')).toStdString();
      // The figures four decimals long: 20.125 is read against 20.1249 and 20.1251.
      const QStringList figures = TextsOf(*document, search.uniformity, search.list);
      ASSERT_FALSE(figures.isEmpty());
      for (const QString& figure : figures)
        EXPECT_EQ(figure.size() - figure.indexOf(QLatin1Char('.')) - 1, 4) << figure.toStdString();
      for (std::size_t n = 0; n < document->pages.size(); ++n) {
        const QStringList findings = hvtest::layout::PageFindings(document->pages[n]);
        EXPECT_TRUE(findings.isEmpty()) << "page " << n + 1 << ":\n" << findings.join(QLatin1Char('\n')).toStdString();
      }
      const std::set<int> pages = PagesOf(*document, "txtSpace", search.list);
      ASSERT_FALSE(pages.empty());
      const QString folder = QString::fromStdString(hvtest::PictureFile("report-pages"));
      QDir().mkpath(folder);
      EXPECT_TRUE(report::PageImage(document->pages[static_cast<std::size_t>(*pages.begin())], document->pageSize, 96)
                      .save(folder + QStringLiteral("/solutions-3-decimals-%1-%2.png")
                                         .arg(QLatin1String(search.name), QLatin1String(language))));
    }
  }
}

// The search rounds a figure before it compares it with its requirement:
// with SR to one decimal and uniformities to whole percent, 0.46 passes an
// SR of 0.5 and 39.6 % a Uo of 40 %. The list prints such a figure one
// decimal finer than its requirement on a marked background, and says under
// its rows what the mark means; a figure that meets its requirement outright
// (0.5, 40.0) or fails it even rounded (0.44, 39.4) is not marked, and a
// list without a marked figure says nothing.
TEST_F(SolutionPrintout, AFigureMetOnlyOnceRoundedIsMarkedAndTheListSaysSo) {
  Check(hv::EngineSetting().Precision(hvPrecisionSR, 1));
  Check(hv::EngineSetting().Precision(hvPrecisionPE, 0));
  for (const bool anyRounded : {true, false}) {
    SCOPED_TRACE(anyRounded);
    batch_ = hv::StandardBatch::Create();
    Check(batch_->Type(hvCIE30_2Standard));
    Check(batch_->CountLanes(2));
    Check(batch_->LaneWidth(3.5f));
    Check(batch_->Arrangement(hvSingleSidedRight));
    auto surface = *batch_->RoadSurface();
    Check(surface->Number(hv::Text(u"rtable")));
    auto fixture = hv::Fixture::Create();
    Check(fixture->Matrix(hv::Text(u"iso")));
    Check(fixture->Flux(8));
    Check(batch_->Fixtures()->Append_(false, fixture.get()));
    Check(batch_->Constraint()->Applicable(true));
    Check(batch_->Constraint()->SR(hv::Variant(0.5f)));
    Check(batch_->Constraint()->Uo(hv::Variant(40.0f)));
    // The solutions as a finished search leaves them.
    batch_->ResetRecalculate(false);
    const float uo[] = {39.6f, 40.0f, 39.4f};
    const float sr[] = {0.46f, 0.5f, 0.44f};
    for (int i = 0; i < 3; ++i) {
      auto solution = hv::Solution::Create();
      solution->Spacing_(30.0f + i);
      solution->Height_(10);
      solution->Uo_(anyRounded || i != 0 ? uo[i] : 41.0f);
      solution->SR_(anyRounded || i != 0 ? sr[i] : 0.6f);
      solution->WithoutTolerance_(true);
      solution->IndexOfFixture_(0);
      ASSERT_TRUE((*batch_->Solutions())->Add(solution).ok());
    }
    SectionContext values = values_;
    values.settings.ViewSR = true;
    values.RetrieveIndex = [](std::int32_t row) { return row - 1; };
    const auto master = lifecycle::BuildSolutionPrintout(*batch_, Sections(), values);
    const auto document = report::RunReport(*master);
    EXPECT_TRUE(document->errors.empty());
    const QColor mark(255, 240, 160);
    const auto marked = [&](const char* control) {
      int count = 0;
      // A one-line value prints its background with it.
      for (const auto& text : ItemsOf<report::TextItem>(*document, control, kSolutionsCIE))
        if (text.item->style->Framed() && text.item->style->fill == mark) ++count;
      return count;
    };
    EXPECT_EQ(marked("txtUo"), anyRounded ? 1 : 0);
    EXPECT_EQ(marked("txtSR"), anyRounded ? 1 : 0);
    if (anyRounded) {
      EXPECT_EQ(TextsOf(*document, "txtUo", kSolutionsCIE), (QStringList{"39.6", "40.0", "39.4"}));
      EXPECT_EQ(TextsOf(*document, "txtSR", kSolutionsCIE), (QStringList{"0.46", "0.50", "0.44"}));
      EXPECT_EQ(TextsOf(*document, "lblRounded", kSolutionsCIE),
                QStringList{"Meets its requirement only after rounding"});
    } else {
      EXPECT_TRUE(TextsOf(*document, "lblRounded", kSolutionsCIE).isEmpty());
    }
  }
}

TEST_F(SolutionPrintout, AMissingRoadPictureWarnsOnceAndTheRestIsWritten) {
  Search();
  SortByLuminance();
  values_.batch = batch_.get();
  const hv::widgets::ImageList none;
  values_.ilsButton = &none;

  const auto document =
      report::RunReport(*lifecycle::BuildSolutionPrintout(*batch_, Sections(), values_));
  ASSERT_FALSE(document->errors.empty());
  for (const auto& error : document->errors) EXPECT_EQ(error.report, kStandardBatch);
  EXPECT_EQ(TextsOf(*document, "txtN", kSolutionsCEN1).size(), 120);

  hv::testing::ScriptedPresenter presenter;
  const std::string file = folder_.File("warned.pdf");
  presenter.AnswerFile(QString::fromStdString(file));
  lifecycle::PrintSolutions(lifecycle::kToPdf, *batch_, Printout());
  EXPECT_EQ(PdfPages(file), document->PageCount());
  EXPECT_EQ(sink_.shown, (hvtest::Messages{{lifecycle::SolutionsFailedText(), mdlGlobal::kWarning}}));
}

}  // namespace
}  // namespace hv::reports::test
