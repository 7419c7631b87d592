#include <gtest/gtest.h>

#include <limits>

#include "project/project_test_util.h"
#include "settings_fixture.h"

using hv::Code;
using hv::Obstruct;
using hv::Obstructs;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::Calls;
using hvtest::FlagRecorder;

namespace {

class ObstructTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { settings().AngleUnit(hv::hvDegrees).ignore(); }
};

std::shared_ptr<Obstruct> Box(float x0, float y0, float z0, float sx, float sy, float sz) {
  auto b = Obstruct::Create();
  EXPECT_TRUE(b->Type(hv::hvBoxObstruct).ok());
  (*b->StartPoint())->SetPosition_(x0, y0, z0);
  EXPECT_TRUE(b->SizeX(sx).ok());
  EXPECT_TRUE(b->SizeY(sy).ok());
  EXPECT_TRUE(b->SizeZ(sz).ok());
  return b;
}

std::shared_ptr<Obstruct> Curtain(std::initializer_list<std::pair<float, float>> feet, float height) {
  auto c = Obstruct::Create();
  EXPECT_TRUE(c->Type(hv::hvCurtainObstruct).ok());
  for (auto [x, y] : feet) EXPECT_TRUE(c->AddPosition(-1, x, y).ok());
  EXPECT_TRUE(c->SizeZ(height).ok());
  return c;
}

struct Ray {
  float gx, gy, gz, lx, ly, lz;
  bool counts;  // the luminaire counts at the point (nothing in between)
};

void ExpectRays(const Obstruct& o, std::initializer_list<Ray> rays) {
  for (const Ray& r : rays) {
    EXPECT_EQ(o.MustBeCalculated1(r.gx, r.gy, r.gz, r.lx, r.ly, r.lz), r.counts)
        << "(" << r.gx << ", " << r.gy << ", " << r.gz << ") -> (" << r.lx << ", " << r.ly << ", "
        << r.lz << ")";
  }
}

}  // namespace

TEST_F(ObstructTest, BoxBlocksSegmentsThroughIt) {
  auto box = Box(0, 0, 0, 2, 2, 2);
  ExpectRays(*box, {{-1, 1, 1, 3, 1, 1, false},
                    {-1, 1, 3, 3, 1, 3, true},     // above it
                    {-1, 1, 1, 0, 1, 1, false},    // ending on a face
                    {-1, 1, 1, -0.5f, 1, 1, true}, // stopping short
                    {1, 1, 5, 1, 1, -5, false},    // down through top and bottom
                    {5, 5, 5, 3, 3, 3, true},
                    // In the plane of the front face: that face is skipped and
                    // the side face decides.
                    {-1, 0, 1, 3, 0, 1, false},
                    {-1, 0, 3, 3, 0, 3, true}});
  ASSERT_TRUE(box->Enabled(false).ok());
  ExpectRays(*box, {{-1, 1, 1, 3, 1, 1, true}, {1, 1, 5, 1, 1, -5, true}});

  auto p = hv::Point3D::Create(), q = hv::Point3D::Create();
  p->SetPosition_(-1, 1, 1);
  q->SetPosition_(3, 1, 1);
  ASSERT_TRUE(box->Enabled(true).ok());
  EXPECT_FALSE(box->MustBeCalculated2(*p, *q));
}

TEST_F(ObstructTest, TiltedBoxBlocksThroughItsOwnFrame) {
  auto box = Box(0, 0, 0, 2, 2, 2);
  ASSERT_TRUE(box->Slope(30).ok());
  // Its centre, local (1, 1, 1), lies at (1.3660254, 1, 0.3660254).
  ExpectRays(*box, {{1.3660254f, -5, 0.3660254f, 1.3660254f, 5, 0.3660254f, false},
                    // Local (1, y, 2.05), just above the tilted top face; the same
                    // line would cross the box if it were not tilted.
                    {1.8910254f, -5, 1.2753521f, 1.8910254f, 5, 1.2753521f, true}});
}

