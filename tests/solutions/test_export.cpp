// The spreadsheet export of the solutions list, read back by openpyxl: the
// dialog asked, the sheet, the header row and every row in the list's order;
// a cancelled dialog, and writes that fail, change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <sstream>
#include <string>

#include "solutions_support.h"
#include "support/file_size_limit.h"
#include "support/workbook.h"
#include "support/temp_folder.h"
#include "tests/support/scripted_presenter.h"

namespace {

using hv::widgets::FileRequest;

using hvtest::ReadWorkbook;
using hvtest::Workbook;

class Export : public hvtest::SolutionsWindow {
 protected:
  hv::testing::ScriptedPresenter presenter_;
  hvtest::RecordingStatus status_;
  hvtest::TempFolder dir_;
};

TEST_F(Export, EveryRowInTheListsOrderAfterTheHeaderRow) {
  host.maxIterations = 50;
  Fill(hvtest::Scrambled120());
  const std::vector<std::int32_t> shown = window.DisplayedOrder();
  const std::string path = dir_.File("solutions.xlsx");
  presenter_.AnswerFile(QString::fromStdString(path));
  window.ExportSolutionsToExcelFile();

  const FileRequest& asked = presenter_.Last<FileRequest>();
  EXPECT_EQ(asked.kind, hv::widgets::FileDialogKind::Save);
  EXPECT_EQ(asked.title, "Export");
  EXPECT_EQ(asked.filter, "Files (*.xlsx)|*.xlsx");
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_TRUE(asked.overwritePrompt);
  EXPECT_TRUE(asked.fileName.isEmpty());
  EXPECT_TRUE(status_.messages.empty());

  const Workbook book = ReadWorkbook(path);
  EXPECT_EQ(book.sheets, "Available Solutions");
  const char* headers[] = {"Spacing", "Height", "Inc", "O/H", "EMin", "EAve", "Matrix", "Flux (klm)", "MF", "Index",
                           "Description"};
  for (int c = 1; c <= 11; ++c) EXPECT_EQ(book.cells.at({1, c}).value, "'" + std::string(headers[c - 1]) + "'");
  // Solution i has spacing 37 i mod 120 + 1: the list runs by spacing, largest first.
  std::vector<int> expected(120);
  std::iota(expected.begin(), expected.end(), 0);
  std::sort(expected.begin(), expected.end(), [](int a, int b) { return 37 * a % 120 > 37 * b % 120; });
  for (int r = 0; r < 120; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(std::stod(book.cells.at({r + 2, 10}).value), expected[static_cast<std::size_t>(r)]);
    EXPECT_EQ(std::stod(book.cells.at({r + 2, 1}).value), 120 - r);
  }
  EXPECT_EQ(book.cells.at({2, 11}).value, "'Lamp C'");  // solution 107: lamp 107 mod 3 = 2
  EXPECT_FALSE(book.cells.count({122, 1}));
  // The list is as it was.
  EXPECT_EQ(window.DisplayedOrder(), shown);
  EXPECT_EQ(Grid().MaxRows(), 120);
  EXPECT_TRUE(Grid().ColumnHidden(10));
  EXPECT_TRUE(Grid().ColumnHidden(11));
  EXPECT_EQ(window.RetrieveIndex(1), 107);
}

TEST_F(Export, CancellingTheDialogChangesNothing) {
  Fill(hvtest::Scrambled120());
  presenter_.AnswerFile(std::nullopt);
  window.ExportSolutionsToExcelFile();
  EXPECT_TRUE(status_.messages.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

TEST_F(Export, AFailedWriteIsReportedAndKeepsTheFileThatWasThere) {
  Fill(hvtest::Scrambled120());
  // A folder that is a plain file fails for the superuser too.
  dir_.Write("plain", "x");
  presenter_.AnswerFile(QString::fromStdString(dir_.File("plain") + "/out.xlsx"));
  window.ExportSolutionsToExcelFile();
  ASSERT_EQ(status_.messages.size(), 1u);
  EXPECT_TRUE(status_.messages[0].first.startsWith("Export : ")) << status_.messages[0].first.toStdString();
  EXPECT_GT(status_.messages[0].first.size(), 9);
  EXPECT_EQ(status_.messages[0].second, 1);

  // A writer that fails half-way (a full disk) leaves the old workbook as it was.
  const std::string kept = dir_.Write("kept.xlsx", "an older workbook");
  const hvtest::Bytes old = hvtest::ReadBytes(kept);
  presenter_.AnswerFile(QString::fromStdString(kept));
  {
    hv::testing::FileSizeLimit limit(2048);
    window.ExportSolutionsToExcelFile();
  }
  ASSERT_EQ(status_.messages.size(), 2u);
  EXPECT_TRUE(status_.messages[1].first.startsWith("Export : "));
  EXPECT_EQ(status_.messages[1].second, 1);
  EXPECT_EQ(hvtest::ReadBytes(kept), old);
}

}  // namespace
