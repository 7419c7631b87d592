// The report viewer and the preview window on the three-page fixture.
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

#include "output_fixture.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/desktop.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/picture_check.h"

namespace hv::report {
namespace {

using test::MakeOutputFixture;

// Drives the report viewer and its preview window with a fixture report of three pages. The test
// class owns one viewer, counts its completions and collects its error texts; HandOver gives it a
// report and lets pending events run, and Press sends it a key. The tests then read the viewer's
// state: current page, page rectangles, zoom, cached pages and shown document. The preview tests
// at the end open a window around such a viewer and check its contents list, its size and a
// cancelled run.
class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    // The size is fixed by hand because the page rectangles in the zoom and grid tests are
    // measured against the view.
    viewer.resize(640, 520);
    QObject::connect(&viewer, &ReportViewer::documentComplete, [this] { ++completed; });
    // The cancel flag comes by reference, so the handler can answer while the signal is being
    // raised. True tells the viewer that the host deals with the error and no message of its own
    // is needed.
    QObject::connect(&viewer, &ReportViewer::error, [this](const QString& text, bool& cancel) {
      errors << text;
      cancel = cancelErrors;
    });
  }

  void HandOver(ReportPtr<> report = MakeOutputFixture(), const RunOptions& options = {}) {
    viewer.SetReport(std::move(report), options);
    // The completion arrives only after SetReport has returned, so without this the counter would
    // still be 0.
    QCoreApplication::processEvents();
  }

  void Press(Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key before it returns and needs no focus, so a test can check the
    // page at once.
    QApplication::sendEvent(&viewer, &event);
  }

  ReportViewer viewer;
  int completed = 0;
  QStringList errors;
  bool cancelErrors = false;
};

TEST_F(ViewerTest, AHandOverCompletesOnceAfterTheCallReturned) {
  viewer.SetReport(MakeOutputFixture());
  // The pages are already there when the call returns; only the notice of completion is still to
  // come.
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(viewer.PageCount(), 3);
  EXPECT_EQ(viewer.CurrentPage(), 0);
  QCoreApplication::processEvents();
  // A second pass gives a wrongly repeated completion the chance to show in the count.
  QCoreApplication::processEvents();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(errors.isEmpty());
  ASSERT_TRUE(viewer.ReportSource());
  EXPECT_EQ(viewer.ReportSource()->Title(), QString::fromLatin1(test::kFixtureTitle));
}

TEST_F(ViewerTest, PagingKeysMoveTheCurrentPageAfterTheyAreReported) {
  HandOver();
  std::vector<std::pair<int, int>> reported;  // key code, current page when reported
  QObject::connect(&viewer, &ReportViewer::keyDown,
                   [&](int& code, int) { reported.emplace_back(code, viewer.CurrentPage()); });
  const struct {
    Qt::Key key;
    int code;
    int page;  // after the key
  } steps[] = {
      {Qt::Key_PageDown, 34, 1}, {Qt::Key_End, 35, 2},  {Qt::Key_PageDown, 34, 2}, {Qt::Key_Space, 32, 2},
      {Qt::Key_Left, 37, 2},     {Qt::Key_Home, 36, 0}, {Qt::Key_PageUp, 33, 0},
  };
  int before = viewer.CurrentPage();
  for (const auto& step : steps) {
    Press(step.key);
    ASSERT_FALSE(reported.empty());
    // The handler must have seen the page left by the previous step. Page Down is reported on page
    // 0 and moves to 1, then End is reported on 1 and moves to 2. Page Down on the last page,
    // Space and Left are reported too but move nothing.
    EXPECT_EQ(reported.back(), std::make_pair(step.code, before)) << step.code;
    EXPECT_EQ(viewer.CurrentPage(), step.page) << step.code;
    before = viewer.CurrentPage();
  }
}

TEST_F(ViewerTest, AKeyDiscardedByItsHandlerMovesNothing) {
  HandOver();
  // The code is passed by reference, and setting it to 0 tells the viewer to drop the key.
  QObject::connect(&viewer, &ReportViewer::keyDown, [](int& code, int) { code = 0; });
  Press(Qt::Key_End);
  EXPECT_EQ(viewer.CurrentPage(), 0);
}

TEST_F(ViewerTest, TheCurrentPageIsSetWithinTheRunOnly) {
  HandOver();
  EXPECT_TRUE(viewer.SetCurrentPage(2));
  EXPECT_EQ(viewer.CurrentPage(), 2);
  // Pages count from 0, so 3 is the first number past a run of three pages.
  for (int outside : {3, -1, 100}) {
    EXPECT_FALSE(viewer.SetCurrentPage(outside));
    EXPECT_EQ(viewer.CurrentPage(), 2);
  }
}

