// Drawings from others whose blocks nest without end, far beyond what a
// site plan holds, or deeper than a walk follows, met through the program
// as a user meets them: attached with File > Attach CAD file, and named by a
// project opened from the New/Open window, through the program's real start
// and modal windows. Each is refused at once with the file and the cause in
// the status bar; the project stays, or opens, without it, and the design
// view keeps painting. A drawing of nested blocks that is fine is attached
// and drawn, and a large drawing is read as its project opens while a window
// counts it.
#include "end_to_end_fixture.h"

#include <QEvent>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cad/dxf.h"
#include "platform/cad/view_widget.h"
#include "support/hang_guard.h"
#include "support/shell.h"
#include "varizove/cadview/frm_design.h"

namespace endtoend {
namespace {

using namespace std::chrono_literals;

const char kTooMuch[] =
    "the drawing would draw more than 8 million elements (a block counts as often as it is inserted), "
    "more than a site plan holds";
const char kItself[] = "the block \"SELF\" inserts itself, directly or through other blocks";

class NestedDrawing : public EndToEnd {
 protected:
  void SetUp() override {
    const hvtest::Outcome made = hvtest::Shell("/usr/bin/python3 '" HV_TEST_DATA "/dxf/make_nested.py' '" +
                                               (folder_.Path() / "projects").string() + "' 2>&1");
    ASSERT_EQ(made.status, 0) << made.out;
  }
  static QString Said(const QString& file, const char* cause) {
    return QStringLiteral("The CAD file \"") + file + QStringLiteral("\" was not read: ") + QString::fromUtf8(cause);
  }
  // Whether a pixel within two of `at` is of `colour`.
  static bool InkNear(const QImage& picture, QPoint at, QColor colour) {
    for (int y = at.y() - 2; y <= at.y() + 2; ++y)
      for (int x = at.x() - 2; x <= at.x() + 2; ++x)
        if (picture.rect().contains(x, y) && picture.pixelColor(x, y) == colour) return true;
    return false;
  }
  // The design view painted now, under the watchdog.
  QImage DesignPicture(const std::string& what) {
    const hvtest::HangGuard guard("painting the view after " + what, 30s);
    QApplication::processEvents();
    return W().Children().design->vdDesign()->grab().toImage();
  }
};

TEST_P(NestedDrawing, IsRefusedWhenAttachedAndTheProjectKeepsItsView) {
  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  const std::pair<QString, const char*> refused[] = {{ProjectFile("nested_12x10.dxf"), kTooMuch},
                                                     {ProjectFile("self_10.dxf"), kItself}};
  for (const auto& [file, cause] : refused) {
    SCOPED_TRACE(file.toStdString());
    presenter_.AnswerFile(file);
    {
      const hvtest::HangGuard guard("attaching " + file.toStdString(), 30s);
      Click("ID_AttachCADFile");
    }
    EXPECT_EQ(Status(), Said(file, cause));
    EXPECT_EQ(W().CurrentProject()->Extras()->Count(), 0);
    EXPECT_FALSE(W().ToolEnabled(QStringLiteral("ID_DettachCADFile")));
    (void)DesignPicture(file.toStdString());
  }
  // The window as the user sees it then: the refusal in the status bar.
  SavePicture(modal_.Real() ? "nested_drawing_refused_real" : "nested_drawing_refused_scripted");
  // Nested sixteen deep, two by two: drawn.
  presenter_.AnswerFile(ProjectFile("nested_16x2.dxf"));
  {
    const hvtest::HangGuard guard("attaching nested_16x2.dxf", 30s);
    Click("ID_AttachCADFile");
  }
  EXPECT_EQ(W().CurrentProject()->Extras()->Count(), 1) << Status().toStdString();
  EXPECT_TRUE(W().ToolEnabled(QStringLiteral("ID_DettachCADFile")));
  const QImage shown = DesignPicture("nested_16x2.dxf");
  hvtest::PictureNeeds needs;
  needs.colours = {Qt::black};
  needs.minDrawn = 0.01;
  EXPECT_TRUE(hvtest::SavePicture(
      shown, QStringLiteral("nested_drawing_attached_%1.png").arg(modal_.Real() ? "real" : "scripted"), needs));
  CheckClean();
}

// The deepest nesting a walk follows, model space's insert and 63 blocks
// below it, is drawn to its one line; a drawing nested one level deeper, or
// a hundred, is refused naming the block model space inserts.
TEST_P(NestedDrawing, TheDeepestNestingIsDrawnAndDeeperIsRefusedByName) {
  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  for (const int depth : {100, 64}) {
    const QString file = ProjectFile(("nested_" + std::to_string(depth) + "x1.dxf").c_str());
    SCOPED_TRACE(file.toStdString());
    presenter_.AnswerFile(file);
    {
      const hvtest::HangGuard guard("attaching " + file.toStdString(), 30s);
      Click("ID_AttachCADFile");
    }
    const std::string cause = "the block \"L" + std::to_string(depth) + "\" holds blocks nested more than 64 levels deep";
    EXPECT_EQ(Status(), Said(file, cause.c_str()));
    EXPECT_EQ(W().CurrentProject()->Extras()->Count(), 0);
    EXPECT_FALSE(W().ToolEnabled(QStringLiteral("ID_DettachCADFile")));
  }
  presenter_.AnswerFile(ProjectFile("nested_63x1.dxf"));
  {
    const hvtest::HangGuard guard("attaching nested_63x1.dxf", 30s);
    Click("ID_AttachCADFile");
  }
  EXPECT_EQ(W().CurrentProject()->Extras()->Count(), 1) << Status().toStdString();
  const QImage shown = DesignPicture("nested_63x1.dxf");
  // The line from (0, 0) to (1, 1) of block L0, inserted 64 levels down:
  // ink on it, at its middle.
  hv::cad::ViewWidget& view = *W().Children().design->vdDesign();
  const hv::cad::Vec2 middle = view.GetView().WorldToPixel().Apply({0.5, 0.5, 0});
  EXPECT_TRUE(InkNear(shown, QPoint(int(middle.x), int(middle.y)), Qt::black))
      << middle.x << ", " << middle.y;
  hvtest::PictureNeeds needs;
  needs.colours = {Qt::black};
  EXPECT_TRUE(hvtest::SavePicture(
      shown, QStringLiteral("nested_drawing_63_deep_%1.png").arg(modal_.Real() ? "real" : "scripted"), needs));
  CheckClean();
}

TEST_P(NestedDrawing, AProjectNamingItOpensWithoutIt) {
  const QString drawing = ProjectFile("nested_12x10.dxf");
  auto project = hv::Project::Create();
  auto grid = project->Grids()->Add().value();
  ASSERT_TRUE(grid->Type(hv::hvFreeGrid).ok());
  ASSERT_TRUE(grid->AddPosition(-1, 20, 6, 0).ok());
  ASSERT_TRUE(project->Extras()->Count(1).ok());
  ASSERT_TRUE(project->Extras()->At(0, hv::ExtraValue::String(drawing.toStdU16String())).ok());
  const QString file = ProjectFile("names nested.lpf");
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());

