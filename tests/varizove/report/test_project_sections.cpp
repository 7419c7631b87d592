// The observer, configuration, luminaire-group and document sections of the
// project report, run alone on the report layer's page model over small
// engine projects whose results the tests write themselves.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "report/report_support.h"
#include "support/report_layout_check.h"
#include "support/temp_folder.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/rpt_group_tables.h"
#include "varizove/report/section_factory.h"

// Readable lists in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace hv::reports::test {
namespace {

using hvtest::TempFolder;
using report::Document;
using report::ImageItem;
using report::TextItem;
using report::test::ItemsOf;
using report::test::kLeft;
using report::test::RunFixed;
using report::test::TextsOf;

// ASSERT_TRUE may stand only in a function that returns void, and it leaves that function alone. A
// failed status is therefore recorded as a fatal failure, but the test that called Check goes on
// with its next statement.
void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

// A run with the report's own fonts, as the page is printed.
std::shared_ptr<const Document> RunWithFonts(report::Report& section) {
  // The separators are given here, so the figures on the page don't hang on what the options hold
  // by default. This run serves the tests that ask whether words fit their column; the others go
  // through RunFixed.
  report::RunOptions options;
  options.separators = hv::display::NumberSeparators{".", ","};
  return report::RunReport(section, options);
}

// The design lefts of the controls `control` printed (its page item's left
// less the page margin).
std::vector<int> LeftsOf(const Document& document, const QString& control) {
  // One entry for each printed item, in the order ItemsOf returns them, so a band printed twice
  // gives two lefts and a hidden control an empty list. Rounding takes out the fraction that the
  // floating-point page coordinates may carry.
  std::vector<int> lefts;
  for (const auto& placed : ItemsOf<TextItem>(document, control))
    lefts.push_back(static_cast<int>(std::lround(placed.item->Rect().left() - kLeft)));
  return lefts;
}
// The design tops of a control of a one-band section.
int TopOf(const Document& document, const QString& control) {
  // Only the first printed item is measured. The -1 for a control that did not print is the same
  // -1 the case tables use for "hidden", so both can be compared directly.
  const auto items = ItemsOf<TextItem>(document, control);
  return items.empty()
             ? -1
             : static_cast<int>(std::lround(items.front().item->Rect().top() - report::test::kTop));
}

// Gives each test an empty project and known precisions. A test fills the project through
// Configuration, Observer and Group, writes figures with Results, then asks Make for a section and
// runs it. Sections reach the project through context_. Indexes given to a section (iCfg, iObs,
// iDir) count from 0 in the order things were added, while the printed numbers in brackets count
// from 1.
class ProjectSections : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    // Any configuration a new project brings along is removed, so the first one a test adds has
    // index 0 and the counts in the expected rows hold.
    project_ = hv::Project::Create();
    while (project_->Configurations()->Count() > 0) Check(project_->Configurations()->Remove(0));
    context_.project = project_;
    // The expected texts rest on these decimals: two for VL, none for TI and one for GR, so a TI
    // of 7.46 prints "7" and a GR of 3 prints "3.0".
    for (const auto& [code, decimals] :
         {std::pair{hvPrecisionVL, 2}, std::pair{hvPrecisionTI, 0}, std::pair{hvPrecisionGR, 1}}) {
      // The old precision must be read before the next line overwrites it, since TearDown puts
      // back what is kept here. The setting belongs to the engine and not to this project, so it
      // would otherwise outlast the test.
      kept_.emplace_back(code, *hv::EngineSetting().Precision(code));
      Check(hv::EngineSetting().Precision(code, decimals));
    }
  }
  // GoogleTest calls this even after a fatal failure in the test body. It restores the values
  // found before SetUp, so a test may change a precision on its way, as the one with a TI of two
  // decimals does.
  void TearDown() override {
    for (const auto& [code, decimals] : kept_) Check(hv::EngineSetting().Precision(code, decimals));
    TextLibraries::TearDown();
  }

  // Without a description the configuration keeps the one it was created with, which the sections
  // print as "Configuration" followed by its number.
  std::shared_ptr<hv::Configuration> Configuration(bool enabled = true,
                                                   const char16_t* description = nullptr) {
    auto configuration = *project_->Configurations()->Add();
    Check(configuration->Enabled(enabled));
    if (description) Check(configuration->Description(std::u16string(description)));
    return configuration;
  }
  // An observer at (x, y, z) computing `codes`, looking along `directions`.
  std::shared_ptr<hv::FullObserver> Observer(std::int32_t codes, std::vector<float> directions,
                                             float x = 10, float y = -3.5f, float z = 1.5f) {
    auto observer = *project_->Observers()->Add();
    Check(observer->SetPosition(x, y, z));
    // Everything is switched off first, so the observer computes exactly `codes` whatever a new
    // one starts with. With `codes` 0 nothing is switched on again, which is the case where every
    // value column is hidden.
    Check(observer->Calculation(hvVLForTI | hvTI | hvGR | hvVLForGR, false));
    if (codes) Check(observer->Calculation(codes, true));
    // Directions a new observer may already have are dropped, so that direction index d is the
    // d-th entry of `directions`.
    Check(observer->RemoveAll());
    for (float direction : directions) Check(observer->Add(direction));
    return observer;
  }
  // VL, TI and GR of every direction d and configuration c: base + 10 c + d.
  void Results(hv::FullObserver& observer, float vl, float ti, float gr) {
    for (std::int32_t c = 0; c < project_->Configurations()->Count(); ++c) {
      for (std::int32_t d = 0; d < observer.Count(); ++d) {
        Check(observer.SetResult_(vl + 10 * c + d, hvVLForTI, c, d));
        Check(observer.SetResult_(ti + 10 * c + d, hvTI, c, d));
        Check(observer.SetResult_(gr + 10 * c + d, hvGR, c, d));
      }
    }
  }
  // A group of `kind` with a luminaire numbered `matrix`.
  std::shared_ptr<hv::GroupLuminaires> Group(hv::Configuration& configuration, hvGroupType kind,
                                             const char16_t* matrix, float x = 0, float y = 0,
                                             float z = 8) {
    // The start point is set for every kind, free groups included. A null `matrix` leaves the
    // fixture without a number, which the tables print as a row with no matrix text.
    auto group = *configuration.GroupsLuminaires()->Add();
    Check(group->Type(kind));
    Check((*group->StartPoint())->SetPosition(x, y, z));
    if (matrix) Check((*group->Fixture())->Matrix(std::u16string(matrix)));
    return group;
  }
  // Members are set after the section is made and before it is run, in the order given. The cast
  // is to a reference, so a report that is not a Section throws std::bad_cast here instead of
  // running with its members unset.
  report::ReportPtr<> Make(const QString& name,
                           std::vector<std::pair<QString, QVariant>> members = {}) {
    auto section = Sections().Make(name, context_);
    for (const auto& [member, value] : members)
      dynamic_cast<Section&>(*section).SetMember(member, value);
    return section;
  }

  // The same object context_ points to, so what a test adds after SetUp is there for the sections.
  std::shared_ptr<hv::Project> project_;
  // A test that needs other settings, such as the folder of pictures, changes them here before it
  // calls Make.
  SectionContext context_;
  // The precisions found at SetUp, one pair for each code that SetUp changes.
  std::vector<std::pair<hvPrecisionCode, std::int32_t>> kept_;
};

