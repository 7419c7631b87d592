// The start procedure of the main program.
#pragma once

#include <QSettings>
#include <QWidget>

#include <exception>
#include <filesystem>
#include <functional>

namespace mdlGlobal {

// Loads the main window and answers it (Main then captions and shows it).
// The load reports a failure by throwing (a StatusError, or any exception),
// or, when it has ended the program itself after its own message, EndProgram.
using MainWindowLoad = std::function<QWidget*()>;
class EndProgram : public std::exception {
 public:
  const char* what() const noexcept override { return "the program ended during the load"; }
};

struct StartOptions {
  // Where the libraries and the shipped files are; the program folder when empty.
  std::filesystem::path programFolder;
  // The settings; the user's settings file when null.
  QSettings* settings = nullptr;
  int splashMilliseconds = 2000;
};

// Installs the font substitutions, sets StartingUp and the hourglass, writes
// the first-start defaults and asks for the languages, creates UILanguage
// (the chosen language, else the first user-interface library that can be
// created) and BrandingCompany, shows the splash for a while, loads the main
// window, captions it with the brand name and shows it. Every failure is shown
// in a message box and leaves the main window unshown: the answer is the
// shown main window, or null.
QWidget* Main(const MainWindowLoad& load, const StartOptions& options = {});

// The end of the start, at the main window's first activation: StartingUp
// false, the splash unloaded, the normal pointer back. Later calls change
// nothing.
void EndStartingUp();

}  // namespace mdlGlobal
