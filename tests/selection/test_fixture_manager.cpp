// The catalogue object on the hand-written fixture catalogue: opening,
// refusing what is no catalogue, and each query with its order and filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/fixture_manager.h"
#include "selection/matrix_browser_model.h"
#include "selection_test_util.h"

namespace {

using hv::selection::hvFixtureManager;

// Reduces rows to their IDs in the order the query gave them, so one comparison checks both which
// rows came back and how they are sorted. A row without an ID becomes 0, which matches no expected
// ID.
std::vector<int> Ids(const std::vector<hv::selection::LuminaireRow>& rows) {
  std::vector<int> ids;
  for (const auto& r : rows) ids.push_back(r.fixture.nID.value_or(0));
  return ids;
}

TEST(FixtureManager, OpensReadOnlyAndLeavesTheFileAsItWas) {
  hvtest::TempFolder folder;
  const std::string path = selection_test::MakeCatalogue(folder);
  // Taken before any manager exists. The second reading comes after the inner block has destroyed
  // the manager, so a write made on closing would be noticed as well.
  const hvtest::Bytes before = hvtest::ReadBytes(path);
  {
    hvFixtureManager manager;
    ASSERT_TRUE(manager.OpenDatabase(path));
    EXPECT_EQ(manager.Databasename(), path);
    ASSERT_TRUE(manager.GetFixtures());
    ASSERT_TRUE(manager.GetLamps());
    ASSERT_TRUE(manager.GetRTables());
    EXPECT_TRUE(manager.GetLMF(3, 2, 1));
  }
  EXPECT_EQ(hvtest::ReadBytes(path), before);
}

TEST(FixtureManager, RefusesWhatIsNoCatalogueWithoutThrowing) {
  hvtest::TempFolder folder;
  const std::string good = selection_test::MakeCatalogue(folder);
  const std::string text = folder.Write("notes.db", std::string("not a database at all\n"));
  // A real database that lacks one table: opening must look at the tables present, since the file
  // format alone would pass.
  const std::string lacking = selection_test::MakeCatalogue(folder, "lacking.db");
  ASSERT_EQ(catalog_test::Exec(lacking, "DROP TABLE hvCategory;"), "");
  for (const std::string& bad : {folder.File("missing.db"), text, lacking}) {
    hvFixtureManager manager;
    // A good catalogue is opened first, so that the refusal has something to replace: a manager
    // that kept its old connection would still answer the queries below.
    ASSERT_TRUE(manager.OpenDatabase(good));
    EXPECT_FALSE(manager.OpenDatabase(bad)) << bad;
    // The refused path is kept as the name, so a name alone does not mean that a catalogue is
    // open; IsOpen tells that.
    EXPECT_EQ(manager.Databasename(), bad);
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(manager.GetFixtures());  // the earlier catalogue is gone too
    EXPECT_FALSE(manager.GetRTables());
  }
}

TEST(FixtureManager, LuminairesJoinTheirLampAndLeaveOutTheWithdrawn) {
  // Declared before the manager and so destroyed after it: the manager goes while the folder
  // object still exists.
  hvtest::TempFolder folder;
  auto manager = selection_test::OpenManager(selection_test::MakeCatalogue(folder));
  const auto rows = manager->GetFixtures();
  ASSERT_TRUE(rows);
  // By type: Alpha, Area C, Road A, Road B. 512 (14) and the lampless 15 are
  // absent; 513 (9) is present.
  EXPECT_EQ(Ids(*rows), (std::vector<int>{20, 12, 5, 9}));
  // Third in the order by type, which is ID 5.
  const auto& roadA = (*rows)[2];
  EXPECT_EQ(roadA.lamp.dFlux, 17.5f);
  EXPECT_EQ(roadA.lamp.dLDF, 0.92f);
  EXPECT_EQ(hv::selection::CatalogueDescription(roadA.fixture), "Road A/Glass/Alu/SON-T/150/Pos 1");
}

TEST(FixtureManager, LampsDepreciationMaintenanceAndCategories) {
  hvtest::TempFolder folder;
  auto manager = selection_test::OpenManager(selection_test::MakeCatalogue(folder));
  const auto lamps = manager->GetLamps();  // current ones only, by source and wattage
  ASSERT_TRUE(lamps);
  std::vector<std::string> names;
  for (const auto& l : *lamps) names.push_back(*l.cSource + " " + std::to_string(*l.nWattage));
  EXPECT_EQ(names, (std::vector<std::string>{"CPO 60", "SON-T 150", "SON-T 250"}));

  const auto ldf = manager->GetLDF("son-t", 150);  // by hours; letter case ignored
  ASSERT_TRUE(ldf);
  ASSERT_EQ(ldf->size(), 2u);
  EXPECT_EQ((*ldf)[0].nHours, 8000);
  EXPECT_EQ((*ldf)[0].dLDF, 0.9f);
  EXPECT_EQ((*ldf)[1].nHours, 16000);

  EXPECT_EQ(manager->GetLMF(3, 2, 1), 0.8f);
  // Only the first number differs from the line above, and no row matches. The answer is then
  // empty, not a factor of 0 or 1 that a caller might multiply by.
  EXPECT_EQ(manager->GetLMF(4, 2, 1), std::nullopt);
  const auto categories = manager->GetCategories();
  ASSERT_TRUE(categories);
  EXPECT_EQ(categories->front().nFlags, 1);
  EXPECT_EQ(categories->back().cDescription, "Withdrawn");
}

TEST(FixtureManager, MatrixLookUpFindsEveryRowOfTheName) {
  hvtest::TempFolder folder;
  auto manager = selection_test::OpenManager(selection_test::MakeCatalogue(folder));
  // ID 14 is left out of GetFixtures as withdrawn, but a look-up by name still finds it.
  const auto withdrawn = manager->GetMatrix("old1");
  ASSERT_TRUE(withdrawn);
  ASSERT_EQ(withdrawn->size(), 1u);
  EXPECT_EQ(withdrawn->front().nID, 14);
  EXPECT_EQ(manager->GetMatrix("NOLAMP")->size(), 1u);
  // An unknown name gives an empty list inside a valid result: the query ran and matched nothing.
  // Without an open catalogue there is no result at all.
  EXPECT_TRUE(manager->GetMatrix("GONE")->empty());
  // Pasted into the SQL text, this would close the quotation and make the condition true for every
  // row. The empty list shows that it is compared as a plain name.
  EXPECT_TRUE(manager->GetMatrix("' OR 1=1 --")->empty());
}

TEST(FixtureManager, ReflectionTablesAllOrByNumber) {
  hvtest::TempFolder folder;
  auto manager = selection_test::OpenManager(selection_test::MakeCatalogue(folder));
  const auto all = manager->GetRTables();
  ASSERT_TRUE(all);
  std::vector<std::string> numbers;
  for (const auto& t : *all) numbers.push_back(*t.cNumber);
  // This order is not alphabetical, so sorting the tables by cNumber would break it.
  EXPECT_EQ(numbers, (std::vector<std::string>{"R1", "C2", "R3"}));
  EXPECT_EQ((*all)[1].dQo, 0.07f);

  const auto r1 = manager->GetRTables("r1");
  ASSERT_TRUE(r1);
  ASSERT_EQ(r1->size(), 1u);
  EXPECT_EQ(r1->front().cNumber, "R1");
  EXPECT_EQ(r1->front().dQo, 0.1f);
  const auto quoted = manager->GetRTables("R'1");
  ASSERT_TRUE(quoted);  // no error
  EXPECT_TRUE(quoted->empty());
}

TEST(FixtureManager, WithoutACatalogueEveryQueryAnswersNothing) {
  hvFixtureManager manager;
  EXPECT_FALSE(manager.IsOpen());
  EXPECT_FALSE(manager.GetFixtures());
  EXPECT_FALSE(manager.GetLamps());
  EXPECT_FALSE(manager.GetMatrix("LUM7"));
  // The same answer as for a missing row in an open catalogue, so GetLMF alone cannot tell the two
  // cases apart.
  EXPECT_EQ(manager.GetLMF(3, 2, 1), std::nullopt);
}

}  // namespace