// ------------------------------------------------------------ observer tables

TEST_F(ProjectSections, ComputedQuantitiesFillTheValueColumnsFromTheLeftInHeaderAndRows) {
  // Two configurations make header and rows tell apart: a visible column is expected once in the
  // header and twice in the rows.
  Configuration();
  Configuration();
  // The columns stand 880 apart, and a hidden quantity gives its place to the next. With VL and GR
  // alone, GR moves from 6420 to 5540, where TI would have been.
  const struct {
    std::int32_t codes;
    int vl, ti, gr;  // the design left of each column, -1 hidden
  } cases[] = {
      {hvVLForTI | hvTI | hvGR, 4660, 5540, 6420},
      {hvVLForTI | hvTI, 4660, 5540, -1},
      {hvVLForTI | hvGR, 4660, -1, 5540},
      {hvVLForTI, 4660, -1, -1},
      {hvTI | hvGR, -1, 4660, 5540},
      {hvTI, -1, 4660, -1},
      {hvGR, -1, -1, 4660},
      {0, -1, -1, -1},
  };
  for (const auto& c : cases) {
    // Earlier observers go first, so the one added for this case is again the observer that iObs 0
    // names.
    SCOPED_TRACE(c.codes);
    while (project_->Observers()->Count() > 0) Check(project_->Observers()->Remove(0));
    auto observer = Observer(c.codes, {90});
    Results(*observer, 1, 2, 3);
    auto section = Make("rptObserverCfg", {{"iObs", 0}, {"iDir", 0}});
    const auto document = RunFixed(*section);
    EXPECT_TRUE(document->errors.empty());
    const std::pair<const char*, int> columns[] = {{"VL", c.vl}, {"TI", c.ti}, {"GR", c.gr}};
    for (const auto& [name, left] : columns) {
      // A hidden column is expected as an empty list, which also fails if the control prints
      // anywhere at all.
      const std::vector<int> header = left < 0 ? std::vector<int>{} : std::vector<int>{left};
      const std::vector<int> rows = left < 0 ? std::vector<int>{} : std::vector<int>{left, left};
      EXPECT_EQ(LeftsOf(*document, QStringLiteral("lbl") + name), header) << name;
      EXPECT_EQ(LeftsOf(*document, QStringLiteral("txt") + name), rows) << name;
    }
  }
}

TEST_F(ProjectSections, ObserverPerConfigurationListsTheEnabledOnesWithTheirOwnValues) {
  Configuration();
  // The disabled configuration stands between two enabled ones, so a row that counted only the
  // printed configurations would show up in both its number and its values.
  Configuration(false);
  Configuration(true, u"Town centre");
  auto observer = Observer(hvTI | hvGR, {0, 89.6f});
  Results(*observer, 0, 2, 3);
  // iDir 1 is the second direction, 89.6. The float nearest to it is not exactly 89.6, so the
  // title below also shows that the figure is rounded for printing.
  auto section = Make("rptObserverCfg", {{"iObs", 0}, {"iDir", 1}});
  auto document = RunFixed(*section);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "txtDirection"), QStringList{"Direction at 89.6"});
  EXPECT_EQ(TextsOf(*document, "lblConfiguration"), QStringList{"Configuration"});
  // Configurations 0 and 2, direction 1: TI 2 + 10 c + 1, GR 3 + 10 c + 1.
  EXPECT_EQ(TextsOf(*document, "txtDescription"),
            (QStringList{"Configuration (1)", "Town centre (3)"}));
  // For configuration 2 and direction 1 TI is 2 + 20 + 1 = 23. The disabled configuration would
  // have given 13, which must not appear.
  EXPECT_EQ(TextsOf(*document, "txtTI"), (QStringList{"3", "23"}));
  EXPECT_EQ(TextsOf(*document, "txtGR"), (QStringList{"4.0", "24.0"}));

  // With every configuration disabled there are no rows, but the section still prints its
  // direction title and reports the direction of the new iDir, 0.
  for (std::int32_t c = 0; c < 3; ++c)
    Check((*project_->Configurations()->Item(c))->Enabled(false));
  section = Make("rptObserverCfg", {{"iObs", 0}, {"iDir", 0}});
  document = RunFixed(*section);
  EXPECT_TRUE(TextsOf(*document, "txtDescription").isEmpty());
  EXPECT_EQ(TextsOf(*document, "txtDirection"), QStringList{"Direction at 0"});
}

