#include <gtest/gtest.h>

#include <cstring>

#include "settings_fixture.h"
#include "standards_support.h"

using hv::Code;
using hv::Solution;
using hv::Solutions;
using hv::Text;
using standards_test::FakeBatch;

namespace {

class SolutionsTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<Solution> Numbered(float height) {
    auto s = Solution::Create();
    s->Height_(height);
    return s;
  }
  static std::vector<float> Heights(const Solutions& list) {
    std::vector<float> out;
    for (const auto& s : list.NewEnum_()) out.push_back(s->Height());
    return out;
  }
};

using Floats = std::vector<float>;

}  // namespace

TEST_F(SolutionsTest, ANewSolutionAndItsDerivedFigures) {
  auto s = Solution::Create();
  EXPECT_EQ(s->ProgID(), "HVCompute.Solution.1");
  EXPECT_EQ(s->IndexOfFixture().status(), Code::IndexOutOfLimit);
  EXPECT_TRUE(s->WithoutTolerance());
  s->IndexOfFixture_(0);
  EXPECT_EQ(*s->IndexOfFixture(), 0);

  EXPECT_EQ(s->EUo(), 0.0f);  // no average
  s->EMin_(12.0f);
  s->EAve_(20.0f);
  EXPECT_EQ(s->EUo(), 60.0f);
  s->EAve_(0.0001f);
  EXPECT_EQ(s->EUo(), 0.0f);

  // SR 0 (a standard without it) is the number 0; -1 (no number) is empty.
  EXPECT_EQ(s->SR(), hv::Variant(0.0f));
  s->SR_(-1.0f);
  EXPECT_TRUE(s->SR().IsEmpty());
}

