// End-to-end runs of a free project: the program started with a project file
// on its command line through the five modes, saved, closed and left; a
// damaged file opened through the New/Open dialog.
#include "end_to_end_fixture.h"

#include "support/temp_folder.h"

#include <cmath>
#include <variant>

#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "platform/widgets/data_grid.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/results/frm_result.h"
#include "varizove/report/frm_report.h"
#include "platform/report/page_model.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/workbook_export.h"
#include "support/shell.h"
#include "support/workbook.h"
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include "platform/widgets/spread_grid.h"
#include "varizove/services/status_messages.h"
#include "varizove/standard/frm_standard_assistant.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace endtoend {
namespace {

INSTANTIATE_TEST_SUITE_P(BothWays, EndToEnd, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

using hv::widgets::MessageAnswer;

// The project's stream, results included, to compare two projects whole.
std::vector<std::uint8_t> Bytes(hv::Project& project) {
  hv::MemoryStream stream;
  EXPECT_TRUE(project.Save(stream, false).ok());
  return stream.Bytes();
}

double Number(const hv::widgets::SpreadModel& table, int col, int row) {
  const hv::widgets::SpreadValue cell = table.Value(col, row);
  const double* value = std::get_if<double>(&cell);
  return value ? *value : std::nan("");
}

TEST_P(EndToEnd, CommandLineFreeProjectThroughTheModesSavedClosedAndLeft) {
  const QString file = WriteFreeProject(ProjectFile("street.lpf"));
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject());
  EXPECT_EQ(W().Mode(), 1);
  const QStringList designTree = Tree();
  EXPECT_FALSE(FirstKey(QStringLiteral("GRID")).isEmpty()) << designTree.join(' ').toStdString();
  SavePicture("endtoend_free_mode1_design.png");

  // The result mode calculates; the illuminance node fills the values grid.
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  const QString illuminance = FirstKey(QStringLiteral("IL_"));
  ASSERT_FALSE(illuminance.isEmpty()) << Tree().join(' ').toStdString();
  Select(illuminance);
  const hv::widgets::SpreadModel& table = w.Children().result->grdResult()->Model();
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
  EXPECT_EQ(W().Mode(), 4) << Status().toStdString();
  SavePicture("endtoend_free_mode4_cadresult.png");
  Click("ID_ReportView");
  EXPECT_EQ(W().Mode(), 3) << Status().toStdString();
  SavePicture("endtoend_free_mode3_report.png");
  Click("ID_DesignView");
  EXPECT_EQ(W().Mode(), 1);
  EXPECT_EQ(Tree(), designTree);

  // Saved under another name: the file loads back as the window's project.
  const QString copy = ProjectFile("street copy.lpf");
  presenter_.AnswerFile(copy);
  Click("ID_SaveProjectAs");
  auto reloaded = hv::Project::Create();
  ASSERT_TRUE(reloaded->Load(hv::hvCompoundProjectFileFormat, hv::Text(copy.toStdU16String())).ok());
  EXPECT_EQ(Bytes(*reloaded), Bytes(*w.CurrentProject()));
  EXPECT_EQ(w.windowTitle(), mdlGlobal::BrandText(51) + " (" + copy + ")");
  const QStringList savedTree = Tree();

  // Closed without a question: mode 0, and nothing of the project lives on.
  const std::weak_ptr<hv::Project> project = w.CurrentProject();
  Click("ID_CloseProject");
  EXPECT_EQ(W().Mode(), 0);
  EXPECT_FALSE(w.CurrentProject());
  EXPECT_TRUE(project.expired()) << project.use_count();
  SavePicture("endtoend_free_mode0_none.png");
  CheckClean();

  // Opened again through the New/Open dialog: the tree as it was saved.
  AnswerOpen(copy);
  Click("ID_OpenProject");
  EXPECT_EQ(W().Mode(), 1);
  EXPECT_EQ(Tree(), savedTree);
  EXPECT_FALSE(w.CurrentProject()->Changed());

  // Left without a question (nothing changed); the window lets the project go.
  const std::weak_ptr<hv::Project> opened = w.CurrentProject();
  Click("ID_Exit");
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(opened.expired());
  CheckClean();
}

// While an export is held under way (its work waits until it is asked to
// stop), whatever the machine's speed.
struct HeldExports {
  HeldExports() { hv::widgets::HoldWorkUntilStopped(true); }
  ~HeldExports() { hv::widgets::HoldWorkUntilStopped(false); }
};

// The exports run under their count with Cancel; the program's own way out
// stops them first. The result's workbook: cancelled, no file; written to
// the end, the cells the table's direct writing gives. The report's PDF:
// cancelled, no file and the report still whole; under way when the project
// is closed, and again when the program is left, it is cancelled, no file
// is left, and the project goes.
// A free project opened from the command line is framed on what it draws:
// its drawing fills the design view across or down, with only the frame's
// small margin, whatever its default limits.
// A catalogue luminaire whose file is of absolute photometry (IES, lumens
// -1: 3500 cd over the lower half, so 2 pi x 3500 = 7000 pi lm), paired in
// the catalogue with a lamp of 8 klm, chosen for the free project's
// luminaire from the pane's row "MATRIX": it lights with the file's own
// flux, so straight below it at 10 m with MF 1 the ground gets
// 3500 / 10^2 = 35.0 lx, not the 35 x 8 / 21.99 = 12.7 lx of the lamp's flux.
TEST_P(EndToEnd, ACatalogueLuminaireOfAnAbsoluteFileLightsWithItsOwnFlux) {
  ASSERT_EQ(catalog_test::Exec(hv::catalog::DataFolder() / "Fixture.db",
                               "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) "
                               "VALUES ('LED', 60, 8.0, 1.0, 0);"
                               "INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, "
                               "nWattage, cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags) VALUES "
                               "(40, 1, 'Absolute', 'Flat', 'R', 'LED', 60, 'S', 'abs7000', 3, 0, 6, 1);"),
            "");
  fs::copy_file(Data("catalog/absolute_7000pi_lm.ies"), hv::catalog::DefaultMatrixFolder() / "abs7000.ies");
  const QString file = WriteFreeProject(ProjectFile("absolute.lpf"));
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  const auto group = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value();
  Select(FirstKey(QStringLiteral("GRP_")));
  AnswerChooser(QStringLiteral("abs7000"));
  QString matrix = QStringLiteral("MATRIX");
  emit w.Hosts().lstProperties().ButtonClick(0, matrix);
  const auto fixture = group->Fixture().value();
  EXPECT_EQ(fixture->ID(), 40) << Status().toStdString();
  EXPECT_NEAR(fixture->Flux(), 7.0 * 3.14159265358979, 1e-4);
  ASSERT_TRUE(fixture->MF(1.0f).ok());
  const auto grid = w.CurrentProject()->Grids()->Item(0).value();
  ASSERT_TRUE(w.CurrentProject()->CalculateAll().ok());
  EXPECT_NEAR(grid->Value(hv::hvIlluminance, 0, 4, -1, -1).value_or(-1), 35.0, 35.0 * 0.001);
  CheckClean();
}

TEST_P(EndToEnd, AnOpenedFreeProjectIsFramedOnItsDrawing) {
  const QString file = WriteFreeProject(ProjectFile("car-park.lpf"));
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject());
  QApplication::processEvents();
  hv::cad::ViewWidget& widget = *w.Children().design->vdDesign();
  const hv::cad::View& view = widget.GetView();
  const hv::cad::Box3 drawn = widget.GetInteraction().GetControl().Drawing().DrawingExtents(true);
  ASSERT_FALSE(drawn.IsEmpty());
  // The car park is far smaller than its default limits of 200 x 100 m.
  EXPECT_LT(drawn.max.x - drawn.min.x, 50);
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const hv::cad::Vec3& corner : drawn.Corners()) {
    const hv::cad::Vec3 user = view.WorldToUser(corner);
    const hv::cad::Vec2 pixel = view.UserToPixel({user.x, user.y});
    left = std::min(left, pixel.x);
    right = std::max(right, pixel.x);
    top = std::min(top, pixel.y);
    bottom = std::max(bottom, pixel.y);
  }
  const double across = (right - left) / view.ViewportWidth(), down = (bottom - top) / view.ViewportHeight();
  EXPECT_GT(std::max(across, down), 0.9) << "the drawing fills " << across << " across and " << down << " down";
  EXPECT_GE(left, -1);
  EXPECT_LE(right, view.ViewportWidth() + 1);
  EXPECT_GE(top, -1);
  EXPECT_LE(bottom, view.ViewportHeight() + 1);
  SavePicture("endtoend_free_opened_framed.png");
}

