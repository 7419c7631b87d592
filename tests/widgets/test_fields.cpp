// The input fields: first their rules as plain functions (accepted input,
// value reading, display, change rule), then one pass through the widgets.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <variant>

#include "platform/widgets/field_rules.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"
#include "tests/support/layout_check.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/picture_check.h"

namespace {

using namespace hv::widgets;

// Fills the fourth field, mayBeEmpty, with true, so a rule made here takes an empty text. Tests
// about a field that must hold a number clear it afterwards.
NumberRule Rule(double smallest, double largest, int decimals) { return {smallest, largest, decimals, true}; }

// A field takes a text only when it is a plain number (sign, digits, the
// field's separator) with no more than its decimals, within its range; no
// other way of writing a number, and nothing it cannot hold.
TEST(FieldRules, AcceptedInputIsAPlainNumberOfTheField) {
  // The two rows with an empty text below differ in mayBeEmpty alone: same range, same decimals,
  // but refused under this rule and taken under the other.
  NumberRule full = Rule(0, 1000, 3);
  full.mayBeEmpty = false;
  const struct {
    const char* text;
    NumberRule rule;
    const char* decimal;
    // Two levels of optional: std::nullopt means the text is refused, while an inner FieldValue()
    // means it is accepted and the field is then empty. Comparing the whole optional keeps the two
    // apart.
    std::optional<FieldValue> value;
  } cases[] = {
      {"0.85", Rule(0, 1, 2), ".", 0.85},
      {"1.01", Rule(0, 1, 2), ".", std::nullopt},
      {"-5,2", Rule(-10, 10, 1), ",", -5.2},
      {"5.2", Rule(-10, 10, 1), ",", std::nullopt},  // the other separator
      {"2,5", full, ".", std::nullopt},
      {"-5", Rule(0, 1000, 2), ".", std::nullopt},
      {"15", Rule(10, 20, 0), ".", 15.0},
      {"1.5", Rule(0, 1000, 0), ".", std::nullopt},
      {"1.234", Rule(0, 1000, 2), ".", std::nullopt},
      {"1.230", Rule(0, 1000, 3), ".", 1.23},
      {"1500", Rule(0, 1000, 2), ".", std::nullopt},
      {"5", Rule(10, 20, 2), ".", std::nullopt},
      {"1e308", full, ".", std::nullopt},
      {"999999999999", full, ".", std::nullopt},
      {"nan", full, ".", std::nullopt},
      {"inf", full, ".", std::nullopt},
      {"-inf", Rule(-1000, 1000, 3), ".", std::nullopt},
      {"", full, ".", std::nullopt},
      {"", Rule(0, 1000, 3), ".", FieldValue()},  // the empty state where the field may be empty
      {"-", Rule(-10, 10, 2), ".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AcceptedInput(c.text, c.rule, c.decimal), c.value) << c.text;
  // 400 nines are beyond the largest double, about 1.8e308. Such a text has to be refused, not
  // taken as infinity or cut down to the range's end.
  EXPECT_FALSE(AcceptedInput(QString(400, '9'), full, ".").has_value());
}

TEST(FieldRules, TextTypingKeepsItsLimits) {
  const QString fifty(50, 'x');
  // The limit is inclusive: going from 49 to 50 characters is allowed, and the 51st is refused on
  // the next line.
  EXPECT_TRUE(TextEditAllowed(fifty.left(49), fifty, 50, ""));
  EXPECT_FALSE(TextEditAllowed(fifty, fifty + "y", 50, ""));
  // A maximum of 0 sets no length limit, so the apostrophe alone is the reason for the refusal
  // here.
  EXPECT_FALSE(TextEditAllowed("Road", "Road's", 0, "'"));
  EXPECT_FALSE(TextEditAllowed("", "it's", 0, "'"));
  // The program's text keeps its apostrophe and length; the user can shorten it.
  EXPECT_TRUE(TextEditAllowed("O'Brien" + fifty, "O'Brie" + fifty, 50, "'"));
  // Refused characters are looked for in what the edit adds, not in the whole text. Here "a" takes
  // the place of "e", and the apostrophe that was there before does not count.
  EXPECT_TRUE(TextEditAllowed("O'Brien", "O'Brian", 0, "'"));
  // What is left between the common beginning "ab" and the common end "d" is the insertion; the
  // replaced "c" does not show up in it.
  EXPECT_EQ(InsertedText("abcd", "abXYd"), "XY");
  // With repeated letters the common beginning and end overlap. They must not claim the same
  // letters twice, or the one added "a" would be lost.
  EXPECT_EQ(InsertedText("aaa", "aaaa"), "a");
}

TEST(FieldRules, ValuesReadShownAndChanged) {
  using Read = std::optional<FieldValue>;
  EXPECT_EQ(ReadNumber("-5,2", ","), Read(-5.2));
  // Half-typed numbers can be read: a trailing or a leading separator is fine as long as there is
  // a digit. This lets the value follow the keys while a decimal is being typed.
  EXPECT_EQ(ReadNumber("12,", ","), Read(12.0));
  EXPECT_EQ(ReadNumber(",5", ","), Read(0.5));
  EXPECT_EQ(ReadNumber("0.125", "."), Read(0.125));
  EXPECT_EQ(ReadNumber("", "."), Read(FieldValue()));  // the empty state
  // The separator here is the comma, so "1.5" fails for its point. A sign or separator without
  // digits, grouping spaces, a plus sign and an exponent are no numbers either.
  for (const char* notANumber : {"-", ",", "1.5", "abc", "1 000", "+1", "1e3"})
    EXPECT_FALSE(ReadNumber(notANumber, ",").has_value()) << notANumber;
  // Reading does not judge size: a number too large for a double comes back as infinity, and the
  // callers turn it down, as AcceptedInput and SetText do with the same 400 nines.
  EXPECT_EQ(ReadNumber(QString(400, '9'), "."), Read(HUGE_VAL));
  // At the other end, a number smaller than a double can hold reads as 0 and is not an error.
  EXPECT_EQ(ReadNumber("0." + QString(400, '0') + "1", "."), Read(0.0));

  // 0.125 is exact in binary, so this is a true tie. It rounds away from zero to 0.13, where
  // rounding to even would give 0.12.
  EXPECT_EQ(ShowNumber(0.125, 2, "."), "0.13");
  EXPECT_EQ(ShowNumber(-5.2, 2, ","), "-5,20");
  // No grouping separators are written, which matters because ReadNumber refuses a grouped text
  // such as "1 000".
  EXPECT_EQ(ShowNumber(1234567.5, 0, "."), "1234568");
  EXPECT_EQ(ShowNumber(FieldValue(), 2, "."), "");

  // The empty state counts as a value of its own: leaving it or entering it is a change, staying
  // in it is not.
  EXPECT_TRUE(ValueChanges(FieldValue(), 12.5));
  EXPECT_FALSE(ValueChanges(12.5, 12.5));
  EXPECT_FALSE(ValueChanges(FieldValue(), FieldValue()));
  EXPECT_TRUE(ValueChanges(0.0, FieldValue()));  // empty is not 0
}

TEST(FieldRules, EndOfInputKeepsTheHeldValueUnlessTheTextIsAllowed) {
  // The second argument is the value held before the input. "5" is below 10, so the outcome is a
  // refusal that hands the held 15 back.
  const InputOutcome low = TakeInput("5", 15.0, Rule(10, 20, 2), ".");
  EXPECT_FALSE(low.accepted);
  EXPECT_EQ(low.value, FieldValue(15.0));
  EXPECT_EQ(TakeInput("150", 1.0, Rule(0, 1000, 2), ".").value, FieldValue(150.0));
  EXPECT_EQ(TakeInput("0.85", 0.5, Rule(0, 1, 2), ".").value, FieldValue(0.85));

  NumberRule emptiable = Rule(0, 10, 2);
  // An accepted empty text also has no value, so a caller has to look at accepted, not at the
  // value, to tell whether the input was taken.
  const InputOutcome emptied = TakeInput("", 3.0, emptiable, ".");
  EXPECT_TRUE(emptied.accepted);
  EXPECT_FALSE(emptied.value.has_value());
  emptiable.mayBeEmpty = false;
  EXPECT_FALSE(TakeInput("", 3.0, emptiable, ".").accepted);
  // A lone sign is not the same as an empty text: it is refused even though this rule lets the
  // field be empty.
  EXPECT_FALSE(TakeInput("-", 3.0, Rule(-10, 10, 2), ".").accepted);
}

// ---- the widgets ---------------------------------------------------------------

class Fields : public ::testing::Test {
 protected:
  // Ends the field's input as the focus leaving it does.
  static void Leave(QWidget& field) {
    // The event is sent straight to the field, so the field needs neither a window on screen nor
    // the real focus. sendEvent returns after the handlers have run, and the results can be
    // checked on the next line.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&field, &out);
  }
  // Counts the beeps since the test began, not since the last call, so a test with several
  // refusals compares running totals: 1, then 2.
  static int Beeps(const hv::testing::ScriptedPresenter& presenter) {
    int beeps = 0;
    for (const auto& request : presenter.Requests())
      beeps += std::holds_alternative<hv::testing::BeepRequest>(request) ? 1 : 0;
    return beeps;
  }
  // GoogleTest builds a new fixture for each test, so the recorded requests and prepared answers
  // of one test do not reach the next.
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
  // Four keys, two changes: "-" is no number yet and leaves the field's value empty, and "-5,"
  // still stands for -5.
  EXPECT_EQ(changes.count(), 2);  // -5, then -5.2
  Leave(field);
  EXPECT_EQ(field.Text(), "-5,2");
  EXPECT_EQ(Beeps(presenter_), 0);
}

// A field beside a caption that takes most of a narrow window: left to the
// layout it is squeezed and cuts its widest value; made to show it, it keeps
// room for it, whatever its range, decimals and separator.
TEST_F(Fields, AFieldKeepsRoomForTheWidestValueItTakes) {
  // The widest text can come from either end of the range: -100 is wider than 25, while 359.999 is
  // wider than 0. The decimals are always written out, with the locale's separator and no
  // grouping.
  const struct {
    double smallest, largest;
    int decimals;
    QLocale::Language language;
    const char* widest;
  } cases[] = {{-1000000, 1000000, 3, QLocale::English, "-1000000.000"},
               {0, 359.999, 3, QLocale::French, "359,999"},
               {-100, 25, 3, QLocale::English, "-100.000"},
               {0, 100000, 0, QLocale::German, "100000"}};
  for (const auto& c : cases) {
    // Each case runs twice. The pass without ShowWidest must produce findings; it proves that the
    // window is narrow enough for the layout check to notice a cut value, without which the clean
    // second pass would mean little.
    for (const bool widest : {false, true}) {
      SCOPED_TRACE(std::string(c.widest) + (widest ? ", made to show it" : ", squeezed"));
      QWidget window;
      auto* row = new QHBoxLayout(&window);
      row->addWidget(new QLabel(QStringLiteral("A caption that takes most of the window's width :")));
      auto* field = new DecimalField;
      field->setLocale(QLocale(c.language));
      ASSERT_TRUE(field->SetRange(c.smallest, c.largest).ok());
      ASSERT_TRUE(field->SetDecimals(c.decimals).ok());
      row->addWidget(field);
      if (widest) field->ShowWidest();
      window.resize(1, 40);  // as narrow as the layout lets it be
      window.show();
      EXPECT_EQ(field->WidestText(), QString::fromLatin1(c.widest));
      const QStringList findings = hvtest::layout::TypedFindings(window);
      EXPECT_EQ(findings.isEmpty(), widest) << findings.join(QLatin1Char('\n')).toStdString();
    }
  }
}

TEST_F(Fields, AValueOutsideTheRangeStaysAsTypedAndIsToldOnLeaving) {
  DecimalField field;
  ASSERT_TRUE(field.SetRange(10, 20).ok());
  ASSERT_TRUE(field.SetValue(15).ok());
  // Selecting everything first makes the typed key replace "15.00". Without it the "5" would be
  // added to the old text.
  field.selectAll();
  QTest::keyClicks(&field, "5");
  EXPECT_EQ(field.Text(), "5");
  EXPECT_EQ(field.Value(), 15.0);
  EXPECT_FALSE(field.Accepted());
  Leave(field);
  EXPECT_EQ(field.Text(), "5");
  EXPECT_EQ(field.Value(), 15.0);
  EXPECT_EQ(Beeps(presenter_), 1);
  // SetDecimals is not called in this test, so the "2 decimals" of the message and the "12.50"
  // further down show the field's default.
  EXPECT_EQ(field.LastRefusal(),
            QStringLiteral("\u201C5\u201D is not accepted. Type a number from 10 to 20 with at most 2 decimals."));

  // Every key arrives; Enter ends the input too.
  field.selectAll();
  // Both steps, "2" and "25", are outside 10 to 20, so the held value stays 15 and Enter brings
  // the second beep.
  QTest::keyClicks(&field, "25");
  EXPECT_EQ(field.Text(), "25");
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(field.Text(), "25");
  EXPECT_EQ(Beeps(presenter_), 2);
  // Mended, it is taken and shown with the field's decimals.
  field.selectAll();
  QTest::keyClicks(&field, "12.5");
  EXPECT_EQ(field.Value(), 12.5);
  // Leaving rewrites an accepted text with the field's decimals, "12.5" to "12.50"; a refused text
  // was left as it stood.
  Leave(field);
  EXPECT_EQ(field.Text(), "12.50");
  EXPECT_TRUE(field.Accepted());
  EXPECT_EQ(Beeps(presenter_), 2);
}

// What a person types that the field cannot take stays on screen as typed:
// it never turns into another plausible number, and Ok's check refuses it
// with the field's caption and range and gives the field the focus.
TEST_F(Fields, WhatCannotBeTakenStaysAsTypedAndOkRefusesItByName) {
  const struct {
    const char* typed;
    const char* told;  // after the caption
  } cases[] = {
      {"nan", "\u201Cnan\u201D is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals."},
      {"inf", "\u201Cinf\u201D is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals."},
      {"-inf", "\u201C-inf\u201D is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals."},
      {"1e308", "\u201C1e308\u201D is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals."},
      {"999999999999",
       "\u201C999999999999\u201D is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals."},
      {"", "An empty field is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals."},
      {"2,5",
       "\u201C2,5\u201D is not accepted. Type a number from 0.01 to 1000 with at most 3 decimals. The decimal "
       "separator is \u201C.\u201D."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QDialog dialog;
    dialog.setWindowTitle("Grid properties");
    auto* grid = new QGridLayout(&dialog);
    // The second field gives the focus somewhere to go. Its own caption, "Spacing X :", and the
    // unit "m" are there as wrong candidates when the caption of the field under test is looked
    // up.
    auto* other = new DecimalField;
    auto* spacing = new DecimalField;
    grid->addWidget(new QLabel("Spacing X :"), 0, 0);
    grid->addWidget(other, 0, 1);
    grid->addWidget(new QLabel("Spacing Y :"), 0, 2);
    grid->addWidget(spacing, 0, 3);
    grid->addWidget(new QLabel("m"), 0, 4);
    ASSERT_TRUE(spacing->SetRange(0.01, 1000).ok());
    ASSERT_TRUE(spacing->SetDecimals(3).ok());
    // Needed for the row with the empty text, since a number field may be empty unless told
    // otherwise.
    spacing->SetMayBeEmpty(false);
    ASSERT_TRUE(spacing->SetValue(2).ok());
    dialog.show();
    spacing->setFocus();
    spacing->selectAll();
    // keyClicks with an empty string presses nothing, so that row deletes the selected text with a
    // key instead.
    if (*c.typed) QTest::keyClicks(spacing, c.typed);
    else QTest::keyClick(spacing, Qt::Key_Delete);
    EXPECT_EQ(spacing->Text(), c.typed);
    EXPECT_FALSE(spacing->Accepted());
    other->setFocus();
    EXPECT_EQ(spacing->Text(), c.typed);
    EXPECT_EQ(spacing->Caption(), "Spacing Y");

    // The answer has to be ready before CheckNumberFields runs, because the message is asked for
    // inside that call.
    presenter_.AnswerMessage(MessageAnswer::Ok);
    EXPECT_FALSE(CheckNumberFields(dialog));
    const auto& told = presenter_.Last<MessageRequest>();
    EXPECT_EQ(told.text, QStringLiteral("Spacing Y: ") + QString::fromUtf8(c.told));
    EXPECT_EQ(told.title, "Grid properties");
    EXPECT_EQ(told.icon, MessageIcon::Warning);
    // The focus had moved to the other field, so finding it here shows that the check brought it
    // back.
    EXPECT_EQ(dialog.focusWidget(), spacing);
    EXPECT_EQ(spacing->Text(), c.typed);
  }
}

TEST_F(Fields, OkPassesOverHiddenSectionsAndDisabledFieldsAndBringsATabForward) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* tabs = new QTabWidget;
  layout->addWidget(tabs);
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs->addTab(first, "Road");
  tabs->addTab(second, "Variations");
  auto* road = new QHBoxLayout(first);
  road->addWidget(new QLabel("Qo"));
  auto* qo = new DecimalField;
  road->addWidget(qo);
  auto* variations = new QHBoxLayout(second);
  variations->addWidget(new QLabel("Step :"));
  auto* step = new DecimalField;
  variations->addWidget(step);
  auto* hidden = new DecimalField;
  auto* disabled = new DecimalField;
  layout->addWidget(hidden);
  layout->addWidget(disabled);
  dialog.show();
  for (DecimalField* field : {qo, step, hidden, disabled}) ASSERT_TRUE(field->SetRange(0, 10).ok());
  // The bad text goes in while both fields can still be used. If they were empty they would pass
  // the check anyway, and skipping them would not be tested.
  for (DecimalField* field : {hidden, disabled}) {
    field->setFocus();
    QTest::keyClicks(field, "x");
  }
  hidden->hide();
  disabled->setEnabled(false);
  EXPECT_TRUE(CheckNumberFields(dialog));

  // This field sits on a page that is not in front, which is different from being hidden itself:
  // the check must still find it. Its 11 is above the range's 10.
  step->setFocus();
  QTest::keyClicks(step, "11");
  tabs->setCurrentIndex(0);
  presenter_.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(CheckNumberFields(dialog));
  // The user could not see the refused field on the page behind, so the check switches to its page
  // as well as giving it the focus.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(dialog.focusWidget(), step);
  EXPECT_TRUE(presenter_.Last<MessageRequest>().text.startsWith("Step: \u201C11\u201D"));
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

  // A field that may not be empty keeps its value and says so.
  field.SetValue(7);
  field.SetMayBeEmpty(false);
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Backspace);
  // While the field is still being edited the empty text is already refused, and the program keeps
  // reading the last accepted value, 7.
  EXPECT_EQ(field.Value(), 7);
  Leave(field);
  EXPECT_EQ(field.Text(), "");
  EXPECT_FALSE(field.Accepted());
  EXPECT_EQ(field.LastRefusal(), "An empty field is not accepted. Type a whole number from 0 to 9999.");
  EXPECT_EQ(Beeps(presenter_), 1);
  // The program's own writes are never refusals, even outside the range.
  field.SetValue(40000);
  // The range binds what the user types, not what the program writes: 40000 is above 9999 and is
  // shown and accepted as given.
  EXPECT_EQ(field.Text(), "40000");
  EXPECT_TRUE(field.Accepted());
}

TEST_F(Fields, ProgramWritesKeepTheValueExactlyAndChangeOnlyOnAChange) {
  DecimalField field;
  ASSERT_TRUE(field.SetRange(0, 100).ok());
  QSignalSpy changes(&field, &DecimalField::changed);
  ASSERT_TRUE(field.SetValue(12.5).ok());
  ASSERT_TRUE(field.SetValue(12.5).ok());
  // Writing the same value again raises no signal, and neither does emptying an empty field below:
  // four calls give two changes.
  EXPECT_EQ(changes.count(), 1);
  field.Empty();
  field.Empty();
  EXPECT_EQ(changes.count(), 2);

  // The text is rounded for display, the value is not. Code that needs the number must use
  // Value(), because reading the text back would give 0.13.
  ASSERT_TRUE(field.SetValue(0.125).ok());
  EXPECT_EQ(field.Text(), "0.13");
  EXPECT_EQ(field.Value(), 0.125);
  ASSERT_TRUE(field.SetValue(250.0).ok());  // outside the range, as given
  EXPECT_EQ(field.Value(), 250.0);
  // The text carries more decimals than the field shows. Leaving without an edit must not read the
  // rounded display back, or 0.125 would become 0.13.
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
  // 3000000000 is more than a 32-bit int can hold (2147483647), so the write fails and does not
  // wrap round to another number.
  EXPECT_FALSE(whole.SetText("3000000000").ok());
  EXPECT_TRUE(whole.SetText("-12").ok());
  EXPECT_EQ(whole.Value(), -12);
}

// A window that shows its model again after every change the user makes:
// the fields keep what is typed, cursor and all ("1." is not rewritten
// "1.000" before the "5", a name is not typed backwards).
TEST_F(Fields, AFieldRefreshedFromItsModelAfterEveryKeyKeepsWhatIsTyped) {
  DecimalField number;
  ASSERT_TRUE(number.SetRange(0, 100).ok());
  ASSERT_TRUE(number.SetDecimals(3).ok());
  // The write happens inside the field's own signal. It ends there because an equal value raises
  // no further change, and it must leave the text alone, or "1" would turn into "1.000" before the
  // "2" arrives.
  QObject::connect(&number, &DecimalField::changed, &number, [&number] { (void)number.SetValue(number.Value()); });
  QTest::keyClicks(&number, "12.50");
  EXPECT_EQ(number.Text(), "12.50");
  EXPECT_EQ(number.cursorPosition(), 5);
  EXPECT_EQ(number.Value(), 12.5);
  // A different value from the model is shown as the model has it.
  ASSERT_TRUE(number.SetValue(7).ok());
  EXPECT_EQ(number.Text(), "7.000");

  TextField name;
  QString model;
  QObject::connect(&name, &TextField::changed, &name, [&] {
    model = name.Text();
    // A program's text is shown from its beginning, so a rewrite that moved the cursor there would
    // put each next key in front: "abc" would come out as "cba". Writing an equal text must
    // therefore keep the cursor.
    name.SetText(model);
  });
  QTest::keyClicks(&name, "abcdef");
  EXPECT_EQ(name.Text(), "abcdef");
  EXPECT_EQ(name.cursorPosition(), 6);
  EXPECT_EQ(model, "abcdef");
}

TEST_F(Fields, PastedTextIsShownAsPastedAndTakenOnlyWhenAccepted) {
  DecimalField field;
  ASSERT_TRUE(field.SetRange(0, 100).ok());
  ASSERT_TRUE(field.SetValue(12).ok());
  field.selectAll();
  // insert() replaces the selection in one step, as a paste does, so no key is there to be
  // filtered. 250 is above 100: it is shown, and the value stays 12.
  field.insert("250");
  EXPECT_EQ(field.Text(), "250");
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
  // Each key is judged alone: the apostrophe is dropped and the letters after it still arrive.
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
  // The number holds red in its lowest byte and green in the next, the reverse of QRgb's order:
  // 0x000000FF is red, and 0x0000A5FF in the last test is red 255 with green 165.
  colour.SetColour(0x000000FF);  // red
  EXPECT_EQ(colour.palette().color(QPalette::Base), QColor(255, 0, 0));
  QSignalSpy pressed(&colour, &TextField::buttonClicked);
  QTest::keyClick(&colour, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(pressed.count(), 1);
  // Down alone, Alt+Up and Alt+Shift+Down must not press the button: the key has to match with
  // exactly the Alt modifier.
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
  // In colour mode the field shows a colour and takes no typing, so the letters leave no text.
  QTest::keyClicks(&colour, "abc");
  EXPECT_EQ(colour.Text(), "");
}

// The mouse alone reaches a field's button: its tip, and the field's below
// the field's own, name the key that presses it too.
TEST_F(Fields, AFieldsButtonNamesItsKey) {
  // The key's name is written differently from platform to platform, so the expected tips are
  // built from Qt's native text and not spelled out.
  const QString key = QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
  TextField luminaire;
  luminaire.SetButton(true, "Matrix selection");
  luminaire.setToolTip("The luminaire");
  auto* button = luminaire.findChild<QToolButton*>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Matrix selection (" + key + ")");
  luminaire.resize(200, 24);
  luminaire.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&luminaire));
  QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), luminaire.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&luminaire, &hover);
  EXPECT_EQ(QToolTip::text(), "The luminaire\nMatrix selection (" + key + ")");
  // Qt keeps one tooltip for the whole application, so it is taken down before it can outlive this
  // field.
  QToolTip::hideText();
  // Without a name of what it opens, the key alone; given again, the new name.
  TextField colour;
  colour.SetButton(true);
  EXPECT_EQ(colour.findChild<QToolButton*>()->toolTip(), key);
  colour.SetButton(true, "Colour");
  // findChild returns the first button it meets. A second SetButton that added another button
  // would leave the old tip here, so this also shows that the button is reused.
  EXPECT_EQ(colour.findChild<QToolButton*>()->toolTip(), "Colour (" + key + ")");
}