TEST_F(SolutionsTest, LanesAreBoundedByTheBatchAndByTheEightStored) {
  auto s = Solution::Create();
  EXPECT_EQ(s->Ul_(8, 1.0f), Code::E_INVALIDARG);
  EXPECT_EQ(s->Ul_(-1, 1.0f), Code::E_INVALIDARG);
  ASSERT_TRUE(s->Ul_(7, 77.0f).ok());
  ASSERT_TRUE(s->Ul_(1, 11.0f).ok());
  EXPECT_EQ(s->Ul(1).status(), Code::E_POINTER);  // outside a list

  auto batch = FakeBatch::Create();
  auto list = Solutions::Create();
  list->Parent_(batch.get());
  ASSERT_TRUE(list->Add(s).ok());
  batch->lanes = 2;
  EXPECT_EQ(*s->Ul(1), 11.0f);
  EXPECT_EQ(s->Ul(2).status(), Code::E_INVALIDARG);
  EXPECT_EQ(s->Ul(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(*list->CountLanes_(), 2);

  // A batch that cannot tell its lane count: the eight stored lanes answer.
  batch->refuseLanes = hv::Status(Code::NotApplicableOnStandard);
  EXPECT_EQ(list->CountLanes_().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(*s->Ul(7), 77.0f);
  EXPECT_EQ(s->Ul(8).status(), Code::E_INVALIDARG);
  // So does a batch that claims more lanes than are stored.
  batch->refuseLanes = hv::Status();
  batch->lanes = 12;
  EXPECT_EQ(s->Ul(8).status(), Code::E_INVALIDARG);

  list->Parent_(nullptr);
  EXPECT_EQ(list->CountLanes_().status(), Code::E_POINTER);
}

TEST_F(SolutionsTest, StreamLayoutAndVersions) {
  auto s = Solution::Create();
  s->IndexOfFixture_(3);
  s->WithoutTolerance_(false);
  s->Height_(10.0f);
  s->Overhang_(1.5f);
  s->Inclination_(5.0f);
  s->Spacing_(30.0f);
  s->EAve_(20.0f);
  ASSERT_TRUE(s->Ul_(7, 0.7f).ok());
  s->Uo_(40.0f);
  s->SR_(-1.0f);
  s->CEAve2_(2.5f);
  s->TI2_(9.0f);

  auto bytes = standards_test::Saved(*s);
  ASSERT_EQ(bytes.size(), 126u);
  EXPECT_EQ(s->GetSizeMax(), 126u);
  auto f32 = [&](std::size_t at) {
    float v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  std::int32_t index;
  std::memcpy(&index, bytes.data(), 4);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(f32(6), 10.0f);    // Height
  EXPECT_EQ(f32(10), 1.5f);    // Overhang before Inclination
  EXPECT_EQ(f32(14), 5.0f);
  EXPECT_EQ(f32(18), 30.0f);
  EXPECT_EQ(f32(26), 20.0f);   // EAve
  EXPECT_EQ(f32(38 + 28), 0.7f);  // lane 7
  EXPECT_EQ(f32(74), 40.0f);   // Uo
  EXPECT_EQ(f32(86), -1.0f);   // SR
  EXPECT_EQ(f32(118), 2.5f);   // CEAve2
  EXPECT_EQ(f32(122), 9.0f);   // TI2

  hv::SetModuleVersion(Text(u"1.0.2"));
  EXPECT_EQ(standards_test::Saved(*s).size(), 122u);
  EXPECT_EQ(s->GetSizeMax(), 122u);
  auto target = Solution::Create();
  target->TI2_(4.0f);
  hv::MemoryStream m(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 122));
  ASSERT_TRUE(target->Load(m).ok());
  EXPECT_EQ(target->TI2(), 4.0f);  // kept its own
  EXPECT_EQ(target->CEAve2(), 2.5f);

  // Copies use the current layout whatever version was last loaded: TI2 travels.
  auto clone = s->Clone_();
  ASSERT_TRUE(clone.ok());
  EXPECT_EQ((*clone)->TI2(), 9.0f);
  EXPECT_EQ(*(*clone)->IndexOfFixture(), 3);
  EXPECT_FALSE((*clone)->WithoutTolerance());
  EXPECT_EQ(hv::ModuleVersion(), Text(u"1.0.2"));
  EXPECT_EQ(s->CopyTo_(nullptr), Code::E_POINTER);

  hv::SetModuleVersion(Text(u"1.0.4"));
  hv::MemoryStream shortStream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 124));
  EXPECT_EQ(target->Load(shortStream), Code::E_FAIL);
}

TEST_F(SolutionsTest, AddRemoveAndParents) {
  auto batch = FakeBatch::Create();
  auto a = Solutions::Create();
  auto b = Solutions::Create();
  a->Parent_(batch.get());
  EXPECT_EQ(a->Parent(), batch);
  EXPECT_EQ(b->Parent(), nullptr);

  auto s = *a->Add();
  EXPECT_EQ(s->Parent(), a);
  EXPECT_EQ(b->Add(s).status(), Code::E_INVALIDARG);
  EXPECT_EQ(b->Count(), 0);
  EXPECT_TRUE(batch->told.empty());  // filling a list marks nothing
  ASSERT_TRUE(a->Remove(0).ok());
  EXPECT_FALSE(s->HasParent_());
  ASSERT_TRUE(b->Add(s).ok());
  EXPECT_EQ(a->Remove(0), Code::IndexOutOfLimit);
  EXPECT_EQ(b->Item(1).status(), Code::IndexOutOfLimit);
  ASSERT_TRUE(b->RemoveAll().ok());
  EXPECT_FALSE(s->HasParent_());
}

TEST_F(SolutionsTest, AppendTakesTheSourceFromLastToFirst) {
  auto a = Solutions::Create();
  auto b = Solutions::Create();
  for (float h : {1.0f, 2.0f, 3.0f}) ASSERT_TRUE(a->Add(Numbered(h)).ok());
  ASSERT_TRUE(b->Add(Numbered(9.0f)).ok());
  auto first = *a->Item(0);

  ASSERT_TRUE(b->Append_(a.get(), true).ok());
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(Heights(*b), (Floats{9, 3, 2, 1}));
  EXPECT_EQ(*b->Item(3), first);  // moved, not copied
  EXPECT_EQ(first->Parent(), b);

  ASSERT_TRUE(a->Append_(b.get(), false).ok());
  EXPECT_EQ(Heights(*a), (Floats{1, 2, 3, 9}));
  EXPECT_EQ(Heights(*b), (Floats{9, 3, 2, 1}));
  EXPECT_NE(*a->Item(0), first);  // clones
  EXPECT_EQ(a->Append_(nullptr, true), Code::E_POINTER);
}

TEST_F(SolutionsTest, ListStreamsAndAFailedLoad) {
  auto a = Solutions::Create();
  for (float h : {1.0f, 2.0f}) ASSERT_TRUE(a->Add(Numbered(h)).ok());
  auto bytes = standards_test::Saved(*a);
  EXPECT_EQ(bytes.size(), 4u + 2u * 126u);
  EXPECT_EQ(a->GetSizeMax(), bytes.size());

  auto b = Solutions::Create();
  std::vector<std::shared_ptr<Solution>> old;
  for (float h : {5.0f, 6.0f, 7.0f, 8.0f, 9.0f}) {
    old.push_back(Numbered(h));
    ASSERT_TRUE(b->Add(old.back()).ok());
  }
  hv::MemoryStream whole(bytes);
  ASSERT_TRUE(b->Load(whole).ok());
  EXPECT_EQ(Heights(*b), (Floats{1, 2}));
  for (const auto& s : old) EXPECT_FALSE(s->HasParent_());
  EXPECT_EQ((*b->Item(1))->Parent(), b);

  // Cut inside the second solution: the first stays, no empty place is left.
  for (float h : {5.0f, 6.0f, 7.0f}) ASSERT_TRUE(b->Add(Numbered(h)).ok());
  bytes.resize(4 + 126 + 50);
  hv::MemoryStream cut(bytes);
  EXPECT_EQ(b->Load(cut), Code::E_FAIL);
  ASSERT_EQ(b->Count(), 2);
  EXPECT_EQ((*b->Item(0))->Height(), 1.0f);
  EXPECT_EQ((*b->Item(1))->Height(), 2.0f);  // read up to the cut
}
