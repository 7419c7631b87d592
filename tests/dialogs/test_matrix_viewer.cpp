// The luminaire viewer on hand-written photometric files of tests/data/dialogs:
// the curve plan, the curves read from the file, the context menu, printing
// and the failure of an unreadable file.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/photometric/curves.h"
#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"
#include "dialogs/status_recorder.h"
#include "engine/photometry/photometry_types.h"
#include "support/real_modal_driver.h"
#include "support/temp_folder.h"
#include "varizove/dialogs/matrix_viewer.h"
#include "varizove/services/catalogue_procedures.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;
using namespace hv::photometric;

const QString kData = QStringLiteral(HV_TEST_DATA "/dialogs/");

// Categories 0 to 3 add two curves to the four main planes: the plane p of the maximum and its
// mirror 180 - p, brought into 0 to 360. So 30 gives 150, and 200 gives -20, which is 340. With p
// = 0 the planes 0 and 180 appear twice; duplicates are not removed. Categories 4 and 8 keep the
// four main planes.
TEST(PolarCurvePlan, CategoryAndMaximumPlane) {
  struct Case {
    std::int32_t category;
    float maxPlane;
    std::vector<float> planes;
  };
  const Case cases[] = {
      {0, 30, {0, 180, 90, 270, 30, 150}}, {1, 30, {0, 180, 90, 270, 30, 150}},
      {2, 200, {0, 180, 90, 270, 200, 340}}, {3, 0, {0, 180, 90, 270, 0, 180}},
      {4, 30, {0, 180, 90, 270}},           {8, 30, {0, 180, 90, 270}},
  };
  for (const Case& c : cases) {
    std::vector<float> planes;
    for (const PolarCurvePlan& curve : PolarCurvesOf(c.category, c.maxPlane)) planes.push_back(curve.plane);
    EXPECT_EQ(planes, c.planes) << "category " << c.category;
  }
  // Colours (0x00BBGGRR) and sides in drawing order.
  const std::vector<PolarCurvePlan> six = PolarCurvesOf(0, 30);
  // Curves come in pairs of one colour: red for 0 and 180, green for 90 and 270, blue for the
  // plane of the maximum and its mirror. Within a pair the position goes 0, then 1, which is why
  // it equals i % 2.
  const std::uint32_t colours[] = {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000};
  for (std::size_t i = 0; i < six.size(); ++i) {
    EXPECT_EQ(six[i].colour, colours[i]) << i;
    EXPECT_EQ(six[i].position, static_cast<std::int32_t>(i % 2)) << i;
  }
}

// The (angle, intensity) pairs of a curve.
std::vector<std::pair<float, float>> Points(const PolarCurve& curve) {
  std::vector<std::pair<float, float>> points;
  // Site and Intensity are dereferenced without a check, so j has to stay below NumberOfValues().
  for (std::int32_t j = 0; j < curve.NumberOfValues(); ++j)
    points.emplace_back(*curve.Site(j), *curve.Intensity(j));
  return points;
}

TEST(MatrixViewer, PolarCurvesCarryThePlanesOfTheFile) {
  frmMatrixViewer viewer;
  ASSERT_TRUE(viewer.FillPolarDiagram(kData + "max_c120.ies", hv::hvIESFormat, 0));
  EXPECT_EQ(viewer.HelpContext(), 27000);
  const auto curves = viewer.vwPolar().Curves()->NewEnum_();
  ASSERT_EQ(curves.size(), 6u);
  // The file's horizontal angle H is the C-plane H + 90: its maximum lies in C 120.
  const std::vector<float> planes = {0, 180, 90, 270, 120, 60};
  for (std::size_t i = 0; i < curves.size(); ++i) {
    EXPECT_EQ(curves[i]->Plan(), planes[i]) << i;
    EXPECT_EQ(curves[i]->Width(), 2) << i;
    EXPECT_EQ(curves[i]->Inclination(), 0) << i;
    EXPECT_EQ(curves[i]->Position(), static_cast<hvPolarCurvePosition>(i % 2)) << i;
  }
  using P = std::vector<std::pair<float, float>>;
  // At 0 degrees all planes share one direction, so the three curves start at the same 100. They
  // differ at 45 degrees, where the plane of the maximum, C 120, holds the 300.
  EXPECT_EQ(Points(*curves[0]), (P{{0, 100}, {45, 100}, {90, 0}}));
  EXPECT_EQ(Points(*curves[3]), (P{{0, 100}, {45, 50}, {90, 0}}));
  EXPECT_EQ(Points(*curves[4]), (P{{0, 100}, {45, 300}, {90, 0}}));

  // A category of neither road nor area type draws the four main planes.
  frmMatrixViewer four;
  // The file is the same as above and only the category differs, so the loss of the curves for C
  // 120 and C 60 comes from the category alone.
  ASSERT_TRUE(four.FillPolarDiagram(kData + "max_c120.ies", hv::hvIESFormat, 4));
  EXPECT_EQ(four.vwPolar().Curves()->Count(), 4);

  // A fixed size keeps the saved picture independent of the size hint.
  viewer.resize(584, 479);
  hvtest::SavePicture(viewer, "dialogs_viewer_polar.png");
}