TEST_P(EndToEnd, ExportsUnderWayStopForCancelCloseAndExit) {
  const QString file = WriteFreeProject(ProjectFile("street.lpf"));
  varizove::vedEdiradur& w = Start({file});
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(FirstKey(QStringLiteral("IL_")));
  const hv::widgets::SpreadModel& table = w.Children().result->grdResult()->Model();
  ASSERT_EQ(table.MaxRows(), 4);

  // The export of `tool` to `target`, cancelled in its window `window`
  // while it is under way.
  const auto cancelled = [this](const char* tool, const char* window, const QString& target) {
    const HeldExports held;
    WhenShown cancel(window, [](QWidget& shown) {
      shown.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    presenter_.AnswerFile(target);
    Click(tool);
    EXPECT_EQ(cancel.shows, 1) << tool;
  };
  const QString xlsx = ProjectFile("result.xlsx");
  cancelled("ID_ExportResultExcel", "frmExportProgress", xlsx);
  EXPECT_FALSE(QFile::exists(xlsx));
  EXPECT_EQ(Status(), "");
  CheckClean();

  presenter_.AnswerFile(xlsx);
  Click("ID_ExportResultExcel");
  ASSERT_TRUE(QFile::exists(xlsx));
  const std::string direct = folder_.File("direct.xlsx");
  ASSERT_TRUE(hv::widgets::WriteWorkbook(QString::fromStdString(direct), "Result", table.ExportRows({})).ok);
  const hvtest::Workbook expected = hvtest::ReadWorkbook(direct);
  const hvtest::Workbook written = hvtest::ReadWorkbook(xlsx.toStdString());
  EXPECT_EQ(written.sheets, "Result");
  ASSERT_EQ(written.cells.size(), expected.cells.size());
  ASSERT_GT(written.cells.size(), 9u);
  for (const auto& [at, cell] : expected.cells) {
    SCOPED_TRACE(testing::Message() << at.first << "," << at.second);
    ASSERT_EQ(written.cells.count(at), 1u);
    EXPECT_EQ(written.cells.at(at).format, cell.format);
    EXPECT_EQ(written.cells.at(at).value, cell.value);
  }

  // The report's PDF cancelled in its page count: no file, and the report
  // stays shown and is written whole the next time.
  Click("ID_ReportView");
  ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
  const int pages = w.Children().report->vwReport().PageCount();
  ASSERT_GT(pages, 1);
  const QString firstPdf = ProjectFile("first.pdf");
  cancelled("ID_ExportPDF", "frmPdfProgress", firstPdf);
  EXPECT_FALSE(QFile::exists(firstPdf));
  EXPECT_EQ(W().Mode(), 3);
  EXPECT_EQ(w.Children().report->vwReport().PageCount(), pages);
  presenter_.AnswerFile(firstPdf);
  Click("ID_ExportPDF");
  EXPECT_TRUE(QFile::exists(firstPdf));
  const hvtest::Outcome info = hvtest::Shell("pdfinfo '" + firstPdf.toStdString() + "'");
  const std::size_t count = info.out.find("Pages:");
  ASSERT_NE(count, std::string::npos) << info.out;
  EXPECT_EQ(std::stoi(info.out.substr(count + 6)), pages) << info.out;
  CheckClean();

  struct WayOut {
    const char* tool;
    bool leaves;  // the program itself goes
  };
  for (const WayOut way : {WayOut{"ID_CloseProject", false}, WayOut{"ID_Exit", true}}) {
    SCOPED_TRACE(way.tool);
    if (!w.CurrentProject()) {
      AnswerOpen(file);
      Click("ID_OpenProject");
    }
    Click("ID_ReportView");
    ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
    const std::weak_ptr<hv::Project> project = w.CurrentProject();
    const QString pdf = ProjectFile("street.pdf");
    bool underWay = false;
    {
      const HeldExports held;
      // The way out taken while the PDF is written: nothing else can reach
      // the window then, the progress being application-modal.
      WhenShown leave("frmPdfProgress", [&](QWidget&) {
        underWay = hv::widgets::JobRunning();
        W().DispatchTool(QString::fromLatin1(way.tool));
      });
      presenter_.AnswerFile(pdf);
      Click("ID_ExportPDF");
      EXPECT_EQ(leave.shows, 1);
    }
    EXPECT_TRUE(underWay);
    EXPECT_FALSE(hv::widgets::JobRunning());
    // The way out goes on once the export has ended.
    EXPECT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return project.expired(); }));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(W().Mode(), 0);
    EXPECT_EQ(W().isVisible(), !way.leaves);
    CheckClean();
  }
}

