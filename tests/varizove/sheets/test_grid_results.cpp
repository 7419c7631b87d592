// The summary rows of one grid result on projects whose grids hold results
// set by hand.
#include <gtest/gtest.h>

#include "engine/core/stream.h"
#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "support/temp_folder.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/grid_result_rows.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Checks the summary rows built from results that are stored in the grids by hand, so no
// calculation runs. SetUp gives the project the configuration that the results belong to,
// TwoPoints adds a grid with two known values, and Fill builds the rows for one quantity of one
// grid. Keys and Row then read the rows back from the model.
class GridResults : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project->Configurations()->Add().ok());
    // Every precision code in the range, both ends included, is set to 2 decimals, so that
    // expected texts such as 12.30 do not rest on the default settings.
    for (int code = hv::hvPrecisionIL; code <= hv::hvPrecisionPE; ++code)
      ASSERT_TRUE(settings().Precision(static_cast<hv::hvPrecisionCode>(code), 2).ok());
  }
  // A 2 x 1 grid of `type` computing `code` with the values 12.3 and 20.
  std::shared_ptr<hv::Grid> TwoPoints(hv::hvGridType type, std::int32_t code) {
    // Grids are addressed by their position in the project: the first one added to an empty
    // project has index 0, the next has 1.
    auto grid = *project->Grids()->Add();
    EXPECT_TRUE(grid->Type(type).ok());
    EXPECT_TRUE(grid->CountX(2).ok());
    EXPECT_TRUE(grid->CountY(1).ok());
    EXPECT_TRUE(grid->SpaceX(1).ok());
    EXPECT_TRUE(grid->Calculation(code, true).ok());
    // The size and the computed quantity are set before any result is stored. The values are added
    // to a new grid, so each point ends up with exactly the value given.
    EXPECT_TRUE(grid->IncreaseResult_(12.3f, code, 0, 0, 0).ok());
    EXPECT_TRUE(grid->IncreaseResult_(20.0f, code, 0, 1, 0).ok());
    return grid;
  }
  void Fill(std::int32_t code, int mode = 2, std::int32_t index = 0) {
    ASSERT_TRUE(mdlGrid::FillGridResults(browser, host, *project, mode, code, 0, index, -1).ok());
  }
  QStringList Keys() {
    QStringList keys;
    for (int i = 0; i < model.RowCount(); ++i) keys << model.Row(i).Key;
    return keys;
  }
  // The key must be present, as the search result is used without a check.
  const PropertyRow& Row(const QString& key) { return model.Row(*model.SearchIndex(key)); }

  RecordingHost host;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> browser{model};
  std::shared_ptr<hv::Project> project = hv::Project::Create();
};

TEST_F(GridResults, OnlyInTheResultModes) {
  TwoPoints(hv::hvRectangularGrid, hv::hvIlluminance);
  // In modes 1 and 3 the fill still reports success; it just adds no rows.
  for (const int mode : {1, 3}) {
    Fill(hv::hvIlluminance, mode);
    EXPECT_EQ(model.RowCount(), 0);
  }
  Fill(hv::hvIlluminance, 4);
  EXPECT_GT(model.RowCount(), 0);
}

// The average is (12.3 + 20) / 2 = 16.15. The ratios are 12.3 / 20 = 0.615 and 12.3 / 16.15 =
// 0.7616, shown as percentages.
TEST_F(GridResults, FiguresWithUnitsAndPrecision) {
  TwoPoints(hv::hvRectangularGrid, hv::hvIlluminance);
  Fill(hv::hvIlluminance);
  // Arithmetic average 16.15, min / max 61.5 %, min / average 76.16 %.
  ExpectRows(model, {
      {"SUMMARY", 1, "Summary", "", hvStatic, hvNone, 0, true, true},
      {"MIN", 2, "Minimum [Lux]", "12.30", hvStatic, hvNone, 0, true, true},
      {"MAX", 2, "Maximum [Lux]", "20.00", hvStatic, hvNone, 0, true, true},
      {"AAVE", 2, "Arithmetic Ave. [Lux]", "16.15", hvStatic, hvNone, 0, true, true},
      {"MIMA", 2, "Min/Max [%]", "61.50", hvStatic, hvNone, 0, true, true},
      {"MIAAV", 2, "Min/Arith. Ave. [%]", "76.16", hvStatic, hvNone, 0, true, true},
  });
}

TEST_F(GridResults, UnitByQuantity) {
  struct Case {
    std::int32_t code;
    const char* label;
  };
  for (const Case& c : {Case{hv::hvIntensity, "Minimum [cd]"}, Case{hv::hvLuminance, "Minimum [cd/m²]"},
                        Case{hv::hvHemiSpheric, "Minimum [Lux]"}}) {
    SCOPED_TRACE(c.label);
    // A new project for each quantity puts its grid at index 0, which is the one Fill reads by
    // default.
    project = hv::Project::Create();
    ASSERT_TRUE(project->Configurations()->Add().ok());
    TwoPoints(hv::hvRectangularGrid, c.code);
    Fill(c.code);
    EXPECT_EQ(Row("MIN").Label, QString::fromUtf8(c.label));
  }
}

