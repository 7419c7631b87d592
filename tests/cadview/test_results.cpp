// Result blocks: the label size, value blocks, iso-curve blocks, and the
// generation, refresh and removal of the CAD-result mode, over a real drawing
// and small projects holding stored results.
#include <QLocale>
#include <cmath>

#include "cadview/cad_link_results_fixture.h"

namespace cadtest {
namespace {

using hv::cad::TextData;

class ResultTest : public CadLinkTest {
 protected:
  void SetUp() override {
    CadLinkTest::SetUp();
    // The link is given the address of the fixture's own host, so a test can change project,
    // smoothing or checked nodes between calls and the link sees it.
    link.Host(&results);
  }
  // Every character 0.5 text heights wide: "20.0" is 2.0 wide at height 1.
  void HalfUnitCharacters() { doc().Metrics(std::make_shared<FixedWidthMetrics>(0.5)); }

  // Draws the value block of the project's first grid. The host's project is left as it is, in
  // contrast to Isos.
  void Values(const std::shared_ptr<hv::Project>& p, const std::string& key, bool visible = true,
              std::int32_t code = hv::hvIlluminance) {
    link.AddResult(0, p->Grids(), p->Masks(), key, 0, -1, code, "0.0", visible);
  }
  // Puts the project into the host before drawing the curves, so a test that calls AddResult2
  // directly afterwards still has it there.
  void Isos(const std::shared_ptr<hv::Project>& p, const std::string& key) {
    results.project = p;
    link.AddResult2(0, p->Grids(), p->Masks(), key, 0, -1, hv::hvIlluminance, "0.0", true);
  }
  std::vector<hv::cad::EntityView> Texts(const std::string& key) {
    return Drawn(key, EntityKind::Text);
  }

  ResultHost results;
};

// --- Label size -----------------------------------------------------------------------------

TEST_F(ResultTest, LabelSizeGrowsOrShrinksToSixTenthsOfTheSpacingAndIsCapped) {
  // A width at height 1 is enough to describe a text, since the width grows in proportion to the
  // height.
  struct Case {
    double widthAtOne;  // of the text "abcd" at height 1
    float spaceX, spaceY, expected;
  };
  // Worked by hand: each step multiplies the height by 1.1 or 0.9 until the
  // width (height x widthAtOne) passes the target 0.6 x SpaceX.
  const Case cases[] = {
      {2.0, 5, 0, 1.61051f},   // 1.1, 1.21, 1.331, 1.4641, 1.61051 (3.22102 > 3)
      {4.0, 5, 0, 0.729f},     // 0.9, 0.81, 0.729 (2.916 <= 3)
      {4.0, 5, 1, 0.4f},       // the cap SpaceY / 2.5
      {3.0, 5, 0, 1.1f},       // the width equals the target: one growing step
      {2.0, 5, 10, 1.61051f},  // a cap above the height leaves it
      {0.0, 5, 0, 1.0f},       // a text without width keeps height 1
      {0.0, 5, 1, 0.4f},
  };
  for (const Case& c : cases) {
    // "abcd" has four characters, so a quarter of the width goes to each: 2.0 becomes 0.5 per
    // character.
    doc().Metrics(std::make_shared<FixedWidthMetrics>(c.widthAtOne / 4));
    // With a horizontal spacing of 5 the target width is 3. The tolerance absorbs the rounding of
    // repeated multiplication in single precision.
    EXPECT_NEAR(link.GetBestSizeOfLabel("abcd", c.spaceX, c.spaceY), c.expected, 1e-5)
        << c.widthAtOne << " " << c.spaceX << " " << c.spaceY;
  }
  // Without a horizontal spacing the text is not measured.
  EXPECT_EQ(link.GetBestSizeOfLabel("abcd", 0, 0), 1.0f);
  // Here 5 / 2.5 = 2 is taken as the height itself, although it is above the starting height 1.
  // With a horizontal spacing, the same quotient would merely be an upper limit.
  EXPECT_EQ(link.GetBestSizeOfLabel("abcd", 0, 5), 2.0f);
  EXPECT_EQ(link.GetBestSizeOfLabel("", 5, 0), 1.0f);
}

// --- Value blocks ---------------------------------------------------------------------------

TEST_F(ResultTest, ValueBlockLabelsEveryPointAtItsPlaceWithTheMaximumsHeight) {
  // The metrics must be in place before the block is drawn, because the label height is worked out
  // from the measured text at that moment.
  HalfUnitCharacters();
  const auto project = ResultProject();
  Values(project, "VIL_1#1");
  const auto texts = Texts("VIL_1#1");
  // The loop below indexes places by the number of texts, so a wrong count has to end the test
  // here.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(TextsOf(texts),
            (std::vector<std::string>{"11.0", "12.3", "13.5", "10.0", "20.0", "8.0"}));
  // "20.0" in spacing 5 x 5: 1.61051 (below the cap 2), times the label scale 2.
  const Vec3 places[] = {{10, 20, 0}, {15, 20, 0}, {20, 20, 0},
                         {10, 25, 0}, {15, 25, 0}, {20, 25, 0}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TextData* t = texts[i]->As<TextData>();
    // One height serves the whole block. It comes from the label of the largest value, so the
    // shorter "8.0" is as tall as "20.0".
    EXPECT_NEAR(t->height, 3.22102, 1e-4);
    EXPECT_NEAR(t->position.x, places[i].x, 1e-5);
    EXPECT_NEAR(t->position.y, places[i].y, 1e-5);
    EXPECT_EQ(texts[i]->Color(), 1);  // red
  }
  const hv::cad::EntityView insert = Insert("VIL_1#1");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->Layer(), "VIL_1#1");
  // Insert position and block base point are both the grid's first point. They cancel out, so a
  // text stored at (15, 25, 0) also appears at (15, 25, 0).
  EXPECT_EQ(insert->As<InsertData>()->position, (Vec3{10, 20, 0}));
  EXPECT_EQ(BlockNamed("VIL_1#1")->BasePoint(), (Vec3{10, 20, 0}));
  EXPECT_FALSE(Hidden("VIL_1#1"));
}

