// The .xlsx export of the spreadsheet grid: sheet names the format accepts,
// a workbook read back by another reader (openpyxl), writes that fail or are
// stopped without leaving anything behind or touching the file that was
// there, and the export off the window's thread under its row count.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/widgets/job_window.h"
#include "platform/widgets/spread_model.h"
#include "platform/widgets/workbook_export.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_check.h"

namespace hv::widgets {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Bytes = std::vector<char>;

TEST(SheetName, CleanedToWhatTheFormatAccepts) {
  const QString forty(40, QLatin1Char('n'));
  const QString thirtyOne = QStringLiteral("Available Solutions of the road");  // 31 characters
  ASSERT_EQ(thirtyOne.size(), 31);
  // A taken name is matched without regard to case and gets the first free number: with "X" and "x
  // (2)" used, "x" becomes "x (3)". The number counts in the 31 characters, so a full name is cut
  // to 27 to make room for " (2)". The cut comes before the outer apostrophes go: 30 letters, an
  // apostrophe and "b" are cut to 31, then lose the apostrophe.
  struct Case {
    QString name;
    QStringList used;
    QString expected;
  };
  const Case cases[] = {
      {"Result", {}, "Result"},
      {"a/b:c*", {}, "a_b_c_"},
      {"[Sheet]?\\", {}, "_Sheet___"},
      {forty, {}, QString(31, QLatin1Char('n'))},
      {"'Quoted'", {}, "Quoted"},
      {"''", {}, "Sheet1"},
      {"", {}, "Sheet1"},
      {"result", {"Result"}, "result (2)"},
      {"x", {"X", "x (2)"}, "x (3)"},
      {thirtyOne, {thirtyOne}, "Available Solutions of the  (2)"},
      {QString(30, QLatin1Char('a')) + "'b", {}, QString(30, QLatin1Char('a'))},
  };
  // An array and not a literal, because mkdtemp writes the folder's real name over the X's.
  char scratch[] = "/tmp/hvsheet-XXXXXX";
  ASSERT_NE(::mkdtemp(scratch), nullptr);
  const std::string file = std::string(scratch) + "/names.xlsx";
  // The workbook is opened only to ask the library's own check. No sheet is added to it, so the
  // check sees each name alone, and the numbering of taken names is proved by the expected text.
  lxw_workbook* book = workbook_new(file.c_str());
  for (const Case& c : cases) {
    const QString clean = CleanSheetName(c.name, c.used);
    EXPECT_EQ(clean, c.expected) << c.name.toStdString();
    EXPECT_LE(clean.size(), 31);
    EXPECT_EQ(workbook_validate_sheet_name(book, clean.toUtf8().constData()), LXW_NO_ERROR) << clean.toStdString();
  }
  // Uncleaned, the library refuses such names.
  EXPECT_NE(workbook_validate_sheet_name(book, "a/b:c*"), LXW_NO_ERROR);
  EXPECT_NE(workbook_validate_sheet_name(book, forty.toUtf8().constData()), LXW_NO_ERROR);
  // Closing writes the file and frees the workbook, so it has to come before the folder is
  // removed.
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  fs::remove_all(scratch);
}

// A scratch folder for the targets, and the temporary folder of the process
// pointed into it, so that what an export leaves behind can be seen.
class WorkbookExport : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/hvxlsx-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    // The temporary folder sits inside the scratch folder, so one removal clears both; Listing
    // leaves it out by name.
    fs::create_directory(dir_ / "tmp");
    const char* old = ::getenv("TMPDIR");
    // The value is copied at once, since the setenv below may make the pointer from getenv
    // useless. An empty copy means TearDown unsets the variable.
    if (old) oldTmp_ = old;
    ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (oldTmp_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    // The error code makes these calls report instead of throw: a failure to clean up should not
    // end the test run. The owner's rights are given back first, because a test may have taken
    // them away.
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  QString Target(const std::string& relative) const { return QString::fromStdString((dir_ / relative).string()); }
  // The names in the target folder (the scratch temporary folder aside), and
  // what is left in the temporary folder.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "tmp") names.push_back(e.path().filename().string());
    // A directory is listed in no set order, so the names are sorted to be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool TemporaryFolderEmpty() const { return fs::is_empty(dir_ / "tmp"); }
  // Compares to the byte. A file that is missing reads as empty, so a lost workbook differs from
  // the one kept before.
  static Bytes Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The stream is a temporary: it closes at the end of the statement, so the text is in the file
  // when the function returns.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  fs::path dir_;
  std::string oldTmp_;
};

// A short list of solutions as the solutions window shows it: spacing, O/H,
// matrix, then the hidden index and description.
SpreadModel Solutions() {
  SpreadModel m;
  m.SetMaxCols(5);
  m.SetMaxRows(3);
  const char* headings[] = {"Spacing", "O/H", "Matrix", "Index", "Description"};
  // Row 0 holds the headings; data rows and columns count from 1, hence the c - 1 into the array.
  for (int c = 1; c <= 5; ++c) EXPECT_TRUE(m.SetText(c, 0, headings[c - 1]).ok());
  // The kind is set for a whole column before the values. Its last argument is the number of
  // decimals, which comes back from the workbook as the format 0.00 or 0.000.
  EXPECT_TRUE(m.SetKind({1, kAllCells, 1, kAllCells}, CellKind::Float, 2).ok());
  EXPECT_TRUE(m.SetKind({2, kAllCells, 2, kAllCells}, CellKind::Float, 3).ok());
  EXPECT_TRUE(m.SetKind({3, kAllCells, 3, kAllCells}, CellKind::Text).ok());
  EXPECT_TRUE(m.SetKind({4, kAllCells, 4, kAllCells}, CellKind::Integer).ok());
  EXPECT_TRUE(m.SetKind({5, kAllCells, 5, kAllCells}, CellKind::Text).ok());
  const double spacing[] = {30.0, 27.5, 25.125};
  const char* matrix[] = {"M-100", "0042", "X 3"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_TRUE(m.SetNumber(1, r, spacing[r - 1]).ok());
    EXPECT_TRUE(m.SetNumber(2, r, r == 1 ? 30.0 : -1.5).ok());
    // "0042" looks like a number but stands in a text column: the export must keep its zeros.
    EXPECT_TRUE(m.SetText(3, r, matrix[r - 1]).ok());
    EXPECT_TRUE(m.SetNumber(4, r, 3 - r).ok());
    // Row 2 gets no description, so that the export also meets an empty cell; the reader then
    // lists nothing for it.
    if (r != 2) {
      EXPECT_TRUE(m.SetText(5, r, QStringLiteral("Lantern é %1").arg(r)).ok());
    }
  }
  EXPECT_TRUE(m.SetColumnHidden(4, true).ok());
  EXPECT_TRUE(m.SetColumnHidden(5, true).ok());
  EXPECT_TRUE(m.SetRowHidden(3, true).ok());  // beyond the display limit: written all the same
  return m;
}

// A status of -1 means the reader could not be started. Otherwise it is what pclose gives, 0 when
// the script ended well.
struct Shell {
  int status = -1;
  std::vector<std::string> lines;
};

// Runs the Python reader through the shell and keeps each line it prints. The path is put between
// single quotes, so it must not hold one itself.
Shell ReadBack(const QString& path) {
  Shell out;
  const std::string cmd =
      std::string("/usr/bin/python3 '") + HV_TEST_DATA + "/widgets/read_workbook.py' '" + path.toStdString() + "'";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return out;
  // A printed line of more than 4095 characters would arrive as two entries; the values used here
  // are far shorter.
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s = line;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    out.lines.push_back(s);
  }
  // Called once all output is read: it waits for the reader to end and gives its status.
  out.status = ::pclose(pipe);
  return out;
}

