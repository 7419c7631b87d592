/*
 * Answers questions about a standard road project: what a grid is called, which bands make up the
 * road, and how long a calculation still takes. Grids are named from their index alone:
 * NameInGridOrder replays the order of generation, NameOf converts lane numbers, and
 * StandardGridName turns the text id into words. AddRoadShapes turns the bands RoadBands measures
 * into rectangles in the project. Engine failures pass up as a status, while an empty optional or
 * list means there is nothing to name or draw.
 */
#include "varizove/lifecycle/checks/engine_answers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/hvcompute.h"
#include "texts/textlib.h"

namespace varizove {
namespace {

enum : std::int32_t {
  kLaneCentre = 101,
  kCentreOfHardShoulder = 102,
  kMasterGrid = 103,
  kSecondGrid = 104,
  kObserverLine = 1739,
  kAreaToIlluminate = 1740,
  kHardShoulder = 1741,
  kTestGrid = 1789,
};
constexpr std::int32_t kTestGridIndex = kSiteTestGridIndex;

// A grid name: a text, or lane `lane` ("Lane Centre 2"), with a suffix.
struct Name {
  // lane counts from 1, and 0 means no number is added. suffix is only a view, so it must point at
  // text that outlives the Name, such as a literal.
  std::int32_t text;
  std::int32_t lane = 0;
  std::string_view suffix = {};
};

hv::Result<bool> Asked(const hv::StandardProject& standard, std::int32_t code) {
  return standard.Calculation(code);
}

hv::Result<bool> AskedEither(const hv::StandardProject& standard, std::int32_t a, std::int32_t b) {
  HV_ASSIGN(bool first, Asked(standard, a));
  // The second question is asked only when the first answers no.
  if (first) return true;
  return Asked(standard, b);
}

// The length of the run of master grids CEN, CIE 140 and CEN 2004 begin with.
hv::Result<std::int32_t> MasterRun(const hv::StandardProject& standard, std::int32_t lanes) {
  HV_ASSIGN(bool luminance, Asked(standard, hv::hvSTDLuminance));
  std::int32_t run = 0;
  if (standard.Type() == hv::hvCENStandard)
    run = luminance ? 1 : 0;
  else
    run = luminance ? lanes : 0;
  if (standard.Type() == hv::hvCIE140Standard) {
    HV_ASSIGN(bool horizontal, Asked(standard, hv::hvSTDHorizontalIlluminance));
    HV_ASSIGN(bool hemiCylindric, Asked(standard, hv::hvSTDHemiCylindric));
    // Each true adds one grid. With 3 lanes, luminance and horizontal illuminance but no
    // hemi-cylindric, the run is 3 + 1 + 0 = 4.
    return run + horizontal + hemiCylindric;
  }
  // Each pair shares one grid, so asking for both horizontal and hemispheric illuminance still
  // adds 1, not 2.
  HV_ASSIGN(bool horizontal, AskedEither(standard, hv::hvSTDHorizontalIlluminance, hv::hvSTDHemiSpheric));
  HV_ASSIGN(bool vertical, AskedEither(standard, hv::hvSTDVerticalIlluminance, hv::hvSTDHemiCylindric));
  return run + horizontal + vertical;
}

// The name by the grid's place in the generation; lane names count the
// lane-centre grids in the order they are made.
hv::Result<std::optional<Name>> NameInGridOrder(const hv::StandardProject& standard, std::int32_t index) {
  using Answer = std::optional<Name>;
  const hv::hvStandardType type = standard.Type();
  // The range test relies on the enumerators from CIE30_2 to CEN2004 being consecutive.
  if (index < 0 || type < hv::hvCIE30_2Standard || type > hv::hvCEN2004Standard) return Answer();
  if (type == hv::hvBS3Standard) return index == 0 ? Answer(Name{kAreaToIlluminate}) : Answer();
  if (type == hv::hvBS2Standard) {
    if (index == 0) return Answer(Name{kMasterGrid});
    return index == 1 ? Answer(Name{kObserverLine}) : Answer();
  }
  // Tested before the lane arithmetic because this index is fixed and does not depend on the
  // number of lanes.
  if (type == hv::hvCEN2004Standard && index == kTestGridIndex) return Answer(Name{kTestGrid});
  HV_ASSIGN(const std::int32_t n, standard.CountLanes());
  if (type == hv::hvCIE30_2Standard || type == hv::hvBS10Standard) {
    // With 3 lanes, index 0 is the master grid and 1 to 3 are the lanes. Index 4 is the second
    // grid for CIE30_2; for BS10, 4 is the hard shoulder and 5 its centre.
    if (index == 0) return Answer(Name{kMasterGrid});
    if (index <= n) return Answer(Name{kLaneCentre, index});
    if (type == hv::hvCIE30_2Standard) return index == n + 1 ? Answer(Name{kSecondGrid}) : Answer();
    if (index == n + 1) return Answer(Name{kHardShoulder});
    return index == n + 2 ? Answer(Name{kCentreOfHardShoulder}) : Answer();
  }

  HV_ASSIGN(const std::int32_t m, MasterRun(standard, n));
  if (index < m) return Answer(Name{kMasterGrid});
  if (type == hv::hvCIE140Standard) {
    HV_ASSIGN(bool ti, Asked(standard, hv::hvSTDTI));
    if (!ti) return index <= m + n ? Answer(Name{kLaneCentre, index - m + 1}) : Answer();
    // The TI grid takes the place right after the master run and moves the lanes up by one: with m
    // = 4 and n = 3, index 4 is TI and 5 to 7 are lanes 1 to 3.
    if (index == m) return Answer(Name{kMasterGrid, 0, " (TI) "});
    return index <= m + n ? Answer(Name{kLaneCentre, index - m}) : Answer();
  }
  if (type == hv::hvCEN2004Standard) {
    HV_ASSIGN(bool luminance, Asked(standard, hv::hvSTDLuminance));
    HV_ASSIGN(bool horizontal, Asked(standard, hv::hvSTDHorizontalIlluminance));
    // Without luminance there are no lane grids, and the hard shoulder's
    // illuminance field is the first grid after the master run.
    if (!luminance) return index == m && horizontal ? Answer(Name{kHardShoulder}) : Answer();
    if (index == m + n + 1) return Answer(Name{horizontal ? kHardShoulder : kCentreOfHardShoulder});
    if (index == m + n + 2) return Answer(Name{kCentreOfHardShoulder});
  }
  // CEN ends here too. With m = 2 and n = 3, indexes 2, 3 and 4 give lanes 1, 2 and 3.
  return index < m + n ? Answer(Name{kLaneCentre, index - m + 1}) : Answer();
}

// A lane-centre grid takes the number of the lane it runs along, as every
// view numbers lanes.
hv::Result<std::optional<Name>> NameOf(const hv::StandardProject& standard, std::int32_t index) {
  HV_ASSIGN(std::optional<Name> name, NameInGridOrder(standard, index));
  if (!name || name->text != kLaneCentre) return name;
  HV_ASSIGN(const std::int32_t n, standard.CountLanes());
  // Only a lane within 1 to n is converted; the row that comes back counts from 0, hence the + 1.
  if (name->lane >= 1 && name->lane <= n)
    name->lane = hv::LaneRowOfLane(standard.Type(), standard.Driving(), n, name->lane) + 1;
  return name;
}

}  // namespace

std::string RemainingTimeText(std::string_view label, std::int64_t elapsedSeconds,
                              std::int32_t percent) {
  // Keeps the share still to do between 0 and 100, so a percentage above 100 gives 0 rather than a
  // negative time.
  percent = std::clamp(percent, 0, 100);
  const double elapsed = static_cast<double>(elapsedSeconds);
  // Scales the time spent per percent to the percents left: 60 s at 25 % gives 60 / 25 * 75 = 180
  // s, shown as 0:03:00. At 0 % the division is avoided and 3 s gives 300 s.
  const double estimate = percent == 0 ? elapsed * 100.0 : elapsed / percent * (100 - percent);
  // nearbyint under the default rounding mode rounds halves to even.
  const auto remaining = static_cast<std::int64_t>(std::nearbyint(std::max(estimate, 0.0)));
  char clock[48];
  std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", static_cast<long long>(remaining / 3600),
                static_cast<long long>(remaining % 3600 / 60), static_cast<long long>(remaining % 60));
  // A label that ends in a colon of its own (the English one does, some
  // languages' do not) takes no second one: "Remaining time : : 0:05:00"
  // would be read as a missing value.
  std::string text(label);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // An empty label gets no separator, leaving the clock alone.
  if (!text.empty()) text += text.back() == ':' ? " " : " : ";
  return text + clock;
}

