#include "varizove/services/help.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QWhatsThis>

#include <algorithm>
#include <vector>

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
  // The help's size as made or as the user last sized it: narrowed beside
  // one window, it takes its room again beside the next.
  QSize wanted;
  QSize placed;  // the size the placing gave it
  // Placed, and not yet seen in the frame the window manager gives it where
  // it was asked to stand (`asked`, its inside): the placing only guessed
  // that frame, and a window manager may first place a window shown again
  // as it would any other. It is asked again a few times (`asks`).
  bool framing = false;
  QRect asked;
  int asks = 0;
  // Shown, and not yet exposed: until the window manager has mapped it, the
  // help's geometry is what was asked, not where it stands.
  bool mapping = false;
  // The windows that made room for the help (narrowed, or moved aside), as
  // they were before: they take their room back when the help closes.
  struct Room {
    QPointer<QWidget> window;
    QRect geometry;  // its inside, without the frame
  };
  std::vector<Room> lent;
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

// `window` as it stands now is what it gets back when the help closes.
void LendRoom(QWidget& window) {
  for (const HelpState::Room& room : State().lent)
    if (room.window == &window) return;
  State().lent.push_back({&window, window.geometry()});
}

// Each window that made room for the help (only `window`, when given) takes
// its width and its place again: a dialog that folds its columns unfolds
// them first.
void GiveRoomBack(const QWidget* window = nullptr) {
  std::vector<HelpState::Room>& lent = State().lent;
  for (auto room = lent.begin(); room != lent.end();) {
    if (window && room->window != window) {
      ++room;
      continue;
    }
    if (QWidget* lender = room->window) {
      if (lender->metaObject()->indexOfMethod("GiveRoomBack()") >= 0)
        QMetaObject::invokeMethod(lender, "GiveRoomBack", Qt::DirectConnection);
      // By its inside, which the toolkit places as asked whatever it knows
      // of the frame at that moment.
      lender->setGeometry(room->geometry);
    }
    room = lent.erase(room);
  }
}

class ModalWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

ModalWatch& Watch() {
  static ModalWatch watch;
  return watch;
}

// The help stands by the window it helps with now (Anchor). The toolkit
// decides whether a window is blocked when it is shown: a shown help window
// is hidden to be judged by its new parent, and shown again at once unless
// `showLater` (it is to be placed beside the new window first, hidden, so
// that the window manager maps it where it is placed rather than where it
// stood).
void StandBy(bool showLater = false) {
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
  if (window->isVisible()) {
    State().restanding = true;
    window->hide();
    if (!showLater) {
      // Shown again only to stand by another window, which keeps the keys:
      // a window the person opens meanwhile gets them, not the help.
      const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
      window->setAttribute(Qt::WA_ShowWithoutActivating);
      window->show();
      window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    State().restanding = false;
  }
}

bool ModalWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    // The help stands on its dialog as the dialog's own window, which a
    // desktop keeps above it; some window managers still raise a modal
    // dialog over everything of its family as it is clicked. The help is
    // raised again then, once the click is done with.
    QTimer::singleShot(0, &Watch(), [] {
      if (hv::widgets::HelpWindow* help = State().window; help && help->isVisible()) help->raise();
    });
  }
  if (event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    // A dialog shown again is as wide as it was made.
    GiveRoomBack(static_cast<QWidget*>(watched));
    // Back to the window under the closing dialog once it is gone; the keys
    // go there too, where a window manager would hand them to the help,
    // which was the closing dialog's.
    QTimer::singleShot(0, &Watch(), [] {
      StandBy();
      QWidget* anchor = Anchor();
      const hv::widgets::HelpWindow* help = State().window;
      if (anchor && anchor->isVisible() && help && help->isActiveWindow()) anchor->activateWindow();
    });
  }
  return false;
}

