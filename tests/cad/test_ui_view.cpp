// The view on the screen and on paper: pictures of a fixture drawing, the
// looks of highlight, faces and zero-height texts, the widget's events and
// picks, printing, and the palette chooser.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "platform/cad/view_widget.h"
#include "platform/widgets/drag_source.h"
#include "platform/widgets/palette_chooser.h"
#include "support/cad_pictures.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "tests/support/picture_check.h"
#include "support/picture_folder.h"

using namespace hv::cad;

namespace {

QColor PaletteColour(int index) {
  const RgbColor c = Palette::Rgb(index);
  return {c.r, c.g, c.b};
}

using hvtest::SavePicture;

int Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
         std::abs(a.blue() - b.blue());
}

// Whether a pixel of the rectangle is nearer to the colour than to the white
// background (text is drawn smoothed, so its pixels are mixed with it).
bool Shows(const QImage& image, QRect area, const QColor& colour) {
  area = area.normalized();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (Distance(pixel, colour) < Distance(pixel, Qt::white)) return true;
    }
  }
  return false;
}

// A project as the CAD link draws it: a grid of 11 x 6 points 2 apart from
// the origin (taken from an engine grid), a group of two luminaires with box
// meshes, brackets and aiming lines, a filled shape under the grid, a
// dimension, texts in the planes z = 0 and x = 0, and a line on a hidden layer.
void BuildFixture(Document& doc) {
  doc.AddLayer("PRJ");
  doc.AddLayer("GRID_1");
  doc.AddLayer("CFG_1");
  doc.AddLayer("HIDDEN").Hidden(true);
  EntityListRef ms = doc.ModelSpace();

  auto grid = hv::Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->SpaceX(2).ok());
  ASSERT_TRUE(grid->SpaceY(2).ok());
  ASSERT_TRUE(grid->CountX(11).ok());
  ASSERT_TRUE(grid->CountY(6).ok());
  EntityListRef gridBlock = doc.AddBlock("GRID_1", {0, 0, 0}).Entities();
  for (int i = 0; i < 66; ++i) {
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(grid->GetPosition(hv::hvGlobalSystem, i, -1, x, y, z).ok());
    gridBlock.AddPoint({x, y, z}).Color(3);
  }
  gridBlock.AddText("GRID 1", {0, -1, 0}, 0).Color(3);
  doc.CurrentLayer("GRID_1");
  ms.AddInsert("GRID_1", {0, 0, 0}).Label("GRID_1");

  const int faces[] = {1, 2, 3, 4, 1, 5, 6, 7, 8, 1, 1, 5, 6, 2, 1,
                       2, 6, 7, 3, 1, 3, 7, 8, 4, 1, 4, 8, 5, 1, 1};
  EntityListRef group = doc.AddBlock("GRP_1#1", {5, -5, 8}).Entities();
  for (double x : {5.0, 15.0}) {
    const Vec3 b{x - 0.15, -5.4, 7.7};
    group.AddLine({x, -5, 8}, {x, 3, 0}).Color(1);
    group.AddPolyface({b, b + Vec3{0.3, 0, 0}, b + Vec3{0.3, 0.6, 0}, b + Vec3{0, 0.6, 0},
                       b + Vec3{0, 0, 0.3}, b + Vec3{0.3, 0, 0.3}, b + Vec3{0.3, 0.6, 0.3},
                       b + Vec3{0, 0.6, 0.3}},
                      faces)
        .Color(1);
    group.AddPolyline({{x, -5.4, 8}, {x, -6, 8}, {x, -6, 0}}).Color(1);
  }
  doc.CurrentLayer("CFG_1");
  ms.AddInsert("GRP_1#1", {5, -5, 8}).Label("GRP_1#1");

  doc.CurrentLayer("PRJ");
  EntityListRef dim = doc.AddBlock("STDCOTATION", {0, 0, 0}).Entities();
  dim.AddDimension({0, -8, 0}, {20, -8, 0}, {10, -9, 0}).Color(5);
  ms.AddInsert("STDCOTATION", {0, 0, 0}).Label("STDCOTATION");
  ms.AddText("Plan text", {0, 11, 0}, 0.8).Color(6);
  EntityRef wall = ms.AddText("Wall text", {0, 2, 1}, 1);
  wall.Normal({1, 0, 0});
  wall.Color(6);

  // Later in the list than the grid, yet drawn under it.
  EntityListRef shape = doc.AddBlock("SHAPE_1", {0, 0, 0}).Entities();
  EntityRef area =
      shape.AddPolyline({{-2, -2, 0}, {22, -2, 0}, {22, 12, 0}, {-2, 12, 0}, {-2, -2, 0}});
  area.Color(4);
  area.FillMode(1);
  area.FillColor(4);
  EntityRef shapeInsert = ms.AddInsert("SHAPE_1", {0, 0, 0});
  shapeInsert.Label("SHAPE_1");
  shapeInsert.DrawOrder(1);

  doc.CurrentLayer("HIDDEN");
  ms.AddLine({-10, -10, 0}, {30, 20, 0}).Color(1);
  doc.CurrentLayer("PRJ");
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildFixture(control.Drawing());
    view().Viewport(800, 400);
  }
  View& view() { return interaction.GetView(); }
  const Document& doc() { return control.Drawing(); }
  // The window from (-5, -12) to (25, 13): 16 pixels a unit, world (x, y) at
  // pixel (400 + 16 (x - 10), 200 - 16 (y - 0.5)).
  QImage Plan() { return RenderWindow(doc(), view(), 800, 400, {-5, -12}, {25, 13}); }
  static QPoint Pixel(double x, double y) {
    return {static_cast<int>(400 + 16 * (x - 10)), static_cast<int>(200 - 16 * (y - 0.5))};
  }
  // The whole drawing in the current orientation.
  QImage Framed() { return hvtest::RenderExtents(interaction, doc()); }

  Control control;
  Interaction interaction{control};
};