hv::Result<std::optional<std::string>> StandardGridName(const hv::StandardProject& standard,
                                                        std::int32_t index,
                                                        const hv::texts::TextObject& language) {
  return StandardGridName(standard, index, [&language](std::int32_t id) { return language.GetResString(id); });
}

hv::Result<std::optional<std::string>> StandardGridName(
    const hv::StandardProject& standard, std::int32_t index,
    const std::function<hv::Result<std::string>(std::int32_t)>& word) {
  HV_ASSIGN(const std::optional<Name> name, NameOf(standard, index));
  // No name is a valid answer, not a failure, and `word` is not called for it.
  if (!name) return std::optional<std::string>();
  HV_ASSIGN(std::string text, word(name->text));
  if (name->lane > 0) text += " " + std::to_string(name->lane);
  return std::optional<std::string>(text + std::string(name->suffix));
}

// A band is its lower edge across the road and its width, with y = 0 at one edge of the first
// carriageway. Unknown types give an empty list.
hv::Result<std::vector<RoadBand>> RoadBands(const hv::StandardProject& standard) {
  std::vector<RoadBand> bands;
  const hv::hvStandardType type = standard.Type();
  if (type < hv::hvCIE30_2Standard || type > hv::hvCEN2004Standard) return bands;
  const double rw = standard.RoadWidth();
  if (type == hv::hvBS3Standard) {
    bands.push_back({0, rw});
    return bands;
  }
  HV_ASSIGN(const std::int32_t n, standard.CountLanes());
  HV_ASSIGN(const float laneWidth, standard.LaneWidth());
  const double lw = laneWidth;
  const bool reserve = hv::HasCentralReserve(standard.Arrangement());
  double cr = 0;
  if (reserve) {
    HV_ASSIGN(const float centralReserve, standard.CentralReserve());
    cr = centralReserve;
  }
  // BS2 and BS10 are always drawn as left driving.
  const bool right = type != hv::hvBS2Standard && type != hv::hvBS10Standard &&
                     standard.Driving() != hv::hvLeftDriving;

  if (type != hv::hvCEN2004Standard) {
    for (int k = 0; k < n; ++k) bands.push_back({lw * k, lw});
    if (reserve) {
      // With two 3.5 m lanes (rw = 7) and a 2 m reserve, left driving puts the reserve at -2 and
      // the far lanes at -5.5 and -9; right driving puts them at 7, 9 and 12.5.
      bands.push_back({right ? rw : -cr, cr});
      for (int k = 0; k < n; ++k) bands.push_back({right ? rw + cr + lw * k : -cr - lw * (k + 1), lw});
    }
    if (type == hv::hvBS10Standard) {
      HV_ASSIGN(const float emergency, standard.Emergency());
      const double em = emergency;
      bands.push_back({rw, em});
      bands.push_back({-(em + rw + cr), em});
    }
    return bands;
  }

  // The hard-shoulder width counts only while the road has one, as the
  // generator places the fields and luminaires.
  HV_ASSIGN(const bool shoulder, standard.HasAEmergency());
  double em = 0;
  if (shoulder) {
    HV_ASSIGN(const float emergency, standard.Emergency());
    em = emergency;
  }
  // For right driving the shoulder lies at 0 and pushes the lanes up. With em = 3 and rw = 7, the
  // lanes cover 3 to 10, against 0 to 7 for left driving with the shoulder at 7 to 10.
  for (int k = 0; k < n; ++k) bands.push_back({right ? em + lw * k : lw * k, lw});
  if (shoulder) bands.push_back({right ? 0 : rw, em});
  if (!reserve) return bands;
  bands.push_back({right ? rw + em : -cr, cr});
  for (int k = 0; k < n; ++k) bands.push_back({right ? rw + em + cr + lw * k : -cr - lw * (k + 1), lw});
  // The second shoulder lies on the outer side of the far carriageway. With rw = 7, em = 3 and cr
  // = 2 it starts at 19 for right driving and at -12 for left.
  if (shoulder) bands.push_back({right ? 2 * rw + em + cr : -(cr + rw + em), em});
  return bands;
}

