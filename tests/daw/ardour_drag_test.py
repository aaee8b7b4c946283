#!/usr/bin/env python3
"""Drags the loop from the standalone app onto a MIDI track in Ardour 7's window.

usage: ardour_drag_test.py STANDALONE_APP   (needs a display of about 2400 x 1200: xvfb-run)

Makes a session with one MIDI track headless (ardour7-lua), opens it in Ardour's window on the
dummy backend (tests/daw/ardour7_gui_config.xml), then for each case starts the app with its drag
folder under a folder of the case's name, drags from the app's four-dot drag button onto the
track lane as a user would (xdotool), saves (Ctrl+S) and reads the saved .ardour file: the track's
playlist must hold one more region, made from a MIDI source Ardour copied into the session. One
case's folder path needs percent-encoding in the drag's file:// URI ('#', '%', a space and
non-ASCII letters): a raw path there is refused or misread.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
EDITOR_WIDTH, EDITOR_HEIGHT = 980, 700
DRAG_BUTTON_CENTRE = (918 + 13, 353 + 13)  # in editor coordinates
APP_ORIGIN = (1420, 80)
# The "MIDI 1" lane in Ardour's editor window at (0, 0): right of the track headers, below the rulers.
LANE_Y = 362
LANE_XS = (500, 900)  # one drop point per case, apart so that regions never overlap
CASES = [
    ("a plain folder", "run-plain"),
    ("a folder whose path needs encoding", "run #1 100%41 ü"),
]


def fail(message):
    sys.exit("FAIL: " + message)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def find_window(name, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.3)
    fail(f"no window named {name!r} appeared")


def geometry(window):
    values = dict(re.findall(r"^(\w+)=(-?\d+)$", xdotool("getwindowgeometry", "--shell", window), re.M))
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def drag(start, end):
    """The recipe Ardour took every time: small moves first, many steps, a pause over the lane."""
    xdotool("mousemove", *start)
    time.sleep(0.3)
    xdotool("mousedown", 1)
    for i in range(1, 6):
        xdotool("mousemove", start[0] - 2 * i, start[1] + i)
        time.sleep(0.05)
    here = (start[0] - 10, start[1] + 5)
    steps = 45
    for i in range(1, steps + 1):
        xdotool("mousemove", here[0] + (end[0] - here[0]) * i // steps, here[1] + (end[1] - here[1]) * i // steps)
        time.sleep(0.03)
    for dx in (1, 2, 3):
        xdotool("mousemove", end[0] + dx, end[1])
        time.sleep(0.1)
    time.sleep(0.5)
    xdotool("mouseup", 1)


def saved_regions(session_file, ardour_window, previous_mtime):
    """Saves with Ctrl+S and returns the MIDI regions of the track "MIDI 1" and the MIDI sources."""
    xdotool("windowfocus", "--sync", ardour_window)
    xdotool("key", "--window", ardour_window, "ctrl+s")
    deadline = time.time() + 20
    while os.path.getmtime(session_file) == previous_mtime and time.time() < deadline:
        time.sleep(0.2)
    if os.path.getmtime(session_file) == previous_mtime:
        fail("Ardour did not save the session")
    time.sleep(0.5)
    root = ElementTree.parse(session_file).getroot()
    sources = [s for s in root.iter("Source") if s.get("type") == "midi"]
    playlists = [p for p in root.iter("Playlist") if p.get("name") == "MIDI 1" and p.get("type") == "midi"]
    regions = [r for p in playlists for r in p.iter("Region")]
    return regions, sources


def main():
    app = sys.argv[1]
    for tool in ("ardour", "ardour7-lua", "xdotool"):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing (scripts/install-deps.sh --daw installs Ardour)")

    work = tempfile.mkdtemp(prefix="tollvane-ardour-drag-")
    home = os.path.join(work, "home")
    config = os.path.join(home, ".config", "ardour7")
    os.makedirs(config)
    shutil.copy(os.path.join(HERE, "ardour7_gui_config.xml"), os.path.join(config, "config"))
    open(os.path.join(config, ".a7"), "w").close()  # Ardour has run before: no first-run wizard
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local"))
    session_dir = os.path.join(work, "session")
    made = subprocess.run(["ardour7-lua", os.path.join(HERE, "ardour_drag_session.lua")], env=dict(env, TOLLVANE_SESSION_DIR=session_dir),
                          capture_output=True, text=True, timeout=120)
    session_file = os.path.join(session_dir, "drag.ardour")
    if "session made" not in made.stdout or not os.path.exists(session_file):
        fail("ardour7-lua could not make the session: " + made.stdout[-2000:] + made.stderr[-2000:])

    processes = []
    try:
        with open(os.path.join(work, "ardour.log"), "w") as log:
            processes.append(subprocess.Popen(["ardour", "-n", "-a", session_file], env=env, stdout=log, stderr=subprocess.STDOUT))
        ardour_window = find_window("^drag - Ardour", timeout=90)
        xdotool("windowmove", ardour_window, 0, 0)
        time.sleep(3)
        regions, sources = saved_regions(session_file, ardour_window, os.path.getmtime(session_file))
        if regions or sources:
            fail(f"the new session already holds {len(regions)} region(s)")

        for number, ((what, folder_name), lane_x) in enumerate(zip(CASES, LANE_XS), start=1):
            runtime = os.path.join(work, folder_name)
            os.makedirs(runtime, mode=0o700)
            app_env = dict(env, XDG_RUNTIME_DIR=runtime, TOLLVANE_NO_UPDATE_CHECK="1")
            app_process = subprocess.Popen([app], env=app_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                app_window = find_window("^Tollvane Dav$")
                xdotool("windowmove", app_window, *APP_ORIGIN)
                time.sleep(1.5)
                x, y, width, height = geometry(app_window)
                editor = (x + (width - EDITOR_WIDTH) // 2, y + height - EDITOR_HEIGHT)
                before = os.path.getmtime(session_file)
                drag((editor[0] + DRAG_BUTTON_CENTRE[0], editor[1] + DRAG_BUTTON_CENTRE[1]), (lane_x, LANE_Y))
                time.sleep(1.5)
                regions, sources = saved_regions(session_file, ardour_window, before)
                written = glob.glob(os.path.join(runtime, "tollvane-dav-*", "*.mid"))
                if len(regions) != len(sources) or len(regions) != number:
                    fail(f"{what}: after the drop the track holds {len(regions)} region(s) from {len(sources)} MIDI source(s); "
                         f"drag files written: {written}; Ardour said: {open(os.path.join(work, 'ardour.log')).read()[-1500:]}")
                # Ardour copies what it imports into the session (interchange/<folder name>/midifiles).
                copied = glob.glob(os.path.join(session_dir, "interchange", "*", "midifiles", "tollvane-lab-Drag-*.mid"))
                if len(copied) != len(regions) or not all(open(path, "rb").read(4) == b"MThd" for path in copied):
                    fail(f"{what}: {len(copied)} MIDI file(s) of ours in the session's folder, {len(regions)} region(s)")
                print(f"PASS ({what}): region {regions[-1].get('name')!r} on the track, from {written}")
            finally:
                app_process.kill()
                app_process.wait()
    finally:
        for process in processes:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
