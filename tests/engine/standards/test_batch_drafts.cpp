// What a search's solutions become when its constraint changes, against the
// filing the documentation gives step by step; and the drafts of a search
// that changes are written into and exchanged in whole or dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/stream.h"
#include "engine/hvcompute.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"

namespace {

using hv::StandardBatch;
using hv::Variant;

// One solution as the reference sees it: its number (kept in its spacing),
// its average luminance and its flag.
struct Entry {
  int id = 0;
  float lAve = 0;
  bool withoutTolerance = true;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const hv::Solutions& list) {
  std::vector<Entry> out;
  for (const auto& s : list.NewEnum_())
    out.push_back({static_cast<int>(s->Spacing()), s->LAve(), s->WithoutTolerance()});
  return out;
}

// The filing after a change of the constraint, as the documentation gives
// it: every passing solution taken from the last to the first and appended
// to the failing ones, then from the last of those to the first, each that
// meets the constraint removed and appended to the passing list. The
// constraint here: an average luminance of 1.0 with a tolerance of 20 %.
struct Filed {
  std::vector<Entry> passing, failing;
};
Filed ReferenceFiling(std::vector<Entry> passing, std::vector<Entry> failing) {
  while (!passing.empty()) {
    failing.push_back(passing.back());
    passing.pop_back();
  }
  for (int k = static_cast<int>(failing.size()) - 1; k >= 0; --k) {
    Entry e = failing[static_cast<std::size_t>(k)];
    const bool meets = e.lAve > 0.8f;
    e.withoutTolerance = !meets || e.lAve >= 1.0f;
    failing[static_cast<std::size_t>(k)] = e;
    if (!meets) continue;
    failing.erase(failing.begin() + k);
    passing.push_back(e);
  }
  return {passing, failing};
}

// A CEN luminance search of `n` combinations (spacings 1 to n), holding
// `passing` and `failing` as its lists under a constraint that asks for
// nothing, then asked for an average luminance of 1.0 (20 % tolerance).
std::shared_ptr<StandardBatch> SearchHolding(const std::vector<Entry>& passing, const std::vector<Entry>& failing) {
  auto batch = StandardBatch::Create();
  EXPECT_TRUE(batch->Type(hv::hvCENStandard).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedLeft).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance).ok());
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Filename(hv::Text(u"a.mat")).ok());
  EXPECT_TRUE(fixture->Flux(10).ok());
  EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  const auto n = static_cast<float>(passing.size() + failing.size());
  EXPECT_TRUE(batch->Spacings()->Set(1, n, 1).ok());
  EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
  const auto add = [](hv::Solutions& list, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      auto s = hv::Solution::Create();
      s->Spacing_(static_cast<float>(e.id));
      s->LAve_(e.lAve);
      s->IndexOfFixture_(0);
      s->WithoutTolerance_(e.withoutTolerance);
      EXPECT_TRUE(list.Add(s).ok());
    }
  };
  batch->ResetRecalculate(false);
  add(**batch->Solutions(), passing);
  add(*batch->Solutions_(), failing);
  EXPECT_TRUE(batch->Constraint()->LAve(Variant(1.0f)).ok());
  EXPECT_TRUE(batch->Constraint()->ToleranceLAve(20).ok());
  EXPECT_TRUE(batch->Revalidate());
  EXPECT_FALSE(batch->Recalculate());
  return batch;
}

