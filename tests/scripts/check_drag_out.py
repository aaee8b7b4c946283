#!/usr/bin/env python3
"""Drags the loop out of the standalone app's piano roll into another program's window.

usage: check_drag_out.py STANDALONE_APP   (needs a display: run it under xvfb-run)

Starts the app and drop_target.py (a GTK 3 window accepting text/uri-list), presses in the middle
of the piano roll, moves into the target window with xdotool and releases there; then does the
same from the four-dot drag button, into a new target. Passes when each time the target received
one file:// URI naming a tollvane-lab-Drag-*.mid file in the user's private temporary folder (under
a folder whose name needs percent-encoding: '#', '%', a space, non-ASCII), and
the file it received is a one-track MIDI file exactly one loop long with notes in it (read with
mido). Then the app quits (SIGINT) within the last file's lifetime and leaves no drag file behind.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from urllib.parse import quote

import mido

HERE = os.path.dirname(os.path.abspath(__file__))
EDITOR_WIDTH, EDITOR_HEIGHT = 980, 700
# Where the drags start, in editor coordinates.
PIANO_ROLL_CENTRE = (36 + 906 // 2, 384 + 176 // 2)
DRAG_BUTTON_CENTRE = (918 + 13, 353 + 13)
TARGET_ORIGIN = (1150, 150)
TICKS_PER_STEP = 240
DEFAULT_LOOP_STEPS = 16


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def find_window(name, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
        ids = found.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    sys.exit(f"FAIL: no window named {name!r} appeared")


def geometry(window):
    values = dict(re.findall(r"^(\w+)=(-?\d+)$", xdotool("getwindowgeometry", "--shell", window), re.M))
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def drag(start, end):
    xdotool("mousemove", *start)
    time.sleep(0.3)
    xdotool("mousedown", 1)
    time.sleep(0.2)
    steps = 30
    for i in range(1, steps + 1):
        xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.05)
    for dx in (3, 6, 9):  # a few moves inside the target so it can answer
        xdotool("mousemove", end[0] + dx, end[1])
        time.sleep(0.2)
    xdotool("mouseup", 1)


def check_drop(out_dir, private_folder, log_path, what):
    """The URI the target received and the file behind it; exits on the first fault."""
    uris_file = os.path.join(out_dir, "uris.txt")
    deadline = time.time() + 20
    while not os.path.exists(uris_file) and time.time() < deadline:
        time.sleep(0.2)
    if not os.path.exists(uris_file):
        written = os.listdir(private_folder) if os.path.isdir(private_folder) else []
        seen = open(log_path).read().split()
        sys.exit(f"FAIL ({what}): nothing was dropped. Drag files written: {written}. Target saw: {seen or 'nothing'}")

    uris = [u for u in open(uris_file).read().splitlines() if u.strip()]
    pattern = re.compile("^file://" + re.escape(quote(private_folder)) + r"/tollvane-lab-Drag-\d+\.mid$")
    if len(uris) != 1 or not pattern.match(uris[0]):
        sys.exit(f"FAIL ({what}): unexpected URIs {uris}")

    midi = mido.MidiFile(os.path.join(out_dir, "dropped-" + os.path.basename(uris[0])))
    if midi.type != 1 or midi.ticks_per_beat != 960 or len(midi.tracks) != 1:
        sys.exit(f"FAIL ({what}): type {midi.type}, {midi.ticks_per_beat} ticks per beat, {len(midi.tracks)} tracks")
    ticks, notes = 0, 0
    for message in midi.tracks[0]:
        ticks += message.time
        notes += message.type == "note_on" and message.velocity > 0
    last = midi.tracks[0][-1]
    if last.type != "end_of_track" or ticks != DEFAULT_LOOP_STEPS * TICKS_PER_STEP or notes == 0:
        sys.exit(f"FAIL ({what}): track ends with {last.type} at tick {ticks} after {notes} notes")
    print(f"PASS ({what}): {uris[0]} dropped, {notes} notes in one {ticks}-tick loop")


def main():
    app = sys.argv[1]
    work = tempfile.mkdtemp(prefix="tollvane-drag-out-")
    temp_dir, home = os.path.join(work, "tmp #1 100%41 ü"), os.path.join(work, "home")
    for d in (temp_dir, home):
        os.makedirs(d)
    private_folder = os.path.join(temp_dir, f"tollvane-dav-{os.geteuid()}")
    env = dict(os.environ, XDG_RUNTIME_DIR=temp_dir, HOME=home, TOLLVANE_NO_UPDATE_CHECK="1")

    app_process = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app_window = find_window("^Tollvane Dav$")
        xdotool("windowmove", app_window, 0, 0)
        time.sleep(1.0)
        # The editor fills the bottom of the app's window, below its title bar.
        x, y, width, height = geometry(app_window)
        editor_origin = (x + (width - EDITOR_WIDTH) // 2, y + height - EDITOR_HEIGHT)

        for what, point in (("piano roll", PIANO_ROLL_CENTRE), ("drag button", DRAG_BUTTON_CENTRE)):
            out_dir = os.path.join(work, what.replace(" ", "-"))
            os.makedirs(out_dir)
            log_path = os.path.join(out_dir, "target.log")
            with open(log_path, "w") as log:
                target = subprocess.Popen([sys.executable, os.path.join(HERE, "drop_target.py"), out_dir, *map(str, TARGET_ORIGIN)],
                                          stdout=log, stderr=subprocess.STDOUT)
            try:
                tx, ty, tw, th = geometry(find_window("^tollvane-drop-target$"))
                time.sleep(1.0)
                start = (editor_origin[0] + point[0], editor_origin[1] + point[1])
                drag(start, (tx + tw // 2, ty + th // 2))
                check_drop(out_dir, private_folder, log_path, what)
            finally:
                target.kill()
                target.wait()

        # The last file's clean-up is still seconds away: quitting removes it.
        app_process.send_signal(signal.SIGINT)
        try:
            app_process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            sys.exit("FAIL: the app did not quit on SIGINT")
        left = [name for name in os.listdir(private_folder) if name.startswith("tollvane-lab-Drag-")]
        if left:
            sys.exit(f"FAIL: the app quit and left {left} behind")
        print("PASS (quit): no drag file left behind")
    finally:
        app_process.kill()
        app_process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
