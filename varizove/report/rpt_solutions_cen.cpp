/*
 * Describes the columns of two solution lists as data and hands each description to the shared
 * list frame. CENLayout lays down what both have in common, then LuminanceLayout and
 * IlluminanceLayout append their own figures from left to right and close with the luminaire. Each
 * figure column carries the condition under which it prints, so nothing here asks what the search
 * calculated. A layout is built once, in the constructor's call to its base.
 */
#include "varizove/report/rpt_solutions_cen.h"

namespace hv::reports {

using namespace solution_list;

namespace {

constexpr int kAnchor = 2630;  // the right edge of the overhang column

// Both lists' title, warning and fields, the row number and the placement.
Layout CENLayout(bool warningShown) {
  Layout l{{36, 216, 1872, 288}, {1913, 213, 8348, 283}, kAnchor, 260, std::nullopt, {}};
  l.warningShown = warningShown;
  l.columns.push_back({"N", 0, Cell::RowNumber, {}, {}, 30, 480, When::Always, 0, "#"});
  // The last placement column starts at 2130 and is 500 wide, so it ends at 2630, which is
  // kAnchor. A wider placement has to move the anchor and the first figure's left with it.
  AddPlacement(l.columns, true, 133, {530, 1080, 1630, 2130}, {550, 550, 500, 500});
  return l;
}

Layout LuminanceLayout() {
  Layout l = CENLayout(false);
  auto& c = l.columns;
  c.push_back({"LAve", 128, Cell::LAve, hvPrecisionLU, {}, 2630, 550, When::Luminance});
  c.push_back({"Uo", 148, Cell::Uo, hvPrecisionPE, {}, 3180, 400, When::Luminance});
  // The lanes start where Uo ends, 3180 + 400 = 3580, and TI starts at 5980. That leaves them 2400
  // twips, six columns of 400.
  AddLanes(c, 3580, 400, When::LuminanceLane);
  c.push_back({"TI", 125, Cell::TI, hvPrecisionTI, {}, 5980, 400, When::TI});
  c.push_back({"SR", 150, Cell::SR, hvPrecisionSR, {}, 6380, 400, When::ComputedSR});
  c.push_back(
      {"LAveH", 306, Cell::LAve2, hvPrecisionLU, {}, 6780, 560, When::HardShoulderLuminance});
  c.push_back({"UoH", 307, Cell::Uo2, hvPrecisionPE, {}, 7340, 450, When::HardShoulderLuminance});
  c.push_back({"UlH", 308, Cell::Ul2, hvPrecisionPE, {}, 7790, 450, When::HardShoulderLuminance});
  c.push_back({"TIH", 309, Cell::TI2, hvPrecisionTI, {}, 8240, 430, When::HardShoulderTI});
  AddLuminaire(c, true, {8670, 9470, 9970}, {800, 500, 400});
  return l;
}

Layout IlluminanceLayout() {
  Layout l = CENLayout(true);
  auto& c = l.columns;
  c.push_back({"EMin", 151, Cell::EMin, hvPrecisionIL, {}, 2630, 510, When::Horizontal});
  c.push_back({"EAve", 129, Cell::EAve, hvPrecisionIL, {}, 3140, 500, When::Horizontal});
  // 140 twips wider than laid out: a uniformity of "100.00" % fits.
  c.push_back({"EUo", 175, Cell::EUoOfMean, hvPrecisionPE, {}, 3640, 540, When::Horizontal});
  c.push_back({"EVMin", 249, Cell::VEMin, hvPrecisionIL, {}, 4040, 560, When::Vertical});
  c.push_back({"EVAve", 250, Cell::VEAve, hvPrecisionIL, {}, 4600, 550, When::Vertical});
  c.push_back({"EHMin", 251, Cell::SEMin, hvPrecisionHS, {}, 5150, 550, When::Hemispheric});
  c.push_back({"EHAve", 252, Cell::SEAve, hvPrecisionHS, {}, 5700, 550, When::Hemispheric});
  c.push_back({"ESMin", 253, Cell::CEMin, hvPrecisionHC, {}, 6250, 550, When::Cylindric});
  c.push_back({"ESAve", 254, Cell::CEAve, hvPrecisionHC, {}, 6800, 550, When::Cylindric});
  // This pair reuses captions 253 and 254, so the closing "2" is what tells it from the pair
  // before.
  c.push_back({"ESMin2", 253, Cell::CEMin2, hvPrecisionHC, {}, 7350, 550, When::Cylindric, 0, "2"});
  c.push_back({"ESAve2", 254, Cell::CEAve2, hvPrecisionHC, {}, 7900, 550, When::Cylindric, 0, "2"});
  AddLuminaire(c, true, {8450, 9250, 9750}, {800, 500, 397});
  return l;
}

}  // namespace

rptSolutionsCEN1::rptSolutionsCEN1(SectionContext context)
    : rptSolutionsList(QStringLiteral("rptSolutionsCEN1"), std::move(context), LuminanceLayout()) {}
rptSolutionsCEN2::rptSolutionsCEN2(SectionContext context)
    : rptSolutionsList(QStringLiteral("rptSolutionsCEN2"), std::move(context),
                       IlluminanceLayout()) {}
}  // namespace hv::reports
