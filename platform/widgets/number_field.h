// The number input fields of the dialogs: a decimal field and a whole-number
// field, each with its smallest and largest value, an empty state that is not
// 0, and the user's decimal separator (the widget's locale, the user's
// regional format unless set otherwise). The rules are field_rules.h's.
//
// - The program's writes (SetValue, SetText, Empty) keep the value exactly as
//   given, even with more decimals than shown or outside the range; the field
//   shows it rounded to its decimals through the number display, a value
//   outside the range with the decimals it holds (ShownDecimals). A dialog
//   that only shows a value therefore reads back what it wrote. A write of
//   the value the user's typed text already means leaves that text and its
//   cursor as they are.
// - The field shows exactly what the user types: no keystroke is dropped, so
//   that a refused key can never leave a different, plausible number behind
//   (1e308 with the "e" dropped would read 1308). As the user types, the value
//   follows every text the field accepts (AcceptedInput; emptying the field
//   gives the empty state where the field may be empty); a text it does not
//   accept leaves the value as it was and stays on screen as typed.
// - Leaving such a text (Enter, or the focus going elsewhere) is told at once,
//   with a beep and a tip under the field that names the field and what it
//   takes; the text stays. The window's Ok (CheckNumberFields) refuses it with
//   a message naming the field's caption and its range, and the field takes
//   the focus again, so that nothing is written until the text is mended.
// - changed: the value changed, by the user or by the program, and only when
//   it really changed (change_reactions.md).
// - keyDown: a key went down, with the codes of key_codes.h; a handler that
//   sets the code to 0 swallows the key.
#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

#include "base/status.h"
#include "platform/widgets/field_rules.h"

namespace hv::widgets {

class NumberField : public QLineEdit {
  Q_OBJECT

 public:
  const NumberRule& Rule() const { return rule_; }
  // Whether the user may empty the field (an emptied field that may not be
  // empty is told at the end of the input and refused by name at Ok).
  void SetMayBeEmpty(bool mayBeEmpty) { rule_.mayBeEmpty = mayBeEmpty; }
  bool IsEmpty() const { return !value_; }
  // Gives the empty state, whether or not the user may give it.
  void Empty();
  // The text shown.
  QString Text() const { return text(); }
  // Writes a number written in the user's format, or empties the field with an
  // empty text. A text that is no finite number (a whole-number field also
  // refuses decimals and numbers past 32 bits) is E_INVALIDARG and changes
  // nothing.
  [[nodiscard]] hv::Status SetText(const QString& text);
  // The last refusal the field told the user (empty before any).
  const QString& LastRefusal() const { return lastRefusal_; }

  // Whether the text shown is what the program wrote or a text the field
  // accepts: false while the user's text awaits mending.
  bool Accepted() const;
  // The field's name in refusals: the caption given, else the text of the
  // label whose buddy it is or that stands just before it in its layout
  // (without its closing colon), else its accessible name.
  QString Caption() const;
  void SetCaption(const QString& caption) { caption_ = caption; }
  // What a refusal of the text shown says: the field, the text, and what the
  // field takes; the window's own words where it gave them (SetRefusal).
  QString RefusalText() const;
  // A window that says its refusals in its own words: given the text shown,
  // what the user is told, at the field and at Ok.
  void SetRefusal(std::function<QString(const QString& typed)> refusal) { refusal_ = std::move(refusal); }
  // The widest value the field takes as it shows it: the wider of its
  // bounds, with its decimals and the user's separator.
  QString WidestText() const;
  // Makes the field at least as wide as its widest value needs, so that a
  // stored value shows whole whatever the captions beside it take.
  void ShowWidest();
  // Ok's check: true when the text is accepted; otherwise the field's tab
  // comes forward, the field takes the focus with its text selected, the
  // user is told RefusalText through the presenter, and false.
  bool Check();
  // Check for a use that needs a number whatever the rule allows (a point
  // entered into a list): an empty field is refused too.
  bool CheckNumberGiven();

 signals:
  void changed();
  void keyDown(int& keyCode, int shift);

 protected:
  NumberField(const NumberRule& rule, bool whole, QWidget* parent);
  [[nodiscard]] hv::Status SetBounds(double smallest, double largest);
  void SetDecimalPlaces(int decimals);
  const FieldValue& Held() const { return value_; }
  // A program's write: kept as given, changed when it differs.
  void Write(const FieldValue& value);

  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Writes go through SetText, SetValue and Empty, which keep the value.
  using QLineEdit::clear;
  using QLineEdit::setText;

  QString Separator() const;
  // The value as the program shows it (ShownDecimals).
  QString ShownText() const;
  QString FoundCaption() const;
  void OnEdited(const QString& text);
  void FinishInput();
  void Show();
  // Tells the user at the field, with a tip, that its text is refused.
  void Refuse();
  // Check's refusal: the field forward with the focus, `refusal` through the presenter.
  void TellRefusal(const QString& refusal);

  NumberRule rule_;
  bool whole_;
  FieldValue value_;
  // Whether the text is the user's since the program last showed the value:
  // a value the program wrote stands as it is (a stored one may lie outside
  // the range), the same text typed by the user is judged by the rule.
  bool typed_ = false;
  QString caption_;
  QString lastRefusal_;
  std::function<QString(const QString&)> refusal_;
};

class DecimalField : public NumberField {
  Q_OBJECT

 public:
  // From -999999999 to 999999999 with 2 decimals, may be empty, empty.
  explicit DecimalField(QWidget* parent = nullptr);
  // A smallest value above the largest, or a bound that is no finite number,
  // is E_INVALIDARG and changes nothing. The value held stays as it is.
  [[nodiscard]] hv::Status SetRange(double smallest, double largest);
  // 0 to 10 decimals; anything else is E_INVALIDARG.
  [[nodiscard]] hv::Status SetDecimals(int decimals);
  std::optional<double> Value() const { return Held(); }
  // A value that is no finite number is E_INVALIDARG and changes nothing.
  [[nodiscard]] hv::Status SetValue(std::optional<double> value);
};

class WholeNumberField : public NumberField {
  Q_OBJECT

 public:
  // The whole 32-bit range, may be empty, empty.
  explicit WholeNumberField(QWidget* parent = nullptr);
  // A smallest value above the largest is E_INVALIDARG and changes nothing.
  [[nodiscard]] hv::Status SetRange(qint32 smallest, qint32 largest);
  std::optional<qint32> Value() const;
  void SetValue(std::optional<qint32> value);
};

// Ok's check of a window's number fields: the first enabled field, on the
// window or on any page of its tabs, whose text is not accepted is refused
// (NumberField::Check) and the answer is false; true when every one holds an
// accepted text. Fields of hidden sections are passed over: what they show
// does not apply.
bool CheckNumberFields(QWidget& window);

// Says `note` in a tip under `field`: lines of a readable length, the whole
// text shown, starting at the field's left edge and moved left only as far
// as the screen's edge needs (over the field where no room is left below).
void ShowNoteUnder(QWidget& field, const QString& note);

}  // namespace hv::widgets