TEST_F(ProjectSections, ObserverOfTheOnlyConfigurationListsItsDirections) {
  Configuration();
  // This observer only takes index 0. The one under test is then iObs 1 and must be labelled (2),
  // which a label using the plain index would get wrong.
  Observer(hvTI, {0});
  auto observer = Observer(hvVLForTI | hvTI, {0, 180});
  // 0.125 is exact in binary, so two decimals meet a true half, and the expected 0.13 pins that it
  // is rounded up.
  Check(observer->SetResult_(0.125f, hvVLForTI, 0, 0));
  Check(observer->SetResult_(7.46f, hvTI, 0, 0));
  Check(observer->SetResult_(0.5f, hvVLForTI, 0, 1));
  Check(observer->SetResult_(12, hvTI, 0, 1));
  auto section = Make("rptObserverMonoCfg", {{"iObs", 1}});
  auto document = RunFixed(*section);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "lblObserver"),
            QStringList{"Observer (2) (Position : 10.000, -3.500, 1.500)"});
  EXPECT_EQ(TextsOf(*document, "txtDescription"),
            (QStringList{"Direction at 0", "Direction at 180"}));
  EXPECT_EQ(TextsOf(*document, "txtVL"), (QStringList{"0.13", "0.50"}));
  EXPECT_EQ(TextsOf(*document, "txtTI"), (QStringList{"7", "12"}));
  // GR is not among the codes of this observer, so its column prints nothing, although VL and TI
  // do.
  EXPECT_TRUE(TextsOf(*document, "txtGR").isEmpty());

  // The values follow the precision of their quantity; the label its description.
  Check(hv::EngineSetting().Precision(hvPrecisionTI, 2));
  Check(observer->Description(std::u16string(u"North kerb")));
  // The section is a temporary that ends with this statement; the document it returns is held on
  // its own and can be read afterwards.
  document = RunFixed(*Make("rptObserverMonoCfg", {{"iObs", 1}}));
  EXPECT_EQ(TextsOf(*document, "lblObserver"),
            QStringList{"North kerb (2) (Position : 10.000, -3.500, 1.500)"});
  EXPECT_EQ(TextsOf(*document, "txtTI"), (QStringList{"7.46", "12.00"}));
  SavePage(*document, 0, "observer_directions");

  // Without directions the section still runs without error: the column captions print and no row
  // follows.
  Check(observer->RemoveAll());
  document = RunFixed(*Make("rptObserverMonoCfg", {{"iObs", 1}}));
  EXPECT_TRUE(document->errors.empty());
  EXPECT_TRUE(TextsOf(*document, "txtDescription").isEmpty());
  EXPECT_EQ(TextsOf(*document, "lblTI"), QStringList{"TI"});
}

TEST_F(ProjectSections, AFailingReadEndsItsRowAndIndexesThatAreGoneAreRefused) {
  Configuration();
  Configuration();
  Configuration();
  auto observer = Observer(hvTI, {0});
  Results(*observer, 0, 2, 0);
  // The observer holds no results for the third configuration.
  Check(observer->RemoveResult_(2));
  auto document = RunFixed(*Make("rptObserverCfg", {{"iObs", 0}, {"iDir", 0}}));
  EXPECT_EQ(TextsOf(*document, "txtDescription").size(), 3);
  // The failed row keeps the value the row before left in its field.
  EXPECT_EQ(TextsOf(*document, "txtTI"), (QStringList{"2", "12", "12"}));
  // One failing row gives one error and does not stop the run. The error names the report, band
  // and event it arose in.
  ASSERT_EQ(document->errors.size(), 1u);
  EXPECT_EQ(document->errors[0].report, "rptObserverCfg");
  EXPECT_EQ(document->errors[0].band, "Detail");
  EXPECT_EQ(document->errors[0].event, "Format");

  // The project holds one observer with one direction and three configurations. Thus iObs 1 and
  // iCfg 3 are exactly one past the end, the others lie further out or below zero. What is asked
  // of each is an error in the document and not a crash or a silent page.
  for (const auto& [name, members] :
       std::vector<std::pair<QString, std::vector<std::pair<QString, QVariant>>>>{
           {"rptObserverCfg", {{"iObs", 3}, {"iDir", 0}}},
           {"rptObserverCfg", {{"iObs", 0}, {"iDir", 4}}},
           {"rptObserverMonoCfg", {{"iObs", 1}}},
           {"rptSummaryObserverClc", {{"iCfg", 5}}},
           {"rptConfiguration", {{"iCfg", 3}}},
           {"rptGroupLinear", {{"iCfg", -2}}}}) {
    SCOPED_TRACE(name.toStdString());
    document = RunFixed(*Make(name, members));
    EXPECT_FALSE(document->errors.empty());
  }
}

// ------------------------------------------------------------ observers summary