TEST_F(Pictures, TopViewShowsTheGridOverTheFillAndNothingHidden) {
  const QImage image = Plan();
  ASSERT_EQ(image.size(), QSize(800, 400));
  SavePicture(image, QStringLiteral("cad_view_wire_top"));
  EXPECT_EQ(image.pixelColor(Pixel(10, 4)), PaletteColour(3));   // a grid point
  EXPECT_EQ(image.pixelColor(Pixel(0, 0)), PaletteColour(3));
  EXPECT_EQ(image.pixelColor(Pixel(11, 5)), PaletteColour(4));   // the fill between them
  EXPECT_EQ(image.pixelColor(Pixel(10, 5)), PaletteColour(4));   // under the hidden line
  EXPECT_EQ(image.pixelColor(Pixel(-4, 0)), QColor(Qt::white));  // outside the shape
  EXPECT_FALSE(Shows(image, QRect(Pixel(-9, -9), Pixel(-5, -7)), PaletteColour(1)));
  // An aiming line, seen from above along x = 5.
  EXPECT_EQ(image.pixelColor(Pixel(5, -3)), PaletteColour(1));
  // The dimension's text, "20.00", about its text point.
  EXPECT_TRUE(Shows(image, QRect(Pixel(8.5, -8.7), Pixel(11.5, -9.3)), PaletteColour(5)));
  // The plan text; the text in the plane x = 0 is seen edge on.
  EXPECT_TRUE(Shows(image, QRect(Pixel(0, 11.8), Pixel(4, 11)), PaletteColour(6)));
}

TEST_F(Pictures, AWrittenBackViewStateDrawsTheSamePixels) {
  ASSERT_TRUE(interaction.RunViewCommand("VISE"));
  interaction.Zoom("E", {}, {});
  const QImage before = Framed();
  const View::State saved = view().Current();
  ASSERT_TRUE(interaction.RunViewCommand("VBOTTOM"));
  interaction.Zoom("W", ZoomArg::Of(Vec3{0, 0, 0}), ZoomArg::Of(Vec3{1, 1, 0}));
  ASSERT_TRUE(view().Orientation(saved.orientation));
  ASSERT_TRUE(view().Target(saved.target));
  ASSERT_TRUE(view().Centre(saved.centre));
  ASSERT_TRUE(view().Height(saved.height));
  const Vec2 c = view().Centre();
  const double w = view().Width() / 2, h = view().Height() / 2;
  const QImage after = RenderWindow(doc(), view(), 800, 400, {c.x - w, c.y - h}, {c.x + w, c.y + h});
  EXPECT_EQ(before, after);
  // Rendering left the view as it was.
  EXPECT_EQ(view().Current(), saved);
}

