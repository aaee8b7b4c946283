#!/usr/bin/env python3
"""Helpers of lv2_midi_edition_transport_test.sh.

state DIR URI SETTINGS.json
    Writes a jalv state folder (manifest.ttl, state.ttl) that loads the plug-in with the given
    parameter values and work settings: the plug-in's own state blob, "VC2!", a 32-bit length and
    the XML, in JUCE's base-64 ("SIZE." then six bits a character, least significant first).

compare LOOP.mid LOOP.json DUMP.txt BPM RATE PERIOD
    Compares what jack_midi_dump -a recorded from the plug-in's MIDI output with the loop the
    command-line tool wrote (read with mido), and prints what it found. Exits 1 on a difference.
"""
import json
import os
import re
import sys

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
NOTE_ON, NOTE_OFF = 0x90, 0x80


def juce_base64_encode(data):
    bits = int.from_bytes(data, "little")
    chars = "".join(ALPHABET[(bits >> (6 * i)) & 63] for i in range((8 * len(data) + 5) // 6))
    return f"{len(data)}.{chars}"


def write_state(folder, uri, settings):
    params = "".join(f'<PARAM id="{name}" value="{value}"/>' for name, value in settings["parameters"].items())
    work = " ".join(f'{name}="{value}"' for name, value in settings["work"].items())
    text = f'<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<PARAMETERS followHostTransport="1">{params}<WORK {work}/></PARAMETERS>'
    text = text.encode("utf-8") + b"\0"
    blob = b"VC2!" + len(text).to_bytes(4, "little") + text
    prefixes = (
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
    )
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "manifest.ttl"), "w", encoding="utf-8") as f:
        f.write(prefixes + f"<state.ttl>\n\ta pset:Preset ;\n\tlv2:appliesTo <{uri}> ;\n\trdfs:seeAlso <state.ttl> .\n")
    with open(os.path.join(folder, "state.ttl"), "w", encoding="utf-8") as f:
        f.write(prefixes + f'<>\n\ta pset:Preset ;\n\tlv2:appliesTo <{uri}> ;\n\tstate:state [\n\t\t<{uri}:StateString> "{juce_base64_encode(blob)}"\n\t] .\n')


def loop_events(midi_path, frames_per_tick):
    """The loop file's note events as (frame, status, pitch, velocity, channel)."""
    import mido

    midi = mido.MidiFile(midi_path)
    events = []
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type in ("note_on", "note_off"):
                on = message.type == "note_on" and message.velocity > 0
                events.append((tick * frames_per_tick, NOTE_ON if on else NOTE_OFF, message.note, message.velocity if on else 0, message.channel + 1))
    return midi.ticks_per_beat, events


def recorded_events(dump_path):
    """jack_midi_dump -a lines: "  FRAME: 90 3c 64 note on ..." as (frame, status, pitch, velocity, channel)."""
    events = []
    for line in open(dump_path, encoding="utf-8", errors="replace"):
        match = re.match(r"\s*(\d+): ([0-9a-f]{2}) ([0-9a-f]{2}) ([0-9a-f]{2})\b", line)
        if not match:
            continue
        frame, status, pitch, velocity = int(match.group(1)), *(int(match.group(i), 16) for i in (2, 3, 4))
        kind = status & 0xF0
        if kind == NOTE_ON and velocity == 0:
            kind = NOTE_OFF
        events.append((frame, kind, pitch, velocity if kind == NOTE_ON else 0, (status & 0x0F) + 1))
    return events


def in_order(events):
    # On one frame, note-offs first, then by pitch: the order within a frame carries no meaning.
    return sorted(events, key=lambda e: (e[0], e[1] != NOTE_OFF, e[2]))


def compare(midi_path, json_path, dump_path, bpm, rate, period):
    loop = json.load(open(json_path, encoding="utf-8"))
    frames_per_step = rate * 60.0 / bpm / 4.0
    ticks_per_beat, _ = loop_events(midi_path, 1)
    frames_per_tick = frames_per_step / (ticks_per_beat / 4)
    assert frames_per_tick == int(frames_per_tick), "pick a tempo with whole frames per tick"
    _, one_pass = loop_events(midi_path, int(frames_per_tick))
    loop_frames = int(loop["lengthSteps"] * frames_per_step)
    # A note running over the loop end would be cut 25 ms early when the loop repeats; the
    # generated loops end their notes inside it, which this comparison relies on.
    assert all(e[0] <= loop_frames for e in one_pass), "a note runs over the loop end"

    # Two passes; a note ending on the second pass's end belongs to it, one starting there does not.
    expected = in_order([(f + p * loop_frames, *rest) for p in (0, 1) for (f, *rest) in one_pass])
    recorded = in_order(recorded_events(dump_path))
    if not recorded:
        print("FAIL: the plug-in sent no MIDI")
        return 1
    first_on = next(e for e in recorded if e[1] == NOTE_ON)
    start = first_on[0] - expected[0][0]
    # The transport starts rolling at the start of a JACK period, and the recorder counts frames
    # from the start of its first period: where the song starts on the recording is known only to a
    # whole period. Everything after that is exact: the plug-in places each event on its frame
    # inside the period, jalv and JACK pass that offset on untouched, so the tolerance is 0 frames.
    print(f"song start on the recording: frame {start} ({start / period:g} periods of {period})")
    two_passes = [(f - start, *rest) for (f, *rest) in recorded if f - start < 2 * loop_frames or (f - start == 2 * loop_frames and rest[0] == NOTE_OFF)]
    problems = []
    if start % period != 0:
        problems.append(f"the song's first event is {start % period} frames into a period")
    if two_passes != expected:
        for i, (want, got) in enumerate(zip(expected + [None] * len(two_passes), two_passes + [None] * len(expected))):
            if want != got:
                problems.append(f"event {i}: expected {want}, recorded {got} (frame, status, pitch, velocity, channel)")
                break
        problems.append(f"{len(expected)} events expected over two passes, {len(two_passes)} recorded")
    print(f"two passes of {loop_frames} frames: {len(expected)} events expected, {len(two_passes)} recorded")

    # Whatever was recorded, the third pass and the stop included: every note-on ends.
    sounding = {}
    for frame, kind, pitch, _, channel in recorded:
        if channel != 1:
            problems.append(f"an event on channel {channel} at frame {frame}")
        if kind == NOTE_ON:
            if sounding.get(pitch):
                problems.append(f"pitch {pitch} started again at frame {frame} without a note-off")
            sounding[pitch] = True
        elif kind == NOTE_OFF:
            sounding[pitch] = False
    left = sorted(p for p, on in sounding.items() if on)
    if left:
        problems.append(f"after the stop, note-ons without a note-off: {left}")
    third = [e for e in recorded if e[0] - start >= 2 * loop_frames and e[1] == NOTE_ON]
    last = recorded[-1][0]
    ended_at_stop = [e[2] for e in recorded if e[0] == last and e[1] == NOTE_OFF and (last - start) % loop_frames not in {f for f, *_ in one_pass}]
    print(f"after two passes until the stop: {len(third)} note-ons, {len(ended_at_stop)} notes ended by the stop; none left sounding: {not left}")

    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "state":
        write_state(sys.argv[2], sys.argv[3], json.loads(sys.argv[4]))
        return 0
    if len(sys.argv) == 8 and sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]), float(sys.argv[6]), int(sys.argv[7]))
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
