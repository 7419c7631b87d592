// The plain state of a dialog's fields, which the dialog's controller keeps
// and its widgets bind to: the widget layer's value model (a value or
// nothing, range and decimals, the change rule) with the enabled and visible
// flags and the dialog's reaction. A reaction runs for the program's writes
// as for the user's, and only when the value really changes.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "platform/widgets/field_rules.h"
#include "varizove/services/field_ranges.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace hv::widgets {
class DecimalField;
class TextField;
class WholeNumberField;
}  // namespace hv::widgets

namespace varizove {

// The rule of a field that holds a number the dialog writes back: the
// number fields' range and decimals, and the user may not empty it (Ok then
// refuses the field by name), so that an emptied field never goes to the
// engine as 0.
inline hv::widgets::NumberRule WrittenRule(double smallest = -999999999.0, double largest = 999999999.0,
                                           int decimals = 2) {
  return {smallest, largest, decimals, false};
}

class NumberFieldState {
 public:
  explicit NumberFieldState(hv::widgets::NumberRule rule = WrittenRule()) : rule_(rule) {}
  // A field of a quantity of the one range table: written back, so the user
  // may not empty it, unless `shown` (the field only shows what the engine
  // derives).
  explicit NumberFieldState(mdlGlobal::Quantity quantity, bool shown = false)
      : rule_(shown ? mdlGlobal::ShownRule(quantity) : mdlGlobal::WrittenRule(quantity)), quantity_(quantity) {}

  // The quantity whose range the field takes; none for a field with a rule of its own.
  std::optional<mdlGlobal::Quantity> Quantity() const { return quantity_; }

  const hv::widgets::NumberRule& Rule() const { return rule_; }
  const hv::widgets::FieldValue& Value() const { return value_; }
  // What a write-back writes of the field: its value, 0 for an empty state
  // the program itself gave (a user may not empty a written field, see
  // WrittenRule; the engine's validation then judges it).
  double ValueOrZero() const { return value_.value_or(0.0); }
  // Kept as given; the reaction runs on a real change only.
  void Write(const hv::widgets::FieldValue& value);
  void Empty() { Write(std::nullopt); }

  bool enabled = true;
  bool visible = true;
  std::function<void()> onChange;
  // The bound widget's update, before the reaction.
  std::function<void()> view;
  // Whether a number the field takes is shown, for a use that needs one
  // (a point entered into a list): through the bound widget, which refuses
  // any other text, an empty one too, by the field's name; without a widget,
  // whether the state holds a number.
  std::function<bool()> checkNumberGiven;
  bool NumberGiven() const { return checkNumberGiven ? checkNumberGiven() : value_.has_value(); }

 private:
  hv::widgets::NumberRule rule_;
  std::optional<mdlGlobal::Quantity> quantity_;
  hv::widgets::FieldValue value_;
};

class TextFieldState {
 public:
  const QString& Text() const { return text_; }
  void Write(const QString& text);

  bool enabled = true;
  bool visible = true;
  std::function<void()> onChange;
  std::function<void()> view;

 private:
  QString text_;
};

// A check box: its value, enabled and visible flags, and its click reaction,
// which runs when the value changes, by the user or by the program.
struct CheckState {
  void Set(bool checked);
  bool value = false;
  bool enabled = true;
  bool visible = true;
  std::function<void()> onClick;
  std::function<void()> view;
};

// A list's chosen index; -1 for none.
class ListState {
 public:
  int Index() const { return index_; }
  // Kept as given; the reaction runs on a real change only.
  void Choose(int index);

  bool enabled = true;
  bool visible = true;
  std::function<void()> onChange;
  std::function<void()> view;

 private:
  int index_ = -1;
};

// The number a text stands for, in the user's format; an empty text or one
// that is no number fails as a value conversion: a StatusError with
// DISP_E_TYPEMISMATCH and the description "Type mismatch".
double NumberFromText(const QString& text);

// The number a field holds for a write-back; an empty field fails as a value
// conversion, as NumberFromText.
float FieldNumber(const NumberFieldState& field);
// What a write-back writes of a field as a single: its value, 0 when empty.
float Single(const NumberFieldState& field);

// Two-way bindings: the widget shows the state and the user's input goes
// into the state; a number field takes the state's word on whether the user
// may empty it. The state must outlive the widget.
void Bind(NumberFieldState& state, hv::widgets::DecimalField& field);
// A whole-number field shows the state's value as a whole number.
void Bind(NumberFieldState& state, hv::widgets::WholeNumberField& field);
void Bind(TextFieldState& state, hv::widgets::TextField& field);
// Every change of the box's state, the program's as the user's.
void Bind(CheckState& state, QCheckBox& box);
// The list's items are the window's; the binding carries the chosen index.
void Bind(ListState& state, QComboBox& list);

// A decimal field with the state's range and decimals (whole numbers with 0),
// bound to the state.
hv::widgets::DecimalField* NewField(NumberFieldState& state, QWidget* parent);

// The field's value of a single from the engine: the shortest decimal that
// reads back as the same single, so that 1.1f shows and writes back as 1.1
// and no single is written back other than it was read.
double SingleValue(float value);

// Whether the field still holds the object's `stored` single as it was read:
// a write-back then leaves the stored value alone, so that one an earlier
// version kept (a scale of 0) never blocks the other fields' Ok.
bool HoldsStored(const NumberFieldState& field, float stored);

}  // namespace varizove
