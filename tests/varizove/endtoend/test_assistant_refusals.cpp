// The refusals of the two road assistants through the real program: a new
// road's assistant shown in its own modal loop, a text typed into a field
// with real keys, OK (the standard-road assistant) or Calculate (the search
// assistant) clicked. The refusal names the field by its caption (and its
// luminaire position where the road has two), says what is wrong and what
// the field takes in the interface's language, stands over the assistant and
// leaves the field with the focus; nothing is written.
#include "end_to_end_fixture.h"

#include <QComboBox>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "engine/standards/standard_batch.h"
#include "controls/statebutton/state_button.h"
#include "engine/standards/standard_project.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/qt_presenter.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace endtoend {
namespace {

using namespace varizove::standard;
using varizove::frmSolutionsAssistant;

std::shared_ptr<hv::StandardProject> RoadOf(varizove::vedEdiradur& w) {
  return std::dynamic_pointer_cast<hv::StandardProject>(w.CurrentProject()->Standard().value());
}

// What the user types over a field's whole text, with real key events; an
// empty text is the text deleted.
void TypeOver(QWidget* field, const QString& text) {
  field->setFocus();
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  if (auto* list = qobject_cast<QComboBox*>(field)) list->lineEdit()->selectAll();
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
}

// The assistants' runs: the program's real start in the case's language.
class AssistantRefusals : public EndToEndDriver {
 protected:
  explicit AssistantRefusals(const char* language) : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, language, "UK", "Orvik");
  }

  // The refusal shown over the assistant, painted as the user sees it: the
  // assistant with the message box at its place over it.
  void AnswerBoxWithPicture(QWidget*& assistant, const QString& picture, QString& said) {
    modal_.Answer(QString(), {[&assistant, picture, &said](QDialog& box) {
                    said = static_cast<QMessageBox&>(box).text();
                    if (assistant) {
                      QImage shot = assistant->grab().toImage();
                      QPainter painter(&shot);
                      const QPoint at = box.frameGeometry().topLeft() - assistant->frameGeometry().topLeft();
                      painter.drawImage(at, box.grab().toImage());
                      painter.end();
                      hvtest::SavePicture(shot, picture);
                      // The box stands over the assistant, within it.
                      EXPECT_TRUE(assistant->frameGeometry().intersects(box.frameGeometry()));
                    }
                    box.accept();
                  }});
  }

  EnglishNumbers numbers_;
};

// --- The standard-road assistant ----------------------------------------------------------------

struct StandardCase {
  const char* name;
  const char* language;
  int button;  // 0 single-sided left (one luminaire column), 8 twin + opposite (two)
  bool secondLuminaire;  // twin + opposite: the central position's luminaire chosen
  Ctl field;
  const char* typed;  // nullptr: nothing typed, the field as the road leaves it
  const char* told;
  bool picture = false;
};

const StandardCase kStandardCases[] = {
    {"HeightZero", "UK", 0, false, kHeight0, "0",
     "Height: The height isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals.", true},
    {"MFZero", "UK", 0, false, kMF0, "0",
     "MF: The MF isn't valid. Type a number from 0.01 to 1 with at most 2 decimals."},
    {"MFAboveOne", "UK", 0, false, kMF0, "1.5",
     "MF: The MF isn't valid. Type a number from 0.01 to 1 with at most 2 decimals."},
    {"FluxZero", "UK", 0, false, kFlux0, "0",
     "Flux (klm): The flux isn't valid. Type a number from 0.001 to 999999999 with at most 3 decimals."},
    {"InclinationPastATurn", "UK", 0, false, kInclination0, "-400",
     "Inclination: The inclination isn't valid. Type a number from -360 to 360 with at most one decimal."},
    {"LaneWidthComma", "UK", 0, false, kLane, "3,5",
     "Lane width: The width of lane isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals. "
     "The decimal separator is \u201C.\u201D."},
    {"NoRTable", "UK", 0, false, kRTable, "",
     "RTable: The road matrix is not defined. Choose an r-table from the list."},
    {"LanesGerman", "DE", 0, false, kCount, "0",
     "Fahrstreifen: Die Anzahl der Fahrstreifen ist nicht korrekt. Geben Sie eine ganze Zahl von 1 bis 8 ein."},
    {"HeightGerman", "DE", 0, false, kHeight0, "0",
     "Lichtpunkth\u00F6he: Die Lichtpunkth\u00F6he ist ung\u00FCltig. Geben Sie eine Zahl von 0.01 bis 1000 mit "
     "h\u00F6chstens 2 Nachkommastellen ein."},
    {"TwoColumnsHeightOfTheCentralRow", "UK", 8, true, kHeight1, "0",
     "Central luminaires \u2013 Height: The height isn't valid. Type a number from 0.01 to 1000 with at most 2 "
     "decimals."},
    {"TwoColumnsCentralLuminaireMissing", "UK", 8, false, kFixture2, nullptr,
     "Central luminaires \u2013 Luminaire: The matrix is not defined. Choose a luminaire with the button of its "
     "field.",
     true},
    {"TwoColumnsCentralLuminaireMissingGerman", "DE", 8, false, kFixture2, nullptr,
     "Mittelleuchten \u2013 Leuchte: Die Matrix ist nicht definiert. W\u00E4hlen Sie eine Leuchte \u00FCber die "
     "Schaltfl\u00E4che ihres Feldes."},
};

