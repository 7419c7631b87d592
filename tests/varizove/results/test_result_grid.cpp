// The values grid of the result window: a fill from the settings, a refused
// fill that empties the table, the workbook export read back by a spreadsheet
// reader, select all and copy under both decimal separators, the right click,
// the iso diagram's decimals, and a picture of a table with its uniformities.
#include <QDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/widgets/spread_grid.h"
#include "support/file_size_limit.h"
#include "support/workbook.h"
#include "tests/support/focus_rows_check.h"
#include "support/temp_folder.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scripted_presenter.h"
#include "controls/photometric/isodiagram.h"
#include "varizove/results/result_window_fixture.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/export_folder.h"

namespace resultstest {
namespace {

class ResultGrid : public ResultWindow {
 protected:
  void SetUp() override {
    ResultWindow::SetUp();
    Precisions(2);
    project = hv::Project::Create();
    Item(project->Configurations()->Add());
    // Rows 10 20 40 (y index 0) and 8 10 30.
    RectangularGrid(*project, hv::hvIlluminance, 3, 2, {10, 20, 40, 8, 10, 30});
    host.settings.ShowLongitudinal = true;
    host.settings.ShowTransversal = true;
  }
  const hv::widgets::SpreadModel& Table() const { return window.grdResult()->Model(); }
  // The window shown and active, and a click on the table's second value row.
  void ShowAndClick(hv::widgets::SpreadGrid& grid) {
    window.resize(520, 420);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 2)).center());
    QApplication::processEvents();
    ASSERT_TRUE(grid.hasFocus());
  }
  // The shown texts of the whole table, a tab between cells, a line end after each row.
  QString ShownTexts() const {
    QString text;
    for (int r = 1; r <= Table().MaxRows(); ++r) {
      for (int c = 1; c <= Table().MaxCols(); ++c) text += (c > 1 ? "\t" : "") + Table().Text(c, r);
      text += "\n";
    }
    return text;
  }

  std::shared_ptr<hv::Project> project;
  hv::testing::ScriptedPresenter presenter;
  hvtest::RecordingSink status;
  hvtest::TempFolder dir;
};

TEST_F(ResultGrid, FillsFromTheSettingsAndARefusedQuantityEmptiesTheTable) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  ASSERT_EQ(Table().MaxCols(), 5);
  ASSERT_EQ(Table().MaxRows(), 4);
  EXPECT_EQ(Table().Text(1, 1), "UT %");
  EXPECT_FALSE(window.grdResult()->ColumnHeadingsVisible());
  EXPECT_FALSE(window.grdResult()->RowHeadingsVisible());
  try {
    window.FillGridValues(*project, 0, 0, hv::hvLuminance, -1);
    ADD_FAILURE() << "no failure";
  } catch (const mdlGlobal::StatusError& failure) {
    EXPECT_TRUE(failure.status().failed());
  }
  EXPECT_EQ(Table().MaxCols(), 0);
  EXPECT_EQ(Table().MaxRows(), 0);

  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  window.ResetGridValues();
  EXPECT_EQ(Table().MaxCols(), 0);
  EXPECT_EQ(Table().MaxRows(), 0);
}

using hvtest::ReadWorkbook;
using hvtest::Workbook;