TEST_F(Pictures, IsometricHiddenAndShadedPictures) {
  ASSERT_TRUE(interaction.RunViewCommand("VISW"));
  ASSERT_TRUE(interaction.RunViewCommand("HIDE"));
  const QImage hidden = Framed();
  SavePicture(hidden, QStringLiteral("cad_view_visw_hide"));
  ASSERT_TRUE(interaction.RunViewCommand("SHADE"));
  const QImage shaded = Framed();
  SavePicture(shaded, QStringLiteral("cad_view_visw_shade"));
  EXPECT_NE(hidden, shaded);
  // Both show the text in the plane x = 0, facing the south-west viewer.
  EXPECT_TRUE(Shows(hidden, hidden.rect(), PaletteColour(6)));
}

TEST(ViewLooks, FacesInEveryRenderMode) {
  Document doc;
  const int face[] = {1, 2, 3, 4, 1};
  doc.ModelSpace().AddPolyface({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, face).Color(5);
  View view;
  const struct {
    RenderMode mode;
    bool inside;  // red inside
    bool edge;    // a red outline
  } cases[] = {{RenderMode::Wire, false, true},
               {RenderMode::Hide, false, true},
               {RenderMode::Shade, true, false},
               {RenderMode::ShadeOn, true, true}};
  for (const auto& c : cases) {
    view.Mode(c.mode);
    // 10 pixels a unit, the face from pixel (100, 200) to (200, 100).
    const QImage image = RenderWindow(doc, view, 400, 400, {-10, -20}, {30, 20});
    const QColor inside = image.pixelColor(150, 150);
    const QColor edge = image.pixelColor(150, 200);
    const int m = static_cast<int>(c.mode);
    EXPECT_EQ(inside.red() > 0 && inside.green() == 0 && inside.blue() == 0, c.inside) << m;
    EXPECT_EQ(edge == PaletteColour(1), c.edge) << m;
  }
}

TEST(ViewLooks, HighlightAndZeroHeightTexts) {
  Document doc;
  doc.AddBlock("B", {0, 0, 0}).Entities().AddLine({0, 0, 0}, {10, 0, 0}).Color(kColorByBlock);
  EntityRef insert = doc.ModelSpace().AddInsert("B", {0, 0, 0});
  insert.Color(2);
  doc.ModelSpace().AddText("HH", {0, 5, 0}, 0);
  const ViewStyle style;
  View view;
  const auto at = [&](double size) {
    return RenderWindow(doc, view, 400, 400, {-size / 4, 5 - size / 2}, {size * 0.75, 5 + size / 2});
  };
  // The line inherits the insert's colour, in the highlight style when highlighted.
  EXPECT_EQ(at(20).pixelColor(200, 300), PaletteColour(2));
  insert.Highlight(1);
  EXPECT_TRUE(Shows(at(20), QRect(190, 298, 20, 5), style.highlight));
  EXPECT_FALSE(Shows(at(20), QRect(190, 298, 20, 5), PaletteColour(2)));
  insert.Highlight(0);

  // Texts of height 0 keep their height on the screen at any zoom.
  for (double size : {20.0, 200.0, 2000.0}) {
    const QImage image = at(size);
    int top = 400, bottom = -1;
    for (int y = 0; y < 400; ++y)
      for (int x = 100; x < 400; ++x)
        if (qGray(image.pixel(x, y)) < 128) top = std::min(top, y), bottom = y;
    EXPECT_NEAR(bottom - top + 1, style.zeroTextPixels, 2) << size;
  }
}

// Grid points are set straight into the picture; they must look as Qt's own
// square pen draws them: overlapping in a dense grid, few and far apart, cut
// by the edge, and highlighted.
TEST(ViewLooks, PointMarkersAreTheSquaresOfTheSquarePen) {
  Document doc;
  EntityListRef block = doc.AddBlock("GRID_1", {0, 0, 0}).Entities();
  std::vector<QPointF> plain;
  // 0.75 pixel apart, every quarter of a pixel met: neighbours overlap.
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 30; ++j) {
      const double x = 20.25 + 0.75 * i, y = 30.5 + 0.75 * j;
      block.AddPoint({x, 100 - y, 0}).Color(3);
      plain.emplace_back(x, y);
    }
  doc.ModelSpace().AddInsert("GRID_1", {0, 0, 0});
  // Few and far apart, half out of the picture at its left and lower edges.
  EntityListRef edges = doc.AddBlock("GRID_3", {0, 0, 0}).Entities();
  const std::vector<QPointF> apart = {{0.5, 50.25}, {120.75, 99.5}, {-0.5, 10.5}, {190.25, 60.75}};
  for (const QPointF p : apart) edges.AddPoint({p.x(), 100 - p.y(), 0}).Color(5);
  doc.ModelSpace().AddInsert("GRID_3", {0, 0, 0});
  EntityListRef chosen = doc.AddBlock("GRID_2", {0, 0, 0}).Entities();
  const std::vector<QPointF> highlighted = {{150.5, 20.25}, {160.75, 20.5}, {163.25, 22.75}};
  for (const QPointF p : highlighted) chosen.AddPoint({p.x(), 100 - p.y(), 0}).Color(3);
  doc.ModelSpace().AddInsert("GRID_2", {0, 0, 0}).Highlight(1);

  View view;
  // One unit a pixel, world (x, y) at pixel (x, 100 - y).
  const QImage shown = RenderWindow(doc, view, 200, 100, {0, 0}, {200, 100});
  SavePicture(shown, QStringLiteral("cad_view_point_markers"));

  const ViewStyle style;
  QImage expected(200, 100, QImage::Format_ARGB32_Premultiplied);
  expected.fill(style.background);
  QPainter painter(&expected);
  painter.setPen(QPen(PaletteColour(3), style.pointPixels, Qt::SolidLine, Qt::SquareCap));
  painter.drawPoints(plain.data(), static_cast<int>(plain.size()));
  painter.setPen(QPen(PaletteColour(5), style.pointPixels, Qt::SolidLine, Qt::SquareCap));
  painter.drawPoints(apart.data(), static_cast<int>(apart.size()));
  painter.setPen(QPen(style.highlight, style.pointPixels + 2, Qt::SolidLine, Qt::SquareCap));
  painter.drawPoints(highlighted.data(), static_cast<int>(highlighted.size()));
  painter.end();
  EXPECT_EQ(shown, expected);

  // Worked by hand: the point at (150.5, 20.25) lights the 5 x 5 pixels from
  // (148, 18) to (152, 22); the lone one at (0.5, 50.25) the columns 0 and 1
  // of rows 49 to 51.
  EXPECT_EQ(shown.pixelColor(148, 18), style.highlight);
  EXPECT_EQ(shown.pixelColor(152, 22), style.highlight);
  EXPECT_EQ(shown.pixelColor(153, 20), style.background);
  EXPECT_EQ(shown.pixelColor(147, 20), style.background);
  EXPECT_EQ(shown.pixelColor(1, 51), PaletteColour(5));
  EXPECT_EQ(shown.pixelColor(0, 49), PaletteColour(5));
  EXPECT_EQ(shown.pixelColor(2, 50), style.background);
  EXPECT_EQ(shown.pixelColor(1, 52), style.background);
}