hv::Status AddRoadShapes(hv::Project& project) {
  HV_ASSIGN(const hv::Extent xMinimum, project.Limit(hv::xMin));
  HV_ASSIGN(const hv::Extent xMaximum, project.Limit(hv::xMax));
  // A missing limit counts as 0. Both limits are taken before the first shape is added, so every
  // band gets the same start and length.
  const float x0 = xMinimum.value_or(0.0f);
  const float length = xMaximum.value_or(0.0f) - x0;
  if (!project.IsAStandard()) return {};
  HV_ASSIGN(const auto attached, project.Standard());
  const auto standard = std::dynamic_pointer_cast<hv::StandardProject>(attached);
  // A project without a road standard is left unchanged and reported as success.
  if (!standard) return {};
  HV_ASSIGN(const std::vector<RoadBand> bands, RoadBands(*standard));
  for (const RoadBand& band : bands) {
    auto shape = hv::Shape::Create();
    HV_TRY(shape->Type(hv::hvRectangularShape));
    HV_TRY(shape->Color(0));
    HV_TRY(shape->Filled(false));
    HV_ASSIGN(auto start, shape->StartPoint());
    HV_TRY(start->SetPosition(x0, static_cast<float>(band.y), 0.0f));
    HV_TRY(shape->SizeX(length));
    HV_TRY(shape->SizeY(static_cast<float>(band.height)));
    // Shapes are added one at a time, so a failure on a later band leaves the earlier ones in the
    // project.
    HV_TRY(project.Shapes()->Add(shape).status());
  }
  return {};
}

}  // namespace varizove
