#!/usr/bin/env python3
"""Finds the editor inside a screenshot of the standalone app's window and compares it with the
picture `tollvane-dav screenshot` paints for the same state.

usage: compare_editor_window.py SCREEN.png REFERENCE.png WINDOW_X WINDOW_Y WINDOW_W WINDOW_H DIFF.png [SCALE]

SCALE (default 1) is the desktop's pixel scale: the editor then covers SCALE times 980 x 700
pixels, and so does the reference.

The standalone wrapper puts its own title bar and a notification bar above the editor, so the
editor's position inside the window is searched for: every offset that keeps the editor's area
inside the window is scored on a coarse grid of pixels, and the best one is compared in full.

Masked: the MIDI activity lamp (a 40 x 40 square right of the bypass knob), which the timer lights
whenever MIDI arrives. The preview does not play, so no playhead is drawn. Tolerance: a pixel
counts as different when a channel differs by more than 8 (the window goes through the X server's
24-bit visual, the reference is painted in memory); at most 0.05 % of the pixels may differ.
"""
import subprocess
import sys

import numpy as np

EDITOR_W, EDITOR_H = 980, 700
LAMP = (98, 25, 40, 40)  # x, y, w, h in editor coordinates
CHANNEL_TOLERANCE = 8
MAX_DIFFERING_FRACTION = 0.0005


def load_rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 3).astype(np.int16)


def find_editor(screen, reference, wx, wy, ww, wh):
    grid = reference[::7, ::7]
    editor_h, editor_w = reference.shape[:2]
    best = None
    for y in range(wy, wy + wh - editor_h + 1):
        for x in range(wx, wx + ww - editor_w + 1):
            area = screen[y : y + editor_h : 7, x : x + editor_w : 7]
            if area.shape != grid.shape:
                continue
            score = np.abs(area - grid).mean()
            if best is None or score < best[0]:
                best = (score, x, y)
    return best


def main():
    screen_path, reference_path = sys.argv[1], sys.argv[2]
    wx, wy, ww, wh = (int(v) for v in sys.argv[3:7])
    diff_path = sys.argv[7]
    scale = float(sys.argv[8]) if len(sys.argv) > 8 else 1.0
    editor_w, editor_h = round(EDITOR_W * scale), round(EDITOR_H * scale)
    screen, reference = load_rgb(screen_path), load_rgb(reference_path)
    if reference.shape != (editor_h, editor_w, 3):
        print(f"reference is {reference.shape[1]}x{reference.shape[0]}, not {editor_w}x{editor_h}")
        return 1

    found = find_editor(screen, reference, wx, wy, ww, wh)
    if found is None:
        print(f"the window ({ww}x{wh}) cannot hold a {editor_w}x{editor_h} editor")
        return 1
    _, x, y = found
    area = screen[y : y + editor_h, x : x + editor_w]

    differing = (np.abs(area - reference) > CHANNEL_TOLERANCE).any(axis=2)
    lx, ly, lw, lh = (round(v * scale) for v in LAMP)
    differing[ly : ly + lh, lx : lx + lw] = False
    count = int(differing.sum())
    allowed = int(editor_w * editor_h * MAX_DIFFERING_FRACTION)
    print(f"editor found at {x},{y} in the window at {wx},{wy}; {count} pixels differ (at most {allowed} allowed)")

    if count > allowed:
        ys, xs = np.nonzero(differing)
        print(f"differences span x {xs.min()}..{xs.max()}, y {ys.min()}..{ys.max()} (editor coordinates); see {diff_path}")
        marked = reference.astype(np.uint8).copy()
        marked[differing] = (255, 0, 255)
        subprocess.run(["convert", "-size", f"{editor_w}x{editor_h}", "-depth", "8", "rgb:-", diff_path], input=marked.tobytes(), check=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
