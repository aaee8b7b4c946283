#!/usr/bin/env bash
# The built LV2 and VST3 in a real DAW: headless Ardour 7 (ardour7-lua) on its dummy backend.
# A session with both on a MIDI track, a few parameters set (choices among them), the transport
# rolled for two seconds, saved, reopened, rolled and saved again: the values come back, read from
# the VST3 through Ardour and from the LV2's own saved state. The musician's work comes back too:
# headless Ardour cannot press GENERATE, so between the two runs the LV2's saved state is given a
# seed offset and a transposition (as GENERATE four times and TRN+ would leave them); the reopened
# plug-in must restore them and save them again. Ardour's plug-in scanner also reports the VST3's
# categories as hosts see them.
# The MIDI edition's LV2 and VST3 go on a second MIDI track, before Ardour's own synth: Ardour sees
# a MIDI output on both, the edition's notes play the synth as the transport rolls, and, through
# the track's MIDI output, the same synth on a third track; the reopened session has both plug-ins
# with the values set; the LV2's follow-host switch, turned off in its saved state between the two
# runs, comes back off.
set -euo pipefail
lv2_bundle=$(realpath "$1")
vst3_bundle=$(realpath "$2")
midi_lv2_bundle=$(realpath "$3")
midi_vst3_bundle=$(realpath "$4")
here=$(dirname "$(realpath "$0")")
midi_uri="http://brasket.invalid/plugins/tollvane-dav-midi"
# ACE Reasonable Synth, in Debian's ardour-lv2-plugins (a dependency of ardour)
synth_bundle=/usr/lib/lv2/reasonablesynth.lv2

