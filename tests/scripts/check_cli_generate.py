#!/usr/bin/env python3
"""Checks `tollvane-dav generate` from the outside.

- For a sweep of settings, the MIDI file (read back with mido) holds exactly the notes of the
  JSON, under the export's rules: channel 1, 960 ticks per quarter note, 240 per step, velocity
  byte round(velocity x 127) in 1..127, transposed pitch held in 0..127, note-off then note-on at
  shared ticks in list order, end of track at the loop length.
  Overlapping notes of one pitch are ended where the next one starts.
- Two runs in separate processes print identical JSON.
- Bad command lines exit with status 2, print one line on stderr and write nothing.

Usage: check_cli_generate.py PATH/TO/tollvane-dav
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

import mido

TICKS_PER_STEP = 240

SWEEP = [
    [],
    ["--bars", "16", "--mode", "arp", "--key", "B", "--density", "100", "--variation", "100"],
    ["--bars", "4", "--mode", "chord", "--section", "chorus", "--swing", "55", "--humanize", "100"],
    ["--bars", "2", "--mode", "mono", "--section", "break", "--density", "10", "--humanize", "0"],
    ["--bars", "8", "--mode", "melody", "--section", "drop", "--key", "Bb", "--style", "6", "--seed-offset", "3"],
    ["--bars", "12", "--mode", "melody", "--key", "f#", "--variation", "75", "--swing", "38", "--transpose", "60"],
    ["--bars", "1", "--mode", "chord", "--density", "0", "--transpose", "-24"],
    ["--density", "33.3", "--variation", "12.5", "--swing", "9.99", "--humanize", "74.9", "--style", "2"],
]

BAD = [
    (["--frobnicate", "1"], "unknown option"),
    (["--key", "H"], "unknown key name"),
    (["--key", "C##"], "malformed key name"),
    (["--bars", "3"], "bar count not offered"),
    (["--bars", "0"], "bar count not offered"),
    (["--density", "101"], "density above range"),
    (["--swing", "-1"], "swing below range"),
    (["--swing", "76"], "swing above range"),
    (["--humanize", "nan"], "not a finite number"),
    (["--variation", "lots"], "not a number"),
    (["--style", "7"], "style above range"),
    (["--style", "2.5"], "style not whole"),
    (["--seed-offset", "-3"], "negative seed offset"),
    (["--transpose", "61"], "transpose above range"),
    (["--section", "bridge"], "unknown section"),
    (["--mode", "pad"], "unknown mode"),
    (["--density"], "missing value"),
    (["--density", "50", "--density", "60"], "repeated option"),
    (["stray"], "stray argument"),
]


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def expected_events(notes, length_steps, transpose):
    """The track the export must write, as (tick, type, note, velocity) in file order."""
    loop_end = max(length_steps * TICKS_PER_STEP, 1)
    added = []
    for note in notes:
        on = max(note["startStep"] * TICKS_PER_STEP, 0)
        if on >= loop_end:
            continue
        off = min(max((note["startStep"] + note["lengthSteps"]) * TICKS_PER_STEP, on + 1), loop_end)
        pitch = min(max(note["noteNumber"] + transpose, 0), 127)
        velocity = min(max(round(float32(float32(note["velocity"]) * 127.0)), 1), 127)
        added.append((on, "note_on", pitch, velocity))
        added.append((off, "note_off", pitch, 0))
    # Each event goes after the events already at its tick: a stable sort by tick.
    added.sort(key=lambda event: event[0])
    added.append((loop_end, "end_of_track", None, None))
    return with_matched_pairs(added)


def with_matched_pairs(events):
    """Pairing note-ons with note-offs ends a note when the same pitch starts again before its
    note-off (pitches clamped at 0 or 127 by transposition can overlap): a note-off is inserted
    just before the second note-on, at its tick."""
    events = list(events)
    i = 0
    while i < len(events):
        tick, kind, pitch, _ = events[i]
        if kind == "note_on":
            for j in range(i + 1, len(events)):
                if events[j][2] != pitch:
                    continue
                if events[j][1] == "note_on":
                    events.insert(j, (events[j][0], "note_off", pitch, 0))
                break
        i += 1
    return events


def read_events(path):
    midi = mido.MidiFile(path)
    assert midi.type == 1, midi.type
    assert midi.ticks_per_beat == 960, midi.ticks_per_beat
    assert len(midi.tracks) == 1, len(midi.tracks)
    tick = 0
    events = []
    for message in midi.tracks[0]:
        tick += message.time
        if message.type in ("note_on", "note_off"):
            assert message.channel == 0, message
            events.append((tick, message.type, message.note, message.velocity))
        else:
            events.append((tick, message.type, None, None))
    return events


def run(tool, arguments):
    return subprocess.run([tool, "generate"] + arguments, capture_output=True, text=True)


def check_sweep(tool, folder):
    for index, settings in enumerate(SWEEP):
        path = os.path.join(folder, "sweep-%d.mid" % index)
        result = run(tool, settings + ["--out", path, "--json"])
        assert result.returncode == 0, (settings, result.stderr)
        loop = json.loads(result.stdout)
        transpose = int(settings[settings.index("--transpose") + 1]) if "--transpose" in settings else 0
        assert loop["transposeSemitones"] == transpose, loop["transposeSemitones"]
        assert loop["notes"], settings
        actual = read_events(path)
        wanted = expected_events(loop["notes"], loop["lengthSteps"], transpose)
        assert actual == wanted, (settings, actual[:8], wanted[:8])


def check_repeatable(tool):
    settings = ["--bars", "16", "--mode", "melody", "--variation", "90", "--humanize", "100"]
    first, second = run(tool, settings + ["--json"]), run(tool, settings + ["--json"])
    assert first.returncode == 0 and second.returncode == 0
    assert first.stdout == second.stdout


def check_bad_command_lines(tool, folder):
    path = os.path.join(folder, "refused.mid")
    cases = BAD + [
        (["--out", os.path.join(folder, "missing-dir", "x.mid")], "directory does not exist"),
        (["--out", folder], "target is a directory"),
        (["--out", ""], "empty file name"),
    ]
    for arguments, why in cases:
        if "--out" not in arguments:
            arguments = arguments + ["--out", path, "--json"]
        result = run(tool, arguments)
        assert result.returncode == 2, (why, arguments, result.returncode, result.stderr)
        lines = result.stderr.splitlines()
        assert len(lines) == 1 and lines[0].startswith("tollvane-dav generate: "), (why, result.stderr)
        assert result.stdout == "", (why, result.stdout)
        assert not os.path.exists(path), why
        assert not os.path.exists(os.path.join(folder, "missing-dir")), why


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        check_sweep(tool, folder)
        check_repeatable(tool)
        check_bad_command_lines(tool, folder)
    print("tollvane-dav generate: sweep, repeatability and refusals all good")


if __name__ == "__main__":
    main()
