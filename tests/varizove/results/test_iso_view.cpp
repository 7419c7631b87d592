// The iso view of the result window: default and stored levels with their
// text, the levels the contouring refuses, the title and decimals by
// quantity, the origin and scale by kind of grid, a failed generation, the
// decimal refresh, the levels API, and pictures of curves and shadings.
#include <QImage>
#include <QLocale>
#include <QPainter>

#include "controls/photometric/isodata.h"
#include "controls/photometric/isodiagram.h"
#include "engine/geometry/point3d.h"
#include "engine/project/boundary.h"
#include "engine/project/contouring.h"
#include "engine/project/mask.h"
#include "varizove/results/result_window_fixture.h"

namespace resultstest {
namespace {

// Checks how grid results become the levels, title, decimals and origin of the iso diagram. A test
// sets up a grid, Fill marks the project as calculated and passes it to FillView, and the outcome
// is read in two places: Drawn gives the levels the diagram holds, GetLevels the text of the
// view's levels. The two can differ, since a stored level may be refused by the contouring and
// still stand in the text. Failures do not throw here but call window.Beep, which the fixture
// replaces with a counter.
class IsoView : public ResultWindow {
 protected:
  void SetUp() override {
    ResultWindow::SetUp();
    Precisions(2);
    window.Beep = [this] { ++beeps; };
    project = hv::Project::Create();
    // Configuration 0, which the results and Fill refer to by default.
    Item(project->Configurations()->Add());
  }
  // Values from 3.2 to 47.8 on a 3 x 3 grid 2 apart.
  std::shared_ptr<hv::Grid> Spread(std::int32_t code = hv::hvIlluminance) {
    // Created without values, because the spacing still changes from 1 to 2; the values go in once
    // the geometry is final.
    auto grid = RectangularGrid(*project, code, 3, 3, {});
    Check(grid->SpaceX(2));
    Check(grid->SpaceY(2));
    SetValues(*grid, code, {3.2f, 10, 20, 15, 25, 35, 30, 40, 47.8f});
    return grid;
  }
  // The results set by hand stand for a calculation.
  void Fill(std::int32_t code = hv::hvIlluminance, std::int32_t cfg = 0, std::int32_t grid = 0) {
    project->ResetRecalculate(false);
    window.FillView(false, *project, code, cfg, grid, -1);
  }
  // Reads the levels from the diagram itself, in its own order, independently of the text.
  std::vector<float> Drawn() const {
    std::vector<float> values;
    for (const auto& level : window.vwIso().Levels()->NewEnum_()) values.push_back(level->Value());
    return values;
  }
  // Levels are kept by quantity, configuration and extension; this stores them for illuminance and
  // extension -1, the ones Fill asks for by default.
  void Store(hv::Grid& grid, std::vector<float> values, std::int32_t cfg = 0) {
    Check(grid.Levels(hv::hvIlluminance, cfg, -1, hv::Variant(hv::FloatArray::OneDimension(std::move(values)))));
  }