void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }

class StandardAssistantRefusals : public AssistantRefusals, public ::testing::WithParamInterface<StandardCase> {
 protected:
  StandardAssistantRefusals() : AssistantRefusals(GetParam().language) {}
};

TEST_P(StandardAssistantRefusals, NameTheFieldOverTheAssistantAndWriteNothing) {
  const StandardCase& c = GetParam();
  hv::widgets::QtPresenter boxes;
  std::optional<hv::widgets::ScopedPresenter> realBoxes;
  if (c.picture) realBoxes.emplace(boxes);
  QWidget* assistant = nullptr;
  QString said;
  AnswerNew(QStringLiteral("CEN2004"));
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[&](QDialog& d) {
                  auto& form = static_cast<frmStandardAssistant&>(d);
                  assistant = &form;
                  StandardAssistant& model = form.Model();
                  model.SetWay(1, true);
                  model.SetArrangement(c.button, true);
                  model.fields[kCount].number.Write(2.0);
                  model.fields[kLane].number.Write(3.5);
                  model.fields[kSpacing].number.Write(30.0);
                  for (int column = 0; column < (c.button == 8 ? 2 : 1); ++column) {
                    model.fields[Height(column)].number.Write(10.0);
                    model.fields[Overhang(column)].number.Write(0.0);
                    model.fields[Pole(column)].number.Write(0.5);
                    model.fields[Inclination(column)].number.Write(5.0);
                  }
                  model.fields[kCentral].number.Write(2.0);
                  model.RTableEntryClicked(static_cast<int>(model.rTables.indexOf(QStringLiteral("RT7"))));
                  model.ChooseFixture(0);
                  if (c.secondLuminaire) model.ChooseFixture(2);
                  form.Sync();
                  QApplication::processEvents();
                  if (c.typed) TypeOver(form.Control(c.field), QString::fromUtf8(c.typed));
                  if (!c.picture) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                  form.cmdOk().click();
                  if (!c.picture) said = presenter_.Last<hv::widgets::MessageRequest>().text;
                  EXPECT_EQ(said, QString::fromUtf8(c.told));
                  EXPECT_TRUE(form.isVisible());
                  EXPECT_FALSE(model.unloaded);
                  // A new road has no arrangement until a write gives it one.
                  EXPECT_EQ(RoadOf(W())->Arrangement(), hv::hvUndefined);
                  // The field is shown, its column brought forward where it was not,
                  // and has the focus.
                  EXPECT_TRUE(form.Control(c.field)->isVisible());
                  EXPECT_EQ(form.focusWidget(), form.Control(c.field))
                      << (form.focusWidget() ? form.focusWidget()->objectName().toStdString() : std::string("none"));
                  auto* line = qobject_cast<QLineEdit*>(form.Control(c.field));
                  if (c.typed && line) {
                    EXPECT_EQ(line->text(), QString::fromUtf8(c.typed));
                  }
                  assistant = nullptr;
                  form.cmdCancel().click();
                }});
  AnswerChooser(QStringLiteral("iso250"));
  if (c.secondLuminaire) AnswerChooser(QStringLiteral("iso250"));
  if (c.picture)
    AnswerBoxWithPicture(assistant, QStringLiteral("standard_assistant_refusal_%1.png").arg(QString::fromLatin1(c.name)),
                         said);
  Start();
  ASSERT_TRUE(W().CurrentProject());
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(Table, StandardAssistantRefusals, ::testing::ValuesIn(kStandardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The search assistant ---------------------------------------------------------------------

struct SearchCase {
  const char* name;
  const char* language;
  int button;  // 0 single-sided left, 7 twin + opposite
  const char* field;
  const char* typed;
  const char* told;
  bool picture = false;
};

const SearchCase kSearchCases[] = {
    {"LaneWidthCommaGerman", "DE", 0, "txtLane", "3,5",
     "Fahrstreifenbreite: Die Fahrstreifenbreite ist ung\u00FCltig. Geben Sie eine Zahl von 0.01 bis 1000 mit "
     "h\u00F6chstens 2 Nachkommastellen ein. Das Dezimaltrennzeichen ist \u201E.\u201C.",
     true},
    {"LaneWidthComma", "UK", 0, "txtLane", "3,5",
     "Lane width: The width of lane isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals. "
     "The decimal separator is \u201C.\u201D."},
    {"LaneWidthZero", "UK", 0, "txtLane", "0",
     "Lane width: The width of lane isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals."},
    {"NineLanes", "UK", 0, "txtCount", "9",
     "Lanes: The count of lanes isn't correct. Type a whole number from 1 to 8."},
    {"NegativeSpacing", "UK", 0, "txtMinSpacing", "-5",
     "Spacing (Min): The spacing isn't valid. Type a number from 0.01 to 1000 with at most 3 decimals."},
    {"TwinOppositeCentralZero", "UK", 7, "txtCentral", "0",
     "Central: The central reserve isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals."},
    {"TwinOppositeCentralGerman", "DE", 7, "txtCentral", "-2",
     "Mittig: Der Mittelstreifen ist ung\u00FCltig. Geben Sie eine Zahl von 0.01 bis 1000 mit h\u00F6chstens 2 "
     "Nachkommastellen ein."},
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchAssistantRefusals : public AssistantRefusals, public ::testing::WithParamInterface<SearchCase> {
 protected:
  SearchAssistantRefusals() : AssistantRefusals(GetParam().language) {}
};

TEST_P(SearchAssistantRefusals, NameTheFieldAtOnceAndAtCalculate) {
  const SearchCase& c = GetParam();
  hv::widgets::QtPresenter boxes;
  std::optional<hv::widgets::ScopedPresenter> realBoxes;
  if (c.picture) realBoxes.emplace(boxes);
  QWidget* assistant = nullptr;
  QString said;
  AnswerNew(QStringLiteral("SFCEN2004"));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  auto& f = static_cast<frmSolutionsAssistant&>(d);
                  assistant = &f;
                  d.show();
                  const auto field = [&d](const char* name) {
                    return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
                  };
                  // The arrangements with a central reserve are of one-way roads.
                  if (c.button >= 5) d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optWay(1)"))->Value(true);
                  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(%1)").arg(c.button))
                      ->Value(true);
                  const std::pair<const char*, const char*> entries[] = {
                      {"txtCount", "2"},        {"txtLane", "3.5"},       {"txtCentral", "2"},
                      {"txtMinSpacing", "30"},  {"txtMaxSpacing", "40"},  {"txtStepSpacing", "10"},
                      {"txtMinHeight", "8"},    {"txtMaxHeight", "10"},   {"txtStepHeight", "2"},
                      {"txtMinOverhang", "0"},  {"txtMaxOverhang", "0"},  {"txtStepOverhang", "0"},
                      {"txtMinInclination", "0"}, {"txtMaxInclination", "0"}, {"txtStepInclination", "0"}};
                  for (const auto& [name, text] : entries) ASSERT_TRUE(field(name)->SetText(QString::fromLatin1(text)).ok());
                  auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
                  rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
                  f.cboRTable_Click();
                  QApplication::processEvents();
                  hv::widgets::NumberField* typed = field(c.field);
                  ASSERT_TRUE(typed->isVisible()) << c.field;
                  TypeOver(typed, QString::fromUtf8(c.typed));
                  if (QString::fromUtf8(c.typed).contains(QLatin1Char(','))) {
                    // No key can mend the comma: said at once, at the field, and the
                    // road width is not worked out from the "3" before it.
                    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.told));
                    EXPECT_EQ(field("txtRoad")->Text(), QString());
                  }
                  if (!c.picture) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                  f.cmdCalculate_Click();
                  if (!c.picture) said = presenter_.Last<hv::widgets::MessageRequest>().text;
                  EXPECT_EQ(said, QString::fromUtf8(c.told));
                  EXPECT_TRUE(d.isVisible());
                  EXPECT_EQ(d.focusWidget(), typed);
                  EXPECT_EQ(typed->Text(), QString::fromUtf8(c.typed));
                  // Nothing reached the batch: it has no arrangement yet.
                  EXPECT_EQ(W().CurrentBatch()->Arrangement(), hv::hvUndefined);
                  assistant = nullptr;
                  f.cmdCancel_Click();
                }});
  if (c.picture)
    AnswerBoxWithPicture(assistant, QStringLiteral("search_assistant_refusal_%1.png").arg(QString::fromLatin1(c.name)),
                         said);
  Start();
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(Table, SearchAssistantRefusals, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The properties pane ----------------------------------------------------------------------

// A value outside what a row takes, typed into the properties pane and
// committed with Enter: the row is named with what it takes, the typed text
// stays in the row for mending, and the object keeps its value.
class PropertiesPaneRefusals : public AssistantRefusals {
 protected:
  PropertiesPaneRefusals() : AssistantRefusals("UK") {}

  // `typed` into the row `key` of the selected node's sheet; what was said.
  QString TypeIntoRow(const char* key, const char* typed) {
    auto& pane = W().Hosts().lstProperties();
    EXPECT_TRUE(pane.CurrentKey(QString::fromLatin1(key)).ok()) << key;
    QApplication::processEvents();
    auto* edit = pane.findChild<QLineEdit*>();
    EXPECT_NE(edit, nullptr);
    if (!edit) return {};
    EXPECT_TRUE(edit->isVisible()) << key;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(typed));
    presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(presenter_.Pending(), 0u);
    EXPECT_EQ(edit->text(), QString::fromLatin1(typed));
    EXPECT_EQ(pane.CurrentKey(), QString::fromLatin1(key));
    const QString said = presenter_.Last<hv::widgets::MessageRequest>().text;
    // Escape gives the row its own value back.
    QTest::keyClick(edit, Qt::Key_Escape);
    return said;
  }
};

