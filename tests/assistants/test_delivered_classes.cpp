// The delivered constraint file against the CEN assistant: every class the
// assistant can propose has a locked category of that name under CEN 2004 and
// CIE 140, holding the class's requirements in the units the check compares
// (uniformities in percent), and the panels show the same values.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "assistants/cen_tables.h"
#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "engine/standards/standards_support.h"

namespace {

using namespace hv::cen;

// LoadDelivered turns this UTF-8 path into UTF-16 for Load and prints it when loading fails.
std::string Delivered() { return std::string(HV_BIN_DIR) + "/Diririve.lcf"; }

// Every class name the class tables can lead to, found by trying every
// choice of every situation set.
std::set<std::string> ProposableClasses() {
  std::set<std::string> names;
  for (int s = 0; s < kSetCount; ++s) {
    // The cast relies on the SetId values running from 0 to kSetCount - 1 without gaps.
    const auto id = static_cast<SetId>(s);
    for (int t = 0; t < TrafficIndexCount(id); ++t)
      for (int l = 0; l < AmbientIndexCount(id); ++l)
        for (bool pair : {false, true}) {
          // Both pair states are tried because A1 and A3 propose a class only with a button
          // chosen. The other choices then give the same class twice, which the set of names
          // absorbs.
          const Outcome o = ShowResult(id, t, l, pair);
          if (o.kind == Outcome::Kind::Show) names.insert(ClassName(o.shown).toStdString());
        }
  }
  return names;
}

// Reads the file anew at each call, so a test that changes a constraint does not affect the
// others. Loading is checked with EXPECT because ASSERT cannot be used in a function that returns
// a value. The type set afterwards decides which standard's categories Count and Item give.
std::shared_ptr<hv::Constraints> LoadDelivered(hv::hvStandardType type) {
  auto file = hv::Constraints::Create();
  EXPECT_TRUE(file->Load(hv::Text(hv::Utf8ToUtf16(Delivered()))).ok()) << Delivered();
  file->Type(type);
  return file;
}

// Indexes the constraints of the file's current type by category name. The first one wins if a
// name occurs twice, and a failing count leaves the map empty, so that the look-ups in the tests
// report it.
std::map<std::string, std::shared_ptr<hv::Constraint>> ByCategory(const hv::Constraints& file) {
  std::map<std::string, std::shared_ptr<hv::Constraint>> all;
  const std::int32_t count = file.Count().value_or(0);
  for (std::int32_t i = 0; i < count; ++i) {
    auto c = file.Item(i).value();
    all.emplace(hv::Utf16ToUtf8(c->Category().value_or(u"")), c);
  }
  return all;
}

// Shared by the tests that load the constraint file. ClassPanels reads only the class tables and
// is a plain TEST.
class DeliveredClasses : public hvtest::SettingsFixture {};

TEST_F(DeliveredClasses, EveryProposableClassHasALockedCategoryUnderBothCenStandards) {
  // The exact total, 24, catches a class that has become reachable as well as one that no longer
  // is.
  const std::set<std::string> proposable = ProposableClasses();
  // The families' reachable rows: all of ME and MEW, CE2 to CE5, S1 to S6.
  EXPECT_EQ(proposable.size(), 9u + 5u + 4u + 6u);
  for (const char* name : {"ME3a", "MEW3", "CE2", "S4"}) EXPECT_TRUE(proposable.count(name)) << name;
  for (hv::hvStandardType type : {hv::hvCEN2004Standard, hv::hvCIE140Standard}) {
    const auto file = LoadDelivered(type);
    const auto categories = ByCategory(*file);
    for (const std::string& name : proposable) {
      const auto found = categories.find(name);
      // Has to be an ASSERT, since the lines below dereference the iterator.
      ASSERT_NE(found, categories.end()) << name << " under type " << type;
      EXPECT_TRUE(found->second->Locked()) << name;
      EXPECT_FALSE(found->second->Description().value_or(u"").empty()) << name;
    }
  }
  // The other standards have no such classes: no category is delivered for them.
  for (hv::hvStandardType type : {hv::hvCIE30_2Standard, hv::hvBS2Standard, hv::hvBS3Standard,
                                  hv::hvBS10Standard, hv::hvCENStandard})
    EXPECT_EQ(LoadDelivered(type)->Count().value_or(-1), 0) << type;
}

TEST_F(DeliveredClasses, RequirementsAreInTheUnitsOfTheCheck) {
  // EN 13201-2 values; uniformities in percent as the solutions hold them.
  // std::nullopt: the class has no such requirement.
  using R = std::optional<float>;
  const struct {
    const char* name;
    R lave, uo, ul, ti, sr, eave, emin, euo;
  } cases[] = {
      {"ME1", 2.0f, 40, 70, 10, 0.5f, {}, {}, {}},
      {"ME3a", 1.0f, 40, 70, 15, 0.5f, {}, {}, {}},
      {"ME5", 0.5f, 35, 40, 15, 0.5f, {}, {}, {}},
      {"ME6", 0.3f, 35, 40, 15, {}, {}, {}, {}},
      // The wet-road Uo (0.15) has no field in a constraint.
      {"MEW3", 1.0f, 40, 60, 15, 0.5f, {}, {}, {}},
      {"MEW4", 0.75f, 40, {}, 15, 0.5f, {}, {}, {}},
      {"CE0", {}, {}, {}, {}, {}, 50, {}, 40},
      {"CE5", {}, {}, {}, {}, {}, 7.5f, {}, 40},
      {"S1", {}, {}, {}, {}, {}, 15, 5, {}},
      {"S6", {}, {}, {}, {}, {}, 2, 0.6f, {}},
  };
  // The file itself is gone after this line; the shared pointers in the map keep the constraints.
  const auto categories = ByCategory(*LoadDelivered(hv::hvCEN2004Standard));
  // Maps a failing or empty property to nullopt, the same as a {} in the cases. A value that does
  // not convert becomes -1, which no case expects, so it cannot pass for a missing requirement.
  const auto value = [](const hv::Result<hv::Variant>& v) -> R {
    if (!v.ok() || v->IsEmpty()) return std::nullopt;
    return v->ToFloat().value_or(-1);
  };
  for (const auto& c : cases) {
    const auto found = categories.find(c.name);
    ASSERT_NE(found, categories.end()) << c.name;
    const hv::Constraint& k = *found->second;
    EXPECT_EQ(value(k.LAve()), c.lave) << c.name << " L";
    EXPECT_EQ(value(k.Uo()), c.uo) << c.name << " Uo";
    EXPECT_EQ(value(k.Ul()), c.ul) << c.name << " Ul";
    EXPECT_EQ(value(k.TI()), c.ti) << c.name << " TI";
    EXPECT_EQ(value(k.SR()), c.sr) << c.name << " SR";
    EXPECT_EQ(value(k.EAve()), c.eave) << c.name << " E";
    EXPECT_EQ(value(k.EMin()), c.emin) << c.name << " Emin";
    EXPECT_EQ(value(k.EUo()), c.euo) << c.name << " EUo";
    // None of the listed classes may fill any of these fields.
    for (const auto& unused : {k.LMin(), k.LAve2(), k.Uo2(), k.Ul2(), k.TI2(), k.VEMin(), k.VEAve(), k.SEMin(),
                               k.SEAve(), k.CEMin(), k.CEAve()})
      EXPECT_EQ(value(unused), std::nullopt) << c.name;
  }
}

// Shows that the limit is held in percent and is inclusive: the 0,4 of the class table is 40 here,
// so 39 fails and 40 itself passes.
TEST_F(DeliveredClasses, UnderME1AUniformityOf39PercentFailsAnd40Passes) {
  auto file = LoadDelivered(hv::hvCEN2004Standard);
  auto me1 = ByCategory(*file).at("ME1");
  auto batch = standards_test::FakeBatch::Create();
  batch->type = hv::hvCEN2004Standard;
  // The batch tells the check which quantities were calculated; these three cover all requirements
  // of ME1.
  batch->calculation = hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDSR;
  batch->lanes = 2;
  me1->Parent_(batch.get());
  auto s = hv::Solution::Create();
  // The other results sit exactly on the ME1 limits, L 2.0, Ul 70 in both lanes, TI 10 and SR 0.5,
  // so Uo alone decides the outcome.
  s->LAve_(2.0f);
  for (int lane = 0; lane < 2; ++lane) ASSERT_TRUE(s->Ul_(lane, 70.0f).ok());
  s->TI_(10.0f);
  s->SR_(0.5f);
  for (const auto& [uo, valid] : {std::pair{39.0f, false}, std::pair{40.0f, true}, std::pair{40.5f, true}}) {
    s->Uo_(uo);
    const auto r = me1->Validate_(s.get());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, valid) << "Uo " << uo;
  }
  // The parent is a raw pointer, and batch, declared after me1, goes out of scope first.
  me1->Parent_(nullptr);
}