  AnswerOpen(file);
  {
    const hvtest::HangGuard guard("opening a project naming the nested drawing", 30s);
    Start();
  }
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  EXPECT_EQ(W().Mode(), 1);
  EXPECT_EQ(Status(), Said(drawing, kTooMuch));
  EXPECT_FALSE(SelectedNodeKey(W()).isEmpty());
  (void)DesignPicture("opening");
  SavePicture(modal_.Real() ? "nested_drawing_open_real" : "nested_drawing_open_scripted");
  CheckClean();
}

// A project naming a drawing of several megabytes: it is read as the project
// opens, off the window's thread under the window that counts its entities,
// and shown with the project.
TEST_P(NestedDrawing, ALargeDrawingNamedByAProjectIsReadWhileItsCountShows) {
  const QString drawing = ProjectFile("large.dxf");
  constexpr int kLines = 100000;
  {
    std::ofstream out(drawing.toStdString(), std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kLines; ++i)
      out << "0\nLINE\n8\nSITE\n10\n" << i << ".25\n20\n0.5\n30\n0\n11\n" << i << ".75\n21\n12.5\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_GE(std::filesystem::file_size(drawing.toStdString()), hv::cad::kLargeDrawingBytes);
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->Extras()->Count(1).ok());
  ASSERT_TRUE(project->Extras()->At(0, hv::ExtraValue::String(drawing.toStdU16String())).ok());
  const QString file = ProjectFile("names large.lpf");
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());

  class Counted : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("frmDxfImport")) ++shows;
      return false;
    }
    int shows = 0;
  } counted;
  qApp->installEventFilter(&counted);
  AnswerOpen(file);
  {
    const hvtest::HangGuard guard("opening a project naming a large drawing", 60s);
    Start();
  }
  qApp->removeEventFilter(&counted);
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  EXPECT_EQ(counted.shows, 1);
  const hv::cad::EntityList& model = W().Children().design->Control().Drawing().ModelSpaceEntities();
  int site = 0;
  for (std::size_t i = 0; i < model.Count(); ++i) site += model.Item(i)->Layer() == "SITE";
  EXPECT_EQ(site, kLines);
  EXPECT_TRUE(W().ToolEnabled(QStringLiteral("ID_DettachCADFile")));
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, NestedDrawing, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
