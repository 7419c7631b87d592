// End-to-end run of a solution search: created through the New/Open dialog
// and the search assistant, run with the progress window, its first solution
// handed over as a standard road, saved, closed and opened again.
#include "end_to_end_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "controls/browser/browser_model.h"
#include "controls/statebutton/state_button.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/text_field.h"
#include "platform/widgets/spread_grid.h"
#include "selection/matrix_browser.h"
#include "support/thread_start_failure.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/results/frm_result.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/solutions/frm_solutions.h"

namespace endtoend {
namespace {

using varizove::frmSolutionsAssistant;

void Write(hv::widgets::NumberField* field, const char* text) {
  ASSERT_TRUE(field->SetText(QString::fromLatin1(text)).ok()) << text;
}

std::int32_t SolutionCount(const hv::StandardBatch& batch) { return batch.Solutions().value()->Count(); }

// The passing solutions in their order, each by its spacing, height and
// overhang.
std::vector<std::array<float, 3>> Passing(const hv::StandardBatch& batch) {
  std::vector<std::array<float, 3>> listed;
  const auto solutions = batch.Solutions().value();
  for (std::int32_t i = 0; i < solutions->Count(); ++i) {
    const auto solution = solutions->Item(i).value();
    listed.push_back({solution->Spacing(), solution->Height(), solution->Overhang()});
  }
  return listed;
}

// The assistant's luminaires tab: the catalogue's luminaire found and ticked;
// then the search run. One that does not start is said and cancelled.
void TickIsoAndCalculate(frmSolutionsAssistant& f, varizove::vedEdiradur& w) {
  f.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
  f.TabChanged(QStringLiteral("FIXTURES"));
  auto& browser = *f.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
  browser.FindMatrix(QStringLiteral("iso250"));
  browser.Model().ToggleRow(RowOfMatrix(browser, QStringLiteral("iso250")));
  f.cmdCalculate_Click();
  if (frmSolutionsAssistant::Loaded(w.ProjectLife()->SearchHost())) {
    ADD_FAILURE() << "the search did not start: "
                  << w.ToolEditText(QStringLiteral("ID_StatusBar"), QStringLiteral("ID_Message")).toStdString();
    f.cmdCancel_Click();
  }
}

// Cancel in the progress window as soon as the search shows it.
void CancelWhenShown(varizove::vedEdiradur& w) {
  auto* timer = new QTimer(&w);
  QObject::connect(timer, &QTimer::timeout, timer, [&w, timer] {
    if (varizove::frmStatus* progress = w.ProjectLife()->SearchHost().ProgressWindow()) {
      progress->cmdCancel->click();
      timer->deleteLater();
    }
  });
  timer->start(0);
}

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
                  TickIsoAndCalculate(f, W());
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

// A spacing range of a hundred decimal steps, 20 to 30 m by 0.1, searched
// through the assistant: its top, often the cheapest arrangement, is tried
// and heads the list sorted by spacing. Then the exports of the solutions
// whose work cannot start (no thread to be had) say so, naming their file,
// and write nothing.
TEST_P(EndToEnd, ASpacingRangeOfDecimalStepsReachesItsTopAndFailedExportsSaySo) {
  AnswerNew(QStringLiteral("SFCEN2004"));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[this](QDialog& d) {
                  auto& f = static_cast<frmSolutionsAssistant&>(d);
                  d.show();
                  const auto field = [&d](const char* name) {
                    return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
                  };
                  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
                  Write(field("txtCount"), "2");
                  Write(field("txtLane"), "3.5");
                  auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
                  rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
                  f.cboRTable_Click();
                  for (const auto& [name, text] :
                       {std::pair{"txtMinSpacing", "20"}, std::pair{"txtMaxSpacing", "30"},
                        std::pair{"txtStepSpacing", "0.1"}, std::pair{"txtMinHeight", "10"},
                        std::pair{"txtMaxHeight", "10"}, std::pair{"txtStepHeight", "0"}})
                    Write(field(name), text);
                  for (const char* name : {"txtMinOverhang", "txtMaxOverhang", "txtStepOverhang", "txtMinInclination",
                                           "txtMaxInclination", "txtStepInclination"})
                    Write(field(name), "0");
                  TickIsoAndCalculate(f, W());
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  const hv::StandardBatch& batch = *w.CurrentBatch();
  EXPECT_EQ(batch.CountIterations().value_or(-1), 101);
  const auto solutions = batch.Solutions().value();
  ASSERT_GT(solutions->Count(), 0);
  // The list comes sorted by spacing, longest first: its first row is 30 m.
  const std::int32_t first = w.Children().solutions->RetrieveIndex(1);
  EXPECT_EQ(solutions->Item(first).value()->Spacing(), 30.0f);
  float longest = 0;
  for (std::int32_t i = 0; i < solutions->Count(); ++i)
    longest = std::max(longest, solutions->Item(i).value()->Spacing());
  EXPECT_EQ(longest, 30.0f);

  struct Export {
    const char* tool;
    const char* file;
  };
  for (const Export e : {Export{"ID_ExportSolutionsPDF", "solutions.pdf"},
                         Export{"ID_ExportSolutionsExcel", "solutions.xlsx"}}) {
    SCOPED_TRACE(e.tool);
    const QString target = ProjectFile(e.file);
    const QStringList before = QDir(ProjectFile("")).entryList(QDir::Files);
    presenter_.AnswerFile(target);
    {
      const hv::testing::ThreadStartFailure noThread;
      Click(e.tool);
      EXPECT_EQ(noThread.Failed(), 1);
    }
    // Said in the status bar, as every failed export is, naming the file and why.
    const QString said = Status();
    EXPECT_TRUE(said.contains(QStringLiteral("\"%1\"").arg(target))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("the system could not start the work"))) << said.toStdString();
    // Nothing written: not the file, nor a part or temporary beside it.
    EXPECT_EQ(QDir(ProjectFile("")).entryList(QDir::Files), before);
  }
  CheckClean();
}

// One lane, one number through the main window: a CEN 2004 search of one
// pole arrangement on either driving side, over two and three lanes, its row
// handed over with "copy to quick" and calculated. Lane k of the row, of the
// handed-over road's summary and of its properties pane is the lane whose
// centre line lies k-th from y = 0, as its lane-centre grid shows.
TEST_P(EndToEnd, TheRoadHandedOverReadsEachLaneAsTheSolutionRow) {
  struct Case {
    bool rightHand;
    int lanes;
  };
  constexpr float kLaneWidth = 3.5f;
  bool started = false;
  for (const Case c : {Case{false, 2}, Case{true, 2}, Case{false, 3}, Case{true, 3}}) {
    SCOPED_TRACE(std::string(c.rightHand ? "right-hand, " : "left-hand, ") + std::to_string(c.lanes) + " lanes");
    AnswerNew(QStringLiteral("SFCEN2004"));
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[this, c](QDialog& d) {
                    auto& f = static_cast<frmSolutionsAssistant&>(d);
                    d.show();
                    const auto field = [&d](const char* name) {
                      return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
                    };
                    d.findChild<hv::statebutton::StateButton*>(
                         QStringLiteral("optDriving(%1)").arg(c.rightHand ? 1 : 0))->Value(true);
                    d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
                    Write(field("txtCount"), c.lanes == 2 ? "2" : "3");
                    Write(field("txtLane"), "3.5");
                    auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
                    rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
                    f.cboRTable_Click();
                    for (const auto& [name, text] :
                         {std::pair{"txtMinSpacing", "30"}, std::pair{"txtMaxSpacing", "30"},
                          std::pair{"txtStepSpacing", "0"}, std::pair{"txtMinHeight", "10"},
                          std::pair{"txtMaxHeight", "10"}, std::pair{"txtStepHeight", "0"},
                          std::pair{"txtMinOverhang", "1"}, std::pair{"txtMaxOverhang", "1"}})
                      Write(field(name), text);
                    for (const char* name : {"txtStepOverhang", "txtMinInclination", "txtMaxInclination",
                                             "txtStepInclination"})
                      Write(field(name), "0");
                    TickIsoAndCalculate(f, W());
                  }});
    if (!started) {
      Start();
      started = true;
    } else {
      const auto batch = W().CurrentBatch();
      if (W().CurrentProject() && (W().CurrentProject()->Changed() || (batch && batch->Changed())))
        presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
      Click("ID_NewProject");
    }
    varizove::vedEdiradur& w = W();
    ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
    ASSERT_EQ(SolutionCount(*w.CurrentBatch()), 1) << Status().toStdString();

