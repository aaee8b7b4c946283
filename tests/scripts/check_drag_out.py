#!/usr/bin/env python3
"""Drags the loop out of the standalone app's piano roll into another program's window.

usage: check_drag_out.py STANDALONE_APP   (needs a display: run it under xvfb-run)

Starts the app and drop_target.py (a GTK 3 window accepting text/uri-list), presses in the middle
of the piano roll, moves into the target window with xdotool and releases there. Passes when the
target received one file:// URI naming a tollvane-lab-Drag-*.mid file in the user's private
temporary folder, and the file it received is a one-track MIDI file exactly one loop long with
notes in it (read with mido).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import mido

HERE = os.path.dirname(os.path.abspath(__file__))
EDITOR_WIDTH, EDITOR_HEIGHT = 980, 700
PIANO_ROLL_CENTRE = (36 + 906 // 2, 384 + 176 // 2)  # editor coordinates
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


def main():
    app = sys.argv[1]
    work = tempfile.mkdtemp(prefix="tollvane-drag-out-")
    temp_dir, home, out_dir = (os.path.join(work, d) for d in ("tmp", "home", "out"))
    for d in (temp_dir, home, out_dir):
        os.makedirs(d)
    env = dict(os.environ, TMPDIR=temp_dir, HOME=home, TOLLVANE_NO_UPDATE_CHECK="1")

    processes = []
    try:
        processes.append(subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        app_window = find_window("^Tollvane Dav$")
        xdotool("windowmove", app_window, 0, 0)
        time.sleep(1.0)

        target_log = open(os.path.join(work, "target.log"), "w")
        processes.append(subprocess.Popen([sys.executable, os.path.join(HERE, "drop_target.py"), out_dir, *map(str, TARGET_ORIGIN)],
                                          stdout=target_log, stderr=subprocess.STDOUT))
        target_window = find_window("^tollvane-drop-target$")
        time.sleep(1.0)

        # The editor fills the bottom of the app's window, below its title bar.
        x, y, width, height = geometry(app_window)
        start = (x + (width - EDITOR_WIDTH) // 2 + PIANO_ROLL_CENTRE[0], y + height - EDITOR_HEIGHT + PIANO_ROLL_CENTRE[1])
        tx, ty, tw, th = geometry(target_window)
        end = (tx + tw // 2, ty + th // 2)
        print(f"app window {x},{y} {width}x{height}; dragging from {start} to {end}")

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

        uris_file = os.path.join(out_dir, "uris.txt")
        deadline = time.time() + 20
        while not os.path.exists(uris_file) and time.time() < deadline:
            time.sleep(0.2)

        target_log.flush()
        log = open(os.path.join(work, "target.log")).read()
        drag_files = os.listdir(os.path.join(temp_dir, f"tollvane-dav-{os.geteuid()}")) if os.path.isdir(
            os.path.join(temp_dir, f"tollvane-dav-{os.geteuid()}")) else []
        if not os.path.exists(uris_file):
            sys.exit(f"FAIL: nothing was dropped. Drag files written: {drag_files}. Target saw: {log.split() or 'nothing'}")

        uris = [u for u in open(uris_file).read().splitlines() if u.strip()]
        private = os.path.join(temp_dir, f"tollvane-dav-{os.geteuid()}")
        pattern = re.compile("^file://" + re.escape(private) + r"/tollvane-lab-Drag-\d+\.mid$")
        if len(uris) != 1 or not pattern.match(uris[0]):
            sys.exit(f"FAIL: unexpected URIs {uris}")

        dropped = os.path.join(out_dir, "dropped-" + os.path.basename(uris[0]))
        midi = mido.MidiFile(dropped)
        if midi.type != 1 or midi.ticks_per_beat != 960 or len(midi.tracks) != 1:
            sys.exit(f"FAIL: type {midi.type}, {midi.ticks_per_beat} ticks per beat, {len(midi.tracks)} tracks")
        ticks, notes = 0, 0
        for message in midi.tracks[0]:
            ticks += message.time
            notes += message.type == "note_on" and message.velocity > 0
        last = midi.tracks[0][-1]
        if last.type != "end_of_track" or ticks != DEFAULT_LOOP_STEPS * TICKS_PER_STEP or notes == 0:
            sys.exit(f"FAIL: track ends with {last.type} at tick {ticks} after {notes} notes")

        print(f"PASS: {uris[0]} dropped, {notes} notes in one {ticks}-tick loop")
    finally:
        for process in reversed(processes):
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
