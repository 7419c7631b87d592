// The solutions window over a recording main window: rows of a batch searched
// by the engine, the display limit after every sort, sorting by a header,
// the pop-up tools, double click, F5, activation, the clipboard, the resize
// rule and a picture of the window.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "platform/widgets/job_window.h"
#include "platform/widgets/key_codes.h"
#include "solutions_support.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/picture_check.h"

namespace {

using hv::widgets::SpreadModel;
using hvtest::Made;
using hvtest::SolutionsWindow;


// A CEN 2004 road searched by the engine: two luminaires, spacings 30 and 40,
// heights 8 and 10.
std::shared_ptr<hv::StandardBatch> SearchedBatch() {
  const std::string data = std::string(HV_TEST_DATA) + "/calculation/";
  EXPECT_TRUE(hv::EngineSetting().MatrixPath(hv::hvROADFormat, hv::Text(hv::Utf8ToUtf16(data))).ok());
  auto batch = hv::StandardBatch::Create();
  EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance).ok());
  auto surface = *batch->RoadSurface();
  EXPECT_TRUE(surface->Number(hv::Text(u"rtable")).ok());
  EXPECT_TRUE(surface->Qo(0.07f).ok());
  for (const char* table : {"asym.mat", "isotropic.mat"}) {
    auto fixture = hv::Fixture::Create();
    EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
    EXPECT_TRUE(fixture->Filename(hv::Text(hv::Utf8ToUtf16(data + table))).ok());
    EXPECT_TRUE(fixture->Flux(12.0f).ok());
    EXPECT_TRUE(fixture->Description(hv::Text(hv::Utf8ToUtf16(std::string("Lamp ") + table))).ok());
    EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  }
  EXPECT_TRUE(batch->Spacings()->Set(30, 40, 10).ok());
  EXPECT_TRUE(batch->Heights()->Set(8, 10, 2).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(0.5f, 0.5f, 0).ok());
  EXPECT_TRUE(batch->Calculate().ok());
  EXPECT_EQ((*batch->Solutions())->Count(), 8);
  return batch;
}

TEST_F(SolutionsWindow, RowsOfASearchedBatchFollowTheSettingsAndTheirSolutions) {
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionLU, 3).ok());
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionIL, 1).ok());
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionPE, 0).ok());
  auto batch = SearchedBatch();
  auto list = *batch->Solutions();
  // Two solutions made to need the tolerance, one with no average illuminance.
  (*list->Item(1))->WithoutTolerance_(false);
  (*list->Item(6))->WithoutTolerance_(false);
  (*list->Item(3))->EAve_(0);
  (*list->Item(4))->EMin_(5);
  (*list->Item(4))->EAve_(20);
  Fill(batch);
  ASSERT_EQ(Grid().MaxRows(), 8);
  ASSERT_EQ(Grid().MaxCols(), 17);  // 4 + LAve, Uo, Ul1, Ul2, EMin, EAve, EUo, TI + 5
  EXPECT_EQ(window.windowTitle(), "Available Solutions");
  const int lave = Column("LAve"), emin = Column("EMin"), euo = Column("EUo"), ul2 = Column("Ul2");
  const auto sortCol = [&](int col, bool up) { window.Sort(col, up); };
  for (bool up : {false, true}) {
    sortCol(Column("TI"), up);
    for (int r = 1; r <= 8; ++r) {
      SCOPED_TRACE(r);
      const std::int32_t index = window.RetrieveIndex(r);
      auto s = *list->Item(index);
      EXPECT_EQ(Grid().Text(lave, r), QString::number(s->LAve(), 'f', 3));
      EXPECT_EQ(Grid().Text(emin, r), QString::number(s->EMin(), 'f', 1));
      // Left-hand driving (the batch's default): lane 2, the lane farther
      // from y = 0, is the one whose lane-centre grid the search made first.
      // Uniformities show one decimal finer than their whole-percent
      // requirements, whatever the settings' 0.
      EXPECT_EQ(Grid().Text(ul2, r), QString::number(*s->Ul(0), 'f', 1));
      EXPECT_EQ(Grid().Cell(1, r).decimals, 3);  // the thousandths a search's spacing holds
      EXPECT_EQ(Grid().Cell(1, r).fore, s->WithoutTolerance() ? 0x000000u : 0x808080u);
      EXPECT_TRUE(Grid().Cell(5, r).locked);
      EXPECT_EQ(Grid().Text(Grid().MaxCols(), r), QString::fromStdU16String(
                    *(*batch->Fixtures()->Item(*s->IndexOfFixture()))->Description()));
      if (index == 3 || index == 4) {
        EXPECT_EQ(Grid().Text(euo, r), index == 3 ? "0.0" : "25.0");
      }
    }
  }
  // The first row's description shows after a fill.
  Fill(batch);
  EXPECT_EQ(window.pnlDescription().text(), Grid().Text(Grid().MaxCols(), 1));
  EXPECT_FALSE(window.pnlDescription().text().isEmpty());
}

