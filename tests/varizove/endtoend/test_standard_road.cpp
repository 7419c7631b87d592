// End-to-end run of a standard road: created through the New/Open dialog and
// the standard-road assistant, edited in the standard-project sheet,
// calculated, saved, closed and opened again.
#include "end_to_end_fixture.h"

#include "engine/standards/standard_project.h"
#include "platform/widgets/text_field.h"
#include "varizove/results/frm_result.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace endtoend {
namespace {

using namespace varizove::standard;

std::shared_ptr<hv::StandardProject> RoadOf(const hv::Project& project) {
  return std::dynamic_pointer_cast<hv::StandardProject>(project.Standard().value());
}

// The average luminance of the first grid that computes luminance.
float MainLuminance(const hv::Project& project) {
  for (std::int32_t i = 0; i < project.Grids()->Count(); ++i) {
    const auto grid = project.Grids()->Item(i).value();
    if (grid->Calculation(hv::hvLuminance).value_or(false)) return grid->Summary(hv::hvLuminance, hv::hvAAve, 0).value();
  }
  ADD_FAILURE() << "no luminance grid";
  return -1;
}

TEST_P(EndToEnd, StandardRoadMadeByTheAssistantEditedCalculatedSavedAndReopened) {
  // A CEN 2004 road: two lanes of 3.5 m lit from one side, 10 m high every
  // 30 m, the catalogue's reflection table and luminaire.
  AnswerNew(QStringLiteral("CEN2004"));
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[this](QDialog& d) {
                  auto& form = static_cast<frmStandardAssistant&>(d);
                  form.Activate();
                  StandardAssistant& model = form.Model();
                  // A new road has no values to show: every field is typed
                  // but the inclination, which the assistant takes as 0.
                  FillOneSidedRoad(model, QStringLiteral("RT7"));
                  AnswerChooser(QStringLiteral("iso250"));
                  model.ChooseFixture(0);
                  form.Sync();
                  form.cmdOk().click();
                  if (form.isVisible() || !model.unloaded) {
                    // Which field the user left without a number.
                    ADD_FAILURE() << "assistant: " << Status().toStdString();
                    for (int c = 0; c < kControlCount; ++c) {
                      const auto& f = model.fields[static_cast<Ctl>(c)];
                      if (f.visible && (f.kind == Kind::Decimal || f.kind == Kind::Whole) && !f.number.Value()) ADD_FAILURE() << f.name.toStdString();
                    }
                    form.cmdCancel().click();
                  }
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  ASSERT_TRUE(w.CurrentProject()->IsAStandard());
  auto road = RoadOf(*w.CurrentProject());
  EXPECT_EQ(road->Type(), hv::hvCEN2004Standard);
  EXPECT_EQ(road->Slot_(0)->ID(), 7);
  EXPECT_EQ(road->Slot_(0)->Matrix(), hv::Text(u"iso250"));
  EXPECT_EQ(Status(), "");
  const hv::widgets::TreeModel& tree = w.Panes()->Tree();
  ASSERT_TRUE(tree.Valid(tree.FindKey(QStringLiteral("STD")))) << Tree().join(' ').toStdString();
  EXPECT_TRUE(tree.Text(tree.FindKey(QStringLiteral("STD"))).endsWith(QStringLiteral(" (CEN)")));
  SavePicture("endtoend_standard_mode1_design.png");

  // The spacing edited in the standard-project sheet regenerates the road.
  Select(QStringLiteral("STD"));
  bool cancel = false;
  w.ModifyObject(QStringLiteral("SPACING"), 35.0, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_FLOAT_EQ(road->Spacing(), 35.0f);
  EXPECT_EQ(Status(), "");
  // The regenerated road: its rectangles among the shapes and its grids named
  // in the interface's language, both answers of the window to engine events.
  EXPECT_GT(w.CurrentProject()->Shapes()->Count(), 0);
  const auto first = w.CurrentProject()->Grids()->Item(0).value();
  EXPECT_EQ(QString::fromStdU16String(first->Description().value_or(u"")), mdlGlobal::UIText(103));  // "Master grid"

  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(QStringLiteral("PRJ"));
  const QString summary = w.Children().result->txtSummary()->toPlainText();
  // The average luminance of the main carriageway, as the engine works it out.
  const float lave = MainLuminance(*w.CurrentProject());
  EXPECT_TRUE(summary.contains(QStringLiteral("LAve [cd/m²] : ") + QString::number(lave, 'f', 2)))
      << summary.toStdString() << "\nengine: " << lave;
  SavePicture("endtoend_standard_mode2_result.png");
  Click("ID_CADResultView");
  EXPECT_EQ(W().Mode(), 4) << Status().toStdString();
  SavePicture("endtoend_standard_mode4_cadresult.png");
  Click("ID_ReportView");
  EXPECT_EQ(W().Mode(), 3) << Status().toStdString();
  SavePicture("endtoend_standard_mode3_report.png");
  Click("ID_DesignView");

  const QString file = ProjectFile("road.lpf");
  presenter_.AnswerFile(file);
  Click("ID_SaveProject");
  const QStringList savedTree = Tree();
  const std::weak_ptr<hv::Project> project = w.CurrentProject();
  Click("ID_CloseProject");
  EXPECT_TRUE(project.expired());
  EXPECT_EQ(W().Mode(), 0);

  // Opened again: the same tree; calculated, the same figures, which the
  // engine gives for the saved file on its own.
  AnswerOpen(file);
  Click("ID_OpenProject");
  EXPECT_EQ(Tree(), savedTree);
  EXPECT_FALSE(w.CurrentProject()->Changed());
  EXPECT_FLOAT_EQ(RoadOf(*w.CurrentProject())->Spacing(), 35.0f);
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(QStringLiteral("PRJ"));
  EXPECT_EQ(w.Children().result->txtSummary()->toPlainText(), summary);
  auto engine = hv::Project::Create();
  ASSERT_TRUE(engine->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  ASSERT_TRUE(engine->CalculateAll().ok());
  EXPECT_FLOAT_EQ(MainLuminance(*engine), lave);
  Click("ID_DesignView");
  Click("ID_CloseProject");
  EXPECT_EQ(W().Mode(), 0);
  CheckClean();
}

}  // namespace
}  // namespace endtoend
