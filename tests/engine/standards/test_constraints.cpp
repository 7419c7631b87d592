/*
 * Exercises a list of lighting constraints against real compound files in a scratch folder: the
 * tests load, edit and save the list, then check it through its own members or through a decoded
 * text dump of the file. The list holds constraints of several standards at once, and the type set
 * on it decides which of them most members see, so a test sets the type before it counts or
 * fetches. Loads and saves also touch the module version, which is global to the engine; the tests
 * that check it first set a value that differs from the expected one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/storage/compound_file.h"
#include "settings_fixture.h"
#include "standards_support.h"

using hv::Code;
using hv::Constraint;
using hv::Constraints;
using hv::Text;
using hv::Variant;
using standards_test::U;

namespace {

// Gives each test its own scratch folder and an empty list whose standard is still undefined.
class ConstraintsTest : public hvtest::SettingsFixture {
 protected:
  // A copy of a fixture in the scratch folder (a load opens it for writing).
  std::string Copy(const std::string& name) {
    // Without an overwrite option copy_file throws when the target exists, so a test can copy a
    // given fixture only once.
    const std::string to = dir.File(name);
    std::filesystem::copy_file(standards_test::DataFile(name), to);
    return to;
  }
  // Leaves the list switched to the given type. A test that adds several types must set the type
  // again before it counts or removes. A failed Add is reported here and gives null.
  std::shared_ptr<Constraint> Added(hv::hvStandardType type) {
    list->Type(type);
    auto c = list->Add();
    EXPECT_TRUE(c.ok());
    return c.ok() ? *c : nullptr;
  }

  // Declared before the list, so it is destroyed after it.
  standards_test::TempFolder dir;
  std::shared_ptr<Constraints> list = Constraints::Create();
};

// The dump of the fixture's constraints, in file order: the two BS2 ones (type 2) stand around the
// CEN 2004 one (type 7). In a pair such as TI=15%10 the first number is the requirement and the
// second its tolerance. The save test expects this text again, unchanged, ahead of the added
// constraint.
const char* kFixtureConstraints =
    "type=2 id=1 locked=0 applicable=1 description=\"Traffic route\" category=\"BS2 Main\"\n"
    "  TI=15%10\n"
    "  SR=0.5%0\n"
    "  LAve=1.5%0\n"
    "  Uo=40%0\n"
    "  Ul=50%0\n"
    "type=7 id=1 locked=1 applicable=1 description=None category=\"ME2\"\n"
    "  TI=10%0\n"
    "  EMin=7.5%0\n"
    "  EAve=15%0\n"
    "  LAve=1.5%5\n"
    "  Uo=40%0\n"
    "  Ul=70%0\n"
    "  Ul2=60%5\n"
    "  Uo2=40%0\n"
    "  TI2=15%20\n"
    "type=2 id=4 locked=0 applicable=1 description=\"\" category=\"BS2 Side\"\n"
    "  LAve=1%20\n";

}  // namespace

TEST_F(ConstraintsTest, ReadsAConstraintFileMadeByHand) {
  const std::string file = Copy("two_standards.lcf");
  // Differs from the 1.0.4 that a failed load or a save leaves behind, so the check after the load
  // can tell that the value was really restored.
  hv::SetModuleVersion(Text(u"1.0.2"));
  ASSERT_TRUE(list->Load(U(file)).ok());
  EXPECT_EQ(hv::ModuleVersion(), Text(u"1.0.2"));  // put back after a successful load

  list->Type(hv::hvBS2Standard);
  ASSERT_EQ(*list->Count(), 2);
  auto traffic = *list->Item(0);
  EXPECT_EQ(traffic->Category(), Text(u"BS2 Main"));
  EXPECT_EQ(traffic->Description(), Text(u"Traffic route"));
  EXPECT_EQ(*traffic->ID(), 1);
  EXPECT_FALSE(traffic->Locked());
  EXPECT_EQ(*traffic->TI(), Variant(15.0f));
  EXPECT_EQ(*traffic->ToleranceTI(), 10);
  EXPECT_EQ(*traffic->SR(), Variant(0.5f));
  EXPECT_EQ(*traffic->LAve(), Variant(1.5f));
  EXPECT_EQ(*traffic->Uo(), Variant(40.0f));
  EXPECT_EQ(*traffic->Ul(), Variant(50.0f));
  // A requirement the file does not give reads as an empty Variant, not as zero.
  EXPECT_TRUE(traffic->EMin()->IsEmpty());
  EXPECT_TRUE(traffic->TI2()->IsEmpty());
  EXPECT_FALSE(traffic->Changed());
  EXPECT_EQ(traffic->ParentObject(), list.get());
  auto side = *list->Item(1);
  EXPECT_EQ(*side->ID(), 4);
  EXPECT_EQ(*side->LAve(), Variant(1.0f));
  EXPECT_EQ(*side->ToleranceLAve(), 20);
  // Only two BS2 constraints exist, so 2 is out of range although the whole list holds three.
  EXPECT_EQ(list->Item(2).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(list->Item(-1).status(), Code::IndexOutOfLimit);
  // Positions count every type: BS2, CEN 2004, BS2.
  EXPECT_EQ(*list->IndexFromID(4), 2);
  // ID 1 occurs in both types. The look-up searches the current type only, but the position it
  // returns is that in the whole list.
  EXPECT_EQ(*list->IndexFromID(1), 0);
  EXPECT_EQ(*list->ItemFromID(4), side);

  list->Type(hv::hvCEN2004Standard);
  ASSERT_EQ(*list->Count(), 1);
  auto me2 = *list->Item(0);
  EXPECT_TRUE(me2->Locked());
  EXPECT_EQ(me2->Category(), Text(u"ME2"));
  EXPECT_EQ(*me2->EMin(), Variant(7.5f));
  EXPECT_EQ(*me2->Ul2(), Variant(60.0f));
  EXPECT_EQ(*me2->ToleranceUl2(), 5);
  EXPECT_EQ(*me2->TI2(), Variant(15.0f));
  EXPECT_EQ(*me2->ToleranceTI2(), 20);
  // The same ID 1 now means the CEN 2004 constraint, which stands second in the whole list.
  EXPECT_EQ(*list->IndexFromID(1), 1);

  // A standard with no constraints in the file is an empty view, not an error, and changing the
  // view does not raise Changed.
  list->Type(hv::hvCIE140Standard);
  EXPECT_EQ(*list->Count(), 0);
  EXPECT_FALSE(list->Changed());
}

TEST_F(ConstraintsTest, SavingKeepsTheOtherStandardsAndTheOtherElements) {
  const std::string file = Copy("two_standards.lcf");
  ASSERT_TRUE(list->Load(U(file)).ok());
  list->Type(hv::hvBS2Standard);
  auto added = *list->Add();
  // The gap at 2 and 3 is not filled.
  EXPECT_EQ(*added->ID(), 5);  // after 1 and 4
  ASSERT_TRUE(added->Category(Text(u"New")).ok());
  ASSERT_TRUE(added->LAve(2.0f).ok());
  auto first = *list->Item(0);
  // The fixture already has locked=0 here, so the expected dump stays the same for this
  // constraint.
  ASSERT_TRUE(first->Locked(false).ok());
  EXPECT_TRUE(list->Changed());

  hv::SetModuleVersion(Text(u"1.0.2"));
  ASSERT_TRUE(list->Save().ok());  // back to the file loaded
  // A successful save leaves the version at 1.0.4, where a successful load puts the earlier one
  // back.
  EXPECT_EQ(hv::ModuleVersion(), Text(u"1.0.4"));
  // Saving lowers the flag on the list and on the constraint it holds.
  EXPECT_FALSE(list->Changed());
  EXPECT_FALSE(added->Changed());

  // Naming the second stream adds its bytes in hex at the end of the dump. The 16 bytes 50 to 5f
  // show that the project element came through the save untouched.
  auto decoded = standards_test::Decode(file, "IProject/Contents");
  ASSERT_EQ(decoded.status, 0) << decoded.out;
  EXPECT_EQ(decoded.out, std::string("D IConstraints\n"
                                     "D IProject\n"
                                     "F IConstraints/Contents 774\n"
                                     "F IProject/Contents 16\n") +
                             kFixtureConstraints +
                             "type=2 id=5 locked=0 applicable=1 description=None category=\"New\"\n"
                             "  LAve=2%0\n"
                             "505152535455565758595a5b5c5d5e5f\n");

  // Read back by the engine, the CEN 2004 constraint is there.
  auto again = Constraints::Create();
  // A fresh list proves that the data came from the file. The three BS2 constraints are the two of
  // the fixture and the added one.
  ASSERT_TRUE(again->Load(U(file)).ok());
  again->Type(hv::hvCEN2004Standard);
  EXPECT_EQ(*again->Count(), 1);
  again->Type(hv::hvBS2Standard);
  EXPECT_EQ(*again->Count(), 3);
}

TEST_F(ConstraintsTest, MembersNeedADefinedStandardExceptTheIDLookUps) {
  EXPECT_EQ(list->Type(), hv::hvUndefinedStandard);
  EXPECT_EQ(list->Count().status(), Code::StandardUndefined);
  EXPECT_EQ(list->Count().status().source(), "HVCompute.Constraints.1");
  EXPECT_EQ(list->Item(0).status(), Code::StandardUndefined);
  EXPECT_EQ(list->NewEnum_().status(), Code::StandardUndefined);
  EXPECT_EQ(list->Add().status(), Code::StandardUndefined);
  EXPECT_EQ(list->Remove(0), Code::StandardUndefined);
  EXPECT_EQ(list->RemoveAll(), Code::StandardUndefined);
  EXPECT_FALSE(list->Changed());
  // The ID look-ups do not test for a standard first: they search, find nothing and report the
  // index error.
  EXPECT_EQ(list->ItemFromID(1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(list->IndexFromID(1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(list->RemoveFromID(1), Code::IndexOutOfLimit);
}

TEST_F(ConstraintsTest, AddGivesTheNextIDOfTheTypeAndAdoptsOnlyFreeConstraints) {
  auto a = Added(hv::hvBS2Standard);
  auto b = Added(hv::hvBS2Standard);
  auto cen = Added(hv::hvCENStandard);
  EXPECT_EQ(*a->ID(), 1);
  EXPECT_EQ(*b->ID(), 2);
  EXPECT_EQ(*cen->ID(), 1);  // a type with none starts at 1
  EXPECT_EQ(cen->Type_(), hv::hvCENStandard);
  EXPECT_TRUE(cen->Applicable());
  EXPECT_TRUE(list->Changed());

  // A constraint that is not applicable has no ID: it matches none and does
  // not count for the next one.
  list->Type(hv::hvBS2Standard);
  ASSERT_TRUE(b->Applicable(false).ok());
  EXPECT_EQ(list->ItemFromID(2).status(), Code::IndexOutOfLimit);
  // With b out of the numbering only ID 1 is in use, so 2 is given again, while Count still
  // includes b.
  auto c = *list->Add();
  EXPECT_EQ(*c->ID(), 2);
  EXPECT_EQ(*list->Count(), 3);

  // An adopted constraint keeps its requirements and becomes applicable.
  auto free = Constraint::Create();
  ASSERT_TRUE(free->Description(Text(u"kept")).ok());
  auto adopted = *list->Add(free);
  // The same object is returned, not a copy. Its ID 3 follows a with 1 and c with 2.
  EXPECT_EQ(adopted, free);
  EXPECT_EQ(*free->ID(), 3);
  EXPECT_EQ(free->Description(), Text(u"kept"));

  // One that belongs to a batch or to another collection is refused.
  auto batch = standards_test::FakeBatch::Create();
  auto held = Constraint::Create();
  // Sets the parent directly, so that Add sees a constraint that already has an owner.
  held->Parent_(batch.get());
  EXPECT_EQ(list->Add(held).status(), Code::E_INVALIDARG);
  auto other = Constraints::Create();
  other->Type(hv::hvBS2Standard);
  EXPECT_EQ(other->Add(a).status(), Code::E_INVALIDARG);
  // The two refusals changed neither collection: the four here are a, b, c and the adopted one.
  EXPECT_EQ(*list->Count(), 4);
  EXPECT_EQ(*other->Count(), 0);
  EXPECT_EQ(a->ParentObject(), list.get());
  held->Parent_(nullptr);
}

TEST_F(ConstraintsTest, RemovalsSeeOnlyTheTypeAndFreeTheConstraints) {
  auto a = Added(hv::hvBS2Standard);
  auto cen = Added(hv::hvCENStandard);
  // Added after the CEN constraint, so that positions within BS2 and positions in the whole list
  // differ.
  auto b = Added(hv::hvBS2Standard);
  list->Type(hv::hvBS2Standard);

  ASSERT_TRUE(list->Remove(0).ok());  // the first BS2 constraint
  EXPECT_FALSE(a->HasParent_());
  EXPECT_EQ(*a->ID(), 1);  // Remove keeps the ID
  // The position skips the CEN constraint between them: b was third in the list and is now first
  // of its type.
  EXPECT_EQ(*list->Item(0), b);
  EXPECT_EQ(list->Remove(1), Code::IndexOutOfLimit);

  ASSERT_TRUE(list->RemoveFromID(2).ok());
  EXPECT_FALSE(b->HasParent_());
  // Unlike Remove, removal by ID also clears the ID of the freed constraint.
  EXPECT_EQ(*b->ID(), -1);
  EXPECT_EQ(*list->Count(), 0);
  // The freed constraint can join another collection.
  auto other = Constraints::Create();
  other->Type(hv::hvBS2Standard);
  EXPECT_TRUE(other->Add(a).ok());

  // RemoveAll of a type without constraints still raises Changed; CEN stays.
  list->ResetChanged(false);
  ASSERT_TRUE(list->RemoveAll().ok());
  EXPECT_TRUE(list->Changed());
  list->Type(hv::hvCENStandard);
  EXPECT_EQ(*list->Count(), 1);
  // The snapshot shares ownership, so its constraint outlives RemoveAll and can be checked
  // afterwards.
  auto snapshot = *list->NewEnum_();
  ASSERT_TRUE(list->RemoveAll().ok());
  EXPECT_EQ(*list->Count(), 0);
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot[0], cen);
  EXPECT_FALSE(cen->HasParent_());
}

TEST_F(ConstraintsTest, ResetChangedReachesEveryTypeAndAReleasedCollectionFreesItsItems) {
  auto a = Added(hv::hvBS2Standard);
  auto cen = Added(hv::hvCENStandard);
  // With BS2 as the current type, the CEN flag can change only if the reset ignores the type.
  list->Type(hv::hvBS2Standard);
  EXPECT_TRUE(cen->Changed());
  list->ResetChanged(false);
  EXPECT_FALSE(cen->Changed());
  EXPECT_FALSE(a->Changed());
  list->ResetChanged(true);
  EXPECT_TRUE(cen->Changed());

  // The test still holds both constraints, so they outlive the list and their link to it has to be
  // cleared.
  list.reset();
  EXPECT_FALSE(a->HasParent_());
  EXPECT_FALSE(cen->HasParent_());
  // Validation without a parent gives an error status instead of following the old link.
  EXPECT_EQ(a->Validate_(hv::Solution::Create().get()).status(), Code::E_POINTER);
}

TEST_F(ConstraintsTest, LoadRefusesWhatIsNotAConstraintFile) {
  // One constraint in place shows at the end that none of the refused loads emptied the list.
  Added(hv::hvBS2Standard);
  for (const std::string& name : {dir.File("missing.lcf"), dir.Write("plain.lcf", std::string("not a compound file"))}) {
    // Set again on each pass, because the failure before it left 1.0.4.
    hv::SetModuleVersion(Text(u"1.0.1"));
    hv::Status s = list->Load(U(name));
    EXPECT_EQ(s, Code::FileNotFound) << name;
    EXPECT_EQ(s.source(), "HVCompute.Constraints.1");
    EXPECT_EQ(hv::ModuleVersion(), Text(u"1.0.4"));  // left so after a failure
  }
  EXPECT_EQ(list->Load(std::nullopt), Code::FileNotFound);

  // A compound file without the storage: the storage status, unchanged.
  const std::string project = dir.File("project.lpf");
  {
    // The inner block closes the file before Load opens it.
    auto f = hv::storage::CompoundFile::Create(project);
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f->CreateStorage(u"IProject").ok());
    ASSERT_TRUE(f->Commit().ok());
  }
  EXPECT_EQ(list->Load(U(project)), Code::STG_E_PATHNOTFOUND);
  EXPECT_EQ(*list->Count(), 1);
  // Nothing was loaded, so Save has no name to fall back on.
  EXPECT_EQ(list->Save(), Code::E_INVALIDARG);
  EXPECT_EQ(list->Save(Text(u"")), Code::E_INVALIDARG);
}

TEST_F(ConstraintsTest, AFailedLoadLeavesNoEmptyPlaces) {
  // Contents announcing three constraints, cut inside the second one (long
  // descriptions, so that the count alone does not give the cut away).
  auto source = Constraints::Create();
  // Sets the type that Add gives to the three constraints, and so the view in which they are
  // counted after the load.
  source->Type(hv::hvBS2Standard);
  for (const char* name : {"one", "two", "three"}) {
    auto c = *source->Add();
    ASSERT_TRUE(c->Category(U(name)).ok());
    ASSERT_TRUE(c->Description(Text(std::u16string(100, u'x'))).ok());
  }
  auto bytes = standards_test::Saved(*source);
  // The leading 4 is the count at the head of the stream; the first record follows it directly.
  const std::size_t first = 4 + (*source->Item(0))->GetSizeMax();  // both texts present: exact
  bytes.resize(first + 250);  // past the second's texts, inside its tolerances

  const std::string file = dir.File("cut.lcf");
  {
    auto f = hv::storage::CompoundFile::Create(file);
    ASSERT_TRUE(f.ok());
    auto s = f->CreateStorage(u"IConstraints");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->WriteStream(u"Contents", bytes).ok());
    ASSERT_TRUE(f->Commit().ok());
  }
  std::vector<std::shared_ptr<Constraint>> old;
  // Five old constraints, more than the three announced, so that leftovers would show after the
  // load.
  for (int i = 0; i < 5; ++i) old.push_back(Added(hv::hvCENStandard));

  EXPECT_EQ(list->Load(U(file)), Code::E_FAIL);
  list->Type(hv::hvBS2Standard);
  ASSERT_EQ(*list->Count(), 2);  // the first whole, the second as far as it was read
  EXPECT_EQ((*list->Item(0))->Category(), Text(u"one"));
  EXPECT_EQ((*list->Item(1))->Category(), Text(u"two"));
  const auto loaded = *list->NewEnum_();
  // The partly read constraint is adopted like the whole one, so both can be used through the
  // list.
  for (const auto& c : loaded) EXPECT_EQ(c->ParentObject(), list.get());
  for (auto& c : old) EXPECT_FALSE(c->HasParent_());
  list->Type(hv::hvCENStandard);
  // The failed load had already replaced the old contents: the five CEN constraints are gone, not
  // merged.
  EXPECT_EQ(*list->Count(), 0);

  // A count the stream cannot hold is refused before the list is touched.
  hv::MemoryStream huge(std::vector<std::uint8_t>{0x10, 0, 0, 0, 1, 2, 3});
  EXPECT_EQ(list->Load(huge), Code::E_FAIL);
  list->Type(hv::hvBS2Standard);
  EXPECT_EQ(*list->Count(), 2);
}

TEST_F(ConstraintsTest, SaveReplacesAPlainFileAndKeepsTheOldFileWhenItFails) {
  Added(hv::hvBS3Standard);
  const std::string plain = dir.Write("plain.lcf", std::string("plain text"));
  ASSERT_TRUE(list->Save(U(plain)).ok());
  auto decoded = standards_test::Decode(plain);
  ASSERT_EQ(decoded.status, 0) << decoded.out;
  EXPECT_EQ(decoded.out,
            "D IConstraints\n"
            "F IConstraints/Contents 176\n"
            "type=3 id=1 locked=0 applicable=1 description=None category=None\n");

  // Another opener holds the file: the save fails and the file stays as it was.
  const auto before = standards_test::ReadBytes(plain);
  // Makes the list differ from the file, so that a write that went through would change the bytes
  // compared below.
  Added(hv::hvBS3Standard);
  {
    // Keeps the file open until the block ends; the bytes are compared only after it has been
    // released.
    auto holder = hv::storage::CompoundFile::Open(plain);
    ASSERT_TRUE(holder.ok());
    EXPECT_EQ(list->Save(), Code::STG_E_SHAREVIOLATION);
  }
  EXPECT_EQ(standards_test::ReadBytes(plain), before);
  // The list still counts as unsaved after the failed attempt.
  EXPECT_TRUE(list->Changed());

  // A damaged compound file is not replaced either.
  std::string damaged("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // Zeros after the signature leave nothing that can be opened as a compound file. Unlike the
  // plain text above, this file must not be overwritten.
  damaged.append(600, '\0');
  const std::string broken = dir.Write("broken.lcf", damaged);
  EXPECT_TRUE(list->Save(U(broken)).failed());
  EXPECT_EQ(standards_test::ReadBytes(broken), std::vector<std::uint8_t>(damaged.begin(), damaged.end()));

  // The failures did not move the remembered name away from the plain file.
  ASSERT_TRUE(list->Save().ok());
  auto again = Constraints::Create();
  ASSERT_TRUE(again->Load(U(plain)).ok());
  again->Type(hv::hvBS3Standard);
  // Both BS3 constraints are there, the second one from the save that had first been refused.
  EXPECT_EQ(*again->Count(), 2);
}
