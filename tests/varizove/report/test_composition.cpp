// The composition of the project report over projects made with the engine
// and a scripted report tree: which containers the composers append, in
// which order, under which names, which of them start a new page, and what
// the grid views are given.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

#include "platform/report/page_painter.h"
#include "report/report_support.h"
#include "support/recording_sink.h"
#include "tests/support/scripted_presenter.h"
#include "tests/varizove/report/composition_fixture.h"
#include "varizove/report/frm_report.h"
#include "varizove/services/entry_guard.h"
#include "tests/support/picture_check.h"

namespace hv::reports::test {
namespace {

// Reads the caption of lblTitle from the section at a position in the master's Detail band.
// Positions count from zero like the entries of Log(), so a PageBreak takes one as well. The cast
// is unchecked: the control there must be a SubReport whose section has a lblTitle.
QString TitleOf(const report::ReportPtr<>& master, int index) {
  const auto& control = master->FindBand("Detail")->Controls().at(static_cast<std::size_t>(index));
  const auto* section = static_cast<const report::SubReport&>(*control).SectionReport();
  return section->Find<report::Label>("lblTitle")->Caption();
}

// ---------------------------------------------------------------- standards

TEST_F(Composition, NothingCheckedGivesTheTitleOfEachStandardAlone) {
  // The table holds full captions, so a change to the common "General information : " part shows
  // up in each of the seven rounds.
  const struct {
    hvStandardType type;
    const char* title;
  } cases[] = {{hvCIE30_2Standard, "General information : Standard C.I.E. 30.2"},
               {hvBS2Standard, "General information : British Standard Part 2"},
               {hvBS3Standard, "General information : British Standard Part 3"},
               {hvBS10Standard, "General information : British Standard Part 10"},
               {hvCENStandard, "General information : Standard CEN (Draft)"},
               {hvCIE140Standard, "General information : Standard C.I.E. 140"},
               {hvCEN2004Standard, "General information : Standard CEN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // UseProject also starts an empty report. Without it the second round would still find the
    // first round's title in Log().
    UseProject(Road(c.type));
    Compose();
    EXPECT_EQ(Log(), QStringList{"GENERALINFORMATION rptTitle"});
    EXPECT_EQ(TitleOf(master_, 0), c.title);
  }
}

TEST_F(Composition, GridResultsBreakOnlyAfterAnEarlierChapter) {
  UseProject(Road(hvBS3Standard));
  // A node key is the quantity's two letters, the kind of view, the configuration's ID and the
  // grid's ID. The appended views take the key as their name and add "#1", "#2" and so on for
  // their blocks.
  const QString values = "ILVALUES_" + CfgID() + "#" + GridID(0);
  tree_.Check(values, "GRDS");
  Compose();
  // Log() marks an entry that starts a new page with "+page". The general title makes no request
  // for a break, so the chapter right after it stays on the same page.
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "GRIDRESULT rptTitle",
                                values + "#1 rptGridResult"}));
  EXPECT_EQ(TitleOf(master_, 1), "Grid results");

  // Composing the same project again empties the report but not the tree: the values node checked
  // above still counts, and SCHEMA comes on top of it.
  UseProject(project_);
  tree_.Check("SCHEMA");
  Compose();
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "SCHEMA rptStandardView",
                                "GRIDRESULT rptTitle +page", values + "#1 rptGridResult"}));

  // A checked child whose views all come out empty still gives the title.
  tree_.nodes.clear();
  // The title hangs on a checked child of GRDS, not on what the views turn out to append.
  tree_.Check("HSVALUES_" + CfgID() + "#" + GridID(0), "GRDS");
  UseProject(project_);
  Compose();
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "GRIDRESULT rptTitle"}));
}

TEST_F(Composition, ChaptersTwoToSevenSetTheRequestInTheirOrder) {
  UseProject(Road(hvBS2Standard));
  // The keys are checked in exactly the reverse of the expected order, so the order in the log can
  // only come from the composer and not from the tree.
  for (const char* key :
       {"CUTVIEW", "PLANVIEW", "SCHEMA", "SUMMARYVALUES", "LUMINAIRESDETAIL", "GRIDSORROADDETAIL"})
    tree_.Check(key);
  // This node exists just to give APPENDIX a checked child. The appendix title then appears
  // without a document below it, and its "+page" makes the request left by the chapters visible.
  tree_.Check("APPENDIX_NONE", "APPENDIX");
  Compose();
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "GRIDSORROADDETAIL rptStandard",
                                "LUMINAIRESDETAIL rptStandard2", "SUMMARYVALUES rptSummaryBS2",
                                "SCHEMA rptStandardView", "PLANVIEW0 rptCADView",
                                "CUTVIEW0 rptCADView", "FIXTUREDOC rptTitle +page"}));
}

