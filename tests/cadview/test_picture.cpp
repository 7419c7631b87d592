// A picture for a person: the fixture project as the link draws it (with the
// second configuration shown), rendered by the view from above and from the
// south-west, side by side in one PNG.
#include <gtest/gtest.h>

#include "cadview/cad_link_fixture.h"
#include "support/cad_pictures.h"

namespace cadtest {
namespace {

TEST_F(CadLinkTest, PictureOfTheFixtureProjectFromAboveAndSouthWest) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  link.SelectConfiguration("CFG_2");
  ASSERT_FALSE(doc().DrawingExtents(true).IsEmpty());

  hv::cad::Interaction interaction(control);
  ASSERT_TRUE(interaction.GetView().Viewport(600, 450));
  const QImage top = hvtest::RenderExtents(interaction, doc());
  ASSERT_TRUE(interaction.RunViewCommand("VISW"));
  const QImage southWest = hvtest::RenderExtents(interaction, doc());
  hvtest::SaveSideBySide({top, southWest}, QStringLiteral("cad_link_fixture"));
}

}  // namespace
}  // namespace cadtest
