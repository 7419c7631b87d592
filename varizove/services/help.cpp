#include "varizove/services/help.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWhatsThis>

#include <algorithm>

#include "platform/widgets/help_window.h"
#include "texts/textlib.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"

namespace mdlGlobal {

namespace {

struct HelpState {
  QString file;
  QPointer<QWidget> owner;
  QPointer<hv::widgets::HelpWindow> window;
  // The help window is hidden only to be shown again by a new window.
  bool restanding = false;
  // The window the help was last placed beside: the help stays where the
  // user left it while it helps with that window, and is placed anew
  // beside the next one.
  QPointer<QWidget> placedBy;
};

HelpState& State() {
  static HelpState state;
  return state;
}

QString ProgramHelp(const char* folder) {
  return QString::fromStdString((hv::texts::ProgramFolder() / "help" / folder).string());
}

// The window the help stands by: the modal window open now, else the owner.
// The help window stays the owner's child (a dialog's child would die with
// it); only its transient parent follows the modal windows, which is what
// the toolkit asks before it lets a window be used beside a modal one.
QWidget* Anchor() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal->window() : State().owner.data();
}

class ModalWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

ModalWatch& Watch() {
  static ModalWatch watch;
  return watch;
}

void StandBy() {
  hv::widgets::HelpWindow* window = State().window;
  QWidget* anchor = Anchor();
  if (!window || !anchor) return;
  (void)window->winId();
  (void)anchor->winId();
  QWindow* handle = window->windowHandle();
  QWindow* parent = anchor->windowHandle();
  if (!handle || handle->transientParent() == parent) return;
  handle->setTransientParent(parent);
  if (anchor != State().owner) anchor->installEventFilter(&Watch());
  // The toolkit decides whether a window is blocked when it is shown: a
  // shown help window is shown again to be judged by its new parent.
  if (window->isVisible()) {
    State().restanding = true;
    window->hide();
    window->show();
    State().restanding = false;
  }
}

bool ModalWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    // Back to the window under the closing dialog once it is gone.
    QTimer::singleShot(0, &Watch(), [] { StandBy(); });
  }
  return false;
}

// Closing the help window gives the keys back to the window it stood by.
// The toolkit hands them to the help window's owner (the main window), which
// a modal dialog blocks: Escape and Enter would go nowhere, and the window
// system may bring the main window forward under the dialog.
class HandBack : public QObject {
 public:
  explicit HandBack(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide || watched != State().window || State().restanding) return false;
    const QPointer<QWidget> anchor = Anchor();
    if (!anchor || !anchor->isVisible()) return false;
    anchor->activateWindow();
    // Again once the window system has said where it put the focus.
    QTimer::singleShot(0, anchor, [anchor] {
      if (anchor && anchor->isVisible() && !anchor->isActiveWindow()) anchor->activateWindow();
    });
    return false;
  }
};

// The narrowest help window that still reads as a page.
constexpr int kLeastHelpWidth = 400;

// Where the buttons of `window` begin, in screen coordinates: the top of the
// push buttons along its foot (Ok, Apply, Cancel, Help); its bottom when it
// has none there.
int ButtonsTop(const QWidget& window) {
  const QRect box(window.mapToGlobal(QPoint(0, 0)), window.size());
  int top = box.bottom() + 1;
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    if (!button->isVisible() || button->window() != &window) continue;
    const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (box.bottom() - at.bottom() < 3 * button->height()) top = std::min(top, at.top());
  }
  return top;
}

