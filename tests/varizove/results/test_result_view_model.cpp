// The result window's and the levels dialog's models without a window: the
// panel asked for by each kind of tree node, the default levels and extremes
// of results whose ranges were worked out by hand, what a refused engine read
// leaves, and the levels field's opening, check, default and close.
#include <QLocale>

#include <string>

#include "controls/photometric/isodata.h"
#include "controls/photometric/isodiagram.h"
#include "engine/project/contouring.h"
#include "platform/widgets/spread_model.h"
#include "varizove/results/levels_dialog_model.h"
#include "varizove/results/result_view_model.h"
#include "varizove/services/entry_guard.h"
#include "varizove/results/summary_fixture.h"

namespace resultstest {
namespace {

using varizove::ResultSelection;
using varizove::ResultPanel;

class ResultModel : public SummaryTest {
 protected:
  void SetUp() override {
    SummaryTest::SetUp();
    Precisions(2);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    project = hv::Project::Create();
    Item(project->Configurations()->Add());
  }
  void TearDown() override {
    QLocale::setDefault(before);
    SummaryTest::TearDown();
  }
  static double Width(const QString& text) { return 100.0 * text.size(); }
  static std::string Text(const std::optional<QString>& text) { return text ? text->toStdString() : "none"; }
  std::vector<float> Drawn() const {
    std::vector<float> values;
    for (const auto& level : model.Iso().Levels()->NewEnum_()) values.push_back(level->Value());
    return values;
  }
  // The results set by hand stand for a calculation.
  bool Draw(const ResultSelection& which) {
    project->ResetRecalculate(false);
    return model.FillIso(false, *project, which, {});
  }