TEST_F(SolutionsWindow, OutOfDateResultsShowHeadersOnlyAndUndefinedKeepsTheColumns) {
  auto batch = hvtest::Scrambled120();
  host.maxIterations = 50;
  Fill(batch);
  ASSERT_EQ(Grid().MaxRows(), 120);
  ASSERT_EQ(window.windowTitle(), "Available Solutions - Displayed solutions : 50/120");
  ASSERT_FALSE(window.pnlDescription().text().isEmpty());
  // A cancelled search: the list empties, and with it the count above it
  // and the luminaire described below it.
  ASSERT_TRUE(batch->Recalculate(true).ok());
  Fill(batch);
  EXPECT_EQ(Grid().MaxCols(), 11);
  EXPECT_EQ(Grid().Text(1, 0), "Spacing");
  EXPECT_EQ(Grid().MaxRows(), 0);
  EXPECT_EQ(window.windowTitle(), "Available Solutions");
  EXPECT_EQ(window.pnlDescription().text(), "");
  EXPECT_EQ(host.sorts.size(), 9u);

  // A batch of no standard yet.
  Fill(hv::StandardBatch::Create());
  EXPECT_EQ(Grid().MaxCols(), 11);
  EXPECT_EQ(Grid().Text(5, 0), "EMin");
  EXPECT_TRUE(host.sorts.empty());
  EXPECT_EQ(Grid().MaxRows(), 0);
}

// The panel describes the luminaire of the row the user is on, whichever
// solution a sort brings to that row.
TEST_F(SolutionsWindow, AfterASortThePanelDescribesTheActiveRow) {
  auto batch = SearchedBatch();
  Fill(batch);
  const auto described = [&](int row) {
    const auto solution = *(*batch->Solutions())->Item(window.RetrieveIndex(row));
    return QString::fromStdU16String(*(*batch->Fixtures()->Item(*solution->IndexOfFixture()))->Description());
  };
  bool moved = false;  // a sort brought another luminaire under the active row
  for (int row : {2, 5, 8}) {
    SCOPED_TRACE(row);
    bool cancel = false;
    Events().ActiveCellMoving(1, Grid().ActiveRow(), 1, row, cancel);
    ASSERT_TRUE(Grid().SetActiveCell(1, row).ok());
    const QString before = window.pnlDescription().text();
    EXPECT_EQ(before, described(row));
    for (const char* column : {"TI", "EMin", "Height", "LAve"}) {
      for (bool up : {true, false}) {
        window.Sort(Column(column), up);
        EXPECT_EQ(window.pnlDescription().text(), described(row)) << column << up;
        moved = moved || window.pnlDescription().text() != before;
      }
    }
  }
  EXPECT_TRUE(moved);
  // Emptied for the next project, as the window is when the program starts.
  window.Reset();
  EXPECT_EQ(Grid().MaxRows(), 0);
  EXPECT_EQ(window.pnlDescription().text(), "");
  EXPECT_EQ(window.windowTitle(), "Available Solutions");
}

