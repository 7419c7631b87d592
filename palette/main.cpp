// Tintpick: composes the 17-colour palettes of the result views and keeps
// them in palette files. No command line and no settings.
#include <QApplication>

#include "base/c_numbers.h"
#include "palette/frm_tintpick.h"
#include "platform/report/fonts.h"
#include "platform/widgets/close_on_signal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hv::UseCNumbers();
  hv::report::InstallFontSubstitutions();
  hv::palette::frmTintpick window;
  window.show();
  hv::widgets::OnTerminationSignals([&window] { window.close(); });
  return app.exec();
}
