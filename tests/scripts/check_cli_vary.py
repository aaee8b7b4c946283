#!/usr/bin/env python3
"""Checks `tollvane-dav vary` from the outside, with take files written here by mido.

- Variation 0 at full velocity gives back the take as the capture quantises it: notes of every
  track and channel on sixteenth-note steps of the file's beats, starts rounded down, ends up,
  at least one step; a key struck again ends its previous note; a held note ends with the file.
  The MIDI file written matches the JSON under the export's rules.
- A take longer than 16 bars is cut as a capture would be, and says so on stderr.
- Variation keeps the recorded notes (shifted by octaves) and adds to them.
- Damage other readers get past is read past too, and said on stderr: bytes after the last track,
  a header that announces fewer tracks than follow, a header chunk longer than 6 bytes, chunks of
  unknown type.
- Files that are not usable takes, and bad command lines, exit with status 2 and one line on
  stderr, writing nothing; a zero time division is named as such.
- Input past the size limit (a large file, an endless device, a pipe) and files with more tracks
  than a MIDI header can count are refused with a line that says why, reading no more than the
  limit (memory is capped for those runs).

Usage: check_cli_vary.py PATH/TO/tollvane-dav
"""
import json
import os
import resource
import subprocess
import sys
import tempfile

import mido

from check_cli_generate import expected_events, read_events

TICKS_PER_BEAT = 96  # 24 ticks per step


def write_take(path, tracks, ticks_per_beat=TICKS_PER_BEAT):
    """tracks: lists of (absolute tick, message) pairs."""
    midi = mido.MidiFile(type=1, ticks_per_beat=ticks_per_beat)
    for events in tracks:
        track = mido.MidiTrack()
        now = 0
        for tick, message in sorted(events, key=lambda event: event[0]):
            track.append(message.copy(time=tick - now))
            now = tick
        midi.tracks.append(track)
    midi.save(path)


def on(note, velocity=100, channel=0):
    return mido.Message("note_on", note=note, velocity=velocity, channel=channel)


def off(note, channel=0):
    return mido.Message("note_off", note=note, velocity=0, channel=channel)


STEP = TICKS_PER_BEAT // 4

# (tracks, the notes a capture makes of them as {start, length, pitch, velocity byte})
TAKE = [
    [
        (0, mido.MetaMessage("set_tempo", tempo=400000)),
        (0, on(60)), (1, off(60)),                                  # one tick: one step
        (2 * STEP, on(62, 90)), (4 * STEP, off(62)),                # ends on a boundary
        (2 * STEP, on(64, 80)), (4 * STEP + 1, off(64)),            # one tick past it
        (5 * STEP - 1, on(65, 70)), (6 * STEP, off(65)),            # starts a tick before a step
        (8 * STEP, on(67, 60)), (10 * STEP, on(67, 50)), (11 * STEP, off(67)),  # struck twice
    ],
    [
        (3 * STEP, on(48, 110, channel=9)), (7 * STEP, off(48, channel=2)),    # off on another channel
        (12 * STEP, on(50, 40, channel=15)), (13 * STEP, on(50, 0, channel=15)),  # velocity-0 off
        (14 * STEP, on(52, 30, channel=4)),                                     # never released
        (20 * STEP + 5, mido.MetaMessage("end_of_track")),
    ],
]
TAKE_NOTES = [
    (0, 1, 60, 100), (2, 2, 62, 90), (2, 3, 64, 80), (3, 4, 48, 110), (4, 2, 65, 70),
    (8, 2, 67, 60), (10, 1, 67, 50), (12, 1, 50, 40), (14, 7, 52, 30),
]

LONG_TAKE = [[
    (0, on(60)), (STEP, off(60)),
    (250 * STEP, on(62)), (300 * STEP, off(62)),   # still sounding at the end of bar 16
    (256 * STEP, on(64)), (257 * STEP, off(64)),   # starts after bar 16
]]


def run(tool, arguments):
    return subprocess.run([tool, "vary"] + arguments, capture_output=True, text=True)


def vary(tool, take_path, out_path, settings):
    result = run(tool, ["--in", take_path, "--out", out_path, "--json"] + settings)
    assert result.returncode == 0, (settings, result.stderr)
    loop = json.loads(result.stdout)
    assert read_events(out_path) == expected_events(loop["notes"], loop["lengthSteps"], 0), settings
    return loop, result.stderr


def as_tuples(notes):
    return sorted((n["startStep"], n["lengthSteps"], n["noteNumber"], round(n["velocity"] * 127)) for n in notes)


def check_quantised_round_trip(tool, folder):
    take, out = os.path.join(folder, "take.mid"), os.path.join(folder, "same.mid")
    write_take(take, TAKE)
    loop, stderr = vary(tool, take, out, ["--variation", "0", "--velocity", "100"])
    assert as_tuples(loop["notes"]) == sorted(TAKE_NOTES), loop["notes"]
    assert loop["lengthSteps"] == 32, loop["lengthSteps"]
    assert stderr == "", stderr


