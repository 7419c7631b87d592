// End-to-end run of a solution search: created through the New/Open dialog
// and the search assistant, run with the progress window, its first solution
// handed over as a standard road, saved, closed and opened again.
#include "end_to_end_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QTabWidget>

#include "controls/statebutton/state_button.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/spread_grid.h"
#include "selection/matrix_browser.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/solutions/frm_solutions.h"

namespace endtoend {
namespace {

using varizove::frmSolutionsAssistant;

void Write(hv::widgets::NumberField* field, const char* text) {
  ASSERT_TRUE(field->SetText(QString::fromLatin1(text)).ok()) << text;
}

std::int32_t SolutionCount(const hv::StandardBatch& batch) { return batch.Solutions().value()->Count(); }

TEST_P(EndToEnd, SolutionSearchRunHandedOverSavedAndReopened) {
  // A CEN 2004 search over two lanes of 3.5 m lit from one side: spacings 30
  // and 40, heights 8 and 10, the catalogue's luminaire and reflection table.
  AnswerNew(QStringLiteral("SFCEN2004"));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[this](QDialog& d) {
                  auto& f = static_cast<frmSolutionsAssistant&>(d);
                  d.show();  // the first activation reads the batch
                  const auto field = [&d](const char* name) {
                    return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
                  };
                  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
                  ASSERT_TRUE(field("txtCount")->SetText(QStringLiteral("2")).ok());
                  Write(field("txtLane"), "3.5");
                  auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
                  rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
                  f.cboRTable_Click();
                  Write(field("txtMinSpacing"), "30");
                  Write(field("txtMaxSpacing"), "40");
                  Write(field("txtStepSpacing"), "10");
                  Write(field("txtMinHeight"), "8");
                  Write(field("txtMaxHeight"), "10");
                  Write(field("txtStepHeight"), "2");
                  for (const char* name : {"txtMinOverhang", "txtMaxOverhang", "txtStepOverhang", "txtMinInclination",
                                           "txtMaxInclination", "txtStepInclination"})
                    Write(field(name), "0");
                  EXPECT_EQ(f.Model().txtSpacing[1].Value(), 40);
                  // The luminaires tab: the catalogue's luminaire found and ticked.
                  d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
                  f.TabChanged(QStringLiteral("FIXTURES"));
                  auto& browser = *d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
                  browser.FindMatrix(QStringLiteral("iso250"));
                  browser.Model().ToggleRow(RowOfMatrix(browser, QStringLiteral("iso250")));
                  f.cmdCalculate_Click();
                  if (frmSolutionsAssistant::Loaded(W().ProjectLife()->SearchHost())) {
                    ADD_FAILURE() << "the search did not start: " << Status().toStdString();
                    f.cmdCancel_Click();
                  }
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch());
  const std::int32_t solutions = SolutionCount(*w.CurrentBatch());
  EXPECT_GT(solutions, 0);
  EXPECT_LE(solutions, 4);
  EXPECT_EQ(w.CurrentBatch()->CountIterations().value_or(-1), 4);
  // The progress window went with the search, and so did the hold on input.
  EXPECT_EQ(w.ProjectLife()->SearchHost().ProgressWindow(), nullptr);
  const hv::widgets::SpreadModel& list = w.Children().solutions->spdSolutions().Model();
  EXPECT_EQ(list.MaxRows(), solutions);
  SavePicture("endtoend_search_mode1_design.png");

  // The statistics in the properties pane under the "SOL" node.
  Select(QStringLiteral("SOL"));
  EXPECT_GT(w.Hosts().lstProperties().Model().RowCount(), 0);

  // The solutions printout to PDF, its lists in the window's order: written
  // whole, with no warning (the script expects no message box).
  const QString pdf = ProjectFile("solutions.pdf");
  presenter_.AnswerFile(pdf);
  Click("ID_ExportSolutionsPDF");
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << Status().toStdString();
  EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
  EXPECT_EQ(Status(), "");

  // The first solution becomes the project's standard road, selected.
  const std::int32_t first = w.Children().solutions->RetrieveIndex(1);
  Click("ID_CopyToQuick");
  ASSERT_TRUE(w.CurrentProject()->IsAStandard()) << Status().toStdString();
  auto road =
      std::dynamic_pointer_cast<hv::StandardProject>(w.CurrentProject()->Standard().value());
  const auto solution = w.CurrentBatch()->Solutions().value()->Item(first).value();
  EXPECT_FLOAT_EQ(road->Spacing(), solution->Spacing());
  EXPECT_TRUE(w.IsNodeSelected(QStringLiteral("STD")));
  EXPECT_EQ(Status(), "");
  SavePicture("endtoend_search_handed_over.png");

  Click("ID_ResultView");
  EXPECT_EQ(W().Mode(), 2) << Status().toStdString();
  SavePicture("endtoend_search_mode2_result.png");
  Click("ID_CADResultView");
  EXPECT_EQ(W().Mode(), 4) << Status().toStdString();
  SavePicture("endtoend_search_mode4_cadresult.png");
  Click("ID_ReportView");
  EXPECT_EQ(W().Mode(), 3) << Status().toStdString();
  SavePicture("endtoend_search_mode3_report.png");
  Click("ID_DesignView");

  // Saved, closed and opened again: the search keeps its solutions.
  const QString file = ProjectFile("search.lpf");
  presenter_.AnswerFile(file);
  Click("ID_SaveProject");
  const QStringList savedTree = Tree();
  const std::weak_ptr<hv::Project> project = w.CurrentProject();
  const std::weak_ptr<hv::StandardBatch> batch = w.CurrentBatch();
  Click("ID_CloseProject");
  EXPECT_EQ(W().Mode(), 0);
  EXPECT_TRUE(project.expired());
  EXPECT_TRUE(batch.expired());
  SavePicture("endtoend_search_mode0_none.png");

  AnswerOpen(file);
  Click("ID_OpenProject");
  ASSERT_TRUE(w.CurrentBatch());
  EXPECT_EQ(SolutionCount(*w.CurrentBatch()), solutions);
  EXPECT_EQ(w.Children().solutions->spdSolutions().Model().MaxRows(), solutions);
  EXPECT_EQ(Tree(), savedTree);
  EXPECT_FALSE(w.CurrentProject()->Changed());
  CheckClean();
}

}  // namespace
}  // namespace endtoend
