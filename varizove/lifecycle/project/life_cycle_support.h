// Small helpers the life cycle's procedures share.
#pragma once

#include <QString>

#include <memory>

#include "engine/hvcompute.h"
#include "platform/cad/dxf.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

inline constexpr std::int32_t kBrandName = 51;
// "CAD File not found or corrupted": a project that names no drawing file
// where one goes.
inline constexpr std::int32_t kCadFileNotFound = 6103;

inline QString BrandName() { return mdlGlobal::BrandText(kBrandName); }

// The project's standard road and batch; a failure is thrown.
inline std::shared_ptr<hv::StandardProject> StandardOf(const hv::Project& project) {
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(mdlGlobal::ValueOrThrow(project.Standard()));
  if (!standard) throw mdlGlobal::StatusError(hv::Code::E_FAIL);
  return standard;
}
inline std::shared_ptr<hv::StandardBatch> BatchOf(const hv::Project& project) {
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(mdlGlobal::ValueOrThrow(project.Batch()));
  if (!batch) throw mdlGlobal::StatusError(hv::Code::E_FAIL);
  return batch;
}

// Why a file could not be written, in the user's language: the engine's
// text for its own codes, the file system's reason for any other.
QString WriteFailureReason(const hv::Status& status);
// "Error when saving the file", the file and the reason: what a person reads
// for a project file that could not be written. `fileBytes`: the size of the
// file the save would have written, which names a refusal by size.
QString WriteFailureText(const QString& file, const hv::Status& status, std::uint64_t fileBytes = 0);
// Why a project file could not be read, in the user's language.
QString ReadFailureReason(const hv::Status& status);
// "Error when opening project. The file may be not valid", the file and the
// reason: what a person reads for a project file that could not be read.
QString ReadFailureText(const QString& file, const hv::Status& status);

// "The CAD file "<file>" was not read: <why>": it was not opened, it holds
// no drawing this program reads, or it was read but not taken.
QString DrawingFailureText(const QString& file, const hv::cad::DxfImport& read);
// "Not drawn from the CAD file: 4 HATCH, 1 WIPEOUT" for a drawing taken that
// holds kinds of entity the view does not draw; empty when it holds none.
QString NotDrawnText(const hv::cad::DxfImport& read);

// The drawing's limits from the project's default limits.
inline void DefaultLimits(LifeCycleDrawing& drawing, const hv::Project& project) {
  using mdlGlobal::ValueOrThrow;
  drawing.Limits(ValueOrThrow(project.LimitByDefault(hv::xMin)), ValueOrThrow(project.LimitByDefault(hv::yMin)),
                 ValueOrThrow(project.LimitByDefault(hv::xMax)), ValueOrThrow(project.LimitByDefault(hv::yMax)));
}

// Runs one step of a clean-up; a failure of it is passed over.
template <class Step>
void Attempt(Step&& step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace varizove