def check_long_take(tool, folder):
    take, out = os.path.join(folder, "long.mid"), os.path.join(folder, "long-out.mid")
    write_take(take, LONG_TAKE)
    loop, stderr = vary(tool, take, out, ["--variation", "0", "--velocity", "100"])
    assert as_tuples(loop["notes"]) == [(0, 1, 60, 100), (250, 6, 62, 100)], loop["notes"]
    assert loop["lengthSteps"] == 256, loop["lengthSteps"]
    assert "1 note(s) left out" in stderr and "1 note(s) ended" in stderr, stderr


def check_variation_adds(tool, folder):
    take, out = os.path.join(folder, "take.mid"), os.path.join(folder, "varied.mid")
    write_take(take, TAKE)
    settings = ["--variation", "100", "--density", "100", "--velocity", "100", "--key", "Bb", "--octave-shift", "-1"]
    loop, _ = vary(tool, take, out, settings)
    shifted = [(s, l, p - 12, v) for s, l, p, v in TAKE_NOTES]
    remaining = as_tuples(loop["notes"])
    for start, length, pitch, velocity in shifted:
        # Each played note stays where it was; an added note of its pitch that starts while it
        # sounds ends it there, and one that starts with it merges into it (the longer, the louder).
        kept = [n for n in remaining if n[0] == start and n[2] == pitch]
        assert len(kept) == 1, ((start, length, pitch, velocity), remaining)
        note = kept[0]
        assert note[3] >= velocity, (note, velocity)
        if note[1] < length:
            assert any(n[2] == pitch and n[0] == start + note[1] for n in remaining), (note, remaining)
        remaining.remove(note)
    assert len(remaining) >= len(TAKE_NOTES), "every note gets at least an echo at density 100"
    again, _ = vary(tool, take, out, settings)
    assert again == loop, "the same settings give the same variation"


def with_header(data, length=6, tracks=None, division=None, extra=b""):
    """The take's bytes with its header chunk rewritten."""
    body = data[14:]
    fmt, count, ticks = data[8:10], data[10:12], data[12:14]
    if tracks is not None:
        count = tracks.to_bytes(2, "big")
    if division is not None:
        ticks = division.to_bytes(2, "big")
    return b"MThd" + length.to_bytes(4, "big") + fmt + count + ticks + extra + body


def check_lenient_reading(tool, folder):
    take = os.path.join(folder, "take.mid")
    write_take(take, TAKE)
    with open(take, "rb") as handle:
        data = handle.read()
    unknown_chunk = b"XFIH" + (3).to_bytes(4, "big") + b"abc"
    cases = [
        ("trailing bytes", data + b"\x00\x00garbage after the last track", "after the last complete chunk"),
        ("fewer tracks announced", with_header(data, tracks=1), "announces 1 track(s) but 2"),
        ("more tracks announced", with_header(data, tracks=5), "announces 5 track(s) but 2"),
        ("long header chunk", with_header(data, length=10, extra=b"\x00\x01\x02\x03"), "header chunk is 10 bytes"),
        ("unknown chunk", data[:14] + unknown_chunk + data[14:], "unknown type"),
    ]
    for why, damaged, said in cases:
        path = os.path.join(folder, "damaged.mid")
        with open(path, "wb") as handle:
            handle.write(damaged)
        loop, stderr = vary(tool, path, os.path.join(folder, "from-damaged.mid"), ["--variation", "0", "--velocity", "100"])
        assert as_tuples(loop["notes"]) == sorted(TAKE_NOTES), (why, loop["notes"])
        assert said in stderr and stderr.startswith("tollvane-dav vary: "), (why, stderr)

    zero = os.path.join(folder, "zero-division.mid")
    with open(zero, "wb") as handle:
        handle.write(with_header(data, division=0))
    result = run(tool, ["--in", zero, "--json"])
    assert result.returncode == 2, result
    assert "0 ticks per quarter note" in result.stderr and "SMPTE" not in result.stderr, result.stderr


def check_refusals(tool, folder):
    out = os.path.join(folder, "refused.mid")
    take = os.path.join(folder, "take.mid")
    write_take(take, TAKE)

    def file_with(name, data):
        path = os.path.join(folder, name)
        with open(path, "wb") as handle:
            handle.write(data)
        return path

    no_notes = os.path.join(folder, "no-notes.mid")
    write_take(no_notes, [[(0, mido.MetaMessage("set_tempo", tempo=500000)), (0, mido.Message("control_change", control=7, value=90))]])
    late_notes = os.path.join(folder, "late.mid")
    write_take(late_notes, [[(300 * STEP, on(60)), (301 * STEP, off(60))]])
    smpte = file_with("smpte.mid", bytes.fromhex("4d5468640000000600000001e728" "4d54726b0000000c" "00903c40" "60803c00" "00ff2f00"))
    with open(take, "rb") as handle:
        truncated = file_with("truncated.mid", handle.read()[:30])

    bad_files = [
        (file_with("text.mid", b"this is not a MIDI file\n"), "text"),
        (file_with("empty.mid", b""), "empty file"),
        (truncated, "truncated"),
        (no_notes, "no notes"),
        (late_notes, "notes only after bar 16"),
        (smpte, "SMPTE timing"),
        (os.path.join(folder, "missing.mid"), "missing file"),
        (folder, "a directory"),
    ]
    cases = [(["--in", path, "--out", out, "--json"], why) for path, why in bad_files] + [
        (["--out", out], "no input"),
        (["--in", take], "nothing to write"),
        (["--in", take, "--out", out, "--octave-shift", "3"], "octave shift out of range"),
        (["--in", take, "--out", out, "--density", "101"], "density out of range"),
        (["--in", take, "--out", out, "--key", "H"], "unknown key"),
        (["--in", take, "--out", out, "--swing", "20"], "option vary does not take"),
        (["--in", take, "--out", os.path.join(folder, "no-such-folder", "out.mid")], "output folder missing"),
    ]
    for arguments, why in cases:
        result = run(tool, arguments)
        assert result.returncode == 2, (why, result.returncode, result.stderr)
        lines = result.stderr.splitlines()
        assert len(lines) == 1 and lines[0].startswith("tollvane-dav vary: "), (why, result.stderr)
        assert result.stdout == "", (why, result.stdout)
        assert not os.path.exists(out), why


