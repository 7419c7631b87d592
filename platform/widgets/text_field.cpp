#include "platform/widgets/text_field.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <limits>

#include "platform/widgets/edit_filter.h"
#include "platform/widgets/field_rules.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/presenter.h"

namespace hv::widgets {
namespace {

// Three dots, the picture of the field's button.
QIcon ButtonIcon(const QColor& ink) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  for (int x : {3, 7, 11}) p.drawRect(x, 11, 2, 2);
  return QIcon(picture);
}

constexpr int kTabCharacters = 4;

// The button's tip: what it opens and the key that opens it too.
QString ButtonTip(const QString& what) {
  const QString key = KeyText(QKeySequence(Qt::ALT | Qt::Key_Down));
  return what.isEmpty() ? key : QStringLiteral("%1 (%2)").arg(what, key);
}

}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
  // The line edit's own limit (32767 characters) would cut a text the program
  // writes, and a dialog would store the cut text back; the typing limit is
  // MaxLength's.
  QLineEdit::setMaxLength(std::numeric_limits<int>::max());
  setValidator(new EditFilter(
      [this](const QString& after) { return TextEditAllowed(lastText_, after, maxLength_, refused_); }, this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text == lastText_) return;
    lastText_ = text;
    emit changed();
  });
}

void TextField::SetText(const QString& text) {
  // The text already shown stays as it is, with the user's cursor in it: a
  // window that shows its model after every key would otherwise put the
  // cursor back at the start and the next key before the last.
  if (text == this->text()) return;
  setText(text);
  // A text longer than the field shows its beginning, as a name is read.
  setCursorPosition(0);
}

void TextField::SetButton(bool shown, const QString& what) {
  if (shown && button_) {
    button_->setToolTip(ButtonTip(what));
    return;
  }
  if (shown == HasButton()) return;
  if (shown) {
    button_ = addAction(ButtonIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    button_->setToolTip(ButtonTip(what));
    connect(button_, &QAction::triggered, this, &TextField::buttonClicked);
  } else {
    removeAction(button_);
    delete button_;
    button_ = nullptr;
  }
}

void TextField::SetColourMode(bool on) {
  colourMode_ = on;
  setReadOnly(on);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, on ? ColourFromStored(colour_) : QPalette().color(QPalette::Base));
  setPalette(colours);
}

void TextField::SetColour(quint32 colour) {
  if (colour == colour_) return;
  colour_ = colour;
  if (colourMode_) SetColourMode(true);
  emit changed();
}

bool TextField::event(QEvent* event) {
  // The field's own tip, with the button's below it.
  if (event->type() == QEvent::ToolTip && button_) {
    const QString own = toolTip();
    const QString tip = own.isEmpty() ? button_->toolTip() : own + QLatin1Char('\n') + button_->toolTip();
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
    return true;
  }
  return QLineEdit::event(event);
}

void TextField::keyPressEvent(QKeyEvent* event) {
  int code = KeyCode(*event);
  const int shift = ShiftState(event->modifiers());
  if (code != 0) {
    emit keyDown(code, shift);
    if (code == 0) {
      event->accept();
      return;
    }
  }
  if (code == key::Down && shift == shift::Alt && HasButton()) {
    event->accept();
    emit buttonClicked();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  SetTabStops();
}

void Memo::SetText(const QString& text) {
  text_ = text;
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);  // the last line's end opens no line
  setPlainText(shown);
}

void Memo::SetTabStops() {
  setTabStopDistance(kTabCharacters * fontMetrics().horizontalAdvance(QLatin1Char('x')));
}

void Memo::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) SetTabStops();
}

}  // namespace hv::widgets
