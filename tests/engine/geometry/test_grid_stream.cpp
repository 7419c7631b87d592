// The grid stream: field presence by calculation code and module version,
// sizes, hostile input, copies and clones.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/hex_bytes.h"
#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Code;
using hv::Grid;
using hv::hvGlobalSystem;
using hv::MemoryStream;

namespace {

// Saves grids to bytes and loads them back to pin down the stream layout. The calculation code
// decides which child objects are present, and the module version, a setting shared by Save, Load
// and GetSizeMax, decides whether the last 16 bytes exist, so it must be set before any of them
// runs. A hand-written free grid of 186 bytes is the reference: tests read it, shorten it for
// older versions, and damage it to see that loading fails. Saved and Load are the two helpers the
// tests go through, and the last tests cover clones and copies.
const std::string kFreeGrid = std::string(HV_TEST_DATA) + "/geometry/free_grid_1_0_4.hex";

// Callers size their buffer with GetSizeMax, so each save made here also checks that it is not
// below the bytes written; a field added to Save but not to the size is caught by any test that
// saves.
std::vector<std::uint8_t> Saved(Grid& grid) {
  MemoryStream stream;
  EXPECT_TRUE(grid.Save(stream, false).ok());
  EXPECT_GE(grid.GetSizeMax(), stream.Bytes().size());
  return stream.Take();
}

// Returns the status unchecked, because the tests of damaged streams expect a failure.
hv::Status Load(Grid& grid, std::vector<std::uint8_t> bytes) {
  MemoryStream stream(std::move(bytes));
  return grid.Load(stream);
}

// Holds what the stream tests share: known settings, a project that gives attached grids their
// slots, and a standard rectangular grid.
class GridStream : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
    // Tests below switch to older versions and the setting outlives them, so it is put back before
    // each test; otherwise the layout would depend on the order in which tests run.
    hv::SetModuleVersion(hv::kCurrentVersion);
    project = hvtest::FakeProject::Create();
  }

  // This grid stands outside the project, so it has no parent and keeps the identifier -1. It has
  // 3 x 2 points and only hvIlluminance set, which means no observer, road surface or directions
  // in its stream.
  std::shared_ptr<Grid> Rectangular() {
    auto grid = Grid::Create();
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE((*grid->StartPoint())->SetPosition(10, 20, 0).ok());
    EXPECT_TRUE(grid->SpaceX(2).ok());
    EXPECT_TRUE(grid->SpaceY(5).ok());
    EXPECT_TRUE(grid->CountX(3).ok());
    EXPECT_TRUE(grid->CountY(2).ok());
    EXPECT_TRUE(grid->Orientation(30).ok());
    EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
    return grid;
  }

  std::shared_ptr<hvtest::FakeProject> project;
};

TEST_F(GridStream, ReadsAHandWrittenFreeGrid) {
  const std::vector<std::uint8_t> bytes = hvtest::ReadHexFile(kFreeGrid);
  ASSERT_EQ(bytes.size(), 186u);
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->cameras->Add().ok());
  // The grid starts as a rectangular one, so loading has to change its type and replace its
  // points.
  auto grid = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  // With both flags lowered beforehand, the checks at the end show that loading did not raise
  // them.
  grid->ResetChanged(false);
  grid->ResetRecalculate(false);
  ASSERT_TRUE(Load(*grid, bytes).ok());

  EXPECT_EQ(grid->ID(), 7);
  EXPECT_EQ(grid->Color(), 0xFF);
  EXPECT_EQ(grid->Description(), hv::T("ab"));
  EXPECT_EQ(grid->Type(), hv::hvFreeGrid);
  EXPECT_TRUE(grid->Enabled());
  EXPECT_FALSE(grid->MasksON());
  EXPECT_EQ(grid->Calculation_(), hv::hvIlluminance | hv::hvHemiCylindric);
  EXPECT_EQ(grid->ScaleOfLabel(), 2.0f);
  EXPECT_EQ(*grid->Count(), 3);
  EXPECT_EQ(*grid->x(hvGlobalSystem, 1), 4.0f);
  EXPECT_EQ(*grid->z(hvGlobalSystem, 1), 6.0f);
  EXPECT_EQ(*grid->x(hvGlobalSystem, 2), -1.0f);
  EXPECT_EQ(*grid->y(hvGlobalSystem, 2), 0.5f);
  EXPECT_EQ((*grid->StartPoint())->y(), 20.0f);
  EXPECT_EQ((*grid->Facet())->Code(), hv::hvZPositive);
  auto directions = *grid->Directions();
  EXPECT_EQ(directions->Count(), 2);
  EXPECT_EQ(*directions->At_(1), 1.5f);
  ASSERT_EQ(grid->LevelSets_().size(), 1u);
  EXPECT_EQ(grid->LevelSets_()[0].IndexExt, -1);
  EXPECT_EQ(grid->LevelSets_()[0].Levels, (std::vector<float>{5, 10}));
  EXPECT_EQ(*grid->MF(), 0.8f);
  EXPECT_EQ((*grid->PointBelowLuminaire())->x(), 1.0f);
  // Slots for what the grid sees: two configurations, one camera, two directions.
  EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvHemiCylindric, 1, 2, -1, 1).ok());
  EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 1, 2, -1, 0).ok());
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvHemiCylindric, 1, 2, -1, 2), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvIlluminance, 2, 0), Code::IndexOutOfLimit);
  // Loading leaves the parent and the flags alone.
  EXPECT_EQ(grid->ParentObject(), project->grids.get());
  EXPECT_FALSE(grid->Changed());
  EXPECT_FALSE(grid->Recalculate());
  // Written back, field for field.
  EXPECT_EQ(grid->GetSizeMax(), 186u);
  EXPECT_EQ(Saved(*grid), bytes);
}

