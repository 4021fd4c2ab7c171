#!/usr/bin/env python3
"""Kills sonarik-cli at random points of a save, a card write and a PDF printout, then checks what
is left; runs pairs of `set` on one project at once, which must both land; and kills the window
while it writes the recovery copy of unsaved work.

After every kill the project file must be whole (the old or the new content, never a mix), and so
must every raw sound and every backup copy of a sound on the card, and the PDF must be a whole PDF;
after the next run that is not killed, no temporary file of the program may be left in the folders it
wrote. The kill points are random delays within the time a whole run takes, measured first.

The window of the recovery trial is the window tests' own child (RecoveryChild.KeepsCopiesUntilKilled
in tests/ui/recovery_test.cpp), which edits the project's notes on and on and hands every edit to the
copy's writer at once; each recovery copy must be whole after a kill, and the project file untouched.

usage: scripts/kill_trials.py BUILD_DIR [SAVE_KILLS [CARD_KILLS [PRINT_KILLS [SET_PAIRS
                                        [WINDOW_KILLS]]]]]
"""
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Our temporaries: ".NAME.sonarik-XXXXXX" beside the file being replaced.
TEMPORARY = re.compile(r"^\..+\.sonarik-[A-Za-z0-9]{6}$")


def run(cli, home, *args):
    return subprocess.run([cli, "--home", home, *args], stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)


def run_killed(cli, home, delay, *args):
    child = subprocess.Popen([cli, "--home", home, *args], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)  # the random kill point, not a wait for an event
    child.send_signal(signal.SIGKILL)
    child.wait()


def whole_run_seconds(cli, home, *args):
    start = time.monotonic()
    result = run(cli, home, *args)
    if result.returncode != 0:
        sys.exit(f"the unkilled run failed: {result.stderr.decode(errors='replace')}")
    return time.monotonic() - start


def leftovers(folder):
    found = []
    for path, _, names in os.walk(folder):
        found += [os.path.join(path, n) for n in names if TEMPORARY.match(n)]
    return found


def kill_trial(cli, work, kills, home_name, args, whole_check):
    """Kills `args` at random points; counts the kills after which the output was not whole.
    `whole_check()` is called after the unkilled first run and gives the test of wholeness."""
    home = os.path.join(work, home_name)
    os.makedirs(home)
    seconds = whole_run_seconds(cli, home, *args)
    is_whole = whole_check()
    broken = 0
    for _ in range(kills):
        run_killed(cli, home, random.uniform(0, seconds), *args)
        if not is_whole():
            broken += 1
    left_after_kills = len(leftovers(work))
    whole_run_seconds(cli, home, *args)
    return broken, left_after_kills, leftovers(work)


def save_trial(cli, work, kills):
    target = os.path.join(work, "truck.qtx")
    source = os.path.join(work, "example.qtx")

    def whole_check():
        contents = {open(target, "rb").read(), open(source, "rb").read()}
        return lambda: open(target, "rb").read() in contents
    return kill_trial(cli, work, kills, "home", ("resave", source, target), whole_check)


def copy_example(build, work):
    """The example truck project and its sounds, copied into `work`."""
    example = os.path.join(build, "examples", "truck")
    for name in os.listdir(example):
        shutil.copy(os.path.join(example, name), work)


def card_contents(card):
    """The card's files by their path inside it, without our temporaries."""
    found = {}
    for path, _, names in os.walk(card):
        for name in names:
            if not TEMPORARY.match(name):
                full = os.path.join(path, name)
                with open(full, "rb") as f:
                    found[os.path.relpath(full, card)] = f.read()
    return found


def torn_card_files(card, whole, old_backups):
    """The raw sounds and backup copies that hold neither what a whole run writes nor an older
    copy: after a kill each must be whole, old or new."""
    torn = []
    for name, content in card_contents(card).items():
        is_sound = name.endswith(".raw") or (name.startswith("backup" + os.sep)
                                             and name.endswith(".wav"))
        if is_sound and content != whole.get(name) and content != old_backups.get(name):
            torn.append(name)
    return torn


