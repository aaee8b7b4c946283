#!/usr/bin/env python3
"""A small GTK 3 window that accepts text/uri-list drops, for the drag-out test.

usage: drop_target.py OUT_DIR X Y
Shows a 320 x 320 window titled "tollvane-drop-target" at (X, Y). On a drop it writes the raw
text/uri-list data to OUT_DIR/uris.txt, copies each dropped file into OUT_DIR at once (the source
deletes its file later) and quits. Quits by itself after two minutes.
"""
import os
import shutil
import sys
from urllib.parse import unquote, urlsplit

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

LIFETIME_SECONDS = 120


def main():
    out_dir, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

    window = Gtk.Window(title="tollvane-drop-target")
    window.set_default_size(320, 320)
    window.move(x, y)
    label = Gtk.Label(label="drop a MIDI file here")
    box = Gtk.EventBox()
    box.add(label)
    window.add(box)

    box.drag_dest_set(Gtk.DestDefaults.ALL, [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)

    def received(_widget, _context, _x, _y, data, _info, _time):
        raw = data.get_data().decode("utf-8", "replace")
        copied = []
        for uri in data.get_uris() or []:
            parts = urlsplit(uri)
            if parts.scheme == "file" and os.path.isfile(unquote(parts.path)):
                target = os.path.join(out_dir, "dropped-" + os.path.basename(unquote(parts.path)))
                shutil.copyfile(unquote(parts.path), target)
                copied.append(target)
        with open(os.path.join(out_dir, "uris.txt.tmp"), "w") as out:
            out.write(raw)
        os.rename(os.path.join(out_dir, "uris.txt.tmp"), os.path.join(out_dir, "uris.txt"))
        print("dropped:", raw.strip(), "copied:", copied, flush=True)
        # Leave the main loop after GTK has answered the drop.
        GLib.timeout_add(300, Gtk.main_quit)

    seen = set()

    def report_once(event):
        # Tells a failed run how far the drag handshake got.
        if event not in seen:
            seen.add(event)
            print(event, flush=True)

    box.connect("drag-motion", lambda *_: report_once("drag-motion") or False)
    box.connect("drag-drop", lambda *_: report_once("drag-drop") or False)
    box.connect("drag-data-received", received)
    window.connect("destroy", Gtk.main_quit)
    GLib.timeout_add_seconds(LIFETIME_SECONDS, Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