// Random lists of up to 60 solutions whose luminances come from a few
// values (ties everywhere: below the tolerance, within it, at and above the
// requirement), their flags random: a save writes them filed as the
// reference files them and leaves memory as it was; the search filed again
// holds what the reference gives.
TEST(BatchFiling, AChangedConstraintFilesAsTheDocumentedStepsDo) {
  hvtest::SettingsScope settings;
  std::mt19937 random(20261216);
  const float values[] = {0.5f, 0.79f, 0.81f, 0.95f, 1.0f, 1.3f};
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int n = 1 + static_cast<int>(random() % 60);
    std::vector<Entry> passing, failing;
    for (int id = 1; id <= n; ++id) {
      const Entry e{id, values[random() % std::size(values)], random() % 2 == 0};
      (random() % 3 == 0 ? passing : failing).push_back(e);
    }
    const Filed expected = ReferenceFiling(passing, failing);
    const auto batch = SearchHolding(passing, failing);

    hv::MemoryStream saved;
    ASSERT_TRUE(batch->Save(saved, false).ok());
    EXPECT_EQ(Entries(**batch->Solutions()), passing);
    EXPECT_EQ(Entries(*batch->Solutions_()), failing);
    saved.Seek(0);
    const auto reread = StandardBatch::Create();
    ASSERT_TRUE(reread->Load(saved).ok());
    ASSERT_FALSE(reread->Recalculate());
    EXPECT_EQ(Entries(**reread->Solutions()), expected.passing);
    EXPECT_EQ(Entries(*reread->Solutions_()), expected.failing);

    ASSERT_TRUE(batch->Calculate().ok());
    EXPECT_FALSE(batch->Revalidate());
    EXPECT_EQ(Entries(**batch->Solutions()), expected.passing);
    EXPECT_EQ(Entries(*batch->Solutions_()), expected.failing);
    for (const auto& list : {*batch->Solutions(), batch->Solutions_()})
      for (const auto& s : list->NewEnum_()) EXPECT_EQ(s->ParentObject(), list.get());
  }
}

// A search whose every field differs from a default one's, and which holds
// two solutions.
std::shared_ptr<StandardBatch> DressedSearch() {
  auto batch = StandardBatch::Create();
  EXPECT_TRUE(batch->Type(hv::hvCIE30_2Standard).ok());
  EXPECT_TRUE(batch->Driving(hv::hvRightDriving).ok());
  EXPECT_TRUE(batch->PointsPerLane(hv::hvThree).ok());
  EXPECT_TRUE(batch->DXOfObserver(-50).ok());
  EXPECT_TRUE(batch->ChangeType(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvOppositeWithCentral).ok());
  EXPECT_TRUE(batch->CountLanes(3).ok());
  EXPECT_TRUE(batch->LaneWidth(3.25f).ok());
  EXPECT_TRUE(batch->CentralReserve(2).ok());
  EXPECT_TRUE(batch->HasAEmergency(true).ok());
  EXPECT_TRUE(batch->Emergency(1.5f).ok());
  EXPECT_TRUE(batch->CountLuminairesBefore(4).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDSR).ok());
  EXPECT_TRUE(batch->Mode(hv::hvModeA).ok());
  EXPECT_TRUE(batch->Pole(-0.5f).ok());
  EXPECT_TRUE((*batch->RoadSurface())->Qo(0.09f).ok());
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Filename(hv::Text(u"b.mat")).ok());
  EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  EXPECT_TRUE(batch->Spacings()->Set(20, 30, 10).ok());
  EXPECT_TRUE(batch->Heights()->Set(8, 8, 0).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(-1, -1, 0).ok());
  EXPECT_TRUE(batch->Inclinations()->Set(5, 5, 0).ok());
  EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
  EXPECT_TRUE(batch->Constraint()->LAve(Variant(1.5f)).ok());
  batch->ResetRecalculate(false);
  for (int i = 1; i <= 2; ++i) {
    auto s = hv::Solution::Create();
    s->Spacing_(static_cast<float>(10 * i));
    EXPECT_TRUE((i == 1 ? *batch->Solutions() : batch->Solutions_())->Add(s).ok());
  }
  return batch;
}

// Everything but the solutions, as a stream.
std::vector<std::uint8_t> AllButSolutions(StandardBatch& batch) {
  auto draft = batch.CloneWithoutSolutions_();
  EXPECT_TRUE(draft.ok());
  hv::MemoryStream stream;
  EXPECT_TRUE((*draft)->Save(stream, false).ok());
  return stream.Take();
}

struct Flags {
  bool changed, recalculate, revalidate;
  bool operator==(const Flags&) const = default;
};
Flags FlagsOf(const StandardBatch& batch) { return {batch.Changed(), batch.Recalculate(), batch.Revalidate()}; }

std::vector<float> SpacingsOf(const hv::Solutions& list) {
  std::vector<float> out;
  for (const auto& s : list.NewEnum_()) out.push_back(s->Spacing());
  return out;
}