TEST_F(ViewerTest, ZoomShowsTheWholePageOrFillsTheWidth) {
  HandOver();
  const QRect view = viewer.viewport()->rect();
  ASSERT_TRUE(viewer.SetZoom(kZoomWholePage));
  ASSERT_EQ(viewer.PageRects().size(), 1u);
  EXPECT_TRUE(view.contains(viewer.PageRects()[0]));
  ASSERT_TRUE(viewer.SetZoom(kZoomPageWidth));
  const QRect wide = viewer.PageRects()[0];
  // One gap stays free on either side of the page; the tolerance of one pixel allows for rounding.
  EXPECT_NEAR(wide.width(), view.width() - 2 * kPageGap, 1);
  EXPECT_EQ(wide.left(), kPageGap);
  EXPECT_GT(wide.height(), view.height());  // taller than the view: scrolled
  for (int refused : {0, -3, 5, 801}) {
    EXPECT_FALSE(viewer.SetZoom(refused)) << refused;
    // A refused value leaves the last accepted zoom in force.
    EXPECT_EQ(viewer.Zoom(), kZoomPageWidth);
  }
}

TEST_F(ViewerTest, AtRealSizeTheRuleLiesWhereThePageModelPutsIt) {
  HandOver();
  ASSERT_TRUE(viewer.SetZoom(100));
  viewer.resize(1000, 400);
  const QImage shot = viewer.viewport()->grab().toImage();
  // Picture and rectangle are both taken after the resize, so the pixel coordinates below belong
  // to the same layout.
  const QRect page = viewer.PageRects()[0];
  const double perTwipX = 1.0 / widgets::ScreenTwipsPerPixelX();
  const double perTwipY = 1.0 / widgets::ScreenTwipsPerPixelY();
  // Converts a point 3000 twips into the page to screen pixels. At 15 twips a pixel that is 200
  // pixels from the page's left edge.
  const int x = page.left() + static_cast<int>(3000 * perTwipX);
  const int row = page.top() + static_cast<int>(test::kRuleTop * perTwipY);
  const auto grey = [&](int y) { return qGray(shot.pixel(x, y)); };
  EXPECT_LT(grey(row), 128) << "the rule at row " << row;
  // Light rows five pixels above and below the dark one show a thin rule in its place, not a
  // filled area that happens to cover it.
  EXPECT_GT(grey(row - 5), 200);
  EXPECT_GT(grey(row + 5), 200);
}

TEST_F(ViewerTest, AGridOfPagesAndOnePageRaiseTheirViewStates) {
  HandOver();
  std::vector<int> states;
  QObject::connect(&viewer, &ReportViewer::viewState, [&](int state) { states.push_back(state); });
  // The grid has room for six pages, but only pages that exist get a rectangle.
  viewer.ShowMultiplePages(2, 3);
  EXPECT_EQ(viewer.PageRects().size(), 3u);  // the run has three pages
  for (const QRect& r : viewer.PageRects()) EXPECT_TRUE(viewer.viewport()->rect().contains(r));
  (void)viewer.viewport()->grab();
  EXPECT_EQ(viewer.CachedPages(), 3);
  viewer.ShowSinglePage();
  EXPECT_EQ(viewer.PageRects().size(), 1u);
  // State 1 announces the grid and 0 the single page, each raised once.
  EXPECT_EQ(states, (std::vector<int>{1, 0}));
  // A new scale paints afresh: only the page in view is kept.
  (void)viewer.viewport()->grab();
  EXPECT_EQ(viewer.CachedPages(), 1);
}

TEST_F(ViewerTest, EmptyingRemovesEveryPageAndReleasesTheReport) {
  auto report = MakeOutputFixture();
  bool released = false;
  // The handler is set before the hand-over takes the report away; the flag stays here and can be
  // read after the report is gone.
  report->events.terminate = [&] { released = true; };
  HandOver(std::move(report));
  viewer.Clear();
  EXPECT_TRUE(released);
  EXPECT_EQ(viewer.PageCount(), 0);
  EXPECT_EQ(viewer.ReportSource(), nullptr);
  EXPECT_EQ(viewer.ShownDocument(), nullptr);
  EXPECT_TRUE(viewer.PageRects().empty());
  // With no pages left, even page 0 is out of range.
  EXPECT_FALSE(viewer.SetCurrentPage(0));
}

TEST_F(ViewerTest, ARunThatFailsRaisesTheErrorAndNoCompletion) {
  RunOptions noPages;
  // A limit of no pages at all makes an otherwise good report fail.
  noPages.maxPages = 0;
  cancelErrors = true;  // the host handles it: no message of the viewer's own
  HandOver(MakeOutputFixture(), noPages);
  EXPECT_EQ(completed, 0);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(viewer.PageCount(), 0);

  cancelErrors = false;
  hv::testing::ScriptedPresenter presenter;
  // The answer has to be ready before the hand-over, because the viewer now shows its own message
  // while handling the error.
  presenter.AnswerMessage(widgets::MessageAnswer::Ok);
  HandOver(MakeOutputFixture(), noPages);
  EXPECT_EQ(errors.size(), 2);
  // The viewer's message must carry the same text that the signal reported.
  EXPECT_TRUE(presenter.Last<widgets::MessageRequest>().text.contains(errors.back()));
  EXPECT_EQ(completed, 0);
}

