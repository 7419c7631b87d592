/*
 * Keeps a report's bands sorted by kind, looks bands and controls up by name, and shields callers
 * from errors in the initialize and terminate hooks. What concerns a run goes through `engine_`;
 * while that is null, cancelling and contents entries do nothing.
 */
#include "platform/report/report.h"

#include <algorithm>
#include <exception>

#include "platform/report/fonts.h"
#include "platform/report/run_engine.h"
#include "platform/widgets/layer_texts.h"

namespace hv::report {

Band::Band(BandKind kind, QString name, int height) : kind_(kind), name_(std::move(name)), height_(height) {}

Control* Band::Find(const QString& name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  return nullptr;
}

// The hook runs before the delete, so it still finds the bands and controls. Its errors must end
// here: one leaving a noexcept function would end the program.
void ReportDeleter::operator()(Report* report) const noexcept {
  if (!report) return;
  if (report->events.terminate) {
    try {
      report->events.terminate();
    } catch (...) {
      // No run is left to hold the error.
    }
  }
  delete report;
}

Report::Report(QString name) : name_(std::move(name)) {}
Report::~Report() = default;

void Report::RaiseInitialize() {
  if (!events.initialize) return;
  try {
    events.initialize();
  } catch (const std::exception& e) {
    initializeErrors_.push_back(QString::fromUtf8(e.what()));
  } catch (...) {
    initializeErrors_.push_back(widgets::LayerTextOf(widgets::LayerText::UnknownError));
  }
}

// Inserts before the first band of a greater kind, so equal kinds keep the order they were added
// in: with kinds 1, 3, 3, 5, another 3 goes in at index 3. The reference outlives later
// insertions, since the vector moves only pointers.
Band& Report::AddBand(BandKind kind, const QString& name, int height) {
  const auto after = std::find_if(bands_.begin(), bands_.end(), [&](const auto& band) { return band->Kind() > kind; });
  return **bands_.insert(after, std::make_unique<Band>(kind, name, height));
}

Band* Report::FindBand(const QString& name) const {
  for (const auto& band : bands_) {
    if (band->Name() == name) return band.get();
  }
  return nullptr;
}

Control* Report::FindControl(const QString& name) const {
  for (const auto& band : bands_) {
    if (Control* control = band->Find(name)) return control;
  }
  return nullptr;
}

// Hidden bands count too.
int Report::DesignedHeight() const {
  int height = 0;
  for (const auto& band : bands_) {
    if (band->Kind() != BandKind::PageHeader && band->Kind() != BandKind::PageFooter) height += band->Height();
  }
  return height;
}

void Report::CancelRun() {
  if (engine_) engine_->Cancel();
}

void Report::AddContentsEntry(const QString& text) {
  if (engine_) engine_->AddContentsEntry(text);
}

double Report::MeasureText(const QString& text, const TextFont& font) const {
  return engine_ ? engine_->Measurer().Width(text, font) : DefaultMeasurer()->Width(text, font);
}

}  // namespace hv::report