// A row of three luminaires added in the groups list: a rectangular group of
// 3 x 1, whose single row has no spacing (the list asks 0 there). The
// project calculates with it: at the grid's centre (5, 5), below the free
// luminaire and the middle one of the row, E = 2400 / 10^2 each, and from
// the two 5 m to each side 2400 cos^3(atan(0.5)) / 10^2 = 17.1730 each:
// 24 + 24 + 2 x 17.1730 = 82.3460 lx.
TEST_P(EndToEnd, AGroupMadeInTheGroupsListWithOneRowCalculates) {
  const QString file = WriteFreeProject(ProjectFile("row.lpf"));
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject());
  const auto configuration = w.CurrentProject()->Configurations()->Item(0).value();
  using namespace frmGroupsListRows;
  modal_.Answer(QStringLiteral("frmGroupsList"), {[](QDialog& d) {
                  auto& list = static_cast<varizove::frmGroupsList&>(d);
                  list.ChooseType(kRectangular);
                  auto& model = list.grdGroups->Model();
                  ASSERT_TRUE(model.MoveTo(model.RowCount(), kMatrix));
                  ASSERT_TRUE(model.IsAddRow());
                  for (const auto& [column, value] :
                       std::vector<std::pair<int, QVariant>>{{kActive, true},
                                                             {kMatrix, QStringLiteral("iso250")},
                                                             {kFmt, QStringLiteral("MAT")},
                                                             {kAzimuth, 0.0},
                                                             {kIncl, 0.0},
                                                             {kFRotation, 0.0},
                                                             {kSetBack, 0.0},
                                                             {kRotation, 0.0},
                                                             {kSlope, 0.0},
                                                             {kBanking, 0.0},
                                                             {kColor, 0},
                                                             {kScale, 1.0},
                                                             {kFID, 7},
                                                             {kFlux, 12.0},
                                                             {kMF, 0.8},
                                                             {kStartX, 0.0},
                                                             {kStartY, 5.0},
                                                             {kStartZ, 10.0},
                                                             {kCountX, 3},
                                                             {kSpacingX, 5.0},
                                                             {kCountY, 1},
                                                             {kSpacingY, 0.0}})
                    ASSERT_TRUE(model.SetCell(column, value).ok()) << column;
                  ASSERT_TRUE(model.Update());
                  list.cmdOk->click();
                }});
  Select(FirstKey(QStringLiteral("GRPS_")));
  Click("ID_AssistantGroups");
  ASSERT_EQ(configuration->GroupsLuminaires()->Count(), 2) << Status().toStdString();
  const auto row = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires()->Item(1).value();
  ASSERT_EQ(row->Type(), hv::hvRectangularGroup);
  EXPECT_EQ(row->CountY().value(), 1);
  EXPECT_EQ(row->SpaceY().value(), 0.0f);

  Click("ID_ResultView");
  ASSERT_EQ(w.Mode(), 2) << Status().toStdString();
  Select(FirstKey(QStringLiteral("IL_")));
  const hv::widgets::SpreadModel& table = w.Children().result->grdResult()->Model();
  ASSERT_EQ(table.MaxRows(), 4);
  EXPECT_NEAR(Number(table, 3, 2), 82.3460, 1e-3);
  Click("ID_DesignView");
  CheckClean();
}

