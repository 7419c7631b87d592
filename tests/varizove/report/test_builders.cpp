// The section builders on a master report: where each container goes, its
// name, the section it holds and the members it was given, the page-break
// request, and which sections the chapter builders choose from a project.
#include <gtest/gtest.h>

#include <ostream>

#include "report/report_support.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/rpt_project.h"

namespace hv::reports::test {
namespace {

// One container of the master's detail band.
struct Placed {
  QString name;
  // Empty for a container without a section and for a control that is not a subreport, such as a
  // page break.
  QString section;
  int top;
  int height;
  // Memberwise equality lets a test compare the whole list of containers, order included, in one
  // expectation.
  bool operator==(const Placed&) const = default;
};
// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const Placed& p, std::ostream* out) {
  *out << p.name.toStdString() << "(" << p.section.toStdString() << ") at " << p.top << " h " << p.height;
}

// Tests call builders on `master_` and then read back the containers of its detail band. The
// builders take `top_` by reference, place the next container there and move it on by the
// container's height, so consecutive calls stack downwards.
class Builders : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    project_ = hv::Project::Create();
    // The project has to be in the context before the master is made, since Make is handed that
    // context.
    builders_.context.project = project_;
    master_ = builders_.Factory().Make("rptProject", builders_.context);
  }
  // Lists the controls in the order they were added, which is the order the tests expect; indexes
  // into this list also serve Container and SectionAt.
  std::vector<Placed> Containers() const {
    std::vector<Placed> placed;
    for (const auto& control : master_->FindBand("Detail")->Controls()) {
      // The cast gives null for a page break, which then gets an empty section name instead of
      // breaking the listing.
      const auto* sub = dynamic_cast<const report::SubReport*>(control.get());
      const QString section = sub && sub->SectionReport() ? sub->SectionReport()->Name() : QString();
      placed.push_back({control->Name(), section, control->Top(), control->Height()});
    }
    return placed;
  }
  // The cast is unchecked, so the index must be that of a subreport. A page break has to be read
  // from the band directly, as the page-break test does.
  report::SubReport& Container(int index) const {
    return static_cast<report::SubReport&>(*master_->FindBand("Detail")->Controls().at(index));
  }
  // The container must hold a section, because the pointer is dereferenced; a report that is not a
  // Section makes the cast throw std::bad_cast.
  Section& SectionAt(int index) const { return dynamic_cast<Section&>(*Container(index).SectionReport()); }
  std::vector<QString> Names() const {
    std::vector<QString> names;
    for (const Placed& p : Containers()) names.push_back(p.name);
    return names;
  }

  std::shared_ptr<hv::Project> project_;
  // Members are destroyed in reverse order, so the master goes first, then the builders with their
  // context, and this fixture's hold on the project last.
  SectionBuilders builders_;
  report::ReportPtr<> master_;
  // Not reset when a test replaces `master_`, so the containers of the new master start further
  // down. The tests that do so compare names and members, not positions.
  std::int32_t top_ = 0;
};

constexpr int kTitle = 435;           // the heading bands' detail band
constexpr int kStandIn = 520;         // a stand-in: its name in one band

