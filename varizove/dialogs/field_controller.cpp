/*
 * Keeps the values of a dialog's fields apart from their widgets and ties the two together. A
 * user's edit travels from the widget's signal into the state, which stores it, calls view and
 * then its change handler; a value set by code takes the same path and reaches the widget through
 * view. Comparisons with the held value, and blocked signals for boxes and lists, end the round
 * trip. Bindings capture state and widget by reference, so the state must outlive the widget's
 * signals, and view must not run once the widget is gone.
 */
#include "varizove/dialogs/field_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QSignalBlocker>

#include <charconv>
#include <cmath>

#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

void NumberFieldState::Write(const hv::widgets::FieldValue& value) {
  if (!hv::widgets::ValueChanges(value_, value)) return;
  // Stored before view runs: a widget that signals back from there finds its value already held,
  // and the second Write stops at the comparison.
  value_ = value;
  if (view) view();
  if (onChange) onChange();
}

void TextFieldState::Write(const QString& text) {
  if (text == text_) return;
  text_ = text;
  if (view) view();
  if (onChange) onChange();
}

namespace {

[[noreturn]] void ThrowTypeMismatch() {
  throw mdlGlobal::StatusError(hv::Status(hv::Code::DISP_E_TYPEMISMATCH), QStringLiteral("Type mismatch"));
}

}  // namespace

void CheckState::Set(bool checked) {
  if (checked == value) return;
  value = checked;
  if (view) view();
  // Runs for a value set by code as well as for a user's click.
  if (onClick) onClick();
}

void ListState::Choose(int index) {
  if (index == index_) return;
  index_ = index;
  if (view) view();
  if (onChange) onChange();
}

double NumberFromText(const QString& text) {
  const auto read = hv::widgets::ReadNumber(text.trimmed(), QLocale().decimalPoint());
  // Either layer of the answer may be empty, and both cases end as the same type mismatch.
  if (!read || !*read) ThrowTypeMismatch();
  return **read;
}

// An empty field throws here, where Single reads it as zero.
float FieldNumber(const NumberFieldState& field) {
  if (!field.Value()) ThrowTypeMismatch();
  return static_cast<float>(*field.Value());
}

namespace {

template <class Field, class Show>
void BindNumber(NumberFieldState& state, Field& field, Show show) {
  state.view = [&state, &field, show] {
    if (hv::widgets::ValueChanges(field.Value(), state.Value())) show(field, state.Value());
  };
  // Shown before the signal is connected, so the first value does not come back as a change.
  state.view();
  // Copied once at binding; view passes on only the value.
  field.setEnabled(state.enabled);
  // Whether the user may empty the field is the state's to say: a field the
  // dialog writes back may not be.
  field.SetMayBeEmpty(state.Rule().mayBeEmpty);
  state.checkNumberGiven = [&field] { return field.CheckNumberGiven(); };
  QObject::connect(&field, &hv::widgets::NumberField::changed, &field, [&state, &field] {
    const auto value = field.Value();
    state.Write(value ? hv::widgets::FieldValue(*value) : hv::widgets::FieldValue());
  });
}

}  // namespace

void Bind(NumberFieldState& state, hv::widgets::DecimalField& field) {
  // A field of a quantity takes the table's range and decimals, whoever made it.
  if (state.Quantity()) {
    (void)field.SetDecimals(state.Rule().decimals);
    (void)field.SetRange(state.Rule().smallest, state.Rule().largest);
    field.SetFewestDecimals(state.Rule().fewestDecimals);
  }
  // Range and decimals are in place by now, so the first value shown already meets them.
  BindNumber(state, field, [](hv::widgets::DecimalField& f, const hv::widgets::FieldValue& v) { (void)f.SetValue(v); });
}

void Bind(NumberFieldState& state, hv::widgets::WholeNumberField& field) {
  if (state.Quantity())
    (void)field.SetRange(static_cast<qint32>(state.Rule().smallest), static_cast<qint32>(state.Rule().largest));
  BindNumber(state, field, [](hv::widgets::WholeNumberField& f, const hv::widgets::FieldValue& v) {
    // A whole field shows 2.5 as 3, and an empty value stays empty rather than becoming 0.
    f.SetValue(v ? std::optional<qint32>(static_cast<qint32>(std::lround(*v))) : std::nullopt);
  });
}

void Bind(TextFieldState& state, hv::widgets::TextField& field) {
  state.view = [&state, &field] {
    if (field.Text() != state.Text()) field.SetText(state.Text());
  };
  state.view();
  field.setEnabled(state.enabled);
  QObject::connect(&field, &hv::widgets::TextField::changed, &field, [&state, &field] { state.Write(field.Text()); });
}

void Bind(CheckState& state, QCheckBox& box) {
  state.view = [&state, &box] {
    // Without the blocker setChecked would emit toggled and call back into Set; other listeners to
    // the box miss the change too.
    const QSignalBlocker blocker(&box);
    box.setChecked(state.value);
  };
  state.view();
  QObject::connect(&box, &QCheckBox::toggled, &box, [&state](bool checked) { state.Set(checked); });
}

void Bind(ListState& state, QComboBox& list) {
  state.view = [&state, &list] {
    // Keeps a choice made by code from returning through currentIndexChanged.
    const QSignalBlocker blocker(&list);
    list.setCurrentIndex(state.Index());
  };
  state.view();
  QObject::connect(&list, &QComboBox::currentIndexChanged, &list, [&state](int index) { state.Choose(index); });
}

float Single(const NumberFieldState& field) { return static_cast<float>(field.ValueOrZero()); }

hv::widgets::DecimalField* NewField(NumberFieldState& state, QWidget* parent) {
  auto* field = new hv::widgets::DecimalField(parent);
  (void)field->SetDecimals(state.Rule().decimals);
  (void)field->SetRange(state.Rule().smallest, state.Rule().largest);
  // Bind sets range and decimals only for a state with a quantity; others keep those set just
  // above.
  Bind(state, *field);
  return field;
}

double SingleValue(float value) {
  // The shortest decimal that reads back as the same single: 7 digits are
  // not always enough (2 + 1/3 needs 8), and a value read with fewer would
  // go back to the object one step off.
  char text[32];
  // 32 characters hold the shortest form of any single, so the error code is not consulted.
  const auto written = std::to_chars(text, text + sizeof text, value);
  // A plain widening turns the single 0.1 into 0.10000000149; going through its text gives the
  // double 0.1.
  double read = value;
  (void)std::from_chars(text, written.ptr, read);
  return read;
}

bool HoldsStored(const NumberFieldState& field, float stored) {
  return field.Value().has_value() && *field.Value() == SingleValue(stored);
}

}  // namespace varizove
