// The main program: the start procedure does everything; the event loop runs
// only when it showed the main window.
#include <QApplication>

#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  varizove::LoadOptions options;
  options.arguments = QApplication::arguments().mid(1);
  if (!mdlGlobal::Main([&] { return varizove::vedEdiradur::Load(options); })) return 1;
  return app.exec();
}