// The grids the views were given, by position, for the lane views of CIE 30.2.
TEST_F(Composition, Cie302ViewsFollowTheGridOrderOfTheRoad) {
  for (const hvDrivingDirections directions : {hvOneDirection, hvTwoDirections}) {
    SCOPED_TRACE(directions);
    tree_.nodes.clear();
    // An ASSERT inside the lambda returns from the lambda alone, so the test runs on with a road
    // that was not fully set. The checks on the grid count further down stop it if grids are
    // missing.
    UseProject(Road(hvCIE30_2Standard, [&](hv::StandardProject& road) {
      ASSERT_TRUE(road.DrivingDirections(directions).ok());
    }));
    // The two lanes are grids 1 and 2, after the reference grid 0. A second driving direction adds
    // a further luminance grid at n + 1, which is 3.
    const int n = 2;
    ASSERT_GE(project_->Grids()->Count(), n + (directions == hvTwoDirections ? 2 : 1));
    const QString c = CfgID();
    tree_.Check("ILVALUES_" + c + "#" + GridID(0), "GRDS");
    tree_.Check("LUVALUES_" + c + "#" + GridID(0), "GRDS");
    // The uniformity node carries no grid ID: one node switches the views of the whole run of
    // lanes.
    tree_.Check("ULVALUES_" + c, "GRDS");
    if (directions == hvTwoDirections) tree_.Check("LUVALUES_" + c + "#" + GridID(n + 1), "GRDS");
    Compose();
    QStringList grids;
    // Titles have no view and are skipped. What remains is written as grid position plus quantity,
    // for example "0IL" for the illuminance of grid 0.
    for (const Entry& e : Entries())
      if (e.view)
        grids << QString::number(e.view->Grid) + (e.name.startsWith("UL") ? "UL" : e.name.left(2));
    // The second direction's luminance comes after both lanes, although it is the same quantity as
    // the view of grid 0: the order follows the grids, not the quantities.
    QStringList expected{"0IL", "0LU", "1UL", "2UL"};
    if (directions == hvTwoDirections) expected << "3LU";
    EXPECT_EQ(grids, expected);
    // The luminance views carry the observer of their grid; the lanes' views are
    // named after their grid and gated by the run's node.
    const auto entries = Entries();
    const auto observer = *(*project_->Grids()->Item(1))->Observer();
    // QString::number writes a decimal point whatever the locale, while the titles follow the
    // user's default locale. The comparison therefore holds as long as that default uses a point
    // too.
    const auto coordinate = [](float v) { return QString::number(v, 'f', 3); };
    EXPECT_TRUE(entries[4].view->Title.endsWith("Longitudinal uniformities ( <- " +
                                                coordinate(observer->x(hvGlobalSystem)) + "; " +
                                                coordinate(observer->y(hvGlobalSystem)) + "; " +
                                                coordinate(observer->z(hvGlobalSystem)) + ")"))
        << entries[4].view->Title.toStdString();
    // The view's name includes its grid's ID even though the node that switches it on has none.
    EXPECT_EQ(entries[4].name, "ULVALUES_" + c + "#" + GridID(1) + "#1");
    EXPECT_TRUE(entries[3].view->Title.contains(" : Luminance ( <- "))
        << entries[3].view->Title.toStdString();
    // Each further quantity starts a new page; the lanes' blocks follow one another.
    EXPECT_FALSE(entries[2].breaks);
    EXPECT_TRUE(entries[3].breaks);
    EXPECT_TRUE(entries[4].breaks);
    EXPECT_FALSE(entries[5].breaks);
  }
}

TEST_F(Composition, Bs10TakesTheHardShoulderFromTheLastTwoGrids) {
  UseProject(Road(hvBS10Standard,
                  [](hv::StandardProject& road) { ASSERT_TRUE(road.Emergency(3.0f).ok()); }));
  // The shoulder's grids are counted from the end, so the test does not depend on how many lane
  // grids come before them. N - 2 gives illuminance and luminance, N - 1 the uniformity.
  const int N = project_->Grids()->Count();
  const QString c = CfgID();
  tree_.Check("ILVALUES_" + c + "#" + GridID(N - 2), "GRDS");
  tree_.Check("LUVALUES_" + c + "#" + GridID(N - 2), "GRDS");
  // The shoulder's uniformity has its own node with a "2" in the key, and the view's name keeps
  // that "2".
  tree_.Check("ULVALUES2_" + c, "GRDS");
  Compose();
  QStringList grids;
  for (const Entry& e : Entries())
    if (e.view) grids << QString::number(e.view->Grid) + " " + e.name;
  EXPECT_EQ(grids,
            (QStringList{QString::number(N - 2) + " ILVALUES_" + c + "#" + GridID(N - 2) + "#1",
                         QString::number(N - 2) + " LUVALUES_" + c + "#" + GridID(N - 2) + "#1",
                         QString::number(N - 1) + " ULVALUES2_" + c + "#" + GridID(N - 1) + "#1"}));
}

TEST_F(Composition, CenLabelsTheVerticalIlluminanceInEachOfItsTwoForms) {
  // Switches on the three quantities one by one, since the position of the vertical grid depends
  // on which of them are calculated. The code is streamed so that a failure names the quantity.
  const auto chooseAll = [](hv::StandardProject& road) {
    for (std::int32_t code : {hvSTDLuminance, hvSTDHorizontalIlluminance, hvSTDVerticalIlluminance})
      ASSERT_TRUE(road.Calculation(code, true).ok()) << code;
  };
  // Both standards must give the same label; what differs between the rounds is the position of
  // the grid that carries it.
  for (const auto& [type, label] : {std::pair{hvCENStandard, "Illuminance (Vertical)"},
                                    std::pair{hvCEN2004Standard, "Illuminance (Vertical)"}}) {
    tree_.nodes.clear();
    UseProject(Road(type, chooseAll));
    // CEN: luminance 0, horizontal 1, vertical 2; CEN 2004: two lanes first.
    const int vertical = type == hvCENStandard ? 2 : 3;
    tree_.Check("ILVALUES_" + CfgID() + "#" + GridID(vertical), "GRDS");
    Compose();
    const QStringList views = Views();
    // Must be an ASSERT: with an empty list the access to views[0] below would be out of range.
    ASSERT_EQ(views.size(), 1) << views.join("\n").toStdString();
    // endsWith also shows that nothing follows the label, in contrast to the luminance titles,
    // which go on with the observer's position.
    EXPECT_TRUE(views[0].endsWith(QString(" : ") + label)) << views[0].toStdString();
  }
}