TEST_F(ResultTest, ValueTextsFollowTheUsersDecimalSeparator) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const auto project = ResultProject();
  Values(project, "VIL_1#1");
  // The former default returns before the texts are read, so the comma found below was fixed when
  // the block was drawn and is not applied on reading.
  QLocale::setDefault(before);
  EXPECT_EQ(TextsOf(Texts("VIL_1#1"))[1], "12,3");
}

TEST_F(ResultTest, MaskedPointsGetNoLabelWhileTheGridsMasksApply) {
  const auto project = ResultProject();
  // The mask covers the first column (x 8..12).
  auto mask = Added(project->Masks());
  // The rectangle spans x 8 to 12 and y 18 to 27, so it holds (10, 20) and (10, 25), the first
  // point of each row. Their labels "11.0" and "10.0" are the ones missing at the end.
  Rectangle(*(*mask->Boundary(hv::hvOutsideBoundary)), 8, 18, 4, 9);
  // Confirms the mask itself before the grid's switch is tested: the collection answers from the
  // geometry, whatever MasksON says.
  ASSERT_FALSE(project->Masks()->MustBeCalculated1(10, 20, 0));
  ASSERT_TRUE(project->Masks()->MustBeCalculated1(15, 20, 0));

  Check(GridOf(*project)->MasksON(false));
  Values(project, "VIL_1#1");
  EXPECT_EQ(Texts("VIL_1#1").size(), 6u);
  // Drawing under the same key replaces the earlier block, so the four labels below are not added
  // to the six from before.
  Check(GridOf(*project)->MasksON(true));
  Values(project, "VIL_1#1");
  EXPECT_EQ(TextsOf(Texts("VIL_1#1")), (std::vector<std::string>{"12.3", "13.5", "20.0", "8.0"}));
}

