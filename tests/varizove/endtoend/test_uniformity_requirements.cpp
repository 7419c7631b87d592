// Uniformity requirements through the real program: a Uo of 30 % typed into
// the search assistant of each standard that asks for one keeps exactly the
// solutions whose Uo meets it, against the same search run with Uo 0 typed
// (which keeps them all) filtered by hand; and each class of the delivered
// constraint file shows its uniformities in percent and takes them back
// typed as shown; a Uo typed with more decimals than the settings show is
// compared at its own decimals.
#include "end_to_end_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "controls/statebutton/state_button.h"
#include "engine/core/setting.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/refused_texts.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/services/app_settings.h"

namespace endtoend {
namespace {

using hvtest::TypeOver;

using varizove::frmSolutionsAssistant;

hv::widgets::NumberField* FieldNamed(QDialog& d, const char* name) {
  return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
}

// A solution by its place in the search: spacing, height, overhang,
// inclination and luminaire.
using Key = std::tuple<float, float, float, float, std::int32_t>;

std::map<Key, float> UoOfSolutions(const hv::StandardBatch& batch) {
  std::map<Key, float> found;
  const auto solutions = batch.Solutions().value();
  for (std::int32_t i = 0; i < solutions->Count(); ++i) {
    const auto s = solutions->Item(i).value();
    found[{s->Spacing(), s->Height(), s->Overhang(), s->Inclination(), s->IndexOfFixture().value()}] = s->Uo();
  }
  return found;
}

// The figure as the settings' precision of percentages shows it, halves up:
// the search compares what it shows.
double Shown(float uo) {
  const int decimals = hv::EngineSetting().Precision(hv::hvPrecisionPE).value();
  const double unit = std::pow(10.0, decimals);
  return std::floor(static_cast<double>(uo) * unit + 0.5) / unit;
}

struct StandardCase {
  const char* key;   // the new project's type
  const char* name;  // the test's name
  hv::hvStandardType type;
};

class UniformityRequirements : public EndToEndDriver, public ::testing::WithParamInterface<StandardCase> {
 protected:
  UniformityRequirements() : EndToEndDriver(true) {}

  // The road and the ranges of a small search: one arrangement, two lanes
  // where the standard asks for lanes, a hard shoulder and a central reserve where it has them, spacings 20 to 50 m and heights 6 to
  // 10 m, the catalogue's reflection table where the road has one.
  static void ChooseRoad(QDialog& d, const char* spacingStep = "10") {
    auto& f = static_cast<frmSolutionsAssistant&>(d);
    d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
    QApplication::processEvents();
    const std::pair<const char*, const char*> entries[] = {
        {"txtCount", "2"},           {"txtLane", "3.5"},           {"txtMinSpacing", "20"},
        {"txtMaxSpacing", "50"},     {"txtStepSpacing", spacingStep},     {"txtMinHeight", "6"},
        {"txtMaxHeight", "10"},      {"txtStepHeight", "2"},       {"txtMinOverhang", "0"},
        {"txtMaxOverhang", "0"},     {"txtStepOverhang", "0"},     {"txtMinInclination", "0"},
        {"txtMaxInclination", "0"},  {"txtStepInclination", "0"}, {"txtEmergency", "2.5"},
        {"txtCentral", "2"}};
    for (const auto& [name, text] : entries)
      if (auto* field = FieldNamed(d, name); field && field->isVisibleTo(&d)) {
        ASSERT_TRUE(field->SetText(QString::fromLatin1(text)).ok()) << name;
      }
    auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
    if (rTables && rTables->isVisibleTo(&d) && rTables->findText(QStringLiteral("RT7")) >= 0) {
      rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
      f.cboRTable_Click();
    }
  }

  // The constraint applicable, no class, every requirement empty but Uo,
  // typed by keys with its tolerance 0; then the catalogue's luminaire
  // ticked and the search run.
  void RequireUoAndSearch(QDialog& d, const QString& uo) {
    auto& f = static_cast<frmSolutionsAssistant&>(d);
    d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(2);
    QApplication::processEvents();
    auto* applicable = d.findChild<QCheckBox*>(QStringLiteral("chkApplicable"));
    if (!applicable->isChecked()) applicable->click();
    for (auto* field : d.findChildren<hv::widgets::NumberField*>()) {
      const QString name = field->objectName();
      if (!field->isVisibleTo(&d) || !name.startsWith(QLatin1String("txt"))) continue;
      if (name.startsWith(QLatin1String("txtTolerance"))) {
        ASSERT_TRUE(field->SetText(QStringLiteral("0")).ok());
      } else if (f.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->widget(2)->isAncestorOf(field)) {
        ASSERT_TRUE(field->SetText(QString()).ok()) << name.toStdString();
      }
    }
    TypeOver(FieldNamed(d, "txtUo"), uo);
    QApplication::processEvents();
    EXPECT_TRUE(FieldNamed(d, "txtUo")->Accepted()) << uo.toStdString();
    hvtest::SavePicture(d, QStringLiteral("uniformity_requirement_%1_%2.png")
                               .arg(QString::fromLatin1(GetParam().name), uo));
    d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
    f.TabChanged(QStringLiteral("FIXTURES"));
    auto& browser = *f.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
    browser.FindMatrix(QStringLiteral("iso250"));
    const int row = RowOfMatrix(browser, QStringLiteral("iso250"));
    // A second search keeps the luminaire the first one ticked.
    if (browser.Model().Fixtures().Count() == 0) browser.Model().ToggleRow(row);
    f.cmdCalculate_Click();
    if (frmSolutionsAssistant::Loaded(W().ProjectLife()->SearchHost())) {
      ADD_FAILURE() << "the search did not start: " << Status().toStdString();
      f.cmdCancel_Click();
    }
  }