TEST_F(Composition, Cen2004IleGridAndSheetsOfTheFirstConfiguration) {
  for (const bool shoulder : {false, true}) {
    SCOPED_TRACE(shoulder);
    tree_.nodes.clear();
    UseProject(Road(hvCEN2004Standard, [&](hv::StandardProject& road) {
      for (std::int32_t code :
           {hvSTDLuminance, hvSTDHorizontalIlluminance, hvSTDVerticalIlluminance, hvSTDILE})
        ASSERT_TRUE(road.Calculation(code, true).ok()) << code;
      ASSERT_TRUE(road.HasAEmergency(shoulder).ok());
      if (shoulder) {
        ASSERT_TRUE(road.Emergency(2.5f).ok());
      }
    }));
    const int n = 2;
    // With two lanes the ILE grid is number 6, and with a hard shoulder number 9, as the
    // shoulder's own grids come before it.
    const int ile = shoulder ? 2 * n + 5 : 2 * n + 2;
    ASSERT_GT(project_->Grids()->Count(), ile);
    // Confirms the computed position first. If the order of the grids changes, the test stops here
    // instead of failing later over a view that did not appear.
    ASSERT_TRUE(*(*project_->Grids()->Item(ile))->Calculation(hvILE));
    tree_.Check("ILEVALUES_" + CfgID() + "#" + GridID(ile), "GRDS");
    tree_.Check("SHEET_" + CfgID() + "#" + GridID(ile), "SHEET");
    Compose();
    const auto entries = Entries();
    // The four entries are the general title, the chapter title, the ILE view and the sheet.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].view->Grid, ile);
    EXPECT_EQ(entries[2].view->Calculation, hvILE);
    // The sheet is named after the grid's position, "SHEET6" or "SHEET9", although its node is
    // found by the grid's ID.
    EXPECT_EQ(entries[3].name, "SHEET" + QString::number(ile));
    EXPECT_EQ(entries[3].section, "rptSheet");
    EXPECT_FALSE(entries[3].breaks);
  }
  // CEN has no sheets.
  tree_.nodes.clear();
  UseProject(Road(hvCENStandard));
  // The sheet is checked under its own parent and nothing under GRDS, so the result must lack the
  // "Grid results" title as well as the sheet.
  tree_.Check("SHEET_" + CfgID() + "#" + GridID(0), "SHEET");
  Compose();
  EXPECT_EQ(Log(), QStringList{"GENERALINFORMATION rptTitle"});
}

TEST_F(Composition, Cie140HeadersNeverBreakAndItsTiViewIsLabelled) {
  UseProject(Road(hvCIE140Standard, [](hv::StandardProject& road) {
    // Calculation_ takes the codes joined with a bitwise or, unlike Calculation, which switches
    // one code at a time.
    ASSERT_TRUE(road.Calculation_(hvSTDLuminance | hvSTDTI).ok());
  }));
  const auto fixtures = *project_->FixturesUsedAndEnabled2();
  // POLARDIAG_0 and DOCUMENT_0 refer to the first luminaire by position, so the road has to use at
  // least one.
  ASSERT_GE(fixtures->Count(), 1);
  const int n = 2;  // luminance of the two lanes, then the TI grid
  tree_.Check("LUVALUES_" + CfgID() + "#" + GridID(n), "GRDS");
  tree_.Check("POLARDIAG_0", "PHOTODOC");
  tree_.Check("DOCUMENT_0", "APPENDIX");
  Compose();
  const QStringList log = Log();
  // The entries are compared as whole strings. A header or appendix title that started a new page
  // would end in "+page" and not be found, so these two lines also prove that there is no break.
  EXPECT_TRUE(log.contains("FIXTUREHEADER_0 rptFixtureHeader")) << log.join("\n").toStdString();
  EXPECT_TRUE(log.contains("FIXTUREDOC rptTitle")) << log.join("\n").toStdString();
  const QStringList views = Views();
  ASSERT_EQ(views.size(), 1);
  EXPECT_TRUE(views[0].contains(" : Luminance (TI)  ( <- ")) << views[0].toStdString();

  // The other composers break before every header but the first, and before
  // the appendix after a header.
  tree_.nodes.clear();
  UseProject(Road(hvCIE30_2Standard));
  tree_.Check("POLARDIAG_0", "PHOTODOC");
  tree_.Check("DOCUMENT_0", "APPENDIX");
  Compose();
  // With a single luminaire there is one header, the first, and it does not break. It does leave
  // the request behind, which the appendix title picks up.
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "PHOTOMETRICDOC rptTitle",
                                "FIXTUREHEADER_0 rptFixtureHeader", "POLARDIAG_0 rptPolarDiagram",
                                "FIXTUREDOC rptTitle +page", "APPENDIX_0 rptFixtDoc"}));
  // A luminaire with neither diagram node gets no header, and the request stays.
  tree_.nodes.clear();
  UseProject(project_);
  tree_.Check("DOCUMENT_0", "PHOTODOC");  // not a diagram node
  tree_.Check("DOCUMENT_0", "APPENDIX");
  Compose();
  // The photometric title appears because PHOTODOC has a checked child. No header was appended, so
  // the appendix title has no "+page" this time.
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "PHOTOMETRICDOC rptTitle",
                                "FIXTUREDOC rptTitle", "APPENDIX_0 rptFixtDoc"}));
}

