#!/usr/bin/env bash
# Runs the built LV2 bundle in jalv on a JACK server with the dummy driver, plays notes into its
# MIDI input from another JACK client and records its audio outputs: the notes must sound, stay
# finite and inside full scale, and the track's own audio must not leak into the synthesiser's output.
set -euo pipefail
bundle=$(realpath "$1")
uri="$2"

source "$(dirname "$0")/lv2_host_session.sh"

# Prints "<peak> <rms>" of one channel of a recording.
levels() {
    sox "$1" -n remix "$2" stat 2>&1 | awk '/^Maximum amplitude/ { peak = $3 } /^RMS +amplitude/ { rms = $3 } END { print peak, rms }'
}

start_jack_server
start_jalv

# The track's audio: a click every quarter second into both inputs.
start_jack_client jack_metro -n track -b 240 -f 880 -A 0.5 -D 50 >"$work/metro.log" 2>&1
wait_for_port track:240_bpm
jack_connect track:240_bpm tollvane:audio_in_1
jack_connect track:240_bpm tollvane:audio_in_2

# Before any note: the output is the (silent) synthesiser, not the track.
# 24-bit integer files: a non-finite sample would come out as full scale, which the peak check catches.
jack_rec -f "$work/quiet.wav" -d 1 -b 24 track:240_bpm tollvane:audio_out_1 tollvane:audio_out_2 >/dev/null 2>&1

# A two-second loop of three overlapping notes.
start_jack_client jack_midiseq notes 96000 0 60 36000 24000 64 36000 48000 67 36000 >"$work/midiseq.log" 2>&1
wait_for_port notes:out
jack_connect notes:out tollvane:in

jack_rec -f "$work/notes.wav" -d 3 -b 24 track:240_bpm tollvane:audio_out_1 tollvane:audio_out_2 >/dev/null 2>&1

kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"

for channel in 2 3; do
    read -r peak rms < <(levels "$work/notes.wav" "$channel")
    echo "notes, output $((channel - 1)): peak $peak, rms $rms"
    awk -v p="$peak" -v r="$rms" 'BEGIN { exit !(r > 0.001 && p < 0.999) }' \
        || fail "output $((channel - 1)) with notes: expected sound below full scale, got peak $peak, rms $rms"

    read -r peak rms < <(levels "$work/quiet.wav" "$channel")
    echo "no notes, output $((channel - 1)): peak $peak"
    awk -v p="$peak" 'BEGIN { exit !(p < 0.0001) }' \
        || fail "output $((channel - 1)) without notes: the track audio leaked through (peak $peak)"
done

read -r peak rms < <(levels "$work/quiet.wav" 1)
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "the track audio was not playing (rms $rms)"

echo "PASS: jalv played notes through $uri and kept the track audio out of the synthesiser's output"
