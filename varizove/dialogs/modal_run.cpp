#include "varizove/dialogs/modal_run.h"

#include "varizove/services/entry_guard.h"

namespace varizove {

bool PickStep(QDialog& window, const std::function<bool()>& pick, const std::function<void()>& onSuccess) {
  const bool inLoop = hv::widgets::InDefaultModalLoop(window);
  const bool wasVisible = window.isVisible();
  if (inLoop) hv::widgets::StandAside(window);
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
