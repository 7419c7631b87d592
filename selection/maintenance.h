// Maintenance factors of a chosen luminaire. LMF is the catalogue's factor
// of (IP, pollution category, cleaning cycle); LDF the lamp's depreciation at
// the chosen burning hours, or the lamp's own factor when no hours are chosen
// or the catalogue has none for them; MF = LMF x LDF in single precision. The
// user may type LMF ("User LMF") or MF itself ("User MF") instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hv::selection {

class hvFixture;
class hvFixtureManager;

enum class hvMFMode { GlobalMF, UserLMF, UserMF };

// What the maintenance frame of the browser holds.
struct MaintenanceFrame {
  hvMFMode mode = hvMFMode::GlobalMF;
  std::int32_t pc = 1, cc = 1;       // pollution category 1..3, cleaning cycle 1..4
  std::optional<std::int32_t> hours;  // none: the lamp's own LDF
  float userLMF = 1.0f, userMF = 1.0f;
};

struct MaintenanceFactors {
  float LMF = 1.0f, LDF = 1.0f, MF = 1.0f;
  // The catalogue has no LMF row for the luminaire's IP, pollution category
  // and cleaning cycle: LMF counts as 1, and the browser says that no row applies.
  bool noLMFRow = false;
  bool operator==(const MaintenanceFactors&) const = default;
};

// The factors from the catalogue's answers; a factor the catalogue lacks
// counts as 1, so that a gap loses no light rather than all of it.
MaintenanceFactors ComputeFactors(const MaintenanceFrame& frame, std::optional<float> catalogueLMF,
                                  std::optional<float> hoursLDF, std::optional<float> lampLDF);

// The same, asking the manager for the LMF of (ip, pc, cc) and for the LDF of
// the lamp (source, wattage) at the frame's hours or of the lamp itself.
MaintenanceFactors ComputeFactors(const hvFixtureManager& manager, const MaintenanceFrame& frame,
                                  std::int32_t ip, const std::string& source, std::int32_t wattage);

// The frame a preset record implies: "User MF" when its MF is not its LMF x
// LDF, else "User LMF" when its LMF is not the catalogue's for its IP, PC and
// CC, else "Global MF"; pollution category and cleaning cycle are the
// record's. `hours` stays as given.
MaintenanceFrame FrameFromPreset(const hvFixture& record, std::optional<float> catalogueLMF,
                                 MaintenanceFrame frame);

// What a typed factor takes: a luminaire of factor 0 gives no light.
constexpr double kLeastTypedFactor = 0.01, kLargestTypedFactor = 1.0;
constexpr int kFactorDecimals = 2;
// Whether a typed factor is acceptable.
bool ValidTypedFactor(float value);

}  // namespace hv::selection