TEST_F(WorkbookExport, ReadBackByAnotherReader) {
  const SpreadModel m = Solutions();
  const QString path = Target("solutions.xlsx");
  const WorkbookOutcome outcome =
      WriteWorkbook(path, "Available Solutions", m.ExportRows({.headerRow = true, .hiddenColumns = true}));
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  const Shell read = ReadBack(path);
  ASSERT_EQ(read.status, 0);
  // Each line is row, column, type, number format and value. The headings take workbook row 1, so
  // model row r is found in row r + 1. No "3 5" appears, as row 2 has no description, and the
  // hidden row 3 is there as row 4.
  EXPECT_THAT(read.lines,
              ElementsAre("sheets Available Solutions",  //
                          "1 1 str General 'Spacing'", "1 2 str General 'O/H'", "1 3 str General 'Matrix'",
                          "1 4 str General 'Index'", "1 5 str General 'Description'",  //
                          "2 1 number 0.00 30", "2 2 number 0.000 30", "2 3 str General 'M-100'",
                          "2 4 number 0 2", "2 5 str General 'Lantern é 1'",  //
                          "3 1 number 0.00 27.5", "3 2 number 0.000 -1.5", "3 3 str General '0042'",
                          "3 4 number 0 1",  //
                          "4 1 number 0.00 25.125", "4 2 number 0.000 -1.5", "4 3 str General 'X 3'",
                          "4 4 number 0 0", "4 5 str General 'Lantern é 3'"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"solutions.xlsx"});
  EXPECT_TRUE(TemporaryFolderEmpty());

  // Without the header row and the hidden columns, over the file written.
  ASSERT_TRUE(WriteWorkbook(path, "Result", m.ExportRows({})).ok);
  const Shell again = ReadBack(path);
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(again.lines.front(), "sheets Result");
  // One line names the sheet, then three rows of the three columns not hidden: ten lines. Without
  // headings the data starts in row 1.
  EXPECT_EQ(again.lines.size(), 1u + 3 * 3);
  EXPECT_EQ(again.lines[1], "1 1 number 0.00 30");
}

