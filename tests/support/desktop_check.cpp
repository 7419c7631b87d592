#include "support/desktop_check.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace hvtest::desktop {

namespace {

// Far beyond what framing a window takes, on a loaded machine under the
// sanitizers too: only a window that never settles reaches it.
constexpr int kWatchdogMs = 60000;

xcb_connection_t* Connection() {
  auto* app = qGuiApp;
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> Take(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const auto reply = Take(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit items (cardinals, windows): empty when not set.
std::vector<std::uint32_t> Items(xcb_connection_t* c, xcb_window_t window, const char* name) {
  const auto reply = Take(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// The window the manager framed `client` in: its ancestor that is a child of
// the root. The client itself when nothing framed it.
std::optional<xcb_window_t> FrameWindow(xcb_connection_t* c, xcb_window_t client) {
  const xcb_window_t root = Root(c);
  xcb_window_t window = client;
  for (;;) {
    const auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return std::nullopt;
    if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) return window;
    window = tree->parent;
  }
}

std::optional<QRect> OnScreen(xcb_connection_t* c, xcb_window_t window) {
  const auto attributes = Take(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
  const auto geometry = Take(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  const auto at = Take(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c), 0, 0), nullptr));
  if (!geometry || !at) return std::nullopt;
  const int border = geometry->border_width;
  return QRect(at->dst_x - border, at->dst_y - border, geometry->width + 2 * border, geometry->height + 2 * border);
}

xcb_window_t Client(const QWidget& window) {
  const QWindow* handle = window.window()->windowHandle();
  return handle ? xcb_window_t(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace

bool Sync() {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  // A window the manager is asked to tell the frame it would give: it
  // answers in the order of what it was sent, so once the answer is there
  // it has taken every request sent before.
  const xcb_window_t marker = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, marker, Root(c), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_client_message_event_t ask{};
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = marker;
  ask.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
  QElapsedTimer clock;
  clock.start();
  bool answered = false;
  while (!(answered = !Items(c, marker, "_NET_FRAME_EXTENTS").empty()) && clock.elapsed() <= kWatchdogMs)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  xcb_destroy_window(c, marker);
  xcb_flush(c);
  return answered;
}

bool ClickOnScreen(QPoint at) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  xcb_flush(c);
  const int sent = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                                  QString::number(at.y()), QStringLiteral("click"),
                                                                  QStringLiteral("1")});
  return sent == 0 && Sync();
}

namespace {

// Whether the X server's input focus is in `client` (the window manager
// gives it to the client window, not to its frame).
bool HasKeys(xcb_connection_t* c, xcb_window_t client) {
  const auto focus = Take(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return focus && focus->focus == client;
}

// A point of the title bar of `frame` (the frame of `window`) that no
// window of the program stacked above it covers; none when each is covered.
std::optional<QPoint> UncoveredTitle(const QWidget& window, const QRect& frame) {
  const std::vector<WId> order = Stacking();
  const auto place = [&order](const QWidget& w) { return std::find(order.begin(), order.end(), WId(Client(w))); };
  std::vector<QRect> above;
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != window.window() && other->isVisible() && place(*other) != order.end() && place(*other) > place(window))
      if (const std::optional<QRect> box = Frame(*other)) above.push_back(*box);
  const int y = frame.top() + (window.window()->geometry().top() - frame.top()) / 2;
  for (int x = frame.left() + 40; x < frame.right() - 80; x += 20) {
    const QPoint at(x, y);
    if (std::none_of(above.begin(), above.end(), [&at](const QRect& box) { return box.contains(at); })) return at;
  }
  return std::nullopt;
}

}  // namespace

::testing::AssertionResult Activate(QWidget& window) {
  xcb_connection_t* c = Connection();
  if (!c) return ::testing::AssertionFailure() << "no X server";
  // Asked of a window that is mapped and framed, so that the request goes
  // out now rather than once the window maps.
  const std::optional<QRect> frame = SettledFrame(window);
  if (!frame) return ::testing::AssertionFailure() << "the window never showed framed";
  window.activateWindow();
  if (!Sync()) return ::testing::AssertionFailure() << "the window manager does not answer";
  // A window manager that prevents focus stealing weighs the program's
  // request by the time of the person's last key or click, which keys sent
  // inside the program do not move: refused, the request is made as the
  // person makes it, by a click on the window's title bar.
  if (!HasKeys(c, Client(window))) {
    const std::optional<QPoint> title = UncoveredTitle(window, *frame);
    if (!title || !ClickOnScreen(*title))
      return ::testing::AssertionFailure() << "the window manager refused the keys and no click reached the title";
  }
  QElapsedTimer clock;
  clock.start();
  while (QGuiApplication::focusWindow() != window.window()->windowHandle()) {
    if (clock.elapsed() > kWatchdogMs) {
      const QWindow* keys = QGuiApplication::focusWindow();
      return ::testing::AssertionFailure() << "the window never got the keys; they are in "
                                           << (keys ? keys->objectName().toStdString() + " \"" + keys->title().toStdString() + "\""
                                                    : std::string("no window of the program"));
    }
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return ::testing::AssertionSuccess();
}

bool Managed() {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  const std::vector<std::uint32_t> check = Items(c, Root(c), "_NET_SUPPORTING_WM_CHECK");
  return !check.empty() && check.front() != XCB_WINDOW_NONE;
}

std::optional<QRect> WorkArea() {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const std::vector<std::uint32_t> area = Items(c, Root(c), "_NET_WORKAREA");
  if (area.size() < 4) return std::nullopt;
  return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

std::vector<WId> Stacking() {
  xcb_connection_t* c = Connection();
  if (!c) return {};
  xcb_flush(c);
  const std::vector<std::uint32_t> list = Items(c, Root(c), "_NET_CLIENT_LIST_STACKING");
  return {list.begin(), list.end()};
}

std::optional<QRect> Frame(const QWidget& window) {
  xcb_connection_t* c = Connection();
  const xcb_window_t client = Client(window);
  if (!c || client == XCB_WINDOW_NONE) return std::nullopt;
  xcb_flush(c);
  const std::optional<xcb_window_t> frame = FrameWindow(c, client);
  if (!frame || *frame == client) return std::nullopt;
  return OnScreen(c, *frame);
}

bool Settled(const QWidget& window) {
  xcb_connection_t* c = Connection();
  const xcb_window_t client = Client(window);
  if (!c || client == XCB_WINDOW_NONE || !window.isVisible() || !Frame(window)) return false;
  const std::optional<QRect> inside = OnScreen(c, client);
  return inside && *inside == window.window()->geometry();
}

std::optional<QRect> SettledFrame(const QWidget& window) {
  QElapsedTimer clock;
  clock.start();
  while (!Settled(window)) {
    if (clock.elapsed() > kWatchdogMs) return std::nullopt;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return Frame(window);
}

::testing::AssertionResult Above(const QWidget& upper, const QWidget& lower) {
  if (!SettledFrame(upper)) return ::testing::AssertionFailure() << "the upper window is not shown framed";
  if (!SettledFrame(lower)) return ::testing::AssertionFailure() << "the lower window is not shown framed";
  if (!Sync()) return ::testing::AssertionFailure() << "the window manager does not answer";
  const std::vector<WId> order = Stacking();
  const auto up = std::find(order.begin(), order.end(), WId(Client(upper)));
  const auto down = std::find(order.begin(), order.end(), WId(Client(lower)));
  if (up == order.end() || down == order.end())
    return ::testing::AssertionFailure() << "a window is missing from the window manager's stacking";
  if (up < down) return ::testing::AssertionFailure() << "the window manager stacks it below";
  return ::testing::AssertionSuccess();
}

std::string Describe(const QRect& box) {
  return "(" + std::to_string(box.x()) + "," + std::to_string(box.y()) + " " + std::to_string(box.width()) + "x" +
         std::to_string(box.height()) + ")";
}

}  // namespace hvtest::desktop