// No printout writes a number with the plain single's text, seven digits of
// whatever the engine gave back: a direction kept in radians prints
// 9.999999 that way. The printouts write directions through the one text
// every window shows them with, and no figure through the plain text.
TEST(PrintedFigures, NoPrintoutWritesAPlainSinglesText) {
  // The source root is two levels above the test data folder. This test reads the sources as text,
  // so it needs neither a project nor the fixture.
  const std::filesystem::path root = std::filesystem::path(HV_TEST_DATA).parent_path().parent_path();
  QStringList plain;
  // Counts the uses of the proper direction text. Without it, a scan that met no printout source
  // would find nothing plain and pass.
  int directions = 0;
  for (const char* folder : {"varizove/report", "varizove/lifecycle/printouts", "catalog/keeper"})
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      QFile file(QString::fromStdString(entry.path().string()));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path();
      const QString source = QString::fromUtf8(file.readAll());
      directions += static_cast<int>(source.count(QStringLiteral("DirectionFigure(")));
      const QString call = QStringLiteral("SingleText(");
      for (qsizetype at = source.indexOf(call); at >= 0; at = source.indexOf(call, at + 1)) {
        // The match must start a name. A longer name that merely ends in SingleText is skipped,
        // while a call behind a space, a bracket or "::" counts. The search works on raw text, so
        // a call written in a comment counts as well.
        if (at > 0 && (source.at(at - 1).isLetterOrNumber() || source.at(at - 1) == QLatin1Char('_'))) continue;
        plain << QStringLiteral("%1:%2").arg(QString::fromStdString(entry.path().filename().string())).arg(source.left(at).count(QLatin1Char('\n')) + 1);
      }
    }
  EXPECT_GT(directions, 0) << "the printouts write their directions through DirectionFigure";
  EXPECT_TRUE(plain.isEmpty()) << plain.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ProjectSections, SummaryRowsOfQuantitiesNobodyComputesAreHiddenAndTheRestMovesUp) {
  Configuration();
  // Each quantity has a block of a minimum and a maximum row. The blocks start at 60, 680 and 1290
  // when all show; without VL, TI starts at 60 and GR at 680. GR alone therefore takes the top
  // place.
  const struct {
    std::int32_t codes;
    int vl, ti, gr;  // top of the minimum row, -1 hidden
  } cases[] = {{hvVLForTI | hvTI | hvGR, 60, 680, 1290},
               {hvTI | hvGR, -1, 60, 680},
               {hvVLForTI | hvGR, 60, -1, 680},
               {hvGR, -1, -1, 60},
               {0, -1, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    while (project_->Observers()->Count() > 0) Check(project_->Observers()->Remove(0));
    auto observer = Observer(c.codes, {0});
    // The configuration has no luminaire, so a visible GR prints words in place of a figure. Only
    // the places of the controls are compared here.
    Results(*observer, 1, 2, 3);
    const auto document = RunFixed(*Make("rptSummaryObserverClc", {{"iCfg", 0}}));
    EXPECT_TRUE(document->errors.empty());
    const std::pair<const char*, int> rows[] = {{"VL", c.vl}, {"TI", c.ti}, {"GR", c.gr}};
    for (const auto& [name, top] : rows) {
      const QString q = QString::fromLatin1(name);
      // The five controls of a minimum row must move or hide together, otherwise a caption would
      // stand beside another quantity's value.
      for (const QString& control :
           {"txtObserver" + q + "Min", "lbl" + q + "Min", "txt" + q + "Min",
            "lbl" + q + "DirectionMin", "txt" + q + "DirectionMin"})
        EXPECT_EQ(TopOf(*document, control), top) << control.toStdString();
      // The maximum row lies 270 below its minimum row wherever the block has moved to: for VL at
      // 60 it is at 330.
      EXPECT_EQ(TopOf(*document, "lbl" + q + "Max"), top < 0 ? -1 : top + 270) << name;
    }
  }
}

// A configuration without a luminaire has no glare to rate: its GR rows
// name the observer and direction but print the value as not computed; a
// group with a luminaire brings the figures back. VL and TI stay figures.
TEST_F(ProjectSections, SummaryPrintsTheGlareRatingOfAnUnlitConfigurationAsNotComputed) {
  auto configuration = Configuration();
  auto observer = Observer(hvVLForTI | hvTI | hvGR, {0, 90});
  // With directions 0 and 90 this gives TI 2 and 3 and GR 3 and 4. The GR figures are thus present
  // in the observer, and printing the words is the section's own decision.
  Results(*observer, 1, 2, 3);
  // With the report's own fonts: the words fit the value's column.
  const auto unlit = RunWithFonts(*Make("rptSummaryObserverClc", {{"iCfg", 0}}));
  EXPECT_TRUE(unlit->errors.empty());
  // (On one line or two, as the column's width takes it.)
  EXPECT_EQ(TextsOf(*unlit, "txtGRMin").join(' '), "Not computed");
  EXPECT_EQ(TextsOf(*unlit, "txtGRMax").join(' '), "Not computed");
  // The extreme is still sought among the stored figures: 4 is the highest and belongs to
  // direction 90, although the value itself is replaced by words.
  EXPECT_EQ(TextsOf(*unlit, "txtGRDirectionMax"), QStringList{"90"});
  EXPECT_EQ(TextsOf(*unlit, "txtTIMax"), QStringList{"3"});

  // The group is the only change before the second run. The observer's results stay as they were,
  // so the figures that return are the same 3 and 4.
  auto lamps = Group(*configuration, hvLinearGroup, u"M-1");
  Check(lamps->Count(2));
  const auto lit = RunFixed(*Make("rptSummaryObserverClc", {{"iCfg", 0}}));
  EXPECT_EQ(TextsOf(*lit, "txtGRMin"), QStringList{"3.0"});
  EXPECT_EQ(TextsOf(*lit, "txtGRMax"), QStringList{"4.0"});
}

TEST_F(ProjectSections, SummaryNamesTheFirstObserverAndDirectionOfEachExtreme) {
  Configuration();
  // Observer 1 does not compute TI; observers 2 and 3 tie on the highest TI.
  auto first = Observer(hvVLForTI, {0, 90});
  auto second = Observer(hvTI | hvVLForTI, {22.5f, 45}, 12.5f, 3, 1.5f);
  auto third = Observer(hvTI, {0, 90});
  // The lowest VL, 0.2, occurs three times: in both directions of the first observer and in the
  // first direction of the second. The expected answer is the earliest of them.
  Check(first->SetResult_(0.2f, hvVLForTI, 0, 0));
  Check(first->SetResult_(0.2f, hvVLForTI, 0, 1));
  Check(second->SetResult_(0.2f, hvVLForTI, 0, 0));
  Check(second->SetResult_(0.9f, hvVLForTI, 0, 1));
  Check(second->SetResult_(4, hvTI, 0, 0));
  // The highest TI, 9, is shared by the second observer at 45 and the third at 0. If a later equal
  // value replaced an earlier one, the summary would name observer 3.
  Check(second->SetResult_(9, hvTI, 0, 1));
  Check(third->SetResult_(9, hvTI, 0, 0));
  Check(third->SetResult_(5, hvTI, 0, 1));
  const auto document = RunFixed(*Make("rptSummaryObserverClc", {{"iCfg", 0}}));
  EXPECT_TRUE(document->errors.empty());
  const QString first0 = "Observer (1) (Position : 10.000, -3.500, 1.500)";
  const QString second0 = "Observer (2) (Position : 12.500, 3.000, 1.500)";
  EXPECT_EQ(TextsOf(*document, "txtObserverVLMin"),
            QStringList{first0});  // a tie: the first direction
  EXPECT_EQ(TextsOf(*document, "txtVLDirectionMin"), QStringList{"0"});
  EXPECT_EQ(TextsOf(*document, "txtObserverVLMax"), QStringList{second0});
  EXPECT_EQ(TextsOf(*document, "txtVLMax"), QStringList{"0.90"});
  EXPECT_EQ(TextsOf(*document, "txtVLDirectionMax"), QStringList{"45"});
  EXPECT_EQ(TextsOf(*document, "txtObserverTIMin"), QStringList{second0});
  EXPECT_EQ(TextsOf(*document, "txtTIDirectionMin"), QStringList{"22.5"});
  EXPECT_EQ(TextsOf(*document, "txtObserverTIMax"),
            QStringList{second0});  // ties keep the earlier observer
  EXPECT_EQ(TextsOf(*document, "txtTIMax"), QStringList{"9"});
  EXPECT_EQ(TextsOf(*document, "txtTIDirectionMax"), QStringList{"45"});
  EXPECT_EQ(TextsOf(*document, "lblVLMin"), QStringList{"Minimum VL [cd/m²] :"});
  EXPECT_EQ(TextsOf(*document, "lblTIMax"), QStringList{"Maximum TI [%] :"});
  // None of the three observers computes GR, so its captions are hidden too, not only its values.
  EXPECT_EQ(TextsOf(*document, "lblGRDirectionMax"), QStringList{});
  EXPECT_EQ(TextsOf(*document, "lblTIDirectionMin"), QStringList{"Direction [°] :"});
  SavePage(*document, 0, "observers_summary");

  // No configuration asked: the captions alone, nothing hidden.
  const auto captions = RunFixed(*Make("rptSummaryObserverClc", {{"iCfg", -1}}));
  EXPECT_TRUE(captions->errors.empty());
  EXPECT_EQ(TextsOf(*captions, "lblGRMax"), QStringList{"Maximum GR [%] :"});
  // With nothing hidden the GR block keeps its design place: 1290 for the minimum row plus 270
  // gives 1560.
  EXPECT_EQ(TopOf(*captions, "lblGRMax"), 1560);
  EXPECT_TRUE(TextsOf(*captions, "txtObserverTIMin").isEmpty());
}

// ------------------------------------------------------------ configuration

TEST_F(ProjectSections, ConfigurationHeadingAndItsLuminairesWithPictures) {
  TempFolder pictures;
  // The file is written in lower case as lum1.bmp and asked for as Lum1.BMP, so the picture prints
  // only if the name is matched without regard to letter case.
  QImage picture(8, 6, QImage::Format_RGB888);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(QString::fromStdString(pictures.File("lum1.bmp")), "BMP"));
  // Must be set before Make, which hands the context to the section.
  context_.settings.PathOfPictures = QString::fromStdString(pictures.Path().string());

  // A disabled configuration before the one under test makes its index 1 and its printed number 2.
  // The one after it stays without luminaires for the second run.
  Configuration(false);
  auto town = Configuration(true, u"Town centre");
  Configuration(false);
  // Four luminaire types: a picture stored with another letter case, none,
  // one whose file is missing, and none again.
  const struct {
    // The order of these rows matters. L3 has a missing file and follows L2, which has no picture,
    // so it takes over the "No Picture" state; L4 then shows that a good file ends that state.
    const char16_t* matrix;
    const char16_t* picture;
    float flux, mf;
  } luminaires[] = {{u"L1", u"Lum1.BMP", 12000, 0.8f},
                    {u"L2", u"", 750, 0.85f},
                    {u"L3", u"gone.bmp", 5000.04f, 1},
                    {u"L4", u"Lum1.BMP", 10, 0.7f}};
  for (const auto& l : luminaires) {
    auto fixture = *Group(*town, hvSingleGroup, l.matrix)->Fixture();
    Check(fixture->Picture(std::u16string(l.picture)));
    Check(fixture->Description(std::u16string(u"Lantern ") + l.matrix));
    Check(fixture->Flux(l.flux));
    Check(fixture->MF(l.mf));
  }
  auto document = RunFixed(*Make("rptConfiguration", {{"IsStandard", false}, {"iCfg", 1}}));
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "txtDescription"), QStringList{"Town centre (2)"});
  EXPECT_EQ(TextsOf(*document, "lblActived"), QStringList{"Activated"});
  EXPECT_EQ(TextsOf(*document, "txtMatrix"), (QStringList{"L1", "L2", "L3", "L4"}));
  // The space at the end of each text is part of what the section prints. The 5000.04 is cut to
  // one decimal, hence "5000.0 ".
  EXPECT_EQ(TextsOf(*document, "txtFlux"), (QStringList{"12000.0 ", "750.0 ", "5000.0 ", "10.0 "}));
  EXPECT_EQ(TextsOf(*document, "txtMF"), (QStringList{"0.80 ", "0.85 ", "1.00 ", "0.70 "}));
  // Pictures print for L1 and L4; "No Picture" for L2 and, the missing file
  // keeping what the row before showed, for L3 too.
  const auto images = ItemsOf<ImageItem>(*document, "imgFixture");
  // The assertion must stop the test when the count is wrong, since the next line reads the first
  // image.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].item->style->image->pixelColor(0, 0), QColor(Qt::darkGreen));
  EXPECT_EQ(TextsOf(*document, "lblNoPicture"), (QStringList{"No Picture", "No Picture"}));
  const auto check = ItemsOf<report::ShapeItem>(*document, "chkEnabled");
  EXPECT_FALSE(check.empty());
  EXPECT_FALSE(ItemsOf<report::ShapeItem>(*document, "shpPic").empty());
  SavePage(*document, 0, "configuration_luminaires");

  // No luminaire and no description: the heading and the column titles only.
  auto empty = RunFixed(*Make("rptConfiguration", {{"IsStandard", false}, {"iCfg", 2}}));
  EXPECT_TRUE(empty->errors.empty());
  EXPECT_EQ(TextsOf(*empty, "txtDescription"), QStringList{"Configuration (3)"});
  EXPECT_EQ(TextsOf(*empty, "lblFlux"), QStringList{"Flux (klm)"});
  EXPECT_TRUE(TextsOf(*empty, "txtMatrix").isEmpty());

  // A standard project: "Luminaires details" from the left margin, no tick,
  // caption or square.
  auto standard = Make("rptConfiguration", {{"IsStandard", true}, {"iCfg", 1}});
  document = RunFixed(*standard);
  // In a standard project the fixed title takes the place of the description, so neither "Town
  // centre" nor the number appears.
  EXPECT_EQ(TextsOf(*document, "txtDescription"), QStringList{"Luminaires details"});
  EXPECT_EQ(LeftsOf(*document, "txtDescription"), std::vector<int>{113});
  // This position is read from the section's own control after the run and not from the page,
  // which is why the section is kept in a variable instead of a temporary.
  EXPECT_EQ(standard->Find<report::Line>("linTitle")->X1(), 85);
  EXPECT_TRUE(TextsOf(*document, "lblActived").isEmpty());
  EXPECT_TRUE(ItemsOf<report::ShapeItem>(*document, "shpPic").empty());
  EXPECT_TRUE(ItemsOf<report::ShapeItem>(*document, "chkEnabled").empty());
  // Only the heading changes in a standard project; the four luminaires are listed as before.
  EXPECT_EQ(TextsOf(*document, "txtMatrix").size(), 4);
}

