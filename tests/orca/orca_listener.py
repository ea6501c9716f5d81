#!/usr/bin/python3
"""A blind person's session with Velomi: Orca runs, the app runs, and this script presses keys
only (xdotool), then reads what Orca said in its own log. Each step waits, with a bound, until the
expected words have been spoken after its keys."""

import argparse
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# Generous: a loaded machine may take seconds to pass an event through the two buses and Orca.
TIMEOUT = 30
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)")


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class Session:
    def __init__(self, arguments):
        self.arguments = arguments
        self.spoken = []  # every utterance so far, in order
        self.mark = 0  # utterances before this were spoken before the current step's keys
        self.offset = 0
        self.partial = ""
        self.app = None
        self.window = None
        self.focus_events = 0
        self.focused_name = ""
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")

    def read(self):
        try:
            with open(self.arguments.orca_log, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                chunk = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            found = SPOKEN.search(line)
            if found:
                self.spoken.append(found.group(1))

    def fail(self, message):
        print("FAILED: " + message)
        print("--- Orca said, from the step's keys on:")
        for utterance in self.spoken[self.mark :]:
            print("    " + utterance)
        print("--- before that:")
        for utterance in self.spoken[max(0, self.mark - 15) : self.mark]:
            print("    " + utterance)
        sys.exit(1)

    def heard(self, *words):
        """Waits until every one of `words` was spoken since the step began; returns the utterance
        holding the last of them."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            pump()
            self.read()
            since = self.spoken[self.mark :]
            found = [next((u for u in since if w in u), None) for w in words]
            if all(found):
                return found[-1]
            if self.orca_gone():
                self.fail("Orca ended (see its output above)")
            if time.monotonic() > deadline:
                missing = [w for w, f in zip(words, found) if not f]
                self.fail("Orca did not say %r within %d s" % (missing, TIMEOUT))
            time.sleep(0.05)

    def orca_gone(self):
        try:
            os.kill(self.arguments.orca_pid, 0)
            return False
        except OSError:
            with open(self.arguments.orca_output, errors="replace") as out:
                print(out.read())
            return True

    def step(self, description, keys):
        """Presses `keys` (xdotool key names) one after another on the app's window."""
        self.read()
        self.mark = len(self.spoken)
        print("--- " + description + ": " + " ".join(keys))
        subprocess.run(["xdotool", "key", "--window", self.window, "--delay", "150"] + keys, check=True)

    def tab_to(self, name, limit=25):
        """Presses Tab until Orca names `name` for the newly focused object. Each stop is awaited:
        first the focus event (read through AT-SPI, as Orca reads it), then Orca saying its name."""
        for _ in range(limit):
            focused = self.focus_events
            self.step("towards " + name, ["Tab"])
            deadline = time.monotonic() + TIMEOUT
            while self.focus_events == focused:
                pump()
                if time.monotonic() > deadline:
                    self.fail("Tab on the way to %r moved no focus" % name)
                time.sleep(0.05)
            stop = self.focused_name
            if name in stop:
                self.heard(name)
                return
            if stop:
                self.heard(stop[:40])
        self.fail("Tab did not reach %r within %d stops" % (name, limit))

    def on_focus(self, event):
        if not event.detail1:
            return
        try:
            self.focused_name = event.source.name or ""
        except Exception:  # gone already
            self.focused_name = ""
        self.focus_events += 1

    def type(self, description, text):
        self.read()
        self.mark = len(self.spoken)
        print("--- " + description + ": type " + text)
        subprocess.run(["xdotool", "type", "--window", self.window, "--delay", "150", text], check=True)

    def start_app(self):
        environment = dict(os.environ, LANG=self.arguments.app_locale, LC_ALL=self.arguments.app_locale)
        with open(self.arguments.app_log, "w") as log:
            self.app = subprocess.Popen([self.arguments.app], stdout=log, stderr=subprocess.STDOUT, env=environment)
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "Velomi"], capture_output=True, text=True
            ).stdout.split()
            if found:
                self.window = found[0]
                break
            if self.app.poll() is not None or time.monotonic() > deadline:
                self.fail("the app's window did not appear")
            time.sleep(0.1)
        # Orca hears the window come to the front only once the app is on the accessibility bus.
        while not self.app_on_bus():
            if self.app.poll() is not None or time.monotonic() > deadline:
                self.fail("the app did not appear on the accessibility bus")
            time.sleep(0.1)
        # No window manager gives the window the keyboard: the person's desktop would.
        self.read()
        self.mark = len(self.spoken)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)

    @staticmethod
    def app_on_bus():
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Velomi" and app.childCount > 0:
                    return True
        except Exception:  # the bus is still settling
            pass
        return False

    def stop_app(self):
        if self.app and self.app.poll() is None:
            self.app.terminate()
            self.app.wait(timeout=10)

    def opened_link(self, prefix):
        deadline = time.monotonic() + TIMEOUT
        while True:
            if os.path.exists(self.arguments.opened):
                with open(self.arguments.opened) as opened:
                    for line in opened:
                        if line.startswith(prefix):
                            return line.strip()
            if time.monotonic() > deadline:
                self.fail("no link starting %s reached the desktop" % prefix)
            time.sleep(0.05)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--app", "--app-locale", "--orca-log", "--orca-output", "--app-log", "--opened"):
        parser.add_argument(name, required=True)
    parser.add_argument("--orca-pid", type=int, required=True)
    session = Session(parser.parse_args())
    try:
        session.heard("Screen reader on")
    except SystemExit:
        print("SKIPPED: Orca cannot start here")
        sys.exit(77)
    try:
        run(session)
    finally:
        session.stop_app()


def run(s):
    s.start_app()
    # A first start asks for consent; focus is in the sheet, so Orca reads it as it comes.
    s.heard("asks for your consent")
    s.tab_to("Do not consent")
    s.step("decline", ["Return"])
    # Focus is back on the send screen, and Orca says where.
    s.heard("Calling code +1, United States")

    # The number, by keys, each character and the correction heard as the field reports them.
    s.tab_to("Phone number")
    # One key at a time, each heard before the next: a busy Orca may drop the echo of a character
    # that comes while it still speaks the one before.
    for digit in "2025550124":
        s.type("a digit", digit)
        s.heard(digit)
    s.step("a correction", ["BackSpace"])
    s.heard("4")
    s.type("the last digit", "3")
    s.heard("3")
    # The calling code is heard with its number, not as a flag.
    s.step("back to the calling code", ["shift+Tab"])
    s.heard("Calling code +1, United States")
    s.tab_to("WhatsApp")
    s.step("send", ["Return"])
    print("--- opened: " + s.opened_link("https://wa.me/12025550123"))

    # No program takes SMS links here: the alert is read as it appears.
    s.tab_to("SMS")
    s.step("SMS", ["Return"])
    s.heard("Couldn’t send SMS")
    s.step("dismiss the alert", ["Return"])
    # Focus back on the tile, not the alert's own "SMS": the alert has gone and keys reach the tabs.
    s.heard("SMS push button")

    # Another tab: Orca says where focus landed.
    s.step("to the library", ["ctrl+2"])
    s.heard("My Messages")
    s.tab_to("Marketplace")
    s.step("open the category", ["Return"])
    s.heard("Back")
    s.tab_to("Is this item still available")
    s.step("the next template", ["Down"])
    s.heard("Could you send me a few more photos")
    s.tab_to("Copy")
    s.step("copy", ["Return"])
    s.heard("Copied to clipboard")
    print("PASSED")


if __name__ == "__main__":
    main()