TEST_F(ResultTest, AnIleGridShowsTheValueBelowTheLuminaireWithItsLeader) {
  const auto project = ResultProject();
  const auto grid = GridOf(*project);
  Check(grid->Calculation(hv::hvIlluminance, false));
  Check(grid->Calculation(hv::hvILE, true));
  Check((*grid->PointBelowLuminaire())->SetPosition(15, 22, 0));
  Check(grid->ResetResult_(0));
  // 7.25 is exact in binary, so formatting meets a true tie. Rounding half to even would give
  // "7.2".
  Check(grid->IncreaseBelow_(7.25f, 0));
  Values(project, "VILE_1#1", true, hv::hvILE);
  const auto texts = Texts("VILE_1#1");
  // Six grid points and the value below the luminaire, which is drawn last and so is found with
  // back().
  ASSERT_EQ(texts.size(), 7u);
  const TextData* below = texts.back()->As<TextData>();
  EXPECT_EQ(below->text, "7.3");  // an exact half goes away from zero
  // Right alignment lets the text run to the left, away from the leader that comes from the point
  // on its right.
  EXPECT_EQ(below->horizontal, hv::cad::HorizontalAlignment::Right);
  const auto leaders = Drawn("VILE_1#1", EntityKind::Line);
  ASSERT_EQ(leaders.size(), 1u);
  // The luminaire's point is (15, 22) and the spacing is 5, so the leader starts at (15 - 5, 22 +
  // 5) = (10, 27).
  const auto* line = leaders[0]->As<hv::cad::LineData>();
  // Beside the point by one spacing to the left and one up.
  EXPECT_EQ(line->start, (Vec3{10, 27, 0}));
  EXPECT_EQ(line->end, (Vec3{15, 22, 0}));
  EXPECT_NEAR(below->height, texts.front()->As<TextData>()->height, 1e-9);

  // A masked point below the luminaire gets neither.
  auto mask = Added(project->Masks());
  // This mask spans x 14 to 16 and y 21 to 23. It holds the point (15, 22) but no grid point, as
  // the nearest are (15, 20) and (15, 25), so the six grid labels stay.
  Rectangle(*(*mask->Boundary(hv::hvOutsideBoundary)), 14, 21, 2, 2);
  Check(grid->MasksON(true));
  Values(project, "VILE_1#1", true, hv::hvILE);
  EXPECT_EQ(Texts("VILE_1#1").size(), 6u);
  EXPECT_TRUE(Drawn("VILE_1#1", EntityKind::Line).empty());
}

// A free grid's labels are sized by its nearest two positions, as a regular
// grid's by its spacing: positions 5 apart at the nearest give the labels of
// a grid spaced 5.
TEST_F(ResultTest, AFreeGridsLabelsTakeTheSizeOfItsNearestTwoPositions) {
  HalfUnitCharacters();
  const auto project = ResultProject();
  const auto grid = GridOf(*project);
  Check(grid->Type(hv::hvFreeGrid));
  // (10, 20) and (13, 24) are 5 apart; every other pair is farther.
  const Vec3 places[] = {{30, 40, 0}, {10, 20, 0}, {13, 24, 0}, {40, 20, 0}};
  // The closest pair is second and third in the list. Measuring the first two entries, about 28.3
  // apart, would give a different height. Passing -1 appends, so the positions keep the order of
  // the array, which the comparison by index relies on.
  for (const Vec3& p : places)
    Check(grid->AddPosition(-1, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)));
  // The reset comes after the positions have been added and before the values, which are increases
  // on top of what is stored.
  Check(grid->ResetResult_(0));
  const float values[] = {11.04f, 12.34f, 20.0f, 8.0f};
  for (std::int32_t i = 0; i < 4; ++i) Check(grid->IncreaseResult_(values[i], hv::hvIlluminance, 0, i));
  Values(project, "VIL_1#1");
  const auto texts = Texts("VIL_1#1");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"11.0", "12.3", "20.0", "8.0"}));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // "20.0" in a spacing of 5: 1.61051, times the label scale 2.
    EXPECT_NEAR(texts[i]->As<TextData>()->height, 3.22102, 1e-4) << i;
    EXPECT_EQ(texts[i]->As<TextData>()->position, places[i]) << i;
  }
}

