#!/usr/bin/env bash
# The LV2 with its own window in jalv.gtk3 on the dummy JACK server: CAPTURE is clicked, another
# JACK client plays a phrase into the plug-in, CAPTURE is clicked again, and COPY must then put
# exactly the played phrase on the clipboard: the captured notes became the source.
# Then the work must survive a reload: GENERATE and TRN+, COPY, save with jalv's own state (File >
# Save), quit, start jalv.gtk3 again with that state (-l): COPY gives the same loop, and CAPTURED
# gives the captured phrase back.
#
# Usage: lv2_gui_capture_test.sh BUNDLE URI TOLLVANE_DAV_CLI
set -euo pipefail
bundle=$(realpath "$1")
uri="$2"
cli="$3"

[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }

source "$(dirname "$0")/lv2_host_session.sh"
source "$(dirname "$0")/gui_session.sh"

# GTK keeps the file dialog's settings in memory: there is no session bus to store them.
export GSETTINGS_BACKEND=memory
# A server of this test's own: other tests may run theirs at the same time.
export JACK_DEFAULT_SERVER="${TOLLVANE_JACK_SERVER:-$JACK_DEFAULT_SERVER}"
start_jack_server
mkfifo "$work/stdin"
exec 3<>"$work/stdin"

# File > Save in jalv's menu bar, above the editor, then the folder typed into the dialog.
save_jalv_state() {
    local folder="$1" top_x top_y dialog="" attempt
    read -r top_x top_y < <(window_origin "$top")
    # The menu opens at GTK's pace, which a loaded machine slows: tried again while no dialog shows.
    for attempt in 1 2 3; do
        xdotool mousemove $((top_x + 20)) $(((top_y + editor_y) / 2)) || fail "could not reach jalv's menu"
        sleep 0.1
        xdotool click 1
        sleep $((attempt))
        # "Save", the menu's first item, half a menu bar below it (with no window manager the open
        # menu does not take the keyboard).
        xdotool mousemove $((top_x + 40)) $((editor_y + (editor_y - top_y) / 2)) || fail "could not reach jalv's Save"
        sleep 0.2
        xdotool click 1
        dialog=$(wait_for_window 'Save State' 5)
        [ -n "$dialog" ] && break
        xdotool key Escape
    done
    [ -n "$dialog" ] || fail "jalv's Save State dialog did not open"
    sleep 0.5
    xdotool windowfocus --sync "$dialog" || fail "could not give the Save State dialog the keyboard"
    xdotool type --delay 50 "$folder"
    sleep 0.5
    xdotool key Return
    for _ in $(seq 100); do
        [ -s "$folder/state.ttl" ] && return 0
        sleep 0.1
    done
    fail "jalv saved no state into $folder"
}

quit_jalv() {
    kill "$jalv_pid"
    wait "$jalv_pid" 2>/dev/null || true
    for _ in $(seq 50); do
        jack_lsp 2>/dev/null | grep -q '^tollvane:' || return 0
        sleep 0.1
    done
    fail "jalv did not leave the JACK server"
}

# jalv.gtk3 does not end on a signal while its dialog is open: it is killed if it outlives one.
end_session() {
    for pid in "${jack_children[@]}"; do kill "$pid" 2>/dev/null || true; done
    sleep 1
    for pid in "${jack_children[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    stop_lv2_host_session
}
trap end_session EXIT

open_jalv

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
echo "ok: in jalv.gtk3, CAPTURE recorded the played phrase and COPY exported it as the source"
captured="$notes"

click_control generateButton
click_control transposeUpButton
click_control copyButton
loop=$(clipboard_notes)
[ -n "$loop" ] && [ "$loop" != "$captured" ] || fail "COPY after GENERATE did not give a generated loop: $loop"
loop_file=$(timeout 5 xclip -o -selection clipboard)
# A name no other entry of the folder begins with: the dialog completes names as they are typed.
save_jalv_state "$work/reload"
quit_jalv

open_jalv -l "$work/reload"
click_control copyButton
reloaded=$(clipboard_notes)
echo "clipboard after the reload: $reloaded"
[ "$reloaded" = "$loop" ] || fail "after the reload COPY gives another loop: $reloaded, saved: $loop"
[ "$(timeout 5 xclip -o -selection clipboard)" = "$loop_file" ] || fail "after the reload COPY gives other MIDI bytes"

click_control transformButton
click_control copyButton
recaptured=$(clipboard_notes)
echo "clipboard after CAPTURED: $recaptured"
# The same phrase; whether TRN+ moves a capture is the editor's rule, so an octave up counts too.
"$python" - "$captured" "$recaptured" <<'PY' || fail "after the reload CAPTURED does not give the captured phrase"
import json, sys
captured, recaptured = (json.loads(text) for text in sys.argv[1:])
assert recaptured["end"] == captured["end"], (captured["end"], recaptured["end"])
shifts = {0, 12}
for shift in shifts:
    moved = [[tick, note + shift] for tick, note in captured["notes"]]
    if recaptured["notes"] == moved:
        break
else:
    sys.exit("captured %r, after the reload %r" % (captured["notes"], recaptured["notes"]))
PY

kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"
echo "PASS: in jalv.gtk3, CAPTURE recorded the played phrase and COPY exported it as the source; the loop, its transposition and the capture came back after a reload of jalv's saved state"
