// The solution printout's sections that read the search themselves, run
// alone on the report layer's page model over batches made in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"
#include "report/report_support.h"
#include "support/printout_stand_ins.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/rpt_search_sections.h"
#include "varizove/report/rpt_solutions_cen.h"
#include "varizove/report/section_factory.h"

// Readable lists in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace hv::reports::test {
namespace {

using report::test::RunFixed;
using report::test::TextsOf;

void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

class SearchSections : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    batch_ = hv::StandardBatch::Create();
    context_.batch = batch_.get();
  }
  void AddLuminaire(const char16_t* matrix, const char16_t* description, float flux, float mf) {
    auto fixture = hv::Fixture::Create();
    Check(fixture->Matrix(std::u16string(matrix)));
    Check(fixture->Description(std::u16string(description)));
    Check(fixture->Flux(flux));
    Check(fixture->MF(mf));
    Check(batch_->Fixtures()->Append_(false, fixture.get()));
  }
  std::shared_ptr<const report::Document> Run(const QString& name) {
    auto section = Sections().Make(name, context_);
    return RunFixed(*section);
  }

  std::shared_ptr<hv::StandardBatch> batch_;
  SectionContext context_;
};

TEST_F(SearchSections, VariationRangesPrintAsHeldInMetresAndDegrees) {
  Check(batch_->Spacings()->Set(30, 40, 2.5f));
  Check(batch_->Heights()->Set(10, 10, 0));
  Check(batch_->Overhangs()->Set(-1.5f, 0, 0.25f));
  Check(batch_->Inclinations()->Set(0, 15, 5));
  const hvUnit unit = hv::EngineSetting().Unit();
  Check(hv::EngineSetting().Unit(hvFeet));
  const auto document = Run(kStandardBatch2);
  Check(hv::EngineSetting().Unit(unit));
  EXPECT_TRUE(document->errors.empty());
  const struct {
    const char* row;
    QStringList values;
    const char* unitField;
    const char* unit;
    const char* caption;
  } rows[] = {{"Spacing", {"30.000 ", "40.000 ", "2.500 "}, "txtUnit1", "m", "Spacing :"},
              {"Height", {"10.000 ", "10.000 ", "0.000 "}, "txtUnit2", "m", "Height :"},
              {"Overhang", {"-1.500 ", "0.000 ", "0.250 "}, "txtUnit3", "m", "Overhang :"},
              {"Inclination", {"0.0 ", "15.0 ", "5.0 "}, "lblDegree", "°", "Inclination :"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    const QString row = QLatin1String(r.row);
    EXPECT_EQ(TextsOf(*document, "txtMin" + row) + TextsOf(*document, "txtMax" + row) +
                  TextsOf(*document, "txtStep" + row),
              r.values);
    EXPECT_EQ(TextsOf(*document, r.unitField), QStringList{QString::fromUtf8(r.unit)});
    EXPECT_EQ(TextsOf(*document, "lbl" + row), QStringList{r.caption});
  }
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Luminaires"});
  EXPECT_EQ(TextsOf(*document, "lblStep"), QStringList{"Step"});
  SavePage(*document, 0, "search_ranges");
}

TEST_F(SearchSections, AVariationListOfFreeValuesIsARefusedRead) {
  Check(batch_->Spacings()->Free(true));
  const auto document = Run(kStandardBatch2);
  ASSERT_EQ(document->errors.size(), 1u);
  EXPECT_EQ(document->errors[0].report, kStandardBatch2);
  EXPECT_EQ(document->errors[0].event, "Format");
  // Without a search there is nothing to read either.
  context_.batch = nullptr;
  EXPECT_EQ(Run(kStandardBatch2)->errors.size(), 1u);
  EXPECT_EQ(Run(kFixtures)->errors.size(), 1u);
}

TEST_F(SearchSections, LuminairesOfTheSearchInCollectionOrder) {
  const auto empty = Run(kFixtures);
  EXPECT_TRUE(empty->errors.empty());
  EXPECT_EQ(TextsOf(*empty, "lblFixtures"), QStringList{"Description of the Luminaires"});
  EXPECT_EQ(TextsOf(*empty, "lblMF"), QStringList{"MF"});
  EXPECT_TRUE(TextsOf(*empty, "txtMatrix").isEmpty());

  AddLuminaire(u"B-20", u"Second lantern", 750, 0.8f);
  AddLuminaire(u"A-10", u"First lantern", 12500.04f, 0.855f);
  AddLuminaire(u"C-30", u"Third lantern", 5000, 1);
  const auto document = Run(kFixtures);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "txtMatrix"), (QStringList{"B-20", "A-10", "C-30"}));
  EXPECT_EQ(TextsOf(*document, "txtDescription"),
            (QStringList{"Second lantern", "First lantern", "Third lantern"}));
  EXPECT_EQ(TextsOf(*document, "txtFlux"), (QStringList{"750.0", "12500.0", "5000.0"}));
  EXPECT_EQ(TextsOf(*document, "txtMF"), (QStringList{"0.80", "0.86", "1.00"}));
  // No short bar in each row before the flux.
  for (const auto& page : document->pages)
    for (const auto& item : page.items)
      EXPECT_FALSE(std::holds_alternative<report::LineItem>(item) &&
                   std::get<report::LineItem>(item).style->source.band == QLatin1String("Detail"));
  SavePage(*document, 0, "search_luminaires");
}

