// The input fields: first their rules as plain functions (typing filter,
// value reading, display, change rule), then one pass through the widgets.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <variant>

#include "platform/widgets/field_rules.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/picture_check.h"

namespace {

using namespace hv::widgets;

NumberRule Rule(double smallest, double largest, int decimals) { return {smallest, largest, decimals, true}; }

// The text left after typing `keys` one by one at the end of `text`.
QString Type(const QString& keys, const NumberRule& rule, const QString& decimal, QString text = QString()) {
  for (QChar key : keys)
    if (NumberEditAllowed(text, text + key, rule, decimal)) text += key;
  return text;
}

TEST(FieldRules, TypingCannotLeaveTheRange) {
  const struct {
    const char* what;
    NumberRule rule;
    const char* decimal;
    const char* keys;
    const char* text;
  } cases[] = {
      {"0 to 1 takes 0.85", Rule(0, 1, 2), ".", "0.85", "0.85"},
      {"nothing above 1", Rule(0, 1, 2), ".", "1.01", "1.0"},
      {"nor 2", Rule(0, 1, 2), ".", "2", ""},
      {"decimal comma", Rule(-10, 10, 1), ",", "-5,2", "-5,2"},
      {"a point is no separator beside a comma", Rule(-10, 10, 1), ",", "5.2", "5"},
      {"no minus from 0", Rule(0, 1000, 2), ".", "-5", "5"},
      {"no separator without decimals", Rule(0, 1000, 0), ".", "1.5", "15"},
      {"no third decimal with two", Rule(0, 1000, 2), ".", "1.234", "1.23"},
      {"a digit past the largest", Rule(0, 1000, 2), ".", "1500", "150"},
      {"a negative past the smallest", Rule(-50, 10, 0), ".", "-555", "-5"},
      {"on the way to an allowed value", Rule(10, 20, 2), ".", "5", "5"},
      {"one minus, first", Rule(-10, 10, 2), ".", "5-", "5"},
      {"one separator", Rule(0, 1000, 2), ".", "1..5", "1.5"},
      {"letters", Rule(0, 1000, 2), ".", "1e3", "13"},
  };
  for (const auto& c : cases) EXPECT_EQ(Type(c.keys, c.rule, c.decimal), c.text) << c.what;
}

TEST(FieldRules, PastedTextIsTakenOrRefusedWholeAndRemovalsStand) {
  const NumberRule rule = Rule(0, 10, 1);
  EXPECT_TRUE(NumberEditAllowed("5", "5.5", rule, "."));
  EXPECT_FALSE(NumberEditAllowed("5", "5abc", rule, "."));
  EXPECT_FALSE(NumberEditAllowed("", "12", rule, "."));
  EXPECT_FALSE(NumberEditAllowed("", "1" + QString(400, '0'), rule, "."));
  // Removing the separator of 1.5 leaves 15: the end of the input decides.
  EXPECT_TRUE(NumberEditAllowed("1.5", "15", rule, "."));
  // A program's 1500 can be shortened, not grown.
  EXPECT_TRUE(NumberEditAllowed("1500.0", "1500.", rule, "."));
  EXPECT_FALSE(NumberEditAllowed("1500.0", "15000.0", rule, "."));

  const QString fifty(50, 'x');
  EXPECT_TRUE(TextEditAllowed(fifty.left(49), fifty, 50, ""));
  EXPECT_FALSE(TextEditAllowed(fifty, fifty + "y", 50, ""));
  EXPECT_FALSE(TextEditAllowed("Road", "Road's", 0, "'"));
  EXPECT_FALSE(TextEditAllowed("", "it's", 0, "'"));
  // The program's text keeps its apostrophe and length; the user can shorten it.
  EXPECT_TRUE(TextEditAllowed("O'Brien" + fifty, "O'Brie" + fifty, 50, "'"));
  EXPECT_TRUE(TextEditAllowed("O'Brien", "O'Brian", 0, "'"));
  EXPECT_EQ(InsertedText("abcd", "abXYd"), "XY");
  EXPECT_EQ(InsertedText("aaa", "aaaa"), "a");
}

TEST(FieldRules, ValuesReadShownAndChanged) {
  using Read = std::optional<FieldValue>;
  EXPECT_EQ(ReadNumber("-5,2", ","), Read(-5.2));
  EXPECT_EQ(ReadNumber("12,", ","), Read(12.0));
  EXPECT_EQ(ReadNumber(",5", ","), Read(0.5));
  EXPECT_EQ(ReadNumber("0.125", "."), Read(0.125));
  EXPECT_EQ(ReadNumber("", "."), Read(FieldValue()));  // the empty state
  for (const char* notANumber : {"-", ",", "1.5", "abc", "1 000", "+1", "1e3"})
    EXPECT_FALSE(ReadNumber(notANumber, ",").has_value()) << notANumber;
  EXPECT_EQ(ReadNumber(QString(400, '9'), "."), Read(HUGE_VAL));
  EXPECT_EQ(ReadNumber("0." + QString(400, '0') + "1", "."), Read(0.0));

  EXPECT_EQ(ShowNumber(0.125, 2, "."), "0.13");
  EXPECT_EQ(ShowNumber(-5.2, 2, ","), "-5,20");
  EXPECT_EQ(ShowNumber(1234567.5, 0, "."), "1234568");
  EXPECT_EQ(ShowNumber(FieldValue(), 2, "."), "");

  EXPECT_TRUE(ValueChanges(FieldValue(), 12.5));
  EXPECT_FALSE(ValueChanges(12.5, 12.5));
  EXPECT_FALSE(ValueChanges(FieldValue(), FieldValue()));
  EXPECT_TRUE(ValueChanges(0.0, FieldValue()));  // empty is not 0
}

TEST(FieldRules, EndOfInputKeepsTheHeldValueUnlessTheTextIsAllowed) {
  const InputOutcome low = TakeInput("5", 15.0, Rule(10, 20, 2), ".");
  EXPECT_FALSE(low.accepted);
  EXPECT_EQ(low.value, FieldValue(15.0));
  EXPECT_EQ(TakeInput("150", 1.0, Rule(0, 1000, 2), ".").value, FieldValue(150.0));
  EXPECT_EQ(TakeInput("0.85", 0.5, Rule(0, 1, 2), ".").value, FieldValue(0.85));

  NumberRule emptiable = Rule(0, 10, 2);
  const InputOutcome emptied = TakeInput("", 3.0, emptiable, ".");
  EXPECT_TRUE(emptied.accepted);
  EXPECT_FALSE(emptied.value.has_value());
  emptiable.mayBeEmpty = false;
  EXPECT_FALSE(TakeInput("", 3.0, emptiable, ".").accepted);
  EXPECT_FALSE(TakeInput("-", 3.0, Rule(-10, 10, 2), ".").accepted);
}

// ---- the widgets ---------------------------------------------------------------

class Fields : public ::testing::Test {
 protected:
  // Ends the field's input as the focus leaving it does.
  static void Leave(QWidget& field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&field, &out);
  }
  static int Beeps(const hv::testing::ScriptedPresenter& presenter) {
    int beeps = 0;
    for (const auto& request : presenter.Requests())
      beeps += std::holds_alternative<hv::testing::BeepRequest>(request) ? 1 : 0;
    return beeps;
  }
  hv::testing::ScriptedPresenter presenter_;
};

