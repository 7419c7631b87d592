// The grid dialog over real engine grids: sections and help numbers by type
// and calculation, reading and writing, the refusals, the dimension rule,
// the ILE test grid, the picks, the directions button and a free grid.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "dialog_fixture.h"
#include "refused_texts.h"
#include "support/modal_steps.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/orientation.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/road_surface.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/services/app_state.h"

namespace {

using varizove::FrmGridProperties;
using varizove::GridDialogModel;
using varizove::GridEnd;

// Two reflection tables: R3 with Qo 0.07, C2 with 0.1.
struct Catalogue : varizove::RTableCatalogue {
  Catalogue() { previous = varizove::SetRTableCatalogue(this); }
  ~Catalogue() override { varizove::SetRTableCatalogue(previous); }
  QStringList Numbers() override { return {"C2", "R3"}; }
  std::optional<int> Chosen() override { return 1; }
  float Qo(const QString& number) override {
    lookups << number;
    return number == "R3" ? 0.07f : number == "C2" ? 0.1f : 0.0f;
  }
  QStringList lookups;
  varizove::RTableCatalogue* previous = nullptr;
};

// The caption a refusal names a field by: a number field's label, any other
// field's accessible name.
QString CaptionOf(const QWidget* field) {
  if (auto* number = qobject_cast<const hv::widgets::NumberField*>(field)) return number->Caption();
  return field ? field->accessibleName() : QString();
}

class GridDialogTest : public ::testing::Test {
 protected:
  // Grid `id` of a fresh project: 1 undefined, 2 rectangular 10 by 4 with
  // illuminance, 3 polar.
  GridDialogTest() {
    for (int i = 0; i < 3; ++i) grids.push_back(*host.project->Grids()->Add());
    auto& rect = *grids[1];
    EXPECT_TRUE(rect.Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(rect.CountX(10).ok());
    EXPECT_TRUE(rect.CountY(4).ok());
    EXPECT_TRUE(rect.SpaceX(2).ok());
    EXPECT_TRUE(rect.SpaceY(1.5f).ok());
    EXPECT_TRUE(rect.Calculation(hv::hvIlluminance, true).ok());
    auto& polar = *grids[2];
    EXPECT_TRUE(polar.Type(hv::hvPolarGrid).ok());
    EXPECT_TRUE(polar.CountX(3).ok());
    EXPECT_TRUE(polar.CountY(4).ok());
    EXPECT_TRUE(polar.SpaceX(1).ok());
    EXPECT_TRUE(polar.SpaceY(30).ok());
    EXPECT_TRUE(polar.Offset(2.5f).ok());
    EXPECT_TRUE(polar.Calculation(hv::hvIlluminance, true).ok());
  }
  std::unique_ptr<FrmGridProperties> Open(std::int32_t id) {
    auto dialog = std::make_unique<FrmGridProperties>();
    dialog->nId->SetValue(id, -1, -1);
    return dialog;
  }
  const std::pair<QString, int>& LastStatus() const { return sink.shown.back(); }
  // A refusal is said over the dialog, where the user is looking.
  QString Told() const { return presenter.Last<hv::widgets::MessageRequest>().text; }

  hvtest::RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  Catalogue catalogue;
  std::vector<std::shared_ptr<hv::Grid>> grids;
};

TEST_F(GridDialogTest, SectionsAndHelpNumbersFollowTheTypeAndTheCalculations) {
  auto dialog = Open(1);
  GridDialogModel& m = dialog->Model();
  EXPECT_FALSE(m.sections.geometry);
  EXPECT_EQ(m.sections.end, GridEnd::General);
  EXPECT_EQ(dialog->HelpContextId(), 18000);

  struct Case {
    int type;
    int form, extent;
    std::array<int, 3> rowX, rowY;
    bool rowY_, offset;
    const char* tip;
  };
  for (const Case& c : {Case{1, 18100, 203, {18008, 18009, 18010}, {0, 0, 0}, false, false, "Pick a line"},
                        Case{2, 18200, 207, {18008, 18009, 18010}, {18201, 18202, 18203}, true, false, "Pick a rectangle"},
                        Case{3, 18300, 209, {18301, 18302, 18303}, {18305, 18306, 18307}, true, true, "Pick a circle"}}) {
    auto fresh = Open(1);
    GridDialogModel& f = fresh->Model();
    f.ClickType(c.type);
    EXPECT_EQ(fresh->HelpContextId(), c.form) << c.type;
    EXPECT_EQ(f.help.extentPick, c.extent) << c.type;
    EXPECT_EQ(f.help.rows[0], c.rowX) << c.type;
    EXPECT_EQ(f.help.rows[1], c.rowY) << c.type;
    EXPECT_TRUE(f.sections.geometry);
    EXPECT_EQ(f.sections.rowY, c.rowY_) << c.type;
    EXPECT_EQ(f.sections.offset, c.offset) << c.type;
    EXPECT_EQ(f.pickPlusTip, c.tip);
    EXPECT_EQ(f.sections.end, GridEnd::Calculation);
  }

  // Luminance brings the observer and the road surface; the ILE detail
  // takes the observer's place.
  m.ClickType(2);
  m.chkCalculation[1].Set(true);
  EXPECT_TRUE(m.sections.observer);
  EXPECT_EQ(m.sections.end, GridEnd::Road);
  m.chkCalculation[1].Set(false);
  m.chkCalculation[6].Set(true);
  EXPECT_FALSE(m.sections.observer);
  EXPECT_TRUE(m.sections.ile);
  EXPECT_EQ(m.sections.end, GridEnd::ILE);
  EXPECT_TRUE(dialog->secILE->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->secObserver->isVisibleTo(dialog.get()));
}

TEST_F(GridDialogTest, UndefinedGridWritesTypeAndGeneralFieldsAndPassesValidation) {
  auto dialog = Open(1);
  dialog->Model().chkMasksON.Set(true);
  dialog->Model().txtScaleOfLabel.Write(3.5);
  dialog->Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(grids[0]->Type(), hv::hvUndefinedGrid);
  EXPECT_TRUE(grids[0]->MasksON());
  EXPECT_EQ(grids[0]->ScaleOfLabel(), 3.5f);
  EXPECT_EQ(grids[0]->Calculation_(), 0);
  EXPECT_TRUE(host.calls.contains("Rename Grid (1)"));

  // A rectangular grid made undefined drops its codes.
  dialog = Open(2);
  dialog->Model().ClickType(0);
  dialog->Ok();
  EXPECT_EQ(grids[1]->Type(), hv::hvUndefinedGrid);
  EXPECT_EQ(grids[1]->Calculation_(), 0);
}

TEST_F(GridDialogTest, ChoosingRectangularAndLuminanceFillsTheObserverFromThePreview) {
  auto dialog = Open(1);
  GridDialogModel& m = dialog->Model();
  m.ClickType(2);
  m.txtCount[0].Write(3);
  m.txtSpace[0].Write(2);
  m.txtCount[1].Write(2);
  m.txtSpace[1].Write(4);
  ASSERT_FALSE(m.txtObserver[0].Value().has_value());
  m.chkCalculation[1].Set(true);
  // The same grid built by hand: its observer is the engine's.
  auto expected = hv::Grid::Create();
  ASSERT_TRUE(expected->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(expected->CountX(3).ok());
  ASSERT_TRUE(expected->SpaceX(2).ok());
  ASSERT_TRUE(expected->CountY(2).ok());
  ASSERT_TRUE(expected->SpaceY(4).ok());
  ASSERT_TRUE(expected->Calculation(hv::hvLuminance, true).ok());
  auto observer = *expected->Observer();
  ASSERT_TRUE(observer->AbsolutePosition(false).ok());
  ASSERT_TRUE(m.txtObserver[0].Value().has_value());
  EXPECT_FLOAT_EQ(float(*m.txtObserver[0].Value()), observer->x(hv::hvLocalSystem));
  EXPECT_FLOAT_EQ(float(*m.txtObserver[2].Value()), observer->z(hv::hvLocalSystem));
  EXPECT_TRUE(m.observerRelativeLabels);
  // Its option marks the system the fields read in, as their captions do.
  EXPECT_EQ(m.position, 1);
  EXPECT_FALSE(m.pickObserverEnabled);
  // The project's grid is untouched by the preview.
  EXPECT_EQ(grids[0]->Type(), hv::hvUndefinedGrid);
}

TEST_F(GridDialogTest, WritesWhatTheTypeAndCalculationsAsk) {
  // A rectangular grid made linear: its first row only.
  auto dialog = Open(2);
  GridDialogModel& m = dialog->Model();
  EXPECT_EQ(m.txtSize[0].Value(), 18.0);
  EXPECT_EQ(m.txtSize[1].Value(), 4.5);
  m.ClickType(1);
  m.txtCount[0].Write(5);
  dialog->Ok();
  EXPECT_EQ(grids[1]->Type(), hv::hvLinearGrid);
  EXPECT_EQ(*grids[1]->CountX(), 5);
  EXPECT_EQ(*grids[1]->SpaceX(), 2.0f);
  EXPECT_EQ(*grids[1]->CountY(), 1);  // as the engine sets it for a linear grid

  // The facet vector is written for a free facet only.
  dialog = Open(2);
  dialog->Model().ClickFacet(hv::hvFreeOrientation);
  EXPECT_TRUE(dialog->Model().sections.vector);
  for (auto& a : dialog->Model().txtA) a.Write(0.5);
  dialog->Ok();
  auto facet = *grids[1]->Facet();
  EXPECT_EQ(facet->Code(), hv::hvFreeOrientation);
  EXPECT_FLOAT_EQ(*facet->A1(), 0.5f);
  dialog = Open(2);
  dialog->Model().ClickFacet(hv::hvNormalOrientation);
  EXPECT_FALSE(dialog->Model().sections.vector);
  dialog->Ok();
  EXPECT_EQ((*grids[1]->Facet())->Code(), hv::hvNormalOrientation);

  // The offset of a polar grid; its second row is radial.
  dialog = Open(3);
  EXPECT_EQ(dialog->Model().txtOffset.Value(), 2.5);
  EXPECT_TRUE(dialog->Model().sections.polarRowY);
  dialog->Model().txtOffset.Write(4);
  dialog->Ok();
  EXPECT_EQ(*grids[2]->Offset(), 4.0f);
}

TEST_F(GridDialogTest, ObserverCoordinatesAreWrittenByOkInTheChosenSystem) {
  ASSERT_TRUE(grids[1]->Calculation(hv::hvLuminance, true).ok());
  for (int option : {0, 1}) {
    auto dialog = Open(2);
    GridDialogModel& m = dialog->Model();
    m.chkMobile.Set(false);
    m.ClickPosition(option);
    m.cboRTable.Write("R3");
    EXPECT_FLOAT_EQ(float(*m.txtQo.Value()), 0.07f);
    m.txtObserver[0].Write(-60);
    m.txtObserver[1].Write(1.5);
    m.txtObserver[2].Write(1.5);
    dialog->Ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << LastStatus().first.toStdString();
    auto observer = *grids[1]->Observer();
    EXPECT_EQ(observer->AbsolutePosition(), option == 0);
    const auto system = option == 0 ? hv::hvGlobalSystem : hv::hvLocalSystem;
    EXPECT_FLOAT_EQ(observer->x(system), -60.0f) << option;
    EXPECT_FLOAT_EQ(observer->y(system), 1.5f) << option;
  }
  // Typed coordinates followed by Relative show the preview's position.
  auto dialog = Open(2);
  GridDialogModel& m = dialog->Model();
  m.chkMobile.Set(false);
  m.ClickPosition(0);
  m.txtObserver[0].Write(999);
  m.ClickPosition(1);
  auto preview = *m.Preview()->Observer();
  EXPECT_FLOAT_EQ(float(*m.txtObserver[0].Value()), preview->x(hv::hvLocalSystem));
  EXPECT_TRUE(m.observerRelativeLabels);
  EXPECT_FALSE(m.pickObserverEnabled);
  // Mobile marks Relative and disables Global and the second coordinate.
  m.ClickPosition(0);
  EXPECT_TRUE(m.pickObserverEnabled);
  m.chkMobile.Set(true);
  EXPECT_EQ(m.position, 1);
  EXPECT_FALSE(m.globalEnabled);
  EXPECT_FALSE(m.txtObserver[1].enabled);
}

TEST_F(GridDialogTest, DirectionsTextIsReadAsTyped) {
  struct Case {
    const char* text;
    std::vector<float> directions;
  };
  for (const Case& c : {Case{"0; 90", {0, 90}}, Case{"0; 359; ", {0, 359}}, Case{" 15 ; 200;", {15, 200}},
                        Case{"22.5; 33.3333; 359.9999", {22.5f, 33.3333f, 359.9999f}}}) {
    auto dialog = Open(2);
    GridDialogModel& m = dialog->Model();
    m.chkCalculation[4].Set(true);
    m.txtDirections.Write(c.text);
    dialog->Ok();
    ASSERT_EQ(LastStatus().second, int(mdlGlobal::kClear)) << c.text;
    auto directions = *grids[1]->Directions();
    ASSERT_EQ(directions->Count(), int(c.directions.size())) << c.text;
    for (int i = 0; i < directions->Count(); ++i) EXPECT_FLOAT_EQ(*directions->At(i), c.directions[i]) << c.text;
  }
  // A grid without directions gets "0; " when the section shows.
  auto dialog = Open(3);
  dialog->Model().chkCalculation[4].Set(true);
  EXPECT_EQ(dialog->Model().txtDirections.Text(), "0; ");
}

// What the user types in the directions field, keys and all, and Ok: the
// directions the grid then holds, as the dialog shows them again, or the
// refusal. A last entry typed without its ";" is an entry like the others.
TEST_F(GridDialogTest, TypedDirectionsAreStoredWholeOrRefusedByName) {
  const QString takes =
      " Type angles from 0 to 359.9999 degrees with at most 4 decimals, each once, separated by \u201C;\u201D.";
  struct Case {
    const char* typed;
    QString stored;   // the field's text when the dialog opens again; empty: refused
    QString refusal;  // what the refusal says
  };
  const Case cases[] = {
      {"0;90", "0; 90; ", {}},
      {"0;90;", "0; 90; ", {}},
      {"90", "90; ", {}},
      {"0;400", {}, "Directions: \u201C400\u201D is outside 0 to 359.9999." + takes},
      {"0;360", {}, "Directions: \u201C360\u201D is outside 0 to 359.9999." + takes},
      {"45.5", "45.5; ", {}},
      {"22.5; 33.3333; 359.999", "22.5; 33.3333; 359.999; ", {}},
      {"45.12345", {}, "Directions: \u201C45.12345\u201D has more than 4 decimals." + takes},
      {" 0 ; 90 ", "0; 90; ", {}},
      {"", {}, "The directions aren't defined"},
      {";", {}, "Directions: An entry before a \u201C;\u201D is empty." + takes},
      {"45; 400; 90", {}, "Directions: \u201C400\u201D is outside 0 to 359.9999." + takes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from the one direction 180.
    ASSERT_TRUE(grids[1]->Calculation(hv::hvHemiCylindric, true).ok());
    auto directions = *grids[1]->Directions();
    ASSERT_TRUE(directions->RemoveAll().ok() && directions->Add(180).ok());
    const auto before = hvtest::Stream(*grids[1]);
    hvtest::ScriptedModalRun run;
    run.Answer("frmGridProperties", {[&](QDialog& d) {
                 auto& dialog = static_cast<FrmGridProperties&>(d);
                 ASSERT_TRUE(dialog.txtDirections->isVisibleTo(&d));
                 EXPECT_EQ(dialog.txtDirections->text(), "180; ");
                 hvtest::TypeOver(dialog.txtDirections, c.typed);
                 if (!c.refusal.isEmpty()) presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                 dialog.cmdOk->click();
                 if (c.refusal.isEmpty()) return;
                 EXPECT_EQ(Told(), c.refusal);
                 EXPECT_EQ(d.result(), 0);
                 dialog.Cancel();
               }});
    EXPECT_EQ(varizove::ShowGridProperties(2), c.refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(hvtest::Stream(*grids[1]), before);
      continue;
    }
    EXPECT_EQ(Open(2)->Model().txtDirections.Text(), c.stored);
  }
}

// The refusal of a direction speaks the user's language, the field named by
// its caption in that language too.
TEST_F(GridDialogTest, ARefusedDirectionIsExplainedInTheUsersLanguage) {
  struct Case {
    const char* language;
    const char* typed;
    QString told;
  };
  const Case cases[] = {
      {"DE", "0;400", "\u201E400\u201C liegt au\u00DFerhalb von 0 bis 359.9999. Geben Sie Winkel von 0 bis 359.9999 "
                      "Grad mit h\u00F6chstens 4 Dezimalstellen ein, jeden nur einmal, getrennt durch \u201E;\u201C."},
      {"Fr", "10; ; 20", "Une entr\u00E9e avant un \u00AB\u00A0;\u00A0\u00BB est vide. Saisissez des angles de 0 "
                         "\u00E0 359.9999 degr\u00E9s avec au plus 4 d\u00E9cimales, chacun une seule fois, "
                         "s\u00E9par\u00E9s par \u00AB\u00A0;\u00A0\u00BB."},
      {"HU", "abc", "\u201Eabc\u201D nem sz\u00F6g. 0 \u00E9s 359.9999 fok k\u00F6z\u00F6tti sz\u00F6geket adjon "
                    "meg legfeljebb 4 tizedesjeggyel, mindegyiket egyszer, \u201E;\u201D jellel elv\u00E1lasztva."},
      {"IT", "90; 90", "\u00AB90\u00BB d\u00E0 l'angolo 90 una seconda volta. Inserire angoli da 0 a 359.9999 gradi "
                       "con al massimo 4 decimali, ciascuno una sola volta, separati da \u00AB;\u00BB."},
      {"PT", "12.34567", "\u00AB12.34567\u00BB tem mais de 4 casas decimais. Introduza \u00E2ngulos de 0 a 359.9999 "
                         "graus com no m\u00E1ximo 4 casas decimais, cada um uma s\u00F3 vez, separados por "
                         "\u00AB;\u00BB."},
      {"SP", "360", "\u00AB360\u00BB est\u00E1 fuera del intervalo de 0 a 359.9999. Introduzca \u00E1ngulos de 0 a "
                    "359.9999 grados con 4 decimales como m\u00E1ximo, cada uno una sola vez, separados por "
                    "\u00AB;\u00BB."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(c.language, HV_BIN_DIR).ok());
    const auto before = hvtest::Stream(*grids[1]);
    auto dialog = Open(2);
    dialog->show();
    dialog->chkCalculation[4]->click();
    hvtest::TypeOver(dialog->txtDirections, c.typed);
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->cmdOk->click();
    EXPECT_EQ(Told(), mdlGlobal::UIText(909) + ": " + c.told);
    EXPECT_EQ(dialog->focusWidget(), dialog->txtDirections);
    EXPECT_EQ(hvtest::Stream(*grids[1]), before);
  }
  mdlGlobal::ReleaseTextObjects();
}

TEST_F(GridDialogTest, RefusalsShowTheirTextAndLeaveTheGridAsItWas) {
  struct Case {
    const char* name;
    std::function<void(GridDialogModel&)> edit;
    QString text;
    QString focus = QString();  // the caption of the field that takes the focus; empty: none looked at
  };
  const auto directions = [](const char* text) {
    return [text](GridDialogModel& m) {
      m.chkCalculation[4].Set(true);
      m.txtDirections.Write(text);
    };
  };
  const QString takes =
      " Type angles from 0 to 359.9999 degrees with at most 4 decimals, each once, separated by \u201C;\u201D.";
  const std::vector<Case> cases{
      {"no calculation", [](GridDialogModel& m) { m.chkCalculation[0].Set(false); }, "No calculation code defined"},
      // The engine's order: the count, then the spacing, of X and then of Y.
      {"no points across", [](GridDialogModel& m) { m.txtCount[0].Write(0); }, "Count X: No points defined",
       "Count X"},
      {"points on top of each other across", [](GridDialogModel& m) { m.txtSpace[0].Write(0); },
       "Spacing X: No points defined", "Spacing X"},
      {"no points along", [](GridDialogModel& m) { m.txtCount[1].Write(0); }, "Count Y: No points defined",
       "Count Y"},
      {"points on top of each other along", [](GridDialogModel& m) { m.txtSpace[1].Write(0); },
       "Spacing Y: No points defined", "Spacing Y"},
      {"both counts 0, X named first",
       [](GridDialogModel& m) {
         m.txtCount[1].Write(0);
         m.txtCount[0].Write(0);
       },
       "Count X: No points defined", "Count X"},
      {"directions emptied",
       [](GridDialogModel& m) {
         m.chkCalculation[4].Set(true);
         m.txtDirections.Write("");
       },
       "The directions aren't defined"},
      {"beyond the settings' maximum",
       [](GridDialogModel& m) {
         m.txtCount[0].Write(200);
         m.txtCount[1].Write(100);
       },
       "The grid has more points than the limit set in the options (10000 points)"},
      // The engine takes the directions one at a time: each of these is
      // refused before the first is written.
      {"directions entry not a number", directions("10; x; "),
       "Directions: \u201Cx\u201D is not an angle." + takes, "Directions"},
      {"directions entry empty", directions("10; ; 20; "), "Directions: An entry before a \u201C;\u201D is empty." + takes,
       "Directions"},
      {"directions last entry above 360 without its \";\"", directions("0; 400"),
       "Directions: \u201C400\u201D is outside 0 to 359.9999." + takes, "Directions"},
      {"directions entry 1e308", directions("1e308; "),
       "Directions: \u201C1e308\u201D is not an angle." + takes, "Directions"},
      {"directions entry below 0", directions("90; -1; "), "Directions: \u201C-1\u201D is outside 0 to 359.9999." + takes,
       "Directions"},
      {"directions entry 360", directions("360; "), "Directions: \u201C360\u201D is outside 0 to 359.9999." + takes,
       "Directions"},
      {"directions twice the same degree", directions("10; 20; 10.0; "),
       "Directions: \u201C10.0\u201D gives the angle 10 a second time." + takes, "Directions"},
      {"directions past the field's decimals", directions("10; 45.12345; "),
       "Directions: \u201C45.12345\u201D has more than 4 decimals." + takes, "Directions"},
  };
  for (const Case& c : cases) {
    const auto before = hvtest::Stream(*grids[1]);
    auto dialog = Open(2);
    dialog->show();
    c.edit(dialog->Model());
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Ok();
    EXPECT_EQ(Told(), c.text) << c.name;
    if (!c.focus.isEmpty()) {
      EXPECT_EQ(CaptionOf(dialog->focusWidget()), c.focus) << c.name;
    }
    EXPECT_EQ(dialog->result(), 0) << c.name;
    EXPECT_EQ(hvtest::Stream(*grids[1]), before) << c.name;
  }
}

// A grid as the add command leaves it (rectangular, no calculation, no
// points): Ok is refused until the user has said what to compute and where,
// and each refusal says why over the dialog.
TEST_F(GridDialogTest, NewRectangularGridIsRefusedUntilItHasCalculationAndPoints) {
  const auto fresh = *host.project->Grids()->Add();
  ASSERT_TRUE(fresh->Type(hv::hvRectangularGrid).ok());
  const auto before = hvtest::Stream(*fresh);
  hvtest::ScriptedModalRun run;
  run.Answer("frmGridProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGridProperties&>(d);
               GridDialogModel& m = dialog.Model();
               hvtest::SavePicture(d, "grid_properties_new.png");
               presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
               dialog.cmdOk->click();
               EXPECT_EQ(Told(), "No calculation code defined");
               EXPECT_EQ(d.focusWidget(), dialog.chkCalculation[0]);
               EXPECT_EQ(d.result(), 0);
               m.chkCalculation[0].Set(true);
               presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
               dialog.cmdOk->click();
               EXPECT_EQ(Told(), "Count X: No points defined");
               EXPECT_EQ(CaptionOf(d.focusWidget()), "Count X");
               EXPECT_EQ(hvtest::Stream(*fresh), before);
               EXPECT_EQ(d.result(), 0);
               for (int row = 0; row < 2; ++row) {
                 m.txtCount[row].Write(3);
                 m.txtSpace[row].Write(5.0);
               }
               dialog.cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGridProperties(fresh->ID()), QDialog::Accepted);
  EXPECT_EQ(fresh->Type(), hv::hvRectangularGrid);
  EXPECT_EQ(fresh->Calculation_(), int(hv::hvIlluminance));
  EXPECT_EQ(fresh->CountX().value(), 3);
  EXPECT_EQ(fresh->CountY().value(), 3);
  EXPECT_FLOAT_EQ(fresh->SpaceX().value(), 5.0f);
  EXPECT_FLOAT_EQ(fresh->SpaceY().value(), 5.0f);
}

// The dimension rule on a fresh model: the option marked, then the writes.
TEST(GridDimensionRule, CountSpacingAndSizeFollowTheDerivedField) {
  struct Case {
    const char* name;
    int option;  // -1: none marked (size derived)
    std::vector<std::pair<char, double>> writes;  // 'n' count, 's' spacing, 'L' size of row X
    std::optional<double> n, s, size;
  };
  const std::optional<double> empty;
  for (const Case& c : {
           Case{"size from count and spacing", -1, {{'n', 11}, {'s', 2.5}}, 11, 2.5, 25},
           Case{"count 1 empties the size", -1, {{'s', 2.5}, {'n', 1}}, 1, 2.5, empty},
           Case{"spacing 0 empties the size", -1, {{'n', 11}, {'s', 0}}, 11, 0, empty},
           Case{"spacing from size and count", 1, {{'L', 10}, {'n', 5}}, 5, 2.5, 10},
           Case{"count 0 empties the spacing", 1, {{'L', 10}, {'n', 0}}, 0, empty, 10},
           Case{"size 0 empties the spacing", 1, {{'n', 5}, {'L', 0}}, 5, empty, 0},
           Case{"spacing typed: count then size", 0, {{'L', 10}, {'s', 3}}, 4, 3, 9},
           Case{"size typed: count, spacing and size again", 0, {{'s', 3}, {'L', 10}}, 4, 3.333, 9.999},
           Case{"a half count goes to the even neighbour", 0, {{'s', 2}, {'L', 5}}, 3, 2.5, 5},
           Case{"size below the spacing empties the count", 0, {{'s', 3}, {'L', 2}}, empty, 3, 2},
           Case{"a derived count beyond the field empties it", 0, {{'s', 0.001}, {'L', 900}}, empty, 0.001, 900},
           Case{"a derived spacing beyond the field empties it", 1, {{'n', 2}, {'L', 5000}}, 2, empty, 5000},
       }) {
    GridDialogModel m;
    m.ClickType(2);
    if (c.option >= 0) m.MarkLocked(c.option);
    for (const auto& [field, value] : c.writes) {
      auto& state = field == 'n' ? m.txtCount[0] : field == 's' ? m.txtSpace[0] : m.txtSize[0];
      state.Write(value);
    }
    EXPECT_EQ(m.txtCount[0].Value(), c.n) << c.name;
    EXPECT_EQ(m.txtSpace[0].Value(), c.s) << c.name;
    EXPECT_EQ(m.txtSize[0].Value(), c.size) << c.name;
  }
  // The option applies to row Y as well.
  GridDialogModel m;
  m.ClickType(2);
  m.MarkLocked(1);
  EXPECT_FALSE(m.txtSpace[1].enabled);
  m.txtCount[1].Write(3);
  m.txtSize[1].Write(8);
  EXPECT_EQ(m.txtSpace[1].Value(), 4.0);
}

TEST(GridDimensionRule, RoundingTakesHalvesToTheEvenNeighbour) {
  EXPECT_EQ(varizove::RoundEven(2.5), 2.0);
  EXPECT_EQ(varizove::RoundEven(3.5), 4.0);
  EXPECT_EQ(varizove::RoundEven(-2.5), -2.0);
  EXPECT_EQ(varizove::RoundEven3(1.0025), 1.002);
  EXPECT_EQ(varizove::RoundEven3(1.0035), 1.004);
  EXPECT_EQ(varizove::RoundEven3(3.33333), 3.333);
}

TEST_F(GridDialogTest, IleForcesItsTestGridAndStandsAlone) {
  auto dialog = Open(2);
  GridDialogModel& m = dialog->Model();
  m.chkCalculation[0].Set(false);
  EXPECT_TRUE(m.chkCalculation[6].enabled);
  m.chkCalculation[6].Set(true);
  EXPECT_TRUE(m.chkCalculation[6].value);
  EXPECT_EQ(m.txtCount[0].Value(), 5.0);
  EXPECT_EQ(m.txtCount[1].Value(), 3.0);
  for (int box = 0; box < 6; ++box) EXPECT_FALSE(m.chkCalculation[box].enabled) << box;
  EXPECT_TRUE(m.sections.ile);
  EXPECT_EQ(m.txtMF.Value(), 1.0);  // from the preview
  hvtest::SavePicture(*dialog, "grid_properties_ile.png");

  m.txtCount[0].Write(6);
  EXPECT_FALSE(m.chkCalculation[6].value);
  for (int box = 0; box < 6; ++box) EXPECT_TRUE(m.chkCalculation[box].enabled) << box;

  // On a linear grid the box does not stay checked.
  m.ClickType(1);
  m.chkCalculation[6].Set(true);
  EXPECT_FALSE(m.chkCalculation[6].value);

  // The ILE box takes a tick only while no other calculation is ticked: the
  // engine computes the test grid alone. Unchecking luminance while
  // illuminance stays checked leaves it disabled.
  m.ClickType(2);
  m.chkCalculation[0].Set(true);
  m.chkCalculation[1].Set(true);
  EXPECT_FALSE(m.chkCalculation[6].enabled);
  m.chkCalculation[1].Set(false);
  EXPECT_FALSE(m.chkCalculation[6].enabled);
  m.chkCalculation[0].Set(false);
  EXPECT_TRUE(m.chkCalculation[6].enabled);
}

// As a user meets it: a rectangular grid of illuminance opened, the ILE box
// cannot be ticked beside it (the engine would refuse the pair at Ok); with
// illuminance unticked it can, and Ok writes the test grid alone.
TEST_F(GridDialogTest, TheIleBoxTakesATickOnlyAlone) {
  hvtest::ScriptedModalRun run;
  run.Answer("frmGridProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGridProperties&>(d);
               ASSERT_TRUE(dialog.chkCalculation[0]->isChecked());
               EXPECT_FALSE(dialog.chkCalculation[GridDialogModel::kIle]->isEnabled());
               dialog.chkCalculation[1]->click();
               dialog.chkCalculation[0]->click();
               EXPECT_FALSE(dialog.chkCalculation[GridDialogModel::kIle]->isEnabled());
               dialog.chkCalculation[1]->click();
               ASSERT_TRUE(dialog.chkCalculation[GridDialogModel::kIle]->isEnabled());
               dialog.chkCalculation[GridDialogModel::kIle]->click();
               dialog.cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGridProperties(2), QDialog::Accepted);
  EXPECT_EQ(grids[1]->Calculation_(), int(hv::hvILE));
}

TEST_F(GridDialogTest, PicksWriteTheirFieldsOnlyOnSuccess) {
  hvtest::PickHost picks;
  auto dialog = Open(2);
  GridDialogModel& m = dialog->Model();
  m.txtCount[0].Write(6);
  picks.script.Click({12, 8, 0});
  picks.script.Click({2, 3, 0});
  dialog->PickPlus();
  EXPECT_EQ(m.txtStart[0].Value(), 2.0);
  EXPECT_EQ(m.txtStart[1].Value(), 3.0);
  EXPECT_EQ(m.txtSize[0].Value(), 10.0);
  EXPECT_EQ(m.txtSize[1].Value(), 5.0);
  EXPECT_EQ(m.txtSpace[0].Value(), 2.0);
  EXPECT_EQ(m.optLocked, 1);

  // An immediate right click changes nothing but marks the spacing option.
  auto again = Open(2);
  GridDialogModel& a = again->Model();
  picks.script.RightClick();
  again->PickPlus();
  EXPECT_EQ(a.optLocked, 1);
  EXPECT_EQ(a.txtSize[0].Value(), 18.0);
  EXPECT_EQ(a.txtStart[0].Value(), 0.0);

  // The start pick keeps Z.
  a.txtStart[2].Write(1.25);
  picks.script.Click({4, 5, 0});
  again->PickStart();
  EXPECT_EQ(a.txtStart[0].Value(), 4.0);
  EXPECT_EQ(a.txtStart[2].Value(), 1.25);

  // Circular extent: the distance less the offset, only when above 0.
  auto polar = Open(3);
  GridDialogModel& p = polar->Model();
  picks.script.Click({12.5, 0, 0});
  polar->PickPlus();
  EXPECT_EQ(p.txtSize[0].Value(), 10.0);
  picks.script.Click({2, 0, 0});
  polar->PickPlus();
  EXPECT_EQ(p.txtSize[0].Value(), 10.0);

  // Linear extent: the segment's start, length and whole-degree direction
  // (3-4-5 triangle: atan(4 / 3) is 53.13 degrees).
  auto linear = Open(2);
  GridDialogModel& l = linear->Model();
  l.ClickType(1);
  l.txtCount[0].Write(6);
  picks.script.Click({1, 2, 0});
  picks.script.Click({4, 6, 0});
  linear->PickPlus();
  EXPECT_EQ(l.txtStart[0].Value(), 1.0);
  EXPECT_EQ(l.txtStart[1].Value(), 2.0);
  EXPECT_EQ(l.txtSize[0].Value(), 5.0);
  EXPECT_EQ(l.txtSpace[0].Value(), 1.0);
  EXPECT_EQ(l.txtOrientation[0].Value(), 53.0);

  // The rotation of the rectangle about the start point (4, 5).
  picks.script.Click({4, 15, 0});
  again->PickAngle();
  EXPECT_NEAR(*a.txtOrientation[0].Value(), 90.0, 0.001);
  EXPECT_EQ(picks.lockDepth, 0);
}

TEST_F(GridDialogTest, DirectionsButtonHandsTheStartAndTextToTheDirectionsDialog) {
  auto dialog = Open(2);
  GridDialogModel& m = dialog->Model();
  m.chkCalculation[4].Set(true);
  m.txtStart[0].Write(3);
  m.txtDirections.Write("0; 90; ");
  hvtest::ScriptedModalRun run;
  float baseX = 0;
  QString handedIn;
  run.Answer("frmDirections", {[&](QDialog& d) {
               auto& directions = static_cast<varizove::FrmDirections&>(d);
               baseX = directions.x;
               handedIn = directions.List().Text();
               directions.txtDirection.Write(45);
               directions.Add();
               directions.Ok();
             }});
  run.Answer("frmDirections", {[](QDialog& d) {
               auto& directions = static_cast<varizove::FrmDirections&>(d);
               directions.List().Remove();
               directions.Cancel();
             }});
  dialog->EditDirections();
  EXPECT_EQ(baseX, 3.0f);
  EXPECT_EQ(handedIn, "0; 90; ");
  EXPECT_EQ(m.txtDirections.Text(), "0; 45; 90; ");
  dialog->EditDirections();
  EXPECT_EQ(m.txtDirections.Text(), "0; 45; 90; ");
}

// The real modal loops: the grid dialog steps aside for the directions
// dialog and its caller's modal show returns only on the grid dialog's Cancel.
TEST_F(GridDialogTest, DirectionsDialogRunsModallyWhileTheGridDialogStandsAside) {
  auto dialog = Open(2);
  dialog->Model().chkCalculation[4].Set(true);
  bool returned = false;
  // One step per showing: the grid dialog, the directions dialog, the grid
  // dialog again.
  hvtest::ModalSteps steps({
      [&] { dialog->cmdDirections->click(); },
      [&] {
        auto* directions = qobject_cast<varizove::FrmDirections*>(QApplication::activeModalWidget());
        ASSERT_NE(directions, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        directions->txtDirection.Write(90);
        directions->Add();
        directions->cmdOk->click();
      },
      [&] {
        EXPECT_FALSE(returned);
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdCancel->click();
      },
  });
  EXPECT_EQ(varizove::ShowModal(*dialog), QDialog::Rejected);
  returned = true;
  EXPECT_EQ(steps.Started(), 3u);
  EXPECT_EQ(dialog->Model().txtDirections.Text(), "0; 90; ");
}

TEST_F(GridDialogTest, FreeGridKeepsItsPointsAndCodes) {
  auto free = *host.project->Grids()->Add();
  ASSERT_TRUE(free->Type(hv::hvFreeGrid).ok());
  ASSERT_TRUE(free->AddPosition(-1, 1, 2, 0).ok());
  ASSERT_TRUE(free->AddPosition(-1, 4, 2, 0).ok());
  ASSERT_TRUE(free->Calculation(hv::hvIlluminance, true).ok());
  auto dialog = Open(free->ID());
  EXPECT_FALSE(dialog->Model().typeEnabled);
  EXPECT_EQ(dialog->Model().type, -1);
  EXPECT_FALSE(dialog->Model().sections.geometry);
  dialog->txtDescription->SetText("Free");
  dialog->Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(free->Type(), hv::hvFreeGrid);
  EXPECT_EQ(*free->Count(), 2);
  EXPECT_EQ(free->Calculation_(), hv::hvIlluminance);
  EXPECT_EQ(varizove::FromText(free->Description()), "Free");
}

TEST_F(GridDialogTest, ReflectionTableLooksUpQoOncePerChange) {
  ASSERT_TRUE(grids[1]->Calculation(hv::hvLuminance, true).ok());
  auto dialog = Open(2);
  GridDialogModel& m = dialog->Model();
  catalogue.lookups.clear();
  m.cboRTable.Write("C2");
  EXPECT_EQ(catalogue.lookups, QStringList({"C2"}));
  EXPECT_FLOAT_EQ(float(*m.txtQo.Value()), 0.1f);
  m.ClickRTable("C2");
  EXPECT_EQ(catalogue.lookups.size(), 2);
  m.cboRTable.Write("Unknown");
  EXPECT_EQ(m.txtQo.Value(), 0.0);
}

TEST_F(GridDialogTest, ShownThroughTheModalRunAndPictured) {
  ASSERT_TRUE(grids[1]->Calculation(hv::hvLuminance, true).ok());
  hvtest::ScriptedModalRun run;
  run.Answer("frmGridProperties", {[](QDialog& d) {
               hvtest::SavePicture(d, "grid_properties_rectangular.png");
               static_cast<FrmGridProperties&>(d).Cancel();
             }});
  run.Answer("frmGridProperties", {[](QDialog& d) {
               hvtest::SavePicture(d, "grid_properties_polar.png");
               static_cast<FrmGridProperties&>(d).Ok();
             }});
  const auto before = hvtest::Stream(*grids[1]);
  EXPECT_EQ(varizove::ShowGridProperties(2), QDialog::Rejected);
  EXPECT_EQ(hvtest::Stream(*grids[1]), before);
  EXPECT_EQ(varizove::ShowGridProperties(3), QDialog::Accepted);
}

// What the user types into a number field is never turned into another
// number: Ok refuses a text the field cannot take, naming the field and its
// range, the field keeps the text and the focus, and the grid is unchanged.
TEST_F(GridDialogTest, OkRefusesANumberTheFieldCannotTakeByItsCaptionAndRange) {
  const struct {
    const char* typed;
    const char* told;
  } cases[] = {
      {"nan", "\u201Cnan\u201D is not accepted."},
      {"inf", "\u201Cinf\u201D is not accepted."},
      {"-inf", "\u201C-inf\u201D is not accepted."},
      {"1e308", "\u201C1e308\u201D is not accepted."},
      {"999999999999", "\u201C999999999999\u201D is not accepted."},
      {"", "An empty field is not accepted."},
      {"1,5", "\u201C1,5\u201D is not accepted."},
  };
  const QString range = QStringLiteral(" Type a number from 0.001 to 1000 with at most 3 decimals.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto before = hvtest::Stream(*grids[1]);
    hvtest::ScriptedModalRun run;
    run.Answer("frmGridProperties", {[&](QDialog& d) {
                 auto& dialog = static_cast<FrmGridProperties&>(d);
                 hv::widgets::DecimalField* spacingY = nullptr;
                 for (auto* field : d.findChildren<hv::widgets::DecimalField*>())
                   if (field->Caption() == "Spacing Y") spacingY = field;
                 ASSERT_NE(spacingY, nullptr);
                 EXPECT_EQ(spacingY->Text(), "1.500");
                 spacingY->setFocus();
                 spacingY->selectAll();
                 if (*c.typed) QTest::keyClicks(spacingY, c.typed);
                 else QTest::keyClick(spacingY, Qt::Key_Delete);
                 EXPECT_EQ(spacingY->Text(), c.typed);
                 presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                 QSignalSpy finished(&d, &QDialog::finished);
                 dialog.cmdOk->click();
                 EXPECT_EQ(finished.count(), 0);
                 QString told = QStringLiteral("Spacing Y: ") + QString::fromUtf8(c.told) + range;
                 if (QString(c.typed).contains(',')) told += QStringLiteral(" The decimal separator is \u201C.\u201D.");
                 EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, told);
                 EXPECT_EQ(d.focusWidget(), spacingY);
                 EXPECT_EQ(spacingY->Text(), c.typed);
                 EXPECT_EQ(hvtest::Stream(*grids[1]), before);
                 dialog.Cancel();
               }});
    EXPECT_EQ(varizove::ShowGridProperties(2), QDialog::Rejected);
    EXPECT_EQ(hvtest::Stream(*grids[1]), before);
  }

  // Mended, the number typed is the number written.
  hvtest::ScriptedModalRun run;
  run.Answer("frmGridProperties", {[&](QDialog& d) {
               for (auto* field : d.findChildren<hv::widgets::DecimalField*>()) {
                 if (field->Caption() != "Spacing Y") continue;
                 field->setFocus();
                 field->selectAll();
                 QTest::keyClicks(field, "2.25");
               }
               static_cast<FrmGridProperties&>(d).cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGridProperties(2), QDialog::Accepted);
  EXPECT_EQ(grids[1]->SpaceY().value_or(0), 2.25f);
}

// Each type opens its help page, which names every caption the dialog shows
// for that type (luminance ticked, so that the observer and the road surface
// show), and every number of a field opens a page.
TEST_F(GridDialogTest, EveryTypeHasItsHelpPage) {
  for (const int type : {0, 1, 2, 3}) {
    auto dialog = Open(1);
    if (type != 0) {
      dialog->Model().ClickType(type);
      dialog->Model().chkCalculation[1].Set(true);
    }
    SCOPED_TRACE(type);
    hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId());
  }
}

// Each field at each end of what it takes, on a rectangular grid with every
// section shown, a polar grid and the ILE test grid: the grid takes it or the
// refusal says why. The scale of text starts above 0, which the grid cannot
// draw, and says so when 0 is typed.
TEST_F(GridDialogTest, EveryNumberAFieldTakesIsWrittenOrRefusedWithAReason) {
  struct Case {
    std::int32_t id;
    std::vector<int> ticked;  // calculation boxes clicked on
  };
  for (const Case& c : {Case{2, {1, 2, 3, 4, 5}}, Case{3, {}}, Case{2, {0, GridDialogModel::kIle}}}) {
    SCOPED_TRACE(c.id);
    auto dialog = Open(c.id);
    dialog->show();
    for (const int box : c.ticked) dialog->chkCalculation[std::size_t(box)]->click();
    const QStringList tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(*dialog, *dialog->cmdApply);
    EXPECT_TRUE(tried.contains("Scale of text")) << tried.join(", ").toStdString();
  }
  const auto before = hvtest::Stream(*grids[1]);
  auto dialog = Open(2);
  dialog->show();
  hv::widgets::NumberField* scale = nullptr;
  for (auto* field : dialog->findChildren<hv::widgets::NumberField*>())
    if (field->Caption() == "Scale of text") scale = field;
  ASSERT_NE(scale, nullptr);
  hvtest::TypeOver(scale, "0");
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->cmdOk->click();
  const QString told = Told();
  EXPECT_TRUE(told.startsWith("Scale of text: \u201C0\u201D is not accepted.")) << told.toStdString();
  EXPECT_TRUE(told.contains("0.01")) << told.toStdString();
  EXPECT_EQ(hvtest::Stream(*grids[1]), before);
  hvtest::TypeOver(scale, "0.01");
  dialog->cmdOk->click();
  EXPECT_FLOAT_EQ(grids[1]->ScaleOfLabel(), 0.01f);
}

// Every text a field of a rectangular or a polar grid cannot take (a word,
// outside its range, 1e308, nan...) is refused by Ok by its caption with the
// focus in the field; the grid, the tree and the drawing stay as they were.
TEST_F(GridDialogTest, OkRefusesEveryTextAFieldCannotTake) {
  struct Case {
    std::int32_t id;
    // The ILE test grid ticked: its maintenance factor and point beneath the
    // luminaire are tried (a count typed unticks the test grid, and hides them).
    bool ile;
  };
  for (const Case c : {Case{2, false}, Case{3, false}, Case{2, true}}) {
    SCOPED_TRACE(c.id);
    SCOPED_TRACE(c.ile);
    const auto before = hvtest::Stream(*grids[std::size_t(c.id - 1)]);
    auto dialog = Open(c.id);
    dialog->show();
    if (c.ile) {
      dialog->chkCalculation[0]->click();
      dialog->chkCalculation[GridDialogModel::kIle]->click();
      ASSERT_TRUE(dialog->secILE->isVisible());
    }
    const QStringList tried = hvtest::ExpectOkRefusesEveryText(
        *dialog, *dialog->cmdOk, presenter,
        [&] {
          EXPECT_EQ(hvtest::Stream(*grids[std::size_t(c.id - 1)]), before);
          EXPECT_TRUE(host.calls.isEmpty());
        },
        c.ile ? dialog->secILE : nullptr);
    EXPECT_GE(tried.size(), 4) << tried.join(", ").toStdString();
    if (c.ile) {
      EXPECT_EQ(tried, (QStringList{"MF", "X", "Y", "Z"}));
    }
  }
}

// The ILE test grid's maintenance factor typed as a word or above 1 is
// refused by its caption and range before anything is written; a factor it
// takes is the one written.
TEST_F(GridDialogTest, TheIleMaintenanceFactorIsRefusedByItsCaptionAndRange) {
  const auto before = hvtest::Stream(*grids[1]);
  hvtest::ScriptedModalRun run;
  run.Answer("frmGridProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGridProperties&>(d);
               dialog.chkCalculation[0]->click();
               dialog.chkCalculation[GridDialogModel::kIle]->click();
               hv::widgets::NumberField* mf = nullptr;
               for (auto* field : d.findChildren<hv::widgets::NumberField*>())
                 if (field->Caption() == "MF") mf = field;
               ASSERT_NE(mf, nullptr);
               for (const char* typed : {"abc", "1.5", "-0.1", "0"}) {
                 hvtest::TypeOver(mf, typed);
                 presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                 dialog.cmdOk->click();
                 EXPECT_EQ(Told(), QStringLiteral("MF: \u201C%1\u201D is not accepted. Type a number from 0.01 to 1 "
                                                  "with at most 2 decimals.")
                                       .arg(typed));
                 EXPECT_EQ(d.focusWidget(), mf);
                 EXPECT_EQ(d.result(), 0);
                 EXPECT_EQ(hvtest::Stream(*grids[1]), before);
               }
               hvtest::TypeOver(mf, "0.75");
               dialog.cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGridProperties(2), QDialog::Accepted);
  EXPECT_TRUE(grids[1]->Calculation(hv::hvILE).value_or(false));
  EXPECT_FLOAT_EQ(grids[1]->MF().value_or(0), 0.75f);
}

}  // namespace
