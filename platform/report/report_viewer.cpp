/*
 * Runs a report once into a document, then shows, prints and exports that document. SetReport
 * replaces the document together with the model's page count. The model says which pages are
 * shown, LayOutView turns that into frames and a scale, and Relayout fits the scroll bars to them.
 * Painting takes each visible page from a cache of images, which holds for one scale at a time.
 */
#include "platform/report/report_viewer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include "platform/report/page_painter.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/layer_texts.h"
#include "platform/widgets/presenter.h"

namespace hv::report {

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
  // Each image is inserted at a cost of 1, so the maximum cost is a number of pages.
  cache_.setMaxCost(kCachedPages);
  setFocusPolicy(Qt::StrongFocus);
  // Without a printer the settings are left alone; printing then asks for one.
  if (widgets::IsPrinterInstalled()) {
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setCopyCount(1);
  }
}

ReportViewer::~ReportViewer() = default;

// Clearing comes first: a null report leaves the viewer empty, and no cached image of the earlier
// run can stand in for a page of the new one.
void ReportViewer::SetReport(ReportPtr<> report, const RunOptions& options) {
  Clear();
  if (!report) return;
  report_ = std::move(report);
  document_ = RunReport(*report_, options);
  model_.SetPageCount(document_->PageCount());
  Relayout();
  ReportRun(*document_);
}

void ReportViewer::ReportRun(const Document& document) {
  // A run that the report cancelled is no failure, even without pages.
  const bool failed = document.pages.empty() && !document.cancelled;
  QString description;
  if (failed) {
    description = document.errors.empty() ? widgets::LayerTextOf(widgets::LayerText::ReportGaveNoPages)
                                          : document.errors.front().description;
  }
  // Queued: the caller finishes its hand-over before it hears of the outcome.
  QMetaObject::invokeMethod(
      this,
      [this, failed, description] {
        // Captures the outcome and not the document, which another SetReport or Clear may have
        // released by the time this runs.
        if (!failed) {
          emit documentComplete();
          return;
        }
        // Handlers answer through the reference, so they must be connected directly and have
        // returned before the test below.
        bool cancelDisplay = false;
        emit error(description, cancelDisplay);
        if (!cancelDisplay) {
          widgets::ShowMessage(widgets::LayerTextOf(widgets::LayerText::ReportNotRun).arg(description),
                               widgets::LayerTextOf(widgets::LayerText::ReportTitle), widgets::MessageButtons::Ok,
                               widgets::MessageIcon::Error);
        }
      },
      Qt::QueuedConnection);
}

void ReportViewer::Clear() {
  cache_.clear();
  document_.reset();
  report_.reset();
  model_.SetPageCount(0);
  Relayout();
}

bool ReportViewer::SetCurrentPage(int page) {
  const std::vector<int> before = model_.ShownPages();
  if (!model_.SetCurrentPage(page)) return false;
  // Scrolls back to the top only when other pages come into view; a move within the same grid
  // keeps the scroll position.
  if (model_.ShownPages() != before) verticalScrollBar()->setValue(0);
  viewport()->update();
  return true;
}

bool ReportViewer::SetZoom(int zoom) {
  if (!model_.SetZoom(zoom)) return false;
  Relayout();
  return true;
}

void ReportViewer::ShowSinglePage() {
  model_.SetSinglePage();
  Relayout();
  emit viewState(static_cast<int>(ViewLayout::SinglePage));
}

void ReportViewer::ShowMultiplePages(int rows, int columns) {
  model_.SetMultiplePages(rows, columns);
  Relayout();
  emit viewState(static_cast<int>(ViewLayout::MultiplePages));
}