// The page-break request travels by reference: the first builder uses it and clears it, so the
// second, called with the same variable, starts no new page.
TEST_F(Builders, TitlesTakeTheRequestOnceAndCarryTheirHeading) {
  bool newPage = true;
  builders_.SetReportOfTitle(*master_, "GRID(3)", "Grids", 36, 11, true, true, top_, 43, 10233, newPage);
  EXPECT_FALSE(newPage);
  builders_.SetReportOfTitle3(*master_, "A B#1", "Summary", 136, 10, false, false, top_, 0, 0, newPage);
  builders_.SetReportOfTitle2(*master_, "SUB", "Sub", 336, 9, true, true, top_, 336, 10233);
  // The tops follow from the heights: 0, 435 and 870, leaving the running top at 1305.
  EXPECT_EQ(Containers(), (std::vector<Placed>{{"GRID£3£", "rptTitle", 0, kTitle},
                                                {"A§B°1", "rptTitle3", kTitle, kTitle},
                                                {"SUB", "rptTitle2", 2 * kTitle, kTitle}}));
  EXPECT_EQ(top_, 3 * kTitle);
  EXPECT_EQ(SectionAt(0).FindBand("Detail")->NewPage(), report::NewPage::Before);
  EXPECT_EQ(SectionAt(1).FindBand("Detail")->NewPage(), report::NewPage::None);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Container(i).Left(), 0);
    EXPECT_EQ(Container(i).Width(), 10460);
    EXPECT_TRUE(Container(i).CanShrink());
  }

  const auto* label = SectionAt(0).Find<report::Label>("lblTitle");
  EXPECT_EQ(label->Caption(), "Grids");
  EXPECT_EQ(label->Left(), 36);
  EXPECT_EQ(label->Font(), report::TextFont("Arial", 11, true));
  const auto* line = SectionAt(0).Find<report::Line>("Line1");
  EXPECT_TRUE(line->Visible());
  // The ends of the rule are the 43 and 10233 passed in, while its height of 369 is not an
  // argument and comes from the section.
  EXPECT_EQ(line->X1(), 43);
  EXPECT_EQ(line->X2(), 10233);
  EXPECT_EQ(line->Y1(), 369);
  EXPECT_FALSE(SectionAt(1).Find<report::Line>("Line1")->Visible());
  EXPECT_EQ(SectionAt(1).Find<report::Label>("lblTitle")->Font(), report::TextFont("Arial", 10, false));
  // The sub-heading's text and bullet sit beside the given left.
  EXPECT_EQ(SectionAt(2).Find<report::Label>("lblTitle")->Left(), 336 + 91);
  // With a left of 336 the bullet stands at 299 and the text at 427, so neither is at the value
  // given.
  EXPECT_EQ(SectionAt(2).Find<report::Shape>("Shape1")->Left(), 336 - 37);
}

// The headings go through SetReportOfTitle and are then laid out, so the measurements are those of
// the finished page and not of the controls.
TEST_F(Builders, TheFiveHeadingLevelsPrintWhereAndHowTheyAreAsked) {
  const struct {
    const char* what;
    std::int32_t left;
    std::int16_t size;
    bool bold;
    bool rule;
    std::int32_t x1, x2;
  } levels[] = {
      {"chapter", 0, 11, true, true, 43, 10233},
      {"chapter, indented", 36, 11, true, true, 43, 10233},
      {"sub-heading", 136, 10, true, false, 0, 0},
      {"configuration heading", 136, 10, true, true, 136, 10233},
      {"group-table heading", 336, 8, true, false, 0, 0},
      {"note line", 50, 7, false, false, 0, 0},
  };
  for (const auto& level : levels) {
    bool newPage = false;
    // `newPage` starts false for each heading, so that no page break separates them and the
    // vertical distances can be compared.
    builders_.SetReportOfTitle(*master_, level.what, level.what, level.left, level.size, level.bold, level.rule, top_,
                               level.x1, level.x2, newPage);
  }
  const auto document = report::test::RunFixed(*master_);
  const auto texts = report::test::ItemsOf<report::TextItem>(*document, "lblTitle");
  const auto rules = report::test::ItemsOf<report::LineItem>(*document, "Line1");
  ASSERT_EQ(texts.size(), std::size(levels));
  // Three of the levels ask for a rule: the two chapters and the configuration heading. A hidden
  // rule must leave no line in the document.
  ASSERT_EQ(rules.size(), 3u);
  // Positions are measured from the first heading's text, which is at left 0.
  const double origin = texts[0].item->Rect().left();
  // The rules are walked with an iterator of their own, moved on only after a level that has one.
  // This keeps heading and rule in step although the two lists differ in length.
  auto rule = rules.begin();
  for (std::size_t i = 0; i < std::size(levels); ++i) {
    const auto& level = levels[i];
    SCOPED_TRACE(level.what);
    const report::TextItem& text = *texts[i].item;
    EXPECT_EQ(text.text, level.what);
    // The text stands at the left passed in, without the shift of 91 that SetReportOfTitle2 adds.
    EXPECT_DOUBLE_EQ(text.Rect().left() - origin, level.left);
    EXPECT_EQ(text.style->font, report::TextFont("Arial", level.size, level.bold));
    if (!level.rule) continue;
    EXPECT_DOUBLE_EQ(rule->item->from.x() - origin, level.x1);
    EXPECT_DOUBLE_EQ(rule->item->to.x() - origin, level.x2);
    // Just below its own heading.
    EXPECT_NEAR(rule->item->from.y(), text.Rect().top() + 369 - 71, 1e-6);
    ++rule;
  }
}