TEST_F(SolutionsWindow, DisplayLimitAppliesAfterEverySort) {
  host.maxIterations = 50;
  Fill(hvtest::Scrambled120());
  EXPECT_EQ(host.log.mid(0, 2), QStringList({"IndexSort 1", "Ascending 0"}));
  EXPECT_EQ(host.selected, 1);
  EXPECT_EQ(Visible(), 50);
  EXPECT_EQ(window.windowTitle(), "Available Solutions - Displayed solutions : 50/120");
  // Spacing descending: solution 107 has spacing 120 (37 x 107 = 3959 = 33 x 120 + 119).
  EXPECT_EQ(window.RetrieveIndex(1), 107);
  EXPECT_EQ(Grid().Text(1, 50), "71.000");
  EXPECT_TRUE(Grid().RowHidden(51));
  // The other direction brings other rows into view: spacing 1 is solution 0.
  window.Sort(1, true);
  EXPECT_EQ(Visible(), 50);
  EXPECT_EQ(window.RetrieveIndex(1), 0);
  EXPECT_EQ(Grid().Text(1, 50), "50.000");
  const std::vector<std::int32_t> shown = window.DisplayedOrder();
  ASSERT_EQ(shown.size(), 50u);
  for (int r = 1; r <= 50; ++r) EXPECT_EQ(shown[static_cast<std::size_t>(r - 1)], window.RetrieveIndex(r));
  EXPECT_EQ(window.RetrieveIndex(121), 0);
  EXPECT_EQ(window.RetrieveIndex(0), 0);

  for (std::int32_t limit : {-1, 0, 120, 500}) {
    SCOPED_TRACE(limit);
    host.maxIterations = limit;
    window.Sort(1, false);
    EXPECT_EQ(Visible(), 120);
    EXPECT_EQ(window.windowTitle(), "Available Solutions");
  }
}

TEST_F(SolutionsWindow, AHeaderOfOneColumnSortsByItsEntry) {
  host.window = &window;  // the main window sorts on a choice of its sort list
  Fill(hvtest::Scrambled120());
  const int matrix = Column("Matrix");
  const std::int32_t first = window.RetrieveIndex(1);
  // A block over two columns, and the index column without an entry: no change.
  Grid().UserPressCell(1, 1, false, false);
  Grid().UserDragTo(2, 1);
  Grid().UserRelease();
  // The sort runs once the click has been delivered.
  const auto clickHeading = [&](int col) {
    Grid().UserPressColumnHeading(col, false);
    QApplication::processEvents();
  };
  clickHeading(Grid().MaxCols() - 1);
  EXPECT_EQ(window.RetrieveIndex(1), first);
  EXPECT_EQ(host.selected, 1);
  // "Matrix" in the current direction (descending), by text without regard to case.
  Grid().UserPressColumnHeading(matrix, false);
  EXPECT_EQ(host.selected, 1) << "not while the click is delivered";
  QApplication::processEvents();
  EXPECT_EQ(host.selected, matrix);
  EXPECT_EQ(Grid().Text(matrix, 1), "C");
  EXPECT_EQ(Grid().Text(matrix, 41), "B");
  EXPECT_EQ(Grid().Text(matrix, 120), "a");
  // Rows keep their colour through the sort: even solutions are exact.
  for (int r = 1; r <= 120; ++r)
    EXPECT_EQ(Grid().Cell(2, r).fore, window.RetrieveIndex(r) % 2 == 0 ? 0x000000u : 0x808080u) << r;

  // F5 goes back to "Spacing" descending.
  host.log.clear();
  QTest::keyClick(&window.spdSolutions(), Qt::Key_F5);
  EXPECT_EQ(host.log.mid(0, 2), QStringList({"IndexSort 1", "Ascending 0"}));
  EXPECT_EQ(window.RetrieveIndex(1), 107);
}

TEST_F(SolutionsWindow, F5WithoutABatchOrWithAFailingOne) {
  hvtest::RecordingStatus status;
  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_TRUE(host.log.isEmpty());
  // A solution naming a luminaire the batch does not have: the engine refuses.
  auto batch = hvtest::MadeBatch(hv::hvBS3Standard, 0, {{u"A", u"Lamp A", 1}}, {Made{}, Made{.lamp = 4}});
  host.batch = batch;
  QTest::keyClick(&window.spdSolutions(), Qt::Key_F5);
  EXPECT_EQ(Grid().MaxRows(), 0);
  ASSERT_EQ(status.messages.size(), 1u);
  EXPECT_EQ(status.messages[0].second, 1);
  EXPECT_FALSE(status.messages[0].first.isEmpty());
}