TEST(BatchDraft, ADraftHoldsEverythingButTheSolutionsAndChangesNothingOfItsSearch) {
  hvtest::SettingsScope settings;
  const auto batch = DressedSearch();
  ASSERT_TRUE(batch->Changed(true).ok());
  ASSERT_TRUE(batch->Revalidate(true).ok());
  hv::MemoryStream before;
  ASSERT_TRUE(batch->Save(before, false).ok());
  ASSERT_TRUE(batch->Changed(true).ok());  // the save cleared it
  const Flags flags = FlagsOf(*batch);

  const auto draft = batch->CloneWithoutSolutions_();
  ASSERT_TRUE(draft.ok());
  EXPECT_EQ(FlagsOf(**draft), flags);
  EXPECT_EQ(FlagsOf(*batch), flags);
  EXPECT_EQ((*draft)->Solutions_()->Count(), 0);
  ASSERT_TRUE((*draft)->Spacings()->Set(20, 40, 10).ok());
  ASSERT_TRUE((*draft)->Constraint()->LAve(Variant(2.0f)).ok());
  hv::MemoryStream after;
  ASSERT_TRUE(batch->Save(after, false).ok());
  EXPECT_EQ(after.Bytes(), before.Bytes());
}

// The exchange swaps every field, child and flag but the solutions, which
// stay with their search; a second exchange gives each back whole.
TEST(BatchDraft, AnExchangeSwapsAllButTheSolutionsAndASecondOneUndoesIt) {
  hvtest::SettingsScope settings;
  const auto a = DressedSearch();
  ASSERT_TRUE(a->Changed(true).ok());
  ASSERT_TRUE(a->Revalidate(true).ok());
  const auto b = StandardBatch::Create();
  ASSERT_TRUE(b->Type(hv::hvBS3Standard).ok());
  ASSERT_TRUE(b->Changed(false).ok());
  auto other = hv::Solution::Create();
  other->Spacing_(99);
  ASSERT_TRUE(b->Solutions_()->Add(other).ok());
  const auto streamA = AllButSolutions(*a), streamB = AllButSolutions(*b);
  ASSERT_NE(streamA, streamB);
  const Flags flagsA = FlagsOf(*a), flagsB = FlagsOf(*b);
  ASSERT_NE(flagsA, flagsB);

  a->ExchangeAllButSolutions_(*b);
  EXPECT_EQ(AllButSolutions(*a), streamB);
  EXPECT_EQ(AllButSolutions(*b), streamA);
  EXPECT_EQ(FlagsOf(*a), flagsB);
  EXPECT_EQ(FlagsOf(*b), flagsA);
  EXPECT_EQ(SpacingsOf(*a->Solutions_()), (std::vector<float>{20}));
  EXPECT_EQ(SpacingsOf(*b->Solutions_()), (std::vector<float>{99}));
  for (const auto& [owner, children] :
       {std::pair{a.get(), std::vector<hv::Object*>{a->Spacings().get(), a->Heights().get(), a->Overhangs().get(),
                                                     a->Inclinations().get(), a->Constraint().get(),
                                                     a->Fixtures().get()}},
        std::pair{b.get(), std::vector<hv::Object*>{b->Spacings().get(), b->Heights().get(), b->Overhangs().get(),
                                                     b->Inclinations().get(), b->Constraint().get(),
                                                     b->Fixtures().get(), b->RoadSurface()->get()}}})
    for (hv::Object* child : children) EXPECT_EQ(child->ParentObject(), owner);
  EXPECT_FALSE(a->RoadSurface().ok());  // BS3's road has none

  a->ExchangeAllButSolutions_(*b);
  EXPECT_EQ(AllButSolutions(*a), streamA);
  EXPECT_EQ(AllButSolutions(*b), streamB);
  EXPECT_EQ(FlagsOf(*a), flagsA);
  EXPECT_EQ(FlagsOf(*b), flagsB);
  EXPECT_EQ((*a->RoadSurface())->ParentObject(), a.get());
}

// How many solutions a save of `batch` wrote, read back from what it wrote.
std::int64_t SolutionsWritten(StandardBatch& batch) {
  hv::MemoryStream stream;
  EXPECT_TRUE(batch.Save(stream, false).ok());
  stream.Seek(0);
  const auto read = StandardBatch::Create();
  EXPECT_TRUE(read->Load(stream).ok());
  read->ResetRecalculate(false);
  const auto passing = read->Solutions();
  return (passing ? (*passing)->Count() : -1) + read->Solutions_()->Count();
}