TEST_F(ResultGrid, ExportWritesTheTableOnOneSheet) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  mdlGlobal::ExportChosen(QString());  // no export yet in this session
  host.settings.PathOfProjects = QString::fromStdString(dir.Path().string() + "/projects/");
  const std::string path = dir.File("result.xlsx");
  presenter.AnswerFile(QString::fromStdString(path));
  window.ExportResultToExcelFile();

  const auto& asked = presenter.Last<hv::widgets::FileRequest>();
  EXPECT_EQ(asked.kind, hv::widgets::FileDialogKind::Save);
  EXPECT_EQ(asked.title, "Export");
  EXPECT_EQ(asked.filter, "Files (*.xlsx)|*.xlsx");
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_TRUE(asked.overwritePrompt);
  EXPECT_EQ(asked.defaultExtension, "xlsx");
  EXPECT_TRUE(asked.fileName.isEmpty());
  EXPECT_EQ(asked.folder, host.settings.PathOfProjects);  // never the program's folder
  EXPECT_TRUE(status.shown.empty());
  // The next export starts where this one wrote.
  presenter.AnswerFile(QString());
  window.ExportResultToExcelFile();
  EXPECT_EQ(QDir(presenter.Last<hv::widgets::FileRequest>().folder), QDir(QString::fromStdString(dir.Path().string())));

  const Workbook book = ReadWorkbook(path);
  EXPECT_EQ(book.sheets, "Result");
  // The cells of the table, worked out by hand: texts as strings, numbers
  // with the number format of their decimals; the bottom cell of the UL
  // column is empty and so not written.
  const std::map<std::pair<int, int>, std::pair<std::string, std::string>> expected = {
      {{1, 1}, {"General", "'UT %'"}}, {{1, 2}, {"0.00", "80"}},   {{1, 3}, {"0.00", "50"}},
      {{1, 4}, {"0.00", "75"}},        {{1, 5}, {"General", "'UL %'"}},
      {{2, 1}, {"0.000", "1"}},        {{2, 2}, {"0.00", "8"}},    {{2, 3}, {"0.00", "10"}},
      {{2, 4}, {"0.00", "30"}},        {{3, 1}, {"0.000", "0"}},   {{3, 2}, {"0.00", "10"}},
      {{3, 3}, {"0.00", "20"}},        {{3, 4}, {"0.00", "40"}},   {{3, 5}, {"0.00", "25"}},
      {{4, 1}, {"General", "'Y/X'"}},  {{4, 2}, {"0.000", "0"}},   {{4, 3}, {"0.000", "1"}},
      {{4, 4}, {"0.000", "2"}}};
  ASSERT_EQ(book.cells.size(), expected.size() + 1);
  for (const auto& [at, cell] : expected) {
    SCOPED_TRACE(testing::Message() << at.first << "," << at.second);
    EXPECT_EQ(book.cells.at(at).format, cell.first);
    const std::string& read = book.cells.at(at).value;
    if (cell.second[0] == '\'') {
      EXPECT_EQ(read, cell.second);
    } else {
      EXPECT_DOUBLE_EQ(std::stod(read), std::stod(cell.second));
    }
  }
  EXPECT_NEAR(std::stod(book.cells.at({2, 5}).value), 800.0 / 30.0, 1e-4);
}

TEST_F(ResultGrid, ACancelledExportWritesNothingAndAFailedOneSaysWhy) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  presenter.AnswerFile(std::nullopt);
  window.ExportResultToExcelFile();
  presenter.AnswerFile(QString());
  window.ExportResultToExcelFile();
  EXPECT_TRUE(status.shown.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  // A folder that is a plain file fails for the superuser too.
  dir.Write("plain", "x");
  presenter.AnswerFile(QString::fromStdString(dir.File("plain") + "/out.xlsx"));
  window.ExportResultToExcelFile();
  ASSERT_EQ(status.shown.size(), 1u);
  EXPECT_TRUE(status.shown[0].first.startsWith("Export : ")) << status.shown[0].first.toStdString();
  EXPECT_GT(status.shown[0].first.size(), 9);
  EXPECT_EQ(status.shown[0].second, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("plain") + "/out.xlsx"));

  // A full disk: said, the workbook there before intact, nothing else left in the folder.
  const std::string kept = dir.Write("kept.xlsx", "an older workbook");
  presenter.AnswerFile(QString::fromStdString(kept));
  {
    const hv::testing::FileSizeLimit full(64);
    window.ExportResultToExcelFile();
  }
  ASSERT_EQ(status.shown.size(), 2u);
  EXPECT_TRUE(status.shown[1].first.startsWith("Export : ")) << status.shown[1].first.toStdString();
  EXPECT_GT(status.shown[1].first.size(), 9);  // with the reason
  EXPECT_EQ(status.shown[1].second, 1);
  const auto left = hvtest::ReadBytes(kept);
  EXPECT_EQ(std::string(left.begin(), left.end()), "an older workbook");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept.xlsx", "plain"}));
}

TEST_F(ResultGrid, SelectAllThenCopyGivesTheShownTextsUnderEitherSeparator) {
  window.Copy();  // nothing selected: the clipboard keeps its text
  QGuiApplication::clipboard()->setText("before");
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  window.Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  window.SelectAll();
  window.Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ShownTexts());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("26.67"));

  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    varizove::frmResult german{host};
    german.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
    german.SelectAll();
    german.Copy();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("26,67")) << copied.toStdString();
    EXPECT_TRUE(copied.startsWith("UT %\t80,00\t50,00\t75,00\tUL %")) << copied.toStdString();
  }
  QLocale::setDefault(before);
}