TEST_F(WorkbookExport, NumbersThatAreNotFiniteAreWrittenAsTheirText) {
  // Each cell is a value and its number of decimals. The format cannot store infinity or a value
  // that is no number as a number, so these two become text, while 1.0 beside them keeps its 0.00.
  const SheetRows rows = {{{std::numeric_limits<double>::infinity(), 2}, {std::nan(""), 2}, {1.0, 2}}};
  const QString path = Target("odd.xlsx");
  ASSERT_TRUE(WriteWorkbook(path, "Result", rows).ok);
  const Shell read = ReadBack(path);
  ASSERT_EQ(read.status, 0);
  EXPECT_THAT(read.lines, ElementsAre("sheets Result", "1 1 str General 'inf'", "1 2 str General 'nan'",
                                      "1 3 number 0.00 1"));
}

TEST_F(WorkbookExport, FailuresLeaveNothingBehind) {
  Write(dir_ / "plain.txt", "not a folder");
  Write(dir_ / "kept.xlsx", "a workbook written before");
  ::chmod((dir_ / "kept.xlsx").c_str(), 0444);
  struct Case {
    std::string target;
    QString reason;
  };
  // The three ways a target is refused: its folder is missing, its "folder" is a plain file, or
  // the file itself is read-only though its folder can be written to.
  const Case cases[] = {
      {"missing/solutions.xlsx", "the folder does not exist"},
      {"plain.txt/solutions.xlsx", "the folder does not exist"},
      {"kept.xlsx", "access denied"},
  };
  const SheetRows rows = Solutions().ExportRows({.headerRow = true});
  for (const Case& c : cases) {
    const WorkbookOutcome outcome = WriteWorkbook(Target(c.target), "Result", rows);
    EXPECT_FALSE(outcome.ok) << c.target;
    // The reason names the file, then why it was not written.
    EXPECT_EQ(outcome.reason, QStringLiteral("\"%1\" : %2").arg(Target(c.target), c.reason)) << c.target;
    // Checked in each round, so a leftover is put down to the target that caused it.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"kept.xlsx", "plain.txt"})) << c.target;
    EXPECT_TRUE(TemporaryFolderEmpty()) << c.target;
  }
  const std::string kept = "a workbook written before";
  EXPECT_EQ(Read(dir_ / "kept.xlsx"), Bytes(kept.begin(), kept.end()));
}