def limited_memory():
    """Before exec: a reader that keeps what it reads fails well before this, the tool's own needs don't."""
    resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))


def memory_capped(tool):
    """Run options that cap the tool's memory at 2 GiB. The address and thread sanitizers reserve
    terabytes of address space for their shadow memory, so a sanitized tool is capped by its
    resident size instead."""
    with open(tool, "rb") as binary:
        code = binary.read()
    for marker, variable in ((b"__asan_init", "ASAN_OPTIONS"), (b"__tsan_init", "TSAN_OPTIONS")):
        if marker in code:
            options = os.environ.get(variable, "")
            return {"env": dict(os.environ, **{variable: (options + ":" if options else "") + "hard_rss_limit_mb=2048"})}
    return {"preexec_fn": limited_memory}


def with_tracks(count):
    """A type 1 file: one track with a note, then empty tracks up to `count`."""
    notes = b"MTrk" + (12).to_bytes(4, "big") + bytes.fromhex("00903c40" "60803c00" "00ff2f00")
    empty = b"MTrk" + (4).to_bytes(4, "big") + bytes.fromhex("00ff2f00")
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + (count & 0xFFFF).to_bytes(2, "big") + (96).to_bytes(2, "big")
    return header + notes + empty * (count - 1)


def check_oversized_and_overcounted(tool, folder):
    out = os.path.join(folder, "refused.mid")
    take = os.path.join(folder, "take.mid")
    write_take(take, TAKE)
    with open(take, "rb") as handle:
        valid = handle.read()
    large = os.path.join(folder, "large.mid")
    with open(large, "wb") as handle:
        # A readable take followed by more than the limit of bytes past its last track.
        handle.write(valid + bytes(5 << 20))

    counted = {}
    for count in (32768, 65537):
        counted[count] = os.path.join(folder, f"tracks-{count}.mid")
        with open(counted[count], "wb") as handle:
            handle.write(with_tracks(count))

    # (input path, bytes for standard input, what the message must say, why)
    cases = [
        (counted[32768], None, "32768 tracks", "more tracks than a header counts"),
        (counted[65537], None, "65537 tracks", "a track count that would wrap to 1"),
        (large, None, "too large", "a regular file past the limit"),
        ("/dev/zero", None, "too large", "an endless device"),
        ("/dev/stdin", bytes(5 << 20), "too large", "a pipe past the limit"),
    ]
    for path, piped, said, why in cases:
        process = subprocess.Popen([tool, "vary", "--in", path, "--out", out, "--json"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, **memory_capped(tool))
        stdout, stderr = process.communicate(piped or b"", timeout=120)
        stderr = stderr.decode(errors="replace")
        assert process.returncode == 2, (why, process.returncode, stderr)
        lines = stderr.splitlines()
        assert len(lines) == 1 and lines[0].startswith("tollvane-dav vary: ") and said in lines[0], (why, stderr)
        assert stdout == b"", why
        assert not os.path.exists(out), why

    # Under the limits a pipe is read like a file, and the most tracks a header counts are read.
    piped = subprocess.run([tool, "vary", "--in", "/dev/stdin", "--json", "--variation", "0", "--velocity", "100"],
                           input=valid, capture_output=True)
    assert piped.returncode == 0, piped.stderr
    assert as_tuples(json.loads(piped.stdout)["notes"]) == sorted(TAKE_NOTES), piped.stdout
    most = os.path.join(folder, "tracks-32767.mid")
    with open(most, "wb") as handle:
        handle.write(with_tracks(32767))
    loop, _ = vary(tool, most, out, ["--variation", "0", "--velocity", "100"])
    assert as_tuples(loop["notes"]) == [(0, 4, 60, 64)], loop["notes"]


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        check_quantised_round_trip(tool, folder)
        check_long_take(tool, folder)
        check_variation_adds(tool, folder)
        check_lenient_reading(tool, folder)
        check_refusals(tool, folder)
        check_oversized_and_overcounted(tool, folder)
    print("tollvane-dav vary: round trip, long take, variation, lenient reading, refusals and size limits all good")


if __name__ == "__main__":
    main()
