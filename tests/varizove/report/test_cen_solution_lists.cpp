// The luminance and illuminance lists of the EN 13201, CIE 140 and CEN 2004
// searches, run alone on the report layer's page model over batches made in
// the test, rows in the order a solutions window gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/report/fonts.h"
#include "report/report_support.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/rpt_solutions_cen.h"
#include "varizove/report/section_factory.h"

// Readable lists in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace hv::reports::test {
namespace {

using report::test::ItemsOf;
using report::test::RunFixed;
using report::test::TextsOf;

void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

// What a solution holds in these tests; every other value is 0.
struct Values {
  float spacing = 30, lAve = 0, uo = 0, ul1 = 0, ul2 = 0, ti = 0;
  float lAve2 = 0, uo2 = 0, ulH = 0, ti2 = 0;
  float eMin = 0, eAve = 0, veMin = 0, ceMin2 = 0;
  float sr = -1;  // below 0: the search gave no ratio
  bool exact = true;
};

class CENLists : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    context_.RetrieveIndex = [this](std::int32_t row) {
      return row >= 1 && row <= static_cast<std::int32_t>(order_.size()) ? order_[row - 1] : 0;
    };
    for (const auto& [code, decimals] :
         {std::pair{hvPrecisionLU, 2}, std::pair{hvPrecisionPE, 2}, std::pair{hvPrecisionIL, 0},
          std::pair{hvPrecisionTI, 0}, std::pair{hvPrecisionSR, 2}, std::pair{hvPrecisionHS, 1},
          std::pair{hvPrecisionHC, 1}})
      Check(hv::EngineSetting().Precision(code, decimals));
  }

  // A batch of `type` calculating `calculation` (set as is: TI without
  // luminance stays so), searched into one solution per entry of `values`
  // on one luminaire. The window lists them in `order`.
  void Searched(hvStandardType type, std::int32_t calculation, std::int32_t lanes,
                bool hardShoulder, const std::vector<Values>& values,
                std::vector<std::int32_t> order = {}) {
    batch_ = hv::StandardBatch::Create();
    context_.batch = batch_.get();
    Check(batch_->Type(type));
    Check(batch_->CountLanes(lanes));
    Check(batch_->Calculation_(calculation));
    if (hardShoulder) Check(batch_->HasAEmergency(true));
    auto fixture = hv::Fixture::Create();
    Check(fixture->Matrix(std::u16string(u"M-7")));
    Check(fixture->Flux(750));
    Check(fixture->MF(0.8f));
    Check(batch_->Fixtures()->Append_(false, fixture.get()));
    batch_->ResetRecalculate(false);  // as after a search
    auto solutions = *batch_->Solutions();
    for (const Values& v : values) {
      auto s = *solutions->Add();
      s->Spacing_(v.spacing);
      s->LAve_(v.lAve);
      s->Uo_(v.uo);
      Check(s->Ul_(0, v.ul1));
      Check(s->Ul_(1, v.ul2));
      s->TI_(v.ti);
      s->LAve2_(v.lAve2);
      s->Uo2_(v.uo2);
      s->Ul2_(v.ulH);
      s->TI2_(v.ti2);
      s->EMin_(v.eMin);
      s->EAve_(v.eAve);
      s->VEMin_(v.veMin);
      s->CEMin2_(v.ceMin2);
      s->SR_(v.sr);
      s->IndexOfFixture_(0);
      s->WithoutTolerance_(v.exact);
    }
    order_ = order;
    if (order_.empty())
      for (std::int32_t i = 0; i < static_cast<std::int32_t>(values.size()); ++i)
        order_.push_back(i);
  }
  std::shared_ptr<const report::Document> Run(const QString& name) {
    auto section = Sections().Make(name, context_);
    return RunFixed(*section);
  }

  hvtest::SettingsScope scope_;
  std::shared_ptr<hv::StandardBatch> batch_;
  SectionContext context_;
  std::vector<std::int32_t> order_;
};

// The left edge (from the margin) of the first item a control printed; -1
// when it printed nothing.
int LeftOf(const report::Document& document, const QString& control) {
  const auto items = ItemsOf<report::TextItem>(document, control);
  return items.empty()
             ? -1
             : static_cast<int>(std::lround(items.front().item->Rect().left() - report::test::kLeft));
}

std::vector<QColor> ColoursOf(const report::Document& document, const QString& control) {
  std::vector<QColor> found;
  for (const auto& p : ItemsOf<report::TextItem>(document, control)) found.push_back(p.item->style->color);
  return found;
}

