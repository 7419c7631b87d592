// The splash window of the start: the brand's picture 52, borderless, outside
// the task bar, centred on the screen. Any key closes it, and so does the main
// window's first activation.
#pragma once

#include <QWidget>

class QLabel;

namespace mdlGlobal {

class frmSplash : public QWidget {
 public:
  // The load: the picture of imgLogo, the window's size and place.
  explicit frmSplash(QWidget* parent = nullptr);
  // Closes and releases the window.
  void Unload();

  QLabel* imgLogo;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The splash of the start procedure: shown, and unloaded (when still there).
frmSplash* ShowSplash();
void UnloadSplash();
frmSplash* CurrentSplash();

}  // namespace mdlGlobal
