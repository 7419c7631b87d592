// The value fields of the assistant: the road width, the lane lines, the
// luminaire choice and the Qo of the reflection table.
#include "assistant_fixture.h"
#include "support/format_folder.h"

namespace standardtest {
namespace {

using namespace hv;

class Fields : public AssistantTest {};

TEST_F(Fields, RoadWidthIsLaneWidthTimesLaneCount) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  auto form = Open();
  form->fields[kCount].number.Write(3.0);
  form->fields[kLane].number.Write(3.5);
  EXPECT_EQ(Shown(*form, kRoad), "10.5");
  form->fields[kCount].number.Write(1.0);
  EXPECT_EQ(Shown(*form, kRoad), "3.5");

  // The lane width alone does not draw the lines again.
  form->fields[kCount].number.Write(2.0);
  form->laneLines = {QLineF(0, 0, 1, 1)};
  form->fields[kLane].number.Write(4.0);
  EXPECT_EQ(Shown(*form, kRoad), "8");
  EXPECT_EQ(form->laneLines.size(), 1u);
}

TEST_F(Fields, AnEmptiedLaneCountKeepsTheRoadWidthAndTheLines) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  auto form = Open();
  form->fields[kCount].number.Write(3.0);
  const auto lines = form->laneLines;
  ASSERT_EQ(lines.size(), 2u);
  form->fields[kCount].number.Empty();
  form->fields[kLane].number.Write(5.0);
  EXPECT_EQ(Shown(*form, kRoad), "10.5");
  EXPECT_EQ(form->laneLines, lines);
  // The form goes on working.
  form->fields[kCount].number.Write(2.0);
  EXPECT_EQ(Shown(*form, kRoad), "10");
  // A count past the engine's range draws the engine's eight lanes at most.
  form->fields[kCount].number.Write(1e9);
  EXPECT_EQ(form->laneLines.size(), 7u);
}

TEST_F(Fields, LaneLinesFollowTheSketchFlags) {
  struct Case {
    const char* name;
    hvStandardType type;
    hvArrangement arrangement;
    hvDriving driving;
    bool shoulder;
    std::vector<double> ends;  // x of each line's end at y 243
  } cases[] = {
      {"shoulder under left-hand traffic", hvCEN2004Standard, hvSingleSidedLeft, hvLeftDriving, true, {266}},
      {"shoulder under right-hand traffic", hvCEN2004Standard, hvSingleSidedLeft, hvRightDriving, true, {216}},
      {"second carriageway", hvCIE30_2Standard, hvTwin, hvLeftDriving, false, {241, 517}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto road = NewProject(c.type, c.arrangement);
    ASSERT_TRUE(road->Driving(c.driving).ok());
    if (c.shoulder) {
      ASSERT_TRUE(road->HasAEmergency(true).ok());
    }
    auto form = Open();
    std::vector<double> ends;
    for (const QLineF& line : form->laneLines) {
      EXPECT_EQ(line.p1(), QPointF(239, 155.5));
      EXPECT_DOUBLE_EQ(line.p2().y(), 243);
      ends.push_back(line.p2().x());
    }
    EXPECT_EQ(ends, c.ends);
    form->fields[kCount].number.Write(1.0);
    EXPECT_TRUE(form->laneLines.empty());
  }
}

TEST_F(Fields, TheChooserOpensOnTheSlotsLuminaire) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  auto form = Open();
  form->fields[kFlux0].number.Write(1500.0);
  form->fields[kMF0].number.Write(0.7);
  form->fields[kFixture0].text.Write(QStringLiteral("Mine"));
  form->ChooseFixture(0);
  ASSERT_TRUE(host.chooserCurrent);
  EXPECT_EQ(host.chooserCurrent->ID, 10);
  EXPECT_EQ(host.chooserCurrent->Number, "M0");
  EXPECT_EQ(host.chooserCurrent->Description, "Mine");
  EXPECT_FLOAT_EQ(host.chooserCurrent->Flux, 1500.0f);
  EXPECT_FLOAT_EQ(host.chooserCurrent->MF, 0.7f);
  EXPECT_EQ(host.chooserCurrent->Fmt, 1);

  // A slot that never had a luminaire: nothing preselected.
  form->ChooseFixture(1);
  EXPECT_EQ(host.chooserCurrent->ID, 0);
  EXPECT_EQ(*host.chooserCurrent, selection::hvFixture());
}

TEST_F(Fields, AChosenLuminaireKeepsEitherItsMatrixOrItsFile) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  auto form = Open();
  // The files of the two luminaires chosen: one of the user's own, one of the catalogue's.
  const hvtest::FormatFolder files(hv::hvIESFormat, {"lum.ies", "peak200.ies"});
  const std::string own = files.Path("lum.ies").string();
  selection::hvFixture file;
  file.ID = -1;
  file.Number = "lum";
  file.Filename = own;
  file.Description = "From a file";
  file.Flux = 900;
  file.MF = 0.9f;
  file.Fmt = 3;
  host.chosen = file;
  form->ChooseFixture(0);
  EXPECT_EQ(form->fixtureSlots[0].ID, -1);
  EXPECT_EQ(form->fixtureSlots[0].Matrix, "");
  EXPECT_EQ(form->fixtureSlots[0].Filename, QString::fromStdString(own));
  EXPECT_EQ(form->fixtureSlots[0].Format, 3);
  EXPECT_EQ(Shown(*form, kFixture0), "From a file");
  EXPECT_EQ(Shown(*form, kFlux0), "900");
  EXPECT_EQ(Shown(*form, kMF0), "0.9");

  selection::hvFixture catalogue = file;
  catalogue.ID = 7;
  catalogue.Number = "peak200";
  host.chosen = catalogue;
  form->ChooseFixture(0);
  EXPECT_EQ(form->fixtureSlots[0].Matrix, "peak200");
  EXPECT_EQ(form->fixtureSlots[0].Filename, "");

  // Cancel (or other than one record) changes nothing.
  host.chosen.reset();
  form->fields[kFixture0].text.Write(QStringLiteral("Kept"));
  form->ChooseFixture(0);
  EXPECT_EQ(form->fixtureSlots[0].ID, 7);
  EXPECT_EQ(Shown(*form, kFixture0), "Kept");
}

TEST_F(Fields, QoFollowsEveryChangeOfTheReflectionTable) {
  NewProject(hvBS2Standard, hvSingleSidedLeft);
  auto form = Open();
  const std::pair<const char*, const char*> typed[] = {
      {"C", "0"},        // neither the catalogue nor the engine knows it
      {"C1", "0.1"},     // the catalogue's
      {"W", "0"},
      {"W9", "0.07"},    // the engine's own table
      {"N'7", "0.09"},   // a quote in the name
      {"R3", "0"},       // the catalogue's table without Qo
  };
  for (const auto& [text, qo] : typed) {
    form->fields[kRTable].text.Write(QString::fromUtf8(text));
    EXPECT_EQ(Shown(*form, kQo), qo) << text;
  }
  form->fields[kQo].number.Write(0.5);
  form->RTableEntryClicked(static_cast<int>(form->rTables.indexOf("N'7")));
  EXPECT_EQ(Shown(*form, kQo), "0.09");
  form->RTableEntryClicked(-1);
  EXPECT_EQ(Shown(*form, kQo), "0.09");
  EXPECT_EQ(form->rTables, QStringList({"R2", "C1", "N'7", "R3"}));
}

}  // namespace
}  // namespace standardtest
