#!/usr/bin/env python3
"""Kills sonarik-cli at random points of a save and of a card write, then checks what is left.

After every kill the project file must be whole (the old or the new content, never a mix); after
the next run that is not killed, no temporary file of the program may be left in the folders it
wrote. The kill points are random delays within the time a whole run takes, measured first.

usage: scripts/kill_trials.py BUILD_DIR [SAVE_KILLS [CARD_KILLS]]
"""
import os
import random
import re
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


def save_trial(cli, work, kills):
    home = os.path.join(work, "home")
    os.makedirs(home)
    target = os.path.join(work, "truck.qtx")
    source = os.path.join(work, "example.qtx")
    seconds = whole_run_seconds(cli, home, "resave", source, target)
    contents = {open(target, "rb").read(), open(source, "rb").read()}
    torn = 0
    for _ in range(kills):
        run_killed(cli, home, random.uniform(0, seconds), "resave", source, target)
        if open(target, "rb").read() not in contents:
            torn += 1
    left_after_kills = len(leftovers(work))
    whole_run_seconds(cli, home, "resave", source, target)
    return torn, left_after_kills, leftovers(work)


def card_trial(cli, work, kills):
    home = os.path.join(work, "home-card")
    os.makedirs(home)
    card = os.path.join(work, "card")
    source = os.path.join(work, "example.qtx")
    seconds = whole_run_seconds(cli, home, "card", source, "--card", card)
    sound_list = os.path.join(card, "sounds.cfg")
    for _ in range(kills):
        # Without its sound list the card gets every sound again, so each kill lands in a real
        # write of the sounds; what earlier kills left stays for the last run to clear.
        if os.path.exists(sound_list):
            os.remove(sound_list)
        run_killed(cli, home, random.uniform(0, seconds), "card", source, "--card", card)
    left_after_kills = len(leftovers(card))
    if os.path.exists(sound_list):
        os.remove(sound_list)
    whole_run_seconds(cli, home, "card", source, "--card", card)
    return left_after_kills, leftovers(card)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    save_kills = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    card_kills = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    cli = os.path.join(build, "bin", "sonarik-cli")
    example = os.path.join(build, "examples", "truck")
    with tempfile.TemporaryDirectory(prefix="sonarik-kill-") as work:
        for name in os.listdir(example):
            shutil.copy(os.path.join(example, name), work)
        os.rename(os.path.join(work, "truck.qtx"), os.path.join(work, "example.qtx"))
        torn, left, remaining = save_trial(cli, work, save_kills)
        print(f"save: {save_kills} kills, {torn} torn project files, {left} temporaries left "
              f"by the kills, {len(remaining)} left after the next save {remaining}")
        card_left, card_remaining = card_trial(cli, work, card_kills)
        print(f"card: {card_kills} kills, {card_left} temporaries left by the kills, "
              f"{len(card_remaining)} left after the next card write {card_remaining}")
        return 1 if torn or remaining or card_remaining else 0


if __name__ == "__main__":
    sys.exit(main())