TEST_F(ObstructTest, CurtainBlocksThroughItsPanels) {
  auto open = Curtain({{0, 0}, {10, 0}}, 3);
  ExpectRays(*open, {{5, -1, 1, 5, 1, 1, false},
                     {5, -1, 4, 5, 1, 4, true},    // over the top
                     {11, -1, 1, 11, 1, 1, true},  // beyond its end
                     {5, 1, 1, 5, 2, 1, true}});   // on one side only

  auto closed = Curtain({{0, 0}, {10, 0}, {10, 10}}, 3);
  // The closing panel from (10, 10) to (0, 0) exists only when closed.
  ExpectRays(*closed, {{6, 4, 1, 4, 6, 1, true}});
  ASSERT_TRUE(closed->Closed(true).ok());
  ExpectRays(*closed, {{6, 4, 1, 4, 6, 1, false}, {6, 4, 3.5f, 4, 6, 3.5f, true}});
  ASSERT_TRUE(closed->Enabled(false).ok());
  ExpectRays(*closed, {{6, 4, 1, 4, 6, 1, true}});

  EXPECT_TRUE(Curtain({{0, 0}}, 3)->MustBeCalculated1(0, -1, 1, 0, 1, 1));
  EXPECT_TRUE(Obstruct::Create()->MustBeCalculated1(-1, 1, 1, 3, 1, 1));
}

