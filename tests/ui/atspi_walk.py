#!/usr/bin/python3
"""Walks the running program's windows over the desktop's accessibility bus, as a screen reader
sees them.

Runs on the X display it is given (scripts/with_display.sh starts one with a window manager),
starts the accessibility bus inside the D-Bus session it is run in (dbus-run-session), then the
program in each language: once with its main window, whose pages and tabs it switches through the
bus itself, and once with every other window open beside it (--show-windows). It fails when a
control that takes the keyboard focus has no name, when two controls of one frame share a name,
or when a window is missing. Every wait is bounded: a program that never shows up on the bus fails
the walk instead of hanging it.

usage: scripts/with_display.sh 1366x768 -- dbus-run-session -- atspi_walk.py SONARIK \
           LANGUAGE_FOLDER PROJECT [LANGUAGE ...]

PROJECT is opened with the other windows, so the windows that show a sound have one.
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


# A window made of a plain widget reaches the bus as a filler.
WINDOW_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_FILLER)


def is_frame(role, name):
    return role in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING) and bool(name)


def press(tab):
    """Switches to `tab` through its action, as a screen reader's user does."""
    actions = tab.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Press") if "Press" in names else 0)


# Roles a reader reads rather than operates (a selectable label, a grid's cell named by its row
# and column headers) and the tabs, which carry their captions.
NOT_CONTROLS = {pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_FRAME, pyatspi.ROLE_MENU_ITEM,
                pyatspi.ROLE_LABEL, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM}


class Walk:
    """Paths are child indices from the window: one control keeps its path on every tab."""

    def __init__(self):
        self.seen = {}  # path -> name
        self.unnamed = []
        self.shared = set()

    def record(self, node, path):
        self._record(node, path, path, {})

    def _record(self, node, path, frame, names):
        # One read of the state and the role per node: each is a round trip over the bus.
        state = node.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        role = node.getRole()
        name = None
        if state.contains(pyatspi.STATE_FOCUSABLE) and role not in NOT_CONTROLS:
            name = node.name
            if path not in self.seen:
                self.seen[path] = name
                if not name.strip():
                    self.unnamed.append(f"{path} ({node.getRoleName()}) in '{frame_name(node)}'")
            if name:
                other = names.setdefault(frame, {}).setdefault(name, path)
                if other != path:
                    self.shared.add((name, f"{path} and {other} in '{frame_name(node)}'"))
        if role in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING):
            frame = path if is_frame(role, node.name if name is None else name) else frame
        for i, child in enumerate(children(node)):
            self._record(child, f"{path}/{i}", frame, names)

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
            for tab in tabs:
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
    while parent is not None:
        role = parent.getRole()
        if role in WINDOW_ROLES or is_frame(role, parent.name):
            break
        parent = parent.parent
    return parent.name if parent is not None else ""


def is_main_window(window):
    return any(c.getRole() == pyatspi.ROLE_MENU_BAR for c in children(window))


# The windows --show-windows opens beside the main one: the choosers, find setting (query and
# choice), the simulation, findings, sound view, print preview, diagnosis, remote trigger and
# partner test. The diagnosis window is one window shown twice.
OTHER_WINDOWS = 12


def run_program(program, languages_folder, language, options, walk_windows):
    """Starts the program in `language` with `options`, hands its windows to `walk_windows`,
    and ends it."""
    home = tempfile.mkdtemp(prefix="sonarik-atspi-")
    for name in os.listdir(languages_folder):
        if name.endswith(".lang"):
            shutil.copy(os.path.join(languages_folder, name), home)
    with open(os.path.join(home, "soundmodul.ini"), "w", newline="\r\n") as ini:
        ini.write(f"[SETTINGS]\nLANGUAGE={language}\n")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program, "--home", home] + options, env=env)
    try:
        app = wait_for("sonarik on the accessibility bus", lambda: find_application("sonarik"))
        return walk_windows(app)
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(home, ignore_errors=True)


def shown_windows(app, least):
    """The app's shown windows, once at least `least` of them are there."""
    def probe():
        windows = [w for w in children(app) if w.getRole() in WINDOW_ROLES and showing(w)]
        return windows if len(windows) >= least else None
    return wait_for(f"{least} windows", probe)


def walk_main_window(app):
    walk = Walk()
    window = next(w for w in shown_windows(app, 1) if is_main_window(w))
    walk.visit(window, "")
    return walk, 1


def walk_other_windows(app):
    walk = Walk()
    windows = [w for w in shown_windows(app, OTHER_WINDOWS + 1) if not is_main_window(w)]
    for n, window in enumerate(windows):
        walk.visit(window, f"{n}:{window.name}")
    return walk, len(windows)


def report(language, what, walk, windows, least):
    print(f"{language}, {what}: {windows} windows, {len(walk.seen)} focusable controls, "
          f"{len(walk.unnamed)} unnamed, {len(walk.shared)} sharing a name in a frame")
    for where in walk.unnamed[:40]:
        print("  unnamed:", where)
    for name, where in sorted(walk.shared)[:40]:
        print(f"  shared '{name}':", where)
    return not walk.unnamed and not walk.shared and len(walk.seen) > 0 and windows >= least


def walk_language(program, languages_folder, project, language):
    start = time.monotonic()
    walk, windows = run_program(program, languages_folder, language, [], walk_main_window)
    main_ok = report(language, "main window", walk, windows, 1)
    walk, windows = run_program(program, languages_folder, language, ["--show-windows", project],
                                walk_other_windows)
    others_ok = report(language, "other windows", walk, windows, OTHER_WINDOWS)
    print(f"{language}: walked in {time.monotonic() - start:.0f} s")
    return main_ok and others_ok


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    program, languages_folder, project = sys.argv[1:4]
    languages = sys.argv[4:] or ["English", "Deutsch"]
    procs = []
    try:
        start_accessibility_bus(procs)
        results = [walk_language(program, languages_folder, project, language)
                   for language in languages]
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