// The help placed with a guess of its frame, seen in the frame the window
// manager gave it: where that frame reaches past the room the desktop leaves
// (over a panel, off the screen) it is moved in, and cut where it is taller
// or wider than the room; the side it stands on, clear of the window it
// stands by, is kept. A help the window manager put elsewhere is asked to
// stand where it was placed. A frame of borders alone is one the window
// manager is still building: the whole frame comes later.
void KeepFrameInside(QWidget& help) {
  HelpState& state = State();
  if (!state.framing || state.mapping || !help.isVisible() || !help.screen()) return;
  const QMargins frame = ShownFrame(help);
  if (!IsWholeFrame(frame)) return;
  const QRect room = DesktopArea(*help.screen());
  QRect outer = state.asked.marginsAdded(frame);
  outer.setSize(outer.size().boundedTo(room.size()));
  outer.moveLeft(std::clamp(outer.left(), room.left(), room.right() + 1 - outer.width()));
  outer.moveTop(std::clamp(outer.top(), room.top(), room.bottom() + 1 - outer.height()));
  const QRect inside = outer.marginsRemoved(frame);
  if (help.geometry() == inside) {
    state.framing = false;
    return;
  }
  if (++state.asks > 3) {
    state.framing = false;  // the window manager will have it its own way
    return;
  }
  state.asked = inside;
  state.placed = inside.size();
  help.setGeometry(inside);
}

// Closing the help window gives the keys back to the window it stood by.
// The toolkit hands them to the help window's owner (the main window), which
// a modal dialog blocks: Escape and Enter would go nowhere, and the window
// system may bring the main window forward under the dialog.
class HandBack : public QObject {
 public:
  explicit HandBack(QObject* parent) : QObject(parent) {}
  // It watches its parent, the help window: compared as that object, not
  // through the help's own pointer, which must not be read as a help window
  // while the window is being destroyed (its hide comes then too).
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window manager frames and places a window before it maps it: the
    // window's first exposure comes in its frame, where the manager put it.
    if (watched->isWindowType()) {
      if (event->type() == QEvent::Expose && State().mapping && static_cast<QWindow*>(watched)->isExposed()) {
        State().mapping = false;
        auto* help = static_cast<QWidget*>(parent());
        QTimer::singleShot(0, help, [help] { KeepFrameInside(*help); });
      }
      return false;
    }
    if (watched != parent()) return false;
    auto* help = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() != State().placed)
      State().wanted = static_cast<QResizeEvent*>(event)->size();
    if (event->type() == QEvent::Show && help->windowHandle()) {
      State().mapping = true;
      help->windowHandle()->removeEventFilter(this);
      help->windowHandle()->installEventFilter(this);
    }
    if (State().framing &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize))
      QTimer::singleShot(0, help, [help] { KeepFrameInside(*help); });
    if (event->type() != QEvent::Hide || State().restanding) return false;
    GiveRoomBack();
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