TEST_F(Fields, TypingWithADecimalCommaFollowsTheValue) {
  DecimalField field;
  field.setLocale(QLocale(QLocale::French, QLocale::France));
  ASSERT_TRUE(field.SetRange(-10, 10).ok());
  ASSERT_TRUE(field.SetDecimals(1).ok());
  QSignalSpy changes(&field, &DecimalField::changed);
  QTest::keyClicks(&field, "-5,2");
  EXPECT_EQ(field.Text(), "-5,2");
  EXPECT_EQ(field.Value(), -5.2);
  EXPECT_EQ(changes.count(), 2);  // -5, then -5.2
  Leave(field);
  EXPECT_EQ(field.Text(), "-5,2");
  EXPECT_EQ(Beeps(presenter_), 0);
}

TEST_F(Fields, AValueBelowTheRangeGivesWayToTheHeldOneWithABeep) {
  DecimalField field;
  ASSERT_TRUE(field.SetRange(10, 20).ok());
  ASSERT_TRUE(field.SetValue(15).ok());
  field.selectAll();
  QTest::keyClicks(&field, "5");
  EXPECT_EQ(field.Text(), "5");
  EXPECT_EQ(field.Value(), 15.0);
  Leave(field);
  EXPECT_EQ(field.Text(), "15.00");
  EXPECT_EQ(field.Value(), 15.0);
  EXPECT_EQ(Beeps(presenter_), 1);
  EXPECT_EQ(field.LastRefusal(), QStringLiteral("\u201C5\u201D is refused. Type a number from 10 to 20 with at most 2 decimals."));

  // Keys past the largest value never arrive; Enter ends the input too.
  field.selectAll();
  QTest::keyClicks(&field, "25");
  EXPECT_EQ(field.Text(), "2");
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(field.Text(), "15.00");
  EXPECT_EQ(Beeps(presenter_), 2);
}