TEST_F(SolutionsWindow, PopupToolsFollowTheSelectionAndTheBatch) {
  auto batch = hvtest::Scrambled120();
  Fill(batch);
  Events().MouseDown(hv::widgets::mouse::Right, 0, 5, 5);
  EXPECT_FALSE(host.enabled["ID_CopySolutions"]);
  EXPECT_FALSE(host.enabled["ID_CopyToQuick"]);
  EXPECT_TRUE(host.enabled["ID_PrintSolutions"]);
  EXPECT_TRUE(host.enabled["ID_ExportSolutionsPDF"]);
  EXPECT_FALSE(host.visible["ID_RemoveSolutions"]);
  EXPECT_FALSE(host.visible["ID_AssistantBatch"]);
  EXPECT_TRUE(host.visible["ID_SelectAllSolutions"]);
  EXPECT_EQ(host.log.back(), "Popup ID_SolutionsObject");

  Grid().UserPressRowHeading(3, false);
  ASSERT_TRUE(batch->Recalculate(true).ok());
  Events().MouseDown(hv::widgets::mouse::Right, 0, 5, 5);
  EXPECT_TRUE(host.enabled["ID_CopySolutions"]);
  EXPECT_TRUE(host.enabled["ID_CopyToQuick"]);
  EXPECT_FALSE(host.enabled["ID_PrintSolutions"]);
  EXPECT_FALSE(host.enabled["ID_ExportSolutionsPDF"]);
  // The left button opens nothing.
  host.log.clear();
  Events().MouseDown(hv::widgets::mouse::Left, 0, 5, 5);
  EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(SolutionsWindow, DoubleClickConvertsOnlyOneWholeRow) {
  Fill(hvtest::Scrambled120());
  host.log.clear();
  Grid().UserPressCell(2, 2, false, false);
  Events().DoubleClicked(2, 2);
  Grid().UserPressRowHeading(2, false);
  Grid().UserPressRowHeading(4, true);
  Events().DoubleClicked(2, 2);
  EXPECT_TRUE(host.log.isEmpty());
  Grid().UserPressRowHeading(4, false);
  Events().DoubleClicked(2, 4);
  EXPECT_EQ(host.log, QStringList({"BatchToQuick"}));
}

TEST_F(SolutionsWindow, ActivationSelectsTheSolutionsNodeUnlessTheTreeDidIt) {
  window.Activate();
  EXPECT_EQ(host.log, QStringList({"FindNode SOL", "SelectNode 0 SOL"}));
  host.log.clear();
  window.UserActivate = false;
  window.Activate();
  EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(SolutionsWindow, SelectAllCopiesTheHeaderAndTheShownRows) {
  host.maxIterations = 2;
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionIL, 0).ok());
  Fill(hvtest::MadeBatch(hv::hvBS3Standard, 0, {{u"M1", u"First", 1000}},
                         {Made{.spacing = 30, .height = 8, .eMin = 2, .eAve = 10},
                          Made{.spacing = 40, .height = 10, .eMin = 1, .eAve = 7},
                          Made{.spacing = 20, .height = 6, .eMin = 3, .eAve = 12}}));
  window.SelectAll();
  window.Copy();
  // Hidden columns (index, description) and the row beyond the limit stay out.
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Spacing\tHeight\tInc\tO/H\tEMin\tEAve\tMatrix\tFlux (klm)\tMF\n"
            "40.000\t10.00\t0.0\t0.000\t1\t7\tM1\t1000.0\t0.80\n"
            "30.000\t8.00\t0.0\t0.000\t2\t10\tM1\t1000.0\t0.80\n");
}