// A name longer than its field, written by the program, shows its
// beginning: the field's pixels left of where the cut falls are those of
// the field holding the name's first word alone.
TEST_F(Fields, AProgramsTextLongerThanItsFieldShowsItsBeginning) {
  const QString name = QStringLiteral("Street lantern with flat glass, asymmetric optic 4 and a long catalogue name");
  const auto shown = [](const QString& text) {
    TextField field;
    field.SetButton(true);
    field.resize(120, 24);
    field.show();
    field.SetText(QStringLiteral("x"));  // a program's text, then the one looked at
    field.SetText(text);
    // Lets pending events run before the picture is taken, so that both fields are grabbed in
    // their settled state.
    QApplication::processEvents();
    return field.grab().toImage();
  };
  const QImage whole = shown(name), start = shown(QStringLiteral("Street"));
  ASSERT_EQ(whole.size(), start.size());
  // The comparison stops near the end of the first word. Further right the pictures must differ,
  // since the long name goes on there and the short one does not.
  const int wordEnd = 6 + QFontMetrics(TextField().font()).horizontalAdvance(QStringLiteral("Street"));
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < wordEnd; ++x) ASSERT_EQ(whole.pixel(x, y), start.pixel(x, y)) << x << "," << y;
}

TEST_F(Fields, KeyDownHandlersSwallowKeys) {
  WholeNumberField field;
  // The handler gets the key code by reference, and setting it to 0 drops the key before it
  // reaches the text. Of "152" the 5 is lost, leaving "12".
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
  // The text ends with a line break, yet there are three blocks: the final break adds no empty
  // fourth line on screen, while Text() still returns it.
  EXPECT_EQ(memo.document()->blockCount(), 3);
  // Gives the x position just after a line's leading tabs. It steps over as many characters as the
  // block's number, which works because line n of this text starts with n tabs.
  const auto x = [&](int block) {
    QTextCursor cursor(memo.document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, block);
    return memo.cursorRect(cursor).x();
  };
  const int tab = static_cast<int>(memo.tabStopDistance());
  // With a tab width of 0 the two checks below would pass for a text without any indentation. They
  // allow 2 pixels because cursor positions are whole pixels.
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
  // Left without a value on purpose of the picture: it shows the empty state beside a field with a
  // rounded number, 12.345 at two decimals.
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
  hvtest::SavePicture(dialog, "widgets_fields.png");
}

}  // namespace