def card_trial(cli, work, kills):
    home = os.path.join(work, "home-card")
    os.makedirs(home)
    card = os.path.join(work, "card")
    source = os.path.join(work, "example.qtx")
    backup = os.path.join(card, "backup")
    # An older backup of every sound, of another length, that a kill must not destroy or cut.
    os.makedirs(backup)
    old_backups = {}
    for name in os.listdir(work):
        if name.endswith(".wav"):
            old_backups[os.path.join("backup", name)] = b"an older backup of " + name.encode()
            with open(os.path.join(backup, name), "wb") as f:
                f.write(old_backups[os.path.join("backup", name)])
    seconds = whole_run_seconds(cli, home, "card", source, "--card", card)
    whole = card_contents(card)
    lists = [os.path.join(card, "sounds.cfg"), os.path.join(backup, "sounds.cfg")]
    torn = set()
    for _ in range(kills):
        # Without their sound lists the card gets every sound and every backup copy again, so
        # each kill lands in a real write; what earlier kills left stays for the last run to clear.
        for sound_list in lists:
            if os.path.exists(sound_list):
                os.remove(sound_list)
        run_killed(cli, home, random.uniform(0, seconds), "card", source, "--card", card)
        torn.update(torn_card_files(card, whole, old_backups))
    left_after_kills = len(leftovers(card))
    for sound_list in lists:
        if os.path.exists(sound_list):
            os.remove(sound_list)
    whole_run_seconds(cli, home, "card", source, "--card", card)
    return sorted(torn), left_after_kills, leftovers(card)


def whole_pdf(path):
    data = open(path, "rb").read()
    return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")


def print_trial(cli, work, kills):
    source = os.path.join(work, "example.qtx")
    pdf = os.path.join(work, "printout.pdf")
    return kill_trial(cli, work, kills, "home-print", ("print", source, "--pdf", pdf),
                      lambda: lambda: whole_pdf(pdf))


def set_pairs_trial(cli, work, pairs):
    """Two `set` of one project at once: each must land, or fail with a reason."""
    home = os.path.join(work, "home-set")
    os.makedirs(home)
    project = os.path.join(work, "r.qtx")
    lost = failed = 0
    for _ in range(pairs):
        run(cli, home, "--yes", "new", project)
        children = [subprocess.Popen([cli, "--home", home, "set", project, edit],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE) for edit in ("CV10=7", "CV12=6")]
        codes = [child.wait() for child in children]
        failed += sum(1 for code in codes if code != 0)
        got = subprocess.run([cli, "--home", home, "get", project, "CV10", "CV12"],
                             stdin=subprocess.DEVNULL, capture_output=True, check=False)
        values = dict(line.split("=", 1) for line in got.stdout.decode().splitlines()
                      if "=" in line)
        if any(code == 0 and values.get(edit.split("=")[0]) != edit.split("=")[1]
               for edit, code in zip(("CV10=7", "CV12=6"), codes)):
            lost += 1
    return lost, failed


def wait_for_line(child, line, seconds):
    """Reads the child's output until `line` or the time is up; whether it came."""
    deadline = time.monotonic() + seconds
    seen = b""
    while line not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([child.stdout], [], [], left)[0]:
            return False
        chunk = os.read(child.stdout.fileno(), 4096)
        if not chunk:
            return False
        seen += chunk
    return True


def whole_recovery_copy(path, project, reference):
    """A copy as the window writes it: header, time, the base of the edits, the project's path,
    and the project's bytes as a whole copy holds them (the edit counter aside)."""
    data = open(path, "rb").read()
    parts = data.split(b"\n", 4)
    if len(parts) < 5 or parts[0] != b"sonarik-recovery 2" or not parts[1].isdigit() \
            or not re.fullmatch(rb"(\d+ [0-9a-f]{16})?", parts[2]) or not parts[3].isdigit():
        return False
    size = int(parts[3])
    if parts[4][:size] != project.encode():
        return False
    return re.sub(rb"edit-\d{6}", b"edit-000000", parts[4][size:]) == reference