TEST_F(SolutionsWindow, TheGridFillsTheWindowAboveThePanel) {
  window.show();
  window.resize(400, 300);
  const int panel = window.pnlDescription().height();
  EXPECT_GT(panel, 0);
  EXPECT_EQ(window.spdSolutions().geometry(), QRect(0, 0, 400, 300 - panel));
  EXPECT_EQ(window.pnlDescription().geometry(), QRect(0, 300 - panel, 400, panel));
  window.resize(400, panel);
  EXPECT_EQ(window.spdSolutions().pos(), QPoint(0, 0));
  EXPECT_LT(window.spdSolutions().width(), 10);  // 100 twips
  // The user cannot close it.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
}

// A dozen solutions of two luminaires, a third of them needing the tolerance.
std::shared_ptr<hv::StandardBatch> DozenSolutions() {
  std::vector<Made> made;
  for (int i = 0; i < 12; ++i)
    made.push_back({.spacing = 25.0f + 2.5f * static_cast<float>(i),
                    .height = 8.0f + static_cast<float>(i % 3),
                    .lamp = i % 2,
                    .exact = i % 3 != 1,
                    .eMin = 4.0f + 0.3f * static_cast<float>(i),
                    .eAve = 11.0f + 0.4f * static_cast<float>(i),
                    .lAve = 1.0f + 0.05f * static_cast<float>(i),
                    .uo = 40.0f + static_cast<float>(i),
                    .ti = 8.0f + 0.5f * static_cast<float>(i)});
  return hvtest::MadeBatch(hv::hvCEN2004Standard, hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI,
                           {{u"K-101", u"Road lantern 70 W", 6600}, {u"K-250", u"Road lantern 150 W", 14500}}, made);
}

// The window active, its list with the focus its window gave it: every
// solution's values show.
TEST_F(SolutionsWindow, PictureOfADozenRowsSomeGrey) {
  Fill(DozenSolutions());
  window.resize(820, 360);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.setFocus(Qt::ActiveWindowFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(window.spdSolutions().hasFocus());
  hvtest::PictureNeeds needs;
  needs.cellsOf = {&window.spdSolutions()};
  hvtest::SavePicture(window, "solutions_window.png", needs);
}

// Each way the focus comes to the list, through the window's focus proxy
// among them, with and without a current cell: every solution shows.
TEST_F(SolutionsWindow, TheSolutionsShowWhateverBringsTheFocus) {
  Fill(DozenSolutions());
  window.resize(820, 360);
  window.show();
  hv::widgets::SpreadGrid& grid = window.spdSolutions();
  ASSERT_EQ(hvtest::focus_rows_detail::ProxyHolder(grid), &window);
  hvtest::ExpectRowsShownWhateverTheFocus(grid, {}, hvtest::TabBefore::None);
  hvtest::ExpectCellsShown(grid, hvtest::OnScreen(window));
}

// A right click on the number of a row other than the one chosen chooses
// that row whole before the menu comes: Copy to the quick project takes the
// row under the pointer. A right click inside the chosen row keeps it.
TEST_F(SolutionsWindow, ARightClickOnARowNumberChoosesThatRow) {
  Fill(DozenSolutions());
  window.resize(820, 360);
  window.show();
  hv::widgets::SpreadGrid& grid = window.spdSolutions();
  Grid().UserPressRowHeading(2, false);
  QHeaderView& numbers = *grid.verticalHeader();
  const QPoint fifth(numbers.width() / 2, numbers.sectionViewportPosition(4) + numbers.sectionSize(4) / 2);
  host.log.clear();
  QTest::mouseClick(numbers.viewport(), Qt::RightButton, {}, fifth);
  EXPECT_EQ(Grid().SelectedWholeRow(), 5);
  EXPECT_EQ(Grid().ActiveRow(), 5);
  EXPECT_TRUE(host.enabled["ID_CopyToQuick"]);
  EXPECT_EQ(host.log.back(), "Popup ID_SolutionsObject");
  // Inside the row chosen, on a cell: the row stays chosen.
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(4, 1)).center());
  EXPECT_EQ(Grid().SelectedWholeRow(), 5);
}

// 12,000 BS3 solutions whose spacings are 1 to 12,000 m in a scrambled order:
// solution i has spacing (7919 i mod 12,000) + 1 (7919 is prime to 12,000),
// so that the list is long enough to be made and sorted on a job.
std::shared_ptr<hv::StandardBatch> Scrambled12000() {
  std::vector<Made> made(12000);
  for (int i = 0; i < 12000; ++i) made[static_cast<std::size_t>(i)].spacing = static_cast<float>(7919 * i % 12000 + 1);
  return hvtest::MadeBatch(hv::hvBS3Standard, 0, {{u"M1", u"First", 1000}}, made);
}