TEST_F(Builders, ContainerNamesAreMadeSafe) {
  // Both parentheses become "£", "#" becomes "°" and a space becomes "§", so expectations
  // elsewhere must use the replaced names, as in "OBSERVER1°0".
  for (const char* name : {"GRID(3)", "OBSERVER1#0", "GROUP DETAILS0"}) builders_.SetReportOfSchema(*master_, name, top_);
  EXPECT_EQ(Names(), (std::vector<QString>{"GRID£3£", "OBSERVER1°0", "GROUP§DETAILS0"}));
}

// Seven builders are called once each, and container i is checked against entry i of the table, so
// a builder added here needs its entry at the same place.
TEST_F(Builders, TableSectionsCanShrinkNotAndGetTheirMembersInOrder) {
  builders_.SetReportOfGridSummary(*master_, "ILGRIDSUM0", 0, -1, 1, top_);
  builders_.SetReportOfGridSummary2(*master_, "GRIDSUM0", 2, top_);
  builders_.SetReportOfObserver(*master_, "OBSERVER1#0", 1, 0, top_);
  builders_.SetReportOfObserver2(*master_, "OBSERVER1", 1, top_);
  builders_.SetReportOfObserverSummary(*master_, "OBSERVERSUM", 0, top_);
  builders_.SetReportOfSheet(*master_, "SHEET", top_, 1, 2);
  builders_.SetReportOfConfigurationsDetails(*master_, "CFG", top_, 3, true);
  using M = std::vector<std::pair<QString, QVariant>>;
  // The comparison includes the order of the members, which is not that of the arguments: the call
  // passes grid 0, extension -1 and code 1, and the code comes first in the section. For the sheet
  // the call passes configuration 1 before grid 2.
  const M expected[] = {{{"eCode", 1}, {"iGrid", 0}, {"iExt", -1}},
                        {{"iGrid", 2}},
                        {{"iObs", 1}, {"iDir", 0}},
                        {{"iObs", 1}},
                        {{"iCfg", 0}},
                        {{"iGrid", 2}, {"iCfg", 1}},
                        {{"IsStandard", true}, {"iCfg", 3}}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SectionAt(i).Members(), expected[i]);
    // Of the seven, just the last two, the sheet and the configuration details, may shrink.
    EXPECT_EQ(Container(i).CanShrink(), i >= 5);
  }
  EXPECT_EQ(Names()[2], "OBSERVER1°0");
  int heights = 0;
  for (int i = 0; i < 7; ++i) heights += Container(i).Height();
  // The running top must equal the sum of the heights, so no builder leaves a gap or an overlap.
  EXPECT_EQ(top_, heights);
}

TEST_F(Builders, SummaryOfAnUnknownTypeAndPageBreaks) {
  // Type 7 falls back to the CEN 2004 summary, whereas type 0 below adds a container with no
  // section and no height.
  builders_.SetReportOfSummary(7, *master_, "SUMMARYVALUES", top_);
  builders_.SetReportOfSummary(0, *master_, "SUMMARYVALUES", top_);  // an empty container
  builders_.SetReportOfPageBreak(*master_, top_);                      // the running top stays
  builders_.SetReportOfSchema(*master_, "SCHEMA", top_);
  constexpr int kSummary = 360 + 2670 + 1185 + 1500;  // the CEN 2004 summary's bands
  // The summary is 360 + 2670 + 1185 + 1500 = 5715 high. The empty container, the page break and
  // the schema all stand at 5715, since the first two take no room.
  EXPECT_EQ(Containers(), (std::vector<Placed>{{"SUMMARYVALUES", "rptSummaryCEN2004", 0, kSummary},
                                                {"SUMMARYVALUES", "", kSummary, 0},
                                                {"PageBreak", "", kSummary, 0},
                                                {"SCHEMA", "rptStandardView", kSummary, 4770}}));
  EXPECT_EQ(master_->FindBand("Detail")->Controls().at(2)->Kind(), report::ControlKind::PageBreak);
}