// The luminaires' names: the catalogue's print whole; longer ones are
// shortened to the room the page gives the column, and still read apart.
TEST_F(SearchSections, LuminaireNamesPrintWholeOrApart) {
  AddLuminaire(u"GenericRoadWide", u"Generic road", 10700, 0.8f);
  AddLuminaire(u"GenericRoadNarrow", u"Generic road", 6600, 0.8f);
  AddLuminaire(u"HIGHWAY LANTERN 250 W HPS ASYM NARROW", u"Highway lantern", 25000, 0.8f);
  AddLuminaire(u"HIGHWAY LANTERN 250 W HPS ASYM WIDE", u"Highway lantern", 25000, 0.8f);
  const auto document = Run(kFixtures);
  EXPECT_TRUE(document->errors.empty());
  const QStringList names = TextsOf(*document, "txtMatrix");
  ASSERT_EQ(names.size(), 4);
  EXPECT_EQ(names[0], "GenericRoadWide");
  EXPECT_EQ(names[1], "GenericRoadNarrow");
  // The column takes the page's room first, so the long names keep their
  // beginning up to the word where they part, and still print apart.
  for (const QString& shortened : {names[2], names[3]}) {
    EXPECT_TRUE(shortened.startsWith("HIGHWAY LANTERN 250 W HPS ASYM ") && shortened.endsWith(QChar(0x2026)))
        << shortened.toStdString();
  }
  EXPECT_NE(names[2], names[3]);
  SavePage(*document, 0, "search_luminaires_long_names");
}

TEST_F(SearchSections, EveryFactoryHandsOutTheBuiltSections) {
  EXPECT_TRUE(dynamic_cast<rptFixtures*>(Sections().Make(kFixtures, context_).get()));
  EXPECT_TRUE(dynamic_cast<rptStandardBatch2*>(Sections().Make(kStandardBatch2, context_).get()));
  const SectionFactory made;
  EXPECT_TRUE(dynamic_cast<rptFixtures*>(made.Make(kFixtures, context_).get()));
  EXPECT_TRUE(dynamic_cast<rptSolutionsCEN2*>(made.Make(kSolutionsCEN2, context_).get()));
  // The printout's own tests put stand-ins of known height in their place.
  const SectionFactory standIns = hvtest::PrintoutStandIns();
  EXPECT_FALSE(dynamic_cast<rptFixtures*>(standIns.Make(kFixtures, context_).get()));
  EXPECT_EQ(standIns.Make(kFixtures, context_)->DesignedHeight(),
            hvtest::StandInHeight(hvtest::StandInLines(kFixtures)));
}

// ------------------------------------------------------------ solution lists

class SolutionLists : public SearchSections {
 protected:
  void SetUp() override {
    SearchSections::SetUp();
    context_.RetrieveIndex = [this](std::int32_t row) {
      return row >= 1 && row <= static_cast<std::int32_t>(order_.size()) ? order_[row - 1] : 0;
    };
    for (const auto& [code, decimals] :
         {std::pair{hvPrecisionLU, 2}, std::pair{hvPrecisionPE, 0}, std::pair{hvPrecisionIL, 0},
          std::pair{hvPrecisionTI, 0}, std::pair{hvPrecisionSR, 2}}) {
      kept_.emplace_back(code, *hv::EngineSetting().Precision(code));
      Check(hv::EngineSetting().Precision(code, decimals));
    }
  }
  void TearDown() override {
    for (const auto& [code, decimals] : kept_) Check(hv::EngineSetting().Precision(code, decimals));
    SearchSections::TearDown();
  }
  // A batch of `type` with `lanes` lanes, one luminaire and `count`
  // solutions: solution i has spacing 30 + i, Uo 0.4 and is met without
  // tolerance unless i is odd; the solutions window lists them backwards.
  void Searched(hvStandardType type, std::int32_t lanes, std::int32_t count) {
    Check(batch_->Type(type));
    if (type != hvBS3Standard) Check(batch_->CountLanes(lanes));
    AddLuminaire(u"M-1", u"Lantern", 750, 0.8f);
    batch_->ResetRecalculate(false);  // as after a search
    auto solutions = *batch_->Solutions();
    order_.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      auto solution = *solutions->Add();
      solution->Spacing_(30.0f + static_cast<float>(i));
      solution->Uo_(0.4f);
      solution->EMin_(8);
      solution->EAve_(20);
      solution->IndexOfFixture_(0);
      solution->WithoutTolerance_(i % 2 == 0);
      for (std::int32_t k = 0; k < std::min(lanes, 6); ++k)
        (void)solution->Ul_(k, 0.5f + 0.1f * static_cast<float>(k));
      order_.insert(order_.begin(), i);
    }
  }
  std::vector<std::int32_t> order_;
  std::vector<std::pair<hvPrecisionCode, std::int32_t>> kept_;
};

