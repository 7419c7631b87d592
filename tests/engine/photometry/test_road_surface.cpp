/*
 * Pins down how a road surface holds its number, file name and two Qo reals, and how it passes its
 * Changed and Recalculate flags on to its parent. The fixture attaches a fresh surface to a
 * RecordingParent, so the order of the notices can be compared as a list of call names. Tests
 * empty that list between steps, because notices from earlier puts would otherwise stay in it. The
 * stream and copy tests then show which of the values survive a save, a load or a CopyTo.
 */
#include <gtest/gtest.h>

#include "engine/hvcompute.h"
#include "recording_parent.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Text;
using hvtest::Calls;
using hvtest::RecordingParent;

namespace {

class RoadSurfaceTest : public hvtest::SettingsFixture {
 protected:
  // The surface gets its parent as a raw pointer, so the fixture itself holds the parent's
  // shared_ptr for the length of the test.
  void SetUp() override {
    surface = hv::RoadSurface::Create();
    parent = RecordingParent::Create();
    surface->Parent_(parent.get());
  }
  std::shared_ptr<hv::RoadSurface> surface;
  std::shared_ptr<RecordingParent> parent;
};

std::vector<std::uint8_t> Saved(hv::RoadSurface& s) {
  hv::MemoryStream m;
  EXPECT_TRUE(s.Save(m, false).ok());
  return m.Bytes();
}

}  // namespace

TEST_F(RoadSurfaceTest, ValidationNeedsANumberAndAQoInRange) {
  EXPECT_EQ(surface->ProgID(), "RoadSurface.RoadSurface.1");
  EXPECT_EQ(surface->Number(), std::nullopt);
  EXPECT_EQ(surface->Qo(), 0.0f);
  EXPECT_EQ(surface->QoByDefault(), 0.0f);
  hv::Status s = surface->Validate_();
  EXPECT_EQ(s, Code::RoadMatrixNotDefined);
  EXPECT_EQ(s.source(), "RoadSurface.RoadSurface.1");
  EXPECT_EQ(s.text(), "The road matrix is not defined");

  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  EXPECT_EQ(surface->Validate_(), Code::RoadMatrixNotDefined);  // Qo still 0

  // The number is already set, so Qo alone decides here. The range runs from 1.1920929e-7
  // (FLT_EPSILON) to 1, both included: 1.0e-7f lies just below it, and 1.0000001f is the next
  // float above 1.
  struct Case {
    float qo;
    bool valid;
  } cases[] = {{0.07f, true}, {1.0f, true}, {1.0000001f, false}, {1.0e-7f, false},
               {-0.07f, false}, {1.1920929e-7f, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(surface->Qo(c.qo).ok());  // the put takes any value
    EXPECT_EQ(surface->Qo(), c.qo);
    EXPECT_EQ(surface->Validate_().ok(), c.valid) << c.qo;
  }

  // An empty number is no number.
  ASSERT_TRUE(surface->Qo(0.07f).ok());
  ASSERT_TRUE(surface->Number(Text(u"")).ok());
  EXPECT_EQ(surface->Validate_(), Code::RoadMatrixNotDefined);
}

TEST_F(RoadSurfaceTest, NumberAndFilenameExcludeEachOtherAndRaiseFlagsInTheirOrder) {
  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  // A number put raises Recalculate first, while the file name put below raises Changed first. The
  // lists are compared in order, so swapping the two calls in either put fails the test.
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));
  EXPECT_TRUE(surface->Changed());
  EXPECT_TRUE(surface->Recalculate());

  parent->calls.clear();
  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());  // the same text: nothing
  EXPECT_TRUE(parent->calls.empty());

  // With a valid Qo in place, the Validate_ results below depend on the stored number alone.
  ASSERT_TRUE(surface->Qo(0.07f).ok());
  parent->calls.clear();
  ASSERT_TRUE(surface->Filename(Text(u"/tables/C2.typ")).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  EXPECT_EQ(surface->StoredNumber_(), std::nullopt);
  EXPECT_EQ(surface->Number(), Text(u"C2"));  // the bare name of the file
  // Only a stored number makes a surface valid, although the table exists.
  EXPECT_EQ(surface->Validate_(), Code::RoadMatrixNotDefined);

  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  EXPECT_EQ(surface->StoredFilename_(), std::nullopt);
  EXPECT_TRUE(surface->Validate_().ok());
}

TEST_F(RoadSurfaceTest, FilenameComesFromTheRoadFolderAndExtension) {
  ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, Text(u"/data/road")).ok());
  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  // The folder was given without a separator, and the result is "/data/road" + "/" + "R3" +
  // ".typ".
  EXPECT_EQ(*surface->Filename(), Text(u"/data/road/R3.typ"));
}

