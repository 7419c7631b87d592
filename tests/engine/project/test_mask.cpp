#include <gtest/gtest.h>

#include "project/project_test_util.h"
#include "settings_fixture.h"

using hv::Code;
using hv::Mask;
using hv::Masks;
using hv::Segment;
using hv::Segments;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::Calls;
using hvtest::FlagRecorder;

namespace {

class MaskTest : public hvtest::SettingsFixture {};

std::shared_ptr<hv::Boundary> Outline(const Mask& m, hv::hvBoundaryOfMask which) {
  auto b = m.Boundary(which);
  EXPECT_TRUE(b.ok());
  return *b;
}

void MakeCircle(hv::Boundary& b, float cx, float cy, float radius) {
  EXPECT_TRUE(b.Type(hv::hvCircularBoundary).ok());
  (*b.StartPoint())->SetPosition_(cx, cy, 0);
  EXPECT_TRUE(b.Radius(radius).ok());
}

// Radius 10 outside, radius 5 inside, both about the origin.
std::shared_ptr<Mask> Ring() {
  auto m = Mask::Create();
  MakeCircle(*Outline(*m, hv::hvOutsideBoundary), 0, 0, 10);
  MakeCircle(*Outline(*m, hv::hvInsideBoundary), 0, 0, 5);
  return m;
}

std::shared_ptr<Mask> Square(float x0, float y0, float size) {
  auto m = Mask::Create();
  auto b = Outline(*m, hv::hvOutsideBoundary);
  EXPECT_TRUE(b->Type(hv::hvRectangularBoundary).ok());
  (*b->StartPoint())->SetPosition_(x0, y0, 0);
  EXPECT_TRUE(b->SizeX(size).ok());
  EXPECT_TRUE(b->SizeY(size).ok());
  return m;
}

std::vector<std::pair<float, float>> Spans(const Segments& level) {
  std::vector<std::pair<float, float>> spans;
  for (const Segment& s : level) spans.emplace_back(s.xs, s.xe);
  return spans;
}

using Spans_ = std::vector<std::pair<float, float>>;

}  // namespace

TEST_F(MaskTest, NewMaskMasksNothing) {
  auto m = Mask::Create();
  EXPECT_TRUE(m->MustBeCalculated1(0, 0, 0));
  EXPECT_TRUE(m->Validate().ok());
  EXPECT_TRUE(m->Enabled());
  EXPECT_EQ(m->ID(), -1);
  EXPECT_EQ(m->Description(), hv::Text(u""));
  EXPECT_FALSE(m->Limit(hv::xMin).value().has_value());
  EXPECT_EQ(Outline(*m, hv::hvOutsideBoundary)->ParentObject(), m.get());
  EXPECT_EQ(m->Boundary(static_cast<hv::hvBoundaryOfMask>(2)).status(), Code::E_INVALIDARG);
  EXPECT_EQ(m->Boundary(static_cast<hv::hvBoundaryOfMask>(-1)).status(), Code::E_INVALIDARG);
}

TEST_F(MaskTest, RingMasksBetweenItsLines) {
  auto ring = Ring();
  struct Case {
    float x, y;
    bool computed;
  };
  for (const Case& c : {Case{7, 0, false}, Case{2, 0, true}, Case{12, 0, true},
                        Case{10, 0, false},  // the outer line belongs to the mask
                        Case{5, 0, true},    // the inner line belongs to the hole
                        Case{0, -8, false}}) {
    EXPECT_EQ(ring->MustBeCalculated1(c.x, c.y, 0), c.computed) << c.x << "," << c.y;
    auto p = hv::Point3D::Create();
    p->SetPosition_(c.x, c.y, 3);
    EXPECT_EQ(ring->MustBeCalculated2(*p), c.computed) << c.x << "," << c.y;
  }
  ASSERT_TRUE(ring->Enabled(false).ok());
  EXPECT_TRUE(ring->MustBeCalculated1(7, 0, 0));
}