TEST_F(ResultTest, TheFrameReplacesTheKeysResultAndStopsOnAnUndefinedGrid) {
  const auto project = ResultProject();
  Values(project, "VIL_1#1", false);
  EXPECT_TRUE(Hidden("VIL_1#1"));
  EXPECT_NE(Insert("VIL_1#1"), nullptr);
  Values(project, "VIL_1#1");
  EXPECT_FALSE(Hidden("VIL_1#1"));
  std::size_t inserts = 0;
  // Each comparison adds 0 or 1, so this counts the inserts of the key. Two draws must leave a
  // single one.
  for (const std::string& label : Labels()) inserts += label == "VIL_1#1";
  EXPECT_EQ(inserts, 1u);
  EXPECT_EQ(DrawnCount("VIL_1#1"), 6u);

  // Without a view or without grids nothing changes, the result included.
  link.AddResult(0, nullptr, project->Masks(), "VIL_1#1", 0, -1, hv::hvIlluminance, "0.0", false);
  link.View(nullptr);
  link.AddResult(0, project->Grids(), project->Masks(), "VIL_1#1", 0, -1, hv::hvIlluminance, "0.0",
                 false);
  // The view has to be back before the last part, which draws again.
  link.View(&control);
  // Both refused calls asked for a hidden result, so a call that got through would show up here as
  // a hidden layer.
  EXPECT_FALSE(Hidden("VIL_1#1"));
  EXPECT_EQ(DrawnCount("VIL_1#1"), 6u);

  // The earlier block goes although the new one cannot be drawn: the old result is cleared and the
  // layer made before the grid type ends the work.
  Check(GridOf(*project)->Type(hv::hvUndefinedGrid));
  Values(project, "VIL_1#1");
  EXPECT_TRUE(LayerExists("VIL_1#1"));
  EXPECT_EQ(BlockNamed("VIL_1#1"), nullptr);
  EXPECT_EQ(Insert("VIL_1#1"), nullptr);
}

TEST_F(ResultTest, AValueBlockOfAQuantityNotComputedFailsTowardsItsCaller) {
  const auto project = ResultProject();
  // The exception is caught by hand because the test needs its status code, which EXPECT_THROW
  // alone does not give.
  try {
    link.AddResult(0, project->Grids(), project->Masks(), "VLU_1#1", 0, -1, hv::hvLuminance, "0.0",
                   true);
    ADD_FAILURE() << "no failure";
  } catch (const mdlGlobal::StatusError& e) {
    EXPECT_EQ(e.status().code(), hv::Code::DataNotComputed);
  }
  // The layer is made before the values are read and the insert after them, so a failure in
  // between leaves the layer without an insert.
  EXPECT_TRUE(LayerExists("VLU_1#1"));
  EXPECT_EQ(Insert("VLU_1#1"), nullptr);
}

// --- Iso-curve blocks -----------------------------------------------------------------------

// A project whose 5 x 5 grid (spacing 1 from (0, 0, 0)) holds 10 x + 5: the
// curve of level v runs along x = (v - 5) / 10.
std::shared_ptr<hv::Project> SlopeProject() {
  auto project = hv::Project::Create();
  Added(project->Configurations());
  auto grid = Added(project->Grids());
  RectGrid(*grid, 0, 0, 0, 5, 5, 1);
  Check(grid->Calculation(hv::hvIlluminance, true));
  Check(grid->ResetResult_(0));
  // The column i % 5 is the x coordinate, so the values run from 5 at x = 0 to 45 at x = 4, the
  // same in all five rows.
  for (std::int32_t i = 0; i < 25; ++i)
    Check(grid->IncreaseResult_(10.0f * static_cast<float>(i % 5) + 5, hv::hvIlluminance, 0, i));
  project->ResetRecalculate(false);
  return project;
}

