#!/usr/bin/env bash
# Opens the standalone app in a real window under its own virtual display, takes a screenshot of
# the screen and compares the editor inside the window with what `tollvane-dav screenshot` paints
# for the same (default) state.
#
# usage: editor_window_test.sh STANDALONE_APP TOLLVANE_DAV PYTHON COMPARE_SCRIPT [SCALE]
#
# With SCALE (1.5 or 2) the desktop announces a high density the way X11 desktops do, as the
# Xft.dpi resource (96 x SCALE), and the window must show what `screenshot --scale SCALE` paints.
set -euo pipefail

app=$1 cli=$2 python=$3 compare=$4 scale=${5:-1}

if [ -z "${TOLLVANE_WINDOW_TEST_INNER:-}" ]; then
    # A display of our own with a known size and depth, whatever display the caller has, large
    # enough for the window at twice the size. Without -noreset the server would reset, and forget
    # the resources set below, as soon as the setting tool disconnects.
    export TOLLVANE_WINDOW_TEST_INNER=1
    exec xvfb-run -a -s "-noreset -screen 0 2560x1600x24" "$0" "$@"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A fresh home: the standalone wrapper restores the state it saved last time from there.
export HOME=$work/home
mkdir -p "$HOME"
# The pointer stays off the window so that no control is drawn hovered.
xdotool mousemove 0 0
if [ "$scale" != 1 ]; then
    echo "Xft.dpi: $("$python" -c "print(round(96 * float('$scale')))")" | xrdb -merge
fi

"$app" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tollvane Dav$' | head -n 1) || true
if [ -z "$window" ]; then
    echo "the standalone app showed no window within 30 s"
    cat "$work/app.log"
    exit 1
fi
"$cli" screenshot --scale "$scale" --out "$work/reference.png"

# The window is compared once it has painted: a few tries, two seconds (many editor timer ticks)
# apart, for a machine busy enough to show the window before its first paint.
diff_png=${TMPDIR:-/tmp}/tollvane-editor-window-diff.png
status=1
for attempt in 1 2 3 4 5; do
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$work/screen.png"
    status=0
    "$python" "$compare" "$work/screen.png" "$work/reference.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$diff_png" "$scale" || status=$?
    [ "$status" -eq 0 ] && break
done
if [ "$status" -ne 0 ]; then
    cp "$work/screen.png" "${TMPDIR:-/tmp}/tollvane-editor-window-screen.png"
    echo "window screenshot kept as ${TMPDIR:-/tmp}/tollvane-editor-window-screen.png"
fi
exit "$status"
