#include "engine/standards/batch_scoring.h"

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "engine/project/project.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_project.h"

namespace hv {

namespace {

constexpr std::int32_t kIll = hvIlluminance, kLum = hvLuminance, kCyl = hvHemiCylindric,
                       kSph = hvHemiSpheric;

// One scoring pass over a source: each read returns its failure at once.
class Scorer {
 public:
  Scorer(const ScoringInputs& in, ScoringSource& src, Solution& s) : in_(in), src_(src), s_(s) {}

  Result<float> S(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                  std::int32_t ext = -1) {
    return src_.Summary(grid, quantity, summary, ext);
  }
  bool Has(std::int32_t bits) const { return (in_.Calculation & bits) != 0; }

  // LAve and Uo of one grid.
  Status LuminanceOf(std::int32_t grid) {
    HV_ASSIGN(float lave, S(grid, kLum, hvAAve));
    s_.LAve_(lave);
    HV_ASSIGN(float uo, S(grid, kLum, hvMinOnAAve));
    s_.Uo_(uo);
    return Status();
  }
  Status SecondLuminanceOf(std::int32_t grid) {
    HV_ASSIGN(float lave, S(grid, kLum, hvAAve));
    s_.LAve2_(lave);
    HV_ASSIGN(float uo, S(grid, kLum, hvMinOnAAve));
    s_.Uo2_(uo);
    return Status();
  }
  // Ul of each lane from the grids first, first + 1, ...
  Status LaneUniformities(std::int32_t first) {
    for (std::int32_t l = 0; l < in_.CountLanes; ++l) {
      HV_ASSIGN(float ul, S(first + l, kLum, hvMinOnMax));
      HV_TRY(s_.Ul_(l, ul));
    }
    return Status();
  }
  // The smallest LAve and Uo over the lanes' grids 0 .. CountLanes - 1. A later
  // lane replaces the current value when the current one is not below it.
  Status SmallestOverLanes() {
    float lave = 0, uo = 0;
    for (std::int32_t l = 0; l < in_.CountLanes; ++l) {
      HV_ASSIGN(float a, S(l, kLum, hvAAve));
      HV_ASSIGN(float u, S(l, kLum, hvMinOnAAve));
      if (l == 0 || lave >= a) lave = a;
      if (l == 0 || uo >= u) uo = u;
    }
    s_.LAve_(lave);
    s_.Uo_(uo);
    return Status();
  }
  Status Illuminance(std::int32_t grid) {
    HV_ASSIGN(float mn, S(grid, kIll, hvMin));
    s_.EMin_(mn);
    HV_ASSIGN(float av, S(grid, kIll, hvAAve));
    s_.EAve_(av);
    return Status();
  }
  Status SemiCylindrical(std::int32_t grid) {
    HV_ASSIGN(float mn, S(grid, kCyl, hvMin, 0));
    s_.CEMin_(mn);
    HV_ASSIGN(float av, S(grid, kCyl, hvAAve, 0));
    s_.CEAve_(av);
    HV_ASSIGN(float mn2, S(grid, kCyl, hvMin, 1));
    s_.CEMin2_(mn2);
    HV_ASSIGN(float av2, S(grid, kCyl, hvAAve, 1));
    s_.CEAve2_(av2);
    return Status();
  }
  // The horizontal-plane grid of CEN and CEN 2004.
  Status HorizontalGrid(std::int32_t grid) {
    if (Has(hvSTDHorizontalIlluminance)) HV_TRY(Illuminance(grid));
    if (Has(hvSTDHemiSpheric)) {
      HV_ASSIGN(float mn, S(grid, kSph, hvMin));
      s_.SEMin_(mn);
      HV_ASSIGN(float av, S(grid, kSph, hvAAve));
      s_.SEAve_(av);
    }
    return Status();
  }
  // The vertical grid of CEN and CEN 2004.
  Status VerticalGrid(std::int32_t grid) {
    if (Has(hvSTDVerticalIlluminance)) {
      HV_ASSIGN(float mn, S(grid, kIll, hvMin));
      s_.VEMin_(mn);
      HV_ASSIGN(float av, S(grid, kIll, hvAAve));
      s_.VEAve_(av);
    }
    if (Has(hvSTDHemiCylindric)) HV_TRY(SemiCylindrical(grid));
    return Status();
  }
  // TI(0), or the larger of TI(0) and TI(1) when the second observer counts.
  Status ThresholdIncrement(bool secondCounts) {
    HV_ASSIGN(float t0, src_.TI(0));
    float t1 = 0;
    if (secondCounts) {
      HV_ASSIGN(float v, src_.TI(1));
      t1 = v;
    }
    s_.TI_(t0 > t1 ? t0 : t1);
    return Status();
  }
  Status SurroundRatio() {
    HV_ASSIGN(std::optional<float> sr, src_.SR());
    s_.SR_(sr ? *sr : -1.0f);
    return Status();
  }