TEST_F(ResultTest, StoredLevelsTheEngineAcceptsAreDrawnAscendingEachCurveLabelledOnce) {
  const auto project = SlopeProject();
  // The levels are given out of order, and 10.000001f is a different float from 10 but too close
  // to count as a level of its own. Three curves are left of four numbers.
  Check(GridOf(*project)->Levels(
      hv::hvIlluminance, 0, -1,
      hv::Variant(hv::FloatArray::OneDimension({30, 10, 10.000001f, 20}))));
  Isos(project, "IIL_1#1");
  const auto texts = Texts("IIL_1#1");
  const auto curves = Drawn("IIL_1#1", EntityKind::Polyline);
  EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"10.0", "20.0", "30.0"}));
  ASSERT_EQ(curves.size(), 3u);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const auto& v = curves[i]->As<hv::cad::PolylineData>()->vertices;
    ASSERT_GE(v.size(), 2u);
    // By x = (v - 5) / 10 the levels 10, 20 and 30 lie at 0.5, 1.5 and 2.5, which also proves the
    // ascending order.
    for (const Vec3& p : v) EXPECT_NEAR(p.x, 0.5 + static_cast<double>(i), 1e-4);
    // Levels 0 and 2 at a third of the vertices, level 1 at two thirds.
    const double f = i % 2 == 0 ? 0.33 : 0.66;
    // The cast cuts off the fraction: with five vertices, 0.33 x 4 = 1.32 gives vertex 1 and 0.66
    // x 4 = 2.64 gives vertex 2. The label sits exactly on that vertex, so the positions can be
    // compared without a tolerance.
    const auto at = static_cast<std::size_t>(f * static_cast<double>(v.size() - 1));
    EXPECT_EQ(texts[i]->As<TextData>()->position, v[at]) << i;
    EXPECT_EQ(curves[i]->Color(), texts[i]->Color());
  }
  EXPECT_NE(Insert("IIL_1#1"), nullptr);
}

TEST_F(ResultTest, WithoutStoredLevelsTheAutomaticOnesAreDrawnAndSmoothingMakesSplines) {
  const auto project = SlopeProject();
  Isos(project, "IIL_1#1");
  const auto linear = Drawn("IIL_1#1", EntityKind::Polyline);
  ASSERT_FALSE(linear.empty());
  // No fixed number of automatic levels is assumed; the test asks for one label per curve,
  // whatever their count.
  EXPECT_EQ(Texts("IIL_1#1").size(), linear.size());
  const std::size_t linearVertices = linear[0]->As<hv::cad::PolylineData>()->vertices.size();

  // Smoothing is read from the host at drawing time. The curves are still polyline entities, equal
  // in number, but with more vertices.
  results.smoothing = true;
  Isos(project, "IIL_1#1");
  const auto splines = Drawn("IIL_1#1", EntityKind::Polyline);
  ASSERT_EQ(splines.size(), linear.size());
  EXPECT_GT(splines[0]->As<hv::cad::PolylineData>()->vertices.size(), linearVertices);
}

TEST_F(ResultTest, ALevelWithoutCurvesDrawsNothing) {
  const auto project = SlopeProject();
  // 2 lies below every value: the level exists but has no curve.
  Check(GridOf(*project)->Levels(hv::hvIlluminance, 0, -1,
                                 hv::Variant(hv::FloatArray::OneDimension({2, 20}))));
  // The grid's values start at 5, so level 2 crosses nothing, while level 20 still gets its curve
  // at x = 1.5.
  Isos(project, "IIL_1#1");
  EXPECT_EQ(TextsOf(Texts("IIL_1#1")), (std::vector<std::string>{"20.0"}));
}

