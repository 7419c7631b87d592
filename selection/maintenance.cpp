#include "selection/maintenance.h"

#include <cmath>

#include "selection/fixture.h"
#include "selection/fixture_manager.h"

namespace hv::selection {

namespace {

// Factors are kept as singles and computed alike by every host; a difference
// below this is rounding, not a choice of the user.
constexpr float kSameFactor = 1e-6f;

bool Differs(float a, float b) { return std::fabs(a - b) > kSameFactor; }

}  // namespace

MaintenanceFactors ComputeFactors(const MaintenanceFrame& frame, std::optional<float> catalogueLMF,
                                  std::optional<float> hoursLDF, std::optional<float> lampLDF) {
  MaintenanceFactors f;
  f.LDF = hoursLDF.value_or(lampLDF.value_or(1.0f));
  f.LMF = frame.mode == hvMFMode::UserLMF ? frame.userLMF : catalogueLMF.value_or(1.0f);
  f.noLMFRow = frame.mode != hvMFMode::UserLMF && !catalogueLMF;
  f.MF = frame.mode == hvMFMode::UserMF ? frame.userMF : f.LMF * f.LDF;
  return f;
}

MaintenanceFactors ComputeFactors(const hvFixtureManager& manager, const MaintenanceFrame& frame,
                                  std::int32_t ip, const std::string& source,
                                  std::int32_t wattage) {
  std::optional<float> hoursLDF;
  if (frame.hours) {
    if (auto rows = manager.GetLDF(source, wattage)) {
      for (const auto& row : *rows)
        if (row.nHours == frame.hours && row.dLDF) {
          hoursLDF = row.dLDF;
          break;
        }
    }
  }
  std::optional<float> lampLDF;
  if (auto lamp = manager.GetLamp(source, wattage)) lampLDF = lamp->dLDF;
  return ComputeFactors(frame, manager.GetLMF(ip, frame.pc, frame.cc), hoursLDF, lampLDF);
}

MaintenanceFrame FrameFromPreset(const hvFixture& record, std::optional<float> catalogueLMF,
                                 MaintenanceFrame frame) {
  frame.pc = record.PC;
  frame.cc = record.CC;
  if (Differs(record.MF, record.LMF * record.LDF)) {
    frame.mode = hvMFMode::UserMF;
    frame.userMF = record.MF;
  } else if (Differs(record.LMF, catalogueLMF.value_or(1.0f))) {
    frame.mode = hvMFMode::UserLMF;
    frame.userLMF = record.LMF;
  } else {
    frame.mode = hvMFMode::GlobalMF;
  }
  return frame;
}

// A factor of 0 lights nothing, and the calculation then finds no luminaire:
// the first factor two decimals hold, as the properties pane's MF row takes.
bool ValidTypedFactor(float value) {
  return value >= static_cast<float>(kLeastTypedFactor) && value <= static_cast<float>(kLargestTypedFactor);
}

}  // namespace hv::selection