// A help window that comes up stands beside the window it helps with, on the
// side with more room, so that the fields it describes stay in sight. Where
// neither side has its width, it is narrowed to the room there is; where even
// that is too narrow to read, a dialog it helps with moves to the screen's
// other edge to make the room; and where the screen is too narrow still, the
// help stands over the dialog's upper part, at the side away from its type
// list, and ends above the dialog's buttons, which stay in sight. A help
// window already open stays where the user left it while it helps with the
// same window; beside another window it is placed anew.
void PlaceBeside(QWidget& help, QWidget& anchor) {
  const QScreen* screen = anchor.screen();
  if (!screen) return;
  const QRect room = DesktopArea(*screen);
  const QMargins frame = WindowFrame(help);
  QRect by = anchor.frameGeometry();
  int width = std::min(help.width(), room.width() - frame.left() - frame.right());
  int height = std::min(help.height(), room.height() - frame.top() - frame.bottom());
  const int leftRoom = by.left() - room.left();
  const int rightRoom = room.right() - by.right();
  const bool right = rightRoom >= leftRoom;
  int side = std::max(leftRoom, rightRoom) - frame.left() - frame.right();
  const bool dialog = &anchor != State().owner;
  if (side < kLeastHelpWidth && dialog && room.width() - by.width() - frame.left() - frame.right() >= kLeastHelpWidth) {
    // The dialog steps aside, to the edge away from the help.
    anchor.move(right ? room.left() : room.right() + 1 - by.width(), by.top());
    by = anchor.frameGeometry();
    side = (right ? room.right() - by.right() : by.left() - room.left()) - frame.left() - frame.right();
  }
  QPoint at;
  if (side >= kLeastHelpWidth || !dialog) {
    width = std::min(width, std::max(side, kLeastHelpWidth));
    const int outer = width + frame.left() + frame.right();
    at.setX(right ? std::min(by.right() + 1, room.right() + 1 - outer) : std::max(by.left() - outer, room.left()));
    at.setY(std::clamp(by.top(), room.top(), room.bottom() + 1 - height - frame.top() - frame.bottom()));
  } else {
    // Over the dialog, right-aligned with the screen, from below its type
    // list (which decides what the dialog shows) down to its buttons.
    const int outer = width + frame.left() + frame.right();
    at.setX(room.right() + 1 - outer);
    at.setY(room.top());
    const int buttons = ButtonsTop(anchor) - 4;
    if (const auto* type = anchor.findChild<const QWidget*>(QStringLiteral("cboType")); type && type->isVisible()) {
      const int below = type->mapToGlobal(QPoint(0, type->height())).y() + 4;
      if (buttons - below - frame.top() - frame.bottom() >= 160) at.setY(std::max(room.top(), below));
    }
    height = std::min(height, std::max(buttons - at.y() - frame.top() - frame.bottom(), 160));
  }
  help.resize(width, height);
  // A window whose frame shows is moved by its frame; one not yet framed by
  // its inside, below the title bar it will get.
  const bool framed = help.frameGeometry() != help.geometry();
  help.move(framed ? at : at + QPoint(frame.left(), frame.top()));
}

hv::widgets::HelpWindow& Window(const QString& folder) {
  HelpState& state = State();
  if (!state.window) {
    state.window = new hv::widgets::HelpWindow(state.owner);
    state.window->installEventFilter(new HandBack(state.window));
    // Escape closes the help, which then gives the keys back.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), state.window);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, state.window, &QWidget::close);
  }
  StandBy();
  QWidget* anchor = Anchor();
  if (anchor && (!state.window->isVisible() || state.placedBy != anchor)) {
    PlaceBeside(*state.window, *anchor);
    state.placedBy = anchor;
  }
  state.window->SetFolder(folder);
  // The brand's name (text 51 of the branding library), read each time: the
  // branding object can come after the first help.
  state.window->SetProgramName(BrandText(51));
  return *state.window;
}

}  // namespace

QString HelpFile() { return State().file.isEmpty() ? ProgramHelp("varizove") : State().file; }

void SetHelpFile(const QString& file) { State().file = file; }

QString HelpFolder() {
  const QString file = HelpFile();
  const qsizetype cut = file.indexOf(QStringLiteral("::"));
  return cut < 0 ? file : file.left(cut);
}

void SetHelpOwner(QWidget* owner) {
  HelpState& state = State();
  if (state.owner == owner) return;
  delete state.window;
  state.owner = owner;
}

bool ShowHelpContents() { return Window(HelpFolder()).ShowContents(); }

bool ShowHelpContext(int context) { return Window(HelpFolder()).ShowContext(context); }

bool ShowFieldHelp(int field, int form) { return Window(HelpFolder()).ShowField(field, form); }

bool ShowHelpPage(const QString& page) { return Window(HelpFolder()).ShowPage(page); }

bool ShowWizardHelp() { return Window(ProgramHelp("VI_Rovovi")).ShowContents(); }

bool ShowPopupHelp(int number) {
  const std::optional<QString> text = hv::widgets::PopupText(HelpFolder(), number);
  if (!text) return false;
  QWhatsThis::showText(QCursor::pos(), *text, State().owner);
  return true;
}

hv::widgets::HelpWindow* frmHelp() { return State().window; }

}  // namespace mdlGlobal