OutputResult ReportViewer::PrintReport(bool showDialog) {
  if (!document_) return {false, QStringLiteral("No report is shown.")};
  // Only the native format needs a printer; with PDF set as the output format, printing goes on
  // without one.
  if (printer_.outputFormat() == QPrinter::NativeFormat && !widgets::IsPrinterInstalled())
    return {false, QStringLiteral("No printer is installed.")};
  // A cancelled dialog returns the default result, whose `ok` is true.
  if (showDialog && !AskPrintSettings(printer_, PageCount(), this)) return {};
  return PrintDocument(*document_, printer_, {printer_.fromPage(), printer_.toPage()});
}

OutputResult ReportViewer::ExportPdf(const QString& path, PageRange range) const {
  if (!document_) return {false, QStringLiteral("No report is shown.")};
  return WritePdf(*document_, path, range);
}

// Worked out anew on each call from the model, the paper and the viewport, so there is no stored
// geometry to keep up to date.
ViewGeometry ReportViewer::Geometry() const {
  const QSizeF paper = document_ ? document_->pageSize : QSizeF();
  return LayOutView(model_, paper, viewport()->size(), widgets::ScreenTwipsPerPixelX());
}

std::vector<QRect> ReportViewer::PageRects() const {
  std::vector<QRect> rects = Geometry().frames;
  for (QRect& r : rects) r.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  return rects;
}

void ReportViewer::Relayout() {
  const ViewGeometry g = Geometry();
  const QSize view = viewport()->size();
  // The range is what the content exceeds the view by: content 1500 high in a view of 900 scrolls
  // from 0 to 600, and content that fits gives 0.
  horizontalScrollBar()->setRange(0, std::max(0, g.content.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, g.content.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  viewport()->update();
}

// The cache owns the image: use the reference at once, as a later call may evict it.
const QImage& ReportViewer::PageImage(int page, QSize size, double scale) {
  // Images are keyed by page number alone, so those of another scale have to go.
  if (scale != cacheScale_) {
    cache_.clear();
    cacheScale_ = scale;
  }
  if (const QImage* cached = cache_.object(page)) return *cached;
  auto* image = new QImage(size, QImage::Format_RGB32);
  image->fill(Qt::white);
  {
    // In its own block so that the painter has finished with the image before it is cached and
    // drawn.
    QPainter painter(image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintPage(painter, document_->pages[static_cast<std::size_t>(page)], scale);
  }
  cache_.insert(page, image, 1);
  return *cache_.object(page);
}

void ReportViewer::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
  if (!document_) return;
  const ViewGeometry g = Geometry();
  const std::vector<int> shown = model_.ShownPages();
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRect visible = viewport()->rect();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Frame i belongs to shown page i. Frames are in content coordinates, and the scroll offset
    // brings them into the viewport.
    const QRect slot = g.frames[i].translated(-scroll);
    if (!slot.intersects(visible)) continue;  // only what can be seen is painted
    painter.fillRect(slot.translated(3, 3), QColor(64, 64, 64));
    painter.drawImage(slot.topLeft(), PageImage(shown[i], slot.size(), g.scale));
    if (model_.Layout() == ViewLayout::MultiplePages && shown[i] == model_.CurrentPage()) {
      painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
      painter.drawRect(slot.adjusted(-2, -2, 1, 1));
    }
  }
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

// Painting reads the scroll bars itself, so a scroll needs no more than a repaint.
void ReportViewer::scrollContentsBy(int, int) { viewport()->update(); }

void ReportViewer::keyPressEvent(QKeyEvent* event) {
  int code = widgets::KeyCode(*event);
  // A handler may delete the viewer, for instance by closing its window; after that no member may
  // be touched.
  const QPointer<ReportViewer> alive(this);
  emit keyDown(code, widgets::ShiftState(event->modifiers()));
  if (!alive) return;
  if (code == 0) {
    event->accept();
    return;
  }
  if (const auto page = model_.PageForKey(code)) {
    SetCurrentPage(*page);
    event->accept();
    return;
  }
  // Keys for which the model names no page go to the base class, which scrolls on the arrow keys.
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace hv::report