TEST_F(Composition, FreeArrangementsPrintConfigurationAndGroupsOrNothing) {
  const auto free = [](hv::StandardProject& road) {
    // Keeps the status so that its text can be shown if the arrangement is refused.
    const hv::Status status = road.Arrangement(hvFreeWithoutCentral);
    ASSERT_TRUE(status.ok()) << status.text();
  };
  UseProject(Road(hvCIE30_2Standard, free));
  ASSERT_GE(project_->Configurations()->Count(), 1);
  tree_.Check("LUMINAIRESDETAIL");
  tree_.Check("SCHEMA");
  Compose();
  // For a free arrangement the luminaire chapter lists configurations and groups, where a regular
  // road gives one rptStandard2 section.
  EXPECT_EQ(Log(),
            (QStringList{"GENERALINFORMATION rptTitle", "DETAILSCONFIGURATIONS#0 rptConfiguration",
                         "GROUP DETAILS0 rptTitle", "SCHEMA rptStandardView"}));
  // Without a configuration nothing is appended, but the request is set.
  while (project_->Configurations()->Count() > 0)
    ASSERT_TRUE(project_->Configurations()->Remove(0).ok());
  // The nodes checked above stay checked. LUMINAIRESDETAIL is therefore still requested and has
  // nothing left to list.
  UseProject(project_);
  tree_.Check("APPENDIX_NONE", "APPENDIX");
  Compose();
  EXPECT_EQ(Log(), (QStringList{"GENERALINFORMATION rptTitle", "SCHEMA rptStandardView",
                                "FIXTUREDOC rptTitle +page"}));
}

TEST_F(Composition, AGridThatLostItsObserverEndsTheGenerationWithOneFailure) {
  UseProject(Road(hvCIE30_2Standard));
  tree_.Check("LUVALUES_" + CfgID() + "#" + GridID(0), "GRDS");
  // Switching luminance off takes the observer away from the grid, while the tree still asks for
  // its luminance view. The next line makes sure this state is really reached.
  ASSERT_TRUE((*project_->Grids()->Item(0))->Calculation(hvLuminance, false).ok());
  ASSERT_FALSE((*project_->Grids()->Item(0))->Observer());
  try {
    Compose();
    // Reached if nothing was thrown. An exception of another type is not caught here and fails the
    // test through the framework.
    ADD_FAILURE() << "the composition went on";
  } catch (const mdlGlobal::StatusError& error) {
    EXPECT_EQ(error.status().text(), "The observer isn't defined");
  }

  // Through the report window: one failure message, the design mode back.
  RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  frmReport window(tree_);
  // Here the error must not leave the window: it has to end as a message, with the design mode
  // restored and the running flag cleared.
  window.Regen();
  EXPECT_EQ(tree_.modeDesign, 1);
  EXPECT_FALSE(tree_.processReport);
  int failures = 0;
  // Counts by the message's caption and ignores others. The comparison adds 0 or 1, so a failure
  // reported twice would give 2.
  for (const auto& shown : sink.shown) failures += shown.first == "Error in generation of report …";
  EXPECT_EQ(failures, 1);
}

// ---------------------------------------------------------------- free projects

class FreeComposition : public Composition {
 protected:
  // Takes away the configurations the base fixture's project comes with, so that CfgID(0) means
  // the first one a test adds. Item 0 is removed until the list is empty; a refused removal ends
  // SetUp, which keeps the loop from running forever and the test body from starting.
  void SetUp() override {
    Composition::SetUp();
    while (project_->Configurations()->Count() > 0)
      ASSERT_TRUE(project_->Configurations()->Remove(0).ok());
  }
};

TEST_F(FreeComposition, NothingCheckedGivesOnePageBreak) {
  AddConfiguration(*project_);
  Compose();
  // A free project has no general title. The fixed break is a container of its own, so it appears
  // as an entry and not as a "+page" mark on another one.
  EXPECT_EQ(Log(), QStringList{"PageBreak PageBreak"});
}

