#include <gtest/gtest.h>

#include "test_objects.h"

using hv::Code;
using hvtest::Thing;
using hvtest::Things;

namespace {
std::vector<std::int32_t> Ids(const Things& c) {
  std::vector<std::int32_t> ids;
  for (auto& t : c.NewEnum_()) ids.push_back(t->ID());
  return ids;
}
}  // namespace

TEST(Collection, NextIdentifierIsOneAboveTheLargest) {
  auto c = Things::Create();
  auto first = c->Add();
  ASSERT_TRUE(first.ok());
  EXPECT_EQ((*first)->ID(), 1);
  ASSERT_TRUE(c->Remove(0).ok());
  EXPECT_EQ((*first)->ID(), -1);
  EXPECT_FALSE((*first)->HasParent_());
  EXPECT_EQ((*c->Add())->ID(), 1);

  (void)c->Add();
  (void)c->Add();
  (*c->Item(2))->ID_(5);
  EXPECT_EQ(Ids(*c), (std::vector<std::int32_t>{1, 2, 5}));
  EXPECT_EQ((*c->Add())->ID(), 6);

  auto negatives = Things::Create();
  auto t = Thing::Create();
  ASSERT_TRUE(negatives->Add(t).ok());
  t->ID_(-7);
  EXPECT_EQ((*negatives->Add())->ID(), 1);
}

TEST(Collection, AdoptionOfAnItemThatBelongsElsewhereIsRefused) {
  auto a = Things::Create();
  auto b = Things::Create();
  auto item = *a->Add();
  EXPECT_EQ(b->Add(item).status(), Code::E_INVALIDARG);
  EXPECT_EQ(a->Count(), 1);
  EXPECT_EQ(b->Count(), 0);
  EXPECT_EQ(item->ParentObject(), a.get());

  ASSERT_TRUE(a->Remove(0).ok());
  (void)b->Add();
  auto moved = b->Add(item);
  ASSERT_TRUE(moved.ok());
  EXPECT_EQ(item->ID(), 2);
  EXPECT_EQ(item->ParentObject(), b.get());
}

TEST(Collection, IndexAndIdentifierErrors) {
  auto c = Things::Create();
  for (int i = 0; i < 3; ++i) (void)c->Add();
  for (int bad : {-1, 3}) {
    auto r = c->Item(bad);
    EXPECT_EQ(r.status(), Code::IndexOutOfLimit);
    EXPECT_EQ(r.status().source(), "HVCompute.Things");
    EXPECT_EQ(c->Remove(bad), Code::IndexOutOfLimit);
  }
  EXPECT_EQ(c->ItemFromID(4).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(c->IndexFromID(4).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(c->RemoveFromID(4), Code::IndexOutOfLimit);
  EXPECT_EQ(c->Count(), 3);
  EXPECT_EQ(*c->IndexFromID(3), 2);

  ASSERT_TRUE(c->Remove(0).ok());
  EXPECT_EQ(Ids(*c), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(*c->IndexFromID(3), 1);
  ASSERT_TRUE(c->RemoveFromID(3).ok());
  EXPECT_EQ(Ids(*c), (std::vector<std::int32_t>{2}));
}

TEST(Collection, FlagsAndHooks) {
  auto owner = hvtest::Node::Create();
  auto c = Things::Create();
  c->Parent_(owner.get());

  (void)c->Add();
  EXPECT_TRUE(owner->Changed());  // the new item's flags travel up
  EXPECT_EQ(c->added, 1);
  ASSERT_TRUE(c->Remove(0).ok());
  EXPECT_EQ(c->removed, 1);
  EXPECT_EQ(c->lastRemovedIndex, 0);

  c->ResetChanged(false);
  c->ResetRecalculate(false);
  ASSERT_TRUE(c->RemoveAll().ok());  // on an empty list too
  EXPECT_TRUE(c->Changed());
  EXPECT_TRUE(c->Recalculate());
  EXPECT_EQ(c->allRemoved, 1);

  auto orphan = Things::Create();  // without a parent no hook is called
  (void)orphan->Add();
  EXPECT_EQ(orphan->added, 0);
}

TEST(Collection, SnapshotEnumerationAndResetCascade) {
  auto c = Things::Create();
  (void)c->Add();
  auto snapshot = c->NewEnum_();
  (void)c->Add();
  EXPECT_EQ(snapshot.size(), 1u);
  c->ResetChanged(false);
  for (auto& t : c->NewEnum_()) EXPECT_FALSE(t->Changed());
  c->ResetRecalculate(true);
  for (auto& t : c->NewEnum_()) EXPECT_TRUE(t->Recalculate());
}

TEST(Collection, LimitMergesNonEmptyAnswers) {
  auto c = Things::Create();
  EXPECT_FALSE(c->Limit(hv::xMin)->has_value());
  for (hv::Extent e : {hv::Extent(3.f), hv::Extent(), hv::Extent(-2.f)}) (*c->Add())->extent = e;
  EXPECT_EQ(*c->Limit(hv::xMin), hv::Extent(-2.f));
  EXPECT_EQ(*c->Limit(hv::zMax), hv::Extent(3.f));

  auto empties = Things::Create();
  (void)empties->Add();
  EXPECT_FALSE(empties->Limit(hv::yMax)->has_value());
}

TEST(Collection, LoadReplacesTheItemsWithTheStreamedOnes) {
  auto two = Things::Create();
  (*two->Add())->value = 1.5f;
  (*two->Add())->name = u"b";
  (*two->Item(1))->ID_(8);
  hv::MemoryStream m;
  ASSERT_TRUE(two->Save(m, false).ok());
  EXPECT_EQ(two->GetSizeMax(), m.Bytes().size());

  auto five = Things::Create();
  std::vector<std::shared_ptr<Thing>> old;
  for (int i = 0; i < 5; ++i) old.push_back(*five->Add());
  five->ResetChanged(false);
  m.Seek(0);
  ASSERT_TRUE(five->Load(m).ok());
  EXPECT_EQ(Ids(*five), (std::vector<std::int32_t>{1, 8}));
  EXPECT_EQ((*five->Item(0))->value, 1.5f);
  EXPECT_EQ((*five->Item(1))->name, hv::Text(u"b"));
  EXPECT_FALSE(five->Changed());  // loading sets no flag
  for (auto& o : old) EXPECT_FALSE(o->HasParent_());

  EXPECT_EQ(Things::Create()->GetSizeMax(), 4u);
}

TEST(Collection, CutOrHostileStreamFailsAndLeavesNoHalfMadeSlots) {
  auto src = Things::Create();
  for (int i = 0; i < 3; ++i) (*src->Add())->name = u"abc";
  hv::MemoryStream m;
  ASSERT_TRUE(src->Save(m, false).ok());
  auto bytes = m.Take();
  bytes.resize(bytes.size() - 5);  // cut inside the third item

  auto dst = Things::Create();
  hv::MemoryStream cut(bytes);
  EXPECT_EQ(dst->Load(cut), Code::E_FAIL);
  EXPECT_EQ(dst->Count(), 3);
  for (auto& t : dst->NewEnum_()) EXPECT_TRUE(t != nullptr);

  hv::MemoryStream hostile(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 0, 0});
  EXPECT_EQ(dst->Load(hostile), Code::E_FAIL);
}
