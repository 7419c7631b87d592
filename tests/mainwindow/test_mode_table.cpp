// The tool and band tables of the application modes, the project-kind tools,
// the result tools and the solutions tool set, read as the state each name
// ends with.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "support/qt_print.h"
#include "varizove/mainwindow/mode_table.h"

namespace {

using varizove::ProjectKind;
using varizove::ToolProp;
using varizove::ToolState;

// The value a name ends with for one property; none when no row sets it.
struct Final {
  // Rows are applied in list order and the assignment overwrites, so a later row for the same
  // property and name wins: true followed by false for one tool's Enabled leaves false.
  explicit Final(const std::vector<ToolState>& rows) {
    for (const ToolState& row : rows) states[{row.what, row.name}] = row.value;
  }
  // An absent row gives nullopt, which equals neither true nor false. A test that expects false
  // therefore demands a row that switches the tool off, and a table that merely forgets the tool
  // fails it.
  std::optional<bool> Get(ToolProp what, const char* name) const {
    const auto it = states.find({what, QString::fromLatin1(name)});
    if (it == states.end()) return std::nullopt;
    return it->second;
  }
  // The property is part of the key because one name can carry several states at once:
  // ID_DesignView has an Enabled and a Checked value, and neither may overwrite the other.
  std::map<std::pair<ToolProp, QString>, bool> states;
};

// Expected where the table must not touch a tool, so that it keeps the state it had before. It
// matches only when no row sets the property, not when a row sets false.
constexpr std::optional<bool> kLeft = std::nullopt;

// Sets neither the standard flag nor the arrangement, so the free cases rest on ProjectKind's own
// defaults for them.
ProjectKind Free(int drawings = 0, int configurations = 0) {
  ProjectKind kind;
  kind.drawings = drawings;
  kind.configurations = configurations;
  return kind;
}
// A road has one configuration unless told otherwise, so a case without any must pass 0, as
// Road(10, 0) does. The drawings count stays at ProjectKind's default.
ProjectKind Road(int arrangement, int configurations = 1, bool stdSelected = false) {
  ProjectKind kind;
  kind.standard = true;
  kind.arrangement = arrangement;
  kind.configurations = configurations;
  kind.stdSelected = stdSelected;
  return kind;
}

// Every mode: the bands, the view tools and their checks, the file tools, as
// worked out from the mode table by hand (E enabled, V visible, C checked).
TEST(ModeTable, BandsViewsAndFileToolsOfEveryMode) {
  struct Row {
    ToolProp what;
    const char* name;
    // One column per mode number, optional so that a cell can say on, off or left alone.
    std::optional<bool> m0, m1, m2, m3, m4;
  };
  const ToolProp E = ToolProp::Enabled, C = ToolProp::Checked, V = ToolProp::Visible, B = ToolProp::Band;
  const Row rows[] = {
      {B, "ID_Properties", false, true, true, false, false},
      {E, "ID_DesignView", false, true, true, kLeft, true},
      {E, "ID_ReportView", false, true, true, kLeft, true},
      {C, "ID_UndefinedView", true, false, false, false, false},
      {C, "ID_DesignView", false, true, false, false, false},
      {C, "ID_ResultView", false, false, true, false, false},
      {C, "ID_ReportView", false, false, false, true, false},
      {C, "ID_CADResultView", false, false, false, false, true},
      {E, "ID_Template", false, true, true, true, true},
      {E, "ID_Print", false, true, false, true, true},
      {E, "ID_Export", false, true, false, true, true},
      {E, "ID_ExportPDF", false, false, false, true, false},
      {E, "ID_ExportCAD", false, true, false, false, true},
      {E, "ID_SaveProject", false, true, true, kLeft, true},
      {E, "ID_CloseProject", false, true, true, kLeft, true},
      {V, "ID_Refresh", kLeft, false, kLeft, true, true},
      {V, "ID_AssistantBatch2", false, false, false, false, false},
      {V, "ID_FullWizard", false, true, false, false, false},  // the design mode's from the project kind
      {B, "ID_Design", false, true, false, false, true},
      {B, "ID_AddObject", false, true, false, false, false},
      {B, "ID_Result", false, false, true, false, false},
      {B, "ID_CAD", false, false, false, false, true},
      {B, "ID_Solutions", false, false, false, false, false},
      {B, "ID_Report", false, false, false, true, false},
  };
  // The project is free, with no drawings and no configurations. Cells that depend on the project
  // kind hold for that kind only, and the tests below vary it.
  for (int mode = 0; mode <= 4; ++mode) {
    const Final result(varizove::ModeTools(mode, Free()));
    for (const Row& row : rows) {
      // The columns are put in mode order so that the mode number is the index. Another mode needs
      // a new column, an entry here and a higher loop bound.
      const std::optional<bool> expected[] = {row.m0, row.m1, row.m2, row.m3, row.m4};
      EXPECT_EQ(result.Get(row.what, row.name), expected[mode]) << "mode " << mode << " " << row.name;
    }
  }
}

// In modes 1 and 4 attaching needs a free project, and detaching needs a drawing as well: Free(0)
// gives true and false, Free(1) gives true and true. Both road arrangements refuse both tools.
TEST(ModeTable, AttachAndDetachFollowTheProjectKindAndTheDrawings) {
  struct Case {
    ProjectKind kind;
    bool attach, dettach;
  };
  const Case cases[] = {
      {Free(0), true, false},
      {Free(1), true, true},
      {Road(3), false, false},
      {Road(11), false, false},
  };
  for (const Case& c : cases) {
    for (const int mode : {1, 4}) {
      const Final result(varizove::ModeTools(mode, c.kind));
      EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AttachCADFile"), c.attach) << mode;
      EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_DettachCADFile"), c.dettach) << mode;
    }
    // In the other modes both tools must be switched off by a row, even for Free(1), which allows
    // both in modes 1 and 4.
    for (const int mode : {0, 2, 3}) {
      const Final result(varizove::ModeTools(mode, c.kind));
      EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AttachCADFile"), false) << mode;
      EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_DettachCADFile"), false) << mode;
    }
  }
}

TEST(ModeTable, TheStandardAssistantIsShownForARoadAndLeftAloneInTheCADResultMode) {
  const Final design(varizove::ModeTools(1, Road(3, 1, true)));
  EXPECT_EQ(design.Get(ToolProp::Visible, "ID_AssistantStandard2"), true);
  EXPECT_EQ(design.Get(ToolProp::Enabled, "ID_AssistantStandard2"), true);
  const Final freeDesign(varizove::ModeTools(1, Free()));
  EXPECT_EQ(freeDesign.Get(ToolProp::Visible, "ID_AssistantStandard2"), false);
  // The same road as in the design check above, yet no row may set the tool in mode 4, so it keeps
  // whatever the previous mode gave it.
  const Final cad(varizove::ModeTools(4, Road(3, 1, true)));
  EXPECT_EQ(cad.Get(ToolProp::Visible, "ID_AssistantStandard2"), kLeft);
  EXPECT_EQ(cad.Get(ToolProp::Enabled, "ID_AssistantStandard2"), kLeft);
  for (const int mode : {0, 2, 3})
    EXPECT_EQ(Final(varizove::ModeTools(mode, Road(3))).Get(ToolProp::Visible, "ID_AssistantStandard2"), false);
}

// Arrangements 10 and 11 get the editing bands like a free project, while arrangement 3 does not.
// Adding a group needs those bands and a configuration: Road(10, 0) lacks the configuration and
// Road(3, 1) the bands, so both give false. Grids, masks and the wizard stay with free projects.
TEST(ModeTable, FullControlByProjectKind) {
  struct Case {
    const char* what;
    ProjectKind kind;
    // Some flags stand for a pair of tools that must change together: bars for two bands, addGrid
    // also for configurations, addMask also for shapes, average also for its label.
    bool bars, addGrid, addGroup, addMask, wizard, standard2, average;
  };
  const Case cases[] = {
      {"free, no configuration", Free(0, 0), true, true, false, true, true, false, true},
      {"free, one configuration", Free(0, 1), true, true, true, true, true, false, true},
      {"road arrangement 11", Road(11, 1), true, false, true, false, false, true, false},
      {"road arrangement 10 without configuration", Road(10, 0), true, false, false, false, false, true, false},
      {"road fixed arrangement", Road(3, 1), false, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Final result(varizove::FullControlTools(c.kind));
    EXPECT_EQ(result.Get(ToolProp::Band, "ID_AddObject"), c.bars);
    EXPECT_EQ(result.Get(ToolProp::Band, "ID_GroupEdition"), c.bars);
    EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AddGrid2"), c.addGrid);
    EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AddConfiguration2"), c.addGrid);
    EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AddGroup2"), c.addGroup);
    EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AddMask2"), c.addMask);
    EXPECT_EQ(result.Get(ToolProp::Enabled, "ID_AddShape2"), c.addMask);
    EXPECT_EQ(result.Get(ToolProp::Visible, "ID_FullWizard"), c.wizard);
    EXPECT_EQ(result.Get(ToolProp::Visible, "ID_StandardProject2"), c.standard2);
    EXPECT_EQ(result.Get(ToolProp::Visible, "ID_Average"), c.average);
    EXPECT_EQ(result.Get(ToolProp::Visible, "ID_LabelAverage"), c.average);
  }
}

// The grid and decimal tools come on with any of the three views. Isotropic and levels need
// shading or iso curves, and spline needs iso curves.
TEST(ModeTable, ResultToolsFollowTheCheckedView) {
  using varizove::ResultView;
  struct Case {
    ResultView view;
    bool isotropic, spline, levels;
  };
  for (const Case& c : {Case{ResultView::Grid, false, false, false}, Case{ResultView::Shading, true, false, true},
                        Case{ResultView::IsoCurves, true, true, true}}) {
    const Final on(varizove::ResultTools(true, c.view));
    EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_ViewGrid"), true);
    EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_IncreaseDecimal"), true);
    EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_Isotropic"), c.isotropic);
    EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_SplineResult"), c.spline);
    EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_Levels"), c.levels);
    // Once the tools are off the view no longer matters, so each row is checked directly instead
    // of a chosen few names.
    for (const ToolState& row : varizove::ResultTools(false, c.view)) EXPECT_FALSE(row.value) << row.name.toStdString();
  }
}

TEST(ModeTable, TheSolutionsToolSet) {
  const Final on(varizove::SolutionsTools(true, true, false, Free()));
  EXPECT_EQ(on.Get(ToolProp::Band, "ID_Solutions"), true);
  EXPECT_EQ(on.Get(ToolProp::Band, "ID_Design"), false);
  EXPECT_EQ(on.Get(ToolProp::Visible, "ID_AssistantBatch2"), true);
  EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_Print"), false);  // the search needs a new run
  EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_ExportPDF"), false);
  EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_DesignView"), false);
  EXPECT_EQ(on.Get(ToolProp::Enabled, "ID_Template"), false);
  // Differs from the call above in the second and third arguments, and Print turns from disabled
  // to enabled.
  EXPECT_EQ(Final(varizove::SolutionsTools(true, false, true, Free())).Get(ToolProp::Enabled, "ID_Print"), true);

  // Leaving the set restores the tools from the project kind: arrangement 11 with one
  // configuration gets its group tool back, and the selected standard enables its assistant.
  const Final back(varizove::SolutionsTools(false, true, true, Road(11, 1, true)));
  EXPECT_EQ(back.Get(ToolProp::Band, "ID_Design"), true);
  EXPECT_EQ(back.Get(ToolProp::Band, "ID_Solutions"), false);
  EXPECT_EQ(back.Get(ToolProp::Enabled, "ID_AddGroup2"), true);
  EXPECT_EQ(back.Get(ToolProp::Enabled, "ID_AssistantStandard2"), true);
  EXPECT_EQ(back.Get(ToolProp::Visible, "ID_StandardProject2"), true);
  EXPECT_EQ(back.Get(ToolProp::Visible, "ID_Average"), false);
  // PDF export stays off after the return, as in the design mode's column of the first test.
  EXPECT_EQ(back.Get(ToolProp::Enabled, "ID_ExportPDF"), false);

  // Back while the CAD view is not the active window: only the view and template tools.
  const auto rows = varizove::SolutionsTools(false, false, true, Free());
  // The raw rows are read here because Final would hide their order and any repeats.
  QStringList names;
  for (const ToolState& row : rows) {
    EXPECT_EQ(row.what, ToolProp::Enabled);
    EXPECT_TRUE(row.value);
    names << row.name;
  }
  // The lists are compared in order, so an extra, missing, repeated or moved row fails.
  EXPECT_EQ(names, QStringList({"ID_DesignView", "ID_ResultView", "ID_CADResultView", "ID_ReportView",
                                "ID_LabelTemplate", "ID_Template"}));
}

}  // namespace
