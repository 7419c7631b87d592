// CatalogKeeper: the catalogue manager program.
#include <QApplication>

#include "base/c_numbers.h"
#include "catalog/keeper/frm_main.h"
#include "platform/report/fonts.h"
#include "platform/widgets/close_on_signal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Follows the QApplication constructor, which on Unix sets the C locale from the user's
  // environment and would override a number setting made earlier.
  hv::UseCNumbers();
  QApplication::setApplicationName(QStringLiteral("CatalogKeeper"));
  hv::report::InstallFontSubstitutions();
  hv::keeper::FrmMain window(hv::keeper::KeeperPlaces::Installed());
  window.show();
  hv::widgets::OnTerminationSignals([&window] { window.close(); });
  // Runs after show(), so the window is already visible while it loads.
  window.Load();
  return QApplication::exec();
}
