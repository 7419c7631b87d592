// What the window manager of the desktop a test runs on (desktop_run.py) says
// of the program's windows, asked of the X server itself rather than of the
// toolkit: which window stands above which, the frame the manager put round
// a window, the room its panels leave. A person sees what the manager did,
// whatever the toolkit believes it asked for.
#pragma once

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hvtest::desktop {

// Whether the program shows its windows on an X server whose window manager
// runs: the checks of this header mean nothing elsewhere.
bool Managed();
// The part of the screen the window manager leaves to windows (_NET_WORKAREA
// of the first desktop): the screen less its panels.
std::optional<QRect> WorkArea();
// The windows the manager manages, bottom first (_NET_CLIENT_LIST_STACKING),
// as the toolkit's window ids.
std::vector<WId> Stacking();
// Where the manager's frame round `window` (title bar and borders included)
// stands on the screen now; none while the window is not framed and shown.
std::optional<QRect> Frame(const QWidget& window);
// Whether the window shows framed where the toolkit last asked for it: the
// manager has done what was asked of it (or answered with a place of its
// own, which the toolkit then took).
bool Settled(const QWidget& window);

// Waits until the window manager has taken every request the program sent
// it before (a raise, an activation, a move): it answers a question of its
// own in the order it takes them. False when it never answered.
bool Sync();

// A click of the left mouse button at `at` on the screen, sent through the
// X server as a mouse sends it (xdotool), so that the window manager sees
// it too: a click on a title bar raises that window. Waits until the
// manager has taken it.
bool ClickOnScreen(QPoint at);

// The keys given to `window` as a click on it gives them: its activation
// asked of the window manager and waited for until the toolkit has it.
::testing::AssertionResult Activate(QWidget& window);

// The window's frame once it is settled, waited for by running the event
// loop (the manager frames and moves a window a little after it is asked);
// none when that did not come within a watchdog far beyond what it takes.
std::optional<QRect> SettledFrame(const QWidget& window);

// `upper` shows and stands above `lower` in the manager's stacking, once
// both are settled and the manager has taken what was asked of it.
::testing::AssertionResult Above(const QWidget& upper, const QWidget& lower);

std::string Describe(const QRect& box);

}  // namespace hvtest::desktop
