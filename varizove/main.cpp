// The main program: the start procedure does everything; the event loop runs
// only when it showed the main window.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

#include "base/c_numbers.h"
#include "platform/widgets/close_on_signal.h"
#include "platform/widgets/presenter.h"
#include "varizove/mainwindow/program_presenter.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/appdialogs/start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hv::UseCNumbers();
  varizove::LoadOptions options;
  options.arguments = QApplication::arguments().mid(1);
  std::unique_ptr<varizove::ProgramPresenter> presenter;
  const auto load = [&] {
    auto* window = varizove::vedEdiradur::Load(options);
    // File names are asked through the window's own dialog from now on.
    presenter = window->NewPresenter();
    hv::widgets::InstallPresenter(presenter.get());
    return window;
  };
  // SIGTERM and SIGINT end the program as its close command does: the
  // windows that ask something at that moment are dismissed as their close
  // box dismisses them, then the main window closes (asking about unsaved
  // work). During the start, the program ends once the start is over.
  QPointer<QWidget> window;
  bool ending = false;
  std::function<void()> endSession = [&] {
    ending = true;
    if (QWidget* question = QApplication::activeModalWidget()) {
      question->close();
      QTimer::singleShot(50, &app, endSession);
    } else if (window) {
      window->close();
    }
  };
  hv::widgets::OnTerminationSignals(endSession);
  window = mdlGlobal::Main(load);
  if (!window) {
    hv::widgets::InstallPresenter(nullptr);
    return ending ? 0 : 1;
  }
  if (ending && window->close()) {
    hv::widgets::InstallPresenter(nullptr);
    delete window.data();
    return 0;
  }
  const int status = app.exec();
  hv::widgets::InstallPresenter(nullptr);
  return status;
}
