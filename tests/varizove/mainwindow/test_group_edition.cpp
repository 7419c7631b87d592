// The group-edition bar: the aiming of placed luminaires, the readiness of
// the placement modes, the fields' key filters, moves and completion, the
// report bar's page field, placement runs answered by scripted picks in the
// design view, the choice of the luminaire and the pick of the origin.
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QToolBar>
#include <QtTest/QTest>

#include "engine/photometry/fixture.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "object_commands_fixture.h"
#include "platform/cad/interaction.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/key_codes.h"
#include "selection/matrix_browser.h"
#include "support/format_folder.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/mainwindow/group_edition_model.h"

namespace {

namespace ge = varizove::groupedition;
using hv::cad::ScriptedPickSource;
using hv::cad::Vec3;
using hvtest::ObjectCommandsTest;

const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(Aiming, AzimuthsCountClockwiseFromY) {
  struct Case {
    float xt, yt, azimuth;
  };
  // From the origin, 5 away along each axis.
  for (const Case& c : {Case{0, 5, 0}, Case{5, 0, 90}, Case{0, -5, 180}, Case{-5, 0, 270}})
    EXPECT_EQ(ge::AimAt(0, 0, 10, c.xt, c.yt).azimuth, c.azimuth) << c.xt << "," << c.yt;
  // The same seen from another origin.
  EXPECT_EQ(ge::AimAt(3, -2, 10, 3, 7).azimuth, 0);
  // An aiming point on the origin: straight down, the direction 0 (azimuth 90).
  EXPECT_EQ(ge::AimAt(3, -2, 10, 3, -2).azimuth, 90);
  EXPECT_EQ(ge::AimAt(3, -2, 10, 3, -2).inclination, 0);
  // 90 - 90.4 + 360 = 359.6: 360, not 0; halves go to the even degree.
  EXPECT_EQ(ge::AzimuthOfDirection(90.4f), 360);
  EXPECT_EQ(ge::AzimuthOfDirection(89.5f), 0);  // 0.5
  EXPECT_EQ(ge::AzimuthOfDirection(88.5f), 2);  // 1.5
  EXPECT_EQ(ge::AzimuthOfDirection(270), 180);
}

TEST(Aiming, InclinationsFromTheMountingHeight) {
  struct Case {
    float height, xt, yt, inclination;
  };
  const Case cases[] = {
      {0, 3, 4, 90},     // level with the ground
      {10, 6, 8, 45},    // d = 10
      {8, 0, 10, 51},    // atan(10 / 8) = 51.34
      {8, 6, 0, 37},     // atan(6 / 8) = 36.87
      {-5, 10, 0, 117},  // below the ground: 180 - atan(10 / 5) = 116.57
  };
  for (const Case& c : cases) EXPECT_EQ(ge::AimAt(0, 0, c.height, c.xt, c.yt).inclination, c.inclination) << c.height;
}

TEST(BarFields, PlacementReadiness) {
  struct Case {
    const char* mode;
    ge::BarTexts texts;
    bool ready;
  };
  const ge::BarTexts all{"Lantern", "1", "2", "8", "10"};
  const Case cases[] = {
      {"FFR", all, true},
      {"FFI", all, true},
      {"FR", all, true},
      {"FI", all, true},
      {"FX", all, false},
      {"FFR", {"Lantern", "1", "2", "8", ""}, false},
      {"FFI", {"Lantern", "1", "2", "8", ""}, true},
      {"FFI", {"Lantern", "", "2", "8", ""}, false},
      {"FI", {"Lantern", "", "", "8", ""}, true},
      {"FR", {"Lantern", "", "", "8", ""}, false},
      {"FI", {"", "1", "2", "8", "10"}, false},
      {"FI", {"Lantern", "1", "2", "", "10"}, false},
      {"FR", {"Lantern", "-", "", "8", "10"}, false},  // X unused but not a number
      {"FI", {"Lantern", "", "", " ", ""}, false},     // blanks fill but do not convert
      {"FI", {" ", "", "", "-8.5", ""}, true},
      // Every filled number field must hold a text its field takes, the
      // inclination's included.
      {"FR", {"Lantern", "", "", "8", "abc"}, false},
      {"FR", {"Lantern", "", "", "8", "12.0"}, true},
      {"FR", {"Lantern", "", "", "8", "12.5"}, false},
      {"FR", {"Lantern", "", "", "8", "361"}, false},
      {"FI", {"Lantern", "nan", "", "8", ""}, false},
      {"FI", {"Lantern", "", "1e308", "8", ""}, false},
      {"FI", {"Lantern", "", "", "999999999999", ""}, false},
      {"FI", {"Lantern", "", "", "-inf", ""}, false},
      {"FI", {"Lantern", "", "", "8.1234", ""}, false},
      {"FI", {"Lantern", "", "", "8,5", ""}, false},
      {"FI", {"Lantern", "", "", "-1000000", ""}, true},
      {"FI", {"Lantern", "", "", "1000000.001", ""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ge::PlacementReady(c.mode, c.texts, "."), c.ready)
        << c.mode << " [" << c.texts.fixture.toStdString() << "|" << c.texts.x.toStdString() << "|"
        << c.texts.y.toStdString() << "|" << c.texts.z.toStdString() << "|" << c.texts.inclination.toStdString() << "]";
  }
}

TEST(BarFields, TypedCharacters) {
  struct Case {
    const char* tool;
    const char* text;
    char typed;
    const char* decimal;
    bool passes, beeps;
  };
  // The number fields drop nothing typed (the input is judged when it ends);
  // the luminaire field takes nothing, without a sound.
  const Case cases[] = {
      {"ID_X", "", '-', ".", true, false},
      {"ID_X", "-1", '-', ".", true, false},
      {"ID_Y", "1.5", '.', ".", true, false},
      {"ID_Z", "1", ',', ".", true, false},
      {"ID_Z", "1", 'e', ".", true, false},
      {"ID_Z", "", 'n', ".", true, false},
      {"ID_Z", "1", '\b', ".", true, false},
      {"ID_Inclination", "1", '.', ".", true, false},
      {"ID_Inclination", "", '-', ".", true, false},
      {"ID_Fixture", "", 'a', ".", false, false},
      {"ID_Fixture", "", '7', ".", false, false},
      {"ID_Pages", "", 'a', ".", true, false},  // not one of the bar's fields
  };
  for (const Case& c : cases) {
    const ge::Typed typed = ge::FilterTyped(c.tool, c.text, c.typed, c.decimal);
    EXPECT_EQ(typed.code, c.passes ? c.typed : 0) << c.tool << " '" << c.text << "' + " << c.typed;
    EXPECT_EQ(typed.beep, c.beeps) << c.tool << " '" << c.text << "' + " << c.typed;
  }
  EXPECT_EQ(ge::FilterTyped("ID_X", "", 0, ".").code, 0);
}

TEST(BarFields, CompletionAndPages) {
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  struct Case {
    const char* tool;
    const char* text;
    const QLocale& locale;
    std::optional<QString> shown;
  };
  const Case cases[] = {
      {"ID_Z", "7", english, QString("7.000")},
      {"ID_Z", "7", kGerman, QString("7,000")},
      {"ID_Z", "7,5", kGerman, QString("7,500")},
      {"ID_X", "-12.345", english, QString("-12.345")},
      {"ID_Y", " 3 ", english, QString("3.000")},
      // A text the field does not take stays as typed, never another number.
      {"ID_X", "-12.3456", english, QString("-12.3456")},
      {"ID_X", "-", english, QString("-")},
      {"ID_X", "1-2", english, QString("1-2")},
      {"ID_Z", "1e308", english, QString("1e308")},
      {"ID_Z", "7.5", kGerman, QString("7.5")},
      {"ID_Inclination", "12.5", english, QString("12.5")},
      {"ID_Inclination", "12.0", english, QString("12.0")},
      {"ID_Y", "   ", english, QString("   ")},  // blanks alone stay
      {"ID_Y", "", english, QString("")},
      {"ID_Inclination", "12", english, QString("12.0")},
      {"ID_Inclination", "7", kGerman, QString("7,0")},
      {"ID_Fixture", "7", english, std::nullopt},
      {"ID_Template", "7", english, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ge::CompletedText(c.tool, c.text, c.locale), c.shown) << c.tool << " '" << c.text << "'";

  const std::pair<const char*, std::optional<std::int32_t>> pages[] = {
      {"0", 1}, {"-3", 1}, {"5", 5}, {"40", 12}, {"2.5", 2}, {"3.5", 4}, {"a", std::nullopt}, {"4/12", std::nullopt}};
  for (const auto& [text, page] : pages) EXPECT_EQ(ge::RequestedPage(text, 12, "."), page) << text;
}

TEST(BarFields, RefusalsNameTheFieldAndWhatItTakes) {
  const QString position = " Type a number from -1000000 to 1000000 with at most 3 decimals.";
  const QString degrees = " Type a whole number from 0 to 360.";
  struct Case {
    const char* tool;
    const char* text;
    const char* decimal;
    std::optional<QString> refusal;  // after "Field: "
  };
  const Case cases[] = {
      {"ID_X", "nan", ".", "\u201Cnan\u201D is not accepted." + position},
      {"ID_Y", "inf", ".", "\u201Cinf\u201D is not accepted." + position},
      {"ID_Z", "-inf", ".", "\u201C-inf\u201D is not accepted." + position},
      {"ID_Z", "1e308", ".", "\u201C1e308\u201D is not accepted." + position},
      {"ID_Z", "999999999999", ".", "\u201C999999999999\u201D is not accepted." + position},
      {"ID_Z", "7,5", ".", "\u201C7,5\u201D is not accepted." + position + " The decimal separator is \u201C.\u201D."},
      {"ID_Z", "7.5", ",", "\u201C7.5\u201D is not accepted." + position + " The decimal separator is \u201C,\u201D."},
      {"ID_Inclination", "nan", ".", "\u201Cnan\u201D is not accepted." + degrees},
      {"ID_Inclination", "12.5", ".", "\u201C12.5\u201D is not accepted." + degrees},
      {"ID_Inclination", "-5", ".", "\u201C-5\u201D is not accepted." + degrees},
      {"ID_Inclination", "999999999999", ".", "\u201C999999999999\u201D is not accepted." + degrees},
      // Taken, empty, or not a number field: nothing to say.
      {"ID_Z", "7.5", ".", std::nullopt},
      {"ID_Z", "", ".", std::nullopt},
      {"ID_Z", "  ", ".", std::nullopt},
      {"ID_Inclination", "12.0", ".", std::nullopt},
      {"ID_Pages", "x", ".", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto refusal = ge::BarRefusal(c.tool, "Field", c.text, c.decimal);
    EXPECT_EQ(refusal, c.refusal ? std::optional<QString>("Field: " + *c.refusal) : std::nullopt)
        << c.tool << " '" << c.text << "'";
    EXPECT_EQ(ge::BarNumber(c.tool, c.text, c.decimal).has_value(), !c.refusal && QString(c.text).trimmed() != "" &&
                                                                         QString(c.tool) != "ID_Pages")
        << c.tool << " '" << c.text << "'";
  }
  EXPECT_EQ(ge::BarNumber("ID_Z", " -7.25 ", "."), -7.25);
  EXPECT_EQ(ge::BarNumber("ID_Inclination", "12.0", "."), 12.0);
}

struct GroupEdition : ObjectCommandsTest {
  GroupEdition() : view(w.Children().design->vdDesign()->GetInteraction()), script(view.GetView()) {
    view.Source(&script);
  }
  ~GroupEdition() override { view.Source(nullptr); }

  QString Field(const char* tool) { return w.ToolEditText("ID_GroupEdition", tool); }
  void SetField(const char* tool, const QString& text) { w.ToolEditText("ID_GroupEdition", tool, text); }
  std::shared_ptr<hv::GroupsLuminaires> Groups(std::int32_t cfg) {
    return w.CurrentProject()->Configurations()->ItemFromID(cfg).value()->GroupsLuminaires();
  }
  // A project with one configuration holding one group, drawn, that
  // configuration the active one.
  void OneConfiguration() {
    auto cfg = w.CurrentProject()->Configurations()->Add().value();
    ASSERT_TRUE(cfg->GroupsLuminaires()->Add().value()->Type(hv::hvSingleGroup).ok());
    Fill();
    ASSERT_EQ(w.CadLink()->IDCfg(), 1);
  }
  std::size_t Beeps() {
    std::size_t n = 0;
    for (const auto& request : presenter_.Requests()) n += std::holds_alternative<hv::testing::BeepRequest>(request);
    return n;
  }

  hv::cad::Interaction& view;
  ScriptedPickSource script;
};

TEST_F(GroupEdition, KeysTypedInTheFieldsAreFiltered) {
  OneConfiguration();
  auto* x = w.findChild<QLineEdit*>("ID_X");
  ASSERT_TRUE(x);
  // Typed into the toolbar's field: nothing is dropped.
  QTest::keyClicks(x, "-7-a.5");
  EXPECT_EQ(Field("ID_X"), "-7-a.5");
  EXPECT_EQ(Beeps(), 0u);

  int code = 'k';
  w.EditToolKeyPress("ID_GroupEdition", "ID_Fixture", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Beeps(), 0u);  // no sound for the fixture field
  for (int key : {hv::widgets::key::Insert, hv::widgets::key::Delete}) {
    code = key;
    w.EditToolKeyDown("ID_GroupEdition", "ID_Fixture", code, 0);
    EXPECT_EQ(code, 0);
  }
  code = hv::widgets::key::Delete;
  w.EditToolKeyDown("ID_GroupEdition", "ID_X", code, 0);
  EXPECT_EQ(code, hv::widgets::key::Delete);
}

TEST_F(GroupEdition, ArrowsMoveToEnabledFieldsAfterTheCompletion) {
  OneConfiguration();
  SetField("ID_X", "7");
  ASSERT_TRUE(w.tlbMain().SetSelection("ID_GroupEdition", "ID_X", 1, 0).ok());
  // A disabled neighbour: the key stays and nothing is completed.
  w.ToolEnabled("ID_Y", false);
  int code = hv::widgets::key::Right;
  w.EditToolKeyDown("ID_GroupEdition", "ID_X", code, 0);
  EXPECT_EQ(code, hv::widgets::key::Right);
  EXPECT_EQ(Field("ID_X"), "7");

  w.ToolEnabled("ID_Y", true);
  w.EditToolKeyDown("ID_GroupEdition", "ID_X", code, 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Field("ID_X"), "7.000");

  // Not at the start: the caret moves within the field.
  SetField("ID_Y", "12");
  ASSERT_TRUE(w.tlbMain().SetSelection("ID_GroupEdition", "ID_Y", 1, 0).ok());
  code = hv::widgets::key::Left;
  w.EditToolKeyDown("ID_GroupEdition", "ID_Y", code, 0);
  EXPECT_EQ(code, hv::widgets::key::Left);
  ASSERT_TRUE(w.tlbMain().SetSelection("ID_GroupEdition", "ID_Y", 0, 0).ok());
  w.EditToolKeyDown("ID_GroupEdition", "ID_Y", code, 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Field("ID_Y"), "12.000");
  // Nothing beyond the ends of the bar.
  code = hv::widgets::key::Left;
  w.EditToolKeyDown("ID_GroupEdition", "ID_Fixture", code, 0);
  EXPECT_EQ(code, hv::widgets::key::Left);
}

TEST_F(GroupEdition, TheCompletionUsesTheUsersDecimalMark) {
  OneConfiguration();
  const QLocale before;
  QLocale::setDefault(kGerman);
  SetField("ID_Z", "7,5");
  w.EditToolInputEnded("ID_GroupEdition", "ID_Z");
  EXPECT_EQ(Field("ID_Z"), "7,500");
  QLocale::setDefault(before);
  SetField("ID_Z", "-");
  w.EditToolInputEnded("ID_GroupEdition", "ID_Z");
  EXPECT_EQ(Field("ID_Z"), "-");
}

// Every text the bar's number fields do not take, typed into the real
// toolbar fields and ended with Enter: the text stays as typed, the status
// bar names the field and what it takes with a beep, the placement tools stay
// disabled, and the next keystroke clears the message.
TEST_F(GroupEdition, TextsTheNumberFieldsRefuseStayAsTyped) {
  OneConfiguration();
  const QString position = " Type a number from -1000000 to 1000000 with at most 3 decimals.";
  const QString degrees = " Type a whole number from 0 to 360.";
  const struct {
    const char* tool;
    const char* caption;
    const QString& takes;
  } fields[] = {{"ID_X", "X", position}, {"ID_Y", "Y", position}, {"ID_Z", "Height", position},
                {"ID_Inclination", "Inclination", degrees}};
  const struct {
    const char* typed;
    const char* hint;
  } texts[] = {{"nan", ""}, {"inf", ""}, {"-inf", ""}, {"1e308", ""}, {"999999999999", ""},
               {"7,5", " The decimal separator is \u201C.\u201D."}};
  for (const auto& field : fields) {
    auto* edit = w.findChild<QLineEdit*>(field.tool);
    ASSERT_TRUE(edit) << field.tool;
    for (const auto& text : texts) {
      SCOPED_TRACE(std::string(field.tool) + " " + text.typed);
      SetField("ID_X", "1");
      SetField("ID_Y", "2");
      SetField("ID_Z", "8");
      SetField("ID_Inclination", "10");
      SetField("ID_Fixture", "Lantern");
      for (const auto& tool : ge::kPlacementTools) EXPECT_TRUE(w.ToolEnabled(tool.tool)) << tool.tool;
      SetField(field.tool, "");
      edit->setFocus();
      const std::size_t beeps = Beeps();
      QTest::keyClicks(edit, text.typed);
      QTest::keyClick(edit, Qt::Key_Return);
      EXPECT_EQ(Field(field.tool), QString::fromLatin1(text.typed));
      EXPECT_EQ(Status(), QString::fromUtf8(field.caption) + ": \u201C" + text.typed + "\u201D is not accepted." +
                              field.takes + (&field.takes == &degrees ? QString() : QString::fromUtf8(text.hint)));
      EXPECT_EQ(Beeps(), beeps + 1);
      // A filled field that holds no number it takes holds every mode back.
      for (const auto& tool : ge::kPlacementTools) EXPECT_FALSE(w.ToolEnabled(tool.tool)) << tool.tool;
      QTest::keyClick(edit, Qt::Key_Backspace);
      EXPECT_EQ(Status(), "");
    }
  }
  // An emptied field says nothing: it only leaves the modes that need it disabled.
  SetField("ID_Z", "");
  auto* z = w.findChild<QLineEdit*>("ID_Z");
  z->setFocus();
  QTest::keyClick(z, Qt::Key_Return);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Field("ID_Z"), "");
}

hv::report::ReportPtr<> TwelvePages() {
  auto report = hv::report::CreateReport<hv::report::Report>(QStringLiteral("rptPages"));
  hv::report::Band& detail = report->AddBand(hv::report::BandKind::Detail, QStringLiteral("Detail"), 4000);
  detail.SetNewPage(hv::report::NewPage::Before);
  auto row = std::make_shared<int>(0);
  report->events.fetchData = [row](bool& end) {
    end = *row >= 12;
    if (!end) ++*row;
  };
  return report;
}

TEST_F(GroupEdition, ThePageFieldGoesToThePageAskedFor) {
  hv::report::ReportViewer& viewer = w.Children().report->vwReport();
  viewer.SetReport(TwelvePages());
  QCoreApplication::processEvents();
  ASSERT_EQ(viewer.PageCount(), 12);
  const auto enter = [&](const char* text) {
    w.ToolEditText("ID_Report", "ID_Pages", text);
    w.EditToolInputEnded("ID_Report", "ID_Pages");
    return w.ToolEditText("ID_Report", "ID_Pages");
  };
  EXPECT_EQ(enter("0"), "1/12");
  EXPECT_EQ(viewer.CurrentPage(), 0);
  EXPECT_EQ(enter("40"), "12/12");
  EXPECT_EQ(viewer.CurrentPage(), 11);
  EXPECT_EQ(enter("5"), "5/12");
  EXPECT_EQ(viewer.CurrentPage(), 4);
  EXPECT_EQ(enter("x"), "5/12");
  EXPECT_EQ(viewer.CurrentPage(), 4);
}

TEST_F(GroupEdition, AFreeOriginRunAddsOneSingleGroupPerPick) {
  OneConfiguration();
  SetField("ID_Fixture", "Lantern");
  SetField("ID_Z", "8");
  ASSERT_TRUE(w.ToolEnabled("ID_FixtureImpact"));
  QString selectedBetween;
  bool drawnBetween = false;
  int lockBetween = -1;
  script.Click({1, 2, 0});
  script.Click({1, 12, 0});  // along +y, 10 away
  script.Then([&] {
    selectedBetween = SelectedKey();
    drawnBetween = DrawnSelected("GRP_1#2");
    lockBetween = w.LockDepth();
  });
  script.Click({5.5, -3.25, 0});
  script.Click({11.5, -3.25, 0});  // along +x, 6 away
  script.RightClick();
  Run("ID_FixtureImpact");

  EXPECT_EQ(selectedBetween, "GRP_1#2");
  EXPECT_TRUE(drawnBetween);
  EXPECT_EQ(lockBetween, 1);
  EXPECT_EQ(ChildKeys("GRPS_1"), QStringList({"GRP_1#1", "GRP_1#2", "GRP_1#3"}));
  EXPECT_EQ(SelectedKey(), "GRP_1#3");
  EXPECT_TRUE(DrawnSelected("GRP_1#3"));
  struct Expected {
    int id;
    float x, y, azimuth, inclination;
  };
  for (const Expected& e : {Expected{2, 1, 2, 0, 51}, Expected{3, 5.5f, -3.25f, 90, 37}}) {
    SCOPED_TRACE(e.id);
    const auto group = Groups(1)->ItemFromID(e.id).value();
    EXPECT_EQ(group->Type(), hv::hvSingleGroup);
    const auto start = group->StartPoint().value();
    EXPECT_FLOAT_EQ(start->x(), e.x);
    EXPECT_FLOAT_EQ(start->y(), e.y);
    EXPECT_FLOAT_EQ(start->z(), 8);
    const auto fixture = group->Fixture().value();
    EXPECT_FLOAT_EQ(fixture->Azimuth(), e.azimuth);
    EXPECT_FLOAT_EQ(fixture->Inclination(), e.inclination);
  }
  EXPECT_EQ(Field("ID_X"), "5.500");
  EXPECT_EQ(Field("ID_Y"), "-3.250");
  EXPECT_EQ(w.LockDepth(), 0);
  EXPECT_TRUE(w.ToolEnabled("ID_FixtureImpact"));
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(Status(), "");
}

TEST_F(GroupEdition, AFixedOriginRotationTakesTheInclinationField) {
  OneConfiguration();
  SetField("ID_Fixture", "Lantern");
  SetField("ID_X", "2");
  SetField("ID_Y", "3");
  SetField("ID_Z", "10");
  SetField("ID_Inclination", "12.0");
  script.Click({2, 13, 0});  // straight along +y from the origin
  script.RightClick();
  Run("ID_FixedFixtureRotation");
  const auto group = Groups(1)->ItemFromID(2).value();
  const auto start = group->StartPoint().value();
  EXPECT_FLOAT_EQ(start->x(), 2);
  EXPECT_FLOAT_EQ(start->y(), 3);
  EXPECT_FLOAT_EQ(group->Fixture().value()->Azimuth(), 0);
  EXPECT_FLOAT_EQ(group->Fixture().value()->Inclination(), 12);
  EXPECT_EQ(w.LockDepth(), 0);
}

TEST_F(GroupEdition, RunsThatEndEarly) {
  // No active configuration: nothing locked, nothing picked.
  Fill();
  SetField("ID_Z", "8");
  script.RightClick();
  Run("ID_FixtureImpact");
  EXPECT_EQ(script.Remaining(), 1u);
  EXPECT_EQ(w.LockDepth(), 0);

  // The right click still queued answers the first pick.
  w.InstallProject(hv::Project::Create());
  OneConfiguration();
  Run("ID_FixtureImpact");
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(Groups(1)->Count(), 1);
  EXPECT_EQ(w.LockDepth(), 0);

  // A failure at the second pick keeps the first group and reaches the dispatcher.
  script.Click({0, 0, 0});
  script.Click({0, 5, 0});
  script.Then([] { throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL), "The view went away"); });
  script.Click({1, 1, 0});
  Run("ID_FixtureImpact");
  EXPECT_EQ(Groups(1)->Count(), 2);
  EXPECT_TRUE(Drawn("GRP_1#2"));
  EXPECT_EQ(w.LockDepth(), 0);
  EXPECT_TRUE(w.ToolEnabled("ID_NewProject"));
  EXPECT_TRUE(Status().contains("The view went away")) << Status().toStdString();
}

TEST_F(GroupEdition, TheChosenLuminaireNamesItselfInTheBar) {
  OneConfiguration();
  // The photometric files of the luminaires chosen: RL-400 a MAT table of the
  // catalogue, own.ies a file of the user's own.
  const hvtest::FormatFolder files(hv::hvMATFormat, {"RL-400.mat", "own.ies"});
  const std::string ownFile = files.Path("own.ies").string();
  std::vector<hv::selection::hvFixture> openedOn;
  std::optional<hv::selection::hvFixture> answer;
  Dialogs().ChooseMatrix = [&](varizove::vedEdiradur&, const hv::selection::hvFixture& current) {
    openedOn.push_back(current);
    return answer;
  };
  hv::selection::hvFixture catalogue;
  catalogue.ID = 12;
  catalogue.Number = "RL-400";
  catalogue.Filename = "ignored.ldt";
  catalogue.Description = "Road lantern";
  catalogue.Flux = 9000;
  catalogue.Wattage = 70;
  catalogue.Fmt = 1;
  answer = catalogue;
  Run("ID_FixtureSelect");
  const hv::Fixture& fixture = *w.GroupEditionFixture();
  EXPECT_EQ(openedOn.at(0).ID, 0);
  EXPECT_EQ(fixture.ID(), 12);
  EXPECT_EQ(fixture.StoredMatrix_(), hv::Text(u"RL-400"));
  EXPECT_FLOAT_EQ(fixture.Flux(), 9000);
  EXPECT_EQ(fixture.Wattage(), 70);
  EXPECT_EQ(Field("ID_Fixture"), "Road lantern (RL-400)");

  // The next choice opens on the current one; a file of the user's own
  // names itself by its description.
  hv::selection::hvFixture own;
  own.ID = -1;
  own.Filename = ownFile;
  own.Description = "Own file";
  own.Fmt = 3;
  answer = own;
  Run("ID_FixtureSelect");
  EXPECT_EQ(openedOn.at(1).ID, 12);
  EXPECT_EQ(openedOn.at(1).Number, "RL-400");
  EXPECT_EQ(openedOn.at(1).Description, "Road lantern");
  EXPECT_EQ(fixture.StoredFilename_(), hv::Text(hv::Utf8ToUtf16(ownFile)));
  EXPECT_EQ(Field("ID_Fixture"), "Own file");

  // Cancelled: nothing changes, but the placement tools are looked at again.
  SetField("ID_Z", "8");
  w.ToolEnabled("ID_FixtureImpact", false);
  answer.reset();
  Run("ID_FixtureSelect");
  EXPECT_EQ(fixture.ID(), -1);
  EXPECT_EQ(Field("ID_Fixture"), "Own file");
  EXPECT_TRUE(w.ToolEnabled("ID_FixtureImpact"));
}

// A catalogue luminaire whose MAT table is PL-7.mat.
hv::selection::hvFixture ParkLantern() {
  hv::selection::hvFixture record;
  record.ID = 7;
  record.Number = "PL-7";
  record.Description = "Park lantern";
  record.Fmt = hv::hvMATFormat;
  return record;
}

TEST_F(GroupEdition, TheChooserTakesOneRecordOnly) {
  OneConfiguration();
  const hvtest::FormatFolder files(hv::hvMATFormat, {"PL-7.mat"});
  hv::selection::hvFixture record = ParkLantern();
  // The chooser holds what the user chose when Select closes it.
  int records = 1;
  std::vector<int> openedWith;
  modal.answer = [&](QDialog& window) {
    auto& chooser = dynamic_cast<mdlGlobal::frmMatrixSelection&>(window);
    hv::selection::hvFixtures& fixtures = chooser.hvMatrix().Fixtures();
    openedWith.push_back(fixtures.Count());
    fixtures.RemoveAll();
    for (int i = 0; i < records; ++i) fixtures.Add(record);
    chooser.bSelect = true;
    return int(QDialog::Accepted);
  };
  Run("ID_FixtureSelect");
  EXPECT_EQ(w.GroupEditionFixture()->ID(), 7);
  EXPECT_EQ(Field("ID_Fixture"), "Park lantern (PL-7)");

  records = 2;
  record.ID = 8;
  Run("ID_FixtureSelect");
  EXPECT_EQ(w.GroupEditionFixture()->ID(), 7);
  EXPECT_EQ(Field("ID_Fixture"), "Park lantern (PL-7)");
  // Empty for the luminaire of ID 0, then opened on the chosen one.
  EXPECT_EQ(openedWith, std::vector<int>({0, 1}));
}

// A luminaire whose photometric file is not there is refused by name over the
// main window: the bar keeps its luminaire and its field, which has the focus.
TEST_F(GroupEdition, ALuminaireWithoutItsFileIsRefusedByNameAndTheBarKeepsItsOwn) {
  OneConfiguration();
  const hvtest::FormatFolder files(hv::hvMATFormat, {"PL-7.mat"});
  const hv::selection::hvFixture record = ParkLantern();
  std::optional<hv::selection::hvFixture> answer = record;
  Dialogs().ChooseMatrix = [&](varizove::vedEdiradur&, const hv::selection::hvFixture&) { return answer; };
  Run("ID_FixtureSelect");
  ASSERT_EQ(Field("ID_Fixture"), "Park lantern (PL-7)");

  hv::selection::hvFixture gone = record;
  gone.ID = 9;
  gone.Number = "GONE-9";
  gone.Description = "Bollard";
  answer = gone;
  // The bar as the user has it, shown, the focus in another of its fields.
  w.ToolbarVisible("ID_GroupEdition", true);
  w.show();
  auto* field = w.findChild<QLineEdit*>("ID_Fixture");
  ASSERT_TRUE(field);
  w.findChild<QLineEdit*>("ID_X")->setFocus();
  ASSERT_EQ(w.focusWidget(), w.findChild<QLineEdit*>("ID_X"));
  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  Run("ID_FixtureSelect");
  const auto& said = presenter_.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(said.text, QStringLiteral("Luminaire \"Bollard\" : The photometric file can't be found: %1")
                           .arg(QString::fromStdString(files.Path("GONE-9.mat").string())));
  EXPECT_EQ(said.title, mdlGlobal::BrandText(51));
  EXPECT_EQ(presenter_.Pending(), 0u);
  EXPECT_EQ(w.GroupEditionFixture()->ID(), 7);
  EXPECT_EQ(Field("ID_Fixture"), "Park lantern (PL-7)");
  EXPECT_EQ(w.focusWidget(), field);
}

TEST_F(GroupEdition, PickPointWritesTheOrigin) {
  OneConfiguration();
  SetField("ID_Fixture", "Lantern");
  SetField("ID_Z", "8");
  SetField("ID_Inclination", "5");
  script.Click({12.3456, -4, 0});
  Run("ID_PickPoint");
  EXPECT_EQ(Field("ID_X"), "12.346");
  EXPECT_EQ(Field("ID_Y"), "-4.000");
  EXPECT_TRUE(w.ToolEnabled("ID_FixedFixtureRotation"));
  EXPECT_EQ(w.LockDepth(), 0);

  script.RightClick();
  Run("ID_PickPoint");
  EXPECT_EQ(Field("ID_X"), "12.346");
  EXPECT_EQ(Field("ID_Y"), "-4.000");

  // The bar as a person sees it.
  w.ToolbarVisible("ID_GroupEdition", true);
  w.resize(1400, 600);
  w.show();
  QCoreApplication::processEvents();
  auto* bar = qobject_cast<QToolBar*>(w.tlbMain().BandWidget("ID_GroupEdition"));
  ASSERT_TRUE(bar);
  hvtest::SavePicture(*bar, "group_edition_bar.png");
}

}  // namespace