  Status CIE30_2() {
    HV_TRY(Illuminance(0));
    HV_TRY(LuminanceOf(0));
    HV_TRY(LaneUniformities(1));
    if (in_.DrivingDirections == hvTwoDirections) HV_TRY(SecondLuminanceOf(in_.CountLanes + 1));
    const std::int32_t a = in_.Arrangement;
    HV_TRY(ThresholdIncrement(a == 4 || a == 5 || a == 6 || a == 8 || a == 9));
    return SurroundRatio();
  }
  Status BS2() {
    HV_TRY(LuminanceOf(0));
    HV_ASSIGN(float ul, S(1, kLum, hvMinOnMax));
    HV_TRY(s_.Ul_(0, ul));
    HV_TRY(ThresholdIncrement(in_.Arrangement == 4 || in_.Arrangement == 5));
    return SurroundRatio();
  }
  Status BS3() {
    HV_ASSIGN(float mn, S(0, kIll, hvMin));
    s_.EMin_(mn);
    HV_ASSIGN(float av, S(0, kIll, hvWAve));
    s_.EAve_(av);
    return Status();
  }
  Status BS10() {
    HV_TRY(LuminanceOf(0));
    HV_TRY(LaneUniformities(1));
    HV_TRY(SecondLuminanceOf(in_.CountLanes + 1));
    HV_ASSIGN(float ul2, S(in_.CountLanes + 2, kLum, hvMinOnMax));
    s_.Ul2_(ul2);
    return ThresholdIncrement(false);
  }
  Status CEN() {
    std::int32_t k = 0;
    if (Has(hvSTDLuminance)) HV_TRY(LuminanceOf(k++));
    if (Has(hvSTDHorizontalIlluminance | hvSTDHemiSpheric)) HV_TRY(HorizontalGrid(k++));
    if (Has(hvSTDVerticalIlluminance | hvSTDHemiCylindric)) HV_TRY(VerticalGrid(k++));
    if (Has(hvSTDLuminance)) HV_TRY(LaneUniformities(k));
    if (Has(hvSTDTI)) HV_TRY(ThresholdIncrement(false));
    if (Has(hvSTDSR)) HV_TRY(SurroundRatio());
    return Status();
  }
  Status CIE140() {
    std::int32_t i = 0;
    if (Has(hvSTDLuminance)) {
      HV_TRY(SmallestOverLanes());
      i = in_.CountLanes;
    }
    if (Has(hvSTDHorizontalIlluminance)) HV_TRY(Illuminance(i++));
    if (Has(hvSTDHemiCylindric)) HV_TRY(SemiCylindrical(i++));
    if (Has(hvSTDTI)) ++i;  // the glare reference grid is not scored
    if (Has(hvSTDLuminance)) HV_TRY(LaneUniformities(i));
    if (Has(hvSTDTI)) HV_TRY(ThresholdIncrement(false));
    if (Has(hvSTDSR)) HV_TRY(SurroundRatio());
    return Status();
  }
  Status CEN2004() {
    std::int32_t k = 0;
    if (Has(hvSTDLuminance)) {
      HV_TRY(SmallestOverLanes());
      k = in_.CountLanes;
    }
    if (Has(hvSTDHorizontalIlluminance | hvSTDHemiSpheric)) HV_TRY(HorizontalGrid(k++));
    if (Has(hvSTDVerticalIlluminance | hvSTDHemiCylindric)) HV_TRY(VerticalGrid(k++));
    if (Has(hvSTDLuminance)) {
      HV_TRY(LaneUniformities(k));
      k += in_.CountLanes;
    }
    if (in_.HasAEmergency && Has(hvSTDLuminance)) {
      HV_TRY(SecondLuminanceOf(k));
      const std::int32_t ulGrid = Has(hvSTDHorizontalIlluminance) ? k + 2 : k + 1;
      HV_ASSIGN(float ul2, S(ulGrid, kLum, hvMinOnMax));
      s_.Ul2_(ul2);
    }
    if (Has(hvSTDTI)) {
      HV_TRY(ThresholdIncrement(false));
      if (in_.HasAEmergency) {
        HV_ASSIGN(float t2, src_.TI(1));
        s_.TI2_(t2);
      }
    }
    if (Has(hvSTDSR)) HV_TRY(SurroundRatio());
    return Status();
  }

 private:
  const ScoringInputs& in_;
  ScoringSource& src_;
  Solution& s_;
};

}  // namespace

Status ScoreCombination(const ScoringInputs& inputs, ScoringSource& source, Solution& solution) {
  Scorer scorer(inputs, source, solution);
  switch (inputs.Type) {
    case hvCIE30_2Standard: return scorer.CIE30_2();
    case hvBS2Standard: return scorer.BS2();
    case hvBS3Standard: return scorer.BS3();
    case hvBS10Standard: return scorer.BS10();
    case hvCENStandard: return scorer.CEN();
    case hvCIE140Standard: return scorer.CIE140();
    case hvCEN2004Standard: return scorer.CEN2004();
    default: return Status();
  }
}

Result<float> ProjectScoringSource::Summary(std::int32_t grid, std::int32_t quantity,
                                            std::int32_t summary, std::int32_t indexExt) {
  auto grids = project_.Grids();
  if (!grids) return Code::E_POINTER;
  HV_ASSIGN(auto item, grids->Item(grid));
  return item->Summary(quantity, summary, 0, indexExt);
}

Result<float> ProjectScoringSource::TI(std::int32_t observer) {
  auto observers = project_.Observers();
  if (!observers) return Code::E_POINTER;
  HV_ASSIGN(auto item, observers->Item(observer));
  return item->Value(hvTI, 0, 0, -1);
}

Result<std::optional<float>> ProjectScoringSource::SR() { return standard_.SR(); }

}  // namespace hv