TEST_F(RoadSurfaceTest, QoPutsAndRestoreQo) {
  ASSERT_TRUE(surface->QoByDefault(0.07f).ok());
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));
  EXPECT_EQ(surface->Qo(), 0.0f);  // QoByDefault leaves Qo alone

  ASSERT_TRUE(surface->Qo(0.05f).ok());
  parent->calls.clear();
  // Floats near 0.05 are about 3.7e-9 apart, so this sum really is a different value, and the put
  // still stays silent.
  ASSERT_TRUE(surface->Qo(0.05f + 1e-8f).ok());  // below the change threshold
  EXPECT_TRUE(parent->calls.empty());

  // Both flags are lowered first, so that the TRUE values read after RestoreQo can only come from
  // RestoreQo.
  surface->ResetChanged(false);
  surface->ResetRecalculate(false);
  EXPECT_TRUE(parent->calls.empty());  // resets tell nobody
  ASSERT_TRUE(surface->RestoreQo().ok());
  EXPECT_EQ(surface->Qo(), 0.07f);
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));
  EXPECT_TRUE(surface->Changed());
  EXPECT_TRUE(surface->Recalculate());

  parent->calls.clear();
  surface->ResetChanged(false);
  ASSERT_TRUE(surface->RestoreQo().ok());  // already equal: nothing
  EXPECT_TRUE(parent->calls.empty());
  EXPECT_FALSE(surface->Changed());
}

TEST_F(RoadSurfaceTest, AParentThatRefusesIsReported) {
  parent->refuse = hv::Status(Code::DISP_E_UNKNOWNNAME);
  // Both notices go out although the parent refuses, and its status comes back to the caller.
  EXPECT_EQ(surface->Number(Text(u"R3")), Code::DISP_E_UNKNOWNNAME);
  EXPECT_EQ(surface->StoredNumber_(), Text(u"R3"));  // the value stays stored
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));
  EXPECT_EQ(surface->Changed(true), Code::DISP_E_UNKNOWNNAME);
  EXPECT_TRUE(surface->Changed());  // the own flag stays set
  // The parent still refuses, but lowering the flag does not involve it and so succeeds.
  EXPECT_TRUE(surface->Changed(false).ok());
}

TEST_F(RoadSurfaceTest, StreamLayoutAndSize) {
  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  ASSERT_TRUE(surface->QoByDefault(0.07f).ok());
  ASSERT_TRUE(surface->Qo(0.05f).ok());
  // Text: byte count with terminator (6), "R3" in UTF-16LE, terminator; then two reals.
  std::vector<std::uint8_t> expected = {6, 0, 0, 0, 'R', 0, '3', 0, 0, 0};
  // QoByDefault goes before Qo, although the test put them in that order only by chance of
  // writing; swapping the two reals would break existing streams.
  for (std::uint8_t b : hvtest::FloatBytes({0.07f, 0.05f})) expected.push_back(b);
  EXPECT_EQ(Saved(*surface), expected);
  // Four count bytes, six text bytes and eight for the reals make 18, so with a number the
  // estimate equals the size written.
  EXPECT_EQ(surface->GetSizeMax(), 14u + 2 * 2);

  // Without a number the estimate counts an empty text (14) above the 12 written.
  auto bare = hv::RoadSurface::Create();
  EXPECT_EQ(bare->GetSizeMax(), 14u);
  EXPECT_EQ(Saved(*bare).size(), 12u);

  // A stream cut short fails the load.
  hv::MemoryStream cut(std::vector<std::uint8_t>(expected.begin(), expected.end() - 1));
  // Only the last byte of Qo is gone. The text and the first real are still whole, so it is the
  // final read that must report the failure.
  EXPECT_EQ(bare->Load(cut), Code::E_FAIL);
}

TEST_F(RoadSurfaceTest, CopiesKeepNumberAndQoButNoFileName) {
  ASSERT_TRUE(surface->Number(Text(u"R3")).ok());
  ASSERT_TRUE(surface->QoByDefault(0.07f).ok());
  ASSERT_TRUE(surface->Qo(0.05f).ok());
  // The two flags now differ, which shows below that the copy carries each one over separately.
  surface->ResetRecalculate(false);  // Changed TRUE, Recalculate FALSE

  auto target = hv::RoadSurface::Create();
  auto targetParent = RecordingParent::Create();
  target->Parent_(targetParent.get());
  ASSERT_TRUE(surface->CopyTo(target.get()).ok());
  EXPECT_EQ(target->StoredNumber_(), Text(u"R3"));
  EXPECT_EQ(target->QoByDefault(), 0.07f);
  EXPECT_EQ(target->Qo(), 0.05f);
  EXPECT_EQ(target->ParentObject(), targetParent.get());  // keeps its own parent
  EXPECT_TRUE(target->Changed());
  EXPECT_FALSE(target->Recalculate());
  EXPECT_EQ(targetParent->calls, (Calls{"Changed"}));  // a FALSE tells nobody
  EXPECT_EQ(surface->CopyTo(nullptr), Code::E_POINTER);

  // A surface named by file name keeps neither name through a copy or a reload.
  ASSERT_TRUE(surface->Filename(Text(u"/t/C2.typ")).ok());
  ASSERT_TRUE(surface->CopyTo(target.get()).ok());
  EXPECT_EQ(target->StoredNumber_(), std::nullopt);
  EXPECT_EQ(target->StoredFilename_(), std::nullopt);
  hv::MemoryStream m(Saved(*surface));
  // The surface still holds its file name when it loads its own bytes, so the null afterwards
  // shows that Load drops the old name.
  ASSERT_TRUE(surface->Load(m).ok());
  EXPECT_EQ(surface->StoredFilename_(), std::nullopt);
  EXPECT_EQ(surface->Number(), std::nullopt);
}