    // The row's Ul k as the list shows it, and its last shown decimal.
    const hv::widgets::SpreadModel& list = w.Children().solutions->spdSolutions().Model();
    std::vector<QString> row;
    for (int k = 1; k <= c.lanes; ++k) {
      int column = 0;
      for (int col = 1; col <= list.MaxCols(); ++col)
        if (list.Text(col, 0) == QStringLiteral("Ul%1").arg(k)) column = col;
      ASSERT_GT(column, 0) << "no column Ul" << k;
      row.push_back(list.Text(column, 1));
    }

    Click("ID_CopyToQuick");
    ASSERT_TRUE(w.CurrentProject()->IsAStandard()) << Status().toStdString();
    Click("ID_ResultView");
    ASSERT_EQ(w.Mode(), 2) << Status().toStdString();
    Select(QStringLiteral("PRJ"));
    const QString memo = w.Children().result->txtSummary()->toPlainText();
    const hv::browser::BrowserModel& pane = w.Hosts().lstProperties().Model();
    const hv::Project& project = *w.CurrentProject();

    std::vector<float> lane;
    for (int k = 1; k <= c.lanes; ++k) {
      SCOPED_TRACE("lane " + std::to_string(k));
      // Lane k's own lane-centre grid: the luminance row along y = (k - 0.5) x 3.5.
      float expected = -1;
      for (int g = 0; g < project.Grids()->Count(); ++g) {
        const auto grid = project.Grids()->Item(g).value();
        if (grid->Type() != hv::hvLinearGrid || !grid->Calculation(hv::hvLuminance).value_or(false)) continue;
        if (std::fabs(grid->y(hv::hvGlobalSystem, 0).value() - (static_cast<float>(k) - 0.5f) * kLaneWidth) < 0.01f)
          expected = grid->Summary(hv::hvLuminance, hv::hvMinOnMax, 0, -1).value();
      }
      ASSERT_GE(expected, 0) << "no lane-centre grid";
      lane.push_back(expected);
      // A shown figure is the expected one rounded to the decimals it shows.
      const auto reads = [expected](const QString& text) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && std::fabs(value - expected) <= 0.5 * std::pow(10.0, -decimals) + 1e-3;
      };
      const QString listed = row[static_cast<std::size_t>(k - 1)];
      EXPECT_TRUE(reads(listed)) << "solutions row " << listed.toStdString() << ", lane grid " << expected;
      const QRegularExpressionMatch shown =
          QRegularExpression(QStringLiteral("\\tUl ?%1 \\[%\\] : ([-0-9.]+)").arg(k)).match(memo);
      ASSERT_TRUE(shown.hasMatch()) << memo.toStdString();
      EXPECT_TRUE(reads(shown.captured(1))) << "summary " << shown.captured(1).toStdString() << ", lane grid " << expected;
      QString paneValue;
      for (int i = 0; i < pane.RowCount(); ++i)
        if (pane.Row(i).Key == QStringLiteral("UL%1").arg(k)) paneValue = pane.Row(i).Value.toString();
      EXPECT_TRUE(reads(paneValue)) << "pane " << paneValue.toStdString() << ", lane grid " << expected;
    }
    // The outer lanes lie on either side of the luminaires' row: a swap would show.
    EXPECT_GT(std::fabs(lane.front() - lane.back()), 0.5f);
    Click("ID_DesignView");
  }
  CheckClean();
}


