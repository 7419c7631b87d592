// The glare observer sheet and its result rows on a real engine observer and
// grid collection.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/setting.h"
#include "engine/geometry/grid_types.h"
#include "engine/project/configuration.h"
#include "engine/project/project.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/observer_sheet.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Fixture for one observer and a collection of two grids that it may refer to. The grids are
// passed to both the fill and the edit, because the reference lists are built from them. The model
// must be declared before the browser that is built from it.
struct ObserverSheet : ::testing::Test {
  ObserverSheet() {
    // The id appears in the node text, so the label test can expect "(4)".
    observer->ID_(4);
    // Grid 1 computes illuminance only, grid 2 luminance only.
    auto one = *grids->Add();
    // EXPECT_TRUE is used because the ASSERT macros return from the function, which a constructor
    // doesn't allow.
    EXPECT_TRUE(one->Description(hv::Text(u"Road")).ok());
    EXPECT_TRUE(one->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(one->Calculation(hv::hvIlluminance, true).ok());
    // This grid gets no description, so the reference list has to name it "Grid" followed by its
    // id.
    auto two = *grids->Add();
    EXPECT_TRUE(two->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(two->Calculation(hv::hvLuminance, true).ok());
    // The ids are kept because the observer stores the id of a reference grid, not its position in
    // the list.
    luminanceId = two->ID();
    illuminanceId = one->ID();
  }
  void Fill(int mode = 1) {
    ASSERT_TRUE(mdlObserver::FillObserverProperties(browser, host, *observer, *grids, mode).ok());
  }
  void Modify(const QString& key, const QVariant& value) {
    cancel = false;
    mdlObserver::ModifyObserverProperty(browser, host, *observer, *grids, key, value, cancel);
  }
  bool Showed(const QString& key) { return *model.Showed(key); }
  QString Shown(const QString& key) {
    return DisplayText(model.Row(*model.SearchIndex(key)), model.DecimalSeparator());
  }
  // The texts offered by the row's drop-down list, in order. An edit of such a row sends the
  // position in this list.
  QStringList Items(const QString& key) {
    QStringList items;
    for (const QVariant& item : model.Row(*model.SearchIndex(key)).Items) items << item.toString();
    return items;
  }
  // Rounds to three decimals so that directions can be compared with ==. For 12.3456 the product
  // is about 12345.6, which rounds to 12346 and gives 12.346.
  std::vector<float> Directions() {
    std::vector<float> list;
    for (std::int32_t i = 0; i < observer->Count(); ++i)
      list.push_back(std::round(*observer->Direction(i) * 1000.0f) / 1000.0f);
    return list;
  }

  RecordingHost host;
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> browser{model};
  std::shared_ptr<hv::FullObserver> observer = hv::FullObserver::Create();
  std::shared_ptr<hv::Grids> grids = hv::Grids::Create();
  std::int32_t luminanceId = 0, illuminanceId = 0;
  bool cancel = false;
};

TEST_F(ObserverSheet, OutsideTheDesignModeTheGridIsEmpty) {
  // Mode 2 gives no rows here either; the results have their own fill, FillObserverResults.
  for (const int mode : {2, 3, 4}) {
    Fill(mode);
    EXPECT_EQ(model.RowCount(), 0);
  }
}

TEST_F(ObserverSheet, RowsInTheirOrderWithTheGlareRowsHiddenWhileNothingIsComputed) {
  // Both quantities are switched off explicitly, so the test doesn't lean on the defaults of a new
  // observer.
  ASSERT_TRUE(observer->Calculation(hv::hvTI, false).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvGR, false).ok());
  ASSERT_TRUE(observer->RemoveAll().ok());
  Fill();
  // Walks the model row by row, so hidden rows are listed as well: LAVEFORTI is among the expected
  // keys although it is not shown.
  QStringList keys;
  for (int i = 0; i < model.RowCount(); ++i) keys << model.Row(i).Key;
  EXPECT_EQ(keys, QStringList({"GENERAL", "OBJECT", "DESCRIPTION", "SCALEOFOBJECT", "COLOR", "START",
                               "STARTX", "STARTY", "STARTZ", "RESULT", "VL", "TI", "LAVEFORTI",
                               "GRIDFORTI", "VALUEFORTI", "GR", "ILAVEFORGR", "GRIDFORGR",
                               "VALUEFORGR", "RAUVALUE", "DIRECTION", "DVALUES"}));
  EXPECT_FALSE(Showed("LAVEFORTI"));
  EXPECT_FALSE(Showed("ILAVEFORGR"));
  EXPECT_FALSE(Showed("RAUVALUE"));
  EXPECT_EQ(Shown("DVALUES"), "");
  EXPECT_EQ(model.Row(*model.SearchIndex("DESCRIPTION")).Format, 50);
}

TEST_F(ObserverSheet, TickingTiShowsTheSectionWithNoneAndTheFixedValue) {
  ASSERT_TRUE(observer->Calculation(hv::hvTI, false).ok());
  Fill();
  EXPECT_FALSE(Showed("LAVEFORTI"));
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  // The fixed average is stored while TI is on, and TI is then switched off so that the edit has
  // something to tick. Ticking must bring the stored 1.5 back into the row, not replace it.
  ASSERT_TRUE(observer->LAve(1.5f).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvTI, false).ok());
  Modify("TI", true);
  ASSERT_FALSE(cancel);
  EXPECT_TRUE(Showed("LAVEFORTI"));
  // Position 0 of the list is "None": without a reference grid the fixed value applies, so its row
  // is shown.
  EXPECT_EQ(*model.Value("GRIDFORTI"), 0);
  EXPECT_TRUE(Showed("VALUEFORTI"));
  EXPECT_EQ(*observer->LAve(), 1.5f);
  EXPECT_EQ(model.Value("VALUEFORTI")->toFloat(), 1.5f);
}