TEST_F(WorkbookExport, AWriteThatFailsHalfWayKeepsTheWorkbookThatWasThere) {
  // A list large enough to pass the limit whatever the compression does.
  SheetRows rows;
  // The factor scatters the row numbers: rows 0, 1, 2 and 3 give 0, 7919, 15838 and 3746.
  // Neighbouring texts thus differ, and the packed file stays large. The largest product, about
  // 158 million, fits an int.
  for (int r = 0; r < 20000; ++r) {
    std::vector<SheetCell>& row = rows.emplace_back();
    for (int c = 0; c < 6; ++c) row.push_back({QStringLiteral("cell %1 of row %2").arg(c).arg(r * 7919 % 20011), -1});
  }
  const QString path = Target("book.xlsx");
  ASSERT_TRUE(WriteWorkbook(path, "Result", Solutions().ExportRows({})).ok);
  const Bytes before = Read(dir_ / "book.xlsx");
  WorkbookOutcome outcome;
  {
    // The limit is 65536 bytes and holds only inside this block. It must be gone before the checks
    // and before the second write below.
    hv::testing::FileSizeLimit limit(64 * 1024);
    outcome = WriteWorkbook(path, "Result", rows);
  }
  EXPECT_FALSE(outcome.ok);
  // A file that may grow no more is what a full disk gives: the user is told so.
  EXPECT_TRUE(outcome.reason.startsWith(QStringLiteral("\"%1\" : ").arg(path))) << outcome.reason.toStdString();
  // Only the word is looked for, so the rest of the message may be worded freely.
  EXPECT_TRUE(outcome.reason.contains(QStringLiteral("disk"))) << outcome.reason.toStdString();
  EXPECT_EQ(Read(dir_ / "book.xlsx"), before);
  EXPECT_EQ(Listing(), std::vector<std::string>{"book.xlsx"});
  EXPECT_TRUE(TemporaryFolderEmpty());
  // With room again the same list is written.
  ASSERT_TRUE(WriteWorkbook(path, "Result", rows).ok);
  // Proves that the list really is larger than the limit; otherwise the failure above would have
  // had another cause.
  EXPECT_GT(fs::file_size(dir_ / "book.xlsx"), 64u * 1024u);
}

TEST_F(WorkbookExport, AStopAtAnyRowWritesNothingAndKeepsTheWorkbookThatWasThere) {
  // The heading row and three data rows, so the total told to the callback is 4.
  const SheetRows rows = Solutions().ExportRows({.headerRow = true});  // 4 rows
  const QString path = Target("book.xlsx");
  Write(dir_ / "book.xlsx", "a workbook written before");
  const Bytes before = Read(dir_ / "book.xlsx");
  // The calls the writing makes: after each of the 4 rows, then once more
  // when the workbook is packed. Stopping at any of them leaves nothing.
  for (int stopAt = 1; stopAt <= 5; ++stopAt) {
    SCOPED_TRACE(stopAt);
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    const WorkbookOutcome outcome = WriteWorkbook(path, "Result", rows, [&](std::int64_t done, std::int64_t all) {
      told.emplace_back(done, all);
      // The call is counted before the answer, so the answer is no at call number stopAt: with 3
      // it is yes, yes, no.
      return static_cast<int>(told.size()) < stopAt;
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.stopped);
    // An empty reason together with the stopped flag tells a stop by the user from a failure,
    // which has a reason to show.
    EXPECT_TRUE(outcome.reason.isEmpty()) << outcome.reason.toStdString();
    // Exactly stopAt calls: after a no the callback is not asked again.
    ASSERT_EQ(told.size(), static_cast<std::size_t>(stopAt));
    // The count told is capped at the number of rows: 1, 2, 3, 4 and, for the packing, 4 once
    // more, each of 4.
    for (std::size_t i = 0; i < told.size(); ++i)
      EXPECT_EQ(told[i], std::make_pair(std::min<std::int64_t>(static_cast<std::int64_t>(i) + 1, 4), std::int64_t{4}));
    EXPECT_EQ(Read(dir_ / "book.xlsx"), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"book.xlsx"});
    EXPECT_TRUE(TemporaryFolderEmpty());
  }
  // Told to go on at every row, it writes the workbook.
  int calls = 0;
  ASSERT_TRUE(WriteWorkbook(path, "Result", rows, [&](std::int64_t, std::int64_t) { return ++calls > 0; }).ok);
  EXPECT_EQ(calls, 5);
  EXPECT_NE(Read(dir_ / "book.xlsx"), before);
}

