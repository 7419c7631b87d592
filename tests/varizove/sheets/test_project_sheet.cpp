// The project sheet, EmptyProject and QuickToSuper on real engine projects.
#include <gtest/gtest.h>

#include "engine/core/stream.h"
#include "engine/geometry/grids.h"
#include "engine/project/configuration.h"
#include "engine/project/extras.h"
#include "engine/standards/standard_project.h"
#include "support/temp_folder.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/project_sheet.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Stands in for the program around the sheet. Calls that would act on it are written down as text
// in one list, so a test can compare their order and arguments at once. Flags are written as 0 or
// 1.
struct RecordingLinks : mdlProject::ProjectLinks {
  void UpdateInternalAverage() override { calls << "UpdateInternalAverage"; }
  void Limits(float xMin, float yMin, float xMax, float yMax) override {
    calls << QString("Limits %1 %2 %3 %4").arg(xMin).arg(yMin).arg(xMax).arg(yMax);
  }
  void FillDesignHierarchy(hv::Project& project, bool SelectBatch, bool SelectSTD) override {
    // Whether the project is a standard is read when the call arrives. "FillDesignHierarchy 0 0 1"
    // thus also proves that the project had already stopped being one when the tree was rebuilt.
    calls << QString("FillDesignHierarchy %1 %2 %3")
                 .arg(project.IsAStandard())
                 .arg(SelectBatch)
                 .arg(SelectSTD);
  }
  void UpdateProject(hv::Project&, std::int32_t iCfg, bool all, std::int32_t iGrid) override {
    calls << QString("UpdateProject %1 %2 %3").arg(iCfg).arg(all).arg(iGrid);
  }
  // A question and not an action, so it is answered from the field without being recorded.
  bool ViewSR() override { return viewSR; }
  QStringList calls;
  bool viewSR = true;
};

// Fixture around one new project, which is a free one until MakeStandard turns it into a standard.
// Both the sheet's functions and the links work on the same project, so the tests check the
// project, the rows and the recorded calls.
struct ProjectSheet : ::testing::Test {
  void Fill(int mode) {
    // The project goes in as a pointer because the sheet also accepts having none.
    ASSERT_TRUE(mdlProject::FillProjectProperties(browser, host, links, project.get(), mode).ok());
  }
  void Modify(const QString& key, const QVariant& value) {
    cancel = false;
    mdlProject::ModifyProjectProperty(browser, host, links, *project, key, value, cancel);
  }
  // Lists the keys in row order and includes hidden rows, so a missing key means that the row was
  // not built at all.
  QStringList Keys() {
    QStringList keys;
    for (int i = 0; i < model.RowCount(); ++i) keys << model.Row(i).Key;
    return keys;
  }
  // Refers to a row inside the model, so read it before the next Fill replaces the rows.
  const PropertyRow& Row(const QString& key) { return model.Row(*model.SearchIndex(key)); }
  void MakeStandard(hv::hvStandardType type) {
    // The project has to be made a standard before its standard is fetched. The cast yields null
    // when that object is not a StandardProject, and the check stops before it is used.
    ASSERT_TRUE(project->IsAStandard(true).ok());
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    ASSERT_TRUE(road->Type(type).ok());
  }

  RecordingHost host;
  RecordingLinks links;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> browser{model};
  std::shared_ptr<hv::Project> project = hv::Project::Create();
  bool cancel = false;
};

TEST_F(ProjectSheet, ReportModeOrNoProjectGivesAnEmptyGrid) {
  Fill(3);
  EXPECT_EQ(model.RowCount(), 0);
  // No project is not an error: the fill succeeds and leaves the grid without rows.
  ASSERT_TRUE(mdlProject::FillProjectProperties(browser, host, links, nullptr, 1).ok());
  EXPECT_EQ(model.RowCount(), 0);
}

