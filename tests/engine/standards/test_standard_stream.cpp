// The standard road's stream under the module versions, its copies and the
// maker through which projects create standard roads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/hex_bytes.h"
#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

// Saves, loads and copies standard roads and compares the bytes and fields that come out. The
// module version in force at a Save or Load decides how long the fixed part of the stream is, so a
// test sets it first and keeps it for the way back. Saved turns a road into bytes, Int32At and
// FloatAt read fields out of them by offset, and a MemoryStream feeds them to a road again. Flags
// and parents get known values beforehand, so that a load or copy that disturbs them shows up.
std::string RoadData(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/standards/road/" + name;
}

// Reads four bytes, lowest first, without a bounds check, so at + 3 must lie inside b. The top
// byte is made unsigned before the shift because 0x80 or more would not fit a signed int there.
// The bytes 82 04 00 00 give 0x482, which is 1154.
std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                   static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Copies the bits with memcpy, as reading them through a float pointer would break the aliasing
// rules. The bytes 00 00 C0 3F give 0x3FC00000, which is 1.5.
float FloatAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t bits = static_cast<std::uint32_t>(Int32At(b, at));
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// Uses EXPECT because googletest's ASSERT macros return without a value and don't compile here.
// GetSizeMax may exceed the real size but must not fall below it.
std::vector<std::uint8_t> Saved(StandardProject& road) {
  MemoryStream memory;
  EXPECT_TRUE(road.Save(memory, false).ok());
  EXPECT_GE(road.GetSizeMax(), memory.Bytes().size());
  return memory.Take();
}

class StandardStreamTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<FakeProject> host = FakeProject::Road();
};

TEST_F(StandardStreamTest, ReadsAHandWrittenStreamOfVersion102) {
  const std::vector<std::uint8_t> file = hvtest::ReadHexFile(RoadData("bs2_twin_1_0_2.hex"));
  ASSERT_EQ(file.size(), 470u);
  SetModuleVersion(Text(u"1.0.2"));
  auto road = NewRoad(host.get(), hvUndefinedStandard);
  // The flags get opposite values, so that a load that raised Changed or lowered Recalculate would
  // be caught below.
  road->ResetChanged(false);
  road->ResetRecalculate(true);
  MemoryStream in(file);
  ASSERT_TRUE(road->Load(in).ok());
  EXPECT_EQ(in.Remaining(), 0u);

  const StandardRoad& r = road->Road_();
  EXPECT_EQ(r.Type, hvBS2Standard);
  EXPECT_EQ(r.Arrangement, hvTwin);
  EXPECT_EQ(r.CountLanes, 2);
  EXPECT_FLOAT_EQ(r.LaneWidth, 3.5f);
  EXPECT_FLOAT_EQ(r.CentralReserve, 4.0f);
  EXPECT_FLOAT_EQ(r.Spacing, 30.0f);
  EXPECT_FLOAT_EQ(r.DXOfObserver, -60.0f);
  EXPECT_TRUE(r.AutoApply);
  EXPECT_FALSE(r.Doubled[hvLateral]);
  EXPECT_TRUE(r.Doubled[hvCentral]);
  EXPECT_FLOAT_EQ(r.Height[hvCentral], 10.0f);
  EXPECT_FLOAT_EQ(r.Overhang[hvCentral], 1.5f);
  EXPECT_FLOAT_EQ(r.Pole[hvCentral], 0.5f);
  EXPECT_EQ(r.CountLuminairesBefore, 4);
  EXPECT_EQ(r.Calculation, 1154);
  EXPECT_EQ(r.Mode, hvModeB);
  // The fields of later versions keep their defaults.
  EXPECT_FALSE(r.HasAEmergency);
  EXPECT_FLOAT_EQ(r.ILEMF, 1.0f);
  EXPECT_EQ(road->Slot_(1)->StoredMatrix_(), Text(u"12"));
  EXPECT_FLOAT_EQ(road->Slot_(1)->Flux(), 2000.0f);
  EXPECT_FLOAT_EQ(road->Slot_(1)->MF(), 0.8f);
  EXPECT_FLOAT_EQ(road->Slot_(3)->Flux(), 1500.0f);
  // Slots 0 and 1 are the first luminaires of the lateral and central positions, 2 and 3 the
  // second ones, so central and second is slot 3.
  EXPECT_EQ(*road->Fixture(hvCentral, hvSecond), road->Slot_(3));
  // The surface was made for the type, with the road as its parent.
  ASSERT_TRUE(road->RoadSurface().ok());
  auto surface = *road->RoadSurface();
  EXPECT_EQ(surface->ParentObject(), road.get());
  EXPECT_EQ(surface->StoredNumber_(), Text(u"R3"));
  EXPECT_FLOAT_EQ(surface->Qo(), 0.08f);
  EXPECT_FLOAT_EQ(surface->QoByDefault(), 0.07f);
  // Loading reports nothing and keeps the parent and the flags.
  EXPECT_FALSE(road->Changed());
  EXPECT_TRUE(road->Recalculate());
  EXPECT_EQ(road->ParentObject(), host.get());

  // Written back under the same version: the very same bytes.
  EXPECT_EQ(Saved(*road), file);
}