TEST(ViewLooks, RenderWindowOfNoPixelsIsNull) {
  Document doc;
  View view;
  EXPECT_TRUE(RenderWindow(doc, view, 0, 400, {0, 0}, {1, 1}).isNull());
  EXPECT_TRUE(RenderWindow(doc, view, 400, -1, {0, 0}, {1, 1}).isNull());
  // A window of no size keeps the view's height.
  EXPECT_EQ(RenderWindow(doc, view, 10, 10, {1, 1}, {1, 1}).size(), QSize(10, 10));
}

// Zoom extents asked for before the view is on the screen (as a project
// opens) frames the drawing in the size the widget then has.
TEST(ViewZooms, AZoomBeforeTheWidgetHasItsSizeFitsTheSizeItTakes) {
  Control control;
  control.Drawing().ModelSpace().AddLine({10, 20, 0}, {110, 70, 0});
  ViewWidget widget{control};
  widget.GetInteraction().Zoom("E", {}, {});
  widget.resize(900, 300 + ViewWidget::kStatusHeight);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  // 50 high and 2 % either side: 52 over 300 pixels, so 156 across, centred on (60, 45).
  const View& view = widget.GetView();
  const Vec3 lowerLeft = view.PixelToUser({0, 300});
  const Vec3 upperRight = view.PixelToUser({900, 0});
  EXPECT_NEAR(lowerLeft.x, -18, 1e-6);
  EXPECT_NEAR(upperRight.x, 138, 1e-6);
  EXPECT_NEAR(lowerLeft.y, 19, 1e-6);
  EXPECT_NEAR(upperRight.y, 71, 1e-6);
  SavePicture(widget, QStringLiteral("cad_view_zoom_extents_after_sizing"));
}