// ------------------------------------------------------------ group tables

TEST_F(ProjectSections, EachGroupTableListsItsOwnKindInOrder) {
  auto configuration = Configuration();
  // The kinds are mixed in the collection on purpose for the filter: the singles are the first,
  // third and sixth group, and a table must pick its own kind from between the others.
  auto single1 = Group(*configuration, hvSingleGroup, u"S1", 12.3456f, -4, 10);
  auto row = Group(*configuration, hvLinearGroup, u"R1", 1, 2, 8);
  Check(row->Count(5));
  Check(row->SpaceX(30));
  Check(row->SetRevolving(90, 0, 0));
  auto single2 = Group(*configuration, hvSingleGroup, nullptr);
  auto array = Group(*configuration, hvRectangularGroup, u"A1");
  Check(array->CountX(3));
  Check(array->CountY(2));
  Check(array->SpaceX(4));
  Check(array->SpaceY(5));
  auto circle = Group(*configuration, hvPolarGroup, u"C1", 50, 60, 12);
  Check(circle->CountX(2));
  Check(circle->SpaceX(3));
  Check(circle->CountY(4));
  Check(circle->SpaceY(45));
  Check(circle->Offset(1.5f));
  auto single3 = Group(*configuration, hvSingleGroup, u"S3");
  Check(single2->Enabled(false));
  // Identifiers with a gap: 1, 2, 3, 4, 5, 9.
  single3->ID_(9);
  for (auto* group : {single1.get(), row.get(), circle.get()}) {
    auto fixture = *group->Fixture();
    // The three angles are azimuth, inclination and rotation. -2.25 is exact in binary, so the
    // "-2.3" expected below pins that a half is rounded away from zero.
    Check(fixture->SetAngle(12.6f, 5, -2.25f));
  }

  const auto run = [&](const char* name) {
    auto document = RunFixed(*Make(name, {{"iCfg", 0}}));
    EXPECT_TRUE(document->errors.empty()) << name;
    return document;
  };
  {
    SCOPED_TRACE("single");
    const auto document = run("rptGroupSingle");
    EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Single"});
    EXPECT_EQ(TextsOf(*document, "txtNumber"), (QStringList{"1", "3", "9"}));
    // Three rows give only two matrix texts, because an empty field prints no item. The texts
    // therefore cannot be matched to rows by index.
    EXPECT_EQ(TextsOf(*document, "txtMatrix"),
              (QStringList{"S1", "S3"}));  // the second has no number
    // Only the first single group was given a position and angles worth checking, so just the
    // first text of each column is compared.
    EXPECT_EQ(TextsOf(*document, "txtX").first(), "12.346");
    EXPECT_EQ(TextsOf(*document, "txtY").first(), "-4.000");
    EXPECT_EQ(TextsOf(*document, "txtHeight").first(), "10.000");
    EXPECT_EQ(TextsOf(*document, "txtAzimuth").first(), "12.6");
    EXPECT_EQ(TextsOf(*document, "txtRotation").first(), "-2.3");
    // The disabled second group has no mark.
    const auto marks = ItemsOf<ImageItem>(*document, "imgEnabled");
    ASSERT_EQ(marks.size(), 2u);
    // The marks belong to groups 1 and 9. The row of group 3 lies between them without a mark, so
    // they must be more than 400 apart and not merely one below the other.
    EXPECT_LT(marks[0].item->rect.top(), marks[1].item->rect.top() - 400);
    // This compares pointers: the rows share the one image CheckMark returns, not a copy that
    // looks the same.
    EXPECT_EQ(marks[0].item->style->image, CheckMark());
    EXPECT_TRUE(ItemsOf<ImageItem>(*document, "imgReference").empty());
    SavePage(*document, 0, "group_single");
  }
  {
    SCOPED_TRACE("linear");
    const auto document = run("rptGroupLinear");
    EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Linear"});
    EXPECT_EQ(TextsOf(*document, "txtNumber"), QStringList{"2"});
    EXPECT_EQ(TextsOf(*document, "txtNbX"), QStringList{"5"});
    EXPECT_EQ(TextsOf(*document, "txtSpacingX"), QStringList{"30.000"});
    // The first argument of SetRevolving, printed with three decimals like the lengths beside it,
    // while the fixture's azimuth has one.
    EXPECT_EQ(TextsOf(*document, "txtRotation2"), QStringList{"90.000"});
    EXPECT_EQ(TextsOf(*document, "txtAzimuth"), QStringList{"12.6"});
    EXPECT_EQ(TextsOf(*document, "lblNbX"), QStringList{"QtyX"});
    EXPECT_TRUE(TextsOf(*document, "txtNbY").isEmpty());
    SavePage(*document, 0, "group_linear");
  }
  {
    SCOPED_TRACE("rectangular");
    const auto document = run("rptGroupRectangular");
    EXPECT_EQ(TextsOf(*document, "txtNumber"), QStringList{"4"});
    EXPECT_EQ(TextsOf(*document, "txtNbY"), QStringList{"2"});
    EXPECT_EQ(TextsOf(*document, "txtSpacingY"), QStringList{"5.000"});
    EXPECT_EQ(TextsOf(*document, "lblSpacingY"), QStringList{"S(Y)"});
    // The geometry's captions print their words, each over its column.
    EXPECT_EQ(TextsOf(*document, "lblRotation2"), QStringList{"Rotation"});
    EXPECT_EQ(TextsOf(*document, "lblBanking"), QStringList{"Bank"});
    // The group table has one row here, so both lists hold a single left and can be compared
    // whole.
    EXPECT_EQ(LeftsOf(*document, "txtBanking"), LeftsOf(*document, "lblBanking"));
    SavePage(*document, 0, "group_rectangular");
  }
  {
    SCOPED_TRACE("circular");
    const auto document = run("rptGroupCircular");
    EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Circular"});
    EXPECT_EQ(TextsOf(*document, "txtNumber"), QStringList{"5"});
    // The circular table prints the azimuth without decimals, so 12.6 becomes 13, where the single
    // and linear tables print 12.6.
    EXPECT_EQ(TextsOf(*document, "txtAzimuth"), QStringList{"13"});
    EXPECT_EQ(TextsOf(*document, "txtOffset"), QStringList{"1.500"});
    // Count and step come from CountY and SpaceY, 4 and 45. CountX and SpaceX were given other
    // values, 2 and 3, so mixing them up would show.
    EXPECT_EQ(TextsOf(*document, "txtCount"), QStringList{"4 "});
    EXPECT_EQ(TextsOf(*document, "txtStep"), QStringList{"45.0"});
    EXPECT_EQ(TextsOf(*document, "lblStep"), QStringList{"Step"});
    // The matrix name stands a little in from its column, clear of the number before it.
    EXPECT_EQ(LeftsOf(*document, "txtMatrix"), std::vector<int>{LeftsOf(*document, "lblMatrix").at(0) + 60});
    SavePage(*document, 0, "group_circular");
  }
}

