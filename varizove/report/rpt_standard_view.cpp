/*
 * Lays out a report section around a hosted picture and ties the section's events to a viewer that
 * the section owns. Data initialisation gives the viewer a source only when the project is a
 * standard. Formatting then refreshes the viewer, and the paint callback draws it into the
 * control's frame.
 */
#include "varizove/report/rpt_standard_view.h"

#include <QPainter>

#include "controls/viewer/engine_adapter.h"
#include "controls/viewer/viewer.h"
#include "engine/hvcompute.h"
#include "varizove/report/standard_section_support.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using namespace report;

rptStandardView::rptStandardView(SectionContext context)
    : Section(QStringLiteral("rptStandardView"), std::move(context)),
      viewer_(std::make_unique<standardviewer::Viewer>()) {
  AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  Band& detail = AddBand(BandKind::Detail, QStringLiteral("Detail"), 4770);
  auto& title = detail.Add<Label>(QStringLiteral("lblTitle"), 113, 28, 4040, 255);
  title.SetFont(TextFont(QStringLiteral("Arial"), 8.5, true));
  detail.Add<report::Line>(QStringLiteral("Line1")).SetPoints(113, 298, 10233, 298);
  detail.Add<HostedControl>(QStringLiteral("vwStandard"), 1488, 369, 7257, 4280)
      .SetPaint([this](QPainter& painter, const QRect& frame) {
        // The viewer paints in its own surface pixels: scaled into the frame.
        painter.save();
        // Moved before scaling, so the offset counts in page units and is not itself multiplied.
        painter.translate(frame.topLeft());
        painter.scale(frame.width() / double(viewer_->width()), frame.height() / double(viewer_->height()));
        // The result is kept so that the painter is restored on failure too.
        const bool painted = viewer_->Paint(painter).ok();
        painter.restore();
        return painted;
      });

  events.reportStart = [&title] { title.SetCaption(ReportText(301)); };
  events.dataInitialize = [this] {
    if (Project() && Project()->IsAStandard())
      viewer_->Standard(std::make_shared<standardviewer::EngineStandardSource>(standard::StandardOf(*this)));
  };
  detail.events.format = [this] {
    if (!viewer_->Standard()) return;
    if (const Status refreshed = viewer_->Refresh(); refreshed.failed()) throw mdlGlobal::StatusError(refreshed);
  };
}

// Defined here because the header only forward-declares Viewer, and unique_ptr needs the complete
// type to delete it.
rptStandardView::~rptStandardView() = default;

}  // namespace hv::reports