TEST_F(StandardStreamTest, VersionGatesTheLaterFields) {
  auto road = NewRoad(host.get(), hvCEN2004Standard);
  ASSERT_TRUE(road->Arrangement(hvOppositeWithoutCentral).ok());
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Calculation(hvSTDILE, true).ok());
  ASSERT_TRUE(road->ILEHeight(1.5f).ok());
  ASSERT_TRUE(road->ILEMF(0.9f).ok());
  ASSERT_TRUE(road->Mode(hvModeA).ok());
  // The luminaires and the surface follow the fixed fields, whatever the version.
  const std::uint64_t estimates = 4 * road->Slot_(0)->GetSizeMax() +
                                  (*road->RoadSurface())->GetSizeMax();
  std::size_t children = 0;

  struct Case {
    const char16_t* version;
    std::size_t fixed;
  };
  // Version 1.0.3 adds two bytes for HasAEmergency (94 to 96) and 1.0.4 two floats of four bytes
  // each (96 to 104).
  for (Case c : {Case{u"1.0.1", 94}, Case{u"1.0.2", 94}, Case{u"1.0.3", 96}, Case{u"1.0.4", 104}}) {
    SCOPED_TRACE(std::string(c.version, c.version + 5));
    SetModuleVersion(Text(c.version));
    const std::vector<std::uint8_t> bytes = Saved(*road);
    // Zero means not measured yet. The first version sets the size of the luminaires and surface,
    // and each later one must leave the same remainder, so growth outside the fixed part fails.
    if (children == 0) children = bytes.size() - c.fixed;
    EXPECT_EQ(bytes.size(), c.fixed + children);
    EXPECT_EQ(road->GetSizeMax(), c.fixed + estimates);
    EXPECT_EQ(Int32At(bytes, 0), hvCEN2004Standard);
    EXPECT_EQ(Int32At(bytes, 12), hvOppositeWithoutCentral);
    EXPECT_EQ(Int32At(bytes, 86), road->Road_().Calculation);
    EXPECT_EQ(Int32At(bytes, 90), hvModeA);
    if (c.fixed >= 96) {
      // True is stored as sixteen set bits, not as 1.
      EXPECT_EQ(bytes[94] | bytes[95] << 8, 0xFFFF);  // HasAEmergency
    }
    if (c.fixed >= 104) {
      EXPECT_FLOAT_EQ(FloatAt(bytes, 96), 1.5f);
      EXPECT_FLOAT_EQ(FloatAt(bytes, 100), 0.9f);
    }
    // Read back under the same version.
    auto copy = NewRoad(nullptr, hvUndefinedStandard);
    MemoryStream in(bytes);
    ASSERT_TRUE(copy->Load(in).ok());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(copy->Road_().HasAEmergency, c.fixed >= 96);
    EXPECT_FLOAT_EQ(copy->Road_().ILEMF, c.fixed >= 104 ? 0.9f : 1.0f);
  }
}

TEST_F(StandardStreamTest, TheSurfaceFollowsTheLoadedType) {
  SetModuleVersion(Text(u"1.0.4"));
  auto bs3 = NewRoad(nullptr, hvBS3Standard);
  const std::vector<std::uint8_t> bs3Bytes = Saved(*bs3);
  MemoryStream oneLuminaire;
  ASSERT_TRUE(bs3->Slot_(0)->Save(oneLuminaire, false).ok());
  // The exact sum leaves no room for a surface: a BS3 road writes none, so what follows the fixed
  // part depends on the type.
  EXPECT_EQ(bs3Bytes.size(), 104 + 4 * oneLuminaire.Bytes().size());

  auto road = NewRoad(host.get(), hvBS10Standard);
  // Held from before the load, so that the old surface can still be asked about its parent once
  // the road has let it go.
  auto surface = *road->RoadSurface();
  MemoryStream in(bs3Bytes);
  ASSERT_TRUE(road->Load(in).ok());
  EXPECT_EQ(road->Type(), hvBS3Standard);
  EXPECT_FALSE(road->RoadSurface().ok());
  EXPECT_FALSE(surface->HasParent_());
}

