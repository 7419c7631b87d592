#include "varizove/services/help.h"

#include <QCursor>
#include <QPointer>
#include <QWhatsThis>

#include "platform/widgets/help_window.h"
#include "texts/textlib.h"
#include "varizove/services/app_state.h"

namespace mdlGlobal {

namespace {

struct HelpState {
  QString file;
  QPointer<QWidget> owner;
  QPointer<hv::widgets::HelpWindow> window;
};

HelpState& State() {
  static HelpState state;
  return state;
}

QString ProgramHelp(const char* folder) {
  return QString::fromStdString((hv::texts::ProgramFolder() / "help" / folder).string());
}

hv::widgets::HelpWindow& Window(const QString& folder) {
  HelpState& state = State();
  if (!state.window) state.window = new hv::widgets::HelpWindow(state.owner);
  state.window->SetFolder(folder);
  // The brand's name (text 51 of the branding library), read each time: the
  // branding object can come after the first help.
  state.window->SetProgramName(BrandText(51));
  return *state.window;
}

}  // namespace

QString HelpFile() { return State().file.isEmpty() ? ProgramHelp("varizove") : State().file; }

void SetHelpFile(const QString& file) { State().file = file; }

QString HelpFolder() {
  const QString file = HelpFile();
  const qsizetype cut = file.indexOf(QStringLiteral("::"));
  return cut < 0 ? file : file.left(cut);
}

void SetHelpOwner(QWidget* owner) {
  HelpState& state = State();
  if (state.owner == owner) return;
  delete state.window;
  state.owner = owner;
}

bool ShowHelpContents() { return Window(HelpFolder()).ShowContents(); }

bool ShowHelpContext(int context) { return Window(HelpFolder()).ShowContext(context); }

bool ShowWizardHelp() { return Window(ProgramHelp("VI_Rovovi")).ShowContents(); }

bool ShowPopupHelp(int number) {
  const std::optional<QString> text = hv::widgets::PopupText(HelpFolder(), number);
  if (!text) return false;
  QWhatsThis::showText(QCursor::pos(), *text, State().owner);
  return true;
}

hv::widgets::HelpWindow* frmHelp() { return State().window; }

}  // namespace mdlGlobal