TEST_F(SolutionLists, RowsFollowTheWindowsOrderUpToTheLimit) {
  Searched(hvBS3Standard, 0, 120);
  const struct {
    std::int32_t limit;
    int solutions;
    int rows;
    const char* title;
    bool warning;
  } cases[] = {{-1, 120, 120, "Solutions", false},
               {50, 120, 50, "Solutions (50/120)", true},
               {120, 120, 120, "Solutions", false},
               {50, 30, 30, "Solutions", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    while ((*batch_->Solutions())->Count() > c.solutions)
      Check((*batch_->Solutions())->Remove(c.solutions));
    order_.clear();
    for (int i = c.solutions - 1; i >= 0; --i) order_.push_back(i);
    context_.settings.MaxIterations = c.limit;
    const auto document = Run(kSolutionsBS3);
    EXPECT_TRUE(document->errors.empty());
    const QStringList spacings = TextsOf(*document, "txtSpace");
    ASSERT_EQ(spacings.size(), c.rows);
    // The window lists the solutions backwards: its first row is the last one.
    EXPECT_EQ(spacings.first(), QStringLiteral("%1.000 ").arg(30 + c.solutions - 1));
    // The list's title heads each of its pages with its captions.
    const QStringList titles = TextsOf(*document, "lblSolutions");
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.count(QString::fromLatin1(c.title)), titles.size());
    EXPECT_EQ(TextsOf(*document, "lblWarning").isEmpty(), !c.warning);
  }
  // Sorted otherwise, printed otherwise.
  std::reverse(order_.begin(), order_.end());
  const auto sorted = Run(kSolutionsBS3);
  EXPECT_EQ(TextsOf(*sorted, "txtSpace").first(), "30.000 ");
  SavePage(*sorted, 0, "solutions_bs3");
}

TEST_F(SolutionLists, OptionalColumnsCloseUpFromTheAnchor) {
  // Where a row leaves room before the page's edge, the matrix column is
  // 1000 twips wider than laid out: the flux stands that much further on.
  const auto lefts = [](const report::Document& document, const char* control) {
    const auto items = report::test::ItemsOf<report::TextItem>(document, control);
    return items.empty() ? -1
                         : static_cast<int>(
                               std::lround(items.front().item->Rect().left() - report::test::kLeft));
  };
  const struct {
    const char* what;
    hvStandardType type;
    std::int32_t lanes;
    bool twoDirections, viewSR;
    const char* section;
    std::vector<std::pair<const char*, int>> expected;  // -1: not printed
    int anchor;  // where the packed columns start
  } cases[] = {
      {"CIE, two lanes",
       hvCIE30_2Standard,
       2,
       false,
       false,
       "rptSolutionsCIE",
       {{"Ul1", 3000},
        {"Ul2", 3430},
        {"Ul3", -1},
        {"LAve2", -1},
        {"EMin", 3860},
        {"EAve", 4410},
        {"EUo", 4960},
        {"TI", 5400},
        {"SR", -1},
        {"Matrix", 5760},
        {"Flux", 7460},
        {"Space", 70}},
       3000},
      {"CIE, everything",
       hvCIE30_2Standard,
       6,
       true,
       true,
       "rptSolutionsCIE",
       // The flux caption with its unit needs more than 400 twips: the row
       // passes the page, the matrix gives up what it can and the packed
       // part prints a little smaller (the row checks below).
       {{"Ul1", 3000}, {"Space", 70}},
       3000},
      {"BS2 without SR",
       hvBS2Standard,
       2,
       false,
       false,
       "rptSolutionsBS2",
       {{"SR", -1}, {"Matrix", 4880}, {"Flux", 6730}},
       4880},
      {"BS2 with SR",
       hvBS2Standard,
       2,
       false,
       true,
       "rptSolutionsBS2",
       {{"SR", 4880}, {"Matrix", 5460}, {"Flux", 7310}},
       4880},
      {"BS10, three lanes",
       hvBS10Standard,
       3,
       false,
       true,
       "rptSolutionsBS10",
       {{"Ul1", 3540},
        {"Ul2", 4020},
        {"Ul3", 4500},
        {"Ul4", -1},
        {"LAve2", 4980},
        {"Uo2", 5560},
        {"UlH", 6040},
        {"TI", 6520},
        {"Matrix", 7000},
        {"Flux", 8880}},
       3540},
      {"BS10, eight lanes print six",
       hvBS10Standard,
       8,
       false,
       false,
       "rptSolutionsBS10",
       {{"Ul6", 5940}, {"LAve2", 6420}},
       3540},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    batch_ = hv::StandardBatch::Create();
    context_.batch = batch_.get();
    Searched(c.type, c.lanes, 1);
    if (c.twoDirections) Check(batch_->DrivingDirections(hvTwoDirections));
    batch_->ResetRecalculate(false);
    context_.settings.ViewSR = c.viewSR;
    const auto document = Run(QLatin1String(c.section));
    EXPECT_TRUE(document->errors.empty());
    for (const auto& [name, left] : c.expected) {
      EXPECT_EQ(
          lefts(*document, (QStringLiteral("lbl") + QLatin1String(name)).toLatin1().constData()),
          left)
          << name;
      // The matrix name stands a little in, clear of the number before it.
      const int inset = left >= 0 && QLatin1String(name) == QLatin1String("Matrix") ? 60 : 0;
      EXPECT_EQ(
          lefts(*document, (QStringLiteral("txt") + QLatin1String(name)).toLatin1().constData()),
          left + inset)
          << name;
    }
    // MF follows the flux column, grown to its caption with the unit.
    ExpectPackedRow(*document, c.anchor);
  }
}

