/*
 * Joins a report viewer, a row of buttons and a contents list into one window. The viewer holds
 * the document and the current page; the counter and the arrow buttons take their state from it,
 * so a move is followed by Refresh. Open builds the window, has Load run the report, and shows the
 * window only when the run was not cancelled.
 */
#include "platform/report/report_preview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/report_viewer.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/presenter.h"

namespace hv::report {

namespace {
// What a window manager's title bar and borders take around a window.
constexpr int kFrameRoom = 40;
}  // namespace

// The widgets start without a parent; the layouts and the splitter below make them children of
// this window, which then deletes them.
ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent, Qt::Window),
      viewer_(new ReportViewer),
      previous_(new QToolButton),
      next_(new QToolButton),
      counter_(new QLabel),
      zoom_(new QComboBox),
      contents_(new QListWidget) {
  hv::widgets::TabPassesList(*contents_);
  previous_->setArrowType(Qt::LeftArrow);
  previous_->setToolTip(QStringLiteral("Previous page"));
  next_->setArrowType(Qt::RightArrow);
  next_->setToolTip(QStringLiteral("Next page"));
  // In the order of kZooms, as an entry's index picks its zoom there. Filled before the signal is
  // connected, so selecting the first entry here does not reach the viewer.
  zoom_->addItems({QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("Page width"),
                   QStringLiteral("Whole page")});
  auto* print = new QPushButton(QStringLiteral("Print..."));

  auto* bar = new QHBoxLayout;
  bar->addWidget(previous_);
  bar->addWidget(counter_);
  bar->addWidget(next_);
  bar->addWidget(zoom_);
  bar->addStretch();
  bar->addWidget(print);
  auto* split = new QSplitter;
  split->addWidget(contents_);
  split->addWidget(viewer_);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);
  // A page's height where the screen has room; on a smaller screen the
  // window fits it whole, title bar and frame included, and the page scrolls.
  QSize wanted(900, 1000);
  if (const QScreen* screen = this->screen())
    wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(kFrameRoom, kFrameRoom));
  resize(wanted);

  connect(previous_, &QToolButton::clicked, this, [this] {
    viewer_->SetCurrentPage(viewer_->CurrentPage() - 1);
    Refresh();
  });
  connect(next_, &QToolButton::clicked, this, [this] {
    viewer_->SetCurrentPage(viewer_->CurrentPage() + 1);
    Refresh();
  });
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index 3, "Page width", gives kZooms[3], which is -1. The index is -1 when nothing is chosen.
    if (index >= 0 && index < static_cast<int>(std::size(kZooms))) (void)viewer_->SetZoom(kZooms[index]);
  });
  connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
    const auto& document = viewer_->ShownDocument();
    // The row is -1 when no entry is current, which can happen when Load clears the list.
    if (!document || row < 0 || row >= static_cast<int>(document->contents.size())) return;
    viewer_->SetCurrentPage(document->contents[static_cast<std::size_t>(row)].pageIndex);
    Refresh();
  });
  connect(print, &QPushButton::clicked, this, &ReportPreview::Print);
  hv::widgets::ClosesOnEscape(*this);
  connect(viewer_, &ReportViewer::keyDown, this, [this](int&, int) {
    // The viewer moves after its key event: refresh once it has.
    QMetaObject::invokeMethod(this, &ReportPreview::Refresh, Qt::QueuedConnection);
  });
  connect(viewer_, &ReportViewer::documentComplete, this, &ReportPreview::Refresh);
}

ReportPreview* ReportPreview::Open(ReportPtr<> report, const RunOptions& options, QWidget* parent) {
  auto* preview = new ReportPreview(parent);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->Load(std::move(report), options);
  const auto& document = preview->viewer_->ShownDocument();
  if (!document || document->cancelled) {
    // Deleted directly: a window that was never shown is not closed either, so WA_DeleteOnClose
    // would not free it.
    delete preview;
    return nullptr;
  }
  // Closed, the preview gives the keys back to the window it was opened
  // from, once the window system has taken them from the preview.
  if (QWidget* owner = parent ? parent->window() : nullptr)
    connect(preview, &QObject::destroyed, owner, [owner] {
      // `owner` is the context of both the connection and the timer, so neither calls into an
      // owner that has gone first.
      QTimer::singleShot(0, owner, [owner] {
        if (owner->isVisible() && !owner->isActiveWindow()) owner->activateWindow();
      });
    });
  preview->show();
  return preview;
}

void ReportPreview::Load(ReportPtr<> report, const RunOptions& options) {
  // Read before the report is moved into the viewer, which leaves `report` empty.
  setWindowTitle(report ? report->Title() : QString());
  viewer_->SetReport(std::move(report), options);
  contents_->clear();
  if (const auto& document = viewer_->ShownDocument()) {
    for (const ContentsEntry& entry : document->contents) contents_->addItem(entry.text);
  }
  // A run without contents entries shows its pages alone.
  contents_->setVisible(contents_->count() > 0);
  Refresh();
}

// The viewer counts pages from 0 and the counter from 1: page 0 of 5 reads 1/5 with "previous"
// off, and page 4 reads 5/5 with "next" off.
void ReportPreview::Refresh() {
  const int count = viewer_->PageCount();
  counter_->setText(count == 0 ? QString() : QStringLiteral("%1/%2").arg(viewer_->CurrentPage() + 1).arg(count));
  previous_->setEnabled(viewer_->CurrentPage() > 0);
  next_->setEnabled(viewer_->CurrentPage() + 1 < count);
}

void ReportPreview::Print() {
  // Back to all pages, so that a range chosen for an earlier print does not carry over.
  viewer_->Printer().setFromTo(0, 0);
  // A cancelled dialog comes back as a success and so shows no message.
  if (const OutputResult printed = viewer_->PrintReport(true); !printed) {
    widgets::ShowMessage(printed.message, windowTitle(), widgets::MessageButtons::Ok, widgets::MessageIcon::Error);
  }
}

}  // namespace hv::report