TEST(MatrixViewer, KCurveOfAnIsotropicTable) {
  frmMatrixViewer viewer;
  ASSERT_TRUE(viewer.FillKCurveDiagram(kData + "isotropic.ies", hv::hvIESFormat));
  EXPECT_EQ(viewer.HelpContext(), 27100);
  ASSERT_EQ(viewer.vwKCurve().Curves()->Count(), 1);
  const auto curve = *viewer.vwKCurve().Curves()->Item(0);
  EXPECT_EQ(curve->Width(), 2);
  // 1000 / 4 pi cd/klm everywhere: all the flux, half of it below the horizon.
  EXPECT_NEAR(curve->PartialEfficiency(), 50.0f, 0.1f);
  // 1000 / 4 pi cd/klm over the 4 pi sr of the full sphere is 1000 lm per klm, or 100 percent. The
  // lower half has 2 pi sr, which gives 500 lm and the 50 percent above.
  EXPECT_NEAR(curve->FullEfficiency(), 100.0f, 0.1f);
  // The curve keeps two separate sets of points, and both must be filled.
  EXPECT_GT(curve->NumberOfValues(hvK1), 0);
  EXPECT_GT(curve->NumberOfValues(hvK2), 0);

  viewer.resize(584, 479);
  hvtest::SavePicture(viewer, "dialogs_viewer_k.png");
}

// The efficiencies in the legend read with the user's decimal mark, as the
// report's K-curves do.
TEST(MatrixViewer, KCurveEfficienciesReadWithTheUsersDecimalMark) {
  // A default-constructed QLocale takes the current default. It is kept here because setDefault
  // acts on the whole process and would otherwise carry over into later tests.
  const QLocale before;
  const std::pair<QLocale, const char*> cases[] = {{QLocale(QLocale::German, QLocale::Germany), "50,0"},
                                                   {QLocale(QLocale::English, QLocale::UnitedStates), "50.0"}};
  for (const auto& [locale, shown] : cases) {
    SCOPED_TRACE(shown);
    // Set before the viewer is built, so that whatever takes the default locale at construction
    // gets this one.
    QLocale::setDefault(locale);
    frmMatrixViewer viewer;
    ASSERT_TRUE(viewer.FillKCurveDiagram(kData + "isotropic.ies", hv::hvIESFormat));
    const auto curve = *viewer.vwKCurve().Curves()->Item(0);
    // As the legend writes the partial efficiency: one decimal, four places.
    EXPECT_EQ(viewer.vwKCurve().Fixed(curve->PartialEfficiency(), 1, 4), QString::fromLatin1(shown));
  }
  QLocale::setDefault(before);
}

TEST(MatrixViewer, UnreadableFileReportsAndLeavesNoCurves) {
  StatusRecorder status;
  frmMatrixViewer viewer;
  // This fill succeeds, so the count of 0 after the next call shows that a failed fill removes the
  // curves of the previous file.
  ASSERT_TRUE(viewer.FillPolarDiagram(kData + "max_c120.ies", hv::hvIESFormat, 0));
  EXPECT_FALSE(viewer.FillPolarDiagram(kData + "none.ies", hv::hvIESFormat, 0));
  EXPECT_EQ(viewer.vwPolar().Curves()->Count(), 0);
  EXPECT_FALSE(viewer.FillKCurveDiagram(kData + "none.ies", hv::hvIESFormat));
  EXPECT_EQ(viewer.vwKCurve().Curves()->Count(), 0);
  const std::pair<QString, int> error{QStringLiteral("Error in the generation of the diagram"), kError};
  // Two errors for the two failed fills; the successful one reports nothing. The comparison comes
  // before the show below, so a report from that call is not counted here.
  EXPECT_EQ(status.messages, (std::vector<std::pair<QString, int>>{error, error}));
  // The show returns at once without a window.
  viewer.ShowPolarDiagram(kData + "none.ies", hv::hvIESFormat, 0);
  EXPECT_FALSE(viewer.isVisible());
}

QStringList VisibleTools(frmMatrixViewer& viewer, bool polar) {
  // One menu serves both diagrams, and this call decides which of its tools are visible.
  viewer.PrepareMenu(polar);
  QStringList names;
  for (QAction* action : viewer.ViewMenu().actions())
    if (action->isVisible()) names << action->objectName();
  return names;
}

