# Sourced by the host tests: one JACK server with the dummy driver (no sound card), stopped with
# everything started beside it when the test exits.
#
# The server always has the same name. JACK keeps a registry of eight server names in shared
# memory and reclaims a dead server's entry only for a server of the same name, so unique names
# left behind by killed runs would fill it up for good.

export JACK_DEFAULT_SERVER="tollvane-tests"
export JACK_NO_AUDIO_RESERVATION=1

jack_work=$(mktemp -d)
jack_children=()

stop_jack_session() {
    for pid in "${jack_children[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${jack_children[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "${jack_server_pid:-}" ]; then
        kill "$jack_server_pid" 2>/dev/null || true
        wait "$jack_server_pid" 2>/dev/null || true
    fi
    rm -rf "$jack_work"
}

# Starts the server and waits until clients can connect; the caller's fail() reports a failure.
start_jack_session() {
    # With no JACK server running at all, every registry entry is stale: start from a clean one.
    if ! pgrep -x 'jackd|jackdbus' >/dev/null; then
        rm -f /dev/shm/jack-shm-registry /dev/shm/jack_sem.* /dev/shm/jack-[0-9]* /dev/shm/jack_db-* 2>/dev/null || true
    fi

    jackd --no-realtime -d dummy -r 48000 -p 1024 >"$jack_work/jackd.log" 2>&1 &
    jack_server_pid=$!
    for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && return 0; sleep 0.1; done
    cat "$jack_work/jackd.log" >&2
    fail "jackd did not start"
}

# Runs a JACK client in the background; it is stopped with the session.
start_jack_client() {
    "$@" &
    jack_children+=($!)
}
