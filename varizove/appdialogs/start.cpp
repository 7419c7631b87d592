/*
 * Runs the program's start up to the shown main window, which the caller's load function makes.
 * The order matters: the settings name the language and the company, and later error boxes need
 * the interface texts already loaded. A failure handled here goes through Failed and returns null.
 * On success the starting flag and the hourglass stay on after Main returns, until EndStartingUp
 * clears them.
 */
#include "varizove/appdialogs/start.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

#include <memory>

#include "platform/report/fonts.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/presenter.h"
#include "texts/textlib.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/appdialogs/frm_choice_language.h"
#include "varizove/appdialogs/frm_splash.h"

namespace mdlGlobal {

namespace fs = std::filesystem;

namespace {

bool& Hourglass() {
  static bool set = false;
  return set;
}

// Qt stacks override cursors, so the flag makes sure that one set is matched by one restore,
// however often either state is asked for.
void SetHourglass(bool on) {
  if (on == Hourglass() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (on)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
  Hourglass() = on;
}

void ErrorBox(const QString& text, const QString& title) {
  hv::widgets::ShowMessage(text, title, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Error);
}

// The chosen user-interface library, else the first of the folder that can
// be created.
bool CreateInterfaceText(const QString& chosen, const fs::path& folder) {
  if (CreateUILanguage(chosen, folder).ok()) return true;
  for (const QString& code : LibraryCodes(hv::texts::Family::UserInterface, folder))
    if (CreateUILanguage(code, folder).ok()) return true;
  return false;
}

// Runs an event loop while waiting, so the splash can paint and take a key; it may therefore be
// gone afterwards.
void Wait(int milliseconds) {
  if (milliseconds <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Ends a failed start: nothing of it stays on the screen.
QWidget* Failed() {
  UnloadSplash();
  StartingUp() = false;
  SetHourglass(false);
  return nullptr;
}

}  // namespace

QWidget* Main(const MainWindowLoad& load, const StartOptions& options) {
  hv::report::InstallFontSubstitutions();
  // Every window of the program, its documents' windows among them, shows
  // the program's own picture.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/program.svg")));
  StartingUp() = true;
  SetHourglass(true);
  const fs::path folder = options.programFolder.empty() ? hv::texts::ProgramFolder() : options.programFolder;
  // Owns the settings opened here until Main returns; settings given by the caller stay the
  // caller's.
  std::unique_ptr<QSettings> own;
  QSettings* settings = options.settings;
  if (!settings) {
    own = OpenSettings();
    settings = own.get();
  }

  // A failure here shows when the catalogue is opened.
  EnsureDataFiles(folder);
  if (EnsureLanguageSettings(*settings)) {
    // The normal cursor is back while the user has a dialog to answer.
    SetHourglass(false);
    frmChoiceLanguage dialog(*settings, false, nullptr, folder);
    (void)hv::widgets::ShowModal(dialog);
    SetHourglass(true);
  }
  // Read only after the language dialog, which works on the same settings.
  const AppSettings stored = ReadSettings(*settings);

  if (!CreateInterfaceText(stored.Language, folder)) {
    // No interface library is loaded at this point, so the words cannot come from UIText.
    ErrorBox(QStringLiteral("Unable to load ressource file"), QStringLiteral("Error"));
    return Failed();
  }
  if (CreateBrandingCompany(stored.Company, folder).failed()) {
    ErrorBox(UIText(2781), UIText(2782));
    return Failed();
  }

  // Declared outside the try so that the handlers can delete it; it is still null when load itself
  // throws.
  QWidget* window = nullptr;
  try {
    ShowSplash();
    Wait(options.splashMilliseconds);
    window = load();
    if (!window) throw StatusError(hv::Status(hv::Code::E_FAIL));
    window->setWindowTitle(BrandText(51));
    window->show();
    return window;
  } catch (const EndProgram&) {
    // EndProgram ends the start without an error box, unlike the other exceptions.
    delete window;
    return Failed();
  } catch (...) {
    delete window;
    ErrorBox(UIText(2783) + QStringLiteral(" (") + FailureText(std::current_exception()) + QLatin1Char(')'),
             UIText(2782));
    return Failed();
  }
}

// May be called again without harm, as each step does nothing when its part is already over.
void EndStartingUp() {
  StartingUp() = false;
  UnloadSplash();
  SetHourglass(false);
}

}  // namespace mdlGlobal