TEST_F(MaskTest, RingCutsAndDropsIsoCurvePieces) {
  auto ring = Ring();
  // Cut at -10, -5, 5 and 10; the pieces in the ring go.
  Segments level{{-20, 0, 0, 20, 0, 0}};
  ring->BreakSegments_(level);
  EXPECT_EQ(Spans(level), (Spans_{{-20, -10}, {-10, -5}, {-5, 5}, {5, 10}, {10, 20}}));
  ring->ExcludeSegments_(level);
  EXPECT_EQ(Spans(level), (Spans_{{-20, -10}, {-5, 5}, {10, 20}}));

  // Disabled: nothing is cut and nothing dropped.
  ASSERT_TRUE(ring->Enabled(false).ok());
  Segments uncut{{-20, 0, 0, 20, 0, 0}, {6, 1, 0, 7, 1, 0}};
  const Segments before = uncut;
  ring->BreakSegments_(uncut);
  ring->ExcludeSegments_(uncut);
  EXPECT_EQ(uncut, before);
}

TEST_F(MaskTest, CollectionCutsWithEveryMaskBeforeDropping) {
  auto masks = Masks::Create();
  ASSERT_TRUE(masks->Add(Square(0, -1, 2)).ok());   // x 0..2
  ASSERT_TRUE(masks->Add(Square(1, -1, 3)).ok());   // x 1..4
  auto off = Square(6, -1, 2);
  ASSERT_TRUE(off->Enabled(false).ok());
  ASSERT_TRUE(masks->Add(off).ok());

  Segments first{{-1, 0, 0, 10, 0, 0}}, second{{-1, 0.5f, 0, 3, 0.5f, 0}};
  hv::Segments* levels[] = {&first, &second};
  masks->ExcludeSegments_(hv::SegmentLevels(levels));
  // Cuts at 0, 1, 2 and 4 (the disabled mask at 6 and 8 cuts nothing).
  EXPECT_EQ(Spans(first), (Spans_{{-1, 0}, {4, 10}}));
  EXPECT_EQ(Spans(second), (Spans_{{-1, 0}}));

  Segments single{{-1, 0, 0, 10, 0, 0}};
  masks->ExcludeSegments_(single);
  EXPECT_EQ(Spans(single), (Spans_{{-1, 0}, {4, 10}}));
}

TEST_F(MaskTest, CollectionAnswersPointByPoint) {
  auto masks = Masks::Create();
  EXPECT_TRUE(masks->MustBeCalculated1(1, 0, 0));
  ASSERT_TRUE(masks->Add(Square(0, -1, 2)).ok());
  ASSERT_TRUE(masks->Add(Ring()).ok());
  EXPECT_FALSE(masks->MustBeCalculated1(1, 0, 0));  // the first says no
  EXPECT_FALSE(masks->MustBeCalculated1(7, 0, 0));  // only the ring says no
  EXPECT_TRUE(masks->MustBeCalculated1(3, 0, 0));
  auto p = hv::Point3D::Create();
  p->SetPosition_(0, 8, 0);
  EXPECT_FALSE(masks->MustBeCalculated2(*p));
}

TEST_F(MaskTest, PropertiesRaiseTheirFlags) {
  auto parent = FlagRecorder::Create();
  auto m = Mask::Create();
  m->Parent_(parent.get());

  ASSERT_TRUE(m->Description(hv::Text(u"")).ok());  // absent and empty are the same
  ASSERT_TRUE(m->Description(std::nullopt).ok());
  EXPECT_TRUE(parent->calls.empty());
  ASSERT_TRUE(m->Description(hv::Text(u"Pond")).ok());
  ASSERT_TRUE(m->Color(0x00FF00).ok());
  ASSERT_TRUE(m->Color(0x00FF00).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Changed"}));
  EXPECT_FALSE(m->Recalculate());

  parent->calls.clear();
  ASSERT_TRUE(m->Enabled(false).ok());
  ASSERT_TRUE(m->Enabled(false).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));

  // An outline's change travels through the mask.
  parent->calls.clear();
  ASSERT_TRUE(Outline(*m, hv::hvInsideBoundary)->Type(hv::hvPolylineBoundary).ok());
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));

  // Resets go down to the outlines and their start points, not up.
  parent->calls.clear();
  m->ResetRecalculate(false);
  EXPECT_FALSE(Outline(*m, hv::hvInsideBoundary)->Recalculate());
  m->ResetChanged(true);
  EXPECT_TRUE((*Outline(*m, hv::hvInsideBoundary)->StartPoint())->Changed());
  EXPECT_TRUE(parent->calls.empty());
  EXPECT_TRUE(m->ValidateBoundaries(-1, 0, 0).ok());
  m->Parent_(nullptr);
}