// What a person types that the field cannot take never turns silently into
// another plausible number: every refused key says, at the field, what was
// refused and what the field takes, and the value follows only what stands.
TEST_F(Fields, RefusedKeysAreToldWithTheRangeOfTheField) {
  const struct {
    const char* typed;
    const char* left;     // the text the field shows after the keys
    const char* refused;  // the text the last refused key would have made
    std::optional<double> value;
  } cases[] = {
      {"1e308", "130", "1308", 130.0},  // the e, then the 8 that passes 1000
      {"999999999999", "999", "9999", 999.0},
      {"nan", "", "n", std::nullopt},
      {"-inf", "", "f", std::nullopt},  // no minus sign in a field from 0.01
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DecimalField field;
    ASSERT_TRUE(field.SetRange(0.01, 1000).ok());
    ASSERT_TRUE(field.SetDecimals(3).ok());
    QTest::keyClicks(&field, c.typed);
    EXPECT_EQ(field.Text(), c.left);
    EXPECT_EQ(field.LastRefusal(),
              QStringLiteral("\u201C%1\u201D is refused. Type a number from 0.01 to 1000 with at most 3 decimals.")
                  .arg(QString::fromLatin1(c.refused)));
    Leave(field);
    EXPECT_EQ(field.Value(), c.value);
  }
  EXPECT_EQ(Beeps(presenter_), 0);

  // A whole-number field that may not be empty: emptying it is refused at the end of the input.
  WholeNumberField count;
  ASSERT_TRUE(count.SetRange(1, 12).ok());
  count.SetMayBeEmpty(false);
  count.SetValue(4);
  count.selectAll();
  QTest::keyClick(&count, Qt::Key_Delete);
  Leave(count);
  EXPECT_EQ(count.Text(), "4");
  EXPECT_EQ(count.LastRefusal(), "An empty field is refused. Type a whole number from 1 to 12.");
  EXPECT_EQ(Beeps(presenter_), 1);
  // The program's own writes are never refusals, even outside the range.
  count.SetValue(40);
  EXPECT_EQ(count.Text(), "40");
  EXPECT_EQ(count.LastRefusal(), "An empty field is refused. Type a whole number from 1 to 12.");
}

TEST_F(Fields, EmptyingGivesTheEmptyStateNotZero) {
  WholeNumberField field;
  ASSERT_TRUE(field.SetRange(0, 9999).ok());
  field.SetValue(42);
  QSignalSpy changes(&field, &WholeNumberField::changed);
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_TRUE(field.IsEmpty());
  EXPECT_FALSE(field.Value().has_value());
  EXPECT_EQ(changes.count(), 1);
  Leave(field);
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(Beeps(presenter_), 0);

  // A field that may not be empty brings its value back.
  field.SetValue(7);
  field.SetMayBeEmpty(false);
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.Value(), 7);
  Leave(field);
  EXPECT_EQ(field.Text(), "7");
  EXPECT_EQ(Beeps(presenter_), 1);
}

TEST_F(Fields, ProgramWritesKeepTheValueExactlyAndChangeOnlyOnAChange) {
  DecimalField field;
  ASSERT_TRUE(field.SetRange(0, 100).ok());
  QSignalSpy changes(&field, &DecimalField::changed);
  ASSERT_TRUE(field.SetValue(12.5).ok());
  ASSERT_TRUE(field.SetValue(12.5).ok());
  EXPECT_EQ(changes.count(), 1);
  field.Empty();
  field.Empty();
  EXPECT_EQ(changes.count(), 2);

  ASSERT_TRUE(field.SetValue(0.125).ok());
  EXPECT_EQ(field.Text(), "0.13");
  EXPECT_EQ(field.Value(), 0.125);
  ASSERT_TRUE(field.SetValue(250.0).ok());  // outside the range, as given
  EXPECT_EQ(field.Value(), 250.0);
  ASSERT_TRUE(field.SetText("0.125").ok());
  Leave(field);  // the user only passed through
  EXPECT_EQ(field.Value(), 0.125);
  EXPECT_EQ(Beeps(presenter_), 0);

  // Bad writes change nothing.
  const int before = static_cast<int>(changes.count());
  EXPECT_FALSE(field.SetValue(std::nan("")).ok());
  EXPECT_FALSE(field.SetText("twelve").ok());
  EXPECT_FALSE(field.SetText(QString(400, '9')).ok());
  EXPECT_FALSE(field.SetRange(5, 1).ok());
  EXPECT_FALSE(field.SetDecimals(11).ok());
  EXPECT_EQ(field.Value(), 0.125);
  EXPECT_EQ(changes.count(), before);
  WholeNumberField whole;
  EXPECT_FALSE(whole.SetText("12.5").ok());
  EXPECT_FALSE(whole.SetText("3000000000").ok());
  EXPECT_TRUE(whole.SetText("-12").ok());
  EXPECT_EQ(whole.Value(), -12);
}

