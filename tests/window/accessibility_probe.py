#!/usr/bin/python3
"""An assistive tool on a test's desktop, as a screen reader is one: it asks the
session's accessibility bus to be on, then reads programs' windows through AT-SPI
(python3-pyatspi) and presses their buttons, as the window test asks it to.

  accessibility_probe.py --fd=N --runtime-dir=DIR

N is a socket the test holds the other end of; DIR, a folder of the test's own (mode
0700), is where the accessibility bus puts its socket. The probe says one line when it is
ready, then answers each line the test sends with one line, all of them JSON:

  {"do": "enable"}                         the bus up and on; its address
  {"do": "find", "caption": C, "seconds": S}
                                           waits up to S seconds for an application
                                           with a frame named C; the frame, its
                                           children (role, name, states, extents on
                                           the screen, actions), read afresh
  {"do": "press", "caption": C, "button": B}
                                           that frame's push button named B, as the
                                           last find saw it, its default action done
                                           at once; whether AT-SPI says it was
  {"do": "events"}                         what the application told since the last
                                           time: focus, children added and removed,
                                           names changed, shown and hidden

Anything that cannot be done is {"ok": false, "error": ...}, never a quiet nothing.
"""

import argparse
import json
import os
import socket
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402

EVENTS = (
    "focus:",
    "object:children-changed",
    "object:property-change:accessible-name",
    "object:state-changed:showing",
    "object:state-changed:focused",
)


def role_name(acc):
    return acc.getRoleName()


def states(acc):
    return sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())


def describe(acc):
    ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    try:
        action = acc.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    return {
        "role": role_name(acc),
        "name": acc.name,
        "states": states(acc),
        "extents": [ext.x, ext.y, ext.width, ext.height],
        "actions": actions,
    }


def application_frames():
    """Every application on the bus and its frames, read without a cache."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for app in desktop:
        if app is None:
            continue
        # What an application says changes under the tests' eyes: read it live.
        Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
        app.clearCache()
        found.append((app, [c for c in app if c is not None]))
    return found


def find_frame(caption):
    seen = []
    for app, children in application_frames():
        for child in children:
            seen.append("%s: %s %r" % (app.name, role_name(child), child.name))
            if child.getRole() == pyatspi.ROLE_FRAME and child.name == caption:
                return app, child, seen
    return None, None, seen


def session_bus_proxy():
    return Gio.DBusProxy.new_for_bus_sync(
        Gio.BusType.SESSION, Gio.DBusProxyFlags.NONE, None, "org.a11y.Bus", "/org/a11y/bus",
        "org.a11y.Bus", None)


class Probe:
    def __init__(self, sock, runtime_dir):
        self.sock = sock
        self.runtime_dir = runtime_dir
        self.buffer = b""
        self.events = []
        # The push buttons each find saw, by frame and name: a press goes straight to
        # the button, as a screen reader's goes to the one its user is on.
        self.buttons = {}

    def heard(self, event):
        source = event.source
        try:
            role = role_name(source) if source is not None else ""
            name = source.name if source is not None else ""
        except Exception:  # a source gone by the time it is read
            role, name = "", ""
        data = event.any_data
        if isinstance(data, Atspi.Accessible):
            try:
                data = {"role": role_name(data), "name": data.name}
            except Exception:
                data = None
        elif not isinstance(data, (str, int, float, bool)) and data is not None:
            data = str(data)
        self.events.append({
            "type": event.type,
            "role": role,
            "name": name,
            "detail1": event.detail1,
            "data": data,
            "at": time.monotonic(),
        })

    def enable(self, _request):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                              Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
        if owned:
            return {"ok": False, "error": "the accessibility bus was up before the probe"}
        # Turning the bus on writes the desktop's setting that a screen reader is in use;
        # kept in the bus launcher's memory, it goes with the test's session instead of
        # turning accessibility on for every later session of this user. Without a
        # runtime folder the launcher puts the bus's socket at one path per user, which
        # a test beside this one would take over: this session has a folder of its own.
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "UpdateActivationEnvironment",
                      GLib.Variant("(a{ss})", ({"GSETTINGS_BACKEND": "memory",
                                                "XDG_RUNTIME_DIR": self.runtime_dir},)),
                      None, Gio.DBusCallFlags.NONE, 10000, None)
        address = session_bus_proxy().call_sync("GetAddress", None, Gio.DBusCallFlags.NONE, 10000,
                                                None).unpack()[0]
        if not address:
            return {"ok": False, "error": "the accessibility bus has no address"}
        # As a screen reader does when it starts: programs that start now talk AT-SPI.
        props = Gio.DBusProxy.new_for_bus_sync(
            Gio.BusType.SESSION, Gio.DBusProxyFlags.NONE, None, "org.a11y.Bus", "/org/a11y/bus",
            "org.freedesktop.DBus.Properties", None)
        props.call_sync("Set", GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                     GLib.Variant("b", True))),
                        Gio.DBusCallFlags.NONE, 10000, None)
        enabled = props.call_sync("Get", GLib.Variant("(ss)", ("org.a11y.Status", "IsEnabled")),
                                  Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
        if not enabled:
            return {"ok": False, "error": "the accessibility bus did not turn on"}
        # The registry answers: the desktop is there to be read.
        pyatspi.Registry.getDesktop(0).childCount
        for event in EVENTS:
            pyatspi.Registry.registerEventListener(self.heard, event)
        return {"ok": True, "address": address}

    def find(self, request):
        deadline = time.monotonic() + float(request.get("seconds", 0))
        while True:
            app, frame, seen = find_frame(request["caption"])
            if frame is not None:
                for child in frame:
                    if child is not None and child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                        self.buttons[(request["caption"], child.name)] = child
                return {
                    "ok": True,
                    "application": app.name,
                    "frame": describe(frame),
                    "children": [describe(c) for c in frame if c is not None],
                }
            if time.monotonic() >= deadline:
                return {"ok": False, "error": "no frame named %r" % request["caption"],
                        "seen": seen}
            time.sleep(0.05)

    def press(self, request):
        button = self.buttons.get((request["caption"], request["button"]))
        if button is None:
            return {"ok": False, "error": "no push button named %r found in a frame named %r"
                    % (request["button"], request["caption"])}
        sent = time.monotonic()
        done = button.queryAction().doAction(0)
        return {"ok": True, "done": bool(done), "sent": sent, "answered": time.monotonic()}

    def take_events(self, _request):
        events, self.events = self.events, []
        return {"ok": True, "events": events}

    def answer(self, line):
        try:
            request = json.loads(line)
            handler = {"enable": self.enable, "find": self.find, "press": self.press,
                       "events": self.take_events}[request["do"]]
            reply = handler(request)
        except Exception as e:  # said to the test, which fails with it
            reply = {"ok": False, "error": "%s: %s" % (type(e).__name__, e)}
        self.sock.sendall((json.dumps(reply, ensure_ascii=False) + "\n").encode())

    def readable(self, _fd, _condition):
        data = self.sock.recv(65536)
        if not data:
            # The test is done with it.
            os._exit(0)
        self.buffer += data
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            self.answer(line.decode())
        return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fd", type=int, required=True)
    parser.add_argument("--runtime-dir", required=True)
    args = parser.parse_args()
    sock = socket.socket(fileno=args.fd)
    probe = Probe(sock, args.runtime_dir)
    GLib.io_add_watch(args.fd, GLib.IO_IN | GLib.IO_HUP, probe.readable)
    sock.sendall(b'{"ok": true, "ready": true}\n')
    # Events come while the loop runs; the test's requests are answered from it too.
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