def window_trial(build, work, kills):
    """Kills the window at random points while it writes recovery copies. Returns the copies
    looked at, the torn ones, the kills after which the project file was not as before, the kills
    that landed within a write (a temporary was left) and the temporaries left at the end."""
    tests = os.path.join(build, "bin", "sonarik_ui_tests")
    home = os.path.join(work, "home-window")
    state = os.path.join(home, "state")
    os.makedirs(home)
    project = os.path.join(work, "example.qtx")
    before = open(project, "rb").read()
    reference_path = os.path.join(work, "recovery-reference")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SONARIK_TEST_CHILD_HOME=home,
               SONARIK_TEST_CHILD_PROJECT=project, SONARIK_TEST_REFERENCE=reference_path)
    looked_at = torn = touched = within_write = 0
    for _ in range(kills):
        child = subprocess.Popen([tests, "--gtest_filter=RecoveryChild.KeepsCopiesUntilKilled"],
                                 env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        started = wait_for_line(child, b"EDITING", 60)
        if started:
            time.sleep(random.uniform(0, 0.3))  # the random kill point, not a wait for an event
        child.send_signal(signal.SIGKILL)
        child.wait()
        child.stdout.close()
        if not started:
            sys.exit("the window of the recovery trial did not start")
        if leftovers(state):
            within_write += 1  # the next window's first write clears it
        reference = re.sub(rb"edit-\d{6}", b"edit-000000", open(reference_path, "rb").read())
        for name in os.listdir(state):
            if name.endswith(".recovery"):
                looked_at += 1
                if not whole_recovery_copy(os.path.join(state, name), project, reference):
                    torn += 1
        if open(project, "rb").read() != before:
            touched += 1
    return looked_at, torn, touched, within_write, leftovers(state)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    save_kills = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    card_kills = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    print_kills = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    set_pairs = int(sys.argv[5]) if len(sys.argv) > 5 else 100
    window_kills = int(sys.argv[6]) if len(sys.argv) > 6 else 40
    cli = os.path.join(build, "bin", "sonarik-cli")
    with tempfile.TemporaryDirectory(prefix="sonarik-kill-") as work:
        copy_example(build, work)
        os.rename(os.path.join(work, "truck.qtx"), os.path.join(work, "example.qtx"))
        torn, left, remaining = save_trial(cli, work, save_kills)
        print(f"save: {save_kills} kills, {torn} torn project files, {left} temporaries left "
              f"by the kills, {len(remaining)} left after the next save {remaining}")
        card_torn, card_left, card_remaining = card_trial(cli, work, card_kills)
        print(f"card: {card_kills} kills, {len(card_torn)} torn sounds or backup copies "
              f"{card_torn}, {card_left} temporaries left by the kills, "
              f"{len(card_remaining)} left after the next card write {card_remaining}")
        broken, print_left, print_remaining = print_trial(cli, work, print_kills)
        print(f"print: {print_kills} kills, {broken} broken PDF files, {print_left} temporaries "
              f"left by the kills, {len(print_remaining)} left after the next print "
              f"{print_remaining}")
        lost, failed = set_pairs_trial(cli, work, set_pairs)
        print(f"set: {set_pairs} concurrent pairs, {lost} with an edit lost, {failed} runs failed")
        copies, copies_torn, touched, within, state_left = window_trial(build, work, window_kills)
        print(f"window: {window_kills} kills while recovery copies were written ({within} within "
              f"a write), {copies} recovery copies looked at, {copies_torn} torn, {touched} kills "
              f"after which the project file had changed, {len(state_left)} temporaries left in "
              f"the state folder at the end {state_left}")
        failures = (torn, remaining, card_torn, card_remaining, broken, print_remaining, lost,
                    copies_torn, touched)
        return 1 if any(failures) else 0


if __name__ == "__main__":
    sys.exit(main())