TEST_F(GridStream, OlderLayoutsHaveNeitherMFNorThePointBelow) {
  const std::vector<std::uint8_t> bytes = hvtest::ReadHexFile(kFreeGrid);
  // The last 16 bytes are the maintenance factor (4) and the point below the luminaire (12), which
  // these versions do not have.
  const std::vector<std::uint8_t> older(bytes.begin(), bytes.end() - 16);
  for (const char16_t* version : {u"1.0.3", u"1.0.2", u""}) {
    // The version must be in place before Load and Save, since nothing in the bytes tells them
    // which layout applies.
    hv::SetModuleVersion(hv::Text(version));
    auto grid = Grid::Create();
    ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(grid->MF(0.5f).ok());
    ASSERT_TRUE(Load(*grid, older).ok());
    // A field the layout does not hold is left alone, so the factor set before loading survives
    // and is not reset to a default.
    EXPECT_EQ(*grid->MF(), 0.5f);  // kept
    EXPECT_EQ(Saved(*grid), older);
    EXPECT_EQ(grid->GetSizeMax(), older.size());
  }
  hv::SetModuleVersion(hv::Text());
  // No type is set here: Load takes it from the stream, so an untyped grid is a valid target.
  auto grid = Grid::Create();
  ASSERT_TRUE(Load(*grid, older).ok());
  EXPECT_EQ(Saved(*grid).size(), older.size());
}

TEST_F(GridStream, GeneratedGridsStoreTheirGeometryNotTheirPoints) {
  auto grid = Rectangular();
  const std::vector<std::uint8_t> bytes = Saved(*grid);
  // 62 fixed bytes (a null description takes 4, not 6), start point, facet,
  // level-set count, MF and the point below.
  EXPECT_EQ(bytes.size(), 60u + 12 + 16 + 4 + 4 + 12);
  // The bound counts 6 bytes for a description even when it is null and 4 are written: 110 against
  // 108.
  EXPECT_EQ(grid->GetSizeMax(), bytes.size() + 2);
  auto copy = Grid::Create();
  ASSERT_TRUE(Load(*copy, bytes).ok());
  EXPECT_EQ(copy->Observer().status(), Code::ObserverNotDefined);
  EXPECT_EQ(copy->Directions().status(), Code::DirectionsNotDefined);
  EXPECT_FALSE(copy->Description().has_value());
  // Only the counts, spacings, start point and orientation are stored, so the 3 x 2 points are
  // generated again on loading and must match the source's coordinates exactly.
  ASSERT_EQ(*copy->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(*copy->x(hvGlobalSystem, i), *grid->x(hvGlobalSystem, i));
    EXPECT_EQ(*copy->y(hvGlobalSystem, i), *grid->y(hvGlobalSystem, i));
  }
}

