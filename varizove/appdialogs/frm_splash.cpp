/*
 * Keeps the current splash window in one guarded pointer that the free functions share. ShowSplash
 * closes a former window before it makes the next one, and a key press closes the window without
 * going through UnloadSplash, so callers must expect CurrentSplash to be null.
 */
#include "varizove/appdialogs/frm_splash.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"

namespace mdlGlobal {

namespace {
QPointer<frmSplash>& Splash() {
  static QPointer<frmSplash> splash;
  return splash;
}
}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), imgLogo(new QLabel(this)) {
  setObjectName(QStringLiteral("frmSplash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  QPixmap picture;
  if (const hv::texts::TextObject* branding = BrandingCompany()) {
    if (const auto bytes = branding->GetResPicture(52, 0))
      picture.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), "PNG");
  }
  imgLogo->setPixmap(picture);
  imgLogo->move(0, 0);
  imgLogo->resize(picture.size());
  setFixedSize(picture.size());
  PlaceForm(this, 1, 1, nullptr);
}

void frmSplash::Unload() { close(); }

void frmSplash::keyPressEvent(QKeyEvent* event) {
  event->accept();
  Unload();
}

frmSplash* ShowSplash() {
  UnloadSplash();
  Splash() = new frmSplash;
  Splash()->show();
  Splash()->activateWindow();
  // Paints at once, without waiting for an event loop to run.
  Splash()->repaint();
  return Splash();
}

void UnloadSplash() {
  if (Splash()) Splash()->Unload();
  // WA_DeleteOnClose deletes the window later, from the event loop, so the pointer is cleared here
  // and not left on a closed window.
  Splash() = nullptr;
}

frmSplash* CurrentSplash() { return Splash(); }

}  // namespace mdlGlobal
