#!/usr/bin/python3
"""A screen reader's view of Velomi, through AT-SPI: finds the send screen's objects by role and
name, picks a ready-made message from the library (its toast must arrive as an announcement),
types a number and presses the WhatsApp tile, whose link must reach the desktop."""

import argparse
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 20
heard = []  # (role, name) of every name change seen


def fail(message):
    print("FAILED: " + message)
    print("--- name changes heard: %r" % heard)
    velomi = application()
    if velomi is not None:
        print("--- what the client sees")
        dump(velomi)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            found = probe()
        except Exception:  # objects come and go while the screen changes
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.05)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Velomi":
            return app
    return None


def shown(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING) or not obj.getState().contains(pyatspi.STATE_INVISIBLE)


def find(root, role, name=None, prefix=None):
    for child in root:
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name) and (
            prefix is None or child.name.startswith(prefix)
        ):
            return child
        found = find(child, role, name, prefix)
        if found is not None:
            return found
    return None


def dump(obj, depth=0):
    state = obj.getState()
    flags = [
        flag
        for flag, on in (
            ("disabled", not state.contains(pyatspi.STATE_SENSITIVE)),
            ("selected", state.contains(pyatspi.STATE_SELECTED)),
            ("focused", state.contains(pyatspi.STATE_FOCUSED)),
            ("modal", state.contains(pyatspi.STATE_MODAL)),
            ("checked", state.contains(pyatspi.STATE_CHECKED)),
        )
        if on
    ]
    try:
        action = obj.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    line = "  " * depth + "[%s] %r" % (obj.getRoleName(), obj.name)
    if flags:
        line += " " + ",".join(flags)
    if actions:
        line += " actions=" + ",".join(actions)
    print(line)
    for child in obj:
        if child is not None:
            dump(child, depth + 1)


def press(obj):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%r offers no Press action (%s)" % (obj.name, names))
    action.doAction(names.index("Press"))


def sensitive(obj):
    return obj.getState().contains(pyatspi.STATE_SENSITIVE)


def click_and_type(obj, text):
    extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    # Without a window manager nobody gives the window the keyboard: the client does.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Velomi", "windowfocus", "--sync"], check=True)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def on_name_changed(event):
    # The source may not be readable yet when it is new: keep what can be read.
    try:
        role = event.source.getRoleName()
    except Exception:
        role = None
    try:
        name = event.source.name
    except Exception:
        name = None
    heard.append((role, name))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, help="the app to start")
    parser.add_argument("--log", required=True, help="where the app's output goes")
    parser.add_argument("--opened", required=True, help="the file the fake xdg-open writes links to")
    arguments = parser.parse_args()
    opened = arguments.opened
    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    with open(arguments.log, "w") as log:
        app = subprocess.Popen([arguments.app], stdout=log, stderr=subprocess.STDOUT)
    try:
        run(opened)
    finally:
        app.terminate()
        app.wait(timeout=10)


def run(opened):
    velomi = wait_for("the Velomi application on the accessibility bus", application)
    # A fresh start asks for consent first.
    first = wait_for(
        "the send screen or the consent form",
        lambda: find(velomi, "push button", "WhatsApp") or find(velomi, "push button", "Do not consent"),
    )
    if first.name == "Do not consent":
        press(first)
    tile = wait_for("the WhatsApp tile", lambda: find(velomi, "push button", "WhatsApp"))
    print("--- the send screen")
    dump(velomi)
    if sensitive(tile):
        fail("the WhatsApp tile is enabled before a number is typed")

    # A ready-made message: the library's first category, its first message.
    press(wait_for("the library tab", lambda: find(velomi, "page tab", "Velomi Texts")))
    press(wait_for("a category of the library", lambda: find(velomi, "push button", prefix="Marketplace")))
    press(wait_for("a message of the category", lambda: find(velomi, "table row")))
    wait_for(
        "the toast's announcement",
        lambda: find(velomi, "notification", "Message added")
        and any(role in ("notification", None) and name in ("Message added", None) for role, name in heard),
    )
    print("--- announced: Message added")

    phone = wait_for("the phone field", lambda: find(velomi, "text", "Phone number"))
    click_and_type(phone, "2025550123")
    wait_for("the typed number in the phone field", lambda: phone.queryText().getText(0, -1) == "2025550123")
    tile = wait_for(
        "the WhatsApp tile to be enabled",
        lambda: next((t for t in [find(velomi, "push button", "WhatsApp")] if t is not None and sensitive(t)), None),
    )
    press(tile)

    def link():
        if not os.path.exists(opened):
            return None
        with open(opened) as f:
            return next((line.strip() for line in f if line.startswith("https://wa.me/12025550123")), None)

    print("--- opened: " + wait_for("the chat link handed to the desktop", link))
    print("PASSED")


if __name__ == "__main__":
    main()