// Cancels the job window named `name` once it shows, from its own loop.
class CancelOnShow : public QObject {
 public:
  explicit CancelOnShow(const char* name) : name_(name) { qApp->installEventFilter(this); }
  ~CancelOnShow() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(name_)) {
      ++shows;
      auto* window = static_cast<QWidget*>(watched);
      QTimer::singleShot(0, window, [window] { window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    }
    return false;
  }
  int shows = 0;

 private:
  const char* name_;
};

// A list long enough is made, measured and sorted on a job: it shows what a
// short one would (the spacings in order, the widths its texts need); a
// Cancel of its sort leaves the order, and a Cancel of its making leaves the
// columns without rows and says so. The jobs wait for the Cancel, so that
// their windows show whatever the machine's speed.
TEST_F(SolutionsWindow, ALongListIsMadeAndSortedOnAJobWhoseCancelKeepsOrSaysWhatItLeft) {
  hvtest::RecordingStatus status;
  host.window = &window;
  Fill(Scrambled12000());
  ASSERT_EQ(Grid().MaxRows(), 12000);
  // Spacing descending: row r shows 12,001 - r, which solution i holds when
  // 7919 i = 12,000 - r (mod 12,000); 7919 x 1679 = 1 (mod 12,000).
  const auto solutionOf = [](int spacing) { return static_cast<std::int32_t>(1679LL * (spacing - 1) % 12000); };
  for (int r = 1; r <= 12000; r += 997) {
    EXPECT_EQ(Grid().Text(1, r), QString::number(12001 - r) + QStringLiteral(".000")) << r;
    EXPECT_EQ(window.RetrieveIndex(r), solutionOf(12001 - r)) << r;
  }
  hv::widgets::SpreadGrid& grid = window.spdSolutions();
  // Within the pixel a width shown is rounded to.
  for (int c = 1; c <= Grid().MaxCols(); ++c) EXPECT_NEAR(Grid().ColumnWidth(c), 1.1 * grid.WidestTextWidth(c), 15.0) << c;
  EXPECT_NEAR(Grid().ColumnWidth(1), 1.1 * grid.TextWidth(QStringLiteral("12000.000")), 15.0);
  window.Sort(1, true);
  EXPECT_EQ(Grid().Text(1, 1), "1.000");
  EXPECT_EQ(Grid().Text(1, 12000), "12000.000");
  EXPECT_EQ(window.RetrieveIndex(1), 0);

  {
    CancelOnShow cancel("frmSortProgress");
    hv::widgets::HoldWorkUntilStopped(true);
    window.Sort(1, false);
    hv::widgets::HoldWorkUntilStopped(false);
    EXPECT_EQ(cancel.shows, 1);
    EXPECT_EQ(Grid().Text(1, 1), "1.000");
    EXPECT_EQ(window.RetrieveIndex(12000), solutionOf(12000));
  }
  {
    CancelOnShow cancel("frmListProgress");
    hv::widgets::HoldWorkUntilStopped(true);
    EXPECT_EQ(window.FillAll(host.batch), hv::Code::S_FALSE);
    hv::widgets::HoldWorkUntilStopped(false);
    EXPECT_EQ(cancel.shows, 1);
    EXPECT_EQ(Grid().MaxRows(), 0);
    EXPECT_EQ(Grid().Text(1, 0), "Spacing");
    EXPECT_EQ(window.windowTitle(), "Available Solutions");
    ASSERT_FALSE(status.messages.empty());
    EXPECT_EQ(status.messages.back().first, "the list of solutions was left empty: F5 in the list fills it");
  }
  // F5 fills it.
  QTest::keyClick(&grid, Qt::Key_F5);
  EXPECT_EQ(Grid().MaxRows(), 12000);
  EXPECT_EQ(Grid().Text(1, 1), "12000.000");
}

}  // namespace
