#include "platform/widgets/modal_run.h"

#include <QPointer>

namespace hv::widgets {

namespace {

constexpr char kSteppedAside[] = "hvSteppedAside";
constexpr char kInModalLoop[] = "hvInModalLoop";

ModalRun*& Installed() {
  static ModalRun* run = nullptr;
  return run;
}

int DefaultRun(QDialog& window) {
  // A window may go with its owner while it is shown: it is then rejected.
  const QPointer<QDialog> shown(&window);
  window.setProperty(kInModalLoop, true);
  int result = QDialog::Rejected;
  do {
    window.setProperty(kSteppedAside, false);
    result = window.exec();
    if (!shown) return QDialog::Rejected;
  } while (window.property(kSteppedAside).toBool());
  window.setProperty(kInModalLoop, false);
  return result;
}

}  // namespace

ModalRun* SetModalRun(ModalRun* run) {
  ModalRun* before = Installed();
  Installed() = run;
  return before;
}

int ShowModal(QDialog& window, QWidget* owner) {
  if (owner && window.parentWidget() != owner) window.setParent(owner, window.windowFlags() | Qt::Dialog);
  if (ModalRun* run = Installed()) return run->Run(window);
  return DefaultRun(window);
}

bool InDefaultModalLoop(const QDialog& window) { return window.property(kInModalLoop).toBool(); }

void StandAside(QDialog& window) { window.setProperty(kSteppedAside, true); }

}  // namespace hv::widgets
