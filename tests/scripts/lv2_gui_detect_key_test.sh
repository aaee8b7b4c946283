#!/usr/bin/env bash
# The LV2 with its own window in jalv.gtk3 on the dummy JACK server: another JACK client plays a
# D minor phrase into the plug-in, DETECT KEY is clicked, and jalv must then read D for "key".
#
# Usage: lv2_gui_detect_key_test.sh BUNDLE URI TOLLVANE_DAV_CLI
set -euo pipefail
bundle=$(realpath "$1")
uri="$2"
cli="$3"

[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }

source "$(dirname "$0")/lv2_host_session.sh"
source "$(dirname "$0")/gui_session.sh"
# A run by hand beside other JACK users may ask for a server of its own.
export JACK_DEFAULT_SERVER="${TOLLVANE_JACK_SERVER:-$JACK_DEFAULT_SERVER}"

start_jack_server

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

# The value jalv holds for "key" (the choice's index), from its list of controls.
key_value() {
    echo controls >&3
    sleep 0.5
    grep -o '_key = [0-9.]*' "$work/jalv.log" | tail -n 1 | awk '{ print $3 }'
}
before=$(key_value)
echo "key before: $before"
[ -n "$before" ] || fail "jalv does not list the key"
awk -v v="$before" 'BEGIN { exit !(v + 0 == 0) }' || fail "the key is not C to begin with: $before"

# A D minor phrase in eighth notes at 120 BPM (harmonic minor, C sharp as leading note), looping
# every four seconds: D F A D' C#' D' A F G Bb A G F E D D.
phrase=(62 65 69 74 73 74 69 65 67 70 69 67 65 64 62 62)
events=()
for i in "${!phrase[@]}"; do events+=($((i * 12000)) "${phrase[$i]}" 11000); done
start_jack_client jack_midiseq phrase $((${#phrase[@]} * 12000)) "${events[@]}" >"$work/midiseq.log" 2>&1
wait_for_port phrase:out
jack_connect phrase:out tollvane:in
sleep 6
kill "${jack_children[-1]}"

click_control detectKeyButton
sleep 0.5
after=$(key_value)
echo "key after DETECT KEY: $after"
# D is index 2 of the twelve keys; a host may also report the normalised value, 2/11.
awk -v v="$after" 'BEGIN { exit !(v + 0 == 2 || (v - 2 / 11) ^ 2 < 1e-6) }' || fail "KEY does not read D after DETECT KEY: $after"

kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"
echo "PASS: in jalv.gtk3, DETECT KEY set KEY to D for a D minor phrase"
