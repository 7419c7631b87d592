// A stand-in for the engine's standard road project: plain values, refusing
// each member for the standards and arrangements the engine refuses it, and
// remembering which members were read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "controls/viewer/standard_view_source.h"

namespace smallctl_test {

using namespace hv;  // the engine's enumerations the viewer reads
using namespace hv::standardviewer;

// An ASCII text as the engine holds texts.
inline hv::Text U(const char* ascii) { return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii)); }

// Tests set the public fields directly, and the overridden getters answer from them. Each getter
// first records its name through Note, then checks type, arrangement or position, and only then
// returns the field, so a refused read is recorded too. Nothing checks that the fields agree with
// each other.
class FakeStandard : public StandardViewSource {
 public:
  hvStandardType type = hvCIE30_2Standard;
  hvArrangement arrangement = hvSingleSidedLeft;
  hvDriving driving = hvRightDriving;
  // Consulted only for the three standards Calculation accepts; with the default type the call is
  // refused whatever this holds.
  std::int32_t calculationCode = hvSTDLuminance;
  bool hasEmergency = false;
  std::array<bool, 2> doubled{false, false};  // lateral, central
  std::int32_t lanes = 2;
  float laneWidth = 3.5f;
  float centralReserve = 2.0f;
  float emergency = 2.5f;
  float spacing = 30.0f;
  // Like the other pairs here, indexed by the numeric value of hvGroupPosition: lateral first,
  // central second.
  std::array<float, 2> height{10.0f, 12.0f};
  std::array<float, 2> overhang{1.5f, 2.0f};
  std::array<float, 2> pole{0.5f, 0.0f};
  // [position][0 first, 1 second]
  std::array<std::array<FixtureView, 2>, 2> fixtures{};
  // Emptying this makes RoadSurface refuse; the type is not consulted there.
  std::optional<RoadSurfaceView> roadSurface;

  // Mutable because the const getters append to it. Repeated reads stay as duplicates in call
  // order, and nothing in the class clears it.
  mutable std::vector<std::string> reads;

  FakeStandard() {
    fixtures[0][0] = {U("Lateral A"), 5.0f};
    fixtures[0][1] = {U("Lateral B"), 5.0f};
    fixtures[1][0] = {U("Central A"), 10.0f};
    fixtures[1][1] = {U("Central B"), 10.0f};
    roadSurface = RoadSurfaceView{U("R3"), 0.07f};
  }

  // Matches the getter's exact name, such as "LaneWidth". It does not record itself.
  bool Read(const std::string& name) const {
    for (const auto& r : reads)
      if (r == name) return true;
    return false;
  }

  hvStandardType Type() const override {
    Note("Type");
    return type;
  }
  hvArrangement Arrangement() const override {
    Note("Arrangement");
    return arrangement;
  }
  hvDriving Driving() const override {
    Note("Driving");
    return driving;
  }