TEST_F(Builders, DesignViewsOnlyOfEnabledConfigurations) {
  // A project whose only configuration is disabled must yield no container and leave the running
  // top alone.
  AddConfiguration(*project_, false);
  builders_.SetReportOfCADView(*master_, "PLANVIEW", top_, 0);
  EXPECT_TRUE(Containers().empty());
  EXPECT_EQ(top_, 0);
  AddConfiguration(*project_);
  AddConfiguration(*project_);
  builders_.SetReportOfCADView(*master_, "CURRENTVIEW", top_, 2);
  // The names carry the index in the project, not a count of the views made: configuration 0 is
  // disabled, so numbering starts at 1.
  EXPECT_EQ(Names(), (std::vector<QString>{"CURRENTVIEW1", "CURRENTVIEW2"}));
  using M = std::vector<std::pair<QString, QVariant>>;
  // The last argument of the call arrives as View3D, and iCfg is the project index of the
  // configuration.
  EXPECT_EQ(SectionAt(1).Members(), (M{{"iCfg", 2}, {"View3D", 2}}));
}

TEST_F(Builders, GridDetailsAndGroupTables) {
  auto grid = AddGrid(*project_, {hv::hvIlluminance});
  ASSERT_TRUE(grid->Description(u"Road").ok());
  const std::int32_t id = grid->ID();
  AddGrid(*project_, {hv::hvIlluminance, hv::hvLuminance});
  // Grid 0 has illuminance only and gets a heading and three sections; grid 1 also has luminance,
  // which adds the "Lum" section. That makes 4 + 5 = 9 containers, the last at index 8.
  builders_.SetReportOfGridsDetails(*master_, "GRD0", top_, 0);
  builders_.SetReportOfGridsDetails(*master_, "GRD1", top_, 1);
  EXPECT_EQ(Names(), (std::vector<QString>{"GRID£0£", "GRD0Gen", "GRD0Geo", "GRD0Cal", "GRID£1£", "GRD1Gen",
                                           "GRD1Geo", "GRD1Cal", "GRD1Lum"}));
  // The heading shows the description with the grid's own ID in brackets, which need not be the
  // index passed to the builder.
  EXPECT_EQ(SectionAt(0).Find<report::Label>("lblTitle")->Caption(), QStringLiteral("Road (%1)").arg(id));
  EXPECT_EQ(SectionAt(8).Member("iGrid"), 1);

  auto configuration = AddConfiguration(*project_);
  const auto groups = configuration->GroupsLuminaires();
  auto free = *groups->Add();
  ASSERT_TRUE(free->Type(5).ok());
  // The containers are counted before and after the first call, so that its single table can be
  // told apart from the three of the second call.
  const auto before = Containers().size();
  // Free groups get a table of their own, after the others.
  builders_.SetReportOfGroupsDetails(*master_, "GROUPS", top_, 0);
  EXPECT_EQ(Names().back(), QStringLiteral("GROUPS_FREE_0"));
  EXPECT_EQ(Containers().back().section, QStringLiteral("rptGroupFree"));
  const auto second = Containers().size();
  // These groups are added after the free one, yet its table is expected last: the order of the
  // tables does not follow the order of the groups.
  for (std::int32_t type : {3, 1}) ASSERT_TRUE((*groups->Add())->Type(type).ok());
  builders_.SetReportOfGroupsDetails(*master_, "GROUPS", top_, 0);
  const auto names = Names();
  // One group of one type gives one table, so types without a group leave no empty table behind.
  EXPECT_EQ(second, before + 1);
  EXPECT_EQ(std::vector<QString>(names.begin() + second, names.end()),
            (std::vector<QString>{"GROUPS_LINEAR_0", "GROUPS_POLAR_0", "GROUPS_FREE_0"}));
}