  const QLocale before;
  std::shared_ptr<hv::Project> project;
  hv::widgets::SpreadModel table;
  varizove::ResultViewModel model{table};
};

constexpr ResultSelection kIlluminance{.calculation = hv::hvIlluminance};

TEST_F(ResultModel, EachKindOfNodeAsksForItsPanel) {
  // The tree asks by number; any number outside 1 to 3 hides every panel.
  struct Case {
    const char* node;
    std::int32_t what;
    ResultPanel panel;
  };
  const Case cases[] = {
      {"a grid, configuration or observer", 0, ResultPanel::None},
      {"a result, iso view tool", 1, ResultPanel::Iso},
      {"a result, values tool", 2, ResultPanel::Values},
      {"the project", 3, ResultPanel::Summary},
      {"beyond the panels", 4, ResultPanel::None},
      {"below the panels", -1, ResultPanel::None},
  };
  EXPECT_EQ(model.Panel(), ResultPanel::None);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    model.SelectView(3);
    model.SelectView(c.what);
    EXPECT_EQ(model.Panel(), c.panel);
  }
}

TEST_F(ResultModel, DefaultLevelsAndExtremesOfHandWorkedRanges) {
  // The default levels step by 1, 0.5 or 0.25 of the power of ten that brings
  // the range to 1 to 10 whole units, strictly inside the range. Over all
  // configurations for the levels, over the drawn one for the extremes.
  struct Case {
    const char* range;
    std::vector<float> configuration0;
    std::vector<float> configuration1;  // empty: one configuration
    std::string levels;
    float min, max;
  };
  const Case cases[] = {
      // 8 units: steps of 1.
      {"12 to 20", {12, 20, 15, 18}, {}, "13 14 15 16 17 18 19", 12, 20},
      // 50 units are 5 tens: steps of 0.5 ten.
      {"100 to 150", {100, 150, 120, 110}, {}, "105 110 115 120 125 130 135 140 145", 100, 150},
      // 2 units: steps of 0.25.
      {"2 to 4", {2, 4, 3, 2.5f}, {}, "2.25 2.5 2.75 3 3.25 3.5 3.75", 2, 4},
      // 44.6 units are 4 whole tens from 0.32 to 4.78: steps of 0.5 ten.
      {"3.2 to 47.8", {3.2f, 47.8f, 20, 10}, {}, "5 10 15 20 25 30 35 40 45", 3.2f, 47.8f},
      // 10 to 30 over both configurations: 2 tens, steps of 0.25 ten.
      {"12 to 20 and 10 to 30", {12, 20, 15, 18}, {10, 30, 20, 25}, "12.5 15 17.5 20 22.5 25 27.5", 12, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    project = hv::Project::Create();
    Item(project->Configurations()->Add());
    auto grid = RectangularGrid(*project, hv::hvIlluminance, 2, 2);
    std::int32_t i = 0;
    for (float v : c.configuration0) Check(grid->IncreaseResult_(v, hv::hvIlluminance, 0, i++, -1, -1));
    if (!c.configuration1.empty()) {
      Item(project->Configurations()->Add());
      i = 0;
      for (float v : c.configuration1) Check(grid->IncreaseResult_(v, hv::hvIlluminance, 1, i++, -1, -1));
    }
    EXPECT_TRUE(Draw(kIlluminance));
    EXPECT_EQ(model.LevelsOfView().toStdString(), c.levels);
    EXPECT_EQ(Text(model.DefaultLevels(*project)), c.levels);
    EXPECT_FALSE(model.Contouring()->Project());
    float min = 0, max = 0;
    model.GetMinMaxValues(*project, min, max);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
  }
  // A range narrower than 0.001 has no default level, which is no refusal.
  project = hv::Project::Create();
  Item(project->Configurations()->Add());
  RectangularGrid(*project, hv::hvIlluminance, 2, 2, {5, 5.0005f, 5, 5});
  Draw(kIlluminance);
  EXPECT_EQ(Text(model.DefaultLevels(*project)), "");
}

TEST_F(ResultModel, TheDrawnResultBecomesCurrentWithItsStoredLevels) {
  Item(project->Configurations()->Add());
  auto first = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {12, 20, 15, 18});
  auto second = RectangularGrid(*project, hv::hvIlluminance, 2, 2);
  SetValues(*second, hv::hvIlluminance, {1, 9, 4, 6}, -1, 1);
  Check(second->Levels(hv::hvIlluminance, 1, -1, hv::Variant(hv::FloatArray::OneDimension({3, 6}))));
  const ResultSelection which{.grid = 1, .configuration = 1, .calculation = hv::hvIlluminance};
  ASSERT_TRUE(Draw(which));
  EXPECT_EQ(model.Current().grid, 1);
  EXPECT_EQ(model.Current().configuration, 1);
  EXPECT_EQ(model.Current().extension, -1);
  EXPECT_EQ(model.Current().calculation, hv::hvIlluminance);
  EXPECT_EQ(model.LevelsOfView(), "3 6");
  EXPECT_EQ(Drawn(), (std::vector<float>{3, 6}));
  EXPECT_EQ(model.Iso().TitleOfGraph(), "Illuminance");

  // Stored in the current result's grid alone; drawn on the next fill.
  model.StoreLevels(*project, {5, 2});
  EXPECT_EQ(second->Levels(hv::hvIlluminance, 1, -1).value().ToFloatVector().value_or(std::vector<float>{}),
            (std::vector<float>{2, 5}));
  EXPECT_TRUE(first->Levels(hv::hvIlluminance, 0, -1).value().IsEmpty());
  EXPECT_EQ(model.LevelsOfView(), "3 6");
  // A decimal refresh draws nothing and keeps the current result.
  ASSERT_TRUE(model.FillIso(true, *project, kIlluminance, {}));
  EXPECT_EQ(model.Current().grid, 1);
  EXPECT_EQ(model.LevelsOfView(), "3 6");
}

TEST_F(ResultModel, ARefusedReadLeavesNothingHalfShown) {
  RectangularGrid(*project, hv::hvIlluminance, 2, 2, {12, 20, 15, 18});
  const ResultSelection luminance{.calculation = hv::hvLuminance};
  const ResultSelection missingGrid{.grid = 3, .calculation = hv::hvIlluminance};

  // The values table: emptied, the refusal thrown.
  model.FillValues(*project, kIlluminance, true, true, Width);
  ASSERT_GT(table.MaxRows(), 0);
  for (const ResultSelection& which : {luminance, missingGrid}) {
    model.FillValues(*project, kIlluminance, false, false, Width);
    EXPECT_THROW(model.FillValues(*project, which, false, false, Width), mdlGlobal::StatusError);
    EXPECT_EQ(table.MaxCols(), 0);
    EXPECT_EQ(table.MaxRows(), 0);
  }

  // The iso drawing: emptied; a grid that cannot be read leaves the current
  // result, a quantity the grid did not compute becomes it.
  ASSERT_TRUE(Draw(kIlluminance));
  ASSERT_GT(model.Iso().Levels()->Count(), 0);
  EXPECT_FALSE(Draw(missingGrid));
  EXPECT_EQ(model.Iso().Levels()->Count(), 0);
  EXPECT_EQ(model.Iso().Ranges()->Count(), 0);
  EXPECT_FALSE(model.Iso().Shading());
  EXPECT_EQ(model.Current().grid, 0);
  EXPECT_FALSE(Draw(luminance));
  EXPECT_EQ(model.Current().calculation, hv::hvLuminance);
  EXPECT_FALSE(model.Contouring()->Project());

  // The levels of a result the grid refuses: no default, extremes and
  // storing thrown.
  EXPECT_EQ(Text(model.DefaultLevels(*project)), "none");
  EXPECT_FALSE(model.Contouring()->Project());
  float min = -1, max = -1;
  EXPECT_THROW(model.GetMinMaxValues(*project, min, max), mdlGlobal::StatusError);
  Check(project->Grids()->Remove(0));
  EXPECT_THROW(model.StoreLevels(*project, {10}), mdlGlobal::StatusError);
}

// A free grid spans no surface to draw curves over: after a drawn result its
// view is emptied, and that is no failure (no beep at each of its nodes).
TEST_F(ResultModel, AFreeGridEmptiesTheIsoViewWithoutFailing) {
  RectangularGrid(*project, hv::hvIlluminance, 2, 2, {12, 20, 15, 18});
  auto free = Item(project->Grids()->Add());
  Check(free->Type(hv::hvFreeGrid));
  Check(free->AddPosition(-1, 0, 0, 0));
  Check(free->Calculation(hv::hvIlluminance, true));
  ASSERT_TRUE(Draw(kIlluminance));
  ASSERT_GT(model.Iso().Levels()->Count(), 0);
  EXPECT_TRUE(Draw({.grid = 1, .calculation = hv::hvIlluminance}));
  EXPECT_EQ(model.Iso().Levels()->Count(), 0);
  EXPECT_FALSE(model.Iso().Shading());
  EXPECT_FALSE(model.Contouring()->Project());
}

TEST_F(ResultModel, TheLevelsFieldOpensChecksAndCloses) {
  auto grid = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {3.2f, 47.8f, 20, 10});
  Check(grid->Levels(hv::hvIlluminance, 0, -1, hv::Variant(hv::FloatArray::OneDimension({12, 24}))));
  ASSERT_TRUE(Draw(kIlluminance));
  varizove::LevelsDialogModel levels(model);
  ASSERT_TRUE(levels.Open(*project));
  EXPECT_EQ(levels.text, "12 24");
  // The view's text is read from its right end.
  EXPECT_EQ(levels.Values(), (std::vector<float>{24, 12}));
  EXPECT_EQ(levels.DefaultText(), "5 10 15 20 25 30 35 40 45");

  struct Case {
    QString typed;
    bool valid;
    QString text;               // the field afterwards
    std::vector<float> values;  // the levels kept afterwards
  };
  const Case cases[] = {
      {"30; 10 20", true, "10 20 30", {10, 20, 30}},
      {"10\t20", false, "10\t20", {10, 20, 30}},
      {"7 7.00005", true, "7", {7}},
      {"", false, "", {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    levels.text = c.typed;
    EXPECT_EQ(levels.CanStore(), !c.typed.isEmpty());
    EXPECT_EQ(levels.Check(), c.valid);
    EXPECT_EQ(levels.text, c.text);
    EXPECT_EQ(levels.Values(), c.values);
    EXPECT_EQ(levels.Count(), static_cast<std::int32_t>(c.values.size()));
  }
  levels.TakeDefault();
  EXPECT_EQ(levels.text, "5 10 15 20 25 30 35 40 45");
  levels.Close();
  EXPECT_EQ(levels.Count(), 0);

  // A view of a quantity the grid did not compute: no default.
  Draw({.calculation = hv::hvLuminance});
  EXPECT_FALSE(levels.Open(*project));
  EXPECT_TRUE(levels.DefaultText().isEmpty());
}

}  // namespace
}  // namespace resultstest
