// The viewer reading an engine standard road through its adapter: every member
// forwards the road's value or refusal, and the viewer draws the road.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "controls/viewer/engine_adapter.h"
#include "controls/viewer/viewer.h"
#include "engine/hvcompute.h"
#include "settings_fixture.h"
#include "tests/controls/reference_picture.h"
#include "tests/support/picture_check.h"

namespace {

namespace sv = hv::standardviewer;

// Builds one engine road in TwinRoad, wraps it in an EngineStandardSource and checks it in two
// ways: by reading values and refusals through the source, and by letting a Viewer paint it for
// comparison with a reference picture. The environment here owns the QApplication, which must
// exist before a widget such as the Viewer is made. googletest calls SetUp before the first test
// and TearDown after the last.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must come before the QApplication is constructed, since Qt picks its platform there. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so both must outlive this function; hence
    // static.
    static int argc = 1;
    static char name[] = "ViewerEngineTests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

// Registration runs during static initialisation, ahead of RUN_ALL_TESTS. googletest takes
// ownership of the environment, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A BS2 twin road: two lanes of 3.5, reserve 4, central position doubled.
std::shared_ptr<hv::StandardProject> TwinRoad() {
  // EXPECT rather than ASSERT throughout: ASSERT returns without a value and does not compile in a
  // function that returns one.
  auto road = hv::StandardProject::Create();
  EXPECT_TRUE(road->Type(hv::hvBS2Standard).ok());
  EXPECT_TRUE(road->Arrangement(hv::hvTwin).ok());
  EXPECT_TRUE(road->CountLanes(2).ok());
  EXPECT_TRUE(road->LaneWidth(3.5f).ok());
  EXPECT_TRUE(road->CentralReserve(4.0f).ok());
  EXPECT_TRUE(road->Spacing(30.0f).ok());
  EXPECT_TRUE(road->Doubled(hv::hvCentral, true).ok());
  EXPECT_TRUE(road->Height(hv::hvCentral, 12.0f).ok());
  EXPECT_TRUE(road->Overhang(hv::hvCentral, 1.5f).ok());
  EXPECT_TRUE(road->Slot_(1)->Description(hv::Text(u"Street A")).ok());
  EXPECT_TRUE(road->Slot_(3)->Description(hv::Text(u"Street B")).ok());
  EXPECT_TRUE(road->Slot_(3)->Inclination(5.0f).ok());
  EXPECT_TRUE((*road->RoadSurface())->Number(hv::Text(u"R3")).ok());
  EXPECT_TRUE((*road->RoadSurface())->Qo(0.07f).ok());
  return road;
}

class EngineAdapterTest : public hvtest::SettingsFixture {};

TEST_F(EngineAdapterTest, ForwardsValuesAndRefusals) {
  auto road = TwinRoad();
  sv::EngineStandardSource source(road);
  EXPECT_EQ(source.Type(), hv::hvBS2Standard);
  EXPECT_EQ(source.Arrangement(), hv::hvTwin);
  // TwinRoad does not set the driving side, so this is the value a new road starts with.
  EXPECT_EQ(source.Driving(), hv::hvLeftDriving);
  EXPECT_EQ(*source.CountLanes(), 2);
  EXPECT_FLOAT_EQ(*source.LaneWidth(), 3.5f);
  // Derived, not set: 2 lanes of 3.5 give 7.0.
  EXPECT_FLOAT_EQ(source.RoadWidth(), 7.0f);
  EXPECT_FLOAT_EQ(*source.CentralReserve(), 4.0f);
  EXPECT_FLOAT_EQ(source.Spacing(), 30.0f);
  EXPECT_TRUE(*source.Doubled(hv::hvCentral));
  EXPECT_FLOAT_EQ(*source.Height(hv::hvCentral), 12.0f);
  EXPECT_FLOAT_EQ(*source.Overhang(hv::hvCentral), 1.5f);
  // The second fixture of the doubled central position is the road's slot 3, where TwinRoad put
  // "Street B" and the inclination of 5.
  auto second = source.Fixture(hv::hvCentral, hv::hvSecond);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second->Description, hv::Text(u"Street B"));
  EXPECT_FLOAT_EQ(second->Inclination, 5.0f);
  auto surface = source.RoadSurface();
  ASSERT_TRUE(surface.ok());
  EXPECT_EQ(surface->Number, hv::Text(u"R3"));
  EXPECT_FLOAT_EQ(surface->Qo, 0.07f);
  // The engine's refusals come through unchanged.
  EXPECT_EQ(source.Height(hv::hvLateral).status(), hv::Code::NotApplicableOnArrangement);
  EXPECT_EQ(source.Emergency().status(), hv::Code::NotApplicableOnStandard);
  EXPECT_EQ(source.Calculation(hv::hvSTDLuminance).status(), hv::Code::NotApplicableOnStandard);
  EXPECT_EQ(source.HasAEmergency().status(), hv::Code::NotApplicableOnStandard);
  // Changed on the road after the source was made: the same Fixture call that succeeded above must
  // now be refused, so the source has to read the shared road live and not a snapshot.
  ASSERT_TRUE(road->Doubled(hv::hvCentral, false).ok());
  EXPECT_EQ(source.Fixture(hv::hvCentral, hv::hvSecond).status(), hv::Code::PositionNotDoubled);
}

TEST_F(EngineAdapterTest, TheViewerDrawsAnEngineRoad) {
  auto road = TwinRoad();
  sv::Viewer viewer;
  viewer.Standard(std::make_shared<sv::EngineStandardSource>(road));
  ASSERT_TRUE(viewer.Refresh().ok());
  EXPECT_NE(viewer.PictureNumber(), 0);
  QImage image(viewer.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  EXPECT_TRUE(viewer.Paint(painter).ok());
  // Ends painting on the image before it is saved and compared.
  painter.end();
  hvtest::SavePicture(image, "viewer_engine_bs2_twin.png");
  hvtest::ExpectReferencePicture(image, QStringLiteral("viewer_engine_bs2_twin"));
}

}  // namespace
