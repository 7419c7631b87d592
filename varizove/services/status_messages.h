// Status-bar messages: the main window registers where they are shown; every
// window writes them through ShowMessage.
#pragma once

#include <QString>

#include <functional>

namespace mdlGlobal {

// The kinds of a message, each with its icon.
enum MessageKind : int {
  kInformation = 0,
  kError = 1,    // with a beep
  kWarning = 2,  // with a beep
  kClear = 3,    // no text, no icon
  kProgress = 4,
};

// Where the messages go: the message tool "ID_Message" of the band
// "ID_StatusBar", with the icon of the kind from the window's message pictures.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  // `kind` is the caller's; kClear comes with an empty text.
  virtual void ShowStatus(const QString& text, int kind) = 0;
};

// Registers the sink (not owned; nullptr unregisters). Returns the one before.
StatusSink* SetStatusSink(StatusSink* sink);

// Shows `text` with the icon of `kind`; errors and warnings beep; kClear
// clears text and icon. Nothing happens while no sink is registered.
void ShowMessage(const QString& text, int kind);

// Every text ShowMessage is given from now on (none for kClear) is told to
// `observer`; none: nobody is told. It shows which words a run of the
// program puts in the status bar.
void ObserveStatusMessages(std::function<void(const QString& text)> observer);

}  // namespace mdlGlobal