TEST(ClassPanels, ShowTheClassTableWithADecimalCommaAndDashesForNoRequirement) {
  // Joins the cells of one table row with bars. Class numbers start at 1 and the rows at 0, hence
  // the subtraction; at() throws for a number outside the table.
  const auto row = [](Family f, int number) {
    QStringList cells;
    for (const QString& c : Table(f).cells.at(static_cast<std::size_t>(number - 1))) cells << c;
    return cells.join(QLatin1Char('|')).toStdString();
  };
  EXPECT_EQ(row(Family::ME, 1), "2,0|0,4|0,7|10|0,5");
  EXPECT_EQ(row(Family::ME, 6), "0,75|0,4|0,6|15|0,5");
  EXPECT_EQ(row(Family::ME, 9), "0,3|0,35|0,4|15|---");
  // MEW rows have one cell more than ME rows: the fourth, 0,15, is the wet-road Uo that the
  // constraint cannot hold. The dashes before it stand for the missing Ul.
  EXPECT_EQ(row(Family::MEW, 4), "0,75|0,4|---|0,15|15|0,5");
  EXPECT_EQ(row(Family::CE, 6), "7,5|0,4");
  EXPECT_EQ(row(Family::S, 5), "3|0,6");
  EXPECT_EQ(row(Family::S, 7), "performance not determined|performance not determined");
}

}  // namespace