constexpr std::int32_t L = hvSTDLuminance, T = hvSTDTI, S = hvSTDSR, H = hvSTDHorizontalIlluminance,
                       V = hvSTDVerticalIlluminance, HS = hvSTDHemiSpheric, C = hvSTDHemiCylindric;

TEST_F(CENLists, ColumnsCloseUpByWhatTheSearchCalculates) {
  // Where a row leaves room before the page's edge, the matrix column is
  // 1000 twips wider than laid out: the flux stands that much further on.
  // Every column printed gives a value, so its field and caption both print.
  Values all;
  all.lAve = all.uo = all.ul1 = all.ul2 = all.ti = all.lAve2 = all.uo2 = all.ulH = all.ti2 = 1;
  all.eMin = all.eAve = all.veMin = all.ceMin2 = all.sr = 1;
  const struct {
    const char* what;
    hvStandardType type;
    std::int32_t calculation, lanes;
    bool hardShoulder, viewSR;
    const char* section;
    std::vector<std::pair<const char*, int>> expected;  // -1: not printed
  } cases[] = {
      {"CEN, luminance and TI, SR computed but not viewed, two lanes",
       hvCENStandard,
       L | T | S,
       2,
       false,
       false,
       "rptSolutionsCEN1",
       {{"N", 30},
        {"Space", 530},
        {"Overhang", 2130},
        {"LAve", 2630},
        {"Uo", 3180},
        {"Ul1", 3580},
        {"Ul2", 3980},
        {"Ul3", -1},
        {"TI", 4380},
        {"SR", -1},
        {"Matrix", 4780},
        {"Flux", 6580}}},
      {"SR viewed but not computed",
       hvCENStandard,
       L,
       1,
       false,
       true,
       "rptSolutionsCEN1",
       {{"Ul1", 3580}, {"TI", -1}, {"SR", -1}, {"Matrix", 3980}}},
      {"TI without luminance",
       hvCENStandard,
       T,
       2,
       false,
       false,
       "rptSolutionsCEN1",
       {{"LAve", -1},
        {"Uo", -1},
        {"Ul1", -1},
        {"TI", 2630},
        {"Matrix", 3030},
        {"Flux", 4830}}},
      {"CEN 2004 with a hard shoulder, everything",
       hvCEN2004Standard,
       L | T | S,
       6,
       true,
       true,
       "rptSolutionsCEN1",
       {{"Ul6", 5580},
        {"TI", 5980},
        {"SR", 6380},
        {"LAveH", 6780},
        {"UoH", 7340},
        {"UlH", 7790},
        {"TIH", 8240},
        {"Matrix", 8670},
        // The row fills the page: MF ends at its right edge, 10368.
        {"MF", 9968}}},
      {"CEN 2004 with a hard shoulder, TI only",
       hvCEN2004Standard,
       T,
       2,
       true,
       false,
       "rptSolutionsCEN1",
       {{"TI", 2630}, {"LAveH", -1}, {"UoH", -1}, {"UlH", -1}, {"TIH", 3030}, {"Matrix", 3460}}},
      {"CEN 2004 without a hard shoulder, eight lanes print six",
       hvCEN2004Standard,
       L | T,
       8,
       false,
       false,
       "rptSolutionsCEN1",
       {{"Ul6", 5580}, {"TI", 5980}, {"LAveH", -1}, {"TIH", -1}, {"Matrix", 6380}}},
      {"CIE 140 never has a hard shoulder",
       hvCIE140Standard,
       L | T | S,
       1,
       false,
       true,
       "rptSolutionsCEN1",
       {{"Ul1", 3580},
        {"Ul2", -1},
        {"TI", 3980},
        {"SR", 4380},
        {"LAveH", -1},
        {"TIH", -1},
        {"Matrix", 4780}}},
      {"vertical illuminance beside luminance",
       hvCENStandard,
       L | V,
       2,
       false,
       false,
       "rptSolutionsCEN2",
       {{"N", 30},
        {"Overhang", 2130},
        {"EMin", -1},
        {"EUo", -1},
        {"EVMin", 2630},
        {"EVAve", 3190},
        {"EHMin", -1},
        {"ESMin", -1},
        {"Matrix", 3740},
        {"Flux", 5540}}},
      {"every illuminance",
       hvCENStandard,
       H | V | HS | C,
       2,
       false,
       false,
       "rptSolutionsCEN2",
       {{"EMin", 2630},
        // The captions from "EhsAve" on need more than their 550 twips
        // with a thin space, and the uniformity is 540 wide for "100.00":
        // the columns grow, the matrix gives up what it can, and the row
        // from the anchor on prints a little smaller to end at the page's
        // edge (the checks of every case below).
        }},
      {"semi-cylindrical only",
       hvCIE140Standard,
       C,
       2,
       false,
       false,
       "rptSolutionsCEN2",
       {{"EMin", -1}, {"ESMin", 2630}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Searched(c.type, c.calculation, c.lanes, c.hardShoulder, {all});
    context_.settings.ViewSR = c.viewSR;
    const auto document = Run(QLatin1String(c.section));
    EXPECT_TRUE(document->errors.empty()) << document->errors.front().description.toStdString();
    for (const auto& [name, left] : c.expected) {
      EXPECT_EQ(LeftOf(*document, QStringLiteral("lbl") + QLatin1String(name)), left) << name;
      // The matrix name stands a little in, clear of the number before it.
      const int inset = left >= 0 && QLatin1String(name) == QLatin1String("Matrix") ? 60 : 0;
      EXPECT_EQ(LeftOf(*document, QStringLiteral("txt") + QLatin1String(name)), left + inset) << name;
    }
    ExpectPackedRow(*document, 2630);
    // The flux column is as wide as its caption with room on either side
    // (at least the layout's 500), MF follows it directly and the row stays
    // on the page.
    const auto flux = ItemsOf<report::TextItem>(*document, QStringLiteral("lblFlux"));
    const auto mf = ItemsOf<report::TextItem>(*document, QStringLiteral("lblMF"));
    ASSERT_EQ(flux.size(), 1u);
    ASSERT_EQ(mf.size(), 1u);
    const QRectF box = flux[0].item->Clip();
    const double ink = report::DefaultMeasurer()->Width(flux[0].item->text, flux[0].item->style->font);
    EXPECT_GE(box.width() + 1, std::max(500.0, ink + 2 * 20));  // a twip of rounding
    EXPECT_EQ(LeftOf(*document, QStringLiteral("lblMF")), std::lround(box.right() - report::test::kLeft));
    EXPECT_EQ(LeftOf(*document, QStringLiteral("txtFlux")), LeftOf(*document, QStringLiteral("lblFlux")));
    EXPECT_LE(mf[0].item->Clip().right() - report::test::kLeft, 10368 + 0.5);
  }
}

TEST_F(CENLists, LuminanceRowsAreNumberedInPrintedOrderAndGreyWithinTolerance) {
  // The window shows the fifth solution first (met exactly), then the fourth
  // (met within the tolerances only).
  std::vector<Values> values(5);
  for (int i = 0; i < 5; ++i) {
    Values& v = values[static_cast<std::size_t>(i)];
    v.spacing = 30.0f + static_cast<float>(i);
    v.lAve = 1.5f;
    v.uo = 0.4f;
    v.ul1 = 0.5f;
    v.ul2 = 0.625f;
    v.ti = 12.4f;
    v.lAve2 = 0.75f;
    v.uo2 = 0.35f;
    v.ulH = 0.45f;
    v.ti2 = 9;
    v.exact = i % 2 == 0;
  }
  values[4].sr = 0.5f;
  Searched(hvCEN2004Standard, L | T | S, 2, true, values, {4, 3, 0});
  context_.settings.ViewSR = true;
  context_.settings.MaxIterations = 2;
  const auto document = Run(kSolutionsCEN1);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "lblSolutions"), QStringList{"Solutions (2/5)"});
  EXPECT_EQ(TextsOf(*document, "lblWarning"),
            QStringList{"The number of printed solutions is limited by a user defined option"});
  const struct {
    const char* control;
    QStringList texts;
  } cells[] = {
      {"lblN", {"#"}},
      {"lblLAveH", {"LAveH"}},
      {"lblTIH", {"TIH"}},
      {"txtN", {"1", "2"}},
      {"txtSpace", {"34.000 ", "33.000 "}},
      {"txtLAve", {"1.50", "1.50"}},
      {"txtUo", {"0.40", "0.40"}},
      // Left-hand driving, the batch's default: lane 2 lies along the
      // lane-centre grid made first, whose Ul the solution keeps first.
      {"txtUl2", {"0.50", "0.50"}},
      {"txtTI", {"12", "12"}},
      {"txtSR", {"0.50"}},  // the fourth solution has no ratio: an empty cell
      {"txtUoH", {"0.35", "0.35"}},
      {"txtTIH", {"9", "9"}},
      {"txtMatrix", {"M-7", "M-7"}},
      {"txtFlux", {"750.0 ", "750.0 "}},
      {"txtMF", {"0.80 ", "0.80 "}},
  };
  for (const auto& c : cells) EXPECT_EQ(TextsOf(*document, c.control), c.texts) << c.control;

  const std::vector<QColor> rows{QColor(Qt::black), QColor(128, 128, 128)};
  for (const char* control : {"txtSpace", "txtLAve", "txtUl1", "txtUl2", "txtTI", "txtLAveH",
                              "txtUlH", "txtTIH", "txtMatrix", "txtMF"})
    EXPECT_EQ(ColoursOf(*document, control), rows) << control;
  // The row number and the captions keep their black.
  EXPECT_EQ(ColoursOf(*document, "txtN"), (std::vector<QColor>{Qt::black, Qt::black}));
  EXPECT_EQ(ColoursOf(*document, "lblLAveH"), std::vector<QColor>{Qt::black});
  SavePage(*document, 0, "solutions_cen_luminance");
}

