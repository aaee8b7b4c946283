#!/usr/bin/env bash
# The LV2 with its own window in jalv.gtk3 on the dummy JACK server: another JACK client plays a
# D minor phrase into the plug-in, DETECT KEY is clicked, and the window must then tell the host
# that KEY is D (jalv.gtk3 takes no commands, so its dump of what passes is read).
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
open_jalv --dump

# jalv dumps what passes between the plug-in and its window; the last value of "key" sent in the
# given direction ("Plugin => UI" or "UI => Plugin"), or nothing when none was.
last_key_sent() {
    "$python" - "$work/jalv.log" "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
values = []
for header, body in re.findall(r"## (.*?) \(\d+ bytes\) ##\n(.*?)(?=\n## |\Z)", text, re.S):
    if header == sys.argv[2]:
        values += re.findall(r'patch:property <[^>]*:key> ;\s*patch:value "([-0-9.e]+)"', body)
print(values[-1] if values else "")
PY
}
for _ in $(seq 50); do
    before=$(last_key_sent "Plugin => UI")
    [ -n "$before" ] && break
    sleep 0.1
done
echo "key before: $before"
[ "$before" = "0.0" ] || fail "the plug-in did not report KEY as C to begin with: '$before'"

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
# The plug-in reports the new value to the host (jalv shows it passing on to the window).
for _ in $(seq 30); do
    after=$(last_key_sent "Plugin => UI")
    [ "$after" = "0.0" ] || break
    sleep 0.1
done
echo "key reported after DETECT KEY: $after"
# D is the third of the twelve keys, index 2.
[ "$after" = "2.0" ] || fail "DETECT KEY did not set KEY to D: '$after'"

kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"
echo "PASS: in jalv.gtk3, DETECT KEY set KEY to D for a D minor phrase"
