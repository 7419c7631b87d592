// The solution printout's sections that read the search themselves, run
// alone on the report layer's page model over batches made in the test.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"
#include "report/report_support.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/rpt_search_sections.h"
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
  SavePage(*document, 0, "search_luminaires");
}

TEST_F(SearchSections, OnlyTheProgramsFactoryHandsOutTheBuiltSections) {
  EXPECT_TRUE(dynamic_cast<rptFixtures*>(Sections().Make(kFixtures, context_).get()));
  EXPECT_TRUE(dynamic_cast<rptStandardBatch2*>(Sections().Make(kStandardBatch2, context_).get()));
  // A factory made anew, as the printout's own tests use, keeps the stand-ins.
  const SectionFactory standIns;
  EXPECT_FALSE(dynamic_cast<rptFixtures*>(standIns.Make(kFixtures, context_).get()));
  EXPECT_EQ(standIns.Make(kFixtures, context_)->DesignedHeight(),
            StandInHeight(StandInLines(kFixtures)));
}

}  // namespace
}  // namespace hv::reports::test