TEST_F(Fields, PastedTextThatIsNoAllowedValueIsRefusedWhole) {
  DecimalField field;
  ASSERT_TRUE(field.SetRange(0, 100).ok());
  ASSERT_TRUE(field.SetValue(12).ok());
  field.end(false);
  field.insert("x7");
  EXPECT_EQ(field.Text(), "12.00");
  field.selectAll();
  field.insert("250");
  EXPECT_EQ(field.Text(), "12.00");
  EXPECT_EQ(field.Value(), 12.0);
  field.selectAll();
  field.insert("99.5");
  EXPECT_EQ(field.Value(), 99.5);
}

TEST_F(Fields, TextFieldsLimitTypingAndRaiseTheirButton) {
  TextField description;
  description.SetMaxLength(50);
  QTest::keyClicks(&description, QString(51, 'a'));
  EXPECT_EQ(description.Text().size(), 50);

  TextField catalogue;
  catalogue.SetRefusedCharacters("'");
  QTest::keyClicks(&catalogue, "O'Brien");
  EXPECT_EQ(catalogue.Text(), "OBrien");
  QSignalSpy changes(&catalogue, &TextField::changed);
  catalogue.SetText("O'Neill");  // the program's text stays as given
  catalogue.SetText("O'Neill");
  EXPECT_EQ(catalogue.Text(), "O'Neill");
  EXPECT_EQ(changes.count(), 1);

  TextField colour;
  colour.SetButton(true);
  colour.SetColourMode(true);
  colour.SetColour(0x000000FF);  // red
  EXPECT_EQ(colour.palette().color(QPalette::Base), QColor(255, 0, 0));
  QSignalSpy pressed(&colour, &TextField::buttonClicked);
  QTest::keyClick(&colour, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(pressed.count(), 1);
  QTest::keyClick(&colour, Qt::Key_Down);
  QTest::keyClick(&colour, Qt::Key_Up, Qt::AltModifier);
  QTest::keyClick(&colour, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(pressed.count(), 1);
  auto* button = colour.findChild<QToolButton*>();
  ASSERT_NE(button, nullptr);
  colour.resize(120, 24);
  colour.show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed.count(), 2);
  QTest::keyClicks(&colour, "abc");
  EXPECT_EQ(colour.Text(), "");
}

TEST_F(Fields, KeyDownHandlersSwallowKeys) {
  WholeNumberField field;
  QObject::connect(&field, &WholeNumberField::keyDown, [](int& code, int) {
    if (code == '5') code = 0;
  });
  QTest::keyClicks(&field, "152");
  EXPECT_EQ(field.Text(), "12");
  EXPECT_EQ(field.Value(), 12);
}

TEST(Memo, KeepsItsTextAndShowsTabsAsIndentation) {
  Memo memo;
  const QString text = "Short summary : A\r\n\tDescription : B\r\n\t\tLevel two : C\r\n";
  memo.SetText(text);
  EXPECT_EQ(memo.Text(), text);
  EXPECT_EQ(memo.document()->blockCount(), 3);
  const auto x = [&](int block) {
    QTextCursor cursor(memo.document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, block);
    return memo.cursorRect(cursor).x();
  };
  const int tab = static_cast<int>(memo.tabStopDistance());
  EXPECT_GT(tab, 0);
  EXPECT_NEAR(x(1) - x(0), tab, 2);
  EXPECT_NEAR(x(2) - x(0), 2 * tab, 2);
}

TEST_F(Fields, PictureOfADialogWithFields) {
  QDialog dialog;
  dialog.setWindowTitle("Grid properties");
  auto* form = new QFormLayout(&dialog);
  auto* height = new DecimalField;
  ASSERT_TRUE(height->SetRange(-100, 100).ok());
  ASSERT_TRUE(height->SetValue(12.345).ok());
  auto* spacing = new DecimalField;
  auto* description = new TextField;
  description->SetMaxLength(50);
  description->SetText("Road grid");
  auto* colour = new TextField;
  colour->SetButton(true);
  colour->SetColourMode(true);
  colour->SetColour(0x0000A5FF);  // orange
  auto* categories = new CheckList;
  categories->Add("Road", 1);
  categories->Add("Urban", 2);
  categories->Add("Decorative", 4);
  ASSERT_TRUE(categories->SetChecked(1, true).ok());
  categories->setMaximumHeight(70);
  form->addRow("Description :", description);
  form->addRow("Height :", height);
  form->addRow("Spacing :", spacing);
  form->addRow("Colour :", colour);
  form->addRow("Category :", categories);
  dialog.resize(300, 220);
  dialog.show();
  hvtest::SavePicture(dialog.grab(), "widgets_fields.png");
}

}  // namespace
