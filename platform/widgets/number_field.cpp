#include "platform/widgets/number_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <climits>
#include <cmath>

#include "platform/widgets/edit_filter.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/presenter.h"

namespace hv::widgets {
namespace {

constexpr int kMaxDecimals = 10;

}  // namespace

NumberField::NumberField(const NumberRule& rule, bool whole, QWidget* parent)
    : QLineEdit(parent), rule_(rule), whole_(whole) {
  setValidator(new EditFilter(
      [this](const QString& after) {
        const bool allowed = showing_ || NumberEditAllowed(lastText_, after, rule_, Separator());
        if (!allowed) Refuse(after);
        return allowed;
      },
      this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
  connect(this, &QLineEdit::textEdited, this, &NumberField::OnEdited);
}

QString NumberField::Separator() const { return locale().decimalPoint(); }

void NumberField::Show() {
  showing_ = true;
  setText(ShowNumber(value_, rule_.decimals, Separator()));
  showing_ = false;
}

void NumberField::Refuse(const QString& typed) {
  lastRefusal_ = (typed.isEmpty() ? QStringLiteral("An empty field is refused. ")
                                  : QStringLiteral("\u201C%1\u201D is refused. ").arg(typed)) +
                 RuleText(rule_, whole_, Separator());
  QToolTip::showText(mapToGlobal(QPoint(0, height())), lastRefusal_, this);
}

void NumberField::Write(const FieldValue& value) {
  const bool changes = ValueChanges(value_, value);
  value_ = value;
  Show();
  if (changes) emit changed();
}

void NumberField::Empty() { Write(std::nullopt); }

hv::Status NumberField::SetText(const QString& text) {
  const auto read = ReadNumber(text, Separator());
  if (!read || (*read && !std::isfinite(**read))) return hv::Code::E_INVALIDARG;
  if (whole_ && *read && (std::trunc(**read) != **read || **read < INT_MIN || **read > INT_MAX))
    return hv::Code::E_INVALIDARG;
  Write(*read);
  return hv::Code::S_OK;
}

hv::Status NumberField::SetBounds(double smallest, double largest) {
  if (!std::isfinite(smallest) || !std::isfinite(largest) || smallest > largest) return hv::Code::E_INVALIDARG;
  rule_.smallest = smallest;
  rule_.largest = largest;
  return hv::Code::S_OK;
}

void NumberField::SetDecimalPlaces(int decimals) {
  rule_.decimals = decimals;
  Show();
}

void NumberField::OnEdited(const QString& text) {
  const InputOutcome outcome = TakeInput(text, value_, rule_, Separator());
  if (!outcome.accepted || !ValueChanges(value_, outcome.value)) return;
  value_ = outcome.value;
  emit changed();
}

void NumberField::FinishInput() {
  if (text() == ShowNumber(value_, rule_.decimals, Separator())) return;
  if (!TakeInput(text(), value_, rule_, Separator()).accepted) {
    Refuse(text());
    Beep();
  }
  Show();
}

void NumberField::keyPressEvent(QKeyEvent* event) {
  int code = KeyCode(*event);
  if (code != 0) {
    emit keyDown(code, ShiftState(event->modifiers()));
    if (code == 0) {
      event->accept();
      return;
    }
  }
  if (code == key::Enter) FinishInput();
  if (code == key::KeypadDecimal) {  // types the field's separator whatever the keyboard sends
    insert(Separator());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent* event) {
  FinishInput();
  QLineEdit::focusOutEvent(event);
}

void NumberField::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) Show();
}

DecimalField::DecimalField(QWidget* parent) : NumberField(NumberRule(), false, parent) {}

hv::Status DecimalField::SetRange(double smallest, double largest) { return SetBounds(smallest, largest); }

hv::Status DecimalField::SetDecimals(int decimals) {
  if (decimals < 0 || decimals > kMaxDecimals) return hv::Code::E_INVALIDARG;
  SetDecimalPlaces(decimals);
  return hv::Code::S_OK;
}

hv::Status DecimalField::SetValue(std::optional<double> value) {
  if (value && !std::isfinite(*value)) return hv::Code::E_INVALIDARG;
  Write(value);
  return hv::Code::S_OK;
}

WholeNumberField::WholeNumberField(QWidget* parent)
    : NumberField(NumberRule{INT_MIN, INT_MAX, 0, true}, true, parent) {}

hv::Status WholeNumberField::SetRange(qint32 smallest, qint32 largest) { return SetBounds(smallest, largest); }

std::optional<qint32> WholeNumberField::Value() const {
  if (!Held()) return std::nullopt;
  return static_cast<qint32>(*Held());
}

void WholeNumberField::SetValue(std::optional<qint32> value) {
  Write(value ? FieldValue(*value) : FieldValue());
}

}  // namespace hv::widgets
