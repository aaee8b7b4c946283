#!/usr/bin/env bash
# The standalone app opens with its audio input off, so the wrapper's "Audio input is muted to
# avoid feedback loop" bar does not appear on a first start; a musician's saved choice (here an
# input they muted themselves) is still honoured, which also shows that the check sees the bar.
#
# usage: standalone_input_bar_test.sh STANDALONE_APP PYTHON
set -euo pipefail

app=$1 python=$2

if [ -z "${TOLLVANE_WINDOW_TEST_INNER:-}" ]; then
    export TOLLVANE_WINDOW_TEST_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
app_pid=
stop_app() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=
    fi
}
trap 'stop_app; rm -rf "$work"' EXIT
xdotool mousemove 0 0

# Pixels of the wrapper's warning bar colour (light goldenrod yellow) inside the app's window.
bar_pixels() {
    local home=$1
    export HOME=$home
    "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tollvane Dav$' | head -n 1) || true
    if [ -z "$window" ]; then
        echo "the standalone app showed no window within 30 s" >&2
        cat "$work/app.log" >&2
        exit 1
    fi
    sleep 3 # the window lays itself out and paints
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$work/screen.png"
    stop_app
    "$python" - "$work/screen.png" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import subprocess, sys
import numpy as np
path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:])
size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout.split()
raw = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
screen = np.frombuffer(raw, dtype=np.uint8).reshape(int(size[1]), int(size[0]), 3)
area = screen[y : y + h, x : x + w]
print(int(np.all(area == (250, 250, 210), axis=2).sum()))
PY
}

first_start=$(bar_pixels "$work/first")
echo "first start: $first_start warning-bar pixels"

muted=$work/muted
mkdir -p "$muted/.config"
cat >"$muted/.config/Tollvane Dav.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="1"/>
</PROPERTIES>
XML
muted_start=$(bar_pixels "$muted")
echo "input muted by the musician: $muted_start warning-bar pixels"

status=0
if [ "$first_start" -ne 0 ]; then
    echo "FAIL: the warning bar shows on a first start"
    status=1
fi
if [ "$muted_start" -lt 5000 ]; then
    echo "FAIL: a saved muted input shows no warning bar (the check does not see the bar)"
    status=1
fi
exit $status
