/*
 * Translates Qt key, modifier and mouse values into the plain numbers of the header by stateless
 * lookups. A key going down goes through KeyCode, which tries the table, then the contiguous
 * ranges; a typed character goes through CharacterCode, which starts from the event's key and
 * falls back to its text. Both share one test for the keypad's decimal key.
 */
#include "platform/widgets/key_codes.h"

#include <QKeyEvent>

namespace hv::widgets {
namespace {

struct KeyEntry {
  int qtKey;
  int code;
};

// Keys whose code does not follow from a range below.
constexpr KeyEntry kKeys[] = {
    {Qt::Key_Backspace, key::Backspace}, {Qt::Key_Tab, key::Tab},
    {Qt::Key_Backtab, key::Tab},         {Qt::Key_Return, key::Enter},
    {Qt::Key_Enter, key::Enter},         {Qt::Key_Escape, key::Escape},
    {Qt::Key_Space, key::Space},         {Qt::Key_PageUp, key::PageUp},
    {Qt::Key_PageDown, key::PageDown},   {Qt::Key_End, key::End},
    {Qt::Key_Home, key::Home},           {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},               {Qt::Key_Right, key::Right},
    {Qt::Key_Down, key::Down},           {Qt::Key_Insert, key::Insert},
    {Qt::Key_Delete, key::Delete},
};

// Either key counts, as the keypad may send a period or a comma depending on the keyboard layout.
bool IsKeypadDecimal(int qtKey, Qt::KeyboardModifiers modifiers) {
  return modifiers.testFlag(Qt::KeypadModifier) && (qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma);
}

}  // namespace

int KeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  for (const KeyEntry& k : kKeys)
    if (k.qtKey == qtKey) return k.code;
  // Qt gives both digit blocks the same key, so the modifier decides: 7 is 96 + 7 = 103 on the
  // keypad, 48 + 7 = 55 otherwise.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    const int digit = qtKey - Qt::Key_0;
    return modifiers.testFlag(Qt::KeypadModifier) ? key::Keypad0 + digit : key::Digit0 + digit;
  }
  if (IsKeypadDecimal(qtKey, modifiers)) return key::KeypadDecimal;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return key::A + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return key::F1 + (qtKey - Qt::Key_F1);
  return 0;
}

int KeyCode(const QKeyEvent& event) { return KeyCode(event.key(), event.modifiers()); }

int ShiftState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) state |= shift::Shift;
  if (modifiers.testFlag(Qt::ControlModifier)) state |= shift::Ctrl;
  if (modifiers.testFlag(Qt::AltModifier)) state |= shift::Alt;
  return state;
}

int MouseButtons(Qt::MouseButtons buttons) {
  return (buttons.testFlag(Qt::LeftButton) ? mouse::Left : 0) | (buttons.testFlag(Qt::RightButton) ? mouse::Right : 0) |
         (buttons.testFlag(Qt::MiddleButton) ? mouse::Middle : 0);
}

int CharacterCode(const QKeyEvent& event, const QLocale& locale) {
  switch (event.key()) {
    case Qt::Key_Backspace: return chr::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return chr::Enter;
    case Qt::Key_Escape: return chr::Escape;
    default: break;
  }
  // Tested before the event's text, which would give the keyboard's own separator instead of the
  // locale's.
  if (IsKeypadDecimal(event.key(), event.modifiers())) {
    const QString separator = locale.decimalPoint();
    return separator.size() == 1 ? separator.at(0).unicode() : chr::Period;
  }
  const QString text = event.text();
  // Empty text types nothing, and a character outside the 16-bit range arrives as two units, so
  // both give 0.
  if (text.size() != 1) return 0;
  const char16_t c = text.at(0).unicode();
  // Control characters drop out here, such as the 1 that Ctrl+A can carry as text, and 127 from
  // Delete.
  return c >= 32 && c != 127 ? c : 0;
}

}  // namespace hv::widgets