TEST_F(MaskTest, ValidateAsksBothOutlines) {
  auto m = Mask::Create();
  auto inside = Outline(*m, hv::hvInsideBoundary);
  ASSERT_TRUE(inside->Type(hv::hvCircularBoundary).ok());
  EXPECT_EQ(m->Validate(), Code::RadiusNotDefined);
  auto outside = Outline(*m, hv::hvOutsideBoundary);
  ASSERT_TRUE(outside->Type(hv::hvPolylineBoundary).ok());
  EXPECT_EQ(m->Validate(), Code::NoPointsDefined);  // the outside one first
}

TEST_F(MaskTest, LimitMergesTheOutlines) {
  auto m = Mask::Create();
  MakeCircle(*Outline(*m, hv::hvInsideBoundary), 2, 0, 3);
  EXPECT_FLOAT_EQ(*m->Limit(hv::xMin).value(), -1);  // the outside outline is undefined
  MakeCircle(*Outline(*m, hv::hvOutsideBoundary), 0, 0, 4);
  EXPECT_FLOAT_EQ(*m->Limit(hv::xMin).value(), -4);
  EXPECT_FLOAT_EQ(*m->Limit(hv::xMax).value(), 5);

  auto masks = Masks::Create();
  EXPECT_FALSE(masks->Limit(hv::yMax).value().has_value());
  ASSERT_TRUE(masks->Add(Mask::Create()).ok());
  ASSERT_TRUE(masks->Add(m).ok());
  ASSERT_TRUE(masks->Add(Square(10, 10, 1)).ok());
  EXPECT_FLOAT_EQ(*masks->Limit(hv::xMin).value(), -4);
  EXPECT_FLOAT_EQ(*masks->Limit(hv::yMax).value(), 11);
}

TEST_F(MaskTest, CopiesCarryEverythingButTheParent) {
  auto parent = FlagRecorder::Create();
  auto source = Ring();
  source->ID_(7);
  ASSERT_TRUE(source->Description(hv::Text(u"Ring")).ok());
  ASSERT_TRUE(source->Color(0x123456).ok());
  ASSERT_TRUE(source->Enabled(false).ok());  // sets both flags

  auto target = Mask::Create();
  target->Parent_(parent.get());
  ASSERT_TRUE(source->CopyTo(*target).ok());
  EXPECT_EQ(target->ID(), 7);
  EXPECT_EQ(target->Description(), hv::Text(u"Ring"));
  EXPECT_EQ(target->Color(), 0x123456);
  EXPECT_FALSE(target->Enabled());
  EXPECT_FLOAT_EQ(*Outline(*target, hv::hvInsideBoundary)->Radius(), 5);
  EXPECT_EQ(target->ParentObject(), parent.get());
  EXPECT_EQ(Outline(*target, hv::hvInsideBoundary)->ParentObject(), target.get());
  // The flags are given through the setters, so they reach the parent.
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));

  auto clone = source->Clone();
  ASSERT_TRUE(clone.ok());
  EXPECT_FALSE((*clone)->HasParent_());
  EXPECT_EQ((*clone)->ID(), 7);
  EXPECT_TRUE((*clone)->Changed());
  EXPECT_EQ(hvtest::Saved(**clone), hvtest::Saved(*source));
  target->Parent_(nullptr);
}

