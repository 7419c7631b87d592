// After a calculation: the surround ratio is taken from the virtual strips,
// which then leave the project, and of the candidate glare observers only the
// worst placed ones stay. The strips come last in the grid list, in pairs: the
// strip outside a kerb, then the strip inside the same kerb.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/core/setting.h"
#include "engine/standards/standard_project.h"

namespace hv {

namespace {

constexpr float kNoRatioBS2 = 3.4028235e38f;

bool Divisible(float value) { return std::fabs(value) > kChangeTolerance; }

// The average illuminance of every grid from `first` to the end, in order.
Result<std::vector<float>> StripAverages(const Grids& grids, std::int32_t first) {
  std::vector<float> averages;
  for (std::int32_t i = first; i < grids.Count(); ++i) {
    HV_ASSIGN(std::shared_ptr<Grid> grid, grids.Item(i));
    HV_ASSIGN(float average, grid->Summary(hvIlluminance, hvAAve, 0));
    averages.push_back(average);
  }
  return averages;
}

// The smallest outside / inside ratio of the pairs; none when no pair has one.
std::optional<float> SmallestRatio(const std::vector<float>& averages) {
  std::optional<float> smallest;
  for (std::size_t i = 0; i + 1 < averages.size(); i += 2) {
    if (!Divisible(averages[i + 1])) continue;
    const float ratio = averages[i] / averages[i + 1];
    if (!smallest || ratio < *smallest) smallest = ratio;
  }
  return smallest;
}

// The ratio of the summed outside strips to the summed inside strips.
std::optional<float> RatioOfSums(const std::vector<float>& averages) {
  float outside = 0, inside = 0;
  for (std::size_t i = 0; i + 1 < averages.size(); i += 2) {
    outside += averages[i];
    inside += averages[i + 1];
  }
  if (!Divisible(inside)) return std::nullopt;
  return outside / inside;
}

// Keeps, of the observers first .. end - 1, only the one with the highest
// threshold increment; the later ones go first.
Status KeepWorstObserver(FullObservers& observers, std::int32_t first, std::int32_t end) {
  if (first >= end) return Status();
  HV_ASSIGN(std::int32_t worst, observers.RetrieveHighValue2_(hvTI, 0, 0, -1, first, end));
  if (worst < 0) return Status();
  for (std::int32_t i = end - 1; i > worst; --i) HV_TRY(observers.Remove(i));
  for (std::int32_t i = worst - 1; i >= first; --i) HV_TRY(observers.Remove(i));
  return Status();
}

}  // namespace

Status StandardProject::Restore_() {
  const StandardRoad& road = road_;
  if (road.Type == hvUndefinedStandard) return Error(Code::StandardUndefined);
  if (road.Type == hvBS3Standard || road.Type == hvBS10Standard) return Status();
  if (road.Type != hvCIE30_2Standard && road.Type != hvBS2Standard &&
      road.Type != hvCENStandard && road.Type != hvCIE140Standard &&
      road.Type != hvCEN2004Standard)
    return Status();

  StandardHost* host = Host_();
  if (!host) return Error(Code::StandardHasNoParent);
  const std::shared_ptr<Grids> grids = host->Grids();
  const std::shared_ptr<FullObservers> observers = host->Observers();
  if (!grids || !observers) return Code::E_POINTER;
  const std::int32_t count = grids->Count();

  switch (road.Type) {
    case hvBS2Standard: {
      // Two real grids and the strips of one or two kerbs.
      if (count != 4 && count != 6) return Code::E_FAIL;
      HV_ASSIGN(std::vector<float> averages, StripAverages(*grids, 2));
      sr_ = SmallestRatio(averages).value_or(kNoRatioBS2);
      return grids->RemoveAllVirtual_();
    }
    case hvCIE30_2Standard: {
      const std::int64_t real = 1 + static_cast<std::int64_t>(road.CountLanes) +
                                (road.DrivingDirections != hvOneDirection ? 1 : 0);
      const std::int64_t strips = count - real;
      if (strips != 2 && strips != 4 && strips != 8) return Code::E_FAIL;
      HV_ASSIGN(std::vector<float> averages,
                StripAverages(*grids, static_cast<std::int32_t>(real)));
      sr_ = SmallestRatio(averages).value_or(-1.0f);
      return grids->RemoveAllVirtual_();
    }
    default: break;
  }

  // CEN, CIE 140 and CEN 2004: the strips are the virtual grids at the end.
  const std::int32_t strips = std::min(grids->CountVirtual_(), count);
  HV_ASSIGN(std::vector<float> averages, StripAverages(*grids, count - strips));
  const bool smallest =
      road.Type == hvCENStandard || EngineSetting().SRMethod() == hvSRMin;
  sr_ = (smallest ? SmallestRatio(averages) : RatioOfSums(averages)).value_or(-1.0f);
  HV_TRY(grids->RemoveAllVirtual_());

  if (road.Type == hvCEN2004Standard) {
    if ((road.Calculation & hvSTDTI) == 0 || IsFreeArrangement(road.Arrangement)) return Status();
    // The carriageway's observers come first, the hard shoulder's after them.
    const std::int64_t lanes = static_cast<std::int64_t>(road.CountLanes) * road.CountX;
    const std::int32_t all = observers->Count();
    const auto m = static_cast<std::int32_t>(std::clamp<std::int64_t>(lanes, 0, all));
    if (road.HasAEmergency) HV_TRY(KeepWorstObserver(*observers, m, all));
    return KeepWorstObserver(*observers, 0, m);
  }
  // CIE 140 and CEN: one observer per candidate position; the worst stays.
  HV_ASSIGN(std::int32_t worst, observers->RetrieveHighValue_(hvTI, 0, 0));
  if (worst < 0) return Status();
  for (std::int32_t i = observers->Count() - 1; i > worst; --i) HV_TRY(observers->Remove(i));
  for (std::int32_t i = worst - 1; i >= 0; --i) HV_TRY(observers->Remove(i));
  return Status();
}

}  // namespace hv