  std::shared_ptr<hv::Project> project;
  int beeps = 0;
};

TEST_F(IsoView, DefaultLevelsAreDrawnAndNotStored) {
  auto grid = Spread();
  // Set before the fill, which is expected to leave the diagram in curves mode.
  host.checked.insert("ID_ViewIsoCurves");
  Fill();
  // The multiples of 5 that lie between the smallest value, 3.2, and the largest, 47.8.
  EXPECT_EQ(window.GetLevels(), "5 10 15 20 25 30 35 40 45");
  EXPECT_EQ(Drawn(), (std::vector<float>{5, 10, 15, 20, 25, 30, 35, 40, 45}));
  // Still empty after the fill: default levels are worked out for the view and not written to the
  // grid.
  EXPECT_TRUE(grid->Levels(hv::hvIlluminance, 0, -1).value().IsEmpty());
  // Index 4 is the level 25, in the middle of the values, so it must have curves.
  EXPECT_GT(window.vwIso().Levels()->NewEnum_()[4]->Curves()->Count(), 0);
  EXPECT_GT(window.vwIso().Ranges()->Count(), 0);
  EXPECT_TRUE(window.vwIso().Shading());
  EXPECT_EQ(window.vwIso().Mode(), hv::photometric::hvIsoCurves);
  EXPECT_EQ(window.vwIso().TitleOfGraph(), "Illuminance");
  // The contouring lets go of the project once the fill is done; later tests expect the same after
  // a failure and after DefaultLevels.
  EXPECT_FALSE(window.isoContouring()->Project());
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(window.Model().Current().grid, 0);
  EXPECT_EQ(window.Model().Current().calculation, hv::hvIlluminance);
  window.SelectView(1);
  SavePicture("result_window_iso_curves.png");
}

TEST_F(IsoView, StoredLevelsBelongToOneConfiguration) {
  Item(project->Configurations()->Add());
  auto grid = Spread();
  // The second configuration needs results of its own to have default levels; 12 and 24 are stored
  // for configuration 0 alone.
  SetValues(*grid, hv::hvIlluminance, {3.2f, 10, 20, 15, 25, 35, 30, 40, 47.8f}, -1, 1);
  Store(*grid, {12, 24});
  Fill(hv::hvIlluminance, 0);
  EXPECT_EQ(window.GetLevels(), "12 24");
  EXPECT_EQ(Drawn(), (std::vector<float>{12, 24}));
  Fill(hv::hvIlluminance, 1);
  EXPECT_EQ(window.GetLevels(), "5 10 15 20 25 30 35 40 45");
  EXPECT_EQ(window.Model().Current().configuration, 1);
}

TEST_F(IsoView, RefusedStoredLevelsAreLeftOutOfTheDrawingButNotTheText) {
  auto grid = Spread();
  struct Case {
    std::vector<float> stored;
    std::vector<float> drawn;
    QString text;
  };
  // The levels 2, 4 and so on to 34, one more than the 16 that are drawn: the drawing loses 34 and
  // the text keeps it.
  std::vector<float> seventeen;
  QStringList seventeenText;
  for (int i = 1; i <= 17; ++i) {
    seventeen.push_back(static_cast<float>(2 * i));
    seventeenText.append(QString::number(2 * i));
  }
  const Case cases[] = {
      {seventeen, std::vector<float>(seventeen.begin(), seventeen.end() - 1), seventeenText.join(' ')},
      {{10, 10.000005f, 20}, {10, 20}, "10 10.00001 20"},
      {{0.5f, 1, 2}, {0.5f, 1, 2}, "0.5 1 2"},
      // Outside the range of the values: accepted all the same.
      {{100}, {100}, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Store(*grid, c.stored);
    Fill();
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(window.GetLevels(), c.text);
    // A refused level does not count as a failed generation, so there is no beep.
    EXPECT_EQ(beeps, 0);
  }
  // The default locale belongs to the whole process, so it is put back for the tests that follow.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Store(*grid, {0.5f, 1, 2});
  Fill();
  EXPECT_EQ(window.GetLevels(), "0,5 1 2");
  QLocale::setDefault(before);
}

// The shading's legend and the axes read with the user's decimal mark, as
// the values grid, the memo and the report beside them do.
TEST_F(IsoView, TheLabelsReadWithTheUsersDecimalMark) {
  Spread();
  const QLocale before;
  struct Case {
    QLocale locale;
    QChar mark, other;
    const char* picture;
  };
  const Case cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), u',', u'.', "result_window_shading_decimal_comma.png"},
      {QLocale(QLocale::English, QLocale::UnitedStates), u'.', u',', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    // Filled again under each locale, so the labels are made while that locale is the default.
    Fill();
    QImage image(520, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    hv::photometric::IsoGeometry drawn;
    // Draws into an image in memory and also hands back the geometry, from which the label texts
    // are read without looking at pixels.
    ASSERT_TRUE(hv::photometric::DrawIsoDiagram(painter, window.vwIso(), image.rect(), true, true, &drawn).ok());
    painter.end();
    // With an empty legend the loops below would check nothing and pass.
    ASSERT_FALSE(drawn.legend.empty());
    QStringList labels;
    for (const auto& entry : drawn.legend) labels << entry.label.text;
    for (const auto* steps : {&drawn.xSteps, &drawn.ySteps})
      for (const auto& step : *steps)
        if (step.label) labels << step.label->text;
    // "47,80 - 45,00": every range has decimals at the settings' precision.
    for (const auto& entry : drawn.legend) EXPECT_EQ(entry.label.text.count(c.mark), 2) << entry.label.text.toStdString();
    // The other mark must be missing altogether, from the axis steps as well as from the legend.
    for (const QString& label : labels) EXPECT_FALSE(label.contains(c.other)) << label.toStdString();
    if (c.picture) {
      window.SelectView(1);
      SavePicture(c.picture);
    }
  }
  QLocale::setDefault(before);
}

TEST_F(IsoView, TitleAndDecimalsFollowTheQuantity) {
  // Illuminance gets 1 and luminance 3, both different from the 2 of SetUp, so the decimals tell
  // which precision was used.
  Check(settings().Precision(hv::hvPrecisionIL, 1));
  Check(settings().Precision(hv::hvPrecisionLU, 3));
  Spread(hv::hvILE);
  // A title the fill has to replace; otherwise one left from earlier could pass.
  window.vwIso().TitleOfGraph("before");
  Fill(hv::hvILE);
  EXPECT_EQ(window.vwIso().TitleOfGraph(), "Illuminance");
  EXPECT_EQ(window.vwIso().DecimalValue(), 1);
  // A decimal refresh changes the decimals alone.
  const QString levels = window.GetLevels();
  const auto drawn = Drawn();
  // With true as first argument only the precision of the given quantity is used. Luminance brings
  // 3 decimals, while grid 5, which the project does not have, and extension 3 are ignored, and
  // the view stays on grid 0.
  window.FillView(true, *project, hv::hvLuminance, 0, 5, 3);
  EXPECT_EQ(window.vwIso().DecimalValue(), 3);
  EXPECT_EQ(window.vwIso().TitleOfGraph(), "Illuminance");
  EXPECT_EQ(window.GetLevels(), levels);
  EXPECT_EQ(Drawn(), drawn);
  EXPECT_EQ(window.Model().Current().grid, 0);
  EXPECT_EQ(window.Model().Current().calculation, hv::hvILE);
  EXPECT_EQ(window.Model().Current().extension, -1);
}

TEST_F(IsoView, OriginAndScaleByKindOfGrid) {
  auto grid = Spread();
  (*grid->StartPoint())->SetPosition_(4, -3, 0);
  // A rectangular grid leaves the diagram's offset alone, so the 7 is still there after the fill;
  // the polar grid below replaces it with its own 1.5.
  window.vwIso().Offset(7);
  Fill();
  EXPECT_EQ(window.vwIso().x(), 4.0f);
  EXPECT_EQ(window.vwIso().y(), -3.0f);
  EXPECT_EQ(window.vwIso().IsoScale(), hv::photometric::hvCartesian);
  EXPECT_EQ(window.vwIso().Offset(), 7.0f);
  EXPECT_EQ(window.vwIso().CountX(), 3);
  EXPECT_EQ(window.vwIso().SpaceY(), 2.0f);
  // Turns the grid by one angle at a time and sets the other two back to 0. Any of the three is
  // enough to move the diagram's origin from (4, -3) to (0, 0), though the start point has not
  // changed.
  for (int which = 0; which < 3; ++which) {
    Check(grid->Orientation(which == 0 ? 10.0f : 0.0f));
    Check(grid->Slope(which == 1 ? 5.0f : 0.0f));
    Check(grid->Banking(which == 2 ? 5.0f : 0.0f));
    // The values are set again after the angles change, before the view is filled from them.
    SetValues(*grid, hv::hvIlluminance, {3.2f, 10, 20, 15, 25, 35, 30, 40, 47.8f});
    Fill();
    EXPECT_EQ(window.vwIso().x(), 0.0f) << which;
    EXPECT_EQ(window.vwIso().y(), 0.0f) << which;
  }

  // Built as a rectangular grid and then turned into a polar one, so the type comes first and the
  // spacing and counts are given again after it.
  auto polar = RectangularGrid(*project, hv::hvIlluminance, 3, 3, {});
  Check(polar->Type(hv::hvPolarGrid));
  Check(polar->SpaceX(2));
  Check(polar->SpaceY(120));
  Check(polar->CountX(3));
  Check(polar->CountY(3));
  Check(polar->Offset(1.5f));
  SetValues(*polar, hv::hvIlluminance, {40, 30, 10, 42, 28, 12, 44, 32, 8});
  Fill(hv::hvIlluminance, 0, 1);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(window.vwIso().IsoScale(), hv::photometric::hvPolar);
  EXPECT_EQ(window.vwIso().Offset(), 1.5f);
  window.SelectView(1);
  SavePicture("result_window_polar_shading.png");
}

TEST_F(IsoView, AFailedGenerationBeepsEmptiesTheDrawingAndKeepsTheRegions) {
  // The values differ by only 0.0005, too little for levels to be generated.
  auto flat = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {5, 5.0005f, 5, 5});
  Fill();
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(window.GetLevels().isEmpty());
  EXPECT_FALSE(window.isoContouring()->Project());