TEST_F(ProjectSheet, FreeProjectRowsByMode) {
  ASSERT_TRUE(project->ShortDescription(hv::Text(u"R1")).ok());
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const bool d = mode == 1;
    // In result mode the three texts change style from editable to static while their active flag
    // stays true, so the style alone makes them read-only. The default limits follow d instead,
    // and the derived ones are inactive in both modes.
    const hvStyle edit = d ? hvText : hvStatic;
    Fill(mode);
    ExpectRows(model, {
        {"GENERAL", 1, "General", "", hvStatic, hvNone, 0, true, true},
        {"OBJECT", 2, "Object", "Project", hvStatic, hvNone, 0, false, false},
        {"SHORT", 2, "Short summary", "R1", edit, hvNone, 50, true, true},
        {"DESCRIPTION", 2, "Description", "", edit, hvNone, 256, true, true},
        {"OWNER", 2, "Designer name", "", edit, hvNone, 256, true, true},
        {"CALCULATION", 1, "Calculation Option", "", hvStatic, hvNone, 0, d, true},
        {"INTERPOLATION", 2, "Interpolation method", "Linear", hvStatic, hvCombo, 0, d, true},
        {"AVERAGE", 2, "Average", "Arithmetic", hvStatic, hvCombo, 0, d, true},
        {"LIMIT", 1, "Extents", "", hvStatic, hvNone, 0, d, true},
        {"DEFAULT", 3, "By default", "", hvStatic, hvNone, 0, d, true},
        {"DXMIN", 4, "X Min", nullptr, hvSingle, hvNone, 3, d, true},
        {"DYMIN", 4, "Y Min", nullptr, hvSingle, hvNone, 3, d, true},
        {"DZMIN", 4, "Z Min", nullptr, hvSingle, hvNone, 3, d, true},
        {"DXMAX", 4, "X Max", nullptr, hvSingle, hvNone, 3, d, true},
        {"DYMAX", 4, "Y Max", nullptr, hvSingle, hvNone, 3, d, true},
        {"DZMAX", 4, "Z Max", nullptr, hvSingle, hvNone, 3, d, true},
        {"DERIVED", 3, "Derived", "", hvStatic, hvNone, 0, d, true},
        {"XMIN", 4, "X Min", nullptr, hvSingle, hvNone, 3, false, true},
        {"YMIN", 4, "Y Min", nullptr, hvSingle, hvNone, 3, false, true},
        {"ZMIN", 4, "Z Min", nullptr, hvSingle, hvNone, 3, false, true},
        {"XMAX", 4, "X Max", nullptr, hvSingle, hvNone, 3, false, true},
        {"YMAX", 4, "Y Max", nullptr, hvSingle, hvNone, 3, false, true},
        {"ZMAX", 4, "Z Max", nullptr, hvSingle, hvNone, 3, false, true},
    });
  }
}

TEST_F(ProjectSheet, AttachmentRowOnlyWithAnExtra) {
  ASSERT_TRUE(project->Extras()->Count(1).ok());
  ASSERT_TRUE(project->Extras()->At(0, hv::ExtraValue::String(hv::Text(u"site.dwg"))).ok());
  Fill(1);
  // A missing row gives -1 from indexOf, which can't equal the position of AVERAGE plus one, so
  // this checks presence and place together.
  EXPECT_EQ(Keys().indexOf("ATTACHMENT"), Keys().indexOf("AVERAGE") + 1);
  EXPECT_EQ(Row("ATTACHMENT").Value.toString(), "site.dwg");
}

TEST_F(ProjectSheet, FirstLayoutHidesTheAverageUntilSaved) {
  hvtest::TempFolder folder;
  // A project stream of the first layout.
  hv::MemoryStream stream(
      hvtest::ReadBytes(std::string(HV_TEST_DATA) + "/project/files/contents_1_0_0.bin"));
  ASSERT_TRUE(project->Load(stream).ok());
  // Loading keeps the version of the stream, and that version is what hides the row. Without this
  // check a hidden row could have another cause.
  ASSERT_EQ(project->Version(), hv::Text(u"1.0.0"));
  Fill(1);
  EXPECT_FALSE(Row("AVERAGE").Showed);
  const std::string saved = folder.File("saved.hvp");
  // Saving brings the project to the current layout, so the next fill shows the average. The row
  // existed before as well; its shown flag is what changes.
  ASSERT_TRUE(project->Save(1, hv::Text(std::u16string(saved.begin(), saved.end()))).ok());
  Fill(1);
  EXPECT_TRUE(Row("AVERAGE").Showed);
  EXPECT_EQ(DisplayText(Row("AVERAGE"), '.'), "Arithmetic");
}