  Result<bool> Calculation(hvSTDCalculationCode code) const override {
    Note("Calculation");
    if (type != hvCENStandard && type != hvCIE140Standard && type != hvCEN2004Standard)
      return Code::NotApplicableOnStandard;
    // Every bit of the requested code must be set, so a combined code is true only when all its
    // parts are present.
    return (calculationCode & code) == code;
  }
  Result<bool> HasAEmergency() const override {
    Note("HasAEmergency");
    if (type != hvCEN2004Standard) return Code::NotApplicableOnStandard;
    return hasEmergency;
  }
  Result<bool> Doubled(hvGroupPosition p) const override {
    Note("Doubled");
    if (Status s = PositionRefusal(p); s.failed()) return s;
    return doubled[static_cast<std::size_t>(p)];
  }
  Result<std::int32_t> CountLanes() const override {
    Note("CountLanes");
    if (type == hvBS3Standard) return Code::NotApplicableOnStandard;
    return lanes;
  }
  Result<float> LaneWidth() const override {
    Note("LaneWidth");
    if (type == hvBS3Standard) return Code::NotApplicableOnStandard;
    return laneWidth;
  }
  // Never refused, even for hvBS3Standard, where CountLanes and LaneWidth are. It multiplies the
  // fields directly, 2 x 3.5 = 7 by default, so neither of those names is recorded.
  float RoadWidth() const override {
    Note("RoadWidth");
    return static_cast<float>(lanes) * laneWidth;
  }
  Result<float> CentralReserve() const override {
    Note("CentralReserve");
    // Depends on the arrangement alone, unlike the lane and emergency members, which depend on the
    // standard.
    switch (arrangement) {
      case hvTwin: case hvTwinAndOpposite: case hvOppositeWithCentral: case hvStaggeredLeftWithCentral:
      case hvStaggeredRightWithCentral: case hvFreeWithCentral: return centralReserve;
      default: return Code::NotApplicableOnArrangement;
    }
  }
  Result<float> Emergency() const override {
    Note("Emergency");
    // Answers for hvBS10Standard as well, where HasAEmergency refuses, and does not look at
    // hasEmergency.
    if (type != hvBS10Standard && type != hvCEN2004Standard) return Code::NotApplicableOnStandard;
    return emergency;
  }
  float Spacing() const override {
    Note("Spacing");
    return spacing;
  }
  Result<float> Height(hvGroupPosition p) const override {
    Note("Height");
    if (Status s = GroupRefusal(p); s.failed()) return s;
    return height[static_cast<std::size_t>(p)];
  }
  Result<float> Overhang(hvGroupPosition p) const override {
    Note("Overhang");
    if (Status s = GroupRefusal(p); s.failed()) return s;
    return overhang[static_cast<std::size_t>(p)];
  }
  Result<float> Pole(hvGroupPosition p) const override {
    Note("Pole");
    if (Status s = GroupRefusal(p); s.failed()) return s;
    return pole[static_cast<std::size_t>(p)];
  }
  Result<FixtureView> Fixture(hvGroupPosition p, hvGroupIndex i) const override {
    Note("Fixture");
    if (Status s = GroupRefusal(p); s.failed()) return s;
    // The position's refusal comes before this one. With the default arrangement, lateral and
    // hvSecond give PositionNotDoubled although "Lateral B" is filled in, until doubled[0] is set.
    if (i == hvSecond && !doubled[static_cast<std::size_t>(p)]) return Code::PositionNotDoubled;
    return fixtures[static_cast<std::size_t>(p)][i == hvFirst ? 0 : 1];
  }
  Result<RoadSurfaceView> RoadSurface() const override {
    Note("RoadSurface");
    if (!roadSurface) return Code::NotApplicableOnStandard;
    return *roadSurface;
  }

 private:
  void Note(const char* name) const { reads.emplace_back(name); }

  // Twin leaves only the central position, twin and opposite leaves both, and the free and
  // undefined arrangements leave none; the rest leave only the lateral one.
  Status PositionRefusal(hvGroupPosition p) const {
    if (arrangement == hvUndefined) return Code::NotApplicableOnArrangement;
    if (p == hvCentral && arrangement != hvTwin && arrangement != hvTwinAndOpposite)
      return Code::NotApplicableOnArrangement;
    if (p == hvLateral &&
        (arrangement == hvTwin || arrangement == hvFreeWithoutCentral || arrangement == hvFreeWithCentral))
      return Code::NotApplicableOnArrangement;
    return {};
  }
  // Tests the free arrangements first, so Height, Overhang, Pole and Fixture report
  // NotApplicableOnStandard for them, while Doubled, which calls PositionRefusal directly, reports
  // NotApplicableOnArrangement.
  Status GroupRefusal(hvGroupPosition p) const {
    if (arrangement == hvFreeWithoutCentral || arrangement == hvFreeWithCentral)
      return Code::NotApplicableOnStandard;
    return PositionRefusal(p);
  }
};

}  // namespace smallctl_test