command -v ardour7-lua >/dev/null || { echo "FAIL: ardour7-lua is missing (scripts/install-deps.sh --daw installs Ardour)" >&2; exit 1; }
[ -d "$synth_bundle" ] || { echo "FAIL: $synth_bundle is missing (it comes with Ardour)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Ardour's configuration and plug-in cache stay inside the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" HOME="$work"
# Only these LV2 bundles: the synth through a folder of its own, not all of /usr/lib/lv2.
mkdir "$work/lv2"
ln -s "$synth_bundle" "$work/lv2/"
export LV2_PATH="$(dirname "$lv2_bundle"):$(dirname "$midi_lv2_bundle"):$work/lv2"
export TOLLVANE_VST3_DIR="$(dirname "$vst3_bundle"):$(dirname "$midi_vst3_bundle")" TOLLVANE_SESSION_DIR="$work/session"

# Ardour finds VST3 plug-ins through the cache its scanner writes.
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$vst3_bundle" 2>&1) \
    || fail "Ardour's VST3 scanner failed: $scan"
grep -q 'name="Tollvane Dav"' <<<"$scan" || fail "the scanner did not find the plug-in: $scan"
grep -q 'category="Instrument|Generator"' <<<"$scan" || fail "categories as Ardour sees them: $(grep -o 'category="[^"]*"' <<<"$scan")"
echo "ok: Ardour's scanner sees the VST3 with the categories Instrument|Generator"
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$midi_vst3_bundle" 2>&1) \
    || fail "Ardour's VST3 scanner failed on the MIDI edition: $scan"
grep -q 'name="Tollvane Dav MIDI".* n_midi_outputs="1"' <<<"$scan" \
    || fail "the scanner sees no MIDI edition with a MIDI output: $(grep -o '<VST3Info[^>]*>' <<<"$scan")"
midi_vst3_id=$(grep -o '<VST3Info uid="[0-9A-F]*" name="Tollvane Dav MIDI"' <<<"$scan" | cut -d'"' -f2)
echo "ok: Ardour's scanner sees the MIDI edition's VST3 with a MIDI output"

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

# The edition's values, as for the instrument, and its follow-host switch in both formats' saved state.
midi_lv2_expected="density 40|key 2"
midi_vst3_expected="0 0.3|4 0.454545"

check_edition() {
    local mode="$1" follow_lv2="$2" entry id value actual
    for format in LV2 VST3; do
        grep -q "^midiout $format 1 1$" "$work/$mode.log" \
            || fail "$mode: Ardour's MIDI outputs of the edition's $format (plug-in, as configured): $(grep "^midiout $format" "$work/$mode.log")"
    done
    IFS='|' read -ra entries <<<"$midi_vst3_expected"
    for entry in "${entries[@]}"; do
        read -r id value <<<"$entry"
        actual=$(awk -v i="$id" '$1 == "midi-vst3" && $2 == i { print $3 }' "$work/$mode.log")
        awk -v a="$actual" -v e="$value" 'BEGIN { exit !(a != "" && (a - e) ^ 2 < 1e-10) }' \
            || fail "$mode: the edition's VST3 parameter $id reads '$actual', expected $value"
    done
    python3 "$here/plugin_state.py" --plugin "$midi_uri" "$TOLLVANE_SESSION_DIR" >"$work/$mode.midi-lv2.state" \
        || fail "$mode: could not read the edition's LV2 state"
    IFS='|' read -ra entries <<<"$midi_lv2_expected"
    for entry in "${entries[@]}"; do
        read -r id value <<<"$entry"
        actual=$(awk -v i="$id" '$1 == i { print $2 }' "$work/$mode.midi-lv2.state")
        awk -v a="$actual" -v e="$value" 'BEGIN { exit !(a != "" && a == e) }' \
            || fail "$mode: the edition's LV2 holds $id = '$actual', expected $value"
    done
    grep -q "^root followHostTransport $follow_lv2$" "$work/$mode.midi-lv2.state" \
        || fail "$mode: the edition's LV2 saved $(grep followHost "$work/$mode.midi-lv2.state" || echo 'no follow-host switch'), expected $follow_lv2"
    python3 "$here/plugin_state.py" --vst3 "$midi_vst3_id" "$TOLLVANE_SESSION_DIR" >"$work/$mode.midi-vst3.state" \
        || fail "$mode: could not read the edition's VST3 state from the session"
    grep -q "^root followHostTransport 1$" "$work/$mode.midi-vst3.state" \
        || fail "$mode: the edition's VST3 saved $(grep followHost "$work/$mode.midi-vst3.state" || echo 'no follow-host switch'), expected 1"
    [ "$(awk '$1 == "state" { print $2 }' "$work/$mode.midi-lv2.state")" != "${midi_edited:-}" ] \
        || fail "$mode: Ardour kept the edited state of the edition's LV2, the plug-in wrote none"
    echo "ok: $mode: the edition's LV2 and VST3 have MIDI outputs and hold their values, follow-host $follow_lv2 (LV2) and 1 (VST3)"
    # Silence is -inf; the synth alone, with no notes, stays silent.
    # The LV2 alone is heard when the session is made: between the runs one of the two LV2s (the
    # newest state) is switched to not follow, and a stopped preview then plays nothing.
    local tracks="Edition Synth"
    [ "$mode" = create ] && tracks="Edition EditionLV2 Synth"
    for track in $tracks; do
        awk -v t="$track" '$1 == "meter" && $2 == t { found = 1; ok = ($3 != "-inf" && $3 > -60) } END { exit !(found && ok) }' "$work/$mode.log" \
            || fail "$mode: the synth on track $track played nothing: $(grep '^meter' "$work/$mode.log")"
    done
    echo "ok: $mode: the edition's MIDI played the synth after it and the one on the track it is routed to ($(awk '$1 == "meter" { print $2, $3 " dB" }' "$work/$mode.log" | paste -sd,))"
}

run_session create
check_values create
check_edition create 1
grep -q "^work seedOffset 0$" "$work/create.state" || fail "create: the LV2's state holds no work: $(cat "$work/create.state")"
edited=$(python3 "$here/plugin_state.py" "$TOLLVANE_SESSION_DIR" seedOffset=12 transpose=12) || fail "could not set the work in the saved state"
midi_edited=$(python3 "$here/plugin_state.py" --plugin "$midi_uri" "$TOLLVANE_SESSION_DIR" @followHostTransport=0) \
    || fail "could not switch follow-host off in the edition's saved state"
run_session reopen
check_values reopen
check_work reopen
check_edition reopen 0
echo "PASS"