TEST_F(ProjectSheet, StandardProjectShowsGreyMethodsAndResultsOnlyInResultMode) {
  MakeStandard(hv::hvBS3Standard);
  Fill(1);
  // A standard project has no limit rows at all, while its two method rows are present but
  // inactive.
  EXPECT_EQ(Keys(), QStringList({"GENERAL", "OBJECT", "SHORT", "DESCRIPTION", "OWNER", "CALCULATION",
                                 "INTERPOLATION", "AVERAGE"}));
  EXPECT_FALSE(Row("INTERPOLATION").Actived);
  EXPECT_FALSE(Row("AVERAGE").Actived);
  // The edit is refused by the sheet itself and not just prevented by the grey row, so the project
  // keeps its linear method.
  Modify("INTERPOLATION", 1);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(project->InterpolationMethod(), hv::hvLinearInterpolation);
}

TEST_F(ProjectSheet, EditsOfTextsMethodsAndExtents) {
  Fill(1);
  Modify("SHORT", QString("Ring"));
  Modify("DESCRIPTION", QString("Ring road"));
  Modify("OWNER", QString("Ann"));
  EXPECT_EQ(project->ShortDescription(), hv::Text(u"Ring"));
  EXPECT_EQ(project->Description(), hv::Text(u"Ring road"));
  EXPECT_EQ(project->Owner(), hv::Text(u"Ann"));
  // Unlike an observer's description, none of these texts relabels the node in the tree.
  EXPECT_TRUE(host.nodeText.isEmpty());

  Modify("AVERAGE", 1);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(project->AverageMethod(), hv::hvWeightedAverage);
  // A new average method has to be passed on, since averages already worked out depend on it. The
  // three text edits before it made no calls.
  EXPECT_EQ(links.calls, QStringList({"UpdateInternalAverage"}));
  Modify("INTERPOLATION", 1);
  EXPECT_EQ(project->InterpolationMethod(), hv::hvQuadraticAndLinearInterpolation);

  // The arguments are the three minimums followed by the three maximums: x runs from -10 to 100, y
  // from -20 to 200 and z from 0 to 30.
  ASSERT_TRUE(project->SetLimitsByDefault(-10, -20, 0, 100, 200, 30).ok());
  links.calls.clear();
  // The minimum must stay strictly below the maximum: 100 equals the x maximum and is refused, as
  // is 150 above it. A refused edit neither changes the limit nor calls Limits.
  Modify("DXMIN", 100.0);
  EXPECT_TRUE(cancel);
  Modify("DXMIN", 150.0);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(links.calls.isEmpty());
  EXPECT_EQ(*project->LimitByDefault(hv::xMin), -10.0f);
  Modify("DXMIN", -5.0);
  EXPECT_FALSE(cancel);
  Modify("DYMAX", 250.0);
  // Each accepted edit passes on the complete plan extents, not just the changed side. The second
  // call therefore still carries the -5 written by the first.
  EXPECT_EQ(links.calls, QStringList({"Limits -5 -20 100 200", "Limits -5 -20 100 250"}));
}

TEST_F(ProjectSheet, EmptyProjectClearsAndRebuildsTheTree) {
  ASSERT_TRUE(project->Grids()->Add().ok());
  // The collection is emptied in place, and the tree is then rebuilt once with nothing selected.
  ASSERT_TRUE(mdlProject::EmptyProject(links, *project).ok());
  EXPECT_EQ(project->Grids()->Count(), 0);
  EXPECT_EQ(links.calls, QStringList({"FillDesignHierarchy 0 0 0"}));
}

TEST_F(ProjectSheet, QuickToSuperOnAFreeProjectDoesNothing) {
  mdlProject::QuickToSuper(host, links, *project);
  // A project that is not a standard has nothing to convert, so there is neither a call nor a
  // message.
  EXPECT_TRUE(links.calls.isEmpty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ProjectSheet, QuickToSuperReportsAFailedGenerationAndGoesOn) {
  // A road without lanes or luminaires fails its generation.
  MakeStandard(hv::hvCENStandard);
  mdlProject::QuickToSuper(host, links, *project);
  // The failure is reported, but the conversion still runs to its end: the project becomes a free
  // one, then the tree is rebuilt with the standard flag set, then the project is updated for
  // configuration 0.
  EXPECT_FALSE(project->IsAStandard());
  EXPECT_EQ(links.calls, QStringList({"FillDesignHierarchy 0 0 1", "UpdateProject 0 1 -1"}));
  // Checked with an assertion because front() on an empty list is undefined.
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.front().kind, kMessageError);
}

}  // namespace