TEST_F(FreeComposition, ConfigurationTitlesOnlyWithSeveralConfigurations) {
  AddConfiguration(*project_);
  auto grid = AddGrid(*project_, {hvIlluminance});
  // Three columns fit in one block, so each checked values node gives a single "#1" entry.
  ASSERT_TRUE(grid->CountX(3).ok());
  const QString key0 = "ILVALUES_" + CfgID(0) + "#" + GridID(0);
  tree_.Check("CFG_" + CfgID(0), "CFGS");
  // In a free project the view nodes hang below the node of their configuration, which hangs below
  // CFGS. In a road they hang directly below GRDS.
  tree_.Check(key0, "CFG_" + CfgID(0));
  Compose();
  EXPECT_EQ(Log(), (QStringList{"PageBreak PageBreak", "GRIDRESULT rptTitle3",
                                key0 + "#1 rptGridResult"}));

  // Two enabled and one disabled configuration, each with a checked child.
  AddConfiguration(*project_);
  AddConfiguration(*project_, false);
  for (int c : {1, 2}) {
    tree_.Check("CFG_" + CfgID(c), "CFGS");
    // The same grid is checked under each configuration; the keys differ by the configuration's ID
    // alone.
    tree_.Check("ILVALUES_" + CfgID(c) + "#" + GridID(0), "CFG_" + CfgID(c));
  }
  tree_.Check("LUMINAIRESDETAIL");
  // Luminaires in the first and in the disabled configuration only.
  for (int c : {0, 2})
    ASSERT_TRUE((*(*project_->Configurations()->Item(c))->GroupsLuminaires()->Add())
                    ->Type(hvSingleGroup)
                    .ok());
  UseProject(project_);
  Compose();
  const QString key1 = "ILVALUES_" + CfgID(1) + "#" + GridID(0);
  // Configuration 2 is disabled and leaves no trace, neither results nor details, despite its
  // checked nodes and its group. Configuration 1 is enabled but has no luminaires, so it appears
  // in the results and not in the details. The second result title breaks because the first
  // configuration has already put out a view.
  EXPECT_EQ(Log(),
            (QStringList{"PageBreak PageBreak", "GRIDRESULT rptTitle3", "RESULT0 rptTitle",
                         key0 + "#1 rptGridResult", "RESULT1 rptTitle +page",
                         key1 + "#1 rptGridResult", "GENERAL2 rptTitle +page",
                         "CONFIGDETAIL rptTitle", "DETAILSCONFIGURATIONS#0 rptConfiguration",
                         "GROUP DETAILS0 rptTitle", "DETAILSGROUPS_SINGLE_0 rptGroupSingle"}));
  // Position 2 is RESULT0, after the page break and the chapter title.
  EXPECT_EQ(TitleOf(master_, 2), "Configuration (" + CfgID(0) + ")");
}

TEST_F(FreeComposition, DisabledGridKeepsItsDetailsAndSheetButNotItsViews) {
  AddConfiguration(*project_);
  AddGrid(*project_, {hvIlluminance}, false);
  ASSERT_TRUE(project_->Grids()->Add().ok());  // enabled, of no type: nothing at all
  const QString c = CfgID(), g = GridID(0);
  tree_.Check("GRIDSORROADDETAIL");
  tree_.Check("CFG_" + c, "CFGS");
  tree_.Check("ILVALUES_" + c + "#" + g, "CFG_" + c);
  // Sheets are nested one level deeper than the views: a sheet node for the configuration, and
  // below it one for each grid.
  tree_.Check("SHEET_" + c, "CFG_" + c);
  tree_.Check("SHEET_" + c + "#" + g, "SHEET_" + c);
  Compose();
  // The checked illuminance view is missing because the grid is disabled, while its three detail
  // sections and its sheet remain. After the details the fixed PageBreak does the separating, so
  // the results title needs no "+page".
  EXPECT_EQ(Log(), (QStringList{"GENERAL rptTitle", "GRID DETAILS rptTitle", "GRID£0£ rptTitle2",
                                "DETAILSGRIDS0Gen rptGridGen", "DETAILSGRIDS0Geo rptGridGeo",
                                "DETAILSGRIDS0Cal rptGridCal", "PageBreak PageBreak",
                                "GRIDRESULT rptTitle3", "SHEET0#0 rptSheet"}));
}

TEST_F(FreeComposition, ObserversAndDesignViewsNeedTheirObjects) {
  // All nodes are checked before the first run and stay so. What the second run adds comes from
  // the new configuration and observer alone.
  tree_.Check("VALUES2");
  tree_.Check("PLANVIEW");
  tree_.Check("CUTVIEW");
  tree_.Check("CURRENTVIEW");
  tree_.Check("LUMINAIRESDETAIL");
  Compose();
  // No observer, no configuration: only the fixed break and the details titles.
  EXPECT_EQ(Log(),
            (QStringList{"PageBreak PageBreak", "GENERAL2 rptTitle", "CONFIGDETAIL rptTitle"}));

  // With a configuration and an observer: the views set the request, so the
  // observers start with a break of their own.
  AddConfiguration(*project_);
  ASSERT_TRUE(project_->Observers()->Add().ok());
  UseProject(project_);
  Compose();
  // A free project logs no CUTVIEW0: between the plan and the current view stands VIEW3D0. The
  // second PageBreak is the one the observers bring along, since the views before them set the
  // request.
  EXPECT_EQ(Log(), (QStringList{"PageBreak PageBreak", "PLANVIEW0 rptCADView", "VIEW3D0 rptCADView",
                                "CURRENTVIEW0 rptCADView", "PageBreak PageBreak",
                                "OBSERVERTITLE rptTitle", "OBSERVERTITLEBis rptTitle",
                                "GENERAL2 rptTitle", "CONFIGDETAIL rptTitle"}));
}