TEST_P(EndToEnd, ADamagedFileIsReportedAndLeavesNoProject) {
  // A project file cut short.
  const QString whole = WriteFreeProject(ProjectFile("whole.lpf"));
  const auto bytes = hvtest::ReadBytes(whole.toStdString());
  const QString damaged = ProjectFile("damaged.lpf");
  hvtest::WriteBytes(damaged.toStdString(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));

  // The first activation offers the New/Open dialog; the damaged file is chosen.
  AnswerOpen(damaged);
  varizove::vedEdiradur& w = Start();
  EXPECT_EQ(Status(), "Error when opening project \"" + damaged + "\": the file is damaged");
  EXPECT_EQ(W().Mode(), 0);
  EXPECT_FALSE(w.CurrentProject());
  EXPECT_EQ(w.windowTitle(), mdlGlobal::BrandText(51));
  CheckClean();

  // The whole file opens afterwards through the command.
  AnswerOpen(whole);
  Click("ID_OpenProject");
  EXPECT_EQ(W().Mode(), 1);
  ASSERT_TRUE(w.CurrentProject());
  EXPECT_FALSE(w.CurrentProject()->Changed());
  CheckClean();
}

TEST_P(EndToEnd, FreeProjectFromNothingBuiltCalculatedSavedAndReopened) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  EXPECT_EQ(W().Mode(), 1);

  // A grid: its dialog refuses Ok on the empty rectangle and says why, then
  // takes illuminance on 2 x 2 points 4 m apart; the properties pane then
  // makes it 3 x 3 points 5 m apart.
  modal_.Answer(QStringLiteral("frmGridProperties"), {[this](QDialog& d) {
                  auto& dialog = static_cast<varizove::FrmGridProperties&>(d);
                  presenter_.AnswerMessage(MessageAnswer::Ok);
                  dialog.cmdOk->click();
                  EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, "No calculation code defined");
                  varizove::GridDialogModel& m = dialog.Model();
                  m.chkCalculation[0].Set(true);
                  for (int row = 0; row < 2; ++row) {
                    m.txtCount[row].Write(2);
                    m.txtSpace[row].Write(4.0);
                  }
                  dialog.cmdOk->click();
                }});
  Click("ID_AddGrid2");
  ASSERT_EQ(w.CurrentProject()->Grids()->Count(), 1) << Status().toStdString();
  const auto grid = w.CurrentProject()->Grids()->Item(0).value();
  EXPECT_EQ(grid->CountY().value(), 2);
  EXPECT_FLOAT_EQ(grid->SpaceX().value(), 4.0f);
  Select(FirstKey(QStringLiteral("GRID_")));
  for (const auto& [key, value] : {std::pair{"COUNTX", 3}, std::pair{"COUNTY", 3}})
    EXPECT_TRUE(Edit(w, key, value)) << key << ' ' << Status().toStdString();
  for (const char* key : {"SPACEX", "SPACEY"}) EXPECT_TRUE(Edit(w, key, 5.0)) << key << ' ' << Status().toStdString();
  EXPECT_TRUE(Edit(w, "ILLUMINANCE", true)) << Status().toStdString();
  EXPECT_EQ(grid->CountX().value(), 3);
  EXPECT_FLOAT_EQ(grid->SpaceY().value(), 5.0f);

  // A group in the active configuration: one luminaire (type 4), chosen in
  // the photometry chooser from the row "MATRIX", 10 m above the grid's middle.
  const auto group = AddSingleGroup();
  ASSERT_TRUE(group);
  AnswerChooser(QStringLiteral("iso250"));
  QString matrix = QStringLiteral("MATRIX");
  emit w.Hosts().lstProperties().ButtonClick(0, matrix);
  EXPECT_EQ(group->Fixture().value()->ID(), 7) << Status().toStdString();
  for (const auto& [key, value] : {std::pair{"STARTX", 5.0}, std::pair{"STARTY", 5.0}, std::pair{"STARTZ", 10.0}})
    EXPECT_TRUE(Edit(w, key, value)) << key << ' ' << Status().toStdString();
  SavePicture("endtoend_new_free_mode1_design.png");

  // Calculated: the centre of the grid as the engine gives it for the project.
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(FirstKey(QStringLiteral("IL_")));
  const hv::widgets::SpreadModel& table = w.Children().result->grdResult()->Model();
  ASSERT_EQ(table.MaxRows(), 4);
  const double centre = Number(table, 3, 2);
  EXPECT_NEAR(centre, grid->Value(hv::hvIlluminance, 0, 4, -1, -1).value(), 1e-3);
  EXPECT_GT(centre, 0.0);
  double sum = 0;
  for (int col = 2; col <= 4; ++col)
    for (int row = 1; row <= 3; ++row) sum += Number(table, col, row);
  EXPECT_NEAR(grid->Summary(hv::hvIlluminance, hv::hvAAve, 0).value(), sum / 9, 1e-3);
  Click("ID_DesignView");

  // Saved, closed without a question, opened again: the same tree and figure.
  const QString file = ProjectFile("from nothing.lpf");
  presenter_.AnswerFile(file);
  Click("ID_SaveProject");
  const QStringList savedTree = Tree();
  const std::weak_ptr<hv::Project> project = w.CurrentProject();
  Click("ID_CloseProject");
  EXPECT_TRUE(project.expired());
  AnswerOpen(file);
  Click("ID_OpenProject");
  EXPECT_EQ(Tree(), savedTree);
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(FirstKey(QStringLiteral("IL_")));
  EXPECT_NEAR(Number(w.Children().result->grdResult()->Model(), 3, 2), centre, 1e-6);
  Click("ID_DesignView");
  EXPECT_FALSE(w.CurrentProject()->Changed());
  CheckClean();
}


