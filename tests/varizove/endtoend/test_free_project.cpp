// End-to-end runs of a free project: the program started with a project file
// on its command line through the five modes, saved, closed and left; a
// damaged file opened through the New/Open dialog.
#include "end_to_end_fixture.h"

#include "support/temp_folder.h"

#include <cmath>
#include <variant>

#include "varizove/results/frm_result.h"
#include "platform/widgets/spread_grid.h"
#include "varizove/services/status_messages.h"

namespace endtoend {
namespace {

using hv::widgets::MessageAnswer;

// One isotropic luminaire (250 cd/klm, 12 klm, MF 0.8) 10 m above the middle
// of a 3 x 3 illuminance grid of 5 m spacing at the ground.
QString WriteFreeProject(const QString& file) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(group->AddPosition(-1, 5, 5, 10).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(5, 5, 10).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(3).ok());
  EXPECT_TRUE(grid->CountY(3).ok());
  EXPECT_TRUE(grid->SpaceX(5).ok());
  EXPECT_TRUE(grid->SpaceY(5).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The project's stream, results included, to compare two projects whole.
std::vector<std::uint8_t> Bytes(hv::Project& project) {
  hv::MemoryStream stream;
  EXPECT_TRUE(project.Save(stream, false).ok());
  return stream.Bytes();
}

double Number(const hv::widgets::SpreadModel& table, int col, int row) {
  const double* value = std::get_if<double>(&table.Value(col, row));
  return value ? *value : std::nan("");
}

TEST_F(EndToEnd, CommandLineFreeProjectThroughTheModesSavedClosedAndLeft) {
  const QString file = WriteFreeProject(ProjectFile("street.lpf"));
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.masterProject);
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 1);
  const QStringList designTree = Tree();
  EXPECT_FALSE(FirstKey(QStringLiteral("GRID")).isEmpty()) << designTree.join(' ').toStdString();
  SavePicture("endtoend_free_mode1_design.png");

  // The result mode calculates; the illuminance node fills the values grid.
  Click("ID_ResultView");
  ASSERT_EQ(mdlGlobal::ApplicationMode(), 2) << Status().toStdString();
  const QString illuminance = FirstKey(QStringLiteral("IL_"));
  ASSERT_FALSE(illuminance.isEmpty()) << Tree().join(' ').toStdString();
  Select(illuminance);
  const hv::widgets::SpreadModel& table = w.result->grdResult()->Model();
  ASSERT_EQ(table.MaxCols(), 4);
  ASSERT_EQ(table.MaxRows(), 4);
  // The engine on the same file: the values, row by row from the largest y down.
  auto engine = hv::Project::Create();
  ASSERT_TRUE(engine->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  ASSERT_TRUE(engine->CalculateAll().ok());
  auto grid = engine->Grids()->Item(0).value();
  double sum = 0;
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      const double shown = Number(table, ix + 2, 3 - iy);
      EXPECT_NEAR(shown, grid->Value(hv::hvIlluminance, 0, iy * 3 + ix, -1, -1).value(), 1e-3) << ix << ' ' << iy;
      sum += shown;
    }
  // Straight below the luminaire E = I MF / h^2 = 250 * 12 * 0.8 / 100.
  EXPECT_NEAR(Number(table, 3, 2), 24.0, 1e-3);
  EXPECT_NEAR(grid->Summary(hv::hvIlluminance, hv::hvAAve, 0).value(), sum / 9, 1e-3);
  SavePicture("endtoend_free_mode2_result.png");

  Click("ID_CADResultView");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 4) << Status().toStdString();
  SavePicture("endtoend_free_mode4_cadresult.png");
  Click("ID_ReportView");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 3) << Status().toStdString();
  SavePicture("endtoend_free_mode3_report.png");
  Click("ID_DesignView");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 1);
  EXPECT_EQ(Tree(), designTree);

  // Saved under another name: the file loads back as the window's project.
  const QString copy = ProjectFile("street copy.lpf");
  presenter_.AnswerFile(copy);
  Click("ID_SaveProjectAs");
  auto reloaded = hv::Project::Create();
  ASSERT_TRUE(reloaded->Load(hv::hvCompoundProjectFileFormat, hv::Text(copy.toStdU16String())).ok());
  EXPECT_EQ(Bytes(*reloaded), Bytes(*w.masterProject));
  EXPECT_EQ(w.windowTitle(), mdlGlobal::BrandText(51) + " (" + copy + ")");
  const QStringList savedTree = Tree();

  // Closed without a question: mode 0, and nothing of the project lives on.
  const std::weak_ptr<hv::Project> project = w.masterProject;
  Click("ID_CloseProject");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 0);
  EXPECT_FALSE(w.masterProject);
  EXPECT_TRUE(project.expired()) << project.use_count();
  SavePicture("endtoend_free_mode0_none.png");
  CheckClean();

  // Opened again through the New/Open dialog: the tree as it was saved.
  AnswerOpen(copy);
  Click("ID_OpenProject");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 1);
  EXPECT_EQ(Tree(), savedTree);
  EXPECT_FALSE(w.masterProject->Changed());

  // Left without a question (nothing changed); the window lets the project go.
  const std::weak_ptr<hv::Project> opened = w.masterProject;
  Click("ID_Exit");
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(opened.expired());
  CheckClean();
}

TEST_F(EndToEnd, ADamagedFileIsReportedAndLeavesNoProject) {
  // A project file cut short.
  const QString whole = WriteFreeProject(ProjectFile("whole.lpf"));
  const auto bytes = hvtest::ReadBytes(whole.toStdString());
  const QString damaged = ProjectFile("damaged.lpf");
  hvtest::WriteBytes(damaged.toStdString(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));

  // The first activation offers the New/Open dialog; the damaged file is chosen.
  AnswerOpen(damaged);
  varizove::vedEdiradur& w = Start();
  EXPECT_EQ(Status(), "Error when opening project. The file may be not valid");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 0);
  EXPECT_FALSE(w.masterProject);
  EXPECT_EQ(w.windowTitle(), mdlGlobal::BrandText(51));
  CheckClean();

  // The whole file opens afterwards through the command.
  AnswerOpen(whole);
  Click("ID_OpenProject");
  EXPECT_EQ(mdlGlobal::ApplicationMode(), 1);
  ASSERT_TRUE(w.masterProject);
  EXPECT_FALSE(w.masterProject->Changed());
  CheckClean();
}

}  // namespace
}  // namespace endtoend