TEST_F(ResultGrid, ARightClickEnablesCopyByTheSelectionAndPopsUpTheMenuOnce) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  window.SelectView(2);
  window.resize(400, 300);
  window.show();
  QApplication::processEvents();
  QWidget* cells = window.grdResult()->viewport();
  QTest::mouseClick(cells, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(host.popups, QStringList{"ID_ResultObject"});
  ASSERT_TRUE(host.enabled.contains("ID_CopyResult"));
  const bool firstState = host.enabled["ID_CopyResult"];
  EXPECT_EQ(firstState, Table().IsBlockSelected());
  window.SelectAll();
  QTest::mouseClick(cells, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(host.popups.size(), 2);
  EXPECT_EQ(host.enabled["ID_CopyResult"], Table().IsBlockSelected());
}

TEST_F(ResultGrid, UpdateDecimalValueTakesThePrecisionOfTheQuantity) {
  const std::pair<std::int32_t, hv::hvPrecisionCode> quantities[] = {
      {1, hv::hvPrecisionIL}, {128, hv::hvPrecisionIL}, {2, hv::hvPrecisionLU}, {8, hv::hvPrecisionIN},
      {16, hv::hvPrecisionRAD}, {32, hv::hvPrecisionHC}, {64, hv::hvPrecisionHS}};
  for (int code = hv::hvPrecisionIL; code <= hv::hvPrecisionHC; ++code)
    Check(settings().Precision(static_cast<hv::hvPrecisionCode>(code), code % 5));
  for (const auto& [Clc, precision] : quantities) {
    window.vwIso().DecimalValue(9);
    window.UpdateDecimalValue(Clc);
    EXPECT_EQ(window.vwIso().DecimalValue(), precision % 5) << Clc;
  }
  for (std::int32_t other : {0, 3, 4, 256}) {
    window.vwIso().DecimalValue(9);
    window.UpdateDecimalValue(other);
    EXPECT_EQ(window.vwIso().DecimalValue(), 9) << other;
  }
}

// Clicked into, the table keeps every value in sight: the focus mark goes
// over the values, never instead of them.
TEST_F(ResultGrid, PictureOfAValuesTableWithItsUniformities) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  window.SelectView(2);
  hv::widgets::SpreadGrid& grid = *window.grdResult();
  ShowAndClick(grid);
  hvtest::PictureNeeds needs;
  needs.cellsOf = {&grid};
  SavePicture("result_window_values_table.png", needs);
}

// The values table as the faulty focus frame left it, its values unpainted:
// the share of drawn pixels passed it, the values check refuses it, and the
// same table painted passes.
TEST_F(ResultGrid, TheCheckOfItsPictureRefusesATableWithoutItsValues) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  window.SelectView(2);
  hv::widgets::SpreadGrid& grid = *window.grdResult();
  ShowAndClick(grid);
  QImage blank;
  {
    const hvtest::BlankViewport unpainted(grid);
    blank = window.grab().toImage();
  }
  EXPECT_TRUE(hvtest::ShowsWhatItMust(blank));
  EXPECT_FALSE(hvtest::CellsShown(grid, blank));
  EXPECT_FALSE(hvtest::RowsShown(grid, blank));
  const QImage painted = window.grab().toImage();
  EXPECT_TRUE(hvtest::CellsShown(grid, painted));
  EXPECT_TRUE(hvtest::RowsShown(grid, painted));
}

// Each way the focus comes to the table, with and without a current cell,
// leaves every value painted; the cell clicked is the current one.
TEST_F(ResultGrid, TheValuesShowWhateverBringsTheFocus) {
  window.FillGridValues(*project, 0, 0, hv::hvIlluminance, -1);
  window.SelectView(2);
  hv::widgets::SpreadGrid& grid = *window.grdResult();
  window.resize(520, 420);
  window.show();
  hvtest::ExpectRowsShownWhateverTheFocus(grid, {}, hvtest::TabBefore::None);
  ShowAndClick(grid);
  EXPECT_EQ(grid.currentIndex(), grid.model()->index(Table().ActiveRow() - 1, Table().ActiveCol() - 1));
  hvtest::ExpectCellsShown(grid, hvtest::OnScreen(window));
}

}  // namespace
}  // namespace resultstest
