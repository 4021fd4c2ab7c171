#!/usr/bin/python3
"""Walks the running window over the desktop's accessibility bus, as a screen reader sees it.

Runs on the X display it is given (scripts/with_display.sh starts one with a window manager),
starts the accessibility bus inside the D-Bus session it is run in (dbus-run-session), then the
program in each language. It switches to every page and every tab through the bus itself and
fails when a control that takes the keyboard focus has no name, or when two controls of one
sound-list page share a name (the configuration's table-like frames are counted). Every wait is
bounded: a program that never shows up on the bus fails the walk instead of hanging it.

usage: scripts/with_display.sh 1366x768 -- dbus-run-session -- atspi_walk.py SONARIK \
           LANGUAGE_FOLDER [LANGUAGE ...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

WAIT_SECONDS = 60


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Polls `probe` until it gives something true, while the bus and the program run on."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.05)
    raise TimeoutError(f"no {what} within {seconds} s")


def start_accessibility_bus(procs):
    procs.append(subprocess.Popen(
        ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stderr=subprocess.DEVNULL))
    wait_for("accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name and app.childCount > 0:
            return app
    return None


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:  # a child that went away while being read
        return []


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def is_frame(node):
    return node.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING) and bool(node.name)


def press(tab):
    """Switches to `tab` through its action, as a screen reader's user does."""
    actions = tab.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Press") if "Press" in names else 0)


SOUND_PAGES = 5  # the first pages of the main tab strip

# Roles a reader reads rather than operates (a selectable label, a grid's cell named by its row
# and column headers) and the tabs, which carry their captions.
NOT_CONTROLS = {pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_FRAME, pyatspi.ROLE_MENU_ITEM,
                pyatspi.ROLE_LABEL, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM}


class Walk:
    """Paths are child indices from the window: one control keeps its path on every tab."""

    def __init__(self):
        self.seen = {}  # path -> name
        self.unnamed = []
        self.shared = set()  # on the sound-list pages, where every control has its own name
        self.shared_in_tables = set()  # the configuration's table-like frames: counted only
        self.main_page = 0

    def record(self, node, path):
        names = {}
        self._record(node, path, path, names)

    def _record(self, node, path, frame, names):
        if not showing(node):
            return
        role = node.getRole()
        if node.getState().contains(pyatspi.STATE_FOCUSABLE) and role not in NOT_CONTROLS:
            if path not in self.seen:
                self.seen[path] = node.name
                if not node.name.strip():
                    self.unnamed.append(f"{path} ({node.getRoleName()}) in '{frame_name(node)}'")
            if node.name:
                other = names.setdefault(frame, {}).setdefault(node.name, path)
                if other != path:
                    found = (node.name, f"{path} in '{frame_name(node)}'")
                    sound_page = self.main_page < SOUND_PAGES
                    (self.shared if sound_page else self.shared_in_tables).add(found)
        inner = path if is_frame(node) else frame
        for i, child in enumerate(children(node)):
            self._record(child, f"{path}/{i}", inner, names)

    def tab_lists(self, node, path):
        """The tab strips shown under `node`, not those inside their pages: those are reached
        when their page is visited."""
        if not showing(node):
            return []
        kids = children(node)
        strips = [k for k in kids if k.getRole() == pyatspi.ROLE_PAGE_TAB_LIST and showing(k)]
        if strips:
            return [(node, path, strip) for strip in strips]
        return [found for i, kid in enumerate(kids) for found in self.tab_lists(kid, f"{path}/{i}")]

    def visit(self, node, path, depth=0):
        """Records what is shown, then switches through the tabs of each tab strip."""
        self.record(node, path)
        if depth > 4:
            return
        for holder, holder_path, strip in self.tab_lists(node, path):
            tabs = [t for t in children(strip) if t.getRole() == pyatspi.ROLE_PAGE_TAB]
            for index, tab in enumerate(tabs):
                if depth == 0:
                    self.main_page = index
                press(tab)
                # Some strips do not report the selection; their new page shows all the same.
                try:
                    wait_for(f"tab {tab.name}", lambda: tab.getState().contains(
                        pyatspi.STATE_SELECTED), 2)
                except TimeoutError:
                    pass
                for i, page in enumerate(children(holder)):
                    if page.getRole() != pyatspi.ROLE_PAGE_TAB_LIST and showing(page):
                        self.visit(page, f"{holder_path}/{i}", depth + 1)


def frame_name(node):
    """The caption of the frame around `node`, for the report."""
    parent = node.parent
    while parent is not None and not is_frame(parent) and parent.getRole() != pyatspi.ROLE_FRAME:
        parent = parent.parent
    return parent.name if parent is not None else ""


def walk_language(program, languages_folder, language):
    home = tempfile.mkdtemp(prefix="sonarik-atspi-")
    for name in os.listdir(languages_folder):
        if name.endswith(".lang"):
            shutil.copy(os.path.join(languages_folder, name), home)
    with open(os.path.join(home, "soundmodul.ini"), "w", newline="\r\n") as ini:
        ini.write(f"[SETTINGS]\nLANGUAGE={language}\n")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program, "--home", home], env=env)
    try:
        app = wait_for("sonarik on the accessibility bus", lambda: find_application("sonarik"))
        window = wait_for("main window", lambda: next(
            (w for w in children(app) if w.getRole() == pyatspi.ROLE_FRAME and showing(w)), None))
        walk = Walk()
        walk.visit(window, "")
        print(f"{language}: {len(walk.seen)} focusable controls, {len(walk.unnamed)} unnamed, "
              f"{len(walk.shared)} sharing a name on a sound-list page, "
              f"{len(walk.shared_in_tables)} in a table-like configuration frame")
        for where in walk.unnamed[:40]:
            print("  unnamed:", where)
        for name, where in sorted(walk.shared)[:40]:
            print(f"  shared '{name}':", where)
        return not walk.unnamed and not walk.shared and len(walk.seen) > 0
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, languages_folder = sys.argv[1], sys.argv[2]
    languages = sys.argv[3:] or ["English", "Deutsch"]
    procs = []
    try:
        start_accessibility_bus(procs)
        results = [walk_language(program, languages_folder, language) for language in languages]
    finally:
        for p in reversed(procs):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