TEST_F(ResultTest, AnIsoBlockWithoutResultsEndsSilentlyWithoutItsInsert) {
  const auto project = SlopeProject();
  // Flags the stored results as outdated. In contrast to a value block of a missing quantity, the
  // iso-curve block must not throw towards its caller.
  project->ResetRecalculate(true);
  EXPECT_NO_THROW(Isos(project, "IIL_1#1"));
  // The layer is left behind empty, since it is made before the results are asked for.
  EXPECT_TRUE(LayerExists("IIL_1#1"));
  EXPECT_EQ(DrawnCount("IIL_1#1"), 0u);
  EXPECT_EQ(Insert("IIL_1#1"), nullptr);
  // A quantity the grid does not compute ends the same way.
  project->ResetRecalculate(false);
  EXPECT_NO_THROW(link.AddResult2(0, project->Grids(), project->Masks(), "ILU_1#1", 0, -1,
                                  hv::hvLuminance, "0.0", true));
  EXPECT_EQ(Insert("ILU_1#1"), nullptr);
}

// --- Generation -----------------------------------------------------------------------------

TEST_F(ResultTest, GenerationMakesAPairPerComputedQuantityAndExtensionOnHiddenLayers) {
  const auto project = ResultProject();
  Added(project->Configurations());
  // The second configuration is switched off and still appears in the expected keys, so generation
  // does not go by its Enabled flag. For grids it does: the disabled second grid leads to no key
  // ending in "#2".
  Check((*project->Configurations()->Item(1))->Enabled(false));
  const auto grid = GridOf(*project);
  Check(grid->Calculation(hv::hvHemiCylindric, true));
  auto directions = *grid->Directions();
  for (float a : {90.0f, 180.0f}) Check(directions->Add(a));
  ASSERT_EQ(directions->Count(), 3);  // with the default 0
  auto disabled = Added(project->Grids());
  RectGrid(*disabled, 40, 0, 0, 2, 2, 1);
  Check(disabled->Calculation(hv::hvIlluminance, true));
  Check(disabled->Enabled(false));
  // Results are stored per configuration, so each index needs its own reset before its values can
  // be read.
  for (std::int32_t c = 0; c < 2; ++c) {
    Check(grid->ResetResult_(c));
    Check(disabled->ResetResult_(c));
  }
  project->ResetRecalculate(false);
  results.project = project;

  link.GenerateResult(project);
  const std::vector<std::string> expected = {"VIL_1#1",   "IIL_1#1",   "VHC_1#1#0", "IHC_1#1#0",
                                             "VHC_1#1#1", "IHC_1#1#1", "VHC_1#1#2", "IHC_1#1#2",
                                             "VIL_2#1",   "IIL_2#1",   "VHC_2#1#0", "IHC_2#1#0",
                                             "VHC_2#1#1", "IHC_2#1#1", "VHC_2#1#2", "IHC_2#1#2"};
  std::vector<std::string> made;
  for (std::size_t i = 0; i < doc().LayerCount(); ++i) {
    const hv::cad::Layer& layer = doc().LayerItem(i);
    // The drawing's own layers "0" and "PRJ" have no "#" in their names and are left out of the
    // comparison.
    if (layer.Name().find('#') == std::string::npos) continue;
    made.push_back(layer.Name());
    EXPECT_TRUE(layer.Hidden()) << layer.Name();
  }
  EXPECT_EQ(made, expected);
  // All the values are 0, so no iso-curves, but a value block per key.
  EXPECT_NE(Insert("VHC_2#1#2"), nullptr);
}

TEST_F(ResultTest, RadialIlluminanceGetsAPairPerCameraKeyedByItsIdentifier) {
  const auto project = ResultProject();
  const auto grid = GridOf(*project);
  Check(grid->Calculation(hv::hvIlluminance, false));
  Check(grid->Calculation(hv::hvRadialIlluminance, true));
  project->ResetRecalculate(false);
  link.GenerateResult(project);
  EXPECT_FALSE(LayerExists("VRI_1#1#"));
  // Without cameras there is nothing to make a pair for; the count also rules out a layer under
  // some other unfinished key.
  EXPECT_EQ(doc().LayerCount(), 2u);  // "0" and "PRJ"

  // The identifiers 4 and 7 differ from the indexes 0 and 1 on purpose, so a key built from the
  // index, or a value looked up by identifier, would be noticed.
  for (std::int32_t id : {4, 7}) Added(project->Cameras())->ID_(id);
  // Starts both cameras at 0. The loop then adds to camera index 1 alone, which is why the labels
  // of camera 4 read "0.0".
  Check(grid->ResetResult_(0));
  std::int32_t i = 0;
  for (float v : {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f})
    Check(grid->IncreaseResult_(v, hv::hvRadialIlluminance, 0, i++ % 6, -1, 1));
  project->ResetRecalculate(false);
  link.GenerateResult(project);
  for (const char* key : {"VRI_1#1#4", "IRI_1#1#4", "VRI_1#1#7", "IRI_1#1#7"})
    EXPECT_TRUE(LayerExists(key)) << key;
  // The second camera's values are read with its index 1.
  EXPECT_EQ(TextsOf(Texts("VRI_1#1#7"))[0], "1.5");
  EXPECT_EQ(TextsOf(Texts("VRI_1#1#4"))[0], "0.0");
}

