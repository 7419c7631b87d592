#include <gtest/gtest.h>

#include "test_objects.h"

using hv::Code;
using hvtest::Node;

namespace {

// A parent whose class has no Changed member: children that tell it get the
// lookup failure.
class Mute : public hv::Object {
 public:
  static std::shared_ptr<Mute> Create() { return hv::MakeObject<Mute>(); }
  std::string_view ProgID() const override { return "HVCompute.Mute"; }
  hv::Status Changed(bool) override { return NoSuchMember(); }
  using hv::Object::Changed;

 protected:
  Mute() = default;
};

// A node that keeps its Changed to itself while it is marked virtual.
class Gate : public Node {
 public:
  static std::shared_ptr<Gate> Create() { return hv::MakeObject<Gate>(); }
  bool closed = false;
  hv::Status Changed(bool v) override {
    if (closed) {
      SetChangedFlag(v);
      return {};
    }
    return Node::Changed(v);
  }
  using Node::Changed;

 protected:
  Gate() = default;
};

}  // namespace

TEST(ObjectFlags, TrueTravelsUpFalseStaysHome) {
  auto root = Node::Create();
  auto mid = root->AddChild();
  auto leaf = mid->AddChild();

  EXPECT_TRUE(leaf->Changed(true).ok());
  EXPECT_TRUE(leaf->Changed());
  EXPECT_TRUE(mid->Changed());
  EXPECT_TRUE(root->Changed());

  EXPECT_TRUE(leaf->Changed(false).ok());
  EXPECT_FALSE(leaf->Changed());
  EXPECT_TRUE(mid->Changed());
  EXPECT_TRUE(root->Changed());

  EXPECT_TRUE(leaf->Recalculate(true).ok());
  EXPECT_TRUE(root->Recalculate());
  EXPECT_EQ(leaf->Parent(), mid);
  EXPECT_EQ(root->Parent(), nullptr);
}

TEST(ObjectFlags, ResetCascadesDownAndTellsNobodyAbove) {
  auto root = Node::Create();
  auto a = root->AddChild();
  auto b = root->AddChild();
  auto a1 = a->AddChild();

  a->ResetChanged(true);
  EXPECT_TRUE(a->Changed());
  EXPECT_TRUE(a1->Changed());
  EXPECT_FALSE(b->Changed());
  EXPECT_FALSE(root->Changed());

  (void)a1->Recalculate(true);
  root->ResetRecalculate(false);
  for (auto* n : {root.get(), a.get(), b.get(), a1.get()}) EXPECT_FALSE(n->Recalculate());
  root->ResetChanged(false);
  for (auto* n : {root.get(), a.get(), b.get(), a1.get()}) EXPECT_FALSE(n->Changed());
}

TEST(ObjectFlags, GatedHopStopsTheTravel) {
  auto root = Node::Create();
  auto gate = Gate::Create();
  gate->Parent_(root.get());
  root->children.push_back(gate);
  auto leaf = gate->AddChild();

  gate->closed = true;
  EXPECT_TRUE(leaf->Changed(true).ok());
  EXPECT_TRUE(gate->Changed());
  EXPECT_FALSE(root->Changed());
  // Recalculate is not gated in this class.
  EXPECT_TRUE(leaf->Recalculate(true).ok());
  EXPECT_TRUE(root->Recalculate());
}

TEST(ObjectFlags, ParentWithoutTheMemberReturnsItsFailureAndTheFlagStays) {
  auto mute = Mute::Create();
  auto child = Node::Create();
  child->Parent_(mute.get());
  EXPECT_EQ(child->Changed(true), Code::DISP_E_UNKNOWNNAME);
  EXPECT_TRUE(child->Changed());
  // The by-name requests answer the same from a class that lacks them.
  EXPECT_EQ(mute->SynchronizeInMove_(1, 2, 3), Code::DISP_E_UNKNOWNNAME);
  EXPECT_EQ(mute->GeneratePoints2_(), Code::DISP_E_UNKNOWNNAME);
  EXPECT_EQ(mute->Revalidate(true), Code::DISP_E_UNKNOWNNAME);
}

TEST(ObjectFlags, OrphanKeepsWorkingAndTellsNobody) {
  auto root = Node::Create();
  auto leaf = root->AddChild();
  leaf->Parent_(nullptr);
  EXPECT_FALSE(leaf->HasParent_());
  EXPECT_TRUE(leaf->Changed(true).ok());
  EXPECT_TRUE(leaf->Changed());
  EXPECT_FALSE(root->Changed());
}

TEST(ObjectConventions, BooleansAndRealChanges) {
  EXPECT_TRUE(hv::IsTrue(-1));
  EXPECT_TRUE(hv::IsTrue(1));
  EXPECT_FALSE(hv::IsTrue(0x10000));  // only the low 16 bits count
  EXPECT_FALSE(hv::IsTrue(0));
  EXPECT_FALSE(hv::RealChanged(1.0f, 1.0f + 1e-8f));
  EXPECT_TRUE(hv::RealChanged(0.0f, 1.1920929e-7f));
  EXPECT_FALSE(hv::RealChanged(0.0f, 1.0e-7f));
}