// The search an earlier version saved, copied to `file`. The file names its
// luminaire "asym.mat" as found where the program runs, and its reflection
// table by number in the tables folder: the program runs in the calculation
// data folder while this lasts.
class EarlierSearch {
 public:
  explicit EarlierSearch(const QString& file) : started_(std::filesystem::current_path()) {
    namespace fs = std::filesystem;
    fs::copy_file(Data("standards/search_of_earlier_lists.lpf"), file.toStdString());
    fs::copy_file(Data("calculation/rtable.typ"), hv::catalog::DefaultMatrixFolder() / "rtable.typ");
    fs::current_path(Data("calculation"));
  }
  ~EarlierSearch() { std::filesystem::current_path(started_); }
  EarlierSearch(const EarlierSearch&) = delete;
  EarlierSearch& operator=(const EarlierSearch&) = delete;

 private:
  std::filesystem::path started_;
};

// A search saved by an earlier version (six solutions of lists that now give
// eight combinations), run again from its assistant and cancelled at the
// first progress: its solutions stay listed, nothing red is said, the
// project is not changed and a save keeps them. Its spacings then changed
// in the assistant (the run asks first, for a search that completes
// replaces the solutions), searched and cancelled again: the change never
// reached the search, which lists its solutions as before; the entries are
// held, so Close asks, and answered No the file keeps every byte.
TEST_P(EndToEnd, ACancelledRunOfASavedSearchKeepsItsSolutionsThroughSave) {
  const QString file = ProjectFile("earlier.lpf");
  const EarlierSearch earlier(file);

  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  auto batch = w.CurrentBatch();
  ASSERT_TRUE(batch);
  ASSERT_TRUE(batch->SolutionsOfEarlierLists());
  const std::int32_t listed = SolutionCount(*batch);
  ASSERT_EQ(listed + batch->Solutions_()->Count(), 6);
  const hv::widgets::SpreadModel& list = w.Children().solutions->spdSolutions().Model();
  EXPECT_EQ(list.MaxRows(), listed);

  const auto runAndCancel = [&](const char* maxSpacing) {
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&, maxSpacing](QDialog& d) {
                    auto& f = static_cast<frmSolutionsAssistant&>(d);
                    d.show();
                    if (maxSpacing) {
                      Write(d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtMaxSpacing")), maxSpacing);
                      presenter_.AnswerMessage(hv::widgets::MessageAnswer::Yes);
                    }
                    CancelWhenShown(W());
                    f.cmdCalculate_Click();
                    // Entries the assistant refused leave it open.
                    if (d.isVisible()) {
                      ADD_FAILURE() << "the search did not start: " << Status().toStdString();
                      f.cmdCancel_Click();
                    }
                  }});
    Click("ID_AssistantBatch");
  };
  const auto unchanged = [&] {
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(batch->SolutionsOfEarlierLists());
    EXPECT_FALSE(batch->Recalculate());
    EXPECT_FALSE(batch->Changed());
    EXPECT_FALSE(w.CurrentProject()->Changed());
    EXPECT_EQ(*batch->Spacings()->Max(), 128.4f);
    EXPECT_EQ(SolutionCount(*batch) + batch->Solutions_()->Count(), 6);
    EXPECT_EQ(w.Children().solutions->spdSolutions().Model().MaxRows(), SolutionCount(*batch));
  };
  runAndCancel(nullptr);
  EXPECT_EQ(w.ProjectLife()->SearchHost().ProgressWindow(), nullptr);
  ASSERT_EQ(w.CurrentBatch(), batch);
  unchanged();
  Select(QStringLiteral("SOL"));
  SavePicture("endtoend_search_cancelled_kept.png");

  Click("ID_SaveProject");
  Click("ID_CloseProject");  // nothing unsaved: no question
  const hvtest::Bytes saved = hvtest::ReadBytes(file.toStdString());
  AnswerOpen(file);
  Click("ID_OpenProject");
  batch = w.CurrentBatch();
  ASSERT_TRUE(batch);
  unchanged();

  // Spacings up to 128.6, cancelled: the search never had them.
  runAndCancel("128.6");
  unchanged();
  ASSERT_TRUE(w.Session().SearchEntries());
  EXPECT_EQ(*w.Session().SearchEntries()->Spacings()->Max(), 128.6f);
  presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
  Click("ID_CloseProject");
  EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, mdlGlobal::UIText(1781));
  EXPECT_EQ(presenter_.Pending(), 0u);
  EXPECT_FALSE(w.CurrentProject());
  EXPECT_EQ(hvtest::ReadBytes(file.toStdString()), saved);
  CheckClean();
}