TEST_F(ObserverSheet, ReferenceListsOfferTheGridsOfTheirQuantity) {
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvGR, true).ok());
  Fill();
  const QString two = "Grid (" + QString::number(luminanceId) + ")";
  const QString one = "Road (" + QString::number(illuminanceId) + ")";
  // TI refers to luminance and GR to illuminance, so each list holds "None" and the one grid that
  // computes the matching quantity.
  EXPECT_EQ(Items("GRIDFORTI"), QStringList({"None", two}));
  EXPECT_EQ(Items("GRIDFORGR"), QStringList({"None", one}));

  // Position 1 is the first entry after "None", here the second grid of the collection. The
  // position must be looked up in the filtered list; counting in the collection would pick the
  // wrong grid.
  Modify("GRIDFORTI", 1);
  ASSERT_FALSE(cancel);
  EXPECT_EQ(*observer->IDOfReferenceGridForTI(), luminanceId);
  EXPECT_FALSE(Showed("VALUEFORTI"));
  // A fresh fill has to work the same state out of the observer alone: the stored id leads back to
  // position 1, and the fixed value stays hidden.
  Fill();
  EXPECT_EQ(*model.Value("GRIDFORTI"), 1);
  EXPECT_FALSE(Showed("VALUEFORTI"));

  // Choosing a grid and then "None" again must not lose the fixed value. The reference returns to
  // -1, and 12.5 reappears in its row.
  ASSERT_TRUE(observer->ILAve(12.5f).ok());
  Modify("GRIDFORGR", 1);
  Modify("GRIDFORGR", 0);
  ASSERT_FALSE(cancel);
  EXPECT_EQ(*observer->IDOfReferenceGridForGR(), -1);
  EXPECT_TRUE(Showed("VALUEFORGR"));
  EXPECT_EQ(model.Value("VALUEFORGR")->toFloat(), 12.5f);
}

TEST_F(ObserverSheet, RefusedValuesKeepTheObserver) {
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvGR, true).ok());
  Fill();
  // Read before the edits, so the check compares with whatever the observer started with.
  const float rau = *observer->Rau();
  Modify("RAUVALUE", 1.5);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(*observer->Rau(), rau);
  // Refused by the row's range, which the table gives Rho as it gives the
  // observer dialog's field.
  EXPECT_EQ(host.Last().text.toStdString(),
            "Rho : The value enterred is not valid. Type a number from 0 to 1 with at most 2 decimals.");
  Modify("VALUEFORTI", -1.0);
  EXPECT_TRUE(cancel);
  // Within the range and with two decimals, so it is accepted. A quarter is exact in binary, which
  // makes the plain == comparison reliable.
  Modify("RAUVALUE", 0.25);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(*observer->Rau(), 0.25f);
}

