// The main window's answers to its project's and its batch's events, and the
// validation question before a calculating mode. Events not answered here
// keep the base class's unanswered reply and their arguments untouched.
#pragma once

#include <QPointer>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "engine/project/project_events.h"
#include "engine/standards/standard_batch.h"

class QWidget;

namespace hv {
class Project;
}

namespace varizove {

class frmStatus;

// masterBatch: the search's progress in the progress window.
class BatchEventSink : public hv::IStandardBatchEvents_ {
 public:
  // `window` is the progress window shown by the search start (may be null);
  // `abortCalculation` and `startTime` (ms since the epoch) are the main
  // window's. `now` gives the current time in ms since the epoch.
  BatchEventSink(std::function<frmStatus*()> window, const bool& abortCalculation,
                 const qint64& startTime, std::function<qint64()> now = {});

  // The remaining time and the bar; pending window events run, so a click
  // on Cancel since the last event comes back in Cancel.
  hv::Status Progress(std::int32_t Current, std::int32_t Percent, bool& Cancel) override;

 private:
  std::function<frmStatus*()> window_;
  const bool& abortCalculation_;
  const qint64& startTime_;
  std::function<qint64()> now_;
};

// masterProject while a mode switch calculates: the grid and glare passes
// percent in the progress window; pending window events run, so a click on
// its Cancel since the last event comes back in Cancel.
class CalculationProgressSink : public hv::IProjectEvent_ {
 public:
  CalculationProgressSink(frmStatus* window, const bool& abortCalculation)
      : window_(window), abortCalculation_(abortCalculation) {}
  hv::Status Progress(std::int32_t CurrentGrid, std::int32_t CurrentConfiguration, std::int32_t CurrentLuminaire,
                      std::int32_t Percent, bool& Cancel) override;
  hv::Status Progress2(std::int32_t CurrentObserver, std::int32_t CurrentConfiguration,
                       std::int32_t CurrentDirection, std::int32_t Percent, bool& Cancel) override;

 private:
  hv::Status Show(std::int32_t Percent, bool& Cancel);
  frmStatus* window_;
  const bool& abortCalculation_;
};

// masterProject: grid names, the end of a calculation and the road drawing.
class ProjectEventSink : public hv::IProjectEvent_ {
 public:
  explicit ProjectEventSink(std::weak_ptr<hv::Project> project);

  // The name of a standard project's grid in the interface's language; an
  // index without a name keeps the engine's default.
  hv::Status StandardGridDescription(std::int32_t IndexGrid, hv::Text& Description) override;
  // The default mouse pointer again.
  hv::Status Terminate() override;
  // The road's rectangles among the project's shapes; Valide is left alone.
  hv::Status ValidateAfterGenerate(bool& Valide) override;

 private:
  std::weak_ptr<hv::Project> project_;
};

// Validates `project` and, when something was found, asks through the
// messages dialog: true to go on into the mode. A refusal of the engine met
// during the validation is the answer, with no dialog.
[[nodiscard]] hv::Result<bool> ConfirmProjectValidation(const hv::Project& project, QWidget* owner);

}  // namespace varizove
