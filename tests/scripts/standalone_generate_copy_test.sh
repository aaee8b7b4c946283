#!/usr/bin/env bash
# The standalone app's window: COPY puts the loop on the clipboard; GENERATE, then COPY again, must
# put the next loop there. Started with no saved state, the app's loops are the ones tollvane-dav
# generates with the default settings, before and after one press of GENERATE (seed offset 3).
#
# Usage: standalone_generate_copy_test.sh APP TOLLVANE_DAV_CLI
set -euo pipefail
app="$1"
cli="$2"

[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }

work=$(mktemp -d)
app_pid=""
stop_app() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_app EXIT

fail() {
    echo "FAIL: $*" >&2
    cat "$work/app.log" >&2 2>/dev/null || true
    exit 1
}

source "$(dirname "$0")/gui_session.sh"

# Its own settings folder, so the user's saved audio setup and state play no part.
HOME="$work" "$app" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(wait_for_window 'Tollvane Dav' 30)
[ -n "$window" ] || fail "the app showed no window"
sleep 1 # the editor's first ticks

# The editor fills the window's width inside an even border and sits on its bottom edge, under
# the title bar and the wrapper's notification bar.
read -r wx wy < <(window_origin "$window")
read -r ww wh < <(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { split($2, g, "x"); print g[1], g[2] }')
border=$(((ww - 980) / 2))
editor_x=$((wx + border))
editor_y=$((wy + wh - 700 - border))
echo "window $window at $wx,$wy, ${ww}x$wh: editor at $editor_x,$editor_y"

click_control copyButton
first=$(clipboard_notes)
[ -n "$first" ] || fail "COPY put no MIDI file on the clipboard"

click_control generateButton
click_control copyButton
second=$(clipboard_notes)
echo "before GENERATE: $first"
echo "after GENERATE:  $second"

"$cli" generate --out "$work/opening.mid" >/dev/null
"$cli" generate --seed-offset 3 --out "$work/generated.mid" >/dev/null
opening=$("$python" "$(dirname "$0")/clipboard_midi.py" --file "$work/opening.mid")
generated=$("$python" "$(dirname "$0")/clipboard_midi.py" --file "$work/generated.mid")

[ "$opening" != "$generated" ] || fail "the two seeds give the same loop; the test cannot tell them apart"
[ "$first" = "$opening" ] || fail "COPY did not export the opening loop"
[ "$second" = "$generated" ] || fail "after GENERATE, COPY did not export the next loop"

kill -0 "$app_pid" 2>/dev/null || fail "the app exited"
echo "PASS: in the standalone app, GENERATE then COPY put a new loop on the clipboard"
