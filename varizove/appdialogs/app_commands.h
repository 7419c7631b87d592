// The commands of the main window that open this subsystem's dialogs, and the
// validation question before a calculating mode: each shows its dialog
// modally over `owner` and unloads it afterwards.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QSettings;
class QWidget;

namespace mdlGlobal {

class OptionsHost;

// What a project's validation found: the message lines and whether any is a
// warning or an error.
struct ValidationResult {
  QString messages;
  bool warnings = false;
  bool errors = false;
};

// True at once when nothing was found; otherwise the messages dialog, whose
// Continue is offered only without an error, shown through the modal run:
// true when the user continued.
bool ConfirmValidation(const ValidationResult& validation, QWidget* owner);

// "ID_Options".
void ShowOptions(OptionsHost& host, QSettings& settings, QWidget* owner);
// "ID_TemplatesManager": when the user confirmed, the template choice is
// refilled from the installed templates.
void ShowTemplatesManager(OptionsHost& host, QWidget* owner);
// "ID_About".
void ShowAbout(QWidget* owner);

}  // namespace mdlGlobal