TEST_F(GridResults, AverageRowsFollowTheMethodAndTheGridType) {
  ASSERT_TRUE(project->AverageMethod(hv::hvWeightedAverage).ok());
  const auto rectangular = TwoPoints(hv::hvRectangularGrid, hv::hvIlluminance);
  Fill(hv::hvIlluminance);
  EXPECT_EQ(Keys(), QStringList({"SUMMARY", "MIN", "MAX", "WAVE", "MIMA", "MIWAV"}));
  // The expected text comes from the grid's own weighted summary, so this checks which figure the
  // row shows and how it is formatted, not the weighting itself.
  EXPECT_EQ(Row("WAVE").Value.toString(),
            FigureText(*rectangular->Summary(hv::hvIlluminance, hv::hvWAve, 0), "0.00", '.'));

  // The weighted method is still set, but a polar grid shows the arithmetic rows all the same. It
  // is the second grid, hence index 1.
  TwoPoints(hv::hvPolarGrid, hv::hvIlluminance);
  Fill(hv::hvIlluminance, 2, 1);
  EXPECT_EQ(Keys(), QStringList({"SUMMARY", "MIN", "MAX", "AAVE", "MIMA", "MIAAV"}));
  // A method that is neither shows the arithmetic rows.
  project->AverageMethod_(static_cast<hv::hvAverageMethod>(0));
  // Back to the rectangular grid at index 0, which showed the weighted rows above, so only the
  // changed method can account for the difference.
  Fill(hv::hvIlluminance);
  EXPECT_EQ(Keys(), QStringList({"SUMMARY", "MIN", "MAX", "AAVE", "MIMA", "MIAAV"}));
}

TEST_F(GridResults, FirstLayoutFreeProjectShowsTheArithmeticRows) {
  hv::MemoryStream stream(
      hvtest::ReadBytes(std::string(HV_TEST_DATA) + "/project/files/contents_1_0_0.bin"));
  project = hv::Project::Create();
  ASSERT_TRUE(project->Load(stream).ok());
  // Makes sure that the loaded project really has the version this test depends on.
  ASSERT_EQ(project->Version(), hv::Text(u"1.0.0"));
  project->AverageMethod_(hv::hvWeightedAverage);
  ASSERT_GT(project->Configurations()->Count(), 0);
  // Taken before the new grid is added, so it equals that grid's index however many grids the
  // loaded project holds.
  const std::int32_t index = project->Grids()->Count();
  TwoPoints(hv::hvRectangularGrid, hv::hvIlluminance);
  float average = 0, ratio = 0;
  // The two readers report through their return value whether their average applies. Here only the
  // arithmetic one does, although the weighted method was set and the grid is rectangular.
  EXPECT_TRUE(mdlGrid::ReadArithmeticAverage(average, ratio, *project, 2, hv::hvIlluminance, 0, index, -1));
  EXPECT_FLOAT_EQ(average, 16.15f);
  EXPECT_FALSE(mdlGrid::ReadWeightedAverage(average, ratio, *project, 2, hv::hvIlluminance, 0, index, -1));
  Fill(hv::hvIlluminance, 2, index);
  EXPECT_EQ(Keys(), QStringList({"SUMMARY", "MIN", "MAX", "AAVE", "MIMA", "MIAAV"}));
}

TEST_F(GridResults, ILEAddsThePointBelowTheLuminaire) {
  const auto grid = TwoPoints(hv::hvRectangularGrid, hv::hvILE);
  // The value below the luminaire is stored apart from the two grid points and appears only in the
  // VALUE row of the detail block.
  ASSERT_TRUE(grid->IncreaseBelow_(7.5f, 0).ok());
  Fill(hv::hvILE);
  const QStringList keys = Keys();
  // Taking the keys from ILEDETAIL to the end also proves that no row follows VALUE.
  EXPECT_EQ(keys.mid(keys.indexOf("ILEDETAIL")), QStringList({"ILEDETAIL", "X", "Y", "Z", "VALUE"}));
  EXPECT_EQ(Row("ILEDETAIL").Label, "Point below luminaire");
  EXPECT_EQ(Row("ILEDETAIL").Level, 3);
  // Coordinates show three decimals, while the value follows the precision of 2 from SetUp.
  EXPECT_EQ(Row("X").Value.toString(), "0.000");
  EXPECT_EQ(Row("VALUE").Label, "Value [Lux]");
  EXPECT_EQ(Row("VALUE").Value.toString(), "7.50");
}

}  // namespace
