#!/usr/bin/env python3
"""Runs a program on a desktop of its own, as a person's desktop is: a virtual
screen of a laptop's size (Xvfb, on the first free display), a window manager
(openbox, which keeps a modal dialog's transients above it and frames every
window) and a panel along the screen's foot that keeps its strip from the
windows (a dock window with a strut), so that the room left is what a laptop
with a panel has. The program runs with the toolkit's X11 platform on that
screen; its exit status is the run's.

  desktop_run.py [--screen 1366x768] [--panel 26] -- program [arguments...]

HV_DESKTOP_DISPLAYS (for example "170-179") keeps the X server to those
display numbers, the first free one of them, where runs of several people
share a machine; without it the server takes the first free number.

Nothing of the desktop outlives the run. Each step that waits for the X
server or the window manager waits for what it needs, with a watchdog far
beyond what it takes on a loaded machine."""

import argparse
import ctypes
import ctypes.util
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WATCHDOG = 120.0  # seconds: a desktop that is not up by then never comes


class X11:
    """The few Xlib calls the panel and the waits need, through ctypes: the
    library comes with the toolkit, its headers need not be there."""

    def __init__(self):
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        lib = ctypes.CDLL(name)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
        self.lib = lib
        self.display = None

    def open(self, display):
        self.display = self.lib.XOpenDisplay(display.encode())
        return bool(self.display)

    def close(self):
        if self.display:
            self.lib.XCloseDisplay(self.display)
            self.display = None

    def atom(self, name):
        return self.lib.XInternAtom(self.display, name.encode(), 0)

    def root(self):
        return self.lib.XDefaultRootWindow(self.display)

    def cardinals(self, window, name):
        """A 32-bit property of the window as numbers (longs in Xlib); empty
        when it is not set."""
        kind = ctypes.c_ulong()
        size = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        self.lib.XSync(self.display, 0)
        if self.lib.XGetWindowProperty(self.display, window, self.atom(name), 0, 64, 0, 0, ctypes.byref(kind),
                                       ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                                       ctypes.byref(data)) != 0 or not data:
            return []
        try:
            if size.value != 32:
                return []
            longs = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))
            return [longs[i] for i in range(count.value)]
        finally:
            self.lib.XFree(data)

    def set_cardinals(self, window, name, kind, values):
        array = (ctypes.c_long * len(values))(*values)
        self.lib.XChangeProperty(self.display, window, self.atom(name), self.atom(kind), 32, 0, array,
                                 len(values))

    def panel(self, width, height, thickness):
        """A dock window along the screen's foot that keeps its strip."""
        window = self.lib.XCreateSimpleWindow(self.display, self.root(), 0, height - thickness, width,
                                              thickness, 0, 0, 0x3c3c3c)
        # Where it stands is its own (USPosition, USSize): a window manager
        # places a window that does not say so.
        self.set_cardinals(window, "WM_NORMAL_HINTS", "WM_SIZE_HINTS",
                           [1 | 2, 0, height - thickness, width, thickness] + [0] * 13)
        self.set_cardinals(window, "_NET_WM_WINDOW_TYPE", "ATOM", [self.atom("_NET_WM_WINDOW_TYPE_DOCK")])
        self.set_cardinals(window, "_NET_WM_STRUT", "CARDINAL", [0, 0, 0, thickness])
        self.set_cardinals(window, "_NET_WM_STRUT_PARTIAL", "CARDINAL",
                           [0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1])
        self.lib.XMapWindow(self.display, window)
        self.lib.XFlush(self.display)
        return window


def displays(allowed):
    """The display numbers to try in turn: those of `allowed` ("170-179",
    "170,172") whose lock no server holds, else the server's own choice."""
    if not allowed.strip():
        return [None]
    numbers = []
    for part in allowed.replace(" ", "").split(","):
        low, _, high = part.partition("-")
        numbers += range(int(low), int(high or low) + 1)
    free = [n for n in numbers if not os.path.exists("/tmp/.X%d-lock" % n)]
    if not free:
        sys.exit("desktop_run: every display of HV_DESKTOP_DISPLAYS=%s is taken" % allowed)
    return free


def wait_for(what, ready, limit=WATCHDOG):
    """Polls `ready` until it answers true; the run fails after `limit`."""
    end = time.monotonic() + limit
    while not ready():
        if time.monotonic() > end:
            sys.exit("desktop_run: %s did not come within %d s" % (what, limit))
        time.sleep(0.05)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--screen", default="1366x768")
    parser.add_argument("--panel", type=int, default=26, help="the panel's height in pixels")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no program to run")
    width, height = (int(n) for n in options.screen.split("x"))
    for tool in ("Xvfb", "openbox"):
        if not shutil.which(tool):
            sys.exit("desktop_run: %s is not installed (scripts/packages.txt lists it)" % tool)

    scratch = tempfile.mkdtemp(prefix="desktop-run-")
    children = []
    x = X11()
    try:
        server, number = None, b""
        for first in displays(os.environ.get("HV_DESKTOP_DISPLAYS", "")):
            # The display number the server took, written to a pipe once it
            # listens: a number another run holds makes it fail, not share.
            # It does not reset when its last client leaves.
            read, write = os.pipe()
            where = ["-displayfd", str(write)] if first is None else [":%d" % first, "-displayfd", str(write)]
            server = subprocess.Popen(
                ["Xvfb"] + where + ["-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"],
                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(scratch, "xvfb.txt"), "w"))
            os.close(write)
            number = b""
            with os.fdopen(read, "rb") as pipe:
                while not number.endswith(b"\n"):
                    chunk = pipe.read(1)
                    if not chunk:
                        break
                    number += chunk
            if number.strip():
                children.append(server)
                break
            server.wait()
        if not number.strip():
            sys.exit("desktop_run: the X server did not start: " + open(os.path.join(scratch, "xvfb.txt")).read())
        display = ":" + number.strip().decode()
        environment = dict(os.environ, DISPLAY=display)
        environment.pop("WAYLAND_DISPLAY", None)
        wait_for("the X server", lambda: x.open(display))

        # The window manager with its packaged settings, not those of the
        # account running the tests. It runs its start-up command once it
        # manages the screen: a panel mapped before then may be taken without
        # its strut.
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        ready = os.path.join(scratch, "managing")
        manager = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + shlex.quote(ready)],
                                   env=dict(environment, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config")),
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(scratch, "openbox.txt"), "w"))
        children.append(manager)
        root = x.root()

        def managing():
            if manager.poll() is not None:
                sys.exit("desktop_run: the window manager ended: " + open(os.path.join(scratch, "openbox.txt")).read())
            return os.path.exists(ready)

        wait_for("the window manager", managing)
        x.panel(width, height, options.panel)
        free = [0, 0, width, height - options.panel]
        wait_for("the panel's strut", lambda: x.cardinals(root, "_NET_WORKAREA")[:4] == free)

        program = subprocess.Popen(command, env=dict(environment, QT_QPA_PLATFORM="xcb"))
        children.append(program)
        try:
            status = program.wait()
        except KeyboardInterrupt:
            program.send_signal(signal.SIGINT)
            status = program.wait()
        # A program ended by a signal fails as a shell reports it.
        return status if status >= 0 else 128 - status
    finally:
        x.close()
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=WATCHDOG)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
