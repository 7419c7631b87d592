#include "platform/widgets/number_field.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/widgets/key_codes.h"
#include "platform/widgets/presenter.h"

namespace hv::widgets {
namespace {

constexpr int kMaxDecimals = 10;

// A label's text as a field's name: without mnemonics and closing colon.
QString CaptionOf(const QLabel& label) {
  QString text = label.text();
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(':'))) text = text.chopped(1).trimmed();
  return text;
}

// The label just before `field` in `layout` or one of its inner layouts: the
// cell to its left in a grid, the item before it in a row.
const QLabel* LabelBefore(const QLayout& layout, const QWidget& field) {
  const int index = layout.indexOf(&field);
  if (index < 0) {
    for (int i = 0; i < layout.count(); ++i) {
      const QLayout* inner = layout.itemAt(i)->layout();
      if (const QLabel* label = inner ? LabelBefore(*inner, field) : nullptr) return label;
    }
    return nullptr;
  }
  const QLayoutItem* before = nullptr;
  if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    if (column > 0) before = grid->itemAtPosition(row, column - 1);
  } else if (index > 0) {
    before = layout.itemAt(index - 1);
  }
  return before ? qobject_cast<const QLabel*>(before->widget()) : nullptr;
}

// Brings forward every tab page and stacked page that holds `widget` inside
// `window`.
void BringForward(QWidget& widget, const QWidget& window) {
  for (QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
    QWidget* parent = w->parentWidget();
    auto* stack = qobject_cast<QStackedWidget*>(parent);
    if (!stack) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(w) >= 0)
      tabs->setCurrentWidget(w);
    else
      stack->setCurrentWidget(w);
  }
}

// Whether `widget` lies on a page of a stack (a tab's page) that is not the
// current one, every other ancestor up to `window` being shown.
bool OnAHiddenPage(const QWidget& widget, const QWidget& window) {
  bool hiddenPage = false;
  for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
    const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
    if (stack && stack->currentWidget() != w) hiddenPage = true;
    else if (!stack && w->isHidden()) return false;
  }
  return hiddenPage;
}

}  // namespace

NumberField::NumberField(const NumberRule& rule, bool whole, QWidget* parent)
    : QLineEdit(parent), rule_(rule), whole_(whole) {
  connect(this, &QLineEdit::textEdited, this, &NumberField::OnEdited);
}

QString NumberField::Separator() const { return locale().decimalPoint(); }

QString NumberField::ShownText() const { return ShowNumber(value_, ShownDecimals(value_, rule_), Separator()); }

void NumberField::Show() {
  setText(ShownText());
  typed_ = false;
}

QString NumberField::WidestText() const {
  const QString smallest = ShowNumber(rule_.smallest, rule_.decimals, Separator());
  const QString largest = ShowNumber(rule_.largest, rule_.decimals, Separator());
  return fontMetrics().horizontalAdvance(smallest) > fontMetrics().horizontalAdvance(largest) ? smallest : largest;
}

void NumberField::ShowWidest() {
  // The line edit keeps two pixels clear on either side of its text.
  const QSize text(fontMetrics().horizontalAdvance(WidestText()) + 4 + textMargins().left() + textMargins().right(),
                   fontMetrics().height());
  QStyleOptionFrame option;
  initStyleOption(&option);
  setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this).width());
}

bool NumberField::Accepted() const {
  return (!typed_ && text() == ShownText()) ||
         AcceptedInput(text(), rule_, Separator()).has_value();
}

QString NumberField::FoundCaption() const {
  const QWidget* parent = parentWidget();
  if (!parent) return QString();
  for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->buddy() == this) return CaptionOf(*label);
  if (parent->layout())
    if (const QLabel* label = LabelBefore(*parent->layout(), *this)) return CaptionOf(*label);
  return QString();
}

QString NumberField::Caption() const {
  if (!caption_.isEmpty()) return caption_;
  const QString found = FoundCaption();
  return found.isEmpty() ? accessibleName() : found;
}

QString NumberField::RefusalText() const {
  if (refusal_) return refusal_(text());
  return widgets::RefusalText(Caption(), text(), rule_, whole_, Separator());
}

void NumberField::Refuse() {
  lastRefusal_ = RefusalText();
  ShowNoteUnder(*this, lastRefusal_);
}

bool NumberField::Check() {
  if (Accepted()) return true;
  TellRefusal(RefusalText());
  return false;
}

bool NumberField::CheckNumberGiven() {
  if (!text().isEmpty()) return Check();
  // The refusal says what an empty field needs, as for a field that may not be emptied.
  NumberRule needed = rule_;
  needed.mayBeEmpty = false;
  TellRefusal(widgets::RefusalText(Caption(), text(), needed, whole_, Separator()));
  return false;
}

void NumberField::TellRefusal(const QString& refusal) {
  if (QWidget* top = window()) BringForward(*this, *top);
  setFocus(Qt::OtherFocusReason);
  selectAll();
  lastRefusal_ = refusal;
  ShowMessage(lastRefusal_, window() ? window()->windowTitle() : QString(), MessageButtons::Ok, MessageIcon::Warning);
  // The message took the focus away; the field is where the user mends it.
  setFocus(Qt::OtherFocusReason);
}

void ShowNoteUnder(QWidget& field, const QString& note) {
  const QPoint under = field.mapToGlobal(QPoint(0, field.height()));
  QToolTip::showText(under, note, &field);
  // The toolkit's tip sizes a long text as one line as wide as the screen
  // and puts what does not fit at its left edge: the tip is sized and
  // placed again here.
  QLabel* tip = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("QTipLabel") && top->isVisible()) tip = qobject_cast<QLabel*>(top);
  if (!tip) return;
  const QScreen* screen = field.screen() ? field.screen() : QGuiApplication::primaryScreen();
  const QRect room = screen->availableGeometry();
  tip->setWordWrap(false);
  const int oneLine = tip->sizeHint().width();
  // Some sixty letters a line, as a person reads a note at a glance.
  const int readable = 60 * QFontMetrics(tip->font()).averageCharWidth();
  const int width = std::min({oneLine, std::max(readable, field.width()), room.width()});
  tip->setWordWrap(true);
  const int height = std::min(tip->heightForWidth(width), room.height());
  int x = std::max(room.left(), std::min(under.x(), room.right() + 1 - width));
  int y = under.y() + 1;
  if (y + height > room.bottom() + 1) y = std::max(room.top(), field.mapToGlobal(QPoint(0, 0)).y() - height - 1);
  tip->setGeometry(x, y, width, height);
}

bool CheckNumberFields(QWidget& window) {
  for (NumberField* field : window.findChildren<NumberField*>()) {
    if (!field->isEnabled() || field->Accepted()) continue;
    if (!field->isVisibleTo(&window) && !OnAHiddenPage(*field, window)) continue;
    return field->Check();
  }
  return true;
}

void NumberField::Write(const FieldValue& value) {
  const bool changes = ValueChanges(value_, value);
  // The user's text that already means this value stays as typed, cursor
  // and all: a window refreshed from its model after every key would
  // otherwise rewrite "2." as "2.000" under the user's hands.
  if (!changes && typed_ && AcceptedInput(text(), rule_, Separator())) return;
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
  typed_ = true;
  const InputOutcome outcome = TakeInput(text, value_, rule_, Separator());
  if (!outcome.accepted || !ValueChanges(value_, outcome.value)) return;
  value_ = outcome.value;
  emit changed();
}

void NumberField::FinishInput() {
  if (!typed_ && text() == ShownText()) return;
  if (!Accepted()) {
    Refuse();
    Beep();
    return;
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