class Widget : public ::testing::Test {
 protected:
  Widget() {
    BuildFixture(control.Drawing());
    widget.resize(400, 300 + ViewWidget::kStatusHeight);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.GetInteraction().Zoom("W", ZoomArg::Of(Vec3{0, 0, 0}), ZoomArg::Of(Vec3{20, 15, 0}));
  }
  // 20 pixels a unit, world (x, y) at pixel (20 x, 300 - 20 y).
  static QPoint Pixel(double x, double y) {
    return {static_cast<int>(20 * x), static_cast<int>(300 - 20 * y)};
  }

  Control control;
  ViewWidget widget{control};
};

TEST_F(Widget, TemporaryLinesLastUntilTheNextRepaint) {
  QSignalSpy repainted(&widget, &ViewWidget::viewRepainted);
  control.Refresh();
  widget.grab();
  EXPECT_EQ(repainted.count(), 1);
  control.Commands().TemporaryLine({1, 14, 0}, {19, 14, 0});
  QImage image = widget.grab().toImage();
  EXPECT_EQ(image.pixelColor(Pixel(10, 14)), widget.Style().figures);
  EXPECT_EQ(repainted.count(), 1);  // the figures alone were painted again

  control.Refresh();
  image = widget.grab().toImage();
  EXPECT_EQ(repainted.count(), 2);
  EXPECT_EQ(image.pixelColor(Pixel(10, 14)), QColor(Qt::white));

  // A handler of the repaint draws its rubber band again, into the same picture.
  QObject::connect(&widget, &ViewWidget::viewRepainted,
          [&] { control.Commands().TemporaryLine({1, 14, 0}, {19, 14, 0}); });
  control.Refresh();
  image = widget.grab().toImage();
  EXPECT_EQ(repainted.count(), 3);
  EXPECT_EQ(image.pixelColor(Pixel(10, 14)), widget.Style().figures);
  SavePicture(image, QStringLiteral("cad_view_widget"));
}

TEST_F(Widget, MouseDownComesFirstAndEscCancels) {
  Interaction& interaction = widget.GetInteraction();
  std::vector<int> pendingAtDown;
  std::vector<std::array<double, 2>> points;
  QObject::connect(&widget, &ViewWidget::mouseButtonDown, [&](int button, int shift, double x, double y) {
    EXPECT_EQ(button, 1);
    EXPECT_EQ(shift, 1);
    pendingAtDown.push_back(interaction.PendingCommands());
    points.push_back({x, y});
  });
  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::ShiftModifier, Pixel(2, 2));
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::ShiftModifier, Pixel(6, 4));
  EXPECT_EQ(pendingAtDown, (std::vector<int>{1, 1}));
  EXPECT_EQ(interaction.PendingCommands(), 0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0][0], 2, 1e-9);
  EXPECT_NEAR(points[0][1], 2, 1e-9);
  EXPECT_NEAR(widget.GetView().Height(), 3, 1e-9);  // 4 by 2 in a 4:3 view: 3 high

  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  QTest::keyClick(&widget, Qt::Key_Escape);
  EXPECT_EQ(interaction.PendingCommands(), 0);
}

TEST_F(Widget, CursorTextIsShownInTheCoordinateLine) {
  widget.OnCursorMoved([](double x, double y, double z) {
    return QStringLiteral("%1 ; %2 ; %3").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(z, 0, 'f', 3);
  });
  QMouseEvent move(QEvent::MouseMove, QPointF(Pixel(1, 2.5)), QPointF(Pixel(1, 2.5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
  EXPECT_EQ(widget.StatusText(), QStringLiteral("1.000 ; 2.500 ; 0.000"));
}

TEST_F(Widget, APickWaitsInANestedLoopForTheClick) {
  Interaction& interaction = widget.GetInteraction();
  QTimer::singleShot(0, &widget, [&] {
    EXPECT_TRUE(interaction.PickWaiting());
    // A zoom given while the pick waits takes the next two clicks.
    interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Pixel(0, 0));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Pixel(10, 7.5));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(100, 150));
  });
  const auto point = interaction.GetPoint();
  ASSERT_TRUE(point);
  // After the zoom, 40 pixels a unit: pixel (100, 150) is world (2.5, 3.75).
  EXPECT_NEAR(point->x, 2.5, 1e-9);
  EXPECT_NEAR(point->y, 3.75, 1e-9);

  QTimer::singleShot(0, &widget, [&] { QTest::mouseClick(&widget, Qt::RightButton, {}, QPoint(5, 5)); });
  EXPECT_FALSE(interaction.GetPoint());
  QTimer::singleShot(0, &widget, [&] { interaction.CancelCommand(); });
  EXPECT_FALSE(interaction.SelectEntity());
  EXPECT_FALSE(interaction.PickWaiting());
}