TEST_F(FreeComposition, RadialViewsPerCameraAndSemiCylindricalPerDirection) {
  AddConfiguration(*project_);
  auto grid = AddGrid(*project_, {hvRadialIlluminance, hvHemiCylindric});
  ASSERT_TRUE(grid->CountX(2).ok());
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(project_->Cameras()->Add().ok());
  const auto directions = *grid->Directions();
  while (directions->Count() < 2) ASSERT_TRUE(directions->Add(90.0f * directions->Count()).ok());
  // Stored levels let the pictures be made without results.
  ASSERT_TRUE(grid->Levels(hvHemiCylindric, 0, 1, hv::FloatArray::OneDimension({1})).ok());
  // The third argument is the same 1 that the view later carries as Ext. A quantity without
  // cameras or directions stores its levels under -1 instead.
  ASSERT_TRUE(grid->Levels(hvRadialIlluminance, 0, 1, hv::FloatArray::OneDimension({1})).ok());
  const QString c = CfgID(), g = GridID(0);
  // The node of a radial view ends in the camera's ID, whereas the view is given the camera's
  // position as Ext. The node of a semi-cylindrical view ends in the position of the direction
  // itself.
  const QString camera1 = QString::number((*project_->Cameras()->Item(1))->ID());
  tree_.Check("CFG_" + c, "CFGS");
  tree_.Check("HCISO_" + c + "#" + g + "#1", "CFG_" + c);
  tree_.Check("RISHADING_" + c + "#" + g + "#" + camera1, "CFG_" + c);
  Compose();
  const auto entries = Entries();
  // After the break and the chapter title come the semi-cylindrical view and the radial one. The
  // radial view starts a new page because it is a further quantity.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].name, "HCISO_" + c + "#" + g + "#1");
  EXPECT_EQ(entries[2].view->Ext, 1);
  EXPECT_EQ(entries[2].view->Mode, 2);
  EXPECT_EQ(entries[3].name, "RISHADING_" + c + "#" + g + "#" + camera1);
  EXPECT_EQ(entries[3].view->Ext, 1);
  EXPECT_EQ(entries[3].view->Mode, 1);
  EXPECT_TRUE(entries[3].breaks);
}

TEST_F(FreeComposition, AHundredGridsInThreeConfigurations) {
  for (int c = 0; c < 3; ++c) AddConfiguration(*project_);
  // Twenty columns are more than one block holds, so each checked view gives two entries.
  // Luminance is calculated as well but never checked, and must add nothing.
  for (int g = 0; g < 100; ++g)
    ASSERT_TRUE(AddGrid(*project_, {hvIlluminance, hvLuminance})->CountX(20).ok());
  for (int c = 0; c < 3; ++c) {
    tree_.Check("CFG_" + CfgID(c), "CFGS");
    // Every tenth grid is checked, which makes 10 views for a configuration and 30 in all.
    for (int g = 0; g < 100; g += 10)
      tree_.Check("ILVALUES_" + CfgID(c) + "#" + GridID(g), "CFG_" + CfgID(c));
  }
  QElapsedTimer timer;
  timer.start();
  Compose();
  const qint64 elapsed = timer.elapsed();
  // 3 titles, 30 views of two blocks, the break and the chapter title.
  EXPECT_EQ(Entries().size(), 2u + 3u + 60u);
  // The time and the number of queries are printed and not tested, so a slow machine cannot fail
  // the test.
  std::printf("composition of 100 grids in 3 configurations: %lld ms, %d queries of the tree\n",
              static_cast<long long>(elapsed), tree_.queries);
}

TEST_F(FreeComposition, PicturesOfAComposedFreeReport) {
  AddConfiguration(*project_);
  auto grid = AddGrid(*project_, {hvIlluminance});
  ASSERT_TRUE(grid->Description(u"Car park").ok());
  ASSERT_TRUE(grid->CountX(20).ok());
  ASSERT_TRUE(grid->CountY(4).ok());
  ASSERT_TRUE(grid->SpaceX(2.5f).ok());
  ASSERT_TRUE(grid->SpaceY(2.5f).ok());
  // Fills the 20 by 4 points with 10 plus the column minus the row. Index 0 gets 10, index 19 gets
  // 29, index 20 starts the next row with 9, and index 79 ends at 26.
  for (int i = 0; i < 80; ++i)
    ASSERT_TRUE(
        grid->IncreaseResult_(10.0f + static_cast<float>(i % 20) - static_cast<float>(i / 20),
                              hvIlluminance, 0, i)
            .ok());
  project_->ResetRecalculate(false);
  const QString c = CfgID(), g = GridID(0);
  tree_.Check("GRIDSORROADDETAIL");
  tree_.Check("SUMMARYVALUES");
  tree_.Check("CFG_" + c, "CFGS");
  tree_.Check("ILVALUES_" + c + "#" + g, "CFG_" + c);
  // With the longitudinal figures a block advances by 14 columns, so the 20 columns print as two
  // blocks, at offsets 0 and 14.
  tree_.settings.ShowLongitudinal = true;
  Compose();
  const auto document = report::test::RunFixed(*master_);
  EXPECT_TRUE(document->errors.empty());
  // Guards the loop below, which reads pages 0 and 1 without asking whether they exist.
  ASSERT_GE(document->PageCount(), 2);
  for (int page = 0; page < 2; ++page) {
    hvtest::SavePicture(report::PageImage(document->pages[static_cast<std::size_t>(page)], document->pageSize, 96),
                        QStringLiteral("free_project_report_page%1.png").arg(page + 1));
  }
  // The values' cells print one item each, their background and borders in
  // it, and every page shows what the cells' parts printed apart showed.
  const auto cells = report::test::ItemsOf<report::TextItem>(*document, "1txtV");
  // Stops before front() would be called on an empty list.
  ASSERT_FALSE(cells.empty());
  EXPECT_TRUE(cells.front().item->style->Framed());
  EXPECT_TRUE(report::test::ItemsOf<report::LineItem>(*document, "1txtV").empty());
  for (const report::Page& page : document->pages) {
    const QImage together = report::PageImage(page, document->pageSize, 96);
    // Both pictures are drawn at the same page size and resolution, so the comparison is exact:
    // one differing pixel fails it.
    EXPECT_TRUE(together == report::PageImage(report::test::FramesApart(page), document->pageSize, 96));
  }
}

