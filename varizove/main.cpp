// The main program: the start procedure does everything; the event loop runs
// only when it showed the main window.
#include <QApplication>

#include <memory>

#include "platform/widgets/presenter.h"
#include "varizove/mainwindow/program_presenter.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  varizove::LoadOptions options;
  options.arguments = QApplication::arguments().mid(1);
  std::unique_ptr<varizove::ProgramPresenter> presenter;
  const auto load = [&] {
    auto* window = varizove::vedEdiradur::Load(options);
    // File names are asked through the window's own dialog from now on.
    presenter = std::make_unique<varizove::ProgramPresenter>(window->dlgCommon, window);
    hv::widgets::InstallPresenter(presenter.get());
    return window;
  };
  if (!mdlGlobal::Main(load)) {
    hv::widgets::InstallPresenter(nullptr);
    return 1;
  }
  const int status = app.exec();
  hv::widgets::InstallPresenter(nullptr);
  return status;
}
