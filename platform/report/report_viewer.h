// The report viewer: takes a report, runs it into pages and shows them, one
// page or a grid of pages, and prints them or writes them to PDF without
// running the report again. It keeps the report and its pages until it is
// emptied (Clear) or given another report.
//
// Signals, all on the one user-interface thread:
// - documentComplete: once per report handed over whose run gave pages (or
//   was cancelled by the report), queued, so it arrives after the call that
//   handed the report over has returned;
// - error: instead of documentComplete, when the run failed as a whole (gave
//   no pages without being cancelled); unless a handler sets `cancelDisplay`,
//   the viewer shows its own message through the presenter;
// - viewState: 0 after a one-page request, 1 after a grid-of-pages request;
// - keyDown: a key going down, before the viewer acts on it; a handler may
//   set the key code to 0 to discard the key. Page Up, Page Down, End and
//   Home move the current page; other keys leave it alone.
#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QPrinter>

#include <memory>

#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/report/report_output.h"
#include "platform/report/viewer_model.h"

namespace hv::report {

class ReportViewer : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ReportViewer(QWidget* parent = nullptr);
  ~ReportViewer() override;

  // Empties the viewer, then runs `report` and shows its first page.
  void SetReport(ReportPtr<> report, const RunOptions& options = {});
  // The report shown, or none.
  Report* ReportSource() const { return report_.get(); }
  // The run shown, or none.
  const std::shared_ptr<const Document>& ShownDocument() const { return document_; }
  // Removes every page and releases the report.
  void Clear();

  int PageCount() const { return model_.PageCount(); }
  int CurrentPage() const { return model_.CurrentPage(); }
  // Shows the page (counted from 0); a page outside the run is refused.
  bool SetCurrentPage(int page);
  int Zoom() const { return model_.Zoom(); }
  // A percentage of real size at the screen's DPI, kZoomPageWidth or kZoomWholePage.
  bool SetZoom(int zoom);
  ViewLayout Layout() const { return model_.Layout(); }
  void ShowSinglePage();
  void ShowMultiplePages(int rows = 2, int columns = 3);

  // The printer settings: from and to page (both 0 for every page), copies.
  // At construction: A4 and one copy, when a printer is installed.
  QPrinter& Printer() { return printer_; }
  // Prints the shown run's pages of the printer's range, after the print
  // dialog when asked (a cancelled dialog prints nothing and succeeds).
  OutputResult PrintReport(bool showDialog);
  // Writes the shown run to a PDF file.
  OutputResult ExportPdf(const QString& path, PageRange range = {}) const;

  // The pages painted and kept for the present scale (at most kCachedPages).
  int CachedPages() const { return static_cast<int>(cache_.size()); }
  static constexpr int kCachedPages = 12;
  // Where the shown pages are, in viewport pixels.
  std::vector<QRect> PageRects() const;

 signals:
  void documentComplete();
  void error(const QString& description, bool& cancelDisplay);
  void viewState(int state);
  void keyDown(int& keyCode, int shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  ViewGeometry Geometry() const;
  const QImage& PageImage(int page, QSize size, double scale);
  void Relayout();
  void ReportRun(const Document& document);

  ViewerModel model_;
  ReportPtr<> report_;
  std::shared_ptr<const Document> document_;
  QPrinter printer_;
  QCache<int, QImage> cache_;
  double cacheScale_ = 0;
};

}  // namespace hv::report
