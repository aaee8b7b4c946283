# Sourced by the LV2 host tests after setting `bundle` and `uri`: one JACK server with the dummy
# driver (no sound card) and the plug-in running in jalv, all stopped when the test exits.
#
# The server always has the same name. JACK keeps a registry of eight server names in shared
# memory and reclaims a dead server's entry only for a server of the same name, so unique names
# left behind by killed runs would fill it up for good.

export JACK_DEFAULT_SERVER="tollvane-tests"
export JACK_NO_AUDIO_RESERVATION=1
export LV2_PATH="$(dirname "$bundle")"

work=$(mktemp -d)
jack_children=()

stop_lv2_host_session() {
    for pid in "${jack_children[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${jack_children[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "${jack_server_pid:-}" ]; then
        kill "$jack_server_pid" 2>/dev/null || true
        wait "$jack_server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_lv2_host_session EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- jalv output:" >&2
    cat "$work/jalv.log" >&2 2>/dev/null || true
    exit 1
}

wait_for_port() {
    for _ in $(seq 100); do
        jack_lsp 2>/dev/null | grep -qx "$1" && return 0
        kill -0 "$jalv_pid" 2>/dev/null || fail "jalv exited"
        sleep 0.1
    done
    fail "port $1 did not appear"
}

# Starts the server and waits until clients can connect; arguments are further jackd options.
start_jack_server() {
    # With no JACK server running at all, every registry entry is stale: start from a clean one.
    if ! pgrep -x 'jackd|jackdbus' >/dev/null; then
        rm -f /dev/shm/jack-shm-registry /dev/shm/jack_sem.* /dev/shm/jack-[0-9]* /dev/shm/jack_db-* 2>/dev/null || true
    fi

    jackd --no-realtime "$@" -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
    jack_server_pid=$!
    for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && return 0; sleep 0.1; done
    cat "$work/jackd.log" >&2
    fail "jackd did not start"
}

# Runs the plug-in in jalv as the JACK client "tollvane"; commands go to it through file
# descriptor 3, and it runs until the test exits. Arguments are further jalv options.
start_jalv() {
    mkfifo "$work/stdin"
    # Held open read-write first, so that neither side blocks opening the pipe.
    exec 3<>"$work/stdin"
    stdbuf -o0 -e0 jalv -n tollvane "$@" "$uri" <"$work/stdin" >"$work/jalv.log" 2>&1 &
    jalv_pid=$!
    jack_children+=("$jalv_pid")
    wait_for_port tollvane:in
    wait_for_port tollvane:audio_out_2
}

# Runs another JACK client in the background; it is stopped with the session.
start_jack_client() {
    "$@" &
    jack_children+=($!)
}
