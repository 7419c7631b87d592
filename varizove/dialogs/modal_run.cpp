#include "varizove/dialogs/modal_run.h"

#include "varizove/services/entry_guard.h"

namespace varizove {

namespace {

// Set on a window while it stands aside for a pick: its modal loop, which the
// hide ends, is entered again instead of returning to the caller.
constexpr char kSteppedAside[] = "hvSteppedAside";
// Set on a window while the default run holds it.
constexpr char kInModalLoop[] = "hvInModalLoop";

ModalRun*& Installed() {
  static ModalRun* run = nullptr;
  return run;
}

int DefaultRun(QDialog& window) {
  window.setProperty(kInModalLoop, true);
  int result = QDialog::Rejected;
  do {
    window.setProperty(kSteppedAside, false);
    result = window.exec();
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

bool PickStep(QDialog& window, const std::function<bool()>& pick, const std::function<void()>& onSuccess) {
  const bool inLoop = window.property(kInModalLoop).toBool();
  const bool wasVisible = window.isVisible();
  if (inLoop) window.setProperty(kSteppedAside, true);
  window.hide();
  bool picked = false;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    picked = pick();
    if (picked && onSuccess) onSuccess();
  });
  // Within the default run the loop shows the window again modally once this
  // step has returned; elsewhere the window is shown as it was.
  if (!inLoop && wasVisible) window.show();
  return picked;
}

}  // namespace varizove