// A free group has no start of its own to list: each of its luminaires is a
// row, at its own place, numbered by its place in its group and aimed as
// that luminaire (not as the group's fixture); the groups follow each other
// in the collection's order.
TEST_F(ProjectSections, FreeGroupsListEachLuminaireAtItsPlace) {
  auto configuration = Configuration();
  auto first = Group(*configuration, hvFreeGroup, u"F1");
  // These angles belong to the group's fixture and must not appear in the table. They differ from
  // every angle set on a luminaire, so a row that took them would be noticed.
  Check((*first->Fixture())->SetAngle(33, 44, 55));
  // With -1 as the first argument the positions are kept in the order of the calls, as the rows
  // below show.
  Check(first->AddPosition(-1, 1, 2, 6));
  Check(first->AddPosition(-1, 11, -2, 7.5f));
  // The first argument is the luminaire's index within the group, from 0. The last three are its
  // azimuth, inclination and rotation.
  Check(first->SetAngle(0, -1, 30, 10, -5));
  Check(first->SetAngle(1, -1, -120.4f, 25, 90));
  // A group of another kind between the two free ones must add no row to the table.
  Group(*configuration, hvSingleGroup, u"S1");
  auto second = Group(*configuration, hvFreeGroup, u"F2");
  Check(second->AddPosition(-1, -3, 4, 9));
  Check(second->SetAngle(0, -1, 0, 0, 0));
  const auto document = RunFixed(*Make("rptGroupFree", {{"iCfg", 0}}));
  ASSERT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Free"});
  // The numbering starts again with each group: two luminaires in the first give 1 and 2, the one
  // in the second gives 1.
  EXPECT_EQ(TextsOf(*document, "txtNumber"), (QStringList{"1", "2", "1"}));
  EXPECT_EQ(TextsOf(*document, "txtMatrix"), (QStringList{"F1", "F1", "F2"}));
  EXPECT_EQ(TextsOf(*document, "txtX"), (QStringList{"1.000", "11.000", "-3.000"}));
  EXPECT_EQ(TextsOf(*document, "txtY"), (QStringList{"2.000", "-2.000", "4.000"}));
  EXPECT_EQ(TextsOf(*document, "txtHeight"), (QStringList{"6.000", "7.500", "9.000"}));
  // Azimuth, inclination and rotation of each luminaire, one decimal.
  EXPECT_EQ(TextsOf(*document, "txtAzimuth"), (QStringList{"30.0", "-120.4", "0.0"}));
  EXPECT_EQ(TextsOf(*document, "txtInclination"), (QStringList{"10.0", "25.0", "0.0"}));
  EXPECT_EQ(TextsOf(*document, "txtRotation"), (QStringList{"-5.0", "90.0", "0.0"}));
  SavePage(*document, 0, "group_free");
}

