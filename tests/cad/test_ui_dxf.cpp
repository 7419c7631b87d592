// A picture for a person: the DXF test drawing beside what comes back after
// it was exported and imported again, both rendered by the view.
#include <gtest/gtest.h>

#include "platform/cad/control.h"
#include "platform/cad/dxf.h"
#include "support/cad_pictures.h"
#include "support/temp_folder.h"
#include "tests/cad/dxf_fixture.h"

namespace {

using namespace hv::cad;

// The whole drawing from the south-west, shaded.
QImage Rendered(Control& control) {
  Interaction interaction(control);
  EXPECT_TRUE(interaction.GetView().Viewport(500, 400));
  EXPECT_TRUE(interaction.RunViewCommand("VISW"));
  EXPECT_TRUE(interaction.RunViewCommand("SHADE"));
  return hvtest::RenderExtents(interaction, control.Drawing());
}

TEST(DxfPicture, TheDrawingBesideItsRoundTrip) {
  hvtest::TempFolder temp;
  Control original;
  cad_test::BuildDxfFixture(original.Drawing());
  const std::string file = temp.File("round_trip.dxf");
  ASSERT_TRUE(ExportDxf(original.Drawing(), file, 100));
  Control reread;
  ASSERT_TRUE(ImportDxf(file, reread.Drawing()));

  hvtest::SaveSideBySide({Rendered(original), Rendered(reread)}, QStringLiteral("dxf_round_trip"));
}

}  // namespace
