// The one table from Qt's keys to the key, shift and character codes that the
// suite's key handlers are written with.
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "platform/widgets/key_codes.h"
#include "platform/widgets/keyboard.h"

namespace {

using namespace hv::widgets;

// The modifiers matter only where they tell the keypad from the main keys: 5 gives 53 on the main
// keys and 101 on the keypad. Shift, Ctrl and Alt leave a code as it is, so Alt+Down is still 40
// and Shift+F5 still 116.
TEST(KeyCodes, KeysGoingDown) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // 0 stands for a key without a code, as for the main full stop or Shift pressed by itself.
    int code;
  };
  const Case cases[] = {
      {Qt::Key_PageUp, Qt::NoModifier, 33},   {Qt::Key_PageDown, Qt::NoModifier, 34},
      {Qt::Key_End, Qt::NoModifier, 35},      {Qt::Key_Home, Qt::NoModifier, 36},
      {Qt::Key_Left, Qt::NoModifier, 37},     {Qt::Key_Up, Qt::NoModifier, 38},
      {Qt::Key_Right, Qt::NoModifier, 39},    {Qt::Key_Down, Qt::AltModifier, 40},
      {Qt::Key_Insert, Qt::NoModifier, 45},   {Qt::Key_Delete, Qt::NoModifier, 46},
      {Qt::Key_Space, Qt::NoModifier, 32},    {Qt::Key_Return, Qt::NoModifier, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Backspace, Qt::NoModifier, 8},
      {Qt::Key_F1, Qt::NoModifier, 112},      {Qt::Key_F5, Qt::ShiftModifier, 116},
      {Qt::Key_F12, Qt::NoModifier, 123},     {Qt::Key_5, Qt::NoModifier, 53},
      {Qt::Key_5, Qt::KeypadModifier, 101},   {Qt::Key_A, Qt::ControlModifier, 65},
      {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Comma, Qt::KeypadModifier, 110},
      {Qt::Key_Period, Qt::NoModifier, 0},    {Qt::Key_Shift, Qt::ShiftModifier, 0},
  };
  for (const Case& c : cases) {
    // Key_5 and Key_Period each have two rows with the same trace, so the expected code in the
    // failure message tells which one failed.
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_EQ(KeyCode(c.key, c.modifiers), c.code);
  }
}

TEST(KeyCodes, ShiftStates) {
  EXPECT_EQ(ShiftState(Qt::NoModifier), 0);
  EXPECT_EQ(ShiftState(Qt::ShiftModifier), 1);
  EXPECT_EQ(ShiftState(Qt::ControlModifier), 2);
  EXPECT_EQ(ShiftState(Qt::AltModifier), 4);
  // The states add up as bits: Shift 1 and Ctrl 2 make 3, and the keypad flag adds nothing.
  EXPECT_EQ(ShiftState(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier), 3);
  // The overload that takes an event must agree with the one given key and modifiers; Alt shows up
  // in the shift state alone.
  const QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(KeyCode(altDown), 40);
  EXPECT_EQ(ShiftState(altDown.modifiers()), 4);
}

// The locale decides only for the keypad's decimal key: whether it sends a full stop or a comma,
// it gives 46 in English and 44 in German. Backspace and Enter keep their control codes 8 and 13,
// while the other control characters here give 0.
TEST(KeyCodes, CharactersTyped) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int english;
    int german;
  };
  const Case cases[] = {
      {"comma", Qt::Key_Comma, Qt::NoModifier, ",", 44, 44},
      {"minus", Qt::Key_Minus, Qt::NoModifier, "-", 45, 45},
      {"full stop", Qt::Key_Period, Qt::NoModifier, ".", 46, 46},
      {"digit", Qt::Key_7, Qt::NoModifier, "7", 55, 55},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 8},
      {"enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 13},
      {"keypad decimal key", Qt::Key_Period, Qt::KeypadModifier, ".", 46, 44},
      {"keypad decimal key sending a comma", Qt::Key_Comma, Qt::KeypadModifier, ",", 46, 44},
      {"delete types nothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", 0, 0},
      {"an arrow types nothing", Qt::Key_Left, Qt::NoModifier, "", 0, 0},
      {"a control character types nothing", Qt::Key_C, Qt::ControlModifier, "\x03", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Latin-1 turns each byte into one character, so "\x7f" reaches the event as the single
    // character 127.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    EXPECT_EQ(CharacterCode(event, english), c.english);
    EXPECT_EQ(CharacterCode(event, german), c.german);
  }
}

// A caption read without its access-key marks, as a title or a tip shows it.
TEST(KeyCodes, CaptionsWithoutTheirAccessKeys) {
  // Marks are read from left to right: in "&&&File" the first two make one literal ampersand and
  // the third, which marks the F, is dropped. A lone mark at the end goes too, but the blank
  // before it stays.
  const std::pair<const char*, const char*> cases[] = {
      {"&Open project", "Open project"},   {"Projekt ö&ffnen", "Projekt öffnen"},
      {"Save project &As ...", "Save project As ..."}, {"Fish && chips", "Fish & chips"},
      {"&&&File", "&File"},                {"Trailing &", "Trailing "},
      {"No marks", "No marks"},            {"", ""},
  };
  // Read as UTF-8 because the ö in a caption takes more than one byte.
  for (const auto& [caption, shown] : cases)
    EXPECT_EQ(WithoutMnemonic(QString::fromUtf8(caption)), QString::fromUtf8(shown)) << caption;
}

}  // namespace