// ---------------------------------------------------------------- the views

class GridViews : public FreeComposition {
 protected:
  // Calls the composer of one grid's views directly, for configuration 0 and grid 0, without
  // chapter titles or the fixed break. top_ and request_ are members, so a second call continues
  // where the first one stopped unless the test resets them.
  void View(std::int32_t code, const QString& label, const QString& prefix, std::int32_t ext = -1,
            const QString& idExt = {}) {
    ReportComposition composition(builders_);
    // Copied on each call, because the tests change tree_.settings between calls.
    builders_.context.settings = tree_.settings;
    composition.SettingReportOfGridView(*master_, tree_, *project_, 0, 0, ext, idExt, code, label,
                                        prefix, top_, request_);
  }
  // Does the same for a run of grids, with first and last both included: Lanes({}, 2, 2) covers
  // grid 2 alone. The suffix chooses between the plain nodes and those with a "2".
  void Lanes(const QString& suffix, std::int32_t first, std::int32_t last) {
    ReportComposition composition(builders_);
    builders_.context.settings = tree_.settings;
    composition.SettingReportOfUniformityGridsView(*master_, tree_, *project_, 0, 0, first, last,
                                                   -1, {}, hvLuminance, "Longitudinal uniformities",
                                                   "UL", suffix, top_, request_);
  }
  // Goes in as a pending page break for the first view appended and comes out true once something
  // was appended. If nothing was appended it keeps its value.
  bool request_ = false;
};

TEST_F(GridViews, BlocksByWidthAndKindOfGrid) {
  AddConfiguration(*project_);
  auto grid = AddGrid(*project_, {hvIlluminance});
  const QString key = "ILVALUES_" + CfgID() + "#" + GridID(0);
  tree_.Check(key, "CFGS");
  // A block advances by 15 columns, or by 14 with the longitudinal figures. Hence 15 columns fit
  // in one block without them and need a second at offset 14 with them. A linear grid ignores the
  // setting and stays at 15.
  const struct {
    hvGridType type;
    int countX;
    bool longitudinal;
    std::vector<int> offsets;
  } cases[] = {
      {hvRectangularGrid, 15, false, {0}},        {hvRectangularGrid, 16, false, {0, 15}},
      {hvRectangularGrid, 15, true, {0, 14}},     {hvRectangularGrid, 32, false, {0, 15, 30}},
      {hvRectangularGrid, 32, true, {0, 14, 28}}, {hvLinearGrid, 16, true, {0, 15}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.countX << " " << c.longitudinal);
    ASSERT_TRUE(grid->Type(c.type).ok());
    ASSERT_TRUE(grid->CountX(c.countX).ok());
    tree_.settings.ShowLongitudinal = c.longitudinal;
    UseProject(project_);
    // Reset in each round, so that the check at the end proves that this very call set the
    // request.
    request_ = false;
    View(hvIlluminance, "Illuminance", "IL");
    std::vector<int> offsets;
    QStringList names;
    for (const Entry& e : Entries()) {
      offsets.push_back(e.view->Offset);
      names << e.name;
    }
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(names.first(), key + "#1");
    // The blocks are numbered from 1 without gaps, so the last number equals the count of offsets.
    EXPECT_EQ(names.last(), key + "#" + QString::number(c.offsets.size()));
    EXPECT_TRUE(request_);
  }
}