TEST_F(MaskTest, StreamByteLayout) {
  auto m = Mask::Create();
  m->ID_(3);
  ASSERT_TRUE(m->Color(0x00FF8000).ok());
  ASSERT_TRUE(m->Description(hv::Text(u"A")).ok());
  const Bytes undefinedOutline(40, 0);  // type 0, six reals 0, start point (0, 0, 0)
  Bytes expected = {0x03, 0x00, 0x00, 0x00,                          // ID
                    0x00, 0x80, 0xFF, 0x00,                          // Color
                    0x04, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00,  // "A"
                    0xFF, 0xFF};                                     // Enabled
  expected.insert(expected.end(), undefinedOutline.begin(), undefinedOutline.end());
  expected.insert(expected.end(), undefinedOutline.begin(), undefinedOutline.end());
  EXPECT_EQ(hvtest::Saved(*m), expected);
  EXPECT_EQ(m->GetSizeMax(), expected.size());

  // An absent description writes 4 bytes and is counted as an empty one (6).
  auto plain = Mask::Create();
  EXPECT_EQ(hvtest::Saved(*plain).size(), 94u);
  EXPECT_EQ(plain->GetSizeMax(), 96u);

  // Loading reads the outlines' own streams in order.
  auto ring = Ring();
  auto back = Mask::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*back, hvtest::Saved(*ring)).ok());
  EXPECT_FALSE(back->MustBeCalculated1(7, 0, 0));
  EXPECT_TRUE(back->MustBeCalculated1(2, 0, 0));
  EXPECT_EQ(ring->GetSizeMax(), hvtest::Saved(*ring).size() + 2);

  const Bytes cut(expected.begin(), expected.begin() + 60);
  EXPECT_EQ(hvtest::LoadFrom(*Mask::Create(), cut), Code::E_FAIL);
}

TEST_F(MaskTest, CollectionMarksAndPersists) {
  auto project = FlagRecorder::Create();
  auto masks = Masks::Create();
  masks->Parent_(project.get());
  auto first = masks->Add();
  ASSERT_TRUE(first.ok());
  EXPECT_EQ((*first)->ID(), 1);
  EXPECT_EQ(project->calls, (Calls{"Changed", "Recalculate"}));
  EXPECT_TRUE(masks->Recalculate());

  // A mask that belongs to the collection cannot join another one.
  auto other = Masks::Create();
  EXPECT_EQ(other->Add(*first).status(), Code::E_INVALIDARG);

  ASSERT_TRUE(masks->Add(Ring()).ok());
  project->calls.clear();
  ASSERT_TRUE(masks->Remove(0).ok());
  EXPECT_EQ((*first)->ID(), -1);
  EXPECT_FALSE((*first)->HasParent_());
  EXPECT_EQ(project->calls, (Calls{"Changed", "Recalculate"}));
  EXPECT_EQ(masks->Remove(5), Code::IndexOutOfLimit);

  project->calls.clear();
  ASSERT_TRUE(masks->RemoveAll().ok());
  EXPECT_EQ(project->calls, (Calls{"Changed", "Recalculate"}));

  // Stream: the count, then each mask's own stream.
  ASSERT_TRUE(masks->Add(Ring()).ok());
  ASSERT_TRUE(masks->Add(Square(1, 2, 3)).ok());
  const Bytes saved = hvtest::Saved(*masks);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), (Bytes{2, 0, 0, 0}));
  EXPECT_LE(saved.size(), masks->GetSizeMax());
  auto loaded = Masks::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*loaded, saved).ok());
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ((*loaded->Item(1))->ID(), 2);
  EXPECT_EQ((*loaded->Item(1))->ParentObject(), loaded.get());
  EXPECT_FALSE(loaded->MustBeCalculated1(2, 3, 0));
  EXPECT_EQ(hvtest::Saved(*loaded), saved);
  masks->Parent_(nullptr);
}