TEST(MatrixViewer, ContextMenuFollowsTheDiagram) {
  frmMatrixViewer viewer;
  EXPECT_EQ(VisibleTools(viewer, false), QStringList({"ID_OneSide", "ID_TwoSide", "ID_Print"}));
  // Asked on the same viewer right after the K-curve menu, so the polar tools hidden by that call
  // must come back while the side tools go.
  EXPECT_EQ(VisibleTools(viewer, true), QStringList({"ID_Polar", "ID_Cartesian", "ID_0-90", "ID_0-180", "ID_Print"}));
  const auto checked = [&](const char* name) { return viewer.Tool(QString::fromLatin1(name))->isChecked(); };
  EXPECT_TRUE(checked("ID_Polar") && checked("ID_0-180"));
  EXPECT_FALSE(checked("ID_Cartesian") || checked("ID_0-90"));

  viewer.ToolClick(QStringLiteral("ID_Cartesian"));
  viewer.ToolClick(QStringLiteral("ID_0-90"));
  // A side tool works here although the menu was last prepared for the polar diagram: the click
  // goes by the name of the tool, not by what is visible.
  viewer.ToolClick(QStringLiteral("ID_TwoSide"));
  EXPECT_EQ(viewer.vwPolar().Type(), hvCartesianDiagram);
  EXPECT_EQ(viewer.vwPolar().Limit(), hvHalfLimit);
  EXPECT_EQ(viewer.vwKCurve().Type(), hvTwoSide);
  // The check marks are read after the menu has been prepared again, as happens each time before
  // it is used here.
  viewer.PrepareMenu(true);
  EXPECT_TRUE(checked("ID_Cartesian") && checked("ID_0-90"));
  EXPECT_FALSE(checked("ID_Polar") || checked("ID_0-180"));
  viewer.PrepareMenu(false);
  EXPECT_TRUE(checked("ID_TwoSide"));
  EXPECT_FALSE(checked("ID_OneSide"));
}

// The viewer shown as the program shows it, in its own modal loop: a right
// click on the diagram opens the menu of that diagram, and a tool chosen
// there changes the view.
TEST(MatrixViewer, ARightClickOnTheShownDiagramOpensItsMenu) {
  hvtest::RealModalDriver driver;
  frmMatrixViewer viewer;
  bool opened = false;
  QStringList tools;
  // The answer has to be in place before ShowPolarDiagram below, since that call stays in its
  // modal loop until the window is closed.
  driver.Answer(QStringLiteral("frmMatrixViewer"), {[&](QDialog& window) {
                  auto& shown = static_cast<frmMatrixViewer&>(window);
                  DiagramWidget& diagram = shown.PolarWidget();
                  ASSERT_TRUE(diagram.isVisible());
                  QTest::mouseClick(&diagram, Qt::RightButton, {}, diagram.rect().center());
                  // Kept in variables outside the callback, so that the checks can run after the
                  // loop has ended.
                  opened = shown.ViewMenu().isVisible();
                  for (QAction* action : shown.ViewMenu().actions())
                    if (action->isVisible()) tools << action->objectName();
                  if (opened) {
                    hvtest::SavePicture(shown.ViewMenu(), "dialogs_viewer_menu.png");
                  }
                  // Triggering the action, instead of calling ToolClick, also covers the
                  // connection from the menu to the view.
                  shown.Tool(QStringLiteral("ID_Cartesian"))->trigger();
                  // The menu must be closed first; otherwise its being visible after the left
                  // click would say nothing about that click.
                  shown.ViewMenu().hide();
                  // A left click opens nothing.
                  QTest::mouseClick(&diagram, Qt::LeftButton, {}, diagram.rect().center());
                  EXPECT_FALSE(shown.ViewMenu().isVisible());
                  // Ends the modal loop so that ShowPolarDiagram returns.
                  shown.accept();
                }});
  viewer.ShowPolarDiagram(kData + "max_c120.ies", hv::hvIESFormat, 0);
  EXPECT_EQ(driver.shown, 1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(tools, QStringList({"ID_Polar", "ID_Cartesian", "ID_0-90", "ID_0-180", "ID_Print"}));
  // The viewer outlives its window being closed and keeps the type chosen in the menu.
  EXPECT_EQ(viewer.vwPolar().Type(), hvCartesianDiagram);
}

TEST(MatrixViewer, PrintPrintsTheShownDiagramOnly) {
  hvtest::TempFolder dir;
  frmMatrixViewer viewer;
  std::vector<std::string> asked;
  // Makes a printer source that notes its name when asked. The inner lambda copies "which", a
  // parameter that is gone once the outer one returns, and refers to asked and dir, which live as
  // long as the test.
  const auto source = [&](const char* which) {
    return [&asked, &dir, which](bool showDialog) {
      EXPECT_TRUE(showDialog);
      asked.emplace_back(which);
      auto printer = std::make_unique<QPrinter>();
      // Output goes to a PDF file, so the test needs no installed printer.
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(dir.File(std::string(which) + ".pdf")));
      return printer;
    };
  };
  viewer.vwPolar().SetPrinterSource(source("polar"));
  viewer.vwKCurve().SetPrinterSource(source("k"));
  ASSERT_TRUE(viewer.FillPolarDiagram(kData + "max_c120.ies", hv::hvIESFormat, 0));
  viewer.ToolClick(QStringLiteral("ID_Print"));
  // Both diagrams have a source, but only the polar one was filled. A request to the K-curve
  // diagram would show up as a "k" in this list.
  EXPECT_EQ(asked, std::vector<std::string>{"polar"});
  // QFileInfo gives size 0 for a file that does not exist, so this check covers a missing file as
  // well as an empty one.
  EXPECT_GT(QFileInfo(QString::fromStdString(dir.File("polar.pdf"))).size(), 0);
}

}  // namespace
