#!/usr/bin/env bash
# The MIDI edition's LV2 in jalv on the dummy JACK server, following JACK's transport: jalv loads
# it with a saved state of non-default settings, jack_transport takes over the timebase at 125 BPM
# and plays, jack_midi_dump records the plug-in's MIDI output. Two passes of the loop must be the
# loop `tollvane-dav generate` writes for the same settings, note for note (pitch, velocity,
# channel 1) on the frames the tempo gives; after `jack_transport stop` every note-on has its
# note-off.
#
# Usage: lv2_midi_edition_transport_test.sh BUNDLE URI TOLLVANE_DAV_CLI
set -euo pipefail
bundle=$(realpath "$1")
uri="$2"
cli="$3"
here=$(dirname "$0")
python="${PYTHON:-/usr/bin/python3}"

for tool in jack_transport jack_midi_dump; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$here/lv2_host_session.sh"
# A run by hand beside other JACK users may ask for a server of its own.
export JACK_DEFAULT_SERVER="${TOLLVANE_JACK_SERVER:-$JACK_DEFAULT_SERVER}"

bpm=125 # 5760 frames a sixteenth at 48 kHz: every tick of the loop file falls on a whole frame
rate=48000
period=1024

# Non-default settings throughout: two bars of arpeggio in D, and the work's seed and transposition.
settings='{"parameters": {"density": 80, "swing": 30, "humanize": 50, "fillLength": 1, "key": 2,
                          "section": 1, "style": 2, "playMode": 1, "variation": 55, "velocity": 80,
                          "audioBypass": 0},
           "work": {"seedOffset": 6, "transpose": 5}}'
"$cli" generate --density 80 --swing 30 --humanize 50 --bars 2 --key D --section chorus --style 3 \
    --mode arp --variation 55 --seed-offset 6 --transpose 5 --out "$work/loop.mid" --json >"$work/loop.json" \
    || fail "tollvane-dav generate failed"
"$python" "$here/lv2_midi_edition_take.py" state "$work/state" "$uri" "$settings"
notes=$("$python" -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["notes"]))' "$work/loop.json")

# Synchronous mode: on a loaded machine the server waits for a late client instead of skipping it
# for a period, which would make the song jump for the plug-in and the recorder alike. Half a second
# is long enough to wait for a late client, and short enough: jalv's closing in this mode waits out
# about ten of these timeouts.
start_jack_server --sync --timeout 500
start_jalv -l "$work/state"
wait_for_port tollvane:out

mkfifo "$work/transport"
exec 4<>"$work/transport"
# Started here, not in the background of a function, where its input would be /dev/null.
jack_transport <"$work/transport" >"$work/transport.log" 2>&1 &
jack_children+=($!)
# jack_transport as the timebase master gives the song its tempo and bars.
echo master >&4
echo "tempo $bpm" >&4
echo "locate 0" >&4

# What the server writes when a client missed its period: skipped (asynchronous mode) or waited
# for past the timeout (synchronous mode).
overrun='JackEngine::XRun\|ProcessGraphSync.*error\|SuspendRefNum error'

# One take: the song played from its start for two passes and a bit, then stopped. A take the
# server reports an overrun in (a client that did not finish its period) does not count.
take() {
    local overruns_before
    : >"$work/dump.txt"
    start_jack_client stdbuf -o0 jack_midi_dump -a recorder >"$work/dump.txt" 2>"$work/dump.log"
    recorder_pid=$!
    wait_for_port recorder:input
    jack_connect tollvane:out recorder:input
    sleep 0.5
    overruns_before=$(grep -c "$overrun" "$work/jackd.log" || true)
    echo play >&4
    # Until the third pass has begun: a loaded machine may run the server's clock behind the wall's.
    for _ in $(seq 300); do
        [ "$(grep -c 'note on' "$work/dump.txt" || true)" -gt $((2 * notes)) ] && break
        sleep 0.1
    done
    echo stop >&4
    # Until the stop's note-offs are in (or it is plain that they will not come).
    for _ in $(seq 50); do
        sleep 0.1
        [ "$(grep -c 'note on' "$work/dump.txt" || true)" -eq "$(grep -c 'note off' "$work/dump.txt" || true)" ] && break
    done
    sleep 0.2
    echo "locate 0" >&4
    sleep 0.3
    kill "$recorder_pid"
    wait "$recorder_pid" 2>/dev/null || true
    [ "$(grep -c "$overrun" "$work/jackd.log" || true)" -eq "$overruns_before" ]
}

for attempt in 1 2 3; do
    take && break
    echo "take $attempt: the server reported an overrun; taken again"
    [ "$attempt" -lt 3 ] || fail "an overrun in every take: $(grep "$overrun" "$work/jackd.log" | sort | uniq -c | tr '\n' ';')"
done
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"

"$python" "$here/lv2_midi_edition_take.py" compare "$work/loop.mid" "$work/loop.json" "$work/dump.txt" "$bpm" "$rate" "$period" \
    || { echo "--- recorded:"; head -40 "$work/dump.txt"; fail "the plug-in's MIDI output is not the loop"; }
echo "PASS: following JACK's transport at $bpm BPM, the MIDI edition sent the generated loop twice on its frames and ended every note"