  EnglishNumbers numbers_;
};

// Uo 0 keeps every solution; Uo 30 exactly those whose Uo, as the list
// shows it, is 30 % or more. Both typed by keys, in percent as the field
// shows it.
TEST_P(UniformityRequirements, AUoOf30KeepsExactlyTheSolutionsThatMeetIt) {
  const StandardCase& c = GetParam();
  AnswerNew(QString::fromLatin1(c.key));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  d.show();
                  ChooseRoad(d);
                  RequireUoAndSearch(d, QStringLiteral("0"));
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  const std::map<Key, float> all = UoOfSolutions(*w.CurrentBatch());
  ASSERT_FALSE(all.empty()) << Status().toStdString();
  EXPECT_EQ(w.CurrentBatch()->Constraint()->Uo().value().ToFloat().value(), 0.0f);

  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  d.show();
                  RequireUoAndSearch(d, QStringLiteral("30"));
                }});
  Click("ID_AssistantBatch");
  ASSERT_TRUE(w.CurrentBatch());
  EXPECT_EQ(w.CurrentBatch()->Constraint()->Uo().value().ToFloat().value(), 30.0f);
  const std::map<Key, float> kept = UoOfSolutions(*w.CurrentBatch());

  std::set<Key> expected, listed;
  for (const auto& [key, uo] : all)
    if (Shown(uo) >= 30.0) expected.insert(key);
  for (const auto& [key, uo] : kept) listed.insert(key);
  EXPECT_EQ(listed, expected);
  // The search must tell apart: some solutions meet 30 %, some do not.
  EXPECT_FALSE(expected.empty());
  EXPECT_LT(expected.size(), all.size());
  CheckClean();
}

// The requirements a constraint holds, as the engine gives them.
std::vector<std::optional<float>> Requirements(const hv::Constraint& c) {
  using C = hv::Constraint;
  using Requirement = hv::Result<hv::Variant> (C::*)() const;
  std::vector<std::optional<float>> held;
  // SR goes into a constraint only while the settings show it: left out.
  for (const Requirement member :
       std::initializer_list<Requirement>{&C::EMin, &C::EAve, &C::EUo, &C::LMin, &C::LAve, &C::Uo, &C::Ul, &C::TI,
                                          &C::VEMin, &C::VEAve, &C::SEMin, &C::SEAve, &C::CEMin, &C::CEAve}) {
    const auto value = (c.*member)();
    held.push_back(value && !value->IsEmpty() ? std::optional<float>(value->ToFloat().value()) : std::nullopt);
  }
  return held;
}

// Every class of the delivered constraint file, chosen in the assistant of
// a standard that has classes: each requirement field shows a value its
// range takes, in percent for the uniformities, and each value typed back
// over itself by keys is taken and gives the class's requirement to the bit.
TEST_P(UniformityRequirements, EveryClassTypesBackAsItShows) {
  const StandardCase& c = GetParam();
  int classes = 0;
  AnswerNew(QString::fromLatin1(c.key));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  auto& f = static_cast<frmSolutionsAssistant&>(d);
                  d.show();
                  ChooseRoad(d);
                  d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(2);
                  QApplication::processEvents();
                  auto* applicable = d.findChild<QCheckBox*>(QStringLiteral("chkApplicable"));
                  if (!applicable->isChecked()) applicable->click();
                  auto* categories = d.findChild<QComboBox*>(QStringLiteral("cboCategory"));
                  const auto file = f.Model().CategoryConstraints;
                  for (int k = 1; k < categories->count(); ++k) {
                    SCOPED_TRACE(categories->itemText(k).toStdString());
                    categories->setCurrentIndex(k);
                    emit categories->activated(k);
                    QApplication::processEvents();
                    const auto own = file->Item(k - 1).value();
                    for (auto* field : d.findChildren<hv::widgets::NumberField*>()) {
                      if (!field->isVisibleTo(&d) || !field->isEnabled()) continue;
                      const QString shown = field->Text();
                      TypeOver(field, shown);
                      EXPECT_TRUE(field->Accepted()) << field->objectName().toStdString() << " " << shown.toStdString();
                      EXPECT_EQ(field->Text(), shown) << field->objectName().toStdString();
                    }
                    const auto typed = hv::Constraint::Create();
                    ASSERT_TRUE(typed->Applicable(true).ok());
                    ASSERT_TRUE(f.Model().PanelToConstraint(*typed, c.type).ok());
                    EXPECT_EQ(Requirements(*typed), Requirements(*own));
                    ++classes;
                  }
                  f.cmdCancel_Click();
                }});
  Start();
  // The CEN classes: ME, MEW, CE and S, each with its requirements; the
  // other standards state no class, and the assistant offers none.
  if (QString::fromLatin1(c.key).contains(QLatin1String("CEN")) || QString::fromLatin1(c.key) == "SFCIE140") {
    EXPECT_GT(classes, 20);
  } else {
    EXPECT_EQ(classes, 0);
  }
  CheckClean();
}

