# Sourced by the tests that drive the plug-in's window in a real host: where the editor's controls
# lie (from the layout the built command-line tool reports), clicks on them, and the clipboard.
# The sourcing script sets `cli` (the tollvane-dav tool), `work` (a scratch folder) and `fail`.

# The interpreter with python3-mido (the test registration passes the system one).
python="${PYTHON:-python3}"

# The editor's components and their bounds inside the 980 x 700 editor. The tests' windows and the
# tool ask no update service: its check would race the tool's exit.
export TOLLVANE_NO_UPDATE_CHECK=1
"$cli" screenshot --json "$work/layout.json" >/dev/null || fail "tollvane-dav screenshot did not describe the editor"

# Prints "x y" of the centre of a member of the editor (e.g. captureButton), relative to the editor.
control_centre() {
    "$python" - "$work/layout.json" "$1" <<'PY'
import json, sys
tree = json.load(open(sys.argv[1]))
for child in tree["children"]:
    if child["member"] == sys.argv[2]:
        x, y, w, h = child["bounds"]
        print(x + w // 2, y + h // 2)
        break
else:
    sys.exit("no member " + sys.argv[2])
PY
}

# The first window named exactly $1, waiting up to $2 seconds. xdotool's own --sync search dies on
# an X error when some other window on the display goes away while it looks, so it is retried.
wait_for_window() {
    local name="$1" seconds="$2" found="" i
    for ((i = 0; i < seconds * 4; i++)); do
        found=$(xdotool search --name "^$name\$" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && break
        sleep 0.25
    done
    echo "$found"
}

# The X window whose origin is the editor's: the deepest 980 x 700 window under `top`.
find_editor_window() {
    local top="$1"
    xwininfo -tree -id "$top" | awk '/ 980x700\+/ { id = $1 } END { print id }'
}

# Prints "x y", the screen position of a window's top-left corner.
window_origin() {
    xdotool getwindowgeometry "$1" | awk '/Position:/ { split($2, p, ","); print p[1], p[2] }'
}

# Clicks a member of the editor, whose top-left corner the sourcing script has put on screen at
# (editor_x, editor_y).
click_control() {
    local cx cy
    read -r cx cy < <(control_centre "$1")
    echo "click $1 at $((editor_x + cx)),$((editor_y + cy))"
    # Without --sync, which waits for good when the pointer already stands there.
    xdotool mousemove $((editor_x + cx)) $((editor_y + cy)) || fail "could not move to $1"
    sleep 0.1
    xdotool click 1 || fail "could not click $1"
    sleep 0.3
}

# The clipboard's MIDI file as JSON notes; empty when the clipboard holds none.
clipboard_notes() {
    local text
    # Up to about 12 s: on a loaded machine the plug-in's window may take seconds to handle the click.
    for _ in $(seq 60); do
        # xclip waits for the clipboard's owner to answer; a busy owner must not stall the test.
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$text" ] && break
        sleep 0.2
    done
    [ -n "$text" ] || return 0
    "$python" "$(dirname "${BASH_SOURCE[0]}")/clipboard_midi.py" <<<"$text"
}

# jalv.gtk3 with the plug-in's own window (the sourcing script sets `uri` and makes the FIFO
# $work/stdin, through which commands would reach jalv); further arguments (-l STATE, --dump) go to
# jalv. Sets `jalv_pid`, `top`, `editor_window`, `editor_x` and `editor_y`.
open_jalv() {
    stdbuf -o0 -e0 jalv.gtk3 --jack-name=tollvane "$@" "$uri" <"$work/stdin" >>"$work/jalv.log" 2>&1 &
    jalv_pid=$!
    jack_children+=("$jalv_pid")
    wait_for_port tollvane:in

    top=$(wait_for_window 'Tollvane Dav' 30)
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
}
