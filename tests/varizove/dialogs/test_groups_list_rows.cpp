// The groups list's rows headless over a real engine configuration: the
// lookups of a type, reading, the new-row line, the row check, the write-back
// of a row and of the working copy, with a recording host.
#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/stream.h"
#include "groups_list_fixture.h"
#include "engine/photometry/fixture.h"
#include "engine/project/configuration.h"
#include "engine/project/groups_luminaires.h"
#include "varizove/dialogs/groups_list_actions.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"

namespace {

using namespace frmGroupsListRows;

using hvtest::StreamOf;

// Each setter is checked with EXPECT, so a failure is reported while the test runs on. The pointer
// returned is the one the collection hands back, not a separate copy: the commit test writes
// through a GroupRowSource and then reads the new MF from this same group.
std::shared_ptr<hv::GroupLuminaires> AddGroup(hv::Configuration& configuration, hv::hvGroupType type,
                                              const char* description = "") {
  auto group = configuration.GroupsLuminaires()->Add(hv::GroupLuminaires::Create());
  EXPECT_TRUE(group.ok());
  EXPECT_TRUE((*group)->Type(type).ok());
  EXPECT_TRUE((*group)->Description(std::u16string(QString(description).toStdU16String())).ok());
  return *group;
}

// The static collection is created on the first call and shared by every test in the process, so a
// test that needs its configuration's ID reads it from the object instead of assuming a number.
std::shared_ptr<hv::Configuration> NewConfiguration() {
  static auto configurations = hv::Configurations::Create();
  auto configuration = configurations->Add();
  EXPECT_TRUE(configuration.ok());
  return *configuration;
}

// A row the check accepts for the entry: the new-row defaults, a matrix and a
// flux, and for circular groups the Size X and Orientation cells it gets no default for.
GroupRow ValidRow(int typeIndex) {
  GroupRow row;
  row[kMatrix] = QStringLiteral("1234");
  row[kFlux] = 1000.0;
  // Runs after the matrix and flux are set, because it fills only what is still unfilled and
  // leaves the column passed last, here the flux, as it is.
  ApplyNewRowDefaults(row, typeIndex, kFlux);
  if (typeIndex == kCircular)
    for (const auto& [column, value] : {std::pair{kCountX, 1.0}, {kSpacingX, 0.0}, {kRotation, 0.0},
                                        {kSlope, 0.0}, {kBanking, 0.0}})
      row[column] = value;
  return row;
}

using RecordingHost = hvtest::GroupsListRecordingHost;

// Checks the mapping between a row number within one type and the position in the whole
// collection. For example, the linear groups sit at 1 and 5, so row 1 of the linear entry is
// position 5 and row 2 gives -1.
TEST(GroupsListLookups, PositionsOfEachTypeInAMixedCollectionMatchTheEngine) {
  auto configuration = NewConfiguration();
  // Positions run from 0 to 7. The free group takes position 4, which appears in no expected list
  // below but still shifts the groups after it.
  for (auto type : {hv::hvSingleGroup, hv::hvLinearGroup, hv::hvPolarGroup, hv::hvSingleGroup, hv::hvFreeGroup,
                    hv::hvLinearGroup, hv::hvRectangularGroup, hv::hvSingleGroup})
    AddGroup(*configuration, type);
  // Worked out from the order above: the k-th group of each entry's type.
  const struct {
    // The values 4 and -1 stand for no entry of the list; for them the count must be 0 and the
    // lookup -1.
    int typeIndex;
    std::int32_t count;
    std::vector<std::int32_t> indexes;
  } cases[] = {{kSingle, 3, {0, 3, 7}}, {kLinear, 2, {1, 5}}, {kRectangular, 1, {6}}, {kCircular, 1, {2}},
               {4, 0, {}}, {-1, 0, {}}};
  const auto& groups = *configuration->GroupsLuminaires();
  for (const auto& c : cases) {
    EXPECT_EQ(CountOfType(c.typeIndex, *configuration), c.count) << c.typeIndex;
    const auto size = static_cast<std::int32_t>(c.indexes.size());
    for (std::int32_t k = 0; k < size; ++k) {
      EXPECT_EQ(IndexOfGroup(c.typeIndex, k, *configuration), c.indexes[static_cast<std::size_t>(k)]);
      // Compares addresses, so the typed lookup and the plain one must give the very same object,
      // not just equal groups.
      EXPECT_EQ(groups.ItemTyped(k, TypeOfIndex(c.typeIndex)).value().get(),
                groups.Item(c.indexes[static_cast<std::size_t>(k)]).value().get());
    }
    // The first row past the end. For the two invalid entries this is row 0, as their lists are
    // empty.
    EXPECT_EQ(IndexOfGroup(c.typeIndex, size, *configuration), -1) << c.typeIndex;
    // With this condition, and the loop above being empty for a count of 0, TypeOfIndex is never
    // called here with an entry number that has no type.
    if (c.count > 0) {
      EXPECT_EQ(groups.CountTyped(TypeOfIndex(c.typeIndex)), c.count);
    }
  }
  EXPECT_EQ(FirstTypeIndexPresent(*configuration), kSingle);
}

// A free group alone gives the same answer as a configuration with nothing to list: the dialog
// falls back to the single entry, whose source then has no rows.
TEST(GroupsListLookups, OpeningTypeFollowsTheChoicesOrderAndFreeGroupsNeverCount) {
  auto polarOnly = NewConfiguration();
  AddGroup(*polarOnly, hv::hvPolarGroup);
  AddGroup(*polarOnly, hv::hvFreeGroup);
  EXPECT_EQ(FirstTypeIndexPresent(*polarOnly), kCircular);
  auto freeOnly = NewConfiguration();
  AddGroup(*freeOnly, hv::hvFreeGroup);
  EXPECT_EQ(FirstTypeIndexPresent(*freeOnly), kSingle);
  EXPECT_EQ(GroupRowSource(freeOnly, kSingle).RowCount(), 0);
}

// Every case starts from a row the check accepts and overwrites only the listed cells, so a
// refusal can come from nothing else. The check returns the column at fault, or no value for a
// valid row.
TEST(GroupsListRowCheck, TableOfCellValues) {
  struct Case {
    const char* name;
    int typeIndex;
    std::vector<std::pair<int, QVariant>> cells;
    int refused;  // the column named; kNone for a valid row
  };
  constexpr int kNone = -1;
  // Count and spacing are judged together: a count of 1 needs spacing 0, and a count of 3 needs a
  // spacing above 0. For circular groups the count times the angle may reach 360 but not pass it:
  // 12 x 30 = 360 is accepted, 12 x 31 = 372 is refused at the angle. Where two cells are wrong,
  // the case fixes which one is named, such as the flux before the MF.
  const Case cases[] = {
      {"defaults", kSingle, {}, kNone},
      {"MF 1", kSingle, {{kMF, 1.0}}, kNone},
      {"MF 0", kSingle, {{kMF, 0.0}}, kMF},
      {"MF 1.01", kSingle, {{kMF, 1.01}}, kMF},
      {"Flux 0", kSingle, {{kFlux, 0.0}}, kFlux},
      {"empty flux", kSingle, {{kFlux, QString()}}, kFlux},
      {"blank matrix", kSingle, {{kMatrix, QStringLiteral("  ")}}, kMatrix},
      {"unknown format", kSingle, {{kFmt, QStringLiteral("LDT")}}, kFmt},
      {"no Z", kSingle, {{kStartZ, QVariant()}}, kStartZ},
      {"count 1 spacing 0", kLinear, {{kCountX, 1}, {kSpacingX, 0.0}}, kNone},
      {"count 1 spacing 2", kLinear, {{kCountX, 1}, {kSpacingX, 2.0}}, kSpacingX},
      {"count 3 spacing 0", kLinear, {{kCountX, 3}, {kSpacingX, 0.0}}, kSpacingX},
      {"count 3 spacing 2", kLinear, {{kCountX, 3}, {kSpacingX, 2.0}}, kNone},
      {"count 0", kLinear, {{kCountX, 0}}, kCountX},
      {"negative count", kLinear, {{kCountX, -2}, {kSpacingX, -1.0}}, kCountX},
      {"no slope", kLinear, {{kSlope, QVariant()}}, kSlope},
      {"size Y unchecked for linear", kLinear, {{kCountY, 0}}, kNone},
      {"size Y count 0", kRectangular, {{kCountY, 0}}, kCountY},
      {"radial 12 x 30", kCircular, {{kCountY, 12}, {kSpacingY, 30.0}}, kNone},
      {"radial 12 x 31", kCircular, {{kCountY, 12}, {kSpacingY, 31.0}}, kSpacingY},
      {"negative offset", kCircular, {{kOffset, -1.0}}, kOffset},
      {"no offset", kCircular, {{kOffset, QVariant()}}, kOffset},
      {"scale 0", kSingle, {{kScale, 0.0}}, kScale},
      {"negative scale", kLinear, {{kScale, -1.0}}, kScale},
      {"flux and MF both 0", kSingle, {{kMF, 0.0}, {kFlux, 0.0}}, kFlux},
  };
  for (const Case& c : cases) {
    GroupRow row = ValidRow(c.typeIndex);
    for (const auto& [column, value] : c.cells) row[column] = value;
    const std::optional<int> refused = CheckGroupRow(row, c.typeIndex);
    EXPECT_EQ(refused.value_or(kNone), c.refused) << c.name;
  }

  // A new circular row gets no Size X and Orientation defaults: the user must fill them.
  GroupRow circular;
  circular[kMatrix] = QStringLiteral("1234");
  circular[kFlux] = 1000.0;
  ApplyNewRowDefaults(circular, kCircular, kFlux);
  // A filled optional means refusal, so true here says that the row is not accepted.
  EXPECT_TRUE(CheckGroupRow(circular, kCircular));
}

// Covers three kinds of cell: never set, emptied to an empty string, and holding a value. The
// first two get the default of the type, the last keeps its value, with the MF of 0 as the
// exception.
TEST(GroupsListNewRow, DefaultsFillEveryBlankCellButTheEditedOne) {
  GroupRow row;
  row[kFlux] = 1000.0;
  row[kMF] = 0.0;              // typed earlier in the same new row
  row[kFmt] = QString();       // a cell the user emptied
  row[kStartX] = 4.5;
  ApplyNewRowDefaults(row, kLinear, kFlux);
  EXPECT_EQ(row[kActive], QVariant(true));
  EXPECT_EQ(row[kFmt].toString(), "MAT");
  EXPECT_EQ(row[kFlux].toDouble(), 1000.0);
  // The MF held 0, which the row check refuses, and the defaults replace it with 1 as if it were
  // blank.
  EXPECT_EQ(row[kMF].toDouble(), 1.0);
  EXPECT_EQ(row[kStartX].toDouble(), 4.5);
  EXPECT_EQ(row[kScale].toDouble(), 1.0);
  EXPECT_EQ(row[kCountX].toInt(), 1);
  // An invalid QVariant also converts to 0.0, so isValid is needed to tell a default of 0 from a
  // cell that was never filled.
  for (int column : {kAzimuth, kIncl, kFRotation, kStartY, kStartZ, kSetBack, kSpacingX, kRotation, kSlope,
                     kBanking, kColor})
    EXPECT_TRUE(row[column].isValid() && row[column].toDouble() == 0.0) << column;
  // A linear group has no second direction and no offset, so those cells stay empty; the matrix
  // and description are left to the user.
  for (int column : {kCountY, kSpacingY, kOffset, kMatrix, kDescription}) EXPECT_FALSE(row[column].isValid()) << column;

  // The cell being edited keeps what it holds, even blank.
  GroupRow other;
  ApplyNewRowDefaults(other, kRectangular, kMF);
  EXPECT_FALSE(other[kMF].isValid());
  EXPECT_EQ(other[kCountY].toInt(), 1);
  EXPECT_EQ(other[kCountX].toInt(), 1);
}

TEST(GroupsListNewRow, AddingTakesTheNextIdentifierAndTheEntrysType) {
  auto configuration = NewConfiguration();
  AddGroup(*configuration, hv::hvLinearGroup);
  AddGroup(*configuration, hv::hvSingleGroup);
  ASSERT_TRUE(configuration->GroupsLuminaires()->Item(0).value()->CountX(1).ok());
  GroupRowSource source(configuration, kRectangular);
  GroupRow row = ValidRow(kRectangular);
  row[kCountY] = 3;
  row[kSpacingY] = 2.5;
  // Takes the row by reference and writes the new identifier back into it. Two groups exist
  // already, so the new one gets 3.
  ASSERT_TRUE(source.AddGroup(row).ok());
  EXPECT_EQ(row[kID].toInt(), 3);
  ASSERT_EQ(source.RowCount(), 1);
  // Row 0 of the rectangular source is the third group of the collection, because a source counts
  // only the groups of its own type.
  auto added = source.GroupAt(0);
  EXPECT_EQ(added->ID(), 3);
  EXPECT_EQ(added->Type(), hv::hvRectangularGroup);
  EXPECT_EQ(added->CountY().value(), 3);
  EXPECT_FLOAT_EQ(added->SpaceY().value(), 2.5f);
  EXPECT_FLOAT_EQ(added->Fixture().value()->Flux(), 1000.0f);

  // A refused new row is taken out again.
  GroupRow refused = ValidRow(kRectangular);
  refused[kMF] = 1.5;
  EXPECT_FALSE(source.AddGroup(refused).ok());
  // The count must still be 3: a new group has to be removed when its values are refused, or a
  // half-filled one would remain in the collection.
  EXPECT_EQ(configuration->GroupsLuminaires()->Count(), 3);
  EXPECT_EQ(source.RowCount(), 1);
}

// The same row is stored twice. With FID 0 and a file name the fixture keeps the file and no
// matrix; with FID 17 it keeps the matrix and identifier and drops the file, although the row
// still holds lamp.ies.
TEST(GroupsListStore, LuminaireFileOrCatalogueMatrixAndFormatByName) {
  auto configuration = NewConfiguration();
  auto group = AddGroup(*configuration, hv::hvLinearGroup);
  GroupRow row = ValidRow(kLinear);
  row[kFilename] = QStringLiteral("lamp.ies");
  row[kFmt] = QStringLiteral("IES");
  row[kFID] = 0;
  ASSERT_TRUE(StoreGroupRow(row, *group).ok());
  auto fixture = group->Fixture().value();
  EXPECT_EQ(fixture->StoredFilename_(), std::u16string(u"lamp.ies"));
  // Both an absent value and an empty string count as no matrix; the file name is tested the same
  // way below.
  EXPECT_FALSE(fixture->StoredMatrix_().has_value() && !fixture->StoredMatrix_()->empty());
  EXPECT_EQ(fixture->Format(), 3);

  row[kFID] = 17;
  row[kMatrix] = QStringLiteral("5678");
  ASSERT_TRUE(StoreGroupRow(row, *group).ok());
  fixture = group->Fixture().value();
  EXPECT_EQ(fixture->StoredMatrix_(), std::u16string(u"5678"));
  EXPECT_FALSE(fixture->StoredFilename_().has_value() && !fixture->StoredFilename_()->empty());
  EXPECT_EQ(fixture->ID(), 17);
}

// The group goes from 4 x 90 to 12 x 30, each a full 360. The new count with the old angle would
// be 12 x 90 = 1080, beyond what the row check accepts, so the store must bring both values over
// without being stopped by such a mix.
TEST(GroupsListStore, CircularCountAndAngleChangedTogether) {
  auto configuration = NewConfiguration();
  auto group = AddGroup(*configuration, hv::hvPolarGroup);
  ASSERT_TRUE(group->CountX(1).ok());
  ASSERT_TRUE(group->SpaceY(90).ok());
  ASSERT_TRUE(group->CountY(4).ok());
  GroupRow row = ReadGroupRow(*group);
  // The row check refuses a blank matrix or a flux of 0, so both are set before the two cells
  // under test.
  row[kMatrix] = QStringLiteral("1234");
  row[kFlux] = 1000.0;
  row[kCountY] = 12;
  row[kSpacingY] = 30.0;
  ASSERT_FALSE(CheckGroupRow(row, kCircular));
  ASSERT_TRUE(StoreGroupRow(row, *group).ok());
  EXPECT_EQ(group->CountY().value(), 12);
  EXPECT_NEAR(group->SpaceY().value(), 30.0, 1e-4);
}

// Calls the store directly, without the row check, so that the refusal comes from the write
// itself. Comparing the streamed bytes shows a flux of 500 left behind as well as any other
// partial change.
TEST(GroupsListStore, EngineRefusalLeavesTheGroupByteForByte) {
  auto configuration = NewConfiguration();
  auto group = AddGroup(*configuration, hv::hvSingleGroup);
  const auto before = StreamOf(*group);
  GroupRow row = ValidRow(kSingle);
  row[kFlux] = 500.0;  // written before the refused MF
  row[kMF] = 1.5;
  EXPECT_FALSE(StoreGroupRow(row, *group).ok());
  EXPECT_EQ(StreamOf(*group), before);
}

class GroupsListCommit : public ::testing::Test {
 protected:
  // The expected message below is English text, so the UK language is loaded once before the tests
  // of this suite.
  static void SetUpTestSuite() { (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR); }
  RecordingHost host;
};

TEST_F(GroupsListCommit, RefusedRowShowsTheMessageAndChangesNothingAPassingRowClears) {
  auto configuration = NewConfiguration();
  auto group = AddGroup(*configuration, hv::hvSingleGroup);
  GroupRowSource source(configuration, kSingle);
  const auto before = StreamOf(*group);
  GroupRow row = ValidRow(kSingle);
  row[kMF] = 0.0;
  EXPECT_FALSE(CommitRow(source, 0, row, host));
  // Must be an ASSERT, since reading back() of an empty vector is undefined.
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown.back(), std::make_pair(QString("A value for this group is not valid"), int(mdlGlobal::kError)));
  EXPECT_EQ(StreamOf(*group), before);