TEST_F(ObstructTest, ClosingACurtain) {
  auto c = Curtain({{0, 0}, {10, 0}}, 3);
  auto refused = c->Closed(true);
  EXPECT_EQ(refused, Code::NotApplicable);
  EXPECT_EQ(refused.source(), "HVCompute.Obstruct");
  ASSERT_TRUE(c->AddPosition(-1, 10, 10).ok());
  ASSERT_TRUE(c->Closed(true).ok());
  EXPECT_FALSE(*c->IsClosed());  // closed by the flag, not by a repeated point
  ASSERT_TRUE(c->RemovePosition(1).ok());
  EXPECT_FALSE(*c->Closed());

  auto ring = Curtain({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 3);
  EXPECT_TRUE(*ring->IsClosed());

  // A count change leaves Closed alone; validation then refuses it.
  auto shrunk = Curtain({{0, 0}, {10, 0}, {10, 10}}, 3);
  ASSERT_TRUE(shrunk->Closed(true).ok());
  ASSERT_TRUE(shrunk->CountInPolyline(2).ok());
  EXPECT_TRUE(*shrunk->Closed());
  EXPECT_EQ(shrunk->Validate(), Code::NoPointsDefined);
}

TEST_F(ObstructTest, TypeRules) {
  auto o = Obstruct::Create();
  for (auto status : {o->SizeX(1), o->SizeZ(1), o->Closed(true), o->AddPosition(-1, 0, 0),
                      o->Move(1, 0, 0)})
    EXPECT_EQ(status, Code::ObstructTypeUndefined);
  EXPECT_EQ(o->Count().status(), Code::ObstructTypeUndefined);
  EXPECT_EQ(o->StartPoint().status(), Code::ObstructTypeUndefined);

  auto box = Box(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(box->Closed().status(), Code::NotApplicable);
  EXPECT_EQ(box->AddPosition(-1, 0, 0), Code::NotApplicable);
  EXPECT_EQ(box->CountInPolyline().status(), Code::NotApplicable);
  auto curtain = Curtain({{0, 0}, {1, 0}}, 1);
  EXPECT_EQ(curtain->SizeX(1), Code::NotApplicable);
  EXPECT_EQ(curtain->SetRevolving(1, 2, 3), Code::NotApplicable);
  EXPECT_EQ(curtain->Move(1, 0, 0), Code::NotApplicable);
  EXPECT_TRUE(curtain->SizeZ(2).ok());

  // Box to curtain: sizes and turns go, the start point stays.
  ASSERT_TRUE(box->SetRevolving(10, 20, 30).ok());
  (*box->StartPoint())->SetPosition_(4, 5, 6);
  ASSERT_TRUE(box->Type(hv::hvCurtainObstruct).ok());
  EXPECT_EQ(*box->SizeZ(), 0);
  EXPECT_EQ(*box->Count(), 0);
  ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
  EXPECT_EQ(*box->SizeX(), 0);
  float orientation = -1, slope = -1, banking = -1;
  ASSERT_TRUE(box->GetRevolving(orientation, slope, banking).ok());
  EXPECT_EQ(orientation, 0);
  EXPECT_EQ(slope, 0);
  EXPECT_EQ(banking, 0);
  EXPECT_FLOAT_EQ((*box->StartPoint())->z(), 6);
}

TEST_F(ObstructTest, VertexAccess) {
  auto curtain = Curtain({{0, 0}, {1, 2}, {3, 4}, {5, 6}}, 7);
  EXPECT_EQ(*curtain->Count(), 8);
  EXPECT_EQ(*curtain->CountInPolyline(), 4);
  EXPECT_FLOAT_EQ(*curtain->x(5), 1);
  EXPECT_FLOAT_EQ(*curtain->y(5), 2);
  EXPECT_FLOAT_EQ(*curtain->z(5), 7);
  EXPECT_FLOAT_EQ(*curtain->z(1), 0);
  EXPECT_EQ(curtain->GetPosition(hv::hvLocalSystem, 0).status(), Code::NotApplicable);
  EXPECT_EQ(curtain->GetPosition(hv::hvLocalSystem, 8).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(curtain->x(-1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(Curtain({}, 1)->GetPosition(hv::hvGlobalSystem, 0).status(), Code::IndexOutOfLimit);

  // A box turned a quarter about its start point (1, 2, 3).
  auto box = Box(1, 2, 3, 4, 5, 6);
  ASSERT_TRUE(box->Orientation(90).ok());
  EXPECT_EQ(*box->Count(), 8);
  auto local = box->GetPosition(hv::hvLocalSystem, 6);
  ASSERT_TRUE(local.ok());
  EXPECT_FLOAT_EQ(local->x, 4);
  EXPECT_FLOAT_EQ(local->y, 5);
  EXPECT_FLOAT_EQ(local->z, 6);
  auto global = box->GetPosition(hv::hvGlobalSystem, 6);
  EXPECT_NEAR(global->x, -4, 1e-5);
  EXPECT_NEAR(global->y, 6, 1e-5);
  EXPECT_NEAR(global->z, 9, 1e-5);
  EXPECT_EQ(box->GetPosition(hv::hvGlobalSystem, 8).status(), Code::IndexOutOfLimit);
  auto point = box->GetPoint(hv::hvGlobalSystem, 2);
  ASSERT_TRUE(point.ok());
  EXPECT_FALSE((*point)->HasParent_());
  EXPECT_NEAR((*point)->x(), -4, 1e-5);
  EXPECT_NEAR((*point)->z(), 3, 1e-5);

  const float limits[6] = {-4, 2, 3, 1, 6, 9};
  for (std::int32_t t = 0; t < 6; ++t) EXPECT_NEAR(*box->Limit(t).value(), limits[t], 1e-5) << t;
  float a1, a2, a3;
  box->NormalVector(a1, a2, a3);
  EXPECT_NEAR(a3, 1, 1e-6);
}

TEST_F(ObstructTest, CurtainLimits) {
  auto c = Curtain({{-2, 1}, {10, -3}}, 3);
  const float limits[6] = {-2, -3, 0, 10, 1, 3};
  for (std::int32_t t = 0; t < 6; ++t) EXPECT_FLOAT_EQ(*c->Limit(t).value(), limits[t]) << t;
  EXPECT_FALSE(Curtain({}, 3)->Limit(hv::zMax).value().has_value());
  EXPECT_FALSE(Obstruct::Create()->Limit(hv::xMin).value().has_value());
}

TEST_F(ObstructTest, Validation) {
  EXPECT_TRUE(Box(0, 0, 0, 0, 0, 0.5f)->Validate().ok());
  auto flat = Box(0, 0, 0, 0, 0, 0.00009f);
  auto status = flat->Validate();
  EXPECT_EQ(status, Code::SizeNotDefined);
  EXPECT_EQ(status.source(), "HVCompute.Obstruct");
  EXPECT_EQ(Curtain({{0, 0}}, 1)->Validate(), Code::NoPointsDefined);
  EXPECT_TRUE(Curtain({{0, 0}, {1, 0}}, 1)->Validate().ok());
  auto closed = Curtain({{0, 0}, {1, 0}, {1, 1}}, 1);
  ASSERT_TRUE(closed->Closed(true).ok());
  EXPECT_TRUE(closed->Validate().ok());
  EXPECT_TRUE(Obstruct::Create()->Validate().ok());
}

TEST_F(ObstructTest, SettersRefuseAndRaiseFlags) {
  auto parent = FlagRecorder::Create();
  auto box = Box(0, 0, 0, 1, 1, 1);
  box->Parent_(parent.get());

  EXPECT_EQ(box->SizeY(-0.1f), Code::ValueMustBePositive);
  ASSERT_TRUE(box->SizeX(1).ok());
  ASSERT_TRUE(box->SetRevolving(0, 0, 0).ok());
  ASSERT_TRUE(box->Move(1e-8f, 0, -1e-8f).ok());
  ASSERT_TRUE(box->Color(0).ok());
  EXPECT_TRUE(parent->calls.empty());

  ASSERT_TRUE(box->Color(0xFF).ok());
  ASSERT_TRUE(box->Description(hv::Text(u"Kiosk")).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Changed"}));
  parent->calls.clear();
  ASSERT_TRUE(box->Banking(5).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));

  // Move: the start point moves and is marked; only the obstruction tells.
  parent->calls.clear();
  ASSERT_TRUE(box->Move(1, 2, 3).ok());
  auto start = *box->StartPoint();
  EXPECT_FLOAT_EQ(start->y(), 2);
  EXPECT_TRUE(start->Changed());
  EXPECT_TRUE(start->Recalculate());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));

  auto curtain = Curtain({{0, 0}}, 1);
  curtain->Parent_(parent.get());
  parent->calls.clear();
  ASSERT_TRUE(curtain->SetPosition(0, 0, 1e-8f).ok());
  EXPECT_TRUE(parent->calls.empty());
  ASSERT_TRUE(curtain->AddPosition(0, 4, 4).ok());
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));
  EXPECT_FLOAT_EQ(*curtain->x(0), 4);
  EXPECT_EQ(curtain->AddPosition(2, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(curtain->AddPosition(-2, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(curtain->SetPosition(2, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(curtain->RemovePosition(2), Code::IndexOutOfLimit);
  EXPECT_EQ(curtain->CountInPolyline(-1), Code::E_INVALIDARG);
  EXPECT_EQ(curtain->CountInPolyline(std::numeric_limits<std::int32_t>::max()),
            Code::E_OUTOFMEMORY);
  ASSERT_TRUE(curtain->CountInPolyline(4).ok());
  EXPECT_FLOAT_EQ(*curtain->y(3), 0);
  ASSERT_TRUE(curtain->RemoveAllPositions().ok());
  EXPECT_EQ(*curtain->CountInPolyline(), 0);
  box->Parent_(nullptr);
  curtain->Parent_(nullptr);
}

TEST_F(ObstructTest, AnglesFollowTheAngleUnit) {
  auto box = Box(0, 0, 0, 1, 1, 1);
  ASSERT_TRUE(box->SetRevolving(30, 10, 5).ok());
  float orientation = 0, slope = 0, banking = 0;
  ASSERT_TRUE(box->GetRevolving(orientation, slope, banking).ok());
  EXPECT_FLOAT_EQ(orientation, 30 * 0.017453292f * 57.295776f);
  EXPECT_FLOAT_EQ(banking, 5 * 0.017453292f * 57.295776f);
  EXPECT_FLOAT_EQ(*box->Slope(), 10 * 0.017453292f * 57.295776f);
  settings().AngleUnit(hv::hvRadians).ignore();
  EXPECT_FLOAT_EQ(*box->Banking(), 5 * 0.017453292f);
  ASSERT_TRUE(box->Orientation(1).ok());
  settings().AngleUnit(hv::hvDegrees).ignore();
  EXPECT_FLOAT_EQ(*box->Orientation(), 57.295776f);
}

TEST_F(ObstructTest, StreamByteLayout) {
  auto c = Curtain({{0, 0}, {10, 0}}, 3);
  c->ID_(5);
  ASSERT_TRUE(c->Color(0xFF).ok());
  const Bytes curtain = {
      0x05, 0x00, 0x00, 0x00,  // ID
      0xFF, 0x00, 0x00, 0x00,  // Color
      0x00, 0x00, 0x00, 0x00,  // Description: none
      0xFF, 0xFF,              // Enabled
      0x02, 0x00, 0x00, 0x00,  // Type: curtain
      0x00, 0x00,              // Closed
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Orientation, Slope, Banking
      0, 0, 0, 0, 0, 0, 0, 0,              // SizeX, SizeY
      0x00, 0x00, 0x40, 0x40,              // SizeZ 3.0
      0x02, 0x00, 0x00, 0x00,              // two foot points
      0, 0, 0, 0, 0, 0, 0, 0,              // (0, 0)
      0x00, 0x00, 0x20, 0x41, 0, 0, 0, 0,  // (10, 0)
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // start point
  EXPECT_EQ(hvtest::Saved(*c), curtain);
  EXPECT_EQ(c->GetSizeMax(), curtain.size());

  auto box = Box(1, 2, 3, 4, 5, 6);
  ASSERT_TRUE(box->Description(hv::Text(u"B")).ok());
  ASSERT_TRUE(box->Enabled(false).ok());
  const Bytes boxBytes = ByteBuilder()
                             .I32(-1).I32(0).Text(u"B").Bool(false).I32(1).Bool(false)
                             .F32(0).F32(0).F32(0).F32(4).F32(5).F32(6)
                             .F32(1).F32(2).F32(3)
                             .bytes();
  EXPECT_EQ(hvtest::Saved(*box), boxBytes);
  EXPECT_EQ(box->GetSizeMax(), boxBytes.size());

  // Loading replaces everything, without checks or flags.
  auto back = Box(9, 9, 9, 9, 9, 9);
  ASSERT_TRUE(hvtest::LoadFrom(*back, curtain).ok());
  EXPECT_EQ(back->Type(), hv::hvCurtainObstruct);
  EXPECT_EQ(back->ID(), 5);
  EXPECT_EQ(*back->CountInPolyline(), 2);
  EXPECT_FALSE(back->MustBeCalculated1(5, -1, 1, 5, 1, 1));
  EXPECT_EQ(hvtest::LoadFrom(*Obstruct::Create(), Bytes(curtain.begin(), curtain.end() - 1)),
            Code::E_FAIL);
  Bytes hostile = curtain;
  hostile[44] = 0xFF, hostile[45] = 0xFF, hostile[46] = 0xFF, hostile[47] = 0x7F;
  EXPECT_EQ(hvtest::LoadFrom(*Obstruct::Create(), hostile), Code::E_FAIL);
}

TEST_F(ObstructTest, CopiesKeepTheIdentifierAndFlags) {
  auto parent = FlagRecorder::Create();
  auto source = Box(1, 2, 3, 4, 5, 6);  // its setters set both flags
  source->ID_(9);
  auto target = Obstruct::Create();
  target->Parent_(parent.get());
  ASSERT_TRUE(source->CopyTo(*target).ok());
  EXPECT_EQ(target->ID(), 9);
  EXPECT_EQ(target->ParentObject(), parent.get());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  auto clone = source->Clone();
  ASSERT_TRUE(clone.ok());
  EXPECT_FALSE((*clone)->HasParent_());
  EXPECT_EQ(hvtest::Saved(**clone), hvtest::Saved(*source));
  EXPECT_EQ((*(*clone)->StartPoint())->ParentObject(), clone->get());
  target->Parent_(nullptr);
}

TEST_F(ObstructTest, CollectionStopsAtTheFirstBlockingObstruction) {
  auto project = FlagRecorder::Create();
  auto obstructs = Obstructs::Create();
  obstructs->Parent_(project.get());
  EXPECT_TRUE(obstructs->MustBeCalculated1(-1, 1, 1, 3, 1, 1));

  ASSERT_TRUE(obstructs->Add(Curtain({{20, 0}, {20, 10}}, 3)).ok());
  ASSERT_TRUE(obstructs->Add(Box(0, 0, 0, 2, 2, 2)).ok());
  EXPECT_EQ((*obstructs->Item(1))->ID(), 2);
  EXPECT_EQ(project->calls, (Calls{"Changed", "Recalculate", "Changed", "Recalculate"}));
  EXPECT_FALSE(obstructs->MustBeCalculated1(-1, 1, 1, 3, 1, 1));   // the box
  EXPECT_FALSE(obstructs->MustBeCalculated1(19, 5, 1, 21, 5, 1));  // the curtain
  EXPECT_TRUE(obstructs->MustBeCalculated1(5, 5, 1, 15, 5, 1));
  auto g = hv::Point3D::Create(), l = hv::Point3D::Create();
  g->SetPosition_(1, 1, 5);
  l->SetPosition_(1, 1, -5);
  EXPECT_FALSE(obstructs->MustBeCalculated2(*g, *l));

  EXPECT_FLOAT_EQ(*obstructs->Limit(hv::xMax).value(), 20);
  project->calls.clear();
  ASSERT_TRUE(obstructs->RemoveFromID(2).ok());
  EXPECT_EQ(project->calls, (Calls{"Changed", "Recalculate"}));
  EXPECT_TRUE(obstructs->MustBeCalculated1(-1, 1, 1, 3, 1, 1));
  EXPECT_EQ(obstructs->Item(1).status(), Code::IndexOutOfLimit);

  const Bytes saved = hvtest::Saved(*obstructs);
  EXPECT_EQ(saved.size(), obstructs->GetSizeMax());
  auto loaded = Obstructs::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*loaded, saved).ok());
  EXPECT_EQ((*loaded->Item(0))->Type(), hv::hvCurtainObstruct);
  EXPECT_EQ(hvtest::Saved(*loaded), saved);
  obstructs->Parent_(nullptr);
}