// What a save writes of the solutions, told before the save, in each state
// a search can be in: searched, its constraint changed (filed again), a list
// changed (stale), solutions read that fit no lists (kept as read) and one
// of those lists changed.
TEST(BatchDraft, TheSolutionsASaveWritesAreToldBeforeTheSave) {
  hvtest::SettingsScope settings;
  struct Case {
    const char* state;
    std::function<std::shared_ptr<StandardBatch>()> make;
    std::int64_t saved;
  };
  const auto read = [](const std::shared_ptr<StandardBatch>& written) {
    hv::MemoryStream stream;
    EXPECT_TRUE(written->Save(stream, false).ok());
    stream.Seek(0);
    auto batch = StandardBatch::Create();
    EXPECT_TRUE(batch->Load(stream).ok());
    return batch;
  };
  // Two solutions held over five combinations, read back: they fit no
  // lists (nor one value fewer or more of them) and are kept as read.
  const auto unfit = [&read] {
    auto written = SearchHolding({{1, 0.5f}}, {{2, 0.9f}});
    EXPECT_TRUE(written->Spacings()->Set(1, 5, 1).ok());
    written->ResetRecalculate(false);
    auto b = read(written);
    EXPECT_EQ(b->UnfitSolutionsLoaded(), 2);
    return b;
  };
  const Case cases[] = {
      {"searched", [] { return DressedSearch(); }, 2},
      {"constraint changed",
       [] {
         auto b = DressedSearch();
         EXPECT_TRUE(b->Constraint()->LAve(Variant(2.0f)).ok());
         EXPECT_TRUE(b->Revalidate());
         return b;
       },
       2},
      {"a list changed",
       [] {
         auto b = DressedSearch();
         EXPECT_TRUE(b->Spacings()->Set(20, 40, 10).ok());
         EXPECT_TRUE(b->Recalculate());
         return b;
       },
       0},
      {"read, fitting no lists", unfit, 2},
      {"read, fitting no lists, then a list changed",
       [&] {
         auto b = unfit();
         EXPECT_TRUE(b->Spacings()->Set(1, 7, 1).ok());
         return b;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const auto batch = c.make();
    EXPECT_EQ(batch->CountSolutionsSaved_(), c.saved);
    EXPECT_EQ(SolutionsWritten(*batch), c.saved);
  }
}

// Two searches hold the same but their solutions when a save writes the
// same of them: a draft as drawn, and with flags of its own, is the same;
// a changed value, list, luminaire or constraint is not.
TEST(BatchDraft, ADraftIsTheSameAsItsSearchUntilAnEntryDiffers) {
  hvtest::SettingsScope settings;
  const auto batch = DressedSearch();
  struct Case {
    const char* change;
    std::function<void(StandardBatch&)> apply;
    bool same;
  };
  const Case cases[] = {
      {"none", [](StandardBatch&) {}, true},
      {"its flags",
       [](StandardBatch& d) {
         EXPECT_TRUE(d.Changed(true).ok());
         EXPECT_TRUE(d.Recalculate(true).ok());
       },
       true},
      {"a lane width", [](StandardBatch& d) { EXPECT_TRUE(d.LaneWidth(3.5f).ok()); }, false},
      {"the spacings", [](StandardBatch& d) { EXPECT_TRUE(d.Spacings()->Set(20, 40, 10).ok()); }, false},
      {"a luminaire's flux", [](StandardBatch& d) { EXPECT_TRUE((*d.Fixtures()->Item(0))->Flux(20).ok()); }, false},
      {"the constraint", [](StandardBatch& d) { EXPECT_TRUE(d.Constraint()->LAve(Variant(2.0f)).ok()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto draft = batch->CloneWithoutSolutions_();
    ASSERT_TRUE(draft.ok());
    c.apply(**draft);
    const auto same = batch->SameAllButSolutions_(**draft);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(*same, c.same);
    // The comparison is the streams': every field the save writes.
    EXPECT_EQ(AllButSolutions(*batch) == AllButSolutions(**draft), c.same);
  }
}

}  // namespace
