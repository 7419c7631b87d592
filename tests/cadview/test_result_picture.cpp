// A picture for a person: the value labels (left) and the iso-curves (right)
// of a rectangular grid with a mask over one corner, and of an ILE grid
// beside it with its value below the luminaire, rendered by the view.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "cadview/cad_link_results_fixture.h"
#include "support/cad_pictures.h"

namespace cadtest {
namespace {

// A hill of light about (cx, cy).
float Hill(float x, float y, float cx, float cy) {
  // The squared distance gives 50 at the centre, and about 21.6 where d2 is 40, since 45 / e is
  // 16.6. Far away the value falls towards 5.
  const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  return 5.0f + 45.0f * std::exp(-d2 / 40.0f);
}

// Builds both grids with stored results, so the drawing code can run without a calculation.
std::shared_ptr<hv::Project> PictureProject() {
  auto project = hv::Project::Create();
  Added(project->Configurations());
  auto field = Added(project->Grids());
  RectGrid(*field, 0, 0, 0, 9, 7, 2);
  Check(field->Color(kBlue));
  Check(field->Calculation(hv::hvIlluminance, true));
  Check(field->MasksON(true));
  auto mask = Added(project->Masks());
  // The mask spans x 11 to 17 and y 7 to 13, which hides the nine points with x 12, 14, 16 and y
  // 8, 10, 12.
  Rectangle(*(*mask->Boundary(hv::hvOutsideBoundary)), 11, 7, 6, 6);
  auto ile = Added(project->Grids());
  RectGrid(*ile, 22, 0, 0, 5, 5, 2);
  Check(ile->Color(kRed));
  Check(ile->Calculation(hv::hvILE, true));
  // Relative to the grid's origin (22, 0) this is (5, 3), the centre of the hill stored for this
  // grid below.
  Check((*ile->PointBelowLuminaire())->SetPosition(27, 3, 0));

  Check(field->ResetResult_(0));
  Check(ile->ResetResult_(0));
  // Points run along x first: i = 10 is column 1, row 1, so (2, 2).
  for (std::int32_t i = 0; i < 63; ++i)
    Check(field->IncreaseResult_(
        Hill(2.0f * static_cast<float>(i % 9), 2.0f * static_cast<float>(i / 9), 6, 5),
        hv::hvIlluminance, 0, i));
  for (std::int32_t i = 0; i < 25; ++i)
    Check(ile->IncreaseResult_(
        Hill(2.0f * static_cast<float>(i % 5), 2.0f * static_cast<float>(i / 5), 5, 3), hv::hvILE,
        0, i));
  Check(ile->IncreaseBelow_(52.4f, 0));
  // Done last, because results flagged for recalculation give no iso-curves.
  project->ResetRecalculate(false);
  return project;
}

TEST_F(CadLinkTest, PictureOfTheValueLabelsAndIsoCurvesOfTwoGrids) {
  const auto project = PictureProject();
  ResultHost results;
  results.project = project;
  link.Host(&results);
  link.UpdateProject(project, 0, true, -1);
  for (std::int32_t g = 0; g < 2; ++g) {
    const std::int32_t code = g == 0 ? hv::hvIlluminance : hv::hvILE;
    const std::string node = g == 0 ? "IL_1#1" : "ILE_1#2";
    // Values and iso-curves share the node name and differ in the leading V or I, which lets the
    // two be shown in turn.
    link.AddResult(g, project->Grids(), project->Masks(), "V" + node, 0, -1, code, "0.0", true);
    link.AddResult2(g, project->Grids(), project->Masks(), "I" + node, 0, -1, code, "0", true);
  }
  for (const char* key : {"VIL_1#1", "IIL_1#1", "VILE_1#2", "IILE_1#2"})
    ASSERT_NE(Insert(key), nullptr) << key;

  hv::cad::Interaction interaction(control);
  ASSERT_TRUE(interaction.GetView().Viewport(600, 360));
  // Both pictures come from one drawing by swapping which layers are hidden; the layers are known
  // to exist from the inserts asserted above.
  auto framed = [&](char shown, char hidden) {
    for (const char* g : {"IL_1#1", "ILE_1#2"}) {
      doc().FindLayer(std::string(1, shown) + g).Hidden(false);
      doc().FindLayer(std::string(1, hidden) + g).Hidden(true);
    }
    return hvtest::RenderExtents(interaction, doc());
  };
  const QImage values = framed('V', 'I');
  const QImage isos = framed('I', 'V');
  hvtest::SaveSideBySide({values, isos}, QStringLiteral("cad_link_results"));
}

}  // namespace
}  // namespace cadtest