TEST_F(ProjectSections, TheCheckMarkIsABlackTickOnWhite) {
  const auto mark = CheckMark();
  ASSERT_EQ(mark->size(), QSize(11, 11));
  int black = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      const QColor c = mark->pixelColor(x, y);
      // Only pure black and pure white are allowed, so a tick drawn with smoothed, grey edges
      // would fail.
      EXPECT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white));
      black += c == QColor(Qt::black);
    }
  // Loose bounds on the 121 pixels: enough black to form a stroke, too little to be a filled
  // block. The exact drawing is left free apart from the points below.
  EXPECT_GT(black, 10);
  EXPECT_LT(black, 40);
  // The stroke falls, then rises to the right.
  EXPECT_EQ(mark->pixelColor(4, 8), QColor(Qt::black));
  EXPECT_EQ(mark->pixelColor(10, 2), QColor(Qt::black));
  EXPECT_EQ(mark->pixelColor(0, 0), QColor(Qt::white));
}

// ------------------------------------------------------------ document

TEST_F(ProjectSections, DocumentPrintsTheRichTextOrDocumentNotFound) {
  TempFolder folder;
  (void)folder.Write("plain.rtf", "just text, no rich text header");
  (void)folder.Write("deep.rtf", "{\\rtf1 " + std::string(5000, '{') + "x");
  (void)folder.Write("cut.rtf", "{\\rtf1\\ansi Cut {\\b short");
  const QString documents = QString::fromStdString(folder.Path().string());
  const QString fixtures = QStringLiteral(HV_TEST_DATA "/report");
  const auto run = [&](const QString& path, const QString& name) {
    return RunFixed(*Make("rptFixtDoc",
                          {{"MatrixNumber", "L-42"}, {"PathOfDocument", path}, {"DocName", name}}));
  };
  // The reasons for "not found" differ: no name, no file, a file without the rich text header, and
  // 5000 nested groups. The last two names would reach the existing lantern.rtf if taken as a path
  // or as a pattern; a document name may be neither.
  for (const auto& [path, name] :
       std::vector<std::pair<QString, QString>>{{documents, ""},
                                                {documents, "missing.rtf"},
                                                {documents, "plain.rtf"},
                                                {documents, "deep.rtf"},
                                                {fixtures, "../report/lantern.rtf"},
                                                {fixtures, "*.rtf"}}) {
    SCOPED_TRACE(name.toStdString());
    const auto document = run(path, name);
    // A document that can't be shown is no error of the report: the title still prints and the
    // words stand in the document's place.
    EXPECT_TRUE(document->errors.empty());
    EXPECT_EQ(TextsOf(*document, "txtTitle"), QStringList{"L-42"});
    const auto texts = ItemsOf<report::RichTextItem>(*document, "rtfDoc");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].item->style->document->toPlainText(), "Document not found");
  }
  {
    SCOPED_TRACE("a file cut short keeps what was read");
    const auto cut = run(documents, "cut.rtf");
    const auto texts = ItemsOf<report::RichTextItem>(*cut, "rtfDoc");
    ASSERT_EQ(texts.size(), 1u);
    // The file ends inside an open group. Only the beginning is compared, so how much of the rest
    // survives is left open.
    EXPECT_TRUE(texts[0].item->style->document->toPlainText().startsWith("Cut"));
  }

  // Found without regard to letter case; its characters and styles kept.
  const auto document = run(fixtures, "LANTERN.RTF");
  EXPECT_TRUE(document->errors.empty());
  const auto texts = ItemsOf<report::RichTextItem>(*document, "rtfDoc");
  ASSERT_EQ(texts.size(), 1u);
  const QTextDocument& rich = *texts[0].item->style->document;
  EXPECT_EQ(rich.toPlainText(),
            QStringLiteral("Lantern bold and italic café at €5.\nSecond paragraph."));
  const auto formatAt = [&](const QString& word) {
    // The cursor returned by find selects the word and stands at its end, and charFormat gives the
    // format of the character just before it, here the word's last letter. A word not found would
    // give a default format, so the text is compared first.
    QTextCursor cursor = rich.find(word);
    return cursor.charFormat();
  };
  EXPECT_TRUE(formatAt("bold").font().bold());
  EXPECT_FALSE(formatAt("bold").font().italic());
  EXPECT_TRUE(formatAt("italic").font().italic());
  EXPECT_FALSE(formatAt("Lantern").font().bold());
  SavePage(*document, 0, "luminaire_document");
}