// The same search with only its constraint changed in the assistant and
// saved from there: every combination stays evaluated, so the file keeps
// all six solutions, sorted by the constraint it now holds, and the window
// shows at once what the file holds. The stored search requires nothing;
// required now to give an average luminance of 0.40 cd/m2, it keeps the
// three solutions of 0.44 cd/m2 (spacings 128.1 to 128.3 m) as passing and
// the three of 0.36 cd/m2 as failing.
TEST_P(EndToEnd, ASaveAfterAConstraintChangeKeepsEverySolution) {
  const QString file = ProjectFile("constraint.lpf");
  const EarlierSearch earlier(file);

  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch());
  ASSERT_FALSE(w.CurrentBatch()->Constraint()->Applicable());
  ASSERT_EQ(SolutionCount(*w.CurrentBatch()), 6);
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  auto& f = static_cast<frmSolutionsAssistant&>(d);
                  d.show();
                  f.TabChanged(QStringLiteral("CONSTRAINTS"));
                  auto* applicable = d.findChild<QAbstractButton*>(QStringLiteral("chkApplicable"));
                  ASSERT_TRUE(applicable);
                  applicable->click();
                  Write(d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtLAve")), "0.40");
                  Write(d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtToleranceLAve")), "0");
                  f.cmdSave_Click();
                  f.cmdCancel_Click();
                }});
  Click("ID_AssistantBatch");
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(w.CurrentProject()->Changed());
  const auto shown = Passing(*w.CurrentBatch());
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& solution : shown) EXPECT_NEAR(solution[0], 128.2f, 0.11f);
  EXPECT_EQ(w.Children().solutions->spdSolutions().Model().MaxRows(), 3);
  Click("ID_CloseProject");
  EXPECT_EQ(presenter_.Pending(), 0u);
  AnswerOpen(file);
  Click("ID_OpenProject");
  const auto batch = w.CurrentBatch();
  ASSERT_TRUE(batch);
  EXPECT_TRUE(batch->Constraint()->Applicable());
  ASSERT_FALSE(batch->Recalculate());
  EXPECT_EQ(Passing(*batch), shown);
  EXPECT_EQ(batch->Solutions_()->Count(), 3);
  EXPECT_EQ(w.Children().solutions->spdSolutions().Model().MaxRows(), 3);
  CheckClean();
}

}  // namespace

}  // namespace endtoend