// Looks at the export's window when it shows and, when asked, clicks its
// Cancel from the window's own loop.
class ExportWindowWatch : public QObject {
 public:
  // The window is made inside the export call, so the test has no pointer to it beforehand. A
  // filter on the application sees its Show event all the same, provided the watch exists before
  // the export starts.
  explicit ExportWindowWatch(bool cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
  ~ExportWindowWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmExportProgress")) {
      auto& window = static_cast<QWidget&>(*watched);
      ++shows;
      title = window.windowTitle();
      modality = window.windowModality();
      if (const auto* label = window.findChild<QLabel*>(QStringLiteral("lblCount"))) count = label->text();
      if (auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))) {
        cancelText = button->text();
        // The click waits for the event loop, because at the Show event the window is not yet
        // running its own. With the button as context the timer falls away if the button is
        // destroyed first.
        if (cancel_) QTimer::singleShot(0, button, [button] { button->click(); });
      }
      // Taken here because the window is gone once the export call returns; grab paints the widget
      // itself and needs no earlier paint.
      picture = window.grab().toImage();
    }
    // The watch only looks on: the event goes on to the window as usual.
    return false;
  }
  int shows = 0;
  QString title, count, cancelText;
  Qt::WindowModality modality = Qt::NonModal;
  QImage picture;

 private:
  bool cancel_;
};

TEST_F(WorkbookExport, UnderItsWindowTheWorkbookIsTheOneWrittenDirectly) {
  const SheetRows rows = Solutions().ExportRows({.headerRow = true, .hiddenColumns = true});
  ASSERT_TRUE(WriteWorkbook(Target("direct.xlsx"), "Available Solutions", rows).ok);
  ExportWindowWatch watch(false);
  const WorkbookOutcome outcome =
      WriteWorkbookWithWindow(Target("windowed.xlsx"), "Available Solutions", rows, "Export", "Stop");
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(watch.shows, 1);
  EXPECT_EQ(watch.title, "Export");
  EXPECT_EQ(watch.modality, Qt::ApplicationModal);
  // The writing runs in its own thread, so the number shown at this moment is not fixed; only the
  // text around it is checked.
  EXPECT_TRUE(watch.count.startsWith("Row ")) << watch.count.toStdString();
  EXPECT_TRUE(watch.count.endsWith(" of 4")) << watch.count.toStdString();
  EXPECT_EQ(watch.cancelText, "Stop");
  hvtest::PictureNeeds needs;
  needs.minDrawn = 0.02;
  EXPECT_TRUE(hvtest::SavePicture(watch.picture, "xlsx_progress", needs));
  const Shell direct = ReadBack(Target("direct.xlsx"));
  const Shell windowed = ReadBack(Target("windowed.xlsx"));
  ASSERT_EQ(windowed.status, 0);
  // Compared as read back and not byte by byte, because a workbook also stores the time it was
  // made.
  EXPECT_EQ(windowed.lines, direct.lines);
  // The sheet's line and 19 values: five headings, then 5, 4 and 5, the second data row being
  // without description.
  EXPECT_EQ(windowed.lines.size(), 1u + 19);
  // The window may still exist after the call, but it must no longer be shown.
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == QLatin1String("frmExportProgress") && top->isVisible());
}

TEST_F(WorkbookExport, CancelInItsWindowWritesNothing) {
  Write(dir_ / "book.xlsx", "a workbook written before");
  const Bytes before = Read(dir_ / "book.xlsx");
  ExportWindowWatch watch(true);
  // The work waits for the Cancel, so that it finds the writing under way.
  HoldWorkUntilStopped(true);
  const WorkbookOutcome outcome =
      WriteWorkbookWithWindow(Target("book.xlsx"), "Result", Solutions().ExportRows({}), "Export", "Cancel");
  // The hold is a setting outside this test and must be lifted, or the next export under a window
  // would wait for a stop that does not come.
  HoldWorkUntilStopped(false);
  EXPECT_EQ(watch.shows, 1);
  EXPECT_FALSE(outcome.ok);
  // The click on Cancel has to end the same way as a no from the callback: stopped, no reason, and
  // the old file untouched.
  EXPECT_TRUE(outcome.stopped);
  EXPECT_TRUE(outcome.reason.isEmpty());
  EXPECT_EQ(Read(dir_ / "book.xlsx"), before);
  EXPECT_EQ(Listing(), std::vector<std::string>{"book.xlsx"});
  EXPECT_TRUE(TemporaryFolderEmpty());
}

}  // namespace
}  // namespace hv::widgets