TEST_F(PropertiesPaneRefusals, ARowNamesItselfAndWhatItTakes) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const auto group = AddSingleGroup();
  ASSERT_TRUE(group);
  ASSERT_TRUE(Edit(w, "TYPE", hv::hvRectangularGroup)) << Status().toStdString();
  ASSERT_TRUE(Edit(w, "SPACEX", 4.0f));
  ASSERT_TRUE(Edit(w, "COUNTX", 3));
  struct Row {
    const char* key;
    const char* typed;
    const char* told;
  };
  // What the group dialog's fields take.
  const Row rows[] = {
      {"SPACEX", "-5", "Spacing X: \u201C-5\u201D is not accepted. Type a number from 0.001 to 1000 with at most 3 decimals."},
      {"COUNTX", "1001", "Count X: \u201C1001\u201D is not accepted. Type a whole number from 1 to 1000."},
      {"MF", "1.2", "MF: \u201C1.2\u201D is not accepted. Type a number from 0.01 to 1 with at most 2 decimals."},
      {"SLOPE", "400", "Tilt: \u201C400\u201D is not accepted. Type a number from -360 to 360 with at most 3 decimals."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    const QString said = TypeIntoRow(r.key, r.typed);
    // Named and bounded; the other words are the number fields' own.
    EXPECT_EQ(said, QString::fromUtf8(r.told));
  }
  EXPECT_FLOAT_EQ(group->SpaceX().value(), 4.0f);
  EXPECT_EQ(group->CountX().value(), 3);
  EXPECT_FLOAT_EQ(group->Slope().value(), 0.0f);
  hvtest::SavePicture(W(), QStringLiteral("properties_pane_refused_row.png"));
}

}  // namespace
}  // namespace endtoend