TEST_F(StandardStreamTest, AShortStreamFailsAndLeavesTheFields) {
  auto source = NewRoad(nullptr, hvBS2Standard);
  ASSERT_TRUE(source->Spacing(42.0f).ok());
  std::vector<std::uint8_t> bytes = Saved(*source);
  // The cuts run from inside the type, which takes bytes 0 to 3, to just the last byte missing.
  // Even then no field checked below may have been taken over, so Load can't assign these as it
  // reads.
  for (std::size_t cut : {std::size_t{3}, std::size_t{50}, std::size_t{103}, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    auto road = NewRoad(host.get(), hvBS10Standard);
    MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
    EXPECT_EQ(road->Load(in), Code::E_FAIL);
    EXPECT_EQ(road->Type(), hvBS10Standard);
    EXPECT_FLOAT_EQ(road->Spacing(), 0.0f);
  }
}

TEST_F(StandardStreamTest, CopyAndCloneCarryEverythingButParentAndSR) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  ASSERT_TRUE(road->Arrangement(hvTwin).ok());
  ASSERT_TRUE(road->CentralReserve(3.0f).ok());
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  ASSERT_TRUE(road->Height(hvCentral, 12.0f).ok());
  ASSERT_TRUE(road->Slot_(3)->Flux(3300.0f).ok());
  ASSERT_TRUE((*road->RoadSurface())->Number(Text(u"C2")).ok());
  // A value other than 0, so that the 0 found in the clone shows SR_ was left behind.
  road->SR_(0.7f);
  road->ResetChanged(false);
  road->ResetRecalculate(true);
  SetModuleVersion(Text(u"1.0.2"));  // copies do not depend on the last version read

  auto clone = road->Clone();
  ASSERT_TRUE(clone.ok());
  auto& copy = **clone;
  EXPECT_FALSE(copy.HasParent_());
  EXPECT_EQ(copy.Type(), hvBS2Standard);
  EXPECT_EQ(copy.Arrangement(), hvTwin);
  EXPECT_FLOAT_EQ(*copy.CentralReserve(), 3.0f);
  EXPECT_FLOAT_EQ(copy.RoadWidth(), 7.0f);
  EXPECT_TRUE(*copy.Doubled(hvCentral));
  EXPECT_FLOAT_EQ(*copy.Height(hvCentral), 12.0f);
  EXPECT_FLOAT_EQ(copy.Slot_(3)->Flux(), 3300.0f);
  // The luminaires are separate objects with the copy as their parent, not the source's own ones
  // shared.
  EXPECT_NE(copy.Slot_(3), road->Slot_(3));
  EXPECT_EQ(copy.Slot_(3)->ParentObject(), &copy);
  EXPECT_EQ((*copy.RoadSurface())->StoredNumber_(), Text(u"C2"));
  EXPECT_NE(*copy.RoadSurface(), *road->RoadSurface());
  EXPECT_FALSE(copy.Changed());
  EXPECT_TRUE(copy.Recalculate());
  EXPECT_FLOAT_EQ(copy.SR_(), 0.0f);
  EXPECT_EQ(ModuleVersion(), Text(u"1.0.2"));

  // CopyTo into an attached road hands the flags over and tells its project.
  auto target = NewRoad(nullptr, hvUndefinedStandard);
  auto other = FakeProject::Road();
  target->Parent_(other.get());
  road->ResetChanged(true);
  ASSERT_TRUE(road->CopyTo(target.get()).ok());
  EXPECT_TRUE(target->Changed());
  EXPECT_TRUE(other->Changed());
  EXPECT_EQ(target->ParentObject(), other.get());
  EXPECT_EQ(road->CopyTo(nullptr), Code::E_POINTER);
}

TEST_F(StandardStreamTest, ProjectsMakeStandardRoadsOfThisClass) {
  auto made = MakeStandard();
  ASSERT_TRUE(made.ok());
  // The maker answers with a more general pointer, so the cast is what shows that the object
  // really is a StandardProject.
  EXPECT_NE(std::dynamic_pointer_cast<StandardProject>(*made), nullptr);
  EXPECT_EQ((*made)->ProgID(), "HVCompute.StandardProject.1");
}

}  // namespace
}  // namespace standards_test