TEST_F(ViewerTest, PrintingAndPdfOutputUseTheShownRun) {
  auto report = MakeOutputFixture();
  int runs = 0;
  report->events.reportStart = [&] { ++runs; };
  HandOver(std::move(report));
  hvtest::TempFolder folder;
  viewer.Printer().setOutputFileName(QString::fromStdString(folder.File("printed.pdf")));
  // QPrinter counts pages from 1, so this range covers the last two of three pages, and the
  // printed file must hold 2.
  viewer.Printer().setFromTo(2, 3);
  const OutputResult printed = viewer.PrintReport(false);
  ASSERT_TRUE(printed.ok) << printed.message.toStdString();
  EXPECT_TRUE(viewer.ExportPdf(QString::fromStdString(folder.File("all.pdf"))).ok);
  // Printing and exporting reuse the document already shown. A second start of the report would
  // raise the count.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(test::PdfInfo(folder.File("printed.pdf"), QStringLiteral("Pages")), QStringLiteral("2"));
}

TEST_F(ViewerTest, TheGridOfPagesIsSavedAsAPicture) {
  HandOver();
  viewer.resize(1200, 900);
  viewer.ShowMultiplePages(2, 3);
  hvtest::SavePicture(viewer, "report_viewer_grid.png");
}

// The preview of the fixture's three pages, each page an entry of the
// contents ("Entry 1" ..).
ReportPreview* PreviewWithContents() {
  auto report = MakeOutputFixture();
  Report* master = report.get();
  // The counter is shared with the handler because it runs after this function has returned, when
  // a local number would no longer exist.
  auto entries = std::make_shared<int>(0);
  // Captures a plain pointer, as ownership moves to the preview below. The handler belongs to the
  // report, so it cannot outlive what it points to.
  master->FindBand(QStringLiteral("Detail"))->events.afterPrint = [master, entries] {
    master->AddContentsEntry(QStringLiteral("Entry %1").arg(++*entries));
  };
  return ReportPreview::Open(std::move(report));
}

TEST(ReportPreview, TheContentsListJumpsToAnEntrysPage) {
  ReportPreview* preview = PreviewWithContents();
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isWindow());
  EXPECT_EQ(preview->windowTitle(), QString::fromLatin1(test::kFixtureTitle));
  ASSERT_EQ(preview->Contents().count(), 3);
  EXPECT_FALSE(preview->Contents().isHidden());
  preview->Contents().setCurrentRow(2);
  EXPECT_EQ(preview->Viewer().CurrentPage(), 2);
  // The counter shows pages from 1 while the viewer counts from 0, so page 2 reads as 3 of 3.
  EXPECT_EQ(preview->PageCounter().text(), QStringLiteral("3/3"));
  preview->ZoomChoice().setCurrentIndex(4);
  EXPECT_EQ(preview->Viewer().Zoom(), kZoomWholePage);
  preview->close();  // deletes itself
  QCoreApplication::processEvents();
}

// The contents list shows its entries whatever brings it the focus, with and
// without a current entry.
TEST(ReportPreview, TheContentsShowWhateverBringsTheFocus) {
  ReportPreview* preview = PreviewWithContents();
  ASSERT_TRUE(preview);
  hvtest::ExpectRowsShownWhateverTheFocus(preview->Contents(), "report_preview_focused_contents");
  preview->close();  // deletes itself
  QCoreApplication::processEvents();
}

// A page is taller than a small screen: the window opens inside the screen,
// with room for a title bar, and the page scrolls in it.
TEST(ReportPreview, OpensInsideItsScreen) {
  ReportPreview* preview = ReportPreview::Open(MakeOutputFixture());
  ASSERT_TRUE(preview);
  const QRect room = preview->screen()->availableGeometry();
  // The window keeps to 900 x 1000 and to the screen less 40 each way, whichever is smaller. On a
  // free area of 1280 x 800 the limits would be 900 and 760.
  EXPECT_LE(preview->width(), std::min(900, room.width() - 40));
  EXPECT_LE(preview->height(), std::min(1000, room.height() - 40));
  preview->close();
  QCoreApplication::processEvents();
}

TEST(ReportPreview, ARunCancelledAtItsStartOpensNoWindow) {
  auto report = MakeOutputFixture();
  Report* master = report.get();
  // Cancels from within the run, through a plain pointer because the owning one is moved into
  // Open.
  master->events.reportStart = [master] { master->CancelRun(); };
  const int before = static_cast<int>(QApplication::topLevelWidgets().size());
  EXPECT_EQ(ReportPreview::Open(std::move(report)), nullptr);
  // A null result alone would not reveal a window that was created and left behind, so the
  // top-level widgets are counted before and after.
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), before);
}

}  // namespace
}  // namespace hv::report