TEST_F(CENLists, IlluminanceListWorksOutItsOwnUniformity) {
  Values v;
  v.exact = false;
  v.eMin = 8;
  v.eAve = 20;
  v.veMin = 3;
  v.ceMin2 = 1.75f;
  Values noMean = v;
  noMean.eAve = 0;
  Values tinyMean = v;
  tinyMean.eMin = 1;
  tinyMean.eAve = 0.0001f;  // "0.0001 or less" divides by nothing
  Values small = v;
  small.eMin = 1;
  small.eAve = 3;
  Searched(hvCENStandard, H | V | C, 2, false, {v, noMean, tinyMean, small});
  Check(hv::EngineSetting().Precision(hvPrecisionPE, 0));
  const auto document = Run(kSolutionsCEN2);
  EXPECT_TRUE(document->errors.empty());
  // 1 / 3 x 100 = 33.33...; the EUo the engine would give is not read.
  // Uniformities one decimal finer than their whole-percent requirements.
  EXPECT_EQ(TextsOf(*document, "txtEUo"), (QStringList{"40.0", "33.3"}));
  EXPECT_EQ(TextsOf(*document, "txtEAve"), (QStringList{"20", "0", "0", "3"}));
  EXPECT_EQ(TextsOf(*document, "txtEVMin"), (QStringList{"3", "3", "3", "3"}));
  EXPECT_EQ(TextsOf(*document, "txtESMin2"), (QStringList{"1.8", "1.8", "1.8", "1.8"}));
  EXPECT_EQ(TextsOf(*document, "lblESMin2"), QStringList{"EscMin2"});
  EXPECT_EQ(TextsOf(*document, "lblEVMin"), QStringList{"EVMin"});
  EXPECT_EQ(TextsOf(*document, "txtN"), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(TextsOf(*document, "lblSolutions"), QStringList{"Solutions"});
  EXPECT_TRUE(TextsOf(*document, "lblWarning").isEmpty());
  const std::vector<QColor> grey(4, QColor(128, 128, 128));
  for (const char* control : {"txtEMin", "txtESMin2", "txtESAve2", "txtFlux"})
    EXPECT_EQ(ColoursOf(*document, control), grey) << control;
  SavePage(*document, 0, "solutions_cen_illuminance");
}

TEST_F(CENLists, RefusedSolutionsPrintTheHeaderAndOneError) {
  Values v;
  v.lAve = 1;
  Searched(hvCENStandard, L | H, 2, false, {v, v});
  EXPECT_TRUE(dynamic_cast<rptSolutionsCEN1*>(Sections().Make(kSolutionsCEN1, context_).get()));
  EXPECT_TRUE(dynamic_cast<rptSolutionsCEN2*>(Sections().Make(kSolutionsCEN2, context_).get()));
  // A change after the search: the batch awaits a new one.
  Check(batch_->Spacings()->Set(20, 30, 5));
  ASSERT_FALSE(batch_->Solutions().ok());
  for (const QString& name : {kSolutionsCEN1, kSolutionsCEN2}) {
    SCOPED_TRACE(name.toStdString());
    const auto document = Run(name);
    ASSERT_EQ(document->errors.size(), 1u);
    EXPECT_EQ(document->errors[0].report, name);
    EXPECT_EQ(document->errors[0].event, "ReportStart");
    EXPECT_EQ(TextsOf(*document, "lblSolutions"), QStringList{"Solutions"});
    EXPECT_EQ(TextsOf(*document, "lblSpace"), QStringList{"Space"});
    EXPECT_TRUE(TextsOf(*document, "txtN").isEmpty());
  }
}

}  // namespace
}  // namespace hv::reports::test
