// A picture for a person: the fixture project as the link draws it (with the
// second configuration shown), rendered by the view from above and from the
// south-west, side by side in one PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "cadview/cad_link_fixture.h"
#include "platform/cad/interaction.h"
#include "platform/cad/view_painter.h"

namespace cadtest {
namespace {

TEST_F(CadLinkTest, PictureOfTheFixtureProjectFromAboveAndSouthWest) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  link.SelectConfiguration("CFG_2");
  ASSERT_FALSE(doc().DrawingExtents(true).IsEmpty());

  hv::cad::Interaction interaction(control);
  hv::cad::View& view = interaction.GetView();
  ASSERT_TRUE(view.Viewport(600, 450));
  auto framed = [&] {
    interaction.Zoom("E", {}, {});
    const hv::cad::Vec2 c = view.Centre();
    const double w = view.Width() / 2, h = view.Height() / 2;
    return hv::cad::RenderWindow(doc(), view, 600, 450, {c.x - w, c.y - h}, {c.x + w, c.y + h});
  };
  const QImage top = framed();
  ASSERT_TRUE(interaction.RunViewCommand("VISW"));
  const QImage southWest = framed();
  ASSERT_FALSE(top.isNull());
  ASSERT_FALSE(southWest.isNull());

  QImage both(1210, 450, QImage::Format_RGB32);
  both.fill(Qt::gray);
  QPainter painter(&both);
  painter.drawImage(0, 0, top);
  painter.drawImage(610, 0, southWest);
  painter.end();
  QDir().mkpath(QStringLiteral(HV_PICTURE_DIR));
  EXPECT_TRUE(both.save(QStringLiteral(HV_PICTURE_DIR "/cad_link_fixture.png")));
}

}  // namespace
}  // namespace cadtest
