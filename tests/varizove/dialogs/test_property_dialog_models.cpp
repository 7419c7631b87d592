// The models of the configuration, observer and project dialogs without
// their windows: reading the object into the fields and writing them back,
// the observer's visibility of the glare quantities and its reference lists,
// the project's full and short modes and its description rule.
#include "engine/core/types.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "tests/varizove/dialogs/property_dialogs_fixture.h"
#include "varizove/dialogs/configuration_dialog_model.h"
#include "varizove/dialogs/observer_dialog_model.h"
#include "varizove/dialogs/project_dialog_model.h"
#include "varizove/services/entry_guard.h"

namespace {

using varizove::ConfigurationDialogModel;
using varizove::ObserverDialogModel;
using varizove::ObserverSections;
using varizove::ProjectDialogModel;

// The model is not tied to the object it read: Read copies into the fields, and WriteFields puts
// them into whichever configuration it is handed. Both fields are changed in between, so the
// second configuration must receive the edits and the first must keep its own text.
TEST(ConfigurationDialogModel, ReadThenWriteGivesTheConfigurationBack) {
  const auto project = hv::Project::Create();
  const auto configuration = *project->Configurations()->Add();
  ASSERT_TRUE(configuration->Enabled(false).ok());
  ASSERT_TRUE(configuration->Description(u"Night dimming").ok());
  ConfigurationDialogModel model;
  model.Read(*configuration);
  EXPECT_FALSE(model.chkEnabled.value);
  EXPECT_EQ(model.txtDescription.Text(), "Night dimming");

  model.chkEnabled.Set(true);
  model.txtDescription.Write("Full output");
  const auto copy = *project->Configurations()->Add();
  model.WriteFields(*copy);
  EXPECT_TRUE(copy->Enabled());
  EXPECT_EQ(copy->Description(), hv::Text(u"Full output"));
  // Only the working copy was written.
  EXPECT_EQ(configuration->Description(), hv::Text(u"Night dimming"));
}

// Supplies one grid for each reference list and an observer that already belongs to the project.
// The model is filled with the grids only; a test that needs the observer's values calls Read
// itself.
class ObserverModelTest : public hvtest::PropertyDialogsTest {
 protected:
  ObserverModelTest() {
    // Grid 1 computes luminance, grid 2 illuminance.
    for (int i = 0; i < 2; ++i) {
      grids.push_back(*host.project->Grids()->Add());
      EXPECT_TRUE(grids.back()->Type(hv::hvRectangularGrid).ok());
    }
    EXPECT_TRUE(grids[0]->Calculation(hv::hvLuminance, true).ok());
    EXPECT_TRUE(grids[1]->Calculation(hv::hvIlluminance, true).ok());
    observer = *host.project->Observers()->Add();
    // Comes after the Calculation calls, since each list takes only the grids that compute its
    // quantity at the time it is filled.
    model.FillReferenceGrids(host.project->Grids().get());
  }

