// Key and character codes as every key handler of the suite reads them. Qt's
// key events are mapped here, once, to the numbers the handlers are written
// with: a key code and a shift state for a key going down, a character code for
// a character typed, and the buttons of a mouse notification. The bars, trees,
// grids, fields and the report viewer all hand their handlers these numbers.
#pragma once

#include <QLocale>
#include <Qt>

class QKeyEvent;

namespace hv::widgets {

// Key codes of keys going down.
namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // to 57: the digit keys of the main block
inline constexpr int A = 65;       // to 90: the letter keys
inline constexpr int Keypad0 = 96;  // to 105: the keypad's digits
inline constexpr int KeypadDecimal = 110;
inline constexpr int F1 = 112;  // to 123: F1 to F12
inline constexpr int F5 = 116;
}  // namespace key

// Shift state bits of a key going down.
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

// Character codes of characters typed.
namespace chr {
inline constexpr int Backspace = 8;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Comma = 44;
inline constexpr int Minus = 45;
inline constexpr int Period = 46;
inline constexpr int Digit0 = 48;  // to 57
}  // namespace chr

// Mouse buttons of the mouse notifications, added up.
namespace mouse {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
}  // namespace mouse

// The key code of a Qt key; the keypad modifier tells the keypad's digits and
// decimal key from the main block's. 0 for a key without a code.
int KeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int KeyCode(const QKeyEvent& event);

// The shift state of the modifiers held: Shift 1, Ctrl 2, Alt 4, added up.
int ShiftState(Qt::KeyboardModifiers modifiers);

// The mouse buttons held or pressed: left 1, right 2, middle 4, added up.
int MouseButtons(Qt::MouseButtons buttons);

// The character a key press types, 0 when it types none: Backspace 8, Enter 13,
// Escape 27, a printable character its code. The keypad's decimal key types
// the decimal separator of `locale` (44 or 46), whatever the keyboard sends.
int CharacterCode(const QKeyEvent& event, const QLocale& locale = QLocale());

}  // namespace hv::widgets