  // A masked view with regions, then the flat grid again.
  auto grid = Spread();
  Check(grid->MasksON(true));
  auto mask = Item(project->Masks()->Add());
  auto outline = Item(mask->Boundary(hv::hvOutsideBoundary));
  Check(outline->Type(hv::hvRectangularBoundary));
  (*outline->StartPoint())->SetPosition_(1, 1, 0);
  Check(outline->SizeX(2));
  Check(outline->SizeY(2));
  // Set after the mask is in place, so that the results belong to the masked grid.
  SetValues(*grid, hv::hvIlluminance, {3.2f, 10, 20, 15, 25, 35, 30, 40, 47.8f});
  Fill(hv::hvIlluminance, 0, 1);
  // Still 1: the masked grid was generated without a failure, and the next beep comes from the
  // flat grid alone.
  ASSERT_EQ(beeps, 1);
  ASSERT_EQ(window.vwIso().Regions()->Count(), 1);
  window.SelectView(1);
  SavePicture("result_window_masked_shading.png");
  Fill(hv::hvIlluminance, 0, 0);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(window.vwIso().Levels()->Count(), 0);
  EXPECT_EQ(window.vwIso().Ranges()->Count(), 0);
  EXPECT_FALSE(window.vwIso().Shading());
  // The region of the masked grid outlives the failure, although levels, ranges and shading are
  // gone.
  EXPECT_EQ(window.vwIso().Regions()->Count(), 1);
  EXPECT_FALSE(window.isoContouring()->Project());
  // A quantity the grid did not compute fails the same way.
  Fill(hv::hvLuminance, 0, 1);
  EXPECT_EQ(beeps, 3);
}

TEST_F(IsoView, TheLevelsApi) {
  auto grid = Spread();
  Store(*grid, {12, 24});
  Fill();
  // Worked out from the values even though 12 and 24 are stored for this grid.
  EXPECT_EQ(window.Model().DefaultLevels(*project), "5 10 15 20 25 30 35 40 45");
  EXPECT_FALSE(window.isoContouring()->Project());
  // The diagram keeps the levels of the view.
  EXPECT_EQ(Drawn(), (std::vector<float>{12, 24}));
  float min = 0, max = 0;
  window.Model().GetMinMaxValues(*project, min, max);
  EXPECT_EQ(min, 3.2f);
  EXPECT_EQ(max, 47.8f);

  // Given out of order on purpose: the levels are sorted before they are stored, and the drawing
  // follows without another Fill.
  window.UpdateLevels(*project, {30, 10});
  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 0, -1).value().ToFloatVector().value_or(std::vector<float>{}),
            (std::vector<float>{10, 30}));
  EXPECT_EQ(window.GetLevels(), "10 30");
  EXPECT_EQ(Drawn(), (std::vector<float>{10, 30}));
}

}  // namespace
}  // namespace resultstest
