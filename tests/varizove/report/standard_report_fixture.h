// What the tests of the standard-project sections share: the English report
// texts, the engine's settings restored after each test, standard roads
// configured (and calculated when asked) by the engine, a road picture list
// whose pictures tell their key by colour, and runs of one section.
#pragma once

#include <QColor>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "platform/report/page_painter.h"
#include "platform/widgets/image_list.h"
#include "report/report_support.h"
#include "varizove/report/section_factory.h"
#include "varizove/services/app_state.h"
#include "tests/support/interface_text_check.h"
#include "tests/support/picture_check.h"

namespace hv::reports::test {

// Runs one report section on one road made by the engine and reads back what its controls show.
// SetUp prepares texts, settings and pictures; a test then calls MakeRoad, Calculate if it needs
// results, and Run or SavePicture, which store the new section in `section`, where Get, Shown,
// Text and KeyOf look. The order of this list matters: a key's index gives its colour through
// KeyColour, both when SetUp paints the pictures and when KeyOf recognises them.
inline const QStringList& RoadPictureKeys() {
  static const QStringList keys = {"Left",
                                   "Right",
                                   "TwoWay",
                                   "OneWayLeft",
                                   "OneWayRight",
                                   "ARLeft",
                                   "ARRight",
                                   "AROppositeWithout",
                                   "ARTwin",
                                   "ARStaggeredLeftWithout",
                                   "ARStaggeredRightWithout",
                                   "ARTwinAndOpposite",
                                   "AROppositeWith",
                                   "ARStaggeredLeftWith",
                                   "ARStaggeredRightWith",
                                   "ARFreeWithout",
                                   "ARFreeWith"};
  return keys;
}
// Each step adds 10 to red and takes 5 from green, so no two keys share a colour: index 3 gives
// (35, 185, 90). Red stays within 255 up to index 25, which limits how far the key list can grow.
inline QColor KeyColour(int index) { return QColor(10 * index + 5, 200 - 5 * index, 90); }

// A standard road as the tests vary it; the rest is fixed: lanes of 3.5 m,
// luminaires 10 m high (12 m in the centre) every 30 m on the isotropic
// test table.
struct Road {
  hvStandardType type = hvCIE30_2Standard;
  hvArrangement arrangement = hvSingleSidedRight;
  hvDriving driving = hvRightDriving;
  hvDrivingDirections directions = hvOneDirection;
  // Not used for BS3, which gets a road width of 6 m instead of lanes.
  std::int32_t lanes = 2;
  std::int32_t flags = 0;  // the calculations of CEN, CIE 140 and CEN 2004
  // Read for CEN 2004 only; a BS10 road gets its 2.5 m in MakeRoad whatever this says.
  bool hardShoulder = false;
};

// For these types MakeRoad and Accepts skip the traffic settings, so `driving` and `directions` of
// a Road have no effect.
inline bool British(hvStandardType type) {
  return type == hvBS2Standard || type == hvBS3Standard || type == hvBS10Standard;
}
// Decides whether MakeRoad gives the road its 4 m central reserve.
inline bool HasCentralReserve(hvArrangement a) {
  return a == hvTwin || a == hvTwinAndOpposite || a == hvOppositeWithCentral || a == hvStaggeredLeftWithCentral ||
         a == hvStaggeredRightWithCentral || a == hvFreeWithCentral;
}

class StandardReport : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mdlGlobal::CreateReportLanguage("UK", HV_BIN_DIR).ok());
    // Walks the codes by number, so they must run without gaps from the first to the last named
    // here.
    for (int code = hvPrecisionIL; code <= hvPrecisionPE; ++code)
      ASSERT_TRUE(settings().Precision(static_cast<hvPrecisionCode>(code), 3).ok());
    ASSERT_TRUE(settings().AngleUnit(hvDegrees).ok());
    const std::string folder = std::string(HV_TEST_DATA) + "/calculation/";
    // Each char becomes one UTF-16 unit, which is right for ASCII paths only.
    ASSERT_TRUE(settings().MatrixPath(hvROADFormat, hv::Text(std::u16string(folder.begin(), folder.end()))).ok());
    table_ = folder + "isotropic.mat";
    for (int i = 0; i < RoadPictureKeys().size(); ++i) {
      QPixmap picture(25, 25);
      // One flat colour per picture, so KeyOf needs to look at a single pixel.
      picture.fill(KeyColour(i));
      ASSERT_TRUE(images.Add(RoadPictureKeys()[i], picture).ok());
    }
    // The context keeps a pointer to the fixture's own list, so the list must live as long as
    // sections use it.
    context.ilsButton = &images;
  }
  void TearDown() override { mdlGlobal::ReleaseTextObjects(); }

  // Replaces `project`, `road` and the context's project. A refused setting ends this method only,
  // not the test that called it, so later steps would meet a half-made road.
  void MakeRoad(const Road& r) {
    project = hv::Project::Create();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    context.project = project;
    // An undefined type leaves the standard unset, while the arrangement, lanes and spacing below
    // are still applied.
    if (r.type != hvUndefinedStandard) {
      ASSERT_TRUE(road->Type(r.type).ok());
    }
    if (!British(r.type) && r.type != hvUndefinedStandard) {
      ASSERT_TRUE(road->Driving(r.driving).ok());
      ASSERT_TRUE(road->DrivingDirections(r.directions).ok());
    }
    ASSERT_TRUE(road->Arrangement(r.arrangement).ok());
    if (r.type == hvBS3Standard) {
      ASSERT_TRUE(road->RoadWidth(6.0f).ok());
    } else {
      ASSERT_TRUE(road->CountLanes(r.lanes).ok());
      ASSERT_TRUE(road->LaneWidth(3.5f).ok());
    }
    ASSERT_TRUE(road->Spacing(30).ok());
    if (HasCentralReserve(r.arrangement)) {
      ASSERT_TRUE(road->CentralReserve(4.0f).ok());
    }
    if (r.arrangement == hvTwin || r.arrangement == hvTwinAndOpposite) {
      ASSERT_TRUE(road->Height(hvCentral, 12).ok());
      ASSERT_TRUE(road->Overhang(hvCentral, 2).ok());
    }
    // Twin and opposite passes this test and the one before, so it gets 12 m central and 10 m
    // lateral luminaires. Twin gets only the central ones, and the free arrangements get neither.
    if (r.arrangement != hvTwin && r.arrangement != hvUndefined && r.arrangement != hvFreeWithoutCentral &&
        r.arrangement != hvFreeWithCentral) {
      ASSERT_TRUE(road->Height(hvLateral, 10).ok());
      ASSERT_TRUE(road->Overhang(hvLateral, 1).ok());
    }
    // All four slots get the same table and flux, so the arrangement does not decide which of them
    // are filled.
    for (int slot = 0; slot < 4; ++slot) {
      ASSERT_TRUE(road->Slot_(slot)->Filename(hv::Text(std::u16string(table_.begin(), table_.end()))).ok());
      ASSERT_TRUE(road->Slot_(slot)->Flux(10).ok());
    }
    if (const auto surface = road->RoadSurface(); surface.ok()) {  // none on an illuminance road
      ASSERT_TRUE((*surface)->Number(hv::Text(u"rtable")).ok());
      ASSERT_TRUE((*surface)->Qo(0.07f).ok());
    }
    // Zero flags leave the engine's own choice of calculations in place.
    if (r.flags) { ASSERT_TRUE(road->Calculation_(r.flags).ok()); }
    if (r.type == hvCEN2004Standard && r.hardShoulder) {
      ASSERT_TRUE(road->HasAEmergency(true).ok());
      ASSERT_TRUE(road->Emergency(2.5f).ok());
    }
    if (r.type == hvBS10Standard) { ASSERT_TRUE(road->Emergency(2.5f).ok()); }
  }
  // Whether the engine takes the road's standard, arrangement and traffic.
  static bool Accepts(const Road& r) {
    // Tries the settings on a road of its own, so `project` and `road` stay untouched. A test can
    // ask this first and leave out combinations that would fail in MakeRoad; the driving side is
    // not tried.
    auto scratch = hv::StandardProject::Create();
    if (r.type != hvUndefinedStandard && !scratch->Type(r.type).ok()) return false;
    if (!British(r.type) && r.type != hvUndefinedStandard && !scratch->DrivingDirections(r.directions).ok())
      return false;
    return scratch->Arrangement(r.arrangement).ok();
  }
  void Calculate() {
    // Works on `project`, so MakeRoad must come first; a failure prints the status code in
    // hexadecimal.
    const hv::Status calculated = project->Calculate();
    ASSERT_TRUE(calculated.ok()) << std::hex << calculated.value();
  }

  // A new section of the factory, run alone with exact text widths.
  std::shared_ptr<const report::Document> Run(const QString& name) {
    // Each run makes a new section, so fetch controls again after it: references from an earlier
    // run belong to the section replaced here.
    section = Sections().Make(name, context);
    return report::test::RunFixed(*section);
  }
  template <class T>
  T& Get(const QString& name) const {
    // The name must be that of a control of type T in `section`, since the reference returned
    // comes from the pointer found.
    T* control = section->Find<T>(name);
    EXPECT_TRUE(control) << name.toStdString();
    return *control;
  }
  bool Shown(const QString& name) const { return Get<report::Control>(name).Visible(); }
  QString Text(const QString& name) const { return Get<report::Field>(name).Text(); }
  // The key of the road picture an image shows; "design" for its own.
  QString KeyOf(const QString& image) const {
    const auto& picture = Get<report::Image>(image).Picture();
    // An image without a picture gives "none", which keeps it apart from one whose colour matches
    // no key.
    if (!picture) return QStringLiteral("none");
    // The corner pixel stands for the whole picture: (5, 200, 90) is index 0, "Left".
    const QColor colour = picture->pixelColor(0, 0);
    for (int i = 0; i < RoadPictureKeys().size(); ++i)
      if (colour == KeyColour(i)) return RoadPictureKeys()[i];
    return QStringLiteral("design");
  }

  // Runs the section with the real fonts and saves its first page.
  void SavePicture(const QString& name, const char* file) {
    // Stored in `section` like a run's, so the control readers work after this too.
    section = Sections().Make(name, context);
    const auto document = report::RunReport(*section);
    // Stops here when there is no page, because the first one is read below.
    ASSERT_GE(document->PageCount(), 1);
    EXPECT_TRUE(document->errors.empty());
    hvtest::SavePicture(report::PageImage(document->pages[0], document->pageSize, 96), QString::fromLatin1(file));
  }

  hv::widgets::ImageList images;
  // SetUp fills in the pictures and MakeRoad the project; both are needed before a section is
  // made.
  SectionContext context;
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::StandardProject> road;
  report::ReportPtr<> section;

 private:
  // Path of the test table, set in SetUp and given to every slot by MakeRoad.
  std::string table_;
};

// Every error of a run, one line each.
inline std::string Errors(const report::Document& document) {
  // Stays empty when the run had no errors, so a test can compare it with "" and see each report,
  // band and event on failure.
  std::string text;
  for (const auto& e : document.errors)
    text += (e.report + "/" + e.band + "/" + e.event + ": " + e.description + "\n").toStdString();
  return text;
}

}  // namespace hv::reports::test