// A free project opened after a road: the design window fills the document
// area in the design mode and in the CAD-result mode, neither past its right
// edge nor short of it, however the road's panes and bands left the area.
TEST_P(EndToEnd, AFreeProjectAfterARoadFillsTheDocumentAreaInItsModes) {
  const QString file = WriteFreeProject(ProjectFile("after a road.lpf"));
  AnswerNew(QStringLiteral("CEN2004"));
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[](QDialog& d) {
                  static_cast<varizove::standard::frmStandardAssistant&>(d).cmdCancel().click();
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  ASSERT_TRUE(w.CurrentProject()->IsAStandard());
  if (w.CurrentProject()->Changed()) presenter_.AnswerMessage(MessageAnswer::No);
  AnswerOpen(file);
  Click("ID_OpenProject");
  ASSERT_TRUE(w.CurrentProject());
  ASSERT_FALSE(w.CurrentProject()->IsAStandard());

  const auto designFrame = [&w]() -> QMdiSubWindow* {
    for (QMdiSubWindow* sub : w.MdiArea().subWindowList())
      if (sub->widget() == w.Children().design) return sub;
    return nullptr;
  };
  for (const auto& [tool, mode] : {std::pair{"ID_DesignView", 1}, std::pair{"ID_CADResultView", 4}}) {
    SCOPED_TRACE(tool);
    if (w.Mode() != mode) Click(tool);
    ASSERT_EQ(w.Mode(), mode) << Status().toStdString();
    QApplication::processEvents();
    QMdiSubWindow* frame = designFrame();
    ASSERT_TRUE(frame && frame->isVisible());
    EXPECT_EQ(frame->geometry(), w.MdiArea().viewport()->rect());
  }
  SavePicture("endtoend_free_after_road_mode4_cadresult.png");
  Click("ID_DesignView");
  CheckClean();
}


// The project of WriteFreeProject with its grid a free one of four
// positions, as files written through the engine's interface hold them.
// Under the luminaire (2400 cd from (5, 5, 10)) E = 2400 cos^3(a) / h^2:
// straight below at 10 m 24 lx; 10 m off sideways at 10 m below,
// 2400 / (2 sqrt 2) / 100 = 8.4853 lx; straight below at 5 m 96 lx; beside
// it at its own height nothing.
struct FreePosition {
  float x, y, z;
  double lux;
};
constexpr FreePosition kFreePositions[] = {{5, 5, 0, 24.0}, {11, 13, 0, 8.4853}, {5, 5, 5, 96.0}, {20, 5, 10, 0.0}};

QString WriteFreeGridProject(const QString& file) {
  WriteFreeProject(file);
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  auto grid = project->Grids()->Item(0).value();
  EXPECT_TRUE(grid->Type(hv::hvFreeGrid).ok());
  for (const FreePosition& p : kFreePositions) EXPECT_TRUE(grid->AddPosition(-1, p.x, p.y, p.z).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// What a control of the shown report's values tables printed, in page order.
QStringList Printed(const hv::report::Document& document, const QString& control) {
  QStringList texts;
  for (const hv::report::Page& page : document.pages)
    for (const hv::report::PageItem& item : page.items)
      if (const auto* text = std::get_if<hv::report::TextItem>(&item);
          text && text->style->source.control == control && text->style->source.report == "rptGridResult")
        texts << text->text.trimmed();
  return texts;
}

TEST_P(EndToEnd, AFreeGridIsListedInTheValuesGridItsXlsxAndTheReport) {
  const QString file = WriteFreeGridProject(ProjectFile("points.lpf"));
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject());

  // The values grid: a heading row, then a position a row with its coordinates.
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(FirstKey(QStringLiteral("IL_")));
  EXPECT_EQ(Status(), "");
  const hv::widgets::SpreadModel& table = w.Children().result->grdResult()->Model();
  ASSERT_EQ(table.MaxRows(), 5);
  ASSERT_EQ(table.MaxCols(), 5);
  const QString xlsx = ProjectFile("points.xlsx");
  presenter_.AnswerFile(xlsx);
  Click("ID_ExportResultExcel");
  ASSERT_TRUE(QFile::exists(xlsx)) << Status().toStdString();
  const hvtest::Workbook written = hvtest::ReadWorkbook(xlsx.toStdString());
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const FreePosition& p = kFreePositions[k];
    const double expected[] = {k + 1.0, p.x, p.y, p.z, p.lux};
    for (int c = 1; c <= 5; ++c) {
      EXPECT_NEAR(Number(table, c, k + 2), expected[c - 1], 1e-3) << c;
      ASSERT_EQ(written.cells.count({k + 2, c}), 1u) << c;
      EXPECT_NEAR(QString::fromStdString(written.cells.at({k + 2, c}).value).toDouble(), expected[c - 1], 1e-3) << c;
    }
  }
  Click("ID_ViewGrid");
  SavePicture("endtoend_free_grid_values.png");

  // The report switch: the report is made and lists the four positions.
  Click("ID_ReportView");
  ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
  const auto document = w.Children().report->vwReport().ShownDocument();
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(Printed(*document, "txtY"), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Printed(*document, "1txtPoint"), (QStringList{"5.000", "11.000", "5.000", "20.000"}));
  EXPECT_EQ(Printed(*document, "3txtPoint"), (QStringList{"0.000", "0.000", "5.000", "10.000"}));
  const QStringList values = Printed(*document, "4txtPoint");
  ASSERT_EQ(values.size(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(values[k].toDouble(), kFreePositions[k].lux, 0.051) << k;
  SavePicture("endtoend_free_grid_report.png");
  Click("ID_DesignView");
  CheckClean();
}

}  // namespace
}  // namespace endtoend
