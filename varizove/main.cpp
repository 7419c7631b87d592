// The main program: the start procedure does everything; the event loop runs
// only when it showed the main window.
#include <QApplication>

#include "varizove/services/start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!mdlGlobal::Main(mdlGlobal::PlainMainWindow)) return 1;
  // The plain window has no first activation of its own yet.
  mdlGlobal::EndStartingUp();
  return app.exec();
}