TEST_F(GridStream, LuminanceChildrenComeAndGoWithTheCode) {
  auto grid = Rectangular();
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  ASSERT_TRUE((*grid->Observer())->Mobile(true).ok());
  ASSERT_TRUE((*grid->RoadSurface())->Number(hv::T("R3")).ok());
  const std::vector<std::uint8_t> withLuminance = Saved(*grid);
  const std::vector<std::uint8_t> without = Saved(*Rectangular());
  // Observer 16 bytes, road surface 4 + 6 + 4 + 4.
  EXPECT_EQ(withLuminance.size(), without.size() + 16 + 18);

  // The target has no luminance code of its own, so its observer and road surface are created by
  // the loading itself.
  auto target = Rectangular();
  ASSERT_TRUE(Load(*target, withLuminance).ok());
  ASSERT_TRUE(target->Observer().ok());
  EXPECT_TRUE((*target->Observer())->Mobile());
  EXPECT_EQ((*target->RoadSurface())->Number(), hv::T("R3"));
  // Held on purpose: after the second load the grid has dropped the observer, and only this
  // pointer can show that its link to the parent was cut too.
  auto observer = *target->Observer();
  ASSERT_TRUE(Load(*target, without).ok());
  EXPECT_EQ(target->Observer().status(), Code::ObserverNotDefined);
  EXPECT_EQ(target->RoadSurface().status(), Code::RoadSurfaceNotDefined);
  EXPECT_EQ(observer->ParentObject(), nullptr);
}

TEST_F(GridStream, LevelSetsKeepTheirOrder) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  auto grid = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance | hv::hvIntensity, true).ok());
  auto levels = [](std::vector<float> v) { return hv::Variant(hv::FloatArray::OneDimension(v)); };
  // Added out of order, intensity for configuration 1 first, so that sorting by code or
  // configuration on the way would show. Only the levels inside a set are sorted, {3, 1} becoming
  // {1, 3}.
  ASSERT_TRUE(grid->Levels(hv::hvIntensity, 1, -1, levels({3, 1})).ok());
  ASSERT_TRUE(grid->Levels(hv::hvIlluminance, 0, -1, levels({7})).ok());
  // An empty array is a set without levels and is stored; it is an empty variant that removes a
  // set.
  ASSERT_TRUE(grid->Levels(hv::hvIlluminance, 1, -1, levels({})).ok());
  // The copy belongs to no project and so has no configuration 1, yet its sets for that index are
  // loaded and kept.
  auto copy = Grid::Create();
  ASSERT_TRUE(Load(*copy, Saved(*grid)).ok());
  const auto& sets = copy->LevelSets_();
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].Code, hv::hvIntensity);
  EXPECT_EQ(sets[0].IndexConfiguration, 1);
  EXPECT_EQ(sets[0].Levels, (std::vector<float>{1, 3}));
  EXPECT_EQ(sets[1].Levels, (std::vector<float>{7}));
  EXPECT_TRUE(sets[2].Levels.empty());
}

TEST_F(GridStream, CutAndHostileStreams) {
  const std::vector<std::uint8_t> bytes = hvtest::ReadHexFile(kFreeGrid);
  // Cut inside the free positions (they start at byte 66), inside a child and at the end.
  for (std::size_t cut : {70u, 110u, 120u, 135u, 150u, 180u}) {
    auto grid = Grid::Create();
    EXPECT_EQ(Load(*grid, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut)),
              Code::E_FAIL) << cut;
  }
  // Writes a 32-bit number, lowest byte first, at the given offset. The grid type at byte 18 is
  // rewritten each time, so one case can pair a bad count with another type.
  auto patched = [&](std::size_t at, std::int32_t value, std::int32_t type = 4) {
    std::vector<std::uint8_t> b = bytes;
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    for (int k = 0; k < 4; ++k) b[18 + k] = static_cast<std::uint8_t>(type >> (8 * k));
    return b;
  };
  constexpr std::size_t kCountX = 50, kCountY = 54;
  struct Case {
    std::size_t at;
    std::int32_t value, type;
  } hostile[] = {
      {kCountX, 0x7FFFFFFF, 4},  // more positions than bytes
      {kCountX, -3, 4},
      {kCountY, 20, 4},          // 60 positions, 3 present
      {kCountX, -1, hv::hvRectangularGrid},
      {kCountX, 10'000'001, hv::hvPolarGrid},
  };
  for (const Case& c : hostile) {
    auto grid = Grid::Create();
    EXPECT_EQ(Load(*grid, patched(c.at, c.value, c.type)), Code::E_FAIL) << c.at << " " << c.value;
    // No point was made for the counts read.
    EXPECT_TRUE((*grid->Limit2(hvGlobalSystem, hv::xMin)) == 3.4028235e38f);
  }
  // 65536 x 65536 overflows 32 bits: refused before anything is made.
  std::vector<std::uint8_t> overflow = patched(kCountX, 0x10000, hv::hvRectangularGrid);
  for (int k = 0; k < 4; ++k) overflow[kCountY + k] = k == 2 ? 1 : 0;
  EXPECT_EQ(Load(*Grid::Create(), overflow), Code::E_FAIL);
  // A level-set count beyond the bytes left.
  std::vector<std::uint8_t> sets = bytes;
  // These are the two low bytes of the count, which then asks for at least 65535 sets from a
  // stream of 186 bytes.
  sets[142] = 0xFF;
  sets[143] = 0xFF;
  EXPECT_EQ(Load(*Grid::Create(), sets), Code::E_FAIL);
}

