#!/usr/bin/env bash
# The LV2 with its own window in jalv.gtk3 on the dummy JACK server: CAPTURE is clicked, another
# JACK client plays a phrase into the plug-in, CAPTURE is clicked again, and COPY must then put
# exactly the played phrase on the clipboard: the captured notes became the source.
#
# Usage: lv2_gui_capture_test.sh BUNDLE URI TOLLVANE_DAV_CLI
set -euo pipefail
bundle=$(realpath "$1")
uri="$2"
cli="$3"

[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }

source "$(dirname "$0")/lv2_host_session.sh"
source "$(dirname "$0")/gui_session.sh"

start_jack_server

# jalv.gtk3 shows the plug-in's own window; commands still go to it through file descriptor 3.
mkfifo "$work/stdin"
exec 3<>"$work/stdin"
stdbuf -o0 -e0 jalv.gtk3 -n tollvane "$uri" <"$work/stdin" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
jack_children+=("$jalv_pid")
wait_for_port tollvane:in

top=$(timeout 30 xdotool search --sync --name '^Tollvane Dav$' | head -n 1 || true)
[ -n "$top" ] || fail "jalv.gtk3 showed no window"
for _ in $(seq 50); do
    editor_window=$(find_editor_window "$top")
    [ -n "$editor_window" ] && break
    sleep 0.1
done
[ -n "$editor_window" ] || fail "the plug-in's editor did not appear in jalv's window"
read -r editor_x editor_y < <(window_origin "$editor_window")
echo "editor window $editor_window at $editor_x,$editor_y"
sleep 1 # the editor's first ticks

click_control captureButton

# A phrase of two alternating notes, an eighth note each at 120 BPM, looping every half second.
start_jack_client jack_midiseq phrase 24000 0 60 6000 12000 63 6000 >"$work/midiseq.log" 2>&1
wait_for_port phrase:out
jack_connect phrase:out tollvane:in
sleep 2.5
click_control captureButton
kill "${jack_children[-1]}"

click_control copyButton
notes=$(clipboard_notes)
echo "clipboard: $notes"
[ -n "$notes" ] || fail "COPY put no MIDI file on the clipboard"

"$python" - "$notes" <<'PY' || fail "the clipboard does not hold the captured phrase"
import json, sys
data = json.loads(sys.argv[1])
pitches = [note for _, note in data["notes"]]
assert len(pitches) >= 4, "too few notes: %r" % pitches
assert set(pitches) == {60, 63}, "notes other than the phrase's: %r" % sorted(set(pitches))
# The phrase alternates: no two neighbours in time share a pitch.
assert all(a != b for a, b in zip(pitches, pitches[1:])), "the phrase does not alternate: %r" % pitches
# Whole bars: 16 steps of 240 ticks each.
assert data["end"] % 3840 == 0, "loop of %d ticks is not whole bars" % data["end"]
PY

kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"
echo "PASS: in jalv.gtk3, CAPTURE recorded the played phrase and COPY exported it as the source"
