// The text input field of the dialogs and the memo of the result window.
//
// TextField:
// - typing limits: at most MaxLength characters and none of the refused
//   characters (a catalogue field refuses the apostrophe); a keystroke or a
//   paste past them is dropped whole. The program's writes are kept as given
//   and shown from their beginning, however long; a write of the text shown
//   changes nothing, so the user's cursor stays where the user put it.
// - an optional button at the right end; its press, and Alt+Down (key code 40
//   with shift state 4), raise buttonClicked. The mouse reaches the button
//   alone, so its tip, and the field's, name the key.
// - a colour mode: the field shows a colour (0x00BBGGRR) as its own colour and
//   takes no typing; only the program changes the colour.
// - changed: the text, or in colour mode the colour, changed, by the user or
//   by the program, only on a real change (change_reactions.md).
// - keyDown: a key went down, with the codes of key_codes.h; a handler that
//   sets the code to 0 swallows the key.
//
// Memo: the whole text read and written exactly as given (lines ended by
// CR LF or LF), tab characters shown as indentation; the user reads, selects
// and copies it.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

class QAction;

namespace hv::widgets {

class TextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextField(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text);
  // 0: no limit (the default).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength) { maxLength_ = qMax(0, maxLength); }
  QString RefusedCharacters() const { return refused_; }
  void SetRefusedCharacters(const QString& refused) { refused_ = refused; }

  bool HasButton() const { return button_ != nullptr; }
  // `what`: what the button opens, named in its tip before its key.
  void SetButton(bool shown, const QString& what = {});

  bool ColourMode() const { return colourMode_; }
  void SetColourMode(bool on);
  quint32 Colour() const { return colour_; }
  void SetColour(quint32 colour);

 signals:
  void changed();
  void buttonClicked();
  void keyDown(int& keyCode, int shift);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int maxLength_ = 0;
  QString refused_;
  QAction* button_ = nullptr;
  bool colourMode_ = false;
  quint32 colour_ = 0x00FFFFFF;
  QString lastText_;
};

class Memo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Memo(QWidget* parent = nullptr);
  QString Text() const { return text_; }
  void SetText(const QString& text);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void SetTabStops();
  QString text_;
};

}  // namespace hv::widgets