TEST_F(Widget, DragsAreAcceptedWhenTheHandlerSaysSo) {
  std::vector<int> states;
  widget.OnDragOver([&](const QString& source, double, double, int state) {
    states.push_back(state);
    return source == QLatin1String("spdSolutions");
  });
  QSignalSpy dropped(&widget, &ViewWidget::dragDropped);
  QObject solutions, other;
  solutions.setObjectName(QStringLiteral("spdSolutions"));
  other.setObjectName(QStringLiteral("tvwHierarchy"));
  for (QObject* source : {&solutions, &other}) {
    std::unique_ptr<QMimeData> data(hv::widgets::NewDragData(*source));
    QDragEnterEvent enter(QPoint(50, 50), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &enter);
    EXPECT_EQ(enter.isAccepted(), source == &solutions);
    QDragMoveEvent over(QPoint(60, 60), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &over);
    EXPECT_EQ(over.isAccepted(), source == &solutions);
  }
  QDragLeaveEvent leave;
  QApplication::sendEvent(&widget, &leave);
  EXPECT_EQ(states, (std::vector<int>{0, 2, 0, 2, 1}));

  std::unique_ptr<QMimeData> data(hv::widgets::NewDragData(solutions));
  QDragEnterEvent enter(QPointF(Pixel(3, 4)).toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(&widget, &enter);
  QDropEvent drop(QPointF(Pixel(3, 4)), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(&widget, &drop);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped.at(0).at(0).toString(), QStringLiteral("spdSolutions"));
  EXPECT_NEAR(dropped.at(0).at(1).toDouble(), 3, 1e-9);
}

TEST_F(Widget, PrintsTheViewUnderItsTitleOnOnePage) {
  hvtest::TempFolder folder;
  const std::string file = folder.File("design.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  widget.GetInteraction().Zoom("E", {}, {});
  // Drawn whole: without the note of a simplified picture.
  ASSERT_TRUE(widget.PrintView(printer, QStringLiteral("Design view of Riverside"), QStringLiteral("Boxes stand in")));
  const auto info = hvtest::Shell("pdfinfo '" + file + "'");
  ASSERT_EQ(info.status, 0);
  const std::size_t pages = info.out.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info.out;
  EXPECT_EQ(std::stoi(info.out.substr(pages + 6)), 1) << info.out;
  const auto text = hvtest::Shell("pdftotext '" + file + "' -");
  EXPECT_NE(text.out.find("Design view of Riverside"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("20.00"), std::string::npos) << text.out;  // the dimension, as text
  EXPECT_EQ(text.out.find("Boxes stand in"), std::string::npos) << text.out;
  const QString kept = QString::fromStdString(hvtest::PictureFile("cad_view_printed.pdf"));
  QFile::remove(kept);
  QFile::copy(QString::fromStdString(file), kept);
}

TEST(PaletteChooserDialog, AClickChoosesASwatchAndCancelChoosesNone) {
  using hv::widgets::kSwatchCell;
  using hv::widgets::kSwatchColumns;
  using hv::widgets::PaletteChooser;
  using hv::widgets::SwatchAt;
  using hv::widgets::SwatchRect;
  std::vector<QColor> colours;
  for (int i = Palette::kFirst; i <= Palette::kLast; ++i) colours.push_back(PaletteColour(i));
  PaletteChooser chooser(colours, 5);
  chooser.show();
  QTest::mouseClick(chooser.Swatches(), Qt::LeftButton, {}, SwatchRect(40).center());
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  EXPECT_EQ(chooser.Chosen(), 40);
  SavePicture(chooser, QStringLiteral("cad_palette_chooser"));

  PaletteChooser cancelled(colours, 5);
  cancelled.show();
  cancelled.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_FALSE(cancelled.Chosen());

  EXPECT_EQ(SwatchAt(SwatchRect(1).topLeft(), 255), 1);
  EXPECT_EQ(SwatchAt(SwatchRect(255).bottomRight(), 255), 255);
  EXPECT_FALSE(SwatchAt(SwatchRect(1).topLeft() - QPoint(1, 1), 255));  // the gap between
  EXPECT_FALSE(SwatchAt({kSwatchColumns * kSwatchCell + 1, 1}, 255));
  EXPECT_FALSE(SwatchAt({5, 15 * kSwatchCell + 5}, 255));  // past the last
}

}  // namespace