// --- Refresh ----------------------------------------------------------------------------------

class RefreshTest : public ResultTest {
 protected:
  // Prepares layers by name without drawing results, since a refresh merely switches layers.
  // "IHC_1#1#0" and "IRI_1#1#4" are left out, and "OTHER" stands for a layer that is no result.
  void SetUp() override {
    ResultTest::SetUp();
    project = ResultProject();
    const auto grid = GridOf(*project);
    Check(grid->Calculation(hv::hvLuminance, true));
    Check(grid->Calculation(hv::hvHemiCylindric, true));
    Check((*grid->Directions())->Add(90));
    Added(project->Cameras())->ID_(4);
    for (const char* name : {"GRID_1", "VIL_1#1", "IIL_1#1", "VLU_1#1", "ILU_1#1", "VHC_1#1#0",
                             "VHC_1#1#1", "IHC_1#1#1", "VRI_1#1#4", "OTHER"})
      doc().AddLayer(name);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < doc().LayerCount(); ++i)
      if (!doc().LayerItem(i).Hidden()) shown.push_back(doc().LayerItem(i).Name());
    return shown;
  }
  std::shared_ptr<hv::Project> project;
};

TEST_F(RefreshTest, OnlyTheCheckedGridsAndTheirFirstCheckedQuantityShow) {
  // The checked nodes carry no V or I; that letter comes from the last argument of RefreshResult.
  // The node GRID_1#1 names configuration and grid, while its layer is GRID_1.
  results.checked = {"GRID_1#1", "IL_1#1", "LU_1#1", "HC_1#1#1", "RI_1#1#4"};
  link.RefreshResult(results, project, "V");
  // Free project, configuration node unchecked: only the hiding pass.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "PRJ", "OTHER"}));

  results.checked.insert("CFG_1");
  // Taken just before the call, so the check below proves a single regeneration however many
  // layers change.
  const int regens = Regens();
  link.RefreshResult(results, project, "V");
  // LU_1#1 is checked too, but IL_1#1 comes first and VLU_1#1 stays hidden. The checked direction
  // and camera are shown beside it.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "PRJ", "GRID_1", "VIL_1#1", "VHC_1#1#1",
                                               "VRI_1#1#4", "OTHER"}));
  EXPECT_EQ(Regens(), regens + 1);
  link.RefreshResult(results, project, "I");
  // The missing "IRI_" layer is passed over, "IHC_1#1#1" shows.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"0", "PRJ", "GRID_1", "IIL_1#1", "IHC_1#1#1", "OTHER"}));
  // Replacing the set instead of adding to it shows that the layers of the earlier refresh are
  // hidden again.
  results.checked = {"CFG_1", "GRID_1#1", "HC_1#1#0"};
  link.RefreshResult(results, project, "V");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "PRJ", "GRID_1", "VHC_1#1#0", "OTHER"}));
}