TEST_F(SolutionLists, NumbersGreyRowsAndAnEmptyList) {
  Searched(hvBS2Standard, 2, 2);
  Check(hv::EngineSetting().Precision(hvPrecisionPE, 2));
  auto document = Run(kSolutionsBS2);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "txtUo"), (QStringList{"0.40", "0.40"}));
  EXPECT_EQ(TextsOf(*document, "txtUl"), (QStringList{"0.50", "0.50"}));  // the first lane only
  EXPECT_EQ(TextsOf(*document, "txtSpace"), (QStringList{"31.000 ", "30.000 "}));
  EXPECT_EQ(TextsOf(*document, "txtMF"), (QStringList{"0.80 ", "0.80 "}));
  // The window's first row is solution 1, met only within the tolerances.
  const auto colours = [&](const char* control) {
    std::vector<QColor> found;
    for (const auto& p : report::test::ItemsOf<report::TextItem>(*document, control))
      found.push_back(p.item->style->color);
    return found;
  };
  const std::vector<QColor> rows{QColor(128, 128, 128), QColor(Qt::black)};
  EXPECT_EQ(colours("txtSpace"), rows);
  EXPECT_EQ(colours("txtUl"), rows);
  EXPECT_EQ(colours("txtMatrix"), rows);
  EXPECT_EQ(colours("lblSpace"), std::vector<QColor>{QColor(Qt::black)});

  // SR on: a solution the search gave no ratio prints an empty cell.
  (*(*batch_->Solutions())->Item(0))->SR_(0.354f);
  (*(*batch_->Solutions())->Item(1))->SR_(-1);
  context_.settings.ViewSR = true;
  document = Run(kSolutionsBS2);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "txtSR"), QStringList{"0.35"});
  EXPECT_EQ(TextsOf(*document, "lblSR"), QStringList{"SR"});
  SavePage(*document, 0, "solutions_bs2");

  batch_ = hv::StandardBatch::Create();
  context_.batch = batch_.get();
  Searched(hvCIE30_2Standard, 2, 1);
  Check(hv::EngineSetting().Precision(hvPrecisionPE, 0));
  document = Run(kSolutionsCIE);
  EXPECT_EQ(TextsOf(*document, "txtSpace"), QStringList{"30.000"});
  // One decimal finer than the whole-percent requirements, whatever the settings' 0.
  EXPECT_EQ(TextsOf(*document, "txtEUo"), QStringList{"40.0"});
  SavePage(*document, 0, "solutions_cie");

  Check((*batch_->Solutions())->RemoveAll());
  order_.clear();
  document = Run(kSolutionsCIE);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "lblSolutions"), QStringList{"Solutions"});
  EXPECT_TRUE(TextsOf(*document, "txtSpace").isEmpty());
}

}  // namespace
}  // namespace hv::reports::test