// The decimals a requirement was typed with.
int DecimalsTyped(const QString& typed) {
  const qsizetype point = typed.indexOf(QLatin1Char('.'));
  return point < 0 ? 0 : static_cast<int>(typed.size() - point - 1);
}

// A figure rounded, halves up, to `decimals`.
double RoundedTo(float figure, int decimals) {
  const double unit = std::pow(10.0, decimals);
  return std::floor(static_cast<double>(figure) * unit + 0.5) / unit;
}

using RequirementDecimals = UniformityRequirements;

// A Uo typed with more decimals than the settings show is met by a figure
// that shows as much once it is shown with the requirement's decimals (40.03
// against the settings' one decimal keeps 40.03, which shows as 40.0); a
// requirement on the settings' grid keeps the settings' rounding. Each case
// is searched through the assistant and held against the figures of the
// search that kept every solution, filtered here.
TEST_P(RequirementDecimals, AUoIsComparedAtTheDecimalsItWasTypedWith) {
  const StandardCase& c = GetParam();
  AnswerNew(QString::fromLatin1(c.key));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  d.show();
                  ChooseRoad(d, "1");
                  RequireUoAndSearch(d, QStringLiteral("0"));
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  const std::map<Key, float> all = UoOfSolutions(*w.CurrentBatch());
  ASSERT_GT(all.size(), 50u) << Status().toStdString();

  struct Case {
    QString typed;
    int settingDecimals;
  };
  std::vector<Case> cases{{QStringLiteral("40.03"), 1}, {QStringLiteral("30.05"), 1}, {QStringLiteral("35.5"), 0},
                          {QStringLiteral("30"), 1},    {QStringLiteral("30.5"), 1},  {QStringLiteral("33.333"), 2}};
  // From the search's own figures, one that a requirement of its own two
  // decimals meets, while the settings' one decimal shows it below that
  // (40.03 shows as 40.0): the case the settings' rounding alone refuses.
  std::optional<Key> showsBelow;
  for (const auto& [key, uo] : all)
    if (RoundedTo(uo, 1) < RoundedTo(uo, 2) && uo > 1.0f) {
      showsBelow = key;
      cases.push_back({QString::number(RoundedTo(uo, 2), 'f', 2), 1});
      break;
    }
  ASSERT_TRUE(showsBelow) << "no figure of the search lies between its one and two decimals";

  bool someDiscriminate = false;
  for (const Case& r : cases) {
    SCOPED_TRACE(r.typed.toStdString() + " with " + std::to_string(r.settingDecimals) + " decimals");
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                    d.show();
                    ASSERT_TRUE(hv::EngineSetting().Precision(hv::hvPrecisionPE, r.settingDecimals).ok());
                    RequireUoAndSearch(d, r.typed);
                  }});
    Click("ID_AssistantBatch");
    ASSERT_TRUE(w.CurrentBatch());
    const std::map<Key, float> kept = UoOfSolutions(*w.CurrentBatch());
    const int decimals = std::max(r.settingDecimals, DecimalsTyped(r.typed));
    const double required = r.typed.toDouble();
    std::set<Key> expected, listed;
    for (const auto& [key, uo] : all)
      if (RoundedTo(uo, decimals) >= required) expected.insert(key);
    for (const auto& [key, uo] : kept) listed.insert(key);
    EXPECT_EQ(listed, expected);
    if (!expected.empty() && expected.size() < all.size()) someDiscriminate = true;
    if (r.typed == cases.back().typed && r.settingDecimals == cases.back().settingDecimals) {
      EXPECT_TRUE(listed.count(*showsBelow)) << "the figure that meets its own two decimals is refused";
    }
  }
  EXPECT_TRUE(someDiscriminate);
  CheckClean();
}

const StandardCase kStandards[] = {
    {"SFCIE30_2", "CIE30_2", hv::hvCIE30_2Standard}, {"SFBS2", "BS2", hv::hvBS2Standard},
    {"SFBS10", "BS10", hv::hvBS10Standard},          {"SFCEN", "CEN", hv::hvCENStandard},
    {"SFCIE140", "CIE140", hv::hvCIE140Standard},    {"SFCEN2004", "CEN2004", hv::hvCEN2004Standard},
};

INSTANTIATE_TEST_SUITE_P(EveryStandard, UniformityRequirements, ::testing::ValuesIn(kStandards),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CEN, RequirementDecimals, ::testing::Values(kStandards[3]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace endtoend