// The same project is reported in three states, with a new master for each, and containers are
// named by grid index. Grid 1 is disabled and grid 3 has no type, so only 0 and 2 may turn up.
TEST_F(Builders, GridSummaryChapterByConfigurations) {
  AddConfiguration(*project_);
  AddGrid(*project_, {hv::hvIlluminance});
  AddGrid(*project_, {hv::hvIlluminance}, false);
  auto third = AddGrid(*project_, {hv::hvLuminance, hv::hvHemiCylindric, hv::hvRadialIlluminance});
  // The directions the grid starts with are removed first, so that 0 and 90 are the only two and
  // the hemicylindrical summaries can be counted.
  ASSERT_TRUE((*third->Directions())->RemoveAll().ok());
  ASSERT_TRUE((*third->Directions())->Add(0).ok());
  ASSERT_TRUE((*third->Directions())->Add(90).ok());
  ASSERT_TRUE(project_->Grids()->Add().ok());  // enabled, of no type: passed over
  {
    SCOPED_TRACE("one configuration: one summary per enabled grid");
    builders_.SetReportOfGridsSummary(*master_, "GRIDSSUMMARY", top_);
    EXPECT_EQ(Names(), (std::vector<QString>{"GRIDSSUMMARY", "GRIDSUM0", "GRIDSUM2"}));
    EXPECT_EQ(SectionAt(0).Name(), "rptTitle3");
    EXPECT_EQ(SectionAt(0).Find<report::Label>("lblTitle")->Caption(), "Grid summary");
    EXPECT_EQ(SectionAt(2).Name(), "rptSummaryGridMonoClc");
  }
  master_ = builders_.Factory().Make("rptProject", builders_.context);
  AddConfiguration(*project_);
  {
    SCOPED_TRACE("two configurations without cameras: no radial summaries");
    builders_.SetReportOfGridsSummary(*master_, "GRIDSSUMMARY", top_);
    // The hemicylindrical summary is repeated for each direction of grid 2, hence "°0" and "°1".
    // The grid also has radial illuminance, but without a camera there is nothing to list for it.
    EXPECT_EQ(Names(), (std::vector<QString>{"GRIDSSUMMARY", "GRIDSUM0", "ILGRIDSUM0", "GRIDSUM2", "LUGRIDSUM22",
                                             "HCGRIDSUM2°0", "HCGRIDSUM2°1"}));
  }
  master_ = builders_.Factory().Make("rptProject", builders_.context);
  (void)project_->Cameras()->Add();
  {
    SCOPED_TRACE("two configurations: per grid a title and a summary per quantity");
    builders_.SetReportOfGridsSummary(*master_, "GRIDSSUMMARY", top_);
    // One camera adds one radial summary, although the grid has two directions.
    EXPECT_EQ(Names(), (std::vector<QString>{"GRIDSSUMMARY", "GRIDSUM0", "ILGRIDSUM0", "GRIDSUM2", "LUGRIDSUM22",
                                             "HCGRIDSUM2°0", "HCGRIDSUM2°1", "RAGRIDSUM2°0"}));
    using M = std::vector<std::pair<QString, QVariant>>;
    // Containers 6 and 7 are the second hemicylindrical summary and the radial one. iExt is 1 for
    // the direction at index 1 and 0 for the single camera.
    EXPECT_EQ(SectionAt(6).Members(), (M{{"eCode", 32}, {"iGrid", 2}, {"iExt", 1}}));
    EXPECT_EQ(SectionAt(7).Members(), (M{{"eCode", 16}, {"iGrid", 2}, {"iExt", 0}}));
  }
}