using hv::widgets::kHelpWidth;
using hv::widgets::kNarrowestHelp;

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
// that side lacks the help's width, the help is narrowed to the room there
// is. A dialog that leaves less than a page's easy width on either side
// moves to the screen's edge, away from the help, so that both sides' room
// becomes one; one too wide for the help its page needs beside it first
// narrows to the width its layout can do with. Only a dialog that cannot
// has the help over its upper part, at the side away from its type list,
// ending above its buttons, which stay in sight; the main window, which
// fills the screen, has it over its document windows' side. A help window
// already open stays where the user left it while it helps with the same
// window; beside another window it is placed anew.
void PlaceBeside(hv::widgets::HelpWindow& help, QWidget& anchor) {
  const QScreen* screen = anchor.screen();
  if (!screen) return;
  const QRect room = DesktopArea(*screen);
  // The width the page needs to show its widest words without scrolling
  // sideways: a dialog that can make room makes that much.
  const int needed = std::min(std::max(kNarrowestHelp, help.LeastWidth()), room.width() / 2);
  // A help not shown yet has no frame of its own: the window manager frames
  // it as it framed the dialog it stands by, one of its kind (the main
  // window, filling the screen, may show no borders at all).
  const QMargins frame = WindowFrame(help);
  const int across = frame.left() + frame.right();
  const int down = frame.top() + frame.bottom();
  QRect by = FramedGeometry(anchor);
  int width = std::min(State().wanted.width(), room.width() - across);
  int height = std::min(State().wanted.height(), room.height() - down);
  const int leftRoom = by.left() - room.left();
  const int rightRoom = room.right() - by.right();
  const bool right = rightRoom >= leftRoom;
  int side = std::max(leftRoom, rightRoom) - across;
  const bool dialog = &anchor != State().owner;
  int both = room.width() - by.width() - across;
  if (dialog && both < needed) {
    // A dialog too wide for the help its page needs beside it gives up the width
    // its fields can spare: one that folds its columns does it itself, any
    // other where its layout lets it.
    const int outer = room.width() - needed - across;
    LendRoom(anchor);
    bool narrowed = false;
    if (anchor.metaObject()->indexOfMethod("MakeRoom(int)") >= 0)
      QMetaObject::invokeMethod(&anchor, "MakeRoom", Qt::DirectConnection, Q_RETURN_ARG(bool, narrowed), Q_ARG(int, outer));
    const int inner = outer - (by.width() - anchor.width());
    const int least = std::max(anchor.minimumWidth(), anchor.minimumSizeHint().width());
    if (!narrowed && least <= inner && anchor.width() > inner) anchor.resize(inner, anchor.height());
    by = FramedGeometry(anchor);
    both = room.width() - by.width() - across;
  }
  if (dialog && side < kHelpWidth && both > side && both >= kNarrowestHelp) {
    // The dialog steps aside, to the edge away from the help.
    LendRoom(anchor);
    anchor.move(right ? room.left() : room.right() + 1 - by.width(), by.top());
    by = FramedGeometry(anchor);
    side = (right ? room.right() - by.right() : by.left() - room.left()) - across;
  }
  QPoint at;
  const auto* main = qobject_cast<const QMainWindow*>(&anchor);
  const QWidget* documents = main && !dialog ? main->centralWidget() : nullptr;
  if (documents && documents->isVisible() && side < kHelpWidth) {
    // No room beside the main window: the help stands over its documents'
    // side, at its right, clear of the menus, the toolbars and the panes
    // the person goes on working in.
    const QRect area = QRect(documents->mapToGlobal(QPoint(0, 0)), documents->size()) & room;
    width = std::min(width, area.width() - across);
    height = std::min(height, area.height() - down);
    at = QPoint(area.right() + 1 - width - across, area.top());
  } else if (side >= kNarrowestHelp || !dialog) {
    width = std::min(width, dialog ? side : std::max(side, kHelpWidth));
    const int outer = width + across;
    at.setX(right ? std::min(by.right() + 1, room.right() + 1 - outer) : std::max(by.left() - outer, room.left()));
    at.setY(std::clamp(by.top(), room.top(), room.bottom() + 1 - height - down));
  } else {
    // Over the dialog, right-aligned with the screen, from below its type
    // list (which decides what the dialog shows) down to its buttons.
    width = std::min(width, std::max(kHelpWidth, needed));
    at.setX(room.right() + 1 - width - across);
    at.setY(room.top());
    const int buttons = ButtonsTop(anchor) - 4;
    if (const auto* type = anchor.findChild<const QWidget*>(QStringLiteral("cboType")); type && type->isVisible()) {
      const int below = type->mapToGlobal(QPoint(0, type->height())).y() + 4;
      if (buttons - below - down >= 160) at.setY(std::max(room.top(), below));
    }
    height = std::min(height, std::max(buttons - at.y() - down, 160));
  }
  State().placed = QSize(width, height);
  // Placed by its inside, below the frame it has or will get: a move would
  // place it by the frame the toolkit last knew of, which a help hidden
  // and shown again may no longer have.
  State().asked = QRect(at + QPoint(frame.left(), frame.top()), State().placed);
  State().asks = 0;
  help.setGeometry(State().asked);
  State().framing = true;
  KeepFrameInside(help);
}

hv::widgets::HelpWindow& Window(const QString& folder) {
  HelpState& state = State();
  if (!state.window) {
    state.window = new hv::widgets::HelpWindow(state.owner);
    state.wanted = state.window->size();
    state.window->installEventFilter(new HandBack(state.window));
  }
  StandBy(true);
  // Placed once its page is open, as wide as the page needs.
  state.window->SetPlacing([] {
    HelpState& state = State();
    QWidget* anchor = Anchor();
    if (anchor && (!state.window->isVisible() || state.placedBy != anchor)) {
      PlaceBeside(*state.window, *anchor);
      state.placedBy = anchor;
    }
  });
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