  row[kMF] = 0.8;
  EXPECT_TRUE(CommitRow(source, 0, row, host));
  // A successful commit also sends a message, an empty text with the clear kind, which removes the
  // earlier error.
  EXPECT_EQ(host.shown.back(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  EXPECT_FLOAT_EQ(group->Fixture().value()->MF(), 0.8f);

  // The new-row line (no bookmark) adds a group.
  GroupRow fresh = ValidRow(kSingle);
  EXPECT_TRUE(CommitRow(source, std::nullopt, fresh, host));
  EXPECT_EQ(source.RowCount(), 2);
}

// The linear groups alternate with single ones, so bookmark 2 is position 4 of the collection.
// Bookmarks number the linear rows only, from 0.
TEST(GroupsListSource, ReadsForwardBackwardAndDeletesMarkedRows) {
  auto configuration = NewConfiguration();
  for (const char* name : {"g0", "g1", "g2", "g3", "g4"}) {
    AddGroup(*configuration, hv::hvLinearGroup, name);
    AddGroup(*configuration, hv::hvSingleGroup, "single");
  }
  GroupRowSource source(configuration, kLinear);
  auto descriptions = [](const std::vector<std::pair<std::int32_t, GroupRow>>& rows) {
    QStringList out;
    for (const auto& [bookmark, row] : rows) out << QString::number(bookmark) + row[kDescription].toString();
    return out;
  };
  // No bookmark means past the last row when reading backward and before the first when reading
  // forward. A given bookmark is itself left out, backward reads return the nearest row first, and
  // asking for 10 rows returns just those that exist.
  EXPECT_EQ(descriptions(source.ReadRows(std::nullopt, false, 1)), QStringList{"4g4"});
  EXPECT_EQ(descriptions(source.ReadRows(2, true, 10)), (QStringList{"3g3", "4g4"}));
  EXPECT_EQ(descriptions(source.ReadRows(2, false, 10)), (QStringList{"1g1", "0g0"}));
  EXPECT_EQ(descriptions(source.ReadRows(std::nullopt, true, 2)), (QStringList{"0g0", "1g1"}));
  EXPECT_EQ(GroupRowSource::Position(std::nullopt, 3), 3);
  // The position is not clamped: 4 - 6 gives -2, so the caller must expect results outside the
  // rows.
  EXPECT_EQ(GroupRowSource::Position(4, -6), -2);

  // Both numbers refer to the rows before the deletion. Once g1 is gone, row 3 would be g4, so
  // deleting in ascending order without adjusting would remove the wrong group; g0, g2 and g4 must
  // remain.
  ASSERT_TRUE(source.DeleteRows({1, 3}).ok());
  EXPECT_EQ(source.RowCount(), 3);
  EXPECT_EQ(descriptions(source.ReadRows(std::nullopt, true, 10)), (QStringList{"0g0", "1g2", "2g4"}));
  EXPECT_EQ(CountOfType(kSingle, *configuration), 5);

  GroupRowSource empty(NewConfiguration(), kCircular);
  EXPECT_TRUE(empty.ReadRows(std::nullopt, true, 10).empty());
  EXPECT_TRUE(empty.ReadRows(std::nullopt, false, 10).empty());
}

// A cell that does not apply to the type is read as an invalid QVariant rather than 0, so a
// missing count can be told from a count of 0.
TEST(GroupsListSource, TypeDependentCellsStayEmpty) {
  auto configuration = NewConfiguration();
  auto linear = AddGroup(*configuration, hv::hvLinearGroup);
  const GroupRow row = ReadGroupRow(*linear);
  EXPECT_TRUE(row[kCountX].isValid());
  EXPECT_TRUE(row[kRotation].isValid());
  for (int column : {kOffset, kCountY, kSpacingY}) EXPECT_FALSE(row[column].isValid()) << column;
  const GroupRow single = ReadGroupRow(*AddGroup(*configuration, hv::hvSingleGroup));
  for (int column : {kCountX, kSpacingX, kOffset, kCountY, kSpacingY, kRotation, kSlope, kBanking})
    EXPECT_FALSE(single[column].isValid()) << column;
  EXPECT_EQ(single[kFmt].toString(), "MAT");
}

TEST(GroupsListSource, ChangedMatrixTextDropsTheLuminaireRecord) {
  GroupRow row = ValidRow(kSingle);
  // Every cell gets a value different from its reset value first, so a cell that the reset passes
  // over shows up.
  for (int column : {kFilename, kFDescription, kSource, kCatalog, kPicture, kComment}) row[column] = QStringLiteral("x");
  for (int column : {kIP, kPC, kCC, kWattage, kCategory}) row[column] = 7;
  for (int column : {kIncLab, kLDF, kLMF, kAzimuth}) row[column] = 0.5;
  row[kFID] = 12;
  GroupRow reset = row;
  ResetLuminaire(reset);
  // The identifier depends on the matrix text: -1 while there is one, and 0 once it is blank, as
  // the end of the test shows.
  EXPECT_EQ(reset[kFID], -1);  // a typed matrix of no catalogue
  for (int column : {kIP, kPC, kCC, kWattage, kIncLab, kLDF, kLMF}) EXPECT_EQ(reset[column].toDouble(), 0.0) << column;
  for (int column : {kFilename, kFDescription, kSource, kCatalog, kPicture, kComment, kCategory})
    EXPECT_EQ(reset[column].toString(), "") << column;
  // These cells do not belong to the dropped record and must survive. The untouched original row
  // serves as the reference.
  for (int column : {kMatrix, kFmt, kFlux, kMF, kAzimuth}) EXPECT_EQ(reset[column], row[column]) << column;
  row[kMatrix] = QString();
  ResetLuminaire(row);
  EXPECT_EQ(row[kFID], 0);
}

// The linear group exists only in the working copy. Three AddGroup calls are therefore expected,
// which is possible only if the copy is written before the refresh; the target held two groups
// until then. The clear comes before the additions, and Refresh comes last.
TEST(GroupsListWriteBack, CopiesTheWorkingCopyThenRefreshesInOrder) {
  auto target = NewConfiguration();
  AddGroup(*target, hv::hvSingleGroup);
  AddGroup(*target, hv::hvFreeGroup, "free");
  auto copy = target->Clone().value();
  AddGroup(*copy, hv::hvLinearGroup);
  RecordingHost host;
  ASSERT_TRUE(WriteBack(*copy, *target, host).ok());
  EXPECT_EQ(StreamOf(*target), StreamOf(*copy));
  const QString id = QString::number(target->ID());
  EXPECT_EQ(host.calls, (QStringList{"FillGroupsHierarchy " + id, "FillCollectionProperties 3",
                                     "ClearConfiguration " + id, "AddGroup 1 " + id + " 0",
                                     "AddGroup 2 " + id + " 0", "AddGroup 3 " + id + " 0", "Refresh"}));
  // The free group has no row in the list, yet it must keep its place and type through the
  // write-back.
  EXPECT_EQ(target->GroupsLuminaires()->Item(1).value()->Type(), hv::hvFreeGroup);
  EXPECT_TRUE(host.shown.empty());
}

}  // namespace