// The words the sections print on their own follow the report's language:
// a luminaire without picture, a document not found, and a glare rating
// nothing lights, whole in its value's column.
TEST_F(ProjectSections, OwnWordsFollowTheReportLanguage) {
  struct Case {
    const char* language;
    const char* noPicture;
    const char* noDocument;
    const char* notComputed;
  };
  const Case cases[] = {{"DE", "Kein Bild", "Dokument nicht gefunden", "Nicht berechnet"},
                        {"NL", "Geen afbeelding", "Document niet gevonden", "Niet berekend"},
                        {"HU", "Nincs kép", "A dokumentum nem található", "Nincs számítva"}};
  auto configuration = Configuration();
  auto observer = Observer(hvVLForTI | hvTI | hvGR, {0, 90});
  Results(*observer, 1, 2, 3);
  TempFolder documents;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is set before the sections of this round are made and stays set after it, so
    // each round replaces the one before.
    ASSERT_TRUE(mdlGlobal::CreateReportLanguage(c.language, HV_BIN_DIR).ok());
    // Nothing lights the configuration yet.
    const auto unlit = RunWithFonts(*Make("rptSummaryObserverClc", {{"iCfg", 0}}));
    EXPECT_TRUE(unlit->errors.empty());
    EXPECT_EQ(TextsOf(*unlit, "txtGRMin").join(' '), QString::fromUtf8(c.notComputed));
    EXPECT_EQ(TextsOf(*unlit, "txtTIMax"), QStringList{"3"});
    // The findings are joined into one string and compared with an empty one, so a failure prints
    // what the layout check found and not just that it found something.
    EXPECT_EQ(hvtest::layout::PageFindings(unlit->pages.front(), true).join('\n').toStdString(), "");

    const auto missing = RunFixed(*Make(
        "rptFixtDoc", {{"MatrixNumber", "L-42"},
                       {"PathOfDocument", QString::fromStdString(documents.Path().string())},
                       {"DocName", "missing.rtf"}}));
    const auto texts = ItemsOf<report::RichTextItem>(*missing, "rtfDoc");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].item->style->document->toPlainText(), QString::fromUtf8(c.noDocument));
  }
  // Added only after the loop, because each round needs a configuration nothing lights. It has no
  // picture set and so also serves the missing picture's words.
  Group(*configuration, hvSingleGroup, u"L1");
  const auto luminaires = RunFixed(*Make("rptConfiguration", {{"IsStandard", false}, {"iCfg", 0}}));
  // The last round left the report language at HU, so the Hungarian words are expected here.
  EXPECT_EQ(TextsOf(*luminaires, "lblNoPicture"), QStringList{"Nincs kép"});
  const auto lit = RunFixed(*Make("rptSummaryObserverClc", {{"iCfg", 0}}));
  EXPECT_EQ(TextsOf(*lit, "txtGRMin"), QStringList{"3.0"});
  EXPECT_EQ(TextsOf(*lit, "txtGRDirectionMin"), QStringList{"0"});
}

// ------------------------------------------------------------ size

TEST_F(ProjectSections, LargeObserverChaptersAndGroupTablesLayOutAtOnce) {
  for (int c = 0; c < 5; ++c) Configuration();
  std::vector<float> directions;
  for (int d = 0; d < 10; ++d) directions.push_back(36.0f * d);
  // The observers are held by the project, so the returned pointer may go at the end of the
  // statement. The configurations were added before, since Results writes only for those that
  // exist.
  for (int o = 0; o < 100; ++o) Results(*Observer(hvVLForTI | hvTI | hvGR, directions), 1, 2, 3);
  auto configuration = *project_->Configurations()->Item(0);
  // Even numbers give linear and odd ones single groups, 100 of each.
  for (int g = 0; g < 200; ++g) Group(*configuration, g % 2 ? hvSingleGroup : hvLinearGroup, u"M");

  auto master = Sections().Make("rptProject", context_);
  // Rises by one with each section, so every section has a place of its own and they follow in the
  // order they are added: 1000 observer tables, then the summary and the two group tables.
  std::int32_t top = 0;
  for (int o = 0; o < 100; ++o)
    for (int d = 0; d < 10; ++d)
      report::test::AddSection(*master, QStringLiteral("O%1_%2").arg(o).arg(d), top++,
                               Make("rptObserverCfg", {{"iObs", o}, {"iDir", d}}));
  report::test::AddSection(*master, "SUM", top++, Make("rptSummaryObserverClc", {{"iCfg", 0}}));
  report::test::AddSection(*master, "SINGLE", top++, Make("rptGroupSingle", {{"iCfg", 0}}));
  report::test::AddSection(*master, "LINEAR", top++, Make("rptGroupLinear", {{"iCfg", 0}}));
  const auto document = RunFixed(*master);
  EXPECT_TRUE(document->errors.empty());
  // Each of the 1000 sections, one for an observer and a direction, prints one row for each of the
  // five enabled configurations, 5000 in all.
  EXPECT_EQ(TextsOf(*document, "txtTI", "rptObserverCfg").size(), 100 * 10 * 5);
  EXPECT_EQ(TextsOf(*document, "txtMatrix", "rptGroupLinear").size(), 100);
}

}  // namespace
}  // namespace hv::reports::test