TEST_F(ObserverSheet, DirectionTextIsReadInFullAndWrittenAllOrNothing) {
  ASSERT_TRUE(observer->RemoveAll().ok());
  ASSERT_TRUE(observer->Add(30).ok());
  Fill();
  EXPECT_EQ(Shown("DVALUES"), "30; ");
  struct Case {
    const char* text;
    bool refused;
    std::vector<float> after;
  };
  // The last separator is optional and an empty text clears the list. One bad entry refuses the
  // whole text: "0; 90; 400; " writes neither 0 nor 90. Duplicates, 360 and words are refused too.
  // Four decimals pass, as in 12.3456, but five don't, as in 10.12345.
  const Case cases[] = {
      {"0; 90; 180; ", false, {0, 90, 180}},
      {"0; 90", false, {0, 90}},
      {"0; 400", true, {30}},
      {"", false, {}},
      {"0; 90; 400; ", true, {30}},
      {"0; 0; ", true, {30}},
      {"0; x; ", true, {30}},
      // What either directions dialog refuses.
      {"0; 10; 360", true, {30}},
      {"0; 10.12345", true, {30}},
      {"359.99999", true, {30}},
      {"30; 12.3456", false, {30, 12.346f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from the single direction 30, so a refused text must leave exactly that
    // list behind.
    ASSERT_TRUE(observer->RemoveAll().ok());
    ASSERT_TRUE(observer->Add(30).ok());
    // The text is put in the row as well as passed to the edit, so both places agree whichever one
    // is read.
    ASSERT_TRUE(model.SetValue(false, "DVALUES", QString(c.text)).ok());
    Modify("DVALUES", QString(c.text));
    EXPECT_EQ(cancel, c.refused);
    EXPECT_EQ(Directions(), c.after);
  }
}

TEST_F(ObserverSheet, DescriptionRelabelsTheNode) {
  Fill();
  Modify("DESCRIPTION", QString("Curve"));
  EXPECT_EQ(host.nodeText, "Curve (4)");
  // An empty description falls back to "Observer" in the node text, so the node still has a name
  // beside its id.
  Modify("DESCRIPTION", QString());
  EXPECT_EQ(host.nodeText, "Observer (4)");
}

TEST_F(ObserverSheet, ResultsPerDirectionOnlyForComputedCodesWithTheirPrecisions) {
  // The precisions are shared engine settings, not part of the observer. They are saved here and
  // put back at the end so that later tests don't see them changed.
  const auto saved = hv::Setting::SaveState_();
  // VL with three decimals shows 0.1234 as "0.123"; TI with one shows 7.25 as "7.3" and 2 as
  // "2.0".
  ASSERT_TRUE(hv::EngineSetting().Precision(hv::hvPrecisionVL, 3).ok());
  ASSERT_TRUE(hv::EngineSetting().Precision(hv::hvPrecisionTI, 1).ok());
  // Results exist per configuration of the project holding the observer.
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->Configurations()->Add().ok());
  ASSERT_TRUE(project->Configurations()->Add().ok());
  ASSERT_TRUE(project->Observers()->Add(observer).ok());
  ASSERT_TRUE(observer->RemoveAll().ok());
  ASSERT_TRUE(observer->Add(45.4f).ok());
  ASSERT_TRUE(observer->Add(180).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvGR, false).ok());
  // Confirms that the observer, once added to the project, sees both of its configurations before
  // results are stored.
  ASSERT_EQ(*observer->CountConfigurations_(), 2);
  ASSERT_TRUE(observer->AddResults_(2).ok());
  // The last argument is the direction's position and matches the number at the end of the row
  // keys: 7.25 at position 0 appears in TI0, and 2 at position 1 in TI1.
  ASSERT_TRUE(observer->SetResult_(0.1234f, hv::hvVLForTI, 1, 0).ok());
  ASSERT_TRUE(observer->SetResult_(7.25f, hv::hvTI, 1, 0).ok());
  ASSERT_TRUE(observer->SetResult_(2.0f, hv::hvTI, 1, 1).ok());

  // In design mode the result fill gives no rows, even though results are stored.
  ASSERT_TRUE(mdlObserver::FillObserverResults(browser, host, *observer, 1, 1).ok());
  EXPECT_EQ(model.RowCount(), 0);
  ASSERT_TRUE(mdlObserver::FillObserverResults(browser, host, *observer, 2, 1).ok());
  // VL1 was not set and shows zero with its three decimals. GR is switched off, so no GR rows
  // appear at all. The angles in the headings are written without trailing zeros.
  ExpectRows(model, {
                        {"RESULT", 1, "Result", "", hvStatic, hvNone, 0, true, true},
                        {"DIRECTIONS0", 3, "Direction (45.4)", "", hvStatic, hvNone, 0, true, true},
                        {"VL0", 4, "VL", "0.123", hvStatic, hvNone, 0, true, true},
                        {"TI0", 4, "TI", "7.3", hvStatic, hvNone, 0, true, true},
                        {"DIRECTIONS1", 3, "Direction (180)", "", hvStatic, hvNone, 0, true, true},
                        {"VL1", 4, "VL", "0.000", hvStatic, hvNone, 0, true, true},
                        {"TI1", 4, "TI", "2.0", hvStatic, hvNone, 0, true, true},
                    });
  hv::Setting::RestoreState_(saved);
}

}  // namespace