TEST_F(ResultTest, AStandardProjectCountsEveryConfigurationAsChecked) {
  auto project = hv::Project::Create();
  Check(project->IsAStandard(true));
  auto grid = Added(project->Grids());
  RectGrid(*grid, 0, 0, 0, 2, 2);
  // The test adds no configuration itself: Item(0) is there already. The node is built from the
  // identifiers as found, without assuming a number.
  const std::string node = std::to_string((*project->Configurations()->Item(0))->ID()) + "#" +
                           std::to_string(grid->ID());
  const std::string gridLayer = "GRID_" + std::to_string(grid->ID());
  // Both layers start hidden, so finding them shown later is the work of the refresh.
  for (const std::string& name : {gridLayer, "VLU_" + node}) doc().AddLayer(name).Hidden(true);
  results.checked = {"GRID_" + node, "LU_" + node};
  link.RefreshResult(results, project, "V");
  EXPECT_FALSE(Hidden(gridLayer));
  EXPECT_FALSE(Hidden("VLU_" + node));
  // rfind with position 0 looks at the start of the string alone, so it is a prefix test. The
  // configuration nodes must not even be asked for, because the host's answer would be
  // "unchecked".
  for (const std::string& asked : results.asked) EXPECT_NE(asked.rfind("CFG_", 0), 0u) << asked;
}

// --- Removal ----------------------------------------------------------------------------------

TEST_F(ResultTest, RemovalTakesTheLinksResultsAndKeepsGridsAndForeignItems) {
  const auto project = ResultProject();
  // Draws the project first, so there are grid layers, blocks and inserts which the removal has to
  // leave in place.
  link.UpdateProject(project, 0, true, -1);
  Values(project, "VIL_1#1");
  Values(project, "VALUES2");
  Isos(project, "ISO");
  Isos(project, "IHC_1#1#0");
  // Items of an attached drawing, whose names hold markers.
  doc().AddLayer("PROFIL_EN_LONG").Owned(false);
  // New entities go to the current layer, so the line added next lands on the foreign layer; the
  // count near the end depends on that.
  doc().CurrentLayer("PROFIL_EN_LONG");
  doc().ModelSpace().AddLine({0, 0, 0}, {1, 1, 0}).Owned(false);
  hv::cad::BlockRef foreign = doc().AddBlock("ISOLATION", {0, 0, 0});
  // "ISOLATION" begins like the key "ISO" and "PROFIL_EN_LONG" contains "IL_" like "VIL_1#1". A
  // test of names alone would remove both; the cleared ownership mark tells them apart.
  foreign.Owned(false);
  ASSERT_NE(BlockNamed("GRID_1"), nullptr);

  // Counts the "Redraw" entries in the call log of the headless control. The log keeps growing, so
  // each check compares with a count taken just before.
  const auto redraws = [&] {
    int n = 0;
    for (const std::string& call : control.Headless().Calls()) n += call == "Redraw";
    return n;
  };
  int before = redraws();
  link.RemoveResult();
  EXPECT_EQ(redraws(), before + 1);
  for (const char* key : {"VIL_1#1", "VALUES2", "ISO", "IHC_1#1#0"}) {
    EXPECT_FALSE(LayerExists(key)) << key;
    EXPECT_EQ(BlockNamed(key), nullptr) << key;
    EXPECT_EQ(Insert(key), nullptr) << key;
  }
  EXPECT_TRUE(LayerExists("GRID_1"));
  EXPECT_NE(Insert("GRID_1"), nullptr);
  EXPECT_TRUE(LayerExists("PROFIL_EN_LONG"));
  EXPECT_NE(BlockNamed("ISOLATION"), nullptr);
  // Adds 1 for each model space entity on the foreign layer, and finds the one line drawn above.
  std::size_t onProfile = 0;
  for (std::size_t i = 0; i < doc().ModelSpaceEntities().Count(); ++i)
    onProfile += doc().ModelSpaceEntities().Item(i)->Layer() == "PROFIL_EN_LONG";
  EXPECT_EQ(onProfile, 1u);

  // Without results it only redraws.
  const std::size_t entities = doc().ModelSpaceEntities().Count();
  before = redraws();
  link.RemoveResult();
  EXPECT_EQ(redraws(), before + 1);
  EXPECT_EQ(doc().ModelSpaceEntities().Count(), entities);
}

}  // namespace
}  // namespace cadtest
