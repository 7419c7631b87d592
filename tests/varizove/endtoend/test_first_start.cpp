// A new user's first start, with nothing but what the build delivers (fresh
// home without a documents folder, fresh data folder, no settings but the
// languages and a projects folder): a CEN 2004 road over the delivered R3 surface with a delivered
// luminaire computes a road luminance of the size real roads have.
#include "end_to_end_fixture.h"

#include <QAbstractItemView>
#include <QLocale>
#include <QRegularExpression>

#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/standards/standard_project.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/results/frm_result.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace endtoend {
namespace {

using namespace varizove::standard;

class FirstStart : public EndToEnd {
 protected:
  FirstStart() : EndToEnd(false) {}
};

INSTANTIATE_TEST_SUITE_P(BothWays, FirstStart, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

TEST_P(FirstStart, DeliveredSurfaceAndLuminaireLightATwoLaneRoad) {
  // The delivered data reached the user's folders on the first start.
  for (const char* file : {"R3.typ", "GenericRoadWide.ldt"})
    EXPECT_TRUE(fs::is_regular_file(hv::catalog::DefaultMatrixFolder() / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(hv::catalog::DefaultPictureFolder() / "GenericRoadWide.jpg"));

  // Two lanes of 3.5 m lit from one side, 10 m high every 30 m.
  AnswerNew(QStringLiteral("CEN2004"));
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[this](QDialog& d) {
                  auto& form = static_cast<frmStandardAssistant&>(d);
                  form.Activate();
                  StandardAssistant& model = form.Model();
                  EXPECT_TRUE(model.rTables.contains(QStringLiteral("R3")));
                  FillOneSidedRoad(model, QStringLiteral("R3"));
                  AnswerChooser(QStringLiteral("GenericRoadWide"));
                  model.ChooseFixture(0);
                  form.Sync();
                  form.cmdOk().click();
                  if (form.isVisible() || !model.unloaded) {
                    ADD_FAILURE() << "assistant: " << Status().toStdString();
                    form.cmdCancel().click();
                  }
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  ASSERT_TRUE(w.CurrentProject()->IsAStandard());
  auto road =
      std::dynamic_pointer_cast<hv::StandardProject>(w.CurrentProject()->Standard().value());
  EXPECT_EQ(road->Slot_(0)->Matrix(), hv::Text(u"GenericRoadWide"));
  // The catalogue's lamp: HPS 100 W, 10.7 klm.
  EXPECT_FLOAT_EQ(road->Slot_(0)->Flux(), 10.7f);
  EXPECT_EQ(Status(), "");
  SavePicture("firststart_standard_design.png");

  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(QStringLiteral("PRJ"));
  const QString summary = w.Children().result->txtSummary()->toPlainText();
  float lave = -1;
  for (std::int32_t i = 0; i < w.CurrentProject()->Grids()->Count(); ++i) {
    const auto grid = w.CurrentProject()->Grids()->Item(i).value();
    if (grid->Calculation(hv::hvLuminance).value_or(false)) {
      lave = grid->Summary(hv::hvLuminance, hv::hvAAve, 0).value();
      break;
    }
  }
  // A lit road: more than the lowest class asks (ME6, 0.3), less than any
  // real road gets (the old fault gave hundreds of cd/m2).
  EXPECT_GT(lave, 0.3f) << summary.toStdString();
  EXPECT_LT(lave, 3.0f) << summary.toStdString();
  // The main carriageway's figure the user reads in the summary, too.
  const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("LAve \\[cd/m²\\] : ([0-9.]+)")).match(summary);
  ASSERT_TRUE(shown.hasMatch()) << summary.toStdString();
  EXPECT_GT(shown.captured(1).toDouble(), 0.3) << summary.toStdString();
  EXPECT_LT(shown.captured(1).toDouble(), 3.0) << summary.toStdString();
  SavePicture("firststart_standard_result.png");
  Click("ID_ReportView");
  EXPECT_EQ(W().Mode(), 3) << Status().toStdString();
  SavePicture("firststart_standard_report.png");
  Click("ID_DesignView");
  CheckClean();
}


// A group given a delivered luminaire, in its own dialog or through the
// properties pane's photometry chooser: opened again, its dialog shows that
// luminaire with the catalogue's lamp and flux, as when it was chosen.
TEST_P(FirstStart, AGroupOfADeliveredLuminaireReopensOnItsLampAndFlux) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());

  // What the dialog's browser shows of its current luminaire: the list row's
  // matrix, lamp, wattage and flux, and the record the dialog would write.
  struct Seen {
    QString matrix, source, wattage, flux;
    std::string recordSource;
    float recordFlux = 0;
    std::int32_t recordWattage = 0;
  };
  const auto read = [](varizove::FrmGroupProperties& dialog) {
    Seen seen;
    QApplication::processEvents();
    auto* list = dialog.hvMatrix->findChild<QAbstractItemView*>(QStringLiteral("lstFixtures"));
    const QModelIndex current = list ? list->currentIndex() : QModelIndex();
    const auto cell = [&](int column) { return current.siblingAtColumn(column).data().toString(); };
    if (current.isValid()) {
      seen.matrix = cell(0);
      seen.source = cell(4);
      seen.wattage = cell(5);
      seen.flux = cell(7);
    }
    if (const auto record = dialog.hvMatrix->Model().Current()) {
      seen.recordSource = record->Source;
      seen.recordFlux = record->Flux;
      seen.recordWattage = record->Wattage;
    }
    return seen;
  };
  // The catalogue's lamp of GenericRoadWide: HPS 100 W, 10.7 klm.
  const auto expectLamp = [](const Seen& seen, const std::string& when) {
    EXPECT_EQ(seen.matrix, "GenericRoadWide") << when;
    EXPECT_EQ(seen.source, "HPS") << when;
    EXPECT_EQ(seen.wattage, "100") << when;
    EXPECT_EQ(seen.flux, QLocale().toString(10.7, 'f', 3)) << when;
    EXPECT_EQ(seen.recordSource, "HPS") << when;
    EXPECT_EQ(seen.recordWattage, 100) << when;
    EXPECT_FLOAT_EQ(seen.recordFlux, 10.7f) << when;
  };

  // The first group chosen in its dialog.
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                  dialog.Model().ClickType(hv::hvSingleGroup);
                  dialog.hvMatrix->FindMatrix(QStringLiteral("GenericRoadWide"));
                  const int row = RowOfMatrix(*dialog.hvMatrix, QStringLiteral("GenericRoadWide"));
                  ASSERT_GE(row, 0);
                  dialog.hvMatrix->SelectRow(row);
                  dialog.hvMatrix->FindMatrix(QString());
                  expectLamp(read(dialog), "chosen in the dialog");
                  dialog.cmdOk->click();
                }});
  Click("ID_AddGroup2");
  // The second made empty, then given its luminaire from the pane.
  modal_.Answer(QStringLiteral("frmGroupProperties"),
                {[](QDialog& d) { static_cast<varizove::ObjectDialog&>(d).cmdCancel->click(); }});
  Click("ID_AddGroup2");
  const auto groups = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires();
  ASSERT_EQ(groups->Count(), 2) << Status().toStdString();
  QStringList keys;
  for (const QString& node : Tree())
    if (node.startsWith(QStringLiteral("GRP_"))) keys << node.section(QLatin1Char('='), 0, 0);
  ASSERT_EQ(keys.size(), 2) << Tree().join(' ').toStdString();
  Select(keys[1]);
  EXPECT_TRUE(Edit(w, "TYPE", hv::hvSingleGroup)) << Status().toStdString();
  AnswerChooser(QStringLiteral("GenericRoadWide"));
  QString matrix = QStringLiteral("MATRIX");
  emit w.Hosts().lstProperties().ButtonClick(0, matrix);

  for (int g = 0; g < 2; ++g) {
    const std::string route = g == 0 ? "the dialog's" : "the pane's";
    const auto fixture = groups->Item(g).value()->Fixture().value();
    EXPECT_EQ(fixture->Matrix(), hv::Text(u"GenericRoadWide")) << route;
    EXPECT_FLOAT_EQ(fixture->Flux(), 10.7f) << route;
    Select(keys[g]);
    bool reopened = false;
    modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                    auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                    reopened = true;
                    expectLamp(read(dialog), route + " group reopened");
                    EXPECT_TRUE(hvtest::SavePicture(d, QStringLiteral("firststart_group_reopened_%1.png").arg(g)));
                    dialog.cmdCancel->click();
                  }});
    Click("ID_PropertiesGroup");
    EXPECT_TRUE(reopened) << route;
  }
  CheckClean();
}

}  // namespace
}  // namespace endtoend
