#!/usr/bin/env python3
"""Pulls the card in the middle of sonarik-cli's card write and checks what the card holds.

The card is a file system image on a loop device. At a random point of a card write the writer is
stopped and the image is copied as the device holds it at that moment: what the program had not
yet flushed is lost, as when a card leaves its reader. The copy is repaired as the next mount of a
pulled card would (its journal replayed) and every raw sound, backup copy and list on it must hold
what a whole write leaves there, or be missing only where the write had not yet made it.

The kernel must offer loop devices and the file system of the image; this machine's kernel has no
FAT, so the image is ext4 (the flush and rename order the program relies on is the same).
Needs root. usage: scripts/pulled_card_trial.py BUILD_DIR [PULLS]
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_trials import card_contents as contents, copy_example  # noqa: E402


def sh(*args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def mount(image, folder, read_only=False):
    options = "loop,ro,noload" if read_only else "loop"
    sh("mount", "-o", options, image, folder)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if os.geteuid() != 0:
        sys.exit("needs root for the loop device")
    build = sys.argv[1]
    pulls = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    cli = os.path.join(build, "bin", "sonarik-cli")
    with tempfile.TemporaryDirectory(prefix="sonarik-pull-") as work:
        copy_example(build, work)
        project = os.path.join(work, "truck.qtx")
        home = os.path.join(work, "home")
        os.makedirs(home)
        image = os.path.join(work, "card.img")
        pulled = os.path.join(work, "pulled.img")
        card = os.path.join(work, "card")
        seen = os.path.join(work, "seen")
        os.makedirs(card)
        os.makedirs(seen)
        sh("truncate", "-s", "256M", image)
        sh("mkfs.ext4", "-q", "-F", image)
        mount(image, card)
        try:
            start = time.monotonic()
            run = subprocess.run([cli, "--home", home, "card", project, "--card", card],
                                 stdin=subprocess.DEVNULL, capture_output=True, check=False)
            seconds = time.monotonic() - start
            if run.returncode != 0:
                sys.exit(f"the whole write failed: {run.stderr.decode(errors='replace')}")
            whole = contents(card)
            torn, lost = set(), set()
            midway = 0  # pulls that found the write unfinished: the card's list not yet back
            for _ in range(pulls):
                # Without their lists every sound and backup copy is written again.
                for listed in ("sounds.cfg", os.path.join("backup", "sounds.cfg")):
                    if os.path.exists(os.path.join(card, listed)):
                        os.remove(os.path.join(card, listed))
                os.sync()
                child = subprocess.Popen([cli, "--home", home, "card", project, "--card", card],
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                time.sleep(random.uniform(0, seconds))  # the random pull, not a wait for an event
                child.send_signal(signal.SIGSTOP)
                shutil.copyfile(image, pulled)
                child.send_signal(signal.SIGKILL)
                child.wait()
                subprocess.run(["e2fsck", "-fy", pulled], capture_output=True, check=False)
                mount(pulled, seen, read_only=True)
                try:
                    left = contents(seen)
                finally:
                    sh("umount", seen)
                for name, content in left.items():
                    # The write counter counts on with every run.
                    if name != "defrag.cfg" and name in whole and content != whole[name]:
                        torn.add(name)
                midway += "sounds.cfg" not in left
                for name in whole:
                    # The lists were removed on purpose; any other file must have survived.
                    if name not in left and not name.endswith("sounds.cfg"):
                        lost.add(name)
            print(f"pulled card: {pulls} pulls ({midway} before the write was done), "
                  f"{len(torn)} torn files {sorted(torn)}, "
                  f"{len(lost)} files lost {sorted(lost)}")
            return 1 if torn or lost else 0
        finally:
            sh("umount", card)


if __name__ == "__main__":
    sys.exit(main())