TEST_F(Builders, ObserverChaptersReportOnlyObserversOfVeilingLuminanceTiOrGr) {
  AddConfiguration(*project_);
  auto reported = *project_->Observers()->Add();
  ASSERT_TRUE(reported->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(reported->Description(u"North").ok());
  ASSERT_TRUE(reported->SetPosition(1.5f, -2, 0.25f).ok());
  auto grOnly = *project_->Observers()->Add();
  // The other calculations are switched off explicitly, so that what the observer starts with
  // cannot get it reported.
  for (std::int32_t code : {hv::hvVLForTI, hv::hvTI, hv::hvGR}) ASSERT_TRUE(grOnly->Calculation(code, false).ok());
  ASSERT_TRUE(grOnly->Calculation(hv::hvVLForGR, true).ok());
  {
    SCOPED_TRACE("one configuration");
    builders_.SetReportOfObservers(*master_, "OBSERVERS", top_);
    // Observer 1 has the veiling luminance for GR alone and is left out. The chapter opens with
    // its title and a second heading that carries the note on TI.
    EXPECT_EQ(Names(), (std::vector<QString>{"OBSERVERS", "OBSERVERSBis", "OBSERVER0"}));
    EXPECT_EQ(SectionAt(1).Find<report::Label>("lblTitle")->Caption(),
              "The TI could be different than in the standard");
  }
  master_ = builders_.Factory().Make("rptProject", builders_.context);
  AddConfiguration(*project_);
  // The directions are replaced by exactly two, which must give the sections "°0" and "°1" under
  // the observer's title.
  ASSERT_TRUE(reported->RemoveAll().ok());
  ASSERT_TRUE(reported->Add(0).ok());
  ASSERT_TRUE(reported->Add(180).ok());
  auto noDirection = *project_->Observers()->Add();
  ASSERT_TRUE(noDirection->Calculation(hv::hvGR, true).ok());
  // An observer without directions is still reported, as its GR is on, but gets a title and no
  // section: "TITLEOBSERVER2" ends the list.
  ASSERT_TRUE(noDirection->RemoveAll().ok());
  {
    SCOPED_TRACE("two configurations: a title per observer, a section per direction");
    builders_.SetReportOfObservers(*master_, "OBSERVERS", top_);
    EXPECT_EQ(Names(), (std::vector<QString>{"OBSERVERS", "OBSERVERSBis", "TITLEOBSERVER0", "OBSERVER0°0",
                                             "OBSERVER0°1", "TITLEOBSERVER2"}));
    // The title joins the description, the ID and the position with three decimals, so -2 prints
    // as -2.000.
    EXPECT_EQ(SectionAt(2).Find<report::Label>("lblTitle")->Caption(),
              QStringLiteral("North (%1) (Position : 1.500, -2.000, 0.250)").arg(reported->ID()));
  }
  master_ = builders_.Factory().Make("rptProject", builders_.context);
  // With configuration 0 disabled, the summary is built for configuration 1 alone, and that index
  // ends the names.
  ASSERT_TRUE((*project_->Configurations()->Item(0))->Enabled(false).ok());
  builders_.SetReportOfObserversSummary(*master_, "OBSSUMMARY", top_);
  EXPECT_EQ(Names(), (std::vector<QString>{"OBSSUMMARY", "OBSERVERSUM1", "CLCOBSERVERSUM1"}));
}

TEST_F(Builders, AnObserverIsReportedForAnyOfItsCalculationsButTheGrVeilingLuminanceAlone) {
  AddConfiguration(*project_);
  auto observer = *project_->Observers()->Add();
  const struct {
    std::int32_t code;
    bool reported;
  } cases[] = {{hv::hvVLForTI, true}, {hv::hvVLForGR, false}, {hv::hvTI, true}, {hv::hvGR, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Exactly one calculation is on in each case, so the result can be put down to that code.
    for (std::int32_t code : {hv::hvVLForTI, hv::hvVLForGR, hv::hvTI, hv::hvGR})
      ASSERT_TRUE(observer->Calculation(code, code == c.code).ok());
    master_ = builders_.Factory().Make("rptProject", builders_.context);
    builders_.SetReportOfObservers(*master_, "OBSERVERS", top_);
    // The two headings of the chapter are expected even when no observer follows them.
    std::vector<QString> expected{"OBSERVERS", "OBSERVERSBis"};
    if (c.reported) expected.push_back("OBSERVER0");
    EXPECT_EQ(Names(), expected);
  }
}

TEST_F(Builders, GridViewsByModeCopyTheViewAndMoveTheCaptionOfFreeProjects) {
  SectionFactory sections;
  sections.Register("rptGridView", [](const SectionContext& context) {
    auto view = report::CreateReport<Section>("rptGridView", context);
    // The field starts at 1000, a place from which a move can be told.
    view->AddBand(report::BandKind::Detail, "Detail", 300).Add<report::Field>("txtCalculation", 1000, 0, 500, 200);
    return view;
  });
  sections.Register("rptGridResult", [](const SectionContext& context) {
    auto values = report::CreateReport<Section>("rptGridResult", context);
    values->AddBand(report::BandKind::Detail, "Detail", kStandIn);
    return values;
  });
  SectionBuilders builders(sections);
  // These builders are separate from the fixture's and need the project in their own context.
  builders.context.project = project_;
  varizove::SettingView view;
  view.Initialize(15, 1, 0, -1, "Grid (1) : Illuminance", 1, 2, 1, -1, -1);
  bool newPage = true;
  builders.SetReportOfGridView(view, *master_, "ISO_1", top_, newPage);
  view.Offset = 30;  // the composer moves on: the section keeps what it was made with
  view.Mode = -1;
  builders.SetReportOfGridView(view, *master_, "VALUES_1", top_, newPage);
  view.Mode = 4;
  builders.SetReportOfGridView(view, *master_, "CADISO_1", top_, newPage);
  // The mode picks the section: -1 gives the value table and 4 gives rptGridView2. The tops are 0,
  // 300 and 300 + 520 = 820.
  EXPECT_EQ(Containers(), (std::vector<Placed>{{"ISO_1", "rptGridView", 0, 300},
                                                {"VALUES_1", "rptGridResult", 300, kStandIn},
                                                {"CADISO_1", "rptGridView2", 300 + kStandIn, 4695}}));
  // The view was changed to an offset of 30 after this section was made; still reading 15 shows
  // that the section holds a copy.
  EXPECT_EQ(SectionAt(0).View()->Offset, 15);
  EXPECT_EQ(SectionAt(1).View()->Offset, 30);
  EXPECT_EQ(SectionAt(0).FindBand("Detail")->NewPage(), report::NewPage::Before);
  EXPECT_EQ(SectionAt(1).FindBand("Detail")->NewPage(), report::NewPage::None);
  // The project is not a standard one yet, so the caption is moved from 1000 to 336.
  EXPECT_EQ(SectionAt(0).Find<report::Field>("txtCalculation")->Left(), 336);

  ASSERT_TRUE(project_->IsAStandard(true).ok());
  builders.SetReportOfGridView(view, *master_, "ISO_2", top_, newPage);
  view.Mode = 1;
  builders.SetReportOfGridView(view, *master_, "SHADING_2", top_, newPage);
  // Index 4 is SHADING_2, made after the project became a standard one, so its caption stays at
  // 1000.
  EXPECT_EQ(SectionAt(4).Find<report::Field>("txtCalculation")->Left(), 1000);
}

TEST_F(Builders, LuminaireSectionsReadTheCurrentLuminaire) {
  bool newPage = true;
  // Without a current luminaire the header throws. The later checks also show that the failed call
  // left no container and kept the page-break request, since container 0 is the good header and
  // starts a new page.
  EXPECT_THROW(builders_.SetReportOfFixtureHeader(*master_, "HEADER", top_, newPage), std::exception);
  builders_.fixture = hv::Fixture::Create();
  ASSERT_TRUE(builders_.fixture->Description(u"Road lantern").ok());
  ASSERT_TRUE(builders_.fixture->Picture(u"lantern.bmp").ok());
  ASSERT_TRUE(builders_.fixture->Comment(u"lantern.pdf").ok());
  ASSERT_TRUE(builders_.fixture->InclinationInLab(5).ok());
  ASSERT_TRUE(builders_.fixture->Inclination(10).ok());
  builders_.context.settings.PathOfDocument = "/docs/";
  builders_.SetReportOfFixtureHeader(*master_, "HEADER", top_, newPage);
  builders_.SetReportOfFixtureDocument(*master_, "DOCUMENT_0", top_);
  // The last argument decides whether the inclination in use is passed on: true gives the
  // luminaire's 10 here, and false in the next call gives 0.
  builders_.SetReportOfPolarDiagram(*master_, "POLARDIAG_0", top_, true);
  builders_.SetReportOfKDiagram(*master_, "KDIAG_0", top_, false);
  // The header takes the page-break request.
  EXPECT_FALSE(newPage);
  EXPECT_EQ(SectionAt(0).FindBand("Detail")->NewPage(), report::NewPage::Before);
  EXPECT_EQ(SectionAt(0).Member("Description"), "Road lantern");
  EXPECT_EQ(SectionAt(0).Member("Image"), "lantern.bmp");
  EXPECT_EQ(SectionAt(1).Member("PathOfDocument"), "/docs/");
  // The document's name comes from the luminaire's comment, and its folder from the settings as a
  // separate member.
  EXPECT_EQ(SectionAt(1).Member("DocName"), "lantern.pdf");
  EXPECT_FLOAT_EQ(SectionAt(2).Member("InclinationInLab").toFloat(), 5);
  EXPECT_FLOAT_EQ(SectionAt(2).Member("InclinationInUse").toFloat(), 10);
  EXPECT_FLOAT_EQ(SectionAt(3).Member("InclinationInUse").toFloat(), 0);
}

}  // namespace
}  // namespace hv::reports::test
