#!/usr/bin/env python3
"""Decodes the plug-in's clipboard text (a MIDI file in JUCE's base-64 text form: the byte count,
a '.', then six bits per character, least significant first) and prints its notes as JSON, read
with mido (an implementation independent of JUCE).

Usage: clipboard_midi.py < clipboard.txt
       clipboard_midi.py --file LOOP.mid    (the same output for a MIDI file)

Output: {"notes": [[tick, note], ...], "end": tick of the end of track}
"""
import io
import json
import sys

import mido

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode(text):
    size_text, _, data = text.strip().partition(".")
    size = int(size_text)
    bits = 0
    for i, ch in enumerate(data):
        bits |= ALPHABET.index(ch) << (6 * i)
    return (bits & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def notes_of(midi_bytes):
    midi = mido.MidiFile(file=io.BytesIO(midi_bytes))
    notes, end = [], 0
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "note_on" and message.velocity > 0:
                notes.append([tick, message.note])
            if message.type == "end_of_track":
                end = max(end, tick)
    return {"notes": sorted(notes), "end": end}


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--file":
        midi_bytes = open(sys.argv[2], "rb").read()
    else:
        midi_bytes = decode(sys.stdin.read())
    json.dump(notes_of(midi_bytes), sys.stdout)
    sys.stdout.write("\n")