TEST_F(GridStream, CloneHasNoParentSameIdentifierAndFlagsNoValues) {
  ASSERT_TRUE(project->AddConfiguration());
  auto grid = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(1).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  ASSERT_TRUE(grid->IncreaseResult_(9, hv::hvIlluminance, 0, 1).ok());
  grid->Virtual_(true);
  // The two flags are given different values, so a clone that raised or lowered both would be
  // caught.
  grid->ResetChanged(true);
  grid->ResetRecalculate(false);
  auto clone = grid->Clone();
  ASSERT_TRUE(clone.ok());
  EXPECT_EQ((*clone)->ParentObject(), nullptr);
  EXPECT_EQ((*clone)->ID(), 1);
  EXPECT_TRUE((*clone)->Changed());
  EXPECT_FALSE((*clone)->Recalculate());
  EXPECT_FALSE((*clone)->Virtual_());
  EXPECT_EQ(*(*clone)->Count(), 2);
  // Slots come from the project and the clone has no parent, so the 9 is not just absent: there is
  // no slot to read.
  EXPECT_EQ((*clone)->Value(hv::hvIlluminance, 0, 1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->CopyTo(nullptr), Code::E_POINTER);
}

TEST_F(GridStream, CopyToKeepsTheTargetsPlaceAndSlots) {
  ASSERT_TRUE(project->AddConfiguration());
  auto target = hvtest::AddGrid(*project, hv::hvLinearGrid);
  target->Virtual_(true);
  auto source = Rectangular();
  // The layout of version 1.0.2 has no maintenance factor, so finding 0.25 in the target proves
  // that the copy used the current one.
  ASSERT_TRUE(source->MF(0.25f).ok());
  // Copies use the current layout whatever version was read last.
  hv::SetModuleVersion(hv::T("1.0.2"));
  // Lowered so that the project's own Recalculate, read after the copy, shows that the target
  // passes its flag upwards.
  project->ResetChanged(false);
  source->ResetChanged(false);
  source->ResetRecalculate(true);
  ASSERT_TRUE(source->CopyTo(target.get()).ok());
  EXPECT_EQ(*target->MF(), 0.25f);
  EXPECT_EQ(target->ID(), -1);  // the source's identifier
  EXPECT_EQ(target->ParentObject(), project->grids.get());
  EXPECT_TRUE(target->Virtual_());
  EXPECT_EQ(target->Type(), hv::hvRectangularGrid);
  EXPECT_TRUE(target->Recalculate());
  EXPECT_TRUE(project->Recalculate());
  // Point 5 exists only in the new 3 x 2 shape, so the target's slots were rebuilt for it and
  // still follow the project's one configuration.
  EXPECT_TRUE(target->IncreaseResult_(1, hv::hvIlluminance, 0, 5).ok());
  // The copy changes the layout only for its own duration; the version set by the caller must be
  // back afterwards.
  EXPECT_EQ(hv::ModuleVersion(), hv::T("1.0.2"));
}

TEST_F(GridStream, SizeIsNeverBelowTheBytesWritten) {
  auto grid = Rectangular();
  ASSERT_TRUE(grid->Description(hv::T("a longer description")).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance | hv::hvHemiCylindric, true).ok());
  ASSERT_TRUE((*grid->RoadSurface())->Number(hv::T("C2")).ok());
  ASSERT_TRUE((*grid->Directions())->Add(45).ok());
  // Equality is stricter than the bound checked in Saved: with a description set, each child adds
  // exactly the bytes it writes, including the second direction.
  EXPECT_EQ(grid->GetSizeMax(), Saved(*grid).size());
  auto free = Grid::Create();
  ASSERT_TRUE(free->Type(hv::hvFreeGrid).ok());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(free->AddPosition(-1, float(i), 0, 0).ok());
  ASSERT_TRUE(free->Description(hv::T("")).ok());
  EXPECT_EQ(free->GetSizeMax(), Saved(*free).size());
  // The size must follow the version as Save does; one that still counted the final 16 bytes would
  // pass the bound but not this comparison.
  hv::SetModuleVersion(hv::T("1.0.1"));
  EXPECT_EQ(free->GetSizeMax(), Saved(*free).size());
}

}  // namespace
