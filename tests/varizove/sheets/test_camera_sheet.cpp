// The camera and configuration sheets, and the edit conventions they show.
#include <gtest/gtest.h>

#include "engine/geometry/camera.h"
#include "engine/project/configuration.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/camera_sheet.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// A camera with known values, a headless grid and a recording host, against which each test fills
// the sheet and then sends it edits. Modify calls the sheet code directly and returns a refusal
// through cancel. That flag starts false and is shared by successive edits, so a test that goes on
// after a refusal resets it first.
struct CameraSheet : ::testing::Test {
  CameraSheet() {
    (void)camera->ScaleOfObject(1.5f);
    (void)camera->Color(255);
    (void)camera->SetPosition(1, 2, 5);
    (void)camera->Description(hv::T("Gate"));
    camera->ID_(3);
  }
  // The edited value is not written to the grid row here; a test whose edit reads other rows sets
  // those in the model itself.
  void Modify(const QString& key, const QVariant& value) {
    mdlCamera::ModifyCameraProperty(grid, host, *camera, key, value, cancel);
  }
  RecordingHost host;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> grid{model};
  std::shared_ptr<hv::Camera> camera = hv::Camera::Create();
  bool cancel = false;
};

// Only the enabled flags of SCALEOFOBJECT and COLOR depend on design. The OBJECT row is expected
// in both cases, but hidden and inactive. Numeric rows show as many decimals as their format says:
// 1.5 with 2 gives 1.50, and 1 with 3 gives 1.000.
std::vector<RowSpec> CameraRows(bool design) {
  return {{"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
          {"OBJECT", 2, "Object", "Camera", hvStatic, hvNone, 0, false, false},
          {"DESCRIPTION", 2, "Description", "Gate", hvText, hvNone, 50, true, true},
          {"SCALEOFOBJECT", 2, "Scale of object", "1.50", hvSingle, hvNone, 2, design, true},
          {"COLOR", 2, "Colour", "255", hvStatic, hvButton, 0, design, true},
          {"START", 1, "Position", "Pick", hvStatic, hvButton, 0, true, true},
          {"STARTX", 2, "X", "1.000", hvSingle, hvNone, 3, true, true},
          {"STARTY", 2, "Y", "2.000", hvSingle, hvNone, 3, true, true},
          {"STARTZ", 2, "Z", "5.000", hvSingle, hvNone, 3, true, true}};
}

TEST_F(CameraSheet, RowsInDesignAndResultMode) {
  // Both modes fill the same grid, so the second fill has to replace the nine rows of the first;
  // appended rows would fail the row count.
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(mdlCamera::FillCameraProperties(grid, host, *camera, mode).ok());
    ExpectRows(model, CameraRows(mode == 1));
  }
}

TEST_F(CameraSheet, AZeroScaleIsRefusedAndASmallOneAccepted) {
  ASSERT_TRUE(mdlCamera::FillCameraProperties(grid, host, *camera, 1).ok());
  Modify("SCALEOFOBJECT", 0.0f);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(host.Last().text,
            "Scale of object : The value enterred is not valid. Type a number from 0.01 to 100 with at most 2 "
            "decimals.");
  EXPECT_EQ(host.Last().kind, kMessageError);
  EXPECT_EQ(camera->ScaleOfObject(), 1.5f);

  // Reset by hand, so that the next check sees the result of this edit and not the earlier
  // refusal.
  cancel = false;
  Modify("SCALEOFOBJECT", 0.01f);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(camera->ScaleOfObject(), 0.01f);
  // An accepted edit sends an empty clearing message, which takes the place of the error text.
  EXPECT_EQ(host.Last().kind, kMessageClear);
  EXPECT_TRUE(host.Last().text.isEmpty());
}

TEST_F(CameraSheet, StartWritesThePickedPlanPositionAndKeepsHeight) {
  ASSERT_TRUE(mdlCamera::FillCameraProperties(grid, host, *camera, 1).ok());
  // The START edit carries only the button text. The new x and y are read from the STARTX and
  // STARTY rows, so these must be set first.
  ASSERT_TRUE(model.SetValue(false, "STARTX", 1.5f).ok());
  ASSERT_TRUE(model.SetValue(false, "STARTY", -2.0f).ok());
  Modify("START", QString("Pick"));
  EXPECT_FALSE(cancel);
  EXPECT_EQ(camera->x(), 1.5f);
  EXPECT_EQ(camera->y(), -2.0f);
  EXPECT_EQ(camera->z(), 5.0f);
}

TEST_F(CameraSheet, CoordinatesColourAndUnknownKeys) {
  ASSERT_TRUE(mdlCamera::FillCameraProperties(grid, host, *camera, 2).ok());
  Modify("STARTZ", QString("7.25"));
  // The edit function is given no mode, so the colour is stored although its row is inactive in
  // mode 2.
  Modify("COLOR", 65280);
  EXPECT_EQ(camera->z(), 7.25f);
  EXPECT_EQ(camera->Color(), 65280);
  Modify("startx", 9.0f);  // keys compare case-sensitively
  Modify("NOSUCHROW", 9.0f);
  EXPECT_EQ(camera->x(), 1.0f);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(host.Last().kind, kMessageClear);
  // Text that is no number is refused, and x stays 1; the text 7.25 above was converted.
  Modify("STARTX", QString("abc"));
  EXPECT_TRUE(cancel);
  EXPECT_EQ(camera->x(), 1.0f);
}

TEST(ConfigurationSheet, SameRowsInEveryModeAndNoObjectRow) {
  RecordingHost host;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> grid{model};
  auto configuration = hv::Configuration::Create();
  (void)configuration->Description(hv::T("Evening"));
  for (const int mode : {1, 2, 3, 4}) {
    ASSERT_TRUE(mdlConfiguration::FillConfigurationProperties(grid, host, *configuration, mode).ok());
    ExpectRows(model, {{"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
                       {"DESCRIPTION", 2, "Description", "Evening", hvText, hvNone, 50, true, true}});
  }
}

}  // namespace
