// A picture for a person: the DXF test drawing beside what comes back after
// it was exported and imported again, both rendered by the view.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "platform/cad/control.h"
#include "platform/cad/dxf.h"
#include "platform/cad/interaction.h"
#include "platform/cad/view_painter.h"
#include "support/temp_folder.h"
#include "tests/cad/dxf_fixture.h"

namespace {

using namespace hv::cad;

// The whole drawing from the south-west, shaded.
QImage Rendered(Control& control) {
  Interaction interaction(control);
  View& view = interaction.GetView();
  EXPECT_TRUE(view.Viewport(500, 400));
  EXPECT_TRUE(interaction.RunViewCommand("VISW"));
  EXPECT_TRUE(interaction.RunViewCommand("SHADE"));
  interaction.Zoom("E", {}, {});
  const Vec2 c = view.Centre();
  const double w = view.Width() / 2, h = view.Height() / 2;
  return RenderWindow(control.Drawing(), view, 500, 400, {c.x - w, c.y - h}, {c.x + w, c.y + h});
}

TEST(DxfPicture, TheDrawingBesideItsRoundTrip) {
  hvtest::TempFolder temp;
  Control original;
  cad_test::BuildDxfFixture(original.Drawing());
  const std::string file = temp.File("round_trip.dxf");
  ASSERT_TRUE(ExportDxf(original.Drawing(), file, 100));
  Control reread;
  ASSERT_TRUE(ImportDxf(file, reread.Drawing()));

  const QImage before = Rendered(original);
  const QImage after = Rendered(reread);
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  QImage both(1010, 400, QImage::Format_RGB32);
  both.fill(Qt::gray);
  QPainter painter(&both);
  painter.drawImage(0, 0, before);
  painter.drawImage(510, 0, after);
  painter.end();
  QDir().mkpath(QStringLiteral(HV_PICTURE_DIR));
  EXPECT_TRUE(both.save(QStringLiteral(HV_PICTURE_DIR "/dxf_round_trip.png")));
}

}  // namespace