  std::vector<std::shared_ptr<hv::Grid>> grids;
  std::shared_ptr<hv::FullObserver> observer;
  ObserverDialogModel model;
};

// Reads one observer and writes the fields to a second one that belongs to no project, so whatever
// arrives there has passed through the model.
TEST_F(ObserverModelTest, ReadThenWriteGivesTheObserverBack) {
  hv::FullObserver& o = *observer;
  ASSERT_TRUE(o.Color(0x00FF8000).ok());
  ASSERT_TRUE(o.Description(u"Driver west").ok());
  ASSERT_TRUE(o.ScaleOfObject(2.5f).ok());
  ASSERT_TRUE(o.x(-60.0f).ok());
  ASSERT_TRUE(o.y(1.75f).ok());
  ASSERT_TRUE(o.z(1.5f).ok());
  ASSERT_TRUE(o.Calculation(hv::hvVLForTI, true).ok());
  ASSERT_TRUE(o.Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(o.IDOfReferenceGridForTI(grids[0]->ID()).ok());
  ASSERT_TRUE(o.Calculation(hv::hvGR, true).ok());
  ASSERT_TRUE(o.ILAve(40.0f).ok());
  // -1 stands for no reference grid. The GR list then shows index 0, "None", and the average
  // illuminance of 40 set above is used in its place.
  ASSERT_TRUE(o.IDOfReferenceGridForGR(-1).ok());
  ASSERT_TRUE(o.Rau(0.2f).ok());
  // Emptied first, so the list holds just the two directions added next. 200 before 13.4 is not in
  // numeric order, so sorting on the way in or out would show.
  ASSERT_TRUE(o.RemoveAll().ok());
  ASSERT_TRUE(o.Add(200.0f).ok());
  ASSERT_TRUE(o.Add(13.4f).ok());

  model.Read(o);
  EXPECT_EQ(model.colour, 0x00FF8000u);
  EXPECT_EQ(model.txtDescription.Text(), "Driver west");
  EXPECT_EQ(model.txtStart[0].Value(), -60.0);
  EXPECT_EQ(model.cboGridTI.ID(), grids[0]->ID());
  EXPECT_EQ(model.cboGridGR.list.Index(), 0);
  EXPECT_EQ(model.txtEAve.Value(), 40.0);
  // Stored degrees show as stored, in the stored order.
  EXPECT_EQ(model.directions.Entries(), QStringList({"200", "13.4"}));
  EXPECT_EQ(model.directions.Selected(), 0);
  // TI is on with a grid chosen, so its second section stays hidden; GR is on with "None", so all
  // three of its sections show.
  EXPECT_EQ(model.sections, (ObserverSections{true, false, true, true, true}));

  const auto copy = hv::FullObserver::Create();
  model.WriteFields(*copy);
  EXPECT_EQ(copy->Color(), 0x00FF8000);
  EXPECT_EQ(copy->Description(), hv::Text(u"Driver west"));
  EXPECT_FLOAT_EQ(copy->ScaleOfObject(), 2.5f);
  EXPECT_FLOAT_EQ(copy->x(), -60.0f);
  EXPECT_FLOAT_EQ(copy->y(), 1.75f);
  EXPECT_FLOAT_EQ(copy->z(), 1.5f);
  EXPECT_TRUE(copy->Calculation(hv::hvTI));
  // value_or(0) turns a failed read into a 0, which then fails the comparison with the stored
  // number.
  EXPECT_EQ(copy->IDOfReferenceGridForTI().value_or(0), grids[0]->ID());
  EXPECT_EQ(copy->IDOfReferenceGridForGR().value_or(0), -1);
  EXPECT_FLOAT_EQ(copy->ILAve().value_or(0), 40.0f);
  EXPECT_FLOAT_EQ(copy->Rau().value_or(0), 0.2f);
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_FLOAT_EQ(copy->Direction(0).value_or(0), 200.0f);
  EXPECT_FLOAT_EQ(copy->Direction(1).value_or(0), 13.4f);
}

// The first two flags belong to TI, the last three to GR. The first, third and fifth follow the
// boxes alone; the second and fourth also need the list to stand at "None". With TI ticked, index
// 0 gives true, true and index 1 gives true, false.
TEST_F(ObserverModelTest, SectionsFollowTheBoxesAndTheLists) {
  struct Case {
    bool ti;
    int tiIndex;
    bool gr;
    int grIndex;
    ObserverSections shown;
  };
  const Case cases[] = {
      {false, 0, false, 0, {false, false, false, false, false}},
      {true, 0, false, 0, {true, true, false, false, false}},
      {true, 1, false, 0, {true, false, false, false, false}},
      {false, 0, true, 0, {false, false, true, true, true}},
      {false, 0, true, 1, {false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ti << c.tiIndex << c.gr << c.grIndex);
    int told = 0;
    model.changed = [&] { ++told; };
    // The box is set before its list, because a grid chosen while the quantity is off does not
    // count: ID() still gives -1. Entry 1 of chkCalculation is TI, entry 2 is GR.
    model.chkCalculation[1].Set(c.ti);
    model.cboGridTI.list.Choose(c.tiIndex);
    model.chkCalculation[2].Set(c.gr);
    model.cboGridGR.list.Choose(c.grIndex);
    EXPECT_EQ(model.sections, c.shown);
    // Unticked, a quantity's list goes back to "None".
    model.chkCalculation[1].Set(false);
    // Unticking both also brings the model back to its starting state for the next case.
    model.chkCalculation[2].Set(false);
    EXPECT_EQ(model.cboGridTI.list.Index(), 0);
    EXPECT_EQ(model.cboGridGR.list.Index(), 0);
    EXPECT_EQ(model.sections, ObserverSections{});
    // The callback must run when sections appear or go, and must stay silent in the first case,
    // where nothing is ticked and the sections remain as they were.
    EXPECT_EQ(told > 0, c.shown != ObserverSections{});
  }
}

TEST_F(ObserverModelTest, ReferenceListsOfferNoneThenTheComputingGrids) {
  // "None" and one grid: of the two in the project, the TI list takes the one computing luminance,
  // the GR list the one computing illuminance.
  ASSERT_EQ(model.cboGridTI.grids.size(), 2u);
  EXPECT_EQ(model.cboGridTI.grids[0].label, "None");
  EXPECT_EQ(model.cboGridTI.grids[1].id, grids[0]->ID());
  ASSERT_EQ(model.cboGridGR.grids.size(), 2u);
  EXPECT_EQ(model.cboGridGR.grids[1].id, grids[1]->ID());
  // A stored reference that no longer computes the quantity shows "None".
  model.cboGridTI.ChooseID(grids[1]->ID());
  EXPECT_EQ(model.cboGridTI.list.Index(), 0);
  model.cboGridTI.list.Choose(1);
  EXPECT_EQ(model.cboGridTI.ID(), -1);  // TI is not computed
  model.chkCalculation[1].Set(true);
  model.cboGridTI.list.Choose(1);
  EXPECT_EQ(model.cboGridTI.ID(), grids[0]->ID());
  // An ID that is not in the list falls back to "None" even with TI ticked, so a grid chosen
  // earlier does not linger.
  model.cboGridTI.ChooseID(99);
  EXPECT_EQ(model.cboGridTI.ID(), -1);
}

TEST_F(ObserverModelTest, AnEmptyNumberFieldFailsTheWriteAsAConversion) {
  // Read fills the other fields first, which leaves the one emptied next as the only reason for
  // the write to fail.
  model.Read(*observer);
  model.txtStart[1].Empty();
  const auto copy = hv::FullObserver::Create();
  try {
    // The failure arrives as an exception, not as a returned status; a caller has to catch
    // StatusError.
    model.WriteFields(*copy);
    FAIL() << "an empty field was written";
  } catch (const mdlGlobal::StatusError& error) {
    EXPECT_EQ(error.status().code(), hv::Code::DISP_E_TYPEMISMATCH);
  }
}

// Gives the project known texts and a box from 0 to 10, so that a value changed or left alone by
// Write can be told apart.
class ProjectModelTest : public hvtest::PropertyDialogsTest {
 protected:
  ProjectModelTest() {
    hv::Project& p = *host.project;
    EXPECT_TRUE(p.ShortDescription(u"Main street").ok());
    EXPECT_TRUE(p.Description(u"Night works").ok());
    EXPECT_TRUE(p.Owner(u"A. Planner").ok());
    EXPECT_TRUE(p.SetLimitsByDefault(0, 0, 0, 10, 10, 10).ok());
  }
  // A read that fails gives -1, which matches none of the limits expected below.
  float Limit(std::int32_t which) const { return host.project->LimitByDefault(which).value_or(-1); }
};

// Both passes make the same edits, and only the mode decides what Write lets through: the owner in
// both, X Max 20 and the other method in full mode alone. In short mode the fields accept the
// values, but X Max stays 10 in the project.
TEST_F(ProjectModelTest, FullModeWritesTheMethodsAndTheExtentsTheShortModeOnlyTheTexts) {
  for (const bool activeAll : {true, false}) {
    SCOPED_TRACE(activeAll ? "full" : "short");
    ProjectDialogModel model(activeAll);
    model.Read(*host.project);
    EXPECT_EQ(model.FullMode(), activeAll);
    EXPECT_EQ(model.cboInterpolation.enabled, activeAll);
    EXPECT_TRUE(model.txtAttachment.visible);  // a free project
    EXPECT_EQ(model.txtShortDescription.Text(), "Main street");
    EXPECT_EQ(model.txtOwner.Text(), "A. Planner");
    model.txtOwner.Write(activeAll ? "Full" : "Short");
    model.txtLimitUser[3].Write(20.0);
    const auto interpolation = host.project->InterpolationMethod();
    // Picks whichever entry is not the current method, so a write must show as a change. It is
    // worked out in each pass, because the full pass leaves its method in the project.
    model.cboInterpolation.Choose(interpolation == hv::hvLinearInterpolation ? 1 : 0);
    model.Write(*host.project);
    EXPECT_EQ(varizove::FromText(host.project->Owner()), activeAll ? "Full" : "Short");
    EXPECT_EQ(Limit(hv::xMax), activeAll ? 20.0f : 10.0f);
    EXPECT_EQ(host.project->InterpolationMethod() != interpolation, activeAll);
    // The limits and the owner are put back so that the short pass starts from the same values.
    ASSERT_TRUE(host.project->SetLimitsByDefault(0, 0, 0, 10, 10, 10).ok());
    ASSERT_TRUE(host.project->Owner(u"A. Planner").ok());
  }
}

// Write throws before anything reaches the project, so the title typed along with the bad extent
// is not kept.
TEST_F(ProjectModelTest, RefusedExtentsLeaveTheProjectAsItWas) {
  ProjectDialogModel model(true);
  model.Read(*host.project);
  model.txtShortDescription.Write("Other street");
  model.txtLimitUser[0].Write(10.0);  // X Min no longer below X Max
  EXPECT_THROW(model.Write(*host.project), mdlGlobal::StatusError);
  EXPECT_EQ(varizove::FromText(host.project->ShortDescription()), "Main street");
  EXPECT_EQ(Limit(hv::xMin), 0.0f);
  // An empty extent ends in the same exception type as a box without width, so one handler covers
  // both.
  model.txtLimitUser[0].Empty();
  EXPECT_THROW(model.Write(*host.project), mdlGlobal::StatusError);
}

TEST_F(ProjectModelTest, OnlyATypedDescriptionOverTheLimitIsRefused) {
  ProjectDialogModel model(true);
  model.Read(*host.project);
  // One character over the limit is the shortest text that can be refused; cut to the limit below,
  // it is accepted although the flag is still set.
  const QString tooLong(ProjectDialogModel::kDescriptionTyping + 1, QLatin1Char('x'));
  model.txtDescription.Write(tooLong);
  EXPECT_TRUE(model.DescriptionAccepted());  // read or set by the program
  // Write does not set this flag, as the line above shows. It marks the text as the user's own,
  // and only then does the length count.
  model.descriptionEdited = true;
  EXPECT_FALSE(model.DescriptionAccepted());
  model.txtDescription.Write(tooLong.left(ProjectDialogModel::kDescriptionTyping));
  EXPECT_TRUE(model.DescriptionAccepted());
}

}  // namespace
