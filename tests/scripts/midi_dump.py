#!/usr/bin/env python3
"""Prints a Standard MIDI File as JSON, read with mido (an implementation independent of JUCE).

Usage: midi_dump.py FILE.mid

Output: {"type": 1, "ticks_per_beat": 960, "tracks": [[{"tick": 0, "type": "note_on",
"channel": 1, "note": 60, "velocity": 100}, ...]]}, with absolute ticks and 1-based channels.
"""
import json
import sys

import mido


def dump(path):
    midi = mido.MidiFile(path)
    tracks = []
    for track in midi.tracks:
        tick = 0
        events = []
        for message in track:
            tick += message.time
            event = {"tick": tick, "type": message.type}
            for field in ("note", "velocity"):
                if hasattr(message, field):
                    event[field] = getattr(message, field)
            if hasattr(message, "channel"):
                event["channel"] = message.channel + 1
            events.append(event)
        tracks.append(events)
    return {"type": midi.type, "ticks_per_beat": midi.ticks_per_beat, "tracks": tracks}


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: midi_dump.py FILE.mid")
    json.dump(dump(sys.argv[1]), sys.stdout)
    sys.stdout.write("\n")
