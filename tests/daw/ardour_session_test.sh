#!/usr/bin/env bash
# The built LV2 and VST3 in a real DAW: headless Ardour 7 (ardour7-lua) on its dummy backend.
# A session with both on a MIDI track, a few parameters set (choices among them), the transport
# rolled for two seconds, saved, reopened, rolled and saved again: the values come back, read from
# the VST3 through Ardour and from the LV2's own saved state. The musician's work comes back too:
# headless Ardour cannot press GENERATE, so between the two runs the LV2's saved state is given a
# seed offset and a transposition (as GENERATE four times and TRN+ would leave them); the reopened
# plug-in must restore them and save them again. Ardour's plug-in scanner also reports the VST3's
# categories as hosts see them.
set -euo pipefail
lv2_bundle=$(realpath "$1")
vst3_bundle=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

command -v ardour7-lua >/dev/null || { echo "FAIL: ardour7-lua is missing (scripts/install-deps.sh --daw installs Ardour)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Ardour's configuration and plug-in cache stay inside the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" HOME="$work"
export LV2_PATH="$(dirname "$lv2_bundle")"
export TOLLVANE_VST3_DIR="$(dirname "$vst3_bundle")" TOLLVANE_SESSION_DIR="$work/session"

# Ardour finds VST3 plug-ins through the cache its scanner writes.
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$vst3_bundle" 2>&1) \
    || fail "Ardour's VST3 scanner failed: $scan"
grep -q 'name="Tollvane Dav"' <<<"$scan" || fail "the scanner did not find the plug-in: $scan"
grep -q 'category="Instrument|Generator"' <<<"$scan" || fail "categories as Ardour sees them: $(grep -o 'category="[^"]*"' <<<"$scan")"
echo "ok: Ardour's scanner sees the VST3 with the categories Instrument|Generator"

run_session() {
    local mode="$1"
    TOLLVANE_SESSION_MODE="$mode" timeout 120 ardour7-lua "$here/ardour_session.lua" >"$work/$mode.log" 2>&1 \
        || { cat "$work/$mode.log" >&2; fail "ardour7-lua ($mode) exited with $?"; }
    grep -q "^rolled to sample" "$work/$mode.log" || { cat "$work/$mode.log" >&2; fail "$mode: the transport did not roll"; }
    local rolled
    rolled=$(awk '/^rolled to sample/ { print $4 }' "$work/$mode.log")
    [ "$rolled" -ge 24000 ] || fail "$mode: rolled only $rolled samples"
    echo "ok: $mode: rolled $rolled samples"
}

# expected values: LV2 parameter id and value; VST3 parameter index and normalised value
lv2_expected="density 12.5|key 7|section 3|swing 20|playMode 2|velocity 80|audioBypass 0"
vst3_expected="0 0.125|4 0.636364|6 0.8|1 0.266667|7 0.666667|10 0"

check_values() {
    local mode="$1" entry id value actual
    IFS='|' read -ra entries <<<"$vst3_expected"
    for entry in "${entries[@]}"; do
        read -r id value <<<"$entry"
        actual=$(awk -v i="$id" '$1 == "vst3" && $2 == i { print $3 }' "$work/$mode.log")
        awk -v a="$actual" -v e="$value" 'BEGIN { exit !(a != "" && (a - e) ^ 2 < 1e-10) }' \
            || fail "$mode: VST3 parameter $id reads '$actual', expected $value"
    done
    python3 "$here/plugin_state.py" "$TOLLVANE_SESSION_DIR" >"$work/$mode.state" || fail "$mode: could not read the LV2's saved state"
    IFS='|' read -ra entries <<<"$lv2_expected"
    for entry in "${entries[@]}"; do
        read -r id value <<<"$entry"
        actual=$(awk -v i="$id" '$1 == i { print $2 }' "$work/$mode.state")
        awk -v a="$actual" -v e="$value" 'BEGIN { exit !(a != "" && a == e) }' \
            || fail "$mode: the LV2 holds $id = '$actual', expected $value"
    done
    echo "ok: $mode: both formats hold the values set"
}

check_work() {
    local mode="$1" entry name value actual
    for entry in "seedOffset 12" "transpose 12"; do
        read -r name value <<<"$entry"
        actual=$(awk -v n="$name" '$1 == "work" && $2 == n { print $3 }' "$work/$mode.state")
        [ "$actual" = "$value" ] || fail "$mode: the LV2's saved work holds $name = '$actual', expected $value"
    done
    # The edited state is written differently from the plug-in's own (ElementTree's XML): a state
    # the plug-in wrote again differs from it, so Ardour keeps a new one.
    [ "$(awk '$1 == "state" { print $2 }' "$work/$mode.state")" != "$edited" ] || fail "$mode: Ardour kept the edited state, the plug-in wrote none"
    echo "ok: $mode: the LV2 restored the seed offset and the transposition it was given, and saved them again"
}

run_session create
check_values create
grep -q "^work seedOffset 0$" "$work/create.state" || fail "create: the LV2's state holds no work: $(cat "$work/create.state")"
edited=$(python3 "$here/plugin_state.py" "$TOLLVANE_SESSION_DIR" seedOffset=12 transpose=12) || fail "could not set the work in the saved state"
run_session reopen
check_values reopen
check_work reopen
echo "PASS"
