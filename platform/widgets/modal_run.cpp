#include "platform/widgets/modal_run.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace hv::widgets {

namespace {

constexpr char kSteppedAside[] = "hvSteppedAside";
constexpr char kInModalLoop[] = "hvInModalLoop";

ModalRun*& Installed() {
  static ModalRun* run = nullptr;
  return run;
}

// A window shown again stands where it stood. The toolkit hands a window it
// maps again to the window manager by its inside's position, but as the
// place of its frame where it was last moved by its frame: the manager then
// puts the frame where the inside stood, a title bar lower each time. The
// inside's place, as it was when the window went, is given again before it
// maps, as the inside's, unless the program placed the window meanwhile.
class StandsAgain : public QObject {
 public:
  explicit StandsAgain(QWidget& window) : QObject(&window) { setObjectName(QLatin1String(kName)); }
  static constexpr char kName[] = "hvStandsAgain";
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide && !event->spontaneous()) stood_ = window->geometry();
    if (event->type() == QEvent::Show && !event->spontaneous() && stood_.isValid()) {
      if (window->geometry() == stood_)
        if (QWindow* handle = window->windowHandle()) handle->setGeometry(stood_);
      stood_ = QRect();
    }
    return false;
  }

 private:
  QRect stood_;
};

void KeepPlaceWhenShownAgain(QWidget& window) {
  if (window.findChild<QObject*>(QLatin1String(StandsAgain::kName), Qt::FindDirectChildrenOnly)) return;
  window.installEventFilter(new StandsAgain(window));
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
  KeepPlaceWhenShownAgain(window);
  if (ModalRun* run = Installed()) return run->Run(window);
  return DefaultRun(window);
}

bool InDefaultModalLoop(const QDialog& window) { return window.property(kInModalLoop).toBool(); }

void StandAside(QDialog& window) { window.setProperty(kSteppedAside, true); }

}  // namespace hv::widgets