TEST_F(GridViews, EveryViewKindWithItsModeAndTheOffsetTheBlocksReached) {
  AddConfiguration(*project_);
  auto grid = AddGrid(*project_, {hvIlluminance});
  ASSERT_TRUE(grid->Description(u"Road").ok());
  ASSERT_TRUE(grid->CountX(32).ok());
  // Stored levels let the shading picture be made without results.
  ASSERT_TRUE(grid->Levels(hvIlluminance, 0, -1, hv::FloatArray::OneDimension({1})).ok());
  const QString c = CfgID(), g = GridID(0);
  tree_.Check("ILVALUES_" + c + "#" + g, "CFGS");
  tree_.Check("ILSHADING_" + c + "#" + g, "CFGS");
  tree_.Check("ILCADISO_" + c + "#" + g, "CFGS");
  request_ = true;  // a pending break goes to the first view only
  View(hvIlluminance, "Illuminance", "IL");
  const QString title = "Road (" + g + ") : Illuminance";
  // The 32 columns take blocks at 0, 15 and 30, which moves the offset on to 45, and the later
  // views carry that value. The contour view comes before the shading although it was checked
  // after it.
  EXPECT_EQ(Views(), (QStringList{"ILVALUES_" + c + "#" + g + "#1 g0 o0 m-1 | " + title,
                                  "ILVALUES_" + c + "#" + g + "#2 g0 o15 m-1 | " + title,
                                  "ILVALUES_" + c + "#" + g + "#3 g0 o30 m-1 | " + title,
                                  "ILCADISO_" + c + "#" + g + " g0 o45 m4 | " + title,
                                  "ILSHADING_" + c + "#" + g + " g0 o45 m1 | " + title}));
  const auto entries = Entries();
  EXPECT_TRUE(entries[0].breaks);
  EXPECT_FALSE(entries[1].breaks);
  EXPECT_EQ(entries[3].section, "rptGridView2");
  EXPECT_EQ(entries[4].section, "rptGridView");
  EXPECT_TRUE(request_);

  // Values unchecked, CAD values checked: one view at Offset 0 in mode 3.
  tree_.nodes.clear();
  tree_.Check("ILCADVALUES_" + c + "#" + g, "CFGS");
  UseProject(project_);
  // Cleared because the call above left it true.
  request_ = false;
  View(hvIlluminance, "Illuminance", "IL");
  EXPECT_EQ(Views(), QStringList{"ILCADVALUES_" + c + "#" + g + " g0 o0 m3 | " + title});

  // A grid that does not compute the quantity adds nothing, the request stays.
  UseProject(project_);
  request_ = false;
  View(hvLuminance, "Luminance", "LU");
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(request_);
  // Nothing checked: nothing, the request stays.
  tree_.nodes.clear();
  // The report needs no new start here, as the previous call appended nothing.
  View(hvIlluminance, "Illuminance", "IL");
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(request_);
}

TEST_F(GridViews, LaneRunsTitledWithTheirObserverInTheUsersNumbers) {
  AddConfiguration(*project_);
  AddGrid(*project_, {hvLuminance});  // the reference grid
  auto lane = AddGrid(*project_, {hvLuminance});
  ASSERT_TRUE(lane->Description(u"Lane 1").ok());
  ASSERT_TRUE(lane->CountX(3).ok());
  // Coordinates with different signs and decimals show in the title that all three are written
  // with exactly three decimals.
  ASSERT_TRUE((*lane->Observer())->SetPosition(hvGlobalSystem, -60.0f, 1.75f, 1.5f).ok());
  AddGrid(*project_, {hvIlluminance});  // no luminance: skipped
  const QString c = CfgID(), g1 = GridID(1);
  tree_.Check("ULVALUES_" + c, "GRDS");
  // The run covers grids 1 and 2, but grid 2 calculates no luminance, so a single view is
  // expected.
  Lanes({}, 1, 2);
  EXPECT_EQ(Views(), QStringList{"ULVALUES_" + c + "#" + g1 + "#1 g1 o0 m-1 | Lane 1 (" + g1 +
                                 ") : Longitudinal uniformities ( <- -60.000; 1.750; 1.500)"});
  EXPECT_TRUE(request_);

  // The "2" nodes gate on their own; the CAD view covers the run, titled with
  // the label alone, named after the run's first grid.
  const QLocale kept;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  tree_.nodes.clear();
  tree_.Check("ULVALUES2_" + c, "GRDS");
  tree_.Check("ULCADVALUES2_" + c, "GRDS");
  UseProject(project_);
  Lanes("2", 1, 2);
  QLocale::setDefault(kept);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].view->Title,
            "Lane 1 (" + g1 + ") : Longitudinal uniformities ( <- -60,000; 1,750; 1,500)");
  // The view's name drops the "2" of the node that switched it on, unlike the values of such a
  // run.
  EXPECT_EQ(entries[1].name, "ULCADVALUES_" + c + "#" + g1);
  EXPECT_EQ(entries[1].view->Title, "Longitudinal uniformities");
  EXPECT_EQ(entries[1].view->Mode, 3);
  EXPECT_EQ(entries[1].view->GridStart, 1);
  // The range stays as it was passed in, although grid 2 has no luminance to contribute.
  EXPECT_EQ(entries[1].view->GridEnd, 2);
  EXPECT_EQ(entries[1].view->Grid, 0);

  // No grid computes the quantity: the values node alone adds nothing, the
  // CAD node adds its view and the request.
  tree_.nodes.clear();
  tree_.Check("ULVALUES_" + c, "GRDS");
  UseProject(project_);
  request_ = false;
  // The run now consists of the illuminance grid alone, so there is no grid left that could give a
  // uniformity view.
  Lanes({}, 2, 2);
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(request_);
  tree_.Check("ULCADVALUES_" + c, "GRDS");
  // The same run again with the CAD node added: its view does not depend on a grid that calculates
  // the quantity, and the request changes from false to true.
  Lanes({}, 2, 2);
  EXPECT_EQ(Entries().size(), 1u);
  EXPECT_TRUE(request_);
}

}  // namespace
}  // namespace hv::reports::test
